// The table editor's range copy with new key values on keys of every kind,
// the split-field editor on a table that is no code table, and the grid
// after statements of the SQL page.

#include "tabwrkfixture.h"

#include "gdbgrid.h"
#include "gdsmvonbis.h"
#include "gmessagebar.h"
#include "qtb_splitfld.h"

#include <QCoreApplication>
#include <QPlainTextEdit>

namespace {

class TabwrkCopyKeys : public TabwrkFixture {
protected:
    void SetUp() override
    {
        TabwrkFixture::SetUp();
        scriptRangeDialog();
    }

    // A table "keyed" with the given key fields (name and declared type) and
    // a text field info, holding the given rows (key values, then info).
    void openKeyed(const QList<std::pair<QString, QString>> &key, const QList<QVariantList> &rows)
    {
        auto db = database(kAppl);
        db->exec(QStringLiteral("DROP TABLE IF EXISTS \"keyed\""));
        QStringList columns;
        QStringList names;
        for (const auto &[name, type] : key) {
            columns.append(QStringLiteral("\"%1\" %2 NOT NULL").arg(name, type));
            names.append(QStringLiteral("\"%1\"").arg(name));
        }
        db->exec(QStringLiteral("CREATE TABLE \"keyed\" (%1, \"info\" VARCHAR(20), PRIMARY KEY (%2)) WITHOUT ROWID")
                     .arg(columns.join(QStringLiteral(", ")), names.join(QStringLiteral(", "))));
        const QString marks = QStringList(key.size() + 1, QStringLiteral("?")).join(QStringLiteral(", "));
        for (const QVariantList &row : rows)
            db->exec(QStringLiteral("INSERT INTO \"keyed\" VALUES (%1)").arg(marks), row);
        db->invalidateCatalogue();
        open(kAppl, QStringLiteral("keyed"));
    }

    // Copies the range from..to (key texts) with the given new values, one
    // per key field, typed into the dialog (an empty one is left as shown).
    void copy(const QString &from, const QString &to, const QStringList &newValues)
    {
        mark(from, to);
        rangeScript = [newValues](GVonBis &dialog) {
            for (int column = 1; column <= dialog.KeyColumns() && column <= newValues.size(); ++column) {
                if (newValues.at(column - 1).isNull())
                    continue;
                dialog.SetCurrent(GVonBis::kRowValNew, column);
                dialog.Edit()->setText(newValues.at(column - 1));
                dialog.Command(GVonBis::kCmdEnter);
            }
            dialog.Command(GVonBis::kCmdExecute);
        };
        window->GSoftkey1SoftKeyPress(27);
    }

    QStringList stored(const QString &order)
    {
        QStringList out;
        for (const QVariantList &row : database(kAppl)->selectAll(
                 QStringLiteral("SELECT * FROM \"keyed\" ORDER BY %1").arg(order))) {
            QStringList values;
            for (const QVariant &v : row)
                values.append(v.toString());
            out.append(values.join(QLatin1Char('|')));
        }
        return out;
    }

    QString barText() const { return window->MessageBar()->MessagePanel()->text(); }
    bool barSays(const char *german, const char *english) const
    {
        return barText().contains(QString::fromUtf8(german)) || barText().contains(QString::fromUtf8(english));
    }

    // The cells of the grid of page 1, a row's joined by "|".
    QStringList gridRows()
    {
        QCoreApplication::processEvents();
        QAbstractItemModel *model = window->Grid()->model();
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells.append(model->index(r, c).data().toString());
            out.append(cells.join(QLatin1Char('|')));
        }
        return out;
    }

    const QString kAppl = QStringLiteral("vxadaten");
};

