// Message texts over a real system database: the message table made from the
// medium's schema and seeded from its rows file, a reader/writer activated on
// it as a main window activates its own.

#include "frameworkdatabasetest.h"
#include "gdrw.h"
#include "gmsgtext.h"
#include "guiservice.h"
#include "rowsfile.h"
#include "ubasini.h"

#include <QDate>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The medium's message rows.
RowsFile seedRows()
{
    return RowsFile::read(testdata::dataDir() + QStringLiteral("/system/gmsg000.rows"));
}

class GMSGTextTest : public FrameworkDatabaseTest {
protected:
    void SetUp() override
    {
        FrameworkDatabaseTest::SetUp();
        testdata::createMediumTables(*sys, QStringLiteral("system"));
        testdata::createMediumTables(*appl, QStringLiteral("appl"));
        seed();
        G_MSG_ALLG = QStringLiteral("gmsg000");
        G_LANGUAGE = QStringLiteral("00");
        activate();
        msg.SetDRW(drw.get());
    }

    void addMessage(const QString &group, const QString &key, const QString &lang, const QString &info)
    {
        sys->exec(QStringLiteral("INSERT INTO gmsg000 (msg_group, msg_key, msg_lang, info) VALUES (?, ?, ?, ?)"),
                  {group, key, lang, info});
    }

    // The medium's own rows, then the messages these tests raise.
    void seed()
    {
        testdata::seedMediumTable(*sys, QStringLiteral("system"), QStringLiteral("gmsg000"));
        addMessage("M0000", "90007", "00", "Satz gespeichert");
        addMessage("M0000", "90007", "01", "Record saved");
        addMessage("U0001", "90012", "00", "Kunde");
        addMessage("U0001", "90012", "01", "Customer");
        addMessage("M0000", "90020", "00", "Datei #0 hat #1 Zeilen");
        addMessage("M0000", "90020", "01", "File #0 has #1 lines");
    }

    GMSGText msg;
};

TEST_F(GMSGTextTest, NumberedMessageIsLookedUpByGroupKeyAndLanguage)
{
    struct Case {
        const char *group;
        int number;
        const char *language;
        const char *groupAfter;
        const char *text;
    };
    const Case cases[] = {
        {"", 90007, "00", "M0000", "Satz gespeichert"},
        {"", 90007, "01", "M0000", "Record saved"},
        {"U0001", 90012, "00", "U0001", "Kunde"},
        {"U0001", 90012, "01", "U0001", "Customer"},
        // Not in the table: group, key and language show instead.
        {"", 89999, "00", "M0000", "M0000/89999/00"},
        {"", 89999, "01", "M0000", "M0000/89999/01"},
        {"U0001", 90007, "00", "U0001", "U0001/90007/00"},
    };
    for (const Case &c : cases) {
        G_LANGUAGE = QLatin1String(c.language);
        msg.Group = QLatin1String(c.group);
        msg.Number = c.number;
        msg.Text = QStringLiteral("old");
        msg.GetMessageTexts();
        EXPECT_EQ(msg.Group, c.groupAfter) << c.number;
        EXPECT_EQ(msg.Text, c.text) << c.group << c.number << c.language;
        EXPECT_EQ(msg.Number, 0);
    }
}

TEST_F(GMSGTextTest, CaptionFollowsTheKind)
{
    struct Case {
        GMSGStatus status;
        const char *german;
        const char *english;
    };
    // msNone and msNachricht share the first caption.
    const Case cases[] = {
        {msNone, "Nachricht", "Message"},
        {msNachricht, "Nachricht", "Message"},
        {msInfo, "Information", "Information"},
        {msWarnung, "Warnung", "Warning"},
    };
    for (const Case &c : cases) {
        msg.Status = c.status;
        G_LANGUAGE = QStringLiteral("00");
        msg.GetMessageTexts();
        EXPECT_EQ(msg.Caption, c.german) << c.status;
        G_LANGUAGE = QStringLiteral("01");
        msg.GetMessageTexts();
        EXPECT_EQ(msg.Caption, c.english) << c.status;
    }
}

TEST_F(GMSGTextTest, SecondCallKeepsTheTextAndLooksTheCaptionUpAgain)
{
    msg.Number = 90007;
    msg.Status = msInfo;
    msg.GetMessageTexts();
    ASSERT_EQ(msg.Text, "Satz gespeichert");
    ASSERT_EQ(msg.Caption, "Information");

    msg.Status = msWarnung;
    G_LANGUAGE = QStringLiteral("01");
    msg.GetMessageTexts();
    EXPECT_EQ(msg.Text, "Satz gespeichert");
    EXPECT_EQ(msg.Caption, "Warning");
    EXPECT_EQ(msg.Number, 0);
}

TEST_F(GMSGTextTest, GivenTextIsLeftAloneAlsoWithMarkers)
{
    msg.Values.AddValue(QStringLiteral("x"));
    msg.Text = QStringLiteral("Rate #0 of 100 #");
    msg.GetMessageTexts();
    EXPECT_EQ(msg.Text, "Rate #0 of 100 #");
    EXPECT_TRUE(msg.Group.isEmpty());
    EXPECT_EQ(msg.Caption, "Nachricht");
}

