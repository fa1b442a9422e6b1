// File name parts of Windows-form paths, and starting processes.

#include "ubasfkt.h"

#include "tempdir.h"
#include "ubasfkt_testing.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char *path;
    const char *dir;
    const char *name;
    const char *baseName;
};

TEST(UbasFktFileNames, DirectoryNameAndBaseName)
{
    const PathCase cases[] = {
        {"\\voxa\\daten\\kunde.db", "\\voxa\\daten", "kunde.db", "kunde"},
        {"C:\\voxa\\lib\\genere.ggg", "C:\\voxa\\lib", "genere.ggg", "genere"},
        {"..\\lib\\gen001.ggg", "..\\lib", "gen001.ggg", "gen001"},
        {"C:\\boot.ini", "C:\\", "boot.ini", "boot"},
        {"\\boot.ini", "\\", "boot.ini", "boot"},
        {"C:boot.ini", "C:", "C:boot.ini", "C:boot"},
        {"kunde.db", "", "kunde.db", "kunde"},
        {"\\voxa\\daten\\", "\\voxa\\daten", "", ""},
        {"\\voxa.1\\README", "\\voxa.1", "README", ""},
        {"archiv.tar.gz", "", "archiv.tar.gz", "archiv.tar"},
        {"", "", "", ""},
    };
    for (const PathCase &c : cases) {
        EXPECT_EQ(GetFileDir(c.path), c.dir) << c.path;
        EXPECT_EQ(GetFileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(GetFileBaseName(c.path), c.baseName) << c.path;
    }
}

TEST(UbasFktFileNames, ReplaceExtension)
{
    struct ExtCase {
        const char *name;
        const char *expected;
    };
    const ExtCase cases[] = {
        {"report.txt", "report.lst"},
        {"report", "lst"},
        {"report.", "report."},
        {"archiv.tar.gz", "archiv.tar.lst"},
        {"\\voxa\\report.txt", "\\voxa\\report.lst"},
    };
    for (const ExtCase &c : cases)
        EXPECT_EQ(ReplaceFileExt(c.name, QStringLiteral("lst")), c.expected) << c.name;
}

// Runs in a directory of its own, which the started process inherits.
class UbasFktRunProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(saved); }

    TestDir dir;
    QString saved;
};

TEST_F(UbasFktRunProcess, StartsInTheCurrentDirectoryAndWaits)
{
    ASSERT_TRUE(RunProcess(QStringLiteral("sh -c \"pwd > where.txt\""), false));
    QFile file(dir.file(QStringLiteral("where.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QDir(QString::fromUtf8(file.readAll()).trimmed()).canonicalPath(),
              QDir(dir.path()).canonicalPath());
}

TEST_F(UbasFktRunProcess, ReportsAFailedStartByItsResult)
{
    EXPECT_FALSE(RunProcess(QStringLiteral("no-such-program-here.exe"), false));
    EXPECT_FALSE(RunProcess(QStringLiteral("no-such-program-here"), true));
    EXPECT_TRUE(RunProcess(QStringLiteral("true"), true));
    // The exit code is not asked: a program that fails was still started.
    EXPECT_TRUE(RunProcess(QStringLiteral("false"), false));
}

}  // namespace
