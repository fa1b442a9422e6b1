// The converter from rich text to HTML help pages, and the help project
// that the document export builds from the documentation table.

#include "rtftohtml.h"

#include "gdataconvert.h"
#include "gerrors.h"
#include "gvardefinition.h"
#include "jbmprtest.h"

#include "platform/os/paths.h"
#include "platform/rtf/rtfwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString kHead = QStringLiteral(
    "<HTML>\r\n<HEAD>\r\n<TITLE>T</TITLE>\r\n<meta name=\"generator\" content=\"Voxa' rtf2html-Konverter\">\r\n"
    "<link rel=\"StyleSheet\" type=\"text/css\" href=\"./styles.css\">\r\n</HEAD>\r\n"
    "<BODY text=\"#000000\" bgcolor=\"#FFFFFF\" link=\"#FF0000\" alink=\"#FF0000\" vlink=\"#FF0000\">\r\n");
const QString kTail = QStringLiteral("</BODY>\r\n</HTML>");
const QByteArray kTables = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fswiss Arial;}}\r\n"
                           "{\\colortbl ;\\red255\\green128\\blue0;\\red0\\green0\\blue255;}\r\n";

// The body of the page of the given paragraph lines.
QString body(const QByteArray &paragraphs)
{
    const QString html = RtfToHtml(nullptr, kTables + paragraphs, QStringLiteral("T"));
    EXPECT_TRUE(html.startsWith(kHead)) << html.toStdString();
    EXPECT_TRUE(html.endsWith(kTail)) << html.toStdString();
    return html.mid(kHead.size(), html.size() - kHead.size() - kTail.size());
}

struct ParagraphCase {
    const char *rtf;   // one paragraph line without its "\par"
    const char *html;  // its body without the closing "<br>"
};

void expectParagraphs(std::initializer_list<ParagraphCase> cases)
{
    for (const ParagraphCase &c : cases)
        EXPECT_EQ(body(QByteArray(c.rtf) + "\\par\r\n").toStdString(), std::string(c.html) + "<br>\r\n") << c.rtf;
}

TEST(RtfToHtml, AParagraphGetsItsFontTagAndABreak)
{
    EXPECT_EQ(body("\\pard\\f0\\fs20 Hello\\par\r\n"), "<font size=\"3\" color=\"#\">Hello<br>\r\n");
    // The colour table gives red, green and blue in that order.
    EXPECT_EQ(body("\\pard\\cf1\\fs48 Big\\par\r\n"), "<font size=\"7\" color=\"#FF8000\">Big<br>\r\n");
    // From 99 points on the size stays as it was; the font tag is made anew.
    EXPECT_EQ(body("\\fs20 a\\fs198 b\\par\r\n"),
              "<font size=\"3\" color=\"#\">a</font><font size=\"3\" color=\"#\">b<br>\r\n");
    // The blank that ends a control word is dropped.
    EXPECT_EQ(body("\\b bold\\b0  plain\\par\r\n"), "<b>bold</b> plain<br>\r\n");
    // A line with "\par" and the lines up to the next such line are joined
    // into one paragraph (the colour table takes the lines before the first).
    EXPECT_EQ(body("\\par \r\none \r\ntwo\r\n\\par three\r\n"), "one two<br>\r\nthree<br>\r\n");
    // Braces stay in the text; the line after the last break is none.
    EXPECT_EQ(body("\\par \r\n}\r\nrest"), "}<br>\r\n");
}

TEST(RtfToHtml, ACarriageReturnOfItsOwnBreaksALineAsCrLfAndLfDo)
{
    const QByteArray lines[] = {"\\pard\\f0\\fs20 Hello\\par", "\\par one", "two", "\\par three"};
    QString expected;
    for (const char *lineBreak : {"\r\n", "\n", "\r"}) {
        QByteArray text = QByteArray(kTables).replace("\r\n", lineBreak);
        for (const QByteArray &line : lines)
            text += line + lineBreak;
        const QString html = RtfToHtml(nullptr, text, QStringLiteral("T"));
        // No line break is left inside a line of the page.
        EXPECT_FALSE(html.contains(QRegularExpression(QStringLiteral("\r(?!\n)|(?<!\r)\n")))) << lineBreak;
        if (expected.isEmpty())
            expected = html;
        EXPECT_EQ(html, expected) << lineBreak;
    }
    EXPECT_EQ(expected, kHead + "<font size=\"3\" color=\"#\">Hello<br>\r\nonetwo<br>\r\nthree<br>\r\n" + kTail);
}

