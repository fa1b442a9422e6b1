#include "gdsreadvonbis_keys.h"

#include "gdrw.h"
#include "gerrors.h"
#include "gformatsettings.h"
#include "gmrkvonbis.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int kNumberWidth = 15;
constexpr qint64 kLargestPiece = 999'999'999'999'999;  // fifteen nines
constexpr qint64 kNegativeSpan = 100'000'000'000'000;  // 10^14

// Appends fifteen characters that order like the numbers they stand for:
// 0 and up as fifteen digits with leading zeros; a negative number as "-"
// and the fourteen-digit complement of its size, so -10 sorts below -5 and
// every negative number below 0. Numbers too large for the width keep
// their order against all others but compare equal among themselves.
void appendNumberPiece(QString &out, qint64 n)
{
    char digits[kNumberWidth];
    int first = 0;
    if (n < 0) {
        digits[0] = '-';
        first = 1;
        n = kNegativeSpan - (n <= -kNegativeSpan ? kNegativeSpan : -n);
    } else if (n > kLargestPiece) {
        n = kLargestPiece;
    }
    char number[24];
    const int written = int(std::to_chars(number, number + sizeof number, n).ptr - number);
    const int zeros = kNumberWidth - first - written;
    if (zeros > 0)
        std::memset(digits + first, '0', size_t(zeros));
    std::memcpy(digits + kNumberWidth - written, number, size_t(written));
    out.append(QLatin1StringView(digits, kNumberWidth));
}

void appendNumber(QString &out, qint64 n)
{
    char number[24];
    const auto end = std::to_chars(number, number + sizeof number, n).ptr;
    out.append(QLatin1StringView(number, end - number));
}

// The first size characters of the text, and how many there are. A field's
// size counts characters, and a character outside the BMP takes two units:
// cut by units, keys that differ in their last characters would compare equal.
QStringView leftCharacters(const QString &text, int size, int *kept)
{
    return QStringView(text).left(CharacterUnits(text, size, kept));
}

// Appends the text cut to size characters and filled with blanks up to it.
void appendPadded(QString &out, const QString &text, int size)
{
    if (size <= 0)
        return;
    int kept = 0;
    out.append(leftCharacters(text, size, &kept));
    if (kept < size)
        out.resize(out.size() + (size - kept), QLatin1Char(' '));
}

qint64 nearestInteger(double d)
{
    if (std::isnan(d))
        return 0;
    // Halves round to even, as the suite's rounding always has.
    const double r = std::nearbyint(d);
    if (r >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (r <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(r);
}

// A row's number: empty or blank counts as 0.
qint64 rowInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return nearestInteger(value.toDouble());
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        if (ok)
            return n;
        const double d = text.toDouble(&ok);
        return ok ? nearestInteger(d) : 0;
    }
    case QMetaType::LongLong:
        return *static_cast<const qint64 *>(value.constData());
    default:
        return value.toLongLong();
    }
}

// A row's number with its decimals: empty, blank or no number counts as 0.
double rowReal(const QVariant &value)
{
    bool ok = false;
    const double d = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                          : value.toDouble(&ok);
    return ok && !std::isnan(d) ? d : 0;
}

// A mark's number: the trimmed text must be a whole number.
qint64 markInteger(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok)
        throw GConvertError(NoIntegerText(text));
    return n;
}

// The comparison of the marks with the values the bounds were made from,
// run for every row: texts and numbers without the general variant compare.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::QString:
        return *static_cast<const QString *>(a.constData()) == *static_cast<const QString *>(b.constData());
    case QMetaType::Int:
        return *static_cast<const int *>(a.constData()) == *static_cast<const int *>(b.constData());
    case QMetaType::LongLong:
        return *static_cast<const qint64 *>(a.constData()) == *static_cast<const qint64 *>(b.constData());
    default:
        return a == b;
    }
}

// The text of a row value, without a copy when it holds one.
QString textOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(value.constData());
    return value.toString();
}

