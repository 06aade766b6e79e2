/*
 * Checks how the desktop bridge answers calls meant for a phone's native classes. The fixture
 * gives the bridge two functions of its own, one with a fixed clipboard text and one that notes
 * addresses instead of opening them, and collects the log. The tests then call by method and
 * signature or by table, and compare the result with what was noted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdl/DesktopNativeBridge.h"

namespace {

using engine::DesktopNativeBridge;

struct BridgeTest : ::testing::Test {
    std::vector<std::string> opened;
    std::vector<std::string> logs;
    // The sink writes into logs, so it is taken out in the destructor's body, while that member
    // still exists.
    engine::LogSink previous = engine::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
    DesktopNativeBridge bridge{{[] { return std::string("copied text"); },
                                [this](const std::string& url) {
                                    opened.push_back(url);
                                    return true;
                                }}};
    ~BridgeTest() override { engine::setLogSink(previous); }
};

// A web scheme in either case passes if an address follows it. Other schemes, a space or line
// break inside, or a character before the scheme lead to a refusal.
TEST_F(BridgeTest, OpensOnlyWebAddressesAndNeverHandsOthersToTheSystem) {
    struct Case {
        std::string url;
        bool opens;
    } cases[] = {
        {"https://support.example.invalid/ticket?uid=1&sid=2", true},
        {"HTTP://forum.example.invalid/", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.invalid/", false},
        {"https://example.invalid/a b", false},
        {"https://example.invalid/\n--flag", false},
        {"-https://example.invalid/", false},
        {"", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        logs.clear();
        engine::NativeResult r = bridge.callStaticMethod("AppUtils", "openUrl", {c.url}, "(S)V");
        EXPECT_EQ(r.ok, c.opens) << c.url;
        // The result alone is not enough: this shows that a refused address did not reach the
        // opening function.
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
        if (!c.opens) {
            // Stops the test before logs[0] is read from an empty list.
            ASSERT_EQ(logs.size(), 1u) << c.url;
            EXPECT_NE(logs[0].find("refused"), std::string::npos);
        }
    }
    // The iOS-style table call takes the same path.
    EXPECT_TRUE(bridge.callStaticMethodTable("MyPlatformBase", "openUrl", {{"url", "https://a.invalid/"}}).ok);
    // A number where the address belongs is refused, not turned into text; the next line checks
    // the same for the other form of call.
    EXPECT_FALSE(bridge.callStaticMethodTable("MyPlatformBase", "openUrl", {{"url", 5}}).ok);
    EXPECT_FALSE(bridge.callStaticMethod("AppUtils", "openUrl", {std::int64_t{5}}, "(S)V").ok);
}

TEST_F(BridgeTest, AnswersTheClipboardAndFailsPhoneOnlyOperationsClearly) {
    engine::NativeResult clip = bridge.callStaticMethod("AppUtils", "getClipText", {}, "()S");
    ASSERT_TRUE(clip.ok);
    EXPECT_EQ(clip.value, "copied text");
    EXPECT_EQ(bridge.callStaticMethodTable("MyPlatform", "getClipText", nlohmann::json::object()).value, "copied text");

    engine::NativeCallback cb = [](const std::string&) { FAIL() << "a refused call must not call back"; };
    engine::NativeResult update =
        bridge.callStaticMethod("AppUpdate", "callUpdate", {std::string("u"), std::int64_t{1}, cb}, "(SII)V");
    EXPECT_FALSE(update.ok);
    // The error starts with class and method joined by a dot, so the text names the call that
    // failed.
    EXPECT_EQ(update.error, "AppUpdate.callUpdate: not available on this system");
    EXPECT_FALSE(bridge.callStaticMethod("PushNotification", "showLocalNotification", {}, "()V").ok);
    EXPECT_FALSE(bridge.callStaticMethodTable("MyPlatform", "PlatformLogin", nlohmann::json::object()).ok);
    EXPECT_EQ(bridge.targetPlatform(), engine::TargetPlatform::Linux);
}

}  // namespace
