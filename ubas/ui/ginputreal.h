#pragma once
// The one real edit of a window: laid over the virtual field the user works
// on, it takes that field's place, look and text; the window copies the text
// back when the user leaves the field.

#include "ginputvirtual.h"
#include "ubasdt01.h"

#include <QLineEdit>
#include <QPointer>

class GInputReal : public QLineEdit {
    Q_OBJECT
public:
    explicit GInputReal(QWidget *parent = nullptr);

    int Top() const { return y(); }
    int Left() const { return x(); }
    int Width() const { return width(); }
    int Height() const { return height(); }

    QString EditText() const { return text(); }
    void SetEditText(const QString &text) { setText(text); }

    // Length and mask of the field being edited, for the window to read.
    // Neither restricts what the user types: the edit applies no mask. It
    // only keeps its text on one line (GOneLineValidator).
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length) { m_maxLength = length; }
    QString EditMask() const { return m_editMask; }
    void SetEditMask(const QString &mask) { m_editMask = mask; }

    // The help record of the field being edited; not owned.
    GHLPData *HlpData() const { return m_hlpData; }
    void SetHlpData(GHLPData *data) { m_hlpData = data; }

    GInputVirtual *InputVirtual() const { return m_inputVirtual; }
    // Lays the edit over the field (hidden when there is none, or when the
    // field lies on no window). The edit moves to the field's window, which
    // then owns it as Qt parent. The edit does not take the focus.
    void SetInputVirtual(GInputVirtual *field);

    QString TextOld() const { return m_textOld; }
    void SetTextOld(const QString &text) { m_textOld = text; }

    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool select) { m_autoSelect = select; }

    // Takes the focus and selects the first character only.
    void SetFocus();
    void RememberText() { m_textOld = text(); }
    // The window's undo of the typing.
    void RestoreText() { setText(m_textOld); }
    bool IsChanged() const { return text() != m_textOld; }
    // When the text was changed or edited: remembers it and makes it the
    // field's value. True when it did.
    bool WriteBack();

signals:
    void entered();
    void exited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void forgetField();
    void selectFirstCharacter();
    void applyLook(bool active);

    QPointer<GInputVirtual> m_inputVirtual;
    QMetaObject::Connection m_fieldWatch;
    GHLPData *m_hlpData = nullptr;
    // The field's own record, which goes with the field.
    const GHLPData *m_fieldHlpData = nullptr;
    QString m_textOld;
    QString m_editMask;
    int m_maxLength = 0;
    bool m_autoSelect = true;
    // Entering and leaving mean moving between controls, not the window
    // losing and regaining activation.
    bool m_entered = false;
    bool m_selectFirstPending = false;
};
