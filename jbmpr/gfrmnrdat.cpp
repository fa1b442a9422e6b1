#include "gfrmnrdat.h"

#include "gdatagrid.h"
#include "gdrw.h"
#include "geditcontrols.h"
#include "gerrors.h"
#include "gescapekeeper.h"
#include "gexceptionhandler.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmodalrunner.h"
#include "gmsgproc.h"
#include "gpinputvirtual.h"
#include "gsoftkey.h"
#include "gsoftkeymodel.h"
#include "gtextdatei.h"
#include "gvardefinition.h"
#include "gwindowstyle.h"
#include "ubasini.h"

#include "platform/os/registryfile.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

void runModal(GFRMNrDat &window)
{
    window.exec();
}

GModalRunner<GFRMNrDat> &runnerInForce()
{
    static GModalRunner<GFRMNrDat> runner(runModal);
    return runner;
}

const char *const kFieldNames[] = {"IPNRFILE", "IPSERIEVON", "IPSERIEBIS"};
const QString kUsage = QStringLiteral("000000");

bool settingIsOn(const QString &value)
{
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes")
        || v == QLatin1String("on");
}

}  // namespace

GFRMNrDatRunner SetNrDatRunner(GFRMNrDatRunner runner)
{
    return runnerInForce().Replace(std::move(runner));
}

const QString &GFRMNrDat::CommandWords()
{
    static const QString words =
        QStringLiteral("HILFE -----,-----,CANCEL-----,-----,-----,DELETE-----,SWITCHEXECUT------");
    return words;
}

GFRMNrDat::GFRMNrDat(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GFRMNrDat"));
    setModal(true);
    // Esc is none of the window's commands: only CANCEL and EXECUT close it,
    // so the list being edited is not dropped by a stray Esc.
    KeepOpenOnEscape(*this);
    const QRect place = owner ? owner->geometry() : QRect();
    setGeometry(place.left(), place.top(), place.width(), 600);
    resize(1020, 600);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("NrDatBody"));
    layout->addWidget(body, 1);

    m_softkey = new GSoftkey(this);
    m_softkey->setObjectName(QStringLiteral("NrDatSoftkey"));
    m_softkey->SetLblBgColor(GCLNAVY);
    m_softkey->SetApplCmd(CommandWords());
    m_keyMode = QString(CommandWords().size() / GSoftkeyModel::kWordWidth, QLatin1Char('0'));
    m_softkey->SetSKeyMode(m_keyMode);
    m_softkey->SetOnSoftKeyPress([this](GSoftkey *, int number) { Command(number); });
    m_softkey->SetOnKeyPress([this](GSoftkey *, int) { m_msgBar->ShowDate(); });
    m_msgBar = new GMessageBar(this);
    m_msgBar->setObjectName(QStringLiteral("NrDatMessageBar"));

    m_helpList = new GHLPFldList(this);
    m_listFile = std::make_unique<GTextDatei>();
    for (int i = 0; i < 3; ++i) {
        auto *field = new GPInputVirtual(body);
        field->setObjectName(QString::fromLatin1(kFieldNames[i]));
        field->SetObjNumber(i + 1);
        field->SetBounds(20, 30 + i * 50, 400, 21);
        field->installEventFilter(this);
        m_inputs[i] = field;
    }
    m_edit = new GInputReal(body);
    m_edit->hide();

    m_grid = new GDataGrid(this);
    m_grid->setObjectName(QStringLiteral("LTDG_NrDat"));
    m_grid->SetColCount(3);
    m_grid->SetRowCount(2);
    m_grid->SetFixedRows(1);
    m_grid->SetFixedCols(1);
    m_grid->SetOptions(GGridOption::FixedVertLine | GGridOption::FixedHorzLine | GGridOption::VertLine
                       | GGridOption::HorzLine | GGridOption::Editing);
    m_grid->setFixedSize(600, 300);
    // Widths until the list's parameter set gives its own.
    m_grid->SetColWidths(0, 40);
    m_grid->SetColWidths(1, 300);
    m_grid->SetColWidths(2, 240);
    m_grid->hide();
    connect(m_grid, &QAbstractItemView::clicked, this, [this] { enterGrid(); });
    // A click that gives the grid the focus off any cell (below the last
    // row) makes it the place as well.
    m_grid->installEventFilter(this);
    auto *gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(20, 0, 0, 0);
    gridRow->addWidget(m_grid);
    gridRow->addStretch(1);
    layout->addLayout(gridRow);
    layout->addWidget(m_msgBar);
    layout->addWidget(m_softkey);

    m_msgBar->ResetBar();
    m_combinedSeries = settingIsOn(platform::os::registry().settings.value(CombinedSeriesSetting()));
    m_state = kStateFrom;
}

