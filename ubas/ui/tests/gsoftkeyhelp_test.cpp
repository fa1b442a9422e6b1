// The help key's request and command line, and the default starter, which
// runs the installed help viewer "hh" without waiting for it.

#include "gsoftkeyhelp.h"

#include "savedframeworkvalues.h"
#include "tempdir.h"
#include "ubasini.h"

#include "platform/os/process.h"
#include "platform/os/tests/envguard.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Puts back the starter in force (the recording one of the tests) however a test ends.
struct StarterScope {
    explicit StarterScope(GHelpStarter starter) : previous(SetSoftkeyHelpStarter(std::move(starter))) {}
    ~StarterScope() { SetSoftkeyHelpStarter(previous); }
    GHelpStarter previous;
};

TEST(SoftkeyHelpTest, CommandLineOfTheHelpKey)
{
    SavedFrameworkValues saved;
    G_PATH_LOCAL = QStringLiteral("X:\\");
    for (const char *language : {"00", "01"}) {
        G_LANGUAGE = QString::fromUtf8(language);
        const GHelpRequest request = SoftkeyHelpRequest();
        EXPECT_EQ(HelpCommandLine(request),
                  QStringLiteral("hh.exe -mapid 200 X:\\lib\\hlp\\zuradov") + G_LANGUAGE + QStringLiteral(".chm"));
        EXPECT_EQ(platform::os::splitCommandLine(HelpCommandLine(request)),
                  QStringList({"hh.exe", "-mapid", "200", "X:\\lib\\hlp\\zuradov" + G_LANGUAGE + ".chm"}));
    }
    // A help file without a topic opens at its default one.
    EXPECT_EQ(HelpCommandLine({0, QStringLiteral("C:\\voxa\\lib\\hlp\\sql.chm")}),
              QStringLiteral("hh.exe C:\\voxa\\lib\\hlp\\sql.chm"));
}

TEST(SoftkeyHelpTest, AHelpFileThatIsNotOneWordGoesInQuotes)
{
    // The viewer must get the help file as one argument, wherever the
    // suite is installed.
    const struct {
        int mapId;
        const char *file;
        const char *commandLine;
    } cases[] = {
        {200, "C:\\Program Files\\voxa\\lib\\hlp\\zuradov01.chm",
         "hh.exe -mapid 200 \"C:\\Program Files\\voxa\\lib\\hlp\\zuradov01.chm\""},
        {0, "D:\\my\tvoxa\\sql.chm", "hh.exe \"D:\\my\tvoxa\\sql.chm\""},
        {200, "X:\\a\"b\\help.chm", "hh.exe -mapid 200 \"X:\\a\\\"b\\help.chm\""},
        {200, "X:\\lib\\hlp\\zuradov01.chm", "hh.exe -mapid 200 X:\\lib\\hlp\\zuradov01.chm"},
    };
    for (const auto &c : cases) {
        const GHelpRequest request{c.mapId, QString::fromUtf8(c.file)};
        EXPECT_EQ(HelpCommandLine(request), QString::fromUtf8(c.commandLine)) << c.file;
        EXPECT_EQ(platform::os::splitCommandLine(HelpCommandLine(request)).last(), request.HelpFile) << c.file;
    }
}

TEST(SoftkeyHelpTest, TestsRecordRequestsInsteadOfStartingTheViewer)
{
    ClearRecordedHelpRequests();
    StartSoftkeyHelp({200, QStringLiteral("X:\\lib\\hlp\\zuradov00.chm")});
    EXPECT_EQ(RecordedHelpRequests(), QList<GHelpRequest>({{200, QStringLiteral("X:\\lib\\hlp\\zuradov00.chm")}}));
    ClearRecordedHelpRequests();
}

TEST(SoftkeyHelpTest, DefaultStarterRunsTheInstalledViewerWithoutWaiting)
{
    // A stand-in viewer in the program directory that writes down its
    // arguments once it is allowed to go on (and gives up after a while, so
    // it never outlives a failed test for long).
    TestDir bin;
    const QString report = bin.file("arguments.txt");
    const QString go = bin.file("go");
    const QString viewer = bin.write("hh", QStringLiteral("#!/bin/sh\n"
                                                          "n=0; while [ ! -e '%1' ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n+1)); done\n"
                                                          "printf '%s\\n' \"$@\" > '%2.tmp' && mv '%2.tmp' '%2'\n")
                                               .arg(go, report)
                                               .toUtf8());
    ASSERT_TRUE(QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EnvGuard programs("VOXA_BIN_DIR", bin.path().toUtf8());

    ClearRecordedHelpRequests();
    {
        StarterScope defaultStarter({});
        StartSoftkeyHelp({200, QStringLiteral("X:\\lib\\hlp\\zuradov01.chm")});
    }
    EXPECT_TRUE(RecordedHelpRequests().isEmpty());
    // The viewer still waits for the go file: the start did not wait for it.
    EXPECT_FALSE(QFile::exists(report));
    bin.write("go", "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(report); }, 30000));
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "-mapid\n200\nX:\\lib\\hlp\\zuradov01.chm\n");
}

TEST(SoftkeyHelpTest, MissingViewerIsReportedByTheStartAndNothingElse)
{
    TestDir empty;
    EnvGuard programs("VOXA_BIN_DIR", empty.path().toUtf8());
    EnvGuard path("PATH", empty.path().toUtf8());
    EXPECT_FALSE(RunHelpViewer({200, QStringLiteral("X:\\lib\\hlp\\zuradov00.chm")}));
    StarterScope defaultStarter({});
    EXPECT_NO_THROW(StartSoftkeyHelp({200, QStringLiteral("X:\\lib\\hlp\\zuradov00.chm")}));
}

}  // namespace
