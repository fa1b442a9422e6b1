// The table editor window on the demo tables: opening tables, the argument
// list, the panes, program parameters and the row operations.

#include "tabwrkfixture.h"

#include "gdatasetmodel.h"
#include "gdbgrid.h"
#include "gerrors.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gpinputvirtual.h"
#include "gsoftkey.h"
#include "gtxtcontrol.h"
#include "ubasini.h"

#include "platform/os/registryfile.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

class TabwrkTable : public TabwrkFixture {
protected:
    // The parameter table opened, its window active, on the FORMSTYLE row.
    TGTabwrk &openFormStyleActive()
    {
        TGTabwrk &w = open(QStringLiteral("qkuRtuiqq"), QStringLiteral("gadm000"));
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.GEDSetCursor(QStringLiteral("ADMIN;000000;FORMSTYLE"));
        return w;
    }
};

QStringList items(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// The memo of the administration row FORMSTYLE of usage 000000 as stored.
QString formStyleMemo(platform::db::Connection &db)
{
    return db.selectAll(QStringLiteral("SELECT \"inival\" FROM \"gadm000\" WHERE \"verwend\" = '000000' AND "
                                       "\"master\" = 'FORMSTYLE'"))
        .value(0)
        .value(0)
        .toString();
}

// Gives the administration row FORMSTYLE of usage 000000 the memo.
void setFormStyleMemo(platform::db::Connection &db, const QString &memo)
{
    db.exec(QStringLiteral("UPDATE \"gadm000\" SET \"inival\" = ? WHERE \"verwend\" = '000000' AND "
                           "\"master\" = 'FORMSTYLE'"),
            {memo});
}

// The window's memo editor with the focus and the cursor at its end; null
// when the window has none.
GRichEdit *memoFocusedAtEnd(TGTabwrk &window)
{
    GRichEdit *memo = window.MemoEditor();
    if (!memo)
        return nullptr;
    memo->setFocus();
    QCoreApplication::processEvents();
    memo->moveCursor(QTextCursor::End);
    return memo;
}

QString currentValue(TGTabwrk &window, const QString &field)
{
    return window.DRW()->GetFieldValue(window.EditChannel(), field, -1).toString().trimmed();
}

TEST_F(TabwrkTable, ExchangeCommandsFollowTheTableName)
{
    struct Case {
        const char *alias;
        const char *table;
        bool exchange;
    };
    const Case cases[] = {{"qkuRtuiqq", "gtab000", true},
                          {"qkuRtuiqq", "gmsg000", false},
                          {"vxadaten", "atab000", true},
                          {"qkuRtuiqq", "gadm000", false}};
    TGTabwrk &w = open();
    for (const Case &c : cases) {
        w.EdtiAlias()->SetCaption(QString::fromLatin1(c.alias));
        w.EdtiTable()->SetCaption(QString::fromLatin1(c.table));
        w.MSetTable();
        const QChar expected = c.exchange ? QLatin1Char('0') : QLatin1Char('1');
        EXPECT_EQ(w.KeyMode1().at(24), expected) << c.table;
        EXPECT_EQ(w.KeyMode1().at(25), expected) << c.table;
        // Commands 2-12 are on; PRTEDI (7) only with a memo field.
        EXPECT_EQ(w.Softkeys()->SKeyMode().mid(1, 5), QString(5, QLatin1Char('0'))) << c.table;
        EXPECT_EQ(w.Softkeys()->SKeyMode().mid(7, 5), QString(5, QLatin1Char('0'))) << c.table;
    }
}

TEST_F(TabwrkTable, ArgumentListHoldsTheDistinctFirstKeys)
{
    TGTabwrk &w = open();
    const auto rows = database()->selectAll(QStringLiteral("SELECT DISTINCT \"tab\" FROM \"gtab000\" ORDER BY \"tab\""));
    QStringList expected{QStringLiteral("*")};
    for (const auto &row : rows)
        expected.append(row.value(0).toString());
    EXPECT_EQ(items(w.ArgList()), expected);
    ASSERT_GT(w.ArgList()->count(), 2);
}

// An automatic number as the first key ranges as a number, as the range
// reader compares it: its argument list holds the numbers up to 99.
TEST_F(TabwrkTable, ArgumentListOfAnAutomaticNumberKey)
{
    TGTabwrk &w = open();
    auto db = database(QStringLiteral("vxadaten"));
    for (int i = 0; i < 3; ++i)
        db->exec(QStringLiteral("INSERT INTO \"glog001\" (\"LOGTEXT\") VALUES ('x')"));
    const auto rows = db->selectAll(QStringLiteral("SELECT \"LOGNR\" FROM \"glog001\" WHERE \"LOGNR\" <= 99 ORDER BY 1"));
    ASSERT_FALSE(rows.isEmpty());
    QStringList expected{QStringLiteral("*")};
    for (const auto &row : rows)
        expected.append(row.value(0).toString());
    w.EdtiAlias()->SetCaption(QStringLiteral("vxadaten"));
    w.EdtiTable()->SetCaption(QStringLiteral("glog001"));
    EXPECT_NO_THROW(w.MSetTable());
    EXPECT_EQ(items(w.ArgList()), expected);
}

TEST_F(TabwrkTable, EmptyTableWithoutMemoShowsOnlyTheGrid)
{
    TGTabwrk &w = open(QStringLiteral("vxadaten"), QStringLiteral("atab000"));
    EXPECT_EQ(items(w.ArgList()), QStringList{QStringLiteral("*")});
    EXPECT_FALSE(w.MemoShown());
    EXPECT_FALSE(w.EditorPane()->isVisibleTo(&w));
    EXPECT_EQ(w.Softkeys()->SKeyMode().at(6), QLatin1Char('1'));  // PRTEDI
}

TEST_F(TabwrkTable, TableWithMemoShowsTheEditorWithTheRowsMemo)
{
    TGTabwrk &w = open(QStringLiteral("qkuRtuiqq"), QStringLiteral("gadm000"));
    EXPECT_TRUE(w.MemoShown());
    ASSERT_NE(w.MemoCombo(), nullptr);
    EXPECT_GE(w.MemoCombo()->count(), 1);
    EXPECT_EQ(w.MemoCombo()->currentText(), w.MemoCombo()->itemText(0));
    EXPECT_TRUE(w.EditorPane()->isVisibleTo(&w));
    EXPECT_EQ(w.Softkeys()->SKeyMode().at(6), QLatin1Char('0'));
    const QString memo = w.DRW()->GetFieldValue(w.EditChannel(), w.MemoCombo()->currentText(), -1).toString();
    EXPECT_EQ(w.MemoEditor()->toPlainText().trimmed(), QString(memo).replace("\r\n", "\n").trimmed());
}

TEST_F(TabwrkTable, DoubleClickOnAColumnKeepsTheEditorPaneAndAMemoColumnShowsItsMemo)
{
    TGTabwrk &w = open(QStringLiteral("qkuRtuiqq"), QStringLiteral("gadm000"));
    GDataSetModel *model = w.Grid()->DataModel();
    ASSERT_NE(model, nullptr);
    int plainColumn = -1;
    int memoColumn = -1;
    const GDBTableProperty *desc = w.DRW()->DBTabList.Desc(w.EditChannel());
    ASSERT_NE(desc, nullptr);
    for (int c = 0; c < model->columnCount(); ++c) {
        const int field = model->FieldOf(c);
        const QString name = field >= 0 && field < desc->FieldDesc.size() ? desc->FieldDesc.at(field).FieldName
                                                                          : QString();
        if (name.compare(QStringLiteral("inival"), Qt::CaseInsensitive) == 0)
            memoColumn = c;
        else if (name.compare(QStringLiteral("master"), Qt::CaseInsensitive) == 0)
            plainColumn = c;
    }
    ASSERT_GE(plainColumn, 0);
    ASSERT_GE(memoColumn, 0);

    w.Grid()->setCurrentIndex(model->index(0, plainColumn));
    w.DBBGrid1DblClick();
    EXPECT_FALSE(w.MemoShown());
    EXPECT_TRUE(w.EditorPane()->isVisibleTo(&w));
    w.DBBGrid1Enter();
    w.GSoftkey1SoftKeyPress(10);
    EXPECT_EQ(w.FocusPos(), TGTabwrk::fpMemo);

    w.Grid()->setCurrentIndex(model->index(0, memoColumn));
    w.DBBGrid1DblClick();
    EXPECT_TRUE(w.MemoShown());
    EXPECT_EQ(w.MemoCombo()->currentText().compare(QStringLiteral("inival"), Qt::CaseInsensitive), 0);
    EXPECT_TRUE(w.EditorPane()->isVisibleTo(&w));
}

TEST_F(TabwrkTable, AnEditedMemoIsWrittenWithItsStampsWhenTheEditorIsLeft)
{
    TGTabwrk &w = open(QStringLiteral("qkuRtuiqq"), QStringLiteral("gadm000"));
    ASSERT_NE(w.MemoEditor(), nullptr);
    const QString master = w.DRW()->GetFieldValue(w.EditChannel(), QStringLiteral("master"), -1).toString().trimmed();
    const QString lfdnr = w.DRW()->GetFieldValue(w.EditChannel(), QStringLiteral("lfdnr"), -1).toString().trimmed();
    w.MemoEditor()->setPlainText(QStringLiteral("KEY=neu"));
    w.MemoEditor()->document()->setModified(true);
    w.DBREditExit();
    const auto rows = database()->selectAll(
        QStringLiteral("SELECT \"inival\", \"port\" FROM \"gadm000\" WHERE \"master\" = ? AND \"lfdnr\" = ?"),
        {master, lfdnr.toInt()});
    ASSERT_FALSE(rows.isEmpty());
    // A plain memo stays plain text.
    EXPECT_EQ(rows.first().value(0).toString(), "KEY=neu");
    EXPECT_EQ(rows.first().value(1).toString(), G_PORT);
}

// A memo needs a row to go into: while the table has none, the editor takes
// no typing, which would stay on screen and be lost when it is left.
TEST_F(TabwrkTable, TheMemoEditorTakesTextOnlyWhileThereIsARowForIt)
{
    database()->exec(QStringLiteral("CREATE TABLE \"notes\" (\"nr\" INTEGER NOT NULL, \"txt\" MEMO, "
                                    "PRIMARY KEY (\"nr\")) WITHOUT ROWID"));
    database()->invalidateCatalogue();
    TGTabwrk &w = open(QStringLiteral("qkuRtuiqq"), QStringLiteral("notes"));
    ASSERT_TRUE(w.MemoShown());
    ASSERT_NE(w.MemoEditor(), nullptr);
    EXPECT_TRUE(w.MemoEditor()->isReadOnly());

    database()->exec(QStringLiteral("INSERT INTO \"notes\" (\"nr\", \"txt\") VALUES (1, 'eins')"));
    w.MSetTable();
    EXPECT_FALSE(w.MemoEditor()->isReadOnly());
    EXPECT_EQ(w.MemoEditor()->toPlainText(), "eins");

    answers = {0};  // Yes: the only row goes
    w.GSoftkey1SoftKeyPress(8);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"notes\"")), 0);
    EXPECT_TRUE(w.MemoEditor()->isReadOnly());
    EXPECT_EQ(w.MemoEditor()->toPlainText(), "");
}

