#include "tfrm_adm.h"

#include "gadmlist.h"
#include "gadmshowvalues.h"
#include "gadmtreeview.h"
#include "gcaption.h"
#include "gdatagrid.h"
#include "gdsreadtab.h"
#include "gdsreadvonbis.h"
#include "gdslog.h"
#include "gerrors.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "gimagelist.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "grichedit.h"
#include "gsoftkey.h"
#include "guiservice.h"
#include "gtre_object.h"
#include "gwindowstyle.h"
#include "querychannel.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString kModule = QString::fromLatin1(TFRM_ADM::ModuleCode);
constexpr int kCtxTree = 2500001;
constexpr int kCtxList = 2500002;
constexpr int kCtxEditor = 2500003;
// Running numbers of the parameter tables reach far beyond two digits: the
// range over them takes every number a record can hold.
const QString kHighestNumber = QStringLiteral("999999999");
constexpr int kTextRole = Qt::UserRole + 2;

// The value of a code-table entry (the first of its argument, or the last);
// none when the argument has no entry.
std::optional<QString> codeValue(GDRW *drw, QObject *owner, const QString &tab, const QString &argument,
                                 bool last = false)
{
    GDSReadTab reader(owner);
    reader.SetDRW(drw);
    reader.SetTab(tab);
    reader.SetArgument(argument);
    reader.SetLfdNr(0);
    std::optional<QString> value;
    for (reader.ReadCodeTable(seSysTab, 0); reader.SrcMsg() == smsgOk; reader.ReadCodeTable(seSysTab, 0)) {
        value = reader.TabVal();
        if (!last)
            break;
    }
    return value;
}

// True when a node stands for the same key as another of its level: the
// same user group, usage code and master as far as the level reaches, and
// on level 4 the same running number.
bool sameKey(QTreeWidgetItem *node, QTreeWidgetItem *other)
{
    const int level = GAdmTreeView::Level(node);
    if (GAdmTreeView::Level(other) != level || GAdmTreeView::RootOf(other) != GAdmTreeView::RootOf(node))
        return false;
    for (int k = 1; k <= std::min(level, 3); ++k)
        if (GAdmTreeView::TextAt(other, k) != GAdmTreeView::TextAt(node, k))
            return false;
    const GTRE_Object *a = GAdmTreeView::Object(node);
    const GTRE_Object *b = GAdmTreeView::Object(other);
    return level < 4 || (a && b && a->Lfdnr == b->Lfdnr);
}

}  // namespace

const QString &TFRM_ADM::CommandWords()
{
    static const QString words = QStringLiteral(
        "HILFE CREATEAPPEND-----,-----,ADDNOD-----,DELETE-----,-----,SWIAPPARWNXT");
    return words;
}

