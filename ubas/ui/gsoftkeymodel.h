#pragma once
// The command model behind the soft-key bar, without any widget: which
// six-character word lies on which key of which level, which command number
// a key gives, which keys the enable string switches off, the level steps,
// the key texts, and the geometry of the keys for a bar width.
//
// A vocabulary is a row of six-character words; a word's command number is
// its 1-based place in it. A set holds one 72-character record per level:
// twelve words for F1 to F12.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <Qt>

#include <initializer_list>
#include <optional>
#include <utility>

// One of the two modifier layers (Ctrl, Shift) with its own set and level.
struct GSoftkeyLayer {
    QString Arg;      // the set name wanted
    QString Act;      // the set name loaded
    QString Cmd;      // the words of all its levels
    QString ApplCmd;  // its vocabulary
    int Level = 0;
};

// The caption and hint of one message text ("caption%H hint").
struct GSoftkeyText {
    QString Caption;
    QString Hint;
};

class GSoftkeyModel {
public:
    static constexpr int kWordWidth = 6;
    static constexpr int kWordsPerLevel = 12;
    static constexpr int kLevelWidth = kWordWidth * kWordsPerLevel;

    static constexpr int kCtrlBase = 100;
    static constexpr int kShiftBase = 200;
    static constexpr int kCmdEnd = 995;
    static constexpr int kCmdUp = 996;
    static constexpr int kCmdDown = 997;
    static constexpr int kCmdEnter = 998;
    static constexpr int kCmdEsc = 999;

    // The two words that mean "no command".
    static const QString &FreeWord();      // "-----,"
    static const QString &FreeLastWord();  // "------"
    // The fixed vocabulary of the Ctrl and Shift layers: "HILFE " and eleven
    // free words.
    static const QString &LayerVocabulary();
    // A vocabulary of count words: the given words at their 1-based command
    // numbers, free words elsewhere.
    static QString Vocabulary(int count, std::initializer_list<std::pair<int, const char *>> words);

    // The 1-based number of a word in a vocabulary: its first six-character
    // slot; a word that is not there gets one past the last whole word. An
    // empty word (a key past the set's records) gets the first free slot
    // ("-----," or "------"), one past the last word when there is none.
    static int IndexOfWord(const QString &word, const QString &vocabulary);
    // The word of key 1..12 on a level (0-based) of a set's words; empty for
    // a key outside 1..12 or a level the words do not reach.
    static QString WordAt(const QString &levels, int level, int key);
    // The 72 characters of a level (fewer, or none, past the end).
    static QString LevelWords(const QString &levels, int level);
    // Appends one level record: a longer value is cut to 72 characters, a
    // shorter one filled with blanks to 72 (the tables do not keep trailing
    // blanks, so a record ending in a blank word comes back short).
    static void AppendLevelRecord(QString &levels, const QString &value);
    // Splits a message text at its first "%H"; the character right after
    // "%H" is skipped. A text without "%H" is all caption.
    static GSoftkeyText SplitText(const QString &text);

    // The window's vocabulary and enable string ('0' on, '1' off, one
    // character per command number).
    const QString &ApplCmd() const { return m_applCmd; }
    void SetApplCmd(const QString &words) { m_applCmd = words; }
    const QString &SKeyMode() const { return m_keyMode; }
    void SetSKeyMode(const QString &mode) { m_keyMode = mode; }

    // The set shown, the words of all its levels, the level shown (0-based)
    // and the number of level records.
    const QString &SoftAct() const { return m_softAct; }
    void SetSoftAct(const QString &name) { m_softAct = name; }
    const QString &SoftCmd() const { return m_softCmd; }
    int Level() const { return m_level; }
    void SetLevel(int level) { m_level = level; }
    int LevelCount() const { return m_levelCount; }
    // Takes a set's words and level count; the level is not changed.
    void SetSet(const QString &words, int levelCount);

    GSoftkeyLayer &Ctrl() { return m_ctrl; }
    const GSoftkeyLayer &Ctrl() const { return m_ctrl; }
    GSoftkeyLayer &Shift() { return m_shift; }
    const GSoftkeyLayer &Shift() const { return m_shift; }

