// The data-entry window on a table it can read but not write: the file
// held locked by another program, or the database taking no writes. A
// write says why it failed, the typed values stay on screen, nothing is
// reported as stored and the window can still be left.

#include "tgdat_erf.h"

#include "dataentryinstallation.h"
#include "gdsinplist.h"
#include "gpinputvirtual.h"
#include "grichedit.h"
#include "testdatabases.h"

#include <QFile>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <unistd.h>

namespace {

class DataEntryRefusedWrite : public dataentrytest::DataEntryInstallation {
protected:
    struct Refusal {
        const char *what;
        std::function<std::shared_ptr<void>()> refuse;
        const char *reason;
    };
    std::vector<Refusal> refusals()
    {
        const QString file = installation->file("daten/appl.sqlite");
        return {
            {"locked", [file] { return std::make_shared<DatabaseWriteLock>(file); }, "locked"},
            {"read-only",
             [this] {
                 appl->exec(QStringLiteral("PRAGMA query_only = ON"));
                 return std::shared_ptr<void>(nullptr, [this](void *) {
                     appl->exec(QStringLiteral("PRAGMA query_only = OFF"));
                 });
             },
             "readonly"},
        };
    }
};

TEST_F(DataEntryRefusedWrite, NextWithChangesKeepsThemAndSaysWhy)
{
    appl->setBusyTimeout(20);
    for (const Refusal &c : refusals()) {
        auto window = customerForm();
        enter(*window, QStringLiteral("1"));
        enter(*window, QStringLiteral("Anja"));
        window->MemoEditor()->setPlainText(QStringLiteral("neue Notiz"));
        window->MemoEditor()->document()->setModified(true);
        {
            const auto refusal = c.refuse();
            window->SoftKeyPress(5);
            EXPECT_TRUE(window->DataChanged()) << c.what;
            EXPECT_EQ(caption(window->KeyList(), 0), "1") << c.what;
            EXPECT_EQ(caption(window->DataList(), 0), "Anja") << c.what;
            EXPECT_EQ(window->MemoEditor()->toPlainText(), "neue Notiz") << c.what;
            EXPECT_NE(bar(*window), message(31)) << c.what;
            EXPECT_TRUE(bar(*window).contains(QLatin1String(c.reason))) << c.what << ": " << bar(*window).toStdString();
            // The first close keeps the window for the warning, the second leaves it.
            EXPECT_FALSE(window->close()) << c.what;
            EXPECT_TRUE(window->close()) << c.what;
        }
        EXPECT_EQ(row(1).value(0).toString(), "Anna") << c.what;
    }
}

TEST_F(DataEntryRefusedWrite, ANewRecordThatCannotBeStoredStaysOnScreen)
{
    appl->setBusyTimeout(20);
    for (const Refusal &c : refusals()) {
        auto window = customerForm();
        enter(*window, QStringLiteral("77"));
        ASSERT_TRUE(window->NewRecord()) << c.what;
        enter(*window, QStringLiteral("Neu"));
        {
            const auto refusal = c.refuse();
            window->SoftKeyPress(5);
            EXPECT_TRUE(window->NewRecord()) << c.what;
            EXPECT_TRUE(window->DataChanged()) << c.what;
            EXPECT_EQ(caption(window->KeyList(), 0), "77") << c.what;
            EXPECT_EQ(caption(window->DataList(), 0), "Neu") << c.what;
            EXPECT_NE(bar(*window), message(31)) << c.what;
            EXPECT_TRUE(bar(*window).contains(QLatin1String(c.reason))) << c.what << ": " << bar(*window).toStdString();
        }
        // Once the table takes writes again, the same record is stored.
        window->SoftKeyPress(5);
        EXPECT_FALSE(window->DataChanged()) << c.what;
        EXPECT_EQ(row(77).value(0).toString(), "Neu") << c.what;
        appl->exec(QStringLiteral("DELETE FROM kunden WHERE kdnr = 77"));
    }
}

// Storing from the data list (back to the key list) and deleting the
// record shown: refused, neither is reported as done and the record stays.
TEST_F(DataEntryRefusedWrite, StoringAndDeletingSayWhyAndChangeNothing)
{
    appl->setBusyTimeout(20);
    for (const Refusal &c : refusals()) {
        auto window = customerForm();
        enter(*window, QStringLiteral("1"));
        enter(*window, QStringLiteral("Anja"));
        {
            const auto refusal = c.refuse();
            window->SoftKeyPress(11);
            EXPECT_TRUE(window->DataChanged()) << c.what;
            EXPECT_EQ(caption(window->DataList(), 0), "Anja") << c.what;
            EXPECT_NE(bar(*window), message(31)) << c.what;
            EXPECT_TRUE(bar(*window).contains(QLatin1String(c.reason))) << c.what << ": " << bar(*window).toStdString();

            answers = {0};  // Yes
            window->SoftKeyPress(8);
            EXPECT_NE(bar(*window), message(15)) << c.what;
            EXPECT_TRUE(bar(*window).contains(QLatin1String(c.reason))) << c.what << ": " << bar(*window).toStdString();
            EXPECT_EQ(caption(window->KeyList(), 0), "1") << c.what;
        }
        EXPECT_EQ(row(1).value(0).toString(), "Anna") << c.what;
        // Writes taken again: leaving the window stores the kept change.
        EXPECT_TRUE(window->close()) << c.what;
        EXPECT_EQ(row(1).value(0).toString(), "Anja") << c.what;
        appl->exec(QStringLiteral("UPDATE kunden SET name = 'Anna' WHERE kdnr = 1"));
    }
}

// A database file the user may read but not write: the engine opens it
// read-only. (Root is not refused by the file's rights.)
TEST_F(DataEntryRefusedWrite, AFileWithoutWriteRightsKeepsTheChangesAndCanBeLeft)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the file's rights do not bind root";
    const QString file = installation->file("daten/appl.sqlite");
    appl.reset();
    drw->SetActive(false);
    platform::db::Connection::closeUnused();
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    drw->SetActive(true);
    {
        auto window = customerForm();
        ASSERT_EQ(caption(window->KeyList(), 0), "1");
        enter(*window, QStringLiteral("1"));
        enter(*window, QStringLiteral("Anja"));
        window->SoftKeyPress(5);
        EXPECT_TRUE(window->DataChanged());
        EXPECT_EQ(caption(window->DataList(), 0), "Anja");
        EXPECT_NE(bar(*window), message(31));
        EXPECT_TRUE(bar(*window).contains(QLatin1String("readonly"))) << bar(*window).toStdString();
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(window->close());
    }
    drw->SetActive(false);
    platform::db::Connection::closeUnused();
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    drw->SetActive(true);
    appl = platform::db::Connection::open(file);
    EXPECT_EQ(row(1).value(0).toString(), "Anna");
}

}  // namespace
