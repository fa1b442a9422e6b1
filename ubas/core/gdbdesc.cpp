#include "gdbdesc.h"

#include "ubasfkt.h"

using platform::db::FieldType;

qint64 GDBTableProperty::RecordCount() const
{
    if (!m_count && m_counter) {
        m_count = m_counter();
        m_counter = nullptr;
    }
    return m_count.value_or(0);
}

void GDBTableProperty::SetRecordCounter(std::function<qint64()> counter)
{
    m_count.reset();
    m_counter = std::move(counter);
}

void GDBTableProperty::DetachRecordCounter()
{
    m_counter = nullptr;
}

const GDBFieldDsc *GDBTableProperty::Field(const QString &name) const
{
    for (const GDBFieldDsc &field : FieldDesc) {
        if (field.FieldName == name)
            return &field;
    }
    return nullptr;
}

GDBTableProperty *GDBTabList::Desc(int channel) const
{
    if (channel < 0 || channel >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(channel)].get();
}

void GDBTabList::Reset(int count)
{
    m_items.clear();
    m_items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_items.push_back(std::make_unique<GDBTableProperty>());
}

QString FieldClassName(FieldType type)
{
    switch (type) {
    case FieldType::String: return QStringLiteral("StringField");
    case FieldType::SmallInt: return QStringLiteral("SmallintField");
    case FieldType::Integer: return QStringLiteral("IntegerField");
    case FieldType::Word: return QStringLiteral("WordField");
    case FieldType::Boolean: return QStringLiteral("BooleanField");
    case FieldType::Float: return QStringLiteral("FloatField");
    case FieldType::Currency: return QStringLiteral("CurrencyField");
    case FieldType::BCD: return QStringLiteral("BCDField");
    case FieldType::Date: return QStringLiteral("DateField");
    case FieldType::Time: return QStringLiteral("TimeField");
    case FieldType::DateTime: return QStringLiteral("DateTimeField");
    case FieldType::Bytes: return QStringLiteral("BytesField");
    case FieldType::VarBytes: return QStringLiteral("VarBytesField");
    case FieldType::AutoInc: return QStringLiteral("AutoIncField");
    case FieldType::Blob: return QStringLiteral("BlobField");
    case FieldType::Memo: return QStringLiteral("MemoField");
    case FieldType::Graphic: return QStringLiteral("GraphicField");
    case FieldType::FmtMemo: return QStringLiteral("MemoField");
    case FieldType::LargeInt: return QStringLiteral("LargeintField");
    case FieldType::FixedChar: return QStringLiteral("StringField");
    case FieldType::WideString: return QStringLiteral("WideStringField");
    default: return QStringLiteral("Field");
    }
}

GFieldSemType GetFieldSemType(const GDBTabList &list, int channel, const QString &fieldName)
{
    const GDBTableProperty *desc = list.Desc(channel);
    if (!desc)
        return gfseString;
    const GDBFieldDsc *field = desc->Field(fieldName);
    if (!field)
        return gfseString;
    return FieldSemType(field->DataType);
}
