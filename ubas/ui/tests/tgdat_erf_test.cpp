// The data-entry window over an installation with a customer table and a
// plain input form: reading and walking the range, looking records up by
// key, new records, writing with its change log, deleting, field checks,
// help, form resolution, the layout of the fields and the window's own
// exception handler.

#include "tgdat_erf.h"

#include "dataentryinstallation.h"
#include "gdsinplist.h"
#include "ghlpfldlist.h"
#include "gdslog.h"
#include "gformatsettings.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gpinputvirtual.h"
#include "grichedit.h"
#include "gsoftkey.h"
#include "ubasfkt.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class DataEntryWindow : public dataentrytest::DataEntryInstallation {
protected:
    // The customer table refuses every change of a row.
    void lockRows()
    {
        appl->exec(QStringLiteral(
            "CREATE TRIGGER rowlock BEFORE UPDATE ON kunden BEGIN SELECT RAISE(ABORT, 'row locked'); END"));
    }
};

TEST_F(DataEntryWindow, ResolvesTheCustomerFormAndShowsItsFirstRecord)
{
    auto window = customerForm();
    EXPECT_TRUE(window->IsMainForm());
    EXPECT_TRUE(window->DataMode());
    EXPECT_EQ(window->ProgramCode(), "ZDT");
    EXPECT_EQ(window->ProgPar(), "KUNDEN");
    EXPECT_EQ(window->FormName(), "KUNDFORM");
    EXPECT_EQ(window->MasterName(), "KUNDENSET");
    EXPECT_EQ(window->TableList(), QStringList{"kunden"});
    EXPECT_EQ(window->SFK_Zdt()->SoftAct(), "ZDT01");

    ASSERT_EQ(window->KeyList()->EditList().Count(), 1);
    ASSERT_EQ(window->DataList()->EditList().Count(), 3);
    EXPECT_EQ(caption(window->KeyList(), 0), "1");
    EXPECT_EQ(caption(window->DataList(), 0), "Anna");
    EXPECT_EQ(caption(window->DataList(), 1), "Bern");
    EXPECT_EQ(window->MemoEditor()->toPlainText(), "Notiz Anna");
    EXPECT_EQ(window->Status(TGDAT_ERF::stStatus)->Caption(), "Änderung");
    EXPECT_EQ(window->Status(TGDAT_ERF::stUser)->Caption(), "anna");
    EXPECT_EQ(window->Status(TGDAT_ERF::stPort)->Caption(), "0007");
    EXPECT_EQ(window->Status(TGDAT_ERF::stNew)->Caption(), "2024.05.01 10:00");
    EXPECT_EQ(window->Status(TGDAT_ERF::stChange)->Caption(), "2024.05.02 11:00");
    EXPECT_EQ(window->CurrentList(), TGDAT_ERF::kKeyListId);
    EXPECT_EQ(window->Editor()->InputVirtual(), window->KeyList()->EditList().Items(0));
    EXPECT_EQ(window->OldValues(), (QStringList{"NAME=KDNR--!--VALUE=1", "NAME=NAME--!--VALUE=Anna",
                                                "NAME=ORT--!--VALUE=Bern", "NAME=NOTIZ--!--VALUE="}));
}

TEST_F(DataEntryWindow, WalksTheRangeAndStopsAtItsEnds)
{
    auto window = customerForm();
    window->SoftKeyPress(5);
    EXPECT_EQ(caption(window->KeyList(), 0), "2");
    window->SoftKeyPress(5);
    EXPECT_EQ(caption(window->DataList(), 0), "Clara");
    // Next at the last record: message 17, the record stays.
    window->SoftKeyPress(5);
    EXPECT_EQ(caption(window->KeyList(), 0), "3");
    EXPECT_EQ(bar(*window), message(17));

    window->SoftKeyPress(17);
    EXPECT_EQ(caption(window->KeyList(), 0), "1");
    // Previous at the first record: message 16, the record stays.
    window->SoftKeyPress(6);
    EXPECT_EQ(caption(window->KeyList(), 0), "1");
    EXPECT_EQ(bar(*window), message(16));

    window->SFK_Zdt()->NextLevel();
    ASSERT_EQ(window->SFK_Zdt()->Level(), 1);
    window->SoftKeyPress(18);
    EXPECT_EQ(caption(window->KeyList(), 0), "3");
    EXPECT_EQ(window->SFK_Zdt()->Level(), 0);  // first and last return to level 0
}

TEST_F(DataEntryWindow, NextAndPreviousGoFromTheRecordShown)
{
    // A new record between two others: its lookup left the table on the
    // record after it, which Next must not skip.
    appl->exec(QStringLiteral("DELETE FROM kunden WHERE kdnr = 2"));
    auto window = customerForm();
    enter(*window, QStringLiteral("2"));
    ASSERT_TRUE(window->NewRecord());
    enter(*window, QStringLiteral("Neu"));
    window->SoftKeyPress(5);
    EXPECT_EQ(caption(window->KeyList(), 0), "3");
    EXPECT_EQ(caption(window->DataList(), 0), "Clara");
    window->SoftKeyPress(6);
    EXPECT_EQ(caption(window->KeyList(), 0), "2");
    EXPECT_EQ(caption(window->DataList(), 0), "Neu");

    // Next at the end of the range, which has read the row past it, then
    // Previous: the record before the one shown.
    appl->exec(QStringLiteral("INSERT INTO kunden (kdnr, name) VALUES (100000000, 'outside')"));
    window->SoftKeyPress(5);
    window->SoftKeyPress(5);
    EXPECT_EQ(caption(window->KeyList(), 0), "3");
    EXPECT_EQ(bar(*window), message(17));
    window->SoftKeyPress(6);
    EXPECT_EQ(caption(window->KeyList(), 0), "2");
}

// Next and previous beside a typed key that is not stored: the row after
// it and the row before it, or the end of the range where there is none.
// The number table holds a row past the end of the range.
enum class KeyLayout { Number, TwoNumbers, Text, Date };

struct BesideCase {
    const char *what;
    KeyLayout layout;
    QStringList typed;  // one text per key field; dates as yyyy-MM-dd
    int command;        // 5 next, 6 previous
    QStringList shown;  // the key after the step; dates as yyyy-MM-dd
    int message;        // of the end of the range, or 0
};

void PrintTo(const BesideCase &c, std::ostream *os)
{
    *os << c.what;
}

class BesideANewKey : public DataEntryWindow, public ::testing::WithParamInterface<BesideCase> {
protected:
    // A data form over a table of its own; its leading fields are the key.
    std::unique_ptr<TGDAT_ERF> ownTableForm(const QString &table, const QList<std::pair<QString, QString>> &fields,
                                            int keys)
    {
        addDataForm(table, fields, keys);
        auto window = std::make_unique<TGDAT_ERF>(QStringList{"ZDT", table.toUpper()});
        window->FormActivate();
        return window;
    }

    // The table of each key layout with its rows, its fields and how many
    // of them are the key.
    struct Layout {
        const char *table;
        const char *columns;
        const char *rows;
        QList<std::pair<QString, QString>> fields;
        int keys;
    };

    std::unique_ptr<TGDAT_ERF> form(KeyLayout layout)
    {
        static const Layout layouts[] = {
            {"nummern", "\"nr\" INTEGER NOT NULL, \"text\" VARCHAR(30), PRIMARY KEY (\"nr\")",
             "(10, 'a'), (20, 'b'), (30, 'c'), (100000000, 'outside')", {{"NR", "NUM8"}, {"TEXT", "TXT30"}}, 1},
            {"auftrag",
             "\"kdnr\" INTEGER NOT NULL, \"pos\" INTEGER NOT NULL, \"text\" VARCHAR(30), "
             "PRIMARY KEY (\"kdnr\", \"pos\")",
             "(1, 1, 'a'), (1, 3, 'b'), (2, 1, 'c')", {{"KDNR", "NUM8"}, {"POS", "NUM8"}, {"TEXT", "TXT30"}}, 2},
            {"orte", "\"ort\" VARCHAR(30) NOT NULL, \"text\" VARCHAR(30), PRIMARY KEY (\"ort\")",
             "('Bern', 'a'), ('Chur', 'b')", {{"ORT", "TXT30"}, {"TEXT", "TXT30"}}, 1},
            {"termine", "\"datum\" DATE NOT NULL, \"text\" VARCHAR(30), PRIMARY KEY (\"datum\")",
             "('2024-05-01', 'a'), ('2024-05-03', 'b')", {{"DATUM", "DAT10"}, {"TEXT", "TXT30"}}, 1},
        };
        const Layout &l = layouts[int(layout)];
        const QString table = QLatin1String(l.table);
        appl->exec(QStringLiteral("CREATE TABLE \"%1\" (%2) WITHOUT ROWID").arg(table, QLatin1String(l.columns)));
        appl->exec(QStringLiteral("INSERT INTO \"%1\" VALUES %2").arg(table, QLatin1String(l.rows)));
        return ownTableForm(table, l.fields, l.keys);
    }

