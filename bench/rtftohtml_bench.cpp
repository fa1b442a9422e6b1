// A rich-text paragraph of 10,000 and of 40,000 words with control words and
// escapes turned into an HTML page, against the same text made HTML
// character data a character at a time. Each grows about fourfold from
// 10,000 to 40,000 words when it is linear.

#include "rtftohtml.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

QByteArray paragraph(int words)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\r\n{\\colortbl;\\red0\\green0\\blue0;}\r\n";
    for (int i = 0; i < words; ++i)
        rtf += "\\b bold \\b0 plain text \\'e4 word ";
    return rtf + "\\par\r\n}\r\n";
}

void BM_HtmlText(benchmark::State &state)
{
    const QString text = QString::fromLatin1(paragraph(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(HtmlText(text));
}

void BM_RtfToHtml(benchmark::State &state)
{
    const QByteArray rtf = paragraph(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RtfToHtml(nullptr, rtf, QStringLiteral("Page")));
}

BENCHMARK(BM_HtmlText)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RtfToHtml)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);

class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const double t = run.GetAdjustedRealTime();
            auto [it, fresh] = m_times.emplace(run.benchmark_name(), t);
            if (!fresh)
                it->second = std::min(it->second, t);
        }
    }
    // The time at 40,000 over the time at 10,000: 4 when the work grows with
    // the size, 16 when it grows with its square.
    void printGrowth() const
    {
        const double ours = growth("BM_RtfToHtml");
        const double base = growth("BM_HtmlText");
        if (ours > 0 && base > 0)
            std::printf("ratio rich-text paragraph to HTML, 40,000 / 10,000 words: %.2f (baseline %.2f; 4 when linear)\n", ours, base);
    }

private:
    double growth(const std::string &name) const
    {
        const auto small = m_times.find(name + "/10000/iterations:3");
        const auto large = m_times.find(name + "/40000/iterations:3");
        return small == m_times.end() || large == m_times.end() ? 0 : large->second / small->second;
    }

    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printGrowth();
    return 0;
}
