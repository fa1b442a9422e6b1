#pragma once
// What tells a file's content apart without reading it: device, inode, size
// and change time. Results derived from a file are kept while its stamp
// stays the same.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace platform::os {

struct FileStamp {
    quint64 Device = 0;
    quint64 Inode = 0;
    qint64 Size = 0;
    qint64 Changed = 0;  // nanoseconds since the epoch
    bool operator==(const FileStamp &) const = default;
};

// The stamp of the regular file at a native path; none when there is none.
std::optional<FileStamp> fileStamp(const QString &nativeFile);

}  // namespace platform::os