    static QString asShown(KeyLayout layout, const QString &text)
    {
        return layout == KeyLayout::Date ? ValueToText(QDate::fromString(text, Qt::ISODate)) : text;
    }
};

TEST_P(BesideANewKey, NextAndPreviousShowItsNeighbours)
{
    const BesideCase &c = GetParam();
    auto window = form(c.layout);
    ASSERT_EQ(window->KeyList()->EditList().Count(), c.typed.size()) << c.what;
    window->SetDatsFieldsShow(datfsSpaced);
    for (const QString &key : c.typed)
        enter(*window, asShown(c.layout, key));
    ASSERT_TRUE(window->NewRecord()) << c.what;
    window->SoftKeyPress(c.command);
    for (int i = 0; i < c.shown.size(); ++i)
        EXPECT_EQ(caption(window->KeyList(), i), asShown(c.layout, c.shown.at(i))) << c.what;
    if (c.message)
        EXPECT_EQ(bar(*window), message(c.message)) << c.what;
    else
        EXPECT_FALSE(window->NewRecord()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    DataEntry, BesideANewKey,
    ::testing::Values(
        BesideCase{"number between, next", KeyLayout::Number, {"15"}, 5, {"20"}, 0},
        BesideCase{"number between, previous", KeyLayout::Number, {"15"}, 6, {"10"}, 0},
        BesideCase{"number before the first, next", KeyLayout::Number, {"5"}, 5, {"10"}, 0},
        BesideCase{"number before the first, previous", KeyLayout::Number, {"5"}, 6, {"5"}, 16},
        BesideCase{"number after the last in the range, next", KeyLayout::Number, {"35"}, 5, {"35"}, 17},
        BesideCase{"number after the last in the range, previous", KeyLayout::Number, {"35"}, 6, {"30"}, 0},
        BesideCase{"two fields between, next", KeyLayout::TwoNumbers, {"1", "2"}, 5, {"1", "3"}, 0},
        BesideCase{"two fields between, previous", KeyLayout::TwoNumbers, {"1", "2"}, 6, {"1", "1"}, 0},
        BesideCase{"two fields after a first value, next", KeyLayout::TwoNumbers, {"1", "9"}, 5, {"2", "1"}, 0},
        BesideCase{"two fields after a first value, previous", KeyLayout::TwoNumbers, {"1", "9"}, 6, {"1", "3"}, 0},
        BesideCase{"two fields after the last, next", KeyLayout::TwoNumbers, {"2", "2"}, 5, {"2", "2"}, 17},
        BesideCase{"two fields after the last, previous", KeyLayout::TwoNumbers, {"2", "2"}, 6, {"2", "1"}, 0},
        BesideCase{"text before the first, next", KeyLayout::Text, {"Basel"}, 5, {"Bern"}, 0},
        BesideCase{"text before the first, previous", KeyLayout::Text, {"Basel"}, 6, {"Basel"}, 16},
        BesideCase{"text between, next", KeyLayout::Text, {"Biel"}, 5, {"Chur"}, 0},
        BesideCase{"text between, previous", KeyLayout::Text, {"Biel"}, 6, {"Bern"}, 0},
        BesideCase{"text after the last, next", KeyLayout::Text, {"Davos"}, 5, {"Davos"}, 17},
        BesideCase{"text after the last, previous", KeyLayout::Text, {"Davos"}, 6, {"Chur"}, 0},
        BesideCase{"date between, next", KeyLayout::Date, {"2024-05-02"}, 5, {"2024-05-03"}, 0},
        BesideCase{"date between, previous", KeyLayout::Date, {"2024-05-02"}, 6, {"2024-05-01"}, 0},
        BesideCase{"date after the last, next", KeyLayout::Date, {"2024-05-04"}, 5, {"2024-05-04"}, 17},
        BesideCase{"date after the last, previous", KeyLayout::Date, {"2024-05-04"}, 6, {"2024-05-03"}, 0}));

// After the step beside a new key the record shown is the table's: its memo
// and status, and the walk, first and last go on from it.
TEST_F(DataEntryWindow, TheWalkGoesOnFromTheRecordBesideANewKey)
{
    appl->exec(QStringLiteral("DELETE FROM kunden WHERE kdnr = 2"));
    auto window = customerForm();
    enter(*window, QStringLiteral("2"));
    ASSERT_TRUE(window->NewRecord());
    window->SoftKeyPress(5);
    EXPECT_EQ(caption(window->KeyList(), 0), "3");
    EXPECT_EQ(window->MemoEditor()->toPlainText(), "Notiz Clara");
    EXPECT_EQ(window->Status(TGDAT_ERF::stStatus)->Caption(), "Änderung");
    window->SoftKeyPress(5);
    EXPECT_EQ(caption(window->KeyList(), 0), "3");
    EXPECT_EQ(bar(*window), message(17));
    window->SoftKeyPress(6);
    EXPECT_EQ(caption(window->KeyList(), 0), "1");
    EXPECT_EQ(window->MemoEditor()->toPlainText(), "Notiz Anna");

    // After the last record: next ends the range and keeps the new key,
    // previous then shows the last record, and the walk goes back from it.
    window->SoftKeyPress(4);  // back to the key
    enter(*window, QStringLiteral("5"));
    ASSERT_TRUE(window->NewRecord());
    window->SoftKeyPress(5);
    EXPECT_EQ(caption(window->KeyList(), 0), "5");
    EXPECT_EQ(bar(*window), message(17));
    EXPECT_TRUE(window->NewRecord());
    window->SoftKeyPress(6);
    EXPECT_EQ(caption(window->KeyList(), 0), "3");
    EXPECT_EQ(window->MemoEditor()->toPlainText(), "Notiz Clara");
    window->SoftKeyPress(6);
    EXPECT_EQ(caption(window->KeyList(), 0), "1");
    window->SoftKeyPress(6);
    EXPECT_EQ(bar(*window), message(16));

    // Before the first record: previous ends the range, next shows the
    // first record; last and first afterwards.
    window->SoftKeyPress(4);  // back to the key
    enter(*window, QStringLiteral("0"));
    ASSERT_TRUE(window->NewRecord());
    window->SoftKeyPress(6);
    EXPECT_EQ(caption(window->KeyList(), 0), "0");
    EXPECT_EQ(bar(*window), message(16));
    window->SoftKeyPress(5);
    EXPECT_EQ(caption(window->KeyList(), 0), "1");
    window->SoftKeyPress(18);
    EXPECT_EQ(caption(window->KeyList(), 0), "3");
    window->SoftKeyPress(17);
    EXPECT_EQ(caption(window->KeyList(), 0), "1");
}

// A new key with its data typed is stored before the step, which then goes
// on from the stored record.
TEST_F(DataEntryWindow, ANewKeyWithDataIsStoredBeforeTheStepBesideIt)
{
    appl->exec(QStringLiteral("DELETE FROM kunden WHERE kdnr = 2"));
    auto window = customerForm();
    enter(*window, QStringLiteral("2"));
    enter(*window, QStringLiteral("Neu"));
    window->SoftKeyPress(6);
    EXPECT_EQ(caption(window->KeyList(), 0), "1");
    window->SoftKeyPress(5);
    EXPECT_EQ(caption(window->KeyList(), 0), "2");
    EXPECT_EQ(caption(window->DataList(), 0), "Neu");
}

// Rows outside the range on the side the walk comes from: next from a key
// typed before the range and previous from one after it step over them;
// away from the range the walk ends.
TEST_F(DataEntryWindow, BesideANewKeyOutsideTheRangeTheWalkStepsIntoIt)
{
    appl->exec(QStringLiteral("INSERT INTO kunden (kdnr, name) VALUES (-10, 'below'), (100000000, 'above')"));
    auto window = customerForm();
    ASSERT_EQ(caption(window->KeyList(), 0), "1");
    struct Case {
        const char *typed;
        int command;
        const char *shown;
        int message;  // of the end of the range, or 0
    };
    for (const Case &c : {Case{"-5", 5, "1", 0}, Case{"-20", 5, "1", 0}, Case{"200000000", 6, "3", 0},
                          Case{"99999999", 6, "3", 0}, Case{"-20", 6, "-20", 16},
                          Case{"200000000", 5, "200000000", 17}}) {
        if (window->CurrentList() != TGDAT_ERF::kKeyListId)
            window->SoftKeyPress(4);  // back to the key
        enter(*window, QLatin1String(c.typed));
        ASSERT_TRUE(window->NewRecord()) << c.typed;
        window->SoftKeyPress(c.command);
        EXPECT_EQ(caption(window->KeyList(), 0), c.shown) << c.typed;
        if (c.message) {
            EXPECT_EQ(bar(*window), message(c.message)) << c.typed;
        }
    }
}

// An empty table and a table of one row beside a new key.
TEST_F(DataEntryWindow, BesideANewKeyInAnEmptyTableAndInATableOfOneRow)
{
    appl->exec(QStringLiteral("DELETE FROM kunden"));
    auto window = customerForm();
    enter(*window, QStringLiteral("5"));
    ASSERT_TRUE(window->NewRecord());
    window->SoftKeyPress(5);
    EXPECT_EQ(bar(*window), message(17));
    window->SoftKeyPress(6);
    EXPECT_EQ(bar(*window), message(16));
    EXPECT_EQ(caption(window->KeyList(), 0), "5");
    appl->exec(QStringLiteral("INSERT INTO kunden (kdnr, name) VALUES (3, 'one')"));
    window->SoftKeyPress(6);
    EXPECT_EQ(caption(window->KeyList(), 0), "3");
    window->SoftKeyPress(6);
    EXPECT_EQ(bar(*window), message(16));
    window->SoftKeyPress(4);  // back to the key
    enter(*window, QStringLiteral("1"));
    ASSERT_TRUE(window->NewRecord());
    window->SoftKeyPress(6);
    EXPECT_EQ(bar(*window), message(16));
    window->SoftKeyPress(5);
    EXPECT_EQ(caption(window->KeyList(), 0), "3");
}

TEST_F(DataEntryWindow, EnterOnTheKeyLooksTheRecordUpOnlyWhenTheKeyChanged)
{
    auto window = customerForm();
    GDSINPList *data = window->DataList();
    // Unchanged key: no lookup, so a value put on screen stays.
    data->EditList().Items(0)->SetCaption(QStringLiteral("on screen"));
    enter(*window, QStringLiteral("1"));
    EXPECT_FALSE(window->KeyChanged());
    EXPECT_EQ(window->CurrentList(), TGDAT_ERF::kDataListId);
    EXPECT_EQ(window->CurrentIndex(), 0);
    EXPECT_EQ(caption(data, 0), "on screen");

    // Back to the key (command 4 switches lists in the main form), a new key.
    window->SoftKeyPress(4);
    ASSERT_EQ(window->CurrentList(), TGDAT_ERF::kKeyListId);
    enter(*window, QStringLiteral("2"));
    EXPECT_FALSE(window->KeyChanged());  // the lookup clears it
    EXPECT_EQ(caption(data, 0), "Bruno");
    EXPECT_EQ(caption(data, 1), "Chur");
    EXPECT_EQ(window->VarServ()->GetVariable(QStringLiteral("KDNR")).toString(), "2");
    EXPECT_EQ(window->Editor()->InputVirtual(), data->EditList().Items(0));
    EXPECT_FALSE(window->NewRecord());
}

struct NewRecordCase {
    const char *what;
    DATFieldsShow show;
    const char *name;  // NAME after the lookup
    const char *notiz;
};

class NewRecord : public DataEntryWindow, public ::testing::WithParamInterface<NewRecordCase> {};

TEST_P(NewRecord, AKeyWithoutRecordStartsANewOne)
{
    const NewRecordCase &c = GetParam();
    auto window = customerForm();
    window->SetDatsFieldsShow(c.show);
    enter(*window, QStringLiteral("9"));
    EXPECT_TRUE(window->NewRecord()) << c.what;
    EXPECT_EQ(window->Status(TGDAT_ERF::stStatus)->Caption(), "Neuanlage");
    EXPECT_EQ(caption(window->DataList(), 0), QLatin1String(c.name)) << c.what;
    EXPECT_EQ(window->MemoEditor()->toPlainText(), QLatin1String(c.notiz)) << c.what;

    enter(*window, QStringLiteral("Neu"));
    window->SoftKeyPress(11);  // from the data list: write, back to the key
    EXPECT_FALSE(window->NewRecord());
    EXPECT_FALSE(window->DataChanged());
    EXPECT_EQ(bar(*window), message(31));
    const QVariantList stored = row(9);
    ASSERT_FALSE(stored.isEmpty()) << G_DB_ERRTEXT.toStdString();
    EXPECT_EQ(stored.at(0).toString(), "Neu");
    EXPECT_EQ(stored.at(2).toString(), G_PORT);
    EXPECT_FALSE(stored.at(3).toString().isEmpty());  // stamped on insert
    EXPECT_EQ(appl->selectAll(QStringLiteral("SELECT COUNT(*) FROM kunden")).first().first().toInt(), 4);

    const auto logs = logRecords(GLogEvent::ChangeData);
    ASSERT_FALSE(logs.isEmpty());
    EXPECT_EQ(logs.first().at(0), "TGDAT_Erf.WriteTable");
    if (c.show == datfsSpaced) {
        // Emptied fields log every key line as changed.
        EXPECT_EQ(logs.first().at(1).trimmed(),
                  ChangeDataLogText("Key on ClearFields no change! --NAME=KDNR--!--VALUE=9",
                                    "NAME=KDNR--!--VALUE=9")
                      .trimmed());
    } else {
        // The template's old lines are those of the record shown before.
        EXPECT_EQ(logs.first().at(1).trimmed(),
                  ChangeDataLogText("NAME=KDNR--!--VALUE=1", "NAME=KDNR--!--VALUE=9").trimmed());
    }
}

INSTANTIATE_TEST_SUITE_P(DataEntry, NewRecord,
                         ::testing::Values(NewRecordCase{"the previous record is the template", datfsFill,
                                                         "Anna", "Notiz Anna"},
                                           NewRecordCase{"the data fields are emptied", datfsSpaced, "", ""}));

TEST_F(DataEntryWindow, EmptiedNumericFieldsShowZero)
{
    appl->exec(QStringLiteral("CREATE TABLE \"artikel\" (\"artnr\" INTEGER NOT NULL, \"preis\" DOUBLE, "
                              "PRIMARY KEY (\"artnr\")) WITHOUT ROWID"));
    appl->exec(QStringLiteral("INSERT INTO artikel VALUES (1, 9.5)"));
    addFields("ARTIKEL", {{"ARTNR", "NUM8"}, {"PREIS", "NUM82"}});
    addCode("PTB14", QStringLiteral("ARTIKEL").leftJustified(20, QLatin1Char(' ')) + QStringLiteral("-000"), 1,
            dataentrytest::columns({{22, "ARTNR"}}));
    addCode("PG001", "ZDTARTIKEL", 0, "ARTFORM");
    addCode("PP005", "ARTFORM", 0, "D ARTSET");
    addCode("PT002", "ARTSET", 1, "artikel");
    addFormFields("ARTSET", "artikel", {"artnr", "preis"});
    TGDAT_ERF window(QStringList{"ZDT", "ARTIKEL"});
    window.FormActivate();
    ASSERT_EQ(window.DataList()->EditList().Count(), 1);
    EXPECT_EQ(caption(window.DataList(), 0), ValueToText(9.5));
    window.SetDatsFieldsShow(datfsSpaced);
    enter(window, QStringLiteral("2"));
    EXPECT_TRUE(window.NewRecord());
    EXPECT_EQ(caption(window.DataList(), 0), "0");
}

TEST_F(DataEntryWindow, ADateKeyFindsItsRecordAsShown)
{
    appl->exec(QStringLiteral("CREATE TABLE \"termine\" (\"datum\" DATE NOT NULL, \"text\" VARCHAR(30), "
                              "PRIMARY KEY (\"datum\")) WITHOUT ROWID"));
    appl->exec(QStringLiteral("INSERT INTO termine VALUES ('2024-05-01', 'first'), ('2024-05-02', 'second')"));
    addFields("TERMINE", {{"DATUM", "DAT10"}, {"TEXT", "TXT30"}});
    addCode("PTB14", QStringLiteral("TERMINE").leftJustified(20, QLatin1Char(' ')) + QStringLiteral("-000"), 1,
            dataentrytest::columns({{22, "DATUM"}}));
    addCode("PG001", "ZDTTERMINE", 0, "TERMFORM");
    addCode("PP005", "TERMFORM", 0, "D TERMSET");
    addCode("PT002", "TERMSET", 1, "termine");
    addFormFields("TERMSET", "termine", {"datum", "text"});
    TGDAT_ERF window(QStringList{"ZDT", "TERMINE"});
    window.FormActivate();
    window.SetDatsFieldsShow(datfsSpaced);
    ASSERT_EQ(window.KeyList()->EditList().Count(), 1);
    const QString second = ValueToText(QDate(2024, 5, 2));
    enter(window, second);
    EXPECT_FALSE(window.NewRecord());
    EXPECT_EQ(window.Status(TGDAT_ERF::stStatus)->Caption(), "Änderung");
    EXPECT_EQ(caption(window.KeyList(), 0), second);
    EXPECT_EQ(caption(window.DataList(), 0), "second");
}

TEST_F(DataEntryWindow, ANumericKeyWithLeadingZerosFindsItsRecord)
{
    // The write selects the row by the key's number; a lookup that took
    // "002" for a new record would overwrite record 2 with the template.
    auto window = customerForm();
    enter(*window, QStringLiteral("002"));
    EXPECT_FALSE(window->NewRecord());
    EXPECT_EQ(window->Status(TGDAT_ERF::stStatus)->Caption(), "Änderung");
    EXPECT_EQ(caption(window->KeyList(), 0), "2");
    EXPECT_EQ(caption(window->DataList(), 0), "Bruno");
    enter(*window, QStringLiteral("Bruna"));
    window->SoftKeyPress(11);
    EXPECT_EQ(row(2).mid(0, 2), (QVariantList{"Bruna", "Chur"}));
    EXPECT_EQ(row(1).mid(0, 2), (QVariantList{"Anna", "Bern"}));
    // A key that is no number is still a new record.
    enter(*window, QStringLiteral("2x"));
    EXPECT_TRUE(window->NewRecord());
}

TEST_F(DataEntryWindow, AMemoIsWrittenWithItsRowOrNotAtAll)
{
    // The table refuses every memo but an empty one.
    appl->exec(QStringLiteral("CREATE TRIGGER memolock BEFORE UPDATE OF notiz ON kunden WHEN NEW.notiz IS NOT NULL "
                              "BEGIN SELECT RAISE(ABORT, 'memo locked'); END"));
    const auto stored = [this] {
        return appl->selectAll(QStringLiteral("SELECT name, notiz FROM kunden WHERE kdnr = 1")).value(0);
    };
    auto window = customerForm();
    // A memo left as it was stays stored when the other fields are written.
    enter(*window, QStringLiteral("1"));
    enter(*window, QStringLiteral("Anja"));
    window->SoftKeyPress(11);
    EXPECT_EQ(bar(*window), message(31));
    EXPECT_EQ(stored(), (QVariantList{"Anja", "Notiz Anna"}));

    // A changed memo that cannot be written: nothing of the row is stored.
    window->SoftKeyPress(11);
    window->DataList()->EditList().Items(2)->SetCaptionMemo("neue Notiz");
    enter(*window, QStringLiteral("Anita"));
    window->SoftKeyPress(11);
    EXPECT_NE(bar(*window), message(31));
    EXPECT_TRUE(window->DataChanged());
    EXPECT_EQ(caption(window->DataList(), 0), "Anita");
    EXPECT_EQ(stored(), (QVariantList{"Anja", "Notiz Anna"}));
}

TEST_F(DataEntryWindow, AWriteLogsOneRecordPerChangedFieldAndNoneWithoutChanges)
{
    auto window = customerForm();
    enter(*window, QStringLiteral("1"));
    enter(*window, QStringLiteral("Anja"));
    enter(*window, QStringLiteral("Basel"));
    EXPECT_TRUE(window->DataChanged());
    window->SoftKeyPress(11);

    EXPECT_EQ(row(1).mid(0, 2), (QVariantList{"Anja", "Basel"}));
    const auto logs = logRecords(GLogEvent::ChangeData);
    ASSERT_EQ(logs.size(), 2);
    EXPECT_EQ(logs.at(0).at(1).trimmed(),
              ChangeDataLogText("NAME=NAME--!--VALUE=Anna", "NAME=NAME--!--VALUE=Anja").trimmed());
    EXPECT_EQ(logs.at(1).at(1).trimmed(),
              ChangeDataLogText("NAME=ORT--!--VALUE=Bern", "NAME=ORT--!--VALUE=Basel").trimmed());
    EXPECT_TRUE(TGDAT_ERF::WriteTrace().contains("Datensatz einfügen"));
    EXPECT_TRUE(TGDAT_ERF::WriteTrace().contains("END Write"));

    // Into the data list and back without a change, then a walk: nothing more is written.
    window->SoftKeyPress(11);
    window->SoftKeyPress(11);
    window->SoftKeyPress(5);
    EXPECT_EQ(logRecords(GLogEvent::ChangeData).size(), 2);

    // Command 4 keeps a change on screen; the next navigation stores it.
    window->SoftKeyPress(17);
    enter(*window, QStringLiteral("1"));
    enter(*window, QStringLiteral("Anita"));
    window->SoftKeyPress(4);
    EXPECT_TRUE(window->DataChanged());
    EXPECT_EQ(row(1).at(0).toString(), "Anja");
    window->SoftKeyPress(5);
    EXPECT_EQ(row(1).at(0).toString(), "Anita");
    const auto after = logRecords(GLogEvent::ChangeData);
    ASSERT_EQ(after.size(), 3);  // only the field changed since the last write
    EXPECT_EQ(after.last().at(1).trimmed(),
              ChangeDataLogText("NAME=NAME--!--VALUE=Anja", "NAME=NAME--!--VALUE=Anita").trimmed());
}

TEST_F(DataEntryWindow, AWriteThatFailsIsNotReportedAsDone)
{
    auto window = customerForm();
    enter(*window, QStringLiteral("1"));
    enter(*window, QString(40, QLatin1Char('x')));  // longer than the field's 30 characters
    window->SoftKeyPress(11);
    EXPECT_NE(bar(*window), message(31));
    EXPECT_TRUE(window->DataChanged());
    EXPECT_EQ(row(1).at(0).toString(), "Anna");
    EXPECT_TRUE(logRecords(GLogEvent::ChangeData).isEmpty());
    // The changes stay on screen: no switch to the key and no walk away from them.
    EXPECT_EQ(window->CurrentList(), TGDAT_ERF::kDataListId);
    window->SoftKeyPress(5);
    EXPECT_EQ(caption(window->KeyList(), 0), "1");
    EXPECT_EQ(caption(window->DataList(), 0), QString(40, QLatin1Char('x')));
    EXPECT_TRUE(window->DataChanged());
}

TEST_F(DataEntryWindow, DeletesOnlyAfterYes)
{
    auto window = customerForm();
    window->SoftKeyPress(8);  // answered No
    EXPECT_EQ(questions, QStringList{"M14"});
    EXPECT_FALSE(row(1).isEmpty());

    answers = {0};  // Yes
    window->SoftKeyPress(8);
    EXPECT_TRUE(row(1).isEmpty());
    EXPECT_EQ(bar(*window), message(15));
    EXPECT_EQ(caption(window->KeyList(), 0), "2");
    EXPECT_EQ(caption(window->DataList(), 0), "Bruno");
}

TEST_F(DataEntryWindow, ANewRecordHasNothingToDelete)
{
    auto window = customerForm();
    enter(*window, QStringLiteral("9"));
    ASSERT_TRUE(window->NewRecord());
    answers = {0};  // Yes
    window->SoftKeyPress(8);
    for (int kdnr = 1; kdnr <= 3; ++kdnr)
        EXPECT_FALSE(row(kdnr).isEmpty()) << kdnr;
    EXPECT_TRUE(questions.isEmpty());
    // A record shown again can go.
    window->SoftKeyPress(17);
    EXPECT_FALSE(window->NewRecord());
    answers = {0};
    window->SoftKeyPress(8);
    EXPECT_EQ(questions, QStringList{"M14"});
    EXPECT_TRUE(row(1).isEmpty());
    EXPECT_FALSE(row(3).isEmpty());
}

TEST_F(DataEntryWindow, DeleteAfterSavingANewRecordDeletesThatRecordAndNoOther)
{
    // After the lookup of a new key the table stands on a neighbour row;
    // the write does not move it there.
    for (const int kdnr : {9, 0}) {
        auto window = customerForm();
        enter(*window, QString::number(kdnr));
        ASSERT_TRUE(window->NewRecord()) << kdnr;
        enter(*window, QStringLiteral("Neu"));
        window->SoftKeyPress(11);
        ASSERT_FALSE(row(kdnr).isEmpty()) << kdnr;
        answers = {0};  // Yes
        window->SoftKeyPress(8);
        EXPECT_TRUE(row(kdnr).isEmpty()) << kdnr;
        for (int other = 1; other <= 3; ++other)
            EXPECT_FALSE(row(other).isEmpty()) << kdnr << " took " << other;
        EXPECT_EQ(bar(*window), message(15));
    }
}

TEST_F(DataEntryWindow, AValueThatFailsItsCheckIsTakenAndTheEditorStays)
{
    // List help whose values the window never fills: every check fails.
    sys->exec(QStringLiteral("INSERT INTO gadm000 (username, verwend, master, lfdnr, slave, inival, inityp) "
                             "VALUES ('ADMIN', 'HLP01', 'KUNDEN', 10, 'NAME', 'LISTTYPE=X', 'HLPFIELDLIST')"));
    auto window = customerForm();
    enter(*window, QStringLiteral("1"));
    ASSERT_EQ(window->CurrentList(), TGDAT_ERF::kDataListId);
    EXPECT_EQ(window->SFK_Zdt()->SKeyMode().left(1), "0");  // the field has help
    enter(*window, QStringLiteral("Zora"));
    EXPECT_EQ(bar(*window), message(36));
    EXPECT_EQ(caption(window->DataList(), 0), "Zora");
    EXPECT_EQ(window->CurrentIndex(), 0);
    EXPECT_TRUE(window->DataChanged());

    // Its value help offers an empty list.
    int offered = -1;
    const GHLPViewRunner savedView = SetHlpViewRunner([&](GHLPView &view) {
        EXPECT_EQ(view.HlpType(), hlptList);
        offered = view.HlpList() ? view.HlpList()->HlpValList.Count() : -1;
        view.Command(GHLPView::kCmdCancel);
    });
    window->SoftKeyPress(1);
    SetHlpViewRunner(savedView);
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(window->Editor()->text(), "Zora");

    // ORT has no help: the help key is switched off there.
    window->SoftKeyPress(997);
    EXPECT_EQ(window->SFK_Zdt()->SKeyMode().left(1), "1");
}

TEST_F(DataEntryWindow, AClickPutsTheEditorOnTheField)
{
    auto window = customerForm();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    GPInputVirtual *ort = window->DataList()->EditList().Items(1);
    QTest::mouseClick(ort, Qt::LeftButton);
    EXPECT_EQ(window->CurrentList(), TGDAT_ERF::kDataListId);
    EXPECT_EQ(window->CurrentIndex(), 1);
    EXPECT_EQ(window->Editor()->InputVirtual(), ort);
    EXPECT_EQ(window->Editor()->text(), "Bern");
    EXPECT_TRUE(window->Editor()->hasFocus());
}

// With two key fields the first one taken marks the key changed while the
// entry is still in the key list. Leaving it for a data field by a click
// looks the record up, as Down or Enter from the last key field do: the
// data typed there then belongs to the record of that key and is not
// replaced by a lookup at its Enter.
TEST_F(DataEntryWindow, AClickFromAChangedKeyIntoTheDataLooksTheRecordUpFirst)
{
    appl->exec(QStringLiteral("CREATE TABLE \"auftrag\" (\"kdnr\" INTEGER NOT NULL, \"pos\" INTEGER NOT NULL, "
                              "\"text\" VARCHAR(30), PRIMARY KEY (\"kdnr\", \"pos\")) WITHOUT ROWID"));
    appl->exec(QStringLiteral("INSERT INTO auftrag VALUES (1, 1, 'Erster'), (2, 1, 'Zweiter')"));
    addFields("AUFTRAG", {{"KDNR", "NUM8"}, {"POS", "NUM8"}, {"TEXT", "TXT30"}});
    const QString keys = QStringLiteral("AUFTRAG").leftJustified(20, QLatin1Char(' ')) + QStringLiteral("-000");
    addCode("PTB14", keys, 1, dataentrytest::columns({{22, "KDNR"}}));
    addCode("PTB14", keys, 2, dataentrytest::columns({{22, "POS"}}));
    addCode("PG001", "ZDTAUFTRAG", 0, "AUFFORM");
    addCode("PP005", "AUFFORM", 0, "D AUFSET");
    addCode("PT002", "AUFSET", 1, "auftrag");
    addFormFields("AUFSET", "auftrag", {"kdnr", "pos", "text"});
    auto window = std::make_unique<TGDAT_ERF>(QStringList{"ZDT", "AUFTRAG"});
    window->FormActivate();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    GDSINPList *data = window->DataList();
    ASSERT_EQ(window->KeyList()->EditList().Count(), 2);
    ASSERT_EQ(caption(data, 0), "Erster");

    enter(*window, QStringLiteral("2"));
    ASSERT_EQ(window->CurrentList(), TGDAT_ERF::kKeyListId);
    ASSERT_EQ(window->CurrentIndex(), 1);
    ASSERT_TRUE(window->KeyChanged());
    QTest::mouseClick(data->EditList().Items(0), Qt::LeftButton);
    EXPECT_EQ(window->CurrentList(), TGDAT_ERF::kDataListId);
    EXPECT_FALSE(window->KeyChanged());
    EXPECT_EQ(caption(data, 0), "Zweiter");
    EXPECT_EQ(window->Editor()->text(), "Zweiter");
    enter(*window, QStringLiteral("Geaendert"));
    EXPECT_EQ(caption(data, 0), "Geaendert");
    EXPECT_TRUE(window->DataChanged());
}

TEST_F(DataEntryWindow, AMemoFieldThatCannotBeReadIsReportedAndStaysEmpty)
{
    addFields("KUNDEN", {{"KDNR", "NUM8"}, {"NAME", "TXT30"}, {"ORT", "TXT30"}, {"NOTIZ", "MEMOT"},
                         {"BEMERKUNG", "MEMOT"}});
    addFormFields("KUNDENSET", "kunden", {"kdnr", "name", "ort", "notiz", "bemerkung"});
    auto window = customerForm();
    ASSERT_EQ(window->DataList()->EditList().Count(), 4);
    EXPECT_EQ(testUi()->messageTexts(), QStringList{"Fill Fields - Field = Memo\nBEMERKUNG nicht gefunden"});
    EXPECT_TRUE(window->DataList()->EditList().Items(3)->CaptionMemo().isEmpty());
    EXPECT_TRUE(window->MemoEditor()->toPlainText().isEmpty());
}

TEST_F(DataEntryWindow, DownAndUpLeaveAnEditedTextUntaken)
{
    auto window = customerForm();
    enter(*window, QStringLiteral("1"));
    window->Editor()->setText(QStringLiteral("Xaver"));
    window->SoftKeyPress(997);
    EXPECT_EQ(window->CurrentIndex(), 1);
    EXPECT_EQ(caption(window->DataList(), 0), "Anna");
    EXPECT_FALSE(window->DataChanged());
    window->SoftKeyPress(996);
    EXPECT_EQ(window->CurrentIndex(), 0);
    EXPECT_EQ(window->Editor()->text(), "Anna");
    // Up from the first field goes to the last of the same list.
    window->SoftKeyPress(996);
    EXPECT_EQ(window->CurrentList(), TGDAT_ERF::kDataListId);
    EXPECT_EQ(window->CurrentIndex(), 2);
}

TEST_F(DataEntryWindow, WritesItsStartEndAndErrorRecordsAndHandlesExceptionsWhileItLives)
{
    {
        auto window = customerForm();
        TGDAT_ERF::WriteTrace() = QStringLiteral("Logbuch\r\n");
        HandleException(std::runtime_error("boom"));
        EXPECT_EQ(questions, QStringList{"boom\r\nLogbuch\r\n"});
        EXPECT_TRUE(TGDAT_ERF::WriteTrace().isEmpty());
        const auto errors = logRecords(GLogEvent::Error);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors.first().at(0), "TGDAT_Erf.Application_Exception");
        EXPECT_EQ(errors.first().at(1).trimmed(), "Message:boom\r\nLogbuch");
    }
    const auto starts = logRecords(GLogEvent::Start);
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts.first().at(0), "GDAT_ERF.FormActivate");
    EXPECT_EQ(starts.first().at(1).trimmed(), "Start zdt001");
    const auto ends = logRecords(GLogEvent::End);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends.first().at(0), "TGDAT_Erf.FormDestroy");

    // The window is gone, and so is its handler.
    questions.clear();
    HandleException(std::runtime_error("later"));
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(testUi()->messageTexts().join(' ').contains("later"));
    EXPECT_EQ(logRecords(GLogEvent::Error).size(), 1);
}

