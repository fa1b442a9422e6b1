#pragma once
// A QTextDocument as rich text (RTF), with the formats the reader takes:
// each paragraph on a line of its own with its alignment, each run of text
// after the control words of its font and of its size, styles and colour
// where they differ from the run before it. Text is 7-bit: Windows-1252 characters as "\'hh",
// others as "\u" with "?" as fallback. Reading the result back gives the
// same text and formats.

#include <QByteArray>

class QTextDocument;

namespace platform::rtf {

QByteArray writeRtf(const QTextDocument &document);

}  // namespace platform::rtf
