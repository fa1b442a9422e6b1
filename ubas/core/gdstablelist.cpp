#include "gdstablelist.h"

namespace {

// The description without its record counter: that counts a channel's open
// result, which a copy kept in a list must never reach.
std::unique_ptr<GDBTableProperty> copyOf(const GDBTableProperty &desc)
{
    auto copy = std::make_unique<GDBTableProperty>();
    copy->FieldDesc = desc.FieldDesc;
    copy->IndexDesc = desc.IndexDesc;
    copy->TableName = desc.TableName;
    copy->DriverName = desc.DriverName;
    copy->AliasName = desc.AliasName;
    copy->CurrentIndex = desc.CurrentIndex;
    copy->AccessType = desc.AccessType;
    return copy;
}

}  // namespace

QString GDSTableDescList::Strings(int index) const
{
    return index >= 0 && index < Count() ? m_entries.at(index).name : QString();
}

GDBTableProperty *GDSTableDescList::Objects(int index) const
{
    return index >= 0 && index < Count() ? m_entries.at(index).desc.get() : nullptr;
}

GDBTableProperty *GDSTableDescList::Add(const QString &name, std::unique_ptr<GDBTableProperty> desc)
{
    GDBTableProperty *added = desc.get();
    m_entries.push_back({name, std::move(desc)});
    return added;
}

GDBTableProperty *GDSTableList::AddTable()
{
    auto desc = std::make_unique<GDBTableProperty>();
    desc->AliasName = SrcAlias;
    desc->TableName = SrcTable;
    m_lastAdded = m_dstList.Add(kEntryName, std::move(desc));
    return m_lastAdded;
}

void GDSTableList::Assign(const GDSTableList *other)
{
    if (!other || other == this)
        return;
    SrcAlias = other->SrcAlias;
    SrcTable = other->SrcTable;
    m_dstList.Clear();
    m_lastAdded = nullptr;
    for (int i = 0; i < other->m_dstList.Count(); ++i) {
        const GDBTableProperty *desc = other->m_dstList.Objects(i);
        m_lastAdded = m_dstList.Add(other->m_dstList.Strings(i), desc ? copyOf(*desc) : nullptr);
    }
}
