// The selector on an installation laid out from the medium: its groups and
// items, call names and the command lines they start, the history, the
// session functions, dropped files and the administration command.

#include "gcaption.h"
#include "gdatagrid.h"
#include "ghlpview.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "gmsgwin.h"
#include "gpinputvirtual.h"
#include "gsoftkey.h"
#include "gsoftkeyhelp.h"
#include "guiservice.h"
#include "savedframeworkvalues.h"
#include "screenplacement.h"
#include "testinstallation.h"
#include "gadmshowvalues.h"
#include "gadmtreeview.h"
#include "tfrm_adm.h"
#include "tgfrm_mnx.h"
#include "ubasdt01.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "platform/os/hotkey.h"
#include "platform/os/process.h"
#include "platform/os/session.h"
#include "reminderwindow.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using platform::os::SessionEnd;

class FakeSession : public platform::os::SessionManager {
public:
    bool end(SessionEnd how) override
    {
        requests.append(how);
        return true;
    }
    QList<SessionEnd> requests;
};

class Selector : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = std::make_unique<SavedFrameworkValues>();
        installation = std::make_unique<TestInstallation>();
        previousSession = platform::os::setSessionManager(&session);
        savedRunner = SetMsgWinRunner([this](GMsgWin &window) {
            questions.append(window.MsgTxt()->Text);
            window.SetMsgResult(1);
        });
        sys = platform::db::Connection::open(installation->file(QStringLiteral("daten/System/system.sqlite")));
        appl = platform::db::Connection::open(installation->file(QStringLiteral("daten/appl.sqlite")));
        addItem(sys, "100001", 40, "OWNPROG", "MNXNAME=OWNPROG|PROGNAME=X:\\voxa\\bin\\zdt000.exe|PARAM=OWN|PRGNR=7");
        addItem(sys, "100001", 50, "NEUSTART", "MNXNAME=NEUSTART|FUNKTION=REBOOT");
        addItem(sys, "100001", 60, "COMPROG", "MNXNAME=COMPROG|PROGALIAS=COMALIAS");
        addItem(sys, "100001", 70, "LOST", "MNXNAME=LOST|PROGALIAS=NOALIAS|PROGNAME=fallback.exe");
        addItem(sys, "100001", 80, "NATIVE", "MNXNAME=NATIVE|PROGALIAS=NATIVEALIAS");
        addItem(appl, "900001", 20, "EIGEN", "MNXNAME=EIGEN|PROGNAME=eigen.exe|PARAM=-x");
        sys->exec(QStringLiteral("INSERT INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES ('PG000', 'COMALIAS', 0, ?)"),
                  {QStringLiteral("C:\\x\\y.com")});
        sys->exec(QStringLiteral("INSERT INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES ('PG000', 'NATIVEALIAS', 0, ?)"),
                  {QStringLiteral("/opt/tools/y.sh")});
        testUi()->clear();
    }

    void TearDown() override
    {
        window.reset();
        SetMsgWinRunner(savedRunner);
        platform::os::setSessionManager(previousSession);
        sys.reset();
        appl.reset();
        platform::db::Connection::closeUnused();
        installation.reset();
        saved.reset();
        testUi()->clear();
    }

    static void addItem(const std::shared_ptr<platform::db::Connection> &db, const char *master, int lfdnr,
                        const char *reference, const char *lines)
    {
        const QString table = QString::fromLatin1(master).startsWith('9') ? "gmnx001" : "gmnx000";
        db->exec(QStringLiteral("INSERT INTO %1 (username, verwend, master, lfdnr, slave, inival, inityp, referenz)"
                                " VALUES ('ADMIN', 'ALLIN', ?, ?, 'MNXITEM', ?, 'MNXITEM', ?)").arg(table),
                 {QString::fromLatin1(master), lfdnr, QString::fromUtf8(lines).replace("|", "\r\n"),
                  QString::fromUtf8(reference)});
    }

    void start()
    {
        window = std::make_unique<TGFRM_MNX>();
        window->SetProcessStarter([this](const QString &line) {
            started.append(line);
            return startsSucceed;
        });
    }

    // Types a call name and presses Enter.
    void call(const QString &text)
    {
        window->Ipr()->setText(text);
        window->SFK_MNXSoftKeyPress(998);
    }

    QString bar() const { return window->MSG_MNX()->MessagePanel()->text(); }

    // The item dialog gives every dropped file this name and call name.
    void nameDroppedItems(const QString &name, const QString &callName)
    {
        window->SetItemDialog([name, callName](QWidget *, const QString &, GParams &params) {
            GParam *param = nullptr;
            if (params.FindParam("MNXNAME", QString(), param, 0))
                param->Value = name;
            if (params.FindParam("CALLNAME", QString(), param, 0))
                param->Value = callName;
            return 1;
        });
    }

    // A program of the installation that makes the marker file when it runs;
    // its full path.
    QString markerProgram(const QString &name, const QString &marker)
    {
        const QString program = installation->file(name);
        installation->write(name, QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(installation->file(marker)).toUtf8());
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return program;
    }

    // Waits up to 30 seconds for one of the files a started program makes.
    static void waitForAnyFile(const QStringList &paths)
    {
        const auto anyThere = [&] {
            return std::any_of(paths.begin(), paths.end(), [](const QString &p) { return QFile::exists(p); });
        };
        (void)QTest::qWaitFor(anyThere, 30000);  // the caller checks which file came
    }

    // The program the item dialog is asked for, for a dropped file: its
    // command line (quoted when the temporary folder has blanks).
    static QString asked(const QString &file)
    {
        return platform::os::commandLineWord(QFileInfo(file).absoluteFilePath());
    }
    // The item dialog notes the program of each file it is asked for and
    // adds none; onAsk runs first.
    void recordAskedPrograms(QStringList &programs, std::function<void()> onAsk = {})
    {
        window->SetItemDialog([&programs, onAsk](QWidget *, const QString &, GParams &params) {
            if (onAsk)
                onAsk();
            GParam *param = nullptr;
            if (params.FindParam("PROGNAME", QString(), param, 0))
                programs.append(param->Value.toString());
            return 0;
        });
    }

    std::unique_ptr<SavedFrameworkValues> saved;
    std::unique_ptr<TestInstallation> installation;
    std::shared_ptr<platform::db::Connection> sys;
    std::shared_ptr<platform::db::Connection> appl;
    std::unique_ptr<TGFRM_MNX> window;
    FakeSession session;
    platform::os::SessionManager *previousSession = nullptr;
    GMsgWinRunner savedRunner;
    QStringList questions;
    QStringList started;
    bool startsSucceed = true;
};

