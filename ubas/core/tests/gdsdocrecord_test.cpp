// Documentation records over the documentation table of an installation
// laid out from the medium: documents read by archive, shelf and
// compartment and by help number, in the language of the framework, and the
// reads that must find nothing.

#include "gdsdocrecord.h"

#include "gdrw.h"
#include "guiservice.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "testinstallation.h"

#include <gtest/gtest.h>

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

const QString kSystemAlias = QStringLiteral("qkuRtuiqq");

// The framework values the fixture sets, put back afterwards.
class SavedDocValues {
public:
    SavedDocValues()
        : m_values{G_DB_SYS, G_DB_APPL, G_DB_ACT, G_TAB_SYS, G_DOC_SYS, G_DOC_ACT, G_LANGUAGE}, m_error(G_DB_ERROR)
    {
    }
    ~SavedDocValues()
    {
        QString *targets[] = {&G_DB_SYS, &G_DB_APPL, &G_DB_ACT, &G_TAB_SYS, &G_DOC_SYS, &G_DOC_ACT, &G_LANGUAGE};
        for (int i = 0; i < m_values.size(); ++i)
            *targets[i] = m_values.at(i);
        G_DB_ERROR = m_error;
    }

private:
    QStringList m_values;
    int m_error;
};

class DocRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        G_DB_SYS = kSystemAlias;
        G_DB_APPL = QStringLiteral("vxadaten");
        G_DB_ACT = QStringLiteral("vxadaten");
        G_TAB_SYS = QStringLiteral("gtab000");
        G_DOC_SYS = QStringLiteral("gdoc000");
        G_DOC_ACT = QStringLiteral("gdoc000");
        G_LANGUAGE = QStringLiteral("00");
        G_DB_ERROR = 0;
        testUi()->clear();

        sys = Connection::open(installation.file(QStringLiteral("daten/System/system.sqlite")));
        addDocument("HELP", "TABWRK", "MAIN", "00", 100, "Zeile 1\r\nZeile 2\r\n");
        addDocument("HELP", "TABWRK", "MAIN", "01", 100, "Line 1\nLine 2");
        addDocument("HELP", "TABWRK", "MAINX", "00", 101, "Longer compartment");
        addDocument("HELP", "TAB", "MAIN", "00", 102, "Shorter shelf");
        addDocument("HELPX", "TABWRK", "MAIN", "00", 103, "Longer archive");
        addDocument("HELP", "TABWRK", "NONUMBER", "00", QVariant(), "Without help number");
        addDocument("HELP", "TABWRK", "EMPTY", "00", 104, QVariant());

        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
        doc.SetDRW(drw.get());
        testUi()->clear();
    }

    void TearDown() override
    {
        drw->SetActive(false);
        drw.reset();
        sys.reset();
        testUi()->clear();
    }

    void addDocument(const char *archiv, const char *regal, const char *fach, const char *language,
                     const QVariant &number, const QVariant &text)
    {
        sys->exec(QStringLiteral("INSERT INTO gdoc000 (archiv, regal, fach, sprache, HLPNR, DOCTEXT) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(archiv), QString::fromLatin1(regal), QString::fromLatin1(fach),
                   QString::fromLatin1(language), number, text});
    }

    SavedDocValues saved;
    TestInstallation installation;
    std::shared_ptr<Connection> sys;
    std::unique_ptr<GDRW> drw;
    GDSDocRecord doc;
};

struct KeyCase {
    const char *what;
    const char *archiv;
    const char *regal;
    const char *fach;
    const char *language;
    QStringList text;
};

const KeyCase kKeyCases[] = {
    {"the document of the language", "HELP", "TABWRK", "MAIN", "00", {"Zeile 1", "Zeile 2"}},
    {"the same keys in the other language", "HELP", "TABWRK", "MAIN", "01", {"Line 1", "Line 2"}},
    {"a compartment that only begins a longer one", "HELP", "TABWRK", "MAINX", "00", {"Longer compartment"}},
    {"a shelf shorter than another", "HELP", "TAB", "MAIN", "00", {"Shorter shelf"}},
    {"trailing blanks of the keys", "HELP  ", "TABWRK ", "MAIN   ", "00", {"Zeile 1", "Zeile 2"}},
    {"a language without the document", "HELP", "TABWRK", "MAINX", "01", {"NOT FOUND"}},
    {"a language the table does not hold", "HELP", "TABWRK", "MAIN", "02", {"NOT FOUND"}},
    {"a compartment that is only the beginning of one", "HELP", "TABWRK", "MAI", "00", {"NOT FOUND"}},
    {"keys in another case", "help", "tabwrk", "main", "00", {"NOT FOUND"}},
    {"a pattern character in a key", "HEL%", "TABWRK", "MAIN", "00", {"NOT FOUND"}},
    {"a single-character pattern", "HEL_", "TABWRK", "MAIN", "00", {"NOT FOUND"}},
    {"a document without text", "HELP", "TABWRK", "EMPTY", "00", {}},
};

