// Texts of the general library: padding, cutting, words, placeholders and
// fixed-width entry lists.

#include "ubasfkt.h"

#include "ubasfkt_testing.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

TEST(UbasFktPadding, SpacePadInsertOverwriteCopy)
{
    EXPECT_EQ(SpaceStr(3), "   ");
    EXPECT_EQ(SpaceStr(0), "");
    EXPECT_EQ(SpaceStr(-2), "");

    struct PadCase {
        const char *text;
        const char *fill;
        int n;
        const char *expected;
    };
    const PadCase pads[] = {
        {"abcdef", " ", 4, "abcd"},
        {"ab", " ", 4, "ab  "},
        {"ab", "0", 4, "ab00"},
        {"ab", "xy", 4, "abxyxy"},  // the fill goes in once per missing character
        {"ab", "", 4, "ab"},
        {"abc", " ", 0, ""},
        {"abc", " ", -1, ""},
        {"", "*", 3, "***"},
    };
    for (const PadCase &c : pads)
        EXPECT_EQ(PadStr(c.text, c.fill, c.n), c.expected) << c.text << " to " << c.n;

    // A character outside the basic plane takes two positions; a cut between
    // them leaves it out whole, and the fill takes its place.
    const PadCase wide[] = {
        {"a\U0001F600b", " ", 2, "a "},
        {"a\U0001F600b", " ", 3, "a\U0001F600"},
        {"a\U0001F600b", "_", 2, "a_"},
        {"\U0001F600", " ", 1, " "},
        {"M\u00FCller", " ", 2, "M\u00FC"},
    };
    for (const PadCase &c : wide) {
        const QString padded = PadStr(QString::fromUtf8(c.text), QString::fromUtf8(c.fill), c.n);
        EXPECT_EQ(padded, QString::fromUtf8(c.expected)) << c.text << " to " << c.n;
        EXPECT_EQ(QString::fromUtf8(padded.toUtf8()), padded) << c.text << " to " << c.n;
    }
    EXPECT_EQ(CutToLength(QString::fromUtf8("a\U0001F600"), 2), "a");
    EXPECT_EQ(CutToLength(QString::fromUtf8("a\U0001F600"), 3), QString::fromUtf8("a\U0001F600"));
    EXPECT_EQ(CutToLength(QStringLiteral("abc"), 9), "abc");
    // A letter and its combining marks stay together or go together.
    EXPECT_EQ(CutToLength(QStringLiteral("Cafe\u0301"), 4), "Caf");
    EXPECT_EQ(CutToLength(QStringLiteral("Cafe\u0301"), 5), QStringLiteral("Cafe\u0301"));
    EXPECT_EQ(CutToLength(QStringLiteral("ae\u0323\u0302x"), 3), "a");
    EXPECT_EQ(CutToLength(QString::fromUtf8("a\U0001F600\uFE0F"), 3), "a");
    EXPECT_EQ(CutToLength(QStringLiteral("\u0301x"), 1), QStringLiteral("\u0301"));
    EXPECT_EQ(PadStr(QStringLiteral("Cafe\u0301"), QStringLiteral(" "), 4), "Caf ");
    EXPECT_EQ(CutToLength(QStringLiteral("abc"), -1), "");

    struct InsertCase {
        int n;
        const char *insert;
        const char *text;
        const char *expected;
    };
    const InsertCase inserts[] = {
        {2, "XY", "abcd", "abXYcd"},
        {0, "XY", "abcd", "XYabcd"},
        {4, "XY", "abcd", "abcdXY"},
        {9, "XY", "abcd", "abcdXY"},
        {-3, "XY", "abcd", "XYabcd"},
    };
    for (const InsertCase &c : inserts)
        EXPECT_EQ(InsertStrAt(c.n, c.insert, c.text), c.expected) << c.n;

    struct OverwriteCase {
        int from;
        int to;
        const char *newText;
        const char *text;
        const char *expected;
    };
    const OverwriteCase overwrites[] = {
        {5, 6, "XY", "abc", "abc XY"},
        {2, 3, "XY", "abcde", "aXYde"},
        {2, 3, "XYZ", "abcde", "aXYZde"},  // the new text need not fit the range
        {2, 3, "", "abcde", "ade"},
        {1, 5, "X", "abcde", "X"},
    };
    for (const OverwriteCase &c : overwrites)
        EXPECT_EQ(OverwriteStr(c.from, c.to, c.newText, c.text), c.expected)
            << c.from << ".." << c.to << " of " << c.text;

    struct CopyCase {
        int from;
        int to;
        const char *expected;
    };
    const CopyCase copies[] = {
        {2, 4, "bcd"}, {1, 1, "a"}, {4, 9, "def"}, {0, 2, "ab"}, {3, 2, ""}, {7, 9, ""},
    };
    for (const CopyCase &c : copies)
        EXPECT_EQ(CopyFromTo(QStringLiteral("abcdef"), c.from, c.to), c.expected)
            << c.from << ".." << c.to;

    EXPECT_EQ(CutAtDot(QStringLiteral("table.db.bak")), "table");
    EXPECT_EQ(CutAtDot(QStringLiteral("table")), "table");
    EXPECT_EQ(CutAtDot(QStringLiteral(".db")), "");
}

