#pragma once
// One day of the calendar's week view: day name and number, today's marking,
// the moon of the day, the national and international holiday of the chosen
// holiday sets, and the day's rows of the calendar table STSK001 (yearly
// dates, appointments, tasks, project entries and notes), read through the
// calendar table reader that the seven days share.

#include "gdsreadtables.h"
#include "idayentry.h"

#include "gimagelist.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class GDRW;
class QLabel;
class QScrollArea;

// The values of one calendar row that its entry is shown and found by.
struct DayEntryKey {
    int persNr = 0;
    QString calTyp;
    QString dtEingang;
    QString calTypClass;
    QString calStructure;
    QString status;
};

class IWeekDay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLeftWidth = 50;
    static constexpr int kContinuingDays = 60;

    // The day fills its owner, the day panel.
    explicit IWeekDay(QWidget *owner);
    ~IWeekDay() override;

    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw) { m_drw = drw; }
    GImageList *IMGList() const { return m_imgList; }
    void SetIMGList(GImageList *list) { m_imgList = list; }
    // Held for the moon pictures; not owned.
    QObject *MoonImageList() const { return m_moonImageList; }
    void SetMoonImageList(QObject *list) { m_moonImageList = list; }
    GDSReadTables *DSRTS_Task() const { return m_tables; }
    void SetDSRTS_Task(GDSReadTables *tables) { m_tables = tables; }

    QDate DateAct() const { return m_dateAct; }
    // Sets the date and rebuilds the day: labels, holidays, moon, rows. The
    // day is marked as today when it is the given today, else when it is
    // today's date.
    void SetDateAct(const QDate &date);
    void SetDateAct(const QDate &date, const QDate &today);
    int Year() const { return m_dateAct.year(); }
    int Month() const { return m_dateAct.month(); }
    // The locale's long month name and short day name.
    QString MonthName() const;
    int Day() const { return m_dateAct.day(); }
    // 1 Sunday .. 7 Saturday.
    int DayWeek() const;
    QString DayName() const;

    QStringList TSTFtRulesNat;
    QStringList TSTFtRulesInt;
    QString FeiertagNat;
    QString FeiertagInt;
    QString FeiertagNatState;
    QString FeiertagIntState;
    void SetTextToday(const QString &text);
    ICalViewType CalViewType = calvLong;
    bool DisplayTermin = true;
    bool DisplayTask = true;
    bool DisplayProject = true;

    std::function<void(IWeekDay *sender)> OnClick;
    // A double-click on the day itself, not on one of its rows.
    std::function<void(IWeekDay *sender)> OnDblClick;
    GEventDayEntry OnDayClick;
    GEventDayDblEntry OnDayDblClick;

    // Discards and reloads every row.
    void LoadEntries();
    void ClearEntries();
    // True when the day held the entry, which is then removed and freed and
    // the reference cleared.
    bool RemoveEntry(IDayEntry *&entry);
    const QList<IDayEntry *> &Entries() const { return m_entries; }
    void Relayout();

    // The day's controls, for the window and its printing.
    QLabel *DayNameLabel() const { return m_dayName; }
    QLabel *DayNumberLabel() const { return m_dayNumber; }
    QLabel *TodayLabel() const { return m_today; }
    QLabel *MoonLabel() const { return m_moon; }
    QLabel *NatHolidayLabel() const { return m_natHoliday; }
    QLabel *IntHolidayLabel() const { return m_intHoliday; }
    QLabel *MoonPhaseLabel() const { return m_moonText; }
    QWidget *LeftPanel() const { return m_left; }
    QWidget *RightPanel() const { return m_right; }
    // The moon's phase index 0..7 of the day shown.
    int MoonPhase() const { return m_moonPhase; }

    // Re-reads an entry by the key values (not as continuing).
    void FillEntry(IDayEntry *entry, const DayEntryKey &key, bool continuing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowHolidays();
    void ShowMoonPhase();
    void LoadEntriesOfType(const QString &kind);
    void LoadContinuingEntries(const QString &kind);
    void AddEntry(const DayEntryKey &key, bool continuing);
    QString dayText(const QString &kind) const;
    int rowWidth() const;
    QString readField(const QString &name) const;
    void entryDblClick(IDayEntry *entry, int &persNr, QString &calTyp, QString &start, QString &typeClass,
                       QString &structure, QString &status);

    QPointer<GDRW> m_drw;
    QPointer<GImageList> m_imgList;
    QPointer<QObject> m_moonImageList;
    QPointer<GDSReadTables> m_tables;
    QDate m_dateAct;
    QList<IDayEntry *> m_entries;
    QByteArray m_stream;
    int m_rowsHeight = 0;
    int m_moonPhase = 0;

    QWidget *m_left;
    QLabel *m_dayName;
    QLabel *m_dayNumber;
    QLabel *m_today;
    QLabel *m_moon;
    QWidget *m_right;
    QLabel *m_natHoliday;
    QLabel *m_intHoliday;
    QLabel *m_moonText;
    QScrollArea *m_scroll;
    QWidget *m_rows;
};
