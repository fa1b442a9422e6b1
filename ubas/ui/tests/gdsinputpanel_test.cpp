// The input panel: header sections and column panels, header definitions
// from the message table, and rows of fields from the medium's title and
// value field sets.

#include "gdsinputpanel.h"

#include "fieldparamsinstallation.h"
#include "gerrors.h"
#include "gwindowstyle.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>

#include <memory>

namespace {

using fieldtest::FieldParamsInstallation;

using Entries = QList<QPair<QString, QString>>;

// One row: the title, then one value field a key field.
std::unique_ptr<GObjectParams> rowOf(const QList<Entries> &fields)
{
    auto row = std::make_unique<GObjectParams>();
    for (const Entries &entries : fields) {
        auto list = std::make_unique<GParams>();
        for (const auto &[name, value] : entries)
            list->AddParam(name, QString(), value);
        row->AddList(std::move(list));
    }
    return row;
}

std::unique_ptr<GObjectParams> rangeRow(const QString &title, const QString &number, const QString &text)
{
    return rowOf({{{"NAME", title}, {"VALUE", title}, {"TYP", "STRING"}, {"LENGTH", "100"}},
                  {{"NAME", "INP"}, {"VALUE", number}, {"TYP", "NUMERIC"}, {"LENGTH", "6"}, {"MASK", "9"}},
                  {{"NAME", "INP"}, {"VALUE", text}, {"TYP", "STRING"}, {"LENGTH", "10"}}});
}

class InputPanelTest : public FieldParamsInstallation {
protected:
    void makePanel(int columns)
    {
        panel = std::make_unique<GDSInputPanel>(&window, columns);
        panel->SetDRW(drw.get());
        panel->setGeometry(0, 0, 600, 300);
        panel->show();
        QApplication::sendPostedEvents();
        panel->layout()->activate();
    }

    void TearDown() override
    {
        panel.reset();
        FieldParamsInstallation::TearDown();
    }

    QList<QRect> columnRects() const
    {
        QList<QRect> rects;
        for (const QWidget *column : panel->InpColumns())
            rects.append(column->geometry());
        return rects;
    }

