#pragma once
// The main-window caption and the instance number ("port") it shows.
//
// A main window takes the lowest number that the rule of the instance
// registry gives for the numbers other windows hold, keeps it in G_PORT with
// four digits and shows it after "Port: " in its caption. It holds the number
// for as long as it lives: the claim is one of its children.

#include "platform/os/instances.h"

#include <QObject>
#include <QString>

class GDRW;
class QWidget;

// 1: BuildWindowCaption keeps G_PORT and the port it is given. The job
// runner sets it, so the windows it opens show its own number.
extern int PortFixed;

// A window's hold on its instance number. The number's file holds the
// window's caption and follows every change of the window's title. A hold
// that goes while G_PORT is its number gives G_PORT the number of the newest
// hold of the process still living (a selector's, when the administration
// window it opened closes), so the process never keys its rows with a
// number another program may take.
class GWindowPort : public QObject {
    Q_OBJECT
public:
    GWindowPort(QWidget *window, platform::os::PortClaim claim);
    ~GWindowPort() override;

    int Number() const { return m_claim.number(); }
    // The hold of a window; null when it holds no number.
    static GWindowPort *Of(const QWidget *window);
    // Writes the caption into the number's file; a failure only leaves the
    // file's older text (this runs inside Qt's event dispatch too).
    void SetCaption(const QString &caption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::os::PortClaim m_claim;
};

// The caption text: the given caption cut or padded to 300 characters, then
// the title (message "U0001" + module code) written at column 1, the client
// ("U0001MANDANT" + ": " + client) at 101 unless the client is "Voxa", the
// user ("U0001USER") at 121, the host ("U0001HOSTNAME") at 161 and "Port: "
// with the number without leading zeros at 181; each block overwrites the
// characters from its column on and is cut where the next block begins.
// Columns count characters (one outside the BMP is one). Trailing blanks are
// removed and six blanks appended.
QString WindowCaptionText(GDRW *drw, const QString &moduleCode, const QString &client, const QString &user,
                          const QString &host, const QString &port, const QString &caption);

// Decides the window's instance number and builds its caption into caption.
// Unless PortFixed is 1, the window claims a number (a window that holds one
// already keeps it), G_PORT becomes that number with four digits and the
// caption shows it; with PortFixed 1 the given port is shown and G_PORT is
// left alone. A null window claims nothing. When no number can be claimed (the runtime directory is not
// usable) a message says why and the given port is kept.
void BuildWindowCaption(QWidget *window, GDRW *drw, const QString &moduleCode, const QString &client,
                        const QString &user, const QString &host, const QString &port, QString &caption);
