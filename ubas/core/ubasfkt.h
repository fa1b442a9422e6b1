#pragma once
// The framework's general functions: texts, numbers, colours, parameter words,
// fields, file names, processes and window placement. Positions count from 1.

#include <QString>
#include <QStringList>

// Splits a text at every occurrence of the separator and appends the parts to
// strings: empty parts are kept, a final separator gives no empty last part,
// an empty text adds nothing. An empty separator appends the whole text.
void SplitStr(const QString &text, const QString &separator, QStringList &strings);
// The strings joined with the separator between them.
QString JoinStr(const QStringList &strings, const QString &separator);
