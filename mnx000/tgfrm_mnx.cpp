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
const QString kItemSection = QStringLiteral("MNXITEM");
const QString kDropMaster = QStringLiteral("900001");

QString paramText(GParams &params, const QString &name)
{
    GParam *param = nullptr;
    return params.FindParam(name, QString(), param, 0) && param ? ValueToText(param->Value) : QString();
}

// A file of the program directory: the configured path ends with its
// separator already, which is not doubled.
QString inProgramDirectory(const QString &name)
{
    return G_PATH_APPL.endsWith(QLatin1Char('\\')) ? G_PATH_APPL + name : G_PATH_APPL + QLatin1Char('\\') + name;
}

bool hasParam(GParams &params, const QString &name)
{
    GParam *param = nullptr;
    return params.FindParam(name, QString(), param, 0) && param;
}

bool defineChannel(GDRW *drw, QObject *owner, GSource source, const QString &alias, const QString &table)
{
    drw->SqlPar.ClearSqlParam();
    GSearch search;
    search.SetSearch(source, 0, 0, 0, 0, 0);
    try {
        drw->DefineChannel(owner, search, alias, table, QStringLiteral("none"), atQuery);
    } catch (const platform::db::DbError &e) {
        G_DB_ERRTEXT = e.message();
        return false;
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        G_DB_ERRTEXT = e.message();
        return false;
    }
    return true;
}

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

    m_historyIndex = 0;
    m_varServ->SetMsgBar(m_msgBar);
    QString drive = GetPathDrive(G_PATH_LOCAL, G_DRIVE_TYP);
    if (drive.isEmpty())
        drive = QStringLiteral("X:");
    m_varServ->SetVariable(QStringLiteral("$GVXALW0"), drive);

    LoadGroups();
    RefreshItems();

    int top = 0;
    int left = 0;
    int height = 500;
    int width = 800;
    CenterInWorkArea(G_WORK_AREA, top, left, height, width);
    setGeometry(left, top, width, height);

    m_callName->LoadFieldParams(kModule, QStringLiteral("IPCALLNAME"), QString());
    m_callName->SetEditMask(m_callName->EditMask().left(kCallNameLength).leftJustified(kCallNameLength,
                                                                                          QLatin1Char('c')));
    m_callName->SetMaxLength(kCallNameLength);
    placeCallName();
    setAcceptDrops(true);
    setMinimumWidth(300);

    m_varServ->SetVariable(QStringLiteral("$GVXAPATH_WORK"), G_PATH_WORK);
    m_varServ->SetVariable(QStringLiteral("$GVXAPATH_LOCAL"), G_PATH_LOCAL);
    m_varServ->SetVariable(QStringLiteral("$GVXAPATH_APPL"), G_PATH_APPL);
}

