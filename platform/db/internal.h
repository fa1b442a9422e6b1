#pragma once
// Internal: what the parts of the layer share behind the public API.

#include "database.h"
#include "statement.h"

#include <QHash>
#include <QSet>
#include <QTimer>
#include <deque>
#include <string>
#include <vector>

namespace platform::db {

// The order a table cursor walks an index in (tablewalk.cpp).
struct WalkOrder {
    QList<int> order;  // columns of the select list
    QList<bool> nullable;
    int keyLength = 0;  // fields of the index itself
    QString asc;
    QString desc;
};

// A table of the catalogue with what the cursors need beyond the TableDef.
struct TableInfo {
    TableDef def;
    QString rowidName;          // a name of the rowid no column hides; empty for WITHOUT ROWID
    QList<bool> notNull;        // per field: NULL impossible (NOT NULL or key of a WITHOUT ROWID table)
    QList<bool> indexText;      // per field: a text column of some index ('' instead of NULL)
    int rowidAliasField = -1;   // the INTEGER PRIMARY KEY column of a rowid table
    bool hasRowid() const { return !rowidName.isEmpty(); }

    // What every cursor on the table writes into its statements, made once.
    QString quotedName;
    QStringList columnNames;  // quoted fields, then the rowid when there is one
    QString selectList;       // the column names joined
    // By index number, worked out on first use (the connection is used
    // from one thread at a time).
    mutable QHash<int, std::shared_ptr<const WalkOrder>> walkOrders;
};

// Declared type text <-> field type and size.
FieldDef parseDeclaredType(const QString &name, const QString &declared);
QString declaredType(const FieldDef &field);  // throws DbError for types without storage

// Something that keeps a statement running on the connection and can let it
// go (reset it) on request, to be found again by its position later.
class ParkableCursor {
public:
    virtual ~ParkableCursor() = default;
    virtual bool park() = 0;  // true when a statement was running
};

struct Connection::Private {
    QString path;
    sqlite3 *db = nullptr;
    std::shared_ptr<StatementCache> statements;
    QHash<QString, std::shared_ptr<const TableInfo>> catalogue;  // key: base name, ASCII case folded
    // The schema version the catalogue was read at: every schema change, by
    // SQL of this connection or by another program, gives a new one. A
    // rollback makes it unknown: it takes the version back, which a later
    // change could give again to another schema.
    QVariant catalogueVersion;
    // Descriptions put aside when the schema changed: what table() handed
    // out stays valid until an explicit invalidation or the last user lets
    // go (the last few only, when the schema changes again and again).
    std::deque<std::shared_ptr<const TableInfo>> replaced;
    int depth = 0;
    bool rollbackOnly = false;
    quint64 writes = 0;
    // Row writes that changed their own table only, counted by table
    // (base name, ASCII case folded), for stamps of one table: a write to one table
    // leaves what was read from the others valid. Their changes and writes
    // are counted apart from the rest, which changes every table's stamp.
    QHash<QString, quint64> tableWrites;
    quint64 attributedWrites = 0;
    qint64 attributedChanges = 0;
    quint64 serial = 0;  // tells this connection from earlier ones on the file
    std::vector<ParkableCursor *> cursors;

    // Idle release: a statement left running keeps a read snapshot open, so
    // other users' changes stay unseen by every channel on the file, the WAL
    // cannot be checkpointed and, with a rollback journal, other writers are
    // locked out. When no cursor stepped for idleMs, the running statements
    // are let go (the cursors seek again by key). Needs an event loop; a
    // program without one keeps its statements until they end.
    int idleMs = 250;
    quint64 steps = 0;
    quint64 stepsAtTick = 0;
    bool idleArmed = false;
    std::unique_ptr<QTimer> idleTimer;
    // A cursor got a row from a running statement.
    void stepped()
    {
        ++steps;
        if (!idleArmed)
            armIdle();
    }
    void armIdle();
    void idleTick();

    // The cache keeps a connection open after its last user let go.
    QVariant schemaVersion();
    void suspend();  // the last user let go: no transaction stays open
    void resume();   // a new first user

    // A prepared statement of the text, kept for the next user when it is
    // let go.
    Statement prepare(const QString &sql) { return statements->take(sql); }
    void forgetSchema();  // the catalogue and the kept statements
    // Forgets them when the schema changed since the catalogue was read:
    // checked where a table is looked up, not in the steps of a walk.
    void followSchema();

