#include "ginputvirtual.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class GInputVirtualTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(500, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
};

TEST_F(GInputVirtualTest, NewFieldIsAVisibleWhiteLabelWithDefaults)
{
    GInputVirtual field(&window);
    EXPECT_TRUE(field.Visible());
    EXPECT_TRUE(field.isVisible());
    EXPECT_TRUE(field.autoFillBackground());
    EXPECT_EQ(field.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(field.Color(), GCLWHITE);
    EXPECT_EQ(field.TypPos(), inpTop);
    EXPECT_EQ(field.TextPos(), 5);
    EXPECT_EQ(field.MaxLength(), 0);
    EXPECT_TRUE(field.EditMask().isEmpty());
    EXPECT_TRUE(field.CaptionMemo().isEmpty());
    EXPECT_EQ(field.HlpData().HlpFldNb, 0);
    EXPECT_TRUE(field.HlpData().HlpList.isEmpty());
    EXPECT_EQ(field.IPIInput().ClActive, GCLWORKACT);
    EXPECT_EQ(field.IPIInput().ClInActive, GIPImage().ClInActive);
    EXPECT_EQ(field.IPIInput().ClFontActive, GCLFONTINPUTACTIVE);
    EXPECT_TRUE(field.IPIInput().AutoSelect);
    EXPECT_EQ(field.IPIDescriptor().FrameColor, GIPImage().FrameColor);
    ASSERT_NE(field.Descriptor(), nullptr);
    EXPECT_EQ(field.Descriptor()->parentWidget(), &window);
    EXPECT_TRUE(field.Descriptor()->isVisible());
}

TEST_F(GInputVirtualTest, CaptionIsStoredWithoutTrailingBlanks)
{
    const struct {
        const char *given;
        const char *stored;
    } cases[] = {
        {"Meier   ", "Meier"},
        {"  a b  ", "  a b"},
        {"   ", ""},
        {"Ende\t \r\n", "Ende"},
        {"", ""},
        {"<b>fett</b> ", "<b>fett</b>"},
    };
    GInputVirtual field(&window);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        field.SetCaption(QString::fromLatin1(c.given));
        EXPECT_EQ(field.Caption(), QString::fromLatin1(c.stored));
        EXPECT_EQ(field.text(), QString::fromLatin1(c.stored));
    }
    // Values are shown as they are, never as markup.
    EXPECT_EQ(field.textFormat(), Qt::PlainText);
}

TEST_F(GInputVirtualTest, DescriptorIsPlacedByItsPosition)
{
    GInputVirtual field(&window);
    field.SetDscCaption(QStringLiteral("Name"));
    field.SetBounds(200, 100, 120, 20);
    const int height = field.Descriptor()->height();
    ASSERT_GT(height, 0);

    const struct {
        GINPPosition position;
        int textPos;
        QPoint corner;
    } cases[] = {
        {inpTop, 5, {200, 100 - height - 5}},
        {inpBottom, 5, {200, 125}},
        {inpLeft, 80, {120, 100}},
        {inpRight, 5, {325, 100}},
        {inpNone, 5, {200, 100}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.position));
        field.SetTypPos(c.position);
        field.SetTextPos(c.textPos);
        field.PlaceDescriptor();
        EXPECT_EQ(field.Descriptor()->pos(), c.corner);
        EXPECT_EQ(field.Descriptor()->isVisible(), c.position != inpNone);
    }
    // Back from inpNone the descriptor shows again.
    field.SetTypPos(inpTop);
    field.PlaceDescriptor();
    EXPECT_TRUE(field.Descriptor()->isVisible());
}

TEST_F(GInputVirtualTest, SetBoundsMovesOnlyTheValue)
{
    GInputVirtual field(&window);
    field.SetDscCaption(QStringLiteral("Ort"));
    field.SetBounds(50, 60, 100, 20);
    field.PlaceDescriptor();
    const QPoint placed = field.Descriptor()->pos();

    field.SetBounds(300, 200, 80, 18);
    EXPECT_EQ(field.geometry(), QRect(300, 200, 80, 18));
    EXPECT_EQ(field.Descriptor()->pos(), placed);
}

