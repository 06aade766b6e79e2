// The bag against the stand-in server as a process, with the real curl
// client and SQLite store: the bottom bar opens it, a gear sold from its
// detail leaves the store and brings its gold, and a gear found through the
// filter is enhanced one step.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Text.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/EquipDetail.h"
#include "src/UI/Dialog/EquipQianghua.h"
#include "src/UI/DialogManager.h"
#include "tests/e2e/LiveGame.h"

namespace {

using namespace e2e;

class BagEndToEnd : public LiveGame {
protected:
    std::string shown(const char* name) {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(find(name));
        return label ? label->getString() : std::string("(not shown)");
    }
};

TEST_F(BagEndToEnd, APlayerSellsAGearAndEnhancesAnother) {
    start("party");
    pressLogin();
    ASSERT_TRUE(runUntil([&] { return find("btn_accounts1") != nullptr; })) << logText();
    tap("btn_accounts1");
    expectSignedIn(200001);
    ASSERT_TRUE(runUntil([&] { return find("game_loading") == nullptr; })) << logText();
    client_->dialogManager().closeAllDialog();
    auto& user = client_->user();
    auto& bag = client_->bagUI();

    tap("btn_bag");
    ASSERT_EQ(client_->gameUI().getCurUIName(), "bagUI");
    const long long unworn = bag.bagNum;
    EXPECT_EQ(shown("bag_capacity"), fmt::format("{}/100", unworn));
    EXPECT_EQ(shown("lbl_filtername"), "All");

    // The tile in front is the last of the order: the plain white belt.
    tap("item_img");
    auto* detail = client_->dialogManager().findDialog<game::EquipDetail>();
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->equip.eid, 9010);
    const double gold = user.ucoin;
    tap("btn_sell");
    ASSERT_TRUE(runUntil([&] { return !user.userEquips.count(9010); })) << logText();
    auto sold = received("sellEquip");
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0]["param"], json::array({9010}));
    EXPECT_EQ(user.ucoin, gold + 1200);
    EXPECT_EQ(bag.bagNum, unworn - 1);
    EXPECT_EQ(shown("bag_capacity"), fmt::format("{}/100", unworn - 1));

    // The helmets: one, enhanced a step from its detail.
    tap("btn_filter");
    tap("btn_type_3");
    EXPECT_EQ(shown("lbl_filtername"), "Helm");
    EXPECT_EQ(shown("bag_capacity"), "1/100");
    tap("item_img");
    ASSERT_EQ(detail->equip.eid, 9013);
    tap("btn_up");
    auto* enhance = client_->dialogManager().findDialog<game::EquipQianghua>();
    ASSERT_NE(enhance, nullptr);
    EXPECT_EQ(shown("lbl_msg").rfind("Next Enhancement: Main Attr + ", 0), 0u) << shown("lbl_msg");
    const long long essence = bag.getItemCount(3);
    const long long cost = enhance->jinghuaCost;
    tap("btn_enforce");
    ASSERT_TRUE(runUntil([&] { return user.userEquips.at(9013).uplv == 1; })) << logText();
    auto up = received("upEquip");
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0]["param"], json::array({9013}));
    EXPECT_EQ(enhance->equip.uplv, 1);
    EXPECT_EQ(bag.getItemCount(3), std::max(0LL, essence - cost)) << "the essence shown is booked";
    tap("btn_close");
    EXPECT_EQ(client_->gameUI().getCurUIName(), "bagUI");
    EXPECT_EQ(shown("bag_capacity"), "1/100");
}

}  // namespace
