#include "gdatasetmodel.h"

#include "gdrw.h"
#include "gerrors.h"
#include "gformatsettings.h"
#include "ggridsection.h"
#include "gparams.h"
#include "ubasdt01.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QMetaObject>

using platform::db::DataSet;
using platform::db::DbError;
using platform::db::FieldType;
using platform::db::QueryCursor;
using platform::db::TableCursor;

namespace {

bool isMemo(FieldType type)
{
    return type == FieldType::Memo || type == FieldType::FmtMemo;
}

bool isBinary(FieldType type)
{
    switch (type) {
    case FieldType::Blob:
    case FieldType::Graphic:
    case FieldType::Bytes:
    case FieldType::VarBytes:
    case FieldType::ParadoxOle:
    case FieldType::DBaseOle:
    case FieldType::TypedBinary:
        return true;
    default:
        return false;
    }
}

// Of a memo the rows read keep only what its cell shows, the first line,
// cut where the widest cell ends, with the memo's length and hash so that a
// row still compares as the data set's row. The rows read are every row up
// to the grid's current one, so a jump to a far row of a table with long
// memos would otherwise hold all of them.
constexpr qsizetype kMemoCellChars = 4096;

QVariant memoCell(const QVariant &value)
{
    if (value.isNull())
        return value;
    const QString text = value.toString();
    qsizetype end = 0;
    while (end < text.size() && end < kMemoCellChars && text.at(end) != QLatin1Char('\r')
           && text.at(end) != QLatin1Char('\n'))
        ++end;
    return QVariantList{text.left(end), qint64(text.size()), quint64(qHash(text))};
}

QVariant memoLine(const QVariant &cell)
{
    return cell.typeId() == QMetaType::QVariantList ? cell.toList().value(0) : cell;
}

// Whether a memo's cell holds all of the memo: one line that fits.
bool memoWhole(const QVariant &cell)
{
    if (cell.typeId() != QMetaType::QVariantList)
        return true;
    const QVariantList parts = cell.toList();
    return parts.value(0).toString().size() == parts.value(1).toLongLong();
}

bool isNumeric(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
        return true;
    default:
        return false;
    }
}

QString dateSeparator()
{
    return QString(formatSettings().dateSeparator);
}

QString timeForStorage(const QString &text)
{
    QString time = text.trimmed();
    return time.replace(formatSettings().timeSeparator, QLatin1Char(':'));
}

// A date the user typed in the framework's layout; throws GConvertError.
QDate dateFromText(const QString &text)
{
    const QDate date = StrToDateSep(text.trimmed(), dateSeparator());
    if (!date.isValid())
        throw GConvertError(InLanguage(QStringLiteral("'%1' ist kein Datum"), QStringLiteral("'%1' is no date")).arg(text));
    return date;
}

// The value of an edited cell for a field of the type: the texts as the
// grid shows them (framework separators and decimal mark) turned into what
// the data set takes. Throws GConvertError for a text of the wrong kind.
QVariant editValue(FieldType type, const QString &text)
{
    const QString trimmed = text.trimmed();
    switch (type) {
    case FieldType::Date:
        return trimmed.isEmpty() ? QVariant() : QVariant(dateFromText(trimmed));
    case FieldType::Time:
        return trimmed.isEmpty() ? QVariant() : QVariant(timeForStorage(trimmed));
    case FieldType::DateTime: {
        if (trimmed.isEmpty())
            return {};
        const qsizetype gap = trimmed.indexOf(QLatin1Char(' '));
        const QDate date = dateFromText(gap < 0 ? trimmed : trimmed.left(gap));
        const QString time = gap < 0 ? QStringLiteral("00:00:00") : timeForStorage(trimmed.mid(gap + 1));
        return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time;
    }
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD: {
        if (trimmed.isEmpty())
            return {};
        QString number = trimmed;
        return number.replace(formatSettings().decimalMark, QLatin1Char('.'));
    }
    case FieldType::Boolean: {
        if (trimmed.isEmpty())
            return {};
        const std::optional<bool> truth = VariantTextToBool(trimmed);
        if (!truth)
            throw GConvertError(
                InLanguage(QStringLiteral("'%1' ist kein Wahrheitswert"), QStringLiteral("'%1' is no truth value"))
                    .arg(text));
        return *truth;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
        return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
    default:
        return text;
    }
}

}  // namespace

