#include "gdslog.h"

#include "gdrw_fixture.h"
#include "ubasfkt_testing.h"

#include "platform/os/clock.h"

#include <functional>
#include <memory>

namespace {

using namespace drwtest;

const QDateTime kNow(QDate(2024, 5, 17), QTime(14, 30, 5, 127));
const QString kTime = QStringLiteral("2024.05.17 14:30:05:12");

class GDSLogTest : public DrwTest {
protected:
    void SetUp() override
    {
        DrwTest::SetUp();
        G_LOG_WRITE = true;
        G_DATE_SEP = ".";
        G_TIME_SEP = ":";
        appl->dropTable("glog001");
        testdata::createMediumTables(*appl, "appl", {"glog001"});
        clock = std::make_unique<platform::os::FixedClock>(kNow);
        activate();
        log.SetDRW(drw.get());
    }

    void TearDown() override
    {
        clock.reset();
        G_ERR_SYS.clear();
        DrwTest::TearDown();
    }

    // The log in the order written: each row's columns joined by "|".
    QStringList records(const QString &columns = "LOGPORT, LOGUSER, LOGTIME, LOGSTATUS, LOGNAME, LOGAPPLICATION, "
                                                 "LOGCOMPONENT, LOGTEXT")
    {
        QStringList out;
        for (const QVariantList &row : appl->selectAll("SELECT " + columns + " FROM glog001 ORDER BY LOGNR")) {
            QStringList values;
            for (const QVariant &v : row)
                values.append(v.toString());
            out.append(values.join(QLatin1Char('|')));
        }
        return out;
    }

