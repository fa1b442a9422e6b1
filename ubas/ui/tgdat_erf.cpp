// The data-entry window: creation as main form or dialog, the set-up, the
// form resolution, the layouts and parameter-set look, and its commands.

#include "tgdat_erf.h"

#include "gcaption.h"
#include "gdatdata.h"
#include "gdrw.h"
#include "gdsadmparam.h"
#include "gdschangedata.h"
#include "gdsinplist.h"
#include "gdslog.h"
#include "gdsreadtab.h"
#include "gdsreadvonbis.h"
#include "geditcontrols.h"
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
#include "gtxtcontrol.h"
#include "guiservice.h"
#include "gvardefinition.h"
#include "gwindowstyle.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

const QString TGDAT_ERF::CmdWordsData = QStringLiteral(
    "HILFE -----,-----,CANCELRECNXTRECBCK-----,DELETE-----,SWITCHSPRUNGARWNXT"
    "-----,-----,-----,-----,RFIRSTRLAST -----,-----,-----,-----,-----,ARWBCK");

const QString TGDAT_ERF::CmdWordsForm = QStringLiteral(
    "HILFE -----,-----,CANCEL-----,-----,-----,DELETE-----,SWITCHSPRUNGARWNXT"
    "-----,-----,-----,-----,-----,-----,-----,-----,-----,-----,-----,ARWBCK");

