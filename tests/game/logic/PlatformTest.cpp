/*
 * Drives the channel layer through a TestClient whose native bridge is scripted and records calls.
 * Tests either set platformType and ask the layer's questions, or replace the adapter and watch
 * what reaches it. Native answers that startup reads must be scripted before startClient, which is
 * why several clients are built with start set to false. Some work is put off to a later frame, so
 * the exact number of frame calls is part of what is tested.
 */
#include <gtest/gtest.h>

#include "src/Chartboost.h"
#include "src/Json.h"
#include "src/Platform/PlatformGangtaien.h"
#include "src/Platform/PlatformLocal.h"
#include "src/ScriptError.h"
#include "src/UI/LoginUI.h"
#include "src/User.h"
#include "tests/game/logic/LogicTestUtil.h"

using namespace logictest;

namespace {

// Exactly one of gangtai, asian, vietnam and normal holds in each row, and gotye goes with normal
// except for "local". Names are matched by exact spelling and case: "iTools" shows the platform
// centre and "itools" does not, and "gangtiosen" counts as gangtai while "gangtaiiosen" counts as
// normal.
TEST(ChannelLayer, QuestionsByChannel) {
    struct Case {
        const char* channel;
        bool gangtai, asian, vietnam, normal, gotye, chartboost, gameLogin, showPlatform, moreDetail;
    } cases[] = {
        // channel        gangt  asian  viet   normal gotye  chartb login  centre more
        {"local", false, false, false, true, false, false, false, false, false},
        {"gangtaien", true, false, false, false, false, true, false, false, false},
        {"gangtai2", true, false, false, false, false, false, false, false, false},
        {"gangtiosen", true, false, false, false, false, false, false, false, false},
        {"gangtaiiosen", false, false, false, true, true, false, false, false, false},
        {"gangtaiios", true, false, false, false, false, false, false, true, false},
        {"asianenios", false, true, false, false, false, false, false, false, false},
        {"vietnam", false, false, true, false, false, false, false, false, false},
        {"qh360", false, false, false, true, true, false, true, false, false},
        {"pp", false, false, false, true, true, false, true, true, false},
        {"iTools", false, false, false, true, true, false, false, true, false},
        {"itools", false, false, false, true, true, false, false, false, false},
        {"zolmios", false, false, false, true, true, false, false, false, true},
        {"yxq", false, false, false, true, true, false, false, false, false},
    };
    TestClient tc;
    tc.frame();
    auto& p = tc.client().platform();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        // Changing the string is enough to change the answers; the adapter loaded at startup stays
        // in place for the whole loop.
        p.platformType = c.channel;
        EXPECT_EQ(p.platformIsGangtai(), c.gangtai);
        EXPECT_EQ(p.platformIsAsian(), c.asian);
        EXPECT_EQ(p.platformIsVietnam(), c.vietnam);
        EXPECT_EQ(p.platformIsNormal(), c.normal);
        EXPECT_EQ(p.useGotye(), c.gotye);
        EXPECT_EQ(p.useChartboost(), c.chartboost);
        EXPECT_EQ(p.needGameLogin(), c.gameLogin);
        EXPECT_EQ(p.needShowPlatform(), c.showPlatform);
        EXPECT_EQ(p.MoreDetail(), c.moreDetail);
        EXPECT_EQ(p.getChannel(), "0");
    }
    // Adapter flags count as well.
    p.platformType = "local";
    // The "local" row above answers false to both questions, so a true answer here can come only
    // from these flags.
    p.platform->isNeedGameLogin = true;
    p.platform->isNeedShowPlatform = true;
    EXPECT_TRUE(p.needGameLogin());
    EXPECT_TRUE(p.needShowPlatform());
}

// The strings decide how a channel is treated, not the names of the constants:
// platform_gangtaiiosen holds "gangtiosen", which the table above counts as gangtai. Changing a
// value would move a channel to other answers.
TEST(ChannelLayer, ConstantsKeepTheirOddValues) {
    EXPECT_STREQ(game::Platform::platform_gangtaiiosen, "gangtiosen");
    EXPECT_STREQ(game::Platform::platform_az, game::Platform::platform_anzhi);
    EXPECT_STREQ(game::Platform::platform_gangtai_nirv, "gangtai2");
    EXPECT_STREQ(game::Platform::platform_itools, "iTools");
}

