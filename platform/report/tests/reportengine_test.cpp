// The engine prints templates to PDF files (read back as text), records
// previews, answers its error codes and opens the template editor.

#include "platform/report/pagetarget.h"
#include "platform/report/reportengine.h"
#include "platform/report/reportpreview.h"
#include "platform/report/templateeditor.h"

#include "platform/os/clock.h"

#include "pdftext.h"
#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <limits>

#include <unistd.h>

using namespace platform::report;

namespace {

const QByteArray kListTemplate = "PAGE 210 105\n"
                                 "MARGINS 10 10 10 10\n"
                                 "BAND HEADER 15\n"
                                 "TEXT 0 0 \"Table {TABLE}\"\n"
                                 "BAND LINE 10\n"
                                 "TEXT 0 0 \"row {KEY} {NAME}\"\n"
                                 "BAND FOOTER 10\n"
                                 "TEXT 0 0 \"page {PAGE} of {TABLE}\"\n";

// Whether anything was drawn in black on the image.
bool hasDarkPixel(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

class ReportEngineTest : public ::testing::Test {
protected:
    QString writeTemplate(const QString &name, const QByteArray &text) { return dir.write(name, text); }

    // Prints every key as a list line, repeating a line after a page-full
    // answer on the next page, as a caller does.
    void printList(const QStringList &keys)
    {
        for (const QString &key : keys) {
            engine.defineFieldStart();
            engine.defineField("KEY", key);
            engine.defineField("NAME", "name" + key);
            int answer = engine.printFields();
            if (answer == kWarnPageFull) {
                ASSERT_EQ(engine.print(), kOk);
                answer = engine.printFields();
            }
            ASSERT_EQ(answer, kOk);
        }
    }

    TestDir dir;
    ReportEngine engine;
};

TEST_F(ReportEngineTest, ListLinesThatDoNotFitGoOnTheNextPage)
{
    // 105 mm less margins, header and footer leave 60 mm: six lines a page.
    const QString path = writeTemplate("codes.lst", kListTemplate);
    engine.setPrintFile(dir.file("out.pdf"));
    engine.defineVariableStart();
    engine.defineVariable("TABLE", "tb001");
    ASSERT_EQ(engine.printStart(kProjectList, path, kPrintToPrinter, QString()), kOk);
    ASSERT_EQ(engine.print(), kOk);
    QStringList keys;
    for (int i = 1; i <= 8; ++i)
        keys << QString::number(i);
    printList(keys);
    EXPECT_EQ(engine.printFieldsEnd(), kOk);
    EXPECT_EQ(engine.printEnd(), kOk);
    EXPECT_FALSE(engine.jobRunning());
    EXPECT_EQ(engine.pageCount(), 2);

    const QStringList pages = pdfPages(dir.file("out.pdf"));
    ASSERT_EQ(pages.size(), 2) << pages.join("|").toStdString();
    EXPECT_TRUE(pages.at(0).contains("Table tb001"));
    EXPECT_TRUE(pages.at(0).contains("row 6 name6"));
    EXPECT_FALSE(pages.at(0).contains("row 7"));
    EXPECT_TRUE(pages.at(0).contains("page 1 of tb001"));
    EXPECT_TRUE(pages.at(1).contains("Table tb001"));
    EXPECT_TRUE(pages.at(1).contains("row 7 name7"));
    EXPECT_TRUE(pages.at(1).contains("row 8 name8"));
    EXPECT_TRUE(pages.at(1).contains("page 2 of tb001"));
    // Every line once.
    EXPECT_EQ(pages.join(" ").count(QRegularExpression("row \\d")), 8);
}

TEST_F(ReportEngineTest, LinesSeeVariablesOnlyWhenTheOptionSaysSo)
{
    const QString path = writeTemplate("v.lst", "BAND LINE 10\nTEXT 0 0 \"[{KEY}|{TABLE}]\"\n");
    engine.setPrintFile(dir.file("a.pdf"));
    engine.defineVariableStart();
    engine.defineVariable("TABLE", "tb9");
    ASSERT_EQ(engine.printStart(kProjectList, path, kPrintToPrinter, QString()), kOk);
    engine.defineField("KEY", "k1");
    ASSERT_EQ(engine.printFields(), kOk);
    ASSERT_EQ(engine.printEnd(), kOk);
    EXPECT_TRUE(pdfText(dir.file("a.pdf")).contains("[k1|]"));

    engine.options().addVariablesToFields = true;
    engine.setPrintFile(dir.file("b.pdf"));
    ASSERT_EQ(engine.printStart(kProjectList, path, kPrintToPrinter, QString()), kOk);
    ASSERT_EQ(engine.printFields(), kOk);
    ASSERT_EQ(engine.printEnd(), kOk);
    EXPECT_TRUE(pdfText(dir.file("b.pdf")).contains("[k1|tb9]"));
}

TEST_F(ReportEngineTest, LabelsFillThePageAcrossThenDownThenANewPage)
{
    // 190 mm across take two labels of 90 mm, 80 mm down two of 40 mm.
    const QString path = writeTemplate("addr.lbl", "PAGE 210 100\nMARGINS 10 10 10 10\n"
                                                   "BAND LABEL 40 90\nTEXT 2 2 \"label {NR}\"\n");
    engine.setPrintFile(dir.file("labels.pdf"));
    ASSERT_EQ(engine.printStart(kProjectLabel, path, kPrintToPrinter, QString()), kOk);
    for (int i = 1; i <= 5; ++i) {
        engine.defineVariableStart();
        engine.defineVariable("NR", QString::number(i));
        ASSERT_EQ(engine.print(), kOk);
    }
    ASSERT_EQ(engine.printEnd(), kOk);
    const QStringList pages = pdfPages(dir.file("labels.pdf"));
    ASSERT_EQ(pages.size(), 2);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(pages.at(0).contains(QStringLiteral("label %1").arg(i)));
    EXPECT_TRUE(pages.at(1).contains("label 5"));
    EXPECT_EQ(engine.printFields(), kErrNoJob);
}

// Label sheets whose labels fill the printable area exactly, across or
// down, although the division of the lengths falls a hair short.
TEST_F(ReportEngineTest, LabelsThatFitExactlyAllGoOnTheSheet)
{
    const struct {
        const char *layout;
        int labels;  // as many as one sheet holds
    } cases[] = {
        {"PAGE 210 60\nMARGINS 4.65 5 4.65 5\nBAND LABEL 50 66.9\n", 3},  // 200.7 mm across
        {"PAGE 210 297\nMARGINS 0 9 0 9\nBAND LABEL 18.6 210\n", 15},    // 279 mm down
        {"PAGE 210 297\nMARGINS 4.65 9 4.65 9\nBAND LABEL 18.6 66.9\n", 45},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout);
        const QString path = writeTemplate("sheet.lbl", QByteArray(c.layout) + "TEXT 2 2 \"label {NR}\"\n");
        engine.setPrintFile(dir.file("sheet.pdf"));
        ASSERT_EQ(engine.printStart(kProjectLabel, path, kPrintToPrinter, QString()), kOk);
        for (int i = 1; i <= c.labels + 1; ++i) {
            engine.defineVariable("NR", QString::number(i));
            ASSERT_EQ(engine.print(), kOk);
        }
        ASSERT_EQ(engine.printEnd(), kOk);
        const QStringList pages = pdfPages(dir.file("sheet.pdf"));
        ASSERT_EQ(pages.size(), 2);
        EXPECT_EQ(pages.at(0).count("label "), c.labels);
        EXPECT_TRUE(pages.at(1).contains(QStringLiteral("label %1").arg(c.labels + 1)));
    }
}

// Labels so small that more fit down the sheet than an int counts still
// fill the sheet, two across, instead of taking a sheet each.
TEST_F(ReportEngineTest, TinyLabelsAllGoOnOneSheet)
{
    const QString path = writeTemplate("tiny.lbl", "PAGE 210 297\nMARGINS 10 10 10 10\n"
                                                   "BAND LABEL 0.0000001 90\nTEXT 0 0 \"label {NR}\"\n");
    engine.setPrintFile(dir.file("tiny.pdf"));
    ASSERT_EQ(engine.printStart(kProjectLabel, path, kPrintToPrinter, QString()), kOk);
    for (int i = 1; i <= 3; ++i) {
        engine.defineVariable("NR", QString::number(i));
        ASSERT_EQ(engine.print(), kOk);
    }
    ASSERT_EQ(engine.printEnd(), kOk);
    EXPECT_EQ(pdfPages(dir.file("tiny.pdf")).size(), 1);
}

// A label sheet ends when the label for the next sheet comes: its footer
// still shows the values of the sheet's own last label.
TEST_F(ReportEngineTest, ALabelSheetsFooterShowsItsOwnLastLabel)
{
    const QString path = writeTemplate("two.lbl", "PAGE 100 60\nMARGINS 5 5 5 5\nBAND LABEL 20\n"
                                                  "TEXT 0 0 \"label {NR}\"\nBAND FOOTER 10\nTEXT 0 0 \"last {NR}\"\n");
    engine.setPrintFile(dir.file("two.pdf"));
    ASSERT_EQ(engine.printStart(kProjectLabel, path, kPrintToPrinter, QString()), kOk);
    for (int i = 1; i <= 3; ++i) {
        engine.defineVariable("NR", QString::number(i));
        ASSERT_EQ(engine.print(), kOk);
    }
    ASSERT_EQ(engine.printEnd(), kOk);
    const QStringList pages = pdfPages(dir.file("two.pdf"));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages.at(0).contains("label 2") && pages.at(0).contains("last 2")) << pages.at(0).toStdString();
    EXPECT_TRUE(pages.at(1).contains("label 3") && pages.at(1).contains("last 3")) << pages.at(1).toStdString();
}

