#pragma once
// The calendar's main window: one week, Monday to Sunday, as seven day
// panels under a head line with month and year, the ISO week and the chosen
// holiday sets, over the message bar and the soft keys. Entries are made,
// edited and deleted through the framework's data-entry window; the week
// prints, the holidays of a year are listed, and the window moves between
// weeks. The first activation shows today's week and runs the reminder
// check.

#include "gexceptionhandler.h"
#include "idayentry.h"

#include <QDate>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class GDRW;
class GDSReadTables;
class GHLPFldList;
class GHLPView;
class GImageList;
class GMessageBar;
class GParams;
class GSoftkey;
class GVARDefinition;
class HolidayLabels;
class IWeekDay;
class QLabel;
class QTimer;

class TFKln002 : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char *ModuleCode = "006000";
    static constexpr int kMinHeight = 640;
    static constexpr int kMinWidth = 760;
    static constexpr int kDeleteCommand = 8;
    static constexpr int kFieldHelpNumber = 3200002;
    static constexpr int kContextHelpNumber = 3200001;
    // 24 six-character words; "-----," marks a number without a command.
    static const QString CmdWords;
    // Character 8 (DELETE) is "1", off, until an entry is selected.
    static const QString InitialKeyMode;
    static QString SoftkeySet() { return QStringLiteral("KLN02"); }

    enum class WeekStep { Next, Previous, Today };

    // The creation: start-up for the calendar's module code, size and place,
    // reader/writer, exception handler, soft keys, message bar, caption and
    // the helpers. The week is built at the first activation.
    explicit TFKln002(QWidget *parent = nullptr);
    ~TFKln002() override;

    // The first activation: head line, holiday sets, day controls, today's
    // week, the reminder check. Later activations do nothing.
    void FormActivate();
    // Places head line and day panels for the window's size.
    void LayoutWeek();
    // Shows the week that holds the date (a Sunday ends its week), marking
    // the given today, else today's date, read once for the whole week.
    void FillWeek(const QDate &date);
    void FillWeek(const QDate &date, const QDate &today);
    void StepWeek(WeekStep step);
    // A soft-key command of the set "KLN02".
    void SFK_KLNSoftKeyPress(int command);

    void NewEntryToday();
    void GoToDate();
    void ToggleEntryType(const QString &kind);
    void DeleteSelectedEntry();
    void PrintWeek();
    void ShowCalendarHelp();
    void ShowFieldHelp();
    void ShowContextHelp();

    // The records the week prints: a head record, then one per day.
    std::vector<std::unique_ptr<GParams>> WeekPrintRecords() const;

    // The events of the day controls.
    void DayDblClick(IWeekDay *day);
    void EntryClick(IDayEntry *entry);
    void EntryDblClick(IDayEntry *entry, int &persNr, QString &calTyp, QString &start, QString &typeClass,
                       QString &structure);

    // Controls and state, for the program and its tests.
    GDRW *DRW() const { return GDRW1; }
    GSoftkey *SFK_KLN() const { return m_softkey; }
    GMessageBar *MSG_KLN() const { return m_msgBar; }
    GVARDefinition *VarServ() const { return m_varServ; }
    GDSReadTables *CalendarTables() const { return m_tables; }
    HolidayLabels *Holidays() const { return m_holidays; }
    QWidget *PANLeft() const { return m_panLeft; }
    QWidget *PANRight() const { return m_panRight; }
    QWidget *PANHeadLine() const { return m_panHeadLine; }
    QLabel *LblMonthYear() const { return m_lblMonthYear; }
    QLabel *LblKw() const { return m_lblKw; }
    const QList<QWidget *> &DayPanels() const { return m_dayPanels; }
    const QList<IWeekDay *> &WeekDays() const { return m_weekDays; }
    IDayEntry *SelectedEntry() const { return m_selected; }
    const QString &KeyMode() const { return m_keyMode; }
    const QString &TodayText() const { return m_todayText; }
    bool FirstActivation() const { return m_firstActivation; }
    int HalfWidth() const { return m_halfWidth; }
    int RowHeight() const { return m_rowHeight; }
    // The Monday of the week shown; invalid before the first week.
    QDate Monday() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void InitSoftkeys();
    void CreateHelpers();
    void InitHeadLine();
    void CreateWeekDays();
    void EditEntry(GParams &params);
    void SetDeleteMode(bool off);
    void FormClose();
    // Runs load on each day in order. A day's loading processes pending
    // events, so the window may close meanwhile: the days then stay until
    // the load is over, which stops after the day in hand. False when the
    // load stopped so.
    bool LoadDays(const std::function<void(IWeekDay *day)> &load);
    void FreeWeekDays();
    void Application_Exception(const std::exception &error);

    GDRW *GDRW1 = nullptr;
    std::unique_ptr<GExceptionHandlerGuard> m_handler;
    GImageList *m_images = nullptr;
    QObject *m_moonImages = nullptr;
    GSoftkey *m_softkey = nullptr;
    GMessageBar *m_msgBar = nullptr;
    QTimer *Timer1 = nullptr;
    GVARDefinition *m_varServ = nullptr;
    GDSReadTables *m_tables = nullptr;
    GHLPFldList *m_hlpFld = nullptr;
    HolidayLabels *m_holidays = nullptr;
    QPointer<GHLPView> m_textHelp;

    QWidget *m_workArea = nullptr;
    QWidget *m_panLeft = nullptr;
    QWidget *m_panRight = nullptr;
    QWidget *m_panHeadLine = nullptr;
    QLabel *m_lblMonthYear = nullptr;
    QLabel *m_lblKw = nullptr;
    QList<QWidget *> m_dayPanels;
    QList<IWeekDay *> m_weekDays;
    QPointer<IDayEntry> m_selected;

    ICalViewType m_viewType = calvLong;
    bool m_firstActivation = true;
    // The first activation is running: a message it shows activates the
    // window again when it closes, which must not start the set-up anew.
    bool m_settingUp = false;
    int m_loadingDays = 0;
    bool m_closed = false;
    QString m_todayText;
    QString m_keyMode;
    int m_halfWidth = 0;
    int m_rowHeight = 0;
};