// Text selected in the memo editor (for the toolbar) keeps the editor from
// writing its memo when it is left; going on to another row in the grid,
// through the argument list or through the input line still writes it to
// its own row first.
TEST_F(TabwrkTable, AMemoLeftWithTextSelectedIsWrittenBeforeTheRowChanges)
{
    database()->exec(QStringLiteral("CREATE TABLE \"notes\" (\"nr\" INTEGER NOT NULL, \"txt\" MEMO, "
                                    "PRIMARY KEY (\"nr\")) WITHOUT ROWID"));
    database()->exec(QStringLiteral("INSERT INTO \"notes\" VALUES (1, 'eins'), (2, 'zwei')"));
    database()->invalidateCatalogue();
    enum Way { grid, argumentList, inputLine };
    for (const Way way : {grid, argumentList, inputLine}) {
        database()->exec(QStringLiteral("UPDATE \"notes\" SET \"txt\" = 'eins' WHERE \"nr\" = 1"));
        TGTabwrk &w = open(QStringLiteral("qkuRtuiqq"), QStringLiteral("notes"));
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        GRichEdit *memo = memoFocusedAtEnd(w);
        ASSERT_NE(memo, nullptr);
        QTest::keyClicks(memo, "XY");
        memo->selectAll();
        switch (way) {
        case grid:
            w.Grid()->setFocus();
            QCoreApplication::processEvents();
            w.Grid()->setCurrentIndex(w.Grid()->DataModel()->index(1, 0));
            break;
        case argumentList:
            w.ArgList()->setFocus();
            QCoreApplication::processEvents();
            w.GEDSetCursor(QStringLiteral("2"));
            break;
        case inputLine:
            w.IpvOnClick(w.EdtiTab());
            QCoreApplication::processEvents();
            ASSERT_TRUE(w.InputLine()->hasFocus());
            w.GEDSetCursor(QStringLiteral("2"));
            break;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(memo->toPlainText(), "zwei") << way;
        const auto rows = database()->selectAll(QStringLiteral("SELECT \"txt\" FROM \"notes\" ORDER BY \"nr\""));
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows.at(0).value(0).toString(), "einsXY") << way;
        EXPECT_EQ(rows.at(1).value(0).toString(), "zwei") << way;
    }
}

