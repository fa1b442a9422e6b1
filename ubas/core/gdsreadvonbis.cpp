#include "gdsreadvonbis.h"

#include "gdrw.h"
#include "gdsreadvonbis_keys.h"
#include "guiservice.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"

namespace {

const QString kSelectMode = QStringLiteral("S0000");
const QString kNoDriver = QStringLiteral("none");

// A text mark as the table stores it: cut to the field size in characters,
// no trailing blanks (stored text never has them, so a padded mark would
// seek past it).
QString storedText(const QVariant &value, int size)
{
    QString text = value.toString();
    if (size > 0)
        text.truncate(CharacterUnits(text, size));
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

bool hasRow(const platform::db::DataSet *ds)
{
    return ds && ds->isOpen() && !ds->isEmpty();
}

}  // namespace

GDSReadVonBis::GDSReadVonBis(QObject *owner) : QObject(owner), m_keys(std::make_unique<RangeKeys>()) {}

GDSReadVonBis::~GDSReadVonBis()
{
    if (!m_drw)
        return;
    Search.Stat = 5;
    try {
        m_drw->DBSSearch(Search);
    } catch (...) {
        // A destructor must not throw; Stat 5 runs nothing anyway.
    }
}

const QString &GDSReadVonBis::Msg() const
{
    // Made when asked: most callers never read it.
    if (m_msgStale) {
        m_msg = m_keys->rowMsg();
        m_msgStale = false;
    }
    return m_msg;
}

void GDSReadVonBis::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_mrk.SetDRW(drw);
}

void GDSReadVonBis::ReadNextInRange()
{
    Ende = 5;
    if (!m_drw)
        return;
    if (Source == troFile)
        readFile();
    else if (Source == troTable)
        readRange();
}

void GDSReadVonBis::RestartAfterDelete()
{
    m_resumeAtCurrent = m_walksOutOfOrder;
    RecNo = 0;
}

void GDSReadVonBis::readRange()
{
    GDRW &drw = *m_drw;
    const bool firstRead = RecNo == 0;
    const bool resume = firstRead && m_resumeAtCurrent;
    m_resumeAtCurrent = false;
    if (firstRead && !resume)
        prepareRange();
    const int k = Search.Kanal;
    const GDBTableProperty *desc = drw.DBTabList.Desc(k);
    const GAccessType kind = desc ? desc->AccessType : AccessKind;

    // Marks that are no whole numbers raise before anything is read.
    RangeKeys &keys = *m_keys;
    keys.update(drw, k, m_mrk);

    bool onRow = resume ? standsOnRow() : stepToRow(kind, firstRead);
    if (firstRead && GetRecCount)
        RecCount = kind == atQuery && desc ? int(desc->RecordCount()) : 20;
    ++RecNo;
    m_msg.resize(0);
    m_msgStale = false;

    // A table walked in an order other than the composed key's passes rows
    // outside the range before rows inside it: those are stepped over, and
    // only a row beyond the range in the fields the walk orders by ends it.
    const bool stepOver = kind == atTable && keys.walksOutOfOrder();
    m_walksOutOfOrder = stepOver;
    for (;; onRow = stepToRow(kind, false)) {
        if (!onRow || m_mrk.MFld.isEmpty()) {
            if (G_DBG_APLOPTION)
                ShowMessage(QStringLiteral("Endekz:%1").arg(5));
            return;
        }
        const platform::db::DataSet *ds = nullptr;
        if (kind == atQuery)
            ds = drw.ChannelQuery(k);
        else if (kind == atTable)
            ds = drw.ChannelTable(k);
        keys.readRow(drw, k, ds);
        m_msgStale = true;
        const bool below = keys.compareRow(RangeKeys::Key::From) < 0;
        const bool above = keys.compareRow(RangeKeys::Key::To) > 0;
        const bool outside = below || above;
        const bool steppedOver = outside && stepOver && !keys.aboveLeading();
        if (G_DBG_APLOPTION) {
            showDebug();
            if (below)
                ShowMessage(QStringLiteral("Aktuell kleiner als von"));
            if (above)
                ShowMessage(QStringLiteral("Aktuell grösser als bis"));
            if (!steppedOver)
                ShowMessage(QStringLiteral("Endekz:%1").arg(outside ? 5 : 0));
        }
        if (!outside)
            Ende = 0;
        if (!steppedOver)
            return;
    }
}

