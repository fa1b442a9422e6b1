#include "gformatsettings.h"

#include <QLocale>

GFormatSettings &formatSettings()
{
    static GFormatSettings settings;
    return settings;
}

namespace {

// A date or time pattern without its quoted text ("HH 'h' mm") and without
// the invisible direction marks some locales put between the parts: neither
// is a separator.
QString patternWithoutLiterals(const QString &pattern)
{
    QString kept;
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c.category() != QChar::Other_Format)
            kept.append(c);
    }
    return kept;
}

}  // namespace

GFormatSettings systemFormatSettings()
{
    return formatSettingsOf(QLocale::system());
}

GFormatSettings formatSettingsOf(const QLocale &locale)
{
    GFormatSettings s;
    // A short date that names its month ("d MMM yyyy", the C and POSIX
    // locales' form) has no numeric layout to take a separator or an order
    // from: the framework's stay.
    const QString shortDate = patternWithoutLiterals(locale.dateFormat(QLocale::ShortFormat));
    const QString pattern = shortDate.contains(QStringLiteral("MMM")) ? QString() : shortDate;
    // The separator is the first character after the first part: of ". "
    // ("d. M. yyyy") that is the ".".
    QString order;
    bool separatorTaken = false;
    for (const QChar c : pattern) {
        const QChar l = c.toLower();
        if ((l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y'))
            && !order.contains(l)) {
            order.append(l);
        } else if (!c.isLetter() && !separatorTaken && order.size() == 1) {
            s.dateSeparator = c;
            separatorTaken = true;
        }
    }
    if (order.size() == 3)
        s.shortDateOrder = order;
    const QString time = patternWithoutLiterals(locale.timeFormat(QLocale::ShortFormat));
    for (const QChar c : time)
        if (!c.isLetter() && !c.isSpace()) {
            s.timeSeparator = c;
            break;
        }
    s.decimalMark = locale.decimalPoint().isEmpty() ? QLatin1Char('.') : locale.decimalPoint().at(0);
    return s;
}
