#include "gcaption.h"

#include "gdrw.h"
#include "gerrors.h"
#include "guiservice.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include <QEvent>
#include <QList>
#include <QWidget>

#include <stdexcept>
#include <utility>

int PortFixed = 0;

namespace {

constexpr int kCaptionWidth = 300;
// The suite's own name as client: the caption shows no client then.
const QString kSuiteClient = QStringLiteral("Voxa");

QString messageText(GDRW *drw, const QString &code)
{
    return drw ? drw->GetMsgText(code) : QString();
}

// The number of characters in the text; one outside the BMP is one.
int characterCount(const QString &text)
{
    int count = 0;
    CharacterUnits(text, int(text.size()), &count);
    return count;
}

// Overwrites the characters from column on with the block. Columns count
// characters, so one outside the BMP moves no later block and is never halved.
void writeBlock(QString &caption, int column, const QString &block)
{
    if (block.isEmpty())
        return;
    const qsizetype start = CharacterUnits(caption, column - 1);
    const qsizetype end = start + CharacterUnits(QStringView(caption).mid(start), characterCount(block));
    caption = OverwriteStr(int(start) + 1, int(end), block, caption);
}

// The number as the caption shows it; a text that is no number stays as it is.
QString shownPort(const QString &port)
{
    try {
        return FormatNumberMask(QStringLiteral("######"), port);
    } catch (const GConvertError &) {
        return port.trimmed();
    }
}

// The holds of this process's windows, oldest first; never freed, as a
// window may end after the process's static objects.
QList<GWindowPort *> &livingHolds()
{
    static auto *holds = new QList<GWindowPort *>;
    return *holds;
}

QString portText(int number)
{
    return FormatNumberMask(QStringLiteral("&&&&"), QString::number(number));
}

}  // namespace

GWindowPort::GWindowPort(QWidget *window, platform::os::PortClaim claim)
    : QObject(window), m_claim(std::move(claim))
{
    window->installEventFilter(this);
    livingHolds().append(this);
}

GWindowPort::~GWindowPort()
{
    livingHolds().removeOne(this);
    // The number is free once the claim goes, and another program may take
    // it at once: G_PORT goes back to the newest window still holding one.
    if (G_PORT == portText(Number()) && !livingHolds().isEmpty())
        G_PORT = portText(livingHolds().constLast()->Number());
}

GWindowPort *GWindowPort::Of(const QWidget *window)
{
    return window ? window->findChild<GWindowPort *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool GWindowPort::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowTitleChange && watched == parent())
        SetCaption(static_cast<QWidget *>(watched)->windowTitle());
    return QObject::eventFilter(watched, event);
}

void GWindowPort::SetCaption(const QString &caption)
{
    // Runs inside Qt's event dispatch, where nothing may be thrown; a caption
    // that cannot be written only leaves the file's older text.
    try {
        m_claim.setCaption(caption);
    } catch (const std::exception &) {
    }
}

QString WindowCaptionText(GDRW *drw, const QString &moduleCode, const QString &client, const QString &user,
                          const QString &host, const QString &port, const QString &caption)
{
    QList<std::pair<int, QString>> blocks;
    blocks.append({1, messageText(drw, QStringLiteral("U0001") + moduleCode)});
    if (client != kSuiteClient)
        blocks.append({101, messageText(drw, QStringLiteral("U0001MANDANT")) + QStringLiteral(": ") + client});
    blocks.append({121, messageText(drw, QStringLiteral("U0001USER")) + QStringLiteral(": ") + user});
    blocks.append({161, messageText(drw, QStringLiteral("U0001HOSTNAME")) + QStringLiteral(": ") + host});
    blocks.append({181, QStringLiteral("Port: ") + shownPort(port)});

    QString text = CutToLength(caption, int(CharacterUnits(caption, kCaptionWidth)));
    text += SpaceStr(kCaptionWidth - characterCount(text));
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const auto &[column, block] = blocks.at(i);
        // A block ends where the next one begins: a long client or host name
        // leaves no tail behind a shorter user name or port number.
        const bool last = i + 1 == blocks.size();
        const int room = last ? characterCount(block) : blocks.at(i + 1).first - column;
        writeBlock(text, column, CutToLength(block, int(CharacterUnits(block, room))));
    }
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end) + SpaceStr(6);
}

void BuildWindowCaption(QWidget *window, GDRW *drw, const QString &moduleCode, const QString &client,
                        const QString &user, const QString &host, const QString &port, QString &caption)
{
    QString shown = port;
    GWindowPort *hold = nullptr;
    if (PortFixed != 1) {
        hold = GWindowPort::Of(window);
        if (!hold && window) {
            try {
                hold = new GWindowPort(window, platform::os::PortClaim());
            } catch (const std::runtime_error &error) {
                ShowMessage(InLanguage(QStringLiteral("Es konnte keine Instanznummer vergeben werden; das Fenster "
                                                      "behält Port %1.\r\n%2"),
                                       QStringLiteral("No instance number could be claimed; the window keeps port "
                                                      "%1.\r\n%2"))
                                .arg(port, QString::fromLocal8Bit(error.what())));
            }
        }
        if (hold) {
            G_PORT = portText(hold->Number());
            shown = G_PORT;
        }
    }
    caption = WindowCaptionText(drw, moduleCode, client, user, host, shown, caption);
    if (hold)
        hold->SetCaption(caption);
}
