#include "gtxtcontrol.h"

#include "gdsadmparam.h"
#include "gerrors.h"
#include "guiservice.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/paths.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <cerrno>
#include <cmath>

namespace {

const QString kFormatSet = QStringLiteral("TXTATTRIBUTES");
const QString kDefaultFormat = QStringLiteral("DEFAULT");
const QString kFallbackFont = QStringLiteral("SansSerif");
const QString kHintGroup = QStringLiteral("H0001");

// A speed button of the toolbar: its name, its picture in the image list,
// the picture file used without an image list, and the number of its hint.
struct ButtonSpec {
    const char *name;
    const char *picture;
    const char *file;
    int hint;
};

constexpr ButtonSpec kStyleButtons[] = {
    {"FILspbFett", "TXTFETT", "fett.ico", 4},
    {"FILspbKursiv", "TXTKURSIV", "kursiv.ico", 5},
    {"FILspbUnder", "TXTUNDER", "under.ico", 6},
    {"FILspbStrike", "TXTSTRIKE", "strike.ico", 7},
};
constexpr ButtonSpec kAlignmentButtons[] = {
    {"ABSLinks", "TXTALINKS", "alinks.bmp", 8},
    {"ABSZentriert", "TXTACENTER", "acenter.bmp", 9},
    {"ABSRechts", "TXTARECHTS", "arechts.bmp", 10},
    {"ABSBlock", "TXTABLOCK", "ablock.bmp", 11},
};
constexpr ButtonSpec kPlainButton = {"COLPlain", "TXTPLAIN", "plain.bmp", 12};
constexpr ButtonSpec kColorGlyph = {"BTNColor", "TXTFCOLOR", "fcolor.bmp", 13};
constexpr ButtonSpec kArrowGlyph = {"BTNDialog", "TXTARWDOWN", "arwdown.bmp", 13};

// The alignments the buttons stand for, in button order.
const Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};

QToolButton *flatButton(QWidget *parent, const QString &name, int width)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(width, GTXTControl::kHeight - 1);
    return button;
}

QFrame *addGroup(QWidget *toolbar, QHBoxLayout *layout, int width)
{
    auto *group = new QFrame(toolbar);
    group->setFixedSize(width, GTXTControl::kHeight);
    layout->addWidget(group);
    return group;
}

// A picture file of the icon directory; a file that cannot be read raises
// the load error.
QPixmap loadPictureFile(const QString &file)
{
    const QString path = platform::os::nativePath(G_PATH_ICO + file);
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        throw GInOutError(QFileInfo::exists(path) ? EIO : ENOENT,
                          InLanguage(QStringLiteral("Das Bild %1 kann nicht geladen werden: %2"),
                                     QStringLiteral("Cannot load picture %1: %2"))
                              .arg(G_PATH_ICO + file, reader.errorString()));
    }
    return QPixmap::fromImage(image);
}

}  // namespace

// ---- GDialogColor ---------------------------------------------------------------

GDialogColor::GDialogColor(QWidget *owner)
    : QFrame(owner), m_btnColor(flatButton(this, QStringLiteral("BTNColor"), kColorButtonWidth)),
      m_btnDialog(flatButton(this, QStringLiteral("BTNDialog"), kDialogButtonWidth))
{
    setFixedSize(kWidth, GTXTControl::kHeight);
    m_btnColor->move(0, 0);
    m_btnDialog->move(kColorButtonWidth, 0);
    connect(m_btnColor, &QToolButton::clicked, this, &GDialogColor::clicked);
    connect(m_btnDialog, &QToolButton::clicked, this, &GDialogColor::OpenColorDialog);
}

void GDialogColor::SetColor(const QColor &color)
{
    m_color = color;
    drawColorBar();
}

void GDialogColor::SetGlyphButton(const QPixmap &glyph)
{
    m_glyphButton = glyph;
    drawColorBar();
}

void GDialogColor::SetGlyphAction(const QPixmap &glyph)
{
    m_glyphAction = glyph;
    m_btnDialog->setIcon(glyph.isNull() ? QIcon() : QIcon(glyph));
    m_btnDialog->setIconSize(glyph.size());
}

void GDialogColor::OpenColorDialog()
{
    const std::optional<quint32> chosen = GUiService::current().colourDialog(0, QString());
    if (!chosen)
        return;  // cancelled: the colour stays and nothing is applied
    SetColor(ColorToQColor(GColor(*chosen & 0xFFFFFF)));
    emit clicked();
}

