// The copy engine over real source and destination trees.

#include "vxa000.h"
#include "vxa000copy.h"
#include "vxa000modules.h"

#include "childtest.h"
#include "guiservice.h"
#include "savedframeworkvalues.h"
#include "tempdir.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/paths.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardItemModel>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString win(const QString &native)
{
    return platform::os::windowsPath(native);
}

QByteArray content(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file below the folder, relative to it, sorted.
QStringList tree(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

class CopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testUi()->clear();
        QDir().mkpath(src());
        QDir().mkpath(dst());
        messages.AddParam("007", "", "Bereit");
    }

    QString src() const { return root.file("src"); }
    QString dst() const { return root.file("dst"); }

    void addSource(const QString &name, const QByteArray &text) const { root.write("src/" + name, text); }

    // Reads the lists from files as the programs do and fills the check list.
    void lists(const QByteArray &moduleText, const QByteArray &fileText)
    {
        root.write("lists/modules.txt", moduleText);
        root.write("lists/files.txt", fileText);
        const QString folder = win(root.file("lists")) + QLatin1Char('\\');
        ReadParamFile(folder, "modules.txt", modules);
        ReadParamFile(folder, "files.txt", files);
        FillModuleList(checkList, modules, files, pane, messages);
    }

    QString copy(const QString &destination, bool groupFolder, const QString &source)
    {
        QString target = destination;
        CopyModules(target, source, label, groupFolder, checkList, messages, files, modules);
        return target;
    }
    QString copy(bool groupFolder = false) { return copy(win(dst()), groupFolder, win(src())); }

    QStringList shown() const { return testUi()->messageTexts(); }

    TestDir root;
    GParams modules;
    GParams files;
    GParams messages;
    QStandardItemModel checkList;
    QTextDocument pane;
    QStringList labels;
    GProgressLabel label{7, [this](const QString &text) { labels.append(text); }, {}};
};

const QByteArray baseModule = "[BASE]\nBaseFiles=x\n";

TEST_F(CopyTest, GroupFolderFlagPutsTheModuleNameIntoTheTarget)
{
    addSource("bin/prog.exe", "program");
    QFile::setPermissions(src() + "/bin/prog.exe", QFile::permissions(src() + "/bin/prog.exe")
                                                       | QFileDevice::ExeOwner);
    lists(baseModule, "[BaseFiles]\nDIR=.\\bin\nprog.exe=.\\bin\n");

    const struct {
        bool groupFolder;
        const char *target;
    } cases[] = {
        {true, "BASE/bin/prog.exe"},
        {false, "bin/prog.exe"},
    };
    for (const auto &c : cases) {
        QDir(dst()).removeRecursively();
        labels.clear();
        // Blanks and a final backslash are cut and handed back.
        const QString given = QStringLiteral("  ") + win(dst()) + QStringLiteral("\\ ");
        EXPECT_EQ(copy(given, c.groupFolder, win(src())), win(dst()));

        EXPECT_EQ(tree(dst()), QStringList{QString::fromLatin1(c.target)});
        const QString target = dst() + "/" + c.target;
        EXPECT_EQ(content(target), "program");
        EXPECT_TRUE(QFile::permissions(target) & QFileDevice::ExeOwner);
        EXPECT_EQ(labels, (QStringList{"Bereit", "BASE:  " + win(target), "Bereit"}));
    }
    EXPECT_TRUE(shown().isEmpty());
}

// Folders are found without regard to case, as the lists write them: new
// levels below a folder there in another spelling go into that folder.
TEST_F(CopyTest, NewFoldersGoIntoTheFolderThereInAnotherCase)
{
    addSource("bin/prog.exe", "program");
    root.write("dst/bin/old.txt", "old");
    lists(baseModule, "[BaseFiles]\nDIR=.\\bin\nprog.exe=.\\BIN\\new\\deeper\n");

    copy();

    EXPECT_EQ(tree(dst()), (QStringList{"bin/new/deeper/prog.exe", "bin/old.txt"}));
    EXPECT_TRUE(shown().isEmpty());
}

