// Colour words and the other parameter words of window settings.

#include "ubasfkt.h"

#include "gerrors.h"
#include "ubasfkt_testing.h"

#include <gtest/gtest.h>

namespace {

struct ColorCase {
    const char *text;
    GColor expected;
};

TEST(UbasFktColours, NamesNumbersAndEmpty)
{
    const ColorCase cases[] = {
        {"gclred", 0x0000FF},
        {"GCLRED", 0x0000FF},
        {"  GclWorkBg ", 0xC0E9FA},
        {"GCLNONE", 0x1FFFFFFF},
        {"GCLDEFAULT", 0x20000000},
        {"GCLBTNSHADOW", 0x000010},
        {"GCLSELECTEDROW", 0xFCF7C5},
        {"255", 255},
        {"$FF0000", 0xFF0000},
        {"$ff", 0xFF},
        {"+12", 12},
        {"-1", 0xFFFFFFFF},
        {"-$10", 0xFFFFFFF0},
        {"4294967295", 0xFFFFFFFF},
        {"$FFFFFFFF", 0xFFFFFFFF},
        {"", 0},
        {"   ", 0},
    };
    for (const ColorCase &c : cases)
        EXPECT_EQ(StrToColor(c.text), c.expected) << c.text;
}

TEST(UbasFktColours, ANameReadsTheColoursCurrentValue)
{
    const GColor saved = GCLWORKBG;
    GCLWORKBG = 0x123456;
    EXPECT_EQ(StrToColor(QStringLiteral("gclworkbg")), 0x123456u);
    GCLWORKBG = saved;
}

// The colour scheme sets colours through the same names.
TEST(UbasFktColours, FrameworkColourIsTheVariableOfItsName)
{
    EXPECT_EQ(FrameworkColour(QStringLiteral("GCLWORKBG")), &GCLWORKBG);
    EXPECT_EQ(FrameworkColour(QStringLiteral("gclHlpTextBg")), &GCLHLPTEXTBG);
    for (const char *unknown : {"", " GCLRED", "GCLHLPTXTBG", "GCLLISTBG", "red"})
        EXPECT_EQ(FrameworkColour(QLatin1String(unknown)), nullptr) << unknown;
}

TEST(UbasFktColours, OtherTextsThrowNamingTheText)
{
    for (const char *bad : {"red", "GCLRED2", "12abc", "$", "-", "$G1", "1.5", "4294967296",
                            "$100000000", "-2147483649", "clRed"}) {
        try {
            StrToColor(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const GConvertError &error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(bad))) << error.what();
        }
    }
}

TEST(UbasFktColours, QtColours)
{
    EXPECT_EQ(ColorToQColor(GCLRED), QColor(255, 0, 0));
    EXPECT_EQ(ColorToQColor(GCLNAVY), QColor(0, 0, 128));
    EXPECT_EQ(ColorToQColor(0xC0E9FA), QColor(0xFA, 0xE9, 0xC0));
    EXPECT_EQ(ColorToQColor(GCLNONE), QColor(Qt::transparent));
    EXPECT_FALSE(ColorToQColor(GCLDEFAULT).isValid());
}

TEST(UbasFktParameterWords, BorderFontAndAlignment)
{
    const std::pair<const char *, GBorderStyle> borders[] = {
        {"BSNONE", GBorderStyle::None},         {"bsSingle", GBorderStyle::Single},
        {"BSSIZEABLE", GBorderStyle::Sizeable}, {"bsDialog", GBorderStyle::Dialog},
        {"BSTOOLWINDOW", GBorderStyle::ToolWindow},
        {"bsSizeToolWin", GBorderStyle::SizeToolWin},
        {"BSDIALOG ", GBorderStyle::None},  // the whole text counts
        {"", GBorderStyle::None},
    };
    for (const auto &[text, style] : borders)
        EXPECT_EQ(StrToBorderStyle(text), style) << text;

    const std::pair<const char *, GFontStyles> fonts[] = {
        {"[fsBold,fsItalic]", GFontStyle::Bold | GFontStyle::Italic},
        {"fsUnderline fsStrikeOut", GFontStyle::Underline | GFontStyle::StrikeOut},
        {"FSBOLD", {}},  // case counts
        {"", {}},
    };
    for (const auto &[text, styles] : fonts)
        EXPECT_EQ(StrToFontStyles(text), styles) << text;

    const std::pair<const char *, Qt::Alignment> alignments[] = {
        {"Left", Qt::AlignLeft},   {"Right", Qt::AlignRight},    {"Center", Qt::AlignHCenter},
        {"RIGHT", Qt::AlignLeft},  {"taRight", Qt::AlignLeft},   {"", Qt::AlignLeft},
    };
    for (const auto &[text, alignment] : alignments)
        EXPECT_EQ(StrToAlignment(text), alignment) << text;
}

