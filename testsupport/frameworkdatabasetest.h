#pragma once
// A system and an application database in a temporary directory, named by
// the aliases VXSYS and VXAPPL of an alias registry of the test's own; the
// framework values pointed at them (the current database is the
// application's) and put back afterwards; a reader/writer activated on them
// as a main window activates its own. The databases start empty: a fixture
// creates the tables it needs, from the medium's schemas
// (testdata::createMediumTables) or from definitions of its own, before it
// calls activate(). For the tests of the framework (it needs ubas/core).

#include "gdrw.h"
#include "guiservice.h"
#include "savedframeworkvalues.h"
#include "tempdir.h"
#include "testdatabases.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

class FrameworkDatabaseTest : public ::testing::Test {
protected:
    // The database files, relative to the directory.
    explicit FrameworkDatabaseTest(const QString &systemFile = QStringLiteral("sys.sqlite"),
                                   const QString &applFile = QStringLiteral("appl.sqlite"))
        : m_systemFile(systemFile), m_applFile(applFile)
    {
    }

    void SetUp() override
    {
        const QString systemPath = dir.file(m_systemFile);
        const QString applPath = dir.file(m_applFile);
        const QByteArray registry =
            "[aliases]\nVXSYS=" + systemPath.toUtf8() + "\nVXAPPL=" + applPath.toUtf8() + "\n";
        m_registry = std::make_unique<AliasRegistryScope>(dir.write(QStringLiteral("aliases.conf"), registry));
        for (const QString &path : {systemPath, applPath})
            QDir().mkpath(QFileInfo(path).absolutePath());
        sys = platform::db::Connection::open(systemPath, true);
        appl = platform::db::Connection::open(applPath, true);

        m_savedValues = std::make_unique<SavedFrameworkValues>();
        G_DB_SYS = QStringLiteral("VXSYS");
        G_DB_APPL = QStringLiteral("VXAPPL");
        G_DB_ACT = QStringLiteral("VXAPPL");
        testUi()->clear();
    }

    void TearDown() override
    {
        if (drw)
            drw->SetActive(false);
        drw.reset();
        sys.reset();
        appl.reset();
        m_registry.reset();
        m_savedValues.reset();
        testUi()->clear();
    }

    // A reader/writer made as a main window makes it (the one before is
    // deactivated first).
    GDRW &activate()
    {
        if (drw)
            drw->SetActive(false);
        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
        return *drw;
    }

    // Names no default table, so that activate() prepares only the channels
    // a test defines.
    static void clearDefaultTables()
    {
        for (QString *name : {&G_MSG_ALLG, &G_INI_SYS, &G_ERR_SYS, &G_TAB_SYS, &G_TAB_APPL, &G_DOC_SYS,
                              &G_HLP_TB003, &G_TAB_ACT})
            name->clear();
    }

    TestDir dir;
    std::shared_ptr<platform::db::Connection> sys;
    std::shared_ptr<platform::db::Connection> appl;
    std::unique_ptr<GDRW> drw;

private:
    QString m_systemFile;
    QString m_applFile;
    std::unique_ptr<AliasRegistryScope> m_registry;
    std::unique_ptr<SavedFrameworkValues> m_savedValues;
};
