#pragma once
// The conversions a profile definition can run. Each is selected by a word
// that its source format code contains; the words are tried in the table's
// order and every word the code contains runs its conversion, one after the
// other. A format unit plugs its conversion in by its entry in
// gconversiontable.cpp.

#include <QList>
#include <QString>

#include <functional>

class GDataConvert;

// A conversion: it finds the definition, the opened sides and the window's
// services in the window it is given.
using GConversion = std::function<void(GDataConvert &window)>;

struct GConversionEntry {
    QString Word;
    GConversion Run;  // empty while the format is not available
    // The conversion reads its source side as a text file; the others take
    // a table or only the side's directory.
    bool ReadsSourceFile = false;
};

// The selecting words in the order they run.
QStringList ConversionWords();
// The entries whose word the source format code contains, in table order.
QList<GConversionEntry> SelectConversions(const QString &sourceFormat);
// Replaces the conversion of a word of the table and returns the one it
// replaces; an empty conversion takes it out. A word outside the table is
// ignored (the result is then empty).
GConversion SetConversion(const QString &word, GConversion conversion);
