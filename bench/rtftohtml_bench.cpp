// A rich-text paragraph of 10,000 and of 40,000 words with control words and
// escapes turned into an HTML page, against the same text made HTML
// character data a character at a time. Each grows about fourfold from
// 10,000 to 40,000 words when it is linear.

#include "benchsupport.h"
#include "rtftohtml.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>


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

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printGrowth("rich-text paragraph to HTML, 40,000 / 10,000 words", "BM_RtfToHtml", "BM_HtmlText", "10000",
                         "40000", "4 when linear");
    return 0;
}
