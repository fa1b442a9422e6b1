// The data-entry window's table work in data mode: the range it walks, the
// lookup by key, showing, writing and deleting a record, and the log of
// every changed field.

#include "tgdat_erf.h"

#include "gdbdesc.h"
#include "gdrw.h"
#include "gdschangedata.h"
#include "gdsinplist.h"
#include "gdslog.h"
#include "gdsreadvonbis.h"
#include "gerrors.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmrkvonbis.h"
#include "gmsgproc.h"
#include "gparams.h"
#include "gpinputvirtual.h"
#include "grichedit.h"
#include "gsoftkey.h"
#include "guiservice.h"

#include "platform/db/database.h"


namespace {

const QString kModule = QString::fromLatin1(TGDAT_ERF::ModuleCode);
const QString kNamePrefix = QStringLiteral("NAME=");
const QString kValuePrefix = QStringLiteral("--!--VALUE=");
const QString kCrLf = QStringLiteral("\r\n");

void trace(const QString &step)
{
    TGDAT_ERF::WriteTrace() += step + kCrLf;
}

// The name of the table field a window field reads and writes.
QString tableField(const GPInputVirtual *field)
{
    return field->HlpData().HlpSlave.isEmpty() ? field->FieldName() : field->HlpData().HlpSlave;
}

}  // namespace

QString TGDAT_ERF::valueLine(GPInputVirtual *field)
{
    return kNamePrefix + field->FieldName() + kValuePrefix + field->Caption();
}

bool TGDAT_ERF::tableOpen() const
{
    if (!m_tableOpened || !m_drw || !m_drw->Active())
        return false;
    const platform::db::TableCursor *table = m_drw->ChannelTable(SourceChannel(seAct00));
    return table && table->isOpen();
}

void TGDAT_ERF::OpenTable()
{
    m_drw->SqlPar.Mode = QStringLiteral("T0000");
    m_search.Src = seAct00;
    m_drw->OpenChannelAs(this, m_drw->DBAppl, m_tables.first(), QString(), m_search, atTable);
    m_tableOpened = true;
    SetRangeMarks();
    SetRangeReader();
}

void TGDAT_ERF::SetRangeMarks()
{
    m_marks->ClearMarks();
    const int k = SourceChannel(seAct00);
    const GDBTableProperty *desc = m_drw->DBTabList.Desc(k);
    if (!desc || desc->IndexDesc.isEmpty())
        return;
    for (const QString &name : desc->IndexDesc.first().Fields) {
        m_marks->MFld.append(name);
        switch (RangeKeyClass(*m_drw, k, name)) {
        case gfseString:
            m_marks->MVon.AddValue(QStringLiteral(" "));
            m_marks->MBis.AddValue(QStringLiteral("üü"));
            break;
        case gfseNumeric:
            m_marks->MVon.AddValue(QStringLiteral("0"));
            m_marks->MBis.AddValue(QStringLiteral("99999999"));
            break;
        default:
            // The range does not compare this field; an empty place keeps
            // the values of the fields after it at their field's position.
            m_marks->MVon.AddValue(QVariant());
            m_marks->MBis.AddValue(QVariant());
            break;
        }
    }
}

void TGDAT_ERF::SetRangeReader()
{
    const int k = SourceChannel(seAct00);
    m_reader->TableName = m_drw->GetChannelTable(k);
    m_reader->AliasName = m_drw->GetChannelAlias(k);
    m_reader->KanalSource = seAct00;
    m_reader->KanalDestin = seNo;
    m_reader->Source = troTable;
    m_reader->AccessKind = atTable;
    m_reader->SetMrk(*m_marks);
    m_reader->Sender = this;
    m_reader->RecNo = 0;
}

void TGDAT_ERF::Navigate(int direction)
{
    // A memo edited but not yet saved into its field is a change too, and
    // the next record would replace it. Changes that could not be stored
    // stay on screen.
    SaveMemo();
    if (m_dataChanged && !WriteTable())
        return;
    // Next and previous go from the record shown. The table may stand on
    // another row: the neighbour that the lookup of a key just stored as a
    // new record found, or the row past the end of the range that the last
    // step read.
    const bool step = direction == 2 || direction == 5;
    if (step && m_reader->RecNo != 0 && !m_newRecord && !m_keyChanged && tableOpen() && !recordHasShownKey())
        seekShownKey();
    if (step && m_newRecord && !m_keyChanged && tableOpen())
        readBesideNewKey(direction);
    else
        ReadInRange(direction);
    if (direction == 1 || direction == 6) {
        m_softkey->SetLevel(0);
        m_softkey->SetSoftkeys(m_softkey->SoftAct());
    }
}

