#pragma once
// A real edit that carries its own frame and descriptor: the frame shows
// while the edit is active, the descriptor names it.
// Its text stays on one line (GOneLineValidator).

#include "geditcontrols.h"

#include <QLineEdit>
#include <QStringList>

class GInput : public QLineEdit {
    Q_OBJECT
public:
    // Hidden until the window shows it.
    explicit GInput(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString &text) { setText(text); }
    QString EditText() const { return text(); }
    void SetEditText(const QString &text) { setText(text); }

    GEditControls *EC() const { return m_ec; }

    QStringList &LTST_HlpListe() { return m_hlpListe; }
    const QStringList &LTST_HlpListe() const { return m_hlpListe; }
    QString HlpVerwend() const { return m_hlpVerwend; }
    void SetHlpVerwend(const QString &code) { m_hlpVerwend = code; }
    QString HlpMaster() const { return m_hlpMaster; }
    void SetHlpMaster(const QString &master) { m_hlpMaster = master; }
    QString HlpSlave() const { return m_hlpSlave; }
    void SetHlpSlave(const QString &section) { m_hlpSlave = section; }
    int HlpFldNb() const { return m_hlpFldNb; }
    void SetHlpFldNb(int number) { m_hlpFldNb = number; }
    int HlpConNb() const { return m_hlpConNb; }
    void SetHlpConNb(int number) { m_hlpConNb = number; }
    QString TextOld() const { return m_textOld; }
    void SetTextOld(const QString &text) { m_textOld = text; }

    // The frame and the descriptor go to the window too.
    void SetParent(QWidget *parent);
    // The frame follows every move and resize of the edit.
    void SetBounds(int left, int top, int width, int height);
    // Puts the descriptor beside the edit by EC's TypPos and TextPos.
    void PlaceDescriptor();

signals:
    void entered();
    void exited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showActiveLook();
    void showInactiveLook();
    void placeFrame(int offset);

    GEditControls *m_ec;  // a child object: freed with the edit
    QStringList m_hlpListe;
    QString m_hlpVerwend;
    QString m_hlpMaster;
    QString m_hlpSlave;
    QString m_textOld;
    int m_hlpFldNb = 0;
    int m_hlpConNb = 0;
    bool m_entered = false;
};
