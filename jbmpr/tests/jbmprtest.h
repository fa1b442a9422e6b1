#pragma once
// An installation started up as the job program starts, with helpers that
// write code-table rows and files for the conversion and number-series tests.

#include "gdrw.h"
#include "gmsgproc.h"
#include "gmsgwin.h"
#include "guiservice.h"
#include "savedframeworkvalues.h"
#include "testinstallation.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QFile>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class JobProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testUi()->clear();
        SysIniStart(&m_owner, QStringLiteral("004000"));
        AbortCode = 0;
        G_DB_ERROR = 0;
        sys = platform::db::Connection::openAlias(QStringLiteral("qkuRtuiqq"));
        m_msgRunner = SetMsgWinRunner([this](GMsgWin &window) {
            if (window.MsgTxt())
                messageWindows.append(window.MsgTxt()->Text);
        });
    }
    void TearDown() override
    {
        SetMsgWinRunner(m_msgRunner);
        sys.reset();
        testUi()->clear();
    }

    void addCode(const QString &tab, const QString &argument, int lfdNr, const QString &value)
    {
        sys->exec(QStringLiteral("INSERT INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES (?, ?, ?, ?)"),
                  {tab, argument, lfdNr, value});
    }

    // The address fields after the number, each as ", name type", the
    // names in upper or in lower case.
    static QString addressColumns(bool lowerCase)
    {
        QString columns;
        const auto add = [&](const QString &name, const char *type) {
            columns += QStringLiteral(", \"%1\" %2").arg(lowerCase ? name.toLower() : name, QString::fromLatin1(type));
        };
        for (const char *name : {"TITEL", "NAME", "VORNAME", "NAME1", "NAME2", "STRASSE", "GEBIET", "PLZ", "ORT",
                                 "POSTFACH", "TELEFON1", "TELEFON2", "TELEFON3", "TELEFON6", "TELEFON7", "TELEFON8",
                                 "TELEFON9", "FAX1", "FAX6", "KZTYP"})
            add(QString::fromLatin1(name), "VARCHAR(40)");
        for (int n = 1; n <= 10; ++n)
            add(QStringLiteral("EMAIL%1").arg(n), "VARCHAR(60)");
        return columns;
    }

    // A conversion profile's definition: the "T0180" row and its two sides.
    void addDefinition(const QString &profile, int lfdNr, const QString &name, const QString &sourceSide,
                       const QString &destinationSide)
    {
        addCode(QStringLiteral("T0180"), profile, lfdNr, name);
        const QString key = name.leftJustified(35, QLatin1Char(' '));
        addCode(QStringLiteral("T0181"), key + QStringLiteral("-SRC"), 0, sourceSide);
        addCode(QStringLiteral("T0181"), key + QStringLiteral("-DST"), 0, destinationSide);
    }
    // The value of a "T0181" row: format, kind, path and name in their columns.
    static QString profileSide(const QString &format, const QString &kind, const QString &path, const QString &name)
    {
        return format.leftJustified(6, QLatin1Char(' ')) + QLatin1Char(' ') + kind + QLatin1Char(' ')
            + path.leftJustified(80, QLatin1Char(' ')) + QLatin1Char(' ') + name;
    }

    static QString readFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<missing>");
        return QString::fromUtf8(file.readAll());
    }

    SavedFrameworkValues savedValues;
    TestInstallation installation;
    std::shared_ptr<platform::db::Connection> sys;
    QStringList messageWindows;

private:
    QObject m_owner;
    GMsgWinRunner m_msgRunner;
};
