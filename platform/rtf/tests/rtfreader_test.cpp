// Reading rich text: the text it gives, the formats of its runs and the
// alignment of its paragraphs, each on a table of snippets.

#include "platform/rtf/rtfreader.h"

#include "rtftestutil.h"

#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using platform::rtf::readRtf;
using platform::rtf::rtfToPlainText;
using rtftest::Attributes;
using rtftest::attributesOf;

struct TextCase {
    const char *name;
    QByteArray rtf;
    QString text;
};

class RtfPlainText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfPlainText, GivesTheTextOfTheSnippet)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(rtfToPlainText(c.rtf), c.text);
    // A document read from the same text holds the same text.
    QTextDocument document;
    ASSERT_TRUE(readRtf(c.rtf, document));
    QString raw = document.toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
    EXPECT_EQ(raw, c.text);
}

const TextCase kTextCases[] = {
    {"Word", "{\\rtf1 Hello}", "Hello"},
    {"Paragraphs", "{\\rtf1 one\\par two\\par three}", "one\ntwo\nthree"},
    {"FinalParagraphMark", "{\\rtf1 one\\par}", "one\n"},
    {"BackslashNewlineIsAParagraph", "{\\rtf1 one\\\ntwo}", "one\ntwo"},
    {"LineBreak", "{\\rtf1 one\\line two}", "one\ntwo"},
    {"Tab", "{\\rtf1 a\\tab b}", "a\tb"},
    {"SourceLineBreaksAreNoText", "{\\rtf1 a\r\nb\nc\rd}", "abcd"},
    {"DelimiterSpaceIsNoText", "{\\rtf1 \\b  two}", " two"},
    {"EscapedSymbols", "{\\rtf1 \\\\ \\{x\\}}", "\\ {x}"},
    {"HexBytesInWindows1252", "{\\rtf1 Gr\\'fc\\'df \\'80\\'93}", QStringLiteral(u"Grüß €“")},
    {"HexDigitsInAnyCase", "{\\rtf1 \\'E4\\'e4}", QStringLiteral(u"ää")},
    {"RawBytesInTheCodePage", "{\\rtf1 Gr\xfc\xdf}", QStringLiteral(u"Grüß")},
    {"DocumentCodePage", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0}", QStringLiteral(u"Пр")},
    {"UnknownCodePageStaysWindows1252", "{\\rtf1\\ansicpg99999 \\'e4}", QStringLiteral(u"ä")},
    {"FontCharacterSet",
     "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}}\\f1 \\'b9{\\f0 \\'b9}}",
     QStringLiteral(u"ą¹")},
    {"DoubleByteCodePage", "{\\rtf1\\ansicpg932 \\'82\\'a0}", QStringLiteral(u"あ")},
    {"Unicode", "{\\rtf1 \\u8364?}", QStringLiteral(u"€")},
    {"UnicodeNegative", "{\\rtf1 \\u-3913?}", QString(QChar(0xF0B7))},
    {"UnicodeSurrogatePair", "{\\rtf1 \\u-10179?\\u-8704?}", QStringLiteral(u"😀")},
    {"UnicodeSkipsTwoFallbacks", "{\\rtf1\\uc2 \\u8364 xyz}", QStringLiteral(u"€z")},
    {"UnicodeWithoutFallback", "{\\rtf1\\uc0 \\u8364 x}", QStringLiteral(u"€x")},
    {"FallbackIsAHexByte", "{\\rtf1 \\u8364\\'80 x}", QStringLiteral(u"€ x")},
    {"FallbackIsAControlWord", "{\\rtf1 \\u8364\\emdash x}", QStringLiteral(u"€x")},
    {"FallbackEndsAtTheGroup", "{\\rtf1 {\\uc3\\u8364}ab}", QStringLiteral(u"€ab")},
    {"FallbackCountIsKeptByTheGroup", "{\\rtf1 {\\uc0 x}\\u8364?y}", QStringLiteral(u"x€y")},
    {"UnicodeInFontNames", "{\\rtf1{\\fonttbl{\\f0 \\u8364?;}}a}", "a"},
    {"OptionalDestination", "{\\rtf1 {\\*\\unknown secret}shown}", "shown"},
    {"KnownDestinationsWithoutText",
     "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s0 Normal;}}"
     "{\\info{\\title T}{\\author A}}body}",
     "body"},
    {"PictureWithBinaryData", "{\\rtf1 a{\\pict\\bin3 {}}}b}", "ab"},
    {"HiddenText", "{\\rtf1 a{\\v hidden}b}", "ab"},
    {"FieldShowsItsResult", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}}", "link"},
    {"FieldInstructionWithoutStar", "{\\rtf1 {\\field{\\fldinst PAGE}{\\fldrslt 7}}}", "7"},
    {"SpecialCharacters",
     "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~\\_\\-x}",
     QStringLiteral(u"—–•‘’“”\u00a0\u2011x")},
    {"TableCellsAndRows", "{\\rtf1 a\\cell b\\cell\\row c}", "a\tb\t\nc"},
    {"UnknownWordsAreDropped", "{\\rtf1 \\foo12 a\\bar-3 b}", "ab"},
    {"TextAfterTheDocumentIsIgnored", "{\\rtf1 a}b{c}", "a"},
    {"ControlCharactersAreNoText", QByteArray("{\\rtf1 a\x01\x00" "b\\'07c}", 17), "abc"},
    {"Empty", "{\\rtf1}", ""},
};

