#include "ginputreal.h"

#include "ginput.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A form as the suite's windows build one: virtual fields and one real edit
// that Enter, Up and Down move between them. Enter keeps the typing, Up and
// Down undo it, as the windows' soft-key commands 998, 996 and 997 do.
class FieldForm : public QWidget {
public:
    FieldForm()
    {
        resize(420, 300);
        other = new QPushButton(QStringLiteral("Other"), this);
        other->setGeometry(300, 250, 80, 24);
        edit = new GInputReal(this);
        for (int i = 0; i < 3; ++i) {
            auto *field = new GInputVirtual(this);
            field->SetBounds(40, 40 + i * 50, 160, 22);
            field->SetObjNumber(i + 1);
            fields.push_back(field);
        }
    }

    void editField(int index)
    {
        current = index;
        edit->SetInputVirtual(fields.at(index));
        edit->SetFocus();
    }

    QPushButton *other;  // where the focus is before a field is edited
    GInputReal *edit;
    std::vector<GInputVirtual *> fields;
    int current = 0;
    QList<int> commands;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const int count = int(fields.size());
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            commands.append(998);
            edit->WriteBack();
            editField((current + 1) % count);
            break;
        case Qt::Key_Up:
            commands.append(996);
            edit->RestoreText();
            editField((current + count - 1) % count);
            break;
        case Qt::Key_Down:
            commands.append(997);
            edit->RestoreText();
            editField((current + 1) % count);
            break;
        default:
            QWidget::keyPressEvent(event);
        }
    }
};

class GInputRealTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<FieldForm>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->other->setFocus();
    }

    GInputReal *edit() const { return form->edit; }
    GInputVirtual *field(int index) const { return form->fields.at(index); }

    std::unique_ptr<FieldForm> form;
};

