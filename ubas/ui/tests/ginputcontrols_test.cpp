#include "ginput.h"
#include "grichedit.h"
#include "gsystemcolours.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextImageFormat>
#include <gtest/gtest.h>

namespace {

class GInputControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(500, 400);
        other = new QPushButton(QStringLiteral("Other"), &window);
        other->setGeometry(400, 360, 80, 24);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
    }

    QWidget window;
    QPushButton *other = nullptr;
};

// The inactive background and the frame start in the system's button colours;
// before, the frame took the framework's GCLBTNSHADOW ($000010), nearly black.
TEST_F(GInputControlsTest, EditControlsStartHiddenWithTheirDefaults)
{
    GEditControls ec;
    EXPECT_EQ(ec.ShapeOffset(), 1);
    EXPECT_EQ(ec.TextPos(), 5);
    EXPECT_EQ(ec.TypPos(), inpTop);
    EXPECT_EQ(ec.ClActive(), GCLWORKBG);
    EXPECT_EQ(ec.ClInActive(), SystemButtonFace());
    EXPECT_FALSE(ec.BsActive());
    EXPECT_FALSE(ec.BsInActive());
    EXPECT_FALSE(ec.Frame());
    EXPECT_EQ(ec.FrameColor(), SystemButtonShadow());
    EXPECT_TRUE(ec.DLBL_Text()->font().bold());
    EXPECT_TRUE(ec.DLBL_Text()->isHidden());
    EXPECT_TRUE(ec.Shape()->isHidden());

    // An empty parent changes nothing; a window takes frame and descriptor.
    ec.SetParent(nullptr);
    EXPECT_EQ(ec.Parent(), nullptr);
    ec.SetParent(&window);
    EXPECT_EQ(ec.Parent(), &window);
    EXPECT_EQ(ec.Shape()->parentWidget(), &window);
    EXPECT_EQ(ec.DLBL_Text()->parentWidget(), &window);
    EXPECT_TRUE(ec.DLBL_Text()->isHidden());
}

TEST_F(GInputControlsTest, NewInputIsHiddenWithEmptyHelp)
{
    GInput input(&window);
    EXPECT_TRUE(input.isHidden());
    EXPECT_TRUE(input.LTST_HlpListe().isEmpty());
    EXPECT_EQ(input.HlpFldNb(), 0);
    EXPECT_EQ(input.HlpConNb(), 0);
    EXPECT_EQ(input.EC()->Parent(), &window);
    EXPECT_TRUE(input.EC()->Shape()->isHidden());
    EXPECT_EQ(input.palette().color(QPalette::Base).rgb(), ColorToQColor(SystemButtonFace()).rgb());
}

TEST_F(GInputControlsTest, FrameFollowsTheBoundsGrownByItsOffset)
{
    GInput input(&window);
    input.SetBounds(100, 50, 120, 22);
    EXPECT_EQ(input.EC()->Shape()->geometry(), QRect(99, 49, 122, 24));

    input.EC()->SetShapeOffset(3);
    input.show();
    input.setGeometry(40, 80, 60, 20);
    EXPECT_EQ(input.EC()->Shape()->geometry(), QRect(37, 77, 66, 26));
    input.resize(90, 20);
    EXPECT_EQ(input.EC()->Shape()->geometry(), QRect(37, 77, 96, 26));
}

