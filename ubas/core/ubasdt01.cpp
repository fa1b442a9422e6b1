#include "ubasdt01.h"

#include "gerrors.h"
#include "ubasini.h"
#include "gformatsettings.h"
#include "gsystemcolours.h"

#include "platform/os/clock.h"
#include "platform/os/registryfile.h"
#include "platform/os/system.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <iterator>

// ---- Look record ------------------------------------------------------------

// The inactive background and the frame are the system's button-face and
// button-shadow colours, not the framework colours of those names: the
// framework's GCLBTNSHADOW ($000010) would draw the frame nearly black.
GIPImage::GIPImage()
    : ClActive(GCLWORKACT),
      ClInActive(SystemButtonFace()),
      ClFontActive(GCLFONTINPUTACTIVE),
      ClFontInActive(GCLFONTINPUTINACTIVE),
      FrameColor(SystemButtonShadow())
{
}

void GIPImage::CopyImage(const GIPImage *source)
{
    if (source && source != this)
        *this = *source;
}

// ---- Truth values -----------------------------------------------------------

bool StrToBoolean(const QString &text)
{
    return text.toUpper() != QLatin1String("FALSE");
}

// ---- Dates --------------------------------------------------------------------

namespace {

// Day of week 1 Sunday to 7 Saturday.
int weekDay(const QDate &date)
{
    return date.dayOfWeek() % 7 + 1;
}

// The year of the Thursday of today's week: the year a week number belongs to.
int currentWeekYear()
{
    const QDate today = platform::os::today();
    return today.addDays((8 - weekDay(today)) % 7 - 3).year();
}

// A number written with digits only (leading blanks allowed); -1 otherwise.
int digitsValue(const QString &part, int *digitCount = nullptr)
{
    qsizetype from = 0;
    while (from < part.size() && part.at(from) == QLatin1Char(' '))
        ++from;
    if (from == part.size())
        return -1;
    int value = 0;
    for (qsizetype i = from; i < part.size(); ++i) {
        const QChar c = part.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || value > 99999)
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    if (digitCount)
        *digitCount = int(part.size() - from);
    return value;
}

bool separatorAt(const QString &text, qsizetype position, const QString &separator)
{
    return !separator.isEmpty() && QStringView(text).mid(position, separator.size()) == separator;
}

// The conversion failure of a text that is no week, in the user's language.
QString noWeekText(const QString &text)
{
    return InLanguage(QStringLiteral("'%1' ist keine gültige Woche"), QStringLiteral("'%1' is not a valid week")).arg(text);
}

// The Monday of an ISO week.
QDate mondayOfWeek(const QString &text, int year, int week)
{
    const QDate january1(year, 1, 1);
    if (!january1.isValid())
        throw GConvertError(noWeekText(text));
    const int weeksInYear = QDate(year, 12, 28).weekNumber();
    if (week < 1 || week > weeksInYear)
        throw GConvertError(InLanguage(QStringLiteral("Die Woche %1 gibt es im Jahr %2 nicht"),
                                       QStringLiteral("Week %1 does not exist in %2"))
                                .arg(week)
                                .arg(year));
    return january1.addDays(3 + 7 * (week - 1) - (weekDay(january1) + 1) % 7);
}

QDate weekToDate(const QString &text, const QString &separator)
{
    QString weekPart = text;
    QString yearPart;
    if (text.size() == 7) {
        if (separatorAt(text, 2, separator)) {
            weekPart = text.left(2);
            yearPart = text.mid(3);
        } else if (separatorAt(text, 4, separator)) {
            yearPart = text.left(4);
            weekPart = text.mid(5);
        } else {
            return {};
        }
    }
    const int week = digitsValue(weekPart);
    const int year = yearPart.isEmpty() ? currentWeekYear() : digitsValue(yearPart);
    if (week < 0 || year < 0)
        throw GConvertError(noWeekText(text));
    return mondayOfWeek(text, year, week);
}

// What the platform's date conversion made of "year S month S day": numbers
// of one or more digits; a year of at most two digits lies in the current
// century.
QDate partsToDate(const QString &text, const QString &yearPart, const QString &monthPart,
                  const QString &dayPart)
{
    const auto invalid = [&text] {
        return GConvertError(NoDateText(text));
    };
    int yearDigits = 0;
    int year = digitsValue(yearPart, &yearDigits);
    const int month = digitsValue(monthPart);
    const int day = digitsValue(dayPart);
    if (year < 0 || month < 0 || day < 0)
        throw invalid();
    if (yearDigits <= 2)
        year += platform::os::today().year() / 100 * 100;
    const QDate date(year, month, day);
    if (!date.isValid())
        throw invalid();
    return date;
}

}  // namespace

