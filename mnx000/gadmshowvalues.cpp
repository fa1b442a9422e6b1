#include "gadmshowvalues.h"

#include "gadmtreeview.h"
#include "gdrw.h"
#include "gdsinplist.h"
#include "gerrors.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "gparams.h"
#include "gpinputvirtual.h"
#include "grichedit.h"
#include "gsoftkey.h"
#include "gtre_object.h"
#include "tgdat_erf.h"
#include "querychannel.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QSet>
#include <QSplitter>

namespace {

constexpr int kContextHelp = 2500001;
const QString kModule = QString::fromLatin1(GAdmShowValues::ModuleCode);

}  // namespace

const QString &GAdmShowValues::CommandWords()
{
    static const QString words = QStringLiteral("HILFE ") + QStringLiteral("-----,").repeated(8)
                               + QStringLiteral("SWITCHSWIAPPARWNXT");
    return words;
}

GAdmShowValues::GAdmShowValues(QWidget *parent) : QWidget(parent), m_structure(this), m_skp(this)
{
    setObjectName(QStringLiteral("GAdmShowValues"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setHandleWidth(3);
    layout->addWidget(splitter);

    m_list = new GDSINPList(splitter);
    m_list->setObjectName(QStringLiteral("AdmValueList"));
    m_list->setMinimumWidth(100);
    m_list->show();
    splitter->addWidget(m_list);

    m_client = new QWidget(splitter);
    m_client->setObjectName(QStringLiteral("AdmValueClient"));
    m_client->installEventFilter(this);
    splitter->addWidget(m_client);
    splitter->setSizes({420, 300});
    splitter->setStretchFactor(1, 1);

    m_iniTyp = new GPInputVirtual(m_client);
    m_iniTyp->setObjectName(QStringLiteral("INITYP"));
    m_iniTyp->SetFieldName(QStringLiteral("INITYP"));
    m_iniTyp->SetObjNumber(partIniTyp);
    m_iniTyp->SetBounds(18, 25, 250, 21);
    m_iniTyp->installEventFilter(this);
    m_referenz = new GPInputVirtual(m_client);
    m_referenz->setObjectName(QStringLiteral("REFERENZ"));
    m_referenz->SetFieldName(QStringLiteral("REFERENZ"));
    m_referenz->SetObjNumber(partReferenz);
    m_referenz->SetBounds(18, 80, 250, 21);
    m_referenz->installEventFilter(this);
    m_comment = new GRichEdit(m_client);
    m_comment->setObjectName(QStringLiteral("COMMENT"));
    m_comment->setFrameShape(QFrame::StyledPanel);
    m_comment->setGeometry(18, 135, 250, 240);
    // Its text area takes the clicks.
    m_comment->viewport()->installEventFilter(this);
    connect(m_comment, &QTextEdit::textChanged, this, [this] { m_commentModified = true; });

    m_ipr = new GInputReal(m_client);
    m_ipr->setObjectName(QStringLiteral("AdmIpr"));
    m_ipr->hide();
    connect(m_ipr, &GInputReal::entered, this, [this] { enterPart(); });
    SetKeyDialog({});
}

GAdmShowValues::~GAdmShowValues()
{
    m_ipr->SetInputVirtual(nullptr);
}

void GAdmShowValues::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_list->SetDRW(drw);
    m_structure.SetDRW(drw);
    m_skp.SetDRW(drw);
    m_iniTyp->SetDRW(drw);
    m_referenz->SetDRW(drw);
}

void GAdmShowValues::SetCMSG_SOV(GMessageBar *bar)
{
    m_msgBar = bar;
    m_skp.SetMsgBar(bar);
}

void GAdmShowValues::SetKeyDialog(GAdmKeyDialog dialog)
{
    if (dialog) {
        m_keyDialog = std::move(dialog);
        return;
    }
    m_keyDialog = [this](QWidget *owner, const QString &setName, GParams &params) {
        return DatInputDialog(owner, m_drw, m_varServ, setName, params);
    };
}

// ---- Record access ------------------------------------------------------------

// The table of the window on the channel the stores read; opened again
// after the window changed table, and whenever the channel stands on
// another table (a reload of the tree, or another administration window on
// the same reader/writer, reads its tables through this channel too).
bool GAdmShowValues::openTable()
{
    if (!m_drw || !m_drw->Active() || m_actTable.isEmpty())
        return false;
    const int channel = SourceChannel(seAct00);
    if (!m_tableChanged && m_drw->GetChannelAlias(channel) == m_actAlias && m_drw->GetChannelTable(channel) == m_actTable)
        return true;
    GSearch prepare;
    prepare.SetSearch(seAct00, 0, 1, 1, -1, 0);
    if (!DefineQueryChannel(m_drw, this, prepare, m_actAlias, m_actTable))
        return false;
    m_tableChanged = false;
    return true;
}

void GAdmShowValues::prepareStore(GDSAdmParam &store)
{
    store.SetOwner(this);
    store.SetDRW(m_drw);
    store.SetMsgBar(m_msgBar);
    store.SetPaL(nullptr);
    store.Source = seAct00;
    store.Clear();
}

bool GAdmShowValues::ReadKey(QTreeWidgetItem *node, GDSAdmParam &store)
{
    if (!node || !openTable())
        return false;
    prepareStore(store);
    const int level = GAdmTreeView::Level(node);
    const GTRE_Object *object = GAdmTreeView::Object(node);
    store.UserName = level >= 1 ? GAdmTreeView::TextAt(node, 1) : GDSAdmParam::kAdminGroup;
    store.Verwend = level >= 2 ? GAdmTreeView::TextAt(node, 2) : QString();
    store.Master = level >= 3 ? GAdmTreeView::TextAt(node, 3) : QString();
    store.Slave = level >= 4 ? node->text(0) : QString();
    store.Lfdnr = object ? object->Lfdnr : 0;
    const QString group = store.UserName;
    const QString verwend = store.Verwend;
    const QString master = store.Master;
    const QString slave = store.Slave;
    const int lfdnr = store.Lfdnr;
    store.First = true;
    if (level >= 4) {
        store.ReadSection();
    } else {
        store.ReadParamRecord();
        if (!store.Found)
            store.Slave.clear();
    }
    // The store falls back to the defaults of "ADMIN" when a group has no
    // row: a row of another group is not this node's record.
    const bool found = store.Found && store.UserName == group;
    if (!found)
        store.UserName = group;
    // An empty usage code or set name selects every one: a row of another
    // set is not the node's record either, and nothing of it is kept.
    if (found && ((level >= 2 && store.Verwend != verwend) || (level >= 3 && store.Master != master))) {
        prepareStore(store);
        store.UserName = group;
        store.Verwend = verwend;
        store.Master = master;
        store.Slave = slave;
        store.Lfdnr = lfdnr;
        return false;
    }
    return found;
}

// Reads the record of the set with that running number; true when the
// set's own group has it (not the "ADMIN" defaults a read falls back to).
bool GAdmShowValues::readNumber(GDSAdmParam &store, const QString &group, const QString &verwend,
                                const QString &master, int lfdnr)
{
    if (!openTable())
        return false;
    prepareStore(store);
    store.UserName = group;
    store.Verwend = verwend;
    store.Master = master;
    store.First = true;
    // An empty usage code or set name selects every one: only the set's own
    // rows count.
    do
        store.ReadParamRecord();
    while (store.Found && (store.Lfdnr != lfdnr || store.Verwend != verwend || store.Master != master));
    return store.Found && store.UserName == group;
}

void GAdmShowValues::takeStamps(GTRE_Object &object)
{
    const int channel = SourceChannel(seAct00);
    object.DatumFirst = m_drw->GetFieldValue(channel, QStringLiteral("datum_first"), -1).toString();
    object.DatumChange = m_drw->GetFieldValue(channel, QStringLiteral("datum_change"), -1).toString();
    object.UserName = m_drw->GetFieldValue(channel, QStringLiteral("user_name"), -1).toString();
    object.Port = m_drw->GetFieldValue(channel, QStringLiteral("port"), -1).toString();
}

// ---- Showing and writing ------------------------------------------------------

void GAdmShowValues::loadFixedFields()
{
    m_fixedLoaded = true;
    m_iniTyp->LoadFieldParams(kModule, QStringLiteral("IPINITYP"), QString());
    m_referenz->LoadFieldParams(kModule, QStringLiteral("IPREFERENZ"), QString());
    m_iniTyp->SetBounds(18, 25, m_iniTyp->width(), m_iniTyp->height());
    m_referenz->SetBounds(18, 80, m_referenz->width(), m_referenz->height());
    m_iniTyp->PlaceDescriptor();
    m_referenz->PlaceDescriptor();
}

void GAdmShowValues::clearShown()
{
    m_ipr->SetInputVirtual(nullptr);
    m_list->ClearAll();
    m_iniTyp->SetCaption(QString());
    m_referenz->SetCaption(QString());
    m_comment->clear();
    m_recordShown = false;
    m_admChanged = false;
    m_commentModified = false;
}

void GAdmShowValues::ShowValues(QTreeWidgetItem *node)
{
    if (!m_fixedLoaded) {
        loadFixedFields();
        // Their parameter sets give them their own widths: they take the
        // panel's again, also when no value fields follow.
        layoutPanel();
    }
    if (AdmChanged())
        WriteValues();
    clearShown();
    const GTRE_Object *object = GAdmTreeView::Object(node);
    m_structure.LoadIniTyp(object ? object->IniTyp : QString());
    if (!m_structure.HasStructure()) {
        moveTo(partIniTyp, 1);
        return;
    }

    std::shared_ptr<GSectionTree> tree;
    for (GSectionNode *definition : m_structure.Definitions()) {
        GParams *description = definition->Object<GParams>();
        if (!description)
            continue;
        GPInputVirtual *field = m_list->AddField(tree, *description, kModule, QStringLiteral("IPADMVALUES"),
                                                 QString(), 1);
        if (!field)
            continue;
        field->SetObjNumber(partValues);
        field->installEventFilter(this);
    }

    if (ReadKey(node, m_skp)) {
        m_iniTyp->SetCaption(m_skp.IniTyp);
        m_referenz->SetCaption(m_skp.Referenz);
        m_comment->setPlainText(QString::fromUtf8(m_skp.StrComment));
        QHash<QString, QString> values;
        for (const QString &line : std::as_const(m_skp.IniValue)) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals > 0 && !values.contains(line.left(equals)))
                values.insert(line.left(equals), line.mid(equals + 1));
        }
        for (int i = 0; i < valueCount(); ++i) {
            GPInputVirtual *field = m_list->EditList().Items(i);
            QString value = values.value(field->FieldName());
            if (value.isEmpty() && field->EditMask().contains(QLatin1Char('#')))
                value = QStringLiteral("0");
            field->SetCaption(value);
        }
        m_recordShown = true;
        m_storedSlave = m_skp.Slave;
    } else {
        m_iniTyp->SetCaption(QLatin1Char('"') + (object ? object->IniTyp : QString()) + QStringLiteral("\" Not Found"));
    }
    m_commentModified = false;
    for (int i = 0; i < valueCount(); ++i) {
        GPInputVirtual *field = m_list->EditList().Items(i);
        field->setVisible(true);
        field->PlaceDescriptor();
    }
    m_list->Repaint();
    layoutPanel();
    moveTo(valueCount() > 0 ? partValues : partIniTyp, 1);
}

