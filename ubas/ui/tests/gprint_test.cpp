// The print window over the installation's system code table (channel
// seAct00) and over record lists: templates found by the print keys, the
// commands, and what the report engine prints, read back from PDF files.

#include "gprint.h"

#include "fieldparamsinstallation.h"
#include "gdatagrid.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gpinputvirtual.h"
#include "gprintfile.h"
#include "gsoftkey.h"
#include "gvardefinition.h"
#include "pdftext.h"

#include <QLabel>

#include "platform/report/reportpreview.h"
#include "platform/report/templateeditor.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace {

using fieldtest::FieldParamsInstallation;
using namespace platform::report;

const QByteArray kListTemplate = "PAGE 210 297\n"
                                 "BAND HEADER 20\n"
                                 "TEXT 0 0 \"{TXT_TABLE} {TABLE} / {TXT_ALIAS} {ALIAS} / {TXT_USERNAME} {USERNAME}\"\n"
                                 "TEXT 0 8 \"{TXT_tab} | {TXT_funktion}\"\n"
                                 "BAND LINE 6\n"
                                 "TEXT 0 0 \"line {tab}-{tab_arg}-{lfdnr}: {funktion}\"\n";

const QByteArray kLabelTemplate = "BAND LABEL 30 80\n"
                                  "TEXT 2 2 \"label {tab_arg} {NAME}\"\n";

class PrintTest : public FieldParamsInstallation {
protected:
    void SetUp() override
    {
        FieldParamsInstallation::SetUp();
        m_previous = SetPrintRunner([this](GPrint &window) {
            ++runs;
            if (answer)
                answer(window);
        });
        QDir(installation->path()).mkpath("prt");
        installation->write("prt/codes.lst", kListTemplate);
        installation->write("prt/Labels.lbl", kLabelTemplate);
        writeSection("001001", "PRTTABLEDEFAULT", 1, "CODES",
                     {"PATH=X:\\prt\\", "FILENAME=codes", "EXTENSION=lst"});
        writeSection("001001", "PRTTABLE", 1, "CODES",
                     {"PRINTITEM=LIST", "PATH=X:\\prt\\", "FILENAME=codes", "EXTENSION=lst"});
        writeSection("001001", "PRTTABLE", 2, "CODES",
                     {"PRINTITEM=LABELS", "PATH=X:\\prt\\", "FILENAME=Labels", "EXTENSION=lbl"});
        addMessage("UPR01", "LIST", "Code list");
        addMessage("UPR01", "LABELS", "Code labels");
        addMessage("T0000", "USER", "User");
        addMessage("T0000", "TABLE", "Table");
        addMessage("T0000", "ALIAS", "Alias");
        addMessage("TB001", "TAB", "Code");
        addMessage("TB001", "FUNKTION", "Value");
        G_USERNAME = QStringLiteral("anna");
        auto db = platform::db::Connection::open(installation->file("daten/System/system.sqlite"));
        for (int i = 1; i <= 3; ++i)
            db->exec(QStringLiteral("INSERT INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES (?, ?, ?, ?)"),
                     {QStringLiteral("PRT01"), QStringLiteral("A"), i, QStringLiteral("value%1").arg(i)});
        db->exec(QStringLiteral("INSERT INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES ('PRT02', 'B', 1, 'other')"));
        window_ = std::make_unique<GPrint>(&window);
        window_->SetDRW(drw.get());
        window_->SetSource(seAct00);
        window_->PRT_File()->PrtVerwend = QStringLiteral("001001");
        window_->PRT_File()->PrtMaster = QStringLiteral("PRTTABLE");
        window_->PRT_File()->PrtMasterDef = QStringLiteral("PRTTABLEDEFAULT");
        window_->PRT_File()->PrtSlave = QStringLiteral("CODES");
        window_->PRT().setPrintFile(pdf());
    }

    void TearDown() override
    {
        window_.reset();
        SetPrintRunner(m_previous);
        FieldParamsInstallation::TearDown();
    }

    QString pdf() const { return installation->file("out.pdf"); }

