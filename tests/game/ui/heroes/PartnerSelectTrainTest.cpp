// Special cultivation as the player sees it: the growths' bars against the
// cap of the player's level, paid locks, a batch replayed, then compared,
// accepted or discarded, and the rest of the batch continued.
#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "src/Json.h"
#include "src/Model/Cultivation.h"
#include "src/UI/Dialog/PartnerEnforceBatch.h"
#include "src/UI/Dialog/PartnerSelectTrain.h"
#include "tests/game/ui/heroes/HeroDialogsFixture.h"
#include "tests/support/Legibility.h"

namespace {

using herotest::json;
using testing_support::floatingTexts;

// The outer 1 belongs to the transport and the inner 1 grants the request; a refusal carries 0 and
// a text in the inner array, as in the last test.
json growths(const json& five) { return json::array({1, json::array({1, five})}); }

struct Special : herotest::HeroDialogs {
    // Dereferences the lookup unchecked, so it may be called only after open() has created the
    // dialog.
    game::PartnerSelectTrain& train() { return *dialogs.findDialog<game::PartnerSelectTrain>(); }
    // The growths must be on the server before the taps, because the dialog reads them while it
    // opens. Their order is power, agility, intelligence, endurance, magic.
    void open(const json& current) {
        g.tc.server().replace("getoldzhuanjing", growths(current));
        tap("btn_enforce");
        tap("btn_Expertise");
    }
    std::shared_ptr<engine::ui::LoadingBar> bar(const std::string& name) {
        return train().ui.loadingBar(name);
    }
};

TEST_F(Special, BarsFollowTheCapOfTheLevel) {
    user.ulv = 25;
    open(json::array({0.36, 0.37, 0.9, 0, 0.2}));
    EXPECT_EQ(text("lbl_money"), "Special Cultivation: 25000 gold");
    EXPECT_EQ(text("lbl_diamond"), "Each lock costs 20 Gems.");
    // 0.36 of 0.6 is 60 %: the short style; 0.37 the long one.
    EXPECT_TRUE(bar("ProgressBar_power_1")->isVisible());
    // Two bars exist for one growth and exactly one shows. 0.37 of 0.6 is about 61.7 %, just past
    // the 60 % that still takes the short one.
    EXPECT_FALSE(bar("ProgressBar_power")->isVisible());
    EXPECT_FLOAT_EQ(bar("ProgressBar_power_1")->getPercent(), 60);
    EXPECT_TRUE(bar("ProgressBar_agility")->isVisible());
    EXPECT_EQ(text("lbl_agility"), "0.37/0.6");
    // Above the cap: a full bar, the true value.
    EXPECT_FLOAT_EQ(bar("ProgressBar_intelligence")->getPercent(), 100);
    EXPECT_EQ(text("lbl_intelligence"), "0.9/0.6");
    EXPECT_EQ(text("lbl1_power"), "Each 100 STR provides 36 PH.RESIS.");
    // The factor differs by growth: 0.37 gives 55.5 here (times 150), while 0.36 of power gives 36
    // (times 100).
    EXPECT_EQ(text("lbl1_agility"), "Each 100 DEX provide 55.5 CRI.");
    EXPECT_EQ(text("lbl1_magic"), "Provides a Lv.25 Hero with 100 MP.");

    // Caps of 24, 30, and a level gained while the dialog is cached.
    for (auto [level, cap] : {std::pair{24LL, "0.5"}, {30LL, "0.7"}, {100LL, "2.1"}}) {
        // The cap rises by 0.1 every five levels: 24 gives 0.5, 25 gives 0.6, 30 gives 0.7.
        // Comparing the printed text keeps binary rounding out of the check.
        EXPECT_EQ(game::numText(game::growthCap(level)), cap) << level;
    }
    tap("btn_close");
    user.ulv = 30;
    // The reopened dialog must read the level again. At 30 the cost goes from 25000 to 30000 and
    // the cap from 0.6 to 0.7, with the growths unchanged.
    tap("btn_Expertise");
    EXPECT_EQ(text("lbl_money"), "Special Cultivation: 30000 gold");
    EXPECT_EQ(text("lbl_agility"), "0.37/0.7");
}

TEST_F(Special, LockedGrowthsCostGemsAndAreNotCompared) {
    user.ulv = 25;
    open(json::array({0.3, 0.3, 0.3, 0.3, 0.3}));
    // Locks the first, third and fifth growth, so agility and endurance stay free. Three locks at
    // 20 gems make the 60 gems expected below.
    for (const char* box : {"checkbox_power", "checkbox_intelligence", "checkbox_magic"}) tap(box);
    tap("btn_train");
    // Locks bring up a question before the batch dialog; the next test has no lock and gets there
    // without it.
    ASSERT_TRUE(testing_support::alertText(g.tc));
    tap("btn_yes");
    auto& batch = *dialogs.findDialog<game::PartnerEnforceBatch>();
    ASSERT_TRUE(batch.isShown());
    EXPECT_EQ(text("lb_cost"), "Each cultivation costs 25000 gold and 60 gems.");
    EXPECT_EQ(text("lb_5"), "MP improved.");
    EXPECT_FALSE(batch.ui.checkBox("checkBox_1")->isEnabled()) << "a locked growth is no filter";
    EXPECT_TRUE(batch.ui.checkBox("checkBox_2")->isEnabled());
    EXPECT_FALSE(batch.ui.checkBox("checkBox_5")->isEnabled());
    tap("checkBox_2");
    // One gem short of the 60 for a single run, so the refusal is tested right at the edge.
    user.ug = 59;
    tap("btn_1");
    EXPECT_EQ(floatingTexts(g.tc).back(), "Not enough Gems!");
    user.ug = 60;
    // The granted reply holds the list of results, each with five growths, and then the number of
    // runs left, here 0.
    g.tc.server().replyOnly("skillzhuanjingTen",
                            json::array({1, json::array({1, json::array({json::array({0.3, 0.5, 0.3, 0.1, 0.3})}), 0})}));
    tap("btn_1");
    // Hero id, five flags with 0 for a locked growth, the ticked filter as text, then the number
    // of runs.
    EXPECT_EQ(lastParam("skillzhuanjingTen"), json::array({2001, 0, 1, 0, 1, 0, "2", 1}));
    EXPECT_DOUBLE_EQ(user.ug, 0);
    EXPECT_DOUBLE_EQ(user.ucoin, 1000000 - 25000);
    // The refusal above may still be in this list, so the two charges are read from its end: gold
    // first, then gems.
    auto texts = floatingTexts(g.tc);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "-Gold*25000");
    EXPECT_EQ(texts.back(), "-gem*60");

