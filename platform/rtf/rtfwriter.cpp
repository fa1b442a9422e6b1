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

void appendCharacter(QByteArray &out, char16_t c)
{
    switch (c) {
    case u'\\': out += "\\\\"; return;
    case u'{': out += "\\{"; return;
    case u'}': out += "\\}"; return;
    case u'\t': out += "\\tab "; return;
    case u'\n':
    case 0x2028: out += "\\line "; return;
    case 0x00A0: out += "\\~"; return;
    case 0xFFFC: return;  // an object (picture) has no text
    default: break;
    }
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
    out += "\\u" + QByteArray::number(c > 0x7FFF ? int(c) - 0x10000 : int(c)) + '?';
}

void appendText(QByteArray &out, const QString &text)
{
    for (const QChar c : text)
        appendCharacter(out, c.unicode());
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
                body += "\\par\n";
            body += "\\pard" + alignmentWord(block.blockFormat().alignment());
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.isValid())
                    appendRun(body, fragment.text(), fragment.charFormat());
            }
        }
        return header() + body + "}";
    }

private:
    void appendRun(QByteArray &out, const QString &text, const QTextCharFormat &format)
    {
        const QFont font = format.font().resolve(m_document.defaultFont());
        const double pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : kFallbackPointSize;
        out += "{\\f" + QByteArray::number(fontIndex(font.family())) + "\\fs"
               + QByteArray::number(std::lround(pointSize * 2));
        if (font.weight() > QFont::Medium)
            out += "\\b";
        if (font.italic())
            out += "\\i";
        if (font.underline())
            out += "\\ul";
        if (font.strikeOut())
            out += "\\strike";
        if (format.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(colourIndex(format.foreground().color()));
        out += ' ';
        appendText(out, text);
        out += '}';
    }

    QByteArray header() const
    {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            // A font name ends at ";", so it cannot hold one.
            appendText(out, QString(m_fonts.at(i)).remove(QLatin1Char(';')));
            out += ";}";
        }
        out += "}\n";
        if (!m_colours.isEmpty()) {
            out += "{\\colortbl ;";
            for (const QColor &colour : m_colours) {
                out += "\\red" + QByteArray::number(colour.red()) + "\\green" + QByteArray::number(colour.green())
                       + "\\blue" + QByteArray::number(colour.blue()) + ';';
            }
            out += "}\n";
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
};

}  // namespace

QByteArray writeRtf(const QTextDocument &document)
{
    return RtfWriter(document).write();
}

}  // namespace platform::rtf
