#include "vxa000copy.h"

#include "vxa000.h"
#include "vxa000modules.h"

#include "guiservice.h"
#include "ubasini.h"

#include "platform/os/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardItem>
#include <QStandardItemModel>

namespace {

const QLatin1Char backslash('\\');

bool hasWildcard(const QString &text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

// The name filters of a Windows search mask. There "*.*" and any mask ending
// in ".*" also match names without a dot, and "[" is an ordinary character.
QStringList maskFilters(const QString &mask)
{
    QString filter = mask;
    filter.replace(QLatin1String("["), QLatin1String("[[]"));
    QStringList filters{filter};
    if (filter.endsWith(QLatin1String(".*")) && filter.size() > 2)
        filters.append(filter.chopped(2));
    return filters;
}

qint64 collectInto(const QString &folder, const QString &mask, QStringList &list,
                   QSet<QString> &visited)
{
    const QString native = platform::os::nativePath(folder);
    QDir dir(native.isEmpty() ? QStringLiteral(".") : native);
    // A folder reached twice (a link back up the tree) would never end.
    if (visited.contains(dir.canonicalPath()))
        return 0;
    visited.insert(dir.canonicalPath());

    dir.setNameFilters(maskFilters(mask));
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);

    qint64 size = 0;
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            size += collectInto(folder + entry.fileName() + backslash, QStringLiteral("*.*"), list,
                                visited);
        } else if (entry.isFile()) {
            // Only regular files: a pipe or a device would block or never end the copy.
            list.append(folder + entry.fileName());
            size += entry.size();
        }
    }
    return size;
}

// Writes the copy beside the target and renames it over the old file only
// when it is complete, so a failed copy never destroys what was there.
bool copyReplacing(const QString &from, const QString &to)
{
    const QFileInfo sourceInfo(from);
    if (!sourceInfo.isFile())
        return false;
    // A target that is the source itself (a destination inside the source
    // tree) is in its place already; a copy would still take away the
    // journal that holds a database's last rows.
    if (const QFileInfo targetInfo(to);
        targetInfo.exists() && targetInfo.canonicalFilePath() == sourceInfo.canonicalFilePath())
        return true;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got < 0) {
            out.cancelWriting();
            return false;
        }
        if (got == 0)
            break;
        if (out.write(buffer.constData(), got) != got) {
            out.cancelWriting();
            return false;
        }
    }
    if (!out.flush())
        return false;
    out.setFileTime(sourceInfo.lastModified(), QFileDevice::FileModificationTime);
    if (!out.commit())
        return false;
    // The copy keeps the source's rights (a program stays executable) but is
    // the installation's own: a file from a read-only disc must stay
    // writable, or no database could take a row and no later run could
    // rewrite the configuration or replace the file.
    QFile::setPermissions(to, sourceInfo.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A journal that the replaced database left (a program ended without
    // closing it) would be played into the new file when it is opened.
    for (const char *journal : {"-wal", "-shm", "-journal"}) {
        const QString left = to + QLatin1String(journal);
        if (QFileInfo::exists(left) && !QFile::remove(left))
            return false;
    }
    return true;
}

// True when the part of a target path below the destination cannot leave
// it: it starts a new path component and has no ".." among its components.
bool staysBelowDestination(const QString &relative)
{
    if (!relative.isEmpty() && relative.at(0) != backslash && relative.at(0) != QLatin1Char('/'))
        return false;
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const QStringList parts = relative.split(separators);
    return !parts.contains(QStringLiteral(".."));
}

QString copyFailedText(const QString &source, const QString &target)
{
    return source + QLatin1Char('\n') + QStringLiteral("nach") + QLatin1Char('\n') + target
        + QLatin1Char('\n') + QStringLiteral("  konnte nicht kopiert werden!");
}

QString fileNamePart(const QString &path)
{
    return path.mid(path.lastIndexOf(backslash) + 1);
}

}  // namespace

