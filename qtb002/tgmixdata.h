#pragma once
// The table mixer's main window: copies the values of chosen fields from a
// range of rows of a source (a table of an alias, or a delimited text file)
// into a destination, one inserted row per source row. The left half holds
// the source side, the right half the destination side; each side has its
// inputs, a grid of its fields and the list of its chosen fields. Fields pair
// by their position in the two chosen lists. The whole definition can be
// stored and loaded as a named mix profile in the application code table.

#include "gdsreadvonbis.h"  // GDSTransferObject
#include "ghlpfldlist.h"    // GDSFoundCount
#include "ginputreal.h"
#include "gsearch.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class GDataGrid;
class GDRW;
class GDSLog;
class GDSReadTab;
class GExceptionHandlerGuard;
class GHLPData;

class GMessageBar;
class GMRKVonBis;
class GPInputVirtual;
class GSoftkey;
class GVARDefinition;
class QLabel;
class QListWidget;
class QWidget;

class TGMixData : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char *ModuleCode = "001003";
    // The 24 command words of the set "TABWR04", six characters each; the
    // command number is the word's position.
    static const QString CmdWords;
    static QString SoftkeySet() { return QStringLiteral("TABWR04"); }

    // Where the input line is, or which grid has the focus.
    enum FocusPos {
        fpAliasSrc = 1,
        fpTableSrc = 2,
        fpAliasDst = 3,
        fpTableDst = 4,
        fpMixTyp = 5,
        fpGridSrc = 6,
        fpGridDst = 7,
        fpSepSrc = 8,
        fpSepDst = 9,
    };
    enum Side { sideSource = 0, sideDest = 1 };

    // The commands of the set.
    static constexpr int kCmdHelp = 1;
    static constexpr int kCmdChangeType = 3;
    static constexpr int kCmdCancel = 4;
    static constexpr int kCmdAdd = 5;
    static constexpr int kCmdAddAll = 6;
    static constexpr int kCmdSubAll = 7;
    static constexpr int kCmdSub = 8;
    static constexpr int kCmdSwitch = 10;
    static constexpr int kCmdStartMix = 11;
    static constexpr int kCmdNext = 12;
    static constexpr int kCmdWriteProfile = 17;
    static constexpr int kCmdDeleteProfile = 20;
    static constexpr int kCmdBack = 24;
    static constexpr int kCmdEnd = 995;
    static constexpr int kCmdUp = 996;
    static constexpr int kCmdDown = 997;
    static constexpr int kCmdEnter = 998;

    // Runs the framework start-up, activates the data reader/writer and
    // builds the window, its soft keys, message bar, services and caption.
    explicit TGMixData(QWidget *parent = nullptr);
    // Writes the log's end record.
    ~TGMixData() override;

    GDRW *DRW() const { return GDRW1; }
    GSoftkey *Softkeys() const { return SFK_MixTab; }
    GMessageBar *MessageBar() const { return MSG_MixTab; }
    GInputReal *InputLine() const { return ipr; }
    GDataGrid *FieldGrid(Side side) const { return side == sideSource ? LTSG_FldSrc : LTSG_FldDst; }
    QListWidget *ChosenList(Side side) const { return side == sideSource ? LTBX_FldSrc : LTBX_FldDst; }
    QStringList ChosenFields(Side side) const;
    QLabel *SideTitle(Side side) const { return side == sideSource ? DLBL_Src : DLBL_Dst; }
    QWidget *SidePanel(Side side) const { return side == sideSource ? Panel1 : Panel2; }
    // The input of a position (1-5, 8, 9); null for the others.
    GPInputVirtual *Input(int position) const;
    GMRKVonBis &VBMrk() { return *m_vbMrk; }
    // Copies the marks given.
    void SetVBMrk(const GMRKVonBis &marks);
    GHLPFldList *HelpList() const { return m_hlpList; }
    GVARDefinition *VarServ() const { return m_varServ; }
    const QString &KeyMode() const { return m_keyMode; }

    GDSTransferObject SrcTyp = troTable;
    GDSTransferObject DstTyp = troTable;
    int SrcChannel = 0;
    int DstChannel = 0;
    int MixFocusPos = fpAliasSrc;
    // The change log text of the profile write or delete running last.
    QString ProfileLog;

    // The window's activation: repeats the whole set-up each time.
    void FormActivate();
    // A soft-key command; handled only while the bar shows "TABWR04".
    void SFK_MixTabSoftKeyPress(int command);
    // The input line lies over the clicked input, which becomes current.
    void IpvOnClick(GPInputVirtual *input);
    // Up (2), Down (1) or Enter (0) on the input line.
    void AcceptInput(int kind);
    // Moves the input line to the next (1) or previous (2) input.
    void SetNewEnter(int kind);

    // Side kind and labels.
    void MChangeType();
    void SetSourceLabels();
    void SetDestLabels();
    // Loads the fields of a side's table or file into its grid.
    void LoadStructure(Side side);
    void MSwitchGrid();
    void MAddField();
    void MSubField();
    void MAddAllFields();
    void MSubAllFields();
    // Asks for the source range and inserts the rows.
    void MStartMix();

    // Value help of the current input or grid column.
    void MHLPField();
    void iprEnter();
    void GridSelectCell(Side side, int col);

    // Mix profiles in the application code table.
    static QString ProfileKey(const QString &name, Side side);
    void MReadMixProfile();
    void MWriteMixProfile();
    void MDeleteMixProfile();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // tgmixdata.cpp: building the window
    void buildLayout();
    void InitSoftkeys();
    void InitHelpers();
    void InitInputs();
    void InitLabels();
    void InitChannels();
    void LoadAliasLists();
    void LoadTableNames(const QString &alias, QStringList &list);
    void PrependTitle(const QString &kind, GPInputVirtual *input);
    void placeInput(GPInputVirtual *input, QWidget *panel, int left, int top, int width);
    void SFKSetValue();

    // tgmixdata_input.cpp: the input line
    void moveInputLineTo(int position);
    void reloadTableList(GPInputVirtual *aliasInput, GPInputVirtual *tableInput);

    // tgmixdata_sides.cpp: sides, fields and the run
    void ToggleSideType(Side side);
    void setSideLabels(Side side);
    void OpenChannel(GSource source, const QString &alias, GDSTransferObject kind, const QString &separator,
                     const QString &table);
    void FillFieldGrid(GDataGrid *grid, int channel);
    bool gridSide(Side &side) const;
    void AddFieldName(Side side);
    void RemoveFieldName(Side side);
    int AskMixRange();

    // tgmixdata_help.cpp
    void PrepareHelp(GHLPData *help);
    void HLPField();
    void setHelpKey();
    GHLPType helpType() const;

    // tgmixdata_profile.cpp
    void ReadProfileSides();
    void ReadProfileFields();
    bool WriteProfileName(GDSReadTab &tab);
    bool WriteProfileSides(GDSReadTab &tab);
    bool DeleteProfileFields(GDSReadTab &tab);
    bool WriteProfileFields(GDSReadTab &tab);
    bool DeleteProfileName(GDSReadTab &tab);
    bool DeleteProfileSides(GDSReadTab &tab);
    QString profileRefusal(GDSReadTab &tab);
    QString nameSharingKey(GDSReadTab &tab, const QString &name);
    void showProfileMessage(int number);
    void writeProfileLog(const QString &name, const QString &component);

    GDRW *GDRW1 = nullptr;
    QWidget *m_workArea = nullptr;
    QWidget *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    QWidget *m_inputPanelSrc = nullptr;
    QWidget *m_inputPanelDst = nullptr;
    QLabel *DLBL_Src = nullptr;
    QLabel *DLBL_Dst = nullptr;
    GPInputVirtual *EDTI_MixTyp = nullptr;
    GPInputVirtual *EDTI_AliasSrc = nullptr;
    GPInputVirtual *EDTI_SepSrc = nullptr;
    GPInputVirtual *EDTI_TableSrc = nullptr;
    GPInputVirtual *EDTI_AliasDst = nullptr;
    GPInputVirtual *EDTI_TableDst = nullptr;
    GPInputVirtual *EDTI_SepDst = nullptr;
    GDataGrid *LTSG_FldSrc = nullptr;
    GDataGrid *LTSG_FldDst = nullptr;
    QListWidget *LTBX_FldSrc = nullptr;
    QListWidget *LTBX_FldDst = nullptr;
    QPointer<GInputReal> ipr;
    GMessageBar *MSG_MixTab = nullptr;
    GSoftkey *SFK_MixTab = nullptr;

    GHLPFldList *m_hlpList = nullptr;
    GVARDefinition *m_varServ = nullptr;
    std::unique_ptr<GDSLog> m_log;
    std::unique_ptr<GMRKVonBis> m_vbMrk;
    std::unique_ptr<GExceptionHandlerGuard> m_exceptionGuard;
    QString m_keyMode = QString(24, QLatin1Char('0'));
    int m_fieldHelpNr = 0;
    int m_contextHelpNr = 0;
    GDSFoundCount m_foundCount = tfcNone;
};
