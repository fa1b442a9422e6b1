#include "mediumbuilder.h"

#include "mediumerror.h"
#include "rowsfile.h"

#include "platform/db/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::TableCursor;

namespace {

struct Database {
    const char *sourceDir;  // below the data directory
    const char *file;       // below the output directory
};

// The two aliases of an installation: system data and application data.
constexpr Database databases[] = {
    {"system", "daten/System/system.sqlite"},
    {"appl", "daten/appl.sqlite"},
};

// Skips blanks and comments, so an error points at the statement itself.
const char *statementStart(const char *p, const char *end)
{
    while (p < end) {
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') {
            ++p;
        } else if (end - p >= 2 && p[0] == '-' && p[1] == '-') {
            while (p < end && *p != '\n')
                ++p;
        } else if (end - p >= 2 && p[0] == '/' && p[1] == '*') {
            p += 2;
            while (end - p >= 2 && !(p[0] == '*' && p[1] == '/'))
                ++p;
            p = end - p >= 2 ? p + 2 : end;
        } else {
            break;
        }
    }
    return p;
}

int lineAt(const char *begin, const char *p)
{
    return 1 + int(std::count(begin, p, '\n'));
}

}  // namespace

MediumBuilder::MediumBuilder(const QString &outputDir, const QString &dataDir)
    : m_outputDir(outputDir), m_dataDir(dataDir)
{
}

QStringList MediumBuilder::databaseFiles()
{
    QStringList files;
    for (const Database &db : databases)
        files.append(QString::fromLatin1(db.file));
    return files;
}

void MediumBuilder::build()
{
    if (!QFileInfo(m_dataDir).isDir())
        throw MediumError(m_dataDir, 0, QStringLiteral("no such data directory"));
    removeDatabases();
    try {
        for (const Database &db : databases)
            buildDatabase(QString::fromLatin1(db.sourceDir), QString::fromLatin1(db.file));
    } catch (...) {
        Connection::closeUnused();
        removeDatabases();
        throw;
    }
    Connection::closeUnused();
}

void MediumBuilder::removeDatabases() const
{
    static const char *const companions[] = {"", "-wal", "-shm", "-journal"};
    for (const QString &file : databaseFiles()) {
        for (const char *suffix : companions)
            QFile::remove(QDir(m_outputDir).filePath(file + QLatin1String(suffix)));
    }
}

void MediumBuilder::buildDatabase(const QString &sourceDir, const QString &file)
{
    const QDir source(QDir(m_dataDir).filePath(sourceDir));
    const QString target = QDir(m_outputDir).filePath(file);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw MediumError(target, 0, QStringLiteral("cannot create its directory"));

    const QStringList sqlFiles = source.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    const QStringList rowsFiles = source.entryList({QStringLiteral("*.rows")}, QDir::Files, QDir::Name);
    for (const QString &rows : rowsFiles) {
        const QString sql = QFileInfo(rows).completeBaseName() + QStringLiteral(".sql");
        if (!sqlFiles.contains(sql))
            throw MediumError(source.filePath(rows), 0, QStringLiteral("no table definition %1 beside it").arg(sql));
    }

    ConnectionPtr connection;
    try {
        connection = Connection::open(target, true);
    } catch (const DbError &e) {
        throw MediumError(target, 0, e.message());
    }
    for (const QString &sql : sqlFiles)
        loadTable(connection, source.filePath(sql));
}

void MediumBuilder::loadTable(const ConnectionPtr &connection, const QString &sqlPath)
{
    const QString table = QFileInfo(sqlPath).completeBaseName();
    const QString rowsPath = QFileInfo(sqlPath).dir().filePath(table + QStringLiteral(".rows"));
    connection->begin();
    try {
        runSql(*connection, sqlPath);
        if (!connection->tableExists(table))
            throw MediumError(sqlPath, 0, QStringLiteral("does not create the table %1").arg(table));
        if (QFileInfo::exists(rowsPath))
            insertRows(connection, table, rowsPath);
        connection->commit();
    } catch (...) {
        connection->rollback();
        connection->invalidateCatalogue();
        throw;
    }
}

void MediumBuilder::runSql(Connection &connection, const QString &sqlPath)
{
    QFile file(sqlPath);
    if (!file.open(QIODevice::ReadOnly))
        throw MediumError(sqlPath, 0, QStringLiteral("cannot read: %1").arg(file.errorString()));
    const QByteArray text = file.readAll();
    const char *begin = text.constData();
    const char *end = begin + text.size();

    // One statement at a time, so an error names the line it starts on; the
    // statement is only split off here and runs through the connection.
    const char *p = statementStart(begin, end);
    while (p < end) {
        const int line = lineAt(begin, p);
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v2(connection.handle(), p, int(end - p), &stmt, &tail);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK)
            throw MediumError(sqlPath, line, QString::fromUtf8(sqlite3_errmsg(connection.handle())));
        if (!stmt)
            break;
        try {
            connection.exec(QString::fromUtf8(p, int(tail - p)));
        } catch (const DbError &e) {
            throw MediumError(sqlPath, line, e.message());
        }
        p = statementStart(tail, end);
    }
    connection.invalidateCatalogue();
}

void MediumBuilder::insertRows(const ConnectionPtr &connection, const QString &table, const QString &rowsPath)
{
    const RowsFile rows = RowsFile::read(rowsPath);
    TableCursor cursor(connection, table);
    cursor.open();

    // Field numbers by name, exactly as the table spells them.
    QList<int> fields;
    for (const QString &name : rows.fields()) {
        const int index = cursor.fieldIndex(name);
        if (index < 0 || cursor.fields().at(index).name != name)
            throw MediumError(rowsPath, 1, QStringLiteral("the table %1 has no field %2").arg(table, name));
        fields.append(index);
    }

    // The cursor converts each value to its field's type and applies the
    // storage rules, so seed rows are stored as the framework stores rows.
    for (const RowsFile::Row &row : rows.rows()) {
        try {
            cursor.insert();
            for (qsizetype i = 0; i < fields.size(); ++i)
                cursor.setValue(fields.at(i), row.values.at(i));  // its errors name the field
            cursor.post();
        } catch (const DbError &e) {
            try {
                cursor.cancel();
            } catch (const DbError &) {
                // The table's transaction is rolled back anyway.
            }
            throw MediumError(rowsPath, row.line, e.message());
        }
    }
    cursor.close();
}
