#include "reportengine.h"

#include "pagetarget.h"
#include "reportpreview.h"
#include "templateeditor.h"

#include "platform/os/clock.h"
#include "platform/os/filestamp.h"
#include "platform/rtf/codepage.h"
#include "platform/rtf/rtfreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::report {

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr double kMaxDayNumber = 1e9;  // some 2.7 million years
// Millimetres below which two lengths count as equal: sums and quotients of
// lengths such as 4.65 or 18.6 miss their exact value by a few units in the
// last place.
constexpr double kLengthTolerance = 1e-9;

// How many pieces of a length fit into a room, at least one; a piece that
// fits exactly counts although the division falls a hair short of it. A
// tiny piece in a large room gives more than an int holds: the count stops
// at the int range.
int piecesThatFit(double room, double piece)
{
    const double pieces = std::floor((room + kLengthTolerance) / piece);
    return pieces >= 1 ? int(std::min(pieces, double(std::numeric_limits<int>::max()))) : 1;
}

void runPreviewModal(ReportPreview &preview)
{
    preview.exec();
}

void runEditorModal(TemplateEditor &editor)
{
    editor.exec();
}

PreviewRunner &previewRunner()
{
    static PreviewRunner runner = runPreviewModal;
    return runner;
}

EditorRunner &editorRunner()
{
    static EditorRunner runner = runEditorModal;
    return runner;
}

QStringList namesOf(const QList<ReportValue> &values)
{
    QStringList names;
    for (const ReportValue &value : values) {
        if (!names.contains(value.name))
            names.append(value.name);
    }
    return names;
}

}  // namespace

PreviewRunner setPreviewRunner(PreviewRunner runner)
{
    PreviewRunner previous = std::move(previewRunner());
    previewRunner() = runner ? std::move(runner) : PreviewRunner(runPreviewModal);
    return previous;
}

EditorRunner setEditorRunner(EditorRunner runner)
{
    EditorRunner previous = std::move(editorRunner());
    editorRunner() = runner ? std::move(runner) : EditorRunner(runEditorModal);
    return previous;
}

struct ReportEngine::Job {
    int projectType = kProjectNone;
    int option = kPrintToPrinter;
    QString templatePath;
    QString previewDirectory;
    ReportTemplate report;
    std::unique_ptr<PageTarget> target;
    PictureTarget *pictures = nullptr;  // the target, for a preview job
    bool pageOpen = false;  // the page has its header
    double cursor = 0;      // mm from the page top where the next line goes
    int labelSlot = 0;      // labels printed on the page
    QList<ReportValue> lastLabel;  // the variables of the page's last label
};

ReportEngine::ReportEngine(QObject *parent) : QObject(parent)
{
}

ReportEngine::~ReportEngine() = default;

void ReportEngine::defineVariableStart()
{
    m_variables.clear();
}

void ReportEngine::define(QList<ReportValue> &values, ReportValue value)
{
    for (ReportValue &known : values) {
        if (known.name.compare(value.name, m_options.caseSensitiveNames ? Qt::CaseSensitive : Qt::CaseInsensitive)
            == 0) {
            known = std::move(value);
            return;
        }
    }
    values.append(std::move(value));
}

void ReportEngine::defineVariable(const QString &name, const QString &content, ValueType type)
{
    define(m_variables, {name, content, QByteArray(), type});
}

void ReportEngine::defineRichVariable(const QString &name, const QByteArray &richText)
{
    define(m_variables, {name, QString(), richText, ValueType::RichText});
}

void ReportEngine::defineFieldStart()
{
    m_fields.clear();
}

void ReportEngine::defineField(const QString &name, const QString &content, ValueType type)
{
    define(m_fields, {name, content, QByteArray(), type});
}

void ReportEngine::defineRichField(const QString &name, const QByteArray &richText)
{
    define(m_fields, {name, QString(), richText, ValueType::RichText});
}

QString ReportEngine::displayText(const ReportValue &value)
{
    switch (value.type) {
    case ValueType::RichText:
        return platform::rtf::rtfToPlainText(value.raw).trimmed();
    case ValueType::Date: {
        bool ok = false;
        const double day = value.content.toDouble(&ok);
        // Text that is no day number, infinity and numbers beyond any date
        // show as written (converting them to a day count is undefined).
        const QDate date = ok && std::abs(day) < kMaxDayNumber ? kDayZero.addDays(qint64(day)) : QDate();
        return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : value.content;
    }
    case ValueType::Text:
    case ValueType::Number:
    case ValueType::Boolean:
        break;
    }
    return value.content;
}

