// The update tool driven with generated installations, update sources and
// lists, each run compared with what the update model says: the selections
// and modules offered, the office's tree afterwards (files brought, replaced
// and kept, with their times and rights) and the messages of the files that
// could not be copied. Runs cut short by a full disk leave the old files and
// are completed by the next run.

#include "vxa002.h"

#include "filesizelimit.h"
#include "guiservice.h"
#include "savedframeworkvalues.h"
#include "tempdir.h"
#include "testinstallation.h"
#include "updatemodel.h"

#include "platform/os/paths.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStandardItem>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include <unistd.h>

namespace {

using namespace updatemodel;

const QStringList sourceFolders{"bin", "bin/sub", "lib", "lib/hlp", "lib/pictures", "lib/pictures/icons", "daten",
                                "doc"};
const QStringList fileNames{"prog1", "kln000", "a.txt", "b.txt", "c.dat", "read.me", "x.rtf", "noext", "ab.txt",
                            "appl.sqlite", QStringLiteral("\u00fcbersicht.txt"), ".hidden", "my file.txt",
                            "a[1].txt"};

class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T> const T &pick(const QList<T> &list) { return list.at(below(int(list.size()))); }
    QDateTime time() { return QDateTime::fromSecsSinceEpoch(1600000000LL + below(100000000)); }
    QByteArray bytes(const QString &tag)
    {
        QByteArray data = tag.toUtf8() + ' ' + QByteArray::number(below(1000000));
        if (chance(15))
            data += QByteArray(200 + below(300), 'x');  // above the disk limit of the runs cut short
        else if (chance(5))
            data.clear();
        return data;
    }

private:
    std::mt19937 m_rng;
};

// A tree on disk as the model holds it.
Tree readTree(const QString &root)
{
    Tree tree;
    QSet<QString> folders;
    QDirIterator dirs(root, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (dirs.hasNext()) {
        const QString key = QDir(root).relativeFilePath(dirs.next()).toLower();
        EXPECT_FALSE(folders.contains(key)) << "two folders differ only in case: " << dirs.filePath().toStdString();
        folders.insert(key);
    }
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        File file;
        if (f.open(QIODevice::ReadOnly))
            file.content = f.readAll();
        file.modified = QFileInfo(path).lastModified();
        file.writable = QFile::permissions(path) & QFileDevice::WriteOwner;
        const QString key = QDir(root).relativeFilePath(path).toLower();
        EXPECT_FALSE(tree.contains(key)) << "two files differ only in case: " << path.toStdString();
        tree[key] = file;
    }
    return tree;
}

void writeFile(const QString &path, const File &file)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(file.content);
    f.setFileTime(file.modified, QFileDevice::FileModificationTime);
    f.close();
    if (!file.writable)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
}

QString describe(const Tree &tree)
{
    QStringList lines;
    for (auto it = tree.constBegin(); it != tree.constEnd(); ++it)
        lines.append(it.key() + " = " + QString::fromUtf8(it->content.left(30)) + (it->writable ? "" : " (ro)") + " "
                     + it->modified.toString(Qt::ISODate));
    return lines.join('\n');
}

// The lines of one description that the other lacks, each marked.
std::string differences(const QString &actual, const QString &expected)
{
    const QStringList a = actual.split('\n');
    const QStringList e = expected.split('\n');
    QStringList out;
    for (const QString &line : a)
        if (!e.contains(line))
            out.append("+ " + line);
    for (const QString &line : e)
        if (!a.contains(line))
            out.append("- " + line);
    return out.join('\n').toStdString();
}

QByteArray lineEnd(Generator &g)
{
    static const QList<QByteArray> ends{"\n", "\r\n", "\r"};
    return g.pick(ends);
}

// Lines that are no entries and no sections, or entries that name nothing.
QByteArray noise(Generator &g)
{
    static const QList<QByteArray> lines{"", "   ", "# note", "#KEY=value", "; old style", "text without anything",
                                         "  # [Section] in a note", "bin#=1", "\t"};
    return g.pick(lines);
}

