#include "gsqlparam.h"

#include "gerrors.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"

using platform::db::Connection;
using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::TableDef;

namespace {

QString noValueText(const QString &field)
{
    return InLanguage(QStringLiteral("Kein Wert für das Feld '%1'"), QStringLiteral("No value for field '%1'")).arg(field);
}

const QString kSelect = QStringLiteral("S0000");
const QString kInsert = QStringLiteral("I0000");
const QString kUpdate = QStringLiteral("U0000");
const QString kDelete = QStringLiteral("D0000");
const QString kLocate = QStringLiteral("L0000");
const QString kMemo = QStringLiteral("Memo");
const QString kThrough = QStringLiteral("DURCH");

QString quoted(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Escapes LIKE's wildcards so that a plain compare value matches only itself.
QString likeLiteral(const QString &value)
{
    QString out;
    out.reserve(value.size() + 4);
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// The tables of a statement, checked against the catalogue, and the fields
// they offer.
class StatementTables {
public:
    StatementTables(Connection &catalogue, const QStringList &names)
    {
        if (names.isEmpty())
            throw GDatabaseError(InLanguage(QStringLiteral("Die Anweisung nennt keine Tabelle"), QStringLiteral("The statement names no table")));
        for (const QString &name : names)
            m_defs.append(&catalogue.table(name.trimmed()));
    }

    const TableDef &first() const { return *m_defs.first(); }

    QString tableList() const
    {
        QStringList parts;
        for (const TableDef *def : m_defs)
            parts.append(quoted(def->name));
        return parts.join(QLatin1Char(','));
    }

    // A field given as "name" or "table.name"; throws when no table has it.
    struct Resolved {
        QString sql;
        const FieldDef *field = nullptr;
    };
    Resolved field(const QString &given) const
    {
        const QString name = given.trimmed();
        for (const TableDef *def : m_defs) {
            const int i = def->fieldIndex(name);
            if (i >= 0)
                return {quoted(def->fields.at(i).name), &def->fields.at(i)};
        }
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        if (dot > 0) {
            const QString table = platform::db::foldAsciiCase(platform::db::baseTableName(name.left(dot)));
            const QString column = name.mid(dot + 1);
            for (const TableDef *def : m_defs) {
                if (platform::db::foldAsciiCase(def->name) != table)
                    continue;
                const int i = def->fieldIndex(column);
                if (i >= 0) {
                    const FieldDef &f = def->fields.at(i);
                    return {quoted(def->name) + QLatin1Char('.') + quoted(f.name), &f};
                }
            }
        }
        throw GDatabaseError(InLanguage(QStringLiteral("Unbekanntes Feld '%1' in Tabelle %2"),
                                        QStringLiteral("Unknown field '%1' in table %2"))
                                 .arg(name, m_defs.first()->name));
    }

    // The destination list of a select: "*", "table.*" or fields.
    QString selectList(const QStringList &fields) const
    {
        if (fields.isEmpty())
            return QStringLiteral("*");
        QStringList parts;
        for (const QString &given : fields) {
            const QString name = given.trimmed();
            if (name == QLatin1String("*")) {
                parts.append(name);
            } else if (name.endsWith(QLatin1String(".*"))) {
                const QString table = platform::db::baseTableName(name.chopped(2));
                const QString folded = platform::db::foldAsciiCase(table);
                const TableDef *found = nullptr;
                for (const TableDef *def : m_defs) {
                    if (platform::db::foldAsciiCase(def->name) == folded)
                        found = def;
                }
                if (!found)
                    throw GDatabaseError(InLanguage(QStringLiteral("Unbekannte Tabelle '%1' in der Feldliste"),
                                                    QStringLiteral("Unknown table '%1' in the field list"))
                                             .arg(table));
                parts.append(quoted(found->name) + QStringLiteral(".*"));
            } else {
                parts.append(field(name).sql);
            }
        }
        return parts.join(QLatin1Char(','));
    }

    // A sort entry: a field, optionally followed by ASC or DESC.
    QString sortEntry(const QString &given) const
    {
        QString name = given.trimmed();
        QString direction;
        for (const QString &word : {QStringLiteral(" DESC"), QStringLiteral(" ASC")}) {
            if (name.endsWith(word, Qt::CaseInsensitive)) {
                direction = word;
                name = name.chopped(word.size()).trimmed();
                break;
            }
        }
        return field(name).sql + direction;
    }

private:
    QList<const TableDef *> m_defs;
};

struct Operator {
    const char *word;
    const char *text;
};
// In the order the conditions take them.
constexpr Operator kOperators[] = {
    {"sqsmall", " < "},  {"sqsmequ", " <= "}, {"sqgreat", " > "}, {"sqgrequ", " >= "},
    {"sqnequal", " <> "}, {"sqequal", " = "},  {"sqlike", nullptr},
};

class WhereBuilder {
public:
    WhereBuilder(const StatementTables &tables, const GSQLParam &par, QVariantList &values)
        : m_tables(tables), m_par(par), m_values(values) {}

    QString build() const
    {
        if (m_par.CmpField.isEmpty())
            return QString();
        if (!m_par.CmpOp.isEmpty() && m_par.CmpOp.size() < m_par.CmpField.size())
            throw GDatabaseError(InLanguage(QStringLiteral("Kein Vergleichsoperator für das Feld '%1'"),
                                                QStringLiteral("No compare operator for field '%1'"))
                                     .arg(m_par.CmpField.at(m_par.CmpOp.size())));
        QStringList conditions;
        for (int i = 0; i < m_par.CmpField.size(); ++i)
            conditions.append(condition(i));
        return QStringLiteral(" WHERE (") + conditions.join(QStringLiteral(" AND ("));
    }

private:
    QString condition(int i) const
    {
        const auto resolved = m_tables.field(m_par.CmpField.at(i));
        const FieldDef &field = *resolved.field;
        const GFieldSemType sem = FieldSemType(field.type);
        if (sem != gfseString && sem != gfseNumeric && sem != gfseDate)
            throw GDatabaseError(InLanguage(QStringLiteral("Das Feld '%1' vom Typ %2 kann nicht verglichen werden"),
                                                QStringLiteral("Field '%1' of type %2 cannot be compared"))
                                     .arg(field.name, FieldTypeName(field.type)));
        const bool haveValue = i < m_par.CmpFieldVal.Count();
        const QVariant raw = haveValue ? m_par.CmpFieldVal.GetValue(i) : QVariant();
        if (sem == gfseString && !haveValue)
            throw GDatabaseError(InLanguage(QStringLiteral("Kein Vergleichswert für das Feld '%1'"),
                                                QStringLiteral("No compare value for field '%1'"))
                                     .arg(field.name));

        if (m_par.CmpOp.isEmpty()) {
            if (sem == gfseString) {
                m_values.append(likeLiteral(raw.toString()));
                return resolved.sql + QStringLiteral(" LIKE ? ESCAPE '\\')");
            }
            m_values.append(compareValue(field, raw, haveValue));
            return resolved.sql + QStringLiteral(">= ?)");
        }

        const QString entry = m_par.CmpOp.at(i);
        QString op;
        int words = 0;
        for (const Operator &o : kOperators) {
            if (!entry.contains(QLatin1String(o.word)))
                continue;
            ++words;
            if (o.text)
                op = QLatin1String(o.text);
            else
                op = sem == gfseString ? QStringLiteral(" LIKE ") : QStringLiteral(">= ");
        }
        if (words != 1)
            throw GDatabaseError(InLanguage(QStringLiteral("Der Vergleichsoperator '%1' des Feldes '%2' ist kein einzelner Operator"),
                                                QStringLiteral("Compare operator '%1' of field '%2' is not one operator"))
                                     .arg(entry, field.name));
        if (sem == gfseString)
            m_values.append(raw.toString());
        else
            m_values.append(compareValue(field, raw, haveValue));
        return resolved.sql + op + QStringLiteral("?)");
    }

    static QVariant compareValue(const FieldDef &field, const QVariant &raw, bool haveValue)
    {
        if (!haveValue)
            return QVariant(qint64(0));
        return SqlCompareValue(field, raw);
    }

    const StatementTables &m_tables;
    const GSQLParam &m_par;
    QVariantList &m_values;
};

}  // namespace

QString SqlOperatorText(const QString &entry)
{
    QString text;
    int words = 0;
    for (const Operator &o : kOperators) {
        if (!entry.contains(QLatin1String(o.word)))
            continue;
        ++words;
        text = o.text ? QLatin1String(o.text) : QStringLiteral(" LIKE ");
    }
    return words == 1 ? text : QString();
}

bool IsSelectStatement(const QString &sql)
{
    // Blanks, opening parentheses and comments come before the first word.
    qsizetype i = 0;
    while (i < sql.size()) {
        if (sql.at(i).isSpace() || sql.at(i) == QLatin1Char('(')) {
            ++i;
        } else if (QStringView(sql).sliced(i).startsWith(QLatin1String("--"))) {
            const qsizetype eol = sql.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? sql.size() : eol + 1;
        } else if (QStringView(sql).sliced(i).startsWith(QLatin1String("/*"))) {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? sql.size() : close + 2;
        } else {
            break;
        }
    }
    const QString rest = sql.mid(i, 7);
    return rest.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
        || rest.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive);
}

void GSQLParam::ClearSqlParam()
{
    // Runs after every search; a walk leaves the builder empty each time.
    if (Mode.isEmpty() && SrcTable.isEmpty() && DestField.isEmpty() && CmpField.isEmpty()
        && CmpFieldVal.Count() == 0 && CmpOp.isEmpty() && Sort.isEmpty() && FieldVal.Count() == 0)
        return;
    Mode.clear();
    SrcTable.clear();
    DestField.clear();
    CmpField.clear();
    CmpFieldVal.Clear();
    CmpOp.clear();
    Sort.clear();
    FieldVal.Clear();
}

void GSQLParam::SetTableKey(const GDBTabList &list, int channel)
{
    const GDBTableProperty *desc = list.Desc(channel);
    if (!desc)
        return;
    SrcTable.append(desc->TableName);
    if (!desc->IndexDesc.isEmpty())
        CmpField.append(desc->IndexDesc.first().Fields);
}

void GSQLParam::SetExactCompare(const GDBTabList &list, int channel)
{
    CmpOp.clear();
    for (const QString &field : std::as_const(CmpField))
        CmpOp.append(GetFieldSemType(list, channel, field) == gfseString ? QStringLiteral("sqequal")
                                                                         : QStringLiteral("sqgrequ"));
}

QVariantList GSQLParam::SqlValues() const
{
    return SqlCmd == m_builtText ? m_values : QVariantList();
}

QString GSQLParam::ReadableSqlCmd() const
{
    return ReadableSql(SqlCmd, SqlValues());
}

QString ReadableSql(const QString &sql, const QVariantList &values)
{
    QString out;
    qsizetype next = 0;
    QChar quote;  // the delimiter of the literal or name being read
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();  // a doubled delimiter closes and opens again
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?') && next < values.size()) {
            out += platform::db::sqlLiteral(values.at(next++));
            continue;
        }
        out += c;
    }
    return out;
}

