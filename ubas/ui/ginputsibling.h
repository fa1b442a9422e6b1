#pragma once
// A widget that a control owns although it lies on another widget: a
// descriptor or frame sits on the field's parent, beside the field, so its Qt
// parent is that window and not its owner.

#include <QObject>
#include <QWidget>

#include <memory>

template <typename T>
class GSiblingWidget {
public:
    explicit GSiblingWidget(std::unique_ptr<T> widget) : m_widget(std::move(widget))
    {
        // The window the widget lies on may be destroyed before the owner;
        // Qt then deletes the widget with it and the owner must let go.
        m_watch = QObject::connect(m_widget.get(), &QObject::destroyed,
                                   [this] { (void)m_widget.release(); });
    }

    ~GSiblingWidget()
    {
        QObject::disconnect(m_watch);
        if (m_widget)
            m_widget->setParent(nullptr);
    }

    GSiblingWidget(const GSiblingWidget &) = delete;
    GSiblingWidget &operator=(const GSiblingWidget &) = delete;

    // Null once the window it lay on has been destroyed.
    T *get() const { return m_widget.get(); }
    T *operator->() const { return m_widget.get(); }
    explicit operator bool() const { return bool(m_widget); }

private:
    std::unique_ptr<T> m_widget;
    QMetaObject::Connection m_watch;
};
