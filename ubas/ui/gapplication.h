#pragma once
// The application object of every Voxa program and the program block that
// starts a main window.

#include <QApplication>
#include <functional>
#include <memory>

class QWidget;

class GApplication : public QApplication {
    Q_OBJECT
public:
    GApplication(int &argc, char **argv);
    // Exceptions never cross Qt's event dispatch: they end here and go to the
    // exception handler in force (the silent abort shows nothing).
    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows an exception's text the way the framework's default handler does.
void ShowException(const std::exception &error);

// The program block: sets the application up, installs the desktop UI
// service, creates the main window (whose creation runs the start-up), shows
// it and runs the message loop. A start-up that cannot go on ends the program
// with exit code 1.
int RunProgram(int argc, char **argv, const QString &name,
               const std::function<std::unique_ptr<QWidget>()> &createMainWindow);
