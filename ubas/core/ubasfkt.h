#pragma once
// The framework's general functions: texts, numbers, colours, parameter words,
// fields, file names, processes and window placement. Positions count from 1.

#include "gtypes.h"
#include "ubasini.h"

#include "platform/db/fieldtype.h"

#include <QColor>
#include <QDateTime>
#include <QFlags>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// ---- Texts ----------------------------------------------------------------

// Splits a text at every occurrence of the separator and appends the parts to
// strings: empty parts are kept, a final separator gives no empty last part,
// an empty text adds nothing. An empty separator appends the whole text.
void SplitStr(const QString &text, const QString &separator, QStringList &strings);
// The strings joined with the separator between them.
QString JoinStr(const QStringList &strings, const QString &separator);

// The first n positions of the text (none for n <= 0). A character of two
// UTF-16 units that the cut would halve is left out whole: its first half
// alone is no character and would be stored as a replacement sign. So is a
// letter whose combining marks (an accent given as a character of its own)
// the cut would take off: the text kept would show another letter.
QString CutToLength(const QString &text, int n);
// The UTF-16 units the first count characters of the text take (a character
// outside the BMP takes two), and in kept how many characters that is: a
// field's size counts characters, and a cut by units would halve one.
qsizetype CharacterUnits(QStringView text, int count, int *kept = nullptr);
// n blanks (none for n <= 0).
QString SpaceStr(int n);
// The text cut to n characters (CutToLength), then the fill appended once for
// every missing character; with a one-character fill the result has exactly n
// characters.
QString PadStr(const QString &text, const QString &fill, int n);
// The first n characters, the inserted text, the rest.
QString InsertStrAt(int n, const QString &insert, const QString &text);
// The text with its characters from..to replaced by newText; a text shorter
// than to is padded with blanks to length to first.
QString OverwriteStr(int from, int to, const QString &newText, const QString &text);
// The characters from..to (the part of that range that the text holds).
QString CopyFromTo(const QString &text, int from, int to);
// The text before its first "."; the whole text when it has none.
QString CutAtDot(const QString &text);

// The first word after leading blanks: a double-quoted word without its
// quotes (empty when the closing quote follows at once), else the text up to
// the first blank, or the whole rest when no blank stands before the last
// character. start is the word's position in the text and length its length;
// start is 0 when no word was found (only blanks, or a missing closing quote).
QString GetFirstWord(const QString &text, int &start, int &length);
// Takes the first word out of the text (a quoted word with both quotes); the
// blank after it stays. When no word is found the whole text is the word and
// the text becomes empty, so a loop over it always ends.
QString CutFirstWord(QString &text);

// The text with its "#d" markers replaced by strings[d] (d one digit). The
// text is scanned once from left to right; inserted values are never scanned
// again. A marker whose entry is missing is removed; a "#" that no digit
// follows stays as it is. An empty list leaves the text unchanged.
QString ReplacePlaceholders(const QStringList &strings, const QString &text);

// The position (1, 1 + width, ...) of the entry in a text of fixed-width
// entries; when absent, the position one entry past the last full entry.
int FindFixedEntry(const QString &entry, const QString &list, int width);
// True when b > 0 and a is divisible by b.
bool IsMultipleOf(int a, int b);
// A font's size as the width rules read it: its point size, or the pixel
// size of a font that is set in pixels (whose point size is -1).
double FontSize(const QFont &font);
// A width estimate in pixels for n characters of the font.
int EstimateTextWidth(int n, const QFont &font);
// True when the name equals the key of the KEY=VALUE line (comment cut).
bool IsIniKey(const QString &name, const QString &line);

// ---- Numbers and values ---------------------------------------------------

// The number of a text [sign] digits [("." | ",") digits] [("e" | "E") [sign]
// digits] with surrounding blanks, at least one digit before the exponent;
// read by our own rules, so that no locale decides what a number is. A number
// below the range of double is 0; none for any other text or one above it.
std::optional<double> ReadNumberText(const QString &text);
// Formats a number text by a picture mask: the mask's last "." or "," is its
// decimal mark (it sets the decimals and the integer width); a final "&"
// zero-fills the integer part to that width, or gives "***" when it does not
// fit. The number text takes "." or "," as decimal point; an invalid text
// throws GConvertError.
QString FormatNumberMask(const QString &mask, const QString &numberText);
// "0" for an empty or blank value when the mask holds "#"; else the value.
QString ZeroIfEmpty(const QString &mask, const QString &value);
// Seconds and hundredths of the time, two digits each, as "ss:hh".
QString FormatSecHundredths(const QDateTime &moment);
// "True" for 1, "False" for 0, "not defined" otherwise.
QString BoolToText(int value);

