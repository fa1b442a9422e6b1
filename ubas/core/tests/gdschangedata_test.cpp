#include "gdschangedata.h"

#include "gdrw_fixture.h"
#include "ubasfkt_testing.h"
#include "gerrors.h"

#include "platform/os/clock.h"

#include <QFile>

#include <sqlite3.h>

#include <chrono>
#include <thread>
#include <utility>

namespace {

using namespace drwtest;

const QDateTime kFirstDay(QDate(2024, 5, 17), QTime(14, 30, 5, 120));
const QDateTime kSecondDay(QDate(2024, 5, 18), QTime(9, 0));
const QString kAlias = QStringLiteral("VXAPPL");

// Keeps what a writer hands to the message bar.
class RecordingSink : public GMessageSink {
public:
    void SetFieldValues(const GValues &values) override
    {
        last.clear();
        for (int i = 0; i < values.Count(); ++i)
            last.append(values.GetValue(i));
    }
    QVariantList last;
};

TableDef table(const QString &name, const QList<FieldDef> &fields, const QStringList &key)
{
    TableDef t;
    t.name = name;
    t.fields = fields;
    if (!key.isEmpty())
        t.indexes = {index("primary", key, true)};
    return t;
}

class GDSChangeDataTest : public DrwTest {
protected:
    void SetUp() override
    {
        DrwTest::SetUp();
        platform::os::setFixedNow(kFirstDay);
    }

    void TearDown() override
    {
        platform::os::setFixedNow(std::nullopt);
        DrwTest::TearDown();
    }

    // A value-list writer on a table of the application database.
    void valueListWriter(const QString &tableName)
    {
        writer.Clear();
        writer.SetDRW(drw.get());
        writer.SrcKanal = seNo;
        writer.DstKanal = seAct05;
        writer.DstAliasName = kAlias;
        writer.DstTabName = tableName;
        writer.DstObject = troTable;
        writer.OpenDestination();
    }

    bool writeValues(const QStringList &names, const QVariantList &values)
    {
        writer.FldNames = names;
        writer.FldValues.Clear();
        for (const QVariant &v : values)
            writer.FldValues.AddValue(v);
        return writer.ExecuteChange();
    }

    bool writeCode(const QString &tab, const QString &arg, int nr, const QString &funktion)
    {
        return writeValues({"tab", "tab_arg", "lfdnr", "funktion"}, {tab, arg, nr, funktion});
    }

    // The source channel on a table, standing on its first row.
    void openSource(const QString &tableName)
    {
        GSearch s;
        s.Src = seVBSource;
        drw->OpenChannelAs(nullptr, kAlias, tableName, "none", s, atTable);
        run(seVBSource, 1, 1, 1);
    }

    void copyWriter(const QString &dstTable)
    {
        writer.Clear();
        writer.SetDRW(drw.get());
        writer.SetMsgBar(&sink);
        writer.SrcKanal = seVBSource;
        writer.DstKanal = seVBDest;
        writer.DstAliasName = kAlias;
        writer.DstTabName = dstTable;
        writer.SrcObject = troTable;
        writer.DstObject = troTable;
        writer.OpenDestination();
    }

    void newKeys(const QStringList &names, const QVariantList &values)
    {
        writer.FldNames = names;
        writer.FldValues.Clear();
        for (const QVariant &v : values)
            writer.FldValues.AddValue(v);
    }

    // The rows of a select, each as its values joined by "|"; NULL reads as
    // empty, as the data sets read it.
    QStringList rows(const QString &sql, const QVariantList &params = {})
    {
        QStringList out;
        for (const QVariantList &row : appl->selectAll(sql, params)) {
            QStringList values;
            for (const QVariant &v : row)
                values.append(v.toString());
            out.append(values.join(QLatin1Char('|')));
        }
        return out;
    }