// A rich memo left with text selected goes back as rich text when the grid
// takes the focus, stamped; one left unchanged is not written at all.
// Left with text selected, or after a click and a key that mark the editor
// modified (the toolbar does so), a memo whose text stayed as it was is
// left as stored.
TEST_F(TabwrkTable, ARichMemoLeftWithTextSelectedIsWrittenOnlyWhenChanged)
{
    const struct {
        bool changed;
        bool clicked;  // clicked in and left without a selection
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto [changed, clicked] : cases) {
        setFormStyleMemo(*database(), QStringLiteral("{\\rtf1\\ansi Hallo}"));
        database()->exec(QStringLiteral("UPDATE \"gadm000\" SET \"port\" = 'old' WHERE \"verwend\" = '000000' AND "
                                        "\"master\" = 'FORMSTYLE'"));
        TGTabwrk &w = openFormStyleActive();
        GRichEdit *memo = memoFocusedAtEnd(w);
        ASSERT_NE(memo, nullptr);
        if (changed)
            QTest::keyClicks(memo, " neu");
        if (clicked) {
            QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            QTest::keyClick(memo, Qt::Key_End);
            QCoreApplication::processEvents();
            ASSERT_TRUE(memo->document()->isModified());
        } else {
            memo->selectAll();
        }
        w.Grid()->setFocus();
        QCoreApplication::processEvents();
        const QString stored = formStyleMemo(*database());
        const auto port = database()->selectAll(QStringLiteral(
            "SELECT \"port\" FROM \"gadm000\" WHERE \"verwend\" = '000000' AND \"master\" = 'FORMSTYLE'"));
        ASSERT_EQ(port.size(), 1);
        if (changed) {
            EXPECT_TRUE(stored.startsWith(QStringLiteral("{\\rtf"))) << stored.toStdString();
            EXPECT_TRUE(stored.contains(QStringLiteral("Hallo neu"))) << stored.toStdString();
            EXPECT_EQ(port.first().value(0).toString(), G_PORT);
        } else {
            EXPECT_EQ(stored, "{\\rtf1\\ansi Hallo}");
            EXPECT_EQ(port.first().value(0).toString(), "old");
        }
    }
}

// A memo that begins as rich text but holds text after its closing brace
// shows as its source, so an edit keeps that text; plain lines broken with
// CR LF keep their breaks.
TEST_F(TabwrkTable, AnEditedMemoKeepsTheTextAfterABraceAndItsCrLfBreaks)
{
    const QString memos[] = {QStringLiteral("{\\rtf1\\ansi Hallo}\r\nmehr"),
                             QStringLiteral("Zeile eins\r\nZeile zwei\r\n\r\nmehr")};
    for (const QString &before : memos) {
        setFormStyleMemo(*database(), before);
        TGTabwrk &w = openFormStyleActive();
        GRichEdit *memo = memoFocusedAtEnd(w);
        ASSERT_NE(memo, nullptr);
        QTest::keyClicks(memo, " neu");
        memo->selectAll();
        w.Grid()->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(formStyleMemo(*database()), before + QStringLiteral(" neu"));
    }
}

TEST_F(TabwrkTable, ARichMemoStaysRichText)
{
    setFormStyleMemo(*database(), QStringLiteral("{\\rtf1\\ansi Hallo}"));
    TGTabwrk &w = open(QStringLiteral("qkuRtuiqq"), QStringLiteral("gadm000"));
    w.GEDSetCursor(QStringLiteral("ADMIN;000000;FORMSTYLE"));
    ASSERT_NE(w.MemoEditor(), nullptr);
    EXPECT_EQ(w.MemoEditor()->toPlainText().trimmed(), "Hallo");
    w.MemoEditor()->setPlainText(QStringLiteral("Hallo neu"));
    w.MemoEditor()->document()->setModified(true);
    w.DBREditExit();
    const QString stored = formStyleMemo(*database());
    EXPECT_TRUE(stored.startsWith(QStringLiteral("{\\rtf"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("Hallo neu"))) << stored.toStdString();
}

TEST_F(TabwrkTable, ARichMemoStaysRichTextWhenTypedOrClickedIn)
{
    // Every key and click in the editor refreshes the toolbar, which then
    // calls the text plain (a rich text shown there has no RTF head); only
    // the toolbar's plain switch makes the memo go back as plain text.
    const struct {
        const char *what;
        bool click;
        bool plainSwitch;
        bool rich;
    } cases[] = {
        {"typed in", false, false, true},
        {"clicked in and typed in", true, false, true},
        {"switched to plain text", false, true, false},
    };
    for (const auto &c : cases) {
        setFormStyleMemo(*database(), QStringLiteral("{\\rtf1\\ansi Hallo {\\b fett}}"));
        TGTabwrk &w = open(QStringLiteral("qkuRtuiqq"), QStringLiteral("gadm000"));
        w.GEDSetCursor(QStringLiteral("ADMIN;000000;FORMSTYLE"));
        GRichEdit *memo = w.MemoEditor();
        auto *toolbar = w.findChild<GTXTControl *>(QStringLiteral("GTXTControl1"));
        ASSERT_NE(memo, nullptr);
        ASSERT_NE(toolbar, nullptr);
        memo->setFocus();
        if (c.click) {
            QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            QCoreApplication::processEvents();
        }
        if (c.plainSwitch)
            QTest::mouseClick(toolbar->Button(QStringLiteral("COLPlain")), Qt::LeftButton);
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_X);
        w.DBREditExit();
        const QString stored = formStyleMemo(*database());
        EXPECT_EQ(stored.startsWith(QStringLiteral("{\\rtf")), c.rich) << c.what << ": " << stored.toStdString();
        EXPECT_TRUE(stored.contains(QStringLiteral("fettx"))) << c.what << ": " << stored.toStdString();
        if (c.rich) {
            EXPECT_TRUE(stored.contains(QStringLiteral("\\b"))) << c.what << ": " << stored.toStdString();
        }
    }
}

