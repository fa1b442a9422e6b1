// The soft-key bar on a real window over a real installation: the table
// editor's sets and captions from the medium's seed rows, keys sent with
// QTest to the focused control, to the form and through the window, and the
// command numbers that reach the window.

#include "gsoftkey.h"

#include "gerrors.h"
#include "gexceptionhandler.h"
#include "gimagelist.h"
#include "gsoftkeyhelp.h"
#include "lookinstallation.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>
#include <vector>

namespace {

using looktest::LookInstallation;

// The table editor's first page: 36 words.
const QString kPage1 = QStringLiteral(
    "HILFE MRKVONMRKBIS------CREATECHANGEPRTEDIDELETEGRIHETGRISWISPRUNGARWNXT"
    "-----,TABLES-----,CACELLSAVCELCHACEL-----,DEL??" "?-----,-----,FUNKTNARWBCK"
    "DUMP  LOAD  COPY  CANCELPRINT CHAVBIRELOADDELVBICHATABCHAALI-----,------");

struct Saved {
    int softCount = G_SOFT_COUNT;
    QString strg = G_SOFT_STRG;
    QString shift = G_SOFT_SHIFT;
    QString pathLocal = G_PATH_LOCAL;
    ~Saved()
    {
        G_SOFT_COUNT = softCount;
        G_SOFT_STRG = strg;
        G_SOFT_SHIFT = shift;
        G_PATH_LOCAL = pathLocal;
    }
};

class SoftkeyWindowTest : public LookInstallation {
protected:
    void SetUp() override
    {
        LookInstallation::SetUp();
        saved = std::make_unique<Saved>();
        G_SOFT_COUNT = 12;
        G_SOFT_STRG = QStringLiteral("ALSTG01");
        G_SOFT_SHIFT = QStringLiteral("ALSHT01");
        ClearRecordedHelpRequests();

        form = std::make_unique<QWidget>();
        form->resize(1240, 300);
        edit = new QLineEdit(form.get());
        edit->setGeometry(10, 10, 200, 24);
        bar = new GSoftkey(form.get());
        bar->SetDRW(drw.get());
        bar->SetOnSoftKeyPress([this](GSoftkey *sender, int number) {
            EXPECT_EQ(sender, bar);
            numbers.push_back(number);
        });
        bar->SetApplCmd(kPage1);
        bar->SetSKeyMode(QString(36, QLatin1Char('0')));
        bar->SetSoftkeys(QStringLiteral("TABWR01"));
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        edit->setFocus();
        numbers.clear();
    }

    void TearDown() override
    {
        form.reset();
        saved.reset();
        ClearRecordedHelpRequests();
        LookInstallation::TearDown();
    }

    // The numbers raised by one key sent to the focused control.
    std::vector<int> press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        numbers.clear();
        QTest::keyClick(edit, key, modifiers);
        return numbers;
    }

    QStringList captions() const
    {
        QStringList out;
        for (int n = 1; n <= 12; ++n)
            out << bar->Key(n)->text();
        return out;
    }

    std::unique_ptr<Saved> saved;
    std::unique_ptr<QWidget> form;
    QLineEdit *edit = nullptr;
    GSoftkey *bar = nullptr;
    std::vector<int> numbers;
};

using Numbers = std::vector<int>;

TEST_F(SoftkeyWindowTest, FunctionKeysGiveTheCommandsOfEachLevel)
{
    ASSERT_EQ(bar->LevelCount(), 3);
    const Numbers expected[] = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
        {13, 14, 13, 16, 17, 18, 13, 20, 13, 13, 23, 12},
        {25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 13, 24},
    };
    for (int level = 0; level < 3; ++level) {
        ASSERT_EQ(bar->Level(), level);
        for (int n = 1; n <= 12; ++n)
            EXPECT_EQ(press(Qt::Key(Qt::Key_F1 + n - 1)), Numbers{expected[level][n - 1]})
                << "level " << level << " F" << n;
        bar->NextLevel();  // ARWNXT, ARWNXT, then ARWBCK
    }
    EXPECT_EQ(bar->Level(), 0);
}

