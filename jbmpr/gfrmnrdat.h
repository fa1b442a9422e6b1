#pragma once
// The number-series editor: the list of series files (production order
// files of one series each) that the series conversion works through. The
// user names the list file, gives a from-to range of series numbers, lets
// the window collect the matching files of the source directory, edits the
// list and saves it. With the combined-series setting on, saving also builds
// one combined series file in which a share of randomly chosen lines is
// written a second time, marked as re-runs.
//
// List file: one line per grid row, 160 characters: columns 1-80 the grid's
// column 1, columns 81-160 its column 2, each cut to 80 characters and
// filled with blanks.
//
// The modal part goes through a replaceable runner, so tests drive the
// commands without a modal loop.

#include "gdrw.h"
#include "gvardefinition.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class GDataGrid;
class GHLPData;

class GExceptionHandlerGuard;
class GHLPFldList;
class GHLPView;
class GInputReal;
class GMessageBar;
class GPInputVirtual;
class GSoftkey;
class GTextDatei;

class GFRMNrDat;
// Runs the window until it closes; by default its modal loop.
using GFRMNrDatRunner = std::function<void(GFRMNrDat &window)>;
// Installs a runner (an empty one restores the default) and returns the
// runner in force before.
GFRMNrDatRunner SetNrDatRunner(GFRMNrDatRunner runner);

class GFRMNrDat : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCmdHelp = 1;
    static constexpr int kCmdCancel = 4;
    static constexpr int kCmdDelete = 8;
    static constexpr int kCmdSwitch = 10;
    static constexpr int kCmdExecute = 11;
    static constexpr int kCmdFieldText = 101;
    static constexpr int kCmdContextText = 201;
    static constexpr int kCmdUp = 996;
    static constexpr int kCmdDown = 997;
    static constexpr int kCmdEnter = 998;

    // Focus states: the editor lies on field 1, 2 or 3, or the grid has the focus.
    static constexpr int kStateFile = 1;
    static constexpr int kStateFrom = 2;
    static constexpr int kStateTo = 3;
    static constexpr int kStateGrid = 4;

    static constexpr int kGridHelpNumber = 37;
    static constexpr int kColumnWidth = 80;
    static constexpr int kSeriesKeyLength = 4;
    static constexpr int kRerunColumn = 103;

    // The installation setting that switches the combined series file on.
    static QString CombinedSeriesSetting() { return QStringLiteral("combined-series-file"); }

    static const QString &CommandWords();
    static QString SoftkeySet() { return QStringLiteral("NRDAT01"); }

    // Placed at the owner's top and left, 1020 wide and 600 high.
    explicit GFRMNrDat(QWidget *owner = nullptr);
    ~GFRMNrDat() override;

    // Setting it passes it on to the bars, the help list, the grid and the
    // input fields. Not owned.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    // Also the help list's. Not owned.
    GVARDefinition *VarServ() const { return m_varServ; }
    void SetVarServ(GVARDefinition *varServ);
    GDataGrid *LTDG_NrDat() const { return m_grid; }

    // The first activation sets the window up and loads the list; later
    // ones do nothing.
    void Activate();
    // A soft-key command as the bar hands it on.
    void Command(int number);

    void LoadNrFile();
    // Writes the list, builds the combined file when the setting is on and
    // closes the window.
    void SaveNrFile();
    // Adds the files of the source directory whose series key lies in the
    // from-to range.
    void ScanSeriesFiles();
    void BuildSerieFile();
    void DeleteRow();

    // Whether saving builds the combined series file; from the installation
    // setting at construction.
    bool CombinedSeries() const { return m_combinedSeries; }
    void SetCombinedSeries(bool on) { m_combinedSeries = on; }

    int FocusState() const { return m_state; }
    // Field 1 (list file), 2 (from) or 3 (to); null otherwise.
    GPInputVirtual *Input(int object) const;
    GInputReal *Edit() const { return m_edit; }
    GSoftkey *Softkey() const { return m_softkey; }
    GMessageBar *MessageBar() const { return m_msgBar; }
    GHLPFldList &HelpList() { return *m_helpList; }
    // The help viewer of the field and context texts; null before the first.
    GHLPView *TextView() const { return m_textView; }
    int FieldHelpNumber() const { return m_fieldHelpNumber; }
    int ContextHelpNumber() const { return m_contextHelpNumber; }
    // The list file's path: the list directory and the list-file field.
    QString ListFilePath();
    bool Finished() const { return m_finished; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enterField(int object);
    void loadHelp(const GHLPData &help);
    void enterGrid();
    void moveTo(int state);
    void nextPlace(int from);
    void previousPlace();
    void takeEditorText(int state);
    void runFieldHelp();
    void showHelpText(bool context);
    void addGridRow();
    bool rowHoldsText(int row) const;
    void renumberRows();
    void finish(int result);
    QString variable(const QString &name);
    double rerunPercentage();
    void appendReruns(const QStringList &lines, QStringList &combined, double percentage);

    QPointer<GDRW> m_drw;
    QPointer<GVARDefinition> m_varServ;
    GSoftkey *m_softkey = nullptr;
    GMessageBar *m_msgBar = nullptr;
    GHLPFldList *m_helpList = nullptr;
    GHLPView *m_textView = nullptr;
    std::array<GPInputVirtual *, 3> m_inputs{};
    GInputReal *m_edit = nullptr;
    GDataGrid *m_grid = nullptr;
    std::unique_ptr<GTextDatei> m_listFile;
    std::unique_ptr<GExceptionHandlerGuard> m_handler;
    QString m_keyMode;
    int m_state = kStateFrom;
    int m_fieldHelpNumber = 0;
    int m_contextHelpNumber = 0;
    bool m_activated = false;
    bool m_combinedSeries = false;
    bool m_finished = false;
};

// Creates the window with the owner, gives it the reader/writer and the
// variable service, runs it modally and frees it, also when an exception
// passes. 0.
int RunNrDatEditor(QWidget *owner, GDRW *drw, GVARDefinition *varServ);
