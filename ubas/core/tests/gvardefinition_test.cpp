// The variable service over an installation laid out from the medium: the
// seed definitions, variables set per instance and expanded in texts, paths
// and command lines, framework values, value tables, assignments, and the
// expansions that must end (cycles) or leave a text alone (a lone "$",
// assignments inside values).

#include "gvardefinition.h"

#include "gdrw.h"
#include "gerrors.h"
#include "guiservice.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "recordingwarningbar.h"
#include "savedframeworkvalues.h"
#include "testdatabases.h"
#include "testinstallation.h"

#include <gtest/gtest.h>

using platform::db::Connection;

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString kSystemAlias = QStringLiteral("qkuRtuiqq");
const QString kApplAlias = QStringLiteral("vxadaten");

// A definition row: every field at its columns.
struct Definition {
    explicit Definition(const QString &type_, const QString &prefix_ = QString()) : type(type_), prefix(prefix_) {}

    QString type;
    QString prefix;
    QString number;
    bool valueRow = false;
    QString valueTable;
    QString global;  // columns 42-81; overlaps the value table's columns
    QString suffix;
    QString key;

    QString row() const
    {
        QString r(112, QLatin1Char(' '));
        auto put = [&r](int first, const QString &text) { r.replace(first - 1, text.size(), text); };
        put(1, prefix);
        put(5, type);
        put(26, number);
        if (valueRow)
            put(32, QStringLiteral("X"));
        put(38, valueTable);
        put(42, global);
        put(59, suffix);
        put(83, key);
        return r;
    }
};

class VarDefinitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        G_DB_SYS = kSystemAlias;
        G_DB_APPL = kApplAlias;
        G_DB_ACT = kApplAlias;
        G_TAB_SYS = QStringLiteral("gtab000");
        G_TAB_APPL = QStringLiteral("atab000");
        G_MSG_ALLG = QStringLiteral("gmsg000");
        G_PORT = QStringLiteral("0007");
        G_USERNAME = QStringLiteral("anna");
        G_DBG_APLOPTION = false;
        G_DB_ERROR = 0;
        testUi()->clear();

        sys = Connection::open(installation.file(QStringLiteral("daten/System/system.sqlite")));
        appl = Connection::open(installation.file(QStringLiteral("daten/appl.sqlite")));
        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
        var = std::make_unique<GVARDefinition>();
        var->SetDRW(drw.get());
        var->SetMsgBar(&bar);

        // Plain test variables A, B, C set to 5, 7 and 9.
        for (const char *name : {"A", "B", "C"})
            define(*sys, QLatin1String(name), Definition{QStringLiteral("TEXT")});
        ASSERT_TRUE(var->SetVariable(QStringLiteral("$A"), 5));
        ASSERT_TRUE(var->SetVariable(QStringLiteral("B"), 7));
        ASSERT_TRUE(var->SetVariable(QStringLiteral("$C"), 9));
        bar.texts.clear();
        testUi()->clear();  // the activation's notes on channels it could not prepare
    }

    void TearDown() override
    {
        var.reset();
        drw->SetActive(false);
        drw.reset();
        sys.reset();
        appl.reset();
        testUi()->clear();
    }

    static void add(Connection &db, const QString &table, const QString &tab, const QString &arg,
                    const QString &value)
    {
        db.exec(QStringLiteral("INSERT OR REPLACE INTO \"%1\" (tab, tab_arg, lfdnr, funktion) VALUES (?, ?, 0, ?)")
                    .arg(table),
                {tab, arg, value});
    }
    // A definition in the system (sys) or application (appl) code table.
    void define(Connection &db, const QString &name, const Definition &d) const
    {
        const QString table = &db == sys.get() ? QStringLiteral("gtab000") : QStringLiteral("atab000");
        add(db, table, QStringLiteral("PVA00"), name, d.row());
    }
    // The "PVA50" value of the instance; null when there is no row.
    QVariant instanceValue(const QString &name) const
    {
        const QList<QVariantList> rows = sys->selectAll(
            QStringLiteral("SELECT funktion FROM gtab000 WHERE tab = 'PVA50' AND tab_arg = ? AND lfdnr = 0"),
            {G_PORT + QLatin1Char('-') + name});
        return rows.isEmpty() ? QVariant() : QVariant(rows.first().value(0).toString());
    }
    QString value(const QString &name) { return ValueToText(var->GetVariable(name)); }

    SavedFrameworkValues saved;
    TestInstallation installation;
    std::shared_ptr<Connection> sys;
    std::shared_ptr<Connection> appl;
    std::unique_ptr<GDRW> drw;
    RecordingWarningBar bar;
    std::unique_ptr<GVARDefinition> var;
};

