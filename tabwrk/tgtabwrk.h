#pragma once
// The table editor's main window.

#include <QMainWindow>

class TGTabwrk : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char *ModuleCode = "001001";

    // Runs the framework start-up first, as every main window's creation does.
    explicit TGTabwrk(QWidget *parent = nullptr);
};
