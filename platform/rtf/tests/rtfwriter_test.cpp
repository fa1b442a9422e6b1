// Writing rich text: documents written and read back keep their text,
// formats and alignments; what the writer puts out for special text.

#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"

#include "rtftestutil.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::rtf::readRtf;
using platform::rtf::writeRtf;
using rtftest::Attributes;

struct Run {
    QString text;
    Attributes format;  // empty family and size 0: the document's font
};

struct Paragraph {
    Qt::Alignment alignment = Qt::AlignLeft;
    QList<Run> runs;
};

QTextCharFormat charFormat(const Attributes &a)
{
    QTextCharFormat format;
    if (!a.family.isEmpty())
        format.setFontFamilies({a.family});
    if (a.pointSize > 0)
        format.setFontPointSize(a.pointSize);
    if (a.colour.isValid())
        format.setForeground(a.colour);
    if (a.bold)
        format.setFontWeight(QFont::Bold);
    format.setFontItalic(a.italic);
    format.setFontUnderline(a.underline);
    format.setFontStrikeOut(a.strike);
    return format;
}

std::unique_ptr<QTextDocument> build(const QList<Paragraph> &paragraphs)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(QFont(QStringLiteral("DocFont"), 11));
    QTextCursor cursor(document.get());
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        QTextBlockFormat blockFormat;
        blockFormat.setAlignment(paragraphs.at(i).alignment);
        cursor.setBlockFormat(blockFormat);
        for (const Run &run : paragraphs.at(i).runs)
            cursor.insertText(run.text, charFormat(run.format));
    }
    return document;
}

void expectSameDocument(const QTextDocument &expected, const QTextDocument &actual)
{
    ASSERT_EQ(actual.toRawText(), expected.toRawText());
    ASSERT_EQ(actual.blockCount(), expected.blockCount());
    for (QTextBlock a = actual.begin(), e = expected.begin(); e.isValid(); a = a.next(), e = e.next())
        EXPECT_EQ(rtftest::horizontalAlignment(a), rtftest::horizontalAlignment(e)) << "paragraph " << e.blockNumber();
    const QString text = expected.toRawText();
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QChar::ParagraphSeparator) {
            EXPECT_EQ(rtftest::attributesAt(actual, i), rtftest::attributesAt(expected, i)) << "character " << i;
        }
    }
}

Attributes styled(bool bold, bool italic, bool underline, bool strike)
{
    Attributes a;
    a.bold = bold;
    a.italic = italic;
    a.underline = underline;
    a.strike = strike;
    return a;
}

Attributes font(const QString &family, double size)
{
    Attributes a;
    a.family = family;
    a.pointSize = size;
    return a;
}

Attributes coloured(const QColor &colour)
{
    Attributes a;
    a.colour = colour;
    return a;
}

struct RoundTripCase {
    const char *name;
    QList<Paragraph> paragraphs;
};

class RtfRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RtfRoundTrip, ReadsBackTheSameTextAndFormats)
{
    const auto original = build(GetParam().paragraphs);
    const QByteArray rtf = writeRtf(*original);

    // Another default font: what the text shows must come from the rich text.
    QTextDocument read;
    read.setDefaultFont(QFont(QStringLiteral("Other"), 7));
    ASSERT_TRUE(readRtf(rtf, read)) << rtf.toStdString();
    expectSameDocument(*original, read);

    for (const char byte : rtf)
        ASSERT_TRUE(byte > 0) << "the written text is 7-bit";
    // Written once more it does not change.
    read.setDefaultFont(original->defaultFont());
    EXPECT_EQ(writeRtf(read), rtf);
}

