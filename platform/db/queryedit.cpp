// Editable rows of a query: a select over one table whose result holds the
// table's key (or gets the rowid added). A post or delete finds the row by
// its key and changes it only when it still holds the values it was read
// with.

#include "querycursor_p.h"

namespace platform::db {

void QueryCursor::Cursor::analyse(const QString &text)
{
    stmt = std::make_unique<Statement>(cp->prepare(text));
    const QSet<QString> readTables = stmt->reads();
    columns = stmt->columnCount();
    // A statement that writes runs again whenever the query counts, restarts
    // or goes back, also when it gives rows (RETURNING): it is executed, not opened.
    if (columns == 0 || !sqlite3_stmt_readonly(stmt->get())) {
        stmt.reset();
        throw DbError(QStringLiteral("Not a select statement (use execute): %1").arg(text));
    }

    d->fields.clear();
    d->indexText.clear();
    rereadSql.clear();
    origin.clear();
    keyColumns.clear();
    keyIsRowid = false;
    base.reset();
    QString baseName;
    bool sameTable = true;
    for (int i = 0; i < columns; ++i) {
        sqlite3_stmt *s = stmt->get();
        // The catalogue knows the tables of the main database only: a column
        // of a temp table is read like a computed one.
        const bool inMain = columnText(sqlite3_column_database_name(s, i)) == QLatin1String("main");
        const QString table = inMain ? columnText(sqlite3_column_table_name(s, i)) : QString();
        FieldDef f;
        bool indexText = false;
        int field = -1;
        if (!table.isEmpty()) {
            const auto info = cp->info(table);
            field = info->def.fieldIndex(columnText(sqlite3_column_origin_name(s, i)));
            if (field >= 0) {
                // A table's column has the catalogue's type; only computed
                // columns need their declared type read.
                f = info->def.fields.at(field);
                f.name = columnText(sqlite3_column_name(s, i));
                indexText = info->indexText.at(field);
            }
            if (baseName.isEmpty()) {
                baseName = info->def.name;
                base = info;
            }
            if (baseName != info->def.name)
                sameTable = false;
        }
        if (table.isEmpty() || field < 0) {
            sameTable = false;
            f = parseDeclaredType(columnText(sqlite3_column_name(s, i)), columnText(sqlite3_column_decltype(s, i)));
        }
        origin.append(sameTable ? field : -1);
        d->fields.append(f);
        d->indexText.append(indexText);
    }

    const SqlWords scanned = sqlWords(text);
    const QStringList &words = scanned.words;
    isEditable = false;
    limit = -1;
    auto refuse = [&](const QString &why) {
        refusal = why;
        base.reset();
        origin.fill(-1);
    };
    if (!base || !sameTable)
        return refuse(QStringLiteral("its columns do not all come from one table"));
    if (readTables.size() > 1)
        return refuse(QStringLiteral("it reads more than one table"));
    if (joinsSources(words))
        return refuse(QStringLiteral("it joins table %1 with another source").arg(base->def.name));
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
            const QString sql = QStringLiteral("SELECT %1 AS \"voxa rowid\", ").arg(base->rowidName) + body.mid(select + 6);
            withRowid = std::make_unique<Statement>(cp->prepare(sql));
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
    limit = limitOf(text, scanned);
}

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

bool QueryCursor::editable() const
{
    return isOpen() && c->isEditable;
}

void QueryCursor::checkEditable() const
{
    if (!c->isEditable)
        throw DbError(QStringLiteral("The query result cannot be changed: %1").arg(c->refusal));
}

void QueryCursor::writeRow(bool inserting)
{
    try {
        const TableInfo &info = *c->base;
        const TableDef &def = info.def;
        const int visible = int(d->fields.size());
        QVariantList fieldValues(def.fields.size());  // for messages
        for (int i = 0; i < visible; ++i)
            if (c->origin.at(i) >= 0)
                fieldValues[c->origin.at(i)] = d->editValues.at(i);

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
            const QString sql = names.isEmpty()
                                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(def.name))
                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(quoteName(def.name), names.join(QStringLiteral(", ")),
                                               marks.join(QStringLiteral(", ")));
            Statement stmt(c->cp->db, sql);
            stmt.bindAll(bound);
            runRowInsert(*c->cp, stmt, info, fieldValues);
            const qint64 rowid = sqlite3_last_insert_rowid(c->cp->db);
            if (c->keyIsRowid ||
                (c->keyColumns.size() == 1 && c->origin.at(c->keyColumns.first()) == info.rowidAliasField &&
                 d->editValues.at(c->keyColumns.first()).isNull()))
                identity.append(rowid);
            else
                // A text key field left unset was written as '', as above.
                for (int column : std::as_const(c->keyColumns))
                    identity.append(d->editValues.at(column).isNull() && info.indexText.at(c->origin.at(column))
                                        ? QVariant(QString(QLatin1String("")))
                                        : d->editValues.at(column));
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
                throw DbError(
                    QStringLiteral("The row was changed or deleted by another user (table %1)").arg(def.name));
            if (c->keyIsRowid)
                identity.append(d->original.storage(c->columns - 1));
            else
                for (int column : std::as_const(c->keyColumns))
                    identity.append(d->editValues.at(column));
        }
        if (!c->readByIdentity(identity, d->row))
            throw DbError(QStringLiteral("Table %1: the written row cannot be read back").arg(def.name));
        d->hasRow = true;
        if (inserting)
            c->onInserted = true;
        else if (!c->onInserted)
            c->noteWritten(c->current, d->row);
        if (!inserting && c->limit >= 0 && !c->done)
            c->changedInRun = true;
    } catch (const DbError &error) {
        rethrowForChangedTable(*c->cp, *c->base, error);
    }
}

