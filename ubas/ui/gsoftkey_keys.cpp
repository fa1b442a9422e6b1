// The soft-key bar's keys: the form's key preview, clicks, and the dispatch
// of command numbers through the busy guard.

#include "gsoftkey.h"

#include "gexceptionhandler.h"
#include "gsoftkeyhelp.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>

#include <stdexcept>

namespace {

constexpr Qt::KeyboardModifiers kLayerModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// The navigation keys and their numbers, whatever the modifiers.
int navigationNumber(int key)
{
    switch (key) {
    case Qt::Key_End: return GSoftkeyModel::kCmdEnd;
    case Qt::Key_Up: return GSoftkeyModel::kCmdUp;
    case Qt::Key_Down: return GSoftkeyModel::kCmdDown;
    case Qt::Key_Return:
    case Qt::Key_Enter: return GSoftkeyModel::kCmdEnter;
    case Qt::Key_Escape: return GSoftkeyModel::kCmdEsc;
    default: return 0;
    }
}

// Takes an Esc that climbed up to the dialog unused.
class EscKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent() || event->type() != QEvent::KeyPress ||
            !static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel))
            return false;
        event->accept();
        return true;
    }
};

}  // namespace

void KeepOpenOnEsc(QDialog *dialog)
{
    dialog->installEventFilter(new EscKeeper(dialog));
}

void GSoftkey::FormKeyDown(const QKeyEvent &event)
{
    QPointer<GSoftkey> self(this);
    if (m_onKeyPress) {
        const int code = VirtualKeyCode(event.key(), event.modifiers()) & 0xFF;
        if (m_keyCharOnly ? (code >= 48 && code <= 90) : code >= 32)
            raiseKeyPress(code);
        if (!self)
            return;
    }
    if (functionKey(event) || !self)
        return;
    const int number = navigationNumber(event.key());
    if (number != 0)
        raiseSoftKey(number);
}

// F1..F12: the key's command on the current level, or the Ctrl or Shift
// layer's; Alt+F1 asks for help. True when the key was a function key.
bool GSoftkey::functionKey(const QKeyEvent &event)
{
    const int key = event.key();
    if (key < Qt::Key_F1 || key > Qt::Key_F12)
        return false;
    if (!m_onSoftKeyPress)
        return true;
    const int n = key - Qt::Key_F1 + 1;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & kLayerModifiers;
    if (modifiers == Qt::AltModifier) {
        if (n == 1)
            StartSoftkeyHelp(SoftkeyHelpRequest());
        return true;
    }
    // A command while another runs would never fire: skip its number too,
    // so no enable-string message shows for it.
    if (Busy())
        return true;
    if (modifiers == Qt::NoModifier)
        raiseSoftKey(CommandNumber(m_model.Level(), n));
    else if (modifiers == Qt::ControlModifier)
        raiseSoftKey(m_model.CtrlNumber(n));
    else if (modifiers == Qt::ShiftModifier)
        raiseSoftKey(m_model.ShiftNumber(n));
    return true;
}

void GSoftkey::KeyClick(int key)
{
    if (key < 1 || key > m_keys.size() || !m_onSoftKeyPress || Busy())
        return;
    raiseSoftKey(CommandNumber(m_model.Level(), key));
}

void GSoftkey::raiseSoftKey(int number)
{
    if (!m_onSoftKeyPress)
        return;
    // The busy guard: while a command runs only Esc gets through.
    if (Busy() && number != GSoftkeyModel::kCmdEsc)
        return;
    struct BusyScope {
        QPointer<GSoftkey> bar;
        explicit BusyScope(GSoftkey *b) : bar(b) { ++bar->m_busy; }
        ~BusyScope()
        {
            if (bar)
                --bar->m_busy;
        }
    } scope(this);
    // A copy: the handler may replace itself or end the bar.
    const GEventSoftkey handler = m_onSoftKeyPress;
    handler(this, number);
}

// Exceptions of a handler never cross Qt's event dispatch.
bool GSoftkey::guarded(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const std::exception &error) {
        HandleException(error);
    } catch (...) {
        HandleException(std::runtime_error("Unknown exception"));
    }
    return false;
}

void GSoftkey::raiseKeyPress(int code)
{
    const GEventKeyPress handler = m_onKeyPress;
    handler(this, code);
}

// The form's keys come here first, from whichever of its widgets they are
// sent to. The bar raises its events, then hands the key on to its receiver
// as Qt would (so the focused control still gets it), and ends Qt's own
// round of the event: otherwise every parent that the event climbs to would
// be previewed again.
bool GSoftkey::previewKey(QObject *watched, QKeyEvent *event)
{
    if (!m_form || !watched->isWidgetType() || m_delivering.contains(event))
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // Every widget of the owner's window (its own dialogs are windows of
    // their own).
    if (widget->window() != m_form->window())
        return false;
    if (qvariant_cast<QObject *>(m_form->property(kPreviewProperty)) != this)
        return false;

    QPointer<GSoftkey> self(this);
    QPointer<QWidget> receiver(widget);
    // A command that fails ends the key's processing here: its exception goes
    // to the handler in force and the control does not get the key.
    if (!guarded([&] { FormKeyDown(*event); })) {
        event->accept();
        return true;
    }
    if (!self)
        return false;  // nothing left to preview it twice
    if (receiver) {
        m_delivering.append(event);
        struct Delivering {
            QPointer<GSoftkey> bar;
            QEvent *event;
            ~Delivering()
            {
                if (bar)
                    bar->m_delivering.removeOne(event);
            }
        } delivering{self, event};
        QCoreApplication::instance()->notify(receiver, event);
    }
    event->accept();
    return true;
}

bool GSoftkey::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return previewKey(watched, static_cast<QKeyEvent *>(event));
    case QEvent::Resize:
        if (watched == parentWidget())
            alignToOwner();
        return false;
    default:
        return false;
    }
}