QDate StrToDateSep(const QString &text, const QString &separator)
{
    const qsizetype length = text.size();
    if (length == 1 || length == 2 || length == 7)
        return weekToDate(text, separator);

    const qsizetype s = separator.size();
    QString year;
    QString month;
    QString day;
    if (separatorAt(text, 4, separator)) {
        year = text.left(4);
        month = text.mid(4 + s, 2);
        day = text.mid(4 + s + 2 + s, 2);
    } else if (length > 5 && separatorAt(text, 2, separator)) {
        day = text.left(2);
        month = text.mid(2 + s, 2);
        year = text.mid(2 + s + 2 + s, 4);
    } else if (length == 5) {
        month = text.left(2);
        day = text.mid(2 + s, 2);
        year = QString::number(currentWeekYear());
    } else {
        return {};
    }
    // The platform's conversion read the parts at its own date separator, so
    // a separator other than that one never converted.
    if (separator != QString(formatSettings().dateSeparator))
        throw GConvertError(NoDateText(text));
    return partsToDate(text, year, month, day);
}

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString fourDigits(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// The suite's first language is German, so the long day name is German.
QString germanDayName(const QDate &date)
{
    static const char *const names[] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                        "Freitag", "Samstag",  "Sonntag"};
    return QString::fromLatin1(names[date.dayOfWeek() - 1]);
}

QString platformDate(const QDate &date)
{
    const GFormatSettings &settings = formatSettings();
    QStringList parts;
    for (const QChar c : settings.shortDateOrder) {
        if (c == QLatin1Char('d'))
            parts.append(twoDigits(date.day()));
        else if (c == QLatin1Char('m'))
            parts.append(twoDigits(date.month()));
        else if (c == QLatin1Char('y'))
            parts.append(fourDigits(date.year()));
    }
    return parts.join(settings.dateSeparator);
}

QString dateTimeText(int layout, const QString &dateSeparator, const QString &timeSeparator, const QDate &date,
                     const QTime &time)
{
    const QString &d = dateSeparator;
    const QString hhmm = twoDigits(time.hour()) + timeSeparator + twoDigits(time.minute());
    const QString ymd = fourDigits(date.year()) + d + twoDigits(date.month()) + d + twoDigits(date.day());
    const QString dmy = twoDigits(date.day()) + d + twoDigits(date.month()) + d + fourDigits(date.year());
    switch (layout) {
    case 0:
        return (twoDigits(date.month()) + d + twoDigits(date.day()) + d + twoDigits(date.year() % 100)
                + QLatin1Char(' ') + hhmm)
            .left(14);
    case 1:
    case 7:
        return dmy.left(10);
    case 2:
        return germanDayName(date).left(4);
    case 3:
        return (ymd + QLatin1Char(' ') + hhmm).left(16);
    case 4:
        return ymd.left(10);
    case 5:
        return hhmm.left(5);
    case 6:
        return (twoDigits(date.month()) + d + twoDigits(date.day())).left(5);
    default:
        return platformDate(date).left(16);
    }
}

}  // namespace

