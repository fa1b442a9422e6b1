#include "gdrw_fixture.h"

#include "platform/os/clock.h"

#include <sqlite3.h>

namespace {

using namespace drwtest;

const QDateTime kNow(QDate(2001, 5, 17), QTime(14, 30, 59));

class GDRWWriteTest : public DrwTest {
protected:
    void SetUp() override
    {
        DrwTest::SetUp();
        addCode(*appl, "gtab000", "T1", "a", 1, "old");
        addCode(*sys, "gtab000", "T1", "a", 1, "old");
        activate();
    }

    GSearch op(GSource src, int typ, int msg = 1)
    {
        GSearch s;
        s.SetSearch(src, 0, typ, 1, 1, msg);
        drw->DBSSearch(s);
        return s;
    }

    void setRow(int channel, const QString &tab, const QString &arg, int nr, const QString &funktion)
    {
        EXPECT_TRUE(drw->SetFieldValue(channel, "tab", -1, tab));
        EXPECT_TRUE(drw->SetFieldValue(channel, "tab_arg", -1, arg));
        EXPECT_TRUE(drw->SetFieldValue(channel, "lfdnr", -1, nr));
        EXPECT_TRUE(drw->SetFieldValue(channel, "funktion", -1, funktion));
    }

    QVariantList row(Connection &db, const QString &tab, const QString &arg)
    {
        return db.selectAll("SELECT funktion, port, user_name, datum_first, datum_change FROM gtab000 "
                            "WHERE tab = ? AND tab_arg = ?",
                            {tab, arg})
            .value(0);
    }
};

// Table and query channels write alike; the stamps go into the row.
TEST_F(GDRWWriteTest, InsertEditDeleteWithStamps)
{
    platform::os::FixedClock clock(kNow);
    struct Kind {
        GSource src;
        Connection *db;
    };
    for (const Kind &k : {Kind{seAct00, appl.get()}, Kind{seSysTab, sys.get()}}) {
        const int ch = run(k.src, 1, 1, 0).Kanal;
        op(k.src, 3);
        setRow(ch, "T2", "new", 1, "inserted");
        drw->StampRecord(1, ch);
        op(k.src, 5);
        EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
        QVariantList r = row(*k.db, "T2", "new");
        ASSERT_EQ(r.size(), 5);
        EXPECT_EQ(r[0].toString(), "inserted");
        EXPECT_EQ(r[1].toString(), "0007");
        EXPECT_EQ(r[2].toString(), "anna");
        EXPECT_EQ(r[3].toString(), "2001.05.17 14:30");
        EXPECT_TRUE(r[4].toString().isEmpty());

        run(k.src, 1, 1, 0);  // stands on T1 a 1
        op(k.src, 7);
        EXPECT_TRUE(drw->SetFieldValue(ch, "funktion", -1, "edited"));
        drw->StampRecord(2, ch);
        op(k.src, 5);
        r = row(*k.db, "T1", "a");
        EXPECT_EQ(r[0].toString(), "edited");
        EXPECT_EQ(r[4].toString(), "2001.05.17 14:30");
        EXPECT_TRUE(r[3].toString().isEmpty()) << "an edit leaves datum_first";

        run(k.src, 1, 1, 0);
        op(k.src, 4);
        EXPECT_EQ(rowCount(*k.db, "gtab000"), 1);
        EXPECT_TRUE(row(*k.db, "T1", "a").isEmpty());
        EXPECT_EQ(G_DB_ERROR, 0);
    }
}

TEST_F(GDRWWriteTest, CancelLosesThePendingRow)
{
    for (GSource src : {seAct00, seSysTab}) {
        Connection &db = src == seAct00 ? *appl : *sys;
        const int ch = run(src, 1, 1, 0).Kanal;
        op(src, 3);
        setRow(ch, "T9", "x", 1, "cancelled");
        op(src, 8);
        EXPECT_EQ(rowCount(db, "gtab000"), 1) << ch;
        op(src, 7);
        drw->SetFieldValue(ch, "funktion", -1, "not kept");
        op(src, 8);
        EXPECT_EQ(row(db, "T1", "a").value(0).toString(), "old") << ch;
        EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
    }
}

// A query channel whose driver text is "Paradox" posts nothing; a table
// channel of that driver posts as any other.
TEST_F(GDRWWriteTest, PostOnAParadoxQueryChannelWritesNothing)
{
    struct Case {
        GSource src;
        GAccessType kind;
        int rows;  // of gtab000 after the post
    };
    for (const Case &c : {Case{seAct06, atQuery, 1}, Case{seAct07, atTable, 2}}) {
        GSearch s;
        s.SetSearch(c.src, 0, 1, 1, 0, 1);
        drw->DefineChannel(nullptr, s, "VXAPPL", "gtab000", "Paradox", c.kind);
        op(c.src, 3);
        setRow(s.Kanal, "T3", QStringLiteral("p%1").arg(c.kind), 1, "posted");
        op(c.src, 5);
        EXPECT_EQ(rowCount(*appl, "gtab000"), c.rows) << c.kind;
        EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
        op(c.src, 8);
    }
}

TEST_F(GDRWWriteTest, FailuresAreRecordedWithChannelAndTable)
{
    struct Case {
        const char *name;
        int typ;
        bool raisesFlag;
    };
    // A duplicate key fails the post (Typ 5, flag raised); an edit fails on
    // an empty table (Typ 7 records only the text); a delete there fails
    // too, raises the flag and is shown as well.
    const int ch = run(seAct00, 1, 1, 0).Kanal;
    op(seAct00, 3);
    setRow(ch, "T1", "a", 1, "duplicate");
    op(seAct00, 5);
    EXPECT_EQ(G_DB_ERROR, 1);
    EXPECT_TRUE(G_DB_ERRTEXT.startsWith("Channel:20 Table:gtab000\r\n")) << G_DB_ERRTEXT.toStdString();
    op(seAct00, 8);

    appl->exec("DELETE FROM gtab000");
    run(seAct00, 1, 1, 0);
    const Case cases[] = {{"edit", 7, false}, {"delete", 4, true}};
    for (const Case &c : cases) {
        G_DB_ERROR = 0;
        G_DB_ERRTEXT.clear();
        testUi()->clear();
        op(seAct00, c.typ);
        EXPECT_TRUE(G_DB_ERRTEXT.startsWith("Channel:20 Table:gtab000\r\n")) << c.name;
        EXPECT_EQ(G_DB_ERROR, c.raisesFlag ? 1 : 0) << c.name;
    }
    EXPECT_EQ(testUi()->messageTexts().size(), 1) << "the failed delete is shown";

    // With Msg 0 nothing raises the flag.
    G_DB_ERROR = 0;
    op(seAct00, 4, 0);
    EXPECT_EQ(G_DB_ERROR, 0);
    // The flag passed in is the one raised.
    int own = 0;
    GSearch s;
    s.SetSearch(seAct00, 0, 4, 1, 1, 1);
    drw->DBSSearch(s, own);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(G_DB_ERROR, 0);
}

TEST_F(GDRWWriteTest, StampsSkipMissingFields)
{
    TableDef t;
    t.name = "nostamp";
    t.fields = {field("k", FieldType::String, 5), field("port", FieldType::String, 4),
                field("user_name", FieldType::String, 20), field("datum_first", FieldType::String, 16)};
    t.indexes = {index("primary", {"k"}, true)};
    appl->createTable(t);
    platform::os::FixedClock clock(kNow);
    GSearch s;
    s.SetSearch(seAct09, 0, 3, 1, 0, 1);
    drw->DefineChannel(nullptr, s, "VXAPPL", "nostamp", "none", atTable);
    drw->SetFieldValue(s.Kanal, "k", -1, "x");
    drw->StampRecord(1, s.Kanal);
    s.Typ = 5;
    s.Stat = 1;
    drw->DBSSearch(s);
    const auto rows = appl->selectAll("SELECT port, user_name, datum_first FROM nostamp");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QVariantList{"0007", "anna", "2001.05.17 14:30"}));
}

