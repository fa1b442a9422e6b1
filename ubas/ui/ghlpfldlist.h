#pragma once
// The help and check definition of one input field. The definition is a
// section of the parameter store under the field's help key (usage code,
// master, section): its INI type says what help the field has (text, table,
// list, file, colour), its KEY=VALUE lines where table help looks values up.
// The help viewer shows or picks values from it; windows check an entered
// value with CheckFieldValue before they take it over.

#include "gparams.h"
#include "gtypes.h"
#include "gvalues.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class GDRW;
class GDSAdmParam;
class GMessageBar;
class GVARDefinition;

// How many destination tables a definition names, as far as its user cares.
enum GDSFoundCount {
    tfcNone,
    tfcOne,
    tfcMore,
};

class GHLPFldList : public QObject {
    Q_OBJECT
public:
    // The INI type of a definition that points at another one.
    static inline const QString kReferenceType = QStringLiteral("HLPVERWEIS");

    explicit GHLPFldList(QObject *owner = nullptr);
    ~GHLPFldList() override;

    // Not owned.
    GDRW *DRW() const;
    void SetDRW(GDRW *drw);
    // Expands the variables of the definition; set it before loading. Not
    // owned. Without one, values are taken as they stand and the key is not
    // published.
    void SetVarServ(GVARDefinition *varServ);
    // Handed to the parameter store of each load; may be null. Not owned.
    GMessageBar *MsgBar() const;
    void SetMsgBar(GMessageBar *msgBar);

    // The help key; LoadFieldHelp reads it and never changes it.
    QString Verwend;
    QString Master;
    QString Slave;

    GHLPType HlpType() const { return m_hlpType; }
    // For a caller that asks one kind of help of whatever it loaded.
    void SetHlpType(GHLPType type) { m_hlpType = type; }
    GDSFoundCount FoundCount() const { return m_foundCount; }
    // Every non-empty parameter of the definition, its value expanded.
    GParams &Pal() { return m_pal; }
    const GParams &Pal() const { return m_pal; }

    QStringList DstAlias;      // kept; no key of a definition fills it
    QStringList DstTable;      // "TABLE": the first is used
    QStringList DstFields;     // "FIELD": the first is the value field
    QStringList DstFieldComp;  // "FIELDCOMP": compare fields
    QStringList DstFieldOp;    // "FIELDOP": one operator word per compare field
    GValues DstFieldVal;       // "FIELDVAL": one value per compare field
    QStringList DstFieldSort;  // "SORT": further sort fields
    // The values of list help; the calling window fills them from the
    // field's own help entries, loading does not.
    GValues HlpValList;
    QString ListType;  // "LISTTYPE": master of the list layout
    QString Separator = QStringLiteral("%%");  // column separator of list values

    // Copies the destination lists, compare values, value list, sort fields,
    // list type and separator; not the key, kind, count or Pal. Null is ignored.
    virtual void Assign(const GHLPFldList *other);

    // Empties the destination lists, the compare values, the value list, Pal
    // and ListType; key, kind, count and separator stay.
    void Clear();

    // Reads the definition of the help key (Clear first). The key actually
    // read is published as the variables GVXAADMUSER, GVXAADMVERWEND,
    // GVXAADMMASTER and GVXAADMSLAVE; a definition of type "HLPVERWEIS" is
    // followed once to the key its USER, VERWEND, MASTER and SLAVE give.
    void LoadFieldHelp();

    // Whether an entered value is valid: always without definition; table
    // help looks the value up in the first table's first field (the
    // definition read anew); list help compares it with the first column of
    // the value list; other kinds accept everything.
    bool CheckFieldValue(QObject *form, const QString &value);

private:
    void readDefinition(GDSAdmParam &store, GParams &section);
    void followReference(GDSAdmParam &store, GParams &section);
    void takeParameters(GParams &section);
    QString expanded(const QString &text) const;
    void publishKey(const GDSAdmParam &store) const;
    bool valueInTable(QObject *form, const QString &value);
    bool valueInList(const QString &value) const;

    QPointer<GDRW> m_drw;
    QPointer<GVARDefinition> m_varServ;
    QPointer<GMessageBar> m_msgBar;
    GParams m_pal;
    GHLPType m_hlpType = hlptNo;
    GDSFoundCount m_foundCount = tfcNone;
};
