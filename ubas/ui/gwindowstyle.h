#pragma once
// How a framework window dresses itself: the colour scheme that sets the
// framework colours, fonts read from a parameter section, and the alias and
// definition name of a table from the table descriptions.

#include "ubasfkt.h"

#include <QFont>
#include <QString>

class GDRW;
class GDSAdmParam;
class QObject;
class QWidget;

// Colour values without a name for StrToColor. The scheme sets GCLLISTBG
// (key GCLLISTBG); the other three keep their start values.
extern GColor GCLLISTBG;             // lists of the table editor
extern GColor PanelColour;           // input panels, range dialog, print window
extern GColor MessageInfoColour;     // message bar and message window: messages and information
extern GColor MessageWarningColour;  // message bar: warnings

// Loads the colour scheme: the parameter set of the usage code, master
// "FORMSTYLE", section "APPLCOL" (that of usage code "000000" when the usage
// code has none) sets every framework colour whose scheme key it holds. No
// set leaves the colours as they are. A key whose text is no colour is
// skipped with a message naming the key; the others are still set.
// Windows call it in their creation, before they build their controls.
void LoadColourScheme(QWidget *form, GDRW *drw, const QString &usage);

// A font with the colour its text is drawn in, as parameter sections give
// it. The default colour lets the control keep its own.
class GFont : public QFont {
public:
    GFont() = default;
    // Implicit on purpose: any font converts, with the default colour.
    GFont(const QFont &font) : QFont(font) {}

    GColor Color = kGColorDefault;
};

// Sets the font from the keys FONTNAME, FONTSIZE (a whole number),
// FONTSTYLE (StrToFontStyles: the styles it names, the others off) and
// FONTCOLOR (StrToColor) of a section of the store's loaded set. A missing
// key, and a size that is no whole number, leaves that part of the font as it
// was; a colour that is no colour does too, with a message naming the key.
// A negative size is a height in pixels. A size beyond kGreatestFontSize
// (points or pixels) is held to it: sixty characters of a field at that
// size still fit the greatest layout extent. Returns the font.
inline constexpr int kGreatestFontSize = 144;
GFont &FontFromParams(GFont &font, GDSAdmParam &store, const QString &section);

// The database alias of a table (value columns 1-20 of its "PTB00" row in
// the system code table, the argument being the table name in capitals),
// right-trimmed; empty when the table has no row.
QString TableAlias(QObject *owner, GDRW *drw, const QString &table);
// The table's definition name (value columns 22-41 of the same row),
// right-trimmed; the table name unchanged when it has no row.
QString TableDefinitionName(QObject *owner, GDRW *drw, const QString &table);
