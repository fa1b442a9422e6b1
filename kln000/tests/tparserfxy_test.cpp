// The formula parser: values, precedence, functions and error codes, on
// tables of formulas with the head F(X0,X1).

#include "tparserfxy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

struct FormulaCase {
    const char *expression;
    double x0;
    double x1;
    double expected;
    int error;
};

void PrintTo(const FormulaCase &c, std::ostream *os)
{
    *os << c.expression;
}

class FormulaValue : public testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaValue, EvaluatesToItsValue)
{
    const FormulaCase &c = GetParam();
    TParserfxy parser;
    parser.Parse(QStringLiteral("F(X0,X1)=") + QString::fromUtf8(c.expression));
    parser.SetVariable(0, c.x0);
    parser.SetVariable(1, c.x1);
    EXPECT_NEAR(parser.Evaluate(), c.expected, 1e-9);
    EXPECT_EQ(parser.ErrorCode(), c.error);
}

constexpr double pi = std::numbers::pi;

INSTANTIATE_TEST_SUITE_P(Arithmetic, FormulaValue, testing::Values(
    FormulaCase{"X0+X1*2", 10, 3, 16, 0},
    FormulaCase{"(X0+1)*2", 4, 0, 10, 0},
    FormulaCase{"2^3", 0, 0, 8, 0},
    FormulaCase{"2*3^2", 0, 0, 18, 0},
    FormulaCase{"2^3^2", 0, 0, 9, 0},  // a second "^" replaces the pending base
    FormulaCase{"1,5*2", 0, 0, 3, 0},
    FormulaCase{"1.5*2", 0, 0, 3, 0},
    FormulaCase{"-3+5", 0, 0, 2, 0},
    FormulaCase{"10-2-3", 0, 0, 5, 0},
    FormulaCase{"8/2/2", 0, 0, 2, 0},
    FormulaCase{"2*3*4", 0, 0, 24, 0},
    FormulaCase{"1+2*3+4", 0, 0, 11, 0},
    FormulaCase{"2+3*4-6/2", 0, 0, 11, 0},
    FormulaCase{"2*(3+4)", 0, 0, 14, 0},
    FormulaCase{"(1+2)*(3+4)", 0, 0, 21, 0},
    FormulaCase{"((2))", 0, 0, 2, 0},
    FormulaCase{"x0*x1", 7, 2, 14, 0},  // upper-cased
    FormulaCase{"X0+X1", 0.25, 0.5, 0.75, 0}));

INSTANTIATE_TEST_SUITE_P(Powers, FormulaValue, testing::Values(
    FormulaCase{"2^0", 0, 0, 1, 0},
    FormulaCase{"(0-2)^3", 0, 0, -8, 0},
    FormulaCase{"4^0,5", 0, 0, 2, 0},
    FormulaCase{"2^(0-1)", 0, 0, 0.5, 0},
    FormulaCase{"2^(-2)", 0, 0, 0.25, 0},
    FormulaCase{"X0^X1", 3, 2, 9, 0},
    FormulaCase{"1^1000000000000", 0, 0, 1, 0}));

INSTANTIATE_TEST_SUITE_P(Functions, FormulaValue, testing::Values(
    FormulaCase{"SQRT(16)+ABS(-2)", 0, 0, 6, 0},
    FormulaCase{"ABS(X0-X1)", 1, 4, 3, 0},
    FormulaCase{"PI", 0, 0, pi, 0},
    FormulaCase{"2*PI", 0, 0, 2 * pi, 0},
    FormulaCase{"EXP(0)+EXP(1)", 0, 0, 1 + std::exp(1.0), 0},
    FormulaCase{"LN(1)", 0, 0, 0, 0},
    FormulaCase{"LOG(1000)", 0, 0, 3, 0},
    FormulaCase{"SIN(PI/2)", 0, 0, 1, 0},
    FormulaCase{"COS(0)", 0, 0, 1, 0},
    FormulaCase{"TAN(PI/4)", 0, 0, 1, 0},
    FormulaCase{"COTAN(PI/4)", 0, 0, 1, 0},
    FormulaCase{"ARCTAN(1)*4", 0, 0, pi, 0},
    FormulaCase{"ARCSIN(1)", 0, 0, pi / 2, 0},
    FormulaCase{"ARCCOS(1)", 0, 0, 0, 0},
    FormulaCase{"ARCCOS(0)", 0, 0, pi / 2, 0},
    FormulaCase{"SINH(1)", 0, 0, std::sinh(1.0), 0},
    FormulaCase{"COSH(0)", 0, 0, 1, 0},
    FormulaCase{"TANH(1)", 0, 0, std::tanh(1.0), 0},
    FormulaCase{"ARCSINH(1)", 0, 0, std::asinh(1.0), 0},
    FormulaCase{"ARCCOSH(2)", 0, 0, std::acosh(2.0), 0},
    FormulaCase{"ARCTANH(0,5)", 0, 0, std::atanh(0.5), 0},
    FormulaCase{"SQRT(X0*X0+X1*X1)", 3, 4, 5, 0},
    FormulaCase{"ABS(SQRT(16)-5)", 0, 0, 1, 0}));

