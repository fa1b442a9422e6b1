#include "rtftohtml.h"

#include "gerrors.h"
#include "gtextcodec.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

const QString kBreak = QStringLiteral("\r\n");

struct FontEntry {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int size = 0;
    QString colour;
};

int numberAfter(const QString &word, int prefixLength)
{
    bool ok = false;
    const int value = word.mid(prefixLength).toInt(&ok);
    if (!ok)
        throw GConvertError(QStringLiteral("'%1' is not a valid integer value").arg(word.mid(prefixLength)));
    return value;
}

class Converter {
public:
    QString convert(const QString &text, const QString &title);

private:
    void readColours(const QString &joined);
    QString paragraph(const QString &text);
    void controlWord(const QString &word);
    QString textRun(QString run);
    FontEntry *current() { return m_font >= 0 && m_font < m_fonts.size() ? &m_fonts[m_font] : nullptr; }

    QList<FontEntry> m_fonts;
    QStringList m_colours{QStringLiteral("00000000")};
    int m_font = -1;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    int m_pendingSize = 0;
    QString m_pendingColour;
    bool m_fontChange = false;
    bool m_fontTagOpen = false;
    int m_tabs = 0;
    bool m_inTable = false;
    bool m_tableEndPending = false;
    QString m_cellTag = QStringLiteral("th>");
    bool m_cellOpen = false;
    int m_cells = 0;
};

bool hexDigits(const QString &text)
{
    for (const QChar c : text)
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    return text.size() == 2;
}

// Where a "\u" word with its number ends, or the text's size for any other
// word: the fallback character after the number, and the text after it,
// belong to the run that follows, as rich text from elsewhere writes them
// without a blank between.
qsizetype unicodeWordEnd(const QString &text, qsizetype at)
{
    const auto isAsciiDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (QStringView(text).mid(at, 2) != QLatin1String("\\u"))
        return text.size();
    qsizetype end = at + 2;
    if (end < text.size() && text.at(end) == QLatin1Char('-'))
        ++end;
    const qsizetype digits = end;
    while (end < text.size() && isAsciiDigit(text.at(end)))
        ++end;
    return end > digits ? end : text.size();
}

// Where a control symbol (a backslash and one character other than a
// letter, such as "\~" or "\-") ends, or the text's size for a control word:
// memos stored before the no-break space went as its byte, and rich text
// from elsewhere, write the text right after the symbol.
qsizetype controlSymbolEnd(const QString &text, qsizetype at)
{
    if (at + 1 >= text.size())
        return text.size();
    const QChar c = text.at(at + 1);
    const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    return letter ? text.size() : at + 2;
}

// The run with each "\{" and "\}" as its brace; "\\" stays for the escapes.
QString bracesAsText(const QString &run)
{
    QString text;
    text.reserve(run.size());
    for (qsizetype i = 0; i < run.size(); ++i) {
        const QChar c = run.at(i);
        const QChar after = i + 1 < run.size() ? run.at(i + 1) : QChar();
        if (c == QLatin1Char('\\') && (after == QLatin1Char('{') || after == QLatin1Char('}')))
            continue;
        text += c;
        if (c == QLatin1Char('\\') && after == QLatin1Char('\\'))
            text += run.at(++i);
    }
    return text;
}