struct WordCase {
    const char *text;
    const char *word;
    int start;
    int length;
    const char *rest;  // the text after CutFirstWord
};

TEST(UbasFktWords, FirstWordAndWhatCuttingLeaves)
{
    const WordCase cases[] = {
        {"abc def", "abc", 1, 3, " def"},
        {"   abc def", "abc", 4, 3, " def"},
        {"abc", "abc", 1, 3, ""},
        // A blank that is the last character belongs to the word.
        {"abc ", "abc ", 1, 4, ""},
        {"abc  ", "abc", 1, 3, "  "},
        {"\"a b\" c", "a b", 2, 3, " c"},
        {"  \"a b\"", "a b", 4, 3, ""},
        {"\"\" c", "", 2, 0, " c"},
        // Nothing found: the whole text is the word and the text ends.
        {"\"a b", "", 0, 0, ""},
        {"   ", "", 0, 0, ""},
        {"", "", 0, 0, ""},
    };
    for (const WordCase &c : cases) {
        int start = -1;
        int length = -1;
        EXPECT_EQ(GetFirstWord(c.text, start, length), c.word) << c.text;
        EXPECT_EQ(start, c.start) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
        QString text = c.text;
        const QString cut = CutFirstWord(text);
        EXPECT_EQ(text, c.rest) << c.text;
        if (c.start == 0)
            EXPECT_EQ(cut, c.text);
        else
            EXPECT_EQ(cut, c.word) << c.text;
    }
}

TEST(UbasFktWords, CuttingWalksAQuotedWordThenThePlainOne)
{
    QString text = QStringLiteral("\"a b\" c");
    EXPECT_EQ(CutFirstWord(text), "a b");
    EXPECT_EQ(CutFirstWord(text), "c");
    EXPECT_EQ(text, "");
}

TEST(UbasFktWords, CuttingAlwaysEnds)
{
    for (const char *start : {"one two  three ", "\"open quote", "  \"\" \"\" x", "a"}) {
        QString text = start;
        int steps = 0;
        while (!text.isEmpty() && steps < 20) {
            CutFirstWord(text);
            ++steps;
        }
        EXPECT_TRUE(text.isEmpty()) << start;
    }
}

struct PlaceholderCase {
    const char *text;
    QStringList strings;
    const char *expected;
};