INSTANTIATE_TEST_SUITE_P(Errors, FormulaValue, testing::Values(
    FormulaCase{"SQRT(-1)", 0, 0, 0, TParserfxy::NegativeRoot},
    FormulaCase{"4/0", 0, 0, 0, TParserfxy::DivisionByZero},
    FormulaCase{"X0/X1", 1, 0, 0, TParserfxy::DivisionByZero},
    FormulaCase{"8/0*2", 0, 0, 0, TParserfxy::DivisionByZero},
    FormulaCase{"LN(0)", 0, 0, 0, TParserfxy::PowerDomain},
    FormulaCase{"LOG(-1)", 0, 0, 0, TParserfxy::PowerDomain},
    FormulaCase{"(0-8)^0,5", 0, 0, 0, TParserfxy::PowerDomain},
    FormulaCase{"0^(0-1)", 0, 0, 0, TParserfxy::PowerDomain},
    FormulaCase{"10^400", 0, 0, 0, TParserfxy::PowerDomain},
    FormulaCase{"EXP(1000)", 0, 0, 0, TParserfxy::PowerDomain},
    FormulaCase{"ARCSIN(2)", 0, 0, 0, TParserfxy::PowerDomain},
    FormulaCase{"ARCCOSH(0)", 0, 0, 0, TParserfxy::PowerDomain},
    FormulaCase{"COTAN(0)", 0, 0, 0, TParserfxy::TangentFailure},
    FormulaCase{"ARCTANH(2)", 0, 0, 0, TParserfxy::ArcTanhDomain},
    FormulaCase{"ARCTANH(1)", 0, 0, 0, TParserfxy::ArcTanhDomain},
    FormulaCase{"(1+2", 0, 0, 0, TParserfxy::SyntaxError},
    FormulaCase{"1+2)", 0, 0, 0, TParserfxy::SyntaxError},
    FormulaCase{"1)+(2", 0, 0, 0, TParserfxy::SyntaxError},
    FormulaCase{"1.2.3+1", 0, 0, 0, TParserfxy::SyntaxError},
    FormulaCase{"", 0, 0, 0, TParserfxy::SyntaxError}));

// A constant written with more decimals than double reaches is 0; one too
// large for double makes the formula invalid.
TEST(TParserfxy, ConstantsBeyondTheRangeOfDouble)
{
    const QString tiny = QStringLiteral("0,") + QString(400, QLatin1Char('0')) + QStringLiteral("1");
    const QString huge = QStringLiteral("1") + QString(309, QLatin1Char('0'));
    const struct {
        QString expression;
        double expected;
        int error;
    } cases[] = {
        {tiny + QStringLiteral("+2"), 2, TParserfxy::NoError},
        {QStringLiteral("3*") + tiny, 0, TParserfxy::NoError},
        {QStringLiteral("0.") + QString(307, QLatin1Char('0')) + QStringLiteral("1*1") + QString(307, QLatin1Char('0')), 0.1,
         TParserfxy::NoError},
        {huge + QStringLiteral("-1"), 0, TParserfxy::SyntaxError},
    };
    for (const auto &c : cases) {
        TParserfxy parser;
        parser.Parse(QStringLiteral("F(X0)=") + c.expression);
        EXPECT_NEAR(parser.Evaluate(), c.expected, 1e-12) << c.expression.left(20).toStdString();
        EXPECT_EQ(parser.ErrorCode(), c.error) << c.expression.left(20).toStdString();
    }
}

TEST(TParserfxy, OverflowingProductGivesZeroWithPowerDomainError)
{
    TParserfxy parser;
    parser.Parse(QStringLiteral("F(X0)=X0*X0*X0"));
    parser.SetVariable(0, 1e300);
    EXPECT_EQ(parser.Evaluate(), 0);
    EXPECT_EQ(parser.ErrorCode(), TParserfxy::PowerDomain);
}

TEST(TParserfxy, ErrorsStayForLaterFormulas)
{
    TParserfxy parser;
    parser.Parse(QStringLiteral("F(X0)=4/0"));
    EXPECT_EQ(parser.Evaluate(), 0);
    parser.Parse(QStringLiteral("F(X0)=1+1"));
    EXPECT_EQ(parser.Evaluate(), 0);
    EXPECT_EQ(parser.ErrorCode(), TParserfxy::DivisionByZero);

    TParserfxy unbalanced;
    unbalanced.Parse(QStringLiteral("F(X0)=(1"));
    EXPECT_EQ(unbalanced.SyntaxFlag(), TParserfxy::SyntaxError);
    unbalanced.Parse(QStringLiteral("F(X0)=2"));
    EXPECT_EQ(unbalanced.Evaluate(), 0);
    EXPECT_EQ(unbalanced.ErrorCode(), TParserfxy::SyntaxError);
}

