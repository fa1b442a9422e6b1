#include "tgtabwrk.h"

#include "gcaption.h"
#include "gcelltext.h"
#include "gdatdata.h"
#include "gdbgrid.h"
#include "gdrw.h"
#include "gdsadmparam.h"
#include "gdslog.h"
#include "gdsreadtab.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "gimagelist.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmrkvonbis.h"
#include "gmsgproc.h"
#include "gpinputvirtual.h"
#include "grichedit.h"
#include "gsoftkey.h"
#include "guiservice.h"
#include "gtxtcontrol.h"
#include "gvardefinition.h"
#include "geditcontrols.h"
#include "gwindowstyle.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/os/registryfile.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

const QString TGTabwrk::CmdWords1 = QStringLiteral(
    "HILFE MRKVONMRKBIS------CREATECHANGEPRTEDIDELETEGRIHETGRISWISPRUNGARWNXT"
    "-----,TABLES-----,CACELLSAVCELCHACEL-----,DEL??" "?-----,-----,FUNKTNARWBCK"
    "DUMP  LOAD  COPY  CANCELPRINT CHAVBIRELOADDELVBICHATABCHAALI-----,------");

const QString TGTabwrk::CmdWords2 = QStringLiteral(
    "HILFE SQLEXEEXPORT-----,SQLNXTSQLBCK-----,-----,-----,-----,-----,ARWNXT"
    "SQLHLP-----,-----,-----,-----,-----,-----,-----,-----,-----,-----,ARWBCK");

namespace {
const QString kModule = QString::fromLatin1(TGTabwrk::ModuleCode);
constexpr int kLeftPanelWidth = 120;
constexpr int kInputTops[] = {16, 56, 96, 128};
// The argument list lies under the four inputs and fills the rest of the panel.
constexpr int kArgListTop = 160;
}  // namespace

TGTabwrk::TGTabwrk(const QStringList &arguments, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TGTabwrk"));
    SysIniStart(this, kModule);

    GDRW1 = new GDRW(this);
    GDRW1->setObjectName(QStringLiteral("GDRW1"));
    if (SysIniTerminateRequested())
        return;  // the start-up has said why; the message loop ends the program
    GDRW1->SetIniNames();
    GDRW1->SetActive(true);
    m_exceptionGuard.emplace([this](const std::exception &error) { Application_Exception(error); });

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *work = new QWidget(central);
    auto *workLayout = new QHBoxLayout(work);
    workLayout->setContentsMargins(0, 0, 0, 0);
    workLayout->setSpacing(0);
    buildLeftPanel(work);
    workLayout->addWidget(m_leftPanel);
    auto *right = new QWidget(work);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    m_inputStrip = new QWidget(right);
    m_inputStrip->setObjectName(QStringLiteral("PanInput"));
    m_inputStrip->setFixedHeight(56);
    ipr = new GInputReal(m_inputStrip);
    ipr->setObjectName(QStringLiteral("ipr"));
    ipr->hide();
    connect(ipr, &GInputReal::entered, this, &TGTabwrk::iprEnter);
    rightLayout->addWidget(m_inputStrip);
    m_tabs = new QTabBar(right);
    m_tabs->setObjectName(QStringLiteral("PageControl1Tabs"));
    m_tabs->setShape(QTabBar::RoundedNorth);
    m_tabs->setDrawBase(false);
    m_tabs->addTab(QStringLiteral("Tabelle"));
    m_tabs->addTab(QStringLiteral("SQL"));
    rightLayout->addWidget(m_tabs);
    PageControl1 = new QStackedWidget(right);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    buildFirstPage(PageControl1);
    PageControl1->addWidget(TabSheet1);
    rightLayout->addWidget(PageControl1, 1);
    workLayout->addWidget(right, 1);
    layout->addWidget(work, 1);
    setCentralWidget(central);

    // 1-3: start-up done above; soft keys and bar, then the services.
    InitSoftkeys();
    layout->addWidget(GMessageBar1);
    layout->addWidget(GSoftkey1);
    InitServices();

    // 5: page 1, the window parameters, the edit channel.
    SetParams();
    GetKanal();

    // 6: the aliases the engine knows; alias and table from the configuration.
    // A value list's first line titles the list in the help viewer.
    EDTI_Alias->HlpData().HlpList = QStringList{QStringLiteral("ALIAS")} + platform::os::registry().aliases.keys();
    EDTI_Alias->SetCaption(G_DB_ACT);
    EDTI_Table->SetCaption(G_TAB_ACT);

    // 7: placed in the work area.
    const QRect placed = MainWindowRect(1240, 800);
    setGeometry(placed);
    GSoftkey1->resize(placed.width(), GSoftkey1->height());
    GSoftkey1->ArrangeKeys();
    layout->activate();
    QMainWindow::layout()->activate();

    // Ready: the bar shows the date again after the start-up's messages; a
    // wrong number of program arguments is reported after that, so it stays.
    GMessageBar1->ShowDate();

    // 8-9: program parameters, variables, table list, first page.
    MGetProgParam(arguments);
    m_varServ->SetVariable(QStringLiteral("$GVXAPATH_WORK"), G_PATH_WORK);
    m_varServ->SetVariable(QStringLiteral("$GVXAPATH_LOCAL"), G_PATH_LOCAL);
    m_varServ->SetVariable(QStringLiteral("$GVXAPATH_ICO"), G_PATH_ICO);
    Fill_TableList();
    InitFirstPage();

    connect(m_tabs, &QTabBar::currentChanged, this, &TGTabwrk::PageControl1Change);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TGTabwrk::Timer1Timer);
    Timer1->start();
}

