#include "gdataconvert.h"

#include "gcaption.h"
#include "gdrw.h"
#include "gdslog.h"
#include "gescapekeeper.h"
#include "gdsreadvonbis.h"
#include "geditcontrols.h"
#include "gexceptionhandler.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmodalrunner.h"
#include "gmrkvonbis.h"
#include "gparams.h"
#include "gpinputvirtual.h"
#include "gsoftkey.h"
#include "gsoftkeymodel.h"
#include "gtextdatei.h"
#include "gvardefinition.h"
#include "gwindowstyle.h"
#include "ubasini.h"

#include <QEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace {

void runModal(GDataConvert &window)
{
    window.exec();
}

GModalRunner<GDataConvert> &runnerInForce()
{
    static GModalRunner<GDataConvert> runner(runModal);
    return runner;
}

}  // namespace

GDataConvertRunner SetDataConvertRunner(GDataConvertRunner runner)
{
    return runnerInForce().Replace(std::move(runner));
}

const QString &GDataConvert::CommandWords()
{
    static const QString words = QStringLiteral(
        "HILFE -----,-----,CANCELIGNORECHANGE-----,-----,-----,-----,EXECUT------"
        "-----,-----,-----,-----,-----,-----,-----,-----,-----,-----,EXECUT------");
    return words;
}

GDataConvert::GDataConvert(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GDataConvert"));
    setModal(true);
    // Esc is none of the window's commands: CANCEL and End close it.
    KeepOpenOnEscape(*this);
    // Counted from the corner of the work area's screen, which need not be
    // the desktop's: another screen may lie left of or above it.
    setGeometry(WorkAreaScreenOrigin.x() + 200, WorkAreaScreenOrigin.y() + 200, 500, 600);

    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, [this] { finish(QDialog::Accepted); });

    m_ownDrw = new GDRW(this);
    m_ownDrw->setObjectName(QStringLiteral("GDRW_DTC"));
    m_ownDrw->SetIniNames();
    m_ownDrw->SetActive(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("DTCBody"));
    layout->addWidget(body, 1);

    m_softkey = new GSoftkey(this);
    m_softkey->setObjectName(QStringLiteral("CSFK_DTC"));
    m_softkey->SetLblBgColor(GCLNAVY);
    m_softkey->SetLevel(0);
    m_softkey->SetOnSoftKeyPress([this](GSoftkey *, int number) { Command(number); });
    m_softkey->SetOnKeyPress([this](GSoftkey *, int) { m_msgBar->ShowDate(); });
    m_msgBar = new GMessageBar(this);
    m_msgBar->setObjectName(QStringLiteral("CMSG_DTC"));
    layout->addWidget(m_msgBar);
    layout->addWidget(m_softkey);

    m_log = std::make_unique<GDSLog>();
    m_log->SetMsgBar(m_msgBar);
    m_helpList = new GHLPFldList(this);
    m_input = new GPInputVirtual(body);
    m_input->setObjectName(QStringLiteral("IPEDNR"));
    // Where the field lies until its parameter set places it.
    m_input->SetBounds(20, 40, 400, 21);
    m_input->installEventFilter(this);
    m_edit = new GInputReal(body);
    m_edit->hide();
    m_marks = new GMRKVonBis(this);
    m_rangeReader = new GDSReadVonBis(this);

    m_keyMode = QString(CommandWords().size() / GSoftkeyModel::kWordWidth, QLatin1Char('0'));
    SetDRW(m_ownDrw);
    m_msgBar->ResetBar();
}

GDataConvert::~GDataConvert()
{
    m_timer->stop();
    if (m_drw && m_drw->Active())
        writeLog(GLogEvent::End, QStringLiteral("GDataConvert.FormDestroy"), QStringLiteral("End qtb004"));
    m_handler.reset();
    m_ownDrw->SetActive(false);
}

void GDataConvert::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_softkey->SetDRW(drw);
    m_msgBar->SetDRW(drw);
    m_log->SetDRW(drw);
    m_marks->SetDRW(drw);
    m_rangeReader->SetDRW(drw);
    m_helpList->SetDRW(drw);
    m_input->SetDRW(drw);
}

void GDataConvert::writeLog(const QString &event, const QString &component, const QString &text)
{
    m_log->WriteLog(kLogStatus, event, QString::fromLatin1(LogProgram), component, text);
}

int GDataConvert::Execute(const QString &instance)
{
    G_PORT = instance;
    FormActivate();
    runnerInForce().Run(*this);
    return result();
}

int GDataConvert::ExecuteProfile(const QString &profile)
{
    if (m_started)
        return result();
    m_automatic = true;
    m_profile = profile;
    return Execute(G_PORT);
}

