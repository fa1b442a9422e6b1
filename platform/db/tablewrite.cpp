// Writes through the table cursor: rows found by their identity (rowid or
// primary key), inserted, changed and deleted.

#include "tablewalk.h"

namespace platform::db {

QString TableCursor::Cursor::identityWhere() const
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
int TableCursor::Cursor::bindIdentity(Statement &stmt, int param, const QVariantList &columnValues) const
{
    if (info->hasRowid()) {
        stmt.bind(param++, columnValues.at(columns - 1));
    } else {
        for (const QString &field : info->def.indexes.first().fields)
            stmt.bind(param++, columnValues.at(info->def.fieldIndex(field)));
    }
    return param;
}

Statement &TableCursor::Cursor::writeStatement(const QString &sql)
{
    std::shared_ptr<Statement> &slot = writes[sql];
    if (!slot)
        slot = std::make_shared<Statement>(cp->prepare(sql));
    slot->reset();
    return *slot;
}

// Reads the row with the given identity into the current row; the walk
// goes on from it by a new seek.
bool TableCursor::Cursor::reread(const QVariantList &columnValues)
{
    Statement &stmt = writeStatement(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(selectList, from, identityWhere()));
    bindIdentity(stmt, 1, columnValues);
    bool found = stmt.step();
    if (!found && !info->hasRowid()) {
        // A key the database stored rounded is found by its rounded value.
        QVariantList rounded = columnValues;
        bool anyRounded = false;
        for (const QString &field : info->def.indexes.first().fields) {
            const int i = info->def.fieldIndex(field);
            anyRounded = roundedAsStored(info->def.fields.at(i), rounded[i]) || anyRounded;
        }
        if (anyRounded) {
            stmt.reset();
            bindIdentity(stmt, 1, rounded);
            found = stmt.step();
        }
    }
    if (found)
        d->row.capture(stmt.get(), columns);
    stmt.reset();
    stop();
    needSeek = true;
    return found;
}

QVariantList TableCursor::Cursor::rowStorage() const
{
    QVariantList values;
    for (int i = 0; i < columns; ++i)
        values.append(d->row.storage(i));
    return values;
}

void TableCursor::writeRow(bool inserting)
{
    try {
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
            runRowInsert(*c->cp, stmt, info, values);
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
            // A field set to the value it holds needs no write; a row whose
            // fields all hold their values again is not written at all.
            if (i < old.size() && values.at(i).metaType() == old.at(i).metaType() && values.at(i) == old.at(i))
                continue;
            sets.append(quoteName(def.fields.at(i).name) + QStringLiteral(" = ?"));
            bound.append(values.at(i));
        }
        if (sets.isEmpty())
            return;
        Statement &stmt = c->writeStatement(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                                .arg(c->from, sets.join(QStringLiteral(", ")), c->identityWhere()));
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
    } catch (const DbError &error) {
        rethrowForChangedTable(*c->cp, *c->info, error);
    }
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
