// The installer's steps without its window: folder rules, the configuration
// file of a new tree and the aliases in the alias registry file.

#include "vxa000.h"
#include "vxa001setup.h"

#include "gerrors.h"
#include "guiservice.h"
#include "tempdir.h"
#include "testdatabases.h"
#include "ubasdt01.h"

#include "platform/os/paths.h"
#include "platform/os/registryfile.h"

#include <gtest/gtest.h>

namespace {

QByteArray content(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(InstallFolderTest, ChosenFolderGetsTheSuiteFolder)
{
    struct Case {
        const char *chosen;
        const char *folder;
    };
    const Case cases[] = {
        {"D:\\", "D:\\Voxa"},
        {"D:\\Apps", "D:\\Apps\\Voxa"},
        {"C:", "C:Voxa"},
        // The desktop's folder dialog answers native paths.
        {"/", "\\Voxa"},
        {"/home/anna", "\\home\\anna\\Voxa"},
        // Short folders that are no drive root get the suite folder inside them.
        {"/ab", "\\ab\\Voxa"},
        {"/d", "\\d\\Voxa"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InstallFolderOfChoice(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.folder)) << c.chosen;
}

TEST(InstallFolderTest, FolderWithoutDriveKeepsAFolderThatHasNone)
{
    EXPECT_EQ(FolderWithoutDrive("D:\\Suite"), "\\Suite");
    EXPECT_EQ(FolderWithoutDrive("\\\\server\\share\\voxa"), "\\voxa");
    // Cutting two characters would break a path without drive.
    EXPECT_EQ(FolderWithoutDrive("\\home\\anna\\voxa"), "\\home\\anna\\voxa");
}

TEST(InstallFolderTest, OnlyFoldersTheConfigurationCanNameFit)
{
    const struct {
        const char *folder;
        bool fits;
    } cases[] = {
        {"D:\\Suite", true},
        {"\\home\\anna\\Übergröße\\voxa", true},
        {"  \\srv\\voxa \\ ", true},  // the blanks around it are cut, as the copy cuts them
        {"\\\\my server\\share\\voxa", true},  // the share is not written
        {"C:\\Program Files\\Voxa", false},
        {"\\home\\anna\\Mein Ordner\\voxa", false},
        {"\\srv\\tab\there", false},
        {"\\srv\\a#b", false},
        {"\\srv\\line\nbreak", false},
        // The programs expand "$" names and split at quotes in the command
        // lines and paths that hold the folder.
        {"\\home\\a$HOME\\voxa", false},
        {"\\home\\say \"hi\"", false},
        {"\\home\\q\"d\\voxa", false},
        {"\\home\\it's\\a&b;c\\-lead\\Wow!", true},
        {"", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FolderFitsConfigFile(QString::fromUtf8(c.folder)), c.fits) << c.folder;
}

TEST(InstallFolderTest, RelativeAndNativeFoldersBecomeAbsoluteInTheSuitesForm)
{
    TestDir dir;
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const QString here = platform::os::windowsPath(QDir::currentPath());
    struct Case {
        QString folder;
        QString absolute;
    };
    const Case cases[] = {
        {"voxa", here + "\\voxa"},
        {"..\\voxa", platform::os::windowsPath(QDir::cleanPath(QDir::currentPath() + "/..")) + "\\voxa"},
        {"/opt/voxa/", "\\opt\\voxa"},
        {"D:\\Suite", "D:\\Suite"},
        {"\\srv\\voxa", "\\srv\\voxa"},
        {"\\\\server\\share\\voxa", "\\\\server\\share\\voxa"},
        {"", ""},
        {"  ", "  "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AbsoluteInstallFolder(c.folder), c.absolute) << c.folder.toStdString();
    QDir::setCurrent(saved);
}

TEST(InstallFolderTest, ModeFollowsTheFolderAndChoosesTheFileList)
{
    TestDir dir;
    EXPECT_TRUE(IsUpdateFolder(platform::os::windowsPath(dir.path())));
    EXPECT_FALSE(IsUpdateFolder(platform::os::windowsPath(dir.path()) + "\\new"));
    EXPECT_FALSE(IsUpdateFolder("   "));
    dir.write("plain.txt", "x");
    EXPECT_FALSE(IsUpdateFolder(platform::os::windowsPath(dir.file("plain.txt"))));
    EXPECT_EQ(ModuleFileName(true), "modulesupd.txt");
    EXPECT_EQ(ModuleFileName(false), "modulesall.txt");
}

TEST(ConfigLineTest, KeysGetTheInstallersLines)
{
    struct Case {
        const char *line;
        const char *written;
    };
    const Case cases[] = {
        {"$G_LANGUAGE     00             # Sprachkz ", "$G_LANGUAGE     01             # Sprachkz "},
        {"  $G_COMPANY Old", "$G_COMPANY     Firma Nord             # User oder Firmenname "},
        {"$G_PATH_LOCAL \\", "$G_PATH_LOCAL     \\Suite\\            # Lokales Verzeichnis "},
        {"$G_PATH_WORK x", "$G_PATH_WORK     \\Suite\\daten\\         # Arbeitsverzeichnis "},
        {"$G_PATH_APPL x", "$G_PATH_APPL     \\Suite\\bin\\         # Verzeichnis der Anwendung "},
        {"$G_PATH_ICO x", "$G_PATH_ICO     \\Suite\\lib\\pictures\\icons\\     \t# Icons "},
        {"$G_GEN_USER     12345678", "$G_GEN_USER     0"},
        // Anywhere in the line, not only as its key.
        {"xx G_GEN_USER", "$G_GEN_USER     0"},
        // Comment lines and other keys stay.
        {"   # G_COMPANY in a comment", "   # G_COMPANY in a comment"},
        {"$G_DB_SYS     qkuRtuiqq", "$G_DB_SYS     qkuRtuiqq"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConfigLineFor(QString::fromUtf8(c.line), "01", "Firma Nord", "\\Suite"), QString::fromUtf8(c.written))
            << c.line;
}

TEST(ConfigLineTest, CompanyNamedLikeAKeyIsNotReplacedAgain)
{
    EXPECT_EQ(ConfigLineFor("$G_COMPANY x", "00", "G_GEN_USER", "\\v"),
              "$G_COMPANY     G_GEN_USER             # User oder Firmenname ");
}

class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testUi()->clear();
        dir.write("aliases.conf", "[drives]\nD=" + dir.file("d").toUtf8() + "\n");
        registry = std::make_unique<AliasRegistryScope>(dir.file("aliases.conf"));
    }
    QString genere() const { return dir.file("d/Suite/lib/genere.ggg"); }

    TestDir dir;
    std::unique_ptr<AliasRegistryScope> registry;
};

TEST_F(ConfigFileTest, PathsWithoutDriveAndOtherLinesInTheirOrder)
{
    dir.write("d/Suite/lib/genere.ggg",
              "# Voxa\n"
              "$G_LANGUAGE     00             # Sprachkz \n"
              "# $G_COMPANY stays\n"
              "$G_COMPANY     Voxa\n"
              "$G_PATH_LOCAL     \\\n"
              "$G_DB_SYS     qkuRtuiqq\n"
              "$G_PATH_WORK     \\daten\\\n"
              "$G_PATH_APPL     \\bin\\\n"
              "$G_PATH_ICO     \\lib\\pictures\\icons\\\n"
              "$G_GEN_USER     87654321\n");
    WriteConfigFile("D:\\Suite", "00", "Firma");
    EXPECT_EQ(content(genere()),
              QByteArray("# Voxa\r\n"
                         "$G_LANGUAGE     00             # Sprachkz \r\n"
                         "# $G_COMPANY stays\r\n"
                         "$G_COMPANY     Firma             # User oder Firmenname \r\n"
                         "$G_PATH_LOCAL     \\Suite\\            # Lokales Verzeichnis \r\n"
                         "$G_DB_SYS     qkuRtuiqq\r\n"
                         "$G_PATH_WORK     \\Suite\\daten\\         # Arbeitsverzeichnis \r\n"
                         "$G_PATH_APPL     \\Suite\\bin\\         # Verzeichnis der Anwendung \r\n"
                         "$G_PATH_ICO     \\Suite\\lib\\pictures\\icons\\     \t# Icons \r\n"
                         "$G_GEN_USER     0\r\n"));
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

TEST_F(ConfigFileTest, WritingTwiceGivesTheSameFile)
{
    dir.write("d/Suite/lib/genere.ggg", "$G_COMPANY     Voxa\n$G_MANDANT     Voxa\n");
    WriteConfigFile("D:\\Suite", "01", "Firma");
    const QByteArray once = content(genere());
    WriteConfigFile("D:\\Suite", "01", "Firma");
    EXPECT_EQ(content(genere()), once);
    EXPECT_EQ(once, QByteArray("$G_COMPANY     Firma             # User oder Firmenname \r\n$G_MANDANT     Voxa\r\n"));
}

TEST_F(ConfigFileTest, CrOnlyLineEndsAreRewrittenLineByLine)
{
    // Before, the whole file read as one line holding G_COMPANY and was
    // refused, or replaced by that one line.
    dir.write("d/Suite/lib/genere.ggg", "# Voxa\r$G_COMPANY     Voxa\r$G_DB_SYS     qkuRtuiqq\r");
    WriteConfigFile("D:\\Suite", "00", "Firma");
    EXPECT_EQ(content(genere()), QByteArray("# Voxa\r\n$G_COMPANY     Firma             # User oder Firmenname \r\n"
                                            "$G_DB_SYS     qkuRtuiqq\r\n"));
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

TEST_F(ConfigFileTest, CompanyWithALineBreakIsRefusedAndTheFileStays)
{
    dir.write("d/Suite/lib/genere.ggg", "$G_COMPANY     Voxa\n$G_DB_SYS     qkuRtuiqq\n");
    EXPECT_THROW(WriteConfigFile("D:\\Suite", "00", "Firma\n$G_DB_SYS     other"), GAbort);
    EXPECT_EQ(content(genere()), QByteArray("$G_COMPANY     Voxa\n$G_DB_SYS     qkuRtuiqq\n"));
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().first().contains("line break"));
}

TEST_F(ConfigFileTest, MissingFileShowsTheTextFileErrorAndWritesNothing)
{
    EXPECT_THROW(WriteConfigFile("D:\\Suite", "00", "Firma"), GAbort);
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().first().contains("genere.ggg"));
    EXPECT_FALSE(QFile::exists(genere()));
}

TEST_F(ConfigFileTest, UnwritableFolderKeepsTheOldFile)
{
    dir.write("d/Suite/lib/genere.ggg", "$G_COMPANY     Voxa\n");
    QFile::setPermissions(dir.file("d/Suite/lib"), QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(dir.file("d/Suite/lib")).isWritable())
        GTEST_SKIP() << "the folder stays writable (running as root)";
    EXPECT_THROW(WriteConfigFile("D:\\Suite", "00", "Firma"), GAbort);
    QFile::setPermissions(dir.file("d/Suite/lib"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(content(genere()), QByteArray("$G_COMPANY     Voxa\n"));
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().first().contains("genere.ggg"));
}

TEST_F(ConfigFileTest, FileInAPlaceThatRefusesWritesIsReported)
{
    // The kernel's own files can be read but nothing can be made beside them.
    QDir().mkpath(dir.file("d/Suite/lib"));
    ASSERT_TRUE(QFile::link("/proc/version", genere()));
    const QByteArray before = content("/proc/version");
    EXPECT_THROW(WriteConfigFile("D:\\Suite", "00", "Firma"), GAbort);
    EXPECT_EQ(content("/proc/version"), before);
    EXPECT_EQ(QFileInfo(genere()).symLinkTarget(), "/proc/version");
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().first().startsWith("Rewrite on File: "));
}

class AliasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("own.conf", "[drives]\nD=" + dir.file("d").toUtf8() + "\n");
        scope = std::make_unique<AliasRegistryScope>(dir.file("own.conf"));
    }
    QString file() const { return dir.file("registry/aliases.conf"); }
    platform::os::RegistryFile read() const { return platform::os::RegistryFile::load(file()); }

    TestDir dir;
    std::unique_ptr<AliasRegistryScope> scope;
};

TEST_F(AliasTest, FirstInstallationCreatesTheRegistryWithBothAliasesAndTheDrive)
{
    const QString target = platform::os::windowsPath(dir.file("suite"));
    CreateAliases(target, QString(), file());
    const platform::os::RegistryFile registry = read();
    // On the drive X: that the programs put in front of the configured
    // paths without drive.
    EXPECT_EQ(registry.aliases.value("qkuRtuiqq"), "X:" + target + "\\daten\\System\\system.sqlite");
    EXPECT_EQ(registry.aliases.value("vxadaten"), "X:" + target + "\\daten\\appl.sqlite");
    EXPECT_EQ(registry.aliases.size(), 2);
    EXPECT_EQ(registry.drives.value("X"), "/");
    EXPECT_FALSE(registry.settings.contains("general-user-code"));
}

TEST_F(AliasTest, AliasesAreReplacedWhateverTheirCaseAndOtherEntriesStay)
{
    QDir().mkpath(dir.file("registry"));
    dir.write("registry/aliases.conf",
              "[aliases]\nQKURTUIQQ=/old/system.sqlite\nVxaDaten=/old/appl.sqlite\nother=/keep/o.sqlite\n"
              "[drives]\nQ=/q\n[settings]\ngeneral-user-code=sha256:00:11\ntheme=dark\n");
    CreateAliases("D:\\Suite", QString(), file());
    const platform::os::RegistryFile registry = read();
    EXPECT_EQ(registry.aliases.keys(), QStringList({"other", "qkuRtuiqq", "vxadaten"}));
    EXPECT_EQ(registry.aliases.value("vxadaten"), "X:\\Suite\\daten\\appl.sqlite");
    EXPECT_EQ(registry.drives.value("Q"), "/q");
    EXPECT_EQ(registry.drives.value("X"), dir.file("d"));
    // Without a new code the one stored before stays.
    EXPECT_EQ(registry.settings.value("general-user-code"), "sha256:00:11");
    EXPECT_EQ(registry.settings.value("theme"), "dark");
}

TEST_F(AliasTest, GeneralUserCodeIsStoredAsItsHashOnly)
{
    CreateAliases("D:\\Suite", "24681357", file());
    const platform::os::RegistryFile registry = read();
    EXPECT_TRUE(MatchesGeneralUserCode("24681357", registry.settings.value("general-user-code")));
    EXPECT_FALSE(MatchesGeneralUserCode("24681358", registry.settings.value("general-user-code")));
    EXPECT_FALSE(content(file()).contains("24681357"));
}

TEST_F(AliasTest, TheProcessReadsTheRegistryAgain)
{
    CreateAliases("D:\\Suite", QString(), platform::os::RegistryFile::defaultPath());
    EXPECT_EQ(platform::os::nativePath(platform::os::registry().aliasPath("VXADATEN")),
              dir.file("d/Suite/daten/appl.sqlite"));
}

TEST_F(AliasTest, UnreadableRegistryIsReportedAndLeftAlone)
{
    QDir().mkpath(file());  // a folder where the file should be
    EXPECT_THROW(CreateAliases("D:\\Suite", QString(), file()), std::runtime_error);
    EXPECT_TRUE(QFileInfo(file()).isDir());
}

// What the file holds beyond the lines that could be read would be lost by
// writing the registry anew: the user may still rescue it.
TEST_F(AliasTest, DamagedRegistryIsReportedAndLeftAlone)
{
    const struct {
        const char *what;
        QByteArray content;
        int line;
    } cases[] = {
        {"NUL bytes", QByteArray("[aliases]\nother=/keep/o.sqlite\n") + QByteArray(4, '\0') + "\n", 3},
        {"not UTF-8", "[aliases]\nother=/home/j\xf6rg/o.sqlite\n", 2},
        {"binary garbage", "[aliases]\nother=/keep/o.sqlite\n\x89PNG\x1a\x02\x7f\n", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("registry/aliases.conf", c.content);
        try {
            CreateAliases("D:\\Suite", QString(), file());
            ADD_FAILURE() << "no failure reported";
        } catch (const std::runtime_error &error) {
            const QString text = QString::fromUtf8(error.what());
            EXPECT_TRUE(text.contains(file())) << error.what();
            EXPECT_TRUE(text.contains(QStringLiteral("line %1").arg(c.line))) << error.what();
        }
        QFile kept(file());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.content);
    }
}

}  // namespace
