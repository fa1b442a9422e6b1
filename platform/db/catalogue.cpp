// The schema catalogue: field types and sizes from the declared column types,
// the primary key and the numbered secondary indexes, cached per table.

#include "internal.h"

#include <QRegularExpression>
#include <algorithm>

namespace platform::db {

namespace {

struct TypeName {
    const char *name;
    FieldType type;
};

// The declared names, first the one createTable writes for a type.
constexpr TypeName typeNames[] = {
    {"VARCHAR", FieldType::String},      {"CHAR", FieldType::String},        {"CHARACTER", FieldType::String},
    {"SMALLINT", FieldType::SmallInt},   {"INTEGER", FieldType::Integer},    {"INT", FieldType::Integer},
    {"WORD", FieldType::Word},           {"BOOLEAN", FieldType::Boolean},    {"BOOL", FieldType::Boolean},
    {"DOUBLE", FieldType::Float},        {"FLOAT", FieldType::Float},        {"REAL", FieldType::Float},
    {"CURRENCY", FieldType::Currency},   {"MONEY", FieldType::Currency},     {"BCD", FieldType::BCD},
    {"DECIMAL", FieldType::BCD},         {"NUMERIC", FieldType::BCD},        {"DATE", FieldType::Date},
    {"TIME", FieldType::Time},           {"TIMESTAMP", FieldType::DateTime}, {"DATETIME", FieldType::DateTime},
    {"BYTES", FieldType::Bytes},         {"VARBYTES", FieldType::VarBytes},  {"AUTOINC", FieldType::AutoInc},
    {"BLOB", FieldType::Blob},           {"TEXT", FieldType::Memo},          {"MEMO", FieldType::Memo},
    {"GRAPHIC", FieldType::Graphic},     {"FMTMEMO", FieldType::FmtMemo},    {"LARGEINT", FieldType::LargeInt},
    {"BIGINT", FieldType::LargeInt},     {"TYPEDBINARY", FieldType::TypedBinary},
    {"PARADOXOLE", FieldType::ParadoxOle}, {"DBASEOLE", FieldType::DBaseOle},
};

bool hasSize(FieldType type)
{
    return type == FieldType::String || type == FieldType::Bytes || type == FieldType::VarBytes;
}

// The N of "<table>_ixN", 0 when the name is not of that form.
int secondaryNumber(const QString &table, const QString &indexName)
{
    const QString prefix = table + QStringLiteral("_ix");
    if (!indexName.startsWith(prefix, Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    const int n = indexName.mid(prefix.size()).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// A name of the rowid that no column hides, empty for WITHOUT ROWID tables.
QString findRowidName(sqlite3 *db, const QString &table, const TableDef &def)
{
    for (const char *alias : {"rowid", "_rowid_", "oid"}) {
        const QString name = QString::fromLatin1(alias);
        if (def.fieldIndex(name) >= 0)
            continue;
        sqlite3_stmt *stmt = nullptr;
        const QByteArray sql = QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(name, quoteName(table)).toUtf8();
        const int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        return rc == SQLITE_OK ? name : QString();
    }
    return {};
}

// Whether a rowid table keeps its primary key in an index of its own: then
// the key is not the rowid, as with "INT PRIMARY KEY" or a key of another
// type, even when the field reads as an integer.
bool hasKeyIndex(sqlite3 *db, const QString &table)
{
    Statement find(db, QStringLiteral("SELECT 1 FROM pragma_index_list(?) WHERE origin = 'pk'"));
    find.bind(1, table);
    return find.step();
}

std::shared_ptr<const TableInfo> loadTable(sqlite3 *db, const QString &requested)
{
    const QString base = baseTableName(requested);
    Statement find(db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    find.bind(1, base);
    if (!find.step())
        return nullptr;
    auto info = std::make_shared<TableInfo>();
    TableDef &def = info->def;
    def.name = find.column(0).toString();

    Statement columns(db, QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)"));
    columns.bind(1, def.name);
    QList<QPair<int, QString>> keyOrder;
    while (columns.step()) {
        FieldDef f = parseDeclaredType(columns.column(0).toString(), columns.column(1).toString());
        const int pk = columns.column(3).toInt();
        f.required = columns.column(2).toInt() != 0;
        if (pk > 0)
            keyOrder.append({pk, f.name});
        def.fields.append(f);
        info->notNull.append(f.required);
    }
    std::sort(keyOrder.begin(), keyOrder.end());
    info->rowidName = findRowidName(db, def.name, def);

    if (!keyOrder.isEmpty()) {
        IndexDef primary;
        primary.name = QStringLiteral("primary");
        primary.primary = true;
        primary.unique = true;
        for (const auto &k : keyOrder)
            primary.fields.append(k.second);
        def.indexes.append(primary);
        for (const QString &field : std::as_const(primary.fields)) {
            const int i = def.fieldIndex(field);
            if (!info->hasRowid())
                info->notNull[i] = true;  // WITHOUT ROWID keys are NOT NULL
            else if (primary.fields.size() == 1 && def.fields.at(i).type == FieldType::Integer &&
                     !hasKeyIndex(db, def.name)) {
                // INTEGER PRIMARY KEY of a rowid table: the rowid itself.
                info->rowidAliasField = i;
                info->notNull[i] = true;
                def.fields[i].type = FieldType::AutoInc;
            }
            def.fields[i].required = def.fields[i].required || !info->hasRowid();
        }
    }

    Statement indexList(db, QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?)"));
    indexList.bind(1, def.name);
    QList<QPair<int, IndexDef>> secondary;
    while (indexList.step()) {
        IndexDef index;
        index.name = indexList.column(0).toString();
        index.unique = indexList.column(1).toInt() != 0;
        const int n = secondaryNumber(def.name, index.name);
        if (n > 0)
            secondary.append({n, index});
    }
    std::sort(secondary.begin(), secondary.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &[n, index] : secondary) {
        Statement parts(db, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
        parts.bind(1, index.name);
        bool expression = false;
        while (parts.step()) {
            const QVariant name = parts.column(0);
            if (name.isNull())
                expression = true;
            else
                index.fields.append(name.toString());
        }
        if (!expression && !index.fields.isEmpty())
            def.indexes.append(index);
    }

    for (const FieldDef &f : std::as_const(def.fields)) {
        bool inIndex = false;
        for (const IndexDef &index : std::as_const(def.indexes))
            inIndex = inIndex || index.fields.contains(f.name, Qt::CaseInsensitive);
        info->indexText.append(inIndex && isText(f.type));
        info->columnNames.append(quoteName(f.name));
    }
    if (info->hasRowid())
        info->columnNames.append(info->rowidName);
    info->quotedName = quoteName(def.name);
    info->selectList = info->columnNames.join(QStringLiteral(", "));
    return info;
}

}  // namespace

QString foldAsciiCase(const QString &name)
{
    QString folded = name;
    for (QChar &c : folded)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return folded;
}

QString baseTableName(const QString &name)
{
    // Every ending goes: the name found must name the same table again, or
    // a table called "x.db" by another program would be found as "x.db.db"
    // and its writes would go to "x".
    QString base = name;
    while (base.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive))
        base.chop(3);
    return base;
}

int fieldIndexIn(const QList<FieldDef> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name == name)
            return i;
    // In another case of ASCII letters first, the field SQLite takes for
    // the name; only then in another case of any letter.
    const QString folded = foldAsciiCase(name);
    for (int i = 0; i < fields.size(); ++i)
        if (foldAsciiCase(fields.at(i).name) == folded)
            return i;
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TableDef::fieldIndex(const QString &name) const
{
    return fieldIndexIn(fields, name);
}

FieldDef parseDeclaredType(const QString &name, const QString &declared)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*([A-Za-z_]+)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*\\d+\\s*)?\\))?\\s*$"));
    FieldDef f;
    f.name = name;
    const QRegularExpressionMatch m = form.match(declared);
    if (!m.hasMatch())
        return f;
    const QString word = m.captured(1).toUpper();
    for (const TypeName &t : typeNames) {
        if (word == QLatin1String(t.name)) {
            f.type = t.type;
            break;
        }
    }
    if (hasSize(f.type) && m.hasCaptured(2))
        f.size = m.captured(2).toInt();
    return f;
}

QString declaredType(const FieldDef &field)
{
    if (field.type == FieldType::AutoInc)
        return QStringLiteral("INTEGER");
    for (const TypeName &t : typeNames) {
        if (t.type == field.type) {
            const QString name = QString::fromLatin1(t.name);
            if (hasSize(field.type) && field.size > 0)
                return name + QStringLiteral("(%1)").arg(field.size);
            return name;
        }
    }
    throw DbError(QStringLiteral("Field %1 has a type that cannot be stored").arg(field.name));
}

std::shared_ptr<const TableInfo> Connection::Private::info(const QString &name)
{
    followSchema();
    const QString key = foldAsciiCase(baseTableName(name));
    if (auto it = catalogue.constFind(key); it != catalogue.constEnd())
        return it.value();
    auto loaded = loadTable(db, name);
    if (!loaded)
        throw DbError(QStringLiteral("Table does not exist: %1").arg(name));
    catalogue.insert(key, loaded);
    return loaded;
}

const TableDef &Connection::table(const QString &name)
{
    return d->info(name)->def;
}

bool Connection::tableExists(const QString &name)
{
    d->followSchema();
    if (d->catalogue.contains(foldAsciiCase(baseTableName(name))))
        return true;
    Statement find(d->db,
                   QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    find.bind(1, baseTableName(name));
    return find.step();
}

QStringList Connection::tableNames()
{
    Statement list(d->db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                                         "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name COLLATE NOCASE"));
    QStringList names;
    while (list.step())
        names.append(list.column(0).toString());
    return names;
}

void Connection::createTable(const TableDef &def)
{
    const QString name = baseTableName(def.name);
    if (name.isEmpty())
        throw DbError(QStringLiteral("A table needs a name"));
    if (def.fields.isEmpty())
        throw DbError(QStringLiteral("Table %1 needs fields").arg(name));
    if (tableExists(name))
        throw DbError(QStringLiteral("Table already exists: %1").arg(name));

    const IndexDef *primary = def.hasPrimaryKey() ? &def.indexes.first() : nullptr;
    int autoInc = -1;
    QStringList columns;
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef &f = def.fields.at(i);
        if (f.name.isEmpty())
            throw DbError(QStringLiteral("Table %1: a field needs a name").arg(name));
        for (int j = 0; j < i; ++j)
            if (def.fields.at(j).name.compare(f.name, Qt::CaseInsensitive) == 0)
                throw DbError(QStringLiteral("Table %1: field %2 is defined twice").arg(name, f.name));
        QString column = quoteName(f.name) + QLatin1Char(' ') + declaredType(f);
        if (f.type == FieldType::AutoInc) {
            if (autoInc >= 0)
                throw DbError(QStringLiteral("Table %1 has more than one AUTOINC field").arg(name));
            if (primary && !(primary->fields.size() == 1 &&
                             primary->fields.first().compare(f.name, Qt::CaseInsensitive) == 0))
                throw DbError(
                    QStringLiteral("Table %1: the AUTOINC field %2 must be the whole primary key").arg(name, f.name));
            autoInc = i;
            column += QStringLiteral(" PRIMARY KEY");
        } else if (f.required) {
            column += QStringLiteral(" NOT NULL");
        }
        columns.append(column);
    }
    auto quotedFields = [&](const IndexDef &index) {
        QStringList quoted;
        for (const QString &field : index.fields) {
            const int i = def.fieldIndex(field);
            if (i < 0)
                throw DbError(QStringLiteral("Table %1: index %2 names the unknown field %3")
                                  .arg(name, index.name, field));
            quoted.append(quoteName(def.fields.at(i).name));
        }
        if (quoted.isEmpty())
            throw DbError(QStringLiteral("Table %1: index %2 has no fields").arg(name, index.name));
        return quoted.join(QStringLiteral(", "));
    };
    QString sql = QStringLiteral("CREATE TABLE %1 (%2").arg(quoteName(name), columns.join(QStringLiteral(", ")));
    if (primary && autoInc < 0)
        sql += QStringLiteral(", PRIMARY KEY (%1)").arg(quotedFields(*primary));
    sql += QLatin1Char(')');
    if (primary && autoInc < 0)
        sql += QStringLiteral(" WITHOUT ROWID");

