#pragma once
// Builds the installation medium's databases from the text files of the data
// directory: <data>/system/*.sql and *.rows become daten/System/system.sqlite,
// <data>/appl/* daten/appl.sqlite, each made anew. Every table is one
// transaction: its .sql file (CREATE TABLE and its CREATE INDEX statements),
// then the seed rows of its .rows file.

#include <QString>
#include <QStringList>
#include <memory>

namespace platform::db {
class Connection;
}

class MediumBuilder {
public:
    MediumBuilder(const QString &outputDir, const QString &dataDir);

    // Throws MediumError naming the file and line of the first fault; the
    // database files are then removed, so no half-built medium remains.
    void build();

    // The database files, relative to the output directory.
    static QStringList databaseFiles();

private:
    using ConnectionPtr = std::shared_ptr<platform::db::Connection>;

    void buildDatabase(const QString &sourceDir, const QString &file);
    void loadTable(const ConnectionPtr &connection, const QString &sqlPath);
    void runSql(platform::db::Connection &connection, const QString &sqlPath);
    void insertRows(const ConnectionPtr &connection, const QString &table, const QString &rowsPath);
    void removeDatabases() const;

    QString m_outputDir;
    QString m_dataDir;
};
