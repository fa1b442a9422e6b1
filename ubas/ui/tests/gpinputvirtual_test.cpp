// Fields configured from parameter sets of a real installation's parameter
// table, and field types from field descriptions.

#include "gpinputvirtual.h"

#include "fieldparamsinstallation.h"
#include "gwindowstyle.h"
#include "ubasfkt.h"

#include <QPointer>

namespace {

using fieldtest::FieldParamsInstallation;

class PInputVirtualTest : public FieldParamsInstallation {
protected:
    // The set "001001"/name with the sections given as (section, lines).
    void writeSet(const QString &name, const QList<QPair<QString, QStringList>> &sections)
    {
        int lfdnr = 10;
        for (const auto &[section, lines] : sections) {
            writeSection(QStringLiteral("001001"), name, lfdnr, section, lines);
            lfdnr += 10;
        }
    }

    std::unique_ptr<GPInputVirtual> newField()
    {
        auto field = std::make_unique<GPInputVirtual>(&window);
        field->SetDRW(drw.get());
        return field;
    }
};

TEST_F(PInputVirtualTest, EverySectionOfTheSetConfiguresTheField)
{
    addMessage("U0001", "KUNDE", "Customer");
    writeSet("IPKUNDE", {
        {"HELP", {"VERWEND=005000", "MASTER=HLPKUNDE", "SLAVE=LIST", "FELDHELP=12", "CONTEXTHELP=340"}},
        {"SETTINGS", {"COLORACTIVE=$00FFFF", "COLORINACTIVE=$C0C0C0", "BORDERSTYLEACTIVE=bsSingle",
                      "BORDERSTYLEINACTIVE=BSNONE", "FRAME=TRUE", "FRAMECOLOR=GCLRED", "AUTOSELECT=FALSE"}},
        {"INPUTSETTINGS", {"DEFAULTVALUE=Meier  ", "TEXTPOSITION=80", "TYPPOS=INPLEFT", "DESCRIPTION=KUNDE"}},
        {"BOUNDS", {"TOP=40", "LEFT=120", "HEIGHT=21", "WIDTH=250"}},
        {"INPUTFONT", {"FONTNAME=Courier", "FONTSIZE=11", "FONTSTYLE=[fsItalic]", "FONTCOLOR=$0000FF"}},
        {"LABLEFONT", {"FONTNAME=Helvetica", "FONTSIZE=8", "FONTSTYLE=[fsBold]", "FONTCOLOR=$00FF00"}},
    });
    GCLFONTINPUTACTIVE = 0x102030;
    GCLFONTINPUTINACTIVE = 0x405060;

    auto field = newField();
    const std::shared_ptr<GSectionTree> tree = field->LoadFieldParams("001001", "IPKUNDE", QString());
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->ParentWindow(), &window);
    EXPECT_EQ(testUi()->messageTexts(), QStringList());

    const GHLPData &help = field->HlpData();
    EXPECT_EQ(help.HlpVerwend, "005000");
    EXPECT_EQ(help.HlpMaster, "HLPKUNDE");
    EXPECT_EQ(help.HlpSlave, "LIST");
    EXPECT_EQ(help.HlpFldNb, 12);
    EXPECT_EQ(help.HlpConNb, 340);

    const GIPImage &look = field->IPIInput();
    EXPECT_EQ(look.ClActive, GColor(0x00FFFF));
    EXPECT_EQ(look.ClInActive, GColor(0xC0C0C0));
    EXPECT_EQ(field->Color(), GColor(0xC0C0C0));
    EXPECT_TRUE(look.BsActive);
    EXPECT_FALSE(look.BsInActive);
    EXPECT_TRUE(look.Frame);
    EXPECT_EQ(look.FrameColor, GCLRED);
    EXPECT_FALSE(look.AutoSelect);
    // The descriptor's look is the field's as SETTINGS left it.
    EXPECT_EQ(field->IPIDescriptor().ClActive, GColor(0x00FFFF));
    EXPECT_EQ(field->IPIDescriptor().ClInActive, GColor(0xC0C0C0));
    EXPECT_FALSE(field->IPIDescriptor().AutoSelect);

    EXPECT_EQ(field->Caption(), "Meier");
    EXPECT_EQ(field->TextPos(), 80);
    EXPECT_EQ(field->TypPos(), inpLeft);
    EXPECT_EQ(field->geometry(), QRect(120, 40, 250, 21));
    EXPECT_EQ(field->FieldName(), "KUNDE");
    EXPECT_EQ(field->GetDscCaption(), "Customer");

