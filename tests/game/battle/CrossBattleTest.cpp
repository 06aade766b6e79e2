// The cross-server battlefield: the standing and its entries, matching and
// the waiting counter that polls every 10 s until the pairing, the replay it
// queues, the records opening in the viewer, the top 10, the rules, and the
// refusals.

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Model/CrossBattle.h"
#include "src/UI/CrossBattleUI.h"
#include "src/UI/Dialog/CrossBattleMatch.h"
#include "src/UI/Dialog/CrossBattleRank.h"
#include "src/UI/Dialog/CrossBattleRecord.h"
#include "src/UI/Dialog/PvfResult.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GuideMarker.h"
#include "src/User.h"
#include "tests/game/battle/BattleTestUtil.h"
#include "tests/support/Legibility.h"
#include "tests/support/Recorded.h"

using namespace battletest;

namespace {

// A poll reply in state 2, still waiting, with the current standing. The counter starts at nts -
// ts, so waiting(1000, 975) starts it at 25.
json waiting(double nts, double ts) {
    return json{
        1, {2, {{"nts", nts}, {"ts", ts}, {"index", 3}, {"rank", 1210}, {"times", 6}, {"maxlogid", 9}, {"logid", 7}}}};
}
// A poll reply in state 1, the pairing. Fields ending in 2 describe the opponent, so rank2 is the
// opponent's combating level, while rank is the 24 points of the reward and logid 9 names the
// fight to replay.
const json kMatch = json{1,
                         {1,
                          {{"logid", 9},
                           {"ujob2", 2},
                           {"sex2", 2},
                           {"senior2", 0},
                           {"ulv2", 48},
                           {"uname2", "Mirelle"},
                           {"db2", "S12"},
                           {"rank2", 1260},
                           {"rank", 24}}}};

// Shows the screen with a standing made by season(). A reply arrives some frames after its
// request, so a test queues the replies, taps, and calls settle() before it looks at the result.
struct CrossBattle : ::testing::Test {
    InGame g;
    game::CrossBattleUI* cb = nullptr;

    void SetUp() override {
        g.client().user().uname = "Aria";
        g.client().user().ulv = 52;
        cb = &g.client().gameUI().switchTo<game::CrossBattleUI>(season());
    }
    // Index 0 means not on the list, active 0 not waiting for a match. logid and maxlogid are both
    // 7 by default, so no new fight is marked. The season ends in 90000 s, a day and an hour, so
    // the shown 1D survives the time a test lets pass.
    json season(long long index = 0, long long maxlogid = 7, long long active = 0) {
        const double now = game::serverNow(g.client());
        return json{{"active", active}, {"index", index},       {"rank", 1200},           {"times", 5},
                    {"logid", 7},       {"maxlogid", maxlogid}, {"seasonts", now + 90000}};
    }
    void settle() {
        for (int i = 0; i < 3; ++i) g.tc.frame();
    }
    std::size_t sent(const std::string& func) { return g.tc.server().received(func).size(); }
    game::DialogManager& dm() { return g.client().dialogManager(); }
    // The manager still finds a dialog that has been closed, so finding it is not enough.
    template <class T>
    bool shown() {
        auto* d = dm().findDialog<T>();
        return d && d->isShown();
    }
    // Needs a dialog that has been opened before; it also reaches a closed one, which is how the
    // tests see that its counter has stopped.
    game::CrossBattleMatch& match() { return *dm().findDialog<game::CrossBattleMatch>(); }
    std::string lastMessage() { return battletest::lastMessage(g); }
    std::vector<std::string> rows(const std::string& list) {
        std::vector<std::string> out;
        auto view = std::dynamic_pointer_cast<engine::ui::ListView>(g.tc.find(list));
        for (const auto& item : view->getItems()) out.push_back(plainText(item));
        return out;
    }
    // List rows repeat their widget names, so a button in a given row is tapped through its node,
    // at its middle.
    void tapIn(const engine::NodePtr& n) {
        engine::Size s = n->getContentSize();
        g.tc.tapAt(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    // Opens the waiting dialog through the entry (matchcb accepted).
    void startMatching() {
        // The caller has queued an accepting matchcb reply. The first settle() brings that answer
        // and the dialog, the second the answer to the poll which the dialog sends on opening.
        g.tc.tap("btn_attack");
        settle();
        ASSERT_TRUE(shown<game::CrossBattleMatch>());
        settle();
    }
};

TEST_F(CrossBattle, TheStandingShowsOnTheEntryAndTheCardAndTheRecordsMarkerFollowsNewFights) {
    const auto entries = rows("lv_list");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], "RankNot on the list Combating Level1200 Round 5");
    EXPECT_EQ(entries[1], "Temporarily unavailable");
    EXPECT_EQ(entries[2], "Temporarily unavailable");
    EXPECT_EQ(plainText(g.tc.find("pnl_info")).rfind("  Lv.52 Aria\n Class", 0), 0u)
        << plainText(g.tc.find("pnl_info"));
    EXPECT_EQ(cb->timestr, "1D ");
    EXPECT_FALSE(game::guide_marker::has(cb->ui.button("btn_record"))) << "maxlogid equal to logid";