    // The range of the code table PRT01, as the table editor opens it.
    void setRange(const QString &tab = QStringLiteral("PRT01"))
    {
        GSearch search;
        search.SetSearch(seAct00, 0, 1, 1, 0, 0);
        drw->DBSSearch(search);
        GMRKVonBis marks;
        marks.SetDRW(drw.get());
        marks.Search.SetSearch(seAct00, 0, 1, 1, 5, 0);
        marks.InitMarks(0);
        marks.MVon.PutValue(0, tab);
        marks.MBis.PutValue(0, tab);
        marks.MVon.PutValue(1, QString());
        marks.MBis.PutValue(1, QStringLiteral("zzz"));
        marks.MVon.PutValue(2, 0);
        marks.MBis.PutValue(2, 999);
        window_->SetMrkPr(marks);
    }

    // A record list: a head record and entries of NAME and tab_arg.
    void setDatas(const QStringList &names)
    {
        auto head = std::make_unique<GParams>();
        head->AddParam("TXT_tab", QString(), "Heading");
        head->AddParam("NAME", QString(), "head");
        head->AddParam("tab_arg", QString(), "H");
        lists.push_back(std::move(head));
        for (const QString &name : names) {
            auto entry = std::make_unique<GParams>();
            entry->AddParam("NAME", QString(), name);
            entry->AddParam("tab_arg", QString(), name.left(1).toUpper());
            entry->AddParam("funktion", QString(), "f-" + name);
            lists.push_back(std::move(entry));
        }
        for (const auto &list : lists)
            datas.Add(list.get());
        window_->SetDatas(&datas);
    }

    void run(int command)
    {
        answer = [command](GPrint &window) { window.Command(command); };
        window_->ExecutePrint();
    }

    std::unique_ptr<GPrint> window_;
    std::function<void(GPrint &)> answer;
    int runs = 0;
    std::vector<std::unique_ptr<GParams>> lists;
    GObjectList<GParams> datas;

private:
    GPrintRunner m_previous;
};

TEST_F(PrintTest, FindsTheDefaultTemplateAndTheTemplateList)
{
    answer = [](GPrint &window) {
        EXPECT_EQ(window.PrintVorlage(), "X:\\prt\\codes.lst");
        EXPECT_EQ(window.TemplateField()->Caption(), "codes");
        EXPECT_EQ(window.Edit()->InputVirtual(), window.TemplateField());
        EXPECT_EQ(window.ProjectType(), kProjectList);
        EXPECT_EQ(window.PrintMode(), prtmMenue);
        EXPECT_EQ(window.PreviewDirectory(), "X:\\prt\\");
        EXPECT_EQ(window.TemplateEntries(),
                  (QStringList{"codes;Code list;X:\\prt\\codes.lst", "Labels;Code labels;X:\\prt\\Labels.lbl"}));
        EXPECT_EQ(window.HlpFldList()->HlpValList.Count(), 2);
        EXPECT_EQ(window.HlpFldList()->Separator, ";");
        EXPECT_EQ(window.Softkey()->SoftAct(), "PRINT01");
        EXPECT_EQ(window.Softkey()->SKeyMode().at(0), '0');
        EXPECT_EQ(window.PRT().objectName(), "PRT");
        EXPECT_EQ(window.PRT_File()->Pattern, "codes");
    };
    window_->ExecutePrint();
    EXPECT_EQ(runs, 1);
}

TEST_F(PrintTest, PathsAndItemsHaveTheirVariablesReplaced)
{
    writeSection("001001", "PRTTABLEDEFAULT", 1, "VARS", {"PATH=$GVXAPATH_LOCAL", "FILENAME=codes", "EXTENSION=lst"});
    writeSection("001001", "PRTTABLE", 1, "VARS",
                 {"PRINTITEM=$GVXALW0", "PATH=$GVXAPATH_LOCAL", "FILENAME=Labels", "EXTENSION=lbl"});
    GVARDefinition variables;
    variables.SetDRW(drw.get());
    ASSERT_TRUE(variables.SetVariable("GVXAPATH_LOCAL", "X:\\prt\\"));
    ASSERT_TRUE(variables.SetVariable("GVXALW0", "LABELS"));
    window_->SetVarServ(&variables);
    window_->PRT_File()->PrtSlave = QStringLiteral("VARS");
    window_->Prepare();
    EXPECT_EQ(window_->PrintVorlage(), "X:\\prt\\codes.lst");
    EXPECT_EQ(window_->TemplateEntries(), QStringList{"Labels;Code labels;X:\\prt\\Labels.lbl"});
    window_->SetVarServ(nullptr);
}

