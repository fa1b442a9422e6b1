// Values of each kind picked from table help in the administration's value
// editor: the entry field shows them as the other windows do, and the
// record is written with that text.

#include "admtest.h"

#include "gadmshowvalues.h"
#include "gformatsettings.h"
#include "ghlpfldlist.h"
#include "ginputreal.h"
#include "helpvalues.h"

namespace {

class ValueEditorPicked : public admtest::AdmInstallation {
protected:
    void SetUp() override
    {
        AdmInstallation::SetUp();
        formatSettings().decimalMark = QLatin1Char(',');
        addRows({{"ADMIN", "000001", "IPTEST", 20, "FIRST", "MNXNAME=Erster|PROGNAME=tabwrk.exe"},
                 {"ADMIN", "000001", "IPTEST", 40, "SECOND", "MNXNAME=Zweiter"}});
        helpvalues::createTable();
        tree = std::make_unique<GAdmTreeView>();
        master = path(*tree, "ADMIN", "000001", "IPTEST");
        first = section(*tree, master, "FIRST", 20);
        second = section(*tree, master, "SECOND", 40);
        editor = valueEditor();
        helpList = std::make_unique<GHLPFldList>();
        helpList->SetDRW(drw.get());
        editor->SetHLP_FldList(helpList.get());
        m_before = SetHlpViewRunner([](GHLPView &view) { helpvalues::pick(view); });
    }
    void TearDown() override
    {
        SetHlpViewRunner(m_before);
        editor.reset();
        helpList.reset();
        tree.reset();
        AdmInstallation::TearDown();
    }

    std::unique_ptr<GAdmTreeView> tree;
    QTreeWidgetItem *master = nullptr;
    QTreeWidgetItem *first = nullptr;
    QTreeWidgetItem *second = nullptr;
    std::unique_ptr<GAdmShowValues> editor;
    std::unique_ptr<GHLPFldList> helpList;

private:
    GHLPViewRunner m_before;
};

TEST_F(ValueEditorPicked, AValueOfEachKindIsShownAndWrittenAsTheWindowsShowIt)
{
    for (int i = 0; i < helpvalues::kinds().size(); ++i) {
        const helpvalues::Kind &kind = helpvalues::kinds().at(i);
        SCOPED_TRACE(kind.field);
        const QString slave = QString::fromLatin1(kind.field).toUpper();
        helpvalues::defineHelp(drw.get(), QStringLiteral("HLP02"), QStringLiteral("ADMPICK"), slave, 10 * (i + 1),
                               QLatin1String(kind.field));
        editor->ShowValues(first);
        helpList->Verwend = QStringLiteral("HLP02");
        helpList->Master = QStringLiteral("ADMPICK");
        helpList->Slave = slave;
        helpList->LoadFieldHelp();
        ASSERT_EQ(helpList->HlpType(), hlptTable);
        editor->ValueHelp();
        EXPECT_EQ(editor->Ipr()->text(), kind.shown);
        editor->EditKey(GAdmShowValues::keyEnter);
        editor->ShowValues(second);  // leaving the record writes it
        EXPECT_TRUE(inival("IPTEST", 20).startsWith(QStringLiteral("MNXNAME=") + kind.shown + QStringLiteral("\r\n")))
            << inival("IPTEST", 20).toStdString();
    }
}

}  // namespace