// A user name longer than the stamp field goes in cut to the field: left
// out, an edited row kept the name of whoever changed it before.
TEST_F(GDRWWriteTest, ALongUserNameIsStampedCutToItsField)
{
    platform::os::FixedClock clock(kNow);
    const QString longName = QStringLiteral("firstname.lastname.department@company.example");
    ASSERT_GT(longName.size(), drw->GetFieldSize(run(seAct00, 1, 1, 0).Kanal, "user_name"));
    G_USERNAME = longName;
    const int ch = run(seAct00, 1, 1, 0).Kanal;  // stands on T1 a 1, stamped by anna
    const int size = drw->GetFieldSize(ch, "user_name");
    op(seAct00, 7);
    EXPECT_TRUE(drw->SetFieldValue(ch, "funktion", -1, "edited"));
    drw->StampRecord(2, ch);
    op(seAct00, 5);
    EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
    const QVariantList r = row(*appl, "T1", "a");
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0].toString(), "edited");
    EXPECT_EQ(r[2].toString(), longName.left(size));
}

// A table whose stamp field is named in capitals takes the user name cut
// to that field as well; the name's stamp was left out before.
TEST_F(GDRWWriteTest, ALongUserNameIsCutToAStampFieldNamedInAnotherCase)
{
    platform::os::FixedClock clock(kNow);
    TableDef table = codeTable(QStringLiteral("gupp000"));
    for (FieldDef &f : table.fields)
        f.name = f.name.toUpper();
    appl->createTable(table);
    addCode(*appl, "gupp000", "T1", "a", 1, "old");
    GSearch s;
    s.SetSearch(seAct06, 0, 1, 1, 0, 1);
    drw->DefineChannel(nullptr, s, "VXAPPL", "gupp000", "none", atTable);
    const QString longName = QStringLiteral("firstname.lastname.department@company.example");
    G_USERNAME = longName;
    op(seAct06, 7);
    EXPECT_TRUE(drw->SetFieldValue(s.Kanal, "funktion", -1, "edited"));
    drw->StampRecord(2, s.Kanal);
    op(seAct06, 5);
    EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
    const QVariantList r =
        appl->selectAll("SELECT FUNKTION, USER_NAME, DATUM_CHANGE FROM gupp000").value(0);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].toString(), "edited");
    EXPECT_EQ(r[1].toString(), longName.left(20));
    EXPECT_FALSE(r[2].toString().isEmpty());
}

