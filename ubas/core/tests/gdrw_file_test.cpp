#include "gdrw_fixture.h"

#include "platform/os/paths.h"

#include <QFile>

namespace {

using namespace drwtest;

class GDRWFileTest : public DrwTest {
protected:
    void SetUp() override
    {
        DrwTest::SetUp();
        activate();
        directory = platform::os::windowsPath(dir.file("files")) + QLatin1Char('\\');
    }

    QString fileText(const QString &name)
    {
        QFile f(dir.file("files/" + name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }

    GSearch open(const QString &name, int typ = 1, int direction = 2)
    {
        GSearch s;
        s.SetSearch(seAct06, 0, typ, direction, 0, 1);
        s.Separator = QStringLiteral(";");
        drw->DefineChannel(nullptr, s, directory, name, "none", atFile);
        return s;
    }

    void next(GSearch &s)
    {
        s.Typ = 1;
        s.Dir = 2;
        s.Stat = 1;
        drw->DBSSearch(s);
    }

    void write(GSearch &s, const QStringList &values)
    {
        drw->ClearFileRecord(s.Kanal);
        for (const QString &v : values)
            EXPECT_TRUE(drw->SetFieldValue(s.Kanal, "ignored", -1, v));
        s.Typ = 3;
        s.Stat = 1;
        drw->DBSSearch(s);
    }

    QString value(const GSearch &s, const QString &name) { return drw->GetFieldValue(s.Kanal, name, 0).toString(); }

    QString directory;
};

TEST_F(GDRWFileTest, DescriptorsComeFromTheFirstLine)
{
    dir.write("files/data.txt", "a;b;c;d;e\r\n1;2;3;4;5\r\n");
    const GSearch s = open("data.txt", 1, 0);
    const GDBTableProperty &desc = *drw->DBTabList.Desc(s.Kanal);
    EXPECT_EQ(desc.DriverName, "file");
    EXPECT_EQ(desc.AccessType, atFile);
    ASSERT_EQ(desc.FieldDesc.size(), 5);
    for (const GDBFieldDsc &f : desc.FieldDesc) {
        EXPECT_EQ(f.TypeName, "String");
        EXPECT_EQ(f.Size, 30);
    }
    ASSERT_EQ(desc.IndexDesc.size(), 1);
    EXPECT_EQ(desc.IndexDesc[0].Fields, (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(drw->ChannelTextFile(s.Kanal)->FldNames(), (QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(s.Alias, directory);
    EXPECT_EQ(s.Table, "data.txt");
}

TEST_F(GDRWFileTest, ReadsEveryRecordAndEndsWithTheLast)
{
    dir.write("files/data.txt", "a;b;c\r\nx1;y1;z1\r\nx2;;z2\r\nx3;y3;\r\n");
    GSearch s = open("data.txt");
    struct Row {
        const char *a;
        const char *b;
        const char *c;
        double stat;
    };
    const Row rows[] = {{"x1", "y1", "z1", 1}, {"x2", "", "z2", 1}, {"x3", "y3", "", 5}};
    for (const Row &r : rows) {
        if (&r != rows)
            next(s);
        EXPECT_EQ(s.Stat, r.stat) << r.a;
        EXPECT_EQ(value(s, "a"), r.a);
        EXPECT_EQ(value(s, "b"), r.b);
        EXPECT_EQ(value(s, "c"), r.c) << "an empty last value reads as empty";
        EXPECT_EQ(value(s, "nosuch"), "");
    }
    EXPECT_EQ(drw->GetRecNo(s.Kanal), 4) << "the names line counts as read";
    next(s);
    EXPECT_EQ(s.Stat, 5.0);
    EXPECT_EQ(value(s, "a"), "") << "nothing past the end";
}

TEST_F(GDRWFileTest, FileWithOnlyNamesEndsAtOnce)
{
    dir.write("files/empty.txt", "a;b\r\n");
    GSearch s = open("empty.txt");
    EXPECT_EQ(s.Stat, 5.0);
    EXPECT_EQ(value(s, "a"), "");
}

TEST_F(GDRWFileTest, AppendsRecords)
{
    dir.write("files/out.txt", "a;b;c\r\n");
    GSearch s = open("out.txt", 0, 0);
    write(s, {"1", "", "3"});
    write(s, {"x", "y"});
    EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
    drw->CloseChannel(s.Kanal);
    EXPECT_EQ(fileText("out.txt"), "a;b;c\r\n1;;3\r\nx;y\r\n");
}

TEST_F(GDRWFileTest, RefusesValuesThatWouldShiftColumns)
{
    dir.write("files/out.txt", "a;b;c\r\n");
    GSearch s = open("out.txt", 0, 0);
    for (const QString &bad : {QStringLiteral("x;y"), QStringLiteral("two\r\nlines"), QStringLiteral("lf\n")}) {
        G_DB_ERROR = 0;
        testUi()->clear();
        write(s, {"1", bad, "3"});
        EXPECT_EQ(G_DB_ERROR, 1) << bad.toStdString();
        EXPECT_TRUE(G_DB_ERRTEXT.startsWith("Channel:26 Table:out.txt\r\nSatz ")) << G_DB_ERRTEXT.toStdString();
        EXPECT_TRUE(G_DB_ERRTEXT.contains("\"b\"")) << G_DB_ERRTEXT.toStdString();
        ASSERT_EQ(testUi()->messageTexts().size(), 1);
        EXPECT_TRUE(testUi()->messageTexts().first().endsWith("--" + directory + "out.txt"));
    }
    drw->CloseChannel(s.Kanal);
    EXPECT_EQ(fileText("out.txt"), "a;b;c\r\n");
}

TEST_F(GDRWFileTest, RewriteReplacesTheContent)
{
    dir.write("files/list.txt", "a;b\r\n1;2\r\n3;4\r\n");
    GSearch s = open("list.txt");
    GTextDatei &file = *drw->ChannelTextFile(s.Kanal);
    file.RewriteFile();
    file.WriteLine("a;b");
    file.WriteLine("5;6");
    file.CloseFile();
    EXPECT_EQ(fileText("list.txt"), "a;b\r\n5;6\r\n");
}

TEST_F(GDRWFileTest, OpeningToReadKeepsTheFile)
{
    dir.write("files/keep.txt", "a;b\r\n1;2\r\n");
    GSearch s = open("keep!.txt");
    EXPECT_EQ(value(s, "b"), "2");
    drw->CloseChannel(s.Kanal);
    EXPECT_EQ(fileText("keep.txt"), "a;b\r\n1;2\r\n");
}

TEST_F(GDRWFileTest, MissingFileIsShownAndRecorded)
{
    GSearch s = open("nosuch.txt");
    EXPECT_EQ(G_DB_ERROR, 1);
    EXPECT_EQ(G_DB_ERRTEXT, "Channel:26 Table:nosuch.txt\r\nDBSCreateTableInformation Fehler bei OpenFile bei Kanal 26");
    EXPECT_EQ(testUi()->messageTexts(),
              QStringList{"DBSCreateTableInformation Fehler bei OpenFile bei Kanal 26"});
    EXPECT_EQ(fileText("nosuch.txt"), "<missing>");
    EXPECT_EQ(s.Stat, 5.0) << "a reading loop ends";
}

}  // namespace
