// The job program as a real process, started with a run type and a name as
// the selector or a job line starts it: the job runs, the programs it starts
// get their arguments intact, and the program ends by itself with exit code 0.

#ifdef JBMPR_PATH

#include "testinstallation.h"

#include "platform/db/database.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <ostream>

// Readable failure output; internal, so no other test file's printers clash.
static void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{' << list.join(QStringLiteral("|")).toStdString() << '}';
}

namespace {

class JobProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A program that notes its arguments, one a line.
        output = installation.file(QStringLiteral("arguments.txt"));
        script = installation.file(QStringLiteral("note arguments"));
        installation.write(QStringLiteral("note arguments"),
                           QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(output).toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void addLine(const QString &job, int lfdNr, const QString &line)
    {
        auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
        appl->exec(QStringLiteral("INSERT INTO atab000 (tab, tab_arg, lfdnr, funktion) VALUES ('PJ100', ?, ?, ?)"),
                   {job, lfdNr, line});
    }

    // Runs the program in the installation's program folder; its exit code,
    // or -1 when it crashed or did not end within 30 seconds. With a time
    // given, the session ends (SIGTERM) when the program still runs then.
    int run(const QStringList &arguments, int endSessionAfterMs = -1)
    {
        platform::db::Connection::closeUnused();
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(installation.file(QStringLiteral("bin")));
        program.setStandardInputFile(QProcess::nullDevice());
        program.start(QStringLiteral(JBMPR_PATH), arguments);
        if (endSessionAfterMs >= 0 && !program.waitForFinished(endSessionAfterMs))
            program.terminate();
        if (!program.waitForFinished(30000)) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    QStringList noted() const
    {
        QFile file(output);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("(not started)")};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    TestInstallation installation;
    QString output;
    QString script;
};

// A job whose name begins with a dash runs; its program gets each word of
// the job line as one argument, quoted ones with their blanks.
TEST_F(JobProgram, RunsTheNamedJobAndEndsWithExitCodeZero)
{
    addLine(QStringLiteral("-reverse"), 10,
            QStringLiteral("RUN \"%1\" \"two words\" -style x=1 \u00c4rger").arg(script));
    EXPECT_EQ(run({QStringLiteral("JOB"), QStringLiteral("-reverse")}), 0);
    EXPECT_EQ(noted(), (QStringList{"two words", "-style", "x=1", "\u00c4rger"}));
}

// A job that does not exist, a missing name and an unknown run type run
// nothing, and the program ends by itself all the same.
TEST_F(JobProgram, NothingToRunEndsWithExitCodeZero)
{
    addLine(QStringLiteral("EXISTING"), 10, QStringLiteral("RUN \"%1\" ran").arg(script));
    const QStringList cases[] = {{"JOB", "NOSUCHJOB"}, {"JOB"}, {"JOB", ""}, {"XYZ", "EXISTING"}};
    for (const QStringList &arguments : cases) {
        EXPECT_EQ(run(arguments), 0) << arguments.join(u' ').toStdString();
        EXPECT_EQ(noted(), QStringList{"(not started)"}) << arguments.join(u' ').toStdString();
    }
}

// The end of the session while a job line runs: no further line runs, and
// the program ends by itself.
TEST_F(JobProgram, TheEndOfTheSessionEndsTheJobAfterItsCurrentLine)
{
    const QString ending = installation.file(QStringLiteral("end session"));
    installation.write(QStringLiteral("end session"), QByteArray("#!/bin/sh\nkill -TERM $PPID\nsleep 0.2\n"));
    QFile::setPermissions(ending, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    addLine(QStringLiteral("ENDING"), 10, QStringLiteral("RUN \"%1\"").arg(ending));
    addLine(QStringLiteral("ENDING"), 20, QStringLiteral("RUN \"%1\" ran").arg(script));
    EXPECT_EQ(run({QStringLiteral("JOB"), QStringLiteral("ENDING")}), 0);
    EXPECT_EQ(noted(), QStringList{"(not started)"});
}

// Started without a run type, the program asks for one in its input window;
// the installation has no form for it, which a message says. The end of the
// session while that message is open ends the program: the input window is
// not shown again after the session closed it.
TEST_F(JobProgram, TheEndOfTheSessionWhileTheRunTypeIsAskedEndsTheProgram)
{
    EXPECT_EQ(run({}, 2000), 0);
}

// A job that a job line starts again, directly or through another job,
// runs nothing the second time: without that, each run would start the next
// one without end. A job started by another one runs as before.
TEST_F(JobProgram, AJobStartedAgainBelowItselfRunsNothing)
{
    // Notes its first argument and, until it has noted six, starts the job
    // its second argument names.
    const QString runs = installation.file(QStringLiteral("runs.txt"));
    installation.write(QStringLiteral("again"),
                       QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n"
                                      "if [ -n \"$2\" ] && [ $(wc -l < '%1') -lt 6 ]; then\n"
                                      "  cd '%2' && exec '%3' JOB \"$2\"\nfi\n")
                           .arg(runs, installation.file(QStringLiteral("bin")), QStringLiteral(JBMPR_PATH))
                           .toUtf8());
    const QString again = installation.file(QStringLiteral("again"));
    QFile::setPermissions(again, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto line = [&](const QString &job, const QString &words) {
        addLine(job, 10, QStringLiteral("RUN \"%1\" %2").arg(again, words));
    };
    line(QStringLiteral("SELF"), QStringLiteral("SELF SELF"));
    line(QStringLiteral("A"), QStringLiteral("A B"));
    line(QStringLiteral("B"), QStringLiteral("B A"));
    line(QStringLiteral("C"), QStringLiteral("C D"));
    line(QStringLiteral("D"), QStringLiteral("D"));
    struct Case {
        const char *job;
        QStringList noted;
    } const cases[] = {
        {"SELF", {"SELF"}},
        {"A", {"A", "B"}},
        {"C", {"C", "D"}},
    };
    for (const Case &c : cases) {
        QFile::remove(runs);
        EXPECT_EQ(run({QStringLiteral("JOB"), QString::fromLatin1(c.job)}), 0) << c.job;
        QFile file(runs);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.job;
        EXPECT_EQ(QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts), c.noted) << c.job;
    }
}

}  // namespace

#endif
