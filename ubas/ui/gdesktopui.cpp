#include "gdesktopui.h"

#include "platform/os/paths.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QMessageBox::StandardButton toQt(int button)
{
    switch (button) {
    case gmbOK: return QMessageBox::Ok;
    case gmbCancel: return QMessageBox::Cancel;
    case gmbYes: return QMessageBox::Yes;
    case gmbNo: return QMessageBox::No;
    case gmbAbort: return QMessageBox::Abort;
    case gmbRetry: return QMessageBox::Retry;
    case gmbIgnore: return QMessageBox::Ignore;
    default: return QMessageBox::NoButton;
    }
}

int fromQt(int button)
{
    switch (button) {
    case QMessageBox::Ok: return gmbOK;
    case QMessageBox::Cancel: return gmbCancel;
    case QMessageBox::Yes: return gmbYes;
    case QMessageBox::No: return gmbNo;
    case QMessageBox::Abort: return gmbAbort;
    case QMessageBox::Retry: return gmbRetry;
    case QMessageBox::Ignore: return gmbIgnore;
    default: return gmbNone;
    }
}

QMessageBox::Icon iconOf(GMsgIcon icon)
{
    switch (icon) {
    case GMsgIcon::Information: return QMessageBox::Information;
    case GMsgIcon::Warning: return QMessageBox::Warning;
    case GMsgIcon::Error: return QMessageBox::Critical;
    case GMsgIcon::Question: return QMessageBox::Question;
    case GMsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QString QtFileFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(parts.at(i) + QStringLiteral(" (") + parts.at(i + 1).split(QLatin1Char(';')).join(QLatin1Char(' '))
                       + QLatin1Char(')'));
    return filters.join(QStringLiteral(";;"));
}

std::unique_ptr<QMessageBox> MessageBoxFor(const GUiRequest &request)
{
    auto box = std::make_unique<QMessageBox>(
        iconOf(request.icon), request.caption.isEmpty() ? QApplication::applicationName() : request.caption,
        QString(), QMessageBox::NoButton, QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);
    for (int flag = gmbOK; flag <= gmbIgnore; flag <<= 1)
        if (request.buttons & flag)
            box->addButton(toQt(flag));
    if (box->buttons().isEmpty())
        box->addButton(QMessageBox::Ok);
    box->setDefaultButton(toQt(request.defaultButton));
    return box;
}

int GDesktopUi::messageBox(const GUiRequest &request)
{
    const std::unique_ptr<QMessageBox> box = MessageBoxFor(request);
    const int chosen = box->exec();
    const int result = fromQt(chosen);
    return result == gmbNone ? request.defaultButton : result;
}

QString GDesktopUi::fileDialog(const GUiRequest &request)
{
    QWidget *parent = QApplication::activeWindow();
    const QString dir = platform::os::nativePath(request.directory);
    switch (request.kind) {
    case GUiRequest::OpenFile:
        return QFileDialog::getOpenFileName(parent, request.text, dir, QtFileFilter(request.filter));
    case GUiRequest::SaveFile:
        return QFileDialog::getSaveFileName(parent, request.text, dir, QtFileFilter(request.filter));
    case GUiRequest::Folder:
        return QFileDialog::getExistingDirectory(parent, request.text, dir);
    default:
        return QString();
    }
}

std::optional<quint32> GDesktopUi::colourDialog(quint32 initial, const QString &caption)
{
    // Windows colour numbers hold blue, green and red bytes from high to low.
    const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow(), caption);
    if (!chosen.isValid())
        return std::nullopt;
    return quint32(chosen.red()) | (quint32(chosen.green()) << 8) | (quint32(chosen.blue()) << 16);
}
