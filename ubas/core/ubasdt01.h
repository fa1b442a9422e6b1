#pragma once
// Field, help and date types of the framework: the help and look records of
// an input field, the conversions between texts, dates and truth values, the
// user, host and drive queries of the start-up, the general-user check and
// the texts of the operating system's input/output error codes.

#include "gtypes.h"
#include "ubasfkt.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The help data of one input field: its help entries, the parameter set that
// holds them (usage code, master, section) and its field-help and
// context-help numbers.
class GHLPData {
public:
    QStringList HlpList;
    QString HlpVerwend;
    QString HlpMaster;
    QString HlpSlave;
    int HlpFldNb = 0;
    int HlpConNb = 0;
};

// The look of an input field. A new record takes the framework colours as
// they stand at that moment (the colour scheme may have changed them).
class GIPImage {
public:
    GIPImage();

    // Copies every look value of the source; a null source changes nothing.
    void CopyImage(const GIPImage *source);

    GColor ClActive;
    GColor ClInActive;
    GColor ClFontActive;
    GColor ClFontInActive;
    bool BsActive = false;    // active control drawn with a border
    bool BsInActive = false;  // inactive control drawn with a border
    bool Frame = false;       // an inactive control keeps a thin frame
    bool AutoSelect = true;
    GColor FrameColor;
    // Free numbers for the user of the look (the data grid keeps a column's
    // first character, last character and length in them).
    int Num1 = 0;
    int Num2 = 0;
    int Num3 = 0;
};

// False only for "FALSE" in any case; every other text, the empty one too, is true.
bool StrToBoolean(const QString &text);

// A date from a text with the separator S: a week ("w", "ww", "ww" S "yyyy",
// "yyyy" S "ww": its Monday), "yyyy" S "mm" S "dd", "dd" S "mm" S "yyyy" or
// "mm" S "dd" (current year). A text of no such form gives an invalid date;
// a fitting text without a valid date or week throws GConvertError. The date
// forms need the format settings' date separator to be S, as the platform's
// date conversion did.
QDate StrToDateSep(const QString &text, const QString &separator);

// The value in one of the layouts 0 to 7 with the given date and time
// separators; any other layout uses the format settings' date order.
QString DateTimeToStrFmt(int layout, const QString &dateSeparator, const QString &timeSeparator,
                         const QDateTime &value);
// A date at midnight as a clock would show it, also on a day whose local
// clock never shows midnight, or nothing of it at all.
QString DateTimeToStrFmt(int layout, const QString &dateSeparator, const QString &timeSeparator, const QDate &date);

// The login name of the process's user; empty when it cannot be had.
QString GetWinUserName();

// Both return true when they failed; errorText then says why.
bool GetLocalHostName(QString &hostName, QString &errorText);
bool GetLocalHostAddress(const QString &hostName, QString &address, QString &errorText);

// The drive of a path: type 0 its drive, type 1 the drive of its network
// form. Paths here have no drive unless they begin with "X:" or a UNC share
// "\\server\share"; other types give an empty text.
QString GetPathDrive(const QString &path, int driveType);

// True when the text is the general-user code. The code is kept as a salted
// hash in the installation setting "general-user-code"; without a usable
// setting there is no general user.
bool IsGeneralUser(const QString &text);
// The same check against a stored hash of the form "sha256:<salt>:<hash>".
bool MatchesGeneralUserCode(const QString &text, const QString &storedHash);
// The stored form of a code, with a fresh random salt (installer, demo).
QString HashGeneralUserCode(const QString &code);

// "I/O Error: " + code + " " + the code's text (nothing behind the blank for
// an unknown code).
QString GetDosErrorText(int code);
// The operating-system error code of the message table for an errno value.
int DosErrorCode(int errnoValue);
