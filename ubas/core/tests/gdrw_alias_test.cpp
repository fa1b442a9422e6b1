// Channels on aliases of the registry: names spelled alike, aliases that cannot be opened.

#include "gdschangedata.h"

#include "gdrw_fixture.h"

namespace {

using namespace drwtest;

class GDRWAliasTest : public DrwTest {
protected:
    // The fixture's two aliases and the entries given.
    void setRegistry(const QByteArray &entries)
    {
        dir.write(QStringLiteral("aliases.conf"), "[aliases]\nVXSYS=" + dir.file("sys.sqlite").toUtf8() + "\nVXAPPL="
                                                      + dir.file("appl.sqlite").toUtf8() + "\n" + entries);
        platform::os::reloadRegistry();
    }

    // Writes a row of act0 on the alias through the same destination channel
    // each time; a failed opening is passed over, as the data transfer does.
    bool writeRow(const QString &alias, const QString &funktion)
    {
        GDSChangeData writer;
        writer.SetDRW(drw.get());
        writer.DstKanal = seAct05;
        writer.DstAliasName = alias;
        writer.DstTabName = QStringLiteral("act0");
        try {
            writer.OpenDestination();
        } catch (const std::exception &) {
        }
        writer.FldNames = QStringList{"tab", "tab_arg", "lfdnr", "funktion"};
        for (const QVariant &v : QVariantList{"T1", funktion, 1, funktion})
            writer.FldValues.AddValue(v);
        return writer.ExecuteChange();
    }

    static QStringList written(Connection &db)
    {
        QStringList out;
        for (const QVariantList &row : db.selectAll(QStringLiteral("SELECT funktion FROM act0 ORDER BY funktion")))
            out.append(row.value(0).toString());
        return out;
    }
};

// Two entries that differ in case only are two databases, as the registry
// looks them up: a channel that was on the one does not write the other's
// rows into it. One entry under another spelling stays one database.
TEST_F(GDRWAliasTest, SpellingsOfAnAliasNameTheirOwnDatabase)
{
    auto other = Connection::open(dir.file("other.sqlite"), true);
    other->createTable(codeTable(QStringLiteral("act0")));
    setRegistry("vxappl=" + dir.file("other.sqlite").toUtf8() + "\n");
    activate();

    ASSERT_TRUE(writeRow("VXAPPL", "upper"));
    ASSERT_TRUE(writeRow("vxappl", "lower"));
    ASSERT_TRUE(writeRow("VXAPPL", "upper again"));
    EXPECT_EQ(written(*appl), QStringList({"upper", "upper again"}));
    EXPECT_EQ(written(*other), QStringList({"lower"}));

    sys->createTable(codeTable(QStringLiteral("act0")));
    ASSERT_TRUE(writeRow("vxsys", "system"));
    ASSERT_TRUE(writeRow("VXSYS", "system again"));
    EXPECT_EQ(written(*sys), QStringList({"system", "system again"}));
}

}  // namespace

namespace {

// A destination whose alias cannot be opened leaves the channel without a
// database: the rows meant for it do not go into the database the channel
// was on before, and no file is made at the path.
TEST_F(GDRWAliasTest, AliasThatCannotBeOpenedTakesNoRowsOfTheFormerDatabase)
{
    dir.write("notes/text.sqlite", "just some text\n");
    setRegistry("MISSING=" + dir.file("nosuch/x.sqlite").toUtf8() + "\nNOFILE=" + dir.file("x.sqlite").toUtf8()
                + "\nTEXT=" + dir.file("notes/text.sqlite").toUtf8() + "\nFOLDER=" + dir.file("notes").toUtf8()
                + "\n");
    activate();
    ASSERT_TRUE(writeRow("VXAPPL", "good"));
    for (const char *alias : {"MISSING", "NOFILE", "TEXT", "FOLDER", "NOALIAS"}) {
        SCOPED_TRACE(alias);
        G_DB_ERROR = 0;
        EXPECT_FALSE(writeRow(QString::fromLatin1(alias), QString::fromLatin1(alias)));
        EXPECT_EQ(G_DB_ERROR, 1);
        // The write says why, not only that the channel has no table.
        EXPECT_TRUE(G_DB_ERRTEXT.contains(QLatin1String(alias)) || G_DB_ERRTEXT.contains(dir.path()))
            << G_DB_ERRTEXT.toStdString();
    }
    EXPECT_EQ(written(*appl), QStringList({"good"}));
    EXPECT_FALSE(QFileInfo::exists(dir.file("x.sqlite")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("nosuch")));
}

}  // namespace

namespace {

// A failed opening is the channel's own: the channel comes back on the
// first alias and writes there without the failure's reason, and another
// channel on that alias goes on writing into it meanwhile.
TEST_F(GDRWAliasTest, AfterAFailedAliasTheChannelComesBackAndOthersKeepTheirDatabase)
{
    setRegistry("");
    activate();
    GDSChangeData other;
    other.SetDRW(drw.get());
    other.DstKanal = seAct04;
    other.DstAliasName = QStringLiteral("VXAPPL");
    other.DstTabName = QStringLiteral("act0");
    other.OpenDestination();

    ASSERT_TRUE(writeRow("VXAPPL", "first"));
    EXPECT_FALSE(writeRow("NOALIAS", "lost"));
    other.FldNames = QStringList{"tab", "tab_arg", "lfdnr", "funktion"};
    for (const QVariant &v : QVariantList{"T1", "other", 1, "other"})
        other.FldValues.AddValue(v);
    EXPECT_TRUE(other.ExecuteChange()) << G_DB_ERRTEXT.toStdString();

    G_DB_ERROR = 0;
    G_DB_ERRTEXT.clear();
    EXPECT_TRUE(writeRow("VXAPPL", "back"));
    EXPECT_EQ(G_DB_ERROR, 0);
    EXPECT_TRUE(G_DB_ERRTEXT.isEmpty()) << G_DB_ERRTEXT.toStdString();
    EXPECT_EQ(written(*appl), QStringList({"back", "first", "other"}));
}

}  // namespace