// ---- Expansion ----------------------------------------------------------------

struct ExpansionCase {
    const char *what;
    const char *text;
    const char *expanded;
    const char *aAfter;  // the value of A afterwards
};

const ExpansionCase kExpansions[] = {
    {"text without variables", "plain text", "plain text", "5"},
    {"a variable between letters", "x $A y", "x 5 y", "5"},
    {"no blank between two variables", "$A-$C", "0", "5"},  // the name runs up to a blank: "A-$C"
    {"several variables", "$A $B $C", "5 7 9", "5"},
    {"joined by +", "$A +$B", "57", "5"},
    {"joined with blanks around +", "$A + $B $C", "57 9", "5"},
    {"+ applies only to the variable it follows", "$A +$B $C", "57 9", "5"},
    {"+ at the very end stays", "$A +", "5 +", "5"},
    {"= at the very end stays", "$A =", "5 =", "5"},
    {"assignment leaves blank and word", "$A=$B word", " word", "7"},
    {"assignment with blanks before =", "x $A  =3 y", "x  y", "3"},
    {"assignment of a quoted string", "$A=\"two words\" end", " end", "two words"},
    {"assignment then use", "$A=8 $A", " 8", "8"},
    {"lone $ at the end", "costs 5 $", "costs 5 $", "5"},
    {"lone $ before a blank", "$ $A", "$ 5", "5"},
    {"lone $ before =", "a$=b $B", "a$=b 7", "5"},
    {"a line break ends a name", "$A\nnext $B", "5\nnext 7", "5"},
    {"a tab ends a name", "$A\t$B", "5\t7", "5"},
};

class ExpansionTest : public VarDefinitionTest, public ::testing::WithParamInterface<ExpansionCase> {};

TEST_P(ExpansionTest, ExpandsAndAssigns)
{
    const ExpansionCase &c = GetParam();
    EXPECT_EQ(var->EvaluateVariables(QString::fromUtf8(c.text)), QString::fromUtf8(c.expanded)) << c.what;
    EXPECT_EQ(value(QStringLiteral("A")), QString::fromUtf8(c.aAfter)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Texts, ExpansionTest, ::testing::ValuesIn(kExpansions));

TEST_F(VarDefinitionTest, ParseVariableSplitsAtTheFirstVariable)
{
    struct Case {
        const char *text;
        bool found;
        const char *prefix, *name, *suffix;
    } cases[] = {
        {"ab $X cd", true, "ab ", "$X", " cd"},
        {"$X=1", true, "", "$X", "=1"},
        {"$ and $Y", true, "$ and ", "$Y", ""},
        {"no variable", false, "", "", ""},
        {"only $", false, "", "", ""},
        {"$= $", false, "", "", ""},
    };
    for (const Case &c : cases) {
        QString prefix, name, suffix;
        EXPECT_EQ(GVARDefinition::ParseVariable(QString::fromUtf8(c.text), prefix, name, suffix), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(prefix, QString::fromUtf8(c.prefix)) << c.text;
            EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.text;
            EXPECT_EQ(suffix, QString::fromUtf8(c.suffix)) << c.text;
        }
    }
}

TEST_F(VarDefinitionTest, ValuesThatHoldVariablesAreExpandedAgain)
{
    ASSERT_TRUE(var->SetVariable(QStringLiteral("A"), QStringLiteral("[ $B +$C ]")));
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("< $A >")), QStringLiteral("< [ 79 ] >"));
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$A $B")), QStringLiteral("[ 79 ] 7"));
}

TEST_F(VarDefinitionTest, AValueCannotJoinTheTextBehindItIntoAName)
{
    // The value ends in "$"; put in before the text "B", it must not read as "$B".
    ASSERT_TRUE(var->SetVariable(QStringLiteral("A"), QStringLiteral("x$")));
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$A +B")), QStringLiteral("x$B"));
}

TEST_F(VarDefinitionTest, UndefinedVariableGivesZeroAndAWarningEachTime)
{
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$NOSUCH and $NOSUCH")), QStringLiteral("0 and 0"));
    ASSERT_EQ(bar.texts.size(), 2);
    EXPECT_EQ(bar.texts.first(), QStringLiteral("Variable \"NOSUCH\" not found!"));
    EXPECT_EQ(bar.kinds.first(), msWarnung);
    EXPECT_EQ(bar.numbers.first(), 0);
    EXPECT_EQ(var->Variables().Count(), 3);
}

TEST_F(VarDefinitionTest, WithoutMessageBarAnUndefinedVariableIsQuiet)
{
    var->SetMsgBar(nullptr);
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$NOSUCH")), QStringLiteral("0"));
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join(QLatin1Char('|')).toStdString();
}

