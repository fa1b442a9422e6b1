#include "tgfrm_mnx.h"

#include "gcaption.h"
#include "gdsadmparam.h"
#include "gdsreadtab.h"
#include "gdsreadvonbis.h"
#include "gerrors.h"
#include "gexceptionhandler.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "gpinputvirtual.h"
#include "gsoftkey.h"
#include "gtypes.h"
#include "guiservice.h"
#include "gwindowstyle.h"
#include "reminders.h"
#include "tfrm_adm.h"
#include "tgdat_erf.h"
#include "ubasdt01.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "platform/os/hotkey.h"
#include "platform/os/session.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString kModule = QString::fromLatin1(TGFRM_MNX::ModuleCode);
}  // namespace

const QString &TGFRM_MNX::CommandWords()
{
    static const QString words = QStringLiteral("HILFE ADMIN ") + QStringLiteral("-----,").repeated(5)
                               + QStringLiteral("CALWEKCALEND-----,-----,------");
    return words;
}

TGFRM_MNX::TGFRM_MNX(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("GFRM_MNX"));
    // Exceptions anywhere in the program: a plain message box with the text.
    m_handler = std::make_unique<GExceptionHandlerGuard>([](const std::exception &error) {
        const auto *known = dynamic_cast<const GError *>(&error);
        ShowMessage(known ? known->message() : QString::fromUtf8(error.what()));
    });
    SysIniStart(this, kModule);
    m_drw = new GDRW(this);
    m_drw->setObjectName(QStringLiteral("DRW"));
    SetProcessStarter({});
    SetItemDialog({});
    if (SysIniTerminateRequested())
        return;  // the start-up has said why; the message loop ends the program
    m_drw->SetIniNames();
    m_drw->SetActive(true);

    m_varServ = new GVARDefinition(this);
    m_varServ->SetDRW(m_drw);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *workArea = new QWidget(central);
    workArea->setObjectName(QStringLiteral("MnxWorkArea"));
    layout->addWidget(workArea, 1);
    setCentralWidget(central);
    initSoftkeys();
    layout->addWidget(m_msgBar);
    layout->addWidget(m_softkey);

    m_helpList = new GHLPFldList(this);
    m_helpList->SetDRW(m_drw);
    m_helpList->SetMsgBar(m_msgBar);
    m_helpList->SetVarServ(m_varServ);
    m_codeTable = new GDSReadTab(this);
    m_codeTable->SetDRW(m_drw);
    m_store = std::make_unique<GDSAdmParam>(this);
    m_store->SetDRW(m_drw);
    m_store->SetMsgBar(m_msgBar);

    m_callName = new GPInputVirtual(workArea);
    m_callName->setObjectName(QStringLiteral("EDTI_CallName"));
    m_callName->SetDRW(m_drw);
    m_callName->SetObjNumber(1);
    m_callName->SetBounds(50, 50, 300, 22);
    m_callName->installEventFilter(this);
    m_callName->show();
    m_ipr = new GInputReal(workArea);
    m_ipr->setObjectName(QStringLiteral("ipr"));
    m_ipr->hide();
    connect(m_ipr, &GInputReal::entered, this, [this] { applyFieldHelp(); });

    QString caption;
    BuildWindowCaption(this, m_drw, kModule, G_MANDANT, G_USERNAME, G_HOST_NAME, G_PORT, caption);
    setWindowTitle(caption);
    LoadColourScheme(this, m_drw, kModule);

    m_calendar = new QCalendarWidget(workArea);
    m_calendar->setObjectName(QStringLiteral("MonthCalendar1"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    m_calendar->setSelectedDate(platform::os::today());
    m_calendar->hide();
    // The month fills the client area, whatever size the window has when
    // it is switched on, and does not make the window larger; the call-name
    // field keeps its own place.
    m_calendar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *calendarLayout = new QVBoxLayout(workArea);
    calendarLayout->setContentsMargins(0, 0, 0, 0);
    calendarLayout->addWidget(m_calendar);

    m_historyIndex = 0;
    m_varServ->SetMsgBar(m_msgBar);
    m_varServ->SetVariable(QStringLiteral("$GVXALW0"), StartupDrive());

    LoadGroups();
    RefreshItems();

    setGeometry(MainWindowRect(800, 500));

    m_callName->LoadFieldParams(kModule, QStringLiteral("IPCALLNAME"), QString());
    m_callName->SetEditMask(m_callName->EditMask().left(kCallNameLength).leftJustified(kCallNameLength,
                                                                                          QLatin1Char('c')));
    m_callName->SetMaxLength(kCallNameLength);
    // The edit serves the call-name field alone, so it takes no longer text.
    m_ipr->setMaxLength(kCallNameLength);
    placeCallName();
    setAcceptDrops(true);
    setMinimumWidth(300);
    m_hotKey = new platform::os::GlobalHotKey(this);
    connect(m_hotKey, &platform::os::GlobalHotKey::activated, this, &TGFRM_MNX::RestoreFromHotKey);
    m_hotKey->registerCtrlShift('a');

    m_varServ->SetVariable(QStringLiteral("$GVXAPATH_WORK"), G_PATH_WORK);
    m_varServ->SetVariable(QStringLiteral("$GVXAPATH_LOCAL"), G_PATH_LOCAL);
    m_varServ->SetVariable(QStringLiteral("$GVXAPATH_APPL"), G_PATH_APPL);
}

TGFRM_MNX::~TGFRM_MNX()
{
    // A drop still waiting for its turn goes with the window: what follows
    // lets events through, and its item dialog would open on a window half
    // taken down.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    // The administration windows write their last edits through the
    // selector's reader/writer: they go while it is still active.
    qDeleteAll(AdministrationWindows());
    if (m_ipr)
        m_ipr->SetInputVirtual(nullptr);
    if (m_drw)
        m_drw->SetActive(false);
}

void TGFRM_MNX::initSoftkeys()
{
    m_softkey = new GSoftkey(this);
    m_softkey->setObjectName(QStringLiteral("SFK_MNX"));
    m_softkey->SetDRW(m_drw);
    m_softkey->SetLblBgColor(GCLNAVY);
    m_softkey->SetLevel(G_SOFT_LEVEL_INI);
    m_softkey->SetApplCmd(CommandWords());
    m_softkey->SetSKeyMode(m_keyMode);
    m_softkey->SetOnSoftKeyPress([this](GSoftkey *, int number) { SFK_MNXSoftKeyPress(number); });
    m_softkey->SetSoftkeys(SoftkeySet());
    m_msgBar = new GMessageBar(this);
    m_msgBar->setObjectName(QStringLiteral("MSG_MNX"));
    m_msgBar->SetDRW(m_drw);
}

void TGFRM_MNX::SetProcessStarter(GMnxProcessStarter starter)
{
    m_starter = starter ? std::move(starter) : GMnxProcessStarter([](const QString &line) {
        return RunProcess(line, true);
    });
}

void TGFRM_MNX::SetItemDialog(GMnxItemDialog dialog)
{
    m_itemDialog = dialog ? std::move(dialog) : GMnxItemDialog([this](QWidget *owner, const QString &set, GParams &p) {
        return DatInputDialog(owner, m_drw, m_varServ, set, p);
    });
}

QList<TFRM_ADM *> TGFRM_MNX::AdministrationWindows() const
{
    return findChildren<TFRM_ADM *>(QString(), Qt::FindDirectChildrenOnly);
}

// ---- Administration, help, activation ---------------------------------------------

void TGFRM_MNX::ShowAdministration(GDRW *drw, GVARDefinition *varServ, const QString &progPar)
{
    auto *window = new TFRM_ADM(this);
    // Each command opens a window of its own, and none is shown again once
    // closed: a closed one goes, with its tree and its instance number,
    // instead of staying hidden until the selector ends.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetProgPar(progPar);
    window->SetDRW(drw);
    window->SetVarServ(varServ);
    window->Show();
}

void TGFRM_MNX::listHelp()
{
    GHLPView view(this);
    view.SetDRW(m_drw);
    view.SetVarServ(m_varServ);
    view.HLPParams().Source = seSysVal;
    view.HLPParams().PrtSlave = QStringLiteral("FIELD001000");
    view.MsgArg = QStringLiteral("MNX01");
    view.HeadLineExtern = m_callName->GetDscCaption();
    view.SetHlpList(m_helpList);
    view.SetHlpType(hlptList);
    // The items carry no heading line.
    view.ListWithoutHeading();
    view.HLPParams().HlpNr = m_hlpFld;
    view.HLPParams().ConNr = m_hlpCon;
    view.PrepareHelp();
    view.ExecuteHelp();
    if (view.Return() == 1 && m_activeInput == 1)
        m_ipr->setText(view.VA_SelectedValue().toString());
}

void TGFRM_MNX::showHelpText(bool context)
{
    if (!m_textView) {
        m_textView = new GHLPView(this);
        m_textView->SetDRW(m_drw);
        m_textView->SetVarServ(m_varServ);
    }
    m_textView->SetHlpType(context ? hlptConText : hlptFieldText);
    m_textView->HLPParams().HlpNr = m_callName->HlpData().HlpFldNb;
    m_textView->HLPParams().ConNr = m_callName->HlpData().HlpConNb;
    m_textView->PrepareHelp();
    m_textView->ExecuteHelp();
}

void TGFRM_MNX::placeCallName()
{
    m_callName->PlaceDescriptor();
    m_callName->setVisible(true);
    m_ipr->SetInputVirtual(m_callName);
    m_ipr->setGeometry(m_callName->geometry());
    m_ipr->show();
}

void TGFRM_MNX::focusCallName()
{
    if (m_activeInput != 1)
        return;
    m_ipr->SetInputVirtual(m_callName);
    m_ipr->setGeometry(m_callName->geometry());
    m_ipr->show();
    m_ipr->SetFocus();
}

void TGFRM_MNX::RestoreFromHotKey()
{
    showNormal();
    raise();
    activateWindow();
}

void TGFRM_MNX::FormActivate()
{
    if (!m_drw || !m_drw->Active())
        return;
    m_msgBar->ResetBar();
    m_activeInput = 1;
    placeCallName();
    if (!m_activated) {
        m_activated = true;
        CheckReminders(this, m_drw);
    }
    // Over a shown month calendar the line stays hidden until the calendar
    // is switched off.
    if (m_calendarShown)
        m_ipr->hide();
    else
        m_ipr->SetFocus();
}

void TGFRM_MNX::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A minimised window is not being worked in, whatever the platform says.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isMinimized())
        FormActivate();
}

