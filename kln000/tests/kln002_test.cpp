// The calendar window on an installation: start-up, the week shown and its
// labels, moving between weeks, the kinds shown, selection and deletion, the
// date dialog, printing, the year list and the reminder check at the first
// activation.

#include "kln002.h"

#include "calendarfixture.h"
#include "holidaylabels.h"
#include "iweekday.h"
#include "pdftext.h"
#include "reminderwindow.h"
#include "screenplacement.h"
#include "tempdir.h"

#include "gerrors.h"
#include "gexceptionhandler.h"
#include "gformatsettings.h"
#include "gvardefinition.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "gmsgwin.h"
#include "gprint.h"
#include "gprintfile.h"
#include "gsoftkey.h"
#include "tgdat_erf.h"

#include "platform/os/clock.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <QComboBox>

#include <optional>

namespace {

// 4 January 2026 is a Sunday: its week began on Monday 29 December 2025.
const QDateTime kSunday(QDate(2026, 1, 4), QTime(10, 0));

class CalendarWindow : public CalendarFixture {
protected:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        clock.emplace(kSunday);
        m_msgRunner = SetMsgWinRunner([this](GMsgWin &window) {
            const GMSGText &message = *window.MsgTxt();
            questions.append(message.Number ? QStringLiteral("M%1").arg(message.Number) : message.Text);
            window.SetMsgResult(answers.isEmpty() ? 1 : answers.takeFirst());
        });
        m_reminderRunner = SetReminderWindowRunner([this](ReminderWindow &reminders) {
            remindersShown.append(reminders.ListView()->topLevelItemCount());
            firstActivationWhenReminded = window && window->FirstActivation();
        });
    }
    void TearDown() override
    {
        window.reset();
        SetMsgWinRunner(m_msgRunner);
        SetReminderWindowRunner(m_reminderRunner);
        SetDatInputRunner({});
        SetPrintRunner({});
        SetHlpViewRunner({});
        clock.reset();
        CalendarFixture::TearDown();
    }

    // The window after its first activation.
    TFKln002 &open()
    {
        window = std::make_unique<TFKln002>();
        window->FormActivate();
        return *window;
    }

    static QString month(int m) { return QLocale().monthName(m, QLocale::LongFormat); }

    static QStringList structures(const IWeekDay &day)
    {
        QStringList out;
        for (const IDayEntry *entry : day.Entries())
            out << entry->CalStructure;
        return out;
    }

    std::optional<platform::os::FixedClock> clock;
    std::unique_ptr<TFKln002> window;
    QStringList questions;
    QList<int> answers;
    QList<int> remindersShown;
    bool firstActivationWhenReminded = true;

private:
    GMsgWinRunner m_msgRunner;
    ReminderWindowRunner m_reminderRunner;
};

TEST_F(CalendarWindow, StartsOnTheInstallationWithTodaysWeek)
{
    TFKln002 &w = open();
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    EXPECT_EQ(questions, QStringList());
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Kalender"))) << w.windowTitle().toStdString();
    EXPECT_TRUE(w.windowTitle().contains(QRegularExpression(QStringLiteral("Port: [0-9]+"))));
    EXPECT_GE(w.width(), TFKln002::kMinWidth);
    EXPECT_GE(w.height(), TFKln002::kMinHeight);
    EXPECT_EQ(w.SFK_KLN()->SoftAct(), QStringLiteral("KLN02"));
    EXPECT_EQ(w.KeyMode(), TFKln002::InitialKeyMode);
    EXPECT_FALSE(w.SFK_KLN()->Key(8)->isEnabled()) << "DELETE waits for a selection";
    EXPECT_FALSE(w.FirstActivation());

    ASSERT_EQ(w.WeekDays().size(), 7);
    EXPECT_EQ(w.Monday(), QDate(2025, 12, 29));
    EXPECT_EQ(w.WeekDays().last()->DateAct(), QDate(2026, 1, 4));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w.WeekDays().at(i)->TodayLabel()->isVisibleTo(w.WeekDays().at(i)), i == 6) << i;
    EXPECT_EQ(w.LblKw()->text(), QStringLiteral("Woche 1"));
    EXPECT_EQ(w.LblMonthYear()->text(), month(12) + " 2025 - " + month(1) + " 2026");
    EXPECT_EQ(w.TodayText(), QStringLiteral("Heute"));

    // The demo's holiday sets, as the configuration names them.
    EXPECT_EQ(w.Holidays()->LblFtNat()->text(), QStringLiteral("DE"));
    EXPECT_EQ(w.Holidays()->LblFtNatBund()->text(), QStringLiteral("BY"));
    EXPECT_EQ(w.Holidays()->LblFtInt()->text(), QStringLiteral("INT"));
    EXPECT_EQ(w.Holidays()->LblFtIntBund()->text(), QStringLiteral("ALL"));
    EXPECT_TRUE(w.Holidays()->SetNames.contains(QStringLiteral("DE")));
    EXPECT_EQ(w.WeekDays().at(3)->NatHolidayLabel()->text(), QStringLiteral("Neujahr"));
    EXPECT_EQ(w.WeekDays().at(2)->IntHolidayLabel()->text(), QStringLiteral("Silvester"));
    EXPECT_EQ(w.WeekDays().at(1)->NatHolidayLabel()->text(), QString());
    // 6 January is a holiday in Bavaria, but it lies in the next week.
    EXPECT_TRUE(remindersShown.isEmpty());

    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QDir().mkpath(QStringLiteral(VOXA_SCREENSHOT_DIR));
    EXPECT_TRUE(w.grab().save(QStringLiteral(VOXA_SCREENSHOT_DIR) + QStringLiteral("/kln000.png")));
}

