// The database layer's cursors against raw prepared statements on the same
// connection, on a code table of 1,000,000 rows built once per run:
//   walk   every row in key order: TableCursor against SELECT ... ORDER BY key
//   find   100,000 findKey calls on random existing keys against an indexed select
//   range  100,000 rows of a range: QueryCursor against the same select
//   rss    the peak memory growth while a TableCursor walks every row
// Both sides read every column into the values a caller gets (QString,
// integer); "walk-pointers" also shows the walk against a baseline that only
// touches the engine's column pointers. Prints "ratio <name>: ours/baseline".

#include "platform/db/database.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>

using namespace platform::db;

namespace {

constexpr int tabs = 100;
constexpr int argsPerTab = 100;
constexpr int numbersPerArg = 100;  // 100 * 100 * 100 rows
constexpr int findCalls = 100000;
constexpr int rangeTabs = 10;  // 10 tabs of 10,000 rows: 100,000 rows

QString tabName(int t)
{
    return QStringLiteral("T%1").arg(t, 3, 10, QLatin1Char('0'));
}

QString argName(int a)
{
    return QStringLiteral("argument-%1").arg(a, 5, 10, QLatin1Char('0'));
}

struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<Connection> db;
    std::vector<QVariantList> keys;

    Fixture()
    {
        db = Connection::open(dir.filePath(QStringLiteral("bench.sqlite")), true);
        TableDef t;
        t.name = QStringLiteral("codes");
        auto add = [&](const char *name, FieldType type, int size) {
            FieldDef f;
            f.name = QLatin1String(name);
            f.type = type;
            f.size = size;
            t.fields.append(f);
        };
        add("tab", FieldType::String, 5);
        add("tab_arg", FieldType::String, 40);
        add("lfdnr", FieldType::Integer, 0);
        add("funktion", FieldType::String, 240);
        IndexDef key;
        key.name = QStringLiteral("primary");
        key.primary = key.unique = true;
        key.fields = QStringList{QStringLiteral("tab"), QStringLiteral("tab_arg"), QStringLiteral("lfdnr")};
        t.indexes.append(key);
        db->createTable(t);

        sqlite3 *h = db->handle();
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO codes VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
        db->begin();
        for (int tb = 0; tb < tabs; ++tb) {
            const QByteArray tab = tabName(tb).toUtf8();
            for (int a = 0; a < argsPerTab; ++a) {
                const QByteArray arg = argName(a).toUtf8();
                for (int n = 1; n <= numbersPerArg; ++n) {
                    const QByteArray text =
                        QStringLiteral("Function text of %1 %2 number %3").arg(tabName(tb), argName(a)).arg(n).toUtf8();
                    sqlite3_bind_text(insert, 1, tab.constData(), int(tab.size()), SQLITE_STATIC);
                    sqlite3_bind_text(insert, 2, arg.constData(), int(arg.size()), SQLITE_STATIC);
                    sqlite3_bind_int(insert, 3, n);
                    sqlite3_bind_text(insert, 4, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                    sqlite3_step(insert);
                    sqlite3_reset(insert);
                }
            }
        }
        db->commit();
        sqlite3_finalize(insert);

        std::mt19937 random(20240229);
        std::uniform_int_distribution<int> tab(0, tabs - 1), arg(0, argsPerTab - 1), number(1, numbersPerArg);
        for (int i = 0; i < findCalls; ++i)
            keys.push_back({tabName(tab(random)), argName(arg(random)), number(random)});
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// A raw statement on the layer's own connection.
struct Raw {
    sqlite3_stmt *stmt = nullptr;
    explicit Raw(const char *sql) { sqlite3_prepare_v2(fixture().db->handle(), sql, -1, &stmt, nullptr); }
    ~Raw() { sqlite3_finalize(stmt); }
    QString text(int i) const
    {
        // One call into the engine a column, as the layer itself reads.
        sqlite3_value *v = sqlite3_column_value(stmt, i);
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
};

void readRow(const DataSet &cursor)
{
    for (int i = 0; i < 4; ++i) {
        QVariant v = cursor.value(i);
        benchmark::DoNotOptimize(v);
    }
}

void readRow(const Raw &raw)
{
    QString tab = raw.text(0);
    QString arg = raw.text(1);
    qint64 n = sqlite3_column_int64(raw.stmt, 2);
    QString text = raw.text(3);
    benchmark::DoNotOptimize(tab);
    benchmark::DoNotOptimize(arg);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(text);
}

void walkOurs(benchmark::State &state)
{
    TableCursor cursor(fixture().db, QStringLiteral("codes"));
    cursor.open();
    for (auto _ : state) {
        qint64 rows = 0;
        for (cursor.first(); !cursor.eof(); cursor.next()) {
            readRow(cursor);
            ++rows;
        }
        if (rows != qint64(tabs) * argsPerTab * numbersPerArg)
            state.SkipWithError("wrong row count");
    }
}

void walkRaw(benchmark::State &state)
{
    Raw raw("SELECT tab, tab_arg, lfdnr, funktion FROM codes ORDER BY tab, tab_arg, lfdnr");
    for (auto _ : state) {
        while (sqlite3_step(raw.stmt) == SQLITE_ROW)
            readRow(raw);
        sqlite3_reset(raw.stmt);
    }
}

void walkRawPointers(benchmark::State &state)
{
    Raw raw("SELECT tab, tab_arg, lfdnr, funktion FROM codes ORDER BY tab, tab_arg, lfdnr");
    for (auto _ : state) {
        while (sqlite3_step(raw.stmt) == SQLITE_ROW) {
            const unsigned char *tab = sqlite3_column_text(raw.stmt, 0);
            const unsigned char *arg = sqlite3_column_text(raw.stmt, 1);
            qint64 n = sqlite3_column_int64(raw.stmt, 2);
            const unsigned char *text = sqlite3_column_text(raw.stmt, 3);
            benchmark::DoNotOptimize(tab);
            benchmark::DoNotOptimize(arg);
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(text);
        }
        sqlite3_reset(raw.stmt);
    }
}

void findOurs(benchmark::State &state)
{
    TableCursor cursor(fixture().db, QStringLiteral("codes"));
    cursor.open();
    const auto &keys = fixture().keys;
    for (auto _ : state) {
        for (const QVariantList &key : keys) {
            if (!cursor.findKey(key))
                state.SkipWithError("key not found");
            QVariant v = cursor.value(3);
            benchmark::DoNotOptimize(v);
        }
    }
}

void findRaw(benchmark::State &state)
{
    Raw raw("SELECT tab, tab_arg, lfdnr, funktion FROM codes WHERE tab = ? AND tab_arg = ? AND lfdnr = ?");
    const auto &keys = fixture().keys;
    for (auto _ : state) {
        for (const QVariantList &key : keys) {
            const QByteArray tab = key[0].toString().toUtf8();
            const QByteArray arg = key[1].toString().toUtf8();
            sqlite3_bind_text(raw.stmt, 1, tab.constData(), int(tab.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(raw.stmt, 2, arg.constData(), int(arg.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(raw.stmt, 3, key[2].toLongLong());
            if (sqlite3_step(raw.stmt) != SQLITE_ROW)
                state.SkipWithError("key not found");
            QString text = raw.text(3);
            benchmark::DoNotOptimize(text);
            sqlite3_reset(raw.stmt);
        }
    }
}

const char *rangeSql = "SELECT tab, tab_arg, lfdnr, funktion FROM codes WHERE tab >= ? AND tab < ? "
                       "ORDER BY tab, tab_arg, lfdnr";

void rangeOurs(benchmark::State &state)
{
    QueryCursor query(fixture().db);
    query.setSql(QString::fromLatin1(rangeSql), {tabName(40), tabName(40 + rangeTabs)});
    for (auto _ : state) {
        query.open();
        qint64 rows = 0;
        for (query.first(); !query.eof(); query.next()) {
            readRow(query);
            ++rows;
        }
        if (rows != qint64(rangeTabs) * argsPerTab * numbersPerArg)
            state.SkipWithError("wrong row count");
    }
}

void rangeRaw(benchmark::State &state)
{
    Raw raw(rangeSql);
    const QByteArray from = tabName(40).toUtf8();
    const QByteArray to = tabName(40 + rangeTabs).toUtf8();
    for (auto _ : state) {
        sqlite3_bind_text(raw.stmt, 1, from.constData(), int(from.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(raw.stmt, 2, to.constData(), int(to.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(raw.stmt) == SQLITE_ROW)
            readRow(raw);
        sqlite3_reset(raw.stmt);
    }
}

long statusKb(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

// Peak resident memory growth of a whole walk.
void reportWalkPeakGrowth()
{
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";  // resets the peak to the present size
    }
    const long start = statusKb("VmRSS");
    const long resetPeak = statusKb("VmHWM");
    qint64 rows = 0;
    {
        TableCursor cursor(fixture().db, QStringLiteral("codes"));
        cursor.open();
        for (cursor.first(); !cursor.eof(); cursor.next()) {
            readRow(cursor);
            ++rows;
        }
    }
    const long peak = statusKb("VmHWM");
    std::printf("db walk peak RSS growth: %.1f MB over %lld rows (start %.1f MB, peak %.1f MB%s; limit 64 MB)\n",
                double(peak - start) / 1024.0, static_cast<long long>(rows), double(start) / 1024.0,
                double(peak) / 1024.0, resetPeak > start + 1024 ? ", peak reset unsupported" : "");
    std::fflush(stdout);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char **argv)
{
    std::printf("building a table of %d rows ...\n", tabs * argsPerTab * numbersPerArg);
    std::fflush(stdout);
    fixture();
    reportWalkPeakGrowth();

    const struct {
        const char *name;
        void (*fn)(benchmark::State &);
        int iterations;
    } benches[] = {
        {"walk/raw", walkRaw, 3},          {"walk/ours", walkOurs, 3},     {"walk-pointers/raw", walkRawPointers, 3},
        {"find/raw", findRaw, 3},          {"find/ours", findOurs, 3},     {"range/raw", rangeRaw, 10},
        {"range/ours", rangeOurs, 10},
    };
    for (const auto &b : benches)
        benchmark::RegisterBenchmark(b.name, b.fn)
            ->Iterations(b.iterations)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto &t = reporter.times;
    auto ratio = [&](const char *label, const std::string &ours, const std::string &base, const char *limit) {
        if (!t.count(ours) || !t.count(base))
            return;
        std::printf("ratio %s: %.2f (%s)\n", label, t[ours] / t[base], limit);
    };
    ratio("db walk 1,000,000 rows TableCursor/raw select", "walk/ours", "walk/raw", "limit 2.0");
    // For information: most of this difference is making the QString values
    // that the layer returns, which a pointer-only loop never does.
    ratio("db walk 1,000,000 rows TableCursor/raw column pointers", "walk/ours", "walk-pointers/raw",
          "information: the baseline builds no values");
    ratio("db findKey 100,000 random keys/raw indexed select", "find/ours", "find/raw", "limit 1.5");
    ratio("db range 100,000 rows QueryCursor/raw select", "range/ours", "range/raw", "limit 2.0");
    benchmark::Shutdown();
    return 0;
}
