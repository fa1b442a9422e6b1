// Values between the callers' types and the stored forms.

#include "internal.h"

#include "platform/os/clock.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace platform::db {

namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");
const QString timeFormat = QStringLiteral("HH:mm:ss.zzz");
const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

bool isTextVariant(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

[[noreturn]] void invalid(const FieldDef &f, const QString &what, const QVariant &value)
{
    throw DbError(QStringLiteral("Invalid %1 for field %2: '%3'").arg(what, f.name, value.toString()));
}

// The text read by the first of the formats that gives a valid value; an
// invalid value when none does.
template <typename T>
T parseFirst(const QString &text, std::initializer_list<const char *> formats)
{
    for (const char *format : formats) {
        const T value = T::fromString(text, QLatin1String(format));
        if (value.isValid())
            return value;
    }
    return {};
}

QDate parseDate(const QString &text)
{
    return parseFirst<QDate>(text, {"yyyy-MM-dd", "yyyy.MM.dd", "dd.MM.yyyy"});
}

QTime parseTime(const QString &text)
{
    return parseFirst<QTime>(text, {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"});
}

QDateTime parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype gap = t.indexOf(QRegularExpression(QStringLiteral("[ T]")));
    const QDate date = parseDate(gap < 0 ? t : t.left(gap));
    if (!date.isValid())
        return {};
    const QTime time = gap < 0 ? QTime(0, 0) : parseTime(t.mid(gap + 1).trimmed());
    return time.isValid() ? platform::os::wallClockDateTime(date, time) : QDateTime();
}

QVariant integerValue(const FieldDef &f, const QVariant &v)
{
    qint64 n = 0;
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        n = v.toBool() ? 1 : 0;
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double x = v.toDouble();
        if (!std::isfinite(x) || x != std::trunc(x) || std::fabs(x) > 9.2e18)
            invalid(f, QStringLiteral("whole number"), v);
        n = qint64(x);
        break;
    }
    default:
        if (isTextVariant(v)) {
            const QString text = v.toString().trimmed();
            if (text.isEmpty())
                return {};
            bool ok = false;
            n = text.toLongLong(&ok);
            if (!ok)
                invalid(f, QStringLiteral("whole number"), v);
        } else {
            bool ok = false;
            n = v.toLongLong(&ok);
            if (!ok)
                invalid(f, QStringLiteral("whole number"), v);
        }
    }
    qint64 low = std::numeric_limits<qint64>::min();
    qint64 high = std::numeric_limits<qint64>::max();
    if (f.type == FieldType::SmallInt)
        low = -32768, high = 32767;
    else if (f.type == FieldType::Word)
        low = 0, high = 65535;
    if (n < low || n > high)
        throw DbError(QStringLiteral("Value out of range for field %1: %2").arg(f.name, QString::number(n)));
    return QVariant(n);
}

// A whole number that a double cannot hold exactly; it is kept as it is.
bool beyondDouble(qint64 n)
{
    return n > (qint64(1) << 53) || n < -(qint64(1) << 53);
}

QVariant floatValue(const FieldDef &f, const QVariant &v)
{
    const int id = v.metaType().id();
    if (id == QMetaType::LongLong && beyondDouble(v.toLongLong()))
        return QVariant(v.toLongLong());
    if (isTextVariant(v)) {
        QString text = v.toString().trimmed();
        if (text.isEmpty())
            return {};
        bool whole = false;
        const qint64 n = text.toLongLong(&whole);
        if (whole && beyondDouble(n))
            return QVariant(n);
        // A decimal comma is taken when there is no decimal point.
        if (!text.contains(QLatin1Char('.')) && text.count(QLatin1Char(',')) == 1)
            text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double x = text.toDouble(&ok);
        if (!ok || !std::isfinite(x))
            invalid(f, QStringLiteral("number"), v);
        return QVariant(x);
    }
    if (v.metaType().id() == QMetaType::Bool)
        return QVariant(v.toBool() ? 1.0 : 0.0);
    bool ok = false;
    const double x = v.toDouble(&ok);
    if (!ok || !std::isfinite(x))
        invalid(f, QStringLiteral("number"), v);
    return QVariant(x);
}