// ---- Faults that must not return ----------------------------------------------------

struct CycleCase {
    const char *what;
    QList<std::pair<const char *, const char *>> values;
    const char *text;
    const char *named;  // the variable the message names
};

const CycleCase kCycles[] = {
    {"a value that is its own variable", {{"A", "$A"}}, "x $A y", "A"},
    {"a value that holds its own variable", {{"A", "( $A )"}}, "$A", "A"},
    {"two variables that refer to each other", {{"A", "$B"}, {"B", "$A"}}, "$A", "A"},
    {"three in a ring", {{"A", "$B"}, {"B", "$C"}, {"C", "$A"}}, "$C", "B"},
    {"a value that doubles each time", {{"A", "$A $A"}}, "$A", "A"},
};

class CycleTest : public VarDefinitionTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(CycleTest, EndsWithAMessageNamingTheVariable)
{
    const CycleCase &c = GetParam();
    for (const auto &[name, text] : c.values)
        ASSERT_TRUE(var->SetVariable(QLatin1String(name), QLatin1String(text)));
    const QString result = var->EvaluateVariables(QLatin1String(c.text));
    ASSERT_EQ(bar.texts.size(), 1) << c.what;
    EXPECT_TRUE(bar.texts.first().startsWith(QStringLiteral("Variable \"%1\" not expanded").arg(c.named)))
        << c.what << ": " << bar.texts.first().toStdString();
    EXPECT_EQ(bar.kinds.first(), msWarnung);
    EXPECT_TRUE(result.contains(QLatin1Char('$'))) << c.what << ": what could not be expanded stays";

    // The next expansion starts with a fresh allowance.
    bar.texts.clear();
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("ok $Z")), QStringLiteral("ok 0"));
    EXPECT_EQ(bar.texts.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cycles, CycleTest, ::testing::ValuesIn(kCycles));

TEST_F(VarDefinitionTest, CycleWithoutMessageBarShowsAMessageBox)
{
    var->SetMsgBar(nullptr);
    ASSERT_TRUE(var->SetVariable(QStringLiteral("A"), QStringLiteral("$A")));
    var->EvaluateVariables(QStringLiteral("$A"));
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().first().startsWith(QStringLiteral("Variable \"A\" not expanded")));
}

TEST_F(VarDefinitionTest, ManyVariablesInOneTextStayBelowTheBound)
{
    QStringList words;
    for (int i = 0; i < GVARDefinition::kMaxSubstitutions / 2; ++i)
        words << QStringLiteral("$A");
    const QString result = var->EvaluateVariables(words.join(QLatin1Char(' ')));
    EXPECT_EQ(result, QStringList(words.size(), QStringLiteral("5")).join(QLatin1Char(' ')));
    EXPECT_TRUE(bar.texts.isEmpty());
}

struct FaultCase {
    const char *what;
    const char *setA;  // A's value before the text is expanded
    const char *text;
    const char *expanded;
    const char *bAfter;
};

const FaultCase kValueFaults[] = {
    {"a value that looks like an assignment assigns nothing", "$B=99", "$A", "7=99", "7"},
    {"nor does one with a quoted word", "$B=\"x y\" z", "[ $A ]", "[ 7=\"x y\" z ]", "7"},
    {"a value with a lone $ keeps it", "5 $", "$A !", "5 $ !", "7"},
    {"a value ending in a lone $ joined to text", "5 $", "$A +B", "5 $B", "7"},
    {"the caller's own assignment still works", "1", "$B=$A", "", "1"},
};

