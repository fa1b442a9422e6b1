#include "rtfparser.h"

#include "codepage.h"
#include "rtftokenizer.h"

#include <QSet>

#include <algorithm>

namespace platform::rtf {

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr int kMaxHalfPoints = 3276;  // 1638 points, the format's largest size

// Destinations whose content is no text of the document.
bool isSkippedDestination(QStringView word)
{
    static const QSet<QString> words = {
        QStringLiteral("annotation"),  QStringLiteral("atnauthor"),  QStringLiteral("atnid"),
        QStringLiteral("author"),      QStringLiteral("buptim"),     QStringLiteral("colorschememapping"),
        QStringLiteral("comment"),     QStringLiteral("creatim"),    QStringLiteral("datastore"),
        QStringLiteral("doccomm"),     QStringLiteral("docvar"),     QStringLiteral("filetbl"),
        QStringLiteral("fldinst"),     QStringLiteral("footer"),     QStringLiteral("footerf"),
        QStringLiteral("footerl"),     QStringLiteral("footerr"),    QStringLiteral("footnote"),
        QStringLiteral("generator"),   QStringLiteral("header"),     QStringLiteral("headerf"),
        QStringLiteral("headerl"),     QStringLiteral("headerr"),    QStringLiteral("info"),
        QStringLiteral("keywords"),    QStringLiteral("latentstyles"), QStringLiteral("listoverridetable"),
        QStringLiteral("listtable"),   QStringLiteral("nonshppict"), QStringLiteral("object"),
        QStringLiteral("objdata"),     QStringLiteral("operator"),   QStringLiteral("pict"),
        QStringLiteral("pn"),          QStringLiteral("printim"),    QStringLiteral("private"),
        QStringLiteral("revtbl"),      QStringLiteral("revtim"),     QStringLiteral("rsidtbl"),
        QStringLiteral("stylesheet"),  QStringLiteral("subject"),    QStringLiteral("tc"),
        QStringLiteral("template"),    QStringLiteral("themedata"),  QStringLiteral("title"),
        QStringLiteral("txe"),         QStringLiteral("userprops"),  QStringLiteral("xe"),
        QStringLiteral("xmlnstbl"),
    };
    return words.contains(word.toString());
}

bool isUnderlineWord(QStringView word)
{
    static const QSet<QString> words = {
        QStringLiteral("ul"),        QStringLiteral("uld"),        QStringLiteral("uldash"),
        QStringLiteral("uldashd"),   QStringLiteral("uldashdd"),   QStringLiteral("uldb"),
        QStringLiteral("ulhwave"),   QStringLiteral("ulldash"),    QStringLiteral("ulth"),
        QStringLiteral("ulthd"),     QStringLiteral("ulthdash"),   QStringLiteral("ulthdashd"),
        QStringLiteral("ulthdashdd"), QStringLiteral("ulthldash"), QStringLiteral("ululdbwave"),
        QStringLiteral("ulw"),       QStringLiteral("ulwave"),
    };
    return words.contains(word.toString());
}

}  // namespace

void RtfParser::parse(QStringView input, bool bytesInCodePage)
{
    m_bytesInCodePage = bytesInCodePage;
    RtfTokenizer tokenizer(input);
    while (!m_done) {
        const RtfToken token = tokenizer.next();
        if (token.kind == RtfToken::End)
            break;
        handle(token, tokenizer);
    }
    flushBytes();
    flushRun();
    m_sink.documentEnd({m_groups.empty() ? Qt::AlignLeft : state().alignment});
}