INSTANTIATE_TEST_SUITE_P(Snippets, RtfPlainText, ::testing::ValuesIn(kTextCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RtfPlainText, TextThatIsNotRichTextIsGivenAsItIs)
{
    EXPECT_EQ(rtfToPlainText(QByteArray("plain\r\ntext")), "plain\r\ntext");
    EXPECT_EQ(rtfToPlainText(QByteArray("Gr\xc3\xbc\xc3\x9f")), QStringLiteral(u"Grüß"));  // UTF-8
    EXPECT_EQ(rtfToPlainText(QByteArray("Gr\xfc\xdf")), QStringLiteral(u"Grüß"));          // Windows-1252
    EXPECT_EQ(rtfToPlainText(QStringLiteral(" {\\rtf1 x}")), " {\\rtf1 x}");
    EXPECT_EQ(rtfToPlainText(QString()), "");
}

TEST(RtfPlainText, StringInputTakesCharactersAsTheyAre)
{
    // Text that was decoded already: "ü" is a character, not a code-page byte.
    EXPECT_EQ(rtfToPlainText(QStringLiteral(u"{\\rtf1\\ansicpg1251 Grü\\'cf ✓}")), QStringLiteral(u"GrüП ✓"));
}

TEST(RtfReader, TextThatIsNotRichTextLeavesTheDocumentAlone)
{
    QTextDocument document(QStringLiteral("kept"));
    EXPECT_FALSE(readRtf(QByteArray("no rich text"), document));
    EXPECT_FALSE(readRtf(QStringLiteral("{\\rt"), document));
    EXPECT_EQ(document.toPlainText(), "kept");
    EXPECT_TRUE(platform::rtf::isRtf(QByteArray("{\\rtf1")));
    EXPECT_TRUE(platform::rtf::isRtf(QStringLiteral("{\\rtf")));
    EXPECT_FALSE(platform::rtf::isRtf(QByteArray("{\\RTF1")));
}

TEST(RtfReader, ReadingReplacesTheContentAsALoad)
{
    QTextDocument document(QStringLiteral("old text"));
    document.setModified(true);
    ASSERT_TRUE(readRtf(QByteArray("{\\rtf1 new}"), document));
    EXPECT_EQ(document.toPlainText(), "new");
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_TRUE(document.isUndoRedoEnabled());
}

struct FormatCase {
    const char *name;
    QByteArray rtf;
    QString text;  // the run whose first character is looked at
    Attributes expected;
};

class RtfRunFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RtfRunFormats, GiveTheAttributesOfTheRun)
{
    const FormatCase &c = GetParam();
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DocFont"), 9));
    ASSERT_TRUE(readRtf(c.rtf, document));
    EXPECT_EQ(attributesOf(document, c.text), c.expected) << document.toPlainText().toStdString();
}

const QByteArray kTables = "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fprq2 Times New Roman;}"
                           "\\f2\\fnil Courier;}"
                           "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

Attributes plainIn(const QString &family, double size = 9)
{
    Attributes a;
    a.family = family;
    a.pointSize = size;
    return a;
}

Attributes with(Attributes a, void (*change)(Attributes &))
{
    change(a);
    return a;
}

