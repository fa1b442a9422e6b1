#include "platform/os/instances.h"

#include "envguard.h"
#include "platform/os/process.h"
#include "tempdir.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::os::captionsInUse;
using platform::os::choosePortNumber;
using platform::os::PortClaim;
using platform::os::portDirectory;
using platform::os::portNumbersInUse;
using platform::os::startProcess;

namespace {

struct RuleCase {
    QList<int> inUse;
    int expected;
};

TEST(ChoosePortNumber, TakesTheFirstPositionWhoseNumberIsGreater)
{
    QList<int> oneToTenAndTwelve;
    for (int i = 1; i <= 10; ++i)
        oneToTenAndTwelve.append(i);
    oneToTenAndTwelve.append(12);

    const RuleCase cases[] = {
        {{}, 1},
        {{1, 2, 4}, 3},
        {{1, 2, 3}, 4},
        {{2, 3}, 1},
        {{4, 2, 1}, 3},            // ordered by value first
        {oneToTenAndTwelve, 11},   // by value, not as texts ("10" < "2")
        {{12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 11},
        // Duplicates are entries of their own: windows of one instance
        // showing one number push the choice past the lowest free number.
        {{1, 1, 2}, 4},
        {{1, 1, 3}, 4},
        {{2, 2}, 1},
        {{1, 3, 3}, 2},
        {{1, 2, 2, 5}, 4},
        {{1, 1}, 3},
    };
    for (const RuleCase &c : cases) {
        const int chosen = choosePortNumber(c.inUse);
        EXPECT_EQ(chosen, c.expected) << QDebug::toString(c.inUse).toStdString();
        EXPECT_FALSE(c.inUse.contains(chosen)) << "a number shown by another window";
    }
}

TEST(PortDirectory, FollowsTheEnvironment)
{
    {
        EnvGuard own("VOXA_RUNTIME_DIR", QByteArray("/run/test/voxa"));
        EnvGuard xdg("XDG_RUNTIME_DIR", QByteArray("/run/user/1000"));
        EXPECT_EQ(portDirectory(), QStringLiteral("/run/test/voxa/ports"));
    }
    {
        EnvGuard own("VOXA_RUNTIME_DIR", std::nullopt);
        EnvGuard xdg("XDG_RUNTIME_DIR", QByteArray("/run/user/1000"));
        EXPECT_EQ(portDirectory(), QStringLiteral("/run/user/1000/voxa/ports"));
    }
    // Unset, empty or relative (which would give every program directory a
    // number directory of its own): the shared one in /tmp.
    for (const std::optional<QByteArray> &value :
         {std::optional<QByteArray>(), std::optional<QByteArray>(""), std::optional<QByteArray>("run/user")}) {
        EnvGuard own("VOXA_RUNTIME_DIR", std::nullopt);
        EnvGuard xdg("XDG_RUNTIME_DIR", value);
        EXPECT_EQ(portDirectory(), QStringLiteral("/tmp/voxa-%1/ports").arg(::geteuid()))
            << value.value_or("(unset)").constData();
    }
}

// Polls until the condition holds, for at most 30 s.
bool eventually(const std::function<bool()> &condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Every test gets a runtime directory of its own.
class Instances : public ::testing::Test {
protected:
    TestDir dir;
    EnvGuard runtime {"VOXA_RUNTIME_DIR", dir.path().toUtf8()};
    QString ports = dir.file(QStringLiteral("ports"));

    QString numberFile(int number) const { return ports + u'/' + QString::number(number); }
};

TEST_F(Instances, ClaimsInOneProcessTakeTheFirstFreeNumber)
{
    auto first = std::make_unique<PortClaim>(QStringLiteral("first"));
    auto second = std::make_unique<PortClaim>(QStringLiteral("second"));
    EXPECT_EQ(first->number(), 1);
    EXPECT_EQ(second->number(), 2);
    EXPECT_EQ(portNumbersInUse(), (QList<int> {1, 2}));
    EXPECT_EQ(modeOf(ports), 0700u);

    first.reset();
    EXPECT_EQ(portNumbersInUse(), (QList<int> {2}));

    const PortClaim third(QStringLiteral("third"));
    EXPECT_EQ(third.number(), 1);
    const PortClaim fourth;
    EXPECT_EQ(fourth.number(), 3);
}

TEST_F(Instances, TheFileHoldsTheCaption)
{
    PortClaim claim(QStringLiteral("Table editor  Port: 1"));
    const PortClaim other(QStringLiteral("Calendar – Port: 2"));
    EXPECT_EQ(captionsInUse(), (QMap<int, QString> {{1, QStringLiteral("Table editor  Port: 1")},
                                                    {2, QStringLiteral("Calendar – Port: 2")}}));
    claim.setCaption(QStringLiteral("short"));
    EXPECT_EQ(captionsInUse().value(1), QStringLiteral("short"));
}

TEST_F(Instances, UnlockedFilesAreFreeNumbersAndOtherNamesLeftAlone)
{
    // A file without a lock is what a window that ended or crashed leaves.
    dir.write(QStringLiteral("ports/1"), "crashed, with a long caption");
    dir.write(QStringLiteral("ports/3"), "crashed too");
    dir.write(QStringLiteral("ports/007"), "not a number file");
    dir.write(QStringLiteral("ports/notes"), "");
    QFile::setPermissions(ports, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(portNumbersInUse(), QList<int> {});
    EXPECT_TRUE(captionsInUse().isEmpty());
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("ports/007"))));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("ports/notes"))));

    // The next window takes the file over, with nothing left of the old caption.
    const PortClaim claim(QStringLiteral("new"));
    EXPECT_EQ(claim.number(), 1);
    EXPECT_EQ(captionsInUse(), (QMap<int, QString> {{1, QStringLiteral("new")}}));
    const PortClaim next;
    EXPECT_EQ(next.number(), 2);
}