TEST_F(SoftkeyWindowTest, CtrlShiftAltAndCombinations)
{
    G_PATH_LOCAL = QStringLiteral("C:\\voxa\\");
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Numbers expected;
    };
    const Case cases[] = {
        {Qt::Key_F1, Qt::ControlModifier, {101}},
        {Qt::Key_F2, Qt::ControlModifier, {102}},
        {Qt::Key_F12, Qt::ControlModifier, {112}},
        {Qt::Key_F1, Qt::ShiftModifier, {201}},
        {Qt::Key_F5, Qt::ShiftModifier, {202}},
        {Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier, {}},
        {Qt::Key_F1, Qt::ControlModifier | Qt::AltModifier, {}},
        {Qt::Key_F2, Qt::AltModifier, {}},
        {Qt::Key_F1, Qt::AltModifier, {}},
        {Qt::Key_F5, Qt::KeypadModifier, {5}},  // no layer modifier
    };
    for (const Case &c : cases)
        EXPECT_EQ(press(c.key, c.modifiers), c.expected) << c.key << " " << c.modifiers.toInt();
    // Only Alt+F1 asked for help.
    ASSERT_EQ(RecordedHelpRequests().size(), 1);
    EXPECT_EQ(RecordedHelpRequests().at(0), (GHelpRequest{200, QStringLiteral("C:\\voxa\\lib\\hlp\\zuradov01.chm")}));
    EXPECT_EQ(bar->SFStrgAct(), QStringLiteral("ALSTG01"));
    EXPECT_EQ(bar->SFShiftApplCmd(), GSoftkeyModel::LayerVocabulary());

    // A replaced starter gets the request instead.
    QList<GHelpRequest> mine;
    const GHelpStarter before = SetSoftkeyHelpStarter([&](const GHelpRequest &r) { mine.append(r); });
    press(Qt::Key_F1, Qt::AltModifier);
    SetSoftkeyHelpStarter(before);
    EXPECT_EQ(mine.size(), 1);
    EXPECT_EQ(RecordedHelpRequests().size(), 1);
}

TEST_F(SoftkeyWindowTest, NavigationKeysReachTheWindowAndTheControl)
{
    QSignalSpy returns(edit, &QLineEdit::returnPressed);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    const Case cases[] = {
        {Qt::Key_End, Qt::NoModifier, 995},       {Qt::Key_Up, Qt::NoModifier, 996},
        {Qt::Key_Down, Qt::NoModifier, 997},      {Qt::Key_Return, Qt::NoModifier, 998},
        {Qt::Key_Enter, Qt::KeypadModifier, 998}, {Qt::Key_Escape, Qt::NoModifier, 999},
        {Qt::Key_Return, Qt::ShiftModifier, 998}, {Qt::Key_Up, Qt::ControlModifier, 996},
        {Qt::Key_End, Qt::AltModifier, 995},
    };
    for (const Case &c : cases)
        EXPECT_EQ(press(c.key, c.modifiers), Numbers{c.expected}) << c.key;
    // The key is never consumed: the line edit got every Enter, and typing
    // still reaches it.
    EXPECT_EQ(returns.count(), 3);
    EXPECT_EQ(press(Qt::Key_A), Numbers{});
    QTest::keyClicks(edit, QStringLiteral("bc"));
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
}

