#pragma once
// The split-field editor: the rows of a marked range of a code table as a
// grid in which each configured column is one piece of the fixed-column
// value "funktion". Edited pieces are written back padded into their
// columns; every edited cell is logged with its old and new value.

#include "gexceptionhandler.h"
#include "gimagelist.h"
#include "gmrkvonbis.h"
#include "gsearch.h"
#include "gvardefinition.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class GDataGrid;
class GDRW;
class GDSLog;
class GHLPFldList;
class GHLPView;
class GMessageBar;
class GSoftkey;


class QTB_SPLITFLD;
// Runs a prepared editor modally; by default its own exec().
using GSplitEditRunner = std::function<void(QTB_SPLITFLD &editor)>;
// Installs a runner (an empty one restores the default) and returns the
// runner in force before.
GSplitEditRunner SetSplitEditRunner(GSplitEditRunner runner);

class QTB_SPLITFLD : public QDialog {
    Q_OBJECT
public:
    // Stands in the new value for "no change".
    static inline const QString kNoChange = QStringLiteral("%%#TWNE%%");
    static const QString CmdWords;
    static constexpr int kFixedColumns = 3;

    // Takes the lower half of the owner.
    explicit QTB_SPLITFLD(QWidget *owner = nullptr);
    // Writes the "END" log record.
    ~QTB_SPLITFLD() override;

    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    GDSLog *LOG() const { return m_log; }
    void SetLOG(GDSLog *log) { m_log = log; }
    GVARDefinition *VarServ() const { return m_varServ; }
    void SetVarServ(GVARDefinition *varServ);
    GImageList *IMGList() const { return m_imgList; }
    void SetIMGList(GImageList *list) { m_imgList = list; }
    GMRKVonBis &MrkVB() { return m_mrkVB; }
    void SetMrkVB(const GMRKVonBis &marks) { m_mrkVB.Assign(&marks); }
    GSource KanalSource = seAct00;
    GSource KanalDestin = seAct01;
    QString AliasName;
    QString TableName;
    bool ViewModal = true;

    GSoftkey *CSFK_SPLFLD() const { return m_softkey; }
    GMessageBar *CMSG_SPLFLD() const { return m_msgBar; }
    GDataGrid *LTDG_SPLFLD() const { return m_grid; }
    bool Changed() const { return m_changed; }

    // Prepares and shows the editor (modally with ViewModal).
    void RunSplitEdit();
    // The preparation alone: caption, log record, bounds, soft keys, grid.
    void Prepare();
    // A soft-key command.
    void SoftKeyPress(int command);

    // The cell editor opens on (col, row): the edit text is asked for.
    void GetEditText(int col, int row);
    // The cell editor hands back the text of (col, row).
    void SetEditText(int col, int row, const QString &text);
    // A cell was selected: its field help is loaded and the editor opens.
    void SelectCell(int col, int row);
    // Writes every data row back into the table; false when a row was
    // refused: the bar says why, and the rows before it are written.
    bool SaveRows();

protected:
    // The grid takes the focus when the editor comes up.
    void showEvent(QShowEvent *event) override;

private:
    void fillGrid();
    void runTextHelp(GHLPType type);
    void openEditor();
    void logLastChange();
    // The tab code the data row of the grid was read from.
    QString rowTab(int row) const;

    QPointer<GDRW> m_drw;
    GDSLog *m_log = nullptr;
    QPointer<GVARDefinition> m_varServ;
    QPointer<GImageList> m_imgList;
    GMRKVonBis m_mrkVB;
    GSoftkey *m_softkey = nullptr;
    GMessageBar *m_msgBar = nullptr;
    GDataGrid *m_grid = nullptr;
    std::unique_ptr<GHLPFldList> m_hlpList;
    std::unique_ptr<GHLPView> m_textHelp;
    std::optional<GExceptionHandlerGuard> m_exceptionGuard;
    QString m_oldValue;
    QString m_newValue;
    QString m_lastKey;
    QString m_lastTab;  // the tab code of the row of the last key
    int m_lastRow = -1;  // the grid row of the last key
    QStringList m_rowTabs;  // the tab code each data row was read from
    QStringList m_rowValues;  // the value each data row had when it was read
    int m_fieldHelpNr = 0;
    int m_contextHelpNr = 0;
    bool m_changed = false;
    bool m_filling = false;
};
