#include "gdatagrid.h"

#include "gdrw.h"
#include "ggridpanes.h"
#include "ggridsection.h"
#include "ginputtypes.h"
#include "guiservice.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

// The texts of the grid, fixed cells included. Fixed cells are shown in the
// fixed colour and cannot be selected or edited.
class GDataGridCells : public QAbstractTableModel {
public:
    explicit GDataGridCells(QObject *parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_cols; }

    bool isFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text(index.column(), index.row());
        case Qt::BackgroundRole:
            if (isFixed(index.row(), index.column())) {
                const QColor colour = ColorToQColor(m_fixedColor);
                if (colour.isValid())
                    return colour;
            }
            return {};
        default:
            return {};
        }
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        setText(index.column(), index.row(), value.toString());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid() || isFixed(index.row(), index.column()))
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

    QString text(int col, int row) const
    {
        if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
            return {};
        return m_cells.at(row).at(col);
    }

    void setText(int col, int row, const QString &text)
    {
        if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
            return;
        if (m_cells.at(row).at(col) == text)
            return;
        m_cells[row][col] = text;
        const QModelIndex cell = index(row, col);
        emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
    }

    void setColCount(int count)
    {
        if (count > m_cols) {
            beginInsertColumns({}, m_cols, count - 1);
            for (QStringList &row : m_cells)
                row.resize(count);
            m_cols = count;
            endInsertColumns();
        } else if (count < m_cols) {
            beginRemoveColumns({}, count, m_cols - 1);
            for (QStringList &row : m_cells)
                row.resize(count);
            m_cols = count;
            endRemoveColumns();
        }
    }

    void setRowCount(int count)
    {
        if (count > m_rows) {
            beginInsertRows({}, m_rows, count - 1);
            while (m_cells.size() < count)
                m_cells.append(QStringList(m_cols));
            m_rows = count;
            endInsertRows();
        } else if (count < m_rows) {
            beginRemoveRows({}, count, m_rows - 1);
            m_cells.resize(count);
            m_rows = count;
            endRemoveRows();
        }
    }

    void dropRow(int row)
    {
        beginRemoveRows({}, row, row);
        m_cells.removeAt(row);
        --m_rows;
        endRemoveRows();
    }

    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixed(int rows, int cols)
    {
        m_fixedRows = rows;
        m_fixedCols = cols;
        refreshAll();
    }
    void setFixedColor(GColor colour)
    {
        m_fixedColor = colour;
        refreshAll();
    }

private:
    void refreshAll()
    {
        if (m_rows > 0 && m_cols > 0)
            emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
    }

    QList<QStringList> m_cells;
    int m_rows = 0;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    GColor m_fixedColor = kGColorDefault;
};

namespace {

// Fixed cells take no input, yet their titles are drawn as plain text, not
// in the greyed look of a disabled cell.
class FixedCellDelegate : public GOneLineDelegate {
public:
    FixedCellDelegate(const GDataGridCells *cells, QObject *parent) : GOneLineDelegate(parent), m_cells(cells) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        GOneLineDelegate::initStyleOption(option, index);
        if (m_cells->isFixed(index.row(), index.column()))
            option->state |= QStyle::State_Enabled;
    }

private:
    const GDataGridCells *m_cells;
};

// The platform's defaults for a grid nobody has laid out yet.
constexpr int kDefaultColCount = 5;
constexpr int kDefaultRowCount = 5;
constexpr int kDefaultColWidth = 64;
constexpr int kDefaultRowHeight = 24;
constexpr int kExternWidthChars = 5;
constexpr int kExternNameWidthChars = 30;
constexpr int kMinTitleChars = 5;
// The farthest character a column's piece (VON, BIS) and the most
// characters its WIDTH may name: a stored number beyond it is held to it, so
// that the piece's length and the column's width stay whole numbers.
constexpr int kGreatestPieceChars = 9999;

const QString kColCountMessage = QStringLiteral("Noch verbessern - ColCount darf nicht kleiner als FixedCols sein!!!");

// The grid's view of the default options of a string grid: lines
// everywhere and range selection.
const GGridOptions kDefaultOptions = GGridOption::FixedVertLine | GGridOption::FixedHorzLine
                                   | GGridOption::VertLine | GGridOption::HorzLine | GGridOption::RangeSelect;

bool hasSection(const GSectionTree *tree, const QString &section)
{
    for (GSectionNode *node = tree->GetFirstNode(); node; node = node->GetNext()) {
        if (node->Parent() && node->Text() == section)
            return true;
    }
    return false;
}

