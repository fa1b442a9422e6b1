// The data-entry window's fields: built from the descriptors, and the
// moves of the one field editor between them.

#include "tgdat_erf.h"

#include "gdatdata.h"
#include "gdrw.h"
#include "gdsinplist.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "gparams.h"
#include "gpinputvirtual.h"
#include "grichedit.h"
#include "gsectiontree.h"
#include "gsoftkey.h"
#include "gvardefinition.h"
#include "ubasfkt.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

const QString kModule = QString::fromLatin1(TGDAT_ERF::ModuleCode);
const QString kFieldSet = QStringLiteral("IPADMVALUES");

enum Move { moveNone, moveNext, movePrevious };

}  // namespace

void TGDAT_ERF::DescriptorToParams(const QString &descriptor, GParams &params)
{
    const QStringList parts = descriptor.split(QLatin1Char(';'));
    const QString name = parts.value(0);
    const QString table = parts.value(1);
    const QString type = parts.value(2);
    const auto add = [&params](const char *key, const QString &value) {
        params.AddParam(QLatin1String(key), QString(), value);
    };
    add("NAME", name);
    add("DESCRIPTION", name);
    add("VALUE", type == QLatin1String("NUMERIC") ? QStringLiteral("0") : QString());
    add("TYP", type);
    add("LENGTH", parts.value(3));
    add("NACHKOMMA", parts.value(5));
    add("MASK", QString());
    add("HLPVERWEND", QStringLiteral("HLP01"));
    add("HLPMASTER", table);
    add("HLPSLAVE", name);
    add("HLPFIELD", parts.value(4));
    add("HLPCONTEXT", QStringLiteral("0"));
}

void TGDAT_ERF::BuildFields(const QString &section)
{
    // Without a resolved form there is nothing to build and no table to open.
    if (!m_masterName.isEmpty()) {
        m_datData->LoadFields(m_dataMode ? 0 : 1, kModule, m_masterName, section);
        CreateInputFields();
    }
    if (m_dataMode) {
        if (m_keyList->EditList().Count() > 0)
            ArrangeFields(m_keyList, kKeyListId);
        for (GPInputVirtual *status : m_status)
            if (status)
                status->setVisible(true);
    }
    ArrangeFields(m_dataList, kDataListId);
    // The fields stand: a later activation must not add them a second time,
    // not even when the table below cannot be opened and the build ends in
    // the exception handler.
    m_firstActivation = false;

    if (m_dataMode) {
        // A form without key fields starts on its data fields. The editor
        // lies on its field before the table is opened, so the fields take
        // input whatever the opening does.
        m_currentList = m_keyList->EditList().Count() > 0 ? kKeyListId : kDataListId;
        m_currentIndex = 0;
        layEditor(currentField());
        EditorEnter();
        // The memo editor belongs to its field from the start, as when a
        // record is shown, so a memo typed before any record was shown (an
        // empty table) is stored with the rest of the record.
        for (int i = 0; i < m_dataList->EditList().Count(); ++i)
            if (m_memo && m_dataList->EditList().Items(i)->IPType() == gfseMemo)
                m_memo->SetEditListNr(i);
        if (!m_tables.isEmpty())
            OpenTable();
        Navigate(2);
    } else {
        m_currentList = kDataListId;
        m_currentIndex = 0;
        layEditor(currentField());
        show();
        m_editor->SetFocus();
        EditorEnter();
    }
}

void TGDAT_ERF::CreateInputFields()
{
    std::shared_ptr<GSectionTree> tree;
    for (const QString &descriptor : m_datData->TST_Field) {
        GParams params;
        DescriptorToParams(descriptor, params);
        m_dataList->AddField(tree, params, kModule, kFieldSet, QString(), 1);
    }
    if (!m_dataMode)
        return;
    for (const QString &descriptor : m_datData->TST_Key) {
        GParams params;
        DescriptorToParams(descriptor, params);
        m_keyList->AddField(tree, params, kModule, kFieldSet, QString(), 1);
    }
}

