#include "ghlpfldlist.h"

#include "gdrw.h"
#include "gdsadmparam.h"
#include "gerrors.h"
#include "gmessagebar.h"
#include "gparams.h"
#include "gvardefinition.h"
#include "gwindowstyle.h"
#include "ubasfkt.h"

#include "platform/db/database.h"

#include <memory>

namespace {

const QString kUserVariable = QStringLiteral("GVXAADMUSER");
const QString kVerwendVariable = QStringLiteral("GVXAADMVERWEND");
const QString kMasterVariable = QStringLiteral("GVXAADMMASTER");
const QString kSlaveVariable = QStringLiteral("GVXAADMSLAVE");

// The text of a parameter's value; values of a section are texts.
QString valueText(const GParam &param)
{
    return ValueToText(param.Value);
}

// The first column of a list value: the text before the first separator.
QString firstColumn(const QString &entry, const QString &separator)
{
    QStringList parts;
    SplitStr(entry, separator, parts);
    return parts.isEmpty() ? QString() : parts.first();
}

}  // namespace

GHLPFldList::GHLPFldList(QObject *owner) : QObject(owner) {}

GHLPFldList::~GHLPFldList() = default;

GDRW *GHLPFldList::DRW() const
{
    return m_drw;
}

void GHLPFldList::SetDRW(GDRW *drw)
{
    m_drw = drw;
}

void GHLPFldList::SetVarServ(GVARDefinition *varServ)
{
    m_varServ = varServ;
}

GMessageBar *GHLPFldList::MsgBar() const
{
    return m_msgBar;
}

void GHLPFldList::SetMsgBar(GMessageBar *msgBar)
{
    m_msgBar = msgBar;
}

void GHLPFldList::Assign(const GHLPFldList *other)
{
    if (!other || other == this)
        return;
    DstAlias = other->DstAlias;
    DstTable = other->DstTable;
    DstFields = other->DstFields;
    DstFieldComp = other->DstFieldComp;
    DstFieldOp = other->DstFieldOp;
    DstFieldVal.AssignValues(&other->DstFieldVal);
    HlpValList.AssignValues(&other->HlpValList);
    DstFieldSort = other->DstFieldSort;
    ListType = other->ListType;
    Separator = other->Separator;
}

void GHLPFldList::Clear()
{
    DstAlias.clear();
    DstTable.clear();
    DstFields.clear();
    DstFieldComp.clear();
    DstFieldOp.clear();
    DstFieldVal.Clear();
    DstFieldSort.clear();
    HlpValList.Clear();
    m_pal.Clear();
    ListType.clear();
}

// ---- Loading --------------------------------------------------------------------

void GHLPFldList::LoadFieldHelp()
{
    Clear();
    GDSAdmParam store(parent());
    store.SetDRW(m_drw);
    store.SetMsgBar(m_msgBar);
    GParams section;
    readDefinition(store, section);

    m_hlpType = hlptNo;
    m_foundCount = tfcNone;
    if (store.Found) {
        m_pal.UserName = section.UserName;
        m_pal.Verwend = section.Verwend;
        m_pal.Master = section.Master;
        m_pal.Lfdnr = section.Lfdnr;
        m_pal.Slave = section.Slave;
        m_pal.IniTyp = section.IniTyp;
        m_pal.Referenz = section.Referenz;
        m_hlpType = StrToHelpType(store.IniTyp);
    }
    if (DstTable.size() == 1)
        m_foundCount = tfcOne;
    else if (DstTable.size() > 1)
        m_foundCount = tfcMore;
    if (m_hlpType != hlptNo)
        m_foundCount = tfcOne;
}

void GHLPFldList::readDefinition(GDSAdmParam &store, GParams &section)
{
    store.SetPaL(&section);
    store.Verwend = Verwend;
    store.Master = Master;
    store.Slave = Slave;
    store.Lfdnr = 0;
    store.ReadSection();
    publishKey(store);
    // Only the definition read by the help key itself may point elsewhere: a
    // reference reached through a reference is taken as it is, so references
    // that name each other end.
    if (store.Found && store.IniTyp.toUpper() == kReferenceType)
        followReference(store, section);
    // A reference without target leaves no definition, not its own lines.
    if (store.Found)
        takeParameters(section);
}

void GHLPFldList::followReference(GDSAdmParam &store, GParams &section)
{
    QString userName = store.UserName;
    QString verwend = store.Verwend;
    QString master = store.Master;
    QString slave = store.Slave;
    const auto take = [&section](const QString &key, QString &target) {
        GParam *param = nullptr;
        if (section.FindParam(key, QString(), param, 0) && !valueText(*param).trimmed().isEmpty())
            target = valueText(*param);
    };
    take(QStringLiteral("USER"), userName);
    take(QStringLiteral("VERWEND"), verwend);
    take(QStringLiteral("MASTER"), master);
    take(QStringLiteral("SLAVE"), slave);

    store.UserName = expanded(userName).trimmed();
    store.Verwend = expanded(verwend).trimmed();
    store.Master = expanded(master).trimmed();
    store.Slave = expanded(slave).trimmed();
    store.Lfdnr = 0;
    store.First = true;
    store.ReadSection();
}