TEST_F(DataEntryWindow, ShowsItsPanelsAndSavesAPicture)
{
    auto window = customerForm();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(window->KeyList()->isVisible());
    EXPECT_TRUE(window->DataList()->isVisible());
    EXPECT_TRUE(window->MemoPanel()->isVisible());
    EXPECT_TRUE(window->Status(TGDAT_ERF::stStatus)->isVisible());
    QDir().mkpath(QStringLiteral(VOXA_SCREENSHOT_DIR));
    EXPECT_TRUE(window->grab().save(QStringLiteral(VOXA_SCREENSHOT_DIR) + QStringLiteral("/zdt000.png")));
}

TEST_F(DataEntryWindow, KeysOfTheWindowReachItAsCommands)
{
    auto window = activeCustomerForm();
    window->Editor()->selectAll();
    QTest::keyClicks(window->Editor(), QStringLiteral("3"));
    QTest::keyClick(window->Editor(), Qt::Key_Return);
    EXPECT_EQ(caption(window->DataList(), 0), "Clara");
    EXPECT_EQ(window->CurrentList(), TGDAT_ERF::kDataListId);
    QTest::keyClick(window->Editor(), Qt::Key_Down);
    EXPECT_EQ(window->CurrentIndex(), 1);
    // F5 lies on RECNXT, F6 on RECBCK.
    QTest::keyClick(window->Editor(), Qt::Key_F6);
    EXPECT_EQ(caption(window->KeyList(), 0), "2");
}

