#pragma once
// Results of reads that windows repeat (message texts, soft-key sets,
// picture groups, colour schemes), kept for the process while the database
// they came from is unchanged: a commit to it, through this process or by
// another, drops them. What was read from one table of a source stays while
// this process writes only rows of other tables (log records, variable
// values). Only results read without failure are kept.
//
// A read takes a ticket first and hands it back with its result, so a
// result read while the database changed is never kept under the newer
// state.

#include "gdrw.h"
#include "gsearch.h"

#include "platform/db/database.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

template <typename T>
class GReadCache {
public:
    struct Ticket {
        QString ShelfName;  // the database file, and the table when one was named
        QString Key;
        platform::db::ChangeStamp Stamp;
        bool Valid = false;
    };

    // The value kept under key for the database of alias; the ticket then
    // takes the value read instead (invalid when the alias cannot be opened).
    std::optional<T> Find(const QString &alias, const QString &key, Ticket &ticket)
    {
        return find(alias, QString(), key, ticket);
    }

    // The same for what a source of the reader/writer reads: its alias, and
    // the key within its table.
    std::optional<T> Find(const GDRW *drw, GSource source, const QString &key, Ticket &ticket)
    {
        const GDBTableProperty *desc = drw ? drw->DBTabList.Desc(SourceChannel(source)) : nullptr;
        if (!desc) {
            ticket = Ticket();
            return std::nullopt;
        }
        return find(desc->AliasName, desc->TableName, key, ticket);
    }

    void Insert(const Ticket &ticket, const T &value)
    {
        if (!ticket.Valid)
            return;
        Shelf &shelf = m_shelves[ticket.ShelfName];
        if (shelf.Stamp == ticket.Stamp)
            shelf.Values.insert(ticket.Key, value);
    }

    void Clear() { m_shelves.clear(); }

private:
    struct Shelf {
        platform::db::ChangeStamp Stamp;
        QHash<QString, T> Values;
    };

    // A shelf per database file, or per table of it.
    std::optional<T> find(const QString &alias, const QString &table, const QString &key, Ticket &ticket)
    {
        ticket = Ticket();
        const std::shared_ptr<platform::db::Connection> db = platform::db::Connection::openAliasIfAny(alias);
        if (!db)
            return std::nullopt;
        try {
            ticket.Stamp = table.isEmpty() ? db->changeStamp() : db->changeStamp(table);
        } catch (const platform::db::DbError &) {
            return std::nullopt;
        }
        ticket.ShelfName = db->filePath();
        if (!table.isEmpty())
            ticket.ShelfName += QLatin1Char('\x1f') + platform::db::baseTableName(table).toLower();
        ticket.Key = key;
        ticket.Valid = true;
        Shelf &shelf = m_shelves[ticket.ShelfName];
        if (!(shelf.Stamp == ticket.Stamp)) {
            shelf.Values.clear();
            shelf.Stamp = ticket.Stamp;
            return std::nullopt;
        }
        const auto it = shelf.Values.constFind(key);
        if (it == shelf.Values.constEnd())
            return std::nullopt;
        return *it;
    }

    QHash<QString, Shelf> m_shelves;
};
