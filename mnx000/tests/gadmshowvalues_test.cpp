// The value editor of the administration window on the medium's parameter
// table: a record shown as fields of its INI type, moving between fields,
// writing back, new sections with their running numbers, and deleting.

#include "admtest.h"

#include "gadmlist.h"
#include "gadmshowvalues.h"
#include "gdatagrid.h"
#include "gdsinplist.h"
#include "ginputreal.h"
#include "gpinputvirtual.h"
#include "grichedit.h"
#include "tgdat_erf.h"

#include <QDir>
#include <QTest>

#include <utility>

namespace {

using admtest::Row;

class ValueEditor : public admtest::AdmInstallation {
protected:
    void SetUp() override
    {
        AdmInstallation::SetUp();
        addRows({{"ADMIN", "000001", "IPTEST", 20, "FIRST", "MNXNAME=Erster|PROGNAME=tabwrk.exe|PRGNR="},
                 {"ADMIN", "000001", "IPTEST", 40, "SECOND", "MNXNAME=Zweiter|PROGNAME=zdt000.exe"},
                 {"ADMIN", "000001", "IPTEST", 60, "THIRD", "MNXNAME=Dritter"},
                 {"ADMIN", "000001", "IPOTHER", 10, "KEEP", "MNXNAME=Bleibt"}});
        tree = std::make_unique<GAdmTreeView>();
        master = path(*tree, "ADMIN", "000001", "IPTEST");
        first = section(*tree, master, "FIRST", 20);
        second = section(*tree, master, "SECOND", 40);
        third = section(*tree, master, "THIRD", 60);
        editor = valueEditor();
    }

    void TearDown() override
    {
        editor.reset();
        tree.reset();
        AdmInstallation::TearDown();
    }

    QString value(int index) const { return editor->FieldList()->EditList().Items(index)->Caption(); }
    QString place() const
    {
        return QStringLiteral("%1/%2").arg(editor->ActivePart()).arg(editor->ActiveIndex());
    }

    std::unique_ptr<GAdmTreeView> tree;
    QTreeWidgetItem *master = nullptr;
    QTreeWidgetItem *first = nullptr;
    QTreeWidgetItem *second = nullptr;
    QTreeWidgetItem *third = nullptr;
    std::unique_ptr<GAdmShowValues> editor;
};

TEST_F(ValueEditor, ShowsTheRecordAsFieldsOfItsIniType)
{
    editor->ShowValues(first);

    ASSERT_EQ(editor->FieldList()->EditList().Count(), 7);
    EXPECT_EQ(editor->FieldList()->EditList().Items(0)->FieldName(), "MNXNAME");
    EXPECT_EQ(value(0), "Erster");
    EXPECT_EQ(value(1), "tabwrk.exe");
    EXPECT_EQ(value(2), "");  // a key the record does not hold
    EXPECT_EQ(editor->IniTypField()->Caption(), "MNXITEM");
    EXPECT_EQ(editor->ReferenzField()->Caption(), "ref FIRST");
    EXPECT_EQ(place(), "1/1");
    EXPECT_EQ(editor->Ipr()->text(), "Erster");
    EXPECT_FALSE(editor->AdmChanged());

    editor->show();
    QDir().mkpath(QStringLiteral(VOXA_SCREENSHOT_DIR));
    EXPECT_TRUE(editor->grab().save(QStringLiteral(VOXA_SCREENSHOT_DIR) + QStringLiteral("/admvalues.png")));
}

TEST_F(ValueEditor, ARecordWithoutAnIniTypeShowsNoValueFields)
{
    // Not the definitions of every INI type: an empty type names none.
    addRows({{"ADMIN", "000001", "IPTEST", 80, "PLAIN", "MNXNAME=Ohne", ""}});
    QTreeWidgetItem *plain = section(*tree, master, "PLAIN", 80);
    objects.back()->IniTyp.clear();

    editor->ShowValues(plain);

    EXPECT_EQ(editor->FieldList()->EditList().Count(), 0);
    EXPECT_FALSE(editor->Structure().HasStructure());
    EXPECT_EQ(place(), "2/1");
}

// The type, reference and comment fields keep to the panel beside the
// value fields, also on a narrow editor whose first record shows no value
// fields, instead of reaching past the panel and the window's edge.
TEST_F(ValueEditor, TheFieldsBesideTheValuesKeepToTheirPanel)
{
    addRows({{"ADMIN", "000001", "IPTEST", 80, "PLAIN", "MNXNAME=Ohne", ""}});
    QTreeWidgetItem *plain = section(*tree, master, "PLAIN", 80);
    objects.back()->IniTyp.clear();
    editor->resize(500, 450);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    for (QTreeWidgetItem *node : {plain, first}) {
        SCOPED_TRACE(node->text(0).toStdString());
        editor->ShowValues(node);
        const QWidget *client = editor->findChild<QWidget *>(QStringLiteral("AdmValueClient"));
        ASSERT_NE(client, nullptr);
        for (const QWidget *field : {static_cast<const QWidget *>(editor->IniTypField()),
                                     static_cast<const QWidget *>(editor->ReferenzField()),
                                     static_cast<const QWidget *>(editor->Comment())}) {
            EXPECT_EQ(field->width(), client->width() - 36) << field->objectName().toStdString();
            EXPECT_LE(field->geometry().right(), client->width()) << field->objectName().toStdString();
        }
    }
}

TEST_F(ValueEditor, ARecordThatIsNotThereIsSaidSoAndNothingIsWritten)
{
    sys->exec(QStringLiteral("DELETE FROM gadm000 WHERE master = 'IPTEST' AND lfdnr = 40"));
    editor->ShowValues(second);
    EXPECT_EQ(editor->IniTypField()->Caption(), "\"MNXITEM\" Not Found");
    EXPECT_FALSE(editor->WriteValues());
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), (QStringList{"FIRST:20", "THIRD:60"}));
}

