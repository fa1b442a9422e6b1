#include "gdatdata.h"

#include "gdrw.h"
#include "gdsadmparam.h"
#include "gdsreadtab.h"
#include "gerrors.h"
#include "gwindowstyle.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include <QWidget>

#include <algorithm>

namespace {

const QString kSeparator = QStringLiteral(";");
const QString kFieldSection = QStringLiteral("FIELD");

QString trimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString orZero(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// Case-insensitive and stable, so entries that differ only in case keep
// the order they were added in.
void sortWithoutCase(QStringList &list)
{
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

// Positions run "000" to "999"; a longer form keeps its further positions
// with their own digits instead of a mask overflow, so no pair is lost.
QString positionText(int position)
{
    return QString::number(position).rightJustified(3, QLatin1Char('0'));
}

// The definition name (or the table) and the table of a TST_TabKz entry.
struct TableEntry {
    QString argument;
    QString table;
};

TableEntry splitTableEntry(const QString &entry)
{
    const QStringList parts = entry.split(kSeparator);
    return {parts.value(0), parts.size() > 1 ? parts.at(1) : parts.value(0)};
}

// Reads every row of one argument of a code table of the system code
// table, in running-number order, handing each value to visit. An empty
// argument would read every argument of the code, so it reads nothing.
template <typename Visit>
void readCodeRows(QObject *owner, GDRW *drw, const QString &tab, const QString &argument, Visit visit)
{
    if (argument.trimmed().isEmpty())
        return;
    GDSReadTab reader(owner);
    reader.SetDRW(drw);
    reader.SetTab(tab);
    reader.SetArgument(argument);
    reader.SetLfdNr(0);
    for (reader.ReadCodeTable(seSysTab, 0); reader.SrcMsg() == smsgOk; reader.ReadCodeTable(seSysTab, 0))
        visit(reader.TabVal());
}

int toInteger(const QString &text, const QString &what)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw GConvertError(InLanguage(QStringLiteral("'%1' ist keine ganze Zahl für %2"),
                                       QStringLiteral("'%1' is not a valid integer value for the %2"))
                                .arg(text, what));
    return value;
}

}  // namespace

GDATData::GDATData(QWidget *owner) : m_owner(owner) {}

void GDATData::LoadFields(int mode, const QString &verwend, const QString &master, const QString &section,
                          const QString &)
{
    TST_Field.clear();
    TST_Table.clear();
    // Both are made from this load's pairs; entries of a load before would
    // name definitions twice.
    TST_Key.clear();
    TST_TabKz.clear();
    if (!verwend.isEmpty() || !master.isEmpty() || !section.isEmpty()) {
        TST_List.clear();
        readPairs(verwend, master, section);
        if (TST_List.isEmpty())
            return;
    }
    buildLookupLists();
    if (!m_drw)
        return;
    readTableDefinitions();
    readFieldDefinitions();
    readFieldTypes();
    if (mode == 0)
        separateKeyFields();
}

void GDATData::readPairs(const QString &verwend, const QString &master, const QString &section)
{
    if (!m_drw)
        return;
    GDSAdmParam store(m_owner);
    store.SetDRW(m_drw);
    if (!store.LoadParams(m_owner, verwend, master, section))
        return;
    do {
        QString table;
        QString field;
        const bool haveTable = store.GetParam(kFieldSection, QStringLiteral("TABLE"), table);
        const bool haveField = store.GetParam(kFieldSection, QStringLiteral("FIELDNAME"), field);
        // A set without FIELD sections has no pair to give.
        if (haveTable || haveField)
            TST_List.append(field.toUpper() + kSeparator + table.toUpper());
    } while (store.NextSection(true, true));
}

void GDATData::buildLookupLists()
{
    for (int n = 0; n < TST_List.size(); ++n) {
        const QString &pair = TST_List.at(n);
        const QStringList parts = pair.split(kSeparator);
        const QString field = parts.value(0);
        const QString table = parts.value(1);
        TST_Field.append(pair);
        TST_Table.append(table + kSeparator + field + kSeparator + positionText(n));
        if (!TST_TabKz.contains(table))
            TST_TabKz.append(table);
    }
    sortWithoutCase(TST_Table);
    sortWithoutCase(TST_TabKz);
}

void GDATData::readTableDefinitions()
{
    for (QString &entry : TST_TabKz) {
        if (entry.trimmed().isEmpty())
            continue;
        // A table without its own row keeps its name as the argument of its
        // field definitions; so does one whose definition name is blank.
        const QString name = TableDefinitionName(m_owner, m_drw, entry).trimmed();
        if (!name.isEmpty() && name != entry)
            entry = name + kSeparator + entry;
    }
}

void GDATData::readFieldDefinitions()
{
    for (const QString &entry : TST_TabKz) {
        const TableEntry table = splitTableEntry(entry);
        readCodeRows(m_owner, m_drw, QStringLiteral("PTB12"), table.argument, [&](const QString &value) {
            const QString field = trimmedRight(CopyFromTo(value, 1, 30));
            const QString typeKey = trimmedRight(CopyFromTo(value, 32, 61));
            const QString helpNr = orZero(CopyFromTo(value, 63, 70).trimmed());
            // Every pair of exactly this table and field that has no
            // definition yet; a field whose name only begins with the
            // defined one is another field.
            for (const QString &lookup : std::as_const(TST_Table)) {
                const QStringList parts = lookup.split(kSeparator);
                if (parts.value(0) != table.table || parts.value(1) != field)
                    continue;
                QString &descriptor = TST_Field[parts.value(2).toInt()];
                if (descriptor.count(kSeparator) == 1)
                    descriptor += kSeparator + typeKey + QStringLiteral(";0;") + helpNr + QStringLiteral(";0");
            }
        });
    }
}

void GDATData::readFieldTypes()
{
    for (QString &descriptor : TST_Field) {
        QStringList parts = descriptor.split(kSeparator);
        while (parts.size() < 2)
            parts << QString();
        if (parts.size() == 2)
            parts << kNoDefinition << QStringLiteral("1") << QStringLiteral("0") << QStringLiteral("0");
        // A pair the caller gave with parts of its own still gets all six.
        while (parts.size() < 6)
            parts << QStringLiteral("0");
        bool found = false;
        // A blank type key has no type row; the first row of any type is none of its own.
        readCodeRows(m_owner, m_drw, QStringLiteral("PTB50"), parts.at(2), [&](const QString &value) {
            if (found)
                return;
            found = true;
            parts[2] = trimmedRight(CopyFromTo(value, 1, 30));
            parts[3] = orZero(CopyFromTo(value, 32, 34).trimmed());
            parts[5] = orZero(CopyFromTo(value, 36, 38).trimmed());
        });
        descriptor = parts.join(kSeparator);
    }
}

void GDATData::separateKeyFields()
{
    for (const QString &entry : std::as_const(TST_TabKz)) {
        const TableEntry table = splitTableEntry(entry);
        const QString argument = PadStr(table.argument, QStringLiteral(" "), 20) + QStringLiteral("-000");
        readCodeRows(m_owner, m_drw, QStringLiteral("PTB14"), argument, [&](const QString &value) {
            const QString keyField = CopyFromTo(value, 22, 51).trimmed();
            for (QString &lookup : TST_Table) {
                const QStringList parts = lookup.split(kSeparator);
                if (lookup == kMarkedToDelete || parts.value(0) != table.table || parts.value(1).trimmed() != keyField)
                    continue;
                QString &descriptor = TST_Field[parts.value(2).toInt()];
                TST_Key.append(descriptor);
                descriptor = kMarkedToDelete;
                lookup = kMarkedToDelete;
                break;
            }
        });
    }
    removeMarkedEntries();
}

// Drops the marked entries and renumbers the lookup entries, so that each
// still names the position of its descriptor in the shortened TST_Field.
void GDATData::removeMarkedEntries()
{
    QList<int> newPosition(TST_Field.size(), -1);
    int kept = 0;
    for (int i = 0; i < TST_Field.size(); ++i) {
        if (TST_Field.at(i) != kMarkedToDelete)
            newPosition[i] = kept++;
    }
    for (int i = TST_Field.size() - 1; i >= 0; --i) {
        if (TST_Field.at(i) == kMarkedToDelete)
            TST_Field.removeAt(i);
    }
    for (int i = TST_Table.size() - 1; i >= 0; --i) {
        if (TST_Table.at(i) == kMarkedToDelete) {
            TST_Table.removeAt(i);
            continue;
        }
        QStringList parts = TST_Table.at(i).split(kSeparator);
        parts[2] = positionText(newPosition.value(parts.value(2).toInt(), 0));
        TST_Table[i] = parts.join(kSeparator);
    }
}

void GDATData::SelectField(int index)
{
    if (index < 0 || index >= TST_Field.size())
        throw GIndexError(QStringLiteral("List index out of bounds (%1)").arg(index));
    const QStringList parts = TST_Field.at(index).split(kSeparator);
    FieldName = parts.value(0);
    FieldTyp = parts.value(2);
    FieldLength = toInteger(parts.value(3), InLanguage(QStringLiteral("die Länge des Feldes "),
                                                       QStringLiteral("length of field "))
                                                + FieldName);
    HelpNr = toInteger(parts.value(4), InLanguage(QStringLiteral("die Hilfenummer des Feldes "),
                                                  QStringLiteral("help number of field "))
                                           + FieldName);
    Mask = FieldTyp == QLatin1String("NUMERIC") || FieldTyp == QLatin1String("COLOR") ? QStringLiteral("9")
                                                                                        : QStringLiteral("c");
}