TFRM_ADM::TFRM_ADM(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("TFRM_ADM"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    const QRect place = owner ? owner->geometry() : QRect();
    setGeometry(place.left(), place.top() + place.height() / 2, 700, 400);
}

TFRM_ADM::~TFRM_ADM()
{
    // The message pump of a child's destructor below must not delete the
    // window a second time: neither by a delete that its close has posted
    // nor by the one Qt posts when it closes a window destroyed while shown.
    QCoreApplication::removePostedEvents(this, QEvent::DeferredDelete);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The last edit is written as the window goes. Its bar goes with it, so
    // a write that fails is said again in a message box.
    if (m_editor && m_editor->AdmChanged() && m_editor->RecordShown() && !m_editor->WriteValues() && m_msgBar)
        ShowMessage(m_msgBar->MessagePanel()->text());
    if (m_tree)
        m_tree->clear();
}

void TFRM_ADM::Show()
{
    if (!m_built) {
        m_built = true;
        build();
    }
    LoadTree();
    enterTree();
    if (bViewModal) {
        setWindowModality(Qt::ApplicationModal);
        show();
        return;
    }
    show();
    raise();
    activateWindow();
    m_tree->setFocus();
}

void TFRM_ADM::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);

    m_softkey = new GSoftkey(this);
    m_softkey->setObjectName(QStringLiteral("SFK_ADM"));
    m_softkey->SetDRW(m_drw);
    m_softkey->SetLblBgColor(GCLNAVY);
    m_softkey->SetLevel(0);
    m_softkey->SetApplCmd(CommandWords());
    m_softkey->SetSKeyMode(m_keyMode);
    m_softkey->SetOnSoftKeyPress([this](GSoftkey *, int number) { SoftKeyPress(number); });
    m_msgBar = new GMessageBar(this);
    m_msgBar->setObjectName(QStringLiteral("MSG_ADM"));
    m_msgBar->SetDRW(m_drw);
    layout->addWidget(m_msgBar);
    layout->addWidget(m_softkey);

    m_tree = new GAdmTreeView(splitter);
    m_tree->setObjectName(QStringLiteral("TRE_MSView"));
    m_tree->setMinimumWidth(30);
    m_tree->installEventFilter(this);
    // F2 is the tree's CREATE key, which the tree gets as well: it must not
    // also open a rename of the current section.
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked);
    splitter->addWidget(m_tree);
    m_right = new QStackedWidget(splitter);
    splitter->addWidget(m_right);
    splitter->setSizes({200, 500});
    splitter->setStretchFactor(1, 1);

    m_helpList = new GHLPFldList(this);
    m_helpList->SetDRW(m_drw);
    m_helpList->SetMsgBar(m_msgBar);
    m_helpList->SetVarServ(m_varServ);

    m_editor = new GAdmShowValues(m_right);
    m_editor->SetDRW(m_drw);
    m_editor->SetVarServ(m_varServ);
    m_editor->SetCSFK_SOV(m_softkey);
    m_editor->SetCMSG_SOV(m_msgBar);
    m_editor->SetHLP_FldList(m_helpList);
    m_editor->Ipr()->installEventFilter(this);
    m_editor->Comment()->installEventFilter(this);
    m_right->addWidget(m_editor);
    m_list = new GAdmList(m_right);
    m_list->SetDRW(m_drw);
    m_list->SetVarServ(m_varServ);
    m_list->SetCSFK_AdmList(m_softkey);
    m_list->SetCMSG_AdmList(m_msgBar);
    m_list->SetHLP_FldList(m_helpList);
    m_list->LTDG_AdmList()->installEventFilter(this);
    m_right->addWidget(m_list);

    QString caption;
    BuildWindowCaption(this, m_drw, kModule, G_MANDANT, G_USERNAME, G_HOST_NAME, G_PORT, caption);
    setWindowTitle(caption);

    m_images = new GImageList(this);
    m_images->SetDRW(m_drw);
    m_log = std::make_unique<GDSLog>();
    m_log->SetDRW(m_drw);
    m_log->SetMsgBar(m_msgBar);
    m_log->WriteLog(QStringLiteral("LOG"), QStringLiteral("START"), kModule, QStringLiteral("TFRM_ADM.FormCreate"),
                    QStringLiteral("Start ADM01"));

    loadTableSet();

    m_softkey->SetSoftkeys(SoftkeySet());
    LoadColourScheme(this, m_drw, kModule);
    m_images->LoadImages(kModule);
    SetPaletteColor(m_tree, QPalette::Base, GCLLISTBG);
    m_msgBar->ResetBar();
    m_actComp = admShowValues;

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!m_loading && current)
            ShowNode(current);
    });
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node) { renamed(node); });
}

void TFRM_ADM::loadTableSet()
{
    m_tables.clear();
    // An empty parameter would read the entry of any parameter.
    const std::optional<QString> value =
        m_progPar.isEmpty() ? std::nullopt : codeValue(m_drw, this, QStringLiteral("PG001"), m_progPar);
    if (!value) {
        GMSGText message;
        message.SetDRW(m_drw);
        MsgAsk(message, QStringLiteral("Satz nicht gefunde: PG001 ") + m_progPar, 0, msNachricht, 2);
        return;
    }
    const QString set = CopyFromTo(*value, 1, 20).trimmed().left(6);
    if (set.isEmpty())
        return;  // an empty argument would read the tables of every set
    GDSReadTab reader(this);
    reader.SetDRW(m_drw);
    reader.SetTab(QStringLiteral("PT002"));
    reader.SetArgument(set);
    reader.SetLfdNr(0);
    for (reader.ReadCodeTable(seSysTab, 0); reader.SrcMsg() == smsgOk; reader.ReadCodeTable(seSysTab, 0))
        m_tables.append(reader.TabVal().trimmed());
}

QString TFRM_ADM::tableAlias(const QString &table)
{
    if (!m_aliases.contains(table)) {
        if (const std::optional<QString> value = codeValue(m_drw, this, QStringLiteral("PTB00"), table, true))
            m_aliases.insert(table, CopyFromTo(*value, 1, 20).trimmed());
    }
    return m_aliases.value(table, m_actAlias);
}

GTRE_Object *TFRM_ADM::newObject(int level)
{
    m_objects.push_back(std::make_unique<GTRE_Object>());
    GTRE_Object *object = m_objects.back().get();
    if (level > 0)
        object->Kind = GTRE_Object::LevelName(level);
    return object;
}

