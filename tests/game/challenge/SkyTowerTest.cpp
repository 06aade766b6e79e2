// The Sky Tower as a player meets it: the floor and difficulty shown, the
// fight, the cooldown and its skip, the sweep and the reset.

#include <gmock/gmock.h>

#include "src/ConfigData.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/Dialog/InfoDialogDelay.h"
#include "src/UI/SkyTower.h"
#include "tests/game/battle/BattleTestUtil.h"
#include "tests/game/challenge/ChallengeTestUtil.h"

namespace {

using namespace challengetest;
using ::testing::Contains;
using ::testing::HasSubstr;

// Drives the tower screen by its buttons and methods against a local server whose replies the
// tests set, and checks texts, buttons, requests and what is booked on the user. state() builds
// the data for getMyPvtInfo, ok() and refused() wrap an answer in its envelope, and open()
// installs the replies before it switches to the screen. Tests then tap, or set fields such as tid
// and pvtleft directly, and run frames for replies to arrive. A floor id holds the difficulty in
// its thousands and the floor in the rest: 1005 is Normal 5, 3002 is Nightmare 2.
json state(json fields = json::object()) {
    // The baseline: Normal is open up to floor 5, floors 1 and 2 were fought today, the two harder
    // difficulties stand at floor 0 and so are locked, and -1 means that no cooldown runs.
    json s = {{"pvtleft", -1},   {"refreshnum", 0}, {"maxtid1", 1005},
              {"maxtid2", 2000}, {"maxtid3", 3000}, {"tids", "1001,1002"}};
    // Given keys replace the baseline and the others stay. An empty {} in a case table makes a
    // null value, on which update would throw, so anything but an object is passed over.
    if (fields.is_object()) s.update(fields);
    return s;
}

// The outer 1 belongs to the envelope and the inner value is the answer's own status; a refusal
// has 0 there and its text in place of the data.
json ok(const json& data) { return json::array({1, json::array({1, data})}); }
json refused(const std::string& why) { return json::array({1, json::array({0, why})}); }

// tower stays null until open() has run, or until a test assigns it; it points at the screen that
// switchTo returns and is not deleted here.
struct SkyTowerTest : ChallengeFixture {
    game::SkyTower* tower = nullptr;

