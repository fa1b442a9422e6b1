#pragma once
// The update tool's window: a copy selection names a module list and a file
// list; the modules appear in a check list with their comments, and Start
// copies the ticked modules' file groups from the selection's source into
// the destination. It runs in an installation's program folder: its lists
// lie in "..\daten\", its message and help files in "..\lib\".

#include "gparams.h"

#include <QStandardItemModel>
#include <QWidget>

class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QTextEdit;
class TGVxa002Hlp;

class TGVxa002 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 695;
    static constexpr int kHeight = 471;

    // FormCreate: the framework start-up under "000002", the message file,
    // the selections and the first selection's lists. A list or message file
    // that cannot be read shows the text-file error and throws GAbort.
    explicit TGVxa002(QWidget *parent = nullptr);
    ~TGVxa002() override;

    void SetControlTags();
    void SetCaptions();
    void LoadSelections();
    void LoadSelection();
    void LoadLists();

    const QString &Language() const { return m_language; }
    bool GroupFolder() const { return m_groupFolder; }
    const QString &SourceFolder() const { return m_sourceFolder; }
    const QString &ModuleFile() const { return m_moduleFile; }
    const QString &AllFilesFile() const { return m_allFilesFile; }
    const GParams &Messages() const { return m_messages; }
    const GParams &ModuleList() const { return m_moduleList; }
    const GParams &FileList() const { return m_fileList; }
    QStandardItemModel &CheckList() { return m_checkList; }
    TGVxa002Hlp *HelpWindow() const { return m_helpWindow; }

    QLabel *Label1;
    QLabel *Image1;
    QPushButton *Btn_Help;
    QLabel *Lbl_CopyFunction;
    QComboBox *CBX_Selection;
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
    void CBX_SelectionChange();
    void CheckListBox1Click(const QModelIndex &index);
    void Btn_DirClick();
    void Btn_StartClick();
    void Btn_HelpClick();
    void Btn_CancelClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();

    QString m_language;
    QString m_listFolder;
    QString m_moduleFile;
    QString m_allFilesFile;
    QString m_sourceFolder;
    bool m_groupFolder = false;
    // The window closed (Cancel or its close box) while a copy runs.
    bool m_cancelled = false;
    GParams m_messages;
    GParams m_selections;
    GParams m_fileList;
    GParams m_moduleList;
    QStandardItemModel m_checkList;
    TGVxa002Hlp *m_helpWindow;
};
