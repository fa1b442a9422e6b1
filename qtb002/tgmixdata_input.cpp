// The mixer's commands and its input line.

#include "tgmixdata.h"

#include "ginputreal.h"
#include "gmessagebar.h"
#include "gpinputvirtual.h"
#include "gsoftkey.h"

void TGMixData::SFK_MixTabSoftKeyPress(int command)
{
    if (SFK_MixTab->SoftAct() != SoftkeySet())
        return;
    switch (command) {
    case kCmdHelp: MHLPField(); break;
    case kCmdChangeType: MChangeType(); break;
    case kCmdCancel:
    case kCmdEnd: close(); break;
    case kCmdAdd: MAddField(); break;
    case kCmdAddAll: MAddAllFields(); break;
    case kCmdSubAll: MSubAllFields(); break;
    case kCmdSub: MSubField(); break;
    case kCmdSwitch: MSwitchGrid(); break;
    case kCmdStartMix: MStartMix(); break;
    case kCmdNext:
    case kCmdBack: SFK_MixTab->NextLevel(); break;
    case kCmdWriteProfile: MWriteMixProfile(); break;
    case kCmdDeleteProfile: MDeleteMixProfile(); break;
    case kCmdUp: AcceptInput(2); break;
    case kCmdDown: AcceptInput(1); break;
    case kCmdEnter: AcceptInput(0); break;
    default: break;
    }
}

void TGMixData::IpvOnClick(GPInputVirtual *input)
{
    if (input && ipr)
        moveInputLineTo(input->ObjNumber());
}

void TGMixData::moveInputLineTo(int position)
{
    GPInputVirtual *input = Input(position);
    if (!input || !ipr)
        return;
    ipr->SetInputVirtual(input);
    ipr->SetFocus();
    // Moving the focused line hands the focus on for a moment, perhaps to a
    // grid, whose entering sets its own position: the line's is set last.
    MixFocusPos = position;
    iprEnter();
}

void TGMixData::reloadTableList(GPInputVirtual *aliasInput, GPInputVirtual *tableInput)
{
    LoadTableNames(aliasInput->Caption(), tableInput->HlpData().HlpList);
    PrependTitle(QStringLiteral("TABLE"), tableInput);
}

void TGMixData::AcceptInput(int kind)
{
    if (!ipr)
        return;
    if (kind != 0 && MixFocusPos < fpMixTyp)
        ipr->RestoreText();
    const bool separator = MixFocusPos == fpSepSrc || MixFocusPos == fpSepDst;
    if (kind == 0 && (MixFocusPos <= fpMixTyp || (separator && ipr->isModified()))) {
        ipr->RememberText();
        const QString text = ipr->EditText();
        GPInputVirtual *input = Input(MixFocusPos);
        switch (MixFocusPos) {
        case fpAliasSrc:
        case fpAliasDst:
            if (text != input->Caption()) {
                input->SetCaption(text);
                reloadTableList(input, MixFocusPos == fpAliasSrc ? EDTI_TableSrc : EDTI_TableDst);
            }
            break;
        case fpTableSrc:
        case fpTableDst:
            if (text != input->Caption()) {
                input->SetCaption(text);
                LoadStructure(MixFocusPos == fpTableSrc ? sideSource : sideDest);
            }
            break;
        case fpMixTyp:
            input->SetCaption(text);
            MReadMixProfile();
            break;
        case fpSepSrc:
        case fpSepDst: input->SetCaption(text); break;
        default: break;
        }
        if (!text.isEmpty())
            SetNewEnter(1);
        return;
    }
    SetNewEnter(kind);
}

void TGMixData::SetNewEnter(int kind)
{
    int position = MixFocusPos;
    if (kind == 1) {
        switch (MixFocusPos) {
        case fpAliasSrc: position = fpTableSrc; break;
        case fpTableSrc: position = fpAliasDst; break;
        case fpAliasDst: position = fpTableDst; break;
        case fpTableDst: position = fpMixTyp; break;
        case fpMixTyp: position = fpAliasSrc; break;
        case fpSepSrc: position = fpTableSrc; break;
        case fpSepDst: position = fpTableDst; break;
        default: break;
        }
    } else if (kind == 2) {
        switch (MixFocusPos) {
        case fpTableSrc: position = fpAliasSrc; break;
        case fpAliasDst: position = fpTableSrc; break;
        case fpTableDst: position = fpAliasDst; break;
        case fpMixTyp: position = fpTableDst; break;
        case fpAliasSrc: position = fpMixTyp; break;
        case fpSepSrc: position = fpTableSrc; break;
        case fpSepDst: position = fpTableDst; break;
        default: break;
        }
    }
    if (position == fpGridSrc || position == fpGridDst)
        return;
    MixFocusPos = position;
    moveInputLineTo(position);
}
