#include "ginputreal.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextBoundaryFinder>

GInputReal::GInputReal(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new GOneLineValidator(this));
}

void GInputReal::SetInputVirtual(GInputVirtual *field)
{
    // Laying the edit over a field shows at once even while a command runs.
    QCoreApplication::processEvents();
    forgetField();
    m_inputVirtual = field;
    // Hidden with the focus, the edit would hand it to the window's next
    // control (a memo, a grid) for the move: its container holds it instead.
    if (hasFocus() && parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
    hide();
    if (!field)
        return;
    m_fieldWatch = connect(field, &QObject::destroyed, this, [this] {
        if (m_hlpData == m_fieldHlpData)
            m_hlpData = nullptr;
        m_fieldHlpData = nullptr;
    });

    QWidget *window = field->parentWidget();
    if (window && parentWidget() != window)
        setParent(window);
    SetPaletteColor(this, QPalette::Base, field->IPIInput().ClActive);
    m_maxLength = field->MaxLength();
    QCoreApplication::processEvents();
    if (!m_inputVirtual)
        return;  // the field went away while events ran

    setText(field->Caption());
    m_editMask = field->EditMask();
    setFont(field->font());
    SetPaletteColor(this, QPalette::Text, field->IPIInput().ClFontActive);
    RememberText();
    m_hlpData = &field->HlpData();
    m_fieldHlpData = m_hlpData;
    setGeometry(field->geometry());
    m_autoSelect = field->IPIInput().AutoSelect;
    update();
    // A field on no window has no place to lie over.
    if (window) {
        show();
        raise();
    }
}

void GInputReal::SetFocus()
{
    setFocus();
    selectFirstCharacter();
    // Without an active window the focus arrives later; its enter handling
    // must not undo the selection.
    m_selectFirstPending = !hasFocus();
}

bool GInputReal::WriteBack()
{
    if (!m_inputVirtual || (!IsChanged() && !isModified()))
        return false;
    RememberText();
    m_inputVirtual->SetCaption(text());
    setModified(false);
    return true;
}

void GInputReal::keyPressEvent(QKeyEvent *event)
{
    // Up and Down move between fields: they go on to the window.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void GInputReal::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!m_entered) {
        m_entered = true;
        if (m_inputVirtual)
            applyLook(true);
        if (m_autoSelect && event->reason() != Qt::MouseFocusReason)
            selectAll();
        emit entered();
    }
    if (m_selectFirstPending) {
        m_selectFirstPending = false;
        selectFirstCharacter();
    }
}

void GInputReal::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_entered || !MovesBetweenControls(*event))
        return;
    m_entered = false;
    if (m_inputVirtual)
        applyLook(false);
    emit exited();
}

// The first character as the user sees it, which may take more than one
// UTF-16 unit (outside the BMP, or with combining marks): typing over half
// of it would leave the other half behind, which is no character.
void GInputReal::selectFirstCharacter()
{
    const QString content = text();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, content);
    graphemes.setPosition(0);
    const qsizetype end = content.isEmpty() ? 1 : graphemes.toNextBoundary();
    setSelection(0, int(end > 0 ? end : 1));
}

void GInputReal::forgetField()
{
    disconnect(m_fieldWatch);
    m_inputVirtual = nullptr;
    m_hlpData = nullptr;
    m_fieldHlpData = nullptr;
}

void GInputReal::applyLook(bool active)
{
    const GIPImage &look = m_inputVirtual->IPIInput();
    setFrame(active ? look.BsActive : look.BsInActive);
    SetPaletteColor(this, QPalette::Base, active ? look.ClActive : look.ClInActive);
    update();
}
