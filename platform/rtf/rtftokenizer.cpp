#include "rtftokenizer.h"

#include <climits>

namespace platform::rtf {

namespace {

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

}  // namespace

RtfToken RtfTokenizer::next()
{
    while (m_pos < m_input.size()) {
        const QChar c = m_input.at(m_pos);
        if (isLineBreak(c)) {
            ++m_pos;
            continue;
        }
        if (c == u'{') {
            ++m_pos;
            return {RtfToken::GroupStart, {}, {}, false, 0};
        }
        if (c == u'}') {
            ++m_pos;
            return {RtfToken::GroupEnd, {}, {}, false, 0};
        }
        if (c == u'\\') {
            const RtfToken token = readControl();
            if (token.kind == RtfToken::Text && token.text.isEmpty())
                continue;  // a "\'" without hex digits
            return token;
        }
        return readText();
    }
    return {};
}

void RtfTokenizer::skip(qint64 count)
{
    if (count <= 0)
        return;
    const qint64 left = m_input.size() - m_pos;
    m_pos += qsizetype(count < left ? count : left);
}

RtfToken RtfTokenizer::readControl()
{
    ++m_pos;  // the backslash
    if (m_pos >= m_input.size()) {
        return {};
    }
    const QChar first = m_input.at(m_pos);
    if (first == u'\'')
        return readHexByte();
    if (!isLetter(first)) {
        ++m_pos;
        return {RtfToken::ControlSymbol, {}, first, false, 0};
    }

    const qsizetype start = m_pos;
    while (m_pos < m_input.size() && isLetter(m_input.at(m_pos)))
        ++m_pos;
    RtfToken token{RtfToken::ControlWord, m_input.mid(start, m_pos - start), {}, false, 0};

    const bool negative = m_pos + 1 < m_input.size() && m_input.at(m_pos) == u'-' && isDigit(m_input.at(m_pos + 1));
    if (negative)
        ++m_pos;
    if (m_pos < m_input.size() && isDigit(m_input.at(m_pos))) {
        // Every digit is read, so a long number is one parameter; its value
        // stops growing at the int range.
        qint64 value = 0;
        while (m_pos < m_input.size() && isDigit(m_input.at(m_pos))) {
            if (value <= INT_MAX)
                value = value * 10 + (m_input.at(m_pos).unicode() - u'0');
            ++m_pos;
        }
        if (value > INT_MAX)
            value = INT_MAX;
        token.hasParameter = true;
        token.parameter = int(negative ? -value : value);
    }
    if (m_pos < m_input.size() && m_input.at(m_pos) == u' ')
        ++m_pos;  // the delimiter belongs to the word
    return token;
}

RtfToken RtfTokenizer::readHexByte()
{
    ++m_pos;  // the quote
    int value = 0;
    int digits = 0;
    while (digits < 2 && m_pos < m_input.size()) {
        const int digit = hexValue(m_input.at(m_pos));
        if (digit < 0)
            break;
        value = value * 16 + digit;
        ++digits;
        ++m_pos;
    }
    if (digits == 0)
        return {RtfToken::Text, {}, {}, false, 0};
    return {RtfToken::HexByte, {}, {}, true, value};
}

RtfToken RtfTokenizer::readText()
{
    const qsizetype start = m_pos;
    while (m_pos < m_input.size()) {
        const QChar c = m_input.at(m_pos);
        if (c == u'\\' || c == u'{' || c == u'}' || isLineBreak(c))
            break;
        ++m_pos;
    }
    return {RtfToken::Text, m_input.mid(start, m_pos - start), {}, false, 0};
}

}  // namespace platform::rtf
