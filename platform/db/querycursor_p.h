#pragma once
// Internal: the query cursor's running statement and what makes its rows
// editable.

#include "internal.h"

#include <unordered_map>

namespace platform::db {

QString columnText(const char *text);  // empty for NULL

// The words of an SQL text outside literals, quoted names and comments, in
// capitals, with the place in the text where each ends; "(", ")", "," and
// "?" are words of their own, and a parameter keeps its mark (":name",
// "@name", "$name", "?3").
struct SqlWords {
    QStringList words;
    QList<qsizetype> ends;
};
SqlWords sqlWords(const QString &sql);
// True when a FROM clause whose rows make the result's rows (the outermost
// select's, or one of a select it reads from) names more than one source (a
// join or a list): a stored row may then come more than once.
bool joinsSources(const QStringList &words);

struct QueryCursor::Cursor final : ParkableCursor {
    std::shared_ptr<Connection> connection;
    Connection::Private *cp = nullptr;
    DataSet::Private *d = nullptr;
    QString sql;
    QVariantList params;

    std::unique_ptr<Statement> stmt;
    int columns = 0;       // result columns, with the added rowid
    // The statement's column names when it was opened, and how often the
    // engine had made it anew then (it does after every schema change).
    QByteArrayList columnNames;
    int remade = 0;
    void noteColumns();
    void checkColumns();  // at the first row of a run
    int rotate = 0;        // 1 when the added rowid leads the statement's columns
    int stepped = 0;       // rows the statement gave since it last started
    bool done = false;     // the statement reached its end (or must start again)
    int current = 0;       // the current row, in the numbering of the running statement
    // The current row was inserted through the cursor: it stands in for row
    // `current` without taking its number, until the cursor moves.
    bool onInserted = false;
    void standOn(int row)
    {
        current = row;
        onInserted = false;
    }
    // Rows of this run deleted through the cursor, ascending: within a run
    // the cursor only moves forward (going back runs the statement again).
    std::vector<int> deleted;
    qint64 count = -1;
    bool registered = false;
    RowBuffer scratch;

    // Editing.
    // Rows changed through the cursor keep their place in the result: one
    // whose change moves it within the order (a new key, a new value of an
    // ordered column) would else come again further on, as the running
    // statement sees the change, or shift the rows between when the
    // statement runs again. By number in the run, and by identity (key or
    // rowid: its values, and its stored bytes as writtenIds holds them).
    struct Kept {
        QVariantList identity;
        std::string key;
    };
    QHash<int, Kept> writtenAt;
    // An identity without a place (kGone) is one that a row kept here gave
    // up, deleted or given another key: a statement that sorts its rows may
    // still bring its copy of the row as it was, passed over till the
    // statement runs again.
    static constexpr int kGone = -1;
    std::unordered_map<std::string, int> writtenIds;
    RowBuffer passing;  // a row stepped while written rows are kept
    QList<int> identityColumns;  // of the key, or the rowid
    std::string probe;           // the identity of a row, made again for each

    // Steps over the written rows where the statement brings them and
    // gives each at its own number, read again by its identity.
    bool stepKeepingWritten(RowBuffer *target);
    void noteWritten(int number, const RowBuffer &row);  // as read back
    QVariantList identityValues(const RowBuffer &row) const;
    // A row of an identity given up, as the statement brought it: true when
    // the row of that identity holds just that now, as a row that has the
    // identity again does, and a sorting statement's copy of the row that
    // gave it up does not.
    bool holdsNow(const RowBuffer &row);
    void forgetWritten(int number);
    // When the statement gave its last row: the written rows whose places
    // lie beyond it (rows before them went another way than the cursor)
    // follow it in their order; false when there are none.
    bool closeUpWritten();
    // The row of that identity as the cursor reads its rows; false when it
    // is gone.
    bool readByIdentity(const QVariantList &identity, RowBuffer &target);
    QString rereadSql;  // its statement, made once a result

    // The row count a LIMIT of the outermost select gives, -1 without one:
    // the walk gives no more, kept rows counted (a kept row that went out
    // of the cut lets another come in).
    qint64 limit = -1;
    qint64 limitOf(const QString &text, const SqlWords &scanned) const;
    // A row was changed during this run of a cut result: the running
    // statement may bring it again, passed over here but counted against
    // its LIMIT, and so end a row early.
    bool changedInRun = false;

    bool isEditable = false;
    QString refusal;
    std::shared_ptr<const TableInfo> base;
    QList<int> origin;       // per result column: field of the base table, -1
    QList<int> keyColumns;   // result columns of the key (or the rowid column)
    bool keyIsRowid = false;

    ~Cursor() override
    {
        if (registered)
            cp->remove(this);
    }

    bool park() override
    {
        if (!stmt || done || stepped == 0)
            return false;
        restartLater();
        return true;
    }

    void restartLater()
    {
        stmt->reset();
        done = true;
    }

    int deletedBefore(int row) const
    {
        return int(std::lower_bound(deleted.begin(), deleted.end(), row) - deleted.begin());
    }

    // The number of the row before row `row`, passing over rows deleted in
    // this run (a new run would give the row after them that number).
    int numberBefore(int row) const
    {
        int before = row - 1;
        auto below = std::lower_bound(deleted.begin(), deleted.end(), row);
        while (before > 0 && below != deleted.begin() && *(below - 1) == before) {
            --below;
            --before;
        }
        return before;
    }

    // Gives every kept row and identity the number newNumber maps its own to
    // (identities given up keep kGone).
    template <class NewNumber>
    void renumberWritten(const NewNumber &newNumber)
    {
        QHash<int, Kept> renumbered;
        for (auto it = writtenAt.cbegin(); it != writtenAt.cend(); ++it)
            renumbered.insert(newNumber(it.key()), it.value());
        writtenAt = renumbered;
        for (auto &[identity, number] : writtenIds)
            if (number != kGone)
                number = newNumber(number);
    }

    void restart()
    {
        // Rows deleted meanwhile are gone from a new run: renumber.
        current -= deletedBefore(current);
        std::erase_if(writtenIds, [](const auto &entry) { return entry.second == kGone; });
        if (!writtenAt.isEmpty() && !deleted.empty())
            renumberWritten([this](int number) { return number - deletedBefore(number); });
        deleted.clear();
        stmt->reset();
        stepped = 0;
        done = false;
        changedInRun = false;
    }

    bool stepOnce(RowBuffer *target)
    {
        if (!writtenIds.empty())
            return stepKeepingWritten(target);
        if (done)
            return false;
        if (!stmt->step()) {
            done = true;
            stmt->reset();  // lets go of the read snapshot
            return false;
        }
        if (stepped == 0)
            checkColumns();
        ++stepped;
        cp->stepped();
        if (target)
            target->capture(stmt->get(), columns, rotate);
        return true;
    }

    // Positions on row `target` of the current numbering; false (row kept)
    // when there is no such row.
    bool moveTo(int target)
    {
        if (target < 1)
            return false;
        if (done || stepped >= target) {
            target -= deletedBefore(target);
            restart();
        }
        while (stepped < target - 1)
            if (!stepOnce(nullptr))
                return false;
        if (!stepOnce(&scratch))
            return false;
        std::swap(d->row, scratch);
        standOn(target);
        return true;
    }

    // Prepares the select and works out whether its rows can be changed
    // (queryedit.cpp).
    void analyse(const QString &text);
    QString where(const QList<int> &checkColumns) const;
};

}  // namespace platform::db