TEST_F(GInputRealTest, TakesPlaceLookAndTextOfTheField)
{
    GInputVirtual *f = field(1);
    f->SetCaption(QStringLiteral("Meier"));
    f->SetMaxLength(30);
    f->SetEditMask(QStringLiteral("ccc"));
    f->IPIInput().ClActive = 0x00FFFF;
    f->IPIInput().ClFontActive = GCLNAVY;
    f->IPIInput().AutoSelect = false;
    QFont font = f->font();
    font.setPointSize(13);
    font.setItalic(true);
    f->setFont(font);

    edit()->SetInputVirtual(f);

    EXPECT_EQ(edit()->InputVirtual(), f);
    EXPECT_EQ(edit()->parentWidget(), f->parentWidget());
    EXPECT_EQ(edit()->geometry(), f->geometry());
    EXPECT_EQ(edit()->Left(), 40);
    EXPECT_EQ(edit()->Top(), 90);
    EXPECT_EQ(edit()->Width(), 160);
    EXPECT_EQ(edit()->Height(), 22);
    EXPECT_EQ(edit()->EditText(), QStringLiteral("Meier"));
    EXPECT_EQ(edit()->TextOld(), QStringLiteral("Meier"));
    EXPECT_EQ(edit()->MaxLength(), 30);
    EXPECT_EQ(edit()->EditMask(), QStringLiteral("ccc"));
    EXPECT_EQ(edit()->HlpData(), &f->HlpData());
    EXPECT_FALSE(edit()->AutoSelect());
    EXPECT_EQ(edit()->font(), font);
    EXPECT_EQ(edit()->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(edit()->palette().color(QPalette::Text), QColor(0, 0, 128));
    EXPECT_TRUE(edit()->isVisible());
    EXPECT_FALSE(edit()->hasFocus());
    // The edit lies over the value label, not under it.
    EXPECT_EQ(form->childAt(f->geometry().center()), edit());
}

TEST_F(GInputRealTest, LayingOverAnotherFieldReplacesWhatItTook)
{
    QWidget panel(form.get());
    panel.setGeometry(220, 20, 180, 200);
    panel.show();
    GInputVirtual other(&panel);
    other.SetBounds(10, 30, 100, 18);
    other.SetCaption(QStringLiteral("42"));
    other.SetMaxLength(8);
    other.SetEditMask(QStringLiteral("99999,99"));

    field(0)->SetCaption(QStringLiteral("Meier"));
    field(0)->SetMaxLength(30);
    field(0)->SetEditMask(QStringLiteral("c"));
    edit()->SetInputVirtual(field(0));
    QTest::keyClicks(edit(), QStringLiteral("x"));

    edit()->SetInputVirtual(&other);
    EXPECT_EQ(edit()->parentWidget(), &panel);
    EXPECT_EQ(edit()->geometry(), QRect(10, 30, 100, 18));
    EXPECT_EQ(edit()->EditText(), QStringLiteral("42"));
    EXPECT_EQ(edit()->TextOld(), QStringLiteral("42"));
    EXPECT_EQ(edit()->MaxLength(), 8);
    EXPECT_EQ(edit()->EditMask(), QStringLiteral("99999,99"));
    EXPECT_EQ(edit()->HlpData(), &other.HlpData());
    EXPECT_FALSE(edit()->IsChanged());
    // The first field keeps its value: nothing was written back.
    EXPECT_EQ(field(0)->Caption(), QStringLiteral("Meier"));
    edit()->SetInputVirtual(nullptr);
}

TEST_F(GInputRealTest, ChangedUntilTheTextIsRestored)
{
    field(0)->SetCaption(QStringLiteral("Meier"));
    form->editField(0);
    EXPECT_EQ(edit()->EditText(), field(0)->Caption());
    EXPECT_FALSE(edit()->IsChanged());

    QTest::keyClick(edit(), Qt::Key_End);
    QTest::keyClicks(edit(), QStringLiteral("s"));
    EXPECT_TRUE(edit()->IsChanged());
    EXPECT_EQ(edit()->EditText(), QStringLiteral("Meiers"));

    edit()->RestoreText();
    EXPECT_FALSE(edit()->IsChanged());
    EXPECT_EQ(edit()->EditText(), QStringLiteral("Meier"));
}

TEST_F(GInputRealTest, FocusSelectsExactlyTheFirstCharacter)
{
    for (bool autoSelect : {true, false}) {
        SCOPED_TRACE(autoSelect);
        field(0)->SetCaption(QStringLiteral("Meier"));
        field(0)->IPIInput().AutoSelect = autoSelect;
        form->editField(0);
        EXPECT_TRUE(edit()->hasFocus());
        EXPECT_EQ(edit()->selectionStart(), 0);
        EXPECT_EQ(edit()->selectedText(), QStringLiteral("M"));
        // Typing replaces the selected first character.
        QTest::keyClicks(edit(), QStringLiteral("S"));
        EXPECT_EQ(edit()->EditText(), QStringLiteral("Seier"));
        edit()->clearFocus();
    }
}

// The first character is what the user sees as one: a character outside
// the BMP (two UTF-16 units) or a letter with a combining mark is selected
// whole, so typing over it leaves no half of it behind.
TEST_F(GInputRealTest, FocusSelectsTheWholeFirstCharacter)
{
    const struct {
        const char *caption;
        const char *selected;
        const char *afterTyping;
    } cases[] = {
        {"😀abc", "😀", "Sabc"},
        {"e\u0301tude", "e\u0301", "Stude"},
        {"Ärger", "Ä", "Srger"},
        {"", "", "S"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        field(0)->SetCaption(QString::fromUtf8(c.caption));
        form->editField(0);
        EXPECT_EQ(edit()->selectionStart(), QString::fromUtf8(c.selected).isEmpty() ? -1 : 0);
        EXPECT_EQ(edit()->selectedText(), QString::fromUtf8(c.selected));
        QTest::keyClicks(edit(), QStringLiteral("S"));
        EXPECT_EQ(edit()->EditText(), QString::fromUtf8(c.afterTyping));
        edit()->clearFocus();
    }
}

TEST_F(GInputRealTest, FocusGivenBeforeTheWindowIsActiveStillSelectsTheFirstCharacter)
{
    FieldForm later;
    later.fields.at(0)->SetCaption(QStringLiteral("Meier"));
    later.show();
    later.editField(0);
    later.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&later));
    EXPECT_TRUE(later.edit->hasFocus());
    EXPECT_EQ(later.edit->selectedText(), QStringLiteral("M"));
}

