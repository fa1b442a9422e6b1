// The medium's databases as the build makes them: every table the framework
// relies on with its fields and key, the seed rows, and the faults in the
// text files that the tool reports by file and line.

#include "mediumbuilder.h"
#include "rowsfile.h"
#include "mediumerror.h"
#include "tempdir.h"

#include "platform/db/database.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using platform::db::Connection;
using platform::db::FieldType;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString errors;
};

ToolRun runTool(const QString &output, const QString &data)
{
    QProcess process;
    process.start(QStringLiteral(MKMEDIUM_PATH), {output, data});
    process.waitForFinished(120000);
    ToolRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QString systemDb(const QString &output)
{
    return QDir(output).filePath(QStringLiteral("daten/System/system.sqlite"));
}

QString applDb(const QString &output)
{
    return QDir(output).filePath(QStringLiteral("daten/appl.sqlite"));
}

// ---------------------------------------------------------------------------
// The tables of the real data directory.

struct Field {
    const char *name;
    FieldType type;
    int size;
};

struct Table {
    const char *database;  // "system" or "appl"
    const char *name;
    std::vector<Field> fields;
    QStringList key;
    std::vector<QStringList> secondary;  // <table>_ix1, _ix2, ...
};

constexpr auto S = FieldType::String;
constexpr auto I = FieldType::Integer;
constexpr auto M = FieldType::Memo;

const std::vector<Field> stamps = {
    {"port", S, 10}, {"user_name", S, 40}, {"datum_first", S, 20}, {"datum_change", S, 20}};

std::vector<Field> withStamps(std::vector<Field> fields)
{
    fields.insert(fields.end(), stamps.begin(), stamps.end());
    return fields;
}

const std::vector<Table> &tables()
{
    static const std::vector<Table> list = {
        {"system", "gmsg000",
         withStamps({{"msg_group", S, 5}, {"msg_key", S, 40}, {"msg_lang", S, 2}, {"info", S, 255}}),
         {"msg_group", "msg_key", "msg_lang"}, {}},
        {"system", "gtab000",
         withStamps({{"tab", S, 5}, {"tab_arg", S, 40}, {"lfdnr", I, 0}, {"funktion", S, 255}}),
         {"tab", "tab_arg", "lfdnr"}, {}},
        {"appl", "atab000",
         withStamps({{"tab", S, 5}, {"tab_arg", S, 40}, {"lfdnr", I, 0}, {"funktion", S, 255}}),
         {"tab", "tab_arg", "lfdnr"}, {}},
        {"system", "gadm000",
         withStamps({{"username", S, 20}, {"verwend", S, 20}, {"master", S, 40}, {"lfdnr", I, 0},
                     {"slave", S, 40}, {"inival", M, 0}, {"inityp", S, 20}, {"Kommentar", M, 0},
                     {"referenz", S, 80}}),
         {"username", "verwend", "master", "lfdnr"}, {}},
        {"system", "gdoc000",
         withStamps({{"archiv", S, 20}, {"regal", S, 20}, {"fach", S, 20}, {"sprache", S, 2},
                     {"HLPNR", I, 0}, {"DOCTEXT", M, 0}}),
         {"archiv", "regal", "fach", "sprache"}, {{"HLPNR", "sprache"}}},
        {"system", "ghlp0003",
         withStamps({{"hlp_list", S, 20}, {"hlp_value", S, 40}, {"hlp_lang", S, 2}, {"hlp_text", S, 255}}),
         {"hlp_list", "hlp_value", "hlp_lang"}, {}},
        {"appl", "glog001",
         withStamps({{"LOGNR", FieldType::AutoInc, 0}, {"LOGPORT", S, 10}, {"LOGUSER", S, 40},
                     {"LOGTIME", S, 24}, {"LOGSTATUS", S, 10}, {"LOGNAME", S, 30},
                     {"LOGAPPLICATION", S, 40}, {"LOGCOMPONENT", S, 100}, {"LOGTEXT", M, 0}}),
         {"LOGNR"}, {{"LOGTIME"}}},
    };
    return list;
}

class RealMedium : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TestDir;
        run = runTool(dir->path(), QStringLiteral(DATA_DIR));
    }
    static void TearDownTestSuite()
    {
        Connection::closeUnused();
        delete dir;
        dir = nullptr;
    }
    static std::shared_ptr<Connection> open(const QString &database)
    {
        return Connection::open(database == QLatin1String("system") ? systemDb(dir->path()) : applDb(dir->path()));
    }
    static TestDir *dir;
    static ToolRun run;
};

