// The code-table reader and writer over real SQLite files whose tables come
// from the medium's schema texts: read sequences of one name and of a
// prefix, successor reads, writes with their stamps, deletes, and the
// failures each of them must report.

#include "gdsreadtab.h"

#include "frameworkdatabasetest.h"
#include "gdrw.h"
#include "guiservice.h"
#include "ubasdt01.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"

#include <gtest/gtest.h>

#include <functional>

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

const QDateTime kFirst(QDate(2024, 3, 5), QTime(9, 30, 15));
const QDateTime kLater(QDate(2024, 3, 6), QTime(17, 5, 0));

class ReadTabTest : public FrameworkDatabaseTest {
protected:
    void SetUp() override
    {
        FrameworkDatabaseTest::SetUp();
        testdata::createMediumTables(*sys, QStringLiteral("system"));
        testdata::createMediumTables(*appl, QStringLiteral("appl"));
        G_TAB_SYS = QStringLiteral("gtab000");
        G_TAB_APPL = QStringLiteral("atab000");
        G_PORT = QStringLiteral("0007");
        G_USERNAME = QStringLiteral("anna");
        G_DB_ERROR = 0;
        G_DB_ERRTEXT.clear();
        activate();
    }

    void TearDown() override
    {
        tab.reset();
        FrameworkDatabaseTest::TearDown();
    }

    // A reader/writer made anew, with the code-table reader on it.
    void activate()
    {
        tab.reset();
        FrameworkDatabaseTest::activate();
        tab = std::make_unique<GDSReadTab>();
        tab->SetDRW(drw.get());
    }

    static void add(Connection &db, const QString &tabCode, const QString &arg, qint64 nr, const QString &value,
                    const QString &table = QStringLiteral("gtab000"))
    {
        db.exec(QStringLiteral("INSERT INTO \"%1\" (tab, tab_arg, lfdnr, funktion) VALUES (?, ?, ?, ?)").arg(table),
                {tabCode, arg, nr, value});
    }

    // The rows of a table code as "argument/number=value", in key order.
    static QStringList stored(Connection &db, const QString &tabCode, const QString &table = QStringLiteral("gtab000"))
    {
        QStringList rows;
        const auto result = db.selectAll(
            QStringLiteral("SELECT tab_arg, lfdnr, funktion FROM \"%1\" WHERE tab = ? ORDER BY tab_arg, lfdnr").arg(table),
            {tabCode});
        for (const QVariantList &row : result)
            rows << QStringLiteral("%1/%2=%3").arg(row.value(0).toString()).arg(row.value(1).toLongLong()).arg(row.value(2).toString());
        return rows;
    }

    void setKey(const QString &tabCode, const QString &arg, int nr)
    {
        tab->SetTab(tabCode);
        tab->SetArgument(arg);
        tab->SetLfdNr(nr);
    }

    QString current() const
    {
        return QStringLiteral("%1/%2=%3").arg(tab->Argument()).arg(tab->LfdNr()).arg(tab->TabRecord());
    }

    // The usual read loop of a caller.
    QStringList readAll(GSource source, int mode, const QString &tabCode, const QString &arg, int nr)
    {
        setKey(tabCode, arg, nr);
        QStringList rows;
        for (tab->ReadCodeTable(source, mode); tab->SrcMsg() == smsgOk; tab->ReadCodeTable(source, mode)) {
            rows << current();
            if (rows.size() > 100)
                break;
        }
        return rows;
    }

    // Writes a value under a key with mode 3.
    GSearchMsg write(GSource source, const QString &tabCode, const QString &arg, int nr, const QString &value)
    {
        setKey(tabCode, arg, nr);
        tab->SetTabRecord(value);
        tab->ReadCodeTable(source, 3);
        return tab->SrcMsg();
    }

    QVariantList stamps(const QString &tabCode, const QString &arg, int nr)
    {
        return sys
            ->selectAll(QStringLiteral("SELECT port, user_name, datum_first, datum_change FROM gtab000 "
                                       "WHERE tab = ? AND tab_arg = ? AND lfdnr = ?"),
                        {tabCode, arg, nr})
            .value(0);
    }

    static QString stamp(const QDateTime &moment)
    {
        return DateTimeToStrFmt(3, G_DATE_SEP, G_TIME_SEP, moment);
    }

    std::unique_ptr<GDSReadTab> tab;
};

