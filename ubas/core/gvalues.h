#pragma once
// The framework's list of variant values: compare values, values to write,
// key values and the placeholder values of message texts travel in it.

#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// One value: text, number, date, Boolean or Null (a null QVariant).
class GValue {
public:
    GValue() = default;
    explicit GValue(const QVariant &value) : m_value(value) {}
    virtual ~GValue() = default;

    const QVariant &value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }

private:
    QVariant m_value;
};

// An ordered list of values indexed from 0 that owns its items. An index
// outside 0 to Count() - 1 throws GIndexError and changes nothing.
class GValues {
public:
    GValues() = default;
    virtual ~GValues() = default;
    GValues(const GValues &) = delete;
    GValues &operator=(const GValues &) = delete;

    // Appends a new item holding a copy of the value.
    void AddValue(const QVariant &value);
    // Appends an existing item; the list takes it over.
    void AddItem(std::unique_ptr<GValue> item);

    QVariant GetValue(int index) const;
    // The overridable forms of reading and writing value i.
    virtual QVariant GetValueV(int index) const;
    virtual void PutValue(int index, const QVariant &value);

    // Frees the item; later items move up.
    void DeleteValue(int index);
    virtual void Clear();

    // Clear, then a copy of every value of the other list (none when null).
    void AssignValues(const GValues *other);
    // Clear, then one text value per line (none when null).
    void AssignStrings(const QStringList *strings);

    int Count() const { return int(m_items.size()); }

protected:
    // The item at the index; throws GIndexError outside the list.
    GValue &item(int index) const;

private:
    std::vector<std::unique_ptr<GValue>> m_items;
    // The item touched last, as the list has always remembered it.
    mutable const GValue *m_last = nullptr;
};
