// The job runner over a real installation: job lines in the application
// code table, programs started as real processes, the conversion window and
// the dialogs answered by their runners.

#include "tfrm_jbm.h"

#include "gcaption.h"
#include "gconversiontable.h"
#include "gdataconvert.h"
#include "gdrw.h"
#include "gdsadmparam.h"
#include "gerrors.h"
#include "gfrmnrdat.h"
#include "gmessagebar.h"
#include "gvardefinition.h"
#include "jbmprtest.h"
#include "gdsinplist.h"
#include "gpinputvirtual.h"
#include "tgdat_erf.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace {

class JobRunnerTest : public JobProgramTest {
protected:
    void SetUp() override
    {
        JobProgramTest::SetUp();
        appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
        m_convertRunner = SetDataConvertRunner([this](GDataConvert &window) {
            conversions.append(window.Automatic() ? window.Profile() : QStringLiteral("<interactive>"));
            if (convertScript)
                convertScript(window);
        });
        dir = files.path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        SetDataConvertRunner(m_convertRunner);
        PortFixed = 0;
        appl.reset();
        JobProgramTest::TearDown();
    }

    void addLine(const QString &job, int lfdNr, const QString &line)
    {
        appl->exec(QStringLiteral("INSERT INTO atab000 (tab, tab_arg, lfdnr, funktion) VALUES ('PJ100', ?, ?, ?)"),
                   {job, lfdNr, line});
    }

    // An executable script of the test's own in the test folder; its path.
    QString script(const QString &name, const QByteArray &text) const
    {
        const QString path = dir + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size()) << path.toStdString();
        file.close();
        EXPECT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        return path;
    }

    // The texts the job painted onto the window, in list order.
    static QStringList texts(TFRM_JBM &window)
    {
        QStringList result;
        for (int i = 0; i < window.WindowTexts().Count(); ++i) {
            GParams *text = window.WindowTexts().Items(i);
            result.append(text->Items(0)->Value.toString() + QLatin1Char(',') + text->Items(1)->Value.toString()
                          + QLatin1Char(',') + text->Items(2)->Value.toString());
        }
        return result;
    }

    std::shared_ptr<platform::db::Connection> appl;
    TestDir files;
    QString dir;
    QStringList conversions;
    std::function<void(GDataConvert &)> convertScript;

private:
    GDataConvertRunner m_convertRunner;
};

TEST_F(JobRunnerTest, ParsesJobLinesIntoCommandAndParameters)
{
    struct Case {
        const char *line;
        const char *command;
        QStringList params;
    } const cases[] = {
        {"MSG BAR two words", "MSG", {"BAR", "two", "words"}},
        {"MSG BAR \"two words\"", "MSG", {"BAR", "two words"}},
        {"MSG JBM 2  5 \"\" x", "MSG", {"JBM", "2", "5", "x"}},
        {"VAR $GVXAPROGARG=A B  C", "VAR", {"$GVXAPROGARG=A B  C"}},
        {"*MSG BAR x", "*", {}},
        {"RUN prog.exe -a &", "RUN", {"prog.exe", "-a", "&"}},
        {"STP", "STP", {}},
        {"msg BAR x", "msg", {"BAR", "x"}},
        {"", "", {}},
    };
    for (const Case &c : cases) {
        GParams params;
        EXPECT_EQ(TFRM_JBM::ParseJobLine(QString::fromUtf8(c.line), params), QString::fromUtf8(c.command)) << c.line;
        QStringList words;
        for (int i = 0; i < params.Count(); ++i) {
            EXPECT_EQ(params.Items(i)->Name, "JOBPARAM");
            words.append(params.Items(i)->Value.toString());
        }
        EXPECT_EQ(words, c.params) << c.line;
    }
}

// The installation variables are the start-up's: its drive, and the paths
// it put that drive in front of, whatever drive type is configured.
TEST_F(JobRunnerTest, TheInstallationVariablesHoldTheStartupDriveAndPaths)
{
    const QByteArray groupFile = readFile(installation.file(QStringLiteral("lib/gen004.ggg"))).toUtf8();
    for (const char *type : {"0", "1", "2"}) {
        SCOPED_TRACE(type);
        installation.write(QStringLiteral("lib/gen004.ggg"), groupFile + "\n$G_DRIVE_TYP     " + type + "\n");
        TFRM_JBM window;
        EXPECT_EQ(window.VarServ()->GetVariable(QStringLiteral("$GVXALW0")).toString(), "X:");
        EXPECT_EQ(window.VarServ()->GetVariable(QStringLiteral("$GVXAPATH_LOCAL")).toString(), "X:\\");
        EXPECT_EQ(window.VarServ()->GetVariable(QStringLiteral("$GVXAPATH_APPL")).toString(), "X:\\bin\\");
    }
}

