#pragma once
// The marks of the formula parser's encoded form. Each mark is a character
// of a private-use block (U+E000 + code), so no character of a formula text
// can pass for one; the parser turns such characters into "?" on input.

#include <QChar>
#include <QString>

namespace formula_codes {

inline constexpr char16_t kMarkBase = 0xE000;
inline constexpr int kConstant = '#';  // the next constant of the table
inline constexpr int kPi = 129;        // PI, always followed by its constant
inline constexpr int kFirstFunction = 130;
inline constexpr int kLastFunction = 147;
inline constexpr int kFirstVariable = 200;
inline constexpr int kMaxVariables = 56;  // codes 200..255

inline QChar mark(int code)
{
    return QChar(char16_t(kMarkBase + code));
}

// The code of a mark, or -1 for any other character.
inline int markCode(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= kMarkBase && u <= kMarkBase + 0xFF) ? int(u - kMarkBase) : -1;
}

struct FunctionName {
    const char *name;
    int code;
};

// In the order of replacement: a longer name before the names it contains.
inline constexpr FunctionName kFunctionNames[] = {
    {"PI", 129},      {"EXP", 130},     {"LN", 131},     {"ARCSINH", 145}, {"ARCCOSH", 146},
    {"ARCTANH", 147}, {"ARCTAN", 132},  {"ARCSIN", 133}, {"ARCCOS", 134},  {"COTAN", 135},
    {"SINH", 142},    {"COSH", 143},    {"TANH", 144},   {"SIN", 136},     {"COS", 137},
    {"TAN", 138},     {"SQRT", 139},    {"ABS", 140},    {"LOG", 141},
};

}  // namespace formula_codes
