// The delimited text file over real files in a temporary directory.

#include "gerrors.h"
#include "gtextdatei.h"
#include "guiservice.h"
#include "savedframeworkvalues.h"
#include "ubasini.h"
#include "filesizelimit.h"
#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace {

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override { testUi()->clear(); }

    QString path(const QString &name) const { return dir.file(name); }

    // A line the file cannot hold aborts the write with one message that
    // names the file, the line and why, in the user's language.
    static void expectRefusedLine(GTextDatei &file, const QString &line, const QString &reason)
    {
        testUi()->clear();
        EXPECT_THROW(file.WriteLine(line), GAbort);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages().first(), QStringLiteral("WriteLine on File: ") + file.FileName()
                                          + QStringLiteral("\n Line: ") + line + QLatin1Char('\n') + reason)
            << G_LANGUAGE.toStdString();
    }

    static QByteArray content(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Every line of the file through ReadLine, and whether the last read
    // reported the end.
    static QStringList readAll(GTextDatei &file)
    {
        QStringList lines;
        for (int guard = 0; guard < 1000000; ++guard) {
            const bool end = file.ReadLine();
            lines.append(file.RecLine());
            if (end)
                return lines;
        }
        ADD_FAILURE() << "no end reported";
        return lines;
    }

    static QStringList messages() { return testUi()->messageTexts(); }

    TestDir dir;
};

// ---- Records ------------------------------------------------------------------

TEST_F(TextFileTest, SplitRecLineCutsAtEverySeparator)
{
    const struct {
        const char *line;
        const char *separator;
        QStringList values;
    } cases[] = {
        {"a;;b", ";", {"a", "", "b"}},
        {"a;b;", ";", {"a", "b"}},
        {";a", ";", {"", "a"}},
        {"a;b;;", ";", {"a", "b", ""}},
        {"a", ";", {"a"}},
        {"", ";", {}},
        {";", ";", {""}},
        {"a||b|c", "||", {"a", "b|c"}},
    };
    GTextDatei file;
    file.RecValue() = QStringList{QStringLiteral("left over")};
    for (const auto &c : cases) {
        file.SetRecLine(QString::fromLatin1(c.line));
        file.SplitRecLine(QString::fromLatin1(c.separator));
        EXPECT_EQ(file.RecValue(), c.values) << c.line;
    }
}

TEST_F(TextFileTest, JoinRecLinePutsTheSeparatorBetweenValues)
{
    const struct {
        QStringList values;
        const char *line;
    } cases[] = {
        {{"a", "", "b"}, "a;;b"},
        {{"a", ""}, "a;"},
        {{"a"}, "a"},
        {{}, ""},
        {{"", ""}, ";"},
    };
    GTextDatei file;
    for (const auto &c : cases) {
        file.RecValue() = c.values;
        file.JoinRecLine(QStringLiteral(";"));
        EXPECT_EQ(file.RecLine(), QString::fromLatin1(c.line));
    }
}

TEST_F(TextFileTest, RecordsReadBackAsTheFormatSays)
{
    GTextDatei file;
    file.SetFileName(path(QStringLiteral("records.txt")));
    file.CreateFile(0);
    file.RecValue() = QStringList{QStringLiteral("Name"), QStringLiteral("Ort")};
    file.JoinRecLine(QStringLiteral(";"));
    file.WriteLine(file.RecLine());
    file.RecValue() = QStringList{QStringLiteral("a"), QString()};
    file.JoinRecLine(QStringLiteral(";"));
    file.WriteLine(file.RecLine());
    file.RecValue() = QStringList{QStringLiteral("x;y"), QStringLiteral("z")};
    file.JoinRecLine(QStringLiteral(";"));
    file.WriteLine(file.RecLine());
    file.CloseFile();
    EXPECT_EQ(content(file.FileName()), QByteArray("Name;Ort\r\na;\r\nx;y;z\r\n"));

    ASSERT_TRUE(file.OpenFile(0));
    file.ReadLine();
    file.SplitRecLine(QStringLiteral(";"));
    file.FldNames() = file.RecValue();
    file.ReadLine();
    file.SplitRecLine(QStringLiteral(";"));
    EXPECT_EQ(file.RecValue(), QStringList{QStringLiteral("a")});
    EXPECT_EQ(file.GetRecordValue(QStringLiteral("Name")), QStringLiteral("a"));
    EXPECT_EQ(file.GetRecordValue(QStringLiteral("ort")), QString());
    EXPECT_EQ(file.GetRecordValue(QStringLiteral("missing")), QString());
    EXPECT_TRUE(file.ReadLine());
    file.SplitRecLine(QStringLiteral(";"));
    EXPECT_EQ(file.RecValue().size(), 3);  // the separator inside a value splits it
}

