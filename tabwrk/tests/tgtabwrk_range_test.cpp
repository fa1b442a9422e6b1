// The table editor's range functions and its SQL page.

#include "tabwrkfixture.h"

#include "gdatagrid.h"
#include "gdbgrid.h"
#include "gdsinputpanel.h"
#include "gdsmvonbis.h"
#include "gdsreadvonbis.h"
#include "gerrors.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmrkvonbis.h"
#include "gprint.h"
#include "gsoftkey.h"
#include "qtb_splitfld.h"
#include "ubasini.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>

namespace {

class TabwrkRange : public TabwrkFixture {
protected:
    void SetUp() override
    {
        TabwrkFixture::SetUp();
        database(kAppl)->exec(QStringLiteral(
            "INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\", \"funktion\") VALUES "
            "('AB001', 'K1', 1, 'eins'), ('AB001', 'K1', 2, 'zwei'), ('AB001', 'K2', 1, 'drei'), "
            "('AB002', 'K1', 1, 'vier')"));
        scriptRangeDialog();
        m_savedPrint = SetPrintRunner([this](GPrint &print) {
            printedFrom = print.MrkPr().MVon.Count() ? print.MrkPr().MVon.GetValue(1).toString() : QString();
            printedTo = print.MrkPr().MBis.Count() ? print.MrkPr().MBis.GetValue(1).toString() : QString();
            ++printRuns;
        });
        open(kAppl, QStringLiteral("atab000"));
    }
    void TearDown() override
    {
        SetPrintRunner(m_savedPrint);
        TabwrkFixture::TearDown();
    }

    // Marks AB001/K1/1 to AB001/K1/2 as the user does with MRKVON and MRKBIS.
    void markK1()
    {
        window->GEDSetCursor(QStringLiteral("AB001;K1;1"));
        window->GSoftkey1SoftKeyPress(2);
        window->GEDSetCursor(QStringLiteral("AB001;K1;2"));
        window->GSoftkey1SoftKeyPress(3);
    }

    int rows(const QString &where = QStringLiteral("1 = 1"))
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\" WHERE ") + where, kAppl);
    }

    QString current(const QString &field)
    {
        return window->DRW()->GetFieldValue(window->EditChannel(), field, -1).toString().trimmed();
    }

    const QString kAppl = QStringLiteral("vxadaten");
    int printRuns = 0;
    QString printedFrom;
    QString printedTo;

private:
    GPrintRunner m_savedPrint;
};

TEST_F(TabwrkRange, DeleteRemovesTheRangeAfterTheQuestionAndGoesToTheFirstRow)
{
    markK1();
    answers = {0};  // Yes
    window->GSoftkey1SoftKeyPress(32);
    EXPECT_EQ(rangeRuns, 1);
    EXPECT_EQ(shownNumbers, QList<int>{14});
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(rows(QStringLiteral("\"tab_arg\" = 'K1' AND \"tab\" = 'AB001'")), 0);
    EXPECT_EQ(current(QStringLiteral("tab")), "AB001");
    EXPECT_EQ(current(QStringLiteral("tab_arg")), "K2");
    EXPECT_EQ(window->Softkeys()->SoftAct(), "TABWR01");
}

TEST_F(TabwrkRange, DeleteAnsweredNoOrCancelledChangesNothing)
{
    markK1();
    answers = {1};  // No
    window->GSoftkey1SoftKeyPress(32);
    EXPECT_EQ(rows(), 4);
    rangeScript = [](GVonBis &dialog) { dialog.Command(GVonBis::kCmdCancel); };
    shownNumbers.clear();
    window->GSoftkey1SoftKeyPress(32);
    EXPECT_TRUE(shownNumbers.isEmpty());
    EXPECT_EQ(rows(), 4);
}

TEST_F(TabwrkRange, CopyInsertsTheRangeUnderTheNewKeyAndGoesThere)
{
    markK1();
    rangeScript = [](GVonBis &dialog) {
        ASSERT_TRUE(dialog.ValNewShown());
        const QStringList values{"AB005", "N1", "0"};
        for (int column = 1; column <= dialog.KeyColumns() && column <= values.size(); ++column) {
            dialog.SetCurrent(GVonBis::kRowValNew, column);
            dialog.Edit()->setText(values.at(column - 1));
            dialog.Command(GVonBis::kCmdEnter);
        }
        dialog.Command(GVonBis::kCmdExecute);
    };
    window->GSoftkey1SoftKeyPress(27);
    EXPECT_EQ(rows(QStringLiteral("\"tab\" = 'AB005'")), 2);
    EXPECT_EQ(rows(QStringLiteral("\"tab\" = 'AB001' AND \"tab_arg\" = 'K1'")), 2);
    EXPECT_EQ(current(QStringLiteral("tab")), "AB005");
    EXPECT_TRUE(window->ArgList()->findItems(QStringLiteral("AB005"), Qt::MatchExactly).size() == 1);
}

