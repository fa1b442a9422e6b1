// Aliases of the registry: names that users type, looked up there; they never
// become paths themselves.

#include "internal.h"
#include "platform/os/registryfile.h"

#include <QFileInfo>

namespace platform::db {

std::shared_ptr<Connection> Connection::openAlias(const QString &alias)
{
    const platform::os::RegistryFile &registry = platform::os::registry();
    const QString path = registry.aliasPath(alias.trimmed());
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
