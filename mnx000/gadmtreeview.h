#pragma once
// The administration tree on screen: a tree view whose nodes each point to
// a GTRE_Object (owned by the window, not by the view). The helpers give a
// node's level, object and path the way the administration works with them.

#include <QTreeWidget>

class GTRE_Object;

class GAdmTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit GAdmTreeView(QWidget *parent = nullptr);

    // 0 for a table node, 1 user group, 2 usage code, 3 master, 4 section.
    static int Level(const QTreeWidgetItem *node);
    static GTRE_Object *Object(const QTreeWidgetItem *node);
    static void SetObject(QTreeWidgetItem *node, GTRE_Object *object);
    // The table node above a node (the node itself on level 0).
    static QTreeWidgetItem *RootOf(QTreeWidgetItem *node);
    // The node's ancestor on a level (the node itself on its own level);
    // null above the node.
    static QTreeWidgetItem *AncestorAt(QTreeWidgetItem *node, int level);
    // The text of that ancestor; empty when there is none.
    static QString TextAt(QTreeWidgetItem *node, int level);

    // A new node: the last child of parent (a table node when parent is
    // null), or inserted at a position of the parent's children.
    QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, const QString &text, GTRE_Object *object);
    QTreeWidgetItem *InsertNode(QTreeWidgetItem *parent, int index, const QString &text, GTRE_Object *object);
    // The picture of a level, from the window's image list.
    void SetLevelIcon(QTreeWidgetItem *node, const QIcon &icon) const;
};