TEST_F(TabwrkRange, PrintWithoutMarksPrintsTheCurrentRow)
{
    window->GEDSetCursor(QStringLiteral("AB001;K2;1"));
    window->GSoftkey1SoftKeyPress(29);
    EXPECT_EQ(printRuns, 1);
    EXPECT_EQ(printedFrom, "K2");
    EXPECT_EQ(printedTo, "K2");
}

TEST_F(TabwrkRange, PrintingTheRowLeavesItAsFromAndToMark)
{
    markK1();
    window->GEDSetCursor(QStringLiteral("AB002;K1;1"));
    window->PRTRichEdit(true);
    EXPECT_EQ(rangeRuns, 0);
    EXPECT_EQ(printRuns, 1);
    EXPECT_EQ(window->Marks().MVon.GetValue(0).toString().trimmed(), "AB002");
    EXPECT_EQ(window->Marks().MBis.GetValue(0).toString().trimmed(), "AB002");
    // The labels still show the marks set before.
    EXPECT_EQ(window->MarkLabel(0, 1)->text().trimmed(), "AB001");
}

TEST_F(TabwrkRange, SplitFieldChangeEditsTheMarkedRowsAndRefillsTheGrid)
{
    database()->exec(QStringLiteral(
        "INSERT INTO \"gadm000\" (\"username\", \"verwend\", \"master\", \"lfdnr\", \"slave\", \"inival\") VALUES "
        "('ADMIN', 'REC000', 'AB001', 10, 'COLUMNFIELD', 'HEADLINE=NAME' || char(13) || char(10) || 'VON=1' || "
        "char(13) || char(10) || 'BIS=4')"));
    markK1();
    int edited = 0;
    GSplitEditRunner saved = SetSplitEditRunner([&](QTB_SPLITFLD &editor) {
        GDataGrid *grid = editor.LTDG_SPLFLD();
        edited = grid->RowCount() - grid->FixedRows();
        editor.GetEditText(3, 1);
        grid->SetCells(3, 1, QStringLiteral("EINS"));
        editor.SoftKeyPress(11);
    });
    window->GSoftkey1SoftKeyPress(30);
    SetSplitEditRunner(saved);
    EXPECT_EQ(rangeRuns, 1);
    EXPECT_EQ(edited, 2);
    EXPECT_EQ(rows(QStringLiteral("\"funktion\" = 'EINS' AND \"lfdnr\" = 1 AND \"tab_arg\" = 'K1'")), 1);
    EXPECT_EQ(rows(QStringLiteral("\"funktion\" = 'zwei'")), 1);
    EXPECT_EQ(window->Grid()->DataSource(), window->DRW()->ChannelDataSource(window->EditChannel()));
}

TEST_F(TabwrkRange, OpeningAnotherTableTakesTheMarksAndTheirLabelsAway)
{
    markK1();
    ASSERT_EQ(window->MarkLabel(1, 3)->text().trimmed(), "2");
    window->EdtiTable()->SetCaption(QStringLiteral("gfra000"));
    window->MSetTable();
    EXPECT_EQ(window->Marks().MVon.Count(), 0);
    for (int kind : {0, 1}) {
        for (int number = 1; number <= 3; ++number) {
            QLabel *label = window->MarkLabel(kind, number);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), QString()) << kind << number;
        }
    }
}

// The keys of the rows the print window reads from the marks it was given,
// or the values of the given field of those rows.
QStringList readPrintRange(GPrint &print, GDRW *drw, const QString &alias,
                           const QString &table = QStringLiteral("atab000"), const QString &field = QString())
{
    GDSReadVonBis reader;
    reader.SetDRW(drw);
    reader.TableName = table;
    reader.AliasName = alias;
    reader.AccessKind = atTable;
    reader.Source = troTable;
    reader.KanalSource = sePrt00;
    reader.SetMrk(print.MrkPr());
    QStringList keys;
    for (reader.ReadNextInRange(); reader.Ende == 0; reader.ReadNextInRange())
        keys.append(field.isEmpty() ? reader.Msg().simplified()
                                    : drw->GetFieldValue(reader.Search.Kanal, field, -1).toString());
    return keys;
}

