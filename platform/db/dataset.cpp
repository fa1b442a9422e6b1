// Navigation flags, field access and the edit buffer that table and query
// cursors share.

#include "internal.h"

namespace platform::db {

namespace {

void requireOpen(bool open)
{
    if (!open)
        throw DbError(QStringLiteral("The data set is not open"));
}

}  // namespace

DataSet::DataSet() : d(std::make_unique<Private>()) {}

DataSet::~DataSet() = default;

bool DataSet::isOpen() const
{
    return d->open;
}

void DataSet::close()
{
    d->open = false;
    d->state = State::Inactive;
    d->hasRow = false;
    d->bof = d->eof = false;
    d->recNo = 0;
    d->recNoKnown = true;
    d->editValues.clear();
    d->modified.clear();
}

DataSet::State DataSet::state() const
{
    return d->state;
}

void DataSet::checkBrowseMode()
{
    if (d->state != State::Edit && d->state != State::Insert)
        return;
    if (std::find(d->modified.begin(), d->modified.end(), 1) != d->modified.end())
        post();
    else
        cancel();
}

void DataSet::first()
{
    requireOpen(d->open);
    checkBrowseMode();
    d->hasRow = fetchFirst();
    d->rowChanged();
    d->bof = true;
    d->eof = !d->hasRow;
    d->recNo = d->hasRow ? 1 : 0;
    d->recNoKnown = true;
}

void DataSet::next()
{
    requireOpen(d->open);
    checkBrowseMode();
    if (!d->hasRow) {
        first();
        return;
    }
    if (d->eof)
        return;
    if (fetchNext()) {
        d->rowChanged();
        d->bof = false;
        ++d->recNo;
    } else {
        d->eof = true;
    }
}

void DataSet::prior()
{
    requireOpen(d->open);
    checkBrowseMode();
    if (!d->hasRow) {
        last();
        return;
    }
    if (d->bof)
        return;
    if (fetchPrior()) {
        d->rowChanged();
        d->eof = false;
        --d->recNo;
    } else {
        d->bof = true;
    }
}

void DataSet::last()
{
    requireOpen(d->open);
    checkBrowseMode();
    d->recNoKnown = false;  // fetchLast may know it
    d->hasRow = fetchLast();
    d->rowChanged();
    d->eof = true;
    d->bof = !d->hasRow;
    if (!d->hasRow) {
        d->recNo = 0;
        d->recNoKnown = true;
    }
}

bool DataSet::bof() const
{
    return d->bof;
}

bool DataSet::eof() const
{
    return d->eof;
}

bool DataSet::isEmpty() const
{
    return !d->hasRow;
}

int DataSet::recNo() const
{
    if (!d->hasRow)
        return 0;
    if (!d->recNoKnown) {
        d->recNo = fetchRecNo();
        d->recNoKnown = true;
    }
    return d->recNo;
}

const QList<FieldDef> &DataSet::fields() const
{
    return d->fields;
}

int DataSet::fieldIndex(const QString &name) const
{
    return fieldIndexIn(d->fields, name);
}

QVariant DataSet::value(int field) const
{
    if (field < 0 || field >= d->fields.size())
        throw DbError(QStringLiteral("No field number %1").arg(field));
    const FieldDef &f = d->fields.at(field);
    if (d->state == State::Edit || d->state == State::Insert)
        return fromStorage(f, d->editValues.at(field));
    if (!d->hasRow)
        throw DbError(QStringLiteral("No current record (field %1)").arg(f.name));
    return fromRaw(f, d->row.raw(field), d->row.data(field));
}

QVariant DataSet::value(const QString &field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw DbError(QStringLiteral("Unknown field: %1").arg(field));
    return value(i);
}

void DataSet::insert()
{
    requireOpen(d->open);
    checkEditable();
    checkBrowseMode();
    d->editValues = QVariantList(d->fields.size());
    d->modified.assign(size_t(d->fields.size()), 0);
    d->state = State::Insert;
}

void DataSet::edit()
{
    requireOpen(d->open);
    if (d->state == State::Edit || d->state == State::Insert)
        return;
    checkEditable();
    if (!d->hasRow)
        throw DbError(QStringLiteral("No current record to edit"));
    d->editValues.clear();
    for (int i = 0; i < d->fields.size(); ++i)
        d->editValues.append(d->row.storage(i));
    d->modified.assign(size_t(d->fields.size()), 0);
    d->original = d->row;
    d->state = State::Edit;
}

void DataSet::setValue(int field, const QVariant &value)
{
    if (d->state != State::Edit && d->state != State::Insert)
        throw DbError(QStringLiteral("The data set is not in edit or insert mode"));
    if (field < 0 || field >= d->fields.size())
        throw DbError(QStringLiteral("No field number %1").arg(field));
    d->editValues[field] = toStorage(d->fields.at(field), value, d->indexText.value(field));
    d->modified[size_t(field)] = 1;
}

void DataSet::setValue(const QString &field, const QVariant &value)
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw DbError(QStringLiteral("Unknown field: %1").arg(field));
    setValue(i, value);
}

void DataSet::post()
{
    if (d->state != State::Edit && d->state != State::Insert)
        return;
    // On failure the row stays in edit or insert state, so it can be
    // corrected and posted again, or cancelled.
    writeRow(d->state == State::Insert);
    d->state = State::Browse;
    d->editValues.clear();
    d->modified.clear();
    d->rowChanged();
    d->bof = d->eof = false;
    d->recNoKnown = false;
}

void DataSet::cancel()
{
    if (d->state != State::Edit && d->state != State::Insert)
        return;
    d->state = State::Browse;
    d->editValues.clear();
    d->modified.clear();
}

void DataSet::remove()
{
    requireOpen(d->open);
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    checkEditable();
    if (!d->hasRow)
        throw DbError(QStringLiteral("No current record to delete"));
    deleteRow();  // positions on the next row, sets the flags
    d->rowChanged();
    d->recNoKnown = !d->hasRow;
    if (!d->hasRow)
        d->recNo = 0;
}

}  // namespace platform::db
