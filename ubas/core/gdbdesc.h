#pragma once
// The channel descriptors of the data reader/writer: per channel its fields,
// its indexes, where it lives and what kind it is.

#include "gsearch.h"
#include "gtypes.h"

#include "platform/db/fieldtype.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GDBFieldDsc {
public:
    QString FieldName;
    QString TypeName;    // FieldTypeName of DataType
    QString FieldClass;  // the field class of DataType, e.g. "StringField"
    platform::db::FieldType DataType = platform::db::FieldType::Unknown;
    int Size = 0;
};

class GDBIndex {
public:
    QStringList Fields;  // in key order
};

class GDBTableProperty {
public:
    QList<GDBFieldDsc> FieldDesc;
    QList<GDBIndex> IndexDesc;
    QString TableName;   // a text file's file name
    QString DriverName;  // "none" from callers, "file" once a text file was read
    QString AliasName;   // a text file's directory, ending with "\"
    int CurrentIndex = 0;  // the index SetKeyFromValues uses
    GAccessType AccessType = atQuery;

    // The number of records of a query channel after its last opening. The
    // result is counted on first use only, so opening a large result costs
    // nothing until somebody asks; 0 when nothing was opened.
    qint64 RecordCount() const;
    // Called at each opening: counter counts the result just opened.
    void SetRecordCounter(std::function<qint64()> counter);
    // Forgets the result (its cursor goes away); an uncounted result gives 0.
    void DetachRecordCounter();

    // The first field descriptor of that name (exact); nullptr when none.
    const GDBFieldDsc *Field(const QString &name) const;

private:
    mutable std::function<qint64()> m_counter;
    mutable std::optional<qint64> m_count;
};

// The descriptors of all channels; index = channel number.
class GDBTabList {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    // The channel's descriptor; nullptr outside the list.
    GDBTableProperty *Desc(int channel) const;
    // count new, empty descriptors.
    void Reset(int count);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<GDBTableProperty>> m_items;
};

// The field class of a type (the descriptor's FieldClass).
QString FieldClassName(platform::db::FieldType type);

// The class of a channel's field (FieldSemType of its type); gfseString when
// the field is not described.
GFieldSemType GetFieldSemType(const GDBTabList &list, int channel, const QString &fieldName);
