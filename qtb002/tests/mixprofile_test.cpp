// Mix profiles: the rows a write leaves in the application code table, what
// loading makes of them, deleting, and the change log.

#include "mixfixture.h"

#include "gmessagebar.h"
#include "ubasini.h"

#include <QLabel>

#include <sqlite3.h>

namespace {

using Side = TGMixData::Side;
constexpr Side kSrc = TGMixData::sideSource;
constexpr Side kDst = TGMixData::sideDest;

struct CodeRow {
    QString argument;
    int lfdnr = 0;
    QString value;
};

class MixProfile : public MixFixture {
protected:
    QList<CodeRow> rows(const QString &tab)
    {
        QList<CodeRow> out;
        const auto found = appl()->selectAll(QStringLiteral("SELECT \"tab_arg\", \"lfdnr\", \"funktion\" FROM "
                                                            "\"atab000\" WHERE \"tab\" = ? ORDER BY 1, 2"),
                                             {tab});
        for (const auto &row : found)
            out.append({row[0].toString(), row[1].toInt(), row[2].toString()});
        return out;
    }

    void putRow(const QString &tab, const QString &argument, int lfdnr, const QString &value)
    {
        appl()->exec(QStringLiteral("INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\", \"funktion\") "
                                    "VALUES (?, ?, ?, ?)"),
                     {tab, argument, lfdnr, value});
    }

    // A side record as stored: kind, separator, alias or directory, table or file.
    static QString sideRecord(const QString &kind, const QString &separator, const QString &alias,
                              const QString &table)
    {
        return (kind.leftJustified(2) + separator.leftJustified(6) + QLatin1Char(' ') + alias.leftJustified(80)
                + QLatin1Char(' ') + table)
            .trimmed();
    }

    void setName(const QString &name) { enter(TGMixData::fpMixTyp, name); }

    // Saves the profile "kunden-mix": all three source fields onto the first
    // three destination fields.
    void writeTableProfile()
    {
        loadTables("kunden", "adressen");
        choose(kSrc, {1, 2, 3});
        choose(kDst, {1, 2, 3});
        window->Input(TGMixData::fpMixTyp)->SetCaption("kunden-mix");
        window->SFK_MixTabSoftKeyPress(TGMixData::kCmdWriteProfile);
    }

    QList<QVariantList> logRecords(const QString &name)
    {
        return appl()->selectAll(
            QStringLiteral("SELECT \"LOGAPPLICATION\", \"LOGCOMPONENT\", \"LOGTEXT\" FROM \"glog001\" "
                           "WHERE \"LOGNAME\" = ? ORDER BY \"LOGNR\""),
            {name});
    }
};

TEST_F(MixProfile, KeyIsTheNameInThirtyFiveCharactersAndTheSide)
{
    EXPECT_EQ(TGMixData::ProfileKey("abc", kSrc), QString("abc").leftJustified(35) + "-SRC");
    EXPECT_EQ(TGMixData::ProfileKey(QString(40, 'x'), kDst), QString(35, 'x') + "-DST");
    EXPECT_EQ(TGMixData::ProfileKey("", kSrc).size(), 39);
}

TEST_F(MixProfile, WriteStoresNameSidesAndFields)
{
    writeTableProfile();
    const QString src = TGMixData::ProfileKey("kunden-mix", kSrc);
    const QString dst = TGMixData::ProfileKey("kunden-mix", kDst);
    const auto names = rows("T0130");
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0].argument, "kunden-mix");
    EXPECT_EQ(names[0].lfdnr, 0);
    EXPECT_EQ(names[0].value, "kunden-mix");

    const auto sides = rows("T0131");
    ASSERT_EQ(sides.size(), 2);
    EXPECT_EQ(sides[0].argument, dst);
    EXPECT_EQ(sides[0].value, sideRecord("0", "", "vxadaten", "adressen"));
    EXPECT_EQ(sides[1].argument, src);
    EXPECT_EQ(sides[1].value.mid(0, 2), "0 ");
    EXPECT_EQ(sides[1].value.mid(9, 8), "vxadaten");
    EXPECT_EQ(sides[1].value.mid(90), "kunden");

    const auto fields = rows("T0132");
    QStringList shown;
    for (const CodeRow &row : fields)
        shown << row.argument.right(4) + QLatin1Char(':') + QString::number(row.lfdnr) + QLatin1Char(':') + row.value;
    EXPECT_EQ(shown, (QStringList{"-DST:10:id", "-DST:20:firma", "-DST:30:stadt", "-SRC:10:nr", "-SRC:20:name",
                                  "-SRC:30:ort"}));
    EXPECT_EQ(window->MessageBar()->MessagePanel()->text(), "Das Mix-Profil wurde gespeichert.");
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