TEST_F(DataEntryWindow, TheMemoIsSavedIntoItsFieldAndWrittenWithTheRecord)
{
    auto window = activeCustomerForm();
    ASSERT_TRUE(window->Editor()->hasFocus());
    window->SoftKeyPress(10);  // to the memo editor
    ASSERT_TRUE(window->MemoEditor()->hasFocus());
    window->MemoEditor()->setPlainText(QStringLiteral("Neue Notiz\nzweite Zeile"));
    window->MemoEditor()->document()->setModified(true);
    window->SoftKeyPress(998);  // Enter in the memo saves it, no move
    EXPECT_TRUE(window->DataChanged());
    EXPECT_EQ(window->DataList()->EditList().Items(2)->CaptionMemo(), QByteArray("Neue Notiz\nzweite Zeile"));
    window->SoftKeyPress(10);  // back to the field editor
    EXPECT_TRUE(window->Editor()->hasFocus());

    window->SoftKeyPress(5);  // the walk writes first
    const auto rows = appl->selectAll(QStringLiteral("SELECT notiz FROM kunden WHERE kdnr = 1"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().first().toString(), "Neue Notiz\nzweite Zeile");
    EXPECT_EQ(window->MemoEditor()->toPlainText(), "Notiz Bruno");
}

// A page copied from a browser, pictures and all, pasted into the memo: the
// memo keeps its text; a picture has none.
TEST_F(DataEntryWindow, APastedPageIsSavedAsItsTextWithoutItsPictures)
{
    auto window = activeCustomerForm();
    window->SoftKeyPress(10);  // to the memo editor
    ASSERT_TRUE(window->MemoEditor()->hasFocus());
    window->MemoEditor()->clear();
    auto *page = new QMimeData;  // the clipboard's own
    page->setHtml(QStringLiteral("<p>Anfahrt <img src=\"karte.png\"> <b>Tor 2</b></p><p>Hof</p>"));
    page->setText(QStringLiteral("Anfahrt  Tor 2\nHof"));
    QApplication::clipboard()->setMimeData(page);
    QTest::keyClick(window->MemoEditor(), Qt::Key_V, Qt::ControlModifier);
    window->SoftKeyPress(998);  // Enter in the memo saves it

    EXPECT_EQ(QString::fromUtf8(window->DataList()->EditList().Items(2)->CaptionMemo()), "Anfahrt  Tor 2\nHof");
}

TEST_F(DataEntryWindow, AMemoBeingEditedIsStoredBeforeTheNextRecord)
{
    auto window = customerForm();
    window->MemoEditor()->setPlainText(QStringLiteral("im Memo getippt"));
    window->MemoEditor()->document()->setModified(true);
    window->SoftKeyPress(5);
    EXPECT_EQ(appl->selectAll(QStringLiteral("SELECT notiz FROM kunden WHERE kdnr = 1")).value(0).value(0).toString(),
              "im Memo getippt");
    EXPECT_EQ(caption(window->KeyList(), 0), "2");
    EXPECT_EQ(window->MemoEditor()->toPlainText(), "Notiz Bruno");
}

TEST_F(DataEntryWindow, AMemoTypedIntoAnEmptyTableIsStoredWithItsRecord)
{
    // No record has been shown yet, so nothing else has tied the memo editor
    // to its field.
    appl->exec(QStringLiteral("DELETE FROM kunden"));
    auto window = customerForm();
    enter(*window, QStringLiteral("5"));
    ASSERT_TRUE(window->NewRecord());
    enter(*window, QStringLiteral("Eva"));
    window->MemoEditor()->setPlainText(QStringLiteral("Notiz Eva"));
    window->MemoEditor()->document()->setModified(true);
    window->SoftKeyPress(5);
    const auto rows = appl->selectAll(QStringLiteral("SELECT kdnr, name, notiz FROM kunden"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().at(0).toInt(), 5);
    EXPECT_EQ(rows.first().at(1).toString(), "Eva");
    EXPECT_EQ(rows.first().at(2).toString(), "Notiz Eva");
}

TEST_F(DataEntryWindow, InAnEmptyTableAZeroKeyIsANewRecord)
{
    appl->exec(QStringLiteral("DELETE FROM kunden"));
    auto window = customerForm();
    enter(*window, QStringLiteral("5"));
    window->SoftKeyPress(4);
    ASSERT_EQ(window->CurrentList(), TGDAT_ERF::kKeyListId);
    enter(*window, QStringLiteral("0"));
    EXPECT_TRUE(window->NewRecord());
    EXPECT_EQ(window->Status(TGDAT_ERF::stStatus)->Caption(), "Neuanlage");
    // Nothing to delete: no question, no error.
    window->SoftKeyPress(8);
    EXPECT_TRUE(questions.isEmpty());
    enter(*window, QStringLiteral("Eva"));
    window->SoftKeyPress(11);
    EXPECT_EQ(bar(*window), message(31));
    EXPECT_EQ(row(0).value(0).toString(), "Eva");
}

TEST_F(DataEntryWindow, ClosingTheProgramsWindowStoresWhatIsStillOnScreen)
{
    // A taken field and a memo edited but not yet saved into its field.
    auto window = customerForm();
    enter(*window, QStringLiteral("1"));
    enter(*window, QStringLiteral("Anja"));
    window->MemoEditor()->setPlainText(QStringLiteral("spaete Notiz"));
    window->MemoEditor()->document()->setModified(true);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(appl->selectAll(QStringLiteral("SELECT name, notiz FROM kunden WHERE kdnr = 1")).value(0),
              (QVariantList{"Anja", "spaete Notiz"}));
    EXPECT_EQ(logRecords(GLogEvent::ChangeData).size(), 1);

    // Nothing changed: nothing is written.
    auto unchanged = customerForm();
    EXPECT_TRUE(unchanged->close());
    EXPECT_EQ(logRecords(GLogEvent::ChangeData).size(), 1);
}

TEST_F(DataEntryWindow, AChangeThatCannotBeStoredKeepsTheWindowOpenOnce)
{
    lockRows();
    auto window = customerForm();
    enter(*window, QStringLiteral("1"));
    enter(*window, QStringLiteral("Anja"));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->DataChanged());
    EXPECT_EQ(caption(window->DataList(), 0), "Anja");
    EXPECT_NE(bar(*window), message(31));
    // A change stored in between: the next one that cannot be is kept once again.
    appl->exec(QStringLiteral("DROP TRIGGER rowlock"));
    window->SoftKeyPress(5);
    EXPECT_EQ(row(1).at(0).toString(), "Anja");
    lockRows();
    enter(*window, QStringLiteral("Berta"));
    EXPECT_FALSE(window->close());
    // Closing again after the warning gives the change up.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(row(2).at(0).toString(), "Bruno");
}

TEST_F(DataEntryWindow, ValueHelpPutsTheFileNameIntoTheEditor)
{
    sys->exec(QStringLiteral("INSERT INTO gadm000 (username, verwend, master, lfdnr, slave, inival, inityp) "
                             "VALUES ('ADMIN', 'HLP01', 'KUNDEN', 10, 'ORT', 'EXTENSION=*.txt', 'HLPFIELDFILE')"));
    auto window = customerForm();
    enter(*window, QStringLiteral("1"));
    window->SoftKeyPress(997);
    ASSERT_EQ(window->CurrentIndex(), 1);
    testUi()->answerFile(QStringLiteral("\\daten\\orte\\liste.txt"));
    window->SoftKeyPress(1);
    EXPECT_EQ(window->Editor()->text(), "liste.txt");
    EXPECT_TRUE(window->Editor()->isModified());
    window->SoftKeyPress(998);
    EXPECT_EQ(caption(window->DataList(), 1), "liste.txt");
}

TEST_F(DataEntryWindow, TheTextHelpViewerIsKeptBetweenCalls)
{
    auto window = customerForm();
    window->SoftKeyPress(101);
    GHLPView *view = window->TextHelpView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->HlpType(), hlptFieldText);
    EXPECT_EQ(view->HLPParams().ConNr, TGDAT_ERF::kDefaultContext);
    window->SoftKeyPress(201);
    EXPECT_EQ(window->TextHelpView(), view);
    EXPECT_EQ(view->HlpType(), hlptConText);
    EXPECT_TRUE(view->isVisible());
}

