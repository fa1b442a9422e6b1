// The mixer window: start-up, the two sides, choosing fields, the input
// line and a run.

#include "mixfixture.h"
#include "screenplacement.h"

#include "gmessagebar.h"
#include "gsoftkey.h"
#include "gvardefinition.h"
#include "ubasini.h"

#include "platform/os/clock.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

namespace {

using Side = TGMixData::Side;
constexpr Side kSrc = TGMixData::sideSource;
constexpr Side kDst = TGMixData::sideDest;

QStringList logNames()
{
    const auto rows = platform::db::Connection::openAlias(QStringLiteral("vxadaten"))
                          ->selectAll(QStringLiteral("SELECT \"LOGNAME\", \"LOGCOMPONENT\", \"LOGTEXT\" FROM "
                                                     "\"glog001\" ORDER BY \"LOGNR\""));
    QStringList names;
    for (const auto &row : rows)
        names << row[0].toString() + QLatin1Char('|') + row[1].toString() + QLatin1Char('|')
                     + row[2].toString().trimmed();
    return names;
}

using MixWindow = MixFixture;

TEST_F(MixWindow, StartsWithItsKeysTitlesAndAliases)
{
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    const QString title = window->windowTitle();
    EXPECT_TRUE(title.startsWith("Tabellen-Mixer")) << title.toStdString();
    EXPECT_TRUE(title.contains(QRegularExpression("Port: [0-9]+"))) << title.toStdString();
    EXPECT_EQ(window->Softkeys()->SoftAct(), "TABWR04");
    EXPECT_EQ(window->SideTitle(kSrc)->text(), "Quelle");
    EXPECT_EQ(window->SideTitle(kDst)->text(), "Ziel");
    EXPECT_EQ(window->Input(TGMixData::fpAliasSrc)->Caption(), G_DB_ACT);
    EXPECT_EQ(window->Input(TGMixData::fpAliasDst)->Caption(), G_DB_ACT);
    EXPECT_EQ(window->Input(TGMixData::fpAliasSrc)->GetDscCaption(), "Alias");
    EXPECT_EQ(window->Input(TGMixData::fpTableSrc)->GetDscCaption(), "Tabelle");
    const QStringList tables = window->Input(TGMixData::fpTableSrc)->HlpData().HlpList;
    ASSERT_FALSE(tables.isEmpty());
    EXPECT_EQ(tables.first(), "Tabelle");
    EXPECT_TRUE(tables.contains("gtab000"));
    EXPECT_EQ(window->Input(TGMixData::fpAliasSrc)->HlpData().HlpList.value(0), "Alias");
    EXPECT_TRUE(window->Input(TGMixData::fpAliasSrc)->HlpData().HlpList.contains("vxadaten"));
    EXPECT_EQ(window->MixFocusPos, TGMixData::fpAliasSrc);
    EXPECT_EQ(window->InputLine()->InputVirtual(), window->Input(TGMixData::fpAliasSrc));
    EXPECT_EQ(window->SrcTyp, troTable);
    EXPECT_EQ(window->DstTyp, troTable);
    EXPECT_EQ(window->SrcChannel, SourceChannel(seVBSource));
    EXPECT_EQ(window->DstChannel, SourceChannel(seVBDest));
    EXPECT_EQ(logNames(), QStringList{"START|TGMixData.FormActivate|Start qtb002"});
}

// "$GVXALW0" names the drive of the configuration file: the installation's
// drive that the start-up put in front of the paths, for the drive types that
// take a drive; another type names none.
TEST_F(MixWindow, TheDriveVariableIsTheConfigurationFilesDrive)
{
    QFile file(installation.file(QStringLiteral("lib/gen001.ggg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray groupFile = file.readAll();
    file.close();
    const struct {
        const char *type;
        const char *drive;
    } cases[] = {{"0", "X:"}, {"1", "X:"}, {"2", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        installation.write(QStringLiteral("lib/gen001.ggg"), groupFile + "\n$G_DRIVE_TYP     " + c.type + "\n");
        window = std::make_unique<TGMixData>();
        EXPECT_EQ(window->VarServ()->GetVariable(QStringLiteral("$GVXALW0")).toString(), QString::fromLatin1(c.drive));
        EXPECT_EQ(window->VarServ()->EvaluateVariables(QStringLiteral("$GVXALW0 +\\daten\\")),
                  QString::fromLatin1(c.drive) + QStringLiteral("\\daten\\"));
    }
}

// Centred in the work area of its screen, also when that screen does not lie
// at the desktop's corner (a second run of these tests has it left of and
// above the corner).
TEST_F(MixWindow, ComesUpOnItsScreen)
{
    EXPECT_TRUE(LiesOnThePrimaryScreen(*window));
}

TEST_F(MixWindow, ShowsItselfAndTakesItsKeys)
{
    platform::os::FixedClock clock(QDateTime(QDate(2026, 12, 24), QTime(9, 41, 7)));
    loadTables("kunden", "adressen");
    choose(kSrc, {2, 3});
    choose(kDst, {2, 3});
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // A second activation keeps what the user entered.
    window->FormActivate();
    EXPECT_EQ(window->Input(TGMixData::fpTableSrc)->Caption(), "kunden");
    EXPECT_EQ(logNames().size(), 1);
    // Each side keeps half the width.
    EXPECT_LE(std::abs(window->SidePanel(kSrc)->width() - window->SidePanel(kDst)->width()), 1);
    window->resize(1000, 700);
    QCoreApplication::processEvents();
    EXPECT_LE(std::abs(window->SidePanel(kSrc)->width() - window->SidePanel(kDst)->width()), 1);
    QDir().mkpath(QStringLiteral(VOXA_SCREENSHOT_DIR));
    EXPECT_TRUE(window->grab().save(QStringLiteral(VOXA_SCREENSHOT_DIR) + QStringLiteral("/qtb002.png")));

    // A click lays the input line over an input; entering a grid moves the
    // focus position there.
    QTest::mouseClick(window->Input(TGMixData::fpSepDst), Qt::LeftButton);
    EXPECT_EQ(window->MixFocusPos, TGMixData::fpSepDst);
    EXPECT_EQ(window->InputLine()->InputVirtual(), window->Input(TGMixData::fpSepDst));
    window->FieldGrid(kDst)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->MixFocusPos, TGMixData::fpGridDst);

    // F12 lies on ARWNXT; any key shows the date.
    QTest::keyClick(window.get(), Qt::Key_F12);
    EXPECT_EQ(window->Softkeys()->Level(), 1);
    EXPECT_TRUE(window->MessageBar()->MessagePanel()->text().contains("24"));
}

TEST_F(MixWindow, LoadingATableFillsItsFieldGrid)
{
    loadTables("kunden", "adressen");
    EXPECT_EQ(window->FieldGrid(kSrc)->RowCount(), 4);
    const GDataGrid *grid = window->FieldGrid(kSrc);
    EXPECT_EQ((QStringList{grid->Cells(0, 0), grid->Cells(1, 0), grid->Cells(2, 0), grid->Cells(3, 0)}),
              (QStringList{"Nr.", "Feld", "Typ", "Größe"}));
    EXPECT_EQ(gridColumn(kSrc, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(gridColumn(kSrc, 1), (QStringList{"nr", "name", "ort"}));
    EXPECT_EQ(gridColumn(kSrc, 3).at(1), "20");
    EXPECT_FALSE(gridColumn(kSrc, 2).at(0).isEmpty());
    EXPECT_EQ(gridColumn(kDst, 1).mid(0, 3), (QStringList{"id", "firma", "stadt"}));
    EXPECT_EQ(window->MixFocusPos, TGMixData::fpMixTyp);
}

TEST_F(MixWindow, SideThatDoesNotOpenShowsNoFields)
{
    loadTables("kunden", "adressen");
    choose(kSrc, {1});
    enter(TGMixData::fpTableSrc, "gibt_es_nicht");
    EXPECT_EQ(window->FieldGrid(kSrc)->RowCount(), 1);
    EXPECT_TRUE(gridColumn(kSrc, 1).isEmpty());
    EXPECT_TRUE(window->ChosenFields(kSrc).isEmpty());
    gridRow(kSrc, 1);
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdAdd);
    EXPECT_TRUE(window->ChosenFields(kSrc).isEmpty());
    EXPECT_TRUE(G_DB_ERRTEXT.contains("gibt_es_nicht")) << G_DB_ERRTEXT.toStdString();
    EXPECT_TRUE(window->MessageBar()->MessagePanel()->text().contains("gibt_es_nicht"));
}

TEST_F(MixWindow, ChoosingFieldsKeepsEachOnceInGridOrder)
{
    loadTables("kunden", "adressen");
    choose(kSrc, {2, 2});
    EXPECT_EQ(window->ChosenFields(kSrc), QStringList{"name"});
    gridRow(kSrc, 3);
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdSub);  // "ort" is not chosen
    EXPECT_EQ(window->ChosenFields(kSrc), QStringList{"name"});
    choose(kSrc, {1});
    gridRow(kSrc, 2);
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdSub);
    EXPECT_EQ(window->ChosenFields(kSrc), QStringList{"nr"});

    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdAddAll);
    EXPECT_EQ(window->ChosenFields(kSrc), (QStringList{"nr", "name", "ort"}));
    EXPECT_TRUE(window->ChosenFields(kDst).isEmpty());
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdSubAll);
    EXPECT_TRUE(window->ChosenFields(kSrc).isEmpty());

    // Away from the grids the commands do nothing.
    window->MixFocusPos = TGMixData::fpMixTyp;
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdAddAll);
    EXPECT_TRUE(window->ChosenFields(kSrc).isEmpty());

