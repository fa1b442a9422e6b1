#include "gtre_object.h"

#include <array>

QString GTRE_Object::LevelName(int level)
{
    static const std::array<QString, 5> names = {QStringLiteral("ROOT"), QStringLiteral("USER"),
                                                 QStringLiteral("VERWEND"), QStringLiteral("MASTER"),
                                                 QStringLiteral("SLAVE")};
    if (level < 0 || level >= int(names.size()))
        return {};
    return names.at(std::size_t(level));
}
