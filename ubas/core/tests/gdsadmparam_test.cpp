// The parameter store over the parameter and log tables as the medium
// defines them: reads with the fallback to "ADMIN", whole sets in the
// section tree, key lookups, writes with their change log, and deletes.

#include "gdsadmparam.h"

#include "gdrw_fixture.h"
#include "recordingwarningbar.h"
#include "ubasfkt.h"

#include "platform/os/clock.h"

#include <QFile>

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {

using namespace drwtest;

const QDateTime kNow(QDate(2024, 5, 17), QTime(14, 30, 5, 127));
const QString kStamp = QStringLiteral("2024.05.17 14:30");

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

class FakeBar : public GMessageSink, public RecordingWarningBar {
public:
    void SetFieldValues(const GValues &) override {}
};

class AdmParamTest : public DrwTest {
protected:
    void SetUp() override
    {
        DrwTest::SetUp();
        G_USERGRP = "SALES";
        G_LOGCAV_NAME = "001001";
        G_LOGCOMP_NAME = "TGTabwrk.WriteParams";
        G_DATE_SEP = ".";
        G_TIME_SEP = ":";
        G_LOG_WRITE = true;
        sys->dropTable("gadm000");
        testdata::createMediumTables(*sys, "system", {"gadm000"});
        appl->dropTable("glog001");
        testdata::createMediumTables(*appl, "appl", {"glog001"});
        clock = std::make_unique<platform::os::FixedClock>(kNow);
        activate();
        store = newStore();
    }

    void TearDown() override
    {
        store.reset();
        clock.reset();
        DrwTest::TearDown();
    }

    std::unique_ptr<GDSAdmParam> newStore()
    {
        auto s = std::make_unique<GDSAdmParam>();
        s->SetDRW(drw.get());
        return s;
    }

    void addRow(const QString &group, const QString &verwend, const QString &master, int lfdnr,
                const QString &slave, const QStringList &lines, const QString &inityp = QString(),
                const QString &comment = QString(), const QString &referenz = QString())
    {
        sys->exec("INSERT INTO gadm000 (username, verwend, master, lfdnr, slave, inival, inityp, Kommentar, referenz)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {group, verwend, master, lfdnr, slave, lines.join("\r\n"), inityp, comment, referenz});
    }

    // The rows in key order as "group/usage/master/lfdnr/section".
    QStringList keys()
    {
        QStringList out;
        for (const QVariantList &r :
             sys->selectAll("SELECT username, verwend, master, lfdnr, slave FROM gadm000"
                            " ORDER BY username, verwend, master, lfdnr")) {
            QStringList parts;
            for (const QVariant &v : r)
                parts.append(v.toString());
            out.append(parts.join('/'));
        }
        return out;
    }

    QVariantList row(const QString &group, const QString &verwend, const QString &master, int lfdnr,
                     const QString &columns)
    {
        return sys
            ->selectAll("SELECT " + columns
                            + " FROM gadm000 WHERE username = ? AND verwend = ? AND master = ? AND lfdnr = ?",
                        {group, verwend, master, lfdnr})
            .value(0);
    }

    QStringList logRecords()
    {
        QStringList out;
        for (const QVariantList &r :
             appl->selectAll("SELECT LOGSTATUS, LOGNAME, LOGAPPLICATION, LOGCOMPONENT, LOGTEXT FROM glog001"
                             " ORDER BY LOGNR")) {
            QStringList parts;
            for (const QVariant &v : r)
                parts.append(v.toString());
            out.append(parts.join('|'));
        }
        return out;
    }

    // The texts of the tree in tree order, each indented by its level.
    static QStringList treeTexts(const GSectionTree &tree)
    {
        QStringList out;
        for (GSectionNode *node = tree.GetFirstNode(); node; node = node->GetNext())
            out.append(QString(node->Level() * 2, QLatin1Char(' ')) + node->Text());
        return out;
    }

    QString param(const QString &section, const QString &key)
    {
        QString value = "<none>";
        store->GetParam(section, key, value);
        return value;
    }

    std::unique_ptr<platform::os::FixedClock> clock;
    std::unique_ptr<GDSAdmParam> store;

};

// ---- Reading rows ---------------------------------------------------------------

TEST_F(AdmParamTest, ClearStartsFromTheUsersGroup)
{
    store->UserName = "X";
    store->Verwend = "V";
    store->Lfdnr = 7;
    store->Alias = "A";
    store->StrValue = "s";
    store->First = false;
    store->Clear();
    EXPECT_EQ(store->UserName, "SALES");
    EXPECT_TRUE(store->Verwend.isEmpty());
    EXPECT_EQ(store->Lfdnr, 0);
    EXPECT_TRUE(store->Alias.isEmpty());
    EXPECT_TRUE(store->StrValue.isEmpty());
    EXPECT_TRUE(store->First);
    EXPECT_TRUE(store->Generell);
    EXPECT_EQ(store->Search.Src, seSysIni);
    EXPECT_EQ(store->Search.Kanal, SourceChannel(seSysIni));
    EXPECT_EQ(store->Search.Typ, 1);
    EXPECT_EQ(store->Search.Msg, 1);
}

// A group reads its own row where it has one and "ADMIN"'s otherwise; a set
// that neither has is not found, and the store has turned to "ADMIN".
TEST_F(AdmParamTest, FirstReadFallsBackToAdminOnlyWithoutOwnRow)
{
    addRow("SALES", "U1", "OWN", 10, "S", {"WHO=sales"});
    addRow("ADMIN", "U1", "OWN", 10, "S", {"WHO=admin"});
    addRow("ADMIN", "U1", "DEFAULT", 10, "S", {"WHO=admin"});
    struct Case {
        const char *master;
        bool found;
        const char *who;
        const char *userAfter;
    };
    const Case cases[] = {
        {"OWN", true, "WHO=sales", "SALES"},
        {"DEFAULT", true, "WHO=admin", "ADMIN"},
        {"NOWHERE", false, "", "ADMIN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.master);
        store->Clear();
        store->Verwend = "U1";
        store->Master = c.master;
        store->ReadParamRecord();
        EXPECT_EQ(store->Found, c.found);
        EXPECT_EQ(store->IniValue.join(""), c.who);
        EXPECT_EQ(store->UserName, c.userAfter);
    }
}

TEST_F(AdmParamTest, RowsOfASetComeInRunningNumberOrderWithAllTheirFields)
{
    addRow("SALES", "U1", "M", 30, "THIRD", {"C=3"});
    addRow("SALES", "U1", "M", 10, "FIRST", {"A=1", "", "B=2"}, "HDLFCL", "line 1\r\nline 2", "ref-1");
    addRow("SALES", "U1", "M", 20, "SECOND", {"X=y"});
    addRow("SALES", "U1", "OTHER", 5, "NOT", {"N=1"});
    GParams list;
    store->SetPaL(&list);
    store->Verwend = "U1";
    store->Master = "M";

    store->ReadParamRecord();
    ASSERT_TRUE(store->Found);
    EXPECT_FALSE(store->First);
    EXPECT_EQ(store->Lfdnr, 10);
    EXPECT_EQ(store->Slave, "FIRST");
    EXPECT_EQ(store->IniTyp, "HDLFCL");
    EXPECT_EQ(store->Referenz, "ref-1");
    EXPECT_EQ(store->IniValue, (QStringList{"A=1", "", "B=2"}));
    EXPECT_EQ(store->IniComment, (QStringList{"line 1", "line 2"}));
    EXPECT_EQ(store->StrComment, QByteArray("line 1\r\nline 2"));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0)->Name, "A");
    EXPECT_EQ(list.Items(0)->Value.toString(), "1");
    EXPECT_EQ(list.Items(1)->Name, "");
    EXPECT_EQ(list.Items(2)->Name, "B");
    EXPECT_EQ(QStringList({list.UserName, list.Verwend, list.Master, QString::number(list.Lfdnr), list.Slave,
                           list.IniTyp, list.Referenz}),
              (QStringList{"SALES", "U1", "M", "10", "FIRST", "HDLFCL", "ref-1"}));

    QStringList sections;
    for (store->ReadParamRecord(); store->Found; store->ReadParamRecord())
        sections.append(store->Slave + "=" + list.Items(0)->Value.toString());
    EXPECT_EQ(sections, (QStringList{"SECOND=y", "THIRD=3"}));
    // The end leaves the last row's values.
    EXPECT_EQ(store->Slave, "THIRD");
}

// "%" and "_" in a group, usage code or set name match only themselves.
TEST_F(AdmParamTest, KeysWithWildcardCharactersMatchOnlyThemselves)
{
    addRow("SALES", "A%", "M", 10, "S", {"ROW=percent"});
    addRow("SALES", "AB", "M", 10, "S", {"ROW=ab"});
    addRow("SALES", "A_", "M", 10, "S", {"ROW=underscore"});
    addRow("SALES", "AC", "M", 10, "S", {"ROW=ac"});
    addRow("SALES", "U", "M_1", 10, "S", {"ROW=m_1"});
    addRow("SALES", "U", "MX1", 10, "S", {"ROW=mx1"});
    addRow("SAL%", "U", "G", 10, "S", {"ROW=group"});
    addRow("SALXX", "U", "G", 5, "S", {"ROW=other group"});
    addRow("ADMIN", "U", "G", 10, "S", {"ROW=admin"});
    struct Case {
        const char *group;
        const char *verwend;
        const char *master;
        QStringList rows;
    };
    const Case cases[] = {
        {"SALES", "A%", "M", {"ROW=percent"}},  {"SALES", "A_", "M", {"ROW=underscore"}},
        {"SALES", "AB", "M", {"ROW=ab"}},       {"SALES", "U", "M_1", {"ROW=m_1"}},
        {"SAL%", "U", "G", {"ROW=group"}},      {"SAL_XX", "U", "G", {"ROW=admin"}},
        {"SALES", "%", "M", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.verwend + "/" + c.master);
        store->Clear();
        store->UserName = c.group;
        store->Verwend = c.verwend;
        store->Master = c.master;
        QStringList rows;
        for (store->ReadParamRecord(); store->Found; store->ReadParamRecord())
            rows.append(store->IniValue.join(""));
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(AdmParamTest, ReadSectionFindsTheSectionAndRunningNumber)
{
    addRow("SALES", "U1", "M", 10, "GRID", {"G=1"});
    addRow("SALES", "U1", "M", 20, "COLUMNFIELD", {"F=a"});
    addRow("SALES", "U1", "M", 30, "COLUMNFIELD", {"F=b"});
    struct Case {
        const char *slave;
        int lfdnr;
        bool found;
        const char *lines;
    };
    const Case cases[] = {
        {"COLUMNFIELD", 0, true, "F=a"},
        {"COLUMNFIELD", 30, true, "F=b"},
        {"COLUMNFIELD", 40, false, ""},
        {"HELP", 0, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.slave) + " " + std::to_string(c.lfdnr));
        GParams list;
        store->Clear();
        store->SetPaL(&list);
        store->Verwend = "U1";
        store->Master = "M";
        store->Slave = c.slave;
        store->Lfdnr = c.lfdnr;
        store->ReadSection();
        EXPECT_EQ(store->Found, c.found);
        // Without the section the store still asks for it.
        EXPECT_EQ(store->Slave, c.slave);
        if (c.found) {
            EXPECT_EQ(store->IniValue.join(""), c.lines);
            ASSERT_EQ(list.Count(), 1);
            EXPECT_EQ(list.Slave, c.slave);
        } else {
            EXPECT_EQ(store->Lfdnr, c.lfdnr);
            EXPECT_EQ(list.Count(), 0);
        }
        store->SetPaL(nullptr);
    }
}

// ---- Loading sets ---------------------------------------------------------------

TEST_F(AdmParamTest, LoadParamsBuildsTheSectionTreeWithSubSections)
{
    addRow("SALES", "W1", "GRIDSET", 10, "GRID", {"ROWS=5"});
    addRow("SALES", "W1", "GRIDSET", 20, "COLUMNFIELD", {"FIELDNAME=name"});
    addRow("SALES", "W1", "GRIDSET", 30, "COLUMNFIELD", {"FIELDNAME=city"});
    addRow("SALES", "W1", "GRID", 10, "GRIDFONT", {"FONTSIZE=9"});
    addRow("SALES", "W1", "GRIDFONT", 10, "DETAIL", {"D=1"});
    addRow("SALES", "W2", "GRIDSET", 10, "ELSEWHERE", {"E=1"});
    QObject window;
    ASSERT_TRUE(store->LoadParams(&window, "W1", "GRIDSET"));
    const GSectionTree &tree = *store->TREObject();
    EXPECT_EQ(treeTexts(tree), (QStringList{"GRIDSET", "  GRID", "    GRIDFONT", "      DETAIL", "  COLUMNFIELD",
                                             "  COLUMNFIELD"}));
    EXPECT_EQ(tree.ParentWindow(), &window);
    EXPECT_FALSE(tree.GetFirstNode()->HasObject());
    const GParams *font = tree.Item(2)->Object<GParams>();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Master, "GRID");
    EXPECT_EQ(font->Slave, "GRIDFONT");
    EXPECT_EQ(store->PaL(), nullptr);

    EXPECT_EQ(param("COLUMNFIELD", "FIELDNAME"), "name");
    EXPECT_EQ(param("GRIDFONT", "FONTSIZE"), "9");
    EXPECT_EQ(param("DETAIL", "D"), "1");
    EXPECT_EQ(param("GRID", "ROWS"), "5");
    EXPECT_EQ(param("ELSEWHERE", "E"), "<none>");
}

TEST_F(AdmParamTest, LoadParamsResultTellsWhetherTheSetAndSectionExist)
{
    addRow("ADMIN", "000000", "FORMSTYLE", 10, "APPLCOL", {"GCLFRAME=$C0C0C0"});
    struct Case {
        const char *verwend;
        const char *master;
        const char *section;
        bool result;
        const char *current;
    };
    const Case cases[] = {
        {"000000", "FORMSTYLE", "", true, ""},
        {"000000", "FORMSTYLE", "APPLCOL", true, "APPLCOL"},
        {"000000", "FORMSTYLE", "applcol", false, ""},
        {"000000", "FORMSTYLE", "FORMSTYLE", false, ""},
        {"001001", "FORMSTYLE", "", false, ""},
        {"000000", "NOSET", "APPLCOL", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.verwend) + "/" + c.master + "/" + c.section);
        EXPECT_EQ(store->LoadParams(nullptr, c.verwend, c.master, c.section), c.result);
        EXPECT_EQ(store->PaL() ? store->PaL()->Slave : QString(), c.current);
    }
}

