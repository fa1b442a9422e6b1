#pragma once
// A scrolling list of parameter-configured fields built from field
// descriptions (one GParams list a field: NAME, DESCRIPTION, VALUE, TYP,
// LENGTH, NACHKOMMA, MASK and the help keys). Fields stack downwards; with
// RowFieldCount set, every RowFieldCount fields start a new column 550
// pixels further right.

#include "gdsadmparam.h"
#include "ginputsibling.h"
#include "gparams.h"
#include "gpinputvirtual.h"
#include "gsectiontree.h"

#include <QPointer>
#include <QScrollArea>

#include <memory>
#include <vector>

class GDRW;

class GDSINPList : public QScrollArea {
    Q_OBJECT
public:
    // How far each further column of fields lies right of the one before.
    static constexpr int kColumnOffset = 550;

    // Hidden until its window shows it; its background is its parent's.
    explicit GDSINPList(QWidget *parent = nullptr);
    // Frees the fields first.
    ~GDSINPList() override;

    QWidget *Parent() const { return parentWidget(); }
    // Detaches every field it holds (they lose their parent but stay the
    // list's), then moves the list; so lists get their parent before fields.
    void SetParent(QWidget *parent);
    // The scrolled area the fields are put on.
    QWidget *Content() const { return m_content; }

    // Also the reader/writer of the list's parameter store and of every
    // field added from now on.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    GDSAdmParam &skp() { return m_skp; }

    // The field last worked on; null when none or once it is freed.
    GPInputVirtual *EditValue() const { return m_editValue; }
    void SetEditValue(GPInputVirtual *field) { m_editValue = field; }
    // The fields in the order they were added. The list owns them; a field
    // that its window frees leaves the list.
    const GObjectList<GPInputVirtual> &EditList() const { return m_editList; }
    GObjectList<GPInputVirtual> &EditList() { return m_editList; }

    // The next free vertical position and the left offset of the current column.
    int LastRowPosition() const { return m_lastRowPosition; }
    void SetLastRowPosition(int position) { m_lastRowPosition = position; }
    int LastColumnPosition() const { return m_lastColumnPosition; }
    void SetLastColumnPosition(int position) { m_lastColumnPosition = position; }
    // Fields a column; 0 keeps one column.
    int RowFieldCount() const { return m_rowFieldCount; }
    void SetRowFieldCount(int count) { m_rowFieldCount = count; }
    // Fields are stretched to the list's width at each resize.
    bool Maximize() const { return m_maximize; }
    void SetMaximize(bool on) { m_maximize = on; }

    // Adds a field for the description unless it has no NAME. The field
    // reads its parameter set (usage, master, section) from tree, or loads
    // it when tree is null and stores the loaded tree there, so the fields
    // of one list read their set once. With descriptorFlag 1 the descriptor
    // is the "TB001" message of DESCRIPTION (else NAME), or that text itself
    // when there is no such message. A LENGTH, NACHKOMMA, HLPFIELD or
    // HLPCONTEXT that is no whole number is passed over; the field is still
    // added. The result is the field, or null.
    GPInputVirtual *AddField(std::shared_ptr<GSectionTree> &tree, GParams &description, const QString &usage,
                             const QString &master, const QString &section, int descriptorFlag);

    // Hides, detaches and frees all fields; the positions stay.
    void ClearFields();
    // The same, and the positions go back to 0.
    void ClearAll();

    // Runs the resize handling, then repaints.
    void Repaint();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct OwnedField {
        GPInputVirtual *field;  // for the list; valid while holder holds it
        std::unique_ptr<GSiblingWidget<GPInputVirtual>> holder;
    };

    void stretchFields();
    void fitContent();
    void forgetDestroyedFields();
    void takeDescriptor(GPInputVirtual *field, GParams &description, const QString &name);
    void takeType(GPInputVirtual *field, GParams &description);
    void takeHelp(GPInputVirtual *field, GParams &description);

    QWidget *m_content;  // a child: freed with the list
    GDRW *m_drw = nullptr;
    GDSAdmParam m_skp;
    QPointer<GPInputVirtual> m_editValue;
    std::vector<OwnedField> m_fields;
    GObjectList<GPInputVirtual> m_editList;
    int m_lastRowPosition = 0;
    int m_lastColumnPosition = 0;
    int m_rowFieldCount = 0;
    bool m_maximize = false;
};
