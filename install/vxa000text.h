#pragma once
// The look both programs share and the rich texts their windows show.

#include <QColor>
#include <QList>
#include <QString>

#include <utility>

class QPushButton;
class QTextDocument;
class QWidget;

// Panels and windows, edit fields, and the comment and text panes.
inline const QColor kPanelColour(97, 211, 102);
inline const QColor kEditColour(250, 233, 192);
inline const QColor kPaneColour(255, 255, 189);

// A control's message tag (the message id is the tag as three digits).
inline constexpr char kTagProperty[] = "Tag";

// Gives the widget the background colour (its children inherit it).
void SetBackground(QWidget &widget, const QColor &colour);

// The controls of both programs' windows, top to bottom: a first input under
// its label, the folder with its button, the selection list beside the
// information pane, then Start, Cancel and the information line.
struct SetupFormControls {
    QWidget *FirstLabel;
    QWidget *FirstInput;
    QWidget *DirLabel;
    QWidget *Dir;
    QWidget *DirButton;
    QWidget *SelectionLabel;
    QWidget *Selection;
    QWidget *Info;
    QWidget *Start;
    QWidget *Cancel;
    QWidget *InfoLine;
};

// Lays the controls out in body, and the banner above the body in window.
void LayOutSetupWindow(QWidget &window, QWidget &top, QWidget &body, const SetupFormControls &controls);

// Loads a text file into the document: as rich text when it is RTF, else as
// plain text. A file that cannot be opened or read shows the text-file error
// and throws GAbort.
void LoadRichTextFile(const QString &path, QTextDocument &document);

// Keeps a Start button disabled while its run lasts and enables it again at
// the end, also when an exception ends the run, unless Keep() was called.
// The inputs that would reload the lists or change the destination are off
// for the run too (the copy lets the window's events through, and the lists
// must not change under it); they always get their state back.
class StartButtonBusy {
public:
    explicit StartButtonBusy(QPushButton *button, const QList<QWidget *> &inputs = {});
    ~StartButtonBusy();
    StartButtonBusy(const StartButtonBusy &) = delete;
    StartButtonBusy &operator=(const StartButtonBusy &) = delete;
    void Keep() { m_restore = false; }

private:
    QPushButton *m_button;
    QList<std::pair<QWidget *, bool>> m_inputs;
    bool m_restore = true;
};