TGTabwrk::~TGTabwrk()
{
    if (Timer1)
        Timer1->stop();
    // The window's parts go before the window does: the focus leaving them
    // then is no leaving of the grid.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    if (!m_log)
        return;  // the start-up ended the program before the window was built
    QCoreApplication::processEvents();
    if (DBBGrid1->DataModel())
        disconnect(DBBGrid1->DataModel(), nullptr, this, nullptr);
    if (GTXTControl1)
        GTXTControl1->SetDBRichEdit(nullptr);
    try {
        TBLPost(2);
        reportRefusedRow();
    } catch (const std::exception &error) {
        Application_Exception(error);
    }
    if (GDRW1->Active())
        m_log->WriteLog(QStringLiteral("LOG"), QStringLiteral("END"), kModule, QStringLiteral("TGTabwrk.FormDestroy"),
                        QStringLiteral("End qtb000"));
    m_sqlHistory.clear();
    m_textHelp.reset();
    GDRW1->SetActive(false);
}

void TGTabwrk::buildLeftPanel(QWidget *parent)
{
    m_leftPanel = new QWidget(parent);
    m_leftPanel->setObjectName(QStringLiteral("PanLeft"));
    m_leftPanel->setFixedWidth(kLeftPanelWidth);
    m_leftPanel->setAutoFillBackground(true);
    GPInputVirtual **inputs[] = {&EDTI_Alias, &EDTI_Table, &EDTI_Tab, &EDTI_TabArg};
    const char *names[] = {"EDTI_Alias", "EDTI_Table", "EDTI_Tab", "EDTI_TabArg"};
    for (int i = 0; i < 4; ++i) {
        auto *input = new GPInputVirtual(m_leftPanel);
        input->setObjectName(QString::fromLatin1(names[i]));
        input->SetObjNumber(i + 1);
        input->SetBounds(8, kInputTops[i], kLeftPanelWidth - 16, 20);
        input->installEventFilter(this);
        *inputs[i] = input;
    }
    LBox_Arg = new QListWidget(m_leftPanel);
    LBox_Arg->setObjectName(QStringLiteral("LBox_Arg"));
    LBox_Arg->setItemDelegate(new GPlainTextDelegate(LBox_Arg));
    LBox_Arg->setGeometry(0, kArgListTop, kLeftPanelWidth, 600);
    LBox_Arg->installEventFilter(this);
    m_leftPanel->installEventFilter(this);
    connect(LBox_Arg, &QListWidget::itemClicked, this, [this] { LBox_ArgClick(); });
    connect(LBox_Arg, &QListWidget::itemDoubleClicked, this, [this] { LBox_ArgDblClick(); });
}