GDataSetModel::GDataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

GDataSetModel::~GDataSetModel() = default;

void GDataSetModel::SetDataSource(GDataSource *source)
{
    if (m_sourceWatch)
        disconnect(m_sourceWatch);
    m_source = source;
    if (source)
        m_sourceWatch = connect(source, &GDataSource::changed, this, &GDataSetModel::scheduleResync);
    reload();
}

DataSet *GDataSetModel::BoundDataSet() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

bool GDataSetModel::sameDataSet() const
{
    return m_ds && BoundDataSet() == m_ds;
}

// The data set when the model may move its cursor: the one the rows came
// from, open, and not holding a row the window edits.
DataSet *GDataSetModel::browsing() const
{
    if (!sameDataSet() || !m_ds->isOpen() || m_ds->state() != DataSet::State::Browse)
        return nullptr;
    return m_ds;
}

DataSet *GDataSetModel::editing(int row) const
{
    if (!sameDataSet() || !m_ds->isOpen() || m_ds->state() != DataSet::State::Edit || m_ds->recNo() - 1 != row)
        return nullptr;
    return m_ds;
}

DataSet *GDataSetModel::inserting() const
{
    if (!sameDataSet() || !m_ds->isOpen() || m_ds->state() != DataSet::State::Insert)
        return nullptr;
    return m_ds;
}

// ---- Columns --------------------------------------------------------------------

void GDataSetModel::SetColumns(const QList<GDBGridColumn> &columns)
{
    beginResetModel();
    m_customised = true;
    m_columns = columns;
    mapColumns();
    endResetModel();
}

void GDataSetModel::ResetColumns()
{
    beginResetModel();
    m_customised = false;
    m_columns.clear();
    for (const QString &name : std::as_const(m_fieldNames))
        m_columns.append({name, name});
    mapColumns();
    endResetModel();
}

void GDataSetModel::mapColumns()
{
    m_columnField.clear();
    for (const GDBGridColumn &column : std::as_const(m_columns)) {
        int field = m_fieldNames.indexOf(column.FieldName);
        if (field < 0) {
            for (int i = 0; i < m_fieldNames.size() && field < 0; ++i) {
                if (m_fieldNames.at(i).compare(column.FieldName, Qt::CaseInsensitive) == 0)
                    field = i;
            }
        }
        m_columnField.append(field);
    }
}

int GDataSetModel::FieldOf(int column) const
{
    return m_columnField.value(column, -1);
}

void GDataSetModel::SetEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    if (rowCount() > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, int(m_columns.size()) - 1));
}

// ---- Reading --------------------------------------------------------------------

void GDataSetModel::readFields(const DataSet &ds)
{
    QStringList names;
    QList<FieldType> types;
    for (const platform::db::FieldDef &field : ds.fields()) {
        names.append(field.name);
        types.append(field.type);
    }
    const bool changed = names != m_fieldNames || types != m_fieldTypes;
    m_fieldNames = names;
    m_fieldTypes = types;
    if (changed && !m_customised) {
        m_columns.clear();
        for (const QString &name : std::as_const(m_fieldNames))
            m_columns.append({name, name});
    }
    mapColumns();
}

QVariantList GDataSetModel::rowValues(const DataSet &ds) const
{
    QVariantList values;
    values.reserve(m_fieldNames.size());
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        const bool memo = i < m_fieldTypes.size() && isMemo(m_fieldTypes.at(i));
        values.append(memo ? memoCell(ds.value(i)) : ds.value(i));
    }
    return values;
}

GDataSetModel::Flags GDataSetModel::flagsOf(const DataSet &ds)
{
    return {ds.bof(), ds.eof()};
}

// Steps that set the flags again on the row the cursor stands on: next()
// on the last row sets the end flag and stays, prior() on the first row the
// beginning flag.
void GDataSetModel::restoreFlags(DataSet &ds, const Flags &flags)
{
    if (flags.eof && !ds.eof())
        ds.next();
    if (flags.bof && !ds.bof())
        ds.prior();
}

