// Values of each kind picked from table help in the table editor: into a
// column of the grid, stored and read back by SQL, and into the tab
// argument's input line. The split-field editor's are with its own tests.

#include "tabwrkfixture.h"

#include "gdatasetmodel.h"
#include "gdbgrid.h"
#include "gformatsettings.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "ginputreal.h"
#include "helpvalues.h"

namespace {

class TabwrkPicked : public TabwrkFixture {
protected:
    void SetUp() override
    {
        TabwrkFixture::SetUp();
        formatSettings().decimalMark = QLatin1Char(',');
        helpvalues::createTable();
        database()->exec(QStringLiteral(
            "CREATE TABLE \"ziel\" (\"k\" VARCHAR(10) NOT NULL, \"txt\" VARCHAR(30), \"tag\" DATE, \"zeit\" TIME, "
            "\"moment\" TIMESTAMP, \"ja\" BOOLEAN, \"satz\" DOUBLE, PRIMARY KEY (\"k\")) WITHOUT ROWID"));
        database()->exec(QStringLiteral("INSERT INTO ziel (k) VALUES ('Z')"));
        database()->invalidateCatalogue();
        m_savedRunner = SetHlpViewRunner([this](GHLPView &view) { helpvalues::pick(view); });
    }
    void TearDown() override
    {
        SetHlpViewRunner(m_savedRunner);
        TabwrkFixture::TearDown();
    }

    // Help for the column of table "ziel" from the given field of the help table.
    void helpOn(const QString &column, const QString &field)
    {
        database()->exec(QStringLiteral("DELETE FROM gadm000 WHERE verwend = 'HLP01' AND master = 'ZIEL' AND slave = ?"),
                         {column});
        helpvalues::defineHelp(window ? window->DRW() : nullptr, QStringLiteral("HLP01"), QStringLiteral("ZIEL"),
                               column, 10, field);
    }

    // Picks into the column of the grid's first row and posts the row.
    void pickInto(const QString &column)
    {
        TGTabwrk &w = *window;
        GDataSetModel *model = w.Grid()->DataModel();
        ASSERT_NE(model, nullptr);
        const GDBTableProperty *desc = w.DRW()->DBTabList.Desc(w.EditChannel());
        ASSERT_NE(desc, nullptr);
        int gridColumn = -1;
        for (int c = 0; c < model->columnCount(); ++c) {
            const int field = model->FieldOf(c);
            if (field >= 0 && field < desc->FieldDesc.size() && desc->FieldDesc.at(field).FieldName == column)
                gridColumn = c;
        }
        ASSERT_GE(gridColumn, 0) << column.toStdString();
        w.DBBGrid1Enter();
        w.Grid()->setCurrentIndex(model->index(0, gridColumn));
        w.DBBGrid1ColEnter();
        w.GSoftkey1SoftKeyPress(1);
        w.GSoftkey1SoftKeyPress(998);
    }

    QVariant stored(const QString &column)
    {
        return database()->selectAll(QStringLiteral("SELECT \"%1\" FROM ziel WHERE k = 'Z'").arg(column)).value(0).value(0);
    }

private:
    GHLPViewRunner m_savedRunner;
};

// A value picked into a text column is stored as the editor and the viewer
// show it, not in the engine's own form ("2024-06-15", "true", "2.5").
TEST_F(TabwrkPicked, AValueOfEachKindGoesIntoATextColumnAsShown)
{
    open(QStringLiteral("qkuRtuiqq"), QStringLiteral("ziel"));
    for (const helpvalues::Kind &kind : helpvalues::kinds()) {
        SCOPED_TRACE(kind.field);
        helpOn(QStringLiteral("txt"), QLatin1String(kind.field));
        pickInto(QStringLiteral("txt"));
        EXPECT_EQ(stored(QStringLiteral("txt")).toString(), kind.shown);
    }
}

// A value picked into a column of its own kind is stored as the help table
// holds it.
TEST_F(TabwrkPicked, AValueOfEachKindGoesIntoAColumnOfItsKindAsStored)
{
    open(QStringLiteral("qkuRtuiqq"), QStringLiteral("ziel"));
    const QList<QVariantList> help = database()->selectAll(
        QStringLiteral("SELECT tag, zeit, moment, ja, satz FROM hwerte WHERE k = 'A'"));
    ASSERT_EQ(help.size(), 1);
    for (int i = 0; i < helpvalues::kinds().size(); ++i) {
        const QString field = QLatin1String(helpvalues::kinds().at(i).field);
        SCOPED_TRACE(field.toStdString());
        helpOn(field, field);
        pickInto(field);
        EXPECT_EQ(stored(field), help.at(0).at(i));
    }
}

// A NULL picked from a column of the help row is no value: the column
// keeps what it held.
TEST_F(TabwrkPicked, APickedNullLeavesTheColumnAsItWas)
{
    database()->exec(QStringLiteral("UPDATE ziel SET txt = 'alt' WHERE k = 'Z'"));
    open(QStringLiteral("qkuRtuiqq"), QStringLiteral("ziel"));
    helpOn(QStringLiteral("txt"), QStringLiteral("leer"));
    pickInto(QStringLiteral("txt"));
    EXPECT_EQ(stored(QStringLiteral("txt")).toString(), "alt");
}

// The tab argument's help is table help; the argument picked there goes into
// the input line instead of being dropped.
TEST_F(TabwrkPicked, AnArgumentPickedFromTheTabArgumentsTableHelpIsKept)
{
    TGTabwrk &w = open();
    helpvalues::defineHelp(w.DRW(), QStringLiteral("HLP02"), QStringLiteral("TABARG"), QStringLiteral("ARG"), 10,
                           QStringLiteral("tag"));
    GHLPData &help = w.EdtiTabArg()->HlpData();
    help.HlpVerwend = QStringLiteral("HLP02");
    help.HlpMaster = QStringLiteral("TABARG");
    help.HlpSlave = QStringLiteral("ARG");
    w.IpvOnClick(w.EdtiTabArg());
    ASSERT_EQ(w.FocusPos(), TGTabwrk::fpTabArg);
    w.GSoftkey1SoftKeyPress(1);
    EXPECT_EQ(w.InputLine()->EditText(), "15.06.2024");
    EXPECT_TRUE(w.InputLine()->isModified());
}

}  // namespace