// The window and its reminder list come up on the screen whose work area
// centres them, also when that screen does not lie at the desktop's corner
// (a second run of these tests has it left of and above the corner).
TEST_F(CalendarWindow, ComesUpOnItsScreen)
{
    TFKln002 &w = open();
    EXPECT_TRUE(LiesOnThePrimaryScreen(w));
    const ReminderWindow reminders(&w, GObjectParams());
    EXPECT_TRUE(LiesOnThePrimaryScreen(reminders));
}

TEST_F(CalendarWindow, ActivationSetsUpOnceAndRemindsAfterTheWeekIsShown)
{
    add({.kind = "A", .start = "2026.01.08", .typeClass = "Office", .structure = "Tax", .alarmKind = "1",
         .daysBefore = "14"});
    TFKln002 &w = open();
    EXPECT_EQ(remindersShown, QList<int>{1});
    EXPECT_FALSE(firstActivationWhenReminded);
    IWeekDay *monday = w.WeekDays().first();
    w.FormActivate();
    EXPECT_EQ(w.WeekDays().size(), 7);
    EXPECT_EQ(w.WeekDays().first(), monday) << "a later activation builds nothing";
    EXPECT_EQ(remindersShown, QList<int>{1});
}

struct WeekCase {
    QDate date;
    QDate monday;
    QString label;  // months by number: M1 .. M12
    int week;
};

TEST_F(CalendarWindow, TheHeadLineNamesTheMonthsYearsAndWeek)
{
    TFKln002 &w = open();
    const WeekCase cases[] = {
        {QDate(2025, 12, 31), QDate(2025, 12, 29), "M12 2025 - M1 2026", 1},
        {QDate(2025, 5, 4), QDate(2025, 4, 28), "M4 - M5 2025", 18},
        {QDate(2025, 3, 12), QDate(2025, 3, 10), "M3 2025", 11},
        {QDate(2021, 1, 3), QDate(2020, 12, 28), "M12 2020 - M1 2021", 53},
    };
    for (const WeekCase &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        w.FillWeek(c.date);
        EXPECT_EQ(w.Monday(), c.monday);
        EXPECT_EQ(w.WeekDays().last()->DateAct(), c.monday.addDays(6));
        QString label = c.label;
        for (int m = 12; m >= 1; --m)
            label.replace(QStringLiteral("M%1").arg(m), month(m));
        EXPECT_EQ(w.LblMonthYear()->text(), label);
        EXPECT_EQ(w.LblKw()->text(), QStringLiteral("Woche %1").arg(c.week));
    }
}

TEST_F(CalendarWindow, StepsBetweenWeeksAndBackToToday)
{
    TFKln002 &w = open();
    w.FillWeek(QDate(2025, 3, 12));
    w.SFK_KLNSoftKeyPress(5);
    EXPECT_EQ(w.Monday(), QDate(2025, 3, 17));
    w.SFK_KLNSoftKeyPress(6);
    w.SFK_KLNSoftKeyPress(6);
    EXPECT_EQ(w.Monday(), QDate(2025, 3, 3));
    EXPECT_EQ(w.WeekDays().last()->DateAct(), QDate(2025, 3, 9));
    w.SFK_KLNSoftKeyPress(10);
    EXPECT_EQ(w.Monday(), QDate(2025, 12, 29));

    // The keys of the bar give the same commands.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.Monday(), QDate(2026, 1, 5));
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.SFK_KLN()->Level(), 1);
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.SFK_KLN()->Level(), 0);
}

// The date may turn while a week loads: the week is marked for the one
// today it was filled for, on one day, even on a clock that moves on a day
// at each reading.
TEST_F(CalendarWindow, TheTodayMarkingStaysOnOneDayWhenTheDateTurnsWhileTheWeekLoads)
{
    TFKln002 &w = open();
    const auto marked = [&w] {
        QList<QDate> days;
        for (IWeekDay *day : w.WeekDays()) {
            if (day->TodayLabel()->isVisibleTo(day))
                days.append(day->DateAct());
        }
        return days;
    };
    {
        const platform::os::TickingClock ticking(QDateTime(QDate(2026, 1, 5), QTime(12, 0)), 24 * 3600 * 1000);
        w.FillWeek(QDate(2026, 1, 8));
    }
    EXPECT_EQ(marked(), QList<QDate>{QDate(2026, 1, 5)});
    {
        const platform::os::TickingClock ticking(QDateTime(QDate(2026, 1, 11), QTime(23, 0)), 24 * 3600 * 1000);
        w.StepWeek(TFKln002::WeekStep::Today);
    }
    EXPECT_EQ(w.Monday(), QDate(2026, 1, 5));
    EXPECT_EQ(marked(), QList<QDate>{QDate(2026, 1, 11)});
}