int intParam(GDSAdmParam &store, const QString &section, const QString &key)
{
    QString value;
    return store.GetParam(section, key, value) ? value.trimmed().toInt() : 0;
}

QString textParam(GDSAdmParam &store, const QString &section, const QString &key)
{
    QString value;
    return store.GetParam(section, key, value) ? value : QString();
}

}  // namespace

GDataGrid::GDataGrid(QWidget *parent)
    : QTableView(parent), m_cells(new GDataGridCells(this)), m_store(std::make_unique<GDSAdmParam>(parent)),
      m_fixedColor(GCLBTNFACE), m_color(GCLWHITE), m_options(kDefaultOptions), m_font(font())
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setModel(m_cells);
    setItemDelegate(new FixedCellDelegate(m_cells, this));
    m_panes = new GFixedPanes(this, [this](QTableView *pane) { return new FixedCellDelegate(m_cells, pane); });
    m_cells->setColCount(kDefaultColCount);
    m_cells->setRowCount(kDefaultRowCount);
    SetDefaultColWidth(kDefaultColWidth);
    SetDefaultRowHeight(kDefaultRowHeight);
    m_cells->setFixedColor(m_fixedColor);
    m_cells->setFixed(1, 1);
    SetOptions(m_options);
    SetCtl3D(true);
    applyPalette();
    syncFixed();
    setCurrentIndex(m_cells->index(1, 1));
}

GDataGrid::~GDataGrid() = default;

void GDataGrid::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_store->SetDRW(drw);
}

void GDataGrid::SetMsgBar(GMessageBar *bar)
{
    m_msgBar = bar;
    m_store->SetMsgBar(bar);
}

// ---- The grid -------------------------------------------------------------------

int GDataGrid::ColCount() const
{
    return m_cells->columnCount();
}

void GDataGrid::SetColCount(int count)
{
    m_cells->setColCount(std::max(count, m_cells->fixedCols()));
    syncFixed();
}

int GDataGrid::RowCount() const
{
    return m_cells->rowCount();
}

void GDataGrid::SetRowCount(int count)
{
    m_cells->setRowCount(std::max(count, m_cells->fixedRows()));
    syncFixed();
}

int GDataGrid::FixedCols() const
{
    return m_cells->fixedCols();
}

void GDataGrid::SetFixedCols(int count)
{
    count = std::max(count, 0);
    if (count > ColCount())
        m_cells->setColCount(count);
    m_cells->setFixed(m_cells->fixedRows(), count);
    syncFixed();
}

int GDataGrid::FixedRows() const
{
    return m_cells->fixedRows();
}

void GDataGrid::SetFixedRows(int count)
{
    count = std::max(count, 0);
    if (count > RowCount())
        m_cells->setRowCount(count);
    m_cells->setFixed(count, m_cells->fixedCols());
    syncFixed();
}

QString GDataGrid::Cells(int col, int row) const
{
    return m_cells->text(col, row);
}

void GDataGrid::SetCells(int col, int row, const QString &text)
{
    m_cells->setText(col, row, text);
}

void GDataGrid::FitUnsetColumns(int mostWidth)
{
    const QFontMetrics metrics(font());
    // A cell's text has the cell less the style's text margin on both sides
    // and the grid line; two pixels more for the fractions of its advance.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 3;
    for (int col = Columns().Count(); col < ColCount(); ++col) {
        const int most = std::max(ColWidths(col), mostWidth);
        int widest = ColWidths(col);
        // A column as wide as the bound grows no more: the cells after the
        // first that reaches it need not be measured (long lists of thousands
        // of entries took seconds).
        for (int row = 0; row < RowCount() && widest < most; ++row)
            widest = std::max(widest, metrics.horizontalAdvance(Cells(col, row)) + margin);
        SetColWidths(col, std::min(widest, most));
    }
}

int GDataGrid::DefaultColWidth() const
{
    return horizontalHeader()->defaultSectionSize();
}

void GDataGrid::SetDefaultColWidth(int width)
{
    horizontalHeader()->setDefaultSectionSize(std::max(width, 1));
    m_panes->Sync();
}

int GDataGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void GDataGrid::SetDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(std::max(height, 1));
    m_panes->Sync();
}

void GDataGrid::SetFixedColor(GColor color)
{
    m_fixedColor = color;
    m_cells->setFixedColor(color);
}

void GDataGrid::SetColor(GColor color)
{
    m_color = color;
    applyPalette();
}

