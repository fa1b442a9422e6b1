// Malformed rich text: every input reads without a crash, never past its end,
// and gives what can be read of it.

#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtftokenizer.h"

#include "rtftestutil.h"

#include <QTextDocument>

#include <gtest/gtest.h>

#include <random>

namespace {

using platform::rtf::readRtf;
using platform::rtf::rtfToPlainText;

struct MalformedCase {
    const char *name;
    QByteArray rtf;
    QString text;
};

class RtfMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(RtfMalformed, ReadsWhatCanBeRead)
{
    const MalformedCase &c = GetParam();
    // A copy without spare capacity, so a read past the end has nothing to find.
    const QByteArray exact(c.rtf.constData(), c.rtf.size());
    EXPECT_EQ(rtfToPlainText(exact), c.text);
    QTextDocument document;
    EXPECT_TRUE(readRtf(exact, document));
}

QByteArray repeated(const char *piece, int count)
{
    return QByteArray(piece).repeated(count);
}

const MalformedCase kMalformed[] = {
    {"Unclosed", "{\\rtf1 abc", "abc"},
    {"UnclosedInnerGroups", "{\\rtf1 a{\\b b{\\i c", "abc"},
    {"TooManyClosingBraces", "{\\rtf1 a}}}}b", "a"},
    {"ClosingBraceInsideTheFontTable", "{\\rtf1{\\fonttbl{\\f0 Arial;}}}}x}", ""},
    {"TruncatedControlWord", "{\\rtf1 a\\", "a"},
    {"TruncatedWordWithParameter", "{\\rtf1 a\\fs2", "a"},
    {"TruncatedNegativeParameter", "{\\rtf1 a\\u-", "a"},
    {"TruncatedHexByte", "{\\rtf1 a\\'", "a"},
    {"HalfAHexByte", "{\\rtf1 a\\'4", "a"},
    {"HexByteWithoutDigits", "{\\rtf1 a\\'zz b}", "azz b"},
    {"HugeParameter", "{\\rtf1 \\fs99999999999999999999999 a\\b99999999999999999999 b}", "ab"},
    {"HugeNegativeParameter", "{\\rtf1 \\f-99999999999999999999 a}", "a"},
    {"HugeUnicode", "{\\rtf1 \\u99999999999999 x}", ""},
    {"UnicodeOutOfRange", "{\\rtf1 \\u70000?\\u-40000?y}", "y"},
    {"HugeFallbackCount", "{\\rtf1 \\uc2147483647\\u8364 abc\\par def}", QStringLiteral(u"€")},
    {"NegativeFallbackCount", "{\\rtf1 \\uc-5\\u8364 abc}", QStringLiteral(u"€abc")},
    {"BinaryPastTheEnd", "{\\rtf1 a\\bin99999999999 bcd}", "a"},
    {"NegativeBinary", "{\\rtf1 a\\bin-5 b}", "ab"},
    {"BinaryInTheBody", "{\\rtf1 a\\bin2 xyb}", "ab"},
    {"OverlongControlWord", "{\\rtf1 \\" + repeated("a", 100000) + " x}", "x"},
    {"OnlyBackslashes", "{\\rtf1 " + repeated("\\", 1001), QString(500, QLatin1Char('\\'))},
    {"DeepNesting", "{\\rtf1 " + repeated("{", 100000) + "x" + repeated("}", 100000) + "y}", "xy"},
    {"DeepNestingUnclosed", "{\\rtf1 " + repeated("{\\b ", 200000) + "x", "x"},
    {"DeepSkippedDestination", "{\\rtf1 {\\*\\x " + repeated("{", 50000) + "s" + repeated("}", 50000) + "}t}", "t"},
    {"FontTableTruncated", "{\\rtf1{\\fonttbl{\\f0 Ari", ""},
    {"ColourTableTruncated", "{\\rtf1{\\colortbl;\\red255", ""},
    {"ColourTableHugeValues", "{\\rtf1{\\colortbl;\\red999\\green-4\\blue99999999999;}\\cf1 x}", "x"},
    {"ColourTableWithoutEntries", "{\\rtf1{\\colortbl}\\cf1 x}", "x"},
    {"NulBytes", QByteArray("{\\rtf1 a\0b\\\0c}", 14), "abc"},
    {"LoneStar", "{\\rtf1 a\\*b}", "a"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, RtfMalformed, ::testing::ValuesIn(kMalformed),
                         [](const auto &info) { return std::string(info.param.name); });

// Whole rich text reads in full; what is damaged the reader passes over in part.
TEST(RtfMalformed, WholeRichTextIsToldFromDamaged)
{
    const std::pair<QByteArray, bool> cases[] = {
        {"{\\rtf1 a{\\b b}c}", true},
        {"{\\rtf1 a}\r\n", true},
        {QByteArray("{\\rtf1 a}\0", 10), true},
        {"{\\rtf1 a\\{b\\}}", true},
        {"{\\rtf1 a\\bin2 }{b}", true},
        {"{\\rtf1 a", false},
        {"{\\rtf1 a{\\b b", false},
        {"{\\rtf1 a} b", false},
        {"{\\rtf1 a}}", false},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;} a}", false},
        {"{\\rtf1 a\\bin9 }", false},
        {"plain } text", false},
    };
    for (const auto &[rtf, whole] : cases)
        EXPECT_EQ(platform::rtf::isWholeRtf(rtf), whole) << rtf.constData();
}