    // Loading the side again empties its chosen fields.
    choose(kSrc, {1});
    enter(TGMixData::fpTableSrc, "adressen");
    EXPECT_TRUE(window->ChosenFields(kSrc).isEmpty());
}

TEST_F(MixWindow, SwitchMovesBetweenTheGrids)
{
    window->MixFocusPos = TGMixData::fpGridSrc;
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdSwitch);
    EXPECT_EQ(window->MixFocusPos, TGMixData::fpGridDst);
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdSwitch);
    EXPECT_EQ(window->MixFocusPos, TGMixData::fpGridSrc);
    window->MixFocusPos = TGMixData::fpTableSrc;
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdSwitch);
    EXPECT_EQ(window->MixFocusPos, TGMixData::fpTableSrc);
}

TEST_F(MixWindow, ChangeTypeSwitchesOnlyTheSideOfTheFocusedInput)
{
    const struct {
        int position;
        GDSTransferObject src;
        GDSTransferObject dst;
        int focusAfter;
    } cases[] = {
        {TGMixData::fpAliasSrc, troFile, troTable, TGMixData::fpAliasSrc},
        {TGMixData::fpTableSrc, troFile, troTable, TGMixData::fpAliasSrc},
        {TGMixData::fpAliasDst, troTable, troFile, TGMixData::fpAliasDst},
        {TGMixData::fpTableDst, troTable, troFile, TGMixData::fpAliasDst},
        {TGMixData::fpMixTyp, troTable, troTable, TGMixData::fpMixTyp},
        {TGMixData::fpSepSrc, troTable, troTable, TGMixData::fpSepSrc},
        {TGMixData::fpSepDst, troTable, troTable, TGMixData::fpSepDst},
        {TGMixData::fpGridSrc, troTable, troTable, TGMixData::fpGridSrc},
    };
    for (const auto &c : cases) {
        window->SrcTyp = troTable;
        window->DstTyp = troTable;
        window->MixFocusPos = c.position;
        window->SFK_MixTabSoftKeyPress(TGMixData::kCmdChangeType);
        EXPECT_EQ(window->SrcTyp, c.src) << c.position;
        EXPECT_EQ(window->DstTyp, c.dst) << c.position;
        EXPECT_EQ(window->MixFocusPos, c.focusAfter) << c.position;
    }
    window->MixFocusPos = TGMixData::fpTableSrc;
    window->SrcTyp = troTable;
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdChangeType);
    EXPECT_EQ(window->Input(TGMixData::fpAliasSrc)->GetDscCaption(), "Verzeichnis");
    EXPECT_EQ(window->Input(TGMixData::fpTableSrc)->GetDscCaption(), "Datei");
    EXPECT_EQ(window->Input(TGMixData::fpAliasSrc)->width(), 200);
    EXPECT_EQ(window->Input(TGMixData::fpAliasSrc)->HlpData().HlpSlave, "FILEPATH");
    EXPECT_TRUE(window->Input(TGMixData::fpAliasSrc)->Caption().isEmpty());
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdChangeType);
    EXPECT_EQ(window->SrcTyp, troTable);
    EXPECT_EQ(window->Input(TGMixData::fpAliasSrc)->GetDscCaption(), "Alias");
    EXPECT_EQ(window->Input(TGMixData::fpAliasSrc)->width(), 100);
}

