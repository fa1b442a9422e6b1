#include "gdbgrid.h"

#include "gcelltext.h"
#include "gdrw.h"
#include "gerrors.h"
#include "ggridpanes.h"
#include "ggridsection.h"
#include "guiservice.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::FieldType;

namespace {

const QString kLayoutType = QStringLiteral("HDLFCL");
const QString kEllipsis = QStringLiteral("...");

const GDBGridOptions kDefaultOptions = GDBGridOption::Editing | GDBGridOption::Titles | GDBGridOption::Indicator
                                     | GDBGridOption::ColumnResize | GDBGridOption::ColLines
                                     | GDBGridOption::RowLines | GDBGridOption::Tabs
                                     | GDBGridOption::ConfirmDelete | GDBGridOption::CancelOnExit;
constexpr int kDefaultColWidth = 64;
constexpr int kDefaultRowHeight = 20;

QString textParam(GDSAdmParam &store, const QString &section, const QString &key)
{
    QString value;
    return store.GetParam(section, key, value) ? value : QString();
}

// The grid's headers: column titles and the indicator column. The model
// gives a section no size, font or picture of its own, only its text (the
// indicator's rows show none but the cursor's mark), so a section's size
// follows from its text, the header's font and its style: it is measured once
// for each, instead of the header's size hint measuring up to two hundred
// sections with the style at every change of the row count.
class TitleHeader : public QHeaderView {
public:
    TitleHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
    {
        // As the table view's own headers.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        // Compared here, not on the change events: the header measures
        // itself again while its children learn of a new font, before it
        // hears of it.
        if (m_measuredStyle != style() || !(m_measuredFont == font())) {
            m_sizes.clear();
            m_measuredStyle = style();
            m_measuredFont = font();
        }
        QString key = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                              : QString();
        key += isSortIndicatorShown() ? QLatin1Char('1') : QLatin1Char('0');
        if (const auto it = m_sizes.constFind(key); it != m_sizes.constEnd())
            return *it;
        const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        m_sizes.insert(key, size);
        return size;
    }

private:
    mutable QHash<QString, QSize> m_sizes;
    mutable QPointer<QStyle> m_measuredStyle;
    mutable QFont m_measuredFont;
};

// Pictures and memos drawn into their cells after the standard drawing.
class CellPainter : public GPlainTextDelegate {
public:
    CellPainter(GDBGrid *grid, QObject *parent) : GPlainTextDelegate(parent), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto type = FieldType(index.data(GDataSetModel::FieldTypeRole).toInt());
        const bool drawnLater = (type == FieldType::Graphic && m_grid->AutoDisplayImage())
                             || ((type == FieldType::Memo || type == FieldType::FmtMemo) && m_grid->AutoDisplayMemo());
        if (drawnLater)
            QStyledItemDelegate::paint(painter, option, index);
        else
            GPlainTextDelegate::paint(painter, option, index);
        const QVariant raw = index.data(GDataSetModel::RawValueRole);
        if (type == FieldType::Graphic && m_grid->AutoDisplayImage())
            drawPicture(painter, option, raw.toByteArray());
        else if ((type == FieldType::Memo || type == FieldType::FmtMemo) && m_grid->AutoDisplayMemo())
            drawMemo(painter, option, raw.toString());
    }

private:
    static void clearCell(QPainter *painter, const QStyleOptionViewItem &option)
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }

    static void drawPicture(QPainter *painter, const QStyleOptionViewItem &option, const QByteArray &bytes)
    {
        const QImage picture = QImage::fromData(bytes);
        if (picture.isNull())
            return;
        painter->save();
        clearCell(painter, option);
        const int width = GDBGrid::PictureCellWidth(picture.size(), option.rect.height());
        painter->drawImage(QRect(option.rect.left(), option.rect.top(), width, option.rect.height()), picture);
        painter->restore();
    }

    static void drawMemo(QPainter *painter, const QStyleOptionViewItem &option, const QString &memo)
    {
        painter->save();
        clearCell(painter, option);
        painter->setFont(option.font);
        const QString line = GDBGrid::MemoCellLine(memo, QFontMetrics(option.font), option.rect.width());
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop, line + kEllipsis);
        painter->restore();
    }

    GDBGrid *m_grid;
};

}  // namespace