TEST(UbasFktParameterWords, GridOptionsAreFoundAsParts)
{
    EXPECT_EQ(StrToGridOptions(QStringLiteral("dgFixedVertLine")),
              GGridOption::FixedVertLine | GGridOption::VertLine);
    EXPECT_EQ(StrToGridOptions(QStringLiteral("[dgEditing,dgTabs,dgRowSelect]")),
              GGridOption::Editing | GGridOption::Tabs | GGridOption::RowSelect);
    EXPECT_EQ(StrToGridOptions(QStringLiteral("DGFIXEDHORZLINE,DGRANGESELECT,DGTHUMBTRACKING")),
              GGridOption::FixedHorzLine | GGridOption::HorzLine | GGridOption::RangeSelect
                  | GGridOption::ThumbTracking);
    EXPECT_EQ(StrToGridOptions(QStringLiteral("dgDrawFocusSelected dgRowSizing dgColSizing "
                                              "dgRowMoving dgColMoving dgAlwaysShowEditor")),
              GGridOption::DrawFocusSelected | GGridOption::RowSizing | GGridOption::ColSizing
                  | GGridOption::RowMoving | GGridOption::ColMoving
                  | GGridOption::AlwaysShowEditor);
    EXPECT_EQ(StrToGridOptions(QString()), GGridOptions());

    EXPECT_EQ(StrToDBGridOptions(QStringLiteral("[dgTitles,dgIndicator,dgColumnResize]")),
              GDBGridOption::Titles | GDBGridOption::Indicator | GDBGridOption::ColumnResize);
    EXPECT_EQ(StrToDBGridOptions(QStringLiteral("dgColLines dgRowLines dgTabs dgRowSelect")),
              GDBGridOption::ColLines | GDBGridOption::RowLines | GDBGridOption::Tabs
                  | GDBGridOption::RowSelect);
    EXPECT_EQ(StrToDBGridOptions(QStringLiteral("dgEditing dgAlwaysShowEditor "
                                                "dgAlwaysShowSelection dgConfirmDelete "
                                                "dgCancelOnExit dgMultiSelect")),
              GDBGridOption::Editing | GDBGridOption::AlwaysShowEditor
                  | GDBGridOption::AlwaysShowSelection | GDBGridOption::ConfirmDelete
                  | GDBGridOption::CancelOnExit | GDBGridOption::MultiSelect);
    // Names of the other grid mean nothing here.
    EXPECT_EQ(StrToDBGridOptions(QStringLiteral("dgVertLine")), GDBGridOptions());
}

TEST(UbasFktParameterWords, PositionsBeginColumnAndHelpTypes)
{
    const std::pair<const char *, GInputPosition> positions[] = {
        {"inpRight", GInputPosition::Right},   {"INPLEFT", GInputPosition::Left},
        {"inpBottom", GInputPosition::Bottom}, {"inpTop", GInputPosition::Top},
        {"inpNone", GInputPosition::None},     {"", GInputPosition::None},
        {"INPTOP INPRIGHT", GInputPosition::Right},  // right is tested first
    };
    for (const auto &[text, position] : positions)
        EXPECT_EQ(StrToInputPosition(text), position) << text;

    EXPECT_EQ(StrToBeginColParam(QStringLiteral("dgcAfterFixed")), dgcAfterFixed);
    EXPECT_EQ(StrToBeginColParam(QStringLiteral("dgcFromBegin")), dgcFromBegin);
    EXPECT_EQ(StrToBeginColParam(QString()), dgcFromBegin);

    const std::pair<const char *, GHLPType> helpTypes[] = {
        {"HLPFIELDLIST", hlptList},
        {"HLPFIELD", hlptTable},
        {"hlpFieldColor", hlptColor},
        {"HLPFIELDFILE", hlptFile},
        {"FIELDTXT", hlptFieldText},
        {"hlpConText", hlptConText},
        {"CONTEXT HLPFIELDLIST", hlptConText},  // the first name in the order wins
        {"HLPNO", hlptNo},
        {"", hlptNo},
    };
    for (const auto &[text, type] : helpTypes)
        EXPECT_EQ(StrToHelpType(text), type) << text;

    EXPECT_EQ(CopyText(QStringLiteral(" same ")), " same ");
}

}  // namespace
