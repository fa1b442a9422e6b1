// The conversions of compare, key and write values for the statement builder.

#include "gsqlparam.h"

#include "gerrors.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <optional>

using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::TableDef;

namespace {

const QDate kSerialDayZero(1899, 12, 30);

QString shown(const QVariant &value)
{
    return value.toString();
}

// What is one of "keine Zahl"/"a number" and the like, in the user's language.
[[noreturn]] void refuse(const QVariant &value, const QString &what, const QString &field)
{
    throw GConvertError(InLanguage(QStringLiteral("Der Wert '%1' ist %2 für das Feld %3"),
                                   QStringLiteral("Value '%1' is not %2 for field %3"))
                            .arg(shown(value), what, field));
}

bool isEmptyValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().isEmpty();
    return false;
}

bool isNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A number: qint64 when whole, double otherwise; nullopt when the value is
// no number.
std::optional<QVariant> parseNumber(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return QVariant(qint64(value.toBool() ? 1 : 0));
    if (isNumberType(value)) {
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            if (d == static_cast<double>(static_cast<qint64>(d)) && qAbs(d) < 9.0e15)
                return QVariant(static_cast<qint64>(d));
            return QVariant(d);
        }
        return QVariant(value.toLongLong());
    }
    QString text = value.toString().trimmed();
    if (!G_NUM_NK.isEmpty() && G_NUM_NK != QLatin1String("."))
        text.replace(G_NUM_NK, QStringLiteral("."));
    // Digits with at most one decimal point and an optional sign; no
    // exponents, blanks or group separators.
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    int points = 0;
    bool fraction = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            ++digits;
            if (points && c != QLatin1Char('0'))
                fraction = true;
        } else if (c == QLatin1Char('.')) {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    bool ok = false;
    if (!fraction) {
        const QString whole = points ? text.left(text.indexOf(QLatin1Char('.'))) : text;
        if (whole.isEmpty() || whole == QLatin1String("+") || whole == QLatin1String("-"))
            return QVariant(qint64(0));
        const qint64 n = whole.toLongLong(&ok);
        if (ok)
            return QVariant(n);
    }
    const double d = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return QVariant(d);
}

QVariant numberOrRefuse(const QVariant &value, const QString &field)
{
    const auto number = parseNumber(value);
    if (!number)
        refuse(value, InLanguage(QStringLiteral("keine Zahl"), QStringLiteral("a number")), field);
    return *number;
}