    // The replay takes half a second for each result, and this batch has one.
    g.tc.advance(0.5);
    settle();
    // The two free growths that changed are compared; the locked ones are not.
    EXPECT_EQ(text("lbl_agility"), "0.3->0.5");
    // A loss is shown with the same arrow as a gain; the red image marks it instead of the green
    // one.
    EXPECT_EQ(text("lbl_endurance"), "0.3->0.1");
    EXPECT_EQ(text("lbl_power"), "0.3/0.6");
    auto green = train().ui.image("Image_green_agility");
    EXPECT_TRUE(green->isVisible());
    EXPECT_FLOAT_EQ(green->getContentSize().width, 280);
    EXPECT_TRUE(train().ui.image("Image_red_endurance")->isVisible());
    EXPECT_EQ(text("lb_1"), "The 1 cultivation");
    testing_support::shot(g.tc, "special-cultivation-offer");
    EXPECT_TRUE(enabled("btn_accept"));
    EXPECT_TRUE(enabled("btn_close"));

    // Accept, then the read after it redraws; no runs left: ready.
    g.tc.server().replyOnly("comfirmzhuanjing", json::array({1, json::array({1})}));
    // 0.1234 would give 123.4 HP, so the label below can read 123 only if the value is made whole.
    g.tc.server().replace("getoldzhuanjing", growths(json::array({0.3, 0.5, 0.3, 0.1234, 0.3})));
    tap("btn_accept");
    // Index 1 is agility: the accepted result has to reach the hero's record as well as the label.
    EXPECT_DOUBLE_EQ(heroes.findPartner(2001)->oldzhuanjingProps[1], 0.5);
    EXPECT_EQ(text("lbl_agility"), "0.5/0.6");
    EXPECT_EQ(text("lbl1_endurance"), "Each 100 STA provides 123 HP.") << "made whole after an accept";
    EXPECT_TRUE(g.tc.visible("btn_train"));
    EXPECT_FALSE(train().ui.image("Image_green_agility")->isVisible());
}