// A text placed on or past its band's bottom or right edge has no room in
// its band: it is not drawn over the next line or the label beside.
TEST_F(ReportEngineTest, TextsPastTheirBandsEdgeAreNotDrawn)
{
    const struct {
        int projectType;
        const char *name;
        const char *band;
    } cases[] = {
        {kProjectList, "below.lst", "BAND LINE 6\nTEXT 0 0 \"in\"\nTEXT 0 6 \"out\"\nTEXT 0 8 \"out\"\n"},
        {kProjectLabel, "beside.lbl", "BAND LABEL 20 40\nTEXT 0 0 \"in\"\nTEXT 40 0 \"out\"\nTEXT 45 0 \"out\"\n"},
        {kProjectList, "right.lst", "BAND HEADER 6\nTEXT 80 0 \"out\"\nBAND LINE 6\nTEXT 0 0 \"in\"\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.band);
        const QString path = writeTemplate(c.name, QByteArray("PAGE 100 60\nMARGINS 10 10 10 10\n") + c.band);
        engine.setPrintFile(dir.file("edge.pdf"));
        ASSERT_EQ(engine.printStart(c.projectType, path, kPrintToPrinter, QString()), kOk);
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(c.projectType == kProjectList ? engine.printFields() : engine.print(), kOk);
        ASSERT_EQ(engine.printEnd(), kOk);
        const QString text = pdfText(dir.file("edge.pdf"));
        EXPECT_EQ(text.count("in"), 2) << text.toStdString();
        EXPECT_FALSE(text.contains("out")) << text.toStdString();
    }
}

// Templates from Windows installations are Windows-1252 or carry a
// byte-order mark; both print their texts as written.
TEST_F(ReportEngineTest, TemplatesFromWindowsReadAsWritten)
{
    const QByteArray cases[] = {
        "BAND LINE 10\nTEXT 0 0 \"Stra\xdf\x65 {NR}\"\n",                 // Windows-1252
        "\xEF\xBB\xBF" "BAND LINE 10\nTEXT 0 0 \"Stra\xc3\x9f\x65 {NR}\"\n",  // UTF-8 with a mark
    };
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const QString path = writeTemplate("win.lst", bytes);
        engine.setPrintFile(dir.file("win.pdf"));
        ASSERT_EQ(engine.printStart(kProjectList, path, kPrintToPrinter, QString()), kOk);
        engine.defineField("NR", "7");
        ASSERT_EQ(engine.printFields(), kOk);
        ASSERT_EQ(engine.printEnd(), kOk);
        const QString text = pdfText(dir.file("win.pdf"));
        EXPECT_TRUE(text.contains(QString::fromUtf8("Stra\xc3\x9f\x65 7"))) << text.toStdString();
    }
}

