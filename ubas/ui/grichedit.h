#pragma once
// A rich-text edit with a descriptor beside it.

#include "geditcontrols.h"

#include <QTextEdit>

class GRichEdit : public QTextEdit {
    Q_OBJECT
public:
    // 200 x 200 at the window's origin; Enter and Tab are typed, lines do not wrap.
    explicit GRichEdit(QWidget *parent = nullptr);

    GEditControls *EC() const { return m_ec; }

    // The frame and the descriptor go to the window too; the descriptor shows.
    void SetParent(QWidget *parent);
    void SetBounds(int left, int top, int width, int height);
    // Puts the descriptor beside the edit by EC's TypPos and TextPos; it
    // shows even for inpNone.
    void PlaceDescriptor();

    // The text as the plain lines a memo keeps: a picture pasted into the
    // edit has no text, so the character that stands for it goes (the same
    // character as text stays).
    QString PlainText() const;

    int EditListNr() const { return m_editListNr; }
    void SetEditListNr(int number) { m_editListNr = number; }
    QString EditFieldName() const { return m_editFieldName; }
    void SetEditFieldName(const QString &name) { m_editFieldName = name; }
    int ObjNumber() const { return m_objNumber; }
    void SetObjNumber(int number) { m_objNumber = number; }

signals:
    void entered();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showDescriptor();

    GEditControls *m_ec;  // a child object: freed with the edit
    QString m_editFieldName;
    int m_editListNr = 0;
    int m_objNumber = 0;
    bool m_entered = false;
};