TEST_F(DataEntryWindow, ADataFormWithoutKeyFieldsStartsOnItsDataAndWritesNothingWithoutAKey)
{
    addCode("PG001", "ZDTORTE", 0, "ORTFORM");
    addCode("PP005", "ORTFORM", 0, "D ORTSET");
    addCode("PT002", "ORTSET", 1, "kunden");
    addFormFields("ORTSET", "kunden", {"name", "ort"});
    TGDAT_ERF window(QStringList{"ZDT", "ORTE"});
    window.FormActivate();
    EXPECT_EQ(window.KeyList()->EditList().Count(), 0);
    EXPECT_EQ(window.CurrentList(), TGDAT_ERF::kDataListId);
    EXPECT_EQ(caption(window.DataList(), 0), "Anna");
    enter(window, QStringLiteral("Ada"));
    window.SoftKeyPress(11);  // from the data list: writes first
    EXPECT_TRUE(TGDAT_ERF::WriteTrace().contains("Datensatz einfügen"));
    EXPECT_NE(bar(window), message(31)) << bar(window).toStdString();
    EXPECT_TRUE(window.DataChanged());
    EXPECT_EQ(row(1).at(0).toString(), "Anna");
    EXPECT_EQ(appl->selectAll(QStringLiteral("SELECT COUNT(*) FROM kunden")).first().first().toInt(), 3);
}

