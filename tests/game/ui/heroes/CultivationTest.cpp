// Cultivation of a hero as the player sees it: gold batches through the
// batch dialog, replayed a result each half second, the rest of a batch the
// server stopped early continued without a further charge; the gem kinds
// behind their confirmation (once a run of the client) and VIP gates.
#include <gtest/gtest.h>

#include "src/UI/Dialog/PartnerEnforce.h"
#include "src/UI/Dialog/PartnerEnforceBatch.h"
#include "src/UI/Dialog/PartnerEntryEnforce.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "tests/game/ui/heroes/HeroDialogsFixture.h"
#include "tests/support/Legibility.h"

namespace {

using herotest::json;
using testing_support::alertText;
using testing_support::floatingTexts;

// Plays the cultivation dialogs by tapping named buttons against scripted server replies, then
// reads back labels, request parameters and the user's gold or gems. A reply nests a status inside
// an outer array: 1 brings results and the number of runs left, 0 brings a refusal text. Each
// result is a string of attribute|value pairs, such as "1|7,2|4". Replies must be queued before
// the tap that sends the request, and the clock is then advanced half a second per result to reach
// the offer.
json batch(const json& results, long long left) { return json::array({1, json::array({1, results, left})}); }

struct Cultivation : herotest::HeroDialogs {
    void openCultivation() {
        tap("btn_enforce");
        tap("btn_public");
        // A failed ASSERT returns from this helper only, so the calling test would still run on.
        ASSERT_TRUE(dialogs.findDialog<game::PartnerEnforce>()->isShown());
    }
    // Attribute k shown with a bonus: base + growth x 30 + bonus.
    void startBatch(long long n, const json& reply) {
        // The two ticked boxes go out as the filter "2|4". The count picks the button by name, so
        // it must be one the dialog has, such as 1 or 10.
        tap("btn_enforce_1");
        tap("checkBox_2");
        tap("checkBox_4");
        g.tc.server().replyOnly("upPartnerTen", reply);
        tap(fmt::format("btn_{}", n));
    }
};

TEST_F(Cultivation, ABatchStoppedEarlyReplaysOffersAndContinuesUncharged) {
    openCultivation();
    // Aldric's STR: 20 + 3 x 30 + 2 accepted.
    EXPECT_EQ(text("lbl_1"), "112");
    EXPECT_EQ(text("lbl_coin_cost"), "Gold*15000");
    // Three results and 7 left make up the 10 runs asked for. STR without a bonus is 112 - 2 =
    // 110, so "1|1" shows as 111( -1) and "1|7" as 117( +5).
    startBatch(10, batch({"1|1,2|4,3|1,4|3", "1|5,2|2,3|1,4|3", "1|7,2|4,3|0,4|3"}, 7));
    EXPECT_EQ(lastParam("upPartnerTen"), json::array({2001, "2|4", 10}));
    // 30 * 500 is the 15000 of the cost label, and ten runs make 150000, taken in full although
    // only three results came back.
    EXPECT_DOUBLE_EQ(user.ucoin, 1000000 - 30 * 500 * 10) << "the whole batch, once";
    EXPECT_EQ(floatingTexts(g.tc).back(), "-Gold*150000");
    EXPECT_FALSE(dialogs.findDialog<game::PartnerEnforceBatch>()->isShown());

    EXPECT_EQ(text("lbl_num"), "In Progress......");
    g.tc.advance(0.5);
    EXPECT_EQ(text("lbl_1_new"), "111( -1)");
    EXPECT_EQ(text("lbl_2_new"), "44") << "equal: the plain value";
    // The offer stays locked while results are still being replayed; it opens with the last one, a
    // second later.
    EXPECT_FALSE(enabled("btn_accept"));
    g.tc.advance(1.0);
    EXPECT_EQ(text("lbl_1_new"), "117( +5)");
    EXPECT_EQ(text("lbl_num"), "The 3 cultivation");
    EXPECT_TRUE(enabled("btn_accept"));
    EXPECT_TRUE(enabled("btn_cancel"));
    EXPECT_TRUE(g.tc.visible("lbl_1_new_1"));
    EXPECT_FALSE(enabled("btn_close")) << "the batch is not finished";
    testing_support::shot(g.tc, "cultivation-offer");

    // Accept: the offer becomes the accepted bonus, then the rest of the batch.
    g.tc.server().replyOnly("comfirmPartner", json::array({1, json::array({1})}));
    // Both replies are queued before the single tap, because a confirmed accept goes straight on
    // to request the remaining runs.
    g.tc.server().replyOnly("upPartnerTen", batch({"1|1,2|4,3|1,4|3", "1|2,2|4,3|1,4|3"}, 5));
    tap("btn_accept");
    EXPECT_EQ(lastParam("comfirmPartner"), json::array({2001}));
    EXPECT_EQ(game::propValue(heroes.findPartner(2001)->oldProps, 1), 7);
    EXPECT_EQ(text("lbl_1"), "117");
    // The count sent is the 7 left over, not the original 10.
    EXPECT_EQ(lastParam("upPartnerTen"), json::array({2001, "2|4", 7}));
    EXPECT_DOUBLE_EQ(user.ucoin, 1000000 - 150000) << "continuing costs nothing";
    g.tc.advance(1.0);
    // The number counts over the whole batch: 10 runs less the 5 still left.
    EXPECT_EQ(text("lbl_num"), "The 5 cultivation");

    // Cancel: nothing sent but the rest, which now runs to its end.
    g.tc.server().replyOnly("upPartnerTen", batch({"1|1,2|4,3|1,4|3"}, 0));
    tap("btn_cancel");
    EXPECT_EQ(sent("comfirmPartner"), 1u);
    EXPECT_EQ(lastParam("upPartnerTen"), json::array({2001, "2|4", 5}));
    g.tc.advance(0.5);
    EXPECT_EQ(text("lbl_num"), "The 10 cultivation");
    // With no runs left, cancel only closes the offer. The three requests stay those for 10, 7 and
    // 5 runs.
    tap("btn_cancel");
    EXPECT_EQ(sent("upPartnerTen"), 3u);
    EXPECT_TRUE(g.tc.visible("panel_before"));
    EXPECT_FALSE(g.tc.visible("panel_after"));
    EXPECT_TRUE(enabled("btn_close"));
    EXPECT_EQ(game::propValue(heroes.findPartner(2001)->oldProps, 1), 7) << "cancel keeps the accepted bonus";
}

TEST_F(Cultivation, RefusalsAndOddRepliesLeaveAWayOut) {
    openCultivation();
    // A refused confirmation keeps the offer.
    startBatch(1, batch({"1|9"}, 0));
    g.tc.advance(0.5);
    // The inner 0 marks a refusal and its text becomes the toast, so the accepted bonus stays at
    // 2.
    g.tc.server().replyOnly("comfirmPartner", json::array({1, json::array({0, "Busy"})}));
    tap("btn_accept");
    EXPECT_EQ(floatingTexts(g.tc).back(), "Busy");
    EXPECT_EQ(game::propValue(heroes.findPartner(2001)->oldProps, 1), 2);
    EXPECT_TRUE(enabled("btn_accept"));
    // Any other result accepts.
    g.tc.server().replyOnly("comfirmPartner", json::array({1, json::array({7})}));
    tap("btn_accept");
    EXPECT_EQ(game::propValue(heroes.findPartner(2001)->oldProps, 1), 9);
    EXPECT_TRUE(g.tc.visible("panel_before"));

    // A refused continuation enables close; closing drops the runs left.
    startBatch(10, batch({"1|3"}, 9));
    g.tc.advance(0.5);
    g.tc.server().replyOnly("upPartnerTen", json::array({1, json::array({0, "Server busy"})}));
    // Cancel answers the offer first and then asks for the 9 runs left; it is this second step
    // that is refused.
    tap("btn_cancel");
    EXPECT_EQ(floatingTexts(g.tc).back(), "Server busy");
    EXPECT_TRUE(enabled("btn_close"));
    EXPECT_TRUE(enabled("btn_accept")) << "asking again stays possible";
    tap("btn_accept");
    EXPECT_EQ(sent("comfirmPartner"), 2u) << "the offer was answered: only the rest is asked for";
    EXPECT_EQ(lastParam("upPartnerTen"), json::array({2001, "2|4", 9}));
    // Counted after the last request, so that closing and showing the dialog again must add none.
    const std::size_t before = sent("upPartnerTen");
    tap("btn_close");
    EXPECT_EQ(dialogs.findDialog<game::PartnerEnforce>()->left, 0);
    tap("btn_public");
    EXPECT_TRUE(g.tc.visible("panel_before")) << "a new showing starts ready";
    EXPECT_EQ(sent("upPartnerTen"), before);

    // An empty result list makes no offer; a batch of bad results none either.
    for (const json& reply : {batch(json::array(), 3), batch("nonsense", -4), json::array({1, json::array({1})})}) {
        // The replies are an empty list with 3 runs left, a string in place of the list with a
        // negative count, and a status with nothing after it. Each must end at the ready panel,
        // even where runs are said to be left.
        startBatch(10, reply);
        g.tc.advance(1.0);
        EXPECT_TRUE(g.tc.visible("panel_before")) << reply.dump();
        EXPECT_TRUE(enabled("btn_close")) << reply.dump();
    }
}

TEST_F(Cultivation, TheBatchDialogChecksGoldAndAFilter) {
    openCultivation();
    tap("btn_enforce_1");
    EXPECT_EQ(text("lb_cost"), "Each cultivation costs 15000 gold.");
    EXPECT_EQ(text("lb_5"), "raise total stats.");
    tap("btn_10");
    EXPECT_EQ(floatingTexts(g.tc).back(), "Please select Filter condition(s).");
    tap("checkBox_5");
    // One gold short of the 150000 for ten runs, yet plenty for the single run at 15000, so btn_1
    // below does reach the server.
    user.ucoin = 30 * 500 * 10 - 1;
    tap("btn_10");
    EXPECT_EQ(floatingTexts(g.tc).back(), "Require more golds!");
    EXPECT_EQ(sent("upPartnerTen"), 0u);
    g.tc.server().replyOnly("upPartnerTen", json::array({1, json::array({0, "No"})}));
    tap("btn_1");
    EXPECT_EQ(floatingTexts(g.tc).back(), "No");
    // Gold is taken on a successful reply and not on the tap, and the refused dialog stays open
    // for another try.
    EXPECT_DOUBLE_EQ(user.ucoin, 30 * 500 * 10 - 1) << "a refusal charges nothing";
    EXPECT_TRUE(dialogs.findDialog<game::PartnerEnforceBatch>()->isShown());
}

TEST_F(Cultivation, GemKindsAskOnceARunThenGateByVip) {
    openCultivation();
    tap("btn_enforce_3");
    ASSERT_TRUE(alertText(g.tc));
    EXPECT_EQ(*alertText(g.tc),
              "Advanced cultivation costs 20 Gems, Premium 60 Gems, Deluxe 200 Gems. This cultivation costs 60 Gems, "
              "sure to continue?");
    // VIP 1 is below both gates, and the level is checked only after the confirmation, so the
    // question appears even to a player who will be turned away.
    user.vip = 1;
    tap("btn_yes");
    EXPECT_EQ(floatingTexts(g.tc).back(), "VIP 5 Required");
    tap("btn_enforce_2");
    EXPECT_FALSE(alertText(g.tc)) << "asked once";
    EXPECT_EQ(floatingTexts(g.tc).back(), "VIP 2 Required");
    EXPECT_EQ(sent("upPartner"), 0u);

    // Once a run of the client: leaving and re-entering the game keeps the answer.
    g.tc.tap("btn_close");
    g.client().dialogManager().closeAllDialog();
    game::PartnerEnforce& dialog = *dialogs.findDialog<game::PartnerEnforce>();
    // Drops the dialog's tree as well, so the remembered answer cannot come from widgets that
    // stayed alive.
    dialog.releaseTree();
    user.vip = 8;
    dialogs.showDialog<game::PartnerEnforce>();
    settle();
    // A single cultivation answers with one result string in place of a list, and no count of runs
    // left.
    g.tc.server().replyOnly("upPartner", json::array({1, json::array({1, "1|6,2|4,3|1,4|3"})}));
    tap("btn_enforce_4");
    EXPECT_FALSE(alertText(g.tc));
    EXPECT_EQ(lastParam("upPartner"), json::array({2001, 4}));
    EXPECT_EQ(floatingTexts(g.tc).back(), "Gem - 200");
    EXPECT_DOUBLE_EQ(user.ug, 800);
    // 110 without a bonus plus 6 gives 116, which is 4 above the accepted 2.
    EXPECT_EQ(text("lbl_1_new"), "116( +4)");
    EXPECT_TRUE(enabled("btn_close")) << "a single offer may be left";
    tap("btn_cancel");
    EXPECT_TRUE(g.tc.visible("panel_before"));
}

TEST_F(Cultivation, SpecialCultivationOpensFromLevel25) {
    // 24 and 25 sit on either side of the gate, which shows that level 25 itself is enough.
    user.ulv = 24;
    tap("btn_enforce");
    EXPECT_EQ(text("lbl_name"), "lv.24  Aldric");
    EXPECT_EQ(text("main_prop"), "Main Attribute: STR");
    EXPECT_EQ(text("lbl_job"), "Class:Warrior");
    tap("btn_Expertise");
    EXPECT_EQ(floatingTexts(g.tc).back(), "Unlocks at Lv.25");
    user.ulv = 25;
    tap("btn_Expertise");
    // The request for the hero is the sign that the gate let the tap through.
    EXPECT_EQ(lastParam("getoldzhuanjing"), json::array({2001}));
}

}  // namespace