// The order of a number's piece: numbers beyond the width compare equal.
qint64 orderOf(qint64 n)
{
    return std::clamp(n, -kNegativeSpan, kLargestPiece);
}

// A UTF-16 unit moved so that units compare in the order of the characters
// they belong to, as the table's index orders its text: the two units of a
// character outside the BMP above the units from U+E000 on.
int characterOrder(QChar c)
{
    const int u = c.unicode();
    return u >= 0xE000 ? u - 0x800 : u >= 0xD800 ? u + 0x2000 : u;
}

// Texts in the order of their characters.
int compareCharacters(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a.at(i) != b.at(i))
            return characterOrder(a.at(i)) < characterOrder(b.at(i)) ? -1 : 1;
    }
    return (a.size() > n) - (b.size() > n);
}

// The text cut and blank-filled to size, compared with a piece of that size,
// without making the filled text.
int comparePadded(const QString &text, const QString &piece, int size)
{
    if (size <= 0)
        return 0;
    int kept = 0;
    const QStringView cut = leftCharacters(text, size, &kept);
    const int c = compareCharacters(cut, QStringView(piece).left(cut.size()));
    if (c != 0)
        return c;
    for (qsizetype i = cut.size(); i < piece.size(); ++i) {
        const QChar p = piece.at(i);
        if (p != QLatin1Char(' '))
            return p > QLatin1Char(' ') ? -1 : 1;
    }
    return 0;
}

}  // namespace

bool RangeKeyHasDecimals(const GDRW &drw, int channel, const QString &fieldName)
{
    const GDBTableProperty *desc = drw.DBTabList.Desc(channel);
    const GDBFieldDsc *field = desc ? desc->Field(fieldName) : nullptr;
    return field
           && (field->DataType == platform::db::FieldType::Float
               || field->DataType == platform::db::FieldType::Currency);
}

double RangeMarkReal(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return value.toDouble();
    const QString text = value.toString().trimmed();
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (ok)
        return double(n);
    // Marks taken from rows show a point; what the user types may carry
    // the decimal mark of the settings or of the number inputs.
    QString number = text;
    number.replace(formatSettings().decimalMark, QLatin1Char('.'));
    if (G_NUM_NK.size() == 1)
        number.replace(G_NUM_NK.at(0), QLatin1Char('.'));
    const double d = number.toDouble(&ok);
    if (!ok || std::isnan(d))
        throw GConvertError(InLanguage(QStringLiteral("'%1' ist keine Zahl"), QStringLiteral("'%1' is not a number"))
                                .arg(text));
    return d;
}

void RangeKeys::update(const GDRW &drw, int channel, const GMRKVonBis &marks)
{
    if (m_channel != channel || m_names != marks.MFld) {
        m_fields.clear();
        m_outOfOrder = false;
        bool leading = true;
        for (int i = 0; i < marks.MFld.size(); ++i) {
            const QString &name = marks.MFld.at(i);
            const GFieldSemType sem = RangeKeyClass(drw, channel, name);
            if (!takesPart(sem)) {
                leading = false;
                continue;
            }
            Field f;
            f.name = name;
            f.mark = i;
            f.numeric = sem == gfseNumeric;
            f.real = f.numeric && RangeKeyHasDecimals(drw, channel, name);
            f.size = drw.GetFieldSize(channel, name);
            f.leading = leading;
            m_outOfOrder = m_outOfOrder || !leading;
            m_fields.push_back(f);
        }
        m_names = marks.MFld;
        m_channel = channel;
        m_bounds.clear();
    }
    if (boundsUnchanged(marks))
        return;
    // Made aside, so marks that do not fit leave the keys as they were.
    std::vector<Field> fields = m_fields;
    QVariantList bounds;
    for (Field &f : fields) {
        const QVariant &low = marks.MVon.ValueAt(f.mark);
        const QVariant &high = marks.MBis.ValueAt(f.mark);
        if (f.real) {
            f.fromReal = RangeMarkReal(low);
            f.toReal = RangeMarkReal(high);
            f.fromNumber = nearestInteger(f.fromReal);
            f.toNumber = nearestInteger(f.toReal);
        } else if (f.numeric) {
            f.fromNumber = markInteger(low);
            f.toNumber = markInteger(high);
        } else {
            f.fromText.resize(0);
            f.toText.resize(0);
            appendPadded(f.fromText, low.toString(), f.size);
            appendPadded(f.toText, high.toString(), f.size);
        }
        bounds << low << high;
    }
    m_fields = std::move(fields);
    m_bounds = bounds;
}

