// The message window and the message procedures over a real installation:
// texts and captions from the medium's message rows, the window's soft-key
// set in the code table, and a runner that answers each window by its
// commands or buttons instead of a modal loop.

#include "gmsgproc.h"
#include "gmsgwin.h"

#include "gdatagrid.h"
#include "gformatsettings.h"
#include "gmessagebar.h"
#include "gsoftkey.h"
#include "gvardefinition.h"
#include "gridcellsfit.h"
#include "lookinstallation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

using looktest::LookInstallation;

// The window's set: CANCEL on F4, IGNORE on F5, CHANGE on F6, EXECUT on F11.
const QString kSetWords = QStringLiteral(
    "HILFE -----,-----,CANCELIGNORECHANGE-----,-----,-----,-----,EXECUT------");

class MsgWinTest : public LookInstallation {
protected:
    void SetUp() override
    {
        LookInstallation::SetUp();
        savedSoftCount = G_SOFT_COUNT;
        G_SOFT_COUNT = 12;
        addCode(QStringLiteral("S0000"), GMsgWin::SoftkeySet(), 1, kSetWords);
        message.SetDRW(drw.get());
        savedRunner = SetMsgWinRunner([this](GMsgWin &window) {
            ++windowsRun;
            window.Prepare();
            if (answer)
                answer(window);
        });
        SetLastEditedSqlText(QString());
    }

    void TearDown() override
    {
        SetMsgWinRunner(savedRunner);
        G_SOFT_COUNT = savedSoftCount;
        LookInstallation::TearDown();
    }

    static QStringList buttonNames(const GMsgWin &window)
    {
        QStringList names;
        for (const QPushButton *button : window.Buttons())
            names.append(button->objectName());
        return names;
    }

    static QStringList displayLines(const GMsgWin &window)
    {
        return window.Display()->toPlainText().split(QLatin1Char('\n'));
    }

    GMSGText message;
    std::function<void(GMsgWin &)> answer;
    int windowsRun = 0;
    GMsgWinRunner savedRunner;
    int savedSoftCount = 0;
};

TEST_F(MsgWinTest, ButtonSetsPackTheirCodes)
{
    const struct {
        int set;
        int packed;
    } cases[] = {{0, 513}, {1, 258}, {2, 3}, {3, 258}, {-1, 258}};
    for (const auto &c : cases)
        EXPECT_EQ(MsgButtonSet(c.set), c.packed) << c.set;
}

TEST_F(MsgWinTest, AskShowsTheButtonsOfItsSetAndReturnsTheirResults)
{
    const struct {
        int set;
        QStringList names;
        QStringList captions;
        int firstLeft;
        int pressed;  // button code; 0: the close box
        int result;
    } cases[] = {
        {1, {"BtnNo", "BtnYes"}, {"No", "Yes"}, 168, 2, 1},
        {1, {"BtnNo", "BtnYes"}, {"No", "Yes"}, 168, 1, 0},
        {1, {"BtnNo", "BtnYes"}, {"No", "Yes"}, 168, 0, 1},
        {0, {"BtnYes", "BtnNo"}, {"Yes", "No"}, 168, 1, 0},
        {2, {"BtnOk"}, {"OK"}, 210, 3, 0},
        {2, {"BtnOk"}, {"OK"}, 210, 0, 1},
        {9, {"BtnNo", "BtnYes"}, {"No", "Yes"}, 168, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << " pressed " << c.pressed);
        answer = [&](GMsgWin &window) {
            EXPECT_EQ(window.WindowForm(), GMsgWin::Form::Buttons);
            EXPECT_EQ(window.MsgResult(), 1);
            EXPECT_EQ(buttonNames(window), c.names);
            for (int i = 0; i < window.Buttons().size(); ++i) {
                const QPushButton *button = window.Buttons().at(i);
                EXPECT_EQ(button->text(), c.captions.at(i));
                EXPECT_EQ(button->geometry(), QRect(c.firstLeft + i * 85, 5, 80, 20));
            }
            EXPECT_EQ(window.ButtonPanel()->height(), 30);
            if (c.pressed)
                window.PressButton(c.pressed);
            else
                window.close();
            EXPECT_TRUE(window.Finished());
        };
        EXPECT_EQ(MsgAsk(message, QStringLiteral("Go on?"), 0, msNachricht, c.set), c.result);
    }
}