TEST_F(GInputVirtualTest, VisibleShowsAndHidesValueAndDescriptorTogether)
{
    GInputVirtual field(&window);
    field.SetDscCaption(QStringLiteral("PLZ"));
    field.setVisible(false);
    EXPECT_FALSE(field.Visible());
    EXPECT_FALSE(field.isVisible());
    EXPECT_FALSE(field.Descriptor()->isVisible());
    field.show();
    EXPECT_TRUE(field.isVisible());
    EXPECT_TRUE(field.Descriptor()->isVisible());

    // A field without descriptor position shows its value only.
    field.SetTypPos(inpNone);
    field.PlaceDescriptor();
    field.hide();
    field.show();
    EXPECT_TRUE(field.isVisible());
    EXPECT_FALSE(field.Descriptor()->isVisible());
}

TEST_F(GInputVirtualTest, ParentTakesTheDescriptorAlong)
{
    QWidget panel(&window);
    panel.setGeometry(10, 10, 300, 200);
    panel.show();
    GInputVirtual field;
    EXPECT_FALSE(field.isVisible());
    EXPECT_TRUE(field.Visible());

    field.SetParent(&panel);
    EXPECT_EQ(field.Parent(), &panel);
    EXPECT_EQ(field.Descriptor()->parentWidget(), &panel);
    EXPECT_TRUE(field.isVisible());
    EXPECT_TRUE(field.Descriptor()->isVisible());

    // Moving to another window keeps the field visible.
    field.SetParent(&window);
    EXPECT_EQ(field.Descriptor()->parentWidget(), &window);
    EXPECT_TRUE(field.isVisible());
    EXPECT_TRUE(field.Visible());

    // A hidden field stays hidden on its new window.
    field.hide();
    field.SetParent(&panel);
    EXPECT_FALSE(field.isVisible());
    EXPECT_FALSE(field.Descriptor()->isVisible());
}

TEST_F(GInputVirtualTest, DescriptorMayLieOnAnotherWindow)
{
    GInputVirtual field(&window);
    field.SetDscCaption(QStringLiteral("Bemerkung"));
    {
        QWidget labels(&window);
        labels.show();
        field.SetDescriptorParent(&labels);
        EXPECT_EQ(field.DescriptorParent(), &labels);
        EXPECT_EQ(field.Descriptor()->parentWidget(), &labels);
        EXPECT_TRUE(field.Descriptor()->isVisible());
    }
    // That window went first: the field lives on without its descriptor.
    EXPECT_EQ(field.Descriptor(), nullptr);
    EXPECT_EQ(field.DescriptorParent(), nullptr);
    EXPECT_TRUE(field.GetDscCaption().isEmpty());
    field.SetDscCaption(QStringLiteral("neu"));
    field.PlaceDescriptor();
    field.hide();
}

TEST_F(GInputVirtualTest, DestroyingTheFieldFreesItsDescriptor)
{
    auto field = std::make_unique<GInputVirtual>(&window);
    QPointer<QLabel> descriptor = field->Descriptor();
    field.reset();
    EXPECT_TRUE(descriptor.isNull());
}

TEST_F(GInputVirtualTest, DescriptorLookActsOnTheDescriptorLabel)
{
    GInputVirtual field(&window);
    field.SetDscCaption(QStringLiteral("Strasse"));
    EXPECT_EQ(field.GetDscCaption(), QStringLiteral("Strasse"));

    QFont font = field.DscFont();
    font.setPointSize(20);
    const int before = field.Descriptor()->height();
    field.SetDscFont(font);
    EXPECT_EQ(field.Descriptor()->font().pointSize(), 20);
    // The descriptor sizes itself to its text.
    EXPECT_GT(field.Descriptor()->height(), before);

    field.SetDscColor(0x0000FF);
    EXPECT_EQ(field.DscColor(), GColor(0x0000FF));
    EXPECT_TRUE(field.Descriptor()->autoFillBackground());
    EXPECT_EQ(field.Descriptor()->palette().color(QPalette::Window), QColor(255, 0, 0));
    field.SetDscFontColor(GCLNAVY);
    EXPECT_EQ(field.Descriptor()->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    // The value label keeps its own look.
    EXPECT_EQ(field.palette().color(QPalette::Window), QColor(Qt::white));
}

}  // namespace