GFRMNrDat::~GFRMNrDat() = default;

void GFRMNrDat::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_softkey->SetDRW(drw);
    m_msgBar->SetDRW(drw);
    m_helpList->SetDRW(drw);
    m_helpList->SetMsgBar(m_msgBar);
    m_grid->SetDRW(drw);
    m_grid->SetMsgBar(m_msgBar);
    for (GPInputVirtual *field : m_inputs)
        field->SetDRW(drw);
}

void GFRMNrDat::SetVarServ(GVARDefinition *varServ)
{
    m_varServ = varServ;
    m_helpList->SetVarServ(varServ);
}

GPInputVirtual *GFRMNrDat::Input(int object) const
{
    return object >= kStateFile && object <= kStateTo ? m_inputs[object - 1] : nullptr;
}

QString GFRMNrDat::variable(const QString &name)
{
    return m_varServ ? m_varServ->GetVariable(name).toString() : QString();
}

void GFRMNrDat::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Activate();
}

void GFRMNrDat::Activate()
{
    if (m_activated)
        return;
    m_activated = true;
    m_handler = std::make_unique<GExceptionHandlerGuard>([this](const std::exception &error) {
        setVisible(true);
        GMSGText message;
        message.SetDRW(m_drw);
        const auto *known = dynamic_cast<const GError *>(&error);
        MsgShowError(message, known ? known->message() : QString::fromUtf8(error.what()), 0, msNachricht,
                     QString());
    });

    LoadColourScheme(this, m_drw, QStringLiteral("004000"));
    SetPaletteColor(this, QPalette::Window, PanelColour);
    setAutoFillBackground(true);
    m_softkey->SetSoftkeys(SoftkeySet());

    for (int i = 0; i < 3; ++i) {
        m_inputs[i]->LoadFieldParams(kUsage, QString::fromLatin1(kFieldNames[i]), QString());
        m_inputs[i]->PlaceDescriptor();
    }
    m_grid->LoadGridParams(kUsage, QStringLiteral("NRDATLIST"), QStringLiteral("GRID"));
    m_grid->LoadColumnParams(kUsage, QStringLiteral("NRDATLIST"), QStringLiteral("COLUMNFIELD"));
    m_grid->show();

    m_inputs[0]->SetCaption(variable(QStringLiteral("$GVXANRDAT")));
    LoadNrFile();
    moveTo(kStateFile);
}

// ---- Places ---------------------------------------------------------------

void GFRMNrDat::moveTo(int state)
{
    if (state == kStateGrid) {
        enterGrid();
        m_grid->setFocus();
        return;
    }
    GPInputVirtual *field = Input(state);
    if (!field)
        return;
    m_edit->SetInputVirtual(field);
    m_edit->SetFocus();
    enterField(state);
}

void GFRMNrDat::enterField(int object)
{
    GPInputVirtual *field = Input(object);
    m_edit->RememberText();
    m_state = object;
    const GHLPData &help = field->HlpData();
    m_fieldHelpNumber = help.HlpFldNb;
    m_contextHelpNumber = help.HlpConNb;
    loadHelp(help);
}

void GFRMNrDat::loadHelp(const GHLPData &help)
{
    m_helpList->Verwend = help.HlpVerwend;
    m_helpList->Master = help.HlpMaster;
    m_helpList->Slave = help.HlpSlave;
    m_helpList->LoadFieldHelp();
    if (m_helpList->HlpType() == hlptList)
        for (const QString &entry : help.HlpList)
            m_helpList->HlpValList.AddValue(entry);
    // The help key is on only where a definition has an entry.
    m_keyMode[kCmdHelp - 1] = m_helpList->FoundCount() == tfcNone ? QLatin1Char('1') : QLatin1Char('0');
    m_softkey->SetSKeyMode(m_keyMode);
}

void GFRMNrDat::enterGrid()
{
    m_edit->SetInputVirtual(nullptr);
    m_state = kStateGrid;
    m_fieldHelpNumber = kGridHelpNumber;
    // A configured column brings its own help; otherwise the help of the
    // field left last stays.
    const GDGColumnObjects *column = m_grid->Columns().Items(m_grid->Col());
    if (column && !column->HlpData.HlpMaster.isEmpty())
        loadHelp(column->HlpData);
}

