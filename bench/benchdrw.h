#pragma once
// What the benchmarks of the framework share: an alias registry of the one
// alias of the benchmark's database, and a reader/writer on it.

#include "gdrw.h"
#include "testdatabases.h"
#include "ubasini.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace benchsupport {

// Writes a registry of the one alias into the directory and points the
// process at it.
inline std::unique_ptr<AliasRegistryScope> benchAliasRegistry(const QString &dir, const QString &alias,
                                                              const QString &databaseFile)
{
    QFile registry(QDir(dir).filePath(QStringLiteral("aliases.conf")));
    registry.open(QIODevice::WriteOnly);
    registry.write("[aliases]\n" + alias.toUtf8() + "=" + databaseFile.toUtf8() + "\n");
    registry.close();
    return std::make_unique<AliasRegistryScope>(registry.fileName());
}

// Every database name is the alias, and only the channels a benchmark
// defines are prepared (the default channels stay unprepared).
inline std::unique_ptr<GDRW> activeBenchDrw(const QString &alias)
{
    for (QString *name : {&G_MSG_ALLG, &G_INI_SYS, &G_ERR_SYS, &G_TAB_SYS, &G_TAB_APPL, &G_DOC_SYS, &G_HLP_TB003,
                          &G_TAB_ACT})
        name->clear();
    G_DB_SYS = G_DB_APPL = G_DB_ACT = alias;
    auto drw = std::make_unique<GDRW>();
    drw->SetIniNames();
    drw->MsgSys = drw->IniSys = drw->ErrSys = drw->TabSys = drw->TabAppl = drw->DocSys = drw->HlpTb03 =
        drw->TabAct = QString();
    drw->SetActive(true);
    return drw;
}

}  // namespace benchsupport
