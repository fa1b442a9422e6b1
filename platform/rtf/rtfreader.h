#pragma once
// Rich text (RTF) into a QTextDocument, and into plain text.
//
// The reader takes text, paragraphs, line breaks and tabs; bold, italic,
// underline and strike-out; the font size, the font of the font table and
// the colour of the colour table; left, centred, right and justified
// paragraphs; Unicode characters ("\u" with its "\uc" fallback) and bytes in
// the document's code page (Windows-1252 unless "\ansicpg" or the font's
// character set says otherwise). Destinations it does not show (pictures,
// style sheet, document information, optional "\*" groups) are passed over.
// Malformed input never fails: what can be read is read.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace platform::rtf {

// Whether the text is rich text: it begins with "{\rtf".
bool isRtf(const QByteArray &text);
bool isRtf(const QString &text);

// Whether rich text is whole: its outermost group closes at its end, with
// nothing but blanks, line breaks or NULs after it. Text cut off, or text
// after the closing brace, is rich text the reader passes over in part.
bool isWholeRtf(const QByteArray &text);

// Replaces the document's content with the rich text. Text that is not rich
// text leaves the document as it was and gives false. Bytes from 128 to 255
// of a byte array are in the document's code page; characters of a string
// are taken as they are.
bool readRtf(const QByteArray &rtf, QTextDocument &document);
bool readRtf(const QString &rtf, QTextDocument &document);

// The text of rich text without its formats: paragraphs end with "\n", line
// breaks give "\n", tabs "\t". Text that is not rich text is given as it is
// (a byte array as UTF-8 when it is valid UTF-8, else as Windows-1252).
QString rtfToPlainText(const QByteArray &rtf);
QString rtfToPlainText(const QString &rtf);

}  // namespace platform::rtf
