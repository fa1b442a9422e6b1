#include "reminders.h"

#include "gdsreadtables.h"
#include "reminderwindow.h"

#include "gdrw.h"
#include "gdsreadvonbis.h"
#include "gerrors.h"
#include "gmrkvonbis.h"
#include "gtextcodec.h"
#include "guiservice.h"
#include "ubasdt01.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"

#include <QTreeWidget>

#include <optional>

namespace {

const QString kTable = QStringLiteral("STSK001");

// The key values find the row again when the reminder is acknowledged, and
// STATUS is written back as it was: neither loses its leading blanks.
QString fieldText(GDRW &drw, int channel, const char *name)
{
    return StoredFieldText(drw.GetFieldValue(channel, QString::fromLatin1(name), -1));
}

QString layout(int number, const QDateTime &moment)
{
    return DateTimeToStrFmt(number, QStringLiteral("."), QStringLiteral(":"), moment);
}

const GParam *item(const GParams &reminder, const QString &name)
{
    for (int i = 0; i < reminder.Count(); ++i) {
        if (reminder.Items(i)->Name == name)
            return reminder.Items(i);
    }
    return nullptr;
}

QVariant value(const GParams &reminder, const QString &name)
{
    const GParam *param = item(reminder, name);
    return param ? param->Value : QVariant(QString());
}

// A yearly date's next day on or after today; 29 February falls on
// 28 February in a common year.
QDate nextYearlyDate(int month, int day, const QDate &today)
{
    for (int year = today.year(); year <= today.year() + 1; ++year) {
        QDate date(year, month, day);
        if (!date.isValid() && month == 2 && day == 29)
            date = QDate(year, 2, 28);
        if (date.isValid() && date >= today)
            return date;
    }
    return {};
}

}  // namespace

void SetReminderMarks(GDSReadVonBis &reader, const QString &from, const QString &to)
{
    GMRKVonBis &marks = reader.Mrk();
    marks.ClearMarks();
    reader.RecCount = 0;
    reader.RecNo = 0;
    const auto mark = [&marks](const char *field, const QString &low, const QString &high, const char *op) {
        marks.MFld.append(QString::fromLatin1(field));
        marks.MVon.AddValue(low);
        marks.MBis.AddValue(high);
        marks.Comp.AddValue(QString::fromLatin1(op));
    };
    mark("PNUMMER", QStringLiteral("0"), QStringLiteral("0"), "sqequal");
    mark("DTEINGANG", from, to, "sqgreat");
    // From "1" on: a compare beyond it would pass by the entries of kind "1",
    // which show their alarm but would never remind.
    mark("CALALTYPE", QStringLiteral("1"), QStringLiteral("z"), "sqgrequ");
}

QDateTime ReminderDueFrom(const QString &start, const QString &daysBefore, const QString &alarmTime,
                          const QDateTime &now)
{
    QDate date;
    const QString text = start.trimmed();
    if (text.size() == 5 && text.at(2) == QLatin1Char('.')) {
        bool monthOk = false;
        bool dayOk = false;
        const int month = text.left(2).toInt(&monthOk);
        const int day = text.mid(3, 2).toInt(&dayOk);
        if (monthOk && dayOk && QDate(2000, month, day).isValid())
            date = nextYearlyDate(month, day, now.date());
    } else {
        try {
            date = StrToDateSep(text.left(10), QStringLiteral("."));
        } catch (const GConvertError &) {
            date = QDate();
        }
    }
    if (!date.isValid())
        return {};
    bool ok = false;
    const int days = daysBefore.trimmed().toInt(&ok);
    const QTime time = QTime::fromString(alarmTime.trimmed(), QStringLiteral("hh:mm"));
    // On the day the clocks go forward an alarm in the skipped hour is due
    // when that hour is over, not never.
    // Negated as a 64-bit count: the fewest days an int holds have no
    // negative of their own.
    return platform::os::localMoment(date.addDays(-qint64(ok ? days : 0)), time.isValid() ? time : QTime(0, 0));
}

void CollectReminders(GDSReadVonBis &reader, GDRW &drw, GSearch &search, GObjectParams &list,
                      const QDateTime &now)
{
    Q_UNUSED(search);
    for (;;) {
        reader.ReadNextInRange();
        if (reader.Ende == 5)
            break;
        const int k = reader.Search.Kanal;
        const int persNr = drw.GetFieldValue(k, QStringLiteral("PNUMMER"), -1).toInt();
        const QString start = fieldText(drw, k, "DTEINGANG");
        const QDateTime dueFrom = ReminderDueFrom(start, fieldText(drw, k, "CALALTAGVORHER"),
                                                  fieldText(drw, k, "CALALTIME"), now);
        // A row whose date cannot be read is passed by; the others still show.
        if (!dueFrom.isValid() || now < dueFrom)
            continue;

        auto reminder = std::make_unique<GParams>();
        reminder->AddParam(QStringLiteral("PNUMMER"), QString(), persNr);
        reminder->AddParam(QStringLiteral("DTEINGANG"), QString(), start);
        reminder->AddParam(QStringLiteral("CALTYPCLASS"), QString(), fieldText(drw, k, "CALTYPCLASS"));
        reminder->AddParam(QStringLiteral("CALSTRUCTURE"), QString(), fieldText(drw, k, "CALSTRUCTURE"));
        reminder->AddParam(QStringLiteral("STATUS"), QString(), fieldText(drw, k, "STATUS"));
        reminder->AddParam(QStringLiteral("CALTYP"), QString(), fieldText(drw, k, "CALTYP"));
        reminder->AddParam(QStringLiteral("CALALTYPE"), QString(), fieldText(drw, k, "CALALTYPE"));
        QByteArray task;
        drw.BlobFieldStream(k, QStringLiteral("TASK"), 0, task);
        // The source is kept whole: its line breaks end control words.
        const QString source = IsValidUtf8(task) ? QString::fromUtf8(task) : DecodeWindows1252(task);
        reminder->AddParam(QStringLiteral("TASK"), QString(), source);
        list.AddList(std::move(reminder));
    }
}

