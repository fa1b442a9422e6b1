#pragma once
// The window of due reminders: one checkable line an entry, its first column
// "Nicht mehr erinnern  +  " and the entry's start, then its class and the
// plain text of its task. Its logic works without the modal loop; the loop
// goes through a replaceable runner, so tests tick lines and close it.

#include "gparams.h"

#include <QDialog>

#include <functional>

class QTextEdit;
class QTreeWidget;

class ReminderWindow;
// Runs the window modally; by default its own exec().
using ReminderWindowRunner = std::function<void(ReminderWindow &window)>;
// Installs a runner (an empty one restores the default) and returns the
// runner in force before.
ReminderWindowRunner SetReminderWindowRunner(ReminderWindowRunner runner);

class ReminderWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 300;
    // The list's item data: the index of the reminder in the list.
    static constexpr int kReminderRole = Qt::UserRole;

    ReminderWindow(QWidget *owner, const GObjectParams &reminders);

    QTreeWidget *ListView() const { return m_list; }
    // Runs the window through the runner in force.
    void Run();

    // The plain text of a task's rich text, its lines joined without separator.
    QString TaskText(const QString &task);

private:
    QTreeWidget *m_list;
    QTextEdit *m_redit;
};
