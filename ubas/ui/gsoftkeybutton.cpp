#include "gsoftkeybutton.h"

#include "gpaintstyle.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QStaticText>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTextDocument>

namespace {

// Captions laid out in a font, and the font's line height; a few fonts and
// a bounded number of captions, dropped all at once when full.
struct LaidOutFont {
    QFont Font;
    int LineHeight = 0;
    QHash<QString, QStaticText> Texts;
};

LaidOutFont &laidOutFont(const QFont &font)
{
    static QList<LaidOutFont> fonts;
    for (LaidOutFont &kept : fonts)
        if (kept.Font == font)
            return kept;
    constexpr qsizetype kFontsKept = 8;
    if (fonts.size() == kFontsKept)
        fonts.removeFirst();
    fonts.append(LaidOutFont{font, QFontMetrics(font).height(), {}});
    return fonts.last();
}

const QStaticText &laidOut(LaidOutFont &font, const QString &text)
{
    auto it = font.Texts.find(text);
    if (it == font.Texts.end()) {
        constexpr qsizetype kKept = 256;
        if (font.Texts.size() >= kKept)
            font.Texts.clear();
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.prepare(QTransform(), font.Font);
        it = font.Texts.insert(text, laid);
    }
    return *it;
}

// What the kept layout cannot show as the style would.
bool plain(const QString &text)
{
    return !text.contains(QLatin1Char('&')) && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\t'));
}

// One line of text, vertically centred in rect and left-aligned or centred,
// clipped to it.
void drawCaption(QPainter &painter, const QRect &rect, const QString &text, const QFont &font, const QColor &colour,
                 bool centred = false)
{
    LaidOutFont &kept = laidOutFont(font);
    const QStaticText &laid = laidOut(kept, text);
    const int lineHeight = kept.LineHeight;
    const qreal left = centred ? rect.left() + (rect.width() - laid.size().width()) / 2 : rect.left();
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawStaticText(QPointF(left, rect.top() + (rect.height() - lineHeight) / 2), laid);
    painter.restore();
}

QPalette::ColorGroup colourGroup(const QWidget *widget)
{
    if (!widget->isEnabled())
        return QPalette::Disabled;
    return widget->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
}

}  // namespace

void GSoftkeyButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // A key looks like any button, with the caption colour of its bar (the
    // bar's label colours are not the key's).
    QPalette look = QApplication::palette(this);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        look.setColor(group, QPalette::ButtonText, option.palette.color(group, QPalette::ButtonText));
    option.palette = SharedPalette(look);
    const bool textOnly = option.toolButtonStyle == Qt::ToolButtonTextOnly || option.icon.isNull();
    if (!plain(option.text) || option.text.isEmpty() || option.features & QStyleOptionToolButton::Arrow
        || (!textOnly && option.toolButtonStyle != Qt::ToolButtonTextBesideIcon)) {
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
        return;
    }
    // The style draws the button without its caption and picture, which are
    // placed as it places them: a caption alone centred; else the picture in
    // a column of its width and 4 pixels at the left, the caption beside it.
    const QString caption = option.text;
    const QIcon icon = option.icon;
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    QRect label = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    label.adjust(frame, frame, -frame, -frame);
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        label.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                        style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    QRect text = label;
    if (!textOnly) {
        const QIcon::Mode mode = !(option.state & QStyle::State_Enabled) ? QIcon::Disabled
                                 : (option.state & QStyle::State_MouseOver) && (option.state & QStyle::State_AutoRaise)
                                     ? QIcon::Active
                                     : QIcon::Normal;
        const QPixmap picture = icon.pixmap(option.iconSize, devicePixelRatio(), mode,
                                            option.state & QStyle::State_On ? QIcon::On : QIcon::Off);
        QRect column = label;
        column.setWidth(option.iconSize.width() + 4);
        style()->drawItemPixmap(&painter, column, Qt::AlignCenter, picture);
        text.setLeft(column.right() + 1);
    }
    drawCaption(painter, text, caption, option.font, option.palette.color(colourGroup(this), QPalette::ButtonText),
                textOnly);
}

void GSoftkeyLabel::paintEvent(QPaintEvent *event)
{
    const bool rich = textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    if (frameWidth() > 0 || rich || !plain(text()) || wordWrap() || margin() != 0
        || indent() > 0 || alignment() != (Qt::AlignLeft | Qt::AlignVCenter) || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawCaption(painter, contentsRect(), text(), font(), palette().color(colourGroup(this), foregroundRole()));
}
