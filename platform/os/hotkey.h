#pragma once
// A key combination that reaches the program from anywhere on the desktop,
// as far as the desktop lets a program take one (an X11 session: yes; a
// Wayland session or no screen at all: no).

#include <QObject>

#include <memory>

namespace platform::os {

class GlobalHotKey : public QObject {
    Q_OBJECT
public:
    explicit GlobalHotKey(QObject *parent = nullptr);
    ~GlobalHotKey() override;

    // Takes the key with Ctrl and Shift; false where the desktop gives none.
    // A second call gives the first key up.
    bool registerCtrlShift(char letter);
    void unregister();
    bool isRegistered() const;

signals:
    void activated();

private:
    class Grab;
    std::unique_ptr<Grab> m_grab;
};

}  // namespace platform::os