TEST_F(PrintTest, ATemplateRecordWithoutALineKeepsTheListsParallel)
{
    writeSection("001001", "PRTTABLE", 3, "CODES", {"PRINTITEM=ODD", "FILENAME=odd"});
    window_->Prepare();
    const GPrintFile &finder = *window_->PRT_File();
    EXPECT_EQ(finder.LTST_PrtFile, (QStringList{"codes", "Labels", "odd"}));
    EXPECT_EQ(finder.LTST_Path, (QStringList{"X:\\prt\\", "X:\\prt\\", ""}));
    EXPECT_EQ(finder.LTST_Extension, (QStringList{"lst", "lbl", ""}));
    EXPECT_EQ(finder.LTST_PrtItem.size(), 3);
    EXPECT_EQ(window_->TemplateEntries().size(), 3);
}

TEST_F(PrintTest, WithOnlyTheDefaultTheHelpKeyIsOff)
{
    window_->PRT_File()->OnlyDefault = true;
    window_->Prepare();
    EXPECT_TRUE(window_->TemplateEntries().isEmpty());
    EXPECT_EQ(window_->Softkey()->SKeyMode().at(0), '1');
    EXPECT_EQ(window_->PrintVorlage(), "X:\\prt\\codes.lst");
}

TEST_F(PrintTest, LayoutIsTheLowerHalfOfTheOwner)
{
    window.setGeometry(100, 50, 800, 600);
    GPrint print(&window);
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(print.geometry(), QRect(origin.x(), origin.y() + 300, 800, 300));
}

struct TypeCase {
    const char *path;
    int type;
};

class PrintProjectType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(PrintProjectType, FollowsTheTemplatePath)
{
    EXPECT_EQ(GPrint::ProjectTypeOf(QString::fromUtf8(GetParam().path)), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintProjectType,
                         ::testing::Values(TypeCase{"X:\\prt\\a.lbl", kProjectLabel}, TypeCase{"a.lst", kProjectList},
                                           TypeCase{"a.crd", kProjectCard}, TypeCase{"a.lst.crd", kProjectCard},
                                           TypeCase{"a.lbl.lst", kProjectList}, TypeCase{"a.txt", kProjectNone},
                                           TypeCase{"", kProjectNone}));

TEST_F(PrintTest, PrintsTheRangeOfTheTableAsAList)
{
    setRange();
    run(GPrint::kCmdPrint);
    EXPECT_TRUE(window_->Finished());
    EXPECT_EQ(window_->Return(), 0);
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1) << pages.join("|").toStdString();
    const QString &page = pages.first();
    EXPECT_TRUE(page.contains("Table gtab000 / Alias qkuRtuiqq / User anna")) << page.toStdString();
    EXPECT_TRUE(page.contains("Code | Value")) << page.toStdString();
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(page.contains(QStringLiteral("line PRT01-A-%1: value%1").arg(i))) << page.toStdString();
    EXPECT_FALSE(page.contains("other"));
    EXPECT_EQ(page.count("line "), 3);
    // The bar shows the values of the record read last.
    EXPECT_TRUE(window_->MessageBar()->MessagePanel()->text().contains("value3"));
}

