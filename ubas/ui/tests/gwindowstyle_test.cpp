// The colour scheme, fonts from parameter sections and the table
// descriptions over a real installation's parameter and code tables.

#include "gwindowstyle.h"

#include "gdsadmparam.h"
#include "lookinstallation.h"
#include "testinstallation.h"

#include <QWidget>

namespace {

using looktest::LookInstallation;

class WindowStyleTest : public LookInstallation {
protected:
    void scheme(const QString &usage, const QStringList &lines, const QString &group = QStringLiteral("ADMIN"))
    {
        addParams(group, usage, "FORMSTYLE", 10, "APPLCOL", lines);
    }

    QWidget form;
};

struct SchemeCase {
    const char *key;
    GColor *colour;
};

TEST_F(WindowStyleTest, EverySchemeKeySetsItsColour)
{
    const SchemeCase cases[] = {
        {"GCLDEFAULT", &GCLDEFAULT},
        {"GCLFRAME", &GCLFRAME},
        {"GCLWORKBG", &GCLWORKBG},
        {"GCLLISTBG", &GCLLISTBG},
        {"GCLSELECTEDROW", &GCLSELECTEDROW},
        {"GCLFONTINPUTACTIVE", &GCLFONTINPUTACTIVE},
        {"GCLFONTINPUTINACTIVE", &GCLFONTINPUTINACTIVE},
        {"GCLFONTINFO", &GCLFONTINFO},
        {"GCLFONTHEADLINES", &GCLFONTHEADLINES},
        {"GCLFONTDESCRIPTOR", &GCLFONTDESCRIPTOR},
        {"GCLFONTSOFTKEY", &GCLFONTSOFTKEY},
        {"GCLHEADLINEBG", &GCLHEADLINEBG},
        {"GCLHLPTXTBG", &GCLHLPTEXTBG},  // the key's spelling differs from the colour's name
        {"GCLHLPFLDBG", &GCLHLPFLDBG},
        {"GCLMSGBARBG", &GCLMSGBARBG},
    };
    QStringList lines;
    GColor value = 0x010101;
    for (const SchemeCase &c : cases) {
        lines.append(QStringLiteral("%1=$%2").arg(QLatin1String(c.key)).arg(value, 6, 16, QLatin1Char('0')));
        value += 0x010101;
    }
    scheme("001001", lines);

    LoadColourScheme(&form, drw.get(), "001001");
    value = 0x010101;
    for (const SchemeCase &c : cases) {
        EXPECT_EQ(*c.colour, value) << c.key;
        value += 0x010101;
    }
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

TEST_F(WindowStyleTest, SchemeValuesReadAsColourWordsAndOnlySchemeKeysCount)
{
    const GColor workAct = GCLWORKACT;
    const GColor panel = PanelColour;
    scheme("001001", {"GCLFRAME=gclred", "GCLWORKBG=255", "GCLWORKACT=$00FF00", "PanelColour=$00FF00",
                      "gclselectedrow=$00FF00"});
    const GColor selected = GCLSELECTEDROW;

    LoadColourScheme(&form, drw.get(), "001001");
    EXPECT_EQ(GCLFRAME, GColor(0x0000FF));
    EXPECT_EQ(GCLWORKBG, GColor(255));
    EXPECT_EQ(StrToColor("GCLFRAME"), GColor(0x0000FF));  // later windows read the new value by name
    EXPECT_EQ(GCLWORKACT, workAct);       // can be named but not set by the scheme
    EXPECT_EQ(PanelColour, panel);        // has no scheme key
    EXPECT_EQ(GCLSELECTEDROW, selected);  // keys are compared exactly
}

TEST_F(WindowStyleTest, UsageWithoutSchemeTakesTheGeneralOne)
{
    scheme("000000", {"GCLFRAME=$111111"});
    addParams("ADMIN", "001001", "FORMSTYLE", 10, "OTHER", {"GCLFRAME=$222222"});  // no APPLCOL section

    LoadColourScheme(&form, drw.get(), "001001");
    EXPECT_EQ(GCLFRAME, GColor(0x111111));
}

TEST_F(WindowStyleTest, UsersOwnGroupWinsOverTheDefaults)
{
    scheme("001001", {"GCLFRAME=$111111"});
    scheme("001001", {"GCLFRAME=$333333"}, "SALES");
    LoadColourScheme(&form, drw.get(), "001001");
    EXPECT_EQ(GCLFRAME, GColor(0x333333));
}

TEST_F(WindowStyleTest, NoSchemeAnywhereLeavesTheColours)
{
    const GColor frame = GCLFRAME;
    const GColor bar = GCLMSGBARBG;
    LoadColourScheme(&form, drw.get(), "001001");
    EXPECT_EQ(GCLFRAME, frame);
    EXPECT_EQ(GCLMSGBARBG, bar);
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

TEST_F(WindowStyleTest, InvalidColourIsSkippedWithAMessageNamingTheKey)
{
    const GColor workBg = GCLWORKBG;
    scheme("001001", {"GCLFRAME=$112233", "GCLWORKBG=light blue", "GCLMSGBARBG=$445566"});

    LoadColourScheme(&form, drw.get(), "001001");
    EXPECT_EQ(GCLFRAME, GColor(0x112233));
    EXPECT_EQ(GCLWORKBG, workBg);
    EXPECT_EQ(GCLMSGBARBG, GColor(0x445566));  // keys after the bad one are still read
    const QStringList messages = testUi()->messageTexts();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.at(0).contains("GCLWORKBG")) << messages.at(0).toStdString();
    EXPECT_TRUE(messages.at(0).contains("light blue"));

    // The message speaks the user's language.
    G_LANGUAGE = QStringLiteral("00");
    testUi()->clear();
    LoadColourScheme(&form, drw.get(), "001001");
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_EQ(testUi()->messageTexts().at(0),
              "Farbschema FORMSTYLE/APPLCOL: der Wert \"light blue\" des Schlüssels GCLWORKBG ist keine Farbe; "
              "die Farbe bleibt, wie sie war.");
}

class FontTest : public WindowStyleTest {
protected:
    void SetUp() override
    {
        WindowStyleTest::SetUp();
        store = std::make_unique<GDSAdmParam>();
        store->SetDRW(drw.get());
        base.setFamily("Sans");
        base.setPointSize(9);
        base.setItalic(true);
        base.Color = 0x00FF00;
    }
    void TearDown() override
    {
        store.reset();
        WindowStyleTest::TearDown();
    }
    bool load(const QStringList &lines)
    {
        addParams("ADMIN", "001001", "IPTEST", 10, "INPUTFONT", lines);
        return store->LoadParams(&form, "001001", "IPTEST", "INPUTFONT");
    }

    std::unique_ptr<GDSAdmParam> store;
    GFont base;
};

TEST_F(FontTest, EveryKeyOfTheSectionSetsItsPart)
{
    ASSERT_TRUE(load({"FONTNAME=Serif", "FONTSIZE=12", "FONTSTYLE=[fsBold,fsUnderline]", "FONTCOLOR=gclnavy"}));
    GFont font = base;
    const GFont &result = FontFromParams(font, *store, "INPUTFONT");
    EXPECT_EQ(&result, &font);
    EXPECT_EQ(font.family(), "Serif");
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.italic());  // the style is what the section names
    EXPECT_FALSE(font.strikeOut());
    EXPECT_EQ(font.Color, GColor(0x800000));
}

TEST_F(FontTest, MissingOrUnreadableKeysLeaveTheFont)
{
    ASSERT_TRUE(load({"FONTSIZE=twelve", "OTHER=1"}));
    GFont font = base;
    FontFromParams(font, *store, "INPUTFONT");
    EXPECT_EQ(font.family(), "Sans");
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(font.Color, GColor(0x00FF00));

    GFont other = base;
    FontFromParams(other, *store, "NOSECTION");
    EXPECT_EQ(other.pointSize(), 9);
}

TEST_F(FontTest, UnreadableColourKeepsTheColourWithAMessage)
{
    ASSERT_TRUE(load({"FONTCOLOR=mauve", "FONTSIZE=-14"}));
    GFont font = base;
    FontFromParams(font, *store, "INPUTFONT");
    EXPECT_EQ(font.Color, GColor(0x00FF00));
    EXPECT_EQ(font.pixelSize(), 14);
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().at(0).contains("FONTCOLOR"));

