#include "platform/os/process.h"

#include "envguard.h"
#include "platform/os/paths.h"
#include "printers.h"
#include "tempdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using platform::os::commandLineWord;
using platform::os::ProcessResult;
using platform::os::quoteArgument;
using platform::os::resolveProgram;
using platform::os::splitCommandLine;
using platform::os::startProcess;

namespace {

struct SplitCase {
    const char *line;
    QStringList arguments;
};

TEST(SplitCommandLine, FollowsTheWindowsQuotingRules)
{
    const SplitCase cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"tabwrk.exe", {"tabwrk.exe"}},
        {"  jbmpr.exe  a   b  ", {"jbmpr.exe", "a", "b"}},
        {"a\tb\t\tc", {"a", "b", "c"}},
        {"\"C:\\Program Files\\x.exe\" \"two words\" plain", {"C:\\Program Files\\x.exe", "two words", "plain"}},
        {"pre\"quoted part\"post", {"prequoted partpost"}},
        {"a \"\" b", {"a", "", "b"}},
        {"\"\"", {""}},
        // Inside quotes "" is a quote and, as CommandLineToArgvW does it, ends the quoted part.
        {"\"a\"\"b c\"", {"a\"b", "c"}},
        {"\"\"\"a\"\"\"", {"\"a\""}},
        // Backslashes count only before a quote.
        {"C:\\voxa\\bin\\ \\\\server\\share", {"C:\\voxa\\bin\\", "\\\\server\\share"}},
        {"a\\\"b", {"a\"b"}},            // 1: a literal quote
        {"a\\\\\"b c\"", {"a\\b c"}},     // 2: one backslash, the quote opens
        {"a\\\\\\\"b", {"a\\\"b"}},       // 3: one backslash and a literal quote
        {"a\\\\\\\\\"b c\"", {"a\\\\b c"}},  // 4: two backslashes, the quote opens
        {"\"trailing\\\\\" next", {"trailing\\", "next"}},
        {"end\\\\", {"end\\\\"}},
        {"\"unterminated quote  ", {"unterminated quote  "}},
        {"x \"open \\\" still", {"x", "open \" still"}},
    };
    for (const SplitCase &c : cases)
        EXPECT_EQ(splitCommandLine(QString::fromUtf8(c.line)), c.arguments) << c.line;
}

// A quoted word is split back into exactly that word, whatever quotes,
// backslashes, blanks and tabs it holds.
TEST(QuoteArgument, SplitsBackIntoTheWord)
{
    for (const char *word : {"", "plain", "two words", "C:\\My Dir\\", "tab\there", "say \"hi\"",
                             "\\\\server\\share", "end\\\\", "a\\\"b", "\"", "\\"}) {
        const QString text = QString::fromUtf8(word);
        EXPECT_EQ(splitCommandLine(quoteArgument(text)), QStringList{text}) << word;
        EXPECT_EQ(splitCommandLine(QStringLiteral("prog ") + quoteArgument(text) + QStringLiteral(" next")),
                  (QStringList{QStringLiteral("prog"), text, QStringLiteral("next")}))
            << word;
    }
}

// A word that stands as one argument is kept as it is; any other is quoted,
// and each comes back as itself.
TEST(CommandLineWord, QuotesOnlyWhatWouldNotComeBack)
{
    const std::pair<const char *, const char *> cases[] = {
        {"X:\\lib\\hlp\\zuradov00.chm", "X:\\lib\\hlp\\zuradov00.chm"},
        {"/home/anna/voxa/bin/tool", "/home/anna/voxa/bin/tool"},
        {"C:\\My Dir\\x.exe", "\"C:\\My Dir\\x.exe\""},
        {"/tmp/quo\"te/x", "\"/tmp/quo\\\"te/x\""},
        {"", "\"\""},
    };
    for (const auto &[word, expected] : cases) {
        const QString text = QString::fromUtf8(word);
        EXPECT_EQ(commandLineWord(text), QString::fromUtf8(expected)) << word;
        EXPECT_EQ(splitCommandLine(QStringLiteral("prog ") + commandLineWord(text)),
                  (QStringList{QStringLiteral("prog"), text}))
            << word;
    }
}

