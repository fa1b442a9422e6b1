#include "gdsadmparam.h"

#include "gdrw.h"
#include "gerrors.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QRegularExpression>

using platform::db::DataSet;
using platform::db::DbError;


namespace {

// The parameter table's columns by position; reads take them so.
enum Column {
    colUserName = 0,
    colVerwend = 1,
    colMaster = 2,
    colLfdnr = 3,
    colSlave = 4,
    colIniVal = 5,
    colIniTyp = 6,
    colComment = 7,
    colReferenz = 8,
    columnCount = 9,
};

// The key fields of a write, in the order the writer gets their values.
const QStringList kWriteKeyFields = {
    QStringLiteral("username"), QStringLiteral("verwend"), QStringLiteral("master"),  QStringLiteral("lfdnr"),
    QStringLiteral("slave"),    QStringLiteral("inityp"),  QStringLiteral("referenz"),
};

// The lines of a memo text as a string list takes them: CR LF, LF or CR end
// a line, empty lines stay, a final line break starts no further line.
QStringList memoLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString columnText(const DataSet &ds, int column)
{
    const QVariant value = ds.value(column);
    return value.isNull() ? QString() : value.toString();
}

// The last line of a data-error text: the engine's message without the
// "Channel: Table:" head.
QString errorMessage()
{
    const qsizetype lineEnd = G_DB_ERRTEXT.lastIndexOf(QLatin1Char('\n'));
    return lineEnd < 0 ? G_DB_ERRTEXT : G_DB_ERRTEXT.mid(lineEnd + 1);
}

}  // namespace

GDSAdmParam::GDSAdmParam(QObject *owner)
    : m_owner(owner), m_ownTree(std::make_unique<GSectionTree>()), m_tree(m_ownTree.get())
{
    Clear();
}

GDSAdmParam::~GDSAdmParam() = default;

void GDSAdmParam::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_writer.SetDRW(drw);
    m_log.SetDRW(drw);
}

void GDSAdmParam::SetMsgBar(GMessageSink *msgBar)
{
    m_msgBar = msgBar;
    m_writer.SetMsgBar(msgBar);
    m_log.SetMsgBar(msgBar);
}

void GDSAdmParam::SetTREObject(GSectionTree *tree)
{
    m_tree = tree ? tree : m_ownTree.get();
    // The set in hand may belong to the other tree; GetParam selects anew.
    m_pal = nullptr;
}

void GDSAdmParam::Clear()
{
    IniValue.clear();
    IniComment.clear();
    StrValue.clear();
    StrComment.clear();
    First = true;
    Generell = true;
    Alias.clear();
    Table.clear();
    Verwend.clear();
    Master.clear();
    Slave.clear();
    IniTyp.clear();
    Referenz.clear();
    Lfdnr = 0;
    UserName = G_USERGRP;
    Search.SetSearch(Source, 0, 1, 1, 1, 1);
}

void GDSAdmParam::Assign(const GDSAdmParam *other)
{
    if (!other || other == this)
        return;
    IniValue = other->IniValue;
    IniComment = other->IniComment;
    First = other->First;
    Generell = other->Generell;
    Alias = other->Alias;
    Table = other->Table;
    Source = other->Source;
    UserName = other->UserName;
    Verwend = other->Verwend;
    Master = other->Master;
    Lfdnr = other->Lfdnr;
    Slave = other->Slave;
    IniTyp = other->IniTyp;
    Referenz = other->Referenz;
    Search = other->Search;
    SetMsgBar(other->m_msgBar);
}

// ---- Reading rows ---------------------------------------------------------------

DataSet *GDSAdmParam::channelDataSet() const
{
    if (!m_drw)
        return nullptr;
    const GDBTableProperty *desc = m_drw->DBTabList.Desc(Search.Kanal);
    if (!desc)
        return nullptr;
    if (desc->AccessType == atQuery)
        return m_drw->ChannelQuery(Search.Kanal);
    if (desc->AccessType == atTable)
        return m_drw->ChannelTable(Search.Kanal);
    return nullptr;
}

