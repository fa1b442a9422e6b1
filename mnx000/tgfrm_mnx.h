#pragma once
// The selector: the suite's start menu. A call name typed into the one
// input field starts the program of the configured item of that name (or
// the typed text itself as a command line) without waiting, or ends the
// desktop session as the item asks. The window also opens the
// administration window, starts the calendar, shows a month calendar,
// takes dropped files as new items and checks the calendar's reminders at
// its first activation.

#include "gdrw.h"
#include "gparams.h"
#include "gvardefinition.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class GDSAdmParam;
class GDSReadTab;
class GExceptionHandlerGuard;
class GHLPFldList;
class GHLPView;
class GInputReal;
class GMessageBar;
class GPInputVirtual;
class GSoftkey;
class QCalendarWidget;
class TFRM_ADM;

namespace platform::os {
class GlobalHotKey;
}

// Starts a command line without waiting; true when it started. RunProcess
// by default.
using GMnxProcessStarter = std::function<bool(const QString &commandLine)>;
// The data-entry dialog of a new item: set name and list; 1 when taken over.
using GMnxItemDialog = std::function<int(QWidget *owner, const QString &setName, GParams &params)>;

class TGFRM_MNX : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char *ModuleCode = "000001";
    static const QString &CommandWords();
    static QString SoftkeySet() { return QStringLiteral("MNX01"); }
    static constexpr int kCallNameLength = 40;

    // The scan modes.
    enum ScanMode { scanList, scanFind };

    explicit TGFRM_MNX(QWidget *parent = nullptr);
    ~TGFRM_MNX() override;

    GDRW *DRW() const { return m_drw; }
    GVARDefinition *VarServ() const { return m_varServ; }
    GSoftkey *SFK_MNX() const { return m_softkey; }
    GMessageBar *MSG_MNX() const { return m_msgBar; }
    GPInputVirtual *EDTI_CallName() const { return m_callName; }
    GInputReal *Ipr() const { return m_ipr; }
    QCalendarWidget *MonthCalendar1() const { return m_calendar; }
    const QStringList &Groups() const { return m_groups; }
    const QStringList &History() const { return m_history; }
    int HistoryIndex() const { return m_historyIndex; }
    // The administration windows opened so far (owned by the selector).
    QList<TFRM_ADM *> AdministrationWindows() const;
    // The desktop-wide key Ctrl+Shift+A that brings the selector back.
    platform::os::GlobalHotKey *HotKey() const { return m_hotKey; }
    // The hot key's work: the window restored and in front.
    void RestoreFromHotKey();

    // Replace the process start and the item dialog (empty: the defaults).
    void SetProcessStarter(GMnxProcessStarter starter);
    void SetItemDialog(GMnxItemDialog dialog);

    void LoadGroups();
    void RefreshItems();
    void ScanItems(ScanMode mode, const QString &callName, bool &found);
    void StartCallName();
    void ResolveAlias();
    bool StartProgram();
    bool ExitWindowsWith(int flags);
    void AddHistory(const QString &text);
    void HistoryNext();
    void HistoryPrevious();
    void ShowAdministration(GDRW *drw, GVARDefinition *varServ, const QString &progPar);
    void StartCalendar();
    // The names dropped onto the window: each existing file in turn.
    void DropFiles(const QList<QUrl> &urls);
    void AddDroppedFile(const QString &file);
    // 1 when the list was taken over with label and program name.
    int NewItemDialog(GParams &params);
    void WriteNewItem(GParams &params);
    // The first and every later activation.
    void FormActivate();
    void SFK_MNXSoftKeyPress(int number);

    // The current call, as the scan and the start leave it.
    QString CurrentGroup;
    QString CurrentLabel;
    QString CurrentAlias;
    QString CurrentProgram;
    QString CurrentPrgNr;
    QString CurrentFunction;
    QStringList CurrentParams;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initSoftkeys();
    void applyFieldHelp();
    bool switchItemTable(const QString &master);
    void placeCallName();
    void showHelpText(bool context);
    void listHelp();
    void focusCallName();

    GDRW *m_drw = nullptr;
    GVARDefinition *m_varServ = nullptr;
    GSoftkey *m_softkey = nullptr;
    GMessageBar *m_msgBar = nullptr;
    GHLPFldList *m_helpList = nullptr;
    GDSReadTab *m_codeTable = nullptr;
    std::unique_ptr<GDSAdmParam> m_store;
    GPInputVirtual *m_callName = nullptr;
    GInputReal *m_ipr = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    QPointer<GHLPView> m_textView;
    platform::os::GlobalHotKey *m_hotKey = nullptr;
    std::unique_ptr<GExceptionHandlerGuard> m_handler;
    GMnxProcessStarter m_starter;
    GMnxItemDialog m_itemDialog;
    QStringList m_groups;
    QStringList m_history;
    QString m_keyMode = QString(36, QLatin1Char('0'));
    QString m_usage = QStringLiteral("ALLIN");
    int m_historyIndex = 0;
    int m_activeInput = 1;
    int m_hlpFld = 0;
    int m_hlpCon = 0;
    bool m_calendarShown = false;
    bool m_activated = false;
};