bool GAdmShowValues::WriteValues()
{
    m_admChanged = false;
    if (!m_recordShown || !openTable())
        return false;
    if (!stillStored()) {
        if (m_msgBar)
            m_msgBar->ShowMessageInBar(InLanguage(QStringLiteral("Parametersatz nicht geschrieben (%1/%2/%3/%4/%5): "
                                                                 "ein anderes Fenster hat ihn geändert oder gelöscht"),
                                                  QStringLiteral("Parameter record not written (%1/%2/%3/%4/%5): "
                                                                 "another window has changed or deleted it"))
                                           .arg(m_skp.UserName, m_skp.Verwend, m_skp.Master)
                                           .arg(m_skp.Lfdnr)
                                           .arg(m_storedSlave),
                                       0, msWarnung);
        return false;
    }
    QStringList lines;
    QSet<QString> shownKeys;
    for (int i = 0; i < valueCount(); ++i) {
        const GPInputVirtual *field = m_list->EditList().Items(i);
        lines.append(field->FieldName() + QLatin1Char('=') + field->Caption().trimmed());
        shownKeys.insert(field->FieldName());
    }
    // The record's other lines, which no field shows (keys its structure
    // does not define), stay as they were read, after the fields.
    for (const QString &line : std::as_const(m_skp.IniValue)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!line.trimmed().isEmpty() && !shownKeys.contains(equals > 0 ? line.left(equals) : line))
            lines.append(line);
    }
    m_skp.SetPaL(nullptr);
    m_skp.IniValue = lines;
    m_skp.Referenz = m_referenz->Caption();
    m_skp.StrComment = m_comment->PlainText().toUtf8();
    G_LOGCAV_NAME = kModule;
    G_LOGCOMP_NAME = QStringLiteral("GAdmShowValues.WriteParams");
    m_commentModified = false;
    if (!m_skp.WriteParamRecord(0))
        return false;
    m_storedSlave = m_skp.Slave;
    return true;
}