void TFRM_ADM::decorate(QTreeWidgetItem *node, int level)
{
    QPixmap picture;
    if (m_images && m_images->GetBitmap(GTRE_Object::LevelName(level), picture))
        m_tree->SetLevelIcon(node, QIcon(picture));
    if (level == 4) {
        // The name first: a change of the flags reports the node as changed.
        node->setData(0, kTextRole, node->text(0));
        node->setFlags(node->flags() | Qt::ItemIsEditable);
    }
}

// ---- Loading --------------------------------------------------------------------

void TFRM_ADM::LoadTree()
{
    if (!m_tree)
        return;
    m_loading = true;
    m_tree->clear();
    m_objects.clear();
    m_aliases.clear();
    for (const QString &table : std::as_const(m_tables)) {
        QTreeWidgetItem *root = m_tree->AddNode(nullptr, table, newObject(0));
        decorate(root, 0);
    }
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *root = m_tree->topLevelItem(i);
        m_tree->setCurrentItem(root);
        m_actAlias = tableAlias(root->text(0));
        LoadTableTree(m_actAlias, root->text(0));
    }
    m_actAlias.clear();
    m_actTable.clear();
    m_tree->collapseAll();
    m_loading = false;
    if (m_tree->topLevelItemCount() > 0) {
        m_tree->setCurrentItem(nullptr);
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    }
}

void TFRM_ADM::LoadTableTree(const QString &alias, const QString &table)
{
    QTreeWidgetItem *root = m_tree->currentItem();
    if (!root || !m_drw || !m_drw->Active())
        return;
    const int channel = SourceChannel(seAct00);
    if (!DefineQueryChannel(m_drw, this, seAct00, alias, table)) {
        // Said, or the root would pass for a table without records.
        if (m_msgBar)
            m_msgBar->ShowMessageInBar(TableNotOpenedText(table, alias, G_DB_ERRTEXT), 0, msWarnung);
        return;
    }
    const GDBTableProperty *desc = m_drw->DBTabList.Desc(channel);
    if (!desc || desc->IndexDesc.isEmpty())
        return;
    const QStringList keyFields = desc->IndexDesc.first().Fields;

    GDSReadVonBis reader(this);
    reader.SetDRW(m_drw);
    reader.Sender = this;
    reader.TableName = table;
    reader.AliasName = alias;
    reader.AccessKind = atQuery;
    reader.Source = troTable;
    reader.KanalSource = seAct00;
    reader.KanalDestin = seNo;
    GMRKVonBis &marks = reader.Mrk();
    marks.ClearMarks();
    for (const QString &field : keyFields) {
        const bool numeric = RangeKeyClass(*m_drw, channel, field) == gfseNumeric;
        marks.MFld.append(field);
        marks.MVon.AddValue(numeric ? QStringLiteral("0") : QStringLiteral(" "));
        marks.MBis.AddValue(numeric ? kHighestNumber : QStringLiteral("üü"));
        marks.Comp.AddValue(QStringLiteral("sqgrequ"));
    }

    auto text = [&](const QString &field) {
        const QVariant value = m_drw->GetFieldValue(reader.Search.Kanal, field, -1);
        return value.isNull() ? QString() : value.toString();
    };
    QStringList previous;
    QTreeWidgetItem *path[4] = {root, nullptr, nullptr, nullptr};
    m_tree->setUpdatesEnabled(false);
    try {
        for (;;) {
            reader.ReadNextInRange();
            if (reader.Ende == 5)
                break;
            QStringList key;
            for (int i = 0; i < 4 && i < keyFields.size(); ++i)
                key.append(text(keyFields.at(i)));
            if (key.size() < 4)
                break;
            int k = 0;
            while (k < 4 && k < previous.size() && previous.at(k) == key.at(k))
                ++k;
            if (k == 4)
                continue;  // the same key again adds nothing
            ++k;
            previous = key;
            for (int level = k; level <= 3; ++level) {
                path[level] = m_tree->AddNode(path[level - 1], key.at(level - 1), newObject(level));
                decorate(path[level], level);
            }
            GTRE_Object *object = newObject(4);
            object->RecordNode = true;
            object->IniTyp = text(QStringLiteral("inityp"));
            object->Lfdnr = key.at(3).toInt();
            object->Referenz = text(QStringLiteral("referenz"));
            object->DatumFirst = text(QStringLiteral("datum_first"));
            object->DatumChange = text(QStringLiteral("datum_change"));
            object->UserName = text(QStringLiteral("user_name"));
            object->Port = text(QStringLiteral("port"));
            QTreeWidgetItem *node = m_tree->AddNode(path[3], text(QStringLiteral("slave")), object);
            decorate(node, 4);
        }
    } catch (const GAbort &) {
        m_tree->setUpdatesEnabled(true);
        throw;
    } catch (const GError &e) {
        G_DB_ERRTEXT = e.message();
    }
    m_tree->setUpdatesEnabled(true);
}

