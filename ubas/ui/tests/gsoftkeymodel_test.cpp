// The soft-key command model without widgets: word numbers, levels, the
// enable string, the modifier layers, key texts and the key layout.

#include "gsoftkeymodel.h"

#include <gtest/gtest.h>

namespace {

const QString kFree = QStringLiteral("-----,");
const QString kLast = QStringLiteral("------");

QString words(std::initializer_list<const char *> list)
{
    QString out;
    for (const char *w : list)
        out += QString::fromUtf8(w);
    return out;
}

// The table editor's first level and a second level with ARWBCK.
const QString kLevel0 = words({"HILFE ", "MRKVON", "MRKBIS", "------", "CREATE", "CHANGE", "PRTEDI", "DELETE",
                               "GRIHET", "GRISWI", "SPRUNG", "ARWNXT"});
const QString kLevel1 = words({"-----,", "TABLES", "-----,", "CACELL", "SAVCEL", "CHACEL", "-----,", "DEL???",
                               "-----,", "-----,", "FUNKTN", "ARWBCK"});

TEST(SoftkeyWords, IndexOfWordInVocabulary)
{
    const QString vocabulary = kLevel0 + kLevel1;  // 24 words
    struct Case {
        QString word;
        QString vocabulary;
        int expected;
    };
    const Case cases[] = {
        {QStringLiteral("HILFE "), vocabulary, 1},
        {QStringLiteral("CREATE"), vocabulary, 5},
        {QStringLiteral("ARWBCK"), vocabulary, 24},
        {QStringLiteral("-----,"), vocabulary, 13},
        {QStringLiteral("------"), vocabulary, 4},
        // Not there: one past the last whole word.
        {QStringLiteral("NOSUCH"), vocabulary, 25},
        {QStringLiteral("NOSUCH"), vocabulary + QStringLiteral("ABC"), 25},
        {QStringLiteral("HILFE"), vocabulary, 25},  // five characters are no word of six
        {QStringLiteral("NOSUCH"), QString(), 1},
        // An empty word takes the first free slot, whichever of the two it is.
        {QString(), vocabulary, 4},
        {QString(), kLevel1, 1},
        {QString(), words({"HILFE ", "CREATE", "-----,", "------"}), 3},
        {QString(), words({"HILFE ", "CREATE"}), 3},
        {QString(), QString(), 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GSoftkeyModel::IndexOfWord(c.word, c.vocabulary), c.expected) << c.word.toStdString();
}

TEST(SoftkeyWords, WordsOfLevelsAndRecords)
{
    QString levels;
    GSoftkeyModel::AppendLevelRecord(levels, kLevel0 + QStringLiteral("EXTRA!"));  // cut to 72
    GSoftkeyModel::AppendLevelRecord(levels, kLevel1.left(66));                    // the table lost the blanks
    ASSERT_EQ(levels.size(), 144);
    EXPECT_EQ(GSoftkeyModel::LevelWords(levels, 0), kLevel0);
    EXPECT_EQ(GSoftkeyModel::WordAt(levels, 0, 1), QStringLiteral("HILFE "));
    EXPECT_EQ(GSoftkeyModel::WordAt(levels, 0, 12), QStringLiteral("ARWNXT"));
    EXPECT_EQ(GSoftkeyModel::WordAt(levels, 1, 2), QStringLiteral("TABLES"));
    // The short record keeps its place: its last key is a blank word, and
    // the next level would start at 144.
    EXPECT_EQ(GSoftkeyModel::WordAt(levels, 1, 12), QStringLiteral("      "));
    for (const auto &[level, key] : {std::pair{2, 1}, {0, 0}, {0, 13}, {-1, 1}})
        EXPECT_TRUE(GSoftkeyModel::WordAt(levels, level, key).isEmpty()) << level << "/" << key;
    EXPECT_EQ(GSoftkeyModel::LayerVocabulary().size(), 72);
    EXPECT_TRUE(GSoftkeyModel::LayerVocabulary().startsWith(QStringLiteral("HILFE -----,")));
    EXPECT_TRUE(GSoftkeyModel::LayerVocabulary().endsWith(QStringLiteral("-----,------")));
}

TEST(SoftkeyWords, CaptionAndHintOfAText)
{
    struct Case {
        const char *text;
        const char *caption;
        const char *hint;
    };
    const Case cases[] = {
        {"Help%H Help for the input", "Help", "Help for the input"},
        {"Help%HHelp", "Help", "elp"},  // the character after %H is always lost
        {"Help", "Help", ""},
        {"Help%H", "Help", ""},
        {"%H Only a hint", "", "Only a hint"},
        {"A%H b%H c", "A", "b%H c"},
        {" ", " ", ""},
    };
    for (const Case &c : cases) {
        const GSoftkeyText text = GSoftkeyModel::SplitText(QString::fromUtf8(c.text));
        EXPECT_EQ(text.Caption, QString::fromUtf8(c.caption)) << c.text;
        EXPECT_EQ(text.Hint, QString::fromUtf8(c.hint)) << c.text;
    }
}

class SoftkeyModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.SetApplCmd(kLevel0 + kLevel1);
        model.SetSet(kLevel0 + kLevel1, 2);
        model.SetSKeyMode(QString(24, QLatin1Char('0')));
    }
    GSoftkeyModel model;
};