GDBGrid::GDBGrid(QWidget *parent)
    : QTableView(parent), m_model(new GDataSetModel(this)), m_loadStore(std::make_unique<GDSAdmParam>(this)),
      m_saveStore(std::make_unique<GDSAdmParam>(this)), m_fixedColor(GCLBTNFACE), m_color(GCLWHITE),
      m_options(kDefaultOptions), m_font(font()), m_titleFont(font())
{
    setHorizontalHeader(new TitleHeader(Qt::Horizontal, this));
    setVerticalHeader(new TitleHeader(Qt::Vertical, this));
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setModel(m_model);
    setItemDelegate(new CellPainter(this, this));
    m_panes = new GFixedPanes(this, [this](QTableView *pane) { return new CellPainter(this, pane); });
    SetDefaultColWidth(kDefaultColWidth);
    SetDefaultRowHeight(kDefaultRowHeight);

    connect(m_model, &GDataSetModel::currentRowChanged, this, &GDBGrid::followCursor);
    // Rows read anew (after the window posted a row, say) keep the column
    // the user stood in, or typing on would go into the first one; on the
    // same row they keep the rows shown as well: that post may come from the
    // press of a click into another row, which must land on the row that
    // was under the mouse. Rows of another data set start where their own
    // current row is shown.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const QModelIndex now = currentIndex();
        m_beforeReset.field = now.isValid() ? m_model->Columns().value(now.column()).FieldName : QString();
        m_beforeReset.row = now.isValid() && m_model->ShowsBoundDataSet() ? now.row() : -1;
        m_beforeReset.scroll = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        followCursor(m_model->CurrentRow());
        if (m_beforeReset.row >= 0 && currentIndex().row() == m_beforeReset.row) {
            updateGeometries();
            horizontalScrollBar()->setValue(m_beforeReset.scroll.x());
            verticalScrollBar()->setValue(m_beforeReset.scroll.y());
        }
        m_beforeReset = {};
    });
    // Shown once the cell's editor or the view's drawing is done.
    connect(m_model, &GDataSetModel::failed, this, &GDBGrid::showFailure, Qt::QueuedConnection);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (m_applyingWidths)
            return;
        while (m_widths.size() <= column)
            m_widths.append(-1);
        m_widths[column] = size;
    });
    SetOptions(m_options);
    SetCtl3D(true);
    applyHeaderLook();
}

bool GDBGrid::viewportEvent(QEvent *event)
{
    const bool activation = event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate;
    if (activation && viewport()->palette().isEqual(QPalette::Active, QPalette::Inactive))
        return QAbstractScrollArea::viewportEvent(event);
    return QTableView::viewportEvent(event);
}

GDBGrid::~GDBGrid()
{
    // The panes and the delegate go with the grid; the model lets go of the
    // source first so that no signal of it reaches a grid half destroyed.
    m_model->SetDataSource(nullptr);
}

void GDBGrid::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_loadStore->SetDRW(drw);
    m_saveStore->SetDRW(drw);
}

void GDBGrid::SetMsgBar(GMessageBar *bar)
{
    m_msgBar = bar;
    m_loadStore->SetMsgBar(bar);
}

GDataSource *GDBGrid::DataSource() const
{
    return m_model->DataSource();
}

void GDBGrid::SetDataSource(GDataSource *source)
{
    m_model->SetDataSource(source);
    m_panes->Sync();
}

void GDBGrid::SetAutoDisplayImage(bool on)
{
    m_autoDisplayImage = on;
    viewport()->update();
}

void GDBGrid::SetAutoDisplayMemo(bool on)
{
    m_autoDisplayMemo = on;
    viewport()->update();
}

