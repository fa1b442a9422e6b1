// Help projects: the project file's sections, map ids through [MAP] and
// [ALIAS], the project that a help file name stands for, and pages that are
// only read from inside the project directory.

#include "platform/help/helpproject.h"
#include "platform/os/paths.h"

#include "tempdir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace platform::help;

namespace {

// A project as the job program's help-project builder writes it.
const char *const kBuiltProject =
    "[OPTIONS]\r\n"
    "Compatibility=1.1 or later\r\n"
    "Compiled File=zuradov00.chm\r\n"
    "Default topic=H100.html\r\n"
    "Display compile progress=No\r\n"
    "Language=0x407 Deutsch(Deutschland)\r\n"
    "\r\n"
    "[FILES]\r\n"
    "H100.html\r\n"
    "H200.html\r\n"
    "[ALIAS]\r\n"
    "100=H100.html\r\n"
    "200=H200.html\r\n"
    "[MAP]\r\n"
    "#define 100 100\r\n"
    "#define 200 200\r\n";

TEST(ProjectFileTest, ReadsTheSectionsOfAProject)
{
    const ProjectFile project = parseProjectFile(QString::fromUtf8(kBuiltProject));
    EXPECT_EQ(project.option("Default topic"), "H100.html");
    EXPECT_EQ(project.option("compiled file"), "zuradov00.chm");
    EXPECT_EQ(project.option("Language"), "0x407 Deutsch(Deutschland)");
    EXPECT_EQ(project.files, QStringList({"H100.html", "H200.html"}));
    EXPECT_EQ(project.aliasPage("200"), "H200.html");
    EXPECT_EQ(project.mapName(200), "200");
    EXPECT_EQ(project.mapName(300), "");
}

TEST(ProjectFileTest, LinesOfEachSection)
{
    struct Case {
        const char *text;
        int mapId;
        const char *name;  // the [MAP] name of the id
        const char *page;  // the [ALIAS] page of that name
    };
    const Case cases[] = {
        // Symbolic names, blanks around "=", tabs in the define.
        {"[ALIAS]\nIDH_START = start.htm\n[MAP]\n#define\tIDH_START\t200\n", 200, "IDH_START", "start.htm"},
        // Hexadecimal numbers; a comment after the number.
        {"[MAP]\n#define IDH_X 0xC8 // two hundred\n[ALIAS]\nIDH_X=x.htm\n", 200, "IDH_X", "x.htm"},
        // Alias names are found regardless of case when not spelt alike.
        {"[ALIAS]\nidh_x=lower.htm\n[MAP]\n#define IDH_X 7\n", 7, "IDH_X", "lower.htm"},
        // The first name of a number counts; comment lines are skipped.
        {"[MAP]\n; numbers\n#define FIRST 5\n#define SECOND 5\n[ALIAS]\nFIRST=a.htm\nSECOND=b.htm\n", 5, "FIRST",
         "a.htm"},
        // Lines that are no define, and sections spelt in lower case.
        {"[map]\n#include ids.h\n#define BROKEN\n#define BAD x12\n#define OK 12\n[alias]\nOK=ok.htm\n", 12, "OK", "ok.htm"},
        // Lines before any section and of unknown sections say nothing.
        {"#define EARLY 1\n[WINDOWS]\n#define W 1\nEARLY=w.htm\n[MAP]\n", 1, "", ""},
        // A define without an alias.
        {"[MAP]\n#define LONELY 9\n", 9, "LONELY", ""},
    };
    for (const Case &c : cases) {
        const ProjectFile project = parseProjectFile(QString::fromUtf8(c.text));
        const QString name = project.mapName(c.mapId);
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.text;
        EXPECT_EQ(name.isEmpty() ? QString() : project.aliasPage(name), QString::fromUtf8(c.page)) << c.text;
    }
}

TEST(ProjectFileTest, TextIsUtf8OrWindows1252)
{
    EXPECT_EQ(decodeHelpText("Title=Gr\xC3\xBC\xC3\x9F" "e"), QString::fromUtf8("Title=Grüße"));
    EXPECT_EQ(decodeHelpText("\xEF\xBB\xBFTitle=x"), "Title=x");
    EXPECT_EQ(decodeHelpText("Title=Gr\xFC\xDF" "e \x80"), QString::fromUtf8("Title=Grüße €"));
}

class HelpProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("hlp/zuradov00.hhp", kBuiltProject);
        dir.write("hlp/H100.html", "<p>first</p>");
        dir.write("hlp/H200.html", "<p>second</p>");
        dir.write("hlp/sub/page.html", "<p>below</p>");
        dir.write("hlp/zuradov00.hhc", "<UL></UL>");
        dir.write("secret.html", "<p>outside</p>");
        helpFile = dir.file("hlp/zuradov00.chm");
    }

    TestDir dir;
    QString helpFile;
};

TEST_F(HelpProjectTest, OpensTheProjectBesideTheHelpFileName)
{
    const HelpProject project = HelpProject::open(helpFile);
    ASSERT_TRUE(project.isValid()) << project.error().toStdString();
    EXPECT_EQ(project.projectPath(), QFileInfo(dir.file("hlp/zuradov00.hhp")).absoluteFilePath());
    EXPECT_EQ(project.directory(), QFileInfo(dir.file("hlp")).canonicalFilePath());
    EXPECT_EQ(project.title(), "zuradov00");
    EXPECT_EQ(project.defaultTopic(), "H100.html");
    EXPECT_EQ(project.contentsPath(), QFileInfo(dir.file("hlp/zuradov00.hhc")).canonicalFilePath());
    EXPECT_EQ(project.indexPath(), "");  // none written
}