void TGTabwrk::buildFirstPage(QWidget *parent)
{
    TabSheet1 = new QWidget(parent);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet1->setAutoFillBackground(true);
    auto *pageLayout = new QVBoxLayout(TabSheet1);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter1 = new QSplitter(Qt::Vertical, TabSheet1);
    pageLayout->addWidget(m_splitter1);

    PanGrid = new QWidget(m_splitter1);
    PanGrid->setObjectName(QStringLiteral("PanGrid"));
    auto *gridLayout = new QVBoxLayout(PanGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    Panel6 = new QWidget(PanGrid);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFixedHeight(32);
    gridLayout->addWidget(Panel6);
    DBBGrid1 = new GDBGrid(PanGrid);
    DBBGrid1->setObjectName(QStringLiteral("DBBGrid1"));
    DBBGrid1->installEventFilter(this);
    connect(DBBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBBGrid1DblClick(); });
    // A click on a row positions the grid: a tab typed before is no longer
    // waiting for it, so the next Enter goes on from the row clicked.
    connect(DBBGrid1, &QAbstractItemView::pressed, this, [this] { m_keyChanged = false; });
    // A cell's editor is part of the grid: the grid is left when the focus
    // goes from the editor to a place outside the grid, and the row is
    // saved then, after the editor has handed over its text.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (old && old != DBBGrid1 && DBBGrid1->isAncestorOf(old) && !DBBGrid1->isAncestorOf(now))
            TBLRecordSave();
    });
    connect(DBBGrid1->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this] { DBBGrid1ColEnter(); });
    connect(DBBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { DBBGrid1RowChange(current); });
    gridLayout->addWidget(DBBGrid1, 1);
    m_splitter1->addWidget(PanGrid);

    // The editor pane: built empty; its toolbar and editor come with the
    // first memo field shown.
    Panel4 = new QWidget(m_splitter1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->hide();
    m_splitter1->addWidget(Panel4);
    // The grid pane keeps its height at the top; the editor pane takes what
    // a resize of the window gives or takes.
    m_splitter1->setStretchFactor(0, 0);
    m_splitter1->setStretchFactor(1, 1);
}

