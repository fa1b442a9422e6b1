// The table cursor: walks a table in the order of an index with one running
// statement, and seeks by key values when it must start somewhere else.
//
// The walk order is the index fields followed by the primary key (or the
// rowid), so it is total and every row has one place in it. Starting after
// (or before) a row means a chain of "segments", each one statement that the
// index serves in order without sorting:
//   c1 = k1 AND ... AND c(m-1) = k(m-1) AND cm > km
//   c1 = k1 AND ... AND c(m-2) = k(m-2) AND c(m-1) > k(m-1)
//   ...
//   c1 > k1
// Columns that may hold NULL (which sorts first) get NULL-safe forms: a NULL
// key value becomes IS NULL or IS NOT NULL, and walking backwards the NULLs
// of a column come as a segment of their own after the smaller values.

#include "internal.h"

#include <QHash>
#include <deque>

namespace platform::db {

namespace {

enum class Op : quint8 { All, Greater, GreaterEq, Less, LessEq, IsNull, IsNotNull };

bool takesParam(Op op)
{
    return op == Op::Greater || op == Op::GreaterEq || op == Op::Less || op == Op::LessEq;
}

// One statement of a walk: equality on the first `level - 1` order columns
// and `op` on column `level` (All: no condition on it; level 0: every row).
struct Segment {
    int level = 0;
    Op op = Op::All;
};

}  // namespace

struct TableCursor::Cursor final : ParkableCursor {
    std::shared_ptr<Connection> connection;
    Connection::Private *cp = nullptr;
    std::shared_ptr<const TableInfo> info;
    DataSet::Private *d = nullptr;

    int index = 0;
    QList<int> order;          // columns of the select list that make the walk order
    QList<bool> orderNullable;
    int keyLength = 0;         // fields of the index itself
    int columns = 0;           // fields, then the rowid when there is one
    QString selectList;
    QString from;
    QString orderAsc;
    QString orderDesc;

    QHash<quint64, std::shared_ptr<Statement>> segments;
    QHash<QString, std::shared_ptr<Statement>> writes;

    // The walk in progress.
    bool forward = true;
    Statement *running = nullptr;
    std::deque<Segment> pending;
    QVariantList seekKey;  // storage values the segments bind
    quint64 writesSeen = 0;
    bool needSeek = false;
    bool registered = false;
    RowBuffer scratch;

    ~Cursor() override
    {
        if (registered)
            cp->remove(this);
    }

    bool park() override
    {
        if (!running)
            return false;
        running->reset();
        running = nullptr;
        pending.clear();
        needSeek = true;
        return true;
    }

    void stop()
    {
        if (running)
            running->reset();
        running = nullptr;
        pending.clear();
    }

    QString columnName(int column) const
    {
        return column < info->def.fields.size() ? quoteName(info->def.fields.at(column).name) : info->rowidName;
    }

