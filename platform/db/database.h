#pragma once
// The desktop database engine stand-in over SQLite: aliases, one shared
// connection per database file, the schema catalogue, table cursors that walk
// an index by key values, and query cursors.
//
// Storage rules:
// - Declared column types carry the field types: VARCHAR(n) (String of n),
//   INTEGER, SMALLINT, DOUBLE (Float), CURRENCY, DATE, TIME, TIMESTAMP
//   (DateTime), BOOLEAN, TEXT (Memo), BLOB, FMTMEMO, GRAPHIC, AUTOINC
//   (INTEGER PRIMARY KEY of a rowid table), BYTES(n).
// - Index 0 is the primary key (when the table has one); secondary indexes are
//   named <table>_ix1, <table>_ix2, ... and numbered by those names. Index
//   fields are walked in ascending order.
// - A keyed table is a WITHOUT ROWID table; a table without key a rowid table.
// - Empty text is stored as NULL and read back as empty, except in columns of
//   an index, where it is stored as '' so key order and seeks see it; trailing
//   blanks of text are not kept. Text longer than its size is refused.
// - Dates are stored as 'yyyy-MM-dd', times as 'HH:mm:ss.zzz', timestamps as
//   'yyyy-MM-dd HH:mm:ss.zzz'; Booleans as 0 and 1.
// - Values always go into statements as bound parameters; table and field
//   names are checked against the catalogue and quoted.
// - A table name ending in ".db" names the same table without it.
// - A connection and the cursors on it are used from one thread at a time.
// - A cursor that stopped walking lets go of its running statement after a
//   quarter of a second (when the thread runs an event loop), so that it
//   holds no read snapshot or lock that would hide other users' changes or
//   keep them from writing; its next step seeks again by key (a query cursor
//   runs its select again up to its row).

#include "fieldtype.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>

struct sqlite3;

namespace platform::db {

// Every failure of the layer; message() is the text a user sees.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code) {}
    const QString &message() const { return m_message; }
    int code() const { return m_code; }  // the SQLite result code, 0 for our own checks

private:
    QString m_message;
    int m_code;
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;  // characters of a String, bytes of Bytes; 0 otherwise
    bool required = false;
};

struct IndexDef {
    QString name;        // "primary" for index 0
    QStringList fields;  // in key order
    bool primary = false;
    bool unique = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;  // index 0 is the primary key when there is one
    bool hasPrimaryKey() const { return !indexes.isEmpty() && indexes.first().primary; }
    int fieldIndex(const QString &name) const;  // exact, then in another case (ASCII first); -1
};

// A value written as an SQL literal from which the engine reads the value it
// would be bound as: for statements shown to a user with their values in them.
QString sqlLiteral(const QVariant &value);
// Strips every ".db" ending.
QString baseTableName(const QString &name);
// Text as a text field stores it: without its trailing blanks.
QString cutTrailingBlanks(const QString &text);
// The name with the case of its ASCII letters folded: SQLite tells names
// apart by any other case ("Äpfel" and "äpfel" are two tables).
QString foldAsciiCase(const QString &name);

// Taken from a connection, it differs from the one taken before whenever the
// database may have changed in between: a commit through the connection or
// by another process. Stamps of two connections never compare equal.
struct ChangeStamp {
    quint64 connection = 0;
    qint64 dataVersion = -1;
    qint64 changes = -1;
    quint64 writes = 0;
    bool operator==(const ChangeStamp &) const = default;
};

class Connection {
public:
    // The one connection of this process to a database file (created when
    // missing only when create is true). WAL journal on local file systems,
    // rollback journal on network ones; busy timeout; ATTACH and extension
    // loading refused; double-quoted string literals off; LIKE case-sensitive.
    // After its last user lets go the connection stays open for a few
    // seconds, so that the next user finds it ready.
    static std::shared_ptr<Connection> open(const QString &nativeFile, bool create = false);
    // The connection of an alias of the registry; throws DbError
    // "Unknown alias: <name>" when the registry has none.
    static std::shared_ptr<Connection> openAlias(const QString &alias);
    // The same, or none when the alias is unknown or cannot be opened (for
    // work that is skipped then and reports nothing of its own).
    static std::shared_ptr<Connection> openAliasIfAny(const QString &alias);
    // Closes every cached connection not in use now (tests, and before a
    // database file is replaced or removed).
    static void closeUnused();

    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QString filePath() const;