void RangeKeys::readRow(GDRW &drw, int channel, const platform::db::DataSet *ds)
{
    for (Field &f : m_fields) {
        const QVariant row = ds ? ds->value(placeIn(*ds, f)) : drw.GetFieldValue(channel, f.name, -1);
        if (f.numeric) {
            f.rowNumber = rowInteger(row);
            if (f.real)
                f.rowReal = rowReal(row);
        }
        else
            f.rowText = textOf(row);
    }
}

int RangeKeys::compareRow(Key bound) const
{
    return compareFields(bound, false);
}

bool RangeKeys::aboveLeading() const
{
    return compareFields(Key::To, true) > 0;
}

int RangeKeys::compareFields(Key bound, bool leadingOnly) const
{
    const bool to = bound == Key::To;
    for (const Field &f : m_fields) {
        if (leadingOnly && !f.leading)
            break;
        int c = 0;
        if (f.real) {
            const double a = f.rowReal;
            const double b = to ? f.toReal : f.fromReal;
            c = (a > b) - (a < b);
        } else if (f.numeric) {
            const qint64 a = orderOf(f.rowNumber);
            const qint64 b = orderOf(to ? f.toNumber : f.fromNumber);
            c = (a > b) - (a < b);
        } else {
            c = comparePadded(f.rowText, to ? f.toText : f.fromText, f.size);
        }
        if (c != 0)
            return c;
    }
    return 0;
}

QString RangeKeys::composed(Key key) const
{
    QString text;
    for (const Field &f : m_fields) {
        if (f.numeric)
            appendNumberPiece(text, key == Key::Row ? f.rowNumber : key == Key::From ? f.fromNumber : f.toNumber);
        else
            appendPadded(text, key == Key::Row ? f.rowText : key == Key::From ? f.fromText : f.toText, f.size);
    }
    return text;
}

QString RangeKeys::rowMsg() const
{
    QString msg;
    for (const Field &f : m_fields) {
        if (f.numeric)
            appendNumber(msg, f.rowNumber);
        else
            appendPadded(msg, f.rowText, f.size);
    }
    return msg;
}

// The field's place, found again when the data set's fields changed; throws
// DbError "Unknown field" when it has no such field.
int RangeKeys::placeIn(const platform::db::DataSet &ds, Field &f)
{
    const QList<platform::db::FieldDef> &fields = ds.fields();
    if (f.place < 0 || f.place >= fields.size() || fields.at(f.place).name != f.name) {
        f.place = ds.fieldIndex(f.name);
        if (f.place < 0)
            throw platform::db::DbError(InLanguage(QStringLiteral("Unbekanntes Feld: %1"), QStringLiteral("Unknown field: %1"))
                                            .arg(f.name));
    }
    return f.place;
}

// Run for every row, so it compares in place, without copies.
bool RangeKeys::boundsUnchanged(const GMRKVonBis &marks) const
{
    if (m_bounds.size() != 2 * qsizetype(m_fields.size()))
        return false;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const int mark = m_fields[i].mark;
        if (mark >= marks.MVon.Count() || mark >= marks.MBis.Count()
            || !sameValue(m_bounds.at(2 * i), marks.MVon.ValueAt(mark))
            || !sameValue(m_bounds.at(2 * i + 1), marks.MBis.ValueAt(mark)))
            return false;
    }
    return true;
}
