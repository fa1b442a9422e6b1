// Holiday set files in a local path of their own: the set names offered,
// loading a set's states and rules, the year list, and the head-line labels
// with their choosers.

#include "holidaylabels.h"
#include "holidaysets.h"

#include "gerrors.h"
#include "guiservice.h"
#include "ubasini.h"

#include "platform/os/paths.h"
#include "localtimezone.h"
#include "tempdir.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list.at(i).toStdString() << '"';
    *os << '}';
}

namespace {

const QByteArray kGerman = "STATES=BY;NW;BE;\r\n"
                           "NAME=Neujahr;DATE=01.01\r\n"
                           "NAME=Karfreitag;EASTER-2\r\n"
                           "NAME=Fronleichnam;STATE=BY,NW;EASTER+60\r\n"
                           "NAME=Buss- und Bettag;STATE=BY;DATE=11.23;DAYWEEK=-04\r\n"
                           "NAME=1. Weihnachtstag;TYP=S;DATE=12.25";
const QByteArray kSwiss = "STATES=ZH;BE;\r\nNAME=Bundesfeier;DATE=08.01\r\n";

class HolidaySetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedPath = G_PATH_LOCAL;
        G_PATH_LOCAL = platform::os::windowsPath(dir.path()) + QLatin1Char('\\');
        dir.write(QStringLiteral("lib/klnDE.txt"), kGerman);
        dir.write(QStringLiteral("lib/klnCH.txt"), kSwiss);
        testUi()->clear();
    }
    void TearDown() override
    {
        G_PATH_LOCAL = m_savedPath;
        testUi()->clear();
    }

    TestDir dir;
    QString m_savedPath;
};

}  // namespace

TEST_F(HolidaySetsTest, FileNameFollowsTheLocalPath)
{
    EXPECT_EQ(HolidaySetFileName(QStringLiteral("DE")), G_PATH_LOCAL + QStringLiteral("lib\\klnDE.txt"));
}

TEST_F(HolidaySetsTest, StatesLineLosesMarkerAndLastCharacter)
{
    EXPECT_EQ(HolidaySetStates(QStringLiteral("STATES=BY;NW;BE;")), (QStringList{"BY", "NW", "BE"}));
    // The last character goes whatever it is.
    EXPECT_EQ(HolidaySetStates(QStringLiteral("STATES=BY;NW")), (QStringList{"BY", "N"}));
    EXPECT_TRUE(HolidaySetStates(QStringLiteral("STATES=")).isEmpty());
}

TEST_F(HolidaySetsTest, SetNamesComeSortedFromTheKlnTextFiles)
{
    dir.write(QStringLiteral("lib/kln.txt"), "");
    dir.write(QStringLiteral("lib/KLNat.TXT"), "");
    dir.write(QStringLiteral("lib/klnFR.old.txt"), "");
    dir.write(QStringLiteral("lib/klnIT.doc"), "");
    dir.write(QStringLiteral("lib/other.txt"), "");
    dir.write(QStringLiteral("lib/gen006.ggg"), "");
    QStringList names{QStringLiteral("ZZ")};
    ListHolidaySets(names);
    // Appended to what the list held, then sorted; the bare prefix gives "".
    EXPECT_EQ(names, (QStringList{"", "at", "CH", "DE", "FR", "ZZ"}));
}

TEST_F(HolidaySetsTest, LoadingTakesEveryLineAndTheStates)
{
    QStringList states{QStringLiteral("old")};
    QStringList rules{QStringLiteral("old rule")};
    LoadHolidayRules(QStringLiteral("DE"), states, rules);
    EXPECT_EQ(states, (QStringList{"BY", "NW", "BE"}));
    ASSERT_EQ(rules.size(), 6);
    EXPECT_EQ(rules.first(), QStringLiteral("STATES=BY;NW;BE;"));
    // The last line counts though no line break ends it.
    EXPECT_EQ(rules.last(), QStringLiteral("NAME=1. Weihnachtstag;TYP=S;DATE=12.25"));
    EXPECT_TRUE(testUi()->requests().isEmpty());
}

TEST_F(HolidaySetsTest, SetWithoutStatesLineKeepsTheStates)
{
    dir.write(QStringLiteral("lib/klnXX.txt"), "NAME=Neujahr;DATE=01.01\r\n");
    QStringList states{QStringLiteral("BY")};
    QStringList rules;
    LoadHolidayRules(QStringLiteral("XX"), states, rules);
    EXPECT_EQ(states, QStringList{"BY"});
    EXPECT_EQ(rules, QStringList{"NAME=Neujahr;DATE=01.01"});
}

TEST_F(HolidaySetsTest, MissingSetShowsTheFileErrorAndLeavesNoRules)
{
    QStringList states{QStringLiteral("BY")};
    QStringList rules{QStringLiteral("old rule")};
    EXPECT_THROW(LoadHolidayRules(QStringLiteral("NONE"), states, rules), GAbort);
    EXPECT_TRUE(rules.isEmpty());
    EXPECT_EQ(states, QStringList{"BY"});
    ASSERT_EQ(testUi()->requests().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().first().contains(QStringLiteral("klnNONE.txt")));
}

