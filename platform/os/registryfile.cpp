#include "registryfile.h"

#include "paths.h"
#include "system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::os {

namespace {

std::runtime_error failure(const QString &what, const QString &path, int error)
{
    return std::runtime_error(QStringLiteral("%1 %2: %3")
                                  .arg(what, path, QString::fromLocal8Bit(std::strerror(error)))
                                  .toStdString());
}

bool isWindowsRooted(const QString &value)
{
    const bool drive = value.size() >= 2 && value.at(1) == u':' && value.at(0).isLetter();
    return drive || value.startsWith(u'\\') || value.startsWith(u'/');
}

// A relative path in the file names a place beside the file, wherever the
// program that reads it was started.
QString resolveBeside(const QString &value, const QString &baseDirectory)
{
    if (value.isEmpty() || isWindowsRooted(value))
        return value;
    QString slashed = value;
    slashed.replace(u'\\', u'/');
    const bool trailing = slashed.endsWith(u'/');
    QString resolved = QDir::cleanPath(baseDirectory + u'/' + slashed);
    if (trailing && !resolved.endsWith(u'/'))
        resolved.append(u'/');
    return resolved;
}

QString driveKey(const QString &name)
{
    QString key = name;
    if (key.size() == 2 && key.endsWith(u':'))
        key.chop(1);
    if (key.size() == 1 && key.at(0).isLetter())
        return key.toUpper();
    return key;
}

// The file keeps one entry a line with trimmed names and values, so an entry
// that cannot come back the same is refused instead of written.
void checkEntry(const QString &section, const QString &name, const QString &value)
{
    const auto hasBreak = [](const QString &text) {
        return text.contains(u'\n') || text.contains(u'\r');
    };
    const bool badName = name.isEmpty() || name != name.trimmed() || name.contains(u'=')
        || hasBreak(name) || name.startsWith(u'#') || name.startsWith(u'[');
    const bool badValue = value != value.trimmed() || hasBreak(value);
    if (badName || badValue)
        throw std::runtime_error(QStringLiteral("registry entry cannot be stored: [%1] \"%2\"")
                                     .arg(section, name)
                                     .toStdString());
}

void appendSection(QByteArray &out, const QString &section, const QMap<QString, QString> &entries)
{
    out += '[' + section.toUtf8() + "]\n";
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        checkEntry(section, it.key(), it.value());
        out += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
    }
}

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += n;
    }
    return true;
}

