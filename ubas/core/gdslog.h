#pragma once
// The log writer: one record in the application database's log table per
// call, through the record writer. Nothing is written while log writing is
// switched off (G_LOG_WRITE).

#include "gdschangedata.h"
#include "gsearch.h"

#include <QString>
#include <QStringList>

class GDRW;

// The event names the suite writes.
namespace GLogEvent {
inline const QString Start = QStringLiteral("START");
inline const QString End = QStringLiteral("END");
inline const QString Error = QStringLiteral("ERROR");
inline const QString ChangeData = QStringLiteral("CHANGE-DATA");
inline const QString ChangeParam = QStringLiteral("CHANGE-PARAM");
inline const QString ChangeTbAdmin = QStringLiteral("CHANGE-TBADMIN");
inline const QString WriteMixProfile = QStringLiteral("WRITE-MIXPROFILE");
inline const QString DeleteMixProfile = QStringLiteral("DELETE-MIXPROFILE");
inline const QString Msg = QStringLiteral("MSG");
}  // namespace GLogEvent

// The status every caller writes.
inline const QString kLogStatus = QStringLiteral("LOG");

// The text of a changed data field: the old line under "---ALT---", the new
// one under "---NEU---", CR LF line breaks.
QString ChangeDataLogText(const QString &oldLine, const QString &newLine);
// The text of a changed parameter record: alias, table and each key value,
// each followed by ";", then the old KEY=VALUE lines under "---ALT---" and
// the new ones under "---NEU---", each line ended by CR LF.
QString ChangeParamLogText(const QString &alias, const QString &table, const QStringList &keyValues,
                           const QStringList &oldLines, const QStringList &newLines);
// The text of an edited split field: the column heads, then alias, table,
// table code, cell key, old and new value joined by ";".
QString ChangeTbAdminLogText(const QString &alias, const QString &table, const QString &tab,
                             const QString &cellKey, const QString &oldValue, const QString &newValue);

class GDSLog {
public:
    GDSLog();
    GDSLog(const GDSLog &) = delete;
    GDSLog &operator=(const GDSLog &) = delete;

    GDRW *DRW() const { return m_writer.DRW(); }
    void SetDRW(GDRW *drw) { m_writer.SetDRW(drw); }
    GMessageSink *MsgBar() const { return m_writer.MsgBar(); }
    void SetMsgBar(GMessageSink *msgBar) { m_writer.SetMsgBar(msgBar); }

    // The columns of the next record; Port and User empty take G_PORT and
    // G_USERNAME.
    QString Port;
    QString User;
    QString Status;
    QString LogName;
    QStringList LogText;  // lines of the memo; callers may add lines before WriteLog
    QString Appl;
    QString Comp;

    // The time text of the record being written.
    const QString &TimeText() const { return m_timeText; }

    // Writes one record with text as the first line of LogText, then clears
    // the fields. smsgOk when it was written, smsgBlocked when log writing
    // is off, smsgFail when the write failed: the failure is shown in a plain
    // message box and the caller goes on.
    GSearchMsg WriteLog(const QString &status, const QString &logName, const QString &appl, const QString &comp,
                        const QString &text);
    // Empties every field and the record writer's values.
    void Clear();

private:
    bool writeRecord();

    GDSChangeData m_writer;
    QString m_timeText;
};