TEST_F(TextFileTest, CheckRecordValuesNamesTheFirstValueThatCannotBeWritten)
{
    const struct {
        QStringList values;
        QStringList names;
        const char *separator;
        bool ok;
        const char *mentions;
    } cases[] = {
        {{"a", "b"}, {"N1", "N2"}, ";", true, ""},
        {{"a", "x;y", "c\n"}, {"N1", "N2", "N3"}, ";", false, "\"N2\""},
        {{"a\r"}, {}, ";", false, "position 1"},
        {{"ok", "a\nb"}, {"N1"}, ";", false, "position 2"},
        {{"a|b"}, {"N1"}, "||", true, ""},
        {{"a||b"}, {"N1"}, "||", false, "\"||\""},
        // The end of a value and the separator after it make the separator
        // one character early; a value may begin with its last character.
        {{"a|", "b"}, {"N1", "N2"}, "||", false, "\"N1\""},
        {{"x-|", "y"}, {}, "-|-", false, "position 1"},
        {{"a", "|b", ""}, {"N1", "N2", "N3"}, "||", true, ""},
    };
    GTextDatei file;
    file.SetRecCount(4);
    for (const auto &c : cases) {
        file.RecValue() = c.values;
        file.FldNames() = c.names;
        QString error;
        EXPECT_EQ(file.CheckRecordValues(QString::fromLatin1(c.separator), &error), c.ok)
            << c.values.join(QLatin1Char('|')).toStdString();
        if (!c.ok) {
            EXPECT_TRUE(error.startsWith(InLanguage("Satz 5: ", "Record 5: "))) << error.toStdString();
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.mentions), Qt::CaseInsensitive)) << error.toStdString();
        }
    }
    SavedFrameworkValues saved;
    for (const auto &[language, text] :
         {std::pair{"00", "Satz 5: Der Wert des Feldes an Position 1 enthält einen Zeilenumbruch und kann nicht "
                          "geschrieben werden."},
          std::pair{"01", "Record 5: the value of field at position 1 holds a line break and cannot be written."}}) {
        G_LANGUAGE = QString::fromLatin1(language);
        file.RecValue() = QStringList{QStringLiteral("a\r")};
        file.FldNames() = QStringList();
        QString error;
        EXPECT_FALSE(file.CheckRecordValues(QStringLiteral(";"), &error));
        EXPECT_EQ(error, QString::fromUtf8(text)) << language;
    }
}

// ---- Opening and creating -----------------------------------------------------

TEST_F(TextFileTest, OpenMissingFileToReadGivesFalse)
{
    GTextDatei file;
    file.SetFileName(path(QStringLiteral("missing.txt")));
    EXPECT_FALSE(file.OpenFile(0));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(QFile::exists(file.FileName()));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(TextFileTest, OpenMissingFileWithCreateFlagCreatesIt)
{
    GTextDatei file;
    file.SetFileName(path(QStringLiteral("new.txt")));
    EXPECT_TRUE(file.OpenFile(1));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_FALSE(file.IsReadMode());
    EXPECT_TRUE(QFile::exists(file.FileName()));
    file.WriteLine(QStringLiteral("first"));
    file.CloseFile();
    EXPECT_EQ(content(file.FileName()), QByteArray("first\r\n"));
}

TEST_F(TextFileTest, OpenExistingFileReadsFromTheFirstLine)
{
    const QString name = dir.write(QStringLiteral("x.txt"), "one\r\ntwo\r\n");
    GTextDatei file;
    file.SetFileName(name);
    file.SetRecCount(7);
    ASSERT_TRUE(file.OpenFile(1));
    EXPECT_TRUE(file.IsReadMode());
    EXPECT_EQ(file.RecCount(), 0);
    EXPECT_EQ(readAll(file), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(file.RecCount(), 2);
}

TEST_F(TextFileTest, ExclamationMarkEmptiesTheFileOnlyForWriting)
{
    const QString plain = dir.write(QStringLiteral("x.txt"), "old\r\n");
    GTextDatei reader;
    reader.SetFileName(path(QStringLiteral("x!.txt")));
    ASSERT_TRUE(reader.OpenFile(0));
    EXPECT_EQ(reader.FileName(), plain);
    EXPECT_EQ(readAll(reader), QStringList{QStringLiteral("old")});
    reader.CloseFile();
    EXPECT_EQ(content(plain), QByteArray("old\r\n"));

    GTextDatei writer;
    writer.SetFileName(path(QStringLiteral("x!.txt")));
    ASSERT_TRUE(writer.OpenFile(1));
    EXPECT_EQ(writer.FileName(), plain);
    EXPECT_TRUE(writer.IsReadMode());
    EXPECT_EQ(content(plain), QByteArray());
    writer.WriteLine(QStringLiteral("first"));
    writer.CloseFile();
    EXPECT_EQ(content(plain), QByteArray("first\r\n"));

    GTextDatei missing;
    missing.SetFileName(path(QStringLiteral("y!.txt")));
    EXPECT_FALSE(missing.OpenFile(0));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("y.txt"))));
}

