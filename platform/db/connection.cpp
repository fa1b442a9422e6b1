#include "filesystem.h"
#include "internal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <cctype>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace platform::db {

namespace {

constexpr int defaultBusyTimeoutMs = 5000;

thread_local ReadRecorder *currentRecorder = nullptr;

// The file a path names now: a file replaced or deleted and made anew under
// the same name is another file.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

FileIdentity identityOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino};
}

// ATTACH would let SQL reach any file; extensions would run foreign code.
int authorize(void *, int action, const char *arg1, const char *arg2, const char *, const char *)
{
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return SQLITE_DENY;
    case SQLITE_FUNCTION:
        if (arg2 && sqlite3_stricmp(arg2, "load_extension") == 0)
            return SQLITE_DENY;
        return SQLITE_OK;
    case SQLITE_READ:
        if (currentRecorder && arg1)
            currentRecorder->tables.insert(foldAsciiCase(QString::fromUtf8(arg1)));
        return SQLITE_OK;
    default:
        return SQLITE_OK;
    }
}

// Opening a connection costs its settings, the WAL set-up and, on first
// use, the catalogue; closing the last one on a file checkpoints the WAL.
// So the cache keeps a connection open for a while after its last user let
// go (closeUnused, or idleCloseMs without a user, closes it). Users share a
// handle of their own, whose end marks the connection idle.
struct CacheEntry {
    std::shared_ptr<Connection> kept;
    std::weak_ptr<Connection> users;
    qint64 idleSince = -1;  // steady clock ms; -1 while in use
    FileIdentity file;
};

std::atomic<bool> cacheGone{false};

std::shared_ptr<Connection> userHandle(const std::shared_ptr<Connection> &connection);

struct ConnectionCache {
    std::mutex mutex;
    std::map<QString, CacheEntry> open;  // by canonical path
    QHash<QString, QString> spellings;    // paths as given, to their canonical paths
    QElapsedTimer clock;
    int idleCloseMs = 5000;
    QPointer<QTimer> sweeper;  // on the application's thread, parented to it

    ConnectionCache() { clock.start(); }
    ~ConnectionCache() { cacheGone = true; }

    // Takes out the connections idle since the limit or before (all idle
    // ones without limit); the caller lets them go outside the lock.
    std::vector<std::shared_ptr<Connection>> takeIdle(std::optional<qint64> limit)
    {
        std::vector<std::shared_ptr<Connection>> closing;
        for (auto it = open.begin(); it != open.end();) {
            const CacheEntry &e = it->second;
            if (e.users.expired() && e.idleSince >= 0 && (!limit || e.idleSince <= *limit)) {
                closing.push_back(e.kept);
                it = open.erase(it);
            } else {
                ++it;
            }
        }
        return closing;
    }
    // The connection of an entry for a new user: the one in use, or the
    // idle one taken up again while its file is the one it opened; else the
    // entry goes (null).
    std::shared_ptr<Connection> takeUp(std::map<QString, CacheEntry>::iterator it, const FileIdentity &file,
                                       std::vector<std::shared_ptr<Connection>> &closing)
    {
        CacheEntry &entry = it->second;
        if (auto existing = entry.users.lock())
            return existing;
        if (entry.file == file) {
            std::shared_ptr<Connection> handle = userHandle(entry.kept);
            entry.users = handle;
            entry.idleSince = -1;
            ConnectionAccess::of(*entry.kept).resume();
            return handle;
        }
        closing.push_back(entry.kept);  // the file is not the one it opened
        open.erase(it);
        return nullptr;
    }
    void remember(const QString &spelling, const QString &path)
    {
        if (spellings.size() >= 256)
            spellings.clear();
        spellings.insert(spelling, path);
    }
    bool anyIdle() const
    {
        return std::any_of(open.begin(), open.end(), [](const auto &entry) { return entry.second.idleSince >= 0; });
    }
};

ConnectionCache &cache()
{
    static ConnectionCache c;
    return c;
}

void sweepIdle();

// Runs on the application's thread: checks again when the oldest idle
// connection reaches the limit.
void armSweeper()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || cacheGone)
        return;
    auto &c = cache();
    if (!c.sweeper) {
        c.sweeper = new QTimer(app);
        c.sweeper->setSingleShot(true);
        QObject::connect(c.sweeper, &QTimer::timeout, sweepIdle);
    }
    if (!c.sweeper->isActive() || c.sweeper->remainingTime() > c.idleCloseMs)
        c.sweeper->start(c.idleCloseMs);
}