// What the user types reaches the field's value when Enter leaves the field;
// the mask and length of the field are values for the window and restrict
// nothing that is typed.
struct TypingCase {
    const char *name;
    GFieldSemType type;
    const char *mask;
    int maxLength;
    const char *caption;
    bool toEnd;         // move the caret behind the text before typing
    int backspaces;
    const char *typed;
    const char *value;  // the field's value after Enter
};

const TypingCase kTypingCases[] = {
    {"string replaces first", gfseString, "ccccc", 5, "abc", false, 0, "X", "Xbc"},
    {"string appended", gfseString, "ccccc", 5, "abc", true, 0, "de", "abcde"},
    {"string longer than its length", gfseString, "ccc", 3, "", false, 0, "abcdef", "abcdef"},
    {"string trailing blanks dropped", gfseString, "cccccc", 6, "ab", true, 0, "c   ", "abc"},
    {"ampersand and bracket", gfseString, "cccccccc", 8, "", false, 0, "a&b(c", "a&b(c"},
    {"numeric with decimal comma", gfseNumeric, "99999,99", 8, "0", false, 0, "12,50", "12,50"},
    {"numeric with decimal point", gfseNumeric, "99999.99", 8, "0", false, 0, "3.14", "3.14"},
    {"numeric letters not refused", gfseNumeric, "99999999", 8, "0", false, 0, "1a", "1a"},
    {"date year changed", gfseDate, "99.99.9999", 10, "01.02.2024", true, 4, "2025",
     "01.02.2025"},
    {"time hour changed", gfseString, "99:99", 5, "08:30", false, 0, "1", "18:30"},
};

TEST_F(GInputRealTest, TypedTextBecomesTheFieldValueOnEnter)
{
    for (const TypingCase &c : kTypingCases) {
        SCOPED_TRACE(c.name);
        GInputVirtual *f = field(0);
        f->SetIPType(c.type);
        f->SetEditMask(QString::fromLatin1(c.mask));
        f->SetMaxLength(c.maxLength);
        f->SetCaption(QString::fromLatin1(c.caption));
        form->editField(0);
        EXPECT_EQ(edit()->MaxLength(), c.maxLength);
        EXPECT_EQ(edit()->EditMask(), QString::fromLatin1(c.mask));

        if (c.toEnd)
            QTest::keyClick(edit(), Qt::Key_End);
        for (int i = 0; i < c.backspaces; ++i)
            QTest::keyClick(edit(), Qt::Key_Backspace);
        QTest::keyClicks(edit(), QString::fromLatin1(c.typed));
        QTest::keyClick(edit(), Qt::Key_Return);

        EXPECT_EQ(f->Caption(), QString::fromLatin1(c.value));
        EXPECT_EQ(form->current, 1);
        EXPECT_EQ(edit()->InputVirtual(), field(1));
    }
}

