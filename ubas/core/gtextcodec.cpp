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

std::optional<QByteArray> EncodeWindows1252(QStringView text)
{
    static QTextCodec *codec = QTextCodec::codecForName("Windows-1252");
    if (!codec)
        return std::nullopt;
    QTextCodec::ConverterState state;
    const QByteArray bytes = codec->fromUnicode(text.data(), int(text.size()), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return std::nullopt;
    return bytes;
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