void GProgressLabel::Show(const QString &text) const
{
    if (SetText)
        SetText(text);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void EnsureDirectory(const QString &folder)
{
    if (QFileInfo(platform::os::nativePath(folder)).isDir())
        return;
    // One level at a time, each found in the spelling it has before the
    // next is made in it: made at once, the missing levels would go into a
    // new folder spelt as written beside the one there in another case.
    const auto separator = [&](qsizetype at) {
        return folder.at(at) == backslash || folder.at(at) == QLatin1Char('/');
    };
    // A UNC path's server and share are no folders to make here: the levels
    // start below the share, which the drive map may put anywhere.
    qsizetype from = 1;
    if (folder.size() > 2 && separator(0) && separator(1)) {
        from = 2;
        for (int names = 0; names < 2 && from < folder.size(); ++from)
            if (separator(from) && !separator(from - 1))
                ++names;
    }
    // A level that cannot be made ends it: below it the path could only be
    // made as written, a second tree beside the one there in another case,
    // and the copies would go there unreported.
    for (qsizetype at = from; at <= folder.size(); ++at) {
        if (at < folder.size() && !separator(at))
            continue;
        const QString level = platform::os::nativePath(folder.left(at));
        if (!level.isEmpty() && !QFileInfo::exists(level) && !QDir().mkdir(level))
            return;
    }
}

qint64 CollectFiles(const QString &path, QStringList &list)
{
    const QString trimmedPath = path.trimmed();
    QString folder;
    QString mask;
    if (hasWildcard(trimmedPath)) {
        const qsizetype split = trimmedPath.lastIndexOf(backslash) + 1;
        folder = trimmedPath.left(split);
        mask = trimmedPath.mid(split);
    } else {
        folder = trimmedPath;
        if (!folder.isEmpty() && !folder.endsWith(backslash))
            folder += backslash;
        mask = QStringLiteral("*.*");
    }
    QSet<QString> visited;
    return collectInto(folder, mask, list, visited);
}

bool CopyOneFile(const QString &source, const QString &targetValue, const QString &destination,
                 bool groupFolder, const QString &module, const GProgressLabel &label)
{
    const QString below = (groupFolder ? backslash + module : QString()) + targetValue.mid(1);
    const QString targetFolder = destination + below;
    const QString targetFile = targetFolder + backslash + fileNamePart(source);
    const QString from = source.trimmed();
    const QString to = targetFile.trimmed();

    // The folders and names come from list files: none of them may lead the
    // copy out of the destination tree.
    if (!staysBelowDestination((below + backslash + fileNamePart(source)).trimmed())) {
        ShowMessage(copyFailedText(from, to) + QLatin1Char('\n')
                    + InLanguage(QStringLiteral("Das Ziel liegt nicht unter "),
                                 QStringLiteral("The target does not lie below "))
                    + destination);
        return false;
    }

    EnsureDirectory(targetFolder);
    label.Show(module + QStringLiteral(":  ") + targetFile);
    if (copyReplacing(platform::os::nativePath(from), platform::os::nativePath(to)))
        return true;
    ShowMessage(copyFailedText(from, to));
    return false;
}

int CopyFileGroup(const QString &sourceRoot, const QString &module, const QString &group,
                  const QString &destination, bool groupFolder, QStringList &workList,
                  const GParams &fileList, const GProgressLabel &label)
{
    int failed = 0;
    QString folder;
    for (int i = 0; i < fileList.Count() && !label.StopRequested(); ++i) {
        const GParam *entry = fileList.Items(i);
        if (entry->Name != group)
            continue;
        const QString key = entry->Group;
        const QString value = entry->Value.toString();
        const QString upperKey = key.toUpper();
        if (upperKey == QLatin1String("DIR")) {
            if (value.startsWith(QLatin1Char('.')))
                folder = sourceRoot + value.mid(1) + backslash;
            else if (value.contains(QLatin1Char(':')))
                folder = value + backslash;
            continue;
        }
        if (upperKey == QLatin1String("TEXTID") || upperKey == QLatin1String("COMMENT"))
            continue;

        if (!hasWildcard(key)) {
            failed += CopyOneFile(folder + key, value, destination, groupFolder, module, label) ? 0 : 1;
            continue;
        }
        workList.clear();
        CollectFiles(folder + key, workList);
        for (const QString &file : std::as_const(workList)) {
            if (label.StopRequested())
                return failed;
            // The file's folder below the current one, "" or "\sub\...".
            const QString rest = file.mid(folder.size());
            const qsizetype last = rest.lastIndexOf(backslash);
            const QString subFolder = last < 0 ? QString() : backslash + rest.left(last);
            failed += CopyOneFile(file, value + subFolder, destination, groupFolder, module, label) ? 0 : 1;
        }
    }
    return failed;
}

QString NormalisedDestination(const QString &destination)
{
    QString normalised = destination.trimmed();
    if (normalised.endsWith(backslash)) {
        normalised.chop(1);
        normalised = normalised.trimmed();
    }
    return normalised;
}

int CopyModules(QString &destination, const QString &source, const GProgressLabel &label,
                bool groupFolder, const QStandardItemModel &checkList, const GParams &messages,
                const GParams &fileList, const GParams &moduleList)
{
    destination = NormalisedDestination(destination);
    const QString labelText = TagMessageText(messages, label.Tag);
    label.Show(labelText);

    // Without a destination every target would be a folder of the file
    // system's root.
    if (destination.isEmpty()) {
        ShowMessage(InLanguage(QStringLiteral("Kein Zielverzeichnis angegeben - es wurde nichts kopiert!"),
                               QStringLiteral("No destination folder given - nothing was copied!")));
        return 0;
    }

    const QString sourceRoot = source.isEmpty() ? platform::os::currentDirectoryWindows() : source;
    QStringList workList;
    int failed = 0;
    for (int row = 0; row < checkList.rowCount() && !label.StopRequested(); ++row) {
        const QStandardItem *item = checkList.item(row);
        if (!item || item->checkState() != Qt::Checked)
            continue;
        const QString module = ModuleOfItem(item);
        for (int i = 0; i < moduleList.Count() && !label.StopRequested(); ++i) {
            const GParam *entry = moduleList.Items(i);
            if (entry->Name != module || IsModuleSettingKey(entry->Group))
                continue;
            // A copy of the name: the entry must not be needed while the
            // window's events run.
            const QString group = entry->Group;
            failed += CopyFileGroup(sourceRoot, module, group, destination, groupFolder, workList, fileList, label);
        }
    }
    label.Show(labelText);
    return failed;
}
