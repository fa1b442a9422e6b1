// The reader/writer's channels: names, activation, defining, opening objects,
// reading descriptors, closing and freeing.

#include "gdrw.h"

#include "gdrwcolumns.h"
#include "gerrors.h"
#include "guiservice.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"

using platform::db::Connection;
using platform::db::DataSet;
using platform::db::DbError;
using platform::db::QueryCursor;
using platform::db::TableCursor;

int G_DB_ERROR = 0;
QString G_DB_ERRTEXT;

namespace {

// The channels the activation prepares: kind, alias and table property.
enum class AliasOf { Sys, Appl, Act };
struct DefaultChannel {
    int channel;
    GAccessType kind;
    AliasOf alias;
    QString GDRW::*table;
};

const DefaultChannel kDefaultChannels[] = {
    {1, atQuery, AliasOf::Sys, &GDRW::MsgSys},    {2, atQuery, AliasOf::Sys, &GDRW::TabSys},
    {3, atQuery, AliasOf::Sys, &GDRW::DocSys},    {4, atQuery, AliasOf::Sys, &GDRW::TabSys},
    {5, atQuery, AliasOf::Sys, &GDRW::TabSys},    {6, atQuery, AliasOf::Sys, &GDRW::TabSys},
    {8, atQuery, AliasOf::Sys, &GDRW::HlpTb03},   {10, atQuery, AliasOf::Sys, &GDRW::MsgSys},
    {11, atTable, AliasOf::Sys, &GDRW::TabSys},   {15, atQuery, AliasOf::Sys, &GDRW::IniSys},
    {17, atTable, AliasOf::Appl, &GDRW::TabAppl}, {19, atQuery, AliasOf::Sys, &GDRW::TabSys},
    {20, atTable, AliasOf::Act, &GDRW::TabAct},   {21, atTable, AliasOf::Act, &GDRW::TabAct0},
    {22, atQuery, AliasOf::Act, &GDRW::TabAct1},  {23, atTable, AliasOf::Act, &GDRW::TabAct2},
    {42, atQuery, AliasOf::Appl, &GDRW::ErrSys},
};

const QString &orKept(const QString &configured, const QString &kept)
{
    return configured.isEmpty() ? kept : configured;
}

// A text file's path: the directory (ending with "\") and the file name.
QString filePath(const GDBTableProperty &desc)
{
    QString dir = desc.AliasName;
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('\\')) && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('\\');
    return dir + desc.TableName;
}

}  // namespace

GDRW::GDRW(QObject *owner) : QObject(owner)
{
    SetDefaultNames();
    SqlPar.ValComp = &ValComp;
}

GDRW::~GDRW()
{
    m_active = false;
}

void GDRW::SetDefaultNames()
{
    DBSys = G_DB_SYS;
    DBAppl = G_DB_APPL;
    DBAct = G_DB_APPL;
    MsgSys = QStringLiteral("gmsg000");
    IniSys = QStringLiteral("gadm000");
    ErrSys = QStringLiteral("glog001");
    TabSys = QStringLiteral("gtab000");
    TabAppl = QStringLiteral("atab000");
    DocSys = QStringLiteral("gdoc000");
    HlpTb03 = QStringLiteral("ghlp0003");
    TabAct = QStringLiteral("gtab000");
    TabAct0.clear();
    TabAct1.clear();
    TabAct2.clear();
}

void GDRW::SetIniNames()
{
    DBSys = orKept(G_DB_SYS, DBSys);
    DBAppl = orKept(G_DB_APPL, DBAppl);
    DBAct = orKept(G_DB_ACT, DBAct.isEmpty() ? DBAppl : DBAct);
    MsgSys = orKept(G_MSG_ALLG, MsgSys);
    IniSys = orKept(G_INI_SYS, IniSys);
    ErrSys = orKept(G_ERR_SYS, ErrSys);
    TabSys = orKept(G_TAB_SYS, TabSys);
    TabAppl = orKept(G_TAB_APPL, TabAppl);
    DocSys = orKept(G_DOC_SYS, DocSys);
    HlpTb03 = orKept(G_HLP_TB003, HlpTb03);
    TabAct = orKept(G_TAB_ACT, TabAct);
    TabAct0 = G_TAB_ACT00.value(0);
    TabAct1 = G_TAB_ACT00.value(1);
    TabAct2 = G_TAB_ACT00.value(2);
}

