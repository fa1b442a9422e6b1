#pragma once
// What an update does, written down from its rules and independent of the
// code: the list files read, the selections offered, the files that the
// ticked modules bring and the messages of the files that cannot be copied.
// Trees are held by their path below the root in lower case, as the suite's
// file system compares names.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace updatemodel {

struct Entry {
    QString section;
    QString key;
    QString value;
};

// A list file's entries: a line is an entry when its text before the first
// "#", trimmed, holds "=", else a section when that holds "[", else skipped.
// A message file's values stay as written after the "=".
inline QList<Entry> parseList(const QByteArray &bytes, bool messageFile = false)
{
    // UTF-8 when it is valid UTF-8, else Windows-1252 (the files used here
    // hold no characters where that differs from Latin-1).
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QList<Entry> entries;
    QString section;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString classified = line.left(line.indexOf(QLatin1Char('#'))).trimmed();
        if (classified.contains(QLatin1Char('='))) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            const QString value = line.mid(eq + 1);
            entries.append({section, eq == 0 ? line : line.left(eq), messageFile ? value : value.trimmed()});
        } else if (classified.contains(QLatin1Char('['))) {
            const qsizetype open = line.indexOf(QLatin1Char('['));
            section = line.mid(open + 1, line.indexOf(QLatin1Char(']')) - open - 1);
        }
    }
    return entries;
}

inline QString lastValue(const QList<Entry> &entries, const QString &section, const QString &key,
                         Qt::CaseSensitivity keyCase)
{
    QString found;
    for (const Entry &e : entries)
        if (e.section == section && e.key.compare(key, keyCase) == 0)
            found = e.value;
    return found;
}

inline bool boolean(const QString &value, bool fallback)
{
    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? n != 0 : fallback;
}

// The names the drop-down list offers.
inline QStringList selectionNames(const QList<Entry> &selections)
{
    QStringList names;
    for (const Entry &e : selections)
        if (!e.section.trimmed().isEmpty() && (names.isEmpty() || names.constLast() != e.section))
            names.append(e.section);
    return names;
}

struct Item {
    QString module;
    bool ticked;
};

// One check-list item each time the module list's section changes, "INIT"
// left out, ticked unless its "ACTIVE" is false.
inline QList<Item> checkItems(const QList<Entry> &modules)
{
    QList<Item> items;
    for (qsizetype i = 0; i < modules.size(); ++i) {
        const QString &name = modules[i].section;
        if ((i > 0 && modules[i - 1].section == name) || name == QLatin1String("INIT"))
            continue;
        QString active;
        bool has = false;
        for (const Entry &e : modules)
            if (e.section == name && e.key == QLatin1String("ACTIVE") && !has) {
                active = e.value;
                has = true;
            }
        items.append({name, has ? boolean(active, true) : true});
    }
    return items;
}

// The comment pane's text for a module: the run of "Comment" entries of
// its first group in the file list, or the run of messages named group +
// "Comment", which wins. The file list's run ends with the group.
inline QString comment(const QString &module, const QList<Entry> &modules, const QList<Entry> &files,
                       const QList<Entry> &messages)
{
    QString group;
    for (const Entry &e : modules)
        if (e.section == module && e.key.toUpper() != QLatin1String("TEXTID") && e.key.toUpper() != QLatin1String("ACTIVE")) {
            group = e.key;
            break;
        }
    if (group.isEmpty())
        return QString();
    const auto run = [](const QList<Entry> &list, const std::function<bool(const Entry &)> &in, bool *found) {
        QString text;
        qsizetype i = 0;
        while (i < list.size() && !in(list[i]))
            ++i;
        *found = i < list.size();
        for (; i < list.size() && in(list[i]); ++i)
            text += list[i].value;
        return text;
    };
    bool found = false;
    const QString fromMessages = run(
        messages, [&](const Entry &e) { return e.key == group + QLatin1String("Comment"); }, &found);
    if (found)
        return fromMessages;
    return run(files, [&](const Entry &e) { return e.section == group && e.key == QLatin1String("Comment"); }, &found);
}

struct File {
    QByteArray content;
    QDateTime modified;
    bool writable = true;
};
// Path below the root, "/"-separated, lower case -> file.
using Tree = QMap<QString, File>;

// Windows-like mask matching without regard to case; "x.*" also matches "x".
inline bool matches(const QString &mask, const QString &name)
{
    const auto test = [&](const QString &m) {
        QString pattern;
        for (QChar c : m)
            pattern += c == u'*' ? QStringLiteral(".*") : c == u'?' ? QStringLiteral(".")
                                                                    : QRegularExpression::escape(QString(c));
        return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                  QRegularExpression::CaseInsensitiveOption)
            .match(name)
            .hasMatch();
    };
    return test(mask) || (mask.endsWith(QLatin1String(".*")) && mask.size() > 2 && test(mask.chopped(2)));
}

// "a\\b\c" -> "a/b/c" in lower case, without empty components.
inline QString treeKey(const QString &windows)
{
    QStringList parts = windows.toLower().split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/'));
}

// The update of one tree from another. The source tree is keyed by path
// below the source root; source paths of the lists are the root's Windows
// form + what the lists add.
struct UpdateRun {
    QString sourceRoot;    // Windows form, as the copy writes it into messages
    QString destination;   // normalised, Windows form
    bool groupFolder = false;
    Tree source;
    QStringList sourceDirs;  // keys of the folders of the source tree
    // A target whose copy fails for another reason (read-only file, folder
    // that cannot be written, size limit): the name and the bytes.
    std::function<bool(const QString &key, const File &from)> targetRefuses;

