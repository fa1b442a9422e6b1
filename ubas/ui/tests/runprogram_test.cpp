// The program block as a real process: this test program starts itself again
// with VOXA_PROGRAM_CASE naming a case, which prints what happened, one line
// each marked "case: ", and ends with the case's exit code. A case that needs
// an application object of its own runs before main; the others run as their
// test alone in the child, whose event loops no earlier test has ended.

#include "gapplication.h"
#include "gdrw.h"
#include "gerrors.h"
#include "gparams.h"
#include "tgdat_erf.h"
#include "childtest.h"
#include "guiservice.h"
#include "tempdir.h"
#include "ubasini.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void print(const QString &line)
{
    std::printf("case: %s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// RunProgram with the command line given in VOXA_PROGRAM_ARGS (one argument
// a line); the main window's factory prints the program's arguments and
// ends the start-up.
int runArguments()
{
    static QByteArray program("runprogram_case");
    static std::vector<QByteArray> words;
    for (const QByteArray &word : qgetenv("VOXA_PROGRAM_ARGS").split('\n'))
        words.push_back(word);
    static std::vector<char *> argv;
    argv.push_back(program.data());
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return RunProgram(int(argv.size()) - 1, argv.data(), QStringLiteral("probe"), []() -> std::unique_ptr<QWidget> {
        for (const QString &argument : ProgramArguments())
            print(QStringLiteral("arg=") + argument);
        throw GAbort();
    });
}

// A main window that notes its close and its teardown; once shown it opens
// a modal dialog, as an editor asking something would, and the session
// ends (SIGTERM) while the dialog is open.
class EndedWindow : public QWidget {
public:
    ~EndedWindow() override { print(QStringLiteral("teardown")); }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        QTimer::singleShot(0, this, [this] {
            QDialog dialog(this);
            QTimer::singleShot(0, &dialog, [] { std::raise(SIGTERM); });
            print(QStringLiteral("dialog -> ") + QString::number(dialog.exec()));
        });
    }
    void closeEvent(QCloseEvent *event) override
    {
        print(QStringLiteral("close"));
        // A close that asks something, as an editor with unsaved edits does.
        if (qEnvironmentVariableIsSet("VOXA_ASK_ON_CLOSE"))
            print(QStringLiteral("asked -> ") +
                  QString::number(MessageBox(QStringLiteral("save?"), QString(), GMsgIcon::Question, gmbCancel,
                                             gmbCancel)));
        QWidget::closeEvent(event);
    }
};

// The session ends while the shown window asks for input in the data-entry
// dialog, as the job program does when started without a job: the signal
// comes while the dialog builds itself (a message of its set-up is open),
// and the dialog's own loop does not hold the program afterwards. A dialog
// still open after a while ends the program with 3.
class AskingWindow : public QWidget {
public:
    ~AskingWindow() override { print(QStringLiteral("teardown")); }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        QTimer::singleShot(0, this, [this] {
            QTimer::singleShot(30000, [] {
                print(QStringLiteral("still asking"));
                std::_Exit(3);
            });
            QTimer::singleShot(0, [] { std::raise(SIGTERM); });
            GDRW drw;
            GParams params;
            print(QStringLiteral("input -> ") +
                  QString::number(DatInputDialog(this, &drw, nullptr, QStringLiteral("FLD-NONE"), params)));
        });
    }
};

int runTerminatedDuringInput()
{
    static QByteArray program("runprogram_case");
    static char *argv[] = {program.data(), nullptr};
    const int code = RunProgram(1, argv, QStringLiteral("probe"), [] { return std::make_unique<AskingWindow>(); });
    print(QStringLiteral("exit ") + QString::number(code));
    return code;
}

int runUntilTerminated()
{
    static QByteArray program("runprogram_case");
    static char *argv[] = {program.data(), nullptr};
    const int code = RunProgram(1, argv, QStringLiteral("probe"),
                                [] { return std::make_unique<EndedWindow>(); });
    print(QStringLiteral("exit ") + QString::number(code));
    return code;
}

// The session ends (SIGTERM) while a dialog of the start-up is open, before
// the main window is shown: the program ends after the start-up instead of
// running on. A window left running ends itself after a while and says so.
class StartedWindow : public QWidget {
public:
    StartedWindow()
    {
        QTimer::singleShot(30000, this, [] {
            print(QStringLiteral("still running"));
            QCoreApplication::exit(3);
        });
    }
    ~StartedWindow() override { print(QStringLiteral("teardown")); }
};

