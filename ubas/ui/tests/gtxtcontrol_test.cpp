// The rich-text toolbar on an installation laid out from the medium: its
// controls, pictures and hints, the named formats of the parameter store,
// applying the toolbar to its editors and following them, and the colour
// button.

#include "gtxtcontrol.h"

#include "gdsadmparam.h"
#include "gerrors.h"
#include "grichedit.h"
#include "guiservice.h"
#include "lookinstallation.h"
#include "testinstallation.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/rtf/rtfreader.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QStringList kButtonNames = {"FILspbFett", "FILspbKursiv", "FILspbUnder",  "FILspbStrike", "ABSLinks",
                                  "ABSZentriert", "ABSRechts", "ABSBlock", "COLPlain"};

class TxtControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedValues = std::make_unique<looktest::SavedFrameworkValues>();
        installation = std::make_unique<TestInstallation>();
        testUi()->clear();
        SysIniStart(nullptr, "001001");
        ASSERT_EQ(testUi()->messageTexts(), QStringList());
        G_USERGRP = QStringLiteral("SALES");
        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
        ASSERT_TRUE(drw->Active());

        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        toolbar = new GTXTControl(window.get());
        dbEdit = new QTextEdit(window.get());
        richEdit = new GRichEdit(window.get());
        layout->addWidget(toolbar);
        layout->addWidget(dbEdit);
        layout->addWidget(richEdit);
        toolbar->SetDRW(drw.get());
        toolbar->SetApplVerwend(QStringLiteral("001001"));
        window->resize(800, 400);
    }

    void TearDown() override
    {
        window.reset();
        drw->SetActive(false);
        drw.reset();
        platform::db::Connection::closeUnused();
        installation.reset();
        m_savedValues.reset();
        testUi()->clear();
    }

    // One format of the set, written as the administration writes it.
    void writeFormat(const QString &section, const QStringList &lines, int lfdnr = 10,
                     const QString &group = QStringLiteral("ADMIN"), const QString &usage = QStringLiteral("001001"))
    {
        GDSAdmParam store;
        store.SetDRW(drw.get());
        store.UserName = group;
        store.Verwend = usage;
        store.Master = QStringLiteral("TXTATTRIBUTES");
        store.Lfdnr = lfdnr;
        store.Slave = section;
        store.IniValue = lines;
        ASSERT_TRUE(store.WriteParamRecord(0)) << G_DB_ERRTEXT.toStdString();
    }

    void systemStatement(const QString &sql, const QVariantList &values = {})
    {
        auto db = platform::db::Connection::open(installation->file("daten/System/system.sqlite"));
        db->exec(sql, values);
    }

    void addMessage(const QString &group, const QString &key, const QString &text)
    {
        systemStatement(QStringLiteral("INSERT OR REPLACE INTO gmsg000 (msg_group, msg_key, msg_lang, info) "
                                       "VALUES (?, ?, ?, ?)"),
                        {group, key, G_LANGUAGE, text});
    }

    QToolButton *button(const QString &name) const
    {
        QToolButton *b = toolbar->Button(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return b;
    }

    QStringList pressedButtons() const
    {
        QStringList pressed;
        for (const QString &name : kButtonNames) {
            if (toolbar->Button(name)->isChecked())
                pressed.append(name);
        }
        return pressed;
    }

    QStringList formatNames() const
    {
        QStringList names;
        for (int i = 0; i < toolbar->FNTcbxFormat()->count(); ++i)
            names.append(toolbar->FNTcbxFormat()->itemText(i));
        return names;
    }

    // Two installed families, so that choosing one is seen.
    static QString family(int index)
    {
        const QStringList families = QFontDatabase::families();
        return families.value(qMin(index, int(families.size()) - 1));
    }

    static void setText(QTextEdit *editor, const QString &text)
    {
        editor->setPlainText(text);
        editor->document()->setModified(false);
    }

    static void select(QTextEdit *editor, int from, int to)
    {
        QTextCursor cursor(editor->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }

    static QTextCharFormat formatAt(QTextEdit *editor, int position)
    {
        QTextCursor cursor(editor->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

    std::unique_ptr<TestInstallation> installation;
    std::unique_ptr<GDRW> drw;
    std::unique_ptr<QWidget> window;
    GTXTControl *toolbar = nullptr;
    QTextEdit *dbEdit = nullptr;
    GRichEdit *richEdit = nullptr;

private:
    std::unique_ptr<looktest::SavedFrameworkValues> m_savedValues;
};

// ---- Controls ---------------------------------------------------------------------

TEST_F(TxtControlTest, HasItsControlsLeftToRightInFourGroups)
{
    EXPECT_EQ(toolbar->height(), 23);
    EXPECT_EQ(toolbar->width(), 145 + 145 + 50 + 4 * 22 + 4 * 22 + 22 + 31);

    struct Expected {
        const char *name;
        int width;
    };
    const Expected controls[] = {{"FNTcbxFormat", 145}, {"FNTcbxFonts", 145}, {"FNTcbxSize", 50},
                                 {"FILspbFett", 22},    {"FILspbKursiv", 22}, {"FILspbUnder", 22},
                                 {"FILspbStrike", 22},  {"ABSLinks", 22},     {"ABSZentriert", 22},
                                 {"ABSRechts", 22},     {"ABSBlock", 22},     {"COLPlain", 22},
                                 {"ColFont", 32}};
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    int left = -1;
    for (const Expected &e : controls) {
        auto *control = toolbar->findChild<QWidget *>(e.name);
        ASSERT_NE(control, nullptr) << e.name;
        EXPECT_EQ(control->width(), e.width) << e.name;
        const int x = control->mapTo(toolbar, QPoint(0, 0)).x();
        EXPECT_GT(x, left) << e.name;
        left = x;
        if (auto *b = qobject_cast<QToolButton *>(control)) {
            EXPECT_TRUE(b->isCheckable()) << e.name;
            EXPECT_TRUE(b->autoRaise()) << e.name;
            EXPECT_FALSE(b->isChecked()) << e.name;
        }
    }
    EXPECT_EQ(toolbar->ColFont()->BTNColor()->width(), 22);
    EXPECT_EQ(toolbar->ColFont()->BTNDialog()->width(), 9);
    EXPECT_EQ(toolbar->ColFont()->BTNDialog()->x(), 22);
    EXPECT_EQ(toolbar->ColFont()->Color(), QColor(Qt::red));

    EXPECT_EQ(toolbar->FNTcbxFormat()->count(), 0);
    EXPECT_EQ(toolbar->FNTcbxFormat()->placeholderText(), "Standard");
    ASSERT_EQ(toolbar->FNTcbxSize()->count(), 43);
    EXPECT_EQ(toolbar->FNTcbxSize()->itemText(0), "0");
    EXPECT_EQ(toolbar->FNTcbxSize()->itemText(42), "42");
    EXPECT_EQ(toolbar->FNTcbxSize()->currentText(), "10");
    EXPECT_EQ(toolbar->ApplVerwend(), "001001");
    EXPECT_EQ(GTXTControl().ApplVerwend(), "000000");
}

// ---- Set-up -----------------------------------------------------------------------

TEST_F(TxtControlTest, SetupTakesPicturesHintsFormatsAndTheDefaultFormat)
{
    for (int number = 1; number <= 13; ++number)
        addMessage("H0001", GMSGText::NumberKey(number), QStringLiteral("Hint %1").arg(number));
    writeFormat("DEFAULT", {"NAME=" + family(1), "SIZE=12", "STYLE=[fsItalic]", "ALIGN=Right", "PLAIN=false"});
    writeFormat("Heading", {"NAME=" + family(0), "SIZE=16", "STYLE=[fsBold]"}, 20);
    writeFormat("Quote", {"STYLE=[fsItalic]"}, 10, "SALES");
    writeFormat("Other usage", {"SIZE=9"}, 10, "ADMIN", "005000");
    GImageList images;
    images.SetDRW(drw.get());
    images.LoadImages("001001");
    toolbar->SetImgList(&images);

    toolbar->SetupToolbar();

    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    for (const QString &name : kButtonNames)
        EXPECT_FALSE(button(name)->icon().isNull()) << name.toStdString();
    EXPECT_FALSE(toolbar->ColFont()->GlyphButton().isNull());
    EXPECT_FALSE(toolbar->ColFont()->GlyphAction().isNull());
    EXPECT_FALSE(toolbar->ColFont()->BTNColor()->icon().isNull());
    EXPECT_FALSE(toolbar->ColFont()->BTNDialog()->icon().isNull());

    EXPECT_EQ(toolbar->FNTcbxFormat()->toolTip(), "Hint 1");
    EXPECT_EQ(toolbar->FNTcbxFonts()->toolTip(), "Hint 2");
    EXPECT_EQ(toolbar->FNTcbxSize()->toolTip(), "Hint 3");
    for (int i = 0; i < kButtonNames.size(); ++i)
        EXPECT_EQ(button(kButtonNames.at(i))->toolTip(), QStringLiteral("Hint %1").arg(i + 4));
    EXPECT_EQ(toolbar->ColFont()->toolTip(), "Hint 13");

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QDir().mkpath(QStringLiteral(VOXA_SCREENSHOT_DIR));
    EXPECT_TRUE(toolbar->grab().save(QStringLiteral(VOXA_SCREENSHOT_DIR) + QStringLiteral("/gtxtcontrol.png")));

    // The user's group has rows, so its set is the one read.
    EXPECT_EQ(formatNames(), QStringList({"Quote"}));
    // The default format comes from the group's set too: SALES has none.
    EXPECT_EQ(toolbar->TxtFormat().family(), QFont().family());
}

TEST_F(TxtControlTest, FormatNamesComeFromTheAdminSetWhenTheGroupHasNone)
{
    writeFormat("DEFAULT", {"NAME=" + family(1), "SIZE=12", "STYLE=[fsItalic]", "ALIGN=Right", "PLAIN=true"});
    writeFormat("Heading", {"SIZE=16"}, 20);
    writeFormat("Heading", {"STYLE=[fsBold]"}, 30);
    writeFormat("Body", {"SIZE=10"}, 40);

    toolbar->SetupToolbar();

    EXPECT_EQ(formatNames(), QStringList({"DEFAULT", "Heading", "Body"}));
    EXPECT_EQ(toolbar->TxtFormat().family(), family(1));
    EXPECT_EQ(toolbar->TxtFormat().pointSize(), 12);
    EXPECT_TRUE(toolbar->TxtFormat().italic());
    EXPECT_TRUE(toolbar->TxtFormat().Plain);
    EXPECT_EQ(toolbar->FNTcbxFonts()->currentText(), family(1));
    EXPECT_EQ(toolbar->FNTcbxSize()->currentText(), "12");
    EXPECT_EQ(pressedButtons(), QStringList({"FILspbKursiv", "ABSRechts", "COLPlain"}));
    // Showing a format does not apply it.
    EXPECT_FALSE(toolbar->Plain());
}

TEST_F(TxtControlTest, WithoutFormatSetOnlyTheDefaultsShow)
{
    const QString initialFamily = toolbar->TxtFormat().family();
    toolbar->SetupToolbar();
    EXPECT_EQ(formatNames(), QStringList());
    EXPECT_EQ(toolbar->FNTcbxFormat()->currentText(), "");
    EXPECT_EQ(toolbar->FNTcbxFormat()->placeholderText(), "Standard");
    EXPECT_EQ(toolbar->TxtFormat().family(), initialFamily);
    EXPECT_EQ(toolbar->FNTcbxSize()->currentText(), QString::number(toolbar->TxtFormat().pointSize()));
    // The hints come from the medium's message table.
    EXPECT_EQ(toolbar->FNTcbxFormat()->toolTip(), drw->GetMsgText(QStringLiteral("H000100001")));
    EXPECT_NE(toolbar->FNTcbxFormat()->toolTip(), "H0001/00001/" + G_LANGUAGE);
}

TEST_F(TxtControlTest, FailingFormatReadIsShownAndSetUpGoesOn)
{
    // Dropped after activation: the activation would leave a channel on a
    // missing table undefined and say so itself.
    systemStatement("DROP TABLE gadm000");
    testUi()->clear();
    GImageList images;
    toolbar->SetImgList(&images);

    toolbar->SetupToolbar();

    // One message: the default format is not read from a set that failed.
    const QStringList messages = testUi()->messageTexts();
    ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
    EXPECT_TRUE(messages.at(0).contains("gadm000")) << messages.at(0).toStdString();
    EXPECT_EQ(formatNames(), QStringList());
    EXPECT_EQ(toolbar->FNTcbxSize()->count(), 43);

    // Loading a format from it shows the failure and keeps the format.
    const QString family = toolbar->TxtFormat().family();
    toolbar->LoadFormat("DEFAULT");
    EXPECT_EQ(testUi()->messageTexts().size(), 2);
    EXPECT_EQ(toolbar->TxtFormat().family(), family);
}

TEST_F(TxtControlTest, PictureNotInTheListLeavesItsButtonWithout)
{
    GImageList images;  // empty: no name is listed
    toolbar->SetImgList(&images);
    toolbar->SetupToolbar();
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    for (const QString &name : kButtonNames)
        EXPECT_TRUE(button(name)->icon().isNull()) << name.toStdString();
    EXPECT_TRUE(toolbar->ColFont()->BTNColor()->icon().isNull());
}

TEST_F(TxtControlTest, WithoutImageListThePicturesComeFromTheIconDirectory)
{
    toolbar->SetupToolbar();
    EXPECT_EQ(testUi()->messageTexts(), QStringList({"GTXTControl -- icons noch nicht aus Table!"}));
    for (const QString &name : kButtonNames)
        EXPECT_FALSE(button(name)->icon().isNull()) << name.toStdString();
    EXPECT_FALSE(toolbar->ColFont()->GlyphButton().isNull());
    EXPECT_FALSE(toolbar->ColFont()->GlyphAction().isNull());
}

TEST_F(TxtControlTest, PictureFileThatCannotBeLoadedRaisesTheLoadError)
{
    ASSERT_TRUE(QFile::remove(installation->file("lib/pictures/icons/ablock.bmp")));
    try {
        toolbar->SetupToolbar();
        FAIL() << "no load error";
    } catch (const GInOutError &error) {
        EXPECT_TRUE(error.message().contains("ablock.bmp")) << error.message().toStdString();
    }
    // The pictures before it were loaded.
    EXPECT_FALSE(button("ABSRechts")->icon().isNull());
    EXPECT_TRUE(button("ABSBlock")->icon().isNull());
}

// ---- Loading and showing formats --------------------------------------------------

struct FormatCase {
    const char *name;
    QStringList lines;
    QString family;  // after the base format: NAME=Base, SIZE=9, bold, right, plain
    int size;
    bool bold;
    bool italic;
    bool underline;
    bool strike;
    Qt::Alignment alignment;
    bool plain;
};

TEST_F(TxtControlTest, LoadingAFormatTakesTheKeysItHolds)
{
    const FormatCase cases[] = {
        {"AllKeys",
         {"NAME=Arial", "SIZE=12", "STYLE=[fsItalic,fsUnderline,fsStrikeOut]", "ALIGN=Center", "PLAIN=false"},
         "Arial", 12, false, true, true, true, Qt::AlignHCenter, false},
        {"StyleMissingGivesNoStyles", {"NAME=Arial"}, "Arial", 9, false, false, false, false, Qt::AlignLeft, true},
        {"NameMissingKeepsTheName", {"SIZE=14", "STYLE=[fsBold]", "ALIGN=Right"}, "Base", 14, true, false, false,
         false, Qt::AlignRight, true},
        {"KeysAreFoundWithinLongerKeys", {"FONTNAME=Courier", "FONTSIZE=11"}, "Courier", 11, false, false, false,
         false, Qt::AlignLeft, true},
        {"ValueIsTheTextAfterTheFirstEquals", {"NAME= Odd=Name ", "ALIGN=Right"}, "Odd=Name", 9, false, false, false,
         false, Qt::AlignRight, true},
        {"SizeThatIsNoNumberKeepsTheSize", {"SIZE=big"}, "Base", 9, false, false, false, false, Qt::AlignLeft, true},
        {"SizeZeroKeepsTheSize", {"SIZE=0"}, "Base", 9, false, false, false, false, Qt::AlignLeft, true},
        {"PlainInAnyCase", {"PLAIN=FALSE"}, "Base", 9, false, false, false, false, Qt::AlignLeft, false},
        {"PlainOtherTextKeepsTheFlag", {"PLAIN=yes"}, "Base", 9, false, false, false, false, Qt::AlignLeft, true},
        {"UnknownAlignmentIsLeft", {"ALIGN=Justify"}, "Base", 9, false, false, false, false, Qt::AlignLeft, true},
        {"LineWithoutEqualsIsSkipped", {"NAME", "STYLE"}, "Base", 9, false, false, false, false, Qt::AlignLeft, true},
    };
    writeFormat("BASE", {"NAME=Base", "SIZE=9", "STYLE=[fsBold]", "ALIGN=Right", "PLAIN=true"}, 10);
    int lfdnr = 20;
    for (const FormatCase &c : cases) {
        writeFormat(c.name, c.lines, lfdnr += 10);
        toolbar->LoadFormat("BASE");
        ASSERT_TRUE(toolbar->TxtFormat().bold());
        toolbar->LoadFormat(c.name);
        const GTXTFormat &f = toolbar->TxtFormat();
        EXPECT_EQ(f.family(), c.family) << c.name;
        EXPECT_EQ(f.pointSize(), c.size) << c.name;
        EXPECT_EQ(f.bold(), c.bold) << c.name;
        EXPECT_EQ(f.italic(), c.italic) << c.name;
        EXPECT_EQ(f.underline(), c.underline) << c.name;
        EXPECT_EQ(f.strikeOut(), c.strike) << c.name;
        EXPECT_EQ(f.TxtAlignment, c.alignment) << c.name;
        EXPECT_EQ(f.Plain, c.plain) << c.name;
    }
}

TEST_F(TxtControlTest, FormatNotFoundLeavesTheFormat)
{
    writeFormat("BASE", {"NAME=Base", "SIZE=9", "STYLE=[fsBold]", "ALIGN=Right", "PLAIN=true"});
    toolbar->LoadFormat("BASE");
    toolbar->LoadFormat("MISSING");
    EXPECT_EQ(toolbar->TxtFormat().family(), "Base");
    EXPECT_EQ(toolbar->TxtFormat().pointSize(), 9);
    EXPECT_TRUE(toolbar->TxtFormat().bold());
    EXPECT_EQ(toolbar->TxtFormat().TxtAlignment, Qt::AlignRight);
}

struct ShowCase {
    const char *name;
    QStringList lines;
    QString sizeText;
    QStringList pressed;
};

TEST_F(TxtControlTest, ShowingAFormatSetsTheControls)
{
    const ShowCase cases[] = {
        {"Size12SelectsItsEntry", {"SIZE=12", "STYLE=[fsBold,fsUnderline]"}, "12", {"FILspbFett", "FILspbUnder", "ABSLinks"}},
        {"SizeBeyondTheListShowsAsText", {"SIZE=48", "ALIGN=Center"}, "48", {"ABSZentriert"}},
        {"Everything", {"SIZE=8", "STYLE=[fsBold,fsItalic,fsUnderline,fsStrikeOut]", "ALIGN=Right", "PLAIN=true"},
         "8", {"FILspbFett", "FILspbKursiv", "FILspbUnder", "FILspbStrike", "ABSRechts", "COLPlain"}},
    };
    int lfdnr = 10;
    for (const ShowCase &c : cases) {
        writeFormat(c.name, c.lines, lfdnr += 10);
        toolbar->LoadFormat(c.name);
        toolbar->ShowFormat();
        EXPECT_EQ(toolbar->FNTcbxSize()->currentText(), c.sizeText) << c.name;
        EXPECT_EQ(pressedButtons(), c.pressed) << c.name;
    }
    const int index12 = toolbar->FNTcbxSize()->findText("12");
    writeFormat("Twelve", {"SIZE=12"}, 90);
    toolbar->LoadFormat("Twelve");
    toolbar->ShowFormat();
    EXPECT_EQ(toolbar->FNTcbxSize()->currentIndex(), index12);
}

TEST_F(TxtControlTest, ShowingAFontThatIsNotInstalledKeepsTheFontEntry)
{
    writeFormat("Known", {"NAME=" + family(1)});
    writeFormat("Unknown", {"NAME=No Such Font Family"}, 20);
    toolbar->LoadFormat("Known");
    toolbar->ShowFormat();
    EXPECT_EQ(toolbar->FNTcbxFonts()->currentText(), family(1));
    toolbar->LoadFormat("Unknown");
    toolbar->ShowFormat();
    const bool fallbackInstalled = toolbar->FNTcbxFonts()->findText("SansSerif") >= 0;
    EXPECT_EQ(toolbar->FNTcbxFonts()->currentText(), fallbackInstalled ? QString("SansSerif") : family(1));
}

TEST_F(TxtControlTest, WritingTxtAttributesShowsThemAndStoresNothing)
{
    const GTXTFormat before = toolbar->TxtFormat();
    QFont font(family(1));
    font.setPointSize(14);
    font.setItalic(true);
    font.setStrikeOut(true);
    toolbar->SetTxtAttributes(font);
    EXPECT_EQ(toolbar->FNTcbxFonts()->currentText(), family(1));
    EXPECT_EQ(toolbar->FNTcbxSize()->currentText(), "14");
    EXPECT_EQ(pressedButtons(), QStringList({"FILspbKursiv", "FILspbStrike"}));
    EXPECT_EQ(toolbar->TxtFormat(), before);
}

// ---- Applying ---------------------------------------------------------------------

TEST_F(TxtControlTest, ChoosingAFormatLoadsShowsAndAppliesIt)
{
    writeFormat("Heading", {"NAME=" + family(1), "SIZE=16", "STYLE=[fsBold]", "ALIGN=Center"});
    toolbar->LoadFormatNames();
    toolbar->SetRichEdit(richEdit);
    setText(richEdit, "title line");
    select(richEdit, 0, 5);

    const int index = toolbar->FNTcbxFormat()->findText("Heading");
    ASSERT_GE(index, 0);
    toolbar->FNTcbxFormat()->setCurrentIndex(index);
    emit toolbar->FNTcbxFormat()->activated(index);

    EXPECT_EQ(toolbar->FNTcbxFormat()->currentText(), "Heading");
    EXPECT_EQ(toolbar->TxtFormat().pointSize(), 16);
    const QTextCharFormat applied = formatAt(richEdit, 0);
    EXPECT_EQ(applied.fontFamilies().toStringList(), QStringList({family(1)}));
    EXPECT_EQ(applied.fontPointSize(), 16);
    EXPECT_EQ(applied.fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(richEdit, 6).fontWeight(), QFont::Bold);  // outside the selection
    EXPECT_EQ(richEdit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(TxtControlTest, ApplyingFormatsTheSelectionOfBothEditors)
{
    toolbar->SetDBRichEdit(dbEdit);
    toolbar->SetRichEdit(richEdit);
    QSignalSpy editRequests(toolbar, &GTXTControl::dataSourceEditRequested);
    for (QTextEdit *editor : {static_cast<QTextEdit *>(dbEdit), static_cast<QTextEdit *>(richEdit)}) {
        setText(editor, "hello world");
        select(editor, 6, 11);
    }
    toolbar->FNTcbxFonts()->setCurrentIndex(toolbar->FNTcbxFonts()->findText(family(1)));
    toolbar->FNTcbxSize()->setCurrentIndex(toolbar->FNTcbxSize()->findText("14"));
    button("FILspbKursiv")->setChecked(true);
    button("FILspbUnder")->setChecked(true);
    button("ABSRechts")->setChecked(true);

    toolbar->ApplyFormatting();

    EXPECT_EQ(editRequests.count(), 1);
    EXPECT_FALSE(toolbar->Plain());
    for (QTextEdit *editor : {static_cast<QTextEdit *>(dbEdit), static_cast<QTextEdit *>(richEdit)}) {
        const QTextCharFormat word = formatAt(editor, 6);
        EXPECT_EQ(word.fontFamilies().toStringList(), QStringList({family(1)}));
        EXPECT_EQ(word.fontPointSize(), 14);
        EXPECT_TRUE(word.fontItalic());
        EXPECT_TRUE(word.fontUnderline());
        EXPECT_FALSE(word.fontStrikeOut());
        EXPECT_EQ(word.fontWeight(), QFont::Normal);
        EXPECT_FALSE(formatAt(editor, 0).fontItalic());
        EXPECT_EQ(editor->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_TRUE(editor->document()->isModified());
        EXPECT_TRUE(editor->acceptRichText());
    }
}

TEST_F(TxtControlTest, JustifiedOrNoAlignmentButtonKeepsTheParagraphsAlignment)
{
    toolbar->SetRichEdit(richEdit);
    for (const QString &pressed : {QString("ABSBlock"), QString()}) {
        setText(richEdit, "text");
        richEdit->setAlignment(Qt::AlignRight);
        for (const char *name : {"ABSLinks", "ABSZentriert", "ABSRechts", "ABSBlock"})
            button(name)->setChecked(pressed == QLatin1String(name));
        toolbar->ApplyFormatting();
        EXPECT_EQ(richEdit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << pressed.toStdString();
    }
}

TEST_F(TxtControlTest, SizeZeroOfTheListLeavesTheSize)
{
    toolbar->SetRichEdit(richEdit);
    setText(richEdit, "text");
    select(richEdit, 0, 4);
    toolbar->FNTcbxSize()->setCurrentIndex(0);
    toolbar->ApplyFormatting();
    EXPECT_FALSE(formatAt(richEdit, 0).hasProperty(QTextFormat::FontPointSize));
}

// A typed size that is no number of points, though the number reader takes
// it for one, leaves the size as it is.
TEST_F(TxtControlTest, ATypedSizeThatIsNoFiniteNumberLeavesTheSize)
{
    toolbar->SetRichEdit(richEdit);
    setText(richEdit, "text");
    for (const char *typed : {"inf", "nan", "-inf", "abc"}) {
        select(richEdit, 0, 4);
        toolbar->FNTcbxSize()->setEditText(QString::fromLatin1(typed));
        toolbar->ApplyFormatting();
        EXPECT_FALSE(formatAt(richEdit, 0).hasProperty(QTextFormat::FontPointSize)) << typed;
    }
    select(richEdit, 0, 4);
    toolbar->FNTcbxSize()->setEditText(QStringLiteral("50"));
    toolbar->ApplyFormatting();
    EXPECT_EQ(formatAt(richEdit, 0).fontPointSize(), 50);
}

TEST_F(TxtControlTest, PlainButtonSwitchesTheEditorsToPlainTextAndAppliesNothing)
{
    toolbar->SetDBRichEdit(dbEdit);
    toolbar->SetRichEdit(richEdit);
    QSignalSpy editRequests(toolbar, &GTXTControl::dataSourceEditRequested);
    setText(richEdit, "text");
    select(richEdit, 0, 4);
    button("FILspbFett")->setChecked(true);

    button("COLPlain")->click();

    EXPECT_TRUE(toolbar->Plain());
    EXPECT_FALSE(dbEdit->acceptRichText());
    EXPECT_FALSE(richEdit->acceptRichText());
    EXPECT_NE(formatAt(richEdit, 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(editRequests.count(), 0);

    toolbar->SetPlain(false);
    EXPECT_FALSE(button("COLPlain")->isChecked());
    EXPECT_TRUE(dbEdit->acceptRichText());
    EXPECT_TRUE(richEdit->acceptRichText());
    toolbar->SetPlain(true);
    EXPECT_TRUE(button("COLPlain")->isChecked());
    EXPECT_FALSE(richEdit->acceptRichText());
}

TEST_F(TxtControlTest, AlignmentButtonsAreDownOneAtATimeAndMayAllBeUp)
{
    toolbar->SetRichEdit(richEdit);
    setText(richEdit, "text");
    button("ABSLinks")->click();
    EXPECT_EQ(pressedButtons(), QStringList({"ABSLinks"}));
    button("ABSRechts")->click();
    EXPECT_EQ(pressedButtons(), QStringList({"ABSRechts"}));
    EXPECT_EQ(richEdit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    button("ABSRechts")->click();
    EXPECT_EQ(pressedButtons(), QStringList());
    EXPECT_EQ(richEdit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    button("ABSZentriert")->click();
    EXPECT_EQ(richEdit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(TxtControlTest, StyleButtonsApplyWhenClicked)
{
    toolbar->SetRichEdit(richEdit);
    setText(richEdit, "text");
    select(richEdit, 0, 4);
    button("FILspbStrike")->click();
    EXPECT_TRUE(formatAt(richEdit, 0).fontStrikeOut());
    button("FILspbStrike")->click();
    EXPECT_FALSE(formatAt(richEdit, 0).fontStrikeOut());
}

// ---- Following the editor ---------------------------------------------------------

TEST_F(TxtControlTest, RefreshShowsTheAttributesAndAlignmentAtTheCaret)
{
    toolbar->SetRichEdit(richEdit);
    const QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 " + family(1).toLatin1() + ";}}\\qc\\f0\\fs28\\b\\ul bold\\b0 "
                           "plain\\par\\pard\\qj last}";
    ASSERT_TRUE(platform::rtf::readRtf(rtf, *richEdit->document()));
    richEdit->document()->setModified(false);
    button("COLPlain")->setChecked(true);
    richEdit->setAcceptRichText(true);

    select(richEdit, 2, 2);
    toolbar->RefreshFromEditor();
    EXPECT_EQ(toolbar->FNTcbxFonts()->currentText(), family(1));
    EXPECT_EQ(toolbar->FNTcbxSize()->currentText(), "14");
    EXPECT_EQ(pressedButtons(), QStringList({"FILspbFett", "FILspbUnder", "ABSZentriert", "COLPlain"}));
    EXPECT_TRUE(richEdit->document()->isModified());
    // The text shown does not begin with the rich-text mark: plain, but
    // neither the button nor the editor's mode changes.
    EXPECT_TRUE(toolbar->Plain());
    EXPECT_TRUE(richEdit->acceptRichText());

    select(richEdit, 8, 8);
    toolbar->RefreshFromEditor();
    EXPECT_EQ(pressedButtons(), QStringList({"FILspbUnder", "ABSZentriert", "COLPlain"}));
    select(richEdit, 13, 13);
    toolbar->RefreshFromEditor();
    EXPECT_EQ(pressedButtons(), QStringList({"FILspbUnder", "ABSBlock", "COLPlain"}));
}

TEST_F(TxtControlTest, FirstLineDecidesWhetherTheTextIsPlain)
{
    struct Case {
        const char *text;
        bool plain;
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi text}", false}, {"{\\rtf", false},           {"{\\rtf\nsecond line", false},
        {" {\\rtf1", true},            {"{\\RTF1", true},           {"first\n{\\rtf1", true},
        {"", true},                    {"plain text", true},
    };
    toolbar->SetDBRichEdit(dbEdit);
    for (const Case &c : cases) {
        setText(dbEdit, c.text);
        toolbar->SetPlain(!c.plain);
        toolbar->RefreshFromEditor();
        EXPECT_EQ(toolbar->Plain(), c.plain) << c.text;
        EXPECT_EQ(button("COLPlain")->isChecked(), !c.plain) << c.text;
    }
}

TEST_F(TxtControlTest, KeyReleaseMousePressAndEnteringRefreshTheToolbar)
{
    toolbar->SetDBRichEdit(dbEdit);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QSignalSpy editRequests(toolbar, &GTXTControl::dataSourceEditRequested);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);

    setText(dbEdit, "");
    dbEdit->setCurrentCharFormat(bold);
    QTest::keyClick(dbEdit, Qt::Key_A);
    EXPECT_TRUE(button("FILspbFett")->isChecked());

    button("FILspbFett")->setChecked(false);
    QTest::mouseClick(dbEdit->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button("FILspbFett")->isChecked());  // once the editor has moved its caret
    QCoreApplication::processEvents();
    EXPECT_TRUE(button("FILspbFett")->isChecked());
    EXPECT_EQ(editRequests.count(), 0);

    // Entering the plain editor puts the data source into edit mode first;
    // each bound editor is shown in turn, the plain one last.
    toolbar->SetRichEdit(richEdit);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    setText(richEdit, "");
    richEdit->setCurrentCharFormat(italic);
    QFocusEvent focusIn(QEvent::FocusIn);
    QCoreApplication::sendEvent(richEdit, &focusIn);
    EXPECT_EQ(editRequests.count(), 1);
    EXPECT_FALSE(button("FILspbFett")->isChecked());
    EXPECT_TRUE(button("FILspbKursiv")->isChecked());

    // Unbound editors no longer refresh.
    toolbar->SetDBRichEdit(nullptr);
    toolbar->SetRichEdit(nullptr);
    button("FILspbKursiv")->setChecked(false);
    QTest::keyClick(richEdit, Qt::Key_B);
    QCoreApplication::sendEvent(richEdit, &focusIn);
    EXPECT_FALSE(button("FILspbKursiv")->isChecked());
    EXPECT_EQ(editRequests.count(), 1);
}

// ---- Colour -----------------------------------------------------------------------

TEST_F(TxtControlTest, ColourButtonColoursTheSelectionOfThePlainEditorFirst)
{
    toolbar->SetDBRichEdit(dbEdit);
    toolbar->SetRichEdit(richEdit);
    for (QTextEdit *editor : {static_cast<QTextEdit *>(dbEdit), static_cast<QTextEdit *>(richEdit)}) {
        setText(editor, "text");
        select(editor, 0, 4);
    }
    toolbar->ColFont()->BTNColor()->click();
    EXPECT_EQ(formatAt(richEdit, 0).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(formatAt(dbEdit, 0).foreground().style(), Qt::NoBrush);

    toolbar->SetRichEdit(nullptr);
    toolbar->ColFont()->BTNColor()->click();
    EXPECT_EQ(formatAt(dbEdit, 0).foreground().color(), QColor(Qt::red));
}

TEST_F(TxtControlTest, ColourChosenInTheDialogIsOfferedAndApplied)
{
    toolbar->SetRichEdit(richEdit);
    setText(richEdit, "text");
    select(richEdit, 0, 4);
    testUi()->answerColour(0x00FF8000);  // blue FF, green 80, red 00

    toolbar->ColFont()->BTNDialog()->click();

    ASSERT_EQ(testUi()->requests().size(), 1);
    EXPECT_EQ(testUi()->requests().at(0).kind, GUiRequest::Colour);
    EXPECT_EQ(testUi()->requests().at(0).defaultButton, 0);  // it opens at black
    EXPECT_EQ(toolbar->ColFont()->Color(), QColor(0, 0x80, 0xFF));
    EXPECT_EQ(formatAt(richEdit, 0).foreground().color(), QColor(0, 0x80, 0xFF));
}

TEST_F(TxtControlTest, CancellingTheColourDialogChangesNothing)
{
    toolbar->SetRichEdit(richEdit);
    setText(richEdit, "text");
    select(richEdit, 0, 4);
    QSignalSpy clicks(toolbar->ColFont(), &GDialogColor::clicked);

    toolbar->ColFont()->BTNDialog()->click();

    EXPECT_EQ(testUi()->requests().size(), 1);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(toolbar->ColFont()->Color(), QColor(Qt::red));
    EXPECT_EQ(formatAt(richEdit, 0).foreground().style(), Qt::NoBrush);
}

TEST(DialogColor, DrawsTheColourBarOnTheTransparentGlyph)
{
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(QColor(200, 200, 200));
    glyph.setPixel(8, 4, qRgb(0, 0, 0));
    GDialogColor colour;
    colour.SetGlyphButton(QPixmap::fromImage(glyph));
    colour.SetColor(QColor(0, 160, 0));

    const QImage shown = colour.BTNColor()->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(16, 16));
    for (int y = 13; y <= 15; ++y) {
        for (int x = 1; x <= 13; ++x)
            EXPECT_EQ(shown.pixelColor(x, y), QColor(0, 160, 0)) << x << "," << y;
        EXPECT_EQ(shown.pixelColor(0, y).alpha(), 0) << y;
        EXPECT_EQ(shown.pixelColor(14, y).alpha(), 0) << y;
    }
    EXPECT_EQ(shown.pixelColor(8, 12).alpha(), 0);        // background above the bar
    EXPECT_EQ(shown.pixelColor(8, 4), QColor(0, 0, 0));  // the picture itself
    EXPECT_EQ(colour.GlyphButton().toImage().pixelColor(5, 15), QColor(200, 200, 200));  // kept as given
}

}  // namespace
