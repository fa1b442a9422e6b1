#include "helpproject.h"

#include "platform/os/paths.h"
#include "platform/rtf/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform::help {

namespace {

enum class Section { None, Options, Files, Alias, Map, Other };

Section sectionOf(const QString &name)
{
    const QString upper = name.trimmed().toUpper();
    if (upper == u"OPTIONS")
        return Section::Options;
    if (upper == u"FILES")
        return Section::Files;
    if (upper == u"ALIAS")
        return Section::Alias;
    if (upper == u"MAP")
        return Section::Map;
    return Section::Other;
}

std::optional<int> parseNumber(const QString &text)
{
    bool ok = false;
    const int value = text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16)
                                                                                  : text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// "#define NAME NUMBER", blanks or tabs between; a trailing comment allowed.
std::optional<QPair<QString, int>> parseDefine(const QString &line)
{
    static const QRegularExpression define(QStringLiteral(R"(^#\s*define\s+(\S+)\s+(\S+))"));
    const QRegularExpressionMatch match = define.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    const std::optional<int> number = parseNumber(match.captured(2));
    if (!number)
        return std::nullopt;
    return QPair<QString, int>(match.captured(1), *number);
}

QString readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return {};
    }
    return decodeHelpText(file.readAll());
}

// Strips the forms that name a page inside a compiled help file:
// "mk:@MSITStore:a.chm::/p.html", "ms-its:a.chm::/p.html", "a.chm::/p.html".
// Returns the page part and, in helpFile, the help file named (empty when none).
QString stripHelpFilePrefix(const QString &reference, QString *helpFile)
{
    QString rest = reference;
    for (const QString &prefix :
         {QStringLiteral("mk:@MSITStore:"), QStringLiteral("ms-its:"), QStringLiteral("its:")}) {
        if (rest.startsWith(prefix, Qt::CaseInsensitive)) {
            rest = rest.mid(prefix.size());
            break;
        }
    }
    const qsizetype separator = rest.indexOf(QStringLiteral("::"));
    if (separator < 0) {
        helpFile->clear();
        return rest;
    }
    *helpFile = rest.left(separator);
    return rest.mid(separator + 2);
}

// A scheme such as "http:" or "mailto:"; a single letter is a drive.
bool hasScheme(const QString &reference)
{
    static const QRegularExpression scheme(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9+.\-]+:)"));
    return scheme.match(reference).hasMatch();
}

bool hasDrive(const QString &reference)
{
    return reference.size() >= 2 && reference.at(1) == u':' && reference.at(0).isLetter();
}

bool isInside(const QString &directory, const QString &path)
{
    return path == directory || path.startsWith(directory.endsWith(u'/') ? directory : directory + u'/');
}

}  // namespace

QString ProjectFile::mapName(int mapId) const
{
    for (const auto &[name, number] : map) {
        if (number == mapId)
            return name;
    }
    return {};
}

QString ProjectFile::aliasPage(const QString &name) const
{
    for (const auto &[alias, page] : aliases) {
        if (alias == name)
            return page;
    }
    for (const auto &[alias, page] : aliases) {
        if (alias.compare(name, Qt::CaseInsensitive) == 0)
            return page;
    }
    return {};
}

ProjectFile parseProjectFile(const QString &text)
{
    ProjectFile project;
    Section section = Section::None;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = sectionOf(line.mid(1, line.size() - 2));
            continue;
        }
        switch (section) {
        case Section::Options: {
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0)
                project.options.insert(line.left(equals).trimmed().toLower(), line.mid(equals + 1).trimmed());
            break;
        }
        case Section::Files:
            project.files.append(line);
            break;
        case Section::Alias: {
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0)
                project.aliases.append({line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
            break;
        }
        case Section::Map:
            if (const auto define = parseDefine(line))
                project.map.append(*define);
            break;
        case Section::None:
        case Section::Other:
            break;
        }
    }
    return project;
}

QString decodeHelpText(const QByteArray &bytes)
{
    return platform::rtf::decodeTextFile(bytes);
}

QString projectPathFor(const QString &helpFile)
{
    QString path = platform::os::nativePath(helpFile.trimmed());
    if (path.endsWith(QStringLiteral(".chm"), Qt::CaseInsensitive))
        path.chop(4);
    path += QStringLiteral(".hhp");
    // The project may be spelt in another case than the help file name.
    return platform::os::nativePath(path);
}

