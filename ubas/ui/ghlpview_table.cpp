// The table lookup of the help viewer: the statement built from the field
// help definition, the statement window while it fails, the data grid over
// its result, typed search and the value taken over.

#include "ghlpview.h"

#include "gdatagrid.h"
#include "gdatasetmodel.h"
#include "gdbgrid.h"
#include "gerrors.h"
#include "ghlpfldlist.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "gmsgwin.h"
#include "gparams.h"
#include "gsoftkey.h"
#include "gsqlparam.h"
#include "gwindowstyle.h"

#include "platform/db/database.h"

#include <QTextEdit>

#include <functional>

namespace {

// Runs a step of the table lookup; an exception becomes the error text and
// flag, as a failure the reader/writer reports. False when it threw.
bool guardedSearch(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const platform::db::DbError &e) {
        G_DB_ERRTEXT = QString::fromUtf8(e.what());
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        G_DB_ERRTEXT = e.message();
    }
    G_DB_ERROR = 1;
    return false;
}

// The select the builder's lists describe, written out for the user to
// correct when the builder refused it: names as the definition gives them,
// values as quoted literals.
QString readableSelect(const GSQLParam &par)
{
    QString sql = QStringLiteral("SELECT ") + par.DestField.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                + par.SrcTable.join(QLatin1Char(','));
    QStringList conditions;
    for (int i = 0; i < par.CmpField.size(); ++i) {
        QString op = SqlOperatorText(par.CmpOp.value(i));
        if (op.isEmpty())
            op = QStringLiteral(" = ");
        QString value = i < par.CmpFieldVal.Count() ? ValueToText(par.CmpFieldVal.GetValue(i)) : QString();
        value.replace(QLatin1Char('\''), QStringLiteral("''"));
        conditions.append(QLatin1Char('(') + par.CmpField.at(i) + op + QLatin1Char('\'') + value
                          + QStringLiteral("')"));
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!par.Sort.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + par.Sort.join(QLatin1Char(','));
    return sql;
}

}  // namespace

void GHLPView::lookupTable()
{
    m_modal = true;
    m_softkey->SetKeyCharOnly(true);
    m_caption = msgText(QStringLiteral("U0000HILFE-SOURCE"));
    m_searchText.clear();
    m_tableChannel = -1;
    m_text->hide();
    m_listGrid->hide();
    m_dataGrid->show();
    if (!m_drw || !m_drw->Active() || !m_hlpList || m_hlpList->DstTable.isEmpty() || m_hlpList->DstFields.isEmpty())
        return;
    GDRW &drw = *m_drw;
    GHLPFldList &def = *m_hlpList;
    const QString table = def.DstTable.first();
    const QString alias = TableAlias(this, &drw, table);

    // What the window offers when even the channel cannot be defined.
    drw.SqlPar.ClearSqlParam();
    fillLookup(drw.SqlPar);
    m_lookupStatement = readableSelect(drw.SqlPar);

    GSearch search;
    search.SetSearch(m_params.Source, 0, 0, 0, -1, 0);
    drw.SqlPar.ClearSqlParam();
    G_DB_ERRTEXT.clear();
    G_DB_ERROR = 0;
    // A table without an alias cannot be opened; the user still gets the
    // statement window to correct it instead of an exception.
    bool defined = guardedSearch([&] {
        drw.DefineChannel(nullptr, search, alias, table, QStringLiteral("none"), atQuery);
    });

    if (alias.size() < 2) {
        if (m_varServ)
            m_varServ->SetVariable(QStringLiteral("GVXATABLEMSG"), table);
        GMSGText message;
        message.SetDRW(m_drw);
        MsgAskVars(message, QString(), 34, msWarnung, 2, m_varServ);
    }

    if (defined && runLookup(search))
        showTableResult(search.Kanal);
    else
        retryLookup(search);
}

void GHLPView::fillLookup(GSQLParam &par) const
{
    const GHLPFldList &def = *m_hlpList;
    par.Mode = QStringLiteral("S0000");
    par.SrcTable.append(def.DstTable.first());
    par.DestField = def.DstFields;
    if (def.DstFieldComp.isEmpty()) {
        par.CmpField.append(def.DstFields.first());
        par.CmpFieldVal.AddValue(QStringLiteral(" "));
        par.CmpOp.append(QStringLiteral("sqgreat"));
    } else {
        for (int i = 0; i < def.DstFieldComp.size(); ++i) {
            par.CmpField.append(def.DstFieldComp.at(i));
            par.CmpFieldVal.AddValue(i < def.DstFieldVal.Count() ? def.DstFieldVal.GetValue(i) : QVariant(QString()));
            par.CmpOp.append(i < def.DstFieldOp.size() ? def.DstFieldOp.at(i) : QStringLiteral("sqequal"));
        }
    }
    par.Sort.append(def.DstFields.first());
    par.Sort.append(def.DstFieldSort);
}

