#pragma once
// The alias registry file: alias names -> database files, the drive map and
// installation settings. It lives at $VOXA_ALIASES, else
// $XDG_CONFIG_HOME/voxa/aliases.conf, else ~/.config/voxa/aliases.conf.
//
// Format: UTF-8 text, lines ending with LF, CR LF or CR; "#" starts a comment line; sections "[aliases]",
// "[drives]" and "[settings]"; entries "name=value" (name trimmed, value taken
// up to the line end and trimmed).

#include <QMap>
#include <QString>

namespace platform::os {

struct RegistryFile {
    QMap<QString, QString> aliases;   // alias name (as written) -> native path
    QMap<QString, QString> drives;    // "X" or "\\server\share" -> native directory
    QMap<QString, QString> settings;  // installation settings

    static QString defaultPath();
    // A missing file gives an empty registry; an unreadable one throws std::runtime_error.
    static RegistryFile load(const QString &path = defaultPath());
    // Writes atomically (temporary file, then rename); throws std::runtime_error.
    void save(const QString &path = defaultPath()) const;

    // Looks up an alias without regard to case; empty when unknown.
    QString aliasPath(const QString &alias) const;
};

// The registry of the process, loaded once from defaultPath() (reload() reads
// it again and installs its drive map).
const RegistryFile &registry();
void reloadRegistry();

}  // namespace platform::os