void TGTabwrk::buildEditorToolbar()
{
    if (DBREdit)
        return;
    auto *editorLayout = new QVBoxLayout(Panel4);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(0);
    m_toolbarRow = new QWidget(Panel4);
    auto *rowLayout = new QHBoxLayout(m_toolbarRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    CbxMemoAct = new QComboBox(m_toolbarRow);
    CbxMemoAct->setObjectName(QStringLiteral("CbxMemoAct"));
    CbxMemoAct->setFixedWidth(82);
    rowLayout->addWidget(CbxMemoAct);
    GTXTControl1 = new GTXTControl(m_toolbarRow);
    GTXTControl1->setObjectName(QStringLiteral("GTXTControl1"));
    GTXTControl1->SetDRW(GDRW1);
    GTXTControl1->SetMsgBar(GMessageBar1);
    GTXTControl1->SetImgList(m_images);
    GTXTControl1->SetApplVerwend(kModule);
    GTXTControl1->SetupToolbar();
    rowLayout->addWidget(GTXTControl1, 1);
    editorLayout->addWidget(m_toolbarRow);
    DBREdit = new GRichEdit(Panel4);
    DBREdit->setObjectName(QStringLiteral("DBREdit"));
    DBREdit->setLineWrapMode(QTextEdit::WidgetWidth);
    DBREdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DBREdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DBREdit->installEventFilter(this);
    editorLayout->addWidget(DBREdit, 1);
    GTXTControl1->SetDBRichEdit(DBREdit);
    connect(CbxMemoAct, &QComboBox::activated, this, &TGTabwrk::CbxMemoActChange);
}

void TGTabwrk::ensureSecondPage()
{
    if (TabSheet2)
        return;
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet2->setAutoFillBackground(true);
    auto *pageLayout = new QVBoxLayout(TabSheet2);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Vertical, TabSheet2);
    MemSqlCmd = new QPlainTextEdit(splitter);
    MemSqlCmd->setObjectName(QStringLiteral("MemSqlCmd"));
    MemSqlCmd->setMinimumHeight(113);
    MemSqlCmd->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemSqlCmd->installEventFilter(this);
    MemSqlCmd->viewport()->installEventFilter(this);
    SetPaletteColor(MemSqlCmd, QPalette::Base, GCLWORKBG);
    connect(MemSqlCmd, &QPlainTextEdit::textChanged, this, &TGTabwrk::MemSqlCmdChange);
    DBBGrid2 = new GDBGrid(splitter);
    DBBGrid2->setObjectName(QStringLiteral("DBBGrid2"));
    DBBGrid2->SetDRW(GDRW1);
    DBBGrid2->SetMsgBar(GMessageBar1);
    SetPaletteColor(DBBGrid2, QPalette::Base, GCLWORKBG);
    splitter->addWidget(MemSqlCmd);
    splitter->addWidget(DBBGrid2);
    splitter->setSizes({113, 600});
    pageLayout->addWidget(splitter);
    SetPaletteColor(TabSheet2, QPalette::Window, GCLFRAME);
    PageControl1->addWidget(TabSheet2);
}

int TGTabwrk::CurrentPage() const
{
    return m_tabs->currentIndex() + 1;
}

void TGTabwrk::InitSoftkeys()
{
    m_images = new GImageList(this);
    m_images->SetDRW(GDRW1);
    m_images->LoadImages(kModule);

    GSoftkey1 = new GSoftkey(this);
    GSoftkey1->setObjectName(QStringLiteral("GSoftkey1"));
    GSoftkey1->SetDRW(GDRW1);
    GSoftkey1->SetIMGList(m_images);
    GSoftkey1->SetMBWidth(60);
    GSoftkey1->SetLblBgColor(GCLNAVY);
    GSoftkey1->SetLblFontColor(GCLWHITE);
    GSoftkey1->SetBtnFontColor(GCLBLACK);
    GSoftkey1->SetOnSoftKeyPress([this](GSoftkey *, int command) { GSoftkey1SoftKeyPress(command); });
    GSoftkey1->SetOnKeyPress([this](GSoftkey *, int key) { GSoftkey1KeyPress(key); });
    GSoftkey1->SetLevel(G_SOFT_LEVEL_INI);
    GSoftkey1->SetApplCmd(CmdWords1);
    GSoftkey1->SetSKeyMode(m_keyMode1);
    GSoftkey1->SetSoftkeys(QStringLiteral("TABWR01"));

    GMessageBar1 = new GMessageBar(this);
    GMessageBar1->setObjectName(QStringLiteral("GMessageBar1"));
    GMessageBar1->SetDRW(GDRW1);
    GMessageBar1->ResetBar();
    GMessageBar1->MSGTxt().ApplName = kModule;
}