// A plain memo takes a pasted page as its text: a picture in it leaves nothing.
TEST_F(TabwrkTable, APlainMemoKeepsThePastedTextWithoutItsPictures)
{
    setFormStyleMemo(*database(), QStringLiteral("FARBE=rot"));
    TGTabwrk &w = open(QStringLiteral("qkuRtuiqq"), QStringLiteral("gadm000"));
    w.GEDSetCursor(QStringLiteral("ADMIN;000000;FORMSTYLE"));
    GRichEdit *memo = memoFocusedAtEnd(w);
    ASSERT_NE(memo, nullptr);
    auto *page = new QMimeData;  // the clipboard's own
    page->setHtml(QStringLiteral("<p><img src=\"logo.png\">SCHRIFT=Arial</p>"));
    QGuiApplication::clipboard()->setMimeData(page);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    w.DBREditExit();

    EXPECT_EQ(formStyleMemo(*database()), "FARBE=rot\nSCHRIFT=Arial");
}

TEST_F(TabwrkTable, GridHeightAlternatesStartingWithTheMaximum)
{
    TGTabwrk &w = open();
    ASSERT_GT(w.GridHeightMax(), w.GridHeightMin());
    w.GSoftkey1SoftKeyPress(9);
    EXPECT_EQ(w.GridHeight(), w.GridHeightMax());
    w.GSoftkey1SoftKeyPress(9);
    EXPECT_EQ(w.GridHeight(), w.GridHeightMin());
    w.GSoftkey1SoftKeyPress(9);
    EXPECT_EQ(w.GridHeight(), w.GridHeightMax());
}

// "RELOAD" reads the window parameters again and leaves the open table as
// it is: its marks stay shown, and the input line on the table input still
// holds the table's name, so Enter there does not take an empty name.
TEST_F(TabwrkTable, ReloadKeepsTheTableNameAndTheMarksShown)
{
    TGTabwrk &w = open();
    w.GEDSetCursor(QStringLiteral("PTB50"));
    w.GSoftkey1SoftKeyPress(2);
    ASSERT_EQ(w.FocusPos(), TGTabwrk::fpTable);
    w.GSoftkey1SoftKeyPress(31);
    ASSERT_NE(w.MarkLabel(0, 1), nullptr);
    EXPECT_EQ(w.MarkLabel(0, 1)->text(), w.Marks().MVon.GetValue(0).toString());
    EXPECT_EQ(w.InputLine()->EditText(), "gtab000");
    w.GSoftkey1SoftKeyPress(998);
    EXPECT_EQ(w.EdtiTable()->Caption(), "gtab000");
    EXPECT_EQ(w.Softkeys()->SKeyMode().at(1), QLatin1Char('0'));  // "MRKVON"
}

// With a memo the grid pane keeps its height at the top when the window is
// resized; the editor pane below it takes the difference.
TEST_F(TabwrkTable, AResizedWindowKeepsTheGridHeight)
{
    TGTabwrk &w = openFormStyleActive();
    w.GEDSetGridHeight();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.EditorPane()->isVisible());
    const int grid = w.GridPane()->height();
    for (int height : {700, 900}) {
        const int editor = w.EditorPane()->height();
        const int before = w.height();
        w.resize(w.width(), height);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.GridPane()->height(), grid) << height;
        EXPECT_EQ(w.EditorPane()->height(), editor + w.height() - before) << height;
    }
}

TEST_F(TabwrkTable, WithoutTableTheRowCommandsAreOff)
{
    TGTabwrk &w = open();
    w.EdtiAlias()->SetCaption(QStringLiteral("vxadaten"));
    w.EDTI_AliasChange();
    EXPECT_EQ(G_DB_ACT, "vxadaten");
    EXPECT_TRUE(w.EdtiTable()->Caption().isEmpty());
    EXPECT_EQ(w.Softkeys()->SKeyMode().mid(1, 11), QString(11, QLatin1Char('1')));
    EXPECT_TRUE(w.EdtiTable()->HlpData().HlpList.contains(QStringLiteral("atab000")));
}

