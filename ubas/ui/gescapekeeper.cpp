#include "gescapekeeper.h"

#include <QDialog>
#include <QKeyEvent>

namespace {

// Takes the Esc that a dialog's controls left to the dialog itself.
class EscapeKeeper final : public QObject {
public:
    explicit EscapeKeeper(QDialog &dialog) : QObject(&dialog) { dialog.installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent() || event->type() != QEvent::KeyPress)
            return false;
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        event->accept();
        return true;
    }
};

}  // namespace

void KeepOpenOnEscape(QDialog &dialog)
{
    new EscapeKeeper(dialog);
}