TEST_F(Instances, ANumberNamedByAFolderOrLinkIsPassedOver)
{
    QDir().mkpath(numberFile(1));
    QDir().mkpath(ports);
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("elsewhere")), numberFile(2)));
    const PortClaim claim(QStringLiteral("new"));
    EXPECT_EQ(claim.number(), 3);
    EXPECT_TRUE(QFileInfo(numberFile(1)).isDir());
    EXPECT_TRUE(QFileInfo(numberFile(2)).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("elsewhere"))));
}

// Files that a burst of windows left behind do not pile up: a claim removes
// the free ones far above its number and keeps those near it for reuse, and
// the files of held numbers stay.
TEST_F(Instances, FreeFilesFarAboveAClaimAreRemoved)
{
    const PortClaim held(QStringLiteral("held"));
    for (int number = 2; number <= 60; ++number)
        dir.write(QStringLiteral("ports/%1").arg(number), "ended");
    dir.write(QStringLiteral("ports/notes"), "");
    QFile::setPermissions(ports, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    PortClaim far(QStringLiteral("far"));
    ASSERT_EQ(far.number(), 2);
    PortClaim kept;
    ASSERT_EQ(kept.number(), 3);

    QStringList left = QDir(ports).entryList(QDir::Files);
    left.removeOne(QStringLiteral("notes"));
    EXPECT_EQ(left.size(), 18);  // 1 to 18: the claims and the free ones near them
    for (int number = 1; number <= 18; ++number)
        EXPECT_TRUE(QFile::exists(numberFile(number))) << number;
    EXPECT_FALSE(QFile::exists(numberFile(19)));
    EXPECT_EQ(portNumbersInUse(), (QList<int> {1, 2, 3}));
    EXPECT_EQ(captionsInUse().value(2), QStringLiteral("far"));
}

TEST_F(Instances, AMovedClaimKeepsItsNumber)
{
    PortClaim first;
    PortClaim moved(std::move(first));
    EXPECT_EQ(first.number(), 0);  // NOLINT: the moved-from state is part of the contract
    EXPECT_EQ(moved.number(), 1);

    PortClaim target;
    EXPECT_EQ(target.number(), 2);
    target = std::move(moved);  // gives up 2, keeps 1
    EXPECT_EQ(target.number(), 1);
    EXPECT_EQ(portNumbersInUse(), QList<int> {1});
}

TEST_F(Instances, ThreadsClaimingAtOnceGetDifferentNumbers)
{
    constexpr int count = 8;
    std::vector<std::unique_ptr<PortClaim>> claims(count);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&claims, i] { claims[size_t(i)] = std::make_unique<PortClaim>(); });
    for (std::thread &thread : threads)
        thread.join();

    QList<int> numbers;
    for (const auto &claim : claims)
        numbers.append(claim->number());
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<int> {1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(Instances, ADirectoryOthersCanWriteIsRefused)
{
    QDir().mkpath(ports);
    QFile::setPermissions(ports, QFile::Permissions(0x7777));  // rwx for everybody
    ASSERT_NE(modeOf(ports) & 022, 0u);
    EXPECT_THROW(PortClaim(), std::runtime_error);
    EXPECT_THROW(portNumbersInUse(), std::runtime_error);
}

TEST_F(Instances, TheRuntimeDirectoryIsMadePrivate)
{
    EnvGuard own("VOXA_RUNTIME_DIR", std::nullopt);
    EnvGuard xdg("XDG_RUNTIME_DIR", dir.path().toUtf8());
    const PortClaim claim;
    EXPECT_EQ(claim.number(), 1);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("voxa/ports/1"))));
    EXPECT_EQ(modeOf(dir.file(QStringLiteral("voxa"))), 0700u);
    EXPECT_EQ(modeOf(dir.file(QStringLiteral("voxa/ports"))), 0700u);
}