// A level that cannot be made in the tree (a file of the office stands
// there) fails the copy: the folders below it are not made in the list's
// spelling beside the tree's own.
TEST_F(CopyTest, FolderThatCannotBeMadeInTheTreeIsNotMadeInAnotherCase)
{
    addSource("lib/a.txt", "a");
    root.write("dst/Lib/new", "the office's file");
    lists(baseModule, "[BaseFiles]\nDIR=.\\lib\na.txt=.\\lib\\new\\more\\deeper\n");

    copy();

    EXPECT_EQ(tree(dst()), QStringList{"Lib/new"});
    EXPECT_EQ(QDir(dst()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Lib"});
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().endsWith("konnte nicht kopiert werden!")) << shown().first().toStdString();
    EXPECT_EQ(content(dst() + "/Lib/new"), "the office's file");
}

TEST_F(CopyTest, PatternCopiesTheWholeTreeIntoTheSameFolders)
{
    addSource("lib/a.txt", "a");
    addSource("lib/README", "no dot");
    addSource("lib/.hidden", "h");
    addSource("lib/sub/b.dll", "b");
    addSource("lib/sub/deeper/c.txt", "c");
    addSource("lib/locked/d.txt", "d");
    const QString locked = src() + "/lib/locked";
    ::chmod(QFile::encodeName(locked).constData(), 0555);
    lists(baseModule, "[BaseFiles]\nDIR=.\\lib\n*.*=.\\lib\n");

    copy();
    ::chmod(QFile::encodeName(locked).constData(), 0755);

    EXPECT_EQ(tree(dst()), (QStringList{"lib/.hidden", "lib/README", "lib/a.txt", "lib/locked/d.txt",
                                        "lib/sub/b.dll", "lib/sub/deeper/c.txt"}));
    EXPECT_EQ(content(dst() + "/lib/sub/deeper/c.txt"), "c");
    EXPECT_TRUE(shown().isEmpty());
    // The entry itself is left as it was.
    EXPECT_EQ(files.Items(1)->Value.toString(), QStringLiteral(".\\lib"));
}

TEST_F(CopyTest, PatternWithFolderPartKeepsThatFolderBelowTheTarget)
{
    addSource("lib/sub/x.dll", "x");
    addSource("lib/sub/y.txt", "y");
    lists(baseModule, "[BaseFiles]\nDIR=.\\lib\nsub\\*.dll=.\\plugins\n");
    copy();
    EXPECT_EQ(tree(dst()), QStringList{"plugins/sub/x.dll"});
}

TEST_F(CopyTest, RunningTwiceGivesWhatOneRunGives)
{
    addSource("bin/prog.exe", "new program");
    addSource("lib/x/one.txt", "1");
    root.write("dst/bin/prog.exe", "old program, longer than the new one");
    lists(baseModule, "[BaseFiles]\nDIR=.\\bin\nprog.exe=.\\bin\nDIR=.\\lib\n*.*=.\\lib\n");

    copy();
    const QStringList once = tree(dst());
    const int moduleCount = modules.Count();
    const int fileCount = files.Count();
    copy();

    EXPECT_EQ(tree(dst()), once);
    EXPECT_EQ(once, (QStringList{"bin/prog.exe", "lib/x/one.txt"}));
    EXPECT_EQ(content(dst() + "/bin/prog.exe"), "new program");
    EXPECT_EQ(modules.Count(), moduleCount);
    EXPECT_EQ(files.Count(), fileCount);
    EXPECT_TRUE(shown().isEmpty());
}

// A database replaced by a new one must not get the journal of the old one
// (left by a program that ended without closing it): opened, the new file
// would take in the old file's pages.
TEST_F(CopyTest, ADatabaseCopiedOverAnotherLeavesNoJournalOfTheOldOne)
{
    const QString target = dst() + "/daten/appl.sqlite";
    QDir().mkpath(dst() + "/daten");
    {
        auto old = platform::db::Connection::open(target, true);
        old->exec("PRAGMA wal_autocheckpoint=0");
        old->exec("CREATE TABLE \"oldtable\" (\"x\" VARCHAR(10))");
        old->exec("INSERT INTO \"oldtable\" VALUES ('old')");
        // What a program that ended there leaves: the file and its journal.
        ASSERT_TRUE(QFile::copy(target, root.file("crash.sqlite")));
        ASSERT_TRUE(QFile::copy(target + "-wal", root.file("crash.sqlite-wal")));
    }
    platform::db::Connection::closeUnused();
    QFile::remove(target);
    QFile::remove(target + "-wal");
    QFile::remove(target + "-shm");
    ASSERT_TRUE(QFile::copy(root.file("crash.sqlite"), target));
    ASSERT_TRUE(QFile::copy(root.file("crash.sqlite-wal"), target + "-wal"));
    QDir().mkpath(src() + "/daten");
    {
        auto fresh = platform::db::Connection::open(root.file("src/daten/appl.sqlite"), true);
        fresh->exec("CREATE TABLE \"newtable\" (\"y\" VARCHAR(10))");
        fresh->exec("INSERT INTO \"newtable\" VALUES ('new')");
    }
    platform::db::Connection::closeUnused();
    QFile::remove(root.file("src/daten/appl.sqlite-wal"));
    QFile::remove(root.file("src/daten/appl.sqlite-shm"));

    lists(baseModule, "[BaseFiles]\nDIR=.\\daten\n*.sqlite=.\\daten\n");
    copy();

    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(QFile::exists(target + "-wal"));
    auto copied = platform::db::Connection::open(target, false);
    EXPECT_EQ(copied->selectAll("PRAGMA integrity_check").value(0).value(0).toString(), "ok");
    EXPECT_EQ(copied->tableNames(), QStringList{"newtable"});
    copied.reset();
    platform::db::Connection::closeUnused();
}

// A destination that is the source tree itself copies nothing: each file
// is already in its place, and a database there keeps the journal that
// holds its last rows.
TEST_F(CopyTest, ACopyOntoItselfKeepsTheFilesAndTheirJournals)
{
    addSource("bin/prog.exe", "program");
    QDir().mkpath(src() + "/daten");
    const QString database = src() + "/daten/appl.sqlite";
    auto open = platform::db::Connection::open(database, true);
    open->exec("PRAGMA wal_autocheckpoint=0");
    open->exec("CREATE TABLE \"kept\" (\"x\" VARCHAR(10))");
    open->exec("INSERT INTO \"kept\" VALUES ('row')");
    ASSERT_TRUE(QFile::exists(database + "-wal"));

    lists(baseModule, "[BaseFiles]\nDIR=.\\bin\nprog.exe=.\\bin\nDIR=.\\daten\n*.sqlite=.\\daten\n");
    copy(win(src()), false, win(src()));

    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(content(src() + "/bin/prog.exe"), "program");
    EXPECT_TRUE(QFile::exists(database + "-wal"));
    EXPECT_EQ(open->selectAll("SELECT \"x\" FROM \"kept\"").value(0).value(0).toString(), "row");
    open.reset();
    platform::db::Connection::closeUnused();
    auto reopened = platform::db::Connection::open(database, false);
    EXPECT_EQ(reopened->selectAll("SELECT COUNT(*) FROM \"kept\"").value(0).value(0).toInt(), 1);
    reopened.reset();
    platform::db::Connection::closeUnused();
}

TEST_F(CopyTest, FileThatCannotBeCopiedIsReportedAndTheRunGoesOn)
{
    addSource("bin/prog.exe", "program");
    addSource("bin/folder.dll/inside", "a folder named like a file");
    root.write("dst/bin/missing.dll", "kept");
    lists(baseModule, "[BaseFiles]\nDIR=.\\bin\nmissing.dll=.\\bin\nfolder.dll=.\\bin\nprog.exe=.\\bin\n");

    copy();

    const QString from = win(src()) + "\\bin\\";
    const QString to = win(dst()) + "\\bin\\";
    EXPECT_EQ(shown(), (QStringList{
                           from + "missing.dll\nnach\n" + to + "missing.dll\n  konnte nicht kopiert werden!",
                           from + "folder.dll\nnach\n" + to + "folder.dll\n  konnte nicht kopiert werden!",
                       }));
    EXPECT_EQ(content(dst() + "/bin/prog.exe"), "program");
    // A failed copy leaves the file that was there.
    EXPECT_EQ(content(dst() + "/bin/missing.dll"), "kept");
}

// The read position of the process's open file at path; -1 while it has no
// such file open.
qint64 readPosition(qint64 pid, const QString &path)
{
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString &fd : QDir(fds).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds + '/' + fd) != path)
            continue;
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
        if (info.open(QIODevice::ReadOnly))
            return info.readLine().mid(4).trimmed().toLongLong();  // "pos:\t<n>"
    }
    return -1;
}

