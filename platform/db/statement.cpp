#include "statement.h"

#include "internal.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace platform::db {

bool isBusy(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

void throwSqlite(sqlite3 *db, int rc, const QString &context)
{
    const QString engine = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    QString text;
    if (isBusy(rc)) {
        const char *file = db ? sqlite3_db_filename(db, "main") : nullptr;
        text = QStringLiteral("The database is locked by another user or program (%1): %2")
                   .arg(file ? QString::fromUtf8(file) : QString(), engine);
    } else {
        text = engine;
    }
    if (!context.isEmpty())
        text = context + QStringLiteral(": ") + text;
    throw DbError(text, rc);
}

QString quoteName(const QString &name)
{
    QString q;
    q.reserve(name.size() + 2);
    q += QLatin1Char('"');
    for (const QChar c : name) {
        if (c == QLatin1Char('"'))
            q += QLatin1Char('"');
        q += c;
    }
    q += QLatin1Char('"');
    return q;
}

namespace {

// The one form in which a value goes to the engine: the binder binds it, and
// the literal writer writes it out so that the engine reads the same value.
struct BoundForm {
    enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;  // UTF-8 text or blob bytes
};

BoundForm boundForm(const QVariant &value)
{
    BoundForm f;
    if (!value.isValid() || value.isNull())
        return f;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        f.kind = BoundForm::Integer;
        f.integer = value.toBool() ? 1 : 0;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        f.kind = BoundForm::Integer;
        f.integer = value.toLongLong();
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        f.kind = BoundForm::Integer;
        f.integer = qint64(value.toULongLong());  // bound as the signed 64 bits
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        f.kind = BoundForm::Real;
        f.real = value.toDouble();
        break;
    case QMetaType::QByteArray:
        f.kind = BoundForm::Blob;
        f.bytes = value.toByteArray();
        break;
    case QMetaType::QDate:
        f.kind = BoundForm::Text;
        f.bytes = value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        break;
    case QMetaType::QTime:
        f.kind = BoundForm::Text;
        f.bytes = value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
        break;
    case QMetaType::QDateTime:
        f.kind = BoundForm::Text;
        f.bytes = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
        break;
    default:
        f.kind = BoundForm::Text;
        f.bytes = value.toString().toUtf8();
        break;
    }
    return f;
}

}  // namespace

void bindValue(sqlite3_stmt *stmt, int param, const QVariant &value)
{
    const BoundForm f = boundForm(value);
    int rc = SQLITE_OK;
    switch (f.kind) {
    case BoundForm::Null:
        rc = sqlite3_bind_null(stmt, param);
        break;
    case BoundForm::Integer:
        rc = sqlite3_bind_int64(stmt, param, f.integer);
        break;
    case BoundForm::Real:
        rc = sqlite3_bind_double(stmt, param, f.real);
        break;
    case BoundForm::Blob:
        rc = f.bytes.isEmpty() ? sqlite3_bind_zeroblob(stmt, param, 0)
                               : sqlite3_bind_blob64(stmt, param, f.bytes.constData(),
                                                     sqlite3_uint64(f.bytes.size()), SQLITE_TRANSIENT);
        break;
    case BoundForm::Text:
        rc = sqlite3_bind_text64(stmt, param, f.bytes.constData(), sqlite3_uint64(f.bytes.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    if (rc != SQLITE_OK)
        throwSqlite(sqlite3_db_handle(stmt), rc, QStringLiteral("Binding parameter %1").arg(param));
}

QString sqlLiteral(const QVariant &value)
{
    const BoundForm f = boundForm(value);
    switch (f.kind) {
    case BoundForm::Null:
        return QStringLiteral("NULL");
    case BoundForm::Integer:
        return QString::number(f.integer);
    case BoundForm::Real: {
        // The engine binds NaN as NULL and reads an overlong exponent as
        // infinity; a real without point or exponent would read back whole.
        if (std::isnan(f.real))
            return QStringLiteral("NULL");
        if (std::isinf(f.real))
            return f.real > 0 ? QStringLiteral("9e999") : QStringLiteral("-9e999");
        QString text = QString::number(f.real, 'g', 17);
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
            text += QStringLiteral(".0");
        return text;
    }
    case BoundForm::Blob:
        return QStringLiteral("X'") + QString::fromLatin1(f.bytes.toHex()) + QLatin1Char('\'');
    case BoundForm::Text:
        break;
    }
    QString text = QString::fromUtf8(f.bytes);
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                                      &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throwSqlite(db, rc);
    }
    if (!m_stmt)
        throw DbError(QStringLiteral("Empty SQL statement"));
    // Only the first statement of a text is prepared: one that follows it
    // would silently never run, so such a text is refused.
    const char *end = text.constData() + text.size();
    if (tail && tail < end) {
        sqlite3_stmt *next = nullptr;
        const int nextRc = sqlite3_prepare_v2(db, tail, int(end - tail), &next, nullptr);
        sqlite3_finalize(next);
        if (nextRc != SQLITE_OK || next) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw DbError(QStringLiteral("Only one statement can run here; the text holds another: %1")
                              .arg(QString::fromUtf8(tail, end - tail).trimmed()));
        }
    }
}

Statement::~Statement()
{
    release();
}

void Statement::release()
{
    if (!m_stmt)
        return;
    if (const std::shared_ptr<StatementCache> home = m_home.lock())
        home->give(*this);
    sqlite3_finalize(m_stmt);  // nothing when the cache took it
    m_stmt = nullptr;
}

Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_sql(std::move(other.m_sql)), m_home(std::move(other.m_home)),
      m_generation(other.m_generation), m_reads(std::move(other.m_reads))
{
    other.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        release();
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_sql = std::move(other.m_sql);
        m_home = std::move(other.m_home);
        m_generation = other.m_generation;
        m_reads = std::move(other.m_reads);
        other.m_stmt = nullptr;
    }
    return *this;
}