// The field counts characters: a name of characters outside the basic
// plane that fits goes in whole, a longer one is cut after whole characters
// and never between a letter and its accent.
TEST_F(GDRWWriteTest, AUserNameIsCutToItsFieldByCharacters)
{
    platform::os::FixedClock clock(kNow);
    const int ch = run(seAct00, 1, 1, 0).Kanal;
    const int size = drw->GetFieldSize(ch, "user_name");
    ASSERT_GT(size, 1);
    const QString wide = QString::fromUcs4(U"\U0001D49C");  // two UTF-16 units
    struct Case {
        QString name;
        QString stored;
    };
    const Case cases[] = {
        {wide.repeated(size), wide.repeated(size)},
        {wide.repeated(size + 3), wide.repeated(size)},
        {QStringLiteral("\u00e9") + wide.repeated(size), QStringLiteral("\u00e9") + wide.repeated(size - 1)},
        // An accent given as a mark of its own is not cut off its letter.
        {wide.repeated(size - 1) + QStringLiteral("e\u0301"), wide.repeated(size - 1)},
        {wide.repeated(size - 2) + QStringLiteral("e\u0301"), wide.repeated(size - 2) + QStringLiteral("e\u0301")},
    };
    for (const Case &c : cases) {
        G_USERNAME = c.name;
        run(seAct00, 1, 1, 0);
        op(seAct00, 7);
        EXPECT_TRUE(drw->SetFieldValue(ch, "funktion", -1, "edited"));
        drw->StampRecord(2, ch);
        op(seAct00, 5);
        EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
        EXPECT_EQ(row(*appl, "T1", "a").value(2).toString(), c.stored);
    }
}

TEST_F(GDRWWriteTest, SetFieldValueByNameOrNumber)
{
    const int ch = run(seAct00, 1, 1, 0).Kanal;
    op(seAct00, 7);
    EXPECT_TRUE(drw->SetFieldValue(ch, "", 3, "by number"));
    EXPECT_FALSE(drw->SetFieldValue(ch, "nosuch", 3, "x")) << "a name that fails is not replaced by the number";
    EXPECT_FALSE(drw->SetFieldValue(ch, "", -1, "x"));
    EXPECT_FALSE(drw->SetFieldValue(ch, "lfdnr", -1, "abc"));
    EXPECT_FALSE(drw->SetFieldValue(ch, "tab", -1, "far too long"));
    op(seAct00, 5);
    EXPECT_EQ(row(*appl, "T1", "a").value(0).toString(), "by number");

    drw->PostFieldValue(ch, "nosuch", 3, "posted");
    EXPECT_EQ(row(*appl, "T1", "a").value(0).toString(), "posted");
    EXPECT_EQ(drw->GetFieldValue(ch, "nosuch", 3).toString(), "posted");
    EXPECT_EQ(drw->GetFieldValue(ch, "port", 4).toString(), " ") << "Null reads as one blank";
    EXPECT_ANY_THROW(drw->GetFieldValue(ch, "nosuch", 99));
}

TEST_F(GDRWWriteTest, MemoAndBlobFields)
{
    appl->exec("INSERT INTO mixed (A, M) VALUES ('k', ?)", {"line 1\r\nline 2\r\n"});
    GSearch s;
    s.SetSearch(seAct09, 0, 1, 1, 0, 1);
    drw->DefineChannel(nullptr, s, "VXAPPL", "mixed", "none", atTable);

    QStringList lines = {"stays?"};
    drw->GetMemoField(s.Kanal, "M", 5, lines);
    EXPECT_EQ(lines, (QStringList{"line 1", "line 2"}));

    QByteArray picture("\x00\x01\xffPNG", 6);
    EXPECT_TRUE(drw->BlobFieldStream(s.Kanal, "P", 3, picture));
    QByteArray back;
    EXPECT_TRUE(drw->BlobFieldStream(s.Kanal, "P", 0, back));
    EXPECT_EQ(back, picture);
    EXPECT_EQ(appl->selectAll("SELECT P FROM mixed").value(0).value(0).toByteArray(), picture);
    EXPECT_FALSE(drw->BlobFieldStream(s.Kanal, "B", 0, back)) << "no blob field";
    EXPECT_FALSE(drw->BlobFieldStream(s.Kanal, "nosuch", 0, back));
}