    std::shared_ptr<const TableInfo> info(const QString &name);
    void add(ParkableCursor *cursor) { cursors.push_back(cursor); }
    void remove(ParkableCursor *cursor) { std::erase(cursors, cursor); }
    bool parkAll();
    // Runs a write; when it fails on a busy or outdated snapshot while our
    // own cursors held statements open, lets them go and tries once more.
    template <typename F>
    auto write(F &&fn)
    {
        try {
            return fn();
        } catch (const DbError &e) {
            if (!isBusy(e.code()) || depth > 0 || !parkAll())
                throw;
        }
        return fn();
    }
    int run(const QString &sql, const QVariantList &params);
};

struct ConnectionAccess {
    static Connection::Private &of(Connection &c) { return *c.d; }
};

// How long a connection without users stays open (5000 ms unless changed).
void setIdleCloseTime(int milliseconds);

// One row as read from a statement: values by storage class, text and blob
// bytes in one buffer that keeps its capacity from row to row.
struct RawValue {
    int type = SQLITE_NULL;
    qint64 i = 0;
    double d = 0;
    size_t offset = 0;
    int length = 0;
};

class RowBuffer {
public:
    // Columns 0..columns-1; with rotate r the first r columns go last.
    void capture(sqlite3_stmt *stmt, int columns, int rotate = 0);
    void setStorage(const QVariantList &values);  // from storage values
    int size() const { return int(m_cols.size()); }
    const RawValue &raw(int i) const { return m_cols[size_t(i)]; }
    const char *data(int i) const { return m_bytes.data() + m_cols[size_t(i)].offset; }
    QVariant storage(int i) const;  // qint64, double, QString, QByteArray or null
    void bind(sqlite3_stmt *stmt, int param, int column) const;
    bool isNull(int i) const { return m_cols[size_t(i)].type == SQLITE_NULL; }

private:
    std::vector<RawValue> m_cols;
    std::string m_bytes;
};

// The field of the name in fields: the one of that name, else of that name
// in another case; -1 when none.
int fieldIndexIn(const QList<FieldDef> &fields, const QString &name);
// The storage form of a value for a field (see the header of database.h);
// indexText stores empty text as ''. A search value is not checked against
// the field size (it simply finds nothing).
QVariant toStorage(const FieldDef &field, const QVariant &value, bool indexText, bool search = false);
// The value a field reads back as.
QVariant fromRaw(const FieldDef &field, const RawValue &raw, const char *data);
QVariant fromStorage(const FieldDef &field, const QVariant &storage);
// A whole number kept as written for a floating-point field, which a
// column of real affinity stores rounded to a double: the storage value
// becomes that double (true), so the row is found again by it.
bool roundedAsStored(const FieldDef &field, QVariant &storage);

struct DataSet::Private {
    bool open = false;
    State state = State::Inactive;
    QList<FieldDef> fields;
    QList<bool> indexText;
    RowBuffer row;
    bool hasRow = false;
    bool bof = false;
    bool eof = false;
    mutable int recNo = 0;
    mutable bool recNoKnown = true;
    QVariantList editValues;  // storage values of the row being edited
    std::vector<char> modified;
    RowBuffer original;  // the row as read when edit() began

    // Values are converted when asked for, not kept: a walk that reads each
    // value once pays for no cache.
    void rowChanged() {}
};

struct DataSetAccess {
    static DataSet::Private &of(DataSet &ds) { return *ds.d; }
};

// While alive, records the tables that statements prepared on this thread
// read (the authorizer sees every column a statement reads).
class ReadRecorder {
public:
    ReadRecorder();
    ~ReadRecorder();
    ReadRecorder(const ReadRecorder &) = delete;
    ReadRecorder &operator=(const ReadRecorder &) = delete;
    QSet<QString> tables;

private:
    ReadRecorder *m_previous;
};

// Texts of values for messages.
QString describeValues(const QVariantList &values);

}  // namespace platform::db

namespace platform::db {

// Runs a bound write statement for a row of a table: retries once after
// letting our cursors' statements go when the database was busy, turns a
// key violation into "Key violation in table <t>: <key values>" (values of
// the key the row would have had, taken from fieldValues, one per field),
// and counts the write. Returns the rows changed.
int runRowWrite(Connection::Private &cp, Statement &stmt, const TableInfo &info, const QVariantList &fieldValues);
// Runs an insert as runRowWrite does; an insert the database ignored (a
// table or key declared ON CONFLICT IGNORE, a trigger's RAISE(IGNORE))
// wrote no row and throws, so the post does not take another row for it.
void runRowInsert(Connection::Private &cp, Statement &stmt, const TableInfo &info, const QVariantList &fieldValues);

// Rethrows the failure being handled of a statement on a table as the cursor
// opened it; when the table no longer has those columns (or is gone), with
// a message that says so.
[[noreturn]] void rethrowForChangedTable(Connection::Private &cp, const TableInfo &opened, const DbError &error);

// Field values compared the way the engine compares them in a key.
bool sameKeyValue(const RawValue &raw, const char *data, const QVariant &storage);

}  // namespace platform::db