bool GHLPView::runLookup(GSearch &search)
{
    GDRW &drw = *m_drw;
    GSQLParam &par = drw.SqlPar;
    par.ClearSqlParam();
    fillLookup(par);
    par.SqlCmd.clear();

    G_DB_ERRTEXT.clear();
    G_DB_ERROR = 0;
    search.SetSearch(m_params.Source, 0, 2, 1, 1, 1);
    guardedSearch([&] { drw.DBSSearch(search); });
    // The builder leaves no statement when it refuses a name of the definition.
    // The one it built is offered with its values written in: a corrected
    // text has no values bound to it.
    if (!par.SqlCmd.isEmpty())
        m_lookupStatement = par.ReadableSqlCmd();
    // An empty result is reported with this word; it is no failure here.
    return !G_DB_ERROR || G_DB_ERRTEXT.contains(QLatin1String("Datenmenge"));
}

void GHLPView::retryLookup(GSearch &search)
{
    GDRW &drw = *m_drw;
    // The statement the lookup would have run, for the user to correct.
    QString statement = m_lookupStatement;
    for (;;) {
        GMSGText &message = m_msgBar->MSGTxt();
        message.SqlText = statement;
        message.Action = msaSql;
        message.Text = G_DB_ERRTEXT;
        SetLastEditedSqlText(statement);
        if (MsgShow(message) != 0)
            return;
        statement = LastEditedSqlText();
        drw.SqlPar.ClearSqlParam();
        drw.SqlPar.Mode = QStringLiteral("DURCH");
        drw.SqlPar.SqlCmd = statement;
        G_DB_ERRTEXT.clear();
        G_DB_ERROR = 0;
        // The corrected statement runs on a channel of its own, described
        // for the lookup's table first.
        search.SetSearch(seAct01, 0, 0, 0, -1, 0);
        const QString table = m_hlpList->DstTable.first();
        const bool defined = guardedSearch([&] {
            drw.DefineChannel(nullptr, search, TableAlias(this, &drw, table), table, QStringLiteral("none"), atQuery);
        });
        drw.SqlPar.ClearSqlParam();
        drw.SqlPar.Mode = QStringLiteral("DURCH");
        drw.SqlPar.SqlCmd = statement;
        search.SetSearch(seAct01, 0, 2, 1, 1, 1);
        if (defined)
            guardedSearch([&] { drw.DBSSearch(search); });
        if (!G_DB_ERROR) {
            showTableResult(search.Kanal);
            return;
        }
    }
}

void GHLPView::showTableResult(int channel)
{
    m_tableChannel = channel;
    m_dataGrid->SetDataSource(m_drw->ChannelDataSource(channel));
    m_dataGrid->LoadGridParams(QStringLiteral("000000"), QStringLiteral("HLPBOX"), QStringLiteral("GRID"));
    // The lookup only offers values: keys typed on the grid go to the typed
    // search and must not open a cell editor that writes into the table.
    m_dataGrid->SetReadOnly(true);
    if (platform::db::QueryCursor *query = m_drw->ChannelQuery(channel); query && query->isOpen())
        query->first();
    m_dataGrid->DataModel()->Resync();
    if (m_dataGrid->DataModel()->rowCount() > 0)
        m_dataGrid->setCurrentIndex(m_dataGrid->DataModel()->index(0, 0));
}

QVariant GHLPView::selectedTableValue() const
{
    if (m_tableChannel < 0 || !m_drw)
        return QVariant();
    const platform::db::QueryCursor *query = m_drw->ChannelQuery(m_tableChannel);
    if (!query || !query->isOpen() || query->isEmpty())
        return QVariant();
    const QModelIndex current = m_dataGrid->currentIndex();
    const int field = m_dataGrid->DataModel()->FieldOf(current.isValid() ? current.column() : 0);
    if (field < 0)
        return QVariant();
    return query->value(field);
}

void GHLPView::searchTable()
{
    if (m_tableChannel < 0 || !m_drw)
        return;
    platform::db::QueryCursor *query = m_drw->ChannelQuery(m_tableChannel);
    if (!query || !query->isOpen() || query->fields().isEmpty())
        return;
    const int field = m_dataGrid->DataModel()->FieldOf(0);
    GDRW &drw = *m_drw;
    drw.SqlPar.ClearSqlParam();
    drw.SqlPar.CmpField.append(query->fields().at(std::max(field, 0)).name);
    drw.SqlPar.CmpFieldVal.AddValue(m_searchText);
    GSearch search;
    search.SetSearch(m_tableChannel == SourceChannel(seAct01) ? seAct01 : m_params.Source, 0, 1, 4, 1, 0);
    drw.DBSSearch(search);
    m_dataGrid->DataModel()->Resync();
    const int row = m_dataGrid->DataModel()->CurrentRow();
    if (row >= 0)
        m_dataGrid->setCurrentIndex(m_dataGrid->DataModel()->index(row, std::max(m_dataGrid->currentIndex().column(), 0)));
}
