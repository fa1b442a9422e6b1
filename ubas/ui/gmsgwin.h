#pragma once
// The framework's modal message window. It shows a message (GMSGText) and
// ends with an integer result, MsgResult, that tells the caller what the
// user chose. Two forms: the soft-key form answers the commands of the set
// "MSGWI" and can show an editable SQL statement or a row of field values;
// the button form shows up to four push buttons.
//
// Building the window (Prepare), its key commands (Command) and its buttons
// (PressButton) work without a modal loop, so tests drive them directly and
// read MsgResult; ShowModal is Prepare followed by the dialog's own loop.

#include "gdrw.h"
#include "gmsgtext.h"
#include "gsearch.h"
#include "gvardefinition.h"
#include "ubasfkt.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class GDataGrid;
class GSoftkey;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

// The statement last edited in a message window, kept for the whole
// process: the table editor's SQL page picks it up from here.
QString LastEditedSqlText();
void SetLastEditedSqlText(const QString &text);

class GMsgWin : public QDialog {
    Q_OBJECT
public:
    enum class Form { Keys, Buttons };

    static constexpr int kWidth = 500;
    static constexpr int kHeight = 300;
    static constexpr int kButtonPanelHeight = 30;
    static constexpr int kButtonWidth = 80;
    static constexpr int kButtonHeight = 20;
    static constexpr int kButtonStep = 85;
    static constexpr int kTextHeight = 120;  // the text above a statement or grid
    static constexpr GColor kWarningColour = 0x0000FF;  // red

    // Commands of the soft-key form.
    static constexpr int kCmdCancel = 4;
    static constexpr int kCmdChange = 6;
    static constexpr int kCmdExecute = 11;

    // The window's vocabulary: 24 six-character words.
    static const QString &Vocabulary();
    // The name of the window's soft-key set.
    static QString SoftkeySet() { return QStringLiteral("MSGWI"); }

    explicit GMsgWin(Form form, QWidget *owner = nullptr);
    ~GMsgWin() override;

    // The soft-key form.
    static std::unique_ptr<GMsgWin> NewMsgWinKeys();
    // The button form with the packed button codes (see MsgButtonSet).
    static std::unique_ptr<GMsgWin> NewMsgWinButtons(int packedButtons);

    Form WindowForm() const { return m_form; }

    // Message texts and button captions; not owned.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw) { m_drw = drw; }
    // The message shown; owned by the caller.
    GMSGText *MsgTxt() const { return m_msgTxt; }
    void SetMsgTxt(GMSGText *message) { m_msgTxt = message; }
    // Its variables are listed and replace "$NAME" in the text; not owned.
    GVARDefinition *Varserv() const { return m_varserv; }
    void SetVarserv(GVARDefinition *service) { m_varserv = service; }
    // Kept for callers; the window does not use them.
    int Err() const { return m_err; }
    void SetErr(int err) { m_err = err; }
    void SetAliasName(const QString &name) { m_aliasName = name; }
    void SetTableName(const QString &name) { m_tableName = name; }
    GSearch &Search() { return m_search; }

    int MsgResult() const { return m_msgResult; }
    void SetMsgResult(int result) { m_msgResult = result; }
    // The packed button codes of the button form, one byte a button.
    int ButtonCodes() const { return m_buttonCodes; }

    // Builds the window for its message: result 1, soft-key set, texts,
    // caption and display. Without a message the window stays empty.
    void Prepare();
    // Prepare, then the modal loop; returns MsgResult.
    int ShowModal();

    // A soft-key command as the bar hands it on.
    void Command(int number);
    // The button of a code (1..8) as if clicked; codes without a button of
    // the window do nothing.
    void PressButton(int code);
    // Whether a command, a button or the close box ended the window.
    bool Finished() const { return m_finished; }

    QTextEdit *Display() const { return m_display; }
    QPlainTextEdit *SqlEdit() const { return m_sqlEdit; }
    GDataGrid *FieldGrid() const { return m_grid; }
    GSoftkey *Softkey() const { return m_softkey; }
    QWidget *ButtonPanel() const { return m_buttonPanel; }
    // The buttons in their order from left to right.
    const QList<QPushButton *> &Buttons() const { return m_buttons; }

    // The name ("BtnYes"), caption key ("MN000YES") and result of a button
    // code; the result is -1 for a button that leaves MsgResult unchanged,
    // and the name is empty for an unknown code.
    static QString ButtonName(int code);
    static QString ButtonCaptionKey(int code);
    static int ButtonResult(int code);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void clearContents();
    void buildDisplay();
    void buildSqlEdit();
    void buildFieldGrid();
    void buildButtons();
    QStringList displayLines() const;
    void finish();

    Form m_form;
    QPointer<GDRW> m_drw;
    GMSGText *m_msgTxt = nullptr;
    QPointer<GVARDefinition> m_varserv;
    int m_err = 0;
    QString m_aliasName;
    QString m_tableName;
    GSearch m_search;
    int m_msgResult = 1;
    int m_buttonCodes = 0;
    bool m_finished = false;

    QWidget *m_body = nullptr;
    QTextEdit *m_display = nullptr;
    QPlainTextEdit *m_sqlEdit = nullptr;
    GDataGrid *m_grid = nullptr;
    GSoftkey *m_softkey = nullptr;
    QWidget *m_buttonPanel = nullptr;
    QList<QPushButton *> m_buttons;
};