TEST_F(JobRunnerTest, RunsTheLinesInTheOrderOfTheirRunningNumbersAndEnds)
{
    addLine("J1", 30, "MSG JBM 3 1 third");
    addLine("J1", 10, "MSG JBM 1 1 first");
    addLine("J1", 20, "   * MSG JBM 9 9 comment");
    addLine("J1", 25, "msg JBM 9 9 lower");
    addLine("J1", 27, "MSG JBM 2 1 \"$GVXAPATH_LOCAL\"");
    // A longer job name that begins with the name is another job.
    addLine("J10", 5, "MSG JBM 9 9 other");
    TFRM_JBM window({QStringLiteral("JOB"), QStringLiteral("J1")});
    int exits = 0;
    window.SetExitAction([&] { ++exits; });
    window.FormActivate();
    EXPECT_EQ(texts(window), (QStringList{"1,1,first", "2,1," + G_PATH_LOCAL, "3,1,third"}));
    EXPECT_EQ(PortFixed, 1);
    ASSERT_TRUE(window.JbmTimer()->isActive());
    EXPECT_EQ(window.JbmTimer()->interval(), 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return exits == 1; }, 30000));
    EXPECT_FALSE(window.DRW()->Active());
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

TEST_F(JobRunnerTest, ALastLineAtRunningNumberZeroRunsOnceAndAJobWithoutRowsRunsNothing)
{
    addLine("ZERO", 0, "MSG JBM 1 1 once");
    addLine("ZEROX", 1, "MSG JBM 1 1 longer");
    for (const char *name : {"ZERO", "ZER", ""}) {
        TFRM_JBM window;
        window.RunJob(QString::fromUtf8(name));
        EXPECT_EQ(texts(window), QString::fromUtf8(name) == "ZERO" ? QStringList{"1,1,once"} : QStringList()) << name;
    }
}

TEST_F(JobRunnerTest, BarMessagesShowOneWordUnlessQuotedAndVariablesExpand)
{
    addLine("J", 1, "VAR $GVXAPROGARG=Profil-A");
    addLine("J", 2, "MSG BAR two words");
    TFRM_JBM window;
    window.RunJob(QStringLiteral("J"));
    EXPECT_EQ(window.MessageBar()->MessagePanel()->text(), "two");
    EXPECT_EQ(window.VarServ()->GetVariable(QStringLiteral("GVXAPROGARG")).toString(), "Profil-A");

    GParams params;
    TFRM_JBM::ParseJobLine(QStringLiteral("MSG BAR \"two words: $GVXAPROGARG\""), params);
    window.CmdMsg(params);
    EXPECT_EQ(window.MessageBar()->MessagePanel()->text(), "two words: Profil-A");

    params.Clear();
    TFRM_JBM::ParseJobLine(QStringLiteral("MSG WIN \"in a window\""), params);
    window.CmdMsg(params);
    EXPECT_EQ(messageWindows, QStringList{"in a window"});
    // Lines too short for their form do nothing.
    for (const char *line : {"MSG", "MSG BAR", "MSG JBM 1", "MSG XYZ text", "RUN"}) {
        params.Clear();
        const QString command = TFRM_JBM::ParseJobLine(QString::fromUtf8(line), params);
        EXPECT_NO_THROW(command == "RUN" ? window.CmdRun(params) : window.CmdMsg(params)) << line;
    }
    EXPECT_EQ(messageWindows.size(), 1);
}

