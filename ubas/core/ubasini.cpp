#include "ubasini.h"

#include "gerrors.h"
#include "gformatsettings.h"
#include "gtextcodec.h"
#include "guiservice.h"
#include "ubasdt01.h"

#include "platform/os/filestamp.h"
#include "platform/os/paths.h"
#include "platform/os/registryfile.h"
#include "platform/os/system.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTimer>
#include <array>

QString G_PATH_LOCAL;
QString G_PATH_WORK;
QString G_PATH_APPL;
QString G_PATH_ICO;
QString G_LANGUAGE;
QString G_INI_APPL;
QString G_MSG_ALLG;
QString G_MSG_SPEZ;
QString G_DB_SYS;
QString G_DB_APPL;
QString G_DB_ACT;
QString G_TAB_SYS;
QString G_TAB_APPL;
QString G_TAB_ACT;
QStringList G_TAB_ACT00(11);
QString G_INI_SYS;
QString G_DOC_SYS;
QString G_DOC_ACT;
QString G_HLP_SYS;
QString G_HLP_ACT;
QString G_HLP_TB003;
QString G_ERR_SYS;
int G_SOFT_COUNT = 0;
int G_SOFT_COLBTN = 0;
int G_SOFT_LEVEL_INI = 0;
QString G_MANDANT;
bool G_DBG_APLOPTION = false;
bool G_DBG_PRGOPTION = false;
int G_DRIVE_TYP = 0;
QString G_GEN_USER;
bool G_LOG_WRITE = true;
QString G_NUM_NK = QStringLiteral(",");
QString DB_HLP_SQL;
QString HOL_NAT;
QString HOL_NATSTATE;
QString HOL_INT;
QString HOL_INTSTATE;

QString G_USERNAME;
QString G_USERGRP;
QString G_HOST_NAME;
QString G_HOST_ADDR;
QString G_PORT;
QString G_VERWEND_GEN;
QString G_SOFT_STRG;
QString G_SOFT_SHIFT;
QString G_DATE_SEP = QStringLiteral(".");
QString G_TIME_SEP = QStringLiteral(":");
GRect G_WORK_AREA;
QPoint WorkAreaScreenOrigin;
int AbortCode = 0;
QString G_LOGCAV_NAME;
QString G_LOGCOMP_NAME;
QString G_DBG_PARAM;

