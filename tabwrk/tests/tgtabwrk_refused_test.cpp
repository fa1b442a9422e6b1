// The table editor on a table it can read but not write: the file held
// locked by another program, or the database taking no writes. Every row
// operation says why it failed, none is reported as done, the edits stay
// in the window and the window can still be left.

#include "tabwrkfixture.h"

#include "gdatasetmodel.h"
#include "gdbgrid.h"
#include "gdsmvonbis.h"
#include "gmessagebar.h"
#include "grichedit.h"
#include "testdatabases.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTextDocument>

#include <unistd.h>

namespace {

class TabwrkRefusedWrite : public TabwrkFixture {
protected:
    void SetUp() override
    {
        TabwrkFixture::SetUp();
        database(kAppl)->exec(QStringLiteral(
            "INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\", \"funktion\") VALUES "
            "('AB001', 'K1', 1, 'eins'), ('AB001', 'K1', 2, 'zwei')"));
        m_savedRange = SetVonBisRunner([](GVonBis &dialog) { dialog.Command(GVonBis::kCmdExecute); });
    }
    void TearDown() override
    {
        SetVonBisRunner(m_savedRange);
        TabwrkFixture::TearDown();
    }

    struct Refusal {
        const char *what;
        std::function<std::shared_ptr<void>(const QString &alias)> refuse;
        const char *reason;
    };
    std::vector<Refusal> refusals()
    {
        return {
            {"locked",
             [this](const QString &alias) {
                 database(alias)->setBusyTimeout(20);
                 return std::make_shared<DatabaseWriteLock>(database(alias)->filePath());
             },
             "locked"},
            {"read-only",
             [this](const QString &alias) {
                 auto db = database(alias);
                 db->exec(QStringLiteral("PRAGMA query_only = ON"));
                 return std::shared_ptr<void>(nullptr,
                                              [db](void *) { db->exec(QStringLiteral("PRAGMA query_only = OFF")); });
             },
             "readonly"},
        };
    }

    // Everything the window said: its bar and the message windows shown.
    QString said() const
    {
        return window->MessageBar()->MessagePanel()->text() + QLatin1Char('|') + testUi()->messageTexts().join('|') +
               QLatin1Char('|') + shownTexts.join('|');
    }
    void forget()
    {
        testUi()->clear();
        shownTexts.clear();
        shownNumbers.clear();
        window->MessageBar()->MessagePanel()->clear();
    }
    // A delete of the current row and of the marked range AB001/K1/1 to
    // AB001/K1/2, both answered Yes: neither is reported as done, each
    // says why, no row goes.
    void expectDeletesRefused(const char *what, const char *reason)
    {
        forget();
        answers = {0};  // Yes
        window->GSoftkey1SoftKeyPress(8);
        EXPECT_EQ(rows(), 2) << what;
        EXPECT_FALSE(said().contains(QStringLiteral("gelöscht"))) << what << ": " << said().toStdString();
        EXPECT_TRUE(said().contains(QLatin1String(reason))) << what << ": " << said().toStdString();

        forget();
        window->GEDSetCursor(QStringLiteral("AB001;K1;1"));
        window->GSoftkey1SoftKeyPress(2);
        window->GEDSetCursor(QStringLiteral("AB001;K1;2"));
        window->GSoftkey1SoftKeyPress(3);
        answers = {0};  // Yes
        window->GSoftkey1SoftKeyPress(32);
        EXPECT_EQ(rows(), 2) << what;
        EXPECT_TRUE(said().contains(QLatin1String(reason))) << what << ": " << said().toStdString();
    }
    int rows(const QString &where = QStringLiteral("1 = 1"))
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\" WHERE ") + where, kAppl);
    }

    const QString kAppl = QStringLiteral("vxadaten");

private:
    GVonBisRunner m_savedRange;
};

