// The table editor's focus ring, input line, marks and help.

#include "tabwrkfixture.h"

#include "gdatagrid.h"
#include "gdatasetmodel.h"
#include "gdbgrid.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "ginputreal.h"
#include "gmrkvonbis.h"
#include "gpinputvirtual.h"
#include "gsoftkey.h"
#include "testdatabases.h"
#include "ubasdt01.h"
#include "ubasini.h"

#include "platform/os/registryfile.h"

#include <QLabel>
#include <QListWidget>

namespace {

using TabwrkInput = TabwrkFixture;

void goTo(TGTabwrk &w, const QString &tab)
{
    w.GEDSetCursor(tab);
}

// The mark strip shows the row's key values; markup stored in a key shows as
// it is written.
TEST_F(TabwrkInput, MarkedKeysWithMarkupShowAsWritten)
{
    database()->exec(QStringLiteral("INSERT INTO \"gtab000\" (\"tab\", \"tab_arg\", \"lfdnr\", \"funktion\") "
                                    "VALUES ('PTB12', '<b>X</b>', 0, 'f')"));
    TGTabwrk &w = open();
    goTo(w, QStringLiteral("PTB12;<b>X</b>;0"));
    w.Record_Mark_Von();
    ASSERT_NE(w.MarkLabel(0, 2), nullptr);
    EXPECT_EQ(w.MarkLabel(0, 2)->text().trimmed(), "<b>X</b>");
    EXPECT_EQ(w.MarkLabel(0, 2)->textFormat(), Qt::PlainText);
}

TEST_F(TabwrkInput, MarkingARowTwiceTakesTheMarkOff)
{
    TGTabwrk &w = open();
    goTo(w, QStringLiteral("PTB12;ZFREE00;2"));
    for (int kind : {0, 1}) {
        kind == 0 ? w.Record_Mark_Von() : w.Record_Mark_Bis();
        const MarkValues &values = kind == 0 ? w.Marks().MVon : w.Marks().MBis;
        ASSERT_EQ(values.Count(), 3);
        EXPECT_EQ(values.GetValue(0).toString().trimmed(), "PTB12");
        ASSERT_NE(w.MarkLabel(kind, 1), nullptr);
        EXPECT_EQ(w.MarkLabel(kind, 1)->text().trimmed(), "PTB12");
        EXPECT_EQ(w.MarkLabel(kind, 3)->text().trimmed(), "2");
        EXPECT_EQ(w.MarkLabel(kind, 4), nullptr);
        EXPECT_EQ(w.MarkLabel(kind, 1)->y(), kind == 0 ? 2 : 15);

        kind == 0 ? w.Record_Mark_Von() : w.Record_Mark_Bis();
        for (int i = 0; i < values.Count(); ++i)
            EXPECT_TRUE(values.GetValue(i).toString().isEmpty());
        for (int i = 1; i <= 3; ++i) {
            ASSERT_NE(w.MarkLabel(kind, i), nullptr);
            EXPECT_TRUE(w.MarkLabel(kind, i)->text().isEmpty());
        }
    }
}

TEST_F(TabwrkInput, MarkLabelsAdvanceByTheFieldSizes)
{
    TGTabwrk &w = open();
    goTo(w, QStringLiteral("PTB12;ZFREE00;2"));
    w.Record_Mark_Von();
    const double factor = w.font().pointSizeF() + 0.49;
    const int tabSize = w.DRW()->GetFieldSize(w.EditChannel(), QStringLiteral("tab"));
    EXPECT_EQ(w.MarkLabel(0, 1)->x(), 16);
    EXPECT_EQ(w.MarkLabel(0, 2)->x(), 16 + int(std::lround(tabSize * factor)) + 1);
    EXPECT_EQ(w.MarkLabel(0, 1)->width(), 170);
}

TEST_F(TabwrkInput, MarkLabelsAdvanceByThePixelSizeOfAFontSetInPixels)
{
    TGTabwrk &w = open();
    goTo(w, QStringLiteral("PTB12;ZFREE00;2"));
    QFont pixels = w.font();
    pixels.setPixelSize(20);
    w.setFont(pixels);
    w.Record_Mark_Von();
    const int tabSize = w.DRW()->GetFieldSize(w.EditChannel(), QStringLiteral("tab"));
    EXPECT_EQ(w.MarkLabel(0, 2)->x(), 16 + int(std::lround(tabSize * 20.49)) + 1);
}

// Numbers and dates have no field size: the label after one starts clear of
// the text shown before it.
TEST_F(TabwrkInput, MarkLabelsAfterANumberOrADateDoNotOverlap)
{
    database(QStringLiteral("vxadaten"))
        ->exec(QStringLiteral("CREATE TABLE \"tmark\" (\"nr\" INTEGER NOT NULL, \"day\" DATE NOT NULL, "
                              "\"name\" VARCHAR(8) NOT NULL, PRIMARY KEY (\"nr\", \"day\", \"name\")) WITHOUT ROWID"));
    database(QStringLiteral("vxadaten"))
        ->exec(QStringLiteral("INSERT INTO \"tmark\" VALUES (1234567, '2026-12-27', 'Anna')"));
    TGTabwrk &w = open(QStringLiteral("vxadaten"), QStringLiteral("tmark"));
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        kind == 0 ? w.Record_Mark_Von() : w.Record_Mark_Bis();
        for (int i = 1; i < 3; ++i) {
            const QLabel *label = w.MarkLabel(kind, i);
            const QLabel *next = w.MarkLabel(kind, i + 1);
            ASSERT_NE(label, nullptr);
            ASSERT_NE(next, nullptr);
            ASSERT_FALSE(label->text().isEmpty());
            EXPECT_LT(label->x() + label->fontMetrics().horizontalAdvance(label->text()), next->x()) << label->text().toStdString();
        }
    }
}

