// The holiday sets on the installation medium against the holidays they name,
// worked out here from the calendar rules of each holiday, year by year over
// several centuries.

#include "eastersunday.h"
#include "holidaysets.h"

#include "ubasini.h"

#include "platform/os/paths.h"
#include "testdatabases.h"

#include <QDate>

#include <gtest/gtest.h>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2299;

// The weekday on or before a date (Qt's numbers: Monday 1 .. Sunday 7).
QDate weekDayOnOrBefore(const QDate &date, int dayOfWeek)
{
    return date.addDays(-((date.dayOfWeek() - dayOfWeek + 7) % 7));
}

// One holiday of a set: its date in a year and the states it holds in (all
// of them when empty).
struct Holiday {
    const char *name;
    QDate (*date)(int year);
    QStringList states;
};

QDate easterPlus(int year, int days)
{
    return EasterSunday(year).addDays(days);
}

const Holiday kGermanHolidays[] = {
    {"Neujahr", [](int y) { return QDate(y, 1, 1); }, {}},
    {"Heilige Drei Könige", [](int y) { return QDate(y, 1, 6); }, {"BW", "BY"}},
    {"Karfreitag", [](int y) { return easterPlus(y, -2); }, {}},
    {"Ostersonntag", [](int y) { return easterPlus(y, 0); }, {}},
    {"Ostermontag", [](int y) { return easterPlus(y, 1); }, {}},
    {"Tag der Arbeit", [](int y) { return QDate(y, 5, 1); }, {}},
    {"Christi Himmelfahrt", [](int y) { return easterPlus(y, 39); }, {}},
    {"Pfingstsonntag", [](int y) { return easterPlus(y, 49); }, {}},
    {"Pfingstmontag", [](int y) { return easterPlus(y, 50); }, {}},
    {"Fronleichnam", [](int y) { return easterPlus(y, 60); }, {"BW", "BY", "NW"}},
    {"Tag der Deutschen Einheit", [](int y) { return QDate(y, 10, 3); }, {}},
    {"Reformationstag", [](int y) { return QDate(y, 10, 31); }, {"SN"}},
    {"Allerheiligen", [](int y) { return QDate(y, 11, 1); }, {"BW", "BY", "NW"}},
    // The Wednesday before 23 November: 16 to 22 November, never the 23rd.
    {"Buß- und Bettag", [](int y) { return weekDayOnOrBefore(QDate(y, 11, 22), Qt::Wednesday); }, {"SN"}},
    {"1. Weihnachtstag", [](int y) { return QDate(y, 12, 25); }, {}},
    {"2. Weihnachtstag", [](int y) { return QDate(y, 12, 26); }, {}},
};

const Holiday kInternationalHolidays[] = {
    {"Valentinstag", [](int y) { return QDate(y, 2, 14); }, {}},
    // The second Sunday in May: 8 to 14 May.
    {"Muttertag", [](int y) { return weekDayOnOrBefore(QDate(y, 5, 14), Qt::Sunday); }, {}},
    {"Halloween", [](int y) { return QDate(y, 10, 31); }, {}},
    {"Silvester", [](int y) { return QDate(y, 12, 31); }, {}},
};

// The year list that the set's holidays make: the STATES line first gives a
// line dated 31 December of the year before, with no name, for every state.
template <qsizetype N>
QStringList expectedYearLines(const Holiday (&holidays)[N], const QStringList &states, int year)
{
    const auto line = [&states](const QDate &date, const QString &name, const QStringList &holds) {
        QString text = date.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral("%%") + name;
        for (const QString &state : states) {
            const bool holdsThere = holds.isEmpty() || holds.contains(state);
            text += QStringLiteral("%%") + (holdsThere ? QStringLiteral("Y") : QStringLiteral("--"));
        }
        return text;
    };
    QStringList lines{line(QDate(year - 1, 12, 31), QString(), {})};
    for (const Holiday &holiday : holidays)
        lines.append(line(holiday.date(year), QString::fromUtf8(holiday.name), holiday.states));
    lines.sort();
    QString header = QStringLiteral("DAtum%%Beschr");
    for (const QString &state : states)
        header += QStringLiteral("%%") + state;
    lines.prepend(header);
    return lines;
}

class MediumHolidaySets : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedPath = G_PATH_LOCAL;
        G_PATH_LOCAL = platform::os::windowsPath(testdata::dataDir()) + QLatin1Char('\\');
    }
    void TearDown() override { G_PATH_LOCAL = m_savedPath; }

    template <qsizetype N>
    void expectEveryYear(const char *setName, const QStringList &expectedStates, const Holiday (&holidays)[N])
    {
        QStringList states;
        QStringList rules;
        LoadHolidayRules(QString::fromLatin1(setName), states, rules);
        ASSERT_EQ(states, expectedStates);
        for (int year = kFirstYear; year <= kLastYear; ++year)
            ASSERT_EQ(HolidayYearLines(rules, states, year), expectedYearLines(holidays, states, year))
                << year;
    }

private:
    QString m_savedPath;
};

TEST_F(MediumHolidaySets, GermanSetGivesItsHolidaysEveryYear)
{
    expectEveryYear("DE", {"BW", "BY", "BE", "NW", "SN"}, kGermanHolidays);
}

TEST_F(MediumHolidaySets, InternationalSetGivesItsHolidaysEveryYear)
{
    expectEveryYear("INT", {"ALL"}, kInternationalHolidays);
}

}  // namespace
