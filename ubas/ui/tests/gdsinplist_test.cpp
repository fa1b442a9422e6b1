// The input list: fields from field descriptions, configured from one
// shared parameter set of a real installation, placed in rows and columns.

#include "gdsinplist.h"

#include "fieldparamsinstallation.h"

#include <QPointer>

#include <memory>

namespace {

using fieldtest::FieldParamsInstallation;

using Entries = QList<QPair<QString, QString>>;

std::unique_ptr<GParams> description(const Entries &entries)
{
    auto list = std::make_unique<GParams>();
    for (const auto &[name, value] : entries)
        list->AddParam(name, QString(), value);
    return list;
}

class INPListTest : public FieldParamsInstallation {
protected:
    void SetUp() override
    {
        FieldParamsInstallation::SetUp();
        list = std::make_unique<GDSINPList>();
        list->SetParent(&window);
        list->SetDRW(drw.get());
        list->setGeometry(0, 0, 800, 500);
        list->show();
    }
    void TearDown() override
    {
        list.reset();
        FieldParamsInstallation::TearDown();
    }

    void writeBounds(const QString &master, int left, int height, int width = 100)
    {
        writeSection("005000", master, 10, "BOUNDS",
                     {QStringLiteral("LEFT=%1").arg(left), QStringLiteral("HEIGHT=%1").arg(height),
                      QStringLiteral("WIDTH=%1").arg(width), "TOP=999"});
    }

    GPInputVirtual *add(const Entries &entries, int descriptorFlag = 0,
                        const QString &master = QStringLiteral("IPADMVALUES"))
    {
        auto list = description(entries);
        return this->list->AddField(tree, *list, "005000", master, QString(), descriptorFlag);
    }

    GPInputVirtual *addNamed(const QString &name) { return add({{"NAME", name}}); }

