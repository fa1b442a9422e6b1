// Writes of single rows: what table and query cursors share.

#include "internal.h"

#include <QRegularExpression>
#include <cstring>

namespace platform::db {

namespace {

// The fields of the key that a constraint failure names: the primary key,
// or the columns of "UNIQUE constraint failed: t.a, t.b".
QStringList violatedKey(int code, const QString &message, const TableInfo &info)
{
    if (code == SQLITE_CONSTRAINT_UNIQUE) {
        const qsizetype colon = message.indexOf(QLatin1Char(':'));
        QStringList fields;
        for (const QString &part : message.mid(colon + 1).split(QLatin1Char(','))) {
            const QString column = part.trimmed().section(QLatin1Char('.'), -1);
            if (info.def.fieldIndex(column) >= 0)
                fields.append(column);
        }
        if (!fields.isEmpty())
            return fields;
    }
    if (info.def.hasPrimaryKey())
        return info.def.indexes.first().fields;
    return {};
}

}  // namespace

int runRowWrite(Connection::Private &cp, Statement &stmt, const TableInfo &info, const QVariantList &fieldValues)
{
    try {
        const qint64 before = sqlite3_total_changes64(cp.db);
        const int changes = cp.write([&] {
            stmt.reset();
            stmt.step();
            return sqlite3_changes(cp.db);
        });
        stmt.reset();
        ++cp.writes;
        // Only the statement's own rows changed (no trigger wrote elsewhere):
        // the write is the table's.
        const qint64 all = sqlite3_total_changes64(cp.db) - before;
        if (all == changes) {
            cp.attributedChanges += all;
            ++cp.attributedWrites;
            ++cp.tableWrites[foldAsciiCase(baseTableName(info.def.name))];
        }
        return changes;
    } catch (const DbError &e) {
        stmt.reset();
        const int code = e.code();
        if (code != SQLITE_CONSTRAINT_PRIMARYKEY && code != SQLITE_CONSTRAINT_UNIQUE &&
            code != SQLITE_CONSTRAINT_ROWID)
            throw;
        QVariantList key;
        for (const QString &field : violatedKey(code, e.message(), info))
            key.append(fieldValues.value(info.def.fieldIndex(field)));
        throw DbError(QStringLiteral("Key violation in table %1: %2").arg(info.def.name, describeValues(key)), code);
    }
}

void runRowInsert(Connection::Private &cp, Statement &stmt, const TableInfo &info, const QVariantList &fieldValues)
{
    if (runRowWrite(cp, stmt, info, fieldValues) != 0)
        return;
    QVariantList key;
    if (info.def.hasPrimaryKey())
        for (const QString &field : info.def.indexes.first().fields)
            key.append(fieldValues.value(info.def.fieldIndex(field)));
    throw DbError(QStringLiteral("Table %1: the database ignored the new row (%2)").arg(info.def.name, describeValues(key)));
}

bool sameKeyValue(const RawValue &raw, const char *data, const QVariant &storage)
{
    if (!storage.isValid() || storage.isNull())
        return raw.type == SQLITE_NULL;
    switch (storage.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return (raw.type == SQLITE_INTEGER && raw.i == storage.toLongLong()) ||
               (raw.type == SQLITE_FLOAT && raw.d == storage.toDouble());
    case QMetaType::Double:
        return (raw.type == SQLITE_FLOAT && raw.d == storage.toDouble()) ||
               (raw.type == SQLITE_INTEGER && double(raw.i) == storage.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = storage.toByteArray();
        return raw.type == SQLITE_BLOB && raw.length == b.size() && std::memcmp(data, b.constData(), size_t(b.size())) == 0;
    }
    default: {
        const QByteArray t = storage.toString().toUtf8();
        return raw.type == SQLITE_TEXT && raw.length == t.size() &&
               std::memcmp(data, t.constData(), size_t(t.size())) == 0;
    }
    }
}

}  // namespace platform::db
