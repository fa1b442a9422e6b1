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
