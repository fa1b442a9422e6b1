#pragma once
// The data transfer: runs a range function row by row. It reads the rows of
// a source (a table within from-to marks, or every record of a delimited
// text file) with the range reader and, for each row, inserts or updates a
// row of a destination (table or text file) through the record writer, or
// deletes the source row. Progress shows in the message bar; a failed write
// asks the user whether to go on.
//
// The range runs in transactions of BatchSize rows on the databases of the
// source and destination channels. An error that stops the run rolls back
// the open batch only: rows of batches committed before it stay.

#include "gdschangedata.h"
#include "gdsreadvonbis.h"
#include "gmrkvonbis.h"
#include "gmsgtext.h"
#include "gsearch.h"
#include "gvalues.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class GDRW;
class GMessageBar;

// What ExecuteTransfer does: trmExport, trmImport and trmMix do nothing but
// show the date; trmOne writes one row, trmVonBis runs the range.
enum GDSTransferMode { trmExport, trmImport, trmMix, trmOne, trmVonBis };
// What is done per row: insert or update by key, update by SQL, or delete
// the source row.
enum GDSTransferType { trtInsert, trtUpdate, trtDelete };

class GDSDatenTransfer : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultBatchSize = 1000;

    explicit GDSDatenTransfer(QObject *owner = nullptr);
    ~GDSDatenTransfer() override;

    QObject *Owner = nullptr;  // the owner window handed to the reader/writer

    // Setting it sets the DRW of the message text, the marks and the record
    // writer too. Not owned.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    // Progress and error display; also given to the record writer. May be
    // null; not owned.
    GMessageBar *MsgBar() const { return m_msgBar; }
    void SetMsgBar(GMessageBar *bar);

    GDSTransferMode DTMode = trmExport;
    GDSTransferType DTType = trtInsert;
    GDSTransferObject DTSrcObject = troTable;
    GDSTransferObject DTDstObject = troTable;
    QString DTSrcSeparator = QStringLiteral(";");
    QString DTDstSeparator = QStringLiteral(";");
    bool DTAdd = false;        // kept for callers
    bool DTBlobInFile = false;  // kept for callers
    QString SrcTabName;
    QString SrcAliasName;
    QStringList SrcFldNames;  // pairwise with DstFldNames; empty: all fields by position
    QString DstTabName;
    QString DstAliasName;
    // The destination fields of the pairs; the range replaces them by the
    // marks' key fields, which then get DstFldValues.
    QStringList DstFldNames;
    GValues DstFldValues;  // new key values, one per key field, or none
    GMRKVonBis Mrk;        // the range
    QString Separator;     // kept for callers
    GSearch Search;
    GSource SrcKanal = seNo;
    GSource DstKanal = seNo;
    // Rows a transaction holds before it is committed.
    int BatchSize = kDefaultBatchSize;

    // The record writer and the message text the transfer shows its
    // messages with.
    GDSChangeData &ChangeData() { return m_changeData; }
    GMSGText &MsgText() { return m_msgText; }

    // Runs DTMode; afterwards the message bar shows the date.
    void ExecuteTransfer();
    // The last run did not carry every row over: it was stopped by an error
    // or by the user after one, a row's insert failed, or the destination
    // file could not be written out (the user has been told), or the owner's
    // window was closed while the range ran (the rows before stay).
    bool Failed() const { return m_failed; }
    // The rows of the source range the last run read; 0 when the range
    // held none. A row the run inserted and then read again is not counted.
    int RowsRead() const { return m_rowsRead; }
    // The rows of the last run that a copy by position would have written
    // onto themselves (their new key is their own), so left as they were.
    int RowsOntoSource() const { return m_rowsOntoSource; }

private:
    class Batch;

    void transferOne();
    void transferRange();
    void runRange(GDSReadVonBis &reader, Batch &batch);
    void configureWriter();
    void openDestination();
    void writeRow();
    void insertRow();
    void updateRow();
    bool deleteSourceRow();
    int showTransferMessage(GMSGAction action, int number, const QString &text, const QString &compName);
    // keptRows: the rows committed before the error, or -1 outside a range.
    void reportStop(const QString &reason, int keptRows = -1);

    QPointer<GDRW> m_drw;
    QPointer<GMessageBar> m_msgBar;
    GDSChangeData m_changeData;
    GMSGText m_msgText;
    Batch *m_batch = nullptr;  // the open batch while the range runs
    bool m_failed = false;
    int m_rowsRead = 0;
    int m_rowsOntoSource = 0;
};