TEST(RtfToHtml, TabsMakeATableWithAHeaderRow)
{
    const QString html = body("\\tab A\\tab B\\par\r\n\\tab C\\tab D\\par\r\nE\\par\r\n");
    const QString font = QStringLiteral("<font size=\"0\" color=\"#\">");
    EXPECT_EQ(html, "<table cols=8>\r\n<tr>\r\n<th>" + font + "A</th>\r\n<th></font>" + font + "B</th>\r\n</tr>\r\n"
                        "<tr>\r\n<td></font>" + font + "C</td>\r\n<td></font>" + font + "D</td>\r\n</tr>\r\n"
                        "</table><br>E<br>\r\n");
    // A font change still pending at the row's end closes the font tag in
    // the cell, written as the pages have it.
    EXPECT_EQ(body("\\tab A\\cf1\\par\r\nB\\par\r\n"),
              "<table cols=8>\r\n<tr>\r\n<th>" + font + "A</Font></th>\r\n</tr>\r\n</table><br>"
                  "<font size=\"0\" color=\"#FF8000\">B<br>\r\n");
}

TEST(RtfToHtml, EscapesBecomeEntities)
{
    struct Case {
        const char *rtf;
        const char *html;
    } const cases[] = {
        {"\\'fc", "&uuml;"},   {"\\'FC", "&uuml;"}, {"\\'e4\\'C4", "&auml;&Auml;"}, {"\\'df", "&szlig;"},
        {"\\'e9", "$233"},     {"\\'80", "&euro;"}, {"\\'a7", "&sect;"},            {"\\'b5x\\'b0", "&lt;x&gt;"},
        {"\\'b4", "&#180;"},  {"a\\\\b", "a\\b"},    {"\\\\x", "\\x"},    {"\\'zz", "\\'zz"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(body(QByteArray(c.rtf) + "\\par\r\n"), QString::fromUtf8(c.html) + "<br>\r\n") << c.rtf;
}

// An escaped brace is text of the run: taken as a control word up to the
// next blank or backslash, it took the text after it along.
TEST(RtfToHtml, EscapedBracesAreTextAndKeepTheTextAfterThem)
{
    expectParagraphs({
        {"a\\{b c\\}d", "a{b c}d"},
        {"\\{x\\}", "{x}"},
        {"\\\\\\{y", "\\{y"},
        {"\\\\{z", "\\{z"},
        {"\\b \\{w\\}\\b0  v", "<b>{w}</b> v"},
        {"\\{\\'fc\\\\\\}", "{&uuml;\\}"},
    });
}

// A "\u" word ends with its number: the fallback character written right
// after it, and the text after that, stay on the page.
TEST(RtfToHtml, AUnicodeWordEndsWithItsNumber)
{
    expectParagraphs({
        {"a\\u322?b c", "a?b c"},
        {"\\u-4064?x", "?x"},
        {"\\u322 ?y", "?y"},
        {"\\u8364\\'80z", "&euro;z"},
        {"\\uc1 w", "w"},
        {"\\ul v\\ulnone", "<u>v</u>"},
        {"\\u x", "x"},
    });
}

// A control symbol is the backslash and one character: the text written
// right after it, as the suite's rich text stored with "\~" has it, stays on
// the page.
TEST(RtfToHtml, AControlSymbolEndsAfterItsCharacter)
{
    expectParagraphs({
        {"10\\~kg and more", "10kg and more"},
        {"a\\-b\\_c", "abc"},
        {"\\~x", "x"},
        {"\\b\\~y\\b0  z", "<b>y</b> z"},
        {"\\~ w", "w"},
        {"v\\*\\generator u", "vu"},
    });
}

TEST(RtfToHtml, NumbersOutsideTheTablesAreConversionErrors)
{
    for (const char *rtf : {"\\f5 x\\par\r\n", "\\fsx y\\par\r\n", "\\cf9 z\\par\r\n", "\\fa b\\par\r\n"})
        EXPECT_THROW(body(rtf), GConvertError) << rtf;
    // A document without rich text is head and tail.
    EXPECT_EQ(RtfToHtml(nullptr, QByteArray(), QStringLiteral("T")), kHead + kTail);
}

TEST(RtfToHtml, TheDocumentsOwnCharactersCannotChangeTheMarkup)
{
    const QString html = RtfToHtml(nullptr, kTables + "\\pard\\f0\\fs20 a<b>&c \"q\" \xe4 \\'fc\\par\r\n",
                                   QStringLiteral("<i>A&B \"\u00dc\"</i>"));
    EXPECT_TRUE(html.contains("<TITLE>&lt;i&gt;A&amp;B &quot;&#220;&quot;&lt;/i&gt;</TITLE>\r\n")) << html.toStdString();
    EXPECT_TRUE(html.contains("<font size=\"3\" color=\"#\">a&lt;b&gt;&amp;c &quot;q&quot; &#228; &uuml;<br>\r\n"))
        << html.toStdString();
    EXPECT_EQ(HtmlText(QStringLiteral("plain 1-2")), "plain 1-2");
    EXPECT_EQ(HtmlText(QString::fromUcs4(U"\U0001F600")), "&#128512;");
}

// A document kept as text (a memo column) comes as UTF-8 and keeps every
// character; rich text that is not UTF-8 has its 8-bit characters in
// Windows-1252, where 0x80 is the euro sign.
TEST(RtfToHtml, TheDocumentsCharactersKeepTheirEncoding)
{
    const struct {
        QByteArray text;
        const char *html;
    } cases[] = {
        {QStringLiteral("Gr\u00fc\u00dfe \u20ac ").toUtf8() + QString::fromUcs4(U"\U0001F600").toUtf8(),
         "Gr&#252;&#223;e &#8364; &#128512;"},
        {"Gr\xfc\xdf" "e \x80", "Gr&#252;&#223;e &#8364;"},
    };
    for (const auto &c : cases) {
        const QString html = RtfToHtml(nullptr, kTables + "\\pard\\f0\\fs20 " + c.text + "\\par\r\n", "t");
        EXPECT_TRUE(html.contains(QStringLiteral("color=\"#\">%1<br>\r\n").arg(QLatin1String(c.html))))
            << html.toStdString();
    }
}

// A paragraph of megabytes (a memo pasted from elsewhere) converts whole;
// cut word by word it took minutes (its time is the benchmark's).
TEST(RtfToHtml, ALongParagraphConvertsWhole)
{
    QByteArray words;
    for (int i = 0; i < 250000; ++i)
        words += "\\b x\\b0 ";
    const QString html = body(words + "\\par\r\n");
    EXPECT_EQ(html.count(QLatin1Char('x')), 250000);
}

// The rich text that the suite's own editors store converts whole: every
// paragraph, the last one too, and no brace of its groups in the text.
TEST(RtfToHtml, TheSuitesOwnRichTextConvertsWhole)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Erste"));
    cursor.insertBlock();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("fett"), bold);
    cursor.insertText(QStringLiteral(" Zweite \u00e4"), QTextCharFormat());
    const QString html = RtfToHtml(nullptr, platform::rtf::writeRtf(document), QStringLiteral("T"));
    ASSERT_TRUE(html.startsWith(kHead) && html.endsWith(kTail)) << html.toStdString();
    const QString text = html.mid(kHead.size(), html.size() - kHead.size() - kTail.size());
    const QStringList paragraphs = text.split(QStringLiteral("<br>\r\n"));
    ASSERT_EQ(paragraphs.size(), 3) << text.toStdString();
    EXPECT_TRUE(paragraphs[0].endsWith(QStringLiteral("\">Erste"))) << text.toStdString();
    EXPECT_TRUE(paragraphs[1].contains(QStringLiteral("<b>fett</b>"))) << text.toStdString();
    EXPECT_TRUE(paragraphs[1].endsWith(QStringLiteral(" Zweite &auml;"))) << text.toStdString();
    EXPECT_EQ(paragraphs[2], QString());
    EXPECT_FALSE(text.contains(QLatin1Char('{')) || text.contains(QLatin1Char('}'))) << text.toStdString();
}

