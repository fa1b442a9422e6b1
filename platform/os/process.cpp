#include "process.h"

#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <vector>

extern char **environ;

namespace platform::os {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isExecutableFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    return ::stat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::access(name.constData(), X_OK) == 0;
}

// An executable entry of a directory named like name without regard to case
// (the exact spelling first).
QString findProgramIn(const QString &directory, const QString &name)
{
    if (directory.isEmpty() || name.isEmpty())
        return {};
    const QString exact = directory + u'/' + name;
    if (isExecutableFile(exact))
        return exact;
    const QByteArray dirName = QFile::encodeName(directory);
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(dirName.constData()), ::closedir);
    if (!dir)
        return {};
    QString best;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QString candidate = QFile::decodeName(entry->d_name);
        if (candidate.compare(name, Qt::CaseInsensitive) == 0 && isExecutableFile(directory + u'/' + candidate)
            && (best.isEmpty() || candidate < best))
            best = candidate;
    }
    return best.isEmpty() ? QString() : directory + u'/' + best;
}

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A child that nobody waits for is reaped by a thread of its own, so it
// leaves no zombie behind and no SIGCHLD handler of the process is touched.
void reapLater(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

int waitForExit(pid_t pid)
{
    int status = 0;
    pid_t done;
    while ((done = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (done == pid && WIFEXITED(status))
        return WEXITSTATUS(status);
    return -1;
}

// Frees the spawn attributes and file actions however the start ends.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;
};

}  // namespace

QString quoteArgument(const QString &word)
{
    QString quoted = QStringLiteral("\"");
    qsizetype backslashes = 0;
    for (const QChar c : word) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
        } else {
            if (c == QLatin1Char('"'))
                quoted += QString(backslashes + 1, QLatin1Char('\\'));
            backslashes = 0;
        }
        quoted += c;
    }
    return quoted + QString(backslashes, QLatin1Char('\\')) + QLatin1Char('"');
}

QString commandLineWord(const QString &word)
{
    return splitCommandLine(word) == QStringList{word} ? word : quoteArgument(word);
}

