#include "testdatabases.h"

#include "rowsfile.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>
#include <stdexcept>

DatabaseWriteLock::DatabaseWriteLock(const QString &file)
{
    sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(m_db);
        throw std::runtime_error("cannot lock " + file.toStdString());
    }
}

DatabaseWriteLock::~DatabaseWriteLock()
{
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
}

namespace testdata {

QString dataDir()
{
    return QStringLiteral(VOXA_DATA_DIR);
}

void runSchema(platform::db::Connection &db, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the schema " + path.toStdString());
    // The connection runs the statements of a text in turn.
    db.exec(QString::fromUtf8(file.readAll()));
    db.invalidateCatalogue();
}

void createMediumTables(platform::db::Connection &db, const QString &folder, const QStringList &tables)
{
    const QDir dir(QDir(dataDir()).filePath(folder));
    QStringList files;
    for (const QString &table : tables)
        files.append(table + QStringLiteral(".sql"));
    if (tables.isEmpty())
        files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw std::runtime_error("no schemas in " + dir.path().toStdString());
    for (const QString &name : files)
        runSchema(db, dir.filePath(name));
}

void seedMediumTable(platform::db::Connection &db, const QString &folder, const QString &table)
{
    const RowsFile rows =
        RowsFile::read(QDir(dataDir()).filePath(folder + QLatin1Char('/') + table + QStringLiteral(".rows")));
    QStringList fields;
    for (const QString &name : rows.fields())
        fields.append(QLatin1Char('"') + name + QLatin1Char('"'));
    const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                            .arg(table, fields.join(QLatin1Char(',')),
                                 QStringList(fields.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    for (const RowsFile::Row &row : rows.rows()) {
        QVariantList values;
        for (const QString &value : row.values)
            values.append(value);
        db.exec(sql, values);
    }
}

}  // namespace testdata
