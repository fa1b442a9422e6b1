#include "filesystem.h"

#include <QFile>
#include <sys/vfs.h>

namespace platform::db {

bool isNetworkFileSystemType(unsigned long fsType)
{
    switch (fsType) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x65735546UL:  // FUSE (sshfs, and other user-space file systems)
    case 0x564CUL:      // NCP
    case 0x73757245UL:  // Coda
    case 0x5346414FUL:  // AFS
    case 0x6B414653UL:  // kAFS
    case 0x01021997UL:  // 9P
    case 0x00C36400UL:  // Ceph
    case 0x47504653UL:  // GPFS
    case 0x0BD00BD0UL:  // Lustre
        return true;
    default:
        return false;
    }
}

bool isOnNetworkFileSystem(const QString &directory)
{
    struct statfs info {};
    if (statfs(QFile::encodeName(directory).constData(), &info) != 0)
        return false;
    return isNetworkFileSystemType(static_cast<unsigned long>(info.f_type));
}

}  // namespace platform::db
