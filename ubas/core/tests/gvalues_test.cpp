// The value list: ownership, copies and index errors.

#include "gerrors.h"
#include "gvalues.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

namespace {

// An item that counts how often it is freed.
class CountedValue : public GValue {
public:
    CountedValue(const QVariant &value, int *freed) : GValue(value), m_freed(freed) {}
    ~CountedValue() override { ++*m_freed; }

private:
    int *m_freed;
};

QList<QVariant> valuesOf(const GValues &list)
{
    QList<QVariant> values;
    for (int i = 0; i < list.Count(); ++i)
        values.append(list.GetValue(i));
    return values;
}

TEST(GValues, HoldsValuesOfEveryKindInInsertionOrder)
{
    GValues list;
    list.AddValue(QStringLiteral("text"));
    list.AddValue(5);
    list.AddValue(2.5);
    list.AddValue(QDate(2001, 5, 17));
    list.AddValue(true);
    list.AddValue(QVariant());
    ASSERT_EQ(list.Count(), 6);
    EXPECT_EQ(list.GetValue(0), QVariant(QStringLiteral("text")));
    EXPECT_EQ(list.GetValue(1), QVariant(5));
    EXPECT_EQ(list.GetValue(2), QVariant(2.5));
    EXPECT_EQ(list.GetValue(3), QVariant(QDate(2001, 5, 17)));
    EXPECT_EQ(list.GetValueV(4), QVariant(true));
    EXPECT_TRUE(list.GetValue(5).isNull());

    list.PutValue(5, QStringLiteral("now set"));
    EXPECT_EQ(list.GetValueV(5), QVariant(QStringLiteral("now set")));
}

TEST(GValues, AssignStringsGivesOneTextPerLine)
{
    GValues list;
    list.AddValue(1);
    const QStringList lines{QStringLiteral("a"), QString(), QStringLiteral("c")};
    list.AssignStrings(&lines);
    EXPECT_EQ(valuesOf(list), (QList<QVariant>{QStringLiteral("a"), QString(), QStringLiteral("c")}));
    EXPECT_EQ(list.GetValue(1).typeId(), QMetaType::QString);

    const QStringList none;
    list.AssignStrings(&none);
    EXPECT_EQ(list.Count(), 0);
    list.AddValue(1);
    list.AssignStrings(nullptr);
    EXPECT_EQ(list.Count(), 0);
}

TEST(GValues, AssignValuesCopiesIndependently)
{
    GValues source;
    source.AddValue(QVariant());
    source.AddValue(5);
    source.AddValue(QStringLiteral("text"));
    GValues copy;
    copy.AddValue(QStringLiteral("old"));
    copy.AssignValues(&source);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_TRUE(copy.GetValue(0).isNull());
    EXPECT_EQ(copy.GetValue(1), QVariant(5));
    EXPECT_EQ(copy.GetValue(2), QVariant(QStringLiteral("text")));

    source.PutValue(1, 6);
    source.DeleteValue(0);
    EXPECT_EQ(copy.GetValue(1), QVariant(5));
    EXPECT_EQ(copy.Count(), 3);

    copy.AssignValues(nullptr);
    EXPECT_EQ(copy.Count(), 0);
}

TEST(GValues, AssignValuesFromItselfKeepsTheList)
{
    GValues list;
    list.AddValue(1);
    list.AddValue(2);
    list.AssignValues(&list);
    EXPECT_EQ(valuesOf(list), (QList<QVariant>{1, 2}));
}

TEST(GValues, DeleteValueMovesLaterItemsUp)
{
    GValues list;
    list.AddValue(QStringLiteral("first"));
    list.AddValue(QStringLiteral("second"));
    list.DeleteValue(0);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetValue(0), QVariant(QStringLiteral("second")));
}

TEST(GValues, IndexOutsideTheListThrowsAndChangesNothing)
{
    GValues list;
    list.AddValue(1);
    list.AddValue(2);
    const std::function<void(int)> operations[] = {
        [&list](int i) { list.GetValue(i); },
        [&list](int i) { list.GetValueV(i); },
        [&list](int i) { list.PutValue(i, 9); },
        [&list](int i) { list.DeleteValue(i); },
    };
    for (const auto &operation : operations) {
        for (const int index : {-1, 2, 100}) {
            EXPECT_THROW(operation(index), GIndexError) << index;
            EXPECT_EQ(valuesOf(list), (QList<QVariant>{1, 2}));
        }
    }
    GValues empty;
    EXPECT_THROW(empty.GetValue(0), GIndexError);
}

TEST(GValues, OwnsItsItemsAndFreesEachOnce)
{
    int freed = 0;
    {
        GValues list;
        for (int i = 0; i < 3; ++i)
            list.AddItem(std::make_unique<CountedValue>(i, &freed));
        EXPECT_EQ(list.GetValue(2), QVariant(2));
        list.DeleteValue(1);
        EXPECT_EQ(freed, 1);
        list.Clear();
        EXPECT_EQ(freed, 3);
        EXPECT_EQ(list.Count(), 0);
        list.Clear();
        EXPECT_EQ(freed, 3);
        list.AddItem(std::make_unique<CountedValue>(4, &freed));
    }
    EXPECT_EQ(freed, 4);
}

TEST(GValues, NullItemBecomesANullValue)
{
    GValues list;
    list.AddItem(nullptr);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.GetValue(0).isNull());
}

}  // namespace
