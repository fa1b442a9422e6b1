#include "vxa002.h"

#include "vxa000.h"
#include "vxa000copy.h"
#include "vxa000modules.h"
#include "vxa000text.h"
#include "vxa001picture.h"
#include "vxa001setup.h"
#include "vxa002hlp.h"

#include "guiservice.h"
#include "ubasini.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QString selectionFile = QStringLiteral("UpdCopySelection.txt");

}  // namespace

TGVxa002::TGVxa002(QWidget *parent)
    : QWidget(parent)
    , m_helpWindow(nullptr)
{
    buildControls();
    setFixedSize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("FilesCopy"));
    SysIniStart(this, QStringLiteral("000002"));
    if (SysIniTerminateRequested())
        return;  // the start-up has said why; the program ends
    m_language = LanguageCode();
    SetControlTags();
    ReadMessageFile(QStringLiteral("..\\lib\\"), QStringLiteral("Upd"), m_language, m_messages);
    m_listFolder = QStringLiteral("..\\daten\\");
    SetCaptions();
    LoadSelections();
    EDTI_Dir->clear();
    RE_Info->clear();
    m_groupFolder = false;
    LoadSelection();
}

TGVxa002::~TGVxa002() = default;

void TGVxa002::buildControls()
{
    auto *top = new QWidget(this);
    SetBackground(*top, kPanelColour);
    Label1 = new QLabel(top);
    Label1->setFont(QFont(QStringLiteral("Times New Roman"), 24, QFont::Bold, true));
    Image1 = new QLabel(top);
    Image1->setFixedSize(90, 52);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(InstallerPicture()));
    Btn_Help = new QPushButton(QStringLiteral("Help"), top);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->addWidget(Label1, 1);
    topLayout->addWidget(Image1);
    topLayout->addWidget(Btn_Help);

    auto *body = new QWidget(this);
    SetBackground(*body, kPanelColour);
    Lbl_CopyFunction = new QLabel(QStringLiteral("Kopierfunktion"), body);
    CBX_Selection = new QComboBox(body);
    Lbl_Dir = new QLabel(body);
    EDTI_Dir = new QLineEdit(body);
    SetBackground(*EDTI_Dir, kEditColour);
    Btn_Dir = new QPushButton(body);
    Lbl_Selection = new QLabel(body);
    CheckListBox1 = new QListView(body);
    CheckListBox1->setModel(&m_checkList);
    SetBackground(*CheckListBox1, kEditColour);
    RE_Info = new QTextEdit(body);
    RE_Info->setReadOnly(true);
    RE_Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetBackground(*RE_Info, kPaneColour);
    Btn_Start = new QPushButton(body);
    Btn_Cancel = new QPushButton(body);
    Lbl_Info = new QLabel(body);

    LayOutSetupWindow(*this, *top, *body,
                      {Lbl_CopyFunction, CBX_Selection, Lbl_Dir, EDTI_Dir, Btn_Dir, Lbl_Selection, CheckListBox1, RE_Info,
                       Btn_Start, Btn_Cancel, Lbl_Info});

    m_helpWindow = new TGVxa002Hlp(this);

    connect(CBX_Selection, &QComboBox::activated, this, &TGVxa002::CBX_SelectionChange);
    connect(CheckListBox1, &QListView::clicked, this, &TGVxa002::CheckListBox1Click);
    // Walking the list by keys shows the comment of the module reached, as a
    // click does.
    connect(CheckListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    CheckListBox1Click(current);
            });
    connect(Btn_Dir, &QPushButton::clicked, this, &TGVxa002::Btn_DirClick);
    connect(Btn_Start, &QPushButton::clicked, this, &TGVxa002::Btn_StartClick);
    connect(Btn_Help, &QPushButton::clicked, this, &TGVxa002::Btn_HelpClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TGVxa002::Btn_CancelClick);
}

void TGVxa002::SetControlTags()
{
    Label1->setProperty(kTagProperty, 0);
    Lbl_Dir->setProperty(kTagProperty, 2);
    Lbl_Selection->setProperty(kTagProperty, 3);
    Btn_Dir->setProperty(kTagProperty, 4);
    Btn_Start->setProperty(kTagProperty, 5);
    Btn_Cancel->setProperty(kTagProperty, 6);
    Lbl_Info->setProperty(kTagProperty, 7);
}

void TGVxa002::SetCaptions()
{
    const QString title = TagMessageText(m_messages, Label1->property(kTagProperty).toInt());
    setWindowTitle(title);
    Label1->setText(title);
    for (QLabel *label : {Lbl_Dir, Lbl_Selection})
        label->setText(TagMessageText(m_messages, label->property(kTagProperty).toInt()));
    for (QPushButton *button : {Btn_Dir, Btn_Start, Btn_Cancel})
        button->setText(TagMessageText(m_messages, button->property(kTagProperty).toInt()));
    Lbl_Info->clear();
}

