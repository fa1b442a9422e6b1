// The address formats through the conversion engine: organiser comma text
// and vCards into the address CSV, the address table out to LDIF, vCard and
// phone lists.

#include "gdataconvert.h"

#include "cputimer.h"
#include "gdslog.h"
#include "gerrors.h"
#include "gmessagebar.h"
#include "gvardefinition.h"
#include "jbmprtest.h"
#include "localtimezone.h"
#include "ubasfkt.h"

#include "platform/os/clock.h"

#include <QLabel>
#include <QRegularExpression>

namespace {

const QString kHeader = QStringLiteral(
    "PNUMMER;NAME;VORNAME;NAME1;NAME2;GEBIET;TELEFON1;TELEFON2;TELEFON6;TELEFON7;TELEFON8;"
    "FAX1;FAX2;FAX6;EMAIL1;EMAIL6;ORT;PLZ;STRASSE;POSTFACH;KZTYP");

class AddressTest : public JobProgramTest {
protected:
    void SetUp() override
    {
        JobProgramTest::SetUp();
        dir = files.path() + QLatin1Char('/');
    }

    // Runs a profile of one definition from a source file into "out.txt".
    QString convertFile(const QString &format, const QByteArray &content)
    {
        files.write(QStringLiteral("in.txt"), content);
        // A profile of its own for every run.
        const QString profile = format + QLatin1Char('-') + QString::number(++runs);
        addDefinition(profile, 1, "D-" + profile, profileSide(format, "F", dir, "in.txt"),
                      profileSide("CSV", "F", dir, "out.txt!"));
        window = std::make_unique<GDataConvert>();
        window->StartConvert(profile);
        return readFile(dir + "out.txt");
    }

    void createAddressTable()
    {
        auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
        appl->exec(QStringLiteral("CREATE TABLE \"adr000\" (\"PNUMMER\" INTEGER NOT NULL%1, PRIMARY KEY (\"PNUMMER\")) "
                                  "WITHOUT ROWID")
                       .arg(addressColumns(false)));
        const auto add = [&](int number, const QVariantMap &values) {
            QStringList names{QStringLiteral("\"PNUMMER\"")};
            QStringList marks{QStringLiteral("?")};
            QVariantList bound{number};
            for (auto it = values.begin(); it != values.end(); ++it) {
                names.append(QLatin1Char('"') + it.key() + QLatin1Char('"'));
                marks.append(QStringLiteral("?"));
                bound.append(it.value());
            }
            appl->exec(QStringLiteral("INSERT INTO \"adr000\" (%1) VALUES (%2)").arg(names.join(','), marks.join(',')),
                       bound);
        };
        add(5, {{"NAME", "Muster"}, {"VORNAME", "Jörg"}, {"EMAIL1", "jm@example.org"}, {"EMAIL2", "x"},
                {"EMAIL3", "joerg@example.org"}, {"TELEFON1", "+49 (0711) 12-34"}, {"STRASSE", "Weg 1"},
                {"ORT", "Stuttgart"}, {"PLZ", "70173"}, {"NAME1", "Chef"}});
        add(150000, {{"NAME", "Firma"}, {"VORNAME", "Alpha"}, {"NAME1", "Vertrieb"}, {"TELEFON6", "0711-99"},
                     {"TELEFON8", "0170 1"}});
        add(160000, {{"NAME", "Privat"}, {"VORNAME", "Beate"}, {"KZTYP", " P "}, {"TELEFON2", "(0172) 5"}});
        add(250000, {{"NAME", "Other"}, {"VORNAME", "Otto"}, {"TELEFON1", "1"}});
        add(400001, {{"NAME", "Outside"}, {"EMAIL1", "out@example.org"}, {"TELEFON1", "2"}});
    }

    QString exportTo(const QString &format)
    {
        addDefinition("EXP-" + format, 1, "X-" + format, profileSide("ADRES", "T", "vxadaten", "adr000"),
                      profileSide(format, "F", dir, format + ".txt!"));
        return exportAgain(format);
    }
    // Runs the export to the format that exportTo defined once more.
    QString exportAgain(const QString &format)
    {
        window = std::make_unique<GDataConvert>();
        window->StartConvert("EXP-" + format);
        return readFile(dir + format + ".txt");
    }

    TestDir files;
    QString dir;
    std::unique_ptr<GDataConvert> window;
    int runs = 0;
};

TEST_F(AddressTest, OrganiserLinesBecomeAddressRecordsAndShortLinesAreReported)
{
    const QString csv = convertFile(QStringLiteral("SHARP"),
                                    "N0,V0,A,B,C,D,E,F,G,H,I,J,K,L,M,N,100,Z\r\n"
                                    "\"N1\", V1 ,A,B,C,D,E,F,G,H,I,J,K,L,M,N,101,Z,extra\r\n"
                                    "N2,V2,A,B,C,D,E,F,G,H,I,J,K,L,M,N,102\r\n");
    const QStringList lines = csv.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5) << csv.toStdString();
    EXPECT_EQ(lines[0], kHeader);
    EXPECT_EQ(lines[1], "100;N0;V0;A;;B;C;D;E;F;G;;H;I;J;K;L;M;N;;F");
    // Quotes go, blanks around a value stay.
    EXPECT_TRUE(lines[2].startsWith("101;N1; V1 ;A;")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "102;N2;V2;A;;B;C;D;E;F;G;;H;I;J;K;L;M;N;;F");
    EXPECT_EQ(lines[4], "");
    EXPECT_TRUE(window->ErrorFlag());
    EXPECT_EQ(window->MessageBar()->MessagePanel()->text(), "Fehler bei Konvertieren!");
    auto log = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    const auto rows = log->selectAll(QStringLiteral("SELECT \"LOGTEXT\" FROM \"glog001\" WHERE \"LOGNAME\" = 'MSG'"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0][0].toString().contains("\r\n     Fehler:FEHLER-FIELDCOUNT")) << rows[0][0].toString().toStdString();
}