TestDir *RealMedium::dir = nullptr;
ToolRun RealMedium::run;

TEST_F(RealMedium, BuildsWithoutError)
{
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(systemDb(dir->path())));
    EXPECT_TRUE(QFileInfo::exists(applDb(dir->path())));
}

TEST_F(RealMedium, EveryTableHasItsFieldsAndKeys)
{
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    for (const Table &expected : tables()) {
        SCOPED_TRACE(expected.name);
        auto db = open(QString::fromLatin1(expected.database));
        ASSERT_TRUE(db->tableExists(QString::fromLatin1(expected.name)));
        const auto &def = db->table(QString::fromLatin1(expected.name));

        ASSERT_EQ(def.fields.size(), qsizetype(expected.fields.size()));
        for (size_t i = 0; i < expected.fields.size(); ++i) {
            const auto &field = def.fields.at(qsizetype(i));
            EXPECT_EQ(field.name, QString::fromLatin1(expected.fields[i].name)) << "field " << i;
            EXPECT_EQ(field.type, expected.fields[i].type) << expected.fields[i].name;
            EXPECT_EQ(field.size, expected.fields[i].size) << expected.fields[i].name;
        }

        ASSERT_TRUE(def.hasPrimaryKey());
        EXPECT_EQ(def.indexes.first().fields, expected.key);
        ASSERT_EQ(def.indexes.size(), qsizetype(1 + expected.secondary.size()));
        for (size_t i = 0; i < expected.secondary.size(); ++i) {
            const auto &index = def.indexes.at(qsizetype(i + 1));
            EXPECT_EQ(index.name, QStringLiteral("%1_ix%2").arg(QString::fromLatin1(expected.name)).arg(i + 1));
            EXPECT_EQ(index.fields, expected.secondary[i]);
        }
    }
}

// Texts the framework looks up by a fixed key: the captions of the message
// kinds, and the labels the print window hands to every template and the
// help viewer to the documentation print.
TEST_F(RealMedium, HoldsTheFixedTextsInBothLanguages)
{
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    auto db = open(QStringLiteral("system"));
    const std::pair<const char *, const char *> keys[] = {
        {"M0000", "00001"}, {"M0000", "00002"}, {"M0000", "00003"}, {"T0000", "USER"},
        {"T0000", "PORT"},  {"T0000", "HOST"},  {"T0000", "DATE"},  {"T0000", "PAGE"},
        {"T0000", "ALIAS"}, {"T0000", "TABLE"}, {"U0000", "HELPNR"}};
    for (const auto &[group, key] : keys) {
        for (const char *lang : {"00", "01"}) {
            const auto rows = db->selectAll(QStringLiteral("SELECT \"info\" FROM \"gmsg000\" WHERE \"msg_group\" = ? "
                                                           "AND \"msg_key\" = ? AND \"msg_lang\" = ?"),
                                            {QString::fromLatin1(group), QString::fromLatin1(key), QString::fromLatin1(lang)});
            ASSERT_EQ(rows.size(), 1) << group << key << "/" << lang;
            EXPECT_FALSE(rows.first().first().toString().isEmpty()) << group << key << "/" << lang;
        }
    }
}

