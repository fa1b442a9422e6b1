// The table editor's interaction layer: the focus ring with the one input
// line, the from and to marks above the grid, help and value selection.

#include "tgtabwrk.h"

#include "gdatasetmodel.h"
#include "gdbgrid.h"
#include "gdrw.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "ginputreal.h"
#include "gmrkvonbis.h"
#include "gparams.h"
#include "gpinputvirtual.h"
#include "grichedit.h"
#include "gsoftkey.h"
#include "gtxtcontrol.h"
#include "guiservice.h"
#include "gwindowstyle.h"
#include "ubasdt01.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
constexpr int kMaxMarkLabels = 11;
const QString kSystemAlias = QStringLiteral("QKURTUIQQ");

// The alias registry finds a name in any case of its letters, by Unicode's
// case folding (the Kelvin sign is a "k" there), so the system alias is
// refused in every spelling that the registry would open, besides its upper case.
bool isSystemAlias(const QString &alias)
{
    return alias.toUpper() == kSystemAlias || alias.compare(kSystemAlias, Qt::CaseInsensitive) == 0;
}

QString joined(const GValues &values)
{
    QStringList parts;
    for (int i = 0; i < values.Count(); ++i)
        parts.append(values.GetValue(i).toString());
    return parts.join(QLatin1Char(';'));
}

QVariantList listOf(const GValues &values)
{
    QVariantList list;
    for (int i = 0; i < values.Count(); ++i)
        list.append(values.GetValue(i));
    return list;
}

const char *markPrefix(int kind)
{
    return kind == 0 ? "Lbl_Mrk_Von" : "Lbl_Mrk_Bis";
}
}  // namespace

// ---- Marks ---------------------------------------------------------------------

void TGTabwrk::recordMark(int kind)
{
    MarkValues &values = kind == 0 ? m_marks->MVon : m_marks->MBis;
    const QString before = joined(values);
    if (kind == 0)
        m_marks->SetVonFromRecord();
    else
        m_marks->SetBisFromRecord();
    // The same row marked twice takes the mark off again.
    if (joined(values) == before)
        for (int i = 0; i < values.Count(); ++i)
            values.PutValue(i, QString());
    Record_Mark_Display(kind, listOf(values));
}

void TGTabwrk::showMarks()
{
    Record_Mark_Display(0, listOf(m_marks->MVon));
    Record_Mark_Display(1, listOf(m_marks->MBis));
}

void TGTabwrk::Record_Mark_Von()
{
    recordMark(0);
}

void TGTabwrk::Record_Mark_Bis()
{
    recordMark(1);
}

void TGTabwrk::clearMarkStrip()
{
    for (QLabel *label : Panel6->findChildren<QLabel *>())
        label->setText(QString());
}

QLabel *TGTabwrk::MarkLabel(int kind, int number) const
{
    return Panel6->findChild<QLabel *>(QString::fromLatin1(markPrefix(kind)) + QString::number(number),
                                       Qt::FindDirectChildrenOnly);
}

void TGTabwrk::Record_Mark_Display(int kind, const QVariantList &values)
{
    const double factor = FontSize(font()) + 0.49;
    m_marks->CreateInputs();
    for (int i = 1; i <= kMaxMarkLabels; ++i)
        std::unique_ptr<QLabel> gone(MarkLabel(kind, i));
    int x = 16;
    // The strip holds eleven labels a row; further key fields are left out.
    for (int i = 0; i < values.size() && i < kMaxMarkLabels; ++i) {
        auto *label = new QLabel(Panel6);
        // Key values are stored data: markup in them is shown as written.
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(QString::fromLatin1(markPrefix(kind)) + QString::number(i + 1));
        // As tall as its line of text, as an auto-sized label is; a taller
        // one would lie over the row of to values.
        label->setGeometry(x, kind == 0 ? 2 : 15, int(std::lround(20 * 8.49)), 13);
        QFont labelFont(QStringLiteral("Courier New"));
        labelFont.setPointSize(8);
        label->setFont(labelFont);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ColorToQColor(GCLFONTINPUTACTIVE));
        label->setPalette(palette);
        label->setText(values.at(i).toString());
        label->show();
        // A field without a size (a number, a date, a time, a Boolean)
        // takes the length of its input, as wide as its value is shown, and
        // the next label keeps clear of the widest from or to value too.
        int size = GDRW1->GetFieldSize(m_editChannel, m_marks->MFld.value(i));
        if (size <= 0 && i < m_marks->InpLst.size())
            size = m_marks->InpLst.at(i).Count;
        const QFontMetrics metrics(labelFont);
        int room = int(std::lround(size * factor));
        for (const MarkValues *marks : {&m_marks->MVon, &m_marks->MBis}) {
            if (i < marks->Count())
                room = std::max(room, metrics.horizontalAdvance(marks->ValueAt(i).toString()));
        }
        x += room + 1;
    }
}

