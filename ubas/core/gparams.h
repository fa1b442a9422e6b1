#pragma once
// Named values and their lists: a section of a parameter set, the variables
// of the variable service, the values of a data-entry dialog, the words of a
// job line and the keys of list files all travel as GParams.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// The text of a value as lists and messages write it: Null gives an empty
// text, a Boolean "True" or "False", a real number uses the format settings'
// decimal mark, a date the layout day.month.year with the date separator.
QString ValueToText(const QVariant &value);
// A stored value as the text a field shows it: as ValueToText, but a real
// number with every digit it needs and a time or moment with its
// milliseconds when it has any, so that the text reads back as the value.
QString storedValueText(const QVariant &value);

// One named value. Name and number together identify it; the group is an
// optional text beside them. The further fields hold a variable's definition
// for the variable service and stay empty elsewhere.
class GParam {
public:
    GParam() : Value(QString()) {}
    GParam(const QString &name, const QString &group, const QVariant &value, int number)
        : Name(name), Number(number), Group(group), Value(value) {}

    // Copies every field, the stream's contents included; a null other does nothing.
    void AssignParam(const GParam *other);
    // Name := the text before the first "=" (the whole line when it has none
    // or begins with "="), Value := the text after it (the whole line when it
    // has none), Number := number. Nothing is trimmed.
    void SetParamFromLine(const QString &line, int number);

    QString Name;
    int Number = 0;
    QString Group;
    QVariant Value;
    QByteArray Stream;  // blob values

    QString DefPrefix;
    QString VarType;
    int DefNumber = 0;
    QString ValueText;
    QString ValueTable;
    QString ValueKey;
    QString DefSuffix;
};

// An owned list of parameters with a search cursor: FindParam sets the cursor
// after the parameter found, NextParam hands out the parameters that follow.
class GParams {
public:
    GParams() = default;
    GParams(const GParams &) = delete;
    GParams &operator=(const GParams &) = delete;

    void Clear();

    // Creates a parameter with these four, remembers it as LastAdded and appends it.
    GParam *AddParam(const QString &name, const QString &group, const QVariant &value, int number = 0);
    // Appends an existing parameter; the list owns it from then on.
    GParam *AddParamItem(std::unique_ptr<GParam> param);

    // Visits the items from the first, handing each out through param. An
    // item of that name (exact) and number is a candidate; the cursor moves
    // after every candidate, and the search succeeds at the first candidate
    // whose group equals the given one (any group when it is empty). On an
    // empty list param is left as it was.
    bool FindParam(const QString &name, const QString &group, GParam *&param, int number = 0);
    // True (exhausted) when the cursor is past the last item, param left as
    // it was; otherwise hands out the item at the cursor, advances, false.
    bool NextParam(GParam *&param);

    // Appends one "name=value" line per item, ending with CR LF, to stream
    // (UTF-8). A list that would not read back line by line to the same
    // names and values (a line break in a name or value, a "=" in a name, an
    // empty name before a value) is refused as a whole: a message says which
    // parameter, nothing is written and the result is false. An item with an
    // empty name and value is written as an empty line.
    bool SaveParamLines(QByteArray &stream) const;

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // The item at the index; null outside the list.
    GParam *Items(int index) const;
    GParam *LastAdded() const { return m_lastAdded; }
    int Cursor() const { return m_cursor; }

    // The key of the parameter-store row this list was loaded from.
    QString UserName;
    QString Verwend;
    QString Master;
    int Lfdnr = 0;
    QString Slave;
    QString IniTyp;
    QString Referenz;

private:
    std::vector<std::unique_ptr<GParam>> m_items;
    GParam *m_lastAdded = nullptr;
    int m_cursor = 0;
};

// An owned list of parameter lists.
class GObjectParams {
public:
    GObjectParams() = default;
    GObjectParams(const GObjectParams &) = delete;
    GObjectParams &operator=(const GObjectParams &) = delete;

    void Clear() { m_lists.clear(); }
    // Appends the list and takes it over; the result is its index.
    int AddList(std::unique_ptr<GParams> list);

    int Count() const { return int(m_lists.size()); }
    // The list at the index; null outside.
    GParams *Items(int index) const;

private:
    std::vector<std::unique_ptr<GParams>> m_lists;
};

// A list of objects that it does not own, with a current index that cycles.
template <typename T>
class GObjectList {
public:
    void Add(T *object) { m_items.append(object); }
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    T *Items(int index) const { return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr; }

    int Index() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    // The object at the current index; null when the index is outside.
    T *Current() const { return Items(m_index); }

    // Direction 1: the next object, from the last back to 0; direction 2:
    // the previous one, from 0 to the last (-1 on an empty list); any other
    // direction keeps the index. The result is the new index.
    int CycleIndex(int direction)
    {
        const int last = Count() - 1;
        if (direction == 1)
            m_index = m_index + 1 > last ? 0 : m_index + 1;
        else if (direction == 2)
            m_index = (m_index - 1 < 0 || m_index - 1 > last) ? last : m_index - 1;
        return m_index;
    }

private:
    QList<T *> m_items;
    int m_index = 0;
};
