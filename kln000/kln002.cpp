#include "kln002.h"

#include "calendardates.h"
#include "gdsreadtables.h"
#include "holidaylabels.h"
#include "iweekday.h"
#include "reminders.h"

#include "gcaption.h"
#include "gdrw.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "gimagelist.h"
#include "gmessagebar.h"
#include "gsoftkey.h"
#include "guiservice.h"
#include "gvardefinition.h"
#include "gwindowstyle.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/os/clock.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

const QString TFKln002::CmdWords = QStringLiteral(
    "HILFE CALNEW-----,-----,CALNXTCALBCKPRINT DELETE-----,CALTDYCALGTOARWNXT"
    "CALAUFCALTERCALPRO-----,-----,-----,-----,-----,CALSYE-----,-----,ARWBCK");

const QString TFKln002::InitialKeyMode = QStringLiteral("000000010000000000000000000000000000");

namespace {

const QString kTable = QStringLiteral("STSK001");

QWidget *makePanel(QWidget *parent, const char *name, bool white)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    if (white) {
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, Qt::white);
        panel->setPalette(palette);
        panel->setAutoFillBackground(true);
    }
    return panel;
}

QString monthName(const QDate &date)
{
    return QLocale().monthName(date.month(), QLocale::LongFormat);
}

}  // namespace

TFKln002::TFKln002(QWidget *parent) : QMainWindow(parent), m_keyMode(InitialKeyMode)
{
    setObjectName(QStringLiteral("FKln002"));
    SysIniStart(this, QString::fromLatin1(ModuleCode));

    GDRW1 = new GDRW(this);
    GDRW1->setObjectName(QStringLiteral("GDRW1"));
    GDRW1->FieldSeparator = QStringLiteral(";");
    if (SysIniTerminateRequested())
        return;  // the start-up has said why; the message loop ends the program

    setMinimumSize(kMinWidth, kMinHeight);
    const QRect placed = MainWindowRect(kMinWidth, kMinHeight);
    setGeometry(placed);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    GDRW1->SetIniNames();
    GDRW1->SetActive(true);
    LoadColourScheme(this, GDRW1, QString::fromLatin1(ModuleCode));

    m_handler = std::make_unique<GExceptionHandlerGuard>(
        [this](const std::exception &error) { Application_Exception(error); });

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_workArea = new QWidget(central);
    m_workArea->setObjectName(QStringLiteral("WorkArea"));
    m_workArea->installEventFilter(this);
    layout->addWidget(m_workArea, 1);
    setCentralWidget(central);

    InitSoftkeys();
    layout->addWidget(m_msgBar);
    layout->addWidget(m_softkey);
    CreateHelpers();

    m_varServ->SetVariable(QStringLiteral("GVXAPATH_WORK"), G_PATH_WORK);
    m_varServ->SetVariable(QStringLiteral("GVXAPATH_LOCAL"), G_PATH_LOCAL);
    m_varServ->SetVariable(QStringLiteral("GVXAPATH_ICO"), G_PATH_ICO);

    m_softkey->resize(placed.width(), m_softkey->height());
    m_softkey->ArrangeKeys();
    layout->activate();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { m_msgBar->UpdateClock(); });
    Timer1->start();
}

TFKln002::~TFKln002()
{
    FormClose();
    if (GDRW1)
        GDRW1->SetActive(false);
}

void TFKln002::Application_Exception(const std::exception &error)
{
    ShowMessage(QString::fromUtf8(error.what()) + QStringLiteral("\r\n"));
}

void TFKln002::InitSoftkeys()
{
    m_images = new GImageList(this);
    m_images->SetDRW(GDRW1);
    m_images->LoadImages(QString::fromLatin1(ModuleCode));
    m_moonImages = new QObject(this);
    m_moonImages->setObjectName(QStringLiteral("ImageList1"));

    m_softkey = new GSoftkey(this);
    m_softkey->setObjectName(QStringLiteral("SFK_KLN"));
    m_softkey->SetDRW(GDRW1);
    m_softkey->SetCountButton(12);
    m_softkey->SetColumnButton(4);
    m_softkey->SetMBWidth(60);
    m_softkey->SetLblBgColor(GCLNAVY);
    m_softkey->SetOnSoftKeyPress([this](GSoftkey *, int command) { SFK_KLNSoftKeyPress(command); });
    m_softkey->SetOnKeyPress([this](GSoftkey *, int key) {
        if (key != 0)
            m_msgBar->ShowDate();
    });
    m_softkey->SetLevel(G_SOFT_LEVEL_INI);
    m_softkey->SetApplCmd(CmdWords);
    m_softkey->SetIMGList(m_images);
    m_softkey->SetSKeyMode(m_keyMode);
    m_softkey->SetSoftkeys(SoftkeySet());

    m_msgBar = new GMessageBar(this);
    m_msgBar->setObjectName(QStringLiteral("MSG_KLN"));
    m_msgBar->SetDRW(GDRW1);
    m_msgBar->ResetBar();
    m_msgBar->MSGTxt().ApplName = QStringLiteral("SCHEDULE");
}

