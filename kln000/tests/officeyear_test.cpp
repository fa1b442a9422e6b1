// The calendar window through an office's year: the week stepped from the
// first to the last week of a year, every day compared with what its rows
// should be, over summer time, the year end and 29 February; the reminders
// of the mornings the calendar is started on; an entry made and lengthened
// through the entry form.

#include "kln002.h"

#include "calendarfixture.h"
#include "entryform.h"
#include "iweekday.h"
#include "localtimezone.h"
#include "reminderwindow.h"
#include "grichedit.h"
#include "gparams.h"

#include "platform/rtf/rtfreader.h"

#include "platform/os/clock.h"

#include <QLabel>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

namespace {

class OfficeYear : public CalendarFixture {
protected:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        m_reminderRunner = SetReminderWindowRunner([this](ReminderWindow &window) {
            QTreeWidget *list = window.ListView();
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                reminded << list->topLevelItem(i)->text(0).mid(24);
        });
    }
    void TearDown() override
    {
        window.reset();
        SetReminderWindowRunner(m_reminderRunner);
        clock.reset();
        CalendarFixture::TearDown();
    }

    // The calendar started at that moment, after its first activation.
    TFKln002 &start(const QDateTime &moment)
    {
        window.reset();
        clock.reset();
        clock.emplace(moment);
        reminded.clear();
        window = std::make_unique<TFKln002>();
        window->FormActivate();
        return *window;
    }

    // What a day should show: its yearly dates, appointments and tasks of
    // the day, then the rows that began before it and end on it or within
    // 60 days after it ("+").
    QStringList expected(const QDate &day) const
    {
        const QString text = day.toString(QStringLiteral("yyyy.MM.dd"));
        const QString last = day.addDays(IWeekDay::kContinuingDays).toString(QStringLiteral("yyyy.MM.dd"));
        QStringList out;
        for (const char *kind : {"J", "T", "A"}) {
            for (const CalendarRow &row : rows) {
                const QString dayOfRow = row.kind == QLatin1String("J") ? day.toString(QStringLiteral("MM.dd")) : text;
                if (row.kind == QLatin1String(kind) && row.start.left(dayOfRow.size()) == dayOfRow
                    && (row.kind != QLatin1String("T") || row.start.size() == 16))
                    out << row.structure;
            }
            // In the order of their end.
            QList<CalendarRow> continuing;
            for (const CalendarRow &row : rows) {
                if (row.kind == QLatin1String(kind) && !row.until.isEmpty() && row.start.left(10) < text
                    && row.until >= text && row.until <= last)
                    continuing << row;
            }
            std::stable_sort(continuing.begin(), continuing.end(),
                             [](const CalendarRow &a, const CalendarRow &b) { return a.until < b.until; });
            for (const CalendarRow &row : continuing)
                out << row.structure + QLatin1Char('+');
        }
        return out;
    }

    static QStringList shown(const IWeekDay &day)
    {
        QStringList out;
        for (const IDayEntry *e : day.Entries())
            out << e->CalStructure + (e->DateBis().isEmpty() ? QString() : QStringLiteral("+"));
        return out;
    }

    void keep(const CalendarRow &row)
    {
        add(row);
        rows.append(row);
    }

    QList<CalendarRow> rows;
    std::optional<platform::os::FixedClock> clock;
    std::unique_ptr<TFKln002> window;
    QStringList reminded;

private:
    ReminderWindowRunner m_reminderRunner;
};

