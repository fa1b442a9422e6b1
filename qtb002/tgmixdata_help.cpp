// Value help of the mixer's inputs and grid columns.

#include "tgmixdata.h"

#include "gdatagrid.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "ginputreal.h"
#include "gparams.h"
#include "gpinputvirtual.h"
#include "gsoftkey.h"
#include "ubasdt01.h"
#include "ubasfkt.h"

namespace {

// The found count of an input's value list, whose first line is its title.
GDSFoundCount countOfValues(int count)
{
    if (count < 2)
        return tfcNone;
    return count == 2 ? tfcOne : tfcMore;
}

}  // namespace

void TGMixData::iprEnter()
{
    if (!ipr)
        return;
    ipr->setModified(false);
    GPInputVirtual *input = Input(MixFocusPos);
    PrepareHelp(input ? &input->HlpData() : nullptr);
}

void TGMixData::PrepareHelp(GHLPData *help)
{
    m_fieldHelpNr = 0;
    m_contextHelpNr = 0;
    m_foundCount = tfcNone;
    m_hlpList->Clear();
    if (help) {
        m_hlpList->Verwend = help->HlpVerwend;
        m_hlpList->Master = help->HlpMaster;
        m_hlpList->Slave = help->HlpSlave;
        m_fieldHelpNr = help->HlpFldNb;
        m_contextHelpNr = help->HlpConNb;
        m_hlpList->LoadFieldHelp();
        m_foundCount = m_hlpList->FoundCount();
        if (helpType() == hlptList)
            m_hlpList->HlpValList.AssignStrings(&help->HlpList);
        // A file side's help is the file dialog, always there to offer: its
        // inputs' value lists still hold alias or table names (only the title
        // once a directory is confirmed), which would switch the key off.
        if (MixFocusPos >= fpAliasSrc && MixFocusPos <= fpTableDst)
            m_foundCount = helpType() == hlptFile ? tfcOne : countOfValues(int(help->HlpList.size()));
    }
    setHelpKey();
}

GHLPType TGMixData::helpType() const
{
    switch (MixFocusPos) {
    case fpAliasSrc:
    case fpTableSrc: return SrcTyp == troFile ? hlptFile : hlptList;
    case fpAliasDst:
    case fpTableDst: return DstTyp == troFile ? hlptFile : hlptList;
    default: return m_hlpList->HlpType();
    }
}

void TGMixData::setHelpKey()
{
    m_keyMode[kCmdHelp - 1] = m_foundCount == tfcNone ? QLatin1Char('1') : QLatin1Char('0');
    SFK_MixTab->SetSKeyMode(m_keyMode);
}

void TGMixData::GridSelectCell(Side side, int col)
{
    m_hlpList->Clear();
    m_foundCount = tfcNone;
    const GDataGrid *grid = FieldGrid(side);
    const GDGColumnObjects *column = col >= 0 && col < grid->Columns().Count() ? grid->Columns().Items(col) : nullptr;
    m_fieldHelpNr = 0;
    m_contextHelpNr = 0;
    if (column) {
        m_hlpList->Verwend = column->HlpData.HlpVerwend;
        m_hlpList->Master = column->HlpData.HlpMaster;
        m_hlpList->Slave = column->HlpData.HlpSlave;
        m_hlpList->LoadFieldHelp();
        m_foundCount = m_hlpList->FoundCount();
        m_fieldHelpNr = column->HlpData.HlpFldNb;
        m_contextHelpNr = column->HlpData.HlpConNb;
    }
    setHelpKey();
}

void TGMixData::MHLPField()
{
    HLPField();
}

void TGMixData::HLPField()
{
    const GHLPType type = helpType();
    GHLPView view(this);
    view.SetDRW(GDRW1);
    view.SetVarServ(m_varServ);
    view.HLPParams().Source = seSysVal;
    view.HLPParams().HlpNr = m_fieldHelpNr;
    view.HLPParams().ConNr = m_contextHelpNr;
    view.SetHlpList(m_hlpList);
    view.SetHlpType(type);
    view.PrepareHelp();
    view.ExecuteHelp();
    if (view.Return() != 1 || !ipr)
        return;
    // As the window shows the same value (a date as "15.06.2024").
    QString value = storedValueText(view.VA_SelectedValue());
    // Paths stay in the framework's form; the file dialog answers natively.
    if (type == hlptFile)
        value.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const bool sourceSide = MixFocusPos == fpAliasSrc || MixFocusPos == fpTableSrc;
    const bool destSide = MixFocusPos == fpAliasDst || MixFocusPos == fpTableDst;
    if (type == hlptFile && (sourceSide || destSide)) {
        GPInputVirtual *directory = sourceSide ? EDTI_AliasSrc : EDTI_AliasDst;
        GPInputVirtual *file = sourceSide ? EDTI_TableSrc : EDTI_TableDst;
        directory->SetCaption(GetFileDir(value));
        file->SetCaption(GetFileNamePart(value));
        // The chosen file is loaded now: confirming the name shown would find
        // it unchanged and load nothing.
        if (!file->Caption().isEmpty())
            LoadStructure(sourceSide ? sideSource : sideDest);
        const bool onDirectory = MixFocusPos == fpAliasSrc || MixFocusPos == fpAliasDst;
        ipr->SetEditText(onDirectory ? directory->Caption() : file->Caption());
    } else {
        ipr->SetEditText(value);
    }
    ipr->setModified(true);
}
