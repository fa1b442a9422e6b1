// Aliases of the registry: names that users type, looked up there; they never
// become paths themselves.

#include "internal.h"
#include "platform/os/paths.h"
#include "platform/os/registryfile.h"

#include <QFileInfo>

namespace platform::db {

std::shared_ptr<Connection> Connection::openAlias(const QString &alias)
{
    const platform::os::RegistryFile &registry = platform::os::registry();
    // A path in the suite's form ("X:\voxa\daten\appl.sqlite") goes through
    // the drive map, a native one stays as it is.
    const QString path = platform::os::nativePath(registry.aliasPath(alias.trimmed()));
    if (path.isEmpty() && registry.damagedLine > 0)
        throw DbError(QStringLiteral("Unknown alias: %1 (the alias registry %2 cannot be read from line %3 on)")
                          .arg(alias, platform::os::RegistryFile::defaultPath())
                          .arg(registry.damagedLine));
    if (path.isEmpty())
        throw DbError(QStringLiteral("Unknown alias: %1").arg(alias));
    try {
        return open(path, false);
    } catch (const DbError &) {
        // Asked only now: most opens find the connection open already.
        if (QFileInfo(path).isDir())
            throw DbError(
                QStringLiteral("Alias %1 names a directory of text files, not a database: %2").arg(alias, path));
        throw;
    }
}

std::shared_ptr<Connection> Connection::openAliasIfAny(const QString &alias)
{
    try {
        return openAlias(alias);
    } catch (const DbError &) {
        return nullptr;
    }
}

}  // namespace platform::db
