#include "gmsgproc.h"

#include "gmessagebar.h"
#include "gmodalrunner.h"
#include "gmsgwin.h"

#include <QString>

namespace {

void runModal(GMsgWin &window)
{
    window.ShowModal();
}

GModalRunner<GMsgWin> &runnerInForce()
{
    static GModalRunner<GMsgWin> runner(runModal);
    return runner;
}

int runWindow(GMsgWin &window, GMSGText &message, GVARDefinition *varserv)
{
    window.SetMsgTxt(&message);
    window.SetDRW(message.GetDRW());
    window.SetVarserv(varserv);
    runnerInForce().Run(window);
    return window.MsgResult();
}

void setMessage(GMSGText &message, GMSGAction action, const QString &text, int number, GMSGStatus kind)
{
    message.Action = action;
    message.Status = kind;
    message.Number = number;
    message.Text = text;
}

}  // namespace

GMsgWinRunner SetMsgWinRunner(GMsgWinRunner runner)
{
    return runnerInForce().Replace(std::move(runner));
}

int MsgButtonSet(int buttonSet)
{
    switch (buttonSet) {
    case 0:
        return 513;  // Yes, No
    case 2:
        return 3;  // Ok
    default:
        return 258;  // No, Yes
    }
}

int MsgShow(GMSGText &message)
{
    const std::unique_ptr<GMsgWin> window = GMsgWin::NewMsgWinKeys();
    return runWindow(*window, message, nullptr);
}

int MsgShowError(GMSGText &message, const QString &text, int number, GMSGStatus kind, const QString &compName)
{
    setMessage(message, msaSimple, text, number, kind);
    message.CompName = compName;
    return MsgShow(message);
}

int MsgAsk(GMSGText &message, const QString &text, int number, GMSGStatus kind, int buttonSet)
{
    return MsgAskVars(message, text, number, kind, buttonSet, nullptr);
}

int MsgAskVars(GMSGText &message, const QString &text, int number, GMSGStatus kind, int buttonSet,
               GVARDefinition *varserv)
{
    setMessage(message, msaMenu, text, number, kind);
    const std::unique_ptr<GMsgWin> window = GMsgWin::NewMsgWinButtons(MsgButtonSet(buttonSet));
    return runWindow(*window, message, varserv);
}

void MsgToBar(GMessageBar *bar, const QString &text, int number, GMSGStatus kind)
{
    // No bar: the message has nowhere to go.
    if (!bar)
        return;
    GMSGText &message = bar->MSGTxt();
    message.Status = kind;
    message.Text = text;
    message.Number = number;
    bar->DisplayMessage();
}
