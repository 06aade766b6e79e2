// Skill mastery's runes as the player sees them: the draw's prices (free,
// 900, then 180 and 1500) and the eleven runes a ten-draw books, the fusion
// slots filled by grade and by hand with the bag conserved through slotting,
// returning and spending, the results, and the exchange rows.
#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Model/Rune.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/ItemSelect.h"
#include "src/UI/Dialog/SkillUpgrade.h"
#include "src/UI/DialogManager.h"
#include "tests/game/challenge/ChallengeTestUtil.h"

namespace {

using game::SkillUpgrade;
using json = nlohmann::json;
using Ids = std::vector<long long>;
using Texts = std::vector<std::string>;

// The leading 1 goes in front of a refusal as well: a refused draw is [1, [0, "Not enough
// gems."]], so what tells accepted from refused is the first number of the inner array.
json ok(json payload) { return json::array({1, std::move(payload)}); }

// A rune drawn twice stays two objects of count 1 and is not merged, so the number of entries is
// the number of runes. No ids give an empty array rather than null.
json entries(const Ids& ids) {
    json out = json::array();
    for (long long id : ids) out.push_back({{"itemid", id}, {"count", 1}});
    return out;
}

// The tests work out their expected counts from the bag, gems and learnt skills set here, so a
// change in SetUp moves numbers in several of them.
struct Runes : challengetest::ChallengeFixture {
    void SetUp() override {
        ChallengeFixture::SetUp();
        user().ujob = 1;
        user().ulv = 60;
        user().ug = 5000;
        // Three runes of grade 1, two of grade 2 and five of grade 5 cover the fills below; the
        // last digit of these ids is the grade.
        user().userItems = {{1011, 3}, {1012, 2}, {1021, 1}, {1015, 5}};
        // Skill 102 is left out on purpose: fusing a 1021 has to ask first, while the runes of 101
        // are fused without a question.
        user().allSkill = {101, 1032};
    }
    // The reply must be in place before the dialog is shown, because the dialog asks for it on
    // opening. After the status come the single draws bought, the ten-draws bought and the rune
    // pieces, so the default is a player who has drawn nothing and owns 40 pieces.
    SkillUpgrade& open(json info = json::array({1, 0, 0, 40})) {
        g.tc.server().replace("getFuwenInfo", ok(info));
        auto& d = c().dialogManager().showDialog<SkillUpgrade>();
        settle();
        return d;
    }
    void yes() {
        g.tc.tap("btn_yes");
        settle();
    }
    // A tap on this very widget, where several share its name.
    void tapOn(const engine::NodePtr& widget) {
        // The centre is taken in the widget's own space and turned into world space, so the tap
        // lands right wherever the row sits in its list.
        const engine::Size s = widget->getContentSize();
        g.tc.tapAt(widget->convertToWorldSpace({s.width / 2, s.height / 2}));
        settle();
    }
    // Counts the bag alone; a rune lying in a fusion slot is not in it.
    double count(long long id) { return static_cast<double>(c().bagUI().getItemCount(id)); }
    // Every rune the player owns, in the bag or in the slots.
    double owned(SkillUpgrade& d, long long id) {
        // Slotting and returning move a rune between the two terms, so the sum stays the same
        // until a fusion spends it.
        return count(id) + static_cast<double>(std::count(d.fuWenList.begin(), d.fuWenList.end(), id));
    }
};

// The gems run 5000, 5000 after the free draw, 4820 after 180, 3920 after 900 and 2420 after 1500,
// and stay there after the refusal. Each step relies on the ones before it.
TEST_F(Runes, TheFirstDrawsAreFreeAnd900ThenTheyCost180And1500) {
    open();
    EXPECT_EQ(text("lb_one"), "It is free.");
    EXPECT_EQ(text("lbm_ug1"), "0");
    EXPECT_EQ(text("lb_ten"), "First Draw (40% off): 900 Gems");
    EXPECT_EQ(text("lbm_ug2"), "900");

    // This reply stays in place for the paid draw as well, so two 1013 are in the bag before the
    // ten-draw begins.
    g.tc.server().replace("buyFuwenOnce", ok(json::array({1, entries({1013})})));
    g.tc.tap("btn_one");
    settle();
    EXPECT_EQ(testing_support::alertTitle(g.tc), "Draw");
    EXPECT_EQ(testing_support::alertText(g.tc), "It is free.");
    yes();
    EXPECT_EQ(user().ug, 5000) << "a free draw takes nothing";
    EXPECT_EQ(count(1013), 1);
    EXPECT_EQ(text("lbm_ug_cost"), "180");
    EXPECT_EQ(text("btn_again"), "More");
    // The button repeats the kind of draw just made: here a single one at 180, after the ten-draw
    // below another ten at 1500.
    g.tc.tap("btn_again");
    settle();
    EXPECT_EQ(testing_support::alertText(g.tc), "It costs 180 Gems.");
    yes();
    EXPECT_EQ(user().ug, 4820);

    // The first ten-draw takes 900 and books all eleven runes; the next 1500.
    Ids eleven = {1013, 1011, 1011, 1012, 1021, 1022, 1014, 1011, 1021, 1023, 1024};
    g.tc.server().replace("buyFuwenTen", ok(json::array({1, entries(eleven)})));
    // The results cover the offer, so the way to the ten-draw button leads back through Return.
    g.tc.tap("btn_return");
    settle();
    g.tc.tap("btn_ten");
    settle();
    EXPECT_EQ(testing_support::alertText(g.tc), "First Purchase (40% off): 900 Gems");
    yes();
    EXPECT_EQ(user().ug, 3920);
    // Three from SetUp and three among the eleven.
    EXPECT_EQ(count(1011), 6);
    EXPECT_EQ(count(1013), 3) << "the best rune is booked too";
    // The waits add up: runes are on the panel after 1 second, the best one is shown at 2.5 and is
    // gone again at 4.5.
    g.tc.advance(1);
    EXPECT_EQ(c().dialogManager().findDialog<SkillUpgrade>()->ui.layout("pnl_rune")->getChildren().size() > 0, true);
    g.tc.advance(1.5);
    EXPECT_TRUE(g.tc.visible("pnl_best"));
    // The name carries no grade, since a 1012 reads the same further down; the bag count above is
    // what proves that the 1013 arrived.
    EXPECT_EQ(text("lb_best"), "Cleave Rune");
    g.tc.advance(2);
    EXPECT_FALSE(g.tc.visible("pnl_best"));
    g.tc.tap("btn_again");
    settle();
    EXPECT_EQ(testing_support::alertText(g.tc), "It costs 1500 Gems. ");
    yes();
    EXPECT_EQ(user().ug, 2420);

    // A refusal books and charges nothing.
    g.tc.server().replace("buyFuwenTen", ok(json::array({0, "Not enough gems."})));
    g.tc.tap("btn_again");
    yes();
    EXPECT_EQ(user().ug, 2420);
    EXPECT_EQ(lastMessage(), "Not enough gems.");
}

// The bag is followed rune by rune: whatever enters a slot leaves the bag at once, and each way
// out of a slot other than a fusion puts it back.
TEST_F(Runes, FusionSlotsKeepTheBagWholeThroughFillReturnAndSpend) {
    auto& d = open();
    g.tc.tap("btn_big_2");
    settle();
    EXPECT_EQ(text("lb_ronghe"), "Success: 0%");

    // The server names the runes that fill the slots; the client then moves exactly those out of
    // the bag.
    g.tc.server().replace("getFuwenByLevel", ok(json::array({1, json::array({1012, 1012})})));
    g.tc.tap("btn_2");
    settle();
    EXPECT_EQ(count(1012), 0) << "both out of the bag";
    // Each rune adds 20 percent, so two give 40 and the three of the next fill 60.
    EXPECT_EQ(text("lb_ronghe"), "Success: 40%");
    EXPECT_EQ(text("lb_slot_1"), "Cleave");

    // Filling by grade 1 puts the two back before taking the new ones out.
    g.tc.server().replace("getFuwenByLevel", ok(json::array({1, json::array({1011, 1011, 1011})})));
    g.tc.tap("btn_1");
    settle();
    EXPECT_EQ(count(1012), 2);
    EXPECT_EQ(count(1011), 0);
    EXPECT_EQ(text("lb_ronghe"), "Success: 60%");
    EXPECT_EQ(d.ui.label("lb_ronghe")->getTextColor(), (engine::Color4B{0, 153, 255, 255}));

    // A slot tapped gives its rune back; the picker is limited to the slots' grade.
    g.tc.tap("img_2");
    settle();
    EXPECT_EQ(count(1011), 1);
    EXPECT_EQ(text("lb_ronghe"), "Success: 40%");
    g.tc.tap("img_2");
    settle();
    auto* picker = c().dialogManager().findDialog<game::ItemSelect>();
    ASSERT_TRUE(picker && picker->isShown());
    // With grade 1 runes in the other slots, 1012 fails by its grade. Item 61 ends in 1 like 1011
    // and is still turned away, so that digit alone does not let an item in.
    EXPECT_TRUE(picker->filterFunc(1011));
    EXPECT_FALSE(picker->filterFunc(1012));
    EXPECT_FALSE(picker->filterFunc(61));
    EXPECT_EQ(picker->itemList.front().itemid, 1011);
    // Each row of the picker has a button of this name, so the tap goes to the first row's own
    // widget and not by name.
    tapOn(picker->itemList.front().ui.widget("btn_select"));
    EXPECT_FALSE(picker->isShown());
    EXPECT_EQ(count(1011), 0);
    // The picked rune has filled the gap: three entries again, with no empty place between them.
    EXPECT_EQ(d.newFuWenList, (Ids{1011, 1011, 1011}));

    // A refused fusion keeps the slots; an answered one spends them, even
    // when a tab put them back into the bag meanwhile.
    g.tc.server().replace("upgradeFuwen1", ok(json::array({0, "Busy."})));
    g.tc.tap("btn_ronghe");
    settle();
    // The slots travel as one comma-joined text in a single parameter, not as a list of numbers.
    EXPECT_EQ(g.tc.server().received("upgradeFuwen1").back().param, json::array({"1011,1011,1011"}));
    EXPECT_EQ(owned(d, 1011), 3);
    EXPECT_EQ(d.newFuWenList.size(), 3u);

    // Holding the answer keeps the fusion in flight while the tab is tapped. Without it the slots
    // would be spent before the tab could return them, and the case would not arise.
    g.tc.server().hold("upgradeFuwen1");
    g.tc.server().replace("upgradeFuwen1", ok(json::array({1, entries({1012}), 55})));
    g.tc.tap("btn_ronghe");
    settle();
    g.tc.tap("btn_big_2");
    settle();
    EXPECT_EQ(count(1011), 3) << "the tab put them back";
    g.tc.server().release("upgradeFuwen1");
    settle();
    EXPECT_EQ(count(1011), 0) << "and the answer spent them";
    // Two from the earlier return and one from the fusion's reward; the third field of the reply
    // is the new total of pieces.
    EXPECT_EQ(count(1012), 3);
    EXPECT_EQ(d.skillPiece, 55);
    EXPECT_TRUE(g.tc.visible("pnl_success"));
    EXPECT_EQ(text("lb_success"), "Cleave Rune");
    // The result closes by itself after about two seconds and leaves empty slots behind.
    g.tc.advance(2.1);
    EXPECT_FALSE(g.tc.visible("pnl_success"));
    EXPECT_EQ(text("lb_ronghe"), "Success: 0%");
}

TEST_F(Runes, RedRunesBreakIntoPiecesAndClosingReturnsTheSlots) {
    auto& d = open();
    g.tc.tap("btn_big_2");
    settle();
    g.tc.tap("btn_ronghe");
    settle();
    EXPECT_EQ(lastMessage(), "Please input Runes before fusing.");
    // An accepted reply with an empty list is not a refusal; the client words its own message for
    // it.
    g.tc.server().replace("getFuwenByLevel", ok(json::array({1, json::array()})));
    g.tc.tap("btn_3");
    settle();
    EXPECT_EQ(lastMessage(), "You don't have such Rune.");

    g.tc.server().replace("getFuwenByLevel", ok(json::array({1, json::array({1015, 1015, 1015, 1015, 1015})})));
    g.tc.tap("btn_5");
    settle();
    // Grade 5 runes show the pieces they yield in place of a chance: 5 runes at 250 each make
    // 1250.
    EXPECT_EQ(text("lb_ronghe"), "Pieces Generated: 1250");
    EXPECT_EQ(count(1015), 0);
    g.tc.tap("btn_close2");
    settle();
    // The second half reopens the dialog and counts on a whole bag, so this return matters beyond
    // the check itself.
    EXPECT_EQ(count(1015), 5) << "closing puts them back";
    EXPECT_FALSE(d.isShown());

    // Not fused: the pieces panel; a rune of a skill not learnt asks first.
    open();
    g.tc.tap("btn_big_2");
    settle();
    g.tc.server().replace("getFuwenByLevel", ok(json::array({1, json::array({1021})})));
    g.tc.tap("btn_1");
    settle();
    EXPECT_EQ(text("lb_ronghe"), "Success: 20%");
    // A first number of 2 means not fused: the reward is then pieces, item 9, and the last field
    // is the new total, here the 40 from opening plus 12.
    g.tc.server().replace("upgradeFuwen1", ok(json::array({2, json::array({{{"itemid", 9}, {"count", 12}}}), 52})));
    g.tc.tap("btn_ronghe");
    settle();
    EXPECT_EQ(testing_support::alertTitle(g.tc), "Fuse") << "102 is not learnt";
    yes();
    EXPECT_EQ(text("lb_fail"), "You got: Rune Piece*12");
    // The rune is spent although the fusion failed.
    EXPECT_EQ(count(1021), 0);
    EXPECT_EQ(count(9), 12);
}

TEST_F(Runes, TheExchangeListsTheJobsRunesByUnlockLevelWithTheirCosts) {
    auto& d = open(json::array({1, 3, 2, 300}));
    // Item 9 in this reply is the price and is taken from the bag, while in a fusion's reply the
    // same item is a gain. Only the rune is named in the message.
    g.tc.server().replace("exchangeFuwen",
                        ok(json::array({1, json::array({{{"itemid", 9}, {"count", 200}}, {{"itemid", 1023}, {"count", 1}}}),
                                        100})));
    g.tc.tap("btn_big_3");
    settle();
    EXPECT_EQ(text("lb_pic"), "Rune Piece: 300");
    auto list = d.ui.listView("list_exchange_2");
    ASSERT_EQ(list->getItems().size(), 5u);
    // The widget names repeat in each row, so the lookup starts from one row of one list.
    auto label = [&](const char* l, std::size_t r, const char* name) {
        return testing_support::plainText(game::ui_(d.ui.listView(l)->getItem(r), name));
    };
    EXPECT_EQ(label("list_exchange_2", 0, "lb_skill"), "Cleave Rune");
    EXPECT_EQ(label("list_exchange_2", 0, "lb_cost"), "Costs 50 pieces.");
    g.tc.tap("btn_exchange_5");
    settle();
    EXPECT_EQ(label("list_exchange_5", 1, "lb_cost"), "Costs 2500 pieces.");
    g.tc.tap("btn_exchange_3");
    settle();
    // The bag's pieces and the label's are separate numbers. The bag goes from 250 to 50 by the
    // 200 of the reply; the label goes from 300 to 100 because the reply says 100.
    user().userItems[9] = 250;
    tapOn(game::ui_(d.ui.listView("list_exchange_3")->getItem(1), "btn_convert"));
    // The rune wanted is sent as a plain number, unlike the joined text of a fusion.
    EXPECT_EQ(g.tc.server().received("exchangeFuwen").back().param, json::array({1023}));
    EXPECT_EQ(count(9), 50);
    EXPECT_EQ(count(1023), 1);
    EXPECT_EQ(lastMessage(), "You got: Shield Bash Rune");
    EXPECT_EQ(text("lb_pic"), "Rune Piece: 100");
}

TEST_F(Runes, AFillAnsweredAfterTheTabWasLeftOrAStayEndedLeavesTheBagWhole) {
    auto& d = open();
    g.tc.tap("btn_big_2");
    settle();
    // The fill's answer comes once the draw tab is shown again: nothing moves.
    g.tc.server().hold("getFuwenByLevel");
    g.tc.server().replace("getFuwenByLevel", ok(json::array({1, json::array({1011, 1011})})));
    g.tc.tap("btn_1");
    settle();
    g.tc.tap("btn_big_1");
    settle();
    g.tc.server().release("getFuwenByLevel");
    settle();
    EXPECT_EQ(count(1011), 3);
    EXPECT_EQ(d.newFuWenList.size(), 0u);

    // Runes left in the slots when the stay ends are in the next stay's bag,
    // which the server sends: the next fuse tab does not add them again.
    g.tc.tap("btn_big_2");
    settle();
    g.tc.tap("btn_1");
    settle();
    EXPECT_EQ(count(1011), 1);
    // The stay ends with two runes still slotted, and the bag is then set to 3 as a new login
    // would. If the dialog remembered its slots, the next fuse tab would return them and the count
    // would be 5.
    c().dialogManager().closeAllDialog();
    d.releaseTree();
    user().userItems[1011] = 3;
    open();
    g.tc.tap("btn_big_2");
    settle();
    EXPECT_EQ(count(1011), 3);
    EXPECT_EQ(text("lb_ronghe"), "Success: 0%");
}

// Each tab as the player sees it, at the design size and on a squat screen:
// the offer, a ten-draw landed with its best rune, the slots, a result and
// the exchange rows.
TEST(RunePictures, EveryTabReadsAtBothSizes) {
    // There are no expectations here; the run leaves pictures to be looked at. Each size builds
    // its own client, since the size is fixed when the client is made.
    for (engine::Size size : {engine::Size{640, 960}, engine::Size{768, 1024}}) {
        SCOPED_TRACE(size.width);
        testing_support::InGame g(testing_support::TestClientOptions{.winSize = size});
        auto& c = g.client();
        c.configData().loadCfgData();
        c.user().ujob = 1;
        c.user().ulv = 60;
        c.user().userItems = {{1011, 3}};
        c.user().allSkill = {101};
        const std::string tag = std::to_string(static_cast<int>(size.width));
        auto settle = [&] {
            for (int i = 0; i < 4; ++i) g.tc.frame();
        };
        auto& server = g.tc.server();
        server.replace("getFuwenInfo", ok(json::array({1, 0, 0, 300})));
        c.dialogManager().showDialog<SkillUpgrade>();
        settle();
        testing_support::shot(g.tc, "runes-offer-" + tag);
        server.replace("buyFuwenTen", ok(json::array({1, entries({1013, 1011, 1012, 1021, 1022, 1014, 1011, 1023,
                                                                   1012, 1015, 1024})})));
        g.tc.tap("btn_ten");
        settle();
        g.tc.tap("btn_yes");
        // The 1.5 seconds catch the runes landing; one more second reaches the moment at which the
        // best rune is shown.
        g.tc.advance(1.5);
        testing_support::shot(g.tc, "runes-drawn-" + tag);
        g.tc.advance(1);
        testing_support::shot(g.tc, "runes-best-" + tag);
        g.tc.tap("btn_big_2");
        settle();
        server.replace("getFuwenByLevel", ok(json::array({1, json::array({1011, 1011, 1011})})));
        g.tc.tap("btn_1");
        settle();
        testing_support::shot(g.tc, "runes-slots-" + tag);
        server.replace("upgradeFuwen1", ok(json::array({1, entries({1013}), 40})));
        g.tc.tap("btn_ronghe");
        settle();
        testing_support::shot(g.tc, "runes-fused-" + tag);
        g.tc.tap("btn_big_3");
        settle();
        testing_support::shot(g.tc, "runes-exchange-" + tag);
    }
}

// Fixes the readers' rules apart from any screen: the numbers worked out from an id or a count,
// then replies of the wrong shape, then replies in their looser but accepted shapes.
TEST(RuneModel, IdsAndBadReplies) {
    // In both ids the icon takes the first digit and the last: 2034 gives 2 and 04, hence 1204,
    // and 4015 gives 1405. The digits between make no difference.
    EXPECT_EQ(game::runeIcon(2034), "res/skill/1204.png");
    EXPECT_EQ(game::runeIcon(4015), "res/skill/1405.png");
    EXPECT_EQ(game::runeGrade(3015), 5);
    EXPECT_EQ(game::fusionRate(0), 0);
    EXPECT_EQ(game::fusionRate(3), 60);
    // Nine runes would come to 180, so the chance is capped at 100.
    EXPECT_EQ(game::fusionRate(9), 100);
    EXPECT_EQ(game::exchangeCost(1), 0);
    EXPECT_EQ(game::exchangeCost(4), 750);

    // Whatever the server sends, a reader gives numbers and lists, never throws.
    const json bad[] = {json(), json("x"), json(7), json::object(), json::array(), json::array({1, "x", nullptr}),
                        json::array({1, json::array({nullptr, "a", json::object()}), "?", json::array()})};
    for (const json& payload : bad) {
        SCOPED_TRACE(payload.dump());
        const auto info = game::FuwenInfo::from(payload);
        EXPECT_EQ(info.buyTen, 0);
        EXPECT_EQ(info.pieces, 0);
        EXPECT_TRUE(game::RunesOfGrade::from(payload).runes.empty());
        const auto fusion = game::FusionReply::from(payload);
        EXPECT_EQ(fusion.pieces, 0);
        // Broken entries may be dropped or kept; a kept one must have id 0.
        for (const auto& entry : fusion.rewards) EXPECT_EQ(entry.itemid, 0);
        EXPECT_EQ(game::RuneEntries::from(payload).pieces, 0);
    }
    // Numbers may come as text, lists as objects keyed "1", "2", ...
    auto info = game::FuwenInfo::from(json::array({1, "2", nullptr, "40"}));
    EXPECT_EQ(info.buyOne, 2);
    EXPECT_EQ(info.buyTen, 0);
    EXPECT_EQ(info.pieces, 40);
    // The inner braces build a JSON object and not an array, because each pair starts with a text
    // key. The values are read in key order, and text and number give the same id.
    EXPECT_EQ(game::RunesOfGrade::from(json::array({1, {{"1", "1012"}, {"2", 1012}}})).runes, (Ids{1012, 1012}));
    const auto entries =
        game::RuneEntries::from(json::array({1, {{"1", {{"itemid", "1012"}, {"count", "2"}}}}, "15"})).entries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].itemid, 1012);
    EXPECT_EQ(entries[0].count, 2);
    EXPECT_EQ(game::FusionReply::from(json::array({"2", json::array(), 3})).result, 2);
}

}  // namespace
