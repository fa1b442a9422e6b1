#include "gmsgtext.h"

#include "gdrw.h"
#include "gparams.h"
#include "ubasfkt.h"

namespace {

const QString kCaptionGroup = QStringLiteral("M0000");

QString captionKey(GMSGStatus status)
{
    switch (status) {
    case msInfo:
        return QStringLiteral("00002");
    case msWarnung:
        return QStringLiteral("00003");
    default:
        return QStringLiteral("00001");
    }
}

}  // namespace

QString GMSGText::NumberKey(int number)
{
    const QString digits = QStringLiteral("%1").arg(qAbs(qint64(number)), 5, 10, QLatin1Char('0'));
    return number < 0 ? QLatin1Char('-') + digits : digits;
}

void GMSGText::GetMessageTexts()
{
    // Without an active reader/writer there is nothing to look up in; the
    // texts then come out empty as the lookup gives them.
    auto lookUp = [this](const QString &code) {
        return m_drw ? m_drw->GetMsgText(code) : QString();
    };
    if (Number != 0) {
        if (Group.isEmpty() && Number > 0)
            Group = kCaptionGroup;
        Text = lookUp(Group + NumberKey(Number));
        if (Text.contains(QLatin1Char('#')))
            FillPlaceholders();
    }
    Caption = lookUp(kCaptionGroup + captionKey(Status));
    Number = 0;
}

void GMSGText::FillPlaceholders()
{
    QStringList texts;
    texts.reserve(Values.Count());
    for (int i = 0; i < Values.Count(); ++i)
        texts.append(ValueToText(Values.GetValue(i)));
    Text = ReplacePlaceholders(texts, Text);
}