void GDialogColor::drawColorBar()
{
    if (m_glyphButton.isNull()) {
        m_btnColor->setIcon(QIcon());
        return;
    }
    QImage image = m_glyphButton.toImage().convertToFormat(QImage::Format_ARGB32);
    const int bottom = image.height() - 1;
    // A bitmap glyph is drawn transparent: its bottom-left colour is the background.
    const QRgb background = image.pixel(0, bottom);
    for (int y = 0; y <= bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == background)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    const QRgb bar = m_color.isValid() ? m_color.rgb() : QColor(Qt::black).rgb();
    for (int y = qMax(0, bottom - 2); y <= bottom; ++y) {
        for (int x = 1; x <= 13 && x < image.width(); ++x)
            image.setPixel(x, y, bar);
    }
    m_btnColor->setIcon(QIcon(QPixmap::fromImage(image)));
    m_btnColor->setIconSize(image.size());
}

// ---- GTXTControl: construction ----------------------------------------------------

GTXTControl::GTXTControl(QWidget *owner) : QFrame(owner)
{
    buildControls();
    fillSizes();
    setFixedHeight(kHeight);
    resize(sizeHint().width(), kHeight);
}

GTXTControl::~GTXTControl() = default;

void GTXTControl::buildControls()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QFrame *formats = addGroup(this, layout, kComboWidth + kFontComboWidth + kSizeComboWidth);
    m_cbxFormat = new QComboBox(formats);
    m_cbxFormat->setObjectName(QStringLiteral("FNTcbxFormat"));
    m_cbxFormat->setPlaceholderText(QStringLiteral("Standard"));
    m_cbxFormat->setGeometry(0, 0, kComboWidth, kHeight);
    m_cbxFonts = new QFontComboBox(formats);
    m_cbxFonts->setObjectName(QStringLiteral("FNTcbxFonts"));
    m_cbxFonts->setGeometry(kComboWidth, 0, kFontComboWidth, kHeight);
    m_cbxSize = new QComboBox(formats);
    m_cbxSize->setObjectName(QStringLiteral("FNTcbxSize"));
    m_cbxSize->setEditable(true);  // a size beyond the list shows as typed
    m_cbxSize->setInsertPolicy(QComboBox::NoInsert);
    m_cbxSize->setGeometry(kComboWidth + kFontComboWidth, 0, kSizeComboWidth, kHeight);

    QFrame *styles = addGroup(this, layout, 4 * kButtonWidth);
    for (const ButtonSpec &spec : kStyleButtons)
        m_styleButtons.append(addButton(styles, QString::fromLatin1(spec.name)));

    QFrame *alignment = addGroup(this, layout, 4 * kButtonWidth);
    for (const ButtonSpec &spec : kAlignmentButtons)
        m_alignmentButtons.append(addButton(alignment, QString::fromLatin1(spec.name)));

    QFrame *plainAndColor = addGroup(this, layout, kButtonWidth + kColorWidth);
    m_btnPlain = addButton(plainAndColor, QString::fromLatin1(kPlainButton.name));
    m_colFont = new GDialogColor(plainAndColor);
    m_colFont->setObjectName(QStringLiteral("ColFont"));
    m_colFont->move(kButtonWidth, 0);
    layout->addStretch(1);

    connect(m_cbxFormat, &QComboBox::activated, this, [this](int index) {
        LoadFormat(m_cbxFormat->itemText(index));
        ShowFormat();
        ApplyFormatting();
    });
    connect(m_cbxFonts, &QComboBox::activated, this, &GTXTControl::ApplyFormatting);
    connect(m_cbxSize, &QComboBox::activated, this, &GTXTControl::ApplyFormatting);
    for (QToolButton *button : std::as_const(m_styleButtons))
        connect(button, &QToolButton::clicked, this, &GTXTControl::ApplyFormatting);
    for (QToolButton *button : std::as_const(m_alignmentButtons)) {
        connect(button, &QToolButton::clicked, this, [this, button] {
            alignmentClicked(button);
            ApplyFormatting();
        });
    }
    connect(m_btnPlain, &QToolButton::clicked, this, &GTXTControl::ApplyFormatting);
    connect(m_colFont, &GDialogColor::clicked, this, &GTXTControl::ApplyFontColor);
}

QToolButton *GTXTControl::addButton(QWidget *group, const QString &name)
{
    QToolButton *button = flatButton(group, name, kButtonWidth);
    button->setCheckable(true);
    button->move(int(group->children().size() - 1) * kButtonWidth, 0);
    return button;
}

