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

    // A memo to edit: whole rich text shows formatted, any other text as its
    // lines. Rich text that is damaged shows as its source, as it is stored,
    // so that writing it back keeps what the reader would pass over.
    void ShowMemo(const QByteArray &stream);
    // Whether the memo goes back as rich text: it was rich text or has been
    // formatted since (MarkFormatted), and the edit is not in plain-text mode.
    bool MemoIsRich() const { return m_memoRich && acceptRichText(); }
    void MarkFormatted() { m_memoRich = true; }
    // The memo to store: rich text while MemoIsRich, else its plain lines,
    // broken with CR LF when the memo shown was.
    QByteArray MemoStream() const;
    // The memo's lines broken as in the stored text: with CR LF when that
    // text broke its lines so (KeepBreaksOf, ShowMemo), else with LF.
    void KeepBreaksOf(const QString &stored);
    QString MemoPlainText() const;
    // Whether its text or formats changed since ShowMemo or the last
    // MemoTaken. Being marked modified, as the toolbar does at every key and
    // click, is no change.
    bool MemoChanged() const { return document()->revision() != m_memoRevision; }
    // The memo as it stands has been stored.
    void MemoTaken() { m_memoRevision = document()->revision(); }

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
    bool m_memoRich = false;
    bool m_memoCrLf = false;  // the memo shown broke its lines with CR LF
    int m_memoRevision = -1;
};