QString escapes(QString run)
{
    qsizetype at = run.indexOf(QLatin1String("\\'"));
    while (at >= 0) {
        const QString escape = run.mid(at, 4);
        if (!hexDigits(escape.mid(2))) {
            // No escape: the characters stay as they are.
            at = run.indexOf(QLatin1String("\\'"), at + 2);
            continue;
        }
        const int code = HexToInt(escape.mid(2));
        QString replacement;
        switch (code) {
        case 228: replacement = QStringLiteral("&auml;"); break;
        case 196: replacement = QStringLiteral("&Auml;"); break;
        case 246: replacement = QStringLiteral("&ouml;"); break;
        case 214: replacement = QStringLiteral("&Ouml;"); break;
        case 252: replacement = QStringLiteral("&uuml;"); break;
        case 223: replacement = QStringLiteral("&szlig;"); break;
        case 220: replacement = QStringLiteral("&Uuml;"); break;
        // The page names no character set: the accent as a character reference.
        case 180: replacement = QStringLiteral("&#180;"); break;
        case 181: replacement = QStringLiteral("&lt;"); break;
        case 176: replacement = QStringLiteral("&gt;"); break;
        // An entity ends with ";", or the browser shows its name.
        case 167: replacement = QStringLiteral("&sect;"); break;
        case 128: replacement = QStringLiteral("&euro;"); break;
        default: replacement = QLatin1Char('$') + QString::number(code); break;
        }
        run.replace(escape, replacement, Qt::CaseInsensitive);
        at = run.indexOf(QLatin1String("\\'"), at);
    }
    run.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return run;
}

QString Converter::convert(const QString &text, const QString &title)
{
    // A line ends at CR LF, LF or a CR of its own; the text after the final
    // line break is no line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    lines.removeLast();

    QString body;
    const auto holds = [&](qsizetype i, const char *word) { return lines.at(i).contains(QLatin1String(word)); };
    qsizetype i = 0;
    while (i < lines.size()) {
        QString joined = lines.at(i);
        qsizetype next = i + 1;
        if (holds(i, "\\rtf")) {
            while (next < lines.size() && !holds(next, "\\colortbl") && !holds(next, "\\par"))
                joined += lines.at(next++);
            for (qsizetype n = joined.count(QLatin1String(";}")); n > 0; --n)
                m_fonts.append(FontEntry());
        } else if (holds(i, "\\colortbl")) {
            while (next < lines.size() && !holds(next, "\\par"))
                joined += lines.at(next++);
            readColours(joined);
        } else {
            while (next < lines.size() && !holds(next, "\\par"))
                joined += lines.at(next++);
            body += paragraph(joined);
        }
        i = next;
    }
    return QStringLiteral("<HTML>") + kBreak + QStringLiteral("<HEAD>") + kBreak + QStringLiteral("<TITLE>")
        + HtmlText(title) + QStringLiteral("</TITLE>") + kBreak + QStringLiteral("<meta name=\"generator\" content=\"Voxa' rtf2html-Konverter\">")
        + kBreak + QStringLiteral("<link rel=\"StyleSheet\" type=\"text/css\" href=\"./styles.css\">") + kBreak
        + QStringLiteral("</HEAD>") + kBreak
        + QStringLiteral("<BODY text=\"#000000\" bgcolor=\"#FFFFFF\" link=\"#FF0000\" alink=\"#FF0000\" vlink=\"#FF0000\">")
        + kBreak + body + QStringLiteral("</BODY>") + kBreak + QStringLiteral("</HTML>");
}

void Converter::readColours(const QString &joined)
{
    QString rest = joined;
    const qsizetype first = rest.indexOf(QLatin1String(";\\"));
    if (first < 0)
        return;
    rest = rest.mid(first + 1);
    qsizetype end = rest.indexOf(QLatin1Char(';'));
    while (end > 1) {
        const QString entry = rest.left(end);
        rest = rest.mid(end + 1);
        end = rest.indexOf(QLatin1Char(';'));
        // The numbers after the backslashes, read from the end: blue, green, red.
        QList<int> numbers;
        for (const QString &part : entry.split(QLatin1Char('\\'))) {
            qsizetype digits = part.size();
            while (digits > 0 && part.at(digits - 1).isDigit())
                --digits;
            if (digits < part.size())
                numbers.append(part.mid(digits).toInt());
        }
        QString colour;
        for (qsizetype n = 3; n >= 1; --n) {
            const int value = numbers.size() >= n ? numbers.at(numbers.size() - n) : 0;
            colour += QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0')).right(2);
        }
        m_colours.append(colour);
    }
}