TEST_F(MsgWinTest, ButtonCodesGiveTheirResults)
{
    // Help leaves the result as it is, every button closes.
    const int results[] = {0, 1, 0, 1, 1, 1, 3, 0};
    for (int code = 1; code <= 8; ++code) {
        auto window = GMsgWin::NewMsgWinButtons(code);
        window->SetDRW(drw.get());
        window->SetMsgTxt(&message);
        message.Action = msaMenu;
        window->Prepare();
        ASSERT_EQ(window->Buttons().size(), 1);
        EXPECT_EQ(window->Buttons().first()->objectName(), GMsgWin::ButtonName(code));
        EXPECT_EQ(window->Buttons().first()->text(), drw->GetMsgText(GMsgWin::ButtonCaptionKey(code)));
        EXPECT_FALSE(window->Buttons().first()->text().contains(QLatin1Char('/'))) << code;
        window->PressButton(code);
        EXPECT_EQ(window->MsgResult(), results[code - 1]) << code;
        EXPECT_TRUE(window->Finished()) << code;
    }
}

TEST_F(MsgWinTest, ButtonsAreCaptionedInGerman)
{
    G_LANGUAGE = QStringLiteral("00");
    answer = [](GMsgWin &window) {
        ASSERT_EQ(window.Buttons().size(), 2);
        EXPECT_EQ(window.Buttons().at(0)->text(), QStringLiteral("Nein"));
        EXPECT_EQ(window.Buttons().at(1)->text(), QStringLiteral("Ja"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Nachricht"));
    };
    MsgAsk(message, QStringLiteral("Weiter?"), 0, msNachricht, 1);
}

TEST_F(MsgWinTest, AskAlwaysUsesTheButtonFormWithTheTextAlone)
{
    message.Action = msaSql;
    message.SqlText = QStringLiteral("SELECT 1");
    answer = [](GMsgWin &window) {
        EXPECT_EQ(window.WindowForm(), GMsgWin::Form::Buttons);
        EXPECT_EQ(window.Softkey(), nullptr);
        EXPECT_EQ(window.SqlEdit(), nullptr);
        EXPECT_EQ(window.FieldGrid(), nullptr);
        EXPECT_EQ(displayLines(window).value(2), QStringLiteral("Delete the row?"));
    };
    MsgAsk(message, QStringLiteral("Delete the row?"), 0, msInfo, 1);
    EXPECT_EQ(message.Action, msaMenu);
    EXPECT_EQ(message.Status, msInfo);
    EXPECT_EQ(windowsRun, 1);
}

TEST_F(MsgWinTest, NumberedMessagesAreLookedUpWithTheirPlaceholders)
{
    addMessage(QStringLiteral("M0000"), QStringLiteral("00042"), QStringLiteral("Record #0 of #1 not found"));
    message.Values.AddValue(QStringLiteral("K17"));
    message.Values.AddValue(QStringLiteral("customers"));
    answer = [](GMsgWin &window) {
        EXPECT_EQ(displayLines(window).value(2), QStringLiteral("Record K17 of customers not found"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Warning"));
        EXPECT_EQ(window.MsgTxt()->Number, 0);
    };
    MsgAsk(message, QStringLiteral("ignored"), 42, msWarnung, 2);
}

TEST_F(MsgWinTest, UnknownNumberShowsTheLookupFallback)
{
    QString shown;
    answer = [&](GMsgWin &window) { shown = displayLines(window).value(2); };
    MsgAsk(message, QString(), 4711, msNone, 2);
    EXPECT_EQ(shown, drw->GetMsgText(QStringLiteral("M000004711")));
    EXPECT_EQ(shown, QStringLiteral("M0000/04711/01"));
}

TEST_F(MsgWinTest, ShowErrorListsProgramComponentAndText)
{
    message.ApplName = QStringLiteral("005000");
    answer = [](GMsgWin &window) {
        EXPECT_EQ(window.WindowForm(), GMsgWin::Form::Keys);
        EXPECT_EQ(displayLines(window),
                  (QStringList{"005000", "TCustomer.Post", "The record is locked"}));
        EXPECT_EQ(window.Display()->objectName(), QStringLiteral("MGWDisplay1"));
        EXPECT_TRUE(window.Display()->isReadOnly());
        EXPECT_EQ(window.Display()->palette().color(QPalette::Base), ColorToQColor(0x6FECF7));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Information"));
        EXPECT_EQ(window.Softkey()->SoftAct(), GMsgWin::SoftkeySet());
        EXPECT_EQ(window.Softkey()->LblBgColor(), GColor(0x0000FF));
        window.Command(GMsgWin::kCmdCancel);
    };
    EXPECT_EQ(MsgShowError(message, QStringLiteral("The record is locked"), 0, msInfo,
                           QStringLiteral("TCustomer.Post")),
              1);
    EXPECT_EQ(message.Action, msaSimple);
    EXPECT_EQ(message.CompName, QStringLiteral("TCustomer.Post"));
}

TEST_F(MsgWinTest, WarningsAreShownInRed)
{
    const struct {
        GMSGStatus kind;
        bool red;
    } cases[] = {{msWarnung, true}, {msInfo, false}, {msNachricht, false}, {msNone, false}};
    for (const auto &c : cases) {
        bool red = false;
        answer = [&](GMsgWin &window) {
            red = window.Display()->palette().color(QPalette::Text) == ColorToQColor(0x0000FF);
        };
        MsgShowError(message, QStringLiteral("Disk full"), 0, c.kind, QString());
        EXPECT_EQ(red, c.red) << c.kind;
    }
}

TEST_F(MsgWinTest, SoftkeyCommandsSetTheResult)
{
    const struct {
        QList<int> commands;  // 0: the close box
        int result;
        bool finished;
    } cases[] = {
        {{GMsgWin::kCmdChange}, 2, false},
        {{GMsgWin::kCmdChange, 0}, 2, true},
        {{GMsgWin::kCmdChange, GMsgWin::kCmdCancel}, 1, true},
        {{GMsgWin::kCmdExecute}, 0, true},
        {{5}, 1, false},  // IGNORE carries no result
        {{0}, 1, true},
    };
    for (const auto &c : cases) {
        bool finished = false;
        answer = [&](GMsgWin &window) {
            for (int command : c.commands) {
                if (command)
                    window.Command(command);
                else
                    window.close();
            }
            finished = window.Finished();
        };
        message.Action = msaSimple;
        EXPECT_EQ(MsgShow(message), c.result) << c.commands.size() << " " << c.commands.first();
        EXPECT_EQ(finished, c.finished) << c.commands.first();
    }
}

TEST_F(MsgWinTest, SoftkeysReachTheWindowAsCommands)
{
    const struct {
        int key;
        int result;
        bool finished;
    } cases[] = {{4, 1, true}, {6, 2, false}, {11, 0, true}};
    for (const auto &c : cases) {
        bool finished = false;
        QString caption;
        answer = [&](GMsgWin &window) {
            caption = window.Softkey()->Key(11)->text();
            window.Softkey()->KeyClick(c.key);
            finished = window.Finished();
        };
        message.Action = msaSimple;
        EXPECT_EQ(MsgShow(message), c.result) << c.key;
        EXPECT_EQ(finished, c.finished) << c.key;
        EXPECT_TRUE(caption.contains(QStringLiteral("Execute"))) << caption.toStdString();
    }
}

TEST_F(MsgWinTest, MenuActionLoadsNoSetAndItsKeysCarryNoCommands)
{
    message.Action = msaMenu;
    answer = [](GMsgWin &window) {
        EXPECT_TRUE(window.Softkey()->SoftAct().isEmpty());
        window.Command(GMsgWin::kCmdChange);
        EXPECT_EQ(window.MsgResult(), 1);
        EXPECT_FALSE(window.Finished());
        window.close();
    };
    EXPECT_EQ(MsgShow(message), 1);
}

TEST_F(MsgWinTest, ExecuteHandsTheEditedStatementBack)
{
    message.Action = msaSql;
    message.SqlText = QStringLiteral("SELECT * FROM kunde WHERE nr = 1");
    drw->SqlPar.SqlCmd = QStringLiteral("before");
    answer = [](GMsgWin &window) {
        ASSERT_NE(window.SqlEdit(), nullptr);
        EXPECT_EQ(window.SqlEdit()->objectName(), QStringLiteral("MGWxDisplay"));
        EXPECT_EQ(window.SqlEdit()->toPlainText(), QStringLiteral("SELECT * FROM kunde WHERE nr = 1"));
        EXPECT_EQ(window.Display()->height(), 120);
        window.SqlEdit()->setPlainText(QStringLiteral("SELECT * FROM kunde WHERE nr = 2"));
        EXPECT_EQ(LastEditedSqlText(), QStringLiteral("SELECT * FROM kunde WHERE nr = 2"));
        window.Command(GMsgWin::kCmdExecute);
    };
    EXPECT_EQ(MsgShow(message), 0);
    EXPECT_EQ(drw->SqlPar.SqlCmd, QStringLiteral("SELECT * FROM kunde WHERE nr = 2"));
}

TEST_F(MsgWinTest, StatementsOfSeveralLinesKeepTheirLineBreaks)
{
    // Joined without a separator, "kunde" and "WHERE" ran into one word and
    // the corrected statement could never run.
    const struct {
        const char *what;
        const char *given;   // the message's statement
        const char *edited;  // what the user leaves in the memo; none: unedited
        const char *handedOn;
    } cases[] = {
        {"an edit that breaks a line between two words", "SELECT 1", "SELECT * FROM kunde\nWHERE nr = 2",
         "SELECT * FROM kunde\nWHERE nr = 2"},
        {"a statement of several lines left as it is", "SELECT nr\nFROM kunde", nullptr, "SELECT nr\nFROM kunde"},
        {"lines that end in CR LF", "SELECT nr\r\nFROM kunde", nullptr, "SELECT nr\nFROM kunde"},
    };
    for (const auto &c : cases) {
        message.Action = msaSql;
        message.SqlText = QString::fromUtf8(c.given);
        SetLastEditedSqlText(message.SqlText);
        answer = [&](GMsgWin &window) {
            if (c.edited)
                window.SqlEdit()->setPlainText(QString::fromUtf8(c.edited));
            window.Command(GMsgWin::kCmdExecute);
        };
        EXPECT_EQ(MsgShow(message), 0) << c.what;
        EXPECT_EQ(drw->SqlPar.SqlCmd, QString::fromUtf8(c.handedOn)) << c.what;
        if (c.edited) {
            EXPECT_EQ(LastEditedSqlText(), QString::fromUtf8(c.handedOn)) << c.what;
        }
    }
}

TEST_F(MsgWinTest, CancelKeepsTheStatementButRemembersTheEdit)
{
    message.Action = msaSql;
    message.SqlText = QStringLiteral("SELECT 1");
    answer = [](GMsgWin &window) {
        window.SqlEdit()->setPlainText(QStringLiteral("SELECT 2"));
        window.Command(GMsgWin::kCmdCancel);
    };
    EXPECT_EQ(MsgShow(message), 1);
    EXPECT_NE(drw->SqlPar.SqlCmd, QStringLiteral("SELECT 2"));
    EXPECT_EQ(LastEditedSqlText(), QStringLiteral("SELECT 2"));
}

TEST_F(MsgWinTest, FieldMessagesShowNamesOverValues)
{
    message.Action = msaField;
    message.FieldNames = QStringList{"nr", "name"};
    message.FieldValues.AddValue(17);
    message.FieldValues.AddValue(QStringLiteral("Miller"));
    answer = [](GMsgWin &window) {
        const GDataGrid *grid = window.FieldGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->RowCount(), 2);
        ASSERT_EQ(grid->ColCount(), 2);
        EXPECT_EQ(grid->Cells(0, 0), QStringLiteral("nr"));
        EXPECT_EQ(grid->Cells(1, 0), QStringLiteral("name"));
        EXPECT_EQ(grid->Cells(0, 1), QStringLiteral("17"));
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("Miller"));
        window.Command(GMsgWin::kCmdCancel);
    };
    MsgShow(message);

    GMSGText empty;
    empty.SetDRW(drw.get());
    empty.Action = msaField;
    answer = [](GMsgWin &window) {
        ASSERT_NE(window.FieldGrid(), nullptr);
        EXPECT_EQ(window.FieldGrid()->ColCount(), 0);
    };
    MsgShow(empty);
}

// No column set sizes the field grid: each column is as wide as its name or
// value, so none shows cut, and a short one keeps the grid's default width.
TEST_F(MsgWinTest, FieldColumnsFitTheirNamesAndValues)
{
    message.Action = msaField;
    message.FieldNames = QStringList{"nr", "TAB_ARG", "FUNKTION"};
    message.FieldValues.AddValue(17);
    message.FieldValues.AddValue(QStringLiteral("FLD-ADMINUSER"));
    message.FieldValues.AddValue(QStringLiteral("a value far wider than a column of the default width"));
    answer = [](GMsgWin &window) {
        const GDataGrid *grid = window.FieldGrid();
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->ColCount(), 3);
        EXPECT_TRUE(CellsFitTheirColumns(*grid));
        EXPECT_EQ(grid->ColWidths(0), grid->DefaultColWidth());
        window.Command(GMsgWin::kCmdCancel);
    };
    MsgShow(message);
}

TEST_F(MsgWinTest, FieldNamesWithoutValuesShowEmptyCells)
{
    // A writer may name more fields than it collected values for.
    message.Action = msaField;
    message.FieldNames = QStringList{"nr", "name", "city"};
    message.FieldValues.AddValue(17);
    bool shown = false;
    answer = [&](GMsgWin &window) {
        const GDataGrid *grid = window.FieldGrid();
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->ColCount(), 3);
        EXPECT_EQ(grid->Cells(2, 0), QStringLiteral("city"));
        EXPECT_EQ(grid->Cells(0, 1), QStringLiteral("17"));
        EXPECT_EQ(grid->Cells(1, 1), QString());
        EXPECT_EQ(grid->Cells(2, 1), QString());
        shown = true;
        window.Command(GMsgWin::kCmdCancel);
    };
    EXPECT_EQ(MsgShow(message), 1);
    EXPECT_TRUE(shown);
}

