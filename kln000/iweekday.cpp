#include "iweekday.h"

#include "holidayrules.h"
#include "moonphase.h"
#include "moonpicture.h"

#include "gdrw.h"
#include "gexceptionhandler.h"

#include "platform/os/clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kTodayColour(0x61, 0xD3, 0x66);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kPurple(0x80, 0x00, 0x80);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kOlive(0x80, 0x80, 0x00);
const QColor kGrey(0x80, 0x80, 0x80);
constexpr int kMoonSize = 32;

void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel *makeLabel(QWidget *parent, int left, int top, int size, bool bold, const QColor &colour)
{
    auto *label = new QLabel(parent);
    // Holiday names come from rules files: markup in them is shown as written.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSize(size);
    font.setBold(bold);
    label->setFont(font);
    label->move(left, top);
    setTextColour(label, colour);
    return label;
}

void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

}  // namespace

IWeekDay::IWeekDay(QWidget *owner)
    : QWidget(owner),
      m_left(new QWidget(this)),
      m_right(new QWidget(this))
{
    if (owner)
        setGeometry(owner->rect());
    setBackground(m_left, kYellow);
    setBackground(m_right, Qt::white);

    m_dayName = makeLabel(m_left, 10, 10, 10, true, Qt::black);
    m_dayName->setAlignment(Qt::AlignHCenter);
    const int numberTop = m_dayName->y() + 10 + 5;
    m_dayNumber = makeLabel(m_left, 10, numberTop, 10, true, Qt::black);
    const int todayTop = numberTop + 10 + 10;
    m_today = makeLabel(m_left, 5, todayTop, 10, false, kYellow);
    m_today->hide();
    m_moon = new QLabel(m_left);
    m_moon->setGeometry(8, numberTop + 10 + 40, kMoonSize, kMoonSize);

    m_natHoliday = makeLabel(m_right, 5, 1, 6, false, kRed);
    m_intHoliday = makeLabel(m_right, 150, 1, 6, false, kGreen);
    m_moonText = makeLabel(m_right, 0, 1, 6, false, kGrey);
    m_moonText->hide();
    m_scroll = new QScrollArea(m_right);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget;
    setBackground(m_rows, Qt::white);
    QFont rowsFont = m_rows->font();
    rowsFont.setPointSize(6);
    m_rows->setFont(rowsFont);
    m_scroll->setWidget(m_rows);
    setBackground(m_scroll->viewport(), Qt::white);

    for (QWidget *widget : {static_cast<QWidget *>(m_dayName), static_cast<QWidget *>(m_dayNumber),
                            static_cast<QWidget *>(m_moon), static_cast<QWidget *>(m_rows),
                            m_scroll->viewport()})
        widget->installEventFilter(this);
    if (owner)
        owner->installEventFilter(this);
    Relayout();
}

IWeekDay::~IWeekDay()
{
    // No event processing here: the day is going away.
    qDeleteAll(m_entries);
    m_entries.clear();
}

QString IWeekDay::MonthName() const
{
    return m_dateAct.isValid() ? QLocale().monthName(m_dateAct.month(), QLocale::LongFormat) : QString();
}

int IWeekDay::DayWeek() const
{
    return m_dateAct.isValid() ? m_dateAct.dayOfWeek() % 7 + 1 : 0;
}

QString IWeekDay::DayName() const
{
    return m_dateAct.isValid() ? QLocale().dayName(m_dateAct.dayOfWeek(), QLocale::ShortFormat) : QString();
}

void IWeekDay::SetTextToday(const QString &text)
{
    setLabelText(m_today, text);
}

void IWeekDay::SetDateAct(const QDate &date)
{
    SetDateAct(date, platform::os::today());
}

void IWeekDay::SetDateAct(const QDate &date, const QDate &today)
{
    m_dateAct = date;
    setLabelText(m_dayName, DayName());
    setLabelText(m_dayNumber, QString::number(Day()));
    const bool weekend = DayWeek() == 7 || DayWeek() == 1;
    setTextColour(m_dayName, weekend ? kRed : Qt::black);
    setTextColour(m_dayNumber, weekend ? kRed : Qt::black);

    m_today->hide();
    setBackground(m_left, kYellow);
    if (m_dateAct == today) {
        m_today->show();
        setBackground(m_left, kTodayColour);
    }
    ShowHolidays();
    ShowMoonPhase();
    LoadEntries();
}

