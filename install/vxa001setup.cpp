#include "vxa001setup.h"

#include "vxa000.h"
#include "vxa000copy.h"

#include "gerrors.h"
#include "guiservice.h"
#include "ubasdt01.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/os/paths.h"
#include "platform/os/registryfile.h"
#include "platform/os/system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <array>

namespace {

const QString systemAlias = QStringLiteral("qkuRtuiqq");
const QString applicationAlias = QStringLiteral("vxadaten");
const QString generalUserSetting = QStringLiteral("general-user-code");
// The drive the installed programs put in front of their configured paths
// (their module-group file lies on a path without drive).
const QString programDrive = QStringLiteral("X");

bool isCommentLine(const QString &line)
{
    for (const QChar c : line) {
        if (c.unicode() > 0x20)
            return c == QLatin1Char('#');
    }
    return false;
}

// A path of the registry file: native and absolute (a relative one is taken
// from the current directory, as the copy took it).
QString absoluteNative(const QString &windowsPath)
{
    return QDir::cleanPath(QFileInfo(platform::os::nativePath(windowsPath)).absoluteFilePath());
}

void removeAlias(QMap<QString, QString> &aliases, const QString &name)
{
    for (auto it = aliases.begin(); it != aliases.end();) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            it = aliases.erase(it);
        else
            ++it;
    }
}

}  // namespace

bool IsUpdateFolder(const QString &folder)
{
    const QString trimmed = folder.trimmed();
    return !trimmed.isEmpty() && QFileInfo(platform::os::nativePath(trimmed)).isDir()
        && !QFileInfo::exists(platform::os::nativePath(UnfinishedInstallFile(trimmed)));
}

QString UnfinishedInstallFile(const QString &destination)
{
    return NormalisedDestination(destination) + QStringLiteral("\\install.unfinished");
}

void MarkInstallationUnfinished(const QString &destination)
{
    EnsureDirectory(NormalisedDestination(destination));
    QFile file(platform::os::nativePath(UnfinishedInstallFile(destination)));
    if (file.open(QIODevice::WriteOnly))
        file.write("The installation into this folder has not finished; the installer installs it anew.\n");
}

void MarkInstallationFinished(const QString &destination)
{
    QFile::remove(platform::os::nativePath(UnfinishedInstallFile(destination)));
}

QString ModuleFileName(bool update)
{
    return update ? QStringLiteral("modulesupd.txt") : QStringLiteral("modulesall.txt");
}

QString InstallFolderOfChoice(const QString &chosen)
{
    const QString folder = chosen.startsWith(QLatin1Char('/')) ? platform::os::windowsPath(chosen) : chosen;
    // A short folder is a drive root only when it ends in "\" or ":"; a short
    // folder of the native tree ("/ab") gets its separator like any other.
    const bool driveRoot = folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char(':'));
    if (folder.size() < 4 && driveRoot)
        return folder + QStringLiteral("Voxa");
    return folder + QStringLiteral("\\Voxa");
}

QString AbsoluteInstallFolder(const QString &folder)
{
    const QString trimmed = folder.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('\\')) || !GetPathDrive(trimmed, 0).isEmpty())
        return folder;
    return platform::os::windowsPath(QDir::cleanPath(QDir::current().absoluteFilePath(platform::os::nativePath(trimmed))));
}

QString FolderWithoutDrive(const QString &folder)
{
    return folder.mid(GetPathDrive(folder, 0).size());
}

bool FolderFitsConfigFile(const QString &folder)
{
    // "$" would be read as a variable and '"' as quoting where the programs
    // expand and split their command lines and paths.
    static const QString refused = QStringLiteral(" \t\r\n#$\"");
    const QString path = FolderWithoutDrive(NormalisedDestination(folder));
    return std::none_of(path.cbegin(), path.cend(), [](QChar c) { return refused.contains(c); });
}

bool ChosenFolderCanBeNamed(const QString &folder)
{
    if (!folder.startsWith(QLatin1Char('/')) || !folder.contains(QLatin1Char('\\')))
        return true;
    ShowMessage(InLanguage(QStringLiteral("Ein Verzeichnis mit \"\\\" im Namen kann nicht gewählt werden:\n"),
                           QStringLiteral("A folder with \"\\\" in its name cannot be chosen:\n"))
                + folder);
    return false;
}