class TabwrkRangeMarks : public TabwrkRange {
protected:
    void SetUp() override
    {
        TabwrkRange::SetUp();
        SetPrintRunner([this](GPrint &print) { printed = readPrintRange(print, window->DRW(), kAppl); });
        m_savedSplit = SetSplitEditRunner([this](QTB_SPLITFLD &editor) {
            GDataGrid *grid = editor.LTDG_SPLFLD();
            edited = grid->RowCount() - grid->FixedRows();
        });
    }
    void TearDown() override
    {
        SetSplitEditRunner(m_savedSplit);
        TabwrkRange::TearDown();
    }
    // Runs a command as the soft-key bar does; an error the user would see
    // fails the test.
    void press(int command)
    {
        printed = {QStringLiteral("not printed")};
        edited = -1;
        EXPECT_NO_THROW(window->GSoftkey1SoftKeyPress(command)) << command;
    }
    QStringList printed;
    int edited = -1;

private:
    GSplitEditRunner m_savedSplit;
};

TEST_F(TabwrkRangeMarks, OnlyAStartMarkRunsToTheEndConfirmedInTheDialog)
{
    window->GEDSetCursor(QStringLiteral("AB001;K1;1"));
    window->GSoftkey1SoftKeyPress(2);
    rangeScript = [](GVonBis &dialog) {
        const QStringList to{"AB001", "K1", "2"};
        for (int column = 1; column <= dialog.KeyColumns(); ++column) {
            dialog.SetCurrent(GVonBis::kRowBis, column);
            dialog.Edit()->setText(to.at(column - 1));
            dialog.Command(GVonBis::kCmdEnter);
        }
        dialog.Command(GVonBis::kCmdExecute);
    };
    press(30);
    EXPECT_EQ(edited, 2);
    window->GEDSetCursor(QStringLiteral("AB002;K1;1"));
    press(29);
    EXPECT_EQ(printed, (QStringList{"AB001K1 1", "AB001K1 2"}));
    EXPECT_EQ(window->MarkLabel(0, 1)->text().trimmed(), "AB001");
}

TEST_F(TabwrkRangeMarks, AStartMarkTakenOffAgainLeavesTheCurrentRow)
{
    window->GEDSetCursor(QStringLiteral("AB001;K1;2"));
    window->GSoftkey1SoftKeyPress(2);
    window->GSoftkey1SoftKeyPress(2);
    window->GEDSetCursor(QStringLiteral("AB001;K2;1"));
    press(30);
    EXPECT_EQ(edited, 1);
    press(29);
    EXPECT_EQ(printed, QStringList{"AB001K2 1"});
}

TEST_F(TabwrkRangeMarks, OnATableWithoutRowsTheRangeIsEmpty)
{
    database(kAppl)->exec(QStringLiteral("DELETE FROM \"atab000\""));
    open(kAppl, QStringLiteral("atab000"));
    for (int command : {30, 29, 7}) {
        press(command);
        EXPECT_TRUE(command == 30 ? edited == 0 : printed.isEmpty()) << command;
    }
    window->GSoftkey1SoftKeyPress(2);
    window->GSoftkey1SoftKeyPress(3);
    press(30);
    EXPECT_EQ(edited, 0);
    EXPECT_TRUE(shownTexts.isEmpty());
}

// Range functions on tables whose key leads with a field the range does not
// compare: a date, a time or a Boolean before the text or number.
class TabwrkRangeLeading : public TabwrkRange {
protected:
    // A table "lead" with the key (k, t) and the given rows of k, t and info.
    void openLead(const QString &kType, const QString &tType, const QList<QVariantList> &rows)
    {
        auto db = database(kAppl);
        db->exec(QStringLiteral("DROP TABLE IF EXISTS \"lead\""));
        db->exec(QStringLiteral("CREATE TABLE \"lead\" (\"k\" %1 NOT NULL, \"t\" %2 NOT NULL, \"info\" VARCHAR(20), "
                                "PRIMARY KEY (\"k\", \"t\")) WITHOUT ROWID")
                     .arg(kType, tType));
        for (const QVariantList &row : rows)
            db->exec(QStringLiteral("INSERT INTO \"lead\" VALUES (?, ?, ?)"), row);
        db->invalidateCatalogue();
        open(kAppl, QStringLiteral("lead"));
    }
    QStringList infos()
    {
        QStringList out;
        for (const QVariantList &row :
             database(kAppl)->selectAll(QStringLiteral("SELECT \"info\" FROM \"lead\" ORDER BY \"info\"")))
            out.append(row.value(0).toString());
        return out;
    }
    QString barText() const { return window->MessageBar()->MessagePanel()->text(); }
};

