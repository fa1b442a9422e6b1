#include "gdslog.h"

#include "gdrw.h"
#include "gerrors.h"
#include "guiservice.h"
#include "ubasdt01.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString linesEnded(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + kCrLf;
    return text;
}

}  // namespace

QString ChangeDataLogText(const QString &oldLine, const QString &newLine)
{
    return kCrLf + QStringLiteral("---ALT---") + kCrLf + oldLine + kCrLf + QStringLiteral("---NEU---") + kCrLf
        + newLine + kCrLf;
}

QString ChangeParamLogText(const QString &alias, const QString &table, const QStringList &keyValues,
                           const QStringList &oldLines, const QStringList &newLines)
{
    QString text = alias + QLatin1Char(';') + table + QLatin1Char(';');
    for (const QString &value : keyValues)
        text += value + QLatin1Char(';');
    return text + kCrLf + QStringLiteral("---ALT---") + kCrLf + linesEnded(oldLines) + QStringLiteral("---NEU---")
        + kCrLf + linesEnded(newLines);
}

QString ChangeTbAdminLogText(const QString &alias, const QString &table, const QString &tab,
                             const QString &cellKey, const QString &oldValue, const QString &newValue)
{
    return QStringLiteral("Alias;Table;Tab;Arg;Folgenr;Feld;Alt;Neu") + kCrLf
        + QStringList{alias, table, tab, cellKey, oldValue, newValue}.join(QLatin1Char(';'));
}

GDSLog::GDSLog()
{
    Clear();
}

void GDSLog::Clear()
{
    Port.clear();
    User.clear();
    Status.clear();
    LogName.clear();
    Appl.clear();
    Comp.clear();
    m_timeText.clear();
    LogText.clear();
    m_writer.Clear();
}

GSearchMsg GDSLog::WriteLog(const QString &status, const QString &logName, const QString &appl,
                            const QString &comp, const QString &text)
{
    Status = status;
    LogName = logName;
    Appl = appl;
    Comp = comp;
    LogText.prepend(text);
    GSearchMsg result = smsgBlocked;
    if (G_LOG_WRITE)
        result = writeRecord() ? smsgOk : smsgFail;
    Clear();
    return result;
}

// The memo goes into the row with its other columns, in the same post, so
// it can never land in a row other than its own; the key (an automatic
// number) is left to the table, so every record is a new row.
bool GDSLog::writeRecord()
{
    // A log record is a side note of the operation that writes it: its
    // failure is reported by the result, not through the caller's flag.
    const int callerFlag = G_DB_ERROR;
    QString failure;
    try {
        m_writer.Clear();
        m_writer.SrcKanal = seNo;
        m_writer.DstKanal = seSysErr;
        m_writer.DstAliasName = G_DB_APPL;
        m_writer.DstTabName = G_ERR_SYS.isEmpty() ? QStringLiteral("glog001") : G_ERR_SYS;
        m_writer.DstObject = troTable;
        m_writer.OpenDestination();
        m_writer.FldNames = {QStringLiteral("LOGPORT"),     QStringLiteral("LOGUSER"),
                             QStringLiteral("LOGTIME"),     QStringLiteral("LOGSTATUS"),
                             QStringLiteral("LOGNAME"),     QStringLiteral("LOGAPPLICATION"),
                             QStringLiteral("LOGCOMPONENT"), QStringLiteral("LOGTEXT")};
        if (Port.isEmpty())
            Port = G_PORT;
        // The system's user name is cut to its column: a long name failed
        // every record.
        if (User.isEmpty())
            User = DRW() ? DRW()->FittedToField(SourceChannel(seSysErr), QStringLiteral("LOGUSER"), G_USERNAME)
                         : G_USERNAME;
        const QDateTime now = platform::os::now();
        m_timeText = DateTimeToStrFmt(3, G_DATE_SEP, G_TIME_SEP, now) + QLatin1Char(':') + FormatSecHundredths(now);
        for (const QString &value : {Port, User, m_timeText, Status, LogName, Appl, Comp, linesEnded(LogText)})
            m_writer.FldValues.AddValue(value);
        m_writer.Search.SetSearch(seSysErr, 0, 1, 1, 1, 1);
        // A log record does not wait for the disk; the data it notes do.
        const platform::db::QuickCommits quick(platform::db::Connection::openAliasIfAny(m_writer.DstAliasName));
        if (m_writer.ExecuteChange()) {
            G_DB_ERROR = callerFlag;
            return true;
        }
        failure = G_DB_ERRTEXT;
    } catch (const platform::db::DbError &e) {
        failure = e.message();
    } catch (const GAbort &) {
        G_DB_ERROR = callerFlag;
        throw;
    } catch (const GError &e) {
        failure = e.message();
    }
    ShowMessage(failure);
    m_writer.ErrorState = 0;
    G_DB_ERROR = callerFlag;
    return false;
}