// Runs of the suite's own rich text that follow each other keep their own
// styles: a bold run after a bold one is bold, and a plain run closes no tag.
TEST(RtfToHtml, RunsOfTheSuitesOwnRichTextKeepTheirStyles)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat boldRed = bold;
    boldRed.setForeground(QColor(255, 0, 0));
    QTextCharFormat boldItalic = bold;
    boldItalic.setFontItalic(true);
    cursor.insertText(QStringLiteral("x"), bold);
    cursor.insertText(QStringLiteral("y"), boldRed);
    cursor.insertText(QStringLiteral("z"), boldItalic);
    cursor.insertText(QStringLiteral("w"), QTextCharFormat());
    const QString html = RtfToHtml(nullptr, platform::rtf::writeRtf(document), QStringLiteral("T"));
    ASSERT_TRUE(html.startsWith(kHead) && html.endsWith(kTail)) << html.toStdString();
    EXPECT_EQ(html.mid(kHead.size(), html.size() - kHead.size() - kTail.size()).toStdString(),
              "<font size=\"3\" color=\"#\"><b>x</b></font><font size=\"3\" color=\"#FF0000\"><b>y</b></font>"
              "<font size=\"3\" color=\"#00000000\"><b><i>z</b></i>w<br>\r\n");
}

// The text after a character that the suite's writer gives as a control
// word or symbol stays on the page: the blank before a "\u" fallback ends
// the word, and the no-break space goes as its byte.
TEST(RtfToHtml, TextAfterSpecialCharactersOfTheSuitesOwnRichTextIsKept)
{
    const struct {
        QString text;
        const char *html;
    } cases[] = {
        {QStringLiteral(u"\u0142aba"), "?aba"},
        {QStringLiteral(u"\u4e2d\u6587 end"), "?? end"},
        {QString::fromUcs4(U"\U0001F600x"), "??x"},
        {QStringLiteral(u"a\u00a0b"), "a$160b"},
        {QStringLiteral(u"x{y}z"), "x{y}z"},
    };
    for (const auto &c : cases) {
        QTextDocument document;
        QTextCursor(&document).insertText(c.text);
        const QString html = RtfToHtml(nullptr, platform::rtf::writeRtf(document), QStringLiteral("T"));
        EXPECT_TRUE(html.contains(QStringLiteral("\">%1<br>\r\n").arg(QLatin1String(c.html)))) << html.toStdString();
    }
}

