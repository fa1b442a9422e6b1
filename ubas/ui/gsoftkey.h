#pragma once
// The bar of twelve soft keys at the bottom of every program window and of
// the framework's dialogs, and the suite's command model: a window declares
// its commands as a vocabulary of six-character words (ApplCmd), names a
// soft-key set of the system code table and receives every key press, click
// and navigation key as one command number through OnSoftKeyPress.
//
// The bar previews its form's keys: F1 to F12 (with Shift and Ctrl), Enter,
// Esc, End, Up and Down reach the form as command numbers before the focused
// control gets them, and the control still gets them. While a command runs
// (its handler has not returned, and runs the message pump), the bar starts
// no other command: only Esc gets through, so long work can be cancelled.

#include "gdrw.h"
#include "gimagelist.h"
#include "gsoftkeymodel.h"
#include "ubasfkt.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class GDSReadTab;
class QDialog;
class QKeyEvent;
class QLabel;
class QToolButton;

class GSoftkey;
// The command number of a key press, click or navigation key.
using GEventSoftkey = std::function<void(GSoftkey *sender, int index)>;
// The raw virtual-key code of a key press in the owner form.
using GEventKeyPress = std::function<void(GSoftkey *sender, int keyPress)>;

class GSoftkey : public QFrame {
    Q_OBJECT
public:
    static constexpr int kMaxButtons = 21;
    static constexpr int kDefaultCountButton = 12;
    static constexpr int kDefaultColumnButton = 4;
    static constexpr int kDefaultMBWidth = 60;
    static constexpr int kStartHeight = 40;

    // The owner is the form (or a widget of it) whose keys the bar takes
    // over: the keys of every widget in the owner's window. A bar that was
    // there before on the same owner gives them up. Without an owner the bar
    // previews no keys.
    explicit GSoftkey(QWidget *owner = nullptr);
    ~GSoftkey() override;

    // Captions and the code-table reader read through it. Not owned.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    // Key glyphs; none: keys without glyphs. Not owned.
    GImageList *IMGList() const { return m_imgList; }
    void SetIMGList(GImageList *list) { m_imgList = list; }

    int MBWidth() const { return m_mbWidth; }
    void SetMBWidth(int width);
    // The keys are created anew (at most 21).
    int CountButton() const { return m_countButton; }
    void SetCountButton(int count);
    int ColumnButton() const { return m_columnButton; }
    void SetColumnButton(int columns);

    const QString &SKeyMode() const { return m_model.SKeyMode(); }
    // Stores the enable string and switches the keys of the current level.
    void SetSKeyMode(const QString &mode);

    const QStringList &SKeyCaption() const { return m_model.SKeyCaption(); }
    const QStringList &SKeyHint() const { return m_model.SKeyHint(); }
    const QStringList &SKeyShowHint() const { return m_model.SKeyShowHint(); }
    void SetSKeyCaption(const QStringList &captions) { m_model.SetSKeyCaption(captions); }
    void SetSKeyHint(const QStringList &hints) { m_model.SetSKeyHint(hints); }
    void SetSKeyShowHint(const QStringList &show) { m_model.SetSKeyShowHint(show); }

    // The set shown; clearing it makes the next SetSoftkeys load anew.
    const QString &SoftAct() const { return m_model.SoftAct(); }
    void SetSoftAct(const QString &name) { m_model.SetSoftAct(name); }
    const QString &SoftCmd() const { return m_model.SoftCmd(); }
    const QString &ApplCmd() const { return m_model.ApplCmd(); }
    void SetApplCmd(const QString &words) { m_model.SetApplCmd(words); }

    const QString &SFStrgArg() const { return m_model.Ctrl().Arg; }
    const QString &SFStrgAct() const { return m_model.Ctrl().Act; }
    const QString &SFStrgCmd() const { return m_model.Ctrl().Cmd; }
    const QString &SFStrgApplCmd() const { return m_model.Ctrl().ApplCmd; }
    int SFStrgLevel() const { return m_model.Ctrl().Level; }
    void SetSFStrgLevel(int level) { m_model.Ctrl().Level = level; }
    const QString &SFShiftArg() const { return m_model.Shift().Arg; }
    const QString &SFShiftAct() const { return m_model.Shift().Act; }
    const QString &SFShiftCmd() const { return m_model.Shift().Cmd; }
    const QString &SFShiftApplCmd() const { return m_model.Shift().ApplCmd; }
    int SFShiftLevel() const { return m_model.Shift().Level; }
    void SetSFShiftLevel(int level) { m_model.Shift().Level = level; }

