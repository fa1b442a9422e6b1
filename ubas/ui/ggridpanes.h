#pragma once
// The fixed rows and columns of a grid: they stay in place while the other
// cells scroll beneath them. Three views over the grid's own model and
// selection lie over the grid's cells: one for the fixed columns (it scrolls
// up and down with the grid), one for the fixed rows (it scrolls sideways)
// and one for the corner where both meet. They are made when a grid first
// gets fixed rows or columns; most grids never have any.

#include <QObject>
#include <QPointer>
#include <QTableView>

#include <functional>

class GFixedPanes : public QObject {
    Q_OBJECT
public:
    // Makes a pane's delegate: each view needs its own, since a delegate
    // reports its editors to every view it serves.
    using DelegateFactory = std::function<QAbstractItemDelegate *(QTableView *pane)>;

    // The panes belong to the view (Qt children) and follow its size.
    // Without a factory the panes draw with the standard delegate.
    explicit GFixedPanes(QTableView *view, const DelegateFactory &makeDelegate = {});

    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    void SetFixed(int rows, int cols);

    // Takes over the view's model, selection, look and section
    // sizes; the grid calls it after it changed any of them.
    void Sync();

    // Runs the view's own scrolling to a cell, then keeps the fixed cells
    // where they are: a fixed cell scrolls nothing in its fixed direction,
    // and any other cell is moved out from under the fixed cells.
    void ScrollTo(const QModelIndex &index, const std::function<void()> &scroll);

    // Null until the grid first had fixed rows or columns.
    QTableView *ColumnPane() const { return m_columnPane; }
    QTableView *RowPane() const { return m_rowPane; }
    QTableView *CornerPane() const { return m_cornerPane; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makePanes();
    QTableView *makePane();
    void syncPane(QTableView *pane);
    void updateGeometry();
    int fixedWidth() const;
    int fixedHeight() const;
    void connectModel();

    QTableView *m_view;
    // Compared by address only: events reach the filter while the view is
    // being destroyed, when it can no longer be asked for its viewport.
    QWidget *m_viewport;
    DelegateFactory m_makeDelegate;
    QTableView *m_columnPane = nullptr;
    QTableView *m_rowPane = nullptr;
    QTableView *m_cornerPane = nullptr;
    QPointer<QAbstractItemModel> m_model;
    QList<QMetaObject::Connection> m_modelWatch;
    int m_rows = 0;
    int m_cols = 0;
    bool m_syncing = false;
};
