// The data-entry program on its customer form with field help that looks
// values up in a second database of the installation, reached through an
// alias of its own in the alias registry: the value picked in the viewer by
// keys and clicks goes into the field and is saved, the help table stays as
// it was, and a missing alias, table or file loses nothing typed.

#include "dataentryinstallation.h"
#include "gdatasetmodel.h"
#include "gdbgrid.h"
#include "gformatsettings.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "gsoftkey.h"
#include "ginfoshowwin.h"
#include "gprint.h"
#include "otherprogram.h"

#include "platform/os/registryfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>


namespace {


class AliasedFieldHelp : public dataentrytest::DataEntryInstallation {
protected:
    void SetUp() override
    {
        DataEntryInstallation::SetUp();
        // The customer table gets an article number, a discount and a
        // delivery date beside its place.
        for (const char *column : {"\"artnr\" INTEGER", "\"rabatt\" DOUBLE", "\"lief\" DATE"})
            appl->exec(QStringLiteral("ALTER TABLE kunden ADD COLUMN ") + QLatin1String(column));
        appl->invalidateCatalogue();
        addFields("KUNDEN", {{"KDNR", "NUM8"}, {"NAME", "TXT30"}, {"ORT", "TXT30"}, {"NOTIZ", "MEMOT"},
                             {"ARTNR", "NUM8"}, {"RABATT", "NUM82"}, {"LIEF", "DAT10"}});
        addFormFields("KUNDENSET", "kunden", {"kdnr", "name", "ort", "notiz", "artnr", "rabatt", "lief"});

        // The second database, under an alias of its own.
        lagerFile = installation->file(QStringLiteral("daten/lager.sqlite"));
        {
            auto lager = platform::db::Connection::open(lagerFile, true);
            lager->exec(QStringLiteral("CREATE TABLE \"orte\" (\"ort\" VARCHAR(30) NOT NULL, \"plz\" VARCHAR(5), "
                                       "PRIMARY KEY (\"ort\")) WITHOUT ROWID"));
            for (const char *ort : {"Aarau", "Basel", "Genf", "Zug"})
                lager->exec(QStringLiteral("INSERT INTO orte VALUES (?, '1000')"), {QLatin1String(ort)});
            lager->exec(QStringLiteral("CREATE TABLE \"artikel\" (\"artnr\" INTEGER NOT NULL, \"bez\" VARCHAR(30), "
                                       "PRIMARY KEY (\"artnr\")) WITHOUT ROWID"));
            for (int artnr : {7, 42, 130})
                lager->exec(QStringLiteral("INSERT INTO artikel VALUES (?, 'Teil')"), {artnr});
            lager->exec(QStringLiteral("CREATE TABLE \"rabatte\" (\"satz\" DOUBLE NOT NULL, PRIMARY KEY (\"satz\")) "
                                       "WITHOUT ROWID"));
            for (double satz : {2.5, 10.0})
                lager->exec(QStringLiteral("INSERT INTO rabatte VALUES (?)"), {satz});
            lager->exec(QStringLiteral("CREATE TABLE \"termine\" (\"tag\" DATE NOT NULL, PRIMARY KEY (\"tag\")) "
                                       "WITHOUT ROWID"));
            for (const char *tag : {"2024-05-01", "2024-06-15"})
                lager->exec(QStringLiteral("INSERT INTO termine VALUES (?)"), {QLatin1String(tag)});
            lager->exec(QStringLiteral("CREATE TABLE \"leer\" (\"ort\" VARCHAR(30) NOT NULL, PRIMARY KEY (\"ort\")) "
                                       "WITHOUT ROWID"));
        }
        platform::db::Connection::closeUnused();
        addAlias(QStringLiteral("vxalager"), QStringLiteral("X:\\daten\\lager.sqlite"));
        for (const char *table : {"ORTE", "ARTIKEL", "RABATTE", "TERMINE", "LEER"})
            addCode("PTB00", QLatin1String(table), 0, QStringLiteral("vxalager"));

        helpOn("ORT", "orte", "ort");
        helpOn("ARTNR", "artikel", "artnr");
        helpOn("RABATT", "rabatte", "satz");
        helpOn("LIEF", "termine", "tag");

        m_savedViewRunner = SetHlpViewRunner([this](GHLPView &view) {
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            viewsShown.append(view.DataGrid()->DataModel() ? view.DataGrid()->DataModel()->rowCount() : -1);
            if (script)
                script(view);
            if (view.isVisible())
                view.Command(GHLPView::kCmdEsc);
        });
    }
    void TearDown() override
    {
        SetHlpViewRunner(m_savedViewRunner);
        QFile::setPermissions(lagerFile, QFile::ReadOwner | QFile::WriteOwner);
        DataEntryInstallation::TearDown();
    }