TEST_F(MixProfile, WritingAgainReplacesTheFieldRows)
{
    writeTableProfile();
    gridRow(kSrc, 3);
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdSub);
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdWriteProfile);
    QStringList source;
    for (const CodeRow &row : rows("T0132"))
        if (row.argument.endsWith("-SRC"))
            source << QString::number(row.lfdnr) + QLatin1Char(':') + row.value;
    EXPECT_EQ(source, (QStringList{"10:nr", "20:name"}));
    EXPECT_EQ(rows("T0130").size(), 1);
    EXPECT_EQ(rows("T0131").size(), 2);
}

// What another program reads of the source fields after each commit of the
// mixer's connection (the WAL hook runs when the commit has released the
// write lock): the old list or the new one, never a list half replaced.
TEST_F(MixProfile, OtherProgramsNeverReadAProfileHalfWritten)
{
    writeTableProfile();
    sqlite3 *db = appl()->handle();
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(sqlite3_db_filename(db, "main"), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    struct Seen {
        sqlite3 *other;
        QStringList lists;
    } seen{other, {}};
    sqlite3_wal_hook(
        db,
        [](void *arg, sqlite3 *, const char *, int) {
            auto *seen = static_cast<Seen *>(arg);
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(seen->other,
                               "SELECT coalesce(group_concat(funktion, ','), '') FROM (SELECT funktion FROM atab000 "
                               "WHERE tab = 'T0132' AND tab_arg LIKE '%-SRC' ORDER BY lfdnr)",
                               -1, &stmt, nullptr);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                seen->lists.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
            sqlite3_finalize(stmt);
            return SQLITE_OK;
        },
        &seen);
    gridRow(kSrc, 3);
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdSub);
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdWriteProfile);
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdDeleteProfile);
    sqlite3_wal_autocheckpoint(db, 1000);  // the engine's own hook again
    sqlite3_close(other);

    seen.lists.removeDuplicates();
    EXPECT_EQ(seen.lists, (QStringList{"nr,name", ""}));
}

TEST_F(MixProfile, LoadingSetsBothSidesAndTheirFields)
{
    writeTableProfile();
    window.reset();
    window = std::make_unique<TGMixData>();
    setName("kunden-mix");
    EXPECT_EQ(window->Input(TGMixData::fpAliasSrc)->Caption(), "vxadaten");
    EXPECT_EQ(window->Input(TGMixData::fpTableSrc)->Caption(), "kunden");
    EXPECT_EQ(window->Input(TGMixData::fpTableDst)->Caption(), "adressen");
    EXPECT_EQ(gridColumn(kSrc, 1), (QStringList{"nr", "name", "ort"}));
    EXPECT_EQ(window->ChosenFields(kSrc), (QStringList{"nr", "name", "ort"}));
    EXPECT_EQ(window->ChosenFields(kDst), (QStringList{"id", "firma", "stadt"}));
    // The same name again loads again: the lists are rebuilt, not doubled.
    setName("kunden-mix");
    EXPECT_EQ(window->ChosenFields(kSrc), (QStringList{"nr", "name", "ort"}));
}

TEST_F(MixProfile, FileSideStoresItsKindAndSeparator)
{
    installation.write("daten/import/kunden.txt", "nr|name|ort\n7|Dora|Aarau\n");
    window->MixFocusPos = TGMixData::fpAliasSrc;
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdChangeType);
    window->Input(TGMixData::fpSepSrc)->SetCaption("|");
    enter(TGMixData::fpAliasSrc, installation.file("daten/import"));
    enter(TGMixData::fpTableSrc, "kunden.txt");
    choose(kSrc, {2});
    window->Input(TGMixData::fpMixTyp)->SetCaption("datei");
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdWriteProfile);
    const QString record = rows("T0131").at(1).value;
    EXPECT_EQ(record.mid(0, 8), "1 |     ");

    window.reset();
    window = std::make_unique<TGMixData>();
    setName("datei");
    EXPECT_EQ(window->SrcTyp, troFile);
    EXPECT_EQ(window->Input(TGMixData::fpSepSrc)->Caption(), "|");
    EXPECT_EQ(window->Input(TGMixData::fpAliasSrc)->GetDscCaption(), "Verzeichnis");
    EXPECT_EQ(window->Input(TGMixData::fpAliasSrc)->Caption(), installation.file("daten/import"));
    EXPECT_EQ(gridColumn(kSrc, 1), (QStringList{"nr", "name", "ort"}));
    EXPECT_EQ(window->ChosenFields(kSrc), QStringList{"name"});
}