    // The catalogue: the table's definition (cached; throws DbError
    // "Table does not exist: <name>"), read anew after a schema change by
    // any program. The reference stays valid until the catalogue is
    // invalidated (createTable, dropTable, invalidateCatalogue) or the last
    // user lets go.
    const TableDef &table(const QString &name);
    bool tableExists(const QString &name);
    QStringList tableNames();  // sorted, without SQLite's own tables
    void createTable(const TableDef &def);
    void dropTable(const QString &name);

    // Statements with bound parameters; returns the number of rows changed
    // (by the last statement when the text holds several, which run in turn;
    // the parameters bind to the first).
    int exec(const QString &sql, const QVariantList &params = {});
    // Runs a select and returns all rows (small results only).
    QList<QVariantList> selectAll(const QString &sql, const QVariantList &params = {});

    // Transactions; nested begin() calls are counted.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Grows with every write through this connection; cursors reseek by key
    // when it changed since their last step.
    quint64 writeCount() const;
    void noteWrite();
    // For results kept while the database is unchanged.
    ChangeStamp changeStamp();
    // For results read from one table: unchanged while the database changed
    // only by this connection's row writes to other tables.
    ChangeStamp changeStamp(const QString &table);
    // Forgets cached definitions and prepared statements (schema changes
    // are found without it too).
    void invalidateCatalogue();

    sqlite3 *handle() const;

    // How long a statement waits for another's lock before it fails with
    // "database is locked" (5000 ms unless changed; tests shorten it).
    void setBusyTimeout(int milliseconds);

    struct Private;  // internal

private:
    explicit Connection(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
    friend struct ConnectionAccess;
};

// While it lives, commits on its connection do not wait for the disk
// (synchronous NORMAL instead of FULL): a power cut may lose what they
// wrote, but never damages the database. Meant for records of little
// worth, such as log records. Inside an open transaction it does nothing,
// as the commit that counts comes later.
class QuickCommits {
public:
    explicit QuickCommits(std::shared_ptr<Connection> connection);
    ~QuickCommits();
    QuickCommits(const QuickCommits &) = delete;
    QuickCommits &operator=(const QuickCommits &) = delete;

private:
    std::shared_ptr<Connection> m_connection;
    int m_previous = -1;  // the synchronous level to go back to; -1: none changed
};

// A read and the writes that depend on it, as one transaction: the write
// lock is taken at construction (BEGIN IMMEDIATE), so no other program
// writes between the read and the writes. Inside a transaction the
// connection runs already it does nothing: the outer one decides. Destroyed
// without commit(), it rolls back.
class WriteTransaction {
public:
    explicit WriteTransaction(std::shared_ptr<Connection> connection);  // throws DbError (locked)
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    // Throws DbError when the commit fails; the destructor then rolls back.
    void commit();

private:
    std::shared_ptr<Connection> m_connection;  // null when not ours to end
};

// What table and query cursors share: navigation with beginning and end
// flags as the original data sets set them, fields of the current row, and
// editing (insert, edit, post, cancel, delete).
//
// Flags: first() sets bof, and eof when the result is empty; next() on the
// last row sets eof and stays; prior() on the first row sets bof and stays;
// a successful move clears the other flag. last() sets eof.
class DataSet {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    virtual ~DataSet();

    bool isOpen() const;
    virtual void close();
    State state() const;

    void first();
    void next();
    void prior();
    void last();
    bool bof() const;
    bool eof() const;
    bool isEmpty() const;  // no current row
    // 1-based position in the walk; 0 without row. Counted by steps; after
    // a seek (last, findKey, findNearest, a write) a table cursor counts the
    // rows before the current one on first use.
    int recNo() const;

