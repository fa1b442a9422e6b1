#include "idayentry.h"

#include "geditcontrols.h"
#include "gimagelist.h"
#include "grichedit.h"

#include "platform/rtf/rtfreader.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace {

constexpr int kFontSize = 6;

QString kindPicture(const QString &kind)
{
    if (kind == QLatin1String("J"))
        return QStringLiteral("CALYEA");
    if (kind == QLatin1String("A"))
        return QStringLiteral("CALAUF");
    if (kind == QLatin1String("T"))
        return QStringLiteral("CALTER");
    if (kind == QLatin1String("P") || kind == QLatin1String("PA"))
        return QStringLiteral("CALPRO");
    return {};
}

void setSmallFont(QWidget *widget)
{
    QFont font = widget->font();
    font.setPointSize(kFontSize);
    widget->setFont(font);
}

void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

IDayEntry::IDayEntry(QWidget *owner) : QFrame(owner)
{
    setFrameShape(QFrame::NoFrame);
    setGeometry(0, 0, owner ? owner->width() : 200, kLineHeight);
}

IDayEntry::~IDayEntry() = default;

void IDayEntry::watch(QWidget *widget)
{
    widget->installEventFilter(this);
}

QLabel *IDayEntry::label(QLabel *&slot, int left, int width)
{
    if (!slot) {
        slot = new QLabel(this);
        // Stored texts: markup in them is shown as written.
        slot->setTextFormat(Qt::PlainText);
        setSmallFont(slot);
        slot->setGeometry(left, 0, width, kLineHeight);
        setBackground(slot, m_dayColor);
        watch(slot);
    }
    slot->show();
    return slot;
}

QLabel *IDayEntry::icon(QLabel *&slot, int left)
{
    if (!slot) {
        slot = new QLabel(this);
        slot->setGeometry(left, 0, kIconSize, kIconSize);
        watch(slot);
    }
    return slot;
}

void IDayEntry::SetDateBis(const QString &value)
{
    m_dateBis = value.trimmed();
    if (m_dateBis.isEmpty()) {
        if (m_alarmIcon)
            m_alarmIcon->hide();
        return;
    }
    QLabel *picture = icon(m_alarmIcon, kIconSize + 1);
    if (m_imgList)
        m_imgList->DrawNamedImage(QStringLiteral("CALFUR"), picture);
    picture->show();
}

void IDayEntry::SetCalTyp(const QString &kind)
{
    m_calTyp = kind;
    const QString picture = kindPicture(kind);
    if (picture.isEmpty()) {
        if (m_kindIcon)
            m_kindIcon->hide();
        return;
    }
    QLabel *image = icon(m_kindIcon, 1);
    if (m_imgList)
        m_imgList->DrawNamedImage(picture, image);
    image->show();
}

void IDayEntry::SetCalDtEingang(const QString &start)
{
    m_calDtEingang = start;
    if (m_calTyp == QLatin1String("T"))
        label(m_timeLabel, 36, kTimeWidth)->setText(start.mid(11, 5));
}

void IDayEntry::SetCalTypClass(const QString &typeClass)
{
    m_calTypClass = typeClass;
    if (m_calTyp != QLatin1String("T"))
        label(m_classLabel, 36, kClassWidth)->setText(typeClass);
}

QString IDayEntry::CalShortText() const
{
    return m_shortText ? m_shortText->text() : QString();
}

void IDayEntry::SetCalShortText(const QString &text)
{
    label(m_shortText, 166, qMax(TextWidth(), 1))->setText(text);
}

void IDayEntry::SetStatus(const QString &status)
{
    m_status = status;
    // An appointment has no class label: its status shows nothing.
    if (!m_classLabel)
        return;
    QFont font = m_classLabel->font();
    font.setStrikeOut(!status.trimmed().isEmpty());
    m_classLabel->setFont(font);
}

void IDayEntry::SetAlarm(bool alarm)
{
    m_alarm = alarm;
    if (!alarm) {
        if (m_alarmIcon)
            m_alarmIcon->hide();
        return;
    }
    const bool made = m_alarmIcon != nullptr;
    QLabel *picture = icon(m_alarmIcon, kIconSize + 1);
    if (!made && m_imgList)
        m_imgList->DrawNamedImage(QStringLiteral("CALALARM"), picture);
    picture->show();
}

QString IDayEntry::ageLine() const
{
    if (m_calTyp != QLatin1String("J") || YearStart.isEmpty())
        return {};
    bool ok = false;
    const int start = YearStart.toInt(&ok);
    const int age = DateAct.year() - start;
    // A start year after the year shown has no age yet.
    const bool hasAge = ok && age >= 0;
    if (YearShow == QLatin1String("1"))
        return QStringLiteral("(") + YearStart + QStringLiteral(")");
    if (YearShow == QLatin1String("2"))
        return hasAge ? QStringLiteral("(%1)").arg(age) : QString();
    if (YearShow == QLatin1String("3")) {
        return hasAge ? QStringLiteral("(%1; %2)").arg(YearStart).arg(age)
                      : QStringLiteral("(") + YearStart + QStringLiteral(")");
    }
    return {};
}

