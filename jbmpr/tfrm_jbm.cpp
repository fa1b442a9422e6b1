#include "tfrm_jbm.h"

#include "gapplication.h"
#include "gcaption.h"
#include "gdataconvert.h"
#include "gdrw.h"
#include "gdsreadtab.h"
#include "geditcontrols.h"
#include "gexceptionhandler.h"
#include "gfrmnrdat.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "guiservice.h"
#include "gvardefinition.h"
#include "gwindowstyle.h"
#include "tgdat_erf.h"
#include "ubasdt01.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/os/process.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace {

const QString kJobTable = QStringLiteral("PJ100");
const QString kJobParam = QStringLiteral("JOBPARAM");
// Stands in for a quoted word of a RUN line while the plain words before it
// are expanded: a character of the private use area, in no job line.
const QChar kQuotedWordMark(0xE000);

// The jobs that the programs above this one are running, one a line: the
// process id of the job program that runs it, a blank and the job's name.
// Every program a job line starts and waits for inherits it, so a job
// started again below itself, directly or through other jobs and programs,
// is seen.
const char kRunningJobs[] = "VOXA_RUNNING_JOBS";

// The lines of the list whose job program this process descends from. A
// line of another form, or of a job program that is not above this one (a
// value the environment held from elsewhere), names no running job.
QStringList runningJobsAbove()
{
    QStringList above;
    const QStringList lines = QString::fromUtf8(qgetenv(kRunningJobs)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        bool ok = false;
        const qint64 pid = line.section(QLatin1Char(' '), 0, 0).toLongLong(&ok);
        if (ok && line.contains(QLatin1Char(' ')) && platform::os::isAncestorProcess(pid))
            above.append(line);
    }
    return above;
}

// Sets the list of running jobs for the programs started meanwhile (an
// empty list takes the variable away); the list is as before at the end.
class RunningJobScope {
public:
    explicit RunningJobScope(const QStringList &jobs)
        : m_before(qgetenv(kRunningJobs)), m_had(qEnvironmentVariableIsSet(kRunningJobs))
    {
        if (jobs.isEmpty())
            qunsetenv(kRunningJobs);
        else
            qputenv(kRunningJobs, jobs.join(QLatin1Char('\n')).toUtf8());
    }
    ~RunningJobScope()
    {
        if (m_had)
            qputenv(kRunningJobs, m_before);
        else
            qunsetenv(kRunningJobs);
    }
    RunningJobScope(const RunningJobScope &) = delete;
    RunningJobScope &operator=(const RunningJobScope &) = delete;

private:
    QByteArray m_before;
    bool m_had;
};

bool wholeNumber(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

}  // namespace

TFRM_JBM::TFRM_JBM(const QStringList &arguments, QWidget *parent) : QWidget(parent), m_arguments(arguments)
{
    setObjectName(QStringLiteral("FRM_JBM"));
    resize(697, 464);
    m_exitAction = [] { QCoreApplication::exit(0); };

    // The job program keeps the system's date and time separators.
    SysIniStart(this, QString::fromLatin1(ModuleCode), GStartupSeparators::System);
    GDRW1 = new GDRW(this);
    GDRW1->setObjectName(QStringLiteral("GDRW1"));
    GDRW1->FieldSeparator = QStringLiteral(";");
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &TFRM_JBM::JbmTimerTimer);
    if (SysIniTerminateRequested())
        return;  // the start-up has said why; the program ends
    GDRW1->SetIniNames();
    GDRW1->SetActive(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    CMSG_JBM = new GMessageBar(this);
    CMSG_JBM->setObjectName(QStringLiteral("CMSG_JBM"));
    CMSG_JBM->SetMsgLColor(GCLBLACK);
    CMSG_JBM->SetMPColor(GCLWHITE);
    layout->addWidget(CMSG_JBM);

    m_varServ = new GVARDefinition(this);
    m_varServ->SetDRW(GDRW1);
    m_varServ->SetMsgBar(CMSG_JBM);

    CMSG_JBM->SetDRW(GDRW1);
    CMSG_JBM->ShowDate();
    CMSG_JBM->MSGTxt().ApplName = QStringLiteral("JBM00");

    const QString module = QString::fromLatin1(ModuleCode);
    LoadColourScheme(this, GDRW1, module);
    QString caption;
    BuildWindowCaption(this, GDRW1, module, G_MANDANT, G_USERNAME, G_HOST_NAME, G_PORT, caption);
    setWindowTitle(caption);

    m_varServ->SetVariable(QStringLiteral("$GVXALW0"), StartupDrive());
    m_varServ->SetVariable(QStringLiteral("$GVXAPATH_LOCAL"), G_PATH_LOCAL);
    m_varServ->SetVariable(QStringLiteral("$GVXAPATH_APPL"), G_PATH_APPL);
    // A program argument no VAR line has set is empty, not the service's "0".
    m_varServ->SetVariable(QStringLiteral("$GVXAPROGARG"), QString());

    SetPaletteColor(this, QPalette::Window, GCLWORKBG);
    setAutoFillBackground(true);
}

