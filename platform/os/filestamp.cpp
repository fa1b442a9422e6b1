#include "filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace platform::os {

std::optional<FileStamp> fileStamp(const QString &nativeFile)
{
    struct stat st {};
    if (::stat(QFile::encodeName(nativeFile).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // The status change time, not the modification time: a program may set
    // the latter back after writing, the former only the kernel sets.
    return FileStamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                     qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

}  // namespace platform::os
