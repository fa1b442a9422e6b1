// The reminder check over a calendar table in an installation: which rows
// are due, the window that lists them, and the acknowledgement of the ticked
// ones.

#include "reminders.h"
#include "reminderwindow.h"

#include "calendarfixture.h"
#include "localtimezone.h"

#include "ubasfkt.h"

#include "platform/os/clock.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <sqlite3.h>

#include <chrono>
#include <thread>

static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list.at(i).toStdString() << '"';
    *os << '}';
}

namespace {

const QDateTime kNow(QDate(2026, 12, 26), QTime(10, 0));

class ReminderTest : public CalendarFixture {
protected:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        m_before = SetReminderWindowRunner([this](ReminderWindow &window) {
            ++shown;
            QTreeWidget *list = window.ListView();
            listed.clear();
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem *item = list->topLevelItem(i);
                listed << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2);
                if (tick.contains(item->text(0)))
                    item->setCheckState(0, Qt::Checked);
            }
            caption = window.windowTitle();
            size = window.size();
            if (whileOpen)
                whileOpen();
        });
    }
    void TearDown() override
    {
        SetReminderWindowRunner(m_before);
        CalendarFixture::TearDown();
    }

    // The first column of an entry's line.
    static QString line(const QString &start) { return QStringLiteral("Nicht mehr erinnern  +  ") + start; }

    // One check at the moment; the lines it listed (none when no window).
    QStringList check(const QDateTime &now = kNow)
    {
        platform::os::FixedClock clock(now);
        listed.clear();
        const int before = shown;
        CheckReminders(nullptr, drw.get());
        return shown > before ? listed : QStringList();
    }

    int shown = 0;
    QStringList listed;
    QStringList tick;
    QString caption;
    QSize size;
    std::function<void()> whileOpen;

private:
    ReminderWindowRunner m_before;
};

}  // namespace

TEST_F(ReminderTest, NothingDueShowsNoWindow)
{
    add({.kind = "A", .start = "2027.02.01", .typeClass = "Office", .structure = "Far", .alarmKind = "1",
         .daysBefore = "3"});
    add({.kind = "A", .start = "2026.12.28", .typeClass = "Office", .structure = "No alarm", .daysBefore = "5"});
    add({.kind = "A", .start = "2026.12.20", .typeClass = "Office", .structure = "Past", .alarmKind = "1",
         .daysBefore = "30"});
    add({.person = 1, .kind = "A", .start = "2026.12.28", .typeClass = "Office", .structure = "Other person",
         .alarmKind = "1", .daysBefore = "5"});
    EXPECT_TRUE(check().isEmpty());
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(testUi()->requests().isEmpty());
}

TEST_F(ReminderTest, DaysBeforeDecideWhenADatedEntryIsDue)
{
    add({.kind = "A", .start = "2027.01.05", .typeClass = "Office", .structure = "Early", .alarmKind = "1",
         .daysBefore = "14"});
    add({.kind = "A", .start = "2027.01.05", .typeClass = "Office", .structure = "Late", .alarmKind = "1",
         .daysBefore = "5"});
    EXPECT_EQ(check(), QStringList{line("2027.01.05") + "|Office|"});
    EXPECT_EQ(caption, QStringLiteral("Erinnerung"));
}

TEST_F(ReminderTest, TaskOfTodayIsNotSelectedAnAppointmentOfTodayIs)
{
    add({.kind = "A", .start = "2026.12.26", .typeClass = "Office", .structure = "Today", .alarmKind = "1",
         .daysBefore = "2"});
    add({.kind = "T", .start = "2026.12.26 18:00", .structure = "Concert", .alarmKind = "1", .daysBefore = "0",
         .task = "{\\rtf1\\ansi Konzert\\par Halle 2\\par}"});
    // The line shows the start with its time, and the task as plain text.
    EXPECT_EQ(check(), QStringList{line("2026.12.26 18:00") + "||KonzertHalle 2"});
}

