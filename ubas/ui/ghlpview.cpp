#include "ghlpview.h"

#include "gdatagrid.h"
#include "gdbgrid.h"
#include "gdsadmparam.h"
#include "gdsdocrecord.h"
#include "gerrors.h"
#include "ghlpfldlist.h"
#include "ginfoshowwin.h"
#include "ginputtypes.h"
#include "gmessagebar.h"
#include "gmodalrunner.h"
#include "gsoftkey.h"
#include "gsoftkeyhelp.h"
#include "guiservice.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/rtf/rtfreader.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

GModalRunner<GHLPView> &viewRunner()
{
    static GModalRunner<GHLPView> runner([](GHLPView &view) { view.exec(); });
    return runner;
}

QString paramText(GHLPFldList *list, const QString &name)
{
    if (!list)
        return QString();
    GParam *param = nullptr;
    if (!list->Pal().FindParam(name, QString(), param, 0) || !param)
        return QString();
    return param->Value.toString().trimmed();
}

}  // namespace

GHLPViewRunner SetHlpViewRunner(GHLPViewRunner runner)
{
    return viewRunner().Replace(std::move(runner));
}

const QString &GHLPView::Vocabulary()
{
    static const QString words = GSoftkeyModel::Vocabulary(
        12, {{kCmdHelp, "HILFE "}, {kCmdCancel, "CANCEL"}, {kCmdPrint, "PRINT "}, {kCmdExecute, "EXECUT"},
             {kCmdInform, "INFORM"}});
    return words;
}

GHLPView::GHLPView(QWidget *owner)
    : QDialog(owner), AdmVerwend(G_VERWEND_GEN), m_doc(std::make_unique<GDSDocRecord>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_text = new QTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->hide();
    layout->addWidget(m_text, 1);

    m_dataGrid = new GDBGrid(this);
    m_dataGrid->SetInpDir(ingNone);
    m_dataGrid->hide();
    layout->addWidget(m_dataGrid, 1);
    connect(m_dataGrid, &QAbstractItemView::doubleClicked, this, [this] {
        takeOver(kCmdExecute);
    });

    m_listGrid = new GDataGrid(this);
    m_listGrid->hide();
    layout->addWidget(m_listGrid, 1);
    connect(m_listGrid, &QAbstractItemView::doubleClicked, this, [this] {
        takeOver(kCmdExecute);
    });

    m_msgBar = new GMessageBar(this);
    layout->addWidget(m_msgBar);
    m_softkey = new GSoftkey(this);
    m_softkey->SetLblBgColor(0x800000);  // navy
    layout->addWidget(m_softkey);
    m_softkey->SetOnSoftKeyPress([this](GSoftkey *, int index) { Command(index); });
    m_keyClock.start();
    m_softkey->SetOnKeyPress([this](GSoftkey *, int code) { TypeKey(code, m_keyClock.elapsed()); });
    m_listGrid->SetMsgBar(m_msgBar);
    m_dataGrid->SetMsgBar(m_msgBar);
    m_listGrid->installEventFilter(this);
    m_dataGrid->installEventFilter(this);

    placeOverOwner(owner);
}

GHLPView::~GHLPView() = default;

void GHLPView::placeOverOwner(QWidget *owner)
{
    if (!owner)
        return;
    QRect bounds = owner->window()->geometry();
    // A tall owner keeps its upper half visible.
    if (bounds.height() > 350)
        bounds = QRect(bounds.left(), bounds.top() + bounds.height() / 2, bounds.width(), bounds.height() / 2);
    setGeometry(bounds.left(), bounds.top(), std::max(bounds.width(), kMinWidth), bounds.height());
}

void GHLPView::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_softkey->SetDRW(drw);
    m_msgBar->SetDRW(drw);
    m_listGrid->SetDRW(drw);
    m_dataGrid->SetDRW(drw);
    m_doc->SetDRW(drw);
}

QString GHLPView::msgText(const QString &code) const
{
    return m_drw ? m_drw->GetMsgText(code) : code;
}

