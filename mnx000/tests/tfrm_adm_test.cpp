// The administration window on the medium: the table set of the program
// parameter, one tree per table, the value editor or the list beside it,
// and the tree commands.

#include "admtest.h"

#include "gadmlist.h"
#include "gadmshowvalues.h"
#include "gsoftkey.h"
#include "gdatagrid.h"
#include "gdsinplist.h"
#include "ginputreal.h"
#include "gpinputvirtual.h"
#include "gridcellsfit.h"
#include "gmessagebar.h"
#include "grichedit.h"
#include "testdatabases.h"
#include "tfrm_adm.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

namespace {

using admtest::Row;

class AdmWindow : public admtest::AdmInstallation {
protected:
    void SetUp() override
    {
        AdmInstallation::SetUp();
        sys->exec(QStringLiteral("DELETE FROM gadm000 WHERE master = 'IPCALLNAME'"));
        addRows({{"ADMIN", "000001", "IPCALLNAME", 20, "SETTINGS", "MNXNAME=x"},
                 {"ADMIN", "000001", "IPCALLNAME", 40, "BOUNDS", "MNXNAME=y"},
                 {"ADMIN", "000002", "IPOTHER", 10, "HELP", "MNXNAME=z"}});
    }

    std::unique_ptr<TFRM_ADM> open(const QString &progPar)
    {
        auto window = std::make_unique<TFRM_ADM>();
        window->SetDRW(drw.get());
        window->SetProgPar(progPar);
        window->Show();
        return window;
    }

    static QTreeWidgetItem *child(QTreeWidgetItem *node, const QString &text)
    {
        for (int i = 0; node && i < node->childCount(); ++i)
            if (node->child(i)->text(0) == text)
                return node->child(i);
        return nullptr;
    }
    // The key dialog of a new section answers with the name and the INI
    // type MNXITEM.
    static void answerNewSection(TFRM_ADM &window, const QString &name)
    {
        window.Editor()->SetKeyDialog([name](QWidget *, const QString &, GParams &params) {
            GParam *param = nullptr;
            if (params.FindParam(QStringLiteral("SLAVE"), QString(), param, 0))
                param->Value = name;
            if (params.FindParam(QStringLiteral("INITYP"), QString(), param, 0))
                param->Value = QStringLiteral("MNXITEM");
            return 1;
        });
    }
    static QStringList children(QTreeWidgetItem *node)
    {
        QStringList texts;
        for (int i = 0; node && i < node->childCount(); ++i)
            texts.append(node->child(i)->text(0));
        return texts;
    }
};

TEST_F(AdmWindow, TheGeneralUsersTableSetGivesOneTreePerTable)
{
    auto window = open(QStringLiteral("000000100"));
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(window->Tables(), (QStringList{"gadm000", "GMNX000", "GMNX001"}));
    GAdmTreeView *tree = window->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QTreeWidgetItem *admin = child(tree->topLevelItem(0), "ADMIN");
    ASSERT_NE(admin, nullptr) << G_DB_ERRTEXT.toStdString() << children(tree->topLevelItem(0)).join(",").toStdString();
    QTreeWidgetItem *usage = child(admin, "000001");
    ASSERT_NE(usage, nullptr);
    EXPECT_NE(child(admin, "000002"), nullptr);  // another usage code beside it
    QTreeWidgetItem *master = child(usage, "IPCALLNAME");
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(children(master), (QStringList{"SETTINGS", "BOUNDS"}));
    const GTRE_Object *section = GAdmTreeView::Object(master->child(1));
    EXPECT_TRUE(section->RecordNode);
    EXPECT_EQ(section->Lfdnr, 40);
    EXPECT_EQ(section->IniTyp, "MNXITEM");
    EXPECT_EQ(section->Referenz, "ref BOUNDS");
    EXPECT_EQ(section->UserName, "anna");
    EXPECT_EQ(GAdmTreeView::Object(master)->Kind, "MASTER");
    EXPECT_FALSE(GAdmTreeView::Object(master)->RecordNode);
    // The selector's items: the medium's table on the system alias.
    QTreeWidgetItem *items = child(child(child(tree->topLevelItem(1), "ADMIN"), "ALLIN"), "100001");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->childCount(), 4);
    EXPECT_EQ(tree->topLevelItem(2)->childCount(), 0);  // a table without records
    // The first table is selected: its children are listed.
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    EXPECT_EQ(window->List()->LTDG_AdmList()->RowCount(), tree->topLevelItem(0)->childCount() + 1);

