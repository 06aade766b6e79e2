// The guild as a player without one meets it: the way in, the guild list
// with its power gate per row, joining, founding, the search, the ranking,
// Guild Wars, and the records behind them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/ChatConnection.h"
#include "src/Model/ChatPacket.h"
#include "src/UI/AlertManager.h"
#include "src/UI/Alert/AlertView.h"
#include "src/UI/BattleUI.h"
#include "src/UI/ClubMember.h"
#include "src/UI/ClubUI.h"
#include "src/UI/Dialog/ClubFound.h"
#include "src/UI/Dialog/ClubRank.h"
#include "src/UI/Dialog/ClubSet.h"
#include "src/UI/Dialog/ClubView.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"
#include "tests/game/logic/LogicTestUtil.h"
#include "tests/game/ui/UiTestUtil.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedTcpPeer.h"

using namespace testing_support;

namespace {

// The fixed level 3 and 14 of 25 members are what the row test expects back as "Lv.3" and "14/25".
// The minimum power is a double so that a test can pass a fraction such as 5200.5.
json listRow(long long cid, const std::string& name, double power) {
    return {{"cid", cid}, {"cname", name}, {"clv", 3}, {"count", 14}, {"maxcount", 25}, {"zhanli", power}};
}
// The leading number of the inner array decides what the client does: 2 here brings up the list, 1
// in inGuild() the guild's home, 0 in refusal() just a message. The last number is the league,
// which the list keeps as defaultGid.
json noGuild(const json& rows, long long league = 1001) { return json::array({1, json::array({2, rows, 0, league})}); }
// After the 1 come two records, the player's own membership (kept as myclub) and the guild itself
// (kept as sysclub). The closing 1002 is what the way-in test expects in chooseInfluence.
json inGuild(long long cid, const std::string& name) {
    return json::array({1, json::array({1, {{"cid", cid}, {"state", 1}, {"signleft", -1}, {"cskill3", 301}},
                                        {{"cid", cid}, {"cname", name}, {"clv", 2}}, 1002})});
}
// The outer 1 stays the same as in an accepted reply; the inner 0 marks the refusal, and the text
// after it is expected on screen word for word.
json refusal(const std::string& text) { return json::array({1, json::array({0, text})}); }

// Stands in for the chat: the guild change goes out on a connection of its own.
struct QuietListener : game::ChatListener {
    // The callbacks stay empty because the tests judge the chat by the bytes that reach the peer
    // and by the chat's own fields.
    void onConnected() override {}
    void onClosed() override {}
    void onDropped() override {}
    void onConnectFailure() override {}
    void onAuth(const game::ChatAuthReply&) override {}
    void onChat1022(const game::ChatLine&) override {}
    void onChat1023(const game::ChatColouredLine&) override {}
    void onChat1024(const game::ChatBroadcast&) override {}
    void onChat1025(const game::ChatVoiceLine&) override {}
};

struct Guild : ::testing::Test {
    // Level 30 clears both level gates, 12 for the guild and 18 for founding, so a test lowers it
    // only when it is about a gate. Power 5200 is the figure sent with getMyClub and held against
    // each row's minimum.
    Guild() : g(options()) {
        user().ulv = 30;
        user().zhanli = 5200;
        g.tc.advance(1);  // the after-entry requests are out and answered
        // Without this, messages from entering the game would turn up in the first messages()
        // comparison of a test.
        g.client().messageManager().purgeMessages();
    }
    // Runs while g is still being constructed, so it may use only members declared before g, which
    // here means peer.
    TestClientOptions options() {
        TestClientOptions o;
        o.sockets = peer.factory();
        return o;
    }