// A table that cannot be opened when the window comes up leaves the grid
// without rows and the commands off, and the bar names what is missing.
TEST_F(TabwrkTable, ATableThatCannotBeOpenedAtTheStartIsReported)
{
    installation.write(QStringLiteral("daten/kaputt.sqlite"), "dies ist keine Datenbank, nur Text\n");
    installation.write(QStringLiteral("aliases.conf"),
                       QStringLiteral("[drives]\nX=%1\n\n[aliases]\nqkuRtuiqq=%1/daten/System/system.sqlite\n"
                                      "ohneordner=%1/fehlt/appl.sqlite\nkaputt=%1/daten/kaputt.sqlite\n")
                           .arg(installation.path())
                           .toUtf8());
    platform::os::reloadRegistry();
    const struct {
        const char *alias, *table, *named;
    } cases[] = {
        {"qkuRtuiqq", "gnixda", "gnixda"},
        {"unbekannt", "gtab000", "unbekannt"},
        {"ohneordner", "gtab000", "fehlt"},
        {"kaputt", "gtab000", "kaputt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.alias);
        TGTabwrk &w = open(QString::fromLatin1(c.alias), QString::fromLatin1(c.table));
        const QString shown = shownTexts.join(QLatin1Char('|'));
        EXPECT_TRUE(shown.contains(QStringLiteral("Tabelle %1 (Alias %2) kann nicht geöffnet werden: ")
                                       .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.alias))))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.named))) << shown.toStdString();
        EXPECT_EQ(w.Softkeys()->SKeyMode().mid(1, 11), QString(11, QLatin1Char('1')));
    }
    // A table picked later that cannot be opened reaches the window's
    // exception handler with the same text, and its commands are off.
    TGTabwrk &w = open();
    w.EdtiTable()->SetCaption(QStringLiteral("gnixda"));
    try {
        w.EDTI_TableChange();
        ADD_FAILURE() << "no exception";
    } catch (const GDatabaseError &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what())
                        .startsWith(QStringLiteral("Tabelle gnixda (Alias qkuRtuiqq) kann nicht geöffnet werden: ")))
            << error.what();
    }
    EXPECT_EQ(w.Softkeys()->SKeyMode().mid(1, 11), QString(11, QLatin1Char('1')));
}

// Coming back from a dialog to a table that cannot be opened tries it again
// without saying so once more; one that opens then has its row commands.
TEST_F(TabwrkTable, ComingBackToATableThatCannotBeOpenedSaysNothingMore)
{
    TGTabwrk &w = open(QStringLiteral("qkuRtuiqq"), QStringLiteral("gnixda"));
    const qsizetype said = shownTexts.size();
    ASSERT_GT(said, 0);
    w.FormActivate();
    EXPECT_EQ(shownTexts.size(), said) << shownTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.Softkeys()->SKeyMode().mid(1, 11), QString(11, QLatin1Char('1')));
    w.EdtiTable()->SetCaption(QStringLiteral("gmsg000"));
    w.FormActivate();
    EXPECT_EQ(w.DRW()->GetChannelTable(w.EditChannel()), "gmsg000");
    EXPECT_EQ(w.Softkeys()->SKeyMode().mid(1, 5), QString(5, QLatin1Char('0')));
}

// A table that cannot be opened on activation while the SQL page is shown
// switches off the table page's row commands, not the SQL page's; one that
// opens there gives the table page its row commands back.
TEST_F(TabwrkTable, AReopenOnTheSqlPageSwitchesTheTablePageCommands)
{
    TGTabwrk &w = open();
    w.PageControl1Change(1);
    const QString sqlKeys = w.KeyMode2();
    w.EdtiTable()->SetCaption(QStringLiteral("gnixda"));
    w.FormActivate();  // as after a dialog
    EXPECT_EQ(w.KeyMode2(), sqlKeys);
    EXPECT_EQ(w.Softkeys()->SKeyMode(), sqlKeys);
    EXPECT_EQ(w.KeyMode1().mid(1, 11), QString(11, QLatin1Char('1')));
    w.EdtiTable()->SetCaption(QStringLiteral("gmsg000"));
    w.FormActivate();
    EXPECT_EQ(w.DRW()->GetChannelTable(w.EditChannel()), "gmsg000");
    EXPECT_EQ(w.KeyMode1().mid(1, 5), QString(5, QLatin1Char('0')));
    EXPECT_EQ(w.KeyMode1().mid(7, 5), QString(5, QLatin1Char('0')));
}

TEST_F(TabwrkTable, LocatesTheFirstRowAtOrAfterAKey)
{
    TGTabwrk &w = open();
    w.GEDSetCursor(QStringLiteral("PTB12;ZFREE00"));
    EXPECT_EQ(currentValue(w, QStringLiteral("tab")), "PTB12");
    EXPECT_EQ(currentValue(w, QStringLiteral("tab_arg")), "ZFREE00");
    // A key between two rows finds the next one.
    w.GEDSetCursor(QStringLiteral("PTB15"));
    EXPECT_EQ(currentValue(w, QStringLiteral("tab")), "PTB50");
}

TEST_F(TabwrkTable, ArgumentListClickPositionsTheGrid)
{
    TGTabwrk &w = open();
    const int row = int(items(w.ArgList()).indexOf(QStringLiteral("S0000")));
    ASSERT_GT(row, 0);
    w.ArgList()->setCurrentRow(row);
    w.LBox_ArgClick();
    EXPECT_EQ(currentValue(w, QStringLiteral("tab")), "S0000");
}

TEST_F(TabwrkTable, InsertCopiesTheKeyAndKeepsADuplicateOpen)
{
    TGTabwrk &w = open(QStringLiteral("vxadaten"), QStringLiteral("atab000"));
    database(QStringLiteral("vxadaten"))
        ->exec(QStringLiteral("INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\", \"funktion\") "
                              "VALUES ('AB001', 'X', 1, 'eins')"));
    w.MSetTable();
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\""), QStringLiteral("vxadaten"));
    w.GSoftkey1SoftKeyPress(5);
    // The copied key exists: the post is refused and the row stays in insert state.
    auto *ds = w.DRW()->ChannelDataSource(w.EditChannel())->DataSet();
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(ds->state(), platform::db::DataSet::State::Insert);
    EXPECT_EQ(ds->value(QStringLiteral("tab")).toString(), "AB001");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\""), QStringLiteral("vxadaten")), before);
    // The user corrects the key in the grid's new row; leaving the grid
    // posts the row with its stamps.
    GDataSetModel *model = w.Grid()->DataModel();
    ASSERT_EQ(model->rowCount(), 2);
    int lfdnr = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->Columns().at(c).FieldName == QLatin1String("lfdnr"))
            lfdnr = c;
    ASSERT_TRUE(model->setData(model->index(1, lfdnr), "2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\""), QStringLiteral("vxadaten")), before);
    w.TBLRecordSave();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\" WHERE \"lfdnr\" = 2 AND \"port\" = '") + G_PORT +
                        QStringLiteral("'"),
                    QStringLiteral("vxadaten")),
              1);
}

