#include "gpinputvirtual.h"

#include "gdrw.h"
#include "gerrors.h"
#include "guiservice.h"
#include "gwindowstyle.h"
#include "ubasdt01.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include <algorithm>

namespace {

const QString kHelp = QStringLiteral("HELP");
const QString kSettings = QStringLiteral("SETTINGS");
const QString kInputSettings = QStringLiteral("INPUTSETTINGS");
const QString kBounds = QStringLiteral("BOUNDS");
const QString kInputFont = QStringLiteral("INPUTFONT");
const QString kLabelFont = QStringLiteral("LABLEFONT");

bool isBorder(const QString &word)
{
    return StrToBorderStyle(word) != GBorderStyle::None;
}

}  // namespace

GPInputVirtual::GPInputVirtual(QWidget *parent) : GInputVirtual(parent), m_skp(this) {}

GPInputVirtual::~GPInputVirtual() = default;

void GPInputVirtual::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_skp.SetDRW(drw);
}

std::shared_ptr<GSectionTree> GPInputVirtual::LoadFieldParams(const QString &usage, const QString &master,
                                                              const QString &section,
                                                              const std::shared_ptr<GSectionTree> &shared)
{
    std::shared_ptr<GSectionTree> tree = shared;
    if (!tree)
        tree = std::make_shared<GSectionTree>();
    // The store reads from the tree it is lent; its own tree is put back
    // before the field returns, so the store never keeps a tree it may outlive.
    m_skp.SetTREObject(tree.get());
    if (!shared) {
        if (!m_skp.LoadParams(parentWidget(), usage, master, section)) {
            m_skp.SetTREObject(nullptr);
            return {};
        }
    }
    m_usage = usage;
    m_master = master;
    loadHelp();
    loadSettings();
    IPIDescriptor().CopyImage(&IPIInput());
    loadInputSettings();
    loadBounds();
    loadDescription();
    loadFonts();
    m_skp.SetTREObject(nullptr);
    return tree;
}

void GPInputVirtual::loadHelp()
{
    GHLPData &help = HlpData();
    param(kHelp, QStringLiteral("VERWEND"), help.HlpVerwend);
    param(kHelp, QStringLiteral("MASTER"), help.HlpMaster);
    param(kHelp, QStringLiteral("SLAVE"), help.HlpSlave);
    intParam(kHelp, QStringLiteral("FELDHELP"), help.HlpFldNb);
    intParam(kHelp, QStringLiteral("CONTEXTHELP"), help.HlpConNb);
}

void GPInputVirtual::loadSettings()
{
    GIPImage &look = IPIInput();
    colorParam(kSettings, QStringLiteral("COLORACTIVE"), look.ClActive);
    GColor inactive = Color();
    if (colorParam(kSettings, QStringLiteral("COLORINACTIVE"), inactive)) {
        SetColor(inactive);
        look.ClInActive = inactive;
    }
    QString value;
    if (param(kSettings, QStringLiteral("BORDERSTYLEACTIVE"), value))
        look.BsActive = isBorder(value);
    if (param(kSettings, QStringLiteral("BORDERSTYLEINACTIVE"), value))
        look.BsInActive = isBorder(value);
    if (param(kSettings, QStringLiteral("FRAME"), value))
        look.Frame = StrToBoolean(value);
    colorParam(kSettings, QStringLiteral("FRAMECOLOR"), look.FrameColor);
    if (param(kSettings, QStringLiteral("AUTOSELECT"), value))
        look.AutoSelect = StrToBoolean(value);
}

void GPInputVirtual::loadInputSettings()
{
    QString value;
    if (param(kInputSettings, QStringLiteral("DEFAULTVALUE"), value))
        SetCaption(value);
    int distance = TextPos();
    if (intParam(kInputSettings, QStringLiteral("TEXTPOSITION"), distance))
        SetTextPos(distance);
    if (param(kInputSettings, QStringLiteral("TYPPOS"), value))
        SetTypPos(ToINPPosition(StrToInputPosition(value)));
}

void GPInputVirtual::loadBounds()
{
    int top = y();
    int left = x();
    int height = this->height();
    int width = this->width();
    intParam(kBounds, QStringLiteral("TOP"), top);
    intParam(kBounds, QStringLiteral("LEFT"), left);
    intParam(kBounds, QStringLiteral("HEIGHT"), height);
    intParam(kBounds, QStringLiteral("WIDTH"), width);
    const auto place = [](int value) { return std::clamp(value, -kGreatestLayoutExtent, kGreatestLayoutExtent); };
    const auto size = [](int value) { return std::clamp(value, 0, kGreatestLayoutExtent); };
    SetBounds(place(left), place(top), size(width), size(height));
}