// The first three fields of the channel's current index, which a selection
// compares; the table's documented names while the channel is not described.
QStringList GDSAdmParam::keyFieldNames() const
{
    QStringList names = {QStringLiteral("username"), QStringLiteral("verwend"), QStringLiteral("master")};
    const GDBTableProperty *desc = m_drw ? m_drw->DBTabList.Desc(Search.Kanal) : nullptr;
    if (desc && desc->CurrentIndex >= 0 && desc->CurrentIndex < desc->IndexDesc.size()) {
        const QStringList &fields = desc->IndexDesc.at(desc->CurrentIndex).Fields;
        for (int i = 0; i < names.size() && i < fields.size(); ++i)
            names[i] = fields.at(i);
    }
    return names;
}

// A write through the record writer turns the parameter channel into a table
// channel; a selection needs its query again, on the same alias and table.
bool GDSAdmParam::ensureQueryChannel()
{
    const GDBTableProperty *desc = m_drw->DBTabList.Desc(Search.Kanal);
    if (!desc)
        return false;
    if (desc->AccessType == atQuery)
        return true;
    if (desc->AccessType != atTable)
        return false;
    GSearch prepare;
    prepare.SetSearch(Search.Src, 0, 1, 1, -1, 0);
    const QString alias = m_drw->GetChannelAlias(Search.Kanal);
    const QString table = m_drw->GetChannelTable(Search.Kanal);
    int flag = 0;
    try {
        m_drw->DefineChannel(m_owner, prepare, alias, table, QStringLiteral("none"), atQuery);
    } catch (const DbError &e) {
        G_DB_ERRTEXT = e.message();
        flag = 1;
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        G_DB_ERRTEXT = e.message();
        flag = 1;
    }
    return !flag && m_drw->DBTabList.Desc(Search.Kanal)->AccessType == atQuery;
}

// Opens the channel on the rows of the key in key order. An empty value
// compares nothing, so it matches every value of its field. The values are
// compared as plain text: LIKE's wildcards in them match only themselves.
bool GDSAdmParam::openSelection(const QString &userName, const QString &verwend, const QString &master)
{
    if (!m_drw || !m_drw->Active() || !ensureQueryChannel())
        return false;
    const QStringList keys = keyFieldNames();
    const QString values[] = {userName, verwend, master};
    GSQLParam &par = m_drw->SqlPar;
    par.ClearSqlParam();
    par.Mode = QStringLiteral("S0000");
    par.DestField.append(QStringLiteral("*"));
    par.SrcTable.append(m_drw->GetChannelTable(Search.Kanal));
    for (int i = 0; i < 3; ++i) {
        if (values[i].isEmpty())
            continue;
        par.CmpField.append(keys.at(i));
        par.CmpFieldVal.AddValue(values[i]);
    }
    par.SetExactCompare(m_drw->DBTabList, Search.Kanal);
    const GDBTableProperty *desc = m_drw->DBTabList.Desc(Search.Kanal);
    if (desc && desc->CurrentIndex >= 0 && desc->CurrentIndex < desc->IndexDesc.size())
        par.Sort = desc->IndexDesc.at(desc->CurrentIndex).Fields;
    else
        par.Sort = keys + QStringList{QStringLiteral("lfdnr")};

    Search.Typ = 1;
    Search.Dir = 4;
    Search.Stat = 0;
    int flag = 0;
    m_drw->DBSSearch(Search, flag);
    if (flag)
        G_DB_ERROR = 1;
    return !flag;
}

GDSAdmParam::RowKey GDSAdmParam::currentRowKey() const
{
    const DataSet *ds = channelDataSet();
    if (!ds || !ds->isOpen() || ds->isEmpty())
        return {};
    return {columnText(*ds, colUserName), columnText(*ds, colVerwend), columnText(*ds, colMaster)};
}

// The row under the cursor belongs to the selection of the store's key: the
// group always, usage code and set name where they are given.
bool GDSAdmParam::currentRowIsHit() const
{
    const DataSet *ds = channelDataSet();
    if (!ds || !ds->isOpen() || ds->isEmpty() || ds->fields().size() < columnCount)
        return false;
    const RowKey row = currentRowKey();
    return row.userName == UserName && (Verwend.isEmpty() || row.verwend == Verwend)
        && (Master.isEmpty() || row.master == Master);
}