void GDataConvert::FormActivate()
{
    m_started = true;
    m_handler = std::make_unique<GExceptionHandlerGuard>(ShowException);
    writeLog(GLogEvent::Start, QStringLiteral("GDataConvert.FormActivate"), QStringLiteral("Start qtb004"));
    if (!m_varServ) {
        m_ownVarServ = new GVARDefinition(this);
        m_ownVarServ->SetDRW(m_drw);
        m_ownVarServ->SetMsgBar(m_msgBar);
        m_varServ = m_ownVarServ;
    }
    m_helpList->SetVarServ(m_varServ);
    m_helpList->SetMsgBar(m_msgBar);

    const QString module = QString::fromLatin1(ModuleCode);
    LoadColourScheme(this, m_drw, module);
    QString caption;
    BuildWindowCaption(this, m_drw, module, G_MANDANT, G_USERNAME, G_HOST_NAME, G_PORT, caption);
    setWindowTitle(caption);

    m_input->LoadFieldParams(module, QStringLiteral("IPEDNR"), QString());
    m_input->SetObjNumber(kInputObject);
    m_input->PlaceDescriptor();

    m_softkey->SetApplCmd(CommandWords());
    m_softkey->SetSKeyMode(m_keyMode);
    m_softkey->SetSoftkeys(SoftkeySet());
    m_input->setVisible(true);
}

void GDataConvert::DoActivate()
{
    resize(1000, height());
    LoadColourScheme(this, m_drw, QStringLiteral("004000"));
    SetPaletteColor(this, QPalette::Window, PanelColour);
    setAutoFillBackground(true);
    if (!m_automatic) {
        layEditor();
        return;
    }
    // A message box of the run activates the window again when it closes;
    // the profile runs once all the same.
    if (m_automaticRun)
        return;
    m_automaticRun = true;
    // Cancel or End pressed while the run lets the window's events through
    // closes the window before the modal loop of this first activation has
    // begun, and a run that then fails starts no close timer: the loop is
    // ended once it runs, with the result the user gave.
    const auto endLoopWhenFinished = qScopeGuard([this] {
        if (m_finished)
            QTimer::singleShot(0, this, [this] { done(result()); });
    });
    StartConvert(m_profile);
    if (!m_finished)
        m_timer->start();
}

void GDataConvert::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    DoActivate();
}

bool GDataConvert::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::MouseButtonPress)
        layEditor();
    return QDialog::eventFilter(watched, event);
}

void GDataConvert::layEditor()
{
    m_edit->SetInputVirtual(m_input);
    m_edit->SetFocus();
    FieldEntered();
}

void GDataConvert::FieldEntered()
{
    const GHLPData &help = m_input->HlpData();
    m_helpList->Verwend = help.HlpVerwend;
    m_helpList->Master = help.HlpMaster;
    m_helpList->Slave = help.HlpSlave;
    m_helpList->LoadFieldHelp();
    m_keyMode[kCmdHelp - 1] = m_helpList->FoundCount() == tfcNone ? QLatin1Char('1') : QLatin1Char('0');
    m_softkey->SetSKeyMode(m_keyMode);
}

void GDataConvert::runFieldHelp()
{
    GHLPView view(this);
    view.SetDRW(m_drw);
    view.SetVarServ(m_varServ);
    view.SetHlpList(m_helpList);
    view.SetHlpType(hlptTable);
    view.HLPParams().HlpNr = m_input->HlpData().HlpFldNb;
    view.HLPParams().ConNr = m_input->HlpData().HlpConNb;
    view.PrepareHelp();
    view.ExecuteHelp();
    if (view.Return() == 1)
        m_edit->setText(storedValueText(view.VA_SelectedValue()));
}

void GDataConvert::Command(int number)
{
    if (number == kCmdCancel) {
        AbortCode = 4;
        finish(QDialog::Rejected);
        return;
    }
    if (m_softkey->SoftAct() != SoftkeySet())
        return;
    switch (number) {
    case kCmdHelp:
        runFieldHelp();
        break;
    case kCmdExecute:
        StartConvert(m_input->Caption());
        break;
    case kCmdEnd:
        finish(QDialog::Rejected);
        break;
    case kCmdUp:
    case kCmdDown:
        m_edit->RestoreText();
        break;
    case kCmdEnter:
        m_edit->WriteBack();
        break;
    default:
        break;
    }
}

void GDataConvert::finish(int result)
{
    m_timer->stop();
    m_finished = true;
    done(result);
}

void GDataConvert::reject()
{
    // A run that lets the window's events through stops after its running
    // definition, as it does for End.
    finish(QDialog::Rejected);
}

int RunDataConversion(QWidget *owner, GDRW *drw, GVARDefinition *varServ, const QString &instance,
                      const QString &profile)
{
    GDataConvert window(owner);
    if (drw)
        window.SetDRW(drw);
    window.SetVarServ(varServ);
    if (profile.isEmpty())
        window.Execute(instance);
    else
        window.ExecuteProfile(profile);
    return 0;
}
