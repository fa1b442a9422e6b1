#include "gapplication.h"
#include "gerrors.h"
#include "gexceptionhandler.h"
#include "guiservice.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <ostream>
#include <string>

// Readable failure output; internal, so no other test file's printers clash.
static void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", " : "") << '"' << list.at(i).toStdString() << '"';
    *out << '}';
}

namespace {

QString textOf(const std::exception &error)
{
    const auto *own = dynamic_cast<const GError *>(&error);
    return own ? own->message() : QString::fromUtf8(error.what());
}

// A handler that notes what it gets, with a name to tell handlers apart.
GExceptionHandler recorder(QStringList &log, const QString &name)
{
    return [&log, name](const std::exception &error) { log.append(name + u':' + textOf(error)); };
}

class HandlerStack : public ::testing::Test {
protected:
    void SetUp() override { testUi()->clear(); }
    QStringList log;
};

TEST_F(HandlerStack, TheHandlerOnTopGetsTheExceptionThroughNestedGuards)
{
    {
        const GExceptionHandlerGuard mainWindow(recorder(log, QStringLiteral("main")));
        HandleException(GError(QStringLiteral("one")));
        {
            const GExceptionHandlerGuard dialog(recorder(log, QStringLiteral("dialog")));
            HandleException(GError(QStringLiteral("two")));
            {
                const GExceptionHandlerGuard inner(recorder(log, QStringLiteral("inner")));
                HandleException(std::runtime_error("three"));
            }
            HandleException(GError(QStringLiteral("four")));
        }
        HandleException(GError(QStringLiteral("five")));
    }
    HandleException(GError(QStringLiteral("six")));
    EXPECT_EQ(log, (QStringList {"main:one", "dialog:two", "inner:three", "dialog:four", "main:five"}));
    EXPECT_EQ(testUi()->messageTexts(), QStringList {"six"});
}

TEST_F(HandlerStack, AGuardEndingOutOfOrderTakesOffOnlyItsOwn)
{
    auto mainWindow = std::make_unique<GExceptionHandlerGuard>(recorder(log, QStringLiteral("main")));
    auto dialog = std::make_unique<GExceptionHandlerGuard>(recorder(log, QStringLiteral("dialog")));
    mainWindow.reset();
    HandleException(GError(QStringLiteral("still the dialog")));
    dialog.reset();
    HandleException(GError(QStringLiteral("default")));
    EXPECT_EQ(log, QStringList {"dialog:still the dialog"});
    EXPECT_EQ(testUi()->messageTexts(), QStringList {"default"});
}

TEST_F(HandlerStack, TheDefaultShowsTheText)
{
    const std::pair<std::shared_ptr<std::exception>, QString> cases[] = {
        {std::make_shared<GError>(QStringLiteral("Datei fehlt: ä")), QStringLiteral("Datei fehlt: ä")},
        {std::make_shared<GInOutError>(2, QStringLiteral("cannot open x")), QStringLiteral("cannot open x")},
        {std::make_shared<std::runtime_error>("plain ü"), QStringLiteral("plain ü")},
    };
    for (const auto &[error, text] : cases) {
        testUi()->clear();
        HandleException(*error);
        EXPECT_EQ(testUi()->messageTexts(), QStringList {text});
    }
}

TEST_F(HandlerStack, TheSilentAbortReachesNoHandler)
{
    HandleException(GAbort());
    {
        const GExceptionHandlerGuard guard(recorder(log, QStringLiteral("main")));
        HandleException(GAbort());
    }
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

TEST_F(HandlerStack, AnEmptyHandlerDropsTheException)
{
    const GExceptionHandlerGuard mainWindow(recorder(log, QStringLiteral("main")));
    {
        const GExceptionHandlerGuard mixer {GExceptionHandler()};
        HandleException(GError(QStringLiteral("dropped")));
    }
    HandleException(GError(QStringLiteral("kept")));
    EXPECT_EQ(log, QStringList {"main:kept"});
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

TEST_F(HandlerStack, AHandlerThatThrowsIsShownByTheDefault)
{
    const GExceptionHandlerGuard guard([](const std::exception &) { throw GError(QStringLiteral("handler failed")); });
    EXPECT_NO_THROW(HandleException(GError(QStringLiteral("first"))));
    EXPECT_EQ(testUi()->messageTexts(), QStringList {"handler failed"});
}

// --- Delivery through the event loop ------------------------------------
//
// These cases need GApplication as the application object, and the test main
// has made a plain QApplication by then. So the test program is started
// again with VOXA_DISPATCH_CASE naming a case; it then runs that case under a
// GApplication before main, prints what happened, one line each, and ends.

// An object whose event handler throws on user events and notes the rest.
class Thrower : public QObject {
public:
    explicit Thrower(QStringList &log) : m_log(log) {}
    static QEvent::Type throwing() { return QEvent::Type(QEvent::User + 1); }
    static QEvent::Type noting() { return QEvent::Type(QEvent::User + 2); }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == throwing())
            throw GError(QStringLiteral("from posted event"));
        if (event->type() == noting()) {
            m_log.append(QStringLiteral("delivered"));
            return true;
        }
        return QObject::event(event);
    }

private:
    QStringList &m_log;
};

void post(QObject *receiver, QEvent::Type type)
{
    QCoreApplication::postEvent(receiver, new QEvent(type));
}

// A slot reached through a queued connection of a real signal.
void queueThrow(QObject &sender, QObject &receiver, const std::function<void()> &thrower)
{
    QObject::connect(&sender, &QObject::objectNameChanged, &receiver, [thrower](const QString &) { thrower(); },
                     Qt::QueuedConnection);
    sender.setObjectName(QStringLiteral("changed"));
}

using DispatchCase = std::function<void(QStringList &log)>;

const std::map<std::string, DispatchCase> &dispatchCases()
{
    static const std::map<std::string, DispatchCase> cases {
        {"queued-slot",
         [](QStringList &log) {
             const GExceptionHandlerGuard guard(recorder(log, QStringLiteral("main")));
             QObject sender;
             QObject receiver;
             queueThrow(sender, receiver, [] { throw GError(QStringLiteral("from slot")); });
             QCoreApplication::processEvents();
         }},
        {"posted-event",
         [](QStringList &log) {
             const GExceptionHandlerGuard guard(recorder(log, QStringLiteral("main")));
             Thrower thrower(log);
             post(&thrower, Thrower::throwing());
             post(&thrower, Thrower::noting());  // the loop goes on after it
             QCoreApplication::processEvents();
         }},
        {"nested-guards",
         [](QStringList &log) {
             const GExceptionHandlerGuard mainWindow(recorder(log, QStringLiteral("main")));
             Thrower thrower(log);
             {
                 const GExceptionHandlerGuard dialog(recorder(log, QStringLiteral("dialog")));
                 post(&thrower, Thrower::throwing());
                 QCoreApplication::processEvents();
             }
             post(&thrower, Thrower::throwing());
             QCoreApplication::processEvents();
         }},
        {"silent-abort",
         [](QStringList &log) {
             const GExceptionHandlerGuard guard(recorder(log, QStringLiteral("main")));
             QObject sender;
             QObject receiver;
             queueThrow(sender, receiver, [] { throw GAbort(); });
             Thrower thrower(log);
             post(&thrower, Thrower::noting());
             QCoreApplication::processEvents();
             log.append(testUi()->messageTexts());
         }},
        {"default-handler",
         [](QStringList &log) {
             QObject sender;
             QObject receiver;
             queueThrow(sender, receiver, [] { throw GError(QStringLiteral("Shown text")); });
             QCoreApplication::processEvents();
             for (const QString &text : testUi()->messageTexts())
                 log.append(QStringLiteral("message:") + text);
         }},
        {"empty-handler",
         [](QStringList &log) {
             const GExceptionHandlerGuard mixer {GExceptionHandler()};
             Thrower thrower(log);
             post(&thrower, Thrower::throwing());
             post(&thrower, Thrower::noting());
             QCoreApplication::processEvents();
             log.append(testUi()->messageTexts());
         }},
        {"not-a-std-exception",
         [](QStringList &log) {
             const GExceptionHandlerGuard guard(recorder(log, QStringLiteral("main")));
             QObject sender;
             QObject receiver;
             queueThrow(sender, receiver, [] { throw 42; });
             QCoreApplication::processEvents();
         }},
        {"worker-thread",
         [](QStringList &log) {
             const GExceptionHandlerGuard guard([&log](const std::exception &error) {
                 const bool onUiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
                 log.append((onUiThread ? QStringLiteral("ui:") : QStringLiteral("worker:")) + textOf(error));
             });
             QThread worker;
             worker.start();
             QObject inWorker;
             inWorker.moveToThread(&worker);
             QMetaObject::invokeMethod(&inWorker, [] { throw GError(QStringLiteral("from worker")); },
                                       Qt::QueuedConnection);
             for (int i = 0; i < 2000 && log.isEmpty(); ++i) {
                 QCoreApplication::processEvents();
                 QThread::msleep(1);
             }
             worker.quit();
             worker.wait();
         }},
    };
    return cases;
}

int runDispatchCase(const std::string &name)
{
    const auto found = dispatchCases().find(name);
    if (found == dispatchCases().end())
        return 3;
    static int argc = 1;
    static char program[] = "gapplication_dispatch";
    static char *argv[] = {program, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStringList log;
    {
        GApplication app(argc, argv);
        GUiService::install(std::make_unique<GTestUi>());
        found->second(log);
    }
    for (const QString &line : log)
        std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

// Runs before main in the restarted program; in the test run itself it does nothing.
[[maybe_unused]] const bool dispatchChild = [] {
    const QByteArray name = qgetenv("VOXA_DISPATCH_CASE");
    if (name.isEmpty())
        return false;
    std::_Exit(runDispatchCase(name.toStdString()));
}();

QStringList runInDispatchChild(const QString &name)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VOXA_DISPATCH_CASE"), name);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return {QStringLiteral("(did not end)")};
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {QStringLiteral("(ended with %1: %2)")
                    .arg(child.exitCode())
                    .arg(QString::fromUtf8(child.readAllStandardError()))};
    return QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

struct DeliveryCase {
    const char *name;
    QStringList expected;
};

void PrintTo(const DeliveryCase &deliveryCase, std::ostream *out)
{
    *out << deliveryCase.name;
}

class Delivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(Delivery, AnExceptionInTheEventLoopEndsInTheHandlerInForce)
{
    EXPECT_EQ(runInDispatchChild(QString::fromLatin1(GetParam().name)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    GApplication, Delivery,
    ::testing::Values(DeliveryCase {"queued-slot", {"main:from slot"}},
                      DeliveryCase {"posted-event", {"main:from posted event", "delivered"}},
                      DeliveryCase {"nested-guards", {"dialog:from posted event", "main:from posted event"}},
                      DeliveryCase {"silent-abort", {"delivered"}},
                      DeliveryCase {"default-handler", {"message:Shown text"}},
                      DeliveryCase {"empty-handler", {"delivered"}},
                      DeliveryCase {"not-a-std-exception", {"main:Unknown exception"}},
                      DeliveryCase {"worker-thread", {"ui:from worker"}}),
    [](const ::testing::TestParamInfo<DeliveryCase> &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

}  // namespace