// Runs the search to the next row (the prepared query already stands on
// its first); false when there is none.
bool GDSReadVonBis::stepToRow(GAccessType kind, bool firstRead)
{
    GDRW &drw = *m_drw;
    const int k = Search.Kanal;
    int failed = 0;
    const GTextDatei *file = kind == atFile ? drw.ChannelTextFile(k) : nullptr;
    const int linesBefore = file ? file->RecCount() : 0;
    // The mode is set only for a search that runs, so none is left behind
    // in the builder.
    if (kind != atQuery || !firstRead) {
        drw.SqlPar.Mode = kSelectMode;
        drw.DBSSearch(Search, failed);
        if (failed)
            G_DB_ERROR = 1;
    }
    bool end = false;
    if (failed) {
        // A failed step would stand on the same row again and again.
        end = true;
    } else if (kind == atQuery) {
        end = !hasRow(drw.ChannelQuery(k)) || Search.Stat == 5;
    } else if (kind == atTable) {
        end = tableAtEnd(firstRead);
    } else {
        file = drw.ChannelTextFile(k);
        end = !file || file->RecCount() <= linesBefore;
    }
    Search.Dir = 2;
    return !end;
}

// After a delete the table stands on the row that followed the deleted one;
// at the end of the table on the row before it, already passed.
bool GDSReadVonBis::standsOnRow()
{
    const platform::db::TableCursor *table = m_drw->ChannelTable(Search.Kanal);
    Search.Dir = 2;
    return hasRow(table) && !table->eof();
}

// Stat 5 of the first read may only mean that the walk stands on the first
// row of the table (first sets the beginning flag); that row is read.
bool GDSReadVonBis::tableAtEnd(bool firstRead)
{
    const platform::db::TableCursor *table = m_drw->ChannelTable(Search.Kanal);
    if (!hasRow(table))
        return true;
    if (!firstRead)
        return Search.Stat == 5;
    if (table->eof())
        return true;
    if (Search.Stat == 5)
        Search.Stat = 1;
    return false;
}

void GDSReadVonBis::prepareRange()
{
    m_keys->invalidate();
    if (AccessKind == atQuery)
        prepareQuery();
    else
        prepareTable();
}

// The query selects the range's rows by the from values and operators, in
// the order of the key fields, so the first row outside the range ends it.
void GDSReadVonBis::prepareQuery()
{
    GDRW &drw = *m_drw;
    GSQLParam &par = drw.SqlPar;
    // Only prepared (descriptors read): the opening below runs the statement
    // built here for this channel, never one left from another operation.
    par.ClearSqlParam();
    Search.SetSearch(KanalSource, 0, 0, 0, -1, 1);
    drw.DefineChannel(Sender, Search, AliasName, TableName, kNoDriver, AccessKind);
    const int k = Search.Kanal;

    par.ClearSqlParam();
    par.SrcTable = {TableName};
    const GMRKVonBis &mrk = m_mrk;
    for (int i = 0; i < mrk.MFld.size(); ++i) {
        const QString &name = mrk.MFld.at(i);
        const GFieldSemType sem = RangeKeyClass(drw, k, name);
        // A Boolean or other key field that is no part of the range selects
        // nothing: the statement cannot compare it.
        if (!RangeKeys::takesPart(sem) && sem != gfseDate)
            continue;
        par.CmpField.append(name);
        if (mrk.MVon.Count() > 0 && i < mrk.MVon.Count()) {
            const QVariant from = mrk.MVon.GetValue(i);
            par.CmpFieldVal.AddValue(sem == gfseString ? QVariant(storedText(from, drw.GetFieldSize(k, name)))
                                                       : from);
        }
        if (mrk.Comp.Count() > 0 && i < mrk.Comp.Count())
            par.CmpOp.append(mrk.Comp.GetValue(i).toString());
        if (RangeKeys::takesPart(sem))
            par.Sort.append(name);
    }
    if (const GDBTableProperty *desc = drw.DBTabList.Desc(k)) {
        for (const GDBFieldDsc &field : desc->FieldDesc)
            par.DestField.append(field.FieldName);
    }
    if (par.DestField.isEmpty())
        par.DestField.append(QStringLiteral("*"));
    par.Mode = kSelectMode;
    Search.SetSearch(KanalSource, 0, 0, 2, 0, 1);
    int failed = 0;
    drw.DBSSearch(Search, failed);
    if (failed)
        G_DB_ERROR = 1;
    Search.SetSearch(KanalSource, 0, 1, 2, 1, 1);
}