QString DateTimeToStrFmt(int layout, const QString &dateSeparator, const QString &timeSeparator,
                         const QDateTime &value)
{
    if (!value.isValid())
        return {};
    return dateTimeText(layout, dateSeparator, timeSeparator, value.date(), value.time());
}

QString DateTimeToStrFmt(int layout, const QString &dateSeparator, const QString &timeSeparator, const QDate &date)
{
    if (!date.isValid())
        return {};
    return dateTimeText(layout, dateSeparator, timeSeparator, date, QTime(0, 0));
}

// ---- User and host -----------------------------------------------------------

QString GetWinUserName()
{
    // The system call answered into 253 characters including the final zero.
    const QString name = platform::os::userName();
    return name.size() > 252 ? QString() : name;
}

bool GetLocalHostName(QString &hostName, QString &errorText)
{
    const std::optional<QString> name = platform::os::hostName();
    if (name && name->size() <= 254) {
        hostName = *name;
        return false;
    }
    hostName = QStringLiteral("LOCALPC");
    errorText = QStringLiteral("WinSocket down");
    return true;
}

bool GetLocalHostAddress(const QString &hostName, QString &address, QString &errorText)
{
    if (!platform::os::hostName()) {
        errorText = QStringLiteral("WinSocket down");
        return true;
    }
    address = platform::os::hostAddress(hostName);
    return false;
}

// ---- Drives ----------------------------------------------------------------

namespace {

// "X:" at the start, or the UNC share "\\server\share"; else empty.
QString leadingDrive(const QString &path)
{
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter()
        && path.at(0).unicode() < 128)
        return path.left(2);
    if (!path.startsWith(QLatin1String("\\\\")))
        return {};
    const qsizetype serverEnd = path.indexOf(QLatin1Char('\\'), 2);
    if (serverEnd < 0 || serverEnd == 2)
        return {};
    const qsizetype shareEnd = path.indexOf(QLatin1Char('\\'), serverEnd + 1);
    return shareEnd < 0 ? path : path.left(shareEnd);
}

}  // namespace

QString GetPathDrive(const QString &path, int driveType)
{
    // The full form of a path without drive has none either: the current
    // directory has no drive here.
    if (driveType == 0 || driveType == 1)
        return leadingDrive(path);
    return {};
}

// ---- General user --------------------------------------------------------------

namespace {

QByteArray strictHex(const QString &text)
{
    if (text.isEmpty() || text.size() % 2 != 0)
        return {};
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!hex)
            return {};
    }
    return QByteArray::fromHex(text.toLatin1());
}

QByteArray codeHash(const QByteArray &salt, const QString &code)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(code.toUtf8());
    return hash.result();
}

bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

}  // namespace

bool MatchesGeneralUserCode(const QString &text, const QString &storedHash)
{
    if (text.isEmpty())
        return false;
    const QStringList parts = storedHash.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 3 || parts.at(0) != QLatin1String("sha256"))
        return false;
    const QByteArray salt = strictHex(parts.at(1));
    const QByteArray expected = strictHex(parts.at(2));
    if (salt.isEmpty() || expected.size() != 32)
        return false;
    return equalInConstantTime(codeHash(salt, text), expected);
}

bool IsGeneralUser(const QString &text)
{
    return MatchesGeneralUserCode(
        text, platform::os::registry().settings.value(QStringLiteral("general-user-code")));
}

QString HashGeneralUserCode(const QString &code)
{
    quint32 random[4];
    QRandomGenerator::system()->fillRange(random);
    const QByteArray salt(reinterpret_cast<const char *>(random), sizeof random);
    return QStringLiteral("sha256:") + QString::fromLatin1(salt.toHex()) + QLatin1Char(':')
        + QString::fromLatin1(codeHash(salt, code).toHex());
}

// ---- Error texts -------------------------------------------------------------