TEST_F(MixWindow, InputLineMovesAsTheKeysSay)
{
    const struct {
        int from;
        int kind;
        int to;
    } moves[] = {
        {1, 1, 2}, {2, 1, 3}, {3, 1, 4}, {4, 1, 5}, {5, 1, 1}, {8, 1, 2}, {9, 1, 4},
        {2, 2, 1}, {3, 2, 2}, {4, 2, 3}, {5, 2, 4}, {1, 2, 5}, {8, 2, 2}, {9, 2, 4},
        {3, 0, 3}, {6, 1, 6}, {7, 2, 7},
    };
    for (const auto &m : moves) {
        window->MixFocusPos = m.from;
        window->SetNewEnter(m.kind);
        EXPECT_EQ(window->MixFocusPos, m.to) << m.from << " " << m.kind;
        if (GPInputVirtual *input = window->Input(m.to); input && m.from < 6) {
            EXPECT_EQ(window->InputLine()->InputVirtual(), input) << m.from << " " << m.kind;
        }
    }
}

TEST_F(MixWindow, EnterWithAnEmptyTextStaysOnTheInput)
{
    enter(TGMixData::fpTableSrc, QString());
    EXPECT_EQ(window->MixFocusPos, TGMixData::fpTableSrc);
    enter(TGMixData::fpMixTyp, QString());
    EXPECT_EQ(window->MixFocusPos, TGMixData::fpMixTyp);
    enter(TGMixData::fpAliasSrc, "vxadaten");
    EXPECT_EQ(window->MixFocusPos, TGMixData::fpTableSrc);
}