    std::unique_ptr<platform::os::FixedClock> clock;
    GDSLog log;
};

TEST_F(GDSLogTest, WritesOneRecordForEachEvent)
{
    struct Event {
        QString name;
        QString appl;
        QString comp;
        QString text;
    };
    const QList<Event> events = {
        {GLogEvent::Start, "005000", "GDAT_ERF.FormActivate", "Start zdt001"},
        {GLogEvent::End, "005000", "TGDAT_Erf.FormDestroy", "End zdt001"},
        {GLogEvent::Error, "005000", "TGDAT_Erf.Application_Exception", "Message:boom\r\n"},
        {GLogEvent::ChangeData, "005000", "TGDAT_Erf.WriteTable", ChangeDataLogText("a=1", "a=2")},
        {GLogEvent::ChangeParam, "001001", "TGTabwrk.Save",
         ChangeParamLogText("VXSYS", "gadm000", {"ADMIN", "001001", "GRID", "10"}, {"A=1"}, {"A=2", "B=3"})},
        {GLogEvent::ChangeTbAdmin, "001001", "QTB_SPLITFLD.CSFK_SPLFLDGetEditText",
         ChangeTbAdminLogText("VXAPPL", "atab000", "AB", "x;1;funktion", "old", "new")},
        {GLogEvent::WriteMixProfile, "001003", "TGMixData.MWriteMixProfile", "profile P1"},
        {GLogEvent::DeleteMixProfile, "001003", "TGMixData.MDeleteMixProfile", "profile P1"},
        {GLogEvent::Msg, "001003", "GDataConvert.StartConvert", "After Conversion - Selection:P1 "},
    };
    QStringList expected;
    for (const Event &e : events) {
        EXPECT_EQ(log.WriteLog(kLogStatus, e.name, e.appl, e.comp, e.text), smsgOk) << e.name.toStdString();
        expected.append(QStringList{"0007", "anna", kTime, "LOG", e.name, e.appl, e.comp, e.text + "\r\n"}.join('|'));
    }
    EXPECT_EQ(records(), expected);
    // The stamps of an inserted row.
    EXPECT_EQ(records("port, user_name, datum_first, datum_change").first(), "0007|anna|2024.05.17 14:30|");
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

// The user name goes into the record cut to its column, so a user with a
// long name still leaves a log; a user the caller names is written as given.
TEST_F(GDSLogTest, ALongUserNameIsLoggedCutToItsColumn)
{
    G_USERNAME = QStringLiteral("firstname.lastname.department@company.example");
    EXPECT_EQ(log.WriteLog(kLogStatus, GLogEvent::Start, "001001", "C.M", "long"), smsgOk);
    const QString user = records("LOGUSER").value(0);
    EXPECT_EQ(user, G_USERNAME.left(40));
    EXPECT_EQ(records("user_name").value(0), user);
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

TEST(GDSLogTexts, ChangeRecordsHoldOldAndNewUnderTheirMarks)
{
    EXPECT_EQ(ChangeDataLogText("a=1", "a=2"), "\r\n---ALT---\r\na=1\r\n---NEU---\r\na=2\r\n");
    EXPECT_EQ(ChangeParamLogText("VXSYS", "gadm000", {"ADMIN", "001001"}, {"A=1"}, {"A=2", "B=3"}),
              "VXSYS;gadm000;ADMIN;001001;\r\n---ALT---\r\nA=1\r\n---NEU---\r\nA=2\r\nB=3\r\n");
    // A new key has nothing between the marks.
    EXPECT_EQ(ChangeParamLogText("VXSYS", "gadm000", {"ADMIN"}, {}, {"A=2"}),
              "VXSYS;gadm000;ADMIN;\r\n---ALT---\r\n---NEU---\r\nA=2\r\n");
    EXPECT_EQ(ChangeTbAdminLogText("VXAPPL", "atab000", "AB", "x;1;funktion", "old", "new"),
              "Alias;Table;Tab;Arg;Folgenr;Feld;Alt;Neu\r\nVXAPPL;atab000;AB;x;1;funktion;old;new");
}

TEST_F(GDSLogTest, SwitchedOffWritesNothingAndClears)
{
    G_LOG_WRITE = false;
    log.LogText.append("added");
    log.Port = "0099";
    EXPECT_EQ(log.WriteLog(kLogStatus, GLogEvent::Start, "001001", "T.FormCreate", "Start qtb000"), smsgBlocked);
    EXPECT_TRUE(records().isEmpty());
    EXPECT_TRUE(log.LogText.isEmpty());
    EXPECT_TRUE(log.Port.isEmpty());
}

TEST_F(GDSLogTest, CallerLinesFollowTheTextAndFieldsLastOneRecord)
{
    log.LogText << "line 1" << "line 2";
    log.Port = "0099";
    log.User = "bert";
    ASSERT_EQ(log.WriteLog(kLogStatus, GLogEvent::Msg, "001003", "C.M", "first"), smsgOk);
    EXPECT_TRUE(log.LogText.isEmpty());
    EXPECT_TRUE(log.TimeText().isEmpty());
    ASSERT_EQ(log.WriteLog(kLogStatus, GLogEvent::Msg, "001003", "C.M", "second"), smsgOk);
    EXPECT_EQ(records("LOGPORT, LOGUSER, LOGTEXT"),
              (QStringList{"0099|bert|first\r\nline 1\r\nline 2\r\n", "0007|anna|second\r\n"}));
}

TEST_F(GDSLogTest, TwoRecordsInTheSameHundredthAreBothKept)
{
    ASSERT_EQ(log.WriteLog(kLogStatus, GLogEvent::Start, "001001", "C.M", "one"), smsgOk);
    ASSERT_EQ(log.WriteLog(kLogStatus, GLogEvent::Start, "001001", "C.M", "two"), smsgOk);
    EXPECT_EQ(records("LOGTIME, LOGTEXT"), (QStringList{kTime + "|one\r\n", kTime + "|two\r\n"}));
    EXPECT_EQ(appl->selectAll("SELECT COUNT(DISTINCT LOGNR) FROM glog001").value(0).value(0).toInt(), 2);
}

TEST_F(GDSLogTest, TimeTextTakesTheConfiguredSeparators)
{
    G_DATE_SEP = "-";
    G_TIME_SEP = ".";
    ASSERT_EQ(log.WriteLog(kLogStatus, GLogEvent::Start, "001001", "C.M", "t"), smsgOk);
    EXPECT_EQ(records("LOGTIME"), (QStringList{"2024-05-17 14.30:05:12"}));
}

// A failed record is reported, shown, and leaves every other row as it was;
// the caller's error flag is not touched.
TEST_F(GDSLogTest, FailedWriteIsReportedAndTouchesNoOtherRow)
{
    ASSERT_EQ(log.WriteLog(kLogStatus, GLogEvent::Start, "001001", "C.M", "earlier"), smsgOk);
    const QStringList before = records();

    struct Failure {
        const char *what;
        std::function<std::unique_ptr<DatabaseWriteLock>()> arrange;
        QString comp;
        const char *shown;
    };
    const QList<Failure> failures = {
        {"component too long for its column", [] { return nullptr; }, QString(150, 'c'), "LOGCOMPONENT"},
        {"database locked",
         [this] {
             drw->ChannelDatabase(SourceChannel(seSysErr))->setBusyTimeout(50);
             return std::make_unique<DatabaseWriteLock>(dir.file("appl.sqlite"));
         },
         "C.M", "locked"},
        {"log table missing",
         [] {
             G_ERR_SYS = "nolog";
             return nullptr;
         },
         "C.M", "nolog"},
    };
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.what);
        testUi()->clear();
        G_DB_ERROR = 0;
        {
            const auto lock = f.arrange();
            EXPECT_EQ(log.WriteLog(kLogStatus, GLogEvent::Error, "005000", f.comp, "lost"), smsgFail);
        }
        G_ERR_SYS.clear();
        EXPECT_EQ(G_DB_ERROR, 0);
        ASSERT_EQ(testUi()->messageTexts().size(), 1);
        EXPECT_TRUE(testUi()->messageTexts().first().contains(QLatin1String(f.shown), Qt::CaseInsensitive))
            << testUi()->messageTexts().first().toStdString();
        EXPECT_EQ(records(), before);
        EXPECT_TRUE(log.LogText.isEmpty());
    }

    // The log goes on.
    G_DB_ERROR = 1;
    EXPECT_EQ(log.WriteLog(kLogStatus, GLogEvent::End, "001001", "C.M", "later"), smsgOk);
    EXPECT_EQ(G_DB_ERROR, 1);
    EXPECT_EQ(records("LOGTEXT"), (QStringList{"earlier\r\n", "later\r\n"}));
}

}  // namespace
