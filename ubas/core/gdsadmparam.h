#pragma once
// The parameter store: the screen and behaviour settings of every window,
// kept as rows of the parameter table (user group, usage code, set name,
// running number, section name, KEY=VALUE memo, type, comment, reference).
// GDSAdmParam reads rows of a set (falling back from the user's group to
// "ADMIN"), loads a whole set with its sections and sub-sections into a
// section tree, answers key lookups, and writes and deletes rows; each write
// leaves a "CHANGE-PARAM" record in the log.

#include "gdschangedata.h"
#include "gdslog.h"
#include "gmsgtext.h"
#include "gparams.h"
#include "gsearch.h"
#include "gsectiontree.h"
#include "ubasini.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class GDRW;
class QObject;

namespace platform::db {
class DataSet;
}

// What the store needs of a message bar beyond what the writers need: a
// warning line when a write or delete fails. The message bar implements it
// beside GMessageSink; a bar that does not leaves failures to the result.
class GMessageWarningSink {
public:
    virtual ~GMessageWarningSink() = default;
    virtual void ShowMessageInBar(const QString &text, int number, GMSGStatus kind) = 0;
};

class GDSAdmParam {
public:
    // The group whose rows hold the defaults of every group.
    static inline const QString kAdminGroup = QStringLiteral("ADMIN");

    explicit GDSAdmParam(QObject *owner = nullptr);
    ~GDSAdmParam();
    GDSAdmParam(const GDSAdmParam &) = delete;
    GDSAdmParam &operator=(const GDSAdmParam &) = delete;

    // The window the store works for; handed to the record writer.
    QObject *Owner() const { return m_owner; }
    void SetOwner(QObject *owner) { m_owner = owner; }
    // Also sets the reader/writer of the own record writer and log writer.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    // May be null; not owned. Passed to the record writer and log writer.
    GMessageSink *MsgBar() const { return m_msgBar; }
    void SetMsgBar(GMessageSink *msgBar);

    // The key of the next read, and of the last row read.
    QString UserName;  // G_USERGRP after Clear; "ADMIN" once a read fell back
    QString Verwend;
    QString Master;
    int Lfdnr = 0;
    QString Slave;
    QString IniTyp;
    QString Referenz;

    QStringList IniValue;    // the KEY=VALUE lines of the last row read
    QByteArray StrValue;     // emptied by Clear; reads do not fill it
    QStringList IniComment;  // the comment lines of the last row read
    QByteArray StrComment;   // the comment memo; written back by WriteParamRecord(0)

    // Writes go to the channel of the search when both are empty, otherwise
    // to Source on this alias and table.
    QString Alias;
    QString Table;
    // The parameter source; Clear points the search at it.
    GSource Source = seSysIni;
    bool First = true;     // the next read starts a new selection
    bool Generell = true;  // kept for callers
    GSearch Search;        // the store's operation record on the parameter channel
    bool Found = false;    // result of the last read

    // The current section set: a set of the tree, or a list the caller set
    // for reads and writes. Never owned by the store.
    GParams *PaL() const { return m_pal; }
    void SetPaL(GParams *pal) { m_pal = pal; }

    // The section tree, own unless another store's tree is lent. Setting a
    // tree forgets the current section, so the next GetParam looks the
    // section up in that tree; null puts the own tree back. A lent tree is
    // never freed by the store.
    GSectionTree *TREObject() const { return m_tree; }
    void SetTREObject(GSectionTree *tree);

    GDSChangeData &ChangeData() { return m_writer; }
    GDSLog &Log() { return m_log; }

    // Empties values, comments, streams and key texts; First and Generell
    // true; UserName := G_USERGRP; the search points at Source.
    void Clear();

    // Reads the first (First) or the next row of (UserName, Verwend,
    // Master); sets Found and, on a hit, the key, the lines and PaL.
    void ReadParamRecord();
    // Reads on until a row of Slave (and of Lfdnr when it is not 0) or the
    // end of the rows; without such a row Slave and Lfdnr stay as they were.
    void ReadSection();
    // Loads the whole set into the tree: false without any section; with a
    // section given, whether that section exists (it then becomes current).
    bool LoadParams(QObject *owner, const QString &verwend, const QString &master,
                    const QString &section = QString());
    // Moves to the next sibling of the current section. sameMaster: only to
    // a sibling of the same master; sameSection: only to a sibling of the
    // same section name. False (nothing changes) when there is no such move.
    bool NextSection(bool sameMaster, bool sameSection);
    // The value of a key in a section of the loaded set; false, and value
    // unchanged, when the section or the key is missing.
    bool GetParam(const QString &section, const QString &key, QString &value);

    // Writes the current row (with flag 1 its key taken from PaL) and its
    // KEY=VALUE lines, then logs the change; with flag 0 the comment memo is
    // written too. False when nothing or not all was written: the failure
    // is in G_DB_ERRTEXT and, with a message bar, shown as a warning.
    bool WriteParamRecord(int flag);
    // Deletes the row under the cursor of the parameter channel.
    bool DeleteRecord();
    // Deletes the rows of that user group, usage code and set name; an empty
    // one of the three matches every value. The last two texts are not used.
    // False when a row could not be deleted.
    bool DeleteParamRecords(const QString &userGroup, const QString &verwend, const QString &master,
                            const QString &unused1 = QString(), const QString &unused2 = QString());

    // Copies values, comments, flags, destination, source, key, search
    // record and message bar of another store; null is ignored.
    void Assign(const GDSAdmParam *other);

private:
    struct RowKey {
        QString userName;
        QString verwend;
        QString master;
    };

    bool openSelection(const QString &userName, const QString &verwend, const QString &master);
    bool ensureQueryChannel();
    bool currentRowIsHit() const;
    RowKey currentRowKey() const;
    void takeCurrentRow();
    QStringList keyFieldNames() const;
    platform::db::DataSet *channelDataSet() const;

    void loadNode(GSectionNode *node, const QString &verwend);
    bool selectSection(const QString &section);
    void makeCurrent(GSectionNode *node);

    bool writeRow(int flag);
    QStringList storedLines(int channel, const QStringList &keyNames, const QStringList &keyValues);
    bool reportFailure(const QString &what);

    QObject *m_owner = nullptr;
    GDRW *m_drw = nullptr;
    GMessageSink *m_msgBar = nullptr;
    GParams *m_pal = nullptr;
    std::unique_ptr<GSectionTree> m_ownTree;
    GSectionTree *m_tree = nullptr;
    GDSChangeData m_writer;
    GDSLog m_log;
};
