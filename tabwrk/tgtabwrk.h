#pragma once
// The table editor's main window.

#include <QMainWindow>

class GDRW;

class TGTabwrk : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char *ModuleCode = "001001";

    // Runs the framework start-up first, as every main window's creation
    // does, then opens the configured aliases through its data reader/writer.
    explicit TGTabwrk(QWidget *parent = nullptr);
    ~TGTabwrk() override;

    GDRW *DRW() const { return GDRW1; }

private:
    GDRW *GDRW1 = nullptr;
};
