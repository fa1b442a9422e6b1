// The production-data conversions through the conversion engine: piece
// records, second-file values and the series files with their marks.

#include "gdataconvert.h"

#include "gerrors.h"
#include "gvardefinition.h"
#include "jbmprtest.h"
#include "ubasfkt.h"
#include "ubasini.h"

namespace {

// A piece record: blanks with the given values at their columns.
QString piece(const QList<QPair<int, QString>> &fields)
{
    QString line(1100, QLatin1Char(' '));
    for (const auto &[column, value] : fields)
        line = OverwriteStr(column, column + int(value.size()) - 1, value, line);
    return line;
}

// A series-file line of 33 values: order, position, sort value and class key.
QString seriesLine(const QString &order, const QString &position, int sort, const QString &key)
{
    QStringList values(33, QStringLiteral("x"));
    values[0] = order;
    values[2] = position;
    values[4] = QString::number(sort);
    values[15] = key.left(1);
    values[32] = key.mid(1);
    values[22] = QStringLiteral("0");
    return values.join(QLatin1Char(';'));
}

// Each series line as its order, sort number and mark: "A11:1".
QStringList marks(const QStringList &lines)
{
    QStringList result;
    for (const QString &line : lines) {
        const QStringList values = line.split(';');
        result.append(values[0] + values[4] + ":" + values[22]);
    }
    return result;
}

class ProductionTest : public JobProgramTest {
protected:
    void SetUp() override
    {
        JobProgramTest::SetUp();
        dir = files.path() + QLatin1Char('/');
        window = std::make_unique<GDataConvert>();
        vars = std::make_unique<GVARDefinition>();
        vars->SetDRW(window->DRW());
        window->SetVarServ(vars.get());
        EXPECT_TRUE(vars->SetVariable(QStringLiteral("$GVXAFILE_PARAM1"), dir + "params.ini"));
    }

    QStringList run(const QString &format, const QString &source, const QString &destination = "out.txt!")
    {
        const QString profile = format + "-" + destination;
        addDefinition(profile, 1, "D-" + profile, profileSide(format, "F", dir, source),
                      profileSide("CSV", "F", dir, destination));
        window->StartConvert(profile);
        return readFile(dir + QString(destination).remove('!')).split(QStringLiteral("\r\n"));
    }

    // PMSER2 on the series named by "list.lst", with "rerun.txt" as the
    // re-run file: the destination's lines without the empty one after the
    // last line end.
    QStringList runSeries(const QString &destination = "out.txt!")
    {
        EXPECT_TRUE(vars->SetVariable(QStringLiteral("$TRIVOXFILENACHFAHR"), "rerun.txt"));
        EXPECT_TRUE(vars->SetVariable(QStringLiteral("$GVXAPATH_NRDAT"), dir));
        EXPECT_TRUE(vars->SetVariable(QStringLiteral("$GVXANRDAT"), "list.lst"));
        QStringList lines = run("PMSER2", "rerun.txt", destination);
        EXPECT_FALSE(lines.isEmpty());
        if (!lines.isEmpty())
            lines.removeLast();
        return lines;
    }

