#pragma once
// The code-table reader and writer: the one component through which the
// programs read, write and delete code-table values. A code table holds
// fixed-column values (funktion) under the key (tab, tab_arg, lfdnr).
//
// Reads walk a range of the primary index with the range reader; writes go
// through the record writer; everything reaches the table through the data
// reader/writer on the channel of the source given to ReadCodeTable.
//
// Modes of ReadCodeTable:
//   0  read the next row of the argument the sequence started with (exact:
//      rows of longer arguments that begin with it are not read); an empty
//      start argument reads every argument of the table code
//   1  read the next row of every argument that begins with the start
//      argument followed by characters up to "z" (the picture groups read
//      "group-" this way)
//   2  read the row that follows the row at the given key (exact, as mode
//      0); no row at that key, or none after it, is a failure
//   3  write TabRecord as the value of (Tab, Argument, LfdNr)
//   5  read the next row as mode 0 and delete it
// SrcMsg tells the outcome; a failed write or delete leaves its reason in
// G_DB_ERRTEXT.

#include "gsearch.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class GDRW;
class GDSChangeData;
class GDSReadVonBis;
class GMRKVonBis;

class GDSReadTab : public QObject {
    Q_OBJECT
public:
    // Running numbers above this are never read (the range's upper bound).
    static constexpr int kMaxLfdNr = 9999999;

    explicit GDSReadTab(QObject *owner = nullptr);
    ~GDSReadTab() override;

    // Setting it sets it on the marks, the range reader and the record
    // writer too. Not owned.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);

    // The key of the next operation. Each writer starts a new read sequence.
    // After a successful read Argument and LfdNr hold the key of the row read.
    const QString &Tab() const { return m_tab; }
    void SetTab(const QString &tab);
    const QString &Argument() const { return m_argument; }
    void SetArgument(const QString &argument);
    int LfdNr() const { return m_lfdNr; }
    void SetLfdNr(int lfdNr);

    // After a read: the value with its first comment blanked; empty when no
    // row was read.
    const QString &TabVal() const { return m_tabVal; }
    // After a read the raw value; before a write the value to write.
    const QString &TabRecord() const { return m_tabRecord; }
    void SetTabRecord(const QString &record) { m_tabRecord = record; }

    // The component's own operation record; Stat 0 starts over at the next
    // operation.
    GSearch &Search() { return m_search; }
    const GSearch &Search() const { return m_search; }

    // smsgOk or smsgFail for the last operation.
    GSearchMsg SrcMsg() const { return m_srcMsg; }
    // The last call met an error (G_DB_ERRTEXT says which), not merely no row.
    bool Failed() const { return m_failed; }

    // One operation on the code table of source (seSysTab or seAppTab) with
    // the current key; mode as listed above. Other modes only start a new
    // sequence when one is due and fail.
    void ReadCodeTable(GSource source, int mode);

    // The value as readers see it: the characters from the first "/*"
    // through the first "*/" (through the end when there is none) become
    // blanks, so the columns behind keep their places. A value whose first
    // "*/" stands before its first "/*" stays as it is.
    static QString BlankComment(const QString &value);

private:
    struct Row {
        QString tab;
        QString argument;
        qint64 lfdNr = 0;
        QString value;
    };
    enum class Match { Exact, Prefix };

    bool startSequence(GSource source);
    void setRange(Match match);
    bool readRow(Row &row);
    bool readNext(Match match, Row &row);
    bool channelOnLastRow() const;
    void deliver(const Row &row);
    void deliverNothing();
    void restartRange();
    void readStep(Match match);
    void readSuccessor();
    void writeValue(GSource source);
    bool configureWriter(GSource source);
    void readAndDelete();
    int channel() const { return m_search.Kanal; }
    bool sameArgument(const QString &a, const QString &b) const;
    void recordFailure(const QString &message);

    QPointer<GDRW> m_drw;
    std::unique_ptr<GMRKVonBis> m_marks;
    std::unique_ptr<GDSReadVonBis> m_reader;
    std::unique_ptr<GDSChangeData> m_writer;

    QString m_tab;
    QString m_argument;
    int m_lfdNr = 0;
    QString m_tabVal;
    QString m_tabRecord;
    GSearch m_search;
    GSearchMsg m_srcMsg = smsgFail;
    bool m_failed = false;

    // The channel's alias and table, and the argument the sequence began with.
    QString m_alias;
    QString m_table;
    QString m_startArgument;
    // The key of the row delivered last in this sequence. After a write or a
    // delete, or when another reader moved the shared channel, the range
    // reader positions anew at the current key; the row delivered last is
    // then passed over, so no row comes twice.
    bool m_haveLast = false;
    QString m_lastTab;
    QString m_lastArgument;
    qint64 m_lastLfdNr = 0;
    // The writer's destination as it was configured.
    QString m_writerAlias;
    QString m_writerTable;
};
