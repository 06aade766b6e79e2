// The item popup's buying side: the three kinds of offer, each bought for the
// parent it was opened from, with this test's own parent in the shop's role.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/ItemDetail.h"
#include "src/UI/ShopParent.h"
#include "tests/game/challenge/ChallengeTestUtil.h"

namespace {

using json = nlohmann::json;

// A parent that counts what the popup asks of it; its labels are the ones
// named in `labels` (a market without money labels names none).
struct TestShop : game::ShopParent {
    // Gives every label the text "-" at first, so a test can tell a label the popup has written
    // from one it left alone. Names that are not listed simply do not exist under the root.
    explicit TestShop(const std::vector<std::string>& labels) {
        auto root = engine::ui::Layout::create();
        for (const std::string& name : labels) {
            auto l = engine::ui::Text::create("-");
            l->setName(name);
            root->addChild(l);
        }
        pui = game::UiDelegate(root);
    }
    void draw() override { ++draws; }
    void drawSct() override { ++drawScts; }
    void refreshShop() override { ++refreshes; }
    void showNewRate() override { ++rates; }
    void getShopItem() override { ++fetches; }
    // The shop's answer to how many offers remain after drawing. At 0 the popup asks for a
    // refresh, so tests set tiles to steer that branch.
    std::size_t itemlist1ChildCount() const override { return tiles; }
    game::UiDelegate& shopUi() override { return pui; }
    std::string label(const char* name) {
        auto l = std::dynamic_pointer_cast<engine::ui::Text>(pui.find(name));
        return l ? l->getString() : "<none>";
    }

