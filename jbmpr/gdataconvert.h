#pragma once
// The conversion window and engine of the job program. A conversion profile
// (code table "T0180" of the system code table) is an ordered list of
// definitions; each definition ("T0181") names a source and a destination, a
// delimited text file or a database table, with a format code for each side.
// Running a profile opens the two sides of each definition in turn and hands
// them to the conversions the source format code selects
// (gconversiontable.h).
//
// Interactive, the user types a profile name into the one input field and
// runs it with EXECUT as often as wanted; automatic, a given profile runs as
// soon as the window is shown and the window closes itself 100 ms later.
// The modal part goes through a replaceable runner, so tests drive the
// window without a modal loop.

#include "gdrw.h"
#include "gparams.h"
#include "gsearch.h"
#include "gvardefinition.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class GDSLog;
class GDSReadTab;
class GDSReadVonBis;
class GExceptionHandlerGuard;
class GHLPFldList;
class GInputReal;
class GMRKVonBis;
class GMessageBar;
class GPInputVirtual;
class GSoftkey;
class GTextDatei;

class QTimer;

// One side of a definition as the profile gives it: format code, kind ("F"
// delimited text file, "T" database table), path (a directory, or for a
// table the alias) and name (file or table).
struct GConvertSide {
    QString Format;
    QString Kind;
    QString Path;
    QString Name;
};

class GDataConvert;
// Runs a started window until it closes; by default its modal loop.
using GDataConvertRunner = std::function<void(GDataConvert &window)>;
// Installs a runner (an empty one restores the default) and returns the
// runner in force before.
GDataConvertRunner SetDataConvertRunner(GDataConvertRunner runner);

class GDataConvert : public QDialog {
    Q_OBJECT
public:
    static constexpr const char *ModuleCode = "005001";
    static constexpr const char *LogProgram = "001003";
    static constexpr int kCmdHelp = 1;
    static constexpr int kCmdCancel = 4;
    static constexpr int kCmdExecute = 11;
    static constexpr int kCmdEnd = 995;
    static constexpr int kCmdUp = 996;
    static constexpr int kCmdDown = 997;
    static constexpr int kCmdEnter = 998;
    static constexpr int kInputObject = 99;
    static constexpr int kDefinitionNameLength = 35;

    // The 24 command words of the window.
    static const QString &CommandWords();
    static QString SoftkeySet() { return QStringLiteral("TABWR05"); }
    static QString ErrorText() { return QStringLiteral("Fehler bei Konvertieren!"); }

    // Placed at 200, 200, 500 wide and 600 high, with its own data
    // reader/writer configured and active.
    explicit GDataConvert(QWidget *owner = nullptr);
    // Writes the end record while the reader/writer is active.
    ~GDataConvert() override;

    // Setting it passes it on to the bars, the log writer, the marks, the
    // range reader, the help list and the input field. Not owned unless it
    // is the window's own.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    // The variable service; without one the start creates its own. Not owned.
    GVARDefinition *VarServ() const { return m_varServ; }
    void SetVarServ(GVARDefinition *varServ) { m_varServ = varServ; }

    // Makes the instance number G_PORT, starts the window and runs it
    // modally; the modal result.
    int Execute(const QString &instance);
    // Unless the window has started: runs the profile automatically.
    int ExecuteProfile(const QString &profile);
    // The start step: exception handler, start record, variable service,
    // colours, caption, input field and soft keys.
    void FormActivate();
    // The window's activation: its width and colour; interactive the editor
    // lies over the input field, automatic the kept profile runs (once) and
    // the close timer starts.
    void DoActivate();
    // A soft-key command as the bar hands it on.
    void Command(int number);
    // The editor entered the input field: loads its field help.
    void FieldEntered();

    // Runs one profile with fresh text files, then writes the log record
    // and reports errors.
    void StartConvert(const QString &profile);
    // The definitions of the profile, each opened, converted and closed.
    void RunProfile(const QString &profile);
    // Reads both sides of a definition; a missing side keeps its values.
    void ReadDefinition(GDSReadTab &reader, const QString &name);
    // Opens the sides of the current definition and the number-series list.
    void OpenChannels();
    // Closes the source and destination files; errors are ignored.
    void CloseFiles();
    // Reads the parameter file the variable names into the list: "[name]"
    // lines start sections, KEY=VALUE lines become parameters named by
    // their section with the key as group. A missing file is a file error.
    bool ReadParamFile(GParams &list, const QString &variableName);