TFRM_JBM::~TFRM_JBM()
{
    m_timer->stop();
    m_handler.reset();
    GDRW1->SetActive(false);
    m_progParams.Clear();
    m_texts.Clear();
}

void TFRM_JBM::installHandler()
{
    // A new guard on top: the windows the job opened have taken theirs off.
    m_handler.reset();
    m_handler = std::make_unique<GExceptionHandlerGuard>(
        [this](const std::exception &error) { ShowException(error); });
}

void TFRM_JBM::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_activated)
        return;
    // The work runs once the window is on the screen.
    QTimer::singleShot(0, this, &TFRM_JBM::FormActivate);
}

void TFRM_JBM::closeEvent(QCloseEvent *event)
{
    m_closed = true;
    QWidget::closeEvent(event);
}

void TFRM_JBM::FormActivate()
{
    if (m_activated)
        return;
    m_activated = true;
    installHandler();
    try {
        readArguments();
        GParam *type = nullptr;
        bool run = true;
        if (!m_progParams.FindParam(QStringLiteral("PROGTYPE"), QString(), type))
            run = !AskProgParams();
        if (run) {
            GParam *found = nullptr;
            const QString runType =
                m_progParams.FindParam(QStringLiteral("PROGTYPE"), QString(), found) ? found->Value.toString() : QString();
            const QString name = m_progParams.FindParam(QStringLiteral("PROGPARAM1"), QString(), found)
                ? found->Value.toString().trimmed()
                : QString();
            if (runType == QLatin1String("DTC"))
                RunConversion(name);
            else if (runType == QLatin1String("JOB"))
                RunJob(name);
        }
    } catch (const std::exception &error) {
        HandleException(error);
        return;  // the window stays open; the timer is not started
    }
    m_timer->start();
}

void TFRM_JBM::readArguments()
{
    if (m_arguments.size() > 0 && !m_arguments.at(0).isEmpty())
        m_progParams.AddParam(QStringLiteral("PROGTYPE"), QString(), m_arguments.at(0));
    if (m_arguments.size() > 1 && !m_arguments.at(1).isEmpty())
        m_progParams.AddParam(QStringLiteral("PROGPARAM1"), QString(), m_arguments.at(1));
}

bool TFRM_JBM::AskProgParams()
{
    m_progParams.Clear();
    for (const char *name : {"PROGTYPE", "PROGPARAM1", "PROGPARAM2", "PROGPARAM3", "PROGPARAM4", "PROGPARAM5"})
        m_progParams.AddParam(QString::fromLatin1(name), QString(), QString());
    const int result = DatInputDialog(this, GDRW1, m_varServ, QStringLiteral("FLD-JBMPARAM"), m_progParams);
    installHandler();
    return result != 1;
}