// A value in a right-to-left script at the start of a text keeps the
// template's own texts where the template puts them.
TEST_F(ReportEngineTest, RightToLeftValuesDoNotTurnTheLineAround)
{
    const QString path = writeTemplate("rtl.lst", "BAND LINE 10\nTEXT 0 0 \"{NR}: {NAME} end\"\n");
    engine.setPrintFile(dir.file("rtl.pdf"));
    ASSERT_EQ(engine.printStart(kProjectList, path, kPrintToPrinter, QString()), kOk);
    ASSERT_EQ(engine.print(), kOk);
    engine.defineField("NR", "4");
    engine.defineField("NAME", QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"));  // shalom
    ASSERT_EQ(engine.printFields(), kOk);
    ASSERT_EQ(engine.printEnd(), kOk);
    const QList<PdfWord> words = pdfWords(dir.file("rtl.pdf"));
    QMap<QString, double> left;
    for (const PdfWord &word : words)
        left.insert(word.text, word.left);
    ASSERT_TRUE(left.contains("4:") && left.contains("end")) << left.keys().join('|').toStdString();
    EXPECT_LT(left.value("4:"), left.value("end"));
    EXPECT_NEAR(left.value("4:"), 15 / 25.4 * 72, 1);  // at the left margin
}

TEST_F(ReportEngineTest, ValuesShowByTheirType)
{
    platform::os::FixedClock clock(QDateTime(QDate(2026, 3, 9), QTime(8, 0)));
    const QString path = writeTemplate("t.crd", "BAND LABEL 60\nTEXT 0 0 \"{D}/{R}/{N}/{B}/{TODAY}{DATE}\"\n");
    engine.setPrintFile(dir.file("t.pdf"));
    engine.options().caseSensitiveNames = false;
    engine.defineVariable("d", QString::number(QDate(1899, 12, 30).daysTo(QDate(2024, 2, 29))), ValueType::Date);
    engine.defineRichVariable("R", QByteArray("{\\rtf1\\ansi {\\b rich} text\\par}"));
    engine.defineVariable("N", "12.5", ValueType::Number);
    engine.defineVariable("B", "True", ValueType::Boolean);
    ASSERT_EQ(engine.printStart(kProjectCard, path, kPrintToPrinter, QString()), kOk);
    ASSERT_EQ(engine.print(), kOk);
    ASSERT_EQ(engine.printEnd(), kOk);
    EXPECT_TRUE(pdfText(dir.file("t.pdf")).contains("29.02.2024/rich text/12.5/True/09.03.2026"))
        << pdfText(dir.file("t.pdf")).toStdString();
}

TEST_F(ReportEngineTest, AnEmptyJobStillGivesOnePage)
{
    const QString path = writeTemplate("e.lst", kListTemplate);
    engine.setPrintFile(dir.file("e.pdf"));
    engine.defineVariable("TABLE", "none");
    ASSERT_EQ(engine.printStart(kProjectList, path, kPrintToPrinter, QString()), kOk);
    ASSERT_EQ(engine.printEnd(), kOk);
    const QStringList pages = pdfPages(dir.file("e.pdf"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.at(0).contains("page 1 of none"));
}

struct StartCase {
    const char *name;
    QByteArray content;  // empty: no file
    int projectType;
    int answer;
};

class ReportEngineStart : public ReportEngineTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ReportEngineStart, Answers)
{
    const StartCase &c = GetParam();
    const QString path = c.content.isEmpty() ? dir.file(c.name) : writeTemplate(c.name, c.content);
    engine.setPrintFile(dir.file("x.pdf"));
    EXPECT_EQ(engine.printStart(c.projectType, path, kPrintToPrinter, QString()), c.answer);
    EXPECT_EQ(engine.jobRunning(), c.answer == kOk);
    if (c.answer == kOk) {
        EXPECT_EQ(engine.printStart(c.projectType, path, kPrintToPrinter, QString()), kErrJobRunning);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportEngineStart,
                         ::testing::Values(StartCase{"missing.lst", {}, kProjectList, kErrTemplate},
                                           StartCase{"bad.lst", "BAND SHELF 3\n", kProjectList, kErrTemplateSyntax},
                                           StartCase{"plain.txt", kListTemplate, kProjectNone, kErrProjectType},
                                           StartCase{"good.lst", kListTemplate, kProjectList, kOk}));

TEST_F(ReportEngineTest, AnUnwritablePrintFileIsAnOutputError)
{
    const QString path = writeTemplate("codes.lst", kListTemplate);
    engine.setPrintFile(dir.file("no-such-dir/out.pdf"));
    EXPECT_EQ(engine.printStart(kProjectList, path, kPrintToPrinter, QString()), kErrOutput);
    EXPECT_FALSE(engine.jobRunning());
    // Outside a job a print call prints nothing and fails nothing.
    EXPECT_EQ(engine.print(), kOk);
    EXPECT_EQ(engine.printEnd(), kErrNoJob);
}

TEST(ReportValues, DatesThatAreNoDayNumberShowAsWritten)
{
    const struct {
        const char *content;
        const char *shown;
    } cases[] = {
        {"45000", "15.03.2023"},  {"45000.9", "15.03.2023"}, {"0", "30.12.1899"}, {"", ""},
        {"31.12.2024", "31.12.2024"}, {"nan", "nan"}, {"inf", "inf"}, {"-inf", "-inf"},
        {"1e300", "1e300"}, {"-1e19", "-1e19"},
    };
    for (const auto &c : cases) {
        const ReportValue value{"D", QString::fromUtf8(c.content), {}, ValueType::Date};
        EXPECT_EQ(ReportEngine::displayText(value), QString::fromUtf8(c.shown)) << c.content;
    }
}

// The output is emptied when it opens: a print file that names the
// template, by any path, is refused and the template stays as it was.
TEST_F(ReportEngineTest, APrintFileThatIsTheTemplateIsRefused)
{
    const QString path = writeTemplate("codes.lst", kListTemplate);
    ASSERT_TRUE(QDir().mkpath(dir.file("sub")));
    ASSERT_TRUE(QFile::link(path, dir.file("link.pdf")));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.file("hard.pdf")).constData()), 0);
    for (const QString &output : {path, dir.file("sub/../codes.lst"), dir.file("link.pdf"), dir.file("hard.pdf")}) {
        engine.setPrintFile(output);
        EXPECT_EQ(engine.printStart(kProjectList, path, kPrintToPrinter, QString()), kErrOutput) << output.toStdString();
        EXPECT_FALSE(engine.jobRunning());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), kListTemplate) << output.toStdString();
    }
}