TEST_F(JobRunnerTest, WindowTextsAreDrawnOnTheirGridPlace)
{
    TFRM_JBM window;
    // 214748365 rows or columns of 20 pixels lie 4 pixels beyond the int range.
    for (const char *line : {"MSG JBM 2 5 \"Mark\"", "MSG JBM x 1 \"no place\"", "MSG JBM 214748365 0 far",
                             "MSG JBM 0 214748365 far", "MSG JBM -214748365 0 far"}) {
        GParams params;
        TFRM_JBM::ParseJobLine(QString::fromUtf8(line), params);
        window.CmdMsg(params);
    }
    const QColor background(Qt::white);
    const auto draw = [&] {
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(background);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        window.PaintTexts(painter);
        return image;
    };
    // Every repaint draws the texts again, the same way.
    const QImage first = draw();
    EXPECT_EQ(draw(), first);
    int left = first.width();
    int top = first.height();
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (first.pixelColor(x, y).lightness() < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    EXPECT_GE(left, 100);
    EXPECT_LT(left, 110);
    EXPECT_GE(top, 40);
    EXPECT_LT(top, 60);
}

TEST_F(JobRunnerTest, ProgramsStartWithOrWithoutWaitingAndAFailedStartIsReported)
{
    // The paths are quoted for the shell: the temporary folder may hold blanks.
    addLine("J", 1, "RUN /bin/sh -c \"echo done > '" + dir + "waited.txt'\"");
    // The second program writes once the test has looked (or after 30 s):
    // no fixed pause that a loaded machine could outlast.
    addLine("J", 2, "RUN /bin/sh -c \"cd '" + dir + "' && timeout 30 sh -c 'until [ -e gate ]; do sleep 0.1; done'; "
                    "echo late > late.txt\" &");
    addLine("J", 3, "RUN /nonexistent/program.exe $GVXAPATH_LOCAL");
    addLine("J", 4, "MSG JBM 1 1 after");
    TFRM_JBM window;
    window.RunJob(QStringLiteral("J"));
    // The first start was waited for, the second was not.
    EXPECT_EQ(readFile(dir + "waited.txt"), "done\n");
    EXPECT_FALSE(QFile::exists(dir + "late.txt"));
    QFile gate(dir + "gate");
    ASSERT_TRUE(gate.open(QIODevice::WriteOnly));
    gate.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return readFile(dir + "late.txt") == "late\n"; }, 30000));
    const QString failed = "/nonexistent/program.exe " + G_PATH_LOCAL;
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().first().contains(failed)) << testUi()->messageTexts().first().toStdString();
    EXPECT_TRUE(window.MessageBar()->MessagePanel()->text().contains(failed));
    // The job went on after the failed start.
    EXPECT_EQ(texts(window), QStringList{"1,1,after"});
    // Copy, delete and move are no programs.
    GParams params;
    TFRM_JBM::ParseJobLine(QStringLiteral("RUN COPY a b"), params);
    window.CmdRun(params);
    EXPECT_EQ(testUi()->messageTexts().size(), 1);
}

// The failed start names the command line as it stands, also when the
// line itself holds a placeholder mark.
TEST_F(JobRunnerTest, AFailedStartShowsItsCommandLineOnce)
{
    addLine("J", 1, "RUN /nonexistent/program.exe a#0b");
    TFRM_JBM window;
    window.RunJob(QStringLiteral("J"));
    const QString failed = QStringLiteral("/nonexistent/program.exe a#0b");
    const QString expected = window.DRW()->GetMsgText(QStringLiteral("M000000023")).replace("#0", failed);
    ASSERT_NE(expected, failed);
    EXPECT_EQ(testUi()->messageTexts(), QStringList{expected});
}

