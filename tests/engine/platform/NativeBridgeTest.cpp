/*
 * Exercises a scripted bridge that takes the place of native platform code. It logs calls, answers
 * them with a scripted result or failure, and keeps the callbacks it was handed. The test then
 * plays the native side through invokeCallback, naming a logged call by its index and a callback
 * by its position in that call.
 */
#include <gtest/gtest.h>

#include "engine/platform/NativeBridge.h"

using engine::NativeArg;
using engine::NativeCallback;
using engine::ScriptedNativeBridge;
using engine::TargetPlatform;
using nlohmann::json;

namespace {

TEST(ScriptedNativeBridge, RecordsCallsAndPlaysTheNativeSide) {
    ScriptedNativeBridge bridge(TargetPlatform::Android);
    EXPECT_EQ(bridge.targetPlatform(), TargetPlatform::Android);

    std::vector<std::string> heard;
    NativeCallback onGo = [&](const std::string& text) {
        heard.push_back(text);
        // A callback that calls native code again while it runs.
        bridge.callStaticMethod("PushNotification", "showLocalNotification", {}, "()V");
    };
    auto r =
        bridge.callStaticMethod("AppUpdate", "callUpdate",
                                {NativeArg{std::string("http://x/app")}, NativeArg{std::int64_t{1}}, onGo}, "(SII)V");
    EXPECT_TRUE(r.ok);
    // A call with no script succeeds with a null value.
    EXPECT_TRUE(r.value.is_null());
    ASSERT_EQ(bridge.calls().size(), 1u);
    // This reference is read before any callback runs, because onGo logs another call and a
    // growing log could leave it dangling.
    const auto& call = bridge.calls()[0];
    EXPECT_EQ(call.className, "AppUpdate");
    EXPECT_EQ(call.method, "callUpdate");
    EXPECT_EQ(call.signature, "(SII)V");
    // The placeholder holds the callback's position, so onGo stays argument 2, the index used to
    // invoke it below.
    EXPECT_EQ(call.args, json::parse(R"(["http://x/app", 1, "<callback>"])"));
    EXPECT_TRUE(heard.empty());  // the native side calls back later, not during the call

    EXPECT_TRUE(bridge.invokeCallback(0, 2, "go"));
    EXPECT_EQ(heard, std::vector<std::string>{"go"});
    EXPECT_EQ(bridge.calls().size(), 2u);
    // Each of these returns false: argument 0 is a string, call 0 has arguments 0 to 2, and the
    // log holds just calls 0 and 1.
    EXPECT_FALSE(bridge.invokeCallback(0, 0, "not a callback"));
    EXPECT_FALSE(bridge.invokeCallback(0, 3, "past the end"));
    EXPECT_FALSE(bridge.invokeCallback(9, 0, "no such call"));

    bridge.setTargetPlatform(TargetPlatform::IPhone);
    EXPECT_EQ(bridge.targetPlatform(), TargetPlatform::IPhone);
    bridge.callStaticMethodTable("MyPlatformBase", "openUrl", {{"url", "http://x"}},
                                 {[&](const std::string& t) { heard.push_back("ios:" + t); }});
    const auto& tableCall = bridge.calls().back();
    EXPECT_TRUE(tableCall.table);
    EXPECT_EQ(tableCall.args, json({{"url", "http://x"}}));
    // The table takes up no position of its own, so the first callback of a table call is number
    // 0.
    EXPECT_TRUE(bridge.invokeCallback(bridge.calls().size() - 1, 0, "done"));
    EXPECT_EQ(heard.back(), "ios:done");
    EXPECT_EQ(bridge.callsTo("MyPlatformBase.openUrl").size(), 1u);
}

TEST(ScriptedNativeBridge, ScriptedResultsAndFailures) {
    ScriptedNativeBridge bridge;
    // Scripts are looked up by class and method joined with a dot, the same form that callsTo
    // takes.
    bridge.setResult("AppUtils.getClipText", "CODE-123");
    bridge.setFailure("MyPlatform.PlatformLogin", "no such method");

    auto clip = bridge.callStaticMethod("AppUtils", "getClipText", {}, "()S");
    EXPECT_TRUE(clip.ok);
    EXPECT_EQ(clip.value, "CODE-123");

    auto login = bridge.callStaticMethodTable("MyPlatform", "PlatformLogin", json::object());
    EXPECT_FALSE(login.ok);
    EXPECT_EQ(login.error, "no such method");

    // Scripts are keyed by class and method both.
    EXPECT_TRUE(bridge.callStaticMethod("Other", "getClipText", {}, "()S").value.is_null());
    EXPECT_EQ(engine::nativeArgsToJson({NativeArg{true}, NativeArg{2.5}}), json::parse("[true, 2.5]"));
}

}  // namespace