// ---- Nodes ------------------------------------------------------------------------

void TFRM_ADM::ShowNode(QTreeWidgetItem *node)
{
    if (!node || !m_editor)
        return;
    // Edits of the record shown are written before anything else shows,
    // while the channel still stands on the record's table.
    if (m_editor->AdmChanged())
        m_editor->WriteValues();
    QTreeWidgetItem *root = GAdmTreeView::RootOf(node);
    if (root && root->text(0) != m_actTable) {
        m_editor->SetTableChanged(true);
        m_actTable = root->text(0);
        m_actAlias = tableAlias(m_actTable);
    }
    m_editor->SetActAlias(m_actAlias);
    m_editor->SetActTable(m_actTable);
    const GTRE_Object *object = GAdmTreeView::Object(node);
    if (object && object->RecordNode) {
        m_right->setCurrentWidget(m_editor);
        m_editor->ShowValues(node);
    } else {
        m_right->setCurrentWidget(m_list);
        m_list->ShowList(node);
    }
    if (m_actComp == admTreeView)
        m_tree->setFocus();
}

void TFRM_ADM::NewNode(QTreeWidgetItem *node, int kind)
{
    if (!node || !m_editor)
        return;
    std::unique_ptr<GTRE_Object> created;
    QString text;
    QStringList set;
    if (!m_editor->NewNode(node, kind, created, text, &set) || !created)
        return;
    m_objects.push_back(std::move(created));
    GTRE_Object *object = m_objects.back().get();
    QTreeWidgetItem *parent = kind == 1 ? node : node->parent();
    int index = 0;
    if (kind == 0)
        index = parent ? parent->indexOfChild(node) : m_tree->indexOfTopLevelItem(node);
    else
        index = parent ? parent->childCount() : m_tree->topLevelItemCount();
    // Adding the node is no rename of a section.
    m_loading = true;
    // A section written under another set than the node's (the key dialog
    // may name one) stands among that set's sections, by running number.
    if (set.size() == 3 && parent && set != QStringList{GAdmTreeView::TextAt(parent, 1), GAdmTreeView::TextAt(parent, 2),
                                                        GAdmTreeView::TextAt(parent, 3)}) {
        parent = setNode(GAdmTreeView::RootOf(parent), set);
        for (index = 0; index < parent->childCount(); ++index) {
            const GTRE_Object *sibling = GAdmTreeView::Object(parent->child(index));
            if (sibling && sibling->Lfdnr > object->Lfdnr)
                break;
        }
    }
    QTreeWidgetItem *added = m_tree->InsertNode(parent, index, text, object);
    decorate(added, GAdmTreeView::Level(added));
    m_loading = false;
    m_tree->setCurrentItem(added);
}

// The master node of a set below a table node; the nodes of the set that
// the tree does not show yet are added.
QTreeWidgetItem *TFRM_ADM::setNode(QTreeWidgetItem *root, const QStringList &set)
{
    QTreeWidgetItem *node = root;
    for (int level = 1; level <= 3; ++level) {
        QTreeWidgetItem *found = nullptr;
        for (int i = 0; i < node->childCount() && !found; ++i)
            if (node->child(i)->text(0) == set.at(level - 1))
                found = node->child(i);
        if (!found) {
            found = m_tree->AddNode(node, set.at(level - 1), newObject(level));
            decorate(found, level);
        }
        node = found;
    }
    return node;
}

void TFRM_ADM::DeleteNode(QTreeWidgetItem *node)
{
    if (!node || !m_editor || !m_editor->DeleteNode(node))
        return;
    // A new node may repeat the name of another beside it: the records
    // deleted were those of every node that stands for the key.
    QList<QTreeWidgetItem *> twins;
    for (QTreeWidgetItemIterator it(GAdmTreeView::RootOf(node)); *it; ++it) {
        if (GAdmTreeView::RootOf(*it) != GAdmTreeView::RootOf(node))
            break;
        if (*it != node && sameKey(node, *it))
            twins.append(*it);
    }
    qDeleteAll(twins);
    delete node;
    if (QTreeWidgetItem *current = m_tree->currentItem())
        ShowNode(current);
}