void TGTabwrk::InitServices()
{
    m_params = std::make_unique<GDSAdmParam>(this);
    m_params->SetDRW(GDRW1);
    m_params->SetMsgBar(GMessageBar1);
    m_marks = std::make_unique<GMRKVonBis>(this);
    m_marks->SetDRW(GDRW1);
    m_descriptors = std::make_unique<GDATData>(this);
    m_descriptors->SetDRW(GDRW1);
    m_descriptors->SetMsgBar(GMessageBar1);
    m_varServ = std::make_unique<GVARDefinition>(this);
    m_varServ->SetDRW(GDRW1);
    m_varServ->SetMsgBar(GMessageBar1);
    m_hlpList = std::make_unique<GHLPFldList>(this);
    m_hlpList->SetDRW(GDRW1);
    m_hlpList->SetVarServ(m_varServ.get());
    m_hlpList->SetMsgBar(GMessageBar1);
    m_codeTable = std::make_unique<GDSReadTab>(this);
    m_codeTable->SetDRW(GDRW1);

    QString caption;
    BuildWindowCaption(this, GDRW1, kModule, G_MANDANT, G_USERNAME, G_HOST_NAME, G_PORT, caption);
    setWindowTitle(caption);

    m_log = std::make_unique<GDSLog>();
    m_log->SetDRW(GDRW1);
    m_log->SetMsgBar(GMessageBar1);
    m_log->WriteLog(QStringLiteral("LOG"), QStringLiteral("START"), kModule, QStringLiteral("TGTabwrk.FormCreate"),
                    QStringLiteral("Start qtb000"));
}

bool TGTabwrk::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_log)
        FormActivate();
    return QMainWindow::event(event);
}

void TGTabwrk::FormActivate()
{
    // The handler on top again: a dialog that ended may have had its own.
    m_exceptionGuard.reset();
    m_exceptionGuard.emplace([this](const std::exception &error) { Application_Exception(error); });
    // The table opens when the window first comes up, or when it stands on
    // another table than the inputs name. Coming back from one of its own
    // dialogs leaves the open table alone: reopening it would drop the row
    // being edited, the position and the marks.
    if (m_activated && m_openAlias == aliasCaption() && m_openTable == tableCaption())
        return;
    const bool firstOpen = !m_activated;
    m_activated = true;
    if (!tableCaption().isEmpty()) {
        try {
            MSetTable();
        } catch (const std::exception &error) {
            // A table that cannot be reopened leaves the window as it is; the
            // first open says why the grid stays empty.
            if (firstOpen)
                Application_Exception(error);
        }
    }
    for (GPInputVirtual *input : {EDTI_Alias, EDTI_Table, EDTI_Tab, EDTI_TabArg}) {
        input->setVisible(true);
        input->PlaceDescriptor();
    }
    IpvOnClick(EDTI_Table);
}

void TGTabwrk::Application_Exception(const std::exception &error)
{
    GMSGText &message = GMessageBar1->MSGTxt();
    message.Number = 0;
    message.Text = QString::fromUtf8(error.what());
    message.Status = msNachricht;
    MsgShow(message);
}

void TGTabwrk::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (width() < 300)
        resize(300, height());
}

void TGTabwrk::Timer1Timer()
{
    GMessageBar1->UpdateClock();
}

void TGTabwrk::GSoftkey1KeyPress(int key)
{
    if (key != 0)
        GMessageBar1->ShowDate();
}

// ---- Program parameters ------------------------------------------------------

void TGTabwrk::MGetProgParam(const QStringList &arguments)
{
    m_arguments = arguments;
    m_useAliasTables = true;
    if (arguments.size() == 2) {
        GetParamProgNr(arguments.at(0), arguments.at(1));
    } else if (!arguments.isEmpty()) {
        MsgToBar(GMessageBar1, QStringLiteral("Anzahl Parameter: %1").arg(arguments.size()), 0, msInfo);
    }
    if (m_progTables.size() > 2) {
        m_useAliasTables = false;
        EDTI_Table->SetCaption(m_progTables.at(1));
    }
}

void TGTabwrk::GetParamProgNr(const QString &p1, const QString &p2)
{
    const QString argument = p1 + p2;
    m_codeTable->SetTab(QStringLiteral("PG001"));
    m_codeTable->SetArgument(argument);
    m_codeTable->SetLfdNr(0);
    m_codeTable->ReadCodeTable(seSysTab, 0);
    if (m_codeTable->SrcMsg() != smsgOk) {
        ShowMessage(QStringLiteral("Satz nicht gefunde: PG001 ") + argument);
        return;
    }
    GetParamTable(m_codeTable->TabVal());
}

