// The field structure of an INI type loaded from the parameter table of an
// installation laid out from the medium: the medium's own structure, groups
// of definitions, types without definitions, and definitions that name an
// ancestor again.

#include "gtre_object.h"
#include "gtre_structure.h"

#include "gdrw.h"
#include "guiservice.h"
#include "savedframeworkvalues.h"
#include "testinstallation.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <gtest/gtest.h>

#include <memory>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QLatin1Char(',')).toStdString() << ']';
}

namespace {

using platform::db::Connection;

// One structure record: master, running number, section and its lines.
struct Definition {
    const char *master;
    int lfdnr;
    const char *section;
};

class StructureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = std::make_unique<SavedFrameworkValues>();
        installation = std::make_unique<TestInstallation>();
        G_DB_SYS = QStringLiteral("qkuRtuiqq");
        G_DB_APPL = QStringLiteral("vxadaten");
        G_DB_ACT = QStringLiteral("vxadaten");
        G_USERGRP = QStringLiteral("SALES");
        G_DB_ERROR = 0;
        sys = Connection::open(installation->file(QStringLiteral("daten/System/system.sqlite")));
        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
        ASSERT_TRUE(drw->Active());
        structure = std::make_unique<GTRE_Structure>();
        structure->SetDRW(drw.get());
        testUi()->clear();
    }

    void TearDown() override
    {
        structure.reset();
        drw->SetActive(false);
        drw.reset();
        sys.reset();
        Connection::closeUnused();
        installation.reset();
        saved.reset();
        testUi()->clear();
    }

    void addDefinitions(const QList<Definition> &definitions)
    {
        for (const Definition &d : definitions) {
            const QString section = QString::fromUtf8(d.section);
            sys->exec(QStringLiteral("INSERT INTO gadm000 (username, verwend, master, lfdnr, slave, inival)"
                                     " VALUES (?, ?, ?, ?, ?, ?)"),
                      {QStringLiteral("ADMIN"), QStringLiteral("INTYP"), QString::fromUtf8(d.master), d.lfdnr,
                       section, QStringLiteral("NAME=") + section + QStringLiteral("\r\nTYP=VARCHAR")});
        }
    }

    // The tree below a node as "text(child,child(...))".
    static QString shape(const GSectionNode *node)
    {
        QString text = node->Text();
        if (node->ChildCount() == 0)
            return text;
        QStringList children;
        for (const GSectionNode *child = node->GetFirstChild(); child; child = child->GetNextSibling())
            children.append(shape(child));
        return text + QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    }

    static QStringList texts(const QList<GSectionNode *> &nodes)
    {
        QStringList result;
        for (const GSectionNode *node : nodes)
            result.append(node->Text());
        return result;
    }

    std::unique_ptr<SavedFrameworkValues> saved;
    std::unique_ptr<TestInstallation> installation;
    std::shared_ptr<Connection> sys;
    std::unique_ptr<GDRW> drw;
    std::unique_ptr<GTRE_Structure> structure;
};

TEST_F(StructureTest, MediumStructureOfSelectorItemsLoadsAsLeavesWithTheirRecords)
{
    structure->LoadIniTyp(QStringLiteral("MNXITEM"));

    ASSERT_TRUE(structure->HasStructure());
    const GSectionNode *root = structure->StrNds().GetFirstNode();
    EXPECT_EQ(root->Text(), QStringLiteral("MNXITEM"));
    EXPECT_FALSE(root->HasObject());
    const QStringList fields = {"MNXNAME", "PROGNAME", "PROGALIAS", "PARAM", "PRGNR", "FUNKTION", "CALLNAME"};
    EXPECT_EQ(texts(structure->Definitions()), fields);

    int lfdnr = 10;
    for (const GSectionNode *node : structure->Definitions()) {
        SCOPED_TRACE(node->Text().toStdString());
        const GParams *set = node->Object<GParams>();
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->UserName, QStringLiteral("ADMIN"));
        EXPECT_EQ(set->Verwend, QStringLiteral("INTYP"));
        EXPECT_EQ(set->Master, QStringLiteral("MNXITEM"));
        EXPECT_EQ(set->Lfdnr, lfdnr);
        EXPECT_EQ(set->Slave, node->Text());
        ASSERT_GE(set->Count(), 3);
        EXPECT_EQ(set->Items(0)->Name, QStringLiteral("NAME"));
        EXPECT_EQ(set->Items(0)->Value.toString(), node->Text());
        lfdnr += 10;
    }
    EXPECT_EQ(G_DB_ERROR, 0);
}