void GHLPView::PrepareHelp()
{
    m_msgBar->ShowDate();
    m_finished = false;
    switch (m_hlpType) {
    case hlptFieldText:
        showDocText(QStringLiteral("HILFE-FELD"), m_params.HlpNr);
        break;
    case hlptConText:
        showDocText(QStringLiteral("HILFE-CONTEXT"), m_params.ConNr);
        break;
    case hlptTable:
        lookupTable();
        break;
    case hlptList:
        fillList();
        break;
    default:
        break;
    }
}

void GHLPView::showDocText(const QString &key, int number)
{
    m_modal = false;
    m_softkey->SetKeyCharOnly(false);
    m_caption = msgText(QStringLiteral("U0000") + key);
    m_doc->Source = m_params.Source;
    if (m_params.HlpNr == 0 && !m_params.Fach.isEmpty()) {
        m_doc->Archiv = m_params.Archiv;
        m_doc->Regal = m_params.Regal;
        m_doc->Fach = m_params.Fach;
    }
    // Without a number the reader looks the document up by its address.
    m_doc->HlpNr = number > 0 ? number : 0;
    if (m_drw)
        m_doc->ReadDocText();
    const QString text = m_doc->HlpText().join(QLatin1Char('\n'));
    // Rich text may follow blank lines; the reader takes it from its head.
    if (!platform::rtf::readRtf(text.trimmed(), *m_text->document()))
        m_text->setPlainText(text);
    m_listGrid->hide();
    m_dataGrid->hide();
    m_text->show();
}

void GHLPView::ListWithoutHeading()
{
    m_listWithoutHeading = true;
}

void GHLPView::fillList()
{
    m_modal = true;
    m_softkey->SetKeyCharOnly(true);
    m_caption = msgText(QStringLiteral("U0000HILFE-SOURCE"));
    m_searchText.clear();
    GDataGrid &grid = *m_listGrid;
    grid.SetMsgArg(MsgArg);
    if (m_drw) {
        grid.LoadGridParams(QStringLiteral("000000"), QStringLiteral("HLPBOX"), QStringLiteral("GRID"));
        if (m_hlpList)
            grid.LoadColumnParams(QStringLiteral("000000"), m_hlpList->ListType, QStringLiteral("COLUMNFIELD"));
    }
    QList<QStringList> rows;
    if (m_hlpList) {
        const QString separator = m_hlpList->Separator.isEmpty() ? QStringLiteral("%%") : m_hlpList->Separator;
        for (int i = 0; i < m_hlpList->HlpValList.Count(); ++i)
            rows.append(m_hlpList->HlpValList.GetValue(i).toString().split(separator));
    }
    grid.SetFixedRows(0);
    // Values without a heading line set the columns after the layout did.
    if (m_listWithoutHeading && !rows.isEmpty())
        grid.SetColCount(int(rows.first().size()));
    if (!rows.isEmpty() && rows.first().size() != grid.ColCount()) {
        // The first entry is a heading line: it names the columns it adds.
        const int configured = grid.ColCount();
        const QStringList heading = rows.takeFirst();
        grid.SetColCount(int(heading.size()));
        grid.SetRowCount(std::max(grid.RowCount(), 1));
        for (int col = configured; col < heading.size(); ++col)
            grid.SetCells(col, 0, heading.at(col));
    }
    grid.SetRowCount(int(rows.size()) + 1);
    for (int row = 0; row < rows.size(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col)
            grid.SetCells(col, row + 1, col < rows.at(row).size() ? rows.at(row).at(col) : QString());
    }
    // The viewer takes its size only when it is shown: the screen bounds a column.
    grid.FitUnsetColumns(screen()->availableGeometry().width());
    // A list of one column keeps it selectable: with every column fixed
    // no row could be chosen.
    grid.SetFixedCols(std::min(grid.FixedCols(), std::max(0, grid.ColCount() - 1)));
    if (grid.RowCount() > 1) {
        grid.SetFixedRows(1);
        grid.SetRow(1);
        grid.SetCol(0);
    }
    m_text->hide();
    m_dataGrid->hide();
    grid.show();
}

