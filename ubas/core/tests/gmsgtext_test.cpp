// Message texts over a real system database: the message table made from the
// medium's schema and seeded from its rows file, a reader/writer activated on
// it as a main window activates its own.

#include "gdrw.h"
#include "gmsgtext.h"
#include "guiservice.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/registryfile.h"
#include "tempdir.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using platform::db::Connection;

QString dataDir()
{
    return QFileInfo(QString::fromUtf8(__FILE__)).dir().absoluteFilePath(QStringLiteral("../../../data"));
}

QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Runs the statements of a schema file ("--" comment lines, ";" between statements).
void runSchema(Connection &db, const QString &path)
{
    QStringList lines;
    for (const QString &line : readFile(path).split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            lines.append(line);
    }
    for (const QString &statement : lines.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        if (!statement.trimmed().isEmpty())
            db.exec(statement);
    }
    db.invalidateCatalogue();
}

QString unescape(const QString &raw)
{
    QString value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) != QLatin1Char('\\') || i + 1 == raw.size()) {
            value += raw.at(i);
            continue;
        }
        const QChar c = raw.at(++i);
        value += c == QLatin1Char('t') ? QChar('\t') : c == QLatin1Char('n') ? QChar('\n')
               : c == QLatin1Char('r') ? QChar('\r') : c;
    }
    return value;
}

// The rows of a seed file: field names first, values separated by tabs.
QList<QStringList> readRows(const QString &path, QStringList *fields)
{
    QList<QStringList> rows;
    bool header = true;
    for (const QString &line : readFile(path).split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            continue;
        QStringList values;
        for (const QString &raw : line.split(QLatin1Char('\t')))
            values.append(unescape(raw));
        if (header)
            *fields = values;
        else
            rows.append(values);
        header = false;
    }
    return rows;
}

QString seedFile()
{
    return dataDir() + QStringLiteral("/system/gmsg000.rows");
}

class GMSGTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedAliases = qgetenv("VOXA_ALIASES");
        const QByteArray registry = "[aliases]\nVXSYS=" + dir.file("sys.sqlite").toUtf8() + "\nVXAPPL="
                                    + dir.file("appl.sqlite").toUtf8() + "\n";
        qputenv("VOXA_ALIASES", dir.write("aliases.conf", registry).toUtf8());
        platform::os::reloadRegistry();

        sys = Connection::open(dir.file("sys.sqlite"), true);
        appl = Connection::open(dir.file("appl.sqlite"), true);
        for (const QFileInfo &schema : QDir(dataDir() + "/system").entryInfoList({"*.sql"}))
            runSchema(*sys, schema.filePath());
        for (const QFileInfo &schema : QDir(dataDir() + "/appl").entryInfoList({"*.sql"}))
            runSchema(*appl, schema.filePath());
        seed();

        m_saved = {G_DB_SYS, G_DB_APPL, G_DB_ACT, G_MSG_ALLG, G_LANGUAGE};
        G_DB_SYS = QStringLiteral("VXSYS");
        G_DB_APPL = QStringLiteral("VXAPPL");
        G_DB_ACT = QStringLiteral("VXAPPL");
        G_MSG_ALLG = QStringLiteral("gmsg000");
        G_LANGUAGE = QStringLiteral("00");
        testUi()->clear();

        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
        msg.SetDRW(drw.get());
    }

    void TearDown() override
    {
        drw->SetActive(false);
        drw.reset();
        sys.reset();
        appl.reset();
        Connection::closeUnused();
        G_DB_SYS = m_saved.value(0);
        G_DB_APPL = m_saved.value(1);
        G_DB_ACT = m_saved.value(2);
        G_MSG_ALLG = m_saved.value(3);
        G_LANGUAGE = m_saved.value(4);
        if (m_savedAliases.isNull())
            qunsetenv("VOXA_ALIASES");
        else
            qputenv("VOXA_ALIASES", m_savedAliases);
        platform::os::reloadRegistry();
        testUi()->clear();
    }

    void addMessage(const QString &group, const QString &key, const QString &lang, const QString &info)
    {
        sys->exec(QStringLiteral("INSERT INTO gmsg000 (msg_group, msg_key, msg_lang, info) VALUES (?, ?, ?, ?)"),
                  {group, key, lang, info});
    }

    // The medium's own rows, then the messages these tests raise.
    void seed()
    {
        QStringList fields;
        const QList<QStringList> rows = readRows(seedFile(), &fields);
        for (const QStringList &row : rows) {
            QStringList marks;
            for (qsizetype i = 0; i < fields.size(); ++i)
                marks.append(QStringLiteral("?"));
            QVariantList values;
            for (const QString &value : row)
                values.append(value);
            sys->exec(QStringLiteral("INSERT INTO gmsg000 (%1) VALUES (%2)")
                          .arg(fields.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                      values);
        }
        addMessage("M0000", "90007", "00", "Satz gespeichert");
        addMessage("M0000", "90007", "01", "Record saved");
        addMessage("U0001", "90012", "00", "Kunde");
        addMessage("U0001", "90012", "01", "Customer");
        addMessage("M0000", "90020", "00", "Datei #0 hat #1 Zeilen");
        addMessage("M0000", "90020", "01", "File #0 has #1 lines");
    }

    TestDir dir;
    std::shared_ptr<Connection> sys;
    std::shared_ptr<Connection> appl;
    std::unique_ptr<GDRW> drw;
    GMSGText msg;

private:
    QByteArray m_savedAliases;
    QStringList m_saved;
};

