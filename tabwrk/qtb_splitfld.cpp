#include "qtb_splitfld.h"

#include "gdatagrid.h"
#include "gdrw.h"
#include "gdslog.h"
#include "gdsreadtab.h"
#include "gdsreadvonbis.h"
#include "gerrors.h"
#include "gescapekeeper.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "gmessagebar.h"
#include "gmodalrunner.h"
#include "gmsgproc.h"
#include "gparams.h"
#include "gsoftkey.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include <QVBoxLayout>

#include <algorithm>

const QString QTB_SPLITFLD::CmdWords = QStringLiteral(
    "HILFE MRKVONMRKBISCANCEL-----,-----,-----,-----,-----,-----,FUNKTN------");

namespace {
const QString kModule = QStringLiteral("001001");
constexpr int kValueLength = 255;

GModalRunner<QTB_SPLITFLD> &splitEditRunner()
{
    static GModalRunner<QTB_SPLITFLD> runner([](QTB_SPLITFLD &editor) { editor.exec(); });
    return runner;
}
}  // namespace

GSplitEditRunner SetSplitEditRunner(GSplitEditRunner runner)
{
    return splitEditRunner().Replace(std::move(runner));
}

QTB_SPLITFLD::QTB_SPLITFLD(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("QTB_SPLITFLD"));
    // Esc is none of the editor's commands: only CANCEL and FUNKTN close it,
    // so edits are not dropped by a stray Esc.
    KeepOpenOnEscape(*this);
    if (owner) {
        const QRect frame = owner->geometry();
        setGeometry(frame.left(), frame.top() + frame.height() / 2, frame.width(), frame.height() / 2);
    }
    m_exceptionGuard.emplace([this](const std::exception &error) {
        GMSGText message;
        message.SetDRW(m_drw);
        message.Text = QString::fromUtf8(error.what());
        message.Status = msNachricht;
        MsgShow(message);
    });
    m_hlpList = std::make_unique<GHLPFldList>(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_grid = new GDataGrid(this);
    m_grid->setObjectName(QStringLiteral("LTDG_SPLFLD"));
    m_grid->hide();
    layout->addWidget(m_grid, 1);
    m_msgBar = new GMessageBar(this);
    m_msgBar->setObjectName(QStringLiteral("CMSG_SPLFLD"));
    layout->addWidget(m_msgBar);
    m_softkey = new GSoftkey(this);
    m_softkey->setObjectName(QStringLiteral("CSFK_SPLFLD"));
    m_softkey->SetLblBgColor(GCLNAVY);
    m_softkey->SetOnSoftKeyPress([this](GSoftkey *, int command) { SoftKeyPress(command); });
    layout->addWidget(m_softkey);

    connect(m_grid->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &cell) {
                if (!m_filling)
                    SetEditText(cell.column(), cell.row(), m_grid->Cells(cell.column(), cell.row()));
            });
    // Each opening of the cell editor asks for the edit text, also a second
    // one on the cell just edited: the old value is then what it holds now.
    connect(m_grid, &GDataGrid::cellEditorOpened, this, [this](int col, int row) {
        if (!m_filling)
            GetEditText(col, row);
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &cell) {
                if (!m_filling && cell.isValid())
                    SelectCell(cell.column(), cell.row());
            });
}

QTB_SPLITFLD::~QTB_SPLITFLD()
{
    if (m_log)
        m_log->WriteLog(QStringLiteral("LOG"), QStringLiteral("END"), kModule, QStringLiteral("QTB_SPLITFLD.Destroy"),
                        QStringLiteral("Ende qtb003"));
}

void QTB_SPLITFLD::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_softkey->SetDRW(drw);
    m_msgBar->SetDRW(drw);
    m_grid->SetDRW(drw);
    m_grid->SetMsgBar(m_msgBar);
    m_hlpList->SetDRW(drw);
    m_hlpList->SetMsgBar(m_msgBar);
    m_mrkVB.SetDRW(drw);
}

void QTB_SPLITFLD::SetVarServ(GVARDefinition *varServ)
{
    m_varServ = varServ;
    m_hlpList->SetVarServ(varServ);
}

