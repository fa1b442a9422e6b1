#include "gprint.h"

#include "gdrw.h"
#include "gdsreadvonbis.h"
#include "gdstablelist.h"
#include "geditcontrols.h"
#include "gexceptionhandler.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmodalrunner.h"
#include "gpinputvirtual.h"
#include "gprintfile.h"
#include "gsoftkey.h"
#include "gsoftkeymodel.h"
#include "guiservice.h"
#include "gvardefinition.h"
#include "gwindowstyle.h"
#include "ubasdt01.h"
#include "ubasini.h"

#include "platform/os/paths.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include <cmath>

using namespace platform::report;

int G_HELP_FIELD_NUMBER = 0;
int G_HELP_CONTEXT_NUMBER = 0;

namespace {

constexpr GColor kNavy = 0x800000;

void runModal(GPrint &window)
{
    window.exec();
}

GModalRunner<GPrint> &runnerInForce()
{
    static GModalRunner<GPrint> runner(runModal);
    return runner;
}

}  // namespace

GPrintRunner SetPrintRunner(GPrintRunner runner)
{
    return runnerInForce().Replace(std::move(runner));
}

const QString &GPrint::Vocabulary()
{
    static const QString words = GSoftkeyModel::Vocabulary(
        12, {{1, "HILFE "}, {2, "FILEOP"}, {4, "CANCEL"}, {5, "PRINT "}, {6, "PREVEW"}, {7, "DESIGN"},
             {11, "FUNKTN"}, {12, "------"}});
    return words;
}

int GPrint::ProjectTypeOf(const QString &path)
{
    int type = kProjectNone;
    if (path.contains(QLatin1String(".lbl")))
        type = kProjectLabel;
    if (path.contains(QLatin1String(".lst")))
        type = kProjectList;
    if (path.contains(QLatin1String(".crd")))
        type = kProjectCard;
    return type;
}

GPrint::GPrint(QWidget *owner) : QDialog(owner), m_savedFieldHelp(G_HELP_FIELD_NUMBER),
      m_savedContextHelp(G_HELP_CONTEXT_NUMBER)
{
    setModal(true);
    placeOverOwner(owner);
    SetPaletteColor(this, QPalette::Window, PanelColour);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *body = new QWidget(this);
    layout->addWidget(body, 1);
    m_templateField = new GPInputVirtual(body);
    m_templateField->setObjectName(QStringLiteral("PrtVorlage"));
    m_templateField->setGeometry(10, 10, 400, 24);
    m_prtFile = new GPrintFile(this);
    m_prtFile->setObjectName(QStringLiteral("PRT_File"));
    m_softkey = new GSoftkey(this);
    m_softkey->setObjectName(QStringLiteral("PRSoft1"));
    m_softkey->SetLblBgColor(kNavy);
    m_softkey->SetApplCmd(Vocabulary());
    m_softkey->SetSKeyMode(QString(Vocabulary().size() / GSoftkeyModel::kWordWidth, QLatin1Char('0')));
    m_softkey->SetOnSoftKeyPress([this](GSoftkey *, int number) { Command(number); });
    layout->addWidget(m_softkey);
    m_msgBar = new GMessageBar(this);
    m_msgBar->setObjectName(QStringLiteral("PRMsg1"));
    layout->addWidget(m_msgBar);
    m_edit = new GInputReal(body);
    m_edit->hide();
    m_hlpFldList = new GHLPFldList(this);
    m_hlpFldList->SetMsgBar(m_msgBar);

    m_prt = new ReportEngine(this);
    m_prt->setObjectName(QStringLiteral("PRT"));
    // Variables reach list lines too; names are not case-sensitive; the
    // editor lists the engine's own variables and sorts the names.
    m_prt->options().addVariablesToFields = true;
    m_prt->options().caseSensitiveNames = false;
    m_prt->options().showPredefinedVariables = true;
    m_prt->options().sortVariables = true;
    m_prt->setDefineVariablesHandler([this](DefineEvent &event) { defineDesignVariables(event); });
    m_prt->setDefineFieldsHandler([this](DefineEvent &event) { defineDesignFields(event); });
}

GPrint::~GPrint()
{
    G_HELP_FIELD_NUMBER = m_savedFieldHelp;
    G_HELP_CONTEXT_NUMBER = m_savedContextHelp;
}