// The caller's way: it adds the root and sets the store's key, then loads.
TEST_F(StructureTest, DefinitionWithDefinitionsOfItsOwnBecomesAGroupInRunningNumberOrder)
{
    addDefinitions({{"TYPE1", 20, "NAME2"}, {"TYPE1", 10, "NAME1"}, {"NAME2", 40, "CHILD2"},
                    {"NAME2", 30, "CHILD1"}, {"OTHER", 10, "STRAY"}});
    GSectionNode *root = structure->StrNds().AddRoot(QStringLiteral("TYPE1"));
    GDSAdmParam &store = structure->skp();
    store.Clear();
    store.UserName = QStringLiteral("ADMIN");
    store.Verwend = QStringLiteral("INTYP");
    store.Master = QStringLiteral("TYPE1");
    store.First = true;

    structure->LoadStructure();

    EXPECT_TRUE(structure->HasStructure());
    EXPECT_EQ(structure->StrNds().GetFirstNode(), root);
    EXPECT_EQ(shape(root), QStringLiteral("TYPE1(NAME1,NAME2(CHILD1,CHILD2))"));
    EXPECT_EQ(texts(structure->Definitions()), (QStringList{"NAME1", "CHILD1", "CHILD2"}));
    const GParams *group = root->Child(1)->Object<GParams>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Master, QStringLiteral("TYPE1"));
    EXPECT_EQ(group->Lfdnr, 20);
    EXPECT_EQ(root->Child(1)->Child(0)->Object<GParams>()->Master, QStringLiteral("NAME2"));
}

TEST_F(StructureTest, TypeWithoutDefinitionsLeavesOnlyTheRoot)
{
    addDefinitions({{"TYPE1", 10, "NAME1"}});
    structure->LoadIniTyp(QStringLiteral("TYPE1"));
    ASSERT_TRUE(structure->HasStructure());

    // A second load starts afresh, so a type without records shows nothing
    // of the one before.
    structure->LoadIniTyp(QStringLiteral("NOSUCHTYPE"));

    EXPECT_FALSE(structure->HasStructure());
    EXPECT_EQ(structure->StrNds().Count(), 1);
    EXPECT_EQ(structure->StrNds().GetFirstNode()->Text(), QStringLiteral("NOSUCHTYPE"));
    EXPECT_TRUE(structure->Definitions().isEmpty());
}

TEST_F(StructureTest, LoadWithoutRootFindsNoStructure)
{
    structure->LoadStructure();
    EXPECT_FALSE(structure->HasStructure());
    EXPECT_EQ(structure->StrNds().Count(), 0);
}