// ---------------------------------------------------------------------------
// Read sequences

struct ReadCase {
    const char *name;
    int mode;
    const char *tabCode;
    QString arg;
    int nr;
    QStringList expected;
    friend void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }
};

class ReadSequenceTest : public ReadTabTest, public ::testing::WithParamInterface<ReadCase> {
protected:
    void SetUp() override
    {
        ReadTabTest::SetUp();
        add(*sys, "T9000", "AB", 10, "other table code");
        add(*sys, "T9001", "AB", 10, "ab 10");
        add(*sys, "T9001", "AB", 20, "ab 20");
        add(*sys, "T9001", "AB", 10000000, "beyond the bound");
        add(*sys, "T9001", "AB1", 10, "ab1");
        add(*sys, "T9001", "ABX", 10, "abx");
        add(*sys, "T9001", "AB~", 10, "tilde");
        add(*sys, "T9001", "AC", 10, "ac");
        add(*sys, "T9002", "TAB", 10, "tab 10");
        add(*sys, "T9002", "TAB", 20, "tab 20");
        add(*sys, "T9002", "TAB1", 10, "tab1 10");
        add(*sys, "T9002", "TAB1", 20, "tab1 20");
        add(*sys, "T9003", "A", 1, "a");
        add(*sys, "T9003", "~Z", 1, "tilde first");
        add(*sys, "T9003", QStringLiteral("\u00e9t\u00e9"), 1, "accented");
        add(*sys, "T9005", "AB", 10, "ab");
        add(*sys, "T9005", "AB", 10000000, "beyond the bound");
    }
};

TEST_P(ReadSequenceTest, DeliversTheRowsOfTheRangeInKeyOrder)
{
    const ReadCase &c = GetParam();
    EXPECT_EQ(readAll(seSysTab, c.mode, QLatin1String(c.tabCode), c.arg, c.nr), c.expected);
    // The end of the range: no value; the key stays at the last row read.
    EXPECT_EQ(tab->SrcMsg(), smsgFail);
    EXPECT_TRUE(tab->TabVal().isEmpty());
    EXPECT_TRUE(tab->TabRecord().isEmpty());
    if (c.expected.isEmpty()) {
        EXPECT_EQ(tab->Argument(), c.arg);
        EXPECT_EQ(tab->LfdNr(), c.nr);
    } else {
        EXPECT_EQ(current(), c.expected.last().section(QLatin1Char('='), 0, 0) + QLatin1Char('='));
    }
}

const QStringList kAllOf9001 = {"AB/10=ab 10", "AB/20=ab 20", "AB1/10=ab1", "ABX/10=abx", "AB~/10=tilde", "AC/10=ac"};
const QStringList kAllOf9002 = {"TAB/10=tab 10", "TAB/20=tab 20", "TAB1/10=tab1 10", "TAB1/20=tab1 20"};
const QStringList kAllOf9003 = {"A/1=a", "~Z/1=tilde first", QStringLiteral("\u00e9t\u00e9/1=accented")};

