// The section tree: tree order over every level, sibling walks, the objects
// the nodes own, and the window pointer that is no ownership.

#include "gsectiontree.h"

#include "gparams.h"

#include <QHash>
#include <QObject>
#include <gtest/gtest.h>

namespace {

// Counts the living instances, so a test sees when the tree frees them.
struct Tracked {
    explicit Tracked(int *alive) : alive(alive) { ++*alive; }
    ~Tracked() { --*alive; }
    int *alive;
};

QStringList textsInTreeOrder(const GSectionTree &tree)
{
    QStringList texts;
    for (int i = 0; i < tree.Count(); ++i)
        texts.append(tree.Item(i)->Text());
    return texts;
}

// root
//   A
//     A1
//       A11
//     A2
//   B
//   C
//     C1
struct SampleTree {
    GSectionTree tree;
    GSectionNode *root = tree.AddRoot("root");
    GSectionNode *a = tree.AddChild(root, "A");
    GSectionNode *a1 = tree.AddChild(a, "A1");
    GSectionNode *a11 = tree.AddChild(a1, "A11");
    GSectionNode *a2 = tree.AddChild(a, "A2");
    GSectionNode *b = tree.AddChild(root, "B");
    GSectionNode *c = tree.AddChild(root, "C");
    GSectionNode *c1 = tree.AddChild(c, "C1");
};

TEST(GSectionTree, NodesByIndexFollowTreeOrderDepthFirst)
{
    SampleTree s;
    EXPECT_EQ(s.tree.Count(), 8);
    const QStringList order = {"root", "A", "A1", "A11", "A2", "B", "C", "C1"};
    EXPECT_EQ(textsInTreeOrder(s.tree), order);
    QStringList walked;
    for (GSectionNode *node = s.tree.GetFirstNode(); node; node = node->GetNext())
        walked.append(node->Text());
    EXPECT_EQ(walked, order);
    EXPECT_EQ(s.tree.Item(-1), nullptr);
    EXPECT_EQ(s.tree.Item(8), nullptr);
}

TEST(GSectionTree, SiblingsParentsAndLevels)
{
    SampleTree s;
    struct Case {
        GSectionNode *node;
        GSectionNode *parent;
        GSectionNode *firstChild;
        GSectionNode *nextSibling;
        int level;
    };
    const Case cases[] = {
        {s.root, nullptr, s.a, nullptr, 0}, {s.a, s.root, s.a1, s.b, 1},   {s.a1, s.a, s.a11, s.a2, 2},
        {s.a11, s.a1, nullptr, nullptr, 3}, {s.a2, s.a, nullptr, nullptr, 2}, {s.b, s.root, nullptr, s.c, 1},
        {s.c, s.root, s.c1, nullptr, 1},    {s.c1, s.c, nullptr, nullptr, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node->Text().toStdString());
        EXPECT_EQ(c.node->Parent(), c.parent);
        EXPECT_EQ(c.node->GetFirstChild(), c.firstChild);
        EXPECT_EQ(c.node->GetNextSibling(), c.nextSibling);
        EXPECT_EQ(c.node->Level(), c.level);
        EXPECT_EQ(c.node->Tree(), &s.tree);
    }
    EXPECT_EQ(s.a->ChildCount(), 2);
    EXPECT_EQ(s.a->Child(1), s.a2);
    EXPECT_EQ(s.a->Child(2), nullptr);
}

TEST(GSectionTree, SeveralRootsAreSiblings)
{
    GSectionTree tree;
    GSectionNode *first = tree.AddRoot("one");
    tree.AddChild(first, "one.a");
    GSectionNode *second = tree.AddChild(nullptr, "two");
    EXPECT_EQ(tree.RootCount(), 2);
    EXPECT_EQ(first->GetNextSibling(), second);
    EXPECT_EQ(tree.Root(1), second);
    EXPECT_EQ(textsInTreeOrder(tree), (QStringList{"one", "one.a", "two"}));
}

TEST(GSectionTree, NodesOwnTheirObjectsAndClearFreesThem)
{
    int alive = 0;
    GSectionTree tree;
    GSectionNode *root = tree.AddRoot("root");
    GSectionNode *a = tree.AddChild(root, "A", std::make_unique<Tracked>(&alive));
    tree.AddChild(a, "A1", std::make_unique<Tracked>(&alive));
    EXPECT_EQ(alive, 2);
    EXPECT_FALSE(root->HasObject());
    EXPECT_EQ(root->Object<Tracked>(), nullptr);
    ASSERT_NE(a->Object<Tracked>(), nullptr);
    EXPECT_EQ(a->Object<Tracked>()->alive, &alive);

    // Replacing an object frees the old one.
    a->SetObject(std::make_unique<Tracked>(&alive));
    EXPECT_EQ(alive, 2);
    tree.SetCurrent(a);
    tree.Clear();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.GetFirstNode(), nullptr);
    EXPECT_EQ(tree.Current(), nullptr);
}