// Every text of the message table is there in both languages, so switching
// the language never falls back to the not-found text.
TEST_F(RealMedium, HoldsEveryMessageInBothLanguages)
{
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    auto db = open(QStringLiteral("system"));
    const auto unpaired = db->selectAll(QStringLiteral(
        "SELECT \"msg_group\", \"msg_key\", group_concat(\"msg_lang\") FROM \"gmsg000\" "
        "GROUP BY \"msg_group\", \"msg_key\" HAVING count(*) <> 2 OR min(\"msg_lang\") <> '00' "
        "OR max(\"msg_lang\") <> '01' OR sum(\"info\" IS NULL) > 0"));
    for (const QVariantList &row : unpaired)
        ADD_FAILURE() << row.value(0).toString().toStdString() << row.value(1).toString().toStdString() << ": "
                      << row.value(2).toString().toStdString();
    EXPECT_FALSE(db->selectAll(QStringLiteral("SELECT 1 FROM \"gmsg000\"")).isEmpty());
}

// The ids of a message file of the installer or the update tool: the keys of
// its entry lines.
QStringList messageIds(const QString &file)
{
    QFile f(QStringLiteral(DATA_DIR "/") + file);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList ids;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.section(QLatin1Char('#'), 0, 0).contains(QLatin1Char('=')))
            ids.append(text.section(QLatin1Char('='), 0, 0));
    }
    ids.sort();
    return ids;
}

TEST(MessageFiles, HoldTheSameIdsInBothLanguages)
{
    for (const char *prefix : {"install/MessagesInst", "lib/MessagesUpd"}) {
        const QString name = QString::fromLatin1(prefix);
        const QStringList german = messageIds(name + QStringLiteral("00.txt"));
        EXPECT_FALSE(german.isEmpty()) << prefix;
        EXPECT_EQ(messageIds(name + QStringLiteral("01.txt")), german) << prefix;
    }
}

TEST_F(RealMedium, LogRecordsOfTheSameMomentAreKeptApart)
{
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    auto db = open(QStringLiteral("appl"));
    platform::db::TableCursor log(db, QStringLiteral("glog001"));
    log.open();
    for (int i = 0; i < 2; ++i) {
        log.insert();
        log.setValue(QStringLiteral("LOGPORT"), QStringLiteral("0001"));
        log.setValue(QStringLiteral("LOGUSER"), QStringLiteral("anna"));
        log.setValue(QStringLiteral("LOGTIME"), QStringLiteral("2001.05.17 14:30:05:12"));
        log.setValue(QStringLiteral("LOGNAME"), QStringLiteral("START"));
        log.post();
    }
    log.close();
    const auto rows = db->selectAll(QStringLiteral("SELECT \"LOGNR\" FROM \"glog001\" ORDER BY \"LOGNR\""));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_NE(rows[0][0].toLongLong(), rows[1][0].toLongLong());
}

// ---------------------------------------------------------------------------
// A small data directory of our own, for the tool's behaviour.

const QByteArray plainTable =
    "-- a table for the tests\n"
    "CREATE TABLE \"t1\" (\n"
    "  \"code\" VARCHAR(3) NOT NULL,\n"
    "  \"nr\" INTEGER NOT NULL,\n"
    "  \"text\" VARCHAR(40),\n"
    "  PRIMARY KEY (\"code\", \"nr\")\n"
    ") WITHOUT ROWID;\n";

class ToolTest : public ::testing::Test {
protected:
    void TearDown() override { Connection::closeUnused(); }
    QString data() const { return source.path(); }
    QString out() const { return target.path(); }
    bool anyDatabaseLeft() const
    {
        const QDir dir(out());
        for (const QString &file : MediumBuilder::databaseFiles()) {
            for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
                if (QFileInfo::exists(dir.filePath(file + QLatin1String(suffix))))
                    return true;
            }
        }
        return false;
    }
    TestDir source;
    TestDir target;
};