    // ---- Address formats (gdataconvert_address.cpp) ----
    // The 21 columns of the address CSV, in order.
    static const QStringList &AddressColumns();
    // Organiser comma text (source file) to address CSV (destination file).
    void ConvertSharp();
    // vCard file (source file) to address CSV (destination file).
    void ImportVCards();
    // Adds the values of one vCard property line to the record's fields.
    static void ParseVCardLine(const QString &line, GParams &fields);
    // The address table (source table) to the destination file as LDIF,
    // vCard or phone lists, as the destination format code asks; with a
    // source format code holding "RTFHTM" the documents to HTML pages.
    void ExportAddresses();
    void WriteLdifRecord();
    void WriteVCardRecord();
    void WritePhoneListRecord();
    // The field's value without "(", ")" and "-", a leading "+" as "00".
    QString NormalizePhone(const QString &fieldName);
    // The kind letter of the current address row: its KZTYP, else by
    // PNUMMER ("P", "F", "H", "O" or none).
    QString AddressKind();

    // ---- Production data (gdataconvert_production.cpp) ----
    // Piece records (source file) to the attribute CSV (destination file).
    void ConvertPieces();
    // The attribute CSV (source file) to the destination, its column 29
    // filled from the second file of each series.
    void MergeSeriesValues();
    // The series files of the number-series list, marked for scrap and
    // re-runs, sorted per group and written once more renumbered.
    void ConvertSeries();
    // The quota of every class for the counts of a group's class keys.
    QHash<QString, int> ComputeQuotas(const QHash<QString, int> &counts);
    // Sorts the lines by the columns of the parameter file's SORT section.
    void SortLines(QStringList &lines);
    // Writes the destination again, value 4 of each line its line number,
    // into "lfd" + the destination name.
    void Renumber();

    // ---- Documents to an HTML help project (gdataconvert_html.cpp) ----
    // The current document row to its HTML page in the local "tmp\"
    // directory; the page joins the project's lists.
    void ExportDocumentHtml();
    // The contents, index and project files of the pages so far.
    void WriteHelpProject();
    // The pages and their short descriptions, in document order, for as
    // long as the window lives.
    const QStringList &HelpPages() const { return m_helpPages; }
    const QStringList &HelpTitles() const { return m_helpTitles; }
    // The directory the pages and project files go to.
    static QString HelpDirectory();
    // The profile that runs, or ran last.
    const QString &RunningProfile() const { return m_runningProfile; }

    // ---- What a conversion finds ----
    const QString &DefinitionName() const { return m_definitionName; }
    const GConvertSide &Source() const { return m_source; }
    const GConvertSide &Destination() const { return m_destination; }
    // The open text files of a run; null outside a run. The number-series
    // list is open only when one is set.
    GTextDatei *SourceFile() const { return m_sourceFile.get(); }
    GTextDatei *DestinationFile() const { return m_destinationFile.get(); }
    GTextDatei *NrDatFile() const { return m_nrDatFile.get(); }
    // The searches of the table channels of a side of kind "T".
    GSearch &SourceSearch() { return m_sourceSearch; }
    GSearch &DestinationSearch() { return m_destinationSearch; }
    GMessageBar *MessageBar() const { return m_msgBar; }
    GDSLog &Log() { return *m_log; }
    GMRKVonBis &Marks() { return *m_marks; }
    GDSReadVonBis &RangeReader() { return *m_rangeReader; }
    QStringList &Strings1() { return m_strings1; }
    QStringList &Strings2() { return m_strings2; }
    GParams &Params() { return m_params; }
    bool ErrorFlag() const { return m_errorFlag; }
    void SetErrorFlag(bool on) { m_errorFlag = on; }

