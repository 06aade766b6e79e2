// The shop against the stand-in server as a process, with the real curl
// client and SQLite store: the main page's shop button opens the daily shop,
// one offer is bought from its tile and another from the item popup its
// picture opens, and each purchase leaves the grid and is paid for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/ItemDetail.h"
#include "src/UI/DialogManager.h"
#include "src/UI/ShopUI.h"
#include "tests/e2e/LiveGame.h"

namespace {

using namespace e2e;

class ShopEndToEnd : public LiveGame {
protected:
    game::ShopUI& shop() { return *client_->gameUI().findScreen<game::ShopUI>(); }
    std::vector<engine::NodePtr> tiles() {
        const auto& list = shop().ui.scrollView("list_item_1")->getChildren();
        return {list.begin(), list.end()};
    }
    static std::string read(const engine::NodePtr& tile, const char* name) {
        auto l = std::dynamic_pointer_cast<engine::ui::Text>(game::ui_(tile, name));
        return l ? l->getString() : "(none)";
    }
    // The tile that offers this item, or null.
    engine::NodePtr tileNamed(const std::string& name) {
        for (const auto& t : tiles())
            if (read(t, "lbl_name") == name) return t;
        return nullptr;
    }
};

TEST_F(ShopEndToEnd, APlayerBuysAnOfferFromItsTileAndAnotherFromItsPopup) {
    enter("veteran", 400001);
    auto& user = client_->user();
    auto& bag = client_->bagUI();
    client_->dialogManager().closeAllDialog();

    tap("btn_shop");
    ASSERT_EQ(client_->gameUI().getCurUIName(), "shopUI");
    ASSERT_TRUE(runUntil([&] { return tiles().size() == 7; })) << logText();
    EXPECT_EQ(shop().ui.label("lbm_lv")->getString(), "Level: 50");
    EXPECT_EQ(shop().ui.label("lbl_rate")->getString(), "100%");

    // From the tile: the Gold Key, at a tenth of its price in a VIP slot, for 24 gems.
    const double gems = user.ug;
    auto key = tileNamed("Gold Key");
    ASSERT_TRUE(key);
    EXPECT_EQ(read(key, "txt_cost"), "24");
    tapAt(game::ui_(key, "btn_buy"));
    ASSERT_TRUE(runUntil([&] { return bag.getItemCount(23) == 1; })) << logText();
    auto sent = received("buyEquip");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["param"], json::array({2318924}));
    EXPECT_EQ(user.ug, gems - 24);
    EXPECT_EQ(shop().ui.label("lbm_ug")->getString(), std::to_string(static_cast<long long>(gems - 24)));
    EXPECT_EQ(tiles().size(), 6u);
    EXPECT_FALSE(tileNamed("Gold Key"));
    ASSERT_TRUE(runUntil([&] { return shop().ui.label("lbl_rate")->getString() == "119%"; })) << "the rate turns";

    // From the popup: the Medal Potion's picture, then its buy button.
    auto potion = tileNamed("Medal Potion");
    ASSERT_TRUE(potion);
    tapAt(game::ui_(potion, "item"));
    auto* detail = client_->dialogManager().findDialog<game::ItemDetail>();
    ASSERT_TRUE(detail && detail->isShown());
    EXPECT_EQ(detail->eid, 6111022);
    const long long potions = bag.getItemCount(61);
    tap("btn_buy");
    EXPECT_FALSE(detail->isShown()) << "the popup closes at once";
    ASSERT_TRUE(runUntil([&] { return bag.getItemCount(61) == potions + 1; })) << logText();
    sent = received("buyEquip");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["param"], json::array({6111022}));
    EXPECT_EQ(user.ug, gems - 24 - 50);
    EXPECT_EQ(tiles().size(), 5u);
    EXPECT_FALSE(tileNamed("Medal Potion"));
    EXPECT_EQ(shop().n, 2);
    ASSERT_TRUE(runUntil([&] { return shop().ui.label("lbl_rate")->getString() == "136%"; }));
}

}  // namespace