void GDataGrid::SetGridFont(const GFont &font)
{
    m_font = font;
    setFont(font);
    applyPalette();
}

void GDataGrid::applyPalette()
{
    QPalette colours = palette();
    const QColor base = ColorToQColor(m_color);
    if (base.isValid())
        colours.setColor(QPalette::Base, base);
    const QColor text = ColorToQColor(m_font.Color);
    if (text.isValid())
        colours.setColor(QPalette::Text, text);
    setPalette(colours);
    m_panes->Sync();
}

void GDataGrid::SetOptions(GGridOptions options)
{
    m_options = options;
    setShowGrid(options.testAnyFlags(GGridOption::VertLine | GGridOption::HorzLine));
    setSelectionMode(options.testFlag(GGridOption::RangeSelect) ? ContiguousSelection : SingleSelection);
    setSelectionBehavior(options.testFlag(GGridOption::RowSelect) ? SelectRows : SelectItems);
    EditTriggers triggers = NoEditTriggers;
    if (options.testFlag(GGridOption::Editing))
        triggers = DoubleClicked | EditKeyPressed | AnyKeyPressed;
    if (options.testFlag(GGridOption::AlwaysShowEditor))
        triggers |= CurrentChanged | SelectedClicked;
    setEditTriggers(triggers);
    setTabKeyNavigation(options.testFlag(GGridOption::Tabs));
    const bool tracking = options.testFlag(GGridOption::ThumbTracking);
    horizontalScrollBar()->setTracking(tracking);
    verticalScrollBar()->setTracking(tracking);
    m_panes->Sync();
}

void GDataGrid::SetCtl3D(bool on)
{
    m_ctl3D = on;
    setFrameShape(on ? QFrame::StyledPanel : QFrame::Box);
    setFrameShadow(on ? QFrame::Sunken : QFrame::Plain);
}

int GDataGrid::Col() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

int GDataGrid::Row() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void GDataGrid::SetCol(int col)
{
    setCurrentIndex(m_cells->index(std::max(Row(), FixedRows()), col));
}

void GDataGrid::SetRow(int row)
{
    setCurrentIndex(m_cells->index(row, std::max(Col(), FixedCols())));
}

void GDataGrid::syncFixed()
{
    m_panes->SetFixed(m_cells->fixedRows(), m_cells->fixedCols());
}

void GDataGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The view scrolls while the panes are being made.
    if (!m_panes) {
        QTableView::scrollTo(index, hint);
        return;
    }
    m_panes->ScrollTo(index, [&] { QTableView::scrollTo(index, hint); });
}

// ---- Rows -----------------------------------------------------------------------

void GDataGrid::DeleteRow(int row)
{
    if (row < FixedRows() || row >= RowCount())
        return;
    if (RowCount() - 1 > FixedRows()) {
        m_cells->dropRow(row);
        return;
    }
    for (int col = 0; col < ColCount(); ++col)
        SetCells(col, row, QString());
}

void GDataGrid::CommitEdit()
{
    if (QWidget *editor = indexWidget(currentIndex()))
        commitData(editor);
}

bool GDataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A key typed into the editor already open opens none.
    const bool hadEditor = indexWidget(index) != nullptr;
    const bool editing = QTableView::edit(index, trigger, event);
    if (editing && !hadEditor && indexWidget(index))
        emit cellEditorOpened(index.column(), index.row());
    return editing;
}

void GDataGrid::ClearRows()
{
    // The rows after the first data row go at once: one by one, each removal
    // would move the rows behind it and update the view again.
    const int firstDataRow = FixedRows();
    if (RowCount() > firstDataRow + 1)
        m_cells->setRowCount(firstDataRow + 1);
}

// ---- The layout -----------------------------------------------------------------

GSectionTree *GDataGrid::obtainSet(const QString &verwend, const QString &master, const QString &section,
                                   GSectionTree *shared)
{
    if (shared) {
        if (!hasSection(shared, section))
            return nullptr;
        m_store->SetTREObject(shared);
        return shared;
    }
    if (!m_store->LoadParams(parentWidget(), verwend, master, section))
        return nullptr;
    return m_store->TREObject();
}

void GDataGrid::releaseSet(GSectionTree *shared)
{
    if (shared)
        m_store->SetTREObject(nullptr);
}

GSectionTree *GDataGrid::LoadGridParams(const QString &verwend, const QString &master, const QString &section,
                                        GSectionTree *shared)
{
    GSectionTree *tree = obtainSet(verwend, master, section, shared);
    if (!tree)
        return nullptr;
    applyGridSection(section);
    releaseSet(shared);
    return tree;
}

