#pragma once
// Internal: the table cursor's walk.
//
// The table cursor walks a table in the order of an index with one running
// statement, and seeks by key values when it must start somewhere else.
//
// The walk order is the index fields followed by the primary key (or the
// rowid), so it is total and every row has one place in it. Starting after
// (or before) a row means a chain of "segments", each one statement that the
// index serves in order without sorting:
//   c1 = k1 AND ... AND c(m-1) = k(m-1) AND cm > km
//   c1 = k1 AND ... AND c(m-2) = k(m-2) AND c(m-1) > k(m-1)
//   ...
//   c1 > k1
// Columns that may hold NULL (which sorts first) get NULL-safe forms: a NULL
// key value becomes IS NULL or IS NOT NULL, and walking backwards the NULLs
// of a column come as a segment of their own after the smaller values.

#include "internal.h"

#include <QHash>
#include <deque>

namespace platform::db {

enum class WalkOp : quint8 { All, Greater, GreaterEq, Less, LessEq, IsNull, IsNotNull };

// One statement of a walk: equality on the first `level - 1` order columns
// and `op` on column `level` (All: no condition on it; level 0: every row).
struct WalkSegment {
    int level = 0;
    WalkOp op = WalkOp::All;
};

struct TableCursor::Cursor final : ParkableCursor {
    std::shared_ptr<Connection> connection;
    Connection::Private *cp = nullptr;
    std::shared_ptr<const TableInfo> info;
    DataSet::Private *d = nullptr;

    int index = 0;
    QList<int> order;          // columns of the select list that make the walk order
    QList<bool> orderNullable;
    int keyLength = 0;         // fields of the index itself
    int columns = 0;           // fields, then the rowid when there is one
    QString selectList;
    QString from;
    QString orderAsc;
    QString orderDesc;

    QHash<quint64, std::shared_ptr<Statement>> segments;
    QHash<QString, std::shared_ptr<Statement>> writes;

    // The walk in progress.
    bool forward = true;
    Statement *running = nullptr;
    std::deque<WalkSegment> pending;
    QVariantList seekKey;  // storage values the segments bind
    quint64 writesSeen = 0;
    bool needSeek = false;
    bool registered = false;
    RowBuffer scratch;

    ~Cursor() override
    {
        if (registered)
            cp->remove(this);
    }

    bool park() override
    {
        if (!running)
            return false;
        running->reset();
        running = nullptr;
        pending.clear();
        needSeek = true;
        return true;
    }

    void stop()
    {
        if (running)
            running->reset();
        running = nullptr;
        pending.clear();
    }

    const QString &columnName(int column) const { return info->columnNames.at(column); }

    bool mustSeek(bool ahead) const
    {
        return needSeek || forward != ahead || writesSeen != cp->writes;
    }

    // The walk (tablewalk.cpp).
    void setOrder(int newIndex);
    std::shared_ptr<const WalkOrder> walkOrder(int newIndex) const;
    // The statement of a segment for the current seek key; cached by shape.
    Statement &segmentStatement(const WalkSegment &s, bool ascending, bool count);
    // The segments after (forward) or before the key, a prefix of the order
    // columns; the key itself is included when inclusive.
    void plan(const QVariantList &key, bool ahead, bool inclusive);
    // The next row of the walk into target; false at its end.
    bool step(RowBuffer &target);
    QVariantList currentKey() const;
    // Whether the row holds the key values in the first order columns, as
    // the engine compares them there (a column declared COLLATE NOCASE
    // holds "a" equal to "A").
    bool holdsKey(const RowBuffer &row, const QVariantList &key);
    // Converts key values of a search to the stored forms of the index fields.
    QVariantList searchKey(const QVariantList &values) const;

    // Rows by identity (tablewrite.cpp).
    QString identityWhere() const;
    // Binds the identity of a row (its rowid or primary key) from storage
    // values of its columns.
    int bindIdentity(Statement &stmt, int param, const QVariantList &columnValues) const;
    Statement &writeStatement(const QString &sql);
    // Reads the row with the given identity into the current row; the walk
    // goes on from it by a new seek.
    bool reread(const QVariantList &columnValues);
    QVariantList rowStorage() const;
};

}  // namespace platform::db