TEST_F(SoftkeyModelTest, CommandNumbersAndTheEnableString)
{
    EXPECT_EQ(model.CommandIndex(0, 1), 1);
    EXPECT_EQ(model.CommandIndex(0, 12), 12);
    EXPECT_EQ(model.CommandIndex(1, 2), 14);
    EXPECT_EQ(model.CommandIndex(1, 1), 13);   // the first "-----," of the vocabulary
    EXPECT_EQ(model.CommandIndex(1, 3), 13);
    EXPECT_EQ(model.CommandIndex(2, 1), 4);    // no third level: the first free slot

    model.SetSKeyMode(QStringLiteral("0000100000002"));
    struct Case {
        int number;
        bool covered;
        bool disabled;
    };
    for (const Case &c : {Case{1, true, false}, Case{5, true, true}, Case{13, true, false}, Case{14, false, false},
                          Case{0, false, false}}) {
        EXPECT_EQ(model.ModeCovers(c.number), c.covered) << c.number;
        EXPECT_EQ(model.ModeDisables(c.number), c.disabled) << c.number;
    }
    // Key by key on the current level: '0' on, '1' off, anything else and
    // numbers past the string leave the key alone.
    EXPECT_EQ(model.KeyEnabled(1), std::optional<bool>(true));
    EXPECT_EQ(model.KeyEnabled(5), std::optional<bool>(false));
    model.SetLevel(1);
    EXPECT_EQ(model.KeyEnabled(1), std::nullopt);  // number 13: '2'
    EXPECT_EQ(model.KeyEnabled(2), std::nullopt);  // number 14: past the string
}

TEST_F(SoftkeyModelTest, CtrlAndShiftLayers)
{
    for (GSoftkeyLayer *layer : {&model.Ctrl(), &model.Shift()}) {
        layer->ApplCmd = GSoftkeyModel::LayerVocabulary();
        layer->Cmd = GSoftkeyModel::LayerVocabulary();
    }
    EXPECT_EQ(model.CtrlNumber(1), 101);
    EXPECT_EQ(model.CtrlNumber(2), 102);
    EXPECT_EQ(model.CtrlNumber(11), 102);
    EXPECT_EQ(model.CtrlNumber(12), 112);
    EXPECT_EQ(model.ShiftNumber(1), 201);
    EXPECT_EQ(model.ShiftNumber(7), 202);
    // The layer's enable string does not exist: a disabled main command
    // does not touch the layers.
    model.SetSKeyMode(QStringLiteral("1"));
    EXPECT_EQ(model.CtrlNumber(1), 101);
    // A layer set without records: every key is the empty word.
    model.Ctrl().Cmd.clear();
    EXPECT_EQ(model.CtrlNumber(1), 102);
    // A layer level past its records.
    model.Shift().Level = 3;
    EXPECT_EQ(model.ShiftNumber(1), 202);
}

TEST(SoftkeyLevels, StepLevel)
{
    const QString plain = words({"HILFE ", "CREATE", "-----,", "-----,", "-----,", "-----,", "-----,", "-----,",
                                 "-----,", "-----,", "-----,", "------"});
    const QString next = kLevel0;                               // ARWNXT
    const QString back = kLevel1;                               // ARWBCK
    const QString both = QString(kLevel0).replace(0, 6, QStringLiteral("ARWBCK"));
    struct Case {
        QString levels;
        int levelCount;
        int from;
        int expected;
    };
    const Case cases[] = {
        {next + back, 2, 0, 1},
        {next + back, 2, 1, 0},
        {next + next + next, 3, 2, 0},  // after the last level again 0
        {next + next + next, 3, 1, 2},
        {plain + plain, 2, 1, 1},       // neither: stays
        {both, 1, 0, 0},                // ARWBCK comes first
        {QString(), 0, 0, 0},           // a set without records
        {next, 1, 5, 0},                // a level past the records
    };
    for (const Case &c : cases) {
        GSoftkeyModel model;
        model.SetSet(c.levels, c.levelCount);
        model.SetLevel(c.from);
        model.StepLevel();
        EXPECT_EQ(model.Level(), c.expected) << c.levelCount << " from " << c.from;
    }
}

