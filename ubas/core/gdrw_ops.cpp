// DBSSearch: opening a channel and running one operation on it by the
// channel's kind, with the end check and the recording of failures.

#include "gdrw.h"

#include "gerrors.h"
#include "guiservice.h"
#include "ubasini.h"

#include "platform/db/database.h"

using platform::db::DataSet;
using platform::db::DbError;

namespace {

// Clears the builder when a search ends, however it ends.
struct BuilderReset {
    GSQLParam &par;
    ~BuilderReset() { par.ClearSqlParam(); }
};

bool editing(const DataSet &ds)
{
    return ds.state() == DataSet::State::Edit || ds.state() == DataSet::State::Insert;
}

// The moves of operation 1, alike on a table and a query: direction 1 to
// the first row, 2 the next, 5 the prior, 6 the last. Other directions do
// nothing.
void moveRow(int dir, DataSet &cursor)
{
    switch (dir) {
    case 1: cursor.first(); break;
    case 2: cursor.next(); break;
    case 5: cursor.prior(); break;
    case 6: cursor.last(); break;
    default: break;
    }
}

// Operations 5 to 8, alike on a table and a query: 5 posts the row being
// edited, 6 commits the channel's transaction, 7 edits the current row, 8
// drops the edit. Any other operation does nothing.
void rowOperation(int typ, DataSet &cursor, platform::db::Connection *database)
{
    switch (typ) {
    case 5:
        if (editing(cursor))
            cursor.post();
        break;
    case 6:
        if (database && database->inTransaction())
            database->commit();
        break;
    case 7: cursor.edit(); break;
    case 8:
        if (editing(cursor))
            cursor.cancel();
        break;
    default: break;
    }
}

// The values of a list, in order.
QVariantList valuesOf(const GValues &values)
{
    QVariantList list;
    list.reserve(values.Count());
    for (int i = 0; i < values.Count(); ++i)
        list.append(values.GetValue(i));
    return list;
}

QString quotedName(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

}  // namespace

void GDRW::SetDBError(const GSearch &search, const QString &message, int &errorFlag)
{
    G_DB_ERRTEXT = QStringLiteral("Channel:%1 Table:%2\r\n%3")
                       .arg(search.Kanal)
                       .arg(GetChannelTable(search.Kanal), message);
    if (search.Msg == 1 && search.Typ >= 1 && search.Typ <= 6)
        errorFlag = 1;
}

void GDRW::DBSSearch(GSearch &search, int &errorFlag)
{
    if (!m_active)
        return;
    BuilderReset reset{SqlPar};
    const Channel *ch = channelAt(search.Kanal);
    if (!ch || !DBTabList.Desc(search.Kanal)) {
        SetDBError(search, InLanguage(QStringLiteral("Kanal %1 existiert nicht"), QStringLiteral("Channel %1 does not exist")).arg(search.Kanal), errorFlag);
        return;
    }
    bool runnable = true;
    if (search.Stat < 1)
        runnable = openChannel(search, errorFlag);
    if (search.Stat > 0 && search.Stat != 5) {
        search.Stat = 1;
        if (runnable)
            runOperation(search, errorFlag);
        endCheck(search);
        if (ValComp.Count() > 0)
            ValComp.Clear();
        if (GDataSource *source = ch->dataSource.get())
            source->NotifyChanged();
    }
}

// Builds the statement or key values for the search's channel; a failure is
// recorded and the operation must not run.
bool GDRW::buildStatement(GSearch &search, int &errorFlag)
{
    try {
        SqlPar.BuildSql(DBTabList, search.Kanal, channelAt(search.Kanal)->database.get());
        return true;
    } catch (const DbError &e) {
        SetDBError(search, e.message(), errorFlag);
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        SetDBError(search, e.message(), errorFlag);
    }
    return false;
}

bool GDRW::openChannel(GSearch &search, int &errorFlag)
{
    const int k = search.Kanal;
    Channel &ch = *channelAt(k);
    GDBTableProperty &desc = *DBTabList.Desc(k);
    createObjects(k);
    search.Alias = desc.AliasName;
    search.Table = desc.TableName;
    const bool hasTable = !desc.TableName.isEmpty();

    if (desc.AccessType == atFile) {
        if (search.Stat < 0) {
            if (hasTable)
                readFileDescriptors(k, search);
            return false;
        }
        CloseChannel(k);
        bool opened = true;
        if (hasTable) {
            try {
                readFileDescriptors(k, search);
            } catch (const GAbort &e) {
                ShowMessage(QStringLiteral("temp Fehler in dbsfirst bei open datei"));
                SetDBError(search, e.message(), errorFlag);
                opened = false;
            } catch (const GDatabaseError &e) {
                ShowMessage(e.message());
                SetDBError(search, e.message(), errorFlag);
                opened = false;
            }
        }
        if (search.Stat == 0)
            search.Stat = 1;
        return opened;
    }

    if (hasTable)
        readDescriptors(k, search);
    if (search.Stat < 0) {
        // Prepared: the table object stays open, nothing is read.
        if (ch.table && !ch.table->isOpen())
            ch.table->open();
        return false;
    }
    bool runnable = true;
    if (search.Typ != 2 && !SqlPar.Mode.isEmpty())
        runnable = buildStatement(search, errorFlag);
    CloseChannel(k);
    if (desc.AccessType == atQuery) {
        if (runnable)
            runnable = openQuery(search, errorFlag) || search.Typ == 2;
    } else if (ch.table) {
        ch.table->setIndex(0);
        ch.table->open();
        ch.table->first();
    }
    if (search.Stat == 0)
        search.Stat = 1;
    return runnable;
}

// The query runs the statement built for this channel, else the select it
// ran last, else all rows of its table. A statement that changes data runs
// once, without result set, and leaves nothing to navigate: the result is
// false then, and when there is nothing to run.
bool GDRW::openQuery(GSearch &search, int &errorFlag)
{
    const int k = search.Kanal;
    Channel &ch = *channelAt(k);
    GDBTableProperty &desc = *DBTabList.Desc(k);
    QString sql;
    QVariantList values;
    if (SqlPar.HasStatementFor(k)) {
        sql = SqlPar.SqlCmd;
        values = SqlPar.SqlValues();
        SqlPar.MarkStatementRun();
    } else if (!ch.lastSelect.isEmpty()) {
        sql = ch.lastSelect;
        values = ch.lastSelectValues;
    } else if (!desc.TableName.isEmpty()) {
        sql = QStringLiteral("Select * from ") + quotedName(ch.database->table(desc.TableName).name);
    } else {
        return false;
    }

    platform::db::QueryCursor &query = *ch.query;
    query.setSql(sql, values);
    if (!IsSelectStatement(sql)) {
        try {
            query.execute();
        } catch (const DbError &e) {
            SetDBError(search, e.message(), errorFlag);
        }
        return false;
    }
    query.open();
    query.first();
    ch.lastSelect = sql;
    ch.lastSelectValues = values;
    platform::db::QueryCursor *counted = &query;
    desc.SetRecordCounter([counted] { return counted->recordCount(); });
    if (G_DBG_PRGOPTION) {
        ShowMessage(QStringLiteral("Sql Cmd on Debug in DBSFirstOpenTable\n%1\nrecords:%2")
                        .arg(ReadableSql(sql, values))
                        .arg(desc.RecordCount()));
    }
    return true;
}

void GDRW::runOperation(GSearch &search, int &errorFlag)
{
    try {
        switch (kindOf(search.Kanal)) {
        case atQuery: recordQuery(search, errorFlag); break;
        case atTable: recordTable(search, errorFlag); break;
        case atFile: recordFile(search, errorFlag); break;
        }
    } catch (const DbError &e) {
        SetDBError(search, e.message(), errorFlag);
    } catch (const GConvertError &e) {
        SetDBError(search, e.message(), errorFlag);
    } catch (const GDatabaseError &e) {
        SetDBError(search, e.message(), errorFlag);
    }
}

void GDRW::recordQuery(GSearch &search, int &errorFlag)
{
    Channel &ch = *channelAt(search.Kanal);
    if (!ch.query)
        throw DbError(ch.openFailure.isEmpty() ? InLanguage(QStringLiteral("Kanal %1 ist nicht geöffnet"),
                                                          QStringLiteral("Channel %1 is not open"))
                                                   .arg(search.Kanal)
                                               : ch.openFailure);
    platform::db::QueryCursor &query = *ch.query;
    switch (search.Typ) {
    case 1:
        if (search.Dir != 4)
            moveRow(search.Dir, query);
        else if (!SqlPar.CmpField.isEmpty() && !query.locate(SqlPar.CmpField, valuesOf(SqlPar.CmpFieldVal), true))
            search.Stat = 6;
        break;
    case 2: runStatement(search, errorFlag); break;
    case 3: query.insert(); break;
    case 4: query.remove(); break;
    case 5:
        if (DBTabList.Desc(search.Kanal)->DriverName != QLatin1String("Paradox"))
            rowOperation(search.Typ, query, ch.database.get());
        break;
    default: rowOperation(search.Typ, query, ch.database.get()); break;
    }
}

// Operation 2 on a query: the statement is built and becomes the query's
// text; a select opens, anything else is executed. A failure is shown and
// recorded.
void GDRW::runStatement(GSearch &search, int &errorFlag)
{
    const int k = search.Kanal;
    Channel &ch = *channelAt(k);
    GDBTableProperty &desc = *DBTabList.Desc(k);
    platform::db::QueryCursor &query = *ch.query;
    desc.DetachRecordCounter();
    query.close();
    QString failure;
    try {
        SqlPar.BuildSql(DBTabList, k, ch.database.get());
        const QString sql = SqlPar.SqlCmd;
        const QVariantList values = SqlPar.SqlValues();
        SqlPar.MarkStatementRun();
        if (sql.trimmed().isEmpty())
            throw GDatabaseError(InLanguage(QStringLiteral("Keine Anweisung zum Ausführen"), QStringLiteral("No statement to run")));
        query.setSql(sql, values);
        if (IsSelectStatement(sql)) {
            query.open();
            query.first();
            ch.lastSelect = sql;
            ch.lastSelectValues = values;
            platform::db::QueryCursor *counted = &query;
            desc.SetRecordCounter([counted] { return counted->recordCount(); });
            if (G_DBG_PRGOPTION)
                ShowMessage(QStringLiteral("ubas90.dbsrecordquery - recordcount:%1").arg(desc.RecordCount()));
        } else {
            query.execute();
        }
        return;
    } catch (const DbError &e) {
        failure = e.message();
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        failure = e.message();
    }
    ShowMessage(QStringLiteral("ubas90.dbsrecordquery\n") + failure);
    SetDBError(search, failure, errorFlag);
}

void GDRW::recordTable(GSearch &search, int &errorFlag)
{
    Channel &ch = *channelAt(search.Kanal);
    if (!ch.table)
        throw DbError(ch.openFailure.isEmpty() ? InLanguage(QStringLiteral("Kanal %1 hat keine Tabelle"),
                                                          QStringLiteral("Channel %1 has no table"))
                                                   .arg(search.Kanal)
                                               : ch.openFailure);
    platform::db::TableCursor &table = *ch.table;
    switch (search.Typ) {
    case 1:
        switch (search.Dir) {
        case 3:
        case 4: {
            if (!SqlPar.Mode.isEmpty() && !buildStatement(search, errorFlag))
                return;
            const QVariantList key = valuesOf(ValComp);
            if (search.Dir == 3)
                search.RecordFound = !key.isEmpty() && table.findKey(key);
            else if (!key.isEmpty())
                table.findNearest(key);
            break;
        }
        default: moveRow(search.Dir, table); break;
        }
        break;
    case 3: table.insert(); break;
    case 4:
        try {
            table.remove();
        } catch (const DbError &e) {
            ShowMessage(e.message());
            SetDBError(search, e.message(), errorFlag);
        }
        break;
    default: rowOperation(search.Typ, table, ch.database.get()); break;
    }
}

void GDRW::recordFile(GSearch &search, int &errorFlag)
{
    Channel &ch = *channelAt(search.Kanal);
    if (!ch.textFile || !ch.textFile->IsOpen())
        throw GDatabaseError(InLanguage(QStringLiteral("Die Datei von Kanal %1 ist nicht geöffnet"),
                                        QStringLiteral("The file of channel %1 is not open"))
                                 .arg(search.Kanal));
    GTextDatei &file = *ch.textFile;
    const QString separator = search.Separator.isEmpty() ? FieldSeparator : search.Separator;
    if (search.Typ == 1 && search.Dir == 2) {
        file.RecValue().clear();
        if (ch.fileAtEnd) {
            file.SetRecLine(QString());
            return;
        }
        ch.fileAtEnd = file.ReadLine();
        file.SplitRecLine(separator);
        return;
    }
    if (search.Typ != 3)
        return;
    QString refused;
    if (!file.CheckRecordValues(separator, &refused)) {
        ShowMessage(refused + QStringLiteral("--") + file.FileName());
        SetDBError(search, refused, errorFlag);
        return;
    }
    try {
        file.JoinRecLine(separator);
        file.WriteLine(file.RecLine());
    } catch (const GAbort &e) {
        ShowMessage(e.message() + QStringLiteral("--") + file.FileName());
        SetDBError(search, QStringLiteral("WriteLine on File: %1").arg(file.FileName()), errorFlag);
    }
}

// Stat 5 when the data set stands at its beginning or end (or is closed), or
// when a text file was read to its end (or could not be opened), so reading
// loops always end.
void GDRW::endCheck(GSearch &search)
{
    const int k = search.Kanal;
    const Channel &ch = *channelAt(k);
    const GAccessType kind = kindOf(k);
    if (kind == atFile) {
        const bool open = ch.textFile && ch.textFile->IsOpen();
        if (search.Typ == 1 && (ch.fileAtEnd || !open))
            search.Stat = 5;
        return;
    }
    const DataSet *ds = nullptr;
    if (kind == atTable)
        ds = ch.table.get();
    else
        ds = ch.query.get();
    if (!ds || !ds->isOpen() || ds->bof() || ds->eof())
        search.Stat = 5;
}
