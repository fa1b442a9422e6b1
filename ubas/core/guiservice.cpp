#include "guiservice.h"

namespace {
std::unique_ptr<GUiService> &slot()
{
    static std::unique_ptr<GUiService> service = std::make_unique<GTestUi>();
    return service;
}
}  // namespace

GUiService &GUiService::current()
{
    return *slot();
}

std::unique_ptr<GUiService> GUiService::install(std::unique_ptr<GUiService> service)
{
    auto previous = std::move(slot());
    slot() = service ? std::move(service) : std::make_unique<GTestUi>();
    return previous;
}

int GTestUi::messageBox(const GUiRequest &request)
{
    m_requests.append(request);
    if (!m_buttons.isEmpty())
        return m_buttons.takeFirst();
    return request.defaultButton;
}

QString GTestUi::fileDialog(const GUiRequest &request)
{
    m_requests.append(request);
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

std::optional<quint32> GTestUi::colourDialog(quint32 initial, const QString &caption)
{
    GUiRequest r;
    r.kind = GUiRequest::Colour;
    r.text = caption;
    r.defaultButton = static_cast<int>(initial);
    m_requests.append(r);
    if (m_colours.isEmpty())
        return std::nullopt;
    return m_colours.takeFirst();
}

QStringList GTestUi::messageTexts() const
{
    QStringList texts;
    for (const auto &r : m_requests)
        if (r.kind == GUiRequest::Message)
            texts.append(r.text);
    return texts;
}

void GTestUi::clear()
{
    m_requests.clear();
    m_buttons.clear();
    m_files.clear();
    m_colours.clear();
}

int GUnattendedUi::messageBox(const GUiRequest &request)
{
    if (m_sink)
        m_sink(request.caption, request.text);
    return request.defaultButton;
}

QString GUnattendedUi::fileDialog(const GUiRequest &request)
{
    if (m_sink)
        m_sink(request.caption, request.text);
    return {};
}

std::optional<quint32> GUnattendedUi::colourDialog(quint32, const QString &caption)
{
    if (m_sink)
        m_sink(caption, QString());
    return std::nullopt;
}

GTestUi *testUi()
{
    return dynamic_cast<GTestUi *>(&GUiService::current());
}

void ShowMessage(const QString &text)
{
    MessageBox(text, QString(), GMsgIcon::None, gmbOK, gmbOK);
}

int MessageBox(const QString &text, const QString &caption, GMsgIcon icon, int buttons,
               int defaultButton)
{
    GUiRequest r;
    r.kind = GUiRequest::Message;
    r.text = text;
    r.caption = caption;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return GUiService::current().messageBox(r);
}