void GDSAdmParam::takeCurrentRow()
{
    const DataSet &ds = *channelDataSet();
    UserName = columnText(ds, colUserName);
    Verwend = columnText(ds, colVerwend);
    Master = columnText(ds, colMaster);
    Lfdnr = ds.value(colLfdnr).toInt();
    Slave = columnText(ds, colSlave);
    IniTyp = columnText(ds, colIniTyp);
    Referenz = columnText(ds, colReferenz);
    const QString comment = columnText(ds, colComment);
    StrComment = comment.toUtf8();
    IniValue = memoLines(columnText(ds, colIniVal));
    IniComment = memoLines(comment);
    if (!m_pal)
        return;
    m_pal->UserName = UserName;
    m_pal->Verwend = Verwend;
    m_pal->Master = Master;
    m_pal->Lfdnr = Lfdnr;
    m_pal->Slave = Slave;
    m_pal->IniTyp = IniTyp;
    m_pal->Referenz = Referenz;
    m_pal->Clear();
    for (const QString &line : std::as_const(IniValue)) {
        GParam *param = m_pal->AddParam(QString(), QString(), QString(), 0);
        param->SetParamFromLine(line, 0);
    }
}

void GDSAdmParam::ReadParamRecord()
{
    Search.SetKanal();
    Search.Stat = 1;
    Found = false;
    if (!m_drw || !m_drw->Active())
        return;
    bool hit = false;
    if (First) {
        First = false;
        hit = openSelection(UserName, Verwend, Master) && currentRowIsHit();
        if (!hit && UserName != kAdminGroup) {
            UserName = kAdminGroup;
            hit = openSelection(UserName, Verwend, Master) && currentRowIsHit();
        }
    } else {
        Search.Typ = 1;
        Search.Dir = 2;
        Search.Stat = 1;
        m_drw->DBSSearch(Search);
        hit = Search.Stat != 5 && currentRowIsHit();
    }
    if (!hit)
        return;
    Found = true;
    takeCurrentRow();
}

void GDSAdmParam::ReadSection()
{
    const QString section = Slave;
    const int number = Lfdnr;
    for (;;) {
        ReadParamRecord();
        if (!Found)
            break;
        if (Slave == section && (number == 0 || Lfdnr == number))
            return;
        if (m_pal)
            m_pal->Clear();
    }
    Slave = section;
    Lfdnr = number;
}

// ---- The section tree -----------------------------------------------------------

bool GDSAdmParam::LoadParams(QObject *owner, const QString &verwend, const QString &master, const QString &section)
{
    m_tree->SetParentWindow(owner);
    m_pal = nullptr;
    m_tree->Clear();
    GSectionNode *root = m_tree->AddRoot(master);
    m_tree->GrowDepthFirst(root, [&](GSectionNode *node) { loadNode(node, verwend); });
    if (m_tree->Count() < 2)
        return false;
    return section.isEmpty() || selectSection(section);
}

// Reads the sections of the node's name as its children, then their own
// sections below each. A name already on the path from the root is not
// loaded again: sections that name each other would never end otherwise. A
// section without a name has none below it: the selection would take an
// empty master for any, and so every set of the usage.
void GDSAdmParam::loadNode(GSectionNode *node, const QString &verwend)
{
    if (node->Parent() && node->Text().isEmpty())
        return;
    Verwend = verwend;
    Master = node->Text();
    Lfdnr = 0;
    Slave.clear();
    First = true;
    for (;;) {
        auto set = std::make_unique<GParams>();
        m_pal = set.get();
        ReadParamRecord();
        m_pal = nullptr;
        if (!Found)
            break;
        const QString name = set->Slave;
        m_tree->AddChild(node, name, std::move(set));
    }
}

void GDSAdmParam::makeCurrent(GSectionNode *node)
{
    m_tree->SetCurrent(node);
    m_pal = node ? node->Object<GParams>() : nullptr;
}

bool GDSAdmParam::selectSection(const QString &section)
{
    for (GSectionNode *node = m_tree->GetFirstNode(); node; node = node->GetNext()) {
        if (node->Parent() && node->Text() == section) {
            makeCurrent(node);
            return true;
        }
    }
    return false;
}

bool GDSAdmParam::GetParam(const QString &section, const QString &key, QString &value)
{
    if ((!m_pal || m_pal->Slave != section) && !selectSection(section))
        return false;
    if (!m_pal)
        return false;
    GParam *param = nullptr;
    if (!m_pal->FindParam(key, QString(), param, 0))
        return false;
    value = ValueToText(param->Value);
    return true;
}

