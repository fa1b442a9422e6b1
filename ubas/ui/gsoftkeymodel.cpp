#include "gsoftkeymodel.h"

#include "ubasfkt.h"

#include <QHash>

#include <algorithm>

namespace {

const QString kBack = QStringLiteral("ARWBCK");
const QString kNext = QStringLiteral("ARWNXT");
const QString kHint = QStringLiteral("%H");

QString keyName(int index)
{
    return QStringLiteral("FKey_") + QString::number(index + 1);
}

}  // namespace

QString GSoftkeyModel::Vocabulary(int count, std::initializer_list<std::pair<int, const char *>> words)
{
    QStringList list(count, FreeWord());
    for (const auto &[number, word] : words)
        if (number >= 1 && number <= count)
            list[number - 1] = QString::fromLatin1(word);
    return list.join(QString());
}

const QString &GSoftkeyModel::FreeWord()
{
    static const QString word = QStringLiteral("-----,");
    return word;
}

const QString &GSoftkeyModel::FreeLastWord()
{
    static const QString word = QStringLiteral("------");
    return word;
}

const QString &GSoftkeyModel::LayerVocabulary()
{
    static const QString words = QStringLiteral("HILFE ") + FreeWord().repeated(10) + FreeLastWord();
    return words;
}

int GSoftkeyModel::IndexOfWord(const QString &word, const QString &vocabulary)
{
    const int count = int(vocabulary.size() / kWordWidth);
    if (word.isEmpty()) {
        for (int i = 0; i < count; ++i) {
            const QStringView slot = QStringView(vocabulary).mid(i * kWordWidth, kWordWidth);
            if (slot == FreeWord() || slot == FreeLastWord())
                return i + 1;
        }
        return count + 1;
    }
    return (FindFixedEntry(word, vocabulary, kWordWidth) - 1) / kWordWidth + 1;
}

QString GSoftkeyModel::WordAt(const QString &levels, int level, int key)
{
    if (level < 0 || key < 1 || key > kWordsPerLevel)
        return QString();
    return levels.mid(qsizetype(level) * kLevelWidth + (key - 1) * kWordWidth, kWordWidth);
}

QString GSoftkeyModel::LevelWords(const QString &levels, int level)
{
    if (level < 0)
        return QString();
    return levels.mid(qsizetype(level) * kLevelWidth, kLevelWidth);
}

void GSoftkeyModel::AppendLevelRecord(QString &levels, const QString &value)
{
    levels += value.left(kLevelWidth).leftJustified(kLevelWidth, QLatin1Char(' '));
}

GSoftkeyText GSoftkeyModel::SplitText(const QString &text)
{
    const qsizetype at = text.indexOf(kHint);
    if (at < 0)
        return {text, QString()};
    return {text.left(at), text.mid(at + kHint.size() + 1)};
}

void GSoftkeyModel::SetSet(const QString &words, int levelCount)
{
    m_softCmd = words;
    m_levelCount = levelCount;
}

int GSoftkeyModel::CommandIndex(int level, int key) const
{
    return IndexOfWord(WordAt(m_softCmd, level, key), m_applCmd);
}

bool GSoftkeyModel::ModeDisables(int number) const
{
    return ModeCovers(number) && m_keyMode.at(number - 1) == QLatin1Char('1');
}

std::optional<bool> GSoftkeyModel::KeyEnabled(int key) const
{
    const int number = CommandIndex(m_level, key);
    if (!ModeCovers(number))
        return std::nullopt;
    const QChar c = m_keyMode.at(number - 1);
    if (c == QLatin1Char('0'))
        return true;
    if (c == QLatin1Char('1'))
        return false;
    return std::nullopt;
}

int GSoftkeyModel::CtrlNumber(int key) const
{
    return kCtrlBase + IndexOfWord(WordAt(m_ctrl.Cmd, m_ctrl.Level, key), m_ctrl.ApplCmd);
}

int GSoftkeyModel::ShiftNumber(int key) const
{
    return kShiftBase + IndexOfWord(WordAt(m_shift.Cmd, m_shift.Level, key), m_shift.ApplCmd);
}

void GSoftkeyModel::StepLevel()
{
    const QString words = LevelWords(m_softCmd, m_level);
    const int step = words.contains(kBack) ? 99 : words.contains(kNext) ? 1 : 0;
    m_level += step;
    if (m_level > m_levelCount - 1)
        m_level = 0;
}

void GSoftkeyModel::SetPictureName(int index, const QString &name)
{
    if (index >= 0 && index < m_pictureNames.size())
        m_pictureNames[index] = name;
}

void GSoftkeyModel::ClearWordTexts()
{
    m_wordTexts.clear();
    m_pictureNames.clear();
}

void GSoftkeyModel::AddWordText(const QString &word, const QString &text)
{
    m_wordTexts.append(text);
    m_pictureNames.append(word.trimmed());
}

void GSoftkeyModel::ResetKeyTexts(int keyCount)
{
    m_keyCaption.clear();
    m_keyHint.clear();
    m_keyShowHint.clear();
    for (int i = 0; i < keyCount; ++i) {
        m_keyCaption.append(keyName(i));
        m_keyHint.append(QString());
        m_keyShowHint.append(QStringLiteral("false"));
    }
}

