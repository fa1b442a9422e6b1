// The message bar over a real message table: each kind's caption and colour,
// numbered messages with placeholders, the hint of long messages, the date
// and the clock from a fixed clock, and the services that report into it.

#include "gmessagebar.h"

#include "gdsadmparam.h"
#include "lookinstallation.h"

#include "platform/os/clock.h"

#include <QLabel>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLocale>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

using looktest::LookInstallation;
using platform::os::FixedClock;

const QDateTime kMorning(QDate(2024, 5, 17), QTime(9, 5, 7));

class MessageBarTest : public LookInstallation {
protected:
    void SetUp() override
    {
        LookInstallation::SetUp();
        clock = std::make_unique<FixedClock>(kMorning);
        bar = std::make_unique<GMessageBar>();
        bar->SetDRW(drw.get());
    }
    void TearDown() override
    {
        bar.reset();
        clock.reset();
        LookInstallation::TearDown();
    }

    // The background every panel shows; invalid when they differ.
    QColor panelColour() const
    {
        const QColor first = bar->StatusPanel()->palette().color(QPalette::Window);
        for (const QLabel *panel : {bar->MessagePanel(), bar->ClockPanel()}) {
            if (panel->palette().color(QPalette::Window) != first)
                return QColor();
        }
        return first;
    }

    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<GMessageBar> bar;
};

TEST_F(MessageBarTest, NewBarShowsItsPlaceholdersInWhiteAndTheTime)
{
    EXPECT_EQ(bar->StatusPanel()->text(), "Status");
    EXPECT_EQ(bar->MessagePanel()->text(), "Message");
    EXPECT_EQ(bar->ClockPanel()->text(), "09:05:07");
    EXPECT_EQ(bar->MSGTxt().InfoText, "CLOCK");
    EXPECT_TRUE(bar->MsgReturn().isEmpty());
    EXPECT_EQ(bar->MPColor(), GCLWHITE);
    EXPECT_EQ(panelColour(), QColor(255, 255, 255));
    EXPECT_EQ(bar->height(), GMessageBar::kHeight);
    EXPECT_EQ(bar->StatusPanel()->width(), GMessageBar::kStatusWidth);
    EXPECT_EQ(bar->ClockPanel()->width(), GMessageBar::kClockWidth);
}

struct KindCase {
    GMSGStatus kind;
    const char *caption;  // the English captions of the medium's message table
    QColor colour;
};

TEST_F(MessageBarTest, EachKindShowsItsCaptionAndColour)
{
    const KindCase cases[] = {
        {msNone, "Message", QColor(255, 255, 255)},
        {msNachricht, "Message", QColor(0xF7, 0xEC, 0x6F)},  // $6FECF7
        {msInfo, "Information", QColor(0xF7, 0xEC, 0x6F)},
        {msWarnung, "Warning", QColor(0xFF, 0x59, 0x00)},  // $0059FF
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(int(c.kind));
        bar->ShowMessageInBar("Rows copied", 0, c.kind);
        EXPECT_EQ(bar->StatusPanel()->text(), c.caption);
        EXPECT_EQ(bar->MessagePanel()->text(), "Rows copied");
        EXPECT_EQ(panelColour(), c.colour);
        // Shown, then let go: the next message starts from nothing.
        EXPECT_EQ(bar->MSGTxt().Number, 0);
        EXPECT_TRUE(bar->MSGTxt().Text.isEmpty());
        EXPECT_TRUE(bar->MSGTxt().Caption.isEmpty());
    }
}

// Outside text is shown as it stands, also when it looks like markup: a
// rich-text label would show "<b>Kunde</b> <i>" as a bold word and drop the rest.
TEST_F(MessageBarTest, TextThatLooksLikeMarkupIsShownAsItStands)
{
    const QString text = QStringLiteral("<b>Kunde</b> <i>");
    bar->ShowMessageInBar(text, 0, msWarnung);
    EXPECT_EQ(bar->MessagePanel()->text(), text);
    for (const QLabel *panel : {bar->StatusPanel(), bar->MessagePanel()})
        EXPECT_EQ(panel->textFormat(), Qt::PlainText);
}

TEST_F(MessageBarTest, WarningColourGoesBackToWhiteWithTheNextPlainMessage)
{
    bar->ShowMessageInBar("Disk almost full", 0, msWarnung);
    ASSERT_EQ(panelColour(), QColor(0xFF, 0x59, 0x00));
    bar->ShowMessageInBar("Done", 0, msNone);
    EXPECT_EQ(panelColour(), QColor(255, 255, 255));
}