namespace {

struct ErrorText {
    int code;
    const char *text;
};

// The texts of the message table, by code. Many texts from code 30 on begin
// with a blank, which then follows the blank of the result.
constexpr ErrorText errorTexts[] = {
    {1, "Invalid Function"},
    {2, "File Not Found"},
    {3, "Path Not Found"},
    {4, "Cannot Open File -- Too Many Files Open"},
    {5, "Access Denied"},
    {6, "Invalid Handle"},
    {7, "Memory Control Blocks Destroyed"},
    {8, "Insufficient Memory"},
    {9, "Invalid Memory Block Address"},
    {10, "Invalid Environment"},
    {11, "Invalid Program Format"},
    {12, "Invalid Access Code"},
    {13, "Invalid Data"},
    {14, "Not Enough Storage to Complete the Operation"},
    {15, "Invalid Drive Specified"},
    {16, "Cannot Remove the Current Directory"},
    {17, "Cannot Move the File to a Different Disk Drive"},
    {18, "No More Files"},
    {19, "Disk Write Protected"},
    {20, "Device Not Found"},
    {21, "Device Not Ready"},
    {22, "Device Does Not Recognise the Command"},
    {23, "Data Error (Cyclic Redundancy Check)"},
    {24, "Bad Request Structure Length"},
    {25, "Seek Error"},
    {26, "Unknown Media Type"},
    {27, "Sector Not Found"},
    {28, "Printer Out of Paper"},
    {29, "Write Fault"},
    {30, " Read Fault"},
    {31, " General Failure"},
    {32, "Cannot Access File -- Already in Use"},
    {33, "Cannot Access File -- Locked"},
    {34, " Wrong Disk in Drive"},
    {36, " Too Many Files Opened for Sharing"},
    {38, "End of File (EOF)"},
    {39, "Disk Full"},
    {50, " Request Not Supported"},
    {51, " Remote Computer Not Listening"},
    {52, " Duplicate Name on the Network"},
    {53, " Network Path Not Found"},
    {54, " Network Busy"},
    {55, " Network Device No Longer Available"},
    {56, " Network Command Limit Reached"},
    {57, " Network Adapter Hardware Error"},
    {58, " Server Cannot Perform the Requested Operation"},
    {59, " Unexpected Network Error"},
    {60, " Incompatible Remote Adapter"},
    {61, " Printer Queue Full"},
    {62, " No Space on the Server for the Print File"},
    {63, " Print File Deleted"},
    {64, " Network Name Deleted"},
    {65, " Network Access Denied"},
    {66, " Wrong Network Resource Type"},
    {67, " Network Name Not Found"},
    {68, " Network Name Limit Exceeded"},
    {69, " Network Session Limit Exceeded"},
    {70, " Remote Server Paused"},
    {71, " Network Request Not Accepted"},
    {72, " Print or Disk Redirection Paused"},
    {80, " File Exists"},
    {82, " Cannot Make Directory Entry"},
    {83, " Fail on Interrupt 24"},
    {84, " Too Many Redirections"},
    {85, " Duplicate Redirection"},
    {86, " Invalid Password"},
    {87, " Invalid Parameter"},
    {88, " Network Write Fault"},
    {89, " No Process Slots Available"},
    {100, " Cannot Create Another System Semaphore"},
    {101, " Exclusive Semaphore Owned by Another Process"},
    {102, " Semaphore Set and Cannot Be Closed"},
    {103, " Semaphore Cannot Be Set Again"},
    {104, " Exclusive Semaphore Requested at Interrupt Time"},
    {105, " Previous Owner of the Semaphore Has Ended"},
    {106, " Insert the Disk for the Drive"},
    {107, " Program Stopped -- Alternate Disk Not Inserted"},
    {108, " Disk in Use or Locked by Another Process"},
    {109, " Pipe Ended"},
    {110, " Cannot Open the Device or File"},
    {111, " File Name Too Long"},
    {112, " Not Enough Space on the Disk"},
    {113, " No More Internal File Identifiers"},
    {114, " Invalid Target Internal File Identifier"},
    {117, " Invalid Device Control Call"},
    {118, " Invalid Verify-on-Write Setting"},
    {119, " Command Not Supported by the System"},
    {120, " Function Not Supported on This System"},
    {121, " Semaphore Time-out Expired"},
    {122, " Data Area Too Small"},
    {123, " Invalid File Name, Directory Name or Volume Label"},
    {124, " Invalid System Call Level"},
    {125, " Disk Has No Volume Label"},
    {126, " Module Not Found"},
    {127, " Procedure Not Found"},
    {128, " No Child Processes to Wait For"},
    {129, " Application Cannot Run in This Mode"},
    {130, " File Handle Used on an Open Disk Partition"},
    {131, " File Pointer Moved Before the Start of the File"},
    {132, " File Pointer Cannot Be Set on This Device or File"},
    {133, " Drive Holds Joined Drives -- JOIN or SUBST Not Possible"},
    {134, " Drive Already Joined"},
    {135, " Drive Already Substituted"},
    {136, " Drive Not Joined"},
    {137, " Drive Not Substituted"},
    {138, " Cannot Join to a Joined Drive"},
    {139, " Cannot Substitute to a Substituted Drive"},
    {140, " Cannot Join to a Substituted Drive"},
    {141, " Cannot Substitute to a Joined Drive"},
    {142, " Drive Busy -- Cannot Join or Substitute Now"},
    {143, " Cannot Join or Substitute to a Directory on the Same Drive"},
    {144, " Directory Is Not a Subdirectory of the Root Directory"},
    {145, " Directory Not Empty"},
    {146, " Path Already Used in a Substitution"},
    {147, " Path Already Used in a Join"},
    {148, " Path Busy"},
    {149, " Drive Whose Directory Is a Substitution Target"},
    {150, " System Trace Information Not Specified"},
    {151, " Wrong Number of Semaphore Events"},
    {152, " Too Many Semaphore Waits"},
    {153, " Invalid Semaphore List"},
    {154, " Volume Label Too Long"},
    {155, " Cannot Create Another Thread"},
    {156, " Signal Refused by the Receiving Process"},
    {157, " Segment Already Discarded"},
    {158, " Segment Already Unlocked"},
    {159, " Invalid Thread Address"},
    {160, " Invalid Arguments"},
    {161, " Invalid Path Name"},
    {162, " Signal Already Pending"},
    {164, " No More Threads Can Be Created"},
    {167, " Cannot Lock Region of File"},
    {170, " Resource in Use"},
    {173, " No Lock Request Outstanding for the Region"},
    {174, " File System Does Not Support Atomic Lock Changes"},
    {180, " Invalid Segment Number"},
    {182, " Invalid Ordinal"},
    {183, " File Already Exists"},
    {186, " Invalid Flag Number"},
    {187, " Semaphore Name Not Found"},
    {188, " Invalid Starting Code Segment"},
    {189, " Invalid Stack Segment"},
    {190, " Invalid Module Type"},
    {191, " Invalid Program Signature"},
    {192, " Program Marked Invalid"},
    {193, " Not a Valid Application"},
    {194, " Iterated Data Exceeds 64K"},
    {195, " Invalid Minimum Allocation Size"},
    {196, " Dynamic Link from an Invalid Privilege Level"},
    {197, " I/O Privilege Not Enabled"},
    {198, " Invalid Segment Privilege Level"},
    {199, " Automatic Data Segment Exceeds 64K"},
    {200, " Ring 2 Segment Must Be Movable"},
    {201, " Relocation Chain Exceeds Segment Limit"},
    {202, " Endless Loop in Relocation Chain"},
    {203, " Environment Variable Not Found"},
    {205, " No Process Received the Signal"},
    {206, " File Name or Extension Too Long"},
    {207, " Ring 2 Stack in Use"},
    {208, " Wildcards Used Wrongly or Too Many Wildcards"},
    {209, " Invalid Signal Number"},
    {210, " Error Setting the Signal Handler"},
    {212, " Segment Locked and Cannot Be Reallocated"},
    {214, " Too Many Dynamic Link Modules Attached"},
    {215, " Module Loading Cannot Be Nested"},
    {230, " Invalid Pipe State"},
    {231, " All Pipe Instances Busy"},
    {232, " Pipe Being Closed"},
    {233, " No Process on the Other End of the Pipe"},
    {234, " More Data Available"},
    {240, " Session Cancelled"},
    {254, " Invalid Extended Attribute Name"},
    {255, " Extended Attributes Inconsistent"},
    {259, " No More Data Available"},
    {266, " Copy Functions Cannot Be Used"},
    {267, " Invalid Directory Name"},
    {275, " Extended Attributes Do Not Fit in the Buffer"},
    {276, " Extended Attribute File Damaged"},
    {277, " Extended Attribute Table Full"},
    {278, " Invalid Extended Attribute Handle"},
    {282, " File System Does Not Support Extended Attributes"},
    {288, " Mutex Not Owned by the Caller"},
    {298, " Too Many Posts to the Semaphore"},
    {317, " Message Text Not Found for the Message Number"},
    {487, " Invalid Address Accessed"},
    {534, " Arithmetic Result Exceeds 32 Bits"},
    {535, " Process on the Other End of the Pipe"},
    {536, " Waiting for a Process to Open the Other End of the Pipe"},
    {994, " Access to Extended Attribute Denied"},
    {995, " I/O Operation Aborted"},
    {996, " Overlapped I/O Event Not Signalled"},
    {997, " Overlapped I/O Operation in Progress"},
    {998, " Invalid Access to Memory Location"},
    {999, " Error in a Paging Operation"},
    {1001, " Recursion Too Deep -- Stack Overflow"},
    {1002, " Window Cannot Act on the Message"},
    {1003, " Function Cannot Be Completed"},
    {1004, " Invalid Flags"},
    {1005, " Volume Holds No Known File System"},
    {1006, " File Volume Changed from Outside"},
    {1007, " Operation Not Possible in Full-Screen Mode"},
    {1008, " Token Does Not Exist"},
    {1009, " Configuration Registry Damaged"},
    {1010, " Configuration Registry Key Invalid"},
    {1011, " Cannot Open Configuration Registry Key"},
    {1012, " Cannot Read Configuration Registry Key"},
    {1013, " Cannot Write Configuration Registry Key"},
    {1014, " Registry File Recovered from Log or Copy"},
    {1015, " Registry Damaged"},
    {1016, " Registry I/O Failed"},
    {1017, " Not a Registry File"},
    {1018, " Registry Key Marked for Deletion"},
    {1019, " No Space in the Registry Log"},
    {1020, " Cannot Link a Registry Key That Has Subkeys or Values"},
    {1021, " Cannot Create a Stable Subkey Under a Volatile Key"},
    {1022, " Change Notification Completed Without Details"},
    {1051, " Stop Control Sent to a Service Others Depend On"},
    {1052, " Control Not Valid for This Service"},
    {1053, " Service Did Not Respond in Time"},
    {1054, " Cannot Create a Thread for the Service"},
    {1055, " Service Database Locked"},
    {1056, " Service Already Running"},
    {1057, " Invalid Service Account Name or Password"},
    {1058, " Service Disabled"},
    {1059, " Circular Service Dependency"},
    {1060, " Service Not Installed"},
    {1061, " Service Cannot Accept Control Messages Now"},
    {1062, " Service Not Started"},
    {1063, " Service Process Cannot Reach the Service Controller"},
    {1064, " Exception in the Service While Handling a Control Request"},
    {1065, " Database Does Not Exist"},
    {1066, " Service Returned a Service-Specific Error"},
    {1067, " Process Ended Unexpectedly"},
    {1068, " Dependency Service or Group Failed to Start"},
    {1069, " Service Not Started -- Logon Failed"},
    {1070, " Service Hung After Starting"},
    {1071, " Invalid Service Database Lock"},
    {1072, " Service Marked for Deletion"},
    {1073, " Service Already Exists"},
    {1074, " System Running on the Last-Known-Good Configuration"},
    {1075, " Dependency Service Missing or Marked for Deletion"},
    {1076, " Current Start-up Already Accepted as Last-Known-Good"},
    {1077, " Service Not Started Since the Last System Start"},
    {1078, " Name Already Used as a Service Name"},
    {1100, " Physical End of Tape Reached"},
    {1101, " Tape Access Reached a Filemark"},
    {1102, " Beginning of Tape or Partition Reached"},
    {1103, " Tape Access Reached the End of a Set of Files"},
    {1104, " No More Data on the Tape"},
    {1105, " Tape Cannot Be Partitioned"},
    {1106, " Invalid Block Length for the New Tape"},
    {1107, " Tape Partition Information Not Found"},
    {1108, " Cannot Lock the Media Eject Mechanism"},
    {1109, " Cannot Unload the Media"},
    {1110, " Media in Drive May Have Changed"},
    {1111, " I/O Bus Reset"},
    {1112, " No Media in Drive"},
    {1113, " No Mapping for the Unicode Character in the Target Code Page"},
    {1114, " Dynamic Link Library Initialisation Failed"},
    {1115, " System Shut-down in Progress"},
    {1116, " No System Shut-down in Progress"},
    {1117, " Device I/O Error"},
    {1118, " No Serial Device Initialised"},
    {1119, " Cannot Open a Device Sharing an Interrupt"},
    {1120, " Serial I/O Completed by Another Write"},
    {1121, " Serial I/O Completed on Time-out"},
    {1122, " No Floppy Disk ID Address Mark Found"},
    {1123, " Floppy Disk Sector ID Mismatch"},
    {1124, " Floppy Disk Controller Reported an Unknown Error"},
    {1125, " Floppy Disk Controller Registers Inconsistent"},
    {1126, " Hard Disk Recalibration Failed"},
    {1127, " Hard Disk Operation Failed After Retries"},
    {1128, " Hard Disk Controller Reset Failed"},
    {1129, " End of Tape Overflowed"},
    {1130, " Not Enough Server Storage for the Command"},
    {1131, " Possible Deadlock Detected"},
    {1132, " Base Address or File Offset Not Aligned"},
    {65535, "End of File"},
};

}  // namespace