QStringList splitCommandLine(const QString &commandLine)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    const qsizetype length = commandLine.size();
    qsizetype i = 0;
    while (i < length) {
        const QChar c = commandLine.at(i);
        if (!quoted && isBlank(c)) {
            if (inArgument) {
                arguments.append(current);
                current.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        inArgument = true;
        if (c == u'\\') {
            qsizetype end = i;
            while (end < length && commandLine.at(end) == u'\\')
                ++end;
            const qsizetype count = end - i;
            if (end < length && commandLine.at(end) == u'"') {
                current.append(QString(count / 2, u'\\'));
                if (count % 2 == 1) {
                    current.append(u'"');
                    ++end;
                }
            } else {
                current.append(QString(count, u'\\'));
            }
            i = end;
            continue;
        }
        if (c == u'"') {
            if (quoted && i + 1 < length && commandLine.at(i + 1) == u'"') {
                // As CommandLineToArgvW: the pair gives a quote and ends the quoted part.
                current.append(u'"');
                quoted = false;
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        current.append(c);
        ++i;
    }
    if (inArgument)
        arguments.append(current);
    return arguments;
}

QString programDirectory()
{
    const QString fromEnvironment = qEnvironmentVariable("VOXA_BIN_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // /proc/self/exe needs no application object, so this works before one exists.
    const QString executable = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return executable.isEmpty() ? QDir::currentPath() : QFileInfo(executable).absolutePath();
}

QString resolveProgram(const QString &name)
{
    if (name.isEmpty())
        return {};
    // A native absolute path names exactly that program.
    if (name.startsWith(u'/') && !name.contains(u'\\') && isExecutableFile(name))
        return name;

    QString slashed = name;
    slashed.replace(u'\\', u'/');
    const qsizetype cut = slashed.lastIndexOf(u'/');
    const bool hasDirectory = cut >= 0 || (slashed.size() >= 2 && slashed.at(1) == u':');
    const qsizetype nameStart = cut >= 0 ? cut + 1 : (hasDirectory ? 2 : 0);
    const QString fileName = slashed.mid(nameStart);
    QString base = fileName;
    if (base.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        base.chop(4);
    if (base.isEmpty())
        return {};

    QString found = findProgramIn(programDirectory(), base);
    if (!found.isEmpty())
        return absolute(found);

    if (hasDirectory) {
        const QString directory = name.left(nameStart);
        QString native = nativePath(directory.isEmpty() ? QStringLiteral(".") : directory);
        if (native.isEmpty())
            native = QStringLiteral(".");
        while (native.size() > 1 && native.endsWith(u'/'))
            native.chop(1);
        for (const QString &candidate : {base, fileName}) {
            found = findProgramIn(native, candidate);
            if (!found.isEmpty())
                return absolute(found);
        }
        return {};
    }

    const QStringList path = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    for (const QString &directory : path) {
        for (const QString &candidate : {base, fileName}) {
            const QString file = directory + u'/' + candidate;
            if (isExecutableFile(file))
                return absolute(file);
        }
    }
    return {};
}

ProcessResult startProcess(const QString &commandLine, bool wait, const QString &workingDirectory)
{
    ProcessResult result;
    const QStringList arguments = splitCommandLine(commandLine);
    if (arguments.isEmpty()) {
        result.error = QStringLiteral("empty command line");
        return result;
    }
    const QString program = resolveProgram(arguments.first());
    if (program.isEmpty()) {
        result.error = QStringLiteral("program not found: %1").arg(arguments.first());
        return result;
    }

    // The child sees the resolved program as its name, then the arguments
    // exactly as split; nothing passes through a shell.
    std::vector<QByteArray> encoded;
    encoded.reserve(size_t(arguments.size()));
    encoded.push_back(QFile::encodeName(program));
    for (qsizetype i = 1; i < arguments.size(); ++i)
        encoded.push_back(arguments.at(i).toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    const QByteArray directory = QFile::encodeName(workingDirectory);
    int rc = 0;
    if (!workingDirectory.isEmpty())
        rc = posix_spawn_file_actions_addchdir_np(&setup.actions, directory.constData());
    // Only standard input, output and error pass to the child.
    if (rc == 0)
        rc = posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    sigset_t signalSet;
    sigemptyset(&signalSet);
    if (rc == 0)
        rc = posix_spawnattr_setsigmask(&setup.attributes, &signalSet);
    sigfillset(&signalSet);
    if (rc == 0)
        rc = posix_spawnattr_setsigdefault(&setup.attributes, &signalSet);
    if (rc == 0)
        rc = posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (rc != 0) {
        result.error = errorText(rc);
        return result;
    }

    const QByteArray path = QFile::encodeName(program);
    pid_t pid = 0;
    rc = posix_spawn(&pid, path.constData(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (rc != 0) {
        result.error = QStringLiteral("cannot start %1: %2").arg(program, errorText(rc));
        return result;
    }
    result.started = true;
    if (wait)
        result.exitCode = waitForExit(pid);
    else
        reapLater(pid);
    return result;
}

bool isAncestorProcess(qint64 pid)
{
    if (pid <= 0)
        return false;
    qint64 current = ::getppid();
    // A chain of parents ends at the first process; the bound guards against
    // a /proc that reads oddly.
    for (int steps = 0; current > 0 && steps < 4096; ++steps) {
        if (current == pid)
            return true;
        if (current == 1)
            return false;
        // The parent is the fourth field of the stat line; the second, the
        // program's name in parentheses, may hold blanks and parentheses.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(current));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
        bool ok = false;
        const qint64 parent = close < 0 || fields.size() < 2 ? 0 : fields.at(1).toLongLong(&ok);
        current = ok ? parent : 0;
    }
    return false;
}

}  // namespace platform::os
