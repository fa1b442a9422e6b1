#include "gapplication.h"

#include "gdesktopui.h"
#include "gerrors.h"
#include "guiservice.h"
#include "ubasini.h"

#include <QWidget>

GApplication::GApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const GAbort &) {
    } catch (const std::exception &error) {
        ShowException(error);
    }
    return false;
}

void ShowException(const std::exception &error)
{
    if (dynamic_cast<const GAbort *>(&error))
        return;
    const auto *own = dynamic_cast<const GError *>(&error);
    ShowMessage(own ? own->message() : QString::fromUtf8(error.what()));
}

int RunProgram(int argc, char **argv, const QString &name,
               const std::function<std::unique_ptr<QWidget>()> &createMainWindow)
{
    GApplication app(argc, argv);
    GApplication::setApplicationName(name);
    GUiService::install(std::make_unique<GDesktopUi>());

    std::unique_ptr<QWidget> window;
    try {
        window = createMainWindow();
    } catch (const GStartupError &) {
        return 1;  // the start-up has shown why
    } catch (const GAbort &) {
        return 1;
    } catch (const std::exception &error) {
        ShowException(error);
        return 1;
    }
    if (SysIniTerminateRequested())
        return 1;
    window->show();
    return app.exec();
}
