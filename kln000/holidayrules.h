#pragma once
// Holiday rules: one line of a holiday set gives a holiday's name, type,
// states and day of the year for a year.
//
// A line is split at ";" into parts; markers anywhere in a part give it its
// meaning: "NAME=", "TYP=" and "STATE=" (comma-separated) set the name, the
// type and add states; "EASTER", "WEIHE" (25 December), "XDWH" (the weekday
// of 25 December counted Monday 1 .. Sunday 7), "DATE=mm.dd" and
// "DAYWEEK=nn" (the weekday |nn|, 1 Sunday .. 7 Saturday, searched from the
// day so far, backwards for negative nn) make it a formula part, whose value
// is the day of the year.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The variables of one formula part, named x0, x1, ... by their number.
class RuleVariables {
public:
    static constexpr int kMaxCount = 21;

    // Adds a variable and returns its name; more than kMaxCount variables in
    // one part throw GConvertError.
    QString add(double value);
    int count() const { return int(m_values.size()); }
    // The value of variable number; 0 for a number without a variable.
    double value(int number) const;
    void clear() { m_values.clear(); }

private:
    QList<double> m_values;
};

// Applies the rule line for the year. name, type and dayOfYear change only
// when the line has a part that sets them; states are appended. A date that
// does not exist (a day 30 in February) or a weekday number that is not
// 1..7 throws GConvertError.
void EvalHolidayRule(const QString &ruleLine, int year, QString &name, QString &type,
                     double &dayOfYear, QStringList &states);

// The date of a holiday: 1 January of the year + the whole days of
// dayOfYear - 1 (day 0 is 31 December of the year before). Invalid when that
// names no date, also for a day of the year too large for any.
QDate HolidayDate(int year, double dayOfYear);

// The "DATE=" step of a part: the two characters before its first "." are a
// month, the two after it a day; when both are numbers, a variable with the
// day of the year of that date takes the place of "mm.dd", and when the
// part also holds "DAYWEEK", another with that date's weekday (1 Sunday ..
// 7 Saturday) replaces every "DAYWEEK". An impossible date throws
// GConvertError.
void ParseRuleDate(QString &part, int year, RuleVariables &variables);