TEST(ChannelLayer, DesktopLoadsTheLocalAdapterAndNoAdvertising) {
    TestClient tc;
    tc.frame();
    auto& p = tc.client().platform();
    EXPECT_EQ(p.platformType, "local");
    // The cast gives null for an adapter of another type, so this checks which class was created,
    // not just that one exists.
    EXPECT_NE(dynamic_cast<game::PlatformLocal*>(p.platform.get()), nullptr);
    EXPECT_TRUE(tc.logged("load channel adapter: src/Platform/PlatformLocal"));
    EXPECT_FALSE(p.chartboost().initialised());
    EXPECT_EQ(p.getClipText(), "");
}

TEST(ChannelLayer, GangtaienStartsAdvertisingAndLoadsItsAdapter) {
    TestClient tc{TestClientOptions{.platform = engine::TargetPlatform::Android, .start = false}};
    // Must come before startClient, which picks the adapter from this answer. The key is matched
    // as text, so its spelling has to stay as the client calls it.
    tc.native().setResult("AppUtils.getAnrdoidPlatform", "gangtaien");
    tc.startClient();
    tc.frame();
    auto& p = tc.client().platform();
    EXPECT_NE(dynamic_cast<game::PlatformGangtaien*>(p.platform.get()), nullptr);
    EXPECT_TRUE(p.chartboost().initialised());
    EXPECT_TRUE(tc.logged("load channel adapter: src/Platform/PlatformGangtaien"));
    EXPECT_EQ(p.getChannel(), "0");
}

// Both mobile platforms get the level first and the server name second, but in different shapes:
// Android takes a positional list with a signature, the iPhone an object keyed "1". Linux makes no
// analytics call.
TEST(ChannelLayer, SubmittingGameInfoReportsLevelAndServerToAnalytics) {
    struct Case {
        engine::TargetPlatform platform;
        std::size_t calls;
        bool table;
    } cases[] = {
        {engine::TargetPlatform::Android, 2, false},
        {engine::TargetPlatform::IPhone, 2, true},
        {engine::TargetPlatform::Linux, 0, false},
    };
    for (const auto& c : cases) {
        TestClient tc{TestClientOptions{.platform = c.platform}};
        tc.frame();
        auto& user = tc.client().user();
        user.ulv = 37;
        user.server.name = "Local 1";
        // Remembers how many calls startup already made, so that only those from doSubmitGameInfo
        // are looked at.
        std::size_t before = tc.native().calls().size();
        tc.client().platform().doSubmitGameInfo();
        std::vector<engine::ScriptedNativeBridge::Call> analytics;
        for (std::size_t i = before; i < tc.native().calls().size(); ++i)
            if (tc.native().calls()[i].className == "TalkingDataLog") analytics.push_back(tc.native().calls()[i]);
        // ASSERT stops the test here, because the checks below index the first two entries.
        ASSERT_EQ(analytics.size(), c.calls);
        if (c.calls == 0) continue;
        EXPECT_EQ(analytics[0].method, "setLevel");
        EXPECT_EQ(analytics[1].method, "setGameServer");
        if (c.table) {
            EXPECT_EQ(analytics[0].args, json({{"1", 37}}));
            EXPECT_EQ(analytics[1].args, json({{"1", "Local 1"}}));
        } else {
            EXPECT_EQ(analytics[0].args, json::array({37}));
            EXPECT_EQ(analytics[0].signature, "(I)V");
            EXPECT_EQ(analytics[1].args, json::array({"Local 1"}));
            EXPECT_EQ(analytics[1].signature, "(S)V");
        }
    }
}

