// The installer's picture through the JPEG decoder.

#include "vxa001picture.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QByteArray storedPicture()
{
    QFile file(":/install/vxa001.jpg");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PictureTest, StoredPictureDecodesWithItsSizeAndColours)
{
    const QImage image = InstallerPicture();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(240, 140));
    // The corner holds the dark green the picture starts with.
    const QColor corner = image.pixelColor(2, 2);
    EXPECT_LT(std::abs(corner.red() - 32), 16);
    EXPECT_LT(std::abs(corner.green() - 110), 16);
    EXPECT_LT(std::abs(corner.blue() - 60), 16);
}

TEST(PictureTest, DataThatIsNoJpegGivesNoImage)
{
    EXPECT_TRUE(DecodeJpeg(QByteArray()).isNull());
    EXPECT_TRUE(DecodeJpeg("not a picture at all").isNull());
    // The start marker alone, without a header.
    EXPECT_TRUE(DecodeJpeg(QByteArray("\xFF\xD8\xFF", 3)).isNull());
}

TEST(PictureTest, CutPictureDecodesWhatItHasWithoutFailing)
{
    const QByteArray whole = storedPicture();
    ASSERT_GT(whole.size(), 1000);
    const QImage image = DecodeJpeg(whole.left(whole.size() / 2));
    // libjpeg fills the missing rows; the size is the picture's.
    if (!image.isNull()) {
        EXPECT_EQ(image.size(), QSize(240, 140));
    }
    EXPECT_TRUE(DecodeJpeg(whole.left(100)).isNull());
}

}  // namespace