TEST(SoftkeyTexts, LevelTextsGoToTheKeys)
{
    GSoftkeyModel model;
    model.SetSet(kLevel0 + kLevel1, 2);
    model.ResetKeyTexts(12);
    EXPECT_EQ(model.SKeyCaption().value(0), QStringLiteral("FKey_1"));
    EXPECT_EQ(model.SKeyShowHint().value(11), QStringLiteral("false"));

    for (int i = 0; i < 24; ++i) {
        const QString word = (kLevel0 + kLevel1).mid(i * 6, 6);
        model.AddWordText(word, i == 1 ? QStringLiteral("From%H Range start") : word.trimmed());
    }
    EXPECT_EQ(model.PictureNames().value(0), QStringLiteral("HILFE"));
    model.TakeLevelTexts(12);
    EXPECT_EQ(model.SKeyCaption().value(1), QStringLiteral("From"));
    EXPECT_EQ(model.SKeyHint().value(1), QStringLiteral("Range start"));
    EXPECT_EQ(model.SKeyShowHint().value(1), QStringLiteral("true"));
    EXPECT_EQ(model.SKeyShowHint().value(0), QStringLiteral("false"));

    model.SetLevel(1);
    model.TakeLevelTexts(12);
    EXPECT_EQ(model.SKeyCaption().value(1), QStringLiteral("TABLES"));
    EXPECT_EQ(model.SKeyShowHint().value(1), QStringLiteral("false"));
    EXPECT_EQ(model.PictureName(11, 12), QStringLiteral("ARWBCK"));

    // A level without texts leaves the keys as they are.
    model.SetLevel(2);
    model.TakeLevelTexts(12);
    EXPECT_EQ(model.SKeyCaption().value(1), QStringLiteral("TABLES"));
    EXPECT_TRUE(model.PictureName(0, 12).isEmpty());
    // No words per level (the configuration value not read): nothing moves.
    model.SetLevel(0);
    model.TakeLevelTexts(0);
    EXPECT_EQ(model.SKeyCaption().value(1), QStringLiteral("TABLES"));

    // Key lists a window handed over that are shorter than the level grow.
    model.SetSKeyCaption({QStringLiteral("only one")});
    model.SetSKeyHint({});
    model.SetSKeyShowHint({});
    model.TakeLevelTexts(12);
    EXPECT_EQ(model.SKeyCaption().size(), 12);
    EXPECT_EQ(model.SKeyHint().value(1), QStringLiteral("Range start"));
}

TEST(SoftkeyTexts, APictureNameCanBeReplaced)
{
    GSoftkeyModel model;
    model.SetSet(kLevel0 + kLevel1, 2);
    for (int i = 0; i < 24; ++i)
        model.AddWordText((kLevel0 + kLevel1).mid(i * 6, 6), QString());
    model.SetPictureName(13, QStringLiteral("MARKED-1"));
    EXPECT_EQ(model.PictureNames().value(13), QStringLiteral("MARKED-1"));
    model.SetLevel(1);
    EXPECT_EQ(model.PictureName(1, 12), QStringLiteral("MARKED-1"));
    // Outside the list nothing changes and nothing is added.
    model.SetPictureName(24, QStringLiteral("X"));
    model.SetPictureName(-1, QStringLiteral("X"));
    EXPECT_EQ(model.PictureNames().size(), 24);
    EXPECT_FALSE(model.PictureNames().contains(QStringLiteral("X")));
}

