#include "gwindowstyle.h"

#include "gdrw.h"
#include "gdsadmparam.h"
#include "gdsreadtab.h"
#include "gerrors.h"
#include "greadcache.h"
#include "guiservice.h"
#include "ubasini.h"

#include <QWidget>

#include <algorithm>
#include <array>

GColor GCLLISTBG = 0xC0E9FA;
GColor PanelColour = 0x66D361;
GColor MessageInfoColour = 0x6FECF7;
GColor MessageWarningColour = 0x0059FF;

namespace {

// In the order the scheme sets them; each key sets the framework colour of
// its name, but for the two below.
const std::array<const char *, 15> kSchemeKeys = {{
    "GCLDEFAULT",
    "GCLFRAME",
    "GCLWORKBG",
    "GCLLISTBG",
    "GCLSELECTEDROW",
    "GCLFONTINPUTACTIVE",
    "GCLFONTINPUTINACTIVE",
    "GCLFONTINFO",
    "GCLFONTHEADLINES",
    "GCLFONTDESCRIPTOR",
    "GCLFONTSOFTKEY",
    "GCLHEADLINEBG",
    "GCLHLPTXTBG",
    "GCLHLPFLDBG",
    "GCLMSGBARBG",
}};

GColor *schemeColour(const QString &key)
{
    // The list colour has no name for StrToColor.
    if (key == QLatin1String("GCLLISTBG"))
        return &GCLLISTBG;
    // The key GCLHLPTXTBG sets the colour that the name GCLHLPTEXTBG reads.
    if (key == QLatin1String("GCLHLPTXTBG"))
        return &GCLHLPTEXTBG;
    return FrameworkColour(key);
}

const QString kSchemeMaster = QStringLiteral("FORMSTYLE");
const QString kSchemeSection = QStringLiteral("APPLCOL");
const QString kGeneralUsage = QStringLiteral("000000");

QString trimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// The value of the table's "PTB00" row in the system code table; empty
// when it has none.
QString tableDescription(QObject *owner, GDRW *drw, const QString &table, bool *found)
{
    GDSReadTab reader(owner);
    reader.SetDRW(drw);
    reader.SetTab(QStringLiteral("PTB00"));
    reader.SetArgument(table.toUpper());
    reader.SetLfdNr(0);
    reader.ReadCodeTable(seSysTab, 0);
    *found = reader.SrcMsg() == smsgOk;
    return *found ? reader.TabVal() : QString();
}

}  // namespace

namespace {

// The scheme's entries as read: key and text of each key found.
using SchemeEntries = QList<std::pair<QString, QString>>;

GReadCache<SchemeEntries> &colourSchemes()
{
    static GReadCache<SchemeEntries> schemes;
    return schemes;
}

std::optional<SchemeEntries> readScheme(QWidget *form, GDRW *drw, const QString &usage)
{
    GDSAdmParam store(form);
    store.SetDRW(drw);
    if (!store.LoadParams(form, usage, kSchemeMaster, kSchemeSection)
        && !store.LoadParams(form, kGeneralUsage, kSchemeMaster, kSchemeSection))
        return std::nullopt;
    SchemeEntries entries;
    for (const char *name : kSchemeKeys) {
        const QString key = QLatin1String(name);
        QString text;
        if (store.GetParam(kSchemeSection, key, text))
            entries.append({key, text});
    }
    return entries;
}

}  // namespace

void LoadColourScheme(QWidget *form, GDRW *drw, const QString &usage)
{
    // Every window of a program reads the same scheme (through the
    // parameter store's channel).
    GReadCache<SchemeEntries>::Ticket ticket;
    std::optional<SchemeEntries> entries =
        colourSchemes().Find(drw, seSysIni, usage + QLatin1Char('\x1f') + G_USERGRP, ticket);
    if (!entries) {
        entries = readScheme(form, drw, usage);
        if (!entries)
            return;
        colourSchemes().Insert(ticket, *entries);
    }
    for (const auto &[key, text] : std::as_const(*entries)) {
        try {
            *schemeColour(key) = StrToColor(text);
        } catch (const GConvertError &) {
            // One bad entry must not stop the window: the colour keeps its
            // value and the others are still read.
            ShowMessage(InLanguage(QStringLiteral("Farbschema %1/%2: der Wert \"%3\" des Schlüssels %4 ist keine "
                                                  "Farbe; die Farbe bleibt, wie sie war."),
                                   QStringLiteral("Colour scheme %1/%2: the value \"%3\" of key %4 is no colour; "
                                                  "the colour is left as it was."))
                            .arg(kSchemeMaster, kSchemeSection, text, key));
        }
    }
}

GFont &FontFromParams(GFont &font, GDSAdmParam &store, const QString &section)
{
    QString value;
    if (store.GetParam(section, QStringLiteral("FONTNAME"), value))
        font.setFamily(value);
    if (store.GetParam(section, QStringLiteral("FONTSIZE"), value)) {
        bool ok = false;
        const int size = value.trimmed().toInt(&ok);
        // A negative size is a height in pixels, as the sets have it.
        if (ok && size > 0)
            font.setPointSize(std::min(size, kGreatestFontSize));
        else if (ok && size < 0)
            font.setPixelSize(size < -kGreatestFontSize ? kGreatestFontSize : -size);
    }
    if (store.GetParam(section, QStringLiteral("FONTSTYLE"), value)) {
        const GFontStyles styles = StrToFontStyles(value);
        font.setBold(styles.testFlag(GFontStyle::Bold));
        font.setItalic(styles.testFlag(GFontStyle::Italic));
        font.setUnderline(styles.testFlag(GFontStyle::Underline));
        font.setStrikeOut(styles.testFlag(GFontStyle::StrikeOut));
    }
    if (store.GetParam(section, QStringLiteral("FONTCOLOR"), value)) {
        try {
            font.Color = StrToColor(value);
        } catch (const GConvertError &) {
            ShowMessage(InLanguage(QStringLiteral("Schrift des Abschnitts %1: der Wert \"%2\" des Schlüssels "
                                                  "FONTCOLOR ist keine Farbe; die Farbe bleibt, wie sie war."),
                                   QStringLiteral("Font of section %1: the value \"%2\" of key FONTCOLOR is no "
                                                  "colour; the colour is left as it was."))
                            .arg(section, value));
        }
    }
    return font;
}

QString TableAlias(QObject *owner, GDRW *drw, const QString &table)
{
    bool found = false;
    const QString value = tableDescription(owner, drw, table, &found);
    return trimmedRight(CopyFromTo(value, 1, 20));
}

QString TableDefinitionName(QObject *owner, GDRW *drw, const QString &table)
{
    bool found = false;
    const QString value = tableDescription(owner, drw, table, &found);
    return found ? trimmedRight(CopyFromTo(value, 22, 41)) : table;
}