TEST_F(AddressTest, TheOrganiserVariantFollowsTheFormatCode)
{
    struct Case {
        const char *format;
        const char *record;
    } const cases[] = {
        {"SHARP", "v16;v0;v1;v2;;v3;v4;v5;v6;v7;v8;;v9;v10;v11;v12;v13;v14;v15;;F"},
        {"SHARP1", "v16;v0;v1;v2;;v3;v4;v5;v6;v7;v8;;v9;v10;v11;v12;v13;v14;v15;;P"},
        {"SHARP2", "v16;v0;v1;v2;v3;v4;v5;v6;v7;v8;;;v9;v10;;v12;v13;v14;v15;;H"},
    };
    QStringList values;
    for (int i = 0; i < 18; ++i)
        values.append("v" + QString::number(i));
    for (const Case &c : cases) {
        const QString csv = convertFile(QString::fromLatin1(c.format), values.join(',').toUtf8());
        EXPECT_EQ(csv, kHeader + "\r\n" + c.record + "\r\n") << c.format;
        EXPECT_FALSE(window->ErrorFlag());
    }
}

TEST_F(AddressTest, VCardsBecomeOneLineEach)
{
    const QString csv = convertFile(
        QStringLiteral("PSION5"),
        "BEGIN:VCARD\r\nVERSION:2.1\r\n"
        "N;X-EPOCCNTMODELLABEL0=Nachname;X-EPOCCNTMODELLABEL1=Vorname;X-EPOCCNTMODELLABEL2=Vorname2;"
        "X-EPOCCNTMODELLABEL3=Titel;X-EPOCCNTMODELLABEL4=Suffix:Muster;Max;Maria;Dr.;4711\r\n"
        "ADR;HOME;X-EPOCCNTMODELLABEL0=Postfach;X-EPOCCNTMODELLABEL1=Strasse 2;X-EPOCCNTMODELLABEL2=Strasse;"
        "X-EPOCCNTMODELLABEL3=Ort;X-EPOCCNTMODELLABEL4=Land;X-EPOCCNTMODELLABEL5=Plz;X-EPOCCNTMODELLABEL6=x:"
        "PF 1;Hof;Weg 2;Ulm;DE;89073;y\r\n"
        "TEL;HOME;X-EPOCCNTMODELFIELDLABEL=Tel Privat:0731 1\r\n"
        "TEL;HOME;FAX;X-EPOCCNTMODELFIELDLABEL=Fax Privat:0731 2\r\n"
        "URL;X-EPOCCNTMODELFIELDLABEL=Web-Seite:http://example.org/a;b\r\n"
        "END:VCARD\r\n"
        "BEGIN:VCARD\r\nTEL;WORK;X-EPOCCNTMODELFIELDLABEL=Tel:07\r\nEND:VCARD");
    const QStringList lines = csv.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << csv.toStdString();
    EXPECT_EQ(lines[0], kHeader);
    EXPECT_EQ(lines[1], "4711;Muster;Max;Maria;;Hof;0731 1;;;;;0731 2;;;;;Ulm;89073;Weg 2;PF 1;;");
    EXPECT_EQ(lines[2], ";;;;;;;;07;;;;;;;;;;;;;");

    // A value holding ";" stays whole under its label.
    GParams fields;
    GDataConvert::ParseVCardLine(QStringLiteral("URL;X-EPOCCNTMODELFIELDLABEL=Web-Seite:http://a;b"), fields);
    GParam *field = nullptr;
    ASSERT_TRUE(fields.FindParam(QStringLiteral("EMAIL7"), QString(), field));
    EXPECT_EQ(field->Value.toString(), "http://a;b");
}

TEST_F(AddressTest, OrganiserAndVCardFilesGiveEveryRecordWhateverTheirLineEnds)
{
    const QByteArray sharp[] = {"N0,V0,A,B,C,D,E,F,G,H,I,J,K,L,M,N,100,Z", "N1,V1,A,B,C,D,E,F,G,H,I,J,K,L,M,N,101,Z"};
    const QByteArray card[] = {"BEGIN:VCARD", "VERSION:2.1",
                               "N;X-EPOCCNTMODELLABEL0=Nachname;X-EPOCCNTMODELLABEL1=Vorname:Muster;Max",
                               "TEL;HOME;X-EPOCCNTMODELFIELDLABEL=Tel Privat:0731 1", "END:VCARD"};
    struct Case {
        const char *format;
        QList<QByteArray> lines;
        QString expected;
    } const cases[] = {
        {"SHARP", {sharp[0], sharp[1]},
         kHeader + "\r\n100;N0;V0;A;;B;C;D;E;F;G;;H;I;J;K;L;M;N;;F\r\n101;N1;V1;A;;B;C;D;E;F;G;;H;I;J;K;L;M;N;;F\r\n"},
        {"PSION5", {card[0], card[1], card[2], card[3], card[4], card[0], card[2], card[4]},
         kHeader + "\r\n;Muster;Max;;;;0731 1;;;;;;;;;;;;;;;\r\n;Muster;Max;;;;;;;;;;;;;;;;;;;\r\n"},
    };
    for (const Case &c : cases) {
        for (const char *lineEnd : {"\r\n", "\n", "\r"}) {
            for (const bool finalEnd : {true, false}) {
                QByteArray content = c.lines.toList().join(lineEnd);
                if (finalEnd)
                    content += lineEnd;
                EXPECT_EQ(convertFile(QString::fromLatin1(c.format), content), c.expected)
                    << c.format << " " << QByteArray(lineEnd).toHex().constData() << " " << finalEnd;
                EXPECT_FALSE(window->ErrorFlag());
            }
        }
    }
}

