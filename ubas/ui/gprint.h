#pragma once
// The print window: prints the records of a key range of a table, or a
// record list the caller assembles, through a report template. The template
// comes from the print keys of the template finder; the user takes it,
// picks another from the template list or a file dialog, and prints,
// previews or opens the template editor.
//
// The window's logic (template resolution, commands, the print run) works
// without a modal loop; the modal part goes through a replaceable runner,
// so tests drive the commands and read Return.

#include "gmrkvonbis.h"
#include "gparams.h"
#include "gsearch.h"

#include "platform/report/reportengine.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class GDRW;
class GDSReadVonBis;
class GHLPFldList;
class GHLPView;
class GInputReal;
class GMessageBar;
class GPInputVirtual;
class GPrintFile;
class GSoftkey;
class GVARDefinition;

enum GPRPrintMode { prtmPrint, prtmPreview, prtmDesign, prtmMenue };

// The help numbers of the field the user works on, for the help key: the
// print window sets them while it is open and puts the old ones back.
extern int G_HELP_FIELD_NUMBER;
extern int G_HELP_CONTEXT_NUMBER;

class GPrint : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCmdHelp = 1;
    static constexpr int kCmdFile = 2;
    static constexpr int kCmdCancel = 4;
    static constexpr int kCmdPrint = 5;
    static constexpr int kCmdPreview = 6;
    static constexpr int kCmdDesign = 7;
    static constexpr int kCmdFieldHelp = 101;
    static constexpr int kCmdContextHelp = 201;
    static constexpr int kCmdUp = 996;
    static constexpr int kCmdDown = 997;
    static constexpr int kCmdEnter = 998;
    static constexpr int kCmdEsc = 999;

    static QString SoftkeySet() { return QStringLiteral("PRINT01"); }
    // HILFE, FILEOP, CANCEL, PRINT, PREVEW, DESIGN, FUNKTN, ------ in twelve words.
    static const QString &Vocabulary();
    // The engine's object type of a template path: ".lbl" 1, ".lst" 2,
    // ".crd" 3 (the later tests win), else 0.
    static int ProjectTypeOf(const QString &path);

    // Takes the lower half of the owner.
    explicit GPrint(QWidget *owner = nullptr);
    ~GPrint() override;

    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    GVARDefinition *VarServ() const;
    void SetVarServ(GVARDefinition *varServ);
    GSource Source() const { return m_source; }
    void SetSource(GSource source) { m_source = source; }
    GMRKVonBis &MrkPr() { return m_mrkPr; }
    void SetMrkPr(const GMRKVonBis &marks) { m_mrkPr.Assign(&marks); }
    // A record list printed instead of a table range; entry 0 is the head
    // record. Not owned.
    GObjectList<GParams> *Datas() const { return m_datas; }
    void SetDatas(GObjectList<GParams> *datas) { m_datas = datas; }
    GPrintFile *PRT_File() const { return m_prtFile; }
    const QString &PrintVorlage() const { return m_printVorlage; }
    void SetPrintVorlage(const QString &path) { m_printVorlage = path; }
    GPRPrintMode PrintMode() const { return m_printMode; }
    int Return() const { return m_return; }
    QString PrArchiv;
    QString PrRegal;
    QString PrFach;

    // The engine component "PRT"; tests set its print file.
    platform::report::ReportEngine &PRT() { return *m_prt; }
    int ProjectType() const { return m_projectType; }
    const QString &PreviewDirectory() const { return m_previewDir; }

    // Prepares the template field, resolves the template, sets up the
    // field's help and shows the window modally (through the runner).
    void ExecutePrint();
    // The same without the modal part.
    void Prepare();
    // A soft-key command.
    void Command(int number);
    bool Finished() const { return m_finished; }

    GSoftkey *Softkey() const { return m_softkey; }
    GMessageBar *MessageBar() const { return m_msgBar; }
    GPInputVirtual *TemplateField() const { return m_templateField; }
    GInputReal *Edit() const { return m_edit; }
    GHLPFldList *HlpFldList() const { return m_hlpFldList; }
    // The template entries of the field's help: file;item text;full path.
    const QStringList &TemplateEntries() const { return m_entries; }
    // The non-modal field help viewer of commands 101 and 201; null before.
    GHLPView *TextHelp() const;

protected:
    // Esc keeps the window open (the soft-key bar hands it on as 999); the
    // close box ends it with the result it has.
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void placeOverOwner(QWidget *owner);
    void resolveTemplate();
    void matchTypedName();
    bool setUpFieldHelp(bool opening);
    void templateHelp();
    void fileDialog();
    void fieldTextHelp(bool context);
    void finish(int result);

    void runPrint(int option);
    void design();
    void defineDesignVariables(platform::report::DefineEvent &event);
    void defineDesignFields(platform::report::DefineEvent &event);
    std::unique_ptr<GDSReadVonBis> openReader();
    QList<platform::report::ReportValue> recordItems();
    QList<platform::report::ReportValue> entryItems(int index) const;
    QList<platform::report::ReportValue> fixedVariables();
    QList<platform::report::ReportValue> labelItems();
    void defineVariables(const QList<platform::report::ReportValue> &items);
    void defineFields(const QList<platform::report::ReportValue> &items);
    void report(const QString &operation, int answer);
    QString nativeTemplate() const;
    QString msgText(const QString &code) const;

    QPointer<GDRW> m_drw;
    QPointer<GVARDefinition> m_varServ;
    GSource m_source = seAct00;
    GMRKVonBis m_mrkPr;
    GObjectList<GParams> *m_datas = nullptr;
    QString m_printVorlage;
    GPRPrintMode m_printMode = prtmMenue;
    int m_return = 0;
    int m_projectType = platform::report::kProjectNone;
    QString m_previewDir;
    QStringList m_entries;
    bool m_finished = false;
    int m_savedFieldHelp = 0;
    int m_savedContextHelp = 0;

    GSoftkey *m_softkey;  // children of the window
    GMessageBar *m_msgBar;
    GPrintFile *m_prtFile;
    GPInputVirtual *m_templateField;
    GInputReal *m_edit;
    GHLPFldList *m_hlpFldList;
    platform::report::ReportEngine *m_prt;
    QPointer<GHLPView> m_textHelp;
};

// Runs a prepared print window until it closes; by default its modal loop.
using GPrintRunner = std::function<void(GPrint &window)>;
// Installs a runner (an empty one restores the default) and returns the
// runner in force before.
GPrintRunner SetPrintRunner(GPrintRunner runner);