void TFKln002::CreateHelpers()
{
    QString caption = QStringLiteral("KLN-WEEK");
    BuildWindowCaption(this, GDRW1, QString::fromLatin1(ModuleCode), G_MANDANT, G_USERNAME, G_HOST_NAME, G_PORT,
                       caption);
    setWindowTitle(caption);

    m_varServ = new GVARDefinition(this);
    m_varServ->SetDRW(GDRW1);
    m_varServ->SetMsgBar(m_msgBar);
    m_tables = new GDSReadTables(this);
    m_tables->SetDRW(GDRW1);
    // The week is read from the configured application database; what the
    // window deletes there goes there too, not to the reader's default alias.
    m_tables->Alias = G_DB_APPL;
    m_selected = nullptr;
    m_hlpFld = new GHLPFldList(this);
    m_hlpFld->SetDRW(GDRW1);
    m_hlpFld->SetVarServ(m_varServ);

    m_panLeft = makePanel(m_workArea, "PANLeft", true);
    m_panRight = makePanel(m_workArea, "PANRight", true);
    auto *headLine = new QFrame(m_panLeft);
    headLine->setObjectName(QStringLiteral("PANHeadLine"));
    headLine->setFrameStyle(QFrame::Panel | QFrame::Raised);
    headLine->setPalette(m_panLeft->palette());
    headLine->setAutoFillBackground(true);
    m_panHeadLine = headLine;
    m_lblMonthYear = new QLabel(m_panHeadLine);
    m_lblMonthYear->setObjectName(QStringLiteral("LblMonthYear"));
    QFont bold = m_lblMonthYear->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    m_lblMonthYear->setFont(bold);
    m_lblMonthYear->move(8, 8);
    m_lblKw = new QLabel(m_panHeadLine);
    m_lblKw->setObjectName(QStringLiteral("LblKw"));
    m_holidays = new HolidayLabels(m_panHeadLine);

    static const char *const names[] = {"PANDay1", "PANDay2", "PANDay3", "PANDay4",
                                        "PANDay5", "PANDay6", "PANDay7"};
    for (int i = 0; i < 7; ++i)
        m_dayPanels.append(makePanel(i < 3 ? m_panLeft : m_panRight, names[i], false));
}

bool TFKln002::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && m_firstActivation && !m_settingUp && GDRW1
        && GDRW1->Active()) {
        // Set up after the activation is done, so the window paints first.
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    }
    return handled;
}

void TFKln002::FormActivate()
{
    if (!m_firstActivation || m_settingUp || !GDRW1 || !GDRW1->Active())
        return;
    // Cleared however the set-up ends: after a failure the next activation
    // tries again.
    m_settingUp = true;
    const auto settingUp = qScopeGuard([this] { m_settingUp = false; });
    InitHeadLine();
    m_holidays->ListHolidaySets();
    m_softkey->SetSKeyMode(m_keyMode);
    CreateWeekDays();
    const QDate today = platform::os::today();
    FillWeek(today, today);
    LayoutWeek();
    m_firstActivation = false;
    CheckReminders(this, GDRW1);
}

void TFKln002::InitHeadLine()
{
    m_viewType = calvLong;
    m_lblKw->setText(GDRW1->GetMsgText(QStringLiteral("U0001WEEK")));
    m_lblKw->adjustSize();
    m_todayText = GDRW1->GetMsgText(QStringLiteral("U0001TODAY"));
    m_holidays->TakeConfiguredSets();
    m_holidays->StyleHolidayLabels(GDRW1);
    m_holidays->LoadNatRules();
    m_holidays->LoadIntRules();
}

