// The viewer's window on the offscreen platform: the page of a map id, the
// contents tree and the index with its filter, links inside and outside the
// project, and the suite's own help projects.

#include "platform/help/helpwindow.h"

#include "tempdir.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace platform::help;

namespace {

const char *const kSitemapHead =
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML>\n<HEAD>\n<!-- Sitemap 1.0 -->\n</HEAD><BODY>\n";

QByteArray sitemapItem(const char *name, const char *local)
{
    return QByteArray("<LI> <OBJECT type=\"text/sitemap\">\n<param name=\"Name\" value=\"") + name
           + "\">\n<param name=\"Local\" value=\"" + local + "\">\n</OBJECT>\n";
}

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("hlp/zuradov01.hhp",
                  "[OPTIONS]\nCompiled File=zuradov01.chm\nDefault topic=H100.html\nTitle=Voxa Help\n\n"
                  "[FILES]\nH100.html\nH200.html\nH300.html\n[ALIAS]\n100=H100.html\n200=H200.html\n300=H300.html\n"
                  "[MAP]\n#define 100 100\n#define 200 200\n#define 300 300\n");
        dir.write("hlp/zuradov01.hhc", QByteArray(kSitemapHead) + "<UL>\n" + sitemapItem("Getting started", "H100.html")
                                           + sitemapItem("The programs", "H200.html") + "<UL>\n"
                                           + sitemapItem("Calendar", "H300.html") + "</UL>\n</UL>\n</BODY></HTML>\n");
        dir.write("hlp/zuradov01.hhk", QByteArray(kSitemapHead) + "<UL>\n" + sitemapItem("calendar", "H300.html")
                                           + sitemapItem("programs", "H200.html") + "<UL>\n"
                                           + sitemapItem("kln000", "H300.html") + "</UL>\n"
                                           + sitemapItem("soft keys", "H100.html") + "</UL>\n</BODY></HTML>\n");
        dir.write("hlp/H100.html", "<HTML><BODY><h2>Getting started</h2><p>Press Alt+F1.</p></BODY></HTML>");
        dir.write("hlp/H200.html",
                  "<HTML><HEAD><link rel=\"StyleSheet\" type=\"text/css\" href=\"./styles.css\"></HEAD><BODY>"
                  "<h2>The programs</h2><p><a href=\"H300.html#moon\">calendar</a> "
                  "<a href=\"http://example.org/\">web</a> <a href=\"../secret.html\">secret</a></p></BODY></HTML>");
        dir.write("hlp/H300.html", "<HTML><BODY><h2>Calendar</h2><p><a name=\"moon\"></a>Moon phases.</p></BODY></HTML>");
        dir.write("hlp/styles.css", "h2 { color: #004080; }");
        dir.write("secret.html", "<p>SECRET-CONTENT</p>");
        helpFile = dir.file("hlp/zuradov01.chm");
        hlp = QFileInfo(dir.file("hlp")).canonicalFilePath();
    }

    QString page(const char *name) const { return hlp + u'/' + QString::fromUtf8(name); }

    TestDir dir;
    QString helpFile;
    QString hlp;
};

TEST_F(HelpWindowTest, ShowsThePageOfTheMapId)
{
    HelpWindow window;
    ASSERT_TRUE(window.openHelp(helpFile, 200));
    EXPECT_EQ(window.currentPage(), page("H200.html"));
    EXPECT_TRUE(window.browser()->toPlainText().contains("The programs"));
    EXPECT_EQ(window.windowTitle(), "Voxa Help");
    EXPECT_TRUE(window.message().isEmpty()) << window.message().toStdString();

    // The contents tree with the page's entry chosen, and the index.
    QTreeWidget *tree = window.contentsTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "The programs");
    ASSERT_EQ(tree->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), "Calendar");
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), "The programs");
    ASSERT_EQ(window.indexList()->count(), 4);
    EXPECT_EQ(window.indexList()->item(2)->text().trimmed(), "kln000");

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A picture of the window for a person to look at.
    QDir().mkpath(QStringLiteral(VOXA_SCREENSHOT_DIR));
    EXPECT_TRUE(window.grab().save(QStringLiteral(VOXA_SCREENSHOT_DIR) + QStringLiteral("/hh.png")));

    // Clicking a contents entry shows its page.
    QTreeWidgetItem *calendar = tree->topLevelItem(1)->child(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(calendar).center());
    EXPECT_EQ(window.currentPage(), page("H300.html"));
    EXPECT_TRUE(window.browser()->toPlainText().contains("Moon phases"));
}

TEST_F(HelpWindowTest, UnknownOrMissingMapIdShowsTheDefaultTopic)
{
    HelpWindow window;
    ASSERT_TRUE(window.openHelp(helpFile, 999));
    EXPECT_EQ(window.currentPage(), page("H100.html"));
    EXPECT_TRUE(window.message().contains("999")) << window.message().toStdString();

    ASSERT_TRUE(window.openHelp(helpFile));
    EXPECT_EQ(window.currentPage(), page("H100.html"));
    EXPECT_TRUE(window.message().isEmpty());
}