    TestDir files;
    QString dir;
    std::unique_ptr<GDataConvert> window;
    std::unique_ptr<GVARDefinition> vars;
};

TEST_F(ProductionTest, DecimalSeparatorsSwapEitherWay)
{
    EXPECT_EQ(SwapDecimalSeparator(0, "1,5;2.5"), "1.5;2.5");
    EXPECT_EQ(SwapDecimalSeparator(1, "1,5;2.5"), "1,5;2,5");
    EXPECT_EQ(SwapDecimalSeparator(2, "1,5;2.5"), "1,5;2.5");
}

TEST_F(ProductionTest, PiecesAreClassifiedByTheirRawSizes)
{
    files.write("params.ini", "# classes\r\n[MEASUREMENTMAX]\r\nlength=5000\r\n[RAWWIDTH]\r\nA=200\r\nB=150\r\nC=100\r\n"
                              "[RAWTHICKNESS]\r\nA=50\r\n[RAWLENGTH]\r\n0015000050=3000\r\n[TYPOFPIECE]\r\nA=Fenster\r\n"
                              "[HAENDLING_FIXLAENGENLAGER]\r\n1000=5\r\n3000=9\r\n");
    const QString first = piece({{1, "10001"}, {103, "S"}, {104, "2500.5"}, {111, "120"}, {118, "40"},
                                 {125, "2501.0"}, {132, "121"}, {139, "41"}, {146, "0012"}, {265, "A"},
                                 {266, "1.5"}, {275, "2,5"}, {901, "1"}, {1019, "  3"}, {1081, "90"},
                                 {1081 + 93, "90"}, {1081 + 186, "45"}});
    const QString second = piece({{1, "10001"}, {104, "800"}, {111, "250.25"}, {118, "40"}, {265, "B"}});
    const QString third = piece({{1, "10002"}, {104, "6000"}, {111, "120"}, {118, "40"}});
    files.write("pieces.txt", (first + "\r\n" + second + "\r\n" + third + "\r\n").toUtf8());
    const QStringList lines = run("PMSER0", "pieces.txt");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("Entity;Location;Quantity;Time;Number;Frequency;att_serial_nr;"));
    EXPECT_EQ(lines[0].split(';').size(), 30);
    const QStringList a = lines[1].split(';');
    ASSERT_EQ(a.size(), 30) << lines[1].toStdString();
    EXPECT_EQ(a.mid(0, 8), (QStringList{"Ent_3000_50_150", "Palette_3000_50_150", "1", "0", "1", "0", "10001", "S"}));
    EXPECT_EQ(a[8].trimmed(), "2500.5");
    EXPECT_EQ(a[13], "3000");
    EXPECT_EQ(a[14], "\"1.5      \"");
    EXPECT_EQ(a[15], "\"2,5      \"");
    EXPECT_EQ(a[16], "9");
    EXPECT_EQ(a[17], "0012");
    EXPECT_EQ(a.mid(20, 10), (QStringList{"1", "Fenster", "1", "3", "90", "45", "999", "999", "", "1"}));
    // No raw width class: the width's own columns; no raw length either.
    const QStringList b = lines[2].split(';');
    EXPECT_EQ(b[0], "Ent_Spezial");
    EXPECT_EQ(b[13].trimmed(), "800");
    // The last matching handling entry wins.
    EXPECT_EQ(b[16], "9");
    EXPECT_EQ(b[21], "B");
    EXPECT_EQ(b[22], "1");
    EXPECT_EQ(b[29], "2");
    // A length at the maximum is chaos, whatever its classes; a new series counts on.
    const QStringList c = lines[3].split(';');
    EXPECT_EQ(c[0], "Ent_Chaos");
    EXPECT_EQ(c[16], "");
    EXPECT_EQ(c[22], "2");
    EXPECT_EQ(c.mid(24, 4), (QStringList{"999", "999", "999", "999"}));

    files.write("bad.txt", piece({{1, "10001"}, {104, "12a"}}).toUtf8());
    EXPECT_THROW(run("PMSER0", "bad.txt", "bad-out.txt!"), GConvertError);
    // Nor are texts that the number reader takes for endless or undefined.
    for (const char *measure : {"inf", "-inf", "nan"}) {
        files.write("bad.txt", piece({{1, "10001"}, {104, "12"}, {111, measure}, {118, "3"}}).toUtf8());
        EXPECT_THROW(run("PMSER0", "bad.txt", QStringLiteral("bad-%1.txt!").arg(measure)), GConvertError) << measure;
    }
}

