// Field help definitions read from the parameter table of an installation
// laid out from the medium: the help kinds and counts, the parameters taken
// over, the user-group fallback, references, and the checks of entered
// values against a real table and against a value list.

#include "ghlpfldlist.h"

#include "gdrw.h"
#include "gdsadmparam.h"
#include "gformatsettings.h"
#include "guiservice.h"
#include "gvardefinition.h"
#include "helpvalues.h"
#include "savedframeworkvalues.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "testinstallation.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using platform::db::Connection;

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Records the variable service's warnings (an undefined variable, ...).
class WarningBar : public GMessageWarningSink {
public:
    void ShowMessageInBar(const QString &text, int, GMSGStatus) override { texts.append(text); }
    QStringList texts;
};

// The framework values these tests set, put back afterwards.
class SavedValues {
public:
    SavedValues()
        : m_texts{&G_DB_SYS, &G_DB_APPL, &G_DB_ACT, &G_TAB_SYS, &G_TAB_APPL, &G_MSG_ALLG, &G_INI_SYS,
                  &G_PORT,   &G_USERNAME, &G_USERGRP, &G_DB_ERRTEXT}
    {
        for (const QString *text : m_texts)
            m_values.append(*text);
        m_error = G_DB_ERROR;
        m_aplOption = G_DBG_APLOPTION;
        m_prgOption = G_DBG_PRGOPTION;
    }
    ~SavedValues()
    {
        for (int i = 0; i < m_texts.size(); ++i)
            *m_texts.at(i) = m_values.at(i);
        G_DB_ERROR = m_error;
        G_DBG_APLOPTION = m_aplOption;
        G_DBG_PRGOPTION = m_prgOption;
    }
    SavedValues(const SavedValues &) = delete;
    SavedValues &operator=(const SavedValues &) = delete;

private:
    QList<QString *> m_texts;
    QStringList m_values;
    int m_error = 0;
    bool m_aplOption = false;
    bool m_prgOption = false;
};

class HelpDefinitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        G_DB_SYS = QStringLiteral("qkuRtuiqq");
        G_DB_APPL = QStringLiteral("vxadaten");
        G_DB_ACT = QStringLiteral("vxadaten");
        G_TAB_SYS = QStringLiteral("gtab000");
        G_TAB_APPL = QStringLiteral("atab000");
        G_MSG_ALLG = QStringLiteral("gmsg000");
        G_INI_SYS = QStringLiteral("gadm000");
        G_PORT = QStringLiteral("0007");
        G_USERNAME = QStringLiteral("anna");
        G_USERGRP = QStringLiteral("SALES");
        G_DBG_APLOPTION = false;
        G_DBG_PRGOPTION = false;
        G_DB_ERROR = 0;
        G_DB_ERRTEXT.clear();

        sys = Connection::open(installation.file(QStringLiteral("daten/System/system.sqlite")));
        appl = Connection::open(installation.file(QStringLiteral("daten/appl.sqlite")));
        appl->exec(QStringLiteral("CREATE TABLE \"kunden\" (\"kdnr\" VARCHAR(10) NOT NULL, \"name\" VARCHAR(40), "
                                  "\"umsatz\" INTEGER, PRIMARY KEY (\"kdnr\")) WITHOUT ROWID"));
        appl->exec(QStringLiteral("CREATE TABLE \"orte\" (\"ort\" VARCHAR(30) NOT NULL, PRIMARY KEY (\"ort\")) "
                                  "WITHOUT ROWID"));
        for (const auto &[kdnr, name, umsatz] : {std::tuple{"K001", "Meier", 120}, std::tuple{"K002", "Huber", 0},
                                                 std::tuple{"K003", "", 75}})
            appl->exec(QStringLiteral("INSERT INTO kunden VALUES (?, ?, ?)"),
                       {QString::fromUtf8(kdnr), name[0] ? QVariant(QString::fromUtf8(name)) : QVariant(), umsatz});
        appl->exec(QStringLiteral("INSERT INTO orte VALUES ('Bern')"));
        appl->invalidateCatalogue();
        addCode(QStringLiteral("PTB00"), QStringLiteral("KUNDEN"),
                QStringLiteral("vxadaten").leftJustified(21, QLatin1Char(' ')) + QStringLiteral("KUNDEN"));
        addCode(QStringLiteral("PTB00"), QStringLiteral("ORTE"), QStringLiteral("vxadaten"));
        // Described, but not in the database.
        addCode(QStringLiteral("PTB00"), QStringLiteral("LIEFERANTEN"), QStringLiteral("vxadaten"));
        addCode(QStringLiteral("PTB00"), QStringLiteral("KUNDEN; DROP TABLE KUNDEN"), QStringLiteral("vxadaten"));

        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
        ASSERT_TRUE(drw->Active());
        var = std::make_unique<GVARDefinition>();
        var->SetDRW(drw.get());
        var->SetMsgBar(&bar);
        help = std::make_unique<GHLPFldList>(&form);
        help->SetDRW(drw.get());
        help->SetVarServ(var.get());
        testUi()->clear();
    }

    void TearDown() override
    {
        help.reset();
        var.reset();
        drw->SetActive(false);
        drw.reset();
        sys.reset();
        appl.reset();
        testUi()->clear();
    }

    void addCode(const QString &tab, const QString &argument, const QString &value, int lfdnr = 0)
    {
        sys->exec(QStringLiteral("INSERT OR REPLACE INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES (?, ?, ?, ?)"),
                  {tab, argument, lfdnr, value});
    }

    // A text variable of the variable service.
    void defineVariable(const QString &name)
    {
        addCode(QStringLiteral("PVA00"), name, QStringLiteral("    TEXT"));
    }

    // One help definition as the administration stores it.
    void addDefinition(const QString &verwend, const QString &master, const QString &section, const QString &iniTyp,
                       const QStringList &lines, const QString &group = QStringLiteral("ADMIN"), int lfdnr = 10)
    {
        sys->exec(QStringLiteral("INSERT OR REPLACE INTO gadm000 (username, verwend, master, lfdnr, slave, inival, "
                                 "inityp) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {group, verwend, master, lfdnr, section, lines.join(QStringLiteral("\r\n")),
                   iniTyp.isEmpty() ? QVariant() : QVariant(iniTyp)});
    }

    void load(const QString &verwend, const QString &master, const QString &section)
    {
        help->Verwend = verwend;
        help->Master = master;
        help->Slave = section;
        help->LoadFieldHelp();
    }

    QString palValue(const QString &key) const
    {
        GParam *param = nullptr;
        return help->Pal().FindParam(key, QString(), param, 0) ? ValueToText(param->Value) : QStringLiteral("<none>");
    }

    SavedValues saved;
    TestInstallation installation;
    std::shared_ptr<Connection> sys;
    std::shared_ptr<Connection> appl;
    std::unique_ptr<GDRW> drw;
    std::unique_ptr<GVARDefinition> var;
    WarningBar bar;
    QWidget form;
    std::unique_ptr<GHLPFldList> help;
};

// ---- Kinds and counts -----------------------------------------------------------

struct KindCase {
    const char *iniTyp;
    QStringList lines;
    GHLPType type;
    GDSFoundCount count;
};

void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << '"' << c.iniTyp << "\" with " << c.lines.size() << " lines";
}

class HelpKindTest : public HelpDefinitionTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(HelpKindTest, TypeOfTheRecordGivesKindAndCount)
{
    const KindCase &c = GetParam();
    addDefinition("HLP01", "KUNDEN", "KDNR", QString::fromUtf8(c.iniTyp), c.lines);
    load("HLP01", "KUNDEN", "KDNR");
    EXPECT_EQ(help->HlpType(), c.type);
    EXPECT_EQ(help->FoundCount(), c.count);
    EXPECT_EQ(bar.texts, QStringList());
}

const QStringList kOneTable = {"TABLE=kunden", "FIELD=kdnr"};
const QStringList kTwoTables = {"TABLE=kunden", "TABLE=orte", "FIELD=kdnr"};

INSTANTIATE_TEST_SUITE_P(
    Kinds, HelpKindTest,
    ::testing::Values(KindCase{"HLPFIELDLIST", {}, hlptList, tfcOne}, KindCase{"HLPFIELD", kOneTable, hlptTable, tfcOne},
                      KindCase{"HLPFIELD", kTwoTables, hlptTable, tfcOne},
                      KindCase{"hlpfieldcolor", {}, hlptColor, tfcOne}, KindCase{"HLPFIELDFILE", {}, hlptFile, tfcOne},
                      KindCase{"FIELDTXT", {}, hlptFieldText, tfcOne},
                      // CONTEXT is looked for before FIELDTXT.
                      KindCase{"FIELDTXTCONTEXT", {}, hlptConText, tfcOne},
                      KindCase{"", kTwoTables, hlptNo, tfcMore}, KindCase{"", kOneTable, hlptNo, tfcOne},
                      KindCase{"SOMETHING", {}, hlptNo, tfcNone}));