// The writer collects the values as the fields hold them (a date, a number
// with a fraction); the grid shows them as the framework writes values, not
// in Qt's own forms ("2026-12-27", "2.5").
TEST_F(MsgWinTest, FieldValuesAreShownAsTheFrameworkWritesThem)
{
    formatSettings().decimalMark = QLatin1Char(',');
    message.Action = msaField;
    message.FieldNames = QStringList{"datum", "betrag", "aktiv", "zeit"};
    message.FieldValues.AddValue(QDate(2026, 12, 27));
    message.FieldValues.AddValue(2.5);
    message.FieldValues.AddValue(true);
    message.FieldValues.AddValue(QTime(9, 5));
    QStringList shown;
    answer = [&](GMsgWin &window) {
        const GDataGrid *grid = window.FieldGrid();
        ASSERT_NE(grid, nullptr);
        for (int col = 0; col < grid->ColCount(); ++col)
            shown.append(grid->Cells(col, 1));
        window.Command(GMsgWin::kCmdCancel);
    };
    MsgShow(message);
    EXPECT_EQ(shown, (QStringList{"27.12.2026", "2,5", "True", "09:05:00"}));
}

TEST_F(MsgWinTest, BothFormsAre500By300CentredOnTheScreen)
{
    QList<QRect> shown;
    answer = [&](GMsgWin &window) { shown.append(window.geometry()); };
    MsgShowError(message, QStringLiteral("Failed"), 0, msWarnung, QStringLiteral("Comp"));
    MsgAsk(message, QStringLiteral("Go on?"), 0, msNachricht, 1);
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    ASSERT_EQ(shown.size(), 2);
    for (const QRect &bounds : shown) {
        EXPECT_EQ(bounds.size(), QSize(500, 300));
        EXPECT_LE((bounds.center() - centre).manhattanLength(), 1);
    }
}

