/*
 * Sends commands through a full test client against a scripted server and checks the request as it
 * arrives, how each kind of reply is delivered, and what the player sees. A typical test scripts a
 * reply, sends the command, then advances frames or time so that the reply is handled, and last
 * inspects the recorded callbacks, the log and the open alert. Holding a function before sending
 * and releasing it later gives control over when its reply lands. Reply scripts and holds must be
 * in place before the frame that would deliver the reply.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "src/Command.h"
#include "src/Config.h"
#include "src/Json.h"
#include "src/ScriptError.h"
#include "src/UI/AlertManager.h"
#include "tests/game/logic/LogicTestUtil.h"

using namespace logictest;
using game::at;
using game::jstr;

namespace {

// Records what reached the caller.
struct Outcome {
    std::vector<json> payloads;
    std::vector<std::pair<std::string, std::string>> errors;

    // The returned function keeps a pointer to this object, so the Outcome must stay where it is
    // while a request can still complete.
    game::ReplyCallback cb() {
        return [this](const json& p) { payloads.push_back(p); };
    }
    game::ErrorCallback err() {
        return [this](const std::string& kind, const std::string& msg) { errors.emplace_back(kind, msg); };
    }
};

// Gives each test its own signed-in client and an empty Outcome, so log lines, alerts and recorded
// calls never carry over from one test to the next.
class CommandLink : public ::testing::Test {
protected:
    void SetUp() override {
        toLogin(tc);
        signIn(tc);
    }
    TestClient tc;
    Outcome out;
};

// All four commands are queued before a single frame, which shows that one frame is enough for
// each of them to reach the server.
TEST_F(CommandLink, GameCommandBodyFieldsInOrderEachValueEncoded) {
    tc.client().sendCommand("getBag", out.cb());
    // The text holds characters that form encoding reserves. Sent raw, the & would split param and
    // add an eighth field, which the size check of 7 below would catch.
    tc.client().sendCommand("rename", out.cb(), json::array({"a&b=c d%", 5}));
    tc.client().sendCommand("pair", out.cb(), json::array({5, 7}));
    tc.client().sendCommand("nested", out.cb(), json::array({1, json::array(), json::array({json::array(), 2})}));
    tc.frame();

    auto bag = tc.server().received("getBag");
    ASSERT_EQ(bag.size(), 1u);
    EXPECT_EQ(bag[0].method, "POST");
    EXPECT_EQ(bag[0].url, kGameUrl);
    // Comparing whole vectors fixes the order of the fields as well as their presence.
    EXPECT_EQ(bag[0].formOrder, (std::vector<std::string>{"cmd", "ver", "func", "uid", "uidkey", "platform", "param"}));
    EXPECT_EQ(bag[0].form["cmd"], "c");
    EXPECT_EQ(bag[0].form["ver"], "3.4.0");
    EXPECT_EQ(bag[0].form["uid"], "42");
    // The key itself contains & and =, so it comes back whole only if this value is encoded too.
    EXPECT_EQ(bag[0].form["uidkey"], "k&y=1");
    EXPECT_EQ(bag[0].form["platform"], "local");
    // A command sent without parameters still carries param, written as an empty object and not as
    // an empty list.
    EXPECT_EQ(bag[0].form["param"], "{}");

    auto rename = tc.server().received("rename");
    ASSERT_EQ(rename.size(), 1u);
    EXPECT_EQ(rename[0].formOrder.size(), 7u) << "text inside param adds no field";
    EXPECT_EQ(rename[0].param, json::array({"a&b=c d%", 5}));

    EXPECT_EQ(tc.server().received("pair")[0].form["param"], "[5,7]");
    EXPECT_EQ(tc.server().received("nested")[0].form["param"], "[1,{},[{},2]]") << "empty lists at any depth";
    EXPECT_FALSE(tc.logged("k&y=1")) << "the session key is never logged";
}

// The fixture has already signed in, so the absence of uid and uidkey comes from sendCommandG
// itself and not from a missing session.
TEST_F(CommandLink, PreLoginFormHasNoSessionFields) {
    tc.client().sendCommandG("loginAccount", out.cb(), json::array({"local", "me", "pw"}));
    tc.frame();
    auto r = tc.server().received("loginAccount");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].url, kGameUrl);
    EXPECT_EQ(r[0].formOrder, (std::vector<std::string>{"cmd", "ver", "func", "platform", "param"}));
    EXPECT_EQ(r[0].form["cmd"], "g");
    EXPECT_EQ(r[0].param, json::array({"local", "me", "pw"}));
    EXPECT_FALSE(tc.logged("pw"));
}

// Every way a reply can read, through a request without onError and one with it.
TEST(CommandEnvelope, RepliesAsTheCallerSeesThem) {
    // Nothing means no callback, error or alert. NoValue is the same plus a log line. DataError
    // goes to onError if one was given and otherwise to the error trap. ServerError opens an alert
    // whether or not onError was given.
    enum Kind { Nothing, Callback, NoValue, DataError, ServerError };
    // The brackets balance, so this is well-formed JSON nested 100,001 levels deep. It must end as
    // an ordinary data error and not exhaust the stack.
    const std::string deep = "[1, " + std::string(100000, '[') + std::string(100000, ']') + "]";
    const std::string binary("\x89PNG\r\n\x1a\n\0\xff\xfe", 11);  // a reply that is not text
    struct Case {
        std::string body;
        Kind kind;
        std::string logged = "";  // NoValue: the log line, the reply's line end escaped
    } cases[] = {
        {"", NoValue, "HTTP Response "},
        {"  \n", NoValue, "HTTP Response   \\n"},
        {"[1, [1, 200]", DataError},
        {"not json", DataError},
        {"{\"a\": 1}", Nothing},
        {"\"text\"", Nothing},
        {"5", DataError},
        {"true", DataError},
        {"null", DataError},
        {"[7]", Nothing},
        {"[]", Nothing},
        {"[\"1\", 2]", Nothing},
        {"[1, [1, 200]]", Callback},
        {"[0, \"T\"]", ServerError},
        {deep, DataError},
        {binary, DataError},
    };
    // Each body runs twice, each time with a new client, because the checks for absent log lines
    // and alerts would otherwise see traces of the previous case.
    for (const auto& c : cases) {
        for (bool withOnError : {false, true}) {
            // Cutting the label to 40 characters keeps the 200,000-bracket body out of the failure
            // output.
            SCOPED_TRACE(c.body.substr(0, 40) + (withOnError ? " with onError" : ""));
            TestClient tc;
            toLogin(tc);
            signIn(tc);
            Outcome out;
            tc.server().replyText("f", c.body);
            // An empty ErrorCallback stands for a caller that gave no handler, which is what sends
            // data errors to the trap.
            tc.client().sendCommand("f", out.cb(), {}, withOnError ? out.err() : game::ErrorCallback{});
            tc.advance(0.1);

            EXPECT_EQ(out.payloads.size(), c.kind == Callback ? 1u : 0u);
            if (c.kind == Callback) {
                EXPECT_EQ(out.payloads[0], json::array({1, 200}));
            }
            // The count compares complete log lines, so the blank reply must be logged exactly,
            // with its line end as a backslash and an n.
            if (c.kind == NoValue)
                EXPECT_NE(std::ranges::count(tc.log(), c.logged), 0);
            else
                EXPECT_FALSE(tc.logged("HTTP Response "));
            bool trapped = tc.logged("ERROR: Command send f error ");
            if (c.kind == DataError && withOnError) {
                ASSERT_EQ(out.errors.size(), 1u);
                EXPECT_EQ(out.errors[0].first, "onDataError");
                // rfind with position 0 matches only at the start, so this is a prefix test that
                // leaves the rest of the message open.
                EXPECT_EQ(out.errors[0].second.rfind("Command send f error ", 0), 0u) << out.errors[0].second;
                EXPECT_FALSE(trapped);
            } else {
                EXPECT_TRUE(out.errors.empty());
                // The case with onError was handled above, so here a data error must be trapped
                // and any other kind must not be.
                EXPECT_EQ(trapped, c.kind == DataError);
            }
            if (c.kind == ServerError) {
                EXPECT_EQ(alertTitle(tc), "Server Error");
                EXPECT_EQ(alertText(tc).value_or(""), "Server Error: T");
                EXPECT_TRUE(tc.logged("request failed"));
            } else if (c.kind != DataError) {
                EXPECT_EQ(alertTitle(tc), "") << "no alert";
            }
        }
    }
}

// An exception thrown by the success callback is treated like a bad reply: it gets the command
// name in front and goes to the trap, or to onError if there is one.
TEST_F(CommandLink, CallbackErrorReachesTheTrapWithTheCommandName) {
    tc.server().reply("boom", json::array({1, json::array({1})}));
    tc.client().sendCommand("boom", [](const json&) { throw game::ScriptError("bad payload"); });
    tc.advance(0.1);
    EXPECT_TRUE(tc.logged("ERROR: Command send boom error bad payload"));
    auto reports = tc.server().received("logreport");
    ASSERT_EQ(reports.size(), 1u) << "reported once";
    EXPECT_NE(jstr(at(reports[0].param, 1)).find("Command send boom error bad payload"), std::string::npos);

    tc.client().sendCommand(
        "boom", [](const json&) { throw game::ScriptError("bad payload"); }, {}, out.err());
    tc.advance(0.1);
    ASSERT_EQ(out.errors.size(), 1u);
    EXPECT_EQ(out.errors[0],
              (std::pair<std::string, std::string>{"onDataError", "Command send boom error bad payload"}));
}

TEST_F(CommandLink, ForcedUpdateEndsTheApp) {
    tc.server().reply("f", json::array({2, "Please get the new version"}));
    tc.client().sendCommand("f", out.cb());
    tc.advance(0.1);
    EXPECT_EQ(alertTitle(tc), "Game Update");
    EXPECT_EQ(alertText(tc).value_or(""), "Please get the new version");
    // Showing the alert does not end the app. Only the tap on its close button does.
    EXPECT_FALSE(tc.engine().isEnded());
    tc.tap("btn_close");
    EXPECT_TRUE(tc.engine().isEnded());
    EXPECT_TRUE(out.payloads.empty());
}

TEST(CommandOptionalUpdate, ConfirmOpensTheAddressCancelOnlyCloses) {
    for (bool confirm : {true, false}) {
        // The client is created unstarted so that the native result can be registered first. Set
        // after startClient, it could come too late for a start-up that asks for it.
        TestClient tc{TestClientOptions{.platform = engine::TargetPlatform::Android, .start = false}};
        tc.native().setResult("AppUtils.getAnrdoidPlatform", "local");
        tc.startClient();
        toLogin(tc);
        signIn(tc);
        tc.server().reply("f", json::array({3, "A new app", "https://store.test/app?id=1"}));
        tc.client().sendCommand("f", {});
        tc.advance(0.1);
        EXPECT_EQ(alertTitle(tc), "Game Update");
        EXPECT_EQ(alertText(tc).value_or(""), "A new app");
        tc.tap(confirm ? "btn_yes" : "btn_cancel");
        EXPECT_EQ(alertTitle(tc), "");
        auto calls = tc.native().callsTo("AppUtils.openUrl");
        // The count is asserted before calls[0] is read, and in the cancel run the list must be
        // empty.
        ASSERT_EQ(calls.size(), confirm ? 1u : 0u);
        if (confirm) {
            EXPECT_EQ(calls[0].args, json::array({"https://store.test/app?id=1"}));
            EXPECT_EQ(calls[0].signature, "(S)V");
        }
    }
}

TEST(PlatformOpenUrl, OnlyWebAddressesReachTheBrowser) {
    TestClient tc{TestClientOptions{.platform = engine::TargetPlatform::Android, .start = false}};
    tc.native().setResult("AppUtils.getAnrdoidPlatform", "local");
    tc.startClient();
    tc.frame();
    auto& p = tc.client().platform();
    // The entries fail in different ways: no text, another scheme, no host, a space inside the
    // host, a line break in the address, and text in front of the scheme.
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "http://", "https://a b", "ftp://x.test",
                            "http://x.test/\n;rm -rf", "; http://x.test"})
        p.openUrl(bad);
    EXPECT_TRUE(tc.native().callsTo("AppUtils.openUrl").empty());
    p.openUrl("HTTP://Forum.test/a?b=1&c=2");
    p.openUrl("https://x.test");
    // The count covers the whole test, so 2 means both good addresses passed, the upper-case
    // scheme included, and no bad one slipped in.
    EXPECT_EQ(tc.native().callsTo("AppUtils.openUrl").size(), 2u);
}

TEST_F(CommandLink, LoadingIndicatorAfterTwoSecondsClosedOnArrival) {
    tc.server().reply("slow", json::array({1, 1}));
    tc.server().hold("slow");
    tc.client().sendCommand("slow", out.cb());
    // 1.9 and then 2.1 seconds in total bracket the two-second limit from both sides.
    tc.advance(1.9);
    EXPECT_FALSE(loadingShown(tc));
    tc.advance(0.2);
    EXPECT_TRUE(loadingShown(tc));
    tc.server().release("slow");
    tc.frame();
    EXPECT_FALSE(loadingShown(tc));
    EXPECT_EQ(out.payloads.size(), 1u);

    // A quick reply cancels the timer: nothing shows later.
    tc.server().reply("quick", json::array({1, 1}));
    tc.client().sendCommand("quick", out.cb());
    // Three seconds is well past the limit, so a timer left running would have shown the indicator
    // by now.
    tc.advance(3);
    EXPECT_FALSE(loadingShown(tc));
}

TEST_F(CommandLink, SilentRequestNeverShowsNorClosesAnAlert) {
    tc.server().reply("pve", json::array({1, 1}));
    tc.server().hold("pve");
    // The final true makes the request silent. It stays held for three seconds, long enough for an
    // ordinary request to show the indicator.
    tc.client().sendCommand("pve", out.cb(), {}, out.err(), true);
    tc.advance(3);
    EXPECT_FALSE(loadingShown(tc));
    // This alert opens while the request is still pending, so a completion that closed whatever is
    // on top would remove it.
    tc.client().alertManager().ok("Hint", {game::RTE("stay", 25, {255, 255, 255})});
    tc.server().release("pve");
    tc.frame();
    EXPECT_EQ(out.payloads.size(), 1u);
    EXPECT_EQ(alertTitle(tc), "Hint");
}

TEST_F(CommandLink, TwoSlowRequestsFirstArrivalClosesTheIndicator) {
    tc.server().reply("a", json::array({1, 1}));
    tc.server().reply("b", json::array({1, 2}));
    tc.server().hold("a");
    tc.server().hold("b");
    tc.client().sendCommand("a", out.cb());
    tc.client().sendCommand("b", out.cb());
    tc.advance(2.1);
    EXPECT_TRUE(loadingShown(tc));
    // The indicator is shared and not counted per request: the first arrival closes it although b
    // is still outstanding.
    tc.server().release("a");
    tc.frame();
    EXPECT_FALSE(loadingShown(tc));
    EXPECT_EQ(tc.server().http().pending(), 1u) << "b still waits";
    tc.server().release("b");
    tc.frame();
    EXPECT_EQ(out.payloads.size(), 2u);
}

TEST_F(CommandLink, SlowCompletionLeavesAnotherRepliesAlertStanding) {
    tc.server().reply("slow", json::array({1, 1}));
    tc.server().hold("slow");
    tc.client().sendCommand("slow", out.cb());
    tc.advance(2.1);
    ASSERT_TRUE(loadingShown(tc));
    tc.server().reply("other", json::array({0, "T"}));
    // This reply is not held, so its error alert appears while slow is still waiting and takes the
    // indicator's place.
    tc.client().sendCommand("other", out.cb());
    tc.frame();
    ASSERT_EQ(alertTitle(tc), "Server Error");
    tc.server().release("slow");
    tc.frame();
    EXPECT_EQ(out.payloads.size(), 1u);
    EXPECT_EQ(alertTitle(tc), "Server Error") << "only the indicator itself is closed";
    EXPECT_EQ(alertText(tc).value_or(""), "Server Error: T");
}

TEST_F(CommandLink, TransportFailureWithAndWithoutOnError) {
    tc.server().failFunc("f");
    tc.client().sendCommand("f", out.cb(), {}, out.err());
    tc.advance(0.1);
    ASSERT_EQ(out.errors.size(), 1u);
    EXPECT_EQ(out.errors[0].first, "onNetError");
    EXPECT_EQ(alertTitle(tc), "");

    // The failure set by failFunc is still in force, so the same command fails again, this time
    // without a handler, and the player gets the alert.
    tc.client().sendCommand("f", out.cb());
    tc.advance(0.1);
    EXPECT_EQ(alertTitle(tc), "Network Error");
    EXPECT_EQ(alertText(tc).value_or(""), "Network Error, please restart the game in a better network environment");
    EXPECT_TRUE(out.payloads.empty());
}

TEST_F(CommandLink, ReplyOfALeftGameStayIsDroppedButLogoutRuns) {
    tc.server().reply("getBag", json::array({1, 1}));
    tc.server().reply("logout", json::array({1, 1}));
    tc.server().hold("getBag");
    tc.server().hold("logout");
    int logouts = 0;
    tc.client().sendCommand("getBag", out.cb(), {}, out.err());
    tc.client().sendCommand("logout", [&](const json&) { ++logouts; });
    // Leaving happens while both replies are held, so they arrive for a stay that is already over.
    // getBag is dropped without even calling onError, while logout still runs its callback.
    tc.client().stay().leave();
    tc.server().release("getBag");
    tc.server().release("logout");
    tc.frame();
    EXPECT_TRUE(out.payloads.empty());
    EXPECT_TRUE(out.errors.empty());
    EXPECT_TRUE(tc.logged("reply of getBag dropped"));
    EXPECT_EQ(logouts, 1);
}

TEST_F(CommandLink, DroppedClientCancelsItsRequests) {
    tc.server().reply("getBag", json::array({1, 1}));
    tc.server().hold("getBag");
    bool called = false;
    tc.client().sendCommand("getBag", [&](const json&) { called = true; });
    tc.client().requestRestart();
    tc.frame();  // the host drops the client and builds a new one
    // Releasing after the restart gives the old reply a chance to arrive, which makes the unset
    // flag meaningful.
    tc.server().release("getBag");
    tc.advance(0.5);
    EXPECT_FALSE(called);
    auto& reqs = tc.server().http().requests();
    bool cancelled = false;
    // The server's request list outlives the dropped client. Each match overwrites the flag, so
    // the last getBag request decides.
    for (const auto& r : reqs)
        if (r.body.find("func=getBag") != std::string::npos) cancelled = r.cancelled;
    EXPECT_TRUE(cancelled);
}

}  // namespace