// Sections that name each other as masters load once along each path.
TEST_F(AdmParamTest, SectionsFormingACycleLoadOnceAndStop)
{
    addRow("SALES", "U", "TOP", 10, "A", {"K=top.a"});
    addRow("SALES", "U", "A", 10, "B", {"K=a.b"});
    addRow("SALES", "U", "B", 10, "A", {"K=b.a"});
    addRow("SALES", "U", "B", 20, "B", {"K=b.b"});
    addRow("SALES", "U", "B", 30, "TOP", {"K=b.top"});
    addRow("SALES", "U", "SELF", 10, "SELF", {"K=self"});
    ASSERT_TRUE(store->LoadParams(nullptr, "U", "TOP"));
    EXPECT_EQ(treeTexts(*store->TREObject()), (QStringList{"TOP", "  A", "    B", "      A", "      B", "      TOP"}));
    EXPECT_EQ(param("A", "K"), "top.a");

    ASSERT_TRUE(store->LoadParams(nullptr, "U", "SELF"));
    EXPECT_EQ(treeTexts(*store->TREObject()), (QStringList{"SELF", "  SELF"}));
}

// Sections kept one below the other, far deeper than a set ever nests in
// practice, load to the last; a name from the path above stays a leaf.
TEST_F(AdmParamTest, ADeepChainOfSectionsLoadsToItsEnd)
{
    constexpr int depth = 3000;
    sys->exec("BEGIN");
    addRow("SALES", "U", "DEEP", 10, "S1", {"K=1"});
    for (int i = 1; i < depth; ++i)
        addRow("SALES", "U", QStringLiteral("S%1").arg(i), 10, QStringLiteral("S%1").arg(i + 1),
               {QStringLiteral("K=%1").arg(i + 1)});
    addRow("SALES", "U", QStringLiteral("S%1").arg(depth), 10, "DEEP", {"K=back"});
    sys->exec("COMMIT");
    ASSERT_TRUE(store->LoadParams(nullptr, "U", "DEEP"));
    const GSectionTree &tree = *store->TREObject();
    EXPECT_EQ(tree.Count(), depth + 2);
    EXPECT_EQ(param(QStringLiteral("S%1").arg(depth), "K"), QString::number(depth));
    EXPECT_EQ(param("DEEP", "K"), "back");
}