TEST_F(MsgWinTest, AskVarsFillsAndListsTheVariables)
{
    GVARDefinition vars;
    vars.SetDRW(drw.get());
    vars.Variables().AddParam(QStringLiteral("KUNDE"), QString(), QStringLiteral("Miller"));
    QStringList lines;
    answer = [&](GMsgWin &window) {
        lines = displayLines(window);
        window.PressButton(1);
    };
    EXPECT_EQ(MsgAskVars(message, QStringLiteral("Delete $KUNDE now?"), 0, msNachricht, 0, &vars), 0);
    EXPECT_EQ(lines, (QStringList{"", "", "Delete Miller now?", "KUNDE=Miller"}));
}

// A variable is listed with the text it puts into the message.
TEST_F(MsgWinTest, VariablesAreListedAsTheyAreFilledIn)
{
    formatSettings().decimalMark = QLatin1Char(',');
    GVARDefinition vars;
    vars.SetDRW(drw.get());
    vars.Variables().AddParam(QStringLiteral("BETRAG"), QString(), 2.5);
    vars.Variables().AddParam(QStringLiteral("FAELLIG"), QString(), QDate(2026, 12, 27));
    QStringList lines;
    answer = [&](GMsgWin &window) { lines = displayLines(window); };
    MsgAskVars(message, QStringLiteral("Pay $BETRAG by $FAELLIG now"), 0, msNachricht, 2, &vars);
    EXPECT_EQ(lines, (QStringList{"", "", "Pay 2,5 by 27.12.2026 now", "BETRAG=2,5", "FAELLIG=27.12.2026"}));
}

