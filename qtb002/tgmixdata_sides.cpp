// The two sides of the mixer: their kind, their structure, the chosen
// fields and the run.

#include "tgmixdata.h"

#include "gdatagrid.h"
#include "gdrw.h"
#include "gerrors.h"
#include "gdsdatentransfer.h"
#include "gdsmvonbis.h"
#include "gimagelist.h"
#include "ghlpfldlist.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmrkvonbis.h"
#include "gpinputvirtual.h"

#include <QListWidget>

namespace {

struct SideLabels {
    const char *aliasText;
    int aliasWidth;
    const char *aliasMaster;
    const char *aliasSlave;
    const char *tableText;
    const char *tableMaster;
    const char *tableSlave;
};

constexpr SideLabels kTableLabels{"U0001ALIAS", 100, "ALIASACT", "ALIAS", "U0001TABLE", "TABLESACT", "TABLES"};
constexpr SideLabels kFileLabels{"U0001VERZEICHNIS", 200, "FILE", "FILEPATH", "U0001FILE", "FILE", "FILENAME"};

}  // namespace

void TGMixData::setSideLabels(Side side)
{
    const bool file = (side == sideSource ? SrcTyp : DstTyp) == troFile;
    const SideLabels &labels = file ? kFileLabels : kTableLabels;
    GPInputVirtual *alias = side == sideSource ? EDTI_AliasSrc : EDTI_AliasDst;
    GPInputVirtual *table = side == sideSource ? EDTI_TableSrc : EDTI_TableDst;
    alias->SetDscCaption(GDRW1->GetMsgText(QString::fromLatin1(labels.aliasText)));
    alias->SetBounds(alias->x(), alias->y(), labels.aliasWidth, alias->height());
    alias->HlpData().HlpVerwend = QStringLiteral("HLP02");
    alias->HlpData().HlpMaster = QString::fromLatin1(labels.aliasMaster);
    alias->HlpData().HlpSlave = QString::fromLatin1(labels.aliasSlave);
    table->SetDscCaption(GDRW1->GetMsgText(QString::fromLatin1(labels.tableText)));
    table->HlpData().HlpVerwend = QStringLiteral("HLP02");
    table->HlpData().HlpMaster = QString::fromLatin1(labels.tableMaster);
    table->HlpData().HlpSlave = QString::fromLatin1(labels.tableSlave);
    alias->SetCaption(QString());
    table->SetCaption(QString());
    alias->PlaceDescriptor();
    table->PlaceDescriptor();
}

void TGMixData::SetSourceLabels()
{
    setSideLabels(sideSource);
}

void TGMixData::SetDestLabels()
{
    setSideLabels(sideDest);
}

void TGMixData::ToggleSideType(Side side)
{
    GDSTransferObject &kind = side == sideSource ? SrcTyp : DstTyp;
    kind = kind == troTable ? troFile : troTable;
    setSideLabels(side);
}

void TGMixData::MChangeType()
{
    Side side;
    if (MixFocusPos == fpAliasSrc || MixFocusPos == fpTableSrc)
        side = sideSource;
    else if (MixFocusPos == fpAliasDst || MixFocusPos == fpTableDst)
        side = sideDest;
    else
        return;
    ToggleSideType(side);
    MixFocusPos = side == sideSource ? fpAliasSrc : fpAliasDst;
    moveInputLineTo(MixFocusPos);
}

void TGMixData::OpenChannel(GSource source, const QString &alias, GDSTransferObject kind, const QString &separator,
                            const QString &table)
{
    GSearch search;
    search.SetSearch(source, 0, 1, 1, 0, 0);
    if (kind == troFile)
        search.Separator = separator;
    try {
        GDRW1->DefineChannel(this, search, alias, table, QStringLiteral("none"), kind == troFile ? atFile : atTable);
    } catch (const GAbort &) {
        throw;
    } catch (const std::exception &error) {
        // The side shows no fields; the reason stays in the last-error text
        // and shows in the bar.
        int flag = 0;
        GDRW1->SetDBError(search, QString::fromStdString(error.what()), flag);
        MSG_MixTab->ShowMessageInBar(G_DB_ERRTEXT, 0, msWarnung);
    }
}

void TGMixData::FillFieldGrid(GDataGrid *grid, int channel)
{
    const GDBTableProperty *desc = GDRW1->DBTabList.Desc(channel);
    const QList<GDBFieldDsc> fields = desc ? desc->FieldDesc : QList<GDBFieldDsc>();
    grid->SetRowCount(int(fields.size()) + 1);
    for (int i = 0; i < fields.size(); ++i) {
        const int row = i + grid->FixedRows();
        grid->SetCells(0, row, QString::number(i + 1));
        grid->SetCells(1, row, fields.at(i).FieldName);
        grid->SetCells(2, row, fields.at(i).TypeName);
        grid->SetCells(3, row, QString::number(fields.at(i).Size));
    }
}