namespace {

const QString kModule = QString::fromLatin1(TGDAT_ERF::ModuleCode);
const QString kDataSet = QStringLiteral("ZDT01");
const QString kFormSet = QStringLiteral("ZDT02");
constexpr int kTopPanelHeight = 138;
constexpr int kKeyPanelWidth = 560;
constexpr int kKeyListWidth = 250;
constexpr int kMemoPanelHeight = 138;
constexpr int kToolbarStrip = 24;
constexpr int kMinWidth = 300;

// The list's frame from a border-style word; "CTL3D" makes it flat.
void applyListBorder(GDSINPList *list, GDSAdmParam &store, const QString &section)
{
    QString value;
    if (store.GetParam(section, QStringLiteral("STYLE"), value))
        list->setFrameShape(StrToBorderStyle(value) == GBorderStyle::None ? QFrame::NoFrame : QFrame::StyledPanel);
    if (store.GetParam(section, QStringLiteral("CTL3D"), value))
        list->setFrameShadow(QFrame::Plain);
}

void takeParentColour(QWidget *widget)
{
    widget->setAutoFillBackground(false);
    if (QWidget *viewport = widget->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport")))
        viewport->setAutoFillBackground(false);
}

}  // namespace

QString &TGDAT_ERF::WriteTrace()
{
    static QString trace;
    return trace;
}

// ---- Creation --------------------------------------------------------------

TGDAT_ERF::TGDAT_ERF(const QStringList &arguments, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GDAT_ERF"));
    FormCreate(arguments);
}

TGDAT_ERF::TGDAT_ERF(Embedded, QWidget *owner) : QWidget(owner, Qt::Dialog)
{
    setObjectName(QStringLiteral("GDAT_ERF"));
    m_modal = true;
    setWindowModality(Qt::ApplicationModal);
    int top = 0;
    int left = 0;
    int height = 300;
    int width = 800;
    CenterInWorkArea(G_WORK_AREA, top, left, height, width);
    setGeometry(G_WORK_AREA.left + left, G_WORK_AREA.top + top, width, height);
}

std::unique_ptr<TGDAT_ERF> TGDAT_ERF::CreateEmbedded(QWidget *owner)
{
    return std::unique_ptr<TGDAT_ERF>(new TGDAT_ERF(Embedded{}, owner));
}

std::unique_ptr<TGDAT_ERF> NewDatInput(QWidget *owner)
{
    return TGDAT_ERF::CreateEmbedded(owner);
}

void TGDAT_ERF::FormCreate(const QStringList &arguments)
{
    hide();
    m_mainForm = true;
    m_firstActivation = true;
    resize(697, 461);
    setWindowTitle(QStringLiteral("GDAT_Erf"));
    SysIniStart(this, kModule);
    m_ownDrw = new GDRW(this);
    m_ownDrw->setObjectName(QStringLiteral("GDRW1"));
    m_drw = m_ownDrw;
    if (SysIniTerminateRequested())
        return;  // the start-up has said why; the program ends
    m_ownDrw->SetIniNames();
    m_ownDrw->SetActive(true);

    // The form's own bars: created here, configured by the set-up.
    m_softkey = new GSoftkey(this);
    m_msgBar = new GMessageBar(this);

    m_ownVarServ = new GVARDefinition(this);
    m_ownVarServ->SetDRW(m_ownDrw);
    m_ownVarServ->SetMsgBar(m_msgBar);
    m_varServ = m_ownVarServ;
    m_progPar.clear();
    m_fieldsShow = datfsFill;

    QString caption;
    BuildWindowCaption(this, m_drw, kModule, G_MANDANT, G_USERNAME, G_HOST_NAME, G_PORT, caption);
    setWindowTitle(caption);

    m_arguments = arguments;
    SetupWindow();

    int left = x();
    int top = y();
    int width = this->width();
    int height = this->height();
    FitPopupRect(left, top, width, height, width, height);
    setGeometry(left, top, width, height);
}

TGDAT_ERF::~TGDAT_ERF()
{
    if (m_log && m_drw && m_drw->Active())
        m_log->WriteLog(kLogStatus, GLogEvent::End, kModule, QStringLiteral("TGDAT_Erf.FormDestroy"),
                        QStringLiteral("End zdt001"));
    if (m_params)
        m_params->SetMsgBar(nullptr);
    if (m_reader)
        m_reader->SetDRW(nullptr);
    if (m_marks)
        m_marks->SetDRW(nullptr);
    if (m_ownDrw)
        m_ownDrw->SetActive(false);
}

// ---- Set-up ----------------------------------------------------------------

void TGDAT_ERF::SetupWindow()
{
    if (!m_handler)
        m_handler = std::make_unique<GExceptionHandlerGuard>(
            [this](const std::exception &error) { Application_Exception(error); });
    hide();
    if (!m_componentsCreated) {
        m_componentsCreated = true;
        SetupSoftkeys();
        CreateComponents();
        if (m_mainForm)
            ReadProgramArguments(m_arguments);
        else
            m_programCode.clear();
        ResolveProgram();
        if (m_dataMode)
            BuildDataLayout();
        else
            BuildFormLayout();
    }
    ApplyColours();
    ApplyFormParams();
    SelectSoftkeySet();
}

void TGDAT_ERF::SetupSoftkeys()
{
    if (!m_softkey)
        m_softkey = new GSoftkey(this);
    if (!m_msgBar)
        m_msgBar = new GMessageBar(this);
    m_softkey->SetDRW(m_drw);
    m_softkey->setObjectName(QStringLiteral("SFK_Zdt"));
    m_softkey->SetCountButton(12);
    m_softkey->SetColumnButton(4);
    m_softkey->SetMBWidth(60);
    m_softkey->SetLblBgColor(GCLNAVY);
    m_softkey->SetOnSoftKeyPress([this](GSoftkey *, int command) { SoftKeyPress(command); });
    m_softkey->SetOnKeyPress([this](GSoftkey *, int key) {
        if (key != 0 && m_msgBar)
            m_msgBar->ShowDate();
    });
    m_softkey->SetLevel(0);
    m_softkey->SetApplCmd(CmdWordsData);
    m_msgBar->setObjectName(QStringLiteral("MSG_Zdt"));
    m_msgBar->SetDRW(m_drw);
    m_msgBar->ResetBar();
    m_msgBar->MSGTxt().ApplName = kModule;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_body = new QSplitter(Qt::Vertical, this);
    m_body->setHandleWidth(3);
    m_body->setChildrenCollapsible(false);
    layout->addWidget(m_body, 1);
    layout->addWidget(m_msgBar);
    layout->addWidget(m_softkey);
}

void TGDAT_ERF::CreateComponents()
{
    m_images = new GImageList(this);
    m_images->SetDRW(m_drw);
    m_hlpFld = new GHLPFldList(this);
    m_hlpFld->SetDRW(m_drw);
    m_hlpFld->SetVarServ(m_varServ);
    m_log = std::make_unique<GDSLog>();
    m_log->SetDRW(m_drw);
    m_log->SetMsgBar(m_msgBar);
    m_log->WriteLog(kLogStatus, GLogEvent::Start, kModule, QStringLiteral("GDAT_ERF.FormActivate"),
                    QStringLiteral("Start zdt001"));
    m_datData = std::make_unique<GDATData>(this);
    m_datData->SetDRW(m_drw);
    m_datData->SetMsgBar(m_msgBar);
    m_params = std::make_unique<GDSAdmParam>(this);
    m_params->SetDRW(m_drw);
    m_params->SetMsgBar(m_msgBar);
    m_marks = new GMRKVonBis(this);
    m_reader = new GDSReadVonBis(this);
    m_codeTab = new GDSReadTab(this);
    m_codeTab->SetDRW(m_drw);
    m_tables.clear();
    m_oldValues.clear();
    m_newValues.clear();

    m_dataList = new GDSINPList(this);
    m_dataList->setObjectName(QStringLiteral("DataList"));
    m_dataList->SetDRW(m_drw);
    m_dataList->SetRowFieldCount(kFieldsPerColumn);
    m_dataList->SetMaximize(false);
    m_dataList->hide();

    m_editor = new GInputReal(this);
    m_editor->setObjectName(QStringLiteral("FieldEditor"));
    m_editor->hide();
    connect(m_editor, &GInputReal::entered, this, [this] { EditorEnter(); });
    m_softkey->SetIMGList(m_images);
}

void TGDAT_ERF::ReadProgramArguments(const QStringList &arguments)
{
    if (arguments.size() == 2) {
        m_programCode = arguments.at(0);
        m_progPar = arguments.at(1);
    } else if (!arguments.isEmpty()) {
        MsgToBar(m_msgBar, QStringLiteral("Anzahl Parameter: %1").arg(arguments.size()), 0, msInfo);
        m_programCode.clear();
        m_progPar.clear();
    }
}

bool TGDAT_ERF::readCode(const QString &tab, const QString &argument, QString &value)
{
    // The first row of a range read: an argument without a row of its own
    // finds the first one that begins with it. Every argument begins with an
    // empty one, so an empty argument names no entry.
    if (argument.isEmpty())
        return false;
    m_codeTab->SetTab(tab);
    m_codeTab->SetArgument(argument);
    m_codeTab->SetLfdNr(0);
    m_codeTab->ReadCodeTable(seSysTab, 1);
    if (m_codeTab->SrcMsg() != smsgOk)
        return false;
    value = m_codeTab->TabVal();
    return true;
}

void TGDAT_ERF::ResolveProgram()
{
    m_dataMode = true;
    m_formName.clear();
    m_formValue.clear();
    m_masterName.clear();
    m_tables.clear();
    const QString argument = m_programCode + m_progPar;
    QString value;
    if (!readCode(QStringLiteral("PG001"), argument, value)) {
        GMSGText message;
        message.SetDRW(m_drw);
        MsgAsk(message, QStringLiteral("Satz nicht gefunde: PG001 ") + argument, 0, msNachricht, 2);
        return;
    }
    m_formName = CopyFromTo(value, 1, 20).trimmed();
    ResolveForm();
}

void TGDAT_ERF::ResolveForm()
{
    QString value;
    if (!readCode(QStringLiteral("PP005"), m_formName, value)) {
        MsgToBar(m_msgBar, QStringLiteral("Satz nicht gefunde: PP005 ") + m_formName, 0, msWarnung);
        return;
    }
    m_formValue = value;
    m_dataMode = !value.startsWith(QLatin1Char('F'));
    if (m_dataMode) {
        const QString set = CopyFromTo(value, 3, 22);
        LoadTableList(set);
        m_masterName = set.trimmed();
    } else {
        m_masterName = m_formName;
    }
}

void TGDAT_ERF::LoadTableList(const QString &argument)
{
    if (argument.trimmed().isEmpty())
        return;  // an empty argument would read the tables of every set
    GDSReadTab reader(this);
    reader.SetDRW(m_drw);
    reader.SetTab(QStringLiteral("PT002"));
    reader.SetArgument(argument);
    reader.SetLfdNr(0);
    for (reader.ReadCodeTable(seSysTab, 0); reader.SrcMsg() == smsgOk; reader.ReadCodeTable(seSysTab, 0))
        m_tables.append(reader.TabVal().trimmed());
}

void TGDAT_ERF::CreateMemoPanel()
{
    m_memoPanel = new QWidget(m_body);
    m_memoPanel->setObjectName(QStringLiteral("MemoPanel"));
    m_memoPanel->setMinimumHeight(kMemoPanelHeight / 2);
    auto *layout = new QVBoxLayout(m_memoPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *strip = new QWidget(m_memoPanel);
    strip->setFixedHeight(kToolbarStrip);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    m_memo = new GRichEdit(m_memoPanel);
    m_memo->setObjectName(QStringLiteral("MemoEditor"));
    m_txtControl = new GTXTControl(strip);
    m_txtControl->SetApplVerwend(QStringLiteral("006000"));
    m_txtControl->SetMsgBar(m_msgBar);
    m_txtControl->SetDRW(m_drw);
    m_txtControl->SetImgList(m_images);
    m_txtControl->SetRichEdit(m_memo);
    // A plain memo the user formats is kept as rich text.
    connect(m_txtControl, &GTXTControl::formattingApplied, m_memo, &GRichEdit::MarkFormatted);
    stripLayout->addWidget(m_txtControl);
    stripLayout->addStretch(1);
    layout->addWidget(strip);
    layout->addWidget(m_memo, 1);
    m_memo->EC();  // the editor's frame and descriptor stay on the panel
}

void TGDAT_ERF::BuildDataLayout()
{
    m_topPanel = new QWidget(m_body);
    m_topPanel->setObjectName(QStringLiteral("TopPanel"));
    m_topPanel->setFixedHeight(kTopPanelHeight);
    auto *topLayout = new QHBoxLayout(m_topPanel);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto *split = new QSplitter(Qt::Horizontal, m_topPanel);
    split->setHandleWidth(3);
    topLayout->addWidget(split);
    m_keyPanel = new QWidget(split);
    m_keyPanel->setObjectName(QStringLiteral("KeyPanel"));
    auto *keyLayout = new QVBoxLayout(m_keyPanel);
    keyLayout->setContentsMargins(0, 0, 0, 0);
    m_keyList = new GDSINPList(m_keyPanel);
    m_keyList->setObjectName(QStringLiteral("KeyList"));
    m_keyList->SetDRW(m_drw);
    m_keyList->SetMaximize(false);
    keyLayout->addWidget(m_keyList);
    m_keyList->show();
    m_statusPanel = new QWidget(split);
    m_statusPanel->setObjectName(QStringLiteral("StatusPanel"));
    split->addWidget(m_keyPanel);
    split->addWidget(m_statusPanel);
    split->setSizes({kKeyPanelWidth, 200});

    m_body->addWidget(m_topPanel);
    m_body->addWidget(m_dataList);
    CreateMemoPanel();
    m_body->addWidget(m_memoPanel);
    m_body->setStretchFactor(1, 1);
    m_body->setSizes({kTopPanelHeight, height(), kMemoPanelHeight});

    m_writer = std::make_unique<GDSChangeData>();
    m_writer->Owner = this;
    m_writer->SetDRW(m_drw);
    m_writer->SetMsgBar(m_msgBar);
    m_marks->SetDRW(m_drw);
    m_reader->SetDRW(m_drw);
}

void TGDAT_ERF::BuildFormLayout()
{
    m_body->addWidget(m_dataList);
    CreateMemoPanel();
    m_body->addWidget(m_memoPanel);
    m_memoPanel->hide();
}

void TGDAT_ERF::ApplyColours()
{
    LoadColourScheme(this, m_drw, kModule);
    setAutoFillBackground(true);
    SetPaletteColor(this, QPalette::Window, GCLFRAME);
    m_currentIndex = 0;
    m_keyChanged = false;
    m_newRecord = false;
    m_dataChanged = false;
}

void TGDAT_ERF::ApplyFormParams()
{
    m_images->LoadImages(kModule);
    m_txtControl->SetupToolbar();
    GDSAdmParam &store = *m_params;
    QString value;
    if (m_dataMode) {
        if (store.LoadParams(this, kModule, QStringLiteral("FRMTABLE"))) {
            if (store.GetParam(QStringLiteral("FRONTKEY"), QStringLiteral("BGKEYCOLOR"), value))
                takeParentColour(m_keyList);
            applyListBorder(m_keyList, store, QStringLiteral("FRONTKEY"));
            m_keyList->setFixedWidth(kKeyListWidth);
        }
    } else if (!store.LoadParams(this, kModule, QStringLiteral("FRMLIST"))) {
        ShowMessage(QStringLiteral("Parameter \"FRMLIST\" not exist!"));
    }
    takeParentColour(m_dataList);
    applyListBorder(m_dataList, store, QStringLiteral("FRONTEDIT"));
    QRect bounds = geometry();
    const struct {
        const char *key;
        void (QRect::*set)(int);
    } keys[] = {{"TOP", &QRect::moveTop}, {"LEFT", &QRect::moveLeft}, {"HEIGHT", &QRect::setHeight},
                {"WIDTH", &QRect::setWidth}};
    for (const auto &key : keys) {
        bool ok = false;
        const int number = store.GetParam(QStringLiteral("BOUNDS"), QLatin1String(key.key), value)
                               ? value.trimmed().toInt(&ok)
                               : 0;
        if (ok && number > 0)
            (bounds.*key.set)(number);
    }
    if (m_dataMode)
        PlaceStatusFields();

    int top = bounds.top();
    int left = bounds.left();
    int height = bounds.height();
    int width = bounds.width();
    CenterInWorkArea(G_WORK_AREA, top, left, height, width);
    setGeometry(G_WORK_AREA.left + left, G_WORK_AREA.top + top, width, height);
}

void TGDAT_ERF::PlaceStatusFields()
{
    static const char *const masters[kStatusCount] = {"IPDATCHANGE", "IPDATNEW", "IPDATUSER", "IPDATPORT",
                                                      "IPDATSTATUS"};
    for (int i = 0; i < kStatusCount; ++i) {
        if (!m_status[i]) {
            m_status[i] = new GPInputVirtual(m_statusPanel);
            m_status[i]->setObjectName(QLatin1String(masters[i]));
            m_status[i]->SetDRW(m_drw);
            // Where the field lies until its parameter set says otherwise.
            m_status[i]->SetTypPos(inpLeft);
            m_status[i]->SetTextPos(4);
            m_status[i]->SetBounds(10, 4 + i * 26, 160, 20);
        }
        m_status[i]->LoadFieldParams(kModule, QLatin1String(masters[i]), QString());
        m_status[i]->PlaceDescriptor();
    }
}

void TGDAT_ERF::SelectSoftkeySet()
{
    const QString &words = m_dataMode ? CmdWordsData : CmdWordsForm;
    m_keyMode = QString(words.size() / 6, QLatin1Char('0'));
    m_softkey->SetApplCmd(words);
    m_softkey->SetSKeyMode(m_keyMode);
    m_softkey->SetSoftkeys(m_dataMode ? kDataSet : kFormSet);
}

// ---- Commands --------------------------------------------------------------

void TGDAT_ERF::SoftKeyPress(int command)
{
    const QString set = m_softkey ? m_softkey->SoftAct() : QString();
    if (set != kDataSet && set != kFormSet)
        return;
    const bool data = set == kDataSet;
    switch (command) {
    case 1:
        ShowValueHelp();
        break;
    case 4:
        CloseInput(4);
        break;
    case 5:
        if (data)
            Navigate(2);
        break;
    case 6:
        if (data)
            Navigate(5);
        break;
    case 8:
        if (data)
            DeleteRecord();
        break;
    case 10:
        SwitchEditor();
        break;
    case 11:
        CloseInput(11);
        break;
    case 12:
    case 24:
        m_softkey->NextLevel();
        break;
    case 17:
        if (data)
            Navigate(1);
        break;
    case 18:
        if (data)
            Navigate(6);
        break;
    case 101:
        ShowTextHelp(hlptFieldText);
        break;
    case 201:
        ShowTextHelp(hlptConText);
        break;
    case 996:
        FieldControl(2);
        break;
    case 997:
        FieldControl(1);
        break;
    case 998:
        FieldControl(0);
        break;
    default:
        break;
    }
}

void TGDAT_ERF::CloseInput(int command)
{
    // A memo still being edited belongs to what is taken over or kept.
    SaveMemo();
    if (m_mainForm) {
        SwitchList(command);
        return;
    }
    // A take-over whose write failed leaves the dialog open on the changes.
    if (m_dataMode && m_dataChanged && command == 11 && !WriteTable())
        return;
    m_datResult = command == 11 ? 1 : 0;
    close();
}

void TGDAT_ERF::SwitchList(int command)
{
    if (!m_dataMode)
        return;
    if (m_currentList == kKeyListId) {
        m_currentList = kDataListId;
    } else {
        if (command == 11 && m_dataChanged && !WriteTable())
            return;
        m_currentList = kKeyListId;
    }
    m_currentIndex = 0;
    FocusField();
}

// ---- Exceptions ------------------------------------------------------------

void TGDAT_ERF::Application_Exception(const std::exception &error)
{
    const QString text = QString::fromUtf8(error.what());
    if (m_log && m_drw && m_drw->Active())
        m_log->WriteLog(kLogStatus, GLogEvent::Error, kModule, QStringLiteral("TGDAT_Erf.Application_Exception"),
                        QStringLiteral("Message:") + text + QStringLiteral("\r\n") + WriteTrace());
    if (m_msgBar) {
        GMSGText &message = m_msgBar->MSGTxt();
        message.Status = msNachricht;
        message.Text = text + QStringLiteral("\r\n") + WriteTrace();
        message.Action = msaSimple;
        MsgShow(message);
    } else {
        ShowException(error);
    }
    WriteTrace().clear();
}

// ---- Events ----------------------------------------------------------------

void TGDAT_ERF::closeEvent(QCloseEvent *event)
{
    // The program's window has no key that ends it: closing it is how its
    // user leaves, so changes still on screen are stored first, as before a
    // move to another record. Changes that cannot be stored keep the window
    // open on them once, the reason in the bar; closing again then gives
    // them up. The dialog gives its changes up on a close, as on CANCEL.
    if (m_mainForm && m_dataMode) {
        SaveMemo();
        if (m_dataChanged && !WriteTable() && !m_closeRefused) {
            m_closeRefused = true;
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

void TGDAT_ERF::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_mainForm && m_firstActivation)
        QMetaObject::invokeMethod(this, [this] { FormActivate(); }, Qt::QueuedConnection);
}

void TGDAT_ERF::FormActivate()
{
    if (m_firstActivation && m_componentsCreated)
        BuildFields(QString());
}

void TGDAT_ERF::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_mainForm && width() < kMinWidth)
        resize(kMinWidth, height());
}