void GDataGrid::applyGridSection(const QString &section)
{
    const GGridSection s = GGridSection::Read(*m_store, section);
    if (s.FixedCols)
        SetFixedCols(*s.FixedCols);
    if (s.FixedRows)
        SetFixedRows(*s.FixedRows);
    if (s.FixedColor)
        SetFixedColor(*s.FixedColor);
    if (s.BeginCol)
        SetBeginCol(*s.BeginCol);
    if (s.RowHeight)
        SetDefaultRowHeight(*s.RowHeight);
    if (s.ColWidth)
        SetDefaultColWidth(*s.ColWidth);
    int colCount = FixedCols() + 1;
    if (s.ColCount) {
        colCount = *s.ColCount;
        if (colCount < FixedCols()) {
            ShowMessage(kColCountMessage);
            colCount = FixedCols() + 1;
        }
    }
    SetColCount(colCount);
    if (s.RowCount)
        SetRowCount(*s.RowCount);
    if (s.BgColor)
        SetColor(*s.BgColor);
    if (s.Options)
        SetOptions(StrToGridOptions(*s.Options));
    GFont gridFont = m_font;
    SetGridFont(FontFromParams(gridFont, *m_store, section));
    if (s.Ctl3D)
        SetCtl3D(*s.Ctl3D);
}

QString GDataGrid::columnTitle(const QString &headline) const
{
    if (headline.isEmpty() || !m_drw)
        return QString();
    return m_drw->GetMsgText(QStringLiteral("T0000") + headline);
}

GSectionTree *GDataGrid::LoadColumnParams(const QString &verwend, const QString &master, const QString &section,
                                          GSectionTree *shared)
{
    GSectionTree *tree = obtainSet(verwend, master, section, shared);
    if (!tree)
        return nullptr;
    buildColumns(section, tree->Count());
    releaseSet(shared);
    return tree;
}

void GDataGrid::buildColumns(const QString &section, int nodeCount)
{
    // Reloading replaces the columns and their records.
    m_columns.Clear();
    m_colObjects = nullptr;
    m_columnObjects.clear();
    SetColCount(nodeCount - 1);
    if (RowCount() < 1)
        SetRowCount(1);

    if (m_fixedExtern > 0) {
        SetColCount(ColCount() + m_fixedExtern);
        SetFixedCols(m_fixedExtern);
        for (int c = 0; c < m_fixedExtern; ++c) {
            m_columns.Add(nullptr);
            SetColWidths(c, GridCharsWidth(c == 1 ? kExternNameWidthChars : kExternWidthChars, font()));
        }
    }

    int col = m_fixedExtern;
    do {
        const QString headline = textParam(*m_store, section, QStringLiteral("HEADLINE"));
        const QString title = columnTitle(headline);
        const auto piece = [&](const char *key) {
            return std::clamp(intParam(*m_store, section, QLatin1String(key)), -kGreatestPieceChars,
                              kGreatestPieceChars);
        };
        int width = piece("WIDTH");
        const int von = piece("VON");
        const int bis = piece("BIS");

        auto objects = std::make_unique<GDGColumnObjects>();
        objects->HlpData.HlpVerwend = textParam(*m_store, section, QStringLiteral("VERWEND"));
        objects->HlpData.HlpMaster = textParam(*m_store, section, QStringLiteral("MASTER"));
        objects->HlpData.HlpSlave = textParam(*m_store, section, QStringLiteral("SLAVE"));
        objects->HlpData.HlpFldNb = intParam(*m_store, section, QStringLiteral("FELDHELP"));
        objects->HlpData.HlpConNb = intParam(*m_store, section, QStringLiteral("CONTEXTHELP"));
        objects->IPImage.Num1 = von;
        objects->IPImage.Num2 = bis;
        objects->IPImage.Num3 = bis - von + 1;
        if (von + bis > 0 && width == 0)
            width = bis - von + 1;
        const int titleChars = std::max(int(title.size()), kMinTitleChars);

        if (col >= ColCount())
            SetColCount(col + 1);
        SetColWidths(col, GridCharsWidth(std::max(width, titleChars), font()));
        SetCells(col, 0, title);
        m_colObjects = objects.get();
        m_columns.Add(m_colObjects);
        m_columnObjects.push_back(std::move(objects));
        ++col;
    } while (m_store->NextSection(true, true));

    SetColCount(col);
    m_panes->Sync();
}
