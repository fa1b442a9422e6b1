#pragma once
// The framework's generic data-entry window. Its fields are built at run
// time from a named form definition: code table "PG001" names the form,
// "PP005" its mode and table set, "PT002" the tables of the set, and the
// field descriptors give names, types, lengths and help. In data mode
// ("D") it edits the rows of the set's first table: key fields top left,
// status fields top right, data fields in the middle, a memo editor below.
// In form mode ("F") it is a plain input form whose values go back to the
// caller.
//
// As the data-entry program's main window it runs the start-up and owns its
// reader/writer; as a dialog (DatInputDialog) it works with the caller's.
// The modal part goes through a replaceable runner, so tests drive the
// window by its commands and read DatResult.

#include "gdrw.h"
#include "gexceptionhandler.h"
#include "ghlpview.h"
#include "gparams.h"
#include "gsearch.h"
#include "gtypes.h"
#include "gvardefinition.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class GDATData;
class GDSAdmParam;
class GDSChangeData;
class GDSINPList;
class GDSLog;
class GDSReadTab;
class GDSReadVonBis;
class GHLPFldList;
class GImageList;
class GInputReal;
class GMRKVonBis;
class GMessageBar;
class GPInputVirtual;
class GRichEdit;
class GSoftkey;
class GTXTControl;
class QSplitter;

// How a new record is presented: the values on screen stay as a template,
// or the data fields are emptied.
enum DATFieldsShow { datfsFill, datfsSpaced };

class TGDAT_ERF;
// Runs a built dialog modally; by default its own modal loop.
using GDatInputRunner = std::function<void(TGDAT_ERF &window)>;
// Installs a runner (an empty one restores the default) and returns the
// runner in force before.
GDatInputRunner SetDatInputRunner(GDatInputRunner runner);

