#include "dbtest.h"
#include "localtimezone.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <limits>

using namespace dbtest;

namespace {

class ValuesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        TableDef t;
        t.name = "v";
        t.fields = {field("id", FieldType::Integer, 0, true), field("s", FieldType::String, 5),
                    field("k", FieldType::String, 5),         field("n", FieldType::Integer),
                    field("si", FieldType::SmallInt),         field("f", FieldType::Float),
                    field("b", FieldType::Boolean),           field("d", FieldType::Date),
                    field("t", FieldType::Time),              field("ts", FieldType::DateTime),
                    field("m", FieldType::Memo),              field("bl", FieldType::Blob)};
        t.indexes = {index("primary", {"id"}, true), index("", {"k"})};
        db->createTable(t);
        cursor = std::make_unique<TableCursor>(db, "v");
        cursor->open();
    }

    // Writes one value into a new row and reads it back from the table.
    QVariant roundTrip(const QString &name, const QVariant &value)
    {
        cursor->insert();
        cursor->setValue("id", ++lastId);
        cursor->setValue(name, value);
        cursor->post();
        EXPECT_TRUE(cursor->findKey({lastId}));
        return cursor->value(name);
    }

    QVariant stored(const QString &name)
    {
        return db->selectAll(QStringLiteral("SELECT \"%1\" FROM v WHERE id = ?").arg(name), {lastId})[0][0];
    }

    std::unique_ptr<TableCursor> cursor;
    int lastId = 0;
};

}  // namespace

TEST_F(ValuesTest, ConvertedToTheFieldTypeAndReadBack)
{
    struct Case {
        const char *field;
        QVariant in;
        QVariant read;    // what value() gives
        QVariant stored;  // what the column holds
    };
    const QDate day(2024, 2, 29);
    const QTime noon(12, 30, 15, 250);
    const Case cases[] = {
        {"s", QString("abc  "), QString("abc"), QString("abc")},
        {"s", QString(""), QString(""), QVariant()},
        {"s", QVariant(), QString(""), QVariant()},
        {"s", 42, QString("42"), QString("42")},
        {"k", QString(""), QString(""), QString("")},  // index column: '' so seeks see it
        {"k", QVariant(), QString(""), QString("")},
        {"n", QString(" 17 "), qint64(17), qint64(17)},
        {"n", 3.0, qint64(3), qint64(3)},
        {"n", true, qint64(1), qint64(1)},
        {"n", QString(""), QVariant(), QVariant()},
        {"si", -32768, qint64(-32768), qint64(-32768)},
        {"f", QString("2.5"), 2.5, 2.5},
        {"f", QString("2,5"), 2.5, 2.5},
        {"f", 7, 7.0, 7.0},
        {"b", true, true, qint64(1)},
        {"b", 0, false, qint64(0)},
        {"b", QString("TRUE"), true, qint64(1)},
        {"b", QString("false"), false, qint64(0)},
        {"b", QString("1"), true, qint64(1)},
        {"d", day, day, QString("2024-02-29")},
        {"d", QDateTime(day, noon), day, QString("2024-02-29")},
        {"d", QString("2024-02-29"), day, QString("2024-02-29")},
        {"d", QString("2024.02.29"), day, QString("2024-02-29")},
        {"d", QString("29.02.2024"), day, QString("2024-02-29")},
        {"t", noon, noon, QString("12:30:15.250")},
        {"t", QString("12:30"), QTime(12, 30), QString("12:30:00.000")},
        {"t", QDateTime(day, noon), noon, QString("12:30:15.250")},
        {"ts", QDateTime(day, noon), QDateTime(day, noon), QString("2024-02-29 12:30:15.250")},
        {"ts", day, QDateTime(day, QTime(0, 0)), QString("2024-02-29 00:00:00.000")},
        {"ts", QString("29.02.2024 12:30:15"), QDateTime(day, QTime(12, 30, 15)), QString("2024-02-29 12:30:15.000")},
        {"m", QString("line 1\r\nline 2  "), QString("line 1\r\nline 2  "), QString("line 1\r\nline 2  ")},
        {"m", QByteArray("bytes"), QString("bytes"), QString("bytes")},
        {"bl", QByteArray("\x00\x01\xff", 3), QByteArray("\x00\x01\xff", 3), QByteArray("\x00\x01\xff", 3)},
        {"bl", QByteArray(), QVariant(), QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.in.toString().toStdString());
        const QVariant read = roundTrip(c.field, c.in);
        EXPECT_EQ(read, c.read) << read.toString().toStdString();
        EXPECT_EQ(read.isNull(), c.read.isNull());
        const QVariant column = stored(c.field);
        EXPECT_EQ(column, c.stored) << column.toString().toStdString();
        EXPECT_EQ(column.isNull(), c.stored.isNull());
    }
}