// ---- Settings -------------------------------------------------------------------

void GDBGrid::SetFixedCols(int count)
{
    m_fixedCols = std::max(count, 0);
    m_panes->SetFixed(0, m_fixedCols);
}

int GDBGrid::DefaultColWidth() const
{
    return horizontalHeader()->defaultSectionSize();
}

void GDBGrid::SetDefaultColWidth(int width)
{
    horizontalHeader()->setDefaultSectionSize(std::max(width, 1));
    applyWidths();
    m_panes->Sync();
}

int GDBGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void GDBGrid::SetDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(std::max(height, 1));
    m_panes->Sync();
}

void GDBGrid::SetFixedColor(GColor color)
{
    m_fixedColor = color;
    applyHeaderLook();
}

void GDBGrid::SetColor(GColor color)
{
    m_color = color;
    QPalette colours = palette();
    const QColor base = ColorToQColor(color);
    if (base.isValid())
        colours.setColor(QPalette::Base, base);
    setPalette(colours);
    m_panes->Sync();
}

void GDBGrid::SetGridFont(const GFont &font)
{
    m_font = font;
    setFont(font);
    QPalette colours = palette();
    const QColor text = ColorToQColor(font.Color);
    if (text.isValid())
        colours.setColor(QPalette::Text, text);
    setPalette(colours);
    m_panes->Sync();
}

void GDBGrid::SetTitleFont(const GFont &font)
{
    m_titleFont = font;
    applyHeaderLook();
}

void GDBGrid::applyHeaderLook()
{
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        QPalette colours = header->palette();
        const QColor fixed = ColorToQColor(m_fixedColor);
        if (fixed.isValid()) {
            colours.setColor(QPalette::Button, fixed);
            colours.setColor(QPalette::Window, fixed);
        }
        const QColor text = ColorToQColor(m_titleFont.Color);
        if (text.isValid())
            colours.setColor(QPalette::ButtonText, text);
        header->setPalette(colours);
    }
    horizontalHeader()->setFont(m_titleFont);
    m_panes->Sync();
}

void GDBGrid::SetOptions(GDBGridOptions options)
{
    m_options = options;
    horizontalHeader()->setVisible(options.testFlag(GDBGridOption::Titles));
    verticalHeader()->setVisible(options.testFlag(GDBGridOption::Indicator));
    horizontalHeader()->setSectionResizeMode(options.testFlag(GDBGridOption::ColumnResize) ? QHeaderView::Interactive
                                                                                          : QHeaderView::Fixed);
    setShowGrid(options.testAnyFlags(GDBGridOption::ColLines | GDBGridOption::RowLines));
    setTabKeyNavigation(options.testFlag(GDBGridOption::Tabs));
    setSelectionBehavior(options.testFlag(GDBGridOption::RowSelect) ? SelectRows : SelectItems);
    setSelectionMode(options.testFlag(GDBGridOption::MultiSelect) ? ExtendedSelection : SingleSelection);
    applyEditing();
}

void GDBGrid::SetReadOnly(bool on)
{
    m_readOnly = on;
    applyEditing();
}

void GDBGrid::applyEditing()
{
    const bool editable = !m_readOnly && m_options.testFlag(GDBGridOption::Editing);
    m_model->SetEditable(editable);
    EditTriggers triggers = NoEditTriggers;
    if (editable) {
        triggers = DoubleClicked | EditKeyPressed | AnyKeyPressed;
        if (m_options.testFlag(GDBGridOption::AlwaysShowEditor))
            triggers |= CurrentChanged | SelectedClicked;
    }
    setEditTriggers(triggers);
    m_panes->Sync();
}

void GDBGrid::SetCtl3D(bool on)
{
    m_ctl3D = on;
    setFrameShape(on ? QFrame::StyledPanel : QFrame::Box);
    setFrameShadow(on ? QFrame::Sunken : QFrame::Plain);
}