    std::unique_ptr<GDSInputPanel> panel;
};

TEST_F(InputPanelTest, NewPanelHasASectionAndAColumnPanelPerColumn)
{
    makePanel(4);
    GHeaderControl *header = panel->HdCtrl();
    ASSERT_EQ(header->SectionCount(), 4);
    EXPECT_EQ(panel->Column(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(header->SectionText(i), QStringLiteral("Header%1").arg(i));
        EXPECT_EQ(header->SectionAlignment(i), Qt::AlignLeft);
        EXPECT_EQ(header->SectionMinWidth(i), 20);
        EXPECT_EQ(header->SectionMaxWidth(i), i == 3 ? 10000 : 120) << i;
    }
    // The last section takes what the others leave.
    EXPECT_EQ(header->width(), 600);
    EXPECT_EQ(columnRects().mid(0, 3), (QList<QRect>{{0, 0, 40, columnRects().at(0).height()},
                                                      {40, 0, 40, columnRects().at(0).height()},
                                                      {80, 0, 40, columnRects().at(0).height()}}));
    EXPECT_EQ(header->SectionWidth(3), 480);
    EXPECT_EQ(columnRects().at(3).width(), 480);
    EXPECT_EQ(columnRects().at(0).height(), panel->Sbx()->viewport()->height());
    EXPECT_EQ(panel->InpColumns().at(0)->palette().color(QPalette::Window), ColorToQColor(PanelColour));
    EXPECT_EQ(panel->HdPnHeight(), 20);
    EXPECT_EQ(header->parentWidget()->height(), 20);
    EXPECT_TRUE(panel->HeadLine().isEmpty());
    EXPECT_EQ(panel->EditRows().Count(), 0);
    EXPECT_EQ(panel->EditColumns(), nullptr);
    EXPECT_EQ(panel->HdSect(), -1);
}

TEST_F(InputPanelTest, HeadersTakeTheirTextsAndWidthsFromTheDefinitions)
{
    addMessage("TB001", "KDNR", "Customer no.");
    addMessage("TB001", "ORT", "Town/City");
    addMessage("TB001", "X", "x");
    makePanel(4);
    panel->HeadLine() = QStringList{"notused;T0000; ;100;100;100", "notused;TB001;KDNR;30;80;60",
                                    "notused;TB001;ORT;30;200;250", "notused;TB001;X;30;50;40"};
    panel->SetHeaders();

    const struct {
        const char *text;
        int min;
        int max;
        int width;
    } expected[] = {
        {" ", 100, 100, 100},          // no such message: the key
        {"Customer no.", 30, 80, 60},  // the message
        {"ORT", 30, 200, 200},         // a text with "/": the key; the width within the limits
        {"X", 30, 50, 50},             // shorter than two characters: the key; automatic within its limits
    };
    GHeaderControl *header = panel->HdCtrl();
    int left = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(header->SectionText(i), expected[i].text) << i;
        EXPECT_EQ(header->SectionAlignment(i), Qt::AlignLeft);
        EXPECT_EQ(header->SectionMinWidth(i), expected[i].min) << i;
        EXPECT_EQ(header->SectionMaxWidth(i), expected[i].max) << i;
        EXPECT_EQ(header->SectionWidth(i), expected[i].width) << i;
        EXPECT_EQ(columnRects().at(i).left(), left) << i;
        EXPECT_EQ(columnRects().at(i).width(), expected[i].width) << i;
        left += expected[i].width;
    }

    EXPECT_EQ(panel->HdSect(), -1);  // set only by resizes from outside

    // A minimum above the section's present maximum still takes.
    panel->HeadLine() = QStringList{"notused;T0000; ;100;100;100", "notused;TB001;KDNR;150;300;200"};
    panel->SetHeaders();
    EXPECT_EQ(header->SectionMinWidth(1), 150);
    EXPECT_EQ(header->SectionMaxWidth(1), 300);
    EXPECT_EQ(header->SectionWidth(1), 200);
    // Sections without a definition keep theirs.
    EXPECT_EQ(header->SectionText(2), "ORT");
}

TEST_F(InputPanelTest, MalformedHeaderDefinitionThrowsTheConversionError)
{
    makePanel(2);
    for (const char *definition : {"notused;TB001;KDNR;30;80", "notused;TB001;KDNR;30;x;60", "", "a;b;c;1;2;"}) {
        panel->HeadLine() = QStringList{definition};
        EXPECT_THROW(panel->SetHeaders(), GConvertError) << definition;
    }
}

TEST_F(InputPanelTest, ResizingASectionResizesItsColumnPanelWithinTheLimits)
{
    makePanel(3);
    panel->HdCtrl()->resizeSection(1, 70);
    EXPECT_EQ(panel->HdSect(), 1);
    EXPECT_EQ(columnRects().at(1), QRect(40, 0, 70, columnRects().at(1).height()));
    EXPECT_EQ(columnRects().at(2).left(), 110);
    EXPECT_EQ(columnRects().at(2).width(), 600 - 110);

    panel->HdCtrl()->resizeSection(0, 500);
    EXPECT_EQ(panel->HdSect(), 0);
    EXPECT_EQ(panel->HdCtrl()->SectionWidth(0), 120);
    EXPECT_EQ(columnRects().at(0).width(), 120);
    panel->HdCtrl()->resizeSection(0, 3);
    EXPECT_EQ(columnRects().at(0).width(), 20);
}

// Title fields read the medium's set "IPVBLABEL", value fields "IPVBVALUE";
// each set is loaded once for all rows. The fields of a row, one for each
// column panel, stand on one line; the next row lies below it.
TEST_F(InputPanelTest, RowsAreListsOfTitleAndValueFieldsOnOneLine)
{
    makePanel(3);
    GDSINPList *von = panel->AddRow(*rangeRow("VON", "1000", "A"));
    ASSERT_NE(von, nullptr);
    EXPECT_EQ(panel->EditColumns(), von);
    EXPECT_TRUE(von->isHidden());
    EXPECT_EQ(von->parentWidget(), panel.get());
    EXPECT_EQ(von->DRW(), drw.get());
    ASSERT_EQ(von->EditList().Count(), 3);

    const GPInputVirtual *title = von->EditList().Items(0);
    EXPECT_EQ(title->geometry(), QRect(2, 18, 96, 18));
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->Color(), GCLBTNFACE);
    EXPECT_EQ(title->TypPos(), inpNone);
    EXPECT_EQ(title->Caption(), "VON");
    EXPECT_EQ(title->MaxLength(), 100);
    const GPInputVirtual *number = von->EditList().Items(1);
    EXPECT_EQ(number->geometry(), QRect(2, 18, 100, 18));
    EXPECT_FALSE(number->font().bold());
    EXPECT_TRUE(number->IPIInput().BsActive);
    EXPECT_TRUE(number->IPIInput().Frame);
    EXPECT_EQ(number->EditMask(), "999999");
    EXPECT_EQ(number->Caption(), "1000");
    EXPECT_EQ(von->EditList().Items(2)->geometry(), QRect(2, 18, 100, 18));
    EXPECT_EQ(von->LastRowPosition(), 23);
    EXPECT_EQ(testUi()->messageTexts(), QStringList());