// A row the database still refuses when its table goes (the window closes,
// another table is opened, the grid is read anew) goes with it; the user is
// told why instead of losing it without a word.
TEST_F(TabwrkTable, ARowRefusedWhenItsTableGoesIsReported)
{
    auto db = database(QStringLiteral("vxadaten"));
    db->exec(QStringLiteral("INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\") VALUES ('AB001', 'X', 1)"));
    db->exec(QStringLiteral("CREATE TRIGGER \"keep\" BEFORE INSERT ON \"atab000\" BEGIN "
                            "SELECT RAISE(ABORT, 'no rows are added to atab000'); END"));
    const struct {
        const char *what;
        std::function<void()> leave;
    } cases[] = {
        {"window closed", [this] { window.reset(); }},
        {"another table",
         [this] {
             window->EdtiTable()->SetCaption(QStringLiteral("gfra000"));
             window->EDTI_TableChange();
         }},
        {"grid read anew", [this] { window->Fill_Grid(); }},
    };
    for (const auto &c : cases) {
        TGTabwrk &w = open(QStringLiteral("vxadaten"), QStringLiteral("atab000"));
        w.GSoftkey1SoftKeyPress(5);
        auto *ds = w.DRW()->ChannelDataSource(w.EditChannel())->DataSet();
        ASSERT_EQ(ds->state(), platform::db::DataSet::State::Insert) << c.what;
        ds->setValue(QStringLiteral("lfdnr"), 2);
        testUi()->clear();
        c.leave();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\""), QStringLiteral("vxadaten")), 1) << c.what;
        const QStringList shown = testUi()->messageTexts();
        ASSERT_EQ(shown.size(), 1) << c.what << ": " << shown.join('|').toStdString();
        EXPECT_TRUE(shown.first().contains("no rows are added")) << c.what << ": " << shown.first().toStdString();
    }
}

TEST_F(TabwrkTable, DeleteAsksFirst)
{
    TGTabwrk &w = open(QStringLiteral("vxadaten"), QStringLiteral("atab000"));
    database(QStringLiteral("vxadaten"))
        ->exec(QStringLiteral("INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\") VALUES ('AB001', 'X', 1)"));
    w.MSetTable();
    answers = {1};  // No
    w.GSoftkey1SoftKeyPress(8);
    EXPECT_EQ(shownNumbers, QList<int>{14});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\""), QStringLiteral("vxadaten")), 1);
    answers = {0};  // Yes
    w.GSoftkey1SoftKeyPress(8);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\""), QStringLiteral("vxadaten")), 0);
    EXPECT_EQ(w.MessageBar()->MSGTxt().Number == 15 || w.MessageBar()->MessagePanel()->text().contains("gelöscht"),
              true)
        << w.MessageBar()->MessagePanel()->text().toStdString();
}

// The grid shows what the table holds after a delete, also when the row
// that went was the last one and the cursor steps back onto a row it shows.
TEST_F(TabwrkTable, ADeletedRowLeavesTheGridWhereverItStood)
{
    auto db = database(QStringLiteral("vxadaten"));
    db->exec(QStringLiteral("INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\") VALUES ('AB001', 'X', 1), "
                            "('AB001', 'X', 2), ('AB001', 'X', 3)"));
    const struct {
        int row;
        QList<qint64> left;
        qint64 current;
    } cases[] = {{2, {1, 2}, 2}, {1, {1, 3}, 3}, {0, {2, 3}, 2}};
    for (const auto &c : cases) {
        db->exec(QStringLiteral("DELETE FROM \"atab000\""));
        db->exec(QStringLiteral("INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\") VALUES ('AB001', 'X', 1), "
                                "('AB001', 'X', 2), ('AB001', 'X', 3)"));
        TGTabwrk &w = open(QStringLiteral("vxadaten"), QStringLiteral("atab000"));
        GDataSetModel *model = w.Grid()->DataModel();
        ASSERT_NE(model, nullptr);
        w.Grid()->setCurrentIndex(model->index(c.row, 0));
        answers = {0};  // Yes
        w.GSoftkey1SoftKeyPress(8);
        QCoreApplication::processEvents();
        QList<qint64> shown;
        const int column = [&] {
            for (int col = 0; col < model->columnCount(); ++col)
                if (model->headerData(col, Qt::Horizontal).toString().compare("lfdnr", Qt::CaseInsensitive) == 0)
                    return col;
            return -1;
        }();
        ASSERT_GE(column, 0);
        for (int r = 0; r < model->rowCount(); ++r)
            shown.append(model->data(model->index(r, column), GDataSetModel::RawValueRole).toLongLong());
        EXPECT_EQ(shown, c.left) << "row " << c.row;
        EXPECT_EQ(currentValue(w, QStringLiteral("lfdnr")).toLongLong(), c.current) << "row " << c.row;
        EXPECT_EQ(model->CurrentRow(), int(c.left.indexOf(c.current))) << "row " << c.row;
    }
}

// Far down a table longer than the rows the grid reads at once, a delete
// leaves the grid on the row after the gone one, or on the one before when
// the last row went.
TEST_F(TabwrkTable, ADeleteFarDownALongTableKeepsTheGridOnItsPlace)
{
    database()->exec(QStringLiteral("CREATE TABLE \"notes\" (\"nr\" INTEGER NOT NULL, \"txt\" MEMO, "
                                    "PRIMARY KEY (\"nr\")) WITHOUT ROWID"));
    database()->invalidateCatalogue();
    const struct {
        int nr;
        qint64 current;
    } cases[] = {{400, 401}, {600, 599}};
    for (const auto &c : cases) {
        database()->exec(QStringLiteral("DELETE FROM \"notes\""));
        database()->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                                        "INSERT INTO \"notes\" SELECT i, 'memo ' || i FROM n"));
        TGTabwrk &w = open(QStringLiteral("qkuRtuiqq"), QStringLiteral("notes"));
        w.GEDSetCursor(QString::number(c.nr));
        QCoreApplication::processEvents();
        ASSERT_EQ(currentValue(w, QStringLiteral("nr")).toInt(), c.nr);
        answers = {0};  // Yes
        w.GSoftkey1SoftKeyPress(8);
        QCoreApplication::processEvents();
        GDataSetModel *model = w.Grid()->DataModel();
        EXPECT_EQ(currentValue(w, QStringLiteral("nr")).toLongLong(), c.current) << c.nr;
        ASSERT_GE(model->CurrentRow(), 0) << c.nr;
        EXPECT_EQ(model->data(model->index(model->CurrentRow(), 0), GDataSetModel::RawValueRole).toLongLong(),
                  c.current) << c.nr;
        EXPECT_EQ(model->data(model->index(c.nr - 2, 0), GDataSetModel::RawValueRole).toLongLong(), c.nr - 1) << c.nr;
        EXPECT_NE(model->data(model->index(c.nr - 1, 0), GDataSetModel::RawValueRole).toLongLong(), c.nr) << c.nr;
        EXPECT_EQ(w.MemoEditor()->toPlainText(), QStringLiteral("memo %1").arg(c.current)) << c.nr;
    }
}