TEST_F(Selector, StartsOnTheInstallationWithTheClientsGroupsAndItems)
{
    start();
    EXPECT_EQ(testUi()->messageTexts(), QStringList()) << testUi()->messageTexts().join("|").toStdString();
    ASSERT_TRUE(window->DRW()->Active());
    EXPECT_EQ(window->Groups(), (QStringList{"100", "900"}));
    EXPECT_EQ(window->SFK_MNX()->SoftAct(), "MNX01");
    EXPECT_TRUE(window->windowTitle().startsWith("Selektor")) << window->windowTitle().toStdString();
    EXPECT_TRUE(window->windowTitle().contains("Port: ")) << window->windowTitle().toStdString();
    const QStringList items = window->EDTI_CallName()->HlpData().HlpList;
    ASSERT_EQ(items.size(), 10);
    // Sorted; the label is the message of "MNX01" + label, or the label.
    EXPECT_EQ(items.first(), "ABMELDEN%%Abmelden%%%%");
    EXPECT_TRUE(items.contains("EIGEN%%EIGEN%%eigen.exe%%"));
    EXPECT_TRUE(items.contains("TABWRK%%Tabellen-Editor%%%%"));
    EXPECT_EQ(window->EDTI_CallName()->EditMask().size(), TGFRM_MNX::kCallNameLength);

    window->show();
    window->FormActivate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QDir().mkpath(QStringLiteral(VOXA_SCREENSHOT_DIR));
    EXPECT_TRUE(window->grab().save(QStringLiteral(VOXA_SCREENSHOT_DIR) + QStringLiteral("/mnx000.png")));
}

// Centred in the work area of its screen, also when that screen does not lie
// at the desktop's corner (a second run of these tests has it left of and
// above the corner).
TEST_F(Selector, ComesUpOnItsScreen)
{
    start();
    EXPECT_TRUE(LiesOnThePrimaryScreen(*window));
}

// Alt+F1 in the call-name field asks for the suite's help at map id 200; it
// starts no call name.
TEST_F(Selector, AltF1InTheCallNameFieldAsksForTheSuitesHelp)
{
    const GHelpStarter before = SetSoftkeyHelpStarter(RecordingHelpStarter());
    ClearRecordedHelpRequests();
    start();
    window->show();
    window->activateWindow();
    window->Ipr()->setFocus();
    QTest::keyClick(window->Ipr(), Qt::Key_F1, Qt::AltModifier);
    SetSoftkeyHelpStarter(before);
    const GHelpRequest expected{200, G_PATH_LOCAL + "lib\\hlp\\zuradov" + G_LANGUAGE + ".chm"};
    EXPECT_EQ(RecordedHelpRequests(), QList<GHelpRequest>({expected}));
    EXPECT_TRUE(started.isEmpty());
    ClearRecordedHelpRequests();
}

TEST_F(Selector, CallNamesStartTheirCommandLines)
{
    start();
    const struct {
        const char *typed;
        QString commandLine;
    } cases[] = {
        {"tabwrk", "X:\\bin\\tabwrk.exe"},   // another case than the reference; alias from PG000
        {"notepad", "notepad"},                    // no item: started as typed
        {"ownprog", "X:\\voxa\\bin\\zdt000.exe 100 7"},
        {"comprog", "C:\\x\\y.com"},
        {"native", "/opt/tools/y.sh"},             // a native path is a path as well
        {"eigen", "eigen.exe -x"},                 // a group of the client's own, from GMNX001
    };
    for (const auto &c : cases) {
        started.clear();
        call(QString::fromLatin1(c.typed));
        EXPECT_EQ(started, QStringList{c.commandLine}) << c.typed;
        EXPECT_TRUE(bar().contains(c.commandLine)) << bar().toStdString() << " / " << c.commandLine.toStdString();
        EXPECT_TRUE(window->EDTI_CallName()->Caption().isEmpty());
    }
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    EXPECT_TRUE(session.requests.isEmpty());
}