    tree->setCurrentItem(master->child(1));
    EXPECT_EQ(window->ActTable(), "gadm000");
    EXPECT_EQ(window->ActAlias(), "qkuRtuiqq");
    EXPECT_EQ(window->Editor()->ReferenzField()->Caption(), "ref BOUNDS");
    tree->expandAll();
    window->resize(900, 500);
    QDir().mkpath(QStringLiteral(VOXA_SCREENSHOT_DIR));
    EXPECT_TRUE(window->grab().save(QStringLiteral(VOXA_SCREENSHOT_DIR) + QStringLiteral("/adm01.png")));
}

// No column set of the installation sizes the list of a node's children:
// each column is as wide as its widest entry, so no name or reference shows
// cut, and a node with short entries shows them in narrow columns again.
TEST_F(AdmWindow, ListColumnsFitTheChildrenShown)
{
    addRows({{"ADMIN", "000001", "IPLONG", 10, "A_SECTION_WITH_A_RATHER_LONG_NAME", "MNXNAME=x"},
             {"ADMIN", "000001", "IPLONG", 20, "ANOTHER_SECTION_NAMED_AT_LENGTH", "MNXNAME=y"}});
    auto window = open(QStringLiteral("000000100"));
    QTreeWidgetItem *usage = child(child(window->Tree()->topLevelItem(0), "ADMIN"), "000001");
    QTreeWidgetItem *longNames = child(usage, "IPLONG");
    ASSERT_NE(longNames, nullptr);
    const GDataGrid *grid = window->List()->LTDG_AdmList();
    window->Tree()->setCurrentItem(longNames);
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_TRUE(CellsFitTheirColumns(*grid));
    const int wide = grid->ColWidths(1);
    EXPECT_GT(wide, grid->DefaultColWidth());

    window->Tree()->setCurrentItem(usage);
    EXPECT_TRUE(CellsFitTheirColumns(*grid));
    EXPECT_LT(grid->ColWidths(1), wide);
}

TEST_F(AdmWindow, OtherUsersGetTheirTableSetAndAnUnknownParameterNone)
{
    auto window = open(QStringLiteral("000000101"));
    EXPECT_EQ(window->Tables(), QStringList{"GMNX001"});

    auto unknown = open(QStringLiteral("000000999"));
    EXPECT_EQ(questions, QStringList{"Satz nicht gefunde: PG001 000000999"});
    EXPECT_EQ(unknown->Tree()->topLevelItemCount(), 0);
}

// A table of the set that cannot be opened is said in the bar, not shown as
// a table without records.
TEST_F(AdmWindow, ATableThatCannotBeOpenedIsSaid)
{
    sys->exec(QStringLiteral("UPDATE gtab000 SET funktion = 'gfehlt' WHERE tab = 'PT002' AND funktion = 'GMNX001'"));
    auto window = open(QStringLiteral("000000101"));
    ASSERT_EQ(window->Tables(), QStringList{"gfehlt"});
    EXPECT_EQ(window->Tree()->topLevelItem(0)->childCount(), 0);
    const QString bar = window->findChild<GMessageBar *>(QStringLiteral("MSG_ADM"))->MessagePanel()->text();
    EXPECT_TRUE(bar.contains(QStringLiteral("Tabelle gfehlt (Alias "))) << bar.toStdString();
    EXPECT_TRUE(bar.contains(QStringLiteral("kann nicht geöffnet werden"))) << bar.toStdString();
}

