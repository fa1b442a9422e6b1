#include "platform/os/registryfile.h"

#include "envguard.h"
#include "platform/os/paths.h"
#include "printers.h"
#include "tempdir.h"

#include <QDir>
#include <gtest/gtest.h>

#include <stdexcept>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::os::RegistryFile;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RegistryFile, SavedFileLoadsTheSame)
{
    TestDir dir;
    RegistryFile saved;
    saved.aliases = {{QStringLiteral("VoxaSys"), dir.path() + "/daten/system.db"},
                     {QStringLiteral("Kunden Müller"), dir.path() + "/daten/kunden müller.db"},
                     {QStringLiteral("Leer"), QString()}};
    saved.drives = {{QStringLiteral("X"), dir.path() + "/x"},
                    {QStringLiteral("\\\\filesrv\\share"), QStringLiteral("/mnt/share")}};
    saved.settings = {{QStringLiteral("language"), QStringLiteral("de")},
                      {QStringLiteral("motto"), QStringLiteral("a=b # kein Kommentar")}};
    const QString path = dir.file(QStringLiteral("aliases.conf"));
    saved.save(path);

    const RegistryFile loaded = RegistryFile::load(path);
    EXPECT_EQ(loaded.aliases, saved.aliases);
    EXPECT_EQ(loaded.drives, saved.drives);
    EXPECT_EQ(loaded.settings, saved.settings);
}

TEST(RegistryFile, ReadsCommentsSectionsAndBlanks)
{
    TestDir dir;
    const QString path = dir.write(QStringLiteral("aliases.conf"),
                                   "\xEF\xBB\xBF"
                                   "stray=before any section\n"
                                   "# a comment\n"
                                   "\n"
                                   "  [Aliases]  \n"
                                   "   # an indented comment\n"
                                   "  VoxaSys  =  /srv/voxa/system.db  \r\n"
                                   "no equals sign here\n"
                                   "=no name\n"
                                   "Twice=/srv/first.db\n"
                                   "Twice=/srv/second.db\n"
                                   "[drives]\n"
                                   "c: = /srv/c\n"
                                   "x=/srv/x\n"
                                   "[future]\n"
                                   "ignored=yes\n"
                                   "[settings]\n"
                                   "key=value=with # and = inside\n"
                                   "empty=\n");
    const RegistryFile registry = RegistryFile::load(path);
    const QMap<QString, QString> aliases {{QStringLiteral("VoxaSys"), QStringLiteral("/srv/voxa/system.db")},
                                          {QStringLiteral("Twice"), QStringLiteral("/srv/second.db")}};
    const QMap<QString, QString> drives {{QStringLiteral("C"), QStringLiteral("/srv/c")},
                                         {QStringLiteral("X"), QStringLiteral("/srv/x")}};
    const QMap<QString, QString> settings {{QStringLiteral("key"), QStringLiteral("value=with # and = inside")},
                                           {QStringLiteral("empty"), QString()}};
    EXPECT_EQ(registry.aliases, aliases);
    EXPECT_EQ(registry.drives, drives);
    EXPECT_EQ(registry.settings, settings);
}

TEST(RegistryFile, ReadsEveryFormOfLineEnd)
{
    TestDir dir;
    const QMap<QString, QString> aliases {{QStringLiteral("A"), QStringLiteral("/srv/a.db")},
                                          {QStringLiteral("B"), QStringLiteral("/srv/b.db")}};
    const QMap<QString, QString> drives {{QStringLiteral("X"), QStringLiteral("/srv/x")}};
    const char *const texts[] = {
        "# head\n[aliases]\nA=/srv/a.db\nB=/srv/b.db\n[drives]\nX=/srv/x\n",
        "# head\r\n[aliases]\r\nA=/srv/a.db\r\nB=/srv/b.db\r\n[drives]\r\nX=/srv/x\r\n",
        "# head\r[aliases]\rA=/srv/a.db\rB=/srv/b.db\r[drives]\rX=/srv/x\r",
        "# head\r[aliases]\nA=/srv/a.db\r\nB=/srv/b.db\r\r[drives]\n\rX=/srv/x",
    };
    for (const char *text : texts) {
        const RegistryFile registry = RegistryFile::load(dir.write(QStringLiteral("aliases.conf"), text));
        EXPECT_EQ(registry.aliases, aliases) << text;
        EXPECT_EQ(registry.drives, drives) << text;
    }
}

