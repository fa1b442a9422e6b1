// The calendar table reader over an installation laid out from the medium:
// finds by all or the leading key fields, stepping through the rows of a day
// as the day panels do, writes that edit or insert a row with its stamps,
// deletes, and the failures each of them must report.

#include "gdsreadtables.h"

#include "gdrw.h"
#include "guiservice.h"
#include "ubasdt01.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "testinstallation.h"

#include <gtest/gtest.h>

using platform::db::Connection;

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list.at(i).toStdString() << '"';
    *os << '}';
}

namespace {

const QString kTable = QStringLiteral("STSK001");
const QDateTime kFirst(QDate(2025, 3, 5), QTime(9, 30, 15));
const QDateTime kLater(QDate(2025, 3, 6), QTime(17, 5, 0));

// One calendar row: the five key fields, then the further ones.
struct Entry {
    int person;
    const char *kind;
    const char *start;
    const char *typeClass;
    const char *structure;
    const char *alarm = "";
    const char *status = "";
};

class CalendarTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = {G_DB_SYS, G_DB_APPL, G_DB_ACT, G_PORT, G_USERNAME};
        G_DB_SYS = QStringLiteral("qkuRtuiqq");
        G_DB_APPL = QStringLiteral("vxadaten");
        G_DB_ACT = QStringLiteral("vxadaten");
        G_PORT = QStringLiteral("0007");
        G_USERNAME = QStringLiteral("anna");
        G_DB_ERROR = 0;
        G_DB_ERRTEXT.clear();

