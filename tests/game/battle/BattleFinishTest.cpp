/*
 * Feeds finished fights straight into BattleHandler and checks what the end of a fight prints in
 * the battle log and books on the user, bag and map. A test builds a log with wonLog or fightLog,
 * finish plays its single action in one tick, and outcome reads back the block printed for the
 * result. Tests that loop over cases share one game, so they tick the rest away between fights and
 * set again the user fields they compare.
 */
#include <algorithm>

#include "src/ConfigData.h"
#include "src/UI/BagUI.h"
#include "src/UI/Map.h"
#include "src/User.h"
#include "tests/game/battle/BattleTestUtil.h"

using namespace battletest;

namespace {

// Item 99 gets no name here on purpose, since a reward without a configured name must stay out of
// the printed text. Maps 1 to 4 are the only rows in cfg_map, so a boss win that reports map 5
// points past the configured maps.
struct BattleFinishTest : BattleFixture {
    void SetUp() override {
        BattleFixture::SetUp();
        auto& cfg = g.client().configData();
        for (auto [id, name] :
             {std::pair{3, "Essence"}, {21, "Bronze Key"}, {31, "Bronze Chest"}, {40, "Potion"}, {50, "Rune"}})
            cfg.cfg_item[id].name = name;
        cfg.cfg_equip[7].ename = "Axe";
        cfg.cfg_equip[7].lv = 10;
        cfg.cfg_map.clear();
        for (long long m = 1; m <= 4; ++m) cfg.cfg_map[m].mname = "Map " + std::to_string(m);
    }
    // Plays a one-action fight of this log to its end.
    void finish(const json& log, const std::string& type = "pve", json extra = json::object()) {
        // Element 1 of the envelope is the answer's body, which BattleHandler takes directly, so
        // no request is sent. The server time of 0 keeps the following rest at its three-second
        // minimum.
        b->BattleHandler(fightEnvelope(log, 0, type, std::move(extra))[1]);
        tick();
    }
    // Rewards sit in the log from index 3 on, in a fixed order: experience, gold, gear, essence,
    // gems, items, medal experience. The tail behind the last given reward is cut, so wonLog({0,
    // 0}) leaves five entries and the later rewards are truly absent, not zero.
    json wonLog(json rewards) {
        json log = fightLog(1);
        for (std::size_t i = 0; i < rewards.size(); ++i) {
            // One push per round is enough, because i grows by one and the log is then at most one
            // entry short.
            if (log.size() <= 3 + i) log.push_back(nullptr);
            log[3 + i] = rewards[i];
        }
        log.erase(log.begin() + static_cast<long>(3 + rewards.size()), log.end());
        return log;
    }
    // The size check comes first because size() - 2 is unsigned and would wrap on a shorter list.
    std::string outcome() const {
        // The outcome block stands just before the rest line.
        return b->richtextlist.size() >= 2 ? plainText(b->richtextlist[b->richtextlist.size() - 2]) : "";
    }
};

TEST_F(BattleFinishTest, AWonFightBooksItsRewardsAndPrintsThemInOrder) {
    auto& user = g.client().user();
    auto& bag = g.client().bagUI();
    user.ucoin = 100;
    user.ug = 5;
    bag.addItem(21, 2);
    const std::size_t reads = g.tc.server().received("getUinfo").size();
    json gear = {{"eid", 901}, {"ceid", 7}, {"star", 3}};
    // The gear list holds one kept piece, {1, gear}, and one sold piece, whose 15 gold and 4
    // essence are printed but not added. Item 50 has a name but a count of 0, so it is left out
    // like the nameless item 99.
    finish(wonLog({12,
                   30,
                   {{1, gear}, {2, 1, 15, 4}},
                   6,
                   2,
                   {{{"itemid", 40}, {"count", 3}}, {{"itemid", 99}, {"count", 1}}, {{"itemid", 50}, {"count", 0}}},
                   7}),
           "pve", {{"box", 31}, {"boxitem", 40}, {"boxcount", 2}});
    EXPECT_EQ(outcome(),
              "Victory\nExp obtained: 12\nGold obtained: 30\nEssence obtained:6\nGems obtained:2\nMedal Exp7\n"
              "You got:[Lv10 Axe]\nSell Greengears\nGold obtained: 15\nEssence obtained:4\nYou got: Potion*3\n"
              "Discovered: Bronze Chest Use Bronze KeyYou got: Potion*2\n\n");
    // 100 + 30 from the log; adding the sale would give 145. In the same way essence ends at 6,
    // not 10.
    EXPECT_EQ(user.ucoin, 130) << "the sold gear's gold is not booked";
    EXPECT_EQ(user.ug, 7);
    EXPECT_EQ(user.seniorexp, 7);
    EXPECT_EQ(bag.getItemCount(3), 6) << "essence";
    // 3 from the item list plus 2 from chest 31, which costs one of the two keys with id 21.
    EXPECT_EQ(bag.getItemCount(40), 5) << "items and the chest's contents";
    EXPECT_EQ(bag.getItemCount(21), 1) << "one key used";
    EXPECT_TRUE(user.userEquips.count(901));
    EXPECT_TRUE(std::any_of(bag.itemList.begin(), bag.itemList.end(),
                            [](const auto& e) { return e.eid == 901; }))
        << "the bag is redrawn with the new gear";
    EXPECT_TRUE(g.tc.visible("img_stat"));
    EXPECT_GT(g.tc.server().received("getUinfo").size(), reads) << "the player record is re-read";
}

TEST_F(BattleFinishTest, MissingEssenceGemsAndMedalCountAsNothingAndAShutChestBooksNothing) {
    auto& user = g.client().user();
    user.ug = 5;
    // The bag holds no key 21 and the answer names no boxitem, so the chest is only mentioned.
    // Zero experience and gold print no line either.
    finish(wonLog({0, 0}), "pve", {{"box", 31}});
    EXPECT_EQ(outcome(), "Victory\nDiscovered: Bronze Chest, but no Bronze Key at hand. Be prepared next time.\n\n");
    EXPECT_EQ(user.ug, 5);
    EXPECT_EQ(g.client().bagUI().getItemCount(31), 0);
}

TEST_F(BattleFinishTest, LossesRetreatsAndReplaysBookNothing) {
    struct Case {
        long long result;
        std::string type, line;
        bool stamp;
    };
    // The only case with a stamp runs first, so the ones after it also prove that img_stat is
    // hidden again. Results 0 and 1 read differently in a record, where the winner is named
    // instead of the player's victory or defeat.
    for (const Case& c : {Case{0, "pve", "Defeated\n\n", true}, Case{3, "pve", "Enemy Retreat\n\n", false},
                          Case{1, "record", "HeroVictory\n\n", false}, Case{0, "record", "WolfVictory\n\n", false},
                          Case{4, "record", "Time is up!\n\n", false}}) {
        g.client().user().ucoin = 0;
        json log = fightLog(1, c.result);
        finish(log, c.type);
        EXPECT_EQ(outcome(), c.line) << c.result << " " << c.type;
        EXPECT_EQ(g.tc.visible("img_stat"), c.stamp) << c.line;
        EXPECT_EQ(g.client().user().ucoin, 0) << c.line;
        for (int i = 0; i < 4; ++i) tick();  // the rest, so the next fight starts clean
    }
}

TEST_F(BattleFinishTest, ABossWinOnTheNewestMapMovesTheFarmingMapOnAndShowsTheHint) {
    struct Case {
        long long mapid, nowmid, mapAfter;
    };
    // Each case starts with umid 2. The farming map moves only from 2 to 3, where the fight was on
    // the map umid named. Map 1 stays because the player was farming an older map; map 4 differs
    // from umid too, and its successor 5 has no row in cfg_map.
    for (const Case& c : {Case{2, 3, 3}, Case{1, 3, 1}, Case{4, 5, 4}}) {
        auto& map = g.client().map();
        map.mapid = c.mapid;
        g.client().user().umid = 2;
        finish(fightLog(1), "pvb", {{"nowmid", c.nowmid}});
        EXPECT_EQ(map.mapid, c.mapAfter) << c.mapid << " -> " << c.nowmid;
        EXPECT_EQ(g.client().user().umid, c.nowmid) << "umid follows a higher nowmid";
        EXPECT_TRUE(g.tc.visible("btn_tips"));
        if (c.mapid == 2) {
            EXPECT_EQ(g.tc.text("lbl_map"), "Map 3");
            g.tc.tap("btn_tips");
            EXPECT_FALSE(g.tc.visible("btn_tips"));
            EXPECT_EQ(testing_support::alertTitle(g.tc), "Hint");
            EXPECT_EQ(testing_support::alertText(g.tc),
                      "You have defeatedBOSS of the map, and you can proceed to the next map now!\n");
        }
        for (int i = 0; i < 4; ++i) tick();
    }
}

// Experience that reaches the next level says so in the log, ahead of the
// fight's outcome, while the player is below the level cap.
TEST_F(BattleFinishTest, ExperienceThatReachesTheNextLevelSaysSoInTheLogBelowTheCap) {
    struct Case {
        long long ulv, uexp;
        const char* line;  // the block before the outcome, or null for none
    };
    // With 12 experience gained and 100 needed, 90 reaches 102 and levels up while 50 stops at 62.
    // The third case would also reach 102, but level 120 equals maxulv.
    const Case cases[] = {{10, 90, "You've reached Lv.11\n"}, {10, 50, nullptr}, {120, 90, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ulv);
        auto& user = g.client().user();
        user.ulv = c.ulv;
        user.maxulv = 120;
        user.uexp = c.uexp;
        user.ulvExpMax = 100;
        finish(wonLog({12}));
        ASSERT_GE(b->richtextlist.size(), 3u);
        // Without a level-up some other block may stand here, so the null cases check only that
        // the message is absent.
        const std::string before = plainText(b->richtextlist[b->richtextlist.size() - 3]);
        if (c.line)
            EXPECT_EQ(before, c.line);
        else
            EXPECT_EQ(before.find("You've reached"), std::string::npos) << before;
        for (int i = 0; i < 4; ++i) tick();
    }
}

TEST_F(BattleFinishTest, AnArenaFightAlwaysLowersTheChallengesLeft) {
    g.client().user().pvp = 5;
    // Result 0 is a defeat, which shows that the count drops without a win.
    finish(fightLog(1, 0), "pvp");
    EXPECT_EQ(g.client().user().pvp, 4);
}

}  // namespace
