#pragma once
// The from-to range dialog: before a range function the user confirms or
// edits the from (VON) and to (BIS) key values and, for copies, the new key
// values (VALNEW), one input per key field. GDSMVonBis is the component a
// window owns and calls; it builds a GVonBis for one use and takes the
// edited marks back.
//
// The dialog's logic (rows from the marks, commands, reading back) runs
// without a modal loop; the modal part goes through a replaceable runner,
// so tests drive the commands and read Return.

#include "ginputreal.h"
#include "gmrkvonbis.h"
#include "gsearch.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class GDRW;
class GDSInputPanel;
class GImageList;
class GMessageBar;
class GPInputVirtual;
class GSoftkey;

enum GDSVBFunction { vbfDelete, vbfCopy, vbfRenum, vbfMix, vbfChange, vbfPrint, vbfDump };

class GVonBis : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRowVon = 0;
    static constexpr int kRowBis = 1;
    static constexpr int kRowValNew = 2;
    static constexpr int kCmdCancel = 4;
    static constexpr int kCmdExecute = 11;
    static constexpr int kCmdEnd = 995;
    static constexpr int kCmdUp = 996;
    static constexpr int kCmdDown = 997;
    static constexpr int kCmdEnter = 998;

    static QString SoftkeySet() { return QStringLiteral("VONBI"); }
    // HILFE (1), CANCEL (4), EXECUT (11) in twelve words.
    static const QString &Vocabulary();
    // The caption's message key of a function; empty for renumber and mix.
    static QString CaptionKey(GDSVBFunction function);

    // Placed over the owner; without one (or a small one) 800 x 300, centred.
    explicit GVonBis(QWidget *owner = nullptr);
    ~GVonBis() override;

    GDRW *DRW() const { return m_drw; }
    // Also the soft-key bar's and message bar's; loads the set "VONBI".
    void SetDRW(GDRW *drw);
    GImageList *IMGList() const { return m_imgList; }
    void SetIMGList(GImageList *list);
    int ColumnCount() const { return m_columnCount; }
    void SetColumnCount(int count) { m_columnCount = count; }
    int InputTyp() const { return m_inputTyp; }
    void SetInputTyp(int type) { m_inputTyp = type; }
    const QStringList &Input_Format() const { return m_inputFormat; }
    void SetInput_Format(const QStringList &format) { m_inputFormat = format; }
    GDSVBFunction VBFunktion() const { return m_function; }
    void SetVBFunktion(GDSVBFunction function) { m_function = function; }
    int Return() const { return m_return; }
    GMRKVonBis &MrkInp() { return m_mrkInp; }
    const GMRKVonBis &MrkInp() const { return m_mrkInp; }
    void SetMrkInp(const GMRKVonBis &marks) { m_mrkInp.Assign(&marks); }

    // Builds the rows from the marks and lays the real edit over the first
    // from value.
    void Prepare();
    // Prepare, the modal loop, then ReadBack.
    void ShowModal();
    // A soft-key command; ignored unless the bar shows "VONBI".
    void Command(int number);
    // The inputs' texts back into MVon, MBis and (when shown) ValNew.
    // Throws GConvertError for a numeric text that is no integer.
    void ReadBack();

    bool ValNewShown() const { return m_valNewShown; }
    int RowCount() const { return m_valNewShown ? 3 : 2; }
    // Key field columns, 1 to the number of inputs a row.
    int KeyColumns() const;
    int CurrentRow() const { return m_row; }
    int CurrentColumn() const { return m_column; }
    // The input of a row and column (column 0 is the title); null outside.
    GPInputVirtual *Input(int row, int column) const;
    // Makes the input current: the real edit lies over it with focus.
    void SetCurrent(int row, int column);
    GInputReal *Edit() const { return m_edit.data(); }
    GSoftkey *Softkey() const { return m_softkey; }
    GMessageBar *MessageBar() const { return m_msgBar; }
    GDSInputPanel *Panel() const { return m_panel; }
    bool Finished() const { return m_finished; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void placeOverOwner(QWidget *owner);
    void fillDefaultNewValues();
    QStringList headerLines() const;
    void addRow(int row);
    // Whether key field i is a number with decimals.
    bool hasDecimals(int field) const;
    QString shownValue(int row, int field) const;
    void move(int direction);
    // The edit's text becomes the text of the input it lies over.
    void takeTyping();
    void finish(int result);

    QPointer<GDRW> m_drw;
    QPointer<GImageList> m_imgList;
    GSoftkey *m_softkey;      // children of the dialog
    GMessageBar *m_msgBar;
    QWidget *m_body;
    std::unique_ptr<GDSInputPanel> m_panelOwner;  // also a child of m_body
    GDSInputPanel *m_panel = nullptr;
    QPointer<GInputReal> m_edit;  // a child of the field it lies over
    GMRKVonBis m_mrkInp;
    QStringList m_inputFormat;
    GDSVBFunction m_function = vbfDelete;
    double m_charWidth = 0;
    int m_columnCount = 0;
    int m_inputTyp = 0;
    int m_return = 0;
    int m_row = 0;
    int m_column = 1;
    bool m_valNewShown = false;
    bool m_finished = false;
};

// Runs a prepared dialog until it closes; by default its modal loop.
using GVonBisRunner = std::function<void(GVonBis &dialog)>;
// Installs a runner (an empty one restores the default) and returns the
// runner in force before.
GVonBisRunner SetVonBisRunner(GVonBisRunner runner);

class GDSMVonBis : public QObject {
    Q_OBJECT
public:
    // The owner is the control the dialog is placed over.
    explicit GDSMVonBis(QWidget *owner = nullptr);
    ~GDSMVonBis() override;

    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    GImageList *IMGList() const { return m_imgList; }
    void SetIMGList(GImageList *list) { m_imgList = list; }
    GMRKVonBis &Mrk() { return m_mrk; }
    const GMRKVonBis &Mrk() const { return m_mrk; }
    void SetMrk(const GMRKVonBis &marks) { m_mrk.Assign(&marks); }
    GSource KanalSource() const { return m_kanalSource; }
    void SetKanalSource(GSource source) { m_kanalSource = source; }
    GSource KanalDestin() const { return m_kanalDestin; }
    void SetKanalDestin(GSource source) { m_kanalDestin = source; }
    int Source() const { return m_source; }
    void SetSource(int source) { m_source = source; }
    int FktReturn() const { return m_fktReturn; }
    GDSVBFunction VBFunktion() const { return m_function; }
    void SetVBFunktion(GDSVBFunction function) { m_function = function; }
    const GSearch &Search() const { return m_search; }
    void SetSearch(const GSearch &search) { m_search = search; }

    // Shows the dialog for Mrk and VBFunktion; Mrk then holds the edited
    // values and FktReturn is 1 when the user confirmed with EXECUT. A
    // numeric value that is no integer throws GConvertError, FktReturn 0.
    void ExecuteRange();

private:
    QPointer<QWidget> m_owner;
    QPointer<GDRW> m_drw;
    QPointer<GImageList> m_imgList;
    GMRKVonBis m_mrk;
    GSearch m_search;
    GSource m_kanalSource = seAct00;
    GSource m_kanalDestin = seAct00;
    GDSVBFunction m_function = vbfDelete;
    int m_source = 0;
    int m_fktReturn = 0;
};
