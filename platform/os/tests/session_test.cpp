// The session manager in force: logind until a test puts its own in place,
// and back again.

#include "platform/os/session.h"

#include <gtest/gtest.h>

namespace {

using platform::os::SessionEnd;
using platform::os::SessionManager;

class RecordingManager : public SessionManager {
public:
    bool end(SessionEnd how) override
    {
        last = how;
        ++calls;
        return true;
    }
    SessionEnd last = SessionEnd::LogOff;
    int calls = 0;
};

TEST(SessionManager, AManagerPutInPlaceTakesTheRequestsUntilLogindIsBack)
{
    SessionManager &logind = platform::os::sessionManager();
    RecordingManager recording;
    EXPECT_EQ(platform::os::setSessionManager(&recording), nullptr);
    EXPECT_EQ(&platform::os::sessionManager(), &recording);
    EXPECT_TRUE(platform::os::sessionManager().end(SessionEnd::Reboot));
    EXPECT_EQ(recording.calls, 1);
    EXPECT_EQ(recording.last, SessionEnd::Reboot);

    EXPECT_EQ(platform::os::setSessionManager(nullptr), &recording);
    EXPECT_EQ(&platform::os::sessionManager(), &logind);
    EXPECT_EQ(recording.calls, 1);
}

}  // namespace

#include "platform/os/hotkey.h"

#include <QGuiApplication>

namespace {

// Without an X11 screen there is no key to take; asking does no harm.
TEST(GlobalHotKey, AScreenWithoutTheServiceGivesNoKey)
{
    platform::os::GlobalHotKey key;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "an X11 screen";
    EXPECT_FALSE(key.registerCtrlShift('a'));
    EXPECT_FALSE(key.isRegistered());
    key.unregister();
    EXPECT_FALSE(key.isRegistered());
}

}  // namespace
