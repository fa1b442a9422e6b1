// The query cursor: a running select statement, stepped forward; going back
// (prior, last after the end) runs it again, which is rare. Rows of a select
// over one table that holds the table's key (or gets the rowid added) can be
// edited: a post finds the row by its key and changes it only when it still
// holds the values it was read with.

#include "internal.h"

#include <algorithm>

namespace platform::db {

namespace {

// The upper-case words of an SQL text outside literals, quoted names and comments.
QStringList sqlWords(const QString &sql)
{
    QStringList words;
    QString word;
    const qsizetype n = sql.size();
    auto flush = [&] {
        if (!word.isEmpty())
            words.append(word.toUpper());
        word.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = sql.at(i);
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('[')) {
            flush();
            const QChar close = ch == QLatin1Char('[') ? QLatin1Char(']') : ch;
            for (++i; i < n; ++i) {
                if (sql.at(i) == close) {
                    if (close != QLatin1Char(']') && i + 1 < n && sql.at(i + 1) == close)
                        ++i;  // doubled inside
                    else
                        break;
                }
            }
        } else if (ch == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            flush();
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (ch == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            flush();
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 1;
        } else if (ch.isLetterOrNumber() || ch == QLatin1Char('_')) {
            word.append(ch);
        } else {
            flush();
        }
    }
    flush();
    return words;
}

QString withoutTrailingSemicolons(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql = sql.left(sql.size() - 1).trimmed();
    return sql;
}

QString columnText(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

}  // namespace

struct QueryCursor::Cursor final : ParkableCursor {
    std::shared_ptr<Connection> connection;
    Connection::Private *cp = nullptr;
    DataSet::Private *d = nullptr;
    QString sql;
    QVariantList params;

    std::unique_ptr<Statement> stmt;
    int columns = 0;       // result columns, with the added rowid
    int rotate = 0;        // 1 when the added rowid leads the statement's columns
    int stepped = 0;       // rows the statement gave since it last started
    bool done = false;     // the statement reached its end (or must start again)
    int current = 0;       // the current row, in the numbering of the running statement
    std::vector<int> deleted;  // rows of this run deleted through the cursor
    qint64 count = -1;
    bool registered = false;
    RowBuffer scratch;

    // Editing.
    bool isEditable = false;
    QString refusal;
    std::shared_ptr<const TableInfo> base;
    QList<int> origin;       // per result column: field of the base table, -1
    QList<int> keyColumns;   // result columns of the key (or the rowid column)
    bool keyIsRowid = false;

    ~Cursor() override
    {
        if (registered)
            cp->remove(this);
    }

    bool park() override
    {
        if (!stmt || done || stepped == 0)
            return false;
        restartLater();
        return true;
    }

    void restartLater()
    {
        stmt->reset();
        done = true;
    }

    int deletedBefore(int row) const
    {
        return int(std::count_if(deleted.begin(), deleted.end(), [row](int r) { return r < row; }));
    }

    void restart()
    {
        // Rows deleted meanwhile are gone from a new run: renumber.
        current -= deletedBefore(current);
        deleted.clear();
        stmt->reset();
        stepped = 0;
        done = false;
    }

    bool stepOnce(RowBuffer *target)
    {
        if (done)
            return false;
        if (!stmt->step()) {
            done = true;
            stmt->reset();  // lets go of the read snapshot
            return false;
        }
        ++stepped;
        cp->stepped();
        if (target)
            target->capture(stmt->get(), columns, rotate);
        return true;
    }

    // Positions on row `target` of the current numbering; false (row kept)
    // when there is no such row.
    bool moveTo(int target)
    {
        if (target < 1)
            return false;
        if (done || stepped >= target) {
            target -= deletedBefore(target);
            restart();
        }
        while (stepped < target - 1)
            if (!stepOnce(nullptr))
                return false;
        if (!stepOnce(&scratch))
            return false;
        std::swap(d->row, scratch);
        current = target;
        return true;
    }