QString Converter::paragraph(const QString &paragraphText)
{
    QString html;
    // The paragraph is read from a position that moves on: cutting each
    // word off the front would copy the rest of a long paragraph each time.
    const QString &text = paragraphText;
    const qsizetype size = text.size();
    const auto startsAt = [&text](qsizetype at, QLatin1String two) { return QStringView(text).mid(at, 2) == two; };
    // A backslash before a backslash, a brace or a quote is text. An escaped
    // brace is a brace of the text: taken as a control word, which ends only
    // at a backslash or a blank, it would take the text after it along.
    const auto literal = [&](qsizetype at) {
        return startsAt(at, QLatin1String("\\\\")) || startsAt(at, QLatin1String("\\'"))
            || startsAt(at, QLatin1String("\\{")) || startsAt(at, QLatin1String("\\}"));
    };
    qsizetype pos = 0;
    while (pos < size) {
        const bool control = text.at(pos) == QLatin1Char('\\') && !literal(pos);
        if (control) {
            qsizetype end = pos + 1;
            while (end < size && text.at(end) != QLatin1Char('\\') && text.at(end) != QLatin1Char(' '))
                ++end;
            end = std::min({end, unicodeWordEnd(text, pos), controlSymbolEnd(text, pos)});
            const QString word = text.mid(pos, end - pos);
            pos = end < size && text.at(end) == QLatin1Char(' ') ? end + 1 : end;
            controlWord(word);
            continue;
        }
        qsizetype end = text.at(pos) == QLatin1Char('\\') ? pos + 2 : pos;
        for (;;) {
            end = text.indexOf(QLatin1Char('\\'), end);
            if (end < 0) {
                end = size;
                break;
            }
            if (literal(end)) {
                end += 2;
                continue;
            }
            break;
        }
        QString run = bracesAsText(text.mid(pos, end - pos));
        pos = end;
        if (run.startsWith(QLatin1String("\\\\")))
            run = run.mid(1);
        html += textRun(run);
    }

    if (m_cells > 0) {
        if (m_cellOpen) {
            if (m_fontChange) {
                html += QStringLiteral("</Font>");
                m_fontTagOpen = false;
            }
            html += QStringLiteral("</") + m_cellTag + kBreak;
            m_cellOpen = false;
        }
        m_cellTag = QStringLiteral("td>");
        html += QStringLiteral("</tr>") + kBreak;
        m_cells = 0;
    }
    if (!m_inTable)
        html += QStringLiteral("<br>") + kBreak;
    m_bold = m_italic = m_underline = false;
    if (FontEntry *font = current())
        font->bold = font->italic = font->underline = false;
    return html;
}

void Converter::controlWord(const QString &word)
{
    const auto colourAt = [this](int n) {
        if (n < 0 || n >= m_colours.size())
            throw GConvertError(QStringLiteral("Colour %1 is not in the colour table").arg(n));
        return m_colours.at(n);
    };
    if (word == QLatin1String("\\pard")) {
        m_font = m_fonts.isEmpty() ? -1 : 0;
        if (FontEntry *font = current())
            font->colour = m_colours.at(0);
    } else if (word == QLatin1String("\\par")) {
        if (m_inTable)
            m_tableEndPending = true;
    } else if (word.startsWith(QLatin1String("\\fs"))) {
        const int half = numberAfter(word, 3) / 2;
        if (half < 4)
            m_pendingSize = 1;
        else if (half < 8)
            m_pendingSize = 2;
        else if (half < 12)
            m_pendingSize = 3;
        else if (half < 16)
            m_pendingSize = 4;
        else if (half < 20)
            m_pendingSize = 5;
        else if (half < 24)
            m_pendingSize = 6;
        else if (half < 99)
            m_pendingSize = 7;
        m_fontChange = true;
    } else if (word.startsWith(QLatin1String("\\fi"))) {
        // First-line indent: nothing to show.
    } else if (word.startsWith(QLatin1String("\\f"))) {
        const int n = numberAfter(word, 2);
        if (n < 0 || n >= m_fonts.size())
            throw GConvertError(QStringLiteral("Font %1 is not in the font table").arg(n));
        m_font = n;
        m_fonts[n].bold = m_fonts[n].italic = m_fonts[n].underline = false;
    } else if (word.startsWith(QLatin1String("\\b"))) {
        m_bold = word != QLatin1String("\\b0");
    } else if (word.startsWith(QLatin1String("\\i"))) {
        m_italic = word != QLatin1String("\\i0");
    } else if (word.startsWith(QLatin1String("\\cf"))) {
        m_pendingColour = colourAt(numberAfter(word, 3));
        if (FontEntry *font = current())
            font->colour = m_pendingColour;
        m_fontChange = true;
    } else if (word.startsWith(QLatin1String("\\ul"))) {
        m_underline = word != QLatin1String("\\ulnone");
    } else if (word.startsWith(QLatin1String("\\tab"))) {
        ++m_tabs;
    }
}