// A delete that the database refuses keeps the row and says why; the bar
// does not report it as deleted.
TEST_F(TabwrkTable, ARefusedDeleteIsNotReportedAsDone)
{
    auto db = database(QStringLiteral("vxadaten"));
    db->exec(QStringLiteral("INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\") VALUES ('AB001', 'X', 1)"));
    db->exec(QStringLiteral("CREATE TRIGGER \"keep\" BEFORE DELETE ON \"atab000\" BEGIN "
                            "SELECT RAISE(ABORT, 'rows of atab000 are kept'); END"));
    TGTabwrk &w = open(QStringLiteral("vxadaten"), QStringLiteral("atab000"));
    answers = {0};  // Yes
    w.GSoftkey1SoftKeyPress(8);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\""), QStringLiteral("vxadaten")), 1);
    const QString bar = w.MessageBar()->MessagePanel()->text();
    EXPECT_FALSE(bar.contains("gelöscht")) << bar.toStdString();
    EXPECT_TRUE(bar.contains("kept")) << bar.toStdString();
}

TEST_F(TabwrkTable, ProgramParametersChooseTheTableList)
{
    auto db = database();
    db->exec(QStringLiteral("INSERT INTO \"gtab000\" (\"tab\", \"tab_arg\", \"lfdnr\", \"funktion\") VALUES "
                            "('PG001', 'AB12', 0, 'LIST01 Table list'), ('PG001', 'CD34', 0, 'LIST02'), "
                            "('PT002', 'LIST01', 0, 'gmsg000'), ('PT002', 'LIST01', 1, 'gadm000'), "
                            "('PT002', 'LIST02', 0, 'gmsg000')"));
    TGTabwrk &w = open();

    // Two tables: the list is offered and its first table preset.
    w.MGetProgParam({QStringLiteral("AB"), QStringLiteral("12")});
    w.Fill_TableList();
    EXPECT_FALSE(w.UseAliasTables());
    EXPECT_EQ(w.ProgTables(), (QStringList{"TABLE", "gmsg000", "gadm000"}));
    EXPECT_EQ(w.EdtiTable()->Caption(), "gmsg000");
    EXPECT_EQ(w.EdtiTable()->HlpData().HlpList, w.ProgTables());

    // One table: the alias's tables, and the table stays.
    w.EdtiTable()->SetCaption(QStringLiteral("gtab000"));
    w.MGetProgParam({QStringLiteral("CD"), QStringLiteral("34")});
    w.Fill_TableList();
    EXPECT_TRUE(w.UseAliasTables());
    EXPECT_EQ(w.EdtiTable()->Caption(), "gtab000");
    EXPECT_TRUE(w.EdtiTable()->HlpData().HlpList.contains(QStringLiteral("gtab000")));
}

TEST_F(TabwrkTable, ProgramParameterFailures)
{
    TGTabwrk &w = open();
    w.MGetProgParam({QStringLiteral("ZZ"), QStringLiteral("99")});
    EXPECT_TRUE(testUi()->messageTexts().contains(QStringLiteral("Satz nicht gefunde: PG001 ZZ99")))
        << testUi()->messageTexts().join('|').toStdString();
    w.MGetProgParam({QStringLiteral("one")});
    EXPECT_TRUE(w.MessageBar()->MessagePanel()->text().contains(QStringLiteral("Anzahl Parameter: 1")))
        << w.MessageBar()->MessagePanel()->text().toStdString();
    EXPECT_TRUE(w.UseAliasTables());
}

// Started with a wrong number of arguments, the window still shows the count
// in its bar when it is ready: the date of the finished start-up comes first.
TEST_F(TabwrkTable, AWrongArgumentCountStaysInTheBarAfterTheStart)
{
    const QStringList cases[] = {{"one"}, {"A", "B", "C"}};
    for (const QStringList &arguments : cases) {
        TGTabwrk w(arguments);
        const QString expected = QStringLiteral("Anzahl Parameter: %1").arg(arguments.size());
        EXPECT_TRUE(w.MessageBar()->MessagePanel()->text().contains(expected))
            << w.MessageBar()->MessagePanel()->text().toStdString();
    }
    TGTabwrk none;
    EXPECT_FALSE(none.MessageBar()->MessagePanel()->text().contains(QStringLiteral("Anzahl Parameter")));
}

TEST_F(TabwrkTable, ComingBackFromADialogKeepsTheEditedRowAndTheMarks)
{
    TGTabwrk &w = open(QStringLiteral("vxadaten"), QStringLiteral("atab000"));
    database(QStringLiteral("vxadaten"))
        ->exec(QStringLiteral("INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\", \"funktion\") VALUES "
                              "('AB001', 'X', 1, 'alt'), ('AB002', 'X', 1, 'zwei')"));
    w.MSetTable();
    w.GEDSetCursor(QStringLiteral("AB002"));
    w.Record_Mark_Von();
    auto *ds = w.DRW()->ChannelDataSource(w.EditChannel())->DataSet();
    ds->edit();
    ds->setValue(QStringLiteral("funktion"), QStringLiteral("neu"));
    w.FormActivate();  // as after a help viewer or a question
    EXPECT_EQ(ds->state(), platform::db::DataSet::State::Edit);
    EXPECT_EQ(w.Marks().MVon.GetValue(0).toString().trimmed(), "AB002");
    w.TBLRecordSave();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\" WHERE \"funktion\" = 'neu' AND \"tab\" = 'AB002'"),
                    QStringLiteral("vxadaten")),
              1);
    // Another table named in the inputs opens on activation.
    w.EdtiTable()->SetCaption(QStringLiteral("glog001"));
    w.FormActivate();
    EXPECT_EQ(w.DRW()->GetChannelTable(w.EditChannel()), "glog001");
}

