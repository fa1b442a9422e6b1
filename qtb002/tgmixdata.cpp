#include "tgmixdata.h"

#include "gcaption.h"
#include "gdatagrid.h"
#include "gdrw.h"
#include "gdslog.h"
#include "gexceptionhandler.h"
#include "ghlpfldlist.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmrkvonbis.h"
#include "gpinputvirtual.h"
#include "gsoftkey.h"
#include "gvardefinition.h"
#include "gwindowstyle.h"
#include "ubasdt01.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/os/registryfile.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

const QString TGMixData::CmdWords = QStringLiteral(
    "HILFE -----,CHASRCCANCELADD   ADDALLSUBALLSUB   -----,SWITCHSPRUNGARWNXT"
    "HILFE -----,-----,-----,MIXSAV-----,-----,MIXDEL-----,-----,SPRUNGARWBCK");

namespace {

constexpr int kInputPanelHeight = 104;
constexpr int kChosenListWidth = 145;
constexpr int kInputHeight = 18;
constexpr int kRowTop1 = 38;
constexpr int kRowTop2 = 80;

void colourWidget(QWidget *widget, GColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColorToQColor(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

TGMixData::TGMixData(QWidget *parent) : QMainWindow(parent), m_vbMrk(std::make_unique<GMRKVonBis>())
{
    setObjectName(QStringLiteral("TGMixData"));
    SysIniStart(this, QString::fromLatin1(ModuleCode));
    resize(808, 608);

    GDRW1 = new GDRW(this);
    GDRW1->setObjectName(QStringLiteral("GDRW1"));
    if (SysIniTerminateRequested())
        return;  // the start-up has said why; the message loop ends the program

    setGeometry(MainWindowRect(1240, 800));

    GDRW1->SetIniNames();
    GDRW1->SetActive(true);

    buildLayout();
    InitSoftkeys();
    InitHelpers();

    LTBX_FldSrc->setFixedWidth(kChosenListWidth);
    LTBX_FldDst->setFixedWidth(kChosenListWidth);
    m_vbMrk->Sender = this;
    SrcTyp = troTable;
    DstTyp = troTable;
    for (GPInputVirtual *input :
         {EDTI_MixTyp, EDTI_AliasSrc, EDTI_SepSrc, EDTI_TableSrc, EDTI_AliasDst, EDTI_TableDst, EDTI_SepDst}) {
        input->SetCaption(QString());
        input->SetDRW(GDRW1);
    }
    m_hlpList->SetDRW(GDRW1);
    m_hlpList->SetVarServ(m_varServ);
    LTSG_FldSrc->SetDRW(GDRW1);
    LTSG_FldDst->SetDRW(GDRW1);
    m_vbMrk->SetDRW(GDRW1);

    // The set-up of the first activation; later activations leave the
    // window as the user left it.
    FormActivate();
}

TGMixData::~TGMixData()
{
    if (m_log && GDRW1->Active())
        m_log->WriteLog(kLogStatus, GLogEvent::End, QString::fromLatin1(ModuleCode),
                        QStringLiteral("TGMixData.FormDestroy"), QStringLiteral("End qtb002"));
    if (ipr)
        ipr->SetInputVirtual(nullptr);
    GDRW1->SetActive(false);
}

void TGMixData::buildLayout()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *workArea = new QWidget(central);
    m_workArea = workArea;
    workArea->setObjectName(QStringLiteral("WorkArea"));
    workArea->installEventFilter(this);
    layout->addWidget(workArea, 1);
    setCentralWidget(central);

    auto buildSide = [this, workArea](const QString &name, QWidget *&inputPanel, QLabel *&title,
                                      GDataGrid *&grid, QListWidget *&list, bool listFirst) {
        auto *panel = new QWidget(workArea);
        panel->setObjectName(name);
        auto *sideLayout = new QVBoxLayout(panel);
        sideLayout->setContentsMargins(0, 0, 0, 0);
        sideLayout->setSpacing(0);
        inputPanel = new QWidget(panel);
        inputPanel->setFixedHeight(kInputPanelHeight);
        sideLayout->addWidget(inputPanel);
        title = new QLabel(inputPanel);
        title->setAlignment(Qt::AlignCenter);
        title->setGeometry(0, 0, 400, 18);
        auto *fields = new QHBoxLayout;
        fields->setContentsMargins(0, 0, 0, 0);
        fields->setSpacing(2);
        grid = new GDataGrid(panel);
        grid->installEventFilter(this);
        list = new QListWidget(panel);
        if (listFirst) {
            fields->addWidget(list);
            fields->addWidget(grid, 1);
        } else {
            fields->addWidget(grid, 1);
            fields->addWidget(list);
        }
        sideLayout->addLayout(fields, 1);
        return panel;
    };
    Panel1 = buildSide(QStringLiteral("Panel1"), m_inputPanelSrc, DLBL_Src, LTSG_FldSrc, LTBX_FldSrc, false);
    Panel2 = buildSide(QStringLiteral("Panel2"), m_inputPanelDst, DLBL_Dst, LTSG_FldDst, LTBX_FldDst, true);
    DLBL_Src->setObjectName(QStringLiteral("DLBL_Src"));
    DLBL_Dst->setObjectName(QStringLiteral("DLBL_Dst"));
    LTSG_FldSrc->setObjectName(QStringLiteral("LTSG_FldSrc"));
    LTSG_FldDst->setObjectName(QStringLiteral("LTSG_FldDst"));
    LTBX_FldSrc->setObjectName(QStringLiteral("LTBX_FldSrc"));
    LTBX_FldDst->setObjectName(QStringLiteral("LTBX_FldDst"));
    connect(LTSG_FldSrc->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) { GridSelectCell(sideSource, index.column()); });
    connect(LTSG_FldDst->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) { GridSelectCell(sideDest, index.column()); });