bool GDSAdmParam::NextSection(bool sameMaster, bool sameSection)
{
    GSectionNode *current = m_tree->Current();
    GSectionNode *next = current ? current->GetNextSibling() : nullptr;
    if (!next)
        return false;
    const GParams *currentSet = current->Object<GParams>();
    const GParams *nextSet = next->Object<GParams>();
    if (sameMaster && (!currentSet || !nextSet || nextSet->Master != currentSet->Master))
        return false;
    if (sameSection && next->Text() != current->Text())
        return false;
    makeCurrent(next);
    return true;
}

// ---- Writing and deleting -------------------------------------------------------

bool GDSAdmParam::reportFailure(const QString &what)
{
    const QString reason = errorMessage();
    if (auto *bar = dynamic_cast<GMessageWarningSink *>(m_msgBar)) {
        const QString key = UserName + QLatin1Char('/') + Verwend + QLatin1Char('/') + Master + QLatin1Char('/')
                          + QString::number(Lfdnr) + QLatin1Char('/') + Slave;
        bar->ShowMessageInBar(what + QStringLiteral(" (") + key + QStringLiteral("): ") + reason, 0, msWarnung);
    }
    return false;
}

// The row's stored KEY=VALUE lines, read by its key before it is written; none
// for a row that does not exist yet.
QStringList GDSAdmParam::storedLines(int channel, const QStringList &keyNames, const QStringList &keyValues)
{
    GSQLParam &par = m_drw->SqlPar;
    par.ClearSqlParam();
    par.Mode = QStringLiteral("S0000");
    par.SrcTable.append(m_writer.DstTabName);
    for (int i = 0; i < keyNames.size(); ++i) {
        par.DestField.append(keyNames.at(i));
        par.FieldVal.AddValue(keyValues.at(i));
    }
    m_drw->SetKeyFromValues(channel);
    GSearch find;
    find.SetSearch(m_writer.DstKanal, 0, 1, 3, 1, 0);
    int flag = 0;
    m_drw->DBSSearch(find, flag);
    QStringList lines;
    if (!flag && find.RecordFound)
        m_drw->GetMemoField(channel, QStringLiteral("inival"), colIniVal, lines);
    return lines;
}

bool GDSAdmParam::writeRow(int flag)
{
    if (!m_drw || !m_drw->Active()) {
        G_DB_ERRTEXT = NotActiveText();
        return false;
    }
    if (flag == 1) {
        if (!m_pal) {
            G_DB_ERRTEXT = InLanguage(QStringLiteral("Keine Parameterliste, aus der der Schlüssel genommen werden kann"),
                                      QStringLiteral("No parameter list to take the key from"));
            return false;
        }
        UserName = m_pal->UserName;
        Verwend = m_pal->Verwend;
        Master = m_pal->Master;
        Lfdnr = m_pal->Lfdnr;
        Slave = m_pal->Slave;
        IniTyp = m_pal->IniTyp;
        Referenz = m_pal->Referenz;
    }

    // The lines first: a list that cannot be written as lines must not empty
    // the row's stored ones.
    QByteArray stream;
    if (m_pal) {
        if (!m_pal->SaveParamLines(stream)) {
            G_DB_ERRTEXT = InLanguage(QStringLiteral("Die Parameterliste kann nicht als KEY=VALUE-Zeilen geschrieben werden"),
                                      QStringLiteral("The parameter list cannot be written as KEY=VALUE lines"));
            return false;
        }
    } else {
        for (const QString &line : std::as_const(IniValue))
            stream += (line + QStringLiteral("\r\n")).toUtf8();
    }
    const QString newText = QString::fromUtf8(stream);

    m_writer.Clear();
    m_writer.SrcKanal = seNo;
    if (Alias.isEmpty() && Table.isEmpty()) {
        m_writer.DstKanal = Search.Src;
        m_writer.DstAliasName = m_drw->GetChannelAlias(Search.Kanal);
        m_writer.DstTabName = m_drw->GetChannelTable(Search.Kanal);
    } else {
        m_writer.DstKanal = Source;
        m_writer.DstAliasName = Alias;
        m_writer.DstTabName = Table;
    }
    m_writer.DstObject = troTable;
    m_writer.Owner = m_owner;
    m_writer.OpenDestination();
    const int channel = SourceChannel(m_writer.DstKanal);
    const GDBTableProperty *desc = m_drw->DBTabList.Desc(channel);
    if (!desc || desc->AccessType != atTable || !m_drw->ChannelTable(channel)
        || !m_drw->ChannelTable(channel)->isOpen())
        return false;

    const QStringList keyValues = {UserName, Verwend, Master, QString::number(Lfdnr), Slave, IniTyp, Referenz};
    // The old lines are read under the write lock, so the change log names
    // the lines this write replaces, not those before another program's write.
    platform::db::WriteTransaction transaction(m_drw->ChannelDatabase(channel));
    const QStringList oldLines = storedLines(channel, kWriteKeyFields, keyValues);

    // The memos go into the row in the same post as the key, so a row is
    // never left with its key but without its lines.
    m_writer.FldNames = kWriteKeyFields + QStringList{QStringLiteral("inival")};
    for (const QString &value : keyValues)
        m_writer.FldValues.AddValue(value);
    m_writer.FldValues.AddValue(newText);
    if (flag == 0) {
        m_writer.FldNames.append(QStringLiteral("Kommentar"));
        m_writer.FldValues.AddValue(QString::fromUtf8(StrComment));
    }
    if (!m_writer.ExecuteChange() || m_writer.ErrorState > 0)
        return false;
    transaction.commit();

    // Logged once the row holds the change, so the log never tells of a
    // change that did not happen.
    m_log.WriteLog(kLogStatus, GLogEvent::ChangeParam, G_LOGCAV_NAME, G_LOGCOMP_NAME,
                   ChangeParamLogText(m_writer.DstAliasName, m_writer.DstTabName, keyValues, oldLines,
                                      memoLines(newText)));
    return true;
}