TEST_F(TabwrkInput, SwitchingFocusWorksOnlyBetweenGridAndEditor)
{
    TGTabwrk &w = open(QStringLiteral("qkuRtuiqq"), QStringLiteral("gadm000"));
    EXPECT_EQ(w.FocusPos(), TGTabwrk::fpTable);
    w.GSoftkey1SoftKeyPress(10);
    EXPECT_EQ(w.FocusPos(), TGTabwrk::fpTable);
    w.LBox_ArgEnter();
    w.GSoftkey1SoftKeyPress(10);
    EXPECT_EQ(w.FocusPos(), TGTabwrk::fpArgList);
    w.DBBGrid1Enter();
    w.GSoftkey1SoftKeyPress(10);
    EXPECT_EQ(w.FocusPos(), TGTabwrk::fpMemo);
    w.GSoftkey1SoftKeyPress(10);
    EXPECT_EQ(w.FocusPos(), TGTabwrk::fpGrid);
}

TEST_F(TabwrkInput, UpOnTheAliasGoesToTheGridOnlyWithATable)
{
    TGTabwrk &w = open();
    w.IpvOnClick(w.EdtiAlias());
    w.GSoftkey1SoftKeyPress(996);
    EXPECT_EQ(w.FocusPos(), TGTabwrk::fpGrid);

    w.EdtiTable()->SetCaption(QString());
    w.IpvOnClick(w.EdtiAlias());
    w.GSoftkey1SoftKeyPress(996);
    EXPECT_EQ(w.FocusPos(), TGTabwrk::fpTable);
    EXPECT_EQ(w.InputLine()->InputVirtual(), w.EdtiTable());
}

