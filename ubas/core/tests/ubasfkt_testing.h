#pragma once
// Readable failure output for the general-function tests.

#include <QString>
#include <ostream>

// Shows a QString in quotes, so blanks at either end are visible.
static inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