// ---- Resolution, layout and look --------------------------------------------

TEST_F(DataEntryWindow, ReportsFormsThatCannotBeResolved)
{
    addCode("PG001", "FLD-OHNE", 0, "OHNEFORM");
    addCode("PG001", "FLD-X", 0, "XFORM");
    addCode("PP005", "XFORM", 0, "X KUNDENSET");
    SetDatInputRunner([](TGDAT_ERF &window) { window.SoftKeyPress(4); });
    GParams params;

    {
        auto window = TGDAT_ERF::CreateEmbedded(&this->window);
        window->SetDRW(drw.get());
        window->SetProgPar(QStringLiteral("NIX"));
        window->ShowInput(params);
        EXPECT_EQ(questions, QStringList{"Satz nicht gefunde: PG001 NIX"});
        EXPECT_TRUE(window->DataMode());
        EXPECT_TRUE(window->TableList().isEmpty());
        EXPECT_EQ(window->DataList()->EditList().Count(), 0);
    }
    {
        auto window = TGDAT_ERF::CreateEmbedded(&this->window);
        window->SetDRW(drw.get());
        window->SetProgPar(QStringLiteral("FLD-OHNE"));
        window->ShowInput(params);
        EXPECT_EQ(window->FormName(), "OHNEFORM");
        EXPECT_EQ(bar(*window), "Satz nicht gefunde: PP005 OHNEFORM");
    }
    {
        // Another letter than D or F runs in data mode.
        auto window = TGDAT_ERF::CreateEmbedded(&this->window);
        window->SetDRW(drw.get());
        window->SetProgPar(QStringLiteral("FLD-X"));
        window->ShowInput(params);
        EXPECT_TRUE(window->DataMode());
        EXPECT_EQ(window->TableList(), QStringList{"kunden"});
        EXPECT_EQ(window->KeyList()->EditList().Count(), 1);
    }
    {
        // A name without a row of its own finds the first that begins with it.
        auto window = TGDAT_ERF::CreateEmbedded(&this->window);
        window->SetDRW(drw.get());
        window->SetProgPar(QStringLiteral("FLD-TES"));
        window->ShowInput(params);
        EXPECT_EQ(window->FormName(), "TESTFORM");
        EXPECT_FALSE(window->DataMode());
    }
}

