#pragma once
// The statement builder of a data reader/writer: the caller fills mode,
// tables, fields and values just before an operation, and the reader/writer
// builds from them, for the operation's channel, an SQL statement (query
// channels) or the key values of a find (table channels).
//
// Values never become part of the statement text: the text holds "?" places
// and SqlValues() the values bound to them. Table and field names are checked
// against the channel's database and quoted as identifiers.

#include "gdbdesc.h"
#include "gvalues.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace platform::db {
class Connection;
struct FieldDef;
struct TableDef;
}

class GSQLParam {
public:
    // "S0000" select / key values, "I0000" insert, "U0000" update, "D0000"
    // delete / key values, "L0000" locate texts, "Memo" statement from the
    // values, "DURCH" SqlCmd as the caller set it; anything else: nothing.
    QString Mode;
    QStringList SrcTable;
    QStringList DestField;
    QStringList CmpField;
    GValues CmpFieldVal;
    // Per compare field a text holding one operator word: sqsmall, sqsmequ,
    // sqgreat, sqgrequ, sqnequal, sqequal or sqlike.
    QStringList CmpOp;
    QStringList Sort;
    GValues FieldVal;
    QString SqlCmd;
    QString SearchFld;
    QString SearchVal;
    GValues *ValComp = nullptr;  // the reader/writer's key values; not owned
    QString SqlParam;            // kept for callers; not used here

    // Empties Mode and the lists; SqlCmd, SearchFld, SearchVal and ValComp stay.
    void ClearSqlParam();
    // Adds the channel's table to SrcTable and its first index's fields to CmpField.
    void SetTableKey(const GDBTabList &list, int channel);
    // Sets CmpOp for a lookup of exact values: equality for the channel's
    // text fields, which finds the rows that the default escaped LIKE finds
    // with a plan that does not depend on the values (a prepared statement
    // then serves every lookup), and the default ">=" for the others.
    void SetExactCompare(const GDBTabList &list, int channel);
    // Builds by Mode for the channel, then clears the lists (also when the
    // build fails). catalogue is the channel's database; statements need it
    // to check names and to learn field types. Throws GDatabaseError for an
    // unknown name or a missing database, GConvertError for a value that does
    // not fit its field, platform::db::DbError from the catalogue.
    void BuildSql(const GDBTabList &list, int channel, platform::db::Connection *catalogue);

    // The values bound to SqlCmd's "?" places; empty once SqlCmd was changed
    // by hand since it was built.
    QVariantList SqlValues() const;
    // SqlCmd as it ran, for the user to read or correct: each "?" place
    // holds its bound value as an SQL literal.
    QString ReadableSqlCmd() const;
    // The channel SqlCmd was built for; -1 when none.
    int SqlChannel() const { return m_channel; }
    // True when SqlCmd was built for the channel and has not been run by an
    // opening yet.
    bool HasStatementFor(int channel) const;
    // Marks SqlCmd as run, so no later opening runs it again.
    void MarkStatementRun() { m_pending = false; }

private:
    void buildQuery(int channel, platform::db::Connection *catalogue);
    void buildKeyValues(const GDBTabList &list, int channel);
    void buildLocateTexts();
    void setStatement(const QString &text, const QVariantList &values, int channel);

    QVariantList m_values;
    QString m_builtText;
    int m_channel = -1;
    bool m_pending = false;
};

// Values as the statements and finds take them; each throws GConvertError
// ("Value 'abc' is not a number for field B") for a value that does not fit.
// Numbers accept G_NUM_NK and "." as decimal mark.
//
// A compare value of a numeric or date field: the number, or the date in
// its stored form; empty gives 0 (numbers) or an empty text (dates).
QVariant SqlCompareValue(const platform::db::FieldDef &field, const QVariant &value);
// A value to write into a field of the table, in its stored form: text cut of
// trailing blanks (empty is NULL, or '' in an index column), numbers,
// dates, Booleans as 0 or 1; text longer than its field is refused.
QVariant SqlStorageValue(const platform::db::TableDef &table, const platform::db::FieldDef &field,
                         const QVariant &value);
// A key value of a find: text, the number (0 when empty), the date or time,
// the truth value; empty dates and truth values give Null.
QVariant SqlKeyValue(const QString &fieldName, platform::db::FieldType type, const QVariant &value);

// A statement with each "?" place outside literals and quoted names holding
// its value as an SQL literal, for the user to read.
QString ReadableSql(const QString &sql, const QVariantList &values);

// The SQL operator of a compare entry as CmpOp holds it (" = ", " > ", ...,
// " LIKE "); empty when the entry holds no operator word or more than one.
QString SqlOperatorText(const QString &entry);

// True when a statement text is a select: it begins with SELECT or WITH
// (any case), after blanks and comments, so it opens a result set.
bool IsSelectStatement(const QString &sql);
