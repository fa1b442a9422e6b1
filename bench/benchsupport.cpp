#include "benchsupport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>

using platform::db::Connection;
using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::IndexDef;
using platform::db::TableDef;

namespace benchsupport {

QString tabName(int t)
{
    return QStringLiteral("T%1").arg(t, 3, 10, QLatin1Char('0'));
}

QString argName(int a)
{
    return QStringLiteral("argument-%1").arg(a, 5, 10, QLatin1Char('0'));
}

TableDef keyedTable(const QString &name, const QList<Field> &fields, int keyFields)
{
    TableDef t;
    t.name = name;
    IndexDef key;
    key.name = QStringLiteral("primary");
    key.primary = key.unique = true;
    for (const Field &field : fields) {
        FieldDef f;
        f.name = field.name;
        f.type = field.type;
        f.size = field.size;
        t.fields.append(f);
        if (key.fields.size() < keyFields)
            key.fields.append(field.name);
    }
    t.indexes.append(key);
    return t;
}

BulkInsert::BulkInsert(Connection &db, const char *sql) : m_db(db)
{
    sqlite3_prepare_v2(db.handle(), sql, -1, &m_stmt, nullptr);
    db.begin();
}

BulkInsert::~BulkInsert()
{
    m_db.commit();
    sqlite3_finalize(m_stmt);
}

void BulkInsert::bindText(int param, const QByteArray &text)
{
    sqlite3_bind_text(m_stmt, param, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void BulkInsert::bindInt(int param, qint64 value)
{
    sqlite3_bind_int64(m_stmt, param, value);
}

void BulkInsert::insert()
{
    sqlite3_step(m_stmt);
    sqlite3_reset(m_stmt);
}

void buildCodeTable(Connection &db)
{
    db.createTable(keyedTable(QStringLiteral("codes"),
                              {{QStringLiteral("tab"), FieldType::String, 5},
                               {QStringLiteral("tab_arg"), FieldType::String, 40},
                               {QStringLiteral("lfdnr"), FieldType::Integer, 0},
                               {QStringLiteral("funktion"), FieldType::String, 240}},
                              3));
    BulkInsert insert(db, "INSERT INTO codes VALUES (?, ?, ?, ?)");
    for (int tb = 0; tb < codeTabs; ++tb) {
        const QByteArray tab = tabName(tb).toUtf8();
        for (int a = 0; a < codeArgsPerTab; ++a) {
            const QByteArray arg = argName(a).toUtf8();
            for (int n = 1; n <= codeNumbersPerArg; ++n) {
                insert.bindText(1, tab);
                insert.bindText(2, arg);
                insert.bindInt(3, n);
                insert.bindText(
                    4, QStringLiteral("Function text of %1 %2 number %3").arg(tabName(tb), argName(a)).arg(n).toUtf8());
                insert.insert();
            }
        }
    }
}

std::vector<QVariantList> randomCodeKeys(int count)
{
    std::mt19937 random(20240229);
    std::uniform_int_distribution<int> tab(0, codeTabs - 1), arg(0, codeArgsPerTab - 1), number(1, codeNumbersPerArg);
    std::vector<QVariantList> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i)
        keys.push_back({tabName(tab(random)), argName(arg(random)), number(random)});
    return keys;
}

RawStatement::RawStatement(Connection &db, const char *sql)
{
    sqlite3_prepare_v2(db.handle(), sql, -1, &m_stmt, nullptr);
}

RawStatement::~RawStatement()
{
    sqlite3_finalize(m_stmt);
}

QString RawStatement::text(int column) const
{
    sqlite3_value *v = sqlite3_column_value(m_stmt, column);
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void readCodeRow(const RawStatement &raw)
{
    QString tab = raw.text(0);
    QString arg = raw.text(1);
    qint64 n = sqlite3_column_int64(raw.get(), 2);
    QString text = raw.text(3);
    benchmark::DoNotOptimize(tab);
    benchmark::DoNotOptimize(arg);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(text);
}

void walkCodesRaw(benchmark::State &state, Connection &db)
{
    RawStatement raw(db, "SELECT tab, tab_arg, lfdnr, funktion FROM codes ORDER BY tab, tab_arg, lfdnr");
    for (auto _ : state) {
        while (sqlite3_step(raw.get()) == SQLITE_ROW)
            readCodeRow(raw);
        sqlite3_reset(raw.get());
    }
}

void findCodesRaw(benchmark::State &state, Connection &db, const std::vector<QVariantList> &keys)
{
    RawStatement raw(db, "SELECT tab, tab_arg, lfdnr, funktion FROM codes WHERE tab = ? AND tab_arg = ? AND lfdnr = ?");
    sqlite3_stmt *stmt = raw.get();
    for (auto _ : state) {
        for (const QVariantList &key : keys) {
            const QByteArray tab = key[0].toString().toUtf8();
            const QByteArray arg = key[1].toString().toUtf8();
            sqlite3_bind_text(stmt, 1, tab.constData(), int(tab.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 2, arg.constData(), int(arg.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(stmt, 3, key[2].toLongLong());
            if (sqlite3_step(stmt) != SQLITE_ROW)
                state.SkipWithError("key not found");
            QString text = raw.text(3);
            benchmark::DoNotOptimize(text);
            sqlite3_reset(stmt);
        }
    }
}

namespace {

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

}  // namespace

void reportPeakGrowth(const char *what, const std::function<qint64()> &walk)
{
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";  // resets the peak to the present size
    }
    const long start = statusKb("VmRSS");
    const long resetPeak = statusKb("VmHWM");
    const qint64 rows = walk();
    const long peak = statusKb("VmHWM");
    std::printf("%s peak RSS growth: %.1f MB over %lld rows (start %.1f MB, peak %.1f MB%s; limit 64 MB)\n", what,
                double(peak - start) / 1024.0, static_cast<long long>(rows), double(start) / 1024.0,
                double(peak) / 1024.0, resetPeak > start + 1024 ? ", peak reset unsupported" : "");
    std::fflush(stdout);
}

void RatioReporter::ReportRuns(const std::vector<Run> &runs)
{
    std::vector<Run> shown;
    for (const Run &run : runs)
        if (run.repetitions <= 1 || run.aggregate_name == "median")
            shown.push_back(run);
    ConsoleReporter::ReportRuns(shown);
    for (const Run &run : runs) {
        if (run.error_occurred)
            continue;
        const bool wanted = m_rank == Rank::Median ? run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"
                                                   : run.run_type == Run::RT_Iteration;
        if (!wanted)
            continue;
        const double t = run.GetAdjustedRealTime();
        keep(run.run_name.function_name, t);
        if (!run.run_name.args.empty())
            keep(run.run_name.function_name + '/' + run.run_name.args, t);
    }
}

void RatioReporter::keep(const std::string &name, double t)
{
    auto [it, fresh] = m_times.emplace(name, t);
    if (!fresh)
        it->second = std::min(it->second, t);
}

double RatioReporter::time(const std::string &name) const
{
    const auto it = m_times.find(name);
    return it == m_times.end() ? 0 : it->second;
}

void RatioReporter::printRatio(const std::string &label, const std::string &ours, const std::string &base,
                               const char *note) const
{
    const double o = time(ours);
    const double b = time(base);
    if (o > 0 && b > 0)
        std::printf("ratio %s: %.2f (%s)\n", label.c_str(), o / b, note);
}

void RatioReporter::printGrowth(const std::string &label, const std::string &ours, const std::string &base,
                                const std::string &small, const std::string &large, const char *note) const
{
    const auto growth = [&](const std::string &name) {
        const double s = time(name + '/' + small);
        const double l = time(name + '/' + large);
        return s > 0 && l > 0 ? l / s : 0.0;
    };
    const double o = growth(ours);
    const double b = growth(base);
    if (o > 0 && b > 0)
        std::printf("ratio %s: %.2f (baseline %.2f; %s)\n", label.c_str(), o, b, note);
}

}  // namespace benchsupport
