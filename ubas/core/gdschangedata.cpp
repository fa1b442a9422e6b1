#include "gdschangedata.h"

#include "gdrw.h"
#include "gerrors.h"
#include "gtextcodec.h"
#include "guiservice.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <algorithm>
#include <optional>

using platform::db::DataSet;
using platform::db::DbError;

namespace {

const GDBFieldDsc *describedField(const GDBTableProperty *desc, const QString &name)
{
    if (!desc)
        return nullptr;
    if (const GDBFieldDsc *exact = desc->Field(name))
        return exact;
    for (const GDBFieldDsc &f : desc->FieldDesc) {
        if (f.FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

QString noValueText(const QString &field)
{
    return InLanguage(QStringLiteral("Kein Wert für das Feld %1"), QStringLiteral("No value for the field %1")).arg(field);
}

qsizetype indexOfName(const QStringList &names, const QString &name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool isBlank(const QVariant &value)
{
    return !value.isValid() || value.isNull() || value.toString().trimmed().isEmpty();
}

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// A field of the source row as a copy takes it. GetFieldValue reads Null
// (and empty text) as one blank; copied on, that blank would land in an
// empty memo or blob field of the destination, so such a value is Null.
QVariant sourceValue(GDRW &drw, int channel, const QString &name, int number)
{
    QVariant value = drw.GetFieldValue(channel, name, number);
    if (value.typeId() != QMetaType::QString || value.toString() != QLatin1String(" "))
        return value;
    const GDBTableProperty *desc = drw.DBTabList.Desc(channel);
    const DataSet *ds = nullptr;
    if (desc && desc->AccessType == atTable)
        ds = drw.ChannelTable(channel);
    else if (desc && desc->AccessType == atQuery)
        ds = drw.ChannelQuery(channel);
    if (!ds || !ds->isOpen() || (ds->isEmpty() && ds->state() == DataSet::State::Browse))
        return value;
    int i = ds->fieldIndex(name);
    if (i < 0 && number >= 0 && number < desc->FieldDesc.size())
        i = ds->fieldIndex(desc->FieldDesc.at(number).FieldName);
    if (i < 0)
        return value;
    const QVariant held = ds->value(i);
    if (held.isNull() || (held.typeId() == QMetaType::QString && held.toString().isEmpty()))
        return QVariant();
    return value;
}

// A value as the row holds it: both blank, equal, or texts that differ only
// in the blanks a text field is filled up with.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (isBlank(a) && isBlank(b))
        return true;
    if (a == b)
        return true;
    return a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString
           && withoutTrailingBlanks(a.toString()) == withoutTrailingBlanks(b.toString());
}

bool editing(const GDRW &drw, int channel)
{
    const platform::db::TableCursor *table = drw.ChannelTable(channel);
    return table && (table->state() == DataSet::State::Edit || table->state() == DataSet::State::Insert);
}

}  // namespace

GDSChangeData::GDSChangeData() = default;

void GDSChangeData::Clear()
{
    SrcFldNames.clear();
    DstFldNames.clear();
    FldNames.clear();
    FldValues.Clear();
    SrcKanal = seNo;
    DstKanal = seNo;
    DstTabName.clear();
    DstAliasName.clear();
    SqlText.clear();
    ErrorState = 0;
}

void GDSChangeData::OpenDestination()
{
    if (DstKanal == seNo || !m_drw)
        return;
    Search.Src = DstKanal;
    Search.Separator = DstSeparator;
    m_drw->OpenChannelAs(Owner, DstAliasName, DstTabName, QString(), Search,
                         DstObject == troFile ? atFile : atTable);
}

bool GDSChangeData::ExecuteChange()
{
    m_flag = 0;
    ErrorState = 0;
    Found = false;
    OntoSource = false;
    Search.SetSearch(DstKanal, 0, 1, 3, 1, 0);
    if (!m_drw || !m_drw->Active())
        return fail(NotActiveText());
    const int k = Search.Kanal;
    const bool toFile = DstObject == troFile;

    Row row = outgoingRow();
    if (row.refusal.isEmpty() && toFile)
        row.refusal = placeInFileColumns(row, k);
    if (!row.refusal.isEmpty())
        return fail(row.refusal);
    // Between a select that finds no row and the insert, another program
    // could insert the same key, and the insert would fail: the select and
    // the write hold the write lock together, so the select sees that row
    // and the write changes it.
    std::optional<platform::db::WriteTransaction> transaction;
    if (!toFile) {
        try {
            transaction.emplace(m_drw->ChannelDatabase(k));
        } catch (const DbError &e) {
            return fail(e.message());
        }
    }
    // A text file only appends; there is no row to select.
    if (!toFile && !selectRow(row, k))
        return false;
    if (!toFile && Found && foundSourceRow(row, k)) {
        OntoSource = true;
        try {
            if (transaction)
                transaction->commit();
        } catch (const DbError &e) {
            return fail(e.message());
        }
        return true;
    }
    const int writeMode = Found ? 7 : 3;

    if (!toFile) {
        const QString textBefore = G_DB_ERRTEXT;
        run(writeMode, 1, 0);
        if (!editing(*m_drw, k)) {
            if (G_DB_ERRTEXT != textBefore)
                return failed();
            return fail(writeMode == 7 ? InLanguage(QStringLiteral("Die Zeile kann nicht bearbeitet werden"),
                                                  QStringLiteral("The row cannot be edited"))
                                       : InLanguage(QStringLiteral("Es kann keine Zeile eingefügt werden"),
                                                  QStringLiteral("No row can be inserted")));
        }
    }
    m_drw->ClearFileRecord(k);
    const bool allSet = setValues(row, k, writeMode);
    if (SrcKanal != seNo && m_msgBar) {
        GValues shown;
        for (const QVariant &value : row.collected)
            shown.AddValue(value);
        m_msgBar->SetFieldValues(shown);
    }

    if (!allSet) {
        // No partial row: the pending insert or edit goes away.
        if (!toFile)
            run(8, 1, 1);
        return failed();
    }
    if (toFile) {
        Search.Separator = DstSeparator;
        run(3, 1, 1);
    } else {
        m_drw->StampRecord(writeMode == 3 ? 1 : 2, k);
        run(5, 1, 1);
        // A refused post (key violation, locked database) leaves the row
        // pending; it must not be posted by whatever moves the cursor next.
        if (m_flag)
            run(8, 1, 1);
    }
    if (!m_flag && transaction) {
        try {
            transaction->commit();
        } catch (const DbError &e) {
            return fail(e.message());
        }
    }
    ErrorState = m_flag;
    return m_flag ? failed() : true;
}

// The values the destination row gets, in the order they are set: the value
// list, or the source row (by name pairs or by position) with the new key
// values laid over it.
GDSChangeData::Row GDSChangeData::outgoingRow()
{
    Row row;
    if (SrcKanal == seNo) {
        for (qsizetype i = 0; i < FldNames.size(); ++i) {
            if (i >= FldValues.Count()) {
                row.refusal = noValueText(FldNames.at(i));
                return row;
            }
            row.fields.append({FldNames.at(i), FldValues.GetValue(int(i))});
        }
        return row;
    }
    addSourceValues(row, SourceChannel(SrcKanal));
    if (row.refusal.isEmpty())
        applyNewKeyValues(row, Search.Kanal);
    return row;
}

void GDSChangeData::addSourceValues(Row &row, int srcChannel)
{
    if (!SrcFldNames.isEmpty()) {
        const qsizetype n = std::min(SrcFldNames.size(), DstFldNames.size());
        for (qsizetype i = 0; i < n; ++i) {
            try {
                row.fields.append({DstFldNames.at(i), sourceValue(*m_drw, srcChannel, SrcFldNames.at(i), -1)});
            } catch (const DbError &e) {
                row.refusal = e.message();
                return;
            } catch (const GAbort &) {
                throw;
            } catch (const GError &e) {
                row.refusal = e.message();
                return;
            }
        }
        return;
    }
    const GDBTableProperty *src = m_drw->DBTabList.Desc(srcChannel);
    const GDBTableProperty *dst = m_drw->DBTabList.Desc(Search.Kanal);
    const qsizetype srcCount = src ? src->FieldDesc.size() : 0;
    const qsizetype dstCount = dst ? dst->FieldDesc.size() : 0;
    if (srcCount < dstCount) {
        const QString reason = InLanguage(QStringLiteral("Das Kopieren nach Position braucht %1 Quellfelder; die Quelle hat %2"),
                                              QStringLiteral("Copying by position needs %1 source fields; the source has %2"))
                                   .arg(dstCount)
                                   .arg(srcCount);
        fail(reason);
        throw GDatabaseError(reason);
    }
    for (qsizetype i = 0; i < dstCount; ++i) {
        const QVariant value = sourceValue(*m_drw, srcChannel, src->FieldDesc.at(i).FieldName, int(i));
        row.fields.append({dst->FieldDesc.at(i).FieldName, value});
        if (!FldNames.isEmpty())
            row.collected.append(value);
    }
}

// New key values: a text key field takes the new value merged over its
// copied content by the edit marks, sized to the field; other key fields
// keep the copied value.
void GDSChangeData::applyNewKeyValues(Row &row, int dstChannel)
{
    const GDBTableProperty *dst = m_drw->DBTabList.Desc(dstChannel);
    for (qsizetype i = 0; i < FldNames.size() && i < FldValues.Count(); ++i) {
        const QString &name = FldNames.at(i);
        const GDBFieldDsc *field = describedField(dst, name);
        if (field && FieldSemType(field->DataType) != gfseString)
            continue;
        qsizetype at = -1;
        for (qsizetype j = 0; j < row.fields.size() && at < 0; ++j) {
            if (row.fields.at(j).name.compare(name, Qt::CaseInsensitive) == 0)
                at = j;
        }
        const QString old = at >= 0 ? row.fields.at(at).value.toString() : QString();
        const QString pattern = FldValues.GetValue(int(i)).toString();
        // A text file's fields have no real size; its values are not padded.
        const int size = field && DstObject != troFile ? field->Size : 0;
        const QString content = ApplyShiftMarks(size, pattern, MergeMaskLiterals(pattern, old));
        if (at >= 0)
            row.fields[at].value = content;
        else
            row.fields.append({name, content});
        row.collected.append(content);
    }
}

// A line of a text file holds its values in the order of the file's columns
// (the names of its first line), whatever order the fields were chosen in;
// a column that gets no value stays empty. A row without any value would be
// an empty line, which is no record; it is refused, as is a field that is
// not a column of the file, or binary data that is no UTF-8 text: a line
// holds text, and such bytes would read back as other bytes. The answer is
// the refusal, empty when the row can be written.
QString GDSChangeData::placeInFileColumns(Row &row, int dstChannel) const
{
    if (row.fields.isEmpty())
        return InLanguage(QStringLiteral("Die Zeile hat kein Feld, das in die Datei geschrieben werden kann; nichts wurde geschrieben"),
                          QStringLiteral("The row has no field to write into the file; nothing was written"));
    for (const Assignment &a : std::as_const(row.fields)) {
        if (a.value.typeId() == QMetaType::QByteArray && !IsValidUtf8(a.value.toByteArray()))
            return InLanguage(QStringLiteral("Das Feld %1 enthält Binärdaten, die eine Textdatei nicht aufnehmen kann; "
                                             "nichts wurde geschrieben"),
                              QStringLiteral("The field %1 holds binary data, which a text file cannot hold; "
                                             "nothing was written"))
                .arg(a.name);
    }
    const GDBTableProperty *dst = m_drw->DBTabList.Desc(dstChannel);
    QList<Assignment> columns;
    if (dst) {
        for (const GDBFieldDsc &f : dst->FieldDesc)
            columns.append({f.FieldName, QString()});
    }
    QList<bool> taken(columns.size(), false);
    for (const Assignment &a : std::as_const(row.fields)) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < columns.size() && at < 0; ++i) {
            if (!taken.at(i) && columns.at(i).name.compare(a.name, Qt::CaseInsensitive) == 0)
                at = i;
        }
        if (at < 0)
            return InLanguage(QStringLiteral("Die Datei hat keine Spalte %1"), QStringLiteral("The file has no column %1"))
                .arg(a.name);
        columns[at].value = a.value;
        taken[at] = true;
    }
    row.fields = columns;
    return QString();
}

// Finds the destination row by the key the written row will have. A copy
// whose key fields are all blank has no key to find it by: it would land on
// the row with the empty key, so it is refused.
bool GDSChangeData::selectRow(const Row &row, int channel)
{
    const GDBTableProperty *dst = m_drw->DBTabList.Desc(channel);
    GSQLParam &par = m_drw->SqlPar;
    par.ClearSqlParam();
    par.Mode = QStringLiteral("S0000");
    par.SrcTable.append(DstTabName);
    if (dst) {
        for (const GDBFieldDsc &f : dst->FieldDesc) {
            for (const Assignment &a : row.fields) {
                if (a.name.compare(f.FieldName, Qt::CaseInsensitive) == 0) {
                    par.DestField.append(f.FieldName);
                    par.FieldVal.AddValue(a.value);
                    break;
                }
            }
        }
    }
    m_drw->SetKeyFromValues(channel);
    if (SrcKanal != seNo && par.CmpFieldVal.Count() > 0) {
        bool anyKey = false;
        for (int i = 0; i < par.CmpFieldVal.Count() && !anyKey; ++i)
            anyKey = !isBlank(par.CmpFieldVal.GetValue(i));
        if (!anyKey) {
            par.ClearSqlParam();
            return fail(InLanguage(QStringLiteral("Die Zeile hat keine Schlüsselwerte (%1); nichts wurde geschrieben"),
                                   QStringLiteral("The row has no key values (%1); nothing was written"))
                            .arg(par.CmpField.join(QLatin1Char(','))));
        }
    }
    // Msg 1: a select that fails (a key value that fits no key field) must
    // stop the write, not turn it into an insert.
    Search.SetSearch(DstKanal, 0, 1, 3, 1, 1);
    Search.RecordFound = false;
    m_drw->DBSSearch(Search, m_flag);
    ErrorState = m_flag;
    Found = Search.RecordFound;
    return m_flag ? failed() : true;
}

// A copy by position whose key (new key values laid over it) is the source
// row's own key has found the source row itself. It is written all the same
// when a value it brings differs from the row's: a new value for a field
// outside the destination's key changes that row in place.
bool GDSChangeData::foundSourceRow(const Row &row, int channel) const
{
    if (SrcKanal == seNo || !SrcFldNames.isEmpty() || SrcObject != troTable)
        return false;
    const int src = SourceChannel(SrcKanal);
    const GDBTableProperty *srcDesc = m_drw->DBTabList.Desc(src);
    const GDBTableProperty *dstDesc = m_drw->DBTabList.Desc(channel);
    if (!srcDesc || !dstDesc || srcDesc->AccessType != atTable || dstDesc->AccessType != atTable
        || dstDesc->CurrentIndex < 0 || dstDesc->CurrentIndex >= dstDesc->IndexDesc.size()
        || m_drw->ChannelDatabase(src) != m_drw->ChannelDatabase(channel)
        || platform::db::foldAsciiCase(platform::db::baseTableName(srcDesc->TableName))
               != platform::db::foldAsciiCase(platform::db::baseTableName(dstDesc->TableName)))
        return false;
    const QStringList &key = dstDesc->IndexDesc.at(dstDesc->CurrentIndex).Fields;
    if (key.isEmpty())
        return false;
    for (const QString &field : key) {
        if (m_drw->GetFieldValue(src, field, -1) != m_drw->GetFieldValue(channel, field, -1))
            return false;
    }
    for (const Assignment &a : row.fields) {
        if (!sameValue(a.value, sourceValue(*m_drw, channel, a.name, -1)))
            return false;
    }
    return true;
}

bool GDSChangeData::setValues(const Row &row, int channel, int writeMode)
{
    QString firstFailure;
    QStringList lines;
    for (const Assignment &a : row.fields) {
        const bool set = m_drw->SetFieldValue(channel, a.name, -1, a.value);
        if (!set && firstFailure.isEmpty())
            firstFailure = InLanguage(QStringLiteral("Das Feld %1 kann nicht auf '%2' gesetzt werden"),
                                      QStringLiteral("The field %1 cannot be set to '%2'"))
                               .arg(a.name, a.value.toString());
        lines.append(a.name + QLatin1Char('=') + a.value.toString() + QStringLiteral("--") + BoolToText(set ? 1 : 0));
    }
    if (SrcKanal == seNo && G_DBG_APLOPTION) {
        ShowMessage(QStringLiteral("Kanal:%1\nSchreibmodus:%2\n").arg(channel).arg(writeMode)
                    + lines.join(QLatin1Char('\n')));
    }
    if (firstFailure.isEmpty())
        return true;
    fail(firstFailure);
    return false;
}

bool GDSChangeData::UpdateBySql()
{
    m_flag = 0;
    ErrorState = 0;
    SqlText.clear();
    Search.SetSearch(DstKanal, 0, 1, 1, 0, 0);
    if (!m_drw || !m_drw->Active())
        return fail(NotActiveText());
    const int k = Search.Kanal;
    try {
        m_drw->DefineChannel(Owner, Search, DstAliasName, DstTabName, QStringLiteral("none"), atQuery);
    } catch (const DbError &e) {
        return fail(e.message());
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        return fail(e.message());
    }

    const GDBTableProperty *desc = m_drw->DBTabList.Desc(k);
    GSQLParam &par = m_drw->SqlPar;
    par.ClearSqlParam();
    par.Mode = QStringLiteral("U0000");
    par.SrcTable.append(DstTabName);
    for (const GDBFieldDsc &f : desc->FieldDesc) {
        const qsizetype i = indexOfName(FldNames, f.FieldName);
        if (i < 0)
            continue;
        if (i >= FldValues.Count()) {
            par.ClearSqlParam();
            return fail(noValueText(f.FieldName));
        }
        par.DestField.append(f.FieldName);
        par.FieldVal.AddValue(FldValues.GetValue(int(i)));
    }
    m_drw->SetKeyFromValues(k);
    // Every key field compares with "=": a row is changed only by its own key.
    if (par.CmpField.isEmpty()) {
        par.ClearSqlParam();
        return fail(InLanguage(QStringLiteral("Die Tabelle %1 hat keinen Schlüssel, über den eine Zeile geändert werden kann"),
                               QStringLiteral("The table %1 has no key to update one row by"))
                        .arg(DstTabName));
    }
    for (int i = 0; i < par.CmpField.size(); ++i) {
        const QString &key = par.CmpField.at(i);
        if (indexOfName(par.DestField, key) < 0) {
            par.ClearSqlParam();
            return fail(InLanguage(QStringLiteral("Kein Wert für das Schlüsselfeld %1"),
                                   QStringLiteral("No value for the key field %1"))
                            .arg(key));
        }
        if (GetFieldSemType(m_drw->DBTabList, k, key) == gfseString)
            par.CmpFieldVal.PutValue(i, withoutTrailingBlanks(par.CmpFieldVal.GetValue(i).toString()));
        par.CmpOp.append(QStringLiteral("sqequal"));
    }

    // Msg 1, so that a refused statement reaches ErrorState.
    Search.SetSearch(DstKanal, 0, 2, 1, 1, 1);
    m_drw->DBSSearch(Search, m_flag);
    SqlText = par.ReadableSqlCmd();
    if (platform::db::QueryCursor *query = m_drw->ChannelQuery(k))
        query->setSql(QString());
    ErrorState = m_flag;
    return m_flag ? failed() : true;
}

void GDSChangeData::run(int typ, int dir, int msg)
{
    Search.SetSearch(DstKanal, 0, typ, dir, 1, msg);
    m_drw->DBSSearch(Search, m_flag);
}

bool GDSChangeData::fail(const QString &reason)
{
    G_DB_ERRTEXT = QStringLiteral("Channel:%1 Table:%2\r\n%3").arg(SourceChannel(DstKanal)).arg(DstTabName, reason);
    return failed();
}

bool GDSChangeData::failed()
{
    m_flag = 1;
    ErrorState = 1;
    G_DB_ERROR = 1;
    return false;
}