// The error text joins class, method, "aaa" and the signature with colons. The signature appears
// in its long form, with Ljava/lang/String; for a text, while recorded calls show the short S.
TEST(NativeBridge, FailedCallsRaiseTheBridgeError) {
    TestClient tc{TestClientOptions{.platform = engine::TargetPlatform::Android, .start = false}};
    tc.native().setResult("AppUtils.getAnrdoidPlatform", "local");
    tc.startClient();
    tc.frame();
    auto& p = tc.client().platform();
    tc.native().setResult("AppUtils.getClipText", "copied");
    EXPECT_EQ(p.getClipText(), "copied");

    // The failure takes the place of the result scripted above for the same call.
    tc.native().setFailure("AppUtils.getClipText", "no such method");
    try {
        p.getClipText();
        // Reached only when nothing was thrown; without it a call that succeeds would pass the
        // test silently.
        ADD_FAILURE() << "no error";
    } catch (const game::ScriptError& e) {
        EXPECT_STREQ(e.what(), "native call error:AppUtils:getClipText:aaa:()Ljava/lang/String;");
    }
    tc.native().setFailure("AppUpdate.callUpdate", "gone");
    try {
        p.startNewVersionUpdate("https://store.test/app", 1, [] {});
        ADD_FAILURE() << "no error";
    } catch (const game::ScriptError& e) {
        EXPECT_STREQ(e.what(), "native call error:AppUpdate:callUpdate:aaa:(Ljava/lang/String;II)V");
    }
    tc.native().setFailure("MyPlatform.getClipText", "gone");
    try {
        // The table form carries no signature, so the error text ends after "aaa".
        p.callNativeFuncTable("MyPlatform", "getClipText", json::object());
        ADD_FAILURE() << "no error";
    } catch (const game::ScriptError& e) {
        EXPECT_STREQ(e.what(), "native call error:MyPlatform:getClipText:aaa");
    }
}

// An exception from a continuation must not escape into the native side: it is caught and logged,
// and invokeCallback still returns true. After a restart the same callback can be invoked again
// but no longer runs the continuation.
TEST(NativeBridge, CallbackErrorsGoToTheTrapAndADroppedClientIsNeverReached) {
    TestClient tc{TestClientOptions{.platform = engine::TargetPlatform::Android, .start = false}};
    tc.native().setResult("AppUtils.getAnrdoidPlatform", "local");
    tc.startClient();
    tc.frame();
    int continued = 0;
    tc.client().platform().startNewVersionUpdate("https://store.test/app", 2, [&] {
        ++continued;
        throw game::ScriptError("continuation failed");
    });
    auto calls = tc.native().callsTo("AppUpdate.callUpdate");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, json::array({"https://store.test/app", 2, "<callback>"}));
    EXPECT_EQ(calls[0].signature, "(SII)V");
    // The update call is the latest one recorded, so its place is the last; a native call made in
    // between would break this.
    std::size_t index = tc.native().calls().size() - 1;
    EXPECT_TRUE(tc.native().invokeCallback(index, 2, ""));
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(tc.logged("ERROR: continuation failed"));

    // The request alone is not enough; the frame that follows carries it out and replaces the
    // client.
    tc.client().requestRestart();
    tc.frame();
    EXPECT_TRUE(tc.native().invokeCallback(index, 2, ""));
    EXPECT_EQ(continued, 1) << "the old client's callback is dead";
}

// Records the adapter calls the channel layer makes.
struct RecordingAdapter : game::PlatformAdapter {
    using PlatformAdapter::PlatformAdapter;
    int logins = 0, logouts = 0;
    void doLogin() override { ++logins; }
    void doLogout() override { ++logouts; }
};

// doLogin and doLogout called from a reply handler are queued, not run. The first frame delivers
// the reply and runs the handler, and the second reaches the adapter, so the counts go from 0 to 1
// between them.
TEST(ChannelLayer, LoginFromAReplyHandlerReachesTheAdapterOneFrameLater) {
    TestClient tc;
    toLogin(tc);
    signIn(tc);
    auto adapter = std::make_unique<RecordingAdapter>(tc.client());
    // A plain pointer kept for the counters; the platform owns the adapter after the move, so it
    // is valid only while that adapter stays installed.
    auto* rec = adapter.get();
    tc.client().platform().platform = std::move(adapter);

    // The reply has to be scripted before the command is sent.
    tc.server().reply("loginAccount", json::array({1, json::array({0, "refused"})}));
    tc.client().sendCommand("loginAccount", [&](const json&) {
        tc.client().platform().doLogin();
        tc.client().platform().doLogout();
        EXPECT_EQ(rec->logins, 0) << "never inside the caller's handler";
    });
    tc.frame();  // the reply arrives
    EXPECT_EQ(rec->logins, 0);
    EXPECT_EQ(rec->logouts, 0);
    tc.frame();
    EXPECT_EQ(rec->logins, 1);
    EXPECT_EQ(rec->logouts, 1);
}

