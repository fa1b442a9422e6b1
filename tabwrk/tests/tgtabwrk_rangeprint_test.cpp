// The table editor's range print and range copy run for real on tables
// whose key leads with a date, a time, a Boolean or a real number: printed
// to a PDF file and to the preview, copied, and read back with SQL.

#include "tabwrkfixture.h"

#include "gdsmvonbis.h"
#include "ginputreal.h"
#include "gprint.h"
#include "otherprogram.h"
#include "pdftext.h"

#include "platform/report/reportengine.h"
#include "platform/report/pagetarget.h"
#include "platform/report/reportpreview.h"

#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace {

using namespace platform::report;

class TabwrkRangePrint : public TabwrkFixture {
protected:
    void SetUp() override
    {
        TabwrkFixture::SetUp();
        QDir(installation.path()).mkpath(QStringLiteral("prt"));
        installation.write(QStringLiteral("prt/lead.lst"),
                           "BAND LINE 6\nTEXT 0 0 \"[{k}|{t}|{info}|{n}|{b}|{d}]\"\n");
        scriptRangeDialog();
        m_savedPrint = SetPrintRunner([this](GPrint &print) {
            print.PRT().setPrintFile(pdf());
            print.Edit()->setText(QStringLiteral("X:\\prt\\lead.lst"));
            print.Command(GPrint::kCmdEnter);
            printing = true;
            print.Command(printCommand);
            printing = false;
        });
        m_savedPreview = setPreviewRunner([this](ReportPreview &) {
            previewText = previewPagesText();
        });
    }
    void TearDown() override
    {
        SetPrintRunner(m_savedPrint);
        setPreviewRunner(m_savedPreview);
        TabwrkFixture::TearDown();
    }

    // The text of the preview's pages, drawn from its file into a PDF file
    // and read back.
    QString previewPagesText()
    {
        QSizeF size;
        QList<QPicture> pages;
        const QString template_ = installation.file(QStringLiteral("prt/lead.lst"));
        if (!readPreviewFile(ReportEngine::previewFile(template_, installation.file(QStringLiteral("prt"))), size,
                             pages))
            return QStringLiteral("<no preview file>");
        const QString file = installation.file(QStringLiteral("preview.pdf"));
        {
            QPdfWriter writer(file);
            writer.setResolution(72);
            QPainter painter(&writer);
            for (qsizetype i = 0; i < pages.size(); ++i) {
                if (i > 0)
                    writer.newPage();
                painter.drawPicture(0, 0, pages.at(i));
            }
        }
        return pdfText(file);
    }

    // A table "lead" keyed (k, t), or (k) alone when tType is empty, with
    // the non-key fields info, n (real), b (Boolean) and d (date).
    void openLead(const QString &kType, const QString &tType, const QList<QVariantList> &rows)
    {
        auto db = database(kAppl);
        db->exec(QStringLiteral("DROP TABLE IF EXISTS \"lead\""));
        if (tType.isEmpty())
            db->exec(QStringLiteral("CREATE TABLE \"lead\" (\"k\" %1 NOT NULL, \"t\" VARCHAR(5), \"info\" VARCHAR(20), "
                                    "\"n\" DOUBLE, \"b\" BOOLEAN, \"d\" DATE, PRIMARY KEY (\"k\")) WITHOUT ROWID")
                         .arg(kType));
        else
            db->exec(QStringLiteral("CREATE TABLE \"lead\" (\"k\" %1 NOT NULL, \"t\" %2 NOT NULL, \"info\" VARCHAR(20), "
                                    "\"n\" DOUBLE, \"b\" BOOLEAN, \"d\" DATE, PRIMARY KEY (\"k\", \"t\")) WITHOUT ROWID")
                         .arg(kType, tType));
        for (const QVariantList &row : rows)
            db->exec(QStringLiteral("INSERT INTO \"lead\" (\"k\", \"t\", \"info\") VALUES (?, ?, ?)"), row);
        db->invalidateCatalogue();
        open(kAppl, QStringLiteral("lead"));
    }
    // The printed lines "[...]" in order.
    static QStringList lines(const QString &text)
    {
        QStringList out;
        static const QRegularExpression line(QStringLiteral("\\[[^\\]]*\\]"));
        for (auto it = line.globalMatch(text); it.hasNext();)
            out.append(it.next().captured(0).simplified());
        return out;
    }
    QStringList table(const QString &sql)
    {
        QStringList out;
        for (const QVariantList &row : database(kAppl)->selectAll(sql)) {
            QStringList cells;
            for (const QVariant &v : row)
                cells.append(v.isNull() ? QStringLiteral("NULL") : v.toString());
            out.append(cells.join(QLatin1Char('|')));
        }
        return out;
    }
    QString pdf() const { return installation.file(QStringLiteral("out.pdf")); }