    auto makeInput = [this](const QString &name, int number) {
        auto *input = new GPInputVirtual;
        input->setObjectName(name);
        input->SetObjNumber(number);
        input->installEventFilter(this);
        return input;
    };
    EDTI_MixTyp = makeInput(QStringLiteral("EDTI_MixTyp"), fpMixTyp);
    EDTI_AliasSrc = makeInput(QStringLiteral("EDTI_AliasSrc"), fpAliasSrc);
    EDTI_SepSrc = makeInput(QStringLiteral("EDTI_SepSrc"), fpSepSrc);
    EDTI_TableSrc = makeInput(QStringLiteral("EDTI_TableSrc"), fpTableSrc);
    EDTI_AliasDst = makeInput(QStringLiteral("EDTI_AliasDst"), fpAliasDst);
    EDTI_TableDst = makeInput(QStringLiteral("EDTI_TableDst"), fpTableDst);
    EDTI_SepDst = makeInput(QStringLiteral("EDTI_SepDst"), fpSepDst);

    ipr = new GInputReal(this);
    ipr->setObjectName(QStringLiteral("ipr"));
    QPalette palette = ipr->palette();
    palette.setColor(QPalette::Text, ColorToQColor(GCLNAVY));
    ipr->setPalette(palette);
    connect(ipr, &GInputReal::entered, this, &TGMixData::iprEnter);

    MSG_MixTab = new GMessageBar(this);
    MSG_MixTab->setObjectName(QStringLiteral("MSG_MixTab"));
    SFK_MixTab = new GSoftkey(this);
    SFK_MixTab->setObjectName(QStringLiteral("SFK_MixTab"));
    layout->addWidget(MSG_MixTab);
    layout->addWidget(SFK_MixTab);
}

void TGMixData::SFKSetValue()
{
    SFK_MixTab->SetApplCmd(CmdWords);
    SFK_MixTab->SetSKeyMode(m_keyMode);
}

void TGMixData::InitSoftkeys()
{
    SFK_MixTab->SetDRW(GDRW1);
    SFK_MixTab->SetCountButton(12);
    SFK_MixTab->SetColumnButton(4);
    SFK_MixTab->SetMBWidth(60);
    SFK_MixTab->SetLblBgColor(GCLNAVY);
    SFK_MixTab->SetLblFontColor(GCLWHITE);
    SFK_MixTab->SetBtnFontColor(GCLNAVY);
    SFK_MixTab->SetOnSoftKeyPress([this](GSoftkey *, int command) { SFK_MixTabSoftKeyPress(command); });
    SFK_MixTab->SetOnKeyPress([this](GSoftkey *, int) { MSG_MixTab->ShowDate(); });
    SFK_MixTab->SetLevel(G_SOFT_LEVEL_INI);
    SFKSetValue();
    SFK_MixTab->SetSoftkeys(SoftkeySet());

    MSG_MixTab->SetDRW(GDRW1);
    MSG_MixTab->ResetBar();
    MSG_MixTab->MSGTxt().ApplName = QStringLiteral("MIXTAB");
}