TEST_F(MixWindow, UpAndDownUndoTheTyping)
{
    window->IpvOnClick(window->Input(TGMixData::fpAliasSrc));
    window->InputLine()->setText("typed");
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdDown);
    EXPECT_EQ(window->Input(TGMixData::fpAliasSrc)->Caption(), G_DB_ACT);
    EXPECT_EQ(window->MixFocusPos, TGMixData::fpTableSrc);
}

TEST_F(MixWindow, SeparatorsAreTakenOnlyWhenTyped)
{
    window->IpvOnClick(window->Input(TGMixData::fpSepSrc));
    EXPECT_EQ(window->MixFocusPos, TGMixData::fpSepSrc);
    window->AcceptInput(0);  // nothing typed: stays, takes nothing
    EXPECT_EQ(window->MixFocusPos, TGMixData::fpSepSrc);
    window->InputLine()->setText("|");
    window->InputLine()->setModified(true);
    window->AcceptInput(0);
    EXPECT_EQ(window->Input(TGMixData::fpSepSrc)->Caption(), "|");
    EXPECT_EQ(window->MixFocusPos, TGMixData::fpTableSrc);
}

TEST_F(MixWindow, TheSameTableNameDoesNotLoadAgain)
{
    loadTables("kunden", "adressen");
    choose(kSrc, {1, 2});
    enter(TGMixData::fpTableSrc, "kunden");
    EXPECT_EQ(window->ChosenFields(kSrc), (QStringList{"nr", "name"}));
}