TEST_F(ToolTest, StoresEscapedAndEmptyValuesAsTheFrameworkReadsThem)
{
    source.write(QStringLiteral("system/t1.sql"), plainTable);
    source.write(QStringLiteral("system/t1.rows"),
                 "code\tnr\ttext\n"
                 "A\t1\tone\\ttab\\nline\\\\slash\\r\n"
                 "\n"
                 "\t2\t\n");
    const ToolRun run = runTool(out(), data());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    auto db = Connection::open(systemDb(out()));
    const auto rows = db->selectAll(QStringLiteral("SELECT \"code\", \"nr\", \"text\" FROM \"t1\" ORDER BY \"nr\""));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("A"));
    EXPECT_EQ(rows[0][1].toLongLong(), 1);
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("one\ttab\nline\\slash\r"));
    // An empty key text is '' (so key order sees it), other empty text NULL.
    EXPECT_FALSE(rows[1][0].isNull());
    EXPECT_EQ(rows[1][0].toString(), QString());
    EXPECT_TRUE(rows[1][2].isNull());
    EXPECT_TRUE(QFileInfo::exists(applDb(out())));  // made even without tables
}

TEST_F(ToolTest, MakesTheDatabasesAnewEachTime)
{
    source.write(QStringLiteral("system/t1.sql"), plainTable);
    source.write(QStringLiteral("system/t1.rows"), "code\tnr\nA\t1\n");
    ASSERT_EQ(runTool(out(), data()).exitCode, 0);

    QFile::remove(source.file(QStringLiteral("system/t1.rows")));
    QFile::remove(source.file(QStringLiteral("system/t1.sql")));
    source.write(QStringLiteral("system/t2.sql"), QByteArray(plainTable).replace("\"t1\"", "\"t2\""));
    source.write(QStringLiteral("system/t2.rows"), "code\tnr\nB\t1\n");
    const ToolRun run = runTool(out(), data());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    auto db = Connection::open(systemDb(out()));
    EXPECT_EQ(db->tableNames(), QStringList{QStringLiteral("t2")});
    EXPECT_EQ(db->selectAll(QStringLiteral("SELECT count(*) FROM \"t2\"")).first().first().toInt(), 1);
}

struct Fault {
    const char *name;
    const char *file;  // written below the data directory
    QByteArray content;
    const char *reported;  // file and line the message must name
    const char *says;      // a part of the message
};

class ToolFault : public ToolTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(ToolFault, FailsNamingFileAndLineAndLeavesNoDatabase)
{
    const Fault &fault = GetParam();
    source.write(QStringLiteral("system/t1.sql"), plainTable);
    source.write(QStringLiteral("appl/t1.sql"), plainTable);
    source.write(QString::fromLatin1(fault.file), fault.content);

