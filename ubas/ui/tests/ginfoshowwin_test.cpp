// The info window on the offscreen platform: its layout and pictures read
// from an installation, its two buttons, and a creation that fails on a
// missing picture.

#include "ginfoshowwin.h"

#include "gerrors.h"
#include "gsoftkeyhelp.h"
#include "guiservice.h"
#include "ubasini.h"

#include "testinstallation.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class InfoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pathLocal = G_PATH_LOCAL;
        m_language = G_LANGUAGE;
        G_PATH_LOCAL = QStringLiteral("X:\\");
        G_LANGUAGE = QStringLiteral("01");
        writePictures();
        ClearRecordedHelpRequests();
        m_starter = SetSoftkeyHelpStarter(RecordingHelpStarter());
        opener.resize(300, 200);
    }

    void TearDown() override
    {
        SetSoftkeyHelpStarter(m_starter);
        ClearRecordedHelpRequests();
        G_PATH_LOCAL = m_pathLocal;
        G_LANGUAGE = m_language;
    }

    void writePictures() const
    {
        writePicture(QStringLiteral("lib/pictures/logo/zazovur0100.bmp"), QSize(144, 80), Qt::darkBlue);
        writePicture(QStringLiteral("lib/pictures/trenner.bmp"), QSize(330, 6), Qt::gray);
    }

    void writePicture(const QString &relative, const QSize &size, Qt::GlobalColor colour) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = installation.file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(image.save(path, "BMP")) << path.toStdString();
    }

    TestInstallation installation;
    QWidget opener;

private:
    QString m_pathLocal;
    QString m_language;
    GHelpStarter m_starter;
};

TEST_F(InfoWindowTest, BuildsItsLayoutFromTheInstallationsPictures)
{
    GInfoShowWin window(&opener);
    EXPECT_EQ(window.parentWidget(), &opener);
    EXPECT_TRUE(window.isWindow());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.size(), QSize(480, 200));
    EXPECT_EQ(window.Logo().size(), QSize(144, 80));
    EXPECT_EQ(window.SeparatorPicture().size(), QSize(330, 6));

    EXPECT_EQ(window.LogoImage()->geometry(), QRect(20, 20, 72, 40));
    EXPECT_TRUE(window.LogoImage()->hasScaledContents());
    EXPECT_EQ(window.SeparatorImage()->geometry(), QRect(120, 118, 330, 6));
    EXPECT_TRUE(window.SeparatorImage()->hasScaledContents());
    EXPECT_EQ(window.CloseButton()->pos(), QPoint(20, 85));
    EXPECT_EQ(window.HelpButton()->pos(), QPoint(20, 130));
    EXPECT_FALSE(window.CloseButton()->text().isEmpty());
    EXPECT_FALSE(window.HelpButton()->text().isEmpty());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(InfoWindowTest, ShowInfoShowsItCentredAndNotModal)
{
    GInfoShowWin window(&opener);
    window.ShowInfo();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    const QRect screen = window.screen()->geometry();
    EXPECT_EQ(window.geometry().center(), screen.center());
    EXPECT_EQ(window.size(), QSize(480, 200));
    EXPECT_FALSE(window.grab().isNull());
}

TEST_F(InfoWindowTest, FirstButtonClosesWithoutHelp)
{
    GInfoShowWin window(&opener);
    window.ShowInfo();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(RecordedHelpRequests().isEmpty());
}

TEST_F(InfoWindowTest, SecondButtonAsksForTheLanguagesHelpFileThenCloses)
{
    for (const char *language : {"01", "00"}) {
        ClearRecordedHelpRequests();
        G_LANGUAGE = QString::fromUtf8(language);
        GInfoShowWin window(&opener);
        window.ShowInfo();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.HelpButton(), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible()) << language;
        const GHelpRequest expected{200, QStringLiteral("X:\\lib\\hlp\\zuradov") + G_LANGUAGE + QStringLiteral(".chm")};
        EXPECT_EQ(RecordedHelpRequests(), QList<GHelpRequest>({expected})) << language;
    }
}

TEST_F(InfoWindowTest, HelpThatCannotStartStillClosesTheWindow)
{
    SetSoftkeyHelpStarter([](const GHelpRequest &) { throw GError(QStringLiteral("no help viewer")); });
    GInfoShowWin window(&opener);
    window.ShowInfo();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_THROW(window.OpenHelp(), GError);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(InfoWindowTest, MissingOrBrokenPictureFailsTheCreation)
{
    const char *pictures[] = {"lib/pictures/logo/zazovur0100.bmp", "lib/pictures/trenner.bmp"};
    for (const char *picture : pictures) {
        const QString path = installation.file(QString::fromUtf8(picture));
        for (const bool broken : {false, true}) {
            QFile::remove(path);
            if (broken)
                installation.write(QString::fromUtf8(picture), "no picture");
            std::unique_ptr<GInfoShowWin> window;
            try {
                window = std::make_unique<GInfoShowWin>(&opener);
                ADD_FAILURE() << picture << " did not fail the creation";
            } catch (const GInOutError &e) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(picture).section(QLatin1Char('/'), -1)))
                    << e.message().toStdString();
            }
            EXPECT_EQ(window, nullptr);
            EXPECT_TRUE(opener.findChildren<GInfoShowWin *>().isEmpty());
        }
        writePictures();
    }
}

}  // namespace

// The medium's own pictures open the window without a message.
TEST(InfoWindowOnTheMedium, ShowsTheMediumsPictures)
{
    const QString pathLocal = G_PATH_LOCAL;
    G_PATH_LOCAL = QStringLiteral("X:\\");
    {
        TestInstallation installation;
        testUi()->clear();
        GInfoShowWin window;
        EXPECT_TRUE(testUi()->messageTexts().isEmpty());
        EXPECT_EQ(QImage(installation.file("lib/pictures/logo/zazovur0100.bmp")).size(), QSize(72, 40));
        EXPECT_EQ(QImage(installation.file("lib/pictures/trenner.bmp")).size(), QSize(330, 6));
    }
    G_PATH_LOCAL = pathLocal;
}