TEST_F(ValueEditor, ARecordOfAGroupWithoutItIsNotTakenFromTheAdminDefaults)
{
    QTreeWidgetItem *sales = path(*tree, "SALES", "000001", "IPTEST");
    QTreeWidgetItem *missing = section(*tree, sales, "FIRST", 20);
    GDSAdmParam store;
    EXPECT_FALSE(editor->ReadKey(missing, store));
    answers = {0};
    EXPECT_FALSE(editor->DeleteNode(missing));
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), (QStringList{"FIRST:20", "SECOND:40", "THIRD:60"}));
}

TEST_F(ValueEditor, UpAndDownWalkTheFieldsReferenceAndComment)
{
    editor->ShowValues(first);
    const int last = editor->FieldList()->EditList().Count();
    struct Step {
        int key;
        QString expected;
    };
    const QString values = QString::number(GAdmShowValues::partValues);
    const QString referenz = QString::number(GAdmShowValues::partReferenz);
    const Step steps[] = {
        {GAdmShowValues::keyUp, referenz + "/1"},           // up from the first field
        {GAdmShowValues::keyDown, values + "/1"},           // down from the reference
        {GAdmShowValues::keyUp, referenz + "/1"},
        {GAdmShowValues::keyUp, values + QStringLiteral("/%1").arg(last)},  // up from the reference
        {GAdmShowValues::keyDown, referenz + QStringLiteral("/%1").arg(last)},  // down from the last field
    };
    for (const Step &s : steps) {
        editor->EditKey(s.key);
        EXPECT_EQ(place().section('/', 0, 0), s.expected.section('/', 0, 0)) << s.expected.toStdString();
        if (s.expected.startsWith(values)) {
            EXPECT_EQ(editor->ActiveIndex(), s.expected.section('/', 1).toInt());
        }
    }
    editor->SwitchComment();
    EXPECT_EQ(editor->ActivePart(), GAdmShowValues::partComment);
    editor->EditKey(GAdmShowValues::keyUp);
    EXPECT_EQ(editor->ActivePart(), GAdmShowValues::partReferenz);
}

TEST_F(ValueEditor, LeavingAnEditedRecordWritesItFirst)
{
    editor->ShowValues(first);
    editor->Ipr()->setText(QStringLiteral("  Geändert  "));
    editor->EditKey(GAdmShowValues::keyEnter);
    EXPECT_TRUE(editor->AdmChanged());
    EXPECT_EQ(editor->ActiveIndex(), 2);
    editor->Comment()->setPlainText(QStringLiteral("Neuer Kommentar"));

    editor->ShowValues(second);

    EXPECT_EQ(inival("IPTEST", 20),
              "MNXNAME=Geändert\r\nPROGNAME=tabwrk.exe\r\nPROGALIAS=\r\nPARAM=\r\nPRGNR=\r\nFUNKTION=\r\nCALLNAME=\r\n");
    const auto rows = sys->selectAll(QStringLiteral("SELECT Kommentar, inityp FROM gadm000 WHERE master = 'IPTEST' AND lfdnr = 20"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), "Neuer Kommentar");
    EXPECT_EQ(rows[0][1].toString(), "MNXITEM");
    EXPECT_EQ(value(0), "Zweiter");
    EXPECT_FALSE(editor->AdmChanged());
}

