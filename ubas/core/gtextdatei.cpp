#include "gtextdatei.h"

#include "gerrors.h"
#include "gtextcodec.h"
#include "guiservice.h"
#include "ubasdt01.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/os/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype bufferSize = 64 * 1024;

// The code the message table knows for "not open".
constexpr int notOpenCode = 6;
// A writeLine error of our own, no errno: the line holds a character that
// the file's encoding cannot hold.
constexpr int unencodableLine = -1;

bool isUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of the chunk without a sequence that the chunk's end cuts off.
qsizetype completeUtf8Length(const char *data, qsizetype size)
{
    qsizetype lead = size;
    for (int back = 0; back < 4 && lead > 0; ++back) {
        --lead;
        if (!isUtf8Continuation(data[lead]))
            break;
    }
    if (lead >= size)
        return size;
    const unsigned char c = static_cast<unsigned char>(data[lead]);
    const qsizetype need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return size - lead < need ? lead : size;
}

// True when the first 64 KiB of bytes (all of them at the end of the file)
// are valid UTF-8 up to a sequence that the chunk's end cuts off: such a file
// is read as UTF-8, any other as Windows-1252.
bool startsAsUtf8(const char *data, qsizetype size, bool wholeFile)
{
    const qsizetype checked = wholeFile ? size : completeUtf8Length(data, size);
    return IsValidUtf8(QByteArray::fromRawData(data, checked));
}

// What a line appended to an existing file must heed.
struct AppendTarget {
    // The file's last line has no line end; a line appended to it must not
    // run on from that line.
    bool lastLineUnended = false;
    // The file reads as Windows-1252; lines appended in UTF-8 would read back
    // as other characters.
    bool windows1252 = false;
};

