// The arena screen and the PvP hub, seen as the player sees them: the card,
// the opponents, the cooldown and the buy button, attacks, and the hub's
// three entries.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/UI/BattleUI.h"
#include "src/UI/CrossBattleUI.h"
#include "src/UI/Dialog/HonorShop.h"
#include "src/UI/Dialog/PvpDetail.h"
#include "src/UI/Dialog/PvpEntry.h"
#include "src/UI/Dialog/PvpRank.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/GuideMarker.h"
#include "src/UI/MessageManager.h"
#include "src/UI/PvpUI.h"
#include "src/User.h"
#include "tests/game/battle/BattleTestUtil.h"
#include "tests/support/Legibility.h"

namespace {

using json = nlohmann::json;
using testing_support::alertText;
using testing_support::alertTitle;
using testing_support::InGame;
using testing_support::plainText;

// Builds a reward list in the shape the replies use. Item 1 has count 0 and awards(22, 0) gives
// zero gems; neither shows up in the expected texts, so zero counts exercise the rule that empty
// rewards are left out. Item 8 is absent here on purpose of the checks: the screen prints
// Reputation with the same number as item 7, so awards(20, 10) reads "Honor*20 Reputation*20
// Gem*10".
json awards(int honour, int gems) {
    return json::array(
        {{{"itemid", 7}, {"count", honour}}, {{"itemid", 2}, {"count", gems}}, {{"itemid", 1}, {"count", 0}}});
}

// Three rows that differ in what the screen must tell apart: uid 9999 is expected to be marked
// [NPC], 12001 has no guild, and 12002 has a guild name and an empty reward list. Tests refer to
// the rows by position, so a change of order breaks the taps and the expected uids.
json opponents() {
    return json::array({
        {{"uid", 9999},
         {"uname", "Guard"},
         {"ulv", 12},
         {"ujob", 1},
         {"sex", 1},
         {"index", 4},
         {"zhanli", 150},
         {"awards", awards(24, 12)}},
        {{"uid", 12001},
         {"uname", "Wren"},
         {"ulv", 14},
         {"ujob", 2},
         {"sex", 2},
         {"index", 5},
         {"zhanli", 180},
         {"awards", awards(22, 0)}},
        {{"uid", 12002},
         {"uname", "Isolde"},
         {"ulv", 13},
         {"ujob", 3},
         {"sex", 2},
         {"cname", "Ember Court"},
         {"index", 6},
         {"zhanli", 140},
         {"awards", json::array()}},
    });
}

// Wraps the list as the server does: the outer 1 and the inner 1 both mean success, while the
// refusals in these tests keep the outer 1 and put 0 and a text inside. The own card takes its
// rank from index, here 7, and its cooldown in seconds from pkleft.
json listReply(long long pkleft) {
    json mine = {{"uid", 42}, {"index", 7}, {"awards", awards(20, 10)}, {"pkleft", pkleft}};
    return json::array({1, json::array({1, opponents(), mine})});
}

// A player in the game with the arena's items named. The scripted server
// repeats only the last reply it holds, so a case that needs new answers
// takes a new player.
struct Player {
    // Rewards are printed by the names in the item configuration, so the names must be in place
    // before a screen is opened. Item 8 needs one too, although no reply lists it.
    Player() {
        auto& items = g.client().configData().cfg_item;
        items[2].name = "Gem";
        items[7].name = "Honor";
        items[8].name = "Reputation";
    }
    InGame g;
    // Both pointers stay null until open() or showHub() sets them, so row(), inRow() and times()
    // may be used only once arena is set. They refer to objects of the client inside g and must
    // not outlive it.
    game::PvpUI* arena = nullptr;
    game::PvpEntry* hub = nullptr;

    game::User& user() { return g.client().user(); }
    // Counts the requests received since the player was made, not since the last check, which is
    // why tests expect 2 after a reload.
    std::size_t sent(const std::string& func) { return g.tc.server().received(func).size(); }
    // A reply takes effect in a later frame than the request, so checks on its outcome come after
    // these three frames.
    void settle() {
        for (int i = 0; i < 3; ++i) g.tc.frame();
    }
    // One second, which is one step of the cooldown.
    void tick() { g.tc.advance(1.0); }

