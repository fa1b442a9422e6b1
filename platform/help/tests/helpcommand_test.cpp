// The viewer's command line as the suite starts it.

#include "platform/help/helpcommand.h"
#include "platform/os/process.h"

#include <gtest/gtest.h>

using namespace platform::help;

namespace {

TEST(HelpCommandTest, ArgumentsOfTheCommandLine)
{
    struct Case {
        const char *commandLine;  // in the Windows form, split as a started program sees it
        std::optional<int> mapId;
        const char *helpFile;
        bool error;
    };
    const Case cases[] = {
        {"hh.exe -mapid 200 X:\\lib\\hlp\\zuradov00.chm", 200, "X:\\lib\\hlp\\zuradov00.chm", false},
        {"hh.exe -MAPID 7 a.chm", 7, "a.chm", false},
        {"hh.exe X:\\lib\\hlp\\zuradov01.chm", std::nullopt, "X:\\lib\\hlp\\zuradov01.chm", false},
        // The suite does not quote the file: a path with a blank opens all the same.
        {"hh.exe -mapid 200 C:\\Program Files\\voxa\\lib\\hlp\\zuradov00.chm", 200,
         "C:\\Program Files\\voxa\\lib\\hlp\\zuradov00.chm", false},
        {"hh.exe -mapid 200 \"C:\\Program Files\\a.chm\"", 200, "C:\\Program Files\\a.chm", false},
        {"hh.exe -mapid -5 a.chm", -5, "a.chm", false},
        {"hh.exe -mapid x a.chm", std::nullopt, "", true},
        {"hh.exe -mapid", std::nullopt, "", true},
        {"hh.exe -mapid 200", 200, "", true},
        {"hh.exe", std::nullopt, "", true},
    };
    for (const Case &c : cases) {
        const QStringList arguments = platform::os::splitCommandLine(QString::fromUtf8(c.commandLine)).mid(1);
        const HelpCommand command = parseHelpCommand(arguments);
        EXPECT_EQ(!command.error.isEmpty(), c.error) << c.commandLine;
        if (c.error)
            continue;
        EXPECT_EQ(command.mapId, c.mapId) << c.commandLine;
        EXPECT_EQ(command.helpFile, QString::fromUtf8(c.helpFile)) << c.commandLine;
    }
}

}  // namespace