void GPrint::placeOverOwner(QWidget *owner)
{
    if (!owner) {
        resize(800, 300);
        return;
    }
    const QPoint origin = owner->mapToGlobal(QPoint(0, 0));
    const int half = owner->height() / 2;
    setGeometry(QRect(origin.x(), origin.y() + half, owner->width(), std::max(half, 1)));
}

void GPrint::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_softkey->SetDRW(drw);
    m_msgBar->SetDRW(drw);
    m_hlpFldList->SetDRW(drw);
    m_mrkPr.SetDRW(drw);
    m_templateField->SetDRW(drw);
    m_prtFile->SetDRW(drw);
}

GVARDefinition *GPrint::VarServ() const
{
    return m_varServ;
}

GHLPView *GPrint::TextHelp() const
{
    return m_textHelp;
}

void GPrint::SetVarServ(GVARDefinition *varServ)
{
    m_varServ = varServ;
    m_prtFile->SetVarServ(varServ);
    m_hlpFldList->SetVarServ(varServ);
}

QString GPrint::msgText(const QString &code) const
{
    return m_drw ? m_drw->GetMsgText(code) : code;
}

QString GPrint::nativeTemplate() const
{
    return platform::os::nativePath(m_printVorlage);
}

void GPrint::Prepare()
{
    m_return = 0;
    m_finished = false;
    if (m_drw)
        m_templateField->LoadFieldParams(QStringLiteral("000000"), QStringLiteral("IPPRINT"), QString());
    m_softkey->SetSoftkeys(SoftkeySet());
    resolveTemplate();
    m_edit->SetInputVirtual(m_templateField);
    m_edit->SetHlpData(&m_templateField->HlpData());
    m_edit->RememberText();
    matchTypedName();
    setUpFieldHelp(true);
}

void GPrint::ExecutePrint()
{
    Prepare();
    // Exceptions while the window is in charge are shown here.
    GExceptionHandlerGuard guard(ShowException);
    runnerInForce().Run(*this);
}

void GPrint::resolveTemplate()
{
    m_prtFile->ReadPrintFiles();
    m_templateField->SetCaption(m_prtFile->PrtFile);
    m_printVorlage = m_prtFile->DefaultPath();
    m_entries.clear();
    for (int i = 0; i < m_prtFile->Count(); ++i) {
        m_entries.append(m_prtFile->LTST_PrtFile.at(i) + QLatin1Char(';')
                         + msgText(QStringLiteral("UPR01") + m_prtFile->LTST_PrtItem.at(i)) + QLatin1Char(';')
                         + m_prtFile->TemplatePath(i));
    }
    m_templateField->HlpData().HlpList = m_entries;
    m_hlpFldList->Separator = QStringLiteral(";");
    m_projectType = ProjectTypeOf(m_printVorlage);
    m_printMode = prtmMenue;
}

void GPrint::matchTypedName()
{
    const QString typed = m_templateField->Caption().toUpper();
    for (int i = 0; i < m_prtFile->Count(); ++i) {
        if (m_prtFile->LTST_PrtFile.at(i).toUpper() == typed)
            m_printVorlage = m_prtFile->TemplatePath(i);
    }
    // The directory in the template's own form, with its final separator.
    const qsizetype cut = std::max(m_printVorlage.lastIndexOf(QLatin1Char('\\')),
                                   m_printVorlage.lastIndexOf(QLatin1Char('/')));
    m_previewDir = cut >= 0 ? m_printVorlage.left(cut + 1) : QString();
    m_projectType = ProjectTypeOf(m_printVorlage);
}

bool GPrint::setUpFieldHelp(bool opening)
{
    const GHLPData &help = m_templateField->HlpData();
    m_hlpFldList->Verwend = help.HlpVerwend;
    m_hlpFldList->Master = help.HlpMaster;
    m_hlpFldList->Slave = help.HlpSlave;
    bool loaded = true;
    try {
        if (m_drw)
            m_hlpFldList->LoadFieldHelp();
    } catch (const std::exception &error) {
        ShowMessage(QString::fromLocal8Bit(error.what()));
        loaded = false;
    }
    if (!opening || help.HlpFldNb > 0)
        G_HELP_FIELD_NUMBER = help.HlpFldNb;
    if (!opening || help.HlpConNb > 0)
        G_HELP_CONTEXT_NUMBER = help.HlpConNb;
    m_hlpFldList->HlpValList.Clear();
    for (const QString &entry : m_entries)
        m_hlpFldList->HlpValList.AddValue(entry);
    m_hlpFldList->Separator = QStringLiteral(";");
    // The help key is on with two templates or more.
    QString mode = m_softkey->SKeyMode();
    if (!mode.isEmpty())
        mode[kCmdHelp - 1] = m_entries.size() >= 2 ? QLatin1Char('0') : QLatin1Char('1');
    m_softkey->SetSKeyMode(mode);
    return loaded;
}