const ReportValue *ReportEngine::find(const QList<ReportValue> &values, const QString &name) const
{
    const Qt::CaseSensitivity cs = m_options.caseSensitiveNames ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const ReportValue &value : values) {
        if (value.name.compare(name, cs) == 0)
            return &value;
    }
    return nullptr;
}

QString ReportEngine::lookup(const QString &name, bool forLine) const
{
    if (forLine) {
        if (const ReportValue *value = find(m_fields, name))
            return displayText(*value);
        if (!m_options.addVariablesToFields)
            return QString();
    }
    if (const ReportValue *value = find(m_variables, name))
        return displayText(*value);
    if (name.compare(QLatin1String("PAGE"), Qt::CaseInsensitive) == 0)
        return QString::number(m_pageCount);
    if (name.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0)
        return platform::os::today().toString(QStringLiteral("dd.MM.yyyy"));
    return QString();
}

bool ReportEngine::jobRunning() const
{
    return m_job != nullptr;
}

QString ReportEngine::previewFile(const QString &templatePath, const QString &directory)
{
    const QString dir = directory.isEmpty() ? QFileInfo(templatePath).absolutePath() : directory;
    return QDir(dir).filePath(QFileInfo(templatePath).fileName() + QStringLiteral(".preview"));
}

int ReportEngine::printStart(int projectType, const QString &templatePath, int option,
                             const QString &previewDirectory)
{
    if (m_job)
        return kErrJobRunning;
    if (projectType != kProjectLabel && projectType != kProjectList && projectType != kProjectCard)
        return kErrProjectType;
    QFile file(templatePath);
    if (templatePath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return kErrTemplate;
    const std::optional<ReportTemplate> report = parseTemplate(platform::rtf::decodeTextFile(file.readAll()));
    if (!report)
        return kErrTemplateSyntax;
    auto job = std::make_unique<Job>();
    job->projectType = projectType;
    job->option = option == kPrintToPreview ? kPrintToPreview : kPrintToPrinter;
    job->templatePath = templatePath;
    job->previewDirectory = previewDirectory;
    job->report = *report;
    m_job = std::move(job);
    m_pageCount = 0;
    const int answer = openTarget(m_job->option);
    if (answer != kOk)
        m_job.reset();
    return answer;
}

int ReportEngine::openTarget(int option)
{
    const ReportTemplate &report = m_job->report;
    const QPageSize pageSize(QSizeF(report.pageWidth, report.pageHeight), QPageSize::Millimeter);
    if (option == kPrintToPreview) {
        auto pictures = std::make_unique<PictureTarget>();
        m_job->pictures = pictures.get();
        m_job->target = std::move(pictures);
    } else if (!m_printFile.isEmpty()) {
        // Opening the output empties it: a print file that is the template
        // itself (by any name) would destroy the template.
        const std::optional<platform::os::FileStamp> output = platform::os::fileStamp(m_printFile);
        const std::optional<platform::os::FileStamp> source = platform::os::fileStamp(m_job->templatePath);
        if (output && source && output->Device == source->Device && output->Inode == source->Inode)
            return kErrOutput;
        auto file = std::make_unique<QFile>(m_printFile);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
            return kErrOutput;
        auto writer = std::make_unique<QPdfWriter>(file.get());
        writer->setPageSize(pageSize);
        writer->setPageMargins(QMarginsF(0, 0, 0, 0));
        writer->setTitle(QFileInfo(m_job->templatePath).completeBaseName());
        m_job->target = std::make_unique<PagedTarget>(std::move(writer), std::move(file));
    } else {
        if (QPrinterInfo::availablePrinters().isEmpty())
            return kErrNoPrinter;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setFullPage(true);
        printer->setPageSize(pageSize);
        printer->setDocName(QFileInfo(m_job->templatePath).completeBaseName());
        m_job->target = std::make_unique<PagedTarget>(std::move(printer));
    }
    if (!m_job->target->begin())
        return kErrOutput;
    m_pageCount = 1;
    return kOk;
}

double ReportEngine::mm(double value) const
{
    return value * m_job->target->resolution() / 25.4;
}

void ReportEngine::drawBand(const Band &band, double top, double left, bool forLine)
{
    const ReportTemplate &report = m_job->report;
    QPainter &painter = m_job->target->painter();
    const double right = left + (band.kind == BandKind::Label && band.width > 0
                                     ? band.width
                                     : report.pageWidth - report.marginRight - left);
    for (const TextItem &item : band.items) {
        // A text's box runs from its place to the band's right and bottom
        // edges; a text placed on or past an edge has no room in its band
        // and would otherwise be drawn over the next band or label.
        const double boxWidth = right - left - item.x;
        const double boxHeight = band.height - item.y;
        if (boxWidth <= kLengthTolerance || boxHeight <= kLengthTolerance)
            continue;
        const QString text = expandPlaceholders(item.text, [&](const QString &name) { return lookup(name, forLine); });
        if (text.isEmpty())
            continue;
        QFont font(QStringLiteral("DejaVu Sans"));
        // Sizes in points, drawn in device units of the target's resolution.
        font.setPixelSize(std::max(1, int(std::lround((item.size > 0 ? item.size : report.fontSize)
                                                      * m_job->target->resolution() / 72.0))));
        font.setBold(item.bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // Templates are laid out from the left: a value in a right-to-left
        // script keeps its own order but does not turn the line around.
        painter.setLayoutDirection(Qt::LeftToRight);
        const QRectF area(mm(left + item.x), mm(top + item.y), mm(boxWidth), mm(boxHeight));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    }
}

void ReportEngine::beginPage()
{
    Job &job = *m_job;
    const ReportTemplate &report = job.report;
    job.cursor = report.marginTop;
    job.labelSlot = 0;
    if (const Band *header = report.band(BandKind::Header)) {
        drawBand(*header, job.cursor, report.marginLeft, false);
        job.cursor += header->height;
    }
    job.pageOpen = true;
}

void ReportEngine::endPage()
{
    Job &job = *m_job;
    const ReportTemplate &report = job.report;
    if (const Band *footer = report.band(BandKind::Footer)) {
        // A label page ends when the next label comes, with that label's
        // variables defined: the footer shows those of the page's last one.
        const bool labels = job.labelSlot > 0;
        if (labels)
            m_variables.swap(job.lastLabel);
        drawBand(*footer, report.pageHeight - report.marginBottom - footer->height, report.marginLeft, false);
        if (labels)
            m_variables.swap(job.lastLabel);
    }
    job.pageOpen = false;
}

int ReportEngine::print()
{
    if (!m_job)
        return kOk;
    Job &job = *m_job;
    const ReportTemplate &report = job.report;
    if (job.pageOpen && job.projectType == kProjectList) {
        endPage();
        if (!job.target->newPage())
            return kErrOutput;
        ++m_pageCount;
    }
    if (!job.pageOpen)
        beginPage();
    if (job.projectType == kProjectList)
        return kOk;

    // A label or a card: the label band, placed across, then down.
    const Band *label = report.band(BandKind::Label);
    if (!label)
        return kOk;
    const double printableWidth = report.pageWidth - report.marginLeft - report.marginRight;
    const double width = label->width > 0 ? label->width : printableWidth;
    const int across = piecesThatFit(printableWidth, width);
    const Band *footer = report.band(BandKind::Footer);
    const double bottom = report.pageHeight - report.marginBottom - (footer ? footer->height : 0);
    const double headerEnd = job.cursor;
    const int down = piecesThatFit(bottom - headerEnd, label->height);
    if (job.labelSlot >= qint64(across) * down) {
        endPage();
        if (!job.target->newPage())
            return kErrOutput;
        ++m_pageCount;
        beginPage();
    }
    const int row = job.labelSlot / across;
    const int column = job.labelSlot % across;
    drawBand(*label, job.cursor + row * label->height, report.marginLeft + column * width, false);
    ++job.labelSlot;
    job.lastLabel = m_variables;
    return kOk;
}

int ReportEngine::printFields()
{
    if (!m_job)
        return kErrNoJob;
    Job &job = *m_job;
    if (job.projectType != kProjectList)
        return kErrProjectType;
    if (!job.pageOpen)
        beginPage();
    const ReportTemplate &report = job.report;
    const Band *line = report.band(BandKind::Line);
    if (!line)
        return kOk;
    const Band *header = report.band(BandKind::Header);
    const Band *footer = report.band(BandKind::Footer);
    const double bottom = report.pageHeight - report.marginBottom - (footer ? footer->height : 0);
    const double firstLine = report.marginTop + (header ? header->height : 0);
    // A line taller than the whole page goes on an empty page all the same,
    // or no page would ever take it.
    if (job.cursor + line->height > bottom + kLengthTolerance && job.cursor > firstLine)
        return kWarnPageFull;
    drawBand(*line, job.cursor, report.marginLeft, true);
    job.cursor += line->height;
    return kOk;
}

int ReportEngine::printFieldsEnd()
{
    return m_job ? kOk : kErrNoJob;
}

int ReportEngine::printEnd()
{
    if (!m_job)
        return kErrNoJob;
    if (!m_job->pageOpen)
        beginPage();
    endPage();
    const bool finished = m_job->target->finish();
    int answer = finished ? kOk : kErrOutput;
    if (finished && m_job->pictures) {
        const ReportTemplate &report = m_job->report;
        if (!writePreviewFile(previewFile(m_job->templatePath, m_job->previewDirectory),
                              QSizeF(report.pageWidth, report.pageHeight), m_job->pictures->pages()))
            answer = kErrOutput;
    }
    m_job.reset();
    return answer;
}

int ReportEngine::previewDisplay(const QString &templatePath, const QString &directory, QWidget *parent)
{
    QSizeF pageSize;
    QList<QPicture> pages;
    if (!readPreviewFile(previewFile(templatePath, directory), pageSize, pages))
        return kErrOutput;
    ReportPreview preview(parent);
    preview.setWindowTitle(QFileInfo(templatePath).fileName());
    preview.setPages(pageSize, pages);
    previewRunner()(preview);
    return kOk;
}

int ReportEngine::previewDeleteFiles(const QString &templatePath, const QString &directory)
{
    const QString path = previewFile(templatePath, directory);
    if (QFile::exists(path) && !QFile::remove(path))
        return kErrOutput;
    return kOk;
}

ReportTemplate ReportEngine::defaultTemplate(int projectType, const QStringList &variables, const QStringList &fields)
{
    ReportTemplate report;
    Band header{BandKind::Header, 12, 0, {}};
    header.items.append({0, 0, 0, true, QStringLiteral("{DATE}")});
    report.bands.append(header);
    if (projectType == kProjectList) {
        Band line{BandKind::Line, 6, 0, {}};
        const QStringList names = fields.mid(0, 6);
        for (int i = 0; i < names.size(); ++i)
            line.items.append({i * 30.0, 0, 0, false, QLatin1Char('{') + names.at(i) + QLatin1Char('}')});
        report.bands.append(line);
    } else {
        Band label{BandKind::Label, 40, 90, {}};
        const QStringList names = variables.mid(0, 6);
        for (int i = 0; i < names.size(); ++i)
            label.items.append({2, 2 + i * 6.0, 0, false, QLatin1Char('{') + names.at(i) + QLatin1Char('}')});
        report.bands.append(label);
    }
    Band footer{BandKind::Footer, 8, 0, {}};
    footer.items.append({0, 0, 8, false, QStringLiteral("{PAGE}")});
    report.bands.append(footer);
    return report;
}

int ReportEngine::design(int projectType, QWidget *parent, const QString &title, const QString &templatePath)
{
    if (templatePath.isEmpty())
        return kErrTemplate;
    if (projectType != kProjectLabel && projectType != kProjectList && projectType != kProjectCard)
        return kErrProjectType;
    defineVariableStart();
    defineFieldStart();
    m_variablesEvent = DefineEvent();
    m_fieldsEvent = DefineEvent();
    if (m_onDefineVariables)
        m_onDefineVariables(m_variablesEvent);
    if (projectType == kProjectList && m_onDefineFields)
        m_onDefineFields(m_fieldsEvent);
    QStringList variables = namesOf(m_variables);
    QStringList fields = namesOf(m_fields);
    if (m_options.showPredefinedVariables) {
        for (const QString &name : {QStringLiteral("DATE"), QStringLiteral("PAGE")}) {
            if (!variables.contains(name, Qt::CaseInsensitive))
                variables.append(name);
        }
    }
    if (m_options.sortVariables) {
        variables.sort(Qt::CaseInsensitive);
        fields.sort(Qt::CaseInsensitive);
    }
    TemplateEditor editor(parent);
    editor.setWindowTitle(title);
    if (!editor.load(templatePath, projectType, variables, fields))
        return kErrTemplate;
    editorRunner()(editor);
    return kOk;
}

}  // namespace platform::report
