#include "gmrkvonbis.h"

#include "gdrw.h"
#include "gerrors.h"
#include "ubasfkt.h"

#include <QDateTime>

#include <cmath>

namespace {

// Characters a key value of a field without a size (a date, a time, a
// Boolean) takes as the marks show it: as wide as the value of its type
// shown as text, so its input keeps the value whole.
int shownLength(const GDBFieldDsc &field)
{
    using platform::db::FieldType;
    switch (field.DataType) {
    case FieldType::Date: return int(QVariant(QDate(2000, 12, 31)).toString().size());
    case FieldType::Time: return int(QVariant(QTime(23, 59, 59, 999)).toString().size());
    case FieldType::DateTime:
        return int(QVariant(QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59, 999))).toString().size());
    case FieldType::Boolean: return int(QVariant(false).toString().size());
    default: return 0;
    }
}

void fillEmpty(GValues &values, qsizetype count)
{
    values.Clear();
    for (qsizetype i = 0; i < count; ++i)
        values.AddValue(QString(QLatin1String("")));
}

}  // namespace

GFieldSemType RangeKeyClass(const GDRW &drw, int channel, const QString &fieldName)
{
    const GDBTableProperty *desc = drw.DBTabList.Desc(channel);
    const GDBFieldDsc *field = desc ? desc->Field(fieldName) : nullptr;
    if (field && field->DataType == platform::db::FieldType::AutoInc)
        return gfseNumeric;
    return GetFieldSemType(drw.DBTabList, channel, fieldName);
}

GMRKVonBis::GMRKVonBis(QObject *owner) : QObject(owner) {}

void GMRKVonBis::Assign(const QObject *source)
{
    const auto *other = qobject_cast<const GMRKVonBis *>(source);
    if (!other) {
        throw GConvertError(QStringLiteral("Cannot assign %1 to a GMRKVonBis")
                                .arg(source ? QLatin1String(source->metaObject()->className())
                                            : QLatin1String("nil")));
    }
    if (other == this)
        return;
    MVon.AssignValues(&other->MVon);
    MBis.AssignValues(&other->MBis);
    MFld = other->MFld;
    ValNew.AssignValues(&other->ValNew);
    Comp.AssignValues(&other->Comp);
    InpLst = other->InpLst;
    Search = other->Search;
    m_drw = other->m_drw;
    Vz = other->Vz;
}

void GMRKVonBis::ClearMarks()
{
    MVon.Clear();
    MBis.Clear();
    MFld.clear();
    ValNew.Clear();
    Comp.Clear();
}

QStringList GMRKVonBis::indexFields() const
{
    if (!m_drw)
        return {};
    const GDBTableProperty *desc = m_drw->DBTabList.Desc(Search.Kanal);
    if (!desc || Vz < 0 || Vz >= desc->IndexDesc.size())
        return {};
    return desc->IndexDesc.at(Vz).Fields;
}

void GMRKVonBis::LoadIndexFields()
{
    MFld = indexFields();
}

void GMRKVonBis::InitMarks(int index)
{
    Vz = index;
    MVon.Clear();
    MBis.Clear();
    Comp.Clear();
    LoadIndexFields();
    fillEmpty(MVon, MFld.size());
    fillEmpty(MBis, MFld.size());
}

void GMRKVonBis::ResetMarks()
{
    LoadIndexFields();
    fillEmpty(MVon, MFld.size());
    fillEmpty(MBis, MFld.size());
}

void GMRKVonBis::fillFromRecord(GValues &values)
{
    // Only points the search at the table editor's channel; nothing runs.
    Search.SetSearch(seAct00, 0, 1, 1, 5, 0);
    LoadIndexFields();
    values.Clear();
    if (!m_drw)
        return;
    for (const QString &field : std::as_const(MFld))
        values.AddValue(m_drw->GetFieldValue(Search.Kanal, field, -1));
}

void GMRKVonBis::SetVonFromRecord()
{
    fillFromRecord(MVon);
}

void GMRKVonBis::SetBisFromRecord()
{
    fillFromRecord(MBis);
}

void GMRKVonBis::DeleteKeyField(int i)
{
    if (i < 0 || i >= MFld.size() || i >= MVon.Count() || i >= MBis.Count())
        throw GIndexError(QStringLiteral("List index out of bounds (%1)").arg(i));
    MVon.DeleteValue(i);
    MBis.DeleteValue(i);
    MFld.removeAt(i);
    if (ValNew.Count() > i)
        ValNew.DeleteValue(i);
}

void GMRKVonBis::CreateInputs()
{
    ClearInputs();
    const GDBTableProperty *desc = m_drw ? m_drw->DBTabList.Desc(Search.Kanal) : nullptr;
    int x = 20;
    for (const QString &name : indexFields()) {
        const GDBFieldDsc *field = desc ? desc->Field(name) : nullptr;
        // Every number type gets a number input; only text keeps its size.
        const bool numeric = field && RangeKeyClass(*m_drw, Search.Kanal, name) == gfseNumeric;
        RangeInputLayout input;
        input.Numeric = numeric;
        input.Count = numeric ? 10 : (field ? (field->Size > 0 ? field->Size : shownLength(*field)) : 0);
        input.Dec = numeric ? 2 : 0;
        input.Height = 20;
        input.Row = 50;
        input.Column = x;
        input.Dist = 18;
        InpLst.append(input);
        // Halves round to even, as the layout has always been computed.
        x += int(std::nearbyint((input.Count + 3) * 8.49));
    }
}

void GMRKVonBis::ClearInputs()
{
    InpLst.clear();
}