TEST_F(HelpWindowTest, MissingProjectIsShownInTheWindow)
{
    HelpWindow window;
    EXPECT_FALSE(window.openHelp(dir.file("hlp/zuradov00.chm"), 200));
    EXPECT_TRUE(window.message().contains("zuradov00.hhp")) << window.message().toStdString();
    EXPECT_TRUE(window.browser()->toPlainText().contains("zuradov00.hhp"));
    EXPECT_EQ(window.contentsTree()->topLevelItemCount(), 0);
    EXPECT_EQ(window.indexList()->count(), 0);
    EXPECT_TRUE(window.currentPage().isEmpty());
}

TEST_F(HelpWindowTest, PageOfAMapIdOutsideTheProjectIsRefused)
{
    dir.write("hlp/zuradov00.hhp", "[OPTIONS]\nDefault topic=../secret.html\n[ALIAS]\nX=../secret.html\n[MAP]\n#define X 200\n");
    HelpWindow window;
    ASSERT_TRUE(window.openHelp(dir.file("hlp/zuradov00.chm"), 200));
    EXPECT_TRUE(window.currentPage().isEmpty());
    EXPECT_TRUE(window.message().contains("outside")) << window.message().toStdString();
    EXPECT_FALSE(window.browser()->toPlainText().contains("SECRET-CONTENT"));
}

TEST_F(HelpWindowTest, FollowsLinksInsideTheProjectOnly)
{
    HelpWindow window;
    ASSERT_TRUE(window.openHelp(helpFile, 200));
    EXPECT_FALSE(window.browser()->openExternalLinks());
    EXPECT_FALSE(window.browser()->openLinks());

    // Outside links leave the page as it is and say why.
    struct Case {
        QUrl url;
        const char *message;
    };
    const Case refused[] = {
        {QUrl("http://example.org/"), "example.org"},
        {QUrl("mailto:info@example.org"), "info@example.org"},
        {QUrl::fromLocalFile(dir.file("secret.html")), "outside"},
        {QUrl("../secret.html"), "outside"},
        {QUrl("mk:@MSITStore:other.chm::/H100.html"), "other.chm"},
    };
    for (const Case &c : refused) {
        window.followLink(c.url);
        EXPECT_EQ(window.currentPage(), page("H200.html")) << c.url.toString().toStdString();
        EXPECT_TRUE(window.message().contains(QString::fromUtf8(c.message))) << window.message().toStdString();
    }

    // Links of the project, relative to the page or as the browser resolves them.
    window.followLink(QUrl("H300.html#moon"));
    EXPECT_EQ(window.currentPage(), page("H300.html"));
    EXPECT_TRUE(window.message().isEmpty());
    window.followLink(QUrl::fromLocalFile(page("H100.html")));
    EXPECT_EQ(window.currentPage(), page("H100.html"));
    window.followLink(QUrl("mk:@MSITStore:zuradov01.chm::/H200.html"));
    EXPECT_EQ(window.currentPage(), page("H200.html"));
    window.browser()->backward();
    EXPECT_EQ(window.currentPage(), page("H100.html"));
}

TEST_F(HelpWindowTest, ResourcesAreReadFromInsideTheProjectOnly)
{
    HelpWindow window;
    ASSERT_TRUE(window.openHelp(helpFile, 200));
    HelpBrowser *browser = window.browser();
    EXPECT_EQ(browser->loadResource(QTextDocument::StyleSheetResource, QUrl("styles.css")).toString(),
              "h2 { color: #004080; }");
    EXPECT_FALSE(browser->loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(dir.file("secret.html"))).isValid());
    EXPECT_FALSE(browser->loadResource(QTextDocument::HtmlResource, QUrl("../secret.html")).isValid());
    EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, QUrl("http://example.org/a.png")).isValid());
}

