#pragma once
// The help viewer's command line: "-mapid N helpfile" or "helpfile". The
// suite does not quote the help file, so the arguments after the options
// form it again, joined by blanks, and a path with blanks still opens.

#include <QString>
#include <QStringList>

#include <optional>

namespace platform::help {

struct HelpCommand {
    std::optional<int> mapId;
    QString helpFile;
    QString error;  // why the command line cannot be used
};

// Reads the arguments after the program name.
HelpCommand parseHelpCommand(const QStringList &arguments);

}  // namespace platform::help