void TGTabwrk::GetParamTable(const QString &value)
{
    m_progTables = QStringList{QStringLiteral("TABLE")};
    GDSReadTab reader(this);
    reader.SetDRW(GDRW1);
    reader.SetTab(QStringLiteral("PT002"));
    reader.SetArgument(value.left(6));
    reader.SetLfdNr(0);
    // Mode 0 reads the rows of exactly that argument, one per call.
    reader.ReadCodeTable(seSysTab, 0);
    while (reader.SrcMsg() == smsgOk) {
        m_progTables.append(reader.TabVal().trimmed());
        reader.ReadCodeTable(seSysTab, 0);
    }
}

void TGTabwrk::Fill_TableList()
{
    QStringList tables;
    if (m_useAliasTables) {
        try {
            GetAliasTableNames(true, aliasCaption(), tables);
            tables.prepend(QStringLiteral("TABLE"));
        } catch (const std::exception &error) {
            MsgToBar(GMessageBar1, QString::fromUtf8(error.what()), 0, msWarnung);
        }
    } else {
        tables = m_progTables;
    }
    EDTI_Table->HlpData().HlpList = tables;
}

// ---- Window parameters -------------------------------------------------------

void TGTabwrk::ReadParams()
{
    MsgToBar(GMessageBar1, GDRW1->GetMsgText(QStringLiteral("M000000012")), 12, msNachricht);
    if (!m_params->LoadParams(this, kModule, QStringLiteral("FRONTSTYLE")))
        return;
    LoadColourScheme(this, GDRW1, kModule);
    for (QWidget *panel : {m_leftPanel, m_inputStrip, PanGrid, Panel6, Panel4})
        SetPaletteColor(panel, QPalette::Window, GCLFRAME);
    SetPaletteColor(this, QPalette::Window, GCLFRAME);
    QString value;
    if (m_params->GetParam(QStringLiteral("FRONT"), QStringLiteral("SHEET1CAPTION"), value))
        m_tabs->setTabText(0, GDRW1->GetMsgText(QStringLiteral("U0001") + value));
    if (m_params->GetParam(QStringLiteral("FRONT"), QStringLiteral("SHEET2CAPTION"), value))
        m_tabs->setTabText(1, GDRW1->GetMsgText(QStringLiteral("U0001") + value));
    const QString sheet = QStringLiteral("01SHEET");
    if (m_params->GetParam(sheet, QStringLiteral("LEFTBORDERWIDTH"), value) && value.trimmed().toInt() > 0)
        m_leftPanel->setFixedWidth(value.trimmed().toInt());
    if (m_params->GetParam(sheet, QStringLiteral("GRIDHEIGHT"), value))
        m_gridHeight = value.trimmed().toInt();
    if (m_params->GetParam(sheet, QStringLiteral("GRIDHEIGHTMAX"), value))
        m_gridHeightMax = value.trimmed().toInt();
    if (m_params->GetParam(sheet, QStringLiteral("GRIDHEIGHTMIN"), value))
        m_gridHeightMin = value.trimmed().toInt();
    MsgToBar(GMessageBar1, GDRW1->GetMsgText(QStringLiteral("M000000013")), 13, msNachricht);
}

