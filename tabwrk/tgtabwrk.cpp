#include "tgtabwrk.h"

#include "gdrw.h"
#include "ubasini.h"

TGTabwrk::TGTabwrk(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TGTabwrk"));
    SysIniStart(this, QString::fromLatin1(ModuleCode));

    GDRW1 = new GDRW(this);
    GDRW1->setObjectName(QStringLiteral("GDRW1"));
    if (!SysIniTerminateRequested()) {
        GDRW1->SetIniNames();
        GDRW1->SetActive(true);
    }

    QString caption = QStringLiteral("tabwrk");
    if (!G_MANDANT.isEmpty())
        caption += QStringLiteral(" - ") + G_MANDANT;
    setWindowTitle(caption);
    resize(800, 600);
}

TGTabwrk::~TGTabwrk()
{
    GDRW1->SetActive(false);
}
