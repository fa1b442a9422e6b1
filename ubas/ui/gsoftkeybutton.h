#pragma once
// A key of the soft-key bar and the label beside it, painted as their Qt
// classes paint them but faster, as every window shows twelve of each:
//
// - the key paints with the application's palette and its caption colour,
//   one palette shared by every key showing the same colours. The style keys its cached button pictures on the palette's
//   identity, and a key's own palette is a new one for every key; with the
//   shared one the style draws the button once and takes it from its cache
//   for the other keys and later windows;
// - captions are laid out once and kept (the same few words on every bar);
//   a caption with a mnemonic mark or a line break is drawn by the style.

#include <QLabel>
#include <QToolButton>

class GSoftkeyButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class GSoftkeyLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};
