// Reading the general and the module-group configuration file.

#include "gerrors.h"
#include "guiservice.h"
#include "tempdir.h"
#include "ubasini.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// An installation tree with lib/ and bin/; the start-up runs in bin/.
class IniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        QDir(root.path()).mkpath(QStringLiteral("lib"));
        saved = QDir::currentPath();
        QDir::setCurrent(root.file(QStringLiteral("bin")));
        resetValues();
        testUi()->clear();
    }
    void TearDown() override { QDir::setCurrent(saved); }

    void writeLib(const QString &name, const QByteArray &content)
    {
        root.write(QStringLiteral("lib/") + name, content);
    }
    // Both files present; the module-group file of the table editor.
    void start(const QByteArray &general, const QByteArray &group,
               const QString &module = QStringLiteral("001001"))
    {
        writeLib(QStringLiteral("genere.ggg"), general);
        writeLib(QStringLiteral("gen") + module.left(3) + QStringLiteral(".ggg"), group);
        SysIniStart(nullptr, module);
    }
    static void resetValues()
    {
        for (QString *v : {&G_PATH_LOCAL, &G_PATH_WORK, &G_PATH_APPL, &G_LANGUAGE, &G_DB_ACT,
                           &G_DB_SYS, &G_MANDANT, &DB_HLP_SQL, &HOL_NAT, &HOL_NATSTATE, &HOL_INT,
                           &HOL_INTSTATE, &G_TAB_ACT})
            v->clear();
        G_TAB_ACT00 = QStringList(11);
        G_SOFT_COUNT = 0;
        G_SOFT_LEVEL_INI = 0;
    }

    TestDir root;
    QString saved;
};

TEST_F(IniTest, CommentNeedsABlankBeforeIt)
{
    start("$G_LANGUAGE 01 # Sprachkz\n$G_MANDANT Firma#x\n", "");
    EXPECT_EQ(G_LANGUAGE, "01");
    EXPECT_EQ(G_MANDANT, "");
}

// A tab between the words of an entry counts as a blank: hand-written files
// line keys and values up with tabs, and a tab before a comment must not
// turn the key into another one and cost the entries after it.
TEST_F(IniTest, ATabSeparatesWordsAsABlankDoes)
{
    start("$G_MANDANT\tFirma\t# Name\n$G_DB_ACT\t# offen\n$G_LANGUAGE\t01\n", "");
    EXPECT_EQ(G_MANDANT, "Firma");
    EXPECT_EQ(G_DB_ACT, "");
    EXPECT_EQ(G_LANGUAGE, "01");
}

TEST_F(IniTest, OnlyDollarLinesAreEntries)
{
    start("   \t$G_LANGUAGE 01\nG_MANDANT Firma\n# $G_DB_SYS nope\n\nfree text\n"
          "$G_DB_ACT   many   words here\n$G_PATH_WORK \\voxa\\my data\\\n",
          "");
    EXPECT_EQ(G_LANGUAGE, "01");
    EXPECT_EQ(G_MANDANT, "");
    EXPECT_EQ(G_DB_SYS, "");
    EXPECT_EQ(G_DB_ACT, "many");
    EXPECT_EQ(G_PATH_WORK, "X:\\voxa\\my");
}

TEST_F(IniTest, Switches)
{
    struct Case {
        const char *value;
        bool aplOption;
        bool logWrite;
    };
    const Case cases[] = {
        {"true", true, true}, {"TRUE", true, true}, {"yes", false, true},
        {"no", false, true},  {"false", false, false}, {"FaLsE", false, false},
    };
    for (const Case &c : cases) {
        const QByteArray line = QByteArray("$G_DBG_APLOPTION ") + c.value
                                + "\n$G_LOG_WRITE " + c.value + "\n";
        start(line, "");
        EXPECT_EQ(G_DBG_APLOPTION, c.aplOption) << c.value;
        EXPECT_EQ(G_LOG_WRITE, c.logWrite) << c.value;
    }
}

TEST_F(IniTest, ModuleGroupFileOverridesSingleKeys)
{
    start("$G_DB_ACT A\n$G_DB_SYS S\n", "$G_DB_ACT B\n");
    EXPECT_EQ(G_DB_ACT, "B");
    EXPECT_EQ(G_DB_SYS, "S");
    start("$G_DB_ACT A\n", "$G_DB_SYS T\n");
    EXPECT_EQ(G_DB_ACT, "A");
}

TEST_F(IniTest, RepeatedKeyLastCounts)
{
    start("$G_LANGUAGE 00\n$G_LANGUAGE 01\n", "");
    EXPECT_EQ(G_LANGUAGE, "01");
}

TEST_F(IniTest, TableListMergesByPlace)
{
    start("$G_TAB_ACT00 t1\n$G_TAB_ACT00 t2\n$G_TAB_ACT00 t3\n", "$G_TAB_ACT00 m1\n");
    ASSERT_EQ(G_TAB_ACT00.size(), 11);
    EXPECT_EQ(G_TAB_ACT00[0], "m1");
    EXPECT_EQ(G_TAB_ACT00[1], "t2");
    EXPECT_EQ(G_TAB_ACT00[2], "t3");
    EXPECT_EQ(G_TAB_ACT00[3], "");
}

