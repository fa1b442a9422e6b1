#pragma once
// A help table with a value of each kind (date, time, moment, Boolean, real
// number, NULL) on the system database of a test installation, found
// through the code table "PTB00"; field help definitions that look values
// up in it, written through the parameter store; and a help viewer run that
// picks one column of its first row, as a user does with the arrow keys and
// Enter.

#include "gdatasetmodel.h"
#include "gdbgrid.h"
#include "gdrw.h"
#include "gdsadmparam.h"
#include "ghlpview.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QList>
#include <gtest/gtest.h>

namespace helpvalues {

// A value field of the help table and the text a window shows it as.
struct Kind {
    const char *field;
    QString shown;
};

// Every kind but NULL; a test that uses them sets the decimal mark to a
// comma.
inline const QList<Kind> &kinds()
{
    static const QList<Kind> all{{"tag", QStringLiteral("15.06.2024")},
                                 {"zeit", QStringLiteral("14:30:05.250")},
                                 {"moment", QStringLiteral("15.06.2024 14:30:05")},
                                 {"ja", QStringLiteral("True")},
                                 {"satz", QStringLiteral("2,5")}};
    return all;
}

inline void createTable(const QString &alias = QStringLiteral("qkuRtuiqq"))
{
    auto db = platform::db::Connection::openAlias(alias);
    db->exec(QStringLiteral("CREATE TABLE \"hwerte\" (\"k\" VARCHAR(10) NOT NULL, \"tag\" DATE, \"zeit\" TIME, "
                            "\"moment\" TIMESTAMP, \"ja\" BOOLEAN, \"satz\" DOUBLE, \"leer\" DATE, "
                            "PRIMARY KEY (\"k\")) WITHOUT ROWID"));
    db->exec(QStringLiteral("INSERT INTO hwerte VALUES ('A', '2024-06-15', '14:30:05.250', "
                            "'2024-06-15 14:30:05.000', 1, 2.5, NULL)"));
    db->invalidateCatalogue();
    auto sys = platform::db::Connection::openAlias(QStringLiteral("qkuRtuiqq"));
    sys->exec(QStringLiteral("INSERT OR REPLACE INTO gtab000 (tab, tab_arg, lfdnr, funktion) "
                             "VALUES ('PTB00', 'HWERTE', 0, ?)"),
              {alias});
}

// Table help on the help table for the key (usage, master, section): the
// key "k" as its value field, then the given field, as a user sees them in
// the viewer's first and second column.
inline void defineHelp(GDRW *drw, const QString &verwend, const QString &master, const QString &slave, int lfdnr,
                       const QString &field)
{
    GDSAdmParam store;
    store.SetDRW(drw);
    store.UserName = QStringLiteral("ADMIN");
    store.Verwend = verwend;
    store.Master = master;
    store.Lfdnr = lfdnr;
    store.Slave = slave;
    store.IniTyp = QStringLiteral("HLPFIELD");
    store.IniValue = QStringList{QStringLiteral("TABLE=hwerte"), QStringLiteral("FIELD=k"), QStringLiteral("FIELD=") + field};
    ASSERT_TRUE(store.WriteParamRecord(0)) << G_DB_ERRTEXT.toStdString();
}

// Picks the value in the second column of the first row, as a user does
// with the arrow keys and Enter.
inline void pick(GHLPView &view)
{
    const int column = 1;
    GDBGrid *grid = view.DataGrid();
    ASSERT_NE(grid->DataModel(), nullptr);
    ASSERT_GT(grid->DataModel()->rowCount(), 0);
    grid->setCurrentIndex(grid->DataModel()->index(0, column));
    view.Command(GHLPView::kCmdEnter);
}

}  // namespace helpvalues
