#pragma once
// The exception handler in force. Exceptions that reach the application
// object end here: the handler on top of a stack gets them. Each main window
// pushes its own for its lifetime, a dialog pushes and pops its own while it
// is in charge, both by a guard object. With no handler pushed, the default
// shows the exception's text.

#include <QtGlobal>
#include <exception>
#include <functional>

// A handler; an empty one drops what it is given (the table mixer's choice).
using GExceptionHandler = std::function<void(const std::exception &)>;

// Gives the exception to the handler on top, or to the default handler. The
// silent abort (GAbort) reaches no handler. Nothing escapes: an exception of
// the handler itself is shown by the default handler.
void HandleException(const std::exception &error) noexcept;

// The default handler: shows the exception's text through the UI service;
// the silent abort shows nothing.
void ShowException(const std::exception &error);

// Holds a handler on the stack for its own lifetime. The guard takes off its
// own entry when it ends, so guards that end out of order (a main window
// closed under an open dialog) leave the others in place.
class GExceptionHandlerGuard {
public:
    explicit GExceptionHandlerGuard(GExceptionHandler handler);
    ~GExceptionHandlerGuard();
    GExceptionHandlerGuard(const GExceptionHandlerGuard &) = delete;
    GExceptionHandlerGuard &operator=(const GExceptionHandlerGuard &) = delete;

private:
    quint64 m_id;
};