void sweepIdle()
{
    auto &c = cache();
    std::vector<std::shared_ptr<Connection>> closing;
    bool more = false;
    {
        std::lock_guard lock(c.mutex);
        closing = c.takeIdle(c.clock.elapsed() - c.idleCloseMs);
        more = c.anyIdle();
    }
    closing.clear();
    if (more)
        armSweeper();
}

// The last user of a connection let go: it stays open, without transaction,
// until it is used again or closed as idle.
void released(const std::shared_ptr<Connection> &connection)
{
    if (cacheGone)
        return;
    auto &c = cache();
    {
        std::lock_guard lock(c.mutex);
        auto it = c.open.find(connection->filePath());
        if (it == c.open.end() || it->second.kept != connection || !it->second.users.expired())
            return;  // closed meanwhile, or in use again
        ConnectionAccess::of(*connection).suspend();
        it->second.idleSince = c.clock.elapsed();
    }
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread())
        armSweeper();
    else
        QMetaObject::invokeMethod(app, armSweeper, Qt::QueuedConnection);
}

// A handle for the users of a connection; it keeps the connection alive.
std::shared_ptr<Connection> userHandle(const std::shared_ptr<Connection> &connection)
{
    return std::shared_ptr<Connection>(connection.get(), [connection](Connection *) { released(connection); });
}

// The canonical path of an existing file, or of a new file in an existing
// directory; empty when the directory does not exist.
QString canonicalPath(const QString &file)
{
    const QFileInfo info(file);
    if (info.exists())
        return info.canonicalFilePath();
    const QString dir = info.absoluteDir().canonicalPath();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + info.fileName();
}

void configure(sqlite3 *db, const QString &path)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, defaultBusyTimeoutMs);
    const int off = 0;
    const int on = 1;
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, off, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, off, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, off, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, on, nullptr);
    sqlite3_set_authorizer(db, authorize, nullptr);

    const bool network = isOnNetworkFileSystem(QFileInfo(path).absolutePath());
    const char *pragmas[] = {
        network ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL",
        "PRAGMA case_sensitive_like=ON",
    };
    for (const char *pragma : pragmas) {
        char *error = nullptr;
        const int rc = sqlite3_exec(db, pragma, nullptr, nullptr, &error);
        sqlite3_free(error);
        if (rc != SQLITE_OK)
            throwSqlite(db, rc, QStringLiteral("Opening database %1").arg(path));
    }
}

}  // namespace

ReadRecorder::ReadRecorder() : m_previous(currentRecorder)
{
    currentRecorder = this;
}

ReadRecorder::~ReadRecorder()
{
    currentRecorder = m_previous;
}

std::shared_ptr<Connection> Connection::open(const QString &nativeFile, bool create)
{
    if (nativeFile.isEmpty())
        throw DbError(QStringLiteral("No database file given"));
    auto &c = cache();
    std::vector<std::shared_ptr<Connection>> closing;  // closed after the lock is released
    {
        // A spelling given before needs no resolving while the file it
        // names is the one its connection opened.
        std::lock_guard lock(c.mutex);
        closing = c.takeIdle(c.clock.elapsed() - c.idleCloseMs);
        if (const auto known = c.spellings.constFind(nativeFile); known != c.spellings.constEnd()) {
            const auto it = c.open.find(known.value());
            const FileIdentity file = identityOf(nativeFile);
            if (it != c.open.end() && file.inode != 0 && file == it->second.file) {
                if (std::shared_ptr<Connection> connection = c.takeUp(it, file, closing))
                    return connection;
            }
        }
    }
    const QString path = canonicalPath(nativeFile);
    if (path.isEmpty() || (!create && !QFileInfo::exists(path)))
        throw DbError(QStringLiteral("Database file does not exist: %1").arg(nativeFile));
    // SQLite would take an empty file (a copy or a write cut short) for a new
    // database and write one into it, which hides that the data is gone.
    if (!create && QFileInfo(path).isFile() && QFileInfo(path).size() == 0)
        throw DbError(QStringLiteral("Database file is empty: %1").arg(nativeFile));

    std::lock_guard lock(c.mutex);
    c.remember(nativeFile, path);
    if (auto it = c.open.find(path); it != c.open.end()) {
        if (std::shared_ptr<Connection> connection = c.takeUp(it, identityOf(path), closing))
            return connection;
    }

    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString engine = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DbError(QStringLiteral("Cannot open database %1: %2").arg(path, engine), rc);
    }
    static std::atomic<quint64> serials{0};
    auto d = std::make_unique<Private>();
    d->serial = ++serials;
    d->path = path;
    d->db = db;
    d->statements = std::make_shared<StatementCache>(db);
    try {
        configure(db, path);
    } catch (...) {
        sqlite3_close_v2(db);
        d->db = nullptr;
        throw;
    }
    std::shared_ptr<Connection> connection(new Connection(std::move(d)));
    CacheEntry &entry = c.open[path];
    entry.kept = connection;
    entry.file = identityOf(path);
    std::shared_ptr<Connection> handle = userHandle(connection);
    entry.users = handle;
    return handle;
}

