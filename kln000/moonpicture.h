#pragma once
// The moon of a day as a small picture: a grey disc with its lit part drawn
// from the moon's elongation (waxing lit on the right, as seen from the
// northern hemisphere).

#include <QDate>
#include <QPixmap>

QPixmap MoonPicture(const QDate &date, int size);