void GHLPFldList::takeParameters(GParams &section)
{
    for (int i = 0; i < section.Count(); ++i) {
        GParam &param = *section.Items(i);
        if (valueText(param).isEmpty())
            continue;
        const QString value = expanded(valueText(param)).trimmed();
        param.Value = value;
        if (param.Name == QLatin1String("TABLE"))
            DstTable.append(value);
        else if (param.Name == QLatin1String("FIELD"))
            DstFields.append(value);
        else if (param.Name == QLatin1String("FIELDCOMP"))
            DstFieldComp.append(value);
        else if (param.Name == QLatin1String("FIELDOP"))
            DstFieldOp.append(value);
        else if (param.Name == QLatin1String("FIELDVAL"))
            DstFieldVal.AddValue(value);
        else if (param.Name == QLatin1String("SORT"))
            DstFieldSort.append(value);
        else if (param.Name == QLatin1String("LISTTYPE"))
            ListType = value;
        auto copy = std::make_unique<GParam>();
        copy->AssignParam(&param);
        m_pal.AddParamItem(std::move(copy));
    }
}

QString GHLPFldList::expanded(const QString &text) const
{
    return m_varServ ? m_varServ->EvaluateVariables(text) : text;
}

void GHLPFldList::publishKey(const GDSAdmParam &store) const
{
    if (!m_varServ)
        return;
    m_varServ->SetVariable(kUserVariable, store.UserName);
    m_varServ->SetVariable(kVerwendVariable, store.Verwend);
    m_varServ->SetVariable(kMasterVariable, store.Master);
    m_varServ->SetVariable(kSlaveVariable, store.Slave);
}

// ---- Checking -------------------------------------------------------------------

bool GHLPFldList::CheckFieldValue(QObject *form, const QString &value)
{
    if (m_foundCount == tfcNone)
        return true;
    switch (m_hlpType) {
    case hlptTable: return valueInTable(form, value);
    case hlptList: return valueInList(value);
    default: return true;
    }
}

// The value is valid when the first table holds a row whose first result
// field equals it. The names come from the definition; the statement builder
// checks them against the table's catalogue and binds the value.
bool GHLPFldList::valueInTable(QObject *form, const QString &value)
{
    // The definition may use variables that changed since it was loaded.
    LoadFieldHelp();
    if (m_foundCount == tfcNone)
        return true;
    // Without a table and a field there is nothing to find the value in.
    if (DstTable.isEmpty() || DstFields.isEmpty() || !m_drw || !m_drw->Active())
        return false;
    GDRW &drw = *m_drw;
    const QString table = DstTable.first();
    const QString field = DstFields.first();
    const QString alias = TableAlias(form, &drw, table);

    GSearch search;
    int failed = 0;
    try {
        drw.SqlPar.ClearSqlParam();
        search.SetSearch(seSysVal, 0, 0, 0, -1, 0);
        drw.DefineChannel(form, search, alias, table, QStringLiteral("none"), atQuery);
        if (!drw.ChannelQuery(search.Kanal))
            return false;

        GSQLParam &par = drw.SqlPar;
        par.ClearSqlParam();
        par.Mode = QStringLiteral("S0000");
        par.SrcTable.append(table);
        par.DestField.append(field);
        par.CmpField.append(field);
        par.CmpFieldVal.AddValue(value);
        par.CmpOp.append(QStringLiteral("sqequal"));
        search.SetSearch(seSysVal, 0, 2, 1, 1, 1);
        drw.DBSSearch(search, failed);
        // A failed statement may leave an earlier result on the channel; it
        // says nothing about this value.
        if (failed)
            return false;
        const platform::db::QueryCursor *query = drw.ChannelQuery(search.Kanal);
        // An empty result reads as one blank, which a blank value must not match.
        if (!query || !query->isOpen() || query->isEmpty())
            return false;
        // The value may be written as the windows show it (a date as
        // "01.05.2024", a picked moment with its milliseconds, a real number
        // with every digit) or in the engine's own form ("2024-05-01").
        const QVariant found = drw.GetFieldValue(search.Kanal, field, 0);
        return ValueToText(found) == value || storedValueText(found) == value || found.toString() == value;
    } catch (const platform::db::DbError &e) {
        drw.SetDBError(search, e.message(), failed);
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        drw.SetDBError(search, e.message(), failed);
    }
    return false;
}

bool GHLPFldList::valueInList(const QString &value) const
{
    const QString wanted = value.trimmed();
    for (int i = 0; i < HlpValList.Count(); ++i) {
        if (firstColumn(ValueToText(HlpValList.GetValue(i)), Separator).trimmed() == wanted)
            return true;
    }
    return false;
}