bool GSQLParam::HasStatementFor(int channel) const
{
    return m_pending && m_channel == channel && !SqlCmd.isEmpty();
}

void GSQLParam::setStatement(const QString &text, const QVariantList &values, int channel)
{
    SqlCmd = text;
    m_builtText = text;
    m_values = values;
    m_channel = channel;
    m_pending = channel >= 0 && !text.isEmpty();
}

void GSQLParam::BuildSql(const GDBTabList &list, int channel, Connection *catalogue)
{
    struct ClearAtEnd {
        GSQLParam &par;
        ~ClearAtEnd() { par.ClearSqlParam(); }
    } clearAtEnd{*this};

    if (ValComp)
        ValComp->Clear();
    if (Mode == kThrough) {
        // The caller's text runs as it is; values bound to it stay only while
        // it is the text they were built for.
        setStatement(SqlCmd, SqlValues(), channel);
        return;
    }
    setStatement(QString(), {}, -1);

    const GDBTableProperty *desc = list.Desc(channel);
    const GAccessType kind = desc ? desc->AccessType : atQuery;
    if (Mode == kMemo) {
        QString text;
        for (int i = 0; i < FieldVal.Count(); ++i)
            text += FieldVal.GetValue(i).toString();
        setStatement(text, {}, channel);
        return;
    }
    if (kind == atQuery) {
        if (Mode == kSelect || Mode == kInsert || Mode == kUpdate || Mode == kDelete)
            buildQuery(channel, catalogue);
    } else if (kind == atTable) {
        if (Mode == kSelect || Mode == kDelete)
            buildKeyValues(list, channel);
        else if (Mode == kLocate)
            buildLocateTexts();
    }
}