TEST_F(JobRunnerTest, AQuotedWordReachesTheProgramAsOneArgumentExactly)
{
    // A script of the test's own that writes each argument after the first
    // into the file the first names, one per line.
    const QString args =
        script("args.sh", "#!/bin/sh\nout=$1; shift; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$out\"\n");
    struct Case {
        const char *words;
        const char *arguments;
    } const cases[] = {
        {"\"a b\" c", "[a b]\n[c]\n"},
        {"\"C:\\My Dir\\\" next", "[C:\\My Dir\\]\n[next]\n"},
        {"\"tab\there\" x", "[tab\there]\n[x]\n"},
        {"\"x\\\\ y\\\\\" z", "[x\\\\ y\\\\]\n[z]\n"},
        // Without a closing quote the rest of the line is one word, its quote kept.
        {"\"unclosed text", "[\"unclosed text]\n"},
        {"\"ends in \\\"x", "[ends in \\]\n[x]\n"},
        // A quoted word keeps its variables and stays one argument after they
        // are expanded. Before, a variable at the end of the word took the
        // closing quote into its name (and gave 0), so the words after it
        // joined the argument; a value's quote ended the quoted part early.
        {"\"-o $GVXAPROGARG\" lit", "[-o my \"odd\" file.txt]\n[lit]\n"},
        {"\"pre $GVXAPROGARG post\" lit", "[pre my \"odd\" file.txt post]\n[lit]\n"},
        {"\"$GVXAPROGARG +.bak\" lit", "[my \"odd\" file.txt.bak]\n[lit]\n"},
        // Plain words still join across the blank.
        {"x $GVXAPATH_LOCAL +tmp", "[x]\n[X:\\tmp]\n"},
        // A value joined by "+" to a quoted word makes one argument with it;
        // a "+" that follows no variable stays a word of its own.
        {"$GVXAPATH_LOCAL + \"my file.txt\" lit", "[X:\\my file.txt]\n[lit]\n"},
        {"x $GVXAPATH_LOCAL + \"a b\" + \"c d\"", "[x]\n[X:\\a b]\n[+]\n[c d]\n"},
        {"x + \"a b\"", "[x]\n[+]\n[a b]\n"},
        {"+ \"a b\"", "[+]\n[a b]\n"},
    };
    TFRM_JBM window;
    ASSERT_TRUE(window.VarServ()->SetVariable(QStringLiteral("$GVXAPROGARG"), QStringLiteral("my \"odd\" file.txt")));
    ASSERT_TRUE(window.VarServ()->SetVariable(QStringLiteral("$GVXAPATH_LOCAL"), QStringLiteral("X:\\")));
    for (const Case &c : cases) {
        QFile::remove(dir + "out.txt");
        GParams params;
        TFRM_JBM::ParseJobLine("RUN \"" + args + "\" \"" + dir + "out.txt\" " + QString::fromUtf8(c.words), params);
        window.CmdRun(params);
        EXPECT_EQ(readFile(dir + "out.txt"), QString::fromUtf8(c.arguments)) << c.words;
    }
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

// A job that the programs above this one are running is not run again
// (it would start itself without end); the list of running jobs is as
// before once a job ends. A line of the list counts only while its job
// program is above this one: a value from elsewhere stops no first run.
TEST_F(JobRunnerTest, AJobAlreadyRunningAboveIsNotRunAgain)
{
    addLine("J", 1, "MSG JBM 1 1 ran");
    const QString parent = QString::number(getppid()) + ' ';
    struct Case {
        QString list;
        bool runs;
    } const cases[] = {
        {parent + "OTHER\n" + parent + "J", false},
        {parent + "OTHER", true},
        {"", true},
        {"J", true},
        {"OTHER\nJ", true},
        {"x J", true},
        // Not above: this process itself, and one that does not run.
        {QString::number(QCoreApplication::applicationPid()) + " J", true},
        {"999999999 J", true},
        // A name is the whole rest of the line.
        {parent + "J K", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        qputenv("VOXA_RUNNING_JOBS", c.list.toUtf8());
        {
            TFRM_JBM window;
            window.RunJob(QStringLiteral("J"));
            EXPECT_EQ(texts(window), c.runs ? QStringList{"1,1,ran"} : QStringList());
            const QString bar = window.MessageBar()->MessagePanel()->text();
            if (!c.runs) {
                EXPECT_TRUE(bar.contains("J")) << bar.toStdString();
            }
            EXPECT_EQ(testUi()->messageTexts(), QStringList());
        }
        EXPECT_EQ(qgetenv("VOXA_RUNNING_JOBS"), c.list.toUtf8());
    }
    qunsetenv("VOXA_RUNNING_JOBS");
}

// A program the job waits for runs below it and finds it running; one not
// waited for runs beside it: it, and the programs it starts after the job
// has ended (a start menu, the job started again for its next round), find
// no running jobs.
TEST_F(JobRunnerTest, AProgramNotWaitedForDoesNotFindTheJobRunning)
{
    // Writes the list it finds, or "none", into the file it is given.
    const QString jobs = script(
        "jobs.sh", "#!/bin/sh\nprintf '[%s]' \"${VOXA_RUNNING_JOBS-none}\" > \"$1.part\" && mv \"$1.part\" \"$1\"\n");
    addLine("J", 1, "RUN \"" + jobs + "\" \"" + dir + "waited.txt\"");
    addLine("J", 2, "RUN \"" + jobs + "\" \"" + dir + "beside.txt\" &");
    const QByteArray above = QByteArray::number(getppid()) + " OTHER";
    qputenv("VOXA_RUNNING_JOBS", above);
    {
        TFRM_JBM window;
        window.RunJob(QStringLiteral("J"));
    }
    EXPECT_EQ(readFile(dir + "waited.txt").toUtf8(),
              "[" + above + "\n" + QByteArray::number(QCoreApplication::applicationPid()) + " J]");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(dir + "beside.txt"); }, 30000));
    EXPECT_EQ(readFile(dir + "beside.txt"), "[none]");
    EXPECT_EQ(qgetenv("VOXA_RUNNING_JOBS"), above);
    qunsetenv("VOXA_RUNNING_JOBS");
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