// There is no signIn here, so the player is still at the login screen. The switch wipes the
// channel's id and session and the name shown, and opens no alert.
TEST(ChannelLayer, AccountSwitchWhileNobodyIsSignedInOnlyClearsTheChannelLogin) {
    TestClient tc;
    toLogin(tc);
    auto& p = tc.client().platform();
    p.platform->login_id = "me";
    p.platform->login_session = "secret";
    tc.client().loginUI().setLoginName("me");
    p.switchAccount();
    EXPECT_EQ(p.platform->login_id, "");
    EXPECT_EQ(p.platform->login_session, "");
    // The "?" keeps a missing label from passing as a cleared one.
    EXPECT_EQ(tc.text("lbl_loginname").value_or("?"), "");
    EXPECT_EQ(alertTitle(tc), "");
}

// No frame is run between the call and the check, unlike the login from a reply handler, which
// waits for the next frame.
TEST(ChannelLayer, NewAccountSwitchOutsideTheGameStartsTheChannelLoginAtOnce) {
    TestClient tc;
    toLogin(tc);
    auto adapter = std::make_unique<RecordingAdapter>(tc.client());
    auto* rec = adapter.get();
    tc.client().platform().platform = std::move(adapter);
    tc.client().platform().NewSwitchAccount();
    EXPECT_EQ(rec->logins, 1);
}

// The label is checked before and after the frame, which proves that the name is written by queued
// work and not inside onLoginSuccess.
TEST(ChannelLayer, LoginSuccessWritesTheNameAndWelcomesNextFrame) {
    TestClient tc;
    toLogin(tc);
    tc.client().platform().onLoginSuccess("player1");
    EXPECT_NE(tc.text("lbl_loginname").value_or(""), "player1");
    tc.frame();
    EXPECT_EQ(tc.text("lbl_loginname").value_or(""), "player1");
}

TEST(ChannelLayer, ExitConfirmation) {
    struct Case {
        engine::TargetPlatform platform;
        const char* channel;
        const char* exitButton;
        bool notification;
    } cases[] = {
        {engine::TargetPlatform::Linux, "local", "btn_yes", false},
        {engine::TargetPlatform::Android, "gangtaien", "btn_yes", true},
        {engine::TargetPlatform::Linux, "yxq", "btn_yes", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        TestClient tc{TestClientOptions{.platform = c.platform, .start = false}};
        tc.native().setResult("AppUtils.getAnrdoidPlatform", c.channel);
        tc.startClient();
        toLogin(tc);
        auto& p = tc.client().platform();
        // Set by hand so that the row's channel holds whatever startup chose.
        p.platformType = c.channel;
        p.doExitGame();
        EXPECT_EQ(alertTitle(tc), "Hint");
        EXPECT_EQ(alertText(tc).value_or(""), "Are you sure to exit the game?");
        tc.tap("btn_cancel");
        EXPECT_FALSE(tc.engine().isEnded());
        // Cancelling closed the dialog, so it is opened again before the exit button is tapped.
        p.doExitGame();
        tc.tap(c.exitButton);
        EXPECT_TRUE(tc.engine().isEnded());
        // The dialog was opened twice, yet the Android row expects a single notification, so one
        // must not be sent per opening.
        EXPECT_EQ(tc.native().callsTo("PushNotification.showLocalNotification").size(), c.notification ? 1u : 0u);
    }
}

// On this channel btn_close becomes the way to the forum: tapping it opens the page once through
// the native bridge and leaves the game running, while btn_yes is the button that exits.
TEST(ChannelLayer, ForumButtonOfTheYxqChannel) {
    TestClient tc{TestClientOptions{.platform = engine::TargetPlatform::Android, .start = false}};
    tc.native().setResult("AppUtils.getAnrdoidPlatform", "yxq");
    tc.startClient();
    toLogin(tc);
    auto& p = tc.client().platform();
    p.doExitGame();
    EXPECT_EQ(tc.text("btn_close").value_or(""), "Forums");
    tc.tap("btn_close");
    auto calls = tc.native().callsTo("AppUtils.openUrl");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, json::array({"http://forum.test/"}));
    EXPECT_FALSE(tc.engine().isEnded());
}

}  // namespace