    G_LANGUAGE = QStringLiteral("00");
    testUi()->clear();
    FontFromParams(font, *store, "INPUTFONT");
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_EQ(testUi()->messageTexts().at(0), "Schrift des Abschnitts INPUTFONT: der Wert \"mauve\" des Schlüssels "
                                              "FONTCOLOR ist keine Farbe; die Farbe bleibt, wie sie war.");
}

// A size beyond the greatest, in points or pixels, is held to it; the
// smallest whole number is a pixel size too, not one that cannot be negated.
TEST_F(FontTest, SizesBeyondTheGreatestAreHeldToIt)
{
    const struct {
        const char *line;
        int pointSize;
        int pixelSize;
    } cases[] = {
        {"FONTSIZE=100000", kGreatestFontSize, -1},
        {"FONTSIZE=2147483647", kGreatestFontSize, -1},
        {"FONTSIZE=-100000", -1, kGreatestFontSize},
        {"FONTSIZE=-2147483648", -1, kGreatestFontSize},
        {"FONTSIZE=144", 144, -1},
        {"FONTSIZE=-144", -1, 144},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(load({c.line})) << c.line;
        GFont font = base;
        FontFromParams(font, *store, "INPUTFONT");
        EXPECT_EQ(font.pointSize(), c.pointSize) << c.line;
        EXPECT_EQ(font.pixelSize(), c.pixelSize) << c.line;
    }
}

TEST_F(WindowStyleTest, TableDescriptionGivesAliasAndDefinitionName)
{
    addCode("PTB00", "KUNDEN", 0, QStringLiteral("vxadaten").leftJustified(21, ' ') + "KUNDEN_DEF   ");

    EXPECT_EQ(TableAlias(&form, drw.get(), "kunden"), "vxadaten");
    EXPECT_EQ(TableDefinitionName(&form, drw.get(), "kunden"), "KUNDEN_DEF");
    EXPECT_EQ(TableAlias(&form, drw.get(), "orders"), "");
    EXPECT_EQ(TableDefinitionName(&form, drw.get(), "orders"), "orders");
    // Another table whose name begins the same is not the table's row.
    EXPECT_EQ(TableAlias(&form, drw.get(), "KUNDE"), "");
}

}  // namespace

namespace {

// The scheme the medium ships reads without a message on an installation
// laid out from it.
TEST(ColourSchemeOnTheMedium, LoadsWithoutAMessage)
{
    looktest::SavedFrameworkValues savedValues;
    looktest::SavedColours savedColours;
    TestInstallation installation;
    testUi()->clear();
    SysIniStart(nullptr, "001001");
    GDRW drw;
    drw.SetIniNames();
    drw.SetActive(true);
    ASSERT_EQ(testUi()->messageTexts(), QStringList());

    GCLFRAME = 0x010203;
    QWidget form;
    LoadColourScheme(&form, &drw, "001001");
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    EXPECT_NE(GCLFRAME, GColor(0x010203));  // the general scheme holds GCLFRAME
    drw.SetActive(false);
}

}  // namespace
