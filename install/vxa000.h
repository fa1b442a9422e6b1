#pragma once
// The list files and message files that drive the installer and the update
// tool, and the language code both of them read their message files by.
//
// A list file holds section lines ("[name]") and entry lines ("KEY=value");
// every entry becomes one GParam: Name = the section, Group = the key,
// Value = the value text, Number = 0. A message file holds entry lines whose
// key is the message id.

#include "gparams.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

// Appends the entries of folder + fileName to the list, in file order.
// A line is classified by its text before the first "#", trimmed: with a "="
// it is an entry, else with a "[" a section, else it is skipped. A section's
// name is the text between the line's first "[" and its first "]" as written;
// entries before the first section belong to the section "". An entry's key
// is the text before the first "=" exactly as written (the whole line when
// it begins with "="); its value is the text after it without the blanks
// around it. A file that cannot be opened or read shows the text-file error and
// throws GAbort.
void ReadParamFile(const QString &folder, const QString &fileName, GParams &list);

// Every line of a text file in file order (an empty file gives one empty
// line); a line ends at CR LF, LF or a CR of its own, here and in the list
// and message files. A file that cannot be opened or read shows the
// text-file error and throws GAbort.
QStringList ReadTextLines(const QString &path);

// Appends the entries of folder + "Messages" + prefix + language + ".txt":
// Name = the key, Value = the text after the first "=" unchanged (trailing
// blanks kept). Section lines are ignored. Errors as ReadParamFile.
void ReadMessageFile(const QString &folder, const QString &prefix, const QString &language,
                     GParams &messages);

// The value of the first message whose name is the id (exact case); the id
// itself when there is none.
QString MessageText(const GParams &messages, const QString &id);

// The last entry of the section whose key is the given one (keys compared
// with the given case rule); nullptr when there is none.
const GParam *LastListEntry(const GParams &list, const QString &section, const QString &key,
                            Qt::CaseSensitivity keyCase = Qt::CaseSensitive);

// The message id of a control's tag: three digits with leading zeros (7 -> "007").
QString TagMessageId(int tag);
// MessageText of the tag's message id.
QString TagMessageText(const GParams &messages, int tag);

// The truth value of a list entry ("ACTIVE", "GRUPPEONDIR"): a number is true
// when it is not 0, "True" and "False" in any case are what they say; an
// empty or any other text gives the fallback.
bool ListBoolean(const QVariant &value, bool fallback);

// "00" for German as spoken in Germany, "01" for every other language.
QString LanguageCodeFor(const QString &isoLanguage, QLocale::Territory territory);
// The code of the system's default language.
QString LanguageCode();