// The table is opened on the marks' index; the first read finds the first
// row at or after the from values.
void GDSReadVonBis::prepareTable()
{
    GDRW &drw = *m_drw;
    GSQLParam &par = drw.SqlPar;
    par.ClearSqlParam();
    Search.SetSearch(KanalSource, 0, 0, 0, 0, 1);
    if (AccessKind == atFile)
        Search.Separator = Separator;
    drw.DefineChannel(Sender, Search, AliasName, TableName, kNoDriver, AccessKind);
    const int k = Search.Kanal;
    if (AccessKind == atFile) {
        Search.SetSearch(KanalSource, 0, 1, 2, 1, 1);
        return;
    }

    const GDBTableProperty *desc = drw.DBTabList.Desc(k);
    platform::db::TableCursor *table = drw.ChannelTable(k);
    if (table && table->isOpen() && m_mrk.Vz > 0 && desc && m_mrk.Vz < desc->IndexDesc.size())
        table->setIndex(m_mrk.Vz);

    // The seek takes the leading key fields that the range compares; a date
    // or other field ends it, the range test sorts out the rest.
    par.ClearSqlParam();
    par.SrcTable = {TableName};
    const GMRKVonBis &mrk = m_mrk;
    for (int i = 0; i < mrk.MFld.size(); ++i) {
        const QString &name = mrk.MFld.at(i);
        const GFieldSemType sem = RangeKeyClass(drw, k, name);
        if (!RangeKeys::takesPart(sem))
            break;
        par.CmpField.append(name);
        if (i >= mrk.MVon.Count())
            continue;
        const QVariant from = mrk.MVon.GetValue(i);
        if (sem == gfseString) {
            par.CmpFieldVal.AddValue(storedText(from, drw.GetFieldSize(k, name)));
        } else {
            bool ok = false;
            const qint64 n = from.toString().trimmed().toLongLong(&ok);
            par.CmpFieldVal.AddValue(ok ? QVariant(n) : from);
        }
    }
    Search.SetSearch(KanalSource, 0, 1, par.CmpField.isEmpty() ? 1 : 4, 1, 1);
}

void GDSReadVonBis::showDebug() const
{
    const RangeKeys &keys = *m_keys;
    ShowMessage(QStringLiteral("Rvb.GetRecDb - Kanal:%1 Count:%2 xRecAct:%3\nxCVon:%4\nxCBis:%5")
                    .arg(Search.Kanal)
                    .arg(RecCount)
                    .arg(keys.composed(RangeKeys::Key::Row), keys.composed(RangeKeys::Key::From),
                         keys.composed(RangeKeys::Key::To)));
}

// Every record of the file, regardless of the marks. The last line of a
// file comes with the end flag; it is delivered unless it is empty.
void GDSReadVonBis::readFile()
{
    GDRW &drw = *m_drw;
    if (RecNo == 0) {
        Search.SetSearch(KanalSource, 0, 0, 1, 0, 1);
        Search.Separator = Separator;
        drw.DefineChannel(Sender, Search, AliasName, TableName, kNoDriver, AccessKind);
        Search.SetSearch(KanalSource, 0, 1, 2, 1, 1);
    }
    const int k = Search.Kanal;
    const GDBTableProperty *desc = drw.DBTabList.Desc(k);
    const GAccessType kind = desc ? desc->AccessType : AccessKind;
    const GTextDatei *file = drw.ChannelTextFile(k);
    const int linesBefore = file ? file->RecCount() : 0;

    drw.SqlPar.Mode = kSelectMode;
    int failed = 0;
    drw.DBSSearch(Search, failed);
    if (failed)
        G_DB_ERROR = 1;

    bool delivered = false;
    if (kind == atFile) {
        file = drw.ChannelTextFile(k);
        delivered = !failed && file && file->RecCount() > linesBefore
                    && !(Search.Stat == 5 && file->RecLine().isEmpty());
    } else {
        const platform::db::DataSet *ds = kind == atQuery
                                              ? static_cast<const platform::db::DataSet *>(drw.ChannelQuery(k))
                                              : drw.ChannelTable(k);
        delivered = !failed && hasRow(ds) && Search.Stat != 5;
    }
    m_msg.clear();
    m_msgStale = false;
    if (!delivered)
        return;
    for (const QString &name : std::as_const(m_mrk.MFld))
        m_msg += drw.GetFieldValue(k, name, -1).toString();
    ++RecNo;
    Ende = 0;
}
