// A child program for the process tests.
//
//   argdump OUTPUT EXIT [--wait-for FILE] [ARG...]
//
// Writes what it got to OUTPUT, one "key=value" a line: "fd=" for every
// descriptor open when it started, "cwd=", "pid=", then "arg=" for every
// argv entry. With --wait-for it first waits (at most 30 s) until FILE
// exists. EXIT is the exit code, or "crash" to end by abort().

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/resource.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    // Listed before anything here opens a file of its own.
    std::vector<std::string> fds;
    if (DIR *dir = opendir("/proc/self/fd")) {
        const std::string own = std::to_string(dirfd(dir));
        while (const dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && name != own)
                fds.push_back(name);
        }
        closedir(dir);
    }
    if (argc < 3)
        return 100;

    if (argc >= 5 && std::strcmp(argv[3], "--wait-for") == 0) {
        for (int i = 0; i < 3000 && access(argv[4], F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    char cwd[4096] = {};
    if (!getcwd(cwd, sizeof cwd - 1))
        cwd[0] = '\0';

    // Written under another name and renamed, so the test never reads half a file.
    const std::string output = argv[1];
    const std::string partial = output + ".part";
    FILE *file = std::fopen(partial.c_str(), "w");
    if (!file)
        return 101;
    for (const std::string &fd : fds)
        std::fprintf(file, "fd=%s\n", fd.c_str());
    std::fprintf(file, "cwd=%s\npid=%ld\n", cwd, static_cast<long>(getpid()));
    for (int i = 0; i < argc; ++i)
        std::fprintf(file, "arg=%s\n", argv[i]);
    std::fclose(file);
    std::rename(partial.c_str(), output.c_str());

    if (std::strcmp(argv[2], "crash") == 0) {
        const rlimit noCore {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);  // no core file left in the test's directory
        std::abort();
    }
    return std::atoi(argv[2]);
}
