#pragma once
// Splits rich text into its tokens: group braces, control words with their
// optional numeric parameter, control symbols, "\'hh" bytes and runs of
// plain text. Line breaks of the source are no text and are dropped.
//
// The tokenizer never reads past the end: a control word or "\'" cut off by
// the end ends the input, parameters are clamped to the int range however
// many digits they have, and an overlong word is given in full (it matches
// no word the reader knows).

#include <QStringView>

namespace platform::rtf {

struct RtfToken {
    enum Kind { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text };

    Kind kind = End;
    QStringView text;  // the word's letters, or the run of plain text
    QChar symbol;      // the character after "\" of a control symbol
    bool hasParameter = false;
    int parameter = 0;  // the word's parameter, or the byte of "\'hh"
};

class RtfTokenizer {
public:
    explicit RtfTokenizer(QStringView input) : m_input(input) {}

    RtfToken next();
    // Passes over the raw data of "\binN"; stops at the end.
    void skip(qint64 count);
    bool atEnd() const { return m_pos >= m_input.size(); }

private:
    RtfToken readControl();
    RtfToken readHexByte();
    RtfToken readText();

    QStringView m_input;
    qsizetype m_pos = 0;
};

}  // namespace platform::rtf
