#pragma once
// The rows of a channel's data set as a table model for the data grid. The
// rows are read as the grid needs them, a batch at a time while the cursor
// walks on, so a large table is read only as far as the grid goes (of a
// memo the rows keep the line its cell shows); the data set's cursor
// stands on the grid's current row, so the window reads and writes the row
// the user sees. A cell edit goes to the data set (edit, set, post); a post
// that fails is cancelled and reported.
//
// The model moves the cursor only in browse state (a row the window is
// editing is never posted or cancelled by it) and puts it back where it
// found it, with its begin and end flags. When the window works on the
// channel (every operation signals its data source), the model catches up
// with the cursor on the next turn of the event loop: the cursor's row among
// the rows read, else the rows read anew up to it.
//
// A row the window is inserting is shown after the rows read, with the
// values of the data set's insert buffer, and its cells set values in that
// buffer (the window posts or cancels it). It goes at the end because the
// rows read are the data set's rows in order up to a point, counted by the
// cursor's walk; its place among them is known only once it is posted, and
// then the rows are read anew.

#include "platform/db/fieldtype.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class GDataSource;

namespace platform::db {
class DataSet;
}

// A column of the data grid: the field it shows and its title.
struct GDBGridColumn {
    QString FieldName;
    QString Title;
};

class GDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFetchBatch = 256;
    // Farther than this, a table walked by its primary key is positioned by
    // a key seek instead of steps.
    static constexpr int kSeekDistance = 32;
    enum Role {
        RawValueRole = Qt::UserRole,  // the field's value as the data set gives it; of a memo its first line
        FieldTypeRole,                // int(platform::db::FieldType) of the column's field
        CompareValueRole,             // the value as rows are told apart: of a memo its first line, length and hash
    };

    explicit GDataSetModel(QObject *parent = nullptr);
    ~GDataSetModel() override;

    GDataSource *DataSource() const { return m_source; }
    // Binds the model to a data source (null: none) and reads its rows.
    void SetDataSource(GDataSource *source);
    // The data set of the source; null without one.
    platform::db::DataSet *BoundDataSet() const;
    // Whether the rows read are those of the bound data set (not of one the
    // source held before, or of none).
    bool ShowsBoundDataSet() const { return sameDataSet(); }

    // Without customised columns, one column per field of the data set,
    // titled with the field's name.
    bool Customised() const { return m_customised; }
    const QList<GDBGridColumn> &Columns() const { return m_columns; }
    void SetColumns(const QList<GDBGridColumn> &columns);
    void ResetColumns();
    // The field a column shows; -1 when the data set has no such field.
    int FieldOf(int column) const;

    // Whether cells may be edited at all (rows of a query that cannot be
    // changed, and memo, picture and binary fields, never are).
    bool Editable() const { return m_editable; }
    void SetEditable(bool editable);

    // The row the cursor stands on; -1 without one.
    int CurrentRow() const { return m_currentRow; }
    // Moves the cursor to a row read (the grid's current row changed).
    void SetCurrentRow(int row);
    // Catches up with the cursor now instead of on the next turn of the
    // event loop.
    void Resync();
    // Whether every row of the data set has been read.
    bool AtEnd() const { return m_atEnd; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

signals:
    // The cursor now stands on another row than the grid showed (the
    // window moved it, or the rows were read anew).
    void currentRowChanged(int row);
    // An edit or a read failed; the text says why.
    void failed(const QString &message);

private:
    struct Flags {
        bool bof = false;
        bool eof = false;
    };

    platform::db::DataSet *browsing() const;
    bool sameDataSet() const;
    void scheduleResync();
    // The rows read are not what the data set holds (a walk over them
    // ended early or met another row): they are read anew.
    void scheduleReload();
    void resyncNow();
    void reload();
    bool extendTo(platform::db::DataSet &ds, int row);
    void readFields(const platform::db::DataSet &ds);
    void mapColumns();
    QVariantList rowValues(const platform::db::DataSet &ds) const;
    bool stepTo(platform::db::DataSet &ds, int row);
    bool seekKey(platform::db::DataSet &ds, int row);
    static bool stepsBackCheaply(const platform::db::DataSet &ds);
    static Flags flagsOf(const platform::db::DataSet &ds);
    static void restoreFlags(platform::db::DataSet &ds, const Flags &flags);
    void setCurrent(int row);
    bool fieldEditable(int field) const;
    // The data set while it holds a row being inserted; null otherwise.
    platform::db::DataSet *inserting() const;
    // The data set while the window holds the stored row in edit (a value
    // it put in, not yet posted); null otherwise.
    platform::db::DataSet *editing(int row) const;
    // Shows the row being inserted, or its values anew, and puts the
    // current row on it.
    void followInsert();
    bool isPendingRow(int row) const { return m_pending && row == m_rows.size(); }
    const QVariantList &valuesAt(int row) const;
    // Sets the value in the insert or edit buffer of the row and shows it.
    bool setBufferValue(platform::db::DataSet &ds, int row, int field, const QVariant &stored);
    QString displayText(const QVariant &value, platform::db::FieldType type) const;
    void reportFailure(const QString &reason, bool edit);

    QPointer<GDataSource> m_source;
    QMetaObject::Connection m_sourceWatch;
    // The data set the rows were read from: only compared with the source's
    // one, never used unless they are the same.
    platform::db::DataSet *m_ds = nullptr;
    QStringList m_fieldNames;
    QList<platform::db::FieldType> m_fieldTypes;
    QList<QVariantList> m_rows;
    // The row being inserted is shown after m_rows, with these values.
    bool m_pending = false;
    QVariantList m_pendingValues;
    bool m_atEnd = true;
    int m_cursorRow = -1;
    int m_currentRow = -1;
    bool m_resyncPending = false;
    bool m_reloadPending = false;
    QList<GDBGridColumn> m_columns;
    QList<int> m_columnField;
    bool m_customised = false;
    bool m_editable = true;
};
