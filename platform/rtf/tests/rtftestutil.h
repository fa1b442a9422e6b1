#pragma once
// What the rich-text tests compare: the effective attributes of a document's
// characters and paragraphs.

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <ostream>

namespace rtftest {

struct Attributes {
    QString family;
    double pointSize = 0;
    QColor colour;  // invalid: automatic
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    bool operator==(const Attributes &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Attributes &a)
{
    return out << '"' << a.family.toStdString() << "\" " << a.pointSize << "pt "
               << (a.colour.isValid() ? a.colour.name().toStdString() : std::string("auto"))
               << (a.bold ? " b" : "") << (a.italic ? " i" : "") << (a.underline ? " u" : "")
               << (a.strike ? " s" : "");
}

// The attributes of the character at the position, the document's font
// filling in what the character's format leaves open.
inline Attributes attributesAt(const QTextDocument &document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat format = cursor.charFormat();
    const QFont font = format.font().resolve(document.defaultFont());
    Attributes a;
    a.family = font.family();
    a.pointSize = font.pointSizeF();
    a.colour = format.foreground().style() == Qt::NoBrush ? QColor() : format.foreground().color();
    a.bold = font.weight() > QFont::Medium;
    a.italic = font.italic();
    a.underline = font.underline();
    a.strike = font.strikeOut();
    return a;
}

// The attributes of the first character of the first occurrence of text.
inline Attributes attributesOf(const QTextDocument &document, const QString &text)
{
    const QTextCursor found = document.find(text);
    if (!found.isNull())
        return attributesAt(document, found.selectionStart());
    Attributes missing;
    missing.family = QStringLiteral("<not found>");
    return missing;
}

inline Qt::Alignment horizontalAlignment(const QTextBlock &block)
{
    return block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

}  // namespace rtftest