void TFKln002::CreateWeekDays()
{
    // A set-up that failed after this step is repeated at the next
    // activation: the days made then serve again.
    if (!m_weekDays.isEmpty())
        return;
    for (QWidget *panel : std::as_const(m_dayPanels)) {
        auto *day = new IWeekDay(panel);
        day->SetDRW(GDRW1);
        day->SetTextToday(m_todayText);
        day->SetIMGList(m_images);
        day->SetMoonImageList(m_moonImages);
        day->SetDSRTS_Task(m_tables);
        day->OnDblClick = [this](IWeekDay *sender) { DayDblClick(sender); };
        day->OnDayClick = [this](QObject *sender, int &, QString &, QString &, QString &, QString &, QString &) {
            EntryClick(qobject_cast<IDayEntry *>(sender));
        };
        day->OnDayDblClick = [this](QObject *sender, int &persNr, QString &calTyp, QString &start,
                                    QString &typeClass, QString &structure, QString &) {
            EntryDblClick(qobject_cast<IDayEntry *>(sender), persNr, calTyp, start, typeClass, structure);
        };
        day->show();
        m_weekDays.append(day);
    }
}

bool TFKln002::eventFilter(QObject *watched, QEvent *event)
{
    // The work area gets its size from the window's layout after the window's
    // own resize: the week follows it.
    if (watched == m_workArea && event->type() == QEvent::Resize)
        LayoutWeek();
    return QMainWindow::eventFilter(watched, event);
}

void TFKln002::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    LayoutWeek();
}

void TFKln002::LayoutWeek()
{
    if (!m_panLeft)
        return;
    if (height() < kMinHeight || width() < kMinWidth)
        resize(std::max(width(), kMinWidth), std::max(height(), kMinHeight));
    m_halfWidth = width() / 2;
    m_rowHeight = (height() - m_softkey->height() - m_msgBar->height()) / 4;

    const int columnHeight = m_workArea->height();
    m_panLeft->setGeometry(0, 0, m_halfWidth, columnHeight);
    m_panRight->setGeometry(m_halfWidth, 0, m_workArea->width() - m_halfWidth, columnHeight);
    m_panHeadLine->setGeometry(0, 0, m_halfWidth, m_rowHeight);
    for (int i = 0; i < 7; ++i) {
        const int row = i < 3 ? i + 1 : i - 3;
        const int top = row * m_rowHeight;
        QWidget *column = i < 3 ? m_panLeft : m_panRight;
        // Wednesday and Sunday take the rest of their columns.
        const int rowHeight = (i == 2 || i == 6) ? std::max(column->height() - top, 0) : m_rowHeight;
        m_dayPanels.at(i)->setGeometry(0, top, column->width(), rowHeight);
    }

    const int headWidth = m_panHeadLine->width();
    m_lblKw->move(headWidth - 70, m_panHeadLine->height() - 25);
    m_holidays->PlaceLabels(headWidth);
    for (IWeekDay *day : std::as_const(m_weekDays)) {
        if (QWidget *panel = day->parentWidget())
            day->setGeometry(panel->rect());
        day->Relayout();
    }
}

QDate TFKln002::Monday() const
{
    return m_weekDays.isEmpty() ? QDate() : m_weekDays.first()->DateAct();
}

void TFKln002::FillWeek(const QDate &date)
{
    FillWeek(date, platform::os::today());
}