void GSQLParam::buildQuery(int channel, Connection *catalogue)
{
    if (!catalogue)
        throw GDatabaseError(InLanguage(QStringLiteral("Kanal %1 hat keine Datenbank für die Anweisung"),
                                        QStringLiteral("Channel %1 has no database for the statement"))
                                 .arg(channel));
    const StatementTables tables(*catalogue, SrcTable);
    QVariantList values;
    QString sql;

    if (Mode == kSelect) {
        sql = QStringLiteral("SELECT ") + tables.selectList(DestField) + QStringLiteral(" FROM ")
            + tables.tableList() + WhereBuilder(tables, *this, values).build();
        if (!Sort.isEmpty()) {
            QStringList order;
            for (const QString &s : Sort)
                order.append(tables.sortEntry(s));
            sql += QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(','));
        }
    } else if (Mode == kInsert) {
        const TableDef &def = tables.first();
        QStringList fields;
        QStringList marks;
        for (int i = 0; i < DestField.size(); ++i) {
            const auto resolved = tables.field(DestField.at(i));
            if (i >= FieldVal.Count())
                throw GDatabaseError(noValueText(resolved.field->name));
            fields.append(resolved.sql);
            marks.append(QStringLiteral("?"));
            values.append(SqlStorageValue(def, *resolved.field, FieldVal.GetValue(i)));
        }
        sql = QStringLiteral("INSERT INTO ") + quoted(def.name) + QStringLiteral(" (")
            + fields.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(','))
            + QLatin1Char(')');
    } else if (Mode == kUpdate) {
        const TableDef &def = tables.first();
        sql = QStringLiteral("UPDATE ") + quoted(def.name);
        if (!DestField.isEmpty()) {
            QStringList sets;
            for (int i = 0; i < DestField.size(); ++i) {
                const auto resolved = tables.field(DestField.at(i));
                if (i >= FieldVal.Count())
                    throw GDatabaseError(noValueText(resolved.field->name));
                // "name =value": a blank before the sign, none after it.
                sets.append(resolved.sql + QStringLiteral(" =?"));
                values.append(SqlStorageValue(def, *resolved.field, FieldVal.GetValue(i)));
            }
            sql += QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
        }
        sql += WhereBuilder(tables, *this, values).build();
    } else {
        sql = QStringLiteral("DELETE ") + QStringLiteral(" FROM ") + tables.tableList()
            + WhereBuilder(tables, *this, values).build();
    }
    setStatement(sql, values, channel);
}

