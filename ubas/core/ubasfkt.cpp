#include "ubasfkt.h"

void SplitStr(const QString &text, const QString &separator, QStringList &strings)
{
    if (text.isEmpty())
        return;
    if (separator.isEmpty()) {
        strings.append(text);
        return;
    }
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(separator, from);
        if (at < 0) {
            if (from < text.size())
                strings.append(text.mid(from));
            return;
        }
        strings.append(text.mid(from, at - from));
        from = at + separator.size();
    }
}

QString JoinStr(const QStringList &strings, const QString &separator)
{
    return strings.join(separator);
}