// Walks the cursor to a row read, from the nearer of the first row and its
// own row. False when the rows are not what they were (the walk ended early,
// or the row there is another one): the rows must be read anew.
bool GDataSetModel::stepTo(DataSet &ds, int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    const int distance = m_cursorRow < 0 ? row : std::min(std::abs(row - m_cursorRow), row);
    if (distance > kSeekDistance && seekKey(ds, row)) {
        m_cursorRow = row;
    } else if (m_cursorRow < 0 || row < m_cursorRow - row || (row < m_cursorRow && !stepsBackCheaply(ds))) {
        ds.first();
        m_cursorRow = ds.eof() ? -1 : 0;
        if (m_cursorRow < 0)
            return false;
    }
    while (m_cursorRow < row) {
        ds.next();
        if (ds.eof()) {
            m_cursorRow = -1;
            return false;
        }
        ++m_cursorRow;
    }
    while (m_cursorRow > row) {
        ds.prior();
        if (ds.bof()) {
            m_cursorRow = -1;
            return false;
        }
        --m_cursorRow;
    }
    if (rowValues(ds) != m_rows.at(row)) {
        m_cursorRow = -1;
        return false;
    }
    return true;
}

// A query's statement runs only forward: each step back runs it again up to
// the row before, so a walk back by steps would take time that grows with
// the square of the rows. Such a walk goes forward from the first row.
bool GDataSetModel::stepsBackCheaply(const DataSet &ds)
{
    return dynamic_cast<const QueryCursor *>(&ds) == nullptr;
}

// A table walked by its primary key finds a row by its key values at once;
// other walks step. False (the cursor where it was) when it cannot.
bool GDataSetModel::seekKey(DataSet &ds, int row)
{
    auto *table = dynamic_cast<TableCursor *>(&ds);
    if (!table || table->index() != 0 || !table->definition().hasPrimaryKey())
        return false;
    QVariantList key;
    for (const QString &field : table->definition().indexes.first().fields) {
        const int i = m_fieldNames.indexOf(field);
        if (i < 0)
            return false;
        // Of a memo the row keeps its first line: the key is that line
        // when it is the whole memo, else unknown.
        const QVariant &value = m_rows.at(row).at(i);
        if (!isMemo(m_fieldTypes.at(i)))
            key.append(value);
        else if (memoWhole(value))
            key.append(memoLine(value));
        else
            return false;
    }
    return table->findKey(key);
}

void GDataSetModel::reload()
{
    beginResetModel();
    m_rows.clear();
    m_pending = false;
    m_pendingValues.clear();
    m_atEnd = true;
    m_cursorRow = -1;
    const int oldCurrent = m_currentRow;
    m_currentRow = -1;
    m_resyncPending = false;
    m_reloadPending = false;
    m_ds = BoundDataSet();
    try {
        if (m_ds && m_ds->isOpen()) {
            readFields(*m_ds);
            if (m_ds->state() == DataSet::State::Browse) {
                const Flags flags = flagsOf(*m_ds);
                const int target = m_ds->isEmpty() ? -1 : m_ds->recNo() - 1;
                const int wanted = std::max(target + 1, kFetchBatch);
                m_atEnd = false;
                m_ds->first();
                if (m_ds->eof()) {
                    m_atEnd = true;
                } else {
                    m_rows.append(rowValues(*m_ds));
                    m_cursorRow = 0;
                    while (m_rows.size() < wanted) {
                        m_ds->next();
                        if (m_ds->eof()) {
                            m_atEnd = true;
                            break;
                        }
                        m_rows.append(rowValues(*m_ds));
                        ++m_cursorRow;
                    }
                }
                if (!m_rows.isEmpty()) {
                    const int row = std::clamp(target, 0, int(m_rows.size()) - 1);
                    // The rows just read are the rows up to the cursor's, so the way
                    // back cannot miss it; the check of its values still runs.
                    if (stepTo(*m_ds, row))
                        m_currentRow = row;
                    if (target >= 0)
                        restoreFlags(*m_ds, flags);
                }
            } else if (m_ds->state() == DataSet::State::Insert) {
                // The cursor cannot move now: the row being inserted is all
                // there is to show until it is posted or cancelled.
                m_pendingValues = rowValues(*m_ds);
                m_pending = true;
                m_currentRow = 0;
            }
        } else if (!m_customised) {
            m_fieldNames.clear();
            m_fieldTypes.clear();
            m_columns.clear();
            mapColumns();
        }
    } catch (const DbError &e) {
        m_atEnd = true;
        reportFailure(e.message(), false);
    }
    endResetModel();
    if (m_currentRow != oldCurrent || m_currentRow >= 0)
        emit currentRowChanged(m_currentRow);
}

