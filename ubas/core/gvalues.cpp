#include "gvalues.h"

#include "gerrors.h"

void GValues::AddValue(const QVariant &value)
{
    AddItem(std::make_unique<GValue>(value));
}

void GValues::AddItem(std::unique_ptr<GValue> item)
{
    if (!item)
        item = std::make_unique<GValue>();
    m_last = item.get();
    m_items.push_back(std::move(item));
}

GValue &GValues::item(int index) const
{
    if (index < 0 || index >= Count())
        throw GIndexError(QStringLiteral("List index out of bounds (%1)").arg(index));
    GValue &found = *m_items[size_t(index)];
    m_last = &found;
    return found;
}

QVariant GValues::GetValue(int index) const
{
    return item(index).value();
}

QVariant GValues::GetValueV(int index) const
{
    return item(index).value();
}

void GValues::PutValue(int index, const QVariant &value)
{
    item(index).setValue(value);
}

void GValues::DeleteValue(int index)
{
    item(index);
    m_items.erase(m_items.begin() + index);
    m_last = nullptr;
}

void GValues::Clear()
{
    m_items.clear();
    m_last = nullptr;
}

void GValues::AssignValues(const GValues *other)
{
    // Assigning a list to itself would clear it before the copy.
    if (other == this)
        return;
    Clear();
    if (!other)
        return;
    for (const auto &source : other->m_items)
        AddValue(source->value());
}

void GValues::AssignStrings(const QStringList *strings)
{
    Clear();
    if (!strings)
        return;
    for (const QString &line : *strings)
        AddValue(line);
}