QString ConfigLineFor(const QString &line, const QString &language, const QString &company,
                      const QString &pathPart)
{
    if (isCommentLine(line))
        return line;
    const QString gap = QStringLiteral("     ");
    // The first key the line holds decides: the new line must not be taken
    // for another key again (a company name holding a key's name).
    const std::array<std::pair<QString, QString>, 7> replacements{{
        {QStringLiteral("G_LANGUAGE"), language + QStringLiteral("             # Sprachkz ")},
        {QStringLiteral("G_COMPANY"), company + QStringLiteral("             # User oder Firmenname ")},
        {QStringLiteral("G_PATH_LOCAL"), pathPart + QStringLiteral("\\            # Lokales Verzeichnis ")},
        {QStringLiteral("G_PATH_WORK"), pathPart + QStringLiteral("\\daten\\         # Arbeitsverzeichnis ")},
        {QStringLiteral("G_PATH_APPL"), pathPart + QStringLiteral("\\bin\\         # Verzeichnis der Anwendung ")},
        {QStringLiteral("G_PATH_ICO"), pathPart + QStringLiteral("\\lib\\pictures\\icons\\     \t# Icons ")},
        {QStringLiteral("G_GEN_USER"), QStringLiteral("0")},
    }};
    for (const auto &[key, rest] : replacements) {
        if (line.contains(key))
            return QLatin1Char('$') + key + gap + rest;
    }
    return line;
}

void WriteConfigFile(const QString &destination, const QString &language, const QString &company)
{
    const QString path = destination + QStringLiteral("\\lib\\genere.ggg");
    const QString pathPart = FolderWithoutDrive(destination);
    QByteArray text;
    for (const QString &line : ReadTextLines(path)) {
        const QString written = ConfigLineFor(line, language, company, pathPart);
        // One entry a line: a break inside would make lines of its own.
        if (written.contains(QLatin1Char('\r')) || written.contains(QLatin1Char('\n'))) {
            ShowMessage(QStringLiteral("WriteLine on File: ") + path + QStringLiteral("\n Line: ") + written
                        + QStringLiteral("\nThe line holds a line break and cannot be written."));
            throw GAbort();
        }
        text += written.toUtf8() + "\r\n";
    }

    QSaveFile file(platform::os::nativePath(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        ShowMessage(QStringLiteral("Rewrite on File: ") + path + QLatin1Char('\n') + file.errorString());
        throw GAbort();
    }
}

void CreateAliases(const QString &destination, const QString &generalUserCode,
                   const QString &registryPath)
{
    platform::os::RegistryFile registry = platform::os::RegistryFile::load(registryPath);
    removeAlias(registry.aliases, systemAlias);
    removeAlias(registry.aliases, applicationAlias);
    // The aliases name the tree on the drive the programs put in front of
    // its configured paths, so they follow the drive map as those paths do
    // when the tree moves with its drive.
    const QString tree = programDrive + QLatin1Char(':')
        + FolderWithoutDrive(NormalisedDestination(AbsoluteInstallFolder(destination)));
    registry.aliases.insert(systemAlias, tree + QStringLiteral("\\daten\\System\\system.sqlite"));
    registry.aliases.insert(applicationAlias, tree + QStringLiteral("\\daten\\appl.sqlite"));

    const QString drive = GetPathDrive(destination, 0);
    registry.drives.insert(programDrive, drive.isEmpty() ? QStringLiteral("/") : absoluteNative(drive + QLatin1Char('\\')));

    if (!generalUserCode.isEmpty())
        registry.settings.insert(generalUserSetting, HashGeneralUserCode(generalUserCode));
    registry.saveOver(registryPath);
    platform::os::reloadRegistry();
}

bool SetupDatabaseEngine(const QString &destination, const QString &generalUserCode)
{
    try {
        CreateAliases(destination, generalUserCode, platform::os::RegistryFile::defaultPath());
        return true;
    } catch (const std::runtime_error &error) {
        ShowMessage(QString::fromUtf8(error.what()));
        return false;
    }
}

QRect FitToWorkArea(int width, int height)
{
    // One reading of the screen for the area and for its corner, from which
    // the place is counted (it need not be the desktop's).
    const platform::os::ScreenInfo screen = platform::os::screenInfo();
    const platform::os::ScreenRect area = platform::os::desktopWorkArea(screen);
    int top = 0;
    int left = 0;
    CenterInWorkArea(GRect{area.left, area.top, area.right, area.bottom}, top, left, height, width);
    return QRect(screen.left + left, screen.top + top, width, height);
}