TEST_F(OfficeYear, EveryDayOfTheYearShowsItsRowsOnce)
{
    const LocalTimeZone berlin("Europe/Berlin");
    keep({.kind = "J", .start = "02.29", .typeClass = "Birthday", .structure = "Leap day"});
    keep({.kind = "J", .start = "12.31", .typeClass = "Birthday", .structure = "Eve"});
    keep({.kind = "J", .start = "01.01", .typeClass = "Birthday", .structure = "New"});
    // Into and out of summer time, over midnight and across the year end.
    keep({.kind = "T", .start = "2027.03.27 22:00", .structure = "Night shift", .until = "2027.03.28"});
    keep({.kind = "T", .start = "2027.03.28 02:30", .structure = "Backup"});
    keep({.kind = "T", .start = "2027.10.31 02:30", .structure = "Backup again"});
    keep({.kind = "T", .start = "2027.10.30 23:30", .structure = "Late party", .until = "2027.10.31"});
    keep({.kind = "A", .start = "2027.12.20", .typeClass = "Office", .structure = "Inventory", .until = "2028.01.07"});
    keep({.kind = "A", .start = "2026.12.30", .typeClass = "Office", .structure = "Closing", .until = "2027.01.04"});
    keep({.kind = "A", .start = "2027.01.01", .typeClass = "Office", .structure = "Whole year", .until = "2027.12.31"});
    // Overlapping appointments of a busy day, on a holiday and a weekend.
    for (const char *name : {"Room 1", "Room 2", "Room 3"}) {
        keep({.kind = "T", .start = "2027.05.01 09:00", .structure = QLatin1String(name)});
        keep({.kind = "T", .start = "2027.05.02 09:00", .structure = QLatin1String(name)});
    }
    keep({.kind = "A", .start = "2027.02.26", .typeClass = "Office", .structure = "Month end", .until = "2027.03.01"});

    TFKln002 &w = start(QDateTime(QDate(2027, 1, 1), QTime(8, 0)));
    ASSERT_EQ(w.Monday(), QDate(2026, 12, 28));
    int days = 0;
    while (w.Monday() <= QDate(2028, 1, 3)) {
        for (const IWeekDay *day : w.WeekDays()) {
            SCOPED_TRACE(day->DateAct().toString(Qt::ISODate).toStdString());
            EXPECT_EQ(shown(*day), expected(day->DateAct()));
            ++days;
        }
        w.StepWeek(TFKln002::WeekStep::Next);
    }
    EXPECT_EQ(days, 7 * 54);
    // The leap day's birthday is shown in a leap year only.
    w.FillWeek(QDate(2028, 2, 29));
    EXPECT_EQ(shown(*w.WeekDays().at(1)), QStringList{"Leap day"});
    EXPECT_EQ(w.WeekDays().at(1)->NatHolidayLabel()->text(), QString());
    w.FillWeek(QDate(2027, 5, 1));
    EXPECT_EQ(w.WeekDays().at(5)->NatHolidayLabel()->text(), QStringLiteral("Tag der Arbeit"));
    EXPECT_EQ(rowCount(), int(rows.size()));
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join('|').toStdString();
}

struct MorningCase {
    QDateTime start;
    QStringList reminded;
};