    // ---- The window ----
    bool Automatic() const { return m_automatic; }
    bool Started() const { return m_started; }
    const QString &Profile() const { return m_profile; }
    QTimer *CloseTimer() const { return m_timer; }
    GSoftkey *Softkey() const { return m_softkey; }
    GPInputVirtual *InputField() const { return m_input; }
    GInputReal *Edit() const { return m_edit; }
    GHLPFldList &HelpList() { return *m_helpList; }
    // Whether a take-over or a close ended the window.
    bool Finished() const { return m_finished; }
    // The window's close box closes it as End does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish(int result);
    void layEditor();
    void runFieldHelp();
    void writeLog(const QString &event, const QString &component, const QString &text);
    void openSide(const GConvertSide &side, GSource source, GSearch &search, std::unique_ptr<GTextDatei> &file,
                  const QString &announce, bool destination);
    bool readSide(GDSReadTab &reader, const QString &name, const QString &suffix, GConvertSide &side);
    QString sourceField(const QString &name);
    QString paramValue(const QString &section, const QString &key, const QString &fallback);
    void showRecord(const QString &text);
    // Writes one record of an address file, its values separated by ";";
    // a record with a value that holds the separator is logged as a fault
    // (the names, by position, name its field) and not written.
    bool writeAddressRecord(const QStringList &record, const QStringList &names);

    GDRW *m_ownDrw = nullptr;  // a child of the window
    QPointer<GDRW> m_drw;
    QPointer<GVARDefinition> m_varServ;
    GVARDefinition *m_ownVarServ = nullptr;  // a child of the window
    GSoftkey *m_softkey = nullptr;
    GMessageBar *m_msgBar = nullptr;
    std::unique_ptr<GDSLog> m_log;
    GHLPFldList *m_helpList = nullptr;
    GPInputVirtual *m_input = nullptr;
    GInputReal *m_edit = nullptr;
    GMRKVonBis *m_marks = nullptr;
    GDSReadVonBis *m_rangeReader = nullptr;
    QTimer *m_timer = nullptr;
    std::unique_ptr<GExceptionHandlerGuard> m_handler;

    // A run's files, held from its start to its end (none between runs).
    std::unique_ptr<GTextDatei> m_sourceFile;
    std::unique_ptr<GTextDatei> m_destinationFile;
    std::unique_ptr<GTextDatei> m_nrDatFile;
    GSearch m_sourceSearch;
    GSearch m_destinationSearch;
    QStringList m_strings1;
    QStringList m_strings2;
    GParams m_params;

    QString m_definitionName;
    GConvertSide m_source;
    GConvertSide m_destination;
    QString m_profile;
    QString m_keyMode;
    QString m_runningProfile;
    QStringList m_helpPages;
    QStringList m_helpTitles;
    // Of the address export run.
    int m_phoneCount = 0;
    QString m_ldifStamp;
    QString m_language;

    bool m_errorFlag = false;
    bool m_automatic = false;
    bool m_started = false;
    bool m_automaticRun = false;
    bool m_finished = false;
};

// The path of a "PDI00" path code (columns 1-80 of its row, trailing blanks
// removed); the code itself when it has no row, and an empty code as it is.
QString LookupPathCode(GDSReadTab &reader, const QString &code);

// Creates the window with the owner, gives it the reader/writer (it keeps its
// own when none is given) and the variable service and runs the named
// profile, or interactively with the instance number when the name is empty;
// frees the window afterwards, also when an exception passes. 0.
int RunDataConversion(QWidget *owner, GDRW *drw, GVARDefinition *varServ, const QString &instance,
                      const QString &profile);

// The lines of an open text file one at a time, to its end. A line ends at
// CR LF, LF or a CR of its own, so files of any line end give their records;
// the empty line that an empty file, or a final line break, reads last is
// none. A conversion walks its source with it, so a file of any size is
// read with one line in memory.
class TextLineReader {
public:
    explicit TextLineReader(GTextDatei &file) : m_file(file) {}
    // The next line; false when the file has none left.
    bool Next(QString &line);

private:
    GTextDatei &m_file;
    QStringList m_parts;
    qsizetype m_next = 0;
    bool m_end = false;
};

// Every line of an open text file, as TextLineReader gives them.
QStringList ReadTextLines(GTextDatei &file);

// Writes the lines as the named file, which they replace once every line is
// out (the text file's rewrite): a write that fails (a full disk, a line the
// file cannot hold) leaves the file as it was, not half of the new lines. A
// name that is a link stays one: the file it names is replaced and keeps its
// rights. Errors are the text file's (its box, then the silent abort).
void ReplaceTextLines(const QString &fileName, const QStringList &lines);

// Mode 0 turns every "," into "."; mode 1 every "." into ",".
QString SwapDecimalSeparator(int mode, const QString &text);
