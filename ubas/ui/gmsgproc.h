#pragma once
// The message API that every program calls: show a message in the soft-key
// form of the message window, ask a question with push buttons, or put a
// message into a message bar. Each call that opens a window returns the
// window's MsgResult.
//
// The modal part goes through a replaceable runner, so tests answer the
// window by its commands or buttons instead of a modal loop.

#include "gmsgtext.h"

#include <functional>

class GMessageBar;
class GMsgWin;
class GVARDefinition;
class QString;

// Runs a window that is built and holds its message; by default
// GMsgWin::ShowModal.
using GMsgWinRunner = std::function<void(GMsgWin &window)>;
// Installs a runner (an empty one restores the default) and returns the
// runner in force before.
GMsgWinRunner SetMsgWinRunner(GMsgWinRunner runner);

// The packed button codes of a button set: 0 Yes, No; 2 Ok; 1 and any other
// No, Yes (one byte a button, lowest byte first, left to right).
int MsgButtonSet(int buttonSet);

// Shows the message as it is, in the soft-key form.
int MsgShow(GMSGText &message);
// Action msaSimple with this text, number, kind and component name; then MsgShow.
int MsgShowError(GMSGText &message, const QString &text, int number, GMSGStatus kind,
                 const QString &compName);
// Action msaMenu with this text, number and kind; the button form with the
// buttons of the set.
int MsgAsk(GMSGText &message, const QString &text, int number, GMSGStatus kind, int buttonSet);
// As MsgAsk, with the variables of the service in the text and listed.
int MsgAskVars(GMSGText &message, const QString &text, int number, GMSGStatus kind, int buttonSet,
               GVARDefinition *varserv);
// Sets kind, text and number of the bar's own message and lets the bar show
// it; the message's group stays. No window opens.
void MsgToBar(GMessageBar *bar, const QString &text, int number, GMSGStatus kind);