    QStringList messages;

    QString relativeToRoot(const QString &windowsPath) const
    {
        return windowsPath.startsWith(sourceRoot) ? treeKey(windowsPath.mid(sourceRoot.size())) : QString();
    }

    // A folder where the file should go, or a file where a folder should.
    static bool blocked(const QString &key, const Tree &dest)
    {
        const auto below = dest.lowerBound(key + u'/');
        if (below != dest.constEnd() && below.key().startsWith(key + u'/'))
            return true;
        for (qsizetype at = key.indexOf(u'/'); at >= 0; at = key.indexOf(u'/', at + 1))
            if (dest.contains(key.left(at)))
                return true;
        return false;
    }

    void copyOne(const QString &from, const QString &targetValue, const QString &module, Tree &dest)
    {
        const QString below = (groupFolder ? QStringLiteral("\\") + module : QString()) + targetValue.mid(1);
        const QString name = from.mid(from.lastIndexOf(u'\\') + 1);
        const QString target = destination + below + QStringLiteral("\\") + name;
        const QString failed = from + QStringLiteral("\nnach\n") + target + QStringLiteral("\n  konnte nicht kopiert werden!");
        // A target folder that does not start a new level below the
        // destination ("C:\voxa" + "x") would lie beside it: refused.
        if (!below.isEmpty() && !below.startsWith(u'\\')) {
            messages.append(failed + QStringLiteral("\nDas Ziel liegt nicht unter ") + destination);
            return;
        }
        const QString key = treeKey(target.mid(destination.size()));
        const auto source = this->source.constFind(relativeToRoot(from));
        const bool fails = source == this->source.constEnd() || name.isEmpty() || blocked(key, dest)
            || (targetRefuses && targetRefuses(key, *source));
        if (fails) {
            messages.append(failed);
            return;
        }
        File copied = *source;
        copied.writable = true;
        dest[key] = copied;
        // The journals of the file replaced would be played into the new one.
        for (const char *journal : {"-wal", "-shm", "-journal"})
            dest.remove(key + QLatin1String(journal));
    }

    // The files and folders directly in a source folder (by key) whose name
    // the mask matches, in name order without regard to case.
    QStringList found(const QString &folderKey, const QString &mask) const
    {
        QMap<QString, QString> names;  // lower name -> name
        const QString prefix = folderKey.isEmpty() ? QString() : folderKey + u'/';
        const auto consider = [&](const QString &key) {
            if (!key.startsWith(prefix) || key.size() == prefix.size())
                return;
            const QString rest = key.mid(prefix.size());
            const QString first = rest.section(u'/', 0, 0);
            if (matches(mask, first))
                names[first] = first;
        };
        for (auto it = source.constBegin(); it != source.constEnd(); ++it)
            consider(it.key());
        for (const QString &dir : sourceDirs)
            consider(dir);
        return names.values();
    }

    bool isSourceDir(const QString &key) const { return sourceDirs.contains(key); }

    // Windows paths of every file below folder (Windows form ending in "\")
    // that the mask finds, a matching folder with all below it.
    void collect(const QString &folder, const QString &mask, QStringList &out) const
    {
        if (!folder.startsWith(sourceRoot))
            return;  // the tests lay out nothing outside the source
        const QString folderKey = relativeToRoot(folder);
        for (const QString &name : found(folderKey, mask)) {
            const QString key = folderKey.isEmpty() ? name : folderKey + u'/' + name;
            if (isSourceDir(key))
                collect(folder + name + u'\\', QStringLiteral("*.*"), out);
            else
                out.append(folder + name);
        }
    }

    void copyGroup(const QList<Entry> &files, const QString &group, const QString &module, Tree &dest)
    {
        QString folder;
        for (const Entry &e : files) {
            if (e.section != group)
                continue;
            const QString upper = e.key.toUpper();
            if (upper == QLatin1String("DIR")) {
                if (e.value.startsWith(u'.'))
                    folder = sourceRoot + e.value.mid(1) + u'\\';
                else if (e.value.contains(u':'))
                    folder = e.value + u'\\';
                continue;
            }
            if (upper == QLatin1String("TEXTID") || upper == QLatin1String("COMMENT"))
                continue;
            if (!e.key.contains(u'*') && !e.key.contains(u'?')) {
                copyOne(folder + e.key, e.value, module, dest);
                continue;
            }
            const QString path = folder + e.key;
            const qsizetype split = path.lastIndexOf(u'\\') + 1;
            QStringList collected;
            collect(path.left(split), path.mid(split), collected);
            for (const QString &file : collected) {
                const QString rest = file.mid(folder.size());
                const qsizetype last = rest.lastIndexOf(u'\\');
                copyOne(file, e.value + (last < 0 ? QString() : u'\\' + rest.left(last)), module, dest);
            }
        }
    }

    void copyModules(const QList<Item> &items, const QList<Entry> &modules, const QList<Entry> &files, Tree &dest)
    {
        for (const Item &item : items) {
            if (!item.ticked)
                continue;
            for (const Entry &e : modules) {
                const QString upper = e.key.toUpper();
                if (e.section == item.module && upper != QLatin1String("ACTIVE") && upper != QLatin1String("TEXTID"))
                    copyGroup(files, e.key, item.module, dest);
            }
        }
    }
};

}  // namespace updatemodel