TEST_F(SoftkeyWindowTest, EveryWayIntoTheWindowRaisesTheCommandOnce)
{
    // Sent to the form itself, to a control without focus, and as a window
    // system key event that Qt routes to the focused control and its parents.
    QTest::keyClick(form.get(), Qt::Key_F5);
    auto *other = new QLineEdit(form.get());
    other->show();
    QTest::keyClick(other, Qt::Key_F6);
    QTest::keyClick(form->windowHandle(), Qt::Key_F7);
    QTest::keyClick(form->windowHandle(), Qt::Key_Down);
    EXPECT_EQ(numbers, (Numbers{5, 6, 7, 997}));

    // Keys of another window are not this bar's.
    QWidget elsewhere;
    auto *foreign = new QLineEdit(&elsewhere);
    elsewhere.show();
    QTest::keyClick(foreign, Qt::Key_F5);
    EXPECT_EQ(numbers, (Numbers{5, 6, 7, 997}));

    // A bar owned by a panel of a window previews the keys of the whole window.
    QWidget outer;
    auto *panel = new QWidget(&outer);
    auto *side = new QLineEdit(&outer);
    auto *panelBar = new GSoftkey(panel);
    Numbers fromPanel;
    panelBar->SetOnSoftKeyPress([&](GSoftkey *, int number) { fromPanel.push_back(number); });
    outer.show();
    QTest::keyClick(side, Qt::Key_Escape);
    EXPECT_EQ(fromPanel, Numbers{999});
}

TEST_F(SoftkeyWindowTest, CaptionsHintsAndLevels)
{
    EXPECT_EQ(captions(), (QStringList{"Help", "From", "To", " ", "New", "Change", "Print", "Delete", "Height",
                                       "Switch", "Jump", "More"}));
    // Caption, "%H", one blank and the hint: the hint without the blank.
    EXPECT_EQ(bar->Key(1)->toolTip(), QStringLiteral("Help for the input"));
    EXPECT_EQ(bar->SKeyShowHint().value(0), QStringLiteral("true"));
    EXPECT_TRUE(bar->Key(4)->toolTip().isEmpty());  // "------" has no message
    EXPECT_EQ(bar->SKeyShowHint().value(3), QStringLiteral("false"));
    EXPECT_EQ(bar->PictureNames().size(), 36);
    EXPECT_EQ(bar->PictureNames().value(24), QStringLiteral("DUMP"));

    bar->NextLevel();
    EXPECT_EQ(captions().value(1), QStringLiteral("Tables"));
    EXPECT_EQ(captions().value(0), QStringLiteral(" "));
    EXPECT_EQ(bar->Key(2)->toolTip(), QString());  // a caption without hint
    bar->NextLevel();
    EXPECT_EQ(captions().mid(0, 4), (QStringList{"Dump", "Load", "Copy", "Cancel"}));
    EXPECT_EQ(bar->Key(12)->text(), QStringLiteral("Back"));
    bar->NextLevel();
    EXPECT_EQ(captions().value(0), QStringLiteral("Help"));

    // The same set again only shows the level; another language needs the
    // set loaded anew.
    G_LANGUAGE = QStringLiteral("00");
    bar->SetSoftkeys(QStringLiteral("TABWR01"));
    EXPECT_EQ(captions().value(0), QStringLiteral("Help"));
    bar->SetSoftAct(QString());
    bar->SetSoftkeys(QStringLiteral("TABWR01"));
    EXPECT_EQ(captions().mid(0, 5), (QStringList{"Hilfe", "Von", "Bis", " ", "Neu"}));
    EXPECT_EQ(bar->Key(5)->toolTip(), QString::fromUtf8("Zeile einfügen"));
}

