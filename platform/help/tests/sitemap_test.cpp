// Contents and index sitemaps: entries, nested lists, several pages of one
// keyword, and the forms their tags and values come in.

#include "platform/help/sitemap.h"

#include "cputimer.h"

#include <gtest/gtest.h>

using namespace platform::help;

namespace {

SitemapEntry entry(const QString &name, const QStringList &locals, const QList<SitemapEntry> &children = {})
{
    return SitemapEntry{name, locals, children};
}

TEST(SitemapTest, ReadsTheContentsTheBuilderWrites)
{
    const QString text = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML>\n<HEAD>\n"
        "<meta name=\"GENERATOR\" content=\"Microsoft&reg; HTML Help Workshop 4.1\">\n<!-- Sitemap 1.0 -->\n"
        "</HEAD><BODY>\n\n<UL>\n\n"
        "<LI> <OBJECT type=\"text/sitemap\">\n<param name=\"Name\" value=\"Tabellen\">\n"
        "<param name=\"Local\" value=\"H100.html\">\n</OBJECT>\n"
        "<LI> <OBJECT type=\"text/sitemap\">\n<param name=\"Name\" value=\"Kalender\">\n"
        "<param name=\"Local\" value=\"H200.html\">\n</OBJECT>\n"
        "</UL>\n\n</BODY></HTML>");
    EXPECT_EQ(parseSitemap(text),
              QList<SitemapEntry>({entry("Tabellen", {"H100.html"}), entry("Kalender", {"H200.html"})}));
}

TEST(SitemapTest, FormsOfListsTagsAndValues)
{
    struct Case {
        const char *description;
        const char *text;
        QList<SitemapEntry> expected;
    };
    const QList<Case> cases = {
        {"nested lists belong to the item before them",
         "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Book\"></OBJECT>"
         "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"A\"><param name=\"Local\" value=\"a.htm\">"
         "</OBJECT><UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Deep\">"
         "<param name=\"Local\" value=\"d.htm\"></OBJECT></UL></UL>"
         "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"B\"><param name=\"Local\" value=\"b.htm\">"
         "</OBJECT></UL>",
         {entry("Book", {}, {entry("A", {"a.htm"}, {entry("Deep", {"d.htm"})})}), entry("B", {"b.htm"})}},
        {"tag and attribute names in any case, single and no quotes",
         "<ul><li><object TYPE='Text/Sitemap'><PARAM NAME=name VALUE='Mixed'><Param Name=\"LOCAL\" Value=m.htm>"
         "</Object></ul>",
         {entry("Mixed", {"m.htm"})}},
        {"an index keyword with several pages; the first name counts",
         "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"SQL\">"
         "<param name=\"Name\" value=\"Topic one\"><param name=\"Local\" value=\"one.htm\">"
         "<param name=\"Name\" value=\"Topic two\"><param name=\"Local\" value=\"two.htm\"></OBJECT></UL>",
         {entry("SQL", {"one.htm", "two.htm"})}},
        {"the properties object of the head is no entry",
         "<OBJECT type=\"text/site properties\"><param name=\"Name\" value=\"Window\"></OBJECT>"
         "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Only\"></OBJECT></UL>",
         {entry("Only", {})}},
        {"character references in values",
         "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Gr&uuml;&szlig;e &amp; &#8364; &#x41; &bogus;\">"
         "</OBJECT></UL>",
         {entry(QString::fromUtf8("Grüße & € A &bogus;"), {})}},
        {"items without name or page, comments and other params are dropped",
         "<UL><!-- <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Hidden\"></OBJECT> -->"
         "<LI><OBJECT type=\"text/sitemap\"><param name=\"ImageNumber\" value=\"1\"></OBJECT>"
         "<LI><OBJECT type=\"text/sitemap\"><param name=\"Local\" value=\"  nameless.htm \"></OBJECT></UL>",
         {entry("", {"nameless.htm"})}},
        {"unclosed lists and a list right after a list",
         "<UL><UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"X\"><param name=\"Local\" value=\"x.htm\">"
         "</OBJECT><UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Y\"></OBJECT>",
         {entry("X", {"x.htm"}, {entry("Y", {})})}},
        {"stray closing tags and an object outside any list",
         "</UL></UL><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Loose\"></OBJECT></OBJECT>",
         {entry("Loose", {})}},
        {"nothing to read", "", {}},
        {"a cut-off tag", "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Cut", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseSitemap(QString::fromUtf8(c.text)), c.expected) << c.description;
}

int depthOf(const QList<SitemapEntry> &entries)
{
    int depth = 0;
    for (const QList<SitemapEntry> *level = &entries; !level->isEmpty(); level = &level->first().children)
        ++depth;
    return depth;
}

// A malformed file nests its lists far deeper than any contents: the tree
// stops at the deepest level taken, and reading and freeing it end well.
TEST(SitemapTest, NestingStopsAtTheDeepestLevel)
{
    const QString item = QStringLiteral(
        "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"x\"><param name=\"Local\" value=\"a.html\"></OBJECT>");
    struct Case {
        int lists;
        bool closed;
        int depth;
    };
    const Case cases[] = {
        {3, true, 3},
        {kMaxSitemapDepth, true, kMaxSitemapDepth},
        {kMaxSitemapDepth + 1, true, kMaxSitemapDepth},
        {200000, false, kMaxSitemapDepth},
        {200000, true, kMaxSitemapDepth},
    };
    for (const Case &c : cases) {
        const QString text = (QStringLiteral("<UL>") + item).repeated(c.lists) + (c.closed ? QStringLiteral("</UL>").repeated(c.lists) : QString())
                             + QStringLiteral("<UL>") + item;
        const QList<SitemapEntry> entries = parseSitemap(text);
        EXPECT_EQ(depthOf(entries), c.depth) << c.lists;
        // After the closed lists, a new list is a second entry of the root.
        EXPECT_EQ(entries.size(), c.closed ? 2 : 1) << c.lists;
    }
}

TEST(SitemapTest, DecodesEntities)
{
    EXPECT_EQ(decodeEntities("a &lt;b&gt; &quot;c&quot;"), "a <b> \"c\"");
    EXPECT_EQ(decodeEntities("&Auml;&Ouml;&Uuml;&auml;&ouml;&uuml;"), QString::fromUtf8("ÄÖÜäöü"));
    EXPECT_EQ(decodeEntities("&#0; &#xD800; &#1114112; & alone"), "&#0; &#xD800; &#1114112; & alone");
    EXPECT_EQ(decodeEntities("&#128512;"), QString::fromUtf8("😀"));
}

// A value full of "&" without references decodes in one pass, not in a
// search for a ";" from every "&" (minutes for a value of this size).
TEST(SitemapTest, ValuesFullOfAmpersandsDecodeQuickly)
{
    const QString many(1000000, u'&');
    ThreadCpuTimer timer;
    timer.start();
    EXPECT_EQ(decodeEntities(many + QStringLiteral("&amp;&#228;")), many + QString::fromUtf8("&ä"));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(decodeEntities("&abcdefghijk; &abcdefghijkl;x"), "&abcdefghijk; &abcdefghijkl;x");
    EXPECT_EQ(decodeEntities("&#0000000228;"), QString::fromUtf8("ä"));
    EXPECT_EQ(decodeEntities("&#00000000228;"), "&#00000000228;");
}

}  // namespace