void QTB_SPLITFLD::Prepare()
{
    setWindowTitle(QStringLiteral("TestHeadLine"));
    const QString from = m_mrkVB.MVon.Count() > 0 ? m_mrkVB.MVon.GetValue(0).toString() : QString();
    if (m_log)
        m_log->WriteLog(QStringLiteral("LOG"), QStringLiteral("START"), QStringLiteral("001001-qtb003"),
                        QStringLiteral("QTB_SPLITFLD.FormCreate"),
                        QStringLiteral("Start qtb003\r\n \u00C4ndern von: ") + from);
    int left = x();
    int top = y();
    int w = width();
    int h = height();
    // Its own size as the anchor: the editor stays on the owner's lower half
    // and only moves as far as it must to lie inside the work area.
    FitPopupRect(left, top, w, h, w, h);
    setGeometry(left, top, w, h);

    m_softkey->SetIMGList(m_imgList);
    m_softkey->SetApplCmd(CmdWords);
    m_softkey->SetSoftkeys(QStringLiteral("TABWR03"));
    fillGrid();
    m_grid->show();
}

void QTB_SPLITFLD::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_grid->setFocus();
}

void QTB_SPLITFLD::RunSplitEdit()
{
    Prepare();
    if (!ViewModal)
        show();
    else
        splitEditRunner().Run(*this);
}

void QTB_SPLITFLD::fillGrid()
{
    m_filling = true;
    m_grid->LoadGridParams(kModule, QStringLiteral("TABEDIT"), QStringLiteral("GRID"));
    m_grid->SetOptions(m_grid->Options() | GGridOption::Editing);
    m_grid->SetFixedExtern(kFixedColumns);
    const QString tab = m_mrkVB.MVon.Count() > 0 ? m_mrkVB.MVon.GetValue(0).toString().trimmed() : QString();
    if (!m_grid->LoadColumnParams(QStringLiteral("REC000"), tab, QStringLiteral("COLUMNFIELD"))) {
        // Without a layout only the three key columns show.
        m_grid->SetColCount(kFixedColumns);
        m_grid->SetFixedCols(kFixedColumns);
        m_grid->SetRowCount(1);
    }
    m_grid->SetCells(0, 0, tab);

    // The range is read on the range channels: the caller's channels (its
    // grid's table among them) keep their rows and positions.
    GDSReadVonBis reader(this);
    reader.SetDRW(m_drw);
    reader.TableName = TableName;
    reader.AliasName = AliasName;
    reader.KanalSource = seVBSource;
    reader.KanalDestin = seVBDest;
    reader.SetMrk(m_mrkVB);
    reader.Source = troTable;
    reader.AccessKind = atTable;
    reader.Sender = this;
    reader.Search.SetSearch(seVBSource, 0, 1, 1, 0, 0);
    const int channel = SourceChannel(seVBSource);
    const int fixedRows = m_grid->FixedRows();
    // The rows are the range's: a range without rows shows only the titles,
    // not the empty rows a new grid starts with.
    m_grid->SetRowCount(fixedRows);
    m_rowTabs.clear();
    m_rowValues.clear();
    int i = 0;
    for (reader.ReadNextInRange(); reader.Ende != 5; reader.ReadNextInRange()) {
        const int r = fixedRows + i;
        if (m_grid->RowCount() < r + 1)
            m_grid->SetRowCount(r + 1);
        m_grid->SetCells(0, r, QString::number(i + 1));
        m_rowTabs.append(m_drw->GetFieldValue(channel, QStringLiteral("tab"), -1).toString().trimmed());
        // The argument is a key: shown as stored (only the one blank that
        // stands for an empty value goes), so the save finds the same row.
        const QString argument = m_drw->GetFieldValue(channel, QStringLiteral("tab_arg"), -1).toString();
        m_grid->SetCells(1, r, argument == QLatin1String(" ") ? QString() : argument);
        m_grid->SetCells(2, r, m_drw->GetFieldValue(channel, QStringLiteral("lfdnr"), -1).toString().trimmed());
        const QString value = m_drw->GetFieldValue(channel, QStringLiteral("funktion"), -1).toString();
        m_rowValues.append(value);
        for (int c = kFixedColumns; c < m_grid->ColCount(); ++c)
            if (const GDGColumnObjects *column = m_grid->Columns().Items(c))
                m_grid->SetCells(c, r, CopyFromTo(value, column->IPImage.Num1, column->IPImage.Num2));
        m_grid->SetRowCount(r + 1);
        ++i;
        reader.Search.Dir = 2;
    }
    // The walk is let go: a statement left running holds the database as it
    // was, and the save would read the rows without what other programs
    // changed meanwhile.
    m_drw->CloseChannel(channel);
    m_filling = false;
}

