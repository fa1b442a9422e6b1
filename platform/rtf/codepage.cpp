#include "codepage.h"

#include <QHash>
#include <QStringDecoder>
#include <QTextCodec>

#include <utility>

namespace platform::rtf {

namespace {

QTextCodec *codecOf(int codePage)
{
    static const std::pair<int, const char *> names[] = {
        {437, "IBM437"},          {850, "IBM850"},       {874, "windows-874"},   {932, "Shift_JIS"},
        {936, "GBK"},             {949, "EUC-KR"},       {950, "Big5"},          {1250, "windows-1250"},
        {1251, "windows-1251"},   {1252, "windows-1252"}, {1253, "windows-1253"}, {1254, "windows-1254"},
        {1255, "windows-1255"},   {1256, "windows-1256"}, {1257, "windows-1257"}, {1258, "windows-1258"},
        {10000, "macintosh"},     {65001, "UTF-8"},
    };
    for (const auto &[number, name] : names) {
        if (number == codePage)
            return QTextCodec::codecForName(name);
    }
    return nullptr;
}

}  // namespace

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;   // Mac Roman
    case 128: return 932;    // Shift JIS
    case 129: return 949;    // Hangul
    case 134: return 936;    // GB 2312
    case 136: return 950;    // Big5
    case 161: return 1253;   // Greek
    case 162: return 1254;   // Turkish
    case 163: return 1258;   // Vietnamese
    case 177: return 1255;   // Hebrew
    case 178: return 1256;   // Arabic
    case 186: return 1257;   // Baltic
    case 204: return 1251;   // Cyrillic
    case 222: return 874;    // Thai
    case 238: return 1250;   // Eastern European
    case 254: return 437;    // PC 437
    default: return 0;
    }
}

bool isKnownCodePage(int codePage)
{
    return codecOf(codePage) != nullptr;
}

QString decodeCodePage(const QByteArray &bytes, int codePage)
{
    QTextCodec *codec = codecOf(codePage);
    if (!codec)
        codec = codecOf(kDefaultCodePage);
    return codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
}

QString decodeTextFile(const QByteArray &bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return decodeCodePage(data, kDefaultCodePage);
}

int windows1252Byte(char16_t character)
{
    if (character < 0x80)
        return character;
    // Built once: every byte above 127 that decodes to a character of its own.
    static const QHash<char16_t, int> bytes = [] {
        QHash<char16_t, int> table;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const QString decoded = decodeCodePage(QByteArray(1, char(byte)), kDefaultCodePage);
            if (decoded.size() == 1 && decoded.at(0) != QChar::ReplacementCharacter)
                table.insert(decoded.at(0).unicode(), byte);
        }
        return table;
    }();
    return bytes.value(character, -1);
}

}  // namespace platform::rtf