class ValueFaultTest : public VarDefinitionTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ValueFaultTest, ValuesAreNotAssignments)
{
    const FaultCase &c = GetParam();
    ASSERT_TRUE(var->SetVariable(QStringLiteral("A"), QString::fromUtf8(c.setA)));
    EXPECT_EQ(var->EvaluateVariables(QString::fromUtf8(c.text)), QString::fromUtf8(c.expanded)) << c.what;
    EXPECT_EQ(value(QStringLiteral("B")), QString::fromUtf8(c.bAfter)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Values, ValueFaultTest, ::testing::ValuesIn(kValueFaults));

TEST_F(VarDefinitionTest, SetVariableOfAnUndefinedNameReportsFalse)
{
    for (const char *name : {"$NOSUCH", "NOSUCH", "$", ""}) {
        bar.texts.clear();
        EXPECT_FALSE(var->SetVariable(QLatin1String(name), QStringLiteral("1"))) << name;
        EXPECT_EQ(bar.texts.size(), 1) << name;
    }
    EXPECT_EQ(var->Variables().Count(), 3);
    EXPECT_FALSE(instanceValue(QStringLiteral("NOSUCH")).isValid());
    EXPECT_FALSE(instanceValue(QString()).isValid());
}

// Only one "$" comes off a name: "$$A" names "$A", which no definition
// begins with. Taken as A it made a second A that no later use finds, so
// the assignment was lost though reported done, and every such
// assignment added one more.
TEST_F(VarDefinitionTest, ANameWithTwoDollarsIsNotTheVariableWithOne)
{
    EXPECT_FALSE(var->SetVariable(QStringLiteral("$$A"), QStringLiteral("1")));
    ASSERT_EQ(bar.texts.size(), 1);
    EXPECT_EQ(bar.texts.first(), QStringLiteral("Variable \"$A\" not found!"));

    bar.texts.clear();
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$$A=2 x $$A=3 $$A")), QStringLiteral(" x  0"));
    EXPECT_EQ(bar.texts.size(), 3);
    EXPECT_EQ(var->Variables().Count(), 3);
    EXPECT_EQ(value(QStringLiteral("A")), QStringLiteral("5"));
    EXPECT_FALSE(instanceValue(QStringLiteral("$A")).isValid());
}

// ---- Setting variables per instance ----------------------------------------------

TEST_F(VarDefinitionTest, SetVariableKeepsTheValueAndWritesTheInstanceRow)
{
    EXPECT_EQ(instanceValue(QStringLiteral("A")), QVariant(QStringLiteral("5")));
    ASSERT_TRUE(var->SetVariable(QStringLiteral("A"), 12));
    EXPECT_EQ(var->Variables().Count(), 3) << "a known variable is not added again";
    EXPECT_EQ(var->Variable()->Name, QStringLiteral("A"));
    EXPECT_EQ(var->Variable()->Value, QVariant(12));
    EXPECT_EQ(instanceValue(QStringLiteral("A")), QVariant(QStringLiteral("12")));

    // Another instance keeps its own row.
    G_PORT = QStringLiteral("0008");
    ASSERT_TRUE(var->SetVariable(QStringLiteral("$A"), QStringLiteral("other")));
    EXPECT_EQ(instanceValue(QStringLiteral("A")), QVariant(QStringLiteral("other")));
    G_PORT = QStringLiteral("0007");
    EXPECT_EQ(instanceValue(QStringLiteral("A")), QVariant(QStringLiteral("12")));
}

// The system database locked by another program: the variable keeps its
// value and the result stays true, but the bar says that the instance row
// was not written, in the user's language; the next set writes it.
TEST_F(VarDefinitionTest, AnInstanceRowTheLockKeptOutIsReportedInTheBar)
{
    sys->setBusyTimeout(20);
    for (const auto &[language, start] : {std::pair{"00", "Variable \"A\" nicht gespeichert"},
                                          std::pair{"01", "Variable \"A\" not stored"}}) {
        SCOPED_TRACE(language);
        G_LANGUAGE = QString::fromLatin1(language);
        bar.texts.clear();
        {
            DatabaseWriteLock lock(installation.file(QStringLiteral("daten/System/system.sqlite")));
            EXPECT_TRUE(var->SetVariable(QStringLiteral("A"), 12));
        }
        EXPECT_EQ(value(QStringLiteral("A")), QStringLiteral("12"));
        EXPECT_EQ(instanceValue(QStringLiteral("A")), QVariant(QStringLiteral("5")));
        ASSERT_EQ(bar.texts.size(), 1);
        EXPECT_TRUE(bar.texts.first().startsWith(QString::fromUtf8(start))) << bar.texts.first().toStdString();
        EXPECT_TRUE(bar.texts.first().contains(QLatin1String("locked"))) << bar.texts.first().toStdString();

        bar.texts.clear();
        EXPECT_TRUE(var->SetVariable(QStringLiteral("A"), 13));
        EXPECT_EQ(instanceValue(QStringLiteral("A")), QVariant(QStringLiteral("13")));
        EXPECT_TRUE(bar.texts.isEmpty()) << bar.texts.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(var->SetVariable(QStringLiteral("A"), 5));
    }
}

TEST_F(VarDefinitionTest, LongNamesAndValuesStillWriteTheInstanceRow)
{
    // The row's argument (instance, "-", name) and value are cut to their
    // fields, 40 and 255 characters, as the tables cut every key; a write
    // that failed instead left the earlier value as the instance's last one.
    const struct {
        const char *what;
        int nameLength;
        int valueLength;
    } cases[] = {
        {"an argument that just fits", 35, 10},
        {"a name one longer", 36, 10},
        {"a name as long as a definition's argument", 40, 10},
        {"a value that just fits", 5, 255},
        {"a value longer than its field", 6, 300},
    };
    for (const auto &c : cases) {
        const QString name = QString(c.nameLength - 1, QLatin1Char('N')) + QLatin1Char('0' + c.nameLength % 10);
        define(*sys, name, Definition{QStringLiteral("TEXT")});
        ASSERT_TRUE(var->SetVariable(name, QStringLiteral("earlier"))) << c.what;
        const QString given(c.valueLength, QLatin1Char('v'));
        ASSERT_TRUE(var->SetVariable(name, given)) << c.what;
        const QList<QVariantList> rows = sys->selectAll(
            QStringLiteral("SELECT funktion FROM gtab000 WHERE tab = 'PVA50' AND tab_arg = ? AND lfdnr = 0"),
            {(G_PORT + QLatin1Char('-') + name).left(40)});
        ASSERT_EQ(rows.size(), 1) << c.what;
        EXPECT_EQ(rows.first().value(0).toString(), given.left(255)) << c.what;
        EXPECT_EQ(value(name), given) << c.what << ": the variable keeps the whole value";
    }
}

TEST_F(VarDefinitionTest, AnAssignmentInATextIsAlsoWrittenForTheInstance)
{
    var->EvaluateVariables(QStringLiteral("$C=\"a b\""));
    EXPECT_EQ(instanceValue(QStringLiteral("C")), QVariant(QStringLiteral("a b")));
}

TEST_F(VarDefinitionTest, TheSeedPathVariablesExpandInPathsAndCommandLines)
{
    ASSERT_TRUE(var->SetVariable(QStringLiteral("$GVXALW0"), QStringLiteral("X:")));
    ASSERT_TRUE(var->SetVariable(QStringLiteral("$GVXAPATH_LOCAL"), QStringLiteral("X:\\voxa\\")));
    ASSERT_TRUE(var->SetVariable(QStringLiteral("$GVXAPATH_WORK"), QStringLiteral("X:\\voxa\\daten\\")));
    ASSERT_TRUE(var->SetVariable(QStringLiteral("$GVXAPATH_APPL"), QStringLiteral("X:\\voxa\\bin\\")));
    ASSERT_TRUE(var->SetVariable(QStringLiteral("$GVXAPATH_ICO"), QStringLiteral("X:\\voxa\\lib\\pictures\\icons\\")));
    EXPECT_TRUE(bar.texts.isEmpty()) << bar.texts.join(QLatin1Char('|')).toStdString();

    const struct {
        const char *text;
        const char *expanded;
    } cases[] = {
        {"$GVXAPATH_WORK", "X:\\voxa\\daten\\"},
        {"$GVXAPATH_LOCAL +daten\\kunden\\", "X:\\voxa\\daten\\kunden\\"},
        {"$GVXAPATH_APPL +jbmpr.exe -j $GVXAPATH_WORK +job.txt",
         "X:\\voxa\\bin\\jbmpr.exe -j X:\\voxa\\daten\\job.txt"},
        {"$GVXALW0 +\\voxa\\lib\\", "X:\\voxa\\lib\\"},
        {"\"$GVXAPATH_ICO +root.ico\"", "\"X:\\voxa\\lib\\pictures\\icons\\root.ico\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(var->EvaluateVariables(QString::fromUtf8(c.text)), QString::fromUtf8(c.expanded)) << c.text;
}

TEST_F(VarDefinitionTest, DefinitionsOfTheApplicationTableAreFoundAfterTheSystemTable)
{
    define(*appl, QStringLiteral("APPVAR"), Definition{QStringLiteral("TEXT"), QStringLiteral("APP")});
    define(*appl, QStringLiteral("A"), Definition{QStringLiteral("TEXT"), QStringLiteral("DUP")});
    var->ReadVariable(QStringLiteral("$APPVAR"));
    EXPECT_TRUE(var->Found());
    EXPECT_TRUE(var->DefinitionRow().startsWith(QStringLiteral("APP ")));
    var->ReadVariable(QStringLiteral("A"));
    EXPECT_TRUE(var->DefinitionRow().startsWith(QStringLiteral("    TEXT"))) << "the system table comes first";
    EXPECT_TRUE(var->SetVariable(QStringLiteral("APPVAR"), QStringLiteral("v")));
}

TEST_F(VarDefinitionTest, ANameThatBeginsADefinedNameFindsThatDefinition)
{
    define(*sys, QStringLiteral("LONGNAME"), Definition{QStringLiteral("TEXT"), QStringLiteral("LNG")});
    ASSERT_TRUE(var->SetVariable(QStringLiteral("$LONG"), QStringLiteral("v")));
    EXPECT_EQ(var->Variable()->Name, QStringLiteral("LONG"));
    EXPECT_EQ(var->Variable()->DefPrefix, QStringLiteral("LNG"));
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$LONG")), QStringLiteral("v"));
    // The exact definition comes before a longer one.
    define(*sys, QStringLiteral("LONG"), Definition{QStringLiteral("TEXT"), QStringLiteral("EXA")});
    var->ReadVariable(QStringLiteral("LONG"));
    EXPECT_TRUE(var->DefinitionRow().startsWith(QStringLiteral("EXA")));
}

TEST_F(VarDefinitionTest, FillVariableTakesEveryFieldFromItsColumns)
{
    Definition d(QStringLiteral("  SPECIAL"), QStringLiteral("PRE"));
    d.number = QStringLiteral("   42");
    d.valueRow = true;
    d.valueTable = QStringLiteral("TBL");
    d.suffix = QStringLiteral("SUF");
    d.key = QStringLiteral("KEY $A");
    define(*sys, QStringLiteral("FULL"), d);
    add(*appl, QStringLiteral("atab000"), QStringLiteral("PVA03"), QStringLiteral("FULL"),
        QStringLiteral("value text of more than twenty"));
    ASSERT_TRUE(var->SetVariable(QStringLiteral("FULL"), QStringLiteral("v")));
    const GParam &v = *var->Variable();
    EXPECT_EQ(v.DefPrefix, QStringLiteral("PRE"));
    EXPECT_EQ(v.VarType, QStringLiteral("SPECIAL"));
    EXPECT_EQ(v.DefNumber, 42);
    EXPECT_EQ(v.ValueText, QStringLiteral("value text of more t"));
    EXPECT_EQ(v.ValueTable, QStringLiteral("TBL").leftJustified(20));
    EXPECT_EQ(v.DefSuffix, QStringLiteral("SUF"));
    EXPECT_EQ(v.ValueKey.trimmed(), QStringLiteral("KEY $A"));

    // Without the value-row mark the value row is not read; odd numbers count 0.
    d.valueRow = false;
    d.number = QStringLiteral("4x");
    define(*sys, QStringLiteral("FULL2"), d);
    add(*appl, QStringLiteral("atab000"), QStringLiteral("PVA03"), QStringLiteral("FULL2"), QStringLiteral("unread"));
    ASSERT_TRUE(var->SetVariable(QStringLiteral("FULL2"), QStringLiteral("v")));
    EXPECT_EQ(var->Variable()->ValueText, QString());
    EXPECT_EQ(var->Variable()->DefNumber, 0);
}

TEST_F(VarDefinitionTest, ADateVariableTakesTheCurrentTime)
{
    define(*sys, QStringLiteral("NOW"), Definition{QStringLiteral("DATE")});
    platform::os::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
    ASSERT_TRUE(var->SetVariable(QStringLiteral("NOW"), QStringLiteral("ignored")));
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("at $NOW")), QStringLiteral("at 14:30:15"));
    EXPECT_EQ(instanceValue(QStringLiteral("NOW")), QVariant(QStringLiteral("14:30:15")));
}

// ---- Framework values ---------------------------------------------------------------

TEST_F(VarDefinitionTest, GlobalVariablesLoadTheFrameworkValueWhenSet)
{
    G_PATH_WORK = QStringLiteral("\\voxa\\daten\\");
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$G_PATH_WORK")), QStringLiteral("0")) << "never set";
    ASSERT_TRUE(var->SetVariable(QStringLiteral("$G_PATH_WORK"), QStringLiteral("given")));
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$G_PATH_WORK +kunden.db")),
              QStringLiteral("\\voxa\\daten\\kunden.db"));
    // The value is loaded at the set, not at the use.
    G_PATH_WORK = QStringLiteral("\\other\\");
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$G_PATH_WORK")), QStringLiteral("\\voxa\\daten\\"));
    ASSERT_TRUE(var->SetVariable(QStringLiteral("G_PATH_WORK"), QString()));
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$G_PATH_WORK")), QStringLiteral("\\other\\"));
}