// The table of the set is missing: opening it ends the build in the
// exception handler. The window is activated again (restored from the task
// bar) and must not build its fields a second time; what is typed is taken.
TEST_F(DataEntryWindow, ATableThatCannotBeOpenedLeavesTheFieldsBuiltOnce)
{
    addDataForm(QStringLiteral("fehlt"), {{"NR", "NUM8"}, {"TEXT", "TXT30"}}, 1);
    TGDAT_ERF window(QStringList{"ZDT", "FEHLT"});
    EXPECT_ANY_THROW(window.FormActivate());
    EXPECT_NO_THROW(window.FormActivate());
    EXPECT_EQ(window.KeyList()->EditList().Count(), 1);
    EXPECT_EQ(window.DataList()->EditList().Count(), 1);
    ASSERT_EQ(window.Editor()->InputVirtual(), window.KeyList()->EditList().Items(0));
    enter(window, QStringLiteral("7"));
    EXPECT_EQ(caption(window.KeyList(), 0), "7");
    EXPECT_EQ(window.CurrentList(), TGDAT_ERF::kDataListId);
}

TEST_F(DataEntryWindow, FieldsFillColumnsOfFifteenAndAreAtMostSixtyCharactersWide)
{
    QList<std::pair<QString, QString>> fields;
    QStringList names;
    for (int i = 1; i <= 31; ++i) {
        const QString name = QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0'));
        fields.append({name, i == 31 ? QStringLiteral("TXT80") : QStringLiteral("TXT30")});
        names.append(name.toLower());
    }
    addFields("LANG", fields);
    addFormFields("LANG", "LANG", names);
    addCode("PG001", "FLD-LANG", 0, "LANG");
    addCode("PP005", "LANG", 0, "F");
    SetDatInputRunner([](TGDAT_ERF &window) {
        const GObjectList<GPInputVirtual> &list = window.DataList()->EditList();
        ASSERT_EQ(list.Count(), 31);
        const int left = list.Items(0)->x();
        for (int i = 0; i < 31; ++i) {
            EXPECT_EQ(list.Items(i)->x(), left + (i / 15) * GDSINPList::kColumnOffset) << i;
            EXPECT_EQ(list.Items(i)->ObjNumber(), TGDAT_ERF::kDataListId);
            EXPECT_EQ(list.Items(i)->ItemList(), i);
        }
        const QFont font = list.Items(0)->font();
        EXPECT_EQ(list.Items(0)->width(), EstimateTextWidth(30, font));
        EXPECT_EQ(list.Items(30)->width(), EstimateTextWidth(60, list.Items(30)->font()));
        window.SoftKeyPress(4);
    });
    GParams params;
    EXPECT_EQ(DatInputDialog(&window, drw.get(), nullptr, QStringLiteral("FLD-LANG"), params), 0);
}