TEST_F(CalendarWindow, HidingAKindRemovesItsRowsFromAllDaysAndMarksItsKey)
{
    add({.kind = "T", .start = "2025.12.29 09:30", .structure = "Meeting"});
    add({.kind = "T", .start = "2025.12.28 08:00", .structure = "Fair", .until = "2025.12.31"});
    add({.kind = "A", .start = "2025.12.29", .typeClass = "Office", .structure = "Letters"});
    add({.kind = "T", .start = "2026.01.02 12:00", .structure = "Lunch"});
    TFKln002 &w = open();
    IWeekDay *monday = w.WeekDays().first();
    EXPECT_EQ(structures(*monday), (QStringList{"Meeting", "Fair", "Letters"}));
    EXPECT_EQ(structures(*w.WeekDays().at(4)), QStringList{"Lunch"});

    w.SFK_KLN()->NextLevel();
    w.SFK_KLNSoftKeyPress(14);
    EXPECT_EQ(structures(*monday), QStringList{"Letters"});
    EXPECT_EQ(structures(*w.WeekDays().at(2)), QStringList());
    EXPECT_EQ(structures(*w.WeekDays().at(4)), QStringList());
    for (const IWeekDay *day : w.WeekDays())
        EXPECT_FALSE(day->DisplayTermin);
    EXPECT_EQ(w.SFK_KLN()->PictureNames().value(13), QStringLiteral("CALTER-1"));
    EXPECT_EQ(w.SFK_KLN()->PictureNames().value(12), QStringLiteral("CALAUF"));
    EXPECT_EQ(w.SFK_KLN()->Level(), 0);
    EXPECT_EQ(w.SFK_KLN()->SoftAct(), QStringLiteral("KLN02"));
    // The installation has no picture for the hidden kind: its key shows none.
    w.SFK_KLN()->NextLevel();
    EXPECT_TRUE(w.SFK_KLN()->Key(2)->icon().isNull());
    EXPECT_FALSE(w.SFK_KLN()->Key(3)->icon().isNull());

    w.SFK_KLNSoftKeyPress(14);
    EXPECT_EQ(structures(*monday), (QStringList{"Meeting", "Fair", "Letters"}));
    EXPECT_EQ(w.SFK_KLN()->PictureNames().value(13), QStringLiteral("CALTER"));

    // Tasks and projects have their own keys.
    w.SFK_KLNSoftKeyPress(13);
    EXPECT_EQ(structures(*monday), (QStringList{"Meeting", "Fair"}));
    EXPECT_EQ(w.SFK_KLN()->PictureNames().value(12), QStringLiteral("CALAUF-1"));
    w.SFK_KLNSoftKeyPress(15);
    EXPECT_FALSE(monday->DisplayProject);
    EXPECT_EQ(w.SFK_KLN()->PictureNames().value(14), QStringLiteral("CALPRO-1"));
}

TEST_F(CalendarWindow, DeletesTheSelectedEntryOnlyWhenTheAnswerIsYes)
{
    add({.kind = "A", .start = "2025.12.30", .typeClass = "Office", .structure = "Letters"});
    add({.kind = "A", .start = "2025.12.30", .typeClass = "Office", .structure = "Phone"});
    TFKln002 &w = open();
    IWeekDay *tuesday = w.WeekDays().at(1);
    ASSERT_EQ(tuesday->Entries().size(), 2);

    // Nothing selected: nothing is asked.
    w.SFK_KLNSoftKeyPress(8);
    EXPECT_EQ(questions, QStringList());
    EXPECT_EQ(rowCount(), 2);

    IDayEntry *letters = tuesday->Entries().first();
    IDayEntry *phone = tuesday->Entries().last();
    letters->EntryClick();
    EXPECT_EQ(w.SelectedEntry(), letters);
    EXPECT_EQ(w.KeyMode().at(7), QLatin1Char('0'));
    EXPECT_EQ(letters->DayColor(), QColor(Qt::yellow));
    phone->EntryClick();
    EXPECT_EQ(w.SelectedEntry(), phone);
    EXPECT_EQ(letters->DayColor(), QColor(Qt::white)) << "the earlier selection loses its colour";

    answers = {1};  // No
    w.SFK_KLNSoftKeyPress(8);
    EXPECT_EQ(questions, QStringList{"M14"});
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(tuesday->Entries().size(), 2);
    EXPECT_EQ(w.SelectedEntry(), phone);

    answers = {0};  // Yes
    w.SFK_KLNSoftKeyPress(8);
    EXPECT_EQ(rowCount(), 1);
    EXPECT_TRUE(stored("CALSTRUCTURE", {0, "A", "2025.12.30", "Office", "Phone"}).isNull());
    ASSERT_EQ(tuesday->Entries().size(), 1);
    EXPECT_EQ(tuesday->Entries().first()->CalStructure, QStringLiteral("Letters"));
    EXPECT_EQ(w.SelectedEntry(), nullptr);
    EXPECT_EQ(w.KeyMode().at(7), QLatin1Char('0')) << "DELETE stays on";

    // A week change clears the selection and switches DELETE off.
    tuesday->Entries().first()->EntryClick();
    w.StepWeek(TFKln002::WeekStep::Next);
    EXPECT_EQ(w.SelectedEntry(), nullptr);
    EXPECT_EQ(w.KeyMode().at(7), QLatin1Char('1'));
}