TEST(TParserfxy, EvaluateWithoutFormulaIsASyntaxError)
{
    TParserfxy parser;
    EXPECT_EQ(parser.Evaluate(), 0);
    EXPECT_EQ(parser.ErrorCode(), TParserfxy::SyntaxError);
}

TEST(TParserfxy, SameFormulaEvaluatesAgainWithNewValues)
{
    TParserfxy parser;
    parser.Parse(QStringLiteral("F(X0,X1)=X0*10+X1"));
    parser.SetVariable(0, 1);
    parser.SetVariable(1, 2);
    EXPECT_EQ(parser.Evaluate(), 12);
    parser.SetVariable(0, 3);
    EXPECT_EQ(parser.Evaluate(), 32);
}

TEST(TParserfxy, HeadNamesEndAtTheEqualsSign)
{
    struct HeadCase {
        const char *formula;
        QStringList names;
    };
    const HeadCase cases[] = {
        {"F(A,B,C)=A+B+C", {"A", "B", "C"}},
        {"f(x0,x1)=x0", {"X0", "X1"}},
        // The holiday rules write one name too many; with no variable the
        // last name is empty, and a decimal comma behind "=" is no separator.
        {"f(x0,)=1,5", {"X0", ""}},
        {"F(X)+1=2,5", {"X"}},
        {"2+3", {}},
        {"F(X0,X1", {}},
    };
    for (const HeadCase &c : cases) {
        TParserfxy parser;
        parser.Parse(QString::fromLatin1(c.formula));
        EXPECT_EQ(parser.VariableNames(), c.names) << c.formula;
    }

    TParserfxy noHead;
    noHead.Parse(QStringLiteral("2+3"));
    EXPECT_EQ(noHead.Evaluate(), 5);

    TParserfxy emptyName;
    emptyName.Parse(QStringLiteral("f(x0,)=1,5"));
    EXPECT_EQ(emptyName.Evaluate(), 1.5);
}

TEST(TParserfxy, VariablesAreReplacedOnlyWhereTheyStandAsTokens)
{
    struct TokenCase {
        const char *formula;
        double expected;
    };
    // X0 = 2, X1 = 3, X10 = 40.
    const TokenCase cases[] = {
        // Without X10 in the head, "X10" is the letter X and the constant 10.
        {"F(X0,X1)=X10+X1", 13},
        {"F(X0,X1,X10)=X10-X1", 37},
        {"F(X0,X1,X10)=X1*X10", 120},
        {"F(X0,X1,X10)=(X0)^X1", 8},
        // A function name is never a variable: ABS stays the function.
        {"F(ABS,X1)=ABS(0-X1)", 3},
    };
    for (const TokenCase &c : cases) {
        TParserfxy parser;
        parser.Parse(QString::fromLatin1(c.formula));
        parser.SetVariable(0, 2);
        parser.SetVariable(1, 3);
        parser.SetVariable(2, 40);
        EXPECT_EQ(parser.Evaluate(), c.expected) << c.formula;
        EXPECT_EQ(parser.ErrorCode(), 0) << c.formula;
    }
}

TEST(TParserfxy, CharactersOfTheFormulaNeverPassForMarks)
{
    TParserfxy parser;
    // "#" and a private-use character are stray characters here, not the
    // next constant or variable 0.
    parser.Parse(QStringLiteral("F(X0)=2") + QChar(0xE0C8) + QStringLiteral("*#3"));
    parser.SetVariable(0, 100);
    EXPECT_EQ(parser.Evaluate(), 6);
    EXPECT_EQ(parser.ErrorCode(), 0);
}

TEST(TParserfxy, VariablePositionsOutsideTheHeadRange)
{
    TParserfxy parser;
    parser.SetVariable(-1, 5);
    parser.SetVariable(256, 5);
    parser.SetVariable(255, 7);
    parser.Parse(QStringLiteral("F(X0)=X0+1"));
    // Variable 0 was never set: it counts 0.
    EXPECT_EQ(parser.Evaluate(), 1);
}

TEST(TParserfxy, DeepNestingNeedsNoRecursion)
{
    const int depth = 200000;
    TParserfxy parser;
    parser.Parse(QStringLiteral("F(X0)=") + QString(depth, QLatin1Char('(')) + QStringLiteral("X0+1")
                 + QString(depth, QLatin1Char(')')));
    parser.SetVariable(0, 41);
    EXPECT_EQ(parser.Evaluate(), 42);
}

}  // namespace