QToolButton *GTXTControl::Button(const QString &name) const
{
    return findChild<QToolButton *>(name);
}

void GTXTControl::fillSizes()
{
    m_cbxSize->clear();
    for (int size = 0; size <= kLargestListedSize; ++size)
        m_cbxSize->addItem(QString::number(size));
    m_cbxSize->setCurrentIndex(kInitialSize);
}

// ---- Set-up -----------------------------------------------------------------------

void GTXTControl::SetupToolbar()
{
    loadPictures();
    setHints();
    // A set that cannot be read has no default format either.
    const bool formatsRead = LoadFormatNames();
    fillSizes();
    if (formatsRead)
        LoadFormat(kDefaultFormat);
    ShowFormat();
}

void GTXTControl::loadPictures()
{
    if (!m_imgList) {
        ShowMessage(QStringLiteral("GTXTControl -- icons noch nicht aus Table!"));
        loadPicturesFromFiles();
        return;
    }
    const auto setPicture = [this](QToolButton *button, const ButtonSpec &spec) {
        QPixmap picture;
        if (m_imgList->GetBitmap(QString::fromLatin1(spec.picture), picture)) {
            button->setIcon(QIcon(picture));
            button->setIconSize(picture.size());
        }
    };
    for (qsizetype i = 0; i < m_styleButtons.size(); ++i)
        setPicture(m_styleButtons.at(i), kStyleButtons[i]);
    for (qsizetype i = 0; i < m_alignmentButtons.size(); ++i)
        setPicture(m_alignmentButtons.at(i), kAlignmentButtons[i]);
    setPicture(m_btnPlain, kPlainButton);
    QPixmap picture;
    if (m_imgList->GetBitmap(QString::fromLatin1(kColorGlyph.picture), picture))
        m_colFont->SetGlyphButton(picture);
    if (m_imgList->GetBitmap(QString::fromLatin1(kArrowGlyph.picture), picture))
        m_colFont->SetGlyphAction(picture);
}

void GTXTControl::loadPicturesFromFiles()
{
    const auto setPicture = [](QToolButton *button, const ButtonSpec &spec) {
        const QPixmap picture = loadPictureFile(QString::fromLatin1(spec.file));
        button->setIcon(QIcon(picture));
        button->setIconSize(picture.size());
    };
    for (qsizetype i = 0; i < m_styleButtons.size(); ++i)
        setPicture(m_styleButtons.at(i), kStyleButtons[i]);
    for (qsizetype i = 0; i < m_alignmentButtons.size(); ++i)
        setPicture(m_alignmentButtons.at(i), kAlignmentButtons[i]);
    setPicture(m_btnPlain, kPlainButton);
    m_colFont->SetGlyphButton(loadPictureFile(QString::fromLatin1(kColorGlyph.file)));
    m_colFont->SetGlyphAction(loadPictureFile(QString::fromLatin1(kArrowGlyph.file)));
}

void GTXTControl::setHints()
{
    const auto hint = [this](int number) {
        return m_drw ? m_drw->GetMsgText(kHintGroup + GMSGText::NumberKey(number)) : QString();
    };
    m_cbxFormat->setToolTip(hint(1));
    m_cbxFonts->setToolTip(hint(2));
    m_cbxSize->setToolTip(hint(3));
    for (qsizetype i = 0; i < m_styleButtons.size(); ++i)
        m_styleButtons.at(i)->setToolTip(hint(kStyleButtons[i].hint));
    for (qsizetype i = 0; i < m_alignmentButtons.size(); ++i)
        m_alignmentButtons.at(i)->setToolTip(hint(kAlignmentButtons[i].hint));
    m_btnPlain->setToolTip(hint(kPlainButton.hint));
    m_colFont->setToolTip(hint(kColorGlyph.hint));
}

// ---- Formats ----------------------------------------------------------------------

bool GTXTControl::LoadFormatNames()
{
    G_DB_ERROR = 0;
    const bool read = readFormatSet([this](GDSAdmParam &store) {
        for (store.ReadParamRecord(); store.Found; store.ReadParamRecord()) {
            // A format with rows of several numbers is still one format.
            if (m_cbxFormat->findText(store.Slave) < 0)
                m_cbxFormat->addItem(store.Slave);
        }
    });
    if (read && G_DB_ERROR) {
        ShowMessage(G_DB_ERRTEXT);
        return false;
    }
    return read;
}