    // Later rows read the trees the first one loaded.
    GDSAdmParam store;
    store.SetDRW(drw.get());
    ASSERT_TRUE(store.DeleteParamRecords("ADMIN", "000000", "IPVBVALUE"));
    GDSINPList *bis = panel->AddRow(*rangeRow("BIS", "9999", "Z"));
    EXPECT_EQ(bis->EditList().Items(0)->geometry(), QRect(2, 23 + 18, 96, 18));
    EXPECT_EQ(bis->EditList().Items(1)->geometry(), QRect(2, 23 + 18, 100, 18));
    EXPECT_TRUE(bis->EditList().Items(1)->IPIInput().Frame);
    EXPECT_EQ(panel->EditRows().Count(), 2);
    EXPECT_EQ(panel->EditRows().Items(0), von);
    EXPECT_EQ(panel->EditColumns(), bis);
}

TEST_F(InputPanelTest, FitColumnsSizesTheValueColumnsAfterTheFirstRow)
{
    makePanel(4);
    panel->FitColumns();  // no rows: nothing to fit
    EXPECT_EQ(panel->HdCtrl()->SectionWidth(1), 40);

    panel->AddRow(*rangeRow("VON", "1", "A"));
    panel->AddRow(*rowOf({{{"NAME", "BIS"}}, {{"NAME", "INP"}, {"TYP", "VARCHAR"}, {"LENGTH", "40"}}}));
    panel->FitColumns();
    const GDSINPList *first = panel->EditRows().Items(0);
    for (int i = 1; i <= 2; ++i) {
        const GPInputVirtual *field = first->EditList().Items(i);
        const int width = EstimateTextWidth(field->MaxLength(), field->font());
        EXPECT_EQ(panel->HdCtrl()->SectionMaxWidth(i), width) << i;
        EXPECT_EQ(panel->HdCtrl()->SectionWidth(i), width) << i;
        EXPECT_EQ(panel->InpColumns().at(i)->width(), width) << i;
    }
    EXPECT_EQ(panel->HdCtrl()->SectionWidth(0), 40);  // the title column stays
    EXPECT_EQ(panel->HdCtrl()->SectionMaxWidth(3), 10000);  // the first row has no field there
}

// The owner puts the fields into the column panels; the panel frees them
// with its rows before the column panels go.
TEST_F(InputPanelTest, FieldsInTheColumnPanelsGoWithThePanel)
{
    makePanel(3);
    GDSINPList *row = panel->AddRow(*rangeRow("VON", "1", "A"));
    QList<QPointer<GPInputVirtual>> fields;
    for (int i = 0; i < 3; ++i) {
        GPInputVirtual *field = row->EditList().Items(i);
        field->SetParent(panel->InpColumns().at(i));
        fields.append(field);
    }
    EXPECT_GE(panel->InpColumns().at(0)->height(), row->LastRowPosition());
    panel.reset();
    for (const QPointer<GPInputVirtual> &field : fields)
        EXPECT_TRUE(field.isNull());
}

TEST_F(InputPanelTest, ColumnPanelsGrowWithTheRows)
{
    makePanel(3);
    const int view = panel->Sbx()->viewport()->height();
    for (int i = 0; i < 5; ++i)
        panel->AddRow(*rangeRow(QStringLiteral("R%1").arg(i), "1", "A"));
    const int rows = panel->EditColumns()->LastRowPosition();
    EXPECT_EQ(rows, 5 * 23);
    EXPECT_EQ(panel->InpColumns().at(0)->height(), std::max(view, rows));
    EXPECT_EQ(panel->Sbx()->widget()->height(), std::max(view, rows));
}

TEST_F(InputPanelTest, HeaderPanelHeightCanBeChanged)
{
    makePanel(2);
    panel->SetHdPnHeight(28);
    panel->layout()->activate();
    EXPECT_EQ(panel->HdPnHeight(), 28);
    EXPECT_EQ(panel->HdCtrl()->parentWidget()->height(), 28);
    EXPECT_EQ(panel->Sbx()->y(), 28);
}

}  // namespace