void TGMixData::InitHelpers()
{
    m_hlpList = new GHLPFldList(this);
    m_hlpList->SetMsgBar(MSG_MixTab);
    m_log = std::make_unique<GDSLog>();
    m_log->SetDRW(GDRW1);
    m_log->SetMsgBar(MSG_MixTab);
    m_varServ = new GVARDefinition(this);
    m_varServ->SetDRW(GDRW1);
    m_varServ->SetMsgBar(MSG_MixTab);

    QString caption;
    BuildWindowCaption(this, GDRW1, QString::fromLatin1(ModuleCode), G_MANDANT, G_USERNAME, G_HOST_NAME, G_PORT,
                       caption);
    setWindowTitle(caption);
}

void TGMixData::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TGMixData::FormActivate()
{
    if (m_exceptionGuard || !GDRW1 || !GDRW1->Active())
        return;
    // Exceptions that reach the application are dropped without a message.
    m_exceptionGuard = std::make_unique<GExceptionHandlerGuard>(GExceptionHandler());
    m_log->WriteLog(kLogStatus, GLogEvent::Start, QString::fromLatin1(ModuleCode),
                    QStringLiteral("TGMixData.FormActivate"), QStringLiteral("Start qtb002"));
    InitInputs();
    InitLabels();
    InitChannels();
    LoadAliasLists();
    for (GPInputVirtual *input :
         {EDTI_MixTyp, EDTI_AliasSrc, EDTI_SepSrc, EDTI_TableSrc, EDTI_AliasDst, EDTI_TableDst, EDTI_SepDst}) {
        input->PlaceDescriptor();
        input->setVisible(true);
    }
    MixFocusPos = fpAliasSrc;
    moveInputLineTo(fpAliasSrc);
}

void TGMixData::placeInput(GPInputVirtual *input, QWidget *panel, int left, int top, int width)
{
    input->SetParent(panel);
    input->SetBounds(left, top, width, kInputHeight);
}

void TGMixData::InitInputs()
{
    const QString module = QString::fromLatin1(ModuleCode);
    LoadColourScheme(this, GDRW1, module);
    colourWidget(this, GCLFRAME);
    for (QWidget *panel : {Panel1, Panel2, m_inputPanelSrc, m_inputPanelDst})
        panel->setAutoFillBackground(false);

    placeInput(EDTI_MixTyp, m_inputPanelSrc, 8, kRowTop1, 180);
    placeInput(EDTI_SepSrc, m_inputPanelSrc, 216, kRowTop1, 40);
    placeInput(EDTI_AliasSrc, m_inputPanelSrc, 8, kRowTop2, 100);
    placeInput(EDTI_TableSrc, m_inputPanelSrc, 216, kRowTop2, 200);
    placeInput(EDTI_SepDst, m_inputPanelDst, 216, kRowTop1, 40);
    placeInput(EDTI_AliasDst, m_inputPanelDst, 8, kRowTop2, 100);
    placeInput(EDTI_TableDst, m_inputPanelDst, 216, kRowTop2, 200);

    const struct {
        GPInputVirtual *input;
        const char *section;
        int number;
    } fields[] = {
        {EDTI_AliasSrc, "IPALIASSRC", fpAliasSrc}, {EDTI_TableSrc, "IPTABLESRC", fpTableSrc},
        {EDTI_AliasDst, "IPALIASDST", fpAliasDst}, {EDTI_TableDst, "IPTABLEDST", fpTableDst},
        {EDTI_MixTyp, "IPMIXTYP", fpMixTyp},       {EDTI_SepSrc, "IPSEPSRC", fpSepSrc},
        {EDTI_SepDst, "IPSEPDST", fpSepDst},
    };
    for (const auto &field : fields) {
        field.input->LoadFieldParams(module, QString::fromLatin1(field.section), QString());
        field.input->SetObjNumber(field.number);
    }

    for (GDataGrid *grid : {LTSG_FldSrc, LTSG_FldDst}) {
        grid->SetMsgBar(MSG_MixTab);
        grid->SetColCount(4);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->LoadGridParams(module, QStringLiteral("TABEDIT"), QStringLiteral("GRID"));
        grid->LoadColumnParams(module, QStringLiteral("TABLE"), QStringLiteral("COLUMNFIELD"));
        if (grid->ColCount() < 4)
            grid->SetColCount(4);
    }

    // The drive of the configuration file: it lies in the start-up's library
    // directory, so a drive type that takes a drive (0 or 1) gives the drive
    // the start-up put in front of the paths; another type gives none.
    const bool typeTakesDrive = G_DRIVE_TYP == 0 || G_DRIVE_TYP == 1;
    m_varServ->SetVariable(QStringLiteral("$GVXALW0"), typeTakesDrive ? StartupDrive() : QString());
    m_varServ->SetVariable(QStringLiteral("$GVXAPATH_LOCAL"), G_PATH_LOCAL);
    m_varServ->SetVariable(QStringLiteral("$GVXAPATH_APPL"), G_PATH_APPL);
}