// A chain far deeper than the stack would hold frames of a recursive free:
// the tree and the tree's end free it, with every object it owns.
TEST(GSectionTree, ADeepChainIsFreedWithItsObjects)
{
    constexpr int depth = 300000;
    int alive = 0;
    for (const bool byClear : {true, false}) {
        SCOPED_TRACE(byClear ? "Clear" : "destructor");
        {
            GSectionTree tree;
            GSectionNode *node = tree.AddRoot("root");
            for (int i = 0; i < depth; ++i)
                node = tree.AddChild(node, "N", std::make_unique<Tracked>(&alive));
            ASSERT_EQ(tree.Count(), depth + 1);
            EXPECT_EQ(alive, depth);
            if (byClear) {
                tree.Clear();
                EXPECT_EQ(alive, 0);
                EXPECT_EQ(tree.Count(), 0);
            }
        }
        EXPECT_EQ(alive, 0);
    }
}

// Children come from the callback, node by node, depth first; a child named
// like a node on its path gets none.
TEST(GSectionTree, GrowDepthFirstAsksForEachNodesChildrenAlongItsPath)
{
    const QHash<QString, QStringList> children{
        {"root", {"A", "B"}}, {"A", {"A1", "root", "A"}}, {"A1", {"B"}}, {"B", {"B1"}}, {"B1", {}}};
    GSectionTree tree;
    QStringList asked;
    tree.GrowDepthFirst(tree.AddRoot("root"), [&](GSectionNode *node) {
        asked.append(node->Text());
        for (const QString &text : children.value(node->Text()))
            tree.AddChild(node, text);
    });
    EXPECT_EQ(asked, (QStringList{"root", "A", "A1", "B", "B1", "B", "B1"}));
    EXPECT_EQ(textsInTreeOrder(tree), (QStringList{"root", "A", "A1", "B", "B1", "root", "A", "B", "B1"}));
}

// A chain far deeper than the stack would hold frames of a recursive walk.
TEST(GSectionTree, GrowDepthFirstFollowsAChainOfAnyDepth)
{
    constexpr int depth = 300000;
    GSectionTree tree;
    int level = 0;
    tree.GrowDepthFirst(tree.AddRoot("N0"), [&](GSectionNode *node) {
        if (level < depth)
            tree.AddChild(node, QStringLiteral("N%1").arg(++level));
    });
    EXPECT_EQ(tree.Count(), depth + 1);
}

TEST(GSectionTree, ObjectIsHandedOutOnlyAsItsOwnType)
{
    GSectionTree tree;
    auto set = std::make_unique<GParams>();
    set->Slave = "GRID";
    GParams *raw = set.get();
    GSectionNode *node = tree.AddRoot("GRID", std::move(set));
    EXPECT_EQ(node->Object<GParams>(), raw);
    EXPECT_EQ(node->Object<GParam>(), nullptr);
    node->SetObject(std::unique_ptr<GParams>());
    EXPECT_FALSE(node->HasObject());
}

TEST(GSectionTree, ForeignNodesAreRefused)
{
    GSectionTree one;
    GSectionTree other;
    GSectionNode *foreign = other.AddRoot("foreign");
    EXPECT_EQ(one.AddChild(foreign, "child"), nullptr);
    EXPECT_EQ(one.Count(), 0);
    EXPECT_EQ(foreign->ChildCount(), 0);
    one.SetCurrent(foreign);
    EXPECT_EQ(one.Current(), nullptr);
}

TEST(GSectionTree, ParentWindowIsForgottenWhenTheWindowGoes)
{
    GSectionTree tree;
    {
        QObject window;
        tree.SetParentWindow(&window);
        EXPECT_EQ(tree.ParentWindow(), &window);
        tree.AddRoot("root");
    }
    EXPECT_EQ(tree.ParentWindow(), nullptr);
    // The window never owned the tree: its nodes are still there.
    EXPECT_EQ(tree.Count(), 1);
}

}  // namespace