TEST_F(SoftkeyWindowTest, WordTextsMatchTheStoredWordExactly)
{
    const struct {
        const char *word;
        const char *language;
        const char *group;
        const char *text;  // null: no text
    } rows[] = {
        {"ABC_D", "01", "S0000", "Exact"}, {"ABCXD", "01", "S0000", "Other"},  {"ABXYZ", "01", "S0000", "Wild"},
        {"lower", "01", "S0000", "Small"}, {" LEAD", "01", "S0000", "Leading"}, {"ONLYDE", "00", "S0000", "Nur"},
        {"OTHER", "01", "M0000", "Group"}, {"EMPTY", "01", "S0000", nullptr},
    };
    for (const auto &row : rows)
        sys->exec(QStringLiteral("INSERT INTO gmsg000 (msg_group, msg_key, msg_lang, info) VALUES (?, ?, ?, ?)"),
                  {row.group, row.word, row.language, row.text ? QVariant(row.text) : QVariant()});
    const QString words = QStringLiteral("ABC_D AB%   lower LOWER  LEAD ONLYDEOTHER EMPTY HILFE -----,ABCXD ------");
    sys->exec(QStringLiteral("INSERT INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES ('S0000', 'TEST01', 1, ?)"),
              {words});
    bar->SetSoftkeys(QStringLiteral("TEST01"));
    // Wildcards match only themselves, case counts, leading blanks stay;
    // other languages and groups, and rows without text, give one blank.
    EXPECT_EQ(bar->Model().WordTexts(), (QStringList{"Exact", " ", "Small", " ", "Leading", " ", " ", " ",
                                                     "Help%H Help for the input", " ", "Other", " "}));
    EXPECT_EQ(captions().value(0), QStringLiteral("Exact"));
}

TEST_F(SoftkeyWindowTest, KeyAndLabelColoursInEveryColourGroup)
{
    struct Colours {
        GColor keyText, labelText, labelBack;
    };
    // The defaults, other colours, the defaults again; then new keys.
    const Colours cases[] = {{0x000000, 0xFFFFFF, 0x800000}, {0xFF0000, 0x00FF00, 0x123456},
                             {0x000000, 0xFFFFFF, 0x800000}, {0x0000FF, 0x000000, 0xFFFFFF}};
    int count = 0;
    for (const Colours &c : cases) {
        bar->SetLblBgColor(c.labelBack);
        bar->SetLblFontColor(c.labelText);
        bar->SetBtnFontColor(c.keyText);
        if (++count == 4)
            bar->SetCountButton(8);
        ASSERT_GT(bar->CountButton(), 0);
        for (int n = 1; n <= bar->CountButton(); ++n) {
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                EXPECT_EQ(bar->Key(n)->palette().color(group, QPalette::ButtonText), ColorToQColor(c.keyText))
                    << "key " << n << " case " << count;
                EXPECT_EQ(bar->KeyLabel(n)->palette().color(group, QPalette::WindowText), ColorToQColor(c.labelText))
                    << "label " << n << " case " << count;
                EXPECT_EQ(bar->KeyLabel(n)->palette().color(group, QPalette::Window), ColorToQColor(c.labelBack))
                    << "label " << n << " case " << count;
            }
        }
    }
}

TEST_F(SoftkeyWindowTest, SwitchingCommandsOffAndOn)
{
    // Commands 2..12 off, as the table editor does without a table.
    bar->SetSKeyMode(OverwriteStr(2, 12, QStringLiteral("11111111111"), bar->SKeyMode()));
    EXPECT_TRUE(bar->Key(1)->isEnabled());
    for (int n = 2; n <= 12; ++n)
        EXPECT_FALSE(bar->Key(n)->isEnabled()) << n;
    EXPECT_EQ(press(Qt::Key_F5), Numbers{0});  // a disabled key raises 0
    QTest::mouseClick(bar->Key(5), Qt::LeftButton);
    EXPECT_EQ(numbers, Numbers{0});  // and cannot be clicked
    QTest::mouseClick(bar->Key(1), Qt::LeftButton);
    EXPECT_EQ(numbers, (Numbers{0, 1}));

    // The next level's keys follow the string: 13 on, 14 off.
    bar->SetSKeyMode(QString(13, QLatin1Char('0')) + QLatin1Char('1') + QString(22, QLatin1Char('0')));
    bar->NextLevel();
    EXPECT_TRUE(bar->Key(1)->isEnabled());
    EXPECT_FALSE(bar->Key(2)->isEnabled());
    EXPECT_EQ(press(Qt::Key_F2), Numbers{0});
    // Characters other than '0' and '1' leave the keys as they are.
    bar->SetSKeyMode(QString(36, QLatin1Char('x')));
    EXPECT_FALSE(bar->Key(2)->isEnabled());
    EXPECT_EQ(press(Qt::Key_F2), Numbers{14});
    bar->SetSKeyMode(QString(36, QLatin1Char('0')));
    EXPECT_TRUE(bar->Key(2)->isEnabled());
}