// With another application alias configured the window deletes in the
// database whose week it shows, not in the one the installer names.
TEST_F(CalendarWindow, DeletesInTheConfiguredApplicationDatabase)
{
    const QString office = installation.file(QStringLiteral("daten/buero.sqlite"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VOXA_MEDIUM_DIR) + QStringLiteral("/daten/appl.sqlite"), office));
    QFile::setPermissions(office, QFile::ReadOwner | QFile::WriteOwner);
    installation.write(QStringLiteral("aliases.conf"),
                       QStringLiteral("[drives]\nX=%1\n\n[aliases]\nqkuRtuiqq=%1/daten/System/system.sqlite\n"
                                      "vxadaten=%1/daten/appl.sqlite\nbuero=%2\n")
                           .arg(installation.path(), office)
                           .toUtf8());
    platform::os::reloadRegistry();
    QFile config(installation.file(QStringLiteral("lib/genere.ggg")));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    QByteArray text = config.readAll();
    config.close();
    ASSERT_TRUE(text.contains("$G_DB_APPL     vxadaten"));
    installation.write(QStringLiteral("lib/genere.ggg"), text.replace("$G_DB_APPL     vxadaten", "$G_DB_APPL     buero"));

    const CalendarRow row{.kind = "A", .start = "2025.12.30", .typeClass = "Office", .structure = "Letters"};
    add(row);
    appl = platform::db::Connection::open(office);
    add(row);
    TFKln002 &w = open();
    ASSERT_EQ(G_DB_APPL, QStringLiteral("buero"));
    IWeekDay *tuesday = w.WeekDays().at(1);
    ASSERT_EQ(tuesday->Entries().size(), 1);
    tuesday->Entries().first()->EntryClick();
    answers = {0};  // Yes
    w.SFK_KLNSoftKeyPress(8);
    EXPECT_EQ(rowCount(), 0) << "the row of the week shown is deleted";
    appl = platform::db::Connection::open(installation.file(QStringLiteral("daten/appl.sqlite")));
    EXPECT_EQ(rowCount(), 1) << "the installer's database keeps its row";
}

TEST_F(CalendarWindow, AFailedDeleteKeepsTheEntryAndAGoneRowLeavesTheWeek)
{
    add({.kind = "A", .start = "2025.12.30", .typeClass = "Office", .structure = "Letters"});
    add({.kind = "A", .start = "2025.12.30", .typeClass = "Office", .structure = "Phone"});
    appl->exec(QStringLiteral("CREATE TRIGGER keep_letters BEFORE DELETE ON stsk001 WHEN old.CALSTRUCTURE = 'Letters' "
                              "BEGIN SELECT RAISE(ABORT, 'row is locked'); END"));
    TFKln002 &w = open();
    IWeekDay *tuesday = w.WeekDays().at(1);
    ASSERT_EQ(tuesday->Entries().size(), 2);
    IDayEntry *letters = tuesday->Entries().first();
    letters->EntryClick();
    answers = {0};  // Yes
    w.SFK_KLNSoftKeyPress(8);
    EXPECT_EQ(rowCount(), 2);
    EXPECT_TRUE(testUi()->messageTexts().join(QLatin1Char('\n')).contains(QStringLiteral("row is locked")))
        << testUi()->messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(tuesday->Entries().size(), 2) << "the row is still there, so is its entry";
    EXPECT_EQ(w.SelectedEntry(), letters);

    // A row deleted meanwhile: its entry goes.
    tuesday->Entries().last()->EntryClick();
    appl->exec(QStringLiteral("DELETE FROM stsk001 WHERE CALSTRUCTURE = 'Phone'"));
    answers = {0};
    w.SFK_KLNSoftKeyPress(8);
    ASSERT_EQ(tuesday->Entries().size(), 1);
    EXPECT_EQ(tuesday->Entries().first(), letters);
    EXPECT_EQ(w.SelectedEntry(), nullptr);
}

struct GoToCase {
    const char *typed;
    QDate monday;
};

TEST_F(CalendarWindow, GoesToTheWeekOfTheDateTyped)
{
    TFKln002 &w = open();
    const GoToCase cases[] = {
        {"15.03.2025", QDate(2025, 3, 10)},
        // Mask blanks are read as blanks: "12" is week 12 of this year.
        {"12________", QDate(2026, 3, 16)},
    };
    formatSettings().shortDateOrder = QStringLiteral("ymd");
    for (const GoToCase &c : cases) {
        SCOPED_TRACE(c.typed);
        QString orderInDialog;
        SetDatInputRunner([&](TGDAT_ERF &dialog) {
            orderInDialog = formatSettings().shortDateOrder;
            EXPECT_EQ(dialog.ProgPar(), QStringLiteral("FLD-KLNDATUM"));
            EXPECT_FALSE(dialog.DataMode());
            dialog.Editor()->setText(QString::fromLatin1(c.typed));
            dialog.SoftKeyPress(998);
            dialog.SoftKeyPress(11);
        });
        w.SFK_KLNSoftKeyPress(11);
        EXPECT_EQ(orderInDialog, QStringLiteral("dmy"));
        EXPECT_EQ(formatSettings().shortDateOrder, QStringLiteral("ymd"));
        EXPECT_EQ(w.Monday(), c.monday);
    }
    EXPECT_EQ(questions, QStringList());
    EXPECT_EQ(testUi()->messageTexts(), QStringList());

    // Cancelled: the week and the date layout stay.
    SetDatInputRunner([](TGDAT_ERF &dialog) { dialog.SoftKeyPress(4); });
    w.SFK_KLNSoftKeyPress(11);
    EXPECT_EQ(w.Monday(), QDate(2026, 3, 16));
    EXPECT_EQ(formatSettings().shortDateOrder, QStringLiteral("ymd"));
    formatSettings().shortDateOrder = QStringLiteral("dmy");
}

