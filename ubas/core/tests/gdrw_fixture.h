#pragma once
// A data reader/writer over real SQLite files: the shared two-database
// fixture, its databases holding the default tables in the shapes below.

#include "frameworkdatabasetest.h"
#include "gdrw.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <gtest/gtest.h>

namespace drwtest {

using platform::db::Connection;
using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::IndexDef;
using platform::db::TableDef;

inline FieldDef field(const QString &name, FieldType type, int size = 0)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

inline IndexDef index(const QString &name, const QStringList &fields, bool primary = false)
{
    IndexDef i;
    i.name = name;
    i.fields = fields;
    i.primary = primary;
    i.unique = primary;
    return i;
}

// The message table: key (grp, msgkey, lang), the text in the fourth field.
inline TableDef messageTable(const QString &name = QStringLiteral("gmsg000"))
{
    TableDef t;
    t.name = name;
    t.fields = {field("grp", FieldType::String, 5), field("msgkey", FieldType::String, 40),
                field("lang", FieldType::String, 2), field("info", FieldType::String, 240)};
    t.indexes = {index("primary", {"grp", "msgkey", "lang"}, true)};
    return t;
}

// The code-table shape with the stamp fields; a second index on funktion.
inline TableDef codeTable(const QString &name = QStringLiteral("gtab000"))
{
    TableDef t;
    t.name = name;
    t.fields = {field("tab", FieldType::String, 5),         field("tab_arg", FieldType::String, 40),
                field("lfdnr", FieldType::Integer),         field("funktion", FieldType::String, 240),
                field("port", FieldType::String, 4),        field("user_name", FieldType::String, 20),
                field("datum_first", FieldType::String, 16), field("datum_change", FieldType::String, 16)};
    t.indexes = {index("primary", {"tab", "tab_arg", "lfdnr"}, true), index(name + "_ix1", {"funktion"})};
    return t;
}

// A table of every kind of field the statements compare.
inline TableDef mixedTable(const QString &name = QStringLiteral("mixed"))
{
    TableDef t;
    t.name = name;
    t.fields = {field("A", FieldType::String, 20),  field("B", FieldType::Integer),
                field("D", FieldType::Date),        field("F", FieldType::Float),
                field("L", FieldType::Boolean),     field("M", FieldType::Memo),
                field("P", FieldType::Blob)};
    t.indexes = {index("primary", {"A"}, true)};
    return t;
}

inline TableDef keyValueTable(const QString &name = QStringLiteral("keyed"))
{
    TableDef t;
    t.name = name;
    t.fields = {field("S", FieldType::String, 10), field("N", FieldType::Integer), field("D", FieldType::Date),
                field("L", FieldType::Boolean), field("V", FieldType::String, 20)};
    t.indexes = {index("primary", {"S", "N", "D", "L"}, true)};
    return t;
}

class DrwTest : public FrameworkDatabaseTest {
protected:
    void SetUp() override
    {
        FrameworkDatabaseTest::SetUp();
        QDir().mkpath(dir.file("files"));
        sys->setBusyTimeout(200);
        appl->setBusyTimeout(200);
        sys->createTable(messageTable());
        sys->createTable(codeTable());
        for (const char *name : {"gadm000", "gdoc000", "ghlp0003"})
            sys->createTable(codeTable(QLatin1String(name)));
        appl->createTable(codeTable(QStringLiteral("atab000")));
        appl->createTable(codeTable(QStringLiteral("glog001")));
        appl->createTable(codeTable());
        appl->createTable(codeTable(QStringLiteral("act0")));
        appl->createTable(mixedTable());
        appl->createTable(keyValueTable());

        clearDefaultTables();
        G_TAB_ACT00 = QStringList(11);
        G_LANGUAGE = QStringLiteral("00");
        G_PORT = QStringLiteral("0007");
        G_USERNAME = QStringLiteral("anna");
        G_DB_ERROR = 0;
        G_DB_ERRTEXT.clear();
    }

    void addCode(Connection &db, const QString &table, const QString &tab, const QString &arg, int nr,
                 const QString &funktion)
    {
        db.exec(QStringLiteral("INSERT INTO \"%1\" (tab, tab_arg, lfdnr, funktion) VALUES (?, ?, ?, ?)").arg(table),
                {tab, arg, nr, funktion});
    }

    int rowCount(Connection &db, const QString &table)
    {
        return db.selectAll(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).value(0).value(0).toInt();
    }

    // Runs a search built in place.
    GSearch run(GSource src, int typ, int dir, double stat, int msg = 1)
    {
        GSearch s;
        s.SetSearch(src, 0, typ, dir, stat, msg);
        drw->DBSSearch(s);
        return s;
    }
};

}  // namespace drwtest