// A PDF file whose writes fail shows it only when the job writes it out.
TEST_F(ReportEngineTest, AFileThatTakesNoMoreDataFailsTheEndOfTheJob)
{
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this machine";
    const QString path = writeTemplate("codes.lst", kListTemplate);
    engine.setPrintFile("/dev/full");
    ASSERT_EQ(engine.printStart(kProjectList, path, kPrintToPrinter, QString()), kOk);
    printList({"1", "2", "3"});
    EXPECT_EQ(engine.printEnd(), kErrOutput);
    EXPECT_FALSE(engine.jobRunning());
}

TEST_F(ReportEngineTest, PrintingWithoutAnyPrinterIsRefused)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer; nothing is printed on it";
    const QString path = writeTemplate("codes.lst", kListTemplate);
    EXPECT_EQ(engine.printStart(kProjectList, path, kPrintToPrinter, QString()), kErrNoPrinter);
    EXPECT_FALSE(engine.jobRunning());
}

TEST_F(ReportEngineTest, PreviewIsRecordedShownAndDeleted)
{
    const QString path = writeTemplate("codes.lst", kListTemplate);
    engine.defineVariable("TABLE", "tb001");
    ASSERT_EQ(engine.printStart(kProjectList, path, kPrintToPreview, dir.path()), kOk);
    ASSERT_EQ(engine.print(), kOk);
    printList({"1", "2", "3", "4", "5", "6", "7"});
    ASSERT_EQ(engine.printEnd(), kOk);
    const QString file = ReportEngine::previewFile(path, dir.path());
    ASSERT_TRUE(QFile::exists(file));

    int shown = 0;
    const PreviewRunner previous = setPreviewRunner([&](ReportPreview &preview) {
        ++shown;
        EXPECT_EQ(preview.pageCount(), 2);
        EXPECT_EQ(preview.pageText(), "Page 1 of 2");
        preview.nextPage();
        preview.nextPage();
        EXPECT_EQ(preview.currentPage(), 1);
        const QImage page = preview.renderPage(1, 420);
        EXPECT_EQ(page.size(), QSize(420, 210));
        EXPECT_TRUE(hasDarkPixel(page));
        // The window shows the page it is on.
        preview.show();
        const auto *scroll = preview.findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_TRUE(hasDarkPixel(scroll->widget()->grab().toImage()));
    });
    EXPECT_EQ(engine.previewDisplay(path, dir.path(), nullptr), kOk);
    setPreviewRunner(previous);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(engine.previewDeleteFiles(path, dir.path()), kOk);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(engine.previewDisplay(path, dir.path(), nullptr), kErrOutput);
}

