#pragma once
// The data reader/writer: the one component through which the suite reads
// and writes data. It holds 46 numbered channels, each a query, a table or a
// delimited text file, addressed through the source map of GSearch. A caller
// describes an operation in a GSearch and hands it to DBSSearch.

#include "gdbdesc.h"
#include "gsearch.h"
#include "gsqlparam.h"
#include "gtextdatei.h"
#include "gvalues.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>

namespace platform::db {
class Connection;
class DataSet;
class QueryCursor;
class TableCursor;
}
class GDRWColumns;

// The last data-access error ("Channel:" n " Table:" t CR LF message) and
// the flag that failed operations with Msg 1 raise; callers reset the flag.
extern int G_DB_ERROR;
extern QString G_DB_ERRTEXT;

// What grids and data-aware controls bind to: a channel's data set, and a
// signal after every operation on it.
class GDataSource : public QObject {
    Q_OBJECT
public:
    explicit GDataSource(QObject *parent = nullptr) : QObject(parent) {}

    platform::db::DataSet *DataSet() const { return m_enabled ? m_dataSet : nullptr; }
    void SetDataSet(platform::db::DataSet *dataSet) { m_dataSet = dataSet; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    void NotifyChanged() { emit changed(); }

signals:
    void changed();

private:
    platform::db::DataSet *m_dataSet = nullptr;
    bool m_enabled = true;
};

class GDRW : public QObject {
    Q_OBJECT
public:
    static constexpr int kChannelCount = 46;

    explicit GDRW(QObject *owner = nullptr);
    // Does not close the channels (owners deactivate first); the owned
    // objects go with the component.
    ~GDRW() override;

    GDBTabList DBTabList;
    GSearch Search;
    GValues ValComp;  // the key values of table finds; SqlPar's ValComp
    GSQLParam SqlPar;
    GTextDatei TxtFile;
    QString FieldSeparator = QStringLiteral(";");

    QString DBSys;
    QString DBAppl;
    QString DBAct;
    QString MsgSys;
    QString IniSys;
    QString ErrSys;
    QString TabSys;
    QString TabAppl;
    QString DocSys;
    QString HlpTb03;
    QString TabAct;
    QString TabAct0;
    QString TabAct1;
    QString TabAct2;

    bool Active() const { return m_active; }
    // true: rebuilds the 46 descriptors and prepares the default channels;
    // false: frees every channel and its descriptor.
    void SetActive(bool value);

    void SetDefaultNames();
    // The configured names; a name the configuration leaves empty keeps its
    // default. Takes effect at the next activation.
    void SetIniNames();

    // Describes the search's channel anew and runs the search on it (Stat -1
    // only prepares, 0 opens). For a text file the alias is the directory
    // (ending with "\") and the table the file name.
    void DefineChannel(QObject *owner, GSearch &search, const QString &alias, const QString &table,
                       const QString &driver, GAccessType kind);
    // Resets the search to its own Src with all other values 0, then
    // DefineChannel: the channel is opened at once.
    void OpenChannelAs(QObject *owner, const QString &alias, const QString &table, const QString &driver,
                       GSearch &search, GAccessType kind);
    // Closes the channel's query, table and file; errors are ignored.
    void CloseChannel(int channel);
    // Closes everything of the channel, disables its data source and lets
    // its database go; errors are ignored.
    void FreeChannel(int channel);

    // The channel's objects; null before first use.
    platform::db::QueryCursor *ChannelQuery(int channel) const;
    platform::db::TableCursor *ChannelTable(int channel) const;
    GDataSource *ChannelDataSource(int channel) const;
    GTextDatei *ChannelTextFile(int channel) const;
    std::shared_ptr<platform::db::Connection> ChannelDatabase(int channel) const;