void TGMixData::InitLabels()
{
    DLBL_Src->setText(GDRW1->GetMsgText(QStringLiteral("U0000QTBMIX-SOURCE")));
    DLBL_Dst->setText(GDRW1->GetMsgText(QStringLiteral("U0000QTBMIX-DESTIN")));
    for (QLabel *title : {DLBL_Src, DLBL_Dst}) {
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, ColorToQColor(GCLFONTINFO));
        title->setPalette(palette);
    }
    SetSourceLabels();
    SetDestLabels();
}

void TGMixData::InitChannels()
{
    SrcChannel = SourceChannel(seVBSource);
    DstChannel = SourceChannel(seVBDest);
}

void TGMixData::LoadTableNames(const QString &alias, QStringList &list)
{
    list.clear();
    try {
        GetAliasTableNames(true, alias, list);
    } catch (const std::exception &) {
        // An unknown alias offers no tables; opening it reports the error.
        list.clear();
    }
}

void TGMixData::PrependTitle(const QString &kind, GPInputVirtual *input)
{
    QStringList &list = input->HlpData().HlpList;
    list.prepend(GDRW1->GetMsgText(QStringLiteral("U0001") + kind));
}

void TGMixData::LoadAliasLists()
{
    const QStringList aliases = platform::os::registry().aliases.keys();
    EDTI_AliasSrc->HlpData().HlpList = aliases;
    EDTI_AliasDst->HlpData().HlpList = aliases;
    EDTI_AliasSrc->SetCaption(G_DB_ACT);
    EDTI_AliasDst->SetCaption(G_DB_ACT);
    LoadTableNames(G_DB_ACT, EDTI_TableSrc->HlpData().HlpList);
    LoadTableNames(G_DB_ACT, EDTI_TableDst->HlpData().HlpList);
    EDTI_TableDst->SetCaption(QString());
    PrependTitle(QStringLiteral("ALIAS"), EDTI_AliasSrc);
    PrependTitle(QStringLiteral("ALIAS"), EDTI_AliasDst);
    PrependTitle(QStringLiteral("TABLE"), EDTI_TableSrc);
    PrependTitle(QStringLiteral("TABLE"), EDTI_TableDst);
}

GPInputVirtual *TGMixData::Input(int position) const
{
    switch (position) {
    case fpAliasSrc: return EDTI_AliasSrc;
    case fpTableSrc: return EDTI_TableSrc;
    case fpAliasDst: return EDTI_AliasDst;
    case fpTableDst: return EDTI_TableDst;
    case fpMixTyp: return EDTI_MixTyp;
    case fpSepSrc: return EDTI_SepSrc;
    case fpSepDst: return EDTI_SepDst;
    default: return nullptr;
    }
}

void TGMixData::SetVBMrk(const GMRKVonBis &marks)
{
    m_vbMrk->Assign(&marks);
}

QStringList TGMixData::ChosenFields(Side side) const
{
    QStringList names;
    const QListWidget *list = ChosenList(side);
    for (int i = 0; i < list->count(); ++i)
        names.append(list->item(i)->text());
    return names;
}

bool TGMixData::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_workArea) {
        // The destination side keeps half the window's width.
        const int half = m_workArea->width() / 2;
        Panel1->setGeometry(0, 0, m_workArea->width() - half, m_workArea->height());
        Panel2->setGeometry(m_workArea->width() - half, 0, half, m_workArea->height());
        DLBL_Src->setGeometry(0, 0, Panel1->width(), 18);
        DLBL_Dst->setGeometry(0, 0, Panel2->width(), 18);
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (auto *input = qobject_cast<GPInputVirtual *>(watched)) {
            IpvOnClick(input);
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (watched == LTSG_FldSrc)
            MixFocusPos = fpGridSrc;
        else if (watched == LTSG_FldDst)
            MixFocusPos = fpGridDst;
    }
    return QMainWindow::eventFilter(watched, event);
}
