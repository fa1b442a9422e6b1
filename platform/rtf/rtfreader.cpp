#include "rtfreader.h"

#include "codepage.h"
#include "rtfparser.h"
#include "rtftokenizer.h"

#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace platform::rtf {

namespace {

constexpr QLatin1StringView kMagic("{\\rtf");

class DocumentSink : public RtfSink {
public:
    explicit DocumentSink(QTextDocument &document) : m_cursor(&document) { m_cursor.beginEditBlock(); }
    ~DocumentSink() override { m_cursor.endEditBlock(); }
    DocumentSink(const DocumentSink &) = delete;
    DocumentSink &operator=(const DocumentSink &) = delete;

    void text(const QString &text, const RtfRunFormat &format) override
    {
        QTextCharFormat charFormat;
        if (!format.family.isEmpty())
            charFormat.setFontFamilies({format.family});
        if (format.pointSize > 0)
            charFormat.setFontPointSize(format.pointSize);
        charFormat.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
        charFormat.setFontItalic(format.italic);
        charFormat.setFontUnderline(format.underline);
        charFormat.setFontStrikeOut(format.strike);
        if (format.colour.isValid())
            charFormat.setForeground(format.colour);
        m_cursor.insertText(text, charFormat);
    }
    void paragraphEnd(const RtfParagraphFormat &format) override
    {
        setAlignment(format);
        m_cursor.insertBlock();
    }
    void documentEnd(const RtfParagraphFormat &format) override { setAlignment(format); }

private:
    void setAlignment(const RtfParagraphFormat &format)
    {
        QTextBlockFormat blockFormat = m_cursor.blockFormat();
        blockFormat.setAlignment(format.alignment);
        m_cursor.setBlockFormat(blockFormat);
    }

    QTextCursor m_cursor;
};

class PlainTextSink : public RtfSink {
public:
    void text(const QString &text, const RtfRunFormat &) override
    {
        QString plain = text;
        plain.replace(QChar(0x2028), QLatin1Char('\n'));
        m_text += plain;
    }
    void paragraphEnd(const RtfParagraphFormat &) override { m_text += QLatin1Char('\n'); }
    void documentEnd(const RtfParagraphFormat &) override {}

    const QString &result() const { return m_text; }

private:
    QString m_text;
};

// A load, not an edit: it cannot be undone and leaves the document unmodified.
void parseInto(QTextDocument &document, QStringView rtf, bool bytesInCodePage)
{
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    {
        DocumentSink sink(document);
        RtfParser parser(sink);
        parser.parse(rtf, bytesInCodePage);
    }
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
}

QString plainTextOf(QStringView rtf, bool bytesInCodePage)
{
    PlainTextSink sink;
    RtfParser parser(sink);
    parser.parse(rtf, bytesInCodePage);
    return sink.result();
}

}  // namespace

bool isRtf(const QByteArray &text)
{
    return text.startsWith(QByteArrayView(kMagic.data(), kMagic.size()));
}

bool isRtf(const QString &text)
{
    return text.startsWith(kMagic);
}

bool isWholeRtf(const QByteArray &text)
{
    if (!isRtf(text))
        return false;
    const QString input = QString::fromLatin1(text);
    RtfTokenizer tokenizer(input);
    qint64 depth = 0;
    bool closed = false;  // the outermost group has ended
    for (RtfToken token = tokenizer.next(); token.kind != RtfToken::End; token = tokenizer.next()) {
        if (closed) {
            const bool filler = token.kind == RtfToken::Text &&
                                std::all_of(token.text.begin(), token.text.end(),
                                            [](QChar c) { return c.isSpace() || c.isNull(); });
            if (!filler)
                return false;
        } else if (token.kind == RtfToken::GroupStart) {
            ++depth;
        } else if (token.kind == RtfToken::GroupEnd) {
            closed = --depth == 0;
        } else if (token.kind == RtfToken::ControlWord && token.text == u"bin" && token.hasParameter) {
            tokenizer.skip(token.parameter);  // raw data may hold braces
        }
    }
    return closed;
}

bool readRtf(const QByteArray &rtf, QTextDocument &document)
{
    if (!isRtf(rtf))
        return false;
    parseInto(document, QString::fromLatin1(rtf), true);
    return true;
}

bool readRtf(const QString &rtf, QTextDocument &document)
{
    if (!isRtf(rtf))
        return false;
    parseInto(document, rtf, false);
    return true;
}

QString rtfToPlainText(const QByteArray &rtf)
{
    if (isRtf(rtf))
        return plainTextOf(QString::fromLatin1(rtf), true);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(rtf);
    return utf8.hasError() ? decodeCodePage(rtf, kDefaultCodePage) : text;
}

QString rtfToPlainText(const QString &rtf)
{
    return isRtf(rtf) ? plainTextOf(rtf, false) : rtf;
}

}  // namespace platform::rtf