// Another program holds the write lock: the write fails clearly, the row
// stays pending, and posting again after the lock is gone writes it.
TEST_F(GDRWWriteTest, LockedDatabaseFailsClearlyAndLosesNothing)
{
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("appl.sqlite").toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const int ch = run(seAct00, 1, 1, 0).Kanal;
    op(seAct00, 3);
    setRow(ch, "T5", "locked", 1, "waits");
    op(seAct00, 5);
    EXPECT_EQ(G_DB_ERROR, 1);
    EXPECT_TRUE(G_DB_ERRTEXT.startsWith("Channel:20 Table:gtab000\r\n"));
    EXPECT_TRUE(G_DB_ERRTEXT.contains("locked", Qt::CaseInsensitive)) << G_DB_ERRTEXT.toStdString();

    EXPECT_FALSE(row(*appl, "T1", "a").isEmpty()) << "reading goes on";

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    G_DB_ERROR = 0;
    op(seAct00, 5);
    EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
    EXPECT_EQ(row(*appl, "T5", "locked").value(0).toString(), "waits");
    EXPECT_EQ(rowCount(*appl, "gtab000"), 2);
}

TEST_F(GDRWWriteTest, BlobWriteOnALockedDatabaseReportsFailure)
{
    appl->exec("INSERT INTO mixed (A) VALUES ('k')");
    GSearch s;
    s.SetSearch(seAct09, 0, 1, 1, 0, 1);
    drw->DefineChannel(nullptr, s, "VXAPPL", "mixed", "none", atTable);

    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("appl.sqlite").toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    QByteArray blob("data");
    EXPECT_FALSE(drw->BlobFieldStream(s.Kanal, "P", 3, blob));
    EXPECT_EQ(G_DB_ERROR, 1);
    EXPECT_TRUE(G_DB_ERRTEXT.startsWith("Channel:29 Table:mixed\r\n"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(drw->BlobFieldStream(s.Kanal, "P", 3, blob));
}

TEST_F(GDRWWriteTest, CommitEndsTheChannelsTransaction)
{
    const int ch = run(seAct00, 1, 1, 0).Kanal;
    drw->ChannelDatabase(ch)->begin();
    op(seAct00, 3);
    setRow(ch, "T7", "tx", 1, "in a transaction");
    op(seAct00, 5);
    EXPECT_TRUE(drw->ChannelDatabase(ch)->inTransaction());
    op(seAct00, 6);
    EXPECT_FALSE(drw->ChannelDatabase(ch)->inTransaction());
    op(seAct00, 6);  // nothing to commit: no failure
    EXPECT_EQ(G_DB_ERROR, 0);
    EXPECT_EQ(rowCount(*appl, "gtab000"), 2);
}

}  // namespace

// SQLite tells "Äpfel" and "äpfel" apart: a channel defined on the one after
// the other writes into the table it was defined on.
TEST_F(GDRWWriteTest, AChannelOnATableWhoseNameDiffersInTheCaseOfAnUmlautWritesThere)
{
    appl->exec("CREATE TABLE \"Äpfel\" (\"k\" VARCHAR(5) NOT NULL, \"v\" VARCHAR(10), PRIMARY KEY (\"k\")) WITHOUT ROWID");
    appl->exec("CREATE TABLE \"äpfel\" (\"k\" VARCHAR(5) NOT NULL, \"v\" VARCHAR(10), PRIMARY KEY (\"k\")) WITHOUT ROWID");
    appl->invalidateCatalogue();
    for (const char *table : {"Äpfel", "äpfel"}) {
        GSearch s;
        s.SetSearch(seAct09, 0, 3, 1, 0, 1);
        drw->DefineChannel(nullptr, s, "VXAPPL", QString::fromUtf8(table), "none", atTable);
        drw->SetFieldValue(s.Kanal, "k", -1, QString::fromUtf8(table));
        s.Typ = 5;
        s.Stat = 1;
        drw->DBSSearch(s);
    }
    EXPECT_EQ(appl->selectAll("SELECT k FROM \"Äpfel\""), (QList<QVariantList>{{QString::fromUtf8("Äpfel")}}));
    EXPECT_EQ(appl->selectAll("SELECT k FROM \"äpfel\""), (QList<QVariantList>{{QString::fromUtf8("äpfel")}}));
}