TEST_F(ReminderTest, TickedReminderIsClearedAndUntickedComesBack)
{
    add({.kind = "A", .start = "2027.01.02", .typeClass = "Office", .structure = "Taxes", .status = "open",
         .alarmKind = "1", .daysBefore = "10"});
    add({.kind = "T", .start = "2027.01.03 09:00", .structure = "Dentist", .alarmKind = "2", .daysBefore = "10"});
    tick = {line("2027.01.02")};
    EXPECT_EQ(check().size(), 2);

    const QVariantList taxes{0, "A", "2027.01.02", "Office", "Taxes"};
    EXPECT_TRUE(stored("CALALTYPE", taxes).toString().isEmpty());
    // The status is written back as it was; the row stays.
    EXPECT_EQ(stored("STATUS", taxes).toString(), QStringLiteral("open"));
    EXPECT_EQ(stored("CALALTAGVORHER", taxes).toString(), QStringLiteral("10"));
    EXPECT_EQ(stored("CALALTYPE", {0, "T", "2027.01.03 09:00", "", "Dentist"}).toString(), QStringLiteral("2"));
    EXPECT_EQ(rowCount(), 2);

    tick.clear();
    EXPECT_EQ(check(), QStringList{line("2027.01.03 09:00") + "||"});
}

TEST_F(ReminderTest, AcknowledgedAppointmentWithoutClassKeepsItsOneRowAndItsText)
{
    // Its line breaks end control words: joined without them, "\par" and
    // the text after it would run together into one unknown word.
    const QByteArray task = "{\\rtf1\\ansi\r\n\\par\r\nZahnarzt\\par}";
    add({.kind = "T", .start = "2027.01.03 09:00", .structure = "Dentist", .alarmKind = "1", .daysBefore = "10",
         .task = task});
    tick = {line("2027.01.03 09:00")};
    EXPECT_EQ(check(), QStringList{line("2027.01.03 09:00") + "||Zahnarzt"});
    EXPECT_EQ(rowCount(), 1);
    const QVariantList key{0, "T", "2027.01.03 09:00", "", "Dentist"};
    EXPECT_TRUE(stored("CALALTYPE", key).toString().isEmpty());
    EXPECT_EQ(stored("TASK", key).toByteArray(), task);
    EXPECT_FALSE(stored("datum_change", key).toString().isEmpty());
    EXPECT_TRUE(check().isEmpty());
}

TEST_F(ReminderTest, TickedReminderWhoseKeyBeginsWithABlankIsCleared)
{
    add({.kind = "A", .start = "2027.01.02", .typeClass = " Office", .structure = "  Taxes", .status = " open",
         .alarmKind = "1", .daysBefore = "10"});
    tick = {line("2027.01.02")};
    EXPECT_EQ(check(), QStringList{line("2027.01.02") + "| Office|"});
    const QVariantList key{0, "A", "2027.01.02", " Office", "  Taxes"};
    EXPECT_TRUE(stored("CALALTYPE", key).toString().isEmpty());
    EXPECT_EQ(stored("STATUS", key).toString(), QStringLiteral(" open")) << "written back as it was";
    EXPECT_EQ(rowCount(), 1);
    EXPECT_TRUE(check().isEmpty());
}

