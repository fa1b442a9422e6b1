// Field descriptors over an installation laid out from the medium: the
// table editor's selection fields from the medium's own definitions, form
// definitions of the parameter store with key fields in data mode, and the
// lookups that must not hand a field the definition of another one.

#include "gdatdata.h"

#include "gdrw.h"
#include "gerrors.h"
#include "guiservice.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "testinstallation.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using platform::db::Connection;

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list.at(i).toStdString() << '"';
    *os << '}';
}

namespace {

const QString kUsage = QStringLiteral("005000");

// The framework values the fixture sets, put back afterwards.
class SavedDescriptorValues {
public:
    SavedDescriptorValues() : m_values(values()) {}
    ~SavedDescriptorValues()
    {
        const QList<QString *> targets = texts();
        for (int i = 0; i < targets.size(); ++i)
            *targets.at(i) = m_values.at(i);
    }

private:
    static QList<QString *> texts()
    {
        return {&G_DB_SYS, &G_DB_APPL, &G_DB_ACT, &G_TAB_SYS, &G_INI_SYS, &G_USERGRP, &G_LANGUAGE};
    }
    static QStringList values()
    {
        QStringList list;
        for (const QString *text : texts())
            list.append(*text);
        return list;
    }
    QStringList m_values;
};

// Code-table values at their columns.
QString columns(std::initializer_list<std::pair<int, QString>> parts)
{
    QString value;
    for (const auto &[first, text] : parts) {
        if (value.size() < first - 1)
            value = value.leftJustified(first - 1, QLatin1Char(' '));
        value.replace(first - 1, text.size(), text);
    }
    return value;
}

QString fieldDefinition(const QString &field, const QString &typeKey, const QString &helpNr = QString())
{
    return columns({{1, field}, {32, typeKey}, {63, helpNr}});
}

QString typeDefinition(const QString &base, const QString &length, const QString &decimals = QString())
{
    return columns({{1, base}, {32, length}, {36, decimals}});
}

class DescriptorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        G_DB_SYS = QStringLiteral("qkuRtuiqq");
        G_DB_APPL = QStringLiteral("vxadaten");
        G_DB_ACT = QStringLiteral("vxadaten");
        G_TAB_SYS = QStringLiteral("gtab000");
        G_INI_SYS = QStringLiteral("gadm000");
        G_USERGRP = QStringLiteral("SALES");
        G_LANGUAGE = QStringLiteral("00");
        testUi()->clear();
        sys = Connection::open(installation.file(QStringLiteral("daten/System/system.sqlite")));
        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
        data = std::make_unique<GDATData>(&owner);
        data->SetDRW(drw.get());
        testUi()->clear();
    }

    void TearDown() override
    {
        data.reset();
        drw->SetActive(false);
        drw.reset();
        sys.reset();
        testUi()->clear();
    }

    void addCode(const QString &tab, const QString &argument, int lfdnr, const QString &value)
    {
        sys->exec(QStringLiteral("INSERT OR REPLACE INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES (?, ?, ?, ?)"),
                  {tab, argument, lfdnr, value});
    }
    void addTable(const QString &table, const QString &definition)
    {
        addCode(QStringLiteral("PTB00"), table, 0, columns({{1, QStringLiteral("vxadaten")}, {22, definition}}));
    }
    // The fields of a definition, in running-number order.
    void addFields(const QString &definition, const QStringList &rows)
    {
        for (int i = 0; i < rows.size(); ++i)
            addCode(QStringLiteral("PTB12"), definition, i + 1, rows.at(i));
    }
    void addType(const QString &typeKey, const QString &value) { addCode(QStringLiteral("PTB50"), typeKey, 0, value); }
    void addKeys(const QString &definition, const QStringList &keys)
    {
        for (int i = 0; i < keys.size(); ++i)
            addCode(QStringLiteral("PTB14"), definition.leftJustified(20, QLatin1Char(' ')) + QStringLiteral("-000"),
                    i + 1, columns({{22, keys.at(i)}}));
    }
    // One FIELD section of a form definition.
    void addFormField(const QString &master, int lfdnr, const QString &table, const QString &field)
    {
        sys->exec(QStringLiteral("INSERT INTO gadm000 (username, verwend, master, lfdnr, slave, inival) "
                                 "VALUES ('ADMIN', ?, ?, ?, 'FIELD', ?)"),
                  {kUsage, master, lfdnr, QStringLiteral("TABLE=%1\r\nFIELDNAME=%2").arg(table, field)});
    }

    // The dictionary of a customer form: KUNDEN is described by the
    // definition KUNDE_DEF, ORTE by its own name.
    void addCustomerDictionary()
    {
        addTable(QStringLiteral("KUNDEN"), QStringLiteral("KUNDE_DEF"));
        addFields(QStringLiteral("KUNDE_DEF"), {fieldDefinition("KDNR", "NUMKEY", "17"),
                                                fieldDefinition("NAME", "TXT30", "18"),
                                                fieldDefinition("NAMEX", "TXT40")});
        addFields(QStringLiteral("ORTE"), {fieldDefinition("ORTNR", "NUMKEY"), fieldDefinition("ORT", "TXT30")});
        addType(QStringLiteral("NUMKEY"), typeDefinition("NUMERIC", "  8", "  0"));
        addType(QStringLiteral("TXT30"), typeDefinition("VARCHAR", " 30"));
        addType(QStringLiteral("TXT40"), typeDefinition("VARCHAR", " 40"));
        // NAM only begins the form's field NAME: it is no key of the form.
        addKeys(QStringLiteral("KUNDE_DEF"), {"NAM", "KDNR"});
        addKeys(QStringLiteral("ORTE"), {"ORTNR"});
        const char *pairs[][2] = {
            {"kunden", "kdnr"}, {"kunden", "name"}, {"kunden", "namex"}, {"orte", "ort"}, {"orte", "ortnr"}};
        int lfdnr = 10;
        for (const auto &pair : pairs) {
            addFormField(QStringLiteral("KUNDFORM"), lfdnr, QLatin1String(pair[0]), QLatin1String(pair[1]));
            lfdnr += 10;
        }
    }

    SavedDescriptorValues saved;
    TestInstallation installation;
    std::shared_ptr<Connection> sys;
    std::unique_ptr<GDRW> drw;
    QWidget owner;
    std::unique_ptr<GDATData> data;
};