    QStringList statements{sql};
    int number = 0;
    for (const IndexDef &index : def.indexes) {
        if (index.primary)
            continue;
        ++number;
        const int given = secondaryNumber(name, index.name);
        const QString indexName = given > 0 ? index.name : QStringLiteral("%1_ix%2").arg(name, QString::number(number));
        statements.append(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                              .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quoteName(indexName),
                                   quoteName(name), quotedFields(index)));
    }
    begin();
    try {
        for (const QString &statement : std::as_const(statements))
            d->run(statement, {});
        commit();
    } catch (...) {
        rollback();
        invalidateCatalogue();
        throw;
    }
    invalidateCatalogue();
}

void Connection::dropTable(const QString &name)
{
    const QString actual = table(name).name;  // throws for an unknown table
    exec(QStringLiteral("DROP TABLE %1").arg(quoteName(actual)));
    invalidateCatalogue();
}

void rethrowForChangedTable(Connection::Private &cp, const TableInfo &opened, const DbError &error)
{
    // A lock says nothing about the table's columns: it stays the failure.
    if (isBusy(error.code()))
        throw;
    bool changed = false;
    try {
        changed = cp.info(opened.def.name)->columnNames != opened.columnNames;
    } catch (const DbError &lookup) {
        // Our own check finds the table gone; a failure of the engine (the
        // schema locked by another program too) leaves it unknown.
        changed = lookup.code() == 0;
    }
    if (!changed)
        throw;
    throw DbError(QStringLiteral("Table %1 has been changed since it was opened (%2): open it again")
                      .arg(opened.def.name, error.message()),
                  error.code());
}

void Connection::Private::forgetSchema()
{
    catalogue.clear();
    replaced.clear();
    catalogueVersion = QVariant();
    statements->clear();
}

void Connection::Private::followSchema()
{
    const QVariant version = schemaVersion();
    if (version.isValid() && version == catalogueVersion)
        return;
    // Cursors hold the descriptions they use; references that table() gave
    // are kept here a while: all of the catalogue replaced now (a caller may
    // hold several of them), and of earlier ones the most recent.
    constexpr size_t keptReplaced = 64;
    for (const auto &description : std::as_const(catalogue))
        replaced.push_back(description);
    while (replaced.size() > std::max(keptReplaced, size_t(catalogue.size())))
        replaced.pop_front();
    catalogue.clear();
    statements->clear();
    catalogueVersion = version;
}

void Connection::invalidateCatalogue()
{
    d->forgetSchema();
}

}  // namespace platform::db