// Writes a file with the given permissions.
QString makeFile(const TestDir &dir, const QString &name, QFile::Permissions permissions)
{
    const QString path = dir.write(name, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(path, permissions);
    return path;
}

const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

TEST(ResolveProgram, LooksInTheProgramDirectoryThenTheGivenOneThenPath)
{
    TestDir bin;
    TestDir other;
    const QString tabwrk = makeFile(bin, QStringLiteral("tabwrk"), executable);
    const QString mnx = makeFile(bin, QStringLiteral("Mnx000"), executable);
    makeFile(bin, QStringLiteral("voxanotes"), QFile::ReadOwner | QFile::WriteOwner);
    const QString jbmpr = makeFile(other, QStringLiteral("sub/jbmpr"), executable);
    const QString tool = makeFile(other, QStringLiteral("sub/tool.exe"), executable);
    makeFile(other, QStringLiteral("sub/voxanotes"), executable);
    EnvGuard programs("VOXA_BIN_DIR", bin.path().toUtf8());

    const QString otherWindows = platform::os::windowsPath(other.path());
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("tabwrk.exe"), tabwrk},
        {QStringLiteral("TABWRK.EXE"), tabwrk},
        {QStringLiteral(".\\tabwrk.exe"), tabwrk},
        {QStringLiteral("C:\\voxa\\bin\\mnx000.EXE"), mnx},
        {QStringLiteral("..\\bin\\MNX000"), mnx},
        {otherWindows + "\\SUB\\jbmpr.exe", jbmpr},
        {otherWindows + "\\sub\\tool.exe", tool},
        // Not executable in the program directory: the one in the given directory.
        {otherWindows + "\\sub\\voxanotes.exe", other.path() + "/sub/voxanotes"},
        {QStringLiteral("voxanotes.exe"), QString()},
        {QStringLiteral("sh"), sh},
        {QStringLiteral("sh.exe"), sh},
        {QStringLiteral("voxa-no-such-program.exe"), QString()},
        {otherWindows + "\\sub\\voxa-no-such-program.exe", QString()},
        {QString(), QString()},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(resolveProgram(name), expected) << name.toStdString();
}

TEST(ResolveProgram, ProgramDirectoryDefaultsToTheExecutables)
{
    {
        EnvGuard programs("VOXA_BIN_DIR", QByteArray("/opt/voxa/bin"));
        EXPECT_EQ(platform::os::programDirectory(), QStringLiteral("/opt/voxa/bin"));
    }
    EnvGuard programs("VOXA_BIN_DIR", std::nullopt);
    EXPECT_EQ(platform::os::programDirectory(), QCoreApplication::applicationDirPath());
}

// What the child program reported.
struct ChildReport {
    QStringList fds;
    QString cwd;
    qint64 pid = 0;
    QStringList arguments;
};

ChildReport readReport(const QString &path)
{
    ChildReport report;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return report;
    for (const QString &line : QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QString key = line.section(u'=', 0, 0);
        const QString value = line.section(u'=', 1);
        if (key == u"fd")
            report.fds.append(value);
        else if (key == u"cwd")
            report.cwd = value;
        else if (key == u"pid")
            report.pid = value.toLongLong();
        else if (key == u"arg")
            report.arguments.append(value);
    }
    return report;
}

// Polls for a condition at most ten seconds; for children that run on their own.
template <typename Condition>
bool eventually(Condition condition)
{
    for (int i = 0; i < 1000; ++i) {
        if (condition())
            return true;
        QThread::msleep(10);
    }
    return condition();
}

bool isGoneOrNotZombie(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) != "Z";
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

class StartProcess : public ::testing::Test {
protected:
    QString helper = QStringLiteral(ARGDUMP_PATH);
    TestDir dir;
    QString output = dir.file(QStringLiteral("report.txt"));

    QString command(const QString &exitCode, const QString &rest = QString()) const
    {
        return quoted(helper) + u' ' + quoted(output) + u' ' + exitCode + (rest.isEmpty() ? QString() : u' ' + rest);
    }
};