    void setOrder(int newIndex)
    {
        const TableDef &def = info->def;
        const IndexDef *idx = nullptr;
        if (newIndex == 0) {
            if (def.hasPrimaryKey())
                idx = &def.indexes.first();
        } else {
            const QString wanted = QStringLiteral("%1_ix%2").arg(def.name).arg(newIndex);
            for (const IndexDef &candidate : def.indexes)
                if (!candidate.primary && candidate.name.compare(wanted, Qt::CaseInsensitive) == 0)
                    idx = &candidate;
            if (!idx)
                throw DbError(QStringLiteral("Table %1 has no index %2").arg(def.name).arg(newIndex));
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
        index = newIndex;
        order = cols;
        keyLength = idx ? length : 0;
        orderNullable.clear();
        QStringList asc, desc;
        for (int column : std::as_const(order)) {
            orderNullable.append(column < def.fields.size() && !info->notNull.at(column));
            asc.append(columnName(column));
            desc.append(columnName(column) + QStringLiteral(" DESC"));
        }
        orderAsc = asc.join(QStringLiteral(", "));
        orderDesc = desc.join(QStringLiteral(", "));
        segments.clear();
        running = nullptr;
        pending.clear();
    }

    // The statement of a segment for the current seek key; cached by shape.
    Statement &segmentStatement(const Segment &s, bool ascending, bool count)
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
                case Op::Greater: where.append(c + QStringLiteral(" > ?")); break;
                case Op::GreaterEq: where.append(c + QStringLiteral(" >= ?")); break;
                case Op::Less: where.append(c + QStringLiteral(" < ?")); break;
                case Op::LessEq: where.append(c + QStringLiteral(" <= ?")); break;
                case Op::IsNull: where.append(c + QStringLiteral(" IS NULL")); break;
                case Op::IsNotNull: where.append(c + QStringLiteral(" IS NOT NULL")); break;
                case Op::All: break;
                }
            }
            QString sql = count ? QStringLiteral("SELECT count(*) FROM ") + from
                                : QStringLiteral("SELECT %1 FROM %2").arg(selectList, from);
            if (!where.isEmpty())
                sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
            if (!count)
                sql += QStringLiteral(" ORDER BY ") + (ascending ? orderAsc : orderDesc);
            slot = std::make_shared<Statement>(cp->db, sql);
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
    void plan(const QVariantList &key, bool ahead, bool inclusive)
    {
        stop();
        forward = ahead;
        seekKey = key;
        writesSeen = cp->writes;
        needSeek = false;
        if (key.isEmpty()) {
            pending.push_back({0, Op::All});
            return;
        }
        for (int level = int(key.size()); level >= 1; --level) {
            const bool strict = level < key.size() || !inclusive;
            const bool null = key.at(level - 1).isNull();
            if (ahead) {
                if (null)
                    pending.push_back({level, strict ? Op::IsNotNull : Op::All});
                else
                    pending.push_back({level, strict ? Op::Greater : Op::GreaterEq});
            } else if (null) {
                if (!strict)
                    pending.push_back({level, Op::IsNull});
            } else {
                pending.push_back({level, strict ? Op::Less : Op::LessEq});
                if (orderNullable.at(level - 1))
                    pending.push_back({level, Op::IsNull});
            }
        }
    }

