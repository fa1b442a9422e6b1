// The data transfer over real tables of the application database: a range
// copied with new keys, copied onto rows that exist, changed by SQL, deleted
// row by row; a failing row and the question whether to go on; text files as
// source and destination; the batches the range runs in.

#include "gdsdatentransfer.h"

#include "../../core/tests/gdrw_fixture.h"
#include "gerrors.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "gmsgwin.h"

#include "platform/os/clock.h"

#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace {

using namespace drwtest;

const QString kAlias = QStringLiteral("VXAPPL");

// What the message window was asked to show.
struct ShownMessage {
    GMSGAction action;
    int number;
    QString text;
    QString sqlText;
    QString compName;
};

// A message bar that keeps the messages of the rows, whether a transaction
// was open when each was shown, and can fail on a given row.
class RecordingBar : public GMessageBar {
public:
    explicit RecordingBar(Connection &db) : m_db(db) {}
    void ShowMessageInBar(const QString &text, int number, GMSGStatus kind) override
    {
        shown.append(text);
        inTransaction.append(m_db.inTransaction());
        if (failAt == shown.size())
            throw GDatabaseError(QStringLiteral("disk gone"));
        GMessageBar::ShowMessageInBar(text, number, kind);
    }
    QStringList shown;
    QList<bool> inTransaction;
    int failAt = 0;

private:
    Connection &m_db;
};

class GDSDatenTransferTest : public DrwTest {
protected:
    void SetUp() override
    {
        DrwTest::SetUp();
        platform::os::setFixedNow(QDateTime(QDate(2024, 5, 17), QTime(14, 30)));
        m_savedRunner = SetMsgWinRunner([this](GMsgWin &window) {
            const GMSGText &m = *window.MsgTxt();
            messages.append({m.Action, m.Number, m.Text, m.SqlText, m.CompName});
            window.SetMsgResult(answers.isEmpty() ? 0 : answers.takeFirst());
        });
    }

    void TearDown() override
    {
        SetMsgWinRunner(m_savedRunner);
        transfer.reset();
        bar.reset();
        platform::os::setFixedNow(std::nullopt);
        DrwTest::TearDown();
    }

    // Activates the reader/writer and makes a range transfer from one table
    // to another over the code tables' key (tab, tab_arg, lfdnr).
    void rangeTransfer(const QString &src, const QString &dst, GDSTransferType type, const QVariantList &from,
                       const QVariantList &to)
    {
        activate();
        bar = std::make_unique<RecordingBar>(*appl);
        transfer = std::make_unique<GDSDatenTransfer>();
        transfer->SetDRW(drw.get());
        transfer->SetMsgBar(bar.get());
        transfer->SrcKanal = seVBSource;
        transfer->DstKanal = seVBDest;
        transfer->SrcAliasName = kAlias;
        transfer->SrcTabName = src;
        transfer->DstAliasName = kAlias;
        transfer->DstTabName = dst;
        transfer->DTMode = trmVonBis;
        transfer->DTType = type;
        transfer->DTSrcObject = troTable;
        transfer->DTDstObject = troTable;
        transfer->Mrk.MFld = QStringList{"tab", "tab_arg", "lfdnr"};
        for (const QVariant &v : from)
            transfer->Mrk.MVon.AddValue(v);
        for (const QVariant &v : to)
            transfer->Mrk.MBis.AddValue(v);
    }

    void newKeys(const QVariantList &values)
    {
        for (const QVariant &v : values)
            transfer->DstFldValues.AddValue(v);
    }

    QStringList rows(const QString &sql)
    {
        QStringList out;
        for (const QVariantList &row : appl->selectAll(sql)) {
            QStringList values;
            for (const QVariant &v : row)
                values.append(v.toString());
            out.append(values.join(QLatin1Char('|')));
        }
        return out;
    }

    QStringList codes(const QString &table)
    {
        return rows(QStringLiteral("SELECT tab, tab_arg, lfdnr, funktion FROM %1 ORDER BY tab, tab_arg, lfdnr")
                        .arg(table));
    }

