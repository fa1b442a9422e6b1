// Rows of a table with fields of several types taken out into a text file by
// one run and back into a table of the same layout by another: what comes
// back is what went out.

#include "mixfixture.h"

#include "gmsgproc.h"
#include "gmsgwin.h"

#include <QFile>

namespace {

class MixTypes : public MixFixture {
protected:
    // A new window with the table KUNDE as its source and the ";"-separated
    // file daten/export/kunde.txt as its destination.
    void fromTableIntoTextFile()
    {
        window = std::make_unique<TGMixData>();
        enter(TGMixData::fpAliasSrc, QStringLiteral("vxadaten"));
        enter(TGMixData::fpTableSrc, QStringLiteral("KUNDE"));
        window->MixFocusPos = TGMixData::fpAliasDst;
        window->SFK_MixTabSoftKeyPress(TGMixData::kCmdChangeType);
        window->Input(TGMixData::fpSepDst)->SetCaption(QStringLiteral(";"));
        enter(TGMixData::fpAliasDst, installation.file("daten/export"));
        enter(TGMixData::fpTableDst, QStringLiteral("kunde.txt"));
    }
};

const char *const kLayout = "(PNUMMER INTEGER NOT NULL, NAME VARCHAR(30), GEBDAT DATE, UMSATZ NUMERIC(10,2), "
                            "AKTIV BOOLEAN, NOTIZ MEMO, PRIMARY KEY (PNUMMER))";

QList<QVariantList> rowsOf(const char *table)
{
    return platform::db::Connection::openAlias(QStringLiteral("vxadaten"))->selectAll(
        QStringLiteral("SELECT PNUMMER, NAME, GEBDAT, UMSATZ, typeof(UMSATZ), AKTIV, NOTIZ FROM %1 ORDER BY 1")
            .arg(QString::fromLatin1(table)));
}

TEST_F(MixTypes, TypedFieldsComeBackFromATextFileAsTheyWent)
{
    auto db = appl();
    db->exec(QStringLiteral("CREATE TABLE KUNDE ") + QString::fromLatin1(kLayout));
    db->exec(QStringLiteral("CREATE TABLE KUNDE2 ") + QString::fromLatin1(kLayout));
    db->exec(QStringLiteral("INSERT INTO KUNDE VALUES (1, ' Anna', '1980-02-29', 12.5, 1, 'Kundin seit 2020'), "
                            "(2, 'Bruno', NULL, NULL, 0, NULL)"));
    db->invalidateCatalogue();
    installation.write("daten/export/kunde.txt", "PNUMMER;NAME;GEBDAT;UMSATZ;AKTIV;NOTIZ\r\n");
    const auto allFields = [this] {
        for (int grid : {TGMixData::fpGridSrc, TGMixData::fpGridDst}) {
            window->MixFocusPos = grid;
            window->SFK_MixTabSoftKeyPress(TGMixData::kCmdAddAll);
        }
        window->SFK_MixTabSoftKeyPress(TGMixData::kCmdStartMix);
    };

    fromTableIntoTextFile();
    allFields();

    window = std::make_unique<TGMixData>();
    window->MixFocusPos = TGMixData::fpAliasSrc;
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdChangeType);
    window->Input(TGMixData::fpSepSrc)->SetCaption(QStringLiteral(";"));
    enter(TGMixData::fpAliasSrc, installation.file("daten/export"));
    enter(TGMixData::fpTableSrc, QStringLiteral("kunde.txt"));
    enter(TGMixData::fpAliasDst, QStringLiteral("vxadaten"));
    enter(TGMixData::fpTableDst, QStringLiteral("KUNDE2"));
    allFields();

    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    const auto went = rowsOf("KUNDE");
    const auto came = rowsOf("KUNDE2");
    ASSERT_EQ(came.size(), 2);
    EXPECT_EQ(came, went);
    EXPECT_EQ(came[0][1].toString(), " Anna");
    EXPECT_EQ(came[0][2].toString(), "1980-02-29");
    EXPECT_EQ(came[0][4].toString(), "real");
    EXPECT_TRUE(came[1][2].isNull());
    EXPECT_TRUE(came[1][3].isNull());
    EXPECT_EQ(came[1][5].toInt(), 0);
}

// A memo of more than one line cannot be one line of the file: its row is
// refused and reported, the other rows go out.
TEST_F(MixTypes, AMemoOfSeveralLinesIsRefusedForATextFile)
{
    int asked = 0;
    const GMsgWinRunner saved = SetMsgWinRunner([&](GMsgWin &w) {
        ++asked;
        w.SetMsgResult(0);
    });
    auto db = appl();
    db->exec(QStringLiteral("CREATE TABLE KUNDE ") + QString::fromLatin1(kLayout));
    db->exec(QStringLiteral("INSERT INTO KUNDE VALUES (1, 'Anna', NULL, NULL, 1, 'erste\r\nzweite'), "
                            "(2, 'Bruno', NULL, NULL, 0, 'eine')"));
    db->invalidateCatalogue();
    installation.write("daten/export/kunde.txt", "PNUMMER;NAME;NOTIZ\r\n");
    fromTableIntoTextFile();
    choose(TGMixData::sideSource, {1, 2, 6});
    choose(TGMixData::sideDest, {1, 2, 3});
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdStartMix);
    SetMsgWinRunner(saved);

    QFile file(installation.file("daten/export/kunde.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("PNUMMER;NAME;NOTIZ\r\n2;Bruno;eine\r\n"));
    EXPECT_EQ(asked, 1);
}

}  // namespace