// A call name matches its item whether an accent is one character or a
// letter followed by a combining mark, on either side, in any case.
TEST_F(Selector, ACallNameMatchesItsItemInEitherSpellingOfAnAccent)
{
    addItem(sys, "100001", 910, "CAF\u00c9", "MNXNAME=CAFE|PROGNAME=cafe.exe");
    addItem(sys, "100001", 920, "the\u0301", "MNXNAME=THE|PROGNAME=the.exe");
    start();
    const struct {
        QString typed;
        const char *commandLine;
    } cases[] = {
        {QStringLiteral("caf\u00e9"), "cafe.exe"},
        {QStringLiteral("cafe\u0301"), "cafe.exe"},
        {QStringLiteral("TH\u00c9"), "the.exe"},
        {QStringLiteral("the\u0301"), "the.exe"},
    };
    for (const auto &c : cases) {
        started.clear();
        call(c.typed);
        EXPECT_EQ(started, QStringList{QString::fromLatin1(c.commandLine)}) << c.typed.toStdString();
    }
}

TEST_F(Selector, AnAliasWithoutEntryIsSaidAndTheNameItHadIsStarted)
{
    start();
    call(QStringLiteral("LOST"));
    EXPECT_EQ(testUi()->messageTexts(), QStringList{"Satz nicht gefunde: PG000 NOALIAS"});
    EXPECT_EQ(started, QStringList{"fallback.exe"});
}

TEST_F(Selector, AProgramThatDoesNotStartStaysOutOfTheHistory)
{
    start();
    startsSucceed = false;
    call(QStringLiteral("notepad"));
    EXPECT_TRUE(window->History().isEmpty());
    EXPECT_TRUE(bar().contains("notepad"));
    EXPECT_EQ(bar(), window->DRW()->GetMsgText("M000000023").replace("#0", "notepad"));
}

TEST_F(Selector, AFunctionItemEndsTheSessionWithoutAProcess)
{
    start();
    call(QStringLiteral("neustart"));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(session.requests, QList<SessionEnd>{SessionEnd::Reboot});
    EXPECT_EQ(window->History(), QStringList{"neustart"});
    const struct {
        int flags;
        SessionEnd how;
    } flags[] = {{0, SessionEnd::LogOff}, {8, SessionEnd::PowerOff}, {2, SessionEnd::Reboot},
                 {4, SessionEnd::ForcedLogOff}, {1, SessionEnd::ShutDown}};
    for (const auto &f : flags) {
        session.requests.clear();
        EXPECT_TRUE(window->ExitWindowsWith(f.flags));
        EXPECT_EQ(session.requests, QList<SessionEnd>{f.how}) << f.flags;
    }
    session.requests.clear();
    EXPECT_FALSE(window->ExitWindowsWith(16));
    EXPECT_TRUE(session.requests.isEmpty());
}

TEST_F(Selector, TheHistoryKeepsEachNameOnceAndStopsAtItsEnds)
{
    start();
    call(QStringLiteral("notepad"));
    call(QStringLiteral("tabwrk"));
    call(QStringLiteral("NOTEPAD"));
    EXPECT_EQ(window->History(), (QStringList{"notepad", "tabwrk"}));
    const QString field = "field";
    window->SFK_MNXSoftKeyPress(996);  // Up right after a call: the newest
    EXPECT_EQ(window->EDTI_CallName()->Caption(), "tabwrk");
    window->SFK_MNXSoftKeyPress(996);
    window->SFK_MNXSoftKeyPress(996);  // the oldest stays
    EXPECT_EQ(window->EDTI_CallName()->Caption(), "notepad");
    EXPECT_EQ(window->HistoryIndex(), 1);
    window->SFK_MNXSoftKeyPress(997);
    window->SFK_MNXSoftKeyPress(997);  // the newest stays
    EXPECT_EQ(window->EDTI_CallName()->Caption(), "tabwrk");
    EXPECT_EQ(window->HistoryIndex(), 2);
}

TEST_F(Selector, DroppedFilesBecomeItemsOfTheClientsOwnGroup)
{
    start();
    QStringList sets;
    window->SetItemDialog([&](QWidget *, const QString &set, GParams &params) {
        sets.append(set);
        GParam *param = nullptr;
        if (params.FindParam("MNXNAME", QString(), param, 0))
            param->Value = QStringLiteral("Neu");
        if (params.FindParam("CALLNAME", QString(), param, 0))
            param->Value = QStringLiteral("NEU");
        return 1;
    });
    window->AddDroppedFile(installation->path());  // a folder
    EXPECT_TRUE(sets.isEmpty());

    addItem(appl, "900001", 40, "ZWEI", "MNXNAME=ZWEI");
    const QString file = installation->file(QStringLiteral("lib/genere.ggg"));
    window->AddDroppedFile(file);
    EXPECT_EQ(sets, QStringList{"FLD-MNXPROGNEW"});
    const auto rows = appl->selectAll(QStringLiteral("SELECT lfdnr, referenz, inival, inityp FROM gmnx001 "
                                                     "WHERE master = '900001' ORDER BY lfdnr"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2][0].toInt(), 60);
    EXPECT_EQ(rows[2][1].toString(), "NEU");
    // The program is the file as a command line: quoted when the temporary folder has blanks.
    const QString program = platform::os::commandLineWord(file);
    EXPECT_EQ(rows[2][2].toString(), "MNXNAME=Neu\r\nPROGNAME=" + program + "\r\nPROGALIAS=\r\nPARAM=\r\nCALLNAME=NEU\r\n");
    EXPECT_EQ(rows[2][3].toString(), "MNXITEM");
    // The write runs with the program debug option on; it is off afterwards.
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    EXPECT_FALSE(G_DBG_PRGOPTION);
    EXPECT_TRUE(window->EDTI_CallName()->HlpData().HlpList.contains("NEU%%Neu%%" + program + "%%"));
}