// One generated situation: the office's tree, an update source, the lists.
struct Scenario {
    QByteArray selectionFile;
    QMap<QString, QByteArray> lists;  // file name in daten -> content
    QByteArray messages;
    Tree office;
    QStringList officeReadOnlyFolders;  // keys
    Tree source;
    QStringList sourceDirs;
    QString destinationSuffix;
};

QByteArray fileList(Generator &g, const QStringList &groups)
{
    static const QList<QString> keys{QStringLiteral("\u00fcbersicht.txt"), "my file.txt", "a[1].txt", "*[1]*", "prog1", "a.txt", "kln000", "missing.bin", "*.*", "*.txt", "a*", "*",
                                     "sub\\*.*", "sub\\prog1", "x.rtf", "*.sqlite", "read.me", "hlp\\*.*", "ab.*",
                                     "noext.*"};
    static const QList<QString> dirs{".\\bin", ".\\lib", ".\\lib\\hlp", ".\\lib\\pictures", ".\\daten", ".\\doc",
                                     ".\\none", "bin", ".\\BIN"};
    static const QList<QString> targets{".\\bin", ".\\lib", ".\\lib\\hlp", ".\\Lib\\Pictures", ".\\daten", ".\\doc",
                                        ".", ".\\bin\\new\\deeper", ".\\BIN   ", "", "bin", ".\\lib\\new\\more\\deeper"};
    QByteArray text = "# file groups" + lineEnd(g);
    // A group may start again further down; its folder goes on from before.
    QStringList blocks = groups;
    if (g.chance(15))
        blocks.append(g.pick(groups));
    for (const QString &group : blocks) {
        text += "[" + group.toUtf8() + "]" + (g.chance(20) ? "  # group" : "") + lineEnd(g);
        if (g.chance(15))
            text += "Comment=First of " + group.toUtf8() + lineEnd(g) + "Comment=, second" + lineEnd(g);
        const int n = 1 + g.below(6);
        for (int i = 0; i < n; ++i) {
            if (g.chance(10))
                text += noise(g) + lineEnd(g);
            if (g.chance(10))
                text += (g.chance(50) ? "Comment" : "TEXTID") + QByteArray("=text of ") + group.toUtf8() + lineEnd(g);
            if ((i == 0 && g.chance(90)) || g.chance(30))
                text += (g.chance(80) ? "DIR" : "dir") + QByteArray("=") + g.pick(dirs).toUtf8() + lineEnd(g);
            text += g.pick(keys).toUtf8() + "=" + g.pick(targets).toUtf8() + (g.chance(10) ? "  # note" : "")
                + lineEnd(g);
        }
    }
    // Some offices keep their lists in the Windows code page.
    return g.chance(20) ? QString::fromUtf8(text).toLatin1() : text;
}

QByteArray moduleList(Generator &g, const QStringList &modules, const QStringList &groups, const QString &destination,
                      const QString &source)
{
    static const QList<QByteArray> flags{"0", "1", "True", "false", "yes"};
    QByteArray text = "[INIT]" + lineEnd(g);
    if (g.chance(70))
        text += "GRUPPEONDIR=" + g.pick(flags) + lineEnd(g);
    text += "PATHDESTINATION=" + destination.toUtf8() + lineEnd(g);
    text += "PATHSOURCE=" + source.toUtf8() + lineEnd(g);
    for (const QString &module : modules) {
        text += "[" + module.toUtf8() + "]" + lineEnd(g);
        if (g.chance(30))
            text += "TEXTID=" + module.toUtf8() + lineEnd(g);
        if (g.chance(40))
            text += "ACTIVE=" + g.pick(flags) + lineEnd(g);
        const int n = 1 + g.below(3);
        for (int i = 0; i < n; ++i) {
            if (g.chance(10))
                text += noise(g) + lineEnd(g);
            // A key with a blank after it names another group.
            text += g.pick(groups).toUtf8() + (g.chance(5) ? " " : "") + "=1" + lineEnd(g);
        }
    }
    return text;
}