TEST_F(GMSGTextTest, NumberedMessageIsLookedUpByGroupKeyAndLanguage)
{
    struct Case {
        const char *group;
        int number;
        const char *language;
        const char *groupAfter;
        const char *text;
    };
    const Case cases[] = {
        {"", 90007, "00", "M0000", "Satz gespeichert"},
        {"", 90007, "01", "M0000", "Record saved"},
        {"U0001", 90012, "00", "U0001", "Kunde"},
        {"U0001", 90012, "01", "U0001", "Customer"},
        // Not in the table: group, key and language show instead.
        {"", 12, "00", "M0000", "M0000/00012/00"},
        {"", 12, "01", "M0000", "M0000/00012/01"},
        {"U0001", 90007, "00", "U0001", "U0001/90007/00"},
    };
    for (const Case &c : cases) {
        G_LANGUAGE = QLatin1String(c.language);
        msg.Group = QLatin1String(c.group);
        msg.Number = c.number;
        msg.Text = QStringLiteral("old");
        msg.GetMessageTexts();
        EXPECT_EQ(msg.Group, c.groupAfter) << c.number;
        EXPECT_EQ(msg.Text, c.text) << c.group << c.number << c.language;
        EXPECT_EQ(msg.Number, 0);
    }
}

TEST_F(GMSGTextTest, CaptionFollowsTheKind)
{
    struct Case {
        GMSGStatus status;
        const char *german;
        const char *english;
    };
    // msNone and msNachricht share the first caption.
    const Case cases[] = {
        {msNone, "Nachricht", "Message"},
        {msNachricht, "Nachricht", "Message"},
        {msInfo, "Information", "Information"},
        {msWarnung, "Warnung", "Warning"},
    };
    for (const Case &c : cases) {
        msg.Status = c.status;
        G_LANGUAGE = QStringLiteral("00");
        msg.GetMessageTexts();
        EXPECT_EQ(msg.Caption, c.german) << c.status;
        G_LANGUAGE = QStringLiteral("01");
        msg.GetMessageTexts();
        EXPECT_EQ(msg.Caption, c.english) << c.status;
    }
}

TEST_F(GMSGTextTest, SecondCallKeepsTheTextAndLooksTheCaptionUpAgain)
{
    msg.Number = 90007;
    msg.Status = msInfo;
    msg.GetMessageTexts();
    ASSERT_EQ(msg.Text, "Satz gespeichert");
    ASSERT_EQ(msg.Caption, "Information");

    msg.Status = msWarnung;
    G_LANGUAGE = QStringLiteral("01");
    msg.GetMessageTexts();
    EXPECT_EQ(msg.Text, "Satz gespeichert");
    EXPECT_EQ(msg.Caption, "Warning");
    EXPECT_EQ(msg.Number, 0);
}

TEST_F(GMSGTextTest, GivenTextIsLeftAloneAlsoWithMarkers)
{
    msg.Values.AddValue(QStringLiteral("x"));
    msg.Text = QStringLiteral("Rate #0 of 100 #");
    msg.GetMessageTexts();
    EXPECT_EQ(msg.Text, "Rate #0 of 100 #");
    EXPECT_TRUE(msg.Group.isEmpty());
    EXPECT_EQ(msg.Caption, "Nachricht");
}

TEST_F(GMSGTextTest, LookedUpTextGetsItsPlaceholdersFilledOnce)
{
    struct Case {
        QVariantList values;
        const char *text;
    };
    const Case cases[] = {
        {{3, 5}, "Datei 3 hat 5 Zeilen"},
        // Inserted values are never scanned again.
        {{QStringLiteral("#1"), 5}, "Datei #1 hat 5 Zeilen"},
        {{QStringLiteral("#0"), QStringLiteral("#x")}, "Datei #0 hat #x Zeilen"},
        {{QStringLiteral("a#"), QStringLiteral("#")}, "Datei a# hat # Zeilen"},
        // A marker without its value is dropped.
        {{QStringLiteral("k.txt")}, "Datei k.txt hat  Zeilen"},
        // No values: the text stays as the table holds it.
        {{}, "Datei #0 hat #1 Zeilen"},
    };
    for (const Case &c : cases) {
        msg.Values.Clear();
        for (const QVariant &v : c.values)
            msg.Values.AddValue(v);
        msg.Number = 90020;
        msg.GetMessageTexts();
        EXPECT_EQ(msg.Text, c.text);
    }
}

