#pragma once
// The columns a channel's field names were found at in its data set, kept
// by descriptor number, so that a walk that reads the same fields of every
// row looks each name up once.

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <vector>

class GDRWColumns {
public:
    // The data set's field of that name (its own lookup), -1 when none. The
    // number only says where the answer is kept.
    int Find(const platform::db::DataSet &ds, const QString &name, int number);

private:
    struct Entry {
        QString name;
        int column = -1;
    };
    static constexpr int kKept = 256;

    // The field list the entries were found in. Holding it keeps its memory
    // from going to any other list, so a list at the same place is this one.
    QList<platform::db::FieldDef> m_fields;
    std::vector<Entry> m_entries;
};