TEST(RegistryFile, ResolvesRelativePathsBesideTheFile)
{
    TestDir dir;
    const QString path = dir.write(QStringLiteral("conf/aliases.conf"),
                                   "[aliases]\n"
                                   "sys=daten\\system.db\n"
                                   "lib=../lib/\n"
                                   "here=./texte\n"
                                   "abs=/srv/abs.db\n"
                                   "win=C:\\voxa\\daten\\a.db\n"
                                   "rooted=\\voxa\\daten\\b.db\n"
                                   "[drives]\n"
                                   "X=../x\n");
    const RegistryFile registry = RegistryFile::load(path);
    const QString base = dir.path() + "/conf";
    EXPECT_EQ(registry.aliasPath(QStringLiteral("sys")), base + "/daten/system.db");
    EXPECT_EQ(registry.aliasPath(QStringLiteral("lib")), dir.path() + "/lib/");
    EXPECT_EQ(registry.aliasPath(QStringLiteral("here")), base + "/texte");
    EXPECT_EQ(registry.aliasPath(QStringLiteral("abs")), QStringLiteral("/srv/abs.db"));
    // Windows-rooted paths are left to nativePath and the drive map.
    EXPECT_EQ(registry.aliasPath(QStringLiteral("win")), QStringLiteral("C:\\voxa\\daten\\a.db"));
    EXPECT_EQ(registry.aliasPath(QStringLiteral("rooted")), QStringLiteral("\\voxa\\daten\\b.db"));
    EXPECT_EQ(registry.drives.value(QStringLiteral("X")), dir.path() + "/x");
}

TEST(RegistryFile, FindsAliasesWithoutRegardToCase)
{
    RegistryFile registry;
    registry.aliases = {{QStringLiteral("VoxaSys"), QStringLiteral("/a.db")},
                        {QStringLiteral("voxasys"), QStringLiteral("/b.db")}};
    EXPECT_EQ(registry.aliasPath(QStringLiteral("VoxaSys")), QStringLiteral("/a.db"));
    EXPECT_EQ(registry.aliasPath(QStringLiteral("voxasys")), QStringLiteral("/b.db"));
    EXPECT_FALSE(registry.aliasPath(QStringLiteral("VOXASYS")).isEmpty());
    EXPECT_TRUE(registry.aliasPath(QStringLiteral("unknown")).isEmpty());
}

TEST(RegistryFile, MissingFileIsEmptyAndUnreadableThrows)
{
    TestDir dir;
    const RegistryFile missing = RegistryFile::load(dir.file(QStringLiteral("none/aliases.conf")));
    EXPECT_TRUE(missing.aliases.isEmpty());
    EXPECT_TRUE(missing.drives.isEmpty());
    EXPECT_TRUE(missing.settings.isEmpty());

    EXPECT_THROW(RegistryFile::load(dir.path()), std::runtime_error);  // a directory
    if (::geteuid() != 0) {  // root reads any file
        const QString locked = dir.write(QStringLiteral("locked.conf"), "[aliases]\na=/b\n");
        ::chmod(QFile::encodeName(locked).constData(), 0);
        EXPECT_THROW(RegistryFile::load(locked), std::runtime_error);
    }
}

