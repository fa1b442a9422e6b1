#pragma once
// The table editor's main window: a work area over the message bar and the
// bar of soft keys; every command reaches it as a soft-key command number.

#include <QMainWindow>
#include <QString>
#include <memory>

class GDRW;
class GDSLog;
class GImageList;
class GMessageBar;
class GSoftkey;
class QTimer;

class TGTabwrk : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char *ModuleCode = "001001";
    // The command words of the two pages, six characters each; the command
    // number is the word's position.
    static const QString CmdWords1;
    static const QString CmdWords2;

    // Runs the framework start-up first, as every main window's creation
    // does, then opens the configured aliases, loads the soft keys and the
    // message bar, builds the caption with the instance number and writes
    // the log's start record.
    explicit TGTabwrk(QWidget *parent = nullptr);
    ~TGTabwrk() override;

    GDRW *DRW() const { return GDRW1; }
    GSoftkey *Softkeys() const { return GSoftkey1; }
    GMessageBar *MessageBar() const { return GMessageBar1; }
    // The enable strings of the two pages ("0" enabled, one per command).
    const QString &KeyMode1() const { return m_keyMode1; }

    // A soft-key command of the current page.
    void GSoftkey1SoftKeyPress(int command);

private:
    void InitSoftkeys();
    void InitServices();
    void Timer1Timer();

    GDRW *GDRW1 = nullptr;
    GImageList *m_images = nullptr;
    GSoftkey *GSoftkey1 = nullptr;
    GMessageBar *GMessageBar1 = nullptr;
    QTimer *Timer1 = nullptr;
    std::unique_ptr<GDSLog> m_log;
    QString m_keyMode1 = QString(36, QLatin1Char('0'));
    QString m_keyMode2 = QString(24, QLatin1Char('0'));
};