// The rows of the range go, whatever the leading field orders first; rows
// outside stay. The from and to values come through the dialog whole.
TEST_F(TabwrkRangeLeading, DeleteRemovesTheRowsOfTheRangeBehindALeadingField)
{
    const LeadingKeyCase cases[] = {
        {"date, text", "DATE", "VARCHAR(5)",
         {{"2020-01-01", "B", "b2020"}, {"2021-01-01", "A", "a2021"}, {"2022-01-01", "B", "b2022"}},
         "2021-01-01;A", "2021-01-01;A", {"b2020", "b2022"}},
        {"time, number", "TIME", "INTEGER",
         {{"08:00:00.000", 7, "7h8"}, {"09:00:00.000", 5, "5h9"}, {"10:00:00.000", 5, "5h10"}},
         "09:00:00.000;5", "10:00:00.000;5", {"7h8"}},
        {"Boolean, text", "BOOLEAN", "VARCHAR(5)",
         {{false, "B", "false_b"}, {true, "A", "true_a"}, {true, "B", "true_b"}},
         "true;A", "true;A", {"false_b", "true_b"}},
        {"text, date", "VARCHAR(5)", "DATE",
         {{"A", "2020-01-01", "a2020"}, {"A", "2021-01-01", "a2021"}, {"B", "2020-01-01", "b2020"}},
         "A;2020-01-01", "A;2021-01-01", {"b2020"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        openLead(c.kType, c.tType, c.rows);
        mark(c.from, c.to);
        QStringList shownFrom;
        rangeScript = [&](GVonBis &dialog) {
            for (int column = 1; column <= dialog.KeyColumns(); ++column)
                shownFrom.append(dialog.Input(GVonBis::kRowVon, column)->Caption().trimmed());
            dialog.Command(GVonBis::kCmdExecute);
        };
        answers = {0};  // Yes
        window->GSoftkey1SoftKeyPress(32);
        EXPECT_EQ(shownFrom, c.from.split(QLatin1Char(';')));
        EXPECT_EQ(infos(), c.expected);
    }
}

// A copy takes the rows of the range only; a range without rows says so.
TEST_F(TabwrkRangeLeading, CopyTakesTheRowsOfTheRangeAndAnEmptyRangeSaysSo)
{
    openLead(QStringLiteral("DATE"), QStringLiteral("VARCHAR(5)"),
             {{"2020-01-01", "B", "b2020"}, {"2021-01-01", "A", "a2021"}});
    mark(QStringLiteral("2021-01-01;A"), QStringLiteral("2021-01-01;A"));
    rangeScript = [](GVonBis &dialog) {
        dialog.SetCurrent(GVonBis::kRowValNew, 2);
        dialog.Edit()->setText(QStringLiteral("C"));
        dialog.Command(GVonBis::kCmdEnter);
        dialog.Command(GVonBis::kCmdExecute);
    };
    window->GSoftkey1SoftKeyPress(27);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"lead\" WHERE \"t\" = 'C' AND \"k\" = '2021-01-01'"), kAppl),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"lead\""), kAppl), 3);

    for (int command : {27, 32}) {
        SCOPED_TRACE(command);
        rangeScript = [](GVonBis &dialog) {
            for (int row : {GVonBis::kRowVon, GVonBis::kRowBis}) {
                dialog.SetCurrent(row, 2);
                dialog.Edit()->setText(QStringLiteral("X"));
                dialog.Command(GVonBis::kCmdEnter);
            }
            dialog.Command(GVonBis::kCmdExecute);
        };
        answers = {0};  // Yes
        window->GSoftkey1SoftKeyPress(command);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"lead\""), kAppl), 3);
        EXPECT_TRUE(barText().contains(QStringLiteral("keine Zeile")) || barText().contains(QStringLiteral("No row")))
            << barText().toStdString();
    }
}

// Prints and marks on such keys: the print reads the rows of the range, and
// the mark labels after a date lie one beside the other.
TEST_F(TabwrkRangeLeading, PrintReadsTheRangeAndTheLabelsDoNotOverlap)
{
    openLead(QStringLiteral("DATE"), QStringLiteral("VARCHAR(5)"),
             {{"2020-01-01", "B", "b2020"}, {"2021-01-01", "A", "a2021"}, {"2022-01-01", "A", "a2022"}});
    QStringList printed;
    SetPrintRunner([&](GPrint &print) {
        printed = readPrintRange(print, window->DRW(), kAppl, QStringLiteral("lead"), QStringLiteral("info"));
    });
    mark(QStringLiteral("2021-01-01;A"), QStringLiteral("2022-01-01;A"));
    window->GSoftkey1SoftKeyPress(29);
    EXPECT_EQ(printed, (QStringList{"a2021", "a2022"}));

    for (int kind : {0, 1}) {
        QLabel *date = window->MarkLabel(kind, 1);
        QLabel *text = window->MarkLabel(kind, 2);
        ASSERT_TRUE(date && text);
        EXPECT_EQ(date->text(), kind == 0 ? "2021-01-01" : "2022-01-01");
        EXPECT_GE(text->x(), date->x() + date->fontMetrics().horizontalAdvance(date->text())) << kind;
    }
}

