// Printing what the help viewer shows (command 7): the list or table as a
// record list of column names and rows, a documentation text as rich text,
// through the print window with the print keys of its kind.

#include "ghlpview.h"

#include "gdatagrid.h"
#include "gdrw.h"
#include "gdsdocrecord.h"
#include "gerrors.h"
#include "gparams.h"
#include "gprint.h"
#include "gprintfile.h"
#include "guiservice.h"

#include "platform/db/database.h"
#include "platform/rtf/rtfwriter.h"

#include <QTextEdit>

#include <memory>
#include <vector>

namespace {

constexpr int kPrintedColumns = 19;  // columns 0 to 18

QString columnNumber(int column)
{
    return QString::number(column).rightJustified(3, QLatin1Char('0'));
}

QString orDefault(const QString &value, const QString &fallback)
{
    return value.trimmed().isEmpty() ? fallback : value;
}

// A failed print: its message and the print keys, a line each; the viewer stays.
void reportPrintFailure(const QString &message, const QStringList &keys)
{
    MessageBox(message + QLatin1Char('\n') + keys.join(QLatin1Char('\n')), QString(), GMsgIcon::Error, gmbOK, gmbOK);
}

}  // namespace

void GHLPView::printContent()
{
    // The records the print window reads; it does not own them.
    std::vector<std::unique_ptr<GParams>> records;
    GObjectList<GParams> list;
    const auto addRecord = [&]() -> GParams & {
        records.push_back(std::make_unique<GParams>());
        list.Add(records.back().get());
        return *records.back();
    };

    QString verwend = QStringLiteral("000000");
    QString master = QStringLiteral("PRTHELP");
    QString masterDef = QStringLiteral("PRTHELP");
    QString slave = QStringLiteral("DOKU");
    if (m_hlpType == hlptList || m_hlpType == hlptTable) {
        verwend = orDefault(m_params.PrtVerwend, QStringLiteral("000000"));
        master = orDefault(m_params.PrtMaster, QStringLiteral("PRTHELP"));
        masterDef = orDefault(m_params.PrtMasterDef, QStringLiteral("PRTHELP"));
        slave = orDefault(m_params.PrtSlave, QStringLiteral("FIELDLIST"));
    }

    if (m_hlpType == hlptList) {
        GParams &head = addRecord();
        head.AddParam(QStringLiteral("FIX001"), QString(), HeadLineExtern);
        const int columns = m_listGrid->ColCount();
        for (int column = 0; column < kPrintedColumns; ++column)
            head.AddParam(QStringLiteral("FIELDNAME") + columnNumber(column), QString(),
                          column < columns ? m_listGrid->Cells(column, 0) : QString());
        // Row 0 is the heading, which the head record names already; the
        // print window prints every record after the head.
        for (int row = 1; row < m_listGrid->RowCount(); ++row) {
            GParams &record = addRecord();
            for (int column = 0; column < kPrintedColumns; ++column)
                record.AddParam(QStringLiteral("FIELD") + columnNumber(column), QString(),
                                column < columns ? m_listGrid->Cells(column, row) : QString());
        }
    } else if (m_hlpType == hlptTable) {
        platform::db::QueryCursor *data = m_drw && m_tableChannel >= 0 ? m_drw->ChannelQuery(m_tableChannel) : nullptr;
        GParams &head = addRecord();
        head.AddParam(QStringLiteral("FIX001"), QString(), HeadLineExtern);
        if (data && data->isOpen()) {
            const QList<platform::db::FieldDef> &fields = data->fields();
            for (int i = 0; i < fields.size(); ++i)
                head.AddParam(QStringLiteral("FIELDNAME") + columnNumber(i), QString(), fields.at(i).name);
            // The walk moves the cursor the grid shows: the user's record
            // becomes the current one again afterwards, so Enter takes it.
            const int chosen = data->recNo();
            for (data->first(); !data->isEmpty() && !data->eof(); data->next()) {
                GParams &record = addRecord();
                for (int i = 0; i < fields.size(); ++i)
                    record.AddParam(QStringLiteral("FIELD") + columnNumber(i), QString(),
                                    ValueToText(data->value(i)));
            }
            data->first();
            for (int row = 1; row < chosen && !data->eof(); ++row)
                data->next();
        }
    } else {
        GParams &record = addRecord();
        record.AddParam(QStringLiteral("TXT_HLPNR"), QString(), msgText(QStringLiteral("U0000HELPNR")));
        record.AddParam(QStringLiteral("HLPNR"), QString(), QString::number(m_doc->HlpNr));
        GParam *text = record.AddParam(QStringLiteral("TEXT_HLP"), QString(), QStringLiteral("---{\\rtf--"));
        text->Stream = platform::rtf::writeRtf(*m_text->document());
    }

    try {
        GPrint print(this);
        print.SetDRW(m_drw);
        print.SetVarServ(m_varServ);
        print.SetSource(m_params.Source);
        print.PRT_File()->PrtVerwend = verwend;
        print.PRT_File()->PrtMaster = master;
        print.PRT_File()->PrtMasterDef = masterDef;
        print.PRT_File()->PrtSlave = slave;
        print.SetDatas(&list);
        print.ExecutePrint();
    } catch (const GAbort &) {
        throw;
    } catch (const GError &error) {
        reportPrintFailure(error.message(), {verwend, master, masterDef, slave, masterDef});
    } catch (const platform::db::DbError &error) {
        reportPrintFailure(error.message(), {verwend, master, masterDef, slave, masterDef});
    } catch (const std::exception &error) {
        reportPrintFailure(QString::fromUtf8(error.what()), {verwend, master, masterDef, slave, masterDef});
    }
}
