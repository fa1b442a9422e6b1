// The year list of the national holidays (command 21) in the help viewer,
// over an installation with its help definition and messages.

#include "holidaylabels.h"

#include "calendarfixture.h"

#include "gdatagrid.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "gvardefinition.h"

#include <QLabel>
#include <QWidget>

namespace {

class HolidayYearTest : public CalendarFixture {
protected:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        installation.write(QStringLiteral("lib/klnDE.txt"),
                           "STATES=BY;NW;\r\nNAME=Neujahr;DATE=01.01\r\nNAME=Fronleichnam;STATE=BY;EASTER+60\r\n");
        m_before = SetHlpViewRunner([this](GHLPView &view) {
            ++runs;
            head = view.HeadLineExtern;
            prtSlave = view.HLPParams().PrtSlave;
            source = view.HLPParams().Source;
            msgArg = view.MsgArg;
            kind = view.HlpType();
            const GDataGrid *grid = view.ListGrid();
            for (int row = 0; row < grid->RowCount(); ++row) {
                QStringList cells;
                for (int col = 0; col < grid->ColCount(); ++col)
                    cells << grid->Cells(col, row);
                shown << cells.join(QLatin1Char('|'));
            }
        });
        headLine = std::make_unique<QWidget>();
        labels = new HolidayLabels(headLine.get());
        labels->LblFtNat()->setText(QStringLiteral("DE"));
        labels->LoadNatRules();
        varServ = std::make_unique<GVARDefinition>();
        varServ->SetDRW(drw.get());
        helpList = std::make_unique<GHLPFldList>();
        helpList->SetDRW(drw.get());
        helpList->SetVarServ(varServ.get());
    }
    void TearDown() override
    {
        SetHlpViewRunner(m_before);
        helpList.reset();
        varServ.reset();
        headLine.reset();
        CalendarFixture::TearDown();
    }

    int runs = 0;
    QString head;
    QString prtSlave;
    GSource source = seNo;
    QString msgArg;
    GHLPType kind = hlptNo;
    QStringList shown;
    std::unique_ptr<QWidget> headLine;
    HolidayLabels *labels = nullptr;
    std::unique_ptr<GVARDefinition> varServ;
    std::unique_ptr<GHLPFldList> helpList;

private:
    GHLPViewRunner m_before;
};

}  // namespace

TEST_F(HolidayYearTest, ListsTheNationalHolidaysOfTheYearInTheViewer)
{
    bool after = false;
    labels->ShowHolidayYear(2025, drw.get(), varServ.get(), helpList.get(), [&after] { after = true; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(after);
    EXPECT_EQ(helpList->Verwend, QStringLiteral("HLP02"));
    EXPECT_EQ(helpList->Master, QStringLiteral("KLNANNI"));
    EXPECT_EQ(helpList->Slave, QStringLiteral("ANNIONE"));
    EXPECT_EQ(kind, hlptList);
    EXPECT_EQ(source, seSysVal);
    EXPECT_EQ(msgArg, QStringLiteral("KLNANI"));
    EXPECT_EQ(prtSlave, QStringLiteral("FTDE"));
    EXPECT_EQ(head, drw->GetMsgText(QStringLiteral("T0000JAHRESTAGE")) + QStringLiteral("  2025  DE"));
    // The header line became the viewer's title row; the holidays follow it.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.mid(1), (QStringList{"2024.12.31||Y|Y", "2025.01.01|Neujahr|Y|Y", "2025.06.19|Fronleichnam|Y|--"}));
    EXPECT_EQ(helpList->HlpValList.Count(), 4);
    EXPECT_EQ(helpList->HlpValList.GetValue(0).toString(), QStringLiteral("DAtum%%Beschr%%BY%%NW"));
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join('\n').toStdString();
}
