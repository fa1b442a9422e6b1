#include "gdsmvonbis.h"

#include "gdrw.h"
#include "gdsreadvonbis_keys.h"
#include "gdsinputpanel.h"
#include "geditcontrols.h"
#include "gerrors.h"
#include "gescapekeeper.h"
#include "gexceptionhandler.h"
#include "gimagelist.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmodalrunner.h"
#include "gpinputvirtual.h"
#include "gsoftkey.h"
#include "gsoftkeymodel.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr GColor kPanelColour = 0x66D361;
constexpr GColor kNavy = 0x800000;
const QString kRowTitles[] = {QStringLiteral("VON"), QStringLiteral("BIS"), QStringLiteral("VALNEW")};

void runModal(GVonBis &dialog)
{
    dialog.exec();
}

GModalRunner<GVonBis> &runnerInForce()
{
    static GModalRunner<GVonBis> runner(runModal);
    return runner;
}

std::unique_ptr<GParams> description(const QList<QPair<QString, QString>> &entries)
{
    auto list = std::make_unique<GParams>();
    for (const auto &[name, value] : entries)
        list->AddParam(name, QString(), value);
    return list;
}

// Lengths of keys count characters, as the field sizes do: a character
// outside the BMP is one, though it takes two UTF-16 units.
qsizetype characterCount(QStringView text)
{
    return text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

// The text cut to at most count characters, never between the two units
// of one character (the first alone is no character and the value would
// change).
QString leftCharacters(const QString &text, int count)
{
    return text.left(CharacterUnits(text, count));
}

// The longest common beginning, then "," up to the longer text's length:
// the commas keep the old characters when the new key is written.
QString defaultNewText(const QString &from, const QString &to)
{
    qsizetype common = 0;
    const qsizetype shorter = std::min(from.size(), to.size());
    while (common < shorter && from.at(common) == to.at(common))
        ++common;
    // Two characters that differ only in their second unit have nothing in common.
    if (common > 0 && from.at(common - 1).isHighSurrogate())
        --common;
    const qsizetype longer = std::max(characterCount(from), characterCount(to));
    return from.left(common) + QString(longer - characterCount(QStringView(from).left(common)), QLatin1Char(','));
}

// The input shows numbers filled with blanks, so they are read without them.
// A key with decimals takes them as the range reader does (a mark taken
// from such a row holds them); any other number key wants a whole number.
QVariant numberOf(const QString &text, const QString &field, bool decimals)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (ok)
        return value;
    if (!decimals)
        throw GConvertError(InLanguage(QStringLiteral("'%1' ist keine ganze Zahl für %2"),
                                       QStringLiteral("'%1' is not a valid integer value for %2"))
                                .arg(text, field));
    try {
        return RangeMarkReal(trimmed);
    } catch (const GConvertError &) {
        throw GConvertError(
            InLanguage(QStringLiteral("'%1' ist keine Zahl für %2"), QStringLiteral("'%1' is not a number for %2"))
                .arg(text, field));
    }
}

}  // namespace

GVonBisRunner SetVonBisRunner(GVonBisRunner runner)
{
    return runnerInForce().Replace(std::move(runner));
}

const QString &GVonBis::Vocabulary()
{
    static const QString words =
        GSoftkeyModel::Vocabulary(12, {{1, "HILFE "}, {4, "CANCEL"}, {11, "EXECUT"}, {12, "------"}});
    return words;
}

QString GVonBis::CaptionKey(GDSVBFunction function)
{
    switch (function) {
    case vbfDelete:
        return QStringLiteral("U0000VONBIS-DELETE");
    case vbfCopy:
        return QStringLiteral("U0000VONBIS-COPY");
    case vbfPrint:
        return QStringLiteral("U0000VONBIS-PRINT");
    case vbfChange:
        return QStringLiteral("U0000VONBIS-CHANGE");
    case vbfDump:
        return QStringLiteral("U0000VONBIS-DUMP");
    case vbfRenum:
    case vbfMix:
        break;
    }
    return QString();
}