TEST_F(PrintTest, TableFieldsReachTheTemplateByTheirType)
{
    auto appl = platform::db::Connection::open(installation->file("daten/appl.sqlite"));
    appl->exec(QStringLiteral("CREATE TABLE \"prt_typed\" (\"k\" VARCHAR(5) NOT NULL, \"d\" DATE, \"b\" BOOLEAN,"
                              " \"s\" SMALLINT, \"f\" DOUBLE, \"m\" MEMO, \"r\" MEMO, PRIMARY KEY (\"k\")) WITHOUT ROWID"));
    appl->exec(QStringLiteral("INSERT INTO prt_typed VALUES ('A', '2024-02-29', 1, 7, 2.5, ?, ?)"),
               {QStringLiteral("line one\r\nline two"), QStringLiteral("{\\rtf1\\ansi rich {\\b memo}\\par}")});
    appl->exec(QStringLiteral("INSERT INTO prt_typed (k) VALUES ('B')"));
    appl->invalidateCatalogue();
    installation->write("prt/typed.lst", "BAND LINE 30\nTEXT 0 0 \"[{k}|{d}|{b}|{s}|{f}|{m}|{r}]\"\n");
    GSearch search;
    search.SetSearch(seAct00, 0, 1, 1, 0, 1);
    drw->OpenChannelAs(nullptr, "vxadaten", "prt_typed", "none", search, atTable);
    GMRKVonBis marks;
    marks.SetDRW(drw.get());
    marks.Search.SetSearch(seAct00, 0, 1, 1, 5, 0);
    marks.InitMarks(0);
    marks.MVon.PutValue(0, "A");
    marks.MBis.PutValue(0, "Z");
    window_->SetMrkPr(marks);
    answer = [](GPrint &window) {
        window.Edit()->setText("X:\\prt\\typed.lst");
        window.Command(GPrint::kCmdEnter);
        window.Command(GPrint::kCmdPrint);
    };
    window_->ExecutePrint();
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    const QString text = pdfText(pdf());
    const QString expected = QStringLiteral("[A|29.02.2024|True|7|%1|line oneline two|rich memo]").arg(ValueToText(2.5));
    EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    // Empty fields give empty values, an empty date no date.
    EXPECT_TRUE(text.contains(QRegularExpression("\\[B\\|\\s*\\|")) ) << text.toStdString();
}

TEST_F(PrintTest, ALongRangeGoesOnAsManyPagesAsItNeedsWithEveryRecordOnce)
{
    installation->write("prt/codes.lst", "PAGE 210 60\nMARGINS 10 10 10 10\nBAND HEADER 10\nTEXT 0 0 \"{TABLE}\"\n"
                                         "BAND LINE 10\nTEXT 0 0 \"line {lfdnr}\"\n");
    auto db = platform::db::Connection::open(installation->file("daten/System/system.sqlite"));
    for (int i = 4; i <= 10; ++i)
        db->exec(QStringLiteral("INSERT INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES ('PRT01', 'A', ?, 'v')"),
                 {i});
    setRange();
    run(GPrint::kCmdPrint);
    const QStringList pages = pdfPages(pdf());
    // 60 mm less margins and header leave three lines a page.
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages.at(3).contains("gtab000"));
    const QString all = pages.join(" ");
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("line %1\\b").arg(i))), 1) << i;
}

TEST_F(PrintTest, AnEmptyRangePrintsThePageWithoutLines)
{
    setRange(QStringLiteral("NONE1"));
    run(GPrint::kCmdPrint);
    const QString text = pdfText(pdf());
    EXPECT_TRUE(text.contains("Table gtab000"));
    EXPECT_FALSE(text.contains("line "));
}

// A label stands for a record; the page is still made, as for a list.
TEST_F(PrintTest, AnEmptyRangeOrListPrintsNoLabel)
{
    installation->write("prt/Labels.lbl", "BAND LABEL 30 80\nTEXT 2 2 \"label [{lfdnr}{NAME}]\"\n");
    for (const bool withList : {false, true}) {
        SCOPED_TRACE(withList ? "record list" : "table range");
        QFile::remove(pdf());
        if (withList)
            window_->SetDatas(&datas);
        else
            setRange(QStringLiteral("NONE1"));
        answer = [](GPrint &window) {
            window.TemplateField()->SetCaption("LABELS");
            window.Command(GPrint::kCmdPrint);
        };
        window_->ExecutePrint();
        EXPECT_EQ(testUi()->messageTexts(), QStringList());
        const QStringList pages = pdfPages(pdf());
        ASSERT_EQ(pages.size(), 1) << pages.join("|").toStdString();
        EXPECT_FALSE(pages.first().contains("label")) << pages.first().toStdString();
    }
}

