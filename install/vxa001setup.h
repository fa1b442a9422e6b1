#pragma once
// The installer's steps that need no window: the mode (new installation or
// update) and its file list, the folder a folder choice gives, the general
// configuration file of the new tree, and the database aliases in the alias
// registry file. Paths are in the suite's Windows form.

#include <QRect>
#include <QString>

struct GRect;

// The installer's message ids of its title.
inline constexpr int kTitleNewInstall = 900;
inline constexpr int kTitleUpdate = 901;

// True when the folder exists and holds no unfinished new installation:
// the installation is then an update.
bool IsUpdateFolder(const QString &folder);

// A new installation keeps the file UnfinishedInstallFile in its folder from
// before the copy to the end of its run. A folder that holds it is a new
// installation stopped halfway (the installer killed, or ended by a
// failure), without all of its files or its aliases: the next run installs
// it anew instead of taking it for an installation to update.
QString UnfinishedInstallFile(const QString &destination);
// Creates the folder and the file; a failure shows nothing (the copies into
// the folder report it).
void MarkInstallationUnfinished(const QString &destination);
void MarkInstallationFinished(const QString &destination);

// "modulesupd.txt" for an update, "modulesall.txt" for a new installation.
QString ModuleFileName(bool update);

// The installation folder of a folder chosen in the dialog: folder + "\Voxa",
// or folder + "Voxa" for a drive root shorter than 4 characters ("C:\", "C:"
// or "\"). A native folder is taken into the Windows form first.
QString InstallFolderOfChoice(const QString &chosen);

// The installation folder as the new tree's paths name it: a native path and
// a folder relative to the current directory become absolute paths in the
// suite's form; a folder with a drive or beginning with "\" stays as it is,
// and so does an empty one.
QString AbsoluteInstallFolder(const QString &folder);

// The installation folder without its drive ("D:\Suite" -> "\Suite"); a
// folder without drive letter or share is the path itself.
QString FolderWithoutDrive(const QString &folder);

// True when the configuration file can name the folder: its path without
// drive, the value of the path entries, holds no blank, tab or line break
// (a value ends at the first blank) and no "#" (which ends the entry); nor
// "$" or '"', which the programs' variables and command lines would take as
// a variable's name or as quoting.
bool FolderFitsConfigFile(const QString &folder);

// True when a folder chosen in the folder dialog can be named in the suite's
// path form, in which "\" separates folders: a native folder whose name
// holds "\" cannot (its files would go to another folder), and the message
// window says so.
bool ChosenFolderCanBeNamed(const QString &folder);

// Rewrites destination + "\lib\genere.ggg": the language, the company name,
// the four paths (without drive) and the general-user entry get the installer's
// lines; "#" comment lines and all other lines stay as they are, in their
// order. A file that cannot be read or written, or a line that would hold a
// line break (a company name with one), shows the text-file error and throws
// GAbort. The file is replaced as a whole, so a failed write leaves
// the old one.
void WriteConfigFile(const QString &destination, const QString &language, const QString &company);

// The configuration line the installer writes for a line of genere.ggg, or
// the line itself when it stays.
QString ConfigLineFor(const QString &line, const QString &language, const QString &company,
                      const QString &pathPart);

// Puts the suite's two aliases into the alias registry file: "qkuRtuiqq" to
// destination\daten\System\system.sqlite and "vxadaten" to
// destination\daten\appl.sqlite (earlier entries of either name, in any case,
// go), and maps the drive "X:" that the installed programs put in front of
// their configured paths to the root of the destination's drive. The alias
// paths are written on that drive too ("X:\voxa\daten\appl.sqlite"), so a
// tree moved with its drive keeps its databases. A given
// general-user code is stored as its salted hash in the setting
// "general-user-code"; without one the setting stays as it was. The file is
// written atomically and read again by the process. Throws std::runtime_error
// when the file cannot be read or written.
void CreateAliases(const QString &destination, const QString &generalUserCode,
                   const QString &registryPath);

// The database engine's set-up. The engine is part of the programs, so
// there is nothing to install or register: the aliases are created in the
// alias registry file in force; a failure is shown and the run goes on.
// False when the aliases could not be written.
bool SetupDatabaseEngine(const QString &destination, const QString &generalUserCode);

// The place of a window of that size centred in the work area.
QRect FitToWorkArea(int width, int height);
