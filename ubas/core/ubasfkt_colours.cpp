// The framework colours and the reading of colour words.

#include "ubasfkt.h"

#include "gerrors.h"

#include <array>
#include <limits>
#include <optional>

GColor GCLBLACK = 0x000000;
GColor GCLMARON = 0x000080;
GColor GCLGREEN = 0x008000;
GColor GCLOLIVE = 0x008080;
GColor GCLNAVY = 0x800000;
GColor GCLPURPLE = 0x800080;
GColor GCLTEAL = 0x808000;
GColor GCLGRAY = 0x808080;
GColor GCLSILVER = 0xC0C0C0;
GColor GCLRED = 0x0000FF;
GColor GCLLIME = 0x00FF00;
GColor GCLYELLOW = 0x00FFFF;
GColor GCLBLUE = 0xFF0000;
GColor GCLFUCHSIA = 0xFF00FF;
GColor GCLAQUA = 0xFFFF00;
GColor GCLLTGRAY = 0xC0C0C0;
GColor GCLDKGRAY = 0x808080;
GColor GCLBTNFACE = 0xC0C0C0;
GColor GCLWHITE = 0xFFFFFF;
GColor GCLNONE = kGColorNone;
GColor GCLDEFAULT = kGColorDefault;
GColor GCLWORKBG = 0xC0E9FA;
GColor GCLWORKACT = 0xFFFFFF;
GColor GCLSELECTEDROW = 0xFCF7C5;
GColor GCLMSGBARBG = 0xFFFFFF;
GColor GCLHLPTEXTBG = 0xBDFFFF;
GColor GCLHLPFLDBG = 0xFFFFFF;
GColor GCLFRAME = 0xC0C0C0;
GColor GCLFONTINPUTACTIVE = 0x800000;
GColor GCLFONTINPUTINACTIVE = 0x800000;
GColor GCLFONTINFO = 0x000000;
GColor GCLFONTHEADLINES = 0x000000;
GColor GCLFONTDESCRIPTOR = 0x000000;
GColor GCLFONTSOFTKEY = 0x000000;
GColor GCLHEADLINEBG = 0x000000;
GColor GCLBTNSHADOW = 0x000010;

namespace {

struct NamedColor {
    const char *name;
    GColor *value;
};

// Read by name at every call, so a changed colour scheme is seen at once.
const std::array<NamedColor, 36> kNamedColors = {{
    {"GCLBLACK", &GCLBLACK},
    {"GCLMARON", &GCLMARON},
    {"GCLGREEN", &GCLGREEN},
    {"GCLOLIVE", &GCLOLIVE},
    {"GCLNAVY", &GCLNAVY},
    {"GCLPURPLE", &GCLPURPLE},
    {"GCLTEAL", &GCLTEAL},
    {"GCLGRAY", &GCLGRAY},
    {"GCLSILVER", &GCLSILVER},
    {"GCLRED", &GCLRED},
    {"GCLLIME", &GCLLIME},
    {"GCLYELLOW", &GCLYELLOW},
    {"GCLBLUE", &GCLBLUE},
    {"GCLFUCHSIA", &GCLFUCHSIA},
    {"GCLAQUA", &GCLAQUA},
    {"GCLLTGRAY", &GCLLTGRAY},
    {"GCLDKGRAY", &GCLDKGRAY},
    {"GCLBTNFACE", &GCLBTNFACE},
    {"GCLWHITE", &GCLWHITE},
    {"GCLNONE", &GCLNONE},
    {"GCLDEFAULT", &GCLDEFAULT},
    {"GCLWORKBG", &GCLWORKBG},
    {"GCLWORKACT", &GCLWORKACT},
    {"GCLSELECTEDROW", &GCLSELECTEDROW},
    {"GCLMSGBARBG", &GCLMSGBARBG},
    {"GCLHLPTEXTBG", &GCLHLPTEXTBG},
    {"GCLHLPFLDBG", &GCLHLPFLDBG},
    {"GCLFRAME", &GCLFRAME},
    {"GCLFONTINPUTACTIVE", &GCLFONTINPUTACTIVE},
    {"GCLFONTINPUTINACTIVE", &GCLFONTINPUTINACTIVE},
    {"GCLFONTINFO", &GCLFONTINFO},
    {"GCLFONTHEADLINES", &GCLFONTHEADLINES},
    {"GCLFONTDESCRIPTOR", &GCLFONTDESCRIPTOR},
    {"GCLFONTSOFTKEY", &GCLFONTSOFTKEY},
    {"GCLHEADLINEBG", &GCLHEADLINEBG},
    {"GCLBTNSHADOW", &GCLBTNSHADOW},
}};

// A whole number of 32 bits: [sign] decimal digits, or [sign] "$" and up to
// eight hexadecimal digits. Negative numbers keep their 32-bit pattern.
std::optional<GColor> parseColorNumber(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < text.size() && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    }
    if (i >= text.size())
        return std::nullopt;
    quint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > std::numeric_limits<quint32>::max())
            return std::nullopt;
    }
    if (negative) {
        if (magnitude > quint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
        return GColor(quint32(0) - quint32(magnitude));
    }
    return GColor(magnitude);
}

}  // namespace

GColor *FrameworkColour(const QString &name)
{
    for (const NamedColor &named : kNamedColors) {
        if (name.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.value;
    }
    return nullptr;
}

GColor StrToColor(const QString &text)
{
    const QString word = text.trimmed();
    if (word.isEmpty())
        return 0;
    if (const GColor *named = FrameworkColour(word))
        return *named;
    if (const std::optional<GColor> number = parseColorNumber(word))
        return *number;
    throw GConvertError(QStringLiteral("\"%1\" is not a valid colour").arg(text));
}

QColor ColorToQColor(GColor color)
{
    if (color == kGColorNone)
        return QColor(Qt::transparent);
    if (color == kGColorDefault)
        return QColor();
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}