TEST_F(HelpWindowTest, IndexFilterShowsTheMatchingKeywords)
{
    HelpWindow window;
    ASSERT_TRUE(window.openHelp(helpFile, 100));
    QListWidget *index = window.indexList();
    const auto visible = [index] {
        QStringList names;
        for (int row = 0; row < index->count(); ++row) {
            if (!index->item(row)->isHidden())
                names.append(index->item(row)->text().trimmed());
        }
        return names;
    };
    window.indexFilter()->setText("KEY");
    EXPECT_EQ(visible(), QStringList({"soft keys"}));
    // A sub-keyword is found by its keyword too.
    window.indexFilter()->setText("programs");
    EXPECT_EQ(visible(), QStringList({"programs", "kln000"}));
    window.indexFilter()->setText("kln");
    EXPECT_EQ(visible(), QStringList({"kln000"}));
    window.indexFilter()->setText("nothing like it");
    EXPECT_TRUE(visible().isEmpty());
    window.indexFilter()->clear();
    EXPECT_EQ(visible().size(), index->count());

    // Enter in the filter opens the first keyword shown.
    window.navigation()->setCurrentIndex(1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.indexFilter()->setFocus();
    QTest::keyClicks(window.indexFilter(), "cal");
    QTest::keyClick(window.indexFilter(), Qt::Key_Return);
    EXPECT_EQ(window.currentPage(), page("H300.html"));
}

// A keyword that names several pages opens the first of them that is a
// page of the project; one that names none opens nothing.
TEST_F(HelpWindowTest, IndexKeywordOpensTheFirstOfItsPagesThatIsThere)
{
    struct Case {
        const char *locals;  // the keyword's Local params
        const char *page;    // the page shown; empty: the map id's page stays
    };
    const Case cases[] = {
        {"H300.html|H200.html", "H300.html"},
        {"missing.html|../secret.html|H200.html#x", "H200.html"},
        {"missing.html|../secret.html", ""},
    };
    for (const Case &c : cases) {
        QByteArray params;
        for (const QByteArray &local : QByteArray(c.locals).split('|'))
            params += "<param name=\"Local\" value=\"" + local + "\">\n";
        dir.write("hlp/zuradov01.hhk", QByteArray(kSitemapHead) + "<UL>\n<LI> <OBJECT type=\"text/sitemap\">\n"
                                           "<param name=\"Name\" value=\"several\">\n" + params + "</OBJECT>\n</UL>\n");
        HelpWindow window;
        ASSERT_TRUE(window.openHelp(helpFile, 100));
        ASSERT_EQ(window.indexList()->count(), 1);
        emit window.indexList()->itemClicked(window.indexList()->item(0));
        EXPECT_EQ(window.currentPage(), page(*c.page ? c.page : "H100.html")) << c.locals;
        if (!*c.page) {
            EXPECT_FALSE(window.message().isEmpty()) << c.locals;
        }
    }
}

TEST_F(HelpWindowTest, SpeaksTheLanguageOfTheHelpFile)
{
    struct Case {
        const char *language;
        const char *contents;
        const char *index;
    };
    const Case cases[] = {
        {"0x407 Deutsch(Deutschland)", "Inhalt", "Index"},
        {"0x0807 Deutsch (Schweiz)", "Inhalt", "Index"},
        {"0x409 English (United States)", "Contents", "Index"},
        {"0x40C French", "Contents", "Index"},
        {"Deutsch", "Contents", "Index"},
    };
    for (const Case &c : cases) {
        dir.write("hlp/lang.hhp", QByteArray("[OPTIONS]\nLanguage=") + c.language + "\nDefault topic=H100.html\n");
        HelpWindow window;
        ASSERT_TRUE(window.openHelp(dir.file("hlp/lang.chm"), 999));
        EXPECT_EQ(window.navigation()->tabText(0), QString::fromUtf8(c.contents)) << c.language;
        EXPECT_EQ(window.navigation()->tabText(1), QString::fromUtf8(c.index)) << c.language;
        const bool german = QString::fromUtf8(c.contents) == "Inhalt";
        EXPECT_TRUE(window.message().startsWith(german ? "Map-ID 999" : "Map id 999")) << window.message().toStdString();
    }
}

TEST(SuiteHelpTest, HelpProjectsOfTheLibraryOpenAtTheHelpKeysMapId)
{
    for (const QString language : {"00", "01"}) {
        const QString file = QStringLiteral(VOXA_DATA_DIR) + "/lib/hlp/zuradov" + language + ".chm";
        HelpWindow window;
        ASSERT_TRUE(window.openHelp(file, 200)) << window.message().toStdString();
        EXPECT_TRUE(window.message().isEmpty()) << window.message().toStdString();
        EXPECT_TRUE(window.project().file().option("Compiled File").startsWith("zuradov" + language));
        EXPECT_EQ(QFileInfo(window.currentPage()).fileName(), (language == "00" ? "D" : "E") + QStringLiteral("200.html"));
        EXPECT_EQ(window.navigation()->tabText(0), language == "00" ? "Inhalt" : "Contents");
        EXPECT_GT(window.contentsTree()->topLevelItemCount(), 0);
        EXPECT_GT(window.indexList()->count(), 0);
        // Every entry of the contents and the index leads to a page of the project.
        for (QTreeWidgetItemIterator it(window.contentsTree()); *it; ++it) {
            const QString reference = (*it)->data(0, Qt::UserRole).toString();
            EXPECT_FALSE(window.project().resolve(reference).page.isEmpty()) << reference.toStdString();
        }
        for (int row = 0; row < window.indexList()->count(); ++row) {
            for (const QString &reference : window.indexList()->item(row)->data(Qt::UserRole).toStringList())
                EXPECT_FALSE(window.project().resolve(reference).page.isEmpty()) << reference.toStdString();
        }
        // So does every map id.
        for (const auto &[name, number] : window.project().file().map) {
            const std::optional<QString> topic = window.project().topicForMapId(number);
            ASSERT_TRUE(topic.has_value()) << name.toStdString();
            EXPECT_FALSE(window.project().resolve(*topic).page.isEmpty()) << topic->toStdString();
        }
    }
}

}  // namespace
