#pragma once
// The report engine: a caller defines variables (for the whole page, the
// labels and cards) and fields (for the lines of a list) by name, content
// and type, starts a print job for a template, and asks for labels, pages
// and list lines one call at a time; the engine lays out the template's
// bands with QPainter on a PDF file, a printer or the preview, shows the
// preview and opens the template editor.
//
// Every call answers 0 or one of the codes below. A list line that does not
// fit on the page answers kWarnPageFull and is not printed: the caller asks
// for a new page (print) and hands the line again.

#include "reporttemplate.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace platform::report {

class PageTarget;
class ReportPreview;
class TemplateEditor;

// The variable types, as codes the templates' callers have always used.
enum class ValueType : quint32 {
    Text = 0x10000000,
    Number = 0x08000000,
    Date = 0x04000002,  // a day number (days after 30 December 1899) in text form
    Boolean = 0x02000000,
    RichText = 0x01000000,  // the content is the raw rich-text bytes
};

// The object type of a print job.
enum ProjectType { kProjectNone = 0, kProjectLabel = 1, kProjectList = 2, kProjectCard = 3 };

// Print options.
inline constexpr int kPrintToPrinter = 256;
inline constexpr int kPrintToPreview = 512;

// Answers.
inline constexpr int kOk = 0;
inline constexpr int kErrNoJob = -1;           // the call needs a started print job
inline constexpr int kErrCancelled = -4;       // the user broke off
inline constexpr int kErrNoPrinter = -10;      // no printer is installed
inline constexpr int kErrOutput = -11;         // the output or preview file cannot be written or read
inline constexpr int kErrProjectType = -20;    // no label, list or card job
inline constexpr int kErrTemplate = -22;       // the template cannot be read
inline constexpr int kErrTemplateSyntax = -23; // the template is no template
inline constexpr int kErrJobRunning = -25;     // a print job is already running
inline constexpr int kWarnPageFull = -998;     // the line did not fit: new page, then again

struct ReportValue {
    QString name;
    QString content;
    QByteArray raw;  // rich text
    ValueType type = ValueType::Text;
};

// What the designer asks of its caller's define handlers: the values of as
// many sample records as the caller likes, then the progress and whether
// the last record was given.
struct DefineEvent {
    bool designMode = true;
    int progress = 0;
    bool lastRecord = false;
};

struct EngineOptions {
    bool addVariablesToFields = false;  // list lines see the variables too
    bool caseSensitiveNames = true;
    bool showPredefinedVariables = false;  // the editor lists PAGE and DATE
    bool sortVariables = false;            // the editor lists names sorted
};

class ReportEngine : public QObject {
    Q_OBJECT
public:
    explicit ReportEngine(QObject *parent = nullptr);
    ~ReportEngine() override;

    EngineOptions &options() { return m_options; }
    const EngineOptions &options() const { return m_options; }

    // Printing goes to this PDF file instead of the printer; empty: the
    // system's default printer.
    const QString &printFile() const { return m_printFile; }
    void setPrintFile(const QString &path) { m_printFile = path; }

    void defineVariableStart();
    void defineVariable(const QString &name, const QString &content, ValueType type = ValueType::Text);
    void defineRichVariable(const QString &name, const QByteArray &richText);
    void defineFieldStart();
    void defineField(const QString &name, const QString &content, ValueType type = ValueType::Text);
    void defineRichField(const QString &name, const QByteArray &richText);

    // The values defined so far, in order of definition.
    const QList<ReportValue> &variables() const { return m_variables; }
    const QList<ReportValue> &fields() const { return m_fields; }

    // Reads the template and opens the output: kPrintToPrinter prints (to
    // printFile when set), kPrintToPreview records pages for the preview
    // file in previewDirectory.
    int printStart(int projectType, const QString &templatePath, int option, const QString &previewDirectory);
    // List: starts the first page, or the next one. Label and card: prints
    // one with the variables. Outside a job nothing is printed.
    int print();
    // List: one line with the fields.
    int printFields();
    int printFieldsEnd();
    // Ends the last page; a preview job writes its file.
    int printEnd();
    bool jobRunning() const;
    // Pages finished or begun by the job running or the last one.
    int pageCount() const { return m_pageCount; }

    // The preview file of a template in a directory.
    static QString previewFile(const QString &templatePath, const QString &directory);
    // Shows the preview file of the template (modal, through the runner).
    int previewDisplay(const QString &templatePath, const QString &directory, QWidget *parent);
    int previewDeleteFiles(const QString &templatePath, const QString &directory);

    // The designer: asks the define handlers for sample values (design
    // mode), then opens the template editor on the template (a missing file
    // starts from a template made of the names defined).
    using DefineHandler = std::function<void(DefineEvent &event)>;
    void setDefineVariablesHandler(DefineHandler handler) { m_onDefineVariables = std::move(handler); }
    void setDefineFieldsHandler(DefineHandler handler) { m_onDefineFields = std::move(handler); }
    int design(int projectType, QWidget *parent, const QString &title, const QString &templatePath);
    // The progress and last-record answer of the define events of the last design.
    const DefineEvent &lastVariablesEvent() const { return m_variablesEvent; }
    const DefineEvent &lastFieldsEvent() const { return m_fieldsEvent; }

    // A template for a job type made of the names given.
    static ReportTemplate defaultTemplate(int projectType, const QStringList &variables, const QStringList &fields);
    // The shown text of a value.
    static QString displayText(const ReportValue &value);

private:
    struct Job;

    QString lookup(const QString &name, bool forLine) const;
    const ReportValue *find(const QList<ReportValue> &values, const QString &name) const;
    void define(QList<ReportValue> &values, ReportValue value);
    int openTarget(int option);
    void beginPage();
    void endPage();
    void drawBand(const Band &band, double top, double left, bool forLine);
    double mm(double value) const;

    EngineOptions m_options;
    QString m_printFile;
    QList<ReportValue> m_variables;
    QList<ReportValue> m_fields;
    std::unique_ptr<Job> m_job;
    int m_pageCount = 0;
    DefineHandler m_onDefineVariables;
    DefineHandler m_onDefineFields;
    DefineEvent m_variablesEvent;
    DefineEvent m_fieldsEvent;
};

// Runs a prepared preview or editor until it closes; by default its modal
// loop. Setting an empty runner restores the default; the runner in force
// before is returned.
using PreviewRunner = std::function<void(ReportPreview &preview)>;
PreviewRunner setPreviewRunner(PreviewRunner runner);
using EditorRunner = std::function<void(TemplateEditor &editor)>;
EditorRunner setEditorRunner(EditorRunner runner);

}  // namespace platform::report
