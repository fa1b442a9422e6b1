#pragma once
// A key of the soft-key bar: a tool button that paints with one palette
// shared by every key showing the same colours. The style keys its cached
// button pictures on the palette's identity, and a key's own palette is a
// new one for every key; with the shared one the style draws the button
// once and takes it from its cache for the other keys and later windows.

#include <QToolButton>

class GSoftkeyButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};