bool GDSAdmParam::WriteParamRecord(int flag)
{
    bool written = false;
    try {
        written = writeRow(flag);
    } catch (const DbError &e) {
        G_DB_ERRTEXT = e.message();
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        G_DB_ERRTEXT = e.message();
    }
    m_writer.ErrorState = 0;
    if (written)
        return true;
    G_DB_ERROR = 1;
    return reportFailure(InLanguage(QStringLiteral("Parametersatz nicht geschrieben"),
                                    QStringLiteral("Parameter record not written")));
}

bool GDSAdmParam::DeleteRecord()
{
    if (!m_drw || !m_drw->Active()) {
        G_DB_ERRTEXT = NotActiveText();
        return false;
    }
    const GSearch saved = Search;
    Search.Typ = 4;
    Search.Stat = 1;
    Search.Msg = 1;
    int flag = 0;
    m_drw->DBSSearch(Search, flag);
    Search = saved;
    if (!flag)
        return true;
    G_DB_ERROR = 1;
    return reportFailure(InLanguage(QStringLiteral("Parametersatz nicht gelöscht"),
                                    QStringLiteral("Parameter record not deleted")));
}

// Only the rows of the given group are selected (never the "ADMIN"
// defaults of a group that has none); the loop ends when the selection is
// empty or past its last row, at a row that does not match (the cursor of a
// table walk passes into other sets), or when a delete fails.
bool GDSAdmParam::DeleteParamRecords(const QString &userGroup, const QString &verwend, const QString &master,
                                     const QString &, const QString &)
{
    Verwend = verwend;
    Master = master;
    Lfdnr = 0;
    Slave.clear();
    First = false;
    Found = false;
    Search.SetKanal();
    if (!m_drw || !m_drw->Active())
        return false;
    if (!openSelection(userGroup, verwend, master))
        return reportFailure(InLanguage(QStringLiteral("Parametersätze nicht gelöscht"),
                                        QStringLiteral("Parameter records not deleted")));
    const DataSet *ds = channelDataSet();
    auto matches = [&](const RowKey &row) {
        return (userGroup.isEmpty() || row.userName == userGroup) && (verwend.isEmpty() || row.verwend == verwend)
            && (master.isEmpty() || row.master == master);
    };
    while (ds && ds->isOpen() && !ds->isEmpty() && !ds->eof()) {
        const RowKey row = currentRowKey();
        if (!matches(row))
            break;
        Found = true;
        UserName = row.userName;
        Verwend = row.verwend;
        Master = row.master;
        if (!DeleteRecord())
            return false;
    }
    return true;
}
