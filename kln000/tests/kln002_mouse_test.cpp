// The calendar window driven by mouse and keys together in random runs:
// entries clicked and double-clicked, days double-clicked into the entry
// form, which is typed into and saved by a click on its soft key, the week
// keys, DELETE, the kinds shown, the holiday year, the wheel and the holiday
// chooser, checked step by step against what the rows and the week should
// then hold; and the reminders ticked by mouse and keys.

#include "kln002.h"

#include "calendarfixture.h"
#include "entryform.h"
#include "holidaylabels.h"
#include "iweekday.h"
#include "reminderwindow.h"

#include "calendardates.h"
#include "ghlpview.h"
#include "gmsgproc.h"
#include "gmsgwin.h"
#include "gsoftkey.h"

#include "mixedinput.h"

#include "platform/os/clock.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <optional>
#include <ostream>
#include <random>

namespace {

using mixedinput::settle;

// One stored row of person 0.
struct Row {
    QString kind;
    QString start;
    QString typeClass;
    QString structure;
    QString status;
    bool operator==(const Row &) const = default;
};

void PrintTo(const Row &r, std::ostream *out)
{
    *out << QStringList{r.kind, r.start, r.typeClass, r.structure, r.status}.join('|').toStdString();
}

// What the rows and the window should hold.
struct Expected {
    QList<Row> stored;
    QDate monday;
    QList<QStringList> shown;  // the structures of each day, Monday first
    int selectedDay = -1;
    QString selected;  // the structure of the selected entry
    bool deleteOn = false;

    static QString dayText(const QDate &d) { return d.toString(QStringLiteral("yyyy.MM.dd")); }
    // The rows of a day as the day loads them: appointments by their start,
    // then tasks by class and structure.
    bool showTasks = true;
    bool showAppointments = true;

    QStringList rowsOf(const QDate &d) const
    {
        QList<Row> day;
        for (const Row &r : stored) {
            const bool kindShown = r.kind == QLatin1String("T") ? showAppointments : showTasks;
            if (kindShown && r.start.left(10) == dayText(d))
                day << r;
        }
        std::sort(day.begin(), day.end(), [](const Row &a, const Row &b) {
            const auto key = [](const Row &r) {
                return QStringList{r.kind == QLatin1String("T") ? "0" : "1", r.start, r.typeClass, r.structure};
            };
            return key(a) < key(b);
        });
        QStringList out;
        for (const Row &r : day)
            out << r.structure;
        return out;
    }
    void fill(const QDate &date)
    {
        monday = date.addDays(1 - date.dayOfWeek());
        reload();
        deleteOn = false;
    }
    // The days read again: the entries are new, none is selected.
    void reload()
    {
        shown.clear();
        for (int i = 0; i < 7; ++i)
            shown << rowsOf(monday.addDays(i));
        selectedDay = -1;
        selected.clear();
    }
    Row *row(const QString &structure)
    {
        for (Row &r : stored) {
            if (r.structure == structure)
                return &r;
        }
        return nullptr;
    }
};

// Sunday 4 January 2026: the week of Monday 29 December 2025.
const QDateTime kToday(QDate(2026, 1, 4), QTime(10, 0));

class CalendarMouse : public CalendarFixture {
protected:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        clock.emplace(kToday);
        m_msgRunner = SetMsgWinRunner([this](GMsgWin &message) {
            questions << QString::number(message.MsgTxt()->Number);
            message.SetMsgResult(answer);
        });
        m_reminderRunner = SetReminderWindowRunner([](ReminderWindow &) {});
    }
    void TearDown() override
    {
        window.reset();
        SetMsgWinRunner(m_msgRunner);
        SetReminderWindowRunner(m_reminderRunner);
        SetDatInputRunner({});
        SetHlpViewRunner({});
        clock.reset();
        CalendarFixture::TearDown();
    }

    void keep(const Row &r)
    {
        add({.kind = r.kind, .start = r.start, .typeClass = r.typeClass, .structure = r.structure});
        expected.stored << r;
    }