// Only a "!" of the file's own name asks for a new file. Before, the first
// "!" of the path was taken, also one of a folder ("Wow!"): the folder lost
// it, so a file was read from, or created in, another folder or none.
TEST_F(TextFileTest, ExclamationMarkOfAFolderIsPartOfItsName)
{
    const QString kept = dir.write(QStringLiteral("Wow!/data.txt"), "old\r\n");
    dir.write(QStringLiteral("Wow/data.txt"), "other\r\n");
    GTextDatei reader;
    reader.SetFileName(kept);
    ASSERT_TRUE(reader.OpenFile(0));
    EXPECT_EQ(reader.FileName(), kept);
    EXPECT_EQ(readAll(reader), QStringList{QStringLiteral("old")});
    reader.CloseFile();

    const struct {
        const char *named;  // below the test folder
        const char *made;
    } cases[] = {
        {"Wow!/new!.txt", "Wow!/new.txt"},
        {"Wow!\\new2!.txt", "Wow!/new2.txt"},  // the suite's separator
        {"Wow!/plain.txt", "Wow!/plain.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.named);
        GTextDatei writer;
        writer.SetFileName(path(QString::fromUtf8(c.named)));
        ASSERT_TRUE(writer.OpenFile(1));
        writer.WriteLine(QStringLiteral("first"));
        writer.CloseFile();
        EXPECT_EQ(content(path(QString::fromUtf8(c.made))), QByteArray("first\r\n"));
    }
    EXPECT_EQ(QDir(path(QStringLiteral("Wow"))).entryList(QDir::Files), QStringList{QStringLiteral("data.txt")});
    EXPECT_EQ(GTextDatei::NewFileMark(QStringLiteral("X:\\a!\\b!c!.txt")), 7);
}

TEST_F(TextFileTest, CreateFileEmptiesAnExistingFile)
{
    const QString name = dir.write(QStringLiteral("x.txt"), "old\r\n");
    GTextDatei file;
    file.SetFileName(name);
    file.SetRecCount(3);
    file.CreateFile(0);
    EXPECT_EQ(file.RecCount(), 0);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(content(name), QByteArray());
    file.WriteLine(QStringLiteral("new"));
    file.CloseFile();
    EXPECT_EQ(content(name), QByteArray("new\r\n"));
}

TEST_F(TextFileTest, CreateFileWithOtherFlagOnlyTakesTheName)
{
    const QString name = dir.write(QStringLiteral("x.txt"), "kept\r\n");
    GTextDatei file;
    file.SetFileName(name);
    file.CreateFile(1);
    EXPECT_EQ(content(name), QByteArray("kept\r\n"));
    EXPECT_EQ(readAll(file), QStringList{QStringLiteral("kept")});
}

TEST_F(TextFileTest, FailedCreateShowsTheMessageAndAborts)
{
    GTextDatei file;
    const QString name = path(QStringLiteral("no-such-dir/x.txt"));
    file.SetFileName(name);
    EXPECT_THROW(file.OpenFile(1), GAbort);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first(), QStringLiteral("Create File on Rewrite \nFile Name=\n") + name
                                      + QStringLiteral("Msg:I/O Error: 2 File Not Found"));
}

// ---- Reading and writing ------------------------------------------------------

TEST_F(TextFileTest, ReadLineReportsTheEndWithTheLastLine)
{
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"crlf.txt", "a\r\nb\r\n", {"a", "b"}},
        {"nofinal.txt", "a\r\nb", {"a", "b"}},
        {"lf.txt", "a\nb\n", {"a", "b"}},
        {"empty.txt", "", {""}},
        {"blank.txt", "\r\n", {""}},
        {"inner.txt", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"bom.txt", "\xEF\xBB\xBFName;Ort\r\nx\r\n", {"Name;Ort", "x"}},
    };
    for (const auto &c : cases) {
        GTextDatei file;
        file.SetFileName(dir.write(QString::fromLatin1(c.name), c.bytes));
        ASSERT_TRUE(file.OpenFile(0));
        EXPECT_EQ(readAll(file), c.lines) << c.name;
    }
}