TEST_F(MixWindow, TableListKeepsOneTitleLine)
{
    enter(TGMixData::fpAliasSrc, "vxadaten");
    enter(TGMixData::fpTableSrc, "kunden");
    enter(TGMixData::fpTableSrc, "adressen");
    const QStringList list = window->Input(TGMixData::fpTableSrc)->HlpData().HlpList;
    EXPECT_EQ(list.count("Tabelle"), 1);
    EXPECT_EQ(list.first(), "Tabelle");
    EXPECT_TRUE(list.contains("kunden"));
    EXPECT_FALSE(list.contains("gtab000"));
}

TEST_F(MixWindow, HelpKeyFollowsTheValuesOfTheInput)
{
    window->IpvOnClick(window->Input(TGMixData::fpAliasSrc));
    EXPECT_EQ(window->KeyMode().at(0), '0');  // aliases to choose from
    window->Input(TGMixData::fpSepSrc)->HlpData().HlpList.clear();
    window->IpvOnClick(window->Input(TGMixData::fpSepSrc));
    EXPECT_EQ(window->KeyMode().at(0), '1');
}

TEST_F(MixWindow, RunInsertsTheChosenFieldsOfTheRange)
{
    loadTables("kunden", "adressen");
    choose(kSrc, {1, 2, 3});
    choose(kDst, {1, 2, 3});
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdStartMix);
    EXPECT_EQ(rangeRuns, 1);
    EXPECT_EQ(window->VBMrk().MFld, QStringList{"nr"});
    const auto rows =
        appl()->selectAll(QStringLiteral("SELECT \"id\", \"firma\", \"stadt\" FROM \"adressen\" ORDER BY \"id\""));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][1].toString(), "Anna");
    EXPECT_EQ(rows[2][0].toInt(), 3);
    EXPECT_EQ(rows[2][2].toString(), "Davos");
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

TEST_F(MixWindow, CancelledRangeChangesNothing)
{
    loadTables("kunden", "adressen");
    choose(kSrc, {1, 2});
    choose(kDst, {1, 2});
    confirmRange = false;
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdStartMix);
    EXPECT_EQ(rangeRuns, 1);
    EXPECT_TRUE(appl()->selectAll(QStringLiteral("SELECT * FROM \"adressen\"")).isEmpty());
}

TEST_F(MixWindow, RunsFromATextFileIntoATable)
{
    installation.write("daten/import/kunden.txt", "nr|name|ort\n7|Dora|Aarau\n8|Emil|Basel\n");
    window->MixFocusPos = TGMixData::fpAliasSrc;
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdChangeType);
    ASSERT_EQ(window->SrcTyp, troFile);
    window->IpvOnClick(window->Input(TGMixData::fpSepSrc));
    window->InputLine()->setText("|");
    window->InputLine()->setModified(true);
    window->AcceptInput(0);
    enter(TGMixData::fpAliasSrc, installation.file("daten/import"));
    enter(TGMixData::fpTableSrc, "kunden.txt");
    EXPECT_EQ(gridColumn(kSrc, 1), (QStringList{"nr", "name", "ort"}));
    enter(TGMixData::fpAliasDst, "vxadaten");
    enter(TGMixData::fpTableDst, "adressen");
    choose(kSrc, {1, 2});
    choose(kDst, {1, 2});
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdStartMix);
    const auto rows = appl()->selectAll(QStringLiteral("SELECT \"id\", \"firma\" FROM \"adressen\" ORDER BY \"id\""));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toInt(), 7);
    EXPECT_EQ(rows[1][1].toString(), "Emil");
}