TEST_F(JobRunnerTest, APauseShowsItsMessageWithTheJobAndLine)
{
    addLine("PAUSE", 7, "STP");
    TFRM_JBM window;
    window.RunJob(QStringLiteral("PAUSE"));
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    const QString text = testUi()->messageTexts().first();
    EXPECT_TRUE(text.contains("PAUSE")) << text.toStdString();
    EXPECT_TRUE(text.contains(" 7")) << text.toStdString();
    EXPECT_EQ(window.VarServ()->GetVariable(QStringLiteral("$GVXAJOBLINE")).toString(), "7");
}

TEST_F(JobRunnerTest, AConversionTheUserCancelledEndsTheJob)
{
    addLine("J", 1, "RUN D01000");
    addLine("J", 2, "MSG JBM 1 1 never");
    convertScript = [](GDataConvert &window) { window.Command(GDataConvert::kCmdCancel); };
    TFRM_JBM window({QStringLiteral("JOB"), QStringLiteral("J")});
    window.SetExitAction([] {});
    window.FormActivate();
    EXPECT_EQ(conversions, QStringList{"<interactive>"});
    EXPECT_EQ(AbortCode, 4);
    EXPECT_EQ(texts(window), QStringList());
    EXPECT_TRUE(window.JbmTimer()->isActive());
}

TEST_F(JobRunnerTest, ClosingTheWindowDuringAJobRunsNoFurtherLine)
{
    // The bar of the first line lets the window's events through: the user
    // closes the window then.
    addLine("J", 1, "MSG BAR first");
    addLine("J", 2, "MSG JBM 1 1 never");
    addLine("J", 3, "STP");
    TFRM_JBM window({QStringLiteral("JOB"), QStringLiteral("J")});
    window.SetExitAction([] {});
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    window.FormActivate();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(texts(window), QStringList());
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

TEST_F(JobRunnerTest, RunLinesStartTheNamedConversionAndTheNumberSeriesEditor)
{
    addLine("J", 1, "VAR $GVXAPROGARG=PROF");
    addLine("J", 2, "RUN D01000");
    addLine("J", 3, "RUN E05000");
    int editors = 0;
    const GFRMNrDatRunner saved = SetNrDatRunner([&](GFRMNrDat &) { ++editors; });
    TFRM_JBM window;
    window.RunJob(QStringLiteral("J"));
    SetNrDatRunner(saved);
    EXPECT_EQ(conversions, QStringList{"PROF"});
    EXPECT_EQ(editors, 1);
}

// A job that takes the address table out to vCards and reads the cards back
// into an address CSV: the second conversion of the job runs as the first,
// and the cards the export writes are the cards the import reads.
TEST_F(JobRunnerTest, AJobExportsAddressesAndReadsTheCardsBack)
{
    appl->exec(QStringLiteral("CREATE TABLE kunde (pnummer INTEGER PRIMARY KEY%1)").arg(addressColumns(true)));
    appl->exec(QStringLiteral("INSERT INTO kunde (pnummer, name, vorname, strasse, ort, plz, telefon1, email1) "
                              "VALUES (7, 'Muster', 'Anna', 'Weg 1', 'Bern', '3000', '031 1', 'a@example.org')"));
    addDefinition(QStringLiteral("OUT"), 1, QStringLiteral("OUT1"), profileSide("ADRES", "T", "vxadaten", "kunde"),
                  profileSide("PSION5", "F", dir, "cards.vcf!"));
    addDefinition(QStringLiteral("IN"), 1, QStringLiteral("IN1"), profileSide("PSION5", "F", dir, "cards.vcf"),
                  profileSide("CSV", "F", dir, "back.csv!"));
    addLine("J", 1, "VAR $GVXAPROGARG=OUT");
    addLine("J", 2, "RUN D01000");
    addLine("J", 3, "VAR $GVXAPROGARG=IN");
    addLine("J", 4, "RUN D01000");
    convertScript = [](GDataConvert &window) {
        window.DoActivate();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.Finished(); }, 30000));
    };
    TFRM_JBM window;
    window.RunJob(QStringLiteral("J"));
    EXPECT_EQ(conversions, (QStringList{"OUT", "IN"}));
    EXPECT_EQ(AbortCode, 0);
    QFile back(dir + "back.csv");
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(back.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    // A field empty in the table goes out as one blank and comes back so;
    // TELEFON7, FAX2 and KZTYP have no place on a card.
    EXPECT_EQ(lines[1].toStdString(), "7;Muster;Anna; ; ; ;031 1; ; ;; ; ;; ;a@example.org; ;Bern;3000;Weg 1; ;;");
    EXPECT_TRUE(messageWindows.isEmpty()) << messageWindows.join('|').toStdString();
}