AppendTarget inspectAppendTarget(const QByteArray &name)
{
    AppendTarget target;
    int fd;
    do
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return target;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        char last = 0;
        target.lastLineUnended = ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
        const qsizetype size = std::min<qsizetype>(info.st_size, bufferSize);
        std::unique_ptr<char[]> head(new char[size_t(size)]);
        qsizetype got = 0;
        while (got < size) {
            const ssize_t n = ::pread(fd, head.get() + got, size_t(size - got), off_t(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        target.windows1252 = !startsAsUtf8(head.get(), got, got >= info.st_size);
        // A file that holds only its byte-order mark has no line to end.
        if (info.st_size == 3 && got == 3 && std::memcmp(head.get(), "\xEF\xBB\xBF", 3) == 0)
            target.lastLineUnended = false;
    }
    ::close(fd);
    return target;
}

// A file rewritten as a whole is written beside it and takes its place only
// when it is complete, so a rewrite that fails leaves the old file.
struct Replacement {
    QByteArray temp;    // the new content's file; empty when the target is written directly
    QByteArray target;  // the file it replaces (the file a link names)
};

// Opens the file for the new content of the file name; -1 with errno when it
// cannot be made. An existing file that may not be written is refused as
// before; one that is no regular file (a device, a pipe) is written directly.
int openReplacement(const QByteArray &name, Replacement &replacement)
{
    struct stat st {};
    const bool exists = ::stat(name.constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (exists && ::access(name.constData(), W_OK) != 0)
        return -1;
    QByteArray target = name;
    if (exists) {
        if (char *real = ::realpath(name.constData(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const QFileInfo info(QFile::decodeName(target));
    QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                        + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    mode_t mode = st.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    replacement = {temp, target};
    return fd;
}

}  // namespace

// An open file descriptor with its own buffer: lines are read with one
// read() per 64 KiB and written with one write() per 64 KiB. Errors come
// back as errno values so the message table can name them.
class GTextDatei::Channel {
public:
    // Replace writes a new file that takes the old one's place at close.
    enum class Mode { Read, Create, Append, Replace };

    static std::unique_ptr<Channel> open(const QString &nativePath, Mode mode, int *error)
    {
        int flags = O_CLOEXEC;
        switch (mode) {
        case Mode::Read:
            flags |= O_RDONLY;
            break;
        case Mode::Create:
            flags |= O_WRONLY | O_CREAT | O_TRUNC;
            break;
        case Mode::Append:
            flags |= O_WRONLY | O_APPEND;
            break;
        case Mode::Replace:
            break;
        }
        const QByteArray name = QFile::encodeName(nativePath);
        Replacement replacement;
        int fd;
        do
            fd = mode == Mode::Replace ? openReplacement(name, replacement) : ::open(name.constData(), flags, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            *error = errno;
            return nullptr;
        }
        std::unique_ptr<Channel> channel(new Channel(fd));
        channel->m_replacement = replacement;
        // A reader sees the file as it was opened: lines another channel
        // appends meanwhile (the same file as destination) are not read,
        // else a copy onto itself would read its own lines without end.
        struct stat info {};
        if (mode == Mode::Read && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
            channel->m_left = info.st_size;
        if (mode == Mode::Read && !channel->decideEncoding(error))
            return nullptr;
        if (mode == Mode::Append) {
            const AppendTarget target = inspectAppendTarget(name);
            channel->m_lineEndMissing = target.lastLineUnended;
            channel->m_unendedAtOpen = target.lastLineUnended;
            channel->m_windows1252 = target.windows1252;
        }
        return channel;
    }

    ~Channel()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_replacement.temp.isEmpty())
            ::unlink(m_replacement.temp.constData());
    }

    Channel(const Channel &) = delete;
    Channel &operator=(const Channel &) = delete;

    // The next line without its LF or CR LF; an empty text at the end.
    bool readLine(QString &line, int *error)
    {
        for (;;) {
            const char *from = m_buffer.get() + m_pos;
            const void *newline = std::memchr(from, '\n', size_t(m_end - m_pos));
            if (newline) {
                const qsizetype length = static_cast<const char *>(newline) - from;
                m_pos += length + 1;
                return takeLine(from, length, line);
            }
            if (m_eof) {
                const qsizetype length = m_end - m_pos;
                m_pos = m_end;
                return takeLine(from, length, line);
            }
            // A line longer than the buffer collects in m_long.
            if (m_pos == 0 && m_end == bufferSize) {
                m_long.append(m_buffer.get(), m_end);
                m_pos = m_end = 0;
            }
            if (!fill(error))
                return false;
        }
    }

    bool atEnd(bool *end, int *error)
    {
        if (m_pos < m_end) {
            *end = false;
            return true;
        }
        if (!m_eof && !fill(error))
            return false;
        *end = m_pos == m_end;
        return true;
    }

    // Appends the line and CR LF; the buffer goes out when it is full. The
    // first line appended to a file whose last line has no line end begins
    // with one, so it stays a record of its own. A file that reads as
    // Windows-1252 gets the line in Windows-1252, or unencodableLine.
    bool writeLine(QStringView line, int *error)
    {
        const qsizetype lead = m_lineEndMissing ? 2 : 0;
        if (m_windows1252) {
            const std::optional<QByteArray> encoded = EncodeWindows1252(line);
            if (!encoded) {
                *error = unencodableLine;
                return false;
            }
            return writeEncoded(*encoded, lead, error);
        }
        const qsizetype need = lead + m_encoder.requiredSpace(line.size()) + 2;
        if (m_used + need > bufferSize && !flush(error))
            return false;
        if (need > bufferSize)
            return writeEncoded(line.toUtf8(), lead, error);
        char *end = m_buffer.get() + m_used;
        if (lead) {
            *end++ = '\r';
            *end++ = '\n';
        }
        end = m_encoder.appendToBuffer(end, line);
        *end++ = '\r';
        *end++ = '\n';
        m_used = end - m_buffer.get();
        m_lineEndMissing = false;
        return true;
    }

    bool flush(int *error)
    {
        const qsizetype used = m_used;
        // What failed to go out is lost; it is not tried again at close.
        m_used = 0;
        return writeAll(m_buffer.get(), used, error);
    }

    // A line already in the file's encoding, with the line end before it
    // (lead) and after it.
    bool writeEncoded(const QByteArray &encoded, qsizetype lead, int *error)
    {
        const qsizetype need = lead + encoded.size() + 2;
        if (m_used + need > bufferSize && !flush(error))
            return false;
        if (need > bufferSize) {
            QByteArray bytes = lead ? QByteArray("\r\n", 2) : QByteArray();
            bytes.append(encoded);
            bytes.append("\r\n", 2);
            if (!writeAll(bytes.constData(), bytes.size(), error))
                return false;
        } else {
            char *end = m_buffer.get() + m_used;
            if (lead) {
                *end++ = '\r';
                *end++ = '\n';
            }
            std::memcpy(end, encoded.constData(), size_t(encoded.size()));
            end += encoded.size();
            *end++ = '\r';
            *end++ = '\n';
            m_used = end - m_buffer.get();
        }
        m_lineEndMissing = false;
        return true;
    }

    bool replacing() const { return !m_replacement.temp.isEmpty(); }

    // A replacement takes the old file's place only when every line went
    // out; after a failed write (shown then) the old file stays.
    bool close(int *error)
    {
        bool ok = flush(error);
        const bool replacing = !m_replacement.temp.isEmpty();
        if (replacing && ok && !m_failed && ::fsync(m_fd) != 0) {
            *error = errno;
            ok = false;
        }
        if (::close(m_fd) != 0 && ok && errno != EINTR) {
            *error = errno;
            ok = false;
        }
        m_fd = -1;
        if (replacing) {
            if (ok && !m_failed && ::rename(m_replacement.temp.constData(), m_replacement.target.constData()) != 0) {
                *error = errno;
                ok = false;
            }
            if (!ok || m_failed)
                ::unlink(m_replacement.temp.constData());
            m_replacement = {};
        }
        return ok;
    }

private:
    explicit Channel(int fd)
        : m_fd(fd),
          m_buffer(new char[bufferSize]),
          // Each line is decoded on its own: a U+FEFF at the start of a line
          // is a character of it, not a byte-order mark (the file's mark is
          // taken off its first line before).
          m_utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom),
          m_encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless)
    {
    }

    // Reads the first 64 KiB: when they are not valid UTF-8 the whole file
    // is read as Windows-1252. A later line that is not valid UTF-8 falls
    // back on its own.
    bool decideEncoding(int *error)
    {
        while (!m_eof && m_end < bufferSize)
            if (!fill(error))
                return false;
        m_isUtf8 = startsAsUtf8(m_buffer.get(), m_end, m_eof);
        return true;
    }

    bool fill(int *error)
    {
        if (m_pos > 0) {
            std::memmove(m_buffer.get(), m_buffer.get() + m_pos, size_t(m_end - m_pos));
            m_end -= m_pos;
            m_pos = 0;
        }
        const qsizetype room = bufferSize - m_end;
        const size_t want = size_t(m_left >= 0 ? std::min<qint64>(room, m_left) : room);
        ssize_t got = 0;
        if (want > 0) {
            do
                got = ::read(m_fd, m_buffer.get() + m_end, want);
            while (got < 0 && errno == EINTR);
        }
        if (got < 0) {
            *error = errno;
            return false;
        }
        if (got == 0)
            m_eof = true;
        if (m_left >= 0)
            m_left -= got;
        m_end += got;
        return true;
    }

    bool takeLine(const char *data, qsizetype length, QString &line)
    {
        if (!m_long.isEmpty()) {
            m_long.append(data, length);
            data = m_long.constData();
            length = m_long.size();
        }
        if (length > 0 && data[length - 1] == '\r')
            --length;
        if (m_atStart && length >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
            data += 3;
            length -= 3;
        }
        m_atStart = false;
        line = decode(data, length);
        m_long.clear();
        return true;
    }

    QString decode(const char *data, qsizetype length)
    {
        if (m_isUtf8) {
            QString text = m_utf8(QByteArrayView(data, length));
            if (!m_utf8.hasError())
                return text;
            m_utf8.resetState();
        }
        return DecodeWindows1252(QByteArray::fromRawData(data, length));
    }

    // Writes all of the bytes or, when a write fails, none of them: a full
    // disk takes the first part of a block and refuses the rest, and a
    // regular file is then cut back to its length before the block, so it
    // never ends in a record cut off in the middle.
    bool writeAll(const char *data, qsizetype size, int *error)
    {
        if (size <= 0)
            return true;
        struct stat info {};
        const bool regular = ::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode);
        while (size > 0) {
            const ssize_t written = ::write(m_fd, data, size_t(size));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                *error = errno;
                m_failed = true;
                if (regular)
                    takeBack(info.st_size);
                return false;
            }
            data += written;
            size -= written;
        }
        m_wroteAny = true;
        return true;
    }

    // The file is as it was before the failed block: it ends with the line
    // end of the last block that went out, or as it was opened.
    void takeBack(off_t length)
    {
        if (::ftruncate(m_fd, length) != 0)
            return;
        ::lseek(m_fd, length, SEEK_SET);  // where a created file goes on; appending goes to the end anyway
        m_lineEndMissing = !m_wroteAny && m_unendedAtOpen;
    }

    int m_fd;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_pos = 0;   // read position
    qsizetype m_end = 0;   // end of the bytes read
    qsizetype m_used = 0;  // bytes waiting to be written
    bool m_eof = false;
    qint64 m_left = -1;    // bytes of a regular file still to read; -1 no limit
    bool m_atStart = true;
    bool m_isUtf8 = true;
    bool m_lineEndMissing = false;  // appending to a file whose last line is unended
    bool m_unendedAtOpen = false;   // the file's last line was unended when it was opened
    bool m_wroteAny = false;        // a block has gone out since the file was opened
    bool m_failed = false;          // a block failed to go out
    Replacement m_replacement;
    bool m_windows1252 = false;     // appending to a file that reads as Windows-1252
    QByteArray m_long;
    QStringDecoder m_utf8;
    QStringEncoder m_encoder;
};

GTextDatei::GTextDatei() = default;

GTextDatei::~GTextDatei()
{
    // A rewrite that an exception leaves unfinished is given up: the channel
    // goes without its close, which removes the new lines' file, and the
    // old file stays.
    if (m_channel && m_channel->replacing() && std::uncaught_exceptions() > m_exceptionsAtRewrite)
        return;
    try {
        CloseFile();
    } catch (const GAbort &) {
        // The message has been shown; a destructor cannot abort the action.
    }
}

void GTextDatei::fail(const QString &message) const
{
    ShowMessage(message);
    throw GAbort();
}

QString GTextDatei::fileError(int errnoValue) const
{
    return GetDosErrorText(DosErrorCode(errnoValue));
}

void GTextDatei::openForReading(const QString &operation)
{
    int error = 0;
    std::unique_ptr<Channel> channel =
        Channel::open(platform::os::nativePath(m_fileName), Channel::Mode::Read, &error);
    if (!channel)
        fail(operation + fileError(error));
    m_channel = std::move(channel);
    m_open = true;
    m_readMode = true;
}

void GTextDatei::openForAppending(const QString &operation)
{
    int error = 0;
    std::unique_ptr<Channel> channel =
        Channel::open(platform::os::nativePath(m_fileName), Channel::Mode::Append, &error);
    if (!channel)
        fail(operation + fileError(error));
    m_channel = std::move(channel);
    m_open = true;
    m_readMode = false;
}

qsizetype GTextDatei::NewFileMark(const QString &fileName)
{
    const qsizetype nameStart =
        std::max(fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char('/'))) + 1;
    return fileName.indexOf(QLatin1Char('!'), nameStart);
}

