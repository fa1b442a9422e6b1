// The rows of a day: read from the calendar table by kind and day text,
// continuing rows by their end date, each row re-read by its full key.

#include "iweekday.h"

#include "gdsreadtables.h"

#include "gdrw.h"
#include "gdsreadvonbis.h"
#include "gmrkvonbis.h"
#include "ubasdt01.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include <QCoreApplication>
#include <QScrollArea>

namespace {

const QString kTable = QStringLiteral("STSK001");

QString twoDigits(int n)
{
    return FormatNumberMask(QStringLiteral("&&"), QString::number(n));
}

QString layout4(const QDate &date)
{
    return DateTimeToStrFmt(4, QStringLiteral("."), QStringLiteral(":"), date);
}

}  // namespace

QString IWeekDay::dayText(const QString &kind) const
{
    if (kind == QLatin1String("J"))
        return twoDigits(Month()) + QLatin1Char('.') + twoDigits(Day());
    if (kind == QLatin1String("W"))
        return {};
    return layout4(m_dateAct);
}

QString IWeekDay::readField(const QString &name) const
{
    return StoredFieldText(m_drw->GetFieldValue(m_tables->Search().Kanal, name, -1));
}

void IWeekDay::LoadEntries()
{
    ClearEntries();
    m_rowsHeight = 0;
    if (!m_drw || !m_tables || !m_dateAct.isValid())
        return;
    LoadEntriesOfType(QStringLiteral("J"));
    if (DisplayTermin) {
        LoadEntriesOfType(QStringLiteral("T"));
        LoadContinuingEntries(QStringLiteral("T"));
    }
    if (DisplayTask) {
        LoadEntriesOfType(QStringLiteral("A"));
        LoadContinuingEntries(QStringLiteral("A"));
    }
    if (DisplayProject) {
        LoadEntriesOfType(QStringLiteral("P"));
        LoadEntriesOfType(QStringLiteral("PA"));
    }
    LoadEntriesOfType(QStringLiteral("W"));
    Relayout();
}

void IWeekDay::LoadEntriesOfType(const QString &kind)
{
    GDSReadTables &tables = *m_tables;
    const QString day = dayText(kind);
    tables.SetTableName(kTable);
    tables.SetKeyValues({0, kind, day});
    tables.ExecuteMode(seAct00, 1, 0);
    // Rows follow in the order of the primary index; the first one of
    // another kind or day ends the kind. The person number is not compared.
    // The rows are collected before any of them is shown: showing one finds
    // it on the shared channel, and a step by the key of the row read would
    // land elsewhere for a key that ends in blanks (written by another
    // tool), which seeks as its text without them. So the walk goes on from
    // the row it stands on, and each row is read once.
    QList<DayEntryKey> found;
    while (tables.SrcMsg() == smsgOk) {
        DayEntryKey key;
        key.persNr = m_drw->GetFieldValue(tables.Search().Kanal, QStringLiteral("PNUMMER"), -1).toInt();
        key.calTyp = readField(QStringLiteral("CALTYP"));
        key.calTypClass = readField(QStringLiteral("CALTYPCLASS"));
        key.dtEingang = readField(QStringLiteral("DTEINGANG"));
        key.calStructure = readField(QStringLiteral("CALSTRUCTURE"));
        key.status = readField(QStringLiteral("STATUS"));
        const QString compared = kind == QLatin1String("T") ? key.dtEingang.left(10) : key.dtEingang;
        if (key.calTyp != kind || compared != day)
            break;
        // A row whose key differs from the one before only by trailing
        // blanks seeks as that one, so it cannot be shown apart from it:
        // it is passed by.
        const bool twin = !found.isEmpty() && key.persNr == found.last().persNr
                          && key.dtEingang == found.last().dtEingang && key.calTypClass == found.last().calTypClass
                          && key.calStructure == found.last().calStructure;
        if (!twin)
            found.append(key);
        // No key values: the next row after the current one.
        tables.SetKeyValues({});
        tables.ExecuteMode(seAct00, 1, 0);
    }
    for (const DayEntryKey &key : std::as_const(found)) {
        AddEntry(key, false);
        QCoreApplication::processEvents();
    }
}

