// Named values and their lists: search by name, number and group with the
// cursor that follows it, KEY=VALUE lines and their round trip through a
// parameter section stored in a real table.

#include "gformatsettings.h"
#include "gparams.h"
#include "guiservice.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "tempdir.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

namespace {

using platform::db::Connection;

// a/g1, b, a/g2, a#1/g1, c: the same name under two groups and two numbers.
void fill(GParams &list)
{
    list.AddParam("a", "g1", "first", 0);
    list.AddParam("b", "", "second", 0);
    list.AddParam("a", "g2", "third", 0);
    list.AddParam("a", "g1", "fourth", 1);
    list.AddParam("c", "", "fifth", 0);
}

TEST(GParamsFind, ByNameNumberAndGroup)
{
    struct Case {
        const char *name;
        const char *group;
        int number;
        bool found;
        const char *value;  // of the parameter handed out
        int cursor;
    };
    const Case cases[] = {
        {"a", "", 0, true, "first", 1},
        {"a", "g1", 0, true, "first", 1},
        {"a", "g2", 0, true, "third", 3},
        {"a", "g1", 1, true, "fourth", 4},
        {"c", "", 0, true, "fifth", 5},
        // Fails: the cursor stands after the last candidate, the parameter
        // holds the last item visited.
        {"a", "g3", 0, false, "fifth", 3},
        {"A", "", 0, false, "fifth", 0},
        {"b", "", 1, false, "fifth", 0},
    };
    for (const Case &c : cases) {
        GParams list;
        fill(list);
        GParam *param = nullptr;
        EXPECT_EQ(list.FindParam(c.name, c.group, param, c.number), c.found) << c.name << c.group << c.number;
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->Value.toString(), c.value) << c.name << c.group << c.number;
        EXPECT_EQ(list.Cursor(), c.cursor) << c.name << c.group << c.number;
    }
}

TEST(GParamsFind, EmptyListLeavesTheParameter)
{
    GParams list;
    GParam mine;
    GParam *param = &mine;
    EXPECT_FALSE(list.FindParam("a", "", param));
    EXPECT_EQ(param, &mine);
}

TEST(GParamsNext, FollowsTheFoundItemAndEnds)
{
    GParams list;
    fill(list);
    GParam *param = nullptr;
    ASSERT_FALSE(list.NextParam(param)) << "a cursor never set hands out the first item";
    EXPECT_EQ(param->Value.toString(), "first");

    ASSERT_TRUE(list.FindParam("a", "g2", param));
    QStringList rest;
    while (!list.NextParam(param))
        rest.append(param->Value.toString());
    EXPECT_EQ(rest, QStringList({"fourth", "fifth"}));

    GParam *last = param;
    EXPECT_TRUE(list.NextParam(param));
    EXPECT_EQ(param, last) << "an exhausted list leaves the parameter";

    GParams empty;
    GParam *untouched = nullptr;
    EXPECT_TRUE(empty.NextParam(untouched));
    EXPECT_EQ(untouched, nullptr);
}

TEST(GParamsList, AddRemembersTheLastCreatedAndClearResets)
{
    GParams list;
    GParam *created = list.AddParam("n", "g", 5, 2);
    EXPECT_EQ(list.LastAdded(), created);
    EXPECT_EQ(created->Name, "n");
    EXPECT_EQ(created->Group, "g");
    EXPECT_EQ(created->Value.toInt(), 5);
    EXPECT_EQ(created->Number, 2);

    auto own = std::make_unique<GParam>();
    own->Name = QStringLiteral("item");
    GParam *added = list.AddParamItem(std::move(own));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1), added);
    EXPECT_EQ(list.LastAdded(), created) << "only AddParam creates";
    EXPECT_EQ(list.AddParamItem(nullptr), nullptr);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(2), nullptr);
    EXPECT_EQ(list.Items(-1), nullptr);

    GParam *param = nullptr;
    list.FindParam("item", "", param);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.LastAdded(), nullptr);
    EXPECT_EQ(list.Cursor(), 0);
}

