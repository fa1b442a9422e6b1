#pragma once
// The alias registry file: alias names -> database files, the drive map and
// installation settings. It lives at $VOXA_ALIASES, else
// $XDG_CONFIG_HOME/voxa/aliases.conf, else ~/.config/voxa/aliases.conf
// (a relative XDG_CONFIG_HOME is ignored; ~ is homeDirectory()).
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
    // The first line (from 1) that is no entry, section or comment, or that is
    // not UTF-8 text; 0 for a sound file. The readers go on with what they
    // could read, but such a file is not written over (saveOver refuses).
    int damagedLine = 0;

    static QString defaultPath();
    // A missing file gives an empty registry; an unreadable one throws std::runtime_error.
    static RegistryFile load(const QString &path = defaultPath());
    // Writes atomically (temporary file, then rename); throws std::runtime_error.
    void save(const QString &path = defaultPath()) const;
    // Saves a registry read from the same path, unless that file was damaged:
    // what could not be read would be lost. Throws std::runtime_error.
    void saveOver(const QString &path = defaultPath()) const;

    // Looks up an alias without regard to case; empty when unknown.
    QString aliasPath(const QString &alias) const;
};

// The registry of the process, loaded once from defaultPath() (reload() reads
// it again and installs its drive map).
const RegistryFile &registry();
void reloadRegistry();

}  // namespace platform::os