int runTerminatedAtStart()
{
    static QByteArray program("runprogram_case");
    static char *argv[] = {program.data(), nullptr};
    const int code = RunProgram(1, argv, QStringLiteral("probe"), [] {
        QDialog dialog;
        QTimer::singleShot(0, &dialog, [] { std::raise(SIGTERM); });
        print(QStringLiteral("dialog -> ") + QString::number(dialog.exec()));
        return std::make_unique<StartedWindow>();
    });
    print(QStringLiteral("exit ") + QString::number(code));
    return code;
}

// The session ends (SIGTERM) while the first of two message boxes of the
// start-up is open, as when both configuration files are missing: the
// second, and a dialog after it, do not wait for an answer that can no
// longer come. A message
// left open ends the program with 3 after a while.
int runTerminatedBetweenMessages()
{
    static QByteArray program("runprogram_case");
    static char *argv[] = {program.data(), nullptr};
    const int code = RunProgram(1, argv, QStringLiteral("probe"), []() -> std::unique_ptr<QWidget> {
        QTimer::singleShot(30000, [] {
            print(QStringLiteral("still asking"));
            std::_Exit(3);
        });
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        for (const char *text : {"first", "second"})
            print(QString::fromLatin1(text) + QStringLiteral(" -> ") +
                  QString::number(MessageBox(QString::fromLatin1(text), QString(), GMsgIcon::Error, gmbCancel,
                                             gmbCancel)));
        QDialog dialog;
        print(QStringLiteral("dialog -> ") + QString::number(dialog.exec()));
        throw GAbort();
    });
    print(QStringLiteral("exit ") + QString::number(code));
    return code;
}

// A message box that stays open a while, as one does until the user answers,
// and notes whether it was still open when its time was up (7) or was closed
// by the program's end (any other result of its loop).
class LingeringUi : public GTestUi {
public:
    int messageBox(const GUiRequest &request) override
    {
        QEventLoop loop;
        QTimer::singleShot(100, &loop, [&loop] { loop.exit(7); });
        print(request.text + QStringLiteral(" -> ") + QString::number(loop.exec()));
        return GTestUi::messageBox(request);
    }
};

[[maybe_unused]] const bool programCase = [] {
    const QByteArray name = qgetenv("VOXA_PROGRAM_CASE");
    if (name.isEmpty())
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (name == "arguments")
        std::_Exit(runArguments());
    if (name == "terminate")
        std::_Exit(runUntilTerminated());
    if (name == "terminate-in-input")
        std::_Exit(runTerminatedDuringInput());
    if (name == "terminate-at-start")
        std::_Exit(runTerminatedAtStart());
    if (name == "terminate-between-messages")
        std::_Exit(runTerminatedBetweenMessages());
    return false;  // a case that runs under the test program's own application
}();

struct CaseResult {
    int exitCode = -1;
    QStringList lines;
};

CaseResult runCase(const QString &name, const QStringList &arguments = {}, const QString &filter = QString())
{
    QProcess child;
    QProcessEnvironment environment = childTestEnvironment();
    environment.insert(QStringLiteral("VOXA_PROGRAM_CASE"), name);
    environment.insert(QStringLiteral("VOXA_PROGRAM_ARGS"), arguments.join(u'\n'));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                filter.isEmpty() ? QStringList() : QStringList{QStringLiteral("--gtest_filter=") + filter});
    CaseResult result;
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        result.lines = QStringList{QStringLiteral("(did not end)")};
        return result;
    }
    result.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("case: ")))
            result.lines.append(line.mid(6));
    return result;
}

// Words that Qt would take for its own options reach the program as they
// were given, with the words after them.
TEST(RunProgram, TheProgramGetsItsArgumentsAsGiven)
{
    const QStringList arguments = {"JOB",        "-reverse", "-style", "Fusion", "-platform", "none",
                                   "-qwindowtitle", "x=1",   "Ä b",   "",       "C:\\a b\\"};
    const CaseResult result = runCase(QStringLiteral("arguments"), arguments);
    QStringList expected;
    for (const QString &argument : arguments)
        expected.append(QStringLiteral("arg=") + argument);
    EXPECT_EQ(result.lines, expected) << result.lines.join(u'|').toStdString();
    EXPECT_EQ(result.exitCode, 1);
}

