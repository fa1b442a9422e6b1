#pragma once
// An input panel: a header of columns over side-by-side column panels, and
// rows of input lists whose fields the owner puts into the columns. The
// range dialog lays out its from, to and new-value rows with it.

#include "gdsinplist.h"
#include "gparams.h"
#include "gsectiontree.h"

#include <QFrame>
#include <QHeaderView>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>

#include <memory>
#include <vector>

class GDRW;
class QStandardItemModel;

// A flat header of sections, each with its text, alignment, width and the
// least and greatest width a resize may give it. Limits keep each other
// consistent: a minimum above the maximum is lowered to it, a maximum below
// the minimum raised to it (and never above 10000), and the width always
// lies between them.
class GHeaderControl : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kGreatestWidth = 10000;

    explicit GHeaderControl(QWidget *parent = nullptr);

    int SectionCount() const { return int(m_limits.size()); }
    // New sections have no text, the limits 0 and 10000 and the width 50.
    void SetSectionCount(int count);

    QString SectionText(int section) const;
    void SetSectionText(int section, const QString &text);
    Qt::Alignment SectionAlignment(int section) const;
    void SetSectionAlignment(int section, Qt::Alignment alignment);
    int SectionMinWidth(int section) const;
    void SetSectionMinWidth(int section, int width);
    int SectionMaxWidth(int section) const;
    void SetSectionMaxWidth(int section, int width);
    // Both limits at once, in the order that lets each take its value; a
    // maximum below the minimum still becomes the minimum.
    void SetSectionLimits(int section, int minWidth, int maxWidth);
    int SectionWidth(int section) const { return sectionSize(section); }
    void SetSectionWidth(int section, int width);

    // The last section takes the room the others leave, within its limits.
    bool LastAutoSize() const { return m_lastAutoSize; }
    void SetLastAutoSize(bool on);
    // True while the header itself resizes a section: to keep a width within
    // its limits, or to fit the last section.
    bool Adjusting() const { return m_clamping; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Limits {
        int min = 0;
        int max = kGreatestWidth;
    };

    bool valid(int section) const { return section >= 0 && section < SectionCount(); }
    bool autoSized(int section) const { return m_lastAutoSize && section == SectionCount() - 1; }
    void keepInLimits(int section, int oldWidth, int newWidth);
    void fitLastSection();

    QStandardItemModel *m_model;  // a child: freed with the header
    std::vector<Limits> m_limits;
    bool m_lastAutoSize = false;
    bool m_clamping = false;
};

class GDSInputPanel : public QFrame {
    Q_OBJECT
public:
    // The header with one section a column ("Header0", "Header1", ...), the
    // inner scroll box and one column panel a column, as wide as its section.
    GDSInputPanel(QWidget *parent, int columns);
    // Frees the rows (and with them their fields) before the column panels.
    ~GDSInputPanel() override;

    GDRW *DRW() const { return m_drw; }
    // For rows added from now on.
    void SetDRW(GDRW *drw) { m_drw = drw; }
    QScrollArea *Sbx() const { return m_sbx; }

    GPInputVirtual *EditValue() const { return m_editValue; }
    void SetEditValue(GPInputVirtual *field) { m_editValue = field; }
    // The column panels, left to right.
    const QList<QWidget *> &InpColumns() const { return m_columns; }
    // The input list of the row last added; null before the first row.
    GDSINPList *EditColumns() const { return m_editColumns; }
    const GObjectList<GDSINPList> &EditRows() const { return m_editRows; }

    int HdPnHeight() const { return m_hdPnHeight; }
    void SetHdPnHeight(int height);
    GHeaderControl *HdCtrl() const { return m_hdCtrl; }
    // The section last resized from outside the panel (by the user); -1
    // before any.
    int HdSect() const { return m_hdSect; }
    int Column() const { return int(m_columns.size()); }

    // One definition a column: "unused;group;key;minimum;maximum;width".
    QStringList &HeadLine() { return m_headLine; }
    const QStringList &HeadLine() const { return m_headLine; }

    // Gives each section with a definition its text (the message of group
    // and key, else the key itself), left alignment and its widths. A
    // definition of fewer than six fields, or with a width that is no whole
    // number, throws GConvertError.
    void SetHeaders();
    // A new row of fields: the first description a title field (set
    // "000000"/"IPVBLABEL"), the others value fields ("000000"/"IPVBVALUE").
    // The owner then puts field i into column panel i.
    GDSINPList *AddRow(const GObjectParams &descriptions);
    // Columns 1 to Column - 1 take the width the first row's field of that
    // column needs for its MaxLength characters.
    void FitColumns();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sectionResized(int section, int oldWidth, int newWidth);
    void arrangeColumns();

    GDRW *m_drw = nullptr;
    QWidget *m_headerPanel;  // children: freed with the panel
    GHeaderControl *m_hdCtrl;
    QScrollArea *m_sbx;
    QWidget *m_sbxContent;
    QList<QWidget *> m_columns;
    std::vector<std::unique_ptr<GDSINPList>> m_rows;
    GObjectList<GDSINPList> m_editRows;
    GDSINPList *m_editColumns = nullptr;
    QPointer<GPInputVirtual> m_editValue;
    QStringList m_headLine;
    // Every row's title fields read one set, and its value fields another.
    std::shared_ptr<GSectionTree> m_labelTree;
    std::shared_ptr<GSectionTree> m_valueTree;
    int m_nextRowPosition = 0;
    int m_hdPnHeight = 20;
    int m_hdSect = -1;
    bool m_sizingSections = false;  // the panel itself sets section widths
};