void GDBGrid::SetColumnWidth(int column, int width)
{
    if (column < 0)
        return;
    while (m_widths.size() <= column)
        m_widths.append(-1);
    m_widths[column] = width;
    applyWidths();
}

void GDBGrid::applyWidths()
{
    m_applyingWidths = true;
    // The widths go in without the title row's signals: the view would draw
    // the resized columns again after its next drawing (its timer fires only
    // then). The geometry, one drawing and the fixed panes follow here.
    bool changed = false;
    {
        const QSignalBlocker quiet(horizontalHeader());
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const int kept = m_widths.value(c, -1);
            const int width = kept > 0 ? kept : DefaultColWidth();
            if (columnWidth(c) != width) {
                setColumnWidth(c, width);
                changed = true;
            }
        }
    }
    if (changed) {
        updateGeometries();
        viewport()->update();
        m_panes->Sync();
    }
    m_applyingWidths = false;
}

// ---- Following the cursor -------------------------------------------------------

void GDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_following || !current.isValid() || current.row() == m_model->CurrentRow())
        return;
    m_model->SetCurrentRow(current.row());
    // A cursor that cannot leave its row (the window is inserting or
    // editing it) keeps the grid there: typing elsewhere would be refused.
    if (m_model->CurrentRow() >= 0 && m_model->CurrentRow() != current.row())
        QMetaObject::invokeMethod(this, [this] { followCursor(m_model->CurrentRow()); }, Qt::QueuedConnection);
}

void GDBGrid::followCursor(int row)
{
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0)
        return;
    const QModelIndex now = currentIndex();
    if (now.isValid() && now.row() == row)
        return;
    int column = 0;
    if (now.isValid()) {
        column = now.column();
    } else if (!m_beforeReset.field.isEmpty()) {
        const QList<GDBGridColumn> &columns = m_model->Columns();
        for (int c = 0; c < columns.size(); ++c)
            if (columns.at(c).FieldName == m_beforeReset.field) {
                column = c;
                break;
            }
    }
    m_following = true;
    selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::ClearAndSelect);
    m_following = false;
}

void GDBGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The view scrolls while the panes are being made.
    if (!m_panes) {
        QTableView::scrollTo(index, hint);
        return;
    }
    m_panes->ScrollTo(index, [&] { QTableView::scrollTo(index, hint); });
}

// ---- Keys -----------------------------------------------------------------------

void GDBGrid::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool editing = state() == EditingState;
    QTableView::keyPressEvent(event);
    if (!enter || !m_model->BoundDataSet())
        return;
    // Enter in a cell's editor reaches the grid before the editor has
    // handed over its text, which it does next: the move waits for that.
    if (editing)
        QMetaObject::invokeMethod(this, &GDBGrid::moveOn, Qt::QueuedConnection);
    else
        moveOn();
}

// Enter moves as Tab (the next column, at the last one the first of the
// next row) or as Down does; at the last row it stays.
void GDBGrid::moveOn()
{
    const QModelIndex now = currentIndex();
    if (!now.isValid())
        return;
    switch (m_inpDir) {
    case ingCol:
        if (now.column() + 1 < m_model->columnCount())
            moveTo(now.row(), now.column() + 1);
        else
            moveTo(now.row() + 1, 0);
        break;
    case ingRow:
        moveTo(now.row() + 1, now.column());
        break;
    case ingNone:
        break;
    }
}

void GDBGrid::moveTo(int row, int column)
{
    if (row >= m_model->rowCount() && m_model->canFetchMore())
        m_model->fetchMore();
    if (row < m_model->rowCount() && column < m_model->columnCount())
        selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::ClearAndSelect);
}

void GDBGrid::showFailure(const QString &message)
{
    if (m_msgBar)
        m_msgBar->ShowMessageInBar(message, 0, msWarnung);
    ShowMessage(message);
}

// ---- The layout -----------------------------------------------------------------

