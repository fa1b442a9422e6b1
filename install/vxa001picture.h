#pragma once
// The installer's picture: a JPEG stored with the program, decoded by
// libjpeg.

#include <QByteArray>
#include <QImage>

// Decodes a JPEG (grey or colour); a null image when the data is no JPEG
// it can read.
QImage DecodeJpeg(const QByteArray &jpeg);

// The picture of the installer's title panel.
QImage InstallerPicture();