    // The next row of the walk into target; false at its end.
    bool step(RowBuffer &target)
    {
        for (;;) {
            if (!running) {
                if (pending.empty())
                    return false;
                const Segment s = pending.front();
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
    }

    QVariantList currentKey() const
    {
        QVariantList key;
        key.reserve(order.size());
        for (int column : order)
            key.append(d->row.storage(column));
        return key;
    }

    bool mustSeek(bool ahead) const
    {
        return needSeek || forward != ahead || writesSeen != cp->writes;
    }

    // Converts key values of a search to the stored forms of the index fields.
    QVariantList searchKey(const QVariantList &values) const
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

    QString identityWhere() const
    {
        if (info->hasRowid())
            return info->rowidName + QStringLiteral(" = ?");
        QStringList parts;
        for (const QString &field : info->def.indexes.first().fields)
            parts.append(quoteName(field) + QStringLiteral(" = ?"));
        return parts.join(QStringLiteral(" AND "));
    }

    // Binds the identity of a row (its rowid or primary key) from storage
    // values of its columns.
    int bindIdentity(Statement &stmt, int param, const QVariantList &columnValues) const
    {
        if (info->hasRowid()) {
            stmt.bind(param++, columnValues.at(columns - 1));
        } else {
            for (const QString &field : info->def.indexes.first().fields)
                stmt.bind(param++, columnValues.at(info->def.fieldIndex(field)));
        }
        return param;
    }

    Statement &writeStatement(const QString &sql)
    {
        std::shared_ptr<Statement> &slot = writes[sql];
        if (!slot)
            slot = std::make_shared<Statement>(cp->db, sql);
        slot->reset();
        return *slot;
    }

    // Reads the row with the given identity into the current row; the walk
    // goes on from it by a new seek.
    bool reread(const QVariantList &columnValues)
    {
        Statement &stmt = writeStatement(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(selectList, from, identityWhere()));
        bindIdentity(stmt, 1, columnValues);
        const bool found = stmt.step();
        if (found)
            d->row.capture(stmt.get(), columns);
        stmt.reset();
        stop();
        needSeek = true;
        return found;
    }

    QVariantList rowStorage() const
    {
        QVariantList values;
        for (int i = 0; i < columns; ++i)
            values.append(d->row.storage(i));
        return values;
    }
};

TableCursor::TableCursor(std::shared_ptr<Connection> connection, const QString &table) : c(std::make_unique<Cursor>())
{
    if (!connection)
        throw DbError(QStringLiteral("No database connection"));
    c->connection = std::move(connection);
    c->cp = &ConnectionAccess::of(*c->connection);
    c->d = d.get();
    c->info = c->cp->info(table);
}

TableCursor::~TableCursor() = default;

const TableDef &TableCursor::definition() const
{
    return c->info->def;
}

void TableCursor::open()
{
    if (isOpen())
        close();
    // A fresh look at the catalogue: the table may have changed since the
    // cursor was made.
    c->info = c->cp->info(c->info->def.name);
    const TableDef &def = c->info->def;
    c->columns = int(def.fields.size()) + (c->info->hasRowid() ? 1 : 0);
    QStringList list;
    for (const FieldDef &f : def.fields)
        list.append(quoteName(f.name));
    if (c->info->hasRowid())
        list.append(c->info->rowidName);
    c->selectList = list.join(QStringLiteral(", "));
    c->from = quoteName(def.name);
    c->writes.clear();
    c->setOrder(c->index);
    d->fields = def.fields;
    d->indexText = c->info->indexText;
    d->open = true;
    d->state = State::Browse;
    d->hasRow = false;
    d->bof = true;
    d->eof = false;
    d->recNo = 0;
    d->recNoKnown = true;
    d->rowChanged();
    if (!c->registered) {
        c->cp->add(c.get());
        c->registered = true;
    }
}

void TableCursor::close()
{
    c->stop();
    c->segments.clear();
    c->writes.clear();
    if (c->registered) {
        c->cp->remove(c.get());
        c->registered = false;
    }
    DataSet::close();
}

void TableCursor::setIndex(int index)
{
    if (!isOpen()) {
        c->index = index;
        c->setOrder(index);  // checks it
        return;
    }
    checkBrowseMode();
    c->setOrder(index);
    c->needSeek = true;
    d->recNoKnown = false;
}

int TableCursor::index() const
{
    return c->index;
}

bool TableCursor::fetchFirst()
{
    c->plan({}, true, false);
    return c->step(d->row);
}

bool TableCursor::fetchLast()
{
    c->plan({}, false, false);
    return c->step(d->row);
}

bool TableCursor::fetchNext()
{
    if (c->mustSeek(true))
        c->plan(c->currentKey(), true, false);
    return c->step(d->row);
}

bool TableCursor::fetchPrior()
{
    if (c->mustSeek(false))
        c->plan(c->currentKey(), false, false);
    return c->step(d->row);
}

bool TableCursor::findKey(const QVariantList &values)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The data set is not open"));
    checkBrowseMode();
    const QVariantList key = c->searchKey(values);
    c->plan(key, true, true);
    if (c->step(c->scratch)) {
        bool match = true;
        for (int i = 0; i < key.size() && match; ++i)
            match = sameKeyValue(c->scratch.raw(c->order.at(i)), c->scratch.data(c->order.at(i)), key.at(i));
        if (match) {
            std::swap(d->row, c->scratch);
            d->hasRow = true;
            d->rowChanged();
            d->bof = d->eof = false;
            d->recNoKnown = false;
            return true;
        }
    }
    // The current row stays; the walk goes on from it by a new seek.
    c->stop();
    c->needSeek = true;
    return false;
}

void TableCursor::findNearest(const QVariantList &values)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The data set is not open"));
    checkBrowseMode();
    const QVariantList key = c->searchKey(values);
    c->plan(key, true, true);
    if (c->step(d->row)) {
        d->hasRow = true;
        d->rowChanged();
        d->bof = d->eof = false;
        d->recNoKnown = false;
        return;
    }
    last();  // every key is smaller: the last row, with eof set
}

qint64 TableCursor::recordCount()
{
    Statement stmt(c->cp->db, QStringLiteral("SELECT count(*) FROM ") + quoteName(c->info->def.name));
    stmt.step();
    return stmt.column(0).toLongLong();
}

