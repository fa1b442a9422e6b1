#pragma once
// The installer's window: company name, installation folder and modules;
// Start copies the ticked modules into the folder, writes the configuration
// file of the new tree, creates the database aliases and shows the
// information window. It runs in the installation medium's root, where its
// message files, module list, file lists and texts lie.

#include "gexceptionhandler.h"
#include "gparams.h"
#include "vxa001info.h"

#include <QPointer>
#include <QStandardItemModel>
#include <QWidget>

#include <functional>

class QCloseEvent;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QTextEdit;

class TGVxa001 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 695;
    static constexpr int kHeight = 516;

    // Shows the agreement for a new installation; true when it was accepted.
    using AgreementRunner = std::function<bool(QWidget *owner, const QString &language)>;

    // FormCreate: reads the message file and the module lists of the current
    // directory. A file that cannot be read shows the text-file error and
    // throws GAbort. generalUserCode, when given, is stored as a hash in the
    // alias registry file by the installation.
    explicit TGVxa001(const QString &generalUserCode = QString(), QWidget *parent = nullptr);
    ~TGVxa001() override;

    void SetAgreementRunner(AgreementRunner runner) { m_agreement = std::move(runner); }

    void SetControlTags();
    void SetCaptions();
    void LoadModuleLists();
    // True when the folder holds an installation to update (IsUpdateFolder);
    // the title shows message 901, else 900.
    bool CheckUpdateMode(const QString &folder);
    bool ShowAgreement();
    // Copies, writes the configuration and creates the aliases; true when
    // the run went to its end (Start then stays disabled).
    bool RunInstall();

    const QString &Language() const { return m_language; }
    bool UpdateMode() const { return m_update; }
    bool GroupFolder() const { return m_groupFolder; }
    const GParams &Messages() const { return m_messages; }
    const GParams &ModuleList() const { return m_moduleList; }
    const GParams &FileList() const { return m_fileList; }
    QStandardItemModel &CheckList() { return m_checkList; }
    // The information window of the last run while it is open.
    vxa001::GInfoShowWin *InfoWindow() const { return m_info; }

    QLabel *Label1;
    QLabel *Image1;
    QLabel *Lbl_Company;
    QLineEdit *EDTI_Company;
    QLabel *Lbl_Dir;
    QLineEdit *EDTI_Dir;
    QPushButton *Btn_Dir;
    QLabel *Lbl_Selection;
    QListView *CheckListBox1;
    QTextEdit *RE_Info;
    QPushButton *Btn_Start;
    QPushButton *Btn_Cancel;
    QLabel *Lbl_Info;

public slots:
    void Btn_DirClick();
    void EDTI_DirExit();
    void CheckListBox1Click(const QModelIndex &index);
    void Btn_StartClick();
    void Btn_CancelClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void readFileList();
    void setInfo(const QString &text, const QColor &colour);

    GExceptionHandlerGuard m_handler;
    QString m_listFolder = QStringLiteral(".\\");
    QString m_language;
    QString m_generalUserCode;
    GParams m_messages;
    GParams m_moduleList;
    GParams m_fileList;
    QStandardItemModel m_checkList;
    bool m_groupFolder = false;
    bool m_update = false;
    // The window closed (Cancel or its close box) while a run copies.
    bool m_cancelled = false;
    AgreementRunner m_agreement;
    QPointer<vxa001::GInfoShowWin> m_info;
};