bool GTextDatei::OpenFile(int createFlag)
{
    const qsizetype bang = NewFileMark(m_fileName);
    if (bang >= 0) {
        m_fileName.remove(bang, 1);
        CloseFile();
        // Only a caller that means to write gets the file emptied; opening
        // to read must never lose its content.
        if (createFlag != 0)
            CreateFile(0);
    }
    CloseFile();
    if (m_fileName.contains(QChar(0)))
        fail(QStringLiteral("OpenFile On AssignFile\nFile Name=\n") + m_fileName
             + QStringLiteral("Msg:") + GetDosErrorText(123));
    const QFileInfo info(platform::os::nativePath(m_fileName));
    if (info.exists() && !info.isDir()) {
        openForReading(QStringLiteral("OpenFile On Reset\nFile Name=\n") + m_fileName
                       + QStringLiteral("Msg:"));
        m_recCount = 0;
        return true;
    }
    if (createFlag == 0)
        return false;
    CreateFile(0);
    return true;
}

void GTextDatei::CreateFile(int flag)
{
    CloseFile();
    if (m_fileName.contains(QChar(0)))
        fail(QStringLiteral("Create File on AssignFile\nFile Name=\n") + m_fileName
             + QStringLiteral("Msg:") + GetDosErrorText(123));
    if (flag == 0) {
        int error = 0;
        std::unique_ptr<Channel> channel =
            Channel::open(platform::os::nativePath(m_fileName), Channel::Mode::Create, &error);
        if (!channel)
            fail(QStringLiteral("Create File on Rewrite \nFile Name=\n") + m_fileName
                 + QStringLiteral("Msg:") + fileError(error));
        m_channel = std::move(channel);
    }
    m_recCount = 0;
    m_open = true;
    m_readMode = false;
}

