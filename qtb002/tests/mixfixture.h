#pragma once
// A mixer window on an installation tree whose application database holds a
// source table "kunden" (three rows) and an empty destination "adressen".

#include "gdatagrid.h"
#include "gdrw.h"
#include "gdsmvonbis.h"
#include "gimagelist.h"
#include "ginputreal.h"
#include "gpinputvirtual.h"
#include "guiservice.h"
#include "testinstallation.h"
#include "tgmixdata.h"

#include "platform/db/database.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <memory>

class MixFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        testUi()->clear();
        m_runner = SetVonBisRunner([this](GVonBis &dialog) {
            ++rangeRuns;
            if (confirmRange)
                dialog.Command(GVonBis::kCmdExecute);
            else
                dialog.Command(GVonBis::kCmdCancel);
        });
        auto db = appl();
        db->exec(QStringLiteral("CREATE TABLE \"kunden\" (\"nr\" INTEGER NOT NULL, \"name\" VARCHAR(20), "
                                "\"ort\" VARCHAR(20), PRIMARY KEY (\"nr\")) WITHOUT ROWID"));
        db->exec(QStringLiteral("CREATE TABLE \"adressen\" (\"id\" INTEGER NOT NULL, \"firma\" VARCHAR(20), "
                                "\"stadt\" VARCHAR(20), \"port\" VARCHAR(10), \"user_name\" VARCHAR(40), "
                                "\"datum_first\" VARCHAR(20), \"datum_change\" VARCHAR(20), "
                                "PRIMARY KEY (\"id\")) WITHOUT ROWID"));
        db->exec(QStringLiteral("INSERT INTO \"kunden\" VALUES (1, 'Anna', 'Bern'), (2, 'Bruno', 'Chur'), "
                                "(3, 'Carla', 'Davos')"));
        db->invalidateCatalogue();
        window = std::make_unique<TGMixData>();
    }

    void TearDown() override
    {
        window.reset();
        SetVonBisRunner(m_runner);
    }

    static std::shared_ptr<platform::db::Connection> appl()
    {
        return platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    }

    // Clicks the input of a position, types the text and presses Enter.
    void enter(int position, const QString &text)
    {
        window->IpvOnClick(window->Input(position));
        window->InputLine()->setText(text);
        window->AcceptInput(0);
    }

    void loadTables(const QString &source, const QString &dest)
    {
        enter(TGMixData::fpAliasSrc, QStringLiteral("vxadaten"));
        enter(TGMixData::fpTableSrc, source);
        enter(TGMixData::fpAliasDst, QStringLiteral("vxadaten"));
        enter(TGMixData::fpTableDst, dest);
    }

    // Puts the focus on a side's grid at the row of a field (1-based).
    void gridRow(TGMixData::Side side, int row)
    {
        window->MixFocusPos = side == TGMixData::sideSource ? TGMixData::fpGridSrc : TGMixData::fpGridDst;
        window->FieldGrid(side)->SetRow(row);
    }

    void choose(TGMixData::Side side, const QList<int> &rows)
    {
        for (int row : rows) {
            gridRow(side, row);
            window->SFK_MixTabSoftKeyPress(TGMixData::kCmdAdd);
        }
    }

    QStringList gridColumn(TGMixData::Side side, int col) const
    {
        QStringList cells;
        const GDataGrid *grid = window->FieldGrid(side);
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
            cells << grid->Cells(col, row);
        return cells;
    }

    TestInstallation installation;
    std::unique_ptr<TGMixData> window;
    bool confirmRange = true;
    int rangeRuns = 0;

private:
    GVonBisRunner m_runner;
};