    void addAlias(const QString &alias, const QString &path)
    {
        const QString registryFile = installation->file(QStringLiteral("aliases.conf"));
        platform::os::RegistryFile registry = platform::os::RegistryFile::load(registryFile);
        registry.aliases.insert(alias, path);
        registry.saveOver(registryFile);
        platform::os::reloadRegistry();
    }

    // Table help for a field of the customer form, as the administration
    // keeps it: usage "HLP01", master the form's table, section the field.
    void helpOn(const QString &field, const QString &table, const QString &valueField)
    {
        GDSAdmParam store;
        store.SetDRW(drw.get());
        store.UserName = QStringLiteral("ADMIN");
        store.Verwend = QStringLiteral("HLP01");
        store.Master = QStringLiteral("KUNDEN");
        // The running number keys the record beside usage and master.
        static const QStringList fields{"ORT", "ARTNR", "RABATT", "LIEF", "TERMIN", "ZEIT", "SATZ"};
        store.Lfdnr = 10 * (int(fields.indexOf(field)) + 1);
        store.Slave = field;
        store.IniTyp = QStringLiteral("HLPFIELD");
        store.IniValue = QStringList{QStringLiteral("TABLE=") + table, QStringLiteral("FIELD=") + valueField};
        ASSERT_TRUE(store.WriteParamRecord(0)) << G_DB_ERRTEXT.toStdString();
    }

