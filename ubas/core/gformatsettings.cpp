#include "gformatsettings.h"

#include <QLocale>

GFormatSettings &formatSettings()
{
    static GFormatSettings settings;
    return settings;
}

GFormatSettings systemFormatSettings()
{
    GFormatSettings s;
    const QLocale locale = QLocale::system();
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    QString order;
    for (const QChar c : pattern) {
        const QChar l = c.toLower();
        if ((l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y'))
            && !order.contains(l))
            order.append(l);
        else if (!c.isLetter() && s.dateSeparator == QLatin1Char('.') && order.size() == 1)
            s.dateSeparator = c;
    }
    if (order.size() == 3)
        s.shortDateOrder = order;
    const QString time = locale.timeFormat(QLocale::ShortFormat);
    for (const QChar c : time)
        if (!c.isLetter() && !c.isSpace()) {
            s.timeSeparator = c;
            break;
        }
    s.decimalMark = locale.decimalPoint().isEmpty() ? QLatin1Char('.') : locale.decimalPoint().at(0);
    return s;
}
