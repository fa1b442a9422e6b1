#pragma once
// The field structure of an INI type, read from the parameter store into a
// hidden tree: the root is the INI type, its children the type's definition
// sections, and below each definition the definitions kept under its own
// name. A node carries the GParams of its record (key fields in the list's
// header); the root carries none. The administration value editor makes one
// entry field of each leaf.

#include "gdsadmparam.h"
#include "gsectiontree.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class GDRW;
class GMessageSink;

class GTRE_Structure : public QObject {
    Q_OBJECT
public:
    // Where the structures live: user group ADMIN, this usage code, master =
    // INI type (or, below it, the name of a definition).
    static inline const QString kStructureUsage = QStringLiteral("INTYP");

    explicit GTRE_Structure(QObject *owner = nullptr);
    // Detaches the store from the message bar before the tree goes.
    ~GTRE_Structure() override;

    // Not owned; setting it sets the store's reader/writer too.
    GDRW *DRW() const { return m_skp->DRW(); }
    void SetDRW(GDRW *drw) { m_skp->SetDRW(drw); }
    // Not owned, may be null; passed on to the store.
    GMessageSink *MsgBar() const { return m_msgBar; }
    void SetMsgBar(GMessageSink *msgBar);

    // The nodes: the caller adds the root (the INI type) before loading.
    GSectionTree &StrNds() { return m_nodes; }
    const GSectionTree &StrNds() const { return m_nodes; }
    // The own parameter store the structure is read with.
    GDSAdmParam &skp() const { return *m_skp; }

    // True once a load found at least one definition.
    bool HasStructure() const { return m_hasStructure; }

    // Loads the definitions below the first node, depth first, reading with
    // the key the caller set in skp (user group, usage code); each node's
    // master is its text. A definition named like one of its ancestors stays
    // a leaf: definitions that name each other would never end otherwise. A
    // node without a text (an empty INI type, an unnamed definition) has no
    // definitions below it.
    void LoadStructure();
    // The whole load of one INI type: the tree emptied, the root added, the
    // store set to the structure records of ADMIN and INTYP, LoadStructure.
    void LoadIniTyp(const QString &iniTyp);

    // The definitions that become entry fields: the leaves below the root,
    // in tree order (depth first).
    QList<GSectionNode *> Definitions() const;

private:
    void readChildren(GSectionNode *node);

    GSectionTree m_nodes;
    std::unique_ptr<GDSAdmParam> m_skp;
    GMessageSink *m_msgBar = nullptr;
    bool m_hasStructure = false;
};
