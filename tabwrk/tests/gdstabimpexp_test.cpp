// Parameter tables exported to and imported from exchange files, through
// the table editor's "DUMP" and "LOAD".

#include "tabwrkfixture.h"

#include "filesizelimit.h"
#include "tempdir.h"

#include "gdsmvonbis.h"
#include "gdstabimpexp.h"
#include "gmrkvonbis.h"
#include "gdsinplist.h"
#include "gparams.h"
#include "tgdat_erf.h"
#include "ubasini.h"

#include "platform/os/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <tuple>

namespace {

class TableExchange : public TabwrkFixture {
protected:
    void SetUp() override
    {
        TabwrkFixture::SetUp();
        m_savedRange = SetVonBisRunner([this](GVonBis &dialog) {
            ++rangeRuns;
            if (rangeScript)
                rangeScript(dialog);
            else
                dialog.Command(rangeCancel ? GVonBis::kCmdCancel : GVonBis::kCmdExecute);
        });
        database(kAppl)->exec(QStringLiteral(
            "INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\", \"funktion\") VALUES "
            "('AB001', 'K1', 1, 'eins mit Blanks'), ('AB001', 'K1', 2, 'zwei'), ('AB002', 'K1', 1, 'drei')"));
        open(kAppl, QStringLiteral("atab000"));
        QDir().mkpath(directory());
        window->SetExchangeDialog([this](QWidget *, GDRW *, GVARDefinition *, const QString &setName,
                                         GParams &params) {
            GParam *param = nullptr;
            params.FindParam(QStringLiteral("FILENAME"), QString(), param);
            proposed.append(param ? param->Value.toString() : QString());
            forms.append(setName);
            if (typed.isEmpty())
                return 0;  // cancelled
            const QString name = typed.takeFirst();
            if (param)
                param->Value = name;
            return 1;
        });
    }
    void TearDown() override
    {
        SetVonBisRunner(m_savedRange);
        TabwrkFixture::TearDown();
    }

    QString directory() const { return platform::os::nativePath(G_PATH_LOCAL + QStringLiteral("tmp\\")); }
    QString file(const QString &name) const { return directory() + name; }
    QStringList lines(const QString &name) const
    {
        QFile f(file(name));
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<missing>")};
        QStringList out = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        if (out.size() == 1)
            out = out.first().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return out;
    }
    void markAB001()
    {
        window->GEDSetCursor(QStringLiteral("AB001;K1;1"));
        window->Record_Mark_Von();
        window->GEDSetCursor(QStringLiteral("AB001;K1;2"));
        window->Record_Mark_Bis();
    }
    int rows(const QString &where)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\" WHERE ") + where, kAppl);
    }

    const QString kAppl = QStringLiteral("vxadaten");
    QStringList typed;  // the names the user confirms, one per dialog
    QStringList proposed;
    QStringList forms;
    int rangeRuns = 0;
    bool rangeCancel = false;

private:
    GVonBisRunner m_savedRange;
};

TEST_F(TableExchange, ExportWritesTheHeaderAndTheMarkedRows)
{
    markAB001();
    const QString name = QStringLiteral("atab000-") + G_PORT;
    typed = {name + QStringLiteral("!")};
    window->GSoftkey1SoftKeyPress(25);
    EXPECT_EQ(rangeRuns, 1);
    EXPECT_EQ(proposed, QStringList{name + QStringLiteral("!")});
    EXPECT_EQ(forms, QStringList{GDSTabImpExp::kFormName});
    const QStringList written = lines(name);
    ASSERT_EQ(written.size(), 3) << written.join('|').toStdString() << " / " << shownTexts.join('|').toStdString()
                                 << " / " << testUi()->messageTexts().join('|').toStdString();
    EXPECT_EQ(written.at(0), "tab;tab_arg;lfdnr;funktion");
    EXPECT_TRUE(written.at(1).startsWith(QStringLiteral("AB001;K1;1;"))) << written.at(1).toStdString();
    EXPECT_TRUE(written.at(2).startsWith(QStringLiteral("AB001;K1;2;zwei"))) << written.at(2).toStdString();
    EXPECT_FALSE(G_DBG_APLOPTION);
}