TEST_F(MsgWinTest, WithoutVariablesTheTextStaysAsItIs)
{
    QString shown;
    answer = [&](GMsgWin &window) { shown = displayLines(window).value(2); };
    MsgAsk(message, QStringLiteral("Delete $KUNDE?"), 0, msNachricht, 0);
    EXPECT_EQ(shown, QStringLiteral("Delete $KUNDE?"));
}

TEST_F(MsgWinTest, ToBarShowsInTheBarAndKeepsItsGroup)
{
    QWidget form;
    GMessageBar bar(&form);
    bar.SetDRW(drw.get());
    bar.MSGTxt().Group = QStringLiteral("H0001");
    MsgToBar(&bar, QString(), 12, msInfo);
    EXPECT_EQ(bar.MessagePanel()->text(), QStringLiteral("Plain text"));
    EXPECT_EQ(bar.MSGTxt().Group, QStringLiteral("H0001"));
    EXPECT_EQ(windowsRun, 0);

    MsgToBar(&bar, QStringLiteral("Saved"), 0, msNachricht);
    EXPECT_EQ(bar.MessagePanel()->text(), QStringLiteral("Saved"));
    MsgToBar(nullptr, QStringLiteral("nowhere"), 0, msNachricht);
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

TEST_F(MsgWinTest, ARunnerCanBeReplacedAndRestored)
{
    int calls = 0;
    GMsgWinRunner mine = [&calls](GMsgWin &) { ++calls; };
    GMsgWinRunner before = SetMsgWinRunner(mine);
    EXPECT_EQ(MsgShow(message), 1);  // not prepared, nothing pressed
    EXPECT_EQ(calls, 1);
    SetMsgWinRunner(before);
    MsgShow(message);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(windowsRun, 1);
}

}  // namespace

namespace {

// The default runner: the window's own modal loop ends with the command
// given while it runs. A second timer closes the window should the command
// fail to end the loop, so the test cannot hang.
TEST_F(MsgWinTest, ShowModalEndsItsLoopWithTheCommand)
{
    SetMsgWinRunner(nullptr);
    message.Action = msaSql;
    message.SqlText = QStringLiteral("SELECT 3");
    // Looks until the loop runs: building the window may run the event
    // loop before the modal loop starts.
    QTimer press;
    press.setInterval(10);
    QObject::connect(&press, &QTimer::timeout, [&press] {
        if (auto *window = qobject_cast<GMsgWin *>(QApplication::activeModalWidget())) {
            press.stop();
            window->Command(GMsgWin::kCmdExecute);
        }
    });
    press.start();
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] {
        if (QWidget *window = QApplication::activeModalWidget())
            window->close();
    });
    safety.start(5000);
    EXPECT_EQ(MsgShow(message), 0);
    EXPECT_EQ(drw->SqlPar.SqlCmd, QStringLiteral("SELECT 3"));
    EXPECT_EQ(windowsRun, 0);
}

}  // namespace