// Beyond the values given, a text field adds an empty text and a number 0;
// a date or truth value cannot be made up, so the key ends before it.
void GSQLParam::buildKeyValues(const GDBTabList &list, int channel)
{
    if (!ValComp)
        return;
    const GDBTableProperty *desc = list.Desc(channel);
    for (int i = 0; i < CmpField.size(); ++i) {
        const QString &name = CmpField.at(i);
        const GDBFieldDsc *field = desc ? desc->Field(name) : nullptr;
        const FieldType type = field ? field->DataType : FieldType::String;
        if (i >= CmpFieldVal.Count()) {
            const GFieldSemType sem = FieldSemType(type);
            if (sem != gfseString && sem != gfseNumeric)
                break;
        }
        const QVariant raw = i < CmpFieldVal.Count() ? CmpFieldVal.GetValue(i) : QVariant();
        ValComp->AddValue(SqlKeyValue(name, type, raw));
    }
}

void GSQLParam::buildLocateTexts()
{
    SearchFld = CmpField.join(QLatin1Char(';'));
    QStringList texts;
    for (int i = 0; i < CmpFieldVal.Count(); ++i)
        texts.append(QLatin1Char('\'') + CmpFieldVal.GetValue(i).toString() + QLatin1Char('\''));
    SearchVal = texts.join(QLatin1Char(','));
    SqlCmd = SearchVal;
    m_builtText = SqlCmd;
    m_pending = false;
}