TEST_F(ProductionTest, PieceFilesGiveEveryRecordWhateverTheirLineEnds)
{
    files.write("params.ini", "[RAWWIDTH]\nA=200\n[RAWTHICKNESS]\rA=50\r");
    const QString pieces[] = {piece({{1, "10001"}, {104, "800"}, {111, "120"}, {118, "40"}}),
                              piece({{1, "10002"}, {104, "900"}, {111, "120"}, {118, "40"}})};
    QStringList expected;
    for (const char *lineEnd : {"\r\n", "\n", "\r"}) {
        files.write("pieces.txt", (pieces[0] + lineEnd + pieces[1]).toUtf8());
        const QStringList lines = run("PMSER0", "pieces.txt", QString::fromLatin1(QByteArray(lineEnd).toHex()) + ".txt!");
        ASSERT_EQ(lines.size(), 4) << QByteArray(lineEnd).toHex().constData();
        EXPECT_TRUE(lines[1].startsWith("Ent_Spezial;Palette_Spezial;1;0;1;0;10001;")) << lines[1].toStdString();
        EXPECT_TRUE(lines[2].startsWith("Ent_Spezial;Palette_Spezial;1;0;1;0;10002;")) << lines[2].toStdString();
        // Both classes found, only the raw length is special.
        EXPECT_EQ(lines[2].split(';').value(9).trimmed(), "120");
        EXPECT_EQ(lines[2].split(';').value(22), "2");
        if (expected.isEmpty())
            expected = lines;
        EXPECT_EQ(lines, expected);
    }
}

TEST_F(ProductionTest, SecondFilesFillTheWindoorColumnOncePerEntry)
{
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$GVXAFILESRCPATH"), dir));
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$FILEDSTPRE"), "pre"));
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$FILEDSTSUF"), "suf"));
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$FILEDSTEXT"), "txt"));
    const auto second = [](const char *sort, const char *time) { return piece({{146, sort}, {266, time}}).left(300); };
    files.write("preS1suf.txt", (second("12", "1,25") + "\r\n" + second("7", "3.5") + "\r\n" + second("12", "9")).toUtf8());
    const auto csv = [](const char *series, const char *sort) {
        QStringList values(30, QStringLiteral("v"));
        values[6] = QString::fromLatin1(series);
        values[17] = QString::fromLatin1(sort);
        return values.join(';');
    };
    files.write("attr.csv", ("header\r\n" + csv("S1", "12") + "\r\n" + csv("S1", "12") + "\r\n" + csv("S1", "12")
                             + "\r\n" + csv("S1", " 7") + "\r\n")
                                .toUtf8());
    const QStringList lines = run("PMSER1", "attr.csv");
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "header");
    // The entries sorted as text: the first 12 has 1.25, the second 9.
    EXPECT_EQ(lines[1].split(';')[28], "\"1.25     \"");
    EXPECT_EQ(lines[2].split(';')[28], "\"9        \"");
    EXPECT_EQ(lines[3].split(';')[28], "v");
    EXPECT_EQ(lines[4].split(';')[28], "\"3.5      \"");
}

// A record's series names its second file in the source directory; a series
// that leads out of it ends the run before that file is read.
TEST_F(ProductionTest, ASeriesLeavingTheSourceDirectoryReadsNoSecondFile)
{
    TestDir elsewhere;
    elsewhere.write("S1.txt", piece({{146, "12"}, {266, "SECRET"}}).left(300).toUtf8());
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$GVXAFILESRCPATH"), dir));
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$FILEDSTPRE"), ""));
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$FILEDSTSUF"), ""));
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$FILEDSTEXT"), "txt"));
    QStringList values(30, QStringLiteral("v"));
    values[6] = "..\\" + QFileInfo(elsewhere.path()).fileName() + "\\S1";
    values[17] = QStringLiteral("12");
    files.write("attr.csv", ("header\r\n" + values.join(';') + "\r\n").toUtf8());
    EXPECT_THROW(run("PMSER1", "attr.csv"), GConvertError);
    EXPECT_FALSE(readFile(dir + "out.txt").contains("SECRET")) << readFile(dir + "out.txt").toStdString();
}