GVonBis::GVonBis(QWidget *owner) : QDialog(owner)
{
    setModal(true);
    // Esc reaches the dialog as the command 999, which it does not use: only
    // CANCEL and End end it.
    KeepOpenOnEscape(*this);
    placeOverOwner(owner);
    m_charWidth = FontSize(font()) + 0.49;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body, 1);
    m_softkey = new GSoftkey(this);
    m_softkey->setObjectName(QStringLiteral("VBSoft1"));
    m_softkey->SetLblBgColor(kNavy);
    m_softkey->SetApplCmd(Vocabulary());
    m_softkey->SetSKeyMode(QString(Vocabulary().size() / GSoftkeyModel::kWordWidth, QLatin1Char('0')));
    m_softkey->SetOnSoftKeyPress([this](GSoftkey *, int number) { Command(number); });
    layout->addWidget(m_softkey);
    m_msgBar = new GMessageBar(this);
    m_msgBar->setObjectName(QStringLiteral("VBMsg1"));
    layout->addWidget(m_msgBar);
    m_edit = new GInputReal(this);
    m_edit->hide();
}

GVonBis::~GVonBis() = default;

void GVonBis::placeOverOwner(QWidget *owner)
{
    if (!owner || owner->height() < 100 || owner->width() < 200) {
        resize(800, 300);
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            QDialog::move(screen->availableGeometry().center() - rect().center());
        return;
    }
    const int height = this->height() < 300 ? owner->height() : this->height();
    setGeometry(QRect(owner->mapToGlobal(QPoint(0, 0)), QSize(owner->width(), height)));
}

void GVonBis::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_softkey->SetDRW(drw);
    m_msgBar->SetDRW(drw);
    m_softkey->SetSoftkeys(SoftkeySet());
}

void GVonBis::SetIMGList(GImageList *list)
{
    m_imgList = list;
    m_softkey->SetIMGList(list);
}

int GVonBis::KeyColumns() const
{
    return m_mrkInp.InpLst.size();
}

GPInputVirtual *GVonBis::Input(int row, int column) const
{
    const GDSINPList *list = m_panel ? m_panel->EditRows().Items(row) : nullptr;
    return list ? list->EditList().Items(column) : nullptr;
}

void GVonBis::Prepare()
{
    m_return = 0;
    m_finished = false;
    m_valNewShown = m_function == vbfCopy || m_function == vbfRenum || m_function == vbfMix;
    const QString key = CaptionKey(m_function);
    setWindowTitle(key.isEmpty() || !m_drw ? QString() : m_drw->GetMsgText(key));

    // A second Prepare builds the panel anew; the edit, which lies on one
    // of its columns, comes back to the dialog first.
    m_edit->SetInputVirtual(nullptr);
    m_edit->setParent(this);
    m_panelOwner = std::make_unique<GDSInputPanel>(m_body, KeyColumns() + 1);
    m_panel = m_panelOwner.get();
    m_body->layout()->addWidget(m_panel);
    SetPaletteColor(m_panel, QPalette::Window, kPanelColour);
    m_panel->setAutoFillBackground(true);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_panel->SetDRW(m_drw);
    m_panel->HeadLine() = headerLines();
    m_panel->SetHeaders();

    fillDefaultNewValues();
    for (int row = 0; row < RowCount(); ++row)
        addRow(row);

    SetCurrent(kRowVon, 1);
}

QStringList GVonBis::headerLines() const
{
    QStringList lines{QStringLiteral("notused;T0000; ;100;100;100")};
    for (int i = 0; i < KeyColumns(); ++i) {
        const int w = int(std::lround((m_mrkInp.InpLst.at(i).Count + 2) * m_charWidth));
        lines.append(QStringLiteral("notused;TB001;%1;30;%2;%3").arg(m_mrkInp.MFld.value(i)).arg(w).arg(std::min(w, 160)));
    }
    return lines;
}