// The lookup of a key that is not stored leaves the table on the first row
// after it, or on the last row with the end flag set when every row is
// before it. Next shows the row after the key, previous the row before it.
void TGDAT_ERF::readBesideNewKey(int direction)
{
    if (m_reader->RecNo == 0)
        m_reader->ReadNextInRange();  // the range starts before the lookup
    platform::db::TableCursor *table = m_drw->ChannelTable(SourceChannel(seAct00));
    const std::optional<bool> found = seekShownKey();
    const bool rowAfter = !table->isEmpty() && !table->eof();
    // A key stored meanwhile is stepped from; previous from the row after
    // the key and next from the last row before it step as always.
    if (!found || *found || table->isEmpty() || rowAfter == (direction == 5)) {
        ReadInRange(direction);
        return;
    }
    if (!rowAfter) {
        // Found again by its own key, the last row stands without the end
        // flag and is read in place.
        const platform::db::TableDef &def = table->definition();
        QVariantList key;
        if (table->index() < def.indexes.size())
            for (const QString &field : def.indexes.at(table->index()).fields)
                key.append(table->value(field));
        if (key.isEmpty() || !table->findKey(key)) {
            ReadInRange(direction);
            return;
        }
    }
    // A row outside the range where the walk comes from (a key typed before
    // the range, or after it for previous) ends nothing: the walk steps on.
    m_reader->Search.Dir = 0;
    m_reader->ReadNextInRange();
    ReadInRange(direction, m_reader->Ende == 5);
}

void TGDAT_ERF::ReadInRange(int direction, bool step)
{
    if (!tableOpen())
        return;
    // The first read of a range positions on its first row; a walk in
    // another direction then goes on from there.
    if (m_reader->RecNo == 0) {
        m_reader->ReadNextInRange();
        if (direction == 6 && m_reader->Ende != 5) {
            m_reader->Search.Dir = direction;
            m_reader->ReadNextInRange();
        }
    } else {
        m_reader->Search.Dir = step ? direction : 0;  // 0 moves nowhere
        m_reader->ReadNextInRange();
    }
    const bool end = m_reader->Ende == 5;
    if (!end || direction == 1 || direction == 6)
        FillFields();
    if (end)
        MsgToBar(m_msgBar, QString(), direction == 2 || direction == 6 ? 17 : 16, msNachricht);
    m_reader->Search.Stat = 1;
    m_search.Stat = 1;
}

void TGDAT_ERF::FindRecordByKey()
{
    m_keyChanged = false;
    const std::optional<bool> found = seekShownKey();
    if (!found)
        return;
    if (*found) {
        FillFields();
        return;
    }
    m_newRecord = true;
    if (m_status[stStatus])
        m_status[stStatus]->SetCaption(QStringLiteral("Neuanlage"));
    if (m_fieldsShow == datfsSpaced)
        ClearFields();
}

std::optional<bool> TGDAT_ERF::seekShownKey()
{
    if (!tableOpen())
        return std::nullopt;
    const int k = SourceChannel(seAct00);
    const GDBTableProperty *desc = m_drw->DBTabList.Desc(k);
    const QStringList index = desc && !desc->IndexDesc.isEmpty() ? desc->IndexDesc.first().Fields : QStringList();
    const GObjectList<GPInputVirtual> &keys = m_keyList->EditList();
    // The i-th index field pairs with the i-th key field; a form with fewer
    // key fields looks up by the leading ones, one without any looks up nothing.
    const int pairs = std::min(int(index.size()), keys.Count());
    if (pairs == 0)
        return std::nullopt;
    GSQLParam &par = m_drw->SqlPar;
    par.ClearSqlParam();
    par.Mode = QStringLiteral("S0000");
    for (int i = 0; i < pairs; ++i) {
        par.CmpField.append(index.at(i));
        par.CmpFieldVal.AddValue(keys.Items(i)->Caption());
    }
    m_search.SetSearch(seAct00, 0, 1, 4, 1, 1);
    m_drw->DBSSearch(m_search);
    return recordHasShownKey();
}

bool TGDAT_ERF::recordHasShownKey() const
{
    // Without a current row (an empty table) no record has the key shown,
    // not even an empty or zero key, which an absent row would seem to hold.
    const platform::db::TableCursor *table = m_drw->ChannelTable(SourceChannel(seAct00));
    if (!table || table->isEmpty())
        return false;
    // The key on screen against the record's key as the field shows it, so
    // date and decimal keys compare in their shown form.
    const GObjectList<GPInputVirtual> &keys = m_keyList->EditList();
    for (int i = 0; i < keys.Count(); ++i)
        if (!keyShowsRecord(keys.Items(i)))
            return false;
    return true;
}

