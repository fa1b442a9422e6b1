#include "replacechar.h"

QString ReplaceChar(QChar oldChar, const QString &newText, const QString &text)
{
    QString result = text;
    result.replace(oldChar, newText);
    return result;
}