// Another user marks the entry done while the list is open: ticking its
// reminder clears the reminder and keeps that status.
TEST_F(ReminderTest, AStatusSetWhileListedIsKeptByTheAcknowledgement)
{
    add({.kind = "A", .start = "2027.01.02", .typeClass = "Office", .structure = "Taxes", .status = "open",
         .alarmKind = "1", .daysBefore = "10"});
    tick = {line("2027.01.02")};
    whileOpen = [this] { appl->exec(QStringLiteral("UPDATE stsk001 SET STATUS = 'done'")); };
    EXPECT_EQ(check().size(), 1);
    const QVariantList taxes{0, "A", "2027.01.02", "Office", "Taxes"};
    EXPECT_TRUE(stored("CALALTYPE", taxes).toString().isEmpty());
    EXPECT_EQ(stored("STATUS", taxes).toString(), QStringLiteral("done"));
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(ReminderTest, AnAcknowledgementThatCannotBeWrittenIsReported)
{
    add({.kind = "A", .start = "2027.01.02", .typeClass = "Office", .structure = "Taxes", .alarmKind = "1",
         .daysBefore = "10"});
    appl->exec(QStringLiteral("CREATE TRIGGER read_only BEFORE UPDATE ON stsk001 "
                              "BEGIN SELECT RAISE(ABORT, 'calendar is read-only'); END"));
    tick = {line("2027.01.02")};
    EXPECT_EQ(check().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().join(QLatin1Char('|')).contains(QStringLiteral("calendar is read-only")))
        << testUi()->messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored("CALALTYPE", {0, "A", "2027.01.02", "Office", "Taxes"}).toString(), QStringLiteral("1"));
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(ReminderTest, RowDeletedWhileListedIsLeftAlone)
{
    add({.kind = "A", .start = "2027.01.02", .typeClass = "Office", .structure = "Taxes", .alarmKind = "1",
         .daysBefore = "10"});
    tick = {line("2027.01.02")};
    whileOpen = [this] { appl->exec(QStringLiteral("DELETE FROM stsk001")); };
    EXPECT_EQ(check().size(), 1);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(testUi()->requests().isEmpty());
}

// Another program deletes the row while the acknowledgement waits for the
// database: the write finds it gone and makes no row anew.
TEST_F(ReminderTest, RowDeletedByAnotherProgramDuringTheAcknowledgementIsNotMadeAnew)
{
    add({.kind = "A", .start = "2027.01.02", .typeClass = "Office", .structure = "Taxes", .alarmKind = "1",
         .daysBefore = "10"});
    tick = {line("2027.01.02")};
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(sqlite3_db_filename(appl->handle(), "main"), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    std::thread otherProgram;
    whileOpen = [&] {
        // Deleted, committed a moment after the window closed.
        sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM stsk001", nullptr, nullptr, nullptr);
        otherProgram = std::thread([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
    };
    EXPECT_EQ(check().size(), 1);
    if (otherProgram.joinable())
        otherProgram.join();
    sqlite3_close(other);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(testUi()->requests().isEmpty());
}

TEST_F(ReminderTest, YearlyDateIsDueBeforeItsNextDay)
{
    // Next on 2 January 2027, a week ahead; 20 December came this year
    // already and is next a year ahead.
    add({.kind = "J", .start = "01.02", .typeClass = "Birthday", .structure = "Eva", .alarmKind = "1",
         .daysBefore = "14"});
    add({.kind = "J", .start = "12.20", .typeClass = "Birthday", .structure = "Paul", .alarmKind = "1",
         .daysBefore = "14"});
    add({.kind = "J", .start = "12.30", .typeClass = "Birthday", .structure = "Rita", .daysBefore = "14"});
    EXPECT_EQ(check(), QStringList{line("01.02") + "|Birthday|"});
    // A year on, 20 December is ten days ahead and 2 January 2028 too far.
    EXPECT_EQ(check(QDateTime(QDate(2027, 12, 10), QTime(8, 0))), QStringList{line("12.20") + "|Birthday|"});
}

TEST_F(ReminderTest, OneUnreadableRowDoesNotHideTheOthers)
{
    add({.kind = "T", .start = "2026.12.27 09:00", .structure = "No days", .alarmKind = "1"});
    add({.kind = "T", .start = "2026.12.27 10:00", .structure = "Bad days", .alarmKind = "1", .daysBefore = "x"});
    add({.kind = "A", .start = "2026.12.29", .typeClass = "Office", .structure = "Good", .alarmKind = "1",
         .daysBefore = "5"});
    // Without a count the entry is due on its own day.
    EXPECT_EQ(check(), QStringList{line("2026.12.29") + "|Office|"});
    EXPECT_EQ(check(QDateTime(QDate(2026, 12, 27), QTime(8, 0))).size(), 3);
}

TEST_F(ReminderTest, AlarmTimeGatesTheFirstDueDay)
{
    add({.kind = "A", .start = "2026.12.27", .typeClass = "Office", .structure = "Call", .alarmKind = "1",
         .daysBefore = "1", .alarmTime = "15:00"});
    EXPECT_TRUE(check(QDateTime(QDate(2026, 12, 26), QTime(14, 59))).isEmpty());
    EXPECT_EQ(check(QDateTime(QDate(2026, 12, 26), QTime(15, 0))).size(), 1);
}

TEST_F(ReminderTest, WindowIsCentredWithItsThreeColumns)
{
    add({.kind = "A", .start = "2027.01.02", .typeClass = "Office", .structure = "Taxes", .alarmKind = "1",
         .daysBefore = "10"});
    GObjectParams list;
    auto reminder = std::make_unique<GParams>();
    reminder->AddParam(QStringLiteral("DTEINGANG"), QString(), QStringLiteral("2027.01.02"));
    reminder->AddParam(QStringLiteral("CALTYPCLASS"), QString(), QStringLiteral("Office"));
    reminder->AddParam(QStringLiteral("TASK"), QString(), QStringLiteral("plain words"));
    list.AddList(std::move(reminder));
    const GRect saved = G_WORK_AREA;
    G_WORK_AREA = {0, 0, 1000, 800};
    ReminderWindow window(nullptr, list);
    int top = 0;
    int left = 0;
    int height = 300;
    int width = 500;
    CenterInWorkArea(G_WORK_AREA, top, left, height, width);
    G_WORK_AREA = saved;
    EXPECT_EQ(window.geometry(), QRect(left, top, 500, 300));
    EXPECT_NEAR(left, 250, 1);
    const QTreeWidget *view = window.ListView();
    ASSERT_EQ(view->columnCount(), 3);
    EXPECT_EQ(view->headerItem()->text(0), QStringLiteral("Datum"));
    EXPECT_EQ(view->headerItem()->text(1), QStringLiteral("Typ"));
    EXPECT_EQ(view->headerItem()->text(2), QStringLiteral("Task"));
    EXPECT_EQ(view->header()->sectionSize(0), 220);
    EXPECT_EQ(view->header()->sectionSize(1), 100);
    EXPECT_EQ(view->header()->sectionSize(2), 400);
    ASSERT_EQ(view->topLevelItemCount(), 1);
    EXPECT_EQ(view->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // A text that is not rich text is shown as it is.
    EXPECT_EQ(view->topLevelItem(0)->text(2), QStringLiteral("plain words"));
}

TEST_F(ReminderTest, ListIsSortedByItsFirstColumn)
{
    add({.kind = "T", .start = "2027.01.03 09:00", .structure = "Dentist", .alarmKind = "1", .daysBefore = "10"});
    add({.kind = "A", .start = "2027.01.04", .typeClass = "Office", .structure = "Later", .alarmKind = "1",
         .daysBefore = "10"});
    add({.kind = "J", .start = "01.01", .typeClass = "Holiday", .structure = "New year", .alarmKind = "1",
         .daysBefore = "10"});
    EXPECT_EQ(check(), (QStringList{line("01.01") + "|Holiday|", line("2027.01.03 09:00") + "||",
                                    line("2027.01.04") + "|Office|"}));
}

struct DueCase {
    const char *name;
    const char *start;
    const char *days;
    const char *time;
    QDateTime dueFrom;  // invalid: never due
};

TEST(ReminderDueTest, DueMomentOfAStartText)
{
    const QDateTime now(QDate(2025, 3, 1), QTime(12, 0));
    const DueCase cases[] = {
        {"date less its days", "2025.03.15", "14", "", QDateTime(QDate(2025, 3, 1), QTime(0, 0))},
        {"date with time", "2025.03.15 09:30", "2", "", QDateTime(QDate(2025, 3, 13), QTime(0, 0))},
        {"alarm time on the first due day", "2025.03.15", "2", "08:15", QDateTime(QDate(2025, 3, 13), QTime(8, 15))},
        {"unreadable alarm time", "2025.03.15", "2", "8 Uhr", QDateTime(QDate(2025, 3, 13), QTime(0, 0))},
        {"empty days", "2025.03.15", "", "", QDateTime(QDate(2025, 3, 15), QTime(0, 0))},
        {"yearly date still to come", "03.15", "1", "", QDateTime(QDate(2025, 3, 14), QTime(0, 0))},
        {"yearly date of today", "03.01", "0", "", QDateTime(QDate(2025, 3, 1), QTime(0, 0))},
        {"yearly date gone this year", "02.10", "0", "", QDateTime(QDate(2026, 2, 10), QTime(0, 0))},
        {"29 February in a common year", "02.29", "0", "", QDateTime(QDate(2026, 2, 28), QTime(0, 0))},
        {"no such day", "02.30", "0", "", QDateTime()},
        {"no date at all", "soon", "0", "", QDateTime()},
        {"impossible date", "2025.02.30", "0", "", QDateTime()},
    };
    for (const DueCase &c : cases) {
        EXPECT_EQ(ReminderDueFrom(QString::fromUtf8(c.start), QString::fromUtf8(c.days), QString::fromUtf8(c.time), now),
                  c.dueFrom)
            << c.name;
    }
    // The fewest days an integer holds, before the date, lie far after it.
    EXPECT_GT(ReminderDueFrom(QStringLiteral("2025.03.15"), QStringLiteral("-2147483648"), QString(), now),
              QDateTime(QDate(2025, 3, 15), QTime(0, 0)));
}

// In central Europe 02:30 does not come on the last Sunday of March and
// comes twice on the last Sunday of October.
TEST(ReminderDueTest, AlarmTimeAroundTheClockChanges)
{
    const LocalTimeZone berlin("Europe/Berlin");
    const QDateTime now(QDate(2027, 3, 1), QTime(12, 0));
    const QDateTime forward =
        ReminderDueFrom(QStringLiteral("2027.03.29"), QStringLiteral("1"), QStringLiteral("02:30"), now);
    // The skipped time is due when the clock has gone past it.
    EXPECT_EQ(forward, QDateTime(QDate(2027, 3, 28), QTime(3, 0)));
    EXPECT_EQ(ReminderDueFrom(QStringLiteral("2027.03.28"), QStringLiteral("0"), QStringLiteral("03:00"), now),
              QDateTime(QDate(2027, 3, 28), QTime(3, 0)));
    // The time that comes twice is due at its first coming.
    const QDateTime back =
        ReminderDueFrom(QStringLiteral("2027.11.01"), QStringLiteral("1"), QStringLiteral("02:30"), now);
    EXPECT_EQ(back.toUTC(), QDateTime(QDate(2027, 10, 31), QTime(0, 30), Qt::UTC));
}

// Samoa skipped 30 December 2011 whole: a reminder due from that day is due
// from the day after, not never.
TEST_F(ReminderTest, ReminderDueFromADaySkippedWholeStillReminds)
{
    const LocalTimeZone apia("Pacific/Apia");
    add({.kind = "A", .start = "2012.01.02", .typeClass = "Office", .structure = "New year", .alarmKind = "1",
         .daysBefore = "3"});
    EXPECT_TRUE(check(QDateTime(QDate(2011, 12, 29), QTime(23, 0))).isEmpty());
    EXPECT_EQ(check(QDateTime(QDate(2011, 12, 31), QTime(0, 0))), QStringList{line("2012.01.02") + "|Office|"});
}

TEST_F(ReminderTest, AlarmInTheSkippedHourStillReminds)
{
    const LocalTimeZone berlin("Europe/Berlin");
    add({.kind = "A", .start = "2027.03.29", .typeClass = "Office", .structure = "Spring", .alarmKind = "1",
         .daysBefore = "1", .alarmTime = "02:30"});
    EXPECT_TRUE(check(QDateTime(QDate(2027, 3, 28), QTime(1, 59))).isEmpty());
    EXPECT_EQ(check(QDateTime(QDate(2027, 3, 28), QTime(3, 0))), QStringList{line("2027.03.29") + "|Office|"});
    EXPECT_EQ(check(QDateTime(QDate(2027, 3, 28), QTime(10, 0))).size(), 1);
}

// 02:30 comes twice on 31 October 2027 in central Europe: an alarm at 02:30
// is due from its first coming, so at the second 02:15 it is due already.
TEST_F(ReminderTest, AlarmInTheHourShownTwiceRemindsFromItsFirstComing)
{
    const LocalTimeZone berlin("Europe/Berlin");
    add({.kind = "T", .start = "2027.10.31 02:30", .structure = "Night shift", .alarmKind = "1", .daysBefore = "0",
         .alarmTime = "02:30"});
    const auto utc = [](int hour, int minute) {
        return QDateTime(QDate(2027, 10, 31), QTime(hour, minute), Qt::UTC).toLocalTime();
    };
    EXPECT_TRUE(check(utc(0, 15)).isEmpty());
    EXPECT_EQ(check(utc(0, 30)).size(), 1);
    EXPECT_EQ(check(utc(1, 15)), QStringList{line("2027.10.31 02:30") + "||"});
}

TEST_F(ReminderTest, TaskTextInTheWindowsCodePageReadsAsSuch)
{
    add({.kind = "A", .start = "2027.01.02", .typeClass = "Office", .structure = "Taxes", .alarmKind = "1",
         .daysBefore = "10", .task = QByteArray("Steuererkl\xe4rung")});
    EXPECT_EQ(check(), QStringList{line("2027.01.02") + "|Office|" + QString::fromUtf8("Steuererklärung")});
}