void GDRW::SetActive(bool value)
{
    if (!value) {
        m_active = false;
        for (int c = 0; c < kChannelCount; ++c)
            FreeChannel(c);
        DBTabList.Clear();
        return;
    }
    for (int c = 0; c < kChannelCount; ++c)
        CloseChannel(c);
    m_active = true;
    DBTabList.Reset(kChannelCount);
    prepareDefaultChannels();
}

void GDRW::prepareDefaultChannels()
{
    QStringList failures;
    for (const DefaultChannel &row : kDefaultChannels) {
        const QString &table = this->*row.table;
        if (table.isEmpty())
            continue;
        const QString &alias = row.alias == AliasOf::Sys ? DBSys : row.alias == AliasOf::Appl ? DBAppl : DBAct;
        Search.SetSearch(seSysTab, 0, 1, 1, -1, 0);
        Search.Kanal = row.channel;
        try {
            DefineChannel(this, Search, alias, table, QStringLiteral("none"), row.kind);
        } catch (const DbError &e) {
            failures.append(unprepared(row.channel, alias, table, e.message()));
        } catch (const GAbort &) {
            throw;
        } catch (const GError &e) {
            failures.append(unprepared(row.channel, alias, table, e.message()));
        }
    }
    if (!failures.isEmpty())
        ShowMessage(InLanguage(QStringLiteral("Einige Datenkanäle konnten nicht vorbereitet werden:\n"),
                               QStringLiteral("Some data channels could not be prepared:\n"))
                    + failures.join(QLatin1Char('\n')));
}

// A default channel that could not be prepared stays undefined; the failure
// is recorded and named in the activation's message.
QString GDRW::unprepared(int channel, const QString &alias, const QString &table, const QString &message)
{
    G_DB_ERRTEXT = QStringLiteral("Channel:%1 Table:%2\r\n%3").arg(channel).arg(table, message);
    FreeChannel(channel);
    *DBTabList.Desc(channel) = GDBTableProperty();
    return InLanguage(QStringLiteral("Alias %1, Tabelle %2: %3"), QStringLiteral("Alias %1, table %2: %3"))
        .arg(alias, table, message);
}

void GDRW::DefineChannel(QObject *, GSearch &search, const QString &alias, const QString &table,
                         const QString &driver, GAccessType kind)
{
    GDBTableProperty *desc = DBTabList.Desc(search.Kanal);
    if (!desc)
        return;
    desc->FieldDesc.clear();
    desc->IndexDesc.clear();
    desc->AccessType = kind;
    desc->AliasName = alias;
    desc->TableName = table;
    desc->DriverName = driver;
    DBSSearch(search, G_DB_ERROR);
}

void GDRW::OpenChannelAs(QObject *owner, const QString &alias, const QString &table, const QString &driver,
                         GSearch &search, GAccessType kind)
{
    search.SetSearch(search.Src, 0, 0, 0, 0, 0);
    DefineChannel(owner, search, alias, table, driver, kind);
}

void GDRW::CloseChannel(int channel)
{
    Channel *ch = channelAt(channel);
    if (!ch)
        return;
    if (GDBTableProperty *desc = DBTabList.Desc(channel))
        desc->DetachRecordCounter();
    try {
        if (ch->query)
            ch->query->close();
    } catch (...) {
    }
    try {
        if (ch->table)
            ch->table->close();
    } catch (...) {
    }
    try {
        if (ch->textFile)
            ch->textFile->CloseFile();
    } catch (...) {
    }
    ch->fileAtEnd = false;
}

void GDRW::FreeChannel(int channel)
{
    Channel *ch = channelAt(channel);
    if (!ch)
        return;
    CloseChannel(channel);
    if (ch->dataSource) {
        ch->dataSource->SetDataSet(nullptr);
        ch->dataSource->SetEnabled(false);
    }
    // The cursors hold the connection; letting them go lets the database go.
    ch->query.reset();
    ch->table.reset();
    ch->database.reset();
    ch->databaseAlias.clear();
    ch->openFailure.clear();
    ch->lastSelect.clear();
    ch->lastSelectValues.clear();
    ch->columns.reset();
}

