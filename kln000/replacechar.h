#pragma once
// Character replacement for texts typed into the calendar's date dialog.

#include <QChar>
#include <QString>

// The text with every occurrence of the character replaced by the new text,
// in one pass from left to right: a new text that holds the character itself
// is inserted as it is and not replaced again.
QString ReplaceChar(QChar oldChar, const QString &newText, const QString &text);