TEST_F(TabwrkInput, EnterWalksTheRingAndStopsOnAnEmptyTable)
{
    TGTabwrk &w = open();
    w.IpvOnClick(w.EdtiTable());
    w.InputLine()->SetEditText(QString());
    w.GSoftkey1SoftKeyPress(998);
    EXPECT_EQ(w.FocusPos(), TGTabwrk::fpTable);

    w.InputLine()->SetEditText(QStringLiteral("gtab000"));
    w.GSoftkey1SoftKeyPress(998);
    EXPECT_EQ(w.FocusPos(), TGTabwrk::fpTab);
    w.InputLine()->SetEditText(QStringLiteral("PTB50"));
    w.GSoftkey1SoftKeyPress(998);
    EXPECT_EQ(w.FocusPos(), TGTabwrk::fpTabArg);
    EXPECT_TRUE(w.KeyChanged());
    w.InputLine()->SetEditText(QStringLiteral("TABARGUMENT"));
    w.GSoftkey1SoftKeyPress(998);
    EXPECT_EQ(w.FocusPos(), TGTabwrk::fpGrid);
    EXPECT_FALSE(w.KeyChanged());
    EXPECT_EQ(w.DRW()->GetFieldValue(w.EditChannel(), QStringLiteral("tab"), -1).toString(), "PTB50");
}

TEST_F(TabwrkInput, JumpGoesBetweenTheInputsAndTheGrid)
{
    TGTabwrk &w = open();
    w.DBBGrid1Enter();
    w.GSoftkey1SoftKeyPress(11);
    EXPECT_EQ(w.FocusPos(), TGTabwrk::fpTab);
    w.GSoftkey1SoftKeyPress(11);
    EXPECT_EQ(w.FocusPos(), TGTabwrk::fpGrid);
}

TEST_F(TabwrkInput, TheSystemAliasNeedsTheGeneralUser)
{
    // Every text the alias registry finds as the system alias: other case,
    // blanks around it, a Kelvin sign (U+212A) for the K.
    const QString typed[] = {QStringLiteral("qkurtuiqq"), QStringLiteral("QkUrTuIqQ"), QStringLiteral("  qkuRtuiqq "),
                             QStringLiteral("Q\u212AURTUIQQ")};
    for (const QString &text : typed) {
        ASSERT_FALSE(platform::os::registry().aliasPath(text.trimmed()).isEmpty()) << text.toStdString();
        TGTabwrk &w = open(QStringLiteral("vxadaten"), QStringLiteral("atab000"));
        testUi()->clear();
        w.IpvOnClick(w.EdtiAlias());
        w.InputLine()->SetEditText(text);
        w.GSoftkey1SoftKeyPress(998);
        EXPECT_EQ(testUi()->messageTexts(), QStringList{QStringLiteral("Alias not Allowed!")}) << text.toStdString();
        EXPECT_EQ(w.EdtiAlias()->Caption(), "vxadaten");
        EXPECT_EQ(w.FocusPos(), TGTabwrk::fpTable);
    }

    // With the general user's code configured the alias is taken.
    installation.write(QStringLiteral("aliases.conf"),
                       QStringLiteral("[drives]\nX=%1\n\n[aliases]\nqkuRtuiqq=%1/daten/System/system.sqlite\n"
                                      "vxadaten=%1/daten/appl.sqlite\n\n[settings]\ngeneral-user-code=%2\n")
                           .arg(installation.path(), HashGeneralUserCode(QStringLiteral("13572468")))
                           .toUtf8());
    AliasRegistryScope registry(installation.file(QStringLiteral("aliases.conf")));
    TGTabwrk &w = open(QStringLiteral("vxadaten"), QStringLiteral("atab000"));
    G_GEN_USER = QStringLiteral("13572468");
    testUi()->clear();
    w.IpvOnClick(w.EdtiAlias());
    w.InputLine()->SetEditText(QStringLiteral("qkuRtuiqq"));
    w.GSoftkey1SoftKeyPress(998);
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    EXPECT_EQ(w.EdtiAlias()->Caption(), "qkuRtuiqq");
    EXPECT_EQ(G_DB_ACT, "qkuRtuiqq");
}

TEST_F(TabwrkInput, AGridColumnWithoutFieldHelpDisablesHelp)
{
    TGTabwrk &w = open();
    w.DBBGrid1Enter();
    w.Grid()->setCurrentIndex(w.Grid()->model()->index(0, 1));
    w.DBBGrid1ColEnter();
    EXPECT_EQ(w.HelpList().Verwend, "HLP01");
    EXPECT_EQ(w.HelpList().Master, "GTAB000");
    EXPECT_EQ(w.Softkeys()->SKeyMode().at(0), QLatin1Char('1'));
}