void RtfParser::handle(const RtfToken &token, RtfTokenizer &tokenizer)
{
    if (m_groups.empty() && token.kind != RtfToken::GroupStart)
        return;  // nothing counts before the outermost group
    if (token.kind != RtfToken::HexByte && token.kind != RtfToken::Text)
        flushBytes();

    switch (token.kind) {
    case RtfToken::GroupStart:
        m_fallbackLeft = 0;
        openGroup();
        break;
    case RtfToken::GroupEnd:
        m_fallbackLeft = 0;
        closeGroup();
        break;
    case RtfToken::ControlWord:
        if (m_fallbackLeft > 0 && token.text != u"bin") {
            --m_fallbackLeft;
            break;
        }
        handleWord(token.text, token.hasParameter, token.parameter, tokenizer);
        break;
    case RtfToken::ControlSymbol:
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            break;
        }
        handleSymbol(token.symbol);
        break;
    case RtfToken::HexByte:
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            break;
        }
        handleByte(token.parameter);
        break;
    case RtfToken::Text:
        handleText(token.text);
        break;
    case RtfToken::End:
        break;
    }
}

void RtfParser::openGroup()
{
    if (int(m_groups.size()) >= kMaxDepth) {
        ++m_uncountedDepth;
        return;
    }
    m_groups.push_back(m_groups.empty() ? GroupState() : m_groups.back());
}

void RtfParser::closeGroup()
{
    if (m_uncountedDepth > 0) {
        --m_uncountedDepth;
        return;
    }
    if (state().destination == Destination::FontTable)
        storeFontEntry();
    if (m_groups.size() == 1) {
        m_done = true;  // the document ends with its outermost group
        return;
    }
    m_groups.pop_back();
}

void RtfParser::handleWord(QStringView word, bool hasParameter, int parameter, RtfTokenizer &tokenizer)
{
    if (word == u"bin") {
        tokenizer.skip(hasParameter ? parameter : 0);
        return;
    }
    Destination &destination = state().destination;
    if (destination == Destination::Skip)
        return;
    if (word == u"fonttbl") {
        destination = Destination::FontTable;
        m_fontEntry = -1;
        m_fontEntryValue = {};
        return;
    }
    if (word == u"colortbl") {
        destination = Destination::ColourTable;
        m_colours.clear();
        m_colourGiven = false;
        m_red = m_green = m_blue = 0;
        return;
    }
    if (isSkippedDestination(word)) {
        destination = Destination::Skip;
        return;
    }
    if (word == u"uc") {
        state().unicodeSkip = std::max(parameter, 0);
        return;
    }
    if (word == u"u") {
        // Units are signed 16-bit numbers; writers also give them unsigned.
        const bool inRange = parameter >= -0x8000 && parameter <= 0xFFFF;
        const char16_t character = char16_t(parameter & 0xFFFF);
        if (inRange && character >= 0x20) {
            const QString text(QChar{character});
            if (destination == Destination::FontTable)
                fontTableText(text);
            else if (destination == Destination::Body)
                appendText(text);
        }
        if (destination == Destination::FontTable || destination == Destination::Body)
            m_fallbackLeft = state().unicodeSkip;
        return;
    }

    if (destination == Destination::FontTable) {
        if (word == u"f") {
            storeFontEntry();
            m_fontEntry = std::max(parameter, 0);
        } else if (word == u"fcharset") {
            m_fontEntryValue.codePage = codePageOfCharset(parameter);
        } else if (word == u"cpg" && isKnownCodePage(parameter)) {
            m_fontEntryValue.codePage = parameter;
        }
        return;
    }
    if (destination == Destination::ColourTable) {
        const int value = std::clamp(parameter, 0, 255);
        if (word == u"red")
            m_red = value;
        else if (word == u"green")
            m_green = value;
        else if (word == u"blue")
            m_blue = value;
        else
            return;
        m_colourGiven = true;
        return;
    }

    if (handleCharacterWord(word, hasParameter, parameter) || handleParagraphWord(word) || handleSpecialCharacter(word))
        return;
    if (word == u"ansi")
        m_codePage = 1252;
    else if (word == u"mac")
        m_codePage = 10000;
    else if (word == u"pc")
        m_codePage = 437;
    else if (word == u"pca")
        m_codePage = 850;
    else if (word == u"ansicpg" && isKnownCodePage(parameter))
        m_codePage = parameter;
    else if (word == u"deff")
        m_defaultFont = std::max(parameter, 0);
}