// The comment has no Enter of its own (Enter there is a new line): an
// edited comment is written when another record shows, not only after the
// switch back to the fields.
TEST_F(ValueEditor, AnEditedCommentIsWrittenWhenAnotherRecordShows)
{
    editor->ShowValues(first);
    EXPECT_FALSE(editor->AdmChanged());
    editor->SwitchComment();
    editor->Comment()->setPlainText(QStringLiteral("Nur im Kommentar"));
    EXPECT_TRUE(editor->AdmChanged());

    editor->ShowValues(second);

    const auto rows = sys->selectAll(QStringLiteral("SELECT Kommentar FROM gadm000 WHERE master = 'IPTEST' AND lfdnr = 20"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), "Nur im Kommentar");
    EXPECT_EQ(inival("IPTEST", 20),
              "MNXNAME=Erster\r\nPROGNAME=tabwrk.exe\r\nPROGALIAS=\r\nPARAM=\r\nPRGNR=\r\nFUNKTION=\r\nCALLNAME=\r\n")
        << "the fields as they were, in the record's structure";
    EXPECT_FALSE(editor->AdmChanged());
}

// Lines of the record that no field shows (keys its structure does not
// define, a line without "=") are written back as they were, after the
// fields; nothing the editor cannot show is lost by an edit.
TEST_F(ValueEditor, KeysTheStructureDoesNotDefineStay)
{
    sys->exec(QStringLiteral("UPDATE gadm000 SET inival = ? WHERE master = 'IPTEST' AND lfdnr = 20"),
              {QStringLiteral("MNXNAME=Erster\r\nEXTRA=behalten\r\nPROGNAME=tabwrk.exe\r\nfrei stehende Zeile")});
    editor->ShowValues(first);
    editor->Ipr()->setText(QStringLiteral("Geändert"));
    editor->EditKey(GAdmShowValues::keyEnter);
    editor->ShowValues(second);
    EXPECT_EQ(inival("IPTEST", 20), "MNXNAME=Geändert\r\nPROGNAME=tabwrk.exe\r\nPROGALIAS=\r\nPARAM=\r\nPRGNR=\r\n"
                                    "FUNKTION=\r\nCALLNAME=\r\nEXTRA=behalten\r\nfrei stehende Zeile\r\n");
}

TEST_F(ValueEditor, AnEditThatWasNotEnteredIsNotWritten)
{
    editor->ShowValues(first);
    editor->Ipr()->setText(QStringLiteral("Nur getippt"));
    editor->EditKey(GAdmShowValues::keyDown);
    editor->ShowValues(second);
    EXPECT_EQ(inival("IPTEST", 20), "MNXNAME=Erster\r\nPROGNAME=tabwrk.exe\r\nPRGNR=");
}

TEST_F(ValueEditor, RenamedSectionIsWrittenUnderItsNewName)
{
    editor->ShowValues(second);
    second->setText(0, QStringLiteral("BOUNDS"));
    EXPECT_TRUE(editor->RenameSection(second));
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), (QStringList{"FIRST:20", "BOUNDS:40", "THIRD:60"}));
}

// The key dialog answers with the list it was given, an INI type filled in.
class NewSection : public ValueEditor {
protected:
    void SetUp() override
    {
        ValueEditor::SetUp();
        editor->SetKeyDialog([this](QWidget *, const QString &setName, GParams &params) {
            sets.append(setName);
            GParam *param = nullptr;
            if (params.FindParam(QStringLiteral("SLAVE"), QString(), param, 0))
                param->Value = slaveName;
            if (params.FindParam(QStringLiteral("INITYP"), QString(), param, 0))
                param->Value = iniTypes.isEmpty() ? QStringLiteral("MNXITEM") : iniTypes.takeFirst();
            if (!otherMaster.isEmpty() && params.FindParam(QStringLiteral("MASTER"), QString(), param, 0))
                param->Value = std::exchange(otherMaster, QString());
            return 1;
        });
    }
    QStringList sets;
    QString slaveName = QStringLiteral("NEWSEC");
    QStringList iniTypes;
    QString otherMaster;  // the set the next new node names instead of its own
};

