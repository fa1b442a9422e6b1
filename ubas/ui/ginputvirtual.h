#pragma once
// A virtual input field: a label that shows the value and a second label, the
// descriptor, that names the field. The window's one real edit (GInputReal)
// is laid over the field while the user edits it.

#include "geditcontrols.h"
#include "ginputsibling.h"
#include "ginputtypes.h"
#include "gtypes.h"
#include "ubasdt01.h"

#include <QByteArray>
#include <QLabel>
#include <QPointer>

class GInputVirtual : public QLabel {
    Q_OBJECT
public:
    // A field with a parent is visible at once; one without becomes visible
    // when it gets a parent.
    explicit GInputVirtual(QWidget *parent = nullptr);
    ~GInputVirtual() override;

    // The window the field lies on; the descriptor moves to it too.
    QWidget *Parent() const { return parentWidget(); }
    void SetParent(QWidget *parent);

    // The value, stored and shown without trailing blanks.
    QString Caption() const { return text(); }
    void SetCaption(const QString &caption);
    // The value of a memo field.
    const QByteArray &CaptionMemo() const { return m_captionMemo; }
    void SetCaptionMemo(const QByteArray &memo) { m_captionMemo = memo; }

    // Shows or hides the value and the descriptor together. The descriptor of
    // a field whose TypPos is inpNone stays hidden.
    bool Visible() const { return m_visible; }
    void setVisible(bool visible) override;

    QString GetDscCaption() const;
    void SetDscCaption(const QString &caption);
    // Background of the descriptor; the default colour lets the window show through.
    GColor DscColor() const { return m_dscColor; }
    void SetDscColor(GColor color);
    QFont DscFont() const;
    void SetDscFont(const QFont &font);
    GColor DscFontColor() const { return m_dscFontColor; }
    void SetDscFontColor(GColor color);
    // The descriptor label itself; null once the window it lay on is gone.
    QLabel *Descriptor() const { return m_descriptor.get(); }

    // Parent of the descriptor when it lies on another window than the field.
    QWidget *DescriptorParent() const { return m_descriptorParent; }
    void SetDescriptorParent(QWidget *parent);

    // Background and text colour of the value label.
    GColor Color() const { return m_color; }
    void SetColor(GColor color);
    GColor FontColor() const { return m_fontColor; }
    void SetFontColor(GColor color);

    int ObjNumber() const { return m_objNumber; }
    void SetObjNumber(int number) { m_objNumber = number; }
    GHLPData &HlpData() { return m_hlpData; }
    const GHLPData &HlpData() const { return m_hlpData; }
    GIPImage &IPIDescriptor() { return m_ipiDescriptor; }
    const GIPImage &IPIDescriptor() const { return m_ipiDescriptor; }
    // Look of the real edit on this field and of the value label.
    GIPImage &IPIInput() { return m_ipiInput; }
    const GIPImage &IPIInput() const { return m_ipiInput; }

    int TextPos() const { return m_textPos; }
    void SetTextPos(int distance) { m_textPos = distance; }
    GINPPosition TypPos() const { return m_typPos; }
    void SetTypPos(GINPPosition position) { m_typPos = position; }

    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &name) { m_fieldName = name; }

    // A frame that belongs to the field; the field itself draws none.
    GFrameShape *Shape() const { return m_shape; }
    void SetShape(GFrameShape *shape) { m_shape = shape; }
    int ShapeOffset() const { return m_shapeOffset; }
    void SetShapeOffset(int offset) { m_shapeOffset = offset; }

    // Length and mask of the value; the window reads them, nothing here
    // enforces them.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length) { m_maxLength = length; }
    QString EditMask() const { return m_editMask; }
    void SetEditMask(const QString &mask) { m_editMask = mask; }
    GFieldSemType IPType() const { return m_ipType; }
    void SetIPType(GFieldSemType type) { m_ipType = type; }

    // Moves only the value label; the descriptor stays where it was placed.
    void SetBounds(int left, int top, int width, int height);
    // Puts the descriptor beside the field by TypPos and TextPos.
    void PlaceDescriptor();

private:
    void syncDescriptorVisibility();
    void moveDescriptorTo(QWidget *parent);

    GSiblingWidget<QLabel> m_descriptor;
    QPointer<QWidget> m_descriptorParent;
    QPointer<GFrameShape> m_shape;
    QByteArray m_captionMemo;
    GHLPData m_hlpData;
    GIPImage m_ipiDescriptor;
    GIPImage m_ipiInput;
    QString m_fieldName;
    QString m_editMask;
    GColor m_color;
    GColor m_fontColor = kGColorDefault;
    GColor m_dscColor = kGColorDefault;
    GColor m_dscFontColor = kGColorDefault;
    GFieldSemType m_ipType = gfseString;
    GINPPosition m_typPos = inpTop;
    int m_textPos = 5;
    int m_objNumber = 0;
    int m_shapeOffset = 0;
    int m_maxLength = 0;
    bool m_visible = true;
    // Qt hides a widget it reparents; that is not the field's Visible.
    bool m_reparenting = false;
};