    QString GetChannelAlias(int channel) const;
    QString GetChannelTable(int channel) const;
    // The size of the first field descriptor of that name (exact); 0 when none.
    int GetFieldSize(int channel, const QString &fieldName) const;
    // The text cut to that field's size in characters, never inside a pair of
    // UTF-16 units nor between a letter and its marks; as it is without a size.
    QString FittedToField(int channel, const QString &fieldName, const QString &text) const;
    // Empties the pending record of a text-file channel.
    void ClearFileRecord(int channel);

    // Runs the search; the outcome is in the search (Stat, RecordFound), in
    // G_DB_ERRTEXT and in the error flag.
    void DBSSearch(GSearch &search, int &errorFlag = G_DB_ERROR);

    // The named field of the current record (by descriptor number when the
    // name fails); Null, and so empty text, becomes one blank. A text-file
    // channel gives the record's value of that column, empty when it has none.
    QVariant GetFieldValue(int channel, const QString &fieldName, int number);
    // Sets a field of the record being edited or inserted; an empty name
    // with a number >= 0 selects by descriptor number. A text-file channel
    // appends the value to the pending record.
    bool SetFieldValue(int channel, const QString &fieldName, int number, const QVariant &value);
    // Edit, set, post in one call (query and table channels).
    void PostFieldValue(int channel, const QString &fieldName, int number, const QVariant &value);
    // The memo field's lines replace the lines of strings.
    QStringList &GetMemoField(int channel, const QString &fieldName, int number, QStringList &strings);
    // Mode 0 reads the blob into stream, mode 3 writes stream into the field
    // and posts. False when the field is no blob field or the write failed.
    bool BlobFieldStream(int channel, const QString &fieldName, int mode, QByteArray &stream);
    // The stamp fields of the record being inserted (type 1) or edited (2).
    void StampRecord(int type, int channel);
    // Compare fields and values for the fields of the channel's current index.
    void SetKeyFromValues(int channel);
    int GetRecNo(int channel) const;
    // The user text of a message key ("M0000" + five digits, ...).
    QString GetMsgText(const QString &code);

    // Records a failure of the search.
    void SetDBError(const GSearch &search, const QString &message, int &errorFlag);

private:
    struct Channel {
        std::shared_ptr<platform::db::Connection> database;
        QString databaseAlias;
        QString openFailure;  // why the alias last defined could not be opened
        std::unique_ptr<platform::db::QueryCursor> query;
        std::unique_ptr<platform::db::TableCursor> table;
        std::unique_ptr<GDataSource> dataSource;
        std::unique_ptr<GTextDatei> textFile;
        bool fileAtEnd = false;
        // The select this channel ran last, for openings without a statement.
        QString lastSelect;
        QVariantList lastSelectValues;
        // Where GetFieldValue found the names of fields (made on first use).
        std::unique_ptr<GDRWColumns> columns;
    };

    Channel *channelAt(int channel);
    const Channel *channelAt(int channel) const;
    platform::db::DataSet *dataSetOf(int channel) const;
    GAccessType kindOf(int channel) const;

    // gdrw.cpp: objects and descriptors
    void createObjects(int channel);
    void readDescriptors(int channel, const GSearch &search);
    void readFileDescriptors(int channel, const GSearch &search);
    void prepareDefaultChannels();
    QString unprepared(int channel, const QString &alias, const QString &table, const QString &message);

    // gdrw_ops.cpp: opening and operations
    bool openChannel(GSearch &search, int &errorFlag);
    bool buildStatement(GSearch &search, int &errorFlag);
    bool openQuery(GSearch &search, int &errorFlag);
    void runOperation(GSearch &search, int &errorFlag);
    void recordQuery(GSearch &search, int &errorFlag);
    void recordTable(GSearch &search, int &errorFlag);
    void recordFile(GSearch &search, int &errorFlag);
    void runStatement(GSearch &search, int &errorFlag);
    void endCheck(GSearch &search);
    void reportFailure(const GSearch &search, const QString &message, int &errorFlag);

    std::array<Channel, kChannelCount> m_channels;
    bool m_active = false;
};