// True while the table still holds the record shown under its key and name:
// another window may have deleted it, or moved it and put a new section in
// its place, which a write must not overwrite.
bool GAdmShowValues::stillStored()
{
    GDSAdmParam stored(this);
    prepareStore(stored);
    stored.UserName = m_skp.UserName;
    stored.Verwend = m_skp.Verwend;
    stored.Master = m_skp.Master;
    stored.Slave = m_storedSlave;
    stored.Lfdnr = m_skp.Lfdnr;
    stored.First = true;
    stored.ReadSection();
    return stored.Found && stored.UserName == m_skp.UserName;
}

// True when the record shown with its fields is the one of the node.
bool GAdmShowValues::showsRecordOf(QTreeWidgetItem *node) const
{
    const GTRE_Object *object = GAdmTreeView::Object(node);
    return m_recordShown && object && m_skp.Lfdnr == object->Lfdnr && m_skp.Master == GAdmTreeView::TextAt(node, 3)
        && m_skp.Verwend == GAdmTreeView::TextAt(node, 2) && m_skp.UserName == GAdmTreeView::TextAt(node, 1);
}

bool GAdmShowValues::RenameSection(QTreeWidgetItem *node)
{
    if (!node || GAdmTreeView::Level(node) != 4)
        return false;
    if (showsRecordOf(node)) {
        // A name that was not stored must not go with a later write of
        // the values: the record keeps the name it has.
        const QString before = m_skp.Slave;
        m_skp.Slave = node->text(0);
        if (WriteValues())
            return true;
        m_skp.Slave = before;
        return false;
    }
    // A record without fields (its INI type has no structure) is not read
    // for showing: it is found by its running number, the key that the
    // rename leaves, and written again with its own lines and comment.
    const GTRE_Object *object = GAdmTreeView::Object(node);
    GDSAdmParam store(this);
    if (!object
        || !readNumber(store, GAdmTreeView::TextAt(node, 1), GAdmTreeView::TextAt(node, 2),
                       GAdmTreeView::TextAt(node, 3), object->Lfdnr))
        return false;
    store.Slave = node->text(0);
    G_LOGCAV_NAME = kModule;
    G_LOGCOMP_NAME = QStringLiteral("GAdmShowValues.WriteParams");
    return store.WriteParamRecord(0);
}