bool GDataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_atEnd && !m_pending && browsing() != nullptr;
}

void GDataSetModel::fetchMore(const QModelIndex &parent)
{
    DataSet *ds = parent.isValid() ? nullptr : browsing();
    if (!ds || m_atEnd || m_pending)
        return;
    if (m_rows.isEmpty()) {
        reload();
        return;
    }
    QList<QVariantList> batch;
    try {
        const Flags flags = flagsOf(*ds);
        const int from = m_cursorRow;
        if (!stepTo(*ds, int(m_rows.size()) - 1)) {
            scheduleReload();
            return;
        }
        while (batch.size() < kFetchBatch) {
            ds->next();
            if (ds->eof()) {
                m_atEnd = true;
                break;
            }
            batch.append(rowValues(*ds));
        }
        // The cursor stands on the last row just read (next() at the end
        // stays there); back to the row it stood on before.
        m_cursorRow = int(m_rows.size()) - 1 + int(batch.size());
        const int back = from >= 0 ? from : std::max(m_currentRow, 0);
        if (!stepTo(*ds, back))
            scheduleReload();
        else if (back == from)
            restoreFlags(*ds, flags);
    } catch (const DbError &e) {
        m_atEnd = true;
        reportFailure(e.message(), false);
    }
    if (batch.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + batch.size()) - 1);
    m_rows.append(batch);
    endInsertRows();
}

// ---- Following the cursor -------------------------------------------------------

void GDataSetModel::scheduleResync()
{
    if (m_resyncPending)
        return;
    m_resyncPending = true;
    QMetaObject::invokeMethod(this, &GDataSetModel::resyncNow, Qt::QueuedConnection);
}

void GDataSetModel::scheduleReload()
{
    m_reloadPending = true;
    scheduleResync();
}

void GDataSetModel::Resync()
{
    resyncNow();
}

void GDataSetModel::resyncNow()
{
    m_resyncPending = false;
    DataSet *ds = BoundDataSet();
    if (!ds || ds != m_ds || !ds->isOpen()) {
        if (ds || !m_rows.isEmpty() || m_ds)
            reload();
        return;
    }
    if (ds->state() == DataSet::State::Insert) {
        followInsert();
        return;
    }
    // A row being edited is the window's; the post or cancel signals again.
    if (ds->state() != DataSet::State::Browse)
        return;
    // The row inserted was posted or cancelled: the table as it stands.
    if (m_reloadPending || m_pending) {
        reload();
        return;
    }
    try {
        QStringList names;
        QList<FieldType> types;
        for (const platform::db::FieldDef &field : ds->fields()) {
            names.append(field.name);
            types.append(field.type);
        }
        if (names != m_fieldNames || types != m_fieldTypes) {
            reload();
            return;
        }
        if (ds->isEmpty()) {
            if (!m_rows.isEmpty() || !m_atEnd)
                reload();
            return;
        }
        const int row = ds->recNo() - 1;
        if (row < 0) {
            reload();
            return;
        }
        if (row < m_rows.size()) {
            if (rowValues(*ds) != m_rows.at(row)) {
                reload();
                return;
            }
            m_cursorRow = row;
            setCurrent(row);
            return;
        }
        if (!extendTo(*ds, row))
            reload();
    } catch (const DbError &e) {
        reportFailure(e.message(), false);
        reload();
    }
}