TEST_F(HelpProjectTest, HelpFileNamesInTheWindowsFormAndOtherCases)
{
    for (const QString &name : {platform::os::windowsPath(dir.file("hlp/zuradov00.chm")),
                                platform::os::windowsPath(dir.file("HLP/ZURADOV00.CHM")),
                                dir.file("hlp/zuradov00"), dir.file("hlp/zuradov00.chm") + "  "}) {
        const HelpProject project = HelpProject::open(name);
        EXPECT_TRUE(project.isValid()) << name.toStdString() << ": " << project.error().toStdString();
    }
}

TEST_F(HelpProjectTest, MapIdsLeadToTheirPages)
{
    const HelpProject project = HelpProject::open(helpFile);
    EXPECT_EQ(project.topicForMapId(200), std::optional<QString>("H200.html"));
    EXPECT_EQ(project.topicForMapId(100), std::optional<QString>("H100.html"));
    EXPECT_EQ(project.topicForMapId(0), std::nullopt);
    EXPECT_EQ(project.topicForMapId(999), std::nullopt);
    EXPECT_EQ(project.resolve(*project.topicForMapId(200)).page, QFileInfo(dir.file("hlp/H200.html")).canonicalFilePath());
}

TEST_F(HelpProjectTest, MissingProjectSaysWhichFile)
{
    for (const QString &name : {dir.file("hlp/zuradov01.chm"), dir.file("nothing/zuradov00.chm"), QString()}) {
        const HelpProject project = HelpProject::open(name);
        EXPECT_FALSE(project.isValid()) << name.toStdString();
        EXPECT_FALSE(project.error().isEmpty());
        EXPECT_FALSE(project.resolve("H100.html").error.isEmpty());
    }
    EXPECT_TRUE(HelpProject::open(dir.file("hlp/zuradov01.chm")).error().contains("zuradov01.hhp"));
}

TEST_F(HelpProjectTest, ReferencesInsideTheDirectoryResolve)
{
    const HelpProject project = HelpProject::open(helpFile);
    const QString hlp = QFileInfo(dir.file("hlp")).canonicalFilePath();
    struct Case {
        const char *reference;
        QString page;
        const char *fragment;
    };
    const Case cases[] = {
        {"H200.html", hlp + "/H200.html", ""},
        {"h200.HTML", hlp + "/H200.html", ""},
        {"sub\\page.html", hlp + "/sub/page.html", ""},
        {"sub/../H100.html#top", hlp + "/H100.html", "top"},
        {"/H100.html", hlp + "/H100.html", ""},
        {"zuradov00.chm::/H200.html", hlp + "/H200.html", ""},
        {"mk:@MSITStore:ZURADOV00.CHM::/sub/page.html#part", hlp + "/sub/page.html", "part"},
    };
    for (const Case &c : cases) {
        const TopicResult result = project.resolve(QString::fromUtf8(c.reference));
        EXPECT_EQ(result.page, c.page) << c.reference << ": " << result.error.toStdString();
        EXPECT_EQ(result.fragment, QString::fromUtf8(c.fragment)) << c.reference;
        EXPECT_TRUE(result.error.isEmpty()) << c.reference;
    }
}

TEST_F(HelpProjectTest, PagesOutsideTheDirectoryAreRefused)
{
    // A link out of the project directory.
    ASSERT_EQ(::symlink(QFile::encodeName(dir.file("secret.html")).constData(),
                        QFile::encodeName(dir.file("hlp/link.html")).constData()),
              0);
    const HelpProject project = HelpProject::open(helpFile);
    const char *const refused[] = {
        "../secret.html",
        "..\\secret.html",
        "sub/../../secret.html",
        "C:\\secret.html",
        "file:///etc/passwd",
        "http://example.org/",
        "link.html",
        "other.chm::/H100.html",
        "..",
    };
    for (const char *reference : refused) {
        const TopicResult result = project.resolve(QString::fromUtf8(reference));
        EXPECT_TRUE(result.page.isEmpty()) << reference;
        EXPECT_FALSE(result.error.isEmpty()) << reference;
    }
    EXPECT_TRUE(project.resolve("../secret.html").error.contains("outside"));
    // A native absolute path names the root of the help file, not of the machine.
    EXPECT_TRUE(project.resolve(dir.file("secret.html")).page.isEmpty());
    // Missing pages and empty references are no pages either.
    for (const char *reference : {"H300.html", "", "#top", "sub"})
        EXPECT_FALSE(project.resolve(QString::fromUtf8(reference)).error.isEmpty()) << reference;
    EXPECT_TRUE(project.contains(dir.file("hlp/sub/page.html")));
    EXPECT_FALSE(project.contains(dir.file("secret.html")));
    EXPECT_FALSE(project.contains(dir.file("hlp/../secret.html")));
}

TEST_F(HelpProjectTest, AliasLeavingTheDirectoryGivesNoPage)
{
    dir.write("hlp/bad.hhp", "[ALIAS]\nIDH=..\\secret.html\n[MAP]\n#define IDH 200\n");
    const HelpProject project = HelpProject::open(dir.file("hlp/bad.chm"));
    ASSERT_TRUE(project.isValid());
    ASSERT_EQ(project.topicForMapId(200), std::optional<QString>("..\\secret.html"));
    EXPECT_TRUE(project.resolve(*project.topicForMapId(200)).page.isEmpty());
}

}  // namespace