    void addCodes(const QString &table)
    {
        addCode(*appl, table, "AA", "z", 9, "before");
        addCode(*appl, table, "AB", "x", 1, "one");
        addCode(*appl, table, "AB", "x", 2, "two");
        addCode(*appl, table, "AB", "y", 1, "three");
        addCode(*appl, table, "AC", "a", 1, "after");
    }

    QString shownDate()
    {
        GMessageBar reference;
        reference.ShowDate();
        return reference.MessagePanel()->text();
    }

    std::unique_ptr<RecordingBar> bar;
    std::unique_ptr<GDSDatenTransfer> transfer;
    QList<ShownMessage> messages;
    QList<int> answers;

private:
    GMsgWinRunner m_savedRunner;
};

const QVariantList kFromAB{"AB", "", 0};
const QVariantList kToAB{"AB", "zz", 99};

TEST_F(GDSDatenTransferTest, RangeCopiedOntoItsTableWithNewKeys)
{
    addCodes("gtab000");
    rangeTransfer("gtab000", "gtab000", trtInsert, kFromAB, kToAB);
    newKeys({"XY"});
    transfer->ExecuteTransfer();

    EXPECT_EQ(codes("gtab000"), (QStringList{"AA|z|9|before", "AB|x|1|one", "AB|x|2|two", "AB|y|1|three",
                                             "AC|a|1|after", "XY|x|1|one", "XY|x|2|two", "XY|y|1|three"}));
    EXPECT_EQ(bar->shown.size(), 3);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
    EXPECT_EQ(bar->MessagePanel()->text(), shownDate());
    EXPECT_FALSE(appl->inTransaction());
    EXPECT_EQ(rows("SELECT DISTINCT port, user_name FROM gtab000 WHERE tab = 'XY'"), (QStringList{"0007|anna"}));
}