void IWeekDay::LoadContinuingEntries(const QString &kind)
{
    GDRW &drw = *m_drw;
    drw.SqlPar.SqlCmd.clear();
    GDSReadVonBis reader;
    reader.SetDRW(&drw);
    reader.Sender = this;
    reader.TableName = kTable;
    reader.AliasName = G_DB_APPL;
    reader.Source = troTable;
    reader.AccessKind = atQuery;
    reader.KanalSource = seAct00;
    reader.KanalDestin = seNo;
    GMRKVonBis &marks = reader.Mrk();
    marks.ClearMarks();
    marks.MFld = QStringList{QStringLiteral("PNUMMER"), QStringLiteral("CALTYP"), QStringLiteral("DTBIS")};
    const QString day = layout4(m_dateAct);
    const QString last = layout4(m_dateAct.addDays(kContinuingDays));
    for (const QVariant &v : {QVariant(QStringLiteral("0")), QVariant(kind), QVariant(day)})
        marks.MVon.AddValue(v);
    for (const QVariant &v : {QVariant(QStringLiteral("0")), QVariant(kind), QVariant(last)})
        marks.MBis.AddValue(v);
    for (const char *op : {"sqequal", "sqequal", "sqgrequ"})
        marks.Comp.AddValue(QString::fromLatin1(op));

    // The rows are collected before any of them is shown: showing one
    // re-reads it through the table channel of the same source, which
    // would end the query that the range is read from.
    QList<DayEntryKey> continuing;
    for (;;) {
        reader.ReadNextInRange();
        if (reader.Ende == 5)
            break;
        const int channel = reader.Search.Kanal;
        const auto field = [&](const char *name) {
            return StoredFieldText(drw.GetFieldValue(channel, QString::fromLatin1(name), -1));
        };
        DayEntryKey key;
        key.persNr = drw.GetFieldValue(channel, QStringLiteral("PNUMMER"), -1).toInt();
        key.calTyp = field("CALTYP");
        key.dtEingang = field("DTEINGANG");
        if (key.calTyp != kind)
            continue;
        key.calTypClass = field("CALTYPCLASS");
        key.calStructure = field("CALSTRUCTURE");
        key.status = field("STATUS");
        if (key.dtEingang < day)
            continuing.append(key);
    }
    drw.CloseChannel(reader.Search.Kanal);
    for (const DayEntryKey &key : std::as_const(continuing))
        AddEntry(key, true);
}

void IWeekDay::AddEntry(const DayEntryKey &key, bool continuing)
{
    auto *entry = new IDayEntry(m_rows);
    entry->SetIMGList(m_imgList);
    entry->resize(rowWidth(), IDayEntry::kLineHeight);
    FillEntry(entry, key, continuing);
    entry->move(0, m_rowsHeight + 1);
    m_rowsHeight += entry->height();
    entry->OnDayClick = [this](QObject *sender, int &persNr, QString &calTyp, QString &start, QString &typeClass,
                               QString &structure, QString &status) {
        if (OnDayClick)
            OnDayClick(sender, persNr, calTyp, start, typeClass, structure, status);
    };
    entry->OnDayDblClick = [this, entry](QObject *, int &persNr, QString &calTyp, QString &start,
                                         QString &typeClass, QString &structure, QString &status) {
        entryDblClick(entry, persNr, calTyp, start, typeClass, structure, status);
    };
    entry->show();
    m_entries.append(entry);
}

void IWeekDay::entryDblClick(IDayEntry *entry, int &persNr, QString &calTyp, QString &start, QString &typeClass,
                             QString &structure, QString &status)
{
    if (OnDayDblClick)
        OnDayDblClick(entry, persNr, calTyp, start, typeClass, structure, status);
    // The handler may have freed the day's rows; only a row still held is
    // read again, by the key values the handler left.
    if (!m_entries.contains(entry))
        return;
    FillEntry(entry, DayEntryKey{persNr, calTyp, start, typeClass, structure, status}, false);
    Relayout();
}

void IWeekDay::FillEntry(IDayEntry *entry, const DayEntryKey &key, bool continuing)
{
    if (!entry || !m_tables || !m_drw)
        return;
    GDSReadTables &tables = *m_tables;
    tables.SetTableName(kTable);
    tables.SetKeyValues({key.persNr, key.calTyp, key.dtEingang, key.calTypClass, key.calStructure});
    tables.ExecuteMode(seAct00, 0, 0);
    if (tables.SrcMsg() != smsgOk)
        return;
    const int channel = tables.Search().Kanal;
    m_stream.clear();
    m_drw->BlobFieldStream(channel, QStringLiteral("TASK"), 0, m_stream);
    const bool alarm = !readField(QStringLiteral("CALALTYPE")).trimmed().isEmpty();
    entry->PersNr = key.persNr;
    entry->SetCalTyp(key.calTyp);
    entry->SetCalDtEingang(key.dtEingang);
    entry->SetCalTypClass(key.calTypClass);
    entry->CalStructure = key.calStructure;
    entry->SetStatus(readField(QStringLiteral("STATUS")));
    entry->DateAct = m_dateAct;
    entry->SetYearStart(readField(QStringLiteral("CALJAHRSTARTJAHR")));
    entry->YearShow = readField(QStringLiteral("CALJAHRZEIGEN")).trimmed();
    if (CalViewType == calvShort)
        entry->SetCalShortText(key.calStructure);
    else
        entry->SetTextStream(m_stream);
    entry->SetAlarm(alarm);
    if (continuing)
        entry->SetDateBis(readField(QStringLiteral("DTBIS")));
}