void TFRM_ADM::renamed(QTreeWidgetItem *node)
{
    if (m_loading || !node || GAdmTreeView::Level(node) != 4)
        return;
    if (node->text(0) == node->data(0, kTextRole).toString())
        return;
    const QString before = node->data(0, kTextRole).toString();
    // The name as the record keeps it, so the tree shows what is stored.
    QString name = platform::db::cutTrailingBlanks(node->text(0));
    if (!m_actTable.contains(QStringLiteral("MNX00")))
        name = name.toUpper();
    m_loading = true;
    node->setText(0, name);
    node->setData(0, kTextRole, name);
    m_loading = false;
    if (m_editor->RenameSection(node))
        return;
    // Not stored: the tree keeps the name the record has.
    m_loading = true;
    node->setText(0, before);
    node->setData(0, kTextRole, before);
    m_loading = false;
}

// ---- Commands ---------------------------------------------------------------------

void TFRM_ADM::enterTree()
{
    m_actComp = admTreeView;
    if (m_softkey->ApplCmd() != CommandWords()) {
        m_softkey->SetApplCmd(CommandWords());
        m_softkey->SetSKeyMode(m_keyMode);
        m_softkey->SetSoftkeys(SoftkeySet());
    }
}

void TFRM_ADM::SwitchPart()
{
    if (m_actComp != admTreeView) {
        enterTree();
        m_tree->setFocus();
        return;
    }
    if (m_right->currentWidget() == m_editor) {
        m_actComp = admShowValues;
        m_editor->EnterEditor();
        m_editor->FocusEntry();
    } else {
        m_actComp = admShowList;
        m_list->EnterList(m_tree->currentItem());
        m_list->LTDG_AdmList()->setFocus();
    }
}

void TFRM_ADM::showHelpText(bool context)
{
    if (!m_textView) {
        m_textView = new GHLPView(this);
        m_textView->SetDRW(m_drw);
        m_textView->SetVarServ(m_varServ);
    }
    const QString set = m_softkey->SoftAct();
    int contextNumber = kCtxTree;
    if (set == GAdmShowValues::SoftkeySet())
        contextNumber = kCtxEditor;
    else if (set == GAdmList::SoftkeySet())
        contextNumber = kCtxList;
    m_textView->SetHlpType(context ? hlptConText : hlptFieldText);
    m_textView->HLPParams().HlpNr = m_editor->HlpFld();
    m_textView->HLPParams().ConNr = contextNumber;
    m_textView->PrepareHelp();
    m_textView->ExecuteHelp();
}

void TFRM_ADM::SoftKeyPress(int number)
{
    QTreeWidgetItem *current = m_tree->currentItem();
    const QString set = m_softkey->SoftAct();
    if (number == 1) {
        m_editor->ValueHelp();
        return;
    }
    if (number == 11) {
        SwitchPart();
        return;
    }
    if (set == GAdmShowValues::SoftkeySet()) {
        switch (number) {
        case 10:
            m_editor->SwitchComment();
            break;
        case 101:
        case 201:
            showHelpText(number == 201);
            break;
        case 996:
        case 997:
        case 998:
            // In the comment the keys stay with the comment.
            if (!m_editor->Comment()->hasFocus())
                m_editor->EditKey(number == 998 ? GAdmShowValues::keyEnter
                                  : number == 997 ? GAdmShowValues::keyDown
                                                  : GAdmShowValues::keyUp);
            break;
        default:
            break;
        }
        return;
    }
    if (set == GAdmList::SoftkeySet()) {
        if (number == 2)
            NewNode(current, 1);
        else if (number == 101 || number == 201)
            showHelpText(number == 201);
        return;
    }
    switch (number) {
    case 2:
        NewNode(current, 0);
        break;
    case 3:
        NewNode(current, 2);
        break;
    case 6:
        LoadTree();
        break;
    case 8:
        DeleteNode(current);
        break;
    case 201:
        showHelpText(true);
        break;
    // Up and Down walk the tree by its own key handling: the bar hands the
    // keys on to it.
    case 998:
        if (current)
            current->setExpanded(!current->isExpanded());
        break;
    default:
        break;
    }
}

bool TFRM_ADM::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && m_tree) {
        if (watched == m_tree) {
            enterTree();
        } else if (m_editor && (watched == m_editor->Ipr() || watched == m_editor->Comment())
                   && m_actComp != admShowValues) {
            m_actComp = admShowValues;
            m_editor->EnterEditor();
        } else if (m_list && watched == m_list->LTDG_AdmList() && m_actComp != admShowList) {
            m_actComp = admShowList;
            m_list->EnterList(m_tree->currentItem());
        }
    }
    return QWidget::eventFilter(watched, event);
}
