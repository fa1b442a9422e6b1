#pragma once
// A small tree of named nodes, each of which may carry one object that it
// owns. The parameter store keeps a loaded parameter set in one (the root
// named after the set, a node per section holding the section's GParams);
// an administration window may show such a tree in a view of its own. No
// widget is involved: the tree is data only.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class GSectionTree;

// What a node owns; the holder keeps the object's type so that Object<T>()
// hands it out only as what it is.
class GTreeObject {
public:
    virtual ~GTreeObject() = default;
};

template <typename T>
class GTreeObjectOf final : public GTreeObject {
public:
    explicit GTreeObjectOf(std::unique_ptr<T> object) : m_object(std::move(object)) {}
    T *get() const { return m_object.get(); }

private:
    std::unique_ptr<T> m_object;
};

class GSectionNode {
public:
    GSectionNode(const GSectionNode &) = delete;
    GSectionNode &operator=(const GSectionNode &) = delete;
    ~GSectionNode();

    QString Text() const { return m_text; }
    void SetText(const QString &text) { m_text = text; }

    // The attached object when it is a T; null when there is none or it is
    // of another type.
    template <typename T>
    T *Object() const
    {
        const auto *holder = dynamic_cast<const GTreeObjectOf<T> *>(m_object.get());
        return holder ? holder->get() : nullptr;
    }
    // Replaces (and frees) the attached object.
    template <typename T>
    void SetObject(std::unique_ptr<T> object)
    {
        if (object)
            m_object = std::make_unique<GTreeObjectOf<T>>(std::move(object));
        else
            m_object.reset();
    }
    bool HasObject() const { return m_object != nullptr; }

    GSectionNode *Parent() const { return m_parent; }
    GSectionTree *Tree() const { return m_tree; }
    // 0 for a root, 1 for its children and so on.
    int Level() const;

    int ChildCount() const { return int(m_children.size()); }
    GSectionNode *Child(int index) const;
    GSectionNode *GetFirstChild() const { return Child(0); }
    // The next node under the same parent (or the next root); null at the end.
    GSectionNode *GetNextSibling() const;
    // The node after this one in tree order: first child, else next sibling,
    // else the next sibling of the nearest ancestor that has one.
    GSectionNode *GetNext() const;

private:
    friend class GSectionTree;
    GSectionNode(GSectionTree *tree, GSectionNode *parent, const QString &text);

    GSectionTree *m_tree;
    GSectionNode *m_parent;
    int m_index = 0;  // position under the parent (or among the roots)
    QString m_text;
    std::unique_ptr<GTreeObject> m_object;
    std::vector<std::unique_ptr<GSectionNode>> m_children;
};

class GSectionTree {
public:
    GSectionTree() = default;
    GSectionTree(const GSectionTree &) = delete;
    GSectionTree &operator=(const GSectionTree &) = delete;
    ~GSectionTree();

    // A new root after the existing ones.
    GSectionNode *AddRoot(const QString &text);
    template <typename T>
    GSectionNode *AddRoot(const QString &text, std::unique_ptr<T> object)
    {
        GSectionNode *node = AddRoot(text);
        node->SetObject(std::move(object));
        return node;
    }
    // A new last child of parent (a root when parent is null); parent must
    // belong to this tree.
    GSectionNode *AddChild(GSectionNode *parent, const QString &text);
    template <typename T>
    GSectionNode *AddChild(GSectionNode *parent, const QString &text, std::unique_ptr<T> object)
    {
        GSectionNode *node = AddChild(parent, text);
        if (node)
            node->SetObject(std::move(object));
        return node;
    }

    // Frees every node and the objects they carry.
    void Clear();

    // All nodes, every level.
    int Count() const { return m_count; }
    // The node at a position in tree order (roots first-to-last, each followed
    // by its subtree depth first); null outside.
    GSectionNode *Item(int index) const;
    GSectionNode *GetFirstNode() const { return RootCount() > 0 ? m_roots.front().get() : nullptr; }
    int RootCount() const { return int(m_roots.size()); }
    GSectionNode *Root(int index) const;

    // Grows the tree below node depth first: addChildren adds the children of
    // each node it is given, node first; then each child whose text is not
    // on the path from node down to it is given in turn, so nodes that name
    // each other end. The walk keeps its path in a list of its own instead
    // of recursing, so a chain of any depth neither exhausts the stack nor
    // costs a copy of the path at each level.
    void GrowDepthFirst(GSectionNode *node, const std::function<void(GSectionNode *)> &addChildren);

    // The node last made current (the view's selection); null after Clear.
    GSectionNode *Current() const { return m_current; }
    void SetCurrent(GSectionNode *node);

    // The window the tree belongs to. Not an ownership: whoever created the
    // tree frees it; the pointer clears itself when the window goes.
    QObject *ParentWindow() const { return m_parentWindow; }
    void SetParentWindow(QObject *window) { m_parentWindow = window; }

private:
    friend class GSectionNode;
    const std::vector<std::unique_ptr<GSectionNode>> &siblingsOf(const GSectionNode *node) const;

    std::vector<std::unique_ptr<GSectionNode>> m_roots;
    int m_count = 0;
    GSectionNode *m_current = nullptr;
    QPointer<QObject> m_parentWindow;
};