    game::UiDelegate pui;
    int draws = 0, drawScts = 0, refreshes = 0, rates = 0, fetches = 0;
    std::size_t tiles = 3;
};

struct ItemShop : challengetest::ChallengeFixture {
    TestShop shop{{"lbm_coin", "lbm_ug", "lbm_lv", "bmf_vip", "lbl_honor"}};
    // The balances are set after the base fixture so that the expected sums start from known
    // values: 5000 gold and 300 gems.
    void SetUp() override {
        ChallengeFixture::SetUp();
        user().ucoin = 5000;
        user().ug = 300;
        user().ulv = 42;
        user().vip = 3;
    }
    bool popupShown() {
        auto shown = c().dialogManager().getVisibleDialogs();
        return std::find(shown.begin(), shown.end(), "ItemDetail") != shown.end();
    }
    // Puts the payload into the delivered envelope with its leading 1. The payload's own first
    // element then tells what was bought, or 0 for a refusal. It must be called before buy(),
    // which sends the request.
    void answer(const std::string& func, const json& payload) { g.tc.server().replace(func, json::array({1, payload})); }
    void buy() {
        g.tc.tap("btn_buy");
        settle();
    }
    // Opens a daily offer of item 21 for 35. A buytype of 1 is paid in gold and 2 in gems, and
    // cheap selects the discount badge.
    game::ItemDetail& daily(long long goodsId, long long cheap = 8, long long buytype = 2) {
        auto& d = game::ItemDetail::openShop(c(), shop, 21, goodsId, 3, 3, cheap, 35, buytype);
        settle();
        return d;
    }
};

TEST_F(ItemShop, ADailyOfferShowsItsPriceAndBadgeAndOnlyTheBuyButton) {
    struct Case {
        long long cheap, buytype;
        bool badge;
        const char* badgeImage;
        const char* icon;
    };
    // The values 8, 5 and 1 each have their own badge picture, and 0 hides the badge. The currency
    // icon depends on buytype alone, so it changes independently of the badge.
    const Case cases[] = {{8, 2, true, "res/ui/images/img_208.png", "res/ui/icon/icon_02.png"},
                          {5, 1, true, "res/ui/images/img_209.png", "res/ui/icon/icon_01.png"},
                          {1, 2, true, "res/ui/images/img_210.png", "res/ui/icon/icon_02.png"},
                          {0, 1, false, "", "res/ui/icon/icon_01.png"}};
    for (const Case& k : cases) {
        auto& d = daily(2130523, k.cheap, k.buytype);
        EXPECT_EQ(text("txt_cost"), "35");
        EXPECT_TRUE(visible("label") && visible("icon_cost") && visible("txt_cost")) << k.cheap;
        EXPECT_FALSE(d.ui.label("lb_cost")->isVisible());
        EXPECT_EQ(d.ui.image("icon_cost")->getTexturePath(), k.icon);
        EXPECT_EQ(d.ui.image("img_cheap")->isVisible(), k.badge) << k.cheap;
        if (k.badge) {
            EXPECT_EQ(d.ui.image("img_cheap")->getTexturePath(), k.badgeImage);
        }
        EXPECT_TRUE(visible("btn_buy"));
        // The popup also serves items already owned, so the buttons for using, combining or
        // closing must be gone when it sells something.
        for (const char* b : {"btn_gem", "btn_one", "btn_ten", "btn_use", "btn_build", "btn_close1"})
            EXPECT_FALSE(d.ui.button(b)->isVisible()) << b;
        d.close();
    }
}

TEST_F(ItemShop, ADailyItemBoughtIsBookedAndWrittenBackToItsParent) {
    daily(2130523);
    // A leading 2 means an item was bought, described by its count, price and currency.
    answer("buyEquip", json::array({2, {{"itemid", 21}, {"count", 3}, {"price", 35}, {"buytype", 2}}}));
    buy();
    EXPECT_FALSE(popupShown()) << "the popup closes at once";
    ASSERT_EQ(sent("buyEquip"), 1u);
    EXPECT_EQ(g.tc.server().received("buyEquip")[0].param, json::array({2130523}));
    EXPECT_EQ(lastMessage(), "You got: Bronze Key*3");
    EXPECT_EQ(c().bagUI().getItemCount(21), 3);
    // The price is taken from the gems alone, 300 - 35, and the gold stays as it was.
    EXPECT_EQ(user().ug, 265);
    EXPECT_EQ(user().ucoin, 5000);
    // The popup writes the purchase into the parent's own list before the parent draws again,
    // which lets the shop drop the sold offer.
    EXPECT_EQ(shop.buys, std::vector<long long>({2130523}));
    EXPECT_EQ(shop.draws, 1);
    EXPECT_EQ(shop.refreshes, 0) << "offers are left";
    EXPECT_EQ(shop.n, 1);
    EXPECT_EQ(shop.rates, 1);
    EXPECT_EQ(shop.label("lbm_coin"), "5000");
    EXPECT_EQ(shop.label("lbm_ug"), "265");
    EXPECT_EQ(shop.label("lbm_lv"), "Level: 42");
    EXPECT_EQ(shop.label("bmf_vip"), "V3");

    // Paid in gold: the price leaves the gold.
    daily(2130513, 8, 1);
    // The reply charges 1200 while the popup showed 35. The gold falls to 3800, so the amount
    // booked is the one in the reply.
    answer("buyEquip", json::array({2, {{"itemid", 21}, {"count", 3}, {"price", 1200}, {"buytype", 1}}}));
    buy();
    EXPECT_EQ(user().ucoin, 3800);
    EXPECT_EQ(shop.label("lbm_coin"), "3800");
}

TEST_F(ItemShop, TheLastDailyOfferMakesTheShopFetchAgain) {
    // With no offers left the shop has to load new ones. With the default of 3 tiles, the same
    // purchase causes no refresh.
    shop.tiles = 0;  // draw() left no tile
    daily(2130523);
    answer("buyEquip", json::array({2, {{"itemid", 21}, {"count", 3}, {"price", 35}, {"buytype", 2}}}));
    buy();
    EXPECT_EQ(shop.refreshes, 1);
}

TEST_F(ItemShop, AGearBoughtIsASuccessTooWithoutTheRate) {
    daily(23107225);
    const json gear = {{"eid", 777001}, {"ceid", 10101}, {"etype", 1}, {"lv", 10}, {"star", 4}};
    // A copy of the recorded user record with one striking gold value, so its arrival in the
    // wallet cannot be a coincidence.
    json uinfo = recorded("getUinfo")[1][2];
    uinfo["ucoin"] = 123456;
    // A leading 1 means gear, followed by the gear itself and the whole user record. The balances
    // then come from that record and no price is subtracted.
    answer("buyEquip", json::array({1, gear, uinfo}));
    buy();
    EXPECT_TRUE(user().userEquips.count(777001)) << "stored as new gear";
    EXPECT_EQ(user().ucoin, 123456) << "the record of [3] applied";
    EXPECT_EQ(shop.buys, std::vector<long long>({23107225}));
    EXPECT_EQ(shop.draws, 1);
    EXPECT_EQ(shop.n, 0);
    EXPECT_EQ(shop.rates, 0);
}

TEST_F(ItemShop, ARefusedPurchaseShowsTheServersTextAndChangesNothing) {
    daily(2130523);
    answer("buyEquip", json::array({0, "Sold out."}));
    buy();
    EXPECT_EQ(lastMessage(), "Sold out.");
    // A refusal must leave the parent alone too, or the shop would remove an offer that is still
    // for sale.
    EXPECT_TRUE(shop.buys.empty());
    EXPECT_EQ(shop.draws, 0);
    EXPECT_EQ(user().ug, 300);
}

TEST_F(ItemShop, ASecretRecordIsBoughtOnceForAParentWithOrWithoutLabels) {
    // With no labels to find, writing the balances after the purchase has to pass over them
    // without failing.
    TestShop market{std::vector<std::string>{}};  // a market without money labels
    // The record is shared between parent and popup. Marking it as bought in the popup is
    // therefore visible to the parent at once, with no copying back.
    auto record = std::make_shared<game::SecretShopRecord>(game::SecretShopRecord::from(
        {{"index", 7}, {"itemid", 12}, {"num", 2}, {"frame", 3}, {"ctype", 3}, {"cnum", 400}, {"buy", 0}, {"rate", 5}}));
    auto& d = game::ItemDetail::openSecret(c(), market, record);
    settle();
    // This currency has no icon, so its name appears as text in lb_cost and the icon is hidden.
    // Daily offers do the opposite.
    EXPECT_EQ(text("lb_cost"), "Smelt Pts");
    EXPECT_EQ(text("txt_cost"), "400");
    EXPECT_FALSE(d.ui.image("icon_cost")->isVisible());
    EXPECT_TRUE(visible("btn_buy"));

    answer("buyEquipNew", json::array({1, json::array({json{{"itemid", 12}, {"count", 2}}}), recorded("getUinfo")[1][2]}));
    buy();
    ASSERT_EQ(sent("buyEquipNew"), 1u);
    // The 7 is the record's index. The shop is asked by position here, not by item id.
    EXPECT_EQ(g.tc.server().received("buyEquipNew")[0].param, json::array({2, 7}));
    EXPECT_EQ(lastMessage(), "You've bought 2 Jewel Bag.");
    EXPECT_EQ(c().bagUI().getItemCount(12), 2);
    EXPECT_EQ(record->buy, 1) << "the parent's own record is marked";
    ASSERT_EQ(market.buysct.size(), 1u);
    // Compares pointers, so an equal copy of the record would not pass.
    EXPECT_EQ(market.buysct[0], record);
    EXPECT_EQ(market.drawScts, 1);

    // Shown again, the bought record offers no purchase.
    game::ItemDetail::openSecret(c(), market, record);
    settle();
    // The reference from the first opening still works because the same popup is shown again. This
    // time buy is 1, so the sold label takes the place of the button.
    EXPECT_FALSE(d.ui.button("btn_buy")->isVisible());
    EXPECT_TRUE(visible("lb_buy"));
}

TEST_F(ItemShop, TheSixthHonourPurchaseFetchesANewBatch) {
    // Item 7 is the honour currency here, and the stock covers all six purchases: 1000 - 6 * 100 =
    // 400.
    user().userItems[7] = 1000;
    for (long long bought = 1; bought <= 6; ++bought) {
        // Each round buys a different offer, 1200001 to 1200006, so no purchase repeats one
        // already made.
        const long long goodsId = 1200000 + bought;
        game::ItemDetail::openHonor(c(), shop, nullptr, goodsId);
        settle();
        EXPECT_EQ(text("lbl_title"), "Item");
        answer("buyHonorShop", json::array({1, {{"itemid", 12}, {"count", 1}, {"price", 100}, {"buyeid", goodsId}}}));
        buy();
        EXPECT_EQ(g.tc.server().received("buyHonorShop").back().param, json::array({goodsId}));
        // The count must stay at 0 for five purchases and rise to 1 on the sixth, which shows that
        // the fetch comes neither early nor twice.
        EXPECT_EQ(shop.fetches, bought == 6 ? 1 : 0) << bought;
    }
    EXPECT_EQ(lastMessage(), "You got: Jewel Bag*1");
    EXPECT_EQ(c().bagUI().getItemCount(12), 6);
    EXPECT_EQ(c().bagUI().getItemCount(7), 400);
    EXPECT_EQ(shop.label("lbl_honor"), "400");
    // The shop is redrawn after each purchase, including the sixth, where the fetch comes in
    // addition.
    EXPECT_EQ(shop.draws, 6);
}

}  // namespace