    std::unique_ptr<GDSINPList> list;
    std::shared_ptr<GSectionTree> tree;
};

TEST_F(INPListTest, NewListIsHiddenAndEmpty)
{
    GDSINPList fresh(&window);
    EXPECT_TRUE(fresh.isHidden());
    EXPECT_EQ(fresh.EditList().Count(), 0);
    EXPECT_EQ(fresh.LastRowPosition(), 0);
    EXPECT_EQ(fresh.LastColumnPosition(), 0);
    EXPECT_EQ(fresh.RowFieldCount(), 0);
    EXPECT_FALSE(fresh.Maximize());
    EXPECT_EQ(fresh.EditValue(), nullptr);
}

TEST_F(INPListTest, FieldsStackBelowEachOtherWithRoomForTheirDescriptors)
{
    writeBounds("IPADMVALUES", 10, 20);
    for (const char *name : {"KDNR", "NAME1", "ORT"})
        ASSERT_NE(addNamed(name), nullptr);

    ASSERT_EQ(list->EditList().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const GPInputVirtual *field = list->EditList().Items(i);
        EXPECT_EQ(field->geometry(), QRect(10, 25 * i + 20, 100, 20)) << i;
        EXPECT_EQ(field->ItemList(), i);
        EXPECT_EQ(field->Parent(), list->Content());
        EXPECT_EQ(field->DRW(), drw.get());
    }
    EXPECT_EQ(list->EditList().Items(1)->FieldName(), "NAME1");
    EXPECT_EQ(list->LastRowPosition(), 75);
    EXPECT_EQ(list->LastColumnPosition(), 0);
}

TEST_F(INPListTest, EveryRowFieldCountFieldsStartANewColumn)
{
    writeBounds("IPADMVALUES", 10, 20);
    list->SetRowFieldCount(15);
    for (int i = 0; i < 17; ++i)
        addNamed(QStringLiteral("F%1").arg(i));
    ASSERT_EQ(list->EditList().Count(), 17);
    EXPECT_EQ(list->EditList().Items(14)->pos(), QPoint(10, 14 * 25 + 20));
    EXPECT_EQ(list->EditList().Items(15)->pos(), QPoint(560, 20));
    EXPECT_EQ(list->EditList().Items(16)->pos(), QPoint(560, 45));
    EXPECT_EQ(list->LastColumnPosition(), 550);
    EXPECT_EQ(list->LastRowPosition(), 50);
}

TEST_F(INPListTest, DescriptionWithoutNameAddsNoField)
{
    writeBounds("IPADMVALUES", 10, 20);
    addNamed("FIRST");
    EXPECT_EQ(add({{"DESCRIPTION", "Nobody"}, {"VALUE", "1"}}), nullptr);
    EXPECT_EQ(add({}), nullptr);
    EXPECT_EQ(list->EditList().Count(), 1);
    EXPECT_EQ(list->LastRowPosition(), 25);
}

// The set is loaded by the first field only; later fields read the tree it
// left, and the tree stays usable after the fields that read it are gone.
TEST_F(INPListTest, FieldsOfAListReadTheirSetOnce)
{
    writeBounds("IPADMVALUES", 10, 20);
    addNamed("A");
    ASSERT_TRUE(tree);
    const GSectionTree *loaded = tree.get();
    GDSAdmParam store;
    store.SetDRW(drw.get());
    ASSERT_TRUE(store.DeleteParamRecords("ADMIN", "005000", "IPADMVALUES"));

    addNamed("B");
    EXPECT_EQ(tree.get(), loaded);
    EXPECT_EQ(list->EditList().Items(1)->geometry(), QRect(10, 45, 100, 20));

    list->ClearAll();
    addNamed("C");
    EXPECT_EQ(tree.get(), loaded);
    EXPECT_EQ(list->EditList().Items(0)->geometry(), QRect(10, 20, 100, 20));
}

TEST_F(INPListTest, MissingSetStillPlacesTheField)
{
    GPInputVirtual *first = add({{"NAME", "A"}}, 0, "IPNOSUCHSET");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(tree);
    const int height = first->height();
    EXPECT_EQ(first->pos(), QPoint(0, height));
    GPInputVirtual *second = add({{"NAME", "B"}}, 0, "IPNOSUCHSET");
    EXPECT_EQ(second->pos(), QPoint(0, 2 * height + 5));
    EXPECT_EQ(list->LastRowPosition(), 2 * (height + 5));
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

TEST_F(INPListTest, DescriptionListGivesValueTypeAndHelp)
{
    writeSection("005000", "IPADMVALUES", 10, "HELP", {"VERWEND=999999", "MASTER=SETHELP", "FELDHELP=7"});
    G_NUM_NK = ",";
    GPInputVirtual *field = add({{"NAME", "BETRAG"}, {"VALUE", "12,5  "}, {"TYP", "NUMERIC"}, {"LENGTH", "5"},
                                 {"NACHKOMMA", "2"}, {"HLPVERWEND", "005000"}, {"HLPMASTER", "HLPBETRAG"},
                                 {"HLPSLAVE", "LIST"}, {"HLPFIELD", "3"}, {"HLPCONTEXT", "44"}});
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->FieldName(), "BETRAG");
    EXPECT_EQ(field->Caption(), "12,5");
    EXPECT_EQ(field->MaxLength(), 8);
    EXPECT_EQ(field->EditMask(), "99999,99");
    EXPECT_EQ(field->IPType(), gfseNumeric);
    EXPECT_EQ(field->HlpData().HlpVerwend, "005000");
    EXPECT_EQ(field->HlpData().HlpMaster, "HLPBETRAG");
    EXPECT_EQ(field->HlpData().HlpSlave, "LIST");
    EXPECT_EQ(field->HlpData().HlpFldNb, 3);
    EXPECT_EQ(field->HlpData().HlpConNb, 44);

    // The description's help replaces the set's, even where it has none.
    GPInputVirtual *plain = add({{"NAME", "TEXT"}, {"TYP", "VARCHAR"}, {"LENGTH", "5"},
                                 {"HLPMASTER", "IGNORED"}, {"HLPSLAVE", "IGNORED"}});
    EXPECT_EQ(plain->EditMask(), "ccccc");
    EXPECT_EQ(plain->MaxLength(), 5);
    EXPECT_TRUE(plain->HlpData().HlpVerwend.isEmpty());
    EXPECT_TRUE(plain->HlpData().HlpMaster.isEmpty());
    EXPECT_TRUE(plain->HlpData().HlpSlave.isEmpty());
    EXPECT_EQ(plain->HlpData().HlpFldNb, 0);

    GPInputVirtual *untyped = add({{"NAME", "FREI"}, {"LENGTH", "5"}});
    EXPECT_EQ(untyped->MaxLength(), 0);
    EXPECT_EQ(untyped->IPType(), gfseString);
}

// A number that is no number is passed over; the field is still added.
TEST_F(INPListTest, BadNumbersInTheDescriptionArePassedOver)
{
    const struct {
        Entries entries;
        int maxLength;
        const char *editMask;
        int fieldHelp;
        int contextHelp;
    } cases[] = {
        {{{"NAME", "A"}, {"TYP", "VARCHAR"}, {"LENGTH", "zwei"}}, 0, "", 0, 0},
        {{{"NAME", "B"}, {"TYP", "NUMERIC"}, {"LENGTH", "4"}, {"NACHKOMMA", "x"}}, 0, "", 0, 0},
        {{{"NAME", "C"}, {"TYP", "VARCHAR"}, {"LENGTH", ""}}, 0, "", 0, 0},
        {{{"NAME", "D"}, {"TYP", "VARCHAR"}, {"LENGTH", "3"}, {"HLPFIELD", "x"}, {"HLPCONTEXT", "9"}}, 3, "ccc", 0, 9},
        {{{"NAME", "E"}, {"HLPFIELD", "5"}, {"HLPCONTEXT", "5.5"}}, 0, "", 5, 0},
    };
    int count = 0;
    for (const auto &c : cases) {
        GPInputVirtual *field = add(c.entries);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(list->EditList().Count(), ++count);
        EXPECT_EQ(field->MaxLength(), c.maxLength) << count;
        EXPECT_EQ(field->EditMask(), c.editMask) << count;
        EXPECT_EQ(field->HlpData().HlpFldNb, c.fieldHelp) << count;
        EXPECT_EQ(field->HlpData().HlpConNb, c.contextHelp) << count;
    }
}

TEST_F(INPListTest, DescriptorFlagTakesTheTableTitleOfTheDescription)
{
    addMessage("TB001", "KDNR", "Customer no.%HThe customer's number");
    addMessage("TB001", "ORT", "Town");
    addMessage("U0001", "SETNAME", "From the set");
    writeSection("005000", "IPADMVALUES", 10, "INPUTSETTINGS", {"DESCRIPTION=SETNAME"});
    const struct {
        Entries entries;
        int flag;
        const char *descriptor;
    } cases[] = {
        {{{"NAME", "KDNR"}}, 1, "Customer no."},
        {{{"NAME", "X"}, {"DESCRIPTION", "ORT"}}, 1, "Town"},
        {{{"NAME", "ORT"}, {"DESCRIPTION", "Postal town"}}, 1, "Postal town"},
        {{{"NAME", "PLZ"}}, 1, "PLZ"},
        {{{"NAME", "KDNR"}}, 0, "From the set"},
    };
    for (const auto &c : cases) {
        GPInputVirtual *field = add(c.entries, c.flag);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetDscCaption(), c.descriptor);
        EXPECT_EQ(field->FieldName(), c.entries.first().second);
    }
}