    const QString kAppl = QStringLiteral("vxadaten");
    int printCommand = GPrint::kCmdPrint;
    QString previewText;
    bool printing = false;

private:
    GPrintRunner m_savedPrint;
    PreviewRunner m_savedPreview;
};

// Printed to a file and to the preview: exactly the rows of the range, in
// the table's key order, twins in the non-key fields each once, dates as
// day.month.year, times and Booleans as their texts, empty fields empty.
TEST_F(TabwrkRangePrint, PrintShowsTheRowsOfTheRangeInKeyOrder)
{
    const LeadingKeyCase cases[] = {
        // The date takes no part in the range: every row of A to B is in it.
        {"date, text", "DATE", "VARCHAR(5)",
         {{"2022-01-01", "B", "twin"}, {"2020-01-01", "B", "twin"}, {"2021-01-01", "A", "a2021"},
          {"2021-06-01", "C", "c2021"}, {"2022-01-01", "A", "a2022"}},
         "2021-01-01;A", "2022-01-01;B",
         {"[01.01.2020|B|twin| | |]", "[01.01.2021|A|a2021| | |]", "[01.01.2022|A|a2022| | |]",
          "[01.01.2022|B|twin| | |]"}},
        {"time, number", "TIME", "INTEGER",
         {{"08:00:00.000", 7, "7h8"}, {"10:00:00.000", 5, "twin"}, {"09:00:00.000", 5, "twin"},
          {"11:00:00.000", 6, "6h11"}},
         "09:00:00.000;5", "10:00:00.000;5", {"[09:00:00|5|twin| | |]", "[10:00:00|5|twin| | |]"}},
        {"Boolean, text", "BOOLEAN", "VARCHAR(5)",
         {{false, "B", "false_b"}, {true, "A", "true_a"}, {true, "B", "true_b"}, {false, "A", "false_a"}},
         "true;A", "true;A", {"[False|A|false_a| | |]", "[True|A|true_a| | |]"}},
        {"text, date", "VARCHAR(5)", "DATE",
         {{"B", "2020-01-01", "b2020"}, {"A", "2021-01-01", "a2021"}, {"A", "2020-01-01", "a2020"}},
         "A;2020-01-01", "A;2021-01-01", {"[A|01.01.2020|a2020| | |]", "[A|01.01.2021|a2021| | |]"}},
        {"one row", "VARCHAR(5)", "DATE",
         {{"B", "2020-01-01", "b2020"}, {"A", "2021-01-01", "a2021"}},
         "B;2020-01-01", "B;2020-01-01", {"[B|01.01.2020|b2020| | |]"}},
        {"the whole table", "VARCHAR(5)", "DATE",
         {{"B", "2020-01-01", "b2020"}, {"A", "2021-01-01", "a2021"}, {"A", "2020-01-01", "a2020"}},
         "A;2020-01-01", "B;2020-01-01",
         {"[A|01.01.2020|a2020| | |]", "[A|01.01.2021|a2021| | |]", "[B|01.01.2020|b2020| | |]"}},
        {"an empty range", "VARCHAR(5)", "DATE",
         {{"B", "2020-01-01", "b2020"}, {"A", "2021-01-01", "a2021"}}, "B;2020-01-01", "A;2021-01-01", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        openLead(c.kType, c.tType, c.rows);
        mark(c.from, c.to);
        QFile::remove(pdf());
        printCommand = GPrint::kCmdPrint;
        window->GSoftkey1SoftKeyPress(29);
        EXPECT_EQ(lines(pdfText(pdf())), c.expected);
        printCommand = GPrint::kCmdPreview;
        previewText.clear();
        window->GSoftkey1SoftKeyPress(29);
        EXPECT_EQ(lines(previewText), c.expected);
        EXPECT_EQ(testUi()->messageTexts(), QStringList());
    }
}

// The row of a real-number key that a print of the current row marks holds
// decimals; the print reads exactly that row. Whole-number marks typed into
// the dialog still take a row with decimals only when it lies inside them.
// A code table printed through the medium's own template, as on the demo
// installation: the heading in the user's language, then the row.
TEST_F(TabwrkRangePrint, ACodeTablePrintsThroughTheMediumsTemplate)
{
    SetPrintRunner([this](GPrint &print) {
        print.PRT().setPrintFile(pdf());
        print.Command(GPrint::kCmdPrint);
    });
    const struct {
        const char *language;
        const char *heading;
    } cases[] = {{"00", "Tabelle gtab000"}, {"01", "Table gtab000"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        installation.setLanguage(QString::fromLatin1(c.language));
        QFile::remove(pdf());
        open();
        ASSERT_EQ(G_LANGUAGE, QString::fromLatin1(c.language));
        window->GEDSetCursor(QStringLiteral("PG001;FLD-KLNDATUM;0"));
        window->PRTRichEdit(true);
        const QString text = pdfText(pdf()).simplified();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.heading))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("PG001 FLD-KLNDATUM 0 KLNDATUM"))) << text.toStdString();
    }
    EXPECT_EQ(testUi()->messageTexts(), QStringList()) << testUi()->messageTexts().join('|').toStdString();
}