void TFKln002::FillWeek(const QDate &date, const QDate &today)
{
    if (!date.isValid())
        return;
    // Qt counts Monday 1 .. Sunday 7: a Sunday belongs to the Monday before.
    const QDate monday = date.addDays(1 - date.dayOfWeek());
    QDate day = monday;
    const bool whole = LoadDays([this, &day, &today](IWeekDay *weekDay) {
        weekDay->CalViewType = m_viewType;
        weekDay->TSTFtRulesNat = m_holidays->NatRules;
        weekDay->TSTFtRulesInt = m_holidays->IntRules;
        weekDay->FeiertagNat = m_holidays->LblFtNat()->text();
        weekDay->FeiertagNatState = m_holidays->LblFtNatBund()->text();
        weekDay->FeiertagInt = m_holidays->LblFtInt()->text();
        weekDay->FeiertagIntState = m_holidays->LblFtIntBund()->text();
        weekDay->SetDateAct(day, today);
        day = day.addDays(1);
        QCoreApplication::processEvents();
    });
    if (!whole)
        return;

    const QDate sunday = monday.addDays(6);
    QString text = monthName(monday) + QLatin1Char(' ') + QString::number(monday.year());
    if (monday.month() != sunday.month()) {
        if (monday.year() == sunday.year())
            text = monthName(monday) + QStringLiteral(" - ") + monthName(sunday) + QLatin1Char(' ')
                   + QString::number(monday.year());
        else
            text = monthName(monday) + QLatin1Char(' ') + QString::number(monday.year()) + QStringLiteral(" - ")
                   + monthName(sunday) + QLatin1Char(' ') + QString::number(sunday.year());
    }
    m_lblMonthYear->setText(text);
    m_lblMonthYear->adjustSize();
    m_lblKw->setText(QStringLiteral("Woche ") + QString::number(WeekOfYear(monday)));
    m_lblKw->adjustSize();
}

void TFKln002::SetDeleteMode(bool off)
{
    m_keyMode[kDeleteCommand - 1] = off ? QLatin1Char('1') : QLatin1Char('0');
    m_softkey->SetSKeyMode(m_keyMode);
}

void TFKln002::StepWeek(WeekStep step)
{
    m_selected = nullptr;
    SetDeleteMode(true);
    const QDate monday = Monday();
    const QDate today = platform::os::today();
    QDate date = today;
    if (step == WeekStep::Next && monday.isValid())
        date = monday.addDays(7);
    else if (step == WeekStep::Previous && monday.isValid())
        date = monday.addDays(-1);
    FillWeek(date, today);
    LayoutWeek();
}

void TFKln002::SFK_KLNSoftKeyPress(int command)
{
    // The days load with pending events processed; a command among them
    // would fill the days under the running load. (The bar keeps back its
    // keys while one of its own commands runs; the first week loads
    // outside any.)
    if (m_softkey->SoftAct() != SoftkeySet() || m_loadingDays > 0)
        return;
    m_holidays->HideChooser();
    switch (command) {
    case 1:
        ShowCalendarHelp();
        break;
    case 2:
        NewEntryToday();
        break;
    case 5:
        StepWeek(WeekStep::Next);
        break;
    case 6:
        StepWeek(WeekStep::Previous);
        break;
    case 7:
        PrintWeek();
        break;
    case 8:
        DeleteSelectedEntry();
        break;
    case 10:
        StepWeek(WeekStep::Today);
        break;
    case 11:
        GoToDate();
        break;
    case 12:
    case 24:
        m_softkey->NextLevel();
        break;
    case 13:
        ToggleEntryType(QStringLiteral("A"));
        break;
    case 14:
        ToggleEntryType(QStringLiteral("T"));
        break;
    case 15:
        ToggleEntryType(QStringLiteral("P"));
        break;
    case 21: {
        const QDate monday = Monday().isValid() ? Monday() : platform::os::today();
        m_holidays->ShowHolidayYear(monday.year(), GDRW1, m_varServ, m_hlpFld, [this] {
            m_softkey->SetLevel(0);
            m_softkey->SetSoftkeys(SoftkeySet());
            LayoutWeek();
        });
        break;
    }
    case 101:
        ShowFieldHelp();
        break;
    case 201:
        ShowContextHelp();
        break;
    default:
        break;
    }
}

void TFKln002::closeEvent(QCloseEvent *event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

void TFKln002::FormClose()
{
    if (Timer1)
        Timer1->stop();
    m_selected = nullptr;
    m_closed = true;
    if (m_loadingDays == 0)
        FreeWeekDays();
}

void TFKln002::FreeWeekDays()
{
    qDeleteAll(m_weekDays);
    m_weekDays.clear();
}

bool TFKln002::LoadDays(const std::function<void(IWeekDay *day)> &load)
{
    QPointer<TFKln002> self(this);
    ++m_loadingDays;
    const auto over = qScopeGuard([this, self] {
        if (self && --m_loadingDays == 0 && m_closed)
            FreeWeekDays();
    });
    for (IWeekDay *day : QList<IWeekDay *>(m_weekDays)) {
        load(day);
        if (!self || m_closed)
            return false;
    }
    return true;
}