void GVonBis::fillDefaultNewValues()
{
    GMRKVonBis &marks = m_mrkInp;
    marks.ValNew.Clear();
    for (int i = 0; i < KeyColumns(); ++i) {
        if (marks.InpLst.at(i).Numeric) {
            marks.ValNew.AddValue(0);
            continue;
        }
        const QString from = i < marks.MVon.Count() ? marks.MVon.GetValue(i).toString() : QString();
        const QString to = i < marks.MBis.Count() ? marks.MBis.GetValue(i).toString() : QString();
        marks.ValNew.AddValue(defaultNewText(from, to));
    }
}

bool GVonBis::hasDecimals(int field) const
{
    const GDRW *drw = m_mrkInp.DRW();
    return drw && RangeKeyHasDecimals(*drw, m_mrkInp.Search.Kanal, m_mrkInp.MFld.value(field));
}

QString GVonBis::shownValue(int row, int field) const
{
    const RangeInputLayout &input = m_mrkInp.InpLst.at(field);
    const GValues &values = row == kRowVon ? m_mrkInp.MVon : row == kRowBis ? m_mrkInp.MBis : m_mrkInp.ValNew;
    const QString text = field < values.Count() ? values.GetValue(field).toString() : QString();
    if (row == kRowValNew)
        return text;
    if (!input.Numeric) {
        const QString cut = leftCharacters(text, input.Count);
        return cut + QString(std::max<qsizetype>(0, input.Count - characterCount(cut)), QLatin1Char(' '));
    }
    if (row == kRowBis && numberOf(text, m_mrkInp.MFld.value(field), hasDecimals(field)).toDouble() == 0)
        return QString(std::min(input.Count, 6), QLatin1Char('9'));
    return text.leftJustified(input.Count, QLatin1Char(' '));
}

void GVonBis::addRow(int row)
{
    GObjectParams descriptions;
    const QString &title = kRowTitles[row];
    descriptions.AddList(description({{QStringLiteral("NAME"), title},
                                      {QStringLiteral("VALUE"), title},
                                      {QStringLiteral("TYP"), QStringLiteral("STRING")},
                                      {QStringLiteral("LENGTH"), QStringLiteral("100")}}));
    for (int i = 0; i < KeyColumns(); ++i) {
        const RangeInputLayout &input = m_mrkInp.InpLst.at(i);
        const bool maskNine = input.Numeric && row != kRowValNew;
        descriptions.AddList(description({{QStringLiteral("NAME"), QStringLiteral("INP")},
                                          {QStringLiteral("VALUE"), shownValue(row, i)},
                                          {QStringLiteral("TYP"), input.Numeric ? QStringLiteral("NUMERIC")
                                                                                : QStringLiteral("STRING")},
                                          {QStringLiteral("LENGTH"), QString::number(input.Count)},
                                          {QStringLiteral("MASK"), maskNine ? QStringLiteral("9") : QString()}}));
    }
    GDSINPList *list = m_panel->AddRow(descriptions);
    for (int column = 0; column < list->EditList().Count(); ++column) {
        GPInputVirtual *field = list->EditList().Items(column);
        field->SetParent(m_panel->InpColumns().value(column));
        if (column > 0)
            field->installEventFilter(this);
    }
}

void GVonBis::SetCurrent(int row, int column)
{
    GPInputVirtual *field = Input(row, column);
    if (!field || !m_edit)
        return;
    m_row = row;
    m_column = column;
    // Many or long key fields run past the panel's width: the input typed
    // into is scrolled into sight, the header going with it.
    if (m_panel)
        m_panel->Sbx()->ensureWidgetVisible(field, 0, 0);
    m_edit->SetInputVirtual(field);
    m_edit->SetFocus();
}

void GVonBis::move(int direction)
{
    // Without key fields there is no input to move to; column 0 holds the
    // row titles, which are no inputs.
    if (KeyColumns() == 0)
        return;
    int row = m_row;
    int column = m_column + direction;
    if (column > KeyColumns()) {
        column = 1;
        row = row + 1 >= RowCount() ? 0 : row + 1;
    } else if (column < 1) {
        column = KeyColumns();
        row = row - 1 < 0 ? RowCount() - 1 : row - 1;
    }
    SetCurrent(row, column);
}