// ---- Focus ring ---------------------------------------------------------------

GPInputVirtual *TGTabwrk::inputAt(int position) const
{
    switch (position) {
    case fpAlias: return EDTI_Alias;
    case fpTable: return EDTI_Table;
    case fpTab: return EDTI_Tab;
    case fpTabArg: return EDTI_TabArg;
    default: return nullptr;
    }
}

void TGTabwrk::placeInputLine(int position, bool autoSelect)
{
    GPInputVirtual *input = inputAt(position);
    if (!input)
        return;
    m_focusPos = position;
    ipr->SetAutoSelect(autoSelect);
    ipr->SetInputVirtual(input);
    ipr->SetMaxLength(input->MaxLength());
    ipr->SetEditMask(input->EditMask());
    ipr->SetHlpData(&input->HlpData());
    ipr->SetEditText(input->Caption());
    ipr->RememberText();
    ipr->show();
    ipr->SetFocus();
    HLPSetNumber(input->HlpData().HlpFldNb);
}

void TGTabwrk::IpvOnClick(GPInputVirtual *input)
{
    if (input)
        placeInputLine(input->ObjNumber(), ipr->AutoSelect());
}

void TGTabwrk::FieldControl(int kind)
{
    if ((kind == 1 || kind == 2) && m_focusPos == fpTable)
        ipr->RestoreText();
    if (kind == 0) {
        // Typed over or taken from the help: either makes the input modified.
        const bool modified = ipr->IsChanged() || ipr->isModified();
        switch (m_focusPos) {
        case fpAlias:
            if (modified) {
                if (!IsGeneralUser(G_GEN_USER) && isSystemAlias(ipr->EditText().trimmed())) {
                    ShowMessage(QStringLiteral("Alias not Allowed!"));
                    ipr->RestoreText();
                } else {
                    ipr->RememberText();
                    EDTI_Alias->SetCaption(ipr->EditText());
                    EDTI_AliasChange();
                }
            }
            break;
        case fpTable:
            if (modified) {
                ipr->RememberText();
                EDTI_Table->SetCaption(ipr->EditText());
                EDTI_TableChange();
            }
            break;
        case fpTab:
            if (modified) {
                ipr->RememberText();
                EDTI_Tab->SetCaption(ipr->EditText());
                EDTI_TabChange();
            }
            break;
        case fpTabArg:
            if (modified) {
                ipr->RememberText();
                EDTI_TabArg->SetCaption(ipr->EditText());
            }
            EDTI_TabArgChange();
            break;
        case fpGrid:
            QCoreApplication::processEvents();
            // Enter in a cell's editor reaches the window before the editor
            // hands over its text: the post waits for that, or a new row
            // would be posted without the value just typed.
            if (DBBGrid1->IsEditing())
                QMetaObject::invokeMethod(this, [this] { TBLPost(2); }, Qt::QueuedConnection);
            else
                TBLPost(2);
            break;
        default: break;
        }
        if (m_focusPos >= fpAlias && m_focusPos <= fpTabArg)
            kind = 1;
    }
    SetNewEnter(kind);
}