TEST_F(PrintTest, RecordListAsListPrintsEveryEntryAfterTheHead)
{
    setDatas({"one", "two", "three"});
    run(GPrint::kCmdPrint);
    const QString text = pdfText(pdf());
    // The head record gives the labels.
    EXPECT_TRUE(text.contains("Heading |")) << text.toStdString();
    EXPECT_TRUE(text.contains("line -O-: f-one"));
    EXPECT_TRUE(text.contains("line -T-: f-two"));
    EXPECT_TRUE(text.contains("line -T-: f-three"));
    EXPECT_EQ(text.count("line "), 3);
}

TEST_F(PrintTest, RecordListAsLabelsPrintsTheHeadFirst)
{
    installation->write("prt/codes.lst", kLabelTemplate);
    window_->SetPrintVorlage(QString());
    setDatas({"one", "two", "three"});
    answer = [](GPrint &window) {
        window.Edit()->setText("labels");
        window.Command(GPrint::kCmdEnter);
        window.Command(GPrint::kCmdPrint);
    };
    window_->ExecutePrint();
    EXPECT_EQ(window_->PrintVorlage(), "X:\\prt\\Labels.lbl");
    EXPECT_EQ(window_->ProjectType(), kProjectLabel);
    const QString text = pdfText(pdf());
    EXPECT_TRUE(text.contains("label H head")) << text.toStdString();
    EXPECT_TRUE(text.contains("label O one"));
    EXPECT_TRUE(text.contains("label T two"));
    EXPECT_TRUE(text.contains("label T three"));
    EXPECT_EQ(text.count("label "), 4);
}

TEST_F(PrintTest, TableRangeAsLabelsPrintsEachRecordOnce)
{
    installation->write("prt/Labels.lbl", "BAND LABEL 30 80\nTEXT 2 2 \"label {lfdnr} {funktion}\"\n");
    setRange();
    answer = [](GPrint &window) {
        window.TemplateField()->SetCaption("LABELS");
        window.Command(GPrint::kCmdPrint);
    };
    window_->ExecutePrint();
    const QString text = pdfText(pdf());
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("label %1 value%1").arg(i))) << text.toStdString();
    EXPECT_EQ(text.count("label "), 3);
}

TEST_F(PrintTest, LongNamesAndLongContentsArePassedWhole)
{
    const QString name = QStringLiteral("A_NAME_OF_FIFTY_CHARACTERS_").leftJustified(50, QLatin1Char('X'));
    QStringList words;
    for (int i = 1; i <= 60; ++i)
        words << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
    const QString content = words.join(' ');  // 299 characters
    installation->write("prt/codes.lst", ("BAND LINE 80\nTEXT 0 0 \"{" + name + "}\"\n").toUtf8());
    setDatas({"one"});
    lists.at(1)->AddParam(name, QString(), content);
    run(GPrint::kCmdPrint);
    const QString text = pdfText(pdf());
    EXPECT_TRUE(text.contains("w001")) << text.toStdString();
    EXPECT_TRUE(text.contains("w060")) << text.toStdString();
}

TEST_F(PrintTest, RichTextOfARecordListIsPrintedAsText)
{
    installation->write("prt/codes.lst", "BAND LINE 20\nTEXT 0 0 \"task: {TASK}\"\n");
    setDatas({"one"});
    GParam *task = lists.at(1)->AddParam("TASK", QString(), "---{\\rtf--");
    task->Stream = "{\\rtf1\\ansi 08:00 - {\\b meeting}\\par}";
    run(GPrint::kCmdPrint);
    EXPECT_TRUE(pdfText(pdf()).contains("task: 08:00 - meeting")) << pdfText(pdf()).toStdString();
}