// The text after a line break, a tab or a "\u" character inside a styled
// run of the suite's own rich text keeps the run's style on the page.
TEST(RtfToHtml, TextAfterAControlWordInsideAStyledRunKeepsItsStyle)
{
    const struct {
        QString text;
        bool bold;
        bool italic;
        bool underline;
        const char *html;
    } cases[] = {
        {QStringLiteral(u"a\u2028b"), true, false, false, "<b>a</b><b>b</b><br>"},
        {QStringLiteral(u"\u01421"), false, false, true, "<u>?</u><u>1</u><br>"},
        {QStringLiteral(u"x\ty"), false, true, false, "<i>y</i></th>"},
    };
    for (const auto &c : cases) {
        QTextDocument document;
        QTextCharFormat format;
        format.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(c.italic);
        format.setFontUnderline(c.underline);
        QTextCursor(&document).insertText(c.text, format);
        const QString html = RtfToHtml(nullptr, platform::rtf::writeRtf(document), QStringLiteral("T"));
        EXPECT_TRUE(html.contains(QLatin1String(c.html))) << html.toStdString();
    }
}

// A paragraph of automatic colour after a coloured one of the suite's own
// rich text is not shown in the colour before it.
TEST(RtfToHtml, AParagraphAfterAColouredOneHasItsOwnColour)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    cursor.insertText(QStringLiteral("a"), red);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("b"), QTextCharFormat());
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("c"), red);
    const QString html = RtfToHtml(nullptr, platform::rtf::writeRtf(document), QStringLiteral("T"));
    EXPECT_TRUE(html.contains(QLatin1String("color=\"#FF0000\">a<br>\r\n</font><font size=\"3\" color=\"#00000000\">b<br>"
                                            "\r\n</font><font size=\"3\" color=\"#FF0000\">c<br>")))
        << html.toStdString();
}

