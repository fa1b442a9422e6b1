#pragma once
// An installation laid out from the medium with the reader/writer active,
// and helpers that put parameter-store rows into its system table and build
// administration trees over them.

#include "gadmshowvalues.h"
#include "gadmtreeview.h"
#include "gdrw.h"
#include "gmsgwin.h"
#include "gmsgproc.h"
#include "gtre_object.h"
#include "guiservice.h"
#include "savedframeworkvalues.h"
#include "testinstallation.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace admtest {

// One row of the parameter table.
struct Row {
    const char *user;
    const char *verwend;
    const char *master;
    int lfdnr;
    const char *slave;
    const char *inival;
    const char *inityp = "MNXITEM";
};

class AdmInstallation : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = std::make_unique<SavedFrameworkValues>();
        installation = std::make_unique<TestInstallation>();
        G_DB_SYS = QStringLiteral("qkuRtuiqq");
        G_DB_APPL = QStringLiteral("vxadaten");
        G_DB_ACT = QStringLiteral("vxadaten");
        G_USERGRP = QStringLiteral("SALES");
        G_LANGUAGE = QStringLiteral("00");
        G_DB_ERROR = 0;
        sys = platform::db::Connection::open(installation->file(QStringLiteral("daten/System/system.sqlite")));
        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
        ASSERT_TRUE(drw->Active());
        savedRunner = SetMsgWinRunner([this](GMsgWin &window) {
            const GMSGText &message = *window.MsgTxt();
            questions.append(message.Number ? QStringLiteral("M%1").arg(message.Number) : message.Text);
            window.SetMsgResult(answers.isEmpty() ? 1 : answers.takeFirst());
        });
        testUi()->clear();
    }

    void TearDown() override
    {
        SetMsgWinRunner(savedRunner);
        objects.clear();
        drw->SetActive(false);
        drw.reset();
        sys.reset();
        platform::db::Connection::closeUnused();
        installation.reset();
        saved.reset();
        testUi()->clear();
    }

    void addRows(const QList<Row> &rows)
    {
        for (const Row &r : rows)
            sys->exec(QStringLiteral("INSERT OR REPLACE INTO gadm000 (username, verwend, master, lfdnr, slave, inival,"
                                     " inityp, referenz, datum_first, user_name, port)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2026.01.02 10:00', 'anna', '0003')"),
                      {QString::fromUtf8(r.user), QString::fromUtf8(r.verwend), QString::fromUtf8(r.master), r.lfdnr,
                       QString::fromUtf8(r.slave), QString::fromUtf8(r.inival).replace(QStringLiteral("|"), "\r\n"),
                       QString::fromUtf8(r.inityp), QStringLiteral("ref ") + QString::fromUtf8(r.slave)});
    }

    // "slave:lfdnr" of the rows of a set, in running-number order.
    QStringList sections(const QString &user, const QString &verwend, const QString &master)
    {
        QStringList result;
        const auto rows = sys->selectAll(QStringLiteral("SELECT slave, lfdnr FROM gadm000 WHERE username = ? AND "
                                                        "verwend = ? AND master = ? ORDER BY lfdnr"),
                                         {user, verwend, master});
        for (const auto &row : rows)
            result.append(row.at(0).toString() + QLatin1Char(':') + row.at(1).toString());
        return result;
    }

    QString inival(const QString &master, int lfdnr)
    {
        const auto rows = sys->selectAll(
            QStringLiteral("SELECT inival FROM gadm000 WHERE master = ? AND lfdnr = ?"), {master, lfdnr});
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.first().at(0).toString();
    }

    GTRE_Object *object(int level, bool record = false, int lfdnr = 0)
    {
        objects.push_back(std::make_unique<GTRE_Object>());
        GTRE_Object *o = objects.back().get();
        o->Kind = GTRE_Object::LevelName(level);
        o->RecordNode = record;
        o->Lfdnr = lfdnr;
        if (record)
            o->IniTyp = QStringLiteral("MNXITEM");
        return o;
    }

    // A table node gadm000 > user > verwend > master; returns the master node.
    QTreeWidgetItem *path(GAdmTreeView &tree, const char *user, const char *verwend, const char *master)
    {
        QTreeWidgetItem *table = tree.topLevelItemCount() ? tree.topLevelItem(0)
                                                          : tree.AddNode(nullptr, QStringLiteral("gadm000"), object(0));
        QTreeWidgetItem *u = tree.AddNode(table, QString::fromUtf8(user), object(1));
        QTreeWidgetItem *v = tree.AddNode(u, QString::fromUtf8(verwend), object(2));
        return tree.AddNode(v, QString::fromUtf8(master), object(3));
    }

    // A value editor on the installation's parameter table.
    std::unique_ptr<GAdmShowValues> valueEditor()
    {
        auto editor = std::make_unique<GAdmShowValues>();
        editor->resize(800, 450);
        editor->SetDRW(drw.get());
        editor->SetActAlias(QStringLiteral("qkuRtuiqq"));
        editor->SetActTable(QStringLiteral("gadm000"));
        return editor;
    }

    QTreeWidgetItem *section(GAdmTreeView &tree, QTreeWidgetItem *master, const char *slave, int lfdnr)
    {
        return tree.AddNode(master, QString::fromUtf8(slave), object(4, true, lfdnr));
    }

    std::unique_ptr<SavedFrameworkValues> saved;
    std::unique_ptr<TestInstallation> installation;
    std::shared_ptr<platform::db::Connection> sys;
    std::unique_ptr<GDRW> drw;
    std::vector<std::unique_ptr<GTRE_Object>> objects;
    GMsgWinRunner savedRunner;
    QStringList questions;
    QList<int> answers;  // message-window results in turn; 1 (No) when none is left
};

}  // namespace admtest
