#pragma once
// The range reader: reads the rows of a channel one at a time and reports
// the end as soon as a row's key leaves the range of its marks; a delimited
// text file is read record by record, all of it. Where a key field that the
// range does not compare (a date, a time, a Boolean) comes before one that
// it does, a table walks its rows in another order than the range's: rows
// outside are then passed over up to the end of the leading compared fields.
//
// The range is tested as on one composed key text per row: text key fields
// cut and blank-filled to their size, numbers as fifteen characters that
// order like the numbers (gdsreadvonbis_keys.h), so text and numbers of any
// width compare in one ordinal order.

#include "gmrkvonbis.h"
#include "gsearch.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class GDRW;
class RangeKeys;

// What a transfer reads or writes.
enum GDSTransferObject { troFile, troTable, troMemo, troClip };

class GDSReadVonBis : public QObject {
    Q_OBJECT
public:
    explicit GDSReadVonBis(QObject *owner = nullptr);
    // Runs the search once with Stat 5, which only clears the reader/writer's
    // statement builder.
    ~GDSReadVonBis() override;

    // Setting it sets the marks' reader/writer too. Not owned.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);

    // The reader's own marks; SetMrk copies the given marks into them.
    GMRKVonBis &Mrk() { return m_mrk; }
    const GMRKVonBis &Mrk() const { return m_mrk; }
    void SetMrk(const GMRKVonBis &marks)
    {
        m_mrk.Assign(&marks);
        m_resumeAtCurrent = false;
    }

    GSource KanalSource = seNo;
    GSource KanalDestin = seNo;  // kept for the caller
    QString TableName;
    QString AliasName;
    GDSTransferObject Source = troFile;
    QString Separator;  // of a source text file
    GAccessType AccessKind = atQuery;
    GSearch Search;
    QObject *Sender = nullptr;  // the owner window handed to the reader/writer

    int Ende = 0;       // 5: no current row; 0: a row was read
    int RecCount = 0;   // filled at the first read when GetRecCount is set
    int RecNo = 0;      // reads so far; 0 starts the range anew at the next read
    bool GetRecCount = false;

    // The key text of the current row.
    const QString &Msg() const;

    // Reads the next row; Ende tells whether there is one. Throws
    // GConvertError for a numeric key whose from or to value is no whole
    // number and GIndexError for marks with fewer values than key fields;
    // a failed opening of the channel reaches the caller. Ende is 5 whenever
    // no row was delivered, also when an error is thrown.
    void ReadNextInRange();

    // The row just read was deleted: the range starts anew at the next read
    // (RecNo 0). A table walked in another order than the range's goes on
    // from the row the delete left current instead, as every row before it
    // has been passed already; from the top it would read them all again
    // for each deleted row.
    void RestartAfterDelete();

private:

    void readRange();
    void prepareRange();
    void prepareQuery();
    void prepareTable();
    bool stepToRow(GAccessType kind, bool firstRead);
    bool tableAtEnd(bool firstRead);
    bool standsOnRow();
    void showDebug() const;
    void readFile();

    QPointer<GDRW> m_drw;
    GMRKVonBis m_mrk;
    std::unique_ptr<RangeKeys> m_keys;
    mutable QString m_msg;
    mutable bool m_msgStale = false;
    bool m_walksOutOfOrder = false;  // the last read passed rows outside the range
    bool m_resumeAtCurrent = false;  // the next read takes the current row
};