TEST_F(ValuesTest, RefusedValuesNameFieldAndValue)
{
    struct Case {
        const char *field;
        QVariant in;
        QStringList mentions;
    };
    const Case cases[] = {
        {"s", QString("abcdef"), {"s", "size 5", "6 characters"}},
        {"n", QString("12a"), {"n", "12a"}},
        {"n", 2.5, {"n", "2.5"}},
        {"si", 40000, {"si", "40000"}},
        {"f", QString("zwei"), {"f", "zwei"}},
        {"b", QString("vielleicht"), {"b", "vielleicht"}},
        {"b", 2, {"b", "2"}},
        {"d", QString("31.02.2024"), {"d", "31.02.2024"}},
        {"d", QString("2024/01/01"), {"d", "2024/01/01"}},
        {"t", QString("25:00"), {"t", "25:00"}},
        // A time is no date, nor a date a time.
        {"d", QTime(12, 30), {"d", "12:30"}},
        {"t", QDate(2024, 2, 29), {"t", "2024-02-29"}},
        {"ts", QTime(12, 30), {"ts", "12:30"}},
    };
    cursor->insert();
    for (const Case &c : cases) {
        try {
            cursor->setValue(c.field, c.in);
            ADD_FAILURE() << c.field << " took " << c.in.toString().toStdString();
        } catch (const DbError &e) {
            for (const QString &m : c.mentions)
                EXPECT_TRUE(e.message().contains(m)) << e.message().toStdString() << " lacks " << m.toStdString();
        }
    }
    cursor->cancel();
    // Characters count, not bytes.
    EXPECT_EQ(roundTrip("s", QString::fromUtf8("äöüßé")).toString(), QString::fromUtf8("äöüßé"));
}

TEST_F(ValuesTest, SetValueNeedsEditOrInsertAndAKnownField)
{
    cursor->insert();
    cursor->setValue("id", 1);
    cursor->post();
    cursor->first();
    EXPECT_THROW(cursor->setValue("s", "x"), DbError);
    cursor->edit();
    EXPECT_THROW(cursor->setValue("nosuch", "x"), DbError);
    EXPECT_THROW(cursor->setValue(99, "x"), DbError);
    EXPECT_THROW(cursor->value("nosuch"), DbError);
    cursor->cancel();
}

// A moment is stored as the date and time the clock showed. On the day the
// clocks go forward in central Europe, 02:30 is such a date and time too: it
// is neither refused when written nor read as NULL.
TEST_F(ValuesTest, DateAndTimeOfTheSkippedHourAreKept)
{
    const LocalTimeZone berlin("Europe/Berlin");
    const QDate day(2027, 3, 28);
    for (const QVariant &in : {QVariant(QString("2027-03-28 02:30")), QVariant(QString("28.03.2027 02:30:00"))}) {
        SCOPED_TRACE(in.toString().toStdString());
        const QVariant read = roundTrip("ts", in);
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.toDateTime().date(), day);
        EXPECT_EQ(read.toDateTime().time(), QTime(2, 30));
        EXPECT_EQ(stored("ts"), QString("2027-03-28 02:30:00.000"));
        // What was read is written back unchanged.
        cursor->edit();
        cursor->setValue("ts", read);
        cursor->post();
        EXPECT_EQ(stored("ts"), QString("2027-03-28 02:30:00.000"));
    }
    // The hour that comes twice in October keeps its date and time as well.
    EXPECT_EQ(roundTrip("ts", QString("2027-10-31 02:30")).toDateTime().time(), QTime(2, 30));
    EXPECT_EQ(stored("ts"), QString("2027-10-31 02:30:00.000"));
}

// A date without a time is that day at midnight, also where the clock shows
// no midnight that day: Havana begins 14 March 2027 at 01:00, and Samoa
// skipped 30 December 2011 whole.
TEST_F(ValuesTest, DateAloneInATimestampIsMidnightInEveryZone)
{
    const struct {
        const char *zone;
        const char *written;
        const char *stored;
    } cases[] = {
        {"Europe/Berlin", "2027-03-28", "2027-03-28 00:00:00.000"},
        {"America/Havana", "2027-03-14", "2027-03-14 00:00:00.000"},
        {"Pacific/Apia", "30.12.2011", "2011-12-30 00:00:00.000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zone);
        const LocalTimeZone zone(c.zone);
        const QVariant read = roundTrip("ts", QString(c.written));
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(stored("ts"), QString(c.stored));
        EXPECT_EQ(read.toDateTime().time(), QTime(0, 0));
    }
}

// A value written as a literal reads back as the same value, of the same
// type, as when it is bound: the statements shown with their values run as
// the bound ones did.
TEST_F(ValuesTest, ALiteralIsReadAsTheBoundValue)
{
    const QVariant cases[] = {
        QVariant(),
        QStringLiteral("it's ? \"q\" \\"),
        QString::fromUcs4(U"\U0001F600\u00e4"),
        QString(),
        true,
        qint64(-9007199254740993),
        quint64(18446744073709551615ULL),
        short(-7),
        0.1,
        2.0,
        1e-300,
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        QDate(2024, 2, 29),
        QTime(10, 0, 11, 5),
        QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8, 250)),
        QByteArray("\0\1'?\xff", 5),
        QByteArray(),
    };
    for (const QVariant &value : cases) {
        const auto bound = db->selectAll("SELECT typeof(?1) || ' ' || quote(?1)", {value});
        const auto written = db->selectAll("SELECT typeof(" + sqlLiteral(value) + ") || ' ' || quote(" +
                                           sqlLiteral(value) + ")");
        EXPECT_EQ(written.value(0).value(0).toString(), bound.value(0).value(0).toString())
            << value.typeName() << " " << value.toString().toStdString();
    }
}
