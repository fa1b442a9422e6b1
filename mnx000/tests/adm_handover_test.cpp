// Sets made in the value editor of the administration, read back as the
// programs read them: a store of the reading user's group loading the set
// and asking its sections' keys.

#include "admtest.h"

#include "gadmshowvalues.h"
#include "ginputreal.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

using admtest::Row;

class AdmHandOver : public admtest::AdmInstallation {
protected:
    void SetUp() override
    {
        AdmInstallation::SetUp();
        // An INI type of one caption field, as a form's FRONT section has.
        addRows({{"ADMIN", "INTYP", "FRMFRONT", 10, "CAPTION", "NAME=CAPTION|DESCRIPTION=CAPTION|TYP=VARCHAR|LENGTH=60",
                  ""},
                 {"ADMIN", "005000", "HANDFORM", 10, "FRONT", "CAPTION=ADMINCAP", "FRMFRONT"},
                 {"ADMIN", "005000", "HANDFORM", 20, "BOUNDS", "TOP=10|WIDTH=400", "FRMFRONT"},
                 {"SALES", "005000", "HANDFORM", 10, "FRONT", "CAPTION=SALESCAP", "FRMFRONT"}});
        tree = std::make_unique<GAdmTreeView>();
        adminFront = section(*tree, path(*tree, "ADMIN", "005000", "HANDFORM"), "FRONT", 10);
        adminBounds = section(*tree, adminFront->parent(), "BOUNDS", 20);
        salesFront = section(*tree, path(*tree, "SALES", "005000", "HANDFORM"), "FRONT", 10);
        for (QTreeWidgetItem *node : {adminFront, adminBounds, salesFront})
            GAdmTreeView::Object(node)->IniTyp = QStringLiteral("FRMFRONT");
        editor = valueEditor();
    }

    void TearDown() override
    {
        editor.reset();
        tree.reset();
        AdmInstallation::TearDown();
    }

    // Types a value into the first field of the section and enters it.
    void type(QTreeWidgetItem *node, const QString &text)
    {
        editor->ShowValues(node);
        editor->Ipr()->setText(text);
        editor->EditKey(GAdmShowValues::keyEnter);
        ASSERT_TRUE(editor->WriteValues());
    }

    // What a program of that group reads for the key; "<none>" when the
    // section or the key is missing.
    QString read(const QString &group, const QString &section, const QString &key)
    {
        G_USERGRP = group;
        GDSAdmParam store;
        store.SetDRW(drw.get());
        QString value = QStringLiteral("<none>");
        if (store.LoadParams(nullptr, QStringLiteral("005000"), QStringLiteral("HANDFORM")))
            store.GetParam(section, key, value);
        return value;
    }

    std::unique_ptr<GAdmTreeView> tree;
    QTreeWidgetItem *adminFront = nullptr;
    QTreeWidgetItem *adminBounds = nullptr;
    QTreeWidgetItem *salesFront = nullptr;
    std::unique_ptr<GAdmShowValues> editor;
};

TEST_F(AdmHandOver, AValueTypedInTheEditorIsReadAsTyped)
{
    const struct {
        const char *typed;
        const char *read;
    } cases[] = {
        {"Kunden", "Kunden"},
        {"  Über  Kunden = Liste  ", "Über  Kunden = Liste"},  // inner blanks and "=" stay
        {"a=b=c", "a=b=c"},
        {"", ""},
    };
    for (const auto &c : cases) {
        type(adminFront, QString::fromUtf8(c.typed));
        EXPECT_EQ(read(QStringLiteral("OTHER"), QStringLiteral("FRONT"), QStringLiteral("CAPTION")),
                  QString::fromUtf8(c.read))
            << c.typed;
    }
    // The other section of the set is read as it was.
    EXPECT_EQ(read(QStringLiteral("OTHER"), QStringLiteral("BOUNDS"), QStringLiteral("WIDTH")), "400");
}

TEST_F(AdmHandOver, EachGroupReadsTheSetUnderItsOwnName)
{
    type(salesFront, QStringLiteral("Verkauf"));
    type(adminFront, QStringLiteral("Allgemein"));
    EXPECT_EQ(read(QStringLiteral("SALES"), QStringLiteral("FRONT"), QStringLiteral("CAPTION")), "Verkauf");
    EXPECT_EQ(read(QStringLiteral("ADMIN"), QStringLiteral("FRONT"), QStringLiteral("CAPTION")), "Allgemein");
    // A group without a set of its own reads the general one.
    EXPECT_EQ(read(QStringLiteral("OTHER"), QStringLiteral("FRONT"), QStringLiteral("CAPTION")), "Allgemein");
    // SALES has a set of its own: the general BOUNDS section is not its.
    EXPECT_EQ(read(QStringLiteral("SALES"), QStringLiteral("BOUNDS"), QStringLiteral("WIDTH")), "<none>");
}

TEST_F(AdmHandOver, ARenamedSectionIsReadUnderItsNewNameOnly)
{
    editor->ShowValues(adminFront);
    adminFront->setText(0, QStringLiteral("FRONT2"));
    ASSERT_TRUE(editor->RenameSection(adminFront));
    EXPECT_EQ(read(QStringLiteral("OTHER"), QStringLiteral("FRONT"), QStringLiteral("CAPTION")), "<none>");
    EXPECT_EQ(read(QStringLiteral("OTHER"), QStringLiteral("FRONT2"), QStringLiteral("CAPTION")), "ADMINCAP");
    EXPECT_EQ(sections("ADMIN", "005000", "HANDFORM"), (QStringList{"FRONT2:10", "BOUNDS:20"}));
}

TEST_F(AdmHandOver, ADeletedSectionIsMissingAndTheRestOfTheSetStays)
{
    answers = {0};
    ASSERT_TRUE(editor->DeleteNode(adminFront));
    EXPECT_EQ(read(QStringLiteral("OTHER"), QStringLiteral("FRONT"), QStringLiteral("CAPTION")), "<none>");
    EXPECT_EQ(read(QStringLiteral("OTHER"), QStringLiteral("BOUNDS"), QStringLiteral("TOP")), "10");
    // SALES keeps its own section.
    EXPECT_EQ(read(QStringLiteral("SALES"), QStringLiteral("FRONT"), QStringLiteral("CAPTION")), "SALESCAP");

    // With the whole set of SALES gone, SALES reads the general set.
    answers = {0};
    ASSERT_TRUE(editor->DeleteNode(salesFront->parent()));
    EXPECT_EQ(read(QStringLiteral("SALES"), QStringLiteral("BOUNDS"), QStringLiteral("TOP")), "10");
    EXPECT_EQ(sections("SALES", "005000", "HANDFORM"), QStringList());
}

// A value pasted with a line break stays one line: it cannot add a key.
TEST_F(AdmHandOver, APastedLineBreakGivesNoSecondKey)
{
    editor->show();
    editor->ShowValues(adminFront);
    editor->Ipr()->setFocus();
    editor->Ipr()->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("Erste\nWIDTH=9"));
    QTest::keyClick(editor->Ipr(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->Ipr()->text(), "Erste WIDTH=9");
    editor->EditKey(GAdmShowValues::keyEnter);
    ASSERT_TRUE(editor->WriteValues());
    EXPECT_EQ(read(QStringLiteral("OTHER"), QStringLiteral("FRONT"), QStringLiteral("CAPTION")), "Erste WIDTH=9");
    EXPECT_EQ(read(QStringLiteral("OTHER"), QStringLiteral("FRONT"), QStringLiteral("WIDTH")), "<none>");
}

}  // namespace
