#pragma once
// The reminder check: the calendar entries whose reminder is due are listed
// in a modal window "Erinnerung"; the reminder of every entry the user ticks
// there is cleared. The calendar and the selector run it once at their
// first activation.
//
// A candidate is a row of STSK001 with person number 0 and a reminder kind
// CALALTYPE from "1" to "z": dated rows from today to a year ahead, and
// yearly rows ("mm.dd"), whose date is their next day on or after today. A
// row is due from its date less CALALTAGVORHER days (an empty or unreadable
// count counts as 0), at the alarm time CALALTIME on that day when it has
// one, else from midnight.

#include "gparams.h"

#include <QDateTime>
#include <QString>

class GDRW;
class GDSReadVonBis;
class GSearch;
class QTreeWidget;
class QWidget;

// The marks of one pass: PNUMMER "0".."0" (sqequal), DTEINGANG from..to
// (sqgreat), CALALTYPE "1".."z" (sqgrequ); the reader starts anew.
void SetReminderMarks(GDSReadVonBis &reader, const QString &from, const QString &to);

// The moment from which a candidate is due; invalid when its date cannot be
// read. start is DTEINGANG ("yyyy.mm.dd", with a time or not, or "mm.dd").
QDateTime ReminderDueFrom(const QString &start, const QString &daysBefore, const QString &alarmTime,
                          const QDateTime &now);

// Reads the rows of the reader's range and appends every due one to list as
// a parameter list: PNUMMER, DTEINGANG, CALTYPCLASS, CALSTRUCTURE, STATUS,
// CALTYP, CALALTYPE and TASK (the rich-text source of the entry's text).
void CollectReminders(GDSReadVonBis &reader, GDRW &drw, GSearch &search, GObjectParams &list,
                      const QDateTime &now);

// Shows the list modally and clears the reminders of the ticked entries
// when the window closes.
void ShowReminders(QWidget *owner, GObjectParams &list, GDRW *drw);

// For each ticked item of the list view: the row, when it is still there,
// loses its reminder kind; its STATUS is written as the row has it. A write
// that fails is shown in a message box.
void AcknowledgeReminders(QWidget *owner, QTreeWidget *listView, GDRW *drw, GObjectParams &list);

// The whole check for the owner window with its reader/writer.
void CheckReminders(QWidget *owner, GDRW *drw);