GDRW::Channel *GDRW::channelAt(int channel)
{
    if (channel < 0 || channel >= kChannelCount)
        return nullptr;
    return &m_channels[static_cast<size_t>(channel)];
}

const GDRW::Channel *GDRW::channelAt(int channel) const
{
    if (channel < 0 || channel >= kChannelCount)
        return nullptr;
    return &m_channels[static_cast<size_t>(channel)];
}

GAccessType GDRW::kindOf(int channel) const
{
    const GDBTableProperty *desc = DBTabList.Desc(channel);
    return desc ? desc->AccessType : atQuery;
}

DataSet *GDRW::dataSetOf(int channel) const
{
    const Channel *ch = channelAt(channel);
    if (!ch)
        return nullptr;
    switch (kindOf(channel)) {
    case atQuery: return ch->query.get();
    case atTable: return ch->table.get();
    default: return nullptr;
    }
}

QueryCursor *GDRW::ChannelQuery(int channel) const
{
    const Channel *ch = channelAt(channel);
    return ch ? ch->query.get() : nullptr;
}

TableCursor *GDRW::ChannelTable(int channel) const
{
    const Channel *ch = channelAt(channel);
    return ch ? ch->table.get() : nullptr;
}

GDataSource *GDRW::ChannelDataSource(int channel) const
{
    const Channel *ch = channelAt(channel);
    return ch ? ch->dataSource.get() : nullptr;
}

GTextDatei *GDRW::ChannelTextFile(int channel) const
{
    const Channel *ch = channelAt(channel);
    return ch ? ch->textFile.get() : nullptr;
}

std::shared_ptr<Connection> GDRW::ChannelDatabase(int channel) const
{
    const Channel *ch = channelAt(channel);
    return ch ? ch->database : nullptr;
}

QString GDRW::GetChannelAlias(int channel) const
{
    const GDBTableProperty *desc = DBTabList.Desc(channel);
    return desc ? desc->AliasName : QString();
}

QString GDRW::GetChannelTable(int channel) const
{
    const GDBTableProperty *desc = DBTabList.Desc(channel);
    return desc ? desc->TableName : QString();
}

int GDRW::GetFieldSize(int channel, const QString &fieldName) const
{
    const GDBTableProperty *desc = DBTabList.Desc(channel);
    const GDBFieldDsc *field = desc ? desc->Field(fieldName) : nullptr;
    return field ? field->Size : 0;
}

QString GDRW::FittedToField(int channel, const QString &fieldName, const QString &text) const
{
    int size = GetFieldSize(channel, fieldName);
    // SetFieldValue finds a field named in another case too (as the data
    // set finds names): the value goes there, so it is cut to that size.
    if (const DataSet *ds = size > 0 ? nullptr : dataSetOf(channel)) {
        const int i = ds->fieldIndex(fieldName);
        size = i >= 0 ? ds->fields().at(i).size : 0;
    }
    if (size <= 0)
        return text;
    // The field counts characters, and one of two UTF-16 units is one
    // character: cut by units, a name that fits would lose its end. At the
    // cut CutToLength still leaves out a letter whose marks would go.
    return CutToLength(text, int(CharacterUnits(text, size)));
}

void GDRW::ClearFileRecord(int channel)
{
    if (kindOf(channel) != atFile)
        return;
    if (GTextDatei *file = ChannelTextFile(channel))
        file->RecValue().clear();
}