    EXPECT_EQ(field->font().family(), "Courier");
    EXPECT_EQ(field->font().pointSize(), 11);
    EXPECT_TRUE(field->font().italic());
    // Values show in the framework's input colours, whatever INPUTFONT says.
    EXPECT_EQ(field->FontColor(), GColor(0x405060));
    EXPECT_EQ(look.ClFontActive, GColor(0x102030));
    EXPECT_EQ(look.ClFontInActive, GColor(0x405060));
    EXPECT_EQ(field->DscFont().family(), "Helvetica");
    EXPECT_EQ(field->DscFont().pointSize(), 8);
    EXPECT_TRUE(field->DscFont().bold());
    EXPECT_EQ(field->DscFontColor(), GColor(0x00FF00));
}

// No set for the group nor for ADMIN, or no such section: nothing changes.
TEST_F(PInputVirtualTest, MissingSetLeavesTheFieldAsItWas)
{
    writeSet("IPOTHER", {{"BOUNDS", {"TOP=40"}}});
    const struct {
        const char *master;
        const char *section;
    } cases[] = {{"IPNOSUCHSET", ""}, {"IPOTHER", "NOSUCHSECTION"}};
    for (const auto &c : cases) {
        auto field = newField();
        field->SetBounds(7, 8, 90, 17);
        field->SetCaption("kept");
        const GColor fontColour = field->FontColor();
        EXPECT_FALSE(field->LoadFieldParams("001001", c.master, c.section)) << c.master;
        EXPECT_EQ(field->geometry(), QRect(7, 8, 90, 17)) << c.master;
        EXPECT_EQ(field->Caption(), "kept");
        EXPECT_EQ(field->FontColor(), fontColour);
        EXPECT_EQ(field->Color(), GCLWHITE);
        EXPECT_EQ(field->IPIInput().ClActive, GCLWORKACT);
        EXPECT_TRUE(field->FieldName().isEmpty());
    }
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

TEST_F(PInputVirtualTest, MissingKeysLeaveTheirValues)
{
    writeSet("IPPART", {{"BOUNDS", {"LEFT=33"}}, {"SETTINGS", {"FRAME=TRUE"}}});
    auto field = newField();
    field->SetBounds(7, 8, 90, 17);
    field->HlpData().HlpVerwend = "001001";
    field->HlpData().HlpFldNb = 4;
    field->SetTextPos(12);
    field->SetCaption("kept");
    ASSERT_TRUE(field->LoadFieldParams("001001", "IPPART", QString()));

    EXPECT_EQ(field->geometry(), QRect(33, 8, 90, 17));
    EXPECT_TRUE(field->IPIInput().Frame);
    EXPECT_EQ(field->IPIInput().ClActive, GCLWORKACT);
    EXPECT_EQ(field->Color(), GCLWHITE);
    EXPECT_EQ(field->HlpData().HlpVerwend, "001001");
    EXPECT_EQ(field->HlpData().HlpFldNb, 4);
    EXPECT_EQ(field->TextPos(), 12);
    EXPECT_EQ(field->TypPos(), inpTop);
    EXPECT_EQ(field->Caption(), "kept");
    EXPECT_TRUE(field->GetDscCaption().isEmpty());
    // The input colours apply to every configured field.
    EXPECT_EQ(field->FontColor(), GCLFONTINPUTINACTIVE);
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

// A value that is no number or colour leaves what was there, says which
// key it was, and the other keys are still read.
TEST_F(PInputVirtualTest, MalformedValueIsLeftOutWithAMessage)
{
    const struct {
        const char *section;
        const char *line;
        const char *key;
    } cases[] = {
        {"BOUNDS", "TOP=zehn", "BOUNDS/TOP"},
        {"BOUNDS", "WIDTH=", "BOUNDS/WIDTH"},
        {"BOUNDS", "HEIGHT=1.5", "BOUNDS/HEIGHT"},
        {"INPUTSETTINGS", "TEXTPOSITION=x", "INPUTSETTINGS/TEXTPOSITION"},
        {"HELP", "FELDHELP=12a", "HELP/FELDHELP"},
        {"HELP", "CONTEXTHELP=?", "HELP/CONTEXTHELP"},
        {"SETTINGS", "COLORACTIVE=lila", "SETTINGS/COLORACTIVE"},
        {"SETTINGS", "COLORINACTIVE=$GG", "SETTINGS/COLORINACTIVE"},
        {"SETTINGS", "FRAMECOLOR=rot", "SETTINGS/FRAMECOLOR"},
    };
    int set = 0;
    for (const auto &c : cases) {
        testUi()->clear();
        const QString master = QStringLiteral("IPBAD%1").arg(++set);
        QList<QPair<QString, QStringList>> sections = {{"BOUNDS", {"LEFT=50"}}};
        if (QLatin1String(c.section) == QLatin1String("BOUNDS"))
            sections[0].second.append(c.line);
        else
            sections.append(qMakePair(QString::fromLatin1(c.section), QStringList{c.line}));
        writeSet(master, sections);

        auto field = newField();
        field->SetBounds(7, 8, 90, 17);
        field->SetTextPos(12);
        ASSERT_TRUE(field->LoadFieldParams("001001", master, QString())) << c.line;
        EXPECT_EQ(field->geometry(), QRect(50, 8, 90, 17)) << c.line;
        EXPECT_EQ(field->TextPos(), 12) << c.line;
        EXPECT_EQ(field->HlpData().HlpFldNb, 0) << c.line;
        EXPECT_EQ(field->HlpData().HlpConNb, 0) << c.line;
        EXPECT_EQ(field->IPIInput().ClActive, GCLWORKACT) << c.line;
        EXPECT_EQ(field->IPIInput().ClInActive, GIPImage().ClInActive) << c.line;
        EXPECT_EQ(field->Color(), GCLWHITE) << c.line;
        EXPECT_EQ(field->IPIInput().FrameColor, GIPImage().FrameColor) << c.line;
        const QStringList messages = testUi()->messageTexts();
        ASSERT_EQ(messages.size(), 1) << c.line;
        EXPECT_TRUE(messages.first().contains(QLatin1String(c.key))) << messages.first().toStdString();
        EXPECT_TRUE(messages.first().contains(master));
    }

    // The messages speak the user's language.
    G_LANGUAGE = QStringLiteral("00");
    writeSet("IPBADDE", {{"BOUNDS", {"TOP=zehn"}}, {"SETTINGS", {"FRAMECOLOR=rot"}}});
    testUi()->clear();
    ASSERT_TRUE(newField()->LoadFieldParams("001001", "IPBADDE", QString()));
    EXPECT_EQ(testUi()->messageTexts(),
              QStringList({"Feldparameter 001001/IPBADDE: der Wert \"rot\" des Schlüssels SETTINGS/FRAMECOLOR ist "
                           "keine Farbe; die Farbe bleibt, wie sie war.",
                           "Feldparameter 001001/IPBADDE: der Wert \"zehn\" des Schlüssels BOUNDS/TOP ist keine "
                           "ganze Zahl; der Wert bleibt, wie er war."}));
}

// Stored bounds beyond any screen would make a field, and the list and
// window around it, that large: they are held to the greatest extent.
TEST_F(PInputVirtualTest, BoundsBeyondTheGreatestExtentAreHeldToIt)
{
    const int most = kGreatestLayoutExtent;
    const struct {
        const char *top;
        const char *left;
        const char *height;
        const char *width;
        QRect expected;
    } cases[] = {
        {"1", "1", "50000", "50000", QRect(1, 1, most, most)},
        {"2147483647", "-2147483648", "2147483647", "2147483647", QRect(-most, most, most, most)},
        {"-20000", "20000", "-5", "10000", QRect(most, -most, most, 0)},
        {"40", "120", "21", "250", QRect(120, 40, 250, 21)},
    };
    int set = 0;
    for (const auto &c : cases) {
        const QString master = QStringLiteral("IPWIDE%1").arg(++set);
        writeSet(master, {{"BOUNDS", {QStringLiteral("TOP=") + c.top, QStringLiteral("LEFT=") + c.left,
                                      QStringLiteral("HEIGHT=") + c.height, QStringLiteral("WIDTH=") + c.width}}});
        auto field = newField();
        ASSERT_TRUE(field->LoadFieldParams("001001", master, QString())) << c.height;
        EXPECT_EQ(field->geometry(), c.expected) << c.top << " " << c.left << " " << c.height << " " << c.width;
    }
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

TEST_F(PInputVirtualTest, ItemListNumbersTheDescriptor)
{
    addMessage("U0001", "ORT", "Town");
    writeSet("IPORT", {{"INPUTSETTINGS", {"DESCRIPTION=ORT"}}});
    const struct {
        int item;
        const char *descriptor;
    } cases[] = {{0, "Town"}, {3, "3. Town"}, {125, "125. Town"}};
    for (const auto &c : cases) {
        auto field = newField();
        field->SetItemList(c.item);
        ASSERT_TRUE(field->LoadFieldParams("001001", "IPORT", QString()));
        EXPECT_EQ(field->GetDscCaption(), c.descriptor);
        EXPECT_EQ(field->FieldName(), "ORT");
    }
}

// The tree one field loaded serves the next without a second load, and
// stays usable when the field that loaded it is gone.
TEST_F(PInputVirtualTest, SharedTreeIsReadWithoutLoadingAndOutlivesItsField)
{
    writeSet("IPSHARED", {{"BOUNDS", {"LEFT=60", "TOP=30", "WIDTH=80", "HEIGHT=19"}}});
    std::shared_ptr<GSectionTree> tree;
    {
        auto first = newField();
        tree = first->LoadFieldParams("001001", "IPSHARED", QString());
        ASSERT_TRUE(tree);
    }
    GDSAdmParam store;
    store.SetDRW(drw.get());
    ASSERT_TRUE(store.DeleteParamRecords("ADMIN", "001001", "IPSHARED"));

    auto second = newField();
    EXPECT_EQ(second->LoadFieldParams("001001", "IPSHARED", QString(), tree), tree);
    EXPECT_EQ(second->geometry(), QRect(60, 30, 80, 19));
    // Its own store reads its own tree again afterwards: the set is gone.
    EXPECT_FALSE(second->LoadFieldParams("001001", "IPSHARED", QString()));
}

struct TypeCase {
    const char *type;
    int length;
    int decimals;
    const char *mask;
    const char *caption;  // before
    int maxLength;
    const char *editMask;
    GFieldSemType ipType;
    const char *captionAfter;
};

class SetFieldTypeTest : public ::testing::TestWithParam<TypeCase> {
protected:
    void SetUp() override
    {
        m_savedDecimal = G_NUM_NK;
        G_NUM_NK = QStringLiteral(",");
    }
    void TearDown() override { G_NUM_NK = m_savedDecimal; }

private:
    QString m_savedDecimal;
};

TEST_P(SetFieldTypeTest, GivesLengthMaskAndType)
{
    const TypeCase &c = GetParam();
    QWidget window;
    GPInputVirtual field(&window);
    field.SetEditMask("old");
    field.SetIPType(gfseBoolean);
    field.SetCaption(c.caption);
    field.SetFieldType(c.type, c.length, c.decimals, c.mask);
    EXPECT_EQ(field.MaxLength(), c.maxLength);
    EXPECT_EQ(field.EditMask(), c.editMask);
    EXPECT_EQ(field.IPType(), c.ipType);
    EXPECT_EQ(field.Caption(), c.captionAfter);
}

INSTANTIATE_TEST_SUITE_P(
    FieldDescriptions, SetFieldTypeTest,
    ::testing::Values(
        TypeCase{"VARCHAR", 5, 0, "", "", 5, "ccccc", gfseString, ""},
        TypeCase{"varchar", 3, 0, "L", "x", 3, "LLL", gfseString, "x"},
        TypeCase{"VARCHAR", 4, 0, ">cccc", "", 4, ">cccc", gfseString, ""},
        TypeCase{"NUMERIC", 5, 2, "", "", 8, "99999,99", gfseNumeric, "0"},
        TypeCase{"NUMERIC", 0, 0, "", "", 8, "99999999", gfseNumeric, "0"},
        TypeCase{"Numeric", 4, 0, "", "17", 4, "9999", gfseNumeric, "17"},
        TypeCase{"NUMERIC", 0, 0, "#####", "", 8, "#####", gfseNumeric, "0"},
        TypeCase{"COLOR", 6, 0, "", "", 6, "999999", gfseBoolean, "0"},
        TypeCase{"DATE", 10, 0, "99.99.9999", "", 10, "99.99.9999", gfseDate, ""},
        TypeCase{"MEMO", 0, 0, "", "", 0, "old", gfseMemo, ""},
        TypeCase{"BLOB", 0, 0, "", "", 0, "old", gfseMemo, ""},
        // A word the list does not know sets only the length and a given mask.
        TypeCase{"STRING", 100, 0, "", "", 100, "old", gfseBoolean, ""},
        TypeCase{"STRING", 4, 0, "9", "", 4, "9999", gfseBoolean, ""}));

// A length or a number of decimals beyond three digits (a field name with
// ";" in a form definition shifts any text into them) is held to the
// greatest length, a negative one to none: the mask never grows past it.
TEST_F(SetFieldTypeTest, LengthsOutsideThreeDigitsAreHeldToThem)
{
    const int most = GPInputVirtual::kGreatestLength;
    const struct {
        const char *type;
        int length;
        int decimals;
        int maxLength;
        qsizetype maskSize;
    } cases[] = {
        {"VARCHAR", 999999999, 0, most, most},
        {"VARCHAR", -5, 0, 0, 0},
        {"NUMERIC", 999999999, 0, most, most},
        {"NUMERIC", 5, 2000000000, 5 + 1 + most, 5 + 1 + most},
        {"NUMERIC", 3, -2, 3, 3},
        {"NUMERIC", -3, 0, 8, 8},
    };
    for (const auto &c : cases) {
        QWidget window;
        GPInputVirtual field(&window);
        field.SetFieldType(c.type, c.length, c.decimals, QString());
        EXPECT_EQ(field.MaxLength(), c.maxLength) << c.type << " " << c.length << " " << c.decimals;
        EXPECT_EQ(field.EditMask().size(), c.maskSize) << c.type << " " << c.length << " " << c.decimals;
    }
}

}  // namespace