TEST_F(HelpDefinitionTest, KeyWithoutRecordHasNoHelpAndAcceptsEverything)
{
    addDefinition("HLP01", "KUNDEN", "NAME", "HLPFIELDLIST", {"LISTTYPE=L1"});
    load("HLP01", "KUNDEN", "KDNR");
    EXPECT_EQ(help->HlpType(), hlptNo);
    EXPECT_EQ(help->FoundCount(), tfcNone);
    EXPECT_EQ(help->Pal().Count(), 0);
    EXPECT_EQ(help->ListType, "");
    for (const char *value : {"", "K999", "anything"})
        EXPECT_TRUE(help->CheckFieldValue(&form, QString::fromUtf8(value))) << value;
}

// ---- Parameters -----------------------------------------------------------------

TEST_F(HelpDefinitionTest, ParametersFillTheListsInOrderWithVariablesReplaced)
{
    defineVariable("HLPTAB");
    ASSERT_TRUE(var->SetVariable("HLPTAB", "kunden"));
    addDefinition("HLP01", "KUNDEN", "KDNR", "HLPFIELD",
                  {"TABLE= $HLPTAB ", "FIELD=kdnr", "FIELD=name", "FIELDCOMP=umsatz", "FIELDOP=sqgreat",
                   "FIELDCOMP=name", "FIELDOP=sqlike", "FIELDVAL=100", "FIELDVAL=M%", "SORT=name", "LISTTYPE=KLIST",
                   "PATH=", "RETURNTYPE=NAME", "EXTRA=  kept  ", "table=orte"});
    load("HLP01", "KUNDEN", "KDNR");

    EXPECT_EQ(help->DstTable, QStringList({"kunden"}));
    EXPECT_EQ(help->DstFields, QStringList({"kdnr", "name"}));
    EXPECT_EQ(help->DstFieldComp, QStringList({"umsatz", "name"}));
    EXPECT_EQ(help->DstFieldOp, QStringList({"sqgreat", "sqlike"}));
    ASSERT_EQ(help->DstFieldVal.Count(), 2);
    EXPECT_EQ(help->DstFieldVal.GetValue(0).toString(), "100");
    EXPECT_EQ(help->DstFieldVal.GetValue(1).toString(), "M%");
    EXPECT_EQ(help->DstFieldSort, QStringList({"name"}));
    EXPECT_EQ(help->ListType, "KLIST");
    EXPECT_EQ(help->DstAlias, QStringList());

    // Every parameter with a value, expanded and trimmed; the empty one not.
    QStringList names;
    for (int i = 0; i < help->Pal().Count(); ++i)
        names.append(help->Pal().Items(i)->Name);
    EXPECT_EQ(names, QStringList({"TABLE", "FIELD", "FIELD", "FIELDCOMP", "FIELDOP", "FIELDCOMP", "FIELDOP",
                                  "FIELDVAL", "FIELDVAL", "SORT", "LISTTYPE", "RETURNTYPE", "EXTRA", "table"}));
    EXPECT_EQ(palValue("TABLE"), "kunden");
    EXPECT_EQ(palValue("EXTRA"), "kept");
    EXPECT_EQ(palValue("PATH"), "<none>");
    EXPECT_EQ(help->Pal().Master, "KUNDEN");
    EXPECT_EQ(bar.texts, QStringList());
}

TEST_F(HelpDefinitionTest, ReloadStartsFromEmptyListsAndKeepsTheSeparator)
{
    addDefinition("HLP01", "KUNDEN", "KDNR", "HLPFIELD", kOneTable);
    help->Separator = ";";
    help->HlpValList.AddValue("A;Alpha");
    load("HLP01", "KUNDEN", "KDNR");
    load("HLP01", "KUNDEN", "KDNR");
    EXPECT_EQ(help->DstTable, QStringList({"kunden"}));
    EXPECT_EQ(help->Pal().Count(), 2);
    EXPECT_EQ(help->HlpValList.Count(), 0);
    EXPECT_EQ(help->Separator, ";");
}

