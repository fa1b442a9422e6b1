// Evaluation: the encoded expression is read once from left to right; each
// open parenthesis gets a frame of its own on an explicit stack, so deeply
// nested formulas need no recursion.

#include "tparserfxy.h"

#include "tparserfxy_codes.h"

#include <cmath>
#include <vector>

using namespace formula_codes;

namespace {

struct Frame {
    double accumulator = 0;
    double value = 0;
    double additiveLeft = 0;
    double multiplicativeLeft = 0;
    double powerBase = 0;
    QChar additiveOp = QLatin1Char('x');
    QChar multiplicativeOp = QLatin1Char('x');
    bool additivePending = false;
    bool multiplicativePending = false;
    bool fresh = true;
    bool functionPending = false;
    int functionCode = 0;
    bool powerPending = false;

    // The first value of a frame, and a value that no operator waits for,
    // becomes its accumulator.
    void takeValue()
    {
        if (fresh || (!additivePending && !multiplicativePending)) {
            accumulator = value;
            fresh = false;
        }
    }
};

// A value that is no finite number is an error of its own kind.
double checked(double value, int code, int &error)
{
    if (std::isfinite(value))
        return value;
    error = code;
    return 0;
}

double power(double base, double exponent, int &error)
{
    if (std::trunc(exponent) == exponent) {
        // An integral exponent needs no positive base; a negative one gives
        // the reciprocal power.
        return checked(std::pow(base, exponent), TParserfxy::PowerDomain, error);
    }
    if (base <= 0) {
        error = TParserfxy::PowerDomain;
        return 0;
    }
    return checked(std::exp(exponent * std::log(base)), TParserfxy::PowerDomain, error);
}

double applyFunction(int code, double x, int &error)
{
    switch (code) {
    case 130: return checked(std::exp(x), TParserfxy::PowerDomain, error);
    case 131:
    case 141:
        if (x <= 0) {
            error = TParserfxy::PowerDomain;
            return 0;
        }
        return code == 131 ? std::log(x) : std::log(x) / std::log(10.0);
    case 132: return std::atan(x);
    case 133: return checked(std::atan2(x, std::sqrt(1 - x * x)), TParserfxy::PowerDomain, error);
    case 134: return checked(std::atan2(std::sqrt(1 - x * x), x), TParserfxy::PowerDomain, error);
    case 135: return checked(1 / std::tan(x), TParserfxy::TangentFailure, error);
    case 136: return std::sin(x);
    case 137: return std::cos(x);
    case 138: return checked(std::tan(x), TParserfxy::TangentFailure, error);
    case 139:
        if (x < 0) {
            error = TParserfxy::NegativeRoot;
            return 0;
        }
        return std::sqrt(x);
    case 140: return std::abs(x);
    case 142: return checked(std::sinh(x), TParserfxy::PowerDomain, error);
    case 143: return checked(std::cosh(x), TParserfxy::PowerDomain, error);
    case 144: return std::tanh(x);
    case 145: return std::asinh(x);
    case 146: return checked(std::acosh(x), TParserfxy::PowerDomain, error);
    case 147:
        if (x < -1 || x > 1) {
            error = TParserfxy::ArcTanhDomain;
            return 0;
        }
        return checked(std::atanh(x), TParserfxy::ArcTanhDomain, error);
    default: return x;
    }
}

double divide(double left, double right, int &error)
{
    if (right == 0) {
        error = TParserfxy::DivisionByZero;
        return 0;
    }
    return left / right;
}

// The steps of one evaluation; operators of one level associate to the left,
// "^" binds tighter than "*" and "/", which bind tighter than "+" and "-".
class Evaluation {
public:
    explicit Evaluation(int &error) : m_error(error) {}

    void powerStep(Frame &f)
    {
        if (f.powerPending) {
            f.value = power(f.powerBase, f.value, m_error);
            f.powerPending = false;
        }
        f.takeValue();
    }

    void multiplicativeStep(Frame &f, QChar op)
    {
        powerStep(f);
        if (f.multiplicativePending) {
            f.multiplicativeLeft = combine(f.multiplicativeLeft, f.multiplicativeOp, f.value);
        } else {
            f.multiplicativePending = true;
            f.multiplicativeLeft = f.value;
        }
        f.multiplicativeOp = op;
    }

    // Also closes a frame at ")" and at the end, with an op that opens nothing.
    void additiveStep(Frame &f, QChar op)
    {
        powerStep(f);
        if (f.multiplicativePending) {
            f.value = combine(f.multiplicativeLeft, f.multiplicativeOp, f.value);
            f.accumulator = f.value;
            f.multiplicativePending = false;
        }
        if (f.additivePending) {
            f.accumulator = f.additiveOp == QLatin1Char('+') ? f.additiveLeft + f.value
                                                             : f.additiveLeft - f.value;
            f.additivePending = false;
        }
        if (op == QLatin1Char('+') || op == QLatin1Char('-')) {
            f.additivePending = true;
            f.additiveLeft = f.accumulator;
            f.additiveOp = op;
        }
    }

    double function(int code, double x) { return applyFunction(code, x, m_error); }

private:
    double combine(double left, QChar op, double right)
    {
        return op == QLatin1Char('*') ? left * right : divide(left, right, m_error);
    }

    int &m_error;
};

}  // namespace

double TParserfxy::Evaluate()
{
    if (m_encoded.isEmpty() || m_syntaxFlag != 0) {
        m_errorCode = SyntaxError;
        return 0;
    }

    Evaluation steps(m_errorCode);
    std::vector<Frame> frames(1);
    qsizetype nextConstant = 0;

    for (const QChar c : m_encoded) {
        Frame &f = frames.back();
        const int code = markCode(c);
        if (code >= kFirstVariable) {
            const int position = code - kFirstVariable;
            f.value = position < m_values.size() ? m_values.at(position) : 0.0;
            if (f.fresh) {
                f.accumulator = f.value;
                f.fresh = false;
            }
        } else if (code == kConstant) {
            f.value = nextConstant < m_constants.size() ? m_constants.at(nextConstant) : 0.0;
            ++nextConstant;
            if (f.fresh) {
                f.accumulator = f.value;
                f.fresh = false;
            }
        } else if (code >= kFirstFunction && code <= kLastFunction) {
            f.functionPending = true;
            f.functionCode = code;
        } else if (c == QLatin1Char('(')) {
            frames.emplace_back();
        } else if (c == QLatin1Char(')')) {
            // A ")" before its "(" has no frame to close: "1)+(2".
            if (frames.size() == 1) {
                m_errorCode = SyntaxError;
                return 0;
            }
            steps.additiveStep(f, QLatin1Char(')'));
            double result = f.accumulator;
            frames.pop_back();
            Frame &parent = frames.back();
            if (parent.functionPending) {
                result = steps.function(parent.functionCode, result);
                parent.functionPending = false;
            }
            parent.value = result;
            parent.takeValue();
        } else if (c == QLatin1Char('*') || c == QLatin1Char('/')) {
            steps.multiplicativeStep(f, c);
        } else if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            steps.additiveStep(f, c);
        } else if (c == QLatin1Char('^')) {
            f.powerPending = true;
            f.powerBase = f.value;
        }
        // Any other character (a letter that names nothing) is skipped.
    }

    Frame &first = frames.front();
    steps.additiveStep(first, QLatin1Char('-'));
    const double result = m_errorCode == NoError ? first.accumulator : 0.0;
    if (m_errorCode == NoError && !std::isfinite(result)) {
        m_errorCode = PowerDomain;
        return 0;
    }
    return result;
}