struct ClaimerReport {
    int number = 0;
    qint64 pid = 0;
    QString error;
};

ClaimerReport readClaimerReport(const QString &path)
{
    ClaimerReport report;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return report;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("number="))
            report.number = line.mid(7).toInt();
        else if (line.startsWith("pid="))
            report.pid = line.mid(4).toLongLong();
        else if (line.startsWith("error="))
            report.error = QString::fromUtf8(line.mid(6));
    }
    return report;
}

// Programs of their own, each holding a number until the test lets them go.
class OtherPrograms : public Instances {
protected:
    QString go = dir.file(QStringLiteral("go"));
    QString release = dir.file(QStringLiteral("release"));

    // Lets the programs go and waits for them, so none outlives the directory.
    ~OtherPrograms() override
    {
        dir.write(QStringLiteral("release"), "");
        eventually([] { return portNumbersInUse().isEmpty(); });
    }

    QString outputOf(int index) const { return dir.file(QStringLiteral("claimer%1.txt").arg(index)); }

    void start(int index) const
    {
        const auto quoted = [](const QString &text) { return u'"' + text + u'"'; };
        const QString line = quoted(QStringLiteral(PORTCLAIMER_PATH)) + u' ' + quoted(outputOf(index)) + u' ' +
                             quoted(go) + u' ' + quoted(release);
        const platform::os::ProcessResult result = startProcess(line, false);
        ASSERT_TRUE(result.started) << result.error.toStdString();
    }

    ClaimerReport reportOf(int index) const
    {
        const QString output = outputOf(index);
        if (!eventually([&] { return QFile::exists(output); }))
            return {};
        return readClaimerReport(output);
    }
};

TEST_F(OtherPrograms, StartedTogetherTheyTakeDifferentNumbers)
{
    constexpr int count = 8;
    for (int i = 0; i < count; ++i)
        start(i);
    dir.write(QStringLiteral("go"), "");  // all claim at the same moment

    QList<int> numbers;
    for (int i = 0; i < count; ++i) {
        const ClaimerReport report = reportOf(i);
        EXPECT_TRUE(report.error.isEmpty()) << report.error.toStdString();
        numbers.append(report.number);
    }
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<int> {1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(portNumbersInUse(), numbers);

    const PortClaim mine;
    EXPECT_EQ(mine.number(), count + 1);
}

TEST_F(OtherPrograms, AKilledProgramsNumberIsFreeAgain)
{
    dir.write(QStringLiteral("go"), "");
    start(0);
    start(1);
    const ClaimerReport first = reportOf(0);
    const ClaimerReport second = reportOf(1);
    ASSERT_GT(first.pid, 0);
    ASSERT_GT(second.pid, 0);
    QList<int> taken {first.number, second.number};
    std::sort(taken.begin(), taken.end());
    ASSERT_EQ(taken, (QList<int> {1, 2}));

    // The killed program cannot clean up; its lock goes with it.
    ASSERT_EQ(::kill(pid_t(first.pid), SIGKILL), 0);
    EXPECT_TRUE(eventually([&] { return !portNumbersInUse().contains(first.number); }));
    EXPECT_EQ(portNumbersInUse(), QList<int> {second.number});

    const PortClaim mine;
    EXPECT_EQ(mine.number(), first.number);
}

}  // namespace