// Each load starts again from the user's group: a store that fell back to
// "ADMIN" for one set would read "ADMIN"'s rows for every later one, so a
// layout the group saved would not come back once another table was shown.
bool GDBGrid::loadSet(const QString &verwend, const QString &master, const QString &section)
{
    m_loadStore->Clear();
    return m_loadStore->LoadParams(this, verwend, master, section);
}

bool GDBGrid::LoadGridParams(const QString &verwend, const QString &master, const QString &section)
{
    if (!loadSet(verwend, master, section))
        return false;
    applyGridSection(section);
    return true;
}

void GDBGrid::applyGridSection(const QString &section)
{
    const GGridSection s = GGridSection::Read(*m_loadStore, section);
    if (s.FixedCols)
        SetFixedCols(*s.FixedCols);
    if (s.FixedRows)
        SetFixedRows(*s.FixedRows);
    if (s.FixedColor)
        SetFixedColor(*s.FixedColor);
    if (s.RowHeight)
        SetDefaultRowHeight(*s.RowHeight);
    if (s.ColWidth)
        SetDefaultColWidth(*s.ColWidth);
    // COLCOUNT and ROWCOUNT: the columns come from the layout or the fields
    // and the rows from the data set, so a data grid has no counts to set.
    if (s.BgColor)
        SetColor(*s.BgColor);
    if (s.AutoDisplayMemo)
        SetAutoDisplayMemo(*s.AutoDisplayMemo);
    if (s.AutoDisplayImage)
        SetAutoDisplayImage(*s.AutoDisplayImage);
    if (s.Options)
        SetOptions(StrToDBGridOptions(*s.Options));
    if (s.ReadOnly)
        SetReadOnly(*s.ReadOnly);
    GFont gridFont = m_font;
    SetGridFont(FontFromParams(gridFont, *m_loadStore, section));
    GFont titleFont = m_titleFont;
    SetTitleFont(TitleFontFromParams(titleFont, *m_loadStore, section));
    if (s.Ctl3D)
        SetCtl3D(*s.Ctl3D);
}

QString GDBGrid::columnTitle(const QString &headline) const
{
    if (!m_drw)
        return headline;
    QString title = m_drw->GetMsgText(QStringLiteral("TB001") + headline);
    const qsizetype hint = title.indexOf(QLatin1String("%H"));
    if (hint >= 0)
        title.truncate(hint);
    return title;
}

bool GDBGrid::LoadColumnParams(const QString &verwend, const QString &master, const QString &section)
{
    setUpdatesEnabled(false);
    const bool found = loadSet(verwend, master, section);
    if (found) {
        QList<GDBGridColumn> columns;
        QList<int> widths;
        do {
            const QString field = textParam(*m_loadStore, section, QStringLiteral("FIELDNAME"));
            QString headline;
            const bool titled = m_loadStore->GetParam(section, QStringLiteral("HEADLINE"), headline);
            QString width;
            bool ok = false;
            const int pixels = m_loadStore->GetParam(section, QStringLiteral("WIDTH"), width) ? width.trimmed().toInt(&ok) : -1;
            columns.append({field, titled ? columnTitle(headline) : field});
            widths.append(ok && pixels > 0 ? pixels : -1);
        } while (m_loadStore->NextSection(true, true));
        m_widths = widths;
        m_model->SetColumns(columns);
    } else {
        m_widths.clear();
        m_model->ResetColumns();
    }
    applyHeaderLook();
    setUpdatesEnabled(true);
    return found;
}