void GHLPView::ExecuteHelp()
{
    switch (m_hlpType) {
    case hlptFile:
        runFileDialog();
        return;
    case hlptColor:
        runColourDialog();
        if (m_return == -1)
            showViewer();
        return;
    default:
        showViewer();
    }
}

void GHLPView::showViewer()
{
    setWindowTitle(m_caption);
    // Inside the work area, when the start-up has measured one.
    if (G_WORK_AREA.right > G_WORK_AREA.left && G_WORK_AREA.bottom > G_WORK_AREA.top) {
        int left = x();
        int top = y();
        int w = width();
        int h = height();
        FitPopupRect(left, top, w, h, w, h);
        setGeometry(left, top, w, h);
    }
    m_softkey->SetApplCmd(Vocabulary());
    m_softkey->SetSoftkeys(SoftkeySet());
    applyTextColour();
    if (m_modal)
        viewRunner().Run(*this);
    else
        show();
}

void GHLPView::runFileDialog()
{
    hide();
    m_return = -1;
    GUiRequest request;
    request.kind = GUiRequest::OpenFile;
    request.directory = paramText(m_hlpList, QStringLiteral("PATH"));
    if (request.directory.isEmpty())
        request.directory = G_PATH_WORK;
    request.filter = paramText(m_hlpList, QStringLiteral("EXTENSION"));
    if (request.filter.isEmpty())
        request.filter = QStringLiteral("*.*");
    const QString file = GUiService::current().fileDialog(request);
    if (file.isEmpty())
        return;
    const QString returnType = paramText(m_hlpList, QStringLiteral("RETURNTYPE")).toUpper();
    if (returnType == QLatin1String("PATH"))
        m_selectedValue = GetFileDir(file);
    else if (returnType == QLatin1String("FILE"))
        m_selectedValue = GetFileNamePart(file);
    else if (returnType == QLatin1String("FILEONLY"))
        m_selectedValue = GetFileBaseName(file);
    else
        m_selectedValue = file;
    m_return = 1;
}

void GHLPView::runColourDialog()
{
    m_return = -1;
    QString current = m_selectedValue.toString();
    if (current.isEmpty())
        current = QStringLiteral("0");
    const std::optional<quint32> colour = GUiService::current().colourDialog(StrToColor(current), m_caption);
    if (!colour)
        return;
    m_selectedValue = QStringLiteral("$%1").arg(*colour, 8, 16, QLatin1Char('0')).toUpper();
    m_return = 1;
}

void GHLPView::Command(int number)
{
    switch (number) {
    case kCmdHelp:
        m_msgBar->ShowMessageInBar(InfoLine(), 0, msInfo);
        break;
    case kCmdInform:
        openInfo();
        break;
    case kCmdPrint:
        printContent();
        break;
    case kCmdCancel:
    case kCmdExecute:
    case kCmdEnter:
    case kCmdEsc:
        takeOver(number);
        break;
    default:
        break;
    }
}

void GHLPView::takeOver(int command)
{
    m_params.Fach.clear();
    m_params.HlpNr = 0;
    m_return = 0;
    if ((command == kCmdExecute || command == kCmdEnter) && m_hlpType == hlptTable) {
        const QVariant value = selectedTableValue();
        if (value.isValid()) {
            m_selectedValue = value;
            m_return = 1;
        }
    }
    if ((command == kCmdExecute || command == kCmdEnter) && m_hlpType == hlptList) {
        const int row = m_listGrid->Row();
        if (row >= 1 && row < m_listGrid->RowCount()) {
            m_selectedValue = m_listGrid->Cells(0, row);
            m_return = 1;
        }
    }
    m_finished = true;
    if (m_modal && isVisible())
        done(m_return);
    else
        hide();
}

void GHLPView::reject()
{
    takeOver(kCmdEsc);
}

// Characters typed on a grid are the viewer's typed search, which the bar
// has already run; the grid's own search would move on to the next row
// beginning with them.
bool GHLPView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_dataGrid || watched == m_listGrid)) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty() && text.at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void GHLPView::TypeKey(int keyCode, qint64 msecs)
{
    if (keyCode < 48 || keyCode > 90)
        return;
    m_msgBar->ShowDate();
    const QChar key(keyCode);
    if (m_lastKeyTime >= 0 && msecs >= m_lastKeyTime && msecs - m_lastKeyTime <= kTypingInterval)
        m_searchText += key;
    else
        m_searchText = key;
    m_lastKeyTime = msecs;
    if (m_hlpType == hlptList)
        searchList();
    else if (m_hlpType == hlptTable)
        searchTable();
}

