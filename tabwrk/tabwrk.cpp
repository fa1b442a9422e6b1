// The table editor's program block.

#include "gapplication.h"
#include "tgtabwrk.h"

int main(int argc, char **argv)
{
    return RunProgram(argc, argv, QStringLiteral("tabwrk"),
                      [] { return std::make_unique<TGTabwrk>(ProgramArguments()); });
}