    QList<Row> storedRows() const
    {
        QList<Row> out;
        for (const QVariantList &r : appl->selectAll(QStringLiteral(
                 "SELECT CALTYP, DTEINGANG, CALTYPCLASS, CALSTRUCTURE, STATUS FROM stsk001 ORDER BY CALSTRUCTURE"))) {
            out << Row{r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), r.value(2).toString().trimmed(),
                       r.value(3).toString().trimmed(), r.value(4).toString().trimmed()};
        }
        return out;
    }

    QList<Row> expectedRows() const
    {
        QList<Row> out = expected.stored;
        std::sort(out.begin(), out.end(), [](const Row &a, const Row &b) { return a.structure < b.structure; });
        return out;
    }

    std::optional<platform::os::FixedClock> clock;
    std::unique_ptr<TFKln002> window;
    Expected expected;
    QStringList questions;
    int answer = 1;

private:
    GMsgWinRunner m_msgRunner;
    ReminderWindowRunner m_reminderRunner;
};

QStringList structures(const IWeekDay &day)
{
    QStringList out;
    for (const IDayEntry *e : day.Entries())
        out << e->CalStructure.trimmed();
    return out;
}

// The class or time label of an entry: where a click on it lands.
QWidget *clickTarget(IDayEntry *entry)
{
    for (QLabel *label : entry->findChildren<QLabel *>()) {
        if (label->isVisible() && label->x() == 36)
            return label;
    }
    return entry;
}

// A double-click as the desktop delivers it: press, release, the double
// click for the second press, release.
void doubleClick(QWidget *widget, const QPoint &at = QPoint())
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