    // Opens the arena with a list whose own card carries this cooldown.
    void open(long long pkleft = 0, int challenges = 5) {
        // The card prints the user's level, name and power, and the button depends on the
        // challenges, so these values are set before the switch builds the screen.
        user().ulv = 31;
        user().uname = "Tester";
        user().zhanli = 1200;
        user().pvp = challenges;
        // Both replies are queued before the switch, because showing the screen sends both
        // requests. They carry the same cooldown, so it does not matter which of them is handled
        // last.
        g.tc.server().reply("getpvp", listReply(pkleft));
        g.tc.server().reply("getMyPktime", json::array({1, json::array({1, {{"pkleft", pkleft}}})}));
        arena = &g.client().gameUI().switchTo<game::PvpUI>();
        settle();
    }
    // Fetches the row from the list on each call, so a test that reloads the list does not keep
    // hold of a row that was replaced.
    engine::NodePtr row(std::size_t i) { return arena->ui.listView("scv_list")->getItem(i); }
    engine::NodePtr inRow(std::size_t i, const std::string& name) { return game::ui_(row(i), name); }
    // Taps the middle of the node through its world position, so the touch passes through the real
    // hit test instead of calling a handler directly.
    void tapNode(const engine::NodePtr& n) {
        auto s = n->getContentSize();
        g.tc.tapAt(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    std::string times() { return arena->ui.label("lbl_times")->getString(); }
    // True only if one of the floating texts equals the given text in full; a part of a message
    // does not count.
    bool messaged(const std::string& text) {
        auto all = testing_support::floatingTexts(g.tc);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // Agrees to the open prompt and then waits, since the command it sends is answered in a later
    // frame.
    void yes() {
        g.tc.tap("btn_yes");
        settle();
    }

    // The hub shown, answered with the next queued `getPvpNew` reply.
    void showHub() {
        hub = &g.client().dialogManager().showDialog<game::PvpEntry>();
        settle();
    }
    // Queues the reply first, because showing the hub asks for it at once. With nothing queued
    // after it, a later showHub() gets the same reply again.
    void showHub(const json& reply) {
        g.tc.server().reply("getPvpNew", reply);
        showHub();
    }
};

// The test framework builds a new fixture for each TEST_F, so each case starts with its own
// client, server and empty reply queues.
struct Arena : ::testing::Test, Player {};

TEST_F(Arena, TheCardAndTheRowsShowRankPowerAndRewardsWithNpcsAndGuildsMarked) {
    open();
    EXPECT_EQ(plainText(arena->ui.find("pnl_info")),
              "  Lv.31 Tester\n Rank: 7  Power: 1200\n Rewards:  Honor*20 Reputation*20 Gem*10");
    // The loop below reaches into rows 0 to 2, so a wrong count has to stop the test here.
    ASSERT_EQ(arena->ui.listView("scv_list")->getItems().size(), 3u);
    const char* rows[] = {
        "Guard[NPC]\nRank: 4  Power: 150\nRewards: Honor*24 Reputation*24 Gem*12",
        "Wren\nRank: 5  Power: 180\nRewards: Honor*22 Reputation*22",
        "Isolde[Ember Court]\nRank: 6  Power: 140\nRewards:",
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(plainText(inRow(i, "pnl_info1")), rows[i]) << i;
        EXPECT_EQ(plainText(inRow(i, "lbl_lv")), i == 0 ? "Lv.12" : i == 1 ? "Lv.14" : "Lv.13");
        // These two pictures belong to the row layout but stay hidden in the arena.
        EXPECT_FALSE(inRow(i, "img_rank_back")->isVisible());
        EXPECT_FALSE(inRow(i, "img_grp")->isVisible());
    }
    // Opening the screen reads the cooldown once, and the buy button appears after that reply
    // succeeds; a refused read leaves it hidden, as a later test shows.
    EXPECT_EQ(sent("getMyPktime"), 1u);
    EXPECT_TRUE(g.tc.visible("btn_buy"));
    EXPECT_EQ(g.tc.text("btn_buy"), "Get More");
    tick();
    testing_support::shot(g.tc, "arena-screen");
}

TEST_F(Arena, AnNpcsHeadShowsTheNpcMessageAndAPlayersOpensTheProfile) {
    open();
    tapNode(inRow(0, "img_icon"));
    EXPECT_TRUE(messaged("NPC here. Please do not click on me."));
    // Checked before the player's head is tapped, since after that a profile dialog exists and
    // could no longer prove that the NPC opened none.
    EXPECT_EQ(g.client().dialogManager().findDialog<game::PvpDetail>(), nullptr);
    tapNode(inRow(1, "img_icon"));
    auto* detail = g.client().dialogManager().findDialog<game::PvpDetail>();
    ASSERT_NE(detail, nullptr);
    // findDialog can also return a dialog that has been closed, so being found does not prove that
    // it is on screen.
    EXPECT_TRUE(detail->isShown());
    EXPECT_EQ(detail->uid, 12001);
}

// From 66 seconds: the first tick shows 1M 5S; the tick that reaches 0 shows
// 0S and already lets the attack through; the next shows the challenges left.
// The screen counts while another one is shown.
TEST_F(Arena, TheCooldownCountsDownWhileHiddenAndGatesTheAttack) {
    open(66);
    tick();
    EXPECT_EQ(times(), "CD: 1M 5S");
    EXPECT_EQ(arena->ui.label("lbl_times")->getTextColor(), (engine::Color4B{255, 0, 0, 255}));
    // btn_type is 1 while the cooldown runs and 2 once the challenges are shown again. It decides
    // which of the two purchases the button offers.
    EXPECT_EQ(arena->btn_type, 1);
    g.client().gameUI().switchTo("battleUI");
    // The first tick left 65 seconds, so 64 more seconds behind the battle screen leave 1.
    g.tc.advance(64.0);
    EXPECT_EQ(times(), "CD: 1S");
    g.client().gameUI().switchTo("pvpUI");
    settle();
    // The scripted cooldown reply still says 66 and repeats when the screen returns. Without this
    // line the count would go on from there and the checks for 1S and 0S would fail.
    arena->pkleft = 1;  // the re-read of the cooldown agrees with the count
    tapNode(inRow(1, "btn_attack"));
    EXPECT_TRUE(messaged("Challenge CD"));
    // An empty nextUserBattle means that no fight is queued; the tap produced the message and
    // nothing else.
    EXPECT_FALSE(g.client().battleUI().nextUserBattle);
    tick();
    EXPECT_EQ(times(), "CD: 0S");
    // The label still reads as a cooldown at 0S, but the attack depends on the number left and
    // goes through.
    tapNode(inRow(1, "btn_attack"));
    ASSERT_TRUE(g.client().battleUI().nextUserBattle);
    EXPECT_EQ(g.client().battleUI().nextUserBattle->uid, 12001);
    tick();
    EXPECT_EQ(times(), "Challenges Left: 5");
    EXPECT_EQ(arena->ui.label("lbl_times")->getTextColor(), (engine::Color4B{255, 255, 255, 255}));
    EXPECT_EQ(arena->btn_type, 2);
    EXPECT_EQ(arena->ui.button("btn_buy")->getTitleText(), "Get More");
}

// Uses TEST with a Player made inside the loop, so no queued reply, prompt or purchase from one
// case reaches the next.
TEST(ArenaBuy, TheBuyButtonSkipsTheCooldownOrBuysAChallengeAndRefusalsChangeNothing) {
    struct Case {
        long long pkleft;
        bool granted;
        const char* title;
        const char* text;
        const char* func;
    } cases[] = {
        {30, true, "Skip CD", "Spend 50 Gems to skip CD?", "cleanMyPktime"},
        {30, false, "Skip CD", "Spend 50 Gems to skip CD?", "cleanMyPktime"},
        {0, true, "Purchase Challenges", "Spend 50 Gems for one more chance.", "buyPvp"},
        {0, false, "Purchase Challenges", "Spend 50 Gems for one more chance.", "buyPvp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.func << (c.granted ? " granted" : " refused"));
        Player p;
        // Starting with no challenges makes a granted purchase visible as a change from 0 to 1.
        p.open(c.pkleft, 0);
        // Takes one second off the cooldown, so a refused skip must leave 29 of the 30 seconds.
        p.tick();
        p.user().ug = 70;
        // The record repeats the 70 gems the player already holds. If the client took the price of
        // 50 itself and ignored the record, 20 would remain.
        json uinfo = {{"uid", 42}, {"uname", "Tester"}, {"pvp", 1}, {"ug", 70}};
        p.g.tc.server().reply(c.func, c.granted ? json::array({1, json::array({1, uinfo})})
                                                : json::array({1, json::array({0, "Not enough gems."})}));
        p.g.tc.tap("btn_buy");
        EXPECT_EQ(alertTitle(p.g.tc), c.title);
        EXPECT_EQ(alertText(p.g.tc), c.text);
        p.yes();
        EXPECT_EQ(p.sent(c.func), 1u);
        // The refusal text must appear when refused and must be absent when granted, so one
        // comparison covers both.
        EXPECT_EQ(p.messaged("Not enough gems."), !c.granted);
        if (c.pkleft > 0) {
            EXPECT_EQ(p.arena->pkleft, c.granted ? 0 : 29);
            EXPECT_EQ(p.user().ug, 70) << "the gems are not taken locally";
        } else {
            // The new count comes from the record in the reply, and the label follows it without
            // another reload.
            EXPECT_EQ(p.user().pvp, c.granted ? 1 : 0);
            EXPECT_EQ(p.times(), c.granted ? "Challenges Left: 1" : "Challenges Left: 0");
        }
        EXPECT_FALSE(p.g.client().battleUI().nextUserBattle) << "no entry, no fight";
    }
}

// A granted purchase whose reply lacks the record, or holds something else
// in its place, keeps the player record: the next command still carries the uid.
TEST(ArenaBuy, AGrantWithoutItsRecordKeepsThePlayer) {
    // Each payload starts with the success code 1 but has no object where the player record
    // belongs: it is missing, null, a string, a number or an array.
    const json payloads[] = {json::array({1}), json::array({1, nullptr}), json::array({1, "ok"}), json::array({1, 7}),
                             json::array({1, json::array({42})})};
    for (const json& payload : payloads) {
        SCOPED_TRACE(payload.dump());
        Player p;
        p.open(0, 0);
        p.tick();
        p.user().ug = 70;
        p.g.tc.server().reply("buyPvp", json::array({1, payload}));
        p.g.tc.tap("btn_buy");
        p.yes();
        ASSERT_EQ(p.sent("buyPvp"), 1u);
        EXPECT_EQ(p.user().uid, 42);
        EXPECT_EQ(p.user().uname, "Tester");
        EXPECT_EQ(p.user().ug, 70);
        // The refresh sends a second list request, which shows what uid the client would send
        // after handling the odd reply. The first request came from open().
        p.g.tc.tap("btn_refresh");
        p.settle();
        auto lists = p.g.tc.server().received("getpvp");
        ASSERT_EQ(lists.size(), 2u);
        EXPECT_EQ(lists.back().form["uid"], "42");
    }
}

TEST_F(Arena, AttackQueuesTheFightOrBuysAChallengeFirst) {
    open(0, 2);
    tapNode(inRow(0, "btn_attack"));
    EXPECT_EQ(g.client().gameUI().getCurUIName(), "battleUI");
    ASSERT_TRUE(g.client().battleUI().nextUserBattle);
    EXPECT_EQ(g.client().battleUI().nextUserBattle->type, "pvp");
    EXPECT_EQ(g.client().battleUI().nextUserBattle->uid, 9999) << "an NPC can be challenged";
    EXPECT_EQ(sent("buyPvp"), 0u);

    // Clears the fight queued above; otherwise the later checks could be met by the first attack.
    g.client().battleUI().nextUserBattle.reset();
    user().pvp = 0;
    g.client().gameUI().switchTo("pvpUI");
    settle();
    // Queued before the tap, as agreeing to the prompt sends the purchase at once.
    g.tc.server().reply("buyPvp", json::array({1, json::array({1, {{"uid", 42}, {"uname", "Tester"}, {"pvp", 1}}})}));
    tapNode(inRow(2, "btn_attack"));
    EXPECT_EQ(alertTitle(g.tc), "Purchase Challenges");
    EXPECT_FALSE(g.client().battleUI().nextUserBattle);
    // The attack waits behind the prompt: after the grant the client goes on to the chosen
    // opponent without a second tap, so uid 12002 must have been kept meanwhile.
    yes();
    EXPECT_EQ(sent("buyPvp"), 1u);
    EXPECT_EQ(g.client().gameUI().getCurUIName(), "battleUI");
    ASSERT_TRUE(g.client().battleUI().nextUserBattle);
    EXPECT_EQ(g.client().battleUI().nextUserBattle->uid, 12002);
    EXPECT_EQ(g.client().battleUI().nextUserBattle->username, "Isolde");
}

TEST_F(Arena, TheListReloadsAfterAnArenaFightAndARefusedReloadKeepsIt) {
    // This card has no awards, so its reward line must come out empty instead of keeping the old
    // one.
    json mine = {{"uid", 42}, {"index", 3}, {"pkleft", 120}};
    json after = json::array({1, json::array({1, json::array({opponents()[1]}), mine})});
    // Replies are used in the order queued: the first list, the shorter one, then the refusal.
    // open() adds its own list behind these three, where this test does not reach it, since it
    // sends three list requests.
    g.tc.server().reply("getpvp", listReply(0));
    g.tc.server().reply("getpvp", after);
    g.tc.server().reply("getpvp", json::array({1, json::array({0, "The arena is resting."})}));
    open(0, 3);
    EXPECT_EQ(sent("getpvp"), 1u);
    g.client().gameUI().switchTo("battleUI");
    // Delivers the result of an arena fight while the battle screen is shown. It takes one
    // challenge, 3 to 2, and makes the arena load its list again.
    g.client().battleUI().BattleHandler(battletest::fightEnvelope(battletest::fightLog(1, 0), 0, "pvp")[1]);
    tick();
    settle();
    EXPECT_EQ(user().pvp, 2);
    EXPECT_EQ(sent("getpvp"), 2u);
    EXPECT_EQ(arena->ui.listView("scv_list")->getItems().size(), 1u);
    EXPECT_NEAR(arena->pkleft, 120, 1) << "the new cooldown, maybe one tick down";
    EXPECT_EQ(plainText(arena->ui.find("pnl_info")), "  Lv.31 Tester\n Rank: 3  Power: 1200\n Rewards: ");

    // The third request, which is refused: the message is shown while the single row and the
    // running cooldown stay as they were.
    arena->getPvp();
    settle();
    EXPECT_TRUE(messaged("The arena is resting."));
    EXPECT_EQ(arena->ui.listView("scv_list")->getItems().size(), 1u);
    EXPECT_NEAR(arena->pkleft, 119, 1);
}

TEST_F(Arena, ARefusedCooldownReadLeavesTheBuyButtonHiddenAndTheButtonsLeadOn) {
    // Sets the screen up by hand instead of through open(), because open() would queue a
    // successful cooldown reply.
    user().pvp = 1;
    g.tc.server().reply("getpvp", listReply(0));
    g.tc.server().reply("getMyPktime", json::array({1, json::array({0, "later"})}));
    arena = &g.client().gameUI().switchTo<game::PvpUI>();
    settle();
    EXPECT_FALSE(g.tc.visible("btn_buy"));
    g.tc.tap("btn_rank");
    auto* rank = g.client().dialogManager().findDialog<game::PvpRank>();
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->strtype, "pvp");
    // The dialog is closed so that the next tap reaches the arena's own buttons.
    g.client().dialogManager().closeDialog(*rank);
    g.tc.tap("btn_shop");
    ASSERT_NE(g.client().dialogManager().findDialog<game::HonorShop>(), nullptr);
    g.client().dialogManager().closeAllDialog();
    g.tc.tap("btn_refresh");
    settle();
    EXPECT_EQ(sent("getpvp"), 2u);
}

// --- the hub

const json season = {{"index", 12}, {"rank", 2150}, {"seasonts", 0}};

// The meaning of the second element depends on the result: with 1 it is the season's standings,
// with 2 the text shown for a closed battlefield. The last element holds the arena standing, where
// index 0 means no rank.
json hubReply(long long result, const json& second, long long arenaIndex = 9) {
    return json::array(
        {1, json::array({result, second, json::array({0, 0, {{"index", arenaIndex}, {"awards", awards(5, 0)}}})})});
}

using Hub = Arena;

TEST(ArenaHub, ThePanelsShowTheStandingsWithTheirFallbacks) {
    // The cases drop fields step by step. No index or index 0 reads "Not on the list", a missing
    // rank reads 2000, and arena index 0 reads N/A.
    struct Case {
        json season;  // seasonts: seconds from now
        long long arenaIndex;
        const char* cross;
        const char* pvp;
    } cases[] = {
        {{{"index", 12}, {"rank", 2150}, {"seasonts", 2 * 86400 + 60}},
         9,
         "Rank12 Combating Level2150\nThis competition will close in: 2D ",
         "Rank9\nPower1500\nRewardHonor*5 Reputation*5 "},
        {{{"index", 0}, {"seasonts", 3 * 3600 + 5}},
         0,
         "RankNot on the list Combating Level2000\nThis competition will close in: 3H ",
         "RankN/A\nPower1500\nRewardHonor*5 Reputation*5 "},
        {{{"seasonts", 30}},
         3,
         "RankNot on the list Combating Level2000\nThis competition will close in: ",
         "Rank3\nPower1500\nRewardHonor*5 Reputation*5 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cross);
        Player p;
        p.user().zhanli = 1500;
        // Turns the seconds into a point in server time, which is what the hub expects. 2 * 86400
        // + 60 shows as 2D and 3 * 3600 + 5 as 3H; the few spare seconds keep the time spent by
        // the test from lowering the number. 30 seconds show no unit at all.
        json season = c.season;
        if (season.contains("seasonts"))
            season["seasonts"] = season["seasonts"].get<double>() + game::serverNow(p.g.client());
        p.g.tc.server().reply("getPvpNew", hubReply(1, season, c.arenaIndex));
        // Answers the second showHub() below; the first one uses the standings.
        p.g.tc.server().reply("getPvpNew", json::array({1, json::array({0, "Try later."})}));
        p.showHub();
        EXPECT_EQ(plainText(p.hub->ui.find("pnl_cross")), c.cross);
        EXPECT_EQ(plainText(p.hub->ui.find("pnl_pvp")), c.pvp);
        EXPECT_EQ(plainText(p.hub->ui.find("pnl_gvg")),
                  "Reward for team leader\nGem bags, massive golds\nReward for Member:Gold");
        EXPECT_EQ(p.hub->cb_info, season);
        if (c.arenaIndex == 9) {
            testing_support::shot(p.g.tc, "arena-hub");
        }
        // Another result is a message; the panels stay.
        p.showHub();
        EXPECT_TRUE(p.messaged("Try later."));
        EXPECT_EQ(plainText(p.hub->ui.find("pnl_pvp")), c.pvp);
    }
}

TEST_F(Hub, AClosedBattlefieldShowsTheServersTextUntilAReplyOpensIt) {
    // An advanced class is needed to enter, so without this the last tap would end in a message,
    // not on the battlefield screen.
    user().senior = 5;
    for (const json& r : {hubReply(1, season), hubReply(2, "Opens on Monday."), hubReply(1, season)})
        g.tc.server().reply("getPvpNew", r);
    showHub();
    showHub();
    EXPECT_EQ(hub->cbType, 2);
    // rfind with position 0 tests for a prefix, which leaves the countdown after the first line
    // out of the comparison.
    EXPECT_EQ(plainText(hub->ui.find("pnl_cross")).rfind("Rank12 Combating Level2150\n", 0), 0u)
        << "a closed reply leaves the panel";
    g.tc.tap("btn_cross");
    EXPECT_TRUE(messaged("Opens on Monday."));
    EXPECT_TRUE(hub->isShown());
    showHub();
    EXPECT_EQ(hub->cbType, 1);
    g.tc.tap("btn_cross");
    EXPECT_FALSE(hub->isShown());
    EXPECT_EQ(g.client().gameUI().getCurUIName(), "CrossBattleUI");
    // The entered screen receives the standings the hub had stored, so it can be compared with the
    // reply.
    EXPECT_EQ(g.client().gameUI().findScreen<game::CrossBattleUI>()->cb_info, season);
}

// The marker needs both level 30 and an unseen guide: level 29 fails the first condition, a seen
// value of 1 the second.
TEST(ArenaHub, TheGuideMarkerFromLevel30LeadsIntoTheEntrysChecks) {
    struct Case {
        long long level, seen;
        bool marker;
    } cases[] = {{29, 0, false}, {30, 0, true}, {30, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " seen " << c.seen);
        Player p;
        p.user().ulv = c.level;
        p.user().guide["crossBattle"] = c.seen;
        p.showHub(hubReply(1, season));
        EXPECT_EQ(p.hub->checkGuideIcon("crossBattle"), c.marker);
        EXPECT_FALSE(p.hub->checkGuideIcon("abyss"));
        if (!c.marker) continue;
        // One tap does two things: it removes the marker and asks for the tip, and it still runs
        // the entry's own checks, which here refuse the player.
        p.g.tc.tap("btn_cross");
        EXPECT_FALSE(game::guide_marker::has(p.hub->ui.widget("btn_cross")));
        // Must stop the test if it fails, as back() on an empty list is undefined.
        ASSERT_FALSE(p.g.tc.server().received("viewGuide").empty()) << "the tip is asked for";
        EXPECT_EQ(p.g.tc.server().received("viewGuide").back().param, json::array({"crossBattle"}));
        EXPECT_TRUE(p.messaged("Complete Class Advance First!")) << "no advanced class";
        EXPECT_TRUE(p.hub->isShown());
    }
}

// Each limit is tested on both sides, 999 and 1000, 1499 and 1500, which shows that the exact
// limit is enough. The close button has no limit and leads back to the main screen.
TEST(ArenaHub, TheArenaAndTeamBattleEntriesAskForPower) {
    struct Case {
        const char* button;
        double power;
        const char* message;
        const char* screen;
    } cases[] = {
        {"btn_pvp", 999, "1000+ Power is required.", nullptr},
        {"btn_pvp", 1000, nullptr, "pvpUI"},
        {"btn_gvg", 1499, "1,500+ Power is required.", nullptr},
        {"btn_gvg", 1500, nullptr, "gvgUI"},
        {"btn_close1", 1500, nullptr, "mainUI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << c.power);
        Player p;
        p.user().zhanli = c.power;
        p.showHub(hubReply(1, season));
        p.g.tc.tap(c.button);
        if (c.message) {
            EXPECT_TRUE(p.messaged(c.message));
        }
        // A null screen stands for a refused entry: the hub stays open and the main screen stays
        // behind it.
        EXPECT_EQ(p.hub->isShown(), c.screen == nullptr);
        EXPECT_EQ(p.g.client().gameUI().getCurUIName(), c.screen ? c.screen : "mainUI");
    }
}

}  // namespace
