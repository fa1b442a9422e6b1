#include "filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace platform::os {

std::optional<FileStamp> fileStamp(const QString &nativeFile)
{
    struct stat st {};
    if (::stat(QFile::encodeName(nativeFile).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace platform::os
