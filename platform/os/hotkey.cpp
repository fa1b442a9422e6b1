#include "hotkey.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#ifdef VOXA_HAVE_X11
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#endif

namespace platform::os {

#ifdef VOXA_HAVE_X11

// The key grabbed on the root window, with every state of Caps Lock and
// Num Lock, so the key works whatever those are.
class GlobalHotKey::Grab final : public QAbstractNativeEventFilter {
public:
    Grab(GlobalHotKey *owner, Display *display, unsigned keycode)
        : m_owner(owner), m_display(display), m_keycode(keycode)
    {
        for (const unsigned extra : kExtraMasks)
            XGrabKey(m_display, int(m_keycode), kMask | extra, DefaultRootWindow(m_display), True, GrabModeAsync,
                     GrabModeAsync);
        XSync(m_display, False);
        qApp->installNativeEventFilter(this);
    }
    ~Grab() override
    {
        qApp->removeNativeEventFilter(this);
        for (const unsigned extra : kExtraMasks)
            XUngrabKey(m_display, int(m_keycode), kMask | extra, DefaultRootWindow(m_display));
        XSync(m_display, False);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
            return false;
        const auto *key = static_cast<const xcb_key_press_event_t *>(message);
        if (key->detail != m_keycode || (key->state & kMask) != kMask)
            return false;
        emit m_owner->activated();
        return true;
    }

private:
    static constexpr unsigned kMask = ControlMask | ShiftMask;
    static constexpr unsigned kExtraMasks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
    GlobalHotKey *m_owner;
    Display *m_display;
    unsigned m_keycode;
};

#else

class GlobalHotKey::Grab {};

#endif

GlobalHotKey::GlobalHotKey(QObject *parent) : QObject(parent) {}

GlobalHotKey::~GlobalHotKey() = default;

bool GlobalHotKey::registerCtrlShift(char letter)
{
    unregister();
#ifdef VOXA_HAVE_X11
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    const KeyCode keycode = XKeysymToKeycode(display, XStringToKeysym(QByteArray(1, letter).constData()));
    if (keycode == 0)
        return false;
    m_grab = std::make_unique<Grab>(this, display, keycode);
    return true;
#else
    Q_UNUSED(letter);
    return false;
#endif
}

void GlobalHotKey::unregister()
{
    m_grab.reset();
}

bool GlobalHotKey::isRegistered() const
{
    return m_grab != nullptr;
}

}  // namespace platform::os
