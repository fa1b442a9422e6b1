#pragma once
// Tests over real database files: the process's alias registry pointed at a
// file of the test's own, a write lock held from another connection, and
// tables made from the medium's schema texts (data/system, data/appl) and
// filled from its seed rows.

#include "platform/db/database.h"
#include "platform/os/registryfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;

// Points the alias registry at a file for the life of the scope. At its end
// the connections nobody holds are closed and the registry the process had
// is read again (VOXA_ALIASES unset again when it was unset). Inline, so
// that programs which only lay out an installation need no test library.
class AliasRegistryScope {
public:
    explicit AliasRegistryScope(const QString &registryFile)
        : m_saved(qEnvironmentVariableIsSet("VOXA_ALIASES") ? std::optional<QByteArray>(qgetenv("VOXA_ALIASES"))
                                                             : std::nullopt)
    {
        qputenv("VOXA_ALIASES", registryFile.toUtf8());
        platform::os::reloadRegistry();
    }
    ~AliasRegistryScope()
    {
        platform::db::Connection::closeUnused();
        if (m_saved)
            qputenv("VOXA_ALIASES", *m_saved);
        else
            qunsetenv("VOXA_ALIASES");
        platform::os::reloadRegistry();
    }
    AliasRegistryScope(const AliasRegistryScope &) = delete;
    AliasRegistryScope &operator=(const AliasRegistryScope &) = delete;

private:
    std::optional<QByteArray> m_saved;
};

// Another connection to a database file that holds its write lock for the
// life of the scope, so writes of the code under test meet a locked file.
class DatabaseWriteLock {
public:
    explicit DatabaseWriteLock(const QString &file);
    ~DatabaseWriteLock();
    DatabaseWriteLock(const DatabaseWriteLock &) = delete;
    DatabaseWriteLock &operator=(const DatabaseWriteLock &) = delete;

private:
    sqlite3 *m_db = nullptr;
};

namespace testdata {

// The source tree's data directory: schemas, seed rows, configuration files.
QString dataDir();

// Runs the statements of a schema text; throws when the file cannot be read.
void runSchema(platform::db::Connection &db, const QString &path);

// Creates the medium's tables of a folder of the data directory ("system",
// "appl") from their schema texts: the named tables, or every one.
void createMediumTables(platform::db::Connection &db, const QString &folder, const QStringList &tables = {});

// Inserts the seed rows of data/<folder>/<table>.rows into the table, each
// value as the text the file holds.
void seedMediumTable(platform::db::Connection &db, const QString &folder, const QString &table);

}  // namespace testdata