TEST_F(CalendarWindow, NewEntriesOpenTheDataEntryWindowOnTheirDay)
{
    TFKln002 &w = open();
    QStringList opened;
    SetDatInputRunner([&](TGDAT_ERF &dialog) {
        opened << dialog.ProgPar() + QLatin1Char('|') + QString::number(dialog.DatsFieldsShow());
        dialog.close();
    });
    w.SFK_KLNSoftKeyPress(2);
    EXPECT_EQ(opened, QStringList{"DAT-STSK001-T|1"});
}

TEST_F(CalendarWindow, PrintsAHeadRecordAndOneRecordADay)
{
    add({.kind = "T", .start = "2025.12.29 09:30", .structure = "Meeting ", .task = "Kick-off with the team"});
    add({.kind = "A", .start = "2025.12.29", .typeClass = "Office", .structure = "Letters", .task = "Answer all"});
    add({.kind = "A", .start = "2025.12.29", .typeClass = "Office", .structure = "Short", .task = "ab"});
    TFKln002 &w = open();
    const auto records = w.WeekPrintRecords();
    ASSERT_EQ(records.size(), 8u);
    const auto value = [](const GParams &record, const char *name) {
        for (int i = 0; i < record.Count(); ++i)
            if (record.Items(i)->Name == QLatin1String(name))
                return record.Items(i)->Value.toString();
        return QStringLiteral("<missing>");
    };
    EXPECT_EQ(value(*records[0], "YEARMONTH"), w.LblMonthYear()->text());
    EXPECT_EQ(value(*records[0], "KW"), QStringLiteral("Woche 1"));
    EXPECT_EQ(value(*records[0], "FTNAT"), QStringLiteral("DE"));
    EXPECT_EQ(value(*records[0], "FTINTBUND"), QStringLiteral("ALL"));
    EXPECT_EQ(value(*records[0], "WEEKDAY"), QString());
    EXPECT_EQ(value(*records[1], "WEEKDAY"), QStringLiteral("29"));
    EXPECT_EQ(value(*records[1], "KW"), QString());
    EXPECT_EQ(value(*records[4], "FEIERTAGNAT"), QStringLiteral("Neujahr"));
    EXPECT_EQ(value(*records[1], "TASK"), QStringLiteral("---{\\rtf--"));
    const GParam *task = records[1]->Items(records[1]->Count() - 1);
    EXPECT_EQ(task->Name, QStringLiteral("TASK"));
    EXPECT_EQ(QString::fromUtf8(task->Stream),
              QStringLiteral("09:30 - Meeting - Kick-off with the team\r\nOffice - Letters - Answer all"));

    int printed = 0;
    SetPrintRunner([&](GPrint &print) {
        ++printed;
        EXPECT_EQ(print.Datas()->Count(), 8);
        EXPECT_EQ(print.Source(), seAct02);
        EXPECT_EQ(print.PRT_File()->PrtVerwend, QStringLiteral("006000"));
        EXPECT_EQ(print.PRT_File()->PrtMaster, QStringLiteral("PRTCAL"));
        EXPECT_EQ(print.PRT_File()->PrtSlave, QStringLiteral("WEEK"));
    });
    w.SFK_KLNSoftKeyPress(7);
    EXPECT_EQ(printed, 1);
}

// The week printed through the medium's own template, as on the demo
// installation: the head, every day and the day's entries.
TEST_F(CalendarWindow, PrintsTheWeekThroughTheMediumsTemplate)
{
    add({.kind = "T", .start = "2025.12.29 09:30", .structure = "Meeting ", .task = "Plan the week"});
    TFKln002 &w = open();
    TestDir out;
    const QString pdf = out.file(QStringLiteral("week.pdf"));
    QString chosen;
    SetPrintRunner([&](GPrint &print) {
        chosen = print.PrintVorlage();
        print.PRT().setPrintFile(pdf);
        print.Command(GPrint::kCmdPrint);
    });
    w.SFK_KLNSoftKeyPress(7);
    SetPrintRunner({});
    EXPECT_EQ(chosen, QStringLiteral("..\\lib\\prt\\calweek.lst"));
    EXPECT_EQ(testUi()->messageTexts(), QStringList()) << testUi()->messageTexts().join('|').toStdString();
    const QString text = pdfText(pdf).simplified();
    for (const QString &expected : {w.LblMonthYear()->text(), QStringLiteral("Neujahr"),
                                    QStringLiteral("09:30 - Meeting - Plan the week")})
        EXPECT_TRUE(text.contains(expected.simplified())) << expected.toStdString() << " in " << text.toStdString();
}

TEST_F(CalendarWindow, ListsTheHolidaysOfTheYearAndReturnsToTheFirstLevel)
{
    TFKln002 &w = open();
    QString head;
    int lines = 0;
    SetHlpViewRunner([&](GHLPView &view) {
        head = view.HeadLineExtern;
        lines = view.HlpList() ? view.HlpList()->HlpValList.Count() : -1;
    });
    w.SFK_KLN()->NextLevel();
    w.SFK_KLNSoftKeyPress(21);
    EXPECT_TRUE(head.endsWith(QStringLiteral("  2025  DE"))) << head.toStdString();
    EXPECT_EQ(lines, 18) << "the header, the STATES line and the sixteen holidays";
    EXPECT_EQ(w.SFK_KLN()->Level(), 0);
}

