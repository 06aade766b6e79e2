/*
 * Drives two login channels, one backed by a native SDK and one using the game's own account
 * dialog, against a recorded native side and a scripted server. A fixture for each brings a client
 * to the login screen and gives typed access to the adapter in use. The tests follow the channel
 * login, the game login that sends its result to the server, then payment, logout and account
 * switching. On the SDK channel the native answer has to be played by hand, since a call just
 * records its callback. The last group checks where the local channel keeps a remembered name and
 * password.
 */
#include <gtest/gtest.h>

#include "src/Json.h"
#include "src/Platform/PlatformGangtaien.h"
#include "src/Platform/PlatformLocal.h"
#include "src/ScriptError.h"
#include "src/UI/AlertManager.h"
#include "src/UI/Dialog/LoginAccount.h"
#include "src/UI/DialogManager.h"
#include "src/UI/LoginUI.h"
#include "src/User.h"
#include "tests/game/logic/LogicTestUtil.h"

using namespace logictest;

namespace {

// A client on the channel "gangtaien", at the login screen.
struct Gangtaien {
    // The client is not started here, because the channel name must be set on the native side
    // first; the constructor starts it afterwards.
    TestClient tc{TestClientOptions{.platform = engine::TargetPlatform::Android, .start = false}};
    Gangtaien() {
        tc.native().setResult("AppUtils.getAnrdoidPlatform", "gangtaien");
        tc.startClient();
        toLogin(tc);
        // These values come back as native arguments further down: server id "7", level 23 and
        // user id "4001".
        tc.client().user().server = {7, "Sky 7", 1, kGameUrl, ""};
        tc.client().user().ulv = 23;
        tc.client().user().uid = 4001;
    }
    game::PlatformGangtaien& adapter() {
        // The cast to a reference throws std::bad_cast if the client chose another channel, so a
        // wrong setup fails at once.
        return dynamic_cast<game::PlatformGangtaien&>(*tc.client().platform().platform);
    }
    std::size_t logins() { return tc.native().callsTo("MyPlatform.PlatformLogin").size(); }
    // Plays the native side: answers the newest call of class.method through its callback.
    void answer(const std::string& classDotMethod, std::size_t argIndex, const std::string& text) {
        const auto& calls = tc.native().calls();
        // Walks from the newest call to the oldest. The test and decrement in the condition let
        // the unsigned index reach 0 without wrapping round.
        for (std::size_t i = calls.size(); i-- > 0;) {
            if (calls[i].className + "." + calls[i].method != classDotMethod) continue;
            // A failed assertion leaves this helper but not the calling test. The loop ends after
            // the callback, which may itself add calls to the list being walked, as a failed login
            // does.
            ASSERT_TRUE(tc.native().invokeCallback(i, argIndex, text));
            return;
        }
        FAIL() << "no call of " << classDotMethod;
    }
};

TEST(GangtaienAdapter, FlagsAndClass) {
    Gangtaien g;
    auto& a = g.adapter();
    EXPECT_EQ(a.platformClassName, "MyPlatform");
    EXPECT_EQ(a.platformPrefix, "gt");
    EXPECT_TRUE(a.isNeedSubmitUserInfo);
    EXPECT_FALSE(a.isNeedGetChannel);
    EXPECT_EQ(g.tc.client().platform().getChannel(), "0");
}

TEST(GangtaienAdapter, LoginCallbackTakesTheAccountOrOffersTheLoginAgain) {
    struct Case {
        const char* text;
        // Success takes the word "success" and a non-empty account and session; a missing part or
        // an empty account counts as a failed login.
        bool success;
    } cases[] = {
        {"success|acc-9|sess-1", true},
        {"", false},
        {"cancel", false},
        {"success", false},
        {"success|acc-9", false},
        {"success||sess-1", false},
        {"failed|acc-9|sess-1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Gangtaien g;
        g.adapter().doLogin();
        EXPECT_TRUE(loadingShown(g.tc));
        auto call = g.tc.native().callsTo("MyPlatform.PlatformLogin").back();
        EXPECT_EQ(call.signature, "(I)V");
        EXPECT_EQ(call.args, json::array({"<callback>"}));

        g.answer("MyPlatform.PlatformLogin", 0, c.text);
        g.tc.frame();
        if (c.success) {
            EXPECT_FALSE(loadingShown(g.tc));
            EXPECT_EQ(g.adapter().login_id, "acc-9");
            EXPECT_EQ(g.adapter().login_session, "sess-1");
            EXPECT_EQ(g.tc.text("lbl_loginname").value_or(""), "acc-9");
            EXPECT_EQ(g.logins(), 1u);
            EXPECT_EQ(floatingTexts(g.tc), std::vector<std::string>{"Welcome to Varnhold!"});
        } else {
            EXPECT_EQ(g.adapter().login_id, "");
            // One call from doLogin above and one made in answer to the failure, which also puts
            // the loading alert up again.
            EXPECT_EQ(g.logins(), 2u) << "the SDK login is offered again at once";
            EXPECT_TRUE(loadingShown(g.tc));
        }
    }
}

TEST(GangtaienAdapter, GameLoginAcceptedSetsTheAccountAndReportsItToAnalytics) {
    Gangtaien g;
    g.adapter().login_id = "acc-9";
    g.adapter().login_session = "sess-1";
    // The outer 1 belongs to the request and the inner list to the login: its own status, the user
    // id and the key.
    g.tc.server().reply("loginAccount", json::array({1, json::array({1, "100001", "key-77"})}));
    int next = 0;
    g.adapter().doGameLogin([&] { ++next; });
    g.tc.frame();
    auto sent = g.tc.server().received("loginAccount");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form["cmd"], "g");
    EXPECT_EQ(sent[0].param, json::array({"gangtaien", "acc-9", "sess-1"}));
    EXPECT_EQ(next, 1);
    EXPECT_EQ(g.tc.client().loginUI().loginUid, "100001");
    EXPECT_EQ(g.tc.client().user().uidkey.key(), "key-77");
    auto analytics = g.tc.native().callsTo("TalkingDataLog.setAccount");
    ASSERT_EQ(analytics.size(), 1u);
    // The platform prefix "gt" is joined to the channel account "acc-9"; the game's user id 100001
    // is not what gets reported.
    EXPECT_EQ(analytics[0].args, json::array({"gtacc-9"}));
    EXPECT_EQ(g.logins(), 0u);
}

TEST(GangtaienAdapter, RefusedGameLoginShowsTheMessageAndGoesStraightIntoANewSdkLogin) {
    Gangtaien g;
    g.adapter().login_id = "acc-9";
    g.adapter().login_session = "sess-1";
    // The request itself succeeds with the outer 1, and the inner 0 carries the refusal with its
    // text. The continuation must not run in this case.
    g.tc.server().reply("loginAccount", json::array({1, json::array({0, "Session expired"})}));
    int next = 0;
    g.adapter().doGameLogin([&] { ++next; });
    g.tc.frame();
    EXPECT_EQ(next, 0);
    EXPECT_EQ(floatingTexts(g.tc), std::vector<std::string>{"Session expired"});
    EXPECT_EQ(g.logins(), 1u);
}

TEST(GangtaienAdapter, GameLoginWithoutChannelLoginStartsTheSdkLogin) {
    Gangtaien g;
    // No account or session has been set on the adapter, so there is nothing to send and the
    // channel login has to come first.
    g.adapter().doGameLogin([] { ADD_FAILURE() << "no continuation without a login"; });
    g.tc.frame();
    EXPECT_EQ(g.logins(), 1u);
    EXPECT_TRUE(g.tc.server().received("loginAccount").empty());
}

TEST(GangtaienAdapter, NativeOperationsAndTheirArguments) {
    Gangtaien g;
    auto& p = g.tc.client().platform();

    p.doSubmitGameInfo();
    auto submit = g.tc.native().callsTo("MyPlatform.PlatformSubmitUinfo");
    ASSERT_EQ(submit.size(), 1u);
    EXPECT_EQ(submit[0].args, json::array({"7"}));
    EXPECT_EQ(submit[0].signature, "(S)V");

    p.showPlatform();
    auto centre = g.tc.native().callsTo("MyPlatform.PlatformCenterShow");
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_EQ(centre[0].args, json::array({"7", "4001", "3.4.0"}));
    EXPECT_EQ(centre[0].signature, "(SSS)V");

    p.pay("ord-5", 4.99, 500, "500 Gems");
    auto pay = g.tc.native().callsTo("MyPlatform.PlatformPay");
    ASSERT_EQ(pay.size(), 1u);
    // The price 4.99 arrives as the integer 4, and 23 is the player's level. The gem count and the
    // product name are not passed on.
    EXPECT_EQ(pay[0].args, json::array({"ord-5", 4, 23, "<callback>", "7"}));
    EXPECT_EQ(pay[0].signature, "(SIIIS)V");
    // The callback is the fourth argument, hence index 3. The same recorded call is answered
    // twice, first with a failure that must not confirm the payment.
    g.answer("MyPlatform.PlatformPay", 3, "failed|x");
    EXPECT_FALSE(g.tc.logged("payment confirmed"));
    g.answer("MyPlatform.PlatformPay", 3, "success|ord-5");
    EXPECT_TRUE(g.tc.logged("payment confirmed: order ord-5"));

    g.adapter().doLogout();
    auto logout = g.tc.native().callsTo("MyPlatform.PlatformLogout");
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(logout[0].signature, "(I)V");
    // The login waits for the native side to report the logout, and the text of that report does
    // not matter.
    EXPECT_EQ(g.logins(), 0u);
    g.answer("MyPlatform.PlatformLogout", 0, "whatever");
    EXPECT_EQ(g.logins(), 1u) << "a new login follows the logout";
}

TEST(GangtaienAdapter, ANativeSideWithoutTheSdkRaisesTheBridgeErrorAndLeavesNoLoadingUp) {
    Gangtaien g;
    g.tc.native().setFailure("MyPlatform.PlatformLogin", "MyPlatform.PlatformLogin: not available on this system");
    try {
        // The adapter is called directly, so the exception reaches the test. The loading alert
        // must come down on this path too, or it would stay up with no callback left to close it.
        g.adapter().doLogin();
        ADD_FAILURE() << "no error";
    } catch (const game::ScriptError& e) {
        EXPECT_STREQ(e.what(), "native call error:MyPlatform:PlatformLogin:aaa:(I)V");
    }
    EXPECT_FALSE(loadingShown(g.tc));

    // Through the channel layer the error ends in the trap, one frame later.
    g.tc.client().platform().doLogin();
    g.tc.frame();
    EXPECT_TRUE(g.tc.logged("native call error:MyPlatform:PlatformLogin:aaa:(I)V"));
}

// --- the local channel

struct Local {
    // Without options the client comes up on the local channel, so no native result has to be set
    // before it starts.
    explicit Local(TestClientOptions o = {}) : tc(std::move(o)) {
        toLogin(tc);
        signInServer();
    }
    // Gives the game login a server address to send to, in place of a choice made on the login
    // screen.
    void signInServer() { tc.client().user().server.url = kGameUrl; }
    game::PlatformLocal& adapter() { return dynamic_cast<game::PlatformLocal&>(*tc.client().platform().platform); }
    TestClient tc;
};

TEST(LocalAdapter, ChannelLoginOpensTheAccountDialogAndLogoutOpensItAgain) {
    Local l;
    l.tc.client().platform().doLogin();
    l.tc.frame();
    auto* d = l.tc.client().dialogManager().findDialog<game::LoginAccount>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isShown());
    // Closing hides the dialog but the manager keeps the object, so the same pointer can be asked
    // again after the logout shows it.
    l.tc.tap("btn_close");
    EXPECT_FALSE(d->isShown());
    l.adapter().doLogout();
    EXPECT_TRUE(d->isShown());
}

