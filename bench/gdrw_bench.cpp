// The data reader/writer against raw prepared statements on the same
// connection, on a code table of 1,000,000 rows built once per run:
//   walk   every row in key order through DBSSearch (table channel, first,
//          then next until Stat 5), reading the four fields with
//          GetFieldValue, against SELECT ... ORDER BY key
//   find   100,000 find-key searches on random existing keys (builder mode
//          "S0000", three compare values) against an indexed select
//   rss    the peak memory growth while DBSSearch walks every row
// Prints "ratio <name>: ours/baseline".

#include "gdrw.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/registryfile.h"

#include <QCoreApplication>
#include <QFile>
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
constexpr qint64 rowCount = qint64(tabs) * argsPerTab * numbersPerArg;
constexpr int findCalls = 100000;
constexpr GSource source = seAct10;

const QString fieldNames[4] = {QStringLiteral("tab"), QStringLiteral("tab_arg"), QStringLiteral("lfdnr"),
                               QStringLiteral("funktion")};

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
    std::unique_ptr<GDRW> drw;
    std::vector<QVariantList> keys;

    Fixture()
    {
        const QString file = dir.filePath(QStringLiteral("bench.sqlite"));
        QFile registry(dir.filePath(QStringLiteral("aliases.conf")));
        registry.open(QIODevice::WriteOnly);
        registry.write("[aliases]\nBENCH=" + file.toUtf8() + "\n");
        registry.close();
        qputenv("VOXA_ALIASES", registry.fileName().toUtf8());
        platform::os::reloadRegistry();

        db = Connection::open(file, true);
        TableDef t;
        t.name = QStringLiteral("codes");
        auto add = [&](const QString &name, FieldType type, int size) {
            FieldDef f;
            f.name = name;
            f.type = type;
            f.size = size;
            t.fields.append(f);
        };
        add(fieldNames[0], FieldType::String, 5);
        add(fieldNames[1], FieldType::String, 40);
        add(fieldNames[2], FieldType::Integer, 0);
        add(fieldNames[3], FieldType::String, 240);
        IndexDef key;
        key.name = QStringLiteral("primary");
        key.primary = key.unique = true;
        key.fields = QStringList{fieldNames[0], fieldNames[1], fieldNames[2]};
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
            keys.push_back({tabName(tab(random)), argName(arg(random)), QString::number(number(random))});

        // Only the benchmark's channel is defined; the default channels
        // stay unprepared.
        for (QString *name : {&G_MSG_ALLG, &G_INI_SYS, &G_ERR_SYS, &G_TAB_SYS, &G_TAB_APPL, &G_DOC_SYS,
                              &G_HLP_TB003, &G_TAB_ACT})
            name->clear();
        G_DB_SYS = G_DB_APPL = G_DB_ACT = QStringLiteral("BENCH");
        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->MsgSys = drw->IniSys = drw->ErrSys = drw->TabSys = drw->TabAppl = drw->DocSys = drw->HlpTb03 =
            drw->TabAct = QString();
        drw->SetActive(true);
        GSearch s;
        s.SetSearch(source, 0, 1, 1, -1, 1);
        drw->DefineChannel(nullptr, s, QStringLiteral("BENCH"), QStringLiteral("codes"), QStringLiteral("none"),
                           atTable);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

struct Raw {
    sqlite3_stmt *stmt = nullptr;
    explicit Raw(const char *sql) { sqlite3_prepare_v2(fixture().db->handle(), sql, -1, &stmt, nullptr); }
    ~Raw() { sqlite3_finalize(stmt); }
    QString text(int i) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    }
};

void readRow(GDRW &drw, int channel)
{
    for (int i = 0; i < 4; ++i) {
        QVariant v = drw.GetFieldValue(channel, fieldNames[i], i);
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

// The suite's sequential read: open and first, then next until Stat 5.
qint64 walkChannel(GDRW &drw)
{
    GSearch s;
    s.SetSearch(source, 0, 1, 1, 0, 1);
    drw.DBSSearch(s);
    qint64 rows = 0;
    for (;;) {
        readRow(drw, s.Kanal);
        ++rows;
        s.Dir = 2;
        s.Stat = 1;
        drw.DBSSearch(s);
        if (s.Stat == 5)
            break;
    }
    return rows;
}

void walkOurs(benchmark::State &state)
{
    GDRW &drw = *fixture().drw;
    for (auto _ : state) {
        if (walkChannel(drw) != rowCount)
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

void findOurs(benchmark::State &state)
{
    GDRW &drw = *fixture().drw;
    const auto &keys = fixture().keys;
    const QStringList keyFields = {fieldNames[0], fieldNames[1], fieldNames[2]};
    GSearch s;
    s.SetSearch(source, 0, 1, 1, 0, 1);
    drw.DBSSearch(s);
    for (auto _ : state) {
        for (const QVariantList &key : keys) {
            GSQLParam &par = drw.SqlPar;
            par.Mode = QStringLiteral("S0000");
            par.CmpField = keyFields;
            for (const QVariant &v : key)
                par.CmpFieldVal.AddValue(v);
            s.Dir = 3;
            s.Stat = 1;
            drw.DBSSearch(s);
            if (!s.RecordFound)
                state.SkipWithError("key not found");
            QVariant v = drw.GetFieldValue(s.Kanal, fieldNames[3], 3);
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

void reportWalkPeakGrowth()
{
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";  // resets the peak to the present size
    }
    const long start = statusKb("VmRSS");
    const long resetPeak = statusKb("VmHWM");
    const qint64 rows = walkChannel(*fixture().drw);
    const long peak = statusKb("VmHWM");
    std::printf("drw walk peak RSS growth: %.1f MB over %lld rows (start %.1f MB, peak %.1f MB%s; limit 64 MB)\n",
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
    QCoreApplication app(argc, argv);
    std::printf("building a table of %lld rows ...\n", static_cast<long long>(rowCount));
    std::fflush(stdout);
    fixture();
    reportWalkPeakGrowth();

    const struct {
        const char *name;
        void (*fn)(benchmark::State &);
        int iterations;
    } benches[] = {
        {"walk/raw", walkRaw, 3},
        {"walk/drw", walkOurs, 3},
        {"find/raw", findRaw, 3},
        {"find/drw", findOurs, 3},
    };
    for (const auto &b : benches)
        benchmark::RegisterBenchmark(b.name, b.fn)->Iterations(b.iterations)->Unit(benchmark::kMillisecond)->UseRealTime();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto &t = reporter.times;
    auto ratio = [&](const char *label, const std::string &ours, const std::string &base, double limit) {
        if (!t.count(ours) || !t.count(base))
            return;
        std::printf("ratio %s: %.2f (limit %.1f)\n", label, t[ours] / t[base], limit);
    };
    ratio("drw walk 1,000,000 rows DBSSearch+GetFieldValue/raw select", "walk/drw", "walk/raw", 2.0);
    ratio("drw find key 100,000 random keys DBSSearch/raw indexed select", "find/drw", "find/raw", 1.5);
    fixture().drw->SetActive(false);
    benchmark::Shutdown();
    return 0;
}