// A one-line edit never holds a line break: pasted breaks become blanks,
// so every character pasted reaches the field, on one line. Tabs stay.
TEST_F(GInputRealTest, PastedLineBreaksBecomeBlanks)
{
    const struct {
        const char *name;
        QString caption;
        int cursor;
        QString pasted;
        QString value;
        int cursorAfter;
    } cases[] = {
        {"LF", "", 0, "x\ny", "x y", 3},
        {"CR LF", "", 0, "first\r\nsecond\r\nthird", "first second third", 18},
        {"CR", "", 0, "a\rb", "a b", 3},
        {"Separators", "", 0, QString::fromUtf8("a\u2028b\u2029c"), "a b c", 5},
        {"Tabs stay", "", 0, "a\tb", "a\tb", 3},
        {"Into the middle", "abcd", 2, "1\r\n2", "ab1 2cd", 5},
        {"Outside the BMP", QString::fromUtf8("ä"), 1, QString::fromUtf8("😀\n😀"), QString::fromUtf8("ä😀 😀"), 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        field(0)->SetCaption(c.caption);
        form->editField(0);
        edit()->setCursorPosition(c.cursor);
        QApplication::clipboard()->setText(c.pasted);
        QTest::keySequence(edit(), QKeySequence::Paste);
        EXPECT_EQ(edit()->text(), c.value);
        EXPECT_EQ(edit()->cursorPosition(), c.cursorAfter);
        QTest::keyClick(edit(), Qt::Key_Return);
        EXPECT_EQ(field(0)->Caption(), c.value);
    }
    // The framed edit keeps to one line as well.
    GInput framed(form.get());
    QApplication::clipboard()->setText("x\ny");
    framed.paste();
    EXPECT_EQ(framed.text(), "x y");
}

// An edit with a maximum length (the selector's call name) takes a
// character outside the BMP whole or not at all, typed, composed through an
// input method or set: the cut would leave half of it, which is no character.
TEST_F(GInputRealTest, LengthCutNeverHalvesACharacter)
{
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    GInputReal plain;
    plain.setMaxLength(3);
    const auto typed = [&](const QString &before, const QString &text) {
        plain.setText(before);
        plain.setCursorPosition(int(before.size()));
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(&plain, &press);
        return plain.text();
    };
    const auto composed = [&](const QString &before, const QString &text) {
        plain.setText(before);
        plain.setCursorPosition(int(before.size()));
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(&plain, &commit);
        return plain.text();
    };
    EXPECT_EQ(typed("ab", emoji), "ab");
    EXPECT_EQ(typed("a", emoji), "a" + emoji);
    EXPECT_EQ(composed("ab", emoji), "ab");
    EXPECT_EQ(composed("a", QString::fromUtf8("€")), QString::fromUtf8("a€"));
    plain.setText("ab" + emoji);
    EXPECT_EQ(plain.text(), "ab");
    EXPECT_EQ(plain.cursorPosition(), 2);
    // Pasted, at the end or into the middle, where the half left behind
    // stands between two other characters.
    const auto pasted = [&](const QString &before, int cursor, const QString &text) {
        plain.setText(before);
        plain.setCursorPosition(cursor);
        QApplication::clipboard()->setText(text);
        plain.paste();
        return plain.text();
    };
    EXPECT_EQ(pasted("", 0, "ab" + emoji), "ab");
    EXPECT_EQ(pasted("ac", 1, emoji), "ac");
    EXPECT_EQ(plain.cursorPosition(), 1);
    EXPECT_EQ(pasted("", 0, "a" + emoji), "a" + emoji);
}

TEST_F(GInputRealTest, UpAndDownAreDroppedByTheEdit)
{
    // A window that does nothing with Up and Down.
    QWidget window;
    GInputReal plain(&window);
    window.show();
    plain.setText(QStringLiteral("Hallo Welt"));
    plain.setCursorPosition(4);
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&plain, &press);
        EXPECT_EQ(plain.cursorPosition(), 4);
        EXPECT_EQ(plain.text(), QStringLiteral("Hallo Welt"));
    }
}

TEST_F(GInputRealTest, UpAndDownReachTheWindow)
{
    field(1)->SetCaption(QStringLiteral("Hallo Welt"));
    form->editField(1);
    QTest::keyClick(edit(), Qt::Key_End);
    QTest::keyClicks(edit(), QStringLiteral("x"));

    // The window undoes the typing and moves to the previous field.
    QTest::keyClick(edit(), Qt::Key_Up);
    EXPECT_EQ(form->commands, QList<int>{996});
    EXPECT_EQ(field(1)->Caption(), QStringLiteral("Hallo Welt"));
    EXPECT_EQ(edit()->InputVirtual(), field(0));
    QTest::keyClick(edit(), Qt::Key_Down);
    EXPECT_EQ(form->commands, (QList<int>{996, 997}));
    EXPECT_EQ(edit()->InputVirtual(), field(1));
}