Scenario generate(Generator &g, const QString &officeWin, const QString &sourceWin)
{
    Scenario s;
    for (const QString &folder : sourceFolders) {
        if (!g.chance(75))
            continue;
        s.sourceDirs.append(folder);
        for (const QString &name : fileNames)
            if (g.chance(35))
                s.source[folder + '/' + name] = {g.bytes("new " + folder + '/' + name), g.time(), !g.chance(20)};
    }
    // The office's folders in a spelling of their own.
    for (const QString &folder : sourceFolders) {
        if (!g.chance(70))
            continue;
        for (const QString &name : fileNames)
            if (g.chance(30))
                s.office[folder + '/' + name] = {g.bytes("office " + folder + '/' + name), g.time(), !g.chance(10)};
        if (g.chance(5))
            s.officeReadOnlyFolders.append(folder);
    }
    // A folder where an update may bring a file, a file where it may need a folder.
    if (g.chance(10) && !s.office.contains("doc/read.me"))
        s.office["doc/read.me/inner.txt"] = {g.bytes("office's own folder"), g.time(), true};
    if (g.chance(10))
        s.office["bin/new"] = {g.bytes("office's own file"), g.time(), true};
    if (g.chance(10))
        s.office["lib/new"] = {g.bytes("office's own file"), g.time(), true};
    // A database with the journal a program left.
    if (g.chance(30)) {
        s.office["daten/appl.sqlite"] = {g.bytes("office's database"), g.time(), true};
        s.office["daten/appl.sqlite-wal"] = {g.bytes("its last rows"), g.time(), true};
    }
    s.office["daten/kunden.sqlite"] = {g.bytes("rows of the office"), g.time(), true};
    s.office["lib/genere.ggg"] = {g.bytes("configuration"), g.time(), true};

    static const QList<QString> groupPool{"bin", "lib", "hlp", "pics", "docs", "data", "Bin", "unlisted"};
    static const QList<QString> modulePool{"PROGS", "LIBRARY", "Docs", "DATA", "EXTRA"};
    QStringList groups;
    for (const QString &group : groupPool)
        if (g.chance(60))
            groups.append(group);
    if (groups.isEmpty())
        groups.append("bin");
    QStringList modules;
    for (const QString &module : modulePool)
        if (g.chance(60))
            modules.append(module);
    if (g.chance(10) && !modules.isEmpty())
        modules.append(modules.first());  // the module's section once more
    static const QList<QString> suffixes{"", "\\", "  ", "\\ "};
    s.destinationSuffix = g.pick(suffixes);

    const int pairs = 1 + g.below(3);
    for (int i = 0; i < pairs; ++i) {
        s.lists[QStringLiteral("mods%1.txt").arg(i)] =
            moduleList(g, modules, groups, officeWin + s.destinationSuffix, sourceWin);
        s.lists[QStringLiteral("files%1.txt").arg(i)] = fileList(g, groups);
    }
    static const QList<QString> names{"Full", "Patch", "  ", "Programme", "full"};
    QByteArray selections = "# copy selections" + lineEnd(g);
    const int count = 1 + g.below(4);
    for (int i = 0; i < count; ++i) {
        QString name = g.pick(names);
        if (i == 0 && name.trimmed().isEmpty())
            name = "Full";
        selections += "[" + name.toUtf8() + "]" + lineEnd(g);
        for (int k = 0; k < 1 + g.below(3); ++k) {
            if (g.chance(10))
                selections += noise(g) + lineEnd(g);
            selections += (g.chance(50) ? "MODULES" : "Modules") + QByteArray("=mods")
                + QByteArray::number(g.below(pairs)) + ".txt" + lineEnd(g);
            selections += (g.chance(50) ? "ALLFILES" : "allFiles") + QByteArray("=files")
                + QByteArray::number(g.below(pairs)) + ".txt" + (g.chance(20) ? "   " : "") + lineEnd(g);
            if (g.chance(20))
                selections += "OTHER=x" + lineEnd(g);
        }
    }
    s.selectionFile = selections;
    s.messages = "000=Dateien kopieren\n002=Ziel\n003=Module\n004=Auswahl\n005=Start\n006=Ende\n007=Bereit\n"
                 "PROGS=Programme\nDocs=Texte\nhlpComment=Hilfe\nhlpComment= und mehr\n";
    return s;
}

class UpdateModelTest : public ::testing::Test {
protected:
    void SetUp() override { testUi()->clear(); }