    game::Client& c() { return g.client(); }
    game::User& user() { return c().user(); }
    ScriptedServer& server() { return g.tc.server(); }
    game::ClubMember& member() { return c().gameUI().initUI<game::ClubMember>(); }
    game::ClubUI& list() { return c().gameUI().initUI<game::ClubUI>(); }
    std::string screen() { return c().gameUI().getCurUIName(); }
    // Runs a few frames so that a request, its scripted reply and the screen change that follows
    // are done before the checks look at them.
    void settle() {
        for (int i = 0; i < 4; ++i) g.tc.frame();
    }
    // Reading also empties the queue, so each call returns only what was shown since the last one.
    // A test that leaves a message unread will find it in its next comparison.
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const auto& m : c().messageManager().messageList()) out.push_back(plainText(m));
        c().messageManager().purgeMessages();
        return out;
    }
    // Returns the parameters of the recorded requests in order and clears nothing. The main page's
    // own getMyClub from entry is among them, so tests look at back() or at the growth of the
    // count, not at a bare total.
    std::vector<json> sent(const std::string& func) {
        std::vector<json> out;
        for (const auto& r : server().received(func)) out.push_back(r.param);
        return out;
    }
    // Through the guild button's rule, answered with `reply`.
    void enter(const json& reply) {
        // The reply has to be in place before the guild is opened, because the frames in settle()
        // are what deliver it.
        server().replyOnly("getMyClub", reply);
        game::ClubMember::open(c());
        settle();
    }
    // Taps the middle of one given node: a button of 200 by 80 is hit at its local point (100,
    // 40), turned into world coordinates. Rows share their node names, so a tap by name could not
    // say which row is meant.
    void tapNode(const engine::NodePtr& n) {
        auto s = n->getContentSize();
        g.tc.tapAt(n->convertToWorldSpace({s.width / 2, s.height / 2}));
        settle();
    }
    // Fetched anew on each call, since a new list replaces the rows; do not hold the result across
    // a reply.
    std::vector<std::shared_ptr<engine::ui::Widget>> rows() { return list().ui.listView("list_club")->getItems(); }
    // at() throws when the row does not exist, so a list that is too short fails the test instead
    // of reading past its end.
    engine::NodePtr inRow(std::size_t i, const std::string& name) { return game::ui_(rows().at(i), name); }
    // A chat connection that has connected, its auth-less start taken.
    void connectChat() {
        auto* battle = c().gameUI().findScreen<game::BattleUI>();
        // A failed ASSERT leaves only this helper, not the test that called it; the test then
        // carries on without a connection.
        ASSERT_TRUE(battle && battle->chatUI);
        battle->chatUI->sock = std::make_unique<game::ChatConnection>(c(), "chat.test:8001", listener);
        battle->chatUI->sock->start();
        g.tc.advance(0.2);
        ASSERT_TRUE(peer.connected());
        // Drops what the connection sent on starting, so that the next takeSent() holds only what
        // the test itself caused.
        peer.takeSent();
    }
    // Usable without connectChat(): the chat keeps its guild id either way, and only the packet
    // needs a connection.
    game::Chat& chat() { return *c().gameUI().findScreen<game::BattleUI>()->chatUI; }

    // The order of these three matters. g is built from peer's socket factory, so peer must come
    // first; and as members are destroyed in reverse, the client goes before the peer and the
    // listener that its chat connection was given.
    ScriptedTcpPeer peer;
    QuietListener listener;
    InGame g;
};

TEST_F(Guild, TheWayInStoresTheRecordsOrTheListAndRefusesBelowLevel12) {
    // One level short of the gate. The request count must stay as it was, which shows that the
    // refusal happens in the client without asking the server.
    user().ulv = 11;
    const std::size_t before = sent("getMyClub").size();  // the main page's own fetch at entry
    game::ClubMember::open(c());
    settle();
    EXPECT_EQ(sent("getMyClub").size(), before);
    EXPECT_EQ(messages(), std::vector<std::string>{"Unlocks at Lv.12"});

    // Level 12 itself is enough.
    user().ulv = 12;
    enter(inGuild(1012, "Ember Court"));
    EXPECT_EQ(screen(), "clubMember");
    ASSERT_TRUE(member().myclub && member().sysclub);
    EXPECT_EQ(member().sysclub->cname, "Ember Court");
    EXPECT_EQ(member().chooseInfluence, 1002);
    // The request carries the player's power as its one parameter.
    EXPECT_EQ(sent("getMyClub").back(), json::array({5200}));

    // A refusal shows its text and changes nothing.
    enter(refusal("Guild service is busy."));
    EXPECT_EQ(messages(), std::vector<std::string>{"Guild service is busy."});
    EXPECT_EQ(screen(), "clubMember");
    EXPECT_TRUE(member().myclub);

    // Without a guild the records go, the list and the league are kept.
    enter(noGuild(json::array({listRow(1020, "Greyhold", 2000)}), 1003));
    EXPECT_EQ(screen(), "clubUI");
    EXPECT_FALSE(member().myclub);
    EXPECT_FALSE(member().sysclub);
    // 1003 differs from the helper's default of 1001, so the value can only have come from this
    // reply.
    EXPECT_EQ(list().defaultGid, 1003);
    ASSERT_EQ(rows().size(), 1u);
}