TEST_F(SoftkeyWindowTest, WordsMissingFromTheVocabularyAndAShortEnableString)
{
    bar->SetApplCmd(kPage1.left(72));
    bar->SetSKeyMode(QString(12, QLatin1Char('0')));
    bar->NextLevel();
    testUi()->clear();
    // TABLES is not among the twelve words: one past them, and the enable
    // string has no character for it.
    EXPECT_EQ(press(Qt::Key_F2), Numbers{13});
    EXPECT_EQ(testUi()->messageTexts(), QStringList{"keymode:000000000000-\r\nPosition:13"});
    // A word among the twelve still has its number.
    EXPECT_EQ(press(Qt::Key_F12), Numbers{12});
    EXPECT_EQ(testUi()->messageTexts().size(), 1);
}

TEST_F(SoftkeyWindowTest, OnlyEscGetsThroughWhileACommandRuns)
{
    Numbers during;
    bool inside = false;
    bar->SetOnSoftKeyPress([&](GSoftkey *, int number) {
        if (inside) {
            during.push_back(number);
            return;
        }
        numbers.push_back(number);
        if (number != 5)
            return;
        // A long command that keeps the window responsive.
        inside = true;
        EXPECT_TRUE(bar->Busy());
        QTest::keyClick(edit, Qt::Key_F6);
        QTest::keyClick(edit, Qt::Key_F1, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Down);
        QTest::mouseClick(bar->Key(7), Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_Escape);
        QTest::keyClick(edit, Qt::Key_Escape, Qt::ShiftModifier);
        inside = false;
    });
    press(Qt::Key_F5);
    EXPECT_EQ(during, (Numbers{999, 999}));
    EXPECT_FALSE(bar->Busy());
    // Afterwards the keys work again.
    EXPECT_EQ(press(Qt::Key_F6), Numbers{6});
    QTest::mouseClick(bar->Key(7), Qt::LeftButton);
    EXPECT_EQ(numbers, (Numbers{6, 7}));
}

TEST_F(SoftkeyWindowTest, AFailingCommandGoesToTheExceptionHandler)
{
    QStringList caught;
    GExceptionHandlerGuard guard([&](const std::exception &e) { caught << QString::fromUtf8(e.what()); });
    bar->SetOnSoftKeyPress([&](GSoftkey *, int number) {
        numbers.push_back(number);
        if (number == 998 || number == 3)
            throw GError(QStringLiteral("command %1 failed").arg(number));
    });
    QSignalSpy returns(edit, &QLineEdit::returnPressed);
    press(Qt::Key_Return);
    EXPECT_EQ(returns.count(), 0);  // the failed command ended the key
    QTest::mouseClick(bar->Key(3), Qt::LeftButton);
    EXPECT_EQ(caught, (QStringList{"command 998 failed", "command 3 failed"}));
    EXPECT_FALSE(bar->Busy());
    EXPECT_EQ(press(Qt::Key_F6), Numbers{6});
}

