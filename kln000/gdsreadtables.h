#pragma once
// Single rows of one table, found, stepped through, written and deleted by
// the values of one of its indexes, on one source of the data reader/writer.
// The calendar reads and writes its entries with it.
//
// A sequence: Search().Stat := 0 (or SetTableName), SetKeyValues, then
// ExecuteMode; the current row's fields are read through the reader/writer
// on the channel of Search(). Modes of ExecuteMode:
//   0  find: the first row whose leading index fields equal the key values
//      (fewer values than index fields select by the leading fields only)
//   1  next: on a channel defined by this call, position on the first row at
//      or after the key values; on a channel already defined, position there
//      and step to the next row (no move, the end of the table, fails)
//   3  write NewRecord: the row with its index fields' values is edited, or
//      inserted when there is none; NewRecord is emptied afterwards
//   5  delete the row that a find with the key values finds
// SrcMsg tells the outcome; failures of the data access leave their reason
// in G_DB_ERRTEXT.

#include "gdrw.h"
#include "gparams.h"
#include "gsearch.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <memory>

class GDSChangeData;
class GDSReadVonBis;
class GMRKVonBis;

// A field's text as the table stores it. The reader/writer gives an empty
// field as one blank, and stored text has no trailing blanks; leading blanks
// belong to the text, and a row is only found again with them.
QString StoredFieldText(const QVariant &value);

class GDSReadTables : public QObject {
    Q_OBJECT
public:
    explicit GDSReadTables(QObject *owner = nullptr);
    ~GDSReadTables() override;

    // Setting it sets it on the marks, the range reader and the record
    // writer too, and starts a new sequence. Not owned.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);

    // The component's own operation record; Stat 0 defines the channel anew
    // at the next operation.
    GSearch &Search() { return m_search; }
    const GSearch &Search() const { return m_search; }

    // smsgOk or smsgFail for the last operation.
    GSearchMsg SrcMsg() const { return m_srcMsg; }

    // Held for the caller; every operation takes its source as an argument.
    GSource Source = seAct00;
    // The database alias of the table.
    QString Alias = QStringLiteral("vxadaten");

    const QString &TableName() const { return m_tableName; }
    // Also sets Search().Stat to 0: the next operation defines the channel anew.
    void SetTableName(const QString &tableName);

    // The field values of the next write, by field name. A value whose
    // parameter carries a stream (a blob) is written as that stream.
    GParams NewRecord;

    // The key values of the next operation: value i stands for field i of
    // the index that operation uses.
    void SetKeyValues(const QVariantList &values);
    const QVariantList &KeyValues() const { return m_keyValues; }

    // One operation on source with the index; modes as listed above. Other
    // modes only define the channel when that is due, and fail.
    void ExecuteMode(GSource source, int mode, int index);
    // The steps of modes 3 and 5 on the channel as it stands.
    void WriteRecord(int index);
    void DeleteRecord();

private:
    bool defineChannel(GSource source, int index);
    void stepNext(bool freshChannel, int index);
    void setKeyMarks(int index);
    void readFirst();
    void prepareWriter(GSource source);
    QStringList indexFields(int index) const;
    void recordFailure(const QString &message);
    int channel() const { return m_search.Kanal; }

    QPointer<GDRW> m_drw;
    std::unique_ptr<GMRKVonBis> m_marks;
    std::unique_ptr<GDSReadVonBis> m_reader;
    std::unique_ptr<GDSChangeData> m_writer;

    GSearch m_search;
    GSearchMsg m_srcMsg = smsgFail;
    QString m_tableName;
    QVariantList m_keyValues;

    // The alias and table with which the channel was defined last.
    QString m_definedAlias;
    QString m_definedTable;
    // The writer's destination as it was prepared last.
    GSource m_writerSource = seNo;
    QString m_writerAlias;
    QString m_writerTable;
};
