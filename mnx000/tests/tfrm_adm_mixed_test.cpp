// The administration window driven by keys and clicks together: short
// replays of runs where the tree came to show other records than the table
// holds.

#include "admtest.h"

#include "gadmshowvalues.h"
#include "mixedinput.h"
#include "tfrm_adm.h"

#include <QLineEdit>
#include <QTest>

namespace {

using mixedinput::focused;
using mixedinput::settle;

class AdmMixed : public admtest::AdmInstallation {
protected:
    void SetUp() override
    {
        AdmInstallation::SetUp();
        sys->exec(QStringLiteral("DELETE FROM gadm000 WHERE master = 'IPCALLNAME'"));
        addRows({{"ADMIN", "000001", "IPCALLNAME", 20, "SETTINGS", "MNXNAME=x"},
                 {"ADMIN", "000001", "IPCALLNAME", 40, "BOUNDS", "MNXNAME=y"}});
        window = std::make_unique<TFRM_ADM>();
        window->SetDRW(drw.get());
        window->SetProgPar(QStringLiteral("000000100"));
        window->Show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        master = node({"ADMIN", "000001", "IPCALLNAME"});
        ASSERT_NE(master, nullptr);
        for (QTreeWidgetItem *n = master; n; n = n->parent())
            n->setExpanded(true);
        settle();
    }
    void TearDown() override
    {
        window.reset();
        AdmInstallation::TearDown();
    }

    // The node of a path below the first table; null when there is none.
    QTreeWidgetItem *node(const QStringList &path) const
    {
        QTreeWidgetItem *at = window->Tree()->topLevelItem(0);
        for (const QString &text : path) {
            QTreeWidgetItem *next = nullptr;
            for (int i = 0; at && i < at->childCount() && !next; ++i)
                if (at->child(i)->text(0) == text)
                    next = at->child(i);
            at = next;
        }
        return at;
    }
    int count(const QString &text) const
    {
        return int(window->Tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).size());
    }
    void click(QTreeWidgetItem *item)
    {
        window->Tree()->scrollToItem(item);
        QTest::mouseClick(window->Tree()->viewport(), Qt::LeftButton, {},
                          window->Tree()->visualItemRect(item).center());
        settle();
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(focused(), k);
        settle();
    }
    // The key dialog takes what it was given, with these values set.
    void answerDialog(const QHash<QString, QString> &values)
    {
        window->Editor()->SetKeyDialog([values](QWidget *, const QString &, GParams &params) {
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                GParam *param = nullptr;
                if (params.FindParam(it.key(), QString(), param, 0))
                    param->Value = it.value();
            }
            return 1;
        });
    }

    std::unique_ptr<TFRM_ADM> window;
    QTreeWidgetItem *master = nullptr;
};

}  // namespace

// A new master took the name the dialog offered, that of the master it
// stands beside; deleting it deleted the records of both, and the other
// node went on showing its sections.
TEST_F(AdmMixed, DeletingANodeTakesItsTwinOfTheSameNameAlong)
{
    answerDialog({});
    click(master);
    key(Qt::Key_F3);  // APPEND: a master named as the one beside it
    ASSERT_EQ(count("IPCALLNAME"), 2);
    answers = {0};    // Yes
    key(Qt::Key_F8);
    EXPECT_TRUE(sections("ADMIN", "000001", "IPCALLNAME").isEmpty());
    EXPECT_EQ(count("IPCALLNAME"), 0);
    EXPECT_NE(node({"ADMIN", "000001"}), nullptr);
}

// The dialog of a new section named another master: the record went there,
// the tree showed it beside the section it was made from.
TEST_F(AdmMixed, ANewSectionOfAnotherSetStandsAmongThatSetsSections)
{
    answerDialog({{"SLAVE", "NEWSEC"}, {"INITYP", "MNXITEM"}, {"MASTER", "IPNEU"}});
    click(master->child(0));
    key(Qt::Key_F3);  // APPEND
    EXPECT_EQ(sections("ADMIN", "000001", "IPCALLNAME"), (QStringList{"SETTINGS:20", "BOUNDS:60"}));
    EXPECT_EQ(sections("ADMIN", "000001", "IPNEU"), QStringList{"NEWSEC:80"});
    QStringList shown;
    for (int i = 0; i < master->childCount(); ++i)
        shown.append(master->child(i)->text(0));
    EXPECT_EQ(shown, (QStringList{"SETTINGS", "BOUNDS"}));
    QTreeWidgetItem *added = node({"ADMIN", "000001", "IPNEU", "NEWSEC"});
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(GAdmTreeView::Object(added)->Lfdnr, 80);
    EXPECT_EQ(window->Tree()->currentItem(), added);
    EXPECT_TRUE(window->Editor()->RecordShown());
}

// A name typed with trailing blanks into the rename was stored without
// them, the tree kept them.
TEST_F(AdmMixed, ARenamedSectionShowsTheNameAsStored)
{
    QTreeWidgetItem *bounds = master->child(1);
    click(bounds);
    mixedinput::doubleClick(window->Tree()->viewport(), window->Tree()->visualItemRect(bounds).center());
    settle();
    auto *editor = qobject_cast<QLineEdit *>(focused());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "limits  ");
    key(Qt::Key_Return);
    EXPECT_EQ(sections("ADMIN", "000001", "IPCALLNAME"), (QStringList{"SETTINGS:20", "LIMITS:40"}));
    EXPECT_EQ(bounds->text(0), "LIMITS");
}

// Blanks typed after a new section's name or its set's names are not
// stored: the tree showed them, and a set named with them stood as a second
// set of the same name beside the one the record went to.
TEST_F(AdmMixed, ANewSectionShowsItsKeyAsStored)
{
    answerDialog({{"SLAVE", "NEWSEC  "}, {"INITYP", "MNXITEM"}, {"MASTER", "IPCALLNAME  "}});
    click(master->child(1));
    key(Qt::Key_F3);  // APPEND
    EXPECT_EQ(sections("ADMIN", "000001", "IPCALLNAME"), (QStringList{"SETTINGS:20", "BOUNDS:60", "NEWSEC:80"}));
    EXPECT_EQ(count("IPCALLNAME"), 1);
    QTreeWidgetItem *added = node({"ADMIN", "000001", "IPCALLNAME", "NEWSEC"});
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->parent(), master);
    EXPECT_EQ(window->Tree()->currentItem(), added);
    EXPECT_TRUE(window->Editor()->RecordShown());
}
