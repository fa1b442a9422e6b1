// The update tool's program block. It runs in an installation's program
// folder.

#include "vxa002.h"

#include "gapplication.h"

int main(int argc, char **argv)
{
    return RunProgram(argc, argv, QStringLiteral("Update"), [] { return std::make_unique<TGVxa002>(); });
}
