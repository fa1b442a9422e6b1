// The job program's block: the job runner window does its work when it is
// first shown and ends the program through its timer.

#include "gapplication.h"
#include "tfrm_jbm.h"

int main(int argc, char **argv)
{
    return RunProgram(argc, argv, QStringLiteral("jbmpr"),
                      [] { return std::make_unique<TFRM_JBM>(ProgramArguments()); });
}
