/*
 * Throws errors inside the client's guarded call and checks where each one ends up: in the log, in
 * a report to the server, and on a crash screen in the running scene. The fixture starts signed in
 * with a scripted report reply, and tests that need another starting state build their own client.
 * Reports are looked for after time has been advanced. An error's identity is its message together
 * with its stack trace, so where a test throws from matters as much as what it throws.
 */
#include <gtest/gtest.h>

#include "src/Config.h"
#include "src/ErrorTrap.h"
#include "src/ScriptError.h"
#include "src/User.h"
#include "tests/support/TestClient.h"

using testing_support::TestClient;
using testing_support::TestClientOptions;
using json = nlohmann::json;

namespace {

struct ErrorTrapTest : ::testing::Test {
    TestClient tc;
    void SetUp() override {
        auto& user = tc.client().user();
        // A uid other than zero is what makes the trap send reports; with zero the error is held
        // back from the server.
        user.uid = 100001;
        user.uidkey = "secret-session";
        user.server.url = "http://game.test/cmd";
        tc.server().reply("logreport", json::array({1, json::array({1})}));
        tc.frame();
    }
    // Leaving crash empty lets the client decide about the crash screen, while false turns it off.
    // Calls from one place in a loop give the same trace and so count as the same error.
    void raise(const std::string& message, std::optional<bool> crash = std::nullopt) {
        tc.client().guarded([&] { throw game::ScriptError(message); }, crash);
    }
    void raiseElsewhere(const std::string& message) {
        tc.client().guarded([&] { throwFromHelper(message); });
    }
    // Kept out of line so that the helper has a stack frame of its own; inlined, it could vanish
    // from the trace that has to differ from the one in raise.
    [[gnu::noinline]] static void throwFromHelper(const std::string& message) { throw game::ScriptError(message); }
    std::size_t crashScreens() {
        std::size_t n = 0;
        // Crash screens are recognised by tag 10000 among the scene's direct children; each
        // comparison adds 0 or 1.
        for (const auto& c : tc.engine().director().getRunningScene()->getChildren()) n += c->getTag() == 10000;
        return n;
    }
};

TEST_F(ErrorTrapTest, SameErrorIsReportedOnceButLoggedEveryTime) {
    // The loop is essential: three calls written out would return to three different places, and
    // their traces could then differ.
    for (int i = 0; i < 3; ++i) raise("boom");  // one call path, three times
    tc.advance(0.1);
    auto reports = tc.server().received("logreport");
    ASSERT_EQ(reports.size(), 1u);
    std::string text = reports[0].param[0].get<std::string>();
    // rfind with position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(text.rfind("3.4.0 boom\n", 0), 0u) << text;
    EXPECT_NE(text.find("stack traceback:"), std::string::npos);
    std::size_t logged = 0;
    for (const auto& l : tc.log()) logged += l == "ERROR: boom";
    EXPECT_EQ(logged, 3u);
    EXPECT_EQ(crashScreens(), 1u) << "no second crash screen for the same text";
    // The session key set in SetUp must not turn up in any logged line.
    for (const auto& l : tc.log()) EXPECT_EQ(l.find("secret-session"), std::string::npos) << l;
}

TEST_F(ErrorTrapTest, SameMessageFromAnotherCallPathIsReportedAgain) {
    raise("same message");
    // The message is the same and the path is not, so neither the report nor the crash screen may
    // be held back as a repeat.
    raiseElsewhere("same message");
    tc.advance(0.1);
    EXPECT_EQ(tc.server().received("logreport").size(), 2u);
    EXPECT_EQ(crashScreens(), 2u) << "each distinct error adds another crash screen";
}

TEST_F(ErrorTrapTest, CrashScreenShowsTheTextAndItsButtonEndsTheApp) {
    raise("shown");
    tc.frame();
    auto text = tc.text("lbl_error");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("3.4.0 shown\nstack traceback:\n    ", 0), 0u) << "the trace indented with spaces";
    // Tabs in the trace have to be replaced before the text reaches the label.
    EXPECT_EQ(text->find('\t'), std::string::npos);
    EXPECT_FALSE(tc.engine().isEnded());
    tc.tap("btn_restart");
    EXPECT_TRUE(tc.engine().isEnded());
}

