#pragma once
// An installation laid out from the medium, started as a program starts
// (framework values from its configuration files), with a reader/writer on
// its aliases and a shown window for the fields. Parameter sets are written
// through the parameter store, messages into the installation's message
// table. Framework values and colours are put back afterwards.

#include "gdrw.h"
#include "gdsadmparam.h"
#include "guiservice.h"
#include "lookinstallation.h"
#include "testinstallation.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace fieldtest {

class FieldParamsInstallation : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedValues = std::make_unique<looktest::SavedFrameworkValues>();
        m_savedColours = std::make_unique<looktest::SavedColours>();
        installation = std::make_unique<TestInstallation>();
        testUi()->clear();
        SysIniStart(nullptr, "001001");
        ASSERT_EQ(testUi()->messageTexts(), QStringList());
        G_USERGRP = QStringLiteral("SALES");
        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
        ASSERT_TRUE(drw->Active());
        window.resize(900, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void TearDown() override
    {
        // A set-up that failed early has no data module: the failure is
        // reported instead of the whole program ending here.
        if (drw)
            drw->SetActive(false);
        drw.reset();
        platform::db::Connection::closeUnused();
        installation.reset();
        m_savedColours.reset();
        m_savedValues.reset();
        testUi()->clear();
    }

    // One section of a parameter set, written as the administration writes it.
    void writeSection(const QString &usage, const QString &master, int lfdnr, const QString &section,
                      const QStringList &lines, const QString &group = QStringLiteral("ADMIN"))
    {
        GDSAdmParam store;
        store.SetDRW(drw.get());
        store.UserName = group;
        store.Verwend = usage;
        store.Master = master;
        store.Lfdnr = lfdnr;
        store.Slave = section;
        store.IniValue = lines;
        ASSERT_TRUE(store.WriteParamRecord(0)) << G_DB_ERRTEXT.toStdString();
    }

    void addMessage(const QString &group, const QString &key, const QString &text)
    {
        auto db = platform::db::Connection::open(installation->file("daten/System/system.sqlite"));
        db->exec(QStringLiteral("INSERT OR REPLACE INTO gmsg000 (msg_group, msg_key, msg_lang, info) "
                                "VALUES (?, ?, ?, ?)"),
                 {group, key, G_LANGUAGE, text});
    }

    std::unique_ptr<TestInstallation> installation;
    std::unique_ptr<GDRW> drw;
    QWidget window;

private:
    std::unique_ptr<looktest::SavedFrameworkValues> m_savedValues;
    std::unique_ptr<looktest::SavedColours> m_savedColours;
};

}  // namespace fieldtest
