// The selector driven by mouse and keys together: typing into the call
// name, the month calendar switched on and off by its soft key, clicks on
// its days and Up, Down and Enter on either, checked step by step against
// what the window should then show and start.

#include "tgfrm_mnx.h"

#include "ginputreal.h"
#include "gmsgproc.h"
#include "gmsgwin.h"
#include "gsoftkey.h"
#include "savedframeworkvalues.h"
#include "testinstallation.h"

#include <QAbstractItemView>
#include "mixedinput.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <random>

namespace {

using mixedinput::focused;

class SelectorMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedRunner = SetMsgWinRunner([this](GMsgWin &message) {
            questions.append(message.MsgTxt()->Text);
            message.SetMsgResult(1);
        });
    }
    void TearDown() override
    {
        window.reset();
        SetMsgWinRunner(savedRunner);
    }

    TGFRM_MNX &open()
    {
        window = std::make_unique<TGFRM_MNX>();
        window->SetProcessStarter([this](const QString &line) {
            started.append(line);
            return true;
        });
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        return *window;
    }

    QAbstractItemView *days() const { return window->MonthCalendar1()->findChild<QAbstractItemView *>(); }

    SavedFrameworkValues saved;
    TestInstallation installation;
    std::unique_ptr<TGFRM_MNX> window;
    QStringList started;
    QStringList questions;

private:
    GMsgWinRunner savedRunner;
};

}  // namespace

// With the month calendar shown, Up, Down and Enter move in the calendar:
// the call name typed before is neither started nor recalled, the input
// line stays hidden, and it comes back with its text when the calendar is
// switched off.
TEST_F(SelectorMouse, TheKeysOfTheShownCalendarLeaveTheCallNameAlone)
{
    TGFRM_MNX &w = open();
    ASSERT_EQ(focused(), w.Ipr());
    QTest::keyClicks(focused(), "notepad");
    QTest::mouseClick(w.SFK_MNX()->Key(9), Qt::LeftButton);
    QTest::mouseClick(days()->viewport(), Qt::LeftButton, {}, days()->viewport()->rect().center());
    QCoreApplication::processEvents();
    const QDate clicked = w.MonthCalendar1()->selectedDate();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}) {
        QTest::keyClick(focused(), key);
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.Ipr()->isVisible()) << key;
        EXPECT_EQ(focused(), days()) << key;
    }
    EXPECT_EQ(w.MonthCalendar1()->selectedDate(), clicked.addDays(7));
    EXPECT_TRUE(started.isEmpty()) << started.join(" | ").toStdString();
    QTest::mouseClick(w.SFK_MNX()->Key(9), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.Ipr()->isVisible());
    EXPECT_EQ(focused(), w.Ipr());
    EXPECT_EQ(w.Ipr()->text(), "notepad");
}

// The window activated again (back from another window, the help or the
// administration) while the month calendar is shown keeps the input line
// hidden under it; switched off, the calendar gives the line back.
TEST_F(SelectorMouse, AnActivationWhileTheCalendarIsShownKeepsTheInputLineHidden)
{
    TGFRM_MNX &w = open();
    QTest::keyClicks(focused(), "notepad");
    QTest::mouseClick(w.SFK_MNX()->Key(9), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_FALSE(w.Ipr()->isVisible());
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.MonthCalendar1()->isVisible());
    EXPECT_FALSE(w.Ipr()->isVisible());
    QTest::mouseClick(w.SFK_MNX()->Key(9), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.Ipr()->isVisible());
    EXPECT_EQ(focused(), w.Ipr());
}

// Random runs of typing, the calendar's soft key, clicks on its days and
// Up, Down and Enter; nothing is called, as Enter comes only in the
// calendar or on an empty call name.
TEST_F(SelectorMouse, MixedClicksAndKeysKeepTheCallNameAndTheCalendarApart)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        TGFRM_MNX &w = open();
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        QString typed;
        QString remembered;  // what Up and Down put back
        bool calendar = false;
        QDate date = w.MonthCalendar1()->selectedDate();
        QStringList steps;
        for (int step = 0; step < 40; ++step) {
            QString done;
            switch (pick(5)) {
            case 0: {
                if (calendar)
                    break;
                const QString text = QString(QChar('a' + pick(26))) + QChar('a' + pick(26));
                done = QStringLiteral("type ") + text;
                QTest::keyClick(focused(), Qt::Key_End);
                QTest::keyClicks(focused(), text);
                typed += text;
                break;
            }
            case 1:
                done = QStringLiteral("soft key 9");
                QTest::mouseClick(w.SFK_MNX()->Key(9), Qt::LeftButton);
                calendar = !calendar;
                break;
            case 2: {
                if (!calendar)
                    break;
                done = QStringLiteral("click a day");
                const QRect area = days()->viewport()->rect();
                const QPoint at(area.width() * (2 + pick(5)) / 8, area.height() * (3 + pick(4)) / 8);
                QTest::mouseClick(days()->viewport(), Qt::LeftButton, {}, at);
                QCoreApplication::processEvents();
                date = w.MonthCalendar1()->selectedDate();
                break;
            }
            case 3: {
                const bool down = pick(2) == 0;
                done = down ? QStringLiteral("down") : QStringLiteral("up");
                QTest::keyClick(focused(), down ? Qt::Key_Down : Qt::Key_Up);
                if (calendar)
                    date = date.addDays(down ? 7 : -7);
                else
                    typed = remembered;
                break;
            }
            case 4:
                if (!calendar && !typed.isEmpty())
                    break;
                done = QStringLiteral("enter");
                QTest::keyClick(focused(), Qt::Key_Return);
                if (!calendar)
                    remembered = typed;
                break;
            }
            if (!mixedinput::endStep(steps, done))
                continue;
            const std::string trail = mixedinput::trail(seed, steps).toStdString();
            ASSERT_EQ(w.MonthCalendar1()->isVisible(), calendar) << trail;
            ASSERT_EQ(w.Ipr()->isVisible(), !calendar) << trail;
            ASSERT_EQ(focused(), calendar ? static_cast<QWidget *>(days()) : w.Ipr()) << trail;
            ASSERT_EQ(w.Ipr()->text(), typed) << trail;
            ASSERT_EQ(w.MonthCalendar1()->selectedDate(), date) << trail;
            ASSERT_TRUE(started.isEmpty()) << trail;
        }
        ASSERT_TRUE(questions.isEmpty()) << questions.join(" | ").toStdString();
    }
}