    void analyse(const QString &text);
    QString where(const QList<int> &checkColumns) const;
};

void QueryCursor::Cursor::analyse(const QString &text)
{
    QSet<QString> readTables;
    {
        ReadRecorder preparing;  // only while the statement is prepared
        stmt = std::make_unique<Statement>(cp->db, text);
        readTables = preparing.tables;
    }
    columns = stmt->columnCount();
    if (columns == 0) {
        stmt.reset();
        throw DbError(QStringLiteral("Not a select statement (use execute): %1").arg(text));
    }

    d->fields.clear();
    d->indexText.clear();
    origin.clear();
    keyColumns.clear();
    keyIsRowid = false;
    base.reset();
    QString baseName;
    bool sameTable = true;
    for (int i = 0; i < columns; ++i) {
        sqlite3_stmt *s = stmt->get();
        const QString table = columnText(sqlite3_column_table_name(s, i));
        const QString originName = columnText(sqlite3_column_origin_name(s, i));
        FieldDef f = parseDeclaredType(columnText(sqlite3_column_name(s, i)), columnText(sqlite3_column_decltype(s, i)));
        bool indexText = false;
        int field = -1;
        if (!table.isEmpty()) {
            const auto info = cp->info(table);
            field = info->def.fieldIndex(originName);
            if (field >= 0) {
                const FieldDef &source = info->def.fields.at(field);
                f.type = source.type;
                f.size = source.size;
                f.required = source.required;
                indexText = info->indexText.at(field);
            }
            if (baseName.isEmpty()) {
                baseName = info->def.name;
                base = info;
            }
            if (baseName != info->def.name)
                sameTable = false;
        }
        if (table.isEmpty() || field < 0)
            sameTable = false;
        origin.append(sameTable ? field : -1);
        d->fields.append(f);
        d->indexText.append(indexText);
    }

    const QStringList words = sqlWords(text);
    isEditable = false;
    auto refuse = [&](const QString &why) {
        refusal = why;
        base.reset();
        origin.fill(-1);
    };
    if (!base || !sameTable)
        return refuse(QStringLiteral("its columns do not all come from one table"));
    if (readTables.size() > 1)
        return refuse(QStringLiteral("it reads more than one table"));
    for (const char *word : {"DISTINCT", "GROUP", "UNION", "INTERSECT", "EXCEPT"})
        if (words.contains(QLatin1String(word)))
            return refuse(QStringLiteral("it uses %1").arg(QLatin1String(word)));

    if (base->def.hasPrimaryKey() && !(base->hasRowid() && base->rowidAliasField < 0)) {
        for (const QString &field : base->def.indexes.first().fields) {
            const int column = int(origin.indexOf(base->def.fieldIndex(field)));
            if (column < 0)
                break;
            keyColumns.append(column);
        }
        if (keyColumns.size() != base->def.indexes.first().fields.size())
            keyColumns.clear();
    }
    if (keyColumns.isEmpty() && base->hasRowid() && words.value(0) == QLatin1String("SELECT")) {
        // The rowid goes in front, so that a "*" stays as written; the
        // cursor keeps it as a hidden last column.
        const QString body = text.trimmed();
        const qsizetype select = body.indexOf(QLatin1String("SELECT"), 0, Qt::CaseInsensitive);
        std::unique_ptr<Statement> withRowid;
        try {
            withRowid = std::make_unique<Statement>(
                cp->db, QStringLiteral("SELECT %1 AS \"voxa rowid\", ").arg(base->rowidName) + body.mid(select + 6));
        } catch (const DbError &) {
            withRowid.reset();
        }
        if (withRowid && withRowid->columnCount() == columns + 1 &&
            columnText(sqlite3_column_table_name(withRowid->get(), 0)).compare(base->def.name, Qt::CaseInsensitive) ==
                0) {
            stmt = std::move(withRowid);
            columns += 1;
            rotate = 1;
            keyIsRowid = true;
        }
    }
    if (keyColumns.isEmpty() && !keyIsRowid)
        return refuse(QStringLiteral("it does not hold the key of table %1").arg(base->def.name));
    isEditable = true;
}

}  // namespace platform::db

namespace platform::db {

// "<identity> AND <each read column> IS ?" for the row as read.
QString QueryCursor::Cursor::where(const QList<int> &checkColumns) const
{
    QStringList parts;
    if (keyIsRowid) {
        parts.append(base->rowidName + QStringLiteral(" = ?"));
    } else {
        for (int column : keyColumns)
            parts.append(quoteName(base->def.fields.at(origin.at(column)).name) + QStringLiteral(" = ?"));
    }
    for (int column : checkColumns)
        parts.append(quoteName(base->def.fields.at(origin.at(column)).name) + QStringLiteral(" IS ?"));
    return parts.join(QStringLiteral(" AND "));
}

namespace {

// The result columns to check, one per base field.
QList<int> checkColumnsOf(const QList<int> &origin)
{
    QList<int> columns;
    QList<int> seen;
    for (int i = 0; i < origin.size(); ++i) {
        if (origin.at(i) >= 0 && !seen.contains(origin.at(i))) {
            seen.append(origin.at(i));
            columns.append(i);
        }
    }
    return columns;
}

}  // namespace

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
    c->stmt->bindAll(c->params);
    c->stepped = 0;
    c->done = false;
    c->current = 0;
    c->deleted.clear();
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
    Statement counter(c->cp->db,
                      QStringLiteral("SELECT count(*) FROM (%1)").arg(withoutTrailingSemicolons(c->sql)));
    counter.bindAll(c->params);
    counter.step();
    c->count = sqlite3_column_int64(counter.get(), 0);
    return c->count;
}

bool QueryCursor::editable() const
{
    return isOpen() && c->isEditable;
}

void QueryCursor::checkEditable() const
{
    if (!c->isEditable)
        throw DbError(QStringLiteral("The query result cannot be changed: %1").arg(c->refusal));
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
        c->current = c->stepped;
        return true;
    }
    return c->moveTo(c->current + 1);
}

