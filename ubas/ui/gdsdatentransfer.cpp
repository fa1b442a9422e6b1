#include "gdsdatentransfer.h"

#include "gdrw.h"
#include "gerrors.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "gtextdatei.h"
#include "guiservice.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QWidget>

#include <QSet>

#include <algorithm>
#include <vector>

using platform::db::Connection;
using platform::db::DbError;

namespace {

// The key of the channel's current row by its current index, as one text.
QString rowKey(GDRW &drw, int channel)
{
    const GDBTableProperty *desc = drw.DBTabList.Desc(channel);
    if (!desc || desc->CurrentIndex < 0 || desc->CurrentIndex >= desc->IndexDesc.size())
        return QString();
    QStringList values;
    for (const QString &field : desc->IndexDesc.at(desc->CurrentIndex).Fields)
        values.append(drw.GetFieldValue(channel, field, -1).toString());
    return values.join(QChar(0x1f));
}

}  // namespace

// One transaction over each distinct database of the given channels. It is
// begun before the first row of a batch and committed when the batch is full,
// before a window waits for the user (no write lock is held over a person)
// and at the end; an error rolls back only the batch that is open.
class GDSDatenTransfer::Batch {
public:
    Batch(GDRW &drw, const QList<int> &channels, int size)
        : m_drw(drw), m_channels(channels), m_size(std::max(1, size))
    {
    }
    ~Batch() { rollback(); }
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

    // Called before a row is written. The channels are open by now, so their
    // databases are known.
    void begin()
    {
        if (!m_open.empty())
            return;
        for (int channel : m_channels) {
            std::shared_ptr<Connection> db = m_drw.ChannelDatabase(channel);
            if (!db || std::find(m_open.begin(), m_open.end(), db) != m_open.end())
                continue;
            db->begin();
            m_open.push_back(std::move(db));
        }
    }
    void rowDone()
    {
        if (!m_open.empty() && ++m_rows >= m_size)
            commit();
    }
    // Throws DbError when a commit fails; the databases not yet committed are
    // rolled back by the destructor or the caller's rollback.
    void commit()
    {
        while (!m_open.empty()) {
            std::shared_ptr<Connection> db = m_open.back();
            db->commit();
            m_open.pop_back();
        }
        m_committed += m_rows;
        m_rows = 0;
    }
    // Rows of the batches committed so far.
    int committed() const { return m_committed; }
    void rollback()
    {
        for (const std::shared_ptr<Connection> &db : m_open)
            db->rollback();
        m_open.clear();
        m_rows = 0;
    }

private:
    GDRW &m_drw;
    QList<int> m_channels;
    int m_size;
    int m_rows = 0;
    int m_committed = 0;
    std::vector<std::shared_ptr<Connection>> m_open;
};

GDSDatenTransfer::GDSDatenTransfer(QObject *owner) : QObject(owner) {}

GDSDatenTransfer::~GDSDatenTransfer() = default;

void GDSDatenTransfer::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_msgText.SetDRW(drw);
    Mrk.SetDRW(drw);
    m_changeData.SetDRW(drw);
}

void GDSDatenTransfer::SetMsgBar(GMessageBar *bar)
{
    m_msgBar = bar;
    m_changeData.SetMsgBar(bar);
}

void GDSDatenTransfer::ExecuteTransfer()
{
    m_failed = false;
    m_rowsRead = 0;
    m_rowsOntoSource = 0;
    if (m_drw) {
        if (DTMode == trmOne)
            transferOne();
        else if (DTMode == trmVonBis)
            transferRange();
    }
    if (m_msgBar)
        m_msgBar->ShowDate();
}

void GDSDatenTransfer::transferOne()
{
    m_changeData.SrcKanal = SrcKanal;
    m_changeData.DstKanal = DstKanal;
    m_changeData.DstAliasName = DstAliasName;
    m_changeData.DstTabName = DstTabName;
    m_changeData.Owner = Owner;
    try {
        m_changeData.OpenDestination();
        m_changeData.ErrorState = 0;
        writeRow();
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        reportStop(e.message());
    } catch (const DbError &e) {
        reportStop(e.message());
    }
}

