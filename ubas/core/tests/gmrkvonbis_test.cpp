#include "gmrkvonbis.h"

#include "gdrw_fixture.h"
#include "gerrors.h"

namespace {

using namespace drwtest;

QVariantList valuesOf(const GValues &values)
{
    QVariantList out;
    for (int i = 0; i < values.Count(); ++i)
        out.append(values.GetValue(i));
    return out;
}

QStringList textsOf(const GValues &values)
{
    QStringList out;
    for (int i = 0; i < values.Count(); ++i)
        out.append(values.GetValue(i).toString());
    return out;
}

// The table editor's channel (seAct00, 20) is the application's code table:
// index 0 is tab, tab_arg, lfdnr; index 1 is funktion.
class GMRKVonBisTest : public DrwTest {
protected:
    void SetUp() override
    {
        DrwTest::SetUp();
        addCode(*appl, "gtab000", "T2", "b", 3, "t2b3");
        addCode(*appl, "gtab000", "T1", "a", 7, "t1a7");
        activate();
        marks.SetDRW(drw.get());
        marks.Search.SetSearch(seAct00, 0, 1, 1, 0, 0);
    }

    GMRKVonBis marks;
};

TEST_F(GMRKVonBisTest, InitMarksLoadsTheIndexFieldsWithEmptyValues)
{
    const struct {
        int index;
        QStringList fields;
    } cases[] = {
        {0, {"tab", "tab_arg", "lfdnr"}},
        {1, {"funktion"}},
        {2, {}},
        {-1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        marks.Comp.AddValue(QStringLiteral("sqequal"));
        const QStringList newValues = {"X", "Y"};
        marks.ValNew.AssignStrings(&newValues);
        marks.InitMarks(c.index);
        EXPECT_EQ(marks.Vz, c.index);
        EXPECT_EQ(marks.MFld, c.fields);
        EXPECT_EQ(textsOf(marks.MVon), QStringList(c.fields.size(), QString()));
        EXPECT_EQ(textsOf(marks.MBis), QStringList(c.fields.size(), QString()));
        EXPECT_EQ(marks.Comp.Count(), 0);
        EXPECT_EQ(textsOf(marks.ValNew), (QStringList{"X", "Y"})) << "new values stay";
    }
}

TEST_F(GMRKVonBisTest, ResetMarksEmptiesTheValuesAndKeepsTheOperators)
{
    marks.InitMarks(0);
    marks.MVon.PutValue(0, QStringLiteral("T1"));
    marks.MBis.PutValue(0, QStringLiteral("T9"));
    marks.Comp.AddValue(QStringLiteral("sqgrequ"));
    marks.MFld.removeLast();
    marks.ResetMarks();
    EXPECT_EQ(marks.MFld, (QStringList{"tab", "tab_arg", "lfdnr"}));
    EXPECT_EQ(textsOf(marks.MVon), QStringList(3, QString()));
    EXPECT_EQ(textsOf(marks.MBis), QStringList(3, QString()));
    EXPECT_EQ(textsOf(marks.Comp), QStringList{"sqgrequ"});
}

TEST_F(GMRKVonBisTest, WithoutReaderWriterThereAreNoIndexFields)
{
    GMRKVonBis alone;
    alone.Search.SetSearch(seAct00, 0, 1, 1, 0, 0);
    alone.MFld = QStringList{"old"};
    alone.InitMarks(0);
    EXPECT_TRUE(alone.MFld.isEmpty());
    EXPECT_EQ(alone.MVon.Count(), 0);
}

TEST_F(GMRKVonBisTest, FromAndToValuesFromTheCurrentRecord)
{
    GSearch s;
    s.SetSearch(seAct00, 0, 1, 1, 0, 1);
    drw->DBSSearch(s);
    marks.Vz = 0;
    marks.Search.SetSearch(seAct05, 1, 2, 3, 1, 1);
    marks.SetVonFromRecord();
    EXPECT_EQ(marks.MFld, (QStringList{"tab", "tab_arg", "lfdnr"}));
    EXPECT_EQ(textsOf(marks.MVon), (QStringList{"T1", "a", "7"}));
    EXPECT_EQ(marks.MBis.Count(), 0);

    s.Dir = 2;
    s.Stat = 1;
    drw->DBSSearch(s);
    marks.SetBisFromRecord();
    EXPECT_EQ(textsOf(marks.MBis), (QStringList{"T2", "b", "3"}));
    EXPECT_EQ(textsOf(marks.MVon), (QStringList{"T1", "a", "7"}));

    EXPECT_EQ(marks.Search.Src, seAct00);
    EXPECT_EQ(marks.Search.Kanal, 20);
    EXPECT_EQ(marks.Search.Typ, 1);
    EXPECT_EQ(marks.Search.Dir, 1);
    EXPECT_EQ(marks.Search.Stat, 5.0);
    EXPECT_EQ(marks.Search.Msg, 0);
}

TEST_F(GMRKVonBisTest, DeleteKeyFieldRemovesOneFieldEverywhere)
{
    marks.InitMarks(0);
    for (int i = 0; i < 3; ++i) {
        marks.MVon.PutValue(i, QStringLiteral("v%1").arg(i));
        marks.MBis.PutValue(i, QStringLiteral("b%1").arg(i));
    }
    marks.ValNew.AddValue(QStringLiteral("n0"));
    const QStringList operators = {"c0", "c1", "c2"};
    marks.Comp.AssignStrings(&operators);

    marks.DeleteKeyField(1);
    EXPECT_EQ(marks.MFld, (QStringList{"tab", "lfdnr"}));
    EXPECT_EQ(textsOf(marks.MVon), (QStringList{"v0", "v2"}));
    EXPECT_EQ(textsOf(marks.MBis), (QStringList{"b0", "b2"}));
    EXPECT_EQ(textsOf(marks.ValNew), QStringList{"n0"}) << "ValNew had no entry 1";
    EXPECT_EQ(marks.Comp.Count(), 3) << "Comp stays";

    marks.DeleteKeyField(0);
    EXPECT_EQ(marks.ValNew.Count(), 0);

    for (int bad : {-1, 1, 5}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(marks.DeleteKeyField(bad), GIndexError);
        EXPECT_EQ(marks.MFld, QStringList{"lfdnr"});
        EXPECT_EQ(marks.MVon.Count(), 1);
        EXPECT_EQ(marks.MBis.Count(), 1);
    }
}

TEST_F(GMRKVonBisTest, DeleteKeyFieldChangesNothingWhenAListIsShort)
{
    marks.InitMarks(0);
    marks.MBis.DeleteValue(2);
    EXPECT_THROW(marks.DeleteKeyField(2), GIndexError);
    EXPECT_EQ(marks.MFld.size(), 3);
    EXPECT_EQ(marks.MVon.Count(), 3);
}

TEST_F(GMRKVonBisTest, CreateInputsLaysOutOneInputPerIndexField)
{
    TableDef t;
    t.name = QStringLiteral("kinds");
    t.fields = {field("S", FieldType::SmallInt), field("C", FieldType::Currency), field("W", FieldType::String, 47),
                field("A", FieldType::AutoInc), field("D", FieldType::Date), field("T", FieldType::String, 8),
                field("H", FieldType::Time), field("E", FieldType::DateTime), field("B", FieldType::Boolean)};
    t.indexes = {index("primary", {"A"}, true), index("kinds_ix1", {"S", "C", "W", "D", "T"}),
                 index("kinds_ix2", {"H", "E", "B"})};
    appl->createTable(t);
    GSearch s;
    s.SetSearch(seAct06, 0, 1, 1, -1, 0);
    drw->DefineChannel(nullptr, s, QStringLiteral("VXAPPL"), QStringLiteral("kinds"), QStringLiteral("none"), atTable);

    using L = RangeInputLayout;
    const struct {
        GSource source;
        int index;
        QList<RangeInputLayout> expected;
    } cases[] = {
        {seAct00, 0, {L{false, 5, 0, 20, 50, 20, 18}, L{false, 40, 0, 20, 50, 88, 18}, L{true, 10, 2, 20, 50, 453, 18}}},
        {seAct00, 1, {L{false, 240, 0, 20, 50, 20, 18}}},
        // (47 + 3) * 8.49 is 424.5, which rounds to the even 424.
        {seAct06, 1, {L{true, 10, 2, 20, 50, 20, 18}, L{true, 10, 2, 20, 50, 130, 18}, L{false, 47, 0, 20, 50, 240, 18},
                      L{false, 10, 0, 20, 50, 664, 18}, L{false, 8, 0, 20, 50, 774, 18}}},
        // A date, a time and a Boolean have no size: their inputs are as
        // wide as their values shown as text (2000-12-31, 23:59:59.999,
        // 2000-12-31T23:59:59.999, false).
        {seAct06, 2, {L{false, 12, 0, 20, 50, 20, 18}, L{false, 23, 0, 20, 50, 147, 18}, L{false, 5, 0, 20, 50, 368, 18}}},
        {seAct06, 0, {L{true, 10, 2, 20, 50, 20, 18}}},
        {seAct00, 3, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << "/" << c.index);
        marks.Search.SetSearch(c.source, 0, 1, 1, 0, 0);
        marks.Vz = c.index;
        marks.InpLst.append(RangeInputLayout{});
        marks.CreateInputs();
        EXPECT_EQ(marks.InpLst, c.expected);
    }
    marks.ClearInputs();
    EXPECT_TRUE(marks.InpLst.isEmpty());
}

TEST_F(GMRKVonBisTest, AssignCopiesEverythingIntoIndependentLists)
{
    marks.InitMarks(0);
    marks.MVon.PutValue(0, QStringLiteral("T1"));
    marks.MBis.PutValue(0, QStringLiteral("T2"));
    marks.ValNew.AddValue(QStringLiteral("T9"));
    marks.Comp.AddValue(QStringLiteral("sqequal"));
    marks.CreateInputs();
    QObject sender;
    marks.Sender = &sender;

    GMRKVonBis copy;
    copy.Assign(&marks);
    EXPECT_EQ(copy.MFld, marks.MFld);
    EXPECT_EQ(valuesOf(copy.MVon), valuesOf(marks.MVon));
    EXPECT_EQ(valuesOf(copy.MBis), valuesOf(marks.MBis));
    EXPECT_EQ(valuesOf(copy.ValNew), valuesOf(marks.ValNew));
    EXPECT_EQ(valuesOf(copy.Comp), valuesOf(marks.Comp));
    EXPECT_EQ(copy.InpLst, marks.InpLst);
    EXPECT_EQ(copy.Search.Src, seAct00);
    EXPECT_EQ(copy.Search.Kanal, 20);
    EXPECT_EQ(copy.DRW(), drw.get());
    EXPECT_EQ(copy.Vz, 0);
    EXPECT_EQ(copy.Sender, nullptr) << "the user of the marks is not copied";

    marks.MVon.PutValue(0, QStringLiteral("changed"));
    EXPECT_EQ(copy.MVon.GetValue(0).toString(), "T1");

    QObject other;
    EXPECT_THROW(copy.Assign(&other), GConvertError);
    EXPECT_THROW(copy.Assign(nullptr), GConvertError);
    EXPECT_EQ(copy.MVon.GetValue(0).toString(), "T1") << "a refused assignment changes nothing";
}

TEST_F(GMRKVonBisTest, ClearMarksEmptiesTheFiveLists)
{
    marks.InitMarks(0);
    marks.ValNew.AddValue(1);
    marks.Comp.AddValue(QStringLiteral("sqequal"));
    marks.ClearMarks();
    EXPECT_TRUE(marks.MFld.isEmpty());
    EXPECT_EQ(marks.MVon.Count() + marks.MBis.Count() + marks.ValNew.Count() + marks.Comp.Count(), 0);
}

TEST_F(GMRKVonBisTest, TheMarksForgetAReaderWriterThatWentAway)
{
    drw->SetActive(false);
    drw.reset();
    EXPECT_EQ(marks.DRW(), nullptr);
    marks.InitMarks(0);
    EXPECT_TRUE(marks.MFld.isEmpty());
}

}  // namespace
