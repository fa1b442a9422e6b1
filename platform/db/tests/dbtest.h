#pragma once
// What the tests of the database layer share: a fresh database file in a
// temporary directory and a few table definitions.

#include "platform/db/database.h"
#include "platform/db/internal.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace dbtest {

using namespace platform::db;

inline FieldDef field(const QString &name, FieldType type, int size = 0, bool required = false)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.required = required;
    return f;
}

inline IndexDef index(const QString &name, const QStringList &fields, bool primary = false, bool unique = false)
{
    IndexDef i;
    i.name = name;
    i.fields = fields;
    i.primary = primary;
    i.unique = unique || primary;
    return i;
}

// The code-table shape: tab, tab_arg, lfdnr, funktion; key (tab, tab_arg, lfdnr).
inline TableDef codeTable(const QString &name = QStringLiteral("codes"))
{
    TableDef t;
    t.name = name;
    t.fields = {field("tab", FieldType::String, 5), field("tab_arg", FieldType::String, 40),
                field("lfdnr", FieldType::Integer), field("funktion", FieldType::String, 240)};
    t.indexes = {index("primary", {"tab", "tab_arg", "lfdnr"}, true)};
    return t;
}

class DbTest : public ::testing::Test {
protected:
    void SetUp() override { db = Connection::open(dir.file("test.sqlite"), true); }
    void TearDown() override
    {
        db.reset();
        Connection::closeUnused();
    }
    QString path() const { return dir.file("test.sqlite"); }

    TestDir dir;
    std::shared_ptr<Connection> db;
};

// Inserts and posts a row of the code-table shape through the cursor.
inline void insertCode(DataSet &cursor, const QString &tab, const QString &arg, int nr)
{
    cursor.insert();
    cursor.setValue("tab", tab);
    cursor.setValue("tab_arg", arg);
    cursor.setValue("lfdnr", nr);
    cursor.post();
}

// The values of one field over a whole walk.
inline QStringList walk(DataSet &cursor, const QString &fieldName, bool backward = false)
{
    QStringList seen;
    if (backward) {
        for (cursor.last(); !cursor.bof(); cursor.prior())
            seen.append(cursor.value(fieldName).toString());
    } else {
        for (cursor.first(); !cursor.eof(); cursor.next())
            seen.append(cursor.value(fieldName).toString());
    }
    return seen;
}

}  // namespace dbtest