    // The command number of key 1..12 on a level without the enable test.
    int CommandIndex(int level, int key) const;
    // Whether the enable string has a character for the number, and whether
    // that character switches the command off.
    bool ModeCovers(int number) const { return number >= 1 && number <= m_keyMode.size(); }
    bool ModeDisables(int number) const;
    // What the enable string says of key 1..12 on the current level: on,
    // off, or nothing (the key keeps its state).
    std::optional<bool> KeyEnabled(int key) const;
    // The command numbers of Ctrl+F1..F12 and Shift+F1..F12.
    int CtrlNumber(int key) const;
    int ShiftNumber(int key) const;

    // The level step of the current level: back to level 0 on a level with
    // "ARWBCK", one on with "ARWNXT" (after the last level again 0), else
    // none.
    void StepLevel();

    // One message text per word of all levels, and the picture name (the
    // word trimmed) of every word, in word order.
    const QStringList &WordTexts() const { return m_wordTexts; }
    const QStringList &PictureNames() const { return m_pictureNames; }
    // Replaces the picture name of one word; an index outside the list
    // changes nothing.
    void SetPictureName(int index, const QString &name);
    void ClearWordTexts();
    void AddWordText(const QString &word, const QString &text);

    // The texts of the keys (index 0 .. count-1): caption, hint and "true" /
    // "false" whether the hint shows. Set anew for a number of keys with the
    // defaults "FKey_" + key number, empty, "false".
    const QStringList &SKeyCaption() const { return m_keyCaption; }
    const QStringList &SKeyHint() const { return m_keyHint; }
    const QStringList &SKeyShowHint() const { return m_keyShowHint; }
    void SetSKeyCaption(const QStringList &captions) { m_keyCaption = captions; }
    void SetSKeyHint(const QStringList &hints) { m_keyHint = hints; }
    void SetSKeyShowHint(const QStringList &show) { m_keyShowHint = show; }
    void ResetKeyTexts(int keyCount);
    // Takes the texts of the current level into the key texts: key i gets
    // the text of word wordsPerLevel x Level + i where that text exists;
    // keys without one keep their texts.
    void TakeLevelTexts(int wordsPerLevel);
    // The picture name of key i (0-based) on the current level; empty when
    // there is none.
    QString PictureName(int key, int wordsPerLevel) const;

private:
    QString m_applCmd;
    QString m_keyMode = QStringLiteral("000000000000");
    QString m_softAct;
    QString m_softCmd;
    int m_level = 0;
    int m_levelCount = 0;
    GSoftkeyLayer m_ctrl;
    GSoftkeyLayer m_shift;
    QStringList m_wordTexts;
    QStringList m_pictureNames;
    QStringList m_keyCaption;
    QStringList m_keyHint;
    QStringList m_keyShowHint;
};

// Where the keys of a bar go for a width: one label and one key a slot.
struct GSoftkeyGeometry {
    int Rows = 1;
    int Height = 20;
    int KeyWidth = 0;
    // One entry per key that is placed, in key order; keys past them are
    // not placed (hidden).
    QList<QRect> Labels;
    QList<QRect> Keys;
};

inline constexpr int kSoftkeyHeight = 20;
inline constexpr int kSoftkeyLabelWidth = 19;
inline constexpr int kSoftkeyMaxRows = 4;

// The layout of keyCount keys on a bar of the width: the rows (at most
// four) are the fewest in which a row of keys of the nominal width fits;
// with one row the keys stand in groups of columnButton separated by gaps.
// Values outside the rules are defended: a columnButton below 1 counts as 3,
// a countButton below 4 as 12 (only existing keys are placed), fewer than
// two groups leave no gaps, and no width goes below 0.
GSoftkeyGeometry ArrangeSoftkeys(int width, int mbWidth, int countButton, int columnButton, int keyCount);

// The virtual-key code (low byte) of a Qt key, as the raw key event gives
// it: letters and digits their ASCII capitals, F1 112 .. F24 135, Enter 13,
// Esc 27, arrows 37..40, and so on; 0 for keys without one.
int VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