// A framework value is put in as it is. Before, a "$" in a user name, host
// name or path was expanded again as a variable: "jo$b" became "jo0", with a
// warning about a variable "$b" that nobody wrote.
TEST_F(VarDefinitionTest, AFrameworkValueWithADollarGoesInAsItIs)
{
    G_USERNAME = QStringLiteral("jo$b\"q;d");
    G_PATH_WORK = QStringLiteral("X:\\a$HOME$A\\daten\\");
    ASSERT_TRUE(var->SetVariable(QStringLiteral("$G_USERNAME"), QString()));
    ASSERT_TRUE(var->SetVariable(QStringLiteral("$G_PATH_WORK"), QString()));
    bar.texts.clear();
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("<$G_USERNAME > $G_PATH_WORK +x.txt")),
              QStringLiteral("<jo$b\"q;d > X:\\a$HOME$A\\daten\\x.txt"));
    EXPECT_TRUE(bar.texts.isEmpty()) << bar.texts.join(QLatin1Char('|')).toStdString();
    // A value of another type still has its variables expanded.
    ASSERT_TRUE(var->SetVariable(QStringLiteral("B"), QStringLiteral("jo$A")));
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$B")), QStringLiteral("jo5"));
    // A path variable built from a framework variable, as the programs keep
    // their list and conversion paths, is still expanded; the framework
    // value in it goes in as it is.
    ASSERT_TRUE(var->SetVariable(QStringLiteral("B"), QStringLiteral("$G_PATH_WORK +nr\\ $A")));
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$B +x.lst")), QStringLiteral("X:\\a$HOME$A\\daten\\nr\\ 5x.lst"));
    EXPECT_TRUE(bar.texts.isEmpty()) << bar.texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(VarDefinitionTest, TheSeedOffersTheFrameworkValues)
{
    platform::os::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    SetTodayValues();
    G_LANGUAGE = QStringLiteral("01");
    G_MANDANT = QStringLiteral("Firma");
    G_SOFT_COUNT = 12;
    G_DBG_PRGOPTION = true;
    G_TAB_ACT00 = QStringList{QStringLiteral("kunden"), QStringLiteral("artikel")};
    G_LOGCAV_NAME = QStringLiteral("001001");
    const struct {
        const char *name;
        QString expected;
    } cases[] = {
        {"G_DATE_TDY_YEAR", QStringLiteral("2024")},   {"G_DATE_TDY_MONTH", QStringLiteral("3")},
        {"G_DATE_TDY_DAY", QStringLiteral("5")},       {"G_DATE_TDY_DAYWEEK", QStringLiteral("3")},
        {"G_LANGUAGE", QStringLiteral("01")},          {"G_MANDANT", QStringLiteral("Firma")},
        {"G_SOFT_COUNT", QStringLiteral("12")},        {"G_DBG_PRGOPTION", QStringLiteral("True")},
        {"G_DBG_APLOPTION", QStringLiteral("False")},  {"G_TAB_ACT00", QStringLiteral("kunden")},
        {"G_TAB_SYS", QStringLiteral("gtab000")},      {"G_DB_SYS", kSystemAlias},
        {"G_PORT", QStringLiteral("0007")},            {"G_USERNAME", QStringLiteral("anna")},
        {"G_LOGCAV_NAME", QStringLiteral("001001")},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(var->SetVariable(QLatin1String(c.name), QStringLiteral("given"))) << c.name;
        EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$") + QLatin1String(c.name)), c.expected) << c.name;
    }
}