TEST_F(MessageBarTest, KindColoursFollowTheirFrameworkValues)
{
    MessageWarningColour = 0x00FF00;
    bar->ShowMessageInBar("Careful", 0, msWarnung);
    EXPECT_EQ(panelColour(), QColor(0, 255, 0));
}

TEST_F(MessageBarTest, NumberedMessageIsLookedUpAndItsPlaceholdersFilled)
{
    addMessage("M0000", "00017", "Table #0 has #1 rows");
    bar->MSGTxt().Values.AddValue(QStringLiteral("gtab000"));
    bar->MSGTxt().Values.AddValue(42);
    bar->ShowMessageInBar(QString(), 17, msInfo);
    EXPECT_EQ(bar->MessagePanel()->text(), "Table gtab000 has 42 rows");
    EXPECT_EQ(bar->StatusPanel()->text(), "Information");

    bar->ShowMessageInBar(QString(), 18, msInfo);
    EXPECT_EQ(bar->MessagePanel()->text(), "M0000/00018/01");
}

TEST_F(MessageBarTest, OtherGroupsGoThroughMSGTxtAndDisplayMessage)
{
    addMessage("U0001", "SAVED", "Saved");
    bar->MSGTxt().Group = "U0001";
    bar->MSGTxt().Number = 0;
    bar->MSGTxt().Text = "typed directly";
    bar->MSGTxt().Status = msInfo;
    bar->DisplayMessage();
    EXPECT_EQ(bar->MessagePanel()->text(), "typed directly");
}

// The hint of a long message shows its text as it stands: markup among the
// values and paths it carries is neither rendered nor followed.
TEST_F(MessageBarTest, TheHintShowsMarkupAsWritten)
{
    const QString text = QStringLiteral("Rec:1--<img src=\"/etc/hostname\"><a href=\"http://example.invalid/\">x</a> ")
                             .leftJustified(90, QLatin1Char('.'));
    ASSERT_TRUE(Qt::mightBeRichText(text));
    bar->ShowMessageInBar(text, 0, msNone);
    bar->show();
    QLabel *panel = bar->MessagePanel();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), panel->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(panel, &help);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), Qt::convertFromPlainText(text, Qt::WhiteSpacePre));
    QToolTip::hideText();
}

TEST_F(MessageBarTest, LongOrMultiLineMessagesBecomeTheHint)
{
    const QString exactly75(75, QLatin1Char('x'));
    bar->ShowMessageInBar(exactly75, 0, msNone);
    EXPECT_FALSE(bar->ShowHint());
    EXPECT_TRUE(bar->MessagePanel()->toolTip().isEmpty());
    // The length counts characters: one outside the BMP is one of the 75.
    const QString astral75 = QString(74, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F600", 1);
    ASSERT_EQ(astral75.size(), 76);
    bar->ShowMessageInBar(astral75, 0, msNone);
    EXPECT_FALSE(bar->ShowHint());
    EXPECT_TRUE(bar->MessagePanel()->toolTip().isEmpty());

    const QString long76(76, QLatin1Char('y'));
    bar->ShowMessageInBar(long76, 0, msNone);
    EXPECT_TRUE(bar->ShowHint());
    EXPECT_EQ(bar->MessagePanel()->toolTip(), long76);

    // A later shorter message leaves the hint in place.
    bar->ShowMessageInBar("short", 0, msNone);
    EXPECT_EQ(bar->MessagePanel()->toolTip(), long76);

    bar->ShowMessageInBar("one\r\ntwo", 0, msNone);
    EXPECT_EQ(bar->MessagePanel()->toolTip(), "one\r\ntwo");
}

TEST_F(MessageBarTest, LongMessagesDoNotWidenTheWindow)
{
    // The message panel wanted its text's width: a long message made the
    // window that lays out the bar thousands of pixels wide.
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *own = new GMessageBar(&form);
    own->SetDRW(drw.get());
    layout->addWidget(own);
    form.resize(600, 100);
    form.show();
    QCoreApplication::processEvents();
    const int minimum = form.minimumSizeHint().width();
    const struct {
        const char *what;
        QString text;
    } cases[] = {
        {"a long message", QString(500, QLatin1Char('x'))},
        {"a long message of words", QStringLiteral("The statement failed: ").repeated(20)},
        {"a long message of several lines", QStringLiteral("The statement failed\r\n").repeated(20)},
    };
    for (const auto &c : cases) {
        own->ShowMessageInBar(c.text, 0, msWarnung);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.width(), 600) << c.what;
        EXPECT_EQ(form.minimumSizeHint().width(), minimum) << c.what;
        EXPECT_EQ(own->MessagePanel()->text(), c.text) << c.what;
        EXPECT_EQ(own->MessagePanel()->toolTip(), c.text) << c.what << ": the whole text is the hint";
        EXPECT_GT(own->MessagePanel()->width(), 300) << c.what << ": the panel keeps the bar's room";
    }
}