// The end of the session closes the program's windows as their close boxes
// would, the open dialog with them, and the main window's teardown runs.
TEST(RunProgram, TheEndOfTheSessionClosesTheWindowsAndTearsTheMainWindowDown)
{
    const CaseResult result = runCase(QStringLiteral("terminate"));
    EXPECT_EQ(result.lines, (QStringList{"close", "dialog -> 0", "teardown", "exit 0"}))
        << result.lines.join(u'|').toStdString();
    EXPECT_EQ(result.exitCode, 0);
}

// A close that asks a question at the end of the session gets the close
// box's answer at once instead of waiting for one that cannot come.
TEST(RunProgram, AQuestionOfTheCloseAtTheEndOfTheSessionDoesNotWait)
{
    qputenv("VOXA_ASK_ON_CLOSE", "1");
    const CaseResult result = runCase(QStringLiteral("terminate"));
    qunsetenv("VOXA_ASK_ON_CLOSE");
    EXPECT_EQ(result.lines, (QStringList{"close", "asked -> 2", "dialog -> 0", "teardown", "exit 0"}))
        << result.lines.join(u'|').toStdString();
    EXPECT_EQ(result.exitCode, 0);
}

// The data-entry dialog asked for input when the session ends does not hold
// the program: it ends as on its close box (-1) and the main window is torn
// down.
TEST(RunProgram, TheEndOfTheSessionEndsTheDataEntryDialogAsItsCloseBoxWould)
{
    const CaseResult result = runCase(QStringLiteral("terminate-in-input"));
    EXPECT_EQ(result.lines, (QStringList{"input -> -1", "teardown", "exit 0"}))
        << result.lines.join(u'|').toStdString();
    EXPECT_EQ(result.exitCode, 0);
}

// The end of the session during the start-up ends the program once the
// start-up is through: the main window is torn down, not left running.
TEST(RunProgram, TheEndOfTheSessionDuringTheStartUpEndsTheProgram)
{
    const CaseResult result = runCase(QStringLiteral("terminate-at-start"));
    EXPECT_EQ(result.lines, (QStringList{"dialog -> 0", "teardown", "exit 0"}))
        << result.lines.join(u'|').toStdString();
    EXPECT_EQ(result.exitCode, 0);
}

// A message box or dialog opened after the session ended closes as on its
// close box instead of waiting, so the program ends.
TEST(RunProgram, AMessageAfterTheEndOfTheSessionDoesNotWait)
{
    const CaseResult result = runCase(QStringLiteral("terminate-between-messages"));
    EXPECT_EQ(result.lines, (QStringList{"first -> 2", "second -> 2", "dialog -> 0", "exit 1"}))
        << result.lines.join(u'|').toStdString();
    EXPECT_EQ(result.exitCode, 1);
}

// Each missing configuration file has its message box to itself: the end of
// the program comes after the last one, not while the second is open.
TEST(RunProgram, BothMissingConfigurationFilesAreShownBeforeTheProgramEnds)
{
    if (qgetenv("VOXA_PROGRAM_CASE") == "missing-configuration") {
        GUiService::install(std::make_unique<LingeringUi>());
        TestDir empty;
        QDir(empty.path()).mkpath(QStringLiteral("bin"));
        QDir::setCurrent(empty.file(QStringLiteral("bin")));
        SysIniStart(nullptr, QStringLiteral("001001"));
        QTimer::singleShot(30000, QCoreApplication::instance(), [] { QCoreApplication::exit(99); });
        print(QStringLiteral("exec -> ") + QString::number(QCoreApplication::exec()));
        std::_Exit(0);
    }
    const CaseResult result = runCase(QStringLiteral("missing-configuration"), {},
                                      QStringLiteral("RunProgram.BothMissingConfigurationFilesAreShownBeforeTheProgramEnds"));
    EXPECT_EQ(result.lines, (QStringList{"ini- File nicht da: ..\\lib\\genere.ggg -> 7",
                                         "ini- File nicht da: ..\\lib\\gen001.ggg -> 7", "exec -> 1"}))
        << result.lines.join(u'|').toStdString();
    EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
