#pragma once
// A table editor window on a fresh installation, with the message window
// answered from a script.

#include "gdrw.h"
#include "gdsmvonbis.h"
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

// A case of a range function on a table keyed (k, t) of the given types:
// its rows of k, t and info, the keys marked as from and to, and what the
// function is expected to leave or give.
struct LeadingKeyCase {
    const char *what;
    QString kType;
    QString tType;
    QList<QVariantList> rows;
    QString from;
    QString to;
    QStringList expected;
};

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
        if (m_rangeScripted)
            SetVonBisRunner(m_savedRange);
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

    // From now on the range dialog runs rangeScript, or is confirmed when
    // there is none; rangeRuns counts its runs.
    void scriptRangeDialog()
    {
        m_savedRange = SetVonBisRunner([this](GVonBis &dialog) {
            ++rangeRuns;
            if (rangeScript)
                rangeScript(dialog);
            else
                dialog.Command(GVonBis::kCmdExecute);
        });
        m_rangeScripted = true;
    }

    // Marks the rows at the given key texts as from and to, as the user
    // does with MRKVON and MRKBIS.
    void mark(const QString &from, const QString &to)
    {
        window->GEDSetCursor(from);
        window->GSoftkey1SoftKeyPress(2);
        window->GEDSetCursor(to);
        window->GSoftkey1SoftKeyPress(3);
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
    int rangeRuns = 0;
    std::function<void(GVonBis &)> rangeScript;

private:
    GMsgWinRunner m_savedRunner;
    GVonBisRunner m_savedRange;
    bool m_rangeScripted = false;
};
