// Programs writing through the framework at the same moment, as the
// programs of one office do: each child process is this test program again,
// running only the child test below against the parent's databases.

#include "gdslog.h"
#include "gdsreadtab.h"

#include "childtest.h"
#include "gdrw_fixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

namespace {

using namespace drwtest;

constexpr int kChildren = 4;
constexpr int kKeys = 300;

class WritingProcesses : public DrwTest {
protected:
    void SetUp() override
    {
        DrwTest::SetUp();
        appl->dropTable("glog001");
        testdata::createMediumTables(*appl, "appl", {"glog001"});
    }

    // Starts the children at once and gives back what they printed.
    QString runChildren()
    {
        std::vector<std::unique_ptr<QProcess>> children;
        for (int child = 1; child <= kChildren; ++child) {
            auto process = std::make_unique<QProcess>();
            QProcessEnvironment environment = childTestEnvironment();
            environment.insert("VOXA_WRITER_CHILD", QString::number(child));
            environment.insert("VOXA_WRITER_ALIASES", dir.file("aliases.conf"));
            process->setProcessEnvironment(environment);
            process->setProcessChannelMode(QProcess::MergedChannels);
            process->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=WritingChild.Writes"});
            children.push_back(std::move(process));
        }
        QString reports;
        for (auto &process : children) {
            if (!process->waitForFinished(120000))
                process->kill();
            process->waitForFinished();
            const QString output = QString::fromUtf8(process->readAll());
            for (const QString &line : output.split('\n'))
                if (line.startsWith("child "))
                    reports += line + '\n';
        }
        return reports;
    }
};

// Every child writes the same new code-table keys and log records of its
// own: no write fails (none finds the key inserted by another between its
// select and its insert), no key is doubled, no log record is lost.
TEST_F(WritingProcesses, SameNewKeysAndLogRecordsFromSeveralProgramsAtOnce)
{
    drw.reset();
    QString expected;
    for (int child = 1; child <= kChildren; ++child)
        expected += QStringLiteral("child %1: 0 failed\n").arg(child);
    EXPECT_EQ(runChildren(), expected);
    EXPECT_EQ(rowCount(*sys, "gtab000"), kKeys);
    const auto log = appl->selectAll("SELECT count(*), count(DISTINCT LOGPORT || LOGTEXT) FROM glog001");
    EXPECT_EQ(log.value(0).value(0).toInt(), kChildren * kKeys);
    EXPECT_EQ(log.value(0).value(1).toInt(), kChildren * kKeys);
}

// The child: skipped in an ordinary run.
TEST(WritingChild, Writes)
{
    const int child = qEnvironmentVariableIntValue("VOXA_WRITER_CHILD");
    if (child == 0)
        GTEST_SKIP() << "runs only as a child of WritingProcesses";
    AliasRegistryScope registry(qEnvironmentVariable("VOXA_WRITER_ALIASES"));
    G_DB_SYS = "VXSYS";
    G_DB_APPL = "VXAPPL";
    G_DB_ACT = "VXAPPL";
    G_LOG_WRITE = true;
    G_PORT = QString::number(child).rightJustified(4, '0');
    G_USERNAME = "user" + QString::number(child);
    GDRW drw;
    drw.SetIniNames();
    drw.SetActive(true);
    GDSReadTab tab;
    tab.SetDRW(&drw);
    GDSLog log;
    log.SetDRW(&drw);
    int failed = 0;
    QString firstFailure;
    for (int key = 0; key < kKeys; ++key) {
        G_DB_ERROR = 0;
        tab.SetTab("T0001");
        tab.SetArgument("SHARED");
        tab.SetLfdNr(key);
        tab.SetTabRecord(QStringLiteral("written by %1").arg(child));
        tab.ReadCodeTable(seSysTab, 3);
        const bool logged = log.WriteLog("LOG", "MSG", "001001", "WritingChild.Writes", QString::number(key)) == smsgOk;
        if (tab.SrcMsg() != smsgOk || G_DB_ERROR || !logged) {
            if (firstFailure.isEmpty())
                firstFailure = G_DB_ERRTEXT;
            ++failed;
        }
    }
    drw.SetActive(false);
    std::printf("child %d: %d failed\n", child, failed);
    if (!firstFailure.isEmpty())
        std::printf("first failure of %d: %s\n", child, qPrintable(firstFailure.replace("\r\n", " ")));
    std::fflush(stdout);
}

}  // namespace
