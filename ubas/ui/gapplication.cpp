#include "gapplication.h"

#include "gdesktopui.h"
#include "gerrors.h"
#include "gpaintstyle.h"
#include "guiservice.h"
#include "ubasini.h"

#include <QEvent>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include <csignal>
#include <stdexcept>

#include <sys/socket.h>
#include <unistd.h>

namespace {

QStringList &programArguments()
{
    static QStringList arguments;
    return arguments;
}

// The end of the session reaches a program as SIGTERM. The signal only
// notes it on a socket; the message loop then leaves the program as its
// user would: every window is closed (each stores or gives up its edits as
// on its close box) and the loop ends, so the main window's teardown runs.
int terminateSocket[2] = {-1, -1};

// After the end of the session no answer can come: a window opened then (a
// message box or dialog of the code still running) closes as on its close
// box as soon as it is shown, instead of waiting, so the program can end.
class CloseWhenShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                QMetaObject::invokeMethod(widget, &QWidget::close, Qt::QueuedConnection);
        }
        return false;
    }
};
volatile std::sig_atomic_t sessionEnding = 0;

void noteTerminate(int)
{
    sessionEnding = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminateSocket[1], &byte, 1);
}

void endOnTerminateSignal(QCoreApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, terminateSocket) != 0)
        return;
    auto *notifier = new QSocketNotifier(terminateSocket[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(terminateSocket[0], &byte, 1);
        // The filter goes in first: a close handler may ask something too.
        static bool filtering = false;
        if (!filtering) {
            qApp->installEventFilter(new CloseWhenShown(qApp));
            filtering = true;
        }
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = noteTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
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
    endOnTerminateSignal(app);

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
    // The session ended during the start-up: a dialog of it may have taken
    // the signal's quit already, which the message loop would not see.
    if (SessionEnding())
        return 0;
    window->show();
    return app.exec();
}

bool SessionEnding()
{
    return sessionEnding != 0;
}

QStringList ProgramArguments()
{
    return programArguments();
}