TEST_F(TabwrkRangePrint, TheCurrentRowOfARealNumberKeyIsPrinted)
{
    openLead(QStringLiteral("DOUBLE"), QString(),
             {{1.5, "x", "r15"}, {2.0, "y", "r2"}, {2.5, "z", "r25"}, {3.25, "w", "r325"}});
    const QString row = QStringLiteral("[%1|z|r25| | |]").arg(ValueToText(2.5));
    for (int command : {7, 29}) {
        SCOPED_TRACE(command);
        window->GEDSetCursor(QStringLiteral("2.5"));
        window->Marks().ClearMarks();
        QFile::remove(pdf());
        EXPECT_NO_THROW(window->GSoftkey1SoftKeyPress(command));
        EXPECT_EQ(lines(pdfText(pdf())), QStringList{row});
    }

    window->Marks().ClearMarks();
    rangeScript = [](GVonBis &dialog) {
        for (const auto &[row, text] : {std::pair{GVonBis::kRowVon, "1"}, std::pair{GVonBis::kRowBis, "2"}}) {
            dialog.SetCurrent(row, 1);
            dialog.Edit()->setText(QString::fromLatin1(text));
            dialog.Command(GVonBis::kCmdEnter);
        }
        dialog.Command(GVonBis::kCmdExecute);
    };
    window->GEDSetCursor(QStringLiteral("1.5"));
    window->GSoftkey1SoftKeyPress(2);
    QFile::remove(pdf());
    EXPECT_NO_THROW(window->GSoftkey1SoftKeyPress(29));
    EXPECT_EQ(lines(pdfText(pdf())),
              (QStringList{QStringLiteral("[%1|x|r15| | |]").arg(ValueToText(1.5)), "[2|y|r2| | |]"}));
}