    // maxlogid 8 above logid 7 means a fight not seen yet, which marks the records button until
    // the records are opened.
    g.client().gameUI().switchTo<game::CrossBattleUI>(season(4, 8));
    EXPECT_EQ(rows("lv_list")[0], "Rank4 Combating Level1200 Round 5");
    EXPECT_TRUE(game::guide_marker::has(cb->ui.button("btn_record")));
    g.tc.server().reply("getMyCbList", json{1, {1, json::array()}});
    g.tc.tap("btn_record");
    EXPECT_FALSE(game::guide_marker::has(cb->ui.button("btn_record")));
    EXPECT_TRUE(shown<game::CrossBattleRecord>());
}

TEST_F(CrossBattle, TheCounterStartsAtItsPhasePollsEveryTenSecondsAndStopsAtThePairing) {
    // Replies are handed out in order: the first tap is refused and leaves active at 0, the second
    // is accepted.
    g.tc.server().reply("matchcb", json{1, {0, "Advanced class required"}});
    g.tc.server().reply("matchcb", json{1, {1}});
    g.tc.tap("btn_attack");
    settle();
    EXPECT_EQ(lastMessage(), "Advanced class required");
    EXPECT_EQ(cb->active, 0);
    EXPECT_FALSE(shown<game::CrossBattleMatch>());

    g.tc.server().reply("getUserCbBattle", waiting(1000, 975));
    startMatching();
    EXPECT_EQ(cb->active, 1);
    EXPECT_EQ(sent("getUserCbBattle"), 1u) << "asked at once";
    EXPECT_EQ(cb->index, 3) << "the first waiting record brings the standing";
    EXPECT_EQ(g.tc.text("lbl_tip"), "Matching, please hold on.");
    std::vector<std::string> shownCounts;
    std::vector<std::size_t> pollsAt;
    // The counter shows 25 after the first second, 60 after the 36th and 1 after the 37th. It is
    // back at 10 after the 46th, where the fifth poll falls and the loop ends.
    for (int t = 1; t <= 46; ++t) {
        g.tc.advance(1.0);
        shownCounts.push_back(g.tc.text("lbm_time").value_or("?"));
        // The 1 stands for the request sent on opening. When the count grows past those already
        // noted, the second now showing is the one at which the poll went out.
        if (sent("getUserCbBattle") > 1 + pollsAt.size()) pollsAt.push_back(std::stoul(shownCounts.back()));
        if (shownCounts.back() == "60") {
            EXPECT_EQ(g.tc.text("lbl_tip"), "Matching ");
        }
    }
    EXPECT_EQ(shownCounts.front(), "25");
    EXPECT_EQ(shownCounts[35], "60");
    EXPECT_EQ(shownCounts[36], "1") << "after 60 the counter starts over at 1";
    EXPECT_EQ(pollsAt, (std::vector<std::size_t>{30, 40, 50, 60, 10})) << "every 10 seconds";

    g.tc.server().reply("getUserCbBattle", kMatch);  // after one more waiting record
    // The counter stands at 10. The poll at 20 still gets a waiting record and the one at 30 the
    // pairing, 20 ticks from here, so the limit of 25 leaves room.
    for (int t = 0; t < 25 && match().mode == 0; ++t) g.tc.advance(1.0);
    settle();
    EXPECT_EQ(match().mode, 1);
    EXPECT_FALSE(match().counting());
    EXPECT_EQ(cb->active, 0);
    EXPECT_TRUE(g.tc.visible("pnl_match"));
    EXPECT_FALSE(g.tc.visible("pnl_time"));
    EXPECT_EQ(g.tc.text("lbl_tip"), "Have found a competitor.");
    EXPECT_EQ(g.tc.text("btn_close1"), "Spectator Mode");
    EXPECT_EQ(plainText(match().ui.layout("pnl_info")), "Lv.48 Mirelle（S12）\nCombating Level: 1260");
    EXPECT_EQ(g.tc.text("lbl_reward_point"), "24 point");
    const std::size_t polls = sent("getUserCbBattle");
    // Time enough for three more polls, had the counter gone on.
    g.tc.advance(30);
    EXPECT_EQ(sent("getUserCbBattle"), polls) << "no polling after the pairing";

    g.tc.tap("btn_close1");
    EXPECT_FALSE(shown<game::CrossBattleMatch>());
    EXPECT_EQ(g.client().gameUI().getCurUIName(), "battleUI");
    auto& battle = g.client().battleUI();
    // Watching leads to the battle screen and leaves the fight there as the next one, under the
    // logid of the pairing.
    ASSERT_TRUE(battle.nextUserBattle);
    EXPECT_EQ(battle.nextUserBattle->type, "cb");
    EXPECT_EQ(battle.nextUserBattle->logid, 9);
}

TEST_F(CrossBattle, ThePhaseIsTheDifferenceModuloSixtyAlsoWhenNegative) {
    // The phase is brought into 0 to 59: 975 - 1000 = -25 gives 35, 0 - 59 gives 1 and a full 60
    // gives 0. A plain remainder would keep the minus sign.
    const std::pair<std::pair<double, double>, int> cases[] = {
        {{1000, 975}, 25}, {{975, 1000}, 35}, {{1060, 1000}, 0}, {{0, 59}, 1}, {{0, 0}, 0}};
    for (const auto& [times, phase] : cases)
        EXPECT_EQ(game::WaitingRecord::from(waiting(times.first, times.second)[1][1]).phase(), phase) << times.first;
    // A record that is not an object reads as zeros, hence phase 0.
    EXPECT_EQ(game::WaitingRecord::from("junk").phase(), 0);
}

TEST_F(CrossBattle, EveryWayOfClosingStopsTheCounterAndALateAnswerChangesNothing) {
    g.tc.server().reply("matchcb", json{1, {1}});
    // The one queued reply repeats, so the polls of this test are answered with a pairing
    // throughout. Mode 0 after the first shows that the answer was not acted on.
    g.tc.server().reply("getUserCbBattle", kMatch);
    startMatching();
    EXPECT_EQ(match().mode, 0) << "a pairing in the first answer waits for the next poll";
    g.tc.tap("btn_close");
    EXPECT_FALSE(match().counting());
    EXPECT_EQ(cb->active, 1) << "still waiting";

    // The entry reopens the dialog without asking to be matched again.
    g.tc.server().hold("getUserCbBattle");
    g.tc.tap("btn_attack");
    EXPECT_EQ(sent("matchcb"), 1u);
    EXPECT_TRUE(match().counting());
    g.tc.advance(25);
    EXPECT_EQ(sent("getUserCbBattle"), 2u) << "one poll in flight at a time";
    dm().closeAllDialog();
    EXPECT_FALSE(match().counting());
    // Taken now, the answer would set mode to 1 and active to 0, as a pairing does while the
    // dialog is open.
    g.tc.server().release("getUserCbBattle");
    settle();
    EXPECT_EQ(match().mode, 0) << "a pairing answered after its showing ended";
    EXPECT_EQ(cb->active, 1);
    g.tc.advance(15);
    EXPECT_EQ(sent("getUserCbBattle"), 2u);

    // The same again with leaving the game in place of closing: this third request is the last,
    // and the manager no longer finds the dialog.
    g.tc.server().hold("getUserCbBattle");
    g.tc.tap("btn_attack");
    g.tc.advance(10);
    g.client().gameUI().leaveGame();
    g.tc.server().release("getUserCbBattle");
    g.tc.advance(30);
    EXPECT_EQ(sent("getUserCbBattle"), 3u) << "leaving stopped the counter";
    EXPECT_FALSE(dm().findDialog<game::CrossBattleMatch>());
}

TEST_F(CrossBattle, RecordsNewestFirstOpenInTheViewer) {
    auto fight = [](long long logid, double ts, long long ret, const std::string& name) {
        return json{{"logid", logid}, {"ts", ts},     {"ret", ret}, {"rank", 20},     {"ujob2", 3},
                    {"sex2", 1},      {"senior2", 9}, {"ulv2", 50}, {"uname2", name}, {"db2", "S3"}};
    };
    // The reply is not in order of time: ts 300, 200, 100 must give New, Mid, Old. ret 1 reads as
    // a victory with +20, 0 as a failure with -20, and 2 shows no outcome.
    g.tc.server().reply("getMyCbList",
                        json{1, {1, {fight(5, 100, 1, "Old"), fight(9, 300, 0, "New"), fight(7, 200, 2, "Mid")}}});
    g.tc.server().reply("getMyCbList", json{1, {0, "Try later"}});
    g.tc.server().reply("getMyCbLog", json{1, {0, "Record expired"}});
    g.tc.server().reply("getMyCbLog", json{1, {1, fightLog(1, 0)}});
    g.tc.tap("btn_record");
    settle();
    EXPECT_EQ(rows("lv_list"),
              (std::vector<std::string>{"VSLv.50 New（S3）\nFailure\nMy Combating Level-20", "VSLv.50 Mid（S3）\n",
                                        "VSLv.50 Old（S3）\nVictory\nMy Combating Level+20"}));

    auto list = std::dynamic_pointer_cast<engine::ui::ListView>(g.tc.find("lv_list"));
    auto check = [&](std::size_t row) { tapIn(game::ui_(list->getItem(row), "btn_check")); };
    check(0);
    settle();
    EXPECT_EQ(lastMessage(), "Record expired");
    EXPECT_FALSE(shown<game::PvfResult>());

    // Row 2 is the oldest fight, logid 5, while the third fight in the reply has logid 7, so the
    // button must follow the sorted order. The log's result is 0, which makes the wolf the winner.
    check(2);
    settle();
    EXPECT_EQ(g.tc.server().received("getMyCbLog").back().param, json::array({5}));
    ASSERT_TRUE(shown<game::PvfResult>());
    EXPECT_EQ(g.tc.text("lbl_result"), "Wolf in Cross-Server Battlefield win");
    EXPECT_EQ(g.tc.text("btn_mail"), "Replay");

    game::CrossBattleRecord& records = *dm().findDialog<game::CrossBattleRecord>();
    // A new showing asks for the list again and so draws the second reply, the refusal.
    records.close();
    dm().showDialog<game::CrossBattleRecord>();
    settle();
    EXPECT_EQ(lastMessage(), "Try later");
}

TEST_F(CrossBattle, TheTopTenByLevelInPlaceColoursUnderTheOwnStandingAndTheRules) {
    auto row = [](const std::string& name, long long rank) {
        return json{{"ulv", 60}, {"uname", name}, {"db", "S2"}, {"ujob", 2}, {"senior", 0}, {"rank", rank}};
    };
    // rank is the combating level here: 30, 20, 10 and 5 give the order A, B, C, D. Places 1 to 3
    // have colours of their own and the fourth is white.
    g.tc.server().reply("getCbRankTop10", json{1, {1, {row("C", 10), row("A", 30), row("D", 5), row("B", 20)}}});
    g.tc.server().reply("getCbRankTop10", json{1, {0, "Ranking closed"}});
    g.tc.server().reply("getCfgCbGift", json{1, {0, "no"}});
    g.tc.server().reply("getCfgCbGift", json{1, {1, {"Level 2000: 1000 Gems", "Level 1500: 600 Gems"}}});
    g.tc.tap("btn_rank");
    // Read before settle(): the player's own standing does not wait for the ranking to arrive.
    EXPECT_EQ(plainText(g.tc.find("pnl_info")), "My Combating Level1200    My Rank  Not on the list");
    settle();
    auto list = std::dynamic_pointer_cast<engine::ui::ListView>(g.tc.find("lv_list"));
    ASSERT_EQ(list->getItems().size(), 4u);
    const engine::Color3B colours[] = {{255, 204, 0}, {255, 0, 255}, {0, 216, 255}, {255, 255, 255}};
    const char* names[] = {"A-S2", "B-S2", "C-S2", "D-S2"};
    for (std::size_t i = 0; i < 4; ++i) {
        auto name = std::dynamic_pointer_cast<engine::ui::Text>(game::ui_(list->getItem(i), "lbl_name"));
        auto index = std::dynamic_pointer_cast<engine::ui::Text>(game::ui_(list->getItem(i), "lbl_index"));
        EXPECT_EQ(name->getString(), names[i]);
        EXPECT_EQ(index->getString(), std::to_string(i + 1));
        EXPECT_EQ(index->getTextColor().r, colours[i].r);
        EXPECT_EQ(index->getTextColor().g, colours[i].g);
        EXPECT_EQ(index->getTextColor().b, colours[i].b);
    }

    g.tc.tap("btn_rule");
    settle();
    EXPECT_EQ(g.tc.text("lbl_time"), "This competition will close in: 1D ");
    EXPECT_EQ(plainText(g.tc.find("sv_report")), "") << "a refusal shows nothing";
    // The rewards are requested on opening, so closing and opening again draws the second reply,
    // which carries them.
    g.tc.tap("btn_close1");
    g.tc.tap("btn_rule");
    settle();
    const std::string rules = plainText(g.tc.find("sv_report"));
    EXPECT_EQ(rules.rfind("·The Combating Level rewards", 0), 0u) << rules;
    EXPECT_NE(rules.find("\n\n● Level 2000: 1000 Gems\n● Level 1500: 600 Gems\n"), std::string::npos) << rules;

    // Both dialogs name their button btn_close1: the first tap closes the rules, the second the
    // ranking.
    g.tc.tap("btn_close1");
    g.tc.tap("btn_close1");
    g.tc.tap("btn_rank");
    settle();
    EXPECT_EQ(lastMessage(), "Ranking closed");
}

// The local server's recorded replies, as `scripts/run` shows them.
json recorded(const std::string& func) { return testing_support::recordedReplies(func); }

TEST_F(CrossBattle, TheScreenItsDialogsAndTheViewerRenderLegibly) {
    auto shot = [this](const std::string& name) {
        g.tc.advance(0.5);
        testing_support::shot(g.tc, "cross-" + name);
    };
    g.client().gameUI().switchTo<game::CrossBattleUI>(season(3, 8));
    shot("screen");
    for (const char* f : {"matchcb", "getMyCbList", "getMyCbLog", "getCbRankTop10", "getCfgCbGift"})
        g.tc.server().reply(f, recorded(f));
    // The recorded polls are queued one by one, in order. The waiting picture is taken 3 seconds
    // after the dialog opens; the 20 seconds after it span two polls, time for a pairing to
    // arrive.
    const json polls = recorded("getUserCbBattle");
    for (const auto& r : polls["replies"]) g.tc.server().reply("getUserCbBattle", r);
    startMatching();
    g.tc.advance(3);
    shot("waiting");
    g.tc.advance(20);
    shot("match");
    g.tc.tap("btn_close");
    g.tc.tap("btn_record");
    settle();
    shot("records");
    auto list = std::dynamic_pointer_cast<engine::ui::ListView>(g.tc.find("lv_list"));
    tapIn(game::ui_(list->getItem(0), "btn_check"));
    settle();
    shot("viewer");
    dm().closeAllDialog();
    g.tc.tap("btn_rank");
    settle();
    shot("rank");
    g.tc.tap("btn_rule");
    settle();
    shot("rules");
}

}  // namespace