void TGVxa002::LoadSelections()
{
    CBX_Selection->clear();
    m_selections.Clear();
    ReadParamFile(m_listFolder, selectionFile, m_selections);
    QString last;
    bool added = false;
    for (int i = 0; i < m_selections.Count(); ++i) {
        const QString &name = m_selections.Items(i)->Name;
        if (name.trimmed().isEmpty() || (added && name == last))
            continue;
        CBX_Selection->addItem(name);
        last = name;
        added = true;
    }
    if (CBX_Selection->count() > 0)
        CBX_Selection->setCurrentIndex(0);
}

void TGVxa002::LoadSelection()
{
    m_checkList.clear();
    m_moduleList.Clear();
    m_fileList.Clear();
    m_sourceFolder.clear();
    m_moduleFile.clear();
    m_allFilesFile.clear();
    RE_Info->clear();
    // A selection without the setting copies without module folders, not
    // with the one that was chosen before.
    m_groupFolder = false;
    if (CBX_Selection->currentIndex() < 0)
        return;
    const QString name = CBX_Selection->currentText();
    if (const GParam *entry = LastListEntry(m_selections, name, QStringLiteral("ALLFILES"), Qt::CaseInsensitive))
        m_allFilesFile = entry->Value.toString();
    if (const GParam *entry = LastListEntry(m_selections, name, QStringLiteral("MODULES"), Qt::CaseInsensitive))
        m_moduleFile = entry->Value.toString();
    LoadLists();

    const QString init = QStringLiteral("INIT");
    if (const GParam *entry = LastListEntry(m_moduleList, init, QStringLiteral("GRUPPEONDIR")))
        m_groupFolder = ListBoolean(entry->Value, false);
    if (const GParam *entry = LastListEntry(m_moduleList, init, QStringLiteral("PATHDESTINATION")))
        EDTI_Dir->setText(entry->Value.toString());
    if (const GParam *entry = LastListEntry(m_moduleList, init, QStringLiteral("PATHSOURCE")))
        m_sourceFolder = entry->Value.toString();
}

void TGVxa002::LoadLists()
{
    // A selection that names no list has nothing to read: the folder itself
    // is no list file.
    if (!m_moduleFile.isEmpty())
        ReadParamFile(m_listFolder, m_moduleFile, m_moduleList);
    if (!m_allFilesFile.isEmpty())
        ReadParamFile(m_listFolder, m_allFilesFile, m_fileList);
    FillModuleList(m_checkList, m_moduleList, m_fileList, *RE_Info->document(), m_messages);
}

void TGVxa002::CBX_SelectionChange()
{
    LoadSelection();
}

void TGVxa002::CheckListBox1Click(const QModelIndex &index)
{
    ShowModuleComment(ModuleOfItem(m_checkList.itemFromIndex(index)), m_moduleList, m_fileList,
                      *RE_Info->document(), m_messages);
}

void TGVxa002::Btn_DirClick()
{
    GUiRequest request;
    request.kind = GUiRequest::Folder;
    request.text = QStringLiteral("Auswahl Installationsverzeichnis");
    request.directory = EDTI_Dir->text();
    const QString folder = GUiService::current().fileDialog(request);
    if (!folder.isEmpty() && ChosenFolderCanBeNamed(folder))
        EDTI_Dir->setText(folder);
}

void TGVxa002::Btn_StartClick()
{
    GProgressLabel label;
    label.Tag = Lbl_Info->property(kTagProperty).toInt();
    label.SetText = [this](const QString &text) { Lbl_Info->setText(text); };
    // Cancel during the copy ends it after the file in hand, as the
    // program ends.
    m_cancelled = false;
    label.Stopped = [this] { return m_cancelled; };
    QString destination = EDTI_Dir->text();
    {
        // The copy lets the window's events through: no second copy inside
        // it, no other selection whose lists would replace the ones it
        // walks, and no tick changed under it (it reads each module's tick
        // when it comes to it).
        StartButtonBusy busy(Btn_Start, {CBX_Selection, EDTI_Dir, Btn_Dir, CheckListBox1});
        CopyModules(destination, m_sourceFolder, label, m_groupFolder, m_checkList, m_messages, m_fileList,
                    m_moduleList);
    }
    EDTI_Dir->setText(destination);
    Btn_Start->setFocus();
}

void TGVxa002::Btn_HelpClick()
{
    m_helpWindow->ShowHelp(m_language);
}

void TGVxa002::Btn_CancelClick()
{
    close();
}

void TGVxa002::closeEvent(QCloseEvent *event)
{
    m_cancelled = true;
    QWidget::closeEvent(event);
}