bool GTXTControl::readFormatSet(const std::function<void(GDSAdmParam &)> &read)
{
    try {
        GDSAdmParam store(this);
        store.SetDRW(m_drw);
        store.SetMsgBar(m_msgBar);
        store.Clear();
        store.Verwend = m_applVerwend;
        store.Master = kFormatSet;
        read(store);
        return true;
    } catch (const GAbort &) {
        throw;
    } catch (const GError &error) {
        ShowMessage(error.message());
    } catch (const platform::db::DbError &error) {
        ShowMessage(error.message());
    }
    return false;
}

void GTXTControl::LoadFormat(const QString &name)
{
    QStringList lines;
    bool found = false;
    readFormatSet([&](GDSAdmParam &store) {
        store.Slave = name;
        store.Lfdnr = 0;
        store.ReadSection();
        found = store.Found;
        lines = store.IniValue;
    });
    if (found)
        takeFormat(lines);
}

void GTXTControl::takeFormat(const QStringList &lines)
{
    QString style;
    QString alignment;
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1).trimmed();
        if (key.contains(QLatin1String("NAME")))
            m_format.setFamily(value);
        if (key.contains(QLatin1String("SIZE"))) {
            bool ok = false;
            const int size = value.toInt(&ok);
            if (ok && size > 0)
                m_format.setPointSize(size);
        }
        if (key.contains(QLatin1String("STYLE")))
            style = value;
        if (key.contains(QLatin1String("ALIGN")))
            alignment = value;
        if (key.contains(QLatin1String("PLAIN"))) {
            if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                m_format.Plain = true;
            else if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                m_format.Plain = false;
        }
    }
    const GFontStyles styles = StrToFontStyles(style);
    m_format.setBold(styles.testFlag(GFontStyle::Bold));
    m_format.setItalic(styles.testFlag(GFontStyle::Italic));
    m_format.setUnderline(styles.testFlag(GFontStyle::Underline));
    m_format.setStrikeOut(styles.testFlag(GFontStyle::StrikeOut));
    m_format.TxtAlignment = StrToAlignment(alignment);
}

void GTXTControl::ShowFormat()
{
    int font = m_cbxFonts->findText(m_format.family());
    if (font < 0)
        font = m_cbxFonts->findText(kFallbackFont);
    if (font >= 0)
        m_cbxFonts->setCurrentIndex(font);
    if (m_format.pointSize() > 0)
        showSize(m_format.pointSize());
    m_styleButtons.at(0)->setChecked(m_format.bold());
    m_styleButtons.at(1)->setChecked(m_format.italic());
    m_styleButtons.at(2)->setChecked(m_format.underline());
    m_styleButtons.at(3)->setChecked(m_format.strikeOut());
    pressAlignment(m_format.TxtAlignment);
    m_btnPlain->setChecked(m_format.Plain);
}

void GTXTControl::SetTxtAttributes(const QFont &attributes)
{
    const int font = m_cbxFonts->findText(attributes.family());
    if (font >= 0)
        m_cbxFonts->setCurrentIndex(font);
    if (attributes.pointSizeF() > 0)
        showSize(attributes.pointSizeF());
    m_styleButtons.at(0)->setChecked(attributes.bold());
    m_styleButtons.at(1)->setChecked(attributes.italic());
    m_styleButtons.at(2)->setChecked(attributes.underline());
    m_styleButtons.at(3)->setChecked(attributes.strikeOut());
}

void GTXTControl::showSize(double size)
{
    const QString text = QString::number(size);
    const int index = m_cbxSize->findText(text);
    if (index >= 0)
        m_cbxSize->setCurrentIndex(index);
    else
        m_cbxSize->setEditText(text);
}

void GTXTControl::pressAlignment(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    for (qsizetype i = 0; i < m_alignmentButtons.size(); ++i)
        m_alignmentButtons.at(i)->setChecked(horizontal == kAlignments[i]);
}

// One of the four at a time; the one that is down goes up when clicked.
void GTXTControl::alignmentClicked(QToolButton *button)
{
    if (!button->isChecked())
        return;
    for (QToolButton *other : std::as_const(m_alignmentButtons)) {
        if (other != button)
            other->setChecked(false);
    }
}

// ---- Editors ----------------------------------------------------------------------

void GTXTControl::SetPlain(bool plain)
{
    m_plain = plain;
    m_btnPlain->setChecked(plain);
    setEditorsPlain(plain);
    update();
}

