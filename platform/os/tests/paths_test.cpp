#include "platform/os/paths.h"

#include "printers.h"
#include "tempdir.h"

#include <QDir>
#include <gtest/gtest.h>

using platform::os::currentDirectoryWindows;
using platform::os::driveMap;
using platform::os::nativePath;
using platform::os::setDriveMap;
using platform::os::windowsPath;

namespace {

// Installs a drive map for one test and clears it afterwards.
class DriveMapScope {
public:
    explicit DriveMapScope(const QMap<QString, QString> &map) { setDriveMap(map); }
    ~DriveMapScope() { setDriveMap({}); }
    DriveMapScope(const DriveMapScope &) = delete;
    DriveMapScope &operator=(const DriveMapScope &) = delete;
};

// Makes a directory the current one for one test.
class CurrentDirectoryScope {
public:
    explicit CurrentDirectoryScope(const QString &path) : m_old(QDir::currentPath()) { QDir::setCurrent(path); }
    ~CurrentDirectoryScope() { QDir::setCurrent(m_old); }
    CurrentDirectoryScope(const CurrentDirectoryScope &) = delete;
    CurrentDirectoryScope &operator=(const CurrentDirectoryScope &) = delete;

private:
    QString m_old;
};

struct PathCase {
    const char *windows;
    const char *native;
};

// None of these exist, so the answers come from the mapping rules alone.
const PathCase mappingCases[] = {
    {"", ""},
    {"C:\\voxa_nx\\daten\\", "/voxa_nx/daten/"},
    {"c:\\voxa_nx\\daten\\a.db", "/voxa_nx/daten/a.db"},
    {"D:\\voxa_nx\\a.db", "/voxa_nx/a.db"},
    {"C:", "/"},
    {"C:\\", "/"},
    {"C:voxa_nx\\lib", "voxa_nx/lib"},
    {"X:..\\lib\\pictures\\", "../lib/pictures/"},
    {"X:\\daten\\a.db", "/srv/voxa_x/daten/a.db"},
    {"x:\\daten\\", "/srv/voxa_x/daten/"},
    {"X:", "/srv/voxa_x"},
    {"X:\\", "/srv/voxa_x/"},
    {"X:lib\\a.txt", "lib/a.txt"},  // drive-relative: the current directory
    {"Y:\\a.db", "/srv/voxa_y/a.db"},  // the map's trailing "/" is not doubled
    {"\\\\filesrv\\share\\voxa\\a.db", "/mnt/voxa_share/voxa/a.db"},
    {"\\\\FILESRV\\Share", "/mnt/voxa_share"},
    {"\\\\FileSrv\\SHARE\\", "/mnt/voxa_share/"},
    {"\\\\voxa_other\\pub\\x.db", "/voxa_other/pub/x.db"},
    {"\\voxa_nx\\daten\\", "/voxa_nx/daten/"},
    {"\\voxa_nx\\\\daten\\\\a.db", "/voxa_nx/daten/a.db"},
    {"..\\voxa_nolib\\genere.ggg", "../voxa_nolib/genere.ggg"},
    {"voxa_nodaten\\", "voxa_nodaten/"},
    {"/voxa_nx/native/a.db", "/voxa_nx/native/a.db"},
    {"/voxa_nx/native/", "/voxa_nx/native/"},
    // Keys of the map written with a final separator.
    {"V:\\daten\\a.db", "/srv/voxa_v/daten/a.db"},
    {"w:\\", "/srv/voxa_w/"},
    {"\\\\Voxa_Srv\\data\\x.db", "/mnt/voxa_data/x.db"},
    {"\\\\OTHER\\pub\\x.db", "/mnt/voxa_pub/x.db"},
};

TEST(NativePath, MapsDrivesSharesAndSeparators)
{
    DriveMapScope map({{QStringLiteral("X"), QStringLiteral("/srv/voxa_x")},
                       {QStringLiteral("y:"), QStringLiteral("/srv/voxa_y/")},
                       {QStringLiteral("\\\\FileSrv\\Share"), QStringLiteral("/mnt/voxa_share")},
                       {QStringLiteral("v:\\"), QStringLiteral("/srv/voxa_v")},
                       {QStringLiteral("W:/"), QStringLiteral("/srv/voxa_w")},
                       {QStringLiteral("\\\\voxa_srv\\Data\\"), QStringLiteral("/mnt/voxa_data")},
                       {QStringLiteral("//other/pub/"), QStringLiteral("/mnt/voxa_pub")}});
    for (const PathCase &c : mappingCases)
        EXPECT_EQ(nativePath(QString::fromUtf8(c.windows)), QString::fromUtf8(c.native)) << c.windows;
}

TEST(NativePath, DriveMapIsKeptAsSet)
{
    const QMap<QString, QString> map {{QStringLiteral("X"), QStringLiteral("/srv/x")}};
    DriveMapScope scope(map);
    EXPECT_EQ(driveMap(), map);
}

// A tree whose names differ in case from what the configuration files write.
class CaseFallback : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write(QStringLiteral("Daten/System/GTAB000.db"), "x");
        dir.write(QStringLiteral("Lib/Genere.GGG"), "x");
        root = dir.path();
        windowsRoot = windowsPath(root);
    }

    TestDir dir;
    QString root;
    QString windowsRoot;
};

