// The table editor open on a table whose columns another program changes:
// moving on, saving an edit and opening the table again give the current
// columns or a message that says the table changed, and an edit lands in
// the field it was made in.

#include "tabwrkfixture.h"

#include "otherprogram.h"

namespace {

using TabwrkSchema = TabwrkFixture;

QStringList fieldNames(const platform::db::DataSet &ds)
{
    QStringList names;
    for (const platform::db::FieldDef &f : ds.fields())
        names.append(f.name);
    return names;
}

TEST_F(TabwrkSchema, TableChangedByAnotherProgramWhileOpen)
{
    struct Case {
        const char *sql;
        QStringList fields;
    };
    const Case cases[] = {
        {"ALTER TABLE probe ADD COLUMN c VARCHAR(4)", {"k", "a", "b", "c"}},
        {"ALTER TABLE probe DROP COLUMN b", {"k", "a"}},
        {"ALTER TABLE probe RENAME COLUMN b TO x", {"k", "a", "x"}},
        {"DROP TABLE probe; CREATE TABLE probe (k INTEGER NOT NULL, b VARCHAR(10), a VARCHAR(10), "
         "PRIMARY KEY (k)) WITHOUT ROWID; INSERT INTO probe VALUES (1, 'b1', 'a1'), (2, 'b2', 'a2')",
         {"k", "b", "a"}},
    };
    auto db = database(QStringLiteral("vxadaten"));
    const QString file = db->filePath();
    for (const Case &change : cases) {
        for (const bool letGo : {false, true}) {
            SCOPED_TRACE(change.sql);
            SCOPED_TRACE(letGo ? "statement let go meanwhile" : "statement running");
            db->exec("DROP TABLE IF EXISTS probe");
            db->exec("CREATE TABLE probe (k INTEGER NOT NULL, a VARCHAR(10), b VARCHAR(10), PRIMARY KEY (k)) "
                     "WITHOUT ROWID");
            db->exec("INSERT INTO probe VALUES (1, 'a1', 'b1'), (2, 'a2', 'b2')");
            TGTabwrk &w = open(QStringLiteral("vxadaten"), QStringLiteral("probe"));
            platform::db::DataSet *ds = w.DRW()->ChannelDataSource(w.EditChannel())->DataSet();
            ASSERT_TRUE(ds && ds->isOpen());
            ds->first();
            runAsOtherProgram(file, change.sql);
            if (letGo)
                db->changeStamp();  // as the idle release does

            // Moving on and editing: the value is written in its field, or
            // the user is told why not.
            shownTexts.clear();
            QString failure;
            try {
                ds->next();
                ds->edit();
                ds->setValue(QStringLiteral("a"), QStringLiteral("edited"));
                w.TBLRecordSave();
            } catch (const std::exception &error) {
                failure = QString::fromUtf8(error.what());
            }
            const QString a = db->selectAll("SELECT a FROM probe WHERE k = 2").value(0).value(0).toString();
            if (!failure.isEmpty()) {
                EXPECT_TRUE(failure.contains("has been changed since it was opened")) << failure.toStdString();
            }
            if (a != "edited") {
                EXPECT_FALSE(failure.isEmpty() && shownTexts.isEmpty()) << "an edit lost without a message";
            }
            if (change.fields.contains("b")) {
                EXPECT_NE(db->selectAll("SELECT b FROM probe WHERE k = 2").value(0).value(0).toString(), "edited");
            }

            // Opened again: the current columns.
            w.MSetTable();
            ds = w.DRW()->ChannelDataSource(w.EditChannel())->DataSet();
            ASSERT_TRUE(ds && ds->isOpen());
            EXPECT_EQ(fieldNames(*ds), change.fields);
            ds->first();
            EXPECT_EQ(ds->value(QStringLiteral("a")).toString(), "a1");
            window.reset();
        }
    }
}

}  // namespace