bool TGDAT_ERF::keyShowsRecord(GPInputVirtual *field) const
{
    const QString shown = field->Caption().trimmed();
    if (field->IPType() == gfseNumeric) {
        // A number compares as the number the write selects its row by, so
        // "002" is the record 2 and not a new record that would overwrite it.
        const QVariant stored = m_drw->GetFieldValue(SourceChannel(seAct00), tableField(field), -1);
        QString text = shown;
        if (!text.contains(QLatin1Char('.')) && text.count(QLatin1Char(',')) == 1)
            text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool shownOk = false;
        bool storedOk = false;
        const double number = text.toDouble(&shownOk);
        const double value = stored.toDouble(&storedOk);
        if (shownOk && storedOk && !stored.isNull())
            return number == value;
    }
    return shown == recordText(tableField(field), field->IPType()).trimmed();
}

QString TGDAT_ERF::recordText(const QString &field, GFieldSemType type) const
{
    // A Null comes as one blank and shows as nothing; any other text shows as
    // stored, blanks at its ends included: the record is written back from
    // what is shown, and the row is selected by the key shown.
    QString text = storedValueText(m_drw->GetFieldValue(SourceChannel(seAct00), field, -1));
    if (text == QLatin1String(" "))
        text.clear();
    return text.isEmpty() && type == gfseNumeric ? QStringLiteral("0") : text;
}

void TGDAT_ERF::FillFields()
{
    if (m_memo)
        m_memo->document()->setModified(false);
    m_dataChanged = false;
    m_newRecord = false;  // the record shown is one of the table
    m_oldValues.clear();
    const int k = SourceChannel(seAct00);
    GPInputVirtual *current = currentField();

    const GObjectList<GPInputVirtual> &keys = m_keyList->EditList();
    for (int i = 0; i < keys.Count(); ++i) {
        GPInputVirtual *field = keys.Items(i);
        field->SetCaption(recordText(tableField(field), field->IPType()));
        publishKey(field);
        m_oldValues.append(valueLine(field));
        if (field == current)
            layEditor(field);
    }
    const GObjectList<GPInputVirtual> &data = m_dataList->EditList();
    for (int i = 0; i < data.Count(); ++i) {
        GPInputVirtual *field = data.Items(i);
        if (field->IPType() == gfseMemo) {
            QByteArray stream;
            if (!m_drw->BlobFieldStream(k, tableField(field), 0, stream)) {
                ShowMessage(QStringLiteral("Fill Fields - Field = Memo\n") + tableField(field) +
                            QStringLiteral(" nicht gefunden"));
                stream.clear();
            }
            field->SetCaptionMemo(stream);
            m_memo->ShowMemo(stream);
            m_memo->SetEditListNr(i);
        } else {
            field->SetCaption(recordText(tableField(field), field->IPType()));
        }
        // Every field has its line, so old and new lines pair by position.
        m_oldValues.append(valueLine(field));
        if (field == current)
            layEditor(field);
    }

    // The stamp fields; a table without them shows nothing there.
    const GDBTableProperty *desc = m_drw->DBTabList.Desc(k);
    const auto stamp = [&](StatusField which, const char *name) {
        if (!m_status[which])
            return;
        const bool present = desc && std::any_of(desc->FieldDesc.begin(), desc->FieldDesc.end(),
                                                 [name](const GDBFieldDsc &f) {
                                                     return f.FieldName.compare(QLatin1String(name),
                                                                                Qt::CaseInsensitive) == 0;
                                                 });
        m_status[which]->SetCaption(present ? recordText(QLatin1String(name), gfseString) : QString());
    };
    stamp(stNew, "datum_first");
    stamp(stChange, "datum_change");
    stamp(stUser, "user_name");
    stamp(stPort, "port");
    if (m_status[stStatus])
        m_status[stStatus]->SetCaption(QStringLiteral("Änderung"));
}

void TGDAT_ERF::ClearFields()
{
    m_oldValues.clear();
    for (int i = 0; i < m_keyList->EditList().Count(); ++i)
        m_oldValues.append(QStringLiteral("Key on ClearFields no change! --") +
                           valueLine(m_keyList->EditList().Items(i)));
    const GObjectList<GPInputVirtual> &data = m_dataList->EditList();
    for (int i = 0; i < data.Count(); ++i) {
        GPInputVirtual *field = data.Items(i);
        if (field->IPType() == gfseMemo) {
            field->SetCaptionMemo(QByteArray());
            m_memo->ShowMemo(QByteArray());
            m_memo->SetEditListNr(i);
        } else {
            field->SetCaption(field->IPType() == gfseNumeric ? QStringLiteral("0") : QString());
        }
        m_oldValues.append(valueLine(field));
    }
    if (GPInputVirtual *current = currentField(); current && m_currentList == kDataListId)
        layEditor(current);
}

