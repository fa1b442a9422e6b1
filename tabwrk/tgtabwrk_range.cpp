// The table editor's range functions over the marked key range, and the
// SQL page with its history.

#include "tgtabwrk.h"

#include "gdatasetmodel.h"
#include "gdbgrid.h"
#include "gdrw.h"
#include "gdsdatentransfer.h"
#include "gdsmvonbis.h"
#include "gdstabimpexp.h"
#include "gmessagebar.h"
#include "gmrkvonbis.h"
#include "gmsgproc.h"
#include "gpinputvirtual.h"
#include "gprint.h"
#include "gprintfile.h"
#include "gsoftkey.h"
#include "gwindowstyle.h"
#include "qtb_splitfld.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace {

// A side of the marks is unset when it has fewer values than key fields or
// only empty ones (a second press on the same row takes the mark off).
bool unmarked(const GValues &values, qsizetype fields)
{
    if (values.Count() < fields || values.Count() == 0)
        return true;
    for (int i = 0; i < values.Count(); ++i)
        if (!values.GetValue(i).toString().isEmpty())
            return false;
    return true;
}

// The range reader wants a whole number for every numeric key field; a
// row's empty number (a NULL key, or no row at all) is read as 0, so the
// mark taken from it is 0 as well.
void fillNumericMarks(GMRKVonBis &marks)
{
    if (!marks.DRW())
        return;
    for (int i = 0; i < marks.MFld.size(); ++i) {
        if (RangeKeyClass(*marks.DRW(), marks.Search.Kanal, marks.MFld.at(i)) != gfseNumeric)
            continue;
        for (GValues *values : {static_cast<GValues *>(&marks.MVon), static_cast<GValues *>(&marks.MBis)})
            if (i < values->Count() && values->GetValue(i).toString().trimmed().isEmpty())
                values->PutValue(i, 0);
    }
}

// The range a print or a change runs on: the window's marks, or the
// current row when none are set (or only that row is wanted), handed on as
// a copy whose empty numeric keys are 0.
void rangeFromMarks(GMRKVonBis &marks, bool currentRowOnly, GMRKVonBis &range)
{
    if (unmarked(marks.MVon, marks.MFld.size()) || currentRowOnly) {
        marks.SetVonFromRecord();
        marks.SetBisFromRecord();
    }
    range.Assign(&marks);
    fillNumericMarks(range);
}

// The key fields whose new value a copy cannot take: new key values change
// text fields only, so a date, time, number or Boolean keeps the copied
// value. A value counts as given when it would change the from value: a
// number other than the dialog's 0, any other text that the edit marks do
// not turn back into the from value.
QStringList droppedNewValues(const GDRW &drw, int channel, const GMRKVonBis &marks)
{
    QStringList dropped;
    for (int i = 0; i < marks.MFld.size() && i < marks.ValNew.Count(); ++i) {
        const QString &field = marks.MFld.at(i);
        const GFieldSemType sem = GetFieldSemType(drw.DBTabList, channel, field);
        if (sem == gfseString)
            continue;
        const QString given = marks.ValNew.GetValue(i).toString().trimmed();
        const QString from = i < marks.MVon.Count() ? marks.MVon.GetValue(i).toString().trimmed() : QString();
        const bool changes = RangeKeyClass(drw, channel, field) == gfseNumeric
                                 ? given != QLatin1String("0") && !given.isEmpty() && given != from
                                 : !given.isEmpty()
                                       && ApplyShiftMarks(0, given, MergeMaskLiterals(given, from)).trimmed() != from;
        if (changes)
            dropped.append(field);
    }
    return dropped;
}

}  // namespace

// ---- Range functions -----------------------------------------------------------

int TGTabwrk::TblFkt_VonBis_Input(GDSVBFunction function)
{
    // Refused before the user fills in a range it cannot be run on.
    if (function == vbfChange && !splitFieldsEditable())
        return 0;
    GMRKVonBis result(this);
    result.SetDRW(GDRW1);
    int answer = 0;
    QString position = QStringLiteral("*");
    try {
        GDSMVonBis dialog(this);
        dialog.SetDRW(GDRW1);
        dialog.SetIMGList(m_images);
        dialog.SetVBFunktion(function);
        dialog.SetKanalSource(seAct00);
        dialog.SetKanalDestin(seAct01);
        dialog.SetMrk(*m_marks);
        dialog.ExecuteRange();
        result.Assign(&dialog.Mrk());
        answer = dialog.FktReturn();
        if (function == vbfCopy && result.ValNew.Count() > 0)
            position = result.ValNew.GetValue(0).toString();
    } catch (...) {
        TblFkt_Set_Default();
        throw;
    }
    TblFkt_Set_Default();
    if (answer == 1) {
        TblFkt_VonBis_Exec(function, result);
        TblFkt_Set_Default();
        Fill_ArgList();
        GEDSetCursor(position);
    }
    return answer;
}