        appl = Connection::open(installation.file(QStringLiteral("daten/appl.sqlite")));
        sys = Connection::open(installation.file(QStringLiteral("daten/System/system.sqlite")));
        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
        tables = std::make_unique<GDSReadTables>();
        tables->SetDRW(drw.get());
        tables->SetTableName(kTable);
        testUi()->clear();  // the activation's notes on channels it could not prepare
    }

    void TearDown() override
    {
        tables.reset();
        drw->SetActive(false);
        drw.reset();
        appl.reset();
        sys.reset();
        testUi()->clear();
        G_DB_SYS = m_saved.value(0);
        G_DB_APPL = m_saved.value(1);
        G_DB_ACT = m_saved.value(2);
        G_PORT = m_saved.value(3);
        G_USERNAME = m_saved.value(4);
        G_DB_ERROR = 0;
    }

    void add(const Entry &e) const
    {
        appl->exec(QStringLiteral("INSERT INTO stsk001 (PNUMMER, CALTYP, DTEINGANG, CALTYPCLASS, CALSTRUCTURE, "
                                  "CALALTYPE, STATUS) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {e.person, QString::fromUtf8(e.kind), QString::fromUtf8(e.start), QString::fromUtf8(e.typeClass),
                    QString::fromUtf8(e.structure), QString::fromUtf8(e.alarm), QString::fromUtf8(e.status)});
    }

    // A week of the calendar: rows of every kind, some with empty key fields.
    void addWeek() const
    {
        for (const Entry &e : {
                 Entry{0, "A", "2025.03.14", "Office", "Taxes"},
                 Entry{0, "A", "2025.03.15", "", "No class"},
                 Entry{0, "A", "2025.03.15", "Home", ""},
                 Entry{0, "A", "2025.03.15", "Home", "Windows"},
                 Entry{0, "A", "2025.03.15", "Office", "Letters"},
                 Entry{0, "A", "2025.03.16", "Office", "Invoices"},
                 Entry{0, "J", "03.15", "Birthday", "Eva"},
                 Entry{0, "J", "03.15", "Birthday", "Paul"},
                 Entry{0, "J", "03.16", "Birthday", "Rita"},
                 Entry{0, "T", "2025.03.15 09:30", "", "Dentist"},
                 Entry{0, "T", "2025.03.15 14:00", "", "Meeting"},
                 Entry{0, "T", "2025.03.16 08:00", "", "Train"},
                 Entry{0, "W", "", "", "Every day"},
                 Entry{0, "W", "", "Note", "Water the plants"},
                 Entry{1, "A", "2025.03.15", "Other", "Another person"},
             })
            add(e);
    }

    // The five key fields of the current row, joined by "|".
    QString currentKey() const
    {
        const int k = tables->Search().Kanal;
        QStringList parts;
        for (const char *field : {"PNUMMER", "CALTYP", "DTEINGANG", "CALTYPCLASS", "CALSTRUCTURE"})
            parts << drw->GetFieldValue(k, QLatin1String(field), -1).toString().trimmed();
        return parts.join(QLatin1Char('|'));
    }

    QString field(const char *name) const
    {
        return drw->GetFieldValue(tables->Search().Kanal, QLatin1String(name), -1).toString();
    }

    // The rows of one kind on one day, read as a day panel reads them: a
    // fresh positioning at (0, kind, day), then steps from each row's key
    // while kind and date are the day's.
    QStringList dayRows(const QString &kind, const QString &day)
    {
        QStringList rows;
        tables->Search().Stat = 0;
        tables->SetTableName(kTable);
        tables->SetKeyValues({0, kind, day});
        tables->ExecuteMode(seAct00, 1, 0);
        while (tables->SrcMsg() == smsgOk && rows.size() < 50) {
            const QString rowKind = field("CALTYP").trimmed();
            QString start = field("DTEINGANG").trimmed();
            if (kind == QLatin1String("T"))
                start = start.left(10);
            if (rowKind != kind || start != day)
                break;
            rows << currentKey();
            tables->SetKeyValues({0, kind, field("DTEINGANG"), field("CALTYPCLASS"), field("CALSTRUCTURE")});
            tables->ExecuteMode(seAct00, 1, 0);
        }
        return rows;
    }

    GSearchMsg find(const QVariantList &key, int mode = 0)
    {
        tables->Search().Stat = 0;
        tables->SetKeyValues(key);
        tables->ExecuteMode(seAct00, mode, 0);
        return tables->SrcMsg();
    }

    // The stored rows as key texts, in key order.
    QStringList stored(const QString &where = QStringLiteral("1 = 1")) const
    {
        QStringList rows;
        const auto result = appl->selectAll(
            QStringLiteral("SELECT PNUMMER, CALTYP, DTEINGANG, CALTYPCLASS, CALSTRUCTURE FROM stsk001 WHERE %1 "
                           "ORDER BY PNUMMER, CALTYP, DTEINGANG, CALTYPCLASS, CALSTRUCTURE")
                .arg(where));
        for (const QVariantList &row : result) {
            QStringList parts;
            for (const QVariant &value : row)
                parts << value.toString();
            rows << parts.join(QLatin1Char('|'));
        }
        return rows;
    }

    QVariantList storedRow(const QString &columns, const QVariantList &key) const
    {
        return appl
            ->selectAll(QStringLiteral("SELECT %1 FROM stsk001 WHERE PNUMMER = ? AND CALTYP = ? AND DTEINGANG = ? "
                                       "AND CALTYPCLASS = ? AND CALSTRUCTURE = ?")
                            .arg(columns),
                        key)
            .value(0);
    }

    void setRecord(const QList<QPair<const char *, QVariant>> &values) const
    {
        tables->NewRecord.Clear();
        for (const auto &[name, value] : values)
            tables->NewRecord.AddParam(QLatin1String(name), QString(), value);
    }

    static QString stamp(const QDateTime &moment) { return DateTimeToStrFmt(3, G_DATE_SEP, G_TIME_SEP, moment); }

    TestInstallation installation;
    std::shared_ptr<Connection> appl;
    std::shared_ptr<Connection> sys;
    std::unique_ptr<GDRW> drw;
    std::unique_ptr<GDSReadTables> tables;

private:
    QStringList m_saved;
};

