// Parameter words of window and control settings turned into values.

#include "ubasfkt.h"

#include <utility>

namespace {

// Adds the flag of every name that the text contains.
template <typename Flags, typename Flag, std::size_t N>
Flags flagsContained(const QString &text, const std::pair<const char *, Flag> (&names)[N])
{
    Flags flags;
    for (const auto &[name, flag] : names) {
        if (text.contains(QLatin1String(name)))
            flags |= flag;
    }
    return flags;
}

// Grid option names are looked for without their "DG" prefix, so that a name
// containing another sets that one too: "DGFIXEDVERTLINE" also sets vertical
// lines, as the grids' parameter sets expect.
template <typename Flags, typename Flag, std::size_t N>
Flags gridOptionsContained(const QString &text, const std::pair<const char *, Flag> (&names)[N])
{
    const QString word = text.toUpper();
    Flags flags;
    for (const auto &[name, flag] : names) {
        if (word.contains(QLatin1String(name).mid(2)))
            flags |= flag;
    }
    return flags;
}

}  // namespace

GBorderStyle StrToBorderStyle(const QString &text)
{
    const QString word = text.toUpper();
    if (word == QLatin1String("BSSINGLE"))
        return GBorderStyle::Single;
    if (word == QLatin1String("BSSIZEABLE"))
        return GBorderStyle::Sizeable;
    if (word == QLatin1String("BSDIALOG"))
        return GBorderStyle::Dialog;
    if (word == QLatin1String("BSTOOLWINDOW"))
        return GBorderStyle::ToolWindow;
    if (word == QLatin1String("BSSIZETOOLWIN"))
        return GBorderStyle::SizeToolWin;
    return GBorderStyle::None;
}

GFontStyles StrToFontStyles(const QString &text)
{
    static const std::pair<const char *, GFontStyle> names[] = {
        {"fsBold", GFontStyle::Bold},
        {"fsItalic", GFontStyle::Italic},
        {"fsUnderline", GFontStyle::Underline},
        {"fsStrikeOut", GFontStyle::StrikeOut},
    };
    return flagsContained<GFontStyles>(text, names);
}

Qt::Alignment StrToAlignment(const QString &text)
{
    if (text == QLatin1String("Right"))
        return Qt::AlignRight;
    if (text == QLatin1String("Center"))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

GGridOptions StrToGridOptions(const QString &text)
{
    static const std::pair<const char *, GGridOption> names[] = {
        {"DGFIXEDVERTLINE", GGridOption::FixedVertLine},
        {"DGFIXEDHORZLINE", GGridOption::FixedHorzLine},
        {"DGVERTLINE", GGridOption::VertLine},
        {"DGHORZLINE", GGridOption::HorzLine},
        {"DGRANGESELECT", GGridOption::RangeSelect},
        {"DGDRAWFOCUSSELECTED", GGridOption::DrawFocusSelected},
        {"DGROWSIZING", GGridOption::RowSizing},
        {"DGCOLSIZING", GGridOption::ColSizing},
        {"DGROWMOVING", GGridOption::RowMoving},
        {"DGCOLMOVING", GGridOption::ColMoving},
        {"DGEDITING", GGridOption::Editing},
        {"DGTABS", GGridOption::Tabs},
        {"DGROWSELECT", GGridOption::RowSelect},
        {"DGALWAYSSHOWEDITOR", GGridOption::AlwaysShowEditor},
        {"DGTHUMBTRACKING", GGridOption::ThumbTracking},
    };
    return gridOptionsContained<GGridOptions>(text, names);
}

GDBGridOptions StrToDBGridOptions(const QString &text)
{
    static const std::pair<const char *, GDBGridOption> names[] = {
        {"DGEDITING", GDBGridOption::Editing},
        {"DGALWAYSSHOWEDITOR", GDBGridOption::AlwaysShowEditor},
        {"DGTITLES", GDBGridOption::Titles},
        {"DGINDICATOR", GDBGridOption::Indicator},
        {"DGCOLUMNRESIZE", GDBGridOption::ColumnResize},
        {"DGCOLLINES", GDBGridOption::ColLines},
        {"DGROWLINES", GDBGridOption::RowLines},
        {"DGTABS", GDBGridOption::Tabs},
        {"DGROWSELECT", GDBGridOption::RowSelect},
        {"DGALWAYSSHOWSELECTION", GDBGridOption::AlwaysShowSelection},
        {"DGCONFIRMDELETE", GDBGridOption::ConfirmDelete},
        {"DGCANCELONEXIT", GDBGridOption::CancelOnExit},
        {"DGMULTISELECT", GDBGridOption::MultiSelect},
    };
    return gridOptionsContained<GDBGridOptions>(text, names);
}

GInputPosition StrToInputPosition(const QString &text)
{
    const QString word = text.toUpper();
    if (word.contains(QLatin1String("INPRIGHT")))
        return GInputPosition::Right;
    if (word.contains(QLatin1String("INPLEFT")))
        return GInputPosition::Left;
    if (word.contains(QLatin1String("INPBOTTOM")))
        return GInputPosition::Bottom;
    if (word.contains(QLatin1String("INPTOP")))
        return GInputPosition::Top;
    return GInputPosition::None;
}

GDGBeginColParams StrToBeginColParam(const QString &text)
{
    return text.toUpper().contains(QLatin1String("DGCAFTERFIXED")) ? dgcAfterFixed : dgcFromBegin;
}

GHLPType StrToHelpType(const QString &text)
{
    // The order matters: "HLPFIELD" is part of the three longer names.
    static const std::pair<const char *, GHLPType> names[] = {
        {"CONTEXT", hlptConText},
        {"FIELDTXT", hlptFieldText},
        {"HLPFIELDCOLOR", hlptColor},
        {"HLPFIELDFILE", hlptFile},
        {"HLPFIELDLIST", hlptList},
        {"HLPFIELD", hlptTable},
    };
    const QString word = text.toUpper();
    for (const auto &[name, type] : names) {
        if (word.contains(QLatin1String(name)))
            return type;
    }
    return hlptNo;
}
