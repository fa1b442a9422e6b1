// The mixer window driven by mouse and keys together in random runs: clicks
// on the inputs while the input line holds typed text, Enter, Up and Down,
// clicks into the field grids, the soft keys that choose fields, and a run
// started by a click, checked step by step against what the window and the
// destination table should then hold.

#include "mixfixture.h"

#include "gsoftkey.h"

#include "mixedinput.h"

#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <random>

namespace {

using mixedinput::settle;
using Side = TGMixData::Side;
constexpr Side kSrc = TGMixData::sideSource;
constexpr Side kDst = TGMixData::sideDest;

const QStringList kKunden{"nr", "name", "ort"};
const QStringList kAdressen{"id", "firma", "stadt", "port", "user_name", "datum_first", "datum_change"};

// What the window should hold.
struct Expected {
    QStringList captions{"", "", "", "", "", "", "", "", ""};  // positions 1 to 9
    bool typed = false;
    int pos = TGMixData::fpAliasSrc;
    QString line;  // the input line's text
    QStringList fields[2];
    QStringList chosen[2];
    int row[2] = {1, 1};

    static bool separator(int p) { return p == TGMixData::fpSepSrc || p == TGMixData::fpSepDst; }
    QString caption(int p) const { return p >= 1 && p <= 9 ? captions.at(p - 1) : QString(); }
    void moveTo(int p)
    {
        pos = p;
        line = caption(p);
        typed = false;
    }
    // The positions Down and Up lead to; a separator leads to its table.
    static int next(int p) { return separator(p) ? (p == 8 ? 2 : 4) : p == 5 ? 1 : p + 1; }
    static int previous(int p) { return separator(p) ? (p == 8 ? 2 : 4) : p == 1 ? 5 : p - 1; }
    void enter()
    {
        // A separator takes only a typed text.
        if (separator(pos) && !typed) {
            moveTo(pos);
            return;
        }
        if (line != caption(pos)) {
            captions[pos - 1] = line;
            if (pos == TGMixData::fpTableSrc || pos == TGMixData::fpTableDst) {
                const int side = pos == TGMixData::fpTableSrc ? 0 : 1;
                const bool open = caption(side == 0 ? 1 : 3) == QLatin1String("vxadaten");
                fields[side] = !open                           ? QStringList()
                               : line == QLatin1String("kunden")   ? kKunden
                               : line == QLatin1String("adressen") ? kAdressen
                                                                   : QStringList();
                chosen[side].clear();
                // The grid's current row stays, within its new rows.
                if (!fields[side].isEmpty())
                    row[side] = std::min(row[side], static_cast<int>(fields[side].size()));
            }
        }
        typed = false;
        if (!line.isEmpty())
            moveTo(next(pos));
    }
};

using MixMouse = MixFixture;

QPoint cellCentre(GDataGrid *grid, int row)
{
    return grid->visualRect(grid->model()->index(row, 1)).center();
}

TEST_F(MixMouse, RandomRunsOfClicksAndKeysKeepTheInputsTheChoicesAndTheRun)
{
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        QStringList steps;
        Expected expected;
        window = std::make_unique<TGMixData>();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Each run starts on both tables loaded, at the profile name.
        loadTables("kunden", "adressen");
        settle();
        expected.captions = QStringList{"vxadaten", "kunden", "vxadaten", "adressen", "", "", "", "", ""};
        expected.fields[0] = kKunden;
        expected.fields[1] = kAdressen;
        expected.moveTo(TGMixData::fpMixTyp);

        for (int step = 0; step < 60; ++step) {
            QString done;
            GInputReal *line = window->InputLine();
            const bool onInput = expected.pos <= 4 || Expected::separator(expected.pos);
            switch (pick(10)) {
            case 0: {  // a click on an input, the line perhaps holding typed text
                const int p = QList<int>{1, 2, 3, 4, 8, 9}.at(pick(6));
                QTest::mouseClick(window->Input(p), Qt::LeftButton);
                expected.moveTo(p);
                done = QStringLiteral("click input %1").arg(p);
                break;
            }
            case 1:
            case 2: {  // typing over the line's text
                if (!onInput)
                    break;
                const bool alias = expected.pos == 1 || expected.pos == 3;
                const QStringList words = Expected::separator(expected.pos) ? QStringList{";", ",", "|"}
                                          : alias ? QStringList{"vxadaten", "vxadaten", "andere"}
                                                  : QStringList{"kunden", "adressen", "kunden"};
                const QString text = words.at(pick(3));
                // All of it selected (End would close the window).
                QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(line, text);
                expected.line = text;
                expected.typed = true;
                done = QStringLiteral("type %1").arg(text);
                break;
            }
            case 3:
            case 4: {  // Enter
                if (!onInput)
                    break;
                QTest::keyClick(line, Qt::Key_Return);
                expected.enter();
                done = QStringLiteral("Enter");
                break;
            }
            case 5: {  // Up or Down drop the typing, or move in a grid
                if (expected.pos == TGMixData::fpGridSrc || expected.pos == TGMixData::fpGridDst) {
                    const int side = expected.pos == TGMixData::fpGridSrc ? 0 : 1;
                    const bool down = pick(2) == 0;
                    QTest::keyClick(window->FieldGrid(side == 0 ? kSrc : kDst), down ? Qt::Key_Down : Qt::Key_Up);
                    expected.row[side] = std::clamp(expected.row[side] + (down ? 1 : -1), 1,
                                                    static_cast<int>(expected.fields[side].size()));
                    done = down ? QStringLiteral("grid Down") : QStringLiteral("grid Up");
                    break;
                }
                if (!onInput)
                    break;
                const bool down = pick(2) == 0;
                QTest::keyClick(line, down ? Qt::Key_Down : Qt::Key_Up);
                expected.moveTo(down ? Expected::next(expected.pos) : Expected::previous(expected.pos));
                done = down ? QStringLiteral("Down") : QStringLiteral("Up");
                break;
            }
            case 6:
            case 7: {  // a click into a field grid
                const int side = pick(2);
                if (expected.fields[side].isEmpty())
                    break;
                const int row = 1 + pick(static_cast<int>(expected.fields[side].size()));
                GDataGrid *grid = window->FieldGrid(side == 0 ? kSrc : kDst);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row));
                expected.pos = side == 0 ? TGMixData::fpGridSrc : TGMixData::fpGridDst;
                expected.row[side] = row;
                done = QStringLiteral("click grid %1 row %2").arg(side).arg(row);
                break;
            }
            case 8: {  // ADD or SUB by a click
                const bool add = pick(2) == 0;
                QTest::mouseClick(window->Softkeys()->Key(add ? 5 : 8), Qt::LeftButton);
                if (expected.pos == TGMixData::fpGridSrc || expected.pos == TGMixData::fpGridDst) {
                    const int side = expected.pos == TGMixData::fpGridSrc ? 0 : 1;
                    const QString field = expected.fields[side].value(expected.row[side] - 1);
                    if (add && !field.isEmpty() && !expected.chosen[side].contains(field))
                        expected.chosen[side] << field;
                    else if (!add)
                        expected.chosen[side].removeOne(field);
                }
                done = add ? QStringLiteral("ADD") : QStringLiteral("SUB");
                break;
            }
            case 9: {  // SWITCH by a click
                QTest::mouseClick(window->Softkeys()->Key(10), Qt::LeftButton);
                if (expected.pos == TGMixData::fpGridSrc)
                    expected.pos = TGMixData::fpGridDst;
                else if (expected.pos == TGMixData::fpGridDst)
                    expected.pos = TGMixData::fpGridSrc;
                done = QStringLiteral("SWITCH");
                break;
            }
            default:
                break;
            }
            if (!mixedinput::endStep(steps, done))
                continue;
            const std::string trail = mixedinput::trail(seed, steps).toStdString();
            ASSERT_TRUE(window->isActiveWindow()) << trail;
            ASSERT_EQ(window->MixFocusPos, expected.pos) << trail;
            for (int p : {1, 2, 3, 4, 8, 9})
                EXPECT_EQ(window->Input(p)->Caption(), expected.caption(p)) << "input " << p << ": " << trail;
            if (expected.pos <= 5 || Expected::separator(expected.pos)) {
                EXPECT_EQ(line->InputVirtual(), window->Input(expected.pos)) << trail;
                EXPECT_EQ(line->text(), expected.line) << trail;
            }
            for (int side = 0; side < 2; ++side) {
                const Side s = side == 0 ? kSrc : kDst;
                // A grid not loaded yet has empty rows of its settings.
                QStringList names = gridColumn(s, 1);
                names.removeAll(QString());
                EXPECT_EQ(names, expected.fields[side]) << "side " << side << ": " << trail;
                if (!expected.fields[side].isEmpty()) {
                    EXPECT_EQ(window->FieldGrid(s)->Row(), expected.row[side]) << "side " << side << ": " << trail;
                }
                EXPECT_EQ(window->ChosenFields(s), expected.chosen[side]) << "side " << side << ": " << trail;
            }
            if (HasFailure())
                return;
        }
    }
}

