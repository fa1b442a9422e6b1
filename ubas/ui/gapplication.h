#pragma once
// The application object of every Voxa program and the program block that
// starts a main window.

#include "gexceptionhandler.h"

#include <QApplication>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

class QWidget;

class GApplication : public QApplication {
    Q_OBJECT
public:
    GApplication(int &argc, char **argv);
    // Exceptions never cross Qt's event dispatch: they end here and go to the
    // exception handler in force (HandleException; the silent abort shows
    // nothing). One caught in another thread's event loop is handed to the
    // user-interface thread, where the handlers live.
    bool notify(QObject *receiver, QEvent *event) override;

private:
    void deliver(std::exception_ptr error);
};

// The program block: sets the application up, installs the desktop UI
// service, creates the main window (whose creation runs the start-up), shows
// it and runs the message loop. A start-up that cannot go on ends the program
// with exit code 1. The command line belongs to the program alone: Qt does
// not see it, so an argument such as "-style" or "-reverse" is not taken as
// one of Qt's options and dropped. SIGTERM, the end of the session, closes
// every window as its close box would and then ends the message loop, so
// the main window's teardown runs; during the start-up it ends the program
// with exit code 0 once the main window is made, without showing it.
int RunProgram(int argc, char **argv, const QString &name,
               const std::function<std::unique_ptr<QWidget>()> &createMainWindow);

// True from the moment the end of the session (SIGTERM) reached the
// program, also while work that runs without the message loop goes on.
bool SessionEnding();

// The program's command-line arguments after its name, exactly as given;
// empty until RunProgram has read them.
QStringList ProgramArguments();
