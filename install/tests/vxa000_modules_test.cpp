// The module check list and its comments, from list files read from disk.

#include "vxa000.h"
#include "vxa000modules.h"

#include "guiservice.h"
#include "tempdir.h"

#include "platform/os/paths.h"

#include <QStandardItemModel>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

class ModuleListTest : public ::testing::Test {
protected:
    void SetUp() override { testUi()->clear(); }

    void read(const char *name, const QByteArray &content, GParams &list)
    {
        dir.write(QString::fromLatin1(name), content);
        ReadParamFile(platform::os::windowsPath(dir.path()) + QLatin1Char('\\'),
                      QString::fromLatin1(name), list);
    }

    void fill() { FillModuleList(checkList, modules, files, pane, messages); }

    QStringList itemTexts() const
    {
        QStringList texts;
        for (int row = 0; row < checkList.rowCount(); ++row)
            texts.append(checkList.item(row)->text());
        return texts;
    }

    TestDir dir;
    GParams modules;
    GParams files;
    GParams messages;
    QStandardItemModel checkList;
    QTextDocument pane;
};

const QByteArray moduleFile =
    "[INIT]\n"
    "GRUPPEONDIR=1\n"
    "PATHDESTINATION=C:\\voxa\n"
    "[BASE]\n"
    "TEXTID=1\n"
    "BaseFiles=x\n"
    "[TOOLS]\n"
    "ACTIVE=0\n"
    "ToolFiles=x\n"
    "[EXTRA]\n"
    "active=0\n"
    "ACTIVE=TRUE\n"
    "ExtraFiles=x\n";

const QByteArray fileFile =
    "[BaseFiles]\n"
    "DIR=.\\bin\n"
    "Comment=Part one\n"
    "Comment=, part two\n"
    "prog.exe=.\\bin\n"
    "Comment= not joined\n"
    "[ToolFiles]\n"
    "Comment=Tools\n"
    "[ExtraFiles]\n"
    "Comment=Extra\n";

TEST_F(ModuleListTest, OneItemPerModuleTickedByActive)
{
    read("modules.txt", moduleFile, modules);
    read("modulesall.txt", fileFile, files);
    messages.AddParam("BASE", "", "Grundsystem");
    fill();

    // The message names the module where there is one; INIT is no module.
    EXPECT_EQ(itemTexts(), (QStringList{"Grundsystem", "TOOLS", "EXTRA"}));
    const struct {
        int row;
        const char *module;
        Qt::CheckState state;
    } cases[] = {
        {0, "BASE", Qt::Checked},     // no ACTIVE
        {1, "TOOLS", Qt::Unchecked},  // ACTIVE=0
        {2, "EXTRA", Qt::Checked},    // "active" is another key; ACTIVE=TRUE counts
    };
    for (const auto &c : cases) {
        const QStandardItem *item = checkList.item(c.row);
        EXPECT_EQ(ModuleOfItem(item), QLatin1String(c.module));
        EXPECT_TRUE(item->isCheckable());
        EXPECT_FALSE(item->isEditable());
        EXPECT_EQ(item->checkState(), c.state) << c.module;
    }
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("Part one, part two"));
}

TEST_F(ModuleListTest, RepeatedSectionsGiveAnItemEachTimeTheyStartAgain)
{
    read("modules.txt", "[A]\ng=1\n[B]\ng=1\n[A]\nh=1\n", modules);
    fill();
    EXPECT_EQ(itemTexts(), (QStringList{"A", "B", "A"}));
}

TEST_F(ModuleListTest, NoModuleLeavesTheListAndThePaneEmpty)
{
    read("modules.txt", "[INIT]\nGRUPPEONDIR=0\n", modules);
    pane.setPlainText(QStringLiteral("old text"));
    fill();
    EXPECT_EQ(checkList.rowCount(), 0);
    EXPECT_TRUE(pane.toPlainText().isEmpty());
}

TEST_F(ModuleListTest, CommentComesFromTheFirstGroupOfTheModule)
{
    read("modules.txt",
         "[M1]\nTextId=7\nActive=1\nFirst=x\nSecond=x\n"
         "[M2]\nSecond=x\n"
         "[M3]\nTEXTID=1\n"
         "[M4]\nNoComment=x\n"
         "[M5]\nLower=x\n",
         modules);
    read("files.txt",
         "[First]\nDIR=.\\a\nComment=First group\n"
         "[Second]\nComment=Second group\n"
         "[Third]\nComment=, other section\n"
         "[NoComment]\nDIR=.\\b\n"
         "[Lower]\ncomment=not a comment\n",
         files);
    const struct {
        const char *module;
        const char *comment;
    } cases[] = {
        {"M1", "First group"},   // TEXTID and ACTIVE in any case name no group
        {"M2", "Second group"},  // a new section ends the run
        {"M3", ""},              // no group at all
        {"M4", ""},
        {"M5", ""},              // "Comment" matches exactly
        {"NONE", ""},
    };
    for (const auto &c : cases) {
        pane.setPlainText(QStringLiteral("old text"));
        ShowModuleComment(QString::fromLatin1(c.module), modules, files, pane, messages);
        EXPECT_EQ(pane.toPlainText(), QLatin1String(c.comment)) << c.module;
    }
}

TEST_F(ModuleListTest, CommentMessagesWinOverTheFileList)
{
    read("modules.txt", "[BASE]\nBaseFiles=x\n[TOOLS]\nToolFiles=x\n", modules);
    read("files.txt", "[BaseFiles]\nComment=from the list\n[ToolFiles]\nComment=tools list\n", files);
    messages.AddParam("BaseFilesComment", "", "Grund");
    messages.AddParam("BaseFilesComment", "", "system ");
    messages.AddParam("Other", "", "stops the run");
    messages.AddParam("BaseFilesComment", "", "not joined");

    EXPECT_EQ(ModuleComment("BASE", modules, files, messages), QStringLiteral("Grundsystem "));
    EXPECT_EQ(ModuleComment("TOOLS", modules, files, messages), QStringLiteral("tools list"));
}

TEST(ModuleSettingKeys, AnyCaseOfActiveAndTextId)
{
    for (const char *key : {"ACTIVE", "active", "TextId", "TEXTID"})
        EXPECT_TRUE(IsModuleSettingKey(QString::fromLatin1(key))) << key;
    for (const char *key : {"Comment", "DIR", "ACTIVE ", ""})
        EXPECT_FALSE(IsModuleSettingKey(QString::fromLatin1(key))) << key;
}

}  // namespace