void GDSDatenTransfer::configureWriter()
{
    m_changeData.SrcKanal = SrcKanal;
    m_changeData.DstKanal = DstKanal;
    m_changeData.DstAliasName = DstAliasName;
    m_changeData.DstTabName = DstTabName;
    m_changeData.SrcFldNames = SrcFldNames;
    m_changeData.DstFldNames = DstFldNames;
    m_changeData.SrcObject = DTSrcObject;
    m_changeData.DstObject = DTDstObject;
    m_changeData.SrcSeparator = DTSrcSeparator;
    m_changeData.DstSeparator = DTDstSeparator;
    m_changeData.Owner = Owner;
}

// A destination that does not open shows at the first row that is written.
void GDSDatenTransfer::openDestination()
{
    try {
        m_changeData.OpenDestination();
    } catch (const GAbort &) {
        throw;
    } catch (const GError &) {
    } catch (const DbError &) {
    }
}

void GDSDatenTransfer::transferRange()
{
    configureWriter();
    openDestination();

    auto reader = std::make_unique<GDSReadVonBis>();
    reader->SetDRW(m_drw);
    reader->TableName = SrcTabName;
    reader->AliasName = SrcAliasName;
    reader->AccessKind = DTSrcObject == troFile ? atFile : atTable;
    reader->Source = DTSrcObject;
    reader->KanalSource = SrcKanal;
    reader->KanalDestin = DstKanal;
    reader->Separator = DTSrcSeparator;
    reader->Sender = Owner;
    reader->SetMrk(Mrk);
    DstFldNames = Mrk.MFld;

    const int srcChannel = SourceChannel(SrcKanal);
    const int dstChannel = SourceChannel(DstKanal);
    {
        Batch batch(*m_drw, {srcChannel, dstChannel}, BatchSize);
        m_batch = &batch;
        try {
            runRange(*reader, batch);
            batch.commit();
        } catch (const GAbort &) {
            batch.rollback();
            m_batch = nullptr;
            throw;
        } catch (const GError &e) {
            batch.rollback();
            reportStop(e.message(), batch.committed());
        } catch (const DbError &e) {
            batch.rollback();
            reportStop(e.message(), batch.committed());
        }
        m_batch = nullptr;
    }
    reader.reset();
    m_drw->CloseChannel(srcChannel);
    // Lines still buffered go out when the file closes; a close that fails
    // has shown its message, and the rows did not all arrive.
    if (DTDstObject == troFile) {
        if (GTextDatei *file = m_drw->ChannelTextFile(dstChannel)) {
            try {
                file->CloseFile();
            } catch (const GAbort &) {
                m_failed = true;
            }
        }
    }
    m_drw->CloseChannel(dstChannel);
}

void GDSDatenTransfer::runRange(GDSReadVonBis &reader, Batch &batch)
{
    // A delete starts the range anew, as the row read before is gone; only a
    // table row that was deleted allows that, else the same row would come
    // back for ever.
    const bool restartAfterDelete = DTType == trtDelete && DTSrcObject == troTable;
    // The bar lets the window's events through after each row: a window
    // the user closes then ends the run, as its program ends.
    const auto *owner = qobject_cast<const QWidget *>(Owner);
    const QWidget *window = owner ? owner->window() : nullptr;
    const bool windowShown = window && window->isVisible();
    const int dstChannel = SourceChannel(DstKanal);
    QSet<QString> inserted;  // the keys of the rows this run inserted
    do {
        reader.ReadNextInRange();
        if (reader.Ende != 0)
            break;
        ++m_rowsRead;
        const QString key = reader.Msg();
        batch.begin();
        G_DB_ERROR = 0;
        m_changeData.ErrorState = 0;
        bool deleted = false;
        if (DTType == trtDelete)
            deleted = deleteSourceRow();
        else
            writeRow();
        // A copy into its own table may read a row it has just inserted;
        // that row lands on itself and is none of the range's rows.
        if (DTType == trtInsert && m_changeData.OntoSource) {
            if (inserted.contains(rowKey(*m_drw, dstChannel)))
                --m_rowsRead;
            else
                ++m_rowsOntoSource;
        } else if (DTType == trtInsert && m_changeData.ErrorState == 0 && !m_changeData.Found) {
            inserted.insert(rowKey(*m_drw, dstChannel));
        }
        batch.rowDone();
        if (m_msgBar)
            m_msgBar->ShowMessageInBar(key, 0, msInfo);
        if (m_changeData.ErrorState != 0
            && showTransferMessage(msaField, 4, QString(), QStringLiteral("VBChangeData")) == 1) {
            reader.Ende = 5;
            m_failed = true;
        }
        if (windowShown && !window->isVisible()) {
            reader.Ende = 5;
            m_failed = true;
        }
        if (restartAfterDelete && deleted)
            reader.RestartAfterDelete();
        else
            reader.Search.Dir = 2;
    } while (reader.Ende != 5);
}