// Only the file's first bytes can be a byte-order mark: a U+FEFF (zero-width
// no-break space) at the start of any later line is a character of the
// record and reads back as it was written.
TEST_F(TextFileTest, AZeroWidthNoBreakSpaceStartingALaterLineIsKept)
{
    const QString mark(QChar(0xFEFF));
    const QStringList cases[] = {
        {QStringLiteral("a"), mark},
        {QStringLiteral("a"), mark + QStringLiteral(";b")},
        {QStringLiteral("a"), mark + mark + QStringLiteral("x")},
        {QStringLiteral("h"), QStringLiteral("x"), mark + QStringLiteral("\u00e4;\u00df")},
    };
    for (const QStringList &lines : cases) {
        GTextDatei file;
        file.SetFileName(path(QStringLiteral("zwnbsp.txt")));
        file.CreateFile(0);
        for (const QString &line : lines)
            file.WriteLine(line);
        file.CloseFile();
        ASSERT_TRUE(file.OpenFile(0));
        EXPECT_EQ(readAll(file), lines) << lines.join('|').toStdString();
        file.CloseFile();
    }
    // A file with its mark keeps a second one, which is its first line's.
    GTextDatei file;
    file.SetFileName(dir.write(QStringLiteral("twomarks.txt"), "\xEF\xBB\xBF\xEF\xBB\xBF" "a\r\n\xEF\xBB\xBF\r\n"));
    ASSERT_TRUE(file.OpenFile(0));
    EXPECT_EQ(readAll(file), (QStringList{mark + QStringLiteral("a"), mark}));
}

TEST_F(TextFileTest, TwoLinesGiveFalseThenTrue)
{
    GTextDatei file;
    file.SetFileName(dir.write(QStringLiteral("two.txt"), "first\r\nsecond\r\n"));
    ASSERT_TRUE(file.OpenFile(0));
    EXPECT_FALSE(file.ReadLine());
    EXPECT_EQ(file.RecLine(), QStringLiteral("first"));
    EXPECT_TRUE(file.ReadLine());
    EXPECT_EQ(file.RecLine(), QStringLiteral("second"));
}

// A file read while another channel appends to it, as when a range is copied
// from a file onto itself: the reader ends where the file ended when it was
// opened, also when the appended lines reach the disk before it gets there.
TEST_F(TextFileTest, ReaderEndsWhereTheFileEndedWhenItWasOpened)
{
    QByteArray bytes;
    QStringList lines;
    for (int i = 0; i < 3000; ++i) {
        lines.append(QStringLiteral("%1;a record long enough to fill blocks").arg(i));
        bytes += lines.last().toUtf8() + "\r\n";
    }
    const QString name = dir.write(QStringLiteral("self.txt"), bytes);
    GTextDatei reader;
    reader.SetFileName(name);
    ASSERT_TRUE(reader.OpenFile(0));
    GTextDatei writer;
    writer.SetFileName(name);
    ASSERT_TRUE(writer.OpenFile(0));
    for (const QString &line : std::as_const(lines))
        writer.WriteLine(line);
    writer.CloseFile();
    EXPECT_EQ(readAll(reader), lines);
    EXPECT_EQ(content(name), bytes + bytes);
}

