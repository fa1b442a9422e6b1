// The table mixer's program block.

#include "gapplication.h"
#include "tgmixdata.h"

int main(int argc, char **argv)
{
    return RunProgram(argc, argv, QStringLiteral("qtb002"),
                      [] { return std::make_unique<TGMixData>(); });
}
