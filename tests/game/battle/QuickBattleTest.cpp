/*
 * Runs the quick combat button from the tap to its outcome against scripted server replies. ask()
 * sets the VIP level and the purchases already made, then opens the confirmation; buy() goes on to
 * confirm it and lets the answer arrive, so a reply has to be queued before buy() is called. The
 * tests check the price and the uses left, the report of a successful purchase, and where each
 * refusal leads. A purchase runs beside the normal fight loop, so battleState is checked as well,
 * to show that the loop was not disturbed.
 */
#include <filesystem>
#include <fstream>

#include "src/ConfigData.h"
#include "src/UI/Dialog/Charge.h"
#include "src/UI/Dialog/InfoDialogBattleOffline.h"
#include "src/UI/DialogManager.h"
#include "src/UI/Map.h"
#include "src/User.h"
#include "tests/game/battle/BattleTestUtil.h"

using namespace battletest;
using testing_support::alertText;
using testing_support::alertTitle;

namespace {

struct QuickBattleTest : BattleFixture {
    void SetUp() override {
        BattleFixture::SetUp();
        auto& vip = g.client().configData().cfg_vip;
        vip.clear();
        // The uses per day are 2 plus the VIP level: 2 at VIP0, 5 at VIP3, 17 at VIP15. The
        // numbers in the expected texts below are derived from this rule, and there is no row
        // above 15.
        for (long long v = 0; v <= 15; ++v) vip[v] = game::VipRow{.vip = v, .quickpve = 2 + v};
        // This map id is the parameter that the pvequick request must carry.
        g.client().map().mapid = 4;
        g.client().user().ulvExpMax = 1e9;
    }
    // Both values are written again on each call, so a case does not depend on what an earlier
    // purchase or player read left behind.
    void ask(long long vip, long long bought) {
        g.client().user().vip = vip;
        g.client().user().pvequick = bought;
        g.tc.tap("button_quick_battle");
    }
    // Asks, confirms and lets the next queued reply arrive.
    void buy(long long vip = 3) {
        // The purchase count is always 1 here, which leaves uses at VIP3 and VIP15 alike. A
        // refusal in these tests therefore comes from the queued reply, not from the client's own
        // count.
        ask(vip, 1);
        g.tc.tap("btn_yes");
        settle();
    }
    bool chargeShown() {
        auto* c = g.client().dialogManager().findDialog<game::Charge>();
        return c && c->isShown();
    }
};

TEST_F(QuickBattleTest, TheAskShowsThePriceOfTheLadderAndTheUsesLeftOfTheVipRow) {
    struct Case {
        long long vip, bought;
        std::string text;
    };
    // The uses left are the row's quickpve minus the purchases made: 5 - 2 = 3 at VIP3 and 17 - 15
    // = 2 at VIP15. The price depends on the purchases alone, so 15 and 16 both cost 400 whatever
    // the VIP level.
    const std::vector<Case> cases = {
        {0, 0, "30 gems, sure to continue?(You are VIP0. You can buy 2 more times."},
        {3, 2, "50 gems, sure to continue?(You are VIP3. You can buy 3 more times."},
        {15, 15, "400 gems, sure to continue?(You are VIP15. You can buy 2 more times."},
        {0, 16, "400 gems, sure to continue?(You are VIP0. You can buy -14 more times."},
    };
    for (const auto& c : cases) {
        ask(c.vip, c.bought);
        EXPECT_EQ(alertTitle(g.tc), "Quick");
        EXPECT_EQ(alertText(g.tc), "Quick Combat for 2 hours will cost" + c.text + " Reset at 06:00 a.m.)");
        g.tc.tap("btn_cancel");
    }
    // These points sit around the steps of the ladder: 90 gems still hold at 5 purchases, 150
    // start at 6, and 14 is the last count before the 400 of the cases above.
    for (auto [bought, price] : {std::pair{1, 50}, {5, 90}, {6, 150}, {14, 250}})
        EXPECT_EQ(game::BattleUI::quickPrice(bought), price) << bought;
    // Without settling first, a request still on its way would be missed by the count.
    settle();
    EXPECT_EQ(sent("pvequick"), 0u) << "Cancel sends nothing";
}

TEST_F(QuickBattleTest, APurchaseOpensTheReportLeavesTheFightInPlayAndReReadsThePlayer) {
    g.tc.server().reply("pve", fightEnvelope(fightLog(5)));
    b->startNextBattle();
    settle();
    ASSERT_EQ(b->battleState, "playing");
    // Earlier steps may have read the player already, so only the increase by one is checked.
    const std::size_t reads = g.tc.server().received("getUinfo").size();
    g.tc.server().reply("pvequick", json{1,
                                         {1,
                                          {{"type", "pvequick"},
                                           {"log", {{"offlinetime", 7200}, {"battletime", 200}, {"win", 150}}},
                                           {"boxs", json::array()},
                                           {"stat", {40, 1, 2, 3, 4}}}}});
    buy();
    ASSERT_EQ(sent("pvequick"), 1u);
    EXPECT_EQ(g.tc.server().received("pvequick")[0].param, json::array({4}));
    auto* report = g.client().dialogManager().findDialog<game::InfoDialogBattleOffline>();
    ASSERT_TRUE(report && report->isShown());
    EXPECT_EQ(g.tc.text("lbl_title"), "Quick Combat Report");
    EXPECT_EQ(g.tc.server().received("getUinfo").size(), reads + 1);
    EXPECT_EQ(b->battleState, "playing") << "the loop goes on";
    // The purchase reply has its own type, "pvequick"; storing it as the current fight would
    // change this value. Its stat array is taken over all the same, as the next check shows.
    EXPECT_EQ(b->fight.type, "pve") << "the fight in play keeps its reply";
    EXPECT_EQ(b->battleStatisticsData, json({40, 1, 2, 3, 4}));
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_EQ(b->battleState, "rest");
}

// A fault while the report is handled goes to the command link's guard and so
// to the error trap: the fight in play neither shows "Combat Error" nor rests.
TEST_F(QuickBattleTest, AFaultWhileTheReportIsHandledLeavesTheFightInPlayAlone) {
    g.tc.server().reply("pve", fightEnvelope(fightLog(5)));
    b->startNextBattle();
    settle();
    ASSERT_EQ(b->battleState, "playing");
    // An update brought a report layout that lacks the report's widgets.
    const auto dir = g.tc.writableDir() / "download/res/ui";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the cache is purged. Without the purge an already loaded layout could be
    // used instead of this one.
    std::ofstream(dir / "dialog-info.json") << R"({"type": "Layout", "name": "dialog_info", "size": [640, 960]})";
    g.tc.engine().layouts().purgeCache();
    g.tc.server().reply("logreport", json::array({1, json::array({1})}));
    g.tc.server().reply("pvequick", json{1, {1, {{"type", "pvequick"}, {"log", {{"win", 1}}}}}});
    buy();
    ASSERT_EQ(sent("pvequick"), 1u);
    EXPECT_TRUE(g.tc.logged("ERROR: ")) << "the error trap has it";
    EXPECT_NE(lastMessage(g), "Combat Error");
    EXPECT_EQ(b->battleState, "playing");
    // The five ticks that end the fight in the previous test must end it here too, so the fault
    // cost the loop nothing.
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_EQ(b->battleState, "rest");
    EXPECT_EQ(lastBlock().find("An error occurs during the combat"), std::string::npos) << lastBlock();
}

TEST_F(QuickBattleTest, RefusalsLeadToChargeOrAtTheTopVipToAOneButtonAlert) {
    // One code is used up per buy(), in this order: 1 at VIP3, 1 at VIP15, then 2 and 7 at VIP3.
    // Code 1 means that no uses are left, code 2 too few gems.
    for (long long code : {1, 1, 2, 7}) g.tc.server().reply("pvequick", json{1, {0, code}});
    buy(3);
    EXPECT_EQ(alertTitle(g.tc), "No more chances");
    // The 5 and 6 come from the rows of VIP3 and VIP4. At VIP15 there is no next row, so the
    // second line is missing there.
    EXPECT_EQ(alertText(g.tc),
              "You areVIP3, and you can use Quick Combat5 times.(consumed)\n"
              "Next levelVIP4, and you can use Quick Combat6times");
    EXPECT_EQ(g.tc.text("btn_yes"), "Charge");
    g.tc.tap("btn_yes");
    EXPECT_TRUE(chargeShown());
    // Close the charge dialog, or the next chargeShown() would still see this one.
    g.client().dialogManager().closeAllDialog();

    buy(15);
    EXPECT_EQ(alertTitle(g.tc), "No Quick Combat Left");
    EXPECT_EQ(alertText(g.tc), "You areVIP15, and you can use Quick Combat17 times.(consumed)\n");
    EXPECT_FALSE(g.tc.visible("btn_yes"));
    g.tc.tap("btn_close");
    EXPECT_FALSE(chargeShown()) << "nothing to buy at the top level";

    buy();
    EXPECT_EQ(alertTitle(g.tc), "Not enough Gems!");
    EXPECT_EQ(alertText(g.tc), "Not enough Gems! Buy now!");
    g.tc.tap("btn_yes");
    EXPECT_TRUE(chargeShown());
    g.client().dialogManager().closeAllDialog();

    buy();
    EXPECT_EQ(alertText(g.tc), std::nullopt) << "another code shows nothing";
    EXPECT_EQ(b->battleState, "") << "no refusal touches the loop";
}

}  // namespace