TEST_F(JobRunnerTest, RunTypeDtcRunsTheProfileOrTheInteractiveWindow)
{
    struct Case {
        QStringList arguments;
        QStringList conversions;
    } const cases[] = {
        {{"DTC", "PROF"}, {"PROF"}},
        {{"DTC"}, {"<interactive>"}},
        {{"DTC", ""}, {"<interactive>"}},
        {{"XYZ", "PROF"}, {}},
    };
    for (const Case &c : cases) {
        conversions.clear();
        TFRM_JBM window(c.arguments);
        int exits = 0;
        window.SetExitAction([&] { ++exits; });
        window.FormActivate();
        EXPECT_EQ(conversions, c.conversions) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return exits == 1; }, 30000));
    }
}

TEST_F(JobRunnerTest, WithoutArgumentsItAsksAndACancelledDialogRunsNothing)
{
    addLine("J", 1, "MSG JBM 1 1 never");
    int dialogs = 0;
    const GDatInputRunner saved = SetDatInputRunner([&](TGDAT_ERF &dialog) {
        ++dialogs;
        dialog.SoftKeyPress(4);
    });
    TFRM_JBM window;
    int exits = 0;
    window.SetExitAction([&] { ++exits; });
    window.FormActivate();
    SetDatInputRunner(saved);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(texts(window), QStringList());
    EXPECT_EQ(conversions, QStringList());
    EXPECT_TRUE(QTest::qWaitFor([&] { return exits == 1; }, 30000));
}

TEST_F(JobRunnerTest, AConfirmedDialogRunsTheEnteredJob)
{
    addLine("ASKED", 1, "MSG JBM 1 1 asked");
    // The medium's input form of run type and name.
    const QStringList names{"PROGTYPE", "PROGPARAM1", "PROGPARAM2", "PROGPARAM3", "PROGPARAM4", "PROGPARAM5"};
    TFRM_JBM window;
    QStringList fields;
    const GDatInputRunner saved = SetDatInputRunner([&](TGDAT_ERF &dialog) {
        GDSINPList *list = dialog.DataList();
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->EditList().Count(); ++i)
            fields.append(list->EditList().Items(i)->FieldName());
        ASSERT_GE(list->EditList().Count(), 2);
        list->EditList().Items(0)->SetCaption(QStringLiteral("JOB"));
        list->EditList().Items(1)->SetCaption(QStringLiteral("  ASKED "));
        dialog.SoftKeyPress(11);
    });
    window.SetExitAction([] {});
    window.FormActivate();
    SetDatInputRunner(saved);
    EXPECT_EQ(fields, names);
    EXPECT_EQ(texts(window), QStringList{"1,1,asked"});
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

