#include "vxa001picture.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error through error_exit, which must not return:
// it jumps back to the decoder, which then gives up.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

void onMessage(j_common_ptr, int) {}

// One pass over the data: the size only when rows is null, else the rows
// into it (RGB, bytesPerLine apart), for an image of that size. The frame of
// the jump holds no object with a destructor, so a jump leaks nothing.
bool decode(const unsigned char *data, unsigned long size, int *width, int *height,
            unsigned char *rows, qsizetype bytesPerLine)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const bool sizeOnly = rows == nullptr;
    const bool sameSize = int(info.output_width) == *width && int(info.output_height) == *height;
    *width = int(info.output_width);
    *height = int(info.output_height);
    if (sizeOnly || !sameSize) {
        jpeg_destroy_decompress(&info);
        return sizeOnly;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows + qsizetype(info.output_scanline) * bytesPerLine;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray &jpeg)
{
    if (jpeg.isEmpty())
        return QImage();
    const auto *data = reinterpret_cast<const unsigned char *>(jpeg.constData());
    const auto size = static_cast<unsigned long>(jpeg.size());
    int width = 0;
    int height = 0;
    if (!decode(data, size, &width, &height, nullptr, 0) || width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull() || !decode(data, size, &width, &height, image.bits(), image.bytesPerLine()))
        return QImage();
    return image;
}

QImage InstallerPicture()
{
    QFile file(QStringLiteral(":/install/vxa001.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return DecodeJpeg(file.readAll());
}