TEST_F(ErrorTrapTest, NoCrashScreenWhenTheFlagIsOffOrTheBuildIsNotATestBuild) {
    // Here the flag alone suppresses the screen, as the build is still a test build; the second
    // error passes no flag and relies on isTest being off.
    raise("flag off", false);
    tc.client().config().isTest = false;
    raise("release build");
    tc.advance(0.1);
    EXPECT_EQ(crashScreens(), 0u);
    EXPECT_EQ(tc.server().received("logreport").size(), 2u) << "still reported";
}

TEST_F(ErrorTrapTest, ReportReplyDecidesWhetherTheAlertEndsTheApp) {
    struct Case {
        json payload;
        bool alert;
        // Status 3 alerts and ends the app once the alert is closed, 2 only alerts, and 1 does
        // nothing. A status of 2.5 must not be cut to 2, and 1e300 fits no integer, so both are
        // ignored.
        bool ends;
    } cases[] = {
        {json::array({3, "Please update"}), true, true},
        {json::array({2, "Noted"}), true, false},
        {json::array({1}), false, false},
        {json::array({2.5, "Not a whole status"}), false, false},
        {json::array({1e300, "Far out of range"}), false, false},
    };
    for (const auto& c : cases) {
        // A new client for each case keeps an alert or an ended app from carrying over to the next
        // one.
        TestClient t;
        t.client().config().isTest = false;
        t.client().errorTrap().onReportReply(c.payload);
        t.frame();
        EXPECT_EQ(t.text("lbl_title").has_value(), c.alert) << c.payload.dump();
        if (!c.alert) continue;
        EXPECT_EQ(*t.text("lbl_title"), "Error Message");
        t.tap("btn_close");  // the one button of an ok alert
        EXPECT_EQ(t.engine().isEnded(), c.ends) << c.payload.dump();
    }
}

TEST_F(ErrorTrapTest, BeforeSignInTheErrorIsOnlyLogged) {
    // The fixture's client is already signed in, so this test needs a fresh one.
    TestClient t;
    t.client().guarded([] { throw game::ScriptError("early"); }, false);
    t.advance(0.1);
    EXPECT_TRUE(t.logged("ERROR: early"));
    EXPECT_TRUE(t.server().received("logreport").empty());
    // The unsent error must not be remembered as reported, or it would be held back as a repeat
    // after sign-in.
    EXPECT_TRUE(t.client().errorTrap().reportedTexts().empty());
}

TEST_F(ErrorTrapTest, AnErrorSeenBeforeSignInShowsOneCrashScreenAndIsReportedOnceSignedIn) {
    auto& user = tc.client().user();
    for (int i = 0; i < 3; ++i) {  // one call path: the same text each time
        // Rounds 0 and 1 run signed out and round 2 signed in. The screen appears in round 0 and
        // the report goes out in round 2, so what was shown and what was reported have to be
        // remembered separately.
        user.uid = i < 2 ? 0 : 100001;
        raise("early and again");
        tc.advance(0.1);
        EXPECT_EQ(tc.server().received("logreport").size(), i < 2 ? 0u : 1u) << i;
        EXPECT_EQ(crashScreens(), 1u) << "shown only the first time in a run; " << i;
    }
}

TEST_F(ErrorTrapTest, StandardExceptionsAreTrappedToo) {
    // The trap is not limited to ScriptError: the exception's what() text becomes the logged
    // message, and it is reported like the others.
    tc.client().guarded([] { throw std::out_of_range("index 9"); }, false);
    tc.advance(0.1);
    EXPECT_TRUE(tc.logged("ERROR: index 9"));
    EXPECT_EQ(tc.server().received("logreport").size(), 1u);
}

}  // namespace
