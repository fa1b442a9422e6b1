#pragma once
// Every message box, question, file, folder and colour dialog that the
// framework opens goes through one replaceable service: the desktop form shows
// Qt dialogs, the test form records what was asked and answers from a script,
// the unattended form (job runs) writes to a log sink and takes the default.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

enum class GMsgIcon { None, Information, Warning, Error, Question };

// Buttons of a message box, combinable as flags; a box returns the one chosen.
enum GMsgButton : int {
    gmbNone = 0,
    gmbOK = 1,
    gmbCancel = 2,
    gmbYes = 4,
    gmbNo = 8,
    gmbAbort = 16,
    gmbRetry = 32,
    gmbIgnore = 64,
};

struct GUiRequest {
    enum Kind { Message, OpenFile, SaveFile, Folder, Colour };
    Kind kind = Message;
    QString text;     // message text, or the dialog's caption
    QString caption;  // window caption of a message box
    GMsgIcon icon = GMsgIcon::None;
    int buttons = gmbOK;
    int defaultButton = gmbOK;
    QString directory;
    QString filter;
};

class GUiService {
public:
    virtual ~GUiService() = default;

    // Shows a message box; returns the button chosen (or the default).
    virtual int messageBox(const GUiRequest &request) = 0;
    // File and folder dialogs; an empty text means cancelled.
    virtual QString fileDialog(const GUiRequest &request) = 0;
    // Colour dialog over Windows colour numbers; nullopt means cancelled.
    virtual std::optional<quint32> colourDialog(quint32 initial, const QString &caption) = 0;

    // The service in force; the test form until a program installs another.
    static GUiService &current();
    // Installs a service; returns the one it replaces.
    static std::unique_ptr<GUiService> install(std::unique_ptr<GUiService> service);
};

// Records every request and answers from a script; never blocks.
class GTestUi : public GUiService {
public:
    int messageBox(const GUiRequest &request) override;
    QString fileDialog(const GUiRequest &request) override;
    std::optional<quint32> colourDialog(quint32 initial, const QString &caption) override;

    // Answers in order; when the script is empty the default button is taken,
    // an empty file name and a cancelled colour.
    void answerButton(int button) { m_buttons.append(button); }
    void answerFile(const QString &path) { m_files.append(path); }
    void answerColour(quint32 colour) { m_colours.append(colour); }

    const QList<GUiRequest> &requests() const { return m_requests; }
    QStringList messageTexts() const;
    void clear();

private:
    QList<GUiRequest> m_requests;
    QList<int> m_buttons;
    QStringList m_files;
    QList<quint32> m_colours;
};

// Unattended runs: each message goes to the sink, the default answer is taken.
class GUnattendedUi : public GUiService {
public:
    using Sink = std::function<void(const QString &caption, const QString &text)>;
    explicit GUnattendedUi(Sink sink) : m_sink(std::move(sink)) {}
    int messageBox(const GUiRequest &request) override;
    QString fileDialog(const GUiRequest &request) override;
    std::optional<quint32> colourDialog(quint32 initial, const QString &caption) override;

private:
    Sink m_sink;
};

// The test service in force, or nullptr when another kind is installed.
GTestUi *testUi();

// A plain message box with one OK button.
void ShowMessage(const QString &text);
// A message box with icon and buttons; returns the button chosen.
int MessageBox(const QString &text, const QString &caption, GMsgIcon icon, int buttons,
               int defaultButton);