TEST_F(TableExchange, ExportWithoutBangAppendsToAnExistingFile)
{
    markAB001();
    QFile existing(file(QStringLiteral("keep.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("tab;tab_arg;lfdnr;funktion\r\nZZ001;A;1;alt\r\n");
    existing.close();
    // A name that names no file is asked again.
    typed = {QStringLiteral("missing.txt"), QStringLiteral("keep.txt")};
    window->GSoftkey1SoftKeyPress(25);
    EXPECT_EQ(proposed.size(), 2);
    ASSERT_EQ(shownTexts.size(), 1);
    EXPECT_TRUE(shownTexts.first().startsWith(QStringLiteral("Datei ")));
    EXPECT_TRUE(shownTexts.first().endsWith(QStringLiteral("missing.txt nicht gefunden")));
    const QStringList written = lines(QStringLiteral("keep.txt"));
    ASSERT_EQ(written.size(), 4) << written.join('|').toStdString();
    EXPECT_EQ(written.count(QStringLiteral("tab;tab_arg;lfdnr;funktion")), 1);
    EXPECT_EQ(written.at(1), "ZZ001;A;1;alt");
}

TEST_F(TableExchange, CancelledDialogsWriteNothing)
{
    markAB001();
    rangeCancel = true;
    window->GSoftkey1SoftKeyPress(25);
    EXPECT_TRUE(proposed.isEmpty());
    rangeCancel = false;
    typed.clear();  // the file-name dialog is cancelled
    window->GSoftkey1SoftKeyPress(25);
    EXPECT_EQ(proposed.size(), 1);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("atab000-") + G_PORT)));
}

// Without marks the range dialog still asks for the table's key fields, and
// the range typed into it is exported.
TEST_F(TableExchange, AnExportWithoutMarksExportsTheRangeTypedIntoTheDialog)
{
    int keyColumns = -1;
    rangeScript = [&](GVonBis &dialog) {
        keyColumns = dialog.KeyColumns();
        for (const auto &[row, column, text] :
             {std::tuple{GVonBis::kRowVon, 1, QStringLiteral("AB001")}, std::tuple{GVonBis::kRowBis, 1, QStringLiteral("AB001")},
              std::tuple{GVonBis::kRowBis, 2, QStringLiteral("ZZ")}}) {
            if (dialog.KeyColumns() < column)
                break;
            dialog.SetCurrent(row, column);
            dialog.Edit()->setText(text);
            dialog.Command(GVonBis::kCmdEnter);
        }
        dialog.Command(GVonBis::kCmdExecute);
    };
    const QString name = QStringLiteral("atab000-") + G_PORT;
    typed = {name + QStringLiteral("!")};
    window->GSoftkey1SoftKeyPress(25);
    EXPECT_EQ(keyColumns, 3);  // tab, tab_arg, lfdnr
    const QStringList written = lines(name);
    ASSERT_EQ(written.size(), 3) << written.join('|').toStdString();
    EXPECT_TRUE(written.at(1).startsWith(QStringLiteral("AB001;K1;1;"))) << written.at(1).toStdString();
    EXPECT_TRUE(written.at(2).startsWith(QStringLiteral("AB001;K1;2;zwei"))) << written.at(2).toStdString();
    // The window marks hold that range now, and the strip shows them.
    for (int kind : {0, 1}) {
        const MarkValues &values = kind == 0 ? window->Marks().MVon : window->Marks().MBis;
        ASSERT_EQ(values.Count(), 3) << kind;
        for (int i = 0; i < values.Count(); ++i) {
            const QLabel *label = window->MarkLabel(kind, i + 1);
            ASSERT_NE(label, nullptr) << kind << " " << i;
            EXPECT_EQ(label->text(), values.GetValue(i).toString()) << kind << " " << i;
        }
    }
    EXPECT_EQ(window->MarkLabel(0, 1)->text(), "AB001");
    EXPECT_EQ(window->MarkLabel(1, 2)->text(), "ZZ");
}