TEST_F(IniTest, TooManyTableListValuesAreCutWithAMessage)
{
    QByteArray lines;
    for (int i = 1; i <= 13; ++i)
        lines += "$G_TAB_ACT00 t" + QByteArray::number(i) + "\n";
    start(lines, "");
    EXPECT_EQ(G_TAB_ACT00.size(), 11);
    EXPECT_EQ(G_TAB_ACT00[10], "t11");
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().first().contains("G_TAB_ACT00"));
}

TEST_F(IniTest, GroupKeysOnlyFromTheirGroupFile)
{
    start("$DB_HLP_SQL general\n$HOL_NAT general\n", "$HOL_NAT group\n");
    EXPECT_EQ(DB_HLP_SQL, "");
    EXPECT_EQ(HOL_NAT, "");
    start("", "$DB_HLP_SQL sqlhelp\n");
    EXPECT_EQ(DB_HLP_SQL, "sqlhelp");
    resetValues();
    start("", "$HOL_NAT nat.hol\n$HOL_INTSTATE 1\n$DB_HLP_SQL x\n", QStringLiteral("006000"));
    EXPECT_EQ(HOL_NAT, "nat.hol");
    EXPECT_EQ(HOL_INTSTATE, "1");
    EXPECT_EQ(DB_HLP_SQL, "");
}

TEST_F(IniTest, EmptyKeyNameEndsTheFile)
{
    start("$G_LANGUAGE 01\n$ oops\n$G_MANDANT Firma\n", "");
    EXPECT_EQ(G_LANGUAGE, "01");
    EXPECT_EQ(G_MANDANT, "");
    start("$G_LANGUAGE 00\n$#x\n$G_MANDANT Firma\n", "");
    EXPECT_EQ(G_LANGUAGE, "00");
    EXPECT_EQ(G_MANDANT, "");
}

TEST_F(IniTest, DrivePrefixesThePaths)
{
    start("$G_DRIVE_TYP 2\n$G_PATH_LOCAL \\voxa\\\n$G_PATH_WORK \\voxa\\daten\\\n"
          "$G_PATH_APPL \\voxa\\bin\\\n",
          "");
    EXPECT_EQ(G_PATH_LOCAL, "X:\\voxa\\");
    EXPECT_EQ(G_PATH_WORK, "X:\\voxa\\daten\\");
    EXPECT_EQ(G_PATH_APPL, "X:\\voxa\\bin\\");
    EXPECT_EQ(G_PATH_ICO, "X:..\\lib\\pictures\\icons\\");
    EXPECT_EQ(StartupDrive(), "X:");
}

TEST_F(IniTest, StartupValues)
{
    start("$G_SOFT_COUNT 12\n", "$G_SOFT_LEVEL_INI 2\n");
    EXPECT_EQ(G_SOFT_COUNT, 12);
    EXPECT_EQ(G_SOFT_LEVEL_INI, 2);
    EXPECT_EQ(G_USERGRP, "ADMIN");
    EXPECT_EQ(G_PORT, "0001");
    EXPECT_EQ(G_VERWEND_GEN, "000000");
    EXPECT_EQ(G_SOFT_STRG, "ALSTG01");
    EXPECT_EQ(G_SOFT_SHIFT, "ALSHT01");
    EXPECT_EQ(G_DATE_SEP, ".");
    EXPECT_EQ(G_TIME_SEP, ":");
    EXPECT_FALSE(G_HOST_NAME.isEmpty());
    EXPECT_EQ(AbortCode, 0);
    EXPECT_FALSE(SysIniTerminateRequested());
}

TEST_F(IniTest, MissingModuleGroupFileIsReportedOnce)
{
    writeLib(QStringLiteral("genere.ggg"), "$G_LANGUAGE 01\n");
    SysIniStart(nullptr, QStringLiteral("004000"));
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_EQ(testUi()->messageTexts().first(), "ini- File nicht da: ..\\lib\\gen004.ggg");
    EXPECT_EQ(testUi()->requests().first().icon, GMsgIcon::Error);
    EXPECT_EQ(testUi()->requests().first().buttons, gmbCancel);
    EXPECT_TRUE(SysIniTerminateRequested());
    EXPECT_EQ(G_LANGUAGE, "01");
}

TEST_F(IniTest, BothFilesMissingAreBothReported)
{
    SysIniStart(nullptr, QStringLiteral("001001"));
    EXPECT_EQ(testUi()->messageTexts(),
              QStringList({"ini- File nicht da: ..\\lib\\genere.ggg",
                           "ini- File nicht da: ..\\lib\\gen001.ggg"}));
}