class TabwrkSql : public TabwrkFixture {
protected:
    void SetUp() override
    {
        TabwrkFixture::SetUp();
        open(QStringLiteral("vxadaten"), QStringLiteral("atab000"));
        window->PageControl1Change(1);
    }
    void run(const QString &sql)
    {
        window->SqlMemo()->setPlainText(sql);
        window->GSoftkey1SoftKeyPress(2);
    }
};

TEST_F(TabwrkSql, RunsTheMemoAndShowsTheResult)
{
    ASSERT_NE(window->SqlMemo(), nullptr);
    EXPECT_EQ(window->Softkeys()->SoftAct(), "TABWR02");
    run(QStringLiteral("SELECT \"tab\", \"lfdnr\" FROM \"atab000\""));
    EXPECT_TRUE(shownNumbers.isEmpty());
    EXPECT_TRUE(window->MessageBar()->MessagePanel()->text().contains(QStringLiteral("SQL wurde abgesetzt!")));
    ASSERT_NE(window->SqlGrid()->model(), nullptr);
    EXPECT_EQ(window->SqlGrid()->model()->columnCount(), 2);

    // Page 1 closes the query.
    window->PageControl1Change(0);
    EXPECT_EQ(window->Softkeys()->SoftAct(), "TABWR01");
}

// A table joined with itself shows its rows, but none can be changed from
// the grid: each stored row stands there as often as the join brings it.
TEST_F(TabwrkSql, AJoinOfTheTableWithItselfIsShownReadOnly)
{
    const auto db = database(QStringLiteral("vxadaten"));
    db->exec(QStringLiteral("INSERT INTO atab000 (tab, tab_arg, lfdnr, funktion) VALUES "
                            "('T1', 'a', 1, 'one'), ('T1', 'b', 2, 'two')"));
    const QString all = QStringLiteral("SELECT group_concat(tab || tab_arg || lfdnr || funktion) FROM atab000");
    const QVariant before = db->selectAll(all).value(0).value(0);
    for (const char *sql : {"SELECT a.* FROM atab000 a JOIN atab000 b ON b.tab = a.tab",
                            "SELECT a.* FROM (atab000 a JOIN atab000 b ON b.tab = a.tab)",
                            "WITH j AS (SELECT a.* FROM atab000 a, atab000 b WHERE b.tab = a.tab)\nSELECT * FROM j"}) {
        run(QString::fromLatin1(sql));
        EXPECT_TRUE(shownNumbers.isEmpty()) << sql;
        QAbstractItemModel *model = window->SqlGrid()->model();
        ASSERT_NE(model, nullptr) << sql;
        ASSERT_GT(model->rowCount(), 0) << sql;
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(0, column);
            EXPECT_FALSE(model->flags(cell).testFlag(Qt::ItemIsEditable)) << sql << " " << column;
            EXPECT_FALSE(model->setData(cell, QStringLiteral("9"), Qt::EditRole)) << sql << " " << column;
        }
    }
    EXPECT_EQ(db->selectAll(all).value(0).value(0), before);
}

// A statement over several lines runs as written: a line's last word does
// not run into the next line's first.
TEST_F(TabwrkSql, AStatementOverSeveralLinesRunsAsWritten)
{
    run(QStringLiteral("SELECT tab, lfdnr\nFROM atab000\nWHERE lfdnr >= 0"));
    EXPECT_TRUE(shownNumbers.isEmpty());
    EXPECT_TRUE(window->MessageBar()->MessagePanel()->text().contains(QStringLiteral("SQL wurde abgesetzt!")))
        << window->MessageBar()->MessagePanel()->text().toStdString();
    ASSERT_NE(window->SqlGrid()->model(), nullptr);
    EXPECT_EQ(window->SqlGrid()->model()->columnCount(), 2);
    EXPECT_EQ(window->SqlHistory().size(), 1);
    EXPECT_EQ(window->SqlHistory().constLast().size(), 3) << "the history keeps the lines";
}

// A comment above the select, or before it on its line, still shows the rows.
TEST_F(TabwrkSql, ASelectUnderACommentShowsItsRows)
{
    database(QStringLiteral("vxadaten"))
        ->exec(QStringLiteral("INSERT INTO atab000 (tab, tab_arg, lfdnr, funktion) VALUES "
                              "('T1', 'a', 1, 'one'), ('T1', 'b', 2, 'two')"));
    for (const char *sql :
         {"-- all codes\nSELECT tab, funktion FROM atab000", "/* all */ SELECT tab, funktion FROM atab000"}) {
        run(QString::fromUtf8(sql));
        EXPECT_TRUE(shownNumbers.isEmpty()) << sql;
        QAbstractItemModel *model = window->SqlGrid()->model();
        ASSERT_NE(model, nullptr) << sql;
        EXPECT_EQ(model->columnCount(), 2) << sql;
        EXPECT_EQ(model->rowCount(), 2) << sql;
    }
}

