#include "vxa001.h"

#include "vxa000.h"
#include "vxa000copy.h"
#include "vxa000modules.h"
#include "vxa000text.h"
#include "vxa001info.h"
#include "vxa001lic.h"
#include "vxa001picture.h"
#include "vxa001setup.h"

#include "gformatsettings.h"
#include "ginputtypes.h"
#include "guiservice.h"
#include "ubasini.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>

namespace {

// The status line of a run that did not install everything; each failure
// has shown its own message before.
QString IncompleteInstallationText(int failedFiles, bool aliases)
{
    QStringList missing;
    if (failedFiles > 0)
        missing.append(InLanguage(QStringLiteral("%1 Datei(en) nicht kopiert"),
                                  QStringLiteral("%1 file(s) not copied"))
                           .arg(failedFiles));
    if (!aliases)
        missing.append(InLanguage(QStringLiteral("die Datenbank-Aliase nicht geschrieben"),
                                  QStringLiteral("the database aliases not written")));
    return InLanguage(QStringLiteral("Installation unvollständig: "), QStringLiteral("Installation incomplete: "))
        + missing.join(QStringLiteral("; "));
}

}  // namespace

TGVxa001::TGVxa001(const QString &generalUserCode, QWidget *parent)
    : QWidget(parent)
    // Exceptions of the window end in a plain message box with their text.
    , m_handler(ShowException)
    , m_generalUserCode(generalUserCode)
    , m_agreement(RunAgreement)
{
    buildControls();
    formatSettings().dateSeparator = QLatin1Char('.');
    formatSettings().timeSeparator = QLatin1Char(':');
    G_DATE_SEP = QStringLiteral(".");
    G_TIME_SEP = QStringLiteral(":");
    RE_Info->clear();
    m_language = LanguageCode();
    // The installer's own texts follow the language it installs.
    G_LANGUAGE = m_language;
    SetControlTags();
    ReadMessageFile(m_listFolder, QStringLiteral("Inst"), m_language, m_messages);
    SetCaptions();
    LoadModuleLists();
}

TGVxa001::~TGVxa001()
{
    // Destroying a shown window closes it, which takes the focus from the
    // folder field; its handler must not run on the half-destroyed window.
    disconnect(EDTI_Dir, nullptr, this, nullptr);
}

void TGVxa001::buildControls()
{
    setWindowTitle(QStringLiteral("GVxa001"));
    setFixedSize(kWidth, kHeight);

    auto *top = new QWidget(this);
    SetBackground(*top, kPanelColour);
    Label1 = new QLabel(top);
    QFont title(QStringLiteral("Times New Roman"), 32, QFont::Bold, true);
    Label1->setFont(title);
    Image1 = new QLabel(top);
    Image1->setFixedSize(120, 70);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(InstallerPicture()));
    auto *topLayout = new QHBoxLayout(top);
    topLayout->addWidget(Label1, 1);
    topLayout->addWidget(Image1);

    auto *body = new QWidget(this);
    SetBackground(*body, kPanelColour);
    Lbl_Company = new QLabel(body);
    EDTI_Company = new QLineEdit(body);
    // The name goes on one line of the configuration file: a line pasted
    // with its break would stop the run once everything has been copied.
    KeepOnOneLine(EDTI_Company);
    Lbl_Dir = new QLabel(body);
    EDTI_Dir = new QLineEdit(QStringLiteral("C:\\voxa"), body);
    Btn_Dir = new QPushButton(body);
    Lbl_Selection = new QLabel(body);
    CheckListBox1 = new QListView(body);
    CheckListBox1->setModel(&m_checkList);
    RE_Info = new QTextEdit(body);
    RE_Info->setReadOnly(true);
    RE_Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetBackground(*RE_Info, kPaneColour);
    for (QWidget *edit : {static_cast<QWidget *>(EDTI_Company), static_cast<QWidget *>(EDTI_Dir),
                          static_cast<QWidget *>(CheckListBox1)})
        SetBackground(*edit, kEditColour);
    Btn_Start = new QPushButton(body);
    Btn_Cancel = new QPushButton(body);
    Lbl_Info = new QLabel(body);

    LayOutSetupWindow(*this, *top, *body,
                      {Lbl_Company, EDTI_Company, Lbl_Dir, EDTI_Dir, Btn_Dir, Lbl_Selection, CheckListBox1, RE_Info,
                       Btn_Start, Btn_Cancel, Lbl_Info});

    connect(Btn_Dir, &QPushButton::clicked, this, &TGVxa001::Btn_DirClick);
    connect(EDTI_Dir, &QLineEdit::editingFinished, this, &TGVxa001::EDTI_DirExit);
    connect(CheckListBox1, &QListView::clicked, this, &TGVxa001::CheckListBox1Click);
    // Walking the list by keys shows the comment of the module reached, as a
    // click does.
    connect(CheckListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    CheckListBox1Click(current);
            });
    connect(Btn_Start, &QPushButton::clicked, this, &TGVxa001::Btn_StartClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TGVxa001::Btn_CancelClick);
}

