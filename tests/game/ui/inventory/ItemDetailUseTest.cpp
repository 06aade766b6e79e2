// The item popup from the bag: the buttons of each kind of item, the gates
// tested before sending, what each use books, and replies that arrive after
// the popup was shown again on another item.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/Model/Skill.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/EquipDetail.h"
#include "src/UI/Dialog/ItemDetail.h"
#include "src/UI/ShopParent.h"
#include "src/UI/UICommon.h"
#include "tests/game/challenge/ChallengeTestUtil.h"

namespace {

using json = nlohmann::json;

// The buttons whose visibility shown() reports. A button missing from this list goes unseen by the
// comparisons below, so a new action of the popup has to be added here as well.
const char* const kActions[] = {"btn_gem", "btn_gem_dec", "btn_batch", "btn_one",    "btn_ten",
                                "btn_use", "btn_build",   "btn_close1", "btn_buy"};

// Works with level 30 and senior 4, which are high enough for the level and class gates to let the
// uses through; a test about a gate lowers the value itself. The stored reply, the tap and the
// bag's count are each reached through one helper.
struct ItemUse : challengetest::ChallengeFixture {
    void SetUp() override {
        ChallengeFixture::SetUp();
        user().ulv = 30;
        user().senior = 4;
    }
    // Settling before the return lets the popup finish its showing, so a test can read its widgets
    // at once.
    game::ItemDetail& open(long long itemid) {
        auto& d = game::ItemDetail::open(c(), itemid);
        settle();
        return d;
    }
    // A timed item is opened by its whole record, since its end time tells it apart from other
    // entries of the same item.
    game::ItemDetail& open(const game::TimedItemRecord& r) {
        auto& d = game::ItemDetail::open(c(), r);
        settle();
        return d;
    }
    // A set, so the comparison does not depend on the order of kActions, and an extra button fails
    // as surely as a missing one.
    std::set<std::string> shown(game::ItemDetail& d) {
        std::set<std::string> out;
        for (const char* b : kActions)
            if (d.ui.button(b)->isVisible()) out.insert(b);
        return out;
    }
    bool popupShown() {
        auto v = c().dialogManager().getVisibleDialogs();
        return std::find(v.begin(), v.end(), "ItemDetail") != v.end();
    }
    std::string tileCount(game::ItemDetail& d) {
        auto l = std::dynamic_pointer_cast<engine::ui::Text>(
            d.ui.image("item_img")->getChildByTag(game::UICommon::kTagCount));
        return l ? l->getString() : "<none>";
    }
    // Wraps the payload in the outer 1 of a delivered reply; the payload brings its own status
    // first. For example, {0, "Not enough pieces."} is served as [1, [0, "Not enough pieces."]], a
    // refusal inside a good delivery. The reply stays in place for later sends of the same
    // function.
    void answer(const std::string& func, const json& payload) { g.tc.server().replace(func, json::array({1, payload})); }
    void tap(const std::string& widget) {
        g.tc.tap(widget);
        settle();
    }
    double held(long long itemid) { return static_cast<double>(c().bagUI().getItemCount(itemid)); }
};

TEST_F(ItemUse, EachKindOfItemShowsItsOwnButtons) {
    struct Case {
        long long itemid;
        std::set<std::string> buttons;
        bool caption;
    };
    // Four levels of one jewel come first: the batch is offered on 101 alone, and resolving, with
    // the caption naming its yield, on 104 alone.
    const Case cases[] = {
        {101, {"btn_gem", "btn_batch"}, false},
        {102, {"btn_gem"}, false},
        {103, {"btn_gem"}, false},
        {104, {"btn_gem", "btn_gem_dec"}, true},
        {61, {"btn_one", "btn_ten"}, false},
        {12, {"btn_one", "btn_ten"}, false},
        {4, {"btn_build"}, false},
        {11, {"btn_use"}, false},
        {1011, {"btn_use"}, false},
        {21, {"btn_close1"}, false},
    };
    for (const Case& k : cases) {
        user().userItems[k.itemid] = 5;
        auto& d = open(k.itemid);
        EXPECT_EQ(shown(d), k.buttons) << k.itemid;
        EXPECT_EQ(d.ui.label("time_des")->isVisible(), k.caption) << k.itemid;
        EXPECT_EQ(tileCount(d), "x5") << k.itemid;
        d.close();
    }
    // Opened again because the loop ended on an item without a caption. The caption names the
    // jewel one level below: Lv4 gives Lv3.
    auto& d = open(104);
    EXPECT_EQ(text("time_des"), "to get Ruby Lv3*1");
    d.close();

    // From a shop the same jewel offers no use at all.
    struct NoParent : game::ShopParent {
        game::UiDelegate none;
        game::UiDelegate& shopUi() override { return none; }
    } parent;
    game::ItemDetail::openShop(c(), parent, 101, 1010011, 1, 0, 0, 10, 1);
    settle();
    // Read through the reference taken for 104: the popup is one object that is filled anew at
    // each showing, so the jewel buttons shown before have to be hidden by the shop's showing.
    EXPECT_EQ(shown(d), std::set<std::string>({"btn_buy"}));
}

TEST_F(ItemUse, TheBatchUpgradeChecksGoldFirstThenJewelsAtExactly) {
    struct Case {
        double gold, jewels;
        const char* message;  // nullptr: sent
    };
    // The costs are 10000000 gold and 100 jewels, and holding exactly that is enough. One gold
    // short is refused, one jewel short is refused, and with both short the gold message wins,
    // which fixes the order of the two checks.
    const Case cases[] = {{10000000, 100, nullptr},
                          {9999999, 100, "Require more golds!"},
                          {9999999, 99, "Require more golds!"},
                          {10000000, 99, "Require more jewels."}};
    std::size_t sends = 0;
    // The one send that gets through is refused, so nothing is booked here; the booking has its
    // own test below.
    answer("upGemnew1", json::array({0, "Not today."}));
    for (const Case& k : cases) {
        clearMessages();
        user().ucoin = k.gold;
        user().userItems[101] = k.jewels;
        auto& d = open(101);
        tap("btn_batch");
        // The question comes up in every case, even when the costs cannot be met: the gate is
        // tested after Yes, not at the tap on the batch button.
        EXPECT_EQ(alertTitle(g.tc), "To Lv.4");
        EXPECT_EQ(alertText(g.tc),
                  "It costs 10 million gold to upgrade 100 jewels of lv.1 into 20 ones of lv.4. Are you sure to "
                  "continue?");
        tap("btn_yes");
        if (k.message) {
            EXPECT_EQ(lastMessage(), k.message) << k.gold << " / " << k.jewels;
        } else {
            ++sends;
            EXPECT_EQ(g.tc.server().received("upGemnew1").back().param, json::array({101}));
        }
        // The total over all cases so far. It reaches 1 in the first case and must stay there,
        // since each later one is stopped before sending.
        EXPECT_EQ(sent("upGemnew1"), sends) << k.gold << " / " << k.jewels;
        d.close();
    }
}

TEST_F(ItemUse, ABatchUpgradeBooksItsCostsAndGains) {
    user().ucoin = 10000000;
    user().userItems[101] = 100;
    open(101);
    // After the status come the costs and then the gains. Item 1 is the gold: its count comes off
    // ucoin, 10000000 - 10000000 = 0, and is reported with the "-Gold" wording, while the jewels
    // go through the bag.
    answer("upGemnew1", json::array({1,
                                     {{{"itemid", 1}, {"count", 10000000}}, {{"itemid", 101}, {"count", 100}}},
                                     {{{"itemid", 104}, {"count", 20}}}}));
    tap("btn_batch");
    tap("btn_yes");
    EXPECT_EQ(user().ucoin, 0);
    EXPECT_EQ(held(104), 20);
    EXPECT_EQ(messages(), std::vector<std::string>(
                              {"-Gold*10000000", "Costs Ruby Lv1*100", "You got: Ruby Lv4*20"}));
    EXPECT_FALSE(popupShown()) << "no jewel of this id left";
}

// The upgrade and the resolve each have their own message below level 15, and neither tap may send
// anything.
TEST_F(ItemUse, JewelsAreResolvedFromLevel15OnlyAndTheUpgradeIsGated) {
    user().userItems[104] = 2;
    user().ulv = 14;
    open(104);
    tap("btn_gem");
    EXPECT_EQ(lastMessage(), "Unlocks at Lv.15");
    tap("btn_gem_dec");
    EXPECT_EQ(lastMessage(), "Jewelry Resolve will be available at Lv15.");
    EXPECT_EQ(sent("downGem"), 0u);

    // Raised while the popup is still open: the gate reads the level at the tap, not at the
    // showing.
    user().ulv = 15;
    // Three jewels are granted where the question announces one, so held(103) == 3 shows that the
    // booking follows the reply. One of the two resolved jewels goes, 2 - 1 = 1, and with one left
    // the popup stays.
    answer("downGem", json::array({1, {{{"itemid", 103}, {"count", 3}}}}));
    tap("btn_gem_dec");
    EXPECT_EQ(alertTitle(g.tc), "Confirm");
    EXPECT_EQ(alertText(g.tc), "Sure to resolve the Jewelry to get Ruby Lv3*1");
    tap("btn_yes");
    EXPECT_EQ(g.tc.server().received("downGem")[0].param, json::array({104}));
    EXPECT_EQ(held(104), 1);
    EXPECT_EQ(held(103), 3);
    EXPECT_TRUE(popupShown());
    EXPECT_EQ(text("lbl_title"), "Item") << "the local channel keeps the layout's title";
}

// Unlike a jewel bag or a rune, this item keeps its popup open when the last one is used.
TEST_F(ItemUse, TheLastMedalPotionLeavesThePopupOpenAtZero) {
    user().userItems[61] = 1;
    user().seniorexp = 10;
    auto& d = open(61);
    // The button asks for ten although one is held, and the request says 10 all the same. The 100
    // in the reply is added to the experience, 10 + 100 = 110, and the tile goes from 1 to x0, not
    // below.
    answer("useItems", json::array({1, 100, 1}));
    tap("btn_ten");
    EXPECT_EQ(g.tc.server().received("useItems")[0].param, json::array({61, 10}));
    EXPECT_EQ(lastMessage(), "Advanced Medal Exp 100*");
    EXPECT_EQ(user().seniorexp, 110);
    EXPECT_TRUE(popupShown());
    EXPECT_EQ(tileCount(d), "x0");

    // Without a class the use is stopped before sending, so the count of sends stays at the
    // earlier 1.
    user().senior = 0;
    tap("btn_one");
    EXPECT_EQ(lastMessage(), "Unavailable.");
    EXPECT_EQ(sent("useItems"), 1u);
}

TEST_F(ItemUse, TheLastJewelBagClosesThePopup) {
    user().userItems[12] = 2;
    open(12);
    // Two bags are held, ten are asked for and two jewels come back: each jewel gets its own
    // message and both bags are gone.
    answer("openGem", json::array({1, {101, 201}}));
    tap("btn_ten");
    EXPECT_EQ(g.tc.server().received("openGem")[0].param, json::array({12, 10}));
    // Time passes before the list is read, so that the messages of both jewels are in it.
    g.tc.advance(0.3);
    EXPECT_EQ(messages(), std::vector<std::string>({"You got one Ruby Lv1.", "You got one Topaz Lv1."}));
    EXPECT_EQ(held(101), 1);
    EXPECT_EQ(held(201), 1);
    EXPECT_EQ(held(12), 0);
    EXPECT_FALSE(popupShown());
}

// The popup object is shared by all showings, so a reply must book the item id kept from the
// moment of sending. Taking the id now on display would spend a ticket, 3 - 1 = 2, and leave the
// bag unspent.
TEST_F(ItemUse, AReplyBooksTheItemItWasSentForAfterAReshow) {
    user().userItems[12] = 1;
    user().userItems[11] = 3;
    g.tc.server().hold("openGem");
    answer("openGem", json::array({1, {101}}));
    open(12);
    tap("btn_one");
    // The player opens the boss ticket before the bag's reply comes.
    auto& d = open(11);
    // The reply arrives with the ticket on display. The bag's last piece is spent by it, which
    // would normally close the popup, but the popup now belongs to another item.
    g.tc.server().release("openGem");
    settle();
    EXPECT_EQ(held(12), 0) << "the bag sent for is spent";
    EXPECT_EQ(held(11), 3) << "not the ticket now shown";
    EXPECT_EQ(held(101), 1);
    EXPECT_TRUE(popupShown()) << "the ticket's popup stays";
    EXPECT_EQ(tileCount(d), "x3");
}

TEST_F(ItemUse, ABossTicketAddsAChallengeAndARuneReplacesTheSkillLists) {
    user().userItems[11] = 2;
    user().pvb = 1;
    auto& d = open(11);
    // A bare status: the extra challenge, 1 + 1 = 2, and the spent ticket, 2 - 1 = 1, are booked
    // by the client itself.
    answer("useItem", json::array({1}));
    tap("btn_use");
    EXPECT_EQ(g.tc.server().received("useItem")[0].param, json::array({11}));
    EXPECT_EQ(user().pvb, 2);
    EXPECT_EQ(lastMessage(), "Used");
    EXPECT_EQ(tileCount(d), "x1");
    EXPECT_TRUE(popupShown());

    user().userItems[1011] = 1;
    open(1011);
    // The skill lists may come as text with commas or as an array, and both must be read. Each
    // list replaces the old one; the 9000 between them goes to zhanli.
    answer("upgradeSkill", json::array({1, "1011,102", {201}, 9000, "", "1011"}));
    tap("btn_use");
    EXPECT_EQ(g.tc.server().received("upgradeSkill")[0].param, json::array({1011}));
    EXPECT_EQ(user().userSkill, std::vector<long long>({1011, 102}));
    EXPECT_EQ(user().userPvpSkill, std::vector<long long>({201}));
    EXPECT_EQ(user().zhanli, 9000);
    EXPECT_TRUE(user().userCvcSkill.empty());
    EXPECT_EQ(user().userBossSkill, std::vector<long long>({1011}));
    EXPECT_EQ(held(1011), 0);
    EXPECT_FALSE(popupShown());
}

TEST_F(ItemUse, ArtifactPiecesBuildGearOrShowTheHintAndCloseEitherWay) {
    user().userItems[4] = 25;
    open(4);
    answer("useItem", json::array({0, "Not enough pieces."}));
    tap("btn_build");
    EXPECT_EQ(alertTitle(g.tc), "HINT");
    EXPECT_EQ(alertText(g.tc), "Not enough pieces.");
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(held(4), 25);
    // The hint would still lie over the screen and take the next taps.
    c().alertManager().closeAlert();

    open(4);
    // The reply describes the new gear but not the price: the ten pieces, 25 - 10 = 15, are taken
    // off by the client.
    answer("useItem", json::array({1, {{"eid", 880001}, {"ceid", 10101}, {"etype", 1}, {"lv", 10}, {"star", 4},
                                       {"advp", 500}}}));
    tap("btn_build");
    EXPECT_EQ(g.tc.server().received("useItem").back().param, json::array({4}));
    EXPECT_EQ(held(4), 15);
    EXPECT_TRUE(user().userEquips.count(880001));
    EXPECT_FALSE(popupShown());
    auto v = c().dialogManager().getVisibleDialogs();
    EXPECT_NE(std::find(v.begin(), v.end(), "EquipDetail"), v.end()) << "the new gear's detail opens";
}

TEST_F(ItemUse, ATimedItemIsUsedDownToZeroAndThenThePopupCloses) {
    const long long endts = 1798466400;
    // Two entries of one item that differ in their end time. The last field decides the use: 3
    // sends useBuff, 1 sends useActItem and 0 leaves only the close button.
    user().userTimeItems = {game::TimedItemRecord{71, endts, 2, 3}, game::TimedItemRecord{71, endts + 3600, 1, 3}};
    auto& d = open(game::TimedItemRecord{71, endts, 2, 3});
    EXPECT_EQ(text("time_des"), "Vanish in （2026year12month28day14hour）");
    EXPECT_EQ(shown(d), std::set<std::string>({"btn_use"}));
    EXPECT_EQ(tileCount(d), "x2");
    answer("useBuff", json::array({1}));
    tap("btn_use");
    // The end time goes along with the item id, as the id alone would fit both entries.
    EXPECT_EQ(g.tc.server().received("useBuff")[0].param, json::array({71, endts}));
    EXPECT_EQ(user().userTimeItems[0].count, 1);
    EXPECT_EQ(user().userTimeItems[1].count, 1) << "the other entry of the item is untouched";
    EXPECT_TRUE(c().bagUI().timeNeedRefresh);
    EXPECT_EQ(tileCount(d), "x1");
    tap("btn_use");
    EXPECT_FALSE(popupShown());

    // An event item yields items; one that cannot be used offers only closing.
    user().userTimeItems = {game::TimedItemRecord{72, endts, 1, 1}, game::TimedItemRecord{73, endts, 1, 0}};
    // Cleared by hand, because the buff above set it; the event item must leave it alone.
    c().bagUI().timeNeedRefresh = false;
    open(game::TimedItemRecord{72, endts, 1, 1});
    answer("useActItem", json::array({1, {{{"itemid", 12}, {"count", 2}}}}));
    tap("btn_use");
    EXPECT_EQ(g.tc.server().received("useActItem")[0].param, json::array({72, endts}));
    EXPECT_EQ(held(12), 2);
    EXPECT_FALSE(c().bagUI().timeNeedRefresh);
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(shown(open(game::TimedItemRecord{73, endts, 1, 0})), std::set<std::string>({"btn_close1"}));
}

}  // namespace