TEST_F(Special, TheRestOfABatchAndARefusedRead) {
    user.ulv = 25;
    user.ucoin = 2000000;
    open(json::array({0.1, 0.1, 0.1, 0.1, 0.1}));
    train().num = 1;
    tap("btn_train");
    tap("checkBox_5");
    // Of 50 runs 40 are left, so the label counts 10 although just two results are sent. The
    // second one comes as comma-separated text.
    g.tc.server().replyOnly(
        "skillzhuanjingTen",
        json::array({1, json::array({1, json::array({json::array({0.2, 0.1, 0.1, 0.1, 0.1}), "0.3,0.1,0.1,0.1,0.1"}), 40})}));
    tap("btn_50");
    g.tc.advance(0.5);
    EXPECT_EQ(text("lb_1"), "In Progress......");
    // After half a second the first result is on show: 0.2 reads as 20. The final 0.3 has not been
    // reached yet.
    EXPECT_EQ(text("lbl1_power"), "Each 100 STR provides 20 Physical RESIS.");
    // Neither accept nor close may work while the replay runs, since the offer is not complete.
    EXPECT_FALSE(enabled("btn_accept"));
    EXPECT_FALSE(enabled("btn_close"));
    g.tc.advance(0.5);
    settle();
    EXPECT_EQ(text("lb_1"), "The 10 cultivation");
    // The comparison runs from the old 0.1 to the last result; the 0.2 in between leaves no trace.
    EXPECT_EQ(text("lbl_power"), "0.1->0.3") << "a result may come as text";

    // Discard continues the rest, uncharged.
    const double gold = user.ucoin;
    g.tc.server().replyOnly("skillzhuanjingTen",
                            json::array({1, json::array({1, json::array({json::array({0.1, 0.1, 0.1, 0.1, 0.4})}), 0})}));
    tap("btn_return");
    EXPECT_EQ(sent("comfirmzhuanjing"), 0u);
    // The 40 runs left go out as the new count, with the five growths still free and the filter
    // still 5.
    EXPECT_EQ(lastParam("skillzhuanjingTen"), json::array({2001, 1, 1, 1, 1, 1, "5", 40}));
    EXPECT_DOUBLE_EQ(user.ucoin, gold);

    // The read after the replay is refused: discard and close open again.
    g.tc.server().replace("getoldzhuanjing", json::array({1, json::array({0, "Try later"})}));
    g.tc.advance(0.5);
    settle();
    EXPECT_EQ(floatingTexts(g.tc).back(), "Try later");
    EXPECT_TRUE(enabled("btn_return"));
    EXPECT_TRUE(enabled("btn_close"));
    // A refused read must not leave the dialog stuck, yet accept stays off.
    EXPECT_FALSE(enabled("btn_accept"));
    // With the read granted again, a discard with no runs left brings the train button back.
    g.tc.server().replace("getoldzhuanjing", growths(json::array({0.1, 0.1, 0.1, 0.1, 0.1})));
    tap("btn_return");
    EXPECT_TRUE(g.tc.visible("btn_train")) << "no runs left";
}

}  // namespace
