// The conversion engine over a real installation: profiles and definitions
// in the system code table, text files in a temporary directory, the
// conversions replaced by recorders.

#include "gdataconvert.h"

#include "gconversiontable.h"
#include "gcaption.h"
#include "gdrw.h"
#include "gdsadmparam.h"
#include "gdslog.h"
#include "gdsreadtab.h"
#include "ghlpfldlist.h"
#include "gerrors.h"
#include "gexceptionhandler.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gpinputvirtual.h"
#include "gsoftkey.h"
#include "gtextdatei.h"
#include "gvardefinition.h"
#include "jbmprtest.h"
#include "screenplacement.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <map>

#include <unistd.h>

namespace {

// The value of a "T0181" row: format, kind, path and name in their columns.
QString sideValue(const QString &format, const QString &kind, const QString &path, const QString &name)
{
    return format.leftJustified(6, QLatin1Char(' ')) + QLatin1Char(' ') + kind + QLatin1Char(' ')
        + path.leftJustified(80, QLatin1Char(' ')) + QLatin1Char(' ') + name;
}

class DataConvertTest : public JobProgramTest {
protected:
    void SetUp() override
    {
        JobProgramTest::SetUp();
        for (const QString &word : ConversionWords())
            m_saved[word] = SetConversion(word, [this, word](GDataConvert &window) { record(word, window); });
        m_runner = SetDataConvertRunner([this](GDataConvert &window) {
            ++modalRuns;
            if (script)
                script(window);
        });
        dir = files.path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        SetDataConvertRunner(m_runner);
        for (auto &[word, conversion] : m_saved)
            SetConversion(word, conversion);
        JobProgramTest::TearDown();
    }

    // Each conversion writes what it found into the destination file.
    void record(const QString &word, GDataConvert &window)
    {
        QString source;
        if (GTextDatei *file = window.SourceFile(); file && file->IsOpen()) {
            file->ReadLine();
            source = file->RecLine();
        }
        runs.append(word + QLatin1Char(':') + window.DefinitionName() + QLatin1Char(':') + source);
        if (GTextDatei *file = window.DestinationFile(); file && file->IsOpen())
            file->WriteLine(word + QLatin1Char(' ') + source);
        if (fail)
            fail(window);
    }

    void addDefinition(const QString &profile, int lfdNr, const QString &name, const QString &format,
                       const QString &source, const QString &destination)
    {
        addCode(QStringLiteral("T0180"), profile, lfdNr, name);
        const QString key = name.leftJustified(35, QLatin1Char(' '));
        addCode(QStringLiteral("T0181"), key + QStringLiteral("-SRC"), 0,
                sideValue(format, QStringLiteral("F"), dir, source));
        addCode(QStringLiteral("T0181"), key + QStringLiteral("-DST"), 0,
                sideValue(QStringLiteral("CSV"), QStringLiteral("F"), dir, destination));
    }

    QList<QVariantList> logRecords()
    {
        auto log = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
        return log->selectAll(QStringLiteral(
            "SELECT \"LOGNAME\", \"LOGAPPLICATION\", \"LOGCOMPONENT\", \"LOGTEXT\" FROM \"glog001\" ORDER BY \"LOGNR\""));
    }