void IWeekDay::ShowHolidays()
{
    setLabelText(m_natHoliday, QString());
    setTextColour(m_natHoliday, kRed);
    setLabelText(m_intHoliday, QString());
    setTextColour(m_intHoliday, kGreen);

    // Name, type and day carry over from line to line of one set. Each set
    // starts empty, as its year list does: a set's first line (its STATES
    // line) would otherwise name the other set's last holiday on its day.
    const auto show = [this](const QStringList &rules, const QString &state, QLabel *label, const QColor &special) {
        QString name;
        QString type;
        double dayOfYear = 0;
        for (const QString &rule : rules) {
            QStringList states;
            EvalHolidayRule(rule, Year(), name, type, dayOfYear, states);
            if (HolidayDate(Year(), dayOfYear) != m_dateAct)
                continue;
            if (!states.isEmpty() && !states.contains(state))
                continue;
            setLabelText(label, name);
            if (type == QLatin1String("S"))
                setTextColour(label, special);
        }
    };
    // A rule that names no real date is reported: its set's later rules are
    // not evaluated for the day, the other set still is.
    const auto guarded = [&show](const QStringList &rules, const QString &state, QLabel *label,
                                 const QColor &special) {
        try {
            show(rules, state, label, special);
        } catch (const std::exception &e) {
            HandleException(e);
        }
    };
    guarded(TSTFtRulesNat, FeiertagNatState, m_natHoliday, kPurple);
    guarded(TSTFtRulesInt, FeiertagIntState, m_intHoliday, kOlive);
}

void IWeekDay::ShowMoonPhase()
{
    const QDateTime midnight(m_dateAct, QTime(0, 0));
    m_moonPhase = MoonPhaseIndex(midnight);
    const QString key = MoonPhaseMessageKey(m_moonPhase);
    setLabelText(m_moonText, m_drw ? m_drw->GetMsgText(key) : key);
    m_moon->setPixmap(MoonPicture(m_dateAct, kMoonSize));
}

bool IWeekDay::RemoveEntry(IDayEntry *&entry)
{
    const qsizetype at = m_entries.indexOf(entry);
    if (!entry || at < 0)
        return false;
    m_entries.removeAt(at);
    delete entry;
    entry = nullptr;
    Relayout();
    return true;
}

void IWeekDay::ClearEntries()
{
    while (!m_entries.isEmpty()) {
        delete m_entries.takeLast();
        QCoreApplication::processEvents();
    }
    m_rowsHeight = 0;
}

void IWeekDay::Relayout()
{
    m_left->setGeometry(0, 0, kLeftWidth, height());
    m_right->setGeometry(kLeftWidth, 0, qMax(width() - kLeftWidth, 0), height());
    const int rightWidth = m_right->width();
    m_moonText->move(rightWidth - 120, m_moonText->y());
    m_scroll->setGeometry(1, 15, qMax(rightWidth - 5, 0), qMax(m_right->height() - 20, 0));

    const int width = rowWidth();
    int top = 1;
    for (IDayEntry *entry : std::as_const(m_entries)) {
        entry->setGeometry(0, top, width, entry->LongTextLines() * 14);
        entry->Relayout();
        top = entry->y() + entry->height() + 1;
    }
    m_rows->resize(width, qMax(top, 1));
}

// The scroll box's width less its scroll bar, whether that shows or not:
// the viewport gets its own size only once the box is laid out.
int IWeekDay::rowWidth() const
{
    return qMax(m_scroll->width() - m_scroll->verticalScrollBar()->sizeHint().width(), 1);
}

void IWeekDay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

bool IWeekDay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (OnDblClick)
            OnDblClick(this);
        return true;
    } else if (event->type() == QEvent::MouseButtonPress && watched != parent()) {
        if (OnClick)
            OnClick(this);
    }
    return QWidget::eventFilter(watched, event);
}