void GDSDatenTransfer::writeRow()
{
    m_changeData.FldNames = DstFldNames;
    m_changeData.FldValues.AssignValues(&DstFldValues);
    if (DTType == trtInsert)
        insertRow();
    else if (DTType == trtUpdate)
        updateRow();
    else
        deleteSourceRow();
}

// A row that raised an error has been reported by its message box, so its
// error state goes back to 0; a row the writer refused without raising one
// keeps it, so that the caller asks whether to go on.
void GDSDatenTransfer::insertRow()
{
    QString error;
    try {
        m_changeData.ExecuteChange();
        return;
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        error = e.message();
    } catch (const DbError &e) {
        error = e.message();
    }
    if (m_batch)
        m_batch->commit();
    ShowMessage(QStringLiteral("ChangeDataInsert\n") + error);
    m_changeData.ErrorState = 0;
    m_failed = true;
}

void GDSDatenTransfer::updateRow()
{
    m_changeData.UpdateBySql();
    if (m_changeData.ErrorState == 0)
        return;
    m_msgText.SqlText = m_changeData.SqlText;
    showTransferMessage(msaSql, 0, QStringLiteral("Fehler bei Update über MsgTabelle holen!"),
                        QStringLiteral("ChangeData"));
}

// The source row is deleted and posted without a message; the answer tells
// whether the delete ran, so the range is not restarted on a row still there.
bool GDSDatenTransfer::deleteSourceRow()
{
    int failed = 0;
    GSearch del;
    del.SetSearch(SrcKanal, 0, 4, 1, 1, 1);
    m_drw->DBSSearch(del, failed);
    const bool deleted = failed == 0;
    int ignored = 0;
    del.SetSearch(SrcKanal, 0, 5, 1, 1, 1);
    m_drw->DBSSearch(del, ignored);
    return deleted;
}

int GDSDatenTransfer::showTransferMessage(GMSGAction action, int number, const QString &text,
                                          const QString &compName)
{
    if (m_batch)
        m_batch->commit();
    m_msgText.Action = action;
    m_msgText.Number = number;
    m_msgText.Group = QStringLiteral("M0000");
    m_msgText.Text = text;
    if (action != msaSql)
        m_msgText.SqlText.clear();
    m_msgText.Status = msWarnung;
    m_msgText.ApplName = QStringLiteral("GDSDatenTransfer");
    m_msgText.CompName = compName;
    return MsgShow(m_msgText);
}

// An error that ends the run. The rows of batches committed before it stay,
// and the user is told how many, so a stopped range can be completed.
void GDSDatenTransfer::reportStop(const QString &reason, int keptRows)
{
    m_failed = true;
    QString text = QStringLiteral("VBChangeData\n") + reason;
    if (keptRows >= 0)
        text += InLanguage(QStringLiteral("\nDie ersten %1 Zeilen des Bereichs sind abgeschlossen; die Zeilen "
                                          "danach wurden zurückgenommen."),
                           QStringLiteral("\nThe first %1 rows of the range are complete; the rows after them "
                                          "were taken back."))
                    .arg(keptRows);
    ShowMessage(text);
}