TEST_F(GDSDatenTransferTest, WindowClosedWhileTheRangeRunsEndsItAfterTheRowInHand)
{
    addCodes("gtab000");
    rangeTransfer("gtab000", "gtab000", trtInsert, kFromAB, kToAB);
    newKeys({"XY"});
    QWidget window;
    window.show();
    transfer->Owner = &window;
    // The bar of the first row lets the events through: the user closes the
    // window then.
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    transfer->ExecuteTransfer();

    EXPECT_EQ(rows("SELECT tab, tab_arg, lfdnr FROM gtab000 WHERE tab = 'XY'"), (QStringList{"XY|x|1"}));
    EXPECT_TRUE(transfer->Failed());
    EXPECT_FALSE(appl->inTransaction());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(GDSDatenTransferTest, RangeCopiedOntoExistingRowsChangesThemAndAddsTheOthers)
{
    addCodes("gtab000");
    addCode(*appl, "atab000", "AB", "x", 2, "old");
    addCode(*appl, "atab000", "ZZ", "q", 1, "untouched");
    rangeTransfer("gtab000", "atab000", trtInsert, kFromAB, kToAB);
    transfer->ExecuteTransfer();

    EXPECT_EQ(codes("atab000"),
              (QStringList{"AB|x|1|one", "AB|x|2|two", "AB|y|1|three", "ZZ|q|1|untouched"}));
}

TEST_F(GDSDatenTransferTest, RangeDeletedRowByRow)
{
    addCodes("gtab000");
    rangeTransfer("gtab000", "gtab000", trtDelete, kFromAB, kToAB);
    transfer->ExecuteTransfer();

    EXPECT_EQ(codes("gtab000"), (QStringList{"AA|z|9|before", "AC|a|1|after"}));
    EXPECT_EQ(bar->shown.size(), 3);
    EXPECT_EQ(bar->MessagePanel()->text(), shownDate());
}

// A row the database refuses to delete is passed by; starting the range anew
// would read it again and again.
TEST_F(GDSDatenTransferTest, RowThatCannotBeDeletedIsPassedBy)
{
    addCodes("gtab000");
    appl->exec("CREATE TRIGGER keep_two BEFORE DELETE ON gtab000 WHEN OLD.lfdnr = 2 "
               "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    rangeTransfer("gtab000", "gtab000", trtDelete, kFromAB, kToAB);
    transfer->ExecuteTransfer();

    EXPECT_EQ(codes("gtab000"), (QStringList{"AA|z|9|before", "AB|x|2|two", "AC|a|1|after"}));
    EXPECT_LE(bar->shown.size(), 4);
}

// Behind a leading date the range's rows lie among rows outside it. After a
// delete the range goes on behind the deleted row: the rows before it are
// not read again, so a row the database refuses is tried once, not once for
// every row deleted after it.
TEST_F(GDSDatenTransferTest, RangeBehindALeadingDateGoesOnBehindEachDeletedRow)
{
    TableDef t;
    t.name = QStringLiteral("dlead");
    t.fields = {field("D", FieldType::Date), field("A", FieldType::String, 5), field("info", FieldType::String, 20)};
    t.indexes = {index("primary", {"D", "A"}, true)};
    appl->createTable(t);
    const char *keys[] = {"a", "z", "a", "z", "z", "a", "z"};
    for (int day = 1; day <= 7; ++day)
        appl->exec("INSERT INTO dlead (D, A, info) VALUES (?, ?, ?)",
                   {QDate(2020, 1, day), QString::fromLatin1(keys[day - 1]), QString::number(day)});
    appl->exec("CREATE TRIGGER keep_two BEFORE DELETE ON dlead WHEN OLD.info = '2' "
               "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    rangeTransfer("dlead", "dlead", trtDelete, {"", "z"}, {"", "z"});
    transfer->Mrk.MFld = QStringList{"D", "A"};
    transfer->ExecuteTransfer();

    EXPECT_EQ(rows("SELECT info FROM dlead ORDER BY D"), (QStringList{"1", "2", "3", "6"}));
    EXPECT_EQ(bar->shown.size(), 4) << bar->shown.join(QLatin1Char(',')).toStdString();
}

TEST_F(GDSDatenTransferTest, EmptyRangeWritesNothingAndShowsTheDate)
{
    addCodes("gtab000");
    rangeTransfer("gtab000", "gtab000", trtInsert, {"BA", "", 0}, {"BZ", "zz", 99});
    newKeys({"XY"});
    transfer->ExecuteTransfer();

    EXPECT_EQ(rowCount(*appl, "gtab000"), 5);
    EXPECT_TRUE(bar->shown.isEmpty());
    EXPECT_EQ(bar->MessagePanel()->text(), shownDate());
}

TEST_F(GDSDatenTransferTest, ModesWithoutWorkOnlyShowTheDate)
{
    addCodes("gtab000");
    for (GDSTransferMode mode : {trmExport, trmImport, trmMix}) {
        rangeTransfer("gtab000", "gtab000", trtDelete, kFromAB, kToAB);
        transfer->DTMode = mode;
        bar->MessagePanel()->setText("busy");
        transfer->ExecuteTransfer();
        EXPECT_EQ(rowCount(*appl, "gtab000"), 5) << mode;
        EXPECT_EQ(bar->MessagePanel()->text(), shownDate()) << mode;
    }
}

struct FailingRowCase {
    const char *what;
    int answer;           // to the question after the failed row
    QStringList written;  // tab_arg, lfdnr of the destination rows
};

class FailingRowTest : public GDSDatenTransferTest, public ::testing::WithParamInterface<FailingRowCase> {};

// The destination takes each text once, so the second row of the range fails.
TEST_P(FailingRowTest, FailedRowAsksWhetherToGoOn)
{
    const FailingRowCase &c = GetParam();
    TableDef t = codeTable("uniq");
    t.indexes[1].unique = true;
    appl->createTable(t);
    addCode(*appl, "uniq", "QQ", "q", 1, "two");
    addCodes("gtab000");
    rangeTransfer("gtab000", "uniq", trtInsert, kFromAB, kToAB);
    answers = {c.answer};
    transfer->ExecuteTransfer();

    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].action, msaField);
    EXPECT_EQ(messages[0].number, 4);
    EXPECT_EQ(messages[0].compName, "VBChangeData");
    EXPECT_EQ(rows("SELECT tab_arg || lfdnr FROM uniq WHERE tab = 'AB' ORDER BY tab_arg, lfdnr"), c.written);
    EXPECT_FALSE(appl->inTransaction());
}

INSTANTIATE_TEST_SUITE_P(Answers, FailingRowTest,
                         ::testing::Values(FailingRowCase{"goOn", 0, {"x1", "y1"}},
                                           FailingRowCase{"cancel", 1, {"x1"}}),
                         [](const auto &info) { return std::string(info.param.what); });

TEST_F(GDSDatenTransferTest, CopyThatRaisesAnErrorIsShownAndTheRangeGoesOn)
{
    appl->createTable(TableDef{QStringLiteral("narrow"),
                               {field("tab", FieldType::String, 5), field("tab_arg", FieldType::String, 40)},
                               {index("primary", {"tab", "tab_arg"}, true)}});
    addCode(*appl, "atab000", "AB", "x", 1, "one");
    addCode(*appl, "atab000", "AB", "y", 1, "two");
    // Copying by position needs as many source fields as the destination has.
    rangeTransfer("narrow", "atab000", trtInsert, kFromAB, kToAB);
    transfer->Mrk.MFld = QStringList{"tab", "tab_arg"};
    transfer->Mrk.MVon.Clear();
    transfer->Mrk.MBis.Clear();
    for (const QVariant &v : {QVariant("AA"), QVariant("")})
        transfer->Mrk.MVon.AddValue(v);
    for (const QVariant &v : {QVariant("AZ"), QVariant("zz")})
        transfer->Mrk.MBis.AddValue(v);
    appl->exec("INSERT INTO narrow (tab, tab_arg) VALUES ('AB', 'n'), ('AB', 'm')");
    transfer->ExecuteTransfer();

    const QStringList texts = testUi()->messageTexts();
    ASSERT_EQ(texts.size(), 2);
    for (const QString &text : texts)
        EXPECT_TRUE(text.startsWith("ChangeDataInsert\n")) << text.toStdString();
    EXPECT_TRUE(messages.isEmpty());  // reported once, by its message box
    EXPECT_EQ(rowCount(*appl, "atab000"), 2);
}

TEST_F(GDSDatenTransferTest, OneRowChangedBySql)
{
    addCodes("gtab000");
    activate();
    transfer = std::make_unique<GDSDatenTransfer>();
    transfer->SetDRW(drw.get());
    transfer->DstKanal = seVBDest;
    transfer->DstAliasName = kAlias;
    transfer->DstTabName = "gtab000";
    transfer->DTMode = trmOne;
    transfer->DTType = trtUpdate;
    transfer->DstFldNames = QStringList{"tab", "tab_arg", "lfdnr", "funktion"};
    for (const QVariant &v : {QVariant("AB"), QVariant("x"), QVariant(2), QVariant("changed")})
        transfer->DstFldValues.AddValue(v);
    transfer->ExecuteTransfer();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(rows("SELECT funktion FROM gtab000 WHERE tab = 'AB' ORDER BY tab_arg, lfdnr"),
              (QStringList{"one", "changed", "three"}));

    // Without the whole key the statement could reach other rows: refused.
    transfer->DstFldNames = QStringList{"tab", "funktion"};
    transfer->DstFldValues.Clear();
    for (const QVariant &v : {QVariant("AB"), QVariant("all")})
        transfer->DstFldValues.AddValue(v);
    transfer->ExecuteTransfer();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].action, msaSql);
    EXPECT_EQ(messages[0].text, QStringLiteral("Fehler bei Update über MsgTabelle holen!"));
    EXPECT_EQ(messages[0].compName, "ChangeData");
    EXPECT_EQ(rows("SELECT funktion FROM gtab000 WHERE tab = 'AB' ORDER BY tab_arg, lfdnr"),
              (QStringList{"one", "changed", "three"}));
}

