#pragma once
// Internal: which journal a database file gets. WAL needs shared memory that
// network file systems do not provide reliably, so files there keep the
// rollback journal.

#include <QString>

namespace platform::db {

// True for the statfs f_type of NFS, SMB/CIFS, FUSE (sshfs and the like) and
// other remote file systems.
bool isNetworkFileSystemType(unsigned long fsType);
// Looks at the file system of a directory; false when it cannot be told.
bool isOnNetworkFileSystem(const QString &directory);

}  // namespace platform::db
