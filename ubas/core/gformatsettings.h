#pragma once
// The process-wide format settings: the separators and date pattern that the
// framework's own conversions use (never the C or Qt locale). The start-up
// sets the separators to "." and ":"; the job program's older start-up keeps
// the system's.

#include <QChar>
#include <QLocale>
#include <QString>

struct GFormatSettings {
    QChar dateSeparator = QLatin1Char('.');
    QChar timeSeparator = QLatin1Char(':');
    QChar decimalMark = QLatin1Char('.');
    // Order of the parts of a short date: "dmy", "mdy" or "ymd".
    QString shortDateOrder = QStringLiteral("dmy");
};

GFormatSettings &formatSettings();

// The separators and decimal mark of the system the program runs on (the
// job program's older start-up uses these).
GFormatSettings systemFormatSettings();

// The same taken from the given locale.
GFormatSettings formatSettingsOf(const QLocale &locale);