bool GTextDatei::ReadLine()
{
    const QString operation = QStringLiteral("ReadLine on File: ");
    if (!m_open)
        fail(operation + m_fileName + QLatin1Char('\n') + GetDosErrorText(notOpenCode));
    if (!m_readMode)
        FileReadSwitch();
    if (!m_channel)
        fail(operation + m_fileName + QLatin1Char('\n') + GetDosErrorText(notOpenCode));
    m_recLine.clear();
    int error = 0;
    bool end = true;
    if (!m_channel->readLine(m_recLine, &error) || !m_channel->atEnd(&end, &error))
        fail(operation + m_fileName + QLatin1Char('\n') + fileError(error));
    ++m_recCount;
    return end;
}

void GTextDatei::WriteLine(const QString &line)
{
    const auto message = [this, &line](const QString &error) {
        return QStringLiteral("WriteLine on File: ") + m_fileName + QStringLiteral("\n Line: ")
            + line + QLatin1Char('\n') + error;
    };
    if (!m_open)
        fail(message(GetDosErrorText(notOpenCode)));
    // A line break inside the line would split the record in two.
    if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
        fail(message(InLanguage(QStringLiteral("Die Zeile enthält einen Zeilenumbruch und kann nicht geschrieben werden."),
                                QStringLiteral("The line holds a line break and cannot be written."))));
    if (m_readMode)
        FileReadSwitch();
    if (!m_channel)
        fail(message(GetDosErrorText(notOpenCode)));
    int error = 0;
    if (!m_channel->writeLine(line, &error))
        fail(message(error == unencodableLine
                         ? InLanguage(QStringLiteral("Die Zeile enthält ein Zeichen, das die Kodierung der Datei, "
                                                     "Windows-1252, nicht darstellen kann, und kann nicht "
                                                     "geschrieben werden."),
                                      QStringLiteral("The line holds a character that the file's encoding, "
                                                     "Windows-1252, cannot hold, and cannot be written."))
                         : fileError(error)));
    ++m_recCount;
}