void GVonBis::Command(int number)
{
    if (m_softkey->SoftAct() != SoftkeySet())
        return;
    switch (number) {
    case kCmdCancel:
    case kCmdEnd:
        finish(0);
        break;
    case kCmdExecute:
        // The range confirmed is the one on the screen, with what was typed
        // into the current input and not yet entered.
        takeTyping();
        finish(1);
        break;
    case kCmdUp:
        if (m_edit)
            m_edit->RestoreText();
        move(-1);
        break;
    case kCmdDown:
        if (m_edit)
            m_edit->RestoreText();
        move(1);
        break;
    case kCmdEnter:
        takeTyping();
        move(1);
        break;
    default:
        break;
    }
}

void GVonBis::takeTyping()
{
    if (GInputVirtual *field = m_edit ? m_edit->InputVirtual() : nullptr)
        field->SetCaption(m_edit->text());
}

void GVonBis::finish(int result)
{
    m_return = result;
    m_finished = true;
    if (isVisible())
        done(result);
}

void GVonBis::ReadBack()
{
    GMRKVonBis &marks = m_mrkInp;
    marks.MVon.Clear();
    marks.MBis.Clear();
    marks.ValNew.Clear();
    for (int i = 0; i < KeyColumns(); ++i) {
        const bool numeric = marks.InpLst.at(i).Numeric;
        for (int row = 0; row < RowCount(); ++row) {
            const GPInputVirtual *field = Input(row, i + 1);
            const QString text = field ? field->Caption() : QString();
            GValues &values = row == kRowVon ? marks.MVon : row == kRowBis ? marks.MBis : marks.ValNew;
            values.AddValue(numeric ? numberOf(text, marks.MFld.value(i), hasDecimals(i)) : QVariant(text));
        }
    }
}

void GVonBis::ShowModal()
{
    Prepare();
    exec();
    ReadBack();
}

bool GVonBis::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int row = 0; row < RowCount(); ++row) {
            for (int column = 1; column <= KeyColumns(); ++column) {
                if (Input(row, column) == watched) {
                    SetCurrent(row, column);
                    return false;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void GVonBis::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    for (int row = 0; row < RowCount(); ++row) {
        for (int column = 0; column <= KeyColumns(); ++column) {
            if (GPInputVirtual *field = Input(row, column))
                field->setVisible(true);
        }
    }
    if (m_edit) {
        m_edit->SetInputVirtual(Input(m_row, m_column));
        m_edit->SetFocus();
    }
}

GDSMVonBis::GDSMVonBis(QWidget *owner) : QObject(owner), m_owner(owner)
{
}

GDSMVonBis::~GDSMVonBis() = default;

void GDSMVonBis::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_mrk.SetDRW(drw);
}

void GDSMVonBis::ExecuteRange()
{
    if (m_mrk.MFld.isEmpty()) {
        m_search.SetSearch(m_kanalSource, 0, 1, 1, 5, 0);
        m_mrk.Search = m_search;
        m_mrk.ResetMarks();
    }
    m_mrk.CreateInputs();
    m_fktReturn = 0;
    GVonBis dialog(m_owner);
    dialog.setObjectName(QStringLiteral("vonbis1"));
    dialog.SetDRW(m_drw);
    dialog.SetIMGList(m_imgList);
    dialog.SetVBFunktion(m_function);
    dialog.SetMrkInp(m_mrk);
    {
        // Exceptions while the dialog is in charge are shown, not passed to
        // the handler of the window underneath.
        GExceptionHandlerGuard guard(ShowException);
        dialog.Prepare();
        runnerInForce().Run(dialog);
    }
    dialog.ReadBack();
    m_mrk.Assign(&dialog.MrkInp());
    m_fktReturn = dialog.Return();
}
