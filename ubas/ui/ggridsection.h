#pragma once
// The settings of a grid's "GRID" parameter section, read once from a loaded
// set so that both grids take them the same way and apply them in their own
// order. A key that is missing stays empty; a value that is not of its kind
// stays empty too, with a message naming the section, the key and the value.

#include "gtypes.h"
#include "gwindowstyle.h"
#include "ubasfkt.h"

#include <QString>

#include <optional>

class GDSAdmParam;

struct GGridSection {
    // The most columns or rows that a layout may ask for; a stored number
    // beyond is held to it, so a mistyped count cannot make a grid of
    // millions of cells. Row heights and column widths are held to
    // kGreatestLayoutExtent.
    static constexpr int kGreatestCount = 1000;

    std::optional<int> FixedCols;
    std::optional<int> FixedRows;
    std::optional<GColor> FixedColor;
    std::optional<GDGBeginColParams> BeginCol;
    std::optional<int> RowHeight;
    std::optional<int> ColWidth;
    std::optional<int> ColCount;
    std::optional<int> RowCount;
    std::optional<GColor> BgColor;
    std::optional<bool> AutoDisplayMemo;
    std::optional<bool> AutoDisplayImage;
    std::optional<QString> Options;  // the option words as written
    std::optional<bool> ReadOnly;
    std::optional<bool> Ctl3D;

    // Reads the keys of the section from the store's loaded set (or the set
    // the store lends).
    static GGridSection Read(GDSAdmParam &store, const QString &section);
};

// The title font of the section: the keys of FontFromParams with "TITLE_"
// in front (TITLE_FONTNAME, ...).
GFont &TitleFontFromParams(GFont &font, GDSAdmParam &store, const QString &section);

// The width of n characters of a grid: (font size + 0.49) x n pixels, to the
// nearest whole pixel; a font given in pixels counts its pixel size.
int GridCharsWidth(int n, const QFont &font);

// A truth value as a variant conversion reads a text: "True" or "False" in
// any case, or a whole number (0 false, anything else true); empty otherwise.
std::optional<bool> VariantTextToBool(const QString &text);