const RoundTripCase kRoundTrips[] = {
    {"EmptyDocument", {Paragraph{}}},
    {"PlainText", {{Qt::AlignLeft, {{"Hello world", {}}}}}},
    {"Styles",
     {{Qt::AlignLeft,
       {{"bold ", styled(true, false, false, false)},
        {"italic ", styled(false, true, false, false)},
        {"under ", styled(false, false, true, false)},
        {"strike ", styled(false, false, false, true)},
        {"all", styled(true, true, true, true)},
        {" none", {}}}}}},
    {"FontsAndSizes",
     {{Qt::AlignLeft,
       {{"arial", font("Arial", 10)},
        {"times", font("Times New Roman", 14.5)},
        {"default", {}},
        {"big", font(QString(), 40)}}}}},
    {"Colours",
     {{Qt::AlignLeft,
       {{"red", coloured(QColor(255, 0, 0))},
        {"blue", coloured(QColor(0, 0, 255))},
        {"red again", coloured(QColor(255, 0, 0))},
        {"auto", {}},
        {"black", coloured(QColor(0, 0, 0))}}}}},
    {"Alignments",
     {{Qt::AlignLeft, {{"left", {}}}},
      {Qt::AlignHCenter, {{"centre", {}}}},
      {Qt::AlignRight, {{"right", {}}}},
      {Qt::AlignJustify, {{"justified", {}}}}}},
    {"EmptyParagraphs", {Paragraph{}, {Qt::AlignHCenter, {{"a", {}}}}, Paragraph{}, {Qt::AlignRight, {}}}},
    {"FormatsAcrossParagraphs",
     {{Qt::AlignLeft, {{"bold", styled(true, false, false, false)}}},
      {Qt::AlignLeft, {{"bold again", styled(true, false, false, false)}, {"red", coloured(QColor(255, 0, 0))}}},
      {Qt::AlignLeft, {{"plain", {}}, {"big", font(QString(), 20)}}}}},
    {"SpecialText",
     {{Qt::AlignLeft,
       {{QStringLiteral(u"\\ { } ; ä € 中 😀 \u00a0 tab\there"), {}},
        {QStringLiteral(u"line\u2028break"), styled(true, false, false, false)}}}}},
    {"SpacesAroundFormats", {{Qt::AlignLeft, {{"  lead", styled(true, false, false, false)}, {" trail  ", {}}}}}},
    {"FontNamesWithSymbols", {{Qt::AlignLeft, {{"x", font(QStringLiteral(u"Odd {Name} \\ Ä"), 12)}}}}},
};

INSTANTIATE_TEST_SUITE_P(Documents, RtfRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RtfWriter, WritesCharactersOutsideAsciiAsBytesOrUnicode)
{
    const auto document = build({{Qt::AlignLeft, {{QStringLiteral(u"ä€中😀"), {}}}}});
    const QByteArray rtf = writeRtf(*document);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252")) << rtf.toStdString();
    EXPECT_TRUE(rtf.endsWith("}"));
    EXPECT_TRUE(rtf.contains(" \\'e4\\'80\\u20013 ?\\f0 \\u-10179 ?\\f0 \\u-8704 ?\\f0 \r\n}")) << rtf.toStdString();
}

TEST(RtfWriter, WritesTheDocumentFontFirstAndEachFontAndColourOnce)
{
    const auto document = build({{Qt::AlignHCenter,
                                  {{"a", coloured(QColor(1, 2, 3))},
                                   {"b", font("Arial", 11)},
                                   {"c", coloured(QColor(1, 2, 3))}}}});
    const QByteArray rtf = writeRtf(*document);
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 DocFont;}{\\f1\\fnil\\fcharset0 Arial;}}"))
        << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red1\\green2\\blue3;}")) << rtf.toStdString();
    EXPECT_TRUE(rtf.endsWith("\\pard\\qc\\plain\\f0\\fs22\\cf1 a\\f1\\cf0 b\\f0\\cf1 c\r\n}")) << rtf.toStdString();
}

// Each paragraph on a line of its own, its runs without groups, and the
// closing brace after the last line break: the document export takes the
// text line by line and leaves out what follows the last line break.
TEST(RtfWriter, WritesEachParagraphOnALineOfItsOwn)
{
    const auto document = build({{Qt::AlignLeft, {{"one", {}}, {"two", styled(true, false, false, false)}}},
                                 Paragraph{},
                                 {Qt::AlignRight, {{"three", styled(false, true, true, true)}, {" four", {}}}}});
    const QByteArray rtf = writeRtf(*document);
    const qsizetype body = rtf.indexOf("\\pard");
    ASSERT_GT(body, 0) << rtf.toStdString();
    EXPECT_EQ(rtf.mid(body), "\\pard\\ql\\plain\\f0\\fs22 one\\f0\\b two\\par\r\n"
                             "\\pard\\ql\\plain\\par\r\n"
                             "\\pard\\qr\\plain\\f0\\fs22\\i\\ul\\strike three\\f0\\i0\\ulnone\\strike0  four\r\n}");
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl")) << rtf.toStdString();
}

TEST(RtfWriter, PlainTextOfTheWrittenDocumentIsItsText)
{
    const auto document = build({{Qt::AlignLeft, {{"one", {}}}}, {Qt::AlignLeft, {{"two\tthree", {}}}}});
    EXPECT_EQ(platform::rtf::rtfToPlainText(writeRtf(*document)), "one\ntwo\tthree");
}

}  // namespace
