#include "gapplication.h"

#include "gdesktopui.h"
#include "gerrors.h"
#include "gpaintstyle.h"
#include "guiservice.h"
#include "ubasini.h"

#include <QThread>
#include <QWidget>

#include <stdexcept>

namespace {

QStringList &programArguments()
{
    static QStringList arguments;
    return arguments;
}

void handleNow(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &caught) {
        HandleException(caught);
    } catch (...) {
        HandleException(std::runtime_error("Unknown exception"));
    }
}

}  // namespace

GApplication::GApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        deliver(std::current_exception());
    }
    return false;
}

void GApplication::deliver(std::exception_ptr error)
{
    if (QThread::currentThread() == thread()) {
        handleNow(error);
        return;
    }
    QMetaObject::invokeMethod(this, [error] { handleNow(error); }, Qt::QueuedConnection);
}

int RunProgram(int argc, char **argv, const QString &name,
               const std::function<std::unique_ptr<QWidget>()> &createMainWindow)
{
    programArguments().clear();
    for (int i = 1; i < argc; ++i)
        programArguments().append(QString::fromLocal8Bit(argv[i]));
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    GApplication app(qtArgc, qtArgv);
    GApplication::setApplicationName(name);
    UsePaintStyle();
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

QStringList ProgramArguments()
{
    return programArguments();
}