// A desktop without a window manager activates no window: the first showing
// counts as the first activation there.
void TGFRM_MNX::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_activated && !isMinimized())
        FormActivate();
}

bool TGFRM_MNX::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_callName && event->type() == QEvent::MouseButtonPress) {
        m_activeInput = m_callName->ObjNumber();
        focusCallName();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TGFRM_MNX::SFK_MNXSoftKeyPress(int number)
{
    if (number >= 996 && number <= 998) {
        m_msgBar->ShowDate();
        // Up, Down and Enter belong to the month calendar while it is shown:
        // the hidden call name is neither recalled nor started, and the
        // input line does not come back over the calendar.
        if (m_calendarShown)
            return;
    }
    switch (number) {
    case 1:
        listHelp();
        break;
    case 2:
        ShowAdministration(m_drw, m_varServ,
                           IsGeneralUser(G_GEN_USER) ? QStringLiteral("000000100") : QStringLiteral("000000101"));
        break;
    case 8:
        StartCalendar();
        break;
    case 9:
        m_calendarShown = !m_calendarShown;
        m_calendar->setVisible(m_calendarShown);
        if (m_calendarShown) {
            m_calendar->raise();
            m_ipr->hide();
        } else if (m_activeInput == 1) {
            // Shown again as it was hidden, with what was typed in it.
            m_ipr->show();
            m_ipr->SetFocus();
        }
        break;
    case 101:
    case 201:
        showHelpText(number == 201);
        break;
    case 996:
    case 997:
        m_ipr->RestoreText();
        if (m_activeInput == 1) {
            if (number == 996)
                HistoryPrevious();
            else
                HistoryNext();
        }
        break;
    case 998:
        QCoreApplication::processEvents();
        m_ipr->RememberText();
        m_callName->SetCaption(m_ipr->text());
        if (m_activeInput == 1)
            StartCallName();
        break;
    case 999:
        showMinimized();
        break;
    default:
        break;
    }
    if (number < 996 || number > 998) {
        m_msgBar->ShowDate();
        return;
    }
    focusCallName();
}