void TGDAT_ERF::ArrangeFields(GDSINPList *list, int id)
{
    for (int i = 0; i < list->EditList().Count(); ++i) {
        GPInputVirtual *field = list->EditList().Items(i);
        if (!field)
            continue;
        field->SetCaption(ZeroIfEmpty(field->EditMask(), field->Caption()));
        field->SetObjNumber(id);
        field->SetItemList(i);
        const int width = std::min(EstimateTextWidth(field->MaxLength(), field->font()),
                                   EstimateTextWidth(kMaxFieldChars, field->font()));
        field->SetBounds(field->x(), field->y(), width, field->height());
        field->removeEventFilter(this);
        field->installEventFilter(this);
        field->setVisible(true);
        field->PlaceDescriptor();
        field->update();
    }
    list->show();
}

bool TGDAT_ERF::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *field = qobject_cast<GPInputVirtual *>(watched);
        if (field && (field->ObjNumber() == kKeyListId || field->ObjNumber() == kDataListId)) {
            FieldClick(field);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

GDSINPList *TGDAT_ERF::listOf(int id) const
{
    if (id == kKeyListId)
        return m_keyList;
    if (id == kDataListId)
        return m_dataList;
    return nullptr;
}

GPInputVirtual *TGDAT_ERF::currentField() const
{
    const GDSINPList *list = listOf(m_currentList);
    return list ? list->EditList().Items(m_currentIndex) : nullptr;
}

void TGDAT_ERF::layEditor(GPInputVirtual *field)
{
    if (!field)
        return;
    // Laid over the field anew (a record shown), the editor keeps the focus
    // it had: typing goes on into it, not into the fields' container.
    const bool focused = m_editor->hasFocus();
    m_editor->SetInputVirtual(field);
    if (focused && !m_editor->hasFocus())
        m_editor->SetFocus();
}

void TGDAT_ERF::publishKey(GPInputVirtual *field)
{
    if (m_varServ)
        m_varServ->SetVariable(field->FieldName(), field->Caption());
}

void TGDAT_ERF::FieldControl(int mode)
{
    QCoreApplication::processEvents();
    int move = mode == 2 ? movePrevious : moveNext;
    if (mode == 0) {
        bool passed = true;
        GPInputVirtual *field = currentField();
        if (field) {
            passed = m_hlpFld->CheckFieldValue(this, m_editor->EditText());
            if (!passed)
                MsgToBar(m_msgBar, QString(), 36, msWarnung);
        }
        QCoreApplication::processEvents();
        field = currentField();  // events may have moved the editor
        if (field && m_editor->InputVirtual() == field) {
            const bool changed = m_editor->IsChanged();
            if (changed) {
                m_editor->RememberText();
                field->SetCaption(m_editor->EditText());
            }
            if (m_currentList == kKeyListId) {
                if (changed)
                    m_keyChanged = true;
                publishKey(field);
            } else if (changed) {
                m_dataChanged = true;
            }
        }
        if (!(m_memo && m_memo->hasFocus()))
            move = passed ? moveNext : moveNone;
    }
    if (m_memo && m_memo->hasFocus()) {
        SaveMemo();
        return;
    }
    MoveField(move);
}

void TGDAT_ERF::MoveField(int direction)
{
    const GDSINPList *list = listOf(m_currentList);
    if (!list || list->EditList().Count() == 0)
        return;
    const int count = list->EditList().Count();
    if (direction == moveNext) {
        ++m_currentIndex;
        if (m_currentIndex >= count) {
            m_currentIndex = 0;
            if (m_currentList == kKeyListId && m_dataList->EditList().Count() > 0)
                m_currentList = kDataListId;
        }
    } else if (direction == movePrevious) {
        --m_currentIndex;
        if (m_currentIndex < 0)
            m_currentIndex = count - 1;
    }
    FocusField();
}

void TGDAT_ERF::FocusField()
{
    if (m_currentList == kKeyListId) {
        if (m_keyChanged && m_currentIndex == 0)
            FindRecordByKey();
    } else if (m_keyChanged) {
        FindRecordByKey();
    }
    GPInputVirtual *field = currentField();
    if (!field)
        return;
    layEditor(field);
    m_editor->SetFocus();
    EditorEnter();
}

void TGDAT_ERF::FieldClick(GPInputVirtual *field)
{
    if (m_memo && m_memo->hasFocus())
        SaveMemo();
    // Into the data from a changed key: the record of that key first, as
    // moving there by key looks it up; otherwise the lookup would come at
    // the next move and replace what is typed here.
    if (m_keyChanged && field->ObjNumber() == kDataListId)
        FindRecordByKey();
    m_editor->SetInputVirtual(field);
    m_currentList = field->ObjNumber();
    m_currentIndex = field->ItemList();
    m_editor->SetFocus();
    EditorEnter();
}

void TGDAT_ERF::EditorEnter()
{
    m_editor->setModified(false);
    EnterField();
}

void TGDAT_ERF::EnterField()
{
    m_hlpFld->Clear();
    m_fieldHelpNr = 0;
    m_contextNr = kDefaultContext;
    if (GPInputVirtual *field = currentField()) {
        const GHLPData &help = field->HlpData();
        m_hlpFld->Verwend = help.HlpVerwend;
        m_hlpFld->Master = help.HlpMaster;
        m_hlpFld->Slave = help.HlpSlave;
        if (help.HlpFldNb > 0)
            m_fieldHelpNr = help.HlpFldNb;
        if (help.HlpConNb > 0)
            m_contextNr = help.HlpConNb;
    }
    m_hlpFld->LoadFieldHelp();
    if (m_keyMode.isEmpty())
        return;
    m_keyMode[0] = m_hlpFld->FoundCount() == tfcNone ? QLatin1Char('1') : QLatin1Char('0');
    m_softkey->SetSKeyMode(m_keyMode);
}

void TGDAT_ERF::SwitchEditor()
{
    if (!m_memo)
        return;
    if (m_editor->hasFocus()) {
        m_memo->setFocus();
    } else if (m_memo->hasFocus()) {
        SaveMemo();
        m_editor->SetFocus();
    }
}

void TGDAT_ERF::SaveMemo()
{
    if (!m_memo || !m_memo->document()->isModified())
        return;
    GPInputVirtual *field = m_dataList->EditList().Items(m_memo->EditListNr());
    if (!field || field->IPType() != gfseMemo)
        return;
    // A memo only looked at, or marked modified by the toolbar, keeps its
    // stream as stored: written back through the editor, rich text would
    // lose what the editor does not show, and plain text its CR LF breaks.
    if (m_memo->MemoChanged()) {
        field->SetCaptionMemo(m_memo->MemoStream());
        m_memo->MemoTaken();
        m_dataChanged = true;
    }
    m_memo->document()->setModified(false);
}

void TGDAT_ERF::ShowValueHelp()
{
    GHLPView view(this);
    view.SetDRW(m_drw);
    view.SetVarServ(m_varServ);
    view.HLPParams().Source = seSysVal;
    view.SetHlpList(m_hlpFld);
    view.SetHlpType(m_hlpFld->HlpType());
    view.PrepareHelp();
    view.ExecuteHelp();
    if (view.Return() != 1)
        return;
    // As the field shows the same value read from its table (a date as
    // "01.05.2024", not in the engine's own form).
    QString value = storedValueText(view.VA_SelectedValue());
    if (view.HlpType() == hlptFile)
        value = GetFileNamePart(value);
    m_editor->SetEditText(value);
    m_editor->setModified(true);
}

void TGDAT_ERF::ShowTextHelp(int kind)
{
    const bool first = !m_textHelp;
    if (first) {
        m_textHelp = new GHLPView(this);
        m_textHelp->SetDRW(m_drw);
        m_textHelp->SetVarServ(m_varServ);
        m_textHelp->HLPParams().Source = seSysDoc;
    }
    m_textHelp->SetHlpType(static_cast<GHLPType>(kind));
    m_textHelp->HLPParams().HlpNr = m_fieldHelpNr;
    m_textHelp->HLPParams().ConNr = m_contextNr;
    m_textHelp->PrepareHelp();
    if (first)
        m_textHelp->ExecuteHelp();
    else
        m_textHelp->show();
}