// Another program changes the table while the print reads it: each row is
// printed once at most, in key order, and the print ends.
TEST_F(TabwrkRangePrint, ATableChangedWhileItIsPrintedPrintsEachRowOnce)
{
    openLead(QStringLiteral("DATE"), QStringLiteral("VARCHAR(5)"),
             {{"2020-01-01", "A", "a2020"}, {"2021-01-01", "A", "a2021"}, {"2021-06-01", "C", "c2021"},
              {"2022-01-01", "A", "a2022"}, {"2023-01-01", "A", "a2023"}});
    mark(QStringLiteral("2020-01-01;A"), QStringLiteral("2023-01-01;A"));
    // The print's message bar lets events through after each record read:
    // the change comes after the second.
    QTimer pump;
    pump.setInterval(0);
    int reads = 0;
    QObject::connect(&pump, &QTimer::timeout, [&] {
        if (printing && ++reads == 2)
            runAsOtherProgram(installation.file(QStringLiteral("daten/appl.sqlite")),
                              "INSERT INTO lead (k, t, info) VALUES ('2021-03-01', 'A', 'new');"
                              "DELETE FROM lead WHERE info = 'a2022';"
                              "UPDATE lead SET info = 'changed' WHERE info = 'a2023';"
                              "INSERT INTO lead (k, t, info) VALUES ('2019-01-01', 'A', 'behind');");
    });
    pump.start();
    window->GSoftkey1SoftKeyPress(29);
    pump.stop();
    ASSERT_GE(reads, 2);
    const QStringList printed = lines(pdfText(pdf()));
    ASSERT_GE(printed.size(), 3) << printed.join(' ').toStdString();
    EXPECT_EQ(printed.mid(0, 2), (QStringList{"[01.01.2020|A|a2020| | |]", "[01.01.2021|A|a2021| | |]"}));
    QStringList sorted = printed;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return QDate::fromString(a.mid(1, 10), QStringLiteral("dd.MM.yyyy")) <
               QDate::fromString(b.mid(1, 10), QStringLiteral("dd.MM.yyyy"));
    });
    EXPECT_EQ(printed, sorted);
    EXPECT_EQ(QSet<QString>(printed.begin(), printed.end()).size(), printed.size());
    EXPECT_FALSE(printed.join(' ').contains(QStringLiteral("behind")));
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

// A copy into the same table under a new text key writes the other fields
// as they were: the date of the key, empty fields empty, twins each once.
TEST_F(TabwrkRangePrint, ACopyKeepsTheValuesOfTheOtherFields)
{
    openLead(QStringLiteral("VARCHAR(5)"), QStringLiteral("DATE"),
             {{"B", "2020-01-01", "twin"}, {"A", "2021-01-01", "twin"}, {"A", "2020-01-01", "a2020"}});
    database(kAppl)->exec(QStringLiteral("UPDATE lead SET n = 2.5, b = 1 WHERE info = 'a2020'"));
    mark(QStringLiteral("A;2020-01-01"), QStringLiteral("A;2021-01-01"));
    rangeScript = [](GVonBis &dialog) {
        dialog.SetCurrent(GVonBis::kRowValNew, 1);
        dialog.Edit()->setText(QStringLiteral("C"));
        dialog.Command(GVonBis::kCmdEnter);
        dialog.Command(GVonBis::kCmdExecute);
    };
    window->GSoftkey1SoftKeyPress(27);
    EXPECT_EQ(table(QStringLiteral("SELECT * FROM lead ORDER BY k, t")),
              (QStringList{"A|2020-01-01|a2020|2.5|1|NULL", "A|2021-01-01|twin|NULL|NULL|NULL",
                           "B|2020-01-01|twin|NULL|NULL|NULL", "C|2020-01-01|a2020|2.5|1|NULL",
                           "C|2021-01-01|twin|NULL|NULL|NULL"}));
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

}  // namespace