// ---------------------------------------------------------------------------
// Defaults

TEST_F(CalendarTableTest, StartsOnTheFirstActualSourceAndTheApplicationAlias)
{
    const GDSReadTables fresh;
    EXPECT_EQ(fresh.Source, seAct00);
    EXPECT_EQ(fresh.Alias, QStringLiteral("vxadaten"));
    EXPECT_TRUE(fresh.TableName().isEmpty());
    EXPECT_EQ(fresh.SrcMsg(), smsgFail);
    EXPECT_EQ(fresh.DRW(), nullptr);
}

// ---------------------------------------------------------------------------
// Finds

struct FindCase {
    const char *name;
    QVariantList key;
    bool found;
    const char *row;  // the current row's key when found
    friend void PrintTo(const FindCase &c, std::ostream *os) { *os << c.name; }
};

class FindTest : public CalendarTableTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindTest, FindsOnlyARowWhoseLeadingKeyFieldsEqualTheValues)
{
    addWeek();
    const FindCase &c = GetParam();
    EXPECT_EQ(find(c.key), c.found ? smsgOk : smsgFail);
    if (c.found) {
        EXPECT_EQ(currentKey(), QString::fromUtf8(c.row));
    }
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, FindTest,
    ::testing::Values(
        FindCase{"all five values", {0, "A", "2025.03.15", "Home", "Windows"}, true, "0|A|2025.03.15|Home|Windows"},
        FindCase{"empty key fields", {0, "A", "2025.03.15", "Home", ""}, true, "0|A|2025.03.15|Home|"},
        FindCase{"empty fields as the reader hands them out", {0, "W", " ", " ", "Every day"}, true,
                 "0|W|||Every day"},
        FindCase{"numbers as text", {"0", "T", "2025.03.15 14:00", "", "Meeting"}, true,
                 "0|T|2025.03.15 14:00||Meeting"},
        FindCase{"another person", {1, "A", "2025.03.15", "Other", "Another person"}, true,
                 "1|A|2025.03.15|Other|Another person"},
        FindCase{"three values: the first row of the day", {0, "A", "2025.03.15"}, true, "0|A|2025.03.15||No class"},
        FindCase{"two values", {0, "J"}, true, "0|J|03.15|Birthday|Eva"},
        FindCase{"a structure that is not there", {0, "A", "2025.03.15", "Home", "Door"}, false, ""},
        FindCase{"a prefix of the structure", {0, "A", "2025.03.15", "Home", "Wind"}, false, ""},
        // An empty value means an empty field, not any value.
        FindCase{"an empty class is no wildcard", {0, "A", "2025.03.14", "", "Taxes"}, false, ""},
        FindCase{"a day without rows", {0, "A", "2025.03.17"}, false, ""},
        FindCase{"an appointment by its day alone", {0, "T", "2025.03.15"}, false, ""},
        FindCase{"beyond the last row", {9, "Z"}, false, ""},
        FindCase{"a person without rows", {5, "A", "2025.03.15", "Home", "Windows"}, false, ""}));

TEST_F(CalendarTableTest, FindsOfAnyLengthFollowEachOtherOnOneChannel)
{
    addWeek();
    // Without a new channel in between: fewer, more and fewer values again,
    // and a find of a row that lies before the one found last.
    struct Step {
        QVariantList key;
        const char *row;
    };
    const Step steps[] = {
        {{0, "J", "03.16"}, "0|J|03.16|Birthday|Rita"},
        {{0, "A", "2025.03.15", "Office", "Letters"}, "0|A|2025.03.15|Office|Letters"},
        {{0, "A", "2025.03.14"}, "0|A|2025.03.14|Office|Taxes"},
        {{0, "A", "2025.03.15", "Home"}, "0|A|2025.03.15|Home|"},
        {{0, "A", "2025.03.15", "Home", "Windows"}, "0|A|2025.03.15|Home|Windows"},
        {{0, "A"}, "0|A|2025.03.14|Office|Taxes"},
    };
    tables->Search().Stat = 0;
    for (const Step &step : steps) {
        tables->SetKeyValues(step.key);
        tables->ExecuteMode(seAct00, 0, 0);
        ASSERT_EQ(tables->SrcMsg(), smsgOk) << step.row;
        EXPECT_EQ(currentKey(), QString::fromUtf8(step.row));
    }
}