void GTXTControl::setEditorsPlain(bool plain)
{
    for (QTextEdit *editor : {m_dbRichEdit.data(), m_richEdit.data()}) {
        if (editor)
            editor->setAcceptRichText(!plain);
    }
}

void GTXTControl::SetDBRichEdit(QTextEdit *editor)
{
    if (m_dbRichEdit == editor)
        return;
    if (m_dbRichEdit && m_dbRichEdit != m_richEdit)
        bind(m_dbRichEdit, false);
    m_dbRichEdit = editor;
    if (editor)
        bind(editor, true);
}

void GTXTControl::SetRichEdit(QTextEdit *editor)
{
    if (m_richEdit == editor)
        return;
    if (m_richEdit && m_richEdit != m_dbRichEdit)
        bind(m_richEdit, false);
    m_richEdit = editor;
    if (editor)
        bind(editor, true);
}

void GTXTControl::bind(QTextEdit *editor, bool bound)
{
    // Mouse presses reach the viewport, keys and focus the editor.
    for (QObject *watched : {static_cast<QObject *>(editor), static_cast<QObject *>(editor->viewport())}) {
        if (bound)
            watched->installEventFilter(this);
        else
            watched->removeEventFilter(this);
    }
}

bool GTXTControl::isEditor(QObject *watched) const
{
    return watched && (watched == m_dbRichEdit || watched == m_richEdit);
}

bool GTXTControl::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
        if (isEditor(watched))
            RefreshFromEditor();
        break;
    case QEvent::MouseButtonPress:
        // The caret moves when the editor takes the press, after this filter.
        if (isEditor(watched->parent()))
            QMetaObject::invokeMethod(this, [this] { RefreshFromEditor(); }, Qt::QueuedConnection);
        break;
    case QEvent::FocusIn:
        if (m_richEdit && watched == m_richEdit)
            EnterEditor();
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void GTXTControl::ApplyFormatting()
{
    m_plain = m_btnPlain->isChecked();
    setEditorsPlain(m_plain);
    if (m_plain)
        return;
    if (m_dbRichEdit) {
        applyTo(m_dbRichEdit);
        emit dataSourceEditRequested();
        m_dbRichEdit->setFocus();
    }
    if (m_richEdit) {
        applyTo(m_richEdit);
        m_richEdit->setFocus();
    }
    emit formattingApplied();
}

void GTXTControl::applyTo(QTextEdit *editor)
{
    editor->document()->setModified(true);
    QTextCharFormat format;
    const QString family = m_cbxFonts->currentText();
    if (!family.isEmpty())
        format.setFontFamilies({family});
    bool ok = false;
    const double size = m_cbxSize->currentText().toDouble(&ok);
    // Size 0 of the list is no font size, nor is a typed "inf" or "nan".
    if (ok && std::isfinite(size) && size > 0)
        format.setFontPointSize(size);
    format.setFontWeight(m_styleButtons.at(0)->isChecked() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(m_styleButtons.at(1)->isChecked());
    format.setFontUnderline(m_styleButtons.at(2)->isChecked());
    format.setFontStrikeOut(m_styleButtons.at(3)->isChecked());
    editor->mergeCurrentCharFormat(format);
    // Justified keeps the paragraph's alignment, and so does no button down.
    for (int i = 0; i < 3; ++i) {
        if (m_alignmentButtons.at(i)->isChecked())
            editor->setAlignment(kAlignments[i]);
    }
}

void GTXTControl::ApplyFontColor()
{
    QTextEdit *editor = m_richEdit ? m_richEdit.data() : m_dbRichEdit.data();
    if (!editor)
        return;
    QTextCharFormat format;
    format.setForeground(m_colFont->Color());
    editor->mergeCurrentCharFormat(format);
    emit formattingApplied();
}

void GTXTControl::RefreshFromEditor()
{
    for (QTextEdit *editor : {m_dbRichEdit.data(), m_richEdit.data()}) {
        if (!editor)
            continue;
        editor->document()->setModified(true);
        m_plain = !editor->document()->firstBlock().text().startsWith(QLatin1String("{\\rtf"));
        SetTxtAttributes(editor->currentCharFormat().font().resolve(editor->document()->defaultFont()));
        pressAlignment(editor->alignment());
    }
    update();
}

void GTXTControl::EnterEditor()
{
    if (m_dbRichEdit)
        emit dataSourceEditRequested();
    RefreshFromEditor();
}
