#pragma once
// A formula of the form "F(X0,X1,...)=expression", parsed once into a compact
// encoded form and then evaluated with double precision for the variable
// values set by position. The holiday rules compute their days with it.
//
// Expressions know decimal constants (a decimal comma is allowed), PI, the
// variables of the head, + - * / and ^, parentheses and 18 functions: EXP,
// LN, LOG, SQRT, ABS, SIN, COS, TAN, COTAN, ARCTAN, ARCSIN, ARCCOS, SINH,
// COSH, TANH, ARCSINH, ARCCOSH, ARCTANH (angles in radians, a function's
// argument in parentheses). Errors never raise: they leave a code and the
// value 0. Neither the syntax flag nor the error code is ever reset, so an
// instance that once failed keeps returning 0.

#include <QList>
#include <QString>
#include <QStringList>

class TParserfxy {
public:
    // Error codes of evaluation.
    enum {
        NoError = 0,
        DivisionByZero = 1,
        PowerDomain = 2,  // logarithm or power outside its domain, or no finite value
        TangentFailure = 3,
        NegativeRoot = 4,
        ArcTanhDomain = 5,
        SyntaxError = 9,
    };

    TParserfxy() = default;

    // Stores and encodes the formula (upper-cased).
    void Parse(const QString &formula);
    // Sets variable position (0..255) of the head; other positions are ignored.
    void SetVariable(int position, double value);
    // The value of the encoded expression; 0 on any error.
    double Evaluate();

    const QString &Formula() const { return m_formula; }
    const QStringList &VariableNames() const { return m_variableNames; }
    int SyntaxFlag() const { return m_syntaxFlag; }
    int ErrorCode() const { return m_errorCode; }

private:
    void readHead(const QString &text);
    void encodeExpression(const QString &expression);
    void closeNumber(QString &digits);

    QString m_formula;
    QStringList m_variableNames;
    // Operators and parentheses stand for themselves; constants, PI, the
    // functions and the variables are marks of their own (see the .cpp).
    QString m_encoded;
    QList<double> m_constants;
    QList<double> m_values;
    int m_syntaxFlag = 0;
    int m_errorCode = NoError;
};
