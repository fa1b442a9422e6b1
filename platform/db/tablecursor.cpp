// The table cursor: navigation, seeks by key and the position count; the
// walk itself is in tablewalk.cpp, the writes in tablewrite.cpp.

#include "tablewalk.h"

namespace platform::db {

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
    c->columns = int(c->info->columnNames.size());
    c->selectList = c->info->selectList;
    c->from = c->info->quotedName;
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
        if (c->holdsKey(c->scratch, key)) {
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
    Statement stmt = c->cp->prepare(QStringLiteral("SELECT count(*) FROM ") + quoteName(c->info->def.name));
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
        QList<WalkOp> ops;
        if (!null) {
            ops.append(WalkOp::Less);
            if (c->orderNullable.at(level - 1))
                ops.append(WalkOp::IsNull);
        }
        for (WalkOp op : std::as_const(ops)) {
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

}  // namespace platform::db