TEST(RegistryFile, SaveReplacesAtomicallyAndLeavesNoTemporaryFile)
{
    TestDir dir;
    const QString path = dir.write(QStringLiteral("cfg/aliases.conf"), "[aliases]\nold=/old.db\n");
    ::chmod(QFile::encodeName(path).constData(), 0640);

    RegistryFile registry;
    registry.aliases = {{QStringLiteral("new"), QStringLiteral("/new.db")}};
    registry.save(path);

    EXPECT_EQ(QDir(dir.file(QStringLiteral("cfg"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList {QStringLiteral("aliases.conf")});
    const RegistryFile loaded = RegistryFile::load(path);
    EXPECT_EQ(loaded.aliases, registry.aliases);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(RegistryFile, SaveMakesTheDirectory)
{
    TestDir dir;
    const QString path = dir.file(QStringLiteral("config/voxa/aliases.conf"));
    RegistryFile registry;
    registry.settings = {{QStringLiteral("a"), QStringLiteral("b")}};
    registry.save(path);
    EXPECT_EQ(RegistryFile::load(path).settings, registry.settings);
}

TEST(RegistryFile, EntriesThatWouldNotReadBackAreRefused)
{
    TestDir dir;
    const QString path = dir.write(QStringLiteral("aliases.conf"), "[aliases]\nkeep=/keep.db\n");
    const QByteArray before = readFile(path);
    const std::pair<QString, QString> bad[] = {
        {QStringLiteral("a=b"), QStringLiteral("/x")},
        {QStringLiteral(""), QStringLiteral("/x")},
        {QStringLiteral(" padded"), QStringLiteral("/x")},
        {QStringLiteral("#comment"), QStringLiteral("/x")},
        {QStringLiteral("[section]"), QStringLiteral("/x")},
        {QStringLiteral("two\nlines"), QStringLiteral("/x")},
        {QStringLiteral("name"), QStringLiteral("/x\n[drives]")},
        {QStringLiteral("name"), QStringLiteral("/x ")},
    };
    for (const auto &[name, value] : bad) {
        RegistryFile registry;
        registry.aliases.insert(name, value);
        EXPECT_THROW(registry.save(path), std::runtime_error) << name.toStdString();
        EXPECT_EQ(readFile(path), before);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList {QStringLiteral("aliases.conf")});
}

TEST(RegistryFile, DefaultPathFollowsTheEnvironment)
{
    {
        EnvGuard aliases("VOXA_ALIASES", QByteArray("/etc/voxa/aliases.conf"));
        EnvGuard config("XDG_CONFIG_HOME", QByteArray("/home/anna/.cfg"));
        EXPECT_EQ(RegistryFile::defaultPath(), QStringLiteral("/etc/voxa/aliases.conf"));
    }
    {
        EnvGuard aliases("VOXA_ALIASES", std::nullopt);
        EnvGuard config("XDG_CONFIG_HOME", QByteArray("/home/anna/.cfg"));
        EXPECT_EQ(RegistryFile::defaultPath(), QStringLiteral("/home/anna/.cfg/voxa/aliases.conf"));
    }
    {
        EnvGuard aliases("VOXA_ALIASES", std::nullopt);
        EnvGuard config("XDG_CONFIG_HOME", std::nullopt);
        EnvGuard home("HOME", QByteArray("/home/anna"));
        EXPECT_EQ(RegistryFile::defaultPath(), QStringLiteral("/home/anna/.config/voxa/aliases.conf"));
    }
}

// A relative XDG_CONFIG_HOME would name another file in every program's
// directory, and an unset HOME would put the file under "/": both give way to
// the next place, the user's own home at last.
TEST(RegistryFile, DefaultPathIgnoresUnusableEnvironment)
{
    const passwd *entry = ::getpwuid(::geteuid());
    ASSERT_TRUE(entry && entry->pw_dir && entry->pw_dir[0] == '/');
    const QString ownHome = QString::fromLocal8Bit(entry->pw_dir);
    struct Case {
        std::optional<QByteArray> config;
        std::optional<QByteArray> home;
        QString expected;
    };
    const Case cases[] = {
        {QByteArray("cfg"), QByteArray("/home/anna"), QStringLiteral("/home/anna/.config/voxa/aliases.conf")},
        {QByteArray(""), QByteArray("/home/anna"), QStringLiteral("/home/anna/.config/voxa/aliases.conf")},
        {std::nullopt, std::nullopt, ownHome + QStringLiteral("/.config/voxa/aliases.conf")},
        {std::nullopt, QByteArray(""), ownHome + QStringLiteral("/.config/voxa/aliases.conf")},
        {QByteArray("./cfg"), QByteArray("anna"), ownHome + QStringLiteral("/.config/voxa/aliases.conf")},
    };
    EnvGuard aliases("VOXA_ALIASES", std::nullopt);
    for (const Case &c : cases) {
        EnvGuard config("XDG_CONFIG_HOME", c.config);
        EnvGuard home("HOME", c.home);
        EXPECT_EQ(RegistryFile::defaultPath(), c.expected)
            << c.config.value_or("(unset)").constData() << " " << c.home.value_or("(unset)").constData();
    }
}

TEST(RegistryFile, ProcessRegistryReloadsAndInstallsTheDriveMap)
{
    TestDir dir;
    dir.write(QStringLiteral("X/Daten/a.db"), "x");
    const QString path = dir.write(QStringLiteral("aliases.conf"),
                                   "[aliases]\nVoxaSys=sys.db\n[drives]\nx=" + dir.file("X").toUtf8() + "\n");
    {
        EnvGuard aliases("VOXA_ALIASES", path.toUtf8());
        platform::os::reloadRegistry();
        EXPECT_EQ(platform::os::registry().aliasPath(QStringLiteral("voxasys")), dir.file(QStringLiteral("sys.db")));
        EXPECT_EQ(platform::os::driveMap().value(QStringLiteral("X")), dir.file(QStringLiteral("X")));
        EXPECT_EQ(platform::os::nativePath(QStringLiteral("X:\\daten\\A.DB")), dir.file(QStringLiteral("X/Daten/a.db")));
    }
    EnvGuard none("VOXA_ALIASES", dir.file(QStringLiteral("none.conf")).toUtf8());
    platform::os::reloadRegistry();
    EXPECT_TRUE(platform::os::registry().aliases.isEmpty());
    EXPECT_TRUE(platform::os::driveMap().isEmpty());
}

}  // namespace