// ---- The entry field ----------------------------------------------------------

int GAdmShowValues::valueCount() const
{
    return m_list->EditList().Count();
}

GPInputVirtual *GAdmShowValues::fieldOf(int part, int index) const
{
    switch (part) {
    case partValues:
        return index >= 1 && index <= valueCount() ? m_list->EditList().Items(index - 1) : nullptr;
    case partIniTyp:
        return m_iniTyp;
    case partReferenz:
        return m_referenz;
    default:
        return nullptr;
    }
}

void GAdmShowValues::moveTo(int part, int index)
{
    if (part == partValues && valueCount() == 0)
        part = partIniTyp;
    m_part = part;
    m_index = part == partValues ? std::clamp(index, 1, valueCount()) : m_index;
    // The editor takes the focus only where it has it already: showing a
    // record leaves the focus where the user is (the tree).
    QWidget *focus = QApplication::focusWidget();
    const bool focused = m_focusNext || (focus && isAncestorOf(focus));
    m_focusNext = false;
    if (part == partComment) {
        m_ipr->SetInputVirtual(nullptr);
        if (focused)
            m_comment->setFocus();
        enterPart();
        return;
    }
    GPInputVirtual *field = fieldOf(part, m_index);
    m_ipr->SetInputVirtual(field);
    if (field) {
        m_ipr->setGeometry(field->geometry());
        m_ipr->show();
        if (focused)
            m_ipr->SetFocus();
        if (part == partValues)
            m_list->ensureWidgetVisible(m_ipr);
    }
    enterPart();
}

void GAdmShowValues::FocusEntry()
{
    m_focusNext = true;
    moveTo(m_part, m_index);
}

void GAdmShowValues::EnterEditor()
{
    if (!m_softkey)
        return;
    m_softkey->SetApplCmd(CommandWords());
    m_softkey->SetSKeyMode(m_keyMode);
    m_softkey->SetSoftkeys(SoftkeySet());
}