void GTextDatei::CloseFile()
{
    if (!m_open)
        return;
    m_open = false;
    std::unique_ptr<Channel> channel = std::move(m_channel);
    int error = 0;
    if (channel && !channel->close(&error))
        fail(QStringLiteral("CloseFile On Close\nFile Name=") + m_fileName
             + QStringLiteral("\nMsg:") + fileError(error));
}

void GTextDatei::FileReadSwitch()
{
    int error = 0;
    std::unique_ptr<Channel> channel = std::move(m_channel);
    // Closed until the new channel is open, so a failed switch leaves no
    // half-open file behind.
    m_open = false;
    if (m_readMode) {
        channel.reset();
        openForAppending(QStringLiteral("FileReadSwitch on Append:") + m_fileName
                         + QStringLiteral("\nMsg:"));
        return;
    }
    const QString operation =
        QStringLiteral("FileReadSwitch on Reset:") + m_fileName + QStringLiteral("\nMsg:");
    if (channel && !channel->close(&error))
        fail(operation + fileError(error));
    openForReading(operation);
}

void GTextDatei::RewriteFile()
{
    int error = 0;
    std::unique_ptr<Channel> old = std::move(m_channel);
    m_open = false;
    if (old && !old->close(&error))
        throw GInOutError(DosErrorCode(error), fileError(error));
    std::unique_ptr<Channel> channel =
        Channel::open(platform::os::nativePath(m_fileName), Channel::Mode::Replace, &error);
    if (!channel)
        throw GInOutError(DosErrorCode(error), fileError(error));
    m_channel = std::move(channel);
    m_exceptionsAtRewrite = std::uncaught_exceptions();
    m_open = true;
    m_readMode = false;
}