void GPInputVirtual::loadDescription()
{
    QString name;
    if (!param(kInputSettings, QStringLiteral("DESCRIPTION"), name))
        return;
    SetFieldName(name);
    const QString text = m_drw ? m_drw->GetMsgText(QStringLiteral("U0001") + name) : QString();
    if (m_itemList == 0)
        SetDscCaption(text);
    else
        SetDscCaption(FormatNumberMask(QStringLiteral("###"), QString::number(m_itemList))
                      + QStringLiteral(". ") + text);
}

void GPInputVirtual::loadFonts()
{
    GFont input(font());
    input.Color = FontColor();
    FontFromParams(input, m_skp, kInputFont);
    setFont(input);
    // Field values always show in the framework's input colours, whatever
    // colour the font section names.
    SetFontColor(GCLFONTINPUTINACTIVE);
    IPIInput().ClFontActive = GCLFONTINPUTACTIVE;
    IPIInput().ClFontInActive = GCLFONTINPUTINACTIVE;

    GFont label(DscFont());
    label.Color = DscFontColor();
    FontFromParams(label, m_skp, kLabelFont);
    SetDscFont(label);
    SetDscFontColor(label.Color);
}

bool GPInputVirtual::param(const QString &section, const QString &key, QString &value)
{
    return m_skp.GetParam(section, key, value);
}

bool GPInputVirtual::intParam(const QString &section, const QString &key, int &value)
{
    QString text;
    if (!param(section, key, text))
        return false;
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok) {
        // A bad entry must not stop the window: the value stays, the
        // administrator learns which key to mend.
        ShowMessage(InLanguage(QStringLiteral("Feldparameter %1/%2: der Wert \"%3\" des Schlüssels %4/%5 ist "
                                              "keine ganze Zahl; der Wert bleibt, wie er war."),
                               QStringLiteral("Field parameters %1/%2: the value \"%3\" of key %4/%5 is no whole "
                                              "number; the value is left as it was."))
                        .arg(m_usage, m_master, text, section, key));
        return false;
    }
    value = number;
    return true;
}

bool GPInputVirtual::colorParam(const QString &section, const QString &key, GColor &value)
{
    QString text;
    if (!param(section, key, text))
        return false;
    try {
        value = StrToColor(text);
    } catch (const GConvertError &) {
        ShowMessage(InLanguage(QStringLiteral("Feldparameter %1/%2: der Wert \"%3\" des Schlüssels %4/%5 ist "
                                              "keine Farbe; die Farbe bleibt, wie sie war."),
                               QStringLiteral("Field parameters %1/%2: the value \"%3\" of key %4/%5 is no "
                                              "colour; the colour is left as it was."))
                        .arg(m_usage, m_master, text, section, key));
        return false;
    }
    return true;
}

void GPInputVirtual::SetFieldType(const QString &type, int length, int decimals, const QString &mask)
{
    const QString word = type.toUpper();
    length = std::clamp(length, 0, kGreatestLength);
    decimals = std::clamp(decimals, 0, kGreatestLength);
    QString editMask = mask;
    if (word == QLatin1String("VARCHAR") && editMask.isEmpty())
        editMask = QStringLiteral("c");
    if (word == QLatin1String("NUMERIC") || word == QLatin1String("COLOR")) {
        if (editMask.isEmpty()) {
            if (decimals != 0) {
                editMask = QStringLiteral("9").repeated(length) + G_NUM_NK + QStringLiteral("9").repeated(decimals);
                length = int(editMask.size());
            } else {
                editMask = QStringLiteral("9");
            }
        }
        if (length == 0)
            length = 8;
        if (Caption().isEmpty())
            SetCaption(QStringLiteral("0"));
    }
    if (word == QLatin1String("NUMERIC"))
        SetIPType(gfseNumeric);
    else if (word == QLatin1String("VARCHAR"))
        SetIPType(gfseString);
    else if (word == QLatin1String("DATE"))
        SetIPType(gfseDate);
    else if (word == QLatin1String("MEMO") || word == QLatin1String("BLOB"))
        SetIPType(gfseMemo);

    SetMaxLength(length);
    if (editMask.size() == 1)
        SetEditMask(editMask.repeated(length));
    else if (editMask.size() > 1)
        SetEditMask(editMask);
}

GPInput::GPInput(QWidget *parent) : GInput(parent), m_skp(this) {}

GPInput::~GPInput() = default;

void GPInput::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_skp.SetDRW(drw);
}