TEST(RtfToHtml, HexadecimalDigitsInEitherCase)
{
    EXPECT_EQ(HexToInt("fc"), 252);
    EXPECT_EQ(HexToInt("FC"), 252);
    EXPECT_EQ(HexToInt("0"), 0);
    for (const char *bad : {"", "g1", "-1", "+1"})
        EXPECT_THROW(HexToInt(QString::fromLatin1(bad)), GConvertError) << bad;
}

class HelpProjectTest : public JobProgramTest {
protected:
    void SetUp() override
    {
        JobProgramTest::SetUp();
        auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
        appl->exec(QStringLiteral(
            "CREATE TABLE \"doc000\" (\"docarchiv\" VARCHAR(20) NOT NULL, \"docregal\" VARCHAR(20) NOT NULL, "
            "\"docfach\" VARCHAR(21) NOT NULL, \"lkz\" VARCHAR(2) NOT NULL, \"DocText\" BLOB, "
            "\"shortdesc\" VARCHAR(60), PRIMARY KEY (\"docarchiv\", \"docregal\", \"docfach\", \"lkz\")) WITHOUT ROWID"));
        const auto add = [&](const char *archive, const char *fach, const char *language, const QByteArray &text,
                             const char *description) {
            appl->exec(QStringLiteral("INSERT INTO \"doc000\" VALUES (?, 'INSTALL', ?, ?, ?, ?)"),
                       {QString::fromLatin1(archive), QString::fromLatin1(fach), QString::fromLatin1(language),
                        text.isNull() ? QVariant() : QVariant(text), QString::fromUtf8(description)});
        };
        add("PROG-DSC-GENERAL", "H200", "00", kTables + "\\pard\\f0\\fs20 Zweite\\par\r\n", "Zweite Seite");
        add("PROG-DSC-GENERAL", "H100", "00", kTables + "\\pard\\f0\\fs20 Erste\\par\r\n", "Erste Seite");
        add("PROG-DSC-GENERAL", "H150", "01", kTables, "Other language");
        add("PROG-DSC-OTHER", "H300", "00", kTables, "Other archive");
        add("PROG-DSC-GENERAL", "H400", "00", QByteArray(), "Leer");
    }

    QString helpFile(const QString &name)
    {
        return readFile(platform::os::nativePath(GDataConvert::HelpDirectory() + name));
    }

    // The profile HELP: the documents of doc000 into help pages.
    void addHelpProfile()
    {
        addDefinition("HELP", 1, "H", profileSide("RTFHTM", "T", "vxadaten", "doc000"), profileSide("HTML", "-", "", ""));
    }

    // Gives the window variables whose language is 00.
    static void useLanguage00(GDataConvert &window, GVARDefinition &vars)
    {
        vars.SetDRW(window.DRW());
        ASSERT_TRUE(vars.SetVariable(QStringLiteral("$LANGUAGE"), "00"));
        window.SetVarServ(&vars);
    }
};