    GDSChangeData writer;
    RecordingSink sink;
};

// ---- Value-list writes ----------------------------------------------------

TEST_F(GDSChangeDataTest, WritesByKeyInsertingThenChangingWithStamps)
{
    activate();
    valueListWriter("gtab000");
    ASSERT_TRUE(writeCode("AB", "x", 1, "first"));
    EXPECT_FALSE(writer.Found);
    const QString sql = "SELECT funktion, port, user_name, datum_first, datum_change FROM gtab000";
    EXPECT_EQ(rows(sql), (QStringList{"first|0007|anna|2024.05.17 14:30|"}));

    platform::os::setFixedNow(kSecondDay);
    G_PORT = "0008";
    ASSERT_TRUE(writeCode("AB", "x", 1, "second"));
    EXPECT_TRUE(writer.Found);
    EXPECT_EQ(writer.ErrorState, 0);
    EXPECT_EQ(rows(sql), (QStringList{"second|0008|anna|2024.05.17 14:30|2024.05.18 09:00"}));

    // A key beside it is a row of its own.
    ASSERT_TRUE(writeCode("AB", "x", 2, "third"));
    EXPECT_EQ(rowCount(*appl, "gtab000"), 2);
}

TEST_F(GDSChangeDataTest, FieldThatCannotBeSetCancelsTheRow)
{
    addCode(*appl, "gtab000", "AB", "x", 1, "kept");
    activate();
    valueListWriter("gtab000");
    struct Case {
        const char *what;
        QStringList names;
        QVariantList values;
        const char *named;
    };
    const Case cases[] = {
        {"unknown field on the existing row", {"tab", "tab_arg", "lfdnr", "nosuch"}, {"AB", "x", 1, "v"}, "nosuch"},
        {"unknown field on a new row", {"tab", "tab_arg", "lfdnr", "nosuch"}, {"AB", "y", 1, "v"}, "nosuch"},
        {"value too long", {"tab", "tab_arg", "lfdnr", "funktion"}, {"AB", "x", 1, QString(300, 'z')}, "funktion"},
        {"number that is none", {"tab", "tab_arg", "lfdnr", "funktion"}, {"AB", "z", "abc", "v"}, "lfdnr"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        G_DB_ERROR = 0;
        EXPECT_FALSE(writeValues(c.names, c.values));
        EXPECT_EQ(writer.ErrorState, 1);
        EXPECT_EQ(G_DB_ERROR, 1);
        EXPECT_TRUE(G_DB_ERRTEXT.startsWith("Channel:25 Table:gtab000\r\n")) << G_DB_ERRTEXT.toStdString();
        EXPECT_TRUE(G_DB_ERRTEXT.contains(QLatin1String(c.named))) << G_DB_ERRTEXT.toStdString();
        EXPECT_EQ(rows("SELECT tab_arg, funktion FROM gtab000"), (QStringList{"x|kept"}));
    }
}

TEST_F(GDSChangeDataTest, DebugOptionShowsChannelModeAndFields)
{
    activate();
    valueListWriter("gtab000");
    G_DBG_APLOPTION = true;
    ASSERT_TRUE(writeCode("AB", "x", 1, "f"));
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_EQ(testUi()->messageTexts().first(),
              "Kanal:25\nSchreibmodus:3\ntab=AB--True\ntab_arg=x--True\nlfdnr=1--True\nfunktion=f--True");
}

// ---- Failures and the error flag -----------------------------------------

// After a refused post the row is gone, the failure is reported, and the
// next row of the series is written.
void expectReportedFailure(bool result, const GDSChangeData &writer, const char *cause)
{
    EXPECT_FALSE(result);
    EXPECT_EQ(writer.ErrorState, 1);
    EXPECT_EQ(G_DB_ERROR, 1);
    EXPECT_TRUE(G_DB_ERRTEXT.startsWith("Channel:25 Table:")) << G_DB_ERRTEXT.toStdString();
    EXPECT_TRUE(G_DB_ERRTEXT.contains(QLatin1String(cause), Qt::CaseInsensitive)) << G_DB_ERRTEXT.toStdString();
}

TEST_F(GDSChangeDataTest, KeyViolationOnPostIsReportedAndTheSeriesGoesOn)
{
    TableDef t = codeTable("uniq");
    t.indexes[1].unique = true;  // funktion may occur once
    appl->createTable(t);
    addCode(*appl, "uniq", "AB", "x", 1, "same");
    activate();
    valueListWriter("uniq");

    expectReportedFailure(writeCode("AB", "y", 1, "same"), writer, "Key violation");
    EXPECT_EQ(rows("SELECT tab_arg FROM uniq"), (QStringList{"x"}));

    EXPECT_TRUE(writeCode("AB", "z", 1, "other"));
    EXPECT_EQ(writer.ErrorState, 0);
    EXPECT_EQ(G_DB_ERROR, 1);  // raised by the failure, kept for the caller
    EXPECT_EQ(rows("SELECT tab_arg FROM uniq ORDER BY tab_arg"), (QStringList{"x", "z"}));
}

TEST_F(GDSChangeDataTest, LockedDatabaseOnPostIsReported)
{
    activate();
    valueListWriter("gtab000");
    drw->ChannelDatabase(SourceChannel(seAct05))->setBusyTimeout(50);
    {
        DatabaseWriteLock lock(dir.file("appl.sqlite"));
        expectReportedFailure(writeCode("AB", "x", 1, "locked out"), writer, "locked");
    }
    EXPECT_EQ(rowCount(*appl, "gtab000"), 0);
    ASSERT_TRUE(writeCode("AB", "x", 1, "after"));
    EXPECT_EQ(rows("SELECT funktion FROM gtab000"), (QStringList{"after"}));
}

// Another program inserts the key while the write waits for the database:
// the write then finds that row and changes it, instead of inserting it a
// second time and failing on the key.
TEST_F(GDSChangeDataTest, KeyInsertedMeanwhileByAnotherProgramIsChanged)
{
    activate();
    valueListWriter("gtab000");
    drw->ChannelDatabase(SourceChannel(seAct05))->setBusyTimeout(5000);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dir.file("appl.sqlite").toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread otherProgram([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "INSERT INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES ('AB', 'x', 1, 'theirs')",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    const bool written = writeCode("AB", "x", 1, "ours");
    otherProgram.join();
    sqlite3_close(other);

    EXPECT_TRUE(written) << G_DB_ERRTEXT.toStdString();
    EXPECT_EQ(writer.ErrorState, 0);
    EXPECT_EQ(rows("SELECT funktion FROM gtab000"), (QStringList{"ours"}));
    EXPECT_FALSE(drw->ChannelDatabase(SourceChannel(seAct05))->inTransaction());
}

TEST_F(GDSChangeDataTest, CallersErrorFlagIsNeverCleared)
{
    activate();
    valueListWriter("gtab000");
    G_DB_ERROR = 1;
    EXPECT_TRUE(writeCode("AB", "x", 1, "one"));
    EXPECT_TRUE(writeCode("AB", "x", 2, "two"));
    EXPECT_EQ(G_DB_ERROR, 1);
    EXPECT_EQ(writer.ErrorState, 0);
    EXPECT_EQ(rowCount(*appl, "gtab000"), 2);
}

TEST_F(GDSChangeDataTest, MissingTableOrInactiveReaderIsReported)
{
    activate();
    valueListWriter("gtab000");
    drw->SetActive(false);
    for (const auto &[language, text] : {std::pair{"00", "Der Datenzugriff ist nicht aktiv"},
                                         std::pair{"01", "The data reader/writer is not active"}}) {
        G_LANGUAGE = QString::fromLatin1(language);
        EXPECT_FALSE(writeCode("AB", "x", 1, "f"));
        EXPECT_EQ(G_DB_ERRTEXT, "Channel:25 Table:gtab000\r\n" + QString::fromUtf8(text)) << language;
    }

    drw->SetActive(true);
    writer.DstTabName = "nosuch";
    EXPECT_THROW(writer.OpenDestination(), platform::db::DbError);
    EXPECT_FALSE(writeCode("AB", "x", 1, "f"));
    EXPECT_EQ(writer.ErrorState, 1);
}

// ---- Copies from a source row ---------------------------------------------

struct MaskCase {
    const char *newValue;
    const char *stored;  // the key as the table keeps it (no trailing blanks)
    const char *shown;   // the key as set, sized to the field (8)
};

void PrintTo(const MaskCase &c, std::ostream *os)
{
    *os << '"' << c.newValue << '"';
}

class GDSChangeDataMaskTest : public GDSChangeDataTest, public ::testing::WithParamInterface<MaskCase> {};

// A marked range copied onto its own table with a new key: the source row
// stays, the copy gets the merged key, the numeric key keeps its value.
TEST_P(GDSChangeDataMaskTest, CopyMergesNewKeyByEditMarks)
{
    appl->createTable(table("maskt",
                            {field("code", FieldType::String, 8), field("nr", FieldType::Integer),
                             field("funktion", FieldType::String, 20), field("datum_first", FieldType::String, 16)},
                            {"code", "nr"}));
    appl->exec("INSERT INTO maskt (code, nr, funktion) VALUES ('ABCDEF', 1, 'copied')");
    activate();
    openSource("maskt");
    copyWriter("maskt");
    newKeys({"code", "nr"}, {GetParam().newValue, 99});

    ASSERT_TRUE(writer.ExecuteChange()) << G_DB_ERRTEXT.toStdString();
    EXPECT_FALSE(writer.Found);
    EXPECT_EQ(rows("SELECT code, nr, funktion, datum_first FROM maskt ORDER BY datum_first"),
              (QStringList{"ABCDEF|1|copied|", QString(GetParam().stored) + "|1|copied|2024.05.17 14:30"}));
    ASSERT_FALSE(sink.last.isEmpty());
    EXPECT_EQ(sink.last.last().toString(), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Marks, GDSChangeDataMaskTest,
                         ::testing::Values(MaskCase{"XY,,,,", "XYCDEF", "XYCDEF  "},
                                           MaskCase{",,>", "AB CDEF", "AB CDEF "},
                                           MaskCase{"<,,,,,", "BCDEF", "BCDEF   "},
                                           MaskCase{"NEW", "NEW", "NEW     "}));

TEST_F(GDSChangeDataTest, CopyOntoAnExistingKeyChangesThatRowOnly)
{
    addCode(*appl, "gtab000", "AB", "x", 1, "source");
    addCode(*appl, "gtab000", "CD", "x", 1, "target");
    activate();
    openSource("gtab000");
    copyWriter("gtab000");
    newKeys({"tab"}, {"CD"});
    ASSERT_TRUE(writer.ExecuteChange()) << G_DB_ERRTEXT.toStdString();
    EXPECT_TRUE(writer.Found);
    EXPECT_EQ(rows("SELECT tab, funktion, datum_change FROM gtab000 ORDER BY tab"),
              (QStringList{"AB|source|", "CD|source|2024.05.17 14:30"}));
}

// A copy by position whose new key is the source row's own (a number keeps
// its value, a text left by its marks) would only stamp the row as changed:
// nothing is written and the writer says so. Copied by field pairs, the
// same row takes the values of its other fields.
TEST_F(GDSChangeDataTest, CopyOntoItsOwnSourceRowWritesNothing)
{
    addCode(*appl, "gtab000", "AB", "x", 1, "source");
    activate();
    openSource("gtab000");
    copyWriter("gtab000");
    for (const QVariantList &values : {QVariantList{"AB", "x", 7}, QVariantList{",,", ",", 0}}) {
        newKeys({"tab", "tab_arg", "lfdnr"}, values);
        ASSERT_TRUE(writer.ExecuteChange()) << G_DB_ERRTEXT.toStdString();
        EXPECT_TRUE(writer.Found);
        EXPECT_TRUE(writer.OntoSource);
        EXPECT_EQ(rows("SELECT tab, funktion, datum_change FROM gtab000"), (QStringList{"AB|source|"}));
    }
    newKeys({"tab"}, {"CD"});
    ASSERT_TRUE(writer.ExecuteChange()) << G_DB_ERRTEXT.toStdString();
    EXPECT_FALSE(writer.OntoSource);

    writer.SrcFldNames = {"tab", "tab_arg", "lfdnr", "tab_arg"};
    writer.DstFldNames = {"tab", "tab_arg", "lfdnr", "funktion"};
    newKeys({}, {});
    ASSERT_TRUE(writer.ExecuteChange()) << G_DB_ERRTEXT.toStdString();
    EXPECT_FALSE(writer.OntoSource);
    EXPECT_EQ(rows("SELECT tab, funktion FROM gtab000 ORDER BY tab"), (QStringList{"AB|x", "CD|source"}));
}

// A copy by position that keeps the source row's key but brings a new value
// for a field outside the key changes that row in place: it is written.
TEST_F(GDSChangeDataTest, CopyOntoItsOwnKeyWithAnotherValueWritesIt)
{
    addCode(*appl, "gtab000", "AB", "x", 1, "source");
    activate();
    openSource("gtab000");
    copyWriter("gtab000");
    newKeys({"tab", "funktion"}, {",,", "changed"});
    ASSERT_TRUE(writer.ExecuteChange()) << G_DB_ERRTEXT.toStdString();
    EXPECT_TRUE(writer.Found);
    EXPECT_FALSE(writer.OntoSource);
    EXPECT_EQ(rows("SELECT tab, funktion, datum_change <> '' FROM gtab000"), (QStringList{"AB|changed|1"}));
}

// Without new key values a copy by position writes the row under the key it
// brings; it never lands on the row with the empty key, and a row without
// any key value is not written.
TEST_F(GDSChangeDataTest, CopyByPositionWithoutKeyValuesKeepsTheEmptyKeyRow)
{
    const QList<FieldDef> fields = {field("k1", FieldType::String, 5), field("k2", FieldType::String, 5),
                                    field("v", FieldType::String, 10)};
    appl->createTable(table("txtsrc", fields, {"k1", "k2"}));
    appl->createTable(table("txtdst", fields, {"k1", "k2"}));
    appl->exec("INSERT INTO txtsrc VALUES ('', '', 'blank'), ('K', '1', 'from-src')");
    appl->exec("INSERT INTO txtdst VALUES ('', '', 'empty-row')");
    activate();
    openSource("txtsrc");
    copyWriter("txtdst");

    EXPECT_FALSE(writer.ExecuteChange());  // the source row with the blank key
    EXPECT_EQ(writer.ErrorState, 1);
    EXPECT_TRUE(G_DB_ERRTEXT.contains("keine Schlüsselwerte")) << G_DB_ERRTEXT.toStdString();

    run(seVBSource, 1, 2, 1);
    EXPECT_TRUE(writer.ExecuteChange()) << G_DB_ERRTEXT.toStdString();
    EXPECT_EQ(rows("SELECT k1, k2, v FROM txtdst ORDER BY k1"),
              (QStringList{"||empty-row", "K|1|from-src"}));
}

TEST_F(GDSChangeDataTest, CopyByFieldPairsWithNewKey)
{
    appl->createTable(table("pairs",
                            {field("code", FieldType::String, 5), field("arg", FieldType::String, 40),
                             field("n", FieldType::Integer), field("text", FieldType::String, 40)},
                            {"code", "arg", "n"}));
    appl->exec("INSERT INTO pairs VALUES ('AB', 'a1', 3, 'hello')");
    activate();
    openSource("pairs");
    copyWriter("gtab000");
    writer.SrcFldNames = {"code", "arg", "n", "text"};
    writer.DstFldNames = {"tab", "tab_arg", "lfdnr", "funktion"};
    newKeys({"tab"}, {"Z,"});
    ASSERT_TRUE(writer.ExecuteChange()) << G_DB_ERRTEXT.toStdString();
    EXPECT_EQ(rows("SELECT tab, tab_arg, lfdnr, funktion, datum_first FROM gtab000"),
              (QStringList{"ZB|a1|3|hello|2024.05.17 14:30"}));
    EXPECT_EQ(sink.last, (QVariantList{"ZB   "}));

    writer.SrcFldNames = {"nosuch"};
    writer.DstFldNames = {"tab"};
    EXPECT_FALSE(writer.ExecuteChange());
    EXPECT_EQ(writer.ErrorState, 1);
}

TEST_F(GDSChangeDataTest, CopyByPositionNeedsEnoughSourceFields)
{
    appl->createTable(table("narrow", {field("tab", FieldType::String, 5), field("x", FieldType::String, 5)},
                            {"tab"}));
    appl->exec("INSERT INTO narrow VALUES ('AB', 'x')");
    activate();
    openSource("narrow");
    copyWriter("gtab000");
    EXPECT_THROW(writer.ExecuteChange(), GDatabaseError);
    EXPECT_EQ(rowCount(*appl, "gtab000"), 0);
}

// Empty fields stay empty in the copy, from a table or a query, by position
// and by name pairs: a memo or blob field must not come out holding a blank.
// A memo that holds a blank keeps it.
TEST_F(GDSChangeDataTest, CopyKeepsEmptyFieldsEmpty)
{
    appl->createTable(mixedTable("mixcopy"));
    appl->exec("INSERT INTO mixed (A, B) VALUES ('empty', 1)");
    appl->exec("INSERT INTO mixed (A, B, D, F, L, M, P) VALUES ('full', 2, '2024-05-17', 1.5, 0, ' ', X'20')");
    const QString sql = "SELECT A, quote(B), quote(D), quote(F), quote(L), quote(M), quote(P) FROM mixcopy ORDER BY A";
    const QStringList expected{"empty|1|NULL|NULL|NULL|NULL|NULL", "full|2|'2024-05-17'|1.5|0|' '|X'20'"};
    activate();
    struct Case {
        const char *what;
        GAccessType source;
        bool byName;
    };
    const Case cases[] = {{"table by position", atTable, false},
                          {"table by name pairs", atTable, true},
                          {"query by position", atQuery, false},
                          {"query by name pairs", atQuery, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        appl->exec("DELETE FROM mixcopy");
        GSearch source;
        source.Src = seVBSource;
        drw->OpenChannelAs(nullptr, kAlias, "mixed", "none", source, c.source);
        run(seVBSource, 1, 1, 1);
        copyWriter("mixcopy");
        if (c.byName) {
            writer.SrcFldNames = {"A", "B", "D", "F", "L", "M", "P"};
            writer.DstFldNames = writer.SrcFldNames;
        }
        ASSERT_TRUE(writer.ExecuteChange()) << G_DB_ERRTEXT.toStdString();
        run(seVBSource, 1, 2, 1);
        ASSERT_TRUE(writer.ExecuteChange()) << G_DB_ERRTEXT.toStdString();
        EXPECT_EQ(rows(sql), expected);
    }
}

TEST_F(GDSChangeDataTest, FileDestinationGetsOneLinePerRowInSetOrder)
{
    addCode(*appl, "gtab000", "AB", "x", 1, "first");
    addCode(*appl, "gtab000", "CD", "y", 2, "second");
    const QString file = dir.write("files/out.txt", "funktion|tab\r\n");
    activate();
    openSource("gtab000");
    writer.Clear();
    writer.SetDRW(drw.get());
    writer.SrcKanal = seVBSource;
    writer.DstKanal = seVBDest;
    writer.DstAliasName = dir.file("files") + "/";
    writer.DstTabName = "out.txt";
    writer.DstObject = troFile;
    writer.DstSeparator = "|";
    writer.SrcFldNames = {"funktion", "tab"};
    writer.DstFldNames = {"funktion", "tab"};
    writer.OpenDestination();
    ASSERT_TRUE(writer.ExecuteChange()) << G_DB_ERRTEXT.toStdString();
    run(seVBSource, 1, 2, 1);
    ASSERT_TRUE(writer.ExecuteChange()) << G_DB_ERRTEXT.toStdString();
    drw->CloseChannel(SourceChannel(seVBDest));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("funktion|tab\r\nfirst|AB\r\nsecond|CD\r\n"));
}

// ---- UpdateBySql ----------------------------------------------------------

struct UpdateCase {
    const char *table;
    QVariant key;
    const char *changedKey;  // the key column as text of the one row changed
};

void PrintTo(const UpdateCase &c, std::ostream *os)
{
    *os << c.table << " key " << c.key.toString().toStdString();
}

class GDSChangeDataUpdateTest : public GDSChangeDataTest, public ::testing::WithParamInterface<UpdateCase> {
protected:
    void SetUp() override
    {
        GDSChangeDataTest::SetUp();
        appl->createTable(table("likekeys", {field("k", FieldType::String, 10), field("v", FieldType::String, 10)},
                                {"k"}));
        appl->createTable(table("numkeys", {field("k", FieldType::Integer), field("v", FieldType::String, 10)}, {"k"}));
        appl->createTable(table("datekeys", {field("k", FieldType::Date), field("v", FieldType::String, 10)}, {"k"}));
        for (const char *k : {"%", "A", "A%", "A%B", "A_", "AB", "Ax", "a%"})
            appl->exec("INSERT INTO likekeys VALUES (?, 'old')", {k});
        for (int k : {1, 2, 10, 11, 100})
            appl->exec("INSERT INTO numkeys VALUES (?, 'old')", {k});
        for (const char *k : {"2023-12-31", "2024-01-01", "2024-01-02"})
            appl->exec("INSERT INTO datekeys VALUES (?, 'old')", {k});
        activate();
    }

    bool update(const QString &tableName, const QStringList &names, const QVariantList &values)
    {
        writer.Clear();
        writer.SetDRW(drw.get());
        writer.DstKanal = seAct05;
        writer.DstAliasName = kAlias;
        writer.DstTabName = tableName;
        newKeys(names, values);
        return writer.UpdateBySql();
    }

    QStringList changed(const QString &tableName)
    {
        return rows(QStringLiteral("SELECT CAST(k AS TEXT) FROM %1 WHERE v = 'new'").arg(tableName));
    }
};

TEST_P(GDSChangeDataUpdateTest, ChangesExactlyTheRowOfItsKey)
{
    const UpdateCase &c = GetParam();
    ASSERT_TRUE(update(c.table, {"k", "v"}, {c.key, "new"})) << G_DB_ERRTEXT.toStdString();
    EXPECT_EQ(writer.ErrorState, 0);
    EXPECT_TRUE(writer.SqlText.startsWith("UPDATE ")) << writer.SqlText.toStdString();
    EXPECT_EQ(changed(c.table), (QStringList{QString(c.changedKey)}));
}

INSTANTIATE_TEST_SUITE_P(Keys, GDSChangeDataUpdateTest,
                         ::testing::Values(UpdateCase{"likekeys", "A%", "A%"}, UpdateCase{"likekeys", "A_", "A_"},
                                           UpdateCase{"likekeys", "%", "%"}, UpdateCase{"likekeys", "A", "A"},
                                           UpdateCase{"likekeys", "A%  ", "A%"}, UpdateCase{"numkeys", 1, "1"},
                                           UpdateCase{"numkeys", "10", "10"}, UpdateCase{"numkeys", 11, "11"},
                                           UpdateCase{"datekeys", "2024.01.01", "2024-01-01"},
                                           UpdateCase{"datekeys", QDate(2024, 1, 2), "2024-01-02"}));

// The statement kept for the message of a refused update shows the values
// it ran with, so the message tells which row was refused.
TEST_F(GDSChangeDataUpdateTest, ARefusedUpdateKeepsItsStatementWithItsValues)
{
    appl->exec("CREATE TRIGGER nochange BEFORE UPDATE ON likekeys BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(update("likekeys", {"k", "v"}, {"A%", "it's"}));
    EXPECT_NE(writer.ErrorState, 0);
    EXPECT_EQ(writer.SqlText, R"(UPDATE "likekeys" SET "k" ='A%', "v" ='it''s' WHERE ("k" = 'A%'))");
    EXPECT_EQ(changed("likekeys"), QStringList());
}

TEST_F(GDSChangeDataUpdateTest, RefusesAnUpdateThatCouldReachOtherRows)
{
    appl->createTable(table("nokey", {field("k", FieldType::String, 10), field("v", FieldType::String, 10)}, {}));
    appl->exec("INSERT INTO nokey VALUES ('A', 'old'), ('B', 'old')");
    // Made by another program: no key, but an index of the numbered form on
    // a field that holds the same value in several rows.
    appl->exec("CREATE TABLE nokeyix (k VARCHAR(10), v VARCHAR(10)); CREATE INDEX nokeyix_ix1 ON nokeyix (k);");
    appl->invalidateCatalogue();
    appl->exec("INSERT INTO nokeyix VALUES ('A', 'old'), ('A', 'old'), ('B', 'old')");
    struct Case {
        const char *what;
        const char *table;
        QStringList names;
        const char *reason;
    };
    const Case cases[] = {
        {"key field without value", "likekeys", {"v"}, "Schlüsselfeld k"},
        {"table without key", "nokey", {"k", "v"}, "keinen Schlüssel"},
        {"table without key, with an index", "nokeyix", {"k", "v"}, "keinen Schlüssel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QVariantList values = c.names.size() == 1 ? QVariantList{"new"} : QVariantList{"A", "new"};
        EXPECT_FALSE(update(c.table, c.names, values));
        EXPECT_EQ(writer.ErrorState, 1);
        EXPECT_TRUE(G_DB_ERRTEXT.contains(QString::fromUtf8(c.reason))) << G_DB_ERRTEXT.toStdString();
        EXPECT_TRUE(changed(c.table).isEmpty());
    }
}

TEST_F(GDSChangeDataUpdateTest, RefusedStatementReachesErrorState)
{
    EXPECT_FALSE(update("likekeys", {"k", "v"}, {"A", QString(30, 'x')}));
    EXPECT_EQ(writer.ErrorState, 1);
    EXPECT_EQ(G_DB_ERROR, 1);
    EXPECT_TRUE(changed("likekeys").isEmpty());
    EXPECT_FALSE(testUi()->messageTexts().isEmpty());
}

}  // namespace
