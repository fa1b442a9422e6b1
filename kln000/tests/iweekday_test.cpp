// The day panels over a calendar table in an installation: which rows a day
// shows and in what order, continuing rows, the labels of a row by its kind,
// holidays, today's marking, weekend colours and the moon.

#include "iweekday.h"

#include "calendarfixture.h"
#include "localtimezone.h"

#include "gdsreadtables.h"
#include "grichedit.h"

#include "platform/os/clock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTextDocument>

static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list.at(i).toStdString() << '"';
    *os << '}';
}

namespace {

const QColor kRed(0xFF, 0, 0);

class WeekDayTest : public CalendarFixture {
protected:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        tables = std::make_unique<GDSReadTables>();
        tables->SetDRW(drw.get());
        panel = std::make_unique<QWidget>();
        panel->resize(500, 160);
    }
    void TearDown() override
    {
        panel.reset();
        tables.reset();
        CalendarFixture::TearDown();
    }

    IWeekDay *makeDay(QWidget *host = nullptr)
    {
        auto *day = new IWeekDay(host ? host : panel.get());
        day->SetDRW(drw.get());
        day->SetDSRTS_Task(tables.get());
        return day;
    }

    // The rows of the day: kind, start, class and structure; "+" marks a
    // continuing row.
    static QStringList rows(const IWeekDay &day)
    {
        QStringList out;
        for (const IDayEntry *e : day.Entries()) {
            out << e->CalTyp() + QLatin1Char('|') + e->CalDtEingang() + QLatin1Char('|') + e->CalTypClass()
                       + QLatin1Char('|') + e->CalStructure + (e->DateBis().isEmpty() ? QString() : QStringLiteral("+"));
        }
        return out;
    }

    std::unique_ptr<GDSReadTables> tables;
    std::unique_ptr<QWidget> panel;
};

}  // namespace