TEST_F(VarDefinitionTest, EverySeedGlobalDefinitionNamesAFrameworkValue)
{
    // A definition whose name is no framework value would keep the value given.
    const QList<QVariantList> rows =
        sys->selectAll(QStringLiteral("SELECT tab_arg, funktion FROM gtab000 WHERE tab = 'PVA00'"));
    int globals = 0;
    G_HOST_NAME = QStringLiteral("host");
    for (const QVariantList &row : rows) {
        const QString name = row.value(0).toString();
        if (CopyFromTo(row.value(1).toString(), 5, 24).trimmed() != QLatin1String("GLOBAL"))
            continue;
        ++globals;
        ASSERT_TRUE(var->SetVariable(name, QStringLiteral("\x01given"))) << name.toStdString();
        EXPECT_NE(ValueToText(var->Variable()->Value), QStringLiteral("\x01given")) << name.toStdString();
    }
    EXPECT_GT(globals, 0);
}

TEST_F(VarDefinitionTest, AGlobalNamingNoFrameworkValueKeepsTheValueGiven)
{
    Definition d{QStringLiteral("global")};
    d.global = QStringLiteral("g_no_such_value");
    define(*sys, QStringLiteral("ODD"), d);
    ASSERT_TRUE(var->SetVariable(QStringLiteral("ODD"), QStringLiteral("given")));
    EXPECT_EQ(value(QStringLiteral("ODD")), QStringLiteral("given"));

    // Lower-case type and name still name a framework value.
    d.global = QStringLiteral("g_port");
    define(*sys, QStringLiteral("PORTVAR"), d);
    ASSERT_TRUE(var->SetVariable(QStringLiteral("PORTVAR"), QStringLiteral("given")));
    EXPECT_EQ(value(QStringLiteral("PORTVAR")), QStringLiteral("0007"));
}

