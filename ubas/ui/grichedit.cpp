#include "grichedit.h"

#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"

#include <QTextBlock>
#include <QTextFragment>

GRichEdit::GRichEdit(QWidget *parent) : QTextEdit(parent), m_ec(new GEditControls(this))
{
    setGeometry(0, 0, 200, 200);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(false);
    setLineWrapMode(QTextEdit::NoWrap);
    m_ec->SetParent(parent);
    m_ec->PlaceFrame(geometry());
    PlaceDescriptor();
    // Visible from the start, also on a window that shows already.
    if (parent)
        show();
}

void GRichEdit::SetParent(QWidget *parent)
{
    m_ec->SetParent(parent);
    if (parent != parentWidget()) {
        // Qt hides a widget it reparents; the edit keeps its visibility.
        const bool shown = !isHidden();
        setParent(parent);
        if (shown && parent)
            show();
    }
    showDescriptor();
}

void GRichEdit::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    // A hidden edit gets its move and resize events only when it shows.
    m_ec->PlaceFrame(geometry());
}

void GRichEdit::PlaceDescriptor()
{
    m_ec->PlaceDescriptor(geometry(), false);
    showDescriptor();
}

QString GRichEdit::PlainText() const
{
    // Only the stand-ins of pictures go; the same character typed or read
    // from the field is text. The plain text holds the stand-ins in the order
    // of the document.
    QList<bool> picture;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const bool image = fragment.charFormat().isImageFormat();
            for (const QChar c : fragment.text())
                if (c == QChar::ObjectReplacementCharacter)
                    picture.append(image);
        }
    const QString text = toPlainText();
    QString result;
    result.reserve(text.size());
    qsizetype standIn = 0;
    for (const QChar c : text)
        if (c != QChar::ObjectReplacementCharacter || !picture.value(standIn++, true))
            result.append(c);
    return result;
}

void GRichEdit::ShowMemo(const QByteArray &stream)
{
    m_memoRich = platform::rtf::isWholeRtf(stream);
    KeepBreaksOf(QString::fromLatin1(stream));
    if (m_memoRich)
        platform::rtf::readRtf(stream, *document());
    else
        setPlainText(QString::fromUtf8(stream));
    document()->setModified(false);
    m_memoRevision = document()->revision();
}

QByteArray GRichEdit::MemoStream() const
{
    if (MemoIsRich())
        return platform::rtf::writeRtf(*document());
    return MemoPlainText().toUtf8();
}

void GRichEdit::KeepBreaksOf(const QString &stored)
{
    m_memoCrLf = stored.contains(QLatin1String("\r\n"));
}

QString GRichEdit::MemoPlainText() const
{
    // The editor's lines end in LF; a memo stored with CR LF keeps them.
    QString plain = PlainText();
    if (m_memoCrLf)
        plain.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return plain;
}

void GRichEdit::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    if (!m_entered) {
        m_entered = true;
        emit entered();
    }
}

void GRichEdit::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    if (MovesBetweenControls(*event))
        m_entered = false;
}

void GRichEdit::moveEvent(QMoveEvent *event)
{
    QTextEdit::moveEvent(event);
    m_ec->PlaceFrame(geometry());
}

void GRichEdit::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    m_ec->PlaceFrame(geometry());
}

void GRichEdit::showDescriptor()
{
    // A descriptor without a window would open as a window of its own.
    QLabel *label = m_ec->DLBL_Text();
    if (label && label->parentWidget())
        label->show();
}