TEST_F(NewSection, InsertedBeforeTheSecondTakesItsNumberAndTheRestMoveUp)
{
    std::unique_ptr<GTRE_Object> created;
    QString text;
    ASSERT_TRUE(editor->NewNode(second, 0, created, text));

    EXPECT_EQ(sets, QStringList{"FLD-ADMIN"});
    EXPECT_EQ(text, "NEWSEC");
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->RecordNode);
    EXPECT_EQ(created->Lfdnr, 40);
    EXPECT_EQ(created->Kind, "SLAVE");
    EXPECT_FALSE(created->DatumFirst.isEmpty());
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"),
              (QStringList{"FIRST:20", "NEWSEC:40", "SECOND:60", "THIRD:80"}));
    // The tree's objects follow their records; the new one copies the lines
    // of the selected section.
    EXPECT_EQ(GAdmTreeView::Object(second)->Lfdnr, 60);
    EXPECT_EQ(GAdmTreeView::Object(third)->Lfdnr, 80);
    EXPECT_EQ(inival("IPTEST", 40), "MNXNAME=Zweiter\r\nPROGNAME=zdt000.exe\r\n");
    EXPECT_EQ(inival("IPTEST", 60), "MNXNAME=Zweiter\r\nPROGNAME=zdt000.exe\r\n");
}

// The record of a shifted section is written under its new number before
// the old one goes: when the old one cannot be deleted, the copy goes again,
// so no section is there twice, and the tree's numbers stay those stored.
TEST_F(NewSection, AShiftWhoseOldRecordStaysLeavesNoCopy)
{
    sys->exec(QStringLiteral("CREATE TRIGGER keep_second BEFORE DELETE ON gadm000 WHEN old.master = 'IPTEST' "
                             "AND old.lfdnr = 40 BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    std::unique_ptr<GTRE_Object> created;
    QString text;
    EXPECT_FALSE(editor->NewNode(second, 0, created, text));
    EXPECT_FALSE(created);
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), (QStringList{"FIRST:20", "SECOND:40", "THIRD:80"}));
    EXPECT_EQ(GAdmTreeView::Object(second)->Lfdnr, 40);
    EXPECT_EQ(GAdmTreeView::Object(third)->Lfdnr, 80);

    sys->exec(QStringLiteral("DROP TRIGGER keep_second"));
    ASSERT_TRUE(editor->NewNode(second, 0, created, text));
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"),
              (QStringList{"FIRST:20", "NEWSEC:40", "SECOND:60", "THIRD:100"}));
}

// A new section whose record cannot be written after the others moved up
// leaves them moved; the section shown moved with them, so an edit of it is
// written under its new number and not as a second copy under the old one.
TEST_F(NewSection, AnEditAfterANewSectionThatFailedGoesToTheMovedRecord)
{
    editor->ShowValues(second);
    sys->exec(QStringLiteral("CREATE TRIGGER refuse_new BEFORE INSERT ON gadm000 WHEN new.slave = 'NEWSEC' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    std::unique_ptr<GTRE_Object> created;
    QString text;
    EXPECT_FALSE(editor->NewNode(second, 0, created, text));
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), (QStringList{"FIRST:20", "SECOND:60", "THIRD:80"}));

    editor->Ipr()->setText(QStringLiteral("Geändert"));
    editor->EditKey(GAdmShowValues::keyEnter);
    editor->ShowValues(first);
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), (QStringList{"FIRST:20", "SECOND:60", "THIRD:80"}));
    EXPECT_TRUE(inival("IPTEST", 60).startsWith(QStringLiteral("MNXNAME=Geändert\r\n"))) << inival("IPTEST", 60).toStdString();
}

TEST_F(NewSection, AppendedAfterTwoSectionsMovesTheLastAndFollowsIt)
{
    delete third;
    sys->exec(QStringLiteral("DELETE FROM gadm000 WHERE master = 'IPTEST' AND lfdnr = 60"));
    std::unique_ptr<GTRE_Object> created;
    QString text;
    ASSERT_TRUE(editor->NewNode(first, 2, created, text));
    EXPECT_EQ(created->Lfdnr, 80);
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), (QStringList{"FIRST:20", "SECOND:60", "NEWSEC:80"}));
    EXPECT_EQ(inival("IPTEST", 80), "MNXNAME=Zweiter\r\nPROGNAME=zdt000.exe\r\n");
}