TEST_F(CalendarTableTest, TheFoundRowsTextIsReadThroughTheReaderWriter)
{
    add({0, "J", "03.15", "Birthday", "Eva"});
    appl->exec(QStringLiteral("UPDATE stsk001 SET TASK = ?, CALJAHRSTARTJAHR = '1990' WHERE CALSTRUCTURE = 'Eva'"),
               {QByteArray("{\\rtf1 Eva}")});
    ASSERT_EQ(find({0, "J", "03.15", "Birthday", "Eva"}), smsgOk);
    QByteArray text;
    EXPECT_TRUE(drw->BlobFieldStream(tables->Search().Kanal, QStringLiteral("TASK"), 0, text));
    EXPECT_EQ(text, QByteArray("{\\rtf1 Eva}"));
    EXPECT_EQ(field("CALJAHRSTARTJAHR"), QStringLiteral("1990"));
}

// ---------------------------------------------------------------------------
// Stepping

struct DayCase {
    const char *kind;
    const char *day;
    QStringList rows;
    friend void PrintTo(const DayCase &c, std::ostream *os) { *os << c.kind << ' ' << c.day; }
};

class DayRowsTest : public CalendarTableTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayRowsTest, StepsThroughTheRowsOfADayInKeyOrder)
{
    addWeek();
    const DayCase &c = GetParam();
    EXPECT_EQ(dayRows(QLatin1String(c.kind), QLatin1String(c.day)), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, DayRowsTest,
    ::testing::Values(
        // Rows with empty class or structure are neither passed over nor met twice.
        DayCase{"A", "2025.03.15",
                {"0|A|2025.03.15||No class", "0|A|2025.03.15|Home|", "0|A|2025.03.15|Home|Windows",
                 "0|A|2025.03.15|Office|Letters"}},
        DayCase{"A", "2025.03.16", {"0|A|2025.03.16|Office|Invoices"}},
        DayCase{"A", "2025.03.17", {}},
        DayCase{"A", "2025.03.13", {}},
        DayCase{"J", "03.15", {"0|J|03.15|Birthday|Eva", "0|J|03.15|Birthday|Paul"}},
        DayCase{"T", "2025.03.15", {"0|T|2025.03.15 09:30||Dentist", "0|T|2025.03.15 14:00||Meeting"}},
        DayCase{"W", "", {"0|W|||Every day", "0|W||Note|Water the plants"}},
        DayCase{"P", "2025.03.15", {}}));

TEST_F(CalendarTableTest, AFreshChannelStandsOnTheFirstRowAtOrAfterTheValues)
{
    addWeek();
    EXPECT_EQ(find({0, "A", "2025.03.15"}, 1), smsgOk);
    EXPECT_EQ(currentKey(), QStringLiteral("0|A|2025.03.15||No class"));
    EXPECT_EQ(find({0, "J", "03.14"}, 1), smsgOk);
    EXPECT_EQ(currentKey(), QStringLiteral("0|J|03.15|Birthday|Eva"));
    EXPECT_EQ(tables->Search().Dir, 2);
}

TEST_F(CalendarTableTest, BlankPaddedValuesStepAsTheStoredOnes)
{
    addWeek();
    // Stored text has no trailing blanks; values padded with them, or empty
    // fields handed out as one blank, still mean that row.
    ASSERT_EQ(find({0, "W", " "}, 1), smsgOk);
    EXPECT_EQ(currentKey(), QStringLiteral("0|W|||Every day"));
    tables->SetKeyValues({0, "W", " ", " ", "Every day  "});
    tables->ExecuteMode(seAct00, 1, 0);
    ASSERT_EQ(tables->SrcMsg(), smsgOk);
    EXPECT_EQ(currentKey(), QStringLiteral("0|W||Note|Water the plants"));
}

TEST_F(CalendarTableTest, StepsEndAtTheLastRowOfTheTable)
{
    addWeek();
    // The channel is defined by the first call; the second steps from the
    // last row and cannot move.
    ASSERT_EQ(find({0, "A", "2025.03.15"}, 1), smsgOk);
    tables->SetKeyValues({1, "A", "2025.03.15", "Other", "Another person"});
    tables->ExecuteMode(seAct00, 1, 0);
    EXPECT_EQ(tables->SrcMsg(), smsgFail);
    EXPECT_EQ(tables->Search().Dir, 2);
    // Beyond the last row as well.
    tables->SetKeyValues({7});
    tables->ExecuteMode(seAct00, 1, 0);
    EXPECT_EQ(tables->SrcMsg(), smsgFail);
}

TEST_F(CalendarTableTest, AFreshPositioningBeyondEveryRowFails)
{
    EXPECT_EQ(find({0, "A", "2025.03.15"}, 1), smsgFail) << "empty table";
    addWeek();
    EXPECT_EQ(find({7, "A"}, 1), smsgFail) << "every key is smaller";
}

TEST_F(CalendarTableTest, WritingTheTableNameMakesTheNextStepAFreshPositioning)
{
    addWeek();
    const QVariantList key = {0, "A", "2025.03.15", "Home", "Windows"};
    ASSERT_EQ(find(key, 1), smsgOk);
    EXPECT_EQ(currentKey(), QStringLiteral("0|A|2025.03.15|Home|Windows"));
    // A step moves on to the next row ...
    tables->SetKeyValues(key);
    tables->ExecuteMode(seAct00, 1, 0);
    ASSERT_EQ(tables->SrcMsg(), smsgOk);
    EXPECT_EQ(currentKey(), QStringLiteral("0|A|2025.03.15|Office|Letters"));
    // ... a new table name makes it stand on the row at the values.
    tables->SetTableName(kTable);
    EXPECT_EQ(tables->Search().Stat, 0);
    tables->SetKeyValues(key);
    tables->ExecuteMode(seAct00, 1, 0);
    ASSERT_EQ(tables->SrcMsg(), smsgOk);
    EXPECT_EQ(currentKey(), QStringLiteral("0|A|2025.03.15|Home|Windows"));
}

TEST_F(CalendarTableTest, AnotherSourceDefinesItsChannelAnew)
{
    addWeek();
    const QVariantList key = {0, "J", "03.15", "Birthday", "Eva"};
    ASSERT_EQ(find(key, 1), smsgOk);
    tables->SetKeyValues(key);
    tables->ExecuteMode(seAct01, 1, 0);
    EXPECT_EQ(tables->SrcMsg(), smsgOk);
    EXPECT_EQ(tables->Search().Src, seAct01);
    EXPECT_EQ(currentKey(), QStringLiteral("0|J|03.15|Birthday|Eva"));
}

// ---------------------------------------------------------------------------
// Writes

TEST_F(CalendarTableTest, AWriteEditsTheRowOfItsKeyAndStampsIt)
{
    addWeek();
    appl->exec(QStringLiteral("UPDATE stsk001 SET CALALTYPE = 'X', CALALTIME = '08:00', STATUS = 'done', "
                              "datum_first = 'before' WHERE CALSTRUCTURE = 'Windows'"));
    const QVariantList key = {0, "A", "2025.03.15", "Home", "Windows"};
    const platform::os::FixedClock clock(kLater);
    setRecord({{"PNUMMER", 0}, {"CALTYP", "A"}, {"DTEINGANG", "2025.03.15"}, {"CALTYPCLASS", "Home"},
               {"CALSTRUCTURE", "Windows"}, {"CALALTYPE", ""}});
    tables->ExecuteMode(seAct00, 3, 0);
    EXPECT_EQ(tables->SrcMsg(), smsgOk) << G_DB_ERRTEXT.toStdString();
    EXPECT_TRUE(tables->NewRecord.IsEmpty());
    const QVariantList row =
        storedRow(QStringLiteral("CALALTYPE, CALALTIME, STATUS, port, user_name, datum_first, datum_change"), key);
    ASSERT_EQ(row.size(), 7);
    EXPECT_TRUE(row.at(0).isNull());
    EXPECT_EQ(row.at(1).toString(), QStringLiteral("08:00"));
    EXPECT_EQ(row.at(2).toString(), QStringLiteral("done"));
    EXPECT_EQ(row.at(3).toString(), QStringLiteral("0007"));
    EXPECT_EQ(row.at(4).toString(), QStringLiteral("anna"));
    EXPECT_EQ(row.at(5).toString(), QStringLiteral("before"));
    EXPECT_EQ(row.at(6).toString(), stamp(kLater));
    EXPECT_EQ(stored().size(), 15);
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

TEST_F(CalendarTableTest, AWriteInsertsARowThatIsNotThere)
{
    const platform::os::FixedClock clock(kFirst);
    // The further fields come first here: their place in the record does not matter.
    setRecord({{"DTBIS", "2025.03.20"}, {"PNUMMER", 0}, {"CALTYP", "A"}, {"DTEINGANG", "2025.03.10"},
               {"CALTYPCLASS", "Office"}, {"CALSTRUCTURE", "Move"}, {"CALALTAGVORHER", "2"}});
    tables->NewRecord.AddParam(QStringLiteral("TASK"), QString(), QVariant())->Stream = QByteArray("{\\rtf1 Move}");
    tables->ExecuteMode(seAct00, 3, 0);
    EXPECT_EQ(tables->SrcMsg(), smsgOk) << G_DB_ERRTEXT.toStdString();
    EXPECT_TRUE(tables->NewRecord.IsEmpty());
    const QVariantList row = storedRow(QStringLiteral("DTBIS, CALALTAGVORHER, TASK, port, datum_first, datum_change"),
                                       {0, "A", "2025.03.10", "Office", "Move"});
    ASSERT_EQ(row.size(), 6);
    EXPECT_EQ(row.at(0).toString(), QStringLiteral("2025.03.20"));
    EXPECT_EQ(row.at(1).toString(), QStringLiteral("2"));
    EXPECT_EQ(row.at(2).toByteArray(), QByteArray("{\\rtf1 Move}"));
    EXPECT_EQ(row.at(3).toString(), QStringLiteral("0007"));
    EXPECT_EQ(row.at(4).toString(), stamp(kFirst));
    EXPECT_TRUE(row.at(5).isNull());

    // The written row is found at once, on the channel the write used.
    EXPECT_EQ(find({0, "A", "2025.03.10", "Office", "Move"}), smsgOk);
    EXPECT_EQ(field("DTBIS"), QStringLiteral("2025.03.20"));
}

TEST_F(CalendarTableTest, AWriteWithoutAnIndexFieldWritesNothing)
{
    addWeek();
    setRecord({{"PNUMMER", 0}, {"CALTYP", "A"}, {"DTEINGANG", "2025.03.15"}, {"CALSTRUCTURE", "Windows"},
               {"CALALTYPE", "X"}});
    const QStringList before = stored(QStringLiteral("CALALTYPE IS NULL"));
    tables->ExecuteMode(seAct00, 3, 0);
    EXPECT_EQ(tables->SrcMsg(), smsgFail);
    EXPECT_EQ(testUi()->messageTexts(), QStringList{QStringLiteral("Write Record\nFieldname \"CALTYPCLASS\" not defined!")});
    EXPECT_EQ(stored(QStringLiteral("CALALTYPE IS NULL")), before);
    EXPECT_EQ(stored().size(), 15);
    EXPECT_TRUE(tables->NewRecord.IsEmpty());
}

TEST_F(CalendarTableTest, AWriteThatTheTableRefusesFails)
{
    // A structure text longer than its field.
    setRecord({{"PNUMMER", 0}, {"CALTYP", "A"}, {"DTEINGANG", "2025.03.15"}, {"CALTYPCLASS", "Home"},
               {"CALSTRUCTURE", QString(81, QLatin1Char('x'))}});
    tables->ExecuteMode(seAct00, 3, 0);
    EXPECT_EQ(tables->SrcMsg(), smsgFail);
    EXPECT_FALSE(G_DB_ERRTEXT.isEmpty());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(tables->NewRecord.IsEmpty());
}

TEST_F(CalendarTableTest, AWriteAfterANewTableNameGoesToThatTable)
{
    setRecord({{"PNUMMER", 0}, {"CALTYP", "A"}, {"DTEINGANG", "2025.03.15"}, {"CALTYPCLASS", "Home"},
               {"CALSTRUCTURE", "Windows"}});
    tables->ExecuteMode(seAct00, 3, 0);
    ASSERT_EQ(tables->SrcMsg(), smsgOk) << G_DB_ERRTEXT.toStdString();

    tables->SetTableName(QStringLiteral("atab000"));
    setRecord({{"tab", "CAL01"}, {"tab_arg", "A"}, {"lfdnr", 3}, {"funktion", "value"}});
    tables->ExecuteMode(seAct00, 3, 0);
    ASSERT_EQ(tables->SrcMsg(), smsgOk) << G_DB_ERRTEXT.toStdString();
    EXPECT_EQ(appl->selectAll(QStringLiteral("SELECT funktion FROM atab000 WHERE tab = 'CAL01'")).value(0).value(0),
              QVariant(QStringLiteral("value")));
    EXPECT_EQ(stored().size(), 1);
}

// ---------------------------------------------------------------------------
// Deletes

TEST_F(CalendarTableTest, ADeleteRemovesExactlyTheRowOfItsKey)
{
    addWeek();
    const QStringList before = stored();
    EXPECT_EQ(find({0, "A", "2025.03.15", "Home", ""}, 5), smsgOk) << G_DB_ERRTEXT.toStdString();
    QStringList expected = before;
    expected.removeAll(QStringLiteral("0|A|2025.03.15|Home|"));
    EXPECT_EQ(stored(), expected);

    // Again on the same channel: the row is gone, a neighbour stays.
    tables->SetKeyValues({0, "A", "2025.03.15", "Home", ""});
    tables->ExecuteMode(seAct00, 5, 0);
    EXPECT_EQ(tables->SrcMsg(), smsgFail);
    tables->SetKeyValues({0, "A", "2025.03.15", "Home", "Windows"});
    tables->ExecuteMode(seAct00, 5, 0);
    EXPECT_EQ(tables->SrcMsg(), smsgOk);
    expected.removeAll(QStringLiteral("0|A|2025.03.15|Home|Windows"));
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(G_DB_ERROR, 0);
}

TEST_F(CalendarTableTest, ADeleteOfAMissingRowRemovesNothing)
{
    addWeek();
    const QStringList before = stored();
    EXPECT_EQ(find({0, "A", "2025.03.15", "Home", "Door"}, 5), smsgFail);
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

TEST_F(CalendarTableTest, ADeleteWithTheLeadingValuesRemovesTheFirstRowOfThem)
{
    addWeek();
    EXPECT_EQ(find({0, "J", "03.15"}, 5), smsgOk);
    EXPECT_EQ(stored(QStringLiteral("CALTYP = 'J'")),
              (QStringList{"0|J|03.15|Birthday|Paul", "0|J|03.16|Birthday|Rita"}));
}

// ---------------------------------------------------------------------------
// Other indexes

TEST_F(CalendarTableTest, FindsAndStepsByTheIndexAskedFor)
{
    // The documentation table has a second index (HLPNR, sprache).
    for (const auto &[fach, number] : {QPair<const char *, int>{"a", 30}, {"b", 10}, {"c", 20}})
        sys->exec(QStringLiteral("INSERT INTO gdoc000 (archiv, regal, fach, sprache, HLPNR) VALUES "
                                 "('ARC', 'R1', ?, 'de', ?)"),
                  {QString::fromUtf8(fach), number});
    tables->Alias = QStringLiteral("qkuRtuiqq");
    tables->SetTableName(QStringLiteral("gdoc000"));
    auto fach = [&] { return drw->GetFieldValue(tables->Search().Kanal, QStringLiteral("fach"), -1).toString(); };

    tables->SetKeyValues({20, "de"});
    tables->ExecuteMode(seAct00, 0, 1);
    ASSERT_EQ(tables->SrcMsg(), smsgOk) << G_DB_ERRTEXT.toStdString();
    EXPECT_EQ(fach(), QStringLiteral("c"));
    // A step by the second index after the find: from help number 20 to 30.
    tables->ExecuteMode(seAct00, 1, 1);
    ASSERT_EQ(tables->SrcMsg(), smsgOk);
    EXPECT_EQ(fach(), QStringLiteral("a"));
    // And by the primary index again: from (ARC, R1, a, de) to b.
    tables->SetKeyValues({"ARC", "R1", "a", "de"});
    tables->ExecuteMode(seAct00, 1, 0);
    ASSERT_EQ(tables->SrcMsg(), smsgOk);
    EXPECT_EQ(fach(), QStringLiteral("b"));
}

// ---------------------------------------------------------------------------
// Failures

TEST_F(CalendarTableTest, FailsWithoutAnActiveReaderWriter)
{
    GDSReadTables alone;
    alone.SetTableName(kTable);
    alone.SetKeyValues({0, "A"});
    alone.ExecuteMode(seAct00, 0, 0);
    EXPECT_EQ(alone.SrcMsg(), smsgFail);
    EXPECT_FALSE(G_DB_ERRTEXT.isEmpty());

    drw->SetActive(false);
    tables->ExecuteMode(seAct00, 1, 0);
    EXPECT_EQ(tables->SrcMsg(), smsgFail);
}

TEST_F(CalendarTableTest, AMissingTableFailsAndIsTriedAgainNextTime)
{
    addWeek();
    tables->SetTableName(QStringLiteral("nosuchtable"));
    for (int mode : {0, 1, 3, 5}) {
        tables->SetKeyValues({0, "A"});
        tables->ExecuteMode(seAct00, mode, 0);
        EXPECT_EQ(tables->SrcMsg(), smsgFail) << mode;
        EXPECT_EQ(tables->Search().Stat, 0) << mode;
    }
    EXPECT_FALSE(G_DB_ERRTEXT.isEmpty());
    tables->SetTableName(kTable);
    EXPECT_EQ(find({0, "A", "2025.03.14"}), smsgOk);
}

TEST_F(CalendarTableTest, AKeyValueThatIsNoNumberFails)
{
    addWeek();
    EXPECT_EQ(find({"x", "A"}), smsgFail);
    EXPECT_EQ(find({"x", "A"}, 1), smsgFail);
    EXPECT_FALSE(G_DB_ERRTEXT.isEmpty());
}

TEST_F(CalendarTableTest, UnknownModesFail)
{
    addWeek();
    for (int mode : {2, 4, 6, -1}) {
        tables->SetKeyValues({0, "A"});
        tables->ExecuteMode(seAct00, mode, 0);
        EXPECT_EQ(tables->SrcMsg(), smsgFail) << mode;
    }
    EXPECT_EQ(stored().size(), 15);
}

}  // namespace