TEST_F(TextFileTest, ReadingAfterWritingRestartsAndWritingAfterReadingAppends)
{
    GTextDatei file;
    file.SetFileName(path(QStringLiteral("switch.txt")));
    file.CreateFile(0);
    file.WriteLine(QStringLiteral("a"));
    file.WriteLine(QStringLiteral("b"));
    EXPECT_FALSE(file.ReadLine());
    EXPECT_EQ(file.RecLine(), QStringLiteral("a"));
    EXPECT_TRUE(file.IsReadMode());
    file.WriteLine(QStringLiteral("c"));
    EXPECT_FALSE(file.IsReadMode());
    EXPECT_EQ(readAll(file),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(file.RecCount(), 7);
    file.CloseFile();
    EXPECT_EQ(content(file.FileName()), QByteArray("a\r\nb\r\nc\r\n"));
}

// A file written elsewhere may end without a line end; a line appended to it
// must not run on from its last line into one merged record.
TEST_F(TextFileTest, AppendingAfterAnUnendedLastLineKeepsTheRecordsApart)
{
    const struct {
        const char *name;
        QByteArray before;
        bool readFirst;
        QByteArray after;
    } cases[] = {
        {"unended, read then write", "A;B\r\nx;y", true, "A;B\r\nx;y\r\np;q\r\nr;s\r\n"},
        {"unended, write at once", "A;B\r\nx;y", false, "A;B\r\nx;y\r\np;q\r\nr;s\r\n"},
        {"LF only", "x;y\n", true, "x;y\np;q\r\nr;s\r\n"},
        {"ended", "x;y\r\n", true, "x;y\r\np;q\r\nr;s\r\n"},
        {"empty", "", false, "p;q\r\nr;s\r\n"},
        {"only a blank line", "\r\n", true, "\r\np;q\r\nr;s\r\n"},
        // A byte-order mark alone is no line: the first record follows it.
        {"only a byte-order mark", "\xEF\xBB\xBF", false, "\xEF\xBB\xBFp;q\r\nr;s\r\n"},
        {"only a byte-order mark, read first", "\xEF\xBB\xBF", true, "\xEF\xBB\xBFp;q\r\nr;s\r\n"},
        {"a mark and an unended line", "\xEF\xBB\xBFx", false, "\xEF\xBB\xBFx\r\np;q\r\nr;s\r\n"},
    };
    for (const auto &c : cases) {
        GTextDatei file;
        file.SetFileName(dir.write(QStringLiteral("append.txt"), c.before));
        ASSERT_TRUE(file.OpenFile(0)) << c.name;
        if (c.readFirst)
            file.ReadLine();
        file.WriteLine(QStringLiteral("p;q"));
        file.WriteLine(QStringLiteral("r;s"));
        file.CloseFile();
        EXPECT_EQ(content(file.FileName()), c.after) << c.name;
    }

    // Switching to write mode without writing leaves the file as it was.
    GTextDatei file;
    file.SetFileName(dir.write(QStringLiteral("untouched.txt"), "x;y"));
    ASSERT_TRUE(file.OpenFile(0));
    file.FileReadSwitch();
    EXPECT_FALSE(file.IsReadMode());
    file.CloseFile();
    EXPECT_EQ(content(file.FileName()), QByteArray("x;y"));

    // A line longer than the write buffer gets the line end in front too.
    const QString longLine(70000, QLatin1Char('z'));
    file.SetFileName(dir.write(QStringLiteral("long.txt"), "x;y"));
    ASSERT_TRUE(file.OpenFile(0));
    file.WriteLine(longLine);
    file.CloseFile();
    EXPECT_EQ(content(file.FileName()), "x;y\r\n" + longLine.toLatin1() + "\r\n");
}

TEST_F(TextFileTest, WritesUtf8WithoutByteOrderMark)
{
    GTextDatei file;
    file.SetFileName(path(QStringLiteral("utf8.txt")));
    file.CreateFile(0);
    file.WriteLine(QStringLiteral("Grüße €"));
    file.CloseFile();
    EXPECT_EQ(content(file.FileName()), QByteArray("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\r\n"));
    ASSERT_TRUE(file.OpenFile(0));
    file.ReadLine();
    EXPECT_EQ(file.RecLine(), QStringLiteral("Grüße €"));
}

TEST_F(TextFileTest, ReadsWindows1252Files)
{
    GTextDatei file;
    file.SetFileName(dir.write(QStringLiteral("ansi.txt"), "M\xFCller;Stra\xDF" "e\r\n\x80 5\r\n"));
    ASSERT_TRUE(file.OpenFile(0));
    EXPECT_EQ(readAll(file), (QStringList{QStringLiteral("Müller;Straße"), QStringLiteral("€ 5")}));
}

TEST_F(TextFileTest, EncodingIsDecidedForTheWholeFile)
{
    // The first line is not UTF-8, so the later one is Windows-1252 too.
    GTextDatei file;
    file.SetFileName(dir.write(QStringLiteral("ansi2.txt"), "\xE4\r\n\xC3\xA4\r\n"));
    ASSERT_TRUE(file.OpenFile(0));
    EXPECT_EQ(readAll(file), (QStringList{QStringLiteral("ä"), QStringLiteral("Ã¤")}));
}

// A line appended to a file keeps the file's encoding, so that the file reads
// back as written: in Windows-1252 after Windows-1252 content, else in UTF-8.
TEST_F(TextFileTest, AppendedLinesKeepTheFilesEncoding)
{
    const struct {
        const char *name;
        QByteArray before;
        QByteArray appended;
    } cases[] = {
        {"ansi.txt", "M\xFCller\r\n", "Gr\xFC\xDF" "e \x80\r\n"},
        {"ansi-unended.txt", "M\xFCller", "\r\nGr\xFC\xDF" "e \x80\r\n"},
        {"utf8.txt", "M\xC3\xBCller\r\n", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\r\n"},
        {"ascii.txt", "Muller\r\n", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\r\n"},
        {"empty.txt", "", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\r\n"},
        // Decided by the first 64 KiB, as reading decides it.
        {"late-ansi.txt", QByteArray(70000, 'a') + "\r\n\xFC\r\n",
         "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\r\n"},
    };
    for (const auto &c : cases) {
        GTextDatei file;
        file.SetFileName(dir.write(QLatin1String(c.name), c.before));
        ASSERT_TRUE(file.OpenFile(0));
        const QStringList before = readAll(file);
        file.WriteLine(QStringLiteral("Grüße €"));
        file.CloseFile();
        EXPECT_EQ(content(file.FileName()), c.before + c.appended) << c.name;
        ASSERT_TRUE(file.OpenFile(0));
        const QStringList after = readAll(file);
        // An empty file read as one empty line.
        const QStringList kept = c.before.isEmpty() ? QStringList() : before;
        EXPECT_EQ(after, kept + QStringList{QStringLiteral("Grüße €")}) << c.name;
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(TextFileTest, CharacterThatAWindows1252FileCannotHoldIsRefused)
{
    GTextDatei file;
    file.SetFileName(dir.write(QStringLiteral("ansi.txt"), "M\xFCller\r\n"));
    ASSERT_TRUE(file.OpenFile(0));
    readAll(file);
    const QString line = QStringLiteral("Smile \U0001F600");
    SavedFrameworkValues saved;
    for (const auto &[language, reason] :
         {std::pair{"00", "Die Zeile enthält ein Zeichen, das die Kodierung der Datei, Windows-1252, nicht "
                          "darstellen kann, und kann nicht geschrieben werden."},
          std::pair{"01", "The line holds a character that the file's encoding, Windows-1252, cannot hold, "
                          "and cannot be written."}}) {
        G_LANGUAGE = QString::fromLatin1(language);
        expectRefusedLine(file, line, QString::fromUtf8(reason));
    }
    file.CloseFile();
    EXPECT_EQ(content(file.FileName()), "M\xFCller\r\n");
}

TEST_F(TextFileTest, CharacterCutByTheEncodingCheckStaysUtf8)
{
    // The first 64 KiB end inside the two bytes of the "ä".
    const QByteArray first = QByteArray(65535, 'a') + "\xC3\xA4\r\n";
    GTextDatei file;
    file.SetFileName(dir.write(QStringLiteral("cut.txt"), first + "\xC3\xBC\r\n"));
    ASSERT_TRUE(file.OpenFile(0));
    const QStringList lines = readAll(file);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), QString(65535, QLatin1Char('a')) + QStringLiteral("ä"));
    EXPECT_EQ(lines.at(1), QStringLiteral("ü"));
}

TEST_F(TextFileTest, LateWindows1252LineFallsBackOnItsOwn)
{
    // More than the 64 KiB that decide the encoding, all valid UTF-8.
    QByteArray bytes;
    for (int i = 0; i < 10000; ++i)
        bytes += "\xC3\xA4 line\r\n";
    bytes += "\xE4 late\r\n\xC3\xA4 after\r\n";
    GTextDatei file;
    file.SetFileName(dir.write(QStringLiteral("mixed.txt"), bytes));
    ASSERT_TRUE(file.OpenFile(0));
    const QStringList lines = readAll(file);
    ASSERT_EQ(lines.size(), 10002);
    EXPECT_EQ(lines.at(9999), QStringLiteral("ä line"));
    EXPECT_EQ(lines.at(10000), QStringLiteral("ä late"));
    EXPECT_EQ(lines.at(10001), QStringLiteral("ä after"));
}

TEST_F(TextFileTest, LinesLongerThanTheBufferStayWhole)
{
    const QString longLine = QString(200000, QLatin1Char('x')) + QStringLiteral("ä");
    GTextDatei file;
    file.SetFileName(path(QStringLiteral("long.txt")));
    file.CreateFile(0);
    file.WriteLine(QStringLiteral("short"));
    file.WriteLine(longLine);
    file.WriteLine(QStringLiteral("end"));
    EXPECT_EQ(readAll(file), (QStringList{QStringLiteral("short"), longLine, QStringLiteral("end")}));
}

TEST_F(TextFileTest, RewriteFileEmptiesTheFileForNewLines)
{
    GTextDatei file;
    file.SetFileName(dir.write(QStringLiteral("list.txt"), "one\r\ntwo\r\n"));
    ASSERT_TRUE(file.OpenFile(0));
    const QStringList lines = readAll(file);
    file.RewriteFile();
    for (const QString &line : lines)
        file.WriteLine(line + QStringLiteral("!"));
    file.CloseFile();
    EXPECT_EQ(content(file.FileName()), QByteArray("one!\r\ntwo!\r\n"));
}

TEST_F(TextFileTest, RewriteFileErrorThrowsWithoutMessage)
{
    GTextDatei file;
    file.SetFileName(path(QStringLiteral("no-such-dir/list.txt")));
    try {
        file.RewriteFile();
        ADD_FAILURE() << "no error";
    } catch (const GInOutError &e) {
        EXPECT_EQ(e.code(), 2);
    }
    EXPECT_TRUE(messages().isEmpty());
}

// Before, the file was emptied at once: a rewrite that a full disk stopped
// left a part of the new lines, or none, and the old ones were lost. The old
// file now stays until the new one is complete, which replaces it at close.
TEST_F(TextFileTest, RewriteThatFailsKeepsTheOldFile)
{
    const QByteArray old = "one\r\ntwo\r\n";
    GTextDatei file;
    file.SetFileName(dir.write(QStringLiteral("list.txt"), old));
    ASSERT_TRUE(file.OpenFile(0));
    readAll(file);
    {
        const FileSizeLimit full(100000);
        ASSERT_TRUE(full.set());
        file.RewriteFile();
        const auto writeMany = [&] {
            for (int i = 0; i < 200; ++i)
                file.WriteLine(QString(1000, QLatin1Char('n')));
        };
        EXPECT_THROW(writeMany(), GAbort);
    }
    EXPECT_EQ(content(file.FileName()), old);
    // What is written after the failure does not make the rewrite whole.
    file.WriteLine(QStringLiteral("late"));
    file.CloseFile();
    EXPECT_EQ(content(file.FileName()), old);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.txt")});
}

// A rewrite that an exception ends before its close is given up as it
// unwinds: the old file stays and the new lines' file goes.
TEST_F(TextFileTest, RewriteLeftByAnExceptionKeepsTheOldFile)
{
    const QByteArray old = "one\r\ntwo\r\n";
    const QString name = dir.write(QStringLiteral("list.txt"), old);
    try {
        GTextDatei file;
        file.SetFileName(name);
        file.RewriteFile();
        file.WriteLine(QStringLiteral("half"));
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(content(name), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.txt")});

    // Destroyed without an exception, the rewrite replaces the file.
    {
        GTextDatei file;
        file.SetFileName(name);
        file.RewriteFile();
        file.WriteLine(QStringLiteral("whole"));
    }
    EXPECT_EQ(content(name), QByteArray("whole\r\n"));
}

// ---- Failures -----------------------------------------------------------------

TEST_F(TextFileTest, LineBreakInALineIsRefused)
{
    GTextDatei file;
    file.SetFileName(path(QStringLiteral("break.txt")));
    file.CreateFile(0);
    file.WriteLine(QStringLiteral("good"));
    SavedFrameworkValues saved;
    for (const auto &[language, reason] :
         {std::pair{"00", "Die Zeile enthält einen Zeilenumbruch und kann nicht geschrieben werden."},
          std::pair{"01", "The line holds a line break and cannot be written."}}) {
        G_LANGUAGE = QString::fromLatin1(language);
        for (const QString &line : {QStringLiteral("a\nb"), QStringLiteral("a\rb")})
            expectRefusedLine(file, line, QString::fromUtf8(reason));
    }
    EXPECT_EQ(file.RecCount(), 1);
    file.CloseFile();
    EXPECT_EQ(content(file.FileName()), QByteArray("good\r\n"));
}

TEST_F(TextFileTest, FailingWriteNamesTheLineAndTheError)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    GTextDatei file;
    file.SetFileName(QStringLiteral("/dev/full"));
    file.CreateFile(0);
    // Lines go out in blocks: the line that fills the buffer meets the error.
    const QString line = QString(1000, QLatin1Char('y'));
    int written = 0;
    const auto writeMany = [&] {
        for (; written < 1000; ++written)
            file.WriteLine(line);
    };
    EXPECT_THROW(writeMany(), GAbort);
    EXPECT_LT(written, 1000);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first(), QStringLiteral("WriteLine on File: /dev/full\n Line: ") + line
                                      + QStringLiteral("\nI/O Error: 39 Disk Full"));
    // What failed is not reported a second time at close.
    file.CloseFile();
    EXPECT_EQ(messages().size(), 1);
}

// Before, the bytes of a block that a full disk took in part stayed, and the
// file ended in a record cut in the middle, which a later read took for a
// whole one. A write that fails takes its bytes back: the file holds only
// whole records, and a line appended after the failure is a record of its own.
TEST_F(TextFileTest, FailedWriteLeavesNoRecordCutOffInTheFile)
{
    const QString line = QStringLiteral("record;") + QString(993, QLatin1Char('v'));  // 1002 bytes with CR LF
    for (const QByteArray &start : {QByteArray("a;b\r\n"), QByteArray("a;b\r\nunended")}) {
        SCOPED_TRACE(start.toStdString());
        testUi()->clear();
        GTextDatei file;
        file.SetFileName(dir.write(QStringLiteral("full.txt"), start));
        ASSERT_TRUE(file.OpenFile(0));
        int written = 0;
        {
            const FileSizeLimit full(100000);
            ASSERT_TRUE(full.set());
            try {
                for (; written < 200; ++written)
                    file.WriteLine(line);
            } catch (const GAbort &) {
            }
        }
        ASSERT_LT(written, 200);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().startsWith(QStringLiteral("WriteLine on File: ")));

        file.WriteLine(QStringLiteral("after;it"));
        file.CloseFile();
        const QByteArray text = content(file.FileName());
        ASSERT_TRUE(text.startsWith(start));
        const QList<QByteArray> records = text.mid(start.size()).split('\n');
        const QByteArray whole = line.toUtf8() + '\r';
        const qsizetype lead = start.endsWith('\n') ? 0 : 1;  // the line end the unended line gets
        ASSERT_GE(records.size(), 2 + lead);
        if (lead) {
            EXPECT_EQ(records.first(), "\r");
        }
        for (qsizetype i = lead; i < records.size() - 2; ++i)
            EXPECT_EQ(records.at(i), whole) << "record " << i;
        EXPECT_EQ(records.at(records.size() - 2), "after;it\r");
        EXPECT_EQ(records.last(), "");
    }
}

// A write that the disk takes only in part leaves the file as it was, so no
// cut record is read back from it; the next line written begins as it
// would have on that file.
TEST_F(TextFileTest, APartlyFailedWriteLeavesTheFileAsItWas)
{
    const struct {
        const char *name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"ended", "x;y\r\n", "x;y\r\np;q\r\n"},
        {"unended", "A;B\r\nx;y", "A;B\r\nx;y\r\np;q\r\n"},
    };
    const QString longLine(70000, QLatin1Char('z'));  // written at once, past the buffer
    for (const auto &c : cases) {
        GTextDatei file;
        file.SetFileName(dir.write(QStringLiteral("append.txt"), c.before));
        ASSERT_TRUE(file.OpenFile(0)) << c.name;
        {
            const FileSizeLimit full(rlim_t(c.before.size()) + 10);
            EXPECT_THROW(file.WriteLine(longLine), GAbort) << c.name;
        }
        EXPECT_EQ(content(file.FileName()), c.before) << c.name;
        file.WriteLine(QStringLiteral("p;q"));
        file.CloseFile();
        EXPECT_EQ(content(file.FileName()), c.after) << c.name;
    }
}

TEST_F(TextFileTest, FailingCloseShowsTheMessageAndAborts)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    GTextDatei file;
    file.SetFileName(QStringLiteral("/dev/full"));
    file.CreateFile(0);
    file.WriteLine(QStringLiteral("short"));
    EXPECT_THROW(file.CloseFile(), GAbort);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first(),
              QStringLiteral("CloseFile On Close\nFile Name=/dev/full\nMsg:I/O Error: 39 Disk Full"));
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(TextFileTest, FailingSwitchShowsTheMessageAndAborts)
{
    GTextDatei toAppend;
    toAppend.SetFileName(dir.write(QStringLiteral("gone.txt"), "a\r\n"));
    ASSERT_TRUE(toAppend.OpenFile(0));
    QFile::remove(toAppend.FileName());
    EXPECT_THROW(toAppend.WriteLine(QStringLiteral("b")), GAbort);

    GTextDatei toReset;
    toReset.SetFileName(path(QStringLiteral("gone2.txt")));
    toReset.CreateFile(0);
    QFile::remove(toReset.FileName());
    EXPECT_THROW(toReset.ReadLine(), GAbort);

    // A failed switch leaves the file closed, not half open.
    EXPECT_FALSE(toAppend.IsOpen());
    EXPECT_THROW(toAppend.WriteLine(QStringLiteral("b")), GAbort);
    EXPECT_THROW(toReset.ReadLine(), GAbort);
    EXPECT_EQ(messages().size(), 4);
    EXPECT_EQ(messages().mid(0, 2),
              (QStringList{QStringLiteral("FileReadSwitch on Append:") + toAppend.FileName()
                               + QStringLiteral("\nMsg:I/O Error: 2 File Not Found"),
                           QStringLiteral("FileReadSwitch on Reset:") + toReset.FileName()
                               + QStringLiteral("\nMsg:I/O Error: 2 File Not Found")}));
}

TEST_F(TextFileTest, ReadingAClosedFileIsAnError)
{
    GTextDatei file;
    file.SetFileName(dir.write(QStringLiteral("x.txt"), "a\r\n"));
    EXPECT_THROW(file.ReadLine(), GAbort);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first(), QStringLiteral("ReadLine on File: ") + file.FileName()
                                      + QStringLiteral("\nI/O Error: 6 Invalid Handle"));
}

}  // namespace
