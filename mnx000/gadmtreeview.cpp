#include "gadmtreeview.h"

#include "ginputtypes.h"
#include "gtre_object.h"

namespace {
constexpr int kObjectRole = Qt::UserRole + 1;
}

GAdmTreeView::GAdmTreeView(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A section's name is one line, also when it is pasted.
    setItemDelegate(new GOneLineDelegate(this));
}

int GAdmTreeView::Level(const QTreeWidgetItem *node)
{
    int level = -1;
    for (const QTreeWidgetItem *n = node; n; n = n->parent())
        ++level;
    return level;
}

GTRE_Object *GAdmTreeView::Object(const QTreeWidgetItem *node)
{
    return node ? reinterpret_cast<GTRE_Object *>(node->data(0, kObjectRole).value<quintptr>()) : nullptr;
}

void GAdmTreeView::SetObject(QTreeWidgetItem *node, GTRE_Object *object)
{
    node->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
}

QTreeWidgetItem *GAdmTreeView::RootOf(QTreeWidgetItem *node)
{
    return AncestorAt(node, 0);
}

QTreeWidgetItem *GAdmTreeView::AncestorAt(QTreeWidgetItem *node, int level)
{
    if (!node || level < 0)
        return nullptr;
    int current = Level(node);
    if (level > current)
        return nullptr;
    while (current > level) {
        node = node->parent();
        --current;
    }
    return node;
}

QString GAdmTreeView::TextAt(QTreeWidgetItem *node, int level)
{
    const QTreeWidgetItem *ancestor = AncestorAt(node, level);
    return ancestor ? ancestor->text(0) : QString();
}

QTreeWidgetItem *GAdmTreeView::AddNode(QTreeWidgetItem *parent, const QString &text, GTRE_Object *object)
{
    return InsertNode(parent, parent ? parent->childCount() : topLevelItemCount(), text, object);
}

QTreeWidgetItem *GAdmTreeView::InsertNode(QTreeWidgetItem *parent, int index, const QString &text,
                                          GTRE_Object *object)
{
    auto *node = new QTreeWidgetItem(QStringList{text});
    SetObject(node, object);
    if (parent)
        parent->insertChild(index, node);
    else
        insertTopLevelItem(index, node);
    return node;
}

void GAdmTreeView::SetLevelIcon(QTreeWidgetItem *node, const QIcon &icon) const
{
    node->setIcon(0, icon);
}