// The cursor walked on past the rows read: back to the last row read, and
// when that is still the row it was, the rows up to the cursor's are read.
bool GDataSetModel::extendTo(DataSet &ds, int row)
{
    if (m_rows.isEmpty())
        return false;
    const Flags flags = flagsOf(ds);
    const int last = int(m_rows.size()) - 1;
    if (stepsBackCheaply(ds)) {
        for (int i = row; i > last; --i) {
            ds.prior();
            if (ds.bof())
                return false;
        }
    } else {
        ds.first();
        for (int i = 0; i < last && !ds.eof(); ++i)
            ds.next();
        if (ds.eof())
            return false;
    }
    if (rowValues(ds) != m_rows.at(last))
        return false;
    m_cursorRow = last;
    QList<QVariantList> added;
    for (int i = last; i < row; ++i) {
        ds.next();
        if (ds.eof())
            return false;
        added.append(rowValues(ds));
    }
    restoreFlags(ds, flags);
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + added.size()) - 1);
    m_rows.append(added);
    endInsertRows();
    m_cursorRow = row;
    setCurrent(row);
    return true;
}

void GDataSetModel::followInsert()
{
    QVariantList values;
    try {
        values = rowValues(*m_ds);
    } catch (const DbError &e) {
        reportFailure(e.message(), false);
        return;
    }
    const int row = int(m_rows.size());
    if (!m_pending) {
        beginInsertRows({}, row, row);
        m_pending = true;
        m_pendingValues = values;
        endInsertRows();
    } else if (values != m_pendingValues) {
        m_pendingValues = values;
        if (!m_columns.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    }
    setCurrent(row);
}

// Tells the grid in any case: its row may differ from the model's when the
// model could not move the cursor there.
void GDataSetModel::setCurrent(int row)
{
    if (row == m_currentRow) {
        emit currentRowChanged(row);
        return;
    }
    const int old = m_currentRow;
    m_currentRow = row;
    if (old >= 0 && old < m_rows.size())
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0)
        emit headerDataChanged(Qt::Vertical, row, row);
    emit currentRowChanged(row);
}

void GDataSetModel::SetCurrentRow(int row)
{
    if (row < 0 || row >= m_rows.size() || row == m_currentRow)
        return;
    DataSet *ds = browsing();
    if (!ds) {
        if (!sameDataSet())
            scheduleResync();
        return;
    }
    const int old = m_currentRow;
    m_currentRow = row;
    try {
        if (!stepTo(*ds, row)) {
            scheduleReload();
            return;
        }
    } catch (const DbError &e) {
        reportFailure(e.message(), false);
        scheduleResync();
        return;
    }
    if (old >= 0 && old < m_rows.size())
        emit headerDataChanged(Qt::Vertical, old, old);
    emit headerDataChanged(Qt::Vertical, row, row);
    // The other controls on the source show the row the cursor stands on.
    if (m_source)
        m_source->NotifyChanged();
}

// ---- Cells ----------------------------------------------------------------------

int GDataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size()) + (m_pending ? 1 : 0);
}

const QVariantList &GDataSetModel::valuesAt(int row) const
{
    return isPendingRow(row) ? m_pendingValues : m_rows.at(row);
}

int GDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString GDataSetModel::displayText(const QVariant &value, FieldType type) const
{
    if (isMemo(type))
        return QStringLiteral("(Memo)");
    if (type == FieldType::Graphic)
        return InLanguage(QStringLiteral("(Bild)"), QStringLiteral("(Picture)"));
    if (isBinary(type))
        return QStringLiteral("(Blob)");
    return ValueToText(value);
}

QVariant GDataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_columns.size())
        return {};
    const int field = FieldOf(index.column());
    if (field < 0)
        return role == FieldTypeRole ? QVariant(int(FieldType::Unknown)) : QVariant();
    const QVariant &value = valuesAt(index.row()).at(field);
    const FieldType type = m_fieldTypes.at(field);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(value, type);
    case Qt::EditRole:
        return ValueToText(isMemo(type) ? memoLine(value) : value);
    case Qt::TextAlignmentRole:
        return isNumeric(type) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case RawValueRole:
        return isMemo(type) ? memoLine(value) : value;
    case FieldTypeRole:
        return int(type);
    case CompareValueRole:
        return value;
    default:
        return {};
    }
}

