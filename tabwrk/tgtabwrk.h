#pragma once
// The table editor's main window: any table of any alias browsed and edited
// in a data grid, one memo field of the current row in a rich-text pane,
// rows found by key, key ranges marked and worked on, free SQL on a second
// page. A work area over the message bar and the bar of soft keys; every
// command reaches it as a soft-key command number.

#include "gimagelist.h"
#include "gdsmvonbis.h"
#include "gexceptionhandler.h"
#include "gtypes.h"
#include "gsearch.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class GDATData;
class GDBGrid;
class GDRW;
class GDSAdmParam;
class GParams;
class GDSLog;
class GDSReadTab;
class GHLPFldList;
class GHLPView;
class GImageList;
class GInputReal;
class GMessageBar;
class GMRKVonBis;
class GPInputVirtual;
class GRichEdit;
class GSoftkey;
class GTXTControl;
class GVARDefinition;

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTimer;

class TGTabwrk : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char *ModuleCode = "001001";
    // The command words of the two pages, six characters each; the command
    // number is the word's position.
    static const QString CmdWords1;
    static const QString CmdWords2;

    // Focus ring positions.
    enum FocusPosition { fpAlias = 1, fpTable, fpTab, fpTabArg, fpGrid, fpArgList, fpMemo };

    // Runs the framework start-up first, as every main window's creation
    // does, then opens the configured aliases, loads the soft keys and the
    // message bar, builds the caption with the instance number and writes
    // the log's start record. The table opens when the window is activated.
    // arguments are the program's command-line arguments (none or two).
    explicit TGTabwrk(const QStringList &arguments = QStringList(), QWidget *parent = nullptr);
    ~TGTabwrk() override;

    GDRW *DRW() const { return GDRW1; }
    GSoftkey *Softkeys() const { return GSoftkey1; }
    GMessageBar *MessageBar() const { return GMessageBar1; }
    GImageList *Images() const { return m_images; }
    GVARDefinition *VarServ() const { return m_varServ.get(); }
    GDSLog *Log() const { return m_log.get(); }
    GMRKVonBis &Marks() { return *m_marks; }
    // The enable strings of the two pages ("0" enabled, one per command).
    const QString &KeyMode1() const { return m_keyMode1; }
    const QString &KeyMode2() const { return m_keyMode2; }

    // ---- Controls ----
    GPInputVirtual *EdtiAlias() const { return EDTI_Alias; }
    GPInputVirtual *EdtiTable() const { return EDTI_Table; }
    GPInputVirtual *EdtiTab() const { return EDTI_Tab; }
    GPInputVirtual *EdtiTabArg() const { return EDTI_TabArg; }
    GInputReal *InputLine() const { return ipr; }
    QListWidget *ArgList() const { return LBox_Arg; }
    GDBGrid *Grid() const { return DBBGrid1; }
    GRichEdit *MemoEditor() const { return DBREdit; }
    QComboBox *MemoCombo() const { return CbxMemoAct; }
    QWidget *EditorPane() const { return Panel4; }
    QWidget *GridPane() const { return PanGrid; }
    QWidget *MarkStrip() const { return Panel6; }
    // Page 2's controls; null until the page was first shown.
    QPlainTextEdit *SqlMemo() const { return MemSqlCmd; }
    GDBGrid *SqlGrid() const { return DBBGrid2; }
    int CurrentPage() const;

    // ---- Window state ----
    int FocusPos() const { return m_focusPos; }
    bool KeyChanged() const { return m_keyChanged; }
    bool MemoShown() const { return m_memoShown; }
    int GridHeight() const { return m_gridHeight; }
    int GridHeightMax() const { return m_gridHeightMax; }
    int GridHeightMin() const { return m_gridHeightMin; }
    bool UseAliasTables() const { return m_useAliasTables; }
    const QStringList &ProgTables() const { return m_progTables; }
    int EditChannel() const { return m_editChannel; }
    const QList<QStringList> &SqlHistory() const { return m_sqlHistory; }
    int SqlHistoryPos() const { return m_sqlHistoryPos; }
    bool SqlChanged() const { return m_sqlChanged; }

    // ---- Life cycle ----
    // The window's activation: its exception handler in force, the table
    // reopened, the input line on the table input.
    void FormActivate();
    void Application_Exception(const std::exception &error);

    // ---- Program and window parameters ----
    void MGetProgParam(const QStringList &arguments);
    void GetParamProgNr(const QString &p1, const QString &p2);
    void GetParamTable(const QString &value);
    void SetParams();
    void ReadParams();
    void Reload() { SetParams(); }
    void WriteParams();

    // ---- Pages and soft keys ----
    void InitFirstPage();
    void SFKSetTyp();
    void PageControl1Change(int page);
    // A soft-key command of the current page.
    void GSoftkey1SoftKeyPress(int command);

    // ---- Opening a table ----
    void GetKanal();
    void MSetTable();
    void Fill_TableList();
    void Fill_ArgList();
    void Fill_Grid();

    // ---- Panes and positioning ----
    void GEDSetMemo(const QString &field, const QString &table);
    void GEDSetGridHeight();
    void GEDSwitchGridHeight();
    void GEDSwitchFocus();
    void GEDSetCursor(const QString &keyText);
    void CbxMemoActChange(int index);
    void DBBGrid1DblClick();

    // ---- Row operations ----
    void TblRecord_insert();
    void TblRecord_delete();
    void TblRecord_edit();
    void TBLRecordSave();
    void TBLPost(int stampType);
    // The memo editor's text written into the current row's memo field.
    void DBREditExit();

    // ---- Inputs and the argument list ----
    void EDTI_AliasChange();
    void EDTI_TableChange();
    void EDTI_TabChange();
    void EDTI_TabArgChange();
    void LBox_ArgClick();
    void LBox_ArgDblClick();

    // ---- Marks ----
    void Record_Mark_Von();
    void Record_Mark_Bis();
    // Kind 0 from values, 1 to values.
    void Record_Mark_Display(int kind, const QVariantList &values);
    // The label of a mark (kind 0 from, 1 to; number from 1); null when none.
    QLabel *MarkLabel(int kind, int number) const;

    // ---- Focus ring ----
    // Kind 0 Enter, 1 Down, 2 Up.
    void FieldControl(int kind);
    // Kind 1 next, 2 previous, 0 stay.
    void SetNewEnter(int kind);
    void IpvOnClick(GPInputVirtual *input);
    void SetFocusEdtiTable();
    void iprEnter();
    void LBox_ArgEnter();
    void DBBGrid1Enter();
    void DBREditEnter();

    // ---- Help ----
    void MHLPField();
    void HLPField(GHLPType type);
    void HLPFldText();
    void HLPContext();
    void HLPCallHelp(const QString &file);
    void HLPSetNumber(int number);
    void DBBGrid1ColEnter();
    GHLPFldList &HelpList() { return *m_hlpList; }
    int FieldHelpNumber() const { return m_fieldHelpNr; }
    int ContextHelpNumber() const { return m_contextHelpNr; }
    // The viewer kept for field-text and context help; null before first use.
    GHLPView *TextHelpViewer() const { return m_textHelp.get(); }

    // ---- Range functions ----
    int TblFkt_VonBis_Input(GDSVBFunction function);
    void TblFkt_VonBis_Exec(GDSVBFunction function, GMRKVonBis &marks);
    void TblFkt_Set_Default();
    void PRTRichEdit(bool currentRowOnly);
    void TDSChange();

    // ---- SQL page ----
    void SQLTBL();
    void SQLNext();
    void SQLBack();
    void TBLexport();
    void MemSqlCmdChange();
    void MemSqlCmdDblClick();

    // ---- Exchange files ----
    void Dump();
    void Load();
    // The exchange file's name for the open table: table up to "." + "-" + port.
    QString ExchangeFileName() const;
    // Replaces the file-name dialog of "DUMP" and "LOAD" (tests); empty: the input dialog.
    using ExchangeDialog = std::function<int(QWidget *, GDRW *, GVARDefinition *, const QString &, GParams &)>;
    void SetExchangeDialog(ExchangeDialog dialog) { m_exchangeDialog = std::move(dialog); }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void InitSoftkeys();
    void InitServices();
    void buildLeftPanel(QWidget *parent);
    void buildFirstPage(QWidget *parent);
    void buildEditorToolbar();
    void ensureSecondPage();
    void Timer1Timer();
    void GSoftkey1KeyPress(int key);
    void softKeyPage1(int command);
    void softKeyPage2(int command);
    // Characters from..to of the current enable string (and of KeyMode1 when
    // asked) set to "0" or "1"; the bar follows.
    void setCommands(int from, int to, bool enabled, bool alsoKeyMode1 = false);
    void applyKeyMode();
    QString &currentKeyMode();
    QString tableCaption() const;
    QString aliasCaption() const;
    GPInputVirtual *inputAt(int position) const;
    void placeInputLine(int position, bool autoSelect);
    // True unless the operation failed.
    bool runSearch(GSource source, int typ, int dir, double stat, int msg);
    void loadMemoText();
    bool editDataSetActive() const;
    // The edit table holds a stored row in edit, and not the grid's row.
    bool editsStoredRowBesides(int row) const;
    void DBBGrid1RowChange(const QModelIndex &current);
    // After a last post before the table goes: a row the database still
    // refuses goes with it, and the user is told why.
    void reportRefusedRow() const;
    void keepMemoEdit();
    void setFoundCommand(int foundCount);
    void recordMark(int kind);
    // Shows the from and to values the window marks hold.
    void showMarks();
    // Tells the user what of a range copy's new key values did not apply.
    void reportCopyKeys(int rowsRead, int rowsOntoSource, const QStringList &dropped);
    // The open table has the fields of a code table, which the split-field
    // editor works on; else the user is told and false is the answer.
    bool splitFieldsEditable();
    // Empties the texts of the mark strip.
    void clearMarkStrip();
    GHLPView &textHelp();
    void runTextHelp(GHLPType type);

    GDRW *GDRW1 = nullptr;
    GImageList *m_images = nullptr;
    GSoftkey *GSoftkey1 = nullptr;
    GMessageBar *GMessageBar1 = nullptr;
    QTimer *Timer1 = nullptr;

    QWidget *m_leftPanel = nullptr;
    GPInputVirtual *EDTI_Alias = nullptr;
    GPInputVirtual *EDTI_Table = nullptr;
    GPInputVirtual *EDTI_Tab = nullptr;
    GPInputVirtual *EDTI_TabArg = nullptr;
    QListWidget *LBox_Arg = nullptr;
    QWidget *m_inputStrip = nullptr;
    GInputReal *ipr = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QSplitter *m_splitter1 = nullptr;
    QWidget *PanGrid = nullptr;
    QWidget *Panel6 = nullptr;
    GDBGrid *DBBGrid1 = nullptr;
    QWidget *Panel4 = nullptr;
    QWidget *m_toolbarRow = nullptr;
    QComboBox *CbxMemoAct = nullptr;
    GTXTControl *GTXTControl1 = nullptr;
    GRichEdit *DBREdit = nullptr;
    QWidget *TabSheet2 = nullptr;
    QPlainTextEdit *MemSqlCmd = nullptr;
    GDBGrid *DBBGrid2 = nullptr;

    std::unique_ptr<GDSLog> m_log;
    std::unique_ptr<GDSAdmParam> m_params;
    std::unique_ptr<GMRKVonBis> m_marks;
    std::unique_ptr<GDATData> m_descriptors;
    std::unique_ptr<GVARDefinition> m_varServ;
    std::unique_ptr<GHLPFldList> m_hlpList;
    std::unique_ptr<GDSReadTab> m_codeTable;
    std::unique_ptr<GHLPView> m_textHelp;
    std::optional<GExceptionHandlerGuard> m_exceptionGuard;
    ExchangeDialog m_exchangeDialog;

    QStringList m_arguments;
    QString m_keyMode1 = QString(36, QLatin1Char('0'));
    QString m_keyMode2 = QString(24, QLatin1Char('0'));
    QStringList m_progTables;
    QList<QStringList> m_sqlHistory;
    QString m_memoField;
    // The alias and table MSetTable opened last.
    QString m_openAlias;
    QString m_openTable;
    int m_sqlHistoryPos = 0;
    int m_focusPos = fpTable;
    int m_editChannel = 0;
    int m_gridHeight = 0;
    int m_gridHeightMax = 0;
    int m_gridHeightMin = 0;
    int m_fieldHelpNr = 0;
    int m_contextHelpNr = 0;
    bool m_keyChanged = false;
    bool m_memoShown = false;
    bool m_gridHeightToggle = false;
    bool m_useAliasTables = true;
    bool m_sqlChanged = false;
    // A statement ran on the SQL page since the grid of page 1 was read:
    // it may have changed the open table.
    bool m_sqlRan = false;
    bool m_memoIsRtf = false;
    bool m_activated = false;
};
