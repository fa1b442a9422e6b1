// Writing and reading back 1,000,000 records through GTextDatei, against
// plain buffered line writing and reading of the same lines.

#include "benchsupport.h"
#include "gtextdatei.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 1000000;
const QString kSeparator = QStringLiteral(";");

QString recordLine(int i)
{
    return QStringLiteral("TAB01;Argument %1;%2;Wert einer Zeile mit etwas Text").arg(i).arg(i % 1000);
}

void BM_PlainLines(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain.txt"));
    for (auto _ : state) {
        {
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                state.SkipWithError("cannot write");
            for (int i = 0; i < kRecords; ++i) {
                out.write(recordLine(i).toUtf8());
                out.write("\r\n", 2);
            }
        }
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read");
        qint64 values = 0;
        while (!in.atEnd()) {
            QByteArray line = in.readLine();
            if (line.endsWith('\n'))
                line.chop(1);
            if (line.endsWith('\r'))
                line.chop(1);
            values += QString::fromUtf8(line).split(kSeparator).size();
        }
        benchmark::DoNotOptimize(values);
    }
}

void BM_GTextDatei(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("records.txt"));
    for (auto _ : state) {
        GTextDatei file;
        file.SetFileName(path);
        file.CreateFile(0);
        for (int i = 0; i < kRecords; ++i)
            file.WriteLine(recordLine(i));
        file.CloseFile();

        file.SetFileName(path);
        file.OpenFile(0);
        qint64 values = 0;
        for (;;) {
            const bool atEnd = file.ReadLine();
            file.SplitRecLine(kSeparator);
            values += file.RecValue().size();
            if (atEnd)
                break;
        }
        file.CloseFile();
        benchmark::DoNotOptimize(values);
    }
}

BENCHMARK(BM_PlainLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GTextDatei)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("text file 1,000,000 records write+read / plain lines", "BM_GTextDatei", "BM_PlainLines",
                        "limit 2.0");
    return 0;
}