bool GDBGrid::SaveColumnParams(const QString &verwend, const QString &master, const QString &section)
{
    const QString failure = InLanguage(QStringLiteral("Das Spaltenlayout wurde nicht gespeichert: "),
                                       QStringLiteral("The column layout was not saved: "));
    if (!m_drw || !m_drw->Active()) {
        showFailure(failure + InLanguage(QStringLiteral("der Datenzugriff ist nicht aktiv"),
                                             QStringLiteral("the data reader/writer is not active")));
        return false;
    }
    // An empty group would select the rows of every group for deletion.
    if (G_USERGRP.isEmpty()) {
        showFailure(failure + InLanguage(QStringLiteral("keine Benutzergruppe"), QStringLiteral("no user group")));
        return false;
    }
    m_saveStore->Clear();
    std::shared_ptr<Connection> database;
    try {
        database = Connection::openAlias(m_drw->GetChannelAlias(m_saveStore->Search.Kanal));
        // The delete and the writes stand or fall together: a row that
        // cannot be written must not leave the group without its layout.
        database->begin();
    } catch (const DbError &e) {
        showFailure(failure + e.message());
        return false;
    }
    bool written = false;
    QString reason;
    try {
        written = writeLayout(verwend, master, section);
        if (!written)
            reason = G_DB_ERRTEXT;
        else
            database->commit();
    } catch (const DbError &e) {
        written = false;
        reason = e.message();
    } catch (const GAbort &) {
        database->rollback();
        m_saveStore->SetPaL(nullptr);
        throw;
    } catch (const GError &e) {
        written = false;
        reason = e.message();
    }
    m_saveStore->SetPaL(nullptr);
    if (written)
        return true;
    try {
        database->rollback();
    } catch (const DbError &) {
    }
    G_DB_ERROR = 1;
    showFailure(failure + reason);
    return false;
}

bool GDBGrid::writeLayout(const QString &verwend, const QString &master, const QString &section)
{
    GDSAdmParam &store = *m_saveStore;
    if (!store.DeleteParamRecords(G_USERGRP, verwend, master))
        return false;
    const QList<GDBGridColumn> &columns = m_model->Columns();
    for (int i = 0; i < columns.size(); ++i) {
        GParams row;
        row.UserName = G_USERGRP;
        row.Verwend = verwend;
        row.Master = master;
        row.Lfdnr = (i + 1) * 10;
        row.Slave = section;
        row.IniTyp = kLayoutType;
        row.Referenz.clear();
        const QString &field = columns.at(i).FieldName;
        row.AddParam(QStringLiteral("FIELDNAME"), QString(), field);
        row.AddParam(QStringLiteral("HEADLINE"), QString(), field);
        row.AddParam(QStringLiteral("WIDTH"), QString(), QString::number(columnWidth(i)));
        store.SetPaL(&row);
        const bool written = store.WriteParamRecord(1);
        store.SetPaL(nullptr);
        if (!written)
            return false;
    }
    return true;
}

// ---- Drawing rules --------------------------------------------------------------

QString GDBGrid::MemoCellLine(const QString &memo, const QFontMetrics &metrics, int cellWidth)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QString line = memo.section(lineBreak, 0, 0);
    const int room = cellWidth - metrics.horizontalAdvance(kEllipsis);
    const auto fits = [&](qsizetype length) { return metrics.horizontalAdvance(line, int(length)) < room; };
    if (line.isEmpty() || fits(line.size()))
        return line;
    // The longest beginning that is narrower than the room. A memo's first
    // line may run to many thousand characters: taking one character off at
    // a time and measuring the rest again would hold the grid's drawing for
    // minutes, so the cut is found by doubling, then halving, the length
    // measured, which measures little more than what fits.
    qsizetype fitting = 0;
    qsizetype tooWide = 16;
    while (tooWide < line.size() && fits(tooWide)) {
        fitting = tooWide;
        tooWide *= 2;
    }
    tooWide = std::min(tooWide, line.size());
    while (tooWide - fitting > 1) {
        const qsizetype middle = fitting + (tooWide - fitting) / 2;
        if (fits(middle))
            fitting = middle;
        else
            tooWide = middle;
    }
    // A character of two UTF-16 units is not cut in half.
    return CutToLength(line, int(fitting));
}

int GDBGrid::PictureCellWidth(const QSize &picture, int cellHeight)
{
    return int(std::lround(picture.width() / (picture.height() + 0.001) * cellHeight));
}
