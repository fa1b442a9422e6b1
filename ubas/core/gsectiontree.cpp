#include "gsectiontree.h"

#include <QHash>

// ---- GSectionNode ---------------------------------------------------------------

GSectionNode::GSectionNode(GSectionTree *tree, GSectionNode *parent, const QString &text)
    : m_tree(tree), m_parent(parent), m_text(text)
{
}

GSectionNode::~GSectionNode() = default;

int GSectionNode::Level() const
{
    int level = 0;
    for (const GSectionNode *p = m_parent; p; p = p->m_parent)
        ++level;
    return level;
}

GSectionNode *GSectionNode::Child(int index) const
{
    return index >= 0 && index < ChildCount() ? m_children[std::size_t(index)].get() : nullptr;
}

GSectionNode *GSectionNode::GetNextSibling() const
{
    const auto &siblings = m_tree->siblingsOf(this);
    const std::size_t next = std::size_t(m_index) + 1;
    return next < siblings.size() ? siblings[next].get() : nullptr;
}

GSectionNode *GSectionNode::GetNext() const
{
    if (!m_children.empty())
        return m_children.front().get();
    for (const GSectionNode *node = this; node; node = node->m_parent) {
        if (GSectionNode *sibling = node->GetNextSibling())
            return sibling;
    }
    return nullptr;
}

// ---- GSectionTree ---------------------------------------------------------------

GSectionTree::~GSectionTree()
{
    Clear();
}

const std::vector<std::unique_ptr<GSectionNode>> &GSectionTree::siblingsOf(const GSectionNode *node) const
{
    return node->m_parent ? node->m_parent->m_children : m_roots;
}

GSectionNode *GSectionTree::AddRoot(const QString &text)
{
    return AddChild(nullptr, text);
}

GSectionNode *GSectionTree::AddChild(GSectionNode *parent, const QString &text)
{
    if (parent && parent->m_tree != this)
        return nullptr;
    auto &siblings = parent ? parent->m_children : m_roots;
    std::unique_ptr<GSectionNode> node(new GSectionNode(this, parent, text));
    node->m_index = int(siblings.size());
    siblings.push_back(std::move(node));
    ++m_count;
    return siblings.back().get();
}

void GSectionTree::Clear()
{
    m_current = nullptr;
    // Node by node from a list of its own: freed through the chain of their
    // owners, the nodes of a deep tree would exhaust the stack. Nothing
    // refers back into the tree while it goes.
    std::vector<std::unique_ptr<GSectionNode>> pending = std::move(m_roots);
    m_roots.clear();
    while (!pending.empty()) {
        std::unique_ptr<GSectionNode> node = std::move(pending.back());
        pending.pop_back();
        for (std::unique_ptr<GSectionNode> &child : node->m_children)
            pending.push_back(std::move(child));
        node->m_children.clear();
    }
    m_count = 0;
}

void GSectionTree::GrowDepthFirst(GSectionNode *node, const std::function<void(GSectionNode *)> &addChildren)
{
    if (!node || node->m_tree != this)
        return;
    struct Step {
        GSectionNode *node;
        int next;
    };
    std::vector<Step> path;
    QHash<QString, int> onPath;
    const auto enter = [&](GSectionNode *entered) {
        addChildren(entered);
        path.push_back({entered, 0});
        ++onPath[entered->Text()];
    };
    enter(node);
    while (!path.empty()) {
        Step &step = path.back();
        GSectionNode *child = step.node->Child(step.next++);
        if (!child) {
            if (--onPath[step.node->Text()] == 0)
                onPath.remove(step.node->Text());
            path.pop_back();
        } else if (!onPath.contains(child->Text())) {
            enter(child);
        }
    }
}

GSectionNode *GSectionTree::Item(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    GSectionNode *node = GetFirstNode();
    for (int i = 0; node && i < index; ++i)
        node = node->GetNext();
    return node;
}

GSectionNode *GSectionTree::Root(int index) const
{
    return index >= 0 && index < RootCount() ? m_roots[std::size_t(index)].get() : nullptr;
}

void GSectionTree::SetCurrent(GSectionNode *node)
{
    m_current = node && node->m_tree == this ? node : nullptr;
}
