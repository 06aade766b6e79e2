/*
 * Drives the battle loop through its states: idle (an empty state) sends a request ("req"), the
 * answer starts a replay ("playing") or a pause ("rest"), and the end of the rest sends the next
 * request. Most tests script the fake server with reply, hold or failFunc, call startNextBattle,
 * let frames pass so that the answer arrives, and then advance one second per tick. They read the
 * outcome from battleState, waitCount, the log blocks and the requests the server received. Where
 * cases must not see each other's requests or queue, each gets a game of its own.
 */
#include <climits>

#include "src/ConfigData.h"
#include "src/ScriptError.h"
#include "src/UI/Map.h"
#include "src/User.h"
#include "tests/game/battle/BattleTestUtil.h"

using namespace battletest;

namespace {

using BattleLoop = BattleFixture;

// The loop of a fresh game once the answer to its first request has started a
// rest: an answer that calls nobody back is noticed on the next tick, and a
// one-action fight ends in its first replay tick.
game::BattleUI& restAfter(InGame& g2, const json& envelope) {
    // The reply has to be set before startNextBattle, as the request is answered within the frames
    // that follow.
    auto& b2 = g2.client().battleUI();
    g2.tc.server().reply("pve", envelope);
    b2.startNextBattle();
    for (int i = 0; i < 3; ++i) g2.tc.frame();
    // The extra second is spent only if the rest has not begun yet. Ticking during a rest would
    // already count waitCount down, and callers compare it with its starting value.
    if (b2.battleState != "rest") g2.tc.advance(1.0);
    return b2;
}

// Ticks (from the first replay tick) until the next fight request goes out.
TEST_F(BattleLoop, TheRestAfterAFightIsTheServersTimeLeftAndAtLeastThreeSeconds) {
    struct Case {
        double battletime;
        int ticks;
        int requestTick;
    };
    // A rest of n seconds takes n + 1 ticks, the last one sending the request. A fight of 10 ticks
    // with 2 seconds of server time, or of 1 tick with none, falls to the minimum of 3 and asks 4
    // ticks after its end, at 14 and 5. With 20 seconds the fight outlasts only part of the
    // server's time, and the request waits until 13 ticks after the end.
    for (const Case& c : {Case{20, 10, 23}, Case{2, 10, 14}, Case{0, 1, 5}}) {
        InGame g2;
        auto& b2 = g2.client().battleUI();
        g2.tc.server().reply("pve", fightEnvelope(fightLog(c.ticks), c.battletime));
        b2.startNextBattle();
        for (int i = 0; i < 3; ++i) g2.tc.frame();
        ASSERT_EQ(b2.battleState, "playing");
        int at = 0;
        // The loop stops at the second request, the first being the one that started this fight.
        // If none comes within 40 ticks, at stays 0 and the comparison below fails.
        for (int t = 1; t <= 40 && !at; ++t) {
            g2.tc.advance(1.0);
            if (t == c.ticks) {
                EXPECT_EQ(b2.battleState, "rest") << "the last action ends the fight in its tick";
            }
            if (g2.tc.server().received("pve").size() == 2) at = t;
        }
        EXPECT_EQ(at, c.requestTick) << "battletime " << c.battletime << " in " << c.ticks << " ticks";
    }
}

TEST_F(BattleLoop, TheFirstRequestIsANormalFightOnTheFarmingMapSentSilently) {
    g.client().map().mapid = 3;
    // Holding the reply keeps the loop in "req", so the second startNextBattle meets a state that
    // is not idle and must send nothing.
    g.tc.server().hold("pve");
    b->startNextBattle();
    EXPECT_EQ(b->battleState, "req");
    b->startNextBattle();
    ASSERT_EQ(sent("pve"), 1u) << "asks only from idle";
    EXPECT_EQ(g.tc.server().received("pve")[0].param, json::array({3}));
    EXPECT_FALSE(testing_support::loadingShown(g.tc));
    tick();
    tick();
    EXPECT_EQ(b->battleState, "req") << "the reply is awaited";
}

TEST_F(BattleLoop, ABossQueuedMidFightFollowsThatFight) {
    g.tc.server().reply("pve", fightEnvelope(fightLog(3)));
    g.tc.server().hold("pvb");
    b->startNextBattle();
    settle();
    tick();
    g.client().configData().cfg_map[2] = game::MapRow{.mid = 2, .mname = "Dark Wood"};
    // One of the three actions has been played by now. The queued boss must wait for the other two
    // and for the rest, and only then takes the place of the next normal fight.
    b->addPkBoss(2);
    EXPECT_EQ(g.tc.text("lbl_state"), "Next challenge: Dark Wood Guardian Boss...");
    EXPECT_TRUE(g.tc.visible("lbl_state"));
    EXPECT_EQ(b->battleState, "playing") << "a setter changes no state";
    tick();
    tick();
    ASSERT_EQ(b->battleState, "rest");
    EXPECT_EQ(lastBlock(), "Recovering and searching for a Boss combat…(3)");
    // Three seconds of rest plus the tick that sends. The request also uses up the queue: the
    // label disappears and nextUserBattle is false again, so the boss is not fought twice.
    for (int i = 0; i < 4; ++i) tick();
    ASSERT_EQ(sent("pvb"), 1u);
    EXPECT_EQ(g.tc.server().received("pvb")[0].param, json::array({2}));
    EXPECT_EQ(sent("pve"), 1u);
    EXPECT_FALSE(g.tc.visible("lbl_state"));
    EXPECT_FALSE(b->nextUserBattle);
}

// Every case queues a tower fight first and then overwrites it, so a pvt request would mean that
// the older entry survived. Only part of what a setter receives reaches the server: the abyss name
// goes into the label while the parameter is 0, and the friend fight sends the uid without the 9.
TEST_F(BattleLoop, EverySetterReplacesTheQueueOnlyTheLastFights) {
    struct Case {
        std::function<void(game::BattleUI&)> set;
        std::string state, func;
        json param;
    };
    const std::vector<Case> cases = {
        {[](auto& b) {
             b.addPvpBattle(json{{"uid", 77}, {"uname", "Bob"}});
         },
         "Next challenge:Bob ...",
         "pvp",
         {77}},
        {[](auto& b) { b.addPkAbyss("Gorg"); }, "Challenge Zuduvoz Aroza Gorg ", "pva", {0}},
        {[](auto& b) {
             b.addPkFriend(json{{"uid", 55}, {"uname", "Ann"}}, 9);
         },
         "Next opponent.Ann ...",
         "pvpFriend",
         {55}},
        {[](auto& b) { b.addCrossBattle(31); }, "Now watch the Cross-Server Battlefield...", "getMyCbLog", {31}},
    };
    for (const auto& c : cases) {
        InGame g2;
        auto& b2 = g2.client().battleUI();
        b2.addPkTower(1);
        c.set(b2);
        EXPECT_EQ(g2.tc.text("lbl_state"), c.state);
        g2.tc.server().hold(c.func);
        b2.startNextBattle();
        EXPECT_EQ(g2.tc.server().received("pvt").size(), 0u) << c.func;
        ASSERT_EQ(g2.tc.server().received(c.func).size(), 1u) << c.func;
        EXPECT_EQ(g2.tc.server().received(c.func)[0].param, c.param);
        EXPECT_EQ(b2.battleState, "req");
    }
}

TEST_F(BattleLoop, RefusalsWaitsAndAnswersWithoutACallbackRestAndGoOn) {
    struct Case {
        const char* what;
        json envelope;
        std::string line;
        int rest;
    };
    // Inside a successful envelope the first number picks the branch: 0 is a refusal with its text
    // and 2 is a wait in seconds. The unknown 7 and the failed envelope have no text to show, so
    // their line begins with the comma. A report without a replay of its own rests 5 seconds
    // instead of 10.
    const std::vector<Case> cases = {
        {"refused", json{1, {0, "Too tired"}}, "Too tired, take a rest…(10)", 10},
        {"a wait", json{1, {2, 4}}, "Pending…(4)", 4},
        {"a wait of 0", json{1, {2, 0}}, "Pending…(0)", 0},
        {"an unknown result", json{1, {7}}, ", take a rest…(10)", 10},
        {"a server error envelope", json{0, "down"}, ", take a rest…(10)", 10},
        {"an offline report", json{1, {1, {{"type", "rework"}, {"log", json::object()}}}},
         "Prepare for the next combat…(5)", 5},
    };
    for (const auto& c : cases) {
        InGame g2;
        auto& b2 = restAfter(g2, c.envelope);
        ASSERT_EQ(b2.battleState, "rest") << c.what;
        EXPECT_EQ(b2.waitCount, c.rest) << c.what;
        EXPECT_EQ(plainText(b2.richtextlist.back()), c.line) << c.what;
        // Runs rest + 1 ticks, so even the wait of 0 needs one tick before the loop asks again.
        for (int t = 0; t <= c.rest; ++t) g2.tc.advance(1.0);
        EXPECT_EQ(g2.tc.server().received("pve").size(), 2u) << c.what << ": asks again after the rest";
    }
}

TEST_F(BattleLoop, ANetworkErrorRestsThirtySeconds) {
    g.tc.server().failFunc("pve");
    b->startNextBattle();
    settle();
    ASSERT_EQ(b->battleState, "rest");
    EXPECT_EQ(b->waitCount, 30);
    EXPECT_EQ(lastBlock(), "Network error…(30)");
}

TEST_F(BattleLoop, AQueuedReplaySendsNothingAndRestsThreeSecondsAfterItsEnd) {
    // The log is already at hand, so startNextBattle goes to "playing" at once and no settle is
    // needed before the two ticks.
    b->addBattleRecord(json{{"log", fightLog(2)}});
    b->startNextBattle();
    EXPECT_EQ(b->battleState, "playing");
    EXPECT_EQ(sent("pve"), 0u);
    EXPECT_NE(logText().find("Start\n"), std::string::npos) << logText();
    tick();
    tick();
    EXPECT_EQ(b->battleState, "rest");
    EXPECT_EQ(b->waitCount, 3);
    EXPECT_NE(logText().find("HeroVictory"), std::string::npos) << "a replay names its winner";
    EXPECT_EQ(g.client().user().ucoin, 0) << "and books nothing";
}

TEST_F(BattleLoop, ACrossServerWatchReplaysTheLogOrShowsTheRefusal) {
    // The watched log follows the same result pair as a fight answer, 1 with the log or 0 with a
    // text. Its own result of 0 means that the other side won, which a replay prints as
    // WolfVictory.
    g.tc.server().reply("getMyCbLog", json{1, {1, fightLog(1, 0)}});
    b->addCrossBattle(5);
    b->startNextBattle();
    settle();
    ASSERT_EQ(b->battleState, "playing");
    tick();
    EXPECT_NE(logText().find("WolfVictory"), std::string::npos) << logText();

    InGame g2;
    auto& b2 = g2.client().battleUI();
    g2.tc.server().reply("getMyCbLog", json{1, {0, "Log expired"}});
    b2.addCrossBattle(6);
    b2.startNextBattle();
    for (int i = 0; i < 3; ++i) g2.tc.frame();
    EXPECT_EQ(b2.battleState, "rest") << "the loop does not stall on a refused watch";
    EXPECT_EQ(b2.waitCount, 10);
}

TEST_F(BattleLoop, BackInTheForegroundDuringARestOrAReplay) {
    // A wait of 50 seconds makes sure that the second request can come only from onDeviceActive
    // and not from the rest running out.
    g.tc.server().reply("pve", json{1, {2, 50}});
    b->startNextBattle();
    settle();
    ASSERT_EQ(b->battleState, "rest");
    g.tc.server().hold("pve");
    b->onDeviceActive();
    // The return acts after a delay of 0.1 second: at 0.05 nothing has been sent, at 0.15 the rest
    // is dropped and the request is out.
    g.tc.advance(0.05);
    EXPECT_EQ(sent("pve"), 1u) << "0.1 second later";
    g.tc.advance(0.1);
    EXPECT_EQ(lastBlock(), "Welcome back…\n");
    EXPECT_EQ(sent("pve"), 2u);

    b->BattleHandler(fightEnvelope(fightLog(5))[1]);  // the reply of that request
    ASSERT_EQ(b->battleState, "playing");
    const double gold = g.client().user().ucoin;
    b->onDeviceActive();
    // 0.2 second is too short for a regular tick, so the five actions are not replayed one by one.
    // The fight is closed at once, its 20 gold booked and its outcome printed, before the welcome
    // line and the next request.
    g.tc.advance(0.2);
    EXPECT_EQ(g.client().user().ucoin, gold + 20) << "the fight's end and rewards first";
    EXPECT_NE(logText().find("Victory\n"), std::string::npos);
    EXPECT_EQ(lastBlock(), "Welcome back…\n");
    EXPECT_EQ(b->battleState, "req");
}

TEST_F(BattleLoop, AQuickCombatReportDuringAReplayLeavesTheFightItsOwnReply) {
    // The fight's own box is 0 while the report below carries 31. If the report overwrote the
    // stored fight, the ending would mention a chest and lose the pvb type that brings up the
    // hint.
    g.tc.server().reply("pve", fightEnvelope(fightLog(2), 0, "pvb", json{{"box", 0}}));
    b->startNextBattle();
    settle();
    b->BattleHandler(json{1, {{"type", "pvequick"}, {"log", json::object()}, {"box", 31}}});
    EXPECT_EQ(b->battleState, "playing");
    EXPECT_EQ(b->fight.type, "pvb");
    tick();
    tick();
    EXPECT_EQ(logText().find("Discovered"), std::string::npos) << "no chest of the report";
    EXPECT_TRUE(g.tc.visible("btn_tips")) << "the boss win's hint";
}

TEST_F(BattleLoop, AMasteredMapShowsTheHintButtonWhoseAlertLeadsToTheBoss) {
    // A value of 95 in stat is enough for the hint, although its text speaks of exceeding 95%. The
    // button is up as soon as the answer has been handled, with all three actions still to play.
    g.tc.server().reply("pve", fightEnvelope(fightLog(3), 0, "pve", json{{"stat", {95, 100, 1, 2, 3}}}));
    b->startNextBattle();
    settle();
    EXPECT_EQ(b->battleStatisticsData, json({95, 100, 1, 2, 3}));
    ASSERT_TRUE(g.tc.visible("btn_tips"));
    g.tc.tap("btn_tips");
    EXPECT_FALSE(g.tc.visible("btn_tips"));
    EXPECT_EQ(testing_support::alertTitle(g.tc), "Hint");
    EXPECT_EQ(testing_support::alertText(g.tc),
              "The winning rate of current map has exceeded 95%. Defeating the BOSS of this map is a necessary step to "
              "proceed to the next map.\n");
}

TEST_F(BattleLoop, LeavingCancelsTheTickAndALateReplyTouchesNothing) {
    g.tc.server().hold("pve");
    b->startNextBattle();
    // The loop is stopped before the screen is left. The BattleUI object outlives its tree, so its
    // state can still be read below; three more seconds would reveal a tick that was still
    // scheduled.
    b->stopAndExit();
    g.client().gameUI().leaveGame();
    g.tc.server().reply("pve", fightEnvelope(fightLog(2)));
    // The held request is answered only now, with the reply set one line earlier, so a valid fight
    // arrives after the exit.
    g.tc.server().release("pve");
    g.tc.advance(3);
    EXPECT_EQ(b->battleState, "");
    EXPECT_TRUE(b->richtextlist.empty());
    EXPECT_FALSE(b->hasTree());
}

TEST_F(BattleLoop, StoppingDropsALateFightReplyWhileTheScreenStays) {
    g.tc.server().hold("pve");
    b->startNextBattle();
    // Here the tree stays, so a missing screen cannot be what stops the reply. Stopping itself has
    // to disown the requests already sent, and the log line confirms that this one was dropped.
    b->stopAndExit();
    ASSERT_TRUE(b->hasTree());
    g.tc.server().reply("pve", fightEnvelope(fightLog(2)));
    g.tc.server().release("pve");
    settle();
    EXPECT_EQ(b->battleState, "") << "the late reply starts no fight";
    EXPECT_TRUE(b->richtextlist.empty());
    EXPECT_TRUE(g.tc.logged("reply of pve dropped: the view battleUI dropped its replies since it was sent"));

    // A fight asked for afterwards is answered on the same tree.
    g.tc.server().reply("pve", fightEnvelope(fightLog(2)));
    b->startNextBattle();
    settle();
    EXPECT_EQ(b->battleState, "playing");
}

// Server times beyond what the countdown holds rest as long as it can count,
// or not at all for a wait below zero; neither overflows.
TEST_F(BattleLoop, RestsOfServerTimesOutOfRangeNeitherWrapNorOverflow) {
    struct Case {
        json envelope;
        int rest;
    };
    // Times above the int range are capped at INT_MAX, and a fight's negative time falls to the
    // usual minimum of 3. A negative wait has no such minimum: it stops at INT_MIN + 1, from where
    // taking one off still fits an int.
    const std::vector<Case> cases = {
        {fightEnvelope(fightLog(1), 2147483647), INT_MAX},
        {fightEnvelope(fightLog(1), 3e9), INT_MAX},
        {fightEnvelope(fightLog(1), -1e300), 3},
        {json{1, {2, -2147483648LL}}, INT_MIN + 1},
        {json{1, {2, 5e12}}, INT_MAX},
    };
    for (const auto& c : cases) {
        InGame g2;
        auto& b2 = restAfter(g2, c.envelope);
        ASSERT_EQ(b2.battleState, "rest") << c.envelope;
        EXPECT_EQ(b2.waitCount, c.rest) << c.envelope;
        g2.tc.advance(1.0);
        // A count at or below zero is over on the first tick and asks again, while a capped one
        // keeps resting.
        EXPECT_EQ(g2.tc.server().received("pve").size(), c.rest <= 0 ? 2u : 1u) << c.envelope;
    }
}

// A tick that fails mid-fight is reported without the crash screen, rests 30
// seconds and then asks for the next fight.
TEST_F(BattleLoop, AnErrorInATickIsReportedAndRestsThirtySecondsThenAsksAgain) {
    g.tc.server().reply("logreport", json::array({1, json::array({1})}));
    // The 20 seconds of server time would give a different rest, so the 30 expected below can only
    // come from the error.
    g.tc.server().reply("pve", fightEnvelope(fightLog(5), 20));
    b->startNextBattle();
    settle();
    tick();
    ASSERT_EQ(b->battleState, "playing");
    b->tickProbe = [this] {
        // The probe removes itself before throwing so that only this tick fails. The assignment
        // may destroy the running closure, so nothing after it uses the captured this.
        b->tickProbe = nullptr;
        throw game::ScriptError("replay step failed");
    };
    tick();
    ASSERT_EQ(b->battleState, "rest");
    EXPECT_EQ(lastBlock(), "An error occurs during the combat. Please take a rest…(30)");
    // Gives the error report time to reach the server before it is counted.
    settle();
    EXPECT_EQ(sent("logreport"), 1u);
    std::size_t crashScreens = 0;
    // Counts the scene's children tagged 10000; each comparison adds 0 or 1.
    for (const auto& c : g.tc.engine().director().getRunningScene()->getChildren())
        crashScreens += c->getTag() == 10000;
    EXPECT_EQ(crashScreens, 0u);
    for (int t = 1; t <= 30; ++t) tick();
    EXPECT_EQ(sent("pve"), 1u) << "still resting at (1)";
    tick();
    EXPECT_EQ(sent("pve"), 2u);
}

}  // namespace