void GDRW::createObjects(int channel)
{
    Channel &ch = *channelAt(channel);
    const GDBTableProperty &desc = *DBTabList.Desc(channel);
    if (desc.AccessType == atFile) {
        if (!ch.textFile)
            ch.textFile = std::make_unique<GTextDatei>();
    } else {
        ch.openFailure.clear();
        // The registry takes an alias written exactly as asked before one
        // that differs in case only, so another spelling may name another
        // database: the channel keeps its objects only on the same file.
        if (!ch.database || ch.databaseAlias != desc.AliasName) {
            std::shared_ptr<Connection> database;
            const auto letGo = [&] {
                DBTabList.Desc(channel)->DetachRecordCounter();
                if (ch.dataSource)
                    ch.dataSource->SetDataSet(nullptr);
                ch.query.reset();
                ch.table.reset();
                ch.database.reset();
                ch.databaseAlias.clear();
                ch.lastSelect.clear();
                ch.lastSelectValues.clear();
            };
            try {
                database = Connection::openAlias(desc.AliasName);
            } catch (const DbError &error) {
                // Kept, the former database would take what is meant for the
                // alias; a write that comes all the same tells why it has none.
                letGo();
                ch.openFailure = error.message();
                throw;
            } catch (...) {
                letGo();
                throw;
            }
            if (!ch.database || database->filePath() != ch.database->filePath())
                letGo();
            ch.database = database;
            ch.databaseAlias = desc.AliasName;
        }
        if (desc.AccessType == atQuery && !ch.query)
            ch.query = std::make_unique<QueryCursor>(ch.database);
        if (!desc.TableName.isEmpty()) {
            const QString wanted = platform::db::foldAsciiCase(platform::db::baseTableName(desc.TableName));
            if (!ch.table || platform::db::foldAsciiCase(ch.table->definition().name) != wanted) {
                if (ch.dataSource && ch.dataSource->DataSet() == ch.table.get())
                    ch.dataSource->SetDataSet(nullptr);
                ch.table.reset();
                // The select run on the former table is not one of this table.
                ch.lastSelect.clear();
                ch.lastSelectValues.clear();
                ch.table = std::make_unique<TableCursor>(ch.database, desc.TableName);
            }
        }
    }
    if (!ch.dataSource) {
        ch.dataSource = std::make_unique<GDataSource>();
        ch.dataSource->setObjectName(QStringLiteral("SearchDTSource%1").arg(channel));
    }
    ch.dataSource->SetEnabled(true);
    ch.dataSource->SetDataSet(dataSetOf(channel));
}

void GDRW::readDescriptors(int channel, const GSearch &)
{
    Channel &ch = *channelAt(channel);
    GDBTableProperty &desc = *DBTabList.Desc(channel);
    const platform::db::TableDef &def = ch.database->table(desc.TableName);
    desc.FieldDesc.clear();
    desc.FieldDesc.reserve(def.fields.size());
    for (const platform::db::FieldDef &f : def.fields) {
        GDBFieldDsc dsc;
        dsc.FieldName = f.name;
        dsc.DataType = f.type;
        dsc.TypeName = FieldTypeName(f.type);
        dsc.FieldClass = FieldClassName(f.type);
        dsc.Size = f.size;
        desc.FieldDesc.append(dsc);
    }
    desc.IndexDesc.clear();
    // Index descriptors stand at their index numbers, 0 the primary key: a
    // table without one (made by another program) gets an empty entry
    // there, so that its secondary index is not taken for the key that
    // finds one row.
    if (!def.hasPrimaryKey())
        desc.IndexDesc.append(GDBIndex());
    for (const platform::db::IndexDef &index : def.indexes) {
        GDBIndex idx;
        idx.Fields = index.fields;
        desc.IndexDesc.append(idx);
    }
}

// Opens the file, reads its line of field names and leaves it standing on
// the first record. Throws GAbort when the file cannot be read.
void GDRW::readFileDescriptors(int channel, const GSearch &search)
{
    Channel &ch = *channelAt(channel);
    GDBTableProperty &desc = *DBTabList.Desc(channel);
    GTextDatei &file = *ch.textFile;
    const QString separator = search.Separator.isEmpty() ? FieldSeparator : search.Separator;
    file.CloseFile();
    file.SetFileName(filePath(desc));
    desc.FieldDesc.clear();
    desc.IndexDesc.clear();
    file.FldNames().clear();
    file.RecValue().clear();
    if (!file.OpenFile(0))
        throw GDatabaseError(QStringLiteral("DBSCreateTableInformation Fehler bei OpenFile bei Kanal %1").arg(channel));
    ch.fileAtEnd = file.ReadLine();
    QStringList names;
    SplitStr(file.RecLine(), separator, names);
    file.FldNames() = names;
    for (const QString &name : names) {
        GDBFieldDsc dsc;
        dsc.FieldName = name;
        dsc.DataType = platform::db::FieldType::String;
        dsc.TypeName = QStringLiteral("String");
        dsc.FieldClass = FieldClassName(dsc.DataType);
        dsc.Size = 30;
        desc.FieldDesc.append(dsc);
    }
    GDBIndex idx;
    idx.Fields = names.mid(0, 4);
    desc.IndexDesc.append(idx);
    desc.DriverName = QStringLiteral("file");
}