TEST_F(HelpProjectTest, DocumentsBecomePagesOfAHelpProject)
{
    addHelpProfile();
    GDataConvert window;
    GVARDefinition vars;
    useLanguage00(window, vars);
    window.StartConvert("HELP");
    EXPECT_EQ(window.HelpPages(), (QStringList{"H100.html", "H200.html", "H400.html"}));
    EXPECT_EQ(window.HelpTitles(), (QStringList{"Erste Seite", "Zweite Seite", "Leer"}));

    const QString page = helpFile("H100.html");
    EXPECT_TRUE(page.startsWith("<HTML>\r\n<HEAD>\r\n<TITLE>H100</TITLE>\r\n")) << page.toStdString();
    EXPECT_TRUE(page.endsWith("<font size=\"3\" color=\"#\">Erste<br>\r\n</BODY>\r\n</HTML>\r\n"));
    EXPECT_TRUE(helpFile("H400.html").endsWith("vlink=\"#FF0000\">\r\n</BODY>\r\n</HTML>\r\n"));
    EXPECT_EQ(helpFile("H150.html"), "<missing>");

    const QString entry = QStringLiteral("<LI> <OBJECT type=\"text/sitemap\">\r\n<param name=\"Name\" value=\"%1\">\r\n"
                                         "<param name=\"Local\" value=\"%2\">\r\n</OBJECT>\r\n");
    const QString sitemap = "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
                            "<meta name=\"GENERATOR\" content=\"Microsoft&reg; HTML Help Workshop 4.1\">\r\n"
                            "<!-- Sitemap 1.0 -->\r\n</HEAD><BODY>\r\n\r\n<UL>\r\n\r\n"
        + entry.arg("Erste Seite", "H100.html") + entry.arg("Zweite Seite", "H200.html") + entry.arg("Leer", "H400.html")
        + "</UL>\r\n\r\n</BODY></HTML>\r\n";
    EXPECT_EQ(helpFile("HELP.hhc"), sitemap);
    EXPECT_EQ(helpFile("HELP.hhk"), sitemap);
    EXPECT_EQ(helpFile("HELP.hhp"),
              "[OPTIONS]\r\nCompatibility=1.1 or later\r\nCompiled File=HELP.chm\r\nDefault topic=H100.html\r\n"
              "Display compile progress=No\r\nLanguage=0x407 Deutsch(Deutschland)\r\n\r\n[FILES]\r\nH100.html\r\n"
              "H200.html\r\nH400.html\r\n[ALIAS]\r\n100=H100.html\r\n200=H200.html\r\n400=H400.html\r\n[MAP]\r\n"
              "#define 100 100\r\n#define 200 200\r\n#define 400 400\r\n");
}

// The window keeps its pages from run to run, but a page made again is the
// same file: it stands once in the project, with the description it has now.
TEST_F(HelpProjectTest, APageMadeAgainStandsOnceInTheProject)
{
    addHelpProfile();
    GDataConvert window;
    GVARDefinition vars;
    useLanguage00(window, vars);
    window.StartConvert("HELP");
    const QString project = helpFile("HELP.hhp");
    const QString sitemap = helpFile("HELP.hhc");
    platform::db::Connection::openAlias(QStringLiteral("vxadaten"))
        ->exec(QStringLiteral("UPDATE \"doc000\" SET \"shortdesc\" = 'Neu' WHERE \"docfach\" = 'H200'"));
    window.StartConvert("HELP");
    EXPECT_EQ(window.HelpPages(), (QStringList{"H100.html", "H200.html", "H400.html"}));
    EXPECT_EQ(window.HelpTitles(), (QStringList{"Erste Seite", "Neu", "Leer"}));
    EXPECT_EQ(helpFile("HELP.hhp"), project);
    QString renamed = sitemap;
    renamed.replace("\"Zweite Seite\"", "\"Neu\"");
    EXPECT_EQ(helpFile("HELP.hhc"), renamed);
}

TEST_F(HelpProjectTest, DescriptionsCannotChangeTheSitemapsMarkup)
{
    auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    appl->exec(QStringLiteral("INSERT INTO \"doc000\" VALUES ('PROG-DSC-GENERAL', 'INSTALL', 'H500', '00', NULL, ?)"),
               {QStringLiteral("Say \"hi\" & <b>\u00dcbersicht</b>")});
    addHelpProfile();
    GDataConvert window;
    GVARDefinition vars;
    useLanguage00(window, vars);
    window.StartConvert("HELP");
    const QString sitemap = helpFile("HELP.hhc");
    EXPECT_TRUE(sitemap.contains("<param name=\"Name\" value=\"Say &quot;hi&quot; &amp; &lt;b&gt;&#220;bersicht&lt;/b&gt;\">\r\n"
                                 "<param name=\"Local\" value=\"H500.html\">\r\n"))
        << sitemap.toStdString();
    EXPECT_EQ(helpFile("HELP.hhk"), sitemap);
}

