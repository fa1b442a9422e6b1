// The query cursor: a running select statement, stepped forward; going back
// (prior, last after the end) runs it again, which is rare.

#include "querycursor_p.h"

namespace platform::db {

namespace {

QString withoutTrailingSemicolons(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql = sql.left(sql.size() - 1).trimmed();
    return sql;
}

// The values of the columns as one byte string, told apart by storage class:
// made for every row a walk steps while changed rows keep their places, so
// it only copies the stored bytes.
void identityOf(const RowBuffer &row, const QList<int> &columns, std::string &key)
{
    key.clear();
    for (int column : columns) {
        const RawValue &v = row.raw(column);
        key += char(v.type);
        switch (v.type) {
        case SQLITE_INTEGER: key.append(reinterpret_cast<const char *>(&v.i), sizeof v.i); break;
        case SQLITE_FLOAT: key.append(reinterpret_cast<const char *>(&v.d), sizeof v.d); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            key.append(reinterpret_cast<const char *>(&v.length), sizeof v.length);
            key.append(row.data(column), size_t(v.length));
            break;
        default: break;
        }
    }
}

}  // namespace

QString columnText(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

void QueryCursor::Cursor::noteColumns()
{
    sqlite3_stmt *s = stmt->get();
    columnNames.clear();
    for (int i = 0; i < sqlite3_column_count(s); ++i)
        columnNames.append(QByteArray(sqlite3_column_name(s, i)));
    remade = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_REPREPARE, 0);
}

// A statement made anew after a schema change may have other columns (a
// "*", a table dropped and made again): their values would stand under the
// names the cursor describes, and a post would write them into those fields.
void QueryCursor::Cursor::checkColumns()
{
    sqlite3_stmt *s = stmt->get();
    const int now = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (now == remade)
        return;
    bool same = sqlite3_column_count(s) == columnNames.size();
    for (int i = 0; same && i < columnNames.size(); ++i)
        same = columnNames.at(i) == sqlite3_column_name(s, i);
    if (!same) {
        restartLater();
        throw DbError(QStringLiteral("The columns of the query have changed since it was opened "
                                     "(the table was changed): open it again"));
    }
    remade = now;
}


bool QueryCursor::Cursor::stepKeepingWritten(RowBuffer *target)
{
    for (;;) {
        if (limit >= 0 && stepped >= limit) {
            if (!done)
                restartLater();
            return false;
        }
        const auto kept = writtenAt.constFind(stepped + 1);
        if (kept != writtenAt.cend()) {
            if (!target || readByIdentity(kept->identity, *target)) {
                ++stepped;
                return true;
            }
            forgetWritten(stepped + 1);  // deleted by another meanwhile: its place goes
        }
        if (done) {
            if (!closeUpWritten())
                return false;
            continue;
        }
        if (!stmt->step()) {
            if (changedInRun && stepped < limit) {
                // Once a walk, not once a post: the new run brings every
                // row once.
                const int at = stepped - deletedBefore(stepped + 1);
                restart();
                while (stepped < at && stepKeepingWritten(nullptr)) {
                }
                continue;
            }
            done = true;
            stmt->reset();
            continue;
        }
        if (stepped == 0)
            checkColumns();
        passing.capture(stmt->get(), columns, rotate);
        identityOf(passing, identityColumns, probe);
        if (const auto id = writtenIds.find(probe); id != writtenIds.end())
            if (id->second != kGone || !holdsNow(passing))
                continue;
        ++stepped;
        cp->stepped();
        if (target)
            std::swap(*target, passing);
        return true;
    }
}

QVariantList QueryCursor::Cursor::identityValues(const RowBuffer &row) const
{
    // As stored, which the column's affinity may have made another class
    // than the value written: the statement brings it so.
    QVariantList identity;
    for (int column : std::as_const(identityColumns))
        identity.append(row.storage(column));
    return identity;
}

bool QueryCursor::Cursor::holdsNow(const RowBuffer &row)
{
    RowBuffer now;
    if (!readByIdentity(identityValues(row), now))
        return false;
    for (int column = 0; column < columns; ++column)
        if (row.storage(column) != now.storage(column))
            return false;
    return true;
}

void QueryCursor::Cursor::noteWritten(int number, const RowBuffer &row)
{
    forgetWritten(number);
    identityColumns = keyIsRowid ? QList<int>{columns - 1} : keyColumns;
    const QVariantList identity = identityValues(row);
    identityOf(row, identityColumns, probe);
    writtenAt.insert(number, {identity, probe});
    const auto [entry, fresh] = writtenIds.try_emplace(probe, number);
    if (!fresh) {
        // The row was kept elsewhere (its number there went stale): it
        // stands here now.
        if (entry->second != kGone && entry->second != number)
            writtenAt.remove(entry->second);
        entry->second = number;
    }
}

bool QueryCursor::Cursor::closeUpWritten()
{
    QList<int> beyond;
    for (auto it = writtenAt.cbegin(); it != writtenAt.cend(); ++it)
        if (it.key() > stepped)
            beyond.append(it.key());
    if (beyond.isEmpty())
        return false;
    std::sort(beyond.begin(), beyond.end());
    // Rows deleted by another meanwhile give up their places here at once:
    // met one by one, each would move all the rows after it again.
    QHash<int, int> moved;
    for (int number : std::as_const(beyond)) {
        if (readByIdentity(writtenAt.value(number).identity, passing))
            moved.insert(number, stepped + 1 + int(moved.size()));
        else
            forgetWritten(number);
    }
    if (moved.isEmpty())
        return false;
    renumberWritten([&moved](int number) { return moved.value(number, number); });
    return true;
}

void QueryCursor::Cursor::forgetWritten(int number)
{
    const auto kept = writtenAt.find(number);
    if (kept == writtenAt.end())
        return;
    if (const auto id = writtenIds.find(kept->key); id != writtenIds.end() && id->second == number)
        id->second = kGone;
    writtenAt.erase(kept);
}

QueryCursor::QueryCursor(std::shared_ptr<Connection> connection) : c(std::make_unique<Cursor>())
{
    if (!connection)
        throw DbError(QStringLiteral("No database connection"));
    c->connection = std::move(connection);
    c->cp = &ConnectionAccess::of(*c->connection);
    c->d = d.get();
}

QueryCursor::~QueryCursor() = default;

void QueryCursor::setSql(const QString &sql, const QVariantList &params)
{
    if (isOpen())
        close();
    c->sql = sql;
    c->params = params;
    c->count = -1;
}

QString QueryCursor::sql() const
{
    return c->sql;
}

void QueryCursor::open()
{
    if (isOpen())
        close();
    if (c->sql.trimmed().isEmpty())
        throw DbError(QStringLiteral("No SQL statement to open"));
    c->rotate = 0;
    c->analyse(c->sql);
    c->noteColumns();
    c->stmt->bindAll(c->params);
    c->stepped = 0;
    c->done = false;
    c->standOn(0);
    c->deleted.clear();
    c->writtenAt.clear();
    c->writtenIds.clear();
    c->changedInRun = false;
    c->count = -1;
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

void QueryCursor::close()
{
    c->stmt.reset();
    c->base.reset();
    c->isEditable = false;
    if (c->registered) {
        c->cp->remove(c.get());
        c->registered = false;
    }
    DataSet::close();
}

int QueryCursor::execute()
{
    if (isOpen())
        close();
    if (c->sql.trimmed().isEmpty())
        throw DbError(QStringLiteral("No SQL statement to execute"));
    return c->connection->exec(c->sql, c->params);
}

qint64 QueryCursor::recordCount()
{
    if (c->count >= 0)
        return c->count;
    Statement counter =
        c->cp->prepare(QStringLiteral("SELECT count(*) FROM (\n%1\n)").arg(withoutTrailingSemicolons(c->sql)));
    counter.bindAll(c->params);
    counter.step();
    c->count = sqlite3_column_int64(counter.get(), 0);
    return c->count;
}

bool QueryCursor::fetchFirst()
{
    c->restart();
    c->current = 0;
    return c->moveTo(1);
}

bool QueryCursor::fetchNext()
{
    if (!c->done && c->stepped == c->current) {
        if (!c->stepOnce(&d->row))
            return false;
        c->standOn(c->stepped);
        return true;
    }
    return c->moveTo(c->current + 1);
}

bool QueryCursor::fetchPrior()
{
    return c->moveTo(c->numberBefore(c->current));
}

bool QueryCursor::fetchLast()
{
    c->restart();
    bool any = false;
    while (c->stepOnce(&c->scratch))
        any = true;
    if (!any)
        return false;
    std::swap(d->row, c->scratch);
    c->standOn(c->stepped);
    c->count = c->stepped;
    d->recNo = c->current;
    d->recNoKnown = true;
    return true;
}

int QueryCursor::fetchRecNo() const
{
    return c->current - c->deletedBefore(c->current);
}

bool QueryCursor::locate(const QStringList &fields, const QVariantList &values, bool partial)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The data set is not open"));
    if (fields.size() != values.size() || fields.isEmpty())
        throw DbError(QStringLiteral("Locate needs as many values as fields"));
    checkBrowseMode();
    QList<int> columns;
    QVariantList wanted;
    for (int i = 0; i < fields.size(); ++i) {
        const int column = fieldIndex(fields.at(i));
        if (column < 0)
            throw DbError(QStringLiteral("Unknown field: %1").arg(fields.at(i)));
        columns.append(column);
        const FieldDef &f = d->fields.at(column);
        if (partial || f.type == FieldType::Unknown)
            wanted.append(values.at(i).toString());
        else
            wanted.append(fromStorage(f, toStorage(f, values.at(i), false, true)));
    }
    auto matches = [&](const RowBuffer &row) {
        for (int i = 0; i < columns.size(); ++i) {
            const int column = columns.at(i);
            const FieldDef &f = d->fields.at(column);
            const QVariant have = fromRaw(f, row.raw(column), row.data(column));
            if (partial || f.type == FieldType::Unknown) {
                const QString text = have.toString();
                if (partial ? !text.startsWith(wanted.at(i).toString(), Qt::CaseSensitive) : text != wanted.at(i).toString())
                    return false;
            } else if (have != wanted.at(i)) {
                return false;
            }
        }
        return true;
    };
    c->restart();
    while (c->stepOnce(&c->scratch)) {
        if (matches(c->scratch)) {
            std::swap(d->row, c->scratch);
            c->standOn(c->stepped);
            d->hasRow = true;
            d->rowChanged();
            d->bof = d->eof = false;
            d->recNo = c->current;
            d->recNoKnown = true;
            return true;
        }
    }
    // Not found: the row stays; the statement starts again on the next step.
    c->done = true;
    return false;
}
}  // namespace platform::db