void TFRM_JBM::JbmTimerTimer()
{
    m_timer->stop();
    GDRW1->SetActive(false);
    if (m_exitAction)
        m_exitAction();
}

QString TFRM_JBM::ParseJobLine(const QString &line, GParams &params)
{
    if (line.startsWith(QLatin1Char('*')))
        return QStringLiteral("*");
    QString rest = line;
    QString command = CutFirstWord(rest);
    if (command.size() >= 2 && command.startsWith(QLatin1Char('"')) && command.endsWith(QLatin1Char('"')))
        command = command.mid(1, command.size() - 2);
    if (command == QLatin1String("VAR")) {
        // The rest of the line after the blank that ends the word.
        const QString expression = rest.startsWith(QLatin1Char(' ')) ? rest.mid(1) : rest;
        params.AddParam(kJobParam, QString(), expression);
        return command;
    }
    while (!rest.trimmed().isEmpty()) {
        int start = 0;
        int length = 0;
        QString word = GetFirstWord(rest, start, length);
        const QString cut = CutFirstWord(rest);
        // Without a closing quote the rest of the line is the word.
        if (start == 0)
            word = cut.trimmed();
        if (!word.isEmpty())
            params.AddParam(kJobParam, QString(), word);
    }
    return command;
}

void TFRM_JBM::RunJob(const QString &jobName)
{
    PortFixed = 1;
    // An empty name would run the lines of every job.
    if (jobName.isEmpty())
        return;
    // A job that starts itself again, directly or through other jobs, would
    // start programs without end: the inner start runs nothing. The bar says
    // so; a message box would hold up the job that started this program.
    QStringList running = runningJobsAbove();
    const bool again = std::any_of(running.cbegin(), running.cend(), [&](const QString &line) {
        return line.section(QLatin1Char(' '), 1) == jobName;
    });
    if (again) {
        CMSG_JBM->ShowMessageInBar(
            InLanguage(QStringLiteral("Der Job %1 läuft bereits und wird nicht noch einmal gestartet"),
                       QStringLiteral("The job %1 is already running and is not started again"))
                .arg(jobName),
            0, msWarnung);
        return;
    }
    running.append(QString::number(QCoreApplication::applicationPid()) + QLatin1Char(' ') + jobName);
    const RunningJobScope scope(running);
    GDSReadTab reader(this);
    reader.SetDRW(GDRW1);
    GParams params;
    reader.SetTab(kJobTable);
    reader.SetArgument(jobName);
    reader.SetLfdNr(0);
    // Only the named job's rows: a job without rows runs nothing, not the
    // lines of a longer name that begins with it.
    reader.ReadCodeTable(seAppTab, 0);
    while (reader.SrcMsg() == smsgOk && reader.Argument() == jobName) {
        const QString argument = reader.Argument();
        const int lfdNr = reader.LfdNr();
        params.Clear();
        const QString command = ParseJobLine(reader.TabVal().trimmed(), params);
        if (command != QLatin1String("*"))
            dispatch(command, params, argument, lfdNr);
        // A cancel, the window closed or the end of the session: no further
        // line runs. Without the window the program is ending, and the
        // pauses and questions of later lines would no longer wait.
        if (AbortCode == 4 || m_closed || SessionEnding())
            break;
        // The next line is the first one after the kept running number. The
        // lines are read one at a time, so the job may have been edited
        // meanwhile; a successor read, which needs the kept row, would end
        // the job when the line just run was taken out of it.
        reader.SetTab(kJobTable);
        reader.SetArgument(argument);
        reader.SetLfdNr(lfdNr + 1);
        reader.ReadCodeTable(seAppTab, 0);
    }
    reader.SetDRW(nullptr);
    QCoreApplication::processEvents();
}