void GSoftkeyModel::TakeLevelTexts(int wordsPerLevel)
{
    for (int i = 0; i < wordsPerLevel; ++i) {
        const qsizetype entry = qsizetype(wordsPerLevel) * m_level + i;
        if (entry < 0 || entry >= m_wordTexts.size())
            continue;
        // Lists a window handed over may be shorter than the set's keys.
        while (m_keyCaption.size() <= i)
            m_keyCaption.append(keyName(int(m_keyCaption.size())));
        while (m_keyHint.size() <= i)
            m_keyHint.append(QString());
        while (m_keyShowHint.size() <= i)
            m_keyShowHint.append(QStringLiteral("false"));
        const GSoftkeyText text = SplitText(m_wordTexts.at(entry));
        m_keyCaption[i] = text.Caption;
        m_keyHint[i] = text.Hint;
        m_keyShowHint[i] = text.Hint.isEmpty() ? QStringLiteral("false") : QStringLiteral("true");
    }
}

QString GSoftkeyModel::PictureName(int key, int wordsPerLevel) const
{
    return m_pictureNames.value(qsizetype(wordsPerLevel) * m_level + key);
}

GSoftkeyGeometry ArrangeSoftkeys(int width, int mbWidth, int countButton, int columnButton, int keyCount)
{
    const int columns = columnButton < 1 ? 3 : columnButton;
    const int count = countButton < 4 ? 12 : countButton;
    const int unit = mbWidth + kSoftkeyLabelWidth;
    const int groups = count / columns;

    GSoftkeyGeometry g;
    int perRow = count;
    int total = perRow * unit;
    for (int r = 1; r <= kSoftkeyMaxRows; ++r) {
        g.Rows = r;
        perRow = count / r;
        total = perRow * unit;
        if (total < width)
            break;
    }
    g.Height = g.Rows * kSoftkeyHeight;

    // With fewer than two groups there is no gap between groups.
    const int gap = groups > 1 ? (width - total) / (groups - 1) : 0;
    int keyWidth = (width - perRow * kSoftkeyLabelWidth) / perRow;
    if (g.Rows == 1 && gap > mbWidth)
        keyWidth = (width - kSoftkeyLabelWidth * count) / (count + columns - 1);
    g.KeyWidth = std::max(0, keyWidth);

    const int slot = g.KeyWidth + kSoftkeyLabelWidth;
    int offset = 0;
    for (int r = 0; r < g.Rows; ++r) {
        for (int k = 0; k < perRow; ++k) {
            const int index = r * perRow + k;
            if (index < keyCount) {
                const int top = r * kSoftkeyHeight;
                g.Labels.append(QRect(k * slot + offset, top, kSoftkeyLabelWidth, kSoftkeyHeight));
                g.Keys.append(QRect(k * slot + kSoftkeyLabelWidth + offset, top, g.KeyWidth, kSoftkeyHeight));
            }
            if (g.Rows == 1 && groups > 1 && (k + 1) % columns == 0 && slot * count < width)
                offset += (width - slot * count) / (groups - 1);
        }
    }
    return g;
}

int VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;  // the same codes
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return modifiers.testFlag(Qt::KeypadModifier) ? 96 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    static const QHash<int, int> codes = {
        {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},         {Qt::Key_Backtab, 9},
        {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},      {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17},    {Qt::Key_Alt, 18},        {Qt::Key_Pause, 19},
        {Qt::Key_CapsLock, 20},   {Qt::Key_Escape, 27},     {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33},     {Qt::Key_PageDown, 34},   {Qt::Key_End, 35},
        {Qt::Key_Home, 36},       {Qt::Key_Left, 37},       {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},      {Qt::Key_Down, 40},       {Qt::Key_Print, 44},
        {Qt::Key_Insert, 45},     {Qt::Key_Delete, 46},     {Qt::Key_Help, 47},
        {Qt::Key_Meta, 91},       {Qt::Key_Menu, 93},       {Qt::Key_NumLock, 144},
        {Qt::Key_ScrollLock, 145},
        // Shifted digits of the usual layout.
        {Qt::Key_ParenRight, 48}, {Qt::Key_Exclam, 49},     {Qt::Key_At, 50},
        {Qt::Key_NumberSign, 51}, {Qt::Key_Dollar, 52},     {Qt::Key_Percent, 53},
        {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55}, {Qt::Key_ParenLeft, 57},
        // Punctuation keys, plain and shifted.
        {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186},     {Qt::Key_Equal, 187},
        {Qt::Key_Comma, 188},     {Qt::Key_Less, 188},      {Qt::Key_Underscore, 189},
        {Qt::Key_Greater, 190},   {Qt::Key_Slash, 191},     {Qt::Key_Question, 191},
        {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
        {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220},
        {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
        {Qt::Key_QuoteDbl, 222},
    };
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // The keypad's operators have codes of their own.
    if (keypad) {
        switch (qtKey) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    switch (qtKey) {
    case Qt::Key_Asterisk: return 56;  // Shift+8
    case Qt::Key_Plus: return 187;     // Shift+=
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    default: break;
    }
    return codes.value(qtKey, 0);
}
