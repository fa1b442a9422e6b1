// Parsing: the head's variable names, then the expression encoded into marks
// and a constant table.

#include "tparserfxy.h"

#include "tparserfxy_codes.h"
#include "ubasfkt.h"

#include <numbers>

using namespace formula_codes;

namespace {

const QString kTokenBefore = QStringLiteral("(*+-/=^");
const QString kTokenAfter = QStringLiteral(")*+-/^");

bool isFunctionName(const QString &name)
{
    for (const FunctionName &f : kFunctionNames) {
        if (f.code != kPi && name == QLatin1String(f.name))
            return true;
    }
    return false;
}

// The text with every occurrence of name that stands as a token replaced by
// the mark: an operator, "(" or "=" (or the start) before it and an operator
// or ")" (or the end) after it. X1 inside X10 is therefore left alone.
QString replaceTokens(const QString &text, const QString &name, QChar mark)
{
    QString result;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, from)) {
        const qsizetype end = at + name.size();
        const bool startsToken = at == 0 || kTokenBefore.contains(text.at(at - 1));
        const bool endsToken = end == text.size() || kTokenAfter.contains(text.at(end));
        if (startsToken && endsToken) {
            result += QStringView(text).mid(from, at - from);
            result += mark;
            from = end;
        } else {
            result += QStringView(text).mid(from, at - from + 1);
            from = at + 1;
        }
    }
    result += QStringView(text).mid(from);
    return result;
}

bool isNumberChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

}  // namespace

void TParserfxy::Parse(const QString &formula)
{
    m_constants.clear();
    m_variableNames.clear();
    m_encoded.clear();

    QString text = formula.toUpper();
    for (QChar &c : text) {
        if (markCode(c) >= 0)
            c = QLatin1Char('?');
    }
    m_formula = text;

    readHead(text);
    for (int i = 0; i < m_variableNames.size() && i < kMaxVariables; ++i) {
        const QString &name = m_variableNames.at(i);
        if (!name.isEmpty() && !isFunctionName(name))
            text = replaceTokens(text, name, mark(kFirstVariable + i));
    }
    text = replaceTokens(text, QStringLiteral("PI"), mark(kPi));

    // Without "=" the whole text is the expression.
    encodeExpression(text.mid(text.indexOf(QLatin1Char('=')) + 1));

    for (const FunctionName &f : kFunctionNames)
        m_encoded.replace(QLatin1String(f.name), QString(mark(f.code)));

    if (m_encoded.count(QLatin1Char('(')) != m_encoded.count(QLatin1Char(')')))
        m_syntaxFlag = SyntaxError;
}

// The names between "F(" and the first "=": each ends at the next "," or,
// when no comma is left, at the next ")". Separators behind the "=" belong to
// the expression (a decimal comma) and never end a name.
void TParserfxy::readHead(const QString &text)
{
    const qsizetype open = text.indexOf(QLatin1String("F("));
    if (open < 0)
        return;
    const qsizetype equals = text.indexOf(QLatin1Char('='), open);
    if (equals < 0)
        return;

    QString rest = text.mid(open + 2, equals - open - 2);
    while (!rest.isEmpty()) {
        qsizetype separator = rest.indexOf(QLatin1Char(','));
        if (separator < 0)
            separator = rest.indexOf(QLatin1Char(')'));
        if (separator < 0)
            break;
        m_variableNames.append(rest.left(separator));
        rest.remove(0, separator + 1);
    }
}

void TParserfxy::encodeExpression(const QString &expression)
{
    QString digits;
    for (QChar c : expression) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        if (isNumberChar(c)) {
            digits += c;
            continue;
        }
        closeNumber(digits);
        m_encoded += c;
        if (markCode(c) == kPi) {
            m_encoded += mark(kConstant);
            m_constants.append(std::numbers::pi);
        }
    }
    closeNumber(digits);
}

// A number such as "1.2.3" or "." has no value, nor has one beyond the range
// of double: the formula is not valid. One below that range is 0.
void TParserfxy::closeNumber(QString &digits)
{
    if (digits.isEmpty())
        return;
    const std::optional<double> value = ReadNumberText(digits);
    if (!value)
        m_syntaxFlag = SyntaxError;
    m_encoded += mark(kConstant);
    m_constants.append(value.value_or(0.0));
    digits.clear();
}

void TParserfxy::SetVariable(int position, double value)
{
    if (position < 0 || position > 255)
        return;
    if (m_values.size() <= position)
        m_values.resize(position + 1, 0.0);
    m_values[position] = value;
}