void QTB_SPLITFLD::GetEditText(int col, int row)
{
    const QString key = m_grid->Cells(1, row) + QStringLiteral(";") + m_grid->Cells(2, row) + QStringLiteral(";") +
                        m_grid->Cells(col, 0);
    // Rows of two tab codes in one range can share argument and number: the
    // cell is another one when its row's tab code differs, and the change is
    // logged under the tab code of the row it was made in.
    const QString tab = rowTab(row);
    if (key != m_lastKey || tab != m_lastTab) {
        logLastChange();
        m_lastKey = key;
        m_lastTab = tab;
        m_lastRow = row;
    }
    // The editor opened again in place, with an edit of this cell not yet
    // logged, keeps the value the cell had before that edit: the record then
    // goes from what the table holds to what the cell ends as.
    if (m_newValue == kNoChange)
        m_oldValue = m_grid->Cells(col, row);
}

// The change of the cell last edited, with its values before and after;
// logged once, when the editor moves to another cell or its row is saved.
void QTB_SPLITFLD::logLastChange()
{
    if (!m_lastKey.isEmpty() && m_newValue != kNoChange && m_log) {
        m_log->WriteLog(QStringLiteral("LOG"), QStringLiteral("CHANGE-TBADMIN"), kModule,
                        QStringLiteral("QTB_SPLITFLD.CSFK_SPLFLDGetEditText"),
                        QStringLiteral("Alias;Table;Tab;Arg;Folgenr;Feld;Alt;Neu\r\n") + AliasName +
                            QStringLiteral(";") + TableName + QStringLiteral(";") + m_lastTab + QStringLiteral(";") +
                            m_lastKey + QStringLiteral(";") + m_oldValue + QStringLiteral(";") + m_newValue);
    }
    m_newValue = kNoChange;
}

void QTB_SPLITFLD::SetEditText(int col, int row, const QString &text)
{
    Q_UNUSED(col);
    Q_UNUSED(row);
    if (text != m_oldValue) {
        m_changed = true;
        m_newValue = text;
    } else {
        m_newValue = kNoChange;  // typed back to what it was: nothing to log
    }
}

void QTB_SPLITFLD::SelectCell(int col, int row)
{
    m_hlpList->Clear();
    const GDGColumnObjects *column = m_grid->Columns().Items(col);
    m_fieldHelpNr = 0;
    m_contextHelpNr = 0;
    bool found = false;
    if (column) {
        m_hlpList->Verwend = column->HlpData.HlpVerwend;
        m_hlpList->Master = column->HlpData.HlpMaster;
        m_hlpList->Slave = column->HlpData.HlpSlave;
        m_hlpList->LoadFieldHelp();
        found = m_hlpList->HlpType() != hlptNo && m_hlpList->FoundCount() != tfcNone;
        m_fieldHelpNr = column->HlpData.HlpFldNb;
        m_contextHelpNr = column->HlpData.HlpConNb;
    }
    QString mode = m_softkey->SKeyMode();
    if (mode.isEmpty())
        mode = QString(12, QLatin1Char('0'));
    m_softkey->SetSKeyMode(OverwriteStr(1, 1, found ? QStringLiteral("0") : QStringLiteral("1"), mode));
    GetEditText(col, row);
    if (isVisible())
        openEditor();
}

void QTB_SPLITFLD::openEditor()
{
    const QModelIndex cell = m_grid->currentIndex();
    if (cell.isValid() && (m_grid->model()->flags(cell) & Qt::ItemIsEditable))
        m_grid->edit(cell);
}

void QTB_SPLITFLD::SoftKeyPress(int command)
{
    switch (command) {
    case 1: {
        GHLPView view(this);
        view.SetDRW(m_drw);
        view.SetVarServ(m_varServ);
        view.HLPParams().Source = seSysVal;
        view.SetHlpList(m_hlpList.get());
        view.SetHlpType(m_hlpList->HlpType());
        view.PrepareHelp();
        view.ExecuteHelp();
        if (view.Return() == 1 && m_grid->currentIndex().isValid()) {
            const int col = m_grid->Col();
            const int row = m_grid->Row();
            GetEditText(col, row);
            m_filling = true;
            m_grid->SetCells(col, row, storedValueText(view.VA_SelectedValue()));
            m_filling = false;
            SetEditText(col, row, m_grid->Cells(col, row));
            m_changed = true;
        }
        break;
    }
    case 4: reject(); break;
    case 11:
        // Pieces that could not be written stay in the grid, not thrown away
        // by closing.
        m_grid->CommitEdit();
        // The save logs the last edit with its row (CANCEL saves and logs
        // it not).
        if (m_changed && !SaveRows())
            break;
        accept();
        break;
    case 998:
        if (m_grid->Row() >= 0 && m_grid->Row() < m_grid->RowCount() - 1)
            m_grid->SetRow(m_grid->Row() + 1);
        openEditor();
        break;
    case 101: runTextHelp(hlptFieldText); break;
    case 201: runTextHelp(hlptConText); break;
    default: break;
    }
}