TEST_F(HelpDefinitionTest, ClearEmptiesTheDefinitionButKeepsKeyKindCountAndSeparator)
{
    addDefinition("HLP01", "KUNDEN", "KDNR", "HLPFIELD", kOneTable + QStringList{"LISTTYPE=X", "FIELDVAL=1"});
    load("HLP01", "KUNDEN", "KDNR");
    help->HlpValList.AddValue("A");
    help->Separator = "|";
    help->Clear();
    EXPECT_TRUE(help->DstTable.isEmpty());
    EXPECT_TRUE(help->DstFields.isEmpty());
    EXPECT_EQ(help->DstFieldVal.Count(), 0);
    EXPECT_EQ(help->HlpValList.Count(), 0);
    EXPECT_EQ(help->Pal().Count(), 0);
    EXPECT_EQ(help->ListType, "");
    EXPECT_EQ(help->Master, "KUNDEN");
    EXPECT_EQ(help->HlpType(), hlptTable);
    EXPECT_EQ(help->FoundCount(), tfcOne);
    EXPECT_EQ(help->Separator, "|");
}

TEST_F(HelpDefinitionTest, AssignCopiesTheDefinitionListsOnly)
{
    addDefinition("HLP01", "KUNDEN", "KDNR", "HLPFIELD",
                  {"TABLE=kunden", "FIELD=kdnr", "FIELDCOMP=umsatz", "FIELDOP=sqequal", "FIELDVAL=5", "SORT=name",
                   "LISTTYPE=KL"});
    load("HLP01", "KUNDEN", "KDNR");
    help->HlpValList.AddValue("A%%Alpha");
    help->Separator = "#";

    GHLPFldList copy(&form);
    copy.Assign(help.get());
    EXPECT_EQ(copy.DstTable, help->DstTable);
    EXPECT_EQ(copy.DstFields, help->DstFields);
    EXPECT_EQ(copy.DstFieldComp, help->DstFieldComp);
    EXPECT_EQ(copy.DstFieldOp, help->DstFieldOp);
    ASSERT_EQ(copy.DstFieldVal.Count(), 1);
    EXPECT_EQ(copy.DstFieldVal.GetValue(0).toString(), "5");
    ASSERT_EQ(copy.HlpValList.Count(), 1);
    EXPECT_EQ(copy.HlpValList.GetValue(0).toString(), "A%%Alpha");
    EXPECT_EQ(copy.DstFieldSort, help->DstFieldSort);
    EXPECT_EQ(copy.ListType, "KL");
    EXPECT_EQ(copy.Separator, "#");
    EXPECT_EQ(copy.Master, "");
    EXPECT_EQ(copy.HlpType(), hlptNo);
    EXPECT_EQ(copy.FoundCount(), tfcNone);
    EXPECT_EQ(copy.Pal().Count(), 0);
}

// ---- User groups, published key, references -------------------------------------

TEST_F(HelpDefinitionTest, UserGroupRecordComesFirstThenAdmin)
{
    addDefinition("HLP01", "KUNDEN", "KDNR", "HLPFIELDLIST", {"LISTTYPE=ADMINLIST"});
    addDefinition("HLP01", "KUNDEN", "KDNR", "HLPFIELDLIST", {"LISTTYPE=SALESLIST"}, "SALES");
    load("HLP01", "KUNDEN", "KDNR");
    EXPECT_EQ(help->ListType, "SALESLIST");
    EXPECT_EQ(var->GetVariable("GVXAADMUSER").toString(), "SALES");

    G_USERGRP = QStringLiteral("OFFICE");
    load("HLP01", "KUNDEN", "KDNR");
    EXPECT_EQ(help->ListType, "ADMINLIST");
    EXPECT_EQ(var->GetVariable("GVXAADMUSER").toString(), "ADMIN");
    EXPECT_EQ(var->GetVariable("GVXAADMVERWEND").toString(), "HLP01");
    EXPECT_EQ(var->GetVariable("GVXAADMMASTER").toString(), "KUNDEN");
    EXPECT_EQ(var->GetVariable("GVXAADMSLAVE").toString(), "KDNR");
    // The framework's variables are defined on the medium: no warning.
    EXPECT_EQ(bar.texts, QStringList());
}