INSTANTIATE_TEST_SUITE_P(
    CodeTable, ReadSequenceTest,
    ::testing::Values(
        ReadCase{"TableCodeWithoutRows", 0, "T9999", "", 0, {}},
        ReadCase{"EmptyArgumentReadsAll", 0, "T9001", "", 0, kAllOf9001},
        ReadCase{"EmptyArgumentReadsAllInRangeMode", 1, "T9001", "", 0, kAllOf9001},
        ReadCase{"EmptyArgumentTakesArgumentsAboveZ", 0, "T9003", "", 0, kAllOf9003},
        ReadCase{"ExactNameLeavesLongerNames", 0, "T9002", "TAB", 0, {"TAB/10=tab 10", "TAB/20=tab 20"}},
        ReadCase{"ExactNameWithTrailingBlank", 0, "T9002", "TAB ", 0, {"TAB/10=tab 10", "TAB/20=tab 20"}},
        ReadCase{"ExactNameOfLongerName", 0, "T9002", "TAB1", 0, {"TAB1/10=tab1 10", "TAB1/20=tab1 20"}},
        ReadCase{"NameWithoutRowsOfItsOwn", 0, "T9002", "TA", 0, {}},
        ReadCase{"PrefixTakesLongerNames", 1, "T9002", "TA", 0, kAllOf9002},
        ReadCase{"PrefixEndsBeforeTildeAndNextName", 1, "T9001", "AB", 0,
                 {"AB/10=ab 10", "AB/20=ab 20", "AB1/10=ab1", "ABX/10=abx"}},
        ReadCase{"FromARunningNumber", 0, "T9001", "AB", 15, {"AB/20=ab 20"}},
        ReadCase{"FromAnExistingRunningNumber", 0, "T9002", "TAB", 20, {"TAB/20=tab 20"}},
        ReadCase{"RunningNumberBeyondBoundExact", 0, "T9005", "AB", 0, {"AB/10=ab"}},
        ReadCase{"RunningNumberBeyondBoundPrefix", 1, "T9005", "A", 0, {"AB/10=ab"}},
        ReadCase{"RunningNumberBeyondBoundAll", 0, "T9005", "", 0, {"AB/10=ab"}},
        // The running number bounds the first argument only.
        ReadCase{"FromANumberBelowTheNextArgument", 0, "T9005", "", 11, {"AB/10=ab"}}),
    [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

TEST_F(ReadTabTest, ChangingTheArgumentStartsANewSequenceAtTheNewKey)
{
    add(*sys, "T9002", "TAB", 10, "tab 10");
    add(*sys, "T9002", "TAB", 20, "tab 20");
    add(*sys, "T9002", "TAB1", 10, "tab1 10");
    add(*sys, "T9002", "TAB1", 20, "tab1 20");
    setKey("T9002", "TAB", 0);
    tab->ReadCodeTable(seSysTab, 0);
    ASSERT_EQ(current(), "TAB/10=tab 10");
    tab->SetArgument("TAB1");
    tab->ReadCodeTable(seSysTab, 0);
    EXPECT_EQ(current(), "TAB1/10=tab1 10");
    tab->ReadCodeTable(seSysTab, 0);
    EXPECT_EQ(current(), "TAB1/20=tab1 20");
    // Search.Stat 0 starts over at the current key as well.
    tab->Search().Stat = 0;
    tab->ReadCodeTable(seSysTab, 0);
    EXPECT_EQ(tab->SrcMsg(), smsgOk);
    EXPECT_EQ(current(), "TAB1/20=tab1 20");
}

// An empty start argument reads every argument, also those that begin with
// a character beyond U+FFFF (they sort last).
TEST_F(ReadTabTest, AnEmptyStartArgumentReadsArgumentsOfEveryCharacter)
{
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
    for (const QString &arg : {QStringLiteral("a"), QString(QChar(0xFF21)), smiley, smiley + "x"})
        add(*sys, "T9003", arg, 1, "v");
    add(*sys, "T9004", "a", 1, "next code");
    EXPECT_EQ(readAll(seSysTab, 0, "T9003", "", 0),
              (QStringList{"a/1=v", QString(QChar(0xFF21)) + "/1=v", smiley + "/1=v", smiley + "x/1=v"}));
}

// The argument field's size counts characters: a prefix with a character
// beyond U+FFFF takes the arguments that begin with it up to the full size,
// also when the prefix itself fills the field.
TEST_F(ReadTabTest, APrefixWithCharactersBeyondTheBmpTakesEveryArgumentItBegins)
{
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString full = QString(39, QLatin1Char('a')) + smiley;
    const QString zFilled = smiley + QString(39, QLatin1Char('z'));
    add(*sys, "T9003", full, 1, "full");
    add(*sys, "T9003", zFilled, 1, "filled");
    add(*sys, "T9003", smiley + QStringLiteral("~"), 1, "after");
    EXPECT_EQ(readAll(seSysTab, 1, "T9003", full, 0), QStringList{full + "/1=full"});
    EXPECT_EQ(readAll(seSysTab, 1, "T9003", smiley, 0), QStringList{zFilled + "/1=filled"});
}

// The bound for every argument counts characters: an argument that is the
// last character there is, as often as the argument field holds, is read too.
TEST_F(ReadTabTest, AnEmptyStartArgumentReadsAnArgumentOfLastCharactersOnly)
{
    QString last;
    for (int i = 0; i < 40; ++i)
        last += QStringLiteral("\U0010FFFF");
    add(*sys, "T9003", "a", 1, "v");
    add(*sys, "T9003", last.left(42), 1, "v");
    add(*sys, "T9003", last, 1, "v");
    EXPECT_EQ(readAll(seSysTab, 0, "T9003", "", 0), (QStringList{"a/1=v", last.left(42) + "/1=v", last + "/1=v"}));
}

TEST_F(ReadTabTest, EachSourceReadsItsOwnCodeTable)
{
    add(*sys, "T9002", "TAB", 10, "system");
    add(*appl, "T9002", "TAB", 10, "application", QStringLiteral("atab000"));
    EXPECT_EQ(readAll(seSysTab, 0, "T9002", "TAB", 0), QStringList{"TAB/10=system"});
    EXPECT_EQ(readAll(seAppTab, 0, "T9002", "TAB", 0), QStringList{"TAB/10=application"});
    // A change of source between two reads starts over on the other table.
    setKey("T9002", "TAB", 0);
    tab->ReadCodeTable(seSysTab, 0);
    tab->ReadCodeTable(seAppTab, 0);
    EXPECT_EQ(current(), "TAB/10=application");
}

// Every code-table reader of a reader/writer walks the same channel: a
// reader that runs between two reads of another must not end or bend that
// other's sequence.
TEST_F(ReadTabTest, AnotherReaderBetweenTwoReadsLetsTheSequenceGoOn)
{
    add(*sys, "T9002", "TAB", 10, "tab 10");
    add(*sys, "T9002", "TAB", 20, "tab 20");
    add(*sys, "T9002", "TAB", 30, "tab 30");
    add(*sys, "T9002", "TAB1", 10, "tab1 10");
    add(*sys, "T9004", "SET", 1, "set 1");
    add(*sys, "T9004", "SET", 2, "set 2");
    add(*sys, "T9004", "SET", 3, "set 3");
    GDSReadTab other;
    other.SetDRW(drw.get());
    const std::function<void()> between[] = {
        // a whole read loop of another table code
        [&] {
            other.SetTab("T9004");
            other.SetArgument("SET");
            other.SetLfdNr(0);
            for (other.ReadCodeTable(seSysTab, 0); other.SrcMsg() == smsgOk;)
                other.ReadCodeTable(seSysTab, 0);
        },
        // a successor read that stands on the last row of its range
        [&] {
            other.SetTab("T9004");
            other.SetArgument("SET");
            other.SetLfdNr(2);
            other.ReadCodeTable(seSysTab, 2);
        },
        // one read of a row behind the sequence's range
        [&] {
            other.SetTab("T9002");
            other.SetArgument("TAB1");
            other.SetLfdNr(0);
            other.ReadCodeTable(seSysTab, 0);
        },
        // a write of another key
        [&] {
            other.SetTab("T9004");
            other.SetArgument("SET");
            other.SetLfdNr(9);
            other.SetTabRecord("set 9");
            other.ReadCodeTable(seSysTab, 3);
        },
    };
    for (size_t i = 0; i < std::size(between); ++i) {
        SCOPED_TRACE(i);
        for (int mode : {0, 1}) {
            setKey("T9002", "TAB", 0);
            QStringList seen;
            for (tab->ReadCodeTable(seSysTab, mode); tab->SrcMsg() == smsgOk && seen.size() < 10;
                 tab->ReadCodeTable(seSysTab, mode)) {
                seen << current();
                between[i]();
            }
            const QStringList expected =
                mode == 0 ? QStringList{"TAB/10=tab 10", "TAB/20=tab 20", "TAB/30=tab 30"}
                          : QStringList{"TAB/10=tab 10", "TAB/20=tab 20", "TAB/30=tab 30", "TAB1/10=tab1 10"};
            EXPECT_EQ(seen, expected) << mode;
        }
    }
    // A read-and-delete loop as well.
    setKey("T9004", "SET", 0);
    QStringList deleted;
    for (tab->ReadCodeTable(seSysTab, 5); tab->SrcMsg() == smsgOk && deleted.size() < 10;
         tab->ReadCodeTable(seSysTab, 5)) {
        deleted << current();
        between[2]();
    }
    EXPECT_EQ(deleted, (QStringList{"SET/1=set 1", "SET/2=set 2", "SET/3=set 3", "SET/9=set 9"}));
    EXPECT_TRUE(stored(*sys, "T9004").isEmpty());
}

// ---------------------------------------------------------------------------
// Comments and fixed columns

struct CommentCase {
    QString value;
    QString blanked;
};

TEST(ReadTabComment, TheFirstCommentBecomesBlanksOfTheSameLength)
{
    const CommentCase cases[] = {
        {"ABC/*123456*/DEF", "ABC" + QString(10, ' ') + "DEF"},
        {"ABC/*xxxx*/DEF", "ABC        DEF"},
        {"ABC/*open to the end", "ABC" + QString(17, ' ')},
        {"AB*/CD/*EF", "AB*/CD/*EF"},
        {"A/*1*/B/*2*/C", "A     B/*2*/C"},
        {"/*/", "   "},
        {"no comment", "no comment"},
        {"", ""},
    };
    for (const CommentCase &c : cases) {
        const QString blanked = GDSReadTab::BlankComment(c.value);
        EXPECT_EQ(blanked, c.blanked) << c.value.toStdString();
        EXPECT_EQ(blanked.size(), c.value.size()) << c.value.toStdString();
    }
}

TEST_F(ReadTabTest, FixedColumnsKeepTheirPlacesBehindAComment)
{
    // Columns 1-6 program, 8-27 table, 29-30 a number; a comment in 10-17.
    QString value = QStringLiteral("PROG01 ZF/*note*/          42");
    ASSERT_EQ(value.mid(27, 2), "42");
    ASSERT_EQ(write(seSysTab, "PG001", "PROGX", 0, value), smsgOk);

    setKey("PG001", "PROGX", 0);
    tab->ReadCodeTable(seSysTab, 0);
    ASSERT_EQ(tab->SrcMsg(), smsgOk);
    EXPECT_EQ(tab->TabRecord(), value);
    EXPECT_EQ(tab->TabVal().left(6), "PROG01");
    EXPECT_EQ(tab->TabVal().mid(7, 20).trimmed(), "ZF");
    EXPECT_EQ(tab->TabVal().mid(27, 2), "42");

    // A value built from padded pieces loses only its trailing blanks.
    const QString pieces = QStringLiteral("A").leftJustified(10) + QStringLiteral("B").leftJustified(245);
    ASSERT_EQ(pieces.size(), 255);
    ASSERT_EQ(write(seSysTab, "PG001", "PROGY", 0, pieces), smsgOk);
    setKey("PG001", "PROGY", 0);
    tab->ReadCodeTable(seSysTab, 0);
    EXPECT_EQ(tab->TabVal(), "A         B");
    EXPECT_EQ(tab->TabVal().mid(10, 1), "B");
}

// ---------------------------------------------------------------------------
// Successor reads

struct SuccessorCase {
    const char *name;
    QString arg;
    int nr;
    QString expected;  // empty: no successor
    friend void PrintTo(const SuccessorCase &c, std::ostream *os) { *os << c.name; }
};

class SuccessorTest : public ReadTabTest, public ::testing::WithParamInterface<SuccessorCase> {
protected:
    void SetUp() override
    {
        ReadTabTest::SetUp();
        add(*sys, "T9002", "TAB", 10, "tab 10");
        add(*sys, "T9002", "TAB", 20, "tab 20");
        add(*sys, "T9002", "TAB", 30, "tab 30");
        add(*sys, "T9002", "TAB1", 10, "tab1 10");
        add(*sys, "T9002", "TAB1", 20, "tab1 20");
        add(*sys, "T9002", "ZERO", 0, "only line");
        add(*sys, "T9002", "ZERO1", 0, "other job");
    }
};

TEST_P(SuccessorTest, ReadsTheRowAfterAnExistingRow)
{
    const SuccessorCase &c = GetParam();
    setKey("T9002", c.arg, c.nr);
    tab->ReadCodeTable(seSysTab, 2);
    if (c.expected.isEmpty()) {
        EXPECT_EQ(tab->SrcMsg(), smsgFail);
        EXPECT_EQ(tab->Argument(), c.arg);
        EXPECT_EQ(tab->LfdNr(), c.nr);
        EXPECT_TRUE(tab->TabVal().isEmpty());
        EXPECT_TRUE(tab->TabRecord().isEmpty());
    } else {
        EXPECT_EQ(tab->SrcMsg(), smsgOk);
        EXPECT_EQ(current(), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CodeTable, SuccessorTest,
    ::testing::Values(SuccessorCase{"NextRowOfTheName", "TAB", 10, "TAB/20=tab 20"},
                      SuccessorCase{"LastRowBeforeALongerName", "TAB", 30, ""},
                      SuccessorCase{"LastRowOfTheTableCode", "TAB1", 20, ""},
                      SuccessorCase{"LastRowAtRunningNumberZero", "ZERO", 0, ""},
                      // Not the row after 20, and not the one after that.
                      SuccessorCase{"MissingRunningNumber", "TAB", 15, ""},
                      SuccessorCase{"MissingRunningNumberZero", "TAB", 0, ""},
                      SuccessorCase{"MissingName", "TA", 10, ""}),
    [](const ::testing::TestParamInfo<SuccessorCase> &info) { return std::string(info.param.name); });

TEST_F(ReadTabTest, ASuccessorLoopRunsEachLineOnceAndEnds)
{
    add(*appl, "PJ100", "JOB", 10, "line 1", QStringLiteral("atab000"));
    add(*appl, "PJ100", "JOB", 20, "line 2", QStringLiteral("atab000"));
    add(*appl, "PJ100", "JOB", 30, "line 3", QStringLiteral("atab000"));
    add(*appl, "PJ100", "JOB2", 10, "other job", QStringLiteral("atab000"));
    setKey("PJ100", "JOB", 0);
    tab->ReadCodeTable(seAppTab, 0);
    QStringList lines;
    while (tab->SrcMsg() == smsgOk && lines.size() < 10) {
        lines << tab->TabVal();
        const QString kept = tab->Argument();
        const int keptNr = tab->LfdNr();
        setKey("PJ100", kept, keptNr);
        tab->ReadCodeTable(seAppTab, 2);
    }
    EXPECT_EQ(lines, (QStringList{"line 1", "line 2", "line 3"}));
}

TEST_F(ReadTabTest, ASuccessorReadDoesNotDependOnAnEarlierPosition)
{
    add(*sys, "T9002", "TAB", 10, "tab 10");
    add(*sys, "T9002", "TAB", 20, "tab 20");
    add(*sys, "T9002", "TAB", 30, "tab 30");
    setKey("T9002", "TAB", 0);
    tab->ReadCodeTable(seSysTab, 0);
    tab->ReadCodeTable(seSysTab, 0);
    ASSERT_EQ(current(), "TAB/20=tab 20");
    // Without a new key: the row after the row just read.
    tab->ReadCodeTable(seSysTab, 2);
    EXPECT_EQ(current(), "TAB/30=tab 30");
    // A failed successor read leaves the sequence where it was.
    setKey("T9002", "TAB", 15);
    tab->ReadCodeTable(seSysTab, 2);
    EXPECT_EQ(tab->SrcMsg(), smsgFail);
    tab->ReadCodeTable(seSysTab, 0);
    EXPECT_EQ(current(), "TAB/20=tab 20");
}

// ---------------------------------------------------------------------------
// Writes

TEST_F(ReadTabTest, WritingANewKeyInsertsItWithInsertStamps)
{
    platform::os::FixedClock clock(kFirst);
    ASSERT_EQ(write(seSysTab, "T0130", "PROFILE", 0, "first value"), smsgOk);
    EXPECT_EQ(stored(*sys, "T0130"), QStringList{"PROFILE/0=first value"});
    const QVariantList s = stamps("T0130", "PROFILE", 0);
    EXPECT_EQ(s.value(0).toString(), "0007");
    EXPECT_EQ(s.value(1).toString(), "anna");
    EXPECT_EQ(s.value(2).toString(), stamp(kFirst));
    EXPECT_TRUE(s.value(3).toString().isEmpty());
}

TEST_F(ReadTabTest, WritingAnExistingKeyReplacesItsValueWithChangeStamps)
{
    {
        platform::os::FixedClock clock(kFirst);
        ASSERT_EQ(write(seSysTab, "T0130", "PROFILE", 0, "first value"), smsgOk);
    }
    platform::os::FixedClock clock(kLater);
    ASSERT_EQ(write(seSysTab, "T0130", "PROFILE", 0, "second value"), smsgOk);
    EXPECT_EQ(stored(*sys, "T0130"), QStringList{"PROFILE/0=second value"});
    const QVariantList s = stamps("T0130", "PROFILE", 0);
    EXPECT_EQ(s.value(2).toString(), stamp(kFirst));
    EXPECT_EQ(s.value(3).toString(), stamp(kLater));
}

TEST_F(ReadTabTest, WritesGoToTheTableOfTheirSource)
{
    ASSERT_EQ(write(seAppTab, "T0131", "P-SRC", 0, "application"), smsgOk);
    ASSERT_EQ(write(seSysTab, "T0131", "P-SRC", 0, "system"), smsgOk);
    ASSERT_EQ(write(seAppTab, "T0131", "P-DST", 0, "application again"), smsgOk);
    EXPECT_EQ(stored(*appl, "T0131", QStringLiteral("atab000")),
              (QStringList{"P-DST/0=application again", "P-SRC/0=application"}));
    EXPECT_EQ(stored(*sys, "T0131"), QStringList{"P-SRC/0=system"});
}

TEST_F(ReadTabTest, AWriteThatFailsReportsFailureAndWhy)
{
    add(*sys, "T9002", "TAB", 10, "old value");
    // 255 characters fit; one more is refused and the old value stays.
    const QString full = QString(254, QLatin1Char('x')) + QLatin1Char('y');
    EXPECT_EQ(write(seSysTab, "T9002", "TAB", 20, full), smsgOk);
    EXPECT_EQ(stored(*sys, "T9002").value(1), "TAB/20=" + full);

    G_DB_ERRTEXT.clear();
    EXPECT_EQ(write(seSysTab, "T9002", "TAB", 10, QString(256, QLatin1Char('x'))), smsgFail);
    EXPECT_FALSE(G_DB_ERRTEXT.isEmpty());
    EXPECT_EQ(stored(*sys, "T9002").value(0), "TAB/10=old value");

    // A refusal of the database itself.
    sys->exec("CREATE TRIGGER refuse_insert BEFORE INSERT ON gtab000 BEGIN SELECT RAISE(ABORT, 'inserts refused'); END");
    G_DB_ERRTEXT.clear();
    EXPECT_EQ(write(seSysTab, "T9002", "NEW", 10, "value"), smsgFail);
    EXPECT_TRUE(G_DB_ERRTEXT.contains("inserts refused")) << G_DB_ERRTEXT.toStdString();
    EXPECT_EQ(stored(*sys, "T9002").size(), 2);
    // The next write of the same reader works again.
    EXPECT_EQ(write(seSysTab, "T9002", "TAB", 10, "new value"), smsgOk);
    EXPECT_EQ(stored(*sys, "T9002").value(0), "TAB/10=new value");
}

TEST_F(ReadTabTest, ATableWithoutStampFieldsIsWrittenAsWell)
{
    appl->exec("CREATE TABLE \"plain\" (\"tab\" VARCHAR(5) NOT NULL, \"tab_arg\" VARCHAR(40) NOT NULL, "
               "\"lfdnr\" INTEGER NOT NULL, \"funktion\" VARCHAR(255), PRIMARY KEY (\"tab\", \"tab_arg\", \"lfdnr\")) "
               "WITHOUT ROWID");
    appl->invalidateCatalogue();
    G_TAB_APPL = QStringLiteral("plain");
    activate();
    ASSERT_EQ(write(seAppTab, "T9002", "TAB", 10, "plain value"), smsgOk);
    ASSERT_EQ(write(seAppTab, "T9002", "TAB", 10, "changed"), smsgOk);
    EXPECT_EQ(readAll(seAppTab, 0, "T9002", "TAB", 0), QStringList{"TAB/10=changed"});
}

TEST_F(ReadTabTest, AWriteBetweenReadsLetsTheSequenceGoOn)
{
    add(*sys, "T9002", "TAB", 10, "tab 10");
    add(*sys, "T9002", "TAB", 20, "tab 20");
    add(*sys, "T9002", "TAB", 30, "tab 30");
    setKey("T9002", "TAB", 0);
    QStringList seen;
    for (tab->ReadCodeTable(seSysTab, 0); tab->SrcMsg() == smsgOk && seen.size() < 10; tab->ReadCodeTable(seSysTab, 0)) {
        seen << current();
        // Rewrite the row just read, as the split-field editor does.
        tab->SetTabRecord(tab->TabRecord() + " changed");
        tab->ReadCodeTable(seSysTab, 3);
        ASSERT_EQ(tab->SrcMsg(), smsgOk);
    }
    EXPECT_EQ(seen, (QStringList{"TAB/10=tab 10", "TAB/20=tab 20", "TAB/30=tab 30"}));
    EXPECT_EQ(stored(*sys, "T9002"),
              (QStringList{"TAB/10=tab 10 changed", "TAB/20=tab 20 changed", "TAB/30=tab 30 changed"}));
}

// ---------------------------------------------------------------------------
// Deletes

TEST_F(ReadTabTest, DeletingReadsAndRemovesEveryRowOfTheNameOnly)
{
    add(*sys, "T0132", "P-SRC", 10, "field 1");
    add(*sys, "T0132", "P-SRC", 20, "field 2");
    add(*sys, "T0132", "P-SRC", 30, "field 3");
    add(*sys, "T0132", "P-SRC2", 10, "other profile");
    add(*sys, "T0133", "P-SRC", 10, "other table code");
    const QStringList deleted = readAll(seSysTab, 5, "T0132", "P-SRC", 0);
    EXPECT_EQ(deleted, (QStringList{"P-SRC/10=field 1", "P-SRC/20=field 2", "P-SRC/30=field 3"}));
    EXPECT_EQ(stored(*sys, "T0132"), QStringList{"P-SRC2/10=other profile"});
    EXPECT_EQ(stored(*sys, "T0133"), QStringList{"P-SRC/10=other table code"});
}

TEST_F(ReadTabTest, DeletingANameWithoutRowsDeletesNothing)
{
    add(*sys, "T0130", "PROFILE2", 0, "longer name");
    setKey("T0130", "PROFILE", 0);
    tab->ReadCodeTable(seSysTab, 5);
    EXPECT_EQ(tab->SrcMsg(), smsgFail);
    EXPECT_EQ(stored(*sys, "T0130"), QStringList{"PROFILE2/0=longer name"});
}

TEST_F(ReadTabTest, ADeleteThatFailsReportsFailureAndWhy)
{
    add(*sys, "T0130", "PROFILE", 0, "kept");
    sys->exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON gtab000 BEGIN SELECT RAISE(ABORT, 'deletes refused'); END");
    G_DB_ERRTEXT.clear();
    setKey("T0130", "PROFILE", 0);
    tab->ReadCodeTable(seSysTab, 5);
    EXPECT_EQ(tab->SrcMsg(), smsgFail);
    EXPECT_TRUE(G_DB_ERRTEXT.contains("deletes refused")) << G_DB_ERRTEXT.toStdString();
    EXPECT_EQ(stored(*sys, "T0130"), QStringList{"PROFILE/0=kept"});
    // A loop that deletes until failure ends here instead of going round.
    tab->ReadCodeTable(seSysTab, 5);
    EXPECT_EQ(tab->SrcMsg(), smsgFail);
}

// ---------------------------------------------------------------------------
// Operations that cannot run

TEST_F(ReadTabTest, OtherModesOnlyStartASequenceAndFail)
{
    add(*sys, "T9002", "TAB", 10, "tab 10");
    for (int mode : {4, 6, 7, -1}) {
        setKey("T9002", "TAB", 10);
        tab->SetTabRecord("not written");
        tab->ReadCodeTable(seSysTab, mode);
        EXPECT_EQ(tab->SrcMsg(), smsgFail) << mode;
        EXPECT_EQ(tab->Search().Stat, 1) << mode;
    }
    EXPECT_EQ(stored(*sys, "T9002"), QStringList{"TAB/10=tab 10"});
}

TEST_F(ReadTabTest, WithoutAReaderWriterEveryOperationFails)
{
    GDSReadTab lone;
    lone.SetTab("T9002");
    lone.SetTabRecord("value");
    for (int mode : {0, 1, 2, 3, 5}) {
        lone.ReadCodeTable(seSysTab, mode);
        EXPECT_EQ(lone.SrcMsg(), smsgFail) << mode;
    }
    EXPECT_TRUE(stored(*sys, "T9002").isEmpty());
}

TEST_F(ReadTabTest, AMissingCodeTableFailsEveryOperation)
{
    G_TAB_SYS = QStringLiteral("nosuch");
    activate();
    for (int mode : {0, 1, 2, 3, 5}) {
        setKey("T9002", "TAB", 0);
        tab->SetTabRecord("value");
        G_DB_ERRTEXT.clear();
        tab->ReadCodeTable(seSysTab, mode);
        EXPECT_EQ(tab->SrcMsg(), smsgFail) << mode;
        EXPECT_FALSE(G_DB_ERRTEXT.isEmpty()) << mode;
    }
    // The application code table is not affected.
    EXPECT_EQ(write(seAppTab, "T9002", "TAB", 0, "value"), smsgOk);
}

}  // namespace