bool QueryCursor::Cursor::readByIdentity(const QVariantList &identity, RowBuffer &target)
{
    if (rereadSql.isEmpty()) {
        const TableDef &def = base->def;
        QStringList readList;
        for (int i = 0; i < int(d->fields.size()); ++i)
            readList.append(quoteName(def.fields.at(origin.at(i)).name));
        if (keyIsRowid)
            readList.append(base->rowidName);
        rereadSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                        .arg(readList.join(QStringLiteral(", ")), quoteName(def.name), where({}));
    }
    // Kept prepared: a walk reads each row changed before again.
    Statement read = cp->prepare(rereadSql);
    read.bindAll(identity);
    bool found = read.step();
    if (!found && !keyIsRowid) {
        // A key the database stored rounded is found by its rounded value.
        QVariantList rounded = identity;
        bool anyRounded = false;
        for (int i = 0; i < rounded.size() && i < keyColumns.size(); ++i)
            anyRounded = roundedAsStored(base->def.fields.at(origin.at(keyColumns.at(i))), rounded[i]) || anyRounded;
        if (anyRounded) {
            read.reset();
            read.bindAll(rounded);
            found = read.step();
        }
    }
    if (!found)
        return false;
    target.capture(read.get(), columns);
    return true;
}

void QueryCursor::deleteRow()
{
    try {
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
            throw DbError(
                QStringLiteral("The row was changed or deleted by another user (table %1)").arg(info.def.name));
        // An inserted row stood in for row `current` without taking its
        // number: the row before it is that row itself.
        const bool inserted = c->onInserted;
        if (!c->onInserted) {
            c->forgetWritten(c->current);
            c->deleted.push_back(c->current);
        }
        if (c->count > 0)
            --c->count;
        if (fetchNext()) {
            d->bof = d->eof = false;
            return;
        }
        // The number of the deleted row, renumbered when the statement ran again.
        if (c->moveTo(c->numberBefore(inserted ? c->current + 1 : c->current))) {
            d->bof = false;
            d->eof = true;
            return;
        }
        d->hasRow = false;
        d->bof = d->eof = true;
    } catch (const DbError &error) {
        rethrowForChangedTable(*c->cp, *c->base, error);
    }
}

}  // namespace platform::db