TEST(LocalAdapter, GameLogin) {
    struct Case {
        json payload;
        bool next;
        const char* message;
    } cases[] = {
        {json::array({1, "100001", "key-1"}), true, nullptr},
        {json::array({1, 100002, json::array({json::array({"100002", "k2", json::object()})})}), true, nullptr},
        {json::array({0, "Wrong password"}), false, "Wrong password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload.dump());
        Local l;
        l.adapter().login_id = "alice";
        l.adapter().login_session = "pw";
        l.tc.server().reply("loginAccount", json::array({1, c.payload}));
        int next = 0;
        // Put up by hand, so that the check after the frame shows the reply took it down.
        l.tc.client().alertManager().loading();
        l.adapter().doGameLogin([&] { ++next; });
        l.tc.frame();
        EXPECT_FALSE(loadingShown(l.tc)) << "the reply closes the loading alert";
        EXPECT_EQ(l.tc.server().received("loginAccount").at(0).param, json::array({"local", "alice", "pw"}));
        EXPECT_EQ(next, c.next ? 1 : 0);
        if (c.next) {
            // game::at counts from 1: index 2 of [1, "100001", "key-1"] is the user id. jstr turns
            // the numeric 100002 of the second case into text for the comparison.
            EXPECT_EQ(l.tc.client().loginUI().loginUid, game::jstr(game::at(c.payload, 2)));
        }
        if (c.message) {
            EXPECT_EQ(floatingTexts(l.tc), std::vector<std::string>{c.message});
        }
        // Holds for the refused login as well: unlike the SDK channel, a refusal here does not
        // lead into a new login.
        EXPECT_EQ(l.tc.client().dialogManager().findDialog("LoginAccount"), nullptr) << "no dialog opens";
    }
}

TEST(LocalAdapter, CannotPay) {
    Local l;
    l.tc.client().platform().pay("o", 1, 10, "x");
    // The refusal has to come before the native side is reached, where a payment call would be
    // recorded.
    EXPECT_TRUE(l.tc.native().callsTo("MyPlatform.PlatformPay").empty());
    EXPECT_EQ(floatingTexts(l.tc), std::vector<std::string>{"Unable to pay in Local type servers."});
}

TEST(LocalAdapter, RemembersTheNameInTheStoreAndThePasswordOnlyInTheCredentialStore) {
    Local l;
    l.adapter().rememberLogin("alice", "s3cret");
    EXPECT_EQ(l.tc.store().getStringForKey("login_name"), "alice");
    EXPECT_FALSE(l.tc.store().hasKey("login_password"));
    // The password is filed under the channel name "local" and the key "password", apart from the
    // name in the plain store.
    EXPECT_EQ(l.tc.engine().credentials().get("local", "password").value_or(""), "s3cret");
    auto remembered = l.adapter().rememberedLogin();
    EXPECT_EQ(remembered.name, "alice");
    EXPECT_EQ(remembered.password, "s3cret");
    // Searches the whole log, so a line that prints the password at some step above fails the
    // test.
    for (const auto& line : l.tc.log()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST(LocalAdapter, ALegacyClearPasswordIsMovedOnFirstReadAndTheKeyRemoved) {
    Local l;
    l.tc.store().setStringForKey("login_name", "bob");
    l.tc.store().setStringForKey("login_password", "old-pw");
    // The first read returns the old password, copies it to the credential store and deletes the
    // clear key. The later read can then find it in the credential store alone.
    auto first = l.adapter().rememberedLogin();
    EXPECT_EQ(first.name, "bob");
    EXPECT_EQ(first.password, "old-pw");
    EXPECT_FALSE(l.tc.store().hasKey("login_password"));
    EXPECT_EQ(l.tc.engine().credentials().get("local", "password").value_or(""), "old-pw");
    EXPECT_EQ(l.adapter().rememberedLogin().password, "old-pw") << "read back from the credential store";
}

TEST(LocalAdapter, WithoutACredentialStoreThePasswordIsNotRememberedAndNeverWrittenInTheClear) {
    Local l{TestClientOptions{.noCredentialStore = true}};
    l.tc.store().setStringForKey("login_password", "old-pw");
    // With nowhere to move the password, the first read hands it out once and still deletes the
    // key, which is why the second read comes back empty.
    EXPECT_EQ(l.adapter().rememberedLogin().password, "old-pw") << "this read still fills the box";
    EXPECT_FALSE(l.tc.store().hasKey("login_password"));
    EXPECT_EQ(l.adapter().rememberedLogin().password, "");

    // The name is kept even though the password cannot be, and the log notes that it was left out.
    l.adapter().rememberLogin("carol", "new-pw");
    EXPECT_EQ(l.tc.store().getStringForKey("login_name"), "carol");
    EXPECT_FALSE(l.tc.store().hasKey("login_password"));
    auto remembered = l.adapter().rememberedLogin();
    EXPECT_EQ(remembered.name, "carol");
    EXPECT_EQ(remembered.password, "");
    EXPECT_TRUE(l.tc.logged("password not remembered"));
}

TEST(LocalAdapter, AfterAnAccountSwitchTheNextLoginPressOpensTheDialog) {
    Local l;
    // Set by hand to stand for a finished login. switchAccount has to drop both values, otherwise
    // the next game login would send alice's account instead of opening the dialog.
    l.adapter().login_id = "alice";
    l.adapter().login_session = "pw";
    l.tc.client().platform().switchAccount();
    l.adapter().doGameLogin([] { ADD_FAILURE(); });
    auto* d = l.tc.client().dialogManager().findDialog<game::LoginAccount>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isShown());
    EXPECT_TRUE(l.tc.server().received("loginAccount").empty()) << "nothing remembered: nothing sent";
}

}  // namespace