bool QueryCursor::fetchPrior()
{
    return c->moveTo(c->current - 1);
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
    c->current = c->stepped;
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
            c->current = c->stepped;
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

void QueryCursor::writeRow(bool inserting)
{
    const TableInfo &info = *c->base;
    const TableDef &def = info.def;
    const int visible = int(d->fields.size());
    QVariantList fieldValues(def.fields.size());  // for messages
    for (int i = 0; i < visible; ++i)
        if (c->origin.at(i) >= 0)
            fieldValues[c->origin.at(i)] = d->editValues.at(i);

    QStringList readList;
    for (int i = 0; i < visible; ++i)
        readList.append(quoteName(def.fields.at(c->origin.at(i)).name));
    if (c->keyIsRowid)
        readList.append(info.rowidName);
    const QString reread = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                               .arg(readList.join(QStringLiteral(", ")), quoteName(def.name), c->where({}));

    QVariantList identity;  // of the row as written
    if (inserting) {
        QStringList names, marks;
        QVariantList bound;
        QList<int> given;
        for (int i = 0; i < visible; ++i) {
            const int field = c->origin.at(i);
            if (!d->modified[size_t(i)] || given.contains(field))
                continue;
            given.append(field);
            names.append(quoteName(def.fields.at(field).name));
            marks.append(QStringLiteral("?"));
            bound.append(d->editValues.at(i));
        }
        for (int field = 0; field < def.fields.size(); ++field) {
            if (info.indexText.at(field) && !given.contains(field)) {
                names.append(quoteName(def.fields.at(field).name));
                marks.append(QStringLiteral("?"));
                bound.append(QString(QLatin1String("")));
            }
        }
        const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(def.name))
                                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                  .arg(quoteName(def.name), names.join(QStringLiteral(", ")),
                                                       marks.join(QStringLiteral(", ")));
        Statement stmt(c->cp->db, sql);
        stmt.bindAll(bound);
        runRowWrite(*c->cp, stmt, info, fieldValues);
        const qint64 rowid = sqlite3_last_insert_rowid(c->cp->db);
        if (c->keyIsRowid || (c->keyColumns.size() == 1 && c->origin.at(c->keyColumns.first()) == info.rowidAliasField &&
                              d->editValues.at(c->keyColumns.first()).isNull()))
            identity.append(rowid);
        else
            for (int column : std::as_const(c->keyColumns))
                identity.append(d->editValues.at(column));
        c->count = -1;
    } else {
        QStringList sets;
        QVariantList bound;
        for (int i = 0; i < visible; ++i) {
            if (!d->modified[size_t(i)])
                continue;
            sets.append(quoteName(def.fields.at(c->origin.at(i)).name) + QStringLiteral(" = ?"));
            bound.append(d->editValues.at(i));
        }
        if (sets.isEmpty())
            return;
        const QList<int> checks = checkColumnsOf(c->origin);
        Statement stmt(c->cp->db, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                      .arg(quoteName(def.name), sets.join(QStringLiteral(", ")), c->where(checks)));
        if (c->keyIsRowid)
            bound.append(d->original.storage(c->columns - 1));
        else
            for (int column : std::as_const(c->keyColumns))
                bound.append(d->original.storage(column));
        for (int column : checks)
            bound.append(d->original.storage(column));
        stmt.bindAll(bound);
        if (runRowWrite(*c->cp, stmt, info, fieldValues) == 0)
            throw DbError(QStringLiteral("The row was changed or deleted by another user (table %1)").arg(def.name));
        if (c->keyIsRowid)
            identity.append(d->original.storage(c->columns - 1));
        else
            for (int column : std::as_const(c->keyColumns))
                identity.append(d->editValues.at(column));
    }
    Statement read(c->cp->db, reread);
    read.bindAll(identity);
    if (!read.step())
        throw DbError(QStringLiteral("Table %1: the written row cannot be read back").arg(def.name));
    d->row.capture(read.get(), c->columns);
    d->hasRow = true;
}

void QueryCursor::deleteRow()
{
    const TableInfo &info = *c->base;
    const QList<int> checks = checkColumnsOf(c->origin);
    Statement stmt(c->cp->db,
                   QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteName(info.def.name), c->where(checks)));
    QVariantList bound;
    if (c->keyIsRowid)
        bound.append(d->row.storage(c->columns - 1));
    else
        for (int column : std::as_const(c->keyColumns))
            bound.append(d->row.storage(column));
    for (int column : checks)
        bound.append(d->row.storage(column));
    stmt.bindAll(bound);
    if (runRowWrite(*c->cp, stmt, info, {}) == 0)
        throw DbError(QStringLiteral("The row was changed or deleted by another user (table %1)").arg(info.def.name));
    c->deleted.push_back(c->current);
    if (c->count > 0)
        --c->count;
    const int gone = c->current;
    if (fetchNext()) {
        d->bof = d->eof = false;
        return;
    }
    if (c->moveTo(gone - 1)) {
        d->bof = false;
        d->eof = true;
        return;
    }
    d->hasRow = false;
    d->bof = d->eof = true;
}

}  // namespace platform::db
