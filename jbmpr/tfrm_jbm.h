#pragma once
// The job program's main window. Started with a run type and a name it runs
// a stored job (the lines of code table "PJ100" in the application code
// table) or one conversion profile; started without arguments it asks for
// both in the input dialog. When the work is done its timer ends the
// program with exit code 0. While a job runs the window shows the message
// bar and the texts that job lines paint onto it.
//
// Job lines: "*" starts a comment; otherwise the first word is the command
// ("MSG", "VAR", "RUN", "STP", case exact) and the further words, or for
// "VAR" the rest of the line, are its parameters.

#include "gparams.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

class GDRW;
class GExceptionHandlerGuard;
class GMessageBar;
class GVARDefinition;
class QPainter;
class QTimer;

class TFRM_JBM : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *ModuleCode = "004000";
    static constexpr int kTextGrid = 20;  // pixels per row and column of a window text

    // Runs the start-up for the job program, activates the reader/writer and
    // sets up the bar, the variable service, colours, caption and the
    // installation variables. The arguments are the command line's
    // (without the program name).
    explicit TFRM_JBM(const QStringList &arguments = {}, QWidget *parent = nullptr);
    ~TFRM_JBM() override;

    // The work of the first activation: arguments (or the dialog), then the
    // job or the conversion, then the end timer. An exception that leaves a
    // job line goes to the window's exception handler and leaves the timer
    // off, so the window stays open.
    void FormActivate();

    // Asks for run type and name in the input dialog; true when the dialog
    // was not confirmed.
    bool AskProgParams();
    void RunJob(const QString &jobName);
    // Splits a job line into its command word and its parameters (each
    // named "JOBPARAM").
    static QString ParseJobLine(const QString &line, GParams &params);
    void CmdMsg(GParams &params);
    void CmdVar(GParams &params);
    void CmdRun(GParams &params);
    void StartProgram(GParams &params);
    void CmdStp(const QString &jobName, int lineNumber);
    void RunConversion(const QString &profile);
    // Draws every window text at x = column * 20, y = row * 20 on the
    // window's colour; also the body of the paint handler.
    void PaintTexts(QPainter &painter);
    // The application's exception handler while this window is in charge:
    // shows the window and the exception's text in the message window.
    void ShowException(const std::exception &error);

    GDRW *DRW() const { return GDRW1; }
    GMessageBar *MessageBar() const { return CMSG_JBM; }
    GVARDefinition *VarServ() const { return m_varServ; }
    QTimer *JbmTimer() const { return m_timer; }
    GParams &ProgParams() { return m_progParams; }
    GObjectParams &WindowTexts() { return m_texts; }

    // What the end timer does after the reader/writer is deactivated; by
    // default the application's event loop ends with exit code 0.
    void SetExitAction(std::function<void()> action) { m_exitAction = std::move(action); }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void JbmTimerTimer();
    void readArguments();
    void dispatch(const QString &command, GParams &params, const QString &jobName, int lineNumber);
    QString parameter(GParams &params, int index) const;
    void installHandler();

    GDRW *GDRW1 = nullptr;
    GMessageBar *CMSG_JBM = nullptr;
    GVARDefinition *m_varServ = nullptr;
    QTimer *m_timer = nullptr;
    QStringList m_arguments;
    GParams m_progParams;
    GObjectParams m_texts;
    std::unique_ptr<GExceptionHandlerGuard> m_handler;
    std::function<void()> m_exitAction;
    bool m_activated = false;
    // The user closed the window (while a job line let its events through).
    bool m_closed = false;
};