TEST(GParamOne, StartsEmptyAndAssignCopiesEveryField)
{
    const GParam fresh;
    EXPECT_EQ(fresh.Value.typeId(), QMetaType::QString) << "a new parameter holds an empty text";
    EXPECT_TRUE(fresh.Value.toString().isEmpty());
    EXPECT_EQ(fresh.Number, 0);
    EXPECT_TRUE(fresh.Stream.isEmpty());

    GParam source("NAME", "GRP", QDate(2001, 5, 17), 3);
    source.Stream = QByteArray("blob\0data", 9);
    source.DefPrefix = "p";
    source.VarType = "GLOBAL";
    source.DefNumber = 4;
    source.ValueText = "vt";
    source.ValueTable = "PVA03";
    source.ValueKey = "$KEY";
    source.DefSuffix = "s";

    GParam copy;
    copy.AssignParam(&source);
    EXPECT_EQ(copy.Name, "NAME");
    EXPECT_EQ(copy.Group, "GRP");
    EXPECT_EQ(copy.Number, 3);
    EXPECT_EQ(copy.Value, QVariant(QDate(2001, 5, 17)));
    EXPECT_EQ(copy.Stream, source.Stream);
    EXPECT_EQ(copy.DefPrefix, "p");
    EXPECT_EQ(copy.VarType, "GLOBAL");
    EXPECT_EQ(copy.DefNumber, 4);
    EXPECT_EQ(copy.ValueText, "vt");
    EXPECT_EQ(copy.ValueTable, "PVA03");
    EXPECT_EQ(copy.ValueKey, "$KEY");
    EXPECT_EQ(copy.DefSuffix, "s");

    source.Stream = "changed";
    EXPECT_EQ(copy.Stream, QByteArray("blob\0data", 9)) << "the copy has its own stream";
    copy.AssignParam(nullptr);
    EXPECT_EQ(copy.Name, "NAME");
}

TEST(GParamOne, SetParamFromLineSplitsAtTheFirstEquals)
{
    struct Case {
        const char *line;
        const char *name;
        const char *value;
    };
    const Case cases[] = {
        {"KEY=VALUE", "KEY", "VALUE"},
        {"A=B=C", "A", "B=C"},
        {"K=", "K", ""},
        {" a = b ", " a ", " b "},
        {"=x", "=x", "x"},
        {"noequals", "noequals", "noequals"},
        {"", "", ""},
        {"#K=v # note", "#K", "v # note"},
    };
    for (const Case &c : cases) {
        GParam p;
        p.SetParamFromLine(QString::fromUtf8(c.line), 9);
        EXPECT_EQ(p.Name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(p.Value.toString(), QString::fromUtf8(c.value)) << c.line;
        EXPECT_EQ(p.Number, 9);
    }
}

// The lines of a stream as the parameter store splits its memo.
void readBack(const QByteArray &stream, GParams &list)
{
    QStringList lines = QString::fromUtf8(stream).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : lines) {
        auto p = std::make_unique<GParam>();
        p->SetParamFromLine(line, 0);
        list.AddParamItem(std::move(p));
    }
}

class GParamsLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_language = G_LANGUAGE;
        G_LANGUAGE = QStringLiteral("00");
        testUi()->clear();
    }
    void TearDown() override
    {
        G_LANGUAGE = m_language;
        testUi()->clear();
    }

private:
    QString m_language;
};

