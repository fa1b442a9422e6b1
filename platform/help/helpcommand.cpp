#include "helpcommand.h"

namespace platform::help {

HelpCommand parseHelpCommand(const QStringList &arguments)
{
    HelpCommand command;
    qsizetype i = 0;
    if (i < arguments.size() && arguments.at(i).compare(QStringLiteral("-mapid"), Qt::CaseInsensitive) == 0) {
        if (i + 1 >= arguments.size()) {
            command.error = QStringLiteral("-mapid needs a number");
            return command;
        }
        bool ok = false;
        const int mapId = arguments.at(i + 1).toInt(&ok);
        if (!ok) {
            command.error = QStringLiteral("-mapid needs a number: %1").arg(arguments.at(i + 1));
            return command;
        }
        command.mapId = mapId;
        i += 2;
    }
    command.helpFile = arguments.mid(i).join(u' ').trimmed();
    if (command.helpFile.isEmpty())
        command.error = QStringLiteral("No help file given");
    return command;
}

}  // namespace platform::help