TEST_F(TabwrkSql, UnchangedStatementsAddOneHistoryEntry)
{
    run(QStringLiteral("SELECT 1"));
    window->GSoftkey1SoftKeyPress(2);
    EXPECT_EQ(window->SqlHistory().size(), 1);
    run(QStringLiteral("SELECT 2"));
    ASSERT_EQ(window->SqlHistory().size(), 2);
    EXPECT_EQ(window->SqlHistoryPos(), 1);

    window->GSoftkey1SoftKeyPress(6);  // back
    EXPECT_EQ(window->SqlMemo()->toPlainText(), "SELECT 1");
    EXPECT_FALSE(window->SqlChanged());
    window->GSoftkey1SoftKeyPress(6);  // at the first entry
    EXPECT_EQ(window->SqlHistoryPos(), 0);
    EXPECT_EQ(window->MessageBar()->MSGTxt().Number == 16 ||
                  window->MessageBar()->MessagePanel()->text().contains(QStringLiteral("Anfang")),
              true)
        << window->MessageBar()->MessagePanel()->text().toStdString();
    // A recalled statement run unchanged adds nothing.
    window->GSoftkey1SoftKeyPress(2);
    EXPECT_EQ(window->SqlHistory().size(), 2);
    window->GSoftkey1SoftKeyPress(5);
    window->GSoftkey1SoftKeyPress(5);  // past the last entry
    EXPECT_EQ(window->SqlHistoryPos(), 1);
    EXPECT_EQ(window->SqlMemo()->toPlainText(), "SELECT 2");
}

TEST_F(TabwrkSql, AMistypedStatementIsOfferedForCorrection)
{
    answers = {1};  // CANCEL
    run(QStringLiteral("SELEC * FROM \"atab000\""));
    ASSERT_EQ(shownSql.size(), 1);
    EXPECT_TRUE(shownSql.first().contains(QStringLiteral("SELEC *"))) << shownSql.first().toStdString();
    EXPECT_FALSE(shownTexts.first().isEmpty());
    EXPECT_TRUE(window->MessageBar()->MessagePanel()->text().contains(QStringLiteral("SQL wurde abgesetzt!")));

    // Corrected in the window and run again.
    shownSql.clear();
    onMessage = [](GMsgWin &msgWindow) {
        msgWindow.Prepare();
        msgWindow.SqlEdit()->setPlainText(QStringLiteral("SELECT COUNT(*) FROM \"atab000\""));
        msgWindow.Command(11);
        if (!msgWindow.Finished())
            msgWindow.SetMsgResult(0);
    };
    run(QStringLiteral("SELEC 2"));
    EXPECT_EQ(shownSql.size(), 1);
    EXPECT_EQ(window->DRW()->SqlPar.SqlCmd, "SELECT COUNT(*) FROM \"atab000\"");
    EXPECT_EQ(G_DB_ERROR, 0);
}

// A script whose later statement fails is reported and leaves no row of
// its earlier statements behind, so running it again once corrected does
// not do them twice.
TEST_F(TabwrkSql, AFailingScriptChangesNothing)
{
    answers = {1};  // CANCEL
    run(QStringLiteral("INSERT INTO atab000 (tab, tab_arg, lfdnr, funktion) VALUES ('SQ001', 'A', 1, 'a');\n"
                       "INSERT INTO nosuch VALUES (1)"));
    ASSERT_EQ(shownSql.size(), 1);
    EXPECT_TRUE(shownTexts.first().contains(QStringLiteral("nosuch"))) << shownTexts.first().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM atab000 WHERE tab = 'SQ001'"), QStringLiteral("vxadaten")),
              0);
}

// A select followed by a further statement is offered for correction: the
// statement after the select would not run.
TEST_F(TabwrkSql, ASelectFollowedByAnotherStatementIsOfferedForCorrection)
{
    database(QStringLiteral("vxadaten"))
        ->exec(QStringLiteral("INSERT INTO atab000 (tab, tab_arg, lfdnr, funktion) VALUES ('AB001', 'K1', 1, 'x')"));
    answers = {1};  // CANCEL
    run(QStringLiteral("SELECT * FROM atab000;\nDELETE FROM atab000"));
    ASSERT_EQ(shownSql.size(), 1);
    EXPECT_TRUE(shownTexts.first().contains(QStringLiteral("Only one statement"))) << shownTexts.first().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM atab000"), QStringLiteral("vxadaten")), 1);
}