void IDayEntry::SetTextStream(const QByteArray &stream)
{
    if (!m_longText) {
        m_longText = new GRichEdit(this);
        if (QLabel *descriptor = m_longText->EC()->DLBL_Text())
            descriptor->hide();
        m_longText->setReadOnly(true);
        m_longText->setFrameShape(QFrame::NoFrame);
        m_longText->setLineWrapMode(QTextEdit::WidgetWidth);
        m_longText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_longText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSmallFont(m_longText);
        watch(m_longText->viewport());
    }
    QTextDocument *document = m_longText->document();
    document->setDefaultFont(m_longText->font());
    if (!platform::rtf::readRtf(stream, *document))
        document->setPlainText(platform::rtf::rtfToPlainText(stream));
    // An empty text has one empty line; trailing empty paragraphs of the
    // rich text add no line.
    while (document->blockCount() > 1 && document->lastBlock().text().isEmpty()) {
        QTextCursor cursor(document->lastBlock());
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    const QString age = ageLine();
    if (!age.isEmpty()) {
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        cursor.insertText(age);
    }
    const int height = LongTextLines() * kLineHeight;
    m_longText->SetBounds(kTextLeft, 0, qMax(TextWidth(), 1), height);
    setBackground(m_longText, m_dayColor);
    m_longText->show();
    resize(width(), height);
}

int IDayEntry::LongTextLines() const
{
    if (!m_longText)
        return 1;
    // The lines as the word-wrapped text shows them at the text width: a
    // paragraph wider than that takes a line for each piece, so the row grows
    // with it instead of drawing its text over the rows below.
    const QTextDocument *shown = m_longText->document();
    const std::unique_ptr<QTextDocument> layout(shown->clone());
    layout->setDefaultFont(shown->defaultFont());
    layout->setDocumentMargin(shown->documentMargin());
    layout->setTextWidth(qMax(TextWidth(), 1));
    layout->size();  // lays the text out
    int lines = 0;
    for (QTextBlock block = layout->begin(); block.isValid(); block = block.next())
        lines += qMax(block.layout()->lineCount(), 1);
    return qMax(lines, 1);
}

QString IDayEntry::LongPlainText() const
{
    if (!m_longText)
        return {};
    return m_longText->document()->toPlainText().remove(QChar(QChar::LineSeparator)).remove(QLatin1Char('\n'));
}

void IDayEntry::SetDayColor(const QColor &colour)
{
    m_dayColor = colour;
    setBackground(this, colour);
    for (QWidget *widget : {static_cast<QWidget *>(m_classLabel), static_cast<QWidget *>(m_timeLabel),
                            static_cast<QWidget *>(m_shortText)}) {
        if (widget)
            setBackground(widget, colour);
    }
    if (m_longText && m_longText->isVisible())
        setBackground(m_longText, colour);
}

void IDayEntry::Relayout()
{
    const int textWidth = qMax(TextWidth(), 1);
    if (m_longText && !m_longText->isHidden()) {
        const int height = LongTextLines() * kLineHeight;
        m_longText->SetBounds(kTextLeft, 0, textWidth, height);
        resize(width(), height);
    } else if (m_shortText) {
        m_shortText->resize(textWidth, m_shortText->height());
    }
}

void IDayEntry::raise(const GEventDayEntry &handler)
{
    if (!handler)
        return;
    int persNr = PersNr;
    QString calTyp = m_calTyp;
    QString start = m_calDtEingang;
    QString typeClass = m_calTypClass;
    QString structure = CalStructure;
    QString status = m_status;
    handler(this, persNr, calTyp, start, typeClass, structure, status);
}

void IDayEntry::EntryClick()
{
    SetDayColor(Qt::yellow);
    raise(OnDayClick);
}

void IDayEntry::EntryDblClick()
{
    raise(OnDayDblClick);
}

bool IDayEntry::eventFilter(QObject *watched, QEvent *event)
{
    // The alarm or continuation icon only knows the double-click. A press
    // is taken here, so it does not reach the entry a second time.
    const bool onIcon = m_alarmIcon && watched == m_alarmIcon;
    if (event->type() == QEvent::MouseButtonPress) {
        if (!onIcon && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            EntryClick();
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        EntryDblClick();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void IDayEntry::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        EntryClick();
    event->accept();
}

void IDayEntry::mouseDoubleClickEvent(QMouseEvent *event)
{
    EntryDblClick();
    event->accept();
}