QVariant GDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? QVariant(m_columns.at(section).Title) : QVariant();
    // The indicator: a mark at the cursor's row.
    return section == m_currentRow ? QString(QChar(0x25B6)) : QString();
}

bool GDataSetModel::fieldEditable(int field) const
{
    if (!m_editable || field < 0 || field >= m_fieldTypes.size())
        return false;
    const FieldType type = m_fieldTypes.at(field);
    if (isMemo(type) || isBinary(type) || type == FieldType::AutoInc)
        return false;
    if (!sameDataSet())
        return false;
    const auto *query = dynamic_cast<const QueryCursor *>(m_ds);
    return !query || query->editable();
}

Qt::ItemFlags GDataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (fieldEditable(FieldOf(index.column())))
        result |= Qt::ItemIsEditable;
    return result;
}

void GDataSetModel::reportFailure(const QString &reason, bool edit)
{
    QString text;
    if (edit)
        text = InLanguage(QStringLiteral("Die Änderung wurde nicht gespeichert: "),
                          QStringLiteral("The change was not saved: "));
    else
        text = InLanguage(QStringLiteral("Die Zeilen konnten nicht gelesen werden: "),
                          QStringLiteral("The rows could not be read: "));
    emit failed(text + reason);
}

bool GDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
        return false;
    const int row = index.row();
    const int field = FieldOf(index.column());
    if (!fieldEditable(field))
        return false;
    const QString text = value.toString();
    const bool pending = isPendingRow(row);
    DataSet *ds = pending ? inserting() : browsing();
    DataSet *edited = pending || ds ? nullptr : editing(row);
    // A row the window holds in edit may hold other values than the cells
    // show: the typed text is the same only when it is the value in the row.
    try {
        if (text == ValueToText(edited ? edited->value(field) : valuesAt(row).at(field)))
            return true;
    } catch (const DbError &e) {
        reportFailure(e.message(), true);
        return false;
    }
    if (!ds && !edited) {
        reportFailure(InLanguage(QStringLiteral("die Zeile wird anderswo bearbeitet oder die Daten sind geschlossen"),
                                 QStringLiteral("the row is being edited elsewhere or the data set is closed")),
                      true);
        return false;
    }
    QVariant stored;
    try {
        stored = editValue(m_fieldTypes.at(field), text);
    } catch (const GConvertError &e) {
        reportFailure(e.message(), true);
        return false;
    }
    if (pending || edited)
        return setBufferValue(pending ? *ds : *edited, row, field, stored);
    try {
        if (!stepTo(*ds, row)) {
            reportFailure(InLanguage(QStringLiteral("die Zeile wurde von einem anderen Benutzer geändert"),
                                     QStringLiteral("the row was changed by another user")),
                          true);
            scheduleResync();
            return false;
        }
        ds->edit();
        ds->setValue(field, stored);
        ds->post();
    } catch (const DbError &e) {
        try {
            if (ds->state() != DataSet::State::Browse)
                ds->cancel();
        } catch (const DbError &) {
        }
        reportFailure(e.message(), true);
        return false;
    }
    try {
        m_rows[row] = rowValues(*ds);
        // A changed key orders the row anew: the rows are read again then.
        if (ds->recNo() - 1 != row)
            m_cursorRow = -1;
    } catch (const DbError &) {
        m_cursorRow = -1;
    }
    emit dataChanged(this->index(row, 0), this->index(row, int(m_columns.size()) - 1));
    if (m_source)
        m_source->NotifyChanged();
    // The row left its place (or its place is unknown): the rows read are
    // read anew, as the row now in its new place may show the same values
    // as the one there before and so cannot tell that they moved.
    if (m_cursorRow < 0)
        scheduleReload();
    return true;
}

// The value goes into the buffer of the row the window is inserting or holds
// in edit, beside the values the window put there; the window posts the row.
bool GDataSetModel::setBufferValue(DataSet &ds, int row, int field, const QVariant &stored)
{
    try {
        ds.setValue(field, stored);
        (isPendingRow(row) ? m_pendingValues : m_rows[row]) = rowValues(ds);
    } catch (const DbError &e) {
        reportFailure(e.message(), true);
        return false;
    }
    emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    if (m_source)
        m_source->NotifyChanged();
    return true;
}