// A page far taller than wide is drawn narrower, as an image of bounded
// size, not as one of gigabytes (or of a height beyond the int range).
TEST(ReportPreviewTest, AVeryTallPageIsDrawnNarrower)
{
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.drawText(0, 20, "x");
    }
    for (const QSizeF &size : {QSizeF(1, 100000), QSizeF(1e-6, 1e300)}) {
        ReportPreview preview;
        preview.setPages(size, {picture});
        const QImage page = preview.renderPage(0, 700);
        EXPECT_FALSE(page.isNull()) << size.width() << " x " << size.height();
        EXPECT_LE(page.height(), 16384);
        EXPECT_LT(page.width(), 700);
    }
}

// Ordinary pages keep their full width and their proportions: A4, A5
// landscape and a label sheet, in a window of the usual and of a wide size;
// so do pages of lengths near the largest number.
TEST(ReportPreviewTest, AnOrdinaryPageIsDrawnAtTheFullWidth)
{
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.drawText(0, 20, "x");
    }
    const struct {
        QSizeF page;
        int width;
        QSize image;
    } cases[] = {
        {QSizeF(210, 297), 700, QSize(700, 990)},   {QSizeF(210, 297), 1600, QSize(1600, 2262)},
        {QSizeF(210, 148), 700, QSize(700, 493)},   {QSizeF(70, 36), 480, QSize(480, 246)},
        {QSizeF(100, 1000), 1638, QSize(1638, 16380)},
        {QSizeF(1e308, 1e308), 700, QSize(700, 700)}, {QSizeF(1e300, 2e300), 700, QSize(700, 1400)},
    };
    for (const auto &c : cases) {
        ReportPreview preview;
        preview.setPages(c.page, {picture});
        EXPECT_EQ(preview.renderPage(0, c.width).size(), c.image) << c.page.width() << " x " << c.page.height();
    }
}

