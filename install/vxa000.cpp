#include "vxa000.h"

#include "gtextdatei.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/os/system.h"

#include <functional>

namespace {

enum LineType { EntryLine = 1, SectionLine = 0 };

// Blanks here are what the configuration reader trims: every character up to
// the space. "KEY = value" gives "value", so the blank after "=" goes too.
QString withoutBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    return text.mid(begin, end - begin);
}

QString sectionName(const QString &line)
{
    const qsizetype open = line.indexOf(QLatin1Char('['));
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    // A "]" missing or standing before the "[" leaves the name empty.
    if (open < 0 || close <= open)
        return QString();
    return line.mid(open + 1, close - open - 1);
}

// Reads every line of the file and hands each to the visitor. A line ends at
// CR LF, LF or a CR of its own, so a file written with CR-only line ends
// gives its lines, not one line holding them all. A missing file stays
// closed, so the first read reports it with the text-file error.
void readLines(const QString &path, const std::function<void(const QString &)> &visit)
{
    GTextDatei file;
    file.SetFileName(path);
    file.OpenFile(0);
    bool end = false;
    while (!end) {
        end = file.ReadLine();
        QStringList parts = file.RecLine().split(QLatin1Char('\r'));
        // A CR that ends the line is its line end, not an empty line.
        if (parts.size() > 1 && parts.constLast().isEmpty())
            parts.removeLast();
        for (const QString &line : std::as_const(parts))
            visit(line);
    }
    file.CloseFile();
}

}  // namespace

QStringList ReadTextLines(const QString &path)
{
    QStringList lines;
    readLines(path, [&](const QString &line) { lines.append(line); });
    return lines;
}

void ReadParamFile(const QString &folder, const QString &fileName, GParams &list)
{
    QString section;
    readLines(folder + fileName, [&](const QString &line) {
        switch (GetIniLineType(line)) {
        case EntryLine:
            list.AddParam(section, GetIniLineKey(line, 0),
                          withoutBlanks(GetIniLineValue(line).toString()), 0);
            break;
        case SectionLine:
            section = sectionName(line);
            break;
        default:
            break;
        }
    });
}

void ReadMessageFile(const QString &folder, const QString &prefix, const QString &language,
                     GParams &messages)
{
    const QString path = folder + QStringLiteral("Messages") + prefix + language + QStringLiteral(".txt");
    readLines(path, [&](const QString &line) {
        if (GetIniLineType(line) == EntryLine)
            messages.AddParam(GetIniLineKey(line, 0), QString(), GetIniLineValue(line).toString(), 0);
    });
}

QString MessageText(const GParams &messages, const QString &id)
{
    for (int i = 0; i < messages.Count(); ++i) {
        const GParam *message = messages.Items(i);
        if (message->Name == id)
            return message->Value.toString();
    }
    return id;
}

const GParam *LastListEntry(const GParams &list, const QString &section, const QString &key,
                            Qt::CaseSensitivity keyCase)
{
    const GParam *found = nullptr;
    for (int i = 0; i < list.Count(); ++i) {
        const GParam *entry = list.Items(i);
        if (entry->Name == section && entry->Group.compare(key, keyCase) == 0)
            found = entry;
    }
    return found;
}

QString TagMessageId(int tag)
{
    return FormatNumberMask(QStringLiteral("&&&"), QString::number(tag));
}

QString TagMessageText(const GParams &messages, int tag)
{
    return MessageText(messages, TagMessageId(tag));
}

bool ListBoolean(const QVariant &value, bool fallback)
{
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber ? number != 0 : fallback;
}

QString LanguageCodeFor(const QString &isoLanguage, QLocale::Territory territory)
{
    const bool germanGermany = isoLanguage.compare(QLatin1String("de"), Qt::CaseInsensitive) == 0
        && territory == QLocale::Germany;
    return germanGermany ? QStringLiteral("00") : QStringLiteral("01");
}

QString LanguageCode()
{
    return LanguageCodeFor(platform::os::systemLanguage(), QLocale::system().territory());
}
