// Enhancement as the player sees it: the next step's costs with the guild's
// discount and the essence held on the player record, red where short, the
// request sent regardless, success booked from the shown prices, refusal,
// and the level-25 end.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "src/ConfigData.h"
#include "src/UI/BagUI.h"
#include "src/UI/ClubMember.h"
#include "src/UI/Dialog/EquipQianghua.h"
#include "tests/game/challenge/ChallengeTestUtil.h"

namespace {

using game::EquipQianghua;
using game::GearRecord;
using json = nlohmann::json;

// The one gear id used throughout: record() builds it, open() stores it and the server's answers
// refer to it. Opening a second time therefore replaces the stored record instead of adding
// another gear.
constexpr long long kEid = 8801;

// Gives the player known gold and essence and two templates of its own, so that the expected
// prices don't hang on the rows of the loaded table.
struct Enhance : challengetest::ChallengeFixture {
    void SetUp() override {
        ChallengeFixture::SetUp();
        auto& cfg = c().configData();
        // Main-hand templates of levels 30 and 120.
        for (long long lv : {30, 120}) {
            // Indexing creates the row, which gives ids 990030 and 990120; the tests pass these as
            // ceid.
            game::EquipRow& row = cfg.cfg_equip[990000 + lv];
            row.eid = 990000 + lv;
            row.lv = lv;
            row.etype = 1;
        }
        user().ucoin = 100000;
        user().userItems[3] = 50;
        // Essence on the player record adds to the item count, so it is zeroed to make the owned
        // amount exactly 50.
        user().s1 = 0;
    }
    // Serves both as the gear put into the bag and as the server's answer after a success. Only
    // the template and the enhancement level vary; lv stays 30 even with the level-120 template.
    json record(long long ceid, long long uplv) {
        return {{"eid", kEid},  {"ceid", ceid}, {"etype", 1},    {"lv", 30}, {"star", 4},
                {"uplv", uplv}, {"p1", 10},     {"p1value", 70}, {"p2", 11}, {"p2value", 130}};
    }
    EquipQianghua& open(long long ceid, long long uplv) {
        c().bagUI().addEquipToBag(GearRecord::from(record(ceid, uplv)), false);
        auto& d = c().dialogManager().showDialog<EquipQianghua>(c().user().userEquips.at(kEid));
        settle();
        return d;
    }
    bool white(const char* label) { return rgb(label) == std::array<int, 3>{255, 255, 255}; }
    bool red(const char* label) { return rgb(label) == std::array<int, 3>{255, 0, 0}; }
    std::array<int, 3> rgb(const char* label) {
        auto c4 = c().dialogManager().dialog<EquipQianghua>().ui.label(label)->getTextColor();
        return {c4.r, c4.g, c4.b};
    }
    // Gives the player a guild whose seventh skill, index 6, points at a made-up row with the
    // given value. The guild is read from the ClubMember screen, so that screen is created here
    // even though it is never shown.
    void guildSkill7(double svalue) {
        game::ClubSkillRow& row = c().configData().cfg_club_skill[799];
        row.sid = 799;
        row.svalue = svalue;
        game::ClubRecord club;
        club.cskill[6] = 799;
        c().gameUI().initUI<game::ClubMember>().myclub = club;
    }
};

TEST_F(Enhance, TheNextStepsCostsAndGain) {
    auto& d = open(990030, 0);
    // In both steps checked here the gold is 2000 times the essence: 39 gives 78000, and 12829
    // gives 25658000.
    EXPECT_EQ(d.jinghuaCost, 39);
    EXPECT_EQ(d.coinCost, 78000);
    EXPECT_EQ(text("lbl_msg"), "Next Enhancement: Main Attr + 10%");
    EXPECT_EQ(text("lbl_coin"), "Gold Required: 78000 (Owned: 100000)");
    EXPECT_EQ(text("lbl_jinghua"), "Essence Required: 39 (Owned: 50)");
    EXPECT_EQ(text("lb_top"), "");
    EXPECT_TRUE(white("lbl_coin"));
    shot("enhance");

    auto& high = open(990120, 24);
    EXPECT_EQ(high.jinghuaCost, 12829);
    EXPECT_EQ(high.coinCost, 25658000);
    EXPECT_EQ(text("lbl_msg"), "Next Enhancement: Main Attr + 30%");
    // Short of both: red, and the tap still asks the server.
    EXPECT_TRUE(red("lbl_coin"));
    EXPECT_TRUE(red("lbl_jinghua"));
    g.tc.server().reply("upEquip", json::array({1, json::array({0, "Not enough essence."})}));
    g.tc.tap("btn_enforce");
    settle();
    EXPECT_EQ(sent("upEquip"), 1u);
    EXPECT_EQ(g.tc.server().received("upEquip").back().param, json::array({kEid}));
    EXPECT_EQ(lastMessage(), "Failed: Not enough essence.");
    // A refusal books nothing: gold and enhancement level stay as they were.
    EXPECT_EQ(user().ucoin, 100000);
    EXPECT_EQ(user().userEquips.at(kEid).uplv, 24);
}

TEST_F(Enhance, TheGuildSkillLowersTheGold) {
    guildSkill7(500);
    // A skill value of 500 takes off 5 percent, so it counts in ten-thousandths: 78000 less 3900
    // is 74100.
    EXPECT_EQ(open(990030, 0).coinCost, 74100);
}

TEST_F(Enhance, EssenceCountsThePlayerRecordsShare) {
    // 9 held as an item and 30 on the player record make exactly the 39 required. The white label
    // shows that having just enough is not being short.
    user().userItems[3] = 9;
    user().s1 = 30;
    open(990030, 0);
    EXPECT_EQ(text("lbl_jinghua"), "Essence Required: 39 (Owned: 39)");
    EXPECT_TRUE(white("lbl_jinghua"));
}

// The answer brings the new record but no prices, so the amounts taken are those the dialog had
// worked out for step 24. They must be booked before it moves on to step 25, where no cost is left
// to show.
TEST_F(Enhance, ASuccessBooksTheShownPricesAndMovesToTheNextStep) {
    user().ucoin = 30000000;
    user().userItems[3] = 20000;
    auto& d = open(990120, 24);
    json next = record(990120, 25);
    g.tc.server().reply("upEquip", json::array({1, json::array({1, next})}));
    // Emptied so that the exact list compared below holds only what this tap produced.
    clearMessages();
    g.tc.tap("btn_enforce");
    settle();
    EXPECT_EQ(user().ucoin, 30000000 - 25658000);
    EXPECT_EQ(user().userItems[3], 20000 - 12829);
    EXPECT_EQ(user().userEquips.at(kEid).uplv, 25);
    EXPECT_EQ(d.equip.uplv, 25);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Completed!", "Gold-25658000", "Essence-12829"}));
    EXPECT_EQ(text("lbl_msg"), "");
    EXPECT_EQ(text("lbl_coin"), "");
    EXPECT_EQ(text("lbl_jinghua"), "");
    EXPECT_EQ(text("lb_top"), "Cannot enhance further!");
    EXPECT_GE(sent("getUinfo"), 1u);

    // At 25 a tap only says so.
    clearMessages();
    g.tc.tap("btn_enforce");
    settle();
    // Still the one request from before: at the last level the tap stops in the client.
    EXPECT_EQ(sent("upEquip"), 1u);
    EXPECT_EQ(lastMessage(), "Cannot enhance further!");
}

TEST_F(Enhance, ClosingOverTheBagRedrawsIt) {
    c().gameUI().switchTo("bagUI");
    open(990030, 0);
    // Set by hand to stand for a change made while the dialog was open. With the bag as the
    // current screen, closing must redraw it, which the cleared flag shows.
    c().bagUI().setNeedRefresh();
    g.tc.tap("btn_close");
    settle();
    EXPECT_FALSE(c().bagUI().needRefresh);
    EXPECT_FALSE(visible("btn_enforce"));
}

}  // namespace