    int Level() const { return m_model.Level(); }
    void SetLevel(int level) { m_model.SetLevel(level); }
    int LevelCount() const { return m_model.LevelCount(); }

    GColor BtnFontColor() const { return m_btnFontColor; }
    void SetBtnFontColor(GColor color);
    GColor LblFontColor() const { return m_lblFontColor; }
    void SetLblFontColor(GColor color);
    GColor LblBgColor() const { return m_lblBgColor; }
    void SetLblBgColor(GColor color);

    // Restricts OnKeyPress to the codes 48..90.
    bool KeyCharOnly() const { return m_keyCharOnly; }
    void SetKeyCharOnly(bool only) { m_keyCharOnly = only; }

    const QStringList &PictureNames() const { return m_model.PictureNames(); }
    // A window that marks a command's state by its picture changes the name
    // here; the key shows it when its level is shown again (SetSoftkeys with
    // the same set keeps the changed name).
    void SetPictureName(int index, const QString &name) { m_model.SetPictureName(index, name); }
    const GSoftkeyModel &Model() const { return m_model; }

    const GEventSoftkey &OnSoftKeyPress() const { return m_onSoftKeyPress; }
    void SetOnSoftKeyPress(GEventSoftkey handler) { m_onSoftKeyPress = std::move(handler); }
    const GEventKeyPress &OnKeyPress() const { return m_onKeyPress; }
    void SetOnKeyPress(GEventKeyPress handler) { m_onKeyPress = std::move(handler); }

    // Shows a set: a new name starts at level 0 and loads the Ctrl and Shift
    // layers, the set and all its captions; the same name shows the level.
    void SetSoftkeys(const QString &name);
    // Follows ARWNXT and ARWBCK: the next level, or back to level 0.
    void NextLevel();
    // The command number of key 1..12 on a level; 0 when SKeyMode switches
    // it off. A number past the enable string is shown in a message and
    // returned.
    int CommandNumber(int level, int key);

    // The form's key preview (called by the bar's event filter).
    void FormKeyDown(const QKeyEvent &event);
    // A click on key 1..CountButton.
    void KeyClick(int key);
    // Lays the keys out for the bar's width.
    void ArrangeKeys();

    // Whether a command handler is running.
    bool Busy() const { return m_busy > 0; }

    // Key n (1-based) and its label; null outside the keys created.
    QToolButton *Key(int n) const;
    QLabel *KeyLabel(int n) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The key's number goes through the busy guard to OnSoftKeyPress.
    void raiseSoftKey(int number);
    void raiseKeyPress(int code);
    bool functionKey(const QKeyEvent &event);
    bool previewKey(QObject *watched, QKeyEvent *event);
    static bool guarded(const std::function<void()> &work);

    int loadSoftkeySet(const QString &name, QString &words);
    void loadSoftkeyCaptions();
    QHash<QString, QString> wordTexts();
    void showLevel();
    void applyKeyMode();

    void createKeys();
    void applyKeyColours();
    bool managedByLayout() const;
    void alignToOwner();

    // The form property that names the bar previewing the form's keys: the
    // bar created last takes them over.
    static constexpr const char *kPreviewProperty = "voxaSoftkeyPreview";

    QPointer<QWidget> m_form;
    QPointer<GDRW> m_drw;
    QPointer<GImageList> m_imgList;
    std::unique_ptr<GDSReadTab> m_codeTable;
    GSoftkeyModel m_model;

    int m_mbWidth = kDefaultMBWidth;
    int m_countButton = kDefaultCountButton;
    int m_columnButton = kDefaultColumnButton;
    GColor m_btnFontColor = 0x000000;
    GColor m_lblFontColor = 0xFFFFFF;
    GColor m_lblBgColor = 0x800000;  // navy: blue in the high byte
    bool m_keyCharOnly = false;

    GEventSoftkey m_onSoftKeyPress;
    GEventKeyPress m_onKeyPress;

    QList<QToolButton *> m_keys;
    QList<QLabel *> m_labels;
    int m_busy = 0;
    // Key events this bar hands on to their receiver itself.
    QList<QEvent *> m_delivering;
};

// Keeps a dialog open on Esc. The key still reaches the dialog's bar as the
// command 999 and its focused control as a key, but not the dialog's own
// handling, which would close the dialog when no control took the key. For
// dialogs whose commands give Esc no closing meaning.
void KeepOpenOnEsc(QDialog *dialog);
