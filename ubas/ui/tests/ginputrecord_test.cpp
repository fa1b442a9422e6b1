#include "ginputrecord.h"

#include "gerrors.h"

#include <gtest/gtest.h>

namespace {

TEST(GInputRecordTest, AssignCopiesTypeAndNumbers)
{
    GInputRecord source;
    source.Typ = inpNumeric;
    source.Count = 10;
    source.Dec = 2;
    source.Height = 20;
    source.Row = 50;
    source.Column = 130;
    source.Dist = 18;

    GInputRecord copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.Typ, inpNumeric);
    EXPECT_EQ(copy.Count, 10);
    EXPECT_EQ(copy.Dec, 2);
    EXPECT_EQ(copy.Height, 20);
    EXPECT_EQ(copy.Row, 50);
    EXPECT_EQ(copy.Column, 130);
    EXPECT_EQ(copy.Dist, 18);
}

TEST(GInputRecordTest, AssignFromAnythingElseFails)
{
    GInputRecord record;
    record.Count = 7;
    QObject stranger;
    try {
        record.Assign(&stranger);
        FAIL() << "no error";
    } catch (const GConvertError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot assign a QObject to a GInputRecord"));
    }
    EXPECT_THROW(record.Assign(nullptr), GConvertError);
    EXPECT_EQ(record.Count, 7);
}

TEST(DescriptorPositionTest, PlacesBesideTheField)
{
    const QRect field(200, 100, 120, 20);
    const QSize descriptor(60, 16);
    const struct {
        GINPPosition position;
        int textPos;
        QPoint corner;
    } cases[] = {
        {inpTop, 5, {200, 79}},
        {inpTop, 0, {200, 84}},
        {inpBottom, 5, {200, 125}},
        {inpLeft, 80, {120, 100}},
        {inpLeft, 5, {195, 100}},  // too small a distance: the label overlaps the field
        {inpRight, 5, {325, 100}},
        {inpNone, 5, {200, 100}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.position) << " " << c.textPos);
        EXPECT_EQ(DescriptorPosition(field, descriptor, c.position, c.textPos), c.corner);
    }
}

TEST(DescriptorPositionTest, ParameterWordsGiveTheDescriptorPosition)
{
    const struct {
        const char *word;
        GINPPosition position;
    } cases[] = {
        {"INPRIGHT", inpRight}, {"inpleft", inpLeft}, {"InpBottom", inpBottom},
        {"INPTOP", inpTop},     {"INPNONE", inpNone}, {"", inpNone},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(ToINPPosition(StrToInputPosition(QString::fromLatin1(c.word))), c.position);
    }
}

}  // namespace