    const QList<FieldDef> &fields() const;
    int fieldIndex(const QString &name) const;  // -1 when not a field
    // Values of the current row (or the row being edited): QString, qint64,
    // double, bool, QDate, QTime, QDateTime, QByteArray; a null QVariant for
    // NULL. Empty text reads as an empty QString. A stored value that the
    // field's type cannot read (text in a number field, written by another
    // program) comes as it is stored. Throws DbError for an unknown field or
    // without a row.
    QVariant value(int field) const;
    QVariant value(const QString &field) const;

    void insert();  // a new empty row in insert state
    void edit();    // the current row in edit state; throws without row
    // Sets a field of the row being edited or inserted, converted to the
    // field's type; throws DbError on a conversion failure or over-long text.
    void setValue(int field, const QVariant &value);
    void setValue(const QString &field, const QVariant &value);
    // Writes the pending insert or edit; throws DbError (key violation, row
    // changed or deleted by another since it was read, locked database).
    void post();
    void cancel();
    void remove();  // deletes the current row; the next row becomes current

protected:
    DataSet();
    struct Private;
    std::unique_ptr<Private> d;

    // Subclasses provide the walk.
    virtual bool fetchFirst() = 0;
    virtual bool fetchNext() = 0;
    virtual bool fetchPrior() = 0;
    virtual bool fetchLast() = 0;
    virtual void writeRow(bool inserting) = 0;
    virtual void deleteRow() = 0;
    // The position of the current row when steps did not count it.
    virtual int fetchRecNo() const { return 0; }
    // Throws DbError when rows cannot be changed.
    virtual void checkEditable() const {}
    // Ends an edit or insert before the cursor moves: posts a changed row,
    // cancels an unchanged one.
    void checkBrowseMode();
    friend struct DataSetAccess;
};

// Walks a table in the order of its current index by key values: one running
// statement in the walking direction, a new seek by key only when the
// direction changes or rows were written meanwhile. Never loads the table.
class TableCursor : public DataSet {
public:
    TableCursor(std::shared_ptr<Connection> connection, const QString &table);
    ~TableCursor() override;

    void open();  // positions before the first row (no row current)
    void close() override;
    const TableDef &definition() const;

    // 0 the primary key, n the secondary index <table>_ixn.
    void setIndex(int index);
    int index() const;

    // Exact match on the first values.size() fields of the current index;
    // positions on the first matching row and returns true, else keeps the
    // current row and returns false.
    bool findKey(const QVariantList &values);
    // Positions on the first row whose key is >= the values (on the last row
    // when none is).
    void findNearest(const QVariantList &values);

    qint64 recordCount();

protected:
    bool fetchFirst() override;
    bool fetchNext() override;
    bool fetchPrior() override;
    bool fetchLast() override;
    void writeRow(bool inserting) override;
    void deleteRow() override;
    int fetchRecNo() const override;

private:
    struct Cursor;
    std::unique_ptr<Cursor> c;
};

// Runs a statement. Rows of a select over one table can be edited and
// deleted: the row is found again by its primary key (or rowid), and a post
// checks that it still holds the values it was read with.
class QueryCursor : public DataSet {
public:
    explicit QueryCursor(std::shared_ptr<Connection> connection);
    ~QueryCursor() override;

    void setSql(const QString &sql, const QVariantList &params = {});
    QString sql() const;

    // Opens a select (no row current until first()); throws DbError.
    void open();
    void close() override;
    // Executes a statement without result set; returns rows changed.
    int execute();

    // The number of rows of the open result (counted on first use).
    qint64 recordCount();
    // Moves to the first row whose fields begin with (partial) or equal the
    // values; returns false and keeps the row when none does.
    bool locate(const QStringList &fields, const QVariantList &values, bool partial);
    bool editable() const;

protected:
    bool fetchFirst() override;
    bool fetchNext() override;
    bool fetchPrior() override;
    bool fetchLast() override;
    void writeRow(bool inserting) override;
    void deleteRow() override;
    int fetchRecNo() const override;
    void checkEditable() const override;

private:
    struct Cursor;
    std::unique_ptr<Cursor> c;
};

}  // namespace platform::db
