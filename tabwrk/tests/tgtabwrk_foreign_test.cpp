// The table editor on tables that other programs made in the suite's
// database files: odd names, a key in another order than the columns, no
// key at all. An edit and a delete land on the row the grid shows.

#include "tabwrkfixture.h"

#include "gdatasetmodel.h"
#include "gmessagebar.h"

#include <QLabel>

namespace {

using TabwrkForeign = TabwrkFixture;

QString quotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

TEST_F(TabwrkForeign, EditAndDeleteLandOnTheRowShown)
{
    const QString odd = QStringLiteral("we[i]rd \"name\" ÄÖ");
    auto db = database(QStringLiteral("vxadaten"));
    db->exec(QStringLiteral("CREATE TABLE %1 (\"order\" VARCHAR(10), \"group\" INTEGER, \"select\" VARCHAR(10), "
                            "\"a b\" VARCHAR(10), PRIMARY KEY (\"group\", \"order\")) WITHOUT ROWID")
                 .arg(quotedName(odd)));
    db->exec(QStringLiteral("INSERT INTO %1 VALUES ('o1', 2, 's', 'r2'), ('o0', 3, 's', 'r3'), ('o2', 1, 's', 'r1')")
                 .arg(quotedName(odd)));
    db->exec(QStringLiteral("CREATE TABLE \"no key\" (\"a\" VARCHAR(10), \"a b\" VARCHAR(10))"));
    db->exec(QStringLiteral("INSERT INTO \"no key\" VALUES ('x', 'r1'), ('x', 'r2'), ('x', 'r3')"));
    db->invalidateCatalogue();

    for (const QString &table : {odd, QStringLiteral("no key")}) {
        SCOPED_TRACE(table.toStdString());
        TGTabwrk &w = open(QStringLiteral("vxadaten"), table);
        platform::db::DataSet *ds = w.DRW()->ChannelDataSource(w.EditChannel())->DataSet();
        ASSERT_TRUE(ds && ds->isOpen());
        ds->first();
        ds->next();
        ASSERT_EQ(ds->value(QStringLiteral("a b")).toString(), "r2");
        ds->edit();
        ds->setValue(QStringLiteral("a b"), QStringLiteral("changed"));
        w.TBLRecordSave();
        const QString select = QStringLiteral("SELECT \"a b\" FROM %1 ORDER BY 1").arg(quotedName(table));
        auto column = [&] {
            QStringList values;
            for (const QVariantList &row : db->selectAll(select))
                values.append(row.at(0).toString());
            return values;
        };
        EXPECT_EQ(column(), (QStringList{"changed", "r1", "r3"}));
        EXPECT_EQ(ds->value(QStringLiteral("a b")).toString(), "changed");

        answers = {0};  // Yes
        w.GSoftkey1SoftKeyPress(8);
        EXPECT_EQ(column(), (QStringList{"r1", "r3"}));
        EXPECT_TRUE(w.MessageBar()->MessagePanel()->text().contains("gelöscht"));
    }
}

}  // namespace