bool RtfParser::handleCharacterWord(QStringView word, bool hasParameter, int parameter)
{
    GroupState &s = state();
    const bool on = !hasParameter || parameter != 0;
    if (word == u"plain") {
        const GroupState defaults;
        s.bold = s.italic = s.underline = s.strike = s.hidden = false;
        s.font = defaults.font;
        s.halfPoints = defaults.halfPoints;
        s.colour = defaults.colour;
    } else if (word == u"b") {
        s.bold = on;
    } else if (word == u"i") {
        s.italic = on;
    } else if (word == u"strike" || word == u"striked") {
        s.strike = on;
    } else if (word == u"v") {
        s.hidden = on;
    } else if (isUnderlineWord(word)) {
        s.underline = on;
    } else if (word == u"ulnone") {
        s.underline = false;
    } else if (word == u"fs") {
        s.halfPoints = hasParameter && parameter > 0 ? std::min(parameter, kMaxHalfPoints) : 0;
    } else if (word == u"f") {
        s.font = std::max(parameter, 0);
    } else if (word == u"cf") {
        s.colour = std::max(parameter, 0);
    } else {
        return false;
    }
    return true;
}

bool RtfParser::handleParagraphWord(QStringView word)
{
    Qt::Alignment &alignment = state().alignment;
    if (word == u"pard" || word == u"ql")
        alignment = Qt::AlignLeft;
    else if (word == u"qc")
        alignment = Qt::AlignHCenter;
    else if (word == u"qr")
        alignment = Qt::AlignRight;
    else if (word == u"qj" || word == u"qd")
        alignment = Qt::AlignJustify;
    else if (word == u"par" || word == u"sect" || word == u"page" || word == u"row")
        endParagraph();
    else
        return false;
    return true;
}

bool RtfParser::handleSpecialCharacter(QStringView word)
{
    static const QHash<QString, char16_t> characters = {
        {QStringLiteral("tab"), u'\t'},       {QStringLiteral("cell"), u'\t'},
        {QStringLiteral("nestcell"), u'\t'},  {QStringLiteral("line"), kLineSeparator},
        {QStringLiteral("emdash"), 0x2014},   {QStringLiteral("endash"), 0x2013},
        {QStringLiteral("emspace"), 0x2003},  {QStringLiteral("enspace"), 0x2002},
        {QStringLiteral("qmspace"), 0x2005},  {QStringLiteral("bullet"), 0x2022},
        {QStringLiteral("lquote"), 0x2018},   {QStringLiteral("rquote"), 0x2019},
        {QStringLiteral("ldblquote"), 0x201C}, {QStringLiteral("rdblquote"), 0x201D},
        {QStringLiteral("zwj"), 0x200D},      {QStringLiteral("zwnj"), 0x200C},
        {QStringLiteral("ltrmark"), 0x200E},  {QStringLiteral("rtlmark"), 0x200F},
    };
    const auto it = characters.constFind(word.toString());
    if (it == characters.constEnd())
        return false;
    appendText(QString(QChar{it.value()}));
    return true;
}

void RtfParser::handleSymbol(QChar symbol)
{
    const Destination destination = state().destination;
    if (destination == Destination::Skip)
        return;
    if (symbol == u'*') {
        // An optional destination: none of them holds text of the document.
        state().destination = Destination::Skip;
        return;
    }
    const bool literal = symbol == u'\\' || symbol == u'{' || symbol == u'}';
    if (destination == Destination::FontTable) {
        if (literal)
            fontTableText(QString(symbol));
        return;
    }
    if (destination != Destination::Body)
        return;
    if (literal)
        appendText(QString(symbol));
    else if (symbol == u'~')
        appendText(QString(QChar{char16_t(0x00A0)}));
    else if (symbol == u'_')
        appendText(QString(QChar{char16_t(0x2011)}));
    else if (symbol == u'\t')
        appendText(QStringLiteral("\t"));
    else if (symbol == u'\n' || symbol == u'\r')
        endParagraph();
}