void TGTabwrk::SetParams()
{
    ReadParams();
    GPInputVirtual *inputs[] = {EDTI_Alias, EDTI_Table, EDTI_Tab, EDTI_TabArg};
    for (GPInputVirtual *input : inputs) {
        input->SetDRW(GDRW1);
        input->SetParent(m_leftPanel);
    }
    DBBGrid1->SetDRW(GDRW1);
    DBBGrid1->SetMsgBar(GMessageBar1);

    m_descriptors->TST_List = QStringList{QStringLiteral("ALIAS;ZFREE00"), QStringLiteral("TABLE;ZFREE00"),
                                          QStringLiteral("TAB;ZFREE00"), QStringLiteral("TABARG;ZFREE00")};
    try {
        m_descriptors->LoadFields(1, QString(), QString(), QString());
        for (int i = 0; i < 4 && i < m_descriptors->TST_Field.size(); ++i) {
            m_descriptors->SelectField(i);
            inputs[i]->SetFieldType(m_descriptors->FieldTyp, m_descriptors->FieldLength, 0, m_descriptors->Mask);
        }
    } catch (const std::exception &error) {
        MsgToBar(GMessageBar1, QString::fromUtf8(error.what()), 0, msWarnung);
    }
    const char *sections[] = {"IPALIAS", "IPTABLE", "IPTABINP", "IPTABARG"};
    for (int i = 0; i < 4; ++i) {
        inputs[i]->LoadFieldParams(kModule, QString::fromLatin1(sections[i]), QString());
        inputs[i]->PlaceDescriptor();
    }

    SetPaletteColor(TabSheet1, QPalette::Window, GCLFRAME);
    SetPaletteColor(LBox_Arg, QPalette::Base, GCLLISTBG);
    LBox_Arg->setProperty("helpContext", 1000001);
    DBBGrid1->LoadGridParams(QStringLiteral("000000"), QStringLiteral("TABEDIT"), QStringLiteral("GRID"));
    DBBGrid1->SetInpDir(ingRow);
    if (TabSheet2) {
        SetPaletteColor(MemSqlCmd, QPalette::Base, GCLWORKBG);
        SetPaletteColor(DBBGrid2, QPalette::Base, GCLWORKBG);
    }
    m_memoShown = false;
    m_gridHeightToggle = false;
    // The mark strip and the input line keep what they show: run again by
    // "RELOAD", the window keeps its table and its marks, and an emptied
    // input line would be taken as an emptied table name on the next Enter.
}

// ---- Pages and soft keys -------------------------------------------------------

QString &TGTabwrk::currentKeyMode()
{
    return CurrentPage() == 2 ? m_keyMode2 : m_keyMode1;
}

void TGTabwrk::applyKeyMode()
{
    GSoftkey1->SetSKeyMode(currentKeyMode());
}

void TGTabwrk::setCommands(int from, int to, bool enabled, bool alsoKeyMode1)
{
    const QString text(to - from + 1, enabled ? QLatin1Char('0') : QLatin1Char('1'));
    QString &mode = currentKeyMode();
    mode = OverwriteStr(from, to, text, mode);
    if (alsoKeyMode1 && &mode != &m_keyMode1)
        m_keyMode1 = OverwriteStr(from, to, text, m_keyMode1);
    applyKeyMode();
}

void TGTabwrk::SFKSetTyp()
{
    GSoftkey1->SetLevel(0);
    GSoftkey1->SetSoftAct(QString());
    if (CurrentPage() == 1) {
        GSoftkey1->SetApplCmd(CmdWords1);
        GSoftkey1->SetSKeyMode(m_keyMode1);
        GDRW1->CloseChannel(SourceChannel(seAct02));
        GSoftkey1->SetSoftkeys(QStringLiteral("TABWR01"));
    } else {
        GSoftkey1->SetApplCmd(CmdWords2);
        GSoftkey1->SetSKeyMode(m_keyMode2);
        GSoftkey1->SetSoftkeys(QStringLiteral("TABWR02"));
    }
    QCoreApplication::processEvents();
}

void TGTabwrk::InitFirstPage()
{
    if (m_tabs->currentIndex() != 0)
        m_tabs->setCurrentIndex(0);  // runs PageControl1Change
    else
        SFKSetTyp();
    if (tableCaption().isEmpty())
        setCommands(2, 12, false);
}

void TGTabwrk::PageControl1Change(int page)
{
    if (m_tabs->currentIndex() != page) {
        m_tabs->setCurrentIndex(page);  // its signal comes back here
        return;
    }
    if (page == 1)
        ensureSecondPage();
    PageControl1->setCurrentWidget(page == 1 ? TabSheet2 : TabSheet1);
    SFKSetTyp();
    // The grid keeps the rows it read; a statement of the SQL page may have
    // changed, added or deleted them. They are read anew at the cursor's
    // row, unless a row is held in edit (its post reads them again).
    if (page == 0 && m_sqlRan && !editDataSetActive()) {
        m_sqlRan = false;
        DBBGrid1->SetDataSource(GDRW1->ChannelDataSource(m_editChannel));
    }
}