TEST_F(GParamsLinesTest, SavedLinesReadBackToTheSameNamesAndValues)
{
    GParams list;
    list.AddParam("LEFT", "", "10");
    list.AddParam("CAPTION", "", "a=b = c");
    list.AddParam("PATH", "", "\\voxa\\daten\\");
    list.AddParam("NOTE", "", " blanks kept # and marks #0 ");
    list.AddParam("EMPTY", "", "");
    list.AddParam("Ümlaut", "", "größer");
    QByteArray stream("head|");
    ASSERT_TRUE(list.SaveParamLines(stream));
    EXPECT_TRUE(stream.startsWith("head|LEFT=10\r\nCAPTION=a=b = c\r\n")) << "appended after what the stream holds";
    EXPECT_TRUE(stream.endsWith("EMPTY=\r\nÜmlaut=größer\r\n"));

    GParams back;
    readBack(stream.mid(5), back);
    ASSERT_EQ(back.Count(), list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(back.Items(i)->Name, list.Items(i)->Name);
        EXPECT_EQ(back.Items(i)->Value.toString(), list.Items(i)->Value.toString());
    }
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

TEST_F(GParamsLinesTest, ValuesAreWrittenAsText)
{
    GParams list;
    list.AddParam("I", "", 42);
    list.AddParam("D", "", 2.5);
    list.AddParam("B", "", false);
    list.AddParam("T", "", QDate(2001, 5, 17));
    list.AddParam("N", "", QVariant());
    QByteArray stream;
    ASSERT_TRUE(list.SaveParamLines(stream));
    EXPECT_EQ(stream, "I=42\r\nD=2.5\r\nB=False\r\nT=17.05.2001\r\nN=\r\n");
}

TEST_F(GParamsLinesTest, EmptyLineStaysEmpty)
{
    GParams list;
    list.AddParam("A", "", "1");
    list.AddParam("", "", "");
    list.AddParam("B", "", "2");
    QByteArray stream;
    ASSERT_TRUE(list.SaveParamLines(stream));
    EXPECT_EQ(stream, "A=1\r\n\r\nB=2\r\n");
    GParams back;
    readBack(stream, back);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_TRUE(back.Items(1)->Name.isEmpty());
}

// A line that would read back as another key is refused with the whole list.
TEST_F(GParamsLinesTest, LinesThatWouldNotReadBackAreRefused)
{
    struct Case {
        const char *name;
        const char *value;
        const char *reason;
    };
    const Case cases[] = {
        {"TEXT", "first\nBOGUS=1", "Zeilenumbruch"},
        {"TEXT", "first\r\nBOGUS=1", "Zeilenumbruch"},
        {"TEXT", "ends with\r", "Zeilenumbruch"},
        {"TE\nXT", "v", "Zeilenumbruch"},
        {"A=B", "v", "\"=\""},
        {"", "v", "keinen Namen"},
    };
    for (const Case &c : cases) {
        testUi()->clear();
        GParams list;
        list.AddParam("BEFORE", "", "kept");
        list.AddParam(QString::fromUtf8(c.name), "", QString::fromUtf8(c.value));
        list.AddParam("AFTER", "", "kept");
        QByteArray stream("old");
        EXPECT_FALSE(list.SaveParamLines(stream)) << c.value;
        EXPECT_EQ(stream, "old") << "nothing is written";
        const QStringList shown = testUi()->messageTexts();
        ASSERT_EQ(shown.size(), 1) << c.value;
        EXPECT_TRUE(shown.first().contains(QString::fromUtf8(c.reason))) << shown.first().toStdString();
        EXPECT_TRUE(shown.first().contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.name))))
            << shown.first().toStdString();
    }
}

TEST_F(GParamsLinesTest, RefusalSpeaksTheUsersLanguage)
{
    G_LANGUAGE = QStringLiteral("01");
    GParams list;
    list.AddParam("TEXT", "", "two\nlines");
    QByteArray stream;
    EXPECT_FALSE(list.SaveParamLines(stream));
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_EQ(testUi()->messageTexts().first(), "Parameter \"TEXT\" cannot be saved: its value holds a line break.");
}