void GTextDatei::SplitRecLine(const QString &separator)
{
    m_recValue.clear();
    SplitStr(m_recLine, separator, m_recValue);
}

void GTextDatei::JoinRecLine(const QString &separator)
{
    m_recLine = JoinStr(m_recValue, separator);
}

QString GTextDatei::GetRecordValue(const QString &fieldName) const
{
    // Names are found without regard to case, as the string lists of the
    // platform found them.
    for (qsizetype i = 0; i < m_fldNames.size(); ++i)
        if (m_fldNames.at(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            return m_recValue.value(i);
    return {};
}

bool GTextDatei::CheckRecordValues(const QString &separator, QString *error) const
{
    // A separator of more than one character can also be made by the end of
    // a value and the start of the separator after it (or the end of the
    // separator and the start of the next value): the line then splits
    // elsewhere than between the values. A value missing at the end of the
    // line reads as empty, as it was.
    QStringList readBack;
    if (separator.size() > 1)
        SplitStr(m_recValue.join(separator), separator, readBack);
    for (qsizetype i = 0; i < m_recValue.size(); ++i) {
        const QString &value = m_recValue.at(i);
        QString fault;
        if (!separator.isEmpty() && value.contains(separator))
            fault = InLanguage(QStringLiteral("enthält den Trenner \"%1\""), QStringLiteral("holds the separator \"%1\""))
                        .arg(separator);
        else if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
            fault = InLanguage(QStringLiteral("enthält einen Zeilenumbruch"), QStringLiteral("holds a line break"));
        else if (separator.size() > 1 && readBack.value(i) != value)
            fault = InLanguage(QStringLiteral("verschmilzt mit dem Trenner \"%1\""),
                               QStringLiteral("runs into the separator \"%1\""))
                        .arg(separator);
        if (fault.isEmpty())
            continue;
        const QString name = m_fldNames.value(i);
        const QString field = name.isEmpty() ? InLanguage(QStringLiteral("an Position %1"), QStringLiteral("at position %1")).arg(i + 1)
                                             : QStringLiteral("\"%1\"").arg(name);
        if (error)
            *error = InLanguage(QStringLiteral("Satz %1: Der Wert des Feldes %2 %3 und kann nicht geschrieben werden."),
                                QStringLiteral("Record %1: the value of field %2 %3 and cannot be written."))
                         .arg(m_recCount + 1)
                         .arg(field, fault);
        return false;
    }
    return true;
}
