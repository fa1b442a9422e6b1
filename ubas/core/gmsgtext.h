#pragma once
// The record through which a message travels from the code that raises it to
// the message bar or the message window: which message, its text with the
// placeholders filled, its kind and the caption of that kind, and what the
// window shows beside the text.

#include "gvalues.h"

#include <QFont>
#include <QString>
#include <QStringList>

class GDRW;

// The kind of a message; each kind has its caption in the message table.
enum GMSGStatus { msNone, msNachricht, msInfo, msWarnung };

// What the message window shows beside the text.
enum GMSGAction {
    msaMenu = 0,    // the text alone, no soft-key set
    msaSimple = 1,  // the text with the window's soft-key commands
    msaSql = 2,     // the text and the editable SqlText
    msaField = 3,   // the text and a grid of FieldNames over FieldValues
};

class GMSGText {
public:
    GMSGText() = default;
    GMSGText(const GMSGText &) = delete;
    GMSGText &operator=(const GMSGText &) = delete;

    // Resolves Text (when Number is not 0) and Caption, then sets Number to 0,
    // so a second call keeps the text and only looks the caption up again.
    // Without an active reader/writer the looked-up texts are empty.
    void GetMessageTexts();
    // Puts the texts of Values in place of the markers "#0" to "#9" of Text.
    // The text is scanned once: a value that holds "#" stays as it is.
    void FillPlaceholders();

    GDRW *GetDRW() const { return m_drw; }
    void SetDRW(GDRW *drw) { m_drw = drw; }

    // The message-table key of a number: the number with five digits and
    // leading zeros ("-" before the digits of a negative number).
    static QString NumberKey(int number);

    int Number = 0;  // 0: Text is given directly and not looked up
    QString Group;   // "M0000" when empty and Number is positive
    QString Text;
    GMSGStatus Status = msNone;
    QString Caption;
    QString InfoText;  // the message bar's right-hand panel; "CLOCK" shows the time
    GValues Values;    // placeholder values for "#0" to "#9"
    QString SqlText;
    GMSGAction Action = msaMenu;
    QStringList FieldNames;  // grid column titles for msaField
    GValues FieldValues;     // grid values for msaField
    QString ApplName;        // module that raised the message, such as "005000"
    QString CompName;        // component and method that raised it

private:
    GDRW *m_drw = nullptr;  // not owned
};

// A font with a paragraph alignment: the entry type of the rich-text formats.
class GTXTFormat : public QFont {
public:
    using QFont::QFont;

    Qt::Alignment TxtAlignment = Qt::AlignLeft;
    bool Plain = false;  // plain text without attributes
};