void Connection::closeUnused()
{
    auto &c = cache();
    std::vector<std::shared_ptr<Connection>> closing;
    {
        std::lock_guard lock(c.mutex);
        closing = c.takeIdle(std::nullopt);
    }
}

void setIdleCloseTime(int milliseconds)
{
    auto &c = cache();
    std::lock_guard lock(c.mutex);
    c.idleCloseMs = milliseconds;
}

QVariant Connection::Private::schemaVersion()
{
    try {
        Statement version = prepare(QStringLiteral("PRAGMA schema_version"));
        return version.step() ? version.column(0) : QVariant();
    } catch (const DbError &) {
        return {};  // unknown: the catalogue is read anew
    }
}

void Connection::Private::suspend()
{
    if (depth > 0)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    depth = 0;
    rollbackOnly = false;
    catalogueVersion = QVariant();
    replaced.clear();  // no user is left to hold a description
}

// The busy timeout starts as for a new connection. (A schema changed
// meanwhile is found where a table is looked up.)
void Connection::Private::resume()
{
    sqlite3_busy_timeout(db, defaultBusyTimeoutMs);
}

Connection::Connection(std::unique_ptr<Private> p) : d(std::move(p)) {}

Connection::~Connection()
{
    if (d->depth > 0)
        sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
    d->statements.reset();
    // close_v2 waits for statements that cursors still hold.
    sqlite3_close_v2(d->db);
}

QString Connection::filePath() const
{
    return d->path;
}

sqlite3 *Connection::handle() const
{
    return d->db;
}

void Connection::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(d->db, milliseconds);
}

namespace {

// The first word of a statement's text, upper-cased, after blanks and comments.
QByteArray leadingKeyword(const char *text)
{
    QByteArrayView rest(text ? text : "");
    for (;;) {
        rest = rest.trimmed();
        if (rest.startsWith("--")) {
            const qsizetype eol = rest.indexOf('\n');
            rest = eol < 0 ? QByteArrayView() : rest.sliced(eol + 1);
        } else if (rest.startsWith("/*")) {
            const qsizetype close = rest.indexOf("*/");
            rest = close < 0 ? QByteArrayView() : rest.sliced(close + 2);
        } else {
            break;
        }
    }
    qsizetype n = 0;
    while (n < rest.size() && std::isalpha(static_cast<unsigned char>(rest.at(n))))
        ++n;
    return rest.first(n).toByteArray().toUpper();
}

// Statements that handle transactions themselves or cannot run inside one.
bool needsOwnTransactionState(sqlite3_stmt *stmt)
{
    static const QByteArrayList words{"BEGIN", "COMMIT",  "END",    "ROLLBACK", "SAVEPOINT",
                                      "RELEASE", "PRAGMA", "VACUUM", "ATTACH",  "DETACH"};
    return words.contains(leadingKeyword(sqlite3_sql(stmt)));
}

bool onlyBlanks(const char *from, const char *end)
{
    for (; from < end; ++from)
        if (!std::isspace(static_cast<unsigned char>(*from)) && *from != ';')
            return false;
    return true;
}

}  // namespace

