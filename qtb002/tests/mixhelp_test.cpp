// Value help of the mixer: the list of aliases, and a file picked through the
// file dialog.

#include "mixfixture.h"

#include "gdatagrid.h"
#include "ghlpview.h"

namespace {

using Side = TGMixData::Side;
constexpr Side kSrc = TGMixData::sideSource;

class MixHelp : public MixFixture {
protected:
    void SetUp() override
    {
        MixFixture::SetUp();
        m_before = SetHlpViewRunner([this](GHLPView &view) {
            ++helpRuns;
            kind = view.HlpType();
            const GDataGrid *grid = view.ListGrid();
            for (int row = 0; row < grid->RowCount(); ++row)
                shown << grid->Cells(0, row);
            view.Command(GHLPView::kCmdCancel);
        });
    }
    void TearDown() override
    {
        SetHlpViewRunner(m_before);
        MixFixture::TearDown();
    }

    int helpRuns = 0;
    GHLPType kind = hlptNo;
    QStringList shown;

private:
    GHLPViewRunner m_before;
};

TEST_F(MixHelp, AliasHelpListsTheAliases)
{
    window->IpvOnClick(window->Input(TGMixData::fpAliasSrc));
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdHelp);
    EXPECT_EQ(helpRuns, 1);
    EXPECT_EQ(kind, hlptList);
    EXPECT_TRUE(shown.contains("vxadaten"));
    EXPECT_TRUE(shown.contains("qkuRtuiqq"));
    EXPECT_FALSE(shown.contains("Alias"));  // the title heads the list
}

TEST_F(MixHelp, FileIsSplitIntoDirectoryAndNameAndLoaded)
{
    installation.write("daten/import/kunden.txt", "nr;name;ort\n1;Anna;Bern\n");
    const QString file = installation.file("daten/import/kunden.txt");
    window->MixFocusPos = TGMixData::fpTableSrc;
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdChangeType);
    window->IpvOnClick(window->Input(TGMixData::fpTableSrc));
    EXPECT_EQ(window->KeyMode().at(0), '0');
    testUi()->answerFile(file);
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdHelp);
    QString directory = installation.file("daten/import");
    directory.replace('/', '\\');
    EXPECT_EQ(window->Input(TGMixData::fpAliasSrc)->Caption(), directory);
    EXPECT_EQ(window->Input(TGMixData::fpTableSrc)->Caption(), "kunden.txt");
    EXPECT_EQ(window->InputLine()->text(), "kunden.txt");
    EXPECT_EQ(gridColumn(kSrc, 1), (QStringList{"nr", "name", "ort"}));
}

TEST_F(MixHelp, CancelledHelpLeavesTheInput)
{
    window->IpvOnClick(window->Input(TGMixData::fpAliasSrc));
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdHelp);
    EXPECT_EQ(helpRuns, 1);
    EXPECT_EQ(window->InputLine()->text(), window->Input(TGMixData::fpAliasSrc)->Caption());
    EXPECT_FALSE(window->InputLine()->isModified());
}

}  // namespace
