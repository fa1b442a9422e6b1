// List files, message files and the language code over real files.

#include "vxa000.h"

#include "gerrors.h"
#include "guiservice.h"
#include "tempdir.h"

#include "platform/os/paths.h"

#include <gtest/gtest.h>

namespace {

struct Entry {
    QString name;
    QString group;
    QString value;
    friend bool operator==(const Entry &, const Entry &) = default;
};

void PrintTo(const Entry &e, std::ostream *os)
{
    *os << "[" << e.name.toStdString() << "] '" << e.group.toStdString() << "'='"
        << e.value.toStdString() << "'";
}

QList<Entry> entries(const GParams &list)
{
    QList<Entry> out;
    for (int i = 0; i < list.Count(); ++i) {
        const GParam *p = list.Items(i);
        out.append({p->Name, p->Group, p->Value.toString()});
        EXPECT_EQ(p->Number, 0);
    }
    return out;
}

class ListFileTest : public ::testing::Test {
protected:
    void SetUp() override { testUi()->clear(); }

    // The folder in the suite's form, ending in "\".
    QString folder() const { return platform::os::windowsPath(dir.path()) + QLatin1Char('\\'); }

    TestDir dir;
};

TEST_F(ListFileTest, SectionsKeysCommentsAndBlanksFollowTheLineRules)
{
    dir.write("modules.txt",
              "TOP=before any section\r\n"
              "\r\n"
              "# A=B behind a comment mark\r\n"
              "   \r\n"
              "just text\r\n"
              "[INIT]\r\n"
              "GRUPPEONDIR=1\r\n"
              "[Base] #main\r\n"
              "  KEY = value  #note\r\n"
              "Key#x=1\r\n"
              "plain=trailing blanks   \t\r\n"
              "=starts with equals\r\n"
              "EMPTY=\r\n"
              "[ Spaced ]\r\n"
              "a=1\r\n"
              "[NoClose\r\n"
              "b=2\r\n"
              "[Base]\r\n"
              "KEY=again\r\n"
              "KEY=and again");
    GParams list;
    ReadParamFile(folder(), QStringLiteral("modules.txt"), list);

    const QList<Entry> expected{
        {"", "TOP", "before any section"},
        {"INIT", "GRUPPEONDIR", "1"},
        {"Base", "  KEY ", "value  #note"},
        {"Base", "plain", "trailing blanks"},
        {"Base", "=starts with equals", "starts with equals"},
        {"Base", "EMPTY", ""},
        {" Spaced ", "a", "1"},
        {"", "b", "2"},
        {"Base", "KEY", "again"},
        {"Base", "KEY", "and again"},
    };
    EXPECT_EQ(entries(list), expected);
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

TEST_F(ListFileTest, ReadingAppendsToWhatTheListHolds)
{
    dir.write("a.txt", "[A]\nx=1\n");
    dir.write("b.txt", "y=2\n");
    GParams list;
    ReadParamFile(folder(), QStringLiteral("a.txt"), list);
    ReadParamFile(folder(), QStringLiteral("b.txt"), list);
    // The second file starts again in the section without a name.
    EXPECT_EQ(entries(list), (QList<Entry>{{"A", "x", "1"}, {"", "y", "2"}}));
}

TEST_F(ListFileTest, EveryKindOfLineEndGivesTheSameLines)
{
    const struct {
        const char *name;
        const char *end;
        const char *bom;
    } cases[] = {
        {"CR LF", "\r\n", ""},
        {"LF", "\n", ""},
        {"CR", "\r", ""},
        {"CR with a byte-order mark", "\r", "\xEF\xBB\xBF"},
        {"LF with a byte-order mark", "\n", "\xEF\xBB\xBF"},
    };
    const QList<QByteArray> lines{"# modules", "[INIT]", "PATHDESTINATION=C:\\voxa", "", "[BASE]", "progs=1 "};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("modules.txt", c.bom + lines.join(c.end) + c.end);
        GParams list;
        ReadParamFile(folder(), QStringLiteral("modules.txt"), list);
        EXPECT_EQ(entries(list), (QList<Entry>{{"INIT", "PATHDESTINATION", "C:\\voxa"}, {"BASE", "progs", "1"}}));

        dir.write("MessagesInst00.txt", c.bom + QByteArray("007=Bereit") + c.end + "008=Fertig ");
        GParams messages;
        ReadMessageFile(folder(), QStringLiteral("Inst"), QStringLiteral("00"), messages);
        EXPECT_EQ(MessageText(messages, QStringLiteral("007")), "Bereit");
        EXPECT_EQ(MessageText(messages, QStringLiteral("008")), "Fertig ");

        // Lines kept as they are, an empty one inside included.
        dir.write("genere.ggg", c.bom + QByteArray("$G_LANGUAGE 00") + c.end + c.end + "$G_COMPANY Voxa" + c.end);
        EXPECT_EQ(ReadTextLines(dir.file("genere.ggg")), (QStringList{"$G_LANGUAGE 00", "", "$G_COMPANY Voxa"}));
    }
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

TEST_F(ListFileTest, EmptyFileGivesNoEntries)
{
    dir.write("empty.txt", "");
    GParams list;
    ReadParamFile(folder(), QStringLiteral("empty.txt"), list);
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ListFileTest, MissingFilesShowTheFileErrorAndAbort)
{
    GParams list;
    list.AddParam("kept", "k", "v");
    EXPECT_THROW(ReadParamFile(folder(), QStringLiteral("nosuch.txt"), list), GAbort);
    EXPECT_THROW(ReadMessageFile(folder(), QStringLiteral("Inst"), QStringLiteral("00"), list), GAbort);
    const QStringList shown = testUi()->messageTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("nosuch.txt")));
    EXPECT_TRUE(shown.at(1).contains(QStringLiteral("MessagesInst00.txt")));
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(ListFileTest, MessageFilesPerLanguage)
{
    dir.write("MessagesInst00.txt",
              "[Texte]\n"
              "002=Installationsverzeichnis\n"
              "007=Bereit  \n"
              "# 003=kommentiert\n"
              "BASE=Grundsystem\n"
              "BASE=zweiter Eintrag\n");
    // A file saved on Windows: Windows-1252, not UTF-8.
    dir.write("MessagesInst01.txt", QByteArray("002=Installation folder\n007=Ready\nBASE=Base system \xE4\n"));

    const struct {
        const char *language;
        const char *id;
        QString text;
    } cases[] = {
        {"00", "002", "Installationsverzeichnis"},
        {"00", "007", "Bereit  "},               // trailing blanks kept
        {"00", "BASE", "Grundsystem"},           // the first entry wins
        {"00", "003", "003"},                    // commented out: the id itself
        {"00", "Texte", "Texte"},                // section lines are no messages
        {"00", "base", "base"},                  // ids match exactly
        {"01", "002", "Installation folder"},
        {"01", "BASE", QStringLiteral("Base system ä")},
        {"01", "900", "900"},
    };
    for (const auto &c : cases) {
        GParams messages;
        ReadMessageFile(folder(), QStringLiteral("Inst"), QString::fromLatin1(c.language), messages);
        EXPECT_EQ(MessageText(messages, QString::fromLatin1(c.id)), c.text)
            << c.language << " " << c.id;
    }
}

TEST_F(ListFileTest, ControlTagsNameThreeDigitMessages)
{
    dir.write("MessagesUpd01.txt", "000=Copy files\n007=Ready\n011=Enter a name\n");
    GParams messages;
    ReadMessageFile(folder(), QStringLiteral("Upd"), QStringLiteral("01"), messages);
    EXPECT_EQ(TagMessageId(7), QStringLiteral("007"));
    EXPECT_EQ(TagMessageId(123), QStringLiteral("123"));
    EXPECT_EQ(TagMessageText(messages, 0), QStringLiteral("Copy files"));
    EXPECT_EQ(TagMessageText(messages, 11), QStringLiteral("Enter a name"));
    EXPECT_EQ(TagMessageText(messages, 4), QStringLiteral("004"));
}

TEST(ListBoolean, NumbersAndWordsElseTheFallback)
{
    const struct {
        const char *text;
        bool fallback;
        bool expected;
    } cases[] = {
        {"0", true, false},   {"1", false, true},      {" 1 ", false, true},
        {"-1", false, true},  {"TRUE", false, true},   {"false", true, false},
        {"False", true, false}, {"", true, true},      {"", false, false},
        {"yes", true, true},  {"yes", false, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ListBoolean(QString::fromLatin1(c.text), c.fallback), c.expected) << c.text;
}

TEST(LanguageCode, GermanOfGermanyOnly)
{
    const struct {
        const char *language;
        QLocale::Territory territory;
        const char *code;
    } cases[] = {
        {"de", QLocale::Germany, "00"},     {"DE", QLocale::Germany, "00"},
        {"de", QLocale::Austria, "01"},     {"de", QLocale::Switzerland, "01"},
        {"en", QLocale::Germany, "01"},     {"en", QLocale::UnitedStates, "01"},
        {"", QLocale::AnyTerritory, "01"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LanguageCodeFor(QString::fromLatin1(c.language), c.territory), QLatin1String(c.code))
            << c.language;
    const QString system = LanguageCode();
    EXPECT_TRUE(system == QLatin1String("00") || system == QLatin1String("01"));
}

}  // namespace
