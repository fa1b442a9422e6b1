// The help viewer: "hh -mapid N helpfile.chm" shows the help project that
// stands for the help file at a map id.

#include "helpcommand.h"
#include "helpwindow.h"

#include "platform/os/registryfile.h"

#include <QApplication>
#include <QTextStream>

#include <stdexcept>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hh"));

    // Help files are named in the Windows form; their drive comes from the
    // alias registry's drive map.
    try {
        platform::os::registry();
    } catch (const std::runtime_error &error) {
        QTextStream(stderr) << "hh: " << error.what() << Qt::endl;
    }

    const platform::help::HelpCommand command = platform::help::parseHelpCommand(app.arguments().mid(1));
    if (!command.error.isEmpty()) {
        QTextStream(stderr) << "hh: " << command.error << Qt::endl;
        QTextStream(stderr) << "usage: hh [-mapid N] helpfile.chm" << Qt::endl;
        return 2;
    }
    platform::help::HelpWindow window;
    if (!window.openHelp(command.helpFile, command.mapId))
        QTextStream(stderr) << "hh: " << window.message() << Qt::endl;
    window.show();
    return app.exec();
}
