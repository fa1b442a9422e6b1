#pragma once
// The data grid of the framework: the rows of a channel's data set, laid out
// from the parameter store. Section "GRID" holds the grid's settings; one
// section "COLUMNFIELD" per column names its field (FIELDNAME), its title
// (message "TB001" + HEADLINE, the text before "%H") and its width in pixels.
// Without such sections the grid shows one column per field. The user's
// column layout can be saved back into the store.
//
// Cells of picture fields show the picture and cells of memo fields the
// memo's first line, when the grid is told to; Enter moves to the next
// column or row. Editing a cell posts the row through the channel's data
// set; a post that fails is reported and the cell keeps its old value. A row
// the window is inserting is shown last and its cells fill that row only.

#include "gdatasetmodel.h"
#include "gdrw.h"
#include "gdsadmparam.h"
#include "ginputtypes.h"
#include "gmessagebar.h"
#include "gwindowstyle.h"
#include "ubasfkt.h"

#include <QFontMetrics>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QTableView>

#include <memory>

class GFixedPanes;

class GDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit GDBGrid(QWidget *parent = nullptr);
    ~GDBGrid() override;

    // Title lookups and both parameter stores. Not owned.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    // Failures of reads, edits and saves are shown here as warnings as
    // well. Not owned.
    GMessageBar *MsgBar() const { return m_msgBar; }
    void SetMsgBar(GMessageBar *bar);

    int ColSource() const { return m_colSource; }
    void SetColSource(int source) { m_colSource = source; }
    QString SrcArg() const { return m_srcArg; }
    void SetSrcArg(const QString &arg) { m_srcArg = arg; }
    QString Verwend() const { return m_verwend; }
    void SetVerwend(const QString &verwend) { m_verwend = verwend; }
    QString Master() const { return m_master; }
    void SetMaster(const QString &master) { m_master = master; }
    QString Slave() const { return m_slave; }
    void SetSlave(const QString &slave) { m_slave = slave; }

    bool AutoDisplayImage() const { return m_autoDisplayImage; }
    void SetAutoDisplayImage(bool on);
    bool AutoDisplayMemo() const { return m_autoDisplayMemo; }
    void SetAutoDisplayMemo(bool on);
    // Where Enter moves.
    GINDirGrid InpDir() const { return m_inpDir; }
    void SetInpDir(GINDirGrid direction) { m_inpDir = direction; }

    // The store the layout is loaded with.
    GDSAdmParam &Skp() { return *m_loadStore; }

    // The data source the grid shows (a channel's); null: none. Not owned.
    GDataSource *DataSource() const;
    void SetDataSource(GDataSource *source);
    GDataSetModel *DataModel() const { return m_model; }
    // Whether a cell's editor is open.
    bool IsEditing() const { return state() == EditingState; }

    // ---- Settings ----
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int count);
    // Kept for the window: the title row is the grid's only fixed row.
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int count) { m_fixedRows = std::max(count, 0); }
    int DefaultColWidth() const;
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);
    GColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(GColor color);
    GColor Color() const { return m_color; }
    void SetColor(GColor color);
    GDBGridOptions Options() const { return m_options; }
    void SetOptions(GDBGridOptions options);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on);
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool on);
    const GFont &GridFont() const { return m_font; }
    void SetGridFont(const GFont &font);
    const GFont &TitleFont() const { return m_titleFont; }
    void SetTitleFont(const GFont &font);

    // ---- The layout ----
    // Applies the section's settings; no set: nothing changes. False then.
    bool LoadGridParams(const QString &verwend, const QString &master, const QString &section);
    // Builds the columns from the repeated sections; no set: one column per
    // field. False then.
    bool LoadColumnParams(const QString &verwend, const QString &master, const QString &section);
    // Stores the current columns as the layout of the user's group: its
    // earlier rows of the usage code and master go, one row per column
    // follows (running numbers 10, 20, ...). All or nothing: when a row
    // cannot be written the earlier layout stays. False on failure, which
    // is shown in the message bar.
    bool SaveColumnParams(const QString &verwend, const QString &master, const QString &section);

    // A column's width in pixels (the grid's default for a column without one).
    int ColumnWidth(int column) const { return columnWidth(column); }
    void SetColumnWidth(int column, int width);

    // The text a memo cell shows before its "...": the memo's first line,
    // cut by its last characters while it is not narrower than the room
    // the cell leaves beside the "...".
    static QString MemoCellLine(const QString &memo, const QFontMetrics &metrics, int cellWidth);
    // The width a picture is drawn with in a cell of that height, its
    // aspect kept.
    static int PictureCellWidth(const QSize &picture, int cellHeight);

    GFixedPanes *FixedPanes() const { return m_panes; }
    // Scrolls as the view does, keeping the fixed cells in place.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    // The window's activation redraws the cells only where the active and
    // inactive colours differ, as for other widgets (item views redraw their
    // whole area on every activation).
    bool viewportEvent(QEvent *event) override;

private:
    bool loadSet(const QString &verwend, const QString &master, const QString &section);
    void applyGridSection(const QString &section);
    void applyEditing();
    void applyHeaderLook();
    void applyWidths();
    void followCursor(int row);
    void moveOn();
    void moveTo(int row, int column);
    void showFailure(const QString &message);
    QString columnTitle(const QString &headline) const;
    bool writeLayout(const QString &verwend, const QString &master, const QString &section);

    GDataSetModel *m_model;
    GFixedPanes *m_panes = nullptr;
    std::unique_ptr<GDSAdmParam> m_loadStore;
    std::unique_ptr<GDSAdmParam> m_saveStore;
    GDRW *m_drw = nullptr;
    QPointer<GMessageBar> m_msgBar;
    int m_colSource = 0;
    QString m_srcArg;
    QString m_verwend;
    QString m_master;
    QString m_slave;
    bool m_autoDisplayImage = true;
    bool m_autoDisplayMemo = true;
    GINDirGrid m_inpDir = ingCol;
    // The widths the layout gave, by column (-1: the default); the grid
    // gives them back whenever the rows are read anew.
    QList<int> m_widths;
    bool m_applyingWidths = false;
    bool m_following = false;
    // Where the grid stood while the rows are read anew: the field of the
    // current column, the current row and the scroll position.
    struct Place {
        QString field;
        int row = -1;
        QPoint scroll;
    } m_beforeReset;
    int m_fixedCols = 0;
    int m_fixedRows = 1;
    GColor m_fixedColor;
    GColor m_color;
    GDBGridOptions m_options;
    bool m_readOnly = false;
    bool m_ctl3D = true;
    GFont m_font;
    GFont m_titleFont;
};
