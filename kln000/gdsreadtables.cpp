#include "gdsreadtables.h"

#include "gdrw.h"
#include "gdschangedata.h"
#include "gdsreadvonbis.h"
#include "gerrors.h"
#include "gmrkvonbis.h"
#include "gsqlparam.h"
#include "guiservice.h"

#include "platform/db/database.h"

namespace {

const QString kNoDriver = QStringLiteral("none");

qsizetype indexOfName(const QStringList &names, const QString &name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const GParam *findValue(const GParams &params, const QString &name)
{
    for (int i = 0; i < params.Count(); ++i) {
        const GParam *param = params.Items(i);
        if (param->Name.compare(name, Qt::CaseInsensitive) == 0)
            return param;
    }
    return nullptr;
}

QVariant valueOf(const GParam &param)
{
    return param.Stream.isEmpty() ? param.Value : QVariant(param.Stream);
}

}  // namespace

QString StoredFieldText(const QVariant &value)
{
    QString text = value.toString();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

GDSReadTables::GDSReadTables(QObject *owner)
    : QObject(owner),
      m_marks(std::make_unique<GMRKVonBis>()),
      m_reader(std::make_unique<GDSReadVonBis>()),
      m_writer(std::make_unique<GDSChangeData>())
{
    m_marks->Sender = this;
    m_reader->Sender = this;
    m_writer->Owner = this;
}

GDSReadTables::~GDSReadTables() = default;

void GDSReadTables::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_marks->SetDRW(drw);
    m_reader->SetDRW(drw);
    m_writer->SetDRW(drw);
    // Channels and the writer's destination belong to the old reader/writer.
    m_search.Stat = 0;
    m_writer->Clear();
    m_writerSource = seNo;
}

void GDSReadTables::SetTableName(const QString &tableName)
{
    m_tableName = tableName;
    m_search.Stat = 0;
}

void GDSReadTables::SetKeyValues(const QVariantList &values)
{
    m_keyValues = values;
}

void GDSReadTables::ExecuteMode(GSource source, int mode, int index)
{
    m_srcMsg = smsgFail;
    const bool writing = mode == 3;
    if (!m_drw || !m_drw->Active()) {
        if (writing)
            NewRecord.Clear();
        G_DB_ERRTEXT = QStringLiteral("Tables: no active data reader/writer");
        return;
    }
    try {
        // A changed alias or table would otherwise be read on the old channel.
        const bool fresh = m_search.Stat == 0 || m_search.Src != source || m_definedAlias != Alias
                           || m_definedTable != m_tableName;
        if (fresh && !defineChannel(source, index))
            mode = -1;
        switch (mode) {
        case 0:
            setKeyMarks(index);
            readFirst();
            break;
        case 1: stepNext(fresh, index); break;
        case 3:
            prepareWriter(source);
            WriteRecord(index);
            break;
        case 5:
            setKeyMarks(index);
            readFirst();
            if (m_srcMsg == smsgOk)
                DeleteRecord();
            break;
        default: break;
        }
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        m_srcMsg = smsgFail;
        recordFailure(e.message());
    } catch (const platform::db::DbError &e) {
        m_srcMsg = smsgFail;
        recordFailure(e.message());
    }
    // Also after a failure: the next write starts from an empty record.
    if (writing)
        NewRecord.Clear();
}

bool GDSReadTables::defineChannel(GSource source, int index)
{
    m_search.Stat = 0;
    m_search.SetSearch(source, 0, 1, 1, 0, 0);
    m_definedAlias = Alias;
    m_definedTable = m_tableName;
    m_drw->DefineChannel(this, m_search, Alias, m_tableName, kNoDriver, atTable);
    const platform::db::TableCursor *table = m_drw->ChannelTable(channel());
    if (!table || !table->isOpen()) {
        // Left at 0, so the next operation tries the definition again.
        m_search.Stat = 0;
        return false;
    }
    m_marks->Search.CopySearch(&m_search);
    m_marks->InitMarks(index);
    m_reader->RecNo = 0;
    m_reader->RecCount = 0;
    m_search.Stat = 1;
    return true;
}

void GDSReadTables::stepNext(bool freshChannel, int index)
{
    GDRW &drw = *m_drw;
    const int k = channel();
    platform::db::TableCursor *table = drw.ChannelTable(k);
    const GDBTableProperty *desc = drw.DBTabList.Desc(k);
    // The walk goes by the index asked for, whatever index a find left set.
    if (table && desc && index >= 0 && index < desc->IndexDesc.size() && table->index() != index)
        table->setIndex(index);

    const QStringList fields = indexFields(index);
    drw.SqlPar.ClearSqlParam();
    drw.ValComp.Clear();
    for (int i = 0; i < m_keyValues.size() && i < fields.size(); ++i) {
        const GDBFieldDsc *field = desc ? desc->Field(fields.at(i)) : nullptr;
        const platform::db::FieldType type = field ? field->DataType : platform::db::FieldType::String;
        // The table seeks by the stored form: text without trailing blanks.
        drw.ValComp.AddValue(SqlKeyValue(fields.at(i), type, m_keyValues.at(i)));
    }
    m_search.Typ = 1;
    m_search.Dir = 4;
    m_search.Stat = 1;
    drw.DBSSearch(m_search);
    m_search.Stat = 1;
    if (freshChannel) {
        m_search.Dir = 2;
        // The nearest find falls back on the last row when every key is
        // smaller; then no row stands at or after the key values.
        table = drw.ChannelTable(k);
        if (table && table->isOpen() && !table->isEmpty() && !table->eof())
            m_srcMsg = smsgOk;
        return;
    }
    const int before = drw.GetRecNo(k);
    m_search.Dir = 2;
    drw.DBSSearch(m_search);
    m_search.Stat = 1;
    const int after = drw.GetRecNo(k);
    m_srcMsg = before != after ? smsgOk : smsgFail;
}

void GDSReadTables::setKeyMarks(int index)
{
    GMRKVonBis &marks = *m_marks;
    const int count = int(m_keyValues.size());
    if (marks.MFld.isEmpty() || count >= marks.MFld.size() || marks.Vz != index)
        marks.InitMarks(index);
    for (int i = int(marks.MFld.size()) - 1; i >= count; --i)
        marks.DeleteKeyField(i);
    for (int i = 0; i < count && i < marks.MFld.size(); ++i) {
        marks.MVon.PutValue(i, m_keyValues.at(i));
        marks.MBis.PutValue(i, m_keyValues.at(i));
    }

    GDSReadVonBis &reader = *m_reader;
    reader.TableName = m_tableName;
    reader.AliasName = Alias;
    reader.KanalSource = m_search.Src;
    reader.KanalDestin = seNo;
    reader.SetMrk(marks);
    reader.Source = troTable;
    reader.AccessKind = atTable;
}

void GDSReadTables::readFirst()
{
    m_search.Typ = 1;
    GDSReadVonBis &reader = *m_reader;
    reader.Ende = 0;
    // Every find positions anew at the from values; a range reader that had
    // read before would step on from where it stands instead.
    reader.RecNo = 0;
    reader.ReadNextInRange();
    if (reader.Ende != 5) {
        reader.Search.Dir = 2;
        m_srcMsg = smsgOk;
    }
}

void GDSReadTables::prepareWriter(GSource source)
{
    GDSChangeData &writer = *m_writer;
    if (m_writerSource == source && m_writerAlias == Alias && m_writerTable == m_tableName)
        return;
    writer.Clear();
    m_writerSource = seNo;
    writer.SetDRW(m_drw);
    writer.SrcKanal = seNo;
    writer.DstKanal = source;
    writer.DstAliasName = Alias;
    writer.DstTabName = m_tableName;
    writer.DstObject = troTable;
    try {
        writer.OpenDestination();
    } catch (...) {
        writer.Clear();
        throw;
    }
    m_writerSource = source;
    m_writerAlias = Alias;
    m_writerTable = m_tableName;
}

void GDSReadTables::WriteRecord(int index)
{
    m_srcMsg = smsgFail;
    if (!m_drw)
        return;
    GDSChangeData &writer = *m_writer;
    const QStringList fields = indexFields(index);
    writer.FldNames = fields;
    writer.FldValues.Clear();
    bool complete = !fields.isEmpty();
    for (const QString &name : fields) {
        if (const GParam *param = findValue(NewRecord, name)) {
            writer.FldValues.AddValue(valueOf(*param));
        } else {
            ShowMessage(QStringLiteral("Write Record\nFieldname \"%1\" not defined!").arg(name));
            complete = false;
        }
    }
    // Without every index field the row is not known, and the values would
    // no longer line up with their names: nothing is written.
    if (!complete)
        return;
    for (int i = 0; i < NewRecord.Count(); ++i) {
        const GParam *param = NewRecord.Items(i);
        if (indexOfName(fields, param->Name) >= 0)
            continue;
        writer.FldNames.append(param->Name);
        writer.FldValues.AddValue(valueOf(*param));
    }
    if (writer.ExecuteChange() && writer.ErrorState == 0)
        m_srcMsg = smsgOk;
}

void GDSReadTables::DeleteRecord()
{
    m_srcMsg = smsgFail;
    if (!m_drw)
        return;
    // Msg 1 makes a failure raise the local flag; the caller's G_DB_ERROR
    // stays as it was, G_DB_ERRTEXT names the failure.
    int failed = 0;
    try {
        m_search.Typ = 4;
        m_search.Stat = 1;
        m_search.Msg = 1;
        m_drw->DBSSearch(m_search, failed);
        if (!failed) {
            m_search.Typ = 5;
            m_search.Stat = 1;
            m_drw->DBSSearch(m_search, failed);
        }
    } catch (const GAbort &) {
        m_search.Msg = 0;
        throw;
    } catch (...) {
        failed = 1;
    }
    m_search.Msg = 0;
    m_search.Stat = 1;
    if (!failed)
        m_srcMsg = smsgOk;
}

QStringList GDSReadTables::indexFields(int index) const
{
    const GDBTableProperty *desc = m_drw ? m_drw->DBTabList.Desc(channel()) : nullptr;
    if (!desc || index < 0 || index >= desc->IndexDesc.size())
        return {};
    return desc->IndexDesc.at(index).Fields;
}

void GDSReadTables::recordFailure(const QString &message)
{
    int ignored = 0;
    GSearch search = m_search;
    search.Msg = 0;
    if (m_drw)
        m_drw->SetDBError(search, message, ignored);
    else
        G_DB_ERRTEXT = message;
}