TEST_F(ReportEngineTest, APreviewFileThatIsNoneIsRefused)
{
    const QString path = writeTemplate("codes.lst", kListTemplate);
    dir.write("codes.lst.preview", "not a preview");
    EXPECT_EQ(engine.previewDisplay(path, dir.path(), nullptr), kErrOutput);
}

// A preview file whose page size no template gives (not finite, or not
// above 0) is refused instead of being laid out on the screen.
TEST_F(ReportEngineTest, APreviewFileWithAPageSizeOfNoTemplateIsRefused)
{
    const QString path = writeTemplate("codes.lst", kListTemplate);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QSizeF sizes[] = {QSizeF(210, nan), QSizeF(nan, 297), QSizeF(210, inf),
                            QSizeF(-210, 297), QSizeF(210, -297), QSizeF(0, 297)};
    int shown = 0;
    const PreviewRunner previous = setPreviewRunner([&shown](ReportPreview &) { ++shown; });
    for (const QSizeF &size : sizes) {
        ASSERT_TRUE(writePreviewFile(dir.file("codes.lst.preview"), size, {QPicture()}));
        EXPECT_EQ(engine.previewDisplay(path, dir.path(), nullptr), kErrOutput) << size.width() << " x " << size.height();
    }
    ASSERT_TRUE(writePreviewFile(dir.file("codes.lst.preview"), QSizeF(210, 297), {QPicture()}));
    EXPECT_EQ(engine.previewDisplay(path, dir.path(), nullptr), kOk);
    setPreviewRunner(previous);
    EXPECT_EQ(shown, 1);
}

class ReportDesignTest : public ReportEngineTest {
protected:
    void SetUp() override
    {
        m_previous = setEditorRunner([this](TemplateEditor &editor) {
            ++runs;
            title = editor.windowTitle();
            names = editor.listedNames();
            text = editor.text();
            if (answer)
                answer(editor);
        });
        engine.setDefineVariablesHandler([this](DefineEvent &event) {
            EXPECT_TRUE(event.designMode);
            engine.defineVariable("USERNAME", "anna");
            engine.defineVariable("TABLE", "tb001");
            event.progress = 100;
            event.lastRecord = true;
        });
        engine.setDefineFieldsHandler([this](DefineEvent &event) {
            engine.defineField("KEY", "1");
            engine.defineField("NAME", "one");
            event.progress = 50;
        });
    }
    void TearDown() override { setEditorRunner(m_previous); }