HelpProject HelpProject::open(const QString &helpFile)
{
    HelpProject project;
    if (helpFile.trimmed().isEmpty()) {
        project.m_error = QStringLiteral("No help file given");
        return project;
    }
    const QString path = projectPathFor(helpFile);
    const QFileInfo info(path);
    project.m_projectPath = info.absoluteFilePath();
    if (!info.isFile()) {
        project.m_error = QStringLiteral("Help project not found: %1").arg(project.m_projectPath);
        return project;
    }
    QString error;
    const QString text = readFile(project.m_projectPath, &error);
    if (!error.isEmpty()) {
        project.m_error = QStringLiteral("Help project cannot be read: %1").arg(error);
        return project;
    }
    project.m_directory = info.absoluteDir().canonicalPath();
    project.m_file = parseProjectFile(text);
    return project;
}

QString HelpProject::title() const
{
    const QString title = m_file.option(QStringLiteral("Title"));
    return title.isEmpty() ? QFileInfo(m_projectPath).completeBaseName() : title;
}

QString HelpProject::sibling(const QString &optionKey, const QString &extension) const
{
    if (!isValid())
        return {};
    const QString named = m_file.option(optionKey);
    if (!named.isEmpty()) {
        const TopicResult result = resolve(named);
        return result.page;
    }
    const TopicResult result = resolve(QFileInfo(m_projectPath).completeBaseName() + extension);
    return result.page;
}

QString HelpProject::contentsPath() const
{
    return sibling(QStringLiteral("Contents file"), QStringLiteral(".hhc"));
}

QString HelpProject::indexPath() const
{
    return sibling(QStringLiteral("Index file"), QStringLiteral(".hhk"));
}

QString HelpProject::defaultTopic() const
{
    const QString topic = m_file.option(QStringLiteral("Default topic"));
    if (!topic.isEmpty())
        return topic;
    return m_file.files.isEmpty() ? QString() : m_file.files.first();
}

std::optional<QString> HelpProject::topicForMapId(int mapId) const
{
    const QString name = m_file.mapName(mapId);
    if (name.isEmpty())
        return std::nullopt;
    const QString page = m_file.aliasPage(name);
    if (page.isEmpty())
        return std::nullopt;
    return page;
}

bool HelpProject::contains(const QString &nativePath) const
{
    if (m_directory.isEmpty())
        return false;
    return isInside(m_directory, QDir::cleanPath(QFileInfo(nativePath).absoluteFilePath()));
}

TopicResult HelpProject::resolve(const QString &reference) const
{
    TopicResult result;
    if (!isValid()) {
        result.error = m_error;
        return result;
    }
    QString helpFile;
    QString page = stripHelpFilePrefix(reference.trimmed(), &helpFile);
    if (!helpFile.isEmpty()) {
        const QString own = QFileInfo(m_projectPath).completeBaseName();
        QString named = helpFile;
        named.replace(u'\\', u'/');
        named = named.mid(named.lastIndexOf(u'/') + 1);
        if (named.endsWith(QStringLiteral(".chm"), Qt::CaseInsensitive))
            named.chop(4);
        if (named.compare(own, Qt::CaseInsensitive) != 0) {
            result.error = QStringLiteral("Topic of another help file: %1").arg(reference);
            return result;
        }
    }
    const qsizetype hash = page.indexOf(u'#');
    if (hash >= 0) {
        result.fragment = page.mid(hash + 1);
        page.truncate(hash);
    }
    if (page.isEmpty()) {
        result.error = QStringLiteral("No page named: %1").arg(reference);
        return result;
    }
    if (hasDrive(page) || hasScheme(page)) {
        result.error = QStringLiteral("Page outside the help project refused: %1").arg(reference);
        return result;
    }
    page.replace(u'\\', u'/');
    // A leading "/" names the root of the help file, which is the project directory.
    while (page.startsWith(u'/'))
        page.remove(0, 1);
    const QString joined = QDir::cleanPath(m_directory + u'/' + page);
    if (!isInside(m_directory, joined) || joined == m_directory) {
        result.error = QStringLiteral("Page outside the help project refused: %1").arg(reference);
        return result;
    }
    const QString found = platform::os::nativePath(joined);
    const QFileInfo info(found);
    if (!info.isFile()) {
        result.error = QStringLiteral("Page not found: %1").arg(reference);
        return result;
    }
    // A symbolic link may not lead out of the directory either.
    if (!isInside(m_directory, info.canonicalFilePath())) {
        result.error = QStringLiteral("Page outside the help project refused: %1").arg(reference);
        return result;
    }
    result.page = info.absoluteFilePath();
    return result;
}

}  // namespace platform::help