TEST_F(VarDefinitionTest, ASetOfAKnownGlobalUsesItsOwnDefinition)
{
    G_PATH_WORK = QStringLiteral("\\work\\");
    G_LANGUAGE = QStringLiteral("00");
    ASSERT_TRUE(var->SetVariable(QStringLiteral("G_PATH_WORK"), QString()));
    ASSERT_TRUE(var->SetVariable(QStringLiteral("G_LANGUAGE"), QString()));
    // The definition read last is that of G_LANGUAGE.
    G_PATH_WORK = QStringLiteral("\\work2\\");
    ASSERT_TRUE(var->SetVariable(QStringLiteral("G_PATH_WORK"), QString()));
    EXPECT_EQ(value(QStringLiteral("G_PATH_WORK")), QStringLiteral("\\work2\\"));
}

// ---- Value tables ---------------------------------------------------------------------

class ValueTableTest : public VarDefinitionTest {
protected:
    void SetUp() override
    {
        VarDefinitionTest::SetUp();
        Definition d{QStringLiteral("TABELLE")};
        d.valueTable = QStringLiteral("VT001");
        d.key = QStringLiteral("$A");
        define(*sys, QStringLiteral("CITY"), d);
        const QString sysTab = QStringLiteral("gtab000");
        add(*sys, sysTab, QStringLiteral("PVA10"), QStringLiteral("VT001"), QStringLiteral("  3   8"));
        add(*sys, sysTab, QStringLiteral("VT001"), QStringLiteral("5"), QStringLiteral("..Berlin.."));
        add(*sys, sysTab, QStringLiteral("VT001"), QStringLiteral("55"), QStringLiteral("..Bremen.."));
        add(*sys, sysTab, QStringLiteral("VT001"), QStringLiteral("7"), QStringLiteral("..$B +$C.."));
    }
};

