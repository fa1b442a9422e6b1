#pragma once
// A source table and the descriptions of the tables a print names: the
// print window keeps one per print to know which tables it reads.

#include "gdbdesc.h"

#include <QString>
#include <memory>
#include <vector>

// The destination entries: one name ("TabDesc") per table, each with a
// description the list owns.
class GDSTableDescList {
public:
    int Count() const { return int(m_entries.size()); }
    // The name and description at the index; empty and null outside.
    QString Strings(int index) const;
    GDBTableProperty *Objects(int index) const;

    GDBTableProperty *Add(const QString &name, std::unique_ptr<GDBTableProperty> desc);
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        QString name;
        std::unique_ptr<GDBTableProperty> desc;
    };
    std::vector<Entry> m_entries;
};

class GDSTableList {
public:
    static inline const QString kEntryName = QStringLiteral("TabDesc");

    GDSTableList() = default;
    GDSTableList(const GDSTableList &) = delete;
    GDSTableList &operator=(const GDSTableList &) = delete;

    QString SrcAlias;
    QString SrcTable;

    const GDSTableDescList &DstList() const { return m_dstList; }
    // The description added last; null before the first.
    GDBTableProperty *LastAdded() const { return m_lastAdded; }

    // Adds a description of the source (alias SrcAlias, table SrcTable)
    // under "TabDesc" and returns it.
    GDBTableProperty *AddTable();
    // Takes the other list's source and entries; each entry gets a copy of
    // the other's description, so either list can go first. Null is ignored.
    void Assign(const GDSTableList *other);

private:
    GDSTableDescList m_dstList;
    GDBTableProperty *m_lastAdded = nullptr;
};
