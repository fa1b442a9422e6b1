#pragma once
// The frame and descriptor that a real control carries beside it.

#include "ginputsibling.h"
#include "ginputtypes.h"
#include "ubasfkt.h"

#include <QFocusEvent>
#include <QLabel>
#include <QPointer>
#include <QWidget>

// A rectangle outline with a clear inside, drawn with a solid pen. It lies
// beneath the control it frames and lets mouse clicks through to it.
class GFrameShape : public QWidget {
    Q_OBJECT
public:
    explicit GFrameShape(QWidget *parent = nullptr);

    GColor PenColor() const { return m_penColor; }
    int PenWidth() const { return m_penWidth; }
    void SetPen(GColor color, int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GColor m_penColor = 0;
    int m_penWidth = 1;
};

// The frame (hidden) and the bold descriptor (hidden) of one control, with the
// look values the control switches between when it is entered and left.
class GEditControls : public QObject {
    Q_OBJECT
public:
    explicit GEditControls(QObject *owner = nullptr);
    ~GEditControls() override;

    // Null only after the window they lay on has been destroyed.
    GFrameShape *Shape() const { return m_shape.get(); }
    QLabel *DLBL_Text() const { return m_descriptor.get(); }

    // How far the frame lies outside the control.
    int ShapeOffset() const { return m_shapeOffset; }
    void SetShapeOffset(int offset) { m_shapeOffset = offset; }
    int TextPos() const { return m_textPos; }
    void SetTextPos(int distance) { m_textPos = distance; }
    GINPPosition TypPos() const { return m_typPos; }
    void SetTypPos(GINPPosition position) { m_typPos = position; }

    GColor ClActive() const { return m_clActive; }
    void SetClActive(GColor color) { m_clActive = color; }
    GColor ClInActive() const { return m_clInActive; }
    void SetClInActive(GColor color) { m_clInActive = color; }
    bool BsActive() const { return m_bsActive; }
    void SetBsActive(bool border) { m_bsActive = border; }
    bool BsInActive() const { return m_bsInActive; }
    void SetBsInActive(bool border) { m_bsInActive = border; }
    // Whether an inactive control keeps a thin frame.
    bool Frame() const { return m_frame; }
    void SetFrame(bool keep) { m_frame = keep; }
    GColor FrameColor() const { return m_frameColor; }
    void SetFrameColor(GColor color) { m_frameColor = color; }

    QWidget *Parent() const { return m_parent; }
    // A non-null parent becomes the parent of the frame and the descriptor;
    // both keep their visibility.
    void SetParent(QWidget *parent);

    // The frame around the control's bounds, grown by offset on every side.
    void PlaceFrame(const QRect &control, int offset);
    void PlaceFrame(const QRect &control) { PlaceFrame(control, m_shapeOffset); }
    // The descriptor beside the control by TypPos and TextPos; with
    // hideWhenNone, inpNone hides it.
    void PlaceDescriptor(const QRect &control, bool hideWhenNone);

private:
    GSiblingWidget<GFrameShape> m_shape;
    GSiblingWidget<QLabel> m_descriptor;
    QPointer<QWidget> m_parent;
    int m_shapeOffset = 1;
    int m_textPos = 5;
    GINPPosition m_typPos = inpTop;
    GColor m_clActive;
    GColor m_clInActive;
    bool m_bsActive = false;
    bool m_bsInActive = false;
    bool m_frame = false;
    GColor m_frameColor;
};

// One colour role of a control's palette; the default colour leaves the role
// as it is, so the control keeps its own.
void SetPaletteColor(QWidget *control, QPalette::ColorRole role, GColor color);

// True when the focus moves between controls; false when only the window
// loses or regains activation or a popup opens, which is no entering or
// leaving of a control.
bool MovesBetweenControls(const QFocusEvent &event);