TEST_F(CalendarMouse, RandomRunsOfClicksAndKeysKeepTheRowsAndTheWeek)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        appl->exec(QStringLiteral("DELETE FROM stsk001"));
        expected = {};
        keep({"T", "2025.12.30 09:00", "", "Meeting", ""});
        keep({"A", "2025.12.30", "Office", "Letters", ""});
        keep({"A", "2025.12.30", "Office", "Phone", ""});
        keep({"A", "2026.01.02", "Home", "Garden", ""});
        keep({"A", "2026.01.06", "Office", "Taxes", ""});
        keep({"T", "2025.12.24 18:00", "", "Party", ""});
        window = std::make_unique<TFKln002>();
        window->show();
        window->FormActivate();
        settle();
        TFKln002 &w = *window;
        expected.fill(kToday.date());
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        QStringList steps;
        int made = 0;

        for (int step = 0; step < 30; ++step) {
            QString done;
            const int action = pick(11);
            const int d = pick(7);
            IWeekDay *day = w.WeekDays().at(d);
            const QList<IDayEntry *> entries = day->Entries();
            IDayEntry *entry = entries.isEmpty() ? nullptr : entries.at(pick(entries.size()));
            if (action == 0 && entry) {
                QTest::mouseClick(clickTarget(entry), Qt::LeftButton, {}, QPoint(3, 3));
                expected.selectedDay = d;
                expected.selected = entry->CalStructure.trimmed();
                expected.deleteOn = true;
                done = QStringLiteral("click %1/%2").arg(d).arg(expected.selected);
            } else if (action == 1) {
                // A new task on the day: typed into the form, saved by a click.
                const QString name = QStringLiteral("N%1").arg(++made);
                const QString date = Expected::dayText(day->DateAct());
                QString prefilled;
                SetDatInputRunner([&](TGDAT_ERF &form) {
                    form.show();
                    prefilled = entryform::cap(form.KeyList(), 2);
                    entryform::enter(form, "0");
                    entryform::enter(form, "A");
                    entryform::enter(form, date);
                    entryform::enter(form, "Desk");
                    form.Editor()->clear();
                    QTest::keyClicks(form.Editor(), name);
                    QTest::keyClick(form.Editor(), Qt::Key_Return);
                    // The end date: a data field, so there is a row to write.
                    QTest::keyClicks(form.Editor(), date);
                    QTest::keyClick(form.Editor(), Qt::Key_Return);
                    QTest::mouseClick(form.SFK_Zdt()->Key(11), Qt::LeftButton);
                    form.close();
                });
                // On the day's name, number, moon or its empty row box.
                QWidget *viewport = day->findChild<QScrollArea *>()->viewport();
                const QList<QWidget *> targets{day->DayNameLabel(), day->DayNumberLabel(), day->MoonLabel(), viewport};
                QWidget *target = targets.at(pick(4));
                doubleClick(target, target == viewport ? QPoint(5, viewport->height() - 2) : QPoint());
                EXPECT_EQ(prefilled, date) << mixedinput::trail(seed, steps).toStdString();
                expected.stored << Row{"A", date, "Desk", name, ""};
                done = QStringLiteral("new %1 on %2").arg(name, date);
            } else if (action == 2 && entry) {
                // The entry's status typed into its form and saved by a click.
                const QString structure = entry->CalStructure.trimmed();
                SetDatInputRunner([&](TGDAT_ERF &form) {
                    form.show();
                    for (int i = 0; i < 5; ++i)
                        form.SoftKeyPress(998);
                    form.SoftKeyPress(998);
                    form.Editor()->clear();
                    QTest::keyClicks(form.Editor(), "done");
                    QTest::keyClick(form.Editor(), Qt::Key_Return);
                    QTest::mouseClick(form.SFK_Zdt()->Key(11), Qt::LeftButton);
                    form.close();
                });
                doubleClick(clickTarget(entry), QPoint(3, 3));
                expected.row(structure)->status = QStringLiteral("done");
                expected.selectedDay = d;
                expected.selected = structure;
                expected.deleteOn = true;
                done = QStringLiteral("status %1/%2").arg(d).arg(structure);
            } else if (action == 3) {
                const int key = QList<int>{5, 6, 10}.at(pick(3));
                QTest::mouseClick(w.SFK_KLN()->Key(key), Qt::LeftButton);
                const QDate date = key == 5 ? expected.monday.addDays(7)
                                   : key == 6 ? expected.monday.addDays(-1)
                                              : kToday.date();
                expected.fill(date);
                done = QStringLiteral("key %1").arg(key);
            } else if (action == 4) {
                answer = pick(2);  // 0 yes, 1 no
                questions.clear();
                QTest::mouseClick(w.SFK_KLN()->Key(8), Qt::LeftButton);
                const bool asked = expected.deleteOn && expected.selectedDay >= 0;
                EXPECT_EQ(questions, asked ? QStringList{"14"} : QStringList())
                    << mixedinput::trail(seed, steps).toStdString();
                if (asked && answer == 0) {
                    expected.stored.removeOne(*expected.row(expected.selected));
                    expected.shown[expected.selectedDay].removeOne(expected.selected);
                    expected.selectedDay = -1;
                    expected.selected.clear();
                }
                done = QStringLiteral("delete %1").arg(answer == 0 ? "yes" : "no");
            } else if (action == 5) {
                QWidget *target = day->findChild<QScrollArea *>()->viewport();
                const QPoint at(5, 5);
                QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, pick(2) ? 120 : -120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(target, &wheel);
                done = QStringLiteral("wheel %1").arg(d);
            } else if (action == 6) {
                QTest::mouseClick(day->DayNumberLabel(), Qt::LeftButton);
                done = QStringLiteral("click day %1").arg(d);
            } else if (action == 7) {
                // The holiday chooser opened, then a day or an entry clicked.
                QTest::mouseClick(w.Holidays()->LblFtNat(), Qt::LeftButton);
                if (entry) {
                    QTest::mouseClick(clickTarget(entry), Qt::LeftButton, {}, QPoint(3, 3));
                    expected.selectedDay = d;
                    expected.selected = entry->CalStructure.trimmed();
                    expected.deleteOn = true;
                }
                done = QStringLiteral("chooser, click %1").arg(d);
            } else if (action == 8) {
                QTest::keyClick(&w, Qt::Key_F5);
                done = QStringLiteral("F5");
                // F5 is the key of the fifth soft key on the first level.
                if (w.SFK_KLN()->Level() == 0)
                    expected.fill(expected.monday.addDays(7));
            }
            if (action == 9) {
                // The second level's keys show or hide tasks or appointments.
                const bool tasks = pick(2) == 0;
                QTest::mouseClick(w.SFK_KLN()->Key(12), Qt::LeftButton);
                QTest::mouseClick(w.SFK_KLN()->Key(tasks ? 1 : 2), Qt::LeftButton);
                (tasks ? expected.showTasks : expected.showAppointments) ^= true;
                expected.reload();
                done = tasks ? QStringLiteral("toggle tasks") : QStringLiteral("toggle appointments");
            }
            if (action == 10) {
                // The holiday year of the week, from the second level.
                QString head;
                SetHlpViewRunner([&](GHLPView &view) { head = view.HeadLineExtern; });
                QTest::mouseClick(w.SFK_KLN()->Key(12), Qt::LeftButton);
                QTest::mouseClick(w.SFK_KLN()->Key(9), Qt::LeftButton);
                SetHlpViewRunner({});
                EXPECT_TRUE(head.contains(QString::number(expected.monday.year())))
                    << head.toStdString() << ": " << mixedinput::trail(seed, steps).toStdString();
                done = QStringLiteral("holiday year");
            }
            if (!mixedinput::endStep(steps, done))
                continue;
            ASSERT_EQ(w.SFK_KLN()->Level(), 0) << mixedinput::trail(seed, steps).toStdString();
            const std::string trail = mixedinput::trail(seed, steps).toStdString();
            ASSERT_EQ(w.Monday(), expected.monday) << trail;
            EXPECT_EQ(w.LblKw()->text(), QStringLiteral("Woche %1").arg(WeekOfYear(expected.monday))) << trail;
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(structures(*w.WeekDays().at(i)), expected.shown.at(i)) << "day " << i << ": " << trail;
            IDayEntry *selected = w.SelectedEntry();
            EXPECT_EQ(selected ? selected->CalStructure.trimmed() : QString(), expected.selected) << trail;
            if (selected) {
                EXPECT_TRUE(w.WeekDays().at(expected.selectedDay)->Entries().contains(selected)) << trail;
            }
            EXPECT_EQ(w.KeyMode().at(7), expected.deleteOn ? QLatin1Char('0') : QLatin1Char('1')) << trail;
            for (const IWeekDay *shownDay : w.WeekDays()) {
                for (const IDayEntry *e : shownDay->Entries()) {
                    const Row *r = expected.row(e->CalStructure.trimmed());
                    ASSERT_NE(r, nullptr) << trail;
                    EXPECT_EQ(e->Status().trimmed(), r->status) << e->CalStructure.toStdString() << ": " << trail;
                    EXPECT_EQ(e->DayColor(), e == selected ? QColor(Qt::yellow) : QColor(Qt::white))
                        << e->CalStructure.toStdString() << ": " << trail;
                }
            }
            ASSERT_EQ(storedRows(), expectedRows()) << trail;
            if (HasFailure())
                return;
        }
        window.reset();
    }
}

}  // namespace