QVariant booleanValue(const FieldDef &f, const QVariant &v)
{
    if (v.metaType().id() == QMetaType::Bool)
        return QVariant(qint64(v.toBool() ? 1 : 0));
    if (isTextVariant(v)) {
        const QString text = v.toString().trimmed();
        if (text.isEmpty())
            return {};
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            return QVariant(qint64(1));
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            return QVariant(qint64(0));
        invalid(f, QStringLiteral("Boolean"), v);
    }
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok || (n != 0 && n != 1))
        invalid(f, QStringLiteral("Boolean"), v);
    return QVariant(n);
}

// The stored text of a date, time or moment field. A value of a Qt date or
// time type converts as QVariant converts between them (a moment's date or
// time, a date's first moment; a time is no date); any other value is
// parsed from its text, where empty text is NULL. What gives no valid value
// is an error naming the kind of value.
template <typename T>
QVariant temporalValue(const FieldDef &f, const QVariant &v, const QString &kind, const QString &format,
                       T (*parse)(const QString &))
{
    T value;
    switch (v.metaType().id()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        value = v.value<T>();
        break;
    default: {
        const QString text = v.toString().trimmed();
        if (text.isEmpty())
            return {};
        value = parse(text);
    }
    }
    if (!value.isValid())
        invalid(f, kind, v);
    return QVariant(value.toString(format));
}

QVariant textValue(const FieldDef &f, const QVariant &v, bool indexText, bool search)
{
    QString text = v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    if (f.type != FieldType::Memo)
        text = cutTrailingBlanks(text);
    if (f.size > 0 && !search && text.size() > f.size) {
        const qsizetype length = text.toUcs4().size();
        if (length > f.size)
            throw DbError(QStringLiteral("Text too long for field %1 (size %2): %3 characters")
                              .arg(f.name)
                              .arg(f.size)
                              .arg(length));
    }
    if (text.isEmpty())
        return indexText ? QVariant(QString(QLatin1String(""))) : QVariant();
    return QVariant(text);
}

QVariant bytesValue(const FieldDef &f, const QVariant &v, bool search)
{
    const QByteArray bytes = v.metaType().id() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
    if (f.size > 0 && !search && bytes.size() > f.size)
        throw DbError(QStringLiteral("Value too long for field %1 (size %2): %3 bytes")
                          .arg(f.name)
                          .arg(f.size)
                          .arg(bytes.size()));
    if (bytes.isEmpty())
        return {};
    return QVariant(bytes);
}

QVariant passThrough(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return QVariant(qint64(v.toBool() ? 1 : 0));
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(v.toDouble());
    case QMetaType::QByteArray:
        return v;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QVariant(v.toLongLong());
    default:
        return QVariant(v.toString());
    }
}

QString rawText(const RawValue &raw, const char *data)
{
    switch (raw.type) {
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return QString::fromUtf8(data, raw.length);
    case SQLITE_INTEGER:
        return QString::number(raw.i);
    case SQLITE_FLOAT:
        return QString::number(raw.d, 'g', 17);
    default:
        return {};
    }
}

// The text as a variant without a copy: a QVariant made from a QString
// copies it, which costs a reference count up and down per value.
QVariant textVariant(QString &&text)
{
    QVariant v{QString()};
    v.setValue(std::move(text));
    return v;
}

// A value as it is stored: for fields of unknown type, and for values that
// the field's type cannot read (text in a number field, a date the formats
// do not take), which are handed on unchanged rather than read as NULL.
QVariant asStored(const RawValue &raw, const char *data)
{
    switch (raw.type) {
    case SQLITE_INTEGER:
        return QVariant(raw.i);
    case SQLITE_FLOAT:
        return QVariant(raw.d);
    case SQLITE_TEXT:
        return textVariant(QString::fromUtf8(data, raw.length));
    case SQLITE_BLOB:
        return QVariant(QByteArray(data, raw.length));
    default:
        return {};
    }
}

// A value that a typed field cannot read. Blank text reads as no value, as
// it always has (the suite itself stores none there); anything else comes
// back as stored.
QVariant unreadable(const RawValue &raw, const char *data)
{
    if (raw.type == SQLITE_TEXT && rawText(raw, data).trimmed().isEmpty())
        return {};
    return asStored(raw, data);
}

}  // namespace

QString cutTrailingBlanks(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return n == text.size() ? text : text.left(n);
}