TEST_F(HelpDefinitionTest, ReferenceUsesTheVariablesOfTheKeyFirstRead)
{
    addDefinition("HLP01", "KUNDEN", "KDNR", "HLPVERWEIS",
                  {"VERWEND=005000", "MASTER=$GVXAADMMASTER", "SLAVE=", "USER=  "});
    addDefinition("005000", "KUNDEN", "KDNR", "HLPFIELD", {"TABLE=kunden", "FIELD=kdnr"});
    load("HLP01", "KUNDEN", "KDNR");
    EXPECT_EQ(help->HlpType(), hlptTable);
    EXPECT_EQ(help->FoundCount(), tfcOne);
    EXPECT_EQ(help->DstTable, QStringList({"kunden"}));
    EXPECT_EQ(help->Pal().Verwend, "005000");
    EXPECT_EQ(palValue("MASTER"), "<none>");
    // The help key itself stays as the caller set it.
    EXPECT_EQ(help->Verwend, "HLP01");
    EXPECT_EQ(bar.texts, QStringList());
}

TEST_F(HelpDefinitionTest, ReferenceMayNameAnotherGroupSetAndSection)
{
    addDefinition("HLP01", "KUNDEN", "KDNR", "hlpverweis",
                  {"USER=SALES", "VERWEND=HLP02", "MASTER=ORTE", "SLAVE= ORT "});
    addDefinition("HLP02", "ORTE", "ORT", "HLPFIELDLIST", {"LISTTYPE=ADMIN"}, "ADMIN", 10);
    addDefinition("HLP02", "ORTE", "ORT", "HLPFIELDLIST", {"LISTTYPE=SALES"}, "SALES", 10);
    G_USERGRP = QStringLiteral("OFFICE");
    load("HLP01", "KUNDEN", "KDNR");
    EXPECT_EQ(help->HlpType(), hlptList);
    EXPECT_EQ(help->ListType, "SALES");
    EXPECT_EQ(help->Pal().Slave, "ORT");
}

TEST_F(HelpDefinitionTest, ReferenceIsFollowedOnlyOnce)
{
    addDefinition("HLP01", "A", "F", "HLPVERWEIS", {"MASTER=B"});
    addDefinition("HLP01", "B", "F", "HLPVERWEIS", {"MASTER=A", "TABLE=kunden"});
    load("HLP01", "A", "F");
    EXPECT_EQ(help->HlpType(), hlptNo);
    EXPECT_EQ(help->FoundCount(), tfcOne);
    EXPECT_EQ(palValue("MASTER"), "A");
    EXPECT_EQ(help->DstTable, QStringList({"kunden"}));
}

TEST_F(HelpDefinitionTest, ReferenceWithoutTargetLeavesNoDefinition)
{
    addDefinition("HLP01", "KUNDEN", "KDNR", "HLPVERWEIS", {"MASTER=NOWHERE", "TABLE=kunden"});
    load("HLP01", "KUNDEN", "KDNR");
    EXPECT_EQ(help->HlpType(), hlptNo);
    EXPECT_EQ(help->FoundCount(), tfcNone);
    EXPECT_EQ(help->Pal().Count(), 0);
    EXPECT_TRUE(help->DstTable.isEmpty());
}

TEST_F(HelpDefinitionTest, WithoutVariableServiceValuesStayAsWritten)
{
    addDefinition("HLP01", "KUNDEN", "KDNR", "HLPFIELD", {"TABLE= $HLPTAB", "FIELD=kdnr"});
    GHLPFldList plain(&form);
    plain.SetDRW(drw.get());
    plain.Verwend = "HLP01";
    plain.Master = "KUNDEN";
    plain.Slave = "KDNR";
    plain.LoadFieldHelp();
    EXPECT_EQ(plain.DstTable, QStringList({"$HLPTAB"}));
    EXPECT_EQ(plain.HlpType(), hlptTable);
}

// ---- Checks against a table -----------------------------------------------------

struct TableCheckCase {
    const char *value;
    bool valid;
};

void PrintTo(const TableCheckCase &c, std::ostream *os)
{
    *os << '"' << c.value << '"';
}

class TableCheckTest : public HelpDefinitionTest, public ::testing::WithParamInterface<TableCheckCase> {};