// A section without a name has no sections below it: read with an empty
// master, the store's selection would take every set of the usage as its
// sections.
TEST_F(AdmParamTest, SectionWithoutANameLoadsNothingBelowIt)
{
    addRow("SALES", "U", "TOP", 10, "", {"K=unnamed"});
    addRow("SALES", "U", "TOP", 20, "A", {"K=top.a"});
    addRow("SALES", "U", "OTHER", 10, "FOREIGN", {"K=other"});
    ASSERT_TRUE(store->LoadParams(nullptr, "U", "TOP"));
    EXPECT_EQ(treeTexts(*store->TREObject()), (QStringList{"TOP", "  ", "  A"}));
    EXPECT_EQ(param("FOREIGN", "K"), "<none>");
    EXPECT_EQ(param("A", "K"), "top.a");
}

TEST_F(AdmParamTest, KeyValueLinesAreSplitAtTheFirstEqualsSign)
{
    addRow("SALES", "U", "M", 10, "S",
           {"PLAIN", "A=B=C", " SPACED = kept ", "Case=upper", "EMPTY=", "=nokey", "LAST=1"});
    ASSERT_TRUE(store->LoadParams(nullptr, "U", "M"));
    struct Case {
        const char *key;
        const char *value;
    };
    const Case cases[] = {
        {"PLAIN", "PLAIN"}, {"A", "B=C"},    {" SPACED ", " kept "}, {"SPACED", "<none>"}, {"Case", "upper"},
        {"case", "<none>"}, {"EMPTY", ""},   {"=nokey", "nokey"},   {"LAST", "1"},        {"MISSING", "<none>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(param("S", c.key), c.value) << c.key;
    QString kept = "kept";
    EXPECT_FALSE(store->GetParam("NOSECTION", "PLAIN", kept));
    EXPECT_EQ(kept, "kept");
}

TEST_F(AdmParamTest, NextSectionMovesToTheSiblingItIsAskedFor)
{
    addRow("SALES", "U", "GRIDSET", 10, "COLUMNFIELD", {"F=1"});
    addRow("SALES", "U", "GRIDSET", 20, "COLUMNFIELD", {"F=2"});
    addRow("SALES", "U", "GRIDSET", 30, "SETTINGS", {"F=s"});
    addRow("SALES", "U", "GRIDSET", 40, "COLUMNFIELD", {"F=4"});
    struct Case {
        bool sameMaster;
        bool sameSection;
        QStringList visited;  // from the first COLUMNFIELD on
    };
    const Case cases[] = {
        {false, false, {"1", "2", "s", "4"}},
        {true, false, {"1", "2", "s", "4"}},
        {true, true, {"1", "2"}},
        {false, true, {"1", "2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.sameMaster) + std::to_string(c.sameSection));
        store->Clear();
        ASSERT_TRUE(store->LoadParams(nullptr, "U", "GRIDSET", "COLUMNFIELD"));
        QStringList visited;
        do
            visited.append(store->PaL()->Items(0)->Value.toString());
        while (store->NextSection(c.sameMaster, c.sameSection));
        EXPECT_EQ(visited, c.visited);
        // A refused move keeps the section where it was.
        EXPECT_EQ(store->TREObject()->Current()->Object<GParams>(), store->PaL());
        EXPECT_EQ(param(store->PaL()->Slave, "F"), c.visited.last());
    }
    // Without a current section there is nothing to move from.
    store->Clear();
    ASSERT_TRUE(store->LoadParams(nullptr, "U", "GRIDSET"));
    EXPECT_FALSE(store->NextSection(false, false));
}

// Once a read fell back, the store reads "ADMIN"'s rows until Clear, even
// for a group that has its own: also after looking in vain for the
// sub-sections of a section that has none.
TEST_F(AdmParamTest, FallbackToAdminStaysUntilClear)
{
    addRow("SALES", "U", "OWN", 10, "A", {"WHO=sales"});
    addRow("SALES", "U", "OWN", 20, "B", {"WHO=sales"});
    addRow("SALES", "U", "B", 10, "B1", {"WHO=sales"});
    addRow("ADMIN", "U", "OWN", 10, "A", {"WHO=admin"});

    ASSERT_TRUE(store->LoadParams(nullptr, "U", "OWN"));
    EXPECT_EQ(param("A", "WHO"), "sales");
    // A has no sub-sections of the group: the store turned to "ADMIN" there,
    // so B's own sub-sections were looked for under "ADMIN".
    EXPECT_EQ(treeTexts(*store->TREObject()), (QStringList{"OWN", "  A", "  B"}));
    EXPECT_EQ(store->UserName, "ADMIN");

    ASSERT_TRUE(store->LoadParams(nullptr, "U", "OWN"));
    EXPECT_EQ(param("A", "WHO"), "admin");

    store->Clear();
    ASSERT_TRUE(store->LoadParams(nullptr, "U", "OWN"));
    EXPECT_EQ(param("A", "WHO"), "sales");
}

TEST_F(AdmParamTest, LentTreeIsReadInsteadOfTheOwnAndStaysTheLenders)
{
    addRow("SALES", "LENDER", "SET", 10, "SETTINGS", {"COLOR=red"});
    addRow("SALES", "BORROWER", "SET", 10, "SETTINGS", {"COLOR=blue"});
    ASSERT_TRUE(store->LoadParams(nullptr, "LENDER", "SET"));
    {
        auto borrower = newStore();
        ASSERT_TRUE(borrower->LoadParams(nullptr, "BORROWER", "SET", "SETTINGS"));
        GSectionTree *own = borrower->TREObject();
        borrower->SetTREObject(store->TREObject());
        QString value;
        ASSERT_TRUE(borrower->GetParam("SETTINGS", "COLOR", value));
        EXPECT_EQ(value, "red");
        borrower->SetTREObject(own);
        ASSERT_TRUE(borrower->GetParam("SETTINGS", "COLOR", value));
        EXPECT_EQ(value, "blue");
    }
    EXPECT_EQ(store->TREObject()->Count(), 2);
    EXPECT_EQ(param("SETTINGS", "COLOR"), "red");
}

// ---- Writing rows ---------------------------------------------------------------

TEST_F(AdmParamTest, WritingANewKeyInsertsTheRowAndLogsNoOldLines)
{
    GParams list;
    list.AddParam("FIELDNAME", "", "name");
    list.AddParam("WIDTH", "", "120");
    store->SetPaL(&list);
    store->Verwend = "001001";
    store->Master = "DBG-ADDRCOL";
    store->Lfdnr = 10;
    store->Slave = "COLUMNFIELD";
    store->IniTyp = "HDLFCL";
    store->StrComment = "saved by the grid";
    ASSERT_TRUE(store->WriteParamRecord(0));

    EXPECT_EQ(row("SALES", "001001", "DBG-ADDRCOL", 10,
                  "slave, inival, inityp, Kommentar, referenz, datum_first, datum_change, port, user_name"),
              (QVariantList{"COLUMNFIELD", "FIELDNAME=name\r\nWIDTH=120\r\n", "HDLFCL", "saved by the grid", QVariant(),
                            kStamp, QVariant(), "0007", "anna"}));
    const QString text = "VXSYS;gadm000;SALES;001001;DBG-ADDRCOL;10;COLUMNFIELD;HDLFCL;;\r\n---ALT---\r\n"
                         "---NEU---\r\nFIELDNAME=name\r\nWIDTH=120\r\n";
    EXPECT_EQ(logRecords(), (QStringList{"LOG|CHANGE-PARAM|001001|TGTabwrk.WriteParams|" + text + "\r\n"}));
    EXPECT_EQ(G_DB_ERROR, 0);
}

TEST_F(AdmParamTest, WritingTheLoadedSetChangesItsRowAndLogsOldAndNew)
{
    addRow("SALES", "U", "M", 10, "S", {"A=1", "B=2"}, "T", "old comment", "R");
    ASSERT_TRUE(store->LoadParams(nullptr, "U", "M", "S"));
    store->PaL()->Items(0)->Value = "9";
    store->PaL()->AddParam("C", "", "3");
    // Flag 1 takes the key from the set, whatever the properties hold.
    store->Master = "ELSEWHERE";
    store->Lfdnr = 99;
    ASSERT_TRUE(store->WriteParamRecord(1));

    EXPECT_EQ(keys(), (QStringList{"SALES/U/M/10/S"}));
    EXPECT_EQ(row("SALES", "U", "M", 10, "inival, Kommentar, inityp, referenz, datum_change"),
              (QVariantList{"A=9\r\nB=2\r\nC=3\r\n", "old comment", "T", "R", kStamp}));
    EXPECT_EQ(logRecords().value(0).section('|', 4),
              "VXSYS;gadm000;SALES;U;M;10;S;T;R;\r\n---ALT---\r\nA=1\r\nB=2\r\n---NEU---\r\nA=9\r\nB=2\r\nC=3\r\n\r\n");

    // Flag 0 writes the comment memo as well.
    store->StrComment = "new comment";
    ASSERT_TRUE(store->WriteParamRecord(0));
    EXPECT_EQ(row("SALES", "U", "M", 10, "Kommentar").value(0), "new comment");

    // The write turned the parameter channel into a table channel; the store
    // still loads from it.
    ASSERT_TRUE(store->LoadParams(nullptr, "U", "M", "S"));
    EXPECT_EQ(param("S", "C"), "3");
}

// Another program changes the row while the write waits for the database:
// the change log's old lines are the ones this write replaced, that
// program's.
TEST_F(AdmParamTest, ChangeLogNamesTheLinesAnotherProgramWroteMeanwhile)
{
    addRow("SALES", "U", "M", 10, "S", {"A=1"});
    ASSERT_TRUE(store->LoadParams(nullptr, "U", "M", "S"));
    store->PaL()->Items(0)->Value = "9";
    sys->setBusyTimeout(5000);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dir.file("sys.sqlite").toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE gadm000 SET inival = 'X=other'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::thread otherProgram([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    const bool written = store->WriteParamRecord(1);
    otherProgram.join();
    sqlite3_close(other);

    ASSERT_TRUE(written);
    EXPECT_EQ(row("SALES", "U", "M", 10, "inival").value(0), "A=9\r\n");
    EXPECT_EQ(logRecords().value(0).section('|', 4),
              "VXSYS;gadm000;SALES;U;M;10;S;;;\r\n---ALT---\r\nX=other\r\n---NEU---\r\nA=9\r\n\r\n");
}

// A list that would not read back as the same lines is refused before the
// row is touched: its stored lines stay.
TEST_F(AdmParamTest, ListThatCannotBeWrittenAsLinesLeavesTheRow)
{
    addRow("SALES", "U", "M", 10, "S", {"A=1"});
    FakeBar bar;
    store->SetMsgBar(&bar);
    ASSERT_TRUE(store->LoadParams(nullptr, "U", "M", "S"));
    store->PaL()->Items(0)->Value = "two\nlines";
    EXPECT_FALSE(store->WriteParamRecord(1));
    EXPECT_EQ(row("SALES", "U", "M", 10, "inival").value(0), "A=1");
    EXPECT_TRUE(logRecords().isEmpty());
    EXPECT_EQ(bar.kinds, (QList<GMSGStatus>{msWarnung}));
    EXPECT_EQ(G_DB_ERROR, 1);
}

TEST_F(AdmParamTest, FailedWriteIsReportedAndLogsNothing)
{
    FakeBar bar;
    store->SetMsgBar(&bar);
    GParams list;
    list.AddParam("A", "", "1");
    store->SetPaL(&list);
    store->Verwend = "U";
    store->Master = "M";
    store->Slave = "S";
    {
        DatabaseWriteLock lock(dir.file("sys.sqlite"));
        EXPECT_FALSE(store->WriteParamRecord(0));
    }
    EXPECT_TRUE(keys().isEmpty());
    EXPECT_TRUE(logRecords().isEmpty());
    EXPECT_EQ(G_DB_ERROR, 1);
    ASSERT_EQ(bar.texts.size(), 1);
    EXPECT_EQ(bar.kinds.value(0), msWarnung);
    EXPECT_EQ(bar.numbers.value(0), 0);
    EXPECT_TRUE(bar.texts.value(0).contains("SALES/U/M/0/S")) << bar.texts.value(0).toStdString();
    EXPECT_EQ(store->ChangeData().ErrorState, 0);

    // Once the lock is gone the same write goes through.
    G_DB_ERROR = 0;
    EXPECT_TRUE(store->WriteParamRecord(0));
    EXPECT_EQ(keys(), (QStringList{"SALES/U/M/0/S"}));
    EXPECT_EQ(bar.texts.size(), 1);
}

TEST_F(AdmParamTest, WriteWithoutReaderWriterOrListFails)
{
    GDSAdmParam lone;
    GParams list;
    lone.SetPaL(&list);
    EXPECT_FALSE(lone.WriteParamRecord(0));
    EXPECT_FALSE(lone.DeleteRecord());
    EXPECT_FALSE(lone.DeleteParamRecords("SALES", "U", "M"));
    // Flag 1 needs a list to take the key from.
    EXPECT_FALSE(store->WriteParamRecord(1));
    EXPECT_TRUE(keys().isEmpty());
}

TEST_F(AdmParamTest, AliasAndTableRedirectTheWrite)
{
    QString schema = readText(testdata::dataDir() + "/system/gadm000.sql");
    appl->exec(schema.section("CREATE", 1).prepend("CREATE").replace("\"gadm000\"", "\"gadm001\""));
    appl->invalidateCatalogue();
    GParams list;
    list.AddParam("A", "", "1");
    store->SetPaL(&list);
    store->Verwend = "U";
    store->Master = "M";
    store->Alias = "VXAPPL";
    store->Table = "gadm001";
    ASSERT_TRUE(store->WriteParamRecord(0));
    EXPECT_TRUE(keys().isEmpty());
    EXPECT_EQ(appl->selectAll("SELECT username, inival FROM gadm001").value(0), (QVariantList{"SALES", "A=1\r\n"}));
    EXPECT_TRUE(logRecords().value(0).section('|', 4).startsWith("VXAPPL;gadm001;SALES;U;M;0;;;;\r\n"));

    // A table that is not there is a failed write, not a silent one.
    store->Table = "nosuch";
    EXPECT_FALSE(store->WriteParamRecord(0));
    EXPECT_EQ(logRecords().size(), 1);
}

// ---- Deleting rows --------------------------------------------------------------

TEST_F(AdmParamTest, DeleteParamRecordsDeletesTheGivenGroupsRowsOnly)
{
    struct Case {
        const char *group;
        const char *verwend;
        const char *master;
        QStringList left;
    };
    const Case cases[] = {
        {"SALES", "U", "M", {"ADMIN/U/M/10/S", "ADMIN/U/M/20/T", "OTHER/U/M/10/S", "SALES/U/M2/10/S", "SALES/V/M/10/S"}},
        {"OTHER", "U", "M",
         {"ADMIN/U/M/10/S", "ADMIN/U/M/20/T", "SALES/U/M/10/S", "SALES/U/M/20/T", "SALES/U/M2/10/S",
          "SALES/V/M/10/S"}},
        {"", "U", "M", {"SALES/U/M2/10/S", "SALES/V/M/10/S"}},
        {"SALES", "U", "", {"ADMIN/U/M/10/S", "ADMIN/U/M/20/T", "OTHER/U/M/10/S", "SALES/V/M/10/S"}},
        {"SALES", "", "", {"ADMIN/U/M/10/S", "ADMIN/U/M/20/T", "OTHER/U/M/10/S"}},
        {"NOBODY", "U", "M",
         {"ADMIN/U/M/10/S", "ADMIN/U/M/20/T", "OTHER/U/M/10/S", "SALES/U/M/10/S", "SALES/U/M/20/T",
          "SALES/U/M2/10/S", "SALES/V/M/10/S"}},
        {"S%", "U", "M",
         {"ADMIN/U/M/10/S", "ADMIN/U/M/20/T", "OTHER/U/M/10/S", "SALES/U/M/10/S", "SALES/U/M/20/T",
          "SALES/U/M2/10/S", "SALES/V/M/10/S"}},
        {"", "", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.verwend + "/" + c.master);
        sys->exec("DELETE FROM gadm000");
        for (const char *group : {"SALES", "ADMIN"}) {
            addRow(group, "U", "M", 10, "S", {"A=1"});
            addRow(group, "U", "M", 20, "T", {"A=2"});
        }
        addRow("OTHER", "U", "M", 10, "S", {"A=1"});
        addRow("SALES", "U", "M2", 10, "S", {"A=1"});
        addRow("SALES", "V", "M", 10, "S", {"A=1"});
        store->Clear();
        EXPECT_TRUE(store->DeleteParamRecords(c.group, c.verwend, c.master, "x", "y"));
        EXPECT_EQ(keys(), c.left);
    }
}

TEST_F(AdmParamTest, DeleteWorksOnTheChannelAWriteLeft)
{
    addRow("SALES", "U", "M", 10, "S", {"A=1"});
    addRow("SALES", "U", "N", 10, "S", {"A=1"});
    ASSERT_TRUE(store->LoadParams(nullptr, "U", "M", "S"));
    ASSERT_TRUE(store->WriteParamRecord(1));
    EXPECT_TRUE(store->DeleteParamRecords("SALES", "U", "M"));
    EXPECT_EQ(keys(), (QStringList{"SALES/U/N/10/S"}));
}

TEST_F(AdmParamTest, DeleteRecordDeletesTheRowReadAndKeepsTheSearch)
{
    addRow("SALES", "U", "M", 10, "S", {"A=1"});
    addRow("SALES", "U", "M", 20, "T", {"A=2"});
    store->Verwend = "U";
    store->Master = "M";
    store->ReadParamRecord();
    ASSERT_TRUE(store->Found);
    store->ReadParamRecord();
    ASSERT_EQ(store->Slave, "T");
    EXPECT_TRUE(store->DeleteRecord());
    EXPECT_EQ(keys(), (QStringList{"SALES/U/M/10/S"}));
    EXPECT_EQ(store->Search.Typ, 1);
}

TEST_F(AdmParamTest, FailedDeleteIsReportedAndEndsTheLoop)
{
    addRow("SALES", "U", "M", 10, "S", {"A=1"});
    addRow("SALES", "U", "M", 20, "T", {"A=2"});
    FakeBar bar;
    store->SetMsgBar(&bar);
    {
        DatabaseWriteLock lock(dir.file("sys.sqlite"));
        EXPECT_FALSE(store->DeleteParamRecords("SALES", "U", "M"));
    }
    EXPECT_EQ(keys().size(), 2);
    EXPECT_EQ(G_DB_ERROR, 1);
    EXPECT_EQ(bar.kinds, (QList<GMSGStatus>{msWarnung}));
}

// ---- The medium's seed rows -------------------------------------------------------

TEST_F(AdmParamTest, MediumColourSchemeIsTheAdminDefaultOfEveryModule)
{
    testdata::seedMediumTable(*sys, "system", "gadm000");
    ASSERT_GE(rowCount(*sys, "gadm000"), 1);

    ASSERT_TRUE(store->LoadParams(nullptr, "001001", "FORMSTYLE", "APPLCOL") ||
                store->LoadParams(nullptr, "000000", "FORMSTYLE", "APPLCOL"));
    EXPECT_EQ(store->UserName, "ADMIN");
    // The scheme keys: the framework colour names that the scheme sets, the
    // help text colour under its scheme key, and the list colour that has
    // no name.
    const QStringList schemeKeys = {"GCLDEFAULT",       "GCLFRAME",           "GCLWORKBG",
                                    "GCLLISTBG",        "GCLSELECTEDROW",     "GCLFONTINPUTACTIVE",
                                    "GCLFONTINPUTINACTIVE", "GCLFONTINFO",    "GCLFONTHEADLINES",
                                    "GCLFONTDESCRIPTOR", "GCLFONTSOFTKEY",    "GCLHEADLINEBG",
                                    "GCLHLPTXTBG",      "GCLHLPFLDBG",        "GCLMSGBARBG"};
    ASSERT_EQ(store->PaL()->Count(), schemeKeys.size());
    for (const QString &key : schemeKeys) {
        SCOPED_TRACE(key.toStdString());
        QString value;
        ASSERT_TRUE(store->GetParam("APPLCOL", key, value));
        EXPECT_TRUE(value.startsWith('$'));
        EXPECT_NO_THROW(StrToColor(value));
        if (key != "GCLLISTBG" && key != "GCLHLPTXTBG") {
            EXPECT_NO_THROW(StrToColor(key));
        }
    }
}

}  // namespace