// The holiday list and the calendar's help list printed through the
// medium's own template, as on the demo installation, in both languages.
TEST_F(CalendarWindow, HelpListsPrintThroughTheMediumsTemplate)
{
    TestDir out;
    const QString pdf = out.file(QStringLiteral("list.pdf"));
    SetPrintRunner([&](GPrint &print) {
        print.PRT().setPrintFile(pdf);
        print.Command(GPrint::kCmdPrint);
    });
    SetHlpViewRunner([](GHLPView &view) { view.Command(GHLPView::kCmdPrint); });
    const struct {
        const char *language;
        const char *holidays;
    } cases[] = {{"00", "Feiertage 2025 DE"}, {"01", "Holidays 2025 DE"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        installation.setLanguage(QString::fromLatin1(c.language));
        TFKln002 &w = open();
        ASSERT_EQ(G_LANGUAGE, QString::fromLatin1(c.language));
        QFile::remove(pdf);
        w.SFK_KLN()->NextLevel();
        w.SFK_KLNSoftKeyPress(21);
        QString text = pdfText(pdf).simplified();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.holidays))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Neujahr"))) << text.toStdString();
        QFile::remove(pdf);
        w.SFK_KLNSoftKeyPress(1);
        text = pdfText(pdf).simplified();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Kalender"))) << text.toStdString();
    }
    SetHlpViewRunner({});
    SetPrintRunner({});
    EXPECT_EQ(testUi()->messageTexts(), QStringList()) << testUi()->messageTexts().join('|').toStdString();
}

TEST_F(CalendarWindow, CommandsWaitForTheirSetAndCloseAnOpenChooser)
{
    TFKln002 &w = open();
    w.Holidays()->LblFtNatClick();
    EXPECT_TRUE(w.Holidays()->Chooser()->isVisibleTo(w.PANHeadLine()));
    w.SFK_KLNSoftKeyPress(5);
    EXPECT_FALSE(w.Holidays()->Chooser()->isVisibleTo(w.PANHeadLine()));
    EXPECT_EQ(w.Monday(), QDate(2026, 1, 5));

    w.SFK_KLN()->SetSoftAct(QStringLiteral("OTHER"));
    w.SFK_KLNSoftKeyPress(5);
    EXPECT_EQ(w.Monday(), QDate(2026, 1, 5));
}

TEST_F(CalendarWindow, KeepsItsMinimumSizeAndLaysOutTheWeek)
{
    TFKln002 &w = open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.resize(500, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(TFKln002::kMinWidth, TFKln002::kMinHeight));
    w.resize(1000, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.HalfWidth(), 500);
    const int row = w.RowHeight();
    EXPECT_EQ(row, (800 - w.SFK_KLN()->height() - w.MSG_KLN()->height()) / 4);
    // Monday to Wednesday under the head line on the left, the rest right.
    EXPECT_EQ(w.DayPanels().at(0)->parentWidget(), w.PANLeft());
    EXPECT_EQ(w.DayPanels().at(0)->y(), row);
    EXPECT_EQ(w.DayPanels().at(2)->y(), 3 * row);
    EXPECT_EQ(w.DayPanels().at(2)->geometry().bottom(), w.PANLeft()->height() - 1);
    EXPECT_EQ(w.DayPanels().at(3)->parentWidget(), w.PANRight());
    EXPECT_EQ(w.DayPanels().at(3)->y(), 0);
    EXPECT_EQ(w.DayPanels().at(6)->geometry().bottom(), w.PANRight()->height() - 1);
    EXPECT_EQ(w.LblKw()->x(), w.PANHeadLine()->width() - 70);
    EXPECT_EQ(w.WeekDays().first()->size(), w.DayPanels().first()->size());
}

}  // namespace