namespace {

constexpr int kMaxEntries = 801;
constexpr int kTabAct00Places = 11;
const QString kLibDir = QStringLiteral("..\\lib\\");

// One "$" line cut into its key name and four values.
struct IniEntry {
    QString name;
    std::array<QString, 4> values;
};

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

QString trimmed(const QString &line)
{
    qsizetype from = 0;
    qsizetype to = line.size();
    while (from < to && isBlankOrControl(line.at(from)))
        ++from;
    while (to > from && isBlankOrControl(line.at(to - 1)))
        --to;
    return line.mid(from, to - from);
}

void dropLeadingBlanks(QString &line)
{
    qsizetype i = 0;
    while (i < line.size() && isBlankOrControl(line.at(i)))
        ++i;
    line.remove(0, i);
}

// Cuts the next word off the line: the scan from the line's first character
// stops at a blank or after the end; a "#" empties the line and the word.
// start is the 1-based position where the word begins.
QString getIniToken(int start, QString &line)
{
    qsizetype stop = 0;
    while (stop < line.size()) {
        const QChar c = line.at(stop);
        if (c == QLatin1Char('#')) {
            line.clear();
            return QString();
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            break;
        ++stop;
    }
    const QString word = line.mid(start - 1, stop - (start - 1));
    line.remove(0, stop + 1);
    dropLeadingBlanks(line);
    return word;
}

// A file's entries as read before, while its stamp is the same: every
// window of a program starts with the same files.
struct ReadIniFile {
    platform::os::FileStamp Stamp;
    QList<IniEntry> Entries;
    bool Surplus = false;
};

QHash<QString, ReadIniFile> &readIniFiles()
{
    static QHash<QString, ReadIniFile> files;
    return files;
}

void reportSurplus(const QString &path)
{
    ShowMessage(InLanguage(QStringLiteral("Die Konfigurationsdatei %1 hat mehr als %2 Einträge; "
                                          "die Einträge nach dem %2. werden nicht beachtet."),
                           QStringLiteral("Configuration file %1 has more than %2 entries; "
                                          "the entries after the %2th are ignored."))
                    .arg(path)
                    .arg(kMaxEntries));
}

std::optional<QList<IniEntry>> readIniFileAnew(const QString &path, const QString &native, bool &surplus);

// A configuration file's entries, or nullopt when the file does not exist.
std::optional<QList<IniEntry>> readIniFile(const QString &path)
{
    const QString native = platform::os::nativePath(path);
    const std::optional<platform::os::FileStamp> stamp = platform::os::fileStamp(native);
    if (stamp) {
        const auto kept = readIniFiles().constFind(native);
        if (kept != readIniFiles().constEnd() && kept->Stamp == *stamp) {
            if (kept->Surplus)
                reportSurplus(path);
            return kept->Entries;
        }
    }
    bool surplus = false;
    std::optional<QList<IniEntry>> entries = readIniFileAnew(path, native, surplus);
    if (entries && stamp && platform::os::fileStamp(native) == stamp)
        readIniFiles().insert(native, ReadIniFile{*stamp, *entries, surplus});
    return entries;
}

std::optional<QList<IniEntry>> readIniFileAnew(const QString &path, const QString &native, bool &surplus)
{
    QFile file(native);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        throw GInOutError(5, QStringLiteral("%1\n%2").arg(path, GetDosErrorText(5)));
    }
    QList<IniEntry> entries;
    bool surplusReported = false;
    while (!file.atEnd()) {
        const QByteArray raw = file.readLine();
        if (raw.isEmpty() && file.error() != QFileDevice::NoError)
            throw GInOutError(30, QStringLiteral("%1\n%2").arg(path, file.errorString()));
        QString line = trimmed(DecodeTextLine(raw));
        if (line.isEmpty() || line.at(0) != QLatin1Char('$'))
            continue;
        if (entries.size() >= kMaxEntries) {
            if (!surplusReported)
                reportSurplus(path);
            surplusReported = true;
            continue;
        }
        IniEntry entry;
        entry.name = getIniToken(2, line);
        for (auto &value : entry.values)
            value = getIniToken(1, line);
        entries.append(entry);
    }
    surplus = surplusReported;
    return entries;
}

int toInteger(const IniEntry &entry, const QString &path)
{
    bool ok = false;
    const int value = entry.values[0].toInt(&ok, 10);
    if (!ok) {
        const QString text = InLanguage(QStringLiteral("Der Konfigurationswert ist keine ganze Zahl:\n"
                                                       "Schlüssel %1, Wert \"%2\"\nDatei %3"),
                                        QStringLiteral("Configuration value is not a whole number:\n"
                                                       "key %1, value \"%2\"\nfile %3"))
                                 .arg(entry.name, entry.values[0], path);
        MessageBox(text, QString(), GMsgIcon::Error, gmbCancel, gmbCancel);
        throw GStartupError(text);
    }
    return value;
}

// Stores the entries of one file into the framework values.
void applyIniValues(const QList<IniEntry> &entries, const QString &group, const QString &path)
{
    struct TextKey {
        const char *name;
        QString *value;
    };
    static const TextKey textKeys[] = {
        {"G_PATH_LOCAL", &G_PATH_LOCAL}, {"G_PATH_WORK", &G_PATH_WORK},
        {"G_PATH_APPL", &G_PATH_APPL},   {"G_PATH_ICO", &G_PATH_ICO},
        {"G_LANGUAGE", &G_LANGUAGE},     {"G_INI_APPL", &G_INI_APPL},
        {"G_MSG_ALLG", &G_MSG_ALLG},     {"G_MSG_SPEZ", &G_MSG_SPEZ},
        {"G_DB_SYS", &G_DB_SYS},         {"G_DB_APPL", &G_DB_APPL},
        {"G_DB_ACT", &G_DB_ACT},         {"G_TAB_SYS", &G_TAB_SYS},
        {"G_TAB_APPL", &G_TAB_APPL},     {"G_TAB_ACT", &G_TAB_ACT},
        {"G_INI_SYS", &G_INI_SYS},       {"G_DOC_SYS", &G_DOC_SYS},
        {"G_DOC_ACT", &G_DOC_ACT},       {"G_HLP_SYS", &G_HLP_SYS},
        {"G_HLP_ACT", &G_HLP_ACT},       {"G_HLP_TB003", &G_HLP_TB003},
        {"G_ERR_SYS", &G_ERR_SYS},       {"G_MANDANT", &G_MANDANT},
        {"G_GEN_USER", &G_GEN_USER},     {"G_NUM_NK", &G_NUM_NK},
    };
    struct IntKey {
        const char *name;
        int *value;
    };
    static const IntKey intKeys[] = {
        {"G_SOFT_COUNT", &G_SOFT_COUNT},
        {"G_SOFT_COLBTN", &G_SOFT_COLBTN},
        {"G_SOFT_LEVEL_INI", &G_SOFT_LEVEL_INI},
        {"G_DRIVE_TYP", &G_DRIVE_TYP},
    };
    static const TextKey calendarKeys[] = {
        {"HOL_NAT", &HOL_NAT},
        {"HOL_NATSTATE", &HOL_NATSTATE},
        {"HOL_INT", &HOL_INT},
        {"HOL_INTSTATE", &HOL_INTSTATE},
    };

    QStringList tabAct00;
    for (const IniEntry &entry : entries) {
        if (entry.name.isEmpty())
            break;  // an empty key name ends the file's evaluation
        const QString &value = entry.values[0];
        const QByteArray name = entry.name.toLatin1();
        bool known = false;
        for (const auto &key : textKeys)
            if (name == key.name) {
                *key.value = value;
                known = true;
            }
        if (known)
            continue;
        for (const auto &key : intKeys)
            if (name == key.name) {
                *key.value = toInteger(entry, path);
                known = true;
            }
        if (known)
            continue;
        if (name == "G_DBG_APLOPTION")
            G_DBG_APLOPTION = value.toUpper() == QLatin1String("TRUE");
        else if (name == "G_DBG_PRGOPTION")
            G_DBG_PRGOPTION = value.toUpper() == QLatin1String("TRUE");
        else if (name == "G_LOG_WRITE")
            G_LOG_WRITE = StrToBoolean(value);
        else if (name == "G_TAB_ACT00")
            tabAct00.append(value);
        else if (group == QLatin1String("001") && name == "DB_HLP_SQL")
            DB_HLP_SQL = value;
        else if (group == QLatin1String("006"))
            for (const auto &key : calendarKeys)
                if (name == key.name)
                    *key.value = value;
    }

    if (tabAct00.size() > kTabAct00Places) {
        ShowMessage(InLanguage(QStringLiteral("Die Konfigurationsdatei %1 nennt %2 Werte von G_TAB_ACT00; "
                                              "nur die ersten %3 werden verwendet."),
                               QStringLiteral("Configuration file %1 lists %2 values of G_TAB_ACT00; "
                                              "only the first %3 are used."))
                        .arg(path)
                        .arg(tabAct00.size())
                        .arg(kTabAct00Places));
        tabAct00 = tabAct00.mid(0, kTabAct00Places);
    }
    G_TAB_ACT00.resize(kTabAct00Places);
    for (qsizetype i = 0; i < tabAct00.size(); ++i)
        G_TAB_ACT00[i] = tabAct00.at(i);
}

bool terminateRequested = false;
QString startupDrive = QStringLiteral("X:");

void reportMissingFile(const QString &path)
{
    MessageBox(QStringLiteral("ini- File nicht da: ") + path, QString(), GMsgIcon::Error, gmbCancel,
               gmbCancel);
    terminateRequested = true;
}

// The program ends once the start-up has shown all it has to say: an end
// asked for earlier would close the next message box as soon as it opens.
void endProgramIfRequested()
{
    if (terminateRequested && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
}

void readAndApply(const QString &path, const QString &group)
{
    const auto entries = readIniFile(path);
    if (!entries) {
        reportMissingFile(path);
        return;
    }
    applyIniValues(*entries, group, path);
}

void getWorkArea()
{
    const platform::os::ScreenInfo screen = platform::os::screenInfo();
    const platform::os::ScreenRect area = platform::os::desktopWorkArea(screen);
    G_WORK_AREA = GRect{area.left, area.top, area.right, area.bottom};
    WorkAreaScreenOrigin = QPoint(screen.left, screen.top);
}

}  // namespace

bool SysIniTerminateRequested()
{
    return terminateRequested;
}

QString StartupDrive()
{
    return startupDrive;
}

QString InLanguage(const QString &german, const QString &english)
{
    return G_LANGUAGE == QLatin1String("01") ? english : german;
}

QString NotActiveText()
{
    return InLanguage(QStringLiteral("Der Datenzugriff ist nicht aktiv"),
                      QStringLiteral("The data reader/writer is not active"));
}

QString NoIntegerText(const QString &text)
{
    return InLanguage(QStringLiteral("'%1' ist keine gültige ganze Zahl"),
                      QStringLiteral("'%1' is not a valid integer value"))
        .arg(text);
}

QString NoDateText(const QString &text)
{
    return InLanguage(QStringLiteral("'%1' ist kein gültiges Datum"), QStringLiteral("'%1' is not a valid date"))
        .arg(text);
}

QString TableNotOpenedText(const QString &table, const QString &alias, const QString &reason)
{
    return InLanguage(QStringLiteral("Tabelle %1 (Alias %2) kann nicht geöffnet werden: %3"),
                      QStringLiteral("Table %1 (alias %2) cannot be opened: %3"))
        .arg(table, alias, reason);
}

void SysIniStart(QObject *owner, const QString &moduleCode, GStartupSeparators separators)
{
    Q_UNUSED(owner);
    terminateRequested = false;

    // The drive map of the alias registry maps the configured paths.
    try {
        platform::os::registry();
    } catch (const std::exception &error) {
        ShowMessage(QString::fromUtf8(error.what()));
    }

    getWorkArea();

    G_DBG_PRGOPTION = false;
    G_DBG_APLOPTION = false;
    G_DRIVE_TYP = 0;
    G_LOG_WRITE = true;
    G_NUM_NK = QStringLiteral(",");
    G_PATH_ICO = kLibDir + QStringLiteral("pictures\\icons\\");

    readAndApply(kLibDir + QStringLiteral("genere.ggg"), QString());

    const QString group = moduleCode.left(3);
    const QString groupFile = kLibDir + QStringLiteral("gen") + group + QStringLiteral(".ggg");
    readAndApply(groupFile, group);

    startupDrive = GetPathDrive(groupFile, G_DRIVE_TYP);
    if (startupDrive.isEmpty())
        startupDrive = QStringLiteral("X:");
    G_PATH_LOCAL.prepend(startupDrive);
    G_PATH_WORK.prepend(startupDrive);
    G_PATH_APPL.prepend(startupDrive);
    G_PATH_ICO.prepend(startupDrive);

    G_USERNAME = GetWinUserName();
    G_USERGRP = QStringLiteral("ADMIN");

    QString hostName;
    QString errorText;
    if (GetLocalHostName(hostName, errorText)) {
        G_HOST_NAME = hostName;
        G_HOST_ADDR.clear();
        ShowMessage(errorText);
    } else {
        G_HOST_NAME = hostName;
        QString address;
        if (GetLocalHostAddress(G_HOST_NAME, address, errorText))
            ShowMessage(errorText);
        G_HOST_ADDR = address;
    }

    G_PORT = QStringLiteral("0001");
    G_VERWEND_GEN = QStringLiteral("000000");
    G_SOFT_STRG = QStringLiteral("ALSTG01");
    G_SOFT_SHIFT = QStringLiteral("ALSHT01");

    if (separators == GStartupSeparators::Framework) {
        G_DATE_SEP = QStringLiteral(".");
        G_TIME_SEP = QStringLiteral(":");
        formatSettings().dateSeparator = G_DATE_SEP.at(0);
        formatSettings().timeSeparator = G_TIME_SEP.at(0);
    } else {
        formatSettings() = systemFormatSettings();
        G_DATE_SEP = QString(formatSettings().dateSeparator);
        G_TIME_SEP = QStringLiteral(":");
    }

    AbortCode = 0;
    endProgramIfRequested();
}

int GetIniLineType(const QString &line)
{
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    const QString rest = trimmed(hash >= 0 ? line.left(hash) : line);
    if (rest.contains(QLatin1Char('=')))
        return 1;
    if (rest.contains(QLatin1Char('[')))
        return 0;
    return 2;
}

QString GetIniLineKey(const QString &line, int cutComment)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    QString key = eq <= 0 ? line : line.left(eq);
    if (cutComment == 1) {
        const qsizetype hash = key.indexOf(QLatin1Char('#'));
        if (hash > 0)
            key = key.left(hash);
    }
    return key;
}

QVariant GetIniLineValue(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.mid(eq + 1);
}