void GHLPView::searchList()
{
    for (int row = 1; row < m_listGrid->RowCount(); ++row) {
        const QString cell = m_listGrid->Cells(0, row);
        if (G_DBG_APLOPTION)
            m_msgBar->ShowMessageInBar(QStringLiteral("Cell:") + cell + QStringLiteral("Val:") + m_searchText, 0,
                                       msInfo);
        if (cell.left(m_searchText.size()).toUpper() == m_searchText) {
            m_listGrid->SetRow(row);
            return;
        }
    }
}

QString GHLPView::InfoLine() const
{
    switch (m_hlpType) {
    case hlptFieldText:
    case hlptConText:
        return QStringLiteral("HlpNr: %1 Archiv: %2 Regal: %3 Fach: %4")
            .arg(m_doc->HlpNr)
            .arg(m_doc->Archiv, m_doc->Regal, m_doc->Fach);
    case hlptTable: {
        if (!m_hlpList)
            return QString();
        QString line = QStringLiteral("Verwend: ") + m_hlpList->Verwend + QStringLiteral(" Master: ") +
                       m_hlpList->Master + QStringLiteral(" Slave: ") + m_hlpList->Slave +
                       QStringLiteral("  --- Tables: ") + m_hlpList->DstTable.value(0) + QStringLiteral(" Fields: ");
        for (int i = 0; i < m_hlpList->DstFieldComp.size(); ++i) {
            const QString value = i < m_hlpList->DstFieldVal.Count() ? m_hlpList->DstFieldVal.GetValue(i).toString()
                                                                     : QString();
            line += m_hlpList->DstFieldComp.at(i) + QStringLiteral(" = ") + value + QStringLiteral(" ; ");
        }
        return line;
    }
    case hlptList:
        return QStringLiteral("Listtype: ") + (m_hlpList ? m_hlpList->ListType : QString());
    default:
        return QString();
    }
}

void GHLPView::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (width() < kMinWidth)
        resize(kMinWidth, height());
}

void GHLPView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_hlpType == hlptList)
        m_listGrid->setFocus();
    else if (m_hlpType == hlptTable)
        m_dataGrid->setFocus();
    else
        m_text->setFocus();
}

void GHLPView::applyTextColour()
{
    if (!m_drw || !m_drw->Active())
        return;
    GDSAdmParam store;
    store.SetOwner(this);
    store.SetDRW(m_drw);
    store.Clear();
    store.Verwend = AdmVerwend;
    store.Master = AdmMaster;
    store.First = true;
    // Every record of the set may carry the colour; the last one wins.
    for (;;) {
        store.ReadParamRecord();
        if (!store.Found)
            break;
        store.First = false;
        for (const QString &line : std::as_const(store.IniValue)) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals < 0 || line.left(equals).trimmed().toUpper() != QLatin1String("BGCOLOR"))
                continue;
            const QColor colour = ColorToQColor(StrToColor(line.mid(equals + 1).trimmed()));
            if (!colour.isValid())
                continue;
            QPalette palette = m_text->palette();
            palette.setColor(QPalette::Base, colour);
            m_text->setPalette(palette);
        }
    }
}

void GHLPView::openInfo()
{
    try {
        // Owned by the viewer; freed when the user closes it.
        auto *info = new GInfoShowWin(this);
        info->setAttribute(Qt::WA_DeleteOnClose);
        m_info = info;
        info->ShowInfo();
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        // A missing picture: the viewer stays and says why.
        ShowMessage(e.message());
    }
}

void GHLPView::CallHelp(const QString &helpFile)
{
    GHelpRequest request;
    request.HelpFile = helpFile;
    StartSoftkeyHelp(request);
}

GInfoShowWin *GHLPView::InfoWindow() const
{
    return m_info;
}