void TGTabwrk::SetNewEnter(int kind)
{
    const bool tableSet = !tableCaption().isEmpty();
    int position = m_focusPos;
    if (kind == 1) {
        switch (position) {
        case fpAlias: position = fpTable; break;
        case fpTable: position = tableSet ? fpTab : fpTable; break;
        case fpTab: position = fpTabArg; break;
        case fpTabArg: position = fpGrid; break;
        default: break;
        }
    } else if (kind == 2) {
        switch (position) {
        case fpTable: position = fpAlias; break;
        case fpTab: position = fpTable; break;
        case fpTabArg: position = fpTab; break;
        case fpAlias: position = tableSet ? fpGrid : fpTable; break;
        default: break;
        }
    }
    if (position >= fpAlias && position <= fpTabArg) {
        placeInputLine(position, true);
    } else if (position == fpGrid) {
        m_focusPos = fpGrid;
        if (m_keyChanged) {
            InitFirstPage();
            GEDSetCursor(EDTI_Tab->Caption());
        }
        DBBGrid1->setFocus();
        DBBGrid1Enter();
    }
}

void TGTabwrk::SetFocusEdtiTable()
{
    if (m_focusPos >= fpAlias && m_focusPos <= fpTabArg) {
        m_focusPos = fpGrid;
        DBBGrid1->setFocus();
        DBBGrid1Enter();
    } else {
        placeInputLine(fpTab, true);
    }
}

void TGTabwrk::GEDSwitchFocus()
{
    if (m_focusPos == fpGrid && DBREdit && !Panel4->isHidden()) {
        DBREdit->setFocus();
        DBREditEnter();
    } else if (m_focusPos == fpMemo) {
        DBBGrid1->setFocus();
        DBBGrid1Enter();
    }
}

void TGTabwrk::iprEnter()
{
    keepMemoEdit();
    if (GInputVirtual *input = ipr->InputVirtual())
        HLPSetNumber(input->HlpData().HlpFldNb);
}

void TGTabwrk::LBox_ArgEnter()
{
    keepMemoEdit();
    m_focusPos = fpArgList;
    HLPSetNumber(1000001);
}

// The memo editor keeps its text when it is left with text selected (the
// selection is for the toolbar); once the focus reaches a place from where
// the user moves to another row, the text is written to the row it belongs
// to, before the row changes and the editor shows the next row's memo.
void TGTabwrk::keepMemoEdit()
{
    if (DBREdit)
        DBREditExit();
}

void TGTabwrk::DBBGrid1Enter()
{
    keepMemoEdit();
    m_focusPos = fpGrid;
    HLPSetNumber(1000006);
}

void TGTabwrk::DBREditEnter()
{
    m_focusPos = fpMemo;
    HLPSetNumber(0);
    if (GTXTControl1)
        GTXTControl1->EnterEditor();
}

// ---- Help -------------------------------------------------------------------------

void TGTabwrk::setFoundCommand(int foundCount)
{
    setCommands(1, 1, foundCount != tfcNone);
}

void TGTabwrk::HLPSetNumber(int number)
{
    m_fieldHelpNr = 0;
    m_contextHelpNr = 1000004;
    int found = tfcNone;
    if (GPInputVirtual *input = inputAt(m_focusPos)) {
        const GHLPData &data = input->HlpData();
        m_hlpList->Verwend = data.HlpVerwend;
        m_hlpList->Master = data.HlpMaster;
        m_hlpList->Slave = data.HlpSlave;
        if (data.HlpFldNb > 0)
            m_fieldHelpNr = data.HlpFldNb;
        if (data.HlpConNb > 0)
            m_contextHelpNr = data.HlpConNb;
        m_hlpList->LoadFieldHelp();
        if (m_hlpList->HlpType() == hlptList || !data.HlpList.isEmpty()) {
            // List help: the input's own values, counted: fewer than two
            // none, two one, more more.
            m_hlpList->HlpValList.Clear();
            for (const QString &value : data.HlpList)
                m_hlpList->HlpValList.AddValue(value);
            const int values = m_hlpList->HlpValList.Count();
            found = values < 2 ? tfcNone : values == 2 ? tfcOne : tfcMore;
        } else {
            found = m_hlpList->HlpType() == hlptNo ? tfcNone : m_hlpList->FoundCount();
        }
    } else if (m_focusPos == fpGrid) {
        m_fieldHelpNr = number;
        m_contextHelpNr = 1000005;
        // The grid is entered in the column it stands on: the help list
        // holds that column's help again, not that of the input left.
        DBBGrid1ColEnter();
        return;
    }
    setFoundCommand(found);
}

