#pragma once
// The record writer: the one place where the framework writes a row. It
// selects the destination row by its key, edits it when it exists or inserts
// it when it does not, sets the values, stamps the row and posts it. The
// values come from its own value list or from the current row of a source
// channel; UpdateBySql writes a value list by one UPDATE of the row with the
// same key.
//
// Every failure leaves ExecuteChange and UpdateBySql false, ErrorState 1,
// G_DB_ERRTEXT naming it and G_DB_ERROR raised; the writer never lowers
// G_DB_ERROR, so a flag a caller raised before a series stays raised.

#include "gdsreadvonbis.h"  // GDSTransferObject
#include "gsearch.h"
#include "gvalues.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class GDRW;
class QObject;

// What the writers need of a message bar: its current message receives the
// key values a copy wrote. The message bar implements it.
class GMessageSink {
public:
    virtual ~GMessageSink() = default;
    // Replaces the field values of the current message.
    virtual void SetFieldValues(const GValues &values) = 0;
};

class GDSChangeData {
public:
    GDSChangeData();
    GDSChangeData(const GDSChangeData &) = delete;
    GDSChangeData &operator=(const GDSChangeData &) = delete;

    QObject *Owner = nullptr;  // handed to the reader/writer with the destination

    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw) { m_drw = drw; }
    // May be null; not owned.
    GMessageSink *MsgBar() const { return m_msgBar; }
    void SetMsgBar(GMessageSink *msgBar) { m_msgBar = msgBar; }

    // Source and destination field names, pairwise; empty: all fields by position.
    QStringList SrcFldNames;
    QStringList DstFldNames;
    // The names that go with FldValues: the fields of a value-list write, or
    // the key fields that get new key values in a copy.
    QStringList FldNames;
    GValues FldValues;
    GDSTransferObject SrcObject = troTable;
    GDSTransferObject DstObject = troTable;
    GSource SrcKanal = seNo;  // seNo: the values come from FldValues
    GSource DstKanal = seNo;
    QString SrcSeparator = QStringLiteral(";");
    QString DstSeparator = QStringLiteral(";");
    QString DstTabName;
    QString DstAliasName;
    GSearch Search;  // the writer's own search on the destination
    QString SqlText;  // the last UPDATE built by UpdateBySql
    // 1 when the last select or write failed, 0 otherwise.
    int ErrorState = 0;
    bool Found = false;  // the last select found the row
    // The last copy by position found its own source row (same table, same
    // key) and brought no value other than the row's: it would only stamp the
    // row as changed, so nothing was written. The answer is true then.
    bool OntoSource = false;

    // Empties the name lists and values, the channels, the destination names
    // and SqlText; ErrorState 0. Kinds and separators stay.
    void Clear();
    // Opens the destination channel as a table (or as a text file for
    // troFile). Failures of the opening reach the caller.
    void OpenDestination();
    // Writes one row; true when it was posted (or written to the file).
    bool ExecuteChange();
    // Writes FldValues into the row whose primary key equals theirs, by one
    // UPDATE; the destination channel becomes a query channel. True when the
    // statement ran; a key field without value or a table without key is
    // refused, so the statement never touches more than that row.
    bool UpdateBySql();

private:
    struct Assignment {
        QString name;
        QVariant value;
    };
    struct Row {
        QList<Assignment> fields;
        QString refusal;       // why the row cannot be written; empty when it can
        QVariantList collected;  // values for the message bar
    };

    Row outgoingRow();
    void addSourceValues(Row &row, int srcChannel);
    void applyNewKeyValues(Row &row, int dstChannel);
    QString placeInFileColumns(Row &row, int dstChannel) const;
    bool selectRow(const Row &row, int channel);
    bool foundSourceRow(const Row &row, int channel) const;
    bool setValues(const Row &row, int channel, int writeMode);
    bool fail(const QString &reason);
    bool failed();
    void run(int typ, int dir, int msg);

    GDRW *m_drw = nullptr;
    GMessageSink *m_msgBar = nullptr;
    // The writer's own error flag: its operations report here, so the
    // caller's G_DB_ERROR is never cleared by a select.
    int m_flag = 0;
};