QString Converter::textRun(QString run)
{
    QString html;
    const FontEntry state = current() ? *current() : FontEntry();
    // The document's own characters first, then the escapes' entities.
    run = escapes(HtmlText(run));
    if (m_tabs > 0)
        m_fontChange = true;
    if (m_tabs == 0 && m_tableEndPending) {
        html += QStringLiteral("</table><br>");
        m_inTable = false;
        m_tableEndPending = false;
    }
    if (m_tabs > 0) {
        if (!m_inTable) {
            html += QStringLiteral("<table cols=8>") + kBreak;
            m_inTable = true;
            m_cellTag = QStringLiteral("th>");
        }
        if (m_cells == 0)
            html += QStringLiteral("<tr>") + kBreak;
        if (m_cellOpen)
            html += QStringLiteral("</") + m_cellTag + kBreak;
        html += QLatin1Char('<') + m_cellTag;
        m_cellOpen = true;
        m_cells += m_tabs;
        m_tabs = 0;
    }
    if (m_fontChange) {
        if (m_fontTagOpen)
            html += QStringLiteral("</font>");
        html += QStringLiteral("<font size=\"") + QString::number(m_pendingSize) + QStringLiteral("\" color=\"#")
            + m_pendingColour + QStringLiteral("\">");
        m_fontTagOpen = true;
        m_fontChange = false;
    }
    const struct {
        bool flag;
        bool was;
        const char *tag;
    } styles[] = {{m_bold, state.bold, "b>"}, {m_italic, state.italic, "i>"}, {m_underline, state.underline, "u>"}};
    for (const auto &style : styles)
        if (style.flag != style.was)
            html += (style.flag ? QStringLiteral("<") : QStringLiteral("</")) + QLatin1String(style.tag);
    if (!m_inTable) {
        if (FontEntry *font = current()) {
            font->size = m_pendingSize;
            font->colour = m_pendingColour;
            font->bold = m_bold;
            font->italic = m_italic;
            font->underline = m_underline;
        }
    }
    html += run;
    if (m_bold)
        html += QStringLiteral("</b>");
    if (m_italic)
        html += QStringLiteral("</i>");
    if (m_underline)
        html += QStringLiteral("</u>");
    return html;
}

}  // namespace

QString HtmlText(const QString &text)
{
    QString html;
    html.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case '&': html += QStringLiteral("&amp;"); break;
        case '<': html += QStringLiteral("&lt;"); break;
        case '>': html += QStringLiteral("&gt;"); break;
        case '"': html += QStringLiteral("&quot;"); break;
        default:
            if (c < 128)
                html += QChar(c);
            else
                html += QStringLiteral("&#") + QString::number(quint32(c)) + QLatin1Char(';');
            break;
        }
    }
    return html;
}

int HexToInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    if (!ok || text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        throw GConvertError(QStringLiteral("'%1' is not a valid hexadecimal value").arg(text));
    return value;
}

QString RtfToHtml(QObject *, const QByteArray &stream, const QString &title)
{
    Converter converter;
    // A document kept as text comes as UTF-8; rich text from elsewhere has
    // its 8-bit characters in Windows-1252.
    return converter.convert(IsValidUtf8(stream) ? QString::fromUtf8(stream) : DecodeWindows1252(stream), title);
}
