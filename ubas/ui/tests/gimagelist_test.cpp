// The image list over a real installation: the picture rows of code table
// "PG050" and the picture files of the pictures directory G_PATH_ICO.

#include "gimagelist.h"

#include "lookinstallation.h"
#include "testinstallation.h"

#include <QImage>
#include <QLabel>

namespace {

using looktest::LookInstallation;

// A code-table value: the file name in columns 1-40, the type in 42-44.
QString pictureValue(const QString &file, const QString &type)
{
    return file.leftJustified(40, QLatin1Char(' ')) + QLatin1Char(' ') + type;
}

class ImageListTest : public LookInstallation {
protected:
    void SetUp() override
    {
        LookInstallation::SetUp();
        list = std::make_unique<GImageList>();
        list->SetDRW(drw.get());
    }
    void TearDown() override
    {
        list.reset();
        LookInstallation::TearDown();
    }

    void addPicture(const QString &group, const QString &name, const QString &file, const QString &type, int lfdnr = 1)
    {
        addCode("PG050", group + QLatin1Char('-') + name, lfdnr, pictureValue(file, type));
    }

    QString picturePath(const QString &file) const { return G_PATH_ICO + file; }

    std::unique_ptr<GImageList> list;
};

TEST_F(ImageListTest, LoadsTheSharedPicturesAndThoseOfTheModuleFromTheMedium)
{
    list->LoadImages("006000");

    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join("\n").toStdString();
    EXPECT_EQ(list->Count(), 17);  // eleven shared, six of the calendar
    EXPECT_EQ(list->Names().Count(), 17);
    // Rows come in key order: the shared group first, names ordered within it.
    EXPECT_EQ(list->IndexOfPicture("TXTABLOCK"), 0);
    EXPECT_EQ(list->IndexOfPicture("TXTUNDER"), 10);
    EXPECT_EQ(list->IndexOfPicture("CALALARM"), 11);
    EXPECT_EQ(list->IndexOfPicture("CALYEA"), 16);
    EXPECT_EQ(list->IndexOfPicture("ROOT"), -1);  // the administration's group was not asked for
    const GParam *entry = list->Names().Items(list->IndexOfPicture("TXTFETT"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Group, picturePath("fett.ico"));

    for (int i = 0; i < list->Count(); ++i)
        EXPECT_EQ(list->Image(i).size(), QSize(16, 16)) << i;
}

TEST_F(ImageListTest, IconsKeepTheirTransparencyAndPicturesAreOpaque)
{
    list->LoadImages("000000");
    QPixmap icon;
    ASSERT_TRUE(list->GetBitmap("TXTFETT", icon));
    EXPECT_EQ(icon.toImage().pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(icon.toImage().pixelColor(4, 4), QColor(0, 0, 0));  // a stroke of the letter

    QPixmap picture;
    ASSERT_TRUE(list->GetBitmap("TXTALINKS", picture));
    EXPECT_FALSE(picture.hasAlphaChannel());
    EXPECT_EQ(picture.toImage().pixelColor(0, 0), QColor(236, 236, 236));
}

TEST_F(ImageListTest, UnknownNameGivesMinusOneAndLeavesTheBitmapAlone)
{
    list->LoadImages("000000");
    EXPECT_EQ(list->IndexOfPicture("NOSUCH"), -1);
    QPixmap bitmap(3, 3);
    bitmap.fill(Qt::red);
    EXPECT_FALSE(list->GetBitmap("NOSUCH", bitmap));
    EXPECT_EQ(bitmap.size(), QSize(3, 3));
    EXPECT_EQ(bitmap.toImage().pixelColor(1, 1), QColor(Qt::red));

    QLabel image;
    EXPECT_FALSE(list->DrawNamedImage("NOSUCH", &image));
    EXPECT_TRUE(image.pixmap().isNull());
    EXPECT_TRUE(list->DrawNamedImage("TXTPLAIN", &image));
    EXPECT_EQ(image.pixmap().size(), QSize(16, 16));
}

TEST_F(ImageListTest, GroupWithoutRowsLoadsNothingOfTheNextGroup)
{
    list->LoadImageGroup("001999");  // sorts just before "002000", which has rows
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->Names().Count(), 0);
}

TEST_F(ImageListTest, TypeIsReadInAnyCaseAndPicturesAreScaledTo16)
{
    QImage wide(32, 20, QImage::Format_RGB32);
    wide.fill(QColor(10, 200, 30));
    ASSERT_TRUE(wide.save(picturesDir() + "/wide.bmp", "BMP"));
    addPicture("001001", "A_WIDE", "wide.bmp", "bmp");
    addPicture("001001", "B_ICON", "calyea.ico", "Ico");

    list->LoadImageGroup("001001");
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->IndexOfPicture("A_WIDE"), 0);
    EXPECT_EQ(list->IndexOfPicture("B_ICON"), 1);
    EXPECT_EQ(list->Image(0).size(), QSize(16, 16));
    EXPECT_EQ(list->Image(0).toImage().pixelColor(8, 8), QColor(10, 200, 30));
}

TEST_F(ImageListTest, OtherTypeAddsOnlyANameForTheImageAddedLast)
{
    addPicture("001001", "A_NOTHING", "none.txt", "TXT");
    addPicture("001001", "B_FIRST", "fett.ico", "ICO");
    addPicture("001001", "C_SAME", "readme.txt", "TXT");

    list->LoadImageGroup("001001");
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Names().Count(), 3);
    EXPECT_EQ(list->IndexOfPicture("A_NOTHING"), -1);
    EXPECT_EQ(list->IndexOfPicture("C_SAME"), 0);
    QPixmap bitmap;
    EXPECT_FALSE(list->GetBitmap("A_NOTHING", bitmap));  // listed, but there is no image to give
    EXPECT_TRUE(list->GetBitmap("C_SAME", bitmap));
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

TEST_F(ImageListTest, PictureThatCannotBeLoadedIsReportedAndTheNextOneLoads)
{
    dir.write("lib/pictures/icons/broken.bmp", "this is no bitmap");
    addPicture("001001", "A_MISSING", "missing.ico", "ICO");
    addPicture("001001", "B_BROKEN", "broken.bmp", "BMP");
    addPicture("001001", "C_GOOD", "fett.ico", "ICO");

    list->LoadImageGroup("001001");
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->IndexOfPicture("A_MISSING"), -1);
    EXPECT_EQ(list->IndexOfPicture("B_BROKEN"), -1);
    EXPECT_EQ(list->IndexOfPicture("C_GOOD"), 0);

