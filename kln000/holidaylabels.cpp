#include "holidaylabels.h"

#include "holidaysets.h"

#include "gdrw.h"
#include "gerrors.h"
#include "gexceptionhandler.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "ubasini.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

namespace {

constexpr int kChooserWidth = 100;
constexpr int kLabelOffset = 110;  // from the head line's right edge

void styleLabel(QLabel *label, int top, const QColor &colour)
{
    QFont font = label->font();
    font.setPointSize(4);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->move(label->x(), top);
    label->adjustSize();
}

}  // namespace

HolidayLabels::HolidayLabels(QWidget *headLine)
    : QObject(headLine),
      m_headLine(headLine),
      m_lblFtNat(new QLabel(headLine)),
      m_lblFtNatBund(new QLabel(headLine)),
      m_lblFtInt(new QLabel(headLine)),
      m_lblFtIntBund(new QLabel(headLine)),
      m_chooser(new QComboBox(headLine))
{
    m_lblFtNat->setObjectName(QStringLiteral("LblFtNat"));
    m_lblFtNatBund->setObjectName(QStringLiteral("LblFtNatBund"));
    m_lblFtInt->setObjectName(QStringLiteral("LblFtInt"));
    m_lblFtIntBund->setObjectName(QStringLiteral("LblFtIntBund"));
    for (QLabel *label : {m_lblFtNat, m_lblFtNatBund, m_lblFtInt, m_lblFtIntBund})
        label->installEventFilter(this);
    m_chooser->setFrame(false);
    m_chooser->hide();
    connect(m_chooser, &QComboBox::activated, this, [this] {
        if (m_onChange)
            (this->*m_onChange)();
    });
}

HolidayLabels::~HolidayLabels() = default;

void HolidayLabels::TakeConfiguredSets()
{
    m_lblFtNat->setText(HOL_NAT);
    m_lblFtNatBund->setText(HOL_NATSTATE);
    m_lblFtInt->setText(HOL_INT);
    m_lblFtIntBund->setText(HOL_INTSTATE);
    for (QLabel *label : {m_lblFtNat, m_lblFtNatBund, m_lblFtInt, m_lblFtIntBund})
        label->adjustSize();
}

void HolidayLabels::StyleHolidayLabels(GDRW *drw)
{
    styleLabel(m_lblFtNat, 2, QColor(0xFF, 0x00, 0x00));      // red
    styleLabel(m_lblFtNatBund, 16, QColor(0x80, 0x00, 0x80));  // purple
    styleLabel(m_lblFtInt, 30, QColor(0x00, 0x80, 0x00));      // green
    styleLabel(m_lblFtIntBund, 44, QColor(0x80, 0x80, 0x00));  // olive
    if (!drw)
        return;
    m_lblFtNat->setToolTip(drw->GetMsgText(QStringLiteral("T0000NATIONAL")));
    m_lblFtNatBund->setToolTip(drw->GetMsgText(QStringLiteral("T0000NATIONALBUND")));
    m_lblFtInt->setToolTip(drw->GetMsgText(QStringLiteral("T0000INTERNATIONAL")));
    m_lblFtIntBund->setToolTip(drw->GetMsgText(QStringLiteral("T0000INTERNATIONALBUND")));
}

void HolidayLabels::PlaceLabels(int headLineWidth)
{
    for (QLabel *label : {m_lblFtNat, m_lblFtNatBund, m_lblFtInt, m_lblFtIntBund})
        label->move(headLineWidth - kLabelOffset, label->y());
}

void HolidayLabels::ListHolidaySets()
{
    // Listed anew, so a repeated set-up offers each set once.
    SetNames.clear();
    ::ListHolidaySets(SetNames);
}

void HolidayLabels::loadGuarded(const QString &setName, QStringList &states, QStringList &rules)
{
    try {
        LoadHolidayRules(setName, states, rules);
    } catch (const GAbort &) {
        // The text file has shown its error already.
    } catch (const std::exception &e) {
        HandleException(e);
    }
}

void HolidayLabels::LoadNatRules()
{
    loadGuarded(m_lblFtNat->text(), NatStates, NatRules);
}

void HolidayLabels::LoadIntRules()
{
    loadGuarded(m_lblFtInt->text(), IntStates, IntRules);
}

bool HolidayLabels::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_lblFtNat)
            LblFtNatClick();
        else if (watched == m_lblFtNatBund)
            LblFtNatBundClick();
        else if (watched == m_lblFtInt)
            LblFtIntClick();
        else if (watched == m_lblFtIntBund)
            LblFtIntBundClick();
    }
    return QObject::eventFilter(watched, event);
}

