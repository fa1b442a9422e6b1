#pragma once
// The environment for this test program started again as a child that runs
// one case of its own: Google Test's sharding and repeat settings of the
// parent's run would give the child another share of the cases (often none
// at all) or run its case more than once.

#include <QProcessEnvironment>

inline QProcessEnvironment childTestEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_REPEAT"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}