QVariant toStorage(const FieldDef &f, const QVariant &value, bool indexText, bool search)
{
    if (isNullValue(value))
        return isText(f.type) && indexText ? QVariant(QString(QLatin1String(""))) : QVariant();
    switch (f.type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::WideString:
    case FieldType::Memo:
        return textValue(f, value, indexText, search);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
        return integerValue(f, value);
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return floatValue(f, value);
    case FieldType::Boolean:
        return booleanValue(f, value);
    case FieldType::Date:
        return temporalValue(f, value, QStringLiteral("date"), dateFormat, parseDate);
    case FieldType::Time:
        return temporalValue(f, value, QStringLiteral("time"), timeFormat, parseTime);
    case FieldType::DateTime:
        return temporalValue(f, value, QStringLiteral("date and time"), dateTimeFormat, parseDateTime);
    case FieldType::Bytes:
    case FieldType::VarBytes:
    case FieldType::Blob:
    case FieldType::Graphic:
    case FieldType::FmtMemo:
    case FieldType::ParadoxOle:
    case FieldType::DBaseOle:
    case FieldType::TypedBinary:
        return bytesValue(f, value, search);
    default:
        return passThrough(value);
    }
}

QVariant fromRaw(const FieldDef &f, const RawValue &raw, const char *data)
{
    switch (f.type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::WideString:
    case FieldType::Memo:
        if (raw.type == SQLITE_NULL)
            return QVariant(QString(QLatin1String("")));
        return textVariant(rawText(raw, data));
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
        switch (raw.type) {
        case SQLITE_INTEGER:
            return QVariant(raw.i);
        case SQLITE_FLOAT:
            // Only a whole number in range reads as one; 1.5 or 1e300 stay
            // what they are.
            if (raw.d == std::trunc(raw.d) && std::fabs(raw.d) < 9.2e18)
                return QVariant(qint64(raw.d));
            return asStored(raw, data);
        case SQLITE_NULL:
            return {};
        default: {
            bool ok = false;
            const qint64 n = rawText(raw, data).trimmed().toLongLong(&ok);
            return ok ? QVariant(n) : unreadable(raw, data);
        }
        }
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        switch (raw.type) {
        case SQLITE_INTEGER:
            if (beyondDouble(raw.i))
                return QVariant(raw.i);
            return QVariant(double(raw.i));
        case SQLITE_FLOAT:
            return QVariant(raw.d);
        case SQLITE_NULL:
            return {};
        default: {
            bool ok = false;
            const double x = rawText(raw, data).trimmed().toDouble(&ok);
            return ok ? QVariant(x) : unreadable(raw, data);
        }
        }
    case FieldType::Boolean:
        switch (raw.type) {
        case SQLITE_INTEGER:
            return QVariant(raw.i != 0);
        case SQLITE_FLOAT:
            return QVariant(raw.d != 0);
        case SQLITE_NULL:
            return {};
        default: {
            const QString t = rawText(raw, data).trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
                return QVariant(true);
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
                return QVariant(false);
            return t.isEmpty() ? QVariant(false) : asStored(raw, data);
        }
        }
    case FieldType::Date: {
        if (raw.type == SQLITE_NULL)
            return {};
        const QDate date = parseDate(rawText(raw, data));
        return date.isValid() ? QVariant(date) : unreadable(raw, data);
    }
    case FieldType::Time: {
        if (raw.type == SQLITE_NULL)
            return {};
        const QTime time = parseTime(rawText(raw, data));
        return time.isValid() ? QVariant(time) : unreadable(raw, data);
    }
    case FieldType::DateTime: {
        if (raw.type == SQLITE_NULL)
            return {};
        const QDateTime moment = parseDateTime(rawText(raw, data));
        return moment.isValid() ? QVariant(moment) : unreadable(raw, data);
    }
    case FieldType::Bytes:
    case FieldType::VarBytes:
    case FieldType::Blob:
    case FieldType::Graphic:
    case FieldType::FmtMemo:
    case FieldType::ParadoxOle:
    case FieldType::DBaseOle:
    case FieldType::TypedBinary:
        if (raw.type == SQLITE_NULL)
            return {};
        if (raw.type == SQLITE_TEXT || raw.type == SQLITE_BLOB)
            return QVariant(QByteArray(data, raw.length));
        return QVariant(rawText(raw, data).toUtf8());
    default:
        return asStored(raw, data);
    }
}