TEST_F(OfficeYear, EachStartRemindsOfWhatIsDueThen)
{
    const LocalTimeZone berlin("Europe/Berlin");
    add({.kind = "J", .start = "02.29", .typeClass = "Birthday", .structure = "Leap", .alarmKind = "1",
         .daysBefore = "2"});
    add({.kind = "J", .start = "01.02", .typeClass = "Birthday", .structure = "Eva", .alarmKind = "1",
         .daysBefore = "10"});
    add({.kind = "T", .start = "2027.03.28 02:30", .structure = "Backup", .alarmKind = "1", .daysBefore = "0",
         .alarmTime = "02:30"});
    add({.kind = "T", .start = "2027.06.10 09:00", .structure = "Before", .alarmKind = "1", .daysBefore = "1",
         .alarmTime = "08:00"});
    add({.kind = "T", .start = "2027.06.10 09:00", .structure = "After", .alarmKind = "1", .daysBefore = "0",
         .alarmTime = "10:00"});
    add({.kind = "A", .start = "2028.01.04", .typeClass = "Office", .structure = "Tax", .alarmKind = "1",
         .daysBefore = "14"});
    const MorningCase cases[] = {
        {QDateTime(QDate(2027, 2, 26), QTime(8, 0)), {"02.29"}},
        // The skipped hour: the alarm at 02:30 is due once it is over.
        {QDateTime(QDate(2027, 3, 28), QTime(1, 59)), {}},
        {QDateTime(QDate(2027, 3, 28), QTime(3, 0)), {"2027.03.28 02:30"}},
        {QDateTime(QDate(2027, 6, 9), QTime(7, 59)), {}},
        {QDateTime(QDate(2027, 6, 9), QTime(8, 0)), {"2027.06.10 09:00"}},
        // Set for after the start: due from then.
        {QDateTime(QDate(2027, 6, 10), QTime(9, 30)), {"2027.06.10 09:00"}},
        {QDateTime(QDate(2027, 6, 10), QTime(10, 0)), {"2027.06.10 09:00", "2027.06.10 09:00"}},
        {QDateTime(QDate(2027, 12, 23), QTime(8, 0)), {"01.02", "2028.01.04"}},
        {QDateTime(QDate(2028, 2, 27), QTime(8, 0)), {"02.29"}},
    };
    for (const MorningCase &c : cases) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString());
        start(c.start);
        EXPECT_EQ(reminded, c.reminded);
    }
}

// The medium's entry form "DAT-STSK001-T": the five key fields, the end
// date, status, reminder fields and the text.
class EntryForm : public OfficeYear {
protected:
    void TearDown() override
    {
        SetDatInputRunner({});
        OfficeYear::TearDown();
    }

    static QString cap(GDSINPList *list, int index) { return entryform::cap(list, index); }
    static void enter(TGDAT_ERF &form, const QString &text) { entryform::enter(form, text); }
};

// An appointment made on its day through the entry form, then lengthened to
// end two days later: the week, built again, shows it on each of its days.
TEST_F(EntryForm, AnAppointmentMadeAndLengthenedShowsOnEveryDayItCovers)
{
    TFKln002 &w = start(QDateTime(QDate(2027, 3, 1), QTime(8, 0)));
    QStringList prefilled;
    SetDatInputRunner([&](TGDAT_ERF &form) {
        prefilled << cap(form.KeyList(), 2);
        enter(form, "0");
        enter(form, "T");
        enter(form, "2027.03.01 09:00");
        enter(form, "");
        enter(form, "Meeting");
        enter(form, "2027.03.01");
        form.SoftKeyPress(11);
    });
    w.DayDblClick(w.WeekDays().at(0));
    EXPECT_EQ(prefilled, QStringList{"2027.03.01"});
    const QVariantList key{0, "T", "2027.03.01 09:00", "", "Meeting"};
    EXPECT_EQ(stored("DTBIS", key).toString(), QStringLiteral("2027.03.01"));
    w.StepWeek(TFKln002::WeekStep::Today);
    EXPECT_EQ(shown(*w.WeekDays().at(0)), QStringList{"Meeting"});
    EXPECT_EQ(shown(*w.WeekDays().at(1)), QStringList());

    SetDatInputRunner([&](TGDAT_ERF &form) {
        prefilled << cap(form.KeyList(), 2) + QLatin1Char('|') + cap(form.DataList(), 0);
        for (int i = 0; i < 5; ++i)
            form.SoftKeyPress(998);
        enter(form, "2027.03.03");
        form.SoftKeyPress(11);
    });
    w.WeekDays().at(0)->Entries().first()->EntryDblClick();
    EXPECT_EQ(prefilled.last(), QStringLiteral("2027.03.01 09:00|2027.03.01"));
    EXPECT_EQ(stored("DTBIS", key).toString(), QStringLiteral("2027.03.03"));
    EXPECT_EQ(rowCount(), 1);
    w.StepWeek(TFKln002::WeekStep::Today);
    QStringList week;
    for (const IWeekDay *day : w.WeekDays())
        week << shown(*day).join(QLatin1Char(','));
    EXPECT_EQ(week, (QStringList{"Meeting", "Meeting+", "Meeting+", "", "", "", ""}));
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join('|').toStdString();
}

