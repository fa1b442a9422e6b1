#include "ggridsection.h"

#include "gdrw.h"
#include "gdsadmparam.h"
#include "gerrors.h"
#include "guiservice.h"
#include "ubasdt01.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include <cmath>
#include <optional>

namespace {

void reportBadValue(const QString &section, const QString &key, const QString &value, const QString &kind)
{
    // One bad entry must not stop the window: the setting keeps its value
    // and the other keys are still read.
    ShowMessage(InLanguage(QStringLiteral("Gitterabschnitt %1: der Wert \"%2\" des Schlüssels %3 ist %4; die "
                                          "Einstellung bleibt, wie sie war."),
                           QStringLiteral("Grid section %1: the value \"%2\" of key %3 is %4; the setting is left as it was."))
                    .arg(section, value, key, kind));
}

class SectionReader {
public:
    SectionReader(GDSAdmParam &store, const QString &section) : m_store(store), m_section(section) {}

    std::optional<QString> text(const QString &key) const
    {
        QString value;
        if (!m_store.GetParam(m_section, key, value))
            return std::nullopt;
        return value;
    }

    std::optional<int> integer(const QString &key) const
    {
        const std::optional<QString> value = text(key);
        if (!value)
            return std::nullopt;
        bool ok = false;
        const int number = value->trimmed().toInt(&ok);
        if (ok)
            return number;
        reportBadValue(m_section, key, *value,
                       InLanguage(QStringLiteral("keine ganze Zahl"), QStringLiteral("no whole number")));
        return std::nullopt;
    }

    std::optional<GColor> colour(const QString &key) const
    {
        const std::optional<QString> value = text(key);
        if (!value)
            return std::nullopt;
        try {
            return StrToColor(*value);
        } catch (const GConvertError &) {
            reportBadValue(m_section, key, *value, InLanguage(QStringLiteral("keine Farbe"), QStringLiteral("no colour")));
        }
        return std::nullopt;
    }

    std::optional<bool> truth(const QString &key) const
    {
        const std::optional<QString> value = text(key);
        if (!value)
            return std::nullopt;
        const std::optional<bool> result = VariantTextToBool(*value);
        if (!result)
            reportBadValue(m_section, key, *value,
                           InLanguage(QStringLiteral("kein Wahrheitswert"), QStringLiteral("no truth value")));
        return result;
    }

private:
    GDSAdmParam &m_store;
    QString m_section;
};

// A stored number held to what a layout may ask for; a negative one stays,
// as the grids have their own rule for it.
std::optional<int> held(std::optional<int> number, int most)
{
    if (number && *number > most)
        return most;
    return number;
}

}  // namespace

GGridSection GGridSection::Read(GDSAdmParam &store, const QString &section)
{
    const SectionReader in(store, section);
    GGridSection s;
    s.FixedCols = held(in.integer(QStringLiteral("FIXEDCOLS")), GGridSection::kGreatestCount);
    s.FixedRows = held(in.integer(QStringLiteral("FIXEDROW")), GGridSection::kGreatestCount);
    s.FixedColor = in.colour(QStringLiteral("FIXEDCOLOR"));
    if (const std::optional<QString> begin = in.text(QStringLiteral("BEGINCOL")))
        s.BeginCol = StrToBeginColParam(*begin);
    s.RowHeight = held(in.integer(QStringLiteral("ROWHEIGHT")), kGreatestLayoutExtent);
    s.ColWidth = held(in.integer(QStringLiteral("COLWIDTH")), kGreatestLayoutExtent);
    s.ColCount = held(in.integer(QStringLiteral("COLCOUNT")), GGridSection::kGreatestCount);
    s.RowCount = held(in.integer(QStringLiteral("ROWCOUNT")), GGridSection::kGreatestCount);
    s.BgColor = in.colour(QStringLiteral("BGCOLOR"));
    s.AutoDisplayMemo = in.truth(QStringLiteral("AUTODISPLAYMEMO"));
    s.AutoDisplayImage = in.truth(QStringLiteral("AUTODISPLAYIMAGE"));
    s.Options = in.text(QStringLiteral("OPTIONS"));
    s.ReadOnly = in.truth(QStringLiteral("READONLY"));
    if (const std::optional<QString> ctl3d = in.text(QStringLiteral("CTL3D")))
        s.Ctl3D = StrToBoolean(*ctl3d);
    return s;
}

GFont &TitleFontFromParams(GFont &font, GDSAdmParam &store, const QString &section)
{
    // The font keys read from a list of their own under the plain names, so
    // that the one font reader of the framework reads them.
    GParams titleKeys;
    titleKeys.Slave = section;
    for (const char *key : {"FONTNAME", "FONTSIZE", "FONTSTYLE", "FONTCOLOR"}) {
        QString value;
        if (store.GetParam(section, QStringLiteral("TITLE_") + QLatin1String(key), value))
            titleKeys.AddParam(QLatin1String(key), QString(), value);
    }
    GDSAdmParam lender(store.Owner());
    lender.SetPaL(&titleKeys);
    return FontFromParams(font, lender, section);
}

int GridCharsWidth(int n, const QFont &font)
{
    const int size = qRound(FontSize(font));
    return int(std::lround((size + 0.49) * n));
}

std::optional<bool> VariantTextToBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (ok)
        return number != 0.0;
    return std::nullopt;
}