void RtfParser::handleText(QStringView text)
{
    const Destination destination = state().destination;
    if (destination == Destination::Skip)
        return;
    if (destination == Destination::ColourTable) {
        colourTableText(text);
        return;
    }
    const auto deliver = [&](QString &plain) {
        if (plain.isEmpty())
            return;
        if (destination == Destination::FontTable)
            fontTableText(plain);
        else
            appendText(plain);
        plain.clear();
    };
    QString plain;
    for (const QChar c : text) {
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            continue;
        }
        if (m_bytesInCodePage && c.unicode() >= 0x80 && c.unicode() <= 0xFF) {
            deliver(plain);
            handleByte(c.unicode());
            continue;
        }
        if (c.unicode() < 0x20 && c != u'\t')
            continue;  // control characters are no text of the format
        if (!m_bytes.isEmpty())
            flushBytes();
        plain += c;
    }
    deliver(plain);
}

void RtfParser::handleByte(int byte)
{
    const Destination destination = state().destination;
    if (destination != Destination::Body && destination != Destination::FontTable)
        return;
    const int codePage = destination == Destination::FontTable
                             ? (m_fontEntryValue.codePage ? m_fontEntryValue.codePage : m_codePage)
                             : codePageInForce();
    if (!m_bytes.isEmpty() && codePage != m_bytesCodePage)
        flushBytes();
    m_bytesCodePage = codePage;
    m_bytes.append(char(byte));
}

void RtfParser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    QString text = decodeCodePage(m_bytes, m_bytesCodePage);
    m_bytes.clear();
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t'; });
    if (state().destination == Destination::FontTable)
        fontTableText(text);
    else
        appendText(text);
}

void RtfParser::appendText(const QString &text)
{
    if (text.isEmpty() || state().destination != Destination::Body || state().hidden)
        return;
    const RtfRunFormat format = formatInForce();
    if (format != m_runFormat) {
        flushRun();
        m_runFormat = format;
    }
    m_run += text;
}

void RtfParser::endParagraph()
{
    if (state().destination != Destination::Body)
        return;
    flushRun();
    m_sink.paragraphEnd({state().alignment});
}

void RtfParser::flushRun()
{
    if (m_run.isEmpty())
        return;
    m_sink.text(m_run, m_runFormat);
    m_run.clear();
}

void RtfParser::fontTableText(const QString &text)
{
    for (const QChar c : text) {
        if (c == u';')
            storeFontEntry();
        else
            m_fontEntryValue.name += c;
    }
}

void RtfParser::storeFontEntry()
{
    if (m_fontEntry >= 0) {
        m_fontEntryValue.name = m_fontEntryValue.name.trimmed();
        if (!m_fontEntryValue.name.isEmpty())
            m_fonts.insert(m_fontEntry, m_fontEntryValue);
    }
    m_fontEntry = -1;
    m_fontEntryValue = {};
}

void RtfParser::colourTableText(QStringView text)
{
    for (const QChar c : text) {
        if (c != u';')
            continue;
        m_colours.append(m_colourGiven ? QColor(m_red, m_green, m_blue) : QColor());
        m_colourGiven = false;
        m_red = m_green = m_blue = 0;
    }
}

int RtfParser::codePageInForce() const
{
    const auto it = m_fonts.constFind(state().font >= 0 ? state().font : m_defaultFont);
    return it != m_fonts.constEnd() && it->codePage ? it->codePage : m_codePage;
}

RtfRunFormat RtfParser::formatInForce() const
{
    const GroupState &s = state();
    RtfRunFormat format;
    format.family = m_fonts.value(s.font >= 0 ? s.font : m_defaultFont).name;
    format.pointSize = s.halfPoints / 2.0;
    format.colour = s.colour >= 0 ? m_colours.value(s.colour) : QColor();
    format.bold = s.bold;
    format.italic = s.italic;
    format.underline = s.underline;
    format.strike = s.strike;
    return format;
}

}  // namespace platform::rtf