TEST_F(GMSGTextTest, FillPlaceholdersOnHostileTexts)
{
    struct Case {
        const char *text;
        QVariantList values;
        const char *expected;
    };
    const Case cases[] = {
        {"#0 und #1", {3, 5}, "3 und 5"},
        {"#1#0", {QStringLiteral("#1"), QStringLiteral("#0")}, "#0#1"},
        {"Ende #", {QStringLiteral("x")}, "Ende #"},
        {"## #x #", {QStringLiteral("v")}, "## #x #"},
        {"#0#", {QStringLiteral("#")}, "##"},
        {"#9 bleibt leer", {QStringLiteral("v")}, " bleibt leer"},
        {"#0", {QVariant()}, ""},
        {"#0|#1|#2", {true, 2.5, QDate(2001, 5, 17)}, "True|2.5|17.05.2001"},
    };
    for (const Case &c : cases) {
        msg.Values.Clear();
        for (const QVariant &v : c.values)
            msg.Values.AddValue(v);
        msg.Text = QLatin1String(c.text);
        msg.FillPlaceholders();
        EXPECT_EQ(msg.Text, c.expected) << c.text;
    }
}

TEST(GMSGTextNumberKey, FiveDigitsWithLeadingZeros)
{
    EXPECT_EQ(GMSGText::NumberKey(7), "00007");
    EXPECT_EQ(GMSGText::NumberKey(35), "00035");
    EXPECT_EQ(GMSGText::NumberKey(123456), "123456");
    EXPECT_EQ(GMSGText::NumberKey(-7), "-00007");
}

TEST(GMSGTextWithoutReader, LooksNothingUpAndDoesNotFail)
{
    GMSGText msg;
    msg.Number = 7;
    msg.GetMessageTexts();
    EXPECT_TRUE(msg.Text.isEmpty());
    EXPECT_TRUE(msg.Caption.isEmpty());
    EXPECT_EQ(msg.Group, "M0000");
    EXPECT_EQ(msg.Number, 0);

    GDRW inactive;
    msg.SetDRW(&inactive);
    msg.Number = 7;
    msg.GetMessageTexts();
    EXPECT_TRUE(msg.Text.isEmpty());
    EXPECT_EQ(msg.GetDRW(), &inactive);
}

TEST(GMSGTextRecord, StartsEmpty)
{
    const GMSGText msg;
    EXPECT_EQ(msg.Number, 0);
    EXPECT_EQ(msg.Status, msNone);
    EXPECT_EQ(msg.Action, msaMenu);
    EXPECT_EQ(msg.Values.Count(), 0);
    EXPECT_EQ(msg.FieldValues.Count(), 0);
    EXPECT_TRUE(msg.FieldNames.isEmpty());
    EXPECT_EQ(msg.GetDRW(), nullptr);
    EXPECT_EQ(int(msaSql), 2);
    EXPECT_EQ(int(msaField), 3);
}

// Every message of the medium's seed exists in both languages, once each.
TEST(GMSGSeedRows, EveryMessageInGermanAndEnglish)
{
    QStringList fields;
    const QList<QStringList> rows = readRows(seedFile(), &fields);
    ASSERT_FALSE(rows.isEmpty());
    ASSERT_EQ(fields.mid(0, 4), QStringList({"msg_group", "msg_key", "msg_lang", "info"}));
    QSet<QString> seen;
    QSet<QString> keys;
    for (const QStringList &row : rows) {
        ASSERT_EQ(row.size(), fields.size()) << row.join('|').toStdString();
        EXPECT_EQ(row[0].size(), 5) << row[0].toStdString();
        EXPECT_EQ(row[1], row[1].toUpper()) << "keys are stored in capitals: " << row[1].toStdString();
        EXPECT_TRUE(row[2] == "00" || row[2] == "01") << row[2].toStdString();
        EXPECT_FALSE(row[3].trimmed().isEmpty()) << row[0].toStdString() << row[1].toStdString();
        const QString id = row[0] + row[1] + '/' + row[2];
        EXPECT_FALSE(seen.contains(id)) << "twice: " << id.toStdString();
        seen.insert(id);
        keys.insert(row[0] + row[1]);
    }
    for (const QString &key : keys) {
        EXPECT_TRUE(seen.contains(key + "/00")) << key.toStdString();
        EXPECT_TRUE(seen.contains(key + "/01")) << key.toStdString();
    }
}

TEST(GTXTFormatFont, IsAFontWithAlignmentAndPlainFlag)
{
    GTXTFormat format(QStringLiteral("Arial"), 12);
    EXPECT_EQ(format.pointSize(), 12);
    EXPECT_EQ(format.TxtAlignment, Qt::AlignLeft);
    EXPECT_FALSE(format.Plain);
    format.TxtAlignment = Qt::AlignRight;
    format.Plain = true;
    const QFont &font = format;
    EXPECT_EQ(font.family(), format.family());
}

}  // namespace