TEST_F(MixProfile, NamesAlikeInTheirFirstThirtyFiveCharactersShareTheirRows)
{
    const QString stem(35, 'p');
    writeTableProfile();
    window->Input(TGMixData::fpMixTyp)->SetCaption(stem + "-eins");
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdWriteProfile);
    window.reset();
    window = std::make_unique<TGMixData>();
    setName(stem + "-zwei");
    EXPECT_EQ(window->Input(TGMixData::fpTableSrc)->Caption(), "kunden");
    EXPECT_EQ(window->ChosenFields(kDst), (QStringList{"id", "firma", "stadt"}));
}

TEST_F(MixProfile, FieldRowsWithoutSideRecordAddToTheCurrentList)
{
    loadTables("kunden", "adressen");
    choose(kSrc, {1});
    putRow("T0132", TGMixData::ProfileKey("lose", kSrc), 10, "ort");
    putRow("T0132", TGMixData::ProfileKey("lose", kSrc), 20, "name");
    setName("lose");
    EXPECT_EQ(window->Input(TGMixData::fpTableSrc)->Caption(), "kunden");
    EXPECT_EQ(window->ChosenFields(kSrc), (QStringList{"nr", "ort", "name"}));
}

TEST_F(MixProfile, UnknownNameKeepsTheInputs)
{
    loadTables("kunden", "adressen");
    choose(kSrc, {1});
    setName("gibt-es-nicht");
    EXPECT_EQ(window->Input(TGMixData::fpTableSrc)->Caption(), "kunden");
    EXPECT_EQ(window->ChosenFields(kSrc), QStringList{"nr"});
}

TEST_F(MixProfile, OtherSideKindKeepsTheCurrentKind)
{
    window->MixFocusPos = TGMixData::fpAliasDst;
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdChangeType);
    ASSERT_EQ(window->DstTyp, troFile);
    putRow("T0131", TGMixData::ProfileKey("seltsam", kSrc), 0, sideRecord("7", "", "vxadaten", "kunden"));
    putRow("T0131", TGMixData::ProfileKey("seltsam", kDst), 0, sideRecord("X", ";", "", ""));
    setName("seltsam");
    EXPECT_EQ(window->SrcTyp, troTable);
    EXPECT_EQ(window->DstTyp, troFile);
    EXPECT_EQ(window->Input(TGMixData::fpSepDst)->Caption(), ";");
    EXPECT_EQ(window->Input(TGMixData::fpTableSrc)->Caption(), "kunden");
}

TEST_F(MixProfile, DirectoryVariablesAreExpandedOnLoad)
{
    installation.write("daten/import/kunden.txt", "nr;name;ort\n");
    const QString local = G_PATH_LOCAL;
    putRow("T0131", TGMixData::ProfileKey("variabel", kSrc), 0,
           sideRecord("1", ";", "$GVXAPATH_LOCAL +daten\\import\\", "kunden.txt"));
    setName("variabel");
    EXPECT_EQ(window->SrcTyp, troFile);
    EXPECT_EQ(window->Input(TGMixData::fpAliasSrc)->Caption(), local + "daten\\import\\");
}

TEST_F(MixProfile, DeleteRemovesItsRowsAndKeepsTheWindow)
{
    writeTableProfile();
    window->Input(TGMixData::fpMixTyp)->SetCaption("andere");
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdWriteProfile);
    window->Input(TGMixData::fpMixTyp)->SetCaption("kunden-mix");
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdDeleteProfile);
    const auto names = rows("T0130");
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0].argument, "andere");
    EXPECT_EQ(rows("T0131").size(), 2);
    EXPECT_EQ(rows("T0132").size(), 6);
    for (const CodeRow &row : rows("T0132"))
        EXPECT_TRUE(row.argument.startsWith("andere")) << row.argument.toStdString();
    EXPECT_EQ(window->ChosenFields(kSrc), (QStringList{"nr", "name", "ort"}));
    EXPECT_EQ(window->MessageBar()->MessagePanel()->text(), "Das Mix-Profil wurde gelöscht.");
}

// A delete that the table refuses is not reported as done: the rows stay,
// the bar names the failure, and the change log is written as for any delete.
TEST_F(MixProfile, ARefusedDeleteIsNotReportedAsDone)
{
    writeTableProfile();
    appl()->exec(QStringLiteral("CREATE TRIGGER \"keep\" BEFORE DELETE ON \"atab000\" BEGIN "
                                "SELECT RAISE(ABORT, 'profiles are kept'); END"));
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdDeleteProfile);
    EXPECT_EQ(rows("T0130").size(), 1);
    EXPECT_EQ(rows("T0131").size(), 2);
    EXPECT_EQ(rows("T0132").size(), 6);
    const QString bar = window->MessageBar()->MessagePanel()->text();
    EXPECT_NE(bar, "Das Mix-Profil wurde gelöscht.");
    EXPECT_TRUE(bar.contains("profiles are kept")) << bar.toStdString();
    EXPECT_EQ(logRecords("DELETE-MIXPROFILE").size(), 1);
}

