#include "ginput.h"

#include <QKeyEvent>

GInput::GInput(QWidget *parent) : QLineEdit(parent), m_ec(new GEditControls(this))
{
    setValidator(new GOneLineValidator(this));
    hide();
    m_ec->SetParent(parent);
    showInactiveLook();
    PlaceDescriptor();
}

void GInput::SetParent(QWidget *parent)
{
    m_ec->SetParent(parent);
    if (parent != parentWidget()) {
        // Qt hides a widget it reparents; the edit keeps its visibility.
        const bool shown = !isHidden();
        setParent(parent);
        if (shown && parent)
            show();
    }
    placeFrame(m_ec->ShapeOffset());
}

void GInput::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    // A hidden edit gets its move and resize events only when it shows.
    placeFrame(m_ec->ShapeOffset());
}

void GInput::PlaceDescriptor()
{
    m_ec->PlaceDescriptor(geometry(), true);
}

void GInput::keyPressEvent(QKeyEvent *event)
{
    // Up and Down move between fields: they go on to the window.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void GInput::focusInEvent(QFocusEvent *event)
{
    if (!m_entered) {
        m_entered = true;
        showActiveLook();
        QLineEdit::focusInEvent(event);
        emit entered();
        return;
    }
    QLineEdit::focusInEvent(event);
}

void GInput::focusOutEvent(QFocusEvent *event)
{
    if (m_entered && MovesBetweenControls(*event)) {
        m_entered = false;
        showInactiveLook();
        QLineEdit::focusOutEvent(event);
        emit exited();
        return;
    }
    QLineEdit::focusOutEvent(event);
}

void GInput::moveEvent(QMoveEvent *event)
{
    QLineEdit::moveEvent(event);
    placeFrame(m_ec->ShapeOffset());
}

void GInput::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeFrame(m_ec->ShapeOffset());
}

void GInput::showActiveLook()
{
    setFrame(m_ec->BsActive());
    SetPaletteColor(this, QPalette::Base, m_ec->ClActive());
    if (GFrameShape *shape = m_ec->Shape()) {
        shape->SetPen(GCLYELLOW, 4);
        placeFrame(m_ec->ShapeOffset());
        shape->show();
    }
}

void GInput::showInactiveLook()
{
    if (GFrameShape *shape = m_ec->Shape()) {
        if (m_ec->Frame()) {
            // The thin frame of an inactive edit always lies one pixel out.
            shape->SetPen(m_ec->FrameColor(), 2);
            placeFrame(1);
        } else {
            shape->hide();
        }
    }
    setFrame(m_ec->BsInActive());
    SetPaletteColor(this, QPalette::Base, m_ec->ClInActive());
    update();
}

void GInput::placeFrame(int offset)
{
    m_ec->PlaceFrame(geometry(), offset);
    GFrameShape *shape = m_ec->Shape();
    // The edit paints over the inside of its frame.
    if (shape && shape->parentWidget() && shape->parentWidget() == parentWidget())
        shape->stackUnder(this);
}
