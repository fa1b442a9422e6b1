#include "ggridpanes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

GFixedPanes::GFixedPanes(QTableView *view, const DelegateFactory &makeDelegate)
    : QObject(view), m_view(view), m_viewport(view->viewport()), m_makeDelegate(makeDelegate)
{
    // Scrolling by pixels lets a cell be moved out from under the fixed
    // cells exactly; item steps would leave it half covered.
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (!m_rowPane)
            return;
        for (QTableView *pane : {m_rowPane, m_columnPane, m_cornerPane}) {
            if (pane->columnWidth(column) != size)
                pane->setColumnWidth(column, size);
        }
        updateGeometry();
    });
    connect(m_view->verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        if (!m_rowPane)
            return;
        for (QTableView *pane : {m_rowPane, m_columnPane, m_cornerPane}) {
            if (pane->rowHeight(row) != size)
                pane->setRowHeight(row, size);
        }
        updateGeometry();
    });
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
}

void GFixedPanes::makePanes()
{
    if (m_rowPane)
        return;
    m_rowPane = makePane();
    m_columnPane = makePane();
    m_cornerPane = makePane();

    QScrollBar *viewV = m_view->verticalScrollBar();
    QScrollBar *viewH = m_view->horizontalScrollBar();
    connect(viewV, &QScrollBar::valueChanged, m_columnPane->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_columnPane->verticalScrollBar(), &QScrollBar::valueChanged, viewV, &QScrollBar::setValue);
    connect(viewH, &QScrollBar::valueChanged, m_rowPane->horizontalScrollBar(), &QScrollBar::setValue);
    connect(m_rowPane->horizontalScrollBar(), &QScrollBar::valueChanged, viewH, &QScrollBar::setValue);
    // A fixed column resized by its title in a pane resizes the grid's.
    for (QTableView *pane : {m_columnPane, m_cornerPane}) {
        connect(pane->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
            if (!m_syncing && m_view->columnWidth(column) != size)
                m_view->setColumnWidth(column, size);
        });
    }
}

QTableView *GFixedPanes::makePane()
{
    auto *pane = new QTableView(m_view);
    if (m_makeDelegate)
        pane->setItemDelegate(m_makeDelegate(pane));
    pane->setFocusPolicy(Qt::NoFocus);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A pane scrolls only with the grid, never to a cell of its own.
    pane->setAutoScroll(false);
    pane->verticalHeader()->hide();
    pane->viewport()->installEventFilter(this);
    pane->hide();
    return pane;
}

void GFixedPanes::SetFixed(int rows, int cols)
{
    m_rows = std::max(rows, 0);
    m_cols = std::max(cols, 0);
    if (m_rows > 0 || m_cols > 0)
        makePanes();
    Sync();
}

void GFixedPanes::connectModel()
{
    for (const QMetaObject::Connection &c : std::as_const(m_modelWatch))
        disconnect(c);
    m_modelWatch.clear();
    m_model = m_view->model();
    if (!m_model)
        return;
    const auto relayout = [this] { updateGeometry(); };
    m_modelWatch << connect(m_model, &QAbstractItemModel::modelReset, this, relayout)
                 << connect(m_model, &QAbstractItemModel::layoutChanged, this, relayout)
                 << connect(m_model, &QAbstractItemModel::rowsInserted, this, relayout)
                 << connect(m_model, &QAbstractItemModel::rowsRemoved, this, relayout)
                 << connect(m_model, &QAbstractItemModel::columnsInserted, this, relayout)
                 << connect(m_model, &QAbstractItemModel::columnsRemoved, this, relayout);
}

void GFixedPanes::Sync()
{
    if (!m_rowPane)
        return;
    if (m_view->model() != m_model) {
        for (QTableView *pane : {m_rowPane, m_columnPane, m_cornerPane})
            pane->setModel(m_view->model());
        connectModel();
    }
    // The panes take the grid's sizes; their own changes do not go back.
    m_syncing = true;
    for (QTableView *pane : {m_rowPane, m_columnPane, m_cornerPane}) {
        if (m_view->selectionModel() && pane->selectionModel() != m_view->selectionModel())
            pane->setSelectionModel(m_view->selectionModel());
        syncPane(pane);
    }
    m_syncing = false;
    updateGeometry();
}

