// The query cursor under a mixed run of moves, changes, deletes and inserts,
// its own and another's: after each step a walk forward meets every row of
// the table once, a walk back meets them in the reverse order, and the row
// the cursor stood on is found at its record number.

#include "dbtest.h"

#include <random>

using namespace dbtest;

namespace {

class QueryCursorMixedTest : public DbTest {
protected:
    QStringList tableKeys()
    {
        QStringList keys;
        for (const QVariantList &row : db->selectAll("SELECT k FROM t"))
            keys.append(row.at(0).toString());
        keys.sort();
        return keys;
    }
    QVariant someKey(std::mt19937 &random)
    {
        const QList<QVariantList> rows = db->selectAll("SELECT k FROM t ORDER BY k");
        return rows.isEmpty() ? QVariant() : rows.at(int(random() % rows.size())).at(0);
    }
};

}  // namespace

TEST_F(QueryCursorMixedTest, EveryRowComesOnceWhateverTheCursorDid)
{
    struct Case {
        const char *table;
        bool keyed;  // the key can be changed
    };
    const Case cases[] = {
        {"CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)", true},
        {"CREATE TABLE t (k INTEGER NOT NULL PRIMARY KEY, v TEXT) WITHOUT ROWID", true},
        {"CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT)", true},
        {"CREATE TABLE t (k INTEGER, v TEXT)", false},
    };
    // Sorted by the statement, walked in an index, in table order, and sorted
    // the other way.
    const char *selects[] = {"SELECT * FROM t ORDER BY v, k", "SELECT * FROM t ORDER BY k", "SELECT * FROM t",
                             "SELECT v, k FROM t ORDER BY v DESC"};
    for (const Case &c : cases) {
        for (unsigned seed = 1; seed <= 200; ++seed) {
            SCOPED_TRACE(testing::Message() << c.table << ", seed " << seed);
            // The later seeds also take keys given up again, rows deleted and
            // inserted again or inserted by another, and an index on v that
            // the statements walk instead of sorting.
            const bool more = seed > 80;
            db->exec("DROP TABLE IF EXISTS t");
            db->exec(c.table);
            if (more && seed % 2 == 0)
                db->exec("CREATE INDEX t_ix1 ON t (v)");
            db->invalidateCatalogue();
            std::mt19937 random(seed);
            auto someValue = [&random] { return QString::number(random() % 100); };
            int newKey = 1;
            for (; newKey <= 6; ++newKey)
                db->exec("INSERT INTO t VALUES (?, ?)", {newKey, someValue()});
            QueryCursor q(db);
            q.setSql(selects[seed % 4]);
            q.open();
            q.first();
            QStringList steps;
            QVariantList givenUp;  // keys that rows had
            auto noteKey = [&q, &givenUp] {
                if (!q.isEmpty())
                    givenUp.append(q.value("k"));
            };
            for (int i = 0; i < 30; ++i) {
                const int what = int(random() % (more ? 15 : 12));
                bool standsInPlace = true;  // the current row is at its record number
                switch (what) {
                case 0: q.first(); steps << "first"; break;
                case 1: q.next(); steps << "next"; break;
                case 2: q.prior(); steps << "prior"; break;
                case 3: q.last(); steps << "last"; break;
                case 4:
                case 5:
                    if (q.isEmpty() || (what == 5 && !c.keyed))
                        continue;
                    if (what == 5)
                        noteKey();
                    q.edit();
                    if (what == 4)
                        q.setValue("v", someValue());
                    else
                        q.setValue("k", newKey++);
                    q.post();
                    steps << (what == 4 ? "change" : "new key");
                    break;
                case 6:
                    if (q.isEmpty())
                        continue;
                    noteKey();
                    q.remove();
                    steps << "delete";
                    break;
                case 7:
                    // A row inserted stands in for the current one until the
                    // cursor moves; the statement brings it where it sorts.
                    q.insert();
                    q.setValue("k", newKey++);
                    q.setValue("v", someValue());
                    q.post();
                    standsInPlace = false;
                    steps << "insert";
                    break;
                case 8:
                    db->begin();  // lets the running statement go
                    db->commit();
                    steps << "let go";
                    break;
                case 9:
                    q.locate({"v"}, {someValue()}, true);
                    steps << "locate";
                    break;
                case 10:
                case 11: {
                    const QVariant key = someKey(random);
                    if (key.isNull())
                        continue;
                    if (what == 10) {
                        givenUp.append(key);
                        db->exec("DELETE FROM t WHERE k = ?", {key});
                    } else
                        db->exec("UPDATE t SET v = ? WHERE k = ?", {someValue(), key});
                    standsInPlace = false;
                    steps << (what == 10 ? "deleted by another" : "changed by another");
                    break;
                }
                case 12: {
                    const QVariant key = someKey(random);
                    if (key.isNull())
                        continue;
                    db->exec("DELETE FROM t WHERE k = ?", {key});
                    db->exec("INSERT INTO t VALUES (?, ?)", {key, someValue()});
                    standsInPlace = false;
                    steps << "deleted and inserted again by another";
                    break;
                }
                case 13:
                    db->exec("INSERT INTO t VALUES (?, ?)", {newKey++, someValue()});
                    standsInPlace = false;
                    steps << "inserted by another";
                    break;
                case 14: {
                    // A key another row had, through the cursor or by another.
                    QVariant key;
                    for (const QVariant &had : std::as_const(givenUp))
                        if (!tableKeys().contains(had.toString()))
                            key = had;
                    if (key.isNull() || q.isEmpty())
                        continue;
                    if (c.keyed && random() % 2) {
                        q.edit();
                        q.setValue("k", key);
                        q.post();
                        steps << "key of another row";
                    } else {
                        db->exec("INSERT INTO t VALUES (?, ?)", {key, someValue()});
                        standsInPlace = false;
                        steps << "key of another row inserted by another";
                    }
                    break;
                }
                }
                SCOPED_TRACE(steps.join(QStringLiteral(", ")).toStdString());
                const bool empty = q.isEmpty();
                const QString key = empty ? QString() : q.value("k").toString();
                const int recNo = q.recNo();
                QStringList forward, back;
                for (q.first(); !q.eof() && forward.size() < 100; q.next())
                    forward.append(q.value("k").toString());
                for (q.last(); !q.bof() && back.size() < 100; q.prior())
                    back.prepend(q.value("k").toString());
                QStringList sorted = forward;
                sorted.sort();
                ASSERT_EQ(sorted, tableKeys());
                ASSERT_EQ(back, forward);
                if (!empty && standsInPlace) {
                    ASSERT_GE(recNo, 1);
                    ASSERT_EQ(forward.value(recNo - 1), key);
                }
                // Back on that row, by steps.
                if (forward.contains(key))
                    for (q.first(); q.value("k").toString() != key;)
                        q.next();
            }
        }
    }
}
