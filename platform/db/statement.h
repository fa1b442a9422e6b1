#pragma once
// Internal: a prepared statement that finalizes itself, the binding of
// values, and the error texts of the layer. Not part of the public API.

#include "database.h"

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

class Statement {
public:
    Statement() = default;
    Statement(sqlite3 *db, const QString &sql);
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

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

}  // namespace platform::db