TEST_F(TabwrkTable, SavesTheColumnLayout)
{
    TGTabwrk &w = open();
    w.Grid()->SetColumnWidth(0, 77);
    w.GSoftkey1SoftKeyPress(17);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM \"gadm000\" WHERE \"verwend\" = '001001' AND "
                                   "\"master\" = 'DBG-GTAB000COL' AND \"slave\" = 'COLUMNFIELD'")),
              0);
    w.MSetTable();
    EXPECT_EQ(w.Grid()->ColumnWidth(0), 77);
    EXPECT_EQ(w.MessageBar()->MessagePanel()->text(), "Das Spaltenlayout wurde gespeichert.");
}

// A layout that cannot be stored (the set name of a long table name exceeds
// its column) is not reported as saved: the bar keeps the failure.
TEST_F(TabwrkTable, ALayoutThatWasNotSavedIsNotReportedAsSaved)
{
    const QString table = QStringLiteral("kundenadressen_mit_einem_sehr_langen_namen");
    database()->exec(QStringLiteral("CREATE TABLE \"%1\" (\"nr\" INTEGER NOT NULL, \"name\" VARCHAR(20), "
                                    "PRIMARY KEY (\"nr\")) WITHOUT ROWID")
                         .arg(table));
    database()->invalidateCatalogue();
    TGTabwrk &w = open(QStringLiteral("qkuRtuiqq"), table);
    ASSERT_EQ(w.DRW()->GetChannelTable(w.EditChannel()), table);
    testUi()->clear();
    w.GSoftkey1SoftKeyPress(17);
    const QString bar = w.MessageBar()->MessagePanel()->text();
    EXPECT_NE(bar, "Das Spaltenlayout wurde gespeichert.");
    EXPECT_TRUE(bar.contains("nicht gespeichert") || bar.contains("not saved")) << bar.toStdString();
    EXPECT_EQ(testUi()->messageTexts().size(), 1);
}

// Keys that hold dates, times, Booleans or real numbers: the table opens
// with its rows and the argument list of its first key field.
struct KeyCase {
    const char *columns;  // the table's columns and key
    const char *rows;     // the values of three rows
    QStringList arguments;
};

TEST_F(TabwrkTable, ATableOpensWithItsRowsWhateverItsKeyHolds)
{
    const KeyCase cases[] = {
        {"\"nam\" VARCHAR(10) NOT NULL, \"tag\" DATE NOT NULL, \"info\" VARCHAR(10), PRIMARY KEY (\"nam\", \"tag\")",
         "('A', '2024-01-02', 'x'), ('A', '2024-03-04', 'y'), ('B', '2023-05-06', 'z')",
         {"*", "A", "B"}},
        {"\"tag\" DATE NOT NULL, \"info\" VARCHAR(10), PRIMARY KEY (\"tag\")",
         "('2024-01-02', 'x'), ('2024-03-04', 'y'), ('2025-05-06', 'z')",
         {"*", "2024-01-02", "2024-03-04", "2025-05-06"}},
        {"\"nr\" INTEGER NOT NULL, \"tag\" DATE NOT NULL, \"pos\" INTEGER NOT NULL, \"info\" VARCHAR(10), "
         "PRIMARY KEY (\"nr\", \"tag\", \"pos\")",
         "(1, '2024-01-02', 5, 'x'), (1, '2024-01-03', 2, 'y'), (7, '2024-01-02', 1, 'z')",
         {"*", "1", "7"}},
        {"\"zeit\" TIME NOT NULL, \"info\" VARCHAR(10), PRIMARY KEY (\"zeit\")",
         "('08:00:00.000', 'x'), ('09:30:00.000', 'y'), ('17:45:00.000', 'z')",
         {"*", "08:00:00.000", "09:30:00.000", "17:45:00.000"}},
        {"\"ok\" BOOLEAN NOT NULL, \"nam\" VARCHAR(10) NOT NULL, \"info\" VARCHAR(10), PRIMARY KEY (\"ok\", \"nam\")",
         "(0, 'A', 'x'), (1, 'A', 'y'), (1, 'B', 'z')",
         {"*", "false", "true"}},
        {"\"wert\" FLOAT NOT NULL, \"nam\" VARCHAR(10) NOT NULL, PRIMARY KEY (\"wert\", \"nam\")",
         "(1.5, 'A'), (2.25, 'B'), (40.0, 'C')",
         {"*", "1.5", "2.25", "40"}},
    };
    TGTabwrk &w = open();
    int n = 0;
    for (const KeyCase &c : cases) {
        const QString table = QStringLiteral("keys%1").arg(++n);
        database()->exec(QStringLiteral("CREATE TABLE \"%1\" (%2) WITHOUT ROWID").arg(table, QLatin1String(c.columns)));
        database()->exec(QStringLiteral("INSERT INTO \"%1\" VALUES %2").arg(table, QLatin1String(c.rows)));
        database()->invalidateCatalogue();
        w.EdtiTable()->SetCaption(table);
        EXPECT_NO_THROW(w.MSetTable()) << c.columns;
        ASSERT_NE(w.Grid()->DataModel(), nullptr) << c.columns;
        EXPECT_EQ(w.Grid()->DataModel()->rowCount(), 3) << c.columns;
        const QStringList arguments = items(w.ArgList());
        EXPECT_EQ(arguments, c.arguments) << c.columns;
        // A click on an argument positions the grid on its first row.
        const QString first = w.DRW()->DBTabList.Desc(w.EditChannel())->IndexDesc.first().Fields.first();
        for (int i = 1; i < arguments.size(); ++i) {
            w.ArgList()->setCurrentRow(i);
            w.LBox_ArgClick();
            EXPECT_EQ(currentValue(w, first), arguments.at(i)) << c.columns;
        }
        EXPECT_TRUE(shownTexts.isEmpty()) << c.columns << shownTexts.join(QLatin1Char('|')).toStdString();
    }
}

}  // namespace