TEST_F(ValueTableTest, TheKeyIsExpandedAndTheColumnsCutOut)
{
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("in $CITY")), QStringLiteral("in Berlin"));
    ASSERT_TRUE(var->SetVariable(QStringLiteral("A"), 7));
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$CITY")), QStringLiteral("79")) << "the value is expanded";
    // A table variable is read at every use; setting it does not fix its value.
    ASSERT_TRUE(var->SetVariable(QStringLiteral("CITY"), QStringLiteral("x")));
    ASSERT_TRUE(var->SetVariable(QStringLiteral("A"), 5));
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$CITY")), QStringLiteral("Berlin"));
}

TEST_F(ValueTableTest, MissingRowsGiveZero)
{
    const struct {
        const char *what;
        QVariant a;
    } cases[] = {
        {"no row under the key", 6},
        {"only a row under a longer key", QStringLiteral("5")},  // row "55" exists; "5" is exact
        {"an empty key reads no row", QString()},
    };
    sys->exec(QStringLiteral("DELETE FROM gtab000 WHERE tab = 'VT001' AND tab_arg = '5'"));
    for (const auto &c : cases) {
        ASSERT_TRUE(var->SetVariable(QStringLiteral("A"), c.a));
        EXPECT_EQ(value(QStringLiteral("CITY")), QStringLiteral("0")) << c.what;
    }
}

TEST_F(ValueTableTest, WithoutColumnRowTheValueRunsFrom1To120)
{
    sys->exec(QStringLiteral("DELETE FROM gtab000 WHERE tab = 'PVA10'"));
    EXPECT_EQ(value(QStringLiteral("CITY")), QStringLiteral("..Berlin.."));
}

TEST_F(ValueTableTest, ColumnsThatAreNoIntegersRaiseAConversionError)
{
    add(*sys, QStringLiteral("gtab000"), QStringLiteral("PVA10"), QStringLiteral("VT001"), QStringLiteral("abc   8"));
    EXPECT_THROW(var->GetVariable(QStringLiteral("CITY")), GConvertError);
    // The service is usable afterwards.
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("$A")), QStringLiteral("5"));
}

// ---- Debug trace ------------------------------------------------------------------------

TEST_F(VarDefinitionTest, DebugOptionShowsEachStage)
{
    G_DBG_APLOPTION = true;
    EXPECT_EQ(var->EvaluateVariables(QStringLiteral("x $A y")), QStringLiteral("x 5 y"));
    const QStringList texts = testUi()->messageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.first(), QStringLiteral("SRCText: x $A y\nSrcPre: x \nSrcSuf:  y\nVarName: $A\nresult: x 5 y"));
}

}  // namespace