void TGMixData::LoadStructure(Side side)
{
    const bool source = side == sideSource;
    OpenChannel(source ? seVBSource : seVBDest, (source ? EDTI_AliasSrc : EDTI_AliasDst)->Caption(),
                source ? SrcTyp : DstTyp, (source ? EDTI_SepSrc : EDTI_SepDst)->Caption(),
                (source ? EDTI_TableSrc : EDTI_TableDst)->Caption());
    FillFieldGrid(FieldGrid(side), source ? SrcChannel : DstChannel);
    ChosenList(side)->clear();
}

bool TGMixData::gridSide(Side &side) const
{
    if (MixFocusPos == fpGridSrc)
        side = sideSource;
    else if (MixFocusPos == fpGridDst)
        side = sideDest;
    else
        return false;
    return true;
}

void TGMixData::AddFieldName(Side side)
{
    GDataGrid *grid = FieldGrid(side);
    const QString name = grid->Cells(1, grid->Row());
    QListWidget *list = ChosenList(side);
    if (name.isEmpty() || grid->Row() < grid->FixedRows())
        return;
    if (list->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        list->addItem(name);
    grid->viewport()->update();
}

void TGMixData::RemoveFieldName(Side side)
{
    GDataGrid *grid = FieldGrid(side);
    const QString name = grid->Cells(1, grid->Row());
    QListWidget *list = ChosenList(side);
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        delete list->takeItem(list->row(found.first()));
}

void TGMixData::MAddField()
{
    Side side;
    if (gridSide(side))
        AddFieldName(side);
}

void TGMixData::MSubField()
{
    Side side;
    if (gridSide(side))
        RemoveFieldName(side);
}

void TGMixData::MAddAllFields()
{
    Side side;
    if (!gridSide(side))
        return;
    GDataGrid *grid = FieldGrid(side);
    ChosenList(side)->clear();
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        grid->SetRow(row);
        AddFieldName(side);
    }
}

void TGMixData::MSubAllFields()
{
    Side side;
    if (!gridSide(side))
        return;
    GDataGrid *grid = FieldGrid(side);
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        grid->SetRow(row);
        RemoveFieldName(side);
    }
}

void TGMixData::MSwitchGrid()
{
    if (MixFocusPos == fpGridSrc) {
        LTSG_FldDst->setFocus();
        MixFocusPos = fpGridDst;
    } else if (MixFocusPos == fpGridDst) {
        LTSG_FldSrc->setFocus();
        MixFocusPos = fpGridSrc;
    }
}

int TGMixData::AskMixRange()
{
    GDSMVonBis range(this);
    range.SetDRW(GDRW1);
    range.SetVBFunktion(vbfMix);
    range.SetKanalSource(seVBSource);
    range.SetKanalDestin(seVBDest);
    range.SetMrk(*m_vbMrk);
    range.ExecuteRange();
    m_vbMrk->Assign(&range.Mrk());
    return range.FktReturn();
}

void TGMixData::MStartMix()
{
    GSearch search;
    search.SetSearch(seVBSource, 0, 1, 1, 0, 0);
    m_vbMrk->Search.CopySearch(&search);
    m_vbMrk->Search.Src = seVBSource;
    m_vbMrk->InitMarks(0);
    m_vbMrk->CreateInputs();
    if (AskMixRange() != 1)
        return;

    GDSDatenTransfer transfer(this);
    transfer.SetDRW(GDRW1);
    transfer.SrcKanal = seVBSource;
    transfer.DstKanal = seVBDest;
    transfer.SrcAliasName = EDTI_AliasSrc->Caption();
    transfer.SrcTabName = EDTI_TableSrc->Caption();
    transfer.DstAliasName = EDTI_AliasDst->Caption();
    transfer.DstTabName = EDTI_TableDst->Caption();
    transfer.SrcFldNames = ChosenFields(sideSource);
    transfer.DstFldNames = ChosenFields(sideDest);
    transfer.Owner = this;
    transfer.SetMsgBar(MSG_MixTab);
    transfer.DTMode = trmVonBis;
    transfer.DTType = trtInsert;
    transfer.DTSrcObject = SrcTyp;
    transfer.DTDstObject = DstTyp;
    // An empty separator keeps the transfer's own, as opening a file does.
    if (!EDTI_SepSrc->Caption().isEmpty())
        transfer.DTSrcSeparator = EDTI_SepSrc->Caption();
    if (!EDTI_SepDst->Caption().isEmpty())
        transfer.DTDstSeparator = EDTI_SepDst->Caption();
    transfer.Mrk.Assign(m_vbMrk.get());
    transfer.DstFldValues.Clear();
    transfer.ExecuteTransfer();
}