TEST_F(HolidaySetsTest, YearListMarksTheStatesOfEachRule)
{
    QStringList states;
    QStringList rules;
    LoadHolidayRules(QStringLiteral("DE"), states, rules);
    const QStringList lines = HolidayYearLines(rules, states, 2025);
    EXPECT_EQ(lines, (QStringList{
                         "DAtum%%Beschr%%BY%%NW%%BE",
                         // The STATES line is evaluated like a rule: no name, day 0.
                         "2024.12.31%%%%Y%%Y%%Y",
                         "2025.01.01%%Neujahr%%Y%%Y%%Y",
                         "2025.04.18%%Karfreitag%%Y%%Y%%Y",
                         "2025.06.19%%Fronleichnam%%Y%%Y%%--",
                         "2025.11.19%%Buss- und Bettag%%Y%%--%%--",
                         "2025.12.25%%1. Weihnachtstag%%Y%%Y%%Y",
                     }));
}

TEST_F(HolidaySetsTest, YearListCarriesNameAndDayOverLines)
{
    // A line without a name keeps the one before; without a formula the day.
    const QStringList rules{QStringLiteral("NAME=Neujahr;DATE=01.01"), QStringLiteral("DATE=01.06"),
                            QStringLiteral("NAME=Alone")};
    EXPECT_EQ(HolidayYearLines(rules, {}, 2026),
              (QStringList{"DAtum%%Beschr", "2026.01.01%%Neujahr", "2026.01.06%%Alone", "2026.01.06%%Neujahr"}));
}

TEST_F(HolidaySetsTest, YearListGivesNoDateToADayBeyondEveryDate)
{
    // Formulas can give days far beyond any date, either way.
    const QStringList rules{QStringLiteral("NAME=Far;EASTER*100000000000000000000"),
                            QStringLiteral("NAME=Before;EASTER*(0-100000000000000000000)"),
                            QStringLiteral("NAME=Neujahr;DATE=01.01")};
    EXPECT_EQ(HolidayYearLines(rules, {QStringLiteral("BY")}, 2026),
              (QStringList{"DAtum%%Beschr%%BY", "%%Before%%Y", "%%Far%%Y", "2026.01.01%%Neujahr%%Y"}));
}

TEST_F(HolidaySetsTest, YearListDatesADayWithoutMidnight)
{
    // Havana puts its clocks forward at midnight: 14 March 2027 has no 00:00.
    {
        const LocalTimeZone havana("America/Havana");
        const QStringList rules{QStringLiteral("NAME=Sunday;DATE=03.14")};
        EXPECT_EQ(HolidayYearLines(rules, {}, 2027), (QStringList{"DAtum%%Beschr", "2027.03.14%%Sunday"}));
    }
    // Samoa skipped 30 December 2011 whole.
    const LocalTimeZone apia("Pacific/Apia");
    const QStringList rules{QStringLiteral("NAME=Skipped;DATE=12.30")};
    EXPECT_EQ(HolidayYearLines(rules, {}, 2011), (QStringList{"DAtum%%Beschr", "2011.12.30%%Skipped"}));
}

namespace {

class HolidayLabelsTest : public HolidaySetsTest {
protected:
    void SetUp() override
    {
        HolidaySetsTest::SetUp();
        headLine = std::make_unique<QWidget>();
        headLine->resize(380, 160);
        labels = new HolidayLabels(headLine.get());
        labels->LblFtNat()->setText(QStringLiteral("DE"));
        labels->LblFtNatBund()->setText(QStringLiteral("NW"));
        labels->LblFtInt()->setText(QStringLiteral("CH"));
        labels->LblFtIntBund()->setText(QStringLiteral("ZH"));
        labels->StyleHolidayLabels(nullptr);
        labels->PlaceLabels(headLine->width());
        labels->ListHolidaySets();
        labels->LoadNatRules();
        labels->LoadIntRules();
        headLine->show();
    }

    void choose(const QString &item)
    {
        QComboBox *box = labels->Chooser();
        const int index = box->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    std::unique_ptr<QWidget> headLine;
    HolidayLabels *labels = nullptr;  // a child of the head line
};

}  // namespace

TEST_F(HolidayLabelsTest, LabelsAreStackedAtTheRightOfTheHeadLine)
{
    const QLabel *stack[] = {labels->LblFtNat(), labels->LblFtNatBund(), labels->LblFtInt(),
                             labels->LblFtIntBund()};
    const int tops[] = {2, 16, 30, 44};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(stack[i]->y(), tops[i]);
        EXPECT_EQ(stack[i]->x(), 380 - 110);
    }
    EXPECT_EQ(labels->LblFtNat()->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_EQ(labels->LblFtIntBund()->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0));
    EXPECT_EQ(labels->NatStates, (QStringList{"BY", "NW", "BE"}));
    EXPECT_EQ(labels->IntStates, (QStringList{"ZH", "BE"}));
    EXPECT_FALSE(labels->Chooser()->isVisible());
}