int TableCursor::fetchRecNo() const
{
    // The rows before the current one, counted segment by segment.
    const QVariantList saved = c->seekKey;
    const auto savedPending = c->pending;
    const bool savedForward = c->forward;
    c->seekKey = c->currentKey();
    qint64 before = 0;
    for (int level = int(c->seekKey.size()); level >= 1; --level) {
        const bool null = c->seekKey.at(level - 1).isNull();
        QList<Op> ops;
        if (!null) {
            ops.append(Op::Less);
            if (c->orderNullable.at(level - 1))
                ops.append(Op::IsNull);
        }
        for (Op op : std::as_const(ops)) {
            Statement &stmt = c->segmentStatement({level, op}, true, true);
            stmt.step();
            before += sqlite3_column_int64(stmt.get(), 0);
            stmt.reset();
        }
    }
    c->seekKey = saved;
    c->pending = savedPending;
    c->forward = savedForward;
    return int(before + 1);
}

void TableCursor::writeRow(bool inserting)
{
    const TableInfo &info = *c->info;
    const TableDef &def = info.def;
    QVariantList values = d->editValues;
    for (int i = 0; i < def.fields.size(); ++i)
        if (info.indexText.at(i) && values.at(i).isNull())
            values[i] = QString(QLatin1String(""));

    if (inserting) {
        QStringList names, marks;
        QVariantList bound;
        for (int i = 0; i < def.fields.size(); ++i) {
            if (i == info.rowidAliasField && values.at(i).isNull())
                continue;  // the engine numbers it
            names.append(quoteName(def.fields.at(i).name));
            marks.append(QStringLiteral("?"));
            bound.append(values.at(i));
        }
        Statement &stmt = c->writeStatement(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(c->from, names.join(QStringLiteral(", ")),
                                                     marks.join(QStringLiteral(", "))));
        stmt.bindAll(bound);
        runRowWrite(*c->cp, stmt, info, values);
        QVariantList identity = values;
        if (info.hasRowid())
            identity.append(QVariant(qint64(sqlite3_last_insert_rowid(c->cp->db))));
        if (!c->reread(identity))
            throw DbError(QStringLiteral("Table %1: the new row cannot be read back").arg(def.name));
        d->hasRow = true;
        return;
    }

    const QVariantList old = c->rowStorage();
    QStringList sets;
    QVariantList bound;
    for (int i = 0; i < def.fields.size(); ++i) {
        if (!d->modified[size_t(i)])
            continue;
        sets.append(quoteName(def.fields.at(i).name) + QStringLiteral(" = ?"));
        bound.append(values.at(i));
    }
    if (sets.isEmpty())
        return;
    Statement &stmt = c->writeStatement(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(c->from, sets.join(QStringLiteral(", ")), c->identityWhere()));
    stmt.bindAll(bound);
    c->bindIdentity(stmt, int(bound.size()) + 1, old);
    if (runRowWrite(*c->cp, stmt, info, values) == 0)
        throw DbError(QStringLiteral("The row was deleted by another user (table %1)").arg(def.name));
    QVariantList identity = values;
    if (info.hasRowid())
        identity.append(info.rowidAliasField >= 0 ? values.at(info.rowidAliasField) : old.last());
    if (!c->reread(identity))
        throw DbError(QStringLiteral("Table %1: the changed row cannot be read back").arg(def.name));
    d->hasRow = true;
}

void TableCursor::deleteRow()
{
    const QVariantList old = c->rowStorage();
    const QVariantList key = c->currentKey();
    Statement &stmt = c->writeStatement(QStringLiteral("DELETE FROM %1 WHERE %2").arg(c->from, c->identityWhere()));
    c->bindIdentity(stmt, 1, old);
    runRowWrite(*c->cp, stmt, *c->info, old);  // gone already: nothing to do
    c->plan(key, true, false);
    if (c->step(d->row)) {
        d->hasRow = true;
        d->bof = d->eof = false;
        return;
    }
    c->plan(key, false, false);
    if (c->step(d->row)) {
        d->hasRow = true;
        d->bof = false;
        d->eof = true;
        return;
    }
    d->hasRow = false;
    d->bof = d->eof = true;
}

}  // namespace platform::db