TEST_F(AddressTest, AQuotedOrganiserValueKeepsItsCommas)
{
    // Windows-1252 text, as the organiser writes it.
    const QString csv = convertFile(QStringLiteral("SHARP"),
                                    "\"M\xfcller, Meier\",\"J\xf6rg \"\"Jo\"\", Sohn\",A,B,C,D,E,F,G,H,I,J,K,L,M,"
                                    "\"Weg 1, Hinterhaus\",\"100\",\"\"\r\n");
    EXPECT_EQ(csv, kHeader + QStringLiteral("\r\n100;Müller, Meier;Jörg Jo, Sohn;A;;B;C;D;E;F;G;;H;I;J;K;L;M;"
                                            "Weg 1, Hinterhaus;;F\r\n"));
    EXPECT_FALSE(window->ErrorFlag());

    // A quote that none closes takes no later value into its own: from it
    // on, every "," parts the values, and the quotes go as ever.
    const QString open = convertFile(QStringLiteral("SHARP"),
                                     "\"N0, Sen.\",\"V0,A,B,C,D,E,F,G,H,I,J,K,L,M,N,100,Z\r\n");
    EXPECT_EQ(open, kHeader + QStringLiteral("\r\n100;N0, Sen.;V0;A;;B;C;D;E;F;G;;H;I;J;K;L;M;N;;F\r\n"));
    EXPECT_FALSE(window->ErrorFlag());
}

