#include "instances.h"

#include "system.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform::os {

namespace {

std::runtime_error failure(const QString &what, const QString &path, int error)
{
    return std::runtime_error(QStringLiteral("%1 %2: %3")
                                  .arg(what, path, QString::fromLocal8Bit(std::strerror(error)))
                                  .toStdString());
}

// The files this process holds, by path. A second claim of a number must be
// refused inside the process too, and a probe must never lock and delete a
// file that one of our own claims has just created and not yet locked.
class OwnClaims {
public:
    bool reserve(const QString &path)
    {
        const std::lock_guard lock(m_mutex);
        if (m_paths.contains(path))
            return false;
        m_paths.insert(path);
        return true;
    }
    void drop(const QString &path)
    {
        const std::lock_guard lock(m_mutex);
        m_paths.remove(path);
    }
    bool holds(const QString &path) const
    {
        const std::lock_guard lock(m_mutex);
        return m_paths.contains(path);
    }
    // The numbers held in the directory, also those whose file a claim of
    // ours has reserved and not yet made.
    QList<int> numbersIn(const QString &directory) const
    {
        const QString prefix = directory + u'/';
        QList<int> numbers;
        const std::lock_guard lock(m_mutex);
        for (const QString &path : m_paths)
            if (path.startsWith(prefix))
                numbers.append(path.mid(prefix.size()).toInt());
        return numbers;
    }

private:
    mutable std::mutex m_mutex;
    QSet<QString> m_paths;
};

OwnClaims &ownClaims()
{
    static OwnClaims claims;
    return claims;
}

// Makes a directory that only its user can write to, or accepts one that
// exists and is such a directory; anything else (another user's directory, a
// link, a directory others may write to) could let them steer our files.
void makePrivateDirectory(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        throw failure(QStringLiteral("cannot create directory"), path, errno);
    struct stat st {};
    if (::lstat(encoded.constData(), &st) != 0)
        throw failure(QStringLiteral("cannot read directory"), path, errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0)
        throw std::runtime_error(
            QStringLiteral("unsafe runtime directory %1: not a private directory of this user")
                .arg(path)
                .toStdString());
}

// The directory, created when missing.
QString preparedPortDirectory()
{
    const QString explicitBase = qEnvironmentVariable("VOXA_RUNTIME_DIR");
    const QString xdg = absoluteEnvironmentDirectory("XDG_RUNTIME_DIR");
    if (!explicitBase.isEmpty()) {
        if (!QDir().mkpath(explicitBase))
            throw std::runtime_error(
                QStringLiteral("cannot create directory %1").arg(explicitBase).toStdString());
    } else if (!xdg.isEmpty()) {
        makePrivateDirectory(xdg + QStringLiteral("/voxa"));
    } else {
        makePrivateDirectory(QStringLiteral("/tmp/voxa-%1").arg(::geteuid()));
    }
    const QString directory = portDirectory();
    makePrivateDirectory(directory);
    return directory;
}

// The number a file name stands for; 0 for names that are not a number file.
int numberOfName(const char *name)
{
    if (name[0] < '1' || name[0] > '9' || std::strlen(name) > 9)
        return 0;
    int number = 0;
    for (const char *c = name; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        number = number * 10 + (*c - '0');
    }
    return number;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the path still names the file open on fd: a file that was
// removed (and maybe made anew) after we opened it is not ours to use.
bool pathNamesDescriptor(int fd, const QByteArray &path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && sameFile(open, named);
}

// Whether another holder has the file locked. A file whose lock can be taken
// belongs to a window that ended or crashed: its number is free, and the
// file stays for the next window that takes the number (making and removing
// a file each time costs more than the rest of the claim).
bool isHeldByOther(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // Gone meanwhile, the number is free. A link, a folder or another thing
    // that is no file of ours under a number's name keeps that number: a
    // claim could never open it, and every window would fail to number.
    if (fd < 0)
        return errno != ENOENT;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return true;
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;  // or unreadable: counted as held rather than risk a double number
    ::close(fd);
    return held;
}

// The numbers held, ascending; the free number files go to *free when asked.
QList<int> numbersIn(const QString &directory, QList<int> *free = nullptr)
{
    QList<int> numbers;
    DIR *dir = ::opendir(QFile::encodeName(directory).constData());
    if (!dir)
        throw failure(QStringLiteral("cannot read directory"), directory, errno);
    while (const dirent *entry = ::readdir(dir)) {
        const int number = numberOfName(entry->d_name);
        if (number == 0)
            continue;
        const QString path = directory + u'/' + QString::number(number);
        if (ownClaims().holds(path) || isHeldByOther(path))
            numbers.append(number);
        else if (free)
            free->append(number);
    }
    ::closedir(dir);
    // A thread of ours may have reserved a number whose file it has not yet
    // made: counted here, another thread chooses past it instead of choosing
    // it again and again until that file appears.
    for (const int own : ownClaims().numbersIn(directory))
        if (!numbers.contains(own))
            numbers.append(own);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Free number files this far above a claimed number are removed: every claim
// looks at every file, and a burst of windows would otherwise leave its files
// for all later claims to look at. The ones nearer stay for reuse.
constexpr int kKeptFreeAbove = 16;

// Removes the file of a free number, under its lock: a claim that opened it
// meanwhile finds its path no longer names the file and counts again.
void removeFreeFile(const QString &path)
{
    if (ownClaims().holds(path))
        return;
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && pathNamesDescriptor(fd, encoded))
        ::unlink(encoded.constData());
    ::close(fd);
}

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd, data.constData() + done, size_t(data.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

}  // namespace

int choosePortNumber(const QList<int> &inUse)
{
    QList<int> sorted = inUse;
    std::sort(sorted.begin(), sorted.end());
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (sorted.at(i) > i + 1)
            return int(i + 1);
    }
    return int(sorted.size() + 1);
}

QString portDirectory()
{
    const QString explicitBase = qEnvironmentVariable("VOXA_RUNTIME_DIR");
    if (!explicitBase.isEmpty())
        return explicitBase + QStringLiteral("/ports");
    const QString xdg = absoluteEnvironmentDirectory("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty())
        return xdg + QStringLiteral("/voxa/ports");
    return QStringLiteral("/tmp/voxa-%1/ports").arg(::geteuid());
}

QList<int> portNumbersInUse()
{
    return numbersIn(preparedPortDirectory());
}

QMap<int, QString> captionsInUse()
{
    const QString directory = preparedPortDirectory();
    QMap<int, QString> captions;
    for (const int number : numbersIn(directory)) {
        QFile file(directory + u'/' + QString::number(number));
        if (file.open(QIODevice::ReadOnly))
            captions.insert(number, QString::fromUtf8(file.readAll()));
    }
    return captions;
}

PortClaim::PortClaim(const QString &caption)
{
    const QString directory = preparedPortDirectory();
    // Another program may take the chosen number between the count and the
    // lock; then the count is made again. Each round either ends with a
    // claim or sees a number that someone else took, so the rounds are few.
    for (int round = 0; round < 1000; ++round) {
        QList<int> free;
        const int number = choosePortNumber(numbersIn(directory, &free));
        const QString path = directory + u'/' + QString::number(number);
        if (!ownClaims().reserve(path))
            continue;  // another thread of ours chose it at the same moment
        const QByteArray encoded = QFile::encodeName(path);
        const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            const int error = errno;
            ownClaims().drop(path);
            throw failure(QStringLiteral("cannot create"), path, error);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !pathNamesDescriptor(fd, encoded)) {
            ::close(fd);
            ownClaims().drop(path);
            continue;
        }
        m_number = number;
        m_fd = fd;
        m_path = path;
        try {
            setCaption(caption);
        } catch (...) {
            release();
            throw;
        }
        for (const int other : std::as_const(free))
            if (other > number + kKeptFreeAbove)
                removeFreeFile(directory + u'/' + QString::number(other));
        return;
    }
    throw std::runtime_error(
        QStringLiteral("no instance number could be claimed in %1").arg(directory).toStdString());
}

PortClaim::~PortClaim()
{
    release();
}

PortClaim::PortClaim(PortClaim &&other) noexcept
    : m_number(std::exchange(other.m_number, 0)),
      m_fd(std::exchange(other.m_fd, -1)),
      m_path(std::exchange(other.m_path, QString()))
{
}

PortClaim &PortClaim::operator=(PortClaim &&other) noexcept
{
    if (this != &other) {
        release();
        m_number = std::exchange(other.m_number, 0);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::exchange(other.m_path, QString());
    }
    return *this;
}

void PortClaim::setCaption(const QString &caption)
{
    if (m_fd < 0)
        return;
    // Written over the old caption and cut to its length: emptying the file
    // first would make the file system write it out at every close.
    const QByteArray text = caption.toUtf8();
    struct stat st {};
    if (!writeAll(m_fd, text) || ::fstat(m_fd, &st) != 0
        || (st.st_size > text.size() && ::ftruncate(m_fd, off_t(text.size())) != 0))
        throw failure(QStringLiteral("cannot write"), m_path, errno);
}

void PortClaim::release() noexcept
{
    if (m_fd < 0)
        return;
    // Closing drops the lock: the number is free, its file stays.
    ::close(m_fd);
    ownClaims().drop(m_path);
    m_fd = -1;
    m_number = 0;
    m_path.clear();
}

}  // namespace platform::os