// Today's date parts, set by SetTodayValues; the day of the week counts 1
// Sunday to 7 Saturday.
extern int G_DATE_TDY_YEAR;
extern int G_DATE_TDY_MONTH;
extern int G_DATE_TDY_DAY;
extern int G_DATE_TDY_DAYWEEK;
void SetTodayValues();
// The same from a date already read off the clock.
void SetTodayValues(const QDate &today);

// ---- Fields and tables ----------------------------------------------------

QString FieldTypeName(platform::db::FieldType type);
GFieldSemType FieldSemType(platform::db::FieldType type);

// With sorted set, replaces the list with the alias's table names, sorted;
// with it clear, leaves the list alone. A failing alias throws GDatabaseError.
void GetAliasTableNames(bool sorted, const QString &alias, QStringList &list);

// Edit marks of a fixed-column value, applied when a new value is stored over
// an old one: "," keeps the old character, ">" keeps it and opens a blank
// before it, "<" deletes the old character at that place.
// Step 1: the pattern with its marks replaced by the old value's characters
// at their positions (blanks where the old value is shorter), laid over the
// old value; a pattern without marks is returned as it is.
QString MergeMaskLiterals(const QString &pattern, const QString &oldValue);
// Step 2: opens a blank at every ">" of the pattern and deletes the character
// at every "<" of it (only the pattern's marks act, never characters of the
// value), then cuts or pads the value to length when length > 0.
QString ApplyShiftMarks(int length, const QString &pattern, const QString &value);

// ---- Colours --------------------------------------------------------------

// A colour number in the Windows form: red in the low byte, then green, then
// blue; two special values mean "no colour" and "the default colour".
using GColor = quint32;
inline constexpr GColor kGColorNone = 0x1FFFFFFF;
inline constexpr GColor kGColorDefault = 0x20000000;

// The framework colours; the colour scheme may change them at run time.
extern GColor GCLBLACK;
extern GColor GCLMARON;
extern GColor GCLGREEN;
extern GColor GCLOLIVE;
extern GColor GCLNAVY;
extern GColor GCLPURPLE;
extern GColor GCLTEAL;
extern GColor GCLGRAY;
extern GColor GCLSILVER;
extern GColor GCLRED;
extern GColor GCLLIME;
extern GColor GCLYELLOW;
extern GColor GCLBLUE;
extern GColor GCLFUCHSIA;
extern GColor GCLAQUA;
extern GColor GCLLTGRAY;
extern GColor GCLDKGRAY;
extern GColor GCLBTNFACE;
extern GColor GCLWHITE;
extern GColor GCLNONE;
extern GColor GCLDEFAULT;
extern GColor GCLWORKBG;
extern GColor GCLWORKACT;
extern GColor GCLSELECTEDROW;
extern GColor GCLMSGBARBG;
extern GColor GCLHLPTEXTBG;
extern GColor GCLHLPFLDBG;
extern GColor GCLFRAME;
extern GColor GCLFONTINPUTACTIVE;
extern GColor GCLFONTINPUTINACTIVE;
extern GColor GCLFONTINFO;
extern GColor GCLFONTHEADLINES;
extern GColor GCLFONTDESCRIPTOR;
extern GColor GCLFONTSOFTKEY;
extern GColor GCLHEADLINEBG;
extern GColor GCLBTNSHADOW;

// The framework colour of a name (any case); nullptr when none has that name.
GColor *FrameworkColour(const QString &name);
// The colour of a parameter word: empty gives 0, a framework colour name (any
// case) its current value, else a whole number (decimal, or hexadecimal after
// "$"); anything else throws GConvertError.
GColor StrToColor(const QString &text);
// The Qt colour of a colour number: "no colour" is transparent, "the default
// colour" an invalid QColor (the widget keeps its own).
QColor ColorToQColor(GColor color);

// ---- Parameter words ------------------------------------------------------

enum class GBorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
GBorderStyle StrToBorderStyle(const QString &text);

