#pragma once
// A query channel of the selector's and the administration's reader/writer
// laid on a table.

#include "gdrw.h"

#include <QString>

class QObject;

// Defines the channel of the search on the table of the alias as a query
// channel. A database or framework error leaves its text in G_DB_ERRTEXT and
// gives false; an abort goes on to the caller.
bool DefineQueryChannel(GDRW *drw, QObject *owner, GSearch &search, const QString &alias, const QString &table);

// The same for a source with an empty statement and the plain search.
bool DefineQueryChannel(GDRW *drw, QObject *owner, GSource source, const QString &alias, const QString &table);
