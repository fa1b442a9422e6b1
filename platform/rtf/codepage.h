#pragma once
// The 8-bit code pages of rich text: "\'hh" bytes and raw 8-bit text are in
// the document's code page ("\ansicpg"), or in that of the font's character
// set ("\fcharset") when the font names one.

#include <QByteArray>
#include <QString>

namespace platform::rtf {

inline constexpr int kDefaultCodePage = 1252;

// The code page of a font character set number; 0 when the set names none
// (ANSI, default and symbol sets follow the document's code page).
int codePageOfCharset(int charset);
// Whether bytes of this code page can be decoded here.
bool isKnownCodePage(int codePage);
// The bytes decoded in the code page; an unknown code page decodes as
// Windows-1252.
QString decodeCodePage(const QByteArray &bytes, int codePage);
// A text file: UTF-8 when it is valid UTF-8 (a byte-order mark dropped),
// else Windows-1252, as files from Windows installations are.
QString decodeTextFile(const QByteArray &bytes);
// The Windows-1252 byte of a character, or -1 when it has none. ASCII
// characters give themselves.
int windows1252Byte(char16_t character);

}  // namespace platform::rtf