void GPrint::Command(int number)
{
    switch (number) {
    case kCmdHelp:
        if (m_entries.size() >= 2)
            templateHelp();
        break;
    case kCmdFile:
        fileDialog();
        break;
    case kCmdCancel:
        finish(4);
        break;
    case kCmdPrint:
        matchTypedName();
        runPrint(kPrintToPrinter);
        finish(m_return);
        break;
    case kCmdPreview:
        matchTypedName();
        runPrint(kPrintToPreview);
        finish(m_return);
        break;
    case kCmdDesign:
        matchTypedName();
        design();
        finish(m_return);
        break;
    case kCmdFieldHelp:
        fieldTextHelp(false);
        break;
    case kCmdContextHelp:
        fieldTextHelp(true);
        break;
    case kCmdUp:
    case kCmdDown:
        m_edit->SetInputVirtual(m_templateField);
        setUpFieldHelp(false);
        break;
    case kCmdEnter:
        m_templateField->SetCaption(m_edit->text());
        m_printVorlage = m_edit->text();
        m_edit->RememberText();
        break;
    case kCmdEsc:
        m_return = 0;
        break;
    default:
        break;
    }
}

void GPrint::finish(int result)
{
    m_return = result;
    m_finished = true;
    if (isVisible())
        done(result);
}

void GPrint::reject()
{
}

void GPrint::closeEvent(QCloseEvent *event)
{
    if (!m_finished)
        finish(m_return);
    QDialog::closeEvent(event);
}

void GPrint::templateHelp()
{
    if (!setUpFieldHelp(false))
        return;
    GHLPView view(this);
    view.SetDRW(m_drw);
    view.SetVarServ(m_varServ);
    view.HLPParams().Source = seSysVal;
    view.SetHlpList(m_hlpFldList);
    view.SetHlpType(hlptList);
    // The template entries carry no heading line.
    view.ListWithoutHeading();
    try {
        view.PrepareHelp();
    } catch (const std::exception &error) {
        ShowMessage(QStringLiteral("GetHelp\n") + QString::fromLocal8Bit(error.what()));
        return;
    }
    try {
        view.ExecuteHelp();
    } catch (const std::exception &error) {
        ShowMessage(QStringLiteral("ShowHelp\n") + QString::fromLocal8Bit(error.what()));
        return;
    }
    if (view.Return() == 1 && m_edit->InputVirtual() == m_templateField) {
        const QString picked = view.VA_SelectedValue().toString();
        m_edit->setText(picked);
        m_templateField->SetCaption(picked);
    }
}

void GPrint::fileDialog()
{
    GUiRequest request;
    request.kind = GUiRequest::OpenFile;
    request.filter = QStringLiteral("Print-Files|*.lbl;*.lst;*.crd");
    request.directory = m_previewDir;
    m_printVorlage = GUiService::current().fileDialog(request);
    m_projectType = ProjectTypeOf(m_printVorlage);
    // The chosen path also goes into the template field, so that matching
    // the field against the template list before printing keeps it instead
    // of putting the template named there before back.
    if (!m_printVorlage.isEmpty()) {
        m_templateField->SetCaption(m_printVorlage);
        m_edit->setText(m_printVorlage);
        m_edit->RememberText();
    }
}

void GPrint::fieldTextHelp(bool context)
{
    if (!m_textHelp) {
        m_textHelp = new GHLPView(this);
        m_textHelp->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    GHLPView &view = *m_textHelp;
    view.SetDRW(m_drw);
    view.SetVarServ(m_varServ);
    view.HLPParams().Source = seSysDoc;
    view.HLPParams().HlpNr = m_templateField->HlpData().HlpFldNb;
    view.HLPParams().ConNr = m_templateField->HlpData().HlpConNb;
    view.SetHlpList(m_hlpFldList);
    view.SetHlpType(context ? hlptConText : hlptFieldText);
    view.PrepareHelp();
    view.ExecuteHelp();
}