TEST_F(GDSDatenTransferTest, RangeWrittenToTextFile)
{
    addCodes("gtab000");
    const QString file = dir.write("files/out.txt", "funktion|tab\r\n");
    rangeTransfer("gtab000", "out.txt", trtInsert, kFromAB, kToAB);
    transfer->DTDstObject = troFile;
    transfer->DstAliasName = dir.file("files") + "/";
    transfer->DTDstSeparator = "|";
    transfer->SrcFldNames = QStringList{"funktion", "tab"};
    transfer->DstFldNames = QStringList{"funktion", "tab"};
    transfer->ExecuteTransfer();

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("funktion|tab\r\none|AB\r\ntwo|AB\r\nthree|AB\r\n"));
}

// Each value goes into the file's column of its destination field, whatever
// order the fields were chosen in; a row with nothing to write, or with a
// field the file has no column for, is refused and asked about, and the file
// keeps what it had.
TEST_F(GDSDatenTransferTest, TextFileLinesFollowTheColumnsOfTheFile)
{
    struct Case {
        const char *name;
        QStringList src;
        QStringList dst;
        QByteArray written;
        int asked;
    };
    const QByteArray header = "tab|funktion|lfdnr\r\n";
    const Case cases[] = {
        {"other order", {"funktion", "tab"}, {"funktion", "tab"}, "AB|one|\r\nAB|two|\r\nAB|three|\r\n", 0},
        {"later column only", {"lfdnr"}, {"lfdnr"}, "||1\r\n||2\r\n||1\r\n", 0},
        {"no destination field", {"funktion"}, {}, "", 3},
        {"not a column", {"funktion"}, {"tab_arg"}, "", 3},
    };
    addCodes("gtab000");
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const QString name = QStringLiteral("out%1.txt").arg(++n);
        const QString file = dir.write("files/" + name, header);
        rangeTransfer("gtab000", name, trtInsert, kFromAB, kToAB);
        transfer->DTDstObject = troFile;
        transfer->DstAliasName = dir.file("files") + "/";
        transfer->DTDstSeparator = "|";
        transfer->SrcFldNames = c.src;
        transfer->DstFldNames = c.dst;
        transfer->ExecuteTransfer();

        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), header + c.written);
        EXPECT_EQ(messages.size(), c.asked);
        for (const ShownMessage &m : std::as_const(messages))
            EXPECT_EQ(m.compName, "VBChangeData");
    }
}

