// The production conversion that fills each line of an attribute file from
// the entries of its series' second file, at two sizes, against plain
// reading, splitting, a lookup by number and writing of the same lines. Each
// grows about fourfold from 10,000 to 40,000 lines when it is linear.

#include "benchwindows.h"
#include "benchsupport.h"
#include "gdataconvert.h"
#include "testinstallation.h"

#include "gvardefinition.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>


namespace {

constexpr int kNumbers = 9000;

// A second-file line: the sort number at columns 146-149 and a time at
// 266-274.
QByteArray secondLine(int i)
{
    QString line(300, QLatin1Char(' '));
    line = OverwriteStr(146, 149, QString::number(i % kNumbers).rightJustified(4), line);
    line = OverwriteStr(266, 274, QStringLiteral("1,5"), line);
    return line.toUtf8() + "\r\n";
}

QByteArray attributeLine(int i)
{
    QStringList values(30, QStringLiteral("v"));
    values[6] = QStringLiteral("S1");
    values[17] = QString::number((i * 7) % kNumbers);
    return values.join(QLatin1Char(';')).toUtf8() + "\r\n";
}

void writeFiles(const QString &dir, int lines)
{
    QFile second(dir + QStringLiteral("/preS1suf.txt"));
    QFile attributes(dir + QStringLiteral("/attr.csv"));
    if (!second.open(QIODevice::WriteOnly) || !attributes.open(QIODevice::WriteOnly))
        return;
    attributes.write("header\r\n");
    for (int i = 0; i < lines; ++i) {
        second.write(secondLine(i));
        attributes.write(attributeLine(i));
    }
}

void BM_MergePlain(benchmark::State &state)
{
    QTemporaryDir dir;
    writeFiles(dir.path(), int(state.range(0)));
    for (auto _ : state) {
        QFile second(dir.filePath(QStringLiteral("preS1suf.txt")));
        QFile source(dir.filePath(QStringLiteral("attr.csv")));
        QFile out(dir.filePath(QStringLiteral("plain.txt")));
        if (!second.open(QIODevice::ReadOnly) || !source.open(QIODevice::ReadOnly)
            || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            state.SkipWithError("cannot open");
        QHash<int, QStringList> entries;
        while (!second.atEnd()) {
            const QString line = QString::fromUtf8(second.readLine());
            entries[line.mid(145, 4).trimmed().toInt()].append(line.mid(265, 9));
        }
        out.write(source.readLine());
        while (!source.atEnd()) {
            QByteArray bytes = source.readLine();
            bytes.chop(2);
            QStringList values = QString::fromUtf8(bytes).split(QLatin1Char(';'));
            QStringList &found = entries[values.value(17).trimmed().toInt()];
            if (!found.isEmpty())
                values[28] = QLatin1Char('"') + found.takeFirst() + QLatin1Char('"');
            out.write(values.join(QLatin1Char(';')).toUtf8() + "\r\n");
        }
    }
}

void BM_MergeConversion(benchmark::State &state)
{
    TestInstallation installation;
    QObject owner;
    SysIniStart(&owner, QStringLiteral("004000"));
    const QString dir = installation.file(QStringLiteral("daten")) + QLatin1Char('/');
    writeFiles(dir, int(state.range(0)));
    {
        auto sys = platform::db::Connection::openAlias(QStringLiteral("qkuRtuiqq"));
        const auto side = [&](const char *format, const char *name) {
            return QString::fromLatin1(format).leftJustified(6, QLatin1Char(' ')) + QStringLiteral(" F ")
                + dir.leftJustified(80, QLatin1Char(' ')) + QLatin1Char(' ') + QString::fromLatin1(name);
        };
        const QString definition = QStringLiteral("D-MERGE");
        const QString key = definition.leftJustified(35, QLatin1Char(' '));
        const QString insert = QStringLiteral("INSERT INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES (?, ?, ?, ?)");
        sys->exec(insert, {QStringLiteral("T0180"), QStringLiteral("MERGE"), 1, definition});
        sys->exec(insert, {QStringLiteral("T0181"), key + QStringLiteral("-SRC"), 0, side("PMSER1", "attr.csv")});
        sys->exec(insert, {QStringLiteral("T0181"), key + QStringLiteral("-DST"), 0, side("CSV", "out.txt!")});
    }
    GDataConvert window;
    GVARDefinition vars;
    vars.SetDRW(window.DRW());
    window.SetVarServ(&vars);
    vars.SetVariable(QStringLiteral("$GVXAFILESRCPATH"), dir);
    vars.SetVariable(QStringLiteral("$FILEDSTPRE"), QStringLiteral("pre"));
    vars.SetVariable(QStringLiteral("$FILEDSTSUF"), QStringLiteral("suf"));
    vars.SetVariable(QStringLiteral("$FILEDSTEXT"), QStringLiteral("txt"));
    for (auto _ : state)
        window.StartConvert(QStringLiteral("MERGE"));
}

BENCHMARK(BM_MergePlain)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MergeConversion)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    const auto app = WindowBenchmarkApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printGrowth("series values merged, 40,000 / 10,000 lines", "BM_MergeConversion", "BM_MergePlain",
                         "10000", "40000", "4 when linear");
    return 0;
}