TEST_F(MessageBarTest, DateAndClockShowTheFixedClocksMoment)
{
    bar->ResetBar();
    const QLocale locale = QLocale::system();
    EXPECT_EQ(bar->StatusPanel()->text(), QLatin1Char(' ') + locale.dayName(5, QLocale::LongFormat));
    EXPECT_EQ(bar->MessagePanel()->text(),
              QStringLiteral(" 17. %1, 2024").arg(locale.monthName(5, QLocale::LongFormat)));
    EXPECT_EQ(bar->ClockPanel()->text(), "09:05:07");
    EXPECT_EQ(G_DATE_TDY_DAY, 17);
    EXPECT_EQ(G_DATE_TDY_DAYWEEK, 6);  // a Friday, counted from Sunday 1
    EXPECT_EQ(panelColour(), QColor(255, 255, 255));

    // Messages leave the clock panel alone; only UpdateClock and ShowDate move it.
    platform::os::setFixedNow(QDateTime(QDate(2024, 5, 17), QTime(9, 6, 0)));
    bar->ShowMessageInBar("Working", 0, msInfo);
    EXPECT_EQ(bar->ClockPanel()->text(), "09:05:07");
    bar->UpdateClock();
    EXPECT_EQ(bar->ClockPanel()->text(), "09:06:00");
    platform::os::setFixedNow(QDateTime(QDate(2024, 5, 18), QTime(0, 0, 1)));
    bar->ShowDate();
    EXPECT_EQ(bar->ClockPanel()->text(), "00:00:01");
    EXPECT_EQ(bar->MessagePanel()->text(),
              QStringLiteral(" 18. %1, 2024").arg(locale.monthName(5, QLocale::LongFormat)));
}

// The clock moves on by a millisecond at each reading and passes midnight
// at some point of ShowDate: the day shown is the day of the today values.
TEST_F(MessageBarTest, TheDateShownAsTheDayTurnsIsTheTodayValuesDay)
{
    const QDateTime midnight(QDate(2024, 5, 18), QTime(0, 0));
    for (int before = 1; before <= 5; ++before) {
        const platform::os::TickingClock ticking(midnight.addMSecs(-before), 1);
        bar->ShowDate();
        EXPECT_TRUE(bar->MessagePanel()->text().startsWith(QStringLiteral(" %1. ").arg(G_DATE_TDY_DAY)))
            << before << " ms before: " << bar->MessagePanel()->text().toStdString() << " " << G_DATE_TDY_DAY;
    }
}

TEST_F(MessageBarTest, ResetBarTakesTheSchemesBarColour)
{
    GCLMSGBARBG = 0x123456;
    bar->ResetBar();
    EXPECT_EQ(bar->MPColor(), GColor(0x123456));
}

TEST_F(MessageBarTest, ParameterStoreReportsAFailedWriteIntoTheBar)
{
    GDSAdmParam store;
    store.SetMsgBar(bar.get());  // a store without reader/writer cannot write
    store.Verwend = "001001";
    store.Master = "FORMSTYLE";
    EXPECT_FALSE(store.WriteParamRecord(0));
    EXPECT_FALSE(bar->MessagePanel()->text().isEmpty());
    EXPECT_EQ(bar->StatusPanel()->text(), "Warning");
    EXPECT_EQ(panelColour(), QColor(0xFF, 0x59, 0x00));
}

TEST_F(MessageBarTest, WritersHandTheirKeyValuesToTheCurrentMessage)
{
    GValues values;
    values.AddValue(QStringLiteral("PG050"));
    values.AddValue(7);
    GMessageSink &sink = *bar;
    sink.SetFieldValues(values);
    ASSERT_EQ(bar->MSGTxt().FieldValues.Count(), 2);
    EXPECT_EQ(bar->MSGTxt().FieldValues.GetValue(1).toInt(), 7);
}

}  // namespace