TEST_F(SoftkeyWindowTest, RawKeyCodes)
{
    std::vector<int> codes;
    bar->SetOnKeyPress([&](GSoftkey *, int code) { codes.push_back(code); });
    for (Qt::Key key : {Qt::Key_A, Qt::Key_F5, Qt::Key_Return, Qt::Key_Space, Qt::Key_5})
        QTest::keyClick(edit, key);
    EXPECT_EQ(codes, (std::vector<int>{65, 116, 32, 53}));
    EXPECT_EQ(numbers, (Numbers{5, 998}));

    codes.clear();
    bar->SetKeyCharOnly(true);
    for (Qt::Key key : {Qt::Key_A, Qt::Key_F5, Qt::Key_Space, Qt::Key_5, Qt::Key_Z})
        QTest::keyClick(edit, key);
    EXPECT_EQ(codes, (std::vector<int>{65, 53, 90}));
}

TEST_F(SoftkeyWindowTest, TheBarCreatedLastTakesTheKeysOver)
{
    Numbers second;
    auto *other = new GSoftkey(form.get());
    other->SetOnSoftKeyPress([&](GSoftkey *, int number) { second.push_back(number); });
    press(Qt::Key_Escape);
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(second, Numbers{999});
    // Clicks still go to each bar's own handler.
    QTest::mouseClick(bar->Key(3), Qt::LeftButton);
    EXPECT_EQ(numbers, Numbers{3});
}

TEST_F(SoftkeyWindowTest, LayoutFollowsTheFormWidth)
{
    EXPECT_EQ(bar->height(), 20);
    EXPECT_EQ(bar->geometry(), QRect(0, 280, 1240, 20));
    EXPECT_EQ(bar->Key(5)->geometry(), QRect(448 + 19, 0, 67, 20));
    EXPECT_EQ(bar->KeyLabel(5)->geometry().left(), 448);
    EXPECT_EQ(bar->KeyLabel(5)->text(), QStringLiteral("F  5"));
    EXPECT_EQ(bar->KeyLabel(10)->text(), QStringLiteral("F10"));

    form->resize(827, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->geometry(), QRect(0, 260, 827, 40));
    EXPECT_EQ(bar->Key(7)->geometry(), QRect(19, 20, 118, 20));

    // In a form with a layout the layout places the bar.
    QWidget laidOut;
    auto *layout = new QVBoxLayout(&laidOut);
    auto *inner = new GSoftkey(&laidOut);
    layout->addStretch();
    layout->addWidget(inner);
    laidOut.resize(1240, 200);
    laidOut.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(inner->height(), 20);
    EXPECT_GT(inner->y(), 100);
}

TEST_F(SoftkeyWindowTest, GlyphsFromTheImageList)
{
    addCode(QStringLiteral("PG050"), QStringLiteral("000000-HILFE"), 1,
            QStringLiteral("fett.ico                                 ICO"));
    GImageList images;
    images.SetDRW(drw.get());
    images.LoadImages(QStringLiteral("001001"));
    bar->SetIMGList(&images);
    bar->SetSoftkeys(QStringLiteral("TABWR01"));
    EXPECT_FALSE(bar->Key(1)->icon().isNull());
    EXPECT_TRUE(bar->Key(2)->icon().isNull());
    bar->NextLevel();
    EXPECT_TRUE(bar->Key(1)->icon().isNull());
}