// A set may hold a section of another name after its items: a dropped item
// takes a number after it instead of writing over it.
TEST_F(Selector, ADroppedItemKeepsClearOfAnotherSectionOfTheSet)
{
    appl->exec(QStringLiteral("INSERT INTO gmnx001 (username, verwend, master, lfdnr, slave, inival, inityp, referenz)"
                              " VALUES ('ADMIN', 'ALLIN', '900001', 40, 'NOTIZ', 'TEXT=bleibt', 'NOTIZ', '')"));
    start();
    nameDroppedItems(QStringLiteral("Neu"), QStringLiteral("NEU"));
    window->AddDroppedFile(installation->file(QStringLiteral("lib/genere.ggg")));
    const auto rows = appl->selectAll(QStringLiteral("SELECT lfdnr, slave, inival FROM gmnx001 "
                                                     "WHERE master = '900001' ORDER BY lfdnr"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1][1].toString(), "NOTIZ");
    EXPECT_EQ(rows[1][2].toString(), "TEXT=bleibt");
    EXPECT_EQ(rows[2][0].toInt(), 60);
    EXPECT_EQ(rows[2][1].toString(), "MNXITEM");
}

// The rows of another user group in a set of the same name are theirs: they
// neither move the new item's number nor are written over.
TEST_F(Selector, ADroppedItemIsNumberedWithinTheAdministratorsRowsOnly)
{
    appl->exec(QStringLiteral("INSERT INTO gmnx001 (username, verwend, master, lfdnr, slave, inival, inityp, referenz)"
                              " VALUES ('ZGRUPPE', 'ALLIN', '900001', 40, 'MNXITEM', 'MNXNAME=FREMD', 'MNXITEM', 'FREMD'),"
                              " ('ZGRUPPE', 'ALLIN', '900001', 200, 'NOTIZ', 'TEXT=bleibt', 'NOTIZ', '')"));
    start();
    nameDroppedItems(QStringLiteral("Neu"), QStringLiteral("NEU"));
    window->AddDroppedFile(installation->file(QStringLiteral("lib/genere.ggg")));
    const auto rows = appl->selectAll(QStringLiteral("SELECT username, lfdnr, inival FROM gmnx001 "
                                                     "WHERE master = '900001' ORDER BY username, lfdnr"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1][0].toString(), "ADMIN");
    EXPECT_EQ(rows[1][1].toInt(), 40);
    EXPECT_EQ(rows[2][2].toString(), "MNXNAME=FREMD");
    EXPECT_EQ(rows[3][2].toString(), "TEXT=bleibt");
}

