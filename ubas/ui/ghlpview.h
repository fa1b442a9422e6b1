#pragma once
// The framework's help window. For the field the user stands on it shows a
// documentation text, or lets the user pick a value from a table, a fixed
// list, a file dialog or a colour dialog. The caller sets the kind and the field's
// help definition, calls PrepareHelp and ExecuteHelp, then reads Return and
// VA_SelectedValue.
//
// Preparing, the commands (Command), typed search (TypeKey) and the
// take-over work without a modal loop; the modal part goes through a
// replaceable runner, so tests drive the window and read Return.

#include "gdrw.h"
#include "gsearch.h"
#include "gtypes.h"
#include "gvardefinition.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class GDataGrid;
class GDBGrid;
class GDSDocRecord;
class GHLPFldList;
class GInfoShowWin;
class GMessageBar;
class GSoftkey;
class QTextEdit;

// What the caller tells the viewer about the help it wants.
struct GHLPParams {
    GSource Source = seSysDoc;
    QString Archiv;
    QString Regal;
    QString Fach;
    int HlpNr = 0;
    int ConNr = 0;
    QString PrtVerwend = QStringLiteral("000000");
    QString PrtMaster = QStringLiteral("PRTHELP");
    QString PrtMasterDef = QStringLiteral("PRTHELP");
    QString PrtSlave = QStringLiteral("FIELDLIST");
};

class GHLPView;
// Runs a prepared viewer modally; by default its own exec().
using GHLPViewRunner = std::function<void(GHLPView &view)>;
// Installs a runner (an empty one restores the default) and returns the
// runner in force before.
GHLPViewRunner SetHlpViewRunner(GHLPViewRunner runner);

class GHLPView : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 300;
    static constexpr int kTypingInterval = 1000;  // ms between keys of one search text

    static constexpr int kCmdHelp = 1;
    static constexpr int kCmdCancel = 4;
    static constexpr int kCmdPrint = 7;
    static constexpr int kCmdExecute = 11;
    static constexpr int kCmdInform = 12;
    static constexpr int kCmdEnter = 998;
    static constexpr int kCmdEsc = 999;

    // Twelve six-character words.
    static const QString &Vocabulary();
    static QString SoftkeySet() { return QStringLiteral("HLP01"); }

    explicit GHLPView(QWidget *owner = nullptr);
    ~GHLPView() override;

    // Setting it sets it on the bars, the grids and the document reader. Not owned.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    // Not owned.
    GVARDefinition *VarServ() const { return m_varServ; }
    void SetVarServ(GVARDefinition *varServ) { m_varServ = varServ; }

    QTextEdit *HLPREdit() const { return m_text; }
    GHLPParams &HLPParams() { return m_params; }
    // The caller's field help definition; not owned.
    GHLPFldList *HlpList() const { return m_hlpList; }
    void SetHlpList(GHLPFldList *list) { m_hlpList = list; }
    GHLPType HlpType() const { return m_hlpType; }
    void SetHlpType(GHLPType type) { m_hlpType = type; }

    QVariant VA_SelectedValue() const { return m_selectedValue; }
    void SetVA_SelectedValue(const QVariant &value) { m_selectedValue = value; }
    // 1 a value was picked, 0 closed without one, -1 a file or colour
    // dialog is open or was cancelled.
    int Return() const { return m_return; }

    QString AdmVerwend;
    QString AdmMaster = QStringLiteral("HLPBOX");
    QString MsgArg = QStringLiteral("T0000");
    QString HeadLineExtern;

    // For list values that carry no heading line, called before PrepareHelp:
    // the list offers one column per part of the first value, also over a
    // column layout of another count (whose headings stay), so that value
    // stays a row instead of being taken for the headings.
    void ListWithoutHeading();
    // Fills the view of the kind: documentation text or list.
    void PrepareHelp();
    // File and colour help run their dialog; the other kinds show the viewer
    // (modal through the runner for list and table help).
    void ExecuteHelp();

    // Opens the help file with an empty topic (map id 0).
    void CallHelp(const QString &helpFile);

    // A soft-key command as the bar hands it on.
    void Command(int number);
    // A character key of the typed search, pressed at a moment in
    // milliseconds of a clock that only runs forward (the bar's keys use the
    // viewer's own), so that midnight or a clock set back or forward between
    // two keys neither splits nor joins a search text.
    void TypeKey(int keyCode, qint64 msecs);
    // The current search text.
    const QString &SearchText() const { return m_searchText; }
    // The information line of command 1.
    QString InfoLine() const;

    bool Modal() const { return m_modal; }
    // Whether a take-over ended the viewer.
    bool Finished() const { return m_finished; }

    GSoftkey *Softkey() const { return m_softkey; }
    GMessageBar *MessageBar() const { return m_msgBar; }
    GDataGrid *ListGrid() const { return m_listGrid; }
    GDBGrid *DataGrid() const { return m_dataGrid; }
    // The channel whose result the data grid shows; -1 before a lookup ran.
    int TableChannel() const { return m_tableChannel; }
    GDSDocRecord &DocRecord() { return *m_doc; }
    // The information window command 12 opened last; null before.
    GInfoShowWin *InfoWindow() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeOverOwner(QWidget *owner);
    void showDocText(const QString &key, int number);
    void fillList();
    void lookupTable();
    void fillLookup(GSQLParam &par) const;
    bool runLookup(GSearch &search);
    void retryLookup(GSearch &search);
    void showTableResult(int channel);
    void searchTable();
    QVariant selectedTableValue() const;
    void runFileDialog();
    void runColourDialog();
    void showViewer();
    void applyTextColour();
    void openInfo();
    void printContent();
    void takeOver(int command);
    void searchList();
    QString msgText(const QString &code) const;

    QPointer<GDRW> m_drw;
    QPointer<GVARDefinition> m_varServ;
    GHLPParams m_params;
    GHLPFldList *m_hlpList = nullptr;
    GHLPType m_hlpType = hlptNo;
    QVariant m_selectedValue;
    int m_return = 0;
    bool m_modal = false;
    bool m_listWithoutHeading = false;
    bool m_finished = false;
    QString m_caption;
    QString m_searchText;
    qint64 m_lastKeyTime = -1;
    QElapsedTimer m_keyClock;  // the moments of the bar's keys
    std::unique_ptr<GDSDocRecord> m_doc;

    GSoftkey *m_softkey = nullptr;
    GMessageBar *m_msgBar = nullptr;
    QTextEdit *m_text = nullptr;
    GDataGrid *m_listGrid = nullptr;
    GDBGrid *m_dataGrid = nullptr;
    int m_tableChannel = -1;
    QString m_lookupStatement;  // offered for correction when the lookup fails
    QPointer<GInfoShowWin> m_info;
};