TEST_F(INPListTest, MaximizedListStretchesItsFieldsWhenResized)
{
    writeBounds("IPADMVALUES", 20, 20, 100);
    addNamed("A");
    list->resize(400, 300);
    EXPECT_EQ(list->EditList().Items(0)->width(), 100);

    list->SetMaximize(true);
    list->resize(401, 300);
    EXPECT_EQ(list->EditList().Items(0)->width(), 363);
    list->resize(400, 300);
    EXPECT_EQ(list->EditList().Items(0)->width(), 362);
    // A list narrower than the field's offset gives no negative width.
    list->resize(30, 300);
    EXPECT_EQ(list->EditList().Items(0)->width(), 0);

    // A field added later is stretched by the next resize or repaint.
    list->resize(400, 300);
    addNamed("B");
    EXPECT_EQ(list->EditList().Items(1)->width(), 100);
    list->Repaint();
    EXPECT_EQ(list->EditList().Items(1)->width(), 362);
}

TEST_F(INPListTest, ClearingFreesTheFields)
{
    writeBounds("IPADMVALUES", 10, 20);
    QPointer<GPInputVirtual> first = addNamed("A");
    addNamed("B");
    list->SetEditValue(first);
    list->ClearFields();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(list->EditList().Count(), 0);
    EXPECT_EQ(list->EditValue(), nullptr);
    EXPECT_EQ(list->LastRowPosition(), 50);

    // The numbering starts again with the list.
    EXPECT_EQ(addNamed("C")->ItemList(), 0);
    EXPECT_EQ(list->EditList().Items(0)->y(), 70);
    list->ClearAll();
    EXPECT_EQ(list->LastRowPosition(), 0);
    EXPECT_EQ(list->LastColumnPosition(), 0);
}

TEST_F(INPListTest, NewParentDetachesTheFieldsButKeepsThem)
{
    writeBounds("IPADMVALUES", 10, 20);
    QPointer<GPInputVirtual> field = addNamed("A");
    QWidget other;
    list->SetParent(&other);
    EXPECT_EQ(list->parentWidget(), &other);
    EXPECT_FALSE(list->isHidden());
    ASSERT_FALSE(field.isNull());
    EXPECT_EQ(field->Parent(), nullptr);
    EXPECT_EQ(list->EditList().Count(), 1);
    list->SetParent(&window);
    list.reset();
    EXPECT_TRUE(field.isNull());
}

// A window that frees a field it was given takes it out of the list.
TEST_F(INPListTest, FieldFreedByItsWindowLeavesTheList)
{
    writeBounds("IPADMVALUES", 10, 20);
    auto column = std::make_unique<QWidget>(&window);
    QPointer<GPInputVirtual> first = addNamed("A");
    GPInputVirtual *second = addNamed("B");
    first->SetParent(column.get());
    column.reset();
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(list->EditList().Count(), 1);
    EXPECT_EQ(list->EditList().Items(0), second);
    list->ClearAll();
    EXPECT_EQ(list->EditList().Count(), 0);
}

}  // namespace