TGFRM_MNX::~TGFRM_MNX()
{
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

// ---- Groups and items -----------------------------------------------------------

void TGFRM_MNX::LoadGroups()
{
    m_groups.clear();
    const QString table = QStringLiteral("gfra000");
    if (!m_drw || !m_drw->Active() || !defineChannel(m_drw, this, seAct02, G_DB_APPL, table))
        return;
    const int channel = SourceChannel(seAct02);
    const GDBTableProperty *desc = m_drw->DBTabList.Desc(channel);
    if (!desc || desc->IndexDesc.isEmpty() || desc->IndexDesc.first().Fields.size() < 2)
        return;
    const QStringList keys = desc->IndexDesc.first().Fields;
    GDSReadVonBis reader(this);
    reader.SetDRW(m_drw);
    reader.Sender = this;
    reader.TableName = table;
    reader.AliasName = G_DB_APPL;
    reader.AccessKind = atQuery;
    reader.Source = troTable;
    reader.KanalSource = seAct02;
    GMRKVonBis &marks = reader.Mrk();
    marks.ClearMarks();
    for (int i = 0; i < keys.size(); ++i) {
        marks.MFld.append(keys.at(i));
        marks.MVon.AddValue(i == 0 ? G_MANDANT : QStringLiteral(" "));
        marks.MBis.AddValue(i == 0 ? G_MANDANT : QStringLiteral("üü"));
        marks.Comp.AddValue(i == 0 ? QStringLiteral("sqequal") : QStringLiteral("sqgrequ"));
    }
    try {
        for (reader.ReadNextInRange(); reader.Ende != 5; reader.ReadNextInRange())
            m_groups.append(m_drw->GetFieldValue(reader.Search.Kanal, keys.at(1), -1).toString());
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        G_DB_ERRTEXT = e.message();
    }
}

// Items of a master beginning with "9" are the client's own, in the
// application's table; the others are the installation's.
void TGFRM_MNX::switchItemTable(const QString &master)
{
    const bool own = master.startsWith(QLatin1Char('9'));
    defineChannel(m_drw, this, seAct03, own ? G_DB_APPL : G_DB_SYS,
                  own ? QStringLiteral("GMNX001") : QStringLiteral("GMNX000"));
}

void TGFRM_MNX::ScanItems(ScanMode mode, const QString &callName, bool &found)
{
    found = false;
    QStringList lines;
    const QString wanted = callName.toUpper();
    for (const QString &group : std::as_const(m_groups)) {
        const QString master = group + QStringLiteral("001");
        switchItemTable(master);
        m_store->Source = seAct03;
        m_store->Clear();
        if (!m_store->LoadParams(this, m_usage, master, kItemSection))
            continue;
        do {
            GParams *item = m_store->PaL();
            // Only item sections are items (a set may hold other sections).
            if (!item || item->Slave != kItemSection)
                continue;
            CurrentLabel.clear();
            CurrentAlias.clear();
            CurrentProgram.clear();
            CurrentPrgNr.clear();
            CurrentFunction.clear();
            CurrentParams.clear();
            const QString reference = item->Referenz.toUpper();
            if (mode == scanFind && reference != wanted)
                continue;
            CurrentLabel = paramText(*item, QStringLiteral("MNXNAME"));
            CurrentAlias = paramText(*item, QStringLiteral("PROGALIAS"));
            CurrentProgram = paramText(*item, QStringLiteral("PROGNAME"));
            CurrentPrgNr = paramText(*item, QStringLiteral("PRGNR"));
            if (hasParam(*item, QStringLiteral("PARAM")))
                CurrentParams.append(paramText(*item, QStringLiteral("PARAM")));
            CurrentFunction = paramText(*item, QStringLiteral("FUNKTION"));
            if (mode == scanFind) {
                found = true;
                CurrentGroup = group;
                return;
            }
            QString display = m_drw->GetMsgText(QStringLiteral("MNX01") + CurrentLabel);
            if (display.contains(QStringLiteral("MNX01")))
                display = CurrentLabel;
            lines.append(reference + QStringLiteral("%%") + display + QStringLiteral("%%") + CurrentProgram
                         + QStringLiteral("%%"));
        } while (m_store->NextSection(true, false));
    }
    if (mode == scanList) {
        std::sort(lines.begin(), lines.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        m_callName->HlpData().HlpList.append(lines);
    }
}

void TGFRM_MNX::RefreshItems()
{
    m_callName->HlpData().HlpList.clear();
    bool found = false;
    ScanItems(scanList, QString(), found);
    CurrentLabel.clear();
    CurrentAlias.clear();
    CurrentProgram.clear();
    CurrentPrgNr.clear();
    CurrentFunction.clear();
    CurrentParams.clear();
    applyFieldHelp();
}

void TGFRM_MNX::applyFieldHelp()
{
    const GHLPData &help = m_callName->HlpData();
    m_helpList->Verwend = help.HlpVerwend;
    m_helpList->Master = help.HlpMaster;
    m_helpList->Slave = help.HlpSlave;
    m_hlpFld = help.HlpFldNb;
    m_hlpCon = help.HlpConNb;
    m_helpList->LoadFieldHelp();
    m_helpList->HlpValList.Clear();
    for (const QString &entry : help.HlpList)
        m_helpList->HlpValList.AddValue(entry);
    // Below two values there is nothing to choose from.
    if (help.HlpList.size() >= 2) {
        m_keyMode[0] = QLatin1Char('0');
        m_softkey->SetSKeyMode(m_keyMode);
    }
}

// ---- Starting -------------------------------------------------------------------

void TGFRM_MNX::StartCallName()
{
    const QString typed = m_callName->Caption();
    if (typed.isEmpty())
        return;
    bool found = false;
    ScanItems(scanFind, typed, found);
    if (!found) {
        CurrentLabel.clear();
        CurrentAlias.clear();
        CurrentPrgNr.clear();
        CurrentFunction.clear();
        CurrentParams.clear();
        CurrentProgram = typed;
    }
    bool started = false;
    if (!(CurrentAlias + CurrentProgram + CurrentPrgNr).isEmpty()) {
        m_callName->SetCaption(QString());
        if (!CurrentAlias.isEmpty())
            ResolveAlias();
        started = StartProgram();
    } else {
        started = found;
    }
    if (!CurrentFunction.isEmpty()) {
        static const struct {
            const char *name;
            int flags;
        } functions[] = {{"LOGOFF", 0}, {"POWEROFF", 8}, {"REBOOT", 2}, {"TERMINATE", 4}, {"SHUTDOWN", 1}};
        for (const auto &f : functions)
            if (CurrentFunction == QLatin1String(f.name))
                ExitWindowsWith(f.flags);
        CurrentFunction.clear();
    }
    m_historyIndex = m_history.size() + 1;
    if (started) {
        AddHistory(typed);
        showMinimized();
    }
}

void TGFRM_MNX::ResolveAlias()
{
    GDSReadTab reader(this);
    reader.SetDRW(m_drw);
    reader.SetTab(QStringLiteral("PG000"));
    reader.SetArgument(CurrentAlias);
    reader.SetLfdNr(0);
    reader.ReadCodeTable(seSysTab, 0);
    if (reader.SrcMsg() != smsgOk) {
        ShowMessage(QStringLiteral("Satz nicht gefunde: PG000 ") + CurrentAlias);
        return;
    }
    QString name = reader.TabVal().trimmed();
    if (!name.contains(QLatin1Char('.')))
        name += QStringLiteral(".exe");
    if (!name.contains(QLatin1Char('\\')))
        name = inProgramDirectory(name);
    CurrentProgram = name;
}

bool TGFRM_MNX::StartProgram()
{
    QString commandLine = CurrentProgram;
    if (!CurrentParams.isEmpty() && CurrentParams.first() == QLatin1String("OWN")) {
        commandLine += QLatin1Char(' ') + CurrentGroup + QLatin1Char(' ') + CurrentPrgNr;
        CurrentParams.clear();
    } else {
        for (const QString &param : std::as_const(CurrentParams))
            commandLine += QLatin1Char(' ') + param;
    }
    commandLine = m_varServ->EvaluateVariables(commandLine);
    const bool started = m_starter(commandLine);
    m_msgBar->MSGTxt().Values.Clear();
    m_msgBar->MSGTxt().Values.AddValue(commandLine);
    m_msgBar->ShowMessageInBar(QString(), started ? 9 : 23, msNachricht);
    CurrentLabel.clear();
    CurrentAlias.clear();
    CurrentProgram.clear();
    CurrentPrgNr.clear();
    return started;
}

// The session manager checks the user's right itself: there is no privilege
// of this process to switch on first.
bool TGFRM_MNX::ExitWindowsWith(int flags)
{
    using platform::os::SessionEnd;
    SessionEnd how = SessionEnd::LogOff;
    switch (flags) {
    case 0:
        how = SessionEnd::LogOff;
        break;
    case 1:
        how = SessionEnd::ShutDown;
        break;
    case 2:
        how = SessionEnd::Reboot;
        break;
    case 4:
        how = SessionEnd::ForcedLogOff;
        break;
    case 8:
        how = SessionEnd::PowerOff;
        break;
    default:
        return false;
    }
    return platform::os::sessionManager().end(how);
}

void TGFRM_MNX::StartCalendar()
{
    m_starter(inProgramDirectory(QStringLiteral("kln000.exe")));
}

// ---- History --------------------------------------------------------------------

void TGFRM_MNX::AddHistory(const QString &text)
{
    const bool known = std::any_of(m_history.cbegin(), m_history.cend(), [&](const QString &entry) {
        return entry.compare(text, Qt::CaseInsensitive) == 0;
    });
    if (!known)
        m_history.append(text);
    m_historyIndex = m_history.size() + 1;
}

void TGFRM_MNX::HistoryNext()
{
    if (m_history.isEmpty())
        return;
    if (m_historyIndex == 0)
        m_historyIndex = m_history.size();
    m_historyIndex = std::min(m_historyIndex + 1, int(m_history.size()));
    m_callName->SetCaption(m_history.at(m_historyIndex - 1));
}

void TGFRM_MNX::HistoryPrevious()
{
    if (m_history.isEmpty())
        return;
    if (m_historyIndex == 0)
        m_historyIndex = m_history.size();
    m_historyIndex = std::max(m_historyIndex - 1, 1);
    m_callName->SetCaption(m_history.at(m_historyIndex - 1));
}

// ---- Administration, help, activation ---------------------------------------------

void TGFRM_MNX::ShowAdministration(GDRW *drw, GVARDefinition *varServ, const QString &progPar)
{
    auto *window = new TFRM_ADM(this);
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
    if (!m_calendarShown)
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

void TGFRM_MNX::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_calendar && m_calendar->parentWidget())
        m_calendar->setGeometry(m_calendar->parentWidget()->rect());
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
    if (number >= 996 && number <= 998)
        m_msgBar->ShowDate();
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
        } else {
            focusCallName();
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

// ---- Dropped files ----------------------------------------------------------------

void TGFRM_MNX::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TGFRM_MNX::dropEvent(QDropEvent *event)
{
    DropFiles(event->mimeData()->urls());
    event->acceptProposedAction();
}

void TGFRM_MNX::DropFiles(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        const QFileInfo info(url.toLocalFile());
        if (url.isLocalFile() && info.isFile())
            AddDroppedFile(info.absoluteFilePath());
    }
}

void TGFRM_MNX::AddDroppedFile(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return;  // folders are no programs
    GParams params;
    params.AddParam(QStringLiteral("MNXNAME"), QString(), QString());
    params.AddParam(QStringLiteral("PROGNAME"), QString(), file);
    params.AddParam(QStringLiteral("PROGALIAS"), QString(), QString());
    params.AddParam(QStringLiteral("PROGPAR"), QString(), QString());
    params.AddParam(QStringLiteral("CALLNAME"), QString(), QString());
    if (NewItemDialog(params) == 1)
        WriteNewItem(params);
    RefreshItems();
}

int TGFRM_MNX::NewItemDialog(GParams &params)
{
    for (;;) {
        if (m_itemDialog(this, QStringLiteral("FLD-MNXPROGNEW"), params) != 1)
            return 0;
        if (!paramText(params, QStringLiteral("MNXNAME")).isEmpty()
            && !paramText(params, QStringLiteral("PROGNAME")).isEmpty())
            return 1;
        GMSGText message;
        message.SetDRW(m_drw);
        MsgShowError(message, QStringLiteral("Selektorbezeichnung und Programmname muss eingegeben werden"), 0,
                     msNachricht, QString());
    }
}

void TGFRM_MNX::WriteNewItem(GParams &params)
{
    switchItemTable(kDropMaster);
    GDSAdmParam store(this);
    store.SetDRW(m_drw);
    store.SetMsgBar(m_msgBar);
    store.Source = seAct03;
    store.Clear();
    store.UserName = GDSAdmParam::kAdminGroup;
    store.Verwend = m_usage;
    store.Master = kDropMaster;
    store.First = true;
    int last = 0;
    for (;;) {
        store.ReadParamRecord();
        if (!store.Found || store.UserName != GDSAdmParam::kAdminGroup || store.Verwend != m_usage
            || store.Master != kDropMaster)
            break;
        if (store.Slave == kItemSection)
            last = std::max(last, store.Lfdnr);
    }

    GParams item;
    item.UserName = GDSAdmParam::kAdminGroup;
    item.Verwend = m_usage;
    item.Master = kDropMaster;
    item.Lfdnr = last + 20;
    item.Slave = kItemSection;
    item.IniTyp = kItemSection;
    item.Referenz = hasParam(params, QStringLiteral("CALLNAME")) ? paramText(params, QStringLiteral("CALLNAME"))
                                                                 : QStringLiteral("NOTFOUND");
    item.AddParam(QStringLiteral("MNXNAME"), QString(), paramText(params, QStringLiteral("MNXNAME")));
    item.AddParam(QStringLiteral("PROGNAME"), QString(), paramText(params, QStringLiteral("PROGNAME")));
    item.AddParam(QStringLiteral("PROGALIAS"), QString(), paramText(params, QStringLiteral("PROGALIAS")));
    item.AddParam(QStringLiteral("PARAM"), QString(), paramText(params, QStringLiteral("PROGPAR")));
    item.AddParam(QStringLiteral("CALLNAME"), QString(), paramText(params, QStringLiteral("CALLNAME")));
    store.SetPaL(&item);
    store.StrComment.clear();
    G_LOGCAV_NAME = kModule;
    G_LOGCOMP_NAME = QStringLiteral("TGFRM_MNX.WriteNewItem");
    G_DBG_PRGOPTION = true;
    store.WriteParamRecord(1);
    G_DBG_PRGOPTION = false;
    store.SetPaL(nullptr);
}
