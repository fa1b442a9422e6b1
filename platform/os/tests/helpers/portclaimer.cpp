// A child program for the instance number tests.
//
//   portclaimer OUTPUT GO RELEASE
//
// Waits until the file GO exists, claims an instance number in the runtime
// directory its environment names, writes "number=" and "pid=" lines to
// OUTPUT (or "error=" when the claim fails), then holds the number until the
// file RELEASE exists. Each wait ends after 30 s, so a test that fails
// leaves no program behind for long.

#include "platform/os/instances.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void waitFor(const char *path)
{
    for (int i = 0; i < 30000 && access(path, F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Written under another name and renamed, so the test never reads half a file.
bool report(const std::string &output, const std::string &text)
{
    const std::string partial = output + ".part";
    FILE *file = std::fopen(partial.c_str(), "w");
    if (!file)
        return false;
    std::fputs(text.c_str(), file);
    std::fclose(file);
    return std::rename(partial.c_str(), output.c_str()) == 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return 100;
    waitFor(argv[2]);
    try {
        const platform::os::PortClaim claim(QStringLiteral("claimer %1").arg(getpid()));
        if (!report(argv[1], "number=" + std::to_string(claim.number()) + "\npid=" + std::to_string(getpid()) + "\n"))
            return 101;
        waitFor(argv[3]);
    } catch (const std::exception &error) {
        report(argv[1], std::string("error=") + error.what() + "\n");
        return 1;
    }
    return 0;
}