    QByteArray lagerHash() const
    {
        QFile file(lagerFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    // Opens the customer form on a new customer and moves to a data field.
    std::unique_ptr<TGDAT_ERF> newCustomerAt(int dataIndex)
    {
        auto window = activeCustomerForm();
        QTest::keyClicks(window->Editor(), QStringLiteral("77"));
        QTest::keyClick(window->Editor(), Qt::Key_Return);
        EXPECT_EQ(window->CurrentList(), TGDAT_ERF::kDataListId);
        for (int i = 0; i < dataIndex; ++i)
            QTest::keyClick(window->Editor(), Qt::Key_Down);
        EXPECT_EQ(window->CurrentIndex(), dataIndex);
        return window;
    }

    QVariantList saved(int kdnr, const char *fields)
    {
        const auto rows = appl->selectAll(QStringLiteral("SELECT %1 FROM kunden WHERE kdnr = ?").arg(QLatin1String(fields)),
                                          {kdnr});
        return rows.isEmpty() ? QVariantList() : rows.first();
    }

    QString lagerFile;
    QList<int> viewsShown;  // the rows of the data grid of each viewer shown
    std::function<void(GHLPView &)> script;

private:
    GHLPViewRunner m_savedViewRunner;
};

// One user's round: the viewer picks by double click, by Enter after
// moving its cursor past the last row, after typed search and after a
// cancelled call; through the information and print windows and back.
TEST_F(AliasedFieldHelp, PickedValuesGoIntoTheFieldsAndAreSavedAsPicked)
{
    const QByteArray helpBefore = lagerHash();
    int printed = -1;
    const GPrintRunner savedPrint = SetPrintRunner([&](GPrint &window) {
        printed = window.Datas() ? int(window.Datas()->Count()) : -1;
        window.Command(GPrint::kCmdCancel);
    });
    auto window = newCustomerAt(1);  // ORT
    script = [](GHLPView &view) {
        GDBGrid *grid = view.DataGrid();
        const QPoint genf = grid->visualRect(grid->model()->index(2, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, genf);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, genf);
    };
    QTest::keyClick(window->Editor(), Qt::Key_F1);
    EXPECT_EQ(viewsShown, QList<int>{4});
    EXPECT_EQ(window->Editor()->text(), "Genf");
    // Cancelled, and with typed search through the info and print windows.
    script = [](GHLPView &view) { QTest::keyClick(view.DataGrid(), Qt::Key_Escape); };
    QTest::keyClick(window->Editor(), Qt::Key_F1);
    EXPECT_EQ(window->Editor()->text(), "Genf");
    script = [](GHLPView &view) {
        QTest::keyClicks(view.DataGrid(), QStringLiteral("ba"));
        QTest::keyClick(view.DataGrid(), Qt::Key_F12);
        ASSERT_NE(view.InfoWindow(), nullptr);
        view.InfoWindow()->close();
        QTest::keyClick(view.DataGrid(), Qt::Key_F7);
        EXPECT_TRUE(view.isVisible());
        QTest::keyClick(view.DataGrid(), Qt::Key_Return);
    };
    QTest::keyClick(window->Editor(), Qt::Key_F1);
    EXPECT_EQ(printed, 5);  // the heading and the four places
    EXPECT_EQ(window->Editor()->text(), "Basel");
    QTest::keyClick(window->Editor(), Qt::Key_Return);
    EXPECT_NE(bar(*window), message(36));
    ASSERT_EQ(window->CurrentIndex(), 2);
    QTest::keyClick(window->Editor(), Qt::Key_Down);  // ARTNR: one down
    script = [](GHLPView &view) {
        QTest::keyClick(view.DataGrid(), Qt::Key_Down);
        QTest::keyClick(view.DataGrid(), Qt::Key_Return);
    };
    QTest::keyClick(window->Editor(), Qt::Key_F1);
    QTest::keyClick(window->Editor(), Qt::Key_Return);
    script = [](GHLPView &view) {  // RABATT: past the end
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(view.DataGrid(), Qt::Key_Down);
        QTest::keyClick(view.DataGrid(), Qt::Key_Return);
    };
    QTest::keyClick(window->Editor(), Qt::Key_F1);
    QTest::keyClick(window->Editor(), Qt::Key_Return);
    QTest::keyClick(window->Editor(), Qt::Key_F11);
    SetPrintRunner(savedPrint);
    EXPECT_EQ(bar(*window), message(31));
    EXPECT_EQ(viewsShown.size(), 5);
    EXPECT_EQ(saved(77, "ort, artnr, rabatt"), (QVariantList{"Basel", 42, 10.0}));
    window.reset();
    platform::db::Connection::closeUnused();
    EXPECT_EQ(lagerHash(), helpBefore);
}

// A date picked from its help table reads as the window shows dates read
// from the table, passes its check and is saved as that date; shown again,
// it passes the check once more.
TEST_F(AliasedFieldHelp, APickedDateReadsAsTheWindowShowsDatesAndPassesItsCheck)
{
    auto window = newCustomerAt(5);  // LIEF
    script = [](GHLPView &view) {
        QTest::keyClick(view.DataGrid(), Qt::Key_Down);
        QTest::keyClick(view.DataGrid(), Qt::Key_Return);
    };
    QTest::keyClick(window->Editor(), Qt::Key_F1);
    EXPECT_EQ(window->Editor()->text(), "15.06.2024");
    QTest::keyClick(window->Editor(), Qt::Key_Return);
    EXPECT_NE(bar(*window), message(36));
    EXPECT_EQ(window->CurrentIndex(), 0);
    QTest::keyClick(window->Editor(), Qt::Key_F11);
    EXPECT_EQ(bar(*window), message(31));
    EXPECT_EQ(saved(77, "lief"), QVariantList{"2024-06-15"});
}

// A saved date shown again passes the check of its help table on Enter.
TEST_F(AliasedFieldHelp, AStoredDateShownAgainPassesItsCheck)
{
    appl->exec(QStringLiteral("UPDATE kunden SET lief = '2024-05-01' WHERE kdnr = 1"));
    auto window = activeCustomerForm();
    QTest::keyClick(window->Editor(), Qt::Key_F11);  // into the data of the first customer
    ASSERT_EQ(window->CurrentList(), TGDAT_ERF::kDataListId);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(window->Editor(), Qt::Key_Down);
    ASSERT_EQ(window->CurrentIndex(), 5);
    EXPECT_EQ(window->Editor()->text(), "01.05.2024");
    QTest::keyClick(window->Editor(), Qt::Key_Return);
    EXPECT_NE(bar(*window), message(36));
    EXPECT_EQ(window->CurrentIndex(), 0);
}

// The customer form with a moment, a time and a real number
// beside its fields, each with a help table of that kind of value.
class PickedKinds : public AliasedFieldHelp {
protected:
    void SetUp() override
    {
        AliasedFieldHelp::SetUp();
        const char *columns[][3] = {
            {"termin", "TIMESTAMP", "momente"}, {"zeit", "TIME", "zeiten"}, {"satz", "DOUBLE", "saetze"}};
        addType("DBL", dataentrytest::columns({{1, "NUMERIC"}, {32, " 20"}, {36, "  6"}}));
        auto lager = platform::db::Connection::open(lagerFile, true);
        for (int i = 0; i < 3; ++i) {
            const QString name = QLatin1String(columns[i][0]);
            const QString type = QLatin1String(columns[i][1]);
            const QString table = QLatin1String(columns[i][2]);
            appl->exec(QStringLiteral("ALTER TABLE kunden ADD COLUMN \"%1\" %2").arg(name, type));
            addCode("PTB12", "KUNDEN", 8 + i,
                    dataentrytest::columns({{1, name.toUpper()}, {32, name == "satz" ? "DBL" : "TXT30"}}));
            writeSection("005000", "KUNDENSET", (8 + i) * 10, "FIELD",
                         {QStringLiteral("TABLE=kunden"), QStringLiteral("FIELDNAME=") + name});
            lager->exec(QStringLiteral("CREATE TABLE \"%1\" (\"wert\" %2 NOT NULL, PRIMARY KEY (\"wert\")) "
                                       "WITHOUT ROWID").arg(table, type));
            addCode("PTB00", table.toUpper(), 0, QStringLiteral("vxalager"));
            helpOn(name.toUpper(), table, QStringLiteral("wert"));
        }
        appl->invalidateCatalogue();
        lager->exec(QStringLiteral("INSERT INTO momente VALUES ('2024-05-01 10:30:00.250'), ('2024-05-02 00:00:00.000')"));
        lager->exec(QStringLiteral("INSERT INTO zeiten VALUES ('08:15:00.000'), ('10:30:00.250')"));
        lager->exec(QStringLiteral("INSERT INTO saetze VALUES (?), (?)"), {0.1, 0.1 + 0.2});
        lager.reset();
        platform::db::Connection::closeUnused();
    }

    // Moves the editor down the data fields to the one at that index.
    static void toDataField(TGDAT_ERF &window, int index)
    {
        for (int i = window.CurrentIndex(); i < index; ++i)
            QTest::keyClick(window.Editor(), Qt::Key_Down);
    }
};

// A value of each kind picked from its help reads as the window shows such a
// value read from its table, passes its check on Enter and is saved as it
// was in the help table; the saved value shown again passes the check too.
TEST_F(PickedKinds, APickedValueOfEachKindPassesItsCheckAndIsSavedAsPicked)
{
    const struct {
        int index;
        int downs;  // the row of the help table picked
        QChar decimalMark;
        const char *shown;
        const char *column;
        QVariant stored;  // read back by SQL
    } cases[] = {
        {6, 0, QLatin1Char('.'), "01.05.2024 10:30:00.250", "termin", "2024-05-01 10:30:00.250"},
        {6, 1, QLatin1Char('.'), "02.05.2024", "termin", "2024-05-02 00:00:00.000"},
        {7, 1, QLatin1Char('.'), "10:30:00.250", "zeit", "10:30:00.250"},
        {7, 0, QLatin1Char('.'), "08:15:00", "zeit", "08:15:00.000"},
        {8, 1, QLatin1Char(','), "0,30000000000000004", "satz", 0.1 + 0.2},
        {8, 1, QLatin1Char('.'), "0.30000000000000004", "satz", 0.1 + 0.2},
        {8, 0, QLatin1Char(','), "0,1", "satz", 0.1},
    };
    const GFormatSettings savedFormat = formatSettings();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        formatSettings().decimalMark = c.decimalMark;
        appl->exec(QStringLiteral("DELETE FROM kunden WHERE kdnr = 77"));
        auto window = newCustomerAt(0);
        toDataField(*window, c.index);
        ASSERT_EQ(window->CurrentIndex(), c.index);
        const int downs = c.downs;
        script = [downs](GHLPView &view) {
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(view.DataGrid(), Qt::Key_Down);
            QTest::keyClick(view.DataGrid(), Qt::Key_Return);
        };
        QTest::keyClick(window->Editor(), Qt::Key_F1);
        EXPECT_EQ(window->Editor()->text(), c.shown);
        QTest::keyClick(window->Editor(), Qt::Key_Return);
        EXPECT_NE(bar(*window), message(36));
        EXPECT_NE(window->CurrentIndex(), c.index);
        QTest::keyClick(window->Editor(), Qt::Key_F11);
        EXPECT_EQ(bar(*window), message(31));
        EXPECT_EQ(saved(77, c.column), QVariantList{c.stored});

        // Shown again from the table, the value passes its check once more.
        window = activeCustomerForm();
        enter(*window, QStringLiteral("77"));
        ASSERT_EQ(window->CurrentList(), TGDAT_ERF::kDataListId);
        toDataField(*window, c.index);
        EXPECT_EQ(window->Editor()->text(), c.shown);
        QTest::keyClick(window->Editor(), Qt::Key_Return);
        EXPECT_NE(bar(*window), message(36));
        EXPECT_NE(window->CurrentIndex(), c.index);
    }
    formatSettings() = savedFormat;
}

// What goes wrong on the way to the help table is said, and what the user
// typed stays in the field and is saved as typed.
TEST_F(AliasedFieldHelp, AMissingAliasTableOrFileLosesNothingTyped)
{
    struct Case {
        const char *name;
        std::function<void()> prepare;
        QStringList said;  // the message windows shown
        int rows;          // of the grid shown
    };
    const QString file = lagerFile;
    const std::vector<Case> cases = {
        {"empty table", [&] { helpOn("ORT", "leer", "ort"); }, {}, 0},
        {"alias not in the registry", [&] { addCode("PTB00", "ORTE", 0, "vxafehlt"); },
         {"Unknown alias: vxafehlt"}, 0},
        {"table without alias", [&] { sys->exec("DELETE FROM gtab000 WHERE tab = 'PTB00' AND tab_arg = 'ORTE'"); },
         {"M34", "Unknown alias: "}, 0},
        {"table missing", [&] { helpOn("ORT", "fehlt", "ort"); addCode("PTB00", "FEHLT", 0, "vxalager"); },
         {"Table does not exist: fehlt"}, 0},
        {"file gone", [&] { QFile::rename(file, file + ".weg"); },
         {"Database file does not exist: " + file}, 0},
        {"file read-only", [&] { QFile::setPermissions(file, QFile::ReadOwner); }, {}, 4},
        {"read-only with a rollback journal", [&] {
             runAsOtherProgram(file, "PRAGMA journal_mode=DELETE");
             QFile::setPermissions(file, QFile::ReadOwner);
         }, {}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::db::Connection::closeUnused();
        c.prepare();
        viewsShown.clear();
        questions.clear();
        script = [](GHLPView &view) { QTest::keyClick(view.DataGrid(), Qt::Key_Escape); };
        {
            auto window = newCustomerAt(1);
            window->Editor()->selectAll();
            QTest::keyClicks(window->Editor(), QStringLiteral("Sitten"));
            QTest::keyClick(window->Editor(), Qt::Key_F1);
            EXPECT_EQ(viewsShown, QList<int>{c.rows});
            EXPECT_EQ(questions, c.said);
            EXPECT_EQ(window->Editor()->text(), "Sitten");
            QTest::keyClick(window->Editor(), Qt::Key_Return);
            QTest::keyClick(window->Editor(), Qt::Key_F11);
            EXPECT_EQ(bar(*window), message(31));
        }
        EXPECT_EQ(saved(77, "ort"), QVariantList{"Sitten"});
        EXPECT_FALSE(QFile::exists(file) && QFileInfo(file).size() == 0);  // no empty database made

        appl->exec(QStringLiteral("DELETE FROM kunden WHERE kdnr = 77"));
        platform::db::Connection::closeUnused();
        if (QFile::exists(file + ".weg"))
            QFile::rename(file + ".weg", file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        addCode("PTB00", "ORTE", 0, QStringLiteral("vxalager"));
        helpOn("ORT", "orte", "ort");
    }
}

// Another program on the same alias: each sees the rows the other saved.
TEST_F(AliasedFieldHelp, AnotherProgramOnTheAliasSeesTheSavedRowsAndTheirsAreSeen)
{
    auto window = newCustomerAt(1);
    script = [](GHLPView &view) { QTest::keyClick(view.DataGrid(), Qt::Key_Return); };
    QTest::keyClick(window->Editor(), Qt::Key_F1);
    QTest::keyClick(window->Editor(), Qt::Key_Return);
    QTest::keyClick(window->Editor(), Qt::Key_F11);
    ASSERT_EQ(bar(*window), message(31));
    const QString applFile = installation->file(QStringLiteral("daten/appl.sqlite"));
    // The other program copies the saved row under a key of its own: it
    // finds the row, or it adds none.
    runAsOtherProgram(applFile, "INSERT INTO kunden (kdnr, name, ort) SELECT 90, 'Andere', ort FROM kunden "
                                "WHERE kdnr = 77 AND ort = 'Aarau'");
    QTest::keyClick(window->Editor(), Qt::Key_F11);  // back to the key
    QTest::keyClick(window->Editor(), Qt::Key_F5);
    EXPECT_EQ(caption(window->KeyList(), 0), "90");
    EXPECT_EQ(caption(window->DataList(), 1), "Aarau");
}

// A form whose table the application database lacks: opening it fails
// when the window comes up; shown again (restored from an icon), the window
// keeps the fields it built instead of building them a second time.
TEST_F(AliasedFieldHelp, AWindowWhoseTableIsMissingBuildsItsFieldsOnce)
{
    addCode("PT002", "KUNDENSET", 1, "fehlt");
    QStringList failures;
    // What the application's exception handler gets.
    const auto pump = [&failures] {
        for (int i = 0; i < 3; ++i) {
            try {
                QCoreApplication::processEvents();
            } catch (const std::exception &e) {
                failures.append(QString::fromUtf8(e.what()));
            }
        }
    };
    TGDAT_ERF window(QStringList{"ZDT", "KUNDEN"});
    window.show();
    pump();
    EXPECT_EQ(failures, QStringList{"Table does not exist: fehlt"});
    EXPECT_EQ(window.KeyList()->EditList().Count(), 1);
    EXPECT_EQ(window.DataList()->EditList().Count(), 6);
    window.hide();
    window.show();
    pump();
    EXPECT_EQ(window.KeyList()->EditList().Count(), 1);
    EXPECT_EQ(window.DataList()->EditList().Count(), 6);
    EXPECT_EQ(failures.size(), 1);
}

}  // namespace
