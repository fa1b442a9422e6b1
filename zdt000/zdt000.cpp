// The data-entry program's block: the data-entry window is the main window;
// it reads the two arguments that name its form definition itself.

#include "gapplication.h"
#include "tgdat_erf.h"

int main(int argc, char **argv)
{
    return RunProgram(argc, argv, QStringLiteral("zdt000"),
                      [] { return std::make_unique<TGDAT_ERF>(ProgramArguments()); });
}
