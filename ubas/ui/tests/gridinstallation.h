#pragma once
// The grids' tests run on an installation laid out from the medium, with the
// start-up's framework values set and a reader/writer activated; they add the
// message texts and parameter rows they need to its databases. The framework
// values and colours are put back afterwards.

#include "gdrw.h"
#include "guiservice.h"
#include "lookinstallation.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "testinstallation.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace gridtest {

using platform::db::Connection;

class GridInstallation : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_values = std::make_unique<looktest::SavedFrameworkValues>();
        m_colours = std::make_unique<looktest::SavedColours>();
        m_installation = std::make_unique<TestInstallation>();
        testUi()->clear();
        SysIniStart(nullptr, QStringLiteral("001001"));
        G_USERGRP = QStringLiteral("SALES");
        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
        sys = Connection::open(m_installation->file(QStringLiteral("daten/System/system.sqlite")));
        appl = Connection::open(m_installation->file(QStringLiteral("daten/appl.sqlite")));
        ASSERT_EQ(testUi()->messageTexts(), QStringList());
    }

    void TearDown() override
    {
        QCoreApplication::processEvents();
        drw->SetActive(false);
        drw.reset();
        sys.reset();
        appl.reset();
        m_installation.reset();
        m_colours.reset();
        m_values.reset();
        testUi()->clear();
    }

    void addMessage(const QString &group, const QString &key, const QString &text)
    {
        sys->exec(QStringLiteral("INSERT OR REPLACE INTO gmsg000 (msg_group, msg_key, msg_lang, info) VALUES (?, ?, ?, ?)"),
                  {group, key.toUpper(), G_LANGUAGE, text});
    }

    void addParams(const QString &group, const QString &verwend, const QString &master, int lfdnr,
                   const QString &section, const QStringList &lines)
    {
        sys->exec(QStringLiteral("INSERT OR REPLACE INTO gadm000 (username, verwend, master, lfdnr, slave, inival)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"),
                  {group, verwend, master, lfdnr, section, lines.join(QStringLiteral("\r\n"))});
    }

    // username, lfdnr, slave, inityp and the KEY=VALUE lines of the set's rows.
    QList<QVariantList> paramRows(const QString &verwend, const QString &master) const
    {
        return sys->selectAll(QStringLiteral("SELECT username, lfdnr, slave, inityp, inival FROM gadm000"
                                             " WHERE verwend = ? AND master = ? ORDER BY username, lfdnr"),
                              {verwend, master});
    }

    // What the message table answers for a key it does not hold.
    static QString notFound(const QString &group, const QString &key)
    {
        return group + QLatin1Char('/') + key.toUpper() + QLatin1Char('/') + G_LANGUAGE;
    }

    std::unique_ptr<GDRW> drw;
    std::shared_ptr<Connection> sys;
    std::shared_ptr<Connection> appl;

private:
    std::unique_ptr<looktest::SavedFrameworkValues> m_values;
    std::unique_ptr<looktest::SavedColours> m_colours;
    std::unique_ptr<TestInstallation> m_installation;
};

}  // namespace gridtest
