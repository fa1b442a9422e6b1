#pragma once
// Rich text (RTF) to an HTML help page. The converter reads the RTF as
// plain text, line by line, as the documentation's editor writes it: the
// font table, the colour table, then one paragraph per run of lines up to
// the next line that holds "\par". It knows fonts, sizes, colours, bold,
// italic, underline, tab-separated tables and the 8-bit escapes of German
// text; other control words are passed over.

#include <QByteArray>
#include <QString>

class QObject;

// The HTML page of the rich text in stream, with the title in its head.
// A font, size or colour number that is no number or lies outside its
// table throws GConvertError.
QString RtfToHtml(QObject *owner, const QByteArray &stream, const QString &title);

// The text as HTML character data or attribute value: "&", "<", ">" and
// double quotes as references, so the text cannot change the markup around
// it, and every character outside ASCII as a numeric reference, since the
// pages name no character set.
QString HtmlText(const QString &text);

// The value of hexadecimal digits in either case; anything else throws
// GConvertError.
int HexToInt(const QString &text);