TEST_F(AddressTest, ARecordWithAValueHoldingTheSeparatorIsReportedInsteadOfWritten)
{
    struct Case {
        const char *format;
        QByteArray content;
        const char *written;
        const char *field;
    } const cases[] = {
        {"SHARP", "N0;x,V0,A,B,C,D,E,F,G,H,I,J,K,L,M,N,100,Z\r\nN1,V1,A,B,C,D,E,F,G,H,I,J,K,L,M,N,101,Z\r\n",
         "101;N1;V1;A;;B;C;D;E;F;G;;H;I;J;K;L;M;N;;F", "\"NAME\""},
        // A value with a ";" of its own stays whole under its label.
        {"PSION5",
         "BEGIN:VCARD\r\nORG;X-EPOCCNTMODELFIELDLABEL=Firma:Alpha;Vertrieb\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nORG;X-EPOCCNTMODELFIELDLABEL=Firma:Beta\r\nEND:VCARD\r\n",
         ";;;;Beta;;;;;;;;;;;;;;;;;", "\"NAME2\""},
    };
    for (const Case &c : cases) {
        const QString csv = convertFile(QString::fromLatin1(c.format), c.content);
        EXPECT_EQ(csv, kHeader + "\r\n" + c.written + "\r\n") << c.format;
        EXPECT_TRUE(window->ErrorFlag()) << c.format;
        EXPECT_EQ(window->MessageBar()->MessagePanel()->text(), "Fehler bei Konvertieren!");
        auto log = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
        const auto rows =
            log->selectAll(QStringLiteral("SELECT \"LOGTEXT\" FROM \"glog001\" WHERE \"LOGNAME\" = 'MSG' "
                                          "ORDER BY rowid DESC LIMIT 1"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_TRUE(rows[0][0].toString().contains("\r\n     Fehler:"
                                                       + InLanguage(QStringLiteral("Satz 2: Der Wert des Feldes %1 enthält "
                                                                                   "den Trenner \";\""),
                                                                    QStringLiteral("Record 2: the value of field %1 holds "
                                                                                   "the separator \";\""))
                                                       .arg(QString::fromLatin1(c.field))))
            << rows[0][0].toString().toStdString();
    }
}

TEST_F(AddressTest, FoldedAndEncodedVCardLinesGiveTheirValues)
{
    const QString csv = convertFile(
        QStringLiteral("PSION5"),
        // vCard 2.1 folds at a blank of the text; quoted-printable values go
        // on after a final "=", base64 ones in folded lines.
        "BEGIN:VCARD\r\nVERSION:2.1\r\n"
        "N;X-EPOCCNTMODELLABEL0=Nachname;X-EPOCCNTMODELLABEL1=Vorname;\r\n"
        " X-EPOCCNTMODELLABEL4=Suffix:Muster;Max\r\n Moritz;4711\r\n"
        "ADR;HOME;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1;X-EPOCCNTMODELLABEL2=Stra=DFe;"
        "X-EPOCCNTMODELLABEL3=Ort:Gro=DFe Stra=DFe 1;M=FC=\r\nnchen\r\n"
        "TEL;HOME;QUOTED-PRINTABLE;X-EPOCCNTMODELFIELDLABEL=Tel Privat:0711=3D1\r\n"
        "ORG;ENCODING=BASE64;X-EPOCCNTMODELFIELDLABEL=Firma:"
        + QStringLiteral("Bäckerei").toUtf8().toBase64().insert(4, "\r\n ")
        + "\r\nEND:VCARD\r\n"
          // Later versions insert the blank they fold at.
          "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL;HOME;X-EPOCCNTMODELFIELDLABEL=Tel Privat:0711\r\n 22\r\nEND:VCARD\r\n");
    EXPECT_EQ(csv, kHeader + QStringLiteral("\r\n4711;Muster;Max Moritz;;Bäckerei;;0711=1;;;;;;;;;;München;;"
                                            "Große Straße 1;;;\r\n;;;;;;071122;;;;;;;;;;;;;;;\r\n"));
    EXPECT_FALSE(window->ErrorFlag());
}

// A long vCard line takes no longer than its length warrants: a value of
// many ";" parts past its labels is joined once (this one took 20 seconds).
TEST_F(AddressTest, AValueOfManyPartsPastItsLabelsIsJoinedInOnePass)
{
    const QString semicolons(1200000, QLatin1Char(';'));
    ThreadCpuTimer timer;
    timer.start();
    GParams fields;
    GDataConvert::ParseVCardLine(QStringLiteral("TEL;HOME;X-EPOCCNTMODELFIELDLABEL=Tel:1") + semicolons + u'2', fields);
    GParam *field = nullptr;
    ASSERT_TRUE(fields.FindParam(QStringLiteral("TELEFON1"), QString(), field));
    EXPECT_EQ(field->Value.toString(), QLatin1Char('1') + semicolons + u'2');
    EXPECT_LT(timer.elapsed(), 5000);
}

// A property part folded over many lines before its ":" is searched once as
// it grows (this one took more than a minute).
TEST_F(AddressTest, APropertyFoldedOverManyLinesIsReadInOnePass)
{
    ThreadCpuTimer timer;
    QByteArray card = "BEGIN:VCARD\r\nTEL;HOME;X-EPOCCNTMODELFIELDLABEL=Tel";
    for (int i = 0; i < 400000; ++i)
        card += "\r\n x";
    card += ":0711\r\nEND:VCARD\r\n";
    timer.start();
    const QString csv = convertFile(QStringLiteral("PSION5"), card);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(csv, kHeader + "\r\n;;;;;;0711;;;;;;;;;;;;;;;\r\n");
}

// The encoding mark of a property part folded in its middle is found
// wherever the fold cuts it, so the value goes on after its final "=".
TEST_F(AddressTest, AnEncodingMarkCutByAFoldStillJoinsTheValue)
{
    const QByteArray head = "TEL;HOME;ENCODING=";
    const QByteArray mark = "QUOTED-PRINTABLE";
    for (int cut = 1; cut < mark.size(); ++cut) {
        const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\n" + head + mark.left(cut) + "\r\n " + mark.mid(cut)
            + ";X-EPOCCNTMODELFIELDLABEL=Tel:07=\r\n11\r\nEND:VCARD\r\n";
        EXPECT_EQ(convertFile(QStringLiteral("PSION5"), card), kHeader + "\r\n;;;;;;0711;;;;;;;;;;;;;;;\r\n") << cut;
    }
}

TEST_F(AddressTest, ACardWithoutItsEndIsWrittenOnItsOwn)
{
    const QByteArray name = "N;X-EPOCCNTMODELLABEL0=Nachname;X-EPOCCNTMODELLABEL1=Vorname:";
    const QString csv = convertFile(QStringLiteral("PSION5"), "BEGIN:VCARD\r\n" + name + "A;a\r\nBEGIN:VCARD\r\n" + name
                                                                   + "B;b\r\nEND:VCARD\r\nBEGIN:VCARD\r\n" + name + "C;c");
    EXPECT_EQ(csv, kHeader + "\r\n;A;a;;;;;;;;;;;;;;;;;;;\r\n;B;b;;;;;;;;;;;;;;;;;;;\r\n;C;c;;;;;;;;;;;;;;;;;;;\r\n");
    EXPECT_EQ(convertFile(QStringLiteral("PSION5"), ""), kHeader + "\r\n");
}

TEST_F(AddressTest, TheExportWritesLdifEntriesPerAddress)
{
    createAddressTable();
    platform::os::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
    const QString ldif = exportTo(QStringLiteral("NETSCL"));
    const QStringList entries = ldif.split(QStringLiteral("\r\n\r\n"), Qt::SkipEmptyParts);
    // Two addresses of the first row (EMAIL2 is too short), none of the row
    // outside the range.
    ASSERT_EQ(entries.size(), 2) << ldif.toStdString();
    const QString name = QString::fromLatin1(QStringLiteral("Jörg Muster").toUtf8().toBase64());
    EXPECT_EQ(entries[0], "dn:: " + QString::fromLatin1(QStringLiteral("cn=Jörg Muster,mail=jm@example.org").toUtf8().toBase64())
                              + "\r\nmodifytimestamp: 20260304050607Z\r\ncn:: " + name
                              + "\r\nxmozillanickname: Muster1\r\nmail: jm@example.org\r\nxmozillausehtmlmail: FALSE"
                                "\r\ngivenname:: "
                              + QString::fromLatin1(QStringLiteral("Jörg").toUtf8().toBase64())
                              + "\r\nsn: Muster\r\nxmozillauseconferenceserver: 0\r\nobjectclass: top"
                                "\r\nobjectclass: person");
    EXPECT_TRUE(entries[1].contains("\r\nxmozillanickname: Muster3\r\nmail: joerg@example.org\r\n"));
    EXPECT_FALSE(ldif.contains("out@example.org"));
}

// The stamps of an export taken as the day turns: the clock moves on by a
// millisecond at each reading and passes midnight at some point of the
// export; a stamp is the moment before midnight or after it, never the date
// of the one with the time of the other.
TEST_F(AddressTest, AStampTakenAsTheDayTurnsIsOneMoment)
{
    createAddressTable();
    const QDateTime midnight(QDate(2026, 12, 27), QTime(0, 0), Qt::UTC);
    const QStringList moments{QStringLiteral("20261226235959"), QStringLiteral("20261227000000")};
    struct Case {
        const char *format;
        QRegularExpression stamp;
    } const cases[] = {
        {"NETSCL", QRegularExpression(QStringLiteral("modifytimestamp: (\\d{14})Z"))},
        {"PSION5", QRegularExpression(QStringLiteral("REV:(\\d{8})T(\\d{6})Z"))},
    };
    for (const Case &c : cases) {
        const QString format = QString::fromLatin1(c.format);
        exportTo(format);
        for (int before = 1; before <= 60; ++before) {
            QString text;
            {
                const platform::os::TickingClock clock(midnight.addMSecs(-before), 1);
                text = exportAgain(format);
            }
            const QRegularExpressionMatch match = c.stamp.match(text);
            ASSERT_TRUE(match.hasMatch()) << c.format << text.toStdString();
            const QString stamp = match.captured(1) + match.captured(2);
            EXPECT_TRUE(moments.contains(stamp)) << c.format << " " << before << " ms before: " << stamp.toStdString();
            // The today values hold the local day of the last stamp taken.
            QString last;
            for (QRegularExpressionMatchIterator it = c.stamp.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch found = it.next();
                last = found.captured(1) + found.captured(2);
            }
            const QDateTime lastMoment(QDate::fromString(last.left(8), QStringLiteral("yyyyMMdd")),
                                       QTime::fromString(last.mid(8), QStringLiteral("HHmmss")), Qt::UTC);
            EXPECT_EQ(G_DATE_TDY_DAY, lastMoment.toLocalTime().date().day())
                << c.format << " " << before << " ms before";
        }
    }
}

// A stamp ending in "Z" is the moment in UTC, also on a machine set to
// another zone (a peer would read a local time an hour or more off); the
// today values stay the local date, which may be another day.
TEST_F(AddressTest, StampsAreInUtcAndTheTodayValuesLocal)
{
    createAddressTable();
    const struct {
        const char *zone;
        QDateTime local;
        const char *ldif;
        const char *vcard;
        int localDay;
    } cases[] = {
        {"Europe/Berlin", QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), "20260304040607Z", "20260304T040607Z", 4},
        {"Europe/Berlin", QDateTime(QDate(2026, 7, 1), QTime(0, 30)), "20260630223000Z", "20260630T223000Z", 1},
        {"America/New_York", QDateTime(QDate(2026, 3, 4), QTime(23, 30)), "20260305043000Z", "20260305T043000Z", 4},
        {"Australia/Lord_Howe", QDateTime(QDate(2026, 1, 10), QTime(9, 0)), "20260109220000Z", "20260109T220000Z",
         10},
    };
    exportTo(QStringLiteral("NETSCL"));
    exportTo(QStringLiteral("PSION5"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zone);
        const LocalTimeZone zone(c.zone);
        const platform::os::FixedClock clock(QDateTime(c.local.date(), c.local.time()));
        const QString ldif = exportAgain(QStringLiteral("NETSCL"));
        EXPECT_TRUE(ldif.contains(QStringLiteral("\r\nmodifytimestamp: ") + c.ldif + "\r\n")) << ldif.toStdString();
        EXPECT_EQ(G_DATE_TDY_DAY, c.localDay);
        const QString cards = exportAgain(QStringLiteral("PSION5"));
        EXPECT_TRUE(cards.contains(QStringLiteral("\r\nREV:") + c.vcard + "\r\n")) << cards.toStdString();
        EXPECT_EQ(G_DATE_TDY_DAY, c.localDay);
    }
}

TEST_F(AddressTest, ANameHoldingACommaStaysOneValueOfTheLdifName)
{
    createAddressTable();
    auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    appl->exec(QStringLiteral("INSERT INTO \"adr000\" (\"PNUMMER\", \"NAME\", \"VORNAME\", \"EMAIL1\") "
                              "VALUES (7, 'Meier, Mueller+Co', 'Hans', 'hm@example.org')"));
    const QString ldif = exportTo(QStringLiteral("NETSCL"));
    EXPECT_TRUE(ldif.contains("\r\ndn: cn=Hans Meier\\, Mueller\\+Co,mail=hm@example.org\r\n")) << ldif.toStdString();
    EXPECT_TRUE(ldif.contains("\r\ncn: Hans Meier, Mueller+Co\r\n"));
}

TEST_F(AddressTest, TheExportWritesVCardsByKind)
{
    createAddressTable();
    platform::os::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
    const QString cards = exportTo(QStringLiteral("PSION5"));
    const QStringList list = cards.split(QStringLiteral("END:VCARD\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(list.size(), 4) << cards.toStdString();
    const QString &privat = list[0];
    EXPECT_TRUE(privat.startsWith("BEGIN:VCARD\r\nVERSION:2.1\r\nREV:20260304T050607Z\r\n"
                                  "N;X-EPOCCNTMODELLABEL0=Nachname;X-EPOCCNTMODELLABEL1=Vorname;"
                                  "X-EPOCCNTMODELLABEL2=Vorname2;X-EPOCCNTMODELLABEL3=Titel;"
                                  "X-EPOCCNTMODELLABEL4=Suffix:Muster;Jörg;Chef; ;5\r\n"
                                  "ADR;HOME;X-EPOCCNTMODELLABEL0=Postfach Privat;X-EPOCCNTMODELLABEL1=Straße 2 Privat;"
                                  "X-EPOCCNTMODELLABEL2=Straße Privat;X-EPOCCNTMODELLABEL3=Ort Privat;"
                                  "X-EPOCCNTMODELLABEL5=Plz Privat: ; ;Weg 1;Stuttgart;70173\r\n"
                                  "TEL;HOME;X-EPOCCNTMODELFIELDLABEL=Tel Privat:+49 (0711) 12-34\r\n"))
        << privat.toStdString();
    // An empty field is one blank; a private card has no position.
    EXPECT_TRUE(privat.contains("\r\nTEL;PAGER;HOME;X-EPOCCNTMODELFIELDLABEL=Funkruf Privat: \r\n"));
    EXPECT_FALSE(privat.contains("TITLE"));
    EXPECT_TRUE(privat.endsWith("URL;X-EPOCCNTMODELFIELDLABEL=Web-Seite: \r\n"));
    // Number 150000 without KZTYP is a firm.
    const QString &firm = list[1];
    EXPECT_TRUE(firm.contains("\r\nADR;WORK;X-EPOCCNTMODELLABEL0=Postfach Büro;")) << firm.toStdString();
    EXPECT_TRUE(firm.contains("\r\nTITLE;X-EPOCCNTMODELFIELDLABEL=Position:Vertrieb\r\n"));
    // A KZTYP beats the number; an "H" address has no address line.
    EXPECT_TRUE(list[2].contains("ADR;HOME"));
    EXPECT_FALSE(list[3].contains("ADR;"));
    EXPECT_TRUE(list[3].contains("TITLE"));

    // What the export wrote, the import reads back.
    files.write(QStringLiteral("cards.txt"), cards.toUtf8());
    addDefinition("BACK", 1, "B", profileSide("PSION5", "F", dir, "cards.txt"), profileSide("CSV", "F", dir, "back.txt!"));
    window->StartConvert("BACK");
    const QStringList back = readFile(dir + "back.txt").split(QStringLiteral("\r\n"));
    ASSERT_GE(back.size(), 2);
    // TELEFON7, FAX2 and KZTYP are no part of a card.
    EXPECT_EQ(back[1], "5;Muster;Jörg;Chef; ; ;+49 (0711) 12-34; ; ;; ; ;; ;jm@example.org; ;Stuttgart;70173;Weg 1; ;;");
}

TEST_F(AddressTest, PhoneListsHoldTheNormalisedNumbersOfTheirKind)
{
    createAddressTable();
    EXPECT_EQ(exportTo(QStringLiteral("PSIONP")), "1;Muster,Jör;0049 0711 1234;P\r\n2;Privat,Bea Mob;0172 5;P\r\n");
    EXPECT_EQ(exportTo(QStringLiteral("PSIONF")),
              "1;Firma,Alp Fa;071199;F\r\n2;Firma,Alp FaMob;0170 1;F\r\n3;Other,Ott;1;H\r\n");
}

// The first name's three characters never end in half a character or in a
// letter without the accent that follows it as a mark of its own.
TEST_F(AddressTest, APhoneListCutsTheFirstNameBetweenCharacters)
{
    createAddressTable();
    auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    appl->exec(QStringLiteral("INSERT INTO \"adr000\" (\"PNUMMER\", \"NAME\", \"VORNAME\", \"KZTYP\", \"TELEFON1\") "
                              "VALUES (7, 'Emo', ?, 'P', '1'), (8, 'Mark', ?, 'P', '2')"),
               {QString::fromUcs4(U"Al\U0001F600x"), QStringLiteral("Zoe\u0308")});
    const QString list = exportTo(QStringLiteral("PSIONP"));
    EXPECT_TRUE(list.contains(";Emo,Al;1;P\r\n")) << list.toStdString();
    EXPECT_TRUE(list.contains(";Mark,Zo;2;P\r\n")) << list.toStdString();
}

TEST_F(AddressTest, ASemicolonInAnExportedValueMovesNoOtherValue)
{
    createAddressTable();
    auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    appl->exec(QStringLiteral("INSERT INTO \"adr000\" (\"PNUMMER\", \"NAME\", \"VORNAME\", \"STRASSE\", \"TELEFON1\") "
                              "VALUES (7, 'Meier;Co', 'Hans', 'Weg 1; Hof', '0711 5')"));
    // The card escapes the ";" inside a part of its compound values.
    const QString cards = exportTo(QStringLiteral("PSION5"));
    EXPECT_TRUE(cards.contains("X-EPOCCNTMODELLABEL4=Suffix:Meier\\;Co;Hans; ; ;7\r\n")) << cards.toStdString();
    EXPECT_TRUE(cards.contains("X-EPOCCNTMODELLABEL5=Plz Privat: ; ;Weg 1\\; Hof; ; \r\n"));
    EXPECT_FALSE(window->ErrorFlag());
    // The phone list has no escape: the entry is reported, the others are written.
    EXPECT_EQ(exportTo(QStringLiteral("PSIONP")), "1;Muster,Jör;0049 0711 1234;P\r\n2;Privat,Bea Mob;0172 5;P\r\n");
    EXPECT_TRUE(window->ErrorFlag());
    EXPECT_EQ(window->MessageBar()->MessagePanel()->text(), "Fehler bei Konvertieren!");
}

// A ";" escaped inside a part of a compound value belongs to that part: the
// parts after it keep their labels, as the export wrote them.
TEST_F(AddressTest, AnEscapedSemicolonStaysInItsPartOfTheCard)
{
    struct Case {
        const char *line;
        QList<QPair<const char *, const char *>> fields;
    } const cases[] = {
        {"N;X-EPOCCNTMODELLABEL0=Nachname;X-EPOCCNTMODELLABEL1=Vorname;X-EPOCCNTMODELLABEL2=Vorname2;"
         "X-EPOCCNTMODELLABEL3=Titel;X-EPOCCNTMODELLABEL4=Suffix:Meier\\;Co;Hans; ; ;7",
         {{"NAME", "Meier;Co"}, {"VORNAME", "Hans"}, {"TITEL", " "}, {"PNUMMER", "7"}}},
        {"ADR;HOME;X-EPOCCNTMODELLABEL0=Postfach;X-EPOCCNTMODELLABEL1=Strasse 2;X-EPOCCNTMODELLABEL2=Strasse;"
         "X-EPOCCNTMODELLABEL3=Ort;X-EPOCCNTMODELLABEL4=Land;X-EPOCCNTMODELLABEL5=Plz;X-EPOCCNTMODELLABEL6=x:"
         "PF 1;Hof;Weg 1\\; Hinterhaus;Ulm;DE;89073;y",
         {{"STRASSE", "Weg 1; Hinterhaus"}, {"ORT", "Ulm"}, {"PLZ", "89073"}}},
        {"ORG;X-EPOCCNTMODELFIELDLABEL=Firma:Alpha\\;Beta", {{"NAME2", "Alpha;Beta"}}},
        {"ADR;HOME;X-EPOCCNTMODELLABEL2=Strasse;X-EPOCCNTMODELLABEL3=Ort:Weg\\;;Ulm", {{"STRASSE", "Weg;"}, {"ORT", "Ulm"}}},
    };
    for (const Case &c : cases) {
        GParams fields;
        GDataConvert::ParseVCardLine(QString::fromUtf8(c.line), fields);
        for (const auto &[name, value] : c.fields) {
            GParam *field = nullptr;
            ASSERT_TRUE(fields.FindParam(QString::fromLatin1(name), QString(), field)) << c.line << " " << name;
            EXPECT_EQ(field->Value.toString().toStdString(), value) << c.line << " " << name;
        }
    }
    // The import writes no record with its values moved into other columns.
    const QString csv = convertFile(QStringLiteral("PSION5"),
                                    QByteArray("BEGIN:VCARD\r\n") + cases[1].line + "\r\nEND:VCARD\r\n");
    EXPECT_EQ(csv, kHeader + "\r\n");
    EXPECT_TRUE(window->ErrorFlag());
}

// A backslash at the end of a part, or before a ";" of the text, stays in
// its part: each name line read back gives every value under its own label.
TEST_F(AddressTest, BackslashesInCompoundValuesComeBackInTheirParts)
{
    auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    appl->exec(QStringLiteral("CREATE TABLE \"adr000\" (\"PNUMMER\" INTEGER NOT NULL%1, PRIMARY KEY (\"PNUMMER\")) "
                              "WITHOUT ROWID")
                   .arg(addressColumns(false)));
    const struct {
        const char *name;
        const char *first;
        const char *title;
    } cases[] = {
        {"Meier\\", "Hans", "Dr"},
        {"Meier", "Hans\\\\", "Dr\\"},
        {"A\\;B", "\\", "x\\\\;y"},
        {"\\\\\\", ";\\", "\\;\\"},
    };
    int number = 0;
    for (const auto &c : cases)
        appl->exec(QStringLiteral("INSERT INTO \"adr000\" (\"PNUMMER\", \"NAME\", \"VORNAME\", \"TITEL\", \"KZTYP\") "
                                  "VALUES (?, ?, ?, ?, 'X')"),
                   {++number, QString::fromUtf8(c.name), QString::fromUtf8(c.first), QString::fromUtf8(c.title)});
    const QStringList nameLines =
        exportTo(QStringLiteral("PSION5")).split(QStringLiteral("\r\n")).filter(QRegularExpression(QStringLiteral("^N;")));
    ASSERT_EQ(nameLines.size(), std::size(cases));
    number = 0;
    for (const auto &c : cases) {
        GParams fields;
        GDataConvert::ParseVCardLine(nameLines.at(number++), fields);
        const QList<QPair<const char *, QString>> expected{{"NAME", QString::fromUtf8(c.name)},
                                                           {"VORNAME", QString::fromUtf8(c.first)},
                                                           {"NAME1", QStringLiteral(" ")},
                                                           {"TITEL", QString::fromUtf8(c.title)},
                                                           {"PNUMMER", QString::number(number)}};
        for (const auto &[column, value] : expected) {
            GParam *field = nullptr;
            ASSERT_TRUE(fields.FindParam(QString::fromLatin1(column), QString(), field)) << c.name << " " << column;
            EXPECT_EQ(field->Value.toString(), value) << c.name << " " << column;
        }
    }
    // The whole card read back keeps the number in its column.
    const QString csv = convertFile(QStringLiteral("PSION5"), readFile(dir + QStringLiteral("PSION5.txt")).toUtf8());
    EXPECT_TRUE(csv.contains(QStringLiteral("\r\n1;Meier\\;Hans; ;"))) << csv.toStdString();
}

// An address table made in the table editor the way an office types it:
// column names in lower case, the number as the row's own key, more fields
// beside the address ones.
TEST_F(AddressTest, ATableWithLowerCaseNamesAndARowKeyExportsItsAddresses)
{
    auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    appl->exec(QStringLiteral("CREATE TABLE adr000 (pnummer INTEGER PRIMARY KEY, notiz MEMO, gebdat DATE%1)")
                   .arg(addressColumns(true)));
    appl->exec(QStringLiteral("INSERT INTO adr000 (pnummer, name, vorname, email1, telefon1, notiz) VALUES "
                              "(1, 'Muster', 'Anna', 'a@example.org', '+41 (31) 1-2', 'Kundin'), "
                              "(150000, 'Firma', 'Beat', NULL, '031 5', NULL)"));
    EXPECT_EQ(exportTo(QStringLiteral("PSIONP")), "1;Muster,Ann;0041 31 12;P\r\n");
    EXPECT_EQ(exportTo(QStringLiteral("PSIONF")), "1;Firma,Bea;031 5;F\r\n");
    const QString ldif = exportTo(QStringLiteral("NETSCL"));
    EXPECT_TRUE(ldif.startsWith("dn: cn=Anna Muster,mail=a@example.org\r\n")) << ldif.toStdString();
    EXPECT_TRUE(ldif.contains("\r\ngivenname: Anna\r\nsn: Muster\r\n")) << ldif.toStdString();
    EXPECT_TRUE(messageWindows.isEmpty()) << messageWindows.join('|').toStdString();
}

TEST_F(AddressTest, ANumberThatIsNoneEndsTheExportWhenTheKindDependsOnIt)
{
    auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    appl->exec(QStringLiteral("CREATE TABLE \"adr001\" (\"PNUMMER\" VARCHAR(10) NOT NULL, \"NAME\" VARCHAR(20), "
                              "\"VORNAME\" VARCHAR(20), \"KZTYP\" VARCHAR(1), \"TELEFON1\" VARCHAR(20), "
                              "PRIMARY KEY (\"PNUMMER\")) WITHOUT ROWID"));
    appl->exec(QStringLiteral("INSERT INTO \"adr001\" VALUES ('1x', 'A', 'B', NULL, '1')"));
    addDefinition("BAD", 1, "B", profileSide("ADRES", "T", "vxadaten", "adr001"),
                  profileSide("PSIONP", "F", dir, "bad.txt!"));
    GDataConvert convert;
    EXPECT_THROW(convert.StartConvert("BAD"), GConvertError);
}

// An export whose source has no primary index to read a range of, a text
// file or a table without a key, ends the run with that error instead of
// leaving an empty destination as if the table held no addresses.
TEST_F(AddressTest, AnExportFromASourceWithoutAPrimaryIndexEndsTheRun)
{
    files.write(QStringLiteral("adr.txt"), "1;A;B\r\n");
    auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    appl->exec(QStringLiteral("CREATE TABLE adr002 (PNUMMER INTEGER, NAME VARCHAR(20), VORNAME VARCHAR(20), "
                              "KZTYP VARCHAR(1), TELEFON1 VARCHAR(20))"));
    appl->exec(QStringLiteral("INSERT INTO adr002 VALUES (1, 'A', 'B', NULL, '1')"));
    const struct {
        const char *name;
        QString source;
        QString message;
    } cases[] = {{"FILE", profileSide("ADRES", "F", dir, "adr.txt"), "Die Quelle ist keine Tabelle mit Primärindex: adr.txt"},
                 {"NOKEY", profileSide("ADRES", "T", "vxadaten", "adr002"),
                  "Die Quelle ist keine Tabelle mit Primärindex: adr002"}};
    for (const auto &[name, source, message] : cases) {
        addDefinition(name, 1, name, source, profileSide("PSIONP", "F", dir, QStringLiteral("%1.txt!").arg(name)));
        GDataConvert convert;
        try {
            convert.StartConvert(name);
            ADD_FAILURE() << name << " ran as if the table held no addresses";
        } catch (const GConvertError &error) {
            EXPECT_EQ(error.message(), message);
        }
    }
}


// Quotes where a value does not start with one, doubled, empty or ending
// the line: each value keeps its place and the record is not short.
TEST_F(AddressTest, OrganiserQuotesKeepEveryValueInItsPlace)
{
    const QString tail = QStringLiteral(",V0,A,B,C,D,E,F,G,H,I,J,K,L,M,N,100");
    const QString rest = QStringLiteral(";V0;A;;B;C;D;E;F;G;;H;I;J;K;L;M;N;;F\r\n");
    const struct {
        const char *what;
        QString line;
        QString name;
    } cases[] = {
        {"a quote inside a value", "ab\"c" + tail + ",Z", "abc"},
        {"doubled quotes in a quoted value", "\"a\"\"b, c\"" + tail + ",Z", "ab, c"},
        {"an empty quoted value", "\"\"" + tail + ",Z", ""},
        {"an empty quoted value ends the line", "N0" + tail + ",\"\"", "N0"},
        {"a quote ends the line", "N0" + tail + ",\"", "N0"},
        {"a quote closes the last value", "N0" + tail + ",\"Z\"", "N0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString csv = convertFile(QStringLiteral("SHARP"), (c.line + QStringLiteral("\r\n")).toUtf8());
        EXPECT_EQ(csv, kHeader + QStringLiteral("\r\n100;") + c.name + rest);
        EXPECT_FALSE(window->ErrorFlag());
    }
}

// An address table keyed by the number and a second field: the range is
// the number's, so every row of an exported number goes out, and none
// above the range.
TEST_F(AddressTest, AnExportFromATableKeyedBySeveralFieldsTakesTheNumbersRange)
{
    auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    appl->exec(QStringLiteral("CREATE TABLE \"adr000\" (\"PNUMMER\" INTEGER NOT NULL%1, "
                              "PRIMARY KEY (\"PNUMMER\", \"NAME\")) WITHOUT ROWID")
                   .arg(addressColumns(false)));
    const QList<std::pair<int, QString>> rows{{7, "Beta"}, {7, "Alpha"}, {299999, "Last"}, {300000, "Out"}};
    for (const auto &[number, name] : rows)
        appl->exec(QStringLiteral("INSERT INTO \"adr000\" (\"PNUMMER\", \"NAME\", \"TELEFON1\", \"KZTYP\") "
                                  "VALUES (?, ?, '1', 'X')"),
                   {number, name});
    const QString list = exportTo(QStringLiteral("PSIONF"));
    EXPECT_TRUE(list.contains(QLatin1String("Alpha")));
    EXPECT_TRUE(list.contains(QLatin1String("Beta")));
    EXPECT_TRUE(list.contains(QLatin1String("Last")));
    EXPECT_FALSE(list.contains(QLatin1String("Out")));
    EXPECT_LT(list.indexOf(QLatin1String("Alpha")), list.indexOf(QLatin1String("Beta")));
}

}  // namespace