// Another selector adds an item while this one waits for the database: the
// new item takes the number after that one's, and both items stay.
TEST_F(Selector, ItemsDroppedOnTwoSelectorsAtOnceGetTheirOwnNumbers)
{
    start();
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(installation->file(QStringLiteral("daten/appl.sqlite")).toUtf8().constData(), &other,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread otherSelector;
    window->SetItemDialog([&](QWidget *, const QString &, GParams &params) {
        GParam *param = nullptr;
        if (params.FindParam("MNXNAME", QString(), param, 0))
            param->Value = QStringLiteral("Neu");
        if (params.FindParam("CALLNAME", QString(), param, 0))
            param->Value = QStringLiteral("NEU");
        if (otherSelector.joinable())
            return 1;
        // The other selector writes its item (number 40) just after this
        // one has begun to look for the last number.
        otherSelector = std::thread([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(other,
                         "INSERT INTO gmnx001 (username, verwend, master, lfdnr, slave, inival, inityp, referenz)"
                         " VALUES ('ADMIN', 'ALLIN', '900001', 40, 'MNXITEM', 'MNXNAME=OTHER', 'MNXITEM', 'OTHER')",
                         nullptr, nullptr, nullptr);
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
        return 1;
    });
    window->AddDroppedFile(installation->file(QStringLiteral("lib/genere.ggg")));
    if (otherSelector.joinable())
        otherSelector.join();
    sqlite3_close(other);

    const auto rows = appl->selectAll(
        QStringLiteral("SELECT lfdnr, referenz FROM gmnx001 WHERE master = '900001' ORDER BY lfdnr"));
    QStringList items;
    for (const QVariantList &row : rows)
        items.append(row[0].toString() + QLatin1Char('=') + row[1].toString());
    EXPECT_EQ(items, (QStringList{"20=EIGEN", "40=OTHER", "60=NEU"}));
    EXPECT_FALSE(appl->inTransaction());
}

TEST_F(Selector, ADroppedFileWithoutLabelAsksAgainAndCancelWritesNothing)
{
    start();
    int calls = 0;
    window->SetItemDialog([&](QWidget *, const QString &, GParams &) { return ++calls == 1 ? 1 : 0; });
    window->AddDroppedFile(installation->file(QStringLiteral("lib/genere.ggg")));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(questions, QStringList{"Selektorbezeichnung und Programmname muss eingegeben werden"});
    EXPECT_EQ(appl->selectAll(QStringLiteral("SELECT 1 FROM gmnx001 WHERE master = '900001'")).size(), 1);
}

TEST_F(Selector, TheAdministrationShowsTheTableSetOfTheUser)
{
    TestDir dir;
    const QString registry = dir.write(
        QStringLiteral("aliases.conf"),
        QStringLiteral("[drives]\nX=%1\n\n[aliases]\nqkuRtuiqq=%1/daten/System/system.sqlite\n"
                       "vxadaten=%1/daten/appl.sqlite\n\n[settings]\ngeneral-user-code=%2\n")
            .arg(installation->path(), HashGeneralUserCode(QStringLiteral("4711")))
            .toUtf8());
    const AliasRegistryScope scope(registry);
    start();
    G_GEN_USER = QStringLiteral("0815");
    window->SFK_MNXSoftKeyPress(2);
    G_GEN_USER = QStringLiteral("4711");
    window->SFK_MNXSoftKeyPress(2);
    const QList<TFRM_ADM *> windows = window->AdministrationWindows();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->ProgPar(), "000000101");
    EXPECT_EQ(windows[0]->Tables(), QStringList{"GMNX001"});
    EXPECT_EQ(windows[1]->ProgPar(), "000000100");
    EXPECT_EQ(windows[1]->Tables().size(), 3);

    // An edit left in an administration window is written when the selector ends.
    GAdmTreeView *tree = windows[1]->Tree();
    QTreeWidgetItem *items = tree->topLevelItem(1)->child(0)->child(0)->child(0);
    ASSERT_NE(items, nullptr);
    tree->setCurrentItem(items->child(0));
    windows[1]->Editor()->Ipr()->setText(QStringLiteral("Tabellen"));
    windows[1]->Editor()->EditKey(GAdmShowValues::keyEnter);
    window.reset();
    const auto rows = sys->selectAll(QStringLiteral("SELECT inival FROM gmnx000 WHERE master = '100001' AND lfdnr = 10"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0][0].toString().startsWith("MNXNAME=Tabellen\r\n")) << rows[0][0].toString().toStdString();
}

// Each ADMIN command opens a window of its own; a closed one goes, and
// with it its instance number, however often the selector opens one.
TEST_F(Selector, AClosedAdministrationWindowGoesAndFreesItsNumber)
{
    TestDir runtime;
    const QByteArray savedRuntime = qgetenv("VOXA_RUNTIME_DIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("VOXA_RUNTIME_DIR");
    qputenv("VOXA_RUNTIME_DIR", runtime.path().toUtf8());
    const auto restore = qScopeGuard([&] {
        window.reset();
        if (hadRuntime)
            qputenv("VOXA_RUNTIME_DIR", savedRuntime);
        else
            qunsetenv("VOXA_RUNTIME_DIR");
    });
    start();
    window->show();
    QList<int> numbers;
    for (int i = 0; i < 3; ++i) {
        window->SFK_MNXSoftKeyPress(2);
        const QList<TFRM_ADM *> shown = window->AdministrationWindows();
        ASSERT_EQ(shown.size(), 1) << i;
        const QPointer<TFRM_ADM> administration = shown.first();
        ASSERT_NE(GWindowPort::Of(administration), nullptr);
        numbers.append(GWindowPort::Of(administration)->Number());
        administration->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(administration.isNull()) << i;
        // The selector's rows and variables go on under its own number,
        // not under the one just freed for the next program.
        EXPECT_EQ(G_PORT.toInt(), GWindowPort::Of(window.get())->Number()) << i;
    }
    EXPECT_EQ(numbers, QList<int>(3, numbers.first()));
    EXPECT_EQ(platform::os::portNumbersInUse(), QList<int>{GWindowPort::Of(window.get())->Number()});

    // A window closed just before the selector ends goes with it, once.
    window->SFK_MNXSoftKeyPress(2);
    window->AdministrationWindows().first()->close();
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(platform::os::portNumbersInUse().isEmpty());
}

TEST_F(Selector, TheCalendarKeysStartTheProgramAndShowTheMonth)
{
    start();
    window->show();
    window->SFK_MNXSoftKeyPress(8);
    EXPECT_EQ(started, QStringList{G_PATH_APPL + "kln000.exe"});
    window->SFK_MNXSoftKeyPress(9);
    EXPECT_TRUE(window->MonthCalendar1()->isVisible());
    EXPECT_FALSE(window->Ipr()->isVisible());
    // The month fills the window's client area, the first time as well.
    const QWidget *area = window->MonthCalendar1()->parentWidget();
    EXPECT_EQ(window->MonthCalendar1()->geometry(), area->rect());
    EXPECT_GT(area->height(), window->height() / 2);
    window->SFK_MNXSoftKeyPress(9);
    EXPECT_FALSE(window->MonthCalendar1()->isVisible());
    EXPECT_TRUE(window->Ipr()->isVisible());
    window->resize(900, 600);
    window->SFK_MNXSoftKeyPress(9);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->MonthCalendar1()->geometry(), area->rect());
    EXPECT_EQ(area->width(), 900);
    // A small window stays as small as it is.
    window->SFK_MNXSoftKeyPress(9);
    window->resize(320, 160);
    window->SFK_MNXSoftKeyPress(9);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(320, 160));
    EXPECT_EQ(window->MonthCalendar1()->geometry(), area->rect());
}

// The month switched on before the window shows, and kept on while the
// window is hidden, resized, minimised, maximised and restored, fills the
// client area each time.
TEST_F(Selector, TheMonthFollowsTheClientAreaThroughShowHideAndWindowStates)
{
    start();
    window->SFK_MNXSoftKeyPress(9);
    const QWidget *area = window->MonthCalendar1()->parentWidget();
    const std::function<void()> steps[] = {
        [&] { window->show(); },
        [&] {
            window->hide();
            window->resize(700, 450);
            window->show();
        },
        [&] { window->showMinimized(); },
        [&] { window->showNormal(); },
        [&] { window->showMaximized(); },
        [&] { window->showNormal(); },
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i]();
        QCoreApplication::processEvents();
        if (window->isMinimized())
            continue;
        EXPECT_TRUE(window->MonthCalendar1()->isVisible()) << i;
        EXPECT_EQ(window->MonthCalendar1()->geometry(), area->rect()) << i;
        EXPECT_EQ(area->width(), window->width()) << i;
    }
}

