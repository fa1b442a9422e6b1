#pragma once
// Starting programs from command lines in the Windows form.

#include <QString>
#include <QStringList>

namespace platform::os {

// Splits a command line by the Windows quoting rules (CommandLineToArgv's):
// blanks and tabs separate arguments outside double quotes; 2n backslashes
// before a quote give n backslashes and the quote toggles quoting; 2n+1 give
// n backslashes and a literal quote; "" inside quotes gives a literal quote.
QStringList splitCommandLine(const QString &commandLine);

// The word as one argument of such a command line: in double quotes, its
// quotes escaped and the backslashes before a quote, or before the closing
// one, doubled, so that splitCommandLine gives the word back.
QString quoteArgument(const QString &word);

// The word for a command line: as it stands when splitCommandLine gives it
// back so, else quoted (quoteArgument), as a path with blanks or quotes.
QString commandLineWord(const QString &word);

// The program a name stands for: "name.exe" (any case, with or without a
// Windows-form directory) maps to the installed program "name" in the
// program directory (programDirectory()), else to the native path as given,
// else to a program of that name on PATH. Empty when none is found.
QString resolveProgram(const QString &name);

// The directory of installed programs: $VOXA_BIN_DIR, else the directory of
// the running executable.
QString programDirectory();

struct ProcessResult {
    bool started = false;
    int exitCode = -1;  // with waiting: the exit code; -1 when it crashed or did not wait
    QString error;      // why it did not start
};

// Starts the program of a Windows-form command line directly (no shell), with
// the given working directory (native; empty: the caller's), inheriting no
// open files; waits for its end when wait is true.
ProcessResult startProcess(const QString &commandLine, bool wait,
                           const QString &workingDirectory = QString());

// Whether the process of that id is one this process descends from: its
// parent, the parent's parent, and so on. This process itself is none.
bool isAncestorProcess(qint64 pid);

}  // namespace platform::os