    TestDir files;
    QString dir;
    QStringList runs;
    std::function<void(GDataConvert &)> fail;
    std::function<void(GDataConvert &)> script;
    int modalRuns = 0;

private:
    std::map<QString, GConversion> m_saved;
    GDataConvertRunner m_runner;
};

TEST_F(DataConvertTest, DefinitionsRunInTheirOrderEachOpenedConvertedAndClosed)
{
    files.write(QStringLiteral("a.txt"), "first\r\n");
    files.write(QStringLiteral("b.txt"), "second\r\n");
    // Entered in the reverse order of their running numbers.
    addDefinition(QStringLiteral("PROF"), 2, QStringLiteral("DEF-B"), QStringLiteral("PMSER1"),
                  QStringLiteral("b.txt"), QStringLiteral("out.txt"));
    addDefinition(QStringLiteral("PROF"), 1, QStringLiteral("DEF-A"), QStringLiteral("PMSER0"),
                  QStringLiteral("a.txt"), QStringLiteral("out.txt"));
    GDataConvert window;
    window.StartConvert(QStringLiteral("PROF"));
    EXPECT_EQ(runs, (QStringList{"PMSER0:DEF-A:first", "PMSER1:DEF-B:second"}));
    // The first definition's destination was closed before the second
    // opened it again, so both lines are there.
    EXPECT_EQ(readFile(dir + "out.txt"), "PMSER0 first\r\nPMSER1 second\r\n");
    EXPECT_EQ(window.SourceFile(), nullptr);
    EXPECT_FALSE(window.ErrorFlag());
}

TEST_F(DataConvertTest, DefinitionNamesOfAnyLengthFindTheirSides)
{
    const QString names[] = {QStringLiteral("ABC"), QString(35, QLatin1Char('N'))};
    for (const QString &name : names) {
        runs.clear();
        files.write(name.left(3) + ".txt", name.toUtf8() + "\r\n");
        addDefinition("P-" + name, 1, name, QStringLiteral("PMSER0"), name.left(3) + ".txt",
                      QStringLiteral("o.txt"));
        GDataConvert window;
        window.StartConvert("P-" + name);
        EXPECT_EQ(runs, QStringList{"PMSER0:" + name + ":" + name}) << name.toStdString();
        EXPECT_EQ(window.Source().Path, dir);
        EXPECT_EQ(window.Destination().Name, "o.txt");
    }
}

TEST_F(DataConvertTest, PathCodesGiveTheirPathOthersStandAsTheyAreAndVariablesExpand)
{
    TestDir other;
    other.write(QStringLiteral("in.txt"), "coded\r\n");
    addCode(QStringLiteral("PDI00"), QStringLiteral("SRCDIR"), 0, other.path() + "/");
    addCode(QStringLiteral("T0180"), QStringLiteral("P"), 1, QStringLiteral("D"));
    const QString key = QStringLiteral("D").leftJustified(35, QLatin1Char(' '));
    addCode(QStringLiteral("T0181"), key + "-SRC", 0,
            sideValue(QStringLiteral("PMSER0"), QStringLiteral("F"), QStringLiteral("SRCDIR"), QStringLiteral("in.txt")));
    addCode(QStringLiteral("T0181"), key + "-DST", 0,
            sideValue(QStringLiteral("CSV"), QStringLiteral("F"), QStringLiteral("$GVXAFILEDSTPATH"),
                      QStringLiteral("out.txt")));
    GDataConvert window;
    GVARDefinition vars;
    vars.SetDRW(window.DRW());
    ASSERT_TRUE(vars.SetVariable(QStringLiteral("$GVXAFILEDSTPATH"), dir));
    window.SetVarServ(&vars);
    window.StartConvert(QStringLiteral("P"));
    EXPECT_EQ(runs, QStringList{"PMSER0:D:coded"});
    EXPECT_EQ(window.Source().Path, other.path() + "/");
    EXPECT_EQ(window.Destination().Path, dir);
    EXPECT_EQ(readFile(dir + "out.txt"), "PMSER0 coded\r\n");

    // A plain directory without a row of its own is the path unchanged.
    GDSReadTab reader;
    reader.SetDRW(window.DRW());
    EXPECT_EQ(LookupPathCode(reader, QStringLiteral("SRCDIR")), other.path() + "/");
    EXPECT_EQ(LookupPathCode(reader, dir), dir);
    EXPECT_EQ(LookupPathCode(reader, QStringLiteral("SRC")), QStringLiteral("SRC"));
    EXPECT_EQ(LookupPathCode(reader, QString()), QString());
}

TEST_F(DataConvertTest, ABangDestinationStartsEmptyEveryRunOtherwiseLinesAreAppended)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    files.write(QStringLiteral("fresh.txt"), "old\r\n");
    files.write(QStringLiteral("kept.txt"), "old\r\n");
    addDefinition(QStringLiteral("FRESH"), 1, QStringLiteral("F1"), QStringLiteral("PMSER0"),
                  QStringLiteral("in.txt"), QStringLiteral("fresh.txt!"));
    addDefinition(QStringLiteral("KEPT"), 1, QStringLiteral("K1"), QStringLiteral("PMSER0"),
                  QStringLiteral("in.txt"), QStringLiteral("kept.txt"));
    GDataConvert window;
    for (int run = 0; run < 2; ++run) {
        window.StartConvert(QStringLiteral("FRESH"));
        window.StartConvert(QStringLiteral("KEPT"));
    }
    EXPECT_EQ(readFile(dir + "fresh.txt"), "PMSER0 x\r\n");
    EXPECT_EQ(readFile(dir + "kept.txt"), "old\r\nPMSER0 x\r\nPMSER0 x\r\n");
    // The source keeps its content whatever its name holds.
    EXPECT_EQ(readFile(dir + "in.txt"), "x\r\n");
}