// A script of several statements runs as a whole: when one fails, those run
// before it are taken back, so a failure reported leaves nothing half done.
// A statement that handles transactions itself (or cannot run inside one)
// ends that: what ran before it is kept, and the script goes on as written.
int Connection::Private::run(const QString &sql, const QVariantList &params)
{
    const QByteArray text = sql.toUtf8();
    const char *rest = text.constData();
    const char *end = rest + text.size();
    int changes = 0;
    bool first = true;
    bool wrapped = false;     // the script's savepoint is open
    bool ownControl = false;  // the script handles transactions itself
    bool inTransaction = false;  // before the statement that ran last
    const auto release = [&] {
        if (!wrapped)
            return;
        const int rc = sqlite3_exec(db, "RELEASE voxa_script", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throwSqlite(db, rc, QStringLiteral("Release"));
        wrapped = false;
    };
    try {
        while (rest < end) {
            sqlite3_stmt *raw = nullptr;
            const char *tail = nullptr;
            const int rc = sqlite3_prepare_v2(db, rest, int(end - rest), &raw, &tail);
            if (rc != SQLITE_OK)
                throwSqlite(db, rc);
            rest = tail;
            if (!raw)
                continue;  // only blanks or a comment were left
            struct Owner {
                sqlite3_stmt *s;
                ~Owner() { sqlite3_finalize(s); }
            } owner{raw};
            if (needsOwnTransactionState(raw)) {
                ownControl = true;
                release();
                if (leadingKeyword(sqlite3_sql(raw)) == "ROLLBACK")
                    catalogueVersion = QVariant();
            } else if (!wrapped && !ownControl && !onlyBlanks(rest, end) && sqlite3_get_autocommit(db)) {
                const int opened = sqlite3_exec(db, "SAVEPOINT voxa_script", nullptr, nullptr, nullptr);
                if (opened != SQLITE_OK)
                    throwSqlite(db, opened, QStringLiteral("Savepoint"));
                wrapped = true;
            }
            const bool readOnly = sqlite3_stmt_readonly(raw);
            if (first) {
                const int expected = sqlite3_bind_parameter_count(raw);
                if (params.size() > expected)
                    throw DbError(QStringLiteral("The statement takes %1 parameters, %2 were given")
                                      .arg(expected)
                                      .arg(params.size()));
                for (int i = 0; i < params.size(); ++i)
                    bindValue(raw, i + 1, params.at(i));
            }
            first = false;
            inTransaction = !sqlite3_get_autocommit(db);
            // Each statement on its own gets the retry after a busy failure, so
            // statements of a script that ran already do not run twice.
            write([&] {
                sqlite3_reset(raw);
                int step;
                while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
                }
                if (step != SQLITE_DONE)
                    throwSqlite(db, step);
            });
            if (!readOnly) {
                changes = sqlite3_changes(db);
                ++writes;
            }
        }
        release();
    } catch (...) {
        if (wrapped) {
            sqlite3_exec(db, "ROLLBACK TO voxa_script", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "RELEASE voxa_script", nullptr, nullptr, nullptr);
            ++writes;
            catalogueVersion = QVariant();
        } else if (inTransaction && sqlite3_get_autocommit(db)) {
            catalogueVersion = QVariant();  // the database rolled the transaction back
        }
        throw;
    }
    return changes;
}

int Connection::exec(const QString &sql, const QVariantList &params)
{
    return d->run(sql, params);
}

QList<QVariantList> Connection::selectAll(const QString &sql, const QVariantList &params)
{
    Statement stmt = d->prepare(sql);
    stmt.bindAll(params);
    QList<QVariantList> rows;
    const int n = stmt.columnCount();
    while (stmt.step()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(stmt.column(i));
        rows.append(row);
    }
    if (!sqlite3_stmt_readonly(stmt.get()))
        noteWrite();
    return rows;
}

void Connection::Private::armIdle()
{
    idleArmed = true;
    if (!QCoreApplication::instance())
        return;  // no event loop to come back
    if (!idleTimer) {
        idleTimer = std::make_unique<QTimer>();
        idleTimer->callOnTimeout([this] { idleTick(); });
    }
    stepsAtTick = steps;
    idleTimer->start(idleMs);
}

void Connection::Private::idleTick()
{
    if (steps != stepsAtTick) {
        stepsAtTick = steps;
        return;  // still walking
    }
    idleTimer->stop();
    idleArmed = false;
    if (depth == 0)
        parkAll();
}

bool Connection::Private::parkAll()
{
    bool any = false;
    for (ParkableCursor *cursor : cursors)
        any = cursor->park() || any;
    return any;
}

void Connection::begin()
{
    if (d->depth == 0) {
        // IMMEDIATE takes the write lock now, so the transaction cannot fail
        // later on a snapshot that another process has outdated.
        // Taking the lock changes no row: it counts as no write, so what
        // the caches hold stays valid.
        const quint64 writes = d->writes;
        d->run(QStringLiteral("BEGIN IMMEDIATE"), {});
        d->writes = writes;
        d->rollbackOnly = false;
    }
    ++d->depth;
}