// The grid column of the field "funktion" of gtab000; -1 when none.
int funktionColumn(TGTabwrk &w)
{
    GDataSetModel *model = w.Grid()->DataModel();
    const GDBTableProperty *desc = w.DRW()->DBTabList.Desc(w.EditChannel());
    if (!model || !desc)
        return -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        const int field = model->FieldOf(c);
        if (field >= 0 && field < desc->FieldDesc.size() && desc->FieldDesc.at(field).FieldName == "funktion")
            return c;
    }
    return -1;
}

// Gives the column "funktion" of gtab000 a table help.
void defineFunktionHelp(platform::db::Connection &db)
{
    db.exec(QStringLiteral(
        "INSERT INTO \"gadm000\" (\"username\", \"verwend\", \"master\", \"lfdnr\", \"slave\", \"inival\", "
        "\"inityp\") VALUES ('ADMIN', 'HLP01', 'GTAB000', 10, 'funktion', 'TABLE=gtab000', 'HLPFIELDLIST')"));
}

// The grid entered and put on the column "funktion"; false when it has none.
bool enterGridOnFunktion(TGTabwrk &w)
{
    const int column = funktionColumn(w);
    if (column < 0)
        return false;
    w.DBBGrid1Enter();
    w.Grid()->setCurrentIndex(w.Grid()->model()->index(0, column));
    return true;
}

// The help type the viewer of "HILFE" is run with; hlptNo when none ran.
GHLPType helpShownByHilfe(TGTabwrk &w)
{
    GHLPType shown = hlptNo;
    GHLPViewRunner saved = SetHlpViewRunner([&](GHLPView &view) {
        shown = view.HlpType();
        view.Command(GHLPView::kCmdCancel);
    });
    w.GSoftkey1SoftKeyPress(1);
    SetHlpViewRunner(saved);
    return shown;
}

TEST_F(TabwrkInput, AGridColumnsHelpIsTableHelpWhateverItsDefinitionSays)
{
    defineFunktionHelp(*database());
    TGTabwrk &w = open();
    GDataSetModel *model = w.Grid()->DataModel();
    ASSERT_NE(model, nullptr);
    const int column = funktionColumn(w);
    ASSERT_GE(column, 0);
    w.DBBGrid1Enter();
    w.Grid()->setCurrentIndex(model->index(0, column));
    w.DBBGrid1ColEnter();
    EXPECT_EQ(w.HelpList().HlpType(), hlptTable);
    EXPECT_EQ(w.Softkeys()->SKeyMode().at(0), QLatin1Char('0'));
    EXPECT_EQ(helpShownByHilfe(w), hlptTable);
}

// Coming back to the grid from an input, the column the grid stands on gives
// the help again, not the input left.
TEST_F(TabwrkInput, TheGridEnteredAgainHelpsWithItsCurrentColumn)
{
    defineFunktionHelp(*database());
    TGTabwrk &w = open();
    ASSERT_TRUE(enterGridOnFunktion(w));
    w.IpvOnClick(w.EdtiTab());
    w.GSoftkey1SoftKeyPress(11);  // "SPRUNG" to the grid
    ASSERT_EQ(w.FocusPos(), TGTabwrk::fpGrid);
    EXPECT_EQ(w.HelpList().Slave, "funktion");
    EXPECT_EQ(w.Softkeys()->SKeyMode().at(0), QLatin1Char('0'));
    EXPECT_EQ(helpShownByHilfe(w), hlptTable);
    EXPECT_EQ(w.FieldHelpNumber(), 1000006);
    EXPECT_EQ(w.ContextHelpNumber(), 1000005);
}