namespace {

TEST_F(CalendarWindow, ADoubleClickedEntryIsEditedAndReadAgain)
{
    add({.kind = "A", .start = "2025.12.30", .typeClass = "Office", .structure = "Letters", .task = "Old text"});
    TFKln002 &w = open();
    IWeekDay *tuesday = w.WeekDays().at(1);
    ASSERT_EQ(tuesday->Entries().size(), 1);
    IDayEntry *entry = tuesday->Entries().first();
    EXPECT_EQ(entry->LongPlainText(), QStringLiteral("Old text"));
    QStringList opened;
    SetDatInputRunner([&](TGDAT_ERF &dialog) {
        opened << dialog.ProgPar();
        // What the data-entry window would store.
        appl->exec(QStringLiteral("UPDATE stsk001 SET TASK = ? WHERE CALSTRUCTURE = 'Letters'"),
                   {QByteArray("New text")});
        dialog.close();
    });
    entry->EntryDblClick();
    EXPECT_EQ(opened, QStringList{"DAT-STSK001-T"});
    ASSERT_EQ(tuesday->Entries().size(), 1);
    EXPECT_EQ(tuesday->Entries().first(), entry);
    EXPECT_EQ(entry->LongPlainText(), QStringLiteral("New text"));

    // A double-click on the day itself opens a new entry.
    w.DayDblClick(w.WeekDays().at(4));
    EXPECT_EQ(opened, (QStringList{"DAT-STSK001-T", "DAT-STSK001-T"}));
}

TEST_F(CalendarWindow, ExceptionsAreShownWithALineBreakAndTheWindowGoesOn)
{
    TFKln002 &w = open();
    HandleException(std::runtime_error("Something failed"));
    EXPECT_EQ(testUi()->messageTexts(), QStringList{"Something failed\r\n"});

    // A date that cannot be read changes no week.
    SetDatInputRunner([](TGDAT_ERF &dialog) {
        dialog.Editor()->setText(QStringLiteral("tomorrow"));
        dialog.SoftKeyPress(998);
        dialog.SoftKeyPress(11);
    });
    EXPECT_THROW(w.GoToDate(), GConvertError);
    EXPECT_EQ(w.Monday(), QDate(2025, 12, 29));
}

TEST_F(CalendarWindow, TheHelpKeysOpenTheirViewers)
{
    TFKln002 &w = open();
    QString head;
    GSource source = seNo;
    QString printSlave;
    SetHlpViewRunner([&](GHLPView &view) {
        head = view.HeadLineExtern;
        source = view.HLPParams().Source;
        printSlave = view.HLPParams().PrtSlave;
    });
    w.SFK_KLNSoftKeyPress(1);
    EXPECT_EQ(head, QStringLiteral("Kalender"));
    EXPECT_EQ(source, seSysVal);
    EXPECT_EQ(printSlave, QStringLiteral("FIELD001001"));

    // Field-text and context help share one viewer that stays.
    w.SFK_KLNSoftKeyPress(101);
    QList<GHLPView *> viewers = w.findChildren<GHLPView *>();
    ASSERT_EQ(viewers.size(), 1);
    GHLPView *text = viewers.first();
    EXPECT_EQ(text->HlpType(), hlptFieldText);
    EXPECT_EQ(text->HLPParams().HlpNr, TFKln002::kFieldHelpNumber);
    EXPECT_EQ(text->HLPParams().ConNr, TFKln002::kContextHelpNumber);
    EXPECT_EQ(text->HLPParams().Source, seSysDoc);
    w.SFK_KLNSoftKeyPress(201);
    viewers = w.findChildren<GHLPView *>();
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_EQ(viewers.first(), text);
    EXPECT_EQ(text->HlpType(), hlptConText);
}

TEST_F(CalendarWindow, TheFirstActivationOfTheShownWindowSetsItUp)
{
    window = std::make_unique<TFKln002>();
    TFKln002 &w = *window;
    EXPECT_TRUE(w.WeekDays().isEmpty());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(!w.FirstActivation());
    EXPECT_EQ(w.WeekDays().size(), 7);
    EXPECT_EQ(w.VarServ()->GetVariable(QStringLiteral("GVXAPATH_LOCAL")).toString(), G_PATH_LOCAL);
    EXPECT_EQ(w.VarServ()->GetVariable(QStringLiteral("GVXAPATH_WORK")).toString(), G_PATH_WORK);

    // A key in the window brings the message bar back to the date.
    w.MSG_KLN()->ShowMessageInBar(QStringLiteral("Something"), 0, msInfo);
    QTest::keyClick(&w, Qt::Key_A);
    EXPECT_NE(w.MSG_KLN()->MessagePanel()->text(), QStringLiteral("Something"));
}

TEST_F(CalendarWindow, ASelectionEndsWithItsRowWhenTheDaysReload)
{
    add({.kind = "A", .start = "2025.12.30", .typeClass = "Office", .structure = "Letters"});
    TFKln002 &w = open();
    w.WeekDays().at(1)->Entries().first()->EntryClick();
    ASSERT_NE(w.SelectedEntry(), nullptr);
    // Showing the projects again rebuilds every row: the selected one is gone.
    w.ToggleEntryType(QStringLiteral("P"));
    EXPECT_EQ(w.SelectedEntry(), nullptr);
    answers = {0};
    w.SFK_KLNSoftKeyPress(8);
    EXPECT_EQ(questions, QStringList());
    EXPECT_EQ(rowCount(), 1);
}

// Records like the test service and, as a closing message box does on the
// desktop, activates the window again.
class ReactivatingUi : public GTestUi {
public:
    explicit ReactivatingUi(QWidget *window) : m_window(window) {}
    int messageBox(const GUiRequest &request) override
    {
        const int answer = GTestUi::messageBox(request);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(m_window, &activate);
        return answer;
    }

private:
    QWidget *m_window;
};

TEST_F(CalendarWindow, AMessageDuringTheSetUpStartsNoSecondSetUp)
{
    // The configured national set has no file: loading it shows a message,
    // and closing that message activates the window while it still sets up.
    window = std::make_unique<TFKln002>();
    TFKln002 &w = *window;
    const QString configured = HOL_NAT;
    HOL_NAT = QStringLiteral("Nowhere");
    std::unique_ptr<GUiService> saved = GUiService::install(std::make_unique<ReactivatingUi>(&w));
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activate);
    QTRY_VERIFY(!w.FirstActivation());
    QCoreApplication::processEvents();
    const int messages = int(testUi()->messageTexts().size());
    GUiService::install(std::move(saved));
    HOL_NAT = configured;

    EXPECT_EQ(messages, 1) << "the missing set is reported once";
    EXPECT_EQ(w.WeekDays().size(), 7);
    EXPECT_EQ(w.Holidays()->SetNames.count(QStringLiteral("DE")), 1);
    EXPECT_EQ(remindersShown.size(), 0);
    EXPECT_EQ(w.Monday(), QDate(2025, 12, 29));
}

TEST_F(CalendarWindow, ASetUpThatFailedIsRepeatedWithOneWeekAndEachSetOnce)
{
    // Without the calendar table the first week cannot load: the activation
    // ends with the error, and the next one sets up again.
    appl->exec(QStringLiteral("ALTER TABLE stsk001 RENAME TO stsk001_away"));
    window = std::make_unique<TFKln002>();
    TFKln002 &w = *window;
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_ANY_THROW(w.FormActivate());
        EXPECT_TRUE(w.FirstActivation());
        EXPECT_EQ(w.WeekDays().size(), 7);
        EXPECT_EQ(w.Holidays()->SetNames, (QStringList{"DE", "INT"}));
    }

    appl->exec(QStringLiteral("ALTER TABLE stsk001_away RENAME TO stsk001"));
    w.FormActivate();
    EXPECT_FALSE(w.FirstActivation());
    ASSERT_EQ(w.WeekDays().size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(w.WeekDays().at(i)->DateAct(), QDate(2025, 12, 29).addDays(i)) << i;
        EXPECT_EQ(w.WeekDays().at(i)->parentWidget(), w.DayPanels().at(i)) << i;
    }
}

