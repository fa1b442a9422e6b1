#pragma once
// A small real installation for the window-dressing tests: an alias registry,
// a system database made from the medium's schemas (message table, code
// table, parameter table) and seeded from its rows files, the medium's
// picture files in a pictures directory, a runtime directory of its own for
// instance numbers, and a reader/writer activated on it. The framework
// values and colours it touches are put back afterwards.

#include "gdrw.h"
#include "gformatsettings.h"
#include "guiservice.h"
#include "gwindowstyle.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/paths.h"
#include "platform/os/registryfile.h"
#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace looktest {

using platform::db::Connection;

inline QString dataDir()
{
    return QFileInfo(QString::fromUtf8(__FILE__)).dir().absoluteFilePath(QStringLiteral("../../../data"));
}

inline QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs the statements of a schema file ("--" comment lines, ";" between statements).
inline void runSchema(Connection &db, const QString &path)
{
    QStringList lines;
    for (const QString &line : readFile(path).split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            lines.append(line);
    }
    for (const QString &statement : lines.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        if (!statement.trimmed().isEmpty())
            db.exec(statement);
    }
    db.invalidateCatalogue();
}

inline QString unescape(const QString &raw)
{
    QString value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) != QLatin1Char('\\') || i + 1 == raw.size()) {
            value += raw.at(i);
            continue;
        }
        const QChar c = raw.at(++i);
        value += c == QLatin1Char('t') ? QChar('\t') : c == QLatin1Char('n') ? QChar('\n')
               : c == QLatin1Char('r') ? QChar('\r') : c;
    }
    return value;
}

// Inserts the rows of a seed file (field names first, values separated by tabs).
inline void seed(Connection &db, const QString &table, const QString &rowsPath)
{
    QStringList fields;
    for (const QString &line : readFile(rowsPath).split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            continue;
        QVariantList values;
        for (const QString &raw : line.split(QLatin1Char('\t')))
            values.append(unescape(raw));
        if (fields.isEmpty()) {
            for (const QVariant &v : values)
                fields.append(QLatin1Char('"') + v.toString() + QLatin1Char('"'));
            continue;
        }
        const QString marks = QStringList(fields.size(), QStringLiteral("?")).join(QLatin1Char(','));
        db.exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, fields.join(QLatin1Char(',')), marks),
                values);
    }
}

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

// Every framework value the start-up sets, put back at the end of a scope,
// so a test that runs the start-up leaves the next test the values it found.
class SavedFrameworkValues {
public:
    SavedFrameworkValues()
        : m_tabAct00(G_TAB_ACT00), m_softCount(G_SOFT_COUNT), m_softColBtn(G_SOFT_COLBTN),
          m_softLevelIni(G_SOFT_LEVEL_INI), m_dbgAplOption(G_DBG_APLOPTION), m_dbgPrgOption(G_DBG_PRGOPTION),
          m_driveTyp(G_DRIVE_TYP), m_logWrite(G_LOG_WRITE), m_workArea(G_WORK_AREA), m_abortCode(AbortCode),
          m_formats(formatSettings())
    {
        for (const QString *value : texts())
            m_texts.append(*value);
    }
    ~SavedFrameworkValues()
    {
        int i = 0;
        for (QString *value : texts())
            *value = m_texts.value(i++);
        G_TAB_ACT00 = m_tabAct00;
        G_SOFT_COUNT = m_softCount;
        G_SOFT_COLBTN = m_softColBtn;
        G_SOFT_LEVEL_INI = m_softLevelIni;
        G_DBG_APLOPTION = m_dbgAplOption;
        G_DBG_PRGOPTION = m_dbgPrgOption;
        G_DRIVE_TYP = m_driveTyp;
        G_LOG_WRITE = m_logWrite;
        G_WORK_AREA = m_workArea;
        AbortCode = m_abortCode;
        formatSettings() = m_formats;
    }
    SavedFrameworkValues(const SavedFrameworkValues &) = delete;
    SavedFrameworkValues &operator=(const SavedFrameworkValues &) = delete;

private:
    static QList<QString *> texts()
    {
        return {
            &G_PATH_LOCAL, &G_PATH_WORK, &G_PATH_APPL, &G_PATH_ICO, &G_LANGUAGE, &G_INI_APPL, &G_MSG_ALLG,
            &G_MSG_SPEZ, &G_DB_SYS, &G_DB_APPL, &G_DB_ACT, &G_TAB_SYS, &G_TAB_APPL, &G_TAB_ACT, &G_INI_SYS,
            &G_DOC_SYS, &G_DOC_ACT, &G_HLP_SYS, &G_HLP_ACT, &G_HLP_TB003, &G_ERR_SYS, &G_MANDANT, &G_GEN_USER,
            &G_NUM_NK, &DB_HLP_SQL, &HOL_NAT, &HOL_NATSTATE, &HOL_INT, &HOL_INTSTATE, &G_USERNAME, &G_USERGRP,
            &G_HOST_NAME, &G_HOST_ADDR, &G_PORT, &G_VERWEND_GEN, &G_SOFT_STRG, &G_SOFT_SHIFT, &G_DATE_SEP,
            &G_TIME_SEP, &G_LOGCAV_NAME, &G_LOGCOMP_NAME};
    }

