#include "moonpicture.h"

#include "moonphase.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

QPixmap MoonPicture(const QDate &date, int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    const double elongation = MoonElongation(QDateTime(date, QTime(0, 0)));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(1, 1, size - 2, size - 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    painter.drawEllipse(disc);

    // The lit part: half the disc on the lit side, plus or minus the
    // half-ellipse of the terminator, whose width follows the phase.
    const double radius = disc.width() / 2;
    const QPointF centre = disc.center();
    const double terminator = radius * std::cos(qDegreesToRadians(elongation));
    const bool waxing = elongation < 180.0;
    QPainterPath lit;
    lit.moveTo(centre.x(), centre.y() - radius);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    lit.arcTo(circle, 90, waxing ? -180 : 180);
    const QRectF ellipse(centre.x() - std::abs(terminator), centre.y() - radius, 2 * std::abs(terminator),
                         2 * radius);
    // Back from the bottom to the top along the terminator.
    const bool crescent = terminator > 0;
    lit.arcTo(ellipse, 270, (waxing == crescent) ? 180 : -180);
    lit.closeSubpath();
    painter.setBrush(QColor(0xF0, 0xF0, 0xC8));
    painter.drawPath(lit);
    return picture;
}