TEST_F(MixProfile, DeletingWithoutANameKeepsEveryProfile)
{
    writeTableProfile();
    window->Input(TGMixData::fpMixTyp)->SetCaption(QString());
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdDeleteProfile);
    EXPECT_EQ(rows("T0130").size(), 1);
    EXPECT_EQ(rows("T0131").size(), 2);
}

// A profile saved without a name is stored under the empty name; deleting it
// takes that name row too, and only that one, not every name of the list.
TEST_F(MixProfile, AProfileWithoutANameIsDeletedWithItsName)
{
    writeTableProfile();
    window->Input(TGMixData::fpMixTyp)->SetCaption(QString());
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdWriteProfile);
    ASSERT_EQ(rows("T0130").size(), 2);
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdDeleteProfile);
    const auto names = rows("T0130");
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0].argument, "kunden-mix");
    EXPECT_EQ(rows("T0131").size(), 2);
    EXPECT_EQ(rows("T0132").size(), 6);
    const QStringList lines = logRecords("DELETE-MIXPROFILE").value(0).value(2).toString().split("\r\n");
    EXPECT_EQ(lines.value(0), "T0130");
    EXPECT_EQ(window->MessageBar()->MessagePanel()->text(), "Das Mix-Profil wurde gelöscht.");
}

TEST_F(MixProfile, WriteAndDeleteAreLogged)
{
    writeTableProfile();
    const QString src = TGMixData::ProfileKey("kunden-mix", kSrc);
    const auto written = logRecords("WRITE-MIXPROFILE");
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0][0].toString(), "001003");
    EXPECT_EQ(written[0][1].toString(), "TGMixData.MWriteMixProfile");
    const QStringList lines = written[0][2].toString().split("\r\n");
    EXPECT_EQ(lines.value(0), "T0130kunden-mix");
    EXPECT_TRUE(lines.value(1).startsWith("SRC:T0131" + src + "REC:0 ")) << lines.value(1).toStdString();
    EXPECT_EQ(lines.value(1).size(), QString("SRC:T0131").size() + 39 + 4 + 255);
    EXPECT_TRUE(lines.value(2).startsWith("DST:T0131"));
    EXPECT_TRUE(lines.value(3).startsWith("SRC:T0132" + src + "REC:nr "));
    QStringList filled = lines;
    filled.removeAll(QString());
    EXPECT_EQ(filled.size(), 1 + 2 + 6) << lines.join("|\n").toStdString();

    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdWriteProfile);
    const QString again = logRecords("WRITE-MIXPROFILE").at(1)[2].toString();
    EXPECT_TRUE(again.contains("DELETE - SRC:T0132" + src + ":REC:nr\r\n")) << again.toStdString();

    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdDeleteProfile);
    const auto deleted = logRecords("DELETE-MIXPROFILE");
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0][1].toString(), "TGMixData.MDeleteMixProfile");
    const QStringList removed = deleted[0][2].toString().split("\r\n");
    EXPECT_EQ(removed.value(0), "T0130kunden-mix");
    EXPECT_EQ(removed.value(1), "SRC:T0131" + src + "REC:" + sideRecord("0", "", "vxadaten", "kunden"));
    EXPECT_EQ(removed.filter("DELETE - ").size(), 6);
}