void TGTabwrk::DBBGrid1ColEnter()
{
    m_hlpList->Clear();
    m_hlpList->Verwend = QStringLiteral("HLP01");
    m_hlpList->Master = CutAtDot(tableCaption()).toUpper();
    QString field;
    if (GDataSetModel *model = DBBGrid1->DataModel()) {
        const int index = model->FieldOf(DBBGrid1->currentIndex().column());
        const GDBTableProperty *desc = GDRW1->DBTabList.Desc(m_editChannel);
        if (desc && index >= 0 && index < desc->FieldDesc.size())
            field = desc->FieldDesc.at(index).FieldName;
    }
    m_hlpList->Slave = field;
    // Without a table name (another alias chosen, the grid still on the rows
    // of the table before) there is no column help: the parameter store would
    // take an empty master for any and offer another table's field help.
    int found = tfcNone;
    if (!m_hlpList->Master.isEmpty() && !field.isEmpty()) {
        m_hlpList->LoadFieldHelp();
        found = m_hlpList->HlpType() == hlptNo ? tfcNone : m_hlpList->FoundCount();
    }
    // A column's help picks a value for its field from a table.
    m_hlpList->SetHlpType(hlptTable);
    setFoundCommand(found);
}

void TGTabwrk::MHLPField()
{
    GHLPType type = m_hlpList->HlpType();
    if (m_focusPos == fpAlias || m_focusPos == fpTable)
        type = hlptList;
    else if (m_focusPos == fpTabArg)
        type = hlptTable;
    HLPField(type);
}

void TGTabwrk::HLPField(GHLPType type)
{
    GHLPView view(this);
    view.SetDRW(GDRW1);
    view.SetVarServ(m_varServ.get());
    view.HLPParams().Source = seSysVal;
    view.SetHlpList(m_hlpList.get());
    view.SetHlpType(type);
    view.PrepareHelp();
    view.ExecuteHelp();
    if (view.Return() != 1)
        return;
    const QVariant picked = view.VA_SelectedValue();
    // As the window shows the same value (a date as "15.06.2024").
    const QString selected = storedValueText(picked);
    if (m_focusPos <= fpTabArg) {
        // The tab argument's own table help too: a picked argument is not
        // thrown away.
        ipr->SetEditText(selected);
        ipr->setModified(true);
    } else if (type == hlptTable && m_focusPos == fpGrid) {
        GDataSource *source = GDRW1->ChannelDataSource(m_editChannel);
        platform::db::DataSet *ds = source ? source->DataSet() : nullptr;
        GDataSetModel *model = DBBGrid1->DataModel();
        if (ds && model) {
            const int field = model->FieldOf(DBBGrid1->currentIndex().column());
            try {
                ds->edit();
                // A text field takes the value as shown; a typed field the
                // value itself, which its own type stores exactly.
                if (field >= 0)
                    ds->setValue(field, platform::db::isText(ds->fields().at(field).type) ? QVariant(selected) : picked);
            } catch (const platform::db::DbError &error) {
                ShowMessage(error.message());
            }
        }
    } else if (type == hlptList) {
        ipr->SetEditText(selected);
        ipr->setModified(true);
    }
}

GHLPView &TGTabwrk::textHelp()
{
    if (!m_textHelp) {
        m_textHelp = std::make_unique<GHLPView>(this);
        m_textHelp->SetDRW(GDRW1);
        m_textHelp->SetVarServ(m_varServ.get());
        m_textHelp->HLPParams().Source = seSysDoc;
    }
    return *m_textHelp;
}

void TGTabwrk::runTextHelp(GHLPType type)
{
    GHLPView &view = textHelp();
    view.HLPParams().HlpNr = m_fieldHelpNr;
    view.HLPParams().ConNr = m_contextHelpNr;
    view.SetHlpType(type);
    view.PrepareHelp();
    view.ExecuteHelp();
}

void TGTabwrk::HLPFldText()
{
    runTextHelp(hlptFieldText);
}

void TGTabwrk::HLPContext()
{
    runTextHelp(hlptConText);
}

void TGTabwrk::HLPCallHelp(const QString &file)
{
    textHelp().CallHelp(file);
}
