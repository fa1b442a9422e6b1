#pragma once
// One row of a calendar day: an appointment, task, yearly date or project
// entry of the calendar table, with its kind icon, its alarm or continuation
// icon, its time (appointments) or class (the other kinds), and its text.
// Labels and icons are made at their first use, so a row carries only the
// controls its kind needs.

#include "gimagelist.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>

class GRichEdit;
class QLabel;

// The short view shows the structure text of an entry, the long view its text.
enum ICalViewType { calvShort, calvLong };

// A click or double-click on an entry with its key values; the handler may
// change them (the day re-reads the entry by what they are afterwards).
using GEventDayEntry = std::function<void(QObject *sender, int &persNr, QString &calTyp, QString &dateEingang,
                                          QString &typClass, QString &structure, QString &status)>;
using GEventDayDblEntry = GEventDayEntry;

class IDayEntry : public QFrame {
    Q_OBJECT
public:
    static constexpr int kIconSize = 16;
    static constexpr int kLineHeight = 16;
    static constexpr int kClassWidth = 100;
    static constexpr int kTimeWidth = 28;
    static constexpr int kTextLeft = 16 + 100 + 5;

    explicit IDayEntry(QWidget *owner = nullptr);
    ~IDayEntry() override;

    GImageList *IMGList() const { return m_imgList; }
    void SetIMGList(GImageList *list) { m_imgList = list; }

    int PersNr = 0;
    QDate DateAct;
    QString CalStructure;
    QString YearStart;  // trimmed by its writer
    QString YearShow;

    const QString &DateBis() const { return m_dateBis; }
    // Trimmed; a non-empty value shows the continuation icon.
    void SetDateBis(const QString &value);
    const QString &CalTyp() const { return m_calTyp; }
    // Shows the kind's icon (none for "W").
    void SetCalTyp(const QString &kind);
    const QString &CalDtEingang() const { return m_calDtEingang; }
    // For an appointment the time label shows characters 12 to 16.
    void SetCalDtEingang(const QString &start);
    const QString &CalTypClass() const { return m_calTypClass; }
    // For kinds other than appointments the class label shows it.
    void SetCalTypClass(const QString &typeClass);
    QString CalShortText() const;
    void SetCalShortText(const QString &text);
    void SetYearStart(const QString &year) { YearStart = year.trimmed(); }
    const QString &Status() const { return m_status; }
    // A non-blank status strikes the class label out.
    void SetStatus(const QString &status);
    bool Alarm() const { return m_alarm; }
    void SetAlarm(bool alarm);
    // The long text, made by the first TextStream.
    GRichEdit *RECalLongText() const { return m_longText; }
    // Loads the long text from the entry's rich text (or plain text); a
    // yearly date with a start year gains a line with year and age.
    void SetTextStream(const QByteArray &stream);
    QColor DayColor() const { return m_dayColor; }
    void SetDayColor(const QColor &colour);

    GEventDayEntry OnDayClick;
    GEventDayDblEntry OnDayDblClick;

    // The text width: the entry's width less icons and class column.
    int TextWidth() const { return width() - kIconSize - kClassWidth; }
    // The number of lines of the long text as it wraps at the text width; 1
    // without one.
    int LongTextLines() const;
    // The long text as plain text, its lines joined without separator.
    QString LongPlainText() const;
    // Re-lays the row after its day changed size.
    void Relayout();

    // The controls made so far (null before their first use).
    QLabel *KindIcon() const { return m_kindIcon; }
    QLabel *AlarmIcon() const { return m_alarmIcon; }
    QLabel *TimeLabel() const { return m_timeLabel; }
    QLabel *ClassLabel() const { return m_classLabel; }
    QLabel *ShortTextLabel() const { return m_shortText; }

    void EntryClick();
    void EntryDblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QLabel *label(QLabel *&slot, int left, int width);
    QLabel *icon(QLabel *&slot, int left);
    void watch(QWidget *widget);
    void raise(const GEventDayEntry &handler);
    QString ageLine() const;

    QPointer<GImageList> m_imgList;
    QString m_dateBis;
    QString m_calTyp;
    QString m_calDtEingang;
    QString m_calTypClass;
    QString m_status;
    bool m_alarm = false;
    QColor m_dayColor = Qt::white;

    QLabel *m_kindIcon = nullptr;
    QLabel *m_alarmIcon = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_classLabel = nullptr;
    QLabel *m_shortText = nullptr;
    GRichEdit *m_longText = nullptr;
};