namespace {

// The raw form of a storage value: NULL, an integer, a double, else the
// bytes of a blob or of a text, appended to bytes at the value's offset.
RawValue rawStorage(const QVariant &value, std::string &bytes)
{
    RawValue v;
    if (isNullValue(value))
        return v;
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        v.type = SQLITE_INTEGER;
        v.i = value.toLongLong();
        return v;
    case QMetaType::Double:
        v.type = SQLITE_FLOAT;
        v.d = value.toDouble();
        return v;
    default:
        break;
    }
    const bool blob = value.metaType().id() == QMetaType::QByteArray;
    const QByteArray b = blob ? value.toByteArray() : value.toString().toUtf8();
    v.type = blob ? SQLITE_BLOB : SQLITE_TEXT;
    v.offset = bytes.size();
    v.length = int(b.size());
    bytes.append(b.constData(), size_t(b.size()));
    return v;
}

}  // namespace

bool roundedAsStored(const FieldDef &field, QVariant &storage)
{
    const bool real = field.type == FieldType::Float || field.type == FieldType::Currency
                   || field.type == FieldType::BCD;
    if (!real || storage.metaType().id() != QMetaType::LongLong || !beyondDouble(storage.toLongLong()))
        return false;
    storage = QVariant(double(storage.toLongLong()));
    return true;
}

QVariant fromStorage(const FieldDef &f, const QVariant &storage)
{
    std::string bytes;
    const RawValue raw = rawStorage(storage, bytes);
    return fromRaw(f, raw, bytes.data() + raw.offset);
}

void RowBuffer::capture(sqlite3_stmt *stmt, int columns, int rotate)
{
    m_cols.resize(size_t(columns));
    m_bytes.clear();
    for (int i = 0; i < columns; ++i) {
        // Where column i goes: (i + columns - rotate) % columns, without a
        // division a column.
        RawValue &v = m_cols[size_t(i < rotate ? i + columns - rotate : i - rotate)];
        // One call that takes the connection's mutex a column; the value is
        // read at once by the one thread that steps the statement.
        sqlite3_value *value = sqlite3_column_value(stmt, i);
        v.type = sqlite3_value_type(value);
        switch (v.type) {
        case SQLITE_INTEGER:
            v.i = sqlite3_value_int64(value);
            break;
        case SQLITE_FLOAT:
            v.d = sqlite3_value_double(value);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void *p = v.type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(value))
                                                  : sqlite3_value_blob(value);
            v.length = sqlite3_value_bytes(value);
            v.offset = m_bytes.size();
            if (v.length > 0)
                m_bytes.append(static_cast<const char *>(p), size_t(v.length));
            break;
        }
        default:
            break;
        }
    }
}

void RowBuffer::setStorage(const QVariantList &values)
{
    m_cols.resize(size_t(values.size()));
    m_bytes.clear();
    for (int i = 0; i < values.size(); ++i)
        m_cols[size_t(i)] = rawStorage(values.at(i), m_bytes);
}

QVariant RowBuffer::storage(int i) const
{
    return asStored(raw(i), data(i));
}

void RowBuffer::bind(sqlite3_stmt *stmt, int param, int column) const
{
    const RawValue &v = raw(column);
    int rc = SQLITE_OK;
    switch (v.type) {
    case SQLITE_INTEGER:
        rc = sqlite3_bind_int64(stmt, param, v.i);
        break;
    case SQLITE_FLOAT:
        rc = sqlite3_bind_double(stmt, param, v.d);
        break;
    case SQLITE_TEXT:
        rc = sqlite3_bind_text(stmt, param, data(column), v.length, SQLITE_TRANSIENT);
        break;
    case SQLITE_BLOB:
        rc = v.length > 0 ? sqlite3_bind_blob(stmt, param, data(column), v.length, SQLITE_TRANSIENT)
                          : sqlite3_bind_zeroblob(stmt, param, 0);
        break;
    default:
        rc = sqlite3_bind_null(stmt, param);
    }
    if (rc != SQLITE_OK)
        throwSqlite(sqlite3_db_handle(stmt), rc, QStringLiteral("Binding parameter %1").arg(param));
}

QString describeValues(const QVariantList &values)
{
    QStringList texts;
    for (const QVariant &v : values)
        texts.append(isNullValue(v) ? QStringLiteral("NULL") : v.toString());
    return texts.join(QStringLiteral(", "));
}

}  // namespace platform::db
