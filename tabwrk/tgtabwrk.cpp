#include "tgtabwrk.h"

#include "ubasini.h"

TGTabwrk::TGTabwrk(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TGTabwrk"));
    SysIniStart(this, QString::fromLatin1(ModuleCode));
    QString caption = QStringLiteral("tabwrk");
    if (!G_MANDANT.isEmpty())
        caption += QStringLiteral(" - ") + G_MANDANT;
    setWindowTitle(caption);
    resize(800, 600);
}