// The field help of the part the entry field stands on.
void GAdmShowValues::enterPart()
{
    GHLPData help;
    switch (m_part) {
    case partValues:
        if (GPInputVirtual *field = fieldOf(partValues, m_index))
            help = field->HlpData();
        m_hlpFld = help.HlpFldNb;
        m_hlpCon = help.HlpConNb ? help.HlpConNb : kContextHelp;
        break;
    case partIniTyp:
        help = m_iniTyp->HlpData();
        m_hlpFld = 95000001;
        m_hlpCon = kContextHelp;
        break;
    case partReferenz:
        help = m_referenz->HlpData();
        m_hlpFld = 95000006;
        m_hlpCon = kContextHelp;
        break;
    default:
        m_hlpFld = 95000003;
        m_hlpCon = kContextHelp;
        break;
    }
    if (!m_helpList)
        return;
    m_helpList->Verwend = help.HlpVerwend;
    m_helpList->Master = help.HlpMaster;
    m_helpList->Slave = help.HlpSlave;
    m_helpList->LoadFieldHelp();
    if (m_helpList->HlpType() == hlptList)
        for (const QString &entry : std::as_const(help.HlpList))
            m_helpList->HlpValList.AddValue(entry);
    m_keyMode[0] = m_helpList->FoundCount() == tfcNone ? QLatin1Char('1') : QLatin1Char('0');
    if (m_softkey && m_softkey->SoftAct() == SoftkeySet())
        m_softkey->SetSKeyMode(m_keyMode);
}

void GAdmShowValues::takeEntry()
{
    if (m_part != partComment) {
        GPInputVirtual *field = fieldOf(m_part, m_index);
        if (field && m_ipr->IsChanged()) {
            field->SetCaption(m_ipr->text());
            m_ipr->RememberText();
            m_admChanged = true;
        }
    }
    if (m_commentModified)
        m_admChanged = true;
}

void GAdmShowValues::EditKey(int key)
{
    if (key == keyEnter) {
        takeEntry();
        key = keyDown;
    }
    const int count = valueCount();
    if (key == keyDown) {
        switch (m_part) {
        case partValues:
            if (m_index < count)
                moveTo(partValues, m_index + 1);
            else
                moveTo(partReferenz, 1);
            break;
        case partIniTyp:
            moveTo(partReferenz, 1);
            break;
        default:
            moveTo(partValues, 1);
            break;
        }
        return;
    }
    if (key == keyUp) {
        switch (m_part) {
        case partValues:
            if (m_index > 1)
                moveTo(partValues, m_index - 1);
            else
                moveTo(partReferenz, 1);
            break;
        case partIniTyp:
        case partReferenz:
            moveTo(partValues, count);
            break;
        default:
            moveTo(partReferenz, 1);
            break;
        }
    }
}

void GAdmShowValues::SwitchComment()
{
    if (m_part == partComment) {
        if (m_commentModified)
            m_admChanged = true;
        moveTo(partValues, m_index);
    } else {
        takeEntry();
        moveTo(partComment, m_index);
    }
}

void GAdmShowValues::ValueHelp()
{
    if (!m_helpList || m_helpList->HlpType() == hlptNo || m_part == partComment)
        return;
    GHLPView view(this);
    view.SetDRW(m_drw);
    view.SetVarServ(m_varServ);
    view.HLPParams().Source = seSysVal;
    view.SetHlpList(m_helpList);
    view.SetHlpType(m_helpList->HlpType());
    view.HLPParams().HlpNr = m_hlpFld;
    view.HLPParams().ConNr = m_hlpCon;
    view.SetVA_SelectedValue(m_ipr->text());
    view.PrepareHelp();
    view.ExecuteHelp();
    if (view.Return() == 1)
        m_ipr->setText(storedValueText(view.VA_SelectedValue()));
}

// ---- Layout and clicks ----------------------------------------------------------

void GAdmShowValues::layoutPanel()
{
    const int width = m_client->width() < 40 ? 4 : m_client->width() - 36;
    m_iniTyp->SetBounds(m_iniTyp->x(), m_iniTyp->y(), width, m_iniTyp->height());
    m_referenz->SetBounds(m_referenz->x(), m_referenz->y(), width, m_referenz->height());
    const int remaining = m_client->height() - m_comment->y() - 18;
    m_comment->setGeometry(m_comment->x(), m_comment->y(), width, remaining < 100 ? 82 : remaining);
    if (GPInputVirtual *field = m_ipr->isVisible() ? fieldOf(m_part, m_index) : nullptr)
        m_ipr->setGeometry(field->geometry());
}

void GAdmShowValues::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

bool GAdmShowValues::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize) {
        layoutPanel();
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_iniTyp) {
            moveTo(partIniTyp, m_index);
        } else if (watched == m_referenz) {
            moveTo(partReferenz, m_index);
        } else if (watched == m_comment->viewport()) {
            moveTo(partComment, m_index);
        } else {
            const auto &fields = m_list->EditList();
            for (int i = 0; i < fields.Count(); ++i)
                if (watched == fields.Items(i))
                    moveTo(partValues, i + 1);
        }
    }
    return QWidget::eventFilter(watched, event);
}