// A process killed in the middle of a file's copy leaves the old file and
// nothing half-written; the next run brings the whole file.
TEST_F(CopyTest, CopyKilledInTheMiddleOfAFileLeavesTheOldOneAndTheNextRunCompletes)
{
    const QString childRoot = qEnvironmentVariable("VOXA_COPY_KILLED_ROOT");
    if (!childRoot.isEmpty()) {
        GParams childModules, childFiles;
        ReadParamFile(win(childRoot + "/lists") + '\\', "modules.txt", childModules);
        ReadParamFile(win(childRoot + "/lists") + '\\', "files.txt", childFiles);
        FillModuleList(checkList, childModules, childFiles, pane, messages);
        QString target = win(childRoot + "/dst");
        CopyModules(target, win(childRoot + "/src"), label, false, checkList, messages, childFiles, childModules);
        return;
    }
    constexpr qint64 size = 256LL << 20;
    {
        QFile big(src() + "/big");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        const QByteArray block(1 << 20, 'n');
        for (qint64 written = 0; written < size; written += block.size())
            ASSERT_EQ(big.write(block), block.size());
    }
    root.write("dst/big", "old");
    lists(baseModule, "[BaseFiles]\nDIR=.\nbig=.\n");

    QProcess child;
    QProcessEnvironment environment = childTestEnvironment();
    environment.insert("VOXA_COPY_KILLED_ROOT", root.path());
    // The killed child cannot remove its temporary folders: they lie in this test's.
    QDir().mkpath(root.file("tmp"));
    environment.insert("TMPDIR", root.file("tmp"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=CopyTest.CopyKilledInTheMiddleOfAFileLeavesTheOldOneAndTheNextRunCompletes"});
    ASSERT_TRUE(child.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    qint64 position = -1;
    while (position <= 0 && waited.elapsed() < 30000 && !child.waitForFinished(1))
        position = readPosition(child.processId(), src() + "/big");
    child.kill();
    child.waitForFinished();
    ASSERT_GT(position, 0);
    ASSERT_LT(position, size);

    EXPECT_EQ(content(dst() + "/big"), "old");
    EXPECT_EQ(tree(dst()), QStringList{"big"});
    copy();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(QFileInfo(dst() + "/big").size(), size);
    EXPECT_EQ(tree(dst()), QStringList{"big"});
}

TEST_F(CopyTest, TargetFolderThatCannotBeMadeFailsEachCopy)
{
    addSource("bin/a.exe", "a");
    addSource("bin/b.exe", "b");
    root.write("dst/bin", "a file where the folder should be");
    lists(baseModule, "[BaseFiles]\nDIR=.\\bin\na.exe=.\\bin\nb.exe=.\\bin\n");
    copy();
    EXPECT_EQ(shown().size(), 2);
    EXPECT_EQ(content(dst() + "/bin"), "a file where the folder should be");
}

TEST_F(CopyTest, TargetsOutsideTheDestinationAreRefused)
{
    addSource("bin/prog.exe", "program");
    addSource("escape.txt", "escape");
    const struct {
        const char *module;
        const char *entry;
        bool groupFolder;
    } cases[] = {
        {"BASE", "prog.exe=.\\..\\outside", false},
        {"BASE", "prog.exe=.\\bin\\..\\..\\outside", false},
        {"BASE", "prog.exe=./../outside", false},
        {"BASE", "prog.exe=.\\..", false},
        {"BASE", "prog.exe=bin", false},  // would name the sibling folder "<dst>in"
        {"..", "prog.exe=.\\x", true},
        {"BASE", "prog.exe=.\\..\\..", true},
        {"BASE", "../escape.txt=.\\bin", false},
        {"BASE", "*.*=.\\..\\up", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        testUi()->clear();
        modules.Clear();
        files.Clear();
        checkList.clear();
        const QByteArray module = c.module;
        lists("[" + module + "]\nGroup=x\n", "[Group]\nDIR=.\\bin\n" + QByteArray(c.entry) + "\n");

        copy(c.groupFolder);

        ASSERT_EQ(shown().size(), 1);
        EXPECT_TRUE(shown().at(0).contains("konnte nicht kopiert werden!"));
        EXPECT_TRUE(shown().at(0).contains("Das Ziel liegt nicht unter " + win(dst())));
        EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  (QStringList{"dst", "lists", "src"}));
        EXPECT_TRUE(tree(dst()).isEmpty());
        EXPECT_TRUE(QDir(dst()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST_F(CopyTest, NamesThatOnlyLookLikeParentFoldersAreCopied)
{
    addSource("bin/..x.txt", "x");
    lists(baseModule, "[BaseFiles]\nDIR=.\\bin\n..x.txt=.\\.\\a..b\n");
    copy();
    EXPECT_EQ(tree(dst()), QStringList{"a..b/..x.txt"});
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(CopyTest, OnlyTickedModulesAndFileEntriesAreCopied)
{
    for (const char *name : {"bin/base.exe", "bin/tool.exe", "bin/extra.exe", "bin/TEXTID",
                             "bin/Comment", "bin/active.exe"})
        addSource(QString::fromLatin1(name), "x");
    lists("[BASE]\nTEXTID=1\nACTIVE=1\nBaseFiles=x\n"
          "[TOOLS]\nACTIVE=0\nToolFiles=x\n"
          "[EXTRA]\nExtraFiles=x\n",
          "[BaseFiles]\nDIR=.\\bin\nTextId=.\\bin\nCOMMENT=.\\bin\nComment=a comment\nbase.exe=.\\bin\n"
          "[ToolFiles]\nDIR=.\\bin\ntool.exe=.\\bin\n"
          "[ExtraFiles]\nDIR=.\\bin\nextra.exe=.\\bin\n"
          "[ACTIVE]\nDIR=.\\bin\nactive.exe=.\\bin\n"
          "[TEXTID]\nDIR=.\\bin\nactive.exe=.\\bin\n");
    checkList.item(2)->setCheckState(Qt::Unchecked);  // the user unticks EXTRA

    copy();

    EXPECT_EQ(tree(dst()), QStringList{"bin/base.exe"});
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(CopyTest, EmptyDestinationCopiesNothing)
{
    addSource("bin/prog.exe", "program");
    lists(baseModule, "[BaseFiles]\nDIR=.\\bin\nprog.exe=.\\bin\n");
    for (const char *destination : {"", "   ", "\\", " \\ "}) {
        testUi()->clear();
        EXPECT_EQ(copy(QString::fromLatin1(destination), false, win(src())), QString());
        EXPECT_EQ(shown().size(), 1) << destination;
    }
    EXPECT_TRUE(tree(dst()).isEmpty());
}

// The engine's own refusals speak the language of the program.
TEST_F(CopyTest, RefusalsFollowTheLanguage)
{
    addSource("bin/prog.exe", "program");
    const SavedFrameworkValues saved;
    const struct {
        const char *language;
        const char *noDestination;
        const char *outside;
    } cases[] = {
        {"00", "Kein Zielverzeichnis angegeben - es wurde nichts kopiert!", "Das Ziel liegt nicht unter "},
        {"01", "No destination folder given - nothing was copied!", "The target does not lie below "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        G_LANGUAGE = QString::fromLatin1(c.language);
        modules.Clear();
        files.Clear();
        checkList.clear();
        lists(baseModule, "[BaseFiles]\nDIR=.\\bin\nprog.exe=.\\..\\outside\n");

        testUi()->clear();
        copy(QString(), false, win(src()));
        EXPECT_EQ(shown(), QStringList{QString::fromLatin1(c.noDestination)});

        testUi()->clear();
        copy();
        ASSERT_EQ(shown().size(), 1);
        EXPECT_TRUE(shown().at(0).endsWith(QString::fromLatin1(c.outside) + win(dst()))) << shown().at(0).toStdString();
    }
    EXPECT_TRUE(tree(dst()).isEmpty());
}

// Sets the current directory for one test and puts the old one back.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const QString &path) : m_old(QDir::currentPath()) { QDir::setCurrent(path); }
    ~CurrentDirectory() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

TEST_F(CopyTest, EmptySourceAndNamesBeforeTheFirstDirMeanTheCurrentDirectory)
{
    addSource("readme.txt", "read me");
    addSource("docs/guide.txt", "guide");
    addSource("bin/prog.exe", "program");
    lists(baseModule, "[BaseFiles]\nreadme.txt=.\\doc\ndocs*=.\\doc\nDIR=.\\bin\nprog.exe=.\\bin\n");
    const CurrentDirectory current(src());

    copy(win(dst()), false, QString());

    EXPECT_EQ(tree(dst()), (QStringList{"bin/prog.exe", "doc/docs/guide.txt", "doc/readme.txt"}));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(CopyTest, DirWithDriveIsAnAbsoluteFolder)
{
    addSource("elsewhere/tool.exe", "tool");
    const QMap<QString, QString> oldMap = platform::os::driveMap();
    platform::os::setDriveMap({{"X", src()}});
    lists(baseModule, "[BaseFiles]\nDIR=X:\\elsewhere\ntool.exe=.\\bin\nDIR=nothing\ntool.exe=.\\again\n");

    copy(win(dst()), false, QStringLiteral("\\no\\such\\root"));
    platform::os::setDriveMap(oldMap);

    // A DIR value without "." or ":" leaves the folder as it was.
    EXPECT_EQ(tree(dst()), (QStringList{"again/tool.exe", "bin/tool.exe"}));
    EXPECT_TRUE(shown().isEmpty());
}

class CollectFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("lib/a.txt", "aa");
        dir.write("lib/B.TXT", "bbb");
        dir.write("lib/ab.txt", "abab");
        dir.write("lib/noext", "n");
        dir.write("lib/x.txt/inner.bin", "iiiii");
        dir.write("lib/sub/c.dat", "cccccc");
    }
    QString lib() const { return win(dir.file("lib")) + QLatin1Char('\\'); }

    TestDir dir;
};

TEST_F(CollectFilesTest, PatternsFindFilesAndMatchingFoldersWithAllBelowThem)
{
    const struct {
        const char *pattern;
        QStringList files;
        qint64 size;
    } cases[] = {
        {"*.txt", {"a.txt", "ab.txt", "B.TXT", "x.txt\\inner.bin"}, 2 + 4 + 3 + 5},
        {"?.txt", {"a.txt", "B.TXT", "x.txt\\inner.bin"}, 2 + 3 + 5},
        {"*.*", {"a.txt", "ab.txt", "B.TXT", "noext", "sub\\c.dat", "x.txt\\inner.bin"}, 21},
        {"", {"a.txt", "ab.txt", "B.TXT", "noext", "sub\\c.dat", "x.txt\\inner.bin"}, 21},
        {"*.none", {}, 0},
        {"sub\\*", {"sub\\c.dat"}, 6},
    };
    for (const auto &c : cases) {
        QStringList found;
        const qint64 size = CollectFiles(lib() + QString::fromLatin1(c.pattern), found);
        QStringList expected;
        for (const QString &f : c.files)
            expected.append(lib() + f);
        EXPECT_EQ(found, expected) << c.pattern;
        EXPECT_EQ(size, c.size) << c.pattern;
    }
}

TEST_F(CollectFilesTest, AppendsAndSurvivesMissingFoldersLinkLoopsAndPipes)
{
    QStringList found{"kept"};
    EXPECT_EQ(CollectFiles(win(dir.file("nosuch")) + "\\*.*", found), 0);
    EXPECT_EQ(found, QStringList{"kept"});

    QFile::link(dir.file("lib"), dir.file("lib/sub/loop"));
    ::mkfifo(QFile::encodeName(dir.file("lib/pipe")).constData(), 0600);
    found.clear();
    CollectFiles(lib() + "sub\\*.*", found);
    // The link back to lib is searched once; the pipe is no file to copy.
    EXPECT_FALSE(found.contains(lib() + "sub\\loop\\pipe"));
    EXPECT_TRUE(found.contains(lib() + "sub\\loop\\a.txt"));
    EXPECT_FALSE(found.contains(lib() + "sub\\loop\\sub\\loop\\a.txt"));
}

TEST_F(CollectFilesTest, EnsureDirectoryMakesEveryMissingParent)
{
    EnsureDirectory(win(dir.file("new/a/b")) + "\\");
    EXPECT_TRUE(QFileInfo(dir.file("new/a/b")).isDir());
    EnsureDirectory(win(dir.file("new/a/b")));  // already there
    EXPECT_TRUE(QFileInfo(dir.file("new/a/b")).isDir());
}

// Every spelling of a target the lists and the installer give comes out
// as the one folder: absolute or relative, with a final, doubled or "/"
// separator, through "." and "..", and below levels there in another case.
TEST_F(CollectFilesTest, EnsureDirectoryMakesTheFolderOfEverySpelling)
{
    ASSERT_TRUE(QDir().mkpath(dir.file("Old/Lib")));
    const QString base = win(dir.path());
    const std::pair<QString, QString> cases[] = {
        {base + "\\new\\a", "new/a"},
        {base + "\\fin\\", "fin"},
        {base + "\\\\twice\\\\b", "twice/b"},
        {dir.file("slash/c"), "slash/c"},
        {base + "\\.\\dot\\..\\back", "back"},
        {base + "\\old\\lib\\deeper\\d", "Old/Lib/deeper/d"},
        {base + "\\Old", "Old"},
    };
    for (const auto &[folder, made] : cases) {
        EnsureDirectory(folder);
        EXPECT_TRUE(QFileInfo(dir.file(made)).isDir()) << folder.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.file("old")));
    EXPECT_TRUE(QFileInfo(dir.file("dot")).isDir());

    // A folder relative to the current one.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.file("Old")));
    EnsureDirectory("rel\\e");
    EnsureDirectory("f");
    QDir::setCurrent(current);
    EXPECT_TRUE(QFileInfo(dir.file("Old/rel/e")).isDir());
    EXPECT_TRUE(QFileInfo(dir.file("Old/f")).isDir());
}

// The levels of a UNC target start below its share: the server alone names
// no folder, and none is made for it at the root.
TEST_F(CollectFilesTest, EnsureDirectoryMakesNoFolderForTheServerOfAShare)
{
    const QString server = QStringLiteral("vxa-ensure-server");
    const auto oldMap = platform::os::driveMap();
    platform::os::setDriveMap({{"\\\\" + server + "\\share", dir.file("share")}});
    ASSERT_TRUE(QDir().mkpath(dir.file("share/Old")));
    EnsureDirectory("\\\\" + server + "\\share\\old\\a\\b");
    platform::os::setDriveMap(oldMap);
    EXPECT_TRUE(QFileInfo(dir.file("share/Old/a/b")).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir.file("share/old")));
    const bool stray = QFileInfo::exists("/" + server);
    QDir("/" + server).removeRecursively();
    EXPECT_FALSE(stray);
}

}  // namespace