TEST_F(GInputRealTest, EnteringAndLeavingSwitchTheFieldLook)
{
    GIPImage &look = field(0)->IPIInput();
    look.ClActive = 0xCCFFCC;
    look.ClInActive = 0x808080;
    look.BsActive = true;
    look.BsInActive = false;
    QSignalSpy entered(edit(), &GInputReal::entered);
    QSignalSpy exited(edit(), &GInputReal::exited);

    form->editField(0);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_TRUE(edit()->hasFrame());
    EXPECT_EQ(edit()->palette().color(QPalette::Base), QColor(0xCC, 0xFF, 0xCC));

    form->other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(exited.count(), 1);
    EXPECT_FALSE(edit()->hasFrame());
    EXPECT_EQ(edit()->palette().color(QPalette::Base), QColor(0x80, 0x80, 0x80));

    edit()->SetFocus();
    EXPECT_EQ(entered.count(), 2);
    EXPECT_TRUE(edit()->hasFrame());
}

TEST_F(GInputRealTest, AnotherWindowTakingActivationIsNoLeaving)
{
    form->editField(0);
    QSignalSpy exited(edit(), &GInputReal::exited);
    QWidget popup;
    popup.resize(100, 100);
    popup.show();
    popup.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(exited.count(), 0);
    EXPECT_TRUE(edit()->hasFocus());
}

TEST_F(GInputRealTest, WriteBackOnlyWhenTheTextChanged)
{
    field(0)->SetCaption(QStringLiteral("Meier"));
    form->editField(0);
    EXPECT_FALSE(edit()->WriteBack());

    // Typing the same text again still counts as an edit.
    edit()->selectAll();
    QTest::keyClicks(edit(), QStringLiteral("Meier"));
    EXPECT_FALSE(edit()->IsChanged());
    EXPECT_TRUE(edit()->WriteBack());
    EXPECT_FALSE(edit()->isModified());

    QTest::keyClicks(edit(), QStringLiteral("s"));
    EXPECT_TRUE(edit()->WriteBack());
    EXPECT_EQ(field(0)->Caption(), QStringLiteral("Meiers"));
    EXPECT_EQ(edit()->TextOld(), QStringLiteral("Meiers"));
    EXPECT_FALSE(edit()->IsChanged());
}

TEST_F(GInputRealTest, FieldThatGoesAwayIsForgotten)
{
    auto gone = std::make_unique<GInputVirtual>(form.get());
    gone->SetCaption(QStringLiteral("weg"));
    edit()->SetInputVirtual(gone.get());
    ASSERT_EQ(edit()->HlpData(), &gone->HlpData());
    gone.reset();

    EXPECT_EQ(edit()->InputVirtual(), nullptr);
    EXPECT_EQ(edit()->HlpData(), nullptr);
    QTest::keyClicks(edit(), QStringLiteral("x"));
    EXPECT_FALSE(edit()->WriteBack());
}

TEST_F(GInputRealTest, NoFieldOrAFieldOnNoWindowLeavesTheEditHidden)
{
    edit()->SetInputVirtual(nullptr);
    EXPECT_FALSE(edit()->isVisible());
    EXPECT_EQ(edit()->HlpData(), nullptr);

    GInputVirtual loose;
    loose.SetCaption(QStringLiteral("frei"));
    edit()->SetInputVirtual(&loose);
    EXPECT_FALSE(edit()->isVisible());
    EXPECT_FALSE(edit()->isWindow());
    EXPECT_EQ(edit()->EditText(), QStringLiteral("frei"));
    edit()->SetInputVirtual(nullptr);
}

TEST_F(GInputRealTest, FormShowsValuesWhiteAndTheEditInItsActiveColour)
{
    field(0)->SetCaption(QStringLiteral("Meier"));
    field(1)->SetCaption(QStringLiteral("12,50"));
    field(1)->IPIInput().ClActive = 0x00FFFF;
    form->editField(1);
    QCoreApplication::processEvents();

    const QImage image = form->grab().toImage();
    const QRect value = field(0)->geometry();
    const QRect edited = field(1)->geometry();
    EXPECT_EQ(image.pixelColor(value.right() - 3, value.center().y()), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(edited.right() - 3, edited.center().y()), QColor(255, 255, 0));
}

}  // namespace