TEST_F(JobRunnerTest, AnExceptionOfAJobLineEndsTheJobAndKeepsTheWindowOpen)
{
    addLine("J", 1, "VAR $GVXAPROGARG=PROF");
    addLine("J", 2, "RUN D01000");
    addLine("J", 3, "MSG JBM 1 1 never");
    convertScript = [](GDataConvert &) { throw GConvertError(QStringLiteral("bad record")); };
    TFRM_JBM window({QStringLiteral("JOB"), QStringLiteral("J")});
    window.SetExitAction([] { FAIL() << "the program ended"; });
    window.FormActivate();
    EXPECT_EQ(messageWindows, QStringList{"bad record"});
    EXPECT_EQ(texts(window), QStringList());
    EXPECT_FALSE(window.JbmTimer()->isActive());
    EXPECT_TRUE(window.isVisible());
    // The window's handler is in force again for what comes later.
    HandleException(GConvertError(QStringLiteral("later")));
    EXPECT_EQ(messageWindows, (QStringList{"bad record", "later"}));
}

// A job edited while it runs: each line is read when it is reached, after
// the line run before it, so lines taken out, changed or added meanwhile
// count as they stand then, also when the running line itself was taken out.
TEST_F(JobRunnerTest, LinesEditedWhileTheJobRunsCountAsTheyStandWhenReached)
{
    addLine("J", 10, "RUN D01000");
    addLine("J", 20, "MSG JBM 2 1 second");
    addLine("J", 30, "MSG JBM 3 1 third");
    addLine("J", 40, "MSG JBM 4 1 fourth");
    convertScript = [this](GDataConvert &) {
        appl->exec(QStringLiteral("DELETE FROM atab000 WHERE tab = 'PJ100' AND tab_arg = 'J' AND lfdnr IN (10, 30)"));
        appl->exec(QStringLiteral("UPDATE atab000 SET funktion = 'MSG JBM 2 1 changed' "
                                  "WHERE tab = 'PJ100' AND tab_arg = 'J' AND lfdnr = 20"));
        addLine("J", 25, "MSG JBM 2 5 added");
    };
    TFRM_JBM window;
    window.RunJob(QStringLiteral("J"));
    EXPECT_EQ(conversions, QStringList{"<interactive>"});
    EXPECT_EQ(texts(window), (QStringList{"2,1,changed", "2,5,added", "4,1,fourth"}));
}

// The line at the highest running number read is the job's last: lines
// beyond that number, and the lines of a longer job name, are not run.
TEST_F(JobRunnerTest, TheLineAtTheHighestRunningNumberEndsTheJob)
{
    addLine("H", 9999998, "MSG JBM 1 1 a");
    addLine("H", 9999999, "MSG JBM 2 1 b");
    addLine("H", 10000000, "MSG JBM 3 1 beyond");
    addLine("H", 2147483647, "MSG JBM 4 1 beyond");
    addLine("HX", 1, "MSG JBM 5 1 other");
    TFRM_JBM window;
    window.RunJob(QStringLiteral("H"));
    EXPECT_EQ(texts(window), (QStringList{"1,1,a", "2,1,b"}));
}

// A line added before the running one while the job runs is not run; one
// added right after it is.
TEST_F(JobRunnerTest, ALineAddedBeforeTheRunningOneIsNotRun)
{
    addLine("J", 10, "RUN D01000");
    addLine("J", 20, "MSG JBM 2 1 second");
    convertScript = [this](GDataConvert &) {
        addLine("J", 5, "MSG JBM 9 9 before");
        addLine("J", 11, "MSG JBM 1 1 after");
    };
    TFRM_JBM window;
    window.RunJob(QStringLiteral("J"));
    EXPECT_EQ(texts(window), (QStringList{"1,1,after", "2,1,second"}));
}

TEST_F(JobRunnerTest, APictureOfTheWindow)
{
    addLine("SHOW", 1, "MSG JBM 2 5 \"Datensicherung läuft\"");
    addLine("SHOW", 2, "MSG BAR \"Job SHOW\"");
    TFRM_JBM window({QStringLiteral("JOB"), QStringLiteral("SHOW")});
    int exits = 0;
    window.SetExitAction([&] { ++exits; });
    // Shown, the window runs its job.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return exits == 1; }, 30000));
    EXPECT_EQ(texts(window), QStringList{"2,5,Datensicherung läuft"});
    EXPECT_EQ(window.size(), QSize(697, 464));
    EXPECT_TRUE(window.windowTitle().contains("Port: ")) << window.windowTitle().toStdString();
    QDir().mkpath(QStringLiteral(VOXA_SCREENSHOT_DIR));
    EXPECT_TRUE(window.grab().save(QStringLiteral(VOXA_SCREENSHOT_DIR) + QStringLiteral("/jbmpr.png")));
}

}  // namespace