class TGDAT_ERF : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *ModuleCode = "005000";
    static constexpr int kKeyListId = 51;
    static constexpr int kDataListId = 101;
    static constexpr int kFieldsPerColumn = 15;
    static constexpr int kMaxFieldChars = 60;
    static constexpr int kDefaultContext = 1000007;
    // The two command vocabularies, 24 words of six characters.
    static const QString CmdWordsData;
    static const QString CmdWordsForm;

    // The status fields of data mode, in their order.
    enum StatusField { stChange, stNew, stUser, stPort, stStatus, kStatusCount };

    // The program's main form: runs the start-up, makes its own reader/writer
    // and variable service, reads the program arguments (the words after the
    // program name) and sets itself up. The fields are built at the first
    // activation (FormActivate).
    explicit TGDAT_ERF(const QStringList &arguments, QWidget *parent = nullptr);
    // The dialog form: no start-up, 800 x 300 centred, modal, ProgPar empty.
    static std::unique_ptr<TGDAT_ERF> CreateEmbedded(QWidget *owner);
    ~TGDAT_ERF() override;

    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw) { m_drw = drw; }
    GVARDefinition *VarServ() const { return m_varServ; }
    void SetVarServ(GVARDefinition *varServ) { m_varServ = varServ; }
    // -1 undecided, 0 cancelled, 1 taken over.
    int DatResult() const { return m_datResult; }
    const QString &ProgPar() const { return m_progPar; }
    void SetProgPar(const QString &name) { m_progPar = name; }
    DATFieldsShow DatsFieldsShow() const { return m_fieldsShow; }
    void SetDatsFieldsShow(DATFieldsShow show) { m_fieldsShow = show; }

    // Dialog: set up, build the fields of section "FIELD", prefill from the
    // params, caption, look the prefilled key up (data mode), then run modally.
    void ShowInput(GParams &params);
    // Every field whose name has a parameter gets its value; then the list
    // is emptied. An empty list prefills nothing.
    void PrefillInput(GParams &params);
    // One parameter a field: text for string and date fields, a number for
    // numeric ones; other fields, and a number that cannot be read, add none.
    void CollectInput(GParams &params);

    // The first activation builds the fields.
    void FormActivate();
    // A soft-key command of the set shown.
    void SoftKeyPress(int command);
    // Enter (0), Down (1), Up (2) on the current field.
    void FieldControl(int mode);
    // A click on a field of the key or data list.
    void FieldClick(GPInputVirtual *field);

    // The exception handler in force while the window lives.
    void Application_Exception(const std::exception &error);
    // The steps of the writes since the last exception, one text for the process.
    static QString &WriteTrace();

    // Controls.
    GSoftkey *SFK_Zdt() const { return m_softkey; }
    GMessageBar *MSG_Zdt() const { return m_msgBar; }
    GDSINPList *KeyList() const { return m_keyList; }
    GDSINPList *DataList() const { return m_dataList; }
    GInputReal *Editor() const { return m_editor; }
    GRichEdit *MemoEditor() const { return m_memo; }
    GTXTControl *TxtControl() const { return m_txtControl; }
    QWidget *MemoPanel() const { return m_memoPanel; }
    GPInputVirtual *Status(StatusField which) const { return m_status[which]; }
    GHLPFldList *FieldHelp() const { return m_hlpFld; }

    // Inner state, for callers and tests.
    bool IsMainForm() const { return m_mainForm; }
    bool IsModal() const { return m_modal; }
    bool DataMode() const { return m_dataMode; }
    const QString &ProgramCode() const { return m_programCode; }
    const QString &FormName() const { return m_formName; }
    const QString &FormValue() const { return m_formValue; }
    const QString &MasterName() const { return m_masterName; }
    const QStringList &TableList() const { return m_tables; }
    int CurrentList() const { return m_currentList; }
    int CurrentIndex() const { return m_currentIndex; }
    bool KeyChanged() const { return m_keyChanged; }
    bool NewRecord() const { return m_newRecord; }
    bool DataChanged() const { return m_dataChanged; }
    const QStringList &OldValues() const { return m_oldValues; }
    const QStringList &NewValues() const { return m_newValues; }
    int FieldHelpNumber() const { return m_fieldHelpNr; }
    int ContextNumber() const { return m_contextNr; }
    GHLPView *TextHelpView() const { return m_textHelp; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Embedded {};
    TGDAT_ERF(Embedded, QWidget *owner);

    // tgdat_erf.cpp: set-up, layouts and look
    void FormCreate(const QStringList &arguments);
    void SetupWindow();
    void SetupSoftkeys();
    void CreateComponents();
    void ReadProgramArguments(const QStringList &arguments);
    void ResolveProgram();
    void ResolveForm();
    void LoadTableList(const QString &argument);
    bool readCode(const QString &tab, const QString &argument, QString &value);
    void BuildDataLayout();
    void BuildFormLayout();
    void CreateMemoPanel();
    void ApplyColours();
    void ApplyFormParams();
    void PlaceStatusFields();
    void SelectSoftkeySet();
    void SetCaptionFromParams();
    void CloseInput(int command);
    void SwitchList(int command);
    void runModal();

    // tgdat_erf_fields.cpp: building and moving between the fields
    void BuildFields(const QString &section);
    void CreateInputFields();
    void ArrangeFields(GDSINPList *list, int id);
    static void DescriptorToParams(const QString &descriptor, GParams &params);
    GDSINPList *listOf(int id) const;
    GPInputVirtual *currentField() const;
    void MoveField(int direction);
    void FocusField();
    void layEditor(GPInputVirtual *field);
    void EditorEnter();
    void EnterField();
    void SwitchEditor();
    void SaveMemo();
    void ShowValueHelp();
    void ShowTextHelp(int kind);
    void publishKey(GPInputVirtual *field);

    // tgdat_erf_table.cpp: reading and writing the table
    void OpenTable();
    void SetRangeMarks();
    void SetRangeReader();
    void Navigate(int direction);
    // Reads in the direction; with step false the row the table stands on.
    void ReadInRange(int direction, bool step = true);
    // Next or previous beside a new key that is not stored.
    void readBesideNewKey(int direction);
    void FindRecordByKey();
    // Positions the table on the key on screen: true when the record now
    // current has that key; none when there is nothing to look up by.
    std::optional<bool> seekShownKey();
    void FillFields();
    void ClearFields();
    // False when nothing was stored; the bar then says why.
    bool WriteTable();
    void DeleteRecord();
    bool tableOpen() const;
    QString recordText(const QString &field, GFieldSemType type) const;
    // True when the key field shows the key of the record now current.
    bool keyShowsRecord(GPInputVirtual *field) const;
    // True when every key field shows the key of the record now current.
    bool recordHasShownKey() const;
    static QString valueLine(GPInputVirtual *field);

    // Owned by the main form only.
    GDRW *m_ownDrw = nullptr;
    GVARDefinition *m_ownVarServ = nullptr;
    QPointer<GDRW> m_drw;
    QPointer<GVARDefinition> m_varServ;

    int m_datResult = -1;
    QString m_progPar;
    DATFieldsShow m_fieldsShow = datfsFill;

    bool m_mainForm = false;
    bool m_modal = false;
    bool m_firstActivation = true;
    bool m_componentsCreated = false;
    bool m_dataMode = true;
    bool m_keyChanged = false;
    bool m_newRecord = false;
    bool m_dataChanged = false;
    bool m_closeRefused = false;  // a close kept the window open on changes that could not be stored
    bool m_tableOpened = false;  // the reader/writer's channel may be open for another user
    QStringList m_arguments;  // the main form's program arguments
    QString m_programCode;
    QString m_formName;
    QString m_formValue;
    QString m_masterName;
    QStringList m_tables;
    QStringList m_oldValues;
    QStringList m_newValues;
    int m_currentList = kKeyListId;
    int m_currentIndex = 0;
    int m_fieldHelpNr = 0;
    int m_contextNr = kDefaultContext;
    QString m_keyMode;

    std::unique_ptr<GExceptionHandlerGuard> m_handler;
    std::unique_ptr<GDSLog> m_log;
    std::unique_ptr<GDATData> m_datData;
    std::unique_ptr<GDSAdmParam> m_params;
    std::unique_ptr<GDSChangeData> m_writer;
    GSearch m_search;
    GImageList *m_images = nullptr;
    GHLPFldList *m_hlpFld = nullptr;
    GMRKVonBis *m_marks = nullptr;
    GDSReadVonBis *m_reader = nullptr;
    GDSReadTab *m_codeTab = nullptr;

    GSoftkey *m_softkey = nullptr;
    GMessageBar *m_msgBar = nullptr;
    QSplitter *m_body = nullptr;  // top panel, data list, memo panel
    QWidget *m_topPanel = nullptr;
    QWidget *m_keyPanel = nullptr;
    QWidget *m_statusPanel = nullptr;
    QWidget *m_memoPanel = nullptr;
    GDSINPList *m_keyList = nullptr;
    GDSINPList *m_dataList = nullptr;
    GInputReal *m_editor = nullptr;
    GRichEdit *m_memo = nullptr;
    GTXTControl *m_txtControl = nullptr;
    GPInputVirtual *m_status[kStatusCount] = {};
    QPointer<GHLPView> m_textHelp;
};

// Creates the data-entry window in its dialog form.
std::unique_ptr<TGDAT_ERF> NewDatInput(QWidget *owner);

// The input dialog of every program: the form definition setName, prefilled
// from params (parameters named like the fields). Returns 1 when the input
// was taken over (params then holds one parameter per collected field), 0
// when it was cancelled, -1 when the window was closed otherwise.
int DatInputDialog(QWidget *owner, GDRW *drw, GVARDefinition *varServ, const QString &setName, GParams &params);