TEST_F(ProductionTest, QuotasFollowTheClassesPercentages)
{
    files.write("params.ini", "[SCHROTT]\r\nSA=10\r\nSB=0\r\n[NACHFAHR]\r\nNA=10\r\n");
    ASSERT_TRUE(window->ReadParamFile(window->Params(), "$GVXAFILE_PARAM1"));
    struct Case {
        QHash<QString, int> counts;
        const char *name;
        int quota;
    } const cases[] = {
        {{{"11", 12}, {"21", 8}}, "SA", 5},  // n = R(2.99) + 1 = 4, k = R(5)
        {{{"12", 7}}, "SB", 4},              // n = 2, k = R(3.5)
        {{{"31", 7}}, "SC", 4},              // no entry: the percentage of SB
        {{{"12", 5}}, "NA", 2},              // n = R(1.49) + 1 = 2, k = R(2.5) = 2, not 3
        {{}, "NE", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(window->ComputeQuotas(c.counts).value(c.name), c.quota) << c.name;
}

TEST_F(ProductionTest, WithTheDebugSwitchTheFirstGroupsQuotasAreWrittenOnce)
{
    files.write("params.ini", "[SCHROTT]\r\nSA=10\r\n");
    files.write("rerun.txt", "");
    files.write("list.lst", "series1.txt\r\n");
    files.write("series1.txt", (seriesLine("A", "1", 1, "11") + "\r\n" + seriesLine("B", "1", 2, "11") + "\r\n").toUtf8());
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$TRIVOXFILENACHFAHR"), "rerun.txt"));
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$GVXAPATH_NRDAT"), dir));
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$GVXANRDAT"), "list.lst"));
    G_DBG_PRGOPTION = true;
    const QStringList lines = run("PMSER2", "rerun.txt");
    EXPECT_FALSE(G_DBG_PRGOPTION);
    ASSERT_EQ(lines.size(), 9 + 2 + 1);
    // SA: c = 1, n = R(1.09) + 1 = 2, k = R(0.5) = 0.
    EXPECT_EQ(lines[0], "21;SCHROTT;2/0");
    // NE: no lines, n = R(0.99) + 1 = 2.
    EXPECT_EQ(lines[8], "34;NACHFAHR;2/0");
    EXPECT_TRUE(lines[9].startsWith("A;"));
    EXPECT_TRUE(lines[10].startsWith("B;"));
}

TEST_F(ProductionTest, ANegativePercentageThatLeavesNoShareGivesNoQuota)
{
    // SA: c = 1, n = R(-2 + 0.99) + 1 = 0; SB takes the percentage too.
    files.write("params.ini", "[SCHROTT]\r\nSA=-200\r\n");
    files.write("rerun.txt", "");
    files.write("list.lst", "series1.txt\r\n");
    files.write("series1.txt", (seriesLine("A", "1", 1, "11") + "\r\n").toUtf8());
    G_DBG_PRGOPTION = true;
    const QStringList lines = runSeries();
    ASSERT_EQ(lines.size(), 9 + 1);
    EXPECT_EQ(lines[0], "21;SCHROTT;0/0");
    EXPECT_EQ(lines[1], "22;SCHROTT;2/0");
    EXPECT_EQ(marks(lines.mid(9)), QStringList{"A1:0"});
}

// Only a share of exactly 0 has no quota to divide into; a negative share
// divides as the formula says, and a quota below 0 marks nothing.
TEST_F(ProductionTest, ANegativeShareKeepsTheQuotaItsFormulaGives)
{
    files.write("params.ini", "[SCHROTT]\r\nSA=-50\r\n");
    ASSERT_TRUE(window->ReadParamFile(window->Params(), "$GVXAFILE_PARAM1"));
    // c = 20, n = R(-10 + 0.99) + 1 = -8, k = R(-2.5) = -2.
    EXPECT_EQ(window->ComputeQuotas({{"11", 20}}).value("SA"), -2);
}

TEST_F(ProductionTest, SortLinesByTheConfiguredColumns)
{
    files.write("params.ini", "[SORT]\r\nFELD01=3\r\nFELD02=5\r\nFELD03=0\r\n");
    ASSERT_TRUE(window->ReadParamFile(window->Params(), "$GVXAFILE_PARAM1"));
    QStringList lines{"a;b;2;x;9", "c;d;10;x;1", "e;f;2;x;3"};
    window->SortLines(lines);
    EXPECT_EQ(lines, (QStringList{"e;f;2;x;3", "a;b;2;x;9", "c;d;10;x;1"}));
    window->Params().Clear();
    QStringList kept{"b", "a"};
    window->SortLines(kept);
    EXPECT_EQ(kept, (QStringList{"b", "a"}));
}

TEST_F(ProductionTest, SeriesFilesAreMarkedCarriedAndRenumbered)
{
    files.write("params.ini", "[SCHROTT]\r\nSA=10\r\n[NACHFAHR]\r\nNA=0\r\n");
    files.write("rerun.txt", "");
    files.write("list.lst", QString(QStringLiteral("series1.txt")).leftJustified(160).toUtf8() + "\r\n");
    QString series;
    for (int i = 1; i <= 20; ++i)
        series += seriesLine("A", "1", i, "11") + "\r\n";
    for (const char *order : {"B", "C", "D"})
        series += seriesLine(QString::fromLatin1(order), "1", 99, "99") + "\r\n";
    files.write("series1.txt", series.toUtf8());
    QStringList lines = runSeries();
    QStringList expected;
    for (int i = 1; i <= 20; ++i) {
        const QString id = "A" + QString::number(i);
        // Every sixth line is scrap, written with "3" and again with "0";
        // the 11th (k = R(20 / 2) = 10) is a re-run, written unchanged.
        if (i % 6 == 0)
            expected.append(id + ":3");
        expected.append(id + ":0");
    }
    expected << "B99:0" << "C99:0" << "A11:1" << "D99:0";
    EXPECT_EQ(marks(lines), expected);
    // The line that came back was carried once: no run gets it again.
    EXPECT_EQ(readFile(dir + "rerun.txt"), QString());
    const QStringList renumbered = readFile(dir + "lfdout.txt").split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(renumbered.size(), lines.size());
    for (int i = 0; i < renumbered.size(); ++i)
        EXPECT_EQ(renumbered[i].split(';')[4], QString::number(i + 1));

    // Without a re-run file the run stops with the file error.
    QFile::remove(dir + "rerun.txt");
    testUi()->clear();
    EXPECT_THROW(run("PMSER2", "list.lst", "out2.txt!"), GAbort);
    EXPECT_FALSE(testUi()->messageTexts().isEmpty());
}

// The number-series list names files of the source directory; a name that
// leads out of it ends the run before that file is read.
TEST_F(ProductionTest, ASeriesNameLeavingTheSourceDirectoryEndsTheRun)
{
    TestDir elsewhere;
    elsewhere.write("series9.txt", (seriesLine("Z", "1", 1, "11") + "\r\n").toUtf8());
    files.write("params.ini", "[SCHROTT]\r\nSA=10\r\n[NACHFAHR]\r\nNA=0\r\n");
    files.write("rerun.txt", "");
    const QString name = "..\\" + QFileInfo(elsewhere.path()).fileName() + "\\series9.txt";
    files.write("list.lst", name.leftJustified(160).toUtf8() + "\r\n");
    EXPECT_TRUE(vars->SetVariable(QStringLiteral("$TRIVOXFILENACHFAHR"), "rerun.txt"));
    EXPECT_TRUE(vars->SetVariable(QStringLiteral("$GVXAPATH_NRDAT"), dir));
    EXPECT_TRUE(vars->SetVariable(QStringLiteral("$GVXANRDAT"), "list.lst"));
    EXPECT_THROW(run("PMSER2", "rerun.txt"), GConvertError);
    EXPECT_FALSE(readFile(dir + "out.txt").contains("Z;")) << readFile(dir + "out.txt").toStdString();
}

// A re-run piece comes back once, three groups later, and pieces still
// waiting when the series end are kept for the next run: those marked in the
// last group and in the two before it, in the order they are due. The next
// run takes them back at its first group and carries none of them again.
TEST_F(ProductionTest, ReRunPiecesComeBackOnceAndWaitingOnesReachTheNextRun)
{
    files.write("params.ini", "[NACHFAHR]\r\nNA=0\r\n");
    files.write("rerun.txt", "");
    files.write("list.lst", "series1.txt\r\n");
    // Six groups of two re-run class lines: with 0 percent, n = 2 and
    // k = R(1) = 1, so every second line of a group's list is a re-run.
    QString series;
    for (const char *order : {"A", "B", "C", "D", "E", "F"})
        for (int i = 1; i <= 2; ++i)
            series += seriesLine(QString::fromLatin1(order), "1", i, "13") + "\r\n";
    files.write("series1.txt", series.toUtf8());
    QStringList lines = runSeries();
    // Each group's first line that meets the quota is the re-run; a line
    // that came back counts too, so in D to F the first own line is marked.
    EXPECT_EQ(marks(lines), (QStringList{"A1:0", "A2:0", "B1:0", "B2:0", "C1:0", "C2:0", "A2:1", "D1:0", "D2:0",
                                       "B2:1", "E1:0", "E2:0", "C2:1", "F1:0", "F2:0"}));
    const QStringList waiting = readFile(dir + "rerun.txt").split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(marks(waiting), (QStringList{"D1:1", "E1:1", "F1:1"}));

    files.write("series1.txt", (seriesLine("G", "1", 1, "99") + "\r\n").toUtf8());
    lines = runSeries("out2.txt!");
    EXPECT_EQ(marks(lines), (QStringList{"D1:1", "E1:1", "F1:1", "G1:0"}));
    EXPECT_EQ(readFile(dir + "rerun.txt"), QString());
}

// The waiting lines read from the re-run file are written to the
// destination; when that fails at its close (a full disk), the run ends
// before the re-run file is rewritten, so they still wait for the next run,
// and no renumbered file is made from the lost lines.
TEST_F(ProductionTest, ADestinationThatFailsKeepsTheReRunFile)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    files.write("params.ini", "[NACHFAHR]\r\nNA=0\r\n");
    const QByteArray waiting = (seriesLine("R", "1", 1, "13") + "\r\n").toUtf8();
    files.write("rerun.txt", waiting);
    files.write("list.lst", "series1.txt\r\n");
    QString series;
    for (int i = 1; i <= 4; ++i)
        series += seriesLine("A", "1", i, "13") + "\r\n";
    files.write("series1.txt", series.toUtf8());
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), dir + "full.txt"));
    EXPECT_TRUE(vars->SetVariable(QStringLiteral("$TRIVOXFILENACHFAHR"), "rerun.txt"));
    EXPECT_TRUE(vars->SetVariable(QStringLiteral("$GVXAPATH_NRDAT"), dir));
    EXPECT_TRUE(vars->SetVariable(QStringLiteral("$GVXANRDAT"), "list.lst"));
    addDefinition("S", 1, "D-S", profileSide("PMSER2", "F", dir, "rerun.txt"),
                  profileSide("CSV", "F", dir, "full.txt"));
    EXPECT_THROW(window->StartConvert("S"), GAbort);
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts()[0].startsWith("CloseFile On Close"))
        << testUi()->messageTexts()[0].toStdString();
    EXPECT_EQ(readFile(dir + "rerun.txt").toUtf8(), waiting);
    EXPECT_FALSE(QFile::exists(dir + "lfdfull.txt"));
}