    const QStringList messages = testUi()->messageTexts();
    ASSERT_EQ(messages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QStringList lines = messages.at(i).split("\r\n");
        ASSERT_EQ(lines.size(), 3) << messages.at(i).toStdString();
        EXPECT_EQ(lines.at(0), "Error while Load Picture");
        EXPECT_EQ(lines.at(1), picturePath(i == 0 ? "missing.ico" : "broken.bmp"));
        EXPECT_FALSE(lines.at(2).isEmpty());
    }
}

TEST_F(ImageListTest, PictureWrittenAnewIsLoadedAnew)
{
    addPicture("001001", "SWAP", "swap.bmp", "BMP");
    for (const QColor &colour : {QColor(200, 0, 0), QColor(0, 200, 0), QColor(200, 0, 0)}) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(picturesDir() + "/swap.bmp", "BMP"));
        GImageList next;
        next.SetDRW(drw.get());
        next.LoadImageGroup("001001");
        ASSERT_EQ(next.Count(), 1);
        EXPECT_EQ(next.Image(0).toImage().pixelColor(8, 8), colour);
    }
}

TEST_F(ImageListTest, OneFileAsIconAndAsPicture)
{
    addPicture("001001", "A_ICON", "fett.ico", "ICO");
    addPicture("001001", "B_PICTURE", "fett.ico", "BMP");
    for (int round = 1; round <= 2; ++round) {
        GImageList next;
        next.SetDRW(drw.get());
        next.LoadImageGroup("001001");
        ASSERT_EQ(next.Count(), 2);
        EXPECT_EQ(next.Image(0).toImage().pixelColor(0, 0).alpha(), 0) << round;
        EXPECT_FALSE(next.Image(1).hasAlphaChannel()) << round;
    }
}

TEST_F(ImageListTest, CommentInTheValueIsNotPartOfTheFileName)
{
    addCode("PG050", "001001-NOTE", 1, QStringLiteral("fett.ico /* bold */").leftJustified(41, ' ') + "ICO");
    list->LoadImageGroup("001001");
    EXPECT_EQ(list->IndexOfPicture("NOTE"), 0);
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

}  // namespace

namespace {

// As a program runs it: the start-up on an installation laid out from the
// medium, the reader/writer on its aliases, the pictures the medium ships.
TEST(ImageListOnTheMedium, EveryPictureOfTheMediumLoads)
{
    looktest::SavedFrameworkValues saved;
    TestInstallation installation;
    testUi()->clear();
    SysIniStart(nullptr, "001001");  // the calendar's own tables are not on the medium yet
    GDRW drw;
    drw.SetIniNames();
    drw.SetActive(true);
    ASSERT_EQ(testUi()->messageTexts(), QStringList());

    GImageList list;
    list.SetDRW(&drw);
    list.LoadImages("006000");
    list.LoadImageGroup("002000");
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    EXPECT_EQ(list.Count(), 22);
    EXPECT_EQ(list.Names().Count(), 22);
    drw.SetActive(false);
}

}  // namespace
