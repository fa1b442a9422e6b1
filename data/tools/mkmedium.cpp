// mkmedium OUTPUT DATA: builds the installation medium's databases below
// OUTPUT from the table schemas and seed rows in DATA.

#include "mediumbuilder.h"
#include "mediumerror.h"

#include <QString>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkmedium OUTPUT-DIR DATA-DIR\n");
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString data = QString::fromLocal8Bit(argv[2]);
    try {
        MediumBuilder(output, data).build();
    } catch (const MediumError &e) {
        std::fprintf(stderr, "mkmedium: %s\n", e.text().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mkmedium: %s\n", e.what());
        return 1;
    }
    return 0;
}