TEST_F(GDSDatenTransferTest, EveryRecordOfATextFileSourceIsWritten)
{
    dir.write("files/in.txt", "tab;tab_arg;lfdnr;funktion\r\nFA;a;1;first\r\nFA;b;2;second\r\nFB;c;3;last\r\n");
    rangeTransfer("in.txt", "atab000", trtInsert, {}, {});
    transfer->DTSrcObject = troFile;
    transfer->SrcAliasName = dir.file("files") + "/";
    transfer->Mrk.MFld.clear();
    transfer->SrcFldNames = QStringList{"tab", "tab_arg", "lfdnr", "funktion"};
    transfer->DstFldNames = transfer->SrcFldNames;
    transfer->ExecuteTransfer();

    EXPECT_EQ(codes("atab000"), (QStringList{"FA|a|1|first", "FA|b|2|second", "FB|c|3|last"}));
    EXPECT_EQ(bar->shown.size(), 3);
}

TEST_F(GDSDatenTransferTest, RangeRunsInBatchesOfBoundedSize)
{
    addCodes("gtab000");
    addCode(*appl, "gtab000", "AB", "y", 2, "four");
    addCode(*appl, "gtab000", "AB", "y", 3, "five");
    rangeTransfer("gtab000", "atab000", trtInsert, kFromAB, kToAB);
    transfer->BatchSize = 2;
    transfer->ExecuteTransfer();

    // The bar shows a row after it was written: every second row commits.
    EXPECT_EQ(bar->inTransaction, (QList<bool>{true, false, true, false, true}));
    EXPECT_EQ(rowCount(*appl, "atab000"), 5);
    EXPECT_FALSE(appl->inTransaction());
}

TEST_F(GDSDatenTransferTest, ErrorRollsBackTheOpenBatchOnlyAndIsReported)
{
    addCodes("gtab000");
    addCode(*appl, "gtab000", "AB", "y", 2, "four");
    const struct {
        const char *language;
        const char *kept;
    } cases[] = {
        {"00", "Die ersten 2 Zeilen des Bereichs sind abgeschlossen; die Zeilen danach wurden zurückgenommen."},
        {"01", "The first 2 rows of the range are complete; the rows after them were taken back."},
    };
    for (const auto &c : cases) {
        G_LANGUAGE = QLatin1String(c.language);
        appl->exec("DELETE FROM atab000");
        testUi()->clear();
        rangeTransfer("gtab000", "atab000", trtInsert, kFromAB, kToAB);
        transfer->BatchSize = 2;
        bar->failAt = 3;
        transfer->ExecuteTransfer();

        EXPECT_EQ(codes("atab000"), (QStringList{"AB|x|1|one", "AB|x|2|two"})) << c.language;
        EXPECT_EQ(testUi()->messageTexts(), (QStringList{"VBChangeData\ndisk gone\n" + QString::fromUtf8(c.kept)}));
        EXPECT_FALSE(appl->inTransaction());
        EXPECT_EQ(bar->MessagePanel()->text(), shownDate());
    }
}

