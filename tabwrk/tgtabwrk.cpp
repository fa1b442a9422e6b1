#include "tgtabwrk.h"

#include "gcaption.h"
#include "gdrw.h"
#include "gdslog.h"
#include "gimagelist.h"
#include "gmessagebar.h"
#include "gsoftkey.h"
#include "gwindowstyle.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

const QString TGTabwrk::CmdWords1 = QStringLiteral(
    "HILFE MRKVONMRKBIS------CREATECHANGEPRTEDIDELETEGRIHETGRISWISPRUNGARWNXT"
    "-----,TABLES-----,CACELLSAVCELCHACEL-----,DEL??" "?-----,-----,FUNKTNARWBCK"
    "DUMP  LOAD  COPY  CANCELPRINT CHAVBIRELOADDELVBICHATABCHAALI-----,------");

const QString TGTabwrk::CmdWords2 = QStringLiteral(
    "HILFE SQLEXEEXPORT-----,SQLNXTSQLBCK-----,-----,-----,-----,-----,ARWNXT"
    "SQLHLP-----,-----,-----,-----,-----,-----,-----,-----,-----,-----,ARWBCK");

namespace {
// Commands that step to the next soft-key level on page 1.
constexpr int kLevelCommands[] = {12, 24, 36};
}  // namespace

TGTabwrk::TGTabwrk(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TGTabwrk"));
    SysIniStart(this, QString::fromLatin1(ModuleCode));

    GDRW1 = new GDRW(this);
    GDRW1->setObjectName(QStringLiteral("GDRW1"));
    if (SysIniTerminateRequested())
        return;  // the start-up has said why; the message loop ends the program
    GDRW1->SetIniNames();
    GDRW1->SetActive(true);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *workArea = new QWidget(central);
    workArea->setObjectName(QStringLiteral("PageControl1"));
    workArea->setAutoFillBackground(true);
    layout->addWidget(workArea, 1);
    setCentralWidget(central);

    InitSoftkeys();
    layout->addWidget(GMessageBar1);
    layout->addWidget(GSoftkey1);
    InitServices();

    int top = 0;
    int left = 0;
    int height = 800;
    int width = 1240;
    CenterInWorkArea(G_WORK_AREA, top, left, height, width);
    setGeometry(left, top, width, height);
    // Laid out before it shows, at its width: the window's size limits are
    // final then, and showing it lays nothing out a second time.
    GSoftkey1->resize(width, GSoftkey1->height());
    GSoftkey1->ArrangeKeys();
    layout->activate();
    QMainWindow::layout()->activate();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TGTabwrk::Timer1Timer);
    Timer1->start();
}

TGTabwrk::~TGTabwrk()
{
    if (Timer1)
        Timer1->stop();
    if (m_log && GDRW1->Active())
        m_log->WriteLog(QStringLiteral("LOG"), QStringLiteral("END"), QString::fromLatin1(ModuleCode),
                        QStringLiteral("TGTabwrk.FormDestroy"), QStringLiteral("End qtb000"));
    GDRW1->SetActive(false);
}

void TGTabwrk::InitSoftkeys()
{
    m_images = new GImageList(this);
    m_images->SetDRW(GDRW1);
    m_images->LoadImages(QString::fromLatin1(ModuleCode));

    GSoftkey1 = new GSoftkey(this);
    GSoftkey1->setObjectName(QStringLiteral("GSoftkey1"));
    GSoftkey1->SetDRW(GDRW1);
    GSoftkey1->SetIMGList(m_images);
    GSoftkey1->SetMBWidth(60);
    GSoftkey1->SetLblBgColor(GCLNAVY);
    GSoftkey1->SetLblFontColor(GCLWHITE);
    GSoftkey1->SetBtnFontColor(GCLBLACK);
    GSoftkey1->SetOnSoftKeyPress([this](GSoftkey *, int command) { GSoftkey1SoftKeyPress(command); });
    GSoftkey1->SetLevel(G_SOFT_LEVEL_INI);
    GSoftkey1->SetApplCmd(CmdWords1);
    GSoftkey1->SetSKeyMode(m_keyMode1);
    GSoftkey1->SetSoftkeys(QStringLiteral("TABWR01"));

    GMessageBar1 = new GMessageBar(this);
    GMessageBar1->setObjectName(QStringLiteral("GMessageBar1"));
    GMessageBar1->SetDRW(GDRW1);
    GMessageBar1->ResetBar();
}

void TGTabwrk::InitServices()
{
    LoadColourScheme(this, GDRW1, QString::fromLatin1(ModuleCode));

    QString caption;
    BuildWindowCaption(this, GDRW1, QString::fromLatin1(ModuleCode), G_MANDANT, G_USERNAME,
                       G_HOST_NAME, G_PORT, caption);
    setWindowTitle(caption);

    m_log = std::make_unique<GDSLog>();
    m_log->SetDRW(GDRW1);
    m_log->SetMsgBar(GMessageBar1);
    m_log->WriteLog(QStringLiteral("LOG"), QStringLiteral("START"), QString::fromLatin1(ModuleCode),
                    QStringLiteral("TGTabwrk.FormCreate"), QStringLiteral("Start qtb000"));
}

void TGTabwrk::Timer1Timer()
{
    GMessageBar1->UpdateClock();
}

void TGTabwrk::GSoftkey1SoftKeyPress(int command)
{
    for (const int level : kLevelCommands)
        if (command == level) {
            GSoftkey1->NextLevel();
            return;
        }
    // The other commands act on the table pages, which this window does not
    // hold yet.
}