// The new file gets the old one's permissions; a first file gets the usual
// ones for the user's umask.
mode_t modeFor(const QByteArray &target)
{
    struct stat st;
    if (::stat(target.constData(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncDirectory(const QString &directory)
{
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

QString RegistryFile::defaultPath()
{
    const QString explicitPath = qEnvironmentVariable("VOXA_ALIASES");
    if (!explicitPath.isEmpty())
        return explicitPath;
    const QString config = absoluteEnvironmentDirectory("XDG_CONFIG_HOME");
    if (!config.isEmpty())
        return config + QStringLiteral("/voxa/aliases.conf");
    return homeDirectory() + QStringLiteral("/.config/voxa/aliases.conf");
}

RegistryFile RegistryFile::load(const QString &path)
{
    RegistryFile registry;
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return registry;
        throw failure(QStringLiteral("cannot read"), path, errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        throw failure(QStringLiteral("cannot read"), path, error);
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw std::runtime_error(QStringLiteral("cannot read %1").arg(path).toStdString());
    }
    const QByteArray raw = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(
            QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());

    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(raw);
    const bool notUtf8 = utf8.hasError();
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QString base = QFileInfo(path).absolutePath();

    QMap<QString, QString> *section = nullptr;
    QString sectionName;
    int lineNumber = 0;
    // Lines end with LF, CR LF or a lone CR: no name or value holds a line break.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    for (const QString &rawLine : text.split(lineEnd)) {
        ++lineNumber;
        const QString line = rawLine.trimmed();
        const bool unreadable = line.contains(QChar(0)) || (notUtf8 && line.contains(QChar(0xFFFD)));
        const bool known = line.isEmpty() || line.startsWith(u'#') || line.contains(u'=')
            || (line.startsWith(u'[') && line.endsWith(u']'));
        if ((unreadable || !known) && registry.damagedLine == 0)
            registry.damagedLine = lineNumber;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sectionName = line.mid(1, line.size() - 2).trimmed().toLower();
            if (sectionName == u"aliases")
                section = &registry.aliases;
            else if (sectionName == u"drives")
                section = &registry.drives;
            else if (sectionName == u"settings")
                section = &registry.settings;
            else
                section = nullptr;  // a section of a later version: skipped
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!section || eq < 0)
            continue;
        const QString name = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (name.isEmpty())
            continue;
        if (section == &registry.aliases)
            registry.aliases.insert(name, resolveBeside(value, base));
        else if (section == &registry.drives)
            registry.drives.insert(driveKey(name), resolveBeside(value, base));
        else
            registry.settings.insert(name, value);
    }
    return registry;
}

void RegistryFile::save(const QString &path) const
{
    QByteArray out = "# Voxa alias registry\n";
    appendSection(out, QStringLiteral("aliases"), aliases);
    appendSection(out, QStringLiteral("drives"), drives);
    appendSection(out, QStringLiteral("settings"), settings);

    const QFileInfo info(path);
    const QString directory = info.absolutePath();
    if (!QDir().mkpath(directory))
        throw std::runtime_error(QStringLiteral("cannot create directory %1").arg(directory).toStdString());

    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    QByteArray temp = QFile::encodeName(directory + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        throw failure(QStringLiteral("cannot create a temporary file in"), directory, errno);
    const QString tempName = QFile::decodeName(temp);

    // Flushed to the disk before the rename, so a crash leaves either the
    // old file or the complete new one.
    QString what;
    int error = 0;
    const auto note = [&](const char *text) {
        error = errno;
        what = QString::fromLatin1(text);
    };
    if (::fchmod(fd, modeFor(target)) != 0)
        note("cannot set permissions of");
    else if (!writeAll(fd, out))
        note("cannot write");
    else if (::fsync(fd) != 0)
        note("cannot flush");
    if (::close(fd) != 0 && error == 0)
        note("cannot write");
    if (error != 0) {
        ::unlink(temp.constData());
        throw failure(what, tempName, error);
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        throw failure(QStringLiteral("cannot replace"), path, error);
    }
    syncDirectory(directory);
}

void RegistryFile::saveOver(const QString &path) const
{
    if (damagedLine > 0)
        throw std::runtime_error(QStringLiteral("The alias registry %1 cannot be read from line %2 on; "
                                                "it is left as it is. Mend or remove it, then try again.")
                                     .arg(path)
                                     .arg(damagedLine)
                                     .toStdString());
    save(path);
}

QString RegistryFile::aliasPath(const QString &alias) const
{
    const auto exact = aliases.constFind(alias);
    if (exact != aliases.constEnd())
        return *exact;
    for (auto it = aliases.constBegin(); it != aliases.constEnd(); ++it) {
        if (it.key().compare(alias, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

namespace {

struct ProcessRegistry {
    std::mutex mutex;
    RegistryFile file;
    bool loaded = false;
};

ProcessRegistry &processRegistry()
{
    static ProcessRegistry instance;
    return instance;
}

void loadInto(ProcessRegistry &state)
{
    state.file = RegistryFile::load();
    state.loaded = true;
    setDriveMap(state.file.drives);
}

}  // namespace

const RegistryFile &registry()
{
    ProcessRegistry &state = processRegistry();
    std::lock_guard locker(state.mutex);
    if (!state.loaded)
        loadInto(state);
    return state.file;
}

void reloadRegistry()
{
    ProcessRegistry &state = processRegistry();
    std::lock_guard locker(state.mutex);
    loadInto(state);
}

}  // namespace platform::os
