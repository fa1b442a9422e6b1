#include "rtfwriter.h"

#include "codepage.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>

namespace platform::rtf {

namespace {

constexpr double kFallbackPointSize = 12;

// resume: the words that follow a control word inside a run of text (the
// run's font word; none in the font table). The document export closes a
// run's style tags at each control word and opens them again only after a
// font word, so without it the text after a line break, a tab or a "\u"
// character would lose its bold, italic or underline there.
void appendCharacter(QByteArray &out, char16_t c, const QByteArray &resume)
{
    switch (c) {
    case u'\\': out += "\\\\"; return;
    case u'{': out += "\\{"; return;
    case u'}': out += "\\}"; return;
    case u'\t': out += "\\tab" + resume + ' '; return;
    case u'\n':
    case 0x2028: out += "\\line" + resume + ' '; return;
    case 0xFFFC: return;  // an object (picture) has no text
    default: break;
    }
    // The no-break space goes as its byte, not as "\~": the document export
    // would take the text after that symbol into a control word.
    if (c < 0x20)
        return;
    if (c < 0x80) {
        out += char(c);
        return;
    }
    const int byte = windows1252Byte(c);
    if (byte >= 0) {
        out += "\\'" + QByteArray::number(byte, 16).rightJustified(2, '0');
        return;
    }
    // Each UTF-16 unit as a signed 16-bit number, as the format counts them.
    // The blank ends the word before its fallback: the document export
    // takes a control word up to the next blank or backslash, so without it
    // the text after the character would go with the word.
    out += "\\u" + QByteArray::number(c > 0x7FFF ? int(c) - 0x10000 : int(c)) + " ?";
    if (!resume.isEmpty())
        out += resume + ' ';
}

void appendText(QByteArray &out, const QString &text, const QByteArray &resume = {})
{
    for (const QChar c : text)
        appendCharacter(out, c.unicode(), resume);
}

QByteArray alignmentWord(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        return "\\qc";
    if (horizontal & Qt::AlignJustify)
        return "\\qj";
    if (horizontal & (Qt::AlignRight | Qt::AlignTrailing))
        return "\\qr";
    return "\\ql";
}

// The character formats a run is written with.
struct RunFormat {
    int font = -1;
    long halfPoints = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int colour = 0;  // 0: automatic
};

// Each paragraph stands on a line of its own and starts from the plain
// formats; a run gives its font and the control words of its other formats
// that differ from the run before it, not a group of its own. The closing
// brace follows the last line break. So the document export, which takes the text line by line
// with its control words and braces as text and leaves out what follows the
// last line break, finds every paragraph and no brace (as in the rich text
// of the platform's own editor control).
class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument &document) : m_document(document)
    {
        m_fonts.append(document.defaultFont().family());
    }

    QByteArray write()
    {
        QByteArray body;
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            if (block != m_document.begin())
                body += "\\par\r\n";
            QByteArray words = "\\pard" + alignmentWord(block.blockFormat().alignment()) + "\\plain";
            RunFormat current;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                const RunFormat next = runFormat(fragment.charFormat());
                words += runWords(current, next);
                current = next;
                // The blank ends the last control word; it is no text.
                body += words + ' ';
                words.clear();
                appendText(body, fragment.text(), "\\f" + QByteArray::number(next.font));
            }
            body += words;
        }
        return header() + body + "\r\n}";
    }

private:
    RunFormat runFormat(const QTextCharFormat &format)
    {
        const QFont font = format.font().resolve(m_document.defaultFont());
        const double pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : kFallbackPointSize;
        RunFormat run;
        run.font = fontIndex(font.family());
        run.halfPoints = std::lround(pointSize * 2);
        run.bold = font.weight() > QFont::Medium;
        run.italic = font.italic();
        run.underline = font.underline();
        run.strike = font.strikeOut();
        if (format.foreground().style() != Qt::NoBrush)
            run.colour = colourIndex(format.foreground().color());
        return run;
    }

    // The font goes before every run, changed or not: at a font word the
    // document export forgets the styles it has shown, and without one a
    // styled run after another would be shown there without its own styles
    // or close tags that it never opened.
    QByteArray runWords(const RunFormat &from, const RunFormat &to)
    {
        QByteArray out = "\\f" + QByteArray::number(to.font);
        if (to.halfPoints != from.halfPoints)
            out += "\\fs" + QByteArray::number(to.halfPoints);
        if (to.bold != from.bold)
            out += to.bold ? "\\b" : "\\b0";
        if (to.italic != from.italic)
            out += to.italic ? "\\i" : "\\i0";
        if (to.underline != from.underline)
            out += to.underline ? "\\ul" : "\\ulnone";
        if (to.strike != from.strike)
            out += to.strike ? "\\strike" : "\\strike0";
        // The export keeps the colour of the last colour word across
        // paragraphs, where the reader starts again from automatic: a
        // paragraph after a coloured one names its colour again for it.
        if (to.colour != from.colour || to.colour != m_lastColourWord) {
            out += "\\cf" + QByteArray::number(to.colour);
            m_lastColourWord = to.colour;
        }
        return out;
    }

    QByteArray header() const
    {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            // A font name ends at ";", so it cannot hold one.
            appendText(out, QString(m_fonts.at(i)).remove(QLatin1Char(';')));
            out += ";}";
        }
        out += "}\r\n";
        if (!m_colours.isEmpty()) {
            out += "{\\colortbl ;";
            for (const QColor &colour : m_colours) {
                out += "\\red" + QByteArray::number(colour.red()) + "\\green" + QByteArray::number(colour.green())
                       + "\\blue" + QByteArray::number(colour.blue()) + ';';
            }
            out += "}\r\n";
        }
        return out;
    }

    int fontIndex(const QString &family)
    {
        qsizetype index = m_fonts.indexOf(family);
        if (index < 0) {
            index = m_fonts.size();
            m_fonts.append(family);
        }
        return int(index);
    }

    // Entry 0 of the table is the automatic colour.
    int colourIndex(const QColor &colour)
    {
        const QColor opaque = colour.toRgb();
        for (qsizetype i = 0; i < m_colours.size(); ++i) {
            if (m_colours.at(i).rgb() == opaque.rgb())
                return int(i) + 1;
        }
        m_colours.append(opaque);
        return int(m_colours.size());
    }

    const QTextDocument &m_document;
    QStringList m_fonts;
    QList<QColor> m_colours;
    int m_lastColourWord = 0;  // the colour of the last "\cf" written
};

}  // namespace

QByteArray writeRtf(const QTextDocument &document)
{
    return RtfWriter(document).write();
}

}  // namespace platform::rtf