TEST_F(IniTest, BadIntegerNamesKeyValueAndFileAndStops)
{
    writeLib(QStringLiteral("genere.ggg"), "$G_SOFT_COUNT twelve\n$G_LANGUAGE 01\n");
    writeLib(QStringLiteral("gen001.ggg"), "");
    EXPECT_THROW(SysIniStart(nullptr, QStringLiteral("001001")), GStartupError);
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    const QString text = testUi()->messageTexts().first();
    EXPECT_TRUE(text.contains("G_SOFT_COUNT"));
    EXPECT_TRUE(text.contains("twelve"));
    EXPECT_TRUE(text.contains("genere.ggg"));
}

TEST_F(IniTest, SurplusEntriesAreIgnoredWithAMessage)
{
    QByteArray lines;
    for (int i = 0; i < 801; ++i)
        lines += "$G_LANGUAGE " + QByteArray::number(i) + "\n";
    lines += "$G_LANGUAGE late\n";
    start(lines, "");
    EXPECT_EQ(G_LANGUAGE, "800");
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().first().contains("801"));
}

// The start-up's own notes speak the language the configuration has set so
// far: a surplus of entries, of table-list values, and a value that is no
// whole number.
TEST_F(IniTest, OwnMessagesSpeakTheConfiguredLanguage)
{
    struct Case {
        const char *language;
        const char *surplus;
        const char *tableList;
        const char *integer;
    };
    const Case cases[] = {
        {"00", "werden nicht beachtet", "nur die ersten 11 werden verwendet", "keine ganze Zahl"},
        {"01", "are ignored", "only the first 11 are used", "not a whole number"},
    };
    for (const Case &c : cases) {
        const QByteArray general = QByteArray("$G_LANGUAGE ") + c.language + "\n";
        QByteArray many;
        for (int i = 0; i < 802; ++i)
            many += "$G_TAB_ACT00 t" + QByteArray::number(i % 12) + "\n";
        testUi()->clear();
        start(general, many);
        QStringList texts = testUi()->messageTexts();
        ASSERT_EQ(texts.size(), 2) << c.language;
        EXPECT_TRUE(texts.at(0).contains(c.surplus)) << texts.at(0).toStdString();
        EXPECT_TRUE(texts.at(1).contains(c.tableList)) << texts.at(1).toStdString();

        testUi()->clear();
        writeLib(QStringLiteral("gen001.ggg"), "$G_SOFT_COUNT zwölf\n");
        EXPECT_THROW(SysIniStart(nullptr, QStringLiteral("001001")), GStartupError);
        texts = testUi()->messageTexts();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts.first().contains(c.integer)) << texts.first().toStdString();
    }
}

// Files read before are not read again while unchanged, but a change of the
// same length is seen, and the surplus message comes at every start.
TEST_F(IniTest, EveryStartSeesTheFilesAsTheyAreNow)
{
    start("$G_LANGUAGE 01\n", "");
    EXPECT_EQ(G_LANGUAGE, "01");
    start("$G_LANGUAGE 02\n", "");
    EXPECT_EQ(G_LANGUAGE, "02");
    SysIniStart(nullptr, QStringLiteral("001001"));
    EXPECT_EQ(G_LANGUAGE, "02");

    QByteArray lines;
    for (int i = 0; i < 802; ++i)
        lines += "$G_LANGUAGE " + QByteArray::number(i) + "\n";
    start(lines, "");
    SysIniStart(nullptr, QStringLiteral("001001"));
    EXPECT_EQ(G_LANGUAGE, "800");
    EXPECT_EQ(testUi()->messageTexts().size(), 2);
}

TEST_F(IniTest, Windows1252FileReads)
{
    start("$G_MANDANT M\xfcller\n", "");
    EXPECT_EQ(G_MANDANT, QString::fromUtf8("M\xc3\xbcller"));
}

TEST(IniLine, KeyValueFunctions)
{
    EXPECT_EQ(GetIniLineKey("NAME=VALUE #c", 0), "NAME");
    EXPECT_EQ(GetIniLineKey("NAME#x=1", 1), "NAME");
    EXPECT_EQ(GetIniLineKey("NAME#x=1", 0), "NAME#x");
    EXPECT_EQ(GetIniLineKey("#NAME=1", 1), "#NAME");
    EXPECT_EQ(GetIniLineKey("=VALUE", 0), "=VALUE");
    EXPECT_EQ(GetIniLineKey("NOVALUE", 0), "NOVALUE");
    EXPECT_EQ(GetIniLineValue("NAME=VALUE #c").toString(), "VALUE #c");
    EXPECT_EQ(GetIniLineValue("NAME=a=b").toString(), "a=b");
    EXPECT_EQ(GetIniLineValue("NOVALUE").toString(), "NOVALUE");

    struct Case {
        const char *line;
        int type;
    };
    const Case cases[] = {
        {"[SECTION]", 0}, {"KEY=VALUE", 1}, {"[A]=1", 1},        {"# [not] a section", 2},
        {"", 2},          {"plain", 2},     {"KEY # =late", 2}, {"  [S] # c", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetIniLineType(c.line), c.type) << c.line;
}

}  // namespace