void TGTabwrk::TblFkt_VonBis_Exec(GDSVBFunction function, GMRKVonBis &marks)
{
    switch (function) {
    case vbfDelete: {
        GMSGText question;
        question.SetDRW(GDRW1);
        if (MsgAsk(question, QString(), 14, msNachricht, 1) == 1)
            return;  // No
        [[fallthrough]];
    }
    case vbfCopy: {
        GDSDatenTransfer transfer(this);
        transfer.Owner = this;
        transfer.SetDRW(GDRW1);
        transfer.SetMsgBar(GMessageBar1);
        transfer.SrcKanal = seVBSource;
        transfer.DstKanal = seVBDest;
        transfer.SrcAliasName = aliasCaption();
        transfer.DstAliasName = aliasCaption();
        transfer.SrcTabName = tableCaption();
        transfer.DstTabName = tableCaption();
        transfer.DstFldNames = marks.MFld;
        transfer.DTMode = trmVonBis;
        transfer.DTType = function == vbfDelete ? trtDelete : trtInsert;
        transfer.DTSrcObject = troTable;
        transfer.DTDstObject = troTable;
        transfer.Mrk.Assign(&marks);
        transfer.DstFldValues.AssignValues(&marks.ValNew);
        // The grid lets the table go while the rows move.
        DBBGrid1->SetDataSource(nullptr);
        transfer.ExecuteTransfer();
        Fill_Grid();
        // A range that holds no row changes nothing; the user is told so,
        // not left to think it was done.
        if (transfer.RowsRead() == 0 && !transfer.Failed())
            GMessageBar1->ShowMessageInBar(
                function == vbfDelete
                    ? InLanguage(QStringLiteral("Im Bereich liegt keine Zeile: nichts gelöscht"),
                                 QStringLiteral("No row lies in the range: nothing deleted"))
                    : InLanguage(QStringLiteral("Im Bereich liegt keine Zeile: nichts kopiert"),
                                 QStringLiteral("No row lies in the range: nothing copied")),
                0, msNachricht);
        else if (function == vbfCopy)
            reportCopyKeys(transfer.RowsRead(), transfer.RowsOntoSource(),
                           droppedNewValues(*GDRW1, EditChannel(), marks));
        break;
    }
    case vbfPrint:
    case vbfChange:
        // A range marked only at its start ends where the dialog showed it
        // and the user confirmed it.
        if (!unmarked(m_marks->MVon, m_marks->MFld.size()) && unmarked(m_marks->MBis, m_marks->MFld.size()))
            m_marks->MBis.AssignValues(&marks.MBis);
        if (function == vbfPrint)
            PRTRichEdit(false);
        else
            TDSChange();
        break;
    default: break;
    }
}

// A copy whose new key values leave rows on their own key copies nothing of
// them, and a new value for a field that is no text is not taken: the user
// is told, not shown a copy that did nothing as done.
void TGTabwrk::reportCopyKeys(int rowsRead, int rowsOntoSource, const QStringList &dropped)
{
    QStringList parts;
    if (rowsOntoSource > 0 && rowsOntoSource == rowsRead)
        parts.append(InLanguage(QStringLiteral("Die neuen Schlüsselwerte ergeben die Schlüssel der Zeilen selbst: "
                                               "nichts kopiert"),
                                QStringLiteral("The new key values give the rows their own keys: nothing copied")));
    else if (rowsOntoSource > 0)
        parts.append(InLanguage(QStringLiteral("%1 von %2 Zeilen behielten ihren Schlüssel und wurden nicht kopiert"),
                                QStringLiteral("%1 of %2 rows kept their key and were not copied"))
                         .arg(rowsOntoSource)
                         .arg(rowsRead));
    if (!dropped.isEmpty())
        parts.append(InLanguage(QStringLiteral("neue Schlüsselwerte gelten nur für Textfelder, nicht übernommen für: %1"),
                                QStringLiteral("new key values apply to text fields only, not taken for: %1"))
                         .arg(dropped.join(QStringLiteral(", "))));
    if (!parts.isEmpty())
        GMessageBar1->ShowMessageInBar(parts.join(QStringLiteral("; ")), 0, msNachricht);
}

