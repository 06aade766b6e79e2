// The desktop channel's account dialog, the login reward, and the readers of
// their server data.
#include <gtest/gtest.h>

#include "engine/ui/TextField.h"
#include "src/ConfigData.h"
#include "src/Model/LoginGift.h"
#include "src/Model/Server.h"
#include "src/Platform.h"
#include "src/Platform/PlatformLocal.h"
#include "src/UI/Dialog/LoginAccount.h"
#include "src/UI/Dialog/LoginGift.h"
#include "src/UI/DialogManager.h"
#include "src/UI/LoginUI.h"
#include "src/User.h"
#include "tests/game/logic/LogicTestUtil.h"
#include "tests/support/Recorded.h"

using namespace logictest;

namespace {

// The one server's id appears both in serverlist and in allsid, so the login screen has a server
// to choose and a group to put it in.
json withServers() {
    return {{"currentVersion", "3.4.0"},
            {"allsid", "1"},
            {"serverlist", json::array({{{"index", 1}, {"name", "A"}, {"state", 1}, {"url", kGameUrl}}})}};
}

// The cast is to a reference, so a client running another channel adapter throws std::bad_cast
// here instead of handing back a null pointer.
game::PlatformLocal& local(TestClient& tc) {
    return dynamic_cast<game::PlatformLocal&>(*tc.client().platform().platform);
}

// The name comes from the plain store and the password from the credential store. Both, and the
// reply, are in place before toLogin, because the sign-in starts without a tap and would otherwise
// find nothing to send or no answer.
TEST(AccountDialog, ARememberedAccountSignsInWithoutATap) {
    TestClient tc;
    tc.store().setStringForKey("login_name", "alice");
    tc.engine().credentials().put("local", "password", "s3cret");
    // The outer 1 wraps the result of the call. The inner list starts with 1 for an accepted
    // sign-in, followed by the account id and its key; a refusal is 0 and a message, as in the
    // typed-login test below.
    tc.server().reply("loginAccount", json::array({1, json::array({1, "100001", "key-1"})}));
    toLogin(tc, withServers());
    tc.advance(0.1);
    auto sent = tc.server().received("loginAccount");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param, json::array({"local", "alice", "s3cret"}));
    EXPECT_EQ(sent[0].form["cmd"], "g");
    EXPECT_EQ(floatingTexts(tc), std::vector<std::string>{"Logged in successfully"});
    EXPECT_EQ(local(tc).login_id, "alice");
    EXPECT_EQ(local(tc).login_session, "s3cret");
    EXPECT_EQ(tc.client().loginUI().loginUid, "100001");
    EXPECT_EQ(tc.client().user().uidkey.key(), "key-1");
    EXPECT_EQ(tc.text("lbl_loginname").value_or(""), "alice");
    EXPECT_FALSE(tc.client().dialogManager().findDialog("LoginAccount")->isShown());
    // The password may be sent to the server but must not appear in a log line.
    for (const auto& line : tc.log()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;

    // Opened again while the channel holds the account: it waits for the button.
    tc.client().platform().doLogin();
    tc.frame();
    // The count stays at 1: the second opening fills in the name but sends nothing by itself.
    EXPECT_EQ(tc.server().received("loginAccount").size(), 1u);
    EXPECT_EQ(boxText(tc, "box_username"), "alice");
}

// The dialog's hint names every account the local server signs in.
TEST(AccountDialog, TheHintNamesEveryAccountOfTheLocalServer) {
    // Nothing is remembered here, so the dialog stays open and its hint can be read.
    TestClient tc;
    toLogin(tc, withServers());
    tc.advance(0.1);
    ASSERT_TRUE(tc.visible("lbl_local_hint"));
    const std::string hint = tc.text("lbl_local_hint").value_or("");
    // The expected names are the keys of the recorded replies, so an account added to the
    // recording but not to the hint fails this test.
    const json accounts = testing_support::recordedReplies("loginAccount")["cases"];
    for (const auto& [account, reply] : accounts.items())
        EXPECT_NE(hint.find(account), std::string::npos) << account << " is missing from: " << hint;
}

// Two replies are queued and used in order: the refusal for the first password, the acceptance for
// the second. The tap on empty boxes must not send a request, or it would use up the refusal.
TEST(AccountDialog, TypedLoginIsRememberedAndARefusalKeepsTheBoxesAndStoresNothing) {
    TestClient tc;
    tc.server().reply("loginAccount", json::array({1, json::array({0, "Wrong password"})}));
    tc.server().reply("loginAccount", json::array({1, json::array({1, "100002", "key-2"})}));
    toLogin(tc, withServers());
    tc.advance(0.1);
    EXPECT_TRUE(floatingTexts(tc).empty()) << "nothing typed yet, nothing to ask for";
    tc.tap("btn_login");
    EXPECT_EQ(floatingTexts(tc), std::vector<std::string>{"Enter username and password."});
    EXPECT_TRUE(tc.server().received("loginAccount").empty());

    type(tc, "box_username", "bob");
    type(tc, "box_password", "typo");
    tc.tap("btn_login");
    tc.advance(0.1);
    EXPECT_EQ(floatingTexts(tc).back(), "Wrong password");
    EXPECT_EQ(boxText(tc, "box_username"), "bob");
    EXPECT_EQ(boxText(tc, "box_password"), "typo");
    // A refused sign-in leaves no name in the store, no password in the credential store and no
    // account in the adapter, so the next start has nothing wrong to sign in with.
    EXPECT_FALSE(tc.store().hasKey("login_name"));
    EXPECT_FALSE(tc.engine().credentials().get("local", "password"));
    EXPECT_EQ(local(tc).login_id, "");

    // Just the password is typed again; the name is still in its box from the refused attempt.
    type(tc, "box_password", "right");
    tc.tap("btn_login");
    tc.advance(0.1);
    EXPECT_EQ(floatingTexts(tc).back(), "Logged in successfully");
    EXPECT_EQ(tc.store().getStringForKey("login_name"), "bob");
    EXPECT_EQ(tc.engine().credentials().get("local", "password").value_or(""), "right");
    // The clear key must stay absent after a success too: the password belongs in the credential
    // store.
    EXPECT_FALSE(tc.store().hasKey("login_password"));
}

TEST(AccountDialog, WithoutACredentialStoreThePasswordIsNotRememberedButTheSignInWorks) {
    // With this option the client has no place for secrets, so the sign-in has to work from the
    // plain store and forget the password afterwards.
    TestClient tc{TestClientOptions{.noCredentialStore = true}};
    tc.store().setStringForKey("login_name", "carol");
    tc.store().setStringForKey("login_password", "legacy");
    tc.server().reply("loginAccount", json::array({1, json::array({1, "100003", "key-3"})}));
    toLogin(tc, withServers());
    tc.advance(0.1);
    // The legacy clear value still signs in once, and is gone from the store.
    EXPECT_EQ(tc.server().received("loginAccount").at(0).param, json::array({"local", "carol", "legacy"}));
    // The clear password is removed although there is no credential store to move it to. The name
    // stays, so the next start can still fill in the name.
    EXPECT_FALSE(tc.store().hasKey("login_password"));
    EXPECT_EQ(local(tc).login_id, "carol");
    EXPECT_EQ(tc.store().getStringForKey("login_name"), "carol");
    EXPECT_EQ(local(tc).rememberedLogin().password, "") << "nowhere to keep it";
    EXPECT_TRUE(tc.logged("password not remembered"));
}

// --- the login reward

struct Gift {
    // The reward names its bonus gear by a configuration id, so the row 501 must exist before a
    // record is shown. Its lv of 57 is expected as Lv55 in the texts below: the label does not
    // show the raw level.
    Gift() {
        signIn(tc);
        auto& equip = tc.client().configData().cfg_equip;
        equip[501] = game::EquipRow{.eid = 501, .lv = 57, .ename = "Blade", .etype = 1, .picindex = 12};
    }
    TestClient tc;
    // The callback is empty by default, for tests that do not watch the closing.
    game::LoginGift& show(std::function<void()> onClose = {}) {
        return tc.client().dialogManager().showDialog<game::LoginGift>(std::move(onClose));
    }
};

TEST(LoginReward, ShowsTheDayAndClaimsGoldGemsAndTheBonusGear) {
    Gift g;
    int closed = 0;
    auto& d = g.show([&] { ++closed; });
    // One amount is a number and the other a string, and both must read as amounts. The equip pair
    // is a flag and the gear: eid 9 identifies the player's own piece, while ceid 501 points to
    // the configuration row that gives the name Blade.
    json record = {
        {"coin", 500}, {"g", "20"}, {"equip", json::array({1, {{"eid", 9}, {"ceid", 501}, {"star", 3}, {"uplv", 3}}})}};
    d.showGift(game::LoginGiftRecord::from(record), 3);
    EXPECT_EQ(g.tc.text("lbl_logindays").value_or(""), "7-day Login Reward (Day 3):");
    EXPECT_EQ(g.tc.text("lbl_coin").value_or(""), "Gold*500");
    EXPECT_EQ(g.tc.text("lbl_zuanshi").value_or(""), "Gem*20");
    EXPECT_EQ(g.tc.text("lbl_equip_name").value_or(""), "Lv55 Blade+3");

    // The claim answers with the same record, so the messages must agree with the labels. A claim
    // is followed by a request for the player's data, whose reply has to be queued before the tap
    // as well.
    g.tc.server().reply("getGift", json::array({1, json::array({1, record})}));
    g.tc.server().reply("getUinfo", json::array({1, json::array({1, "", json::object()})}));
    g.tc.tap("btn_getgift");
    g.tc.advance(0.1);
    EXPECT_EQ(floatingTexts(g.tc), (std::vector<std::string>{"You got: Gold*500, Gem*20.", "Bonus: Lv55 Blade+3"}));
    // The gear is filed under its own eid, 9, and not under its configuration id 501.
    EXPECT_EQ(g.tc.client().user().userEquips.count(9), 1u);
    EXPECT_EQ(g.tc.server().received("getUinfo").size(), 1u);

    g.tc.tap("btn_close");
    // Closing runs the callback exactly once.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(d.isShown());
}

TEST(LoginReward, WithoutBonusOnlyGoldAndGemsAndARefusalShowsItsMessage) {
    Gift g;
    auto& d = g.show();
    // A single 0 in the equip list means that the day has no bonus gear, so the label is hidden
    // and the claim gives one message instead of two.
    json record = {{"coin", 100}, {"g", 5}, {"equip", json::array({0})}};
    d.showGift(game::LoginGiftRecord::from(record), 1);
    EXPECT_FALSE(g.tc.visible("lbl_equip_name"));
    g.tc.server().reply("getGift", json::array({1, json::array({1, record})}));
    g.tc.server().reply("getGift", json::array({1, json::array({0, "Already claimed"})}));
    g.tc.server().reply("getUinfo", json::array({1, json::array({1, "", json::object()})}));
    g.tc.tap("btn_getgift");
    g.tc.advance(0.1);
    EXPECT_EQ(floatingTexts(g.tc), std::vector<std::string>{"You got: Gold*100, Gem*5."});
    EXPECT_TRUE(g.tc.client().user().userEquips.empty());
    // The button still answers after a claim; the refusal of the second one comes from the server.
    g.tc.tap("btn_getgift");
    g.tc.advance(0.1);
    EXPECT_EQ(floatingTexts(g.tc).back(), "Already claimed");
}

// --- readers

TEST(LoginGiftRecord, BadReplies) {
    // The record is read without throwing whatever the reply holds: "12" reads as 12, while "x" or
    // a missing amount reads as 0. Gear needs a flag of 1 and an object after it, so [1] and [1,
    // "not a gear"] give none. The last case is an object with the keys "1" and "2", which is read
    // like the two-element list.
    struct Case {
        json v;
        double coin, g;
        bool gear;
    } cases[] = {
        {json::object(), 0, 0, false},
        {nullptr, 0, 0, false},
        {{{"coin", "12"}, {"g", "x"}, {"equip", "junk"}}, 12, 0, false},
        {{{"equip", json::array({1})}}, 0, 0, false},
        {{{"equip", json::array({1, "not a gear"})}}, 0, 0, false},
        {{{"equip", json::array({"1", {{"eid", "4"}}})}}, 0, 0, true},
        {{{"equip", {{"1", 1}, {"2", {{"eid", 4}}}}}}, 0, 0, true},
    };
    for (const auto& c : cases) {
        auto r = game::LoginGiftRecord::from(c.v);
        EXPECT_EQ(r.coin, c.coin) << c.v.dump();
        EXPECT_EQ(r.g, c.g) << c.v.dump();
        EXPECT_EQ(r.equip.has_value(), c.gear) << c.v.dump();
    }
}

// An index sent as text is read as a number. A value that is not an object gives a record with its
// defaults instead of an error.
TEST(ServerRecord, FromConfiguration) {
    auto r =
        game::ServerRecord::from({{"index", "12"}, {"name", "N"}, {"state", 3}, {"url", "u"}, {"chatserver", "c"}});
    EXPECT_EQ(r.index, 12);
    EXPECT_EQ(r.state, 3);
    EXPECT_EQ(r.url, "u");
    auto bad = game::ServerRecord::from(json::array({1, 2}));
    EXPECT_EQ(bad.index, 0);
    EXPECT_EQ(bad.name, "");
}

}  // namespace
