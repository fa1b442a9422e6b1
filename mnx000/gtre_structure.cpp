#include "gtre_structure.h"

GTRE_Structure::GTRE_Structure(QObject *owner)
    : QObject(owner), m_skp(std::make_unique<GDSAdmParam>(this))
{
}

GTRE_Structure::~GTRE_Structure()
{
    m_skp->SetPaL(nullptr);
    m_skp->SetMsgBar(nullptr);
}

void GTRE_Structure::SetMsgBar(GMessageSink *msgBar)
{
    m_msgBar = msgBar;
    m_skp->SetMsgBar(msgBar);
}

void GTRE_Structure::LoadStructure()
{
    m_hasStructure = false;
    GSectionNode *root = m_nodes.GetFirstNode();
    if (!root)
        return;
    m_nodes.GrowDepthFirst(root, [this](GSectionNode *node) { readChildren(node); });
    m_hasStructure = m_nodes.Count() > 1;
}

void GTRE_Structure::LoadIniTyp(const QString &iniTyp)
{
    m_skp->SetPaL(nullptr);
    m_nodes.Clear();
    m_nodes.AddRoot(iniTyp);
    m_skp->Clear();
    m_skp->UserName = GDSAdmParam::kAdminGroup;
    m_skp->Verwend = kStructureUsage;
    m_skp->Master = iniTyp;
    m_skp->First = true;
    LoadStructure();
}

// All records of the node's name: the store's selection is not disturbed
// while a level is read, as the levels below are read after it.
void GTRE_Structure::readChildren(GSectionNode *node)
{
    // No record has an empty master, and a read with an empty master would
    // take the definitions of every INI type: an unnamed node has none.
    if (node->Text().isEmpty())
        return;
    GDSAdmParam &store = *m_skp;
    store.Master = node->Text();
    store.Lfdnr = 0;
    store.Slave.clear();
    store.First = true;
    for (;;) {
        auto set = std::make_unique<GParams>();
        store.SetPaL(set.get());
        store.ReadParamRecord();
        store.SetPaL(nullptr);
        if (!store.Found)
            break;
        const QString name = set->Slave;
        m_nodes.AddChild(node, name, std::move(set));
    }
}

QList<GSectionNode *> GTRE_Structure::Definitions() const
{
    QList<GSectionNode *> leaves;
    for (GSectionNode *node = m_nodes.GetFirstNode(); node; node = node->GetNext()) {
        if (node->Parent() && node->ChildCount() == 0)
            leaves.append(node);
    }
    return leaves;
}
