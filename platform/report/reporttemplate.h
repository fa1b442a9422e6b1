#pragma once
// Report templates: a small line-based text format of our own.
//
//   # a comment
//   PAGE 210 297                 page width and height in mm (default A4)
//   MARGINS 15 15 15 15          left, top, right, bottom in mm
//   FONT 10                      default text size in points
//   BAND HEADER 20               a band and its height in mm; HEADER and
//   BAND FOOTER 10               FOOTER on every page, LINE once a record
//   BAND LINE 6                  of a list, LABEL once a label or card
//   BAND LABEL 40 90             (height, then width; labels fill the page
//                                across, then down)
//   TEXT 0 0 "{TXT_TABLE}: {TABLE}"
//   TEXT 120 0 8 BOLD "{DATE}"   x and y in mm inside the band, then an
//                                optional size in points and BOLD
//
// In a text, "{NAME}" stands for the variable or field of that name, "{{"
// for a brace; a quoted text writes "\"" for a quote and "\\" for a
// backslash. TEXT lines belong to the band above them.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform::report {

enum class BandKind { Header, Footer, Line, Label };

struct TextItem {
    double x = 0;  // mm from the band's left edge
    double y = 0;  // mm from the band's top edge
    double size = 0;  // points; 0 takes the template's font size
    bool bold = false;
    QString text;  // with {NAME} placeholders
};

struct Band {
    BandKind kind = BandKind::Line;
    double height = 0;  // mm
    double width = 0;   // mm, labels only; 0 is the printable width
    QList<TextItem> items;
};

struct ReportTemplate {
    double pageWidth = 210;
    double pageHeight = 297;
    double marginLeft = 15;
    double marginTop = 15;
    double marginRight = 15;
    double marginBottom = 15;
    double fontSize = 10;
    QList<Band> bands;

    // The first band of that kind; null when there is none.
    const Band *band(BandKind kind) const;
    // The names that the texts of the template use, in order, each once.
    QStringList placeholders() const;
};

struct ParseError {
    int line = 0;  // 1-based
    QString message;
};

// Parses a template; nullopt with the first error when the text is no
// template (an unknown word, a missing number, a text before any band, an
// unclosed quote, a page that leaves no room inside its margins).
std::optional<ReportTemplate> parseTemplate(const QString &text, ParseError *error = nullptr);

// The template as text, as parseTemplate reads it.
QString writeTemplate(const ReportTemplate &report);

// The names a text uses, in order.
QStringList placeholdersOf(const QString &text);

// Replaces the placeholders of a text by the values lookup gives; an unknown
// name gives what lookup gives for it (as a rule an empty text).
QString expandPlaceholders(const QString &text, const std::function<QString(const QString &)> &lookup);

}  // namespace platform::report