TEST_F(DescriptorTest, TheTableEditorsSelectionFieldsComeFromTheMedium)
{
    data->TST_List = {"ALIAS;ZFREE00", "TABLE;ZFREE00", "TAB;ZFREE00", "TABARG;ZFREE00"};
    data->LoadFields(1, QString(), QString(), QString());
    EXPECT_EQ(data->TST_Field, QStringList({"ALIAS;ZFREE00;VARCHAR;20;0;0", "TABLE;ZFREE00;VARCHAR;40;0;0",
                                            "TAB;ZFREE00;VARCHAR;5;0;0", "TABARG;ZFREE00;VARCHAR;40;0;0"}));
    EXPECT_EQ(data->TST_List.size(), 4);  // the caller's pairs stay
    EXPECT_TRUE(data->TST_Key.isEmpty());

    const struct {
        const char *name;
        int length;
    } expected[] = {{"ALIAS", 20}, {"TABLE", 40}, {"TAB", 5}, {"TABARG", 40}};
    for (int i = 0; i < 4; ++i) {
        data->SelectField(i);
        EXPECT_EQ(data->FieldName, QLatin1String(expected[i].name));
        EXPECT_EQ(data->FieldTyp, "VARCHAR");
        EXPECT_EQ(data->FieldLength, expected[i].length);
        EXPECT_EQ(data->HelpNr, 0);
        EXPECT_EQ(data->Mask, "c");
    }
}

