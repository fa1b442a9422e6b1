#include "gtextcodec.h"

#include <QStringDecoder>
#include <QTextCodec>

bool IsValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

QString DecodeWindows1252(const QByteArray &bytes)
{
    static QTextCodec *codec = QTextCodec::codecForName("Windows-1252");
    return codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
}

QString DecodeTextLine(const QByteArray &bytes)
{
    QByteArray line = bytes;
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.startsWith("\xEF\xBB\xBF"))
        line.remove(0, 3);
    if (IsValidUtf8(line))
        return QString::fromUtf8(line);
    return DecodeWindows1252(line);
}
