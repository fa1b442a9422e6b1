#pragma once
// The data object of a node of the administration tree: which level the
// node stands on and, for a section node, the key and stamps of the
// parameter-store record it stands for. The administration window owns every
// object in one list for its lifetime.

#include <QString>

class GTRE_Object {
public:
    GTRE_Object() = default;

    // The picture and kind name of a tree level: 0 "ROOT" (a table), 1
    // "USER", 2 "VERWEND", 3 "MASTER", 4 "SLAVE" (a section); empty for any
    // other level.
    static QString LevelName(int level);

    bool RecordNode = false;  // a section node standing for one record (level 4)
    bool Flag2 = false;       // set false for table nodes; nothing reads it
    QString Kind;             // LevelName of the node's level
    QString IniTyp;
    int Lfdnr = 0;            // the record's running number; 0 off the records
    QString Referenz;
    QString DatumFirst;       // "datum_first"
    QString DatumChange;      // "datum_change"
    QString UserName;         // "user_name"
    QString Port;             // "port"
};
