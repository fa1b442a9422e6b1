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

#include "gdrw.h"
#include "gdsreadvonbis.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/registryfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace platform::db;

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

QString tabName(int t)
{
    return QStringLiteral("T%1").arg(t, 3, 10, QLatin1Char('0'));
}

struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<Connection> db;
    std::unique_ptr<GDRW> drw;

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
        t.name = QStringLiteral("ranges");
        auto add = [&](const QString &name, FieldType type, int size) {
            FieldDef f;
            f.name = name;
            f.type = type;
            f.size = size;
            t.fields.append(f);
        };
        add(fieldNames[0], FieldType::String, 5);
        add(fieldNames[1], FieldType::Integer, 0);
        add(fieldNames[2], FieldType::String, 60);
        IndexDef key;
        key.name = QStringLiteral("primary");
        key.primary = key.unique = true;
        key.fields = QStringList{fieldNames[0], fieldNames[1]};
        t.indexes.append(key);
        db->createTable(t);

        sqlite3 *h = db->handle();
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO ranges VALUES (?, ?, ?)", -1, &insert, nullptr);
        db->begin();
        for (int tb = 0; tb < tabs; ++tb) {
            const QByteArray tab = tabName(tb).toUtf8();
            for (int n = firstNumber; n < firstNumber + numbersPerTab; ++n) {
                const QByteArray text = QStringLiteral("Function text of %1 number %2").arg(tabName(tb)).arg(n).toUtf8();
                sqlite3_bind_text(insert, 1, tab.constData(), int(tab.size()), SQLITE_STATIC);
                sqlite3_bind_int(insert, 2, n);
                sqlite3_bind_text(insert, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
        }
        db->commit();
        sqlite3_finalize(insert);

        // Only the benchmark's channel is used; the default channels stay
        // unprepared.
        for (QString *name : {&G_MSG_ALLG, &G_INI_SYS, &G_ERR_SYS, &G_TAB_SYS, &G_TAB_APPL, &G_DOC_SYS,
                              &G_HLP_TB003, &G_TAB_ACT})
            name->clear();
        G_DB_SYS = G_DB_APPL = G_DB_ACT = QStringLiteral("BENCH");
        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->MsgSys = drw->IniSys = drw->ErrSys = drw->TabSys = drw->TabAppl = drw->DocSys = drw->HlpTb03 =
            drw->TabAct = QString();
        drw->SetActive(true);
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
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(fixture().db->handle(),
                       "SELECT tab, nr, funktion FROM ranges WHERE (tab, nr) >= (?, ?) AND (tab, nr) <= (?, ?) "
                       "ORDER BY tab, nr",
                       -1, &stmt, nullptr);
    const QByteArray from = tabName(firstTab).toUtf8();
    const QByteArray to = tabName(firstTab + rangeTabs - 1).toUtf8();
    auto text = [stmt](int i) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    };
    for (auto _ : state) {
        sqlite3_bind_text(stmt, 1, from.constData(), int(from.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, firstNumber);
        sqlite3_bind_text(stmt, 3, to.constData(), int(to.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 4, firstNumber + numbersPerTab - 1);
        qint64 rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QString tab = text(0);
            qint64 n = sqlite3_column_int64(stmt, 1);
            QString funktion = text(2);
            benchmark::DoNotOptimize(tab);
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(funktion);
            ++rows;
        }
        sqlite3_reset(stmt);
        if (rows != rangeRows)
            state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(stmt);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        std::vector<Run> shown;
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                shown.push_back(run);
        ConsoleReporter::ReportRuns(shown);
        for (const Run &run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                const double t = run.GetAdjustedRealTime();
                auto [it, fresh] = times.emplace(run.run_name.function_name, t);
                if (!fresh)
                    it->second = std::min(it->second, t);
            }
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

    auto &t = reporter.times;
    auto ratio = [&](const char *label, const std::string &ours, const std::string &base, const char *limit) {
        if (!t.count(ours) || !t.count(base))
            return;
        std::printf("ratio %s: %.2f (%s)\n", label, t[ours] / t[base], limit);
    };
    ratio("range reader 100,000 of 1,000,000 rows ReadNextInRange/raw range select", "range/reader", "range/raw",
          "limit 2.0");
    ratio("range reader with the caller reading the three fields/raw range select", "range/reader+fields",
          "range/raw", "for information");
    ratio("range reader over a query channel/raw range select", "range/query", "range/raw", "for information");
    fixture().drw->SetActive(false);
    benchmark::Shutdown();
    return 0;
}