TEST_F(Guild, EachRowOffersJoiningOnlyWhenThePlayersPowerReachesItsMinimum) {
    // The player's power is 5200: minimums of 5199, 5200 and 0 let the player join, 5200.5 does
    // not.
    enter(noGuild(json::array({listRow(1, "Below", 5199), listRow(2, "Equal", 5200), listRow(3, "Above", 5200.5),
                               listRow(4, "Open", 0)})));
    struct Case {
        const char* name;
        bool joinable;
        const char* limit;
    };
    // The label drops the fraction but the gate does not. "Above" reads "Power >5200" just like
    // "Equal", yet 5200 falls short of 5200.5, so it shows the panel without joining.
    const Case cases[] = {
        {"Below", true, "Power >5199"}, {"Equal", true, "Power >5200"}, {"Above", false, "Power >5200"},
        {"Open", true, "Power >0"}};
    // An ASSERT, because the loop below indexes the rows by the cases.
    ASSERT_EQ(rows().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(plainText(inRow(i, "lbl_name")), cases[i].name);
        EXPECT_EQ(plainText(inRow(i, "lbl_lv")), "Lv.3");
        EXPECT_EQ(plainText(inRow(i, "lbl_count")), "14/25");
        EXPECT_EQ(plainText(inRow(i, "lbl_limit")), cases[i].limit);
        EXPECT_EQ(inRow(i, "pnl_join")->isVisible(), cases[i].joinable);
        EXPECT_EQ(inRow(i, "pnl_nojoin")->isVisible(), !cases[i].joinable);
    }
}

TEST_F(Guild, AnEmptyListShowsTheTwoMessagesAndNoRows) {
    // Puts a row on screen first, so that the empty reply has something to remove.
    enter(noGuild(json::array({listRow(1, "Old", 0)})));
    enter(noGuild(json::array()));
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"No valid guild found", "Please raise your power or check it later"}));
}

TEST_F(Guild, JoiningAsksFirstThenStoresTheGuildShowsItsHomeAndTellsTheChat) {
    // Connected before the guild is joined, since a packet sent without a connection is lost.
    connectChat();
    enter(noGuild(json::array({listRow(1012, "Ember & Co", 100)})));
    tapNode(inRow(0, "btn_join"));
    EXPECT_TRUE(sent("joinClub").empty()) << "nothing before the answer";
    EXPECT_EQ(alertTitle(g.tc), "Join");
    auto runs = uitest::richTextIn(c().alertManager().curAlert()->root());
    ASSERT_TRUE(runs);
    // runsText() sets "|" between the runs. The five runs here pair with the five colours below:
    // both mentions of the guild's name are light blue, the rest white.
    EXPECT_EQ(uitest::runsText(*runs), "Join|Ember & Co|Are you sure to join |Ember & Co|?");
    std::vector<engine::Color3B> colours;
    for (const auto& e : runs->getElements()) colours.push_back(e->getColor());
    const engine::Color3B white{255, 255, 255}, lightBlue{0, 191, 255};
    EXPECT_EQ(colours, (std::vector<engine::Color3B>{white, lightBlue, white, lightBlue, white}));

    // A refusal keeps the list.
    server().replyOnly("joinClub", refusal("This guild is full."));
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(sent("joinClub").back(), json::array({1012}));
    EXPECT_EQ(messages(), std::vector<std::string>{"This guild is full."});
    EXPECT_EQ(screen(), "clubUI");
    // The chat must hear of a guild only once the server has accepted the player.
    EXPECT_EQ(peer.takeSent(), "");

    // The id comes as a number in the membership and as the text "1012" in the guild record. Both
    // records must still be stored, and the chat must end up with the number 1012.
    server().replyOnly("joinClub", json::array({1, json::array({1, {{"cid", 1012}, {"state", 1}},
                                                                {{"cid", "1012"}, {"cname", "Ember & Co"}}})}));
    tapNode(inRow(0, "btn_join"));
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(messages(), std::vector<std::string>{"Joined successfully"});
    EXPECT_EQ(screen(), "clubMember");
    ASSERT_TRUE(member().sysclub);
    EXPECT_EQ(member().sysclub->cname, "Ember & Co");
    EXPECT_EQ(member().myclub->state, 1);
    EXPECT_EQ(chat().myClubId, 1012);
    // Compares the whole of what was sent. The check after the refusal emptied the buffer, so
    // these are the bytes of the successful join alone.
    EXPECT_EQ(peer.takeSent(),
              game::chatFrame(game::ChatClubPacket{static_cast<std::int32_t>(user().uid), 1012}.payload()));
}