TEST_F(GInputControlsTest, ActiveInputShowsAThickYellowFrame)
{
    GInput input(&window);
    input.EC()->SetClActive(0xCCFFCC);
    input.EC()->SetBsActive(true);
    input.SetBounds(100, 50, 120, 22);
    input.show();
    QSignalSpy entered(&input, &GInput::entered);
    QSignalSpy exited(&input, &GInput::exited);

    input.setFocus(Qt::TabFocusReason);
    GFrameShape *shape = input.EC()->Shape();
    EXPECT_EQ(entered.count(), 1);
    EXPECT_TRUE(shape->isVisible());
    EXPECT_EQ(shape->PenColor(), GCLYELLOW);
    EXPECT_EQ(shape->PenWidth(), 4);
    EXPECT_EQ(shape->geometry(), QRect(99, 49, 122, 24));
    EXPECT_TRUE(input.hasFrame());
    EXPECT_EQ(input.palette().color(QPalette::Base), QColor(0xCC, 0xFF, 0xCC));
    // The frame lies beneath the edit, so clicks on the edit reach it.
    EXPECT_EQ(window.childAt(input.geometry().center()), &input);

    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(exited.count(), 1);
    EXPECT_FALSE(shape->isVisible());
    EXPECT_FALSE(input.hasFrame());
    EXPECT_EQ(input.palette().color(QPalette::Base).rgb(), ColorToQColor(SystemButtonFace()).rgb());
}

TEST_F(GInputControlsTest, InactiveInputKeepsAThinFrameWhenAsked)
{
    GInput input(&window);
    input.EC()->SetFrame(true);
    input.EC()->SetFrameColor(GCLRED);
    input.EC()->SetShapeOffset(3);
    input.SetBounds(100, 50, 120, 22);
    input.show();
    GFrameShape *shape = input.EC()->Shape();

    input.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(shape->geometry(), QRect(97, 47, 126, 28));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(shape->isVisible());
    EXPECT_EQ(shape->PenColor(), GCLRED);
    EXPECT_EQ(shape->PenWidth(), 2);
    EXPECT_EQ(shape->geometry(), QRect(99, 49, 122, 24));
    EXPECT_EQ(input.EC()->ShapeOffset(), 3);
}

TEST_F(GInputControlsTest, InputDropsUpAndDownAndTypesEverythingElse)
{
    GInput input(&window);
    input.show();
    input.setFocus();
    QTest::keyClicks(&input, QStringLiteral("a&b(c"));
    EXPECT_EQ(input.Text(), QStringLiteral("a&b(c"));
    input.setCursorPosition(2);
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&input, &press);
        EXPECT_EQ(input.cursorPosition(), 2);
    }
}

TEST_F(GInputControlsTest, InputDescriptorFollowsThePlacementRule)
{
    GInput input(&window);
    QLabel *label = input.EC()->DLBL_Text();
    label->setText(QStringLiteral("Betrag"));
    label->show();
    input.SetBounds(200, 100, 120, 20);
    input.EC()->SetTypPos(inpLeft);
    input.EC()->SetTextPos(80);
    input.PlaceDescriptor();
    EXPECT_EQ(label->pos(), QPoint(120, 100));
    EXPECT_TRUE(label->isVisible());

    input.EC()->SetTypPos(inpNone);
    input.PlaceDescriptor();
    EXPECT_FALSE(label->isVisible());
}

TEST_F(GInputControlsTest, InputParentTakesFrameAndDescriptorAlong)
{
    QWidget panel(&window);
    panel.show();
    GInput input(&window);
    input.show();
    input.SetParent(&panel);
    EXPECT_EQ(input.parentWidget(), &panel);
    EXPECT_EQ(input.EC()->Shape()->parentWidget(), &panel);
    EXPECT_EQ(input.EC()->DLBL_Text()->parentWidget(), &panel);
    EXPECT_TRUE(input.isVisible());
}

