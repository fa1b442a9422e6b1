// The installer's program block. It runs in the installation medium's root.
// A general-user code for the new installation comes from the environment
// variable VOXA_GENERAL_USER_CODE (never from the command line, which other
// users can read); only its salted hash is stored.

#include "vxa001.h"

#include "gapplication.h"

int main(int argc, char **argv)
{
    const QString generalUserCode = qEnvironmentVariable("VOXA_GENERAL_USER_CODE");
    qunsetenv("VOXA_GENERAL_USER_CODE");
    return RunProgram(argc, argv, QStringLiteral("Install"),
                      [&] { return std::make_unique<TGVxa001>(generalUserCode); });
}