TEST(SoftkeyLayout, ExamplesOfTheTwoWidths)
{
    const GSoftkeyGeometry wide = ArrangeSoftkeys(1240, 60, 12, 4, 12);
    EXPECT_EQ(wide.Rows, 1);
    EXPECT_EQ(wide.Height, 20);
    EXPECT_EQ(wide.KeyWidth, 67);
    ASSERT_EQ(wide.Labels.size(), 12);
    const int lefts[] = {0, 86, 172, 258, 448, 534, 620, 706, 896, 982, 1068, 1154};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(wide.Labels.at(i).left(), lefts[i]) << i;
        EXPECT_EQ(wide.Keys.at(i).left(), lefts[i] + 19) << i;
        EXPECT_EQ(wide.Keys.at(i).width(), 67);
        EXPECT_EQ(wide.Keys.at(i).top(), 0);
    }

    const GSoftkeyGeometry narrow = ArrangeSoftkeys(827, 60, 12, 4, 12);
    EXPECT_EQ(narrow.Rows, 2);
    EXPECT_EQ(narrow.Height, 40);
    EXPECT_EQ(narrow.KeyWidth, 118);
    ASSERT_EQ(narrow.Keys.size(), 12);
    EXPECT_EQ(narrow.Keys.at(5).top(), 0);
    EXPECT_EQ(narrow.Keys.at(6).top(), 20);
    EXPECT_EQ(narrow.Labels.at(6).left(), 0);
    EXPECT_EQ(narrow.Labels.at(7).left(), 137);
}

TEST(SoftkeyLayout, ValuesOutsideTheRulesAreDefended)
{
    struct Case {
        const char *what;
        int width, mbWidth, countButton, columnButton, keyCount;
        int rows;
        int placed;
    };
    const Case cases[] = {
        {"one group (no gap to divide)", 1240, 60, 12, 12, 12, 1, 12},
        {"more keys per group than keys", 1240, 60, 12, 20, 12, 1, 12},
        {"column count 0 counts as 3", 1240, 60, 12, 0, 12, 1, 12},
        {"fewer than 4 keys count as 12, only the existing are placed", 1240, 60, 2, 4, 2, 1, 2},
        {"no keys at all", 1240, 60, 0, 4, 0, 1, 0},
        {"four rows too wide", 100, 60, 12, 4, 12, 4, 12},
        {"no width yet", 0, 60, 12, 4, 12, 4, 12},
        {"more keys than fit the rows' count", 1240, 60, 13, 4, 13, 1, 13},
        {"21 keys in two rows", 1240, 60, 21, 4, 21, 2, 20},
    };
    for (const Case &c : cases) {
        const GSoftkeyGeometry g = ArrangeSoftkeys(c.width, c.mbWidth, c.countButton, c.columnButton, c.keyCount);
        EXPECT_EQ(g.Rows, c.rows) << c.what;
        EXPECT_EQ(g.Height, c.rows * 20) << c.what;
        EXPECT_EQ(g.Keys.size(), c.placed) << c.what;
        EXPECT_EQ(g.Labels.size(), c.placed) << c.what;
        EXPECT_GE(g.KeyWidth, 0) << c.what;
    }
}

TEST(SoftkeyKeys, VirtualKeyCodes)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 65},       {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_0, Qt::NoModifier, 48},       {Qt::Key_7, Qt::KeypadModifier, 103},
        {Qt::Key_F1, Qt::NoModifier, 112},     {Qt::Key_F12, Qt::ControlModifier, 123},
        {Qt::Key_Return, Qt::NoModifier, 13},  {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27},  {Qt::Key_Space, Qt::NoModifier, 32},
        {Qt::Key_End, Qt::NoModifier, 35},     {Qt::Key_Up, Qt::NoModifier, 38},
        {Qt::Key_Down, Qt::NoModifier, 40},    {Qt::Key_Delete, Qt::NoModifier, 46},
        {Qt::Key_Comma, Qt::NoModifier, 188},  {Qt::Key_Minus, Qt::KeypadModifier, 109},
        {Qt::Key_Minus, Qt::NoModifier, 189},  {Qt::Key_Exclam, Qt::ShiftModifier, 49},
        {Qt::Key_Shift, Qt::ShiftModifier, 16}, {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VirtualKeyCode(c.key, c.modifiers), c.code) << std::hex << c.key;
}

}  // namespace

TEST(SoftkeyVocabulary, WordsAtTheirCommandNumbersFreeWordsElsewhere)
{
    EXPECT_EQ(GSoftkeyModel::Vocabulary(4, {{1, "HILFE "}, {4, "------"}}), "HILFE -----,-----,------");
    EXPECT_EQ(GSoftkeyModel::Vocabulary(2, {{3, "BEYOND"}, {0, "BEFORE"}}), "-----,-----,");
}