// A new child section takes running number 0 and goes to the end of the
// tree, so the numbers there no longer rise. A second child, or an append
// whose shift or new number meets a number another section has, must not
// write over that section's record: nothing is written then.
TEST_F(NewSection, ARunningNumberAnotherSectionHasIsNotWrittenOver)
{
    QStringList names = {"CHILD1", "CHILD2", "APPENDED"};
    editor->SetKeyDialog([&](QWidget *, const QString &, GParams &params) {
        GParam *param = nullptr;
        if (params.FindParam(QStringLiteral("SLAVE"), QString(), param, 0))
            param->Value = names.takeFirst();
        if (params.FindParam(QStringLiteral("INITYP"), QString(), param, 0))
            param->Value = QStringLiteral("MNXITEM");
        return 1;
    });
    std::unique_ptr<GTRE_Object> created;
    QString text;
    ASSERT_TRUE(editor->NewNode(master, 1, created, text));
    ASSERT_EQ(created->Lfdnr, 0);
    section(*tree, master, "CHILD1", 0);
    const QStringList before = {"CHILD1:0", "FIRST:20", "SECOND:40", "THIRD:60"};
    ASSERT_EQ(sections("ADMIN", "000001", "IPTEST"), before);

    created.reset();
    EXPECT_FALSE(editor->NewNode(master, 1, created, text));
    EXPECT_FALSE(created);
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), before);

    EXPECT_FALSE(editor->NewNode(first, 2, created, text));
    EXPECT_FALSE(created);
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), before);
    EXPECT_EQ(inival("IPTEST", 20), "MNXNAME=Erster\r\nPROGNAME=tabwrk.exe\r\nPRGNR=");
    EXPECT_EQ(inival("IPTEST", 40), "MNXNAME=Zweiter\r\nPROGNAME=zdt000.exe");
    EXPECT_EQ(GAdmTreeView::Object(master->child(3))->Lfdnr, 0);
}

// The key dialog may name another set, and a node of the same name may
// stand twice in the tree: a record the table holds under the new key is
// not written over, and nothing moves.
TEST_F(NewSection, ARecordTheTableHoldsUnderTheNewKeyIsNotWrittenOver)
{
    addRows({{"ADMIN", "000001", "IPOTHER", 20, "HELD", "MNXNAME=Gehalten"},
             {"ADMIN", "000001", "IPTEST", 0, "ZERO", "MNXNAME=Null"}});
    otherMaster = QStringLiteral("IPOTHER");  // the first new section only
    std::unique_ptr<GTRE_Object> created;
    QString text;
    EXPECT_FALSE(editor->NewNode(first, 0, created, text));
    EXPECT_FALSE(created);
    EXPECT_EQ(sections("ADMIN", "000001", "IPOTHER"), (QStringList{"KEEP:10", "HELD:20"}));
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), (QStringList{"ZERO:0", "FIRST:20", "SECOND:40", "THIRD:60"}));
    EXPECT_EQ(GAdmTreeView::Object(first)->Lfdnr, 20);

    QTreeWidgetItem *again = path(*tree, "ADMIN", "000001", "IPTEST");
    EXPECT_FALSE(editor->NewNode(again, 1, created, text));
    EXPECT_FALSE(created);
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), (QStringList{"ZERO:0", "FIRST:20", "SECOND:40", "THIRD:60"}));
    EXPECT_EQ(inival("IPTEST", 0), "MNXNAME=Null");
}

// A record the table holds under a number a section moves up to, one the
// tree does not show, is not written over either: nothing moves.
TEST_F(NewSection, ARecordTheTableHoldsUnderAShiftedNumberIsNotWrittenOver)
{
    addRows({{"ADMIN", "000001", "IPTEST", 80, "LATE", "MNXNAME=Spät"}});
    const QStringList before = {"FIRST:20", "SECOND:40", "THIRD:60", "LATE:80"};
    for (const int kind : {0, 2}) {
        std::unique_ptr<GTRE_Object> created;
        QString text;
        EXPECT_FALSE(editor->NewNode(second, kind, created, text)) << kind;
        EXPECT_FALSE(created);
        EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), before) << kind;
        EXPECT_EQ(inival("IPTEST", 80), "MNXNAME=Spät");
        EXPECT_EQ(GAdmTreeView::Object(second)->Lfdnr, 40);
        EXPECT_EQ(GAdmTreeView::Object(third)->Lfdnr, 60);
    }
}