// A statement that writes and returns rows is not opened as a query, which
// would write again whenever the grid reads it anew: it is offered for
// correction, writes nothing, and the next select shows its own rows.
TEST_F(TabwrkSql, AWriteThatReturnsRowsIsOfferedForCorrectionAndWritesNothing)
{
    answers = {1};  // CANCEL
    run(QStringLiteral("WITH v(x) AS (VALUES ('Q1')) INSERT INTO atab000 (tab, tab_arg, lfdnr, funktion) "
                       "SELECT x, 'a', 9, 'f' FROM v RETURNING tab"));
    ASSERT_EQ(shownSql.size(), 1);
    EXPECT_TRUE(shownTexts.first().contains(QStringLiteral("Not a select"))) << shownTexts.first().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM atab000"), QStringLiteral("vxadaten")), 0);

    shownSql.clear();
    run(QStringLiteral("SELECT tab, lfdnr FROM atab000"));
    EXPECT_TRUE(shownSql.isEmpty());
    ASSERT_NE(window->SqlGrid()->model(), nullptr);
    EXPECT_EQ(window->SqlGrid()->model()->columnCount(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM atab000"), QStringLiteral("vxadaten")), 0);
}

// Statements that write run without result set, and selects of what they
// made open their rows: a temp table, read as the engine gives it.
TEST_F(TabwrkSql, TypedWritesRunAndSelectsOfWhatTheyMadeShowTheirRows)
{
    const struct {
        const char *sql;
        int columns;  // -1: runs without result set
    } steps[] = {
        {"INSERT INTO atab000 (tab, tab_arg, lfdnr, funktion) VALUES ('W1', 'a', 1, 'x'), ('W1', 'b', 2, 'y')", -1},
        {"UPDATE atab000 SET funktion = 'z' WHERE lfdnr = 2", -1},
        {"CREATE TEMP TABLE scratch AS SELECT tab, funktion FROM atab000", -1},
        {"SELECT * FROM scratch", 2},
        {"SELECT upper(funktion), length(tab), random() FROM temp.scratch", 3},
        {"DELETE FROM atab000 WHERE lfdnr = 1", -1},
        {"DROP TABLE scratch", -1},
    };
    for (const auto &step : steps) {
        run(QString::fromUtf8(step.sql));
        EXPECT_TRUE(shownSql.isEmpty()) << step.sql << ": " << shownTexts.join(' ').toStdString();
        shownSql.clear();
        shownTexts.clear();
        QAbstractItemModel *model = window->SqlGrid()->model();
        if (step.columns >= 0) {
            ASSERT_NE(model, nullptr) << step.sql;
            EXPECT_EQ(model->columnCount(), step.columns) << step.sql;
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM atab000 WHERE funktion = 'z'"), QStringLiteral("vxadaten")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM atab000"), QStringLiteral("vxadaten")), 1);
}

TEST_F(TabwrkSql, DoubleClickClearsTheMemo)
{
    window->SqlMemo()->setPlainText(QStringLiteral("SELECT 1"));
    window->MemSqlCmdDblClick();
    EXPECT_TRUE(window->SqlMemo()->toPlainText().isEmpty());
}

// Eleven key fields, long ones among them, run past the dialog's width: the
// input the user moves to is scrolled into sight, the last one too.
TEST_F(TabwrkRangeLeading, TheCurrentInputOfAWideRangeDialogIsInSight)
{
    auto db = database(kAppl);
    db->exec(QStringLiteral("DROP TABLE IF EXISTS \"wide\""));
    db->exec(QStringLiteral("CREATE TABLE \"wide\" (a VARCHAR(40) NOT NULL, b DATE NOT NULL, c INTEGER NOT NULL, "
                            "d TIME NOT NULL, e BOOLEAN NOT NULL, f DOUBLE NOT NULL, g VARCHAR(30) NOT NULL, "
                            "h DATE NOT NULL, i INTEGER NOT NULL, j VARCHAR(40) NOT NULL, k VARCHAR(40) NOT NULL, "
                            "info VARCHAR(20), PRIMARY KEY (a, b, c, d, e, f, g, h, i, j, k)) WITHOUT ROWID"));
    db->invalidateCatalogue();
    open(kAppl, QStringLiteral("wide"));
    QStringList outOfSight;
    rangeScript = [&](GVonBis &dialog) {
        dialog.show();
        QCoreApplication::processEvents();
        const QScrollArea *area = dialog.Panel()->Sbx();
        for (int column : {1, 6, 11, 1}) {
            dialog.SetCurrent(GVonBis::kRowVon, column);
            QCoreApplication::processEvents();
            const GPInputVirtual *field = dialog.Input(GVonBis::kRowVon, column);
            const QRect shown(field->mapTo(area->viewport(), QPoint(0, 0)), field->size());
            // Its start, where the typing shows; the last column's section
            // sizes itself and may be narrower than the input.
            if (!area->viewport()->rect().contains(shown.topLeft()))
                outOfSight.append(QStringLiteral("%1 at %2").arg(column).arg(shown.x()));
        }
        dialog.Command(GVonBis::kCmdCancel);
    };
    window->GSoftkey1SoftKeyPress(27);
    EXPECT_TRUE(outOfSight.isEmpty()) << outOfSight.join(QLatin1Char(',')).toStdString();
}


// A key of real numbers, first or second: marks taken from its rows keep
// their decimals through the range dialog, and decimals typed into it,
// with a point, the decimal comma or an exponent, bound the range as they
// stand. Only the rows of the range go.
TEST_F(TabwrkRangeLeading, MarksOfARealNumberKeyKeepTheirDecimalsThroughTheDialog)
{
    const struct {
        const char *what;
        bool realFirst;
        QString from;  // typed into the dialog's first real input; empty keeps the marks
        QString to;
        QStringList shown;
        QStringList expected;
    } cases[] = {
        {"real first, the rows' marks", true, {}, {}, {"1.5", "A", "2.5", "A"}, {"1", "3"}},
        {"real second, the rows' marks", false, {}, {}, {"A", "1.5", "A", "2.5"}, {"1", "3"}},
        {"typed with a point", true, "1.2", "2.2", {"1.5", "A", "2.5", "A"}, {"1", "2.5", "3"}},
        {"typed with the decimal comma", false, "1,6", "2,6", {"A", "1.5", "A", "2.5"}, {"1", "1.5", "3"}},
        {"typed with an exponent", true, "12e-1", "0.22E1", {"1.5", "A", "2.5", "A"}, {"1", "2.5", "3"}},
        {"typed with an exponent, second", false, "1.6e0", "2.6e+0", {"A", "1.5", "A", "2.5"}, {"1", "1.5", "3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QList<QVariantList> rows;
        for (double r : {1.0, 1.5, 2.0, 2.5, 3.0})
            rows.append(c.realFirst ? QVariantList{r, "A", QString::number(r)}
                                    : QVariantList{"A", r, QString::number(r)});
        openLead(c.realFirst ? QStringLiteral("DOUBLE") : QStringLiteral("VARCHAR(5)"),
                 c.realFirst ? QStringLiteral("VARCHAR(5)") : QStringLiteral("DOUBLE"), rows);
        mark(c.realFirst ? QStringLiteral("1.5;A") : QStringLiteral("A;1.5"),
             c.realFirst ? QStringLiteral("2.5;A") : QStringLiteral("A;2.5"));
        QStringList shown;
        rangeScript = [&](GVonBis &dialog) {
            for (int row : {GVonBis::kRowVon, GVonBis::kRowBis})
                for (int column = 1; column <= dialog.KeyColumns(); ++column)
                    shown.append(dialog.Input(row, column)->Caption().trimmed());
            const int column = c.realFirst ? 1 : 2;
            for (const auto &[row, text] : {std::pair{GVonBis::kRowVon, c.from}, std::pair{GVonBis::kRowBis, c.to}}) {
                if (text.isEmpty())
                    continue;
                dialog.SetCurrent(row, column);
                dialog.Edit()->setText(text);
                dialog.Command(GVonBis::kCmdEnter);
            }
            dialog.Command(GVonBis::kCmdExecute);
        };
        answers = {0};  // Yes
        EXPECT_NO_THROW(window->GSoftkey1SoftKeyPress(32));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(infos(), c.expected);
    }
}

// A whole-number key still takes no decimals: the dialog refuses them in
// the user's language and the range function does not run.
TEST_F(TabwrkRangeLeading, AWholeNumberKeyRefusesDecimalsTypedIntoTheDialog)
{
    openLead(QStringLiteral("INTEGER"), QStringLiteral("VARCHAR(5)"),
             {{1, "A", "a1"}, {2, "A", "a2"}, {3, "A", "a3"}});
    mark(QStringLiteral("1;A"), QStringLiteral("2;A"));
    rangeScript = [](GVonBis &dialog) {
        dialog.SetCurrent(GVonBis::kRowBis, 1);
        dialog.Edit()->setText(QStringLiteral("2.5"));
        dialog.Command(GVonBis::kCmdEnter);
        dialog.Command(GVonBis::kCmdExecute);
    };
    answers = {0};  // Yes
    for (const auto &[language, message] : {std::pair{"00", "'2.5' ist keine ganze Zahl für k"},
                                            std::pair{"01", "'2.5' is not a valid integer value for k"}}) {
        SCOPED_TRACE(language);
        const QString saved = G_LANGUAGE;
        G_LANGUAGE = QString::fromLatin1(language);
        try {
            window->GSoftkey1SoftKeyPress(32);
            ADD_FAILURE() << "the decimals were taken";
        } catch (const GConvertError &error) {
            EXPECT_EQ(error.message().trimmed(), QString::fromUtf8(message));
        }
        G_LANGUAGE = saved;
        EXPECT_EQ(infos(), (QStringList{"a1", "a2", "a3"}));
    }
}

}  // namespace
