// File name parts of Windows-form paths, and starting processes.

#include "ubasfkt.h"

#include "platform/os/process.h"

#include <QDir>

namespace {

bool isPathDelimiter(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char(':');
}

}  // namespace

QString GetFileDir(const QString &path)
{
    qsizetype last = -1;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isPathDelimiter(path.at(i))) {
            last = i;
            break;
        }
    }
    if (last < 0)
        return QString();
    // "\" and "C:\" are roots and keep their backslash.
    if (path.at(last) == QLatin1Char('\\') && last > 0 && !isPathDelimiter(path.at(last - 1)))
        return path.left(last);
    return path.left(last + 1);
}

QString GetFileNamePart(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

bool IsPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char(':'));
}

QString GetFileBaseName(const QString &path)
{
    const QString name = GetFileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.left(dot);
}

QString ReplaceFileExt(const QString &name, const QString &extension)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return extension;
    if (dot == name.size() - 1)
        return name;
    return name.left(dot + 1) + extension;
}

bool RunProcess(const QString &commandLine, bool noWait)
{
    return platform::os::startProcess(commandLine, !noWait, QDir::currentPath()).started;
}