TEST_F(PrintTest, AMissingTemplateIsReportedWithItsPathAndTheMessageText)
{
    addMessage("MPLL0", "00022", "Template not found");
    QFile::remove(installation->file("prt/codes.lst"));
    setRange();
    run(GPrint::kCmdPrint);
    const QStringList texts = testUi()->messageTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), "PrePrint; PrintStart\nX:\\prt\\codes.lst\n00022 -- Template not found");
    EXPECT_EQ(texts.size(), 1) << texts.join("|").toStdString();
    EXPECT_TRUE(window_->Finished());
}

TEST_F(PrintTest, TheInstallationHoldsTheSoftKeySetAndTheEngineMessages)
{
    window_->Prepare();
    EXPECT_EQ(window_->Softkey()->CommandNumber(0, 2), GPrint::kCmdFile);
    EXPECT_EQ(window_->Softkey()->CommandNumber(0, 7), GPrint::kCmdDesign);
    EXPECT_FALSE(window_->Softkey()->SKeyCaption().at(5).startsWith("FKey_"));
    QFile::remove(installation->file("prt/codes.lst"));
    setRange();
    window_->Command(GPrint::kCmdPrint);
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    const QString text = testUi()->messageTexts().first();
    EXPECT_TRUE(text.endsWith("00022 -- " + drw->GetMsgText("MPLL000022"))) << text.toStdString();
    EXPECT_FALSE(text.contains("MPLL0/")) << text.toStdString();
}

// Enter takes the typed text as the template; a text that names a
// template of the list in any case prints that template.
TEST_F(PrintTest, ATypedTemplateNameInAnyCaseSelectsItsTemplate)
{
    window_->Prepare();
    setDatas({"one"});
    window_->Edit()->setText("lAbElS");
    window_->Command(GPrint::kCmdEnter);
    EXPECT_EQ(window_->TemplateField()->Caption(), "lAbElS");
    EXPECT_EQ(window_->PrintVorlage(), "lAbElS");
    window_->Command(GPrint::kCmdPrint);
    EXPECT_EQ(window_->PrintVorlage(), "X:\\prt\\Labels.lbl");
    EXPECT_EQ(window_->ProjectType(), kProjectLabel);
    EXPECT_EQ(window_->PreviewDirectory(), "X:\\prt\\");
    EXPECT_TRUE(pdfText(pdf()).contains("label O one"));
}

TEST_F(PrintTest, EscKeepsTheWindowAndCancelClosesItWithFour)
{
    answer = [](GPrint &window) {
        window.Command(GPrint::kCmdEsc);
        EXPECT_FALSE(window.Finished());
        EXPECT_EQ(window.Return(), 0);
        window.Command(GPrint::kCmdCancel);
    };
    window_->ExecutePrint();
    EXPECT_TRUE(window_->Finished());
    EXPECT_EQ(window_->Return(), 4);
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintTest, TheEscKeyLeavesTheShownWindowOpenAndTheCloseBoxEndsIt)
{
    window_->Prepare();
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    QTest::keyClick(window_->Edit(), Qt::Key_Escape);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(window_->Finished());
    EXPECT_EQ(window_->Return(), 0);
    window_->close();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(window_->Finished());
    EXPECT_EQ(window_->Return(), 0);
}

TEST_F(PrintTest, AnUnwritableOutputIsReportedAndTheRunGoesOn)
{
    addMessage("MPLL0", "00011", "Output cannot be written");
    window_->PRT().setPrintFile(installation->file("no-such-dir/out.pdf"));
    setRange();
    run(GPrint::kCmdPrint);
    EXPECT_EQ(testUi()->messageTexts(),
              QStringList{"PrePrint; PrintStart\nX:\\prt\\codes.lst\n00011 -- Output cannot be written"});
    EXPECT_TRUE(window_->Finished());
}

// The engine writes the output out when the job ends; a device that takes
// no more data must not pass for a printout.
TEST_F(PrintTest, AnOutputThatCannotBeCompletedIsReportedAsAFailedPrint)
{
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this machine";
    addMessage("MPLL0", "00011", "Output cannot be written");
    window_->PRT().setPrintFile("/dev/full");
    setRange();
    run(GPrint::kCmdPrint);
    EXPECT_EQ(testUi()->messageTexts(), QStringList{"Print\n00011 -- Output cannot be written"});
    EXPECT_TRUE(window_->Finished());
}