    // Opens the screen as the main page does, with this state.
    void open(const json& s, long long type = 3, const std::string& warm = "Reach Lv.60 first.") {
        // Both replies must be in place before switchTo, because showing the screen requests them.
        // The ranking names a player for 1005 alone.
        g.tc.server().replace("getPvtRank", ok(json::array({{{"tid", 1005}, {"uname", "Wren"}}})));
        g.tc.server().replace("getMyPvtInfo", ok(s));
        tower = &c().gameUI().switchTo<game::SkyTower>(json::array({1, type, warm}));
        settle();
    }
    // A fresh screen state, as at the first opening.
    void reopen(const json& s, long long type = 3) {
        // init() clears what the previous case left on the screen; on the first call there is no
        // screen to clear yet.
        if (tower) tower->init();
        open(s, type);
    }
    // Jumps to a floor without the arrows. tid is set as well as passed, so that the field agrees
    // with the floor drawn.
    void show(long long t) {
        tower->tid = t;
        tower->setBossInfo(t);
    }
};

// The choice falls on the hardest difficulty that has a floor and lies within `type`. With 2004
// and 3002 reached, type 3 shows 3002, while type 2 stops at 2004 and keeps the third lock. A
// maximum ending in 000 counts as no floor, so the baseline falls back to 1005.
TEST_F(SkyTowerTest, TheHardestOpenDifficultyIsShownWithItsLocks) {
    struct Case {
        json fields;
        long long type;
        long long tid;
        const char* floor;
        bool lock1, lock2, lock3;
    } cases[] = {
        {{{"maxtid2", 2004}, {"maxtid3", 3002}}, 3, 3002, "Nightmare 2/F", false, false, false},
        {{{"maxtid2", 2004}, {"maxtid3", 3002}}, 2, 2004, "Difficult 4/F", false, false, true},
        // The sample has three Nightmare floors: a higher one is lowered to the last.
        {{{"maxtid2", 2013}, {"maxtid3", 3009}}, 3, 3003, "Nightmare 3/F", false, false, false},
        {{}, 3, 1005, "Normal 5/F", false, true, true},
        {{{"maxtid2", 2001}}, 1, 1005, "Normal 5/F", false, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fields.dump() + " type " + std::to_string(k.type));
        reopen(state(k.fields), k.type);
        EXPECT_EQ(tower->tid, k.tid);
        EXPECT_EQ(text("lbl_flood"), k.floor);
        EXPECT_EQ(visible("Img_lock1"), k.lock1);
        EXPECT_EQ(visible("Img_lock2"), k.lock2);
        EXPECT_EQ(visible("Img_lock3"), k.lock3);
    }
}

TEST_F(SkyTowerTest, AFloorShowsItsBossAndWhetherItCanBeFought) {
    open(state());
    // Floor 5 of Normal, named in the ranking: Fire Imp, one skill, three rewards.
    EXPECT_EQ(text("Label_name"), "Boss:");
    EXPECT_EQ(text("lbl_bossname"), "Fire Imp");
    EXPECT_EQ(text("lbl_skill"), "");  // only the normal attack
    EXPECT_EQ(text("lbl_award"), " Jewel Bag, Silver Key, Drill");
    EXPECT_EQ(text("lbl_name"), "Wren");
    EXPECT_TRUE(visible("btn_began"));
    EXPECT_FALSE(visible("lbl_over"));

    // With 1005 as the highest open floor, 1006 is out of reach. 1001 and 1002 are in today's list
    // and used up, while 1004 is beaten but not fought today, so it can be fought again.
    struct Case {
        long long tid;
        bool fight;
        const char* over;
        const char* skills;
    } cases[] = {
        {1006, false, "Defeat the previous Boss first.", "Curse, Stone Skin"},
        {1001, false, "No more chances today", "Stone Skin"},
        {1002, false, "No more chances today", "Stone Skin, Frenzy"},
        {1004, true, "", "Frenzy, Meteor"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tid);
        show(k.tid);
        EXPECT_EQ(visible("btn_began"), k.fight);
        if (!k.fight) {
            EXPECT_EQ(text("lbl_over"), k.over);
        }
        EXPECT_EQ(text("lbl_skill"), k.skills);
        // The ranking has no entry for these floors, so the name shown for 1005 must be cleared on
        // the move.
        EXPECT_EQ(text("lbl_name"), "");
    }
}

TEST_F(SkyTowerTest, UnknownSkillsAndRewardsHaveTheirOwnWords) {
    open(state());
    // A reference, so the client's own table is changed; show() must follow for the labels to be
    // drawn from it. The fixture loads the tables anew for the next test.
    auto& row = c().configData().cfg_tower[1004];
    // Three ids give two words: 951 adds nothing to the text, 777 reads as Unknown Skill and 952
    // as Frenzy.
    row.skill = "951,777,952";
    row.item1 = row.item2 = row.item3 = 0;
    show(1004);
    EXPECT_EQ(text("lbl_skill"), "Unknown Skill, Frenzy");
    EXPECT_EQ(text("lbl_award"), "Unknown");
}

TEST_F(SkyTowerTest, ArrowsStayWithinTheDifficulty) {
    open(state());
    show(1001);
    EXPECT_FALSE(visible("btn_left"));
    // The arrow is hidden at the edge, so its handler is called directly to show that it has a
    // guard of its own.
    tower->leftSkyBoss();
    EXPECT_EQ(lastMessage(), "(;￣◇￣)Nothing on the left");
    EXPECT_EQ(tower->tid, 1001);
    g.tc.tap("btn_right");
    EXPECT_EQ(tower->tid, 1002);
    EXPECT_TRUE(visible("btn_left"));
    // 1013 is the last Normal floor of the sample; going right from it must not lead on to 2001.
    show(1013);
    EXPECT_FALSE(visible("btn_right"));
    tower->rightSkyBoss();
    EXPECT_EQ(lastMessage(), "Nothing on the right (￣д￣;)");
    EXPECT_EQ(tower->tid, 1013);
}

TEST_F(SkyTowerTest, DifficultyButtonsOpenLockOrRefuse) {
    // Difficulty 2 open to the player but without a floor; 3 beyond the player's `type`.
    open(state({{"maxtid2", 2000}, {"maxtid3", 3001}}), 2, "Reach Lv.60 first.");
    // The two refusals have different words: a difficulty within `type` but at floor 0 says
    // Locked, while one beyond `type` shows the text given at opening, even though maxtid3 is
    // 3001.
    g.tc.tap("btn_difficulty_2");
    EXPECT_EQ(lastMessage(), "Locked");
    g.tc.tap("btn_difficulty_3");
    EXPECT_EQ(lastMessage(), "Reach Lv.60 first.");
    // Neither refused tap has moved the player off Normal.
    EXPECT_EQ(tower->tlv, 1);

    reopen(state({{"maxtid2", 2003}}), 3);
    g.tc.tap("btn_difficulty_2");
    EXPECT_EQ(tower->tid, 2003);
    EXPECT_EQ(text("lbl_flood"), "Difficult 3/F");
    // A difficulty without rows in the tables.
    c().configData().cfg_tower.erase(3001);
    c().configData().cfg_tower.erase(3002);
    c().configData().cfg_tower.erase(3003);
    reopen(state({{"maxtid2", 2003}}), 3);
    // The third difficulty is also at floor 0 here, yet the message is TBA and not Locked: missing
    // rows take precedence over the lock.
    g.tc.tap("btn_difficulty_3");
    EXPECT_EQ(lastMessage(), "TBA");
}

TEST_F(SkyTowerTest, ButtonsDoNothingBeforeTheFirstState) {
    // Holding this reply leaves the screen up without data, which is the moment the taps below
    // must fall into.
    g.tc.server().hold("getMyPvtInfo");
    g.tc.server().replace("getMyPvtInfo", ok(state()));
    g.tc.server().replace("getPvtRank", ok(json::array()));
    tower = &c().gameUI().switchTo<game::SkyTower>(json::array({1, 3, ""}));
    settle();
    for (const char* b : {"btn_began", "btn_saodang", "btn_difficulty_1", "btn_difficulty_2"}) g.tc.tap(b);
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(c().battleUI().nextUserBattle);
    EXPECT_EQ(sent("pvtQuickAll"), 0u);
    EXPECT_EQ(c().alertManager().curAlert(), nullptr);
    // A late reply still counts: once released it picks floor 1005, as on an ordinary opening.
    g.tc.server().release("getMyPvtInfo");
    settle();
    EXPECT_EQ(tower->tid, 1005);
}

TEST_F(SkyTowerTest, TheFightIsQueuedWhenNoCooldownRuns) {
    open(state());
    g.tc.tap("btn_began");
    // The tap leaves the type and the floor in nextUserBattle and goes to the battle screen, which
    // names the boss as the next challenge.
    ASSERT_TRUE(c().battleUI().nextUserBattle);
    EXPECT_EQ(c().battleUI().nextUserBattle->type, "pvt");
    EXPECT_EQ(c().battleUI().nextUserBattle->tid, 1005);
    EXPECT_EQ(c().gameUI().getCurUIName(), "battleUI");
    EXPECT_EQ(text("lbl_state"), "Next Challenge: Sky Tower Fire Imp");
}

TEST_F(SkyTowerTest, TheCooldownCountsDownAndItsEndLetsTheFightThrough) {
    open(state({{"pvtleft", 65}}));
    g.tc.advance(1.0);
    // A second has passed and the label still reads 65, since a tick draws the value before
    // lowering it. In the same way, ticks starting from 1 read one second, then zero, and with the
    // third the text is gone.
    EXPECT_EQ(text("lbl_time"), "00:01:05");
    // Down to the tick that reads one second: the skip is still offered.
    tower->pvtleft = 1;
    g.tc.advance(1.0);
    EXPECT_EQ(text("lbl_time"), "00:00:01");
    // The label says one second but the counter is already at 0. Zero still counts as a cooldown;
    // at -1 the fight goes through.
    g.tc.tap("btn_began");
    ASSERT_TRUE(alertText(g.tc));
    EXPECT_EQ(*alertText(g.tc), "Spend 20 gems to skip CD, sure to continue?");
    EXPECT_EQ(alertTitle(g.tc), "Confirm");
    g.tc.tap("btn_cancel");
    g.tc.advance(1.0);
    EXPECT_EQ(text("lbl_time"), "00:00:00");
    g.tc.advance(1.0);
    EXPECT_EQ(text("lbl_time"), "");
    EXPECT_EQ(tower->pvtleft, -1);
    g.tc.tap("btn_began");
    EXPECT_EQ(c().gameUI().getCurUIName(), "battleUI");
}

TEST_F(SkyTowerTest, SkippingTheCooldownTakesTwentyGems) {
    open(state({{"pvtleft", 300}}));
    // One gem short of the price. The balance is checked after the player confirms and before
    // anything is sent, so no request goes out.
    user().ug = 19;
    g.tc.tap("btn_began");
    g.tc.tap("btn_yes");
    EXPECT_EQ(lastMessage(), "More gems required.");
    EXPECT_EQ(sent("cleanMyPvttime"), 0u);

    user().ug = 50;
    // A refusal by the server must cost nothing: the gems stay at 50 and the cooldown goes on.
    g.tc.server().replace("cleanMyPvttime", refused("Not now."));
    g.tc.tap("btn_began");
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(lastMessage(), "Not now.");
    EXPECT_EQ(user().ug, 50);
    EXPECT_GE(tower->pvtleft, 0);

    // This reply carries a status and no new balance, so the client takes the price off itself: 50
    // - 20 = 30.
    g.tc.server().replace("cleanMyPvttime", json::array({1, json::array({1})}));
    g.tc.tap("btn_began");
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(user().ug, 30);
    EXPECT_THAT(messages(), Contains("Gem - 20"));
    EXPECT_EQ(lastMessage(), "Reset!");
    EXPECT_EQ(tower->pvtleft, -1);
    EXPECT_EQ(c().gameUI().getCurUIName(), "SkyTower") << "the player taps the fight again";
}

TEST_F(SkyTowerTest, TheSweepPriceCountsBeatenFloorsNotFoughtAndStopsAt300) {
    open(state());
    // A floor can be swept when it lies below the maximum and is not in today's list. 1002 was
    // fought and 1005 is not beaten yet, which leaves 1003 and 1004 at 20 gems each, 40 in all.
    EXPECT_TRUE(tower->checkCanSaodang(1003));
    EXPECT_TRUE(tower->checkCanSaodang(1004));
    EXPECT_FALSE(tower->checkCanSaodang(1002));
    EXPECT_FALSE(tower->checkCanSaodang(1005));
    EXPECT_EQ(tower->getSaodangCost(), 40);
    g.tc.tap("btn_saodang");
    ASSERT_TRUE(alertText(g.tc));
    EXPECT_EQ(*alertText(g.tc), "Sweeping all Bosses costs 40 Gems, sure to continue?");
    EXPECT_EQ(alertTitle(g.tc), "Sky Tower Sweep");
    g.tc.tap("btn_cancel");
    EXPECT_EQ(sent("pvtQuickAll"), 0u);

    // Ten beaten floors in Normal and ten in Difficult.
    reopen(state({{"maxtid1", 1011}, {"maxtid2", 2011}, {"tids", "1011"}}));
    // 1001 to 1010 and 2001 to 2010 are 20 floors, which would cost 400, so the cap of 300
    // applies. 1011 in the list takes nothing off, as it is not among the beaten floors.
    EXPECT_EQ(tower->getSaodangCost(), 300);

    // At floor 1 no floor lies below the maximum, so the tap ends in a message instead of a price
    // of 0.
    reopen(state({{"maxtid1", 1001}, {"tids", ""}}));
    g.tc.tap("btn_saodang");
    EXPECT_EQ(lastMessage(), "No Boss available for Sweep");
}

TEST_F(SkyTowerTest, ADayWithEveryFloorFoughtOffersTheResetFromVip5) {
    // Joins 1001 to 1013, the whole of Normal, with commas, the form in which tids arrives.
    std::string all13 = "1001";
    for (int f = 2; f <= 13; ++f) all13 += "," + std::to_string(1000 + f);
    // mark turns 1 once all floors reached so far are in tids, whatever the VIP level. The reset
    // button needs that, VIP 5 and a refreshnum of 0; whenever it shows, the sweep button is
    // hidden, and the other way round.
    struct Case {
        json fields;
        long long vip;
        int mark;
        bool reset;
    } cases[] = {
        {{{"maxtid1", 1013}, {"tids", all13}}, 0, 1, false},
        {{{"maxtid1", 1013}, {"tids", all13}}, 5, 1, true},
        {{{"maxtid1", 1013}, {"tids", all13}, {"refreshnum", 1}}, 5, 1, false},
        // An empty list is no fought floor, also on a fresh day at floor 1.
        {{{"maxtid1", 1001}, {"tids", ""}}, 5, 0, false},
        {{{"maxtid1", 1001}, {"tids", "1001"}}, 5, 1, true},
        // Difficult counts the whole of Normal below it.
        {{{"maxtid1", 1013}, {"maxtid2", 2002}, {"tids", all13 + ",2001,2002"}}, 6, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fields.dump() + " vip " + std::to_string(k.vip));
        user().vip = k.vip;
        reopen(state(k.fields));
        EXPECT_EQ(tower->mark, k.mark);
        EXPECT_EQ(visible("btn_reset"), k.reset);
        EXPECT_EQ(visible("btn_saodang"), !k.reset);
    }
    // Below VIP 5 the sweep button stays in view after the last floor, so its tap has to explain
    // that nothing is left.
    user().vip = 0;
    reopen(state({{"maxtid1", 1013}, {"tids", all13}}));
    g.tc.tap("btn_saodang");
    EXPECT_EQ(lastMessage(), "You've challenged all Bosses today!");
    EXPECT_EQ(sent("pvtQuickAll"), 0u);
}

TEST_F(SkyTowerTest, TheResetIsGatedAndReadsTheStateAgain) {
    open(state());
    user().vip = 4;
    // Floors are left to fight in this state, so the button is hidden and the method is called
    // directly. It has its own gates for the VIP level and the daily count, and both must stop it
    // before a request is sent.
    tower->resetSkyBoss();
    EXPECT_EQ(lastMessage(), "Reach VIP 5 to unlock Sky Tower Resetting. ");
    user().vip = 5;
    tower->refreshNum = 1;
    tower->resetSkyBoss();
    EXPECT_EQ(lastMessage(), "Sky Tower can be reset once a day.");
    EXPECT_EQ(sent("resetPvt"), 0u);

    tower->refreshNum = 0;
    g.tc.server().replace("resetPvt", refused("Nothing to reset."));
    // Opening the screen has already asked for the state, so the count is taken here: a refused
    // reset must add nothing to it, a successful one exactly one request.
    const auto states = sent("getMyPvtInfo");
    tower->resetSkyBoss();
    settle();
    EXPECT_EQ(lastMessage(), "Nothing to reset.");
    EXPECT_EQ(sent("getMyPvtInfo"), states);

    g.tc.server().replace("resetPvt", ok("The tower was reset."));
    tower->resetSkyBoss();
    settle();
    EXPECT_EQ(lastMessage(), "The tower was reset.");
    EXPECT_EQ(sent("getMyPvtInfo"), states + 1);
}

// One swept floor with each kind of gain: gear that is kept, as [1, record], gear that is sold, as
// [2, 1, 60, 3], and four items, of which 999 and the one with a count of 0 must leave no trace in
// the report.
json sweepReply() {
    return ok(
        {{"log", json::array({{{"tid", 1003},
                               {"exp", 1800},
                               {"coin", 3200},
                               {"s1", 0},
                               {"ug", 5},
                               {"equip", json::array({json::array({1, {{"eid", 91001}, {"ceid", 10101}, {"star", 3}}}),
                                                      json::array({2, 1, 60, 3})})},
                               {"item", json::array({{{"itemid", 13}, {"count", 2}},
                                                     {{"itemid", 23}, {"count", 1}},
                                                     {{"itemid", 999}, {"count", 1}},
                                                     {{"itemid", 21}, {"count", 0}}})}}})},
         {"msg", "1 floor swept."}});
}

// Gives empty text while the dialog has no report yet, so it can be called before the first group
// is shown.
std::string dialogText(game::InfoDialogDelay& d) { return d.report ? plainText(d.report) : ""; }

TEST_F(SkyTowerTest, TheSweepReportsFloorByFloorAndBooksGearAndItems) {
    open(state());
    user().vip = 1;
    // Taken before the sweep, because the checks below compare growth and not fixed amounts.
    const double bags = user().userItems[13], keys = user().userItems[23];
    const double gold = user().ucoin;
    g.tc.server().replace("pvtQuickAll", sweepReply());
    // The sweep is followed by a reload of the state, so the answer now lists 1003 as fought.
    g.tc.server().replace("getMyPvtInfo", ok(state({{"tids", "1001,1002,1003"}})));
    const auto states = sent("getMyPvtInfo");
    g.tc.tap("btn_saodang");  // from VIP 1 without a price prompt
    EXPECT_EQ(c().alertManager().curAlert(), nullptr);
    settle();
    auto* d = c().dialogManager().findDialog<game::InfoDialogDelay>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(text("lbl_title"), "Sky Tower Sweep");
    EXPECT_EQ(text("btn_close"), "Pass");
    // The report is revealed group by group; the whole text can be read only after time has
    // passed.
    g.tc.advance(3);
    // The first line is written when the sweep is sent and the rest comes from the reply. In the
    // sold gear, 60 becomes the gold and 3 the essence, and s1 with its 0 is not mentioned.
    EXPECT_EQ(dialogText(*d),
              "Sweep in progress, please be patient...\n"
              "You've cleared Normal Harpy Queen\nYou got: Exp+1800Gold+3200Gem+5\n"
              "You got: [Lv1 Iron Sword]\n"
              "Sell Green Gear,You got: Gold*60,You got: Essence*3\n"
              "You got: Big Jewel Bag*2  \nYou got: Gold Key*1  \n \n"
              "1 floor swept.so easy~\n");
    // Gear and items are booked from the sweep reply itself: the gear under its eid, two more of
    // item 13 and one more of item 23.
    EXPECT_TRUE(user().userEquips.count(91001));
    EXPECT_EQ(user().userItems[13], bags + 2);
    EXPECT_EQ(user().userItems[23], keys + 1);
    EXPECT_EQ(user().ucoin, gold) << "gold comes with the re-read record";
    EXPECT_TRUE(std::any_of(c().bagUI().itemList.begin(), c().bagUI().itemList.end(),
                            [](const auto& e) { return e.eid == 91001; }))
        << "the bag is redrawn with the new gear";
    EXPECT_EQ(sent("getMyPvtInfo"), states + 1);
    // A lower bound, because getUinfo was not counted before the sweep.
    EXPECT_GE(sent("getUinfo"), 1u);
}

TEST_F(SkyTowerTest, ARefusedSweepIsWrittenUnderTheProgressLine) {
    open(state());
    user().vip = 2;
    g.tc.server().replace("pvtQuickAll", refused("The tower is closed for today."));
    g.tc.tap("btn_saodang");
    settle();
    g.tc.advance(2);
    auto* d = c().dialogManager().findDialog<game::InfoDialogDelay>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(dialogText(*d), "Sweep in progress, please be patient...\nThe tower is closed for today.\n");
    // The refusal ends the report, so the button reads Confirm, where it reads Pass while a sweep
    // report is being revealed.
    EXPECT_EQ(text("btn_close"), "Confirm");
}

// The report arrives while the progress line is still being revealed: one
// reveal runs, over the grown list, each group once.
TEST_F(SkyTowerTest, ASweepReplyMidRevealKeepsOneRevealTimer) {
    open(state());
    user().vip = 1;
    g.tc.server().replace("pvtQuickAll", sweepReply());
    // Keeps the reply back until the dialog is up and its timer is running.
    g.tc.server().hold("pvtQuickAll");
    g.tc.tap("btn_saodang");
    g.tc.advance(0.2);  // the first group is due at 0.5 s
    auto* d = c().dialogManager().findDialog<game::InfoDialogDelay>();
    ASSERT_NE(d, nullptr);
    // Nothing is shown yet, so the reply released next is certain to arrive before the first
    // group.
    EXPECT_EQ(dialogText(*d), "");
    g.tc.server().release("pvtQuickAll");
    settle();
    g.tc.advance(5);
    const std::string all = dialogText(*d);
    EXPECT_EQ(all.find("Sweep in progress"), 0u);
    // A second timer would write groups twice. Searching from position 1 finds a repeat of the
    // opening group, and find equal to rfind rules one out for the closing group.
    EXPECT_EQ(all.find("Sweep in progress", 1), std::string::npos) << all;
    EXPECT_EQ(all.find("so easy~"), all.rfind("so easy~"));
}

TEST_F(SkyTowerTest, RefusedStateKeepsTheDisplayAndTheBattleEndReadsItAgain) {
    open(state());
    // A refused reload only adds its message; the boss and the floor on show must not be cleared.
    g.tc.server().replace("getMyPvtInfo", refused("Busy."));
    tower->getTowerInfo();
    settle();
    EXPECT_EQ(lastMessage(), "Busy.");
    EXPECT_EQ(text("lbl_bossname"), "Fire Imp");
    EXPECT_EQ(tower->tid, 1005);

    // A tower fight played to its end reads the state again.
    g.tc.server().replace("getMyPvtInfo", ok(state({{"tids", "1001,1002,1005"}})));
    c().gameUI().switchTo<game::BattleUI>();
    // The handler is given the inner part of the envelope, hence [1]. The type "pvt" is the one
    // the tower's fight button queues, and it marks this as a tower fight.
    c().battleUI().BattleHandler(battletest::fightEnvelope(battletest::fightLog(1), 0, "pvt")[1]);
    g.tc.advance(3);
    settle();
    // 1005 stands only in the new list, so this holds only if the state was read again.
    EXPECT_TRUE(tower->checkIsOver(1005));
}

TEST_F(SkyTowerTest, HelpShowsTheTowerPage) {
    open(state());
    g.tc.tap("btn_help");
    auto* help = c().dialogManager().findDialog<game::HelpDialog>();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isShown());
    EXPECT_THAT(plainText(help->report), HasSubstr("Sky Tower\n"));
}

}  // namespace
