// Forging with smelt points as the player sees it, opened from a forge parent
// of the test's own and from the smelting dialog: the costs of the three tabs
// with and without the smithy, the artifact tab's free forgings and gem price,
// the refresh question, forging a gear and an item, and what goes back to the parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/EquipRonglian.h"
#include "src/UI/Dialog/EquipRonglianDazao.h"
#include "src/UI/Dialog/ForgeParent.h"
#include "src/UI/Manor.h"
#include "src/UI/UICommon.h"
#include "tests/game/challenge/ChallengeTestUtil.h"

namespace {

using json = nlohmann::json;
using game::EquipRonglianDazao;

// A forge parent such as the smithy: it only counts what it is asked.
struct TestParent : game::ForgeParent {
    int redraws = 0;
    int closes = 0;
    void refreshFrogePoint() override { ++redraws; }
    void close() override { ++closes; }
};

struct Forging : challengetest::ChallengeFixture {
    TestParent parent;

    void SetUp() override {
        ChallengeFixture::SetUp();
        c().bagUI().onBag(recorded("getBag")[1]);
        parent.forgeInfo = info(recorded("getForgeInfonew"));
    }
    static game::ForgeInfo info(const json& envelope) { return game::ForgeInfo::from(envelope[1][1]); }
    EquipRonglianDazao& open() {
        auto& d = c().dialogManager().showDialog<EquipRonglianDazao>(static_cast<game::ForgeParent&>(parent));
        settle();
        return d;
    }
    void tab(int i) {
        g.tc.tap(fmt::format("btn_{}", i));
        settle();
    }
    void setSmithy(long long level) {
        setSmithyRecord(json{{"build1", 12}, {"build2", level}});
    }
    void setSmithyRecord(const json& record) {
        c().gameUI().findScreen<game::Manor>()->buildInfo = game::ManorBuildRecord::from(record);
    }
    engine::Color3B costColour() {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(g.tc.find("lbl_ronglian"));
        auto c4 = label->getTextColor();
        return {c4.r, c4.g, c4.b};
    }
};

TEST_F(Forging, TheSmithyLowersEachTabsCost) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        long long costs[3];
    };
    const Case cases[] = {
        {"no manor record", [] {}, {1000, 3000, 20000}},
        {"smithy 0", [&] { setSmithy(0); }, {1000, 3000, 20000}},
        {"smithy 10", [&] { setSmithy(10); }, {700, 2100, 14000}},
        {"smithy as text", [&] { setSmithyRecord(json{{"build2", "5"}}); },
         {850, 2550, 17000}},
    };
    for (const Case& k : cases) {
        k.setup();
        auto& d = open();
        for (int i = 1; i <= 3; ++i) {
            tab(i);
            EXPECT_EQ(d.cost(i), k.costs[i - 1]) << k.what << ", tab " << i;
            EXPECT_EQ(text("lbl_ronglian"), fmt::format("Smelting Pts Required: {} (Owned: 2600)", k.costs[i - 1]))
                << k.what << ", tab " << i;
        }
        d.close();
    }
    // Short of points the line is red, and the forge is sent all the same.
    open();
    tab(3);
    EXPECT_EQ(costColour(), game::UICommon::Red);
    tab(1);
    EXPECT_EQ(costColour(), game::UICommon::Green);
}

TEST_F(Forging, TheArtifactTabForgesTwiceFreeThenAsksItsGemPrice) {
    g.tc.server().replace("dazaoForgeEquip2", json{1, {0, "Too few points."}});
    struct Case {
        long long dz3;
        const char* line;
        const char* question;  // "" when none is asked
    };
    const Case cases[] = {
        {0, "Free Chances: 2", ""},
        {1, "Free Chances: 1", ""},
        {2, "Cost: 50 Gem", "No more free chances. Any following forging costs 50 gems, sure to continue?"},
        {7, "Cost: 200 Gem", "No more free chances. Any following forging costs 200 gems, sure to continue?"},
    };
    std::size_t forges = 0;
    for (const Case& k : cases) {
        parent.forgeInfo->dz3 = k.dz3;
        auto& d = open();
        EXPECT_FALSE(g.tc.visible("lbl_sprite")) << k.dz3;
        tab(3);
        EXPECT_EQ(text("lbl_sprite"), k.line) << k.dz3;
        g.tc.tap("btn_dazao");
        settle();
        if (*k.question) {
            EXPECT_EQ(alertTitle(g.tc), "Confirm") << k.dz3;
            EXPECT_EQ(alertText(g.tc), k.question) << k.dz3;
            EXPECT_EQ(sent("dazaoForgeEquip2"), forges) << k.dz3;
            g.tc.tap("btn_yes");
            settle();
        }
        ASSERT_EQ(sent("dazaoForgeEquip2"), ++forges) << k.dz3;
        EXPECT_EQ(g.tc.server().received("dazaoForgeEquip2").back().param, json::array({3}));
        EXPECT_EQ(lastMessage(), "Failed: Too few points.") << k.dz3;
        d.close();
    }
    // A refused forge takes no gems.
    EXPECT_EQ(g.tc.audio().effects().back(), "res/sound/main.mp3");
}