TEST_F(GMSGTextTest, LookedUpTextGetsItsPlaceholdersFilledOnce)
{
    struct Case {
        QVariantList values;
        const char *text;
    };
    const Case cases[] = {
        {{3, 5}, "Datei 3 hat 5 Zeilen"},
        // Inserted values are never scanned again.
        {{QStringLiteral("#1"), 5}, "Datei #1 hat 5 Zeilen"},
        {{QStringLiteral("#0"), QStringLiteral("#x")}, "Datei #0 hat #x Zeilen"},
        {{QStringLiteral("a#"), QStringLiteral("#")}, "Datei a# hat # Zeilen"},
        // A marker without its value is dropped.
        {{QStringLiteral("k.txt")}, "Datei k.txt hat  Zeilen"},
        // No values: the text stays as the table holds it.
        {{}, "Datei #0 hat #1 Zeilen"},
    };
    for (const Case &c : cases) {
        msg.Values.Clear();
        for (const QVariant &v : c.values)
            msg.Values.AddValue(v);
        msg.Number = 90020;
        msg.GetMessageTexts();
        EXPECT_EQ(msg.Text, c.text);
    }
}

TEST_F(GMSGTextTest, FillPlaceholdersOnHostileTexts)
{
    struct Case {
        const char *text;
        QVariantList values;
        const char *expected;
    };
    const Case cases[] = {
        {"#0 und #1", {3, 5}, "3 und 5"},
        {"#1#0", {QStringLiteral("#1"), QStringLiteral("#0")}, "#0#1"},
        {"Ende #", {QStringLiteral("x")}, "Ende #"},
        {"## #x #", {QStringLiteral("v")}, "## #x #"},
        {"#0#", {QStringLiteral("#")}, "##"},
        {"#9 bleibt leer", {QStringLiteral("v")}, " bleibt leer"},
        {"#0", {QVariant()}, ""},
        {"#0|#1|#2", {true, 2.5, QDate(2001, 5, 17)}, "True|2.5|17.05.2001"},
    };
    for (const Case &c : cases) {
        msg.Values.Clear();
        for (const QVariant &v : c.values)
            msg.Values.AddValue(v);
        msg.Text = QLatin1String(c.text);
        msg.FillPlaceholders();
        EXPECT_EQ(msg.Text, c.expected) << c.text;
    }
}

TEST(GMSGTextNumberKey, FiveDigitsWithLeadingZeros)
{
    EXPECT_EQ(GMSGText::NumberKey(7), "00007");
    EXPECT_EQ(GMSGText::NumberKey(35), "00035");
    EXPECT_EQ(GMSGText::NumberKey(123456), "123456");
    EXPECT_EQ(GMSGText::NumberKey(-7), "-00007");
}

TEST(GMSGTextWithoutReader, LooksNothingUpAndDoesNotFail)
{
    GMSGText msg;
    msg.Number = 7;
    msg.GetMessageTexts();
    EXPECT_TRUE(msg.Text.isEmpty());
    EXPECT_TRUE(msg.Caption.isEmpty());
    EXPECT_EQ(msg.Group, "M0000");
    EXPECT_EQ(msg.Number, 0);

    GDRW inactive;
    msg.SetDRW(&inactive);
    msg.Number = 7;
    msg.GetMessageTexts();
    EXPECT_TRUE(msg.Text.isEmpty());
    EXPECT_EQ(msg.GetDRW(), &inactive);
}

TEST(GMSGTextRecord, StartsEmpty)
{
    const GMSGText msg;
    EXPECT_EQ(msg.Number, 0);
    EXPECT_EQ(msg.Status, msNone);
    EXPECT_EQ(msg.Action, msaMenu);
    EXPECT_EQ(msg.Values.Count(), 0);
    EXPECT_EQ(msg.FieldValues.Count(), 0);
    EXPECT_TRUE(msg.FieldNames.isEmpty());
    EXPECT_EQ(msg.GetDRW(), nullptr);
    EXPECT_EQ(int(msaSql), 2);
    EXPECT_EQ(int(msaField), 3);
}

// Every message of the medium's seed exists in both languages, once each.
TEST(GMSGSeedRows, EveryMessageInGermanAndEnglish)
{
    const RowsFile file = seedRows();
    const QStringList &fields = file.fields();
    QList<QStringList> rows;
    for (const RowsFile::Row &row : file.rows())
        rows.append(row.values);
    ASSERT_FALSE(rows.isEmpty());
    ASSERT_EQ(fields.mid(0, 4), QStringList({"msg_group", "msg_key", "msg_lang", "info"}));
    QSet<QString> seen;
    QSet<QString> keys;
    for (const QStringList &row : rows) {
        ASSERT_EQ(row.size(), fields.size()) << row.join('|').toStdString();
        EXPECT_EQ(row[0].size(), 5) << row[0].toStdString();
        EXPECT_EQ(row[1], row[1].toUpper()) << "keys are stored in capitals: " << row[1].toStdString();
        EXPECT_TRUE(row[2] == "00" || row[2] == "01") << row[2].toStdString();
        EXPECT_FALSE(row[3].trimmed().isEmpty()) << row[0].toStdString() << row[1].toStdString();
        const QString id = row[0] + row[1] + '/' + row[2];
        EXPECT_FALSE(seen.contains(id)) << "twice: " << id.toStdString();
        seen.insert(id);
        keys.insert(row[0] + row[1]);
    }
    for (const QString &key : keys) {
        EXPECT_TRUE(seen.contains(key + "/00")) << key.toStdString();
        EXPECT_TRUE(seen.contains(key + "/01")) << key.toStdString();
    }
}

TEST(GTXTFormatFont, IsAFontWithAlignmentAndPlainFlag)
{
    GTXTFormat format(QStringLiteral("Arial"), 12);
    EXPECT_EQ(format.pointSize(), 12);
    EXPECT_EQ(format.TxtAlignment, Qt::AlignLeft);
    EXPECT_FALSE(format.Plain);
    format.TxtAlignment = Qt::AlignRight;
    format.Plain = true;
    const QFont &font = format;
    EXPECT_EQ(font.family(), format.family());
}

}  // namespace