bool TGDAT_ERF::WriteTable()
{
    if (!m_writer || m_tables.isEmpty())
        return false;
    GDSChangeData &writer = *m_writer;
    writer.Clear();
    writer.SrcKanal = seNo;
    writer.DstKanal = seAct01;
    writer.DstAliasName = m_drw->DBAppl;
    writer.DstTabName = m_tables.first();
    writer.DstObject = troTable;
    writer.OpenDestination();

    m_newValues.clear();
    trace(QStringLiteral("Eingabefelder füllen"));
    const auto collect = [&](const GObjectList<GPInputVirtual> &fields) {
        for (int i = 0; i < fields.Count(); ++i) {
            GPInputVirtual *field = fields.Items(i);
            writer.FldNames.append(tableField(field));
            // A memo goes into the row with the other values, so the row is
            // stored with its memo or not at all; its caption is empty, and
            // written as such the stored memo would be lost whenever the
            // memo write after the row is refused.
            if (field->IPType() == gfseMemo)
                writer.FldValues.AddValue(field->CaptionMemo());
            else
                writer.FldValues.AddValue(field->Caption());
            m_newValues.append(valueLine(field));
            trace(m_newValues.last());
        }
    };
    collect(m_keyList->EditList());
    trace(QStringLiteral("Stammdatenfelder füllen"));
    collect(m_dataList->EditList());

    trace(QStringLiteral("Datensatz einfügen"));
    if (!writer.ExecuteChange()) {
        // Nothing was stored: the changes stay on screen and are not logged.
        trace(QStringLiteral("Fehler"));
        MsgToBar(m_msgBar, G_DB_ERRTEXT, 0, msWarnung);
        return false;
    }

    trace(QStringLiteral("Schreiben Memo"));
    const int destination = SourceChannel(seAct01);
    const GObjectList<GPInputVirtual> &data = m_dataList->EditList();
    for (int i = 0; i < data.Count(); ++i) {
        GPInputVirtual *field = data.Items(i);
        if (field->IPType() != gfseMemo)
            continue;
        QByteArray stream = field->CaptionMemo();
        m_drw->BlobFieldStream(destination, tableField(field), 3, stream);
    }

    trace(QStringLiteral("Logbuch"));
    for (int i = 0; i < m_oldValues.size(); ++i) {
        const QString newLine = m_newValues.value(i);
        if (m_oldValues.at(i) == newLine)
            continue;
        const QString text = ChangeDataLogText(m_oldValues.at(i), newLine);
        if (m_drw->Active())
            m_log->WriteLog(kLogStatus, GLogEvent::ChangeData, kModule, QStringLiteral("TGDAT_Erf.WriteTable"),
                            text);
        trace(text);
    }

    trace(QStringLiteral("Message"));
    MsgToBar(m_msgBar, QString(), 31, msNachricht);
    trace(QStringLiteral("END Write"));
    if (m_memo)
        m_memo->document()->setModified(false);
    m_newRecord = false;
    m_dataChanged = false;
    m_closeRefused = false;
    // The lines written are what the table now holds.
    m_oldValues = m_newValues;
    return true;
}

void TGDAT_ERF::DeleteRecord()
{
    // A new record is not in the table yet; the cursor then stands on the
    // nearest row, which is not the one on screen and must not go.
    if (m_newRecord)
        return;
    // The table may stand on another row than the one shown, for instance
    // on the neighbour of a record just inserted; only the row of the key
    // on screen may go.
    if (tableOpen() && !recordHasShownKey()) {
        if (const std::optional<bool> found = seekShownKey(); found && !*found)
            return;
    }
    GMSGText question;
    question.SetDRW(m_drw);
    if (MsgAsk(question, QString(), 14, msNachricht, 1) == 1)
        return;
    if (!tableOpen())
        return;
    int failed = 0;
    m_search.SetSearch(seAct00, 0, 4, 1, 1, 1);
    m_drw->DBSSearch(m_search, failed);
    if (failed) {
        G_DB_ERROR = 1;
        MsgToBar(m_msgBar, G_DB_ERRTEXT, 0, msWarnung);
        return;
    }
    MsgToBar(m_msgBar, QString(), 15, msNachricht);
    FillFields();
}