void GFixedPanes::syncPane(QTableView *pane)
{
    pane->setEditTriggers(m_view->editTriggers());
    pane->setSelectionBehavior(m_view->selectionBehavior());
    pane->setSelectionMode(m_view->selectionMode());
    pane->setShowGrid(m_view->showGrid());
    pane->setGridStyle(m_view->gridStyle());
    pane->setFont(m_view->font());
    pane->setPalette(m_view->palette());
    pane->setHorizontalScrollMode(m_view->horizontalScrollMode());
    pane->setVerticalScrollMode(m_view->verticalScrollMode());
    pane->setWordWrap(m_view->wordWrap());

    QHeaderView *header = pane->horizontalHeader();
    const QHeaderView *viewHeader = m_view->horizontalHeader();
    header->setVisible(pane != m_rowPane && !viewHeader->isHidden());
    header->setFont(viewHeader->font());
    header->setPalette(viewHeader->palette());
    header->setMinimumSectionSize(viewHeader->minimumSectionSize());
    header->setDefaultSectionSize(viewHeader->defaultSectionSize());
    header->setSectionsClickable(viewHeader->sectionsClickable());
    if (m_view->model() && m_view->model()->columnCount() > 0)
        header->setSectionResizeMode(viewHeader->sectionResizeMode(0));
    const int columns = m_view->model() ? m_view->model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c)
        pane->setColumnWidth(c, m_view->columnWidth(c));

    pane->verticalHeader()->setMinimumSectionSize(m_view->verticalHeader()->minimumSectionSize());
    pane->verticalHeader()->setDefaultSectionSize(m_view->verticalHeader()->defaultSectionSize());
    const int rows = m_view->model() ? std::min(m_view->model()->rowCount(), m_rows) : 0;
    for (int r = 0; r < rows; ++r)
        pane->setRowHeight(r, m_view->rowHeight(r));
}

int GFixedPanes::fixedWidth() const
{
    const int columns = m_view->model() ? std::min(m_view->model()->columnCount(), m_cols) : 0;
    int width = 0;
    for (int c = 0; c < columns; ++c)
        width += m_view->columnWidth(c);
    return width;
}

int GFixedPanes::fixedHeight() const
{
    const int rows = m_view->model() ? std::min(m_view->model()->rowCount(), m_rows) : 0;
    int height = 0;
    for (int r = 0; r < rows; ++r)
        height += m_view->rowHeight(r);
    return height;
}

void GFixedPanes::updateGeometry()
{
    if (!m_rowPane)
        return;
    const QRect area = m_view->viewport()->geometry();
    const QHeaderView *viewHeader = m_view->horizontalHeader();
    const int headerHeight = viewHeader->isHidden() ? 0 : viewHeader->height();
    const int width = std::min(fixedWidth(), area.width());
    const int height = std::min(fixedHeight(), area.height());
    const bool hasModel = m_view->model() != nullptr;

    m_rowPane->setGeometry(area.x(), area.y(), area.width(), height);
    m_columnPane->setGeometry(area.x(), area.y() - headerHeight, width, area.height() + headerHeight);
    m_cornerPane->setGeometry(area.x(), area.y() - headerHeight, width, height + headerHeight);
    for (QTableView *pane : {m_columnPane, m_cornerPane}) {
        if (headerHeight > 0)
            pane->horizontalHeader()->setFixedHeight(headerHeight);
    }
    m_rowPane->setVisible(hasModel && height > 0);
    m_columnPane->setVisible(hasModel && width > 0);
    m_cornerPane->setVisible(hasModel && width > 0 && height > 0);
    m_rowPane->raise();
    m_columnPane->raise();
    m_cornerPane->raise();
    m_columnPane->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
    m_rowPane->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value());
}

void GFixedPanes::ScrollTo(const QModelIndex &index, const std::function<void()> &scroll)
{
    QScrollBar *horizontal = m_view->horizontalScrollBar();
    QScrollBar *vertical = m_view->verticalScrollBar();
    const int left = horizontal->value();
    const int top = vertical->value();
    scroll();
    if (!index.isValid())
        return;
    const QRect cell = m_view->visualRect(index);
    if (index.column() < m_cols)
        horizontal->setValue(left);
    else if (const int covered = fixedWidth() - cell.left(); covered > 0)
        horizontal->setValue(horizontal->value() - covered);
    if (index.row() < m_rows)
        vertical->setValue(top);
    else if (const int covered = fixedHeight() - cell.top(); covered > 0)
        vertical->setValue(vertical->value() - covered);
}

bool GFixedPanes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport) {
        // The viewport is laid out after the view's own resize.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            updateGeometry();
        return false;
    }
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::LayoutRequest:
            updateGeometry();
            break;
        case QEvent::FontChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
            Sync();
            break;
        default:
            break;
        }
        return false;
    }
    // The wheel over a pane scrolls the grid, which the panes follow.
    if (event->type() == QEvent::Wheel) {
        QCoreApplication::sendEvent(m_view->viewport(), event);
        return true;
    }
    return false;
}