TEST_F(Forging, AForgeBooksItsResultAndHandsTheNewInfoBack) {
    // A gear, then an item.
    g.tc.server().replace("dazaoForgeEquip", testing_support::recordedReply("dazaoForgeEquip", testing_support::kSoloUid, 0));
    g.tc.server().reply("dazaoForgeEquip", testing_support::recordedReply("dazaoForgeEquip", testing_support::kSoloUid, 1));
    g.tc.server().replace("dazaoForgeEquip2", recorded("dazaoForgeEquip2"));
    const double gems = user().ug;
    open();
    g.tc.audio().clear();
    g.tc.tap("btn_dazao");
    settle();
    ASSERT_EQ(sent("dazaoForgeEquip"), 1u);
    EXPECT_EQ(g.tc.server().received("dazaoForgeEquip")[0].param, json::object());
    EXPECT_EQ(lastMessage(), "You got: Lv40 Mithril Helm");
    EXPECT_TRUE(user().userEquips.count(9204));
    EXPECT_EQ(g.tc.audio().effects().back(), "res/sound/newequip.mp3");
    EXPECT_EQ(parent.forgeInfo->forgepoint, 1600);
    EXPECT_EQ(text("lbl_ronglian"), "Smelting Pts Required: 1000 (Owned: 1600)");
    // The smelting dialog fetches again at its next showing.
    EXPECT_TRUE(c().dialogManager().findDialog<game::EquipRonglian>()->needRefresh);

    // Then an item: one of it is booked, and the normal tab shows it without the gear's mark.
    const long long drills = c().bagUI().getItemCount(41);
    g.tc.tap("btn_dazao");
    settle();
    EXPECT_EQ(lastMessage(), "You got: Drill");
    EXPECT_EQ(c().bagUI().getItemCount(41), drills + 1);
    EXPECT_EQ(parent.forgeInfo->forgepoint, 600);
    EXPECT_FALSE(g.tc.visible("Image_new"));
    EXPECT_FALSE(g.tc.visible("equip_img"));
    EXPECT_TRUE(g.tc.visible("item_img"));

    // The orange tab sends its number; free forgings take no gems.
    tab(2);
    g.tc.tap("btn_dazao");
    settle();
    EXPECT_EQ(g.tc.server().received("dazaoForgeEquip2")[0].param, json::array({2}));
    EXPECT_TRUE(user().userEquips.count(9205));
    EXPECT_EQ(user().ug, gems);

    // The parent holds its own copy, and closing tells it to redraw.
    parent.forgeInfo->forgepoint = 1;
    EXPECT_NE(c().dialogManager().findDialog<EquipRonglianDazao>()->forgeInfo.forgepoint, 1);
    g.tc.tap("btn_close");
    settle();
    EXPECT_EQ(parent.redraws, 1);
    EXPECT_EQ(parent.closes, 0);
}

TEST_F(Forging, ARefreshAsksOnlyOnceItCostsGems) {
    g.tc.server().replace("resetForgenew", recorded("resetForgenew"));
    g.tc.server().replace("resetForgenew2", recorded("resetForgenew2"));
    const double gems = user().ug;
    open();
    EXPECT_EQ(text("lbl_times"), "Free Refreshing: 2");
    g.tc.tap("btn_refresh");
    settle();
    EXPECT_FALSE(alertText(g.tc));
    ASSERT_EQ(sent("resetForgenew"), 1u);
    EXPECT_EQ(text("lbl_times"), "Free Refreshing: 1");
    tab(2);
    g.tc.tap("btn_refresh");
    settle();
    ASSERT_EQ(sent("resetForgenew2"), 1u);
    EXPECT_EQ(g.tc.server().received("resetForgenew2")[0].param, json::array({2}));
    EXPECT_EQ(user().ug, gems);
    // None left and a price of 20: the question, and on success 20 gems off.
    EXPECT_EQ(text("lbl_times"), "Free Refreshing: 0");
    g.tc.tap("btn_refresh");
    settle();
    EXPECT_EQ(alertTitle(g.tc), "Refresh");
    EXPECT_EQ(alertText(g.tc), "No more free chances. Any following refresh costs 20 gems, sure to continue?");
    g.tc.tap("btn_cancel");
    settle();
    EXPECT_EQ(sent("resetForgenew2"), 1u);
    g.tc.tap("btn_refresh");
    settle();
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(sent("resetForgenew2"), 2u);
    EXPECT_EQ(user().ug, gems - 20);
    EXPECT_EQ(lastMessage(), "Gem -20");
    EXPECT_EQ(parent.forgeInfo->refreshcost, 20);

    // A refusal shows the bare message and takes nothing.
    g.tc.server().replace("resetForgenew2", json{1, {0, "No refreshes today."}});
    g.tc.tap("btn_refresh");
    settle();
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(lastMessage(), "No refreshes today.");
    EXPECT_EQ(user().ug, gems - 20);
}

TEST_F(Forging, TheSmeltingDialogIsAParentToo) {
    g.tc.server().replace("getForgeInfonew", recorded("getForgeInfonew"));
    g.tc.server().replace("resetForgenew", json{1, {1, {{"forgepoint", 900}, {"type", "item"}, {"item", 41}}}});
    auto& smelting = c().dialogManager().showDialog<game::EquipRonglian>();
    settle();
    smelting.openDazao();
    settle();
    auto* forging = c().dialogManager().findDialog<EquipRonglianDazao>();
    ASSERT_TRUE(forging && forging->isShown());
    EXPECT_EQ(forging->parent, static_cast<game::ForgeParent*>(&smelting));
    g.tc.tap("btn_refresh");
    settle();
    EXPECT_EQ(smelting.forgeInfo->forgepoint, 900);
    EXPECT_EQ(text("lbl_ronglian"), "Smelting Pts Required: 0 (Owned: 900)");
    g.tc.tap("btn_close");
    settle();
    EXPECT_EQ(text("lbl_ronglian"), "Smelt Pts: 900");
}

}  // namespace
