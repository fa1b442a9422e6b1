#pragma once
// Paths: the suite keeps paths in the Windows form ("\voxa\daten\", "..\lib\",
// "C:"); nativePath turns one into a native path at every file-system call.

#include <QChar>
#include <QMap>
#include <QString>

namespace platform::os {

// "\" becomes "/"; a leading drive letter ("C:", "X:") maps to the root or to
// the directory the drive map gives; a UNC form ("\\server\share\x") maps to
// the drive map's entry for "\\server\share" or to "/server/share/x"; relative
// paths stay relative (to the current directory); native absolute paths are
// taken as they are. When the file does not exist as written, a file or
// directory of the same name without regard to case is looked for, component
// by component, and taken when found.
QString nativePath(const QString &path);

// The drive map: drive letter (upper case) or UNC share -> native directory.
// A letter may be written with ":" and a final separator ("c:\"), a share
// with a final separator and in any case.
void setDriveMap(const QMap<QString, QString> &map);
QMap<QString, QString> driveMap();

// A native absolute path in the Windows form without drive ("/a/b" -> "\a\b").
QString windowsPath(const QString &nativeAbsolute);

// The current directory in the Windows form without drive, ending without "\".
QString currentDirectoryWindows();

}  // namespace platform::os