// A table destination has no file to renumber: the run ends with the file
// error and leaves no file named after the table's alias in the current
// directory.
TEST_F(ProductionTest, ATableDestinationOfTheSeriesLeavesNoRenumberedFile)
{
    files.write("params.ini", "");
    files.write("rerun.txt", "");
    files.write("list.lst", "\r\n");
    EXPECT_TRUE(vars->SetVariable(QStringLiteral("$TRIVOXFILENACHFAHR"), "rerun.txt"));
    EXPECT_TRUE(vars->SetVariable(QStringLiteral("$GVXAPATH_NRDAT"), dir));
    EXPECT_TRUE(vars->SetVariable(QStringLiteral("$GVXANRDAT"), "list.lst"));
    addDefinition("T", 1, "D-T", profileSide("PMSER2", "F", dir, "rerun.txt"),
                  profileSide("CSV", "T", "vxadaten", "atab000"));
    EXPECT_THROW(window->StartConvert("T"), GAbort);
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts()[0].startsWith("ReadLine on File: "))
        << testUi()->messageTexts()[0].toStdString();
    EXPECT_FALSE(QFile::exists(QStringLiteral("vxadatenlfdatab000")));
}

TEST_F(ProductionTest, AMissingSourceOrParameterFileEndsTheRunWithTheFileError)
{
    files.write("params.ini", "[RAWWIDTH]\r\nA=200\r\n");
    // Every conversion that reads a source file.
    for (const char *format : {"SHARP", "PSION5", "PMSER0", "PMSER1"}) {
        testUi()->clear();
        EXPECT_THROW(run(QString::fromLatin1(format), "gone.txt", QString::fromLatin1(format) + ".txt!"), GAbort)
            << format;
        ASSERT_EQ(testUi()->messageTexts().size(), 1) << format;
        EXPECT_TRUE(testUi()->messageTexts()[0].startsWith("ReadLine on File: " + dir + "gone.txt"))
            << testUi()->messageTexts()[0].toStdString();
    }

    // The piece and series conversions need their parameter file.
    files.write("pieces.txt", "x\r\n");
    QFile::remove(dir + "params.ini");
    for (const char *format : {"PMSER0", "PMSER2"}) {
        testUi()->clear();
        EXPECT_THROW(run(QString::fromLatin1(format), "pieces.txt", QString::fromLatin1(format) + "-p.txt!"), GAbort)
            << format;
        ASSERT_EQ(testUi()->messageTexts().size(), 1) << format;
        EXPECT_TRUE(testUi()->messageTexts()[0].startsWith("ReadLine on File: " + dir + "params.ini"))
            << testUi()->messageTexts()[0].toStdString();
    }

    // Nor may a file that a run reads on the way be missing: a series'
    // second file, the number-series list or a series file named in it.
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$GVXAFILESRCPATH"), dir));
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$FILEDSTPRE"), ""));
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$FILEDSTSUF"), ""));
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$FILEDSTEXT"), "txt"));
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$TRIVOXFILENACHFAHR"), "rerun.txt"));
    ASSERT_TRUE(vars->SetVariable(QStringLiteral("$GVXAPATH_NRDAT"), dir));
    files.write("params.ini", "");
    files.write("rerun.txt", "");
    QStringList values(30, QStringLiteral("v"));
    values[6] = QStringLiteral("S9");
    values[17] = QStringLiteral("1");
    files.write("attr.csv", ("header\r\n" + values.join(';') + "\r\n").toUtf8());
    files.write("list.lst", "series9.txt\r\n");
    const struct {
        const char *format;
        const char *source;
        const char *list;
        const char *missing;
    } cases[] = {
        {"PMSER1", "attr.csv", "", "S9.txt"},
        {"PMSER2", "rerun.txt", "nolist.lst", "nolist.lst"},
        {"PMSER2", "rerun.txt", "list.lst", "series9.txt"},
    };
    for (const auto &c : cases) {
        testUi()->clear();
        ASSERT_TRUE(vars->SetVariable(QStringLiteral("$GVXANRDAT"), QString::fromLatin1(c.list)));
        const QString destination = QStringLiteral("%1-%2.txt!").arg(QLatin1String(c.format), QLatin1String(c.missing));
        EXPECT_THROW(run(QString::fromLatin1(c.format), QString::fromLatin1(c.source), destination), GAbort)
            << c.missing;
        ASSERT_EQ(testUi()->messageTexts().size(), 1) << c.missing;
        EXPECT_TRUE(testUi()->messageTexts()[0].startsWith("ReadLine on File: " + dir + c.missing))
            << testUi()->messageTexts()[0].toStdString();
    }
}

}  // namespace