struct BoundsCase {
    const char *what;
    QStringList bounds;
    int width;  // 0: as without the key
};

class WindowBounds : public DataEntryWindow, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(WindowBounds, OnlyPositiveBoundsApply)
{
    const BoundsCase &c = GetParam();
    int baseline = 0;
    SetDatInputRunner([&](TGDAT_ERF &window) {
        baseline = window.width();
        window.SoftKeyPress(4);
    });
    writeSection("005000", "FRMLIST", 10, "FRONTEDIT", {"CTL3D=FALSE"});
    GParams params;
    DatInputDialog(&window, drw.get(), nullptr, QStringLiteral("FLD-TEST"), params);

    writeSection("005000", "FRMLIST", 20, "BOUNDS", c.bounds);
    int width = 0;
    QFrame::Shadow shadow = QFrame::Sunken;
    SetDatInputRunner([&](TGDAT_ERF &window) {
        width = window.width();
        shadow = window.DataList()->frameShadow();
        window.SoftKeyPress(4);
    });
    DatInputDialog(&window, drw.get(), nullptr, QStringLiteral("FLD-TEST"), params);
    EXPECT_EQ(width, c.width ? c.width : baseline) << c.what;
    EXPECT_EQ(shadow, QFrame::Plain);  // CTL3D present, whatever its value
}

INSTANTIATE_TEST_SUITE_P(DataEntry, WindowBounds,
                         ::testing::Values(BoundsCase{"a width of 0", {"WIDTH=0"}, 0},
                                           BoundsCase{"a negative width", {"WIDTH=-20"}, 0},
                                           BoundsCase{"a positive width", {"WIDTH=500", "HEIGHT=250"}, 500}));

// The record is written from the texts of all its fields: a number or a
// moment the user did not touch goes back as it was stored, not rounded to
// fifteen digits or to the second.
TEST_F(DataEntryWindow, FieldsNotTouchedKeepTheirStoredValues)
{
    appl->exec(QStringLiteral(
        "CREATE TABLE \"werte\" (\"kdnr\" INTEGER NOT NULL, \"name\" VARCHAR(30), \"preis\" DOUBLE, "
        "\"zeit\" TIMESTAMP, \"gross\" INTEGER, \"port\" VARCHAR(10), \"user_name\" VARCHAR(40), "
        "\"datum_first\" VARCHAR(20), \"datum_change\" VARCHAR(20), PRIMARY KEY (\"kdnr\")) WITHOUT ROWID"));
    addType("DBL", dataentrytest::columns({{1, "NUMERIC"}, {32, " 20"}, {36, "  6"}}));
    addFields("WERTE", {{"KDNR", "NUM8"}, {"NAME", "TXT30"}, {"PREIS", "DBL"}, {"ZEIT", "TXT30"}, {"GROSS", "TXT30"}});
    addCode("PTB14", QStringLiteral("WERTE").leftJustified(20, QLatin1Char(' ')) + QStringLiteral("-000"), 1,
            dataentrytest::columns({{22, "KDNR"}}));
    addCode("PG001", "ZDTWERTE", 0, "WERTFORM");
    addCode("PP005", "WERTFORM", 0, "D WERTESET");
    addCode("PT002", "WERTESET", 1, "werte");
    addFormFields("WERTESET", "werte", {"kdnr", "name", "preis", "zeit", "gross"});

    const struct {
        double preis;
        const char *zeit;
        QChar decimalMark;
    } cases[] = {
        {0.1 + 0.2, "2026-12-31 23:59:59.999", QLatin1Char('.')},
        {123456789.123456789, "1899-12-30 00:00:00.000", QLatin1Char('.')},
        {-1.2345678901234567e-300, "2000-02-29 00:00:00.001", QLatin1Char(',')},
        {1.5, "1900-01-01 12:00:00.000", QLatin1Char(',')},
    };
    const GFormatSettings saved = formatSettings();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zeit);
        formatSettings().decimalMark = c.decimalMark;
        appl->exec(QStringLiteral("DELETE FROM werte"));
        appl->exec(QStringLiteral("INSERT INTO werte (kdnr, name, preis, zeit, gross) VALUES (1, 'x', ?, ?, ?)"),
                   {c.preis, QString::fromLatin1(c.zeit), qint64(9007199254740993LL)});
        auto window = std::make_unique<TGDAT_ERF>(QStringList{"ZDT", "WERTE"});
        window->FormActivate();
        enter(*window, QStringLiteral("1"));
        enter(*window, QStringLiteral("y"));
        window->SoftKeyPress(11);
        EXPECT_EQ(bar(*window), message(31));
        const QVariantList stored =
            appl->selectAll(QStringLiteral("SELECT name, preis, zeit, gross FROM werte")).value(0);
        ASSERT_EQ(stored.size(), 4);
        EXPECT_EQ(stored.at(0).toString(), "y");
        EXPECT_EQ(stored.at(1).toDouble(), c.preis);
        EXPECT_EQ(stored.at(2).toString().toStdString(), c.zeit);
        EXPECT_EQ(stored.at(3).toLongLong(), 9007199254740993LL);
    }
    formatSettings() = saved;
}

TEST_F(DataEntryWindow, TextsWithLeadingBlanksShowAndStayAsStored)
{
    // A key with a leading blank is the key of its own row, not of the row
    // without it; a value not touched keeps its leading blanks when the record is written.
    appl->exec(QStringLiteral("CREATE TABLE \"orte\" (\"code\" VARCHAR(10) NOT NULL, \"name\" VARCHAR(30), "
                              "\"zusatz\" VARCHAR(30), PRIMARY KEY (\"code\")) WITHOUT ROWID"));
    appl->exec(QStringLiteral("INSERT INTO orte VALUES (' x', 'first', '  pad'), ('y', NULL, NULL)"));
    addFields("ORTE", {{"CODE", "TXT30"}, {"NAME", "TXT30"}, {"ZUSATZ", "TXT30"}});
    addCode("PTB14", QStringLiteral("ORTE").leftJustified(20, QLatin1Char(' ')) + QStringLiteral("-000"), 1,
            dataentrytest::columns({{22, "CODE"}}));
    addCode("PVA00", "CODE", 0, "    TEXT");
    addCode("PG001", "ZDTORTE", 0, "ORTFORM");
    addCode("PP005", "ORTFORM", 0, "D ORTSET");
    addCode("PT002", "ORTSET", 1, "orte");
    addFormFields("ORTSET", "orte", {"code", "name", "zusatz"});
    TGDAT_ERF window(QStringList{"ZDT", "ORTE"});
    window.FormActivate();
    EXPECT_EQ(caption(window.KeyList(), 0), " x");
    EXPECT_EQ(caption(window.DataList(), 1), "  pad");
    enter(window, QStringLiteral(" x"));
    EXPECT_FALSE(window.NewRecord());
    enter(window, QStringLiteral("second"));
    window.SoftKeyPress(5);
    EXPECT_EQ(caption(window.KeyList(), 0), "y");
    EXPECT_EQ(caption(window.DataList(), 0), "");  // a Null shows as nothing
    EXPECT_EQ(appl->selectAll(QStringLiteral("SELECT code, name, zusatz FROM orte ORDER BY code")),
              (QList<QVariantList>{{" x", "second", "  pad"}, {"y", QVariant(), QVariant()}}));
}

}  // namespace

// While the field editor moves from field to field no other control of the
// window (such as the memo) gets the focus; only the container it lies on
// holds it for the move.
TEST_F(DataEntryWindow, MovingBetweenFieldsKeepsTheFocusOnTheFieldEditor)
{
    auto window = activeCustomerForm();
    ASSERT_TRUE(window->Editor()->hasFocus());
    QStringList others;
    QObject::connect(qApp, &QApplication::focusChanged, window.get(), [&](QWidget *, QWidget *now) {
        if (now && now != window->Editor() && now->focusPolicy() != Qt::NoFocus)
            others.append(now->metaObject()->className());
    });
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return})
        QTest::keyClick(window->Editor(), key);
    EXPECT_TRUE(window->Editor()->hasFocus());
    EXPECT_TRUE(others.isEmpty()) << others.join(' ').toStdString();
}