TEST_F(DescriptorTest, DataModeSeparatesTheKeyFieldsTableByTable)
{
    addCustomerDictionary();
    data->LoadFields(0, kUsage, QStringLiteral("KUNDFORM"), QStringLiteral("FIELD"));

    EXPECT_EQ(data->TST_List,
              QStringList({"KDNR;KUNDEN", "NAME;KUNDEN", "NAMEX;KUNDEN", "ORT;ORTE", "ORTNR;ORTE"}));
    EXPECT_EQ(data->TST_TabKz, QStringList({"KUNDE_DEF;KUNDEN", "ORTE"}));
    EXPECT_EQ(data->TST_Key, QStringList({"KDNR;KUNDEN;NUMERIC;8;17;0", "ORTNR;ORTE;NUMERIC;8;0;0"}));
    EXPECT_EQ(data->TST_Field, QStringList({"NAME;KUNDEN;VARCHAR;30;18;0", "NAMEX;KUNDEN;VARCHAR;40;0;0",
                                            "ORT;ORTE;VARCHAR;30;0;0"}));
    // Each lookup entry still names its descriptor's position.
    EXPECT_EQ(data->TST_Table, QStringList({"KUNDEN;NAME;000", "KUNDEN;NAMEX;001", "ORTE;ORT;002"}));
}

TEST_F(DescriptorTest, FormModeKeepsEveryFieldInPairOrder)
{
    addCustomerDictionary();
    data->LoadFields(1, kUsage, QStringLiteral("KUNDFORM"), QStringLiteral("FIELD"));
    EXPECT_TRUE(data->TST_Key.isEmpty());
    EXPECT_EQ(data->TST_Field,
              QStringList({"KDNR;KUNDEN;NUMERIC;8;17;0", "NAME;KUNDEN;VARCHAR;30;18;0", "NAMEX;KUNDEN;VARCHAR;40;0;0",
                           "ORT;ORTE;VARCHAR;30;0;0", "ORTNR;ORTE;NUMERIC;8;0;0"}));
    EXPECT_EQ(data->TST_Table, QStringList({"KUNDEN;KDNR;000", "KUNDEN;NAME;001", "KUNDEN;NAMEX;002",
                                            "ORTE;ORT;003", "ORTE;ORTNR;004"}));

    data->SelectField(0);
    EXPECT_EQ(data->FieldTyp, "NUMERIC");
    EXPECT_EQ(data->Mask, "9");
    EXPECT_EQ(data->HelpNr, 17);

    // Loading again gives the same lists, not a second copy of them.
    data->LoadFields(0, kUsage, QStringLiteral("KUNDFORM"), QStringLiteral("FIELD"));
    EXPECT_EQ(data->TST_List.size(), 5);
    EXPECT_EQ(data->TST_TabKz, QStringList({"KUNDE_DEF;KUNDEN", "ORTE"}));
    EXPECT_EQ(data->TST_Key.size(), 2);
    EXPECT_EQ(data->TST_Field.size(), 3);
}

struct LookupCase {
    const char *what;
    QStringList pairs;
    QStringList fieldDefinitions;  // of table T1 (no "PTB00" row)
    QStringList descriptors;
};

const LookupCase kLookupCases[] = {
    {"a field and a longer one each get their own definition",
     {"NAME;T1", "NAMEX;T1"},
     {fieldDefinition("NAMEX", "TXT40"), fieldDefinition("NAME", "TXT30")},
     {"NAME;T1;VARCHAR;30;0;0", "NAMEX;T1;VARCHAR;40;0;0"}},
    {"the definition of a shorter field is not the field's",
     {"NAME;T1"},
     {fieldDefinition("NAM", "TXT30", "5")},
     {"NAME;T1;NODEF;1;0;0"}},
    {"a table whose name ends with the table's name is another table",
     {"ID;AT1", "ID;T1"},
     {fieldDefinition("ID", "NUMKEY")},
     {"ID;AT1;NODEF;1;0;0", "ID;T1;NUMERIC;8;0;0"}},
    {"a pair given twice gets the definition twice",
     {"ID;T1", "ID;T1"},
     {fieldDefinition("ID", "NUMKEY")},
     {"ID;T1;NUMERIC;8;0;0", "ID;T1;NUMERIC;8;0;0"}},
    {"a type key without type keeps the key, length and decimals 0",
     {"CODE;T1"},
     {fieldDefinition("CODE", "TXT", "12")},
     {"CODE;T1;TXT;0;12;0"}},
    {"a blank type key reads no type",
     {"CODE;T1"},
     {fieldDefinition("CODE", "")},
     {"CODE;T1;;0;0;0"}},
    {"a type row gives decimals",
     {"PRICE;T1"},
     {fieldDefinition("PRICE", "MONEY", "3")},
     {"PRICE;T1;NUMERIC;12;3;2"}},
    {"a field the dictionary does not hold",
     {"OTHER;T1"},
     {fieldDefinition("ID", "NUMKEY")},
     {"OTHER;T1;NODEF;1;0;0"}},
};