TEST_F(MixWindow, RunsFromATableIntoATextFile)
{
    installation.write("daten/export/liste.txt", "kunde;wohnort\n");
    enter(TGMixData::fpAliasSrc, "vxadaten");
    enter(TGMixData::fpTableSrc, "kunden");
    window->MixFocusPos = TGMixData::fpAliasDst;
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdChangeType);
    ASSERT_EQ(window->DstTyp, troFile);
    window->Input(TGMixData::fpSepDst)->SetCaption(";");
    enter(TGMixData::fpAliasDst, installation.file("daten/export"));
    enter(TGMixData::fpTableDst, "liste.txt");
    EXPECT_EQ(gridColumn(kDst, 1), (QStringList{"kunde", "wohnort"}));
    choose(kSrc, {2, 3});
    choose(kDst, {1, 2});
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdStartMix);
    QFile file(installation.file("daten/export/liste.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("Anna;Bern")) << text.toStdString();
    EXPECT_TRUE(text.contains("Carla;Davos")) << text.toStdString();
}

// A file mixed onto itself, larger than what is read or written at once:
// the run takes the records the file had when it began, once each.
TEST_F(MixWindow, TextFileMixedOntoItselfGetsItsRecordsOnceMore)
{
    QByteArray records;
    for (int i = 0; i < 3000; ++i)
        records += QByteArray::number(i) + ";a record long enough to fill blocks\r\n";
    installation.write("daten/export/selbst.txt", "nr;text\r\n" + records);
    for (int position : {TGMixData::fpAliasSrc, TGMixData::fpAliasDst}) {
        window->MixFocusPos = position;
        window->SFK_MixTabSoftKeyPress(TGMixData::kCmdChangeType);
    }
    window->Input(TGMixData::fpSepSrc)->SetCaption(";");
    window->Input(TGMixData::fpSepDst)->SetCaption(";");
    enter(TGMixData::fpAliasSrc, installation.file("daten/export"));
    enter(TGMixData::fpTableSrc, "selbst.txt");
    enter(TGMixData::fpAliasDst, installation.file("daten/export"));
    enter(TGMixData::fpTableDst, "selbst.txt");
    choose(kSrc, {1, 2});
    choose(kDst, {1, 2});
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdStartMix);
    QFile file(installation.file("daten/export/selbst.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "nr;text\r\n" + records + records);
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

// A destination field chosen on its own fills its own column of the file.
TEST_F(MixWindow, RunIntoATextFileFillsTheColumnsOfTheChosenFields)
{
    installation.write("daten/export/orte.txt", "kunde;wohnort\r\n");
    enter(TGMixData::fpAliasSrc, "vxadaten");
    enter(TGMixData::fpTableSrc, "kunden");
    window->MixFocusPos = TGMixData::fpAliasDst;
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdChangeType);
    window->Input(TGMixData::fpSepDst)->SetCaption(";");
    enter(TGMixData::fpAliasDst, installation.file("daten/export"));
    enter(TGMixData::fpTableDst, "orte.txt");
    choose(kSrc, {3});
    choose(kDst, {2});
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdStartMix);
    QFile file(installation.file("daten/export/orte.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("kunde;wohnort\r\n;Bern\r\n;Chur\r\n;Davos\r\n"));
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

TEST_F(MixWindow, KeysOfAnotherSetAreIgnored)
{
    window->Softkeys()->SetSoftkeys(QStringLiteral("VONBI"));
    window->MixFocusPos = TGMixData::fpAliasSrc;
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdChangeType);
    EXPECT_EQ(window->SrcTyp, troTable);
}

TEST_F(MixWindow, WritesItsEndRecord)
{
    window.reset();
    EXPECT_EQ(logNames(), (QStringList{"START|TGMixData.FormActivate|Start qtb002",
                                       "END|TGMixData.FormDestroy|End qtb002"}));
}

TEST(MixStart, MissingConfigurationAsksToEnd)
{
    testUi()->clear();
    TestDir empty;
    QDir(empty.path()).mkpath(QStringLiteral("bin"));
    const QString saved = QDir::currentPath();
    QDir::setCurrent(empty.file(QStringLiteral("bin")));
    {
        TGMixData window;
        EXPECT_TRUE(SysIniTerminateRequested());
        EXPECT_FALSE(testUi()->messageTexts().isEmpty());
        window.FormActivate();  // nothing to set up on an inactive reader/writer
    }
    QDir::setCurrent(saved);
}

}  // namespace