TEST_F(WeekDayTest, ShowsTheKindsInTheirOrderWithTheirDayTexts)
{
    add({.kind = "W", .start = "", .structure = "Every day"});
    add({.kind = "PA", .start = "2025.03.15", .typeClass = "Build", .structure = "Walls"});
    add({.kind = "P", .start = "2025.03.15", .typeClass = "Build", .structure = "Roof"});
    add({.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Letters"});
    add({.kind = "A", .start = "2025.03.16", .typeClass = "Office", .structure = "Tomorrow"});
    add({.kind = "T", .start = "2025.03.15 14:00", .structure = "Meeting"});
    add({.kind = "T", .start = "2025.03.15 09:30", .structure = "Dentist"});
    add({.kind = "J", .start = "03.15", .typeClass = "Birthday", .structure = "Eva"});
    add({.kind = "J", .start = "03.16", .typeClass = "Birthday", .structure = "Rita"});
    add({.person = 1, .kind = "A", .start = "2025.03.15", .typeClass = "Other", .structure = "Not ours"});

    IWeekDay *day = makeDay();
    day->SetDateAct(QDate(2025, 3, 15));
    EXPECT_EQ(rows(*day), (QStringList{
                              "J|03.15|Birthday|Eva",
                              "T|2025.03.15 09:30||Dentist",
                              "T|2025.03.15 14:00||Meeting",
                              "A|2025.03.15|Office|Letters",
                              "P|2025.03.15|Build|Roof",
                              "PA|2025.03.15|Build|Walls",
                              "W|||Every day",
                          }));
    // Rows are stacked from the top, one after the other.
    int top = 0;
    for (const IDayEntry *e : day->Entries()) {
        EXPECT_GT(e->y(), top - 1);
        top = e->y() + e->height();
    }
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

TEST_F(WeekDayTest, YearlyDateComesBackEveryYearWithStartYearAndAge)
{
    add({.kind = "J", .start = "03.15", .typeClass = "Birthday", .structure = "Eva", .startYear = "1990",
         .yearShow = "3", .task = "{\\rtf1\\ansi Eva\\par}"});
    IWeekDay *day = makeDay();
    const struct {
        QDate date;
        const char *text;
    } cases[] = {
        {QDate(2025, 3, 15), "Eva(1990; 35)"},
        {QDate(2026, 3, 15), "Eva(1990; 36)"},
        // A start year after the year shown has no age yet.
        {QDate(1989, 3, 15), "Eva(1990)"},
    };
    for (const auto &c : cases) {
        day->SetDateAct(c.date);
        ASSERT_EQ(day->Entries().size(), 1);
        const IDayEntry *entry = day->Entries().first();
        EXPECT_EQ(entry->LongPlainText(), QString::fromUtf8(c.text));
        EXPECT_EQ(entry->LongTextLines(), 2);
        EXPECT_EQ(entry->height(), 2 * IDayEntry::kLineHeight);
    }
    day->SetDateAct(QDate(2025, 3, 16));
    EXPECT_TRUE(day->Entries().isEmpty());
}

TEST_F(WeekDayTest, YearShowModesAddTheirLine)
{
    IWeekDay *day = makeDay();
    const struct {
        const char *mode;
        const char *text;
    } cases[] = {{"1", "Eva(1990)"}, {"2", "Eva(35)"}, {"3", "Eva(1990; 35)"}, {"", "Eva"}};
    for (const auto &c : cases) {
        appl->exec(QStringLiteral("DELETE FROM stsk001"));
        add({.kind = "J", .start = "03.15", .typeClass = "Birthday", .structure = "Eva", .startYear = "1990",
             .yearShow = c.mode, .task = "{\\rtf1\\ansi Eva\\par}"});
        day->SetDateAct(QDate(2025, 3, 15));
        ASSERT_EQ(day->Entries().size(), 1) << c.mode;
        EXPECT_EQ(day->Entries().first()->LongPlainText(), QString::fromUtf8(c.text)) << c.mode;
    }
}

TEST_F(WeekDayTest, AppointmentShowsItsTimeAndNoClass)
{
    add({.kind = "T", .start = "2025.03.15 09:30", .typeClass = "Health", .structure = "Dentist",
         .status = "done", .alarmKind = "1", .task = "{\\rtf1\\ansi Zahnarzt\\par}"});
    IWeekDay *day = makeDay();
    day->SetDateAct(QDate(2025, 3, 15));
    ASSERT_EQ(day->Entries().size(), 1);
    const IDayEntry *entry = day->Entries().first();
    ASSERT_NE(entry->TimeLabel(), nullptr);
    EXPECT_EQ(entry->TimeLabel()->text(), QStringLiteral("09:30"));
    EXPECT_EQ(entry->ClassLabel(), nullptr);
    EXPECT_EQ(entry->LongPlainText(), QStringLiteral("Zahnarzt"));
    ASSERT_NE(entry->AlarmIcon(), nullptr);
    EXPECT_FALSE(entry->AlarmIcon()->isHidden());
    EXPECT_TRUE(entry->Alarm());
}

TEST_F(WeekDayTest, DoneTaskShowsItsClassStruckOut)
{
    add({.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Done", .status = "x"});
    add({.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Open"});
    IWeekDay *day = makeDay();
    day->SetDateAct(QDate(2025, 3, 15));
    ASSERT_EQ(day->Entries().size(), 2);
    const IDayEntry *done = day->Entries().at(0);
    const IDayEntry *open = day->Entries().at(1);
    ASSERT_NE(done->ClassLabel(), nullptr);
    EXPECT_EQ(done->ClassLabel()->text(), QStringLiteral("Office"));
    EXPECT_TRUE(done->ClassLabel()->font().strikeOut());
    EXPECT_FALSE(open->ClassLabel()->font().strikeOut());
    EXPECT_EQ(done->AlarmIcon(), nullptr);
}

TEST_F(WeekDayTest, TaskOverSeveralDaysContinuesUpToItsEnd)
{
    add({.kind = "A", .start = "2025.03.10", .typeClass = "Office", .structure = "Taxes", .until = "2025.03.20"});
    // Ends more than 60 days after the days below: outside the marks.
    add({.kind = "A", .start = "2025.01.02", .typeClass = "Office", .structure = "Long", .until = "2025.06.30"});
    add({.kind = "T", .start = "2025.03.09 08:00", .structure = "Fair", .until = "2025.03.11"});
    IWeekDay *day = makeDay();
    const struct {
        QDate date;
        QStringList rows;
    } cases[] = {
        {QDate(2025, 3, 9), {"T|2025.03.09 08:00||Fair"}},
        {QDate(2025, 3, 10), {"T|2025.03.09 08:00||Fair+", "A|2025.03.10|Office|Taxes"}},
        {QDate(2025, 3, 11), {"T|2025.03.09 08:00||Fair+", "A|2025.03.10|Office|Taxes+"}},
        {QDate(2025, 3, 20), {"A|2025.03.10|Office|Taxes+"}},
        {QDate(2025, 3, 21), {}},
    };
    for (const auto &c : cases) {
        day->SetDateAct(c.date);
        EXPECT_EQ(rows(*day), c.rows) << c.date.toString(Qt::ISODate).toStdString();
    }
    day->SetDateAct(QDate(2025, 3, 12));
    ASSERT_EQ(day->Entries().size(), 1);
    const IDayEntry *continuing = day->Entries().first();
    EXPECT_EQ(continuing->DateBis(), QStringLiteral("2025.03.20"));
    ASSERT_NE(continuing->AlarmIcon(), nullptr);
    EXPECT_FALSE(continuing->AlarmIcon()->isHidden());
}

TEST_F(WeekDayTest, SeveralContinuingRowsOfOneKindAreAllShown)
{
    // Showing a row re-reads it through the same source as the range: the
    // range must still yield the rows after it.
    for (const char *name : {"One", "Two", "Three"})
        add({.kind = "A", .start = "2025.03.01", .typeClass = "Office", .structure = name, .until = "2025.03.31"});
    IWeekDay *day = makeDay();
    day->SetDateAct(QDate(2025, 3, 15));
    // Rows of one end date come in no fixed order.
    QStringList shown = rows(*day);
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"A|2025.03.01|Office|One+", "A|2025.03.01|Office|Three+",
                                  "A|2025.03.01|Office|Two+"}));
}

TEST_F(WeekDayTest, ContinuingRowWhoseKeyBeginsWithABlankIsFilled)
{
    // Blanks typed before a class or structure are part of the key the row
    // is found by again.
    add({.kind = "A", .start = "2025.03.10", .typeClass = " Office", .structure = "  Taxes", .until = "2025.03.20",
         .task = "Belege"});
    IWeekDay *day = makeDay();
    day->SetDateAct(QDate(2025, 3, 12));
    EXPECT_EQ(rows(*day), QStringList{"A|2025.03.10| Office|  Taxes+"});
    ASSERT_EQ(day->Entries().size(), 1);
    EXPECT_EQ(day->Entries().first()->LongPlainText(), QStringLiteral("Belege"));
    ASSERT_NE(day->Entries().first()->KindIcon(), nullptr);
}

TEST_F(WeekDayTest, DisplayFlagsHideTheirKinds)
{
    add({.kind = "T", .start = "2025.03.15 09:30", .structure = "Dentist"});
    add({.kind = "T", .start = "2025.03.14 09:30", .structure = "Fair", .until = "2025.03.16"});
    add({.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Letters"});
    add({.kind = "P", .start = "2025.03.15", .typeClass = "Build", .structure = "Roof"});
    add({.kind = "PA", .start = "2025.03.15", .typeClass = "Build", .structure = "Walls"});
    add({.kind = "J", .start = "03.15", .typeClass = "Birthday", .structure = "Eva"});
    IWeekDay *day = makeDay();
    day->DisplayTermin = false;
    day->DisplayProject = false;
    day->SetDateAct(QDate(2025, 3, 15));
    EXPECT_EQ(rows(*day), (QStringList{"J|03.15|Birthday|Eva", "A|2025.03.15|Office|Letters"}));
    day->DisplayTermin = true;
    day->DisplayTask = false;
    day->LoadEntries();
    EXPECT_EQ(rows(*day), (QStringList{"J|03.15|Birthday|Eva", "T|2025.03.15 09:30||Dentist",
                                       "T|2025.03.14 09:30||Fair+"}));
}

TEST_F(WeekDayTest, TodayIsMarkedOnExactlyOneDayOfItsWeek)
{
    platform::os::FixedClock clock(QDateTime(QDate(2025, 3, 13), QTime(10, 0)));
    QWidget host;
    QList<IWeekDay *> week;
    for (int i = 0; i < 7; ++i) {
        week << makeDay(&host);
        week.last()->SetTextToday(QStringLiteral("Heute"));
    }
    const auto marked = [&week](const QDate &monday) {
        QList<int> days;
        for (int i = 0; i < 7; ++i) {
            week.at(i)->SetDateAct(monday.addDays(i));
            if (!week.at(i)->TodayLabel()->isHidden())
                days << i;
        }
        return days;
    };
    EXPECT_EQ(marked(QDate(2025, 3, 10)), QList<int>{3});
    EXPECT_EQ(week.at(3)->LeftPanel()->palette().color(QPalette::Window), QColor(0x61, 0xD3, 0x66));
    EXPECT_EQ(week.at(3)->TodayLabel()->text(), QStringLiteral("Heute"));
    EXPECT_TRUE(marked(QDate(2025, 3, 17)).isEmpty());
    EXPECT_EQ(week.at(3)->LeftPanel()->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0));
}

TEST_F(WeekDayTest, WeekendDaysAreRed)
{
    IWeekDay *day = makeDay();
    const struct {
        QDate date;
        int dayWeek;
        bool red;
    } cases[] = {
        {QDate(2025, 3, 15), 7, true},   // Saturday
        {QDate(2025, 3, 16), 1, true},   // Sunday
        {QDate(2025, 3, 17), 2, false},  // Monday
        {QDate(2025, 3, 14), 6, false},  // Friday
    };
    for (const auto &c : cases) {
        day->SetDateAct(c.date);
        EXPECT_EQ(day->DayWeek(), c.dayWeek);
        EXPECT_EQ(day->DayNumberLabel()->text(), QString::number(c.date.day()));
        EXPECT_EQ(day->DayNameLabel()->palette().color(QPalette::WindowText) == kRed, c.red);
        EXPECT_EQ(day->DayNumberLabel()->palette().color(QPalette::WindowText) == kRed, c.red);
    }
}

TEST_F(WeekDayTest, HolidaysOfTheChosenStatesAreShown)
{
    IWeekDay *day = makeDay();
    day->TSTFtRulesNat = {QStringLiteral("STATES=BY;NW;"), QStringLiteral("NAME=Neujahr;TYP=S;DATE=01.01"),
                          QStringLiteral("NAME=Heilige drei Koenige;TYP=N;STATE=BY;DATE=01.06"),
                          QStringLiteral("NAME=Karfreitag;EASTER-2")};
    day->TSTFtRulesInt = {QStringLiteral("NAME=Berchtoldstag;STATE=ZH;DATE=01.02"),
                          QStringLiteral("NAME=Epiphanie;STATE=TI;TYP=S;DATE=01.06")};
    day->FeiertagNatState = QStringLiteral("NW");
    day->FeiertagIntState = QStringLiteral("TI");

    day->SetDateAct(QDate(2025, 1, 1));
    EXPECT_EQ(day->NatHolidayLabel()->text(), QStringLiteral("Neujahr"));
    EXPECT_EQ(day->NatHolidayLabel()->palette().color(QPalette::WindowText), QColor(0x80, 0, 0x80));
    EXPECT_TRUE(day->IntHolidayLabel()->text().isEmpty());

    day->SetDateAct(QDate(2025, 1, 6));
    // Not a holiday in NW; in TI it is, of the special type.
    EXPECT_TRUE(day->NatHolidayLabel()->text().isEmpty());
    EXPECT_EQ(day->NatHolidayLabel()->palette().color(QPalette::WindowText), kRed);
    EXPECT_EQ(day->IntHolidayLabel()->text(), QStringLiteral("Epiphanie"));
    EXPECT_EQ(day->IntHolidayLabel()->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0));

    // Karfreitag has no type of its own: it carries the one before (N).
    day->SetDateAct(QDate(2025, 4, 18));
    EXPECT_EQ(day->NatHolidayLabel()->text(), QStringLiteral("Karfreitag"));
    EXPECT_EQ(day->NatHolidayLabel()->palette().color(QPalette::WindowText), kRed);

    day->FeiertagNatState = QStringLiteral("BY");
    day->SetDateAct(QDate(2025, 1, 6));
    EXPECT_EQ(day->NatHolidayLabel()->text(), QStringLiteral("Heilige drei Koenige"));
}

// The international set begins with its STATES line, which names no holiday:
// the national set's last holiday stays a national one.
TEST_F(WeekDayTest, TheInternationalSetCarriesNothingOfTheNationalOne)
{
    IWeekDay *day = makeDay();
    day->TSTFtRulesNat = {QStringLiteral("STATES=BY;"), QStringLiteral("NAME=Neujahr;TYP=S;DATE=01.01"),
                          QStringLiteral("NAME=2. Weihnachtstag;TYP=S;DATE=12.26")};
    day->TSTFtRulesInt = {QStringLiteral("STATES=ALL;"), QStringLiteral("NAME=Silvester;TYP=N;DATE=12.31")};
    day->FeiertagNatState = QStringLiteral("BY");
    day->FeiertagIntState = QStringLiteral("ALL");
    day->SetDateAct(QDate(2026, 12, 26));
    EXPECT_EQ(day->NatHolidayLabel()->text(), QStringLiteral("2. Weihnachtstag"));
    EXPECT_EQ(day->IntHolidayLabel()->text(), QString());
    EXPECT_EQ(day->IntHolidayLabel()->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
    day->SetDateAct(QDate(2026, 12, 31));
    EXPECT_EQ(day->NatHolidayLabel()->text(), QString());
    EXPECT_EQ(day->IntHolidayLabel()->text(), QStringLiteral("Silvester"));
}

// A holiday's name comes from a rules file; markup in it shows as written.
TEST_F(WeekDayTest, HolidayNamesWithMarkupShowAsWritten)
{
    IWeekDay *day = makeDay();
    day->TSTFtRulesNat = {QStringLiteral("NAME=<a href=\"http://example.invalid/\">Neujahr</a>;TYP=S;DATE=01.01")};
    day->TSTFtRulesInt = {QStringLiteral("NAME=<b>Neujahr</b>;TYP=S;DATE=01.01")};
    day->SetDateAct(QDate(2025, 1, 1));
    for (const QLabel *label : {day->NatHolidayLabel(), day->IntHolidayLabel()}) {
        EXPECT_TRUE(Qt::mightBeRichText(label->text())) << label->text().toStdString();
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
}

TEST_F(WeekDayTest, ImpossibleRuleDateIsReportedAndTheDayStillLoads)
{
    add({.kind = "A", .start = "2025.02.10", .typeClass = "Office", .structure = "Letters"});
    IWeekDay *day = makeDay();
    day->TSTFtRulesNat = {QStringLiteral("NAME=Nowhere;DATE=02.30")};
    // The international set is a file of its own: it still shows.
    day->TSTFtRulesInt = {QStringLiteral("NAME=Fasnacht;DATE=02.10")};
    day->SetDateAct(QDate(2025, 2, 10));
    EXPECT_EQ(testUi()->requests().size(), 1);
    EXPECT_EQ(day->Entries().size(), 1);
    EXPECT_EQ(day->IntHolidayLabel()->text(), QStringLiteral("Fasnacht"));
}

// Another person's rows follow in the index when person 0 has none at or
// after the day: each shows once, and the day is done.
TEST_F(WeekDayTest, RowsOfAnotherPersonShowOnceEach)
{
    for (const char *name : {"One", "Two", "Three"})
        add({.person = 1, .kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = name});
    add({.person = 1, .kind = "A", .start = "2025.03.16", .typeClass = "Office", .structure = "Next day"});
    IWeekDay *day = makeDay();
    day->SetDateAct(QDate(2025, 3, 15));
    EXPECT_EQ(rows(*day), (QStringList{"A|2025.03.15|Office|One", "A|2025.03.15|Office|Three",
                                       "A|2025.03.15|Office|Two"}));
}

// Keys with trailing blanks (written by another tool) seek as their text
// without them. Rows whose keys differ only by such blanks show the first
// once, and the rows after them still show. A class with a trailing blank
// sorts after the class without it: that row is not found again (its entry
// stays empty); the rows of its kind after it still show.
TEST_F(WeekDayTest, RowsWhoseKeysEndInBlanksAreReadOnceEach)
{
    const struct {
        const char *name;
        QList<CalendarRow> stored;
        QStringList shown;
    } cases[] = {
        {"twins of a structure text",
         {{.kind = "T", .start = "2025.03.15 08:00", .structure = "Early"},
          {.kind = "T", .start = "2025.03.15 09:00", .structure = "Meeting"},
          {.kind = "T", .start = "2025.03.15 09:00", .structure = "Meeting "},
          {.kind = "T", .start = "2025.03.15 09:00", .structure = "Meeting  "},
          {.kind = "T", .start = "2025.03.15 09:00", .structure = "Meeting X"},
          {.kind = "T", .start = "2025.03.15 10:00", .structure = "Later"},
          {.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Letters"},
          {.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Letters "},
          {.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Taxes"}},
         {"T|2025.03.15 08:00||Early", "T|2025.03.15 09:00||Meeting", "T|2025.03.15 09:00||Meeting X",
          "T|2025.03.15 10:00||Later", "A|2025.03.15|Office|Letters", "A|2025.03.15|Office|Taxes"}},
        {"a class that steps back",
         {{.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Letters"},
          {.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Zeta"},
          {.kind = "A", .start = "2025.03.15", .typeClass = "Office ", .structure = "Alpha"},
          {.kind = "P", .start = "2025.03.15", .typeClass = "Build", .structure = "Roof"}},
         {"A|2025.03.15|Office|Letters", "A|2025.03.15|Office|Zeta", "|||", "P|2025.03.15|Build|Roof"}},
        {"rows of the kind after a class that steps back",
         {{.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Letters"},
          {.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Zeta"},
          {.kind = "A", .start = "2025.03.15", .typeClass = "Office ", .structure = "Alpha"},
          {.kind = "A", .start = "2025.03.15", .typeClass = "Private", .structure = "Bills"}},
         {"A|2025.03.15|Office|Letters", "A|2025.03.15|Office|Zeta", "|||", "A|2025.03.15|Private|Bills"}},
        {"twins of a class",
         {{.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Letters"},
          {.kind = "A", .start = "2025.03.15", .typeClass = "Office ", .structure = "Letters"},
          {.kind = "A", .start = "2025.03.15", .typeClass = "Private", .structure = "Bills"}},
         {"A|2025.03.15|Office|Letters", "A|2025.03.15|Private|Bills"}},
        {"twins of a start",
         {{.kind = "T", .start = "2025.03.15 09:00", .structure = "Meeting"},
          {.kind = "T", .start = "2025.03.15 09:00 ", .structure = "Meeting"},
          {.kind = "T", .start = "2025.03.15 10:00", .structure = "Later"}},
         {"T|2025.03.15 09:00||Meeting", "T|2025.03.15 10:00||Later"}},
    };
    IWeekDay *day = makeDay();
    for (const auto &c : cases) {
        appl->exec(QStringLiteral("DELETE FROM stsk001"));
        for (const CalendarRow &row : c.stored)
            add(row);
        day->SetDateAct(QDate(2025, 3, 15));
        EXPECT_EQ(rows(*day), c.shown) << c.name;
    }
}

// Havana puts its clocks forward at midnight: 14 March 2027 begins at 01:00.
// Samoa skipped 30 December 2011 whole, yet the week view shows that day.
TEST_F(WeekDayTest, ADayWithoutMidnightShowsItsRows)
{
    const struct {
        const char *zone;
        QDate date;
    } cases[] = {{"America/Havana", QDate(2027, 3, 14)}, {"Pacific/Apia", QDate(2011, 12, 30)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zone);
        const LocalTimeZone zone(c.zone);
        const auto text = [](const QDate &date) { return date.toString(QStringLiteral("yyyy.MM.dd")); };
        const QString day = text(c.date);
        add({.kind = "A", .start = day, .typeClass = "Office", .structure = "Sunday"});
        add({.kind = "A", .start = text(c.date.addDays(-1)), .typeClass = "Office", .structure = "Long",
             .until = text(c.date.addDays(1))});
        add({.kind = "T", .start = day + " 09:00", .structure = "Meeting"});
        IWeekDay *weekDay = makeDay();
        weekDay->SetDateAct(c.date);
        EXPECT_EQ(rows(*weekDay), (QStringList{"T|" + day + " 09:00||Meeting", "A|" + day + "|Office|Sunday",
                                               "A|" + text(c.date.addDays(-1)) + "|Office|Long+"}));
    }
}

TEST_F(WeekDayTest, MoonPhaseTextComesFromTheMessages)
{
    IWeekDay *day = makeDay();
    day->SetDateAct(QDate(2025, 3, 14));  // full moon in the morning
    EXPECT_EQ(day->MoonPhase(), 4);
    EXPECT_EQ(day->MoonPhaseLabel()->text(), drw->GetMsgText(QStringLiteral("U0000MOONFULL")));
    EXPECT_FALSE(day->MoonPhaseLabel()->text().contains(QStringLiteral("U0000")));
    EXPECT_TRUE(day->MoonPhaseLabel()->isHidden());
    ASSERT_FALSE(day->MoonLabel()->pixmap().isNull());
    EXPECT_EQ(day->MoonLabel()->pixmap().size(), QSize(32, 32));
    day->SetDateAct(QDate(2025, 3, 29));
    EXPECT_EQ(day->MoonPhase(), 0);
}

TEST_F(WeekDayTest, ClicksReachTheWindowAndADoubleClickRereadsTheEntry)
{
    add({.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Letters",
         .task = "{\\rtf1\\ansi Old\\par}"});
    IWeekDay *day = makeDay();
    QStringList clicked;
    day->OnDayClick = [&clicked](QObject *, int &persNr, QString &calTyp, QString &start, QString &typeClass,
                                 QString &structure, QString &) {
        clicked << QStringLiteral("%1|%2|%3|%4|%5").arg(persNr).arg(calTyp, start, typeClass, structure);
    };
    day->OnDayDblClick = [this](QObject *, int &, QString &, QString &, QString &, QString &, QString &) {
        // The edit in the data-entry window changes the text.
        appl->exec(QStringLiteral("UPDATE stsk001 SET TASK = ?"), {QByteArray("{\\rtf1\\ansi New\\par}")});
    };
    day->SetDateAct(QDate(2025, 3, 15));
    ASSERT_EQ(day->Entries().size(), 1);
    IDayEntry *entry = day->Entries().first();
    entry->EntryClick();
    EXPECT_EQ(clicked, QStringList{"0|A|2025.03.15|Office|Letters"});
    EXPECT_EQ(entry->DayColor(), QColor(Qt::yellow));
    entry->EntryDblClick();
    EXPECT_EQ(entry->LongPlainText(), QStringLiteral("New"));
}

TEST_F(WeekDayTest, RemovedEntryIsFreedAndForgotten)
{
    add({.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Letters"});
    add({.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Taxes"});
    IWeekDay *day = makeDay();
    IWeekDay *other = makeDay();
    day->SetDateAct(QDate(2025, 3, 15));
    other->SetDateAct(QDate(2025, 3, 16));
    IDayEntry *entry = day->Entries().first();
    EXPECT_FALSE(other->RemoveEntry(entry));
    EXPECT_NE(entry, nullptr);
    EXPECT_TRUE(day->RemoveEntry(entry));
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(rows(*day), QStringList{"A|2025.03.15|Office|Taxes"});
}

TEST_F(WeekDayTest, ShortViewShowsTheStructureText)
{
    add({.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Letters",
         .task = "{\\rtf1\\ansi Long text\\par}"});
    IWeekDay *day = makeDay();
    day->CalViewType = calvShort;
    day->SetDateAct(QDate(2025, 3, 15));
    ASSERT_EQ(day->Entries().size(), 1);
    const IDayEntry *entry = day->Entries().first();
    EXPECT_EQ(entry->CalShortText(), QStringLiteral("Letters"));
    EXPECT_EQ(entry->RECalLongText(), nullptr);
}

// Class and structure are texts the user stored; markup among them shows as
// it is written, not as formatting, pictures or links.
TEST_F(WeekDayTest, StoredTextsWithMarkupShowAsWritten)
{
    add({.kind = "A", .start = "2025.03.15", .typeClass = "<b>Office</b>",
         .structure = "<img src=\"/etc/hostname\"><a href=\"http://example.invalid/\">Letters</a>"});
    IWeekDay *day = makeDay();
    day->CalViewType = calvShort;
    day->SetDateAct(QDate(2025, 3, 15));
    ASSERT_EQ(day->Entries().size(), 1);
    const IDayEntry *entry = day->Entries().first();
    for (const QLabel *label : {entry->ClassLabel(), entry->ShortTextLabel()}) {
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(Qt::mightBeRichText(label->text())) << label->text().toStdString();
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
}

TEST_F(WeekDayTest, MouseOnARowClicksItOnceAndOnTheDayDoubleClicksTheDay)
{
    add({.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Letters"});
    IWeekDay *day = makeDay();
    int entryClicks = 0;
    int entryDoubleClicks = 0;
    int dayDoubleClicks = 0;
    day->OnDayClick = [&entryClicks](QObject *, int &, QString &, QString &, QString &, QString &, QString &) {
        ++entryClicks;
    };
    day->OnDayDblClick = [&entryDoubleClicks](QObject *, int &, QString &, QString &, QString &, QString &,
                                              QString &) { ++entryDoubleClicks; };
    day->OnDblClick = [&dayDoubleClicks, day](IWeekDay *sender) {
        EXPECT_EQ(sender, day);
        ++dayDoubleClicks;
    };
    day->SetDateAct(QDate(2025, 3, 15));
    ASSERT_EQ(day->Entries().size(), 1);
    IDayEntry *entry = day->Entries().first();
    ASSERT_NE(entry->ClassLabel(), nullptr);

    const auto send = [](QWidget *target, QEvent::Type type) {
        QMouseEvent event(type, QPointF(3, 3), target->mapToGlobal(QPointF(3, 3)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    send(entry->ClassLabel(), QEvent::MouseButtonPress);
    EXPECT_EQ(entryClicks, 1);
    send(entry->ClassLabel(), QEvent::MouseButtonDblClick);
    EXPECT_EQ(entryDoubleClicks, 1);
    EXPECT_EQ(dayDoubleClicks, 0);
    send(day->DayNumberLabel(), QEvent::MouseButtonDblClick);
    EXPECT_EQ(dayDoubleClicks, 1);
    EXPECT_EQ(entryDoubleClicks, 1);
}

// A long text that wraps at the row's width takes a line of the row for each
// line it wraps into: shown on a narrow day its text fits its row, and the
// rows below start under it instead of being drawn over.
TEST_F(WeekDayTest, ALongTextThatWrapsGrowsItsRow)
{
    const QByteArray wrapping =
        "{\\rtf1\\ansi An appointment whose text runs on well past the width of a narrow day\\par}";
    const struct {
        const char *structure;
        QByteArray task;
    } rowsOfTheDay[] = {{"First", wrapping}, {"Second", wrapping}, {"Short", "{\\rtf1\\ansi Desk\\par}"}};
    for (const auto &r : rowsOfTheDay)
        add({.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = r.structure, .task = r.task});
    panel->resize(380, 400);
    IWeekDay *day = makeDay();
    day->resize(panel->size());
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    day->SetDateAct(QDate(2025, 3, 15));
    QCoreApplication::processEvents();
    ASSERT_EQ(day->Entries().size(), 3);
    int bottom = 0;
    for (const IDayEntry *entry : day->Entries()) {
        SCOPED_TRACE(entry->CalStructure.toStdString());
        const GRichEdit *text = entry->RECalLongText();
        ASSERT_NE(text, nullptr);
        // Its last line ends within the row (the margin below it may not).
        EXPECT_LE(text->document()->size().height() - text->document()->documentMargin(), text->height());
        EXPECT_EQ(entry->height(), entry->LongTextLines() * IDayEntry::kLineHeight);
        EXPECT_GE(entry->y(), bottom);
        bottom = entry->y() + entry->height();
    }
    EXPECT_GE(day->Entries().at(0)->LongTextLines(), 2);
    EXPECT_EQ(day->Entries().at(2)->LongTextLines(), 1);
}

TEST_F(WeekDayTest, RowsTakeTheDaysWidthAlsoBeforeItShows)
{
    add({.kind = "A", .start = "2025.03.15", .typeClass = "Office", .structure = "Letters",
         .task = "{\\rtf1\\ansi Steuer\\par}"});
    IWeekDay *day = makeDay();  // on a panel 500 wide that is not shown
    day->SetDateAct(QDate(2025, 3, 15));
    ASSERT_EQ(day->Entries().size(), 1);
    const IDayEntry *entry = day->Entries().first();
    // Panel less the left part, the scroll box's margin and its scroll bar.
    EXPECT_GT(entry->width(), 500 - IWeekDay::kLeftWidth - 5 - 40);
    ASSERT_NE(entry->RECalLongText(), nullptr);
    EXPECT_EQ(entry->RECalLongText()->x(), IDayEntry::kTextLeft);
    EXPECT_EQ(entry->RECalLongText()->width(), entry->TextWidth());
    EXPECT_EQ(entry->RECalLongText()->height(), IDayEntry::kLineHeight);
}
