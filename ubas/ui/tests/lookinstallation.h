#pragma once
// A small real installation for the window-dressing tests, on the shared
// two-database fixture laid out as an installation's daten/ folder: a
// system database made from the medium's schemas (message table, code
// table, parameter table) and seeded from its rows files, the medium's
// picture files in a pictures directory, a runtime directory of its own for
// instance numbers, and a reader/writer activated on it. The framework
// values and colours it touches are put back afterwards.

#include "frameworkdatabasetest.h"
#include "gdrw.h"
#include "guiservice.h"
#include "gwindowstyle.h"
#include "savedframeworkvalues.h"
#include "testdatabases.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/paths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace looktest {

using platform::db::Connection;

// The colours that the scheme may set, with their values before the test.
class SavedColours {
public:
    SavedColours()
    {
        for (GColor *colour : colours())
            m_values.push_back(*colour);
    }
    ~SavedColours()
    {
        std::size_t i = 0;
        for (GColor *colour : colours())
            *colour = m_values.at(i++);
    }
    SavedColours(const SavedColours &) = delete;
    SavedColours &operator=(const SavedColours &) = delete;

    static std::vector<GColor *> colours()
    {
        return {&GCLDEFAULT,         &GCLFRAME,           &GCLWORKBG,         &GCLLISTBG,
                &GCLSELECTEDROW,     &GCLFONTINPUTACTIVE, &GCLFONTINPUTINACTIVE, &GCLFONTINFO,
                &GCLFONTHEADLINES,   &GCLFONTDESCRIPTOR,  &GCLFONTSOFTKEY,    &GCLHEADLINEBG,
                &GCLHLPTEXTBG,       &GCLHLPFLDBG,        &GCLMSGBARBG,       &GCLWORKACT,
                &GCLWHITE,           &PanelColour,        &MessageInfoColour, &MessageWarningColour};
    }

private:
    std::vector<GColor> m_values;
};

// Kept under this name for the window tests that use it on its own.
using ::SavedFrameworkValues;

class LookInstallation : public FrameworkDatabaseTest {
protected:
    LookInstallation()
        : FrameworkDatabaseTest(QStringLiteral("daten/System/system.sqlite"), QStringLiteral("daten/appl.sqlite"))
    {
    }

    void SetUp() override
    {
        FrameworkDatabaseTest::SetUp();
        m_savedRuntimeDir = savedEnv("VOXA_RUNTIME_DIR");
        QDir().mkpath(dir.file("run"));
        qputenv("VOXA_RUNTIME_DIR", dir.file("run").toUtf8());
        testdata::createMediumTables(*sys, QStringLiteral("system"),
                                     {"gmsg000", "gtab000", "gadm000", "gdoc000", "ghlp0003"});
        testdata::createMediumTables(*appl, QStringLiteral("appl"), {"atab000", "glog001"});
        // The default current code table lives in the application database.
        testdata::createMediumTables(*appl, QStringLiteral("system"), {"gtab000"});
        testdata::seedMediumTable(*sys, QStringLiteral("system"), QStringLiteral("gmsg000"));
        testdata::seedMediumTable(*sys, QStringLiteral("system"), QStringLiteral("gtab000"));
        copyPictures();

        clearDefaultTables();
        G_LANGUAGE = QStringLiteral("01");
        G_PORT = QStringLiteral("0001");
        G_USERGRP = QStringLiteral("SALES");
        G_PATH_ICO = platform::os::windowsPath(dir.file("lib/pictures/icons")) + QLatin1Char('\\');
        m_savedColours = std::make_unique<SavedColours>();
        testUi()->clear();
        activate();
    }

    void TearDown() override
    {
        FrameworkDatabaseTest::TearDown();
        m_savedColours.reset();
        restoreEnv("VOXA_RUNTIME_DIR", m_savedRuntimeDir);
    }

    void addMessage(const QString &group, const QString &key, const QString &text)
    {
        sys->exec(QStringLiteral("INSERT OR REPLACE INTO gmsg000 (msg_group, msg_key, msg_lang, info) VALUES (?, ?, ?, ?)"),
                  {group, key, G_LANGUAGE, text});
    }

    void addCode(const QString &tab, const QString &argument, int lfdnr, const QString &value)
    {
        sys->exec(QStringLiteral("INSERT OR REPLACE INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES (?, ?, ?, ?)"),
                  {tab, argument, lfdnr, value});
    }

    void addParams(const QString &group, const QString &verwend, const QString &master, int lfdnr,
                   const QString &section, const QStringList &lines)
    {
        sys->exec(QStringLiteral("INSERT OR REPLACE INTO gadm000 (username, verwend, master, lfdnr, slave, inival)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"),
                  {group, verwend, master, lfdnr, section, lines.join(QStringLiteral("\r\n"))});
    }

    QString picturesDir() const { return dir.file("lib/pictures/icons"); }

private:
    void copyPictures()
    {
        const QDir source(testdata::dataDir() + QStringLiteral("/lib/pictures/icons"));
        QDir().mkpath(picturesDir());
        for (const QString &name : source.entryList(QDir::Files))
            QFile::copy(source.filePath(name), picturesDir() + QLatin1Char('/') + name);
    }

    static std::optional<QByteArray> savedEnv(const char *name)
    {
        return qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    }
    static void restoreEnv(const char *name, const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    std::optional<QByteArray> m_savedRuntimeDir;
    std::unique_ptr<SavedColours> m_savedColours;
};

}  // namespace looktest