namespace {

// The reminders of the first activation ticked by a click on a line's box and
// by Space on another line after the list was sorted the other way round by a
// click on its head; the window closed, the ticked rows lose their reminder.
TEST_F(CalendarMouse, RemindersTickedByClickAndSpaceAfterASortByClick)
{
    for (const char *start : {"2026.01.05", "2026.01.06", "2026.01.07"})
        add({.kind = "A", .start = start, .typeClass = "Office", .structure = start, .alarmKind = "1",
             .daysBefore = "5"});
    QStringList order;
    SetReminderWindowRunner([&](ReminderWindow &reminders) {
        reminders.show();
        QTreeWidget *list = reminders.ListView();
        QHeaderView *head = list->header();
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                          QPoint(head->sectionViewportPosition(0) + 20, head->height() / 2));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            order << list->topLevelItem(i)->text(0).right(10);
        // The box of the first line, as shown now.
        const QRect first = list->visualItemRect(list->topLevelItem(0));
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = first;
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
        // The last line made current by a click on its date, then Space.
        const QRect last = list->visualItemRect(list->topLevelItem(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(box.right() + 100, last.center().y()));
        QTest::keyClick(list, Qt::Key_Space);
        reminders.close();
    });
    window = std::make_unique<TFKln002>();
    window->show();
    window->FormActivate();
    EXPECT_EQ(order, (QStringList{"2026.01.07", "2026.01.06", "2026.01.05"}));
    const auto alarm = [&](const char *start) {
        return stored("CALALTYPE", {0, "A", start, "Office", start}).toString().trimmed();
    };
    EXPECT_EQ(alarm("2026.01.07"), QString());
    EXPECT_EQ(alarm("2026.01.06"), QStringLiteral("1"));
    EXPECT_EQ(alarm("2026.01.05"), QString());
    EXPECT_EQ(rowCount(), 3);
}

}  // namespace
