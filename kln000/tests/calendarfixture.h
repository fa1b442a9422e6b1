#pragma once
// An installation laid out from the medium with an active data reader/writer
// on it, for the tests of the day panels, the year list and the reminders;
// rows of the calendar table are added straight into its database.

#include "gdrw.h"
#include "guiservice.h"
#include "ubasdt01.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "testinstallation.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// One calendar row; fields left null are stored empty.
struct CalendarRow {
    int person = 0;
    QString kind = {};
    QString start = {};
    QString typeClass = {};
    QString structure = {};
    QString until = {};
    QString status = {};
    QString alarmKind = {};
    QString daysBefore = {};
    QString alarmTime = {};
    QString startYear = {};
    QString yearShow = {};
    QByteArray task = {};
};

class CalendarFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = {G_DB_SYS, G_DB_APPL, G_DB_ACT, G_PORT, G_USERNAME, G_PATH_LOCAL, G_LANGUAGE};
        G_DB_SYS = QStringLiteral("qkuRtuiqq");
        G_DB_APPL = QStringLiteral("vxadaten");
        G_DB_ACT = QStringLiteral("vxadaten");
        G_PORT = QStringLiteral("0007");
        G_USERNAME = QStringLiteral("anna");
        G_PATH_LOCAL = QStringLiteral("X:\\");
        G_LANGUAGE = QStringLiteral("01");
        G_DB_ERROR = 0;
        G_DB_ERRTEXT.clear();
        appl = platform::db::Connection::open(installation.file(QStringLiteral("daten/appl.sqlite")));
        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
        testUi()->clear();
    }

    void TearDown() override
    {
        drw->SetActive(false);
        drw.reset();
        appl.reset();
        testUi()->clear();
        G_DB_SYS = m_saved.value(0);
        G_DB_APPL = m_saved.value(1);
        G_DB_ACT = m_saved.value(2);
        G_PORT = m_saved.value(3);
        G_USERNAME = m_saved.value(4);
        G_PATH_LOCAL = m_saved.value(5);
        G_LANGUAGE = m_saved.value(6);
        G_DB_ERROR = 0;
    }

    static QVariant text(const QString &value) { return value.isEmpty() ? QVariant() : QVariant(value); }

    void add(const CalendarRow &r) const
    {
        appl->exec(QStringLiteral("INSERT INTO stsk001 (PNUMMER, CALTYP, DTEINGANG, CALTYPCLASS, CALSTRUCTURE, DTBIS, "
                                  "STATUS, CALALTYPE, CALALTAGVORHER, CALALTIME, CALJAHRSTARTJAHR, CALJAHRZEIGEN, "
                                  "TASK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {r.person, r.kind, r.start, r.typeClass, r.structure, text(r.until), text(r.status),
                    text(r.alarmKind), text(r.daysBefore), text(r.alarmTime), text(r.startYear),
                    text(r.yearShow), r.task.isEmpty() ? QVariant() : QVariant(r.task)});
    }

    // The stored value of one field of the row with that key.
    QVariant stored(const char *field, const QVariantList &key) const
    {
        return appl
            ->selectAll(QStringLiteral("SELECT %1 FROM stsk001 WHERE PNUMMER = ? AND CALTYP = ? AND DTEINGANG = ? "
                                       "AND CALTYPCLASS = ? AND CALSTRUCTURE = ?")
                            .arg(QLatin1String(field)),
                        key)
            .value(0)
            .value(0);
    }

    int rowCount() const { return appl->selectAll(QStringLiteral("SELECT COUNT(*) FROM stsk001")).value(0).value(0).toInt(); }

    TestInstallation installation;
    std::shared_ptr<platform::db::Connection> appl;
    std::unique_ptr<GDRW> drw;

private:
    QStringList m_saved;
};