void QTB_SPLITFLD::runTextHelp(GHLPType type)
{
    if (!m_textHelp) {
        m_textHelp = std::make_unique<GHLPView>(this);
        m_textHelp->SetDRW(m_drw);
        m_textHelp->SetVarServ(m_varServ);
        m_textHelp->HLPParams().Source = seSysDoc;
    }
    m_textHelp->HLPParams().HlpNr = m_fieldHelpNr;
    m_textHelp->HLPParams().ConNr = m_contextHelpNr;
    m_textHelp->SetHlpType(type);
    m_textHelp->PrepareHelp();
    m_textHelp->ExecuteHelp();
}

QString QTB_SPLITFLD::rowTab(int row) const
{
    return m_rowTabs.value(row - m_grid->FixedRows(), m_grid->Cells(0, 0));
}

bool QTB_SPLITFLD::SaveRows()
{
    GDSReadTab codeTable(this);
    codeTable.SetDRW(m_drw);
    // A range can reach past the tab code it starts with: each row goes
    // back under the tab code it was read from, never over a row of the
    // first tab code with the same argument and number.
    const int fixedRows = m_grid->FixedRows();
    for (int row = fixedRows; row < m_grid->RowCount(); ++row) {
        const QString tab = rowTab(row);
        const QString argument = m_grid->Cells(1, row);
        const QString number = m_grid->Cells(2, row).trimmed();
        if (argument.isEmpty() && number.isEmpty())
            continue;  // the empty row a grid without data keeps
        bool ok = false;
        const int lfdNr = number.toInt(&ok);
        if (!ok)
            throw GConvertError(QStringLiteral("'%1' is not a valid integer value").arg(number));
        codeTable.SetTab(tab);
        codeTable.SetArgument(argument);
        codeTable.SetLfdNr(lfdNr);
        codeTable.ReadCodeTable(KanalSource, 0);
        const bool found =
            codeTable.SrcMsg() == smsgOk && codeTable.LfdNr() == lfdNr && codeTable.Argument() == argument;
        const QString stored = found ? codeTable.TabRecord() : SpaceStr(kValueLength);
        const qsizetype index = row - fixedRows;
        const QString *readValue = index < m_rowValues.size() ? &m_rowValues.at(index) : nullptr;
        // The piece of each column fills the positions from..to that the
        // value has; a column without a first position (VON 0) starts at the
        // first, so its piece does not push the rest of the value right.
        struct Piece {
            int from;
            int to;
            QString text;
            bool edited;
        };
        QList<Piece> pieces;
        for (int c = kFixedColumns; c < m_grid->ColCount(); ++c) {
            const GDGColumnObjects *column = m_grid->Columns().Items(c);
            if (!column)
                continue;
            const int from = std::max(column->IPImage.Num1, 1);
            const int to = column->IPImage.Num2;
            const int length = std::max(to - from + 1, 0);
            const QString text = PadStr(m_grid->Cells(c, row), QStringLiteral(" "), length);
            const bool edited = !readValue || m_grid->Cells(c, row)
                                                  != CopyFromTo(*readValue, column->IPImage.Num1, column->IPImage.Num2);
            pieces.append({from, to, text, edited});
        }
        // A row found in the table keeps what it holds now where the user
        // left a piece as it was read, so a change another program made
        // meanwhile is not turned back. A row no longer there is made anew
        // from every piece, the pieces as read first and the edited ones
        // after them: where columns overlap, a piece left as it was does not
        // write its old text back over what was typed into the other.
        std::stable_partition(pieces.begin(), pieces.end(), [](const Piece &piece) { return !piece.edited; });
        QString value = stored;
        for (const Piece &piece : std::as_const(pieces))
            if (piece.edited || !found)
                value = OverwriteStr(piece.from, piece.to, piece.text, value);
        codeTable.SetTab(tab);
        codeTable.SetArgument(argument);
        codeTable.SetLfdNr(lfdNr);
        codeTable.SetTabRecord(value);
        codeTable.ReadCodeTable(KanalDestin, 3);
        if (codeTable.SrcMsg() != smsgOk) {
            MsgToBar(m_msgBar, G_DB_ERRTEXT, 0, msWarnung);
            return false;
        }
        // The last edit is in the table now, so in the log like the ones
        // before it; a row refused later keeps the editor open, and its
        // rows before are written all the same.
        if (row == m_lastRow)
            logLastChange();
    }
    return true;
}
