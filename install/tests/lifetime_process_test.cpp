// An office's installation over its lifetime: installed from a disc, data
// entered, updated with the update tool and the installer, and the job
// program started as a real process from the tree after each step, where it
// must find the office's data and run the programs the last update brought.

#include "vxa000modules.h"
#include "vxa001.h"
#include "vxa002.h"

#include "childtest.h"
#include "filetree.h"
#include "guiservice.h"
#include "savedframeworkvalues.h"
#include "tempdir.h"
#include "testdatabases.h"

#include "platform/db/database.h"
#include "platform/os/paths.h"
#include "platform/os/registryfile.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardItem>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Files on a disc can be read, not written.
void makeReadOnly(const QString &folder)
{
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QFileDevice::Permissions keep = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        QFile::setPermissions(file, (QFile::permissions(file) & keep) | QFileDevice::ReadOwner
                                        | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
}

class OfficeLifetime : public ::testing::Test {
protected:
    void SetUp() override
    {
        testUi()->clear();
        layOutDisc(disc, "1");
        registry = std::make_unique<AliasRegistryScope>(machine.file("aliases.conf"));
        savedDir = QDir::currentPath();
    }
    void TearDown() override
    {
        platform::db::Connection::closeUnused();
        QDir::setCurrent(savedDir);
    }

    QString tree(const QString &relative) const { return root + "/voxa/" + relative; }

    // An installation disc whose note program has the given version.
    void layOutDisc(const TestDir &medium, const QByteArray &version) const
    {
        const QString data = QStringLiteral(VOXA_DATA_DIR);
        copyTree(data + "/install", medium.path());
        copyTree(data + "/lib", medium.file("lib"));
        copyTree(QStringLiteral(VOXA_MEDIUM_DIR) + "/daten", medium.file("daten"));
        QDir().mkpath(medium.file("bin"));
        QFile::copy(qEnvironmentVariable("VOXA_BIN_DIR") + "/jbmpr", medium.file("bin/jbmpr"));
        writeNoteProgram(medium, version);
        makeReadOnly(medium.path());
    }

    // A program of the medium that notes its version and its arguments.
    void writeNoteProgram(const TestDir &medium, const QByteArray &version) const
    {
        const QString program = medium.write("bin/note", "#!/bin/sh\necho \"version " + version + " $*\" > '"
                                                              + machine.file("noted.txt").toUtf8() + "'\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    }

    void install(const QString &mediumFolder)
    {
        QDir::setCurrent(mediumFolder);
        TGVxa001 w;
        w.SetAgreementRunner([](QWidget *, const QString &) { return true; });
        w.EDTI_Dir->setText(platform::os::windowsPath(tree("")));
        w.EDTI_DirExit();
        w.EDTI_Company->setText("Nordlicht");
        w.Btn_StartClick();
        QDir::setCurrent(savedDir);
        platform::db::Connection::closeUnused();
    }

    // The update tool's module list names the disc as its source.
    void useUpdateDisc(const TestDir &medium) const
    {
        QString lists = QString::fromUtf8(content(tree("daten/updmodules.txt")));
        lists.replace("PATHSOURCE=\\media\\cdrom", "PATHSOURCE=" + platform::os::windowsPath(medium.path()));
        QFile file(tree("daten/updmodules.txt"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(lists.toUtf8());
    }

    // The update tool of the tree, from the update medium, with the modules
    // whose names are given ticked.
    void update(const TestDir &medium, const QStringList &modules)
    {
        useUpdateDisc(medium);
        QDir::setCurrent(tree("bin"));
        TGVxa002 w;
        ASSERT_EQ(w.CheckList().rowCount(), 2);
        for (int row = 0; row < w.CheckList().rowCount(); ++row) {
            QStandardItem *item = w.CheckList().item(row);
            item->setCheckState(modules.contains(ModuleOfItem(item)) ? Qt::Checked : Qt::Unchecked);
        }
        w.Btn_StartClick();
        QDir::setCurrent(savedDir);
    }

    // What the office enters: a job of the job program.
    void enterJob(const QString &word) const
    {
        auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
        appl->exec(QStringLiteral("INSERT INTO atab000 (tab, tab_arg, lfdnr, funktion) VALUES ('PJ100', 'NOTE', 10, ?)"),
                   {QStringLiteral("RUN note.exe ") + word});
        platform::db::Connection::closeUnused();
    }

    // The job program of the tree as a process, running the job NOTE; what
    // the program it starts noted, or why nothing was noted.
    std::string runJob() const
    {
        QFile::remove(machine.file("noted.txt"));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The installed programs find each other beside themselves.
        environment.remove(QStringLiteral("VOXA_BIN_DIR"));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(tree("bin"));
        program.setStandardInputFile(QProcess::nullDevice());
        program.start(tree("bin/jbmpr"), {QStringLiteral("JOB"), QStringLiteral("NOTE")});
        if (!program.waitForStarted())
            return "(not started)";
        if (!program.waitForFinished(30000)) {
            program.kill();
            program.waitForFinished();
            return "(did not end)";
        }
        if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
            return "(ended with " + std::to_string(program.exitCode()) + ")";
        return content(machine.file("noted.txt")).trimmed().toStdString();
    }

    std::string shown() const { return testUi()->messageTexts().join(u'|').toStdString(); }

    SavedFrameworkValues savedValues;
    TestDir disc;
    TestDir machine = TestDir::forInstallation();
    QString root = machine.path();
    std::unique_ptr<AliasRegistryScope> registry;
    QString savedDir;
};

// A disc's files are read-only; the tree made from them is the office's, in
// which every file can be written again, the databases above all.
TEST_F(OfficeLifetime, TreeFromAReadOnlyDiscCanBeWritten)
{
    install(disc.path());
    ASSERT_EQ(shown(), "");
    for (const char *file : {"daten/appl.sqlite", "daten/System/system.sqlite", "lib/genere.ggg", "lib/gen006.ggg",
                             "lib/klnDE.txt", "daten/updmodules.txt", "bin/jbmpr"})
        EXPECT_TRUE(QFile::permissions(tree(file)) & QFileDevice::WriteOwner) << file;
    EXPECT_TRUE(QFile::permissions(tree("bin/jbmpr")) & QFileDevice::ExeOwner);

    enterJob("entered");
    EXPECT_EQ(runJob(), "version 1 entered");
}

// Updates of single module groups, then the installer run again over the
// tree from a newer disc: each brings its files, the programs started from
// the tree run them, and what the office entered and configured stays.
TEST_F(OfficeLifetime, UpdatesBringTheirFilesAndKeepWhatTheOfficeMade)
{
    install(disc.path());
    enterJob("kept");
    const auto append = [this](const QString &file, const QByteArray &text) {
        QFile f(tree(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append)) << file.toStdString();
        f.write(text);
    };
    append("lib/genere.ggg", "$G_MANDANT     Filiale             # office\r\n");
    append("lib/gen006.ggg", "# the office's holidays\r\n");
    append("lib/klnDE.txt", "\r\n");
    platform::os::RegistryFile aliases = platform::os::RegistryFile::load(machine.file("aliases.conf"));
    aliases.aliases.insert("archiv", machine.file("archiv.sqlite"));
    aliases.settings.insert("combined-series-file", "1");
    aliases.save(machine.file("aliases.conf"));
    // The databases change as the programs log; the job that runs shows
    // that the office's rows are there.
    const QStringList kept = {"lib/gen006.ggg", "lib/klnDE.txt", "lib/gen000.ggg"};
    QMap<QString, QByteArray> before;
    for (const QString &file : kept)
        before.insert(file, content(tree(file)));
    const QByteArray help = content(tree("lib/hlp/D200.html"));

    TestDir cd;
    writeNoteProgram(cd, "2");
    cd.write("lib/hlp/D200.html", "<p>help 2</p>");
    makeReadOnly(cd.path());
    update(cd, {"PROGRAMS"});
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(runJob(), "version 2 kept");
    EXPECT_EQ(content(tree("lib/hlp/D200.html")), help);

    update(cd, {"LIBRARY"});
    EXPECT_EQ(content(tree("lib/hlp/D200.html")), "<p>help 2</p>");
    EXPECT_EQ(runJob(), "version 2 kept");

    TestDir newerDisc;
    layOutDisc(newerDisc, "3");
    install(newerDisc.path());
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(runJob(), "version 3 kept");
    for (const QString &file : kept)
        EXPECT_TRUE(content(tree(file)) == before.value(file)) << file.toStdString() << " was replaced";
    const QString genere = QString::fromUtf8(content(tree("lib/genere.ggg")));
    EXPECT_TRUE(genere.contains("$G_MANDANT     Filiale")) << genere.toStdString();
    EXPECT_TRUE(genere.contains("$G_COMPANY     Nordlicht")) << genere.toStdString();
    const platform::os::RegistryFile after = platform::os::RegistryFile::load(machine.file("aliases.conf"));
    EXPECT_EQ(after.aliasPath("archiv"), machine.file("archiv.sqlite"));
    EXPECT_EQ(after.settings.value("combined-series-file"), "1");
}

// An update from a disc that lacks a file says which one, leaves a tree that
// runs with what came, and a second run from a whole disc completes it.
TEST_F(OfficeLifetime, UpdateFromADiscWithoutAFileIsCompletedByTheNextRun)
{
    install(disc.path());
    enterJob("after");
    QFile::remove(tree("daten/updfiles.txt"));
    TestDir faultyDisc;
    layOutDisc(faultyDisc, "2");
    QFile::remove(faultyDisc.file("daten/updfiles.txt"));

    install(faultyDisc.path());
    EXPECT_NE(shown().find("updfiles.txt"), std::string::npos) << shown();
    EXPECT_EQ(runJob(), "version 2 after");
    EXPECT_FALSE(QFile::exists(tree("daten/updfiles.txt")));

    testUi()->clear();
    TestDir wholeDisc;
    layOutDisc(wholeDisc, "3");
    install(wholeDisc.path());
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(QFile::exists(tree("daten/updfiles.txt")));
    EXPECT_EQ(runJob(), "version 3 after");
}

// The update tool's copy in a process of its own that stops for good at its
// first message, where the test kills it.
class StoppingUi : public GTestUi {
public:
    explicit StoppingUi(const QString &signal) : m_signal(signal) {}
    int messageBox(const GUiRequest &) override
    {
        QFile(m_signal).open(QIODevice::WriteOnly);
        for (;;)
            QThread::sleep(1);
    }

private:
    QString m_signal;
};

// An update killed in the middle of its copy leaves a tree that runs with
// the files that came, and the next run completes it.
TEST_F(OfficeLifetime, UpdateKilledMidwayLeavesATreeThatRunsAndTheNextRunCompletes)
{
    const QString stopped = qEnvironmentVariable("VOXA_LIFETIME_STOPPED");
    if (!stopped.isEmpty()) {
        qputenv("VOXA_ALIASES", qgetenv("VOXA_LIFETIME_ALIASES"));
        platform::os::reloadRegistry();
        GUiService::install(std::make_unique<StoppingUi>(stopped));
        QDir::setCurrent(qEnvironmentVariable("VOXA_LIFETIME_BIN"));
        TGVxa002 w;
        w.Btn_StartClick();
        return;
    }
    install(disc.path());
    enterJob("survived");
    TestDir cd;
    writeNoteProgram(cd, "2");
    cd.write("bin/zz", "after the gap");
    QFile::copy(disc.file("bin/jbmpr"), cd.file("bin/jbmpr"));
    // The office's list of the update: the copy stops at a file the disc lacks.
    QFile list(tree("daten/updfiles.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write("[bin]\nDIR=.\\bin\nnote=.\\bin\nlacking=.\\bin\nzz=.\\bin\njbmpr=.\\bin\n");
    list.close();
    useUpdateDisc(cd);

    QProcess child;
    QProcessEnvironment environment = childTestEnvironment();
    environment.insert("VOXA_LIFETIME_STOPPED", machine.file("stopped"));
    environment.insert("VOXA_LIFETIME_ALIASES", machine.file("aliases.conf"));
    environment.insert("VOXA_LIFETIME_BIN", tree("bin"));
    // The killed child cannot remove its temporary folders: they lie in this test's.
    QDir().mkpath(machine.file("tmp"));
    environment.insert("TMPDIR", machine.file("tmp"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=OfficeLifetime.UpdateKilledMidwayLeavesATreeThatRunsAndTheNextRunCompletes"});
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(machine.file("stopped")) && waited.elapsed() < 30000 && child.state() != QProcess::NotRunning)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(machine.file("stopped")));
    child.kill();
    child.waitForFinished();

    EXPECT_EQ(runJob(), "version 2 survived");
    EXPECT_FALSE(QFile::exists(tree("bin/zz")));

    cd.write("bin/lacking", "found");
    QDir::setCurrent(tree("bin"));
    {
        TGVxa002 w;
        w.Btn_StartClick();
    }
    QDir::setCurrent(savedDir);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(content(tree("bin/zz")), "after the gap");
    EXPECT_EQ(runJob(), "version 2 survived");
}

// The programs put the drive X: in front of the tree's paths: with the drive
// mapped to another folder the tree moved there works as before, its
// databases included.
TEST_F(OfficeLifetime, TreeMovedWithItsDriveWorksThere)
{
    install(disc.path());
    enterJob("moved");
    const QString drive = machine.file("drive");
    QDir().mkpath(drive + machine.path());
    ASSERT_TRUE(QDir().rename(machine.file("voxa"), drive + machine.file("voxa")));
    platform::os::RegistryFile aliases = platform::os::RegistryFile::load(machine.file("aliases.conf"));
    aliases.drives.insert("X", drive);
    aliases.save(machine.file("aliases.conf"));
    root = drive + machine.path();

    EXPECT_EQ(runJob(), "version 1 moved");
}

}  // namespace
