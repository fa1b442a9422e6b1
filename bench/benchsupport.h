#pragma once
// What the benchmarks share: the code table of 1,000,000 rows and its random
// keys, bulk inserts, the raw prepared statements of the baselines, the peak
// memory growth of a walk, and the "ratio <name>: ours/baseline" lines.

#include "platform/db/database.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

// The code table: 100 table codes of 100 arguments of 100 numbers.
constexpr int codeTabs = 100;
constexpr int codeArgsPerTab = 100;
constexpr int codeNumbersPerArg = 100;
constexpr qint64 codeRowCount = qint64(codeTabs) * codeArgsPerTab * codeNumbersPerArg;

// "T000" ... "T099"; "argument-00000" ...
QString tabName(int t);
QString argName(int a);

struct Field {
    QString name;
    platform::db::FieldType type;
    int size;
};

// A table of the fields whose first keyFields make its primary key.
platform::db::TableDef keyedTable(const QString &name, const QList<Field> &fields, int keyFields);

// Rows written through one prepared statement in one transaction, committed
// at the end of the scope.
class BulkInsert {
public:
    BulkInsert(platform::db::Connection &db, const char *sql);
    ~BulkInsert();
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    void bindText(int param, const QByteArray &text);
    void bindInt(int param, qint64 value);
    // Writes the row bound so far.
    void insert();

private:
    platform::db::Connection &m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// Creates the code table "codes" (tab, tab_arg, lfdnr, funktion; key: the
// first three) and fills it.
void buildCodeTable(platform::db::Connection &db);

// Existing keys of the code table (tab, argument, number) in random order,
// the same in every run.
std::vector<QVariantList> randomCodeKeys(int count);

// A prepared statement on the layer's own connection: the baselines.
class RawStatement {
public:
    RawStatement(platform::db::Connection &db, const char *sql);
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    // One call into the engine a column, as the layer itself reads.
    QString text(int column) const;

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// Reads the four columns of a code-table row into the values a caller gets.
void readCodeRow(const RawStatement &raw);

// The baselines on the code table: every row in key order, and each key of
// the list through an indexed select.
void walkCodesRaw(benchmark::State &state, platform::db::Connection &db);
void findCodesRaw(benchmark::State &state, platform::db::Connection &db, const std::vector<QVariantList> &keys);

// Prints the peak resident memory growth while walk runs: "<what> peak RSS
// growth: ..." with the rows it walked.
void reportPeakGrowth(const char *what, const std::function<qint64()> &walk);

// The console output (only the medians where runs repeat), and the fastest
// time of each benchmark, since other load on the machine only ever adds
// time; or, when asked, the median of its repetitions. A benchmark run with
// arguments is also known by "<name>/<arguments>".
class RatioReporter : public benchmark::ConsoleReporter {
public:
    enum class Rank { Fastest, Median };
    explicit RatioReporter(Rank rank = Rank::Fastest) : m_rank(rank) {}

    void ReportRuns(const std::vector<Run> &runs) override;
    // "ratio <label>: <ours/base> (<note>)"; nothing when either did not run.
    void printRatio(const std::string &label, const std::string &ours, const std::string &base,
                    const char *note) const;
    // "ratio <label>: <growth of ours> (baseline <growth of base>; <note>)",
    // a growth being a benchmark's time at the large argument over its time
    // at the small one; nothing when one of them did not run.
    void printGrowth(const std::string &label, const std::string &ours, const std::string &base,
                     const std::string &small, const std::string &large, const char *note) const;

private:
    double time(const std::string &name) const;  // 0 when it did not run
    void keep(const std::string &name, double t);

    Rank m_rank;
    std::map<std::string, double> m_times;
};

}  // namespace benchsupport
