#include "gconversiontable.h"

#include "gdataconvert.h"

#include <vector>

namespace {

std::vector<GConversionEntry> &table()
{
    // Organiser comma text, vCard, address-table export, the three
    // production-data steps and the documents-to-HTML export.
    static std::vector<GConversionEntry> entries{
        {QStringLiteral("SHARP"), [](GDataConvert &window) { window.ConvertSharp(); }, true},
        {QStringLiteral("PSION5"), [](GDataConvert &window) { window.ImportVCards(); }, true},
        {QStringLiteral("ADRES"), [](GDataConvert &window) { window.ExportAddresses(); }},
        {QStringLiteral("PMSER0"), [](GDataConvert &window) { window.ConvertPieces(); }, true},
        {QStringLiteral("PMSER1"), [](GDataConvert &window) { window.MergeSeriesValues(); }, true},
        {QStringLiteral("PMSER2"), [](GDataConvert &window) { window.ConvertSeries(); }},
        {QStringLiteral("RTFHTM"), [](GDataConvert &window) { window.ExportAddresses(); }},
    };
    return entries;
}

}  // namespace

QStringList ConversionWords()
{
    QStringList words;
    for (const GConversionEntry &entry : table())
        words.append(entry.Word);
    return words;
}

QList<GConversionEntry> SelectConversions(const QString &sourceFormat)
{
    QList<GConversionEntry> selected;
    for (const GConversionEntry &entry : table())
        if (sourceFormat.contains(entry.Word))
            selected.append(entry);
    return selected;
}

GConversion SetConversion(const QString &word, GConversion conversion)
{
    for (GConversionEntry &entry : table()) {
        if (entry.Word == word) {
            GConversion previous = std::move(entry.Run);
            entry.Run = std::move(conversion);
            return previous;
        }
    }
    return {};
}