// Sets numbered from 0 and with gaps shift as any other; a group's first
// record of a set is written though the "ADMIN" defaults hold that number.
TEST_F(NewSection, SetsFromZeroWithGapsAndAGroupsFirstRecord)
{
    addRows({{"ADMIN", "000001", "IPZERO", 0, "A", "MNXNAME=a"},
             {"ADMIN", "000001", "IPZERO", 20, "B", "MNXNAME=b"},
             {"ADMIN", "000001", "IPGAP", 20, "A", "MNXNAME=a"},
             {"ADMIN", "000001", "IPGAP", 100, "B", "MNXNAME=b"},
             {"ADMIN", "000001", "IPNEW", 0, "DEFAULT", "MNXNAME=d"}});
    std::unique_ptr<GTRE_Object> created;
    QString text;
    QTreeWidgetItem *zero = path(*tree, "ADMIN", "000001", "IPZERO");
    QTreeWidgetItem *zeroFirst = section(*tree, zero, "A", 0);
    section(*tree, zero, "B", 20);
    ASSERT_TRUE(editor->NewNode(zeroFirst, 0, created, text));
    EXPECT_EQ(created->Lfdnr, 0);
    EXPECT_EQ(sections("ADMIN", "000001", "IPZERO"), (QStringList{"NEWSEC:0", "A:20", "B:40"}));

    QTreeWidgetItem *gap = path(*tree, "ADMIN", "000001", "IPGAP");
    section(*tree, gap, "A", 20);
    QTreeWidgetItem *gapLast = section(*tree, gap, "B", 100);
    ASSERT_TRUE(editor->NewNode(gapLast, 2, created, text));
    EXPECT_EQ(created->Lfdnr, 140);
    section(*tree, gap, "NEWSEC", 140);
    ASSERT_TRUE(editor->NewNode(gapLast, 0, created, text));
    EXPECT_EQ(created->Lfdnr, 120);
    EXPECT_EQ(sections("ADMIN", "000001", "IPGAP"), (QStringList{"A:20", "NEWSEC:120", "B:140", "NEWSEC:160"}));

    QTreeWidgetItem *sales = path(*tree, "SALES", "000001", "IPNEW");
    ASSERT_TRUE(editor->NewNode(sales, 1, created, text));
    EXPECT_EQ(created->Lfdnr, 0);
    EXPECT_EQ(sections("SALES", "000001", "IPNEW"), QStringList{"NEWSEC:0"});
    EXPECT_EQ(sections("ADMIN", "000001", "IPNEW"), QStringList{"DEFAULT:0"});
}

// The node of a new section bears the name its record is stored under, also
// an empty one: a node named otherwise would not find its record, so its
// values could be neither shown nor written back.
TEST_F(NewSection, TheNodeOfANewSectionBearsItsStoredName)
{
    slaveName.clear();
    std::unique_ptr<GTRE_Object> created;
    QString text;
    ASSERT_TRUE(editor->NewNode(third, 2, created, text));
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), (QStringList{"FIRST:20", "SECOND:40", "THIRD:80", ":100"}));
    EXPECT_EQ(text, "");

    objects.push_back(std::move(created));
    QTreeWidgetItem *node = tree->AddNode(master, text, objects.back().get());
    editor->ShowValues(node);
    EXPECT_EQ(editor->IniTypField()->Caption(), "MNXITEM");
    ASSERT_GT(editor->FieldList()->EditList().Count(), 0);
    EXPECT_EQ(value(0), "Dritter");
}