void TGVxa001::SetControlTags()
{
    Lbl_Dir->setProperty(kTagProperty, 2);
    Lbl_Selection->setProperty(kTagProperty, 3);
    Btn_Dir->setProperty(kTagProperty, 4);
    Btn_Start->setProperty(kTagProperty, 5);
    Btn_Cancel->setProperty(kTagProperty, 6);
    Lbl_Info->setProperty(kTagProperty, 7);
    Lbl_Company->setProperty(kTagProperty, 9);
}

void TGVxa001::SetCaptions()
{
    for (QLabel *label : {Lbl_Company, Lbl_Dir, Lbl_Selection})
        label->setText(TagMessageText(m_messages, label->property(kTagProperty).toInt()));
    for (QPushButton *button : {Btn_Dir, Btn_Start, Btn_Cancel})
        button->setText(TagMessageText(m_messages, button->property(kTagProperty).toInt()));
    Lbl_Info->clear();
}

void TGVxa001::LoadModuleLists()
{
    m_moduleList.Clear();
    m_fileList.Clear();
    m_checkList.clear();
    ReadParamFile(m_listFolder, QStringLiteral("modules.txt"), m_moduleList);
    const QString init = QStringLiteral("INIT");
    if (const GParam *entry = LastListEntry(m_moduleList, init, QStringLiteral("GRUPPEONDIR")))
        m_groupFolder = ListBoolean(entry->Value, m_groupFolder);
    if (const GParam *entry = LastListEntry(m_moduleList, init, QStringLiteral("PATHDESTINATION")))
        EDTI_Dir->setText(entry->Value.toString());
    m_update = CheckUpdateMode(EDTI_Dir->text());
    readFileList();
    FillModuleList(m_checkList, m_moduleList, m_fileList, *RE_Info->document(), m_messages);
}

void TGVxa001::readFileList()
{
    m_fileList.Clear();
    ReadParamFile(m_listFolder, ModuleFileName(m_update), m_fileList);
}

bool TGVxa001::CheckUpdateMode(const QString &folder)
{
    const bool update = IsUpdateFolder(folder);
    Label1->setText(MessageText(m_messages, QString::number(update ? kTitleUpdate : kTitleNewInstall)));
    return update;
}

void TGVxa001::Btn_DirClick()
{
    GUiRequest request;
    request.kind = GUiRequest::Folder;
    request.text = QStringLiteral("Auswahl Installationsverzeichnis");
    request.directory = EDTI_Dir->text();
    const QString folder = GUiService::current().fileDialog(request);
    if (folder.isEmpty() || !ChosenFolderCanBeNamed(folder))
        return;
    EDTI_Dir->setText(InstallFolderOfChoice(folder));
    // The chosen folder may hold an installation: the mode follows it at once.
    EDTI_DirExit();
}

void TGVxa001::EDTI_DirExit()
{
    const bool update = CheckUpdateMode(EDTI_Dir->text());
    if (update == m_update)
        return;
    m_update = update;
    readFileList();
}

void TGVxa001::CheckListBox1Click(const QModelIndex &index)
{
    ShowModuleComment(ModuleOfItem(m_checkList.itemFromIndex(index)), m_moduleList, m_fileList,
                      *RE_Info->document(), m_messages);
}

bool TGVxa001::ShowAgreement()
{
    hide();
    // Shown again either way: a refusal, or an agreement text that cannot be
    // read, leaves the choice to the user, who can start again or cancel,
    // instead of a program without a window.
    const auto showAgain = qScopeGuard([this] { show(); });
    return m_agreement && m_agreement(this, m_language);
}

