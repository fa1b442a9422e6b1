#pragma once
// Text files of the suite are UTF-8 without byte-order mark; a file that is
// not valid UTF-8 is read as Windows-1252, so files from Windows installations
// still read.

#include <QByteArray>
#include <QString>

#include <optional>

bool IsValidUtf8(const QByteArray &bytes);
// UTF-8 when valid (a leading byte-order mark is dropped), else Windows-1252;
// a trailing CR LF or LF is dropped.
QString DecodeTextLine(const QByteArray &bytes);
QString DecodeWindows1252(const QByteArray &bytes);
// The text in Windows-1252; none when it holds a character that Windows-1252
// has no code for.
std::optional<QByteArray> EncodeWindows1252(QStringView text);