TEST_F(AdmWindow, RenamedSectionIsStoredUpperCased)
{
    auto window = open(QStringLiteral("000000100"));
    QTreeWidgetItem *bounds = child(child(child(window->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME")->child(1);
    window->Tree()->setCurrentItem(bounds);
    bounds->setText(0, QStringLiteral("bounds2"));
    EXPECT_EQ(bounds->text(0), "BOUNDS2");
    EXPECT_EQ(sections("ADMIN", "000001", "IPCALLNAME"), (QStringList{"SETTINGS:20", "BOUNDS2:40"}));
}

// A name pasted with a line break into the rename stays one line, as a
// typed name does, and is stored so.
TEST_F(AdmWindow, PastedSectionNameIsRenamedOnOneLine)
{
    auto window = open(QStringLiteral("000000100"));
    window->show();
    QTreeWidget *tree = window->Tree();
    QTreeWidgetItem *bounds = child(child(child(tree->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME")->child(1);
    tree->setCurrentItem(bounds);
    tree->editItem(bounds);
    auto *editor = tree->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("bounds\r\nnew"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();

    EXPECT_EQ(bounds->text(0), "BOUNDS NEW");
    EXPECT_EQ(sections("ADMIN", "000001", "IPCALLNAME"), (QStringList{"SETTINGS:20", "BOUNDS NEW:40"}));
}

TEST_F(AdmWindow, TreeCommandsAddAndDeleteNodes)
{
    auto window = open(QStringLiteral("000000100"));
    answerNewSection(*window, QStringLiteral("NEWSEC"));
    QTreeWidgetItem *master = child(child(child(window->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME");
    window->Tree()->setCurrentItem(master->child(1));
    EXPECT_EQ(window->Softkey()->SoftAct(), "ADM01");
    window->SoftKeyPress(2);  // CREATE: before the selected section
    EXPECT_EQ(children(master), (QStringList{"SETTINGS", "NEWSEC", "BOUNDS"}));
    EXPECT_EQ(window->Tree()->currentItem(), master->child(1));
    EXPECT_EQ(sections("ADMIN", "000001", "IPCALLNAME"), (QStringList{"SETTINGS:20", "NEWSEC:40", "BOUNDS:60"}));

    answers = {0};
    window->SoftKeyPress(8);  // DELETE the selected node
    EXPECT_EQ(children(master), (QStringList{"SETTINGS", "BOUNDS"}));
    EXPECT_EQ(sections("ADMIN", "000001", "IPCALLNAME"), (QStringList{"SETTINGS:20", "BOUNDS:60"}));

    // SWIAPP to the panel shown and back.
    window->Tree()->setCurrentItem(master);
    window->SoftKeyPress(11);
    EXPECT_EQ(window->ActComp(), admShowList);
    EXPECT_EQ(window->Softkey()->SoftAct(), "ADM03");
    window->SoftKeyPress(11);
    EXPECT_EQ(window->ActComp(), admTreeView);
    EXPECT_EQ(window->Softkey()->SoftAct(), "ADM01");
}

}  // namespace

namespace {

// Running numbers run far past two digits in real sets; every record shows.
TEST_F(AdmWindow, SectionsWithLargeRunningNumbersAreInTheTree)
{
    addRows({{"ADMIN", "000001", "IPCALLNAME", 150, "INPUTFONT", "MNXNAME=w"},
             {"ADMIN", "000001", "IPCALLNAME", 100000, "LABLEFONT", "MNXNAME=v"}});
    auto window = open(QStringLiteral("000000100"));
    QTreeWidgetItem *master = child(child(child(window->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME");
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(children(master), (QStringList{"SETTINGS", "BOUNDS", "INPUTFONT", "LABLEFONT"}));
    EXPECT_EQ(GAdmTreeView::Object(master->child(3))->Lfdnr, 100000);
}

// The selector's item tables keep the case of a section name.
TEST_F(AdmWindow, RenamedSectionOfAnItemTableKeepsItsCase)
{
    auto window = open(QStringLiteral("000000100"));
    QTreeWidgetItem *items = child(child(child(window->Tree()->topLevelItem(1), "ADMIN"), "ALLIN"), "100001");
    ASSERT_NE(items, nullptr);
    QTreeWidgetItem *first = items->child(0);
    window->Tree()->setCurrentItem(first);
    EXPECT_EQ(window->ActTable(), "GMNX000");
    first->setText(0, QStringLiteral("MnxItem"));
    EXPECT_EQ(first->text(0), "MnxItem");
    const auto rows = sys->selectAll(QStringLiteral("SELECT slave FROM gmnx000 WHERE lfdnr = 10"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), "MnxItem");
}

// In the tree Enter opens and closes a node, Up and Down walk it.
// The keys on the tree: Enter opens or closes the node; Up and Down are the
// tree's own and move one node each (the bar hands them on to the tree).
TEST_F(AdmWindow, TreeKeysOpenNodesAndWalkTheTree)
{
    auto window = open(QStringLiteral("000000100"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    GAdmTreeView *tree = window->Tree();
    QTreeWidgetItem *table = tree->topLevelItem(0);
    ASSERT_EQ(tree->currentItem(), table);
    ASSERT_TRUE(tree->hasFocus());
    EXPECT_FALSE(table->isExpanded());
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_TRUE(table->isExpanded());
    ASSERT_GE(table->childCount(), 1);
    const struct {
        Qt::Key key;
        QTreeWidgetItem *current;
    } steps[] = {{Qt::Key_Down, table->child(0)}, {Qt::Key_Up, table}, {Qt::Key_Down, table->child(0)},
                 {Qt::Key_Up, table}};
    for (const auto &step : steps) {
        QTest::keyClick(tree, step.key);
        EXPECT_EQ(tree->currentItem(), step.current) << step.key;
    }
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_FALSE(table->isExpanded());
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
}

// Tab from the tree lands on an input of the value editor, which then has
// its own soft keys: the container of the value fields takes no focus, so no
// key acts on the tree while the focus is in the editor.
TEST_F(AdmWindow, TabFromTheTreeEntersTheValueEditor)
{
    auto window = open(QStringLiteral("000000100"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    GAdmTreeView *tree = window->Tree();
    while (tree->currentItem() && GAdmTreeView::Level(tree->currentItem()) < 4) {
        tree->currentItem()->setExpanded(true);
        QTest::keyClick(tree, Qt::Key_Down);
    }
    ASSERT_TRUE(tree->currentItem());
    ASSERT_TRUE(window->Editor()->isVisible());
    ASSERT_TRUE(tree->hasFocus());
    QTest::keyClick(tree, Qt::Key_Tab);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(focus == window->Editor()->Ipr() || focus == window->Editor()->Comment())
        << focus->metaObject()->className();
    EXPECT_EQ(window->findChild<GSoftkey *>()->SoftAct(), "ADM02");
}

// Walking the value fields by keys keeps the focus in the value editor: the
// tree never gets it on the way, so the editor's soft keys stay.
TEST_F(AdmWindow, WalkingTheValueFieldsLeavesTheFocusInTheEditor)
{
    auto window = open(QStringLiteral("000000100"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTreeWidgetItem *master = child(child(child(window->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME");
    window->Tree()->setCurrentItem(master->child(0));
    window->Editor()->Ipr()->SetFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(window->Softkey()->SoftAct(), "ADM02");
    QStringList others;
    QObject::connect(qApp, &QApplication::focusChanged, window.get(), [&](QWidget *, QWidget *now) {
        if (now && now != window->Editor()->Ipr() && now->focusPolicy() != Qt::NoFocus)
            others.append(now->metaObject()->className());
    });
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}) {
        QTest::keyClick(window->Editor()->Ipr(), key);
        EXPECT_EQ(window->Softkey()->SoftAct(), "ADM02") << key;
    }
    EXPECT_TRUE(window->Editor()->Ipr()->hasFocus());
    EXPECT_TRUE(others.isEmpty()) << others.join(' ').toStdString();
}

// F2 is the tree's CREATE key: it asks for the new node and opens no rename
// of the current one, so the keys typed next do not rename the section.
TEST_F(AdmWindow, TheCreateKeyOnTheTreeRenamesNothing)
{
    auto window = open(QStringLiteral("000000100"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    int asked = 0;
    window->Editor()->SetKeyDialog([&](QWidget *, const QString &, GParams &) {
        ++asked;
        return 0;
    });
    QTreeWidgetItem *master = child(child(child(window->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME");
    window->Tree()->setCurrentItem(master->child(1));
    window->Tree()->setFocus();
    QTest::keyClick(window->Tree(), Qt::Key_F2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(QApplication::focusWidget(), window->Tree());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ZZ"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(children(master), (QStringList{"SETTINGS", "BOUNDS"}));
    EXPECT_EQ(sections("ADMIN", "000001", "IPCALLNAME"), (QStringList{"SETTINGS:20", "BOUNDS:40"}));
}

// A new section is no rename: the section shown before keeps its name and
// the new one the name it was given.
TEST_F(AdmWindow, AnAppendedSectionRenamesNothing)
{
    auto window = open(QStringLiteral("000000100"));
    answerNewSection(*window, QStringLiteral("newsec"));
    QTreeWidgetItem *master = child(child(child(window->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME");
    window->Tree()->setCurrentItem(master->child(0));
    window->SoftKeyPress(3);  // APPEND
    EXPECT_EQ(children(master), (QStringList{"SETTINGS", "BOUNDS", "newsec"}));
    EXPECT_EQ(sections("ADMIN", "000001", "IPCALLNAME"), (QStringList{"SETTINGS:20", "BOUNDS:60", "newsec:80"}));
}

// An edit is written when the list of another node shows, and when the
// window closes.
TEST_F(AdmWindow, EditsAreWrittenWhenTheListShowsOrTheWindowCloses)
{
    auto window = open(QStringLiteral("000000100"));
    QTreeWidgetItem *master = child(child(child(window->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME");
    window->Tree()->setCurrentItem(master->child(0));
    window->Editor()->Ipr()->setText(QStringLiteral("geändert"));
    window->Editor()->EditKey(GAdmShowValues::keyEnter);
    window->Tree()->setCurrentItem(master);
    EXPECT_TRUE(inival("IPCALLNAME", 20).startsWith("MNXNAME=geändert\r\n"));

    window->Tree()->setCurrentItem(master->child(1));
    window->Editor()->Ipr()->setText(QStringLiteral("zuletzt"));
    window->Editor()->EditKey(GAdmShowValues::keyEnter);
    window.reset();
    EXPECT_TRUE(inival("IPCALLNAME", 40).startsWith("MNXNAME=zuletzt\r\n"));
}

}  // namespace

namespace {

// Reloading the tree with an edit not yet written writes it into the
// record's own table, not into the table the reload read last.
TEST_F(AdmWindow, ReloadingTheTreeWritesAPendingEditIntoItsOwnTable)
{
    auto window = open(QStringLiteral("000000100"));
    QTreeWidgetItem *master = child(child(child(window->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME");
    window->Tree()->setCurrentItem(master->child(0));
    window->Editor()->Ipr()->setText(QStringLiteral("neu geladen"));
    window->Editor()->EditKey(GAdmShowValues::keyEnter);
    window->SoftKeyPress(6);  // ADDNOD: the tree again
    EXPECT_TRUE(inival("IPCALLNAME", 20).startsWith("MNXNAME=neu geladen\r\n")) << inival("IPCALLNAME", 20).toStdString();
    const auto appl = platform::db::Connection::open(installation->file(QStringLiteral("daten/appl.sqlite")));
    EXPECT_TRUE(appl->selectAll(QStringLiteral("SELECT lfdnr FROM gmnx001 WHERE master = 'IPCALLNAME'")).isEmpty());
}

// A second window reads its tables through the same reader/writer: the
// first one still writes and reads its records in its own table.
TEST_F(AdmWindow, ASecondWindowLeavesTheFirstOnItsTable)
{
    auto first = open(QStringLiteral("000000100"));
    QTreeWidgetItem *master = child(child(child(first->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME");
    first->Tree()->setCurrentItem(master->child(0));
    first->Editor()->Ipr()->setText(QStringLiteral("vorher"));
    first->Editor()->EditKey(GAdmShowValues::keyEnter);
    auto second = open(QStringLiteral("000000100"));
    first->Tree()->setCurrentItem(master->child(1));
    EXPECT_TRUE(inival("IPCALLNAME", 20).startsWith("MNXNAME=vorher\r\n")) << inival("IPCALLNAME", 20).toStdString();
    EXPECT_EQ(first->Editor()->ReferenzField()->Caption(), "ref BOUNDS");
}

}  // namespace

namespace {

// The comment is part of the value editor: focusing it gives the bar the
// editor's set, whose Up, Down and Enter stay with the comment, instead of
// the tree's, which would walk the tree away from the record being written.
TEST_F(AdmWindow, TheCommentTakesTheEditorsKeysAndLeavesTheTreeWhereItIs)
{
    auto window = open(QStringLiteral("000000100"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTreeWidgetItem *master = child(child(child(window->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME");
    window->Tree()->setCurrentItem(master->child(0));
    window->Tree()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Softkey()->SoftAct(), "ADM01");

    window->Editor()->Comment()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Softkey()->SoftAct(), "ADM02");
    EXPECT_EQ(window->ActComp(), admShowValues);
    window->SoftKeyPress(997);
    window->SoftKeyPress(998);
    EXPECT_EQ(window->Tree()->currentItem(), master->child(0));
    EXPECT_FALSE(master->child(0)->isExpanded());
}

}  // namespace

namespace {

// Most parameter records have no INI type, so the editor shows no fields for
// them: a rename still stores the record under its new name with its lines
// and comment. A record that is not there keeps its name in the tree.
TEST_F(AdmWindow, ASectionWithoutFieldsIsRenamedWithItsLines)
{
    addRows({{"ADMIN", "000001", "IPPLAIN", 10, "GRID", "WIDTH=5|HEIGHT=7", ""}});
    sys->exec(QStringLiteral("UPDATE gadm000 SET Kommentar = 'kept' WHERE master = 'IPPLAIN'"));
    auto window = open(QStringLiteral("000000100"));
    QTreeWidgetItem *grid = child(child(child(window->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPPLAIN")->child(0);
    window->Tree()->setCurrentItem(grid);
    EXPECT_EQ(window->Editor()->FieldList()->EditList().Count(), 0);
    grid->setText(0, QStringLiteral("grid2"));
    EXPECT_EQ(grid->text(0), "GRID2");
    EXPECT_EQ(sections("ADMIN", "000001", "IPPLAIN"), QStringList{"GRID2:10"});
    EXPECT_EQ(inival("IPPLAIN", 10), "WIDTH=5\r\nHEIGHT=7\r\n");
    const auto comment = sys->selectAll(QStringLiteral("SELECT Kommentar FROM gadm000 WHERE master = 'IPPLAIN'"));
    ASSERT_EQ(comment.size(), 1);
    EXPECT_EQ(comment[0][0].toString(), "kept");

    sys->exec(QStringLiteral("DELETE FROM gadm000 WHERE master = 'IPPLAIN'"));
    grid->setText(0, QStringLiteral("GONE"));
    EXPECT_EQ(grid->text(0), "GRID2");
}

// A rename the locked database refuses is said in the bar and leaves the
// tree on the stored name; a later write of the record's values must not
// carry the refused name into the table either.
TEST_F(AdmWindow, ARefusedRenameIsSaidAndNotStoredByTheNextWrite)
{
    auto window = open(QStringLiteral("000000100"));
    QTreeWidgetItem *master = child(child(child(window->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME");
    QTreeWidgetItem *bounds = master->child(1);
    window->Tree()->setCurrentItem(bounds);
    sys->setBusyTimeout(50);
    {
        DatabaseWriteLock lock(installation->file(QStringLiteral("daten/System/system.sqlite")));
        bounds->setText(0, QStringLiteral("limits"));
    }
    EXPECT_EQ(bounds->text(0), "BOUNDS");
    EXPECT_TRUE(window->MessageBar()->MessagePanel()->text().startsWith(QStringLiteral("Parametersatz nicht geschrieben")))
        << window->MessageBar()->MessagePanel()->text().toStdString();

    window->Editor()->Ipr()->setText(QStringLiteral("edited"));
    window->Editor()->EditKey(GAdmShowValues::keyEnter);
    window->Tree()->setCurrentItem(master->child(0));
    EXPECT_EQ(sections("ADMIN", "000001", "IPCALLNAME"), (QStringList{"SETTINGS:20", "BOUNDS:40"}));
    EXPECT_TRUE(inival("IPCALLNAME", 40).startsWith(QStringLiteral("MNXNAME=edited\r\n")));
}

// The last edit is written when the window goes, and its bar goes with
// it: a write the locked database refuses is said in a message box.
TEST_F(AdmWindow, ALastEditThatCannotBeWrittenIsSaidWhenTheWindowGoes)
{
    auto window = open(QStringLiteral("000000100"));
    QTreeWidgetItem *master = child(child(child(window->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME");
    window->Tree()->setCurrentItem(master->child(0));
    window->Editor()->Ipr()->setText(QStringLiteral("zuletzt"));
    window->Editor()->EditKey(GAdmShowValues::keyEnter);
    window->close();
    testUi()->clear();
    sys->setBusyTimeout(50);
    {
        DatabaseWriteLock lock(installation->file(QStringLiteral("daten/System/system.sqlite")));
        window.reset();
    }
    EXPECT_EQ(inival("IPCALLNAME", 20), "MNXNAME=x");
    const QStringList said = testUi()->messageTexts();
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(said.first().startsWith(QStringLiteral("Parametersatz nicht geschrieben (ADMIN/000001/IPCALLNAME/20/"
                                                       "SETTINGS): ")))
        << said.first().toStdString();
}

}  // namespace
namespace {

// Two windows on one table: what the second did to the record the first
// shows is not undone by the first one's next write.
TEST_F(AdmWindow, AnEditIsNotWrittenOverWhatAnotherWindowDidToItsRecord)
{
    const struct {
        const char *what;
        std::function<void(TFRM_ADM &, QTreeWidgetItem *)> change;
        QStringList stored;
    } cases[] = {
        {"a section put before it",
         [](TFRM_ADM &other, QTreeWidgetItem *settings) {
             answerNewSection(other, QStringLiteral("NEWSEC"));
             other.Tree()->setCurrentItem(settings);
             other.SoftKeyPress(2);  // CREATE before it
         },
         {"NEWSEC:20", "SETTINGS:40", "BOUNDS:60"}},
        {"deleted", [this](TFRM_ADM &other, QTreeWidgetItem *settings) {
             other.Tree()->setCurrentItem(settings);
             answers = {0};
             other.SoftKeyPress(8);  // DELETE
         },
         {"BOUNDS:40"}},
    };
    for (const auto &c : cases) {
        sys->exec(QStringLiteral("DELETE FROM gadm000 WHERE master = 'IPCALLNAME'"));
        addRows({{"ADMIN", "000001", "IPCALLNAME", 20, "SETTINGS", "MNXNAME=x"},
                 {"ADMIN", "000001", "IPCALLNAME", 40, "BOUNDS", "MNXNAME=y"}});
        auto first = open(QStringLiteral("000000100"));
        QTreeWidgetItem *master = child(child(child(first->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME");
        first->Tree()->setCurrentItem(master->child(0));
        auto second = open(QStringLiteral("000000100"));
        c.change(*second, child(child(child(child(second->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME"),
                                "SETTINGS"));
        first->Editor()->Ipr()->setText(QStringLiteral("edited in the first"));
        first->Editor()->EditKey(GAdmShowValues::keyEnter);
        first->Tree()->setCurrentItem(master->child(1));
        EXPECT_EQ(sections("ADMIN", "000001", "IPCALLNAME"), c.stored) << c.what;
        EXPECT_EQ(first->MessageBar()->MessagePanel()->text(),
                  "Parametersatz nicht geschrieben (ADMIN/000001/IPCALLNAME/20/SETTINGS): ein anderes Fenster hat "
                  "ihn geändert oder gelöscht")
            << c.what;
        for (const QVariantList &row : sys->selectAll(QStringLiteral("SELECT inival FROM gadm000")))
            EXPECT_FALSE(row.value(0).toString().contains("edited")) << c.what;
    }
}

}  // namespace

namespace {

// Read again, the tree lists a set's sections by running number, so a new
// child section's 0 comes first: a section inserted before it and one
// appended after the last are numbered and shifted as ever, and a second
// child section is still refused while 0 is taken.
TEST_F(AdmWindow, SectionsAreNumberedAsEverAfterTheTreeIsReadAgain)
{
    auto window = open(QStringLiteral("000000100"));
    const auto master = [&] {
        return child(child(child(window->Tree()->topLevelItem(0), "ADMIN"), "000001"), "IPCALLNAME");
    };
    const auto newChild = [&] {
        window->Tree()->setCurrentItem(master());
        window->SoftKeyPress(11);  // into the list
        window->SoftKeyPress(2);   // a new child section
    };
    answerNewSection(*window, QStringLiteral("CHILD"));
    newChild();
    ASSERT_EQ(sections("ADMIN", "000001", "IPCALLNAME"), (QStringList{"CHILD:0", "SETTINGS:20", "BOUNDS:40"}));

    window->SoftKeyPress(11);
    window->SoftKeyPress(6);  // the tree again
    ASSERT_EQ(children(master()), (QStringList{"CHILD", "SETTINGS", "BOUNDS"}));
    answerNewSection(*window, QStringLiteral("BEFORE"));
    window->Tree()->setCurrentItem(master()->child(0));
    window->SoftKeyPress(2);  // CREATE before the first
    answerNewSection(*window, QStringLiteral("AFTER"));
    window->Tree()->setCurrentItem(master()->child(3));
    window->SoftKeyPress(3);  // APPEND after the last
    const QStringList numbered = {"BEFORE:0", "CHILD:20", "SETTINGS:40", "BOUNDS:80", "AFTER:100"};
    EXPECT_EQ(children(master()), (QStringList{"BEFORE", "CHILD", "SETTINGS", "BOUNDS", "AFTER"}));
    EXPECT_EQ(sections("ADMIN", "000001", "IPCALLNAME"), numbered);
    EXPECT_TRUE(inival("IPCALLNAME", 80).startsWith("MNXNAME=y\r\n"));

    answerNewSection(*window, QStringLiteral("SECOND"));
    newChild();
    EXPECT_EQ(sections("ADMIN", "000001", "IPCALLNAME"), numbered);
    EXPECT_EQ(children(master()).size(), 5);
}

}  // namespace

namespace {

// A section's running number runs up to the highest a record's number can
// hold: a shift that would take a number past it moves and writes nothing
// and says so, instead of numbering the sections onto the lowest numbers.
TEST_F(AdmWindow, RunningNumbersEndAtTheHighestARecordHolds)
{
    addRows({{"ADMIN", "000003", "IPHIGH", 999999990, "NEAR", "MNXNAME=n"},
             {"ADMIN", "000003", "IPHIGH", 2147483610, "LAST", "MNXNAME=l"}});
    auto window = open(QStringLiteral("000000100"));
    const auto master = [&] {
        return child(child(child(window->Tree()->topLevelItem(0), "ADMIN"), "000003"), "IPHIGH");
    };
    ASSERT_NE(master(), nullptr);
    answerNewSection(*window, QStringLiteral("NEW"));
    window->Tree()->setCurrentItem(master()->child(1));
    window->SoftKeyPress(3);  // APPEND: LAST to 2147483630, the new one to 2147483650
    EXPECT_EQ(children(master()), (QStringList{"NEAR", "LAST"}));
    EXPECT_EQ(sections("ADMIN", "000003", "IPHIGH"), (QStringList{"NEAR:999999990", "LAST:2147483610"}));
    EXPECT_TRUE(window->MessageBar()->MessagePanel()->text().contains(QStringLiteral("2147483650")));

    window->Tree()->setCurrentItem(master()->child(1));
    window->SoftKeyPress(2);  // CREATE before LAST: it goes to 2147483630
    EXPECT_EQ(sections("ADMIN", "000003", "IPHIGH"),
              (QStringList{"NEAR:999999990", "NEW:2147483610", "LAST:2147483630"}));
    window->Tree()->setCurrentItem(master()->child(0));
    window->SoftKeyPress(2);  // CREATE before NEAR: LAST would go to 2147483650
    EXPECT_EQ(sections("ADMIN", "000003", "IPHIGH"),
              (QStringList{"NEAR:999999990", "NEW:2147483610", "LAST:2147483630"}));
    EXPECT_EQ(GAdmTreeView::Object(master()->child(0))->Lfdnr, 999999990);
    window->SoftKeyPress(6);  // the tree again
    EXPECT_EQ(children(master()), (QStringList{"NEAR", "NEW", "LAST"}));
}

}  // namespace