TEST_F(StartProcess, ArgumentsArriveIntactAndNothingIsInterpreted)
{
    // The marker is quoted where it stands alone, so a temporary folder with
    // blanks gives the same words.
    const QString marker = dir.file(QStringLiteral("made-by-shell"));
    const QString line = command(QStringLiteral("0"),
                                 QStringLiteral("\"two words\" say\\\"hi\\\" ; | && \"$(touch %1)\" `touch \"%1\"` * > \"%1\" ~ ''")
                                     .arg(marker));
    const ProcessResult result = startProcess(line, true);
    ASSERT_TRUE(result.started) << result.error.toStdString();
    EXPECT_EQ(result.exitCode, 0);

    const ChildReport report = readReport(output);
    const QStringList expected {helper,
                                output,
                                QStringLiteral("0"),
                                QStringLiteral("two words"),
                                QStringLiteral("say\"hi\""),
                                QStringLiteral(";"),
                                QStringLiteral("|"),
                                QStringLiteral("&&"),
                                QStringLiteral("$(touch %1)").arg(marker),
                                QStringLiteral("`touch"),
                                marker + u'`',
                                QStringLiteral("*"),
                                QStringLiteral(">"),
                                marker,
                                QStringLiteral("~"),
                                QStringLiteral("''")};
    EXPECT_EQ(report.arguments, expected);
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(StartProcess, WaitingReturnsTheExitCode)
{
    const std::pair<const char *, int> cases[] = {{"0", 0}, {"7", 7}, {"255", 255}, {"crash", -1}};
    for (const auto &[code, expected] : cases) {
        const ProcessResult result = startProcess(command(QString::fromLatin1(code)), true);
        EXPECT_TRUE(result.started) << code;
        EXPECT_EQ(result.exitCode, expected) << code;
        EXPECT_TRUE(result.error.isEmpty()) << code;
    }
}

TEST_F(StartProcess, WithoutWaitingReturnsAtOnceAndLeavesNoZombie)
{
    const QString go = dir.file(QStringLiteral("go"));
    const ProcessResult result = startProcess(command(QStringLiteral("3"), "--wait-for " + quoted(go)), false);
    ASSERT_TRUE(result.started) << result.error.toStdString();
    EXPECT_EQ(result.exitCode, -1);
    // The child is still waiting for the go file, so the call did not wait for it.
    EXPECT_FALSE(QFile::exists(output));

    dir.write(QStringLiteral("go"), "");
    ASSERT_TRUE(eventually([&] { return QFile::exists(output); }));
    const qint64 pid = readReport(output).pid;
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(eventually([&] { return isGoneOrNotZombie(pid); }));
}

TEST_F(StartProcess, ChildInheritsNoOpenFile)
{
    // Opened the old way, without close-on-exec, as a library might; kept
    // above the standard descriptors even when one of those is closed.
    const int opened = ::open(QFile::encodeName(dir.write(QStringLiteral("open.txt"), "x")).constData(), O_RDONLY);
    ASSERT_GE(opened, 0);
    const int leaked = ::fcntl(opened, F_DUPFD, 10);
    ::close(opened);
    ASSERT_GE(leaked, 10);
    const ProcessResult result = startProcess(command(QStringLiteral("0")), true);
    ::close(leaked);
    ASSERT_TRUE(result.started) << result.error.toStdString();

    const ChildReport report = readReport(output);
    ASSERT_FALSE(report.arguments.isEmpty());
    for (const QString &fd : report.fds)
        EXPECT_LE(fd.toInt(), 2) << fd.toStdString();
}

TEST_F(StartProcess, WorkingDirectoryIsSet)
{
    TestDir work;
    EXPECT_TRUE(startProcess(command(QStringLiteral("0")), true, work.path()).started);
    EXPECT_EQ(readReport(output).cwd, QDir(work.path()).canonicalPath());

    QFile::remove(output);
    EXPECT_TRUE(startProcess(command(QStringLiteral("0")), true).started);
    EXPECT_EQ(readReport(output).cwd, QDir::currentPath());
}

TEST_F(StartProcess, WindowsFormProgramNameIsMapped)
{
    const QString windows = platform::os::windowsPath(QFileInfo(helper).absolutePath()) + "\\ARGDUMP.EXE";
    // The folder may hold a blank: the program name is quoted as a caller quotes it.
    const ProcessResult result = startProcess(quoted(windows) + u' ' + quoted(output) + " 5 x", true);
    ASSERT_TRUE(result.started) << result.error.toStdString();
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(readReport(output).arguments.last(), QStringLiteral("x"));
}

TEST_F(StartProcess, FailuresAreReportedAsNotStarted)
{
    const QString notExecutable = dir.write(QStringLiteral("plain.txt"), "text");
    const QString cases[] = {
        QString(),
        QStringLiteral("   "),
        QStringLiteral("voxa-no-such-program.exe -x"),
        quoted(notExecutable),
    };
    for (const QString &line : cases) {
        const ProcessResult result = startProcess(line, true);
        EXPECT_FALSE(result.started) << line.toStdString();
        EXPECT_FALSE(result.error.isEmpty()) << line.toStdString();
    }

    const ProcessResult badDirectory = startProcess(command(QStringLiteral("0")), true, dir.file("missing"));
    EXPECT_FALSE(badDirectory.started);
    EXPECT_FALSE(badDirectory.error.isEmpty());
    EXPECT_FALSE(QFile::exists(output));
}

TEST(AncestorProcess, IsAParentOfAParentButNotThisProcessNorOneThatDoesNotRun)
{
    EXPECT_TRUE(platform::os::isAncestorProcess(getppid()));
    for (const qint64 pid : {qint64(0), qint64(-1), QCoreApplication::applicationPid(), qint64(999999999)})
        EXPECT_FALSE(platform::os::isAncestorProcess(pid)) << pid;
}

}  // namespace