    int runs = 0;
    QString title;
    QStringList names;
    QString text;
    std::function<void(TemplateEditor &)> answer;

private:
    EditorRunner m_previous;
};

TEST_F(ReportDesignTest, ANewListTemplateStartsFromTheDefinedNames)
{
    const QString path = dir.file("new.lst");
    answer = [](TemplateEditor &editor) { EXPECT_TRUE(editor.save()) << editor.errorText().toStdString(); };
    EXPECT_EQ(engine.design(kProjectList, nullptr, "Design Label", path), kOk);
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(title, "Design Label");
    EXPECT_EQ(names, (QStringList{"USERNAME", "TABLE", "KEY", "NAME"}));
    EXPECT_TRUE(text.contains("{KEY}"));
    EXPECT_TRUE(text.contains("{NAME}"));
    EXPECT_EQ(engine.lastVariablesEvent().progress, 100);
    EXPECT_TRUE(engine.lastVariablesEvent().lastRecord);
    EXPECT_EQ(engine.lastFieldsEvent().progress, 50);
    ASSERT_TRUE(QFile::exists(path));

    // The saved template prints.
    engine.setPrintFile(dir.file("new.pdf"));
    ASSERT_EQ(engine.printStart(kProjectList, path, kPrintToPrinter, QString()), kOk);
    engine.defineFieldStart();
    engine.defineField("KEY", "A1");
    engine.defineField("NAME", "Alpha");
    ASSERT_EQ(engine.printFields(), kOk);
    ASSERT_EQ(engine.printEnd(), kOk);
    EXPECT_TRUE(pdfText(dir.file("new.pdf")).contains("Alpha"));
}

TEST_F(ReportDesignTest, LabelsListVariablesOnlySortedWithThePredefinedOnes)
{
    engine.options().sortVariables = true;
    engine.options().showPredefinedVariables = true;
    EXPECT_EQ(engine.design(kProjectLabel, nullptr, "Design Label", dir.file("a.lbl")), kOk);
    EXPECT_EQ(names, (QStringList{"DATE", "PAGE", "TABLE", "USERNAME"}));
    EXPECT_TRUE(text.contains("BAND LABEL"));
    // Nothing saved: no file.
    EXPECT_FALSE(QFile::exists(dir.file("a.lbl")));
}

TEST_F(ReportDesignTest, AWindows1252TemplateOpensAsWritten)
{
    const QString path = writeTemplate("win.lst", "BAND LINE 10\nTEXT 0 0 \"Stra\xdf\x65\"\n");
    EXPECT_EQ(engine.design(kProjectList, nullptr, "Design Label", path), kOk);
    EXPECT_EQ(text, QString::fromUtf8("BAND LINE 10\nTEXT 0 0 \"Stra\xc3\x9f\x65\"\n"));
}

TEST_F(ReportDesignTest, AnInvalidTextIsNotSaved)
{
    const QString path = writeTemplate("old.lst", kListTemplate);
    answer = [](TemplateEditor &editor) {
        editor.setText(editor.text() + "BAND LINE 6\nTEXT 0 0 \"open\n");
        EXPECT_FALSE(editor.save());
        EXPECT_TRUE(editor.errorText().startsWith("Line 10:")) << editor.errorText().toStdString();
        editor.setText("BAND LINE 6\n");
        editor.insertName("KEY");
        EXPECT_FALSE(editor.saved());
    };
    EXPECT_EQ(engine.design(kProjectList, nullptr, "Design Label", path), kOk);
    EXPECT_EQ(text, QString::fromUtf8(kListTemplate));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kListTemplate);
}

TEST_F(ReportDesignTest, DesignNeedsATemplateAndAJobType)
{
    EXPECT_EQ(engine.design(kProjectList, nullptr, "Design Label", QString()), kErrTemplate);
    EXPECT_EQ(engine.design(kProjectNone, nullptr, "Design Label", dir.file("x")), kErrProjectType);
    EXPECT_EQ(runs, 0);
}

}  // namespace
