#pragma once
// The status line at the bottom of every program window: a status panel on
// the left (the caption of the message's kind), the message in the middle
// and a clock on the right. The kind of the message colours all three. The
// window places the bar, as a rule directly above its soft-key bar.

#include "gdrw.h"
#include "gdsadmparam.h"
#include "gdschangedata.h"
#include "gmsgtext.h"
#include "ubasfkt.h"

#include <QFrame>
#include <QPointer>

class QLabel;

class GMessageBar : public QFrame, public GMessageSink, public GMessageWarningSink {
    Q_OBJECT
public:
    static constexpr int kHeight = 25;
    static constexpr int kStatusWidth = 107;
    static constexpr int kClockWidth = 80;
    // A message longer than this, or of more than one line, becomes the
    // message panel's hint as well.
    static constexpr int kHintLength = 75;

    explicit GMessageBar(QWidget *owner = nullptr);
    ~GMessageBar() override;

    // Message lookups; setting it sets the DRW of MSGTxt too. Not owned.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);

    // Kept for the forms that set it; the bar does not use it.
    GColor MsgLColor() const { return m_msgLColor; }
    void SetMsgLColor(GColor color) { m_msgLColor = color; }
    // The panels' colour at construction; ResetBar reloads it from GCLMSGBARBG.
    GColor MPColor() const { return m_mpColor; }
    void SetMPColor(GColor color) { m_mpColor = color; }
    // Kept for callers; the bar does not use it.
    const QString &MsgReturn() const { return m_msgReturn; }
    void SetMsgReturn(const QString &text) { m_msgReturn = text; }

    // The message being shown. Callers that want another group or
    // placeholders fill it and call DisplayMessage.
    GMSGText &MSGTxt() { return m_msgTxt; }
    const GMSGText &MSGTxt() const { return m_msgTxt; }

    QLabel *StatusPanel() const { return m_status; }
    QLabel *MessagePanel() const { return m_message; }
    QLabel *ClockPanel() const { return m_clock; }
    // Whether the message panel shows its hint (switched on by the first
    // long or multi-line message and left on).
    bool ShowHint() const { return m_showHint; }

    // Shows a message of group "M0000": number 0 shows the text as given,
    // any other number the message of that number (five digits) with its
    // "#" placeholders filled from the values of MSGTxt.
    void ShowMessageInBar(const QString &text, int number, GMSGStatus kind) override;
    // Shows what MSGTxt holds, then empties its number, text and caption.
    // The message pump runs twice, so other events run during the call.
    void DisplayMessage();
    // The clock panel shows the current time.
    void UpdateClock();
    // The idle display: today's day name as caption, the date as message.
    void ShowDate();
    // MPColor := GCLMSGBARBG, then ShowDate. Windows call it once after
    // creating the bar.
    void ResetBar();
    // Shows the texts of MSGTxt in the panels and colours them by its kind.
    void Refresh();

    // The current time as the clock shows it (hours, minutes and seconds
    // with the format settings' time separator).
    static QString ClockText();

    // GMessageSink: the writers hand over the key values they wrote.
    void SetFieldValues(const GValues &values) override;

protected:
    // Shows the message panel's hint as plain text.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *makePanel(Qt::Alignment alignment);
    void colourPanels(GColor color);

    QPointer<GDRW> m_drw;
    GMSGText m_msgTxt;
    GColor m_msgLColor = 0;
    GColor m_mpColor = 0;
    QString m_msgReturn;
    bool m_showHint = false;
    QLabel *m_status = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_clock = nullptr;
};