enum class GFontStyle { Bold = 0x1, Italic = 0x2, Underline = 0x4, StrikeOut = 0x8 };
Q_DECLARE_FLAGS(GFontStyles, GFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(GFontStyles)
GFontStyles StrToFontStyles(const QString &text);

// Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
Qt::Alignment StrToAlignment(const QString &text);

enum class GGridOption {
    FixedVertLine = 0x1,
    FixedHorzLine = 0x2,
    VertLine = 0x4,
    HorzLine = 0x8,
    RangeSelect = 0x10,
    DrawFocusSelected = 0x20,
    RowSizing = 0x40,
    ColSizing = 0x80,
    RowMoving = 0x100,
    ColMoving = 0x200,
    Editing = 0x400,
    Tabs = 0x800,
    RowSelect = 0x1000,
    AlwaysShowEditor = 0x2000,
    ThumbTracking = 0x4000,
};
Q_DECLARE_FLAGS(GGridOptions, GGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(GGridOptions)
// Every option name ("DGVERTLINE", ...) that the text holds, in any case, sets
// its option; the names are found without their "DG" prefix, so a name that
// contains another sets both ("DGFIXEDVERTLINE" sets vertical lines too).
GGridOptions StrToGridOptions(const QString &text);

enum class GDBGridOption {
    Editing = 0x1,
    AlwaysShowEditor = 0x2,
    Titles = 0x4,
    Indicator = 0x8,
    ColumnResize = 0x10,
    ColLines = 0x20,
    RowLines = 0x40,
    Tabs = 0x80,
    RowSelect = 0x100,
    AlwaysShowSelection = 0x200,
    ConfirmDelete = 0x400,
    CancelOnExit = 0x800,
    MultiSelect = 0x1000,
};
Q_DECLARE_FLAGS(GDBGridOptions, GDBGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(GDBGridOptions)
// The same for the data grid's option names ("DGTITLES", ...).
GDBGridOptions StrToDBGridOptions(const QString &text);

// Where an input field shows its label.
enum class GInputPosition { Right, Left, Bottom, Top, None };
GInputPosition StrToInputPosition(const QString &text);

GDGBeginColParams StrToBeginColParam(const QString &text);
GHLPType StrToHelpType(const QString &text);
QString CopyText(const QString &text);

// ---- Files and processes --------------------------------------------------

// Paths in the Windows form ("\" separators, optional drive "X:").
// The directory part without its final backslash (a root keeps it).
QString GetFileDir(const QString &path);
// The text after the last "\"; the whole path when it has none.
QString GetFileNamePart(const QString &path);
// True when the name is a file name of its own: not empty, not "." or "..",
// without a directory part ("\" or "/") and without a drive (":"), so that
// joined to a folder it names a file in that folder.
bool IsPlainFileName(const QString &name);
// The file name without directory and extension; empty when it has no ".".
QString GetFileBaseName(const QString &path);
// The name up to and including its last "." followed by the extension; a name
// without "." gives the extension alone; a name ending with "." is unchanged.
QString ReplaceFileExt(const QString &name, const QString &extension);
// Starts a command line in the caller's current directory; waits for its end
// unless noWait is set. True when the process was started.
bool RunProcess(const QString &commandLine, bool noWait);

// ---- Window placement -----------------------------------------------------

// The farthest position and the largest size in pixels that a stored layout
// (a field's or a grid's bounds) may ask for: a number beyond is held to it,
// so that a mistyped entry cannot make a control larger than any screen.
inline constexpr int kGreatestLayoutExtent = 10000;

// Centres a window of width x height in the work area's size (its origin is
// not added); a window larger than the area becomes the area less 40 pixels.
void CenterInWorkArea(const GRect &workArea, int &top, int &left, int &height, int &width);
// A program's main window of width x height centred by CenterInWorkArea in
// G_WORK_AREA, its place counted from the corner of that area's screen
// (WorkAreaScreenOrigin).
QRect MainWindowRect(int width, int height);
// Places a popup next to an anchor whose top-left corner is left, top, inside
// the work area: bottom-aligned with the anchor unless that would leave the
// area at the top, left-aligned with it, then moved into the area. A popup
// larger than the area is cut to it.
void FitPopupRect(const GRect &workArea, int &left, int &top, int &width, int &height,
                  int anchorWidth, int anchorHeight);
// The same against the screen work area G_WORK_AREA.
void FitPopupRect(int &left, int &top, int &width, int &height, int anchorWidth,
                  int anchorHeight);