void Connection::commit()
{
    if (d->depth == 0)
        throw DbError(QStringLiteral("Commit without a transaction"));
    if (d->depth > 1) {
        --d->depth;
        return;
    }
    if (d->rollbackOnly) {
        d->depth = 0;
        d->rollbackOnly = false;
        sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
        ++d->writes;
        d->catalogueVersion = QVariant();
        throw DbError(QStringLiteral("The transaction was rolled back by an inner rollback"));
    }
    // A write that failed with a full disk or an I/O error can make SQLite
    // end the transaction itself: nothing of it was stored.
    if (sqlite3_get_autocommit(d->db)) {
        d->depth = 0;
        d->rollbackOnly = false;
        ++d->writes;
        d->catalogueVersion = QVariant();
        throw DbError(QStringLiteral("The transaction was rolled back by the database after a failed write"
                                     " (full disk or I/O error); nothing of it was stored"));
    }
    // A failed COMMIT (busy) leaves the transaction open for another try.
    d->run(QStringLiteral("COMMIT"), {});
    d->depth = 0;
}

void Connection::rollback()
{
    if (d->depth == 0)
        return;
    if (d->depth > 1) {
        --d->depth;
        d->rollbackOnly = true;
        return;
    }
    d->depth = 0;
    d->rollbackOnly = false;
    // Also when the database ended the transaction itself already.
    d->catalogueVersion = QVariant();
    if (!sqlite3_get_autocommit(d->db)) {
        const int rc = sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
        ++d->writes;
        if (rc != SQLITE_OK)
            throwSqlite(d->db, rc, QStringLiteral("Rollback"));
    }
}

bool Connection::inTransaction() const
{
    return d->depth > 0;
}

quint64 Connection::writeCount() const
{
    return d->writes;
}

void Connection::noteWrite()
{
    ++d->writes;
}

ChangeStamp Connection::changeStamp()
{
    ChangeStamp stamp;
    stamp.connection = d->serial;
    stamp.writes = d->writes;
    stamp.changes = sqlite3_total_changes64(d->db);
    // A running statement holds a read snapshot in which other programs'
    // commits stay unseen: cursors let theirs go (they seek again by key).
    // A snapshot that stays (a transaction, a statement mid-step) gives a
    // stamp that matches no other.
    static qint64 unsettled = -1;
    if (d->depth == 0)
        d->parkAll();
    bool settled = d->depth == 0;
    for (sqlite3_stmt *s = sqlite3_next_stmt(d->db, nullptr); s && settled; s = sqlite3_next_stmt(d->db, s))
        settled = !sqlite3_stmt_busy(s);
    if (!settled) {
        stamp.dataVersion = --unsettled;
        return stamp;
    }
    Statement version = d->prepare(QStringLiteral("PRAGMA data_version"));
    if (version.step())
        stamp.dataVersion = version.column(0).toLongLong();
    return stamp;
}

ChangeStamp Connection::changeStamp(const QString &table)
{
    ChangeStamp stamp = changeStamp();
    // Rows are counted by table only for tables: what a view shows changes
    // with writes to the tables beneath it.
    if (!tableExists(table))
        return stamp;
    stamp.changes -= d->attributedChanges;
    stamp.writes = stamp.writes - d->attributedWrites + d->tableWrites.value(foldAsciiCase(baseTableName(table)));
    return stamp;
}

WriteTransaction::WriteTransaction(std::shared_ptr<Connection> connection)
{
    if (!connection || connection->inTransaction())
        return;
    connection->begin();
    m_connection = std::move(connection);
}

WriteTransaction::~WriteTransaction()
{
    if (!m_connection)
        return;
    try {
        m_connection->rollback();
    } catch (const DbError &) {
    }
}

void WriteTransaction::commit()
{
    if (!m_connection)
        return;
    m_connection->commit();
    m_connection.reset();
}

QuickCommits::QuickCommits(std::shared_ptr<Connection> connection) : m_connection(std::move(connection))
{
    if (!m_connection || m_connection->inTransaction() || !sqlite3_get_autocommit(m_connection->handle()))
        return;
    Connection::Private &d = ConnectionAccess::of(*m_connection);
    try {
        Statement level = d.prepare(QStringLiteral("PRAGMA synchronous"));
        if (!level.step())
            return;
        const int previous = level.column(0).toInt();
        if (previous <= 1)
            return;  // quick already
        Statement quick = d.prepare(QStringLiteral("PRAGMA synchronous=NORMAL"));
        quick.step();
        m_previous = previous;
    } catch (const DbError &) {
        // Then commits wait for the disk as always.
    }
}

QuickCommits::~QuickCommits()
{
    if (m_previous < 0)
        return;
    try {
        Statement back = ConnectionAccess::of(*m_connection)
                             .prepare(m_previous == 2 ? QStringLiteral("PRAGMA synchronous=FULL")
                                                      : QStringLiteral("PRAGMA synchronous=EXTRA"));
        back.step();
    } catch (const DbError &) {
    }
}

}  // namespace platform::db
