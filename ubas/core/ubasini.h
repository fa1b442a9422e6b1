#pragma once
// Start-up configuration: the framework values and SysIniStart, which reads
// the general and the module-group configuration file into them.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;

// The screen area outside the task bar, in pixels.
struct GRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const GRect &, const GRect &) = default;
};

// Framework values set from the configuration files (keys of the same name).
extern QString G_PATH_LOCAL;
extern QString G_PATH_WORK;
extern QString G_PATH_APPL;
extern QString G_PATH_ICO;
extern QString G_LANGUAGE;
extern QString G_INI_APPL;
extern QString G_MSG_ALLG;
extern QString G_MSG_SPEZ;
extern QString G_DB_SYS;
extern QString G_DB_APPL;
extern QString G_DB_ACT;
extern QString G_TAB_SYS;
extern QString G_TAB_APPL;
extern QString G_TAB_ACT;
// 11 places; place 1 is index 0. Places 1 to 3 become TabAct0 to TabAct2.
extern QStringList G_TAB_ACT00;
extern QString G_INI_SYS;
extern QString G_DOC_SYS;
extern QString G_DOC_ACT;
extern QString G_HLP_SYS;
extern QString G_HLP_ACT;
extern QString G_HLP_TB003;
extern QString G_ERR_SYS;
extern int G_SOFT_COUNT;
extern int G_SOFT_COLBTN;
extern int G_SOFT_LEVEL_INI;
extern QString G_MANDANT;
extern bool G_DBG_APLOPTION;
extern bool G_DBG_PRGOPTION;
extern int G_DRIVE_TYP;
extern QString G_GEN_USER;
extern bool G_LOG_WRITE;
extern QString G_NUM_NK;
extern QString DB_HLP_SQL;
extern QString HOL_NAT;
extern QString HOL_NATSTATE;
extern QString HOL_INT;
extern QString HOL_INTSTATE;

// Framework values set by the start-up itself.
extern QString G_USERNAME;
extern QString G_USERGRP;
extern QString G_HOST_NAME;
extern QString G_HOST_ADDR;
extern QString G_PORT;
extern QString G_VERWEND_GEN;
extern QString G_SOFT_STRG;
extern QString G_SOFT_SHIFT;
extern QString G_DATE_SEP;
extern QString G_TIME_SEP;
extern GRect G_WORK_AREA;
// The top-left corner on the desktop of the screen that G_WORK_AREA lies on
// (G_WORK_AREA is in desktop coordinates). The places CenterInWorkArea gives
// are counted from it, as that function does not add the area's own corner.
extern QPoint WorkAreaScreenOrigin;
extern int AbortCode;

// Application and component of change-log records, set by the window before
// it writes.
extern QString G_LOGCAV_NAME;
extern QString G_LOGCOMP_NAME;
// A debug parameter text, offered through the variable service.
extern QString G_DBG_PARAM;

// The start-up variant: the job program's older build keeps the system's
// date and time separators.
enum class GStartupSeparators { Framework, System };

// Reads "..\lib\genere.ggg" and "..\lib\gen" + module group + ".ggg" (relative
// to the current directory) and completes the framework values. A missing
// file shows "ini- File nicht da: " + path and asks the application to end;
// a bad integer value shows a message naming key, value and file and throws
// GStartupError, so the program never runs half set up.
void SysIniStart(QObject *owner, const QString &moduleCode,
                 GStartupSeparators separators = GStartupSeparators::Framework);

// True when the last start-up found a configuration file missing and asked
// the application to end.
bool SysIniTerminateRequested();

// The drive that the last start-up put in front of the configured paths
// ("X:" when the module-group file's path gives none).
QString StartupDrive();

// A text of the program's own in the user's language (G_LANGUAGE): the
// English one for "01", else the German one.
QString InLanguage(const QString &german, const QString &english);
// The failure text of a record operation whose data reader/writer is not active.
QString NotActiveText();
// The conversion failure of a text that is no whole number, in the user's language.
QString NoIntegerText(const QString &text);
// The conversion failure of a text that is no date, in the user's language.
QString NoDateText(const QString &text);

// The message of a table that cannot be opened, in the user's language:
// the table, its alias and the reason the database gave.
QString TableNotOpenedText(const QString &table, const QString &alias, const QString &reason);

// KEY=VALUE lines: 1 for a KEY=VALUE line, 0 for a section line, 2 otherwise.
int GetIniLineType(const QString &line);
// The key part; cutComment 1 cuts it before a "#" that is not its first character.
QString GetIniLineKey(const QString &line, int cutComment);
// The value part, comment and blanks included.
QVariant GetIniLineValue(const QString &line);