void ShowReminders(QWidget *owner, GObjectParams &list, GDRW *drw)
{
    ReminderWindow window(owner, list);
    window.Run();
    AcknowledgeReminders(owner, window.ListView(), drw, list);
}

void AcknowledgeReminders(QWidget *owner, QTreeWidget *listView, GDRW *drw, GObjectParams &list)
{
    if (!listView || !drw)
        return;
    GDSReadTables tables(owner);
    tables.SetDRW(drw);
    tables.Alias = G_DB_APPL;
    QString failure;
    for (int row = 0; row < listView->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *entry = listView->topLevelItem(row);
        if (entry->checkState(0) != Qt::Checked)
            continue;
        const GParams *reminder = list.Items(entry->data(0, ReminderWindow::kReminderRole).toInt());
        if (!reminder)
            continue;
        const GParam *persNr = item(*reminder, QStringLiteral("PNUMMER"));
        const QVariantList key{persNr ? persNr->Value.toInt() : 0, value(*reminder, QStringLiteral("CALTYP")),
                               value(*reminder, QStringLiteral("DTEINGANG")),
                               value(*reminder, QStringLiteral("CALTYPCLASS")),
                               value(*reminder, QStringLiteral("CALSTRUCTURE"))};
        // The find and the write under one write lock: a row that another
        // program deletes between them would be made anew by the write.
        std::optional<platform::db::WriteTransaction> transaction;
        try {
            transaction.emplace(platform::db::Connection::openAliasIfAny(G_DB_APPL));
        } catch (const platform::db::DbError &e) {
            failure = e.message();
            continue;
        }
        tables.Search().Stat = 0;
        tables.SetTableName(kTable);
        tables.SetKeyValues(key);
        tables.ExecuteMode(seAct02, 0, 0);
        // A row deleted meanwhile is left alone: the write would make it anew.
        if (tables.SrcMsg() != smsgOk)
            continue;
        tables.NewRecord.Clear();
        static const char *const keyNames[] = {"PNUMMER", "CALTYP", "DTEINGANG", "CALTYPCLASS", "CALSTRUCTURE"};
        for (int i = 0; i < 5; ++i)
            tables.NewRecord.AddParam(QString::fromLatin1(keyNames[i]), QString(), key.at(i));
        // The status as the row has it now: one set while the list was open
        // (the entry marked done in the calendar) is not undone.
        if (item(*reminder, QStringLiteral("STATUS")))
            tables.NewRecord.AddParam(QStringLiteral("STATUS"), QString(),
                                      fieldText(*drw, tables.Search().Kanal, "STATUS"));
        tables.NewRecord.AddParam(QStringLiteral("CALALTYPE"), QString(), QString());
        tables.ExecuteMode(seAct02, 3, 0);
        if (tables.SrcMsg() != smsgOk) {
            failure = G_DB_ERRTEXT;
            continue;
        }
        try {
            transaction->commit();
        } catch (const platform::db::DbError &e) {
            failure = e.message();
        }
    }
    // The reminder of a row that could not be written comes back at the
    // next check; the user is told why, once.
    if (!failure.isEmpty())
        ShowMessage(failure);
}

void CheckReminders(QWidget *owner, GDRW *drw)
{
    if (!drw)
        return;
    const QDateTime now = platform::os::now();
    drw->SqlPar.SqlCmd.clear();
    GSearch search;
    search.SetSearch(seAct02, 0, 0, 0, 0, 0);
    drw->DefineChannel(owner, search, G_DB_APPL, kTable, QStringLiteral("none"), atQuery);

    GDSReadVonBis reader(owner);
    reader.SetDRW(drw);
    reader.Sender = owner;
    reader.TableName = kTable;
    reader.AliasName = G_DB_APPL;
    reader.AccessKind = atQuery;
    reader.Source = troTable;
    reader.KanalSource = seAct02;
    reader.KanalDestin = seNo;
    reader.GetRecCount = true;

    GObjectParams list;
    // Dated rows from today to a year ahead.
    SetReminderMarks(reader, layout(4, now), layout(4, now.addDays(365)));
    CollectReminders(reader, *drw, search, list, now);
    // Yearly rows: every month and day; the due test takes the next one.
    SetReminderMarks(reader, QStringLiteral("00.00"), QStringLiteral("12.31"));
    GMRKVonBis &marks = reader.Mrk();
    marks.MFld.append(QStringLiteral("CALTYP"));
    marks.MVon.AddValue(QStringLiteral("J"));
    marks.MBis.AddValue(QStringLiteral("J"));
    marks.Comp.AddValue(QStringLiteral("sqequal"));
    CollectReminders(reader, *drw, search, list, now);

    if (list.Count() == 0)
        return;
    try {
        ShowReminders(owner, list, drw);
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        ShowMessage(e.message());
    }
}