// A set or usage code may be named empty, and an empty name given to the
// store selects every one: the node's record is only one of its own set. A
// section whose record is gone showed, took edits for and deleted the
// record of that name in another set; a new section below an empty-named set
// copied the lines of another set's first record.
TEST_F(NewSection, AnEmptyNamedSetReadsNoRecordOfAnotherSet)
{
    QTreeWidgetItem *emptyUsage = section(*tree, path(*tree, "ADMIN", "", "IPTEST"), "FIRST", 20);
    QTreeWidgetItem *emptyMaster = path(*tree, "ADMIN", "000001", "");
    QTreeWidgetItem *gone = section(*tree, emptyMaster, "FIRST", 20);
    for (QTreeWidgetItem *node : {emptyUsage, gone}) {
        SCOPED_TRACE(GAdmTreeView::TextAt(node, 2).toStdString() + "/" + GAdmTreeView::TextAt(node, 3).toStdString());
        editor->ShowValues(node);
        EXPECT_EQ(editor->IniTypField()->Caption(), "\"MNXITEM\" Not Found");
        EXPECT_FALSE(editor->WriteValues());
        answers = {0};
        EXPECT_FALSE(editor->DeleteNode(node));
        EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), (QStringList{"FIRST:20", "SECOND:40", "THIRD:60"}));
    }

    std::unique_ptr<GTRE_Object> created;
    QString text;
    ASSERT_TRUE(editor->NewNode(emptyMaster, 1, created, text));
    EXPECT_EQ(sections("ADMIN", "000001", ""), (QStringList{"NEWSEC:0"}));
    const auto rows = sys->selectAll(QStringLiteral("SELECT inival FROM gadm000 WHERE master = '' AND lfdnr = 0"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), "");
}

TEST_F(NewSection, AnEmptyIniTypeAsksAgain)
{
    iniTypes = {QString(), QStringLiteral("MNXITEM")};
    std::unique_ptr<GTRE_Object> created;
    QString text;
    ASSERT_TRUE(editor->NewNode(first, 2, created, text));
    EXPECT_EQ(sets.size(), 2);
    EXPECT_EQ(questions, QStringList{"Inityp eingeben - Schnellmessage noch über Sprache"});
}

TEST_F(NewSection, KeyNodesWriteNothingAndTakeTheEnteredName)
{
    std::unique_ptr<GTRE_Object> created;
    QString text;
    ASSERT_TRUE(editor->NewNode(master, 0, created, text));
    EXPECT_EQ(sets, QStringList{"FLD-ADMINMASTER"});
    EXPECT_EQ(text, "IPTEST");
    EXPECT_FALSE(created->RecordNode);
    EXPECT_EQ(created->Kind, "MASTER");
    // Beside a table node there is no key to ask for.
    EXPECT_FALSE(editor->NewNode(tree->topLevelItem(0), 0, created, text));
    EXPECT_EQ(sets.size(), 1);
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST").size(), 3);
}

TEST_F(NewSection, CancelAddsNothing)
{
    editor->SetKeyDialog([](QWidget *, const QString &, GParams &) { return 0; });
    std::unique_ptr<GTRE_Object> created;
    QString text;
    EXPECT_FALSE(editor->NewNode(second, 0, created, text));
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), (QStringList{"FIRST:20", "SECOND:40", "THIRD:60"}));
}

TEST_F(ValueEditor, DeletingAsksAndRemovesTheRecordsBelowTheNode)
{
    // No: nothing goes.
    EXPECT_FALSE(editor->DeleteNode(master));
    EXPECT_EQ(questions, QStringList{"M14"});
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST").size(), 3);

    answers = {0};
    EXPECT_TRUE(editor->DeleteNode(second));
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), (QStringList{"FIRST:20", "THIRD:60"}));

    answers = {0};
    EXPECT_TRUE(editor->DeleteNode(master));
    EXPECT_TRUE(sections("ADMIN", "000001", "IPTEST").isEmpty());
    EXPECT_EQ(sections("ADMIN", "000001", "IPOTHER"), QStringList{"KEEP:10"});

    // A table node names no key: nothing is asked or deleted.
    questions.clear();
    EXPECT_FALSE(editor->DeleteNode(tree->topLevelItem(0)));
    EXPECT_TRUE(questions.isEmpty());
}

// The records below a node are deleted together: when one of them cannot
// be deleted, none is, so the tree still shows what the table holds.
TEST_F(ValueEditor, ADeleteThatFailsHalfWayDeletesNothing)
{
    sys->exec(QStringLiteral("CREATE TRIGGER keep_second BEFORE DELETE ON gadm000 WHEN old.master = 'IPTEST' "
                             "AND old.lfdnr = 40 BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    answers = {0};
    EXPECT_FALSE(editor->DeleteNode(master));
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), (QStringList{"FIRST:20", "SECOND:40", "THIRD:60"}));
    EXPECT_FALSE(sys->inTransaction());

    sys->exec(QStringLiteral("DROP TRIGGER keep_second"));
    answers = {0};
    EXPECT_TRUE(editor->DeleteNode(master));
    EXPECT_TRUE(sections("ADMIN", "000001", "IPTEST").isEmpty());
    EXPECT_EQ(sections("ADMIN", "000001", "IPOTHER"), QStringList{"KEEP:10"});
}

