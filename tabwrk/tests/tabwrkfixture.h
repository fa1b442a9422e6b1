#pragma once
// A table editor window on a fresh installation, with the message window
// answered from a script.

#include "gdrw.h"
#include "gmsgproc.h"
#include "gmsgwin.h"
#include "gpinputvirtual.h"
#include "grichedit.h"
#include "guiservice.h"
#include "savedframeworkvalues.h"
#include "testinstallation.h"
#include "tgtabwrk.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QList>
#include <gtest/gtest.h>

#include <memory>

class TabwrkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        testUi()->clear();
        m_savedRunner = SetMsgWinRunner([this](GMsgWin &window) {
            const GMSGText &message = *window.MsgTxt();
            shownNumbers.append(message.Number);
            shownTexts.append(message.Text);
            shownSql.append(message.SqlText);
            if (onMessage)
                onMessage(window);
            else
                window.SetMsgResult(answers.isEmpty() ? 1 : answers.takeFirst());
        });
    }
    void TearDown() override
    {
        window.reset();
        SetMsgWinRunner(m_savedRunner);
    }

    // Opens the window with alias and table and activates it, which opens the table.
    TGTabwrk &open(const QString &alias = QStringLiteral("qkuRtuiqq"), const QString &table = QStringLiteral("gtab000"))
    {
        window = std::make_unique<TGTabwrk>();
        G_DB_ACT = alias;  // as a confirmed alias input leaves it
        window->EdtiAlias()->SetCaption(alias);
        window->EdtiTable()->SetCaption(table);
        window->FormActivate();
        return *window;
    }

    std::shared_ptr<platform::db::Connection> database(const QString &alias = QStringLiteral("qkuRtuiqq"))
    {
        return platform::db::Connection::openAlias(alias);
    }

    int count(const QString &sql, const QString &alias = QStringLiteral("qkuRtuiqq"))
    {
        return database(alias)->selectAll(sql).value(0).value(0).toInt();
    }

    SavedFrameworkValues savedValues;
    TestInstallation installation;
    std::unique_ptr<TGTabwrk> window;
    QList<int> answers;  // MsgResult per message window: 0 Yes, 1 No
    QList<int> shownNumbers;
    QStringList shownTexts;
    QStringList shownSql;
    std::function<void(GMsgWin &)> onMessage;

private:
    GMsgWinRunner m_savedRunner;
};