TEST_F(TableExchange, ImportReadsTheFileIntoTheTable)
{
    const QString name = QStringLiteral("atab000-") + G_PORT;
    QFile f(file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("tab;tab_arg;lfdnr;funktion\r\nCD001;X;1;neu eins\r\nCD001;X;2;neu zwei\r\n");
    f.close();
    typed = {name};
    window->GSoftkey1SoftKeyPress(26);
    EXPECT_EQ(proposed, QStringList{name});
    EXPECT_EQ(rows(QStringLiteral("\"tab\" = 'CD001'")), 2);
    EXPECT_EQ(database(kAppl)
                  ->selectAll(QStringLiteral("SELECT \"funktion\" FROM \"atab000\" WHERE \"tab\" = 'CD001' AND "
                                             "\"lfdnr\" = 2"))
                  .value(0)
                  .value(0)
                  .toString(),
              "neu zwei");
    EXPECT_FALSE(G_DBG_APLOPTION);
}

TEST_F(TableExchange, ImportOfAMissingFileAsksAgainUntilCancelled)
{
    typed = {QStringLiteral("atab000-") + G_PORT};
    window->GSoftkey1SoftKeyPress(26);
    EXPECT_EQ(proposed.size(), 2);  // asked again, then cancelled
    EXPECT_EQ(shownTexts.size(), 1);
    EXPECT_EQ(rows(QStringLiteral("1 = 1")), 3);
}

TEST_F(TableExchange, ExportAndImportCarryATableThroughAFile)
{
    GDSTabImpExp exchange(window.get());
    exchange.SetDRW(window->DRW());
    GMRKVonBis marks;
    marks.SetDRW(window->DRW());
    marks.Search.SetSearch(seAct00, 0, 1, 1, 5, 0);
    marks.InitMarks(0);
    marks.MVon.PutValue(0, QStringLiteral("AB001"));
    marks.MVon.PutValue(1, QStringLiteral(" "));
    marks.MVon.PutValue(2, 0);
    marks.MBis.PutValue(0, QStringLiteral("AB002"));
    marks.MBis.PutValue(1, QStringLiteral("\u00FC\u00FC"));
    marks.MBis.PutValue(2, 99);
    exchange.ExportTable(kAppl, QStringLiteral("atab000"), true, marks, QStringLiteral("carry!"));
    ASSERT_EQ(lines(QStringLiteral("carry")).size(), 4);
    database(kAppl)->exec(QStringLiteral("DELETE FROM \"atab000\""));
    exchange.ImportTable(QStringLiteral("carry"), kAppl, QStringLiteral("atab000"), true);
    EXPECT_EQ(rows(QStringLiteral("1 = 1")), 3);
    EXPECT_EQ(database(kAppl)
                  ->selectAll(QStringLiteral("SELECT \"funktion\" FROM \"atab000\" WHERE \"tab\" = 'AB001' AND "
                                             "\"lfdnr\" = 1"))
                  .value(0)
                  .value(0)
                  .toString(),
              "eins mit Blanks");
}

// An export that asks for a new file ("!") but cannot write it out keeps
// the file there was, whole, and says why; no half-written file is left.
TEST_F(TableExchange, AnExportThatCannotBeWrittenOutKeepsTheOldFile)
{
    markAB001();
    const QByteArray old = "tab;tab_arg;lfdnr;funktion\r\nZZ001;A;1;alt\r\n";
    for (const bool existing : {true, false}) {
        const QString name = QStringLiteral("atab000-") + G_PORT;
        QFile::remove(file(name));
        if (existing) {
            QFile f(file(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        testUi()->clear();
        typed = {name + QStringLiteral("!")};
        {
            // Room for the header line, not for the rows.
            const FileSizeLimit full(40);
            window->GSoftkey1SoftKeyPress(25);
        }
        QFile f(file(name));
        if (existing) {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), old);
        } else {
            EXPECT_FALSE(f.exists());
        }
        EXPECT_EQ(QDir(directory()).entryList(QDir::Files), existing ? QStringList{name} : QStringList{})
            << existing;
        EXPECT_TRUE(testUi()->messageTexts().join('|').contains(QStringLiteral("39")))
            << testUi()->messageTexts().join('|').toStdString();
    }
}

// The bar of the first row lets the window's events through: the user
// closes the table editor then, and the file there was stays as it was.
TEST_F(TableExchange, AnExportStoppedByClosingTheWindowKeepsTheOldFile)
{
    markAB001();
    const QByteArray old = "tab;tab_arg;lfdnr;funktion\r\nZZ001;A;1;alt\r\n";
    const QString name = QStringLiteral("atab000-") + G_PORT;
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    window->show();
    window->SetExchangeDialog([this, name](QWidget *, GDRW *, GVARDefinition *, const QString &, GParams &params) {
        GParam *param = nullptr;
        if (params.FindParam(QStringLiteral("FILENAME"), QString(), param) && param)
            param->Value = name + QStringLiteral("!");
        QTimer::singleShot(0, window.get(), [this] { window->close(); });
        return 1;
    });
    window->GSoftkey1SoftKeyPress(25);
    QFile f(file(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    EXPECT_EQ(QDir(directory()).entryList(QDir::Files), QStringList{name});
}

// Two table editors export to one file name at once: two users, whose
// instances are both numbered 0001, are offered the same name. The second
// export runs while the first one's bar lets events through. Each writes a
// part file of its own, so the file is one export whole, the other export
// is not mixed into it, and no part file stays behind.
TEST_F(TableExchange, TwoExportsToOneNameAtOnceLeaveOneWholeExport)
{
    markAB001();
    const QString name = QStringLiteral("atab000-0001");
    auto other = std::make_unique<TGTabwrk>();
    other->EdtiAlias()->SetCaption(kAppl);
    other->EdtiTable()->SetCaption(QStringLiteral("atab000"));
    other->FormActivate();
    other->GEDSetCursor(QStringLiteral("AB002;K1;1"));
    other->Record_Mark_Von();
    other->Record_Mark_Bis();
    const auto offerName = [name](GParams &params) {
        GParam *param = nullptr;
        if (params.FindParam(QStringLiteral("FILENAME"), QString(), param) && param)
            param->Value = name + QStringLiteral("!");
        return 1;
    };
    other->SetExchangeDialog(
        [&](QWidget *, GDRW *, GVARDefinition *, const QString &, GParams &params) { return offerName(params); });
    window->show();
    other->show();
    window->SetExchangeDialog([&](QWidget *, GDRW *, GVARDefinition *, const QString &, GParams &params) {
        QTimer::singleShot(0, other.get(), [&] { other->GSoftkey1SoftKeyPress(25); });
        return offerName(params);
    });
    window->GSoftkey1SoftKeyPress(25);

    const QStringList written = lines(name);
    QStringList keys;
    for (const QString &line : written)
        keys.append(line.section(QLatin1Char(';'), 0, 2));
    const QStringList first{"tab;tab_arg;lfdnr", "AB001;K1;1", "AB001;K1;2"};
    const QStringList second{"tab;tab_arg;lfdnr", "AB002;K1;1"};
    EXPECT_TRUE(keys == first || keys == second) << written.join('|').toStdString();
    EXPECT_EQ(QDir(directory()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    EXPECT_EQ(testUi()->messageTexts(), QStringList()) << testUi()->messageTexts().join('|').toStdString();
    other.reset();
}

// An export file that is a link to a file kept elsewhere stays that link:
// the new file replaces the one it names, which keeps its rights.
TEST_F(TableExchange, AnExportIntoALinkWritesTheFileItNames)
{
    markAB001();
    TestDir elsewhere;
    const QString shared = elsewhere.write(QStringLiteral("shared.txt"), "old\r\n");
    const QFile::Permissions rights = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(shared, rights));
    const QString name = QStringLiteral("atab000-") + G_PORT;
    QDir().mkpath(directory());
    QFile::remove(file(name));
    ASSERT_TRUE(QFile::link(shared, file(name)));
    typed = {name + QStringLiteral("!")};
    window->GSoftkey1SoftKeyPress(25);
    EXPECT_TRUE(QFileInfo(file(name)).isSymLink());
    EXPECT_EQ(lines(name).size(), 3) << lines(name).join('|').toStdString();
    // Without the user flags, which repeat the owner's.
    EXPECT_EQ(QFile::permissions(shared) & ~QFile::Permissions(0x0F00), rights);
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"shared.txt"});
    QFile::remove(file(name));
}

TEST_F(TableExchange, AValueHoldingTheSeparatorIsNotWrittenIntoTheFile)
{
    database(kAppl)->exec(QStringLiteral("UPDATE \"atab000\" SET \"funktion\" = 'a;b' WHERE \"lfdnr\" = 2"));
    markAB001();
    const QString name = QStringLiteral("atab000-") + G_PORT;
    typed = {name + QStringLiteral("!")};
    window->GSoftkey1SoftKeyPress(25);
    const QStringList written = lines(name);
    EXPECT_FALSE(written.join('|').contains(QStringLiteral("a;b"))) << written.join('|').toStdString();
    EXPECT_TRUE(testUi()->messageTexts().join('|').contains(InLanguage("Trenner", "separator")))
        << testUi()->messageTexts().join('|').toStdString();
}

TEST_F(TableExchange, TheInputDialogAsksForTheFileName)
{
    // The medium's form of the name: one text field FILENAME.
    GDSTabImpExp exchange(window.get());
    exchange.SetDRW(window->DRW());
    QString shown;
    SetDatInputRunner([&](TGDAT_ERF &dialog) {
        ASSERT_GE(dialog.DataList()->EditList().Count(), 1);
        GPInputVirtual *field = dialog.DataList()->EditList().Items(0);
        shown = field->Caption();
        field->SetCaption(QStringLiteral("edited!"));
        dialog.SoftKeyPress(11);
    });
    QString name = QStringLiteral("atab000-0001!");
    EXPECT_EQ(exchange.AskFileName(name), 1);
    SetDatInputRunner({});
    EXPECT_EQ(shown, "atab000-0001!");
    EXPECT_EQ(name, "edited!");
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

}  // namespace

// A new installation has no exchange directory yet: the first export makes
// it and writes its file there, as the later ones do.
// DUMP and LOAD through the medium's own file-name form, as on the demo
// installation: the field is labelled in the user's language.
TEST_F(TableExchange, DumpAndLoadAskForTheFileNameThroughTheMediumsForm)
{
    const struct {
        const char *language;
        const char *label;
    } cases[] = {{"00", "Dateiname"}, {"01", "File name"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        installation.setLanguage(QString::fromLatin1(c.language));
        open(kAppl, QStringLiteral("atab000"));
        window->SetExchangeDialog({});
        ASSERT_EQ(G_LANGUAGE, QString::fromLatin1(c.language));
        const QString name = QStringLiteral("demo-") + QString::fromLatin1(c.language);
        QStringList labels;
        QString typedName;
        SetDatInputRunner([&](TGDAT_ERF &dialog) {
            EXPECT_EQ(dialog.ProgPar(), QStringLiteral("FLD-TABEXCHANGE"));
            ASSERT_EQ(dialog.DataList()->EditList().Count(), 1);
            GPInputVirtual *field = dialog.DataList()->EditList().Items(0);
            labels.append(field->GetDscCaption());
            field->SetCaption(typedName);
            dialog.SoftKeyPress(11);
        });
        markAB001();
        typedName = name + QStringLiteral("!");
        window->GSoftkey1SoftKeyPress(25);
        EXPECT_EQ(lines(name).size(), 3) << lines(name).join('|').toStdString();
        database(kAppl)->exec(QStringLiteral("DELETE FROM \"atab000\" WHERE \"tab\" = 'AB001'"));
        typedName = name;
        window->GSoftkey1SoftKeyPress(26);
        SetDatInputRunner({});
        EXPECT_EQ(rows(QStringLiteral("\"tab\" = 'AB001'")), 2);
        EXPECT_EQ(labels, (QStringList{QString::fromLatin1(c.label), QString::fromLatin1(c.label)}));
        QFile::remove(file(name));
    }
    EXPECT_EQ(testUi()->messageTexts(), QStringList()) << testUi()->messageTexts().join('|').toStdString();
}

TEST_F(TableExchange, TheFirstExportOfANewInstallationMakesTheExchangeDirectory)
{
    ASSERT_TRUE(QDir(directory()).removeRecursively());
    markAB001();
    const QString name = QStringLiteral("atab000-") + G_PORT;
    typed = {name + QStringLiteral("!")};
    window->GSoftkey1SoftKeyPress(25);
    const QStringList written = lines(name);
    ASSERT_EQ(written.size(), 3) << written.join('|').toStdString() << " / "
                                 << testUi()->messageTexts().join('|').toStdString();
    EXPECT_EQ(written.at(0), "tab;tab_arg;lfdnr;funktion");
}