    // Lays the scenario out, runs the tool with a random selection and
    // random ticks once or twice and compares each run with the model.
    void runScenario(unsigned seed, bool cutShort)
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        testUi()->clear();
        Generator g(seed);
        TestDir office;
        TestDir source;
        // Some lists name the folders from the program folder, as the
        // installation's own lists do ("..").
        const bool relative = seed % 4 == 1;
        ASSERT_TRUE(!relative || QFileInfo(office.path()).dir() == QFileInfo(installation.path()).dir());
        const auto named = [&](const TestDir &dir) {
            return relative ? "..\\..\\" + QFileInfo(dir.path()).fileName() : platform::os::windowsPath(dir.path());
        };
        const QString officeWin = named(office);
        const QString sourceWin = named(source);
        const Scenario s = generate(g, officeWin, sourceWin);

        for (auto it = s.source.constBegin(); it != s.source.constEnd(); ++it)
            writeFile(source.file(it.key()), *it);
        for (const QString &dir : s.sourceDirs)
            QDir().mkpath(source.file(dir));
        // The office writes its folders as it likes: "Lib" for "lib".
        const auto officePath = [&](const QString &key, bool isFile) {
            QString path = key;
            if (seed % 3 == 0 && path.startsWith("lib"))
                path.replace(0, 3, "Lib");
            if (isFile && seed % 5 == 0) {
                const qsizetype name = path.lastIndexOf('/') + 1;
                path[name] = path[name].toUpper();
            }
            return office.file(path);
        };
        for (auto it = s.office.constBegin(); it != s.office.constEnd(); ++it)
            writeFile(officePath(it.key(), true), *it);
        for (const QString &dir : s.officeReadOnlyFolders) {
            QDir().mkpath(officePath(dir, false));
            QFile::setPermissions(officePath(dir, false), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        // The folders are writable again when the scenario ends, however it
        // ends, so that they can be removed.
        const std::shared_ptr<void> writableAgain(nullptr, [&](void *) {
            for (const QString &dir : s.officeReadOnlyFolders)
                QFile::setPermissions(officePath(dir, false), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });

        installation.write("daten/UpdCopySelection.txt", s.selectionFile);
        for (auto it = s.lists.constBegin(); it != s.lists.constEnd(); ++it)
            installation.write("daten/" + it.key(), it.value());
        for (const char *language : {"00", "01"})
            installation.write(QStringLiteral("lib/MessagesUpd%1.txt").arg(language), s.messages);

        const QList<Entry> selections = parseList(s.selectionFile);
        const QStringList names = selectionNames(selections);
        const Tree sourceBefore = readTree(source.path());
        Tree expected = readTree(office.path());

        {
            TGVxa002 w;
            ASSERT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join('|').toStdString();
            QStringList offered;
            for (int i = 0; i < w.CBX_Selection->count(); ++i)
                offered.append(w.CBX_Selection->itemText(i));
            ASSERT_EQ(offered, names) << s.selectionFile.toStdString();
            const int chosen = g.below(int(names.size()));
            w.CBX_Selection->setCurrentIndex(chosen);
            w.CBX_SelectionChange();
            const QString name = names.at(chosen);
            const QString moduleFile = lastValue(selections, name, "MODULES", Qt::CaseInsensitive);
            const QString fileFile = lastValue(selections, name, "ALLFILES", Qt::CaseInsensitive);
            ASSERT_EQ(w.ModuleFile(), moduleFile);
            ASSERT_EQ(w.AllFilesFile(), fileFile);
            const QList<Entry> modules = parseList(s.lists.value(moduleFile));
            const QList<Entry> files = parseList(s.lists.value(fileFile));

            QList<Item> items = checkItems(modules);
            ASSERT_EQ(w.CheckList().rowCount(), items.size());
            const QList<Entry> messages = parseList(s.messages, true);
            EXPECT_EQ(w.RE_Info->toPlainText(), items.isEmpty() ? QString() : comment(items[0].module, modules, files, messages));
            for (int row = 0; row < items.size(); ++row) {
                QStandardItem *item = w.CheckList().item(row);
                const QString text = lastValue(messages, "", items[row].module, Qt::CaseSensitive);
                EXPECT_EQ(item->text(), text.isEmpty() ? items[row].module : text);
                EXPECT_EQ(item->checkState() == Qt::Checked, items[row].ticked) << items[row].module.toStdString();
                if (g.chance(30)) {
                    items[row].ticked = !items[row].ticked;
                    item->setCheckState(items[row].ticked ? Qt::Checked : Qt::Unchecked);
                }
            }

            UpdateRun run;
            run.sourceRoot = lastValue(modules, "INIT", "PATHSOURCE", Qt::CaseSensitive);
            run.destination = officeWin;
            run.groupFolder = boolean(lastValue(modules, "INIT", "GRUPPEONDIR", Qt::CaseSensitive), false);
            run.source = sourceBefore;
            for (const QString &dir : s.sourceDirs)
                for (qsizetype level = 0; level <= dir.count('/'); ++level)
                    run.sourceDirs.append(dir.section('/', 0, int(level)));
            qint64 limit = cutShort ? 150 : -1;
            const Tree officeBefore = expected;
            run.targetRefuses = [&](const QString &key, const File &from) {
                if (limit >= 0 && from.content.size() > limit)
                    return true;
                // Rights bind everyone but the super-user.
                if (::geteuid() == 0)
                    return false;
                if (officeBefore.contains(key) && !officeBefore[key].writable)
                    return true;
                // A read-only folder takes no new file and no new folder;
                // a folder that was in it before is writable in itself.
                const auto existed = [&](const QString &folder) {
                    const auto below = officeBefore.lowerBound(folder + '/');
                    return (below != officeBefore.constEnd() && below.key().startsWith(folder + '/'))
                        || s.officeReadOnlyFolders.contains(folder);
                };
                for (const QString &dir : s.officeReadOnlyFolders) {
                    if (!key.startsWith(dir + '/'))
                        continue;
                    const QString rest = key.mid(dir.size() + 1);
                    if (!rest.contains('/') || !existed(dir + '/' + rest.section('/', 0, 0)))
                        return true;
                }
                return false;
            };
            ASSERT_EQ(w.SourceFolder(), run.sourceRoot);
            ASSERT_EQ(w.GroupFolder(), run.groupFolder);

            const int runs = cutShort ? 2 : 1 + g.below(2);
            for (int i = 0; i < runs; ++i) {
                SCOPED_TRACE(testing::Message() << "run " << i);
                testUi()->clear();
                run.messages.clear();
                run.copyModules(items, modules, files, expected);
                {
                    std::unique_ptr<FileSizeLimit> full;
                    if (i == 0 && limit >= 0)
                        full = std::make_unique<FileSizeLimit>(limit);
                    w.Btn_StartClick();
                }
                if (i == 0 && limit >= 0) {
                    // The next run has the room.
                    limit = -1;
                }
                EXPECT_EQ(testUi()->messageTexts().join("|\n").toStdString(), run.messages.join("|\n").toStdString());
                EXPECT_EQ(w.EDTI_Dir->text(), officeWin);
                EXPECT_EQ(w.Lbl_Info->text(), "Bereit");
                const Tree after = readTree(office.path());
                EXPECT_EQ(differences(describe(after), describe(expected)), "")
                    << "modules:\n" << s.lists.value(moduleFile).toStdString() << "\nfiles:\n"
                    << s.lists.value(fileFile).toStdString();
                EXPECT_EQ(differences(describe(readTree(source.path())), describe(sourceBefore)), "");
            }
        }
    }

    SavedFrameworkValues savedValues;
    TestInstallation installation;
};

TEST_F(UpdateModelTest, GeneratedUpdatesGiveWhatTheModelSays)
{
    for (unsigned seed = 1; seed <= 250 && !HasFatalFailure() && !HasFailure(); ++seed)
        runScenario(seed, false);
}

TEST_F(UpdateModelTest, UpdatesCutShortByAFullDiskKeepTheOldFilesAndTheNextRunCompletes)
{
    for (unsigned seed = 1001; seed <= 1060 && !HasFatalFailure() && !HasFailure(); ++seed)
        runScenario(seed, true);
}

}  // namespace
