// The calendar's program block: the week window is the main window.

#include "gapplication.h"
#include "kln002.h"

int main(int argc, char **argv)
{
    return RunProgram(argc, argv, QStringLiteral("kln000"), [] { return std::make_unique<TFKln002>(); });
}