// A yearly date made through the entry form with its start year and what
// to show of it: the row holds both, and the day shows the year and age.
TEST_F(EntryForm, AYearlyDateMadeInTheFormKeepsItsStartYear)
{
    TFKln002 &w = start(QDateTime(QDate(2027, 3, 1), QTime(8, 0)));
    SetDatInputRunner([&](TGDAT_ERF &form) {
        for (const char *text : {"0", "J", "03.01", "", "Anna", "", "", "", "", "", "1990", "3"})
            enter(form, QString::fromLatin1(text));
        form.SoftKeyPress(11);
    });
    w.DayDblClick(w.WeekDays().at(0));
    const QVariantList key{0, "J", "03.01", "", "Anna"};
    EXPECT_EQ(stored("CALJAHRSTARTJAHR", key).toString(), QStringLiteral("1990"));
    EXPECT_EQ(stored("CALJAHRZEIGEN", key).toString(), QStringLiteral("3"));
    w.StepWeek(TFKln002::WeekStep::Today);
    ASSERT_EQ(shown(*w.WeekDays().at(0)), QStringList{"Anna"});
    const IDayEntry *entry = w.WeekDays().at(0)->Entries().first();
    EXPECT_EQ(entry->YearStart, QStringLiteral("1990"));
    EXPECT_EQ(entry->YearShow, QStringLiteral("3"));
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join('|').toStdString();
}

// An appointment whose text is formatted rich text, edited in the entry
// form: the form shows the text, and the text goes back as rich text with
// its formats and the edit, which the day and the week's print read.
TEST_F(EntryForm, AFormattedTextEditedInTheEntryFormKeepsItsFormats)
{
    const QByteArray task = "{\\rtf1\\ansi{\\colortbl ;\\red0\\green0\\blue255;}"
                            "{\\b Besprechung} mit {\\cf1 M\\'fcller}\\par "
                            "Raum \\u321?\\'f3d\\u378?}";
    add({.kind = "T", .start = "2027.03.02 10:00", .structure = "Meeting", .task = task});
    TFKln002 &w = start(QDateTime(QDate(2027, 3, 1), QTime(8, 0)));
    QString shownInForm;
    SetDatInputRunner([&](TGDAT_ERF &form) {
        shownInForm = form.MemoEditor()->toPlainText();
        GRichEdit *memo = form.MemoEditor();
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, QStringLiteral(" 3"));
        form.SoftKeyPress(11);
    });
    w.WeekDays().at(1)->Entries().first()->EntryDblClick();
    EXPECT_EQ(shownInForm, QStringLiteral("Besprechung mit Müller\nRaum Łódź"));

    const QByteArray stored = this->stored("TASK", {0, "T", "2027.03.02 10:00", "", "Meeting"}).toByteArray();
    QTextDocument back;
    ASSERT_TRUE(platform::rtf::readRtf(stored, back)) << stored.constData();
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Besprechung mit Müller\nRaum Łódź 3"));
    EXPECT_TRUE(back.find(QStringLiteral("Besprechung")).charFormat().font().bold());
    EXPECT_EQ(back.find(QStringLiteral("Müller")).charFormat().foreground().color(), QColor(0, 0, 255));

    EXPECT_EQ(w.WeekDays().at(1)->Entries().first()->LongPlainText(), QStringLiteral("Besprechung mit MüllerRaum Łódź 3"));
    const std::vector<std::unique_ptr<GParams>> print = w.WeekPrintRecords();
    const GParams &tuesday = *print.at(2);
    EXPECT_EQ(QString::fromUtf8(tuesday.Items(tuesday.Count() - 1)->Stream),
              QStringLiteral("10:00 - Meeting - Besprechung mit MüllerRaum Łódź 3"));
}

}  // namespace