TEST_F(Guild, TheChatLearnsTheGuildAndLosesThePacketWhenNotConnected) {
    // Any value other than zero would do; it makes the reset by updateClub() visible.
    chat().clubRecentChatTS = 1700000000;
    // There is no connection yet, but the chat's own state must change all the same.
    chat().updateClub(77);
    EXPECT_EQ(chat().myClubId, 77);
    EXPECT_EQ(chat().clubRecentChatTS, 0);
    connectChat();
    // Leaving a guild is told to the chat as well, with 0 in place of an id.
    chat().updateClub(0);
    EXPECT_EQ(chat().myClubId, 0);
    const std::string bytes = peer.takeSent();
    // Length 12, code 19, the player's uid, guild 0.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\0\0\0\x0c\0\0\0\x13", 8));
    EXPECT_EQ(bytes.size(), 16u);
}

TEST_F(Guild, FoundingOpensFromLevel18AndSendsTheNameAsTyped) {
    enter(noGuild(json::array({listRow(1, "Greyhold", 0)})));
    user().ulv = 17;
    g.tc.tap("btn_create");
    EXPECT_EQ(messages(), std::vector<std::string>{"Unlocks at Lv.18"});
    EXPECT_EQ(c().dialogManager().getVisibleDialogs(), std::vector<std::string>{});

    user().ulv = 18;
    g.tc.tap("btn_create");
    ASSERT_EQ(c().dialogManager().getVisibleDialogs(), std::vector<std::string>{"ClubFound"});
    // An empty name is stopped in the client: a message appears and no request goes out.
    g.tc.tap("btn_found");
    EXPECT_EQ(messages(), std::vector<std::string>{"Enter guild name"});
    EXPECT_TRUE(sent("createClub").empty());

    // Quotes, "&", "=" and characters of several bytes are the ones that escaping or encoding
    // could alter; the server must receive them exactly as typed.
    const std::string name = "Dawn & \"Dusk\"=Ünïcode 龍";
    logictest::type(g.tc, "box_name", name);
    server().replyOnly("createClub", refusal("This guild name is taken."));
    g.tc.tap("btn_found");
    settle();
    EXPECT_EQ(sent("createClub").back(), json::array({name}));
    EXPECT_EQ(messages(), std::vector<std::string>{"This guild name is taken."});

    // Closed and opened again, the box keeps the name.
    g.tc.tap("btn_close_1");
    g.tc.tap("btn_create");
    EXPECT_EQ(logictest::boxText(g.tc, "box_name"), name);

    // The state of 1000 is what makes the founder the guild's master, as the comparison with
    // kClubMaster below confirms.
    server().replyOnly("createClub", json::array({1, json::array({1, {{"cid", 1070}, {"state", 1000}},
                                                                  {{"cid", 1070}, {"cname", name}}})}));
    g.tc.tap("btn_found");
    settle();
    // Success closes the dialog, whereas the refusal above left it open and it had to be closed by
    // hand.
    EXPECT_EQ(c().dialogManager().getVisibleDialogs(), std::vector<std::string>{});
    EXPECT_EQ(screen(), "clubMember");
    EXPECT_EQ(member().myclub->state, game::kClubMaster);
    EXPECT_EQ(chat().myClubId, 1070);
}