TEST_F(DataConvertTest, TheSourceFormatSelectsItsConversionsInTableOrder)
{
    struct Case {
        const char *format;
        QStringList words;
    } const cases[] = {
        {"PMSER0", {"PMSER0"}},
        {"PMSER2", {"PMSER2"}},
        {"RTFHTM", {"RTFHTM"}},
        {"ADRES", {"ADRES"}},
        {"XYZ", {}},
        {"", {}},
        {"ADRES SHARP", {"SHARP", "ADRES"}},
        {"PMSER2PMSER0", {"PMSER0", "PMSER2"}},
    };
    for (const Case &c : cases) {
        QStringList words;
        for (const GConversionEntry &entry : SelectConversions(QString::fromLatin1(c.format)))
            words.append(entry.Word);
        EXPECT_EQ(words, c.words) << c.format;
    }

    files.write(QStringLiteral("in.txt"), "x\r\n");
    addDefinition(QStringLiteral("P"), 1, QStringLiteral("D"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    addDefinition(QStringLiteral("Q"), 1, QStringLiteral("E"), QStringLiteral("NONE"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    GDataConvert window;
    window.StartConvert(QStringLiteral("P"));
    window.StartConvert(QStringLiteral("Q"));
    EXPECT_EQ(runs, QStringList{"PMSER0:D:x"});
}

TEST_F(DataConvertTest, TableSidesAreDefinedAsTableChannels)
{
    addCode(QStringLiteral("T0180"), QStringLiteral("TAB"), 1, QStringLiteral("T"));
    const QString key = QStringLiteral("T").leftJustified(35, QLatin1Char(' '));
    addCode(QStringLiteral("T0181"), key + "-SRC", 0,
            sideValue(QStringLiteral("ADRES"), QStringLiteral("T"), QStringLiteral("vxadaten"), QStringLiteral("atab000")));
    addCode(QStringLiteral("T0181"), key + "-DST", 0,
            sideValue(QStringLiteral("CSV"), QStringLiteral("X"), dir, QStringLiteral("never.txt")));
    QString alias;
    QString table;
    bool destinationOpen = true;
    SetConversion(QStringLiteral("ADRES"), [&](GDataConvert &window) {
        alias = window.DRW()->GetChannelAlias(SourceChannel(seVBSource));
        table = window.DRW()->GetChannelTable(SourceChannel(seVBSource));
        destinationOpen = window.DestinationFile()->IsOpen();
    });
    GDataConvert window;
    window.StartConvert(QStringLiteral("TAB"));
    EXPECT_EQ(alias, "vxadaten");
    EXPECT_EQ(table, "atab000");
    // A side of another kind is not opened.
    EXPECT_FALSE(destinationOpen);
    EXPECT_FALSE(QFile::exists(dir + "never.txt"));
    EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
}

TEST_F(DataConvertTest, AMissingSideKeepsTheValuesOfThePreviousDefinition)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    addDefinition(QStringLiteral("P"), 1, QStringLiteral("FULL"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    addCode(QStringLiteral("T0180"), QStringLiteral("P"), 2, QStringLiteral("HALF"));
    addCode(QStringLiteral("T0181"), QStringLiteral("HALF").leftJustified(35, QLatin1Char(' ')) + "-DST", 0,
            sideValue(QStringLiteral("CSV"), QStringLiteral("F"), dir, QStringLiteral("half.txt")));
    GDataConvert window;
    window.StartConvert(QStringLiteral("P"));
    EXPECT_EQ(runs, (QStringList{"PMSER0:FULL:x", "PMSER0:HALF:x"}));
    EXPECT_EQ(readFile(dir + "half.txt"), "PMSER0 x\r\n");
}

TEST_F(DataConvertTest, AMissingSideOfARunsFirstDefinitionIsEmptyNotTheLastRuns)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    addDefinition(QStringLiteral("P"), 1, QStringLiteral("FULL"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    addCode(QStringLiteral("T0180"), QStringLiteral("Q"), 1, QStringLiteral("SOURCEONLY"));
    addCode(QStringLiteral("T0181"), QStringLiteral("SOURCEONLY").leftJustified(35, QLatin1Char(' ')) + "-SRC", 0,
            sideValue(QStringLiteral("PMSER0"), QStringLiteral("F"), dir, QStringLiteral("in.txt")));
    GDataConvert window;
    window.StartConvert(QStringLiteral("P"));
    window.StartConvert(QStringLiteral("Q"));
    EXPECT_EQ(runs, (QStringList{"PMSER0:FULL:x", "PMSER0:SOURCEONLY:x"}));
    // The second run has no destination; the first run's file is left alone.
    EXPECT_TRUE(window.Destination().Name.isEmpty());
    EXPECT_EQ(readFile(dir + "o.txt"), "PMSER0 x\r\n");
}

TEST_F(DataConvertTest, ALastDefinitionAtRunningNumberZeroRunsOnce)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    addDefinition(QStringLiteral("ZERO"), 0, QStringLiteral("D0"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    addDefinition(QStringLiteral("ZEROLONGER"), 0, QStringLiteral("D9"), QStringLiteral("PMSER0"),
                  QStringLiteral("in.txt"), QStringLiteral("o.txt"));
    GDataConvert window;
    window.StartConvert(QStringLiteral("ZERO"));
    EXPECT_EQ(runs, QStringList{"PMSER0:D0:x"});
    // Neither an empty name nor an unknown one takes in a longer profile.
    runs.clear();
    window.StartConvert(QString());
    window.StartConvert(QStringLiteral("ZER"));
    EXPECT_EQ(runs, QStringList());
}

// The definitions are read one at a time: a profile edited while one of
// them runs goes on with the definitions that stand after it then, also
// when the running definition itself was taken out of the profile.
TEST_F(DataConvertTest, AProfileEditedWhileItRunsGoesOnAfterTheRunningDefinition)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    for (int n = 1; n <= 3; ++n)
        addDefinition(QStringLiteral("P"), n, QStringLiteral("D%1").arg(n), QStringLiteral("PMSER0"),
                      QStringLiteral("in.txt"), QStringLiteral("o.txt"));
    fail = [this](GDataConvert &window) {
        if (window.DefinitionName() == QLatin1String("D1"))
            sys->exec(QStringLiteral("DELETE FROM gtab000 WHERE tab = 'T0180' AND tab_arg = 'P' AND lfdnr = 1"));
    };
    GDataConvert window;
    window.StartConvert(QStringLiteral("P"));
    EXPECT_EQ(runs, (QStringList{"PMSER0:D1:x", "PMSER0:D2:x", "PMSER0:D3:x"}));
}

// The definition at the highest running number read is the profile's last.
TEST_F(DataConvertTest, TheDefinitionAtTheHighestRunningNumberEndsTheProfile)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    const struct {
        const char *profile;
        int lfdNr;
        const char *name;
    } definitions[] = {{"P", 9999999, "D1"}, {"P", 10000000, "BEYOND"}, {"PX", 1, "OTHER"}};
    for (const auto &d : definitions)
        addDefinition(QString::fromLatin1(d.profile), d.lfdNr, QString::fromLatin1(d.name), QStringLiteral("PMSER0"),
                      QStringLiteral("in.txt"), QStringLiteral("o.txt"));
    GDataConvert window;
    window.StartConvert(QStringLiteral("P"));
    EXPECT_EQ(runs, QStringList{"PMSER0:D1:x"});
}

TEST_F(DataConvertTest, EachRunWritesItsRecordListingTheDefinitions)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    addDefinition(QStringLiteral("P"), 1, QStringLiteral("D1"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    {
        GDataConvert window;
        window.FormActivate();
        window.StartConvert(QStringLiteral("P"));
        window.StartConvert(QStringLiteral("EMPTY"));
    }
    const auto rows = logRecords();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0][0].toString(), "START");
    EXPECT_EQ(rows[0][1].toString(), "001003");
    EXPECT_EQ(rows[0][2].toString(), "GDataConvert.FormActivate");
    EXPECT_EQ(rows[0][3].toString().trimmed(), "Start qtb004");
    EXPECT_EQ(rows[1][0].toString(), "MSG");
    EXPECT_EQ(rows[1][2].toString(), "GDataConvert.StartConvert");
    const QStringList lines = rows[1][3].toString().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "After Conversion - Selection:P ");
    EXPECT_EQ(lines[1], "Profile:D1 Quelle:" + dir + "in.txt Ziel:" + dir + "o.txt");
    // A profile without definitions is logged all the same.
    EXPECT_TRUE(rows[2][3].toString().startsWith("After Conversion - Selection:EMPTY ")) << rows[2][3].toString().toStdString();
    EXPECT_FALSE(rows[2][3].toString().contains("Profile:"));
    EXPECT_EQ(rows[3][0].toString(), "END");
    EXPECT_EQ(rows[3][2].toString(), "GDataConvert.FormDestroy");
    EXPECT_EQ(rows[3][3].toString().trimmed(), "End qtb004");
}

TEST_F(DataConvertTest, AFailingConversionClosesTheFilesAndEndsTheProfile)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    addDefinition(QStringLiteral("P"), 1, QStringLiteral("D1"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    addDefinition(QStringLiteral("P"), 2, QStringLiteral("D2"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    GTextDatei *destination = nullptr;
    fail = [&](GDataConvert &window) {
        destination = window.DestinationFile();
        throw GConvertError(QStringLiteral("bad record"));
    };
    GDataConvert window;
    EXPECT_THROW(window.StartConvert(QStringLiteral("P")), GConvertError);
    EXPECT_EQ(runs, QStringList{"PMSER0:D1:x"});
    EXPECT_EQ(window.DestinationFile(), nullptr);
    // What was written before the failure is in the closed file.
    EXPECT_EQ(readFile(dir + "o.txt"), "PMSER0 x\r\n");
    ASSERT_NE(destination, nullptr);
}

// Lines wait in the file's buffer until it is closed, so a full disk often
// shows first at the close: the lines are lost, which ends the run as a
// failed write does, and the definitions after it do not run.
TEST_F(DataConvertTest, ADestinationThatFailsAtItsCloseEndsTheProfile)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    files.write(QStringLiteral("in.txt"), "x\r\n");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), dir + "full.txt"));
    addDefinition(QStringLiteral("P"), 1, QStringLiteral("D1"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("full.txt"));
    addDefinition(QStringLiteral("P"), 2, QStringLiteral("D2"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    GDataConvert window;
    EXPECT_THROW(window.StartConvert(QStringLiteral("P")), GAbort);
    EXPECT_EQ(runs, QStringList{"PMSER0:D1:x"});
    EXPECT_EQ(testUi()->messageTexts(),
              QStringList{"CloseFile On Close\nFile Name=" + dir + "full.txt\nMsg:I/O Error: 39 Disk Full"});
    EXPECT_EQ(readFile(dir + "o.txt"), "<missing>");
    EXPECT_EQ(window.DestinationFile(), nullptr);
}

// A source that is not there ends the run with the error of its first read
// before the destination is opened, so a "!" does not empty it.
TEST_F(DataConvertTest, AMissingSourceKeepsTheDestinationOfTheRunBefore)
{
    files.write(QStringLiteral("o.txt"), "earlier\r\n");
    addDefinition(QStringLiteral("P"), 1, QStringLiteral("D1"), QStringLiteral("PMSER0"), QStringLiteral("gone.txt"),
                  QStringLiteral("o.txt!"));
    GDataConvert window;
    EXPECT_THROW(window.StartConvert(QStringLiteral("P")), GAbort);
    EXPECT_EQ(runs, QStringList());
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts()[0].startsWith("ReadLine on File: " + dir + "gone.txt\n"))
        << testUi()->messageTexts()[0].toStdString();
    EXPECT_EQ(readFile(dir + "o.txt"), "earlier\r\n");
}

// The series conversion takes only the directory of its source side and
// the table exports take tables: a source file that is not there does not
// stop them, and their destination is made as for any run.
TEST_F(DataConvertTest, AMissingSourceFileStopsOnlyConversionsThatReadIt)
{
    for (const QString &format : {QStringLiteral("PMSER2"), QStringLiteral("ADRES"), QStringLiteral("RTFHTM")}) {
        runs.clear();
        files.write(QStringLiteral("o.txt"), "earlier\r\n");
        addDefinition(format, 1, QStringLiteral("D-") + format, format, QStringLiteral("gone.txt"),
                      QStringLiteral("o.txt!"));
        GDataConvert window;
        testUi()->clear();
        EXPECT_NO_THROW(window.StartConvert(format)) << format.toStdString();
        EXPECT_EQ(runs, QStringList{format + QStringLiteral(":D-") + format + QLatin1Char(':')});
        EXPECT_EQ(testUi()->messageTexts(), QStringList()) << format.toStdString();
        EXPECT_EQ(readFile(dir + "o.txt"), format.toUtf8() + " \r\n");
    }
}

// A definition whose destination is its own source file (by its name, a
// "!" of the destination, another path or case of its name, or a hard or
// symbolic link to it) would empty the file before it is read, or read the
// lines it appends: the run ends before the destination is opened, and the
// file keeps its lines.
TEST_F(DataConvertTest, ADestinationThatIsTheSourceFileEndsTheRunAndKeepsTheFile)
{
    QDir().mkpath(dir + "sub");
    const struct {
        QString source;
        QString destination;
    } names[] = {{"in.txt", "in.txt!"},   {"in.txt", "in.txt"},   {"in.txt", "sub/../in.txt"},
                 {"in.txt!", "in.txt"},   {"in.txt", "hard.txt!"}, {"in.txt", "hard.txt"},
                 {"in.txt", "sym.txt!"},  {"in.txt", "IN.TXT!"}};
    for (int i = 0; i < int(std::size(names)); ++i) {
        const auto &[source, destination] = names[i];
        runs.clear();
        testUi()->clear();
        files.write(QStringLiteral("in.txt"), "x\r\ny\r\n");
        // Another name of the same file, and a link that names it.
        QFile::remove(dir + "hard.txt");
        QFile::remove(dir + "sym.txt");
        const QByteArray file = QFile::encodeName(dir + "in.txt");
        ASSERT_EQ(::link(file.constData(), QFile::encodeName(dir + "hard.txt").constData()), 0);
        ASSERT_TRUE(QFile::link(dir + "in.txt", dir + "sym.txt"));
        const QString profile = QStringLiteral("P") + QString::number(i);
        addDefinition(profile, 1, profile, QStringLiteral("PMSER0"), source, destination);
        GDataConvert window;
        // The box speaks the user's language.
        const bool english = i % 2 == 1;
        G_LANGUAGE = english ? QStringLiteral("01") : QStringLiteral("00");
        EXPECT_THROW(window.StartConvert(profile), GAbort) << destination.toStdString();
        EXPECT_EQ(runs, QStringList()) << destination.toStdString();
        EXPECT_EQ(testUi()->messageTexts(),
                  QStringList{(english ? "Source and destination are the same file" : "Quelle und Ziel sind dieselbe Datei")
                              + QStringLiteral("\nFile Name=\n") + dir + destination})
            << destination.toStdString();
        EXPECT_EQ(readFile(dir + "in.txt"), "x\r\ny\r\n") << destination.toStdString();
    }
    // A conversion that does not read its source file runs as ever.
    runs.clear();
    addDefinition(QStringLiteral("SERIES"), 1, QStringLiteral("S"), QStringLiteral("PMSER2"), QStringLiteral("in.txt"),
                  QStringLiteral("in.txt"));
    GDataConvert window;
    EXPECT_NO_THROW(window.StartConvert(QStringLiteral("SERIES")));
    EXPECT_EQ(runs, QStringList{"PMSER2:S:x"});
}

TEST_F(DataConvertTest, BadRecordsReportAfterTheRun)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    addDefinition(QStringLiteral("P"), 1, QStringLiteral("D1"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    fail = [](GDataConvert &window) { window.SetErrorFlag(true); };
    GDataConvert window;
    window.StartConvert(QStringLiteral("P"));
    EXPECT_TRUE(window.ErrorFlag());
    EXPECT_EQ(window.MessageBar()->MessagePanel()->text(), "Fehler bei Konvertieren!");
    fail = nullptr;
    window.StartConvert(QStringLiteral("P"));
    EXPECT_FALSE(window.ErrorFlag());
}

TEST_F(DataConvertTest, TheNumberSeriesListOpensWhenItIsNamed)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    files.write(QStringLiteral("list.txt"), "S1001.txt\r\n");
    addDefinition(QStringLiteral("P"), 1, QStringLiteral("D1"), QStringLiteral("PMSER2"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    QString firstLine;
    fail = [&](GDataConvert &window) {
        ASSERT_TRUE(window.NrDatFile()->IsOpen());
        window.NrDatFile()->ReadLine();
        firstLine = window.NrDatFile()->RecLine();
    };
    GDataConvert window;
    GVARDefinition vars;
    vars.SetDRW(window.DRW());
    vars.SetVariable(QStringLiteral("$GVXAPATH_NRDAT"), dir);
    vars.SetVariable(QStringLiteral("$GVXANRDAT"), QStringLiteral("  list.txt "));
    window.SetVarServ(&vars);
    window.StartConvert(QStringLiteral("P"));
    EXPECT_EQ(firstLine, "S1001.txt");
}

TEST_F(DataConvertTest, AutomaticModeRunsTheProfileAndClosesByItself)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    addDefinition(QStringLiteral("AUTO"), 1, QStringLiteral("D1"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    bool closed = false;
    script = [&](GDataConvert &window) {
        EXPECT_TRUE(window.Automatic());
        EXPECT_EQ(window.Softkey()->SoftAct(), "TABWR05");
        window.DoActivate();
        EXPECT_EQ(window.width(), 1000);
        ASSERT_TRUE(window.CloseTimer()->isActive());
        EXPECT_EQ(window.CloseTimer()->interval(), 100);
        closed = QTest::qWaitFor([&] { return window.Finished(); }, 30000);
        EXPECT_EQ(window.result(), QDialog::Accepted);
        // Activated again, the window does not run the profile a second time.
        window.DoActivate();
    };
    GDRW drw;
    drw.SetIniNames();
    drw.SetActive(true);
    GVARDefinition vars;
    vars.SetDRW(&drw);
    EXPECT_EQ(RunDataConversion(nullptr, &drw, &vars, QStringLiteral("0003"), QStringLiteral("AUTO")), 0);
    EXPECT_EQ(modalRuns, 1);
    EXPECT_TRUE(closed);
    EXPECT_EQ(runs, QStringList{"PMSER0:D1:x"});
    EXPECT_EQ(AbortCode, 0);
    drw.SetActive(false);
}

TEST_F(DataConvertTest, AutomaticRunThatFailsLeavesTheWindowOpen)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    addDefinition(QStringLiteral("AUTO"), 1, QStringLiteral("D1"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    fail = [](GDataConvert &) { throw GConvertError(QStringLiteral("bad")); };
    script = [](GDataConvert &window) {
        EXPECT_THROW(window.DoActivate(), GConvertError);
        EXPECT_FALSE(window.CloseTimer()->isActive());
        EXPECT_FALSE(window.Finished());
    };
    GDataConvert window;
    window.ExecuteProfile(QStringLiteral("AUTO"));
    EXPECT_EQ(modalRuns, 1);
    // A started window does not run another profile.
    window.ExecuteProfile(QStringLiteral("OTHER"));
    EXPECT_EQ(modalRuns, 1);
    EXPECT_EQ(window.Profile(), "AUTO");
}

// Cancel, End or the window's close box while a definition runs closes the
// window: that definition is finished and closed, the later ones of the
// profile do not run.
TEST_F(DataConvertTest, CancelOrEndWhileARunIsOnRunsNoFurtherDefinition)
{
    files.write(QStringLiteral("a.txt"), "first\r\n");
    files.write(QStringLiteral("b.txt"), "second\r\n");
    addDefinition(QStringLiteral("AUTO"), 1, QStringLiteral("D1"), QStringLiteral("PMSER0"), QStringLiteral("a.txt"),
                  QStringLiteral("o1.txt"));
    addDefinition(QStringLiteral("AUTO"), 2, QStringLiteral("D2"), QStringLiteral("PMSER0"), QStringLiteral("b.txt"),
                  QStringLiteral("o2.txt"));
    const struct {
        int command;
        int abortCode;
    } cases[] = {{GDataConvert::kCmdCancel, 4}, {GDataConvert::kCmdEnd, 0}, {0, 0}};
    for (const auto &c : cases) {
        runs.clear();
        AbortCode = 0;
        QFile::remove(dir + "o1.txt");
        fail = [&](GDataConvert &window) {
            if (c.command)
                window.Command(c.command);
            else
                window.close();
        };
        script = [](GDataConvert &window) {
            // Shown, the window runs the profile and can be closed.
            window.show();
            EXPECT_TRUE(window.Finished());
            EXPECT_FALSE(window.CloseTimer()->isActive());
        };
        GDataConvert window;
        window.ExecuteProfile(QStringLiteral("AUTO"));
        EXPECT_EQ(runs, QStringList{"PMSER0:D1:first"}) << c.command;
        EXPECT_EQ(readFile(dir + "o1.txt"), "PMSER0 first\r\n") << c.command;
        EXPECT_FALSE(QFile::exists(dir + "o2.txt")) << c.command;
        EXPECT_EQ(window.result(), QDialog::Rejected) << c.command;
        EXPECT_EQ(AbortCode, c.abortCode) << c.command;
    }
}

// Cancel pressed while an automatic run lets the window's events through
// closes the window before its modal loop has begun; a run that then fails
// starts no close timer, and the loop must end all the same.
TEST_F(DataConvertTest, AutomaticRunCancelledAndThenFailedEndsItsModalLoop)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    addDefinition(QStringLiteral("AUTO"), 1, QStringLiteral("D1"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    fail = [](GDataConvert &window) {
        window.Command(GDataConvert::kCmdCancel);
        throw GConvertError(QStringLiteral("bad"));
    };
    bool timedOut = false;
    script = [&](GDataConvert &window) {
        EXPECT_THROW(window.DoActivate(), GConvertError);
        EXPECT_TRUE(window.Finished());
        EXPECT_FALSE(window.CloseTimer()->isActive());
        // The loop as the window's own modal run has it; a watchdog ends it
        // when nothing else does.
        QTimer::singleShot(30000, &window, [&] {
            timedOut = true;
            window.done(QDialog::Rejected);
        });
        window.exec();
    };
    GDataConvert window;
    window.ExecuteProfile(QStringLiteral("AUTO"));
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(AbortCode, 4);
}

TEST_F(DataConvertTest, InteractiveRunsTheTypedProfileUntilCancelled)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    addDefinition(QStringLiteral("HAND"), 1, QStringLiteral("D1"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    script = [&](GDataConvert &window) {
        EXPECT_FALSE(window.Automatic());
        window.DoActivate();
        EXPECT_EQ(window.Edit()->InputVirtual(), window.InputField());
        EXPECT_EQ(window.InputField()->ObjNumber(), GDataConvert::kInputObject);
        window.Edit()->setText(QStringLiteral("HAND"));
        window.Command(GDataConvert::kCmdUp);
        EXPECT_EQ(window.Edit()->text(), "");
        window.Edit()->setText(QStringLiteral("HAND"));
        window.Command(GDataConvert::kCmdEnter);
        EXPECT_EQ(window.InputField()->Caption(), "HAND");
        window.Command(GDataConvert::kCmdExecute);
        window.Command(GDataConvert::kCmdExecute);
        EXPECT_FALSE(window.Finished());
        window.Command(GDataConvert::kCmdCancel);
        EXPECT_TRUE(window.Finished());
    };
    // The job runner keeps its instance number for the windows it opens.
    const int portFixed = PortFixed;
    PortFixed = 1;
    EXPECT_EQ(RunDataConversion(nullptr, nullptr, nullptr, QStringLiteral("0007"), QString()), 0);
    PortFixed = portFixed;
    EXPECT_EQ(modalRuns, 1);
    EXPECT_EQ(G_PORT, "0007");
    EXPECT_EQ(runs, (QStringList{"PMSER0:D1:x", "PMSER0:D1:x"}));
    EXPECT_EQ(AbortCode, 4);
}

// Execute pressed again while a run lets the window's events through
// starts no second run over the first one's open files: the first run goes
// on with its source and destination and writes all its lines.
TEST_F(DataConvertTest, ExecutePressedWhileARunIsOnStartsNoSecondRun)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    addDefinition(QStringLiteral("HAND"), 1, QStringLiteral("D1"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt!"));
    int presses = 0;
    fail = [&](GDataConvert &window) {
        if (presses++ > 0)
            return;
        window.Command(GDataConvert::kCmdExecute);
        ASSERT_NE(window.DestinationFile(), nullptr);
        window.DestinationFile()->WriteLine(QStringLiteral("after"));
    };
    script = [&](GDataConvert &window) {
        window.DoActivate();
        window.Edit()->setText(QStringLiteral("HAND"));
        window.Command(GDataConvert::kCmdEnter);
        window.Command(GDataConvert::kCmdExecute);
        window.Command(GDataConvert::kCmdEnd);
    };
    GDataConvert window;
    window.Execute(G_PORT);
    EXPECT_EQ(runs, QStringList{"PMSER0:D1:x"});
    EXPECT_EQ(readFile(dir + "o.txt"), "PMSER0 x\r\nafter\r\n");
}

// A run that ends with an exception leaves the window free for the next
// Execute, which runs the profile again.
TEST_F(DataConvertTest, ARunThatFailedCanBeStartedAgain)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    addDefinition(QStringLiteral("HAND"), 1, QStringLiteral("D1"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt!"));
    fail = [&](GDataConvert &) {
        if (runs.size() == 1)
            throw GConvertError(QStringLiteral("bad record"));
    };
    script = [&](GDataConvert &window) {
        window.DoActivate();
        window.Edit()->setText(QStringLiteral("HAND"));
        window.Command(GDataConvert::kCmdEnter);
        EXPECT_THROW(window.Command(GDataConvert::kCmdExecute), GConvertError);
        EXPECT_EQ(window.DestinationFile(), nullptr);
        window.Command(GDataConvert::kCmdExecute);
        window.Command(GDataConvert::kCmdEnd);
    };
    GDataConvert window;
    window.Execute(G_PORT);
    EXPECT_EQ(runs, (QStringList{"PMSER0:D1:x", "PMSER0:D1:x"}));
    EXPECT_EQ(readFile(dir + "o.txt"), "PMSER0 x\r\n");
}

TEST_F(DataConvertTest, TheEndKeyClosesWithoutCancelling)
{
    script = [](GDataConvert &window) {
        window.DoActivate();
        window.Command(GDataConvert::kCmdEnd);
        EXPECT_TRUE(window.Finished());
    };
    GDataConvert window;
    window.Execute(G_PORT);
    EXPECT_EQ(AbortCode, 0);
}

// Esc is no command of the window: it neither closes it nor cancels.
TEST_F(DataConvertTest, EscKeepsTheWindowOpen)
{
    script = [](GDataConvert &window) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(window.Edit(), Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.Finished());
        EXPECT_EQ(AbortCode, 0);
        QTest::keyClick(window.Edit(), Qt::Key_End);
        EXPECT_TRUE(window.Finished());
    };
    GDataConvert window;
    window.Execute(G_PORT);
    EXPECT_EQ(modalRuns, 1);
    EXPECT_EQ(AbortCode, 0);
}

TEST_F(DataConvertTest, AParameterFileGivesEveryKeyOfItsSections)
{
    for (const char *ending : {"", "\r\n"}) {
        files.write(QStringLiteral("params.ini"),
                    QByteArray("# comment\r\nTOP=1\r\n\r\n  [FIRST]  \r\nA=x=y\r\n[SECOND] rest\r\nB = 2 \r\nLAST=end")
                        + ending);
        GDataConvert window;
        GVARDefinition vars;
        vars.SetDRW(window.DRW());
        ASSERT_TRUE(vars.SetVariable(QStringLiteral("$GVXAFILEDSTPATH"), dir + "params.ini"));
        window.SetVarServ(&vars);
        GParams list;
        ASSERT_TRUE(window.ReadParamFile(list, QStringLiteral("GVXAFILEDSTPATH")));
        ASSERT_EQ(list.Count(), 4);
        GParam *param = nullptr;
        ASSERT_TRUE(list.FindParam(QString(), QStringLiteral("TOP"), param));
        EXPECT_EQ(param->Value.toString(), "1");
        ASSERT_TRUE(list.FindParam(QStringLiteral("FIRST"), QStringLiteral("A"), param));
        EXPECT_EQ(param->Value.toString(), "x=y");
        ASSERT_TRUE(list.FindParam(QStringLiteral("SECOND"), QStringLiteral("B "), param));
        EXPECT_EQ(param->Value.toString(), " 2");
        ASSERT_TRUE(list.FindParam(QStringLiteral("SECOND"), QStringLiteral("LAST"), param)) << ending;
        EXPECT_EQ(param->Value.toString(), "end");
    }
}

}  // namespace

namespace {

TEST_F(DataConvertTest, TheHelpKeyFollowsTheFieldsHelpDefinition)
{
    GDSAdmParam store;
    GDataConvert window;
    store.SetDRW(window.DRW());
    const auto write = [&](const QString &verwend, const QString &master, const QString &section,
                           const QStringList &lines, const QString &type) {
        store.UserName = QStringLiteral("ADMIN");
        store.Verwend = verwend;
        store.Master = master;
        store.Lfdnr = 1;
        store.Slave = section;
        store.IniValue = lines;
        store.IniTyp = type;
        ASSERT_TRUE(store.WriteParamRecord(0)) << G_DB_ERRTEXT.toStdString();
    };
    window.FormActivate();
    window.DoActivate();
    EXPECT_EQ(window.Softkey()->SKeyMode().at(0), QLatin1Char('1'));

    write(QStringLiteral("005001"), QStringLiteral("IPEDNR"), QStringLiteral("HELP"),
          {QStringLiteral("VERWEND=005001"), QStringLiteral("MASTER=PROFILES"), QStringLiteral("SLAVE=T0180")},
          QString());
    write(QStringLiteral("005001"), QStringLiteral("PROFILES"), QStringLiteral("T0180"),
          {QStringLiteral("TABLE=gtab000"), QStringLiteral("FIELD=tab_arg")}, QStringLiteral("HLPFIELD"));
    GDataConvert helped;
    helped.FormActivate();
    helped.DoActivate();
    EXPECT_EQ(helped.HelpList().Master, "PROFILES");
    EXPECT_EQ(helped.Softkey()->SKeyMode().at(0), QLatin1Char('0'));
}

// At left 200, top 200 of the work area's screen, also when that screen does
// not lie at the desktop's corner (a second run of these tests has it left of
// and above the corner).
TEST_F(DataConvertTest, ComesUpOnItsScreen)
{
    const GDataConvert window;
    EXPECT_TRUE(LiesOnThePrimaryScreen(window));
    EXPECT_EQ(window.geometry(), QRect(WorkAreaScreenOrigin + QPoint(200, 200), QSize(500, 600)));
}

TEST_F(DataConvertTest, OnlyCancelActsWhileAnotherSoftKeySetIsShown)
{
    files.write(QStringLiteral("in.txt"), "x\r\n");
    addDefinition(QStringLiteral("P"), 1, QStringLiteral("D1"), QStringLiteral("PMSER0"), QStringLiteral("in.txt"),
                  QStringLiteral("o.txt"));
    GDataConvert window;
    window.FormActivate();
    EXPECT_EQ(window.geometry().topLeft(), QPoint(200, 200));
    window.InputField()->SetCaption(QStringLiteral("P"));
    window.Softkey()->SetSoftkeys(QStringLiteral("MSGWI"));
    window.Command(GDataConvert::kCmdExecute);
    window.Command(GDataConvert::kCmdEnd);
    EXPECT_EQ(runs, QStringList());
    EXPECT_FALSE(window.Finished());
    window.Command(GDataConvert::kCmdCancel);
    EXPECT_TRUE(window.Finished());
    EXPECT_EQ(AbortCode, 4);
}

TEST_F(DataConvertTest, WhileStartedItsHandlerShowsExceptionsInABox)
{
    auto window = std::make_unique<GDataConvert>();
    window->FormActivate();
    testUi()->clear();
    HandleException(GConvertError(QStringLiteral("bad value")));
    HandleException(GAbort());
    EXPECT_EQ(testUi()->messageTexts(), QStringList{"bad value"});
    EXPECT_EQ(messageWindows, QStringList());
}

TEST_F(DataConvertTest, APictureOfTheWindow)
{
    script = [](GDataConvert &window) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.width(), 1000);
        EXPECT_TRUE(window.Edit()->isVisible());
        QDir().mkpath(QStringLiteral(VOXA_SCREENSHOT_DIR));
        EXPECT_TRUE(window.grab().save(QStringLiteral(VOXA_SCREENSHOT_DIR) + QStringLiteral("/dataconvert.png")));
        // F4 lies on CANCEL.
        QTest::keyClick(&window, Qt::Key_F4);
        EXPECT_TRUE(window.Finished());
    };
    GDataConvert window;
    window.Execute(G_PORT);
    EXPECT_EQ(modalRuns, 1);
    EXPECT_EQ(AbortCode, 4);
}

}  // namespace
