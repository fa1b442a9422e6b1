#pragma once
// Internal: a prepared statement that finalizes itself, the binding of
// values, and the error texts of the layer. Not part of the public API.

#include "database.h"

#include <QHash>
#include <QSet>
#include <sqlite3.h>

namespace platform::db {

// Throws DbError for a failed SQLite call: the engine's message, prefixed by
// what was being done; a busy or locked database says so plainly.
[[noreturn]] void throwSqlite(sqlite3 *db, int rc, const QString &context = {});

bool isBusy(int rc);

// Binds one value: QString as UTF-8 text, integral types and bool as
// integers, QByteArray as blob, dates and times in their stored text forms.
void bindValue(sqlite3_stmt *stmt, int param, const QVariant &value);

// Double quotes, doubled inside: the only way names reach generated SQL.
QString quoteName(const QString &name);

class StatementCache;

class Statement {
public:
    Statement() = default;
    Statement(sqlite3 *db, const QString &sql);
    // Goes back to the cache it came from, else is finalized.
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }

    void bind(int param, const QVariant &value) { bindValue(m_stmt, param, value); }
    void bindAll(const QVariantList &values);
    // True while rows come; false when done; throws DbError on failure.
    bool step();
    void reset();
    int columnCount() const { return sqlite3_column_count(m_stmt); }
    QVariant column(int i) const;  // by storage class
    // The tables the statement reads, as the engine named them to the
    // authorizer while it was prepared (statements of a cache only).
    const QSet<QString> &reads() const { return m_reads; }

private:
    friend class StatementCache;
    void release();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QByteArray m_sql;                      // the cache's key
    std::weak_ptr<StatementCache> m_home;  // the cache it goes back to
    quint64 m_generation = 0;
    QSet<QString> m_reads;
};

// The prepared statements of a connection kept for their next use, by SQL
// text: preparing (parsing, planning) costs more than running most of the
// short statements the framework runs again and again. A statement is lent
// out to one user at a time and comes back reset, without bindings. After a
// schema change the kept ones are finalized, and those lent out are not kept
// when they come back.
class StatementCache : public std::enable_shared_from_this<StatementCache> {
public:
    static constexpr int kLimit = 64;

    explicit StatementCache(sqlite3 *db) : m_db(db) {}
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // A kept statement of the text (reset, no bindings) or a new one;
    // throws DbError like Statement's constructor.
    Statement take(const QString &sql);
    void clear();
    int size() const { return int(m_kept.size()); }

private:
    friend class Statement;
    struct Kept {
        sqlite3_stmt *stmt = nullptr;
        QSet<QString> reads;
        quint64 lastUse = 0;
    };
    void give(Statement &stmt);
    void evictOldest();

    sqlite3 *m_db;
    QMultiHash<QByteArray, Kept> m_kept;
    quint64 m_generation = 0;
    quint64 m_uses = 0;
};

}  // namespace platform::db