void TGVxa001::setInfo(const QString &text, const QColor &colour)
{
    QPalette palette = Lbl_Info->palette();
    palette.setColor(QPalette::WindowText, colour);
    Lbl_Info->setPalette(palette);
    Lbl_Info->setText(text);
}

void TGVxa001::Btn_StartClick()
{
    // A folder typed and not yet left decides the mode before anything runs.
    EDTI_DirExit();
    if (!m_update && !ShowAgreement())
        return;
    if (EDTI_Company->text().trimmed().isEmpty()) {
        setInfo(MessageText(m_messages, QStringLiteral("011")), Qt::red);
        EDTI_Company->setFocus();
        return;
    }
    setInfo(QString(), Qt::black);
    if (!RunInstall())
        return;
    auto *info = new vxa001::GInfoShowWin(this);
    m_info = info;
    info->ShowInfo(QStringLiteral(".\\lib\\hlp\\voxastart") + m_language + QStringLiteral(".rtf"));
}

bool TGVxa001::RunInstall()
{
    // The copy lets the window's events through: Start must not begin a
    // second run inside this one. It stays off after a complete run. Leaving
    // the folder field would switch the file list under the copy (the copy
    // itself makes the folder, so the mode turns to update). The run takes
    // the ticks and the company as they were at Start: the copy reads each
    // module's tick when it comes to it, and the company is written after
    // the copy, past its check.
    StartButtonBusy busy(Btn_Start, {EDTI_Dir, Btn_Dir, CheckListBox1, EDTI_Company});

    GProgressLabel label;
    label.Tag = Lbl_Info->property(kTagProperty).toInt();
    label.SetText = [this](const QString &text) { Lbl_Info->setText(text); };
    m_cancelled = false;
    label.Stopped = [this] { return m_cancelled; };

    // The configuration and the aliases name the tree by an absolute path.
    QString destination = AbsoluteInstallFolder(EDTI_Dir->text());
    // The programs read their paths from the configuration file: a tree it
    // cannot name would start with its paths cut short, so nothing is copied.
    if (!FolderFitsConfigFile(destination)) {
        ShowMessage(InLanguage(QStringLiteral("Das Installationsverzeichnis darf weder Leerzeichen noch \"#\", "
                                              "\"$\" oder \"\"\" enthalten:\n"),
                               QStringLiteral("The installation folder may hold no blank, \"#\", \"$\" or \"\"\":\n"))
                    + NormalisedDestination(destination)
                    + InLanguage(QStringLiteral("\nEs wurde nichts kopiert!"), QStringLiteral("\nNothing was copied!")));
        return false;
    }
    // Until the run's last step, the new tree is marked as unfinished: a run
    // stopped before (killed, or ended by a failure) leaves a folder that the
    // next run must install anew, not update.
    const bool newInstallation = !m_update && !NormalisedDestination(destination).isEmpty();
    if (newInstallation)
        MarkInstallationUnfinished(destination);
    const int failedFiles = CopyModules(destination, QString(), label, m_groupFolder, m_checkList, m_messages,
                                        m_fileList, m_moduleList);
    EDTI_Dir->setText(destination);
    // Without a destination nothing was copied, and nothing may be written.
    // Cancel during the copy ends the run there: the folder keeps its mark,
    // so the next run installs it anew.
    if (destination.isEmpty() || m_cancelled)
        return false;

    WriteConfigFile(destination, m_language, EDTI_Company->text());
    label.Show(MessageText(m_messages, QStringLiteral("008")));
    const bool aliases = SetupDatabaseEngine(destination, m_generalUserCode);
    // A tree without all of its files or its aliases is no finished one: the
    // line says so, and a new installation keeps its mark, so the next run
    // installs it anew instead of taking it for one to update.
    if (failedFiles > 0 || !aliases) {
        setInfo(IncompleteInstallationText(failedFiles, aliases), Qt::red);
        QCoreApplication::processEvents();
    } else {
        if (newInstallation)
            MarkInstallationFinished(destination);
        label.Show(MessageText(m_messages, QStringLiteral("008")));
    }
    Btn_Cancel->setFocus();
    busy.Keep();
    return true;
}

void TGVxa001::Btn_CancelClick()
{
    close();
}

void TGVxa001::closeEvent(QCloseEvent *event)
{
    m_cancelled = true;
    QWidget::closeEvent(event);
}