TEST_F(PrintTest, TheFileDialogSetsTheTemplateOrClearsItWhenCancelled)
{
    window_->Prepare();
    testUi()->answerFile("X:\\prt\\cards.crd");
    window_->Command(GPrint::kCmdFile);
    EXPECT_EQ(window_->PrintVorlage(), "X:\\prt\\cards.crd");
    EXPECT_EQ(window_->ProjectType(), kProjectCard);
    ASSERT_FALSE(testUi()->requests().isEmpty());
    EXPECT_EQ(testUi()->requests().last().filter, "Print-Files|*.lbl;*.lst;*.crd");
    window_->Command(GPrint::kCmdFile);
    EXPECT_EQ(window_->PrintVorlage(), "");
    EXPECT_EQ(window_->ProjectType(), kProjectNone);
}

TEST_F(PrintTest, ATemplateChosenInTheFileDialogIsTheOnePrinted)
{
    installation->write("prt/other.lbl", "BAND LABEL 30 80\nTEXT 2 2 \"other {NAME}\"\n");
    setDatas({"one"});
    answer = [](GPrint &window) {
        testUi()->answerFile("X:\\prt\\other.lbl");
        window.Command(GPrint::kCmdFile);
        EXPECT_EQ(window.TemplateField()->Caption(), "X:\\prt\\other.lbl");
        EXPECT_EQ(window.Edit()->text(), "X:\\prt\\other.lbl");
        window.Command(GPrint::kCmdPrint);
    };
    window_->ExecutePrint();
    EXPECT_EQ(window_->PrintVorlage(), "X:\\prt\\other.lbl");
    EXPECT_EQ(window_->ProjectType(), kProjectLabel);
    EXPECT_TRUE(pdfText(pdf()).contains("other one")) << pdfText(pdf()).toStdString();
}

TEST_F(PrintTest, TheTemplateHelpPicksATemplateByItsFileName)
{
    int helpRuns = 0;
    const GHLPViewRunner before = SetHlpViewRunner([&](GHLPView &view) {
        ++helpRuns;
        EXPECT_EQ(view.HlpType(), hlptList);
        // Pick the row of the label template.
        for (int row = 0; row < view.ListGrid()->RowCount(); ++row) {
            if (view.ListGrid()->Cells(0, row) == "Labels")
                view.ListGrid()->SetRow(row);
        }
        view.Command(GHLPView::kCmdExecute);
    });
    window_->Prepare();
    window_->Command(GPrint::kCmdHelp);
    SetHlpViewRunner(before);
    EXPECT_EQ(helpRuns, 1);
    EXPECT_EQ(window_->Edit()->text(), "Labels");
    EXPECT_EQ(window_->TemplateField()->Caption(), "Labels");
    // The typed name selects the template before printing.
    setDatas({"one"});
    window_->Command(GPrint::kCmdPrint);
    EXPECT_EQ(window_->PrintVorlage(), "X:\\prt\\Labels.lbl");
    EXPECT_TRUE(pdfText(pdf()).contains("label O one"));
}

// Without a column layout for the list, every template is a row of the
// template help: the first one is not taken for a heading line.
TEST_F(PrintTest, TheTemplateHelpListsEveryTemplate)
{
    QStringList firstColumn;
    const GHLPViewRunner before = SetHlpViewRunner([&](GHLPView &view) {
        for (int row = 1; row < view.ListGrid()->RowCount(); ++row)
            firstColumn.append(view.ListGrid()->Cells(0, row));
        view.ListGrid()->SetRow(1);
        view.Command(GHLPView::kCmdExecute);
    });
    window_->Prepare();
    window_->Command(GPrint::kCmdHelp);
    SetHlpViewRunner(before);
    EXPECT_EQ(firstColumn, (QStringList {"codes", "Labels"}));
    EXPECT_EQ(window_->Edit()->text(), "codes");
}

