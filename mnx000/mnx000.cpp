// The selector's program block: the selector window is the main window.

#include "gapplication.h"
#include "tgfrm_mnx.h"

int main(int argc, char **argv)
{
    return RunProgram(argc, argv, QStringLiteral("mnx000"), [] { return std::make_unique<TGFRM_MNX>(); });
}