TEST_P(TableCheckTest, ValueIsLookedUpInTheFirstField)
{
    addDefinition("HLP01", "KUNDEN", "KDNR", "HLPFIELD", {"TABLE=kunden", "TABLE=orte", "FIELD=kdnr", "FIELD=name"});
    load("HLP01", "KUNDEN", "KDNR");
    const TableCheckCase &c = GetParam();
    EXPECT_EQ(help->CheckFieldValue(&form, QString::fromUtf8(c.value)), c.valid) << c.value;
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Values, TableCheckTest,
                         ::testing::Values(TableCheckCase{"K001", true}, TableCheckCase{"K003", true},
                                           TableCheckCase{"K004", false}, TableCheckCase{"k001", false},
                                           TableCheckCase{"Meier", false}, TableCheckCase{"", false},
                                           // An empty result reads as one blank: it is no match.
                                           TableCheckCase{" ", false}, TableCheckCase{"K00%", false}));

TEST_F(HelpDefinitionTest, NumericFieldIsComparedAsItsText)
{
    addDefinition("HLP01", "KUNDEN", "UMSATZ", "HLPFIELD", {"TABLE=KUNDEN", "FIELD=umsatz"});
    load("HLP01", "KUNDEN", "UMSATZ");
    EXPECT_TRUE(help->CheckFieldValue(&form, "120"));
    EXPECT_TRUE(help->CheckFieldValue(&form, "0"));
    EXPECT_FALSE(help->CheckFieldValue(&form, "121"));
}

// A value picked from a help table comes into a field as the windows show
// it, a moment with its milliseconds and a real number with every digit it
// needs; the check finds it in the table.
TEST_F(HelpDefinitionTest, APickedValueOfEachKindPassesTheCheck)
{
    SavedFrameworkValues saved;
    formatSettings().decimalMark = QLatin1Char(',');
    helpvalues::createTable();
    sys->exec(QStringLiteral("INSERT INTO hwerte (k, moment, satz) VALUES ('B', '2024-07-01 08:00:00.250', ?)"),
              {0.1 + 0.2});
    // A Boolean field cannot be compared in a statement, so it is no help
    // table's value field.
    QList<helpvalues::Kind> cases;
    for (const helpvalues::Kind &kind : helpvalues::kinds())
        if (QLatin1String(kind.field) != QLatin1String("ja"))
            cases.append(kind);
    cases.append({"moment", QStringLiteral("01.07.2024 08:00:00.250")});
    cases.append({"satz", QStringLiteral("0,30000000000000004")});
    for (const helpvalues::Kind &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        addDefinition("HLP01", "HWERTE", "WERT", "HLPFIELD", {"TABLE=hwerte", QStringLiteral("FIELD=") + c.field});
        load("HLP01", "HWERTE", "WERT");
        EXPECT_TRUE(help->CheckFieldValue(&form, c.shown));
    }
}

TEST_F(HelpDefinitionTest, TableCheckReadsTheDefinitionAgain)
{
    defineVariable("HLPTAB");
    defineVariable("HLPFLD");
    ASSERT_TRUE(var->SetVariable("HLPTAB", "kunden"));
    ASSERT_TRUE(var->SetVariable("HLPFLD", "kdnr"));
    addDefinition("HLP01", "KUNDEN", "KDNR", "HLPFIELD", {"TABLE=$HLPTAB", "FIELD=$HLPFLD"});
    load("HLP01", "KUNDEN", "KDNR");
    EXPECT_TRUE(help->CheckFieldValue(&form, "K002"));
    EXPECT_FALSE(help->CheckFieldValue(&form, "Bern"));

    ASSERT_TRUE(var->SetVariable("HLPTAB", "orte"));
    ASSERT_TRUE(var->SetVariable("HLPFLD", "ort"));
    EXPECT_TRUE(help->CheckFieldValue(&form, "Bern"));
    EXPECT_FALSE(help->CheckFieldValue(&form, "K002"));
    EXPECT_EQ(help->DstTable, QStringList({"orte"}));
}

// Names come from parameter values: they reach the database only through the
// catalogue check, and a failure is reported, never taken as a match.
struct BadNameCase {
    QStringList lines;
    const char *value;
};

void PrintTo(const BadNameCase &c, std::ostream *os)
{
    *os << c.lines.join(QLatin1Char(',')).toStdString();
}

