#include "querychannel.h"

#include "gerrors.h"

#include "platform/db/database.h"

bool DefineQueryChannel(GDRW *drw, QObject *owner, GSearch &search, const QString &alias, const QString &table)
{
    try {
        drw->DefineChannel(owner, search, alias, table, QStringLiteral("none"), atQuery);
    } catch (const platform::db::DbError &e) {
        G_DB_ERRTEXT = e.message();
        return false;
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        G_DB_ERRTEXT = e.message();
        return false;
    }
    return true;
}

bool DefineQueryChannel(GDRW *drw, QObject *owner, GSource source, const QString &alias, const QString &table)
{
    drw->SqlPar.ClearSqlParam();
    GSearch search;
    search.SetSearch(source, 0, 0, 0, 0, 0);
    return DefineQueryChannel(drw, owner, search, alias, table);
}