// A profile that cannot be stored as it stands is not written at all: a
// value longer than its columns would be stored cut (the profile would load
// another file or field), and a name longer than the names' 40 characters
// would leave sides and fields without a name. The stored profile stays as it
// was, the bar says why in the user's language, and nothing is logged.
TEST_F(MixProfile, ValueLongerThanItsColumnsWritesNothing)
{
    const struct {
        const char *what;
        const char *english;
        int position;  // the input that gets the long text; 0 for a chosen field
        QString text;
    } cases[] = {
        {"der Profilname hat mehr als 40", "the profile name has more than 40", TGMixData::fpMixTyp,
         QString(41, 'n')},
        {"das Trennzeichen der Quelle hat mehr als 6", "the source separator has more than 6", TGMixData::fpSepSrc,
         QString(7, ';')},
        {"das Trennzeichen des Ziels hat mehr als 6", "the destination separator has more than 6",
         TGMixData::fpSepDst, QString(7, ';')},
        {"der Alias oder das Verzeichnis der Quelle hat mehr als 80", "the source alias or directory has more than 80",
         TGMixData::fpAliasSrc, "/" + QString(80, 'd')},
        {"der Tabellen- oder Dateiname des Ziels hat mehr als 30",
         "the destination table or file name has more than 30", TGMixData::fpTableDst, QString(31, 't')},
        {"das Feld \"fffff", "the source field \"fffff", 0, QString(41, 'f')},
    };
    writeTableProfile();
    const auto sides = rows("T0131");
    const auto fields = rows("T0132");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        window = std::make_unique<TGMixData>();
        setName("kunden-mix");
        if (c.position == 0)
            window->ChosenList(kSrc)->addItem(c.text);
        else
            window->Input(c.position)->SetCaption(c.text);
        window->SFK_MixTabSoftKeyPress(TGMixData::kCmdWriteProfile);
        const QString bar = window->MessageBar()->MessagePanel()->text();
        EXPECT_TRUE(bar.startsWith("Das Mix-Profil wurde nicht gespeichert: " + QString(c.what))) << bar.toStdString();
        // The same refusal for a user of the English texts.
        const QString language = G_LANGUAGE;
        G_LANGUAGE = QStringLiteral("01");
        window->SFK_MixTabSoftKeyPress(TGMixData::kCmdWriteProfile);
        G_LANGUAGE = language;
        const QString english = window->MessageBar()->MessagePanel()->text();
        EXPECT_TRUE(english.startsWith("The mix profile was not written: " + QString(c.english)))
            << english.toStdString();
        EXPECT_EQ(rows("T0130").size(), 1);
        EXPECT_EQ(rows("T0131").size(), sides.size());
        EXPECT_EQ(rows("T0131").value(0).value, sides.value(0).value);
        EXPECT_EQ(rows("T0132").size(), fields.size());
        EXPECT_EQ(logRecords("WRITE-MIXPROFILE").size(), 1);
    }

    // Values that fill their columns exactly are stored whole.
    window.reset();
    window = std::make_unique<TGMixData>();
    setName("kunden-mix");
    window->Input(TGMixData::fpSepSrc)->SetCaption(QString(6, '|'));
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdWriteProfile);
    EXPECT_EQ(window->MessageBar()->MessagePanel()->text(), "Das Mix-Profil wurde gespeichert.");
    EXPECT_EQ(rows("T0131").value(1).value.mid(2, 6), QString(6, '|'));
}

// Names alike in their first 35 characters share one key: a second such name
// is not written over the first one's sides and fields, and deleting one of
// them leaves the rows of the other.
TEST_F(MixProfile, NameSharingAnotherProfilesKeyIsRefused)
{
    const QString stem(35, 'p');
    writeTableProfile();
    window->Input(TGMixData::fpMixTyp)->SetCaption(stem + "-eins");
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdWriteProfile);
    ASSERT_EQ(rows("T0131").size(), 4);

    gridRow(kSrc, 3);
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdSub);
    window->Input(TGMixData::fpMixTyp)->SetCaption(stem + "-zwei");
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdWriteProfile);
    EXPECT_EQ(window->MessageBar()->MessagePanel()->text(),
              "Das Mix-Profil wurde nicht gespeichert: seine ersten 35 Zeichen sind die des Profils \"" + stem
                  + "-eins\"");
    EXPECT_EQ(rows("T0130").size(), 2);
    EXPECT_EQ(rows("T0132").size(), 12);

    // Writing the stored name again replaces its own rows.
    window->Input(TGMixData::fpMixTyp)->SetCaption(stem + "-eins");
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdWriteProfile);
    EXPECT_EQ(window->MessageBar()->MessagePanel()->text(), "Das Mix-Profil wurde gespeichert.");
    EXPECT_EQ(rows("T0132").size(), 11);

    // A name that is not stored but shares the key deletes no rows.
    window->Input(TGMixData::fpMixTyp)->SetCaption(stem + "-zwei");
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdDeleteProfile);
    EXPECT_EQ(rows("T0130").size(), 2);
    EXPECT_EQ(rows("T0131").size(), 4);
    EXPECT_EQ(rows("T0132").size(), 11);

    window->Input(TGMixData::fpMixTyp)->SetCaption(stem + "-eins");
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdDeleteProfile);
    EXPECT_EQ(rows("T0130").size(), 1);
    EXPECT_EQ(rows("T0131").size(), 2);
    EXPECT_EQ(rows("T0132").size(), 6);
}

}  // namespace
