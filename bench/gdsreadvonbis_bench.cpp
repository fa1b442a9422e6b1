// The range reader against a raw prepared range select on the same
// connection, on a table of 1,000,000 rows built once per run (key: a text
// of five and a number from -5000 to 4999):
//   range   100,000 rows (ten text values, negative numbers included) read
//           through GDSReadVonBis until Ende 5 (table channel), against
//           SELECT ... WHERE key between the marks ORDER BY key, stepping
//           and reading the three columns
//   fields  the same with the caller reading each row's three fields with
//           GetFieldValue, for information
//   query   the same range through a query channel, for information
// Each runs seven times; the ratios take the fastest run of each, since
// other load on the machine only ever adds time. Prints "ratio <name>:
// ours/baseline".

#include "benchdrw.h"
#include "benchsupport.h"
#include "gdrw.h"
#include "gdsreadvonbis.h"

#include "platform/db/database.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace platform::db;
using namespace benchsupport;

namespace {

constexpr int tabs = 100;
constexpr int numbersPerTab = 10000;
constexpr int firstNumber = -5000;
constexpr qint64 rowCount = qint64(tabs) * numbersPerTab;
constexpr int firstTab = 40;
constexpr int rangeTabs = 10;
constexpr qint64 rangeRows = qint64(rangeTabs) * numbersPerTab;
constexpr GSource source = seVBSource;

const QString fieldNames[3] = {QStringLiteral("tab"), QStringLiteral("nr"), QStringLiteral("funktion")};

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<AliasRegistryScope> registry;
    std::shared_ptr<Connection> db;
    std::unique_ptr<GDRW> drw;

    Fixture()
    {
        const QString file = dir.filePath(QStringLiteral("bench.sqlite"));
        registry = benchAliasRegistry(dir.path(), QStringLiteral("BENCH"), file);
        db = Connection::open(file, true);
        db->createTable(keyedTable(QStringLiteral("ranges"),
                                   {{fieldNames[0], FieldType::String, 5},
                                    {fieldNames[1], FieldType::Integer, 0},
                                    {fieldNames[2], FieldType::String, 60}},
                                   2));
        {
            BulkInsert insert(*db, "INSERT INTO ranges VALUES (?, ?, ?)");
            for (int tb = 0; tb < tabs; ++tb) {
                const QByteArray tab = tabName(tb).toUtf8();
                for (int n = firstNumber; n < firstNumber + numbersPerTab; ++n) {
                    insert.bindText(1, tab);
                    insert.bindInt(2, n);
                    insert.bindText(3, QStringLiteral("Function text of %1 number %2").arg(tabName(tb)).arg(n).toUtf8());
                    insert.insert();
                }
            }
        }
        drw = activeBenchDrw(QStringLiteral("BENCH"));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Reads the range to its end; the number of rows it delivered.
qint64 readRange(GAccessType access, bool readFields)
{
    GDRW &drw = *fixture().drw;
    GDSReadVonBis reader;
    reader.SetDRW(&drw);
    reader.TableName = QStringLiteral("ranges");
    reader.AliasName = QStringLiteral("BENCH");
    reader.KanalSource = source;
    reader.Source = troTable;
    reader.AccessKind = access;
    GMRKVonBis &marks = reader.Mrk();
    marks.MFld = QStringList{fieldNames[0], fieldNames[1]};
    marks.MVon.AddValue(tabName(firstTab));
    marks.MVon.AddValue(firstNumber);
    marks.MBis.AddValue(tabName(firstTab + rangeTabs - 1));
    marks.MBis.AddValue(firstNumber + numbersPerTab - 1);
    if (access == atQuery) {
        // A query selects by operators; the range test ends the walk.
        marks.Comp.AddValue(QStringLiteral("sqgrequ"));
        marks.Comp.AddValue(QStringLiteral("sqgrequ"));
    }
    qint64 rows = 0;
    const int channel = SourceChannel(source);
    for (;;) {
        reader.ReadNextInRange();
        if (reader.Ende == 5)
            break;
        if (readFields) {
            for (int i = 0; i < 3; ++i) {
                QVariant v = drw.GetFieldValue(channel, fieldNames[i], i);
                benchmark::DoNotOptimize(v);
            }
        }
        ++rows;
    }
    return rows;
}

template <GAccessType access, bool readFields>
void rangeOurs(benchmark::State &state)
{
    for (auto _ : state) {
        if (readRange(access, readFields) != rangeRows)
            state.SkipWithError("wrong row count");
    }
}

void rangeRaw(benchmark::State &state)
{
    RawStatement raw(*fixture().db,
                     "SELECT tab, nr, funktion FROM ranges WHERE (tab, nr) >= (?, ?) AND (tab, nr) <= (?, ?) "
                     "ORDER BY tab, nr");
    sqlite3_stmt *stmt = raw.get();
    const QByteArray from = tabName(firstTab).toUtf8();
    const QByteArray to = tabName(firstTab + rangeTabs - 1).toUtf8();
    for (auto _ : state) {
        sqlite3_bind_text(stmt, 1, from.constData(), int(from.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, firstNumber);
        sqlite3_bind_text(stmt, 3, to.constData(), int(to.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 4, firstNumber + numbersPerTab - 1);
        qint64 rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QString tab = raw.text(0);
            qint64 n = sqlite3_column_int64(stmt, 1);
            QString funktion = raw.text(2);
            benchmark::DoNotOptimize(tab);
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(funktion);
            ++rows;
        }
        sqlite3_reset(stmt);
        if (rows != rangeRows)
            state.SkipWithError("wrong row count");
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("building a table of %lld rows ...\n", static_cast<long long>(rowCount));
    std::fflush(stdout);
    fixture();

    const struct {
        const char *name;
        void (*fn)(benchmark::State &);
    } benches[] = {
        {"range/raw", rangeRaw},
        {"range/reader", rangeOurs<atTable, false>},
        {"range/reader+fields", rangeOurs<atTable, true>},
        {"range/query", rangeOurs<atQuery, false>},
    };
    for (const auto &b : benches)
        benchmark::RegisterBenchmark(b.name, b.fn)->Iterations(3)->Repetitions(7)->ReportAggregatesOnly(false)->Unit(benchmark::kMillisecond)->UseRealTime();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    reporter.printRatio("range reader 100,000 of 1,000,000 rows ReadNextInRange/raw range select", "range/reader",
                        "range/raw", "limit 2.0");
    reporter.printRatio("range reader with the caller reading the three fields/raw range select",
                        "range/reader+fields", "range/raw", "for information");
    reporter.printRatio("range reader over a query channel/raw range select", "range/query", "range/raw",
                        "for information");
    fixture().drw->SetActive(false);
    benchmark::Shutdown();
    return 0;
}
