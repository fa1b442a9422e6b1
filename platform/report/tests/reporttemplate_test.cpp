// The template text format: what it reads, what it refuses and where, and
// that a written template reads back the same.

#include "platform/report/reporttemplate.h"

#include <gtest/gtest.h>

using namespace platform::report;

TEST(ReportTemplate, ReadsPageBandsAndTexts)
{
    const auto report = parseTemplate(QStringLiteral("# list of the codes\n"
                                                     "PAGE 148 210\n"
                                                     "MARGINS 10 12 10 8\n"
                                                     "FONT 9\n"
                                                     "BAND HEADER 20\n"
                                                     "  TEXT 0 0 14 BOLD \"{TXT_TABLE}: {TABLE}\"\n"
                                                     "BAND line 6\n"
                                                     "TEXT 0 0 \"{tab}\"\n"
                                                     "TEXT 40.5 1 \"say \\\"{NAME}\\\" \\\\ {{x}\"\n"
                                                     "BAND LABEL 30 70\n"));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->pageWidth, 148);
    EXPECT_EQ(report->pageHeight, 210);
    EXPECT_EQ(report->marginTop, 12);
    EXPECT_EQ(report->marginBottom, 8);
    EXPECT_EQ(report->fontSize, 9);
    ASSERT_EQ(report->bands.size(), 3);
    const Band *header = report->band(BandKind::Header);
    ASSERT_TRUE(header);
    ASSERT_EQ(header->items.size(), 1);
    EXPECT_EQ(header->items.first().size, 14);
    EXPECT_TRUE(header->items.first().bold);
    const Band *line = report->band(BandKind::Line);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->items.at(1).x, 40.5);
    EXPECT_EQ(line->items.at(1).text, "say \"{NAME}\" \\ {{x}");
    EXPECT_EQ(report->band(BandKind::Label)->width, 70);
    EXPECT_EQ(report->band(BandKind::Footer), nullptr);
    EXPECT_EQ(report->placeholders(), (QStringList{"TXT_TABLE", "TABLE", "tab", "NAME"}));
}

TEST(ReportTemplate, PlaceholdersExpandAndDoubleBracesStay)
{
    const auto lookup = [](const QString &name) { return name == "A" ? QStringLiteral("1") : QString(); };
    EXPECT_EQ(expandPlaceholders("{A}-{B}-{{A}-{ A }", lookup), "1--{A}-1");
    EXPECT_EQ(expandPlaceholders("open { brace", lookup), "open { brace");
}

struct BadTemplate {
    const char *text;
    int line;
};

class ReportTemplateErrors : public ::testing::TestWithParam<BadTemplate> {};

TEST_P(ReportTemplateErrors, NameTheLine)
{
    ParseError error;
    EXPECT_FALSE(parseTemplate(QString::fromUtf8(GetParam().text), &error));
    EXPECT_EQ(error.line, GetParam().line) << error.message.toStdString();
    EXPECT_FALSE(error.message.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportTemplateErrors,
    ::testing::Values(BadTemplate{"TEXT 0 0 \"before any band\"", 1}, BadTemplate{"PAGE 210", 1},
                      BadTemplate{"BAND LINE 6\nTEXT 0 0 \"open", 2}, BadTemplate{"FONT 10\nCOLOUR red", 2},
                      BadTemplate{"BAND FLOOR 6", 1}, BadTemplate{"BAND LINE 0", 1},
                      BadTemplate{"BAND LINE 6 90", 1}, BadTemplate{"BAND LINE 6\nTEXT 0 -1 \"x\"", 2},
                      BadTemplate{"BAND LINE 6\nTEXT 0 0 x", 2}, BadTemplate{"BAND LINE 6\nTEXT 0 0 HUGE \"x\"", 2},
                      BadTemplate{"PAGE 100 100\nMARGINS 50 0 50 0", 0}, BadTemplate{"PAGE inf 297", 1},
                      BadTemplate{"BAND LINE INF", 1}, BadTemplate{"BAND LINE 6\nTEXT 0 0 inf \"x\"", 2}));

TEST(ReportTemplate, WrittenTemplateReadsBackTheSame)
{
    ReportTemplate report;
    report.pageWidth = 100;
    report.marginLeft = 5.5;
    report.bands.append({BandKind::Label, 30, 45, {{1, 2, 12, true, "quote \" and \\ {X}"}}});
    report.bands.append({BandKind::Footer, 8, 0, {{0, 0, 0, false, "{PAGE}"}}});
    const auto again = parseTemplate(writeTemplate(report));
    ASSERT_TRUE(again);
    EXPECT_EQ(writeTemplate(*again), writeTemplate(report));
    EXPECT_EQ(again->bands.at(0).items.at(0).text, "quote \" and \\ {X}");
    EXPECT_EQ(again->marginLeft, 5.5);
}