class LookupTest : public DescriptorTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTest, EachFieldGetsTheDefinitionOfItsOwnTableAndName)
{
    const LookupCase &c = GetParam();
    addType(QStringLiteral("NUMKEY"), typeDefinition("NUMERIC", "  8", "  0"));
    addType(QStringLiteral("TXT30"), typeDefinition("VARCHAR", " 30"));
    addType(QStringLiteral("TXT40"), typeDefinition("VARCHAR", " 40"));
    addType(QStringLiteral("TXT400"), typeDefinition("MEMO", "400"));  // begins like TXT, is not TXT
    addType(QStringLiteral("MONEY"), typeDefinition("NUMERIC", " 12", "  2"));
    addFields(QStringLiteral("T1"), c.fieldDefinitions);
    data->TST_List = c.pairs;
    data->LoadFields(0, QString(), QString(), QString());
    EXPECT_EQ(data->TST_Field, c.descriptors) << c.what;
    EXPECT_TRUE(data->TST_Key.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LookupTest, ::testing::ValuesIn(kLookupCases));

TEST_F(DescriptorTest, TableDefinitionsAndTheNoDefinitionType)
{
    // A blank definition name leaves the table its own name as argument;
    // the type "NODEF" can itself have a type row.
    addTable(QStringLiteral("T2"), QString());
    addFields(QStringLiteral("T2"), {fieldDefinition("A", "TXT30")});
    addType(QStringLiteral("TXT30"), typeDefinition("VARCHAR", " 30"));
    addType(QStringLiteral("NODEF"), typeDefinition("VARCHAR", " 10"));
    data->TST_List = {"A;T2", "B;T2"};
    data->LoadFields(1, QString(), QString(), QString());
    EXPECT_EQ(data->TST_TabKz, QStringList({"T2"}));
    EXPECT_EQ(data->TST_Field, QStringList({"A;T2;VARCHAR;30;0;0", "B;T2;VARCHAR;10;0;0"}));
}

TEST_F(DescriptorTest, AFormThatDoesNotLoadGivesEmptyLists)
{
    data->TST_List = {"OLD;T1"};
    data->TST_Key = {"OLD;T1;NODEF;1;0;0"};
    data->LoadFields(0, kUsage, QStringLiteral("NOFORM"), QStringLiteral("FIELD"));
    EXPECT_TRUE(data->TST_List.isEmpty());
    EXPECT_TRUE(data->TST_Field.isEmpty());
    EXPECT_TRUE(data->TST_Table.isEmpty());
    EXPECT_TRUE(data->TST_Key.isEmpty());
    EXPECT_TRUE(data->TST_TabKz.isEmpty());
}

TEST_F(DescriptorTest, FieldSectionsWithoutKeysAndOtherSections)
{
    // A section of another name between the FIELD sections ends the form;
    // a FIELD section without one key gives an empty part.
    addFormField(QStringLiteral("F2"), 10, QStringLiteral("t1"), QStringLiteral("a"));
    sys->exec(QStringLiteral("INSERT INTO gadm000 (username, verwend, master, lfdnr, slave, inival) "
                             "VALUES ('ADMIN', ?, 'F2', 20, 'FIELD', 'FIELDNAME=b')"),
              {kUsage});
    sys->exec(QStringLiteral("INSERT INTO gadm000 (username, verwend, master, lfdnr, slave, inival) "
                             "VALUES ('ADMIN', ?, 'F2', 30, 'OTHER', 'TABLE=t9')"),
              {kUsage});
    addFormField(QStringLiteral("F2"), 40, QStringLiteral("t1"), QStringLiteral("c"));
    data->LoadFields(1, kUsage, QStringLiteral("F2"), QStringLiteral("FIELD"));
    EXPECT_EQ(data->TST_List, QStringList({"A;T1", "B;"}));
    EXPECT_EQ(data->TST_Field, QStringList({"A;T1;NODEF;1;0;0", "B;;NODEF;1;0;0"}));

    // A set without FIELD section has no pair.
    sys->exec(QStringLiteral("INSERT INTO gadm000 (username, verwend, master, lfdnr, slave, inival) "
                             "VALUES ('ADMIN', ?, 'F3', 10, 'SETTINGS', 'X=1')"),
              {kUsage});
    data->LoadFields(1, kUsage, QStringLiteral("F3"), QString());
    EXPECT_TRUE(data->TST_List.isEmpty());
    EXPECT_TRUE(data->TST_Field.isEmpty());
}

TEST_F(DescriptorTest, PositionsPastTheThreeDigitsKeepTheirDefinitions)
{
    addFields(QStringLiteral("T1"), {fieldDefinition("F0999", "TXT30"), fieldDefinition("F1000", "TXT40")});
    addType(QStringLiteral("TXT30"), typeDefinition("VARCHAR", " 30"));
    addType(QStringLiteral("TXT40"), typeDefinition("VARCHAR", " 40"));
    addKeys(QStringLiteral("T1"), {"F0000"});
    for (int i = 0; i <= 1000; ++i)
        data->TST_List.append(QStringLiteral("F%1;T1").arg(i, 4, 10, QLatin1Char('0')));
    data->LoadFields(0, QString(), QString(), QString());
    ASSERT_EQ(data->TST_Key, QStringList({"F0000;T1;NODEF;1;0;0"}));
    ASSERT_EQ(data->TST_Field.size(), 1000);
    EXPECT_EQ(data->TST_Field.at(998), "F0999;T1;VARCHAR;30;0;0");
    EXPECT_EQ(data->TST_Field.at(999), "F1000;T1;VARCHAR;40;0;0");
    EXPECT_TRUE(data->TST_Table.contains("T1;F1000;999"));
    EXPECT_TRUE(data->TST_Table.contains("T1;F0001;000"));
}

TEST_F(DescriptorTest, SelectFieldConvertsLengthAndHelpNumber)
{
    data->TST_Field = {"A;T;COLOR;6;0;0", "B;T;VARCHAR;x;0;0", "C;T;VARCHAR;4;;0"};
    data->SelectField(0);
    EXPECT_EQ(data->Mask, "9");
    EXPECT_EQ(data->FieldLength, 6);
    EXPECT_THROW(data->SelectField(1), GConvertError);
    EXPECT_THROW(data->SelectField(2), GConvertError);
    EXPECT_THROW(data->SelectField(3), GIndexError);
    EXPECT_THROW(data->SelectField(-1), GIndexError);
}

// The conversion's message is the framework's own, in the user's language.
TEST_F(DescriptorTest, SelectFieldSaysInTheUsersLanguageWhichPartIsNoInteger)
{
    data->TST_Field = {"B;T;VARCHAR;x;0;0", "C;T;VARCHAR;4;y;0"};
    struct Case {
        const char *language;
        int field;
        const char *message;
    };
    const Case cases[] = {
        {"00", 0, "'x' ist keine ganze Zahl für die Länge des Feldes B"},
        {"00", 1, "'y' ist keine ganze Zahl für die Hilfenummer des Feldes C"},
        {"01", 0, "'x' is not a valid integer value for the length of field B"},
        {"01", 1, "'y' is not a valid integer value for the help number of field C"},
    };
    for (const Case &c : cases) {
        G_LANGUAGE = QString::fromLatin1(c.language);
        try {
            data->SelectField(c.field);
            ADD_FAILURE() << c.message;
        } catch (const GConvertError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

}  // namespace
