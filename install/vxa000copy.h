#pragma once
// The copy engine: copies the file groups of the ticked modules from a
// source tree into a destination tree. Paths are in the suite's Windows form
// and become native at every file access.
//
// File list: one section per file group. In a group, "DIR" (any case) sets
// the current source folder (".\x" below the source root, a value with ":"
// absolute); "TEXTID" and "COMMENT" are not copied; every other key is a file
// name or a "*"/"?" pattern below the current folder whose value is the
// target folder below the destination, written with a leading "." (".\bin").
//
// A file that cannot be copied shows a message and the run goes on with the
// next one; so does a target that would lie outside the destination tree
// (a ".." in the target folder, the module or the file name), which is never
// written.

#include "gparams.h"

#include <QString>
#include <QStringList>

#include <functional>

class QStandardItemModel;

// The window's progress line, reached through its tag and a setter so that
// the engine needs no widget. Every change of its text processes the pending
// events, which keeps the window alive during a long copy.
struct GProgressLabel {
    int Tag = 7;
    std::function<void(const QString &)> SetText;
    // True once the user has broken the run off (Cancel pressed while the
    // copy let the window's events through): the copy then ends before its
    // next file.
    std::function<bool()> Stopped;

    void Show(const QString &text) const;
    bool StopRequested() const { return Stopped && Stopped(); }
};

// The destination as the copy uses it: trimmed, then without a final "\"
// and trimmed again.
QString NormalisedDestination(const QString &destination);

// Copies every ticked module of the check list, in list order, each group of
// the module in module-list order. The destination comes back trimmed and
// without a final "\"; an empty source means the current directory. An empty
// destination is refused with a message and nothing is copied. A stop asked
// for through the label ends the copy after the file in hand. The result is
// the number of files that were not copied (each has shown its message).
int CopyModules(QString &destination, const QString &source, const GProgressLabel &label,
                bool groupFolder, const QStandardItemModel &checkList, const GParams &messages,
                const GParams &fileList, const GParams &moduleList);

// Copies the entries of one file group; the result is the number of files
// not copied. workList is scratch space for the files a pattern finds.
int CopyFileGroup(const QString &sourceRoot, const QString &module, const QString &group,
                  const QString &destination, bool groupFolder, QStringList &workList,
                  const GParams &fileList, const GProgressLabel &label);

// Copies one file to destination [+ "\" + module] + targetValue without its
// first character + "\" + the source's file name, creating the folder and
// replacing an existing file. True when the file was copied; a failure or a
// refused target shows its message.
bool CopyOneFile(const QString &source, const QString &targetValue, const QString &destination,
                 bool groupFolder, const QString &module, const GProgressLabel &label);

// Appends every file that the pattern finds (a folder ending in "\" means
// "*.*"), as folder + name; a directory that matches is taken with every
// file below it. The result is the sum of the file sizes.
qint64 CollectFiles(const QString &path, QStringList &list);

// Creates the folder with its missing parents, each level in the spelling
// the tree has; it stops at a level that cannot be made. A failure shows
// nothing (the copies into it report it).
void EnsureDirectory(const QString &folder);
