#include "gdrw_fixture.h"

#include <QFile>
#include <sqlite3.h>

namespace {

using namespace drwtest;

class GDRWMessageTest : public DrwTest {
protected:
    void SetUp() override
    {
        DrwTest::SetUp();
        addMessage("M0000", "00012", "00", "Record not found");
        addMessage("M0000", "00012", "01", "Satz nicht gefunden");
        addMessage("U0001", "CAPTION", "00", "Caption%HHint");
        addMessage("S0000", "ENDE", "00", "End");
        addMessage("M0000", "%", "00", "percent");
        addMessage("M0000", "00013", "00", "");
        activate();
    }

    void addMessage(const char *grp, const char *key, const char *lang, const char *info)
    {
        sys->exec("INSERT INTO gmsg000 (grp, msgkey, lang, info) VALUES (?, ?, ?, ?)",
                  {QString::fromUtf8(grp), QString::fromUtf8(key), QString::fromUtf8(lang), QString::fromUtf8(info)});
    }
};

TEST_F(GDRWMessageTest, LooksUpGroupKeyAndLanguage)
{
    struct Case {
        const char *code;
        const char *language;
        const char *text;
    };
    const Case cases[] = {
        {"M000000012", "00", "Record not found"},
        {"M000000012", "01", "Satz nicht gefunden"},
        {"U0001caption", "00", "Caption%HHint"},  // the key is looked up in capitals
        {"S0000Ende", "00", "End"},
        {"M000000012", "02", "M0000/00012/02"},
        {"M000099999", "00", "M0000/99999/00"},
        {"M0000_____", "00", "M0000/_____/00"},  // no wildcard
        {"M0000%", "00", "percent"},
        {"M0000' OR '1'='1", "00", "M0000/' OR '1'='1/00"},
        {"M000000013", "00", "M0000/00013/00"},  // an empty text counts as none
        {"U0001", "00", "U0001//00"},
    };
    for (const Case &c : cases) {
        G_LANGUAGE = QString::fromUtf8(c.language);
        EXPECT_EQ(drw->GetMsgText(QString::fromUtf8(c.code)), QString::fromUtf8(c.text)) << c.code;
    }
    EXPECT_EQ(G_DB_ERROR, 0);
    EXPECT_TRUE(G_DB_ERRTEXT.isEmpty());
}

TEST_F(GDRWMessageTest, BuilderIsEmptyAfterTheLookup)
{
    EXPECT_EQ(drw->GetMsgText("M000000012"), "Record not found");
    EXPECT_TRUE(drw->SqlPar.Mode.isEmpty());
    EXPECT_TRUE(drw->SqlPar.CmpField.isEmpty());
    EXPECT_TRUE(drw->SqlPar.CmpOp.isEmpty());
    EXPECT_EQ(drw->SqlPar.CmpFieldVal.Count(), 0);
}

}  // namespace

// Texts read before are kept, but never over a change of the table, made
// here or by another program.
TEST_F(GDRWMessageTest, KeptTextsFollowChangesOfTheTable)
{
    EXPECT_EQ(drw->GetMsgText("M000000012"), "Record not found");
    sys->exec("UPDATE gmsg000 SET info = ? WHERE msgkey = ? AND lang = ?", {"Nothing found", "00012", "00"});
    EXPECT_EQ(drw->GetMsgText("M000000012"), "Nothing found");

    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(sys->filePath()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "UPDATE gmsg000 SET info = 'No such record' WHERE msgkey = '00012' AND lang = '00'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close_v2(other);
    EXPECT_EQ(drw->GetMsgText("M000000012"), "No such record");
    // Another language is another text.
    G_LANGUAGE = QStringLiteral("01");
    EXPECT_EQ(drw->GetMsgText("M000000012"), "Satz nicht gefunden");
}