TEST_F(CalendarWindow, ClosingFreesTheDays)
{
    add({.kind = "A", .start = "2025.12.30", .typeClass = "Office", .structure = "Letters"});
    TFKln002 &w = open();
    w.WeekDays().at(1)->Entries().first()->EntryClick();
    w.close();
    EXPECT_TRUE(w.WeekDays().isEmpty());
    EXPECT_EQ(w.SelectedEntry(), nullptr);
    w.SFK_KLNSoftKeyPress(8);
    EXPECT_EQ(questions, QStringList());
}

TEST_F(CalendarWindow, ClosingWhileTheDaysLoadFreesThemWhenTheLoadIsOver)
{
    add({.kind = "A", .start = "2026.01.06", .typeClass = "Office", .structure = "Letters"});
    add({.kind = "A", .start = "2026.01.06", .typeClass = "Office", .structure = "Phone"});
    add({.kind = "A", .start = "2025.12.30", .typeClass = "Office", .structure = "Tax"});
    // The days process pending events while they load; the window closes
    // among them, once for a week change and once for a kind shown.
    const std::function<void(TFKln002 &)> loads[] = {
        [](TFKln002 &w) { w.StepWeek(TFKln002::WeekStep::Next); },
        [](TFKln002 &w) { w.ToggleEntryType(QStringLiteral("A")); },
    };
    for (const auto &load : loads) {
        TFKln002 &w = open();
        QTimer::singleShot(0, &w, [&w] { w.close(); });
        load(w);
        EXPECT_TRUE(w.WeekDays().isEmpty());
        EXPECT_EQ(w.SelectedEntry(), nullptr);
        window.reset();
    }
}

// A double-click on a day or an entry while the days load would open the
// entry editor inside the load, as a key does not: it is not taken then.
TEST_F(CalendarWindow, ADoubleClickWhileTheDaysLoadOpensNoEditor)
{
    add({.kind = "A", .start = "2025.12.30", .typeClass = "Office", .structure = "Letters"});
    TFKln002 &w = open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QStringList opened;
    SetDatInputRunner([&](TGDAT_ERF &dialog) {
        opened << dialog.ProgPar();
        dialog.close();
    });
    IWeekDay *friday = w.WeekDays().at(4);
    ASSERT_EQ(w.WeekDays().at(1)->Entries().size(), 1);
    QPointer<QLabel> entryLabel = w.WeekDays().at(1)->Entries().first()->ClassLabel();
    bool clicked = false;
    QTimer::singleShot(0, &w, [&] {
        QTest::mouseDClick(friday->DayNumberLabel(), Qt::LeftButton);
        if (entryLabel)
            QTest::mouseDClick(entryLabel, Qt::LeftButton);
        clicked = entryLabel != nullptr;
    });
    w.StepWeek(TFKln002::WeekStep::Today);
    ASSERT_TRUE(clicked);
    EXPECT_EQ(opened, QStringList());

    // After the load a double-click opens the editor.
    QTest::mouseDClick(friday->DayNumberLabel(), Qt::LeftButton);
    QTest::mouseDClick(w.WeekDays().at(1)->Entries().first()->ClassLabel(), Qt::LeftButton);
    EXPECT_EQ(opened, (QStringList{"DAT-STSK001-T", "DAT-STSK001-T"}));
}

TEST_F(CalendarWindow, AKeyWhileTheFirstWeekLoadsIsNotTaken)
{
    // The first week loads outside any key's command, with pending events
    // processed: a week key among them would fill the days under the load.
    window = std::make_unique<TFKln002>();
    TFKln002 &w = *window;
    QTimer::singleShot(0, &w, [&w] { w.SFK_KLNSoftKeyPress(5); });
    w.FormActivate();
    ASSERT_EQ(w.WeekDays().size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w.WeekDays().at(i)->DateAct(), QDate(2025, 12, 29).addDays(i)) << i;
    EXPECT_EQ(w.LblKw()->text(), QStringLiteral("Woche 1"));
    w.SFK_KLNSoftKeyPress(5);
    EXPECT_EQ(w.Monday(), QDate(2026, 1, 5)) << "after the load the keys work";
}

}  // namespace

namespace {

TEST(CalendarProgram, AMissingConfigurationAsksToEndAndBuildsNoWeek)
{
    testUi()->clear();
    TestDir empty;
    QDir(empty.path()).mkpath(QStringLiteral("bin"));
    const QString saved = QDir::currentPath();
    QDir::setCurrent(empty.file(QStringLiteral("bin")));
    {
        TFKln002 window;
        EXPECT_TRUE(SysIniTerminateRequested());
        EXPECT_FALSE(testUi()->messageTexts().isEmpty());
        window.FormActivate();
        EXPECT_TRUE(window.WeekDays().isEmpty());
        EXPECT_TRUE(window.FirstActivation());
    }
    QDir::setCurrent(saved);
    testUi()->clear();
}

}  // namespace