void TGTabwrk::GSoftkey1SoftKeyPress(int command)
{
    if (CurrentPage() == 1)
        softKeyPage1(command);
    else
        softKeyPage2(command);
}

void TGTabwrk::softKeyPage1(int command)
{
    switch (command) {
    case 1: MHLPField(); break;
    case 2: Record_Mark_Von(); break;
    case 3: Record_Mark_Bis(); break;
    case 5: TblRecord_insert(); break;
    case 6:
        // From the memo editor the grid takes the focus first: the memo is
        // written there and the rows read anew, which would end an editor
        // opened on the rows read before.
        if (DBBGrid1->currentIndex().flags().testFlag(Qt::ItemIsEditable)) {
            if (DBREdit && DBREdit->hasFocus())
                DBBGrid1->setFocus();
            DBBGrid1->edit(DBBGrid1->currentIndex());
        }
        break;
    case 7: PRTRichEdit(true); break;
    case 8: TblRecord_delete(); break;
    case 9: GEDSwitchGridHeight(); break;
    case 10: GEDSwitchFocus(); break;
    case 11: SetFocusEdtiTable(); break;
    case 12:
    case 24:
    case 36: GSoftkey1->NextLevel(); break;
    case 17: WriteParams(); break;
    case 25: Dump(); break;
    case 26: Load(); break;
    case 27: TblFkt_VonBis_Input(vbfCopy); break;
    case 28: TblFkt_Set_Default(); break;
    case 29: TblFkt_VonBis_Input(vbfPrint); break;
    case 30: TblFkt_VonBis_Input(vbfChange); break;
    case 31: Reload(); break;
    case 32: TblFkt_VonBis_Input(vbfDelete); break;
    case 101: HLPFldText(); break;
    case 201: HLPContext(); break;
    case 996: FieldControl(2); break;
    case 997: FieldControl(1); break;
    case 998: FieldControl(0); break;
    default: break;
    }
}

void TGTabwrk::softKeyPage2(int command)
{
    switch (command) {
    case 2: SQLTBL(); break;
    case 3: TBLexport(); break;
    case 5: SQLNext(); break;
    case 6: SQLBack(); break;
    case 12:
    case 24: GSoftkey1->NextLevel(); break;
    case 13: HLPCallHelp(DB_HLP_SQL); break;
    default: break;
    }
}

bool TGTabwrk::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_leftPanel)
            LBox_Arg->setGeometry(0, kArgListTop, m_leftPanel->width(),
                                  std::max(m_leftPanel->height() - kArgListTop, 0));
        break;
    case QEvent::MouseButtonPress:
        if (auto *input = qobject_cast<GPInputVirtual *>(watched)) {
            IpvOnClick(input);
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (MemSqlCmd && watched == MemSqlCmd->viewport()) {
            MemSqlCmdDblClick();
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (watched == LBox_Arg)
            LBox_ArgEnter();
        else if (watched == DBBGrid1)
            DBBGrid1Enter();
        else if (watched == DBREdit)
            DBREditEnter();
        break;
    case QEvent::FocusOut:
        if (watched == DBBGrid1) {
            // The focus going into a cell's editor stays in the grid.
            QWidget *now = QApplication::focusWidget();
            if (!now || now == DBBGrid1 || !DBBGrid1->isAncestorOf(now))
                TBLRecordSave();
        } else if (watched == DBREdit && !DBREdit->textCursor().hasSelection())
            DBREditExit();
        break;
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

QString TGTabwrk::tableCaption() const
{
    return EDTI_Table->Caption();
}

QString TGTabwrk::aliasCaption() const
{
    return EDTI_Alias->Caption();
}