TEST_F(ValueEditor, ListPanelShowsTheChildrenOfANode)
{
    GAdmList list;
    list.SetDRW(drw.get());
    for (QTreeWidgetItem *node : {first, second})
        *GAdmTreeView::Object(node) = [&] {
            GTRE_Object o;
            o.RecordNode = true;
            o.Kind = QStringLiteral("SLAVE");
            o.IniTyp = QStringLiteral("MNXITEM");
            o.Lfdnr = node == first ? 20 : 40;
            o.Referenz = QStringLiteral("ref");
            o.UserName = QStringLiteral("anna");
            return o;
        }();
    list.ShowList(master);
    GDataGrid *grid = list.LTDG_AdmList();
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cells(0, 1), "20");
    EXPECT_EQ(grid->Cells(1, 1), "FIRST");
    EXPECT_EQ(grid->Cells(2, 1), "MNXITEM");
    EXPECT_EQ(grid->Cells(6, 2), "anna");

    list.ShowList(master->parent());
    ASSERT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(0, 1), "1");
    EXPECT_EQ(grid->Cells(1, 1), "IPTEST");

    list.ShowList(first);
    EXPECT_EQ(grid->RowCount(), 1);
}

// The installation's own input form asks for the key of a new section.
TEST_F(ValueEditor, TheInstallationsFormAsksForANewSection)
{
    QStringList shown;
    SetDatInputRunner([&](TGDAT_ERF &window) {
        GDSINPList *fields = window.DataList();
        for (int i = 0; i < fields->EditList().Count(); ++i) {
            GPInputVirtual *field = fields->EditList().Items(i);
            shown.append(field->FieldName() + QLatin1Char('=') + field->Caption());
            if (field->FieldName() == "SLAVE")
                field->SetCaption(QStringLiteral("ADDED"));
            if (field->FieldName() == "INITYP")
                field->SetCaption(QStringLiteral("MNXITEM"));
        }
        window.SoftKeyPress(11);
    });
    std::unique_ptr<GTRE_Object> created;
    QString text;
    const bool added = editor->NewNode(first, 2, created, text);
    SetDatInputRunner({});
    EXPECT_EQ(shown, (QStringList{"USERNAME=ADMIN", "VERWEND=000001", "MASTER=IPTEST", "SLAVE=FIRST", "INITYP=",
                                  "REFERENZ="}));
    ASSERT_TRUE(added);
    EXPECT_EQ(text, "ADDED");
    EXPECT_EQ(sections("ADMIN", "000001", "IPTEST"), (QStringList{"FIRST:20", "SECOND:40", "THIRD:80", "ADDED:100"}));
}

TEST_F(ValueEditor, AClickOnAFieldMovesTheEntryThere)
{
    editor->show();
    editor->ShowValues(first);
    QTest::mouseClick(editor->FieldList()->EditList().Items(2), Qt::LeftButton);
    EXPECT_EQ(editor->ActivePart(), GAdmShowValues::partValues);
    EXPECT_EQ(editor->ActiveIndex(), 3);
    QTest::mouseClick(editor->ReferenzField(), Qt::LeftButton);
    EXPECT_EQ(editor->ActivePart(), GAdmShowValues::partReferenz);
    EXPECT_EQ(editor->Ipr()->text(), "ref FIRST");
}

// A click into the comment, which the editor's text area takes, moves the
// entry there as the switch key does: the entry line leaves the value field.
TEST_F(ValueEditor, AClickIntoTheCommentMovesTheEntryThere)
{
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    editor->ShowValues(first);
    QTest::mouseClick(editor->FieldList()->EditList().Items(1), Qt::LeftButton);
    ASSERT_EQ(editor->ActivePart(), GAdmShowValues::partValues);
    QTest::mouseClick(editor->Comment()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(editor->ActivePart(), GAdmShowValues::partComment);
    EXPECT_EQ(editor->Ipr()->InputVirtual(), nullptr);
    EXPECT_TRUE(editor->Comment()->hasFocus());
    // Up from the comment goes to the reference.
    editor->EditKey(GAdmShowValues::keyUp);
    EXPECT_EQ(editor->ActivePart(), GAdmShowValues::partReferenz);
}

}  // namespace
