#include "holidaysets.h"

#include "holidayrules.h"

#include "gtextdatei.h"
#include "ubasdt01.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/os/paths.h"

#include <QDate>
#include <QDir>

namespace {

const QLatin1String kStatesMarker("STATES=");
const QLatin1String kSeparator("%%");

}  // namespace

QString HolidaySetFileName(const QString &setName)
{
    return G_PATH_LOCAL + QStringLiteral("lib\\kln") + setName + QStringLiteral(".txt");
}

QStringList HolidaySetStates(const QString &line)
{
    QStringList states;
    SplitStr(line.mid(7, line.size() - 8), QStringLiteral(";"), states);
    return states;
}

void ListHolidaySets(QStringList &setNames)
{
    const QDir dir(platform::os::nativePath(G_PATH_LOCAL + QStringLiteral("lib")));
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &file : files) {
        if (!file.startsWith(QLatin1String("kln"), Qt::CaseInsensitive)
            || !file.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
            continue;
        const QString rest = file.mid(3);
        setNames.append(rest.left(rest.indexOf(QLatin1Char('.'))));
    }
    setNames.sort(Qt::CaseInsensitive);
}

void LoadHolidayRules(const QString &setName, QStringList &states, QStringList &rules)
{
    GTextDatei file;
    file.SetFileName(HolidaySetFileName(setName));
    // A missing file stays closed; the first read then reports it.
    file.OpenFile(0);
    rules.clear();
    bool end = false;
    while (!end) {
        end = file.ReadLine();
        const QString &line = file.RecLine();
        if (line.contains(kStatesMarker))
            states = HolidaySetStates(line);
        rules.append(line);
    }
    file.CloseFile();
}

QStringList HolidayYearLines(const QStringList &rules, const QStringList &states, int year)
{
    // Name and day carry over from line to line, as in the day panels: a
    // line without a name or a formula keeps the one before it.
    QString name;
    QString type;
    double dayOfYear = 0;
    QStringList lines;
    for (const QString &rule : rules) {
        QStringList ruleStates;
        EvalHolidayRule(rule, year, name, type, dayOfYear, ruleStates);
        const QDate date = HolidayDate(year, dayOfYear);
        QString line = DateTimeToStrFmt(4, QStringLiteral("."), QStringLiteral(":"), date)
                       + kSeparator + name;
        for (const QString &state : states) {
            const bool holds = ruleStates.isEmpty() || ruleStates.contains(state);
            line += kSeparator + (holds ? QStringLiteral("Y") : QStringLiteral("--"));
        }
        lines.append(line);
    }
    lines.sort();
    QString header = QStringLiteral("DAtum%%Beschr");
    for (const QString &state : states)
        header += kSeparator + state;
    lines.prepend(header);
    return lines;
}