// Another alias chosen empties the table name while the grid still shows
// the rows of the table before: its columns have no help then, not that of
// any table's field of the same name.
TEST_F(TabwrkInput, TheGridHasNoColumnHelpOnceTheTableNameIsGone)
{
    defineFunktionHelp(*database());
    TGTabwrk &w = open();
    ASSERT_TRUE(enterGridOnFunktion(w));
    ASSERT_EQ(w.Softkeys()->SKeyMode().at(0), QLatin1Char('0'));
    w.IpvOnClick(w.EdtiAlias());
    w.InputLine()->SetEditText(QStringLiteral("vxadaten"));
    w.GSoftkey1SoftKeyPress(998);
    ASSERT_TRUE(w.EdtiTable()->Caption().isEmpty());
    w.GSoftkey1SoftKeyPress(11);  // "SPRUNG" to the grid
    ASSERT_EQ(w.FocusPos(), TGTabwrk::fpGrid);
    ASSERT_EQ(funktionColumn(w), w.Grid()->currentIndex().column());
    EXPECT_EQ(w.Softkeys()->SKeyMode().at(0), QLatin1Char('1'));  // "HILFE"
    w.DBBGrid1ColEnter();  // a column change in the grid, the same
    EXPECT_EQ(w.Softkeys()->SKeyMode().at(0), QLatin1Char('1'));
}

TEST_F(TabwrkInput, HelpNumbersFollowTheFocus)
{
    TGTabwrk &w = open();
    w.LBox_ArgEnter();
    EXPECT_EQ(w.FieldHelpNumber(), 0);
    EXPECT_EQ(w.ContextHelpNumber(), 1000004);
    w.DBBGrid1Enter();
    EXPECT_EQ(w.FieldHelpNumber(), 1000006);
    EXPECT_EQ(w.ContextHelpNumber(), 1000005);
}

TEST_F(TabwrkInput, ListHelpOffersTheInputsValuesAndAClosedViewerChangesNothing)
{
    TGTabwrk &w = open();
    w.IpvOnClick(w.EdtiTable());
    EXPECT_EQ(w.Softkeys()->SKeyMode().at(0), QLatin1Char('0'));
    QStringList offered;
    GHLPType type = hlptNo;
    GHLPViewRunner saved = SetHlpViewRunner([&](GHLPView &view) {
        type = view.HlpType();
        for (int i = 0; i < view.HlpList()->HlpValList.Count(); ++i)
            offered.append(view.HlpList()->HlpValList.GetValue(i).toString());
        view.Command(GHLPView::kCmdCancel);
    });
    w.GSoftkey1SoftKeyPress(1);
    SetHlpViewRunner(saved);
    EXPECT_EQ(type, hlptList);
    EXPECT_EQ(offered.value(0), "TABLE");
    EXPECT_TRUE(offered.contains(QStringLiteral("gmsg000")));
    EXPECT_EQ(w.InputLine()->EditText(), "gtab000");
    EXPECT_FALSE(w.InputLine()->IsChanged());
}

TEST_F(TabwrkInput, AValueTakenFromListHelpCountsAsModifiedEvenWhenItIsTheSame)
{
    TGTabwrk &w = open();
    w.EdtiTab()->SetCaption(QStringLiteral("PTB50"));
    w.IpvOnClick(w.EdtiTable());
    GHLPViewRunner saved = SetHlpViewRunner([](GHLPView &view) {
        GDataGrid *list = view.ListGrid();
        for (int row = 1; row < list->RowCount(); ++row)
            if (list->Cells(0, row).trimmed() == QLatin1String("gtab000"))
                list->SetRow(row);
        view.Command(GHLPView::kCmdEnter);
    });
    w.GSoftkey1SoftKeyPress(1);
    SetHlpViewRunner(saved);
    EXPECT_EQ(w.InputLine()->EditText(), "gtab000");
    EXPECT_TRUE(w.InputLine()->isModified());
    // Enter takes it: the table opens again, which clears the tab input.
    w.GSoftkey1SoftKeyPress(998);
    EXPECT_TRUE(w.EdtiTab()->Caption().isEmpty());
    EXPECT_EQ(w.FocusPos(), TGTabwrk::fpTab);
}

}  // namespace