TEST_F(SoftkeyWindowTest, SetsWithoutRecordsAndOtherEdgesDoNotBreakTheWindow)
{
    // A set without records: no levels, keys keep their texts, and every
    // key is the empty word: the first free slot of the vocabulary.
    bar->SetSoftkeys(QStringLiteral("NOSUCH"));
    EXPECT_EQ(bar->LevelCount(), 0);
    EXPECT_TRUE(bar->SoftCmd().isEmpty());
    EXPECT_EQ(bar->Key(1)->text(), QStringLiteral("Help"));
    EXPECT_EQ(press(Qt::Key_F1), Numbers{4});
    EXPECT_EQ(press(Qt::Key_F12), Numbers{4});
    bar->NextLevel();
    EXPECT_EQ(bar->Level(), 0);

    // Layer sets that are not configured: the layers are empty words too.
    G_SOFT_STRG.clear();
    G_SOFT_SHIFT = QStringLiteral("NOSUCH");
    bar->SetSoftkeys(QStringLiteral("TABWR02"));
    EXPECT_TRUE(bar->SFStrgCmd().isEmpty());
    EXPECT_EQ(press(Qt::Key_F1, Qt::ControlModifier), Numbers{102});
    EXPECT_EQ(press(Qt::Key_F1, Qt::ShiftModifier), Numbers{202});

    // Bars that a window builds with values outside the rules.
    struct Case {
        const char *what;
        int softCount;
        int countButton;
        int columnButton;
        bool withDrw;
    };
    const Case cases[] = {
        {"words per level not configured", 0, 12, 4, true},
        {"two keys", 12, 2, 4, true},
        {"21 keys, more than the set has words", 12, 21, 4, true},
        {"no keys", 12, 0, 4, true},
        {"one group", 12, 12, 12, true},
        {"no column count", 12, 12, 0, true},
        {"no reader/writer", 12, 12, 4, false},
    };
    GImageList images;
    images.SetDRW(drw.get());
    images.LoadImages(QStringLiteral("001001"));
    for (const Case &c : cases) {
        G_SOFT_COUNT = c.softCount;
        QWidget window;
        window.resize(900, 200);
        auto *keys = new GSoftkey(&window);
        if (c.withDrw)
            keys->SetDRW(drw.get());
        keys->SetIMGList(&images);
        keys->SetCountButton(c.countButton);
        keys->SetColumnButton(c.columnButton);
        Numbers got;
        keys->SetOnSoftKeyPress([&](GSoftkey *, int number) { got.push_back(number); });
        keys->SetApplCmd(kPage1);
        keys->SetSKeyMode(QString(36, QLatin1Char('0')));
        keys->SetSoftkeys(QStringLiteral("TABWR01"));
        window.show();
        QCoreApplication::processEvents();
        keys->NextLevel();
        QTest::keyClick(&window, Qt::Key_F2);
        EXPECT_EQ(keys->CountButton(), c.countButton) << c.what;
        EXPECT_EQ(got.size(), 1u) << c.what;
        if (c.countButton > 0 && c.softCount == 0) {
            EXPECT_EQ(keys->Key(1)->text(), QStringLiteral("FKey_1")) << c.what;
        }
    }
}

TEST_F(SoftkeyWindowTest, SeededSetsHaveWholeLevelsAndCaptionsInBothLanguages)
{
    struct Set {
        const char *name;
        int levels;
    };
    for (const Set &set : {Set{"TABWR01", 3}, Set{"TABWR02", 2}, Set{"ALSTG01", 1}, Set{"ALSHT01", 1}}) {
        const QList<QVariantList> rows =
            sys->selectAll(QStringLiteral("SELECT funktion FROM gtab000 WHERE tab = 'S0000' AND tab_arg = ?"),
                           {QString::fromUtf8(set.name)});
        ASSERT_EQ(rows.size(), set.levels) << set.name;
        for (const QVariantList &row : rows)
            EXPECT_EQ(row.value(0).toString().size(), 72) << set.name;
    }
    for (const char *language : {"00", "01"}) {
        G_LANGUAGE = QString::fromUtf8(language);
        for (const char *name : {"TABWR01", "TABWR02"}) {
            bar->SetSoftAct(QString());
            bar->SetSoftkeys(QString::fromUtf8(name));
            for (int i = 0; i < bar->PictureNames().size(); ++i) {
                const QString word = bar->SoftCmd().mid(i * 6, 6);
                if (word == GSoftkeyModel::FreeWord() || word == GSoftkeyModel::FreeLastWord())
                    continue;
                EXPECT_NE(bar->Model().WordTexts().value(i), QStringLiteral(" ")) << name << " " << word.toStdString();
            }
        }
    }
}

}  // namespace