void HolidayLabels::openChooser(QLabel *label, const QStringList &items, Handler onChange)
{
    m_onChange = nullptr;
    m_chooser->clear();
    m_chooser->addItems(items);
    m_chooser->setFont(label->font());
    m_chooser->setGeometry(label->x(), label->y(), kChooserWidth, m_chooser->sizeHint().height());
    m_chooser->setCurrentIndex(items.isEmpty() ? -1 : 0);
    m_onChange = onChange;
    m_chooser->show();
    m_chooser->raise();
}

void HolidayLabels::HideChooser()
{
    m_onChange = nullptr;
    m_chooser->hide();
}

void HolidayLabels::LblFtNatClick()
{
    openChooser(m_lblFtNat, SetNames, &HolidayLabels::NatSetChange);
}

void HolidayLabels::LblFtNatBundClick()
{
    openChooser(m_lblFtNatBund, NatStates, &HolidayLabels::NatStateChange);
}

void HolidayLabels::LblFtIntClick()
{
    openChooser(m_lblFtInt, SetNames, &HolidayLabels::IntSetChange);
}

void HolidayLabels::LblFtIntBundClick()
{
    openChooser(m_lblFtIntBund, IntStates, &HolidayLabels::IntStateChange);
}

// A failure before the chooser is hidden leaves it open until the next
// soft key; the error goes to the window's handler.
void HolidayLabels::chooseSet(QLabel *setLabel, QLabel *stateLabel, QStringList &states, QStringList &rules)
{
    try {
        if (m_chooser->currentIndex() >= 0)
            setLabel->setText(m_chooser->currentText());
        LoadHolidayRules(setLabel->text(), states, rules);
        if (states.isEmpty()) {
            throw GIndexError(QStringLiteral("The holiday set \"%1\" names no state").arg(setLabel->text()));
        }
        stateLabel->setText(states.first());
        stateLabel->adjustSize();
        setLabel->adjustSize();
    } catch (const GAbort &) {
        return;
    } catch (const std::exception &e) {
        HandleException(e);
        return;
    }
    HideChooser();
    loadGuarded(setLabel->text(), states, rules);
}

void HolidayLabels::NatSetChange()
{
    chooseSet(m_lblFtNat, m_lblFtNatBund, NatStates, NatRules);
}

void HolidayLabels::IntSetChange()
{
    chooseSet(m_lblFtInt, m_lblFtIntBund, IntStates, IntRules);
}

void HolidayLabels::NatStateChange()
{
    if (m_chooser->currentIndex() >= 0) {
        m_lblFtNatBund->setText(m_chooser->currentText());
        m_lblFtNatBund->adjustSize();
    }
    HideChooser();
    LoadNatRules();
}

void HolidayLabels::IntStateChange()
{
    if (m_chooser->currentIndex() >= 0) {
        m_lblFtIntBund->setText(m_chooser->currentText());
        m_lblFtIntBund->adjustSize();
    }
    HideChooser();
    LoadIntRules();
    m_lblFtIntBund->show();
}

void HolidayLabels::ShowHolidayYear(int year, GDRW *drw, GVARDefinition *varServ, GHLPFldList *helpList,
                                    const std::function<void()> &afterwards)
{
    const QString setName = m_lblFtNat->text();
    const QStringList lines = HolidayYearLines(NatRules, NatStates, year);

    if (helpList) {
        helpList->Verwend = QStringLiteral("HLP02");
        helpList->Master = QStringLiteral("KLNANNI");
        helpList->Slave = QStringLiteral("ANNIONE");
        helpList->LoadFieldHelp();
        if (helpList->HlpType() == hlptList)
            helpList->HlpValList.AssignStrings(&lines);
    }

    {
        GHLPView view(m_headLine ? m_headLine->window() : nullptr);
        view.SetDRW(drw);
        view.SetVarServ(varServ);
        const QString title = drw ? drw->GetMsgText(QStringLiteral("T0000JAHRESTAGE")) : QString();
        view.HeadLineExtern = title + QStringLiteral("  ") + QString::number(year) + QStringLiteral("  ") + setName;
        GHLPParams &params = view.HLPParams();
        params.Source = seSysVal;
        params.PrtVerwend = QStringLiteral("006000");
        params.PrtMaster = QStringLiteral("PRTHELP");
        params.PrtMasterDef = QStringLiteral("PRTHELP");
        params.PrtSlave = QStringLiteral("FT") + setName.toUpper();
        view.SetHlpList(helpList);
        view.SetHlpType(helpList ? helpList->HlpType() : hlptNo);
        view.MsgArg = QStringLiteral("KLNANI");
        view.PrepareHelp();
        view.ExecuteHelp();
    }
    if (afterwards)
        afterwards();
}