void TFRM_JBM::dispatch(const QString &command, GParams &params, const QString &jobName, int lineNumber)
{
    if (command == QLatin1String("MSG"))
        CmdMsg(params);
    else if (command == QLatin1String("VAR"))
        CmdVar(params);
    else if (command == QLatin1String("RUN"))
        CmdRun(params);
    else if (command == QLatin1String("STP"))
        CmdStp(jobName, lineNumber);
}

QString TFRM_JBM::parameter(GParams &params, int index) const
{
    const GParam *param = params.Items(index);
    return param ? param->Value.toString() : QString();
}

void TFRM_JBM::CmdMsg(GParams &params)
{
    const QString target = parameter(params, 0);
    if (target == QLatin1String("BAR")) {
        CMSG_JBM->ShowMessageInBar(m_varServ->EvaluateVariables(parameter(params, 1)), 0, msInfo);
    } else if (target == QLatin1String("WIN")) {
        GMSGText message;
        message.SetDRW(GDRW1);
        MsgShowError(message, m_varServ->EvaluateVariables(parameter(params, 1)), 0, msInfo, QString());
    } else if (target == QLatin1String("JBM")) {
        auto text = std::make_unique<GParams>();
        text->AddParam(QStringLiteral("ZEILE"), QString(), parameter(params, 1));
        text->AddParam(QStringLiteral("SPALTE"), QString(), parameter(params, 2));
        text->AddParam(QStringLiteral("TEXT"), QString(), m_varServ->EvaluateVariables(parameter(params, 3)));
        m_texts.AddList(std::move(text));
        if (isVisible())
            repaint();
    }
}

void TFRM_JBM::CmdVar(GParams &params)
{
    m_varServ->EvaluateVariables(parameter(params, 0));
}

void TFRM_JBM::CmdRun(GParams &params)
{
    const QString action = parameter(params, 0);
    const QString programArgument = m_varServ->GetVariable(QStringLiteral("GVXAPROGARG")).toString();
    if (action.isEmpty())
        return;
    if (action == QLatin1String("E05000"))
        RunNrDatEditor(this, GDRW1, m_varServ);
    else if (action == QLatin1String("D01000"))
        RunDataConversion(this, GDRW1, m_varServ, G_PORT, programArgument);
    else if (action == QLatin1String("COPY") || action == QLatin1String("DELETE") || action == QLatin1String("MOVE"))
        return;
    else
        StartProgram(params);
    installHandler();
}