void TGTabwrk::TblFkt_Set_Default()
{
    SFKSetTyp();
    DBBGrid1->setFocus();
}

void TGTabwrk::PRTRichEdit(bool currentRowOnly)
{
    const QString definition = TableDefinitionName(this, GDRW1, CutAtDot(tableCaption()));
    GMRKVonBis range(this);
    rangeFromMarks(*m_marks, currentRowOnly, range);
    GPrint print(this);
    print.SetDRW(GDRW1);
    print.SetVarServ(m_varServ.get());
    print.SetSource(seAct00);
    print.SetMrkPr(range);
    print.PRT_File()->PrtVerwend = QString::fromLatin1(ModuleCode);
    print.PRT_File()->PrtMaster = QStringLiteral("PRTTABLE");
    print.PRT_File()->PrtMasterDef = QStringLiteral("PRTTABLEDEFAULT");
    print.PRT_File()->PrtSlave = definition.toUpper();
    print.ExecutePrint();
}

bool TGTabwrk::splitFieldsEditable()
{
    const GDBTableProperty *desc = GDRW1->DBTabList.Desc(EditChannel());
    const auto has = [desc](const char *name) {
        for (const GDBFieldDsc &field : desc->FieldDesc)
            if (field.FieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (const char *field : {"tab", "tab_arg", "lfdnr", "funktion"}) {
        if (!desc || !has(field)) {
            GMessageBar1->ShowMessageInBar(
                InLanguage(QStringLiteral("%1 ist keine Codetabelle (tab, tab_arg, lfdnr, funktion): "
                                          "Teilfelder können nicht geändert werden"),
                           QStringLiteral("%1 is not a code table (tab, tab_arg, lfdnr, funktion): "
                                          "its split fields cannot be changed"))
                    .arg(tableCaption()),
                0, msNachricht);
            return false;
        }
    }
    return true;
}

void TGTabwrk::TDSChange()
{
    if (!splitFieldsEditable())
        return;
    GMRKVonBis range(this);
    rangeFromMarks(*m_marks, false, range);
    {
        QTB_SPLITFLD editor(this);
        editor.SetDRW(GDRW1);
        editor.SetVarServ(m_varServ.get());
        editor.SetIMGList(m_images);
        editor.SetMrkVB(range);
        editor.KanalSource = seAct00;
        editor.KanalDestin = seAct01;
        editor.TableName = G_TAB_ACT00.value(0);
        editor.AliasName = G_DB_ACT;
        editor.SetLOG(m_log.get());
        editor.RunSplitEdit();
    }
    Fill_Grid();
}

// ---- SQL page --------------------------------------------------------------------

void TGTabwrk::MemSqlCmdChange()
{
    m_sqlChanged = true;
}

void TGTabwrk::MemSqlCmdDblClick()
{
    MemSqlCmd->clear();
}

void TGTabwrk::SQLTBL()
{
    ensureSecondPage();
    const QStringList lines = MemSqlCmd->toPlainText().split(QLatin1Char('\n'));
    if (m_sqlChanged) {
        m_sqlHistory.append(lines);
        m_sqlHistoryPos = int(m_sqlHistory.size()) - 1;
        m_sqlChanged = false;
    }
    GDRW1->SqlPar.ClearSqlParam();
    GDRW1->SqlPar.Mode = QStringLiteral("Memo");
    // Each line but the last keeps its line break: joined as they stand, the
    // last word of a line ran into the first word of the next.
    for (qsizetype i = 0; i < lines.size(); ++i)
        GDRW1->SqlPar.FieldVal.AddValue(i + 1 < lines.size() ? lines.at(i) + QLatin1Char('\n') : lines.at(i));

    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_sqlRan = true;
    G_DB_ERROR = 0;
    DBBGrid2->SetDataSource(nullptr);
    try {
        // Msg 1: a failing statement raises the error flag, so the loop
        // below offers it for correction.
        GSearch search;
        search.SetSearch(seAct02, 0, 2, 0, 0, 1);
        GDRW1->DefineChannel(this, search, aliasCaption(), QString(), QStringLiteral("none"), atQuery);
        while (G_DB_ERROR != 0) {
            GMSGText message;
            message.SetDRW(GDRW1);
            message.Action = msaSql;
            message.SqlText = GDRW1->SqlPar.SqlCmd;
            message.Text = G_DB_ERRTEXT;
            message.Status = msNachricht;
            message.ApplName = QString::fromLatin1(ModuleCode);
            if (MsgShow(message) != 0)
                break;  // CANCEL
            G_DB_ERROR = 0;
            GDRW1->SqlPar.Mode = QStringLiteral("DURCH");
            GSearch again;
            again.SetSearch(seAct02, 0, 2, 0, 1, 1);
            GDRW1->DBSSearch(again);
        }
        GMessageBar1->MSGTxt().Number = 0;
        GMessageBar1->MSGTxt().Text = QStringLiteral("SQL wurde abgesetzt!");
        GMessageBar1->DisplayMessage();
    } catch (const std::exception &error) {
        GMSGText message;
        message.SetDRW(GDRW1);
        MsgShowError(message, QString::fromUtf8(error.what()), 0, msNachricht, QStringLiteral("APCreateTable"));
    }
    DBBGrid2->setVisible(true);
    DBBGrid2->SetDataSource(GDRW1->ChannelDataSource(SourceChannel(seAct02)));
    QApplication::restoreOverrideCursor();
}

void TGTabwrk::SQLNext()
{
    m_sqlChanged = false;
    if (m_sqlHistory.isEmpty())
        return;
    ++m_sqlHistoryPos;
    if (m_sqlHistoryPos > int(m_sqlHistory.size()) - 1) {
        m_sqlHistoryPos = int(m_sqlHistory.size()) - 1;
        MsgToBar(GMessageBar1, QString(), 17, msNachricht);
    }
    ensureSecondPage();
    MemSqlCmd->setPlainText(m_sqlHistory.at(m_sqlHistoryPos).join(QLatin1Char('\n')));
    m_sqlChanged = false;
}

void TGTabwrk::SQLBack()
{
    m_sqlChanged = false;
    if (m_sqlHistory.isEmpty())
        return;
    --m_sqlHistoryPos;
    if (m_sqlHistoryPos < 0) {
        m_sqlHistoryPos = 0;
        MsgToBar(GMessageBar1, QString(), 16, msNachricht);
    }
    ensureSecondPage();
    MemSqlCmd->setPlainText(m_sqlHistory.at(m_sqlHistoryPos).join(QLatin1Char('\n')));
    m_sqlChanged = false;
}

void TGTabwrk::TBLexport()
{
    // Only hands the statement's lines to the builder; nothing runs.
    ensureSecondPage();
    for (const QString &line : MemSqlCmd->toPlainText().split(QLatin1Char('\n')))
        GDRW1->SqlPar.FieldVal.AddValue(line);
}

// ---- Exchange files -----------------------------------------------------------

QString TGTabwrk::ExchangeFileName() const
{
    return CutAtDot(tableCaption()) + QStringLiteral("-") + G_PORT;
}

void TGTabwrk::Dump()
{
    // Without marks the export's range dialog would take its key fields from
    // its own range channel, which holds no table yet, and offer no input:
    // the marks get the edit table's key fields, as the dialog of the other
    // range functions gives them.
    if (m_marks->MFld.isEmpty()) {
        m_marks->Search.SetSearch(seAct00, 0, 1, 1, 5, 0);
        m_marks->ResetMarks();
    }
    {
        GDSTabImpExp exchange(this);
        exchange.SetDRW(GDRW1);
        exchange.SetVarServ(m_varServ.get());
        exchange.SetMsgBar(GMessageBar1);
        exchange.SetIMGList(m_images);
        if (m_exchangeDialog)
            exchange.FileNameDialog = m_exchangeDialog;
        exchange.ExportTable(aliasCaption(), tableCaption(), false, *m_marks, ExchangeFileName() + QStringLiteral("!"));
    }
    // The marks hold the range the dialog gave now: the strip shows it, so
    // marking one of its rows again does not take off a mark not shown.
    showMarks();
    InitFirstPage();
}

void TGTabwrk::Load()
{
    {
        GDSTabImpExp exchange(this);
        exchange.SetDRW(GDRW1);
        exchange.SetVarServ(m_varServ.get());
        exchange.SetMsgBar(GMessageBar1);
        exchange.SetIMGList(m_images);
        if (m_exchangeDialog)
            exchange.FileNameDialog = m_exchangeDialog;
        exchange.ImportTable(ExchangeFileName(), aliasCaption(), tableCaption(), false);
    }
    InitFirstPage();
    Fill_Grid();
}
