#pragma once
// The value editor of the administration window: one parameter-store record
// (a section node of the tree) shown as entry fields built from its INI
// type's structure, beside its INI type, reference and comment. It writes
// the record back when it was edited, and carries out the window's steps
// that add and delete records.

#include "gdsadmparam.h"
#include "gtre_structure.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class GDRW;
class GDSINPList;
#include "ghlpfldlist.h"
class GInputReal;
#include "gmessagebar.h"
class GPInputVirtual;
class GParams;
class GRichEdit;
#include "gsoftkey.h"
class GTRE_Object;
#include "gvardefinition.h"
class QTreeWidgetItem;

// The key dialog of a new node: the form definition and the list it edits;
// 1 when the user took the input over. DatInputDialog by default.
using GAdmKeyDialog = std::function<int(QWidget *owner, const QString &setName, GParams &params)>;

class GAdmShowValues : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *ModuleCode = "002000";
    // The parts the entry field can stand on.
    enum Part { partValues = 1, partIniTyp = 2, partReferenz = 3, partComment = 4 };
    // EditKey's keys.
    enum Key { keyEnter = 0, keyDown = 1, keyUp = 2 };
    static const QString &CommandWords();
    static QString SoftkeySet() { return QStringLiteral("ADM02"); }

    explicit GAdmShowValues(QWidget *parent = nullptr);
    ~GAdmShowValues() override;

    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    GVARDefinition *VarServ() const { return m_varServ; }
    void SetVarServ(GVARDefinition *varServ) { m_varServ = varServ; }
    GSoftkey *CSFK_SOV() const { return m_softkey; }
    void SetCSFK_SOV(GSoftkey *softkey) { m_softkey = softkey; }
    GMessageBar *CMSG_SOV() const { return m_msgBar; }
    void SetCMSG_SOV(GMessageBar *bar);
    GHLPFldList *HLP_FldList() const { return m_helpList; }
    void SetHLP_FldList(GHLPFldList *list) { m_helpList = list; }
    // The field and context help numbers of the current field.
    int HlpFld() const { return m_hlpFld; }
    int HlpCon() const { return m_hlpCon; }

    bool TableChanged() const { return m_tableChanged; }
    void SetTableChanged(bool changed) { m_tableChanged = changed; }
    QString ActAlias() const { return m_actAlias; }
    void SetActAlias(const QString &alias) { m_actAlias = alias; }
    QString ActTable() const { return m_actTable; }
    void SetActTable(const QString &table) { m_actTable = table; }
    GInputReal *Ipr() const { return m_ipr; }
    // An edited comment counts at once: it has no Enter of its own to store
    // it, and leaving the record otherwise would drop it.
    bool AdmChanged() const { return m_admChanged || m_commentModified; }
    // A record was read for the fields shown, so there is one to write.
    bool RecordShown() const { return m_recordShown; }

    GDSINPList *FieldList() const { return m_list; }
    GPInputVirtual *IniTypField() const { return m_iniTyp; }
    GPInputVirtual *ReferenzField() const { return m_referenz; }
    GRichEdit *Comment() const { return m_comment; }
    GTRE_Structure &Structure() { return m_structure; }
    int ActivePart() const { return m_part; }
    // From 1; the value field the entry field lies on while the part is the values.
    int ActiveIndex() const { return m_index; }
    // The editor's store: key, lines, reference and comment of the record shown.
    GDSAdmParam &Store() { return m_skp; }

    // Replaces the key dialog (an empty one restores DatInputDialog).
    void SetKeyDialog(GAdmKeyDialog dialog);

    // Shows the record of a section node.
    void ShowValues(QTreeWidgetItem *node);
    // Reads the record of a node into a store: the key from the node's
    // path. True when it was found (in the node's own user group).
    bool ReadKey(QTreeWidgetItem *node, GDSAdmParam &store);
    // Writes the record shown with the values of the fields.
    bool WriteValues();
    // Asks for the key of a new node and, on level 4, writes its record.
    // True when a node is to be added: object and text are then its own, and
    // a new section's set gets the user group, usage code and master its
    // record was written under (the dialog may name another set).
    bool NewNode(QTreeWidgetItem *node, int kind, std::unique_ptr<GTRE_Object> &object, QString &text,
                 QStringList *set = nullptr);
    // Asks, then deletes the records below the node. True when the node is
    // to be removed.
    bool DeleteNode(QTreeWidgetItem *node);
    // A section renamed in the tree: the record is written with the name.
    // False when the record is not there or could not be written.
    bool RenameSection(QTreeWidgetItem *node);
    // The value help of the current field.
    void ValueHelp();
    void EditKey(int key);
    void SwitchComment();
    // The entry field is laid over the current part and takes the focus.
    void FocusEntry();
    // The bar shows the editor's command list and set.
    void EnterEditor();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool openTable();
    void prepareStore(GDSAdmParam &store);
    void loadFixedFields();
    void moveTo(int part, int index);
    void enterPart();
    void takeEntry();
    void layoutPanel();
    void clearShown();
    bool shiftRecord(QTreeWidgetItem *sibling, GDSAdmParam &store);
    bool numberTaken(QTreeWidgetItem *parent, int lfdnr);
    bool numberFits(qint64 lfdnr);
    void sayNumberTaken(int lfdnr, const QString &section);
    bool readNumber(GDSAdmParam &store, const QString &group, const QString &verwend, const QString &master,
                    int lfdnr);
    bool showsRecordOf(QTreeWidgetItem *node) const;
    bool stillStored();
    void takeStamps(GTRE_Object &object);
    GPInputVirtual *fieldOf(int part, int index) const;
    int valueCount() const;

    QPointer<GDRW> m_drw;
    QPointer<GVARDefinition> m_varServ;
    QPointer<GSoftkey> m_softkey;
    QPointer<GMessageBar> m_msgBar;
    QPointer<GHLPFldList> m_helpList;
    GDSINPList *m_list = nullptr;
    QWidget *m_client = nullptr;
    GPInputVirtual *m_iniTyp = nullptr;
    GPInputVirtual *m_referenz = nullptr;
    GRichEdit *m_comment = nullptr;
    GInputReal *m_ipr = nullptr;
    GTRE_Structure m_structure;
    GDSAdmParam m_skp;
    QString m_storedSlave;  // the section name the record shown has in the table
    GAdmKeyDialog m_keyDialog;
    QString m_actAlias;
    QString m_actTable;
    QString m_keyMode = QString(36, QLatin1Char('0'));
    int m_part = partValues;
    int m_index = 1;
    int m_hlpFld = 0;
    int m_hlpCon = 0;
    bool m_tableChanged = true;
    bool m_admChanged = false;
    bool m_commentModified = false;
    bool m_recordShown = false;
    bool m_fixedLoaded = false;
    bool m_focusNext = false;  // the next move takes the focus
};