std::optional<QTime> parseTime(const QString &text)
{
    for (const char *format : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
        QString t = text;
        if (!G_TIME_SEP.isEmpty() && G_TIME_SEP != QLatin1String(":"))
            t.replace(G_TIME_SEP, QStringLiteral(":"));
        const QTime time = QTime::fromString(t, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

std::optional<QDate> parseDate(const QString &text)
{
    QString t = text;
    for (const QString &sep : {G_DATE_SEP, QStringLiteral("-"), QStringLiteral("/")}) {
        if (!sep.isEmpty() && sep != QLatin1String("."))
            t.replace(sep, QStringLiteral("."));
    }
    for (const char *format : {"yyyy.MM.dd", "yyyy.M.d", "dd.MM.yyyy", "d.M.yyyy"}) {
        const QDate date = QDate::fromString(t, QLatin1String(format));
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

// A date, time or timestamp of the field's type from a value; nullopt when
// it holds none.
std::optional<QVariant> parseMoment(FieldType type, const QVariant &value)
{
    QDateTime moment;
    switch (value.typeId()) {
    case QMetaType::QDate:
        moment = platform::os::wallClockDateTime(value.toDate(), QTime(0, 0));
        break;
    case QMetaType::QDateTime:
        moment = value.toDateTime();
        break;
    case QMetaType::QTime:
        if (type != FieldType::Time)
            return std::nullopt;
        return QVariant(value.toTime());
    default:
        if (isNumberType(value)) {
            // A day number: days since 30.12.1899, as the suite counted dates;
            // the fraction, also of a day before that one, is the time of day,
            // taken to the nearest millisecond (a whole minute is rarely an
            // exact binary fraction).
            const double serial = value.toDouble();
            if (!std::isfinite(serial) || std::fabs(serial) > 1.0e15)
                return std::nullopt;
            const double wholeDays = std::trunc(serial);
            qint64 days = static_cast<qint64>(wholeDays);
            qint64 msecs = std::llround(std::fabs(serial - wholeDays) * 86400000.0);
            if (msecs >= 86400000) {
                msecs -= 86400000;
                ++days;
            }
            moment = platform::os::wallClockDateTime(kSerialDayZero.addDays(days), QTime(0, 0).addMSecs(int(msecs)));
            break;
        }
        const QString text = value.toString().trimmed();
        if (type == FieldType::Time) {
            const auto time = parseTime(text);
            if (!time)
                return std::nullopt;
            return QVariant(*time);
        }
        QString datePart = text;
        QString timePart;
        const qsizetype split = text.indexOf(QRegularExpression(QStringLiteral("[ T]")));
        if (split > 0) {
            datePart = text.left(split);
            timePart = text.mid(split + 1).trimmed();
        }
        std::optional<QDate> date = parseDate(datePart);
        if (!date) {
            const auto serial = parseNumber(text);
            if (!serial || !timePart.isEmpty())
                return std::nullopt;
            return parseMoment(type, *serial);
        }
        QTime time(0, 0);
        if (!timePart.isEmpty()) {
            const auto t = parseTime(timePart);
            if (!t)
                return std::nullopt;
            time = *t;
        }
        moment = platform::os::wallClockDateTime(*date, time);
    }
    if (!moment.isValid())
        return std::nullopt;
    if (type == FieldType::Date)
        return QVariant(moment.date());
    if (type == FieldType::Time)
        return QVariant(moment.time());
    return QVariant(moment);
}

QVariant momentOrRefuse(FieldType type, const QVariant &value, const QString &field)
{
    const auto moment = parseMoment(type, value);
    if (!moment)
        refuse(value,
               type == FieldType::Time ? InLanguage(QStringLiteral("keine Uhrzeit"), QStringLiteral("a time"))
                                       : InLanguage(QStringLiteral("kein Datum"), QStringLiteral("a date")),
               field);
    return *moment;
}

QString storedMoment(const QVariant &moment)
{
    switch (moment.typeId()) {
    case QMetaType::QDate:
        return moment.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return moment.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    default:
        return moment.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
}

bool truthOrRefuse(const QVariant &value, const QString &field)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumberType(value))
        return value.toDouble() != 0.0;
    const QString text = value.toString().trimmed().toUpper();
    static const QStringList yes = {QStringLiteral("1"), QStringLiteral("TRUE"), QStringLiteral("T"),
                                    QStringLiteral("J"), QStringLiteral("JA"), QStringLiteral("Y"),
                                    QStringLiteral("YES"), QStringLiteral("WAHR")};
    static const QStringList no = {QStringLiteral("0"), QStringLiteral("FALSE"), QStringLiteral("F"),
                                   QStringLiteral("N"), QStringLiteral("NEIN"), QStringLiteral("NO"),
                                   QStringLiteral("FALSCH")};
    if (yes.contains(text))
        return true;
    if (no.contains(text))
        return false;
    refuse(value, InLanguage(QStringLiteral("kein Wahrheitswert"), QStringLiteral("a Boolean")), field);
}

bool inIndex(const TableDef &table, const QString &field)
{
    for (const auto &index : table.indexes) {
        if (index.fields.contains(field, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString trimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

}  // namespace

QVariant SqlCompareValue(const FieldDef &field, const QVariant &value)
{
    switch (FieldSemType(field.type)) {
    case gfseNumeric:
        return isEmptyValue(value) ? QVariant(qint64(0)) : numberOrRefuse(value, field.name);
    case gfseDate:
        return isEmptyValue(value) ? QVariant(QString(QLatin1String("")))
                                   : QVariant(storedMoment(momentOrRefuse(field.type, value, field.name)));
    default:
        return value.toString();
    }
}

QVariant SqlStorageValue(const TableDef &table, const FieldDef &field, const QVariant &value)
{
    switch (field.type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::WideString: {
        const QString text = isEmptyValue(value) ? QString() : trimmedRight(value.toString());
        // Characters as the database counts them: one outside the BMP is one.
        if (field.size > 0 && text.size() > field.size && text.toUcs4().size() > field.size)
            throw GConvertError(InLanguage(QStringLiteral("Der Wert '%1' ist länger als %2 Zeichen für das Feld %3"),
                                           QStringLiteral("Value '%1' is longer than %2 characters for field %3"))
                                    .arg(text, QString::number(field.size), field.name));
        if (text.isEmpty())
            return inIndex(table, field.name) ? QVariant(QString(QLatin1String(""))) : QVariant();
        return text;
    }
    case FieldType::Memo:
    case FieldType::FmtMemo:
        return isEmptyValue(value) ? QVariant() : QVariant(value.toString());
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::LargeInt:
    case FieldType::AutoInc: {
        if (isEmptyValue(value))
            return QVariant();
        const QVariant number = numberOrRefuse(value, field.name);
        if (number.typeId() != QMetaType::LongLong)
            refuse(value, InLanguage(QStringLiteral("keine ganze Zahl"), QStringLiteral("a whole number")),
                   field.name);
        return number;
    }
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return isEmptyValue(value) ? QVariant() : QVariant(numberOrRefuse(value, field.name).toDouble());
    case FieldType::Boolean:
        return isEmptyValue(value) ? QVariant() : QVariant(qint64(truthOrRefuse(value, field.name) ? 1 : 0));
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return isEmptyValue(value) ? QVariant()
                                   : QVariant(storedMoment(momentOrRefuse(field.type, value, field.name)));
    default:
        if (!value.isValid() || value.isNull())
            return QVariant();
        if (value.typeId() == QMetaType::QByteArray)
            return value;
        return value.toString().toUtf8();
    }
}

QVariant SqlKeyValue(const QString &fieldName, FieldType type, const QVariant &value)
{
    switch (FieldSemType(type)) {
    case gfseString:
        return (!value.isValid() || value.isNull()) ? QVariant(QString(QLatin1String(""))) : QVariant(value.toString());
    case gfseNumeric:
        return isEmptyValue(value) ? QVariant(qint64(0)) : numberOrRefuse(value, fieldName);
    case gfseDate:
        return isEmptyValue(value) ? QVariant() : momentOrRefuse(type, value, fieldName);
    case gfseBoolean:
        return isEmptyValue(value) ? QVariant() : QVariant(truthOrRefuse(value, fieldName));
    default:
        return value;
    }
}