TEST_F(PrintTest, PreviewShowsThePagesAndDeletesItsFile)
{
    setRange();
    int shown = 0;
    const PreviewRunner before = setPreviewRunner([&](ReportPreview &preview) {
        ++shown;
        EXPECT_EQ(preview.pageCount(), 1);
    });
    run(GPrint::kCmdPreview);
    setPreviewRunner(before);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    EXPECT_FALSE(QFile::exists(ReportEngine::previewFile(installation->file("prt/codes.lst"), installation->file("prt"))));
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_TRUE(window_->Finished());
}

TEST_F(PrintTest, DesignOpensTheEditorWithTheRecordListNames)
{
    setDatas({"one", "two", "three"});
    QStringList names;
    const EditorRunner before = setEditorRunner([&](TemplateEditor &editor) {
        names = editor.listedNames();
        EXPECT_EQ(editor.windowTitle(), "Design Label");
        editor.setText(editor.text() + "BAND FOOTER 5\nTEXT 0 0 \"{USERNAME}\"\n");
        EXPECT_TRUE(editor.save());
    });
    run(GPrint::kCmdDesign);
    setEditorRunner(before);
    EXPECT_TRUE(names.contains("NAME"));
    EXPECT_TRUE(names.contains("USERNAME"));
    EXPECT_TRUE(names.contains("funktion"));
    EXPECT_EQ(window_->PRT().lastFieldsEvent().progress, 75);
    EXPECT_TRUE(window_->PRT().lastVariablesEvent().lastRecord);
    QFile file(installation->file("prt/codes.lst"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith("TEXT 0 0 \"{USERNAME}\"\n"));
    EXPECT_TRUE(window_->Finished());
}

TEST_F(PrintTest, DesignOverATableRangeNamesItsFieldsAndLabels)
{
    setRange();
    QStringList names;
    const EditorRunner before = setEditorRunner([&](TemplateEditor &editor) { names = editor.listedNames(); });
    run(GPrint::kCmdDesign);
    setEditorRunner(before);
    for (const char *name : {"tab", "funktion", "TXT_funktion", "TABLE", "ALIAS", "PORT", "DATE", "PAGE"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    // The range reader counts no table rows ahead, so the progress is only
    // the share of its estimate; the last record is always told.
    EXPECT_GT(window_->PRT().lastFieldsEvent().progress, 0);
    EXPECT_LE(window_->PRT().lastFieldsEvent().progress, 100);
    EXPECT_TRUE(window_->PRT().lastFieldsEvent().lastRecord);
}

TEST_F(PrintTest, TheWindowPutsTheHelpNumbersBack)
{
    G_HELP_FIELD_NUMBER = 7;
    G_HELP_CONTEXT_NUMBER = 8;
    writeSection("000000", "IPPRINT", 1, "HELP", {"FELDHELP=41", "CONTEXTHELP=42"});
    {
        GPrint print(&window);
        print.SetDRW(drw.get());
        print.PRT_File()->PrtVerwend = QStringLiteral("001001");
        print.PRT_File()->PrtMasterDef = QStringLiteral("PRTTABLEDEFAULT");
        print.PRT_File()->PrtSlave = QStringLiteral("CODES");
        print.Prepare();
        EXPECT_EQ(print.TemplateField()->HlpData().HlpFldNb, 41);
        EXPECT_EQ(G_HELP_FIELD_NUMBER, 41);
        EXPECT_EQ(G_HELP_CONTEXT_NUMBER, 42);
        print.Command(GPrint::kCmdFieldHelp);
        ASSERT_NE(print.TextHelp(), nullptr);
        EXPECT_EQ(print.TextHelp()->HlpType(), hlptFieldText);
        EXPECT_EQ(print.TextHelp()->HLPParams().HlpNr, 41);
        EXPECT_EQ(print.TextHelp()->HLPParams().Source, seSysDoc);
        print.Command(GPrint::kCmdContextHelp);
        EXPECT_EQ(print.TextHelp()->HlpType(), hlptConText);
    }
    EXPECT_EQ(G_HELP_FIELD_NUMBER, 7);
    EXPECT_EQ(G_HELP_CONTEXT_NUMBER, 8);
}

}  // namespace