StatementCache::~StatementCache()
{
    clear();
}

Statement StatementCache::take(const QString &sql)
{
    const QByteArray key = sql.toUtf8();
    Statement stmt;
    if (auto it = m_kept.find(key); it != m_kept.end()) {
        stmt.m_db = m_db;
        stmt.m_stmt = it->stmt;
        stmt.m_reads = it->reads;
        m_kept.erase(it);
    } else {
        ReadRecorder preparing;
        stmt = Statement(m_db, sql);
        stmt.m_reads = preparing.tables;
    }
    stmt.m_sql = key;
    stmt.m_home = weak_from_this();
    stmt.m_generation = m_generation;
    return stmt;
}

// Keeps a statement that comes back, unless it was prepared before the
// last schema change.
void StatementCache::give(Statement &stmt)
{
    if (stmt.m_generation != m_generation)
        return;
    sqlite3_reset(stmt.m_stmt);
    sqlite3_clear_bindings(stmt.m_stmt);
    if (m_kept.size() >= kLimit)
        evictOldest();
    m_kept.insert(stmt.m_sql, Kept{stmt.m_stmt, stmt.m_reads, ++m_uses});
    stmt.m_stmt = nullptr;
}

void StatementCache::evictOldest()
{
    auto oldest = m_kept.begin();
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
        if (it->lastUse < oldest->lastUse)
            oldest = it;
    if (oldest != m_kept.end()) {
        sqlite3_finalize(oldest->stmt);
        m_kept.erase(oldest);
    }
}

void StatementCache::clear()
{
    for (const Kept &kept : std::as_const(m_kept))
        sqlite3_finalize(kept.stmt);
    m_kept.clear();
    ++m_generation;
}

void Statement::bindAll(const QVariantList &values)
{
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (values.size() > expected)
        throw DbError(QStringLiteral("The statement takes %1 parameters, %2 were given").arg(expected).arg(values.size()));
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message must be taken before the reset that releases the locks.
    try {
        throwSqlite(m_db, rc);
    } catch (...) {
        sqlite3_reset(m_stmt);
        throw;
    }
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

QVariant Statement::column(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT: {
        const char *t = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
        return QVariant(QString::fromUtf8(t, sqlite3_column_bytes(m_stmt, i)));
    }
    case SQLITE_BLOB: {
        const char *b = static_cast<const char *>(sqlite3_column_blob(m_stmt, i));
        return QVariant(QByteArray(b, sqlite3_column_bytes(m_stmt, i)));
    }
    default:
        return QVariant();
    }
}

}  // namespace platform::db