    const ToolRun run = runTool(out(), data());
    EXPECT_EQ(run.exitCode, 1);
    const QString where = QDir(data()).filePath(QString::fromLatin1(fault.reported));
    EXPECT_TRUE(run.errors.contains(where)) << run.errors.toStdString() << " lacks " << where.toStdString();
    EXPECT_TRUE(run.errors.contains(QString::fromUtf8(fault.says), Qt::CaseInsensitive))
        << run.errors.toStdString() << " lacks " << fault.says;
    EXPECT_FALSE(anyDatabaseLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ToolFault,
    ::testing::Values(
        Fault{"UnknownEscape", "system/t1.rows", "code\tnr\nA\t1\nB\t2\\x\n", "system/t1.rows:3:", "escape"},
        Fault{"BackslashAtEnd", "appl/t1.rows", "code\tnr\ttext\nA\t1\tend\\\n", "appl/t1.rows:2:", "backslash"},
        Fault{"TooFewValues", "system/t1.rows", "code\tnr\ttext\nA\t1\n", "system/t1.rows:2:", "2 values"},
        Fault{"TooManyValues", "system/t1.rows", "code\tnr\nA\t1\nB\t2\tx\n", "system/t1.rows:3:", "3 values"},
        Fault{"UnknownField", "system/t1.rows", "code\tnr\tcolour\nA\t1\tred\n", "system/t1.rows:1:", "colour"},
        Fault{"FieldNamedTwice", "system/t1.rows", "code\tnr\tnr\nA\t1\t1\n", "system/t1.rows:1:", "twice"},
        Fault{"TextTooLong", "system/t1.rows", "code\tnr\nABCD\t1\n", "system/t1.rows:2:", "code"},
        Fault{"NotAnInteger", "system/t1.rows", "code\tnr\nA\tone\n", "system/t1.rows:2:", "nr"},
        Fault{"DuplicateKey", "appl/t1.rows", "code\tnr\nA\t1\nB\t1\nA\t1\n", "appl/t1.rows:4:", ""},
        Fault{"NotUtf8", "system/t1.rows", "code\tnr\nA\t1\n\xC4\t2\n", "system/t1.rows:3:", "UTF-8"},
        Fault{"EmptyFile", "system/t1.rows", "", "system/t1.rows", "first line"},
        Fault{"RowsWithoutTable", "system/t9.rows", "code\tnr\nA\t1\n", "system/t9.rows", "t9.sql"},
        Fault{"SqlSyntax", "appl/t2.sql",
              "-- second table\nCREATE TABLE \"t2\" (\"a\" INTEGER);\n\nCREATE INDX \"t2_ix1\" ON \"t2\" (\"a\");\n",
              "appl/t2.sql:4:", "syntax"},
        Fault{"IndexOnMissingField", "system/t2.sql",
              "CREATE TABLE \"t2\" (\"a\" INTEGER);\nCREATE INDEX \"t2_ix1\"\n  ON \"t2\" (\"b\");\n",
              "system/t2.sql:2:", "b"},
        Fault{"SqlMakesAnotherTable", "system/t2.sql", "CREATE TABLE \"t3\" (\"a\" INTEGER);\n",
              "system/t2.sql", "t2"}),
    [](const ::testing::TestParamInfo<Fault> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The rows format itself.

TEST(RowsFormat, ReadsHeaderRowsAndLineNumbers)
{
    const RowsFile file = RowsFile::parse(QStringLiteral("x.rows"),
                                          "\xEF\xBB\xBF" "a\tb\r\n1\t\r\n\r\n\t2\r\n");
    EXPECT_EQ(file.fields(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    ASSERT_EQ(file.rows().size(), 2);
    EXPECT_EQ(file.rows()[0].line, 2);
    EXPECT_EQ(file.rows()[0].values, (QStringList{QStringLiteral("1"), QString()}));
    EXPECT_EQ(file.rows()[1].line, 4);
    EXPECT_EQ(file.rows()[1].values, (QStringList{QString(), QStringLiteral("2")}));
}

TEST(RowsFormat, Escapes)
{
    struct Case {
        const char *raw;
        const char *value;  // nullptr: refused
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"a\\tb", "a\tb"},
        {"a\\nb", "a\nb"},
        {"a\\rb", "a\rb"},
        {"a\\\\b", "a\\b"},
        {"\\\\t", "\\t"},
        {"\\\\\\\\", "\\\\"},
        {"", ""},
        {"a\\", nullptr},
        {"a\\b", nullptr},
        {"\\T", nullptr},
    };
    for (const Case &c : cases) {
        QString value;
        QString error;
        const bool ok = RowsFile::unescape(QString::fromUtf8(c.raw), &value, &error);
        EXPECT_EQ(ok, c.value != nullptr) << c.raw;
        if (ok && c.value) {
            EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.raw;
        }
        if (!ok) {
            EXPECT_FALSE(error.isEmpty()) << c.raw;
        }
    }
}

TEST(RowsFormat, MessageNamesFileAndLine)
{
    try {
        RowsFile::parse(QStringLiteral("d/x.rows"), "a\tb\n1\t2\n3\n");
        FAIL() << "accepted a short row";
    } catch (const MediumError &e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("d/x.rows:3: "))) << e.text().toStdString();
    }
}

}  // namespace