// The calendar's reminders come up at the first activation only.
TEST_F(Selector, DueRemindersShowAtTheFirstActivationOnly)
{
    platform::os::FixedClock clock(QDateTime(QDate(2026, 12, 26), QTime(10, 0)));
    appl->exec(QStringLiteral("INSERT INTO stsk001 (PNUMMER, CALTYP, DTEINGANG, CALTYPCLASS, CALSTRUCTURE, "
                              "CALALTYPE, CALALTAGVORHER) VALUES (0, 'A', '2026.12.28', 'Office', 'Due', '1', '5')"));
    int shown = 0;
    const ReminderWindowRunner before = SetReminderWindowRunner([&](ReminderWindow &) { ++shown; });
    start();
    EXPECT_EQ(shown, 0);
    window->FormActivate();
    window->FormActivate();
    SetReminderWindowRunner(before);
    EXPECT_EQ(shown, 1);
}

// Dropped names reach the item dialog one file at a time; folders do not.
TEST_F(Selector, ADropOfAFolderAndAFileAsksForTheFileOnly)
{
    start();
    QStringList programs;
    recordAskedPrograms(programs);
    const QString file = installation->file(QStringLiteral("lib/genere.ggg"));
    window->DropFiles({QUrl::fromLocalFile(installation->file(QStringLiteral("lib"))), QUrl::fromLocalFile(file),
                       QUrl(QStringLiteral("https://example.org/x.exe"))});
    EXPECT_EQ(programs, QStringList{asked(file)});
}

// A dropped program whose path holds "$" gets no item, and the message names
// it. Before, its item was made, and at every call its path lost the "$"
// name to the variable expansion ("a$HOME$x" became "a0"): nothing started.
TEST_F(Selector, ADroppedProgramWhosePathHasADollarIsRefused)
{
    start();
    QStringList programs;
    recordAskedPrograms(programs);
    const QString program = markerProgram(QStringLiteral("a$HOME$x/voxadropped"), QStringLiteral("a$HOME$x/ran"));
    testUi()->clear();
    window->AddDroppedFile(program);
    EXPECT_TRUE(programs.isEmpty());
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().first().contains(program));
}