// Definitions that lead back to an ancestor load once: the repeated name
// stays a leaf instead of being read again and again.
TEST_F(StructureTest, DefinitionNamingAnAncestorStaysALeaf)
{
    struct Case {
        const char *name;
        QList<Definition> definitions;
        const char *shape;
    };
    const Case cases[] = {
        {"the type itself", {{"CYC", 10, "CYC"}, {"CYC", 20, "NAME1"}}, "CYC(CYC,NAME1)"},
        {"two that name each other", {{"CYC", 10, "A"}, {"A", 10, "B"}, {"B", 10, "A"}}, "CYC(A(B(A)))"},
        {"back to the type three down",
         {{"CYC", 10, "A"}, {"A", 10, "B"}, {"B", 10, "C"}, {"C", 10, "CYC"}, {"C", 20, "D"}},
         "CYC(A(B(C(CYC,D))))"},
        // Not a cycle: the same definition in two groups loads in both.
        {"shared below two groups", {{"CYC", 10, "A"}, {"CYC", 20, "B"}, {"A", 10, "S"}, {"B", 10, "S"}},
         "CYC(A(S),B(S))"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sys->exec(QStringLiteral("DELETE FROM gadm000 WHERE verwend = 'INTYP' AND master <> 'MNXITEM'"));
        addDefinitions(c.definitions);
        structure->LoadIniTyp(QStringLiteral("CYC"));
        EXPECT_TRUE(structure->HasStructure());
        EXPECT_EQ(shape(structure->StrNds().GetFirstNode()), QString::fromUtf8(c.shape));
    }
}

// A read with an empty master would select the definitions of every INI
// type; a definition without a name therefore has none below it.
TEST_F(StructureTest, DefinitionWithoutANameStaysALeaf)
{
    addDefinitions({{"TYPE1", 10, "NAME1"}, {"TYPE1", 20, ""}, {"OTHER", 10, "STRAY"}});
    structure->LoadIniTyp(QStringLiteral("TYPE1"));

    EXPECT_TRUE(structure->HasStructure());
    EXPECT_EQ(shape(structure->StrNds().GetFirstNode()), QStringLiteral("TYPE1(NAME1,)"));
    EXPECT_EQ(texts(structure->Definitions()), (QStringList{"NAME1", ""}));

    // Nor does an empty INI type, such as that of a record without one.
    structure->LoadIniTyp(QString());
    EXPECT_FALSE(structure->HasStructure());
    EXPECT_EQ(structure->StrNds().Count(), 1);
}

TEST(TreeObjectTest, NewObjectIsEmptyAndLevelsHaveTheirNames)
{
    const GTRE_Object object;
    EXPECT_FALSE(object.RecordNode);
    EXPECT_TRUE(object.Kind.isEmpty());
    EXPECT_TRUE(object.IniTyp.isEmpty());
    EXPECT_EQ(object.Lfdnr, 0);
    EXPECT_TRUE(object.Referenz.isEmpty() && object.DatumFirst.isEmpty() && object.DatumChange.isEmpty()
                && object.UserName.isEmpty() && object.Port.isEmpty());

    const struct {
        int level;
        const char *name;
    } levels[] = {{-1, ""}, {0, "ROOT"}, {1, "USER"}, {2, "VERWEND"}, {3, "MASTER"}, {4, "SLAVE"}, {5, ""}};
    for (const auto &l : levels)
        EXPECT_EQ(GTRE_Object::LevelName(l.level), QString::fromUtf8(l.name)) << l.level;
}

// A chain of definitions, each kept under the name of the one before, loads
// to its end, however deep; a definition that names a node above it again
// stays a leaf.
TEST_F(StructureTest, ADeepChainOfDefinitionsLoadsToItsEnd)
{
    constexpr int depth = 3000;
    sys->exec(QStringLiteral("BEGIN"));
    addDefinitions({{"DEEP", 10, "D1"}});
    QList<QByteArray> names;
    for (int i = 1; i < depth; ++i)
        names.append("D" + QByteArray::number(i));
    for (int i = 1; i < depth; ++i) {
        const QByteArray next = "D" + QByteArray::number(i + 1);
        addDefinitions({{names.at(i - 1).constData(), 10, next.constData()}});
    }
    const QByteArray last = "D" + QByteArray::number(depth);
    addDefinitions({{last.constData(), 10, "D1"}, {last.constData(), 20, "LEAF"}});
    sys->exec(QStringLiteral("COMMIT"));

    structure->LoadIniTyp(QStringLiteral("DEEP"));

    EXPECT_EQ(structure->StrNds().Count(), depth + 3);
    const QList<GSectionNode *> leaves = structure->Definitions();
    ASSERT_EQ(texts(leaves), (QStringList{"D1", "LEAF"}));
    EXPECT_EQ(leaves.first()->Level(), depth + 1);
    EXPECT_EQ(leaves.first()->Parent()->Text(), QString::fromLatin1(last));
    EXPECT_EQ(G_DB_ERROR, 0);
}

}  // namespace