    QStringList m_texts;
    QStringList m_tabAct00;
    int m_softCount;
    int m_softColBtn;
    int m_softLevelIni;
    bool m_dbgAplOption;
    bool m_dbgPrgOption;
    int m_driveTyp;
    bool m_logWrite;
    GRect m_workArea;
    int m_abortCode;
    GFormatSettings m_formats;
};

class LookInstallation : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedEnv = {savedEnv("VOXA_ALIASES"), savedEnv("VOXA_RUNTIME_DIR")};
        QDir().mkpath(dir.file("daten/System"));
        QDir().mkpath(dir.file("run"));
        const QByteArray registry = "[aliases]\nVXSYS=" + dir.file("daten/System/system.sqlite").toUtf8()
                                    + "\nVXAPPL=" + dir.file("daten/appl.sqlite").toUtf8() + "\n";
        qputenv("VOXA_ALIASES", dir.write("aliases.conf", registry).toUtf8());
        qputenv("VOXA_RUNTIME_DIR", dir.file("run").toUtf8());
        platform::os::reloadRegistry();

        sys = Connection::open(dir.file("daten/System/system.sqlite"), true);
        appl = Connection::open(dir.file("daten/appl.sqlite"), true);
        for (const char *table : {"gmsg000", "gtab000", "gadm000", "gdoc000", "ghlp0003"})
            runSchema(*sys, dataDir() + QStringLiteral("/system/%1.sql").arg(QLatin1String(table)));
        for (const char *table : {"atab000", "glog001"})
            runSchema(*appl, dataDir() + QStringLiteral("/appl/%1.sql").arg(QLatin1String(table)));
        // The default current code table lives in the application database.
        runSchema(*appl, dataDir() + QStringLiteral("/system/gtab000.sql"));
        seed(*sys, QStringLiteral("gmsg000"), dataDir() + QStringLiteral("/system/gmsg000.rows"));
        seed(*sys, QStringLiteral("gtab000"), dataDir() + QStringLiteral("/system/gtab000.rows"));
        copyPictures();

        m_savedValues = std::make_unique<SavedFrameworkValues>();
        G_DB_SYS = QStringLiteral("VXSYS");
        G_DB_APPL = QStringLiteral("VXAPPL");
        G_DB_ACT = QStringLiteral("VXAPPL");
        for (QString *name : {&G_MSG_ALLG, &G_INI_SYS, &G_ERR_SYS, &G_TAB_SYS, &G_TAB_APPL, &G_DOC_SYS,
                              &G_HLP_TB003, &G_TAB_ACT})
            name->clear();
        G_LANGUAGE = QStringLiteral("01");
        G_PORT = QStringLiteral("0001");
        G_USERGRP = QStringLiteral("SALES");
        G_PATH_ICO = platform::os::windowsPath(dir.file("lib/pictures/icons")) + QLatin1Char('\\');
        m_savedColours = std::make_unique<SavedColours>();
        testUi()->clear();

        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
    }

    void TearDown() override
    {
        drw->SetActive(false);
        drw.reset();
        sys.reset();
        appl.reset();
        Connection::closeUnused();
        m_savedColours.reset();
        m_savedValues.reset();
        restoreEnv("VOXA_ALIASES", m_savedEnv.value(0));
        restoreEnv("VOXA_RUNTIME_DIR", m_savedEnv.value(1));
        platform::os::reloadRegistry();
        testUi()->clear();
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

    TestDir dir;
    std::shared_ptr<Connection> sys;
    std::shared_ptr<Connection> appl;
    std::unique_ptr<GDRW> drw;

private:
    void copyPictures()
    {
        const QDir source(dataDir() + QStringLiteral("/lib/pictures/icons"));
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

    std::unique_ptr<SavedFrameworkValues> m_savedValues;
    QList<std::optional<QByteArray>> m_savedEnv;
    std::unique_ptr<SavedColours> m_savedColours;
};

}  // namespace looktest