TEST_F(Guild, TheSearchReplacesTheListShownWithTheGuildsFound) {
    enter(noGuild(json::array({listRow(1, "Greyhold", 0), listRow(2, "Thornwatch", 0)})));
    g.tc.tap("btn_search");
    // The dialog and its text box are held by reference through closing and reopening, so the
    // later checks see the same objects.
    auto& input = *c().dialogManager().findDialog<game::ClubSet>();
    ASSERT_TRUE(input.isShown());
    EXPECT_EQ(input.mode, game::ClubSet::kSearch);
    auto box = std::dynamic_pointer_cast<engine::ui::EditBox>(g.tc.find("box_text"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getPlaceHolder(), "Enter guild ID");
    // One dialog serves both the search and the minimum power; the mode decides which of the two
    // panels is visible.
    EXPECT_TRUE(g.tc.visible("pnl_search"));
    EXPECT_FALSE(g.tc.visible("pnl_setzhanli"));

    // The list and the dialog each have a btn_search. While the dialog is open the tap lands on
    // the dialog's button; once it is closed, the same name opens it again from the list.
    g.tc.tap("btn_search");
    EXPECT_EQ(messages(), std::vector<std::string>{"Enter guild ID"});
    EXPECT_TRUE(sent("findClub").empty());

    // Not a number, although the box asks for an ID: the client sends the text on and leaves the
    // judgement to the server.
    const std::string typed = "10&12=\"x\" é";
    logictest::type(g.tc, "box_text", typed);
    server().replyOnly("findClub", refusal("No guild with this ID."));
    g.tc.tap("btn_search");
    settle();
    EXPECT_EQ(sent("findClub").back(), json::array({typed}));
    EXPECT_EQ(messages(), std::vector<std::string>{"No guild with this ID."});
    // A refusal keeps the dialog open so that the player can correct the entry.
    EXPECT_TRUE(input.isShown());

    server().replyOnly("findClub", json::array({1, json::array({1, json::array({listRow(1012, "Ember Court", 0)})})}));
    g.tc.tap("btn_search");
    settle();
    EXPECT_FALSE(input.isShown());
    EXPECT_EQ(screen(), "clubUI");
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(plainText(inRow(0, "lbl_name")), "Ember Court");

    // Every showing starts empty.
    g.tc.tap("btn_search");
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(box->getMaxLength(), 20);
}

TEST_F(Guild, TheMinimumPowerIsSentAsTypedOnlyWithAGuildAndReloadsTheRecords) {
    auto& dialogs = c().dialogManager();
    // Shown without a guild id as third argument. The dialog still demands an entry, but even a
    // good one leads to no request.
    dialogs.showDialog<game::ClubSet>(game::ClubSet::kMinPower, std::string("Enter Min. Power"));
    EXPECT_TRUE(g.tc.visible("pnl_setzhanli"));
    EXPECT_FALSE(g.tc.visible("pnl_search"));
    g.tc.tap("btn_setzhanli");
    EXPECT_EQ(messages(), std::vector<std::string>{"Enter a number here"});
    logictest::type(g.tc, "box_text", "3000");
    g.tc.tap("btn_setzhanli");
    settle();
    EXPECT_TRUE(sent("setClubZhanli").empty()) << "no guild id, nothing sent";

    dialogs.showDialog<game::ClubSet>(game::ClubSet::kMinPower, std::string("Enter Min. Power"), 1012LL);
    // The comma and the trailing space must survive, as the value goes out as text and not as a
    // parsed number.
    logictest::type(g.tc, "box_text", "3,000 ");
    server().replyOnly("setClubZhanli", json::array({1, json::array({1})}));
    // Scripted ahead of the tap, because the accepted setting triggers this second request by
    // itself.
    server().replyOnly("getMyClub", inGuild(1012, "Ember Court"));
    const std::size_t reloads = sent("getMyClub").size();
    g.tc.tap("btn_setzhanli");
    settle();
    EXPECT_EQ(sent("setClubZhanli").back(), json::array({"3,000 ", 1012}));
    EXPECT_EQ(messages(), std::vector<std::string>{"Settings applied."});
    EXPECT_EQ(dialogs.getVisibleDialogs(), std::vector<std::string>{});
    EXPECT_EQ(sent("getMyClub").size(), reloads + 1);
    EXPECT_EQ(member().sysclub->cname, "Ember Court");
}

TEST_F(Guild, RefreshSwitchesHomeOnceTheServerSaysThePlayerIsInAGuild) {
    enter(noGuild(json::array({listRow(1, "Greyhold", 0)})));
    // Two rows instead of one, so that the row count proves the refresh replaced the list.
    server().replyOnly("getMyClub", noGuild(json::array({listRow(1, "Greyhold", 0), listRow(2, "Thornwatch", 0)})));
    g.tc.tap("btn_refresh");
    settle();
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(screen(), "clubUI");
    server().replyOnly("getMyClub", inGuild(1020, "Greyhold"));
    g.tc.tap("btn_refresh");
    settle();
    EXPECT_EQ(screen(), "clubMember");
    EXPECT_EQ(member().sysclub->cid, 1020);
}

TEST_F(Guild, TheRankingShowsAtLeast8NumberedLinesWithTheFirstThreeColoured) {
    enter(noGuild(json::array({listRow(1, "Greyhold", 0)})));
    json ranking = json::array();
    for (int i = 1; i <= 3; ++i)
        ranking.push_back({{"clv", 7 - i}, {"uname", "Master" + std::to_string(i)}, {"cname", "Guild" + std::to_string(i)},
                           {"cid", 1000 + i}});
    server().replyOnly("getClubRank", json::array({1, json::array({1, ranking})}));
    g.tc.tap("btn_rank");
    settle();
    EXPECT_EQ(sent("getClubRank").back(), json::array({0}));
    auto* rank = c().dialogManager().findDialog<game::ClubRank>();
    ASSERT_TRUE(rank && rank->isShown());
    EXPECT_FALSE(rank->ui.label("lbl_myrank")->isVisible());
    EXPECT_FALSE(rank->ui.label("lbl_leader")->isVisible());
    auto lines = rank->ui.listView("list_rank")->getItems();
    // Three records are filled up to eight lines.
    ASSERT_EQ(lines.size(), 8u);
    const engine::Color3B colours[] = {{255, 204, 0}, {255, 0, 255}, {0, 204, 255}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // The label names repeat in each line, so every lookup is confined to a single line.
        game::UiDelegate line(lines[i]);
        EXPECT_EQ(line.label("lbl_rank")->getString(), std::to_string(i + 1));
        // Lines without a guild keep their rank number and hide the level, leader and name.
        const bool filled = i < 3;
        for (const char* name : {"lbl_lv", "lbl_leader", "lbl_name"})
            EXPECT_EQ(line.label(name)->isVisible(), filled) << name;
        if (!filled) continue;
        EXPECT_EQ(line.label("lbl_lv")->getString(), std::to_string(6 - i));
        EXPECT_EQ(line.label("lbl_leader")->getString(), "Master" + std::to_string(i + 1));
        EXPECT_EQ(line.label("lbl_name")->getString(), "Guild" + std::to_string(i + 1));
        EXPECT_EQ(line.label("lbl_id")->getString(), std::to_string(1001 + i));
        for (const char* name : {"lbl_rank", "lbl_lv", "lbl_leader", "lbl_name", "lbl_id"}) {
            auto colour = line.label(name)->getTextColor();
            EXPECT_EQ((engine::Color3B{colour.r, colour.g, colour.b}), colours[i]) << name;
        }
    }

    // More than 8 rows give a line each; a refusal opens nothing.
    g.tc.tap("btn_close2");
    // Seven more records bring the total to 10, past the minimum of 8. They have no uname, so a
    // record without a master must still get its line.
    for (int i = 4; i <= 10; ++i) ranking.push_back({{"clv", 1}, {"cname", "G"}, {"cid", i}});
    server().replyOnly("getClubRank", json::array({1, json::array({1, ranking})}));
    g.tc.tap("btn_rank");
    settle();
    EXPECT_EQ(rank->ui.listView("list_rank")->getItems().size(), 10u);
    g.tc.tap("btn_close");
    server().replyOnly("getClubRank", refusal("Ranking closed."));
    g.tc.tap("btn_rank");
    settle();
    EXPECT_FALSE(rank->isShown());
    EXPECT_EQ(messages(), std::vector<std::string>{"Ranking closed."});
}

TEST_F(Guild, GuildWarsOpensWhateverTheAnswerAndShowsTheMessageOfModes0And1) {
    enter(noGuild(json::array({listRow(1, "Greyhold", 0)})));
    struct Case {
        json payload;
        std::vector<std::string> shown;
        long long mode;
        double seconds;
    };
    // The first number is the mode. In modes 0 and 1 a message follows, then the seconds, which
    // may come as text: "90" is read as 90. Mode 2 has its seconds in third place too but shows no
    // message. Mode 6 has no third value and must give 0, even though the case before it left
    // 172800.
    const Case cases[] = {
        {json::array({0, "Guild Wars starts on Monday.", 3600}), {"Guild Wars starts on Monday."}, 0, 3600},
        {json::array({1, "Apply next week.", "90"}), {"Apply next week."}, 1, 90},
        {json::array({2, 12, 172800}), {}, 2, 172800},
        {json::array({6, 3}), {}, 6, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.payload.dump());
        server().replyOnly("getCvcInfo", json::array({1, k.payload}));
        g.tc.tap("btn_cvc");
        settle();
        EXPECT_EQ(sent("getCvcInfo").back(), json::array({0}));
        EXPECT_EQ(messages(), k.shown);
        auto* wars = c().dialogManager().findDialog<game::ClubView>();
        ASSERT_TRUE(wars && wars->isShown());
        EXPECT_EQ(wars->type, k.mode);
        EXPECT_EQ(wars->time, k.seconds);
        g.tc.tap("btn_close");
    }
}

TEST_F(Guild, RecordsFetchedFromAnywhere) {
    // Present records: nothing is asked.
    enter(inGuild(1007, "Dawnguard"));
    // Counted after entering, so that the sums below cover only hasClub() and reloadInfo().
    std::size_t asked = sent("getMyClub").size();
    game::ClubUI::hasClub(c());
    settle();
    EXPECT_EQ(sent("getMyClub").size(), asked);

    // A reload answered "no guild" switches to the list from wherever the player is.
    c().gameUI().switchTo("mainUI");
    server().replyOnly("getMyClub", noGuild(json::array({listRow(1, "Greyhold", 0)})));
    // The callback is for a reload that finds a guild; with "no guild" the switch to the list
    // takes its place.
    bool called = false;
    game::ClubMember::reloadInfo(c(), [&] { called = true; });
    settle();
    EXPECT_EQ(screen(), "clubUI");
    EXPECT_FALSE(member().myclub);
    EXPECT_FALSE(called);

    // Absent records: asked; "no guild" leaves them absent, a guild fills them.
    game::ClubUI::hasClub(c());
    settle();
    // Two more than before: one from reloadInfo() and one from the hasClub() that found no
    // records.
    EXPECT_EQ(sent("getMyClub").size(), asked + 2);
    EXPECT_FALSE(member().myclub);
    server().replyOnly("getMyClub", inGuild(1007, "Dawnguard"));
    game::ClubUI::hasClub(c());
    settle();
    EXPECT_EQ(member().sysclub->cname, "Dawnguard");
    game::ClubMember::reloadInfo(c(), [&] { called = true; });
    settle();
    EXPECT_TRUE(called);
}

TEST_F(Guild, LeavingTheGameClearsBothRecords) {
    enter(inGuild(1007, "Dawnguard"));
    ASSERT_TRUE(member().myclub);
    // Taken before leaving, so that the checks look at the very object that held the records.
    auto& guild = member();
    c().gameUI().doExitGame();
    settle();
    EXPECT_FALSE(guild.myclub);
    EXPECT_FALSE(guild.sysclub);
}

}  // namespace
