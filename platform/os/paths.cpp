#include "paths.h"

#include <QDir>
#include <QFile>
#include <QReadWriteLock>
#include <QStringList>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace platform::os {

namespace {

// The drive map as set, plus the UNC shares keyed in lower case so that
// "\\Server\Share" and "\\server\share" find the same directory.
struct DriveMapState {
    QReadWriteLock lock;
    QMap<QString, QString> map;
    QMap<QString, QString> letters;    // "C" -> directory
    QMap<QString, QString> shares;     // "\\server\share" in lower case -> directory
};

DriveMapState &driveState()
{
    static DriveMapState state;
    return state;
}

bool isDriveLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool hasDrivePrefix(const QString &path)
{
    return path.size() >= 2 && isDriveLetter(path.at(0)) && path.at(1) == u':';
}

// Joins a mapped directory and the rest of a path ("" or "/x/y").
QString joinMapped(QString directory, const QString &rest)
{
    while (directory.size() > 1 && directory.endsWith(u'/'))
        directory.chop(1);
    if (rest.isEmpty())
        return directory;
    if (directory == u"/")
        return rest;
    return directory + rest;
}

// Collapses runs of "/" into one; "." and ".." stay, so symbolic links keep
// meaning what the OS makes of them.
QString collapseSeparators(const QString &path)
{
    QString out;
    out.reserve(path.size());
    for (QChar c : path) {
        if (c == u'/' && out.endsWith(u'/'))
            continue;
        out.append(c);
    }
    return out;
}

// Maps the drive or share part of a path whose "\" are already "/".
QString mapRoot(const QString &slashed)
{
    DriveMapState &state = driveState();
    QReadLocker locker(&state.lock);

    if (hasDrivePrefix(slashed)) {
        const QString rest = slashed.mid(2);
        // "X:..\lib" is relative to the current directory of the drive, which
        // is the process's current directory here.
        if (!rest.isEmpty() && !rest.startsWith(u'/'))
            return rest;
        const QString letter = slashed.left(1).toUpper();
        const auto it = state.letters.constFind(letter);
        if (it != state.letters.constEnd())
            return joinMapped(*it, rest);
        return rest.isEmpty() ? QStringLiteral("/") : rest;
    }

    if (slashed.startsWith(u"//")) {
        const QStringList parts = slashed.mid(2).split(u'/');
        if (parts.size() >= 2 && !parts.at(0).isEmpty() && !parts.at(1).isEmpty()) {
            const QString share = (QStringLiteral("\\\\") + parts.at(0) + u'\\' + parts.at(1)).toLower();
            const auto it = state.shares.constFind(share);
            if (it != state.shares.constEnd()) {
                const qsizetype restStart = 2 + parts.at(0).size() + 1 + parts.at(1).size();
                return joinMapped(*it, slashed.mid(restStart));
            }
        }
        return slashed.mid(1);
    }

    return slashed;
}

bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The entry of a directory equal to name without regard to case; the
// smallest such name when several differ only by case, so the answer does
// not depend on the order the directory lists them in.
QString findWithoutCase(const QString &directory, const QString &name)
{
    const QByteArray dirName = QFile::encodeName(directory.isEmpty() ? QStringLiteral(".") : directory);
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(dirName.constData()), ::closedir);
    if (!dir)
        return {};
    QString best;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QString candidate = QFile::decodeName(entry->d_name);
        if (candidate.compare(name, Qt::CaseInsensitive) == 0 && (best.isEmpty() || candidate < best))
            best = candidate;
    }
    return best;
}

// Walks the components of a path that does not exist as written and takes,
// for each missing one, an entry of the same name in another case. A missing
// last component (a file to be made) keeps its spelling; any other missing
// component gives the path as written.
QString resolveCase(const QString &path)
{
    const bool absolute = path.startsWith(u'/');
    const bool trailing = path.size() > 1 && path.endsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);

    QString found = absolute ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const QString prefix = (found.isEmpty() || found.endsWith(u'/')) ? found : found + u'/';
        QString next = prefix + part;
        if (part != u"." && part != u".." && !exists(next)) {
            const QString match = findWithoutCase(found, part);
            if (!match.isEmpty())
                next = prefix + match;
            else if (i + 1 < parts.size())
                return path;
        }
        found = next;
    }
    if (trailing && !found.endsWith(u'/'))
        found.append(u'/');
    return found;
}

}  // namespace

QString nativePath(const QString &path)
{
    if (path.isEmpty())
        return path;
    QString slashed = path;
    slashed.replace(u'\\', u'/');
    // The share part of a UNC path is read before doubled separators go.
    const QString mapped = collapseSeparators(mapRoot(slashed));
    if (mapped.isEmpty() || exists(mapped))
        return mapped;
    return resolveCase(mapped);
}

void setDriveMap(const QMap<QString, QString> &map)
{
    DriveMapState &state = driveState();
    QWriteLocker locker(&state.lock);
    state.map = map;
    state.letters.clear();
    state.shares.clear();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        QString key = it.key().trimmed();
        // "C:\" and "\\server\share\" name the same as "C:" and "\\server\share".
        while (key.size() > 1 && (key.endsWith(u'\\') || key.endsWith(u'/')))
            key.chop(1);
        if (key.endsWith(u':'))
            key.chop(1);
        if (key.size() == 1 && isDriveLetter(key.at(0)))
            state.letters.insert(key.toUpper(), it.value());
        else if (key.startsWith(u"\\\\") || key.startsWith(u"//"))
            state.shares.insert(key.replace(u'/', u'\\').toLower(), it.value());
    }
}

QMap<QString, QString> driveMap()
{
    DriveMapState &state = driveState();
    QReadLocker locker(&state.lock);
    return state.map;
}

QString windowsPath(const QString &nativeAbsolute)
{
    QString path = nativeAbsolute;
    path.replace(u'/', u'\\');
    return path;
}

QString currentDirectoryWindows()
{
    QString path = windowsPath(QDir::currentPath());
    while (path.endsWith(u'\\'))
        path.chop(1);  // the root gives "", so "\" + name still names a file below it
    return path;
}

}  // namespace platform::os