TEST(RtfMalformed, DeepNestingKeepsTheFormatsOfTheLevelsItCounts)
{
    QTextDocument document;
    ASSERT_TRUE(readRtf("{\\rtf1 {\\b " + repeated("{", 10000) + "x" + repeated("}", 10000) + "}y}", document));
    EXPECT_EQ(document.toPlainText(), "xy");
    EXPECT_TRUE(rtftest::attributesOf(document, "x").bold);
    EXPECT_FALSE(rtftest::attributesOf(document, "y").bold);
}

TEST(RtfMalformed, HugeSizeIsClampedToTheLargestSize)
{
    QTextDocument document;
    ASSERT_TRUE(readRtf(QByteArray("{\\rtf1\\fs99999999999 x}"), document));
    EXPECT_EQ(rtftest::attributesOf(document, "x").pointSize, 1638);
}

// Random text of the characters that matter to the format, behind a valid start.
TEST(RtfMalformed, RandomInputNeverFails)
{
    static const char alphabet[] = "{}\\\\\\'0123456789abfuclr- ;*\r\nxyz\xe4\x80";
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> pick(0, int(sizeof(alphabet)) - 2);
    std::uniform_int_distribution<int> length(0, 400);
    for (int round = 0; round < 3000; ++round) {
        QByteArray input = "{\\rtf1 ";
        for (int i = length(random); i > 0; --i)
            input += alphabet[pick(random)];
        const QByteArray exact(input.constData(), input.size());
        const QString text = rtfToPlainText(exact);
        EXPECT_LE(text.size(), exact.size()) << exact.toStdString();
        QTextDocument document;
        readRtf(exact, document);
        readRtf(QString::fromLatin1(exact), document);
    }
}

TEST(RtfTokenizer, StopsAtTheEndOfEveryCutOffToken)
{
    using platform::rtf::RtfToken;
    for (const char *input : {"\\", "\\'", "\\'a", "\\word", "\\word-", "\\word12", "{", "}", "text"}) {
        const QString text = QString::fromLatin1(input);
        platform::rtf::RtfTokenizer tokenizer(text);
        int tokens = 0;
        while (tokenizer.next().kind != RtfToken::End)
            ASSERT_LT(++tokens, 3) << input;
        EXPECT_TRUE(tokenizer.atEnd()) << input;
    }
}

struct TokenCase {
    const char *input;
    platform::rtf::RtfToken::Kind kind;
    const char *text;
    bool hasParameter;
    int parameter;
};

TEST(RtfTokenizer, ReadsEachKindOfToken)
{
    using platform::rtf::RtfToken;
    const TokenCase cases[] = {
        {"\\par", RtfToken::ControlWord, "par", false, 0},
        {"\\fs24 x", RtfToken::ControlWord, "fs", true, 24},
        {"\\u-3913?", RtfToken::ControlWord, "u", true, -3913},
        {"\\li-x", RtfToken::ControlWord, "li", false, 0},
        {"\\b99999999999999", RtfToken::ControlWord, "b", true, 2147483647},
        {"\\b-99999999999999", RtfToken::ControlWord, "b", true, -2147483647},
        {"\\'e4", RtfToken::HexByte, "", true, 0xe4},
        {"\\{", RtfToken::ControlSymbol, "", false, 0},
        {"plain text\\par", RtfToken::Text, "plain text", false, 0},
        {"\r\n{", RtfToken::GroupStart, "", false, 0},
    };
    for (const TokenCase &c : cases) {
        const QString input = QString::fromLatin1(c.input);
        platform::rtf::RtfTokenizer tokenizer(input);
        const RtfToken token = tokenizer.next();
        EXPECT_EQ(token.kind, c.kind) << c.input;
        EXPECT_EQ(token.text.toString(), QString::fromLatin1(c.text)) << c.input;
        EXPECT_EQ(token.hasParameter, c.hasParameter) << c.input;
        EXPECT_EQ(token.parameter, c.parameter) << c.input;
    }
}

}  // namespace