// A section's lines through the memo of the parameter table and back.
TEST_F(GParamsLinesTest, SectionRoundTripThroughTheParameterTable)
{
    TestDir dir;
    {
        auto db = Connection::open(dir.file("sys.sqlite"), true);
        db->exec(QStringLiteral("CREATE TABLE gadm000 (username VARCHAR(20) NOT NULL, verwend VARCHAR(20) NOT NULL, "
                                "master VARCHAR(40) NOT NULL, lfdnr INTEGER NOT NULL, slave VARCHAR(40), inival TEXT, "
                                "PRIMARY KEY (username, verwend, master, lfdnr)) WITHOUT ROWID"));
        GParams section;
        section.AddParam("LEFT", "", "10");
        section.AddParam("FONT", "", "Arial;12;B");
        section.AddParam("HINT", "", "x=y ");
        QByteArray stream;
        ASSERT_TRUE(section.SaveParamLines(stream));
        db->exec(QStringLiteral("INSERT INTO gadm000 VALUES ('ADMIN', '005000', 'MAIN', 0, 'SETTINGS', ?)"),
                 {QString::fromUtf8(stream)});

        const QList<QVariantList> rows = db->selectAll(QStringLiteral("SELECT inival FROM gadm000"));
        ASSERT_EQ(rows.size(), 1);
        GParams back;
        readBack(rows.first().first().toString().toUtf8(), back);
        GParam *param = nullptr;
        ASSERT_TRUE(back.FindParam("HINT", "", param));
        EXPECT_EQ(param->Value.toString(), "x=y ");
        ASSERT_TRUE(back.FindParam("FONT", "", param));
        EXPECT_EQ(param->Value.toString(), "Arial;12;B");
        EXPECT_FALSE(back.NextParam(param));
        EXPECT_EQ(param->Name, "HINT");
        EXPECT_EQ(back.Count(), 3);
    }
    Connection::closeUnused();
}

TEST(GParamValueText, TextsOfTheValueKinds)
{
    const GFormatSettings saved = formatSettings();
    struct Case {
        QVariant value;
        const char *text;
    };
    const Case cases[] = {
        {QVariant(), ""},
        {QVariant(QString()), ""},
        {QStringLiteral("#0 as is"), "#0 as is"},
        {7, "7"},
        {-2.25, "-2.25"},
        {true, "True"},
        {QDate(2001, 5, 17), "17.05.2001"},
        {QDateTime(QDate(2001, 5, 17), QTime(14, 30, 5)), "17.05.2001 14:30:05"},
        {QDateTime(QDate(2001, 5, 17), QTime(0, 0)), "17.05.2001"},
        {QTime(9, 5), "09:05:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValueToText(c.value), c.text) << c.text;

    formatSettings().decimalMark = QLatin1Char(',');
    formatSettings().dateSeparator = QLatin1Char('/');
    EXPECT_EQ(ValueToText(2.5), "2,5");
    EXPECT_EQ(ValueToText(QDate(2001, 5, 17)), "17/05/2001");
    formatSettings() = saved;
}

TEST(GObjectParamsList, OwnsItsListsAndCountsFromZero)
{
    GObjectParams lists;
    auto first = std::make_unique<GParams>();
    first->AddParam("ZEILE", "", 1);
    GParams *kept = first.get();
    EXPECT_EQ(lists.AddList(std::move(first)), 0);
    EXPECT_EQ(lists.AddList(std::make_unique<GParams>()), 1);
    EXPECT_EQ(lists.Count(), 2);
    EXPECT_EQ(lists.Items(0), kept);
    EXPECT_EQ(lists.Items(2), nullptr);
    lists.Clear();
    EXPECT_EQ(lists.Count(), 0);
}

TEST(GObjectListCycle, WrapsAtBothEnds)
{
    struct Case {
        int count;
        int start;
        int direction;
        int expected;
    };
    const Case cases[] = {
        {3, 0, 1, 1}, {3, 2, 1, 0}, {3, 1, 2, 0}, {3, 0, 2, 2}, {3, 1, 0, 1}, {3, 1, 7, 1},
        {1, 0, 1, 0}, {1, 0, 2, 0},
        {0, 0, 1, 0}, {0, 0, 2, -1},
        // An index left beyond a list that shrank comes back into it.
        {2, 5, 1, 0}, {2, 5, 2, 1},
    };
    int objects[3] = {10, 20, 30};
    for (const Case &c : cases) {
        GObjectList<int> list;
        for (int i = 0; i < c.count; ++i)
            list.Add(&objects[i]);
        list.SetIndex(c.start);
        EXPECT_EQ(list.CycleIndex(c.direction), c.expected) << c.count << c.start << c.direction;
        EXPECT_EQ(list.Index(), c.expected);
        EXPECT_EQ(list.Current(), c.expected >= 0 && c.count > 0 ? &objects[c.expected] : nullptr);
    }
    GObjectList<int> fresh;
    EXPECT_EQ(fresh.Index(), 0);
}

}  // namespace
