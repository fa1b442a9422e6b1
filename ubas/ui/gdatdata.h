#pragma once
// Field descriptors from the data dictionary of the system code table: a
// list of (field, table) pairs, from a form definition of the parameter
// store or from the caller, becomes one descriptor per field,
//   name;table;type;length;help number;decimals
// with the definitions of "PTB00" (table to definition name), "PTB12"
// (fields of a definition), "PTB50" (types) and, in data mode, the key
// fields of "PTB14". The data-entry window builds its fields from them and
// the table editor types its selection inputs.

#include <QString>
#include <QStringList>

class GDRW;
class GMessageBar;
class QWidget;

class GDATData {
public:
    // Marks a descriptor and its lookup entry that moved to the key list.
    static inline const QString kMarkedToDelete = QStringLiteral("MARKEDTODELETE");
    // The type of a field that "PTB12" does not define.
    static inline const QString kNoDefinition = QStringLiteral("NODEF");

    explicit GDATData(QWidget *owner = nullptr);
    virtual ~GDATData() = default;
    GDATData(const GDATData &) = delete;
    GDATData &operator=(const GDATData &) = delete;

    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw) { m_drw = drw; }
    // Handed to the parameter store and the code-table reader it makes.
    QWidget *Owner() const { return m_owner; }
    void SetOwner(QWidget *owner) { m_owner = owner; }
    // Kept for callers; the loader shows nothing. Not owned.
    GMessageBar *MsgBar() const { return m_msgBar; }
    void SetMsgBar(GMessageBar *msgBar) { m_msgBar = msgBar; }

    // The pairs, field + ";" + table. A caller may fill it before LoadFields.
    QStringList TST_List;
    // One descriptor per pair (the data fields in data mode), in pair order.
    QStringList TST_Field;
    // Data mode: the descriptors of the key fields.
    QStringList TST_Key;
    // Sorted without regard to case: table + ";" + field + ";" + the
    // descriptor's position in TST_Field (three digits, "000" first).
    QStringList TST_Table;
    // Sorted without regard to case: one entry per table, the table name or,
    // with a "PTB00" definition, definition name + ";" + table.
    QStringList TST_TabKz;

    // The field made current by SelectField.
    QString FieldName;
    QString FieldTyp;
    int FieldLength = 0;
    QString Mask;
    int HelpNr = 0;

    // Mode 0 data mode (key fields go to TST_Key), 1 form mode. With usage
    // code, master or section given, the pairs are the fields of the FIELD
    // sections of that parameter set; with all three empty, TST_List as the
    // caller filled it. The last argument is not used.
    void LoadFields(int mode, const QString &verwend, const QString &master, const QString &section,
                    const QString &unused = QString());
    // Makes descriptor i of TST_Field current. Throws GIndexError for an
    // index outside the list and GConvertError when its length or help
    // number is no whole number.
    void SelectField(int index);

private:
    void readPairs(const QString &verwend, const QString &master, const QString &section);
    void buildLookupLists();
    void readTableDefinitions();
    void readFieldDefinitions();
    void readFieldTypes();
    void separateKeyFields();
    void removeMarkedEntries();

    GDRW *m_drw = nullptr;
    QWidget *m_owner = nullptr;
    GMessageBar *m_msgBar = nullptr;
};