// Rows of every kind of field go out to a text file and come back as they
// were: whole numbers beyond 2^31 and 2^53, the smallest and largest doubles,
// dates around 1900, blanks around a memo, characters outside the basic
// plane. A blob that is no UTF-8 text cannot stand in a line: its row is
// refused and asked about, instead of coming back as other bytes.
TEST_F(GDSDatenTransferTest, RowsOfEveryFieldKindComeBackFromATextFile)
{
    appl->createTable(mixedTable("mixedback"));
    const QVariantList kept[] = {
        {"k1", qint64(2147483648LL), "1899-12-30", 0.1, 1, "a\tb", QByteArray("text")},
        {"k2", qint64(9007199254740993LL), "1900-01-01", -1e-300, 0, "  blanks around  ", QByteArray("\0x", 2)},
        {"k3", qint64(-5), "2026-12-31", 1e300, QVariant(), QString::fromUtf8("\u00fcml \U0001F600"), QVariant()},
        {"k4", qint64(0), QVariant(), 0.0, 1, QVariant(), QByteArray("\xc3\xbc")},
        {"k5", QVariant(), "2000-02-29", 123456789.123456789, 1, "x", QByteArray("x")},
    };
    for (const QVariantList &row : kept)
        appl->exec("INSERT INTO mixed (A, B, D, F, L, M, P) VALUES (?, ?, ?, ?, ?, ?, ?)", row);
    appl->exec("INSERT INTO mixed (A, P) VALUES ('k6', ?)", {QByteArray("\xff\x00\x80", 3)});
    const QStringList fields{"A", "B", "D", "F", "L", "M", "P"};
    dir.write("files/mixed.txt", "A;B;D;F;L;M;P\r\n");

    rangeTransfer("mixed", "mixed.txt", trtInsert, {""}, {"zz"});
    transfer->Mrk.MFld = QStringList{"A"};
    transfer->DTDstObject = troFile;
    transfer->DstAliasName = dir.file("files") + "/";
    transfer->DTDstSeparator = ";";
    transfer->SrcFldNames = fields;
    transfer->DstFldNames = fields;
    transfer->ExecuteTransfer();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0).compName, "VBChangeData");
    EXPECT_TRUE(G_DB_ERRTEXT.contains(InLanguage("Binärdaten", "binary data"))) << G_DB_ERRTEXT.toStdString();

    rangeTransfer("mixed.txt", "mixedback", trtInsert, {}, {});
    transfer->Mrk.MFld.clear();
    transfer->DTSrcObject = troFile;
    transfer->SrcAliasName = dir.file("files") + "/";
    transfer->DTSrcSeparator = ";";
    transfer->SrcFldNames = fields;
    transfer->DstFldNames = fields;
    transfer->ExecuteTransfer();

    const QString select = "SELECT A, B, typeof(B), D, F, L, M, hex(P) FROM %1 WHERE A <> 'k6' ORDER BY A";
    const QList<QVariantList> out = appl->selectAll(select.arg("mixed"));
    const QList<QVariantList> back = appl->selectAll(select.arg("mixedback"));
    ASSERT_EQ(back.size(), 5);
    for (qsizetype i = 0; i < out.size(); ++i) {
        QVariantList sent = out.at(i);
        // An empty memo is stored as NULL.
        if (sent.at(6).toString().isEmpty())
            sent[6] = QVariant();
        EXPECT_EQ(back.at(i), sent) << i;
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM mixedback WHERE A = 'k6'"), QStringList{"0"});
}

}  // namespace