TEST(UbasFktPlaceholders, ReplacesEachMarkerOnce)
{
    const PlaceholderCase cases[] = {
        {"File #0 in #1", {"a.db", "lib"}, "File a.db in lib"},
        {"File #0 in #1 now", {"a.db"}, "File a.db in  now"},
        {"#1#0", {"x", "y"}, "yx"},
        {"#0 and #0", {"x"}, "x and x"},
        {"no markers", {"x"}, "no markers"},
        {"#0", {}, "#0"},  // an empty list leaves the text as it is
        {"#9", {"x"}, ""},
        // Inserted values are never scanned again.
        {"A #0 B", {"#x"}, "A #x B"},
        {"A #0 B", {"#0"}, "A #0 B"},
        {"#0#1", {"#1", "y"}, "#1y"},
        // A "#" that no digit follows stays.
        {"100 #", {"x"}, "100 #"},
        {"#x #0", {"v"}, "#x v"},
        {"##0", {"v"}, "#v"},
        {"#", {"v"}, "#"},
        {"#\u00b2", {"v"}, "#\u00b2"},  // digits of other scripts are no markers
    };
    for (const PlaceholderCase &c : cases)
        EXPECT_EQ(ReplacePlaceholders(c.strings, QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

TEST(UbasFktEntries, FixedEntriesMultiplesAndIniKeys)
{
    const QString list = QStringLiteral("F1KEY ABCDEFESCAPE");
    EXPECT_EQ(FindFixedEntry(QStringLiteral("F1KEY "), list, 6), 1);
    EXPECT_EQ(FindFixedEntry(QStringLiteral("ABCDEF"), list, 6), 7);
    EXPECT_EQ(FindFixedEntry(QStringLiteral("ESCAPE"), list, 6), 13);
    EXPECT_EQ(FindFixedEntry(QStringLiteral("ZZZZZZ"), list, 6), 19);
    // Only whole entries count: not found across an entry border, and a
    // partial last entry is not one.
    EXPECT_EQ(FindFixedEntry(QStringLiteral("EFESCA"), list, 6), 19);
    EXPECT_EQ(FindFixedEntry(QStringLiteral("ZZZZZZ"), list + QStringLiteral("AB"), 6), 19);
    EXPECT_EQ(FindFixedEntry(QStringLiteral("AB"), QString(), 6), 1);
    EXPECT_EQ(FindFixedEntry(QStringLiteral("AB"), list, 0), 1);

    struct MultipleCase {
        int a;
        int b;
        bool expected;
    };
    const MultipleCase multiples[] = {
        {6, 3, true}, {7, 3, false}, {0, 5, true}, {-6, 3, true}, {6, 0, false}, {6, -3, false},
    };
    for (const MultipleCase &c : multiples)
        EXPECT_EQ(IsMultipleOf(c.a, c.b), c.expected) << c.a << " " << c.b;

    EXPECT_TRUE(IsIniKey(QStringLiteral("NAME"), QStringLiteral("NAME=VALUE #c")));
    EXPECT_TRUE(IsIniKey(QStringLiteral("NAME"), QStringLiteral("NAME#x=1")));
    EXPECT_FALSE(IsIniKey(QStringLiteral("name"), QStringLiteral("NAME=1")));
    EXPECT_FALSE(IsIniKey(QStringLiteral("NAME"), QStringLiteral("NAME =1")));
}

TEST(UbasFktEntries, TextWidthEstimate)
{
    QFont font;
    font.setPointSize(10);
    EXPECT_EQ(EstimateTextWidth(10, font), 105);  // 10.49 x 10 = 104.9
    EXPECT_EQ(EstimateTextWidth(0, font), 0);
    font.setBold(true);
    EXPECT_EQ(EstimateTextWidth(10, font), 115);
    EXPECT_EQ(EstimateTextWidth(1, font), 12);  // 11.5 rounds up
}

TEST(UbasFktEntries, FontSizeOfPointAndPixelFonts)
{
    QFont font;
    font.setPointSizeF(10.5);
    EXPECT_DOUBLE_EQ(FontSize(font), 10.5);
    font.setPixelSize(20);  // its point size is now -1
    EXPECT_DOUBLE_EQ(FontSize(font), 20);
    EXPECT_EQ(EstimateTextWidth(10, font), 205);
}

}  // namespace
