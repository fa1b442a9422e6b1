#pragma once
// Holiday sets: one text file a set, "lib\kln" + set name + ".txt" under the
// local path. Every line is a holiday rule; the line that holds "STATES="
// also names the set's states, separated by ";".

#include <QString>
#include <QStringList>

// The file of a set: G_PATH_LOCAL + "lib\kln" + name + ".txt".
QString HolidaySetFileName(const QString &setName);

// The states of a STATES line: its characters from the eighth to the last
// but one, split at ";".
QStringList HolidaySetStates(const QString &line);

// Appends the names of the sets found in G_PATH_LOCAL + "lib" to setNames and
// sorts the list: every file "kln*.txt" (letters in any case), without its
// first three characters and without the part from its first "." on.
void ListHolidaySets(QStringList &setNames);

// Reads the set's file into rules, one line a rule; a STATES line replaces
// the states. The rules are cleared first; a file that cannot be opened or
// read shows the text-file error and throws GAbort, with the rules left as
// far as they were read and the states as they were.
void LoadHolidayRules(const QString &setName, QStringList &states, QStringList &rules);

// The year list of a set's rules: one line a rule, "date%%name" followed by
// "%%Y" or "%%--" per state (Y: the rule holds in that state), sorted, under
// the header "DAtum%%Beschr" + "%%state" per state. Rule errors (a date that
// does not exist) throw GConvertError.
QStringList HolidayYearLines(const QStringList &rules, const QStringList &states, int year);
