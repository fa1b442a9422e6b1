// Grid cells of plain text: what they show of long texts is what the whole
// text elided would show.

#include "gcelltext.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <gtest/gtest.h>

TEST(CellText, ShowsWhatTheWholeTextElidedShows)
{
    QFont font;
    font.setPointSize(9);
    const QFontMetrics metrics(font);
    const QString padded = QStringLiteral("ablock.bmp").leftJustified(200, QLatin1Char(' ')) + QStringLiteral("BMP");
    const QString texts[] = {
        QString(),
        QStringLiteral("PG050"),
        padded,
        QString(300, QLatin1Char('i')),
        QString(300, QLatin1Char('W')),
        QStringLiteral("Ändern ") + QString(150, QLatin1Char('.')),
        QStringLiteral("/* tables of the general user */"),
    };
    for (const QString &text : texts) {
        for (const int width : {0, 5, 40, 200, 320, 2000}) {
            EXPECT_EQ(ShownCellText(metrics, text, width, Qt::ElideRight), metrics.elidedText(text, Qt::ElideRight, width))
                << text.left(20).toStdString() << " in " << width;
            EXPECT_EQ(ShownCellText(metrics, text, width, Qt::ElideMiddle), metrics.elidedText(text, Qt::ElideMiddle, width))
                << text.left(20).toStdString() << " in " << width;
        }
    }
}