TEST_F(CaseFallback, FindsEachComponentWithoutRegardToCase)
{
    const PathCase cases[] = {
        {"\\daten\\system\\gtab000.db", "/Daten/System/GTAB000.db"},
        {"\\DATEN\\SYSTEM\\GTAB000.DB", "/Daten/System/GTAB000.db"},
        {"\\Daten\\System\\GTAB000.db", "/Daten/System/GTAB000.db"},
        {"\\daten\\system\\", "/Daten/System/"},
        {"\\daten\\system", "/Daten/System"},
        // A file still to be made goes into the directory as it is spelt.
        {"\\daten\\system\\neu.db", "/Daten/System/neu.db"},
        // A missing directory: nothing to find, the path stays as written.
        {"\\daten\\fehlt\\gtab000.db", "/daten/fehlt/gtab000.db"},
        {"\\fehlt\\", "/fehlt/"},
    };
    for (const PathCase &c : cases) {
        EXPECT_EQ(nativePath(windowsRoot + QString::fromUtf8(c.windows)), root + QString::fromUtf8(c.native))
            << c.windows;
    }
}

TEST_F(CaseFallback, WorksThroughTheDriveMapAndForRelativePaths)
{
    DriveMapScope map({{QStringLiteral("X"), root}});
    EXPECT_EQ(nativePath(QStringLiteral("X:\\DATEN\\system\\gtab000.DB")), root + "/Daten/System/GTAB000.db");

    CurrentDirectoryScope here(root + "/Daten");
    EXPECT_EQ(nativePath(QStringLiteral("..\\lib\\genere.ggg")), QStringLiteral("../Lib/Genere.GGG"));
    EXPECT_EQ(nativePath(QStringLiteral("system\\gtab000.db")), QStringLiteral("System/GTAB000.db"));
    EXPECT_EQ(nativePath(QStringLiteral("nichts\\a.db")), QStringLiteral("nichts/a.db"));
}

TEST_F(CaseFallback, PicksTheSameEntryWhenSeveralDifferOnlyByCase)
{
    dir.write(QStringLiteral("Daten/a.txt"), "x");
    dir.write(QStringLiteral("Daten/A.TXT"), "x");
    EXPECT_EQ(nativePath(windowsRoot + "\\daten\\A.txt"), root + "/Daten/A.TXT");
    EXPECT_EQ(nativePath(windowsRoot + "\\daten\\a.txt"), root + "/Daten/a.txt");  // exact spelling first
}

TEST(WindowsPath, TurnsSeparators)
{
    const PathCase cases[] = {
        {"\\home\\anna\\voxa", "/home/anna/voxa"},
        {"\\home\\anna\\voxa\\", "/home/anna/voxa/"},
        {"\\", "/"},
        {"", ""},
    };
    for (const PathCase &c : cases)
        EXPECT_EQ(windowsPath(QString::fromUtf8(c.native)), QString::fromUtf8(c.windows)) << c.native;
}

TEST(WindowsPath, CurrentDirectoryEndsWithoutSeparator)
{
    TestDir dir;
    const QString canonical = QDir(dir.path()).canonicalPath();
    {
        CurrentDirectoryScope here(canonical);
        EXPECT_EQ(currentDirectoryWindows(), windowsPath(canonical));
        EXPECT_EQ(nativePath(currentDirectoryWindows()), canonical);
    }
    CurrentDirectoryScope root(QStringLiteral("/"));
    EXPECT_EQ(currentDirectoryWindows(), QString());
}

}  // namespace