// The fields chosen by clicks into the grids and ADD, then the run started by
// a click on its soft key while the line holds typed text.
TEST_F(MixMouse, FieldsChosenByClicksRunIntoTheDestination)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    loadTables("kunden", "adressen");
    for (const Side side : {kSrc, kDst}) {
        GDataGrid *grid = window->FieldGrid(side);
        for (int row : {1, 3, 2}) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row));
            QTest::mouseClick(window->Softkeys()->Key(5), Qt::LeftButton);
        }
    }
    EXPECT_EQ(window->ChosenFields(kSrc), (QStringList{"nr", "ort", "name"}));
    EXPECT_EQ(window->ChosenFields(kDst), (QStringList{"id", "stadt", "firma"}));
    QTest::mouseClick(window->Input(TGMixData::fpTableSrc), Qt::LeftButton);
    QTest::keyClicks(window->InputLine(), "xyz");
    QTest::mouseClick(window->Softkeys()->Key(11), Qt::LeftButton);
    EXPECT_EQ(rangeRuns, 1);
    EXPECT_EQ(window->Input(TGMixData::fpTableSrc)->Caption(), "kunden");
    const auto rows =
        appl()->selectAll(QStringLiteral("SELECT \"id\", \"firma\", \"stadt\" FROM \"adressen\" ORDER BY \"id\""));
    QStringList stored;
    for (const auto &row : rows)
        stored << row[0].toString() + QLatin1Char('|') + row[1].toString() + QLatin1Char('|') + row[2].toString();
    EXPECT_EQ(stored, (QStringList{"1|Anna|Bern", "2|Bruno|Chur", "3|Carla|Davos"}));
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

}  // namespace