// The project that fails is not written in part: its contents and index stay
// those of the project before, which the project file goes with.
TEST_F(HelpProjectTest, APageNameWithoutANumberFailsTheProject)
{
    auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    appl->exec(QStringLiteral("INSERT INTO \"doc000\" VALUES ('PROG-DSC-GENERAL', 'INSTALL', 'Hxy1', '00', NULL, 'x')"));
    addHelpProfile();
    GDataConvert window;
    GVARDefinition vars;
    useLanguage00(window, vars);
    EXPECT_THROW(window.StartConvert("HELP"), GConvertError);
    const QString contents = helpFile("HELP.hhc");
    EXPECT_TRUE(contents.contains("H400.html")) << contents.toStdString();
    EXPECT_FALSE(contents.contains("Hxy1.html")) << contents.toStdString();
    EXPECT_EQ(helpFile("HELP.hhk"), contents);
    EXPECT_FALSE(helpFile("HELP.hhp").contains("Hxy1.html"));
}

// A compartment name is the page's file name in the help directory; one that
// names another folder ends the run before anything is written there.
TEST_F(HelpProjectTest, ACompartmentNamingAnotherFolderWritesNoPage)
{
    auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    addHelpProfile();
    const QString outside = platform::os::nativePath(G_PATH_LOCAL);
    for (const char *fach : {"..\\H600", "../H601", "\\tmp\\H602", "C:H603"}) {
        appl->exec(QStringLiteral("DELETE FROM \"doc000\""));
        appl->exec(QStringLiteral("INSERT INTO \"doc000\" VALUES ('PROG-DSC-GENERAL', 'INSTALL', ?, '00', NULL, 'x')"),
                   {QString::fromLatin1(fach)});
        GDataConvert window;
        GVARDefinition vars;
        useLanguage00(window, vars);
        EXPECT_THROW(window.StartConvert("HELP"), GConvertError) << fach;
        EXPECT_TRUE(window.HelpPages().isEmpty()) << fach;
    }
    const QStringList written = QDir(outside).entryList({QStringLiteral("*.html")}, QDir::Files);
    EXPECT_TRUE(written.isEmpty()) << written.join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/H602.html")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/H603.html")));
}

// A document kept in a text field rather than a BLOB keeps every character,
// the euro sign and those beyond Latin-1 included.
TEST_F(HelpProjectTest, ADocumentInATextFieldKeepsEveryCharacter)
{
    auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    appl->exec(QStringLiteral("DROP TABLE \"doc000\""));
    appl->exec(QStringLiteral(
        "CREATE TABLE \"doc000\" (\"docarchiv\" VARCHAR(20) NOT NULL, \"docregal\" VARCHAR(20) NOT NULL, "
        "\"docfach\" VARCHAR(21) NOT NULL, \"lkz\" VARCHAR(2) NOT NULL, \"DocText\" VARCHAR(1000), "
        "\"shortdesc\" VARCHAR(60), PRIMARY KEY (\"docarchiv\", \"docregal\", \"docfach\", \"lkz\")) WITHOUT ROWID"));
    appl->exec(QStringLiteral("INSERT INTO \"doc000\" VALUES ('PROG-DSC-GENERAL', 'INSTALL', 'H100', '00', ?, 'x')"),
               {QString::fromLatin1(kTables) + QStringLiteral("\\pard\\f0\\fs20 Gr\u00fc\u00dfe \u20ac \u0107\\par\r\n")});
    addHelpProfile();
    GDataConvert window;
    GVARDefinition vars;
    useLanguage00(window, vars);
    window.StartConvert("HELP");
    const QString page = helpFile("H100.html");
    EXPECT_TRUE(page.endsWith("color=\"#\">Gr&#252;&#223;e &#8364; &#263;<br>\r\n</BODY>\r\n</HTML>\r\n"))
        << page.toStdString();
}

}  // namespace
