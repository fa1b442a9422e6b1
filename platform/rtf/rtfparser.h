#pragma once
// Reads rich text and hands its text, with the character and paragraph
// formats in force, to a sink: a document, or plain text.
//
// Groups keep their formats on a stack that is not a recursion, so nesting
// costs memory, not stack; beyond kMaxDepth levels the braces are only
// counted. Input after the outermost group is ignored, and so is a missing
// closing brace at the end.

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

namespace platform::rtf {

class RtfTokenizer;
struct RtfToken;

struct RtfRunFormat {
    QString family;        // empty: the document's font
    double pointSize = 0;  // 0: the document's size
    QColor colour;         // invalid: the automatic colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    bool operator==(const RtfRunFormat &) const = default;
};

struct RtfParagraphFormat {
    Qt::Alignment alignment = Qt::AlignLeft;
};

class RtfSink {
public:
    virtual ~RtfSink() = default;
    // Text of one format; a line break within the paragraph is U+2028.
    virtual void text(const QString &text, const RtfRunFormat &format) = 0;
    // The paragraph ends; the format is the one in force at its end.
    virtual void paragraphEnd(const RtfParagraphFormat &format) = 0;
    // The last paragraph, which has no end mark of its own.
    virtual void documentEnd(const RtfParagraphFormat &format) = 0;
};

class RtfParser {
public:
    static constexpr int kMaxDepth = 4096;

    explicit RtfParser(RtfSink &sink) : m_sink(sink) {}

    // Reads the rich text. With bytesInCodePage, characters from 128 to 255
    // are bytes of the code page in force (text read from a byte array);
    // otherwise they are characters as they are.
    void parse(QStringView input, bool bytesInCodePage);

private:
    enum class Destination { Body, FontTable, ColourTable, Skip };

    struct GroupState {
        Destination destination = Destination::Body;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        bool hidden = false;
        int font = -1;        // -1: the default font ("\deff")
        int halfPoints = 0;   // 0: not given
        int colour = -1;      // -1: automatic
        int unicodeSkip = 1;  // fallback characters after "\u"
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    struct Font {
        QString name;
        int codePage = 0;  // 0: the document's
    };

    void handle(const RtfToken &token, RtfTokenizer &tokenizer);
    void openGroup();
    void closeGroup();
    void handleWord(QStringView word, bool hasParameter, int parameter, RtfTokenizer &tokenizer);
    bool handleCharacterWord(QStringView word, bool hasParameter, int parameter);
    bool handleParagraphWord(QStringView word);
    bool handleSpecialCharacter(QStringView word);
    void handleSymbol(QChar symbol);
    void handleText(QStringView text);
    void handleByte(int byte);

    void appendText(const QString &text);
    void endParagraph();
    void flushBytes();
    void flushRun();
    void fontTableText(const QString &text);
    void storeFontEntry();
    void colourTableText(QStringView text);
    int codePageInForce() const;
    RtfRunFormat formatInForce() const;

    GroupState &state() { return m_groups.back(); }
    const GroupState &state() const { return m_groups.back(); }

    RtfSink &m_sink;
    std::vector<GroupState> m_groups;
    int m_uncountedDepth = 0;  // levels beyond kMaxDepth
    bool m_bytesInCodePage = false;
    bool m_done = false;

    int m_codePage = 1252;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    int m_fontEntry = -1;
    Font m_fontEntryValue;
    QList<QColor> m_colours;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colourGiven = false;

    int m_fallbackLeft = 0;
    QByteArray m_bytes;  // undecoded bytes, in the code page of m_bytesCodePage
    int m_bytesCodePage = 1252;
    QString m_run;
    RtfRunFormat m_runFormat;
};

}  // namespace platform::rtf
