// The login screen as the player meets it: the recent servers, the server
// groups and their details, the hidden test switch, and the sign-in from the
// login button to the game entry or the character creation.
#include <gtest/gtest.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TouchDispatcher.h"
#include "src/Config.h"
#include "src/Platform.h"
#include "src/Platform/PlatformLocal.h"
#include "src/UI/ChooseJob.h"
#include "src/UI/Dialog/ChoseAccounts.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/LoginUI.h"
#include "src/UI/Map.h"
#include "src/User.h"
#include "tests/game/logic/LogicTestUtil.h"
#include "tests/support/Legibility.h"

using namespace logictest;

namespace {

// The servers share one url, so whichever is chosen, the requests that follow reach the test
// server.
json server(long long id, const std::string& name, int state) {
    return {{"index", id}, {"name", name}, {"state", state}, {"url", kGameUrl}, {"chatserver", "127.0.0.1:1"}};
}

// The ids 11 and 12 are in allsid but not in serverlist: they form a second group whose servers
// are unknown until their details are fetched. The gap of 10 is the number of ids in a group.
json config(json serverlist = json::array({server(1, "Alpha", 1), server(2, "Beta", 5), server(3, "Gamma", 2)}),
            const std::string& allsid = "1,2,3,11,12") {
    return {{"currentVersion", "3.4.0"}, {"gap", 10}, {"allsid", allsid}, {"serverlist", std::move(serverlist)}};
}

// Holds the servers of both groups, whichever ids are asked for. Server 99 is not in allsid and
// must not appear in the list.
json details() {
    return {{"serverlist", json::array({server(1, "Alpha", 1), server(2, "Beta", 5), server(3, "Gamma", 2),
                                        server(11, "Delta", 3), server(12, "Epsilon", 9), server(99, "Stray", 1)})}};
}

// Reads the rows from top to bottom. Group rows and server rows both keep their text in
// server_name, so one list shows the order of the two kinds. A missing list gives an empty result.
std::vector<std::string> listTexts(TestClient& tc) {
    std::vector<std::string> out;
    auto list = std::dynamic_pointer_cast<engine::ui::ListView>(tc.find("server_list"));
    if (!list) return out;
    for (const auto& item : list->getItems())
        out.push_back(testing_support::plainText(item->getChildByName("server_name")));
    return out;
}

struct Login {
    // The detail reply is queued before toLogin, because the login screen asks for the first group
    // as soon as it opens. The short advance lets that reply arrive before a test looks at the
    // screen.
    explicit Login(json cfg = config(), TestClientOptions o = {}) : tc(std::move(o)) {
        tc.server().replyQuery("serverlistdetail", details());
        toLogin(tc, cfg);
        tc.advance(0.1);
    }
    game::LoginUI& login() { return tc.client().loginUI(); }
    game::PlatformLocal& adapter() { return dynamic_cast<game::PlatformLocal&>(*tc.client().platform().platform); }
    game::User& user() { return tc.client().user(); }
    // The channel already holds an account, as after the account dialog.
    void channelAccount() {
        // Setting the fields directly skips the loginAccount request of the dialog, so a test sees
        // just the one sent by the login button. The account dialog that opened with the screen is
        // closed, because it would take the taps meant for the buttons below.
        adapter().login_id = "alice";
        adapter().login_session = "pw";
        tc.client().dialogManager().closeAllDialog();
    }
    // An empty slot becomes 0, so the positions of the others stay visible.
    std::vector<long long> slots() {
        std::vector<long long> ids;
        for (const auto& s : login().localLastestServerList) ids.push_back(s ? s->index : 0);
        return ids;
    }
    TestClient tc;
};

// A ujob of 0 stands for an account whose character is not created yet and leads to the creation
// screen. nowmid is the map the player enters.
json uinfo(long long uid, long long job, long long nowmid = 4) {
    return {{"uid", uid}, {"uname", "Hero"}, {"ujob", job}, {"sex", 1}, {"ulv", 12}, {"nowmid", nowmid}};
}

// --- server labels and groups

TEST(LoginScreen, GroupAndStateLabels) {
    // The client is not started: the labels are computed from gap and the arguments alone, so no
    // configuration or server is needed.
    TestClient tc{TestClientOptions{.start = false}};
    game::Client client(tc.engine(), TestClientOptions::defaultSettings());
    game::LoginUI login(client);
    // A group number counts blocks of gap ids. With a gap of 10, group 1 is 1 * 10 + 1 = 11 to 20.
    // By the same count group 99 ends at id 1000, as group 49 does with a gap of 20, which is why
    // both get the same label: the prefix follows the ids and not the group number.
    struct Case {
        long long gap, group;
        const char* label;
    } groups[] = {
        {10, 0, "1-10 Server"},      {10, 100, "1-10 Server"},       {10, 99, "Internet0-0 Server"},
        {10, 200, "Test0-0 Server"}, {10, 1, "11-20 Server"},        {10, 90000, "Intranet1-10 Server"},
        {20, 0, "1-20 Server"},      {20, 49, "Internet0-0 Server"},
    };
    for (const auto& c : groups) {
        login.gap = c.gap;
        EXPECT_EQ(login.groupName(c.group), c.label) << c.gap << " " << c.group;
    }
    // The loop leaves gap at 20. It is set back because groupOf divides by it: ids 1 to 10 are
    // group 0, and 11 starts group 1.
    login.gap = 10;
    EXPECT_EQ(login.groupOf(1), 0);
    EXPECT_EQ(login.groupOf(10), 0);
    EXPECT_EQ(login.groupOf(11), 1);

    // The states 1 to 5 have their own word and colour. Another value, such as 0 or 7, is shown as
    // maintenance in grey.
    struct State {
        long long state;
        const char* text;
        engine::Color3B color;
    } states[] = {
        {1, "S(Normal)", {0, 255, 0}},          {2, "S(Hot)", {255, 153, 0}}, {3, "S(Full)", {255, 0, 0}},
        {4, "S(Queue)", {0, 204, 255}},         {5, "S(NEW)", {255, 255, 0}}, {0, "S(Maintenance)", {153, 153, 153}},
        {7, "S(Maintenance)", {153, 153, 153}},
    };
    for (const auto& s : states) {
        EXPECT_EQ(game::LoginUI::stateText({1, "S", s.state, "", ""}), s.text);
        EXPECT_EQ(game::LoginUI::stateColor(s.state), s.color) << s.state;
    }
}

// With no hasLoginRecent in the store this counts as a first run: the slots are filled from
// serverlist in order and their ids are written to the store.
TEST(LoginScreen, FirstRunFillsTheRecentSlotsStoresTheirKeysAndAsksForTheFirstGroup) {
    Login l;
    auto& tc = l.tc;
    EXPECT_EQ(tc.text("lbl_ver").value_or(""), "Ver. 3.4.0");
    EXPECT_EQ(l.slots(), (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(tc.text("lbl_lastserver_1").value_or(""), "Alpha(Normal)");
    EXPECT_EQ(tc.text("lbl_lastserver_2").value_or(""), "Beta(NEW)");
    EXPECT_EQ(tc.text("lbl_lastserver_3").value_or(""), "Gamma(Hot)");
    // The key of the first slot is server_id, so the numbered keys lag one behind the slots:
    // recentLoginServer1_id belongs to slot 2 and recentLoginServer2_id to slot 3.
    EXPECT_EQ(tc.store().getStringForKey("server_id"), "1");
    EXPECT_EQ(tc.store().getStringForKey("recentLoginServer1_id"), "2");
    EXPECT_EQ(tc.store().getStringForKey("recentLoginServer2_id"), "3");
    EXPECT_EQ(l.user().server.index, 1);

    auto asked = tc.server().received("serverlistdetail");
    ASSERT_EQ(asked.size(), 1u);
    // Just the ids of the group of server 1 are asked for; 11 and 12 from allsid wait until their
    // group is opened.
    EXPECT_EQ(asked[0].query["sids"], "1,2,3");
    EXPECT_EQ(asked[0].query["platform"], "local");
    EXPECT_EQ(asked[0].query["channel"], "0");
    EXPECT_NE(asked[0].url.find("sids=1,2,3"), std::string::npos) << "commas go out as written";
    EXPECT_FALSE(l.login().listShown()) << "the screen stays on the recent servers";
    EXPECT_TRUE(tc.visible("login_button"));
    EXPECT_FALSE(tc.visible("server_list"));
    // No session yet: the channel login opened the account dialog.
    EXPECT_TRUE(tc.visible("pnl_username"));
}

TEST(LoginScreen, StoredServersGoToTheirSlotsAndAnUnknownStoredIdOpensTheFirstGroup) {
    TestClient tc;
    // This mark makes the run count as a later one, so the stored keys are read and not
    // overwritten.
    tc.store().setStringForKey("hasLoginRecent", "1");
    tc.store().setStringForKey("server_id", "77");
    tc.store().setStringForKey("recentLoginServer1_id", "3");
    tc.server().replyQuery("serverlistdetail", details());
    // allsid starts with 11 while the first server in the list is 1. The fallback to the first
    // id's group can therefore be told from a fallback to the group of the first slot.
    toLogin(tc, config(json::array({server(1, "Alpha", 1), server(3, "Gamma", 2)}), "11,1,3"));
    tc.advance(0.1);
    auto& login = tc.client().loginUI();
    // Both slots are checked before they are dereferenced, since a slot may be empty.
    ASSERT_TRUE(login.localLastestServerList[0] && login.localLastestServerList[1]);
    EXPECT_EQ(login.localLastestServerList[0]->index, 1) << "filled from the list in order";
    EXPECT_EQ(login.localLastestServerList[1]->index, 3) << "moved to the slot of its key";
    EXPECT_FALSE(login.localLastestServerList[2]) << "fewer than three servers leave a slot empty";
    EXPECT_EQ(tc.text("lbl_lastserver_2").value_or(""), "Gamma(Hot)");
    EXPECT_EQ(tc.store().getStringForKey("server_id"), "77") << "keys are written on a first run only";
    auto asked = tc.server().received("serverlistdetail");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query["sids"], "11") << "77 is no longer in allsid: the first id's group";

    // The row of the empty slot selects nothing.
    tc.client().dialogManager().closeAllDialog();
    // Server 1 stays chosen after a tap on the empty third row, while a tap on the second row
    // changes the choice to 3.
    tc.tap("sververSelectImg_3");
    EXPECT_EQ(tc.client().user().server.index, 1);
    tc.tap("sververSelectImg_2");
    EXPECT_EQ(tc.client().user().server.index, 3);
}

TEST(LoginScreen, GroupListOpensCollapsesAndFetchesEachGroupOnce) {
    Login l;
    auto& tc = l.tc;
    // The account dialog opened with the screen and would take the tap on the button.
    tc.client().dialogManager().closeAllDialog();
    tc.tap("btn_choose");
    EXPECT_TRUE(l.login().listShown());
    EXPECT_FALSE(tc.visible("login_button"));
    EXPECT_FALSE(tc.visible("sververSelectImg_2"));
    // Groups in descending order, the shown group's servers under it by descending id; 99 is in no group.
    EXPECT_EQ(listTexts(tc),
              (std::vector<std::string>{"11-20 Server", "1-10 Server", "Gamma(Hot)", "Beta(NEW)", "Alpha(Normal)"}));
    EXPECT_EQ(l.login().recsid, 1);

    auto items = std::dynamic_pointer_cast<engine::ui::ListView>(tc.find("server_list"))->getItems();
    // The list and the row are looked up anew for each tap, since a tap changes the rows. The list
    // is scrolled to its top and a frame is run first, so that the row's centre is converted from
    // its settled position.
    auto tapItem = [&](std::size_t i) {
        auto list = std::dynamic_pointer_cast<engine::ui::ListView>(tc.find("server_list"));
        auto item = list->getItem(i);
        list->jumpToTop();
        tc.frame();
        engine::Size s = item->getContentSize();
        tc.tapAt(item->convertToWorldSpace({s.width / 2, s.height / 2}));
    };
    tapItem(1);  // the shown group: collapses
    EXPECT_EQ(listTexts(tc), (std::vector<std::string>{"11-20 Server", "1-10 Server"}));
    tapItem(1);  // and opens again
    // Two group rows and the three servers of the open group.
    EXPECT_EQ(listTexts(tc).size(), 5u);
    EXPECT_EQ(tc.server().received("serverlistdetail").size(), 1u) << "a fetched group is not asked again";

    tapItem(0);  // another group opens and the first closes
    EXPECT_EQ(listTexts(tc),
              (std::vector<std::string>{"11-20 Server", "Epsilon(Maintenance)", "Delta(Full)", "1-10 Server"}));
    auto asked = tc.server().received("serverlistdetail");
    ASSERT_EQ(asked.size(), 2u);
    // The second group is fetched when it is first opened, with the ids that allsid names for it.
    EXPECT_EQ(asked[1].query["sids"], "11,12");
    EXPECT_EQ(l.login().recsid, 11);

    // Picking a server chooses it, shows it on row 1 and goes back to the recent servers.
    l.login().loginUid = "100001";
    // Row 2 is Delta: the group row comes first, then Epsilon with the higher id.
    tapItem(2);
    EXPECT_EQ(l.user().server.index, 11);
    EXPECT_EQ(l.login().loginUid, "") << "another server: the account id is cleared";
    EXPECT_FALSE(l.login().listShown());
    EXPECT_EQ(tc.text("lbl_lastserver_1").value_or(""), "Delta(Full)");
    EXPECT_EQ(l.slots(), (std::vector<long long>{1, 2, 3})) << "the slots change only at sign-in";
}

// A failed request and a reply without a serverlist must end the same way. The group is not marked
// as fetched in either case, so opening the list asks for it again.
TEST(LoginScreen, AFailedDetailFetchAlertsReturnsToTheRecentServersAndIsAskedAgain) {
    for (bool transport : {true, false}) {
        SCOPED_TRACE(transport ? "transport failure" : "no serverlist");
        TestClient tc;
        if (transport)
            tc.server().failFunc("serverlistdetail");
        else
            tc.server().replyQuery("serverlistdetail", json{{"other", 1}});
        // Queued second, so that it answers the retry and not the first request.
        tc.server().replyQuery("serverlistdetail", details());
        toLogin(tc, config());
        tc.advance(0.1);
        EXPECT_EQ(alertTitle(tc), "Connection failed");
        EXPECT_EQ(alertText(tc).value_or(""),
                  "Failed to retrieve server list, please restart the game in a better network.");
        // The first call closes the alert as the player would; the second also removes the account
        // dialog that lies over the button.
        tc.tap("btn_close");
        tc.client().dialogManager().closeAllDialog();
        EXPECT_FALSE(tc.client().loginUI().listShown());
        tc.tap("btn_choose");
        tc.advance(0.1);
        // One failed request and one retry.
        EXPECT_EQ(tc.server().received("serverlistdetail").size(), 2u);
        EXPECT_TRUE(tc.client().loginUI().listShown());
        EXPECT_EQ(tc.client().loginUI().recsid, 1);
        EXPECT_EQ(listTexts(tc).size(), 5u);
    }
}

TEST(LoginScreen, RecentRotationAtSignIn) {
    // The chosen server moves to the front and the others keep their order. From 1, 2, 3 a choice
    // of 3 gives 3, 1, 2. A server that was not in the slots pushes out the last one: 11 gives 11,
    // 1, 2.
    struct Case {
        long long chosen;
        std::vector<long long> slots;
    } cases[] = {{1, {1, 2, 3}}, {2, {2, 1, 3}}, {3, {3, 1, 2}}, {11, {11, 1, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        Login l;
        // The choice is set directly, without the list, because the rotation works from the user's
        // current server.
        l.user().server = {c.chosen, "S", 1, kGameUrl, ""};
        l.login().rotateRecent();
        EXPECT_EQ(l.slots(), c.slots);
        // The rotation also writes the store, so that the next start shows the same order.
        EXPECT_EQ(l.tc.store().getStringForKey("server_id"), std::to_string(c.slots[0]));
        EXPECT_EQ(l.tc.store().getStringForKey("recentLoginServer1_id"), std::to_string(c.slots[1]));
        EXPECT_EQ(l.tc.store().getStringForKey("recentLoginServer2_id"), std::to_string(c.slots[2]));
    }
}

TEST(LoginScreen, NoticeIsShownOnlyForTheRunNotation) {
    // The news text comes from the server and is accepted only as a list of text runs. Other text
    // such as a script call, an empty string or a value that is not a string must not open the
    // dialog. A null in shown marks those cases.
    struct Case {
        json news;
        const char* shown;
    } cases[] = {
        {"{RTE(\"Welcome.\"), RTE(\"Small\", 20, {255, 0, 0})}", "WelcomeSmall"},
        {"os.exit()", nullptr},
        {"", nullptr},
        {json::array({"x"}), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.news.dump());
        TestClient tc;
        json cfg = config();
        cfg["news"] = c.news;
        tc.server().replyQuery("serverlistdetail", details());
        toLogin(tc, cfg);
        auto* notice = tc.client().dialogManager().findDialog("InfoDialog");
        if (!c.shown) {
            // The dialog may be missing or merely hidden; both mean that no notice appeared.
            EXPECT_TRUE(!notice || !notice->isShown());
            continue;
        }
        ASSERT_TRUE(notice && notice->isShown());
        EXPECT_EQ(tc.text("lbl_title").value_or(""), "Notice");
    }
}

TEST(LoginScreen, TheNoticeLeftOverTheLoginButtonAfterTheSignInShowsThatItTakesTheTaps) {
    TestClient tc;
    // The remembered account signs in by itself, so the account dialog closes without a tap and
    // leaves the notice as the dialog under test.
    tc.store().setStringForKey("login_name", "alice");
    tc.engine().credentials().put("local", "password", "s3cret");
    tc.server().reply("loginAccount", json::array({1, json::array({1, "100001", "key-1"})}));
    tc.server().replyQuery("serverlistdetail", details());
    json cfg = config();
    cfg["news"] = "{RTE(\"Welcome.\")}";
    toLogin(tc, cfg);
    tc.advance(0.1);
    auto* notice = tc.client().dialogManager().findDialog("InfoDialog");
    ASSERT_TRUE(notice && notice->isShown());
    ASSERT_FALSE(tc.client().dialogManager().findDialog("LoginAccount")->isShown()) << "signed in";

    // The notice came first and stays over the login button, as a dimmed layer.
    auto button = tc.find("login_button");
    engine::Size s = button->getContentSize();
    // Asks the dispatcher which widget a touch at the centre of the login button would reach,
    // without sending the touch.
    auto target = engine::ui::TouchDispatcher::findTarget(*tc.engine().director().getRunningScene(),
                                                         button->convertToWorldSpace({s.width / 2, s.height / 2}));
    bool underNotice = false;
    // The target may be a child deep inside the dialog, so its parents are followed up to the
    // scene in search of the notice's root.
    for (const engine::Node* n = target.get(); n; n = n->getParent()) underNotice = underNotice || n == notice->root().get();
    EXPECT_TRUE(underNotice);
    EXPECT_EQ(testing_support::unreachableWidgets(tc, *notice->root(), "Notice"), std::vector<std::string>{});
}

// The configuration has no serverlist, so there is no server to choose. Both buttons must stop at
// the message, before the channel login: its dialog has not even been created.
TEST(LoginScreen, ChangeAccountAndLoginNeedAServer) {
    Login l{json{{"currentVersion", "3.4.0"}}};
    l.tc.tap("btn_change_account");
    l.tc.tap("login_button");
    EXPECT_EQ(floatingTexts(l.tc), (std::vector<std::string>{"Please select a server.", "Please select a server."}));
    EXPECT_TRUE(l.tc.server().received("loginAccount").empty());
    EXPECT_FALSE(l.tc.client().dialogManager().findDialog("LoginAccount")) << "no channel login either";
}

TEST(SignIn, LeavingTheGamePopsItsSceneAndRestartsTheUpdater) {
    // The fixture starts inside the game, so the scene noted here is the one that has to be gone
    // after leaving.
    testing_support::InGame g;
    auto& tc = g.tc;
    auto gameScene = tc.engine().director().getRunningScene();
    // A message still on screen must not survive into the login screen.
    tc.client().messageManager().show("still up");
    tc.client().loginUI().doExitGame();
    EXPECT_TRUE(floatingTexts(tc).empty()) << "messages purged";
    tc.advance(0.1);
    EXPECT_NE(tc.engine().director().getRunningScene(), gameScene);
    // One request comes from the first start and the second from leaving the game.
    EXPECT_EQ(tc.server().received("serverlist").size(), 2u) << "the updater fetches the configuration again";
    EXPECT_TRUE(tc.client().loginUI().entered);
}

// --- the hidden test switch

game::Settings withTestCode(const std::string& code) {
    // The settings hold the code in scrambled form with its suffix attached, and a test types the
    // plain code. An empty code stays empty instead of being scrambled as a bare suffix, because
    // an empty setting is what turns the switch off.
    game::Settings s = TestClientOptions::defaultSettings();
    s.testSwitchSuffix = "q7";
    s.testSwitchScramble = {3, 1, 7, 11, 2, 5};
    s.testSwitchCode = code.empty() ? "" : game::LoginUI::easyEncrypt(code + "q7", s.testSwitchScramble);
    return s;
}

TEST(LoginScreen, ScramblingIsFixedByItsConstants) {
    game::Settings::Scramble c{3, 1, 7, 11, 2, 5};
    // "ab": a (97) + 1 * 3 + 1 -> 'e'; 98 (even bytes) + 97 (before the middle) = "195", its second
    // digit a letter ('a' + 2 * 9); b (98) + 2 * 2 + 5 -> 'k'.
    EXPECT_EQ(game::LoginUI::easyEncrypt("ab", c), "e1s5k");
    // One different character in the text is enough to change the result, and so is one different
    // constant in the next check.
    EXPECT_NE(game::LoginUI::easyEncrypt("opensesameq7", c), game::LoginUI::easyEncrypt("opensesameq8", c));
    EXPECT_NE(game::LoginUI::easyEncrypt("opensesameq7", c),
              game::LoginUI::easyEncrypt("opensesameq7", {3, 1, 7, 11, 2, 6}));
    // Long texts give large numbers, written in exponent form.
    EXPECT_NE(game::LoginUI::easyEncrypt(std::string(40, 'z'), c).find('+'), std::string::npos);
}

TEST(LoginScreen, HiddenSwitchArmsOnTheSecondTapAndSwitchesWithTheRightCode) {
    Login l{config(), TestClientOptions{.settings = withTestCode("opensesame")}};
    auto& tc = l.tc;
    tc.client().dialogManager().closeAllDialog();
    // Looked up at each call, because the box does not exist before the second tap.
    auto box = [&] { return tc.find("box_test"); };
    tc.tap("lbl_ver");
    EXPECT_FALSE(box());
    tc.tap("lbl_ver");
    ASSERT_TRUE(box()) << "shown from the second tap on";
    EXPECT_TRUE(l.login().isTestMode);

    // From here on a tap on the version label compares what is in the box. A wrong code gives no
    // answer at all, not even an alert.
    type(tc, "box_test", "wrong");
    tc.tap("lbl_ver");
    EXPECT_EQ(alertTitle(tc), "");
    type(tc, "box_test", "opensesame");
    tc.tap("lbl_ver");
    EXPECT_EQ(alertTitle(tc), "Debug");
    EXPECT_EQ(alertText(tc).value_or(""), "Switch to test server list?");
    // Neither the typed code nor its scrambled form from the settings may reach the log.
    for (const auto& line : tc.log()) {
        EXPECT_EQ(line.find("opensesame"), std::string::npos) << line;
        EXPECT_EQ(line.find(tc.client().settings().testSwitchCode), std::string::npos) << line;
    }

    // Set to false first, so that the true after the tap can only come from the confirmation.
    tc.client().config().isTest = false;
    tc.tap("btn_yes");
    EXPECT_TRUE(tc.client().config().isTest);
    // The counter and the mode are reset, so the switch has to be armed again from the first tap.
    EXPECT_EQ(l.login().testClickCount, 0);
    EXPECT_FALSE(l.login().isTestMode);
    tc.advance(0.1);
    EXPECT_EQ(tc.server().received("serverlist").size(), 2u) << "the updater starts again";
    EXPECT_EQ(tc.server().received("serverlist").back().path, "http://config.test/dev_en");
}

TEST(LoginScreen, HiddenSwitchIsOffWithoutACode) {
    Login l{config(), TestClientOptions{.settings = withTestCode("")}};
    l.tc.client().dialogManager().closeAllDialog();
    // Four taps are twice as many as would show the box if a code were set.
    for (int i = 0; i < 4; ++i) l.tc.tap("lbl_ver");
    EXPECT_FALSE(l.tc.find("box_test"));
    EXPECT_EQ(alertTitle(l.tc), "");
}

// --- sign-in

TEST(SignIn, WithoutAChannelSessionStartsTheChannelLoginAndSendsNothing) {
    Login l;
    // The dialog that opened with the screen is closed first, so the one found open below was
    // opened by the login button.
    l.tc.client().dialogManager().closeAllDialog();
    l.tc.tap("login_button");
    l.tc.frame();
    EXPECT_TRUE(l.tc.client().dialogManager().findDialog("LoginAccount")->isShown());
    EXPECT_TRUE(l.tc.server().received("loginAccount").empty());
    EXPECT_TRUE(l.tc.server().received("login").empty());
    // The mark is stored by the press itself, even though no request has gone out yet.
    EXPECT_EQ(l.tc.store().getStringForKey("hasLoginRecent"), "1");
}

TEST(SignIn, APressTwiceWithinTwoSecondsSendsOneLoginAccount) {
    Login l;
    l.channelAccount();
    // Holding the reply keeps the first request open, so the second tap half a second later
    // arrives while no answer has come.
    l.tc.server().hold("loginAccount");
    l.tc.tap("login_button");
    l.tc.advance(0.5);
    l.tc.tap("login_button");
    EXPECT_EQ(l.tc.server().received("loginAccount").size(), 1u);
    l.tc.server().release("loginAccount");
    l.tc.server().reply("loginAccount", json::array({1, json::array({0, "Wrong password"})}));
    // 0.5 and 1.6 seconds make 2.1 since the first press, just past the two seconds for which the
    // button is blocked.
    l.tc.advance(1.6);
    l.tc.tap("login_button");
    EXPECT_EQ(l.tc.server().received("loginAccount").size(), 2u) << "the button is back after 2 seconds";
}

TEST(SignIn, OneCharacterSignsInWithItsIdAndKeyAndTakesTheServerClock) {
    Login l;
    l.channelAccount();
    auto& tc = l.tc;
    // The third element is a list of characters here, not a key. With one entry there is nothing
    // to choose: the sign-in goes on with that character's id 100007 and its key, and not with the
    // account id 500.
    tc.server().reply("loginAccount",
                      json::array({1, json::array({1, "500", json::array({json::array({"100007", "key-7", {}})})})}));
    tc.server().reply("login", json::array({1, json::array({1, "", uinfo(100007, 2, 6)})}));
    // The clock reply is held back, so the state between entering the game and the reply can be
    // checked.
    tc.server().hold("getServerTime");
    tc.server().reply("getServerTime", json::array({1, json::array({1, 50, 2})}));
    queueEntryReplies(tc);
    // The time has a fraction on purpose: the offset is computed from whole seconds, here 100.
    tc.clock().setWallTime(100.2);
    tc.tap("login_button");
    tc.advance(0.1);
    auto login = tc.server().received("login");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].form["uid"], "100007");
    EXPECT_EQ(login[0].form["uidkey"], "key-7");
    EXPECT_EQ(l.user().uid, 100007);
    EXPECT_EQ(l.user().ujob, 2);
    EXPECT_EQ(tc.client().map().mapid, 6);
    EXPECT_EQ(tc.client().gameUI().entries, 1) << "entered before the clock reply";
    EXPECT_EQ(tc.client().session().timeDiff, 0) << "the offset of the run's first sign-in until the reply";
    // The zone is 8 until a reply brings another one.
    EXPECT_EQ(tc.client().session().serverTimeZone, 8);
    EXPECT_EQ(l.slots()[0], 1);

    // Sent at device second 100, answered at 104, server time 50.
    tc.clock().setWallTime(104.5);
    tc.server().release("getServerTime");
    tc.frame();
    // The server's time is matched with the middle of the request: (100 + 104) / 2 = 102, and 102
    // - 50 = 52. A positive offset means that the device is ahead of the server.
    EXPECT_EQ(tc.client().session().timeDiff, 52);
    EXPECT_EQ(tc.client().session().serverTimeZone, 2);
    EXPECT_EQ(tc.server().received("getBag").size(), 1u);
    EXPECT_EQ(tc.server().received("getEquip").size(), 1u);
}

// The run signed in before, with the offset 52 and zone 2; this sign-in's
// clock reply is sent at device second 100 and answered in that second.
TEST(SignIn, AClockReplyWithoutATimeKeepsTheLastOffsetAndOneWithoutAZoneTheLastZone) {
    // Time and zone are read separately, so [1, 40, "east"] takes the new offset 100 - 40 = 60 and
    // keeps zone 2. Numbers written as text count, with a sign too: "40" and "+3". Null, booleans,
    // words, lists and objects do not, and must not be taken for 0, which would give an offset of
    // 100.
    struct Case {
        json reply;
        double timeDiff, zone;
    };
    const Case cases[] = {
        {json::array({1}), 52, 2},
        {json::array({1, nullptr, nullptr}), 52, 2},
        {json::array({1, "soon", "east"}), 52, 2},
        {json::array({1, json::object(), json::array()}), 52, 2},
        {json::array({1, true, false}), 52, 2},
        {"no list", 52, 2},
        {json::array({1, "40", "+3"}), 60, 3},
        {json::array({1, 40, "east"}), 60, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        Login l;
        l.channelAccount();
        auto& tc = l.tc;
        game::Session& session = tc.client().session();
        // These values stand for what an earlier sign-in of the same run left behind.
        session.timeDiff = 52;
        session.serverTimeZone = 2;
        // The third element is a plain key here, so the account signs in directly under its own id
        // 500.
        tc.server().reply("loginAccount", json::array({1, json::array({1, "500", "key-7"})}));
        tc.server().reply("login", json::array({1, json::array({1, "", uinfo(500, 2)})}));
        tc.server().reply("getServerTime", json::array({1, c.reply}));
        queueEntryReplies(tc);
        tc.clock().setWallTime(100.2);
        tc.tap("login_button");
        tc.advance(0.1);
        ASSERT_EQ(tc.server().received("getServerTime").size(), 1u);
        EXPECT_EQ(session.timeDiff, c.timeDiff);
        EXPECT_EQ(session.serverTimeZone, c.zone);
        // Server time is the device second less the offset: 100 - 52 = 48 for the kept offset and
        // 100 - 60 = 40 for the new one.
        EXPECT_EQ(game::serverNow(tc.client()), 100 - c.timeDiff);
    }
}

TEST(SignIn, SeveralCharactersOpenTheChoiceOfTheFirstFour) {
    Login l;
    l.channelAccount();
    auto& tc = l.tc;
    json list = json::array();
    // Five characters are sent for a screen with four places. The values grow with i, so a label
    // shows which entry it was filled from: the second has level 20 and a zhanli of 3000. It alone
    // has a senior of 5, which turns the same ujob from Warrior into Paladin.
    for (int i = 1; i <= 5; ++i)
        list.push_back(json::array({std::to_string(200000 + i),
                                    "key-" + std::to_string(i),
                                    {{"ujob", 1},
                                     {"sex", i % 2 + 1},
                                     {"senior", i == 2 ? 5 : 0},
                                     {"ulv", 10 * i},
                                     {"uname", "Char" + std::to_string(i)},
                                     {"zhanli", 1500 * i},
                                     {"vip", i}}}));
    tc.server().reply("loginAccount", json::array({1, json::array({1, "200000", list})}));
    tc.server().reply("login", json::array({1, json::array({1, "", uinfo(200002, 1)})}));
    tc.server().reply("getServerTime", json::array({1, json::array({1, 1000})}));
    queueEntryReplies(tc);
    tc.tap("login_button");
    tc.advance(0.1);
    // With more than one character the sign-in stops after loginAccount until one is picked.
    EXPECT_TRUE(tc.server().received("login").empty()) << "waits for the choice";
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(tc.visible("Image_under" + std::to_string(i))) << i;
    EXPECT_EQ(tc.text("lbl_jobname2").value_or(""), "Lv.20 Char2");
    EXPECT_EQ(tc.text("lbl_job2").value_or(""), "Paladin");
    EXPECT_EQ(tc.text("lbl_job1").value_or(""), "Warrior");
    EXPECT_EQ(tc.text("lbl_zhanli2").value_or(""), "3000");
    EXPECT_EQ(tc.text("lbl_VIP2").value_or(""), "2");

    tc.tap("btn_accounts2");
    auto login = tc.server().received("login");
    ASSERT_EQ(login.size(), 1u);
    // The id and the key must come from the same entry, the one that was tapped.
    EXPECT_EQ(login[0].form["uid"], "200002");
    EXPECT_EQ(login[0].form["uidkey"], "key-2");
    // The list has been replaced by the single key of the chosen character, which later requests
    // use.
    EXPECT_FALSE(l.user().uidkey.isList());
    EXPECT_FALSE(tc.visible("Image_under1"));
    EXPECT_EQ(tc.client().gameUI().entries, 1);
}

TEST(SignIn, RefusalsAndAnEmptyCharacterListStayOnTheLoginScreen) {
    // A null login means that the sign-in has to end before the login request is sent. The first
    // case is an accepted account with an empty character list, which stops with a message just
    // like a refusal. The last one gets past loginAccount and is refused by login.
    struct Case {
        json loginAccount;
        json login;
        const char* message;
    } cases[] = {
        {json::array({1, "300", json::array()}), nullptr, "This account has no character yet."},
        {json::array({0, "Wrong password"}), nullptr, "Wrong password"},
        {json::array({1, "300", "key"}), json::array({0, "Server full"}), "Server full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Login l;
        l.channelAccount();
        l.tc.server().reply("loginAccount", json::array({1, c.loginAccount}));
        if (!c.login.is_null()) l.tc.server().reply("login", json::array({1, c.login}));
        l.tc.tap("login_button");
        l.tc.advance(0.1);
        EXPECT_EQ(floatingTexts(l.tc).back(), c.message);
        EXPECT_EQ(l.tc.client().gameUI().entries, 0);
        // Counts the requests as well as the message, so a refusal that still went on to login
        // would fail.
        EXPECT_EQ(l.tc.server().received("login").size(), c.login.is_null() ? 0u : 1u);
        EXPECT_TRUE(l.tc.visible("login_button"));
    }
}

TEST(SignIn, ANewAccountSeesTheIntroAndThenTheCharacterCreation) {
    Login l;
    l.channelAccount();
    auto& tc = l.tc;
    tc.server().reply("loginAccount", json::array({1, json::array({1, "300001", "key-new"})}));
    // The ujob of 0 in this reply sends the player to the intro and the creation instead of into
    // the game.
    tc.server().reply("login", json::array({1, json::array({1, "", uinfo(300001, 0)})}));
    tc.server().reply("getServerTime", json::array({1, json::array({1, 1000, 8})}));
    tc.tap("login_button");
    tc.advance(0.1);
    EXPECT_EQ(tc.text("lbl_title").value_or(""), "Game Tips");
    EXPECT_FALSE(l.login().chooseJobUi) << "only after the intro is closed";
    tc.tap("btn_close");
    // Checked before the pointer is used, since the screen is created by closing the intro.
    ASSERT_TRUE(l.login().chooseJobUi);
    EXPECT_TRUE(l.login().chooseJobUi->isShown());
    EXPECT_TRUE(tc.visible("btn_start"));
    EXPECT_EQ(tc.client().gameUI().entries, 0);
}

// --- character creation

struct Creation : Login {
    // The Login base has already reached the login screen when this runs. The constructor then
    // signs in an account with ujob 0 and closes the intro, so a test starts on the open creation
    // screen.
    Creation() {
        channelAccount();
        tc.server().reply("loginAccount", json::array({1, json::array({1, "300001", "key-new"})}));
        tc.server().reply("login", json::array({1, json::array({1, "", uinfo(300001, 0)})}));
        tc.server().reply("getServerTime", json::array({1, json::array({1, 1000, 8})}));
        tc.tap("login_button");
        tc.advance(0.1);
        tc.tap("btn_close");
    }
    // Valid only while the creation screen exists: the pointer is null before the intro is closed
    // and again after an account switch.
    game::ChooseJob& screen() { return *login().chooseJobUi; }
};

TEST(CharacterCreation, PortraitsMapToJobAndSex) {
    Creation c;
    // The portraits form two rows of three: the job is (n - 1) % 3 + 1 and the sex (n - 1) / 3 +
    // 1. Portrait 5 gives job 2 and sex 2.
    struct Case {
        int n;
        long long job, sex;
    } cases[] = {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 1, 2}, {5, 2, 2}, {6, 3, 2}};
    // One text for each job, in job order, so job 1 is at index 0.
    const char* keywords[] = {"Keywords: STR, DEF, TANK", "Keywords: DEX, DPS", "Keywords: INT, SPELLS, MANA"};
    for (const auto& k : cases) {
        c.tc.tap("btn_0" + std::to_string(k.n));
        EXPECT_EQ(c.screen().job, k.job) << k.n;
        EXPECT_EQ(c.screen().sex, k.sex) << k.n;
        EXPECT_EQ(c.screen().last_img, k.n);
        std::string desc = testing_support::plainText(c.screen().rt);
        EXPECT_NE(desc.find(keywords[k.job - 1]), std::string::npos) << desc;
    }
}

TEST(CharacterCreation, NameRepliesOfSetUinfo) {
    // The reply is a bare number: 1 creates the character, 2 means that the name is too long, and
    // the other codes, here 0 and 7, share one message.
    struct Case {
        const char* name;
        json reply;
        const char* message;
        bool created;
    } cases[] = {
        {"Arthur", 1, nullptr, true},
        {"Abcdefghijk", 2, "No more than 10 bytes.", false},
        {"   ", 0, "Invalid User Name", false},
        {"Bad", 7, "Invalid User Name", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Creation c;
        // Portrait 5 is job 2 and sex 2, the values expected in the request and in the player
        // record below.
        c.tc.tap("btn_05");
        // Queued before the tap, because a created character enters the game at once and its
        // requests need answers.
        queueEntryReplies(c.tc);
        c.tc.server().reply("setUinfo", json::array({1, k.reply}));
        type(c.tc, "box_name", k.name);
        c.tc.tap("btn_start");
        c.tc.advance(0.1);
        auto sent = c.tc.server().received("setUinfo");
        ASSERT_EQ(sent.size(), 1u);
        // The name is not checked or trimmed on this side: even three spaces are sent, and the
        // server decides.
        EXPECT_EQ(sent[0].param, json::array({2, k.name, 2})) << "sent as typed";
        if (k.created) {
            EXPECT_EQ(c.user().ujob, 2);
            EXPECT_EQ(c.user().usex, 2);
            EXPECT_EQ(c.user().uname, "Arthur");
            EXPECT_FALSE(c.tc.visible("btn_start")) << "the screen removes itself";
            EXPECT_EQ(c.tc.client().gameUI().entries, 1);
        } else {
            EXPECT_EQ(floatingTexts(c.tc).back(), k.message);
            // A refused name is cleared from the box and the screen stays open for another try.
            EXPECT_EQ(boxText(c.tc, "box_name"), "");
            EXPECT_TRUE(c.tc.visible("btn_start"));
        }
    }
}

TEST(CharacterCreation, EmptyNameAndRandomNames) {
    Creation c;
    c.tc.tap("btn_start");
    EXPECT_EQ(floatingTexts(c.tc).back(), "Enter your name");
    // An empty box is the one case caught before a request is sent.
    EXPECT_TRUE(c.tc.server().received("setUinfo").empty());

    c.tc.server().reply("getRandName", json::array({1, json::array({1, "Rowan"})}));
    c.tc.server().reply("getRandName", json::array({1, json::array({0, "No names left"})}));
    c.tc.tap("btn_rand");
    c.tc.advance(0.1);
    EXPECT_EQ(boxText(c.tc, "box_name"), "Rowan");
    c.tc.tap("btn_rand");
    c.tc.advance(0.1);
    EXPECT_EQ(floatingTexts(c.tc).back(), "No names left");
    // A refused request for a random name leaves the earlier name in the box.
    EXPECT_EQ(boxText(c.tc, "box_name"), "Rowan");
}

TEST(CharacterCreation, AnAccountSwitchLeavesItAfterTheLogout) {
    Creation c;
    // The logout needs an accepted reply, because the screen is left after the answer to it.
    c.tc.server().reply("logout", json::array({1, json::array({1})}));
    c.tc.client().platform().switchAccount();
    c.tc.frame();
    EXPECT_EQ(c.tc.server().received("logout").size(), 1u);
    // The login UI has let go of the screen, so screen() must not be called from here on.
    EXPECT_FALSE(c.login().chooseJobUi);
    EXPECT_FALSE(c.tc.visible("btn_start"));
    EXPECT_EQ(c.user().uid, 0) << "the player record is reset";
    EXPECT_TRUE(c.tc.visible("login_button"));
    // The adapter has dropped its account too, so the next sign-in starts with the channel login
    // again.
    EXPECT_EQ(c.adapter().login_id, "");
}

}  // namespace