class BadTableCheckTest : public HelpDefinitionTest, public ::testing::WithParamInterface<BadNameCase> {};

TEST_P(BadTableCheckTest, FailsWithTheErrorTextAndLeavesTheTablesAlone)
{
    addDefinition("HLP01", "KUNDEN", "KDNR", "HLPFIELD", GetParam().lines);
    load("HLP01", "KUNDEN", "KDNR");
    G_DB_ERRTEXT.clear();
    EXPECT_FALSE(help->CheckFieldValue(&form, QString::fromUtf8(GetParam().value)));
    EXPECT_FALSE(G_DB_ERRTEXT.isEmpty());
    EXPECT_EQ(appl->selectAll(QStringLiteral("SELECT count(*) FROM kunden")).first().first().toInt(), 3);
    // The channel works for the next check.
    addDefinition("HLP01", "KUNDEN", "KDNR", "HLPFIELD", kOneTable);
    EXPECT_TRUE(help->CheckFieldValue(&form, "K001"));
    testUi()->clear();
}

INSTANTIATE_TEST_SUITE_P(
    Names, BadTableCheckTest,
    ::testing::Values(BadNameCase{{"TABLE=kunden", "FIELD=kdnr FROM kunden; DROP TABLE kunden; --"}, "K001"},
                      BadNameCase{{"TABLE=kunden", "FIELD=nosuchfield"}, "K001"},
                      BadNameCase{{"TABLE=kunden; DROP TABLE kunden", "FIELD=kdnr"}, "K001"},
                      BadNameCase{{"TABLE=lieferanten", "FIELD=kdnr"}, "K001"},
                      // No table description: no alias to open.
                      BadNameCase{{"TABLE=fehlt", "FIELD=kdnr"}, "K001"}));

TEST_F(HelpDefinitionTest, TableHelpWithoutTableOrFieldAcceptsNothing)
{
    for (const QStringList &lines : {QStringList{"FIELD=kdnr"}, QStringList{"TABLE=kunden"}}) {
        addDefinition("HLP01", "KUNDEN", "KDNR", "HLPFIELD", lines);
        load("HLP01", "KUNDEN", "KDNR");
        EXPECT_FALSE(help->CheckFieldValue(&form, "K001")) << lines.join(',').toStdString();
        EXPECT_FALSE(help->CheckFieldValue(&form, " ")) << lines.join(',').toStdString();
    }
}

// ---- Checks against the value list ----------------------------------------------

TEST_F(HelpDefinitionTest, ListCheckComparesTheTrimmedFirstColumn)
{
    addDefinition("HLP01", "KUNDEN", "ART", "HLPFIELDLIST", {"LISTTYPE=ARTEN"});
    load("HLP01", "KUNDEN", "ART");
    EXPECT_FALSE(help->CheckFieldValue(&form, "A"));  // the caller has not filled the list

    help->HlpValList.AddValue("A%%Alpha");
    help->HlpValList.AddValue(" B %%Beta%%more");
    help->HlpValList.AddValue("C");
    const std::pair<const char *, bool> cases[] = {
        {"A", true},      {"  B ", true},   {"B", true},  {"C", true},   {"Alpha", false},
        {"Beta", false},  {"a", false},     {"", false},  {"A%%Alpha", false},
    };
    for (const auto &[value, valid] : cases)
        EXPECT_EQ(help->CheckFieldValue(&form, QString::fromUtf8(value)), valid) << value;

    help->Separator = ";";
    help->HlpValList.Clear();
    help->HlpValList.AddValue("X;Ex");
    EXPECT_TRUE(help->CheckFieldValue(&form, "X"));
    EXPECT_FALSE(help->CheckFieldValue(&form, "Ex"));
}

TEST_F(HelpDefinitionTest, OtherKindsAcceptEveryValue)
{
    for (const char *type : {"HLPFIELDFILE", "HLPFIELDCOLOR", "FIELDTXT", "CONTEXT"}) {
        addDefinition("HLP01", "KUNDEN", "X", QString::fromUtf8(type), {"TABLE=kunden", "FIELD=kdnr"});
        load("HLP01", "KUNDEN", "X");
        EXPECT_TRUE(help->CheckFieldValue(&form, "not in the table")) << type;
    }
}

}  // namespace