const FormatCase kFormatCases[] = {
    {"NoFormatTakesTheDocumentFont", "{\\rtf1 x}", "x", plainIn("DocFont")},
    {"DefaultFontOfTheTable", "{\\rtf1" + kTables + " x}", "x", plainIn("Arial")},
    {"DefaultFontChosen", "{\\rtf1\\deff1" + kTables + " x}", "x", plainIn("Times New Roman")},
    {"FontByNumber", "{\\rtf1" + kTables + "\\f1 x}", "x", plainIn("Times New Roman")},
    {"FontListedWithoutGroup", "{\\rtf1" + kTables + "\\f2 x}", "x", plainIn("Courier")},
    {"FontNotInTheTable", "{\\rtf1" + kTables + "\\f7 x}", "x", plainIn("DocFont")},
    {"FontEntryWithoutSemicolon", "{\\rtf1{\\fonttbl{\\f0 Arial}}x}", "x", plainIn("Arial")},
    {"FontEntryWithOptionalParts", "{\\rtf1{\\fonttbl{\\f0{\\*\\panose 020b}Verdana{\\*\\falt V};}}x}", "x",
     plainIn("Verdana")},
    {"Size", "{\\rtf1\\fs28 x}", "x", plainIn("DocFont", 14)},
    {"HalfPointSize", "{\\rtf1\\fs21 x}", "x", plainIn("DocFont", 10.5)},
    {"SizeZeroIsNone", "{\\rtf1\\fs0 x}", "x", plainIn("DocFont")},
    {"Bold", "{\\rtf1 a{\\b x}}", "x", with(plainIn("DocFont"), [](Attributes &a) { a.bold = true; })},
    {"BoldOff", "{\\rtf1\\b a\\b0 x}", "x", plainIn("DocFont")},
    {"GroupEndRestores", "{\\rtf1 {\\b\\i\\ul a}x}", "x", plainIn("DocFont")},
    {"Italic", "{\\rtf1\\i x}", "x", with(plainIn("DocFont"), [](Attributes &a) { a.italic = true; })},
    {"Underline", "{\\rtf1\\ul x}", "x", with(plainIn("DocFont"), [](Attributes &a) { a.underline = true; })},
    {"DoubleUnderline", "{\\rtf1\\uldb x}", "x", with(plainIn("DocFont"), [](Attributes &a) { a.underline = true; })},
    {"UnderlineNone", "{\\rtf1\\ul a\\ulnone x}", "x", plainIn("DocFont")},
    {"UnderlineZero", "{\\rtf1\\ul a\\ul0 x}", "x", plainIn("DocFont")},
    {"Strike", "{\\rtf1\\strike x}", "x", with(plainIn("DocFont"), [](Attributes &a) { a.strike = true; })},
    {"StrikeOff", "{\\rtf1\\strike a\\strike0 x}", "x", plainIn("DocFont")},
    {"Colour", "{\\rtf1" + kTables + "\\cf2 x}", "x",
     with(plainIn("Arial"), [](Attributes &a) { a.colour = QColor(0, 0, 255); })},
    {"AutomaticColour", "{\\rtf1" + kTables + "\\cf1 a\\cf0 x}", "x", plainIn("Arial")},
    {"ColourNotInTheTable", "{\\rtf1" + kTables + "\\cf9 x}", "x", plainIn("Arial")},
    {"PlainResetsCharacterFormats", "{\\rtf1" + kTables + "\\f1\\fs40\\b\\i\\ul\\strike\\cf1 a\\plain x}", "x",
     plainIn("Arial")},
    {"Everything", "{\\rtf1" + kTables + "\\f1\\fs18\\b\\i\\ul\\strike\\cf1 x}", "x",
     with(plainIn("Times New Roman"), [](Attributes &a) {
         a.colour = QColor(255, 0, 0);
         a.bold = a.italic = a.underline = a.strike = true;
     })},
};

INSTANTIATE_TEST_SUITE_P(Snippets, RtfRunFormats, ::testing::ValuesIn(kFormatCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct AlignmentCase {
    const char *name;
    QByteArray rtf;
    QList<Qt::Alignment> paragraphs;
};

class RtfParagraphs : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(RtfParagraphs, TakeTheAlignmentInForceAtTheirEnd)
{
    const AlignmentCase &c = GetParam();
    QTextDocument document;
    ASSERT_TRUE(readRtf(c.rtf, document));
    QList<Qt::Alignment> alignments;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        alignments.append(rtftest::horizontalAlignment(block));
    EXPECT_EQ(alignments, c.paragraphs);
}

const AlignmentCase kAlignmentCases[] = {
    {"Default", "{\\rtf1 a}", {Qt::AlignLeft}},
    {"EachKind",
     "{\\rtf1\\qc a\\par\\pard b\\par\\qr c\\par\\qj d\\par\\ql e}",
     {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight, Qt::AlignJustify, Qt::AlignLeft}},
    {"KeptUntilPard", "{\\rtf1\\qr a\\par b\\par\\pard c}", {Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft}},
    {"LastParagraphTakesTheFinalState", "{\\rtf1 a\\par\\qc}", {Qt::AlignLeft, Qt::AlignHCenter}},
    {"GroupEndRestores", "{\\rtf1 {\\qc a}\\par}", {Qt::AlignLeft, Qt::AlignLeft}},
};

INSTANTIATE_TEST_SUITE_P(Snippets, RtfParagraphs, ::testing::ValuesIn(kAlignmentCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