TEST_F(GInputControlsTest, RichEditStartsWithItsDescriptorShown)
{
    GRichEdit rich(&window);
    EXPECT_EQ(rich.geometry(), QRect(0, 0, 200, 200));
    EXPECT_EQ(rich.lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_FALSE(rich.tabChangesFocus());
    EXPECT_EQ(rich.ObjNumber(), 0);
    EXPECT_EQ(rich.EC()->DLBL_Text()->parentWidget(), &window);
    EXPECT_TRUE(rich.EC()->DLBL_Text()->isVisible());
    EXPECT_TRUE(rich.EC()->Shape()->isHidden());
}

TEST_F(GInputControlsTest, RichEditShowsItsDescriptorEvenWithoutPosition)
{
    GRichEdit rich(&window);
    rich.EC()->DLBL_Text()->setText(QStringLiteral("Langtext"));
    rich.SetBounds(20, 200, 300, 100);
    EXPECT_EQ(rich.EC()->Shape()->geometry(), QRect(19, 199, 302, 102));
    EXPECT_TRUE(rich.EC()->Shape()->isHidden());

    rich.EC()->SetTypPos(inpNone);
    rich.PlaceDescriptor();
    EXPECT_EQ(rich.EC()->DLBL_Text()->pos(), QPoint(20, 200));
    EXPECT_TRUE(rich.EC()->DLBL_Text()->isVisible());
    rich.EC()->SetTypPos(inpBottom);
    rich.PlaceDescriptor();
    EXPECT_EQ(rich.EC()->DLBL_Text()->pos(), QPoint(20, 305));
}

TEST_F(GInputControlsTest, RichEditTakesEnterAndTabAsText)
{
    GRichEdit rich(&window);
    QSignalSpy entered(&rich, &GRichEdit::entered);
    rich.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(entered.count(), 1);
    const QPalette before = rich.palette();
    QTest::keyClicks(&rich, QStringLiteral("a"));
    QTest::keyClick(&rich, Qt::Key_Tab);
    QTest::keyClicks(&rich, QStringLiteral("b"));
    QTest::keyClick(&rich, Qt::Key_Return);
    QTest::keyClicks(&rich, QStringLiteral("c"));
    EXPECT_TRUE(rich.hasFocus());
    EXPECT_EQ(rich.toPlainText(), QStringLiteral("a\tb\nc"));

    // Leaving changes nothing of its look.
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(rich.palette(), before);
    EXPECT_TRUE(rich.EC()->Shape()->isHidden());
}

TEST_F(GInputControlsTest, RichEditWithoutWindowGetsItsDescriptorWithTheParent)
{
    GRichEdit rich;
    EXPECT_TRUE(rich.EC()->DLBL_Text()->isHidden());
    rich.SetParent(&window);
    EXPECT_EQ(rich.parentWidget(), &window);
    EXPECT_EQ(rich.EC()->DLBL_Text()->parentWidget(), &window);
    EXPECT_TRUE(rich.EC()->DLBL_Text()->isVisible());
}

// A memo's plain text leaves out what stands for a picture only: the same
// character as text, line breaks and trailing blanks stay as they are.
TEST_F(GInputControlsTest, RichEditPlainTextLeavesOutPicturesOnly)
{
    GRichEdit rich(&window);
    const QString standIn(QChar::ObjectReplacementCharacter);
    rich.setPlainText(QStringLiteral("Tor ") + standIn + QStringLiteral(" 2  \nHof\n\n"));
    EXPECT_EQ(rich.PlainText(), rich.toPlainText());
    QTextCursor cursor(rich.document());
    cursor.setPosition(4);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("karte.png"));
    cursor.insertImage(picture);
    EXPECT_EQ(rich.toPlainText().count(standIn), 2);
    EXPECT_EQ(rich.PlainText(), QStringLiteral("Tor ") + standIn + QStringLiteral(" 2  \nHof\n\n"));
}

}  // namespace

namespace {

// A picture in a table cell goes too; the stand-in typed after the table
// keeps its place among the document's stand-ins.
TEST_F(GInputControlsTest, RichEditPlainTextLeavesOutAPictureInATable)
{
    GRichEdit rich(&window);
    QTextCursor cursor(rich.document());
    cursor.insertText(QStringLiteral("A"));
    cursor.insertTable(1, 2);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("karte.png"));
    cursor.insertImage(picture);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter) + QStringLiteral("B"));
    const QString shown = rich.toPlainText();
    ASSERT_EQ(shown.count(QChar::ObjectReplacementCharacter), 2);
    QString expected = shown;
    expected.remove(shown.indexOf(QChar::ObjectReplacementCharacter), 1);
    EXPECT_EQ(rich.PlainText(), expected);
}

}  // namespace