void TFRM_JBM::StartProgram(GParams &params)
{
    // Plain words are expanded together, so that "+" joins a value to the
    // next word. A word that was quoted in the job line is expanded on its
    // own and quoted afterwards: it stays one argument whatever its values
    // hold, and its closing quote cannot become part of a variable's name.
    QString commandLine;
    QString plainWords;
    const auto expandPlainWords = [&] {
        commandLine += m_varServ->EvaluateVariables(plainWords);
        plainWords.clear();
    };
    bool noWait = false;
    for (int i = 0; i < params.Count(); ++i) {
        const QString word = parameter(params, i);
        if (word == QLatin1String("&")) {
            noWait = true;
        } else if (word.contains(QLatin1Char(' ')) || word.contains(QLatin1Char('\t'))) {
            const QString quoted = m_varServ->EvaluateVariables(word);
            if (!plainWords.endsWith(QLatin1String(" +"))) {
                expandPlainWords();
                commandLine += QLatin1Char(' ') + platform::os::quoteArgument(quoted);
                continue;
            }
            // "$NAME + "a b"": the value joins the quoted word, and the
            // joined text is one argument. A mark stands in for the quoted
            // word, so that the "+" has a word to join.
            const QString expanded = m_varServ->EvaluateVariables(plainWords + kQuotedWordMark);
            plainWords.clear();
            QString before = expanded.left(expanded.size() - 1);
            const bool joined = expanded.endsWith(kQuotedWordMark)
                                && !(before.endsWith(QLatin1Char('+'))
                                     && (before.size() == 1 || before.at(before.size() - 2).isSpace()));
            if (!joined) {
                commandLine += before + QLatin1Char(' ') + platform::os::quoteArgument(quoted);
                continue;
            }
            const qsizetype blank = before.lastIndexOf(QLatin1Char(' '));
            const QString lastWord = before.mid(blank + 1);
            before.truncate(blank + 1);
            commandLine += before + platform::os::quoteArgument(lastWord + quoted);
        } else {
            plainWords += QLatin1Char(' ') + word;
        }
    }
    expandPlainWords();
    commandLine = commandLine.trimmed();

    GMSGText &shown = CMSG_JBM->MSGTxt();
    shown.Group = QStringLiteral("M0000");
    shown.Number = 9;
    shown.Status = msNachricht;
    shown.Text = commandLine;
    shown.Values.Clear();
    shown.Values.AddValue(commandLine);
    CMSG_JBM->DisplayMessage();

    // A program not waited for runs beside the job, not below it: neither it
    // nor what it starts later (the start menu, a job that starts itself
    // again for its next round) may find the job still running.
    auto beside = noWait ? std::make_unique<RunningJobScope>(QStringList()) : nullptr;
    const bool started = RunProcess(commandLine, noWait);
    beside.reset();
    if (started)
        return;
    GMSGText failure;
    failure.SetDRW(GDRW1);
    failure.Group = QStringLiteral("M0000");
    failure.Number = 23;
    failure.Status = msNachricht;
    failure.Text = commandLine;
    failure.Values.AddValue(commandLine);
    // The lookup fills the placeholders; a second fill would replace a mark
    // that the command line itself holds.
    failure.GetMessageTexts();
    ShowMessage(failure.Text);
}

void TFRM_JBM::CmdStp(const QString &jobName, int lineNumber)
{
    m_varServ->SetVariable(QStringLiteral("$GVXAJOBARG"), jobName);
    m_varServ->SetVariable(QStringLiteral("$GVXAJOBLINE"), QString::number(lineNumber));
    ShowMessage(m_varServ->EvaluateVariables(GDRW1->GetMsgText(QStringLiteral("M000000035"))));
}

void TFRM_JBM::RunConversion(const QString &profile)
{
    {
        GDataConvert window(this);
        window.SetVarServ(m_varServ);
        if (profile.isEmpty())
            window.Execute(G_PORT);
        else
            window.ExecuteProfile(profile);
    }
    installHandler();
}

void TFRM_JBM::ShowException(const std::exception &error)
{
    show();
    GMSGText message;
    message.SetDRW(GDRW1);
    message.Action = msaSimple;
    message.Status = msNachricht;
    message.Text = QString::fromUtf8(error.what());
    MsgShow(message);
}

void TFRM_JBM::PaintTexts(QPainter &painter)
{
    painter.setBackground(palette().color(QPalette::Window));
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QFontMetrics metrics(painter.font());
    for (int i = 0; i < m_texts.Count(); ++i) {
        GParams *text = m_texts.Items(i);
        GParam *row = text->Items(0);
        GParam *column = text->Items(1);
        GParam *value = text->Items(2);
        int y = 0;
        int x = 0;
        // A text whose place is no whole number is not drawn.
        if (!row || !column || !value || !wholeNumber(row->Value.toString(), y)
            || !wholeNumber(column->Value.toString(), x))
            continue;
        // Nor is one whose place lies beyond the pixel coordinates: it would
        // wrap round onto another place of the window.
        const qint64 left = qint64(x) * kTextGrid;
        const qint64 top = qint64(y) * kTextGrid + metrics.ascent();
        if (left < INT_MIN || left > INT_MAX || top < INT_MIN || top > INT_MAX)
            continue;
        painter.drawText(QPoint(int(left), int(top)), value->Value.toString());
    }
}

void TFRM_JBM::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    PaintTexts(painter);
}
