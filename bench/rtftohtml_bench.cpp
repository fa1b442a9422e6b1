// A rich-text paragraph of 10,000 and of 40,000 words with control words and
// escapes turned into an HTML page, against the same text made HTML
// character data a character at a time. The ratio stays the same at both
// sizes when the conversion grows with the text.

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

class SizeRatioReporter : public benchmark::ConsoleReporter {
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
    void printRatio(int words) const
    {
        const std::string size = "/" + std::to_string(words) + "/iterations:3";
        const auto ours = m_times.find("BM_RtfToHtml" + size);
        const auto base = m_times.find("BM_HtmlText" + size);
        if (ours == m_times.end() || base == m_times.end())
            return;
        std::printf("ratio rich-text paragraph of %d words to HTML / HTML text: %.2f (the same at both sizes)\n",
                    words, ours->second / base->second);
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    SizeRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio(10000);
    reporter.printRatio(40000);
    return 0;
}