// Files dropped from another program: the drop ends first, then the item
// dialog asks for each file.
TEST_F(Selector, TheItemDialogOfADropOpensOnceTheDropIsOver)
{
    start();
    bool dropping = false;
    bool askedWhileDropping = false;
    QStringList programs;
    recordAskedPrograms(programs, [&] { askedWhileDropping = askedWhileDropping || dropping; });
    const QString file = installation->file(QStringLiteral("lib/genere.ggg"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    dropping = true;
    // Straight to the window, as the platform's drop hands it over.
    static_cast<QObject *>(window.get())->event(&drop);
    dropping = false;
    EXPECT_TRUE(drop.isAccepted());
    QCoreApplication::processEvents();

    EXPECT_FALSE(askedWhileDropping);
    EXPECT_EQ(programs, QStringList{asked(file)});
}

// Two drops in a row ask for their files in turn; a window taken down before
// its drop is handled asks for nothing.
TEST_F(Selector, DropsAreHandledInTurnAndNotAfterTheWindowIsGone)
{
    start();
    QStringList programs;
    recordAskedPrograms(programs);
    const QString first = installation->file(QStringLiteral("lib/genere.ggg"));
    installation->write(QStringLiteral("lib/second.ggg"), "second");
    const QString second = installation->file(QStringLiteral("lib/second.ggg"));
    const auto dropOn = [](QObject *target, const QString &file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        target->event(&drop);
    };
    dropOn(window.get(), first);
    dropOn(window.get(), second);
    QCoreApplication::processEvents();
    EXPECT_EQ(programs, (QStringList{asked(first), asked(second)}));

    programs.clear();
    dropOn(window.get(), first);
    window.reset();  // taking the window down lets events through
    QCoreApplication::processEvents();
    EXPECT_TRUE(programs.isEmpty());
}

// The list help shows the items; the chosen call name goes into the field.
TEST_F(Selector, TheListHelpPutsTheChosenCallNameIntoTheField)
{
    start();
    QStringList first;
    QString msgArg;
    const GHLPViewRunner before = SetHlpViewRunner([&](GHLPView &view) {
        msgArg = view.MsgArg;
        const GDataGrid *grid = view.ListGrid();
        for (int row = 0; row < grid->RowCount(); ++row) {
            first << grid->Cells(0, row);
            if (grid->Cells(0, row) == "TABWRK")
                view.ListGrid()->SetRow(row);
        }
        view.Command(GHLPView::kCmdExecute);
    });
    window->SFK_MNXSoftKeyPress(1);
    SetHlpViewRunner(before);
    EXPECT_EQ(msgArg, "MNX01");
    EXPECT_TRUE(first.contains("TABWRK")) << first.join(",").toStdString();
    EXPECT_EQ(window->Ipr()->text(), "TABWRK");
}

// Every item is a row of the list help, the first one in order too.
TEST_F(Selector, TheListHelpShowsEveryItemAsARow)
{
    start();
    QStringList rows;
    const GHLPViewRunner before = SetHlpViewRunner([&](GHLPView &view) {
        const GDataGrid *grid = view.ListGrid();
        for (int row = 1; row < grid->RowCount(); ++row)
            rows << grid->Cells(0, row) + "%%" + grid->Cells(1, row) + "%%" + grid->Cells(2, row) + "%%";
        view.ListGrid()->SetRow(1);
        view.Command(GHLPView::kCmdExecute);
    });
    window->SFK_MNXSoftKeyPress(1);
    SetHlpViewRunner(before);
    EXPECT_EQ(rows.join('\n').toStdString(), window->EDTI_CallName()->HlpData().HlpList.join('\n').toStdString());
    EXPECT_EQ(window->Ipr()->text().toStdString(), "ABMELDEN");
}

// An installation may lay out the list of the call-name field: whether or
// not its columns match the item lines, every item is a row and nothing else
// is.
TEST_F(Selector, TheListHelpShowsTheItemsAloneUnderAConfiguredLayout)
{
    sys->exec(QStringLiteral("INSERT INTO gadm000 (username, verwend, master, lfdnr, slave, inival) VALUES "
                             "('ADMIN', '000001', 'IPCALLNAME', 30, 'HELP', 'VERWEND=HLP01\r\nMASTER=MNX\r\nSLAVE=CALL'),"
                             "('ADMIN', 'HLP01', 'MNX', 10, 'CALL', 'LISTTYPE=CALLLIST')"));
    sys->exec(QStringLiteral("UPDATE gadm000 SET inityp = 'HLPFIELDLIST' WHERE verwend = 'HLP01'"));
    for (const int columns : {0, 3, 4}) {
        SCOPED_TRACE(columns);
        sys->exec(QStringLiteral("DELETE FROM gadm000 WHERE master = 'CALLLIST'"));
        for (int c = 0; c < columns; ++c)
            sys->exec(QStringLiteral("INSERT INTO gadm000 (username, verwend, master, lfdnr, slave, inival) VALUES "
                                     "('ADMIN', '000000', 'CALLLIST', ?, 'COLUMNFIELD', 'WIDTH=10')"),
                      {10 * (c + 1)});
        start();
        QStringList firsts;
        const GHLPViewRunner before = SetHlpViewRunner([&](GHLPView &view) {
            const GDataGrid *grid = view.ListGrid();
            for (int row = 1; row < grid->RowCount(); ++row)
                firsts << grid->Cells(0, row);
            view.ListGrid()->SetRow(1);
            view.Command(GHLPView::kCmdExecute);
        });
        window->SFK_MNXSoftKeyPress(1);
        SetHlpViewRunner(before);
        QStringList items;
        for (const QString &line : window->EDTI_CallName()->HlpData().HlpList)
            items << line.section(QStringLiteral("%%"), 0, 0);
        EXPECT_EQ(firsts.join(',').toStdString(), items.join(',').toStdString());
        EXPECT_EQ(window->Ipr()->text().toStdString(), items.value(0).toStdString());
        window.reset();
    }
}

// The restore key brings a minimised selector back; a screen without a
// desktop-wide key service gives none, and the selector starts all the same.
TEST_F(Selector, TheRestoreKeyBringsTheMinimisedWindowBack)
{
    start();
    ASSERT_NE(window->HotKey(), nullptr);
    EXPECT_FALSE(window->HotKey()->isRegistered());  // the offscreen platform has none
    window->show();
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    emit window->HotKey()->activated();
    EXPECT_FALSE(window->isMinimized());
}

// A call name is at most as long as the field: typing on stops there.
TEST_F(Selector, ACallNameHasAtMostFortyCharacters)
{
    start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();  // the activation lays the edit over the field
    QTest::keyClicks(window->Ipr(), QString(45, QLatin1Char('a')));
    window->SFK_MNXSoftKeyPress(998);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first().size(), TGFRM_MNX::kCallNameLength) << started.first().toStdString();
}

// A group whose item table is missing has no items; the others still have
// theirs, and a dropped file that cannot be written is said, not lost unseen.
TEST_F(Selector, AMissingItemTableLeavesItsGroupWithoutItems)
{
    appl->exec(QStringLiteral("DROP TABLE gmnx001"));
    start();
    ASSERT_EQ(window->Groups(), (QStringList{"100", "900"}));
    const QStringList items = window->EDTI_CallName()->HlpData().HlpList;
    EXPECT_TRUE(items.contains("TABWRK%%Tabellen-Editor%%%%"));
    EXPECT_FALSE(items.contains("EIGEN%%EIGEN%%eigen.exe%%"));
    call(QStringLiteral("eigen"));
    EXPECT_EQ(started, QStringList{"eigen"});

    window->SetItemDialog([&](QWidget *, const QString &, GParams &params) {
        GParam *param = nullptr;
        if (params.FindParam("MNXNAME", QString(), param, 0))
            param->Value = QStringLiteral("Neu");
        return 1;
    });
    window->AddDroppedFile(installation->file(QStringLiteral("lib/genere.ggg")));
    EXPECT_TRUE(bar().contains("GMNX001")) << bar().toStdString();
}

// Without the group table there are no groups, and the error text names the
// table as the selector calls it.
TEST_F(Selector, AMissingGroupTableLeavesNoGroupsAndIsNamed)
{
    appl->exec(QStringLiteral("DROP TABLE gfra000"));
    G_DB_ERRTEXT.clear();
    start();
    EXPECT_TRUE(window->Groups().isEmpty());
    EXPECT_TRUE(G_DB_ERRTEXT.contains(QStringLiteral("GFRA000"))) << G_DB_ERRTEXT.toStdString();
}

// A dropped program in a folder with a blank in its name starts from its item.
TEST_F(Selector, ADroppedProgramWhosePathHasABlankStarts)
{
    start();
    window->SetProcessStarter({});
    const QString program = markerProgram(QStringLiteral("my tools/voxadropped"), QStringLiteral("my tools/ran"));
    const QString marker = installation->file(QStringLiteral("my tools/ran"));
    nameDroppedItems(QStringLiteral("Dropped"), QStringLiteral("DROPPED"));
    window->AddDroppedFile(program);
    call(QStringLiteral("dropped"));
    EXPECT_EQ(window->History(), QStringList{"dropped"}) << bar().toStdString();
    waitForAnyFile({marker});
    EXPECT_TRUE(QFile::exists(marker));
}

// A dropped program whose folder's name holds quotes (with or without blanks),
// umlauts, "#", ";" or "%" starts from its item too.
TEST_F(Selector, ADroppedProgramWhosePathHasQuotesStarts)
{
    start();
    window->SetProcessStarter({});
    const QStringList folders = {"quo\"te", "B\u00fcro \"x\" 100% #1; a"};
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString callName = QStringLiteral("DROPPED%1").arg(i);
        const QString program =
            markerProgram(folders.at(i) + QStringLiteral("/voxadropped"), folders.at(i) + QStringLiteral("/ran"));
        const QString marker = installation->file(folders.at(i) + QStringLiteral("/ran"));
        nameDroppedItems(QStringLiteral("Dropped"), callName);
        window->AddDroppedFile(program);
        call(callName.toLower());
        EXPECT_TRUE(window->History().contains(callName.toLower())) << folders.at(i).toStdString() << ": "
                                                                     << bar().toStdString();
        waitForAnyFile({marker});
        EXPECT_TRUE(QFile::exists(marker)) << folders.at(i).toStdString();
    }
}

// Quotes in a dropped program's name are part of the name: the item starts
// that program, not the one the name gives without its quotes.
TEST_F(Selector, ADroppedProgramWhoseNameHasAQuoteStartsItself)
{
    start();
    window->SetProcessStarter({});
    const QString program = markerProgram(QStringLiteral("bin/tool\"x\""), QStringLiteral("bin/right"));
    markerProgram(QStringLiteral("bin/toolx"), QStringLiteral("bin/wrong"));
    nameDroppedItems(QStringLiteral("Quoted"), QStringLiteral("QUOTED"));
    window->AddDroppedFile(program);
    call(QStringLiteral("quoted"));
    const QString right = installation->file(QStringLiteral("bin/right"));
    const QString wrong = installation->file(QStringLiteral("bin/wrong"));
    waitForAnyFile({right, wrong});
    EXPECT_TRUE(QFile::exists(right)) << bar().toStdString();
    EXPECT_FALSE(QFile::exists(wrong));
}

}  // namespace
