// The walk of the table cursor: the chain of segment statements that goes
// on from a row, each served by the index in order.

#include "tablewalk.h"

#include <cstring>

namespace platform::db {

namespace {

bool takesParam(WalkOp op)
{
    return op == WalkOp::Greater || op == WalkOp::GreaterEq || op == WalkOp::Less || op == WalkOp::LessEq;
}

// Whether a stored text and a key text that differ in their bytes may still be
// equal under a collation the engine has built in: NOCASE folds ASCII case
// only, RTRIM drops trailing blanks; BINARY holds them apart.
bool mayCollateEqual(const RawValue &raw, const char *data, const QVariant &key)
{
    if (raw.type != SQLITE_TEXT || key.metaType().id() != QMetaType::QString)
        return false;
    const QByteArray text = key.toString().toUtf8();
    if (raw.length == text.size() && sqlite3_strnicmp(data, text.constData(), raw.length) == 0)
        return true;
    auto blanksCut = [](const char *p, qsizetype n) {
        while (n > 0 && p[n - 1] == ' ')
            --n;
        return n;
    };
    const qsizetype length = blanksCut(data, raw.length);
    return length == blanksCut(text.constData(), text.size()) &&
           std::memcmp(data, text.constData(), size_t(length)) == 0;
}

}  // namespace

void TableCursor::Cursor::setOrder(int newIndex)
{
    const std::shared_ptr<const WalkOrder> walk = walkOrder(newIndex);
    index = newIndex;
    order = walk->order;
    keyLength = walk->keyLength;
    orderNullable = walk->nullable;
    orderAsc = walk->asc;
    orderDesc = walk->desc;
    segments.clear();
    running = nullptr;
    pending.clear();
}

// The walk order of an index, kept with the table for the next cursor.
std::shared_ptr<const WalkOrder> TableCursor::Cursor::walkOrder(int newIndex) const
{
    if (auto known = info->walkOrders.value(newIndex))
        return known;
    const TableDef &def = info->def;
    const IndexDef *idx = nullptr;
    if (newIndex == 0) {
        if (def.hasPrimaryKey())
            idx = &def.indexes.first();
    } else {
        const QString wanted = QStringLiteral("%1_ix%2").arg(def.name, QString::number(newIndex));
        for (const IndexDef &candidate : def.indexes)
            if (!candidate.primary && candidate.name.compare(wanted, Qt::CaseInsensitive) == 0)
                idx = &candidate;
        if (!idx)
            throw DbError(QStringLiteral("Table %1 has no index %2").arg(def.name, QString::number(newIndex)));
    }
    if (!idx && !info->hasRowid())
        throw DbError(QStringLiteral("Table %1 has no key to walk by").arg(def.name));

    QList<int> cols;
    auto add = [&](int column) {
        if (!cols.contains(column))
            cols.append(column);
    };
    if (idx)
        for (const QString &field : idx->fields)
            add(def.fieldIndex(field));
    const int length = int(cols.size());
    const bool rowidIsKey = idx && idx->primary && info->rowidAliasField >= 0;
    if (info->hasRowid()) {
        if (!rowidIsKey)
            add(int(def.fields.size()));
    } else if (!idx->primary) {
        for (const QString &field : def.indexes.first().fields)
            add(def.fieldIndex(field));
    }
    auto walk = std::make_shared<WalkOrder>();
    walk->order = cols;
    walk->keyLength = idx ? length : 0;
    QStringList asc, desc;
    for (int column : std::as_const(cols)) {
        walk->nullable.append(column < def.fields.size() && !info->notNull.at(column));
        asc.append(columnName(column));
        desc.append(columnName(column) + QStringLiteral(" DESC"));
    }
    walk->asc = asc.join(QStringLiteral(", "));
    walk->desc = desc.join(QStringLiteral(", "));
    info->walkOrders.insert(newIndex, walk);
    return walk;
}

// The statement of a segment for the current seek key; cached by shape.
Statement &TableCursor::Cursor::segmentStatement(const WalkSegment &s, bool ascending, bool count)
{
    quint64 shape = quint64(s.level) | quint64(s.op) << 8 | quint64(ascending) << 12 | quint64(count) << 13;
    for (int j = 0; j + 1 < s.level; ++j)
        if (seekKey.at(j).isNull())
            shape |= quint64(1) << (16 + j);
    std::shared_ptr<Statement> &slot = segments[shape];
    if (!slot) {
        QStringList where;
        for (int j = 0; j + 1 < s.level; ++j)
            where.append(columnName(order.at(j)) +
                         (seekKey.at(j).isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?")));
        if (s.level > 0) {
            const QString c = columnName(order.at(s.level - 1));
            switch (s.op) {
            case WalkOp::Greater: where.append(c + QStringLiteral(" > ?")); break;
            case WalkOp::GreaterEq: where.append(c + QStringLiteral(" >= ?")); break;
            case WalkOp::Less: where.append(c + QStringLiteral(" < ?")); break;
            case WalkOp::LessEq: where.append(c + QStringLiteral(" <= ?")); break;
            case WalkOp::IsNull: where.append(c + QStringLiteral(" IS NULL")); break;
            case WalkOp::IsNotNull: where.append(c + QStringLiteral(" IS NOT NULL")); break;
            case WalkOp::All: break;
            }
        }
        QString sql = count ? QStringLiteral("SELECT count(*) FROM ") + from
                            : QStringLiteral("SELECT %1 FROM %2").arg(selectList, from);
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        if (!count)
            sql += QStringLiteral(" ORDER BY ") + (ascending ? orderAsc : orderDesc);
        slot = std::make_shared<Statement>(cp->prepare(sql));
    }
    Statement &stmt = *slot;
    stmt.reset();
    int param = 1;
    for (int j = 0; j + 1 < s.level; ++j)
        if (!seekKey.at(j).isNull())
            stmt.bind(param++, seekKey.at(j));
    if (s.level > 0 && takesParam(s.op))
        stmt.bind(param++, seekKey.at(s.level - 1));
    return stmt;
}

// The segments after (forward) or before the key, a prefix of the order
// columns; the key itself is included when inclusive.
void TableCursor::Cursor::plan(const QVariantList &key, bool ahead, bool inclusive)
{
    stop();
    forward = ahead;
    seekKey = key;
    writesSeen = cp->writes;
    needSeek = false;
    if (key.isEmpty()) {
        pending.push_back({0, WalkOp::All});
        return;
    }
    for (int level = int(key.size()); level >= 1; --level) {
        const bool strict = level < key.size() || !inclusive;
        const bool null = key.at(level - 1).isNull();
        if (ahead) {
            if (null)
                pending.push_back({level, strict ? WalkOp::IsNotNull : WalkOp::All});
            else
                pending.push_back({level, strict ? WalkOp::Greater : WalkOp::GreaterEq});
        } else if (null) {
            if (!strict)
                pending.push_back({level, WalkOp::IsNull});
        } else {
            pending.push_back({level, strict ? WalkOp::Less : WalkOp::LessEq});
            if (orderNullable.at(level - 1))
                pending.push_back({level, WalkOp::IsNull});
        }
    }
}

// The next row of the walk into target; false at its end.
bool TableCursor::Cursor::step(RowBuffer &target)
{
    try {
        for (;;) {
            if (!running) {
                if (pending.empty())
                    return false;
                const WalkSegment s = pending.front();
                pending.pop_front();
                running = &segmentStatement(s, forward, false);
            }
            const int rc = sqlite3_step(running->get());
            if (rc == SQLITE_ROW) {
                target.capture(running->get(), columns);
                cp->stepped();
                return true;
            }
            Statement *done = running;
            running = nullptr;
            if (rc == SQLITE_DONE) {
                done->reset();
                continue;
            }
            pending.clear();
            needSeek = true;
            try {
                throwSqlite(cp->db, rc);
            } catch (...) {
                done->reset();
                throw;
            }
        }
    } catch (const DbError &error) {
        rethrowForChangedTable(*cp, *info, error);
    }
}

QVariantList TableCursor::Cursor::currentKey() const
{
    QVariantList key;
    key.reserve(order.size());
    for (int column : order)
        key.append(d->row.storage(column));
    return key;
}

bool TableCursor::Cursor::holdsKey(const RowBuffer &row, const QVariantList &key)
{
    bool same = true;
    for (int i = 0; i < key.size(); ++i) {
        const RawValue &raw = row.raw(order.at(i));
        if (sameKeyValue(raw, row.data(order.at(i)), key.at(i)))
            continue;
        // A miss in columns of the default collation (every table the
        // suite makes) asks the engine nothing more.
        if (!mayCollateEqual(raw, row.data(order.at(i)), key.at(i)))
            return false;
        same = false;
    }
    if (same)
        return true;
    // Not the same bytes: equal still under the column's collation?
    QStringList where{identityWhere()};
    QVariantList params;
    for (int i = 0; i < key.size(); ++i) {
        if (key.at(i).isNull()) {
            where.append(columnName(order.at(i)) + QStringLiteral(" IS NULL"));
        } else {
            where.append(columnName(order.at(i)) + QStringLiteral(" = ?"));
            params.append(key.at(i));
        }
    }
    QVariantList values;
    for (int i = 0; i < columns; ++i)
        values.append(row.storage(i));
    Statement &stmt = writeStatement(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(from, where.join(QStringLiteral(" AND "))));
    const int param = bindIdentity(stmt, 1, values);
    for (int i = 0; i < params.size(); ++i)
        stmt.bind(param + i, params.at(i));
    const bool found = stmt.step();
    stmt.reset();
    return found;
}

// Converts key values of a search to the stored forms of the index fields.
QVariantList TableCursor::Cursor::searchKey(const QVariantList &values) const
{
    if (values.isEmpty() || values.size() > keyLength)
        throw DbError(QStringLiteral("Table %1: a key of %2 values for an index of %3 fields")
                          .arg(info->def.name)
                          .arg(values.size())
                          .arg(keyLength));
    QVariantList key;
    for (int i = 0; i < values.size(); ++i) {
        const int column = order.at(i);
        key.append(toStorage(info->def.fields.at(column), values.at(i), info->indexText.at(column), true));
    }
    return key;
}

}  // namespace platform::db
