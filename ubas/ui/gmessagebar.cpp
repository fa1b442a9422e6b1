#include "gmessagebar.h"

#include "gdrw.h"
#include "geditcontrols.h"
#include "gformatsettings.h"
#include "gwindowstyle.h"

#include "platform/os/clock.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QTextDocument>
#include <QToolTip>

#include <optional>

namespace {

const QString kClockMarker = QStringLiteral("CLOCK");
constexpr GColor kWhite = 0xFFFFFF;

// The panel colour of a kind; none for a kind the bar does not know, which
// leaves the colours as they are.
std::optional<GColor> kindColour(GMSGStatus kind)
{
    switch (kind) {
    case msNone:
        return kWhite;
    case msNachricht:
    case msInfo:
        return MessageInfoColour;
    case msWarnung:
        return MessageWarningColour;
    }
    return std::nullopt;
}

void pumpMessages()
{
    QCoreApplication::processEvents();
}

}  // namespace

GMessageBar::GMessageBar(QWidget *owner) : QFrame(owner)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFixedHeight(kHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_status = makePanel(Qt::AlignLeft | Qt::AlignVCenter);
    m_status->setFixedWidth(kStatusWidth);
    m_message = makePanel(Qt::AlignLeft | Qt::AlignVCenter);
    // The panel takes the room the bar has: a long message is cut at its
    // edge (and shown in full as the hint) instead of widening the window
    // to the text's width.
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_message->installEventFilter(this);
    m_clock = makePanel(Qt::AlignHCenter | Qt::AlignVCenter);
    m_clock->setFixedWidth(kClockWidth);
    layout->addWidget(m_status);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_clock);

    m_msgTxt.Caption = QStringLiteral("Status");
    m_msgTxt.Text = QStringLiteral("Message");
    m_msgTxt.InfoText = kClockMarker;
    m_mpColor = GCLWHITE;
    m_status->setText(m_msgTxt.Caption);
    m_message->setText(m_msgTxt.Text);
    m_clock->setText(ClockText());
    colourPanels(m_mpColor);
}

GMessageBar::~GMessageBar() = default;

bool GMessageBar::eventFilter(QObject *watched, QEvent *event)
{
    // The hint is the whole message, outside text included; Qt would take a
    // text that looks like markup as rich text, so it is shown escaped.
    if (watched == m_message && event->type() == QEvent::ToolTip && !m_message->toolTip().isEmpty()) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString text = QString(m_message->toolTip()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpacePre), m_message);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

QLabel *GMessageBar::makePanel(Qt::Alignment alignment)
{
    auto *panel = new QLabel(this);
    // Messages carry outside text (values, paths, statements, a job's
    // words): a text that looks like markup is shown as it stands.
    panel->setTextFormat(Qt::PlainText);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(alignment);
    panel->setAutoFillBackground(true);
    return panel;
}

void GMessageBar::colourPanels(GColor color)
{
    for (QLabel *panel : {m_status, m_message, m_clock})
        SetPaletteColor(panel, QPalette::Window, color);
}

void GMessageBar::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_msgTxt.SetDRW(drw);
}

void GMessageBar::ShowMessageInBar(const QString &text, int number, GMSGStatus kind)
{
    m_msgTxt.Group = QStringLiteral("M0000");
    m_msgTxt.Action = msaSimple;
    m_msgTxt.Status = kind;
    m_msgTxt.Number = number;
    m_msgTxt.Text = text;
    DisplayMessage();
}

void GMessageBar::DisplayMessage()
{
    // A reader/writer that has gone since it was set is not asked.
    m_msgTxt.SetDRW(m_drw);
    m_msgTxt.GetMessageTexts();
    const QString &text = m_msgTxt.Text;
    // The length counts characters, not the UTF-16 units they take.
    int characters = 0;
    CharacterUnits(text, kHintLength + 1, &characters);
    if (text.contains(QLatin1String("\r\n")) || characters > kHintLength) {
        m_message->setToolTip(text);
        m_showHint = true;
    }
    Refresh();
    m_msgTxt.Number = 0;
    m_msgTxt.Text.clear();
    m_msgTxt.Caption.clear();
    pumpMessages();
}

void GMessageBar::Refresh()
{
    m_status->setText(m_msgTxt.Caption);
    if (const std::optional<GColor> colour = kindColour(m_msgTxt.Status))
        colourPanels(*colour);
    m_message->setText(m_msgTxt.Text);
    if (m_msgTxt.InfoText == kClockMarker)
        m_msgTxt.InfoText = ClockText();
    m_clock->setText(m_msgTxt.InfoText);
    pumpMessages();
}

void GMessageBar::UpdateClock()
{
    m_msgTxt.InfoText = ClockText();
    m_clock->setText(m_msgTxt.InfoText);
}

void GMessageBar::ShowDate()
{
    SetTodayValues();
    // The day shown is the one just put into the today values, also when
    // the day turns meanwhile.
    const QDate today(G_DATE_TDY_YEAR, G_DATE_TDY_MONTH, G_DATE_TDY_DAY);
    const QLocale locale = QLocale::system();
    m_msgTxt.Status = msNone;
    m_msgTxt.Caption = QLatin1Char(' ') + locale.dayName(today.dayOfWeek(), QLocale::LongFormat);
    m_msgTxt.Text = QStringLiteral(" %1. %2, %3")
                        .arg(QString::number(today.day()), locale.monthName(today.month(), QLocale::LongFormat),
                             QString::number(today.year()));
    m_msgTxt.InfoText = kClockMarker;
    Refresh();
}

void GMessageBar::ResetBar()
{
    m_mpColor = GCLMSGBARBG;
    ShowDate();
}

QString GMessageBar::ClockText()
{
    const QTime time = platform::os::now().time();
    const QChar separator = formatSettings().timeSeparator;
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return two(time.hour()) + separator + two(time.minute()) + separator + two(time.second());
}

void GMessageBar::SetFieldValues(const GValues &values)
{
    m_msgTxt.FieldValues.AssignValues(&values);
}
