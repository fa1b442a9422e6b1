// Field type names and classes, the alias's table list, and the edit marks
// of fixed-column values.

#include "ubasfkt.h"

#include "gerrors.h"

#include "platform/db/database.h"

#include <algorithm>

using platform::db::FieldType;

QString FieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown: return QStringLiteral("Unknown");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::SmallInt: return QStringLiteral("Integer");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::Word: return QStringLiteral("String");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Currency: return QStringLiteral("Currency");
    case FieldType::BCD: return QStringLiteral("BCD");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Bytes: return QStringLiteral("Bytes");
    case FieldType::VarBytes: return QStringLiteral("VarBytes");
    case FieldType::AutoInc: return QStringLiteral("AutoInc");
    case FieldType::Blob: return QStringLiteral("Blob");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::Graphic: return QStringLiteral("Graphic");
    case FieldType::FmtMemo: return QStringLiteral("FmtMemo");
    case FieldType::ParadoxOle: return QStringLiteral("ParadoxOle");
    case FieldType::DBaseOle: return QStringLiteral("DBaseOle");
    case FieldType::TypedBinary: return QStringLiteral("TypedBinary");
    case FieldType::Cursor: return QStringLiteral("Cursor");
    case FieldType::FixedChar: return QStringLiteral("FixedChar");
    case FieldType::WideString: return QStringLiteral("String");
    case FieldType::LargeInt: return QStringLiteral("LargeInt");
    case FieldType::ADT: return QStringLiteral("ADT");
    case FieldType::Array: return QStringLiteral("Array");
    case FieldType::Reference: return QStringLiteral("Reference");
    case FieldType::DataSet: return QStringLiteral("DataSet");
    }
    return QStringLiteral("not defined");
}

GFieldSemType FieldSemType(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::LargeInt:
        return gfseNumeric;
    case FieldType::Boolean:
        return gfseBoolean;
    case FieldType::BCD:
    case FieldType::TypedBinary:
        return gfseBinary;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return gfseDate;
    case FieldType::Blob:
    case FieldType::Memo:
    case FieldType::Graphic:
    case FieldType::FmtMemo:
    case FieldType::DBaseOle:
        return gfseMemo;
    case FieldType::ParadoxOle:
        return gfseOle;
    default:
        return gfseString;
    }
}

void GetAliasTableNames(bool sorted, const QString &alias, QStringList &list)
{
    if (!sorted)
        return;
    try {
        QStringList names = platform::db::Connection::openAlias(alias)->tableNames();
        // A sorted name list orders without regard to case.
        names.sort(Qt::CaseInsensitive);
        list = names;
    } catch (const platform::db::DbError &error) {
        throw GDatabaseError(error.message());
    }
}

namespace {

bool isEditMark(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('<') || c == QLatin1Char('>');
}

}  // namespace

QString MergeMaskLiterals(const QString &pattern, const QString &oldValue)
{
    if (std::none_of(pattern.cbegin(), pattern.cend(), isEditMark))
        return pattern;
    // A mark takes the old character of its own column; where the old value
    // is shorter (stored values lose their trailing blanks) that is a blank,
    // so the pattern's other characters stay in their columns.
    QString merged;
    merged.reserve(std::max(pattern.size(), oldValue.size()));
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (isEditMark(c))
            merged += i < oldValue.size() ? oldValue.at(i) : QLatin1Char(' ');
        else
            merged += c;
    }
    return merged + oldValue.mid(merged.size());
}

QString ApplyShiftMarks(int length, const QString &pattern, const QString &value)
{
    QString shifted = value;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) != QLatin1Char('>'))
            continue;
        if (shifted.size() < i)
            shifted += QString(i - shifted.size(), QLatin1Char(' '));
        shifted.insert(i, QLatin1Char(' '));
    }
    // Only the pattern's "<" marks delete; a "<" that the value holds is data.
    // Going from the right keeps the positions still to delete in place.
    for (qsizetype i = pattern.size() - 1; i >= 0; --i) {
        if (pattern.at(i) == QLatin1Char('<') && i < shifted.size())
            shifted.remove(i, 1);
    }
    if (length > 0) {
        shifted = CutToLength(shifted, length);
        if (shifted.size() < length)
            shifted += QString(length - shifted.size(), QLatin1Char(' '));
    }
    return shifted;
}