QString GetDosErrorText(int code)
{
    QString result = QStringLiteral("I/O Error: ") + QString::number(code) + QLatin1Char(' ');
    const auto found = std::lower_bound(std::begin(errorTexts), std::end(errorTexts), code,
                                        [](const ErrorText &row, int c) { return row.code < c; });
    if (found != std::end(errorTexts) && found->code == code)
        result += QLatin1String(found->text);
    return result;
}

int DosErrorCode(int errnoValue)
{
    switch (errnoValue) {
    case 0:
        return 0;
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ELOOP:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
        return 5;
    case EBADF:
        return 6;
    case ENOMEM:
        return 8;
    case EXDEV:
        return 17;
    case EROFS:
        return 19;
    case ENXIO:
    case ENODEV:
        return 21;
    case ETXTBSY:
        return 32;
    case EAGAIN:
        return 33;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 39;
    case EEXIST:
        return 80;
    case EINVAL:
        return 87;
    case EPIPE:
        return 109;
    case ENAMETOOLONG:
        return 206;
    case ENOSYS:
    case ENOTSUP:
        return 120;
    case ESPIPE:
        return 132;
    case ENOTEMPTY:
        return 145;
    case EBUSY:
        return 170;
    case EINTR:
    case ECANCELED:
        return 995;
    case EIO:
        return 1117;
    default:
        return 31;
    }
}
