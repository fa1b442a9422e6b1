#pragma once
// The string grid of the framework: a grid of texts whose first rows and
// columns can be fixed (titles, row names), laid out from the parameter
// store. A window names a parameter set by usage code and master: its section
// "GRID" holds the grid's settings, and one section "COLUMNFIELD" per column
// holds the column's title (message "T0000" + HEADLINE), width, piece of a
// fixed-column value (VON, BIS) and field help.
//
// Cells are addressed as (column, row) from 0, fixed cells included; row 0
// holds the column titles.

#include "gdrw.h"
#include "gdsadmparam.h"
#include "gmessagebar.h"
#include "gparams.h"
#include "gsectiontree.h"
#include "gtypes.h"
#include "gwindowstyle.h"
#include "ubasdt01.h"
#include "ubasfkt.h"

#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <memory>
#include <vector>

class GDataGridCells;
class GFixedPanes;

// A row's colour and background picture, kept for the window's drawing.
class GDGRowColor {
public:
    int Row = 0;
    GColor RowColor = kGColorDefault;
    const QPixmap &BGImage() const { return m_bgImage; }
    // Keeps a copy of the picture.
    void SetBGImage(const QPixmap &image) { m_bgImage = image.copy(); }

private:
    QPixmap m_bgImage;
};

// The help and look records of one configured column. The look's three
// numbers hold the first character (VON), the last character (BIS) and the
// length of the column's piece of a fixed-column value.
struct GDGColumnObjects {
    GHLPData HlpData;
    GIPImage IPImage;
};

class GDataGrid : public QTableView {
    Q_OBJECT
public:
    explicit GDataGrid(QWidget *parent = nullptr);
    ~GDataGrid() override;

    // Title lookups and the parameter store's reads. Not owned.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    // Passed on to the parameter store. Not owned.
    GMessageBar *MsgBar() const { return m_msgBar; }
    void SetMsgBar(GMessageBar *bar);

    QStringList &LTSTHeadLine() { return m_headLines; }
    const QStringList &LTSTHeadLine() const { return m_headLines; }
    QString MsgArg() const { return m_msgArg; }
    void SetMsgArg(const QString &arg) { m_msgArg = arg; }
    // Where the window's data columns begin.
    GDGBeginColParams BeginCol() const { return m_beginCol; }
    void SetBeginCol(GDGBeginColParams begin) { m_beginCol = begin; }
    // Extra fixed columns put in front of the configured ones.
    int FixedExtern() const { return m_fixedExtern; }
    void SetFixedExtern(int count) { m_fixedExtern = std::max(count, 0); }

    // One entry per grid column: the records of a configured column, null
    // for an extra fixed column.
    const GObjectList<GDGColumnObjects> &Columns() const { return m_columns; }
    // The entry last built and its records; null before the first column.
    GDGColumnObjects *ColObjects() const { return m_colObjects; }
    GHLPData *HlpData() const { return m_colObjects ? &m_colObjects->HlpData : nullptr; }
    GIPImage *IPImage() const { return m_colObjects ? &m_colObjects->IPImage : nullptr; }

    GDGRowColor &RowColor() { return m_rowColor; }
    GDSAdmParam &Store() { return *m_store; }

    // ---- The grid ----
    // The counts never fall below the fixed counts; more fixed rows or
    // columns than the grid has add rows or columns.
    int ColCount() const;
    void SetColCount(int count);
    int RowCount() const;
    void SetRowCount(int count);
    int FixedCols() const;
    void SetFixedCols(int count);
    int FixedRows() const;
    void SetFixedRows(int count);

    // Empty outside the grid; a cell outside the grid is not set.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString &text);

    int ColWidths(int col) const { return columnWidth(col); }
    void SetColWidths(int col, int width) { setColumnWidth(col, width); }
    int RowHeights(int row) const { return rowHeight(row); }
    void SetRowHeights(int row, int height) { setRowHeight(row, height); }
    // Columns that no column set sized keep the default width, in which most
    // values show cut: they widen to their widest cell, at most to the width
    // given (never narrower than they are).
    void FitUnsetColumns(int mostWidth);
    // Setting a default size gives every column (row) that size.
    int DefaultColWidth() const;
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);

    GColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(GColor color);
    GColor Color() const { return m_color; }
    void SetColor(GColor color);
    GGridOptions Options() const { return m_options; }
    void SetOptions(GGridOptions options);
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool on);
    const GFont &GridFont() const { return m_font; }
    void SetGridFont(const GFont &font);

    // The current cell; -1 without one.
    int Col() const;
    int Row() const;
    void SetCol(int col);
    void SetRow(int row);

    GFixedPanes *FixedPanes() const { return m_panes; }
    // Scrolls as the view does, keeping the fixed cells in place.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    // ---- The layout ----
    // Applies the section's settings. With a shared tree the store reads
    // from it (and takes its own tree back afterwards); otherwise it loads
    // the set (owner: the grid's parent) and the result is its own tree,
    // which lives as long as the grid. No set: nothing changes, null.
    GSectionTree *LoadGridParams(const QString &verwend, const QString &master, const QString &section,
                                 GSectionTree *shared = nullptr);
    // Builds the columns from the repeated sections, obtaining the set the
    // same way.
    GSectionTree *LoadColumnParams(const QString &verwend, const QString &master, const QString &section,
                                   GSectionTree *shared = nullptr);

    // Removes a data row: the rows below it move up and the grid has one
    // row less. The last data row is emptied instead, so the grid keeps a
    // row below its fixed rows; fixed rows and rows outside are left alone.
    void DeleteRow(int row);
    // Removes every data row after the first; the first keeps its texts.
    void ClearRows();
    // Takes the text of a cell editor still open into its cell, as leaving
    // the cell would; a command that saves the grid runs it first.
    void CommitEdit();
    using QTableView::edit;

signals:
    // A cell editor opened on (col, row): each opening once, also one on the
    // cell edited just before.
    void cellEditorOpened(int col, int row);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    GSectionTree *obtainSet(const QString &verwend, const QString &master, const QString &section,
                            GSectionTree *shared);
    void releaseSet(GSectionTree *shared);
    void applyGridSection(const QString &section);
    void buildColumns(const QString &section, int nodeCount);
    QString columnTitle(const QString &headline) const;
    void applyPalette();
    void syncFixed();

    GDataGridCells *m_cells;
    GFixedPanes *m_panes = nullptr;
    std::unique_ptr<GDSAdmParam> m_store;
    GDRW *m_drw = nullptr;
    QPointer<GMessageBar> m_msgBar;
    QStringList m_headLines;
    QString m_msgArg;
    GDGBeginColParams m_beginCol = dgcFromBegin;
    int m_fixedExtern = 0;
    std::vector<std::unique_ptr<GDGColumnObjects>> m_columnObjects;
    GObjectList<GDGColumnObjects> m_columns;
    GDGColumnObjects *m_colObjects = nullptr;
    GDGRowColor m_rowColor;
    GColor m_fixedColor;
    GColor m_color;
    GGridOptions m_options;
    bool m_ctl3D = true;
    GFont m_font;
};