// A cell changed in the grid is posted at once; a refused post gives the
// change up and says so, and the window can be left.
TEST_F(TabwrkRefusedWrite, ARefusedCellChangeIsReportedAsNotSaved)
{
    for (const Refusal &c : refusals()) {
        TGTabwrk &w = open(kAppl, QStringLiteral("atab000"));
        GDataSetModel *model = w.Grid()->DataModel();
        int column = -1;
        for (int i = 0; i < model->Columns().size(); ++i)
            if (model->Columns().at(i).FieldName.compare(QStringLiteral("funktion"), Qt::CaseInsensitive) == 0)
                column = i;
        ASSERT_GE(column, 0);
        w.Grid()->SetReadOnly(false);
        forget();
        {
            const auto refusal = c.refuse(kAppl);
            EXPECT_FALSE(model->setData(model->index(0, column), "neu")) << c.what;
            QCoreApplication::processEvents();
            EXPECT_EQ(rows(QStringLiteral("\"funktion\" = 'neu'")), 0) << c.what;
            EXPECT_TRUE(said().contains(QStringLiteral("nicht gespeichert"))) << c.what << ": " << said().toStdString();
            EXPECT_TRUE(said().contains(QLatin1String(c.reason))) << c.what << ": " << said().toStdString();
            window.reset();
        }
        EXPECT_EQ(rows(QStringLiteral("\"funktion\" = 'neu'")), 0) << c.what;
    }
}

TEST_F(TabwrkRefusedWrite, DeletesSayWhyAndANewRowIsKeptOrReported)
{
    for (const Refusal &c : refusals()) {
        TGTabwrk &w = open(kAppl, QStringLiteral("atab000"));
        {
            const auto refusal = c.refuse(kAppl);
            expectDeletesRefused(c.what, c.reason);

            // A new row is kept open in the grid, and reported when the
            // window goes while it still cannot be stored.
            w.GSoftkey1SoftKeyPress(5);
            EXPECT_EQ(rows(), 2) << c.what;
            EXPECT_EQ(w.DRW()->ChannelDataSource(w.EditChannel())->DataSet()->state(),
                      platform::db::DataSet::State::Insert)
                << c.what;
            testUi()->clear();
            window.reset();
            EXPECT_TRUE(testUi()->messageTexts().join('|').contains(QLatin1String(c.reason)))
                << c.what << ": " << testUi()->messageTexts().join('|').toStdString();
        }
        EXPECT_EQ(rows(), 2) << c.what;
    }
}

TEST_F(TabwrkRefusedWrite, AnEditedMemoIsKeptAndReportedWhenTheWindowGoes)
{
    for (const Refusal &c : refusals()) {
        TGTabwrk &w = open(QStringLiteral("qkuRtuiqq"), QStringLiteral("gadm000"));
        ASSERT_NE(w.MemoEditor(), nullptr);
        forget();
        {
            const auto refusal = c.refuse(QStringLiteral("qkuRtuiqq"));
            w.MemoEditor()->setPlainText(QStringLiteral("KEY=abgelehnt"));
            w.MemoEditor()->document()->setModified(true);
            w.DBREditExit();
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"gadm000\" WHERE \"inival\" = 'KEY=abgelehnt'")), 0)
                << c.what;
            EXPECT_EQ(w.MemoEditor()->toPlainText(), "KEY=abgelehnt") << c.what;
            // Leaving the window while the table still takes no writes says so.
            testUi()->clear();
            window.reset();
            EXPECT_TRUE(testUi()->messageTexts().join('|').contains(QLatin1String(c.reason)))
                << c.what << ": " << testUi()->messageTexts().join('|').toStdString();
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"gadm000\" WHERE \"inival\" = 'KEY=abgelehnt'")), 0)
            << c.what;
    }
}

// A database file the user may read but not write, which the engine opens
// read-only. (Root is not refused by the file's rights.)
TEST_F(TabwrkRefusedWrite, AFileWithoutWriteRightsRefusesEveryWriteAndCanBeLeft)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the file's rights do not bind root";
    const QString file = database(kAppl)->filePath();
    platform::db::Connection::closeUnused();
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    TGTabwrk &w = open(kAppl, QStringLiteral("atab000"));
    ASSERT_EQ(w.Grid()->DataModel()->rowCount(), 2);
    expectDeletesRefused("read-only file", "readonly");
    w.GSoftkey1SoftKeyPress(5);
    testUi()->clear();
    window.reset();
    EXPECT_TRUE(testUi()->messageTexts().join('|').contains(QLatin1String("readonly")))
        << testUi()->messageTexts().join('|').toStdString();
    platform::db::Connection::closeUnused();
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(rows(), 2);
}

}  // namespace