TEST_F(HolidayLabelsTest, ChoosingAnotherNationalSetTakesItsFirstState)
{
    labels->LblFtNatClick();
    QComboBox *box = labels->Chooser();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(box->pos(), labels->LblFtNat()->pos());
    EXPECT_EQ(box->width(), 100);

    choose(QStringLiteral("CH"));
    EXPECT_EQ(labels->LblFtNat()->text(), QStringLiteral("CH"));
    EXPECT_EQ(labels->LblFtNatBund()->text(), QStringLiteral("ZH"));
    EXPECT_EQ(labels->NatStates, (QStringList{"ZH", "BE"}));
    EXPECT_EQ(labels->NatRules.size(), 2);
    EXPECT_FALSE(box->isVisible());
    // The international set stays as it was.
    EXPECT_EQ(labels->LblFtInt()->text(), QStringLiteral("CH"));
    EXPECT_EQ(labels->IntRules.size(), 2);
}

TEST_F(HolidayLabelsTest, ChoosingAStateKeepsTheSet)
{
    labels->LblFtNatBundClick();
    EXPECT_EQ(labels->Chooser()->count(), 3);
    choose(QStringLiteral("BE"));
    EXPECT_EQ(labels->LblFtNatBund()->text(), QStringLiteral("BE"));
    EXPECT_EQ(labels->LblFtNat()->text(), QStringLiteral("DE"));
    EXPECT_FALSE(labels->Chooser()->isVisible());

    labels->LblFtIntBund()->hide();
    labels->LblFtIntBundClick();
    choose(QStringLiteral("BE"));
    EXPECT_EQ(labels->LblFtIntBund()->text(), QStringLiteral("BE"));
    EXPECT_TRUE(labels->LblFtIntBund()->isVisible());
}

TEST_F(HolidayLabelsTest, SetWithoutStatesIsReportedAndTheChooserStaysOpen)
{
    dir.write(QStringLiteral("lib/klnXX.txt"), "NAME=Neujahr;DATE=01.01\r\n");
    labels->SetNames.clear();
    labels->ListHolidaySets();
    labels->IntStates.clear();
    labels->LblFtIntClick();
    choose(QStringLiteral("XX"));
    EXPECT_EQ(labels->LblFtInt()->text(), QStringLiteral("XX"));
    EXPECT_EQ(labels->LblFtIntBund()->text(), QStringLiteral("ZH"));
    ASSERT_EQ(testUi()->requests().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().first().contains(QStringLiteral("XX")));
    EXPECT_TRUE(labels->Chooser()->isVisible());
    // The next soft key closes it; a later choice reaches no handler.
    labels->HideChooser();
    EXPECT_FALSE(labels->Chooser()->isVisible());
    emit labels->Chooser()->activated(0);
    EXPECT_EQ(labels->LblFtInt()->text(), QStringLiteral("XX"));
}

TEST_F(HolidayLabelsTest, MissingSetFileAtStartLeavesAnEmptyRuleList)
{
    labels->LblFtNat()->setText(QStringLiteral("GONE"));
    testUi()->clear();
    labels->LoadNatRules();  // guarded: the window goes on
    EXPECT_TRUE(labels->NatRules.isEmpty());
    EXPECT_EQ(labels->NatStates, (QStringList{"BY", "NW", "BE"}));
    EXPECT_EQ(testUi()->requests().size(), 1);
}

TEST_F(HolidayLabelsTest, LabelsStartWithTheConfiguredSets)
{
    const QStringList saved{HOL_NAT, HOL_NATSTATE, HOL_INT, HOL_INTSTATE};
    HOL_NAT = QStringLiteral("CH");
    HOL_NATSTATE = QStringLiteral("BE");
    HOL_INT = QStringLiteral("DE");
    HOL_INTSTATE = QStringLiteral("BY");
    labels->TakeConfiguredSets();
    HOL_NAT = saved.at(0);
    HOL_NATSTATE = saved.at(1);
    HOL_INT = saved.at(2);
    HOL_INTSTATE = saved.at(3);
    EXPECT_EQ(labels->LblFtNat()->text(), QStringLiteral("CH"));
    EXPECT_EQ(labels->LblFtNatBund()->text(), QStringLiteral("BE"));
    EXPECT_EQ(labels->LblFtInt()->text(), QStringLiteral("DE"));
    EXPECT_EQ(labels->LblFtIntBund()->text(), QStringLiteral("BY"));
    labels->LoadNatRules();
    EXPECT_EQ(labels->NatStates, (QStringList{"ZH", "BE"}));
}

TEST_F(HolidayLabelsTest, ClickOnALabelOpensItsChooser)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(labels->LblFtIntBund(), &release);
    EXPECT_TRUE(labels->Chooser()->isVisible());
    EXPECT_EQ(labels->Chooser()->itemText(0), QStringLiteral("ZH"));
    EXPECT_EQ(labels->Chooser()->pos(), labels->LblFtIntBund()->pos());
}