class DocByKeyTest : public DocRecordTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DocByKeyTest, ReadsTheDocumentOfTheKeysAndLanguage)
{
    const KeyCase &c = GetParam();
    G_LANGUAGE = QLatin1String(c.language);
    doc.Archiv = QLatin1String(c.archiv);
    doc.Regal = QLatin1String(c.regal);
    doc.Fach = QLatin1String(c.fach);
    doc.ReadDocText();
    EXPECT_EQ(doc.HlpText(), c.text) << c.what;
    EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, DocByKeyTest, ::testing::ValuesIn(kKeyCases));

struct NumberCase {
    const char *what;
    int number;
    const char *language;
    QStringList text;
    // The keys afterwards; the keys set before the read when nothing was found.
    const char *archiv;
    const char *regal;
    const char *fach;
};

const NumberCase kNumberCases[] = {
    {"a help number of the language", 101, "00", {"Longer compartment"}, "HELP", "TABWRK", "MAINX"},
    {"the same number in the other language", 100, "01", {"Line 1", "Line 2"}, "HELP", "TABWRK", "MAIN"},
    {"another archive", 103, "00", {"Longer archive"}, "HELPX", "TABWRK", "MAIN"},
    {"a number in a language without it", 101, "01", {"NOT FOUND"}, "OLD", "OLDSHELF", "OLDFACH"},
    {"a number no document has", 999, "00", {"NOT FOUND"}, "OLD", "OLDSHELF", "OLDFACH"},
};

class DocByNumberTest : public DocRecordTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DocByNumberTest, ReadsTheDocumentOfTheNumberAndGivesItsKeys)
{
    const NumberCase &c = GetParam();
    G_LANGUAGE = QLatin1String(c.language);
    doc.Archiv = QStringLiteral("OLD");
    doc.Regal = QStringLiteral("OLDSHELF");
    doc.Fach = QStringLiteral("OLDFACH");
    doc.HlpNr = c.number;
    doc.ReadDocText();
    EXPECT_EQ(doc.HlpText(), c.text) << c.what;
    EXPECT_EQ(doc.Archiv, QLatin1String(c.archiv)) << c.what;
    EXPECT_EQ(doc.Regal, QLatin1String(c.regal)) << c.what;
    EXPECT_EQ(doc.Fach, QLatin1String(c.fach)) << c.what;
    EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, DocByNumberTest, ::testing::ValuesIn(kNumberCases));

TEST_F(DocRecordTest, EachReadEmptiesCommentAndInfoAndSetsTheKeysFromTheRow)
{
    doc.SetHlpComment({"old comment"});
    doc.Info = QStringLiteral("old info");
    doc.SetHlpText({"old", "text"});
    doc.Archiv = QStringLiteral("HELP");
    doc.Regal = QStringLiteral("TABWRK  ");
    doc.Fach = QStringLiteral("MAIN");
    doc.ReadDocText();
    EXPECT_EQ(doc.HlpText(), QStringList({"Zeile 1", "Zeile 2"}));
    EXPECT_TRUE(doc.HlpComment().isEmpty());
    EXPECT_TRUE(doc.Info.isEmpty());
    EXPECT_EQ(doc.Regal, "TABWRK");  // as the row holds it
    EXPECT_EQ(doc.IndexFields(), QStringList({"archiv", "regal", "fach", "sprache"}));

    doc.Fach = QStringLiteral("NONE");
    doc.ReadDocText();
    EXPECT_EQ(doc.HlpText(), QStringList({"NOT FOUND"}));
    EXPECT_EQ(doc.Fach, "NONE");
}

TEST_F(DocRecordTest, TheCurrentDocumentationSourceReadsItsOwnChannel)
{
    GSearch search;
    search.SetSearch(seActDoc, 0, 1, 1, -1, 0);
    drw->DefineChannel(nullptr, search, kSystemAlias, G_DOC_ACT, QStringLiteral("none"), atQuery);
    doc.Source = seActDoc;
    doc.HlpNr = 102;
    doc.ReadDocText();
    EXPECT_EQ(doc.HlpText(), QStringList({"Shorter shelf"}));
    EXPECT_EQ(doc.Search().Kanal, SourceChannel(seActDoc));
    EXPECT_EQ(doc.Regal, "TAB");
}

TEST_F(DocRecordTest, ASourceWithoutChannelOrReaderFindsNothing)
{
    // seActDoc is no channel that the activation prepares.
    doc.Source = seActDoc;
    doc.HlpNr = 100;
    doc.ReadDocText();
    EXPECT_EQ(doc.HlpText(), QStringList({"NOT FOUND"}));

    GDSDocRecord without;
    without.HlpNr = 100;
    without.ReadDocText();
    EXPECT_EQ(without.HlpText(), QStringList({"NOT FOUND"}));

    drw->SetActive(false);
    doc.Source = seSysDoc;
    doc.ReadDocText();
    EXPECT_EQ(doc.HlpText(), QStringList({"NOT FOUND"}));
    drw->SetActive(true);
}

TEST_F(DocRecordTest, AMissingDocumentationTableIsAFailureAndFindsNothing)
{
    drw->SetActive(false);
    sys->exec(QStringLiteral("DROP TABLE gdoc000"));
    sys->invalidateCatalogue();
    drw->SetActive(true);
    testUi()->clear();
    doc.HlpNr = 100;
    doc.ReadDocText();
    EXPECT_EQ(doc.HlpText(), QStringList({"NOT FOUND"}));
}

}  // namespace