// New key values change text key fields only; a date, time, number or
// Boolean keeps the copied value. Where the user's new value is not taken,
// or the rows would land on their own keys (nothing then is written), the
// bar says so instead of a copy that did nothing looking done.
TEST_F(TabwrkCopyKeys, NewKeyValuesThatDoNotApplyAreReported)
{
    struct Case {
        const char *what;
        QList<std::pair<QString, QString>> key;
        QList<QVariantList> rows;
        QString from, to;
        QStringList newValues;  // a null one is left as the dialog shows it
        QStringList expected;
        bool nothingCopied;
        QString dropped;  // the fields named as not taken
    };
    const QString asShown;
    const Case cases[] = {
        {"text", {{"k", "VARCHAR(5)"}}, {{"A1", "a"}, {"A2", "b"}}, "A1", "A2", {"B,"},
         {"A1|a", "A2|b", "B1|a", "B2|b"}, false, {}},
        {"text left as shown", {{"k", "VARCHAR(5)"}}, {{"A1", "a"}, {"A2", "b"}}, "A1", "A2", {asShown},
         {"A1|a", "A2|b"}, true, {}},
        {"integer", {{"k", "INTEGER"}}, {{1, "a"}, {2, "b"}}, "1", "2", {"7"}, {"1|a", "2|b"}, true, "k"},
        {"real", {{"k", "DOUBLE"}}, {{1.0, "a"}, {2.0, "b"}}, "1", "2", {"7"}, {"1|a", "2|b"}, true, "k"},
        {"date", {{"k", "DATE"}}, {{"2020-01-01", "a"}, {"2020-02-01", "b"}}, "2020-01-01", "2020-02-01",
         {"2021-01-01"}, {"2020-01-01|a", "2020-02-01|b"}, true, "k"},
        {"time", {{"k", "TIME"}}, {{"08:00:00.000", "a"}, {"09:00:00.000", "b"}}, "08:00:00.000", "09:00:00.000",
         {"10:00:00.000"}, {"08:00:00.000|a", "09:00:00.000|b"}, true, "k"},
        {"Boolean", {{"k", "BOOLEAN"}}, {{false, "a"}, {true, "b"}}, "false", "true", {"true"},
         {"0|a", "1|b"}, true, "k"},
        {"time, number", {{"k", "TIME"}, {"n", "INTEGER"}},
         {{"08:00:00.000", 1, "a"}, {"08:00:00.000", 2, "b"}}, "08:00:00.000;1", "08:00:00.000;2",
         {"10:00:00.000", "5"}, {"08:00:00.000|1|a", "08:00:00.000|2|b"}, true, "k, n"},
        {"text, date", {{"k", "VARCHAR(5)"}, {"d", "DATE"}},
         {{"A", "2020-01-01", "a"}, {"A", "2020-02-01", "b"}}, "A;2020-01-01", "A;2020-02-01",
         {"B", "2021-01-01"},
         {"A|2020-01-01|a", "A|2020-02-01|b", "B|2020-01-01|a", "B|2020-02-01|b"}, false, "d"},
        {"text left, date typed", {{"k", "VARCHAR(5)"}, {"d", "DATE"}},
         {{"A", "2020-01-01", "a"}, {"A", "2020-02-01", "b"}}, "A;2020-01-01", "A;2020-02-01",
         {asShown, "2021-01-01"}, {"A|2020-01-01|a", "A|2020-02-01|b"}, true, "d"},
        {"text, number, date", {{"k", "VARCHAR(5)"}, {"n", "INTEGER"}, {"d", "DATE"}},
         {{"A", 1, "2020-01-01", "a"}, {"A", 2, "2020-01-01", "b"}}, "A;1;2020-01-01", "A;2;2020-01-01",
         {"C", "9", asShown},
         {"A|1|2020-01-01|a", "A|2|2020-01-01|b", "C|1|2020-01-01|a", "C|2|2020-01-01|b"}, false, "n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        openKeyed(c.key, c.rows);
        copy(c.from, c.to, c.newValues);
        QStringList order;
        for (int i = 1; i <= c.key.size(); ++i)
            order.append(QString::number(i));
        EXPECT_EQ(stored(order.join(QLatin1Char(','))), c.expected);
        EXPECT_EQ(barSays("nichts kopiert", "nothing copied"), c.nothingCopied) << barText().toStdString();
        EXPECT_EQ(barSays("nur für Textfelder", "text fields only"), !c.dropped.isEmpty()) << barText().toStdString();
        if (!c.dropped.isEmpty()) {
            EXPECT_TRUE(barText().endsWith(QStringLiteral(": ") + c.dropped)) << barText().toStdString();
        }
        EXPECT_TRUE(shownTexts.isEmpty());
    }
}

// Some rows of a range land on their own key, others on a new one: those
// are left as they are and counted in the bar.
TEST_F(TabwrkCopyKeys, RowsThatKeepTheirKeyAreCounted)
{
    openKeyed({{"k", "VARCHAR(5)"}}, {{"AB", "a"}, {"AC", "c"}});
    copy(QStringLiteral("AB"), QStringLiteral("AC"), {QStringLiteral("AC")});
    EXPECT_EQ(stored(QStringLiteral("1")), (QStringList{"AB|a", "AC|a"}));
    EXPECT_TRUE(barSays("1 von 2 Zeilen", "1 of 2 rows")) << barText().toStdString();

    // A row the copy inserted inside its own range is read again and lands
    // on itself: it is none of the range's rows, and none kept its key.
    openKeyed({{"k", "VARCHAR(5)"}}, {{"A1", "a"}, {"A9", "c"}});
    copy(QStringLiteral("A1"), QStringLiteral("A9"), {QStringLiteral(",5")});
    EXPECT_EQ(stored(QStringLiteral("1")), (QStringList{"A1|a", "A5|c", "A9|c"}));
    EXPECT_FALSE(barSays("behielten ihren", "kept their key")) << barText().toStdString();
    EXPECT_FALSE(barSays("nichts kopiert", "nothing copied")) << barText().toStdString();
}

// The split-field editor works on code tables; on any other table it is
// refused before the range dialog, with nothing written.
TEST_F(TabwrkCopyKeys, SplitFieldChangeOnATableThatIsNoCodeTableIsRefused)
{
    openKeyed({{"k", "VARCHAR(5)"}}, {{"A1", "a"}, {"A2", "b"}});
    int runs = 0;
    GSplitEditRunner saved = SetSplitEditRunner([&](QTB_SPLITFLD &) { ++runs; });
    mark(QStringLiteral("A1"), QStringLiteral("A2"));
    EXPECT_NO_THROW(window->GSoftkey1SoftKeyPress(30));
    window->TDSChange();
    SetSplitEditRunner(saved);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(rangeRuns, 0);
    EXPECT_TRUE(barSays("keine Codetabelle", "not a code table")) << barText().toStdString();
    EXPECT_TRUE(shownTexts.isEmpty()) << shownTexts.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(stored(QStringLiteral("1")), (QStringList{"A1|a", "A2|b"}));
}

// Back on page 1 after statements of the SQL page changed the open table,
// the grid shows the stored rows, and an edit in it writes the row shown.
TEST_F(TabwrkCopyKeys, TheGridShowsWhatTheSqlPageChanged)
{
    openKeyed({{"k", "VARCHAR(5)"}}, {{"A1", "a"}, {"A2", "b"}, {"A3", "c"}});
    ASSERT_EQ(gridRows(), (QStringList{"A1|a", "A2|b", "A3|c"}));
    window->PageControl1Change(1);
    window->SqlMemo()->setPlainText(QStringLiteral("UPDATE keyed SET info = 'X' WHERE k = 'A2'"));
    window->GSoftkey1SoftKeyPress(2);
    window->SqlMemo()->setPlainText(QStringLiteral("DELETE FROM keyed WHERE k = 'A1'"));
    window->GSoftkey1SoftKeyPress(2);
    window->PageControl1Change(0);
    EXPECT_EQ(gridRows(), (QStringList{"A2|X", "A3|c"}));

    QAbstractItemModel *model = window->Grid()->model();
    ASSERT_TRUE(model->setData(model->index(1, 1), QStringLiteral("EDIT"), Qt::EditRole));
    EXPECT_EQ(stored(QStringLiteral("1")), (QStringList{"A2|X", "A3|EDIT"}));
    EXPECT_EQ(gridRows(), (QStringList{"A2|X", "A3|EDIT"}));
}

}  // namespace