void GFRMNrDat::nextPlace(int from)
{
    switch (from) {
    case kStateFile:
    case kStateFrom:
    case kStateTo:
        moveTo(from + 1);
        return;
    default:
        break;
    }
    if (m_grid->Row() == m_grid->RowCount() - 1) {
        addGridRow();
        m_grid->SetRow(m_grid->RowCount() - 1);
    }
    moveTo(kStateGrid);
}

void GFRMNrDat::previousPlace()
{
    switch (m_state) {
    case kStateFile:
        moveTo(kStateGrid);
        break;
    case kStateFrom:
    case kStateTo:
        moveTo(m_state - 1);
        break;
    default:
        break;
    }
}

void GFRMNrDat::takeEditorText(int state)
{
    if (state < kStateFile || state > kStateTo || !m_edit->IsChanged())
        return;
    m_edit->RememberText();
    Input(state)->SetCaption(m_edit->text());
    if (state == kStateFile)
        LoadNrFile();
}

// ---- Commands -------------------------------------------------------------

void GFRMNrDat::Command(int number)
{
    switch (number) {
    case kCmdHelp:
        runFieldHelp();
        break;
    case kCmdCancel:
        AbortCode = 4;
        finish(QDialog::Rejected);
        break;
    case kCmdDelete:
        DeleteRow();
        break;
    case kCmdSwitch:
        moveTo(m_state == kStateGrid ? kStateFrom : kStateGrid);
        break;
    case kCmdExecute:
        SaveNrFile();
        break;
    case kCmdFieldText:
        showHelpText(false);
        break;
    case kCmdContextText:
        showHelpText(true);
        break;
    case kCmdUp:
        previousPlace();
        break;
    case kCmdDown:
        nextPlace(m_state);
        break;
    case kCmdEnter: {
        // The place the text was typed in decides where Enter goes on, even
        // when taking it loaded the list anew.
        const int state = m_state;
        takeEditorText(state);
        if (state == kStateTo)
            ScanSeriesFiles();
        nextPlace(state);
        break;
    }
    default:
        break;
    }
}

void GFRMNrDat::runFieldHelp()
{
    if (m_helpList->HlpType() == hlptNo)
        return;
    GHLPView view(this);
    view.SetDRW(m_drw);
    view.SetVarServ(m_varServ);
    view.SetHlpList(m_helpList);
    view.SetHlpType(m_helpList->HlpType());
    view.HLPParams().HlpNr = m_fieldHelpNumber;
    view.HLPParams().ConNr = m_contextHelpNumber;
    view.PrepareHelp();
    view.ExecuteHelp();
    if (view.Return() != 1)
        return;
    const QString value = view.VA_SelectedValue().toString();
    switch (m_state) {
    case kStateFile:
        m_inputs[0]->SetCaption(value);
        m_edit->setText(value);
        break;
    case kStateFrom:
    case kStateTo:
        m_edit->setText(GetFileNamePart(value));
        break;
    case kStateGrid:
        m_grid->SetCells(m_grid->Col(), m_grid->Row(), GetFileNamePart(value));
        break;
    default:
        break;
    }
}

void GFRMNrDat::showHelpText(bool context)
{
    if (!m_textView) {
        m_textView = new GHLPView(this);
        m_textView->SetDRW(m_drw);
        m_textView->SetVarServ(m_varServ);
    }
    m_textView->SetHlpType(context ? hlptConText : hlptFieldText);
    m_textView->HLPParams().HlpNr = m_fieldHelpNumber;
    m_textView->HLPParams().ConNr = m_contextHelpNumber;
    m_textView->PrepareHelp();
    m_textView->ExecuteHelp();
}

void GFRMNrDat::finish(int result)
{
    m_finished = true;
    done(result);
}

bool GFRMNrDat::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason && m_state != kStateGrid)
        enterGrid();
    if (event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 3; ++i)
            if (watched == m_inputs[i])
                moveTo(i + 1);
    return QDialog::eventFilter(watched, event);
}

int RunNrDatEditor(QWidget *owner, GDRW *drw, GVARDefinition *varServ)
{
    GFRMNrDat window(owner);
    window.SetDRW(drw);
    window.SetVarServ(varServ);
    runnerInForce().Run(window);
    return 0;
}
