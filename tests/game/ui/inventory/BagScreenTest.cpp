// The bag screen as the player sees it: the four tabs and what each lists,
// the gear order, the filter and its reset from the bottom bar, the capacity
// label, sales one by one and by colour, bought slots, the timed list's
// fetch, and tiles kept by record version.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "src/ConfigData.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/BagFilter.h"
#include "src/UI/Dialog/BagSellMul.h"
#include "src/UI/Dialog/EquipDetail.h"
#include "src/UI/Dialog/GemUp.h"
#include "src/UI/Dialog/ItemDetail.h"
#include "src/UI/UICommon.h"
#include "tests/game/challenge/ChallengeTestUtil.h"

namespace {

using game::BagUI;
using game::GearRecord;
using json = nlohmann::json;
using Ids = std::vector<long long>;

// The bag screen filled from the recorded reply. The helpers look at it from two sides: listed()
// and indexOf() read the bag's own list, while tilesShown() and tapTile() work on the grid drawn
// from it. A test that changes the store must get the list rebuilt before either side shows the
// change.
struct BagScreen : challengetest::ChallengeFixture {
    void SetUp() override {
        ChallengeFixture::SetUp();
        bag().onBag(recorded("getBag")[1]);
        // A fixed capacity, on which the "/100" of the capacity label and the ten purchases left
        // in the slot test depend.
        user().bag = 100;
    }
    BagUI& bag() { return c().bagUI(); }
    // What the bottom bar's bag button does.
    void open() {
        c().gameUI().switchTo("bagUI");
        bag().doOpenNormal();
        settle();
    }
    // Gear is told apart by eid, everything else by itemid, so two timed entries of one item
    // appear as the same number twice.
    Ids listed() {
        Ids out;
        for (const auto& e : bag().itemList) out.push_back(bag().mode == BagUI::kGearTab ? e.eid : e.itemid);
        return out;
    }
    std::size_t tilesShown() { return bag().ui.scrollView("scv_equipList")->getChildrenCount(); }
    // Taps the grid's n-th tile (from 0) as the player does.
    void tapTile(std::size_t n) {
        // Every tile names its picture "item_img", so a tap by name can't choose among them. The
        // child is taken by position instead and tapped at its centre, converted to world
        // coordinates. A position past the end throws from at().
        auto tile = bag().ui.scrollView("scv_equipList")->getChildren().at(n)->getChildByName("item_img");
        const auto size = tile->getContentSize();
        g.tc.tapAt(tile->convertToWorldSpace({size.width / 2, size.height / 2}));
        settle();
    }
    // An id that isn't listed gives the size of the list, so "indexOf(id) == listed().size()"
    // means absent and "less than" means present.
    std::size_t indexOf(long long id) {
        const Ids ids = listed();
        return static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    }
    bool shown(const std::string& dialog) {
        auto v = c().dialogManager().getVisibleDialogs();
        return std::find(v.begin(), v.end(), dialog) != v.end();
    }
    // A plain unworn gear of the bag with the given fields changed.
    void addGear(long long eid, const json& fields) {
        // update() replaces the defaults of the same name and adds the rest: {"lock", 1} gives a
        // locked white gear of level 20. Star 0 is what puts these records under White in the sale
        // by colour.
        json r = {{"eid", eid}, {"ceid", 12006}, {"etype", 6}, {"lv", 20}, {"star", 0}, {"encp", 16}};
        r.update(fields);
        bag().addEquipToBag(GearRecord::from(r), false);
    }
};

// Walks the four tabs over the recorded bag. The list is compared whole, so a wrong order fails as
// well as a missing entry, and the tile count shows that the grid draws one tile per entry.
TEST_F(BagScreen, EachTabListsItsEntriesInOrder) {
    open();
    EXPECT_EQ(c().gameUI().getCurUIName(), "bagUI");
    // Gear: every unworn record, artifacts first, then the socketed, then by enhancement and grade.
    EXPECT_EQ(listed(), (Ids{9008, 9015, 9009, 9014, 9012, 9013, 9016, 9011, 9010}));
    EXPECT_EQ(tilesShown(), 9u);
    EXPECT_EQ(text("bag_capacity"), "9/100");
    EXPECT_TRUE(visible("btn_sellmul"));

    g.tc.tap("btn_item");
    settle();
    // Not the Fire shards (51).
    EXPECT_EQ(listed(), (Ids{3, 4, 10, 11, 12, 13, 41, 61, 62, 101, 104, 401, 404}));
    EXPECT_EQ(tilesShown(), 13u);
    // These widgets belong to the gear tab alone and have to go when another tab is shown;
    // btn_sellmul is checked again after the return to gear.
    for (const char* w : {"btn_sellmul", "btn_filter", "btn_ronglian", "lbl_filtername", "bag_capacity_back"})
        EXPECT_FALSE(visible(w)) << w;

    g.tc.tap("btn_fuwen");
    settle();
    EXPECT_EQ(listed(), (Ids{1011, 1012, 2011}));

    // Two end times of one item are two tiles.
    g.tc.tap("btn_buff");
    settle();
    // An ASSERT, because the next check indexes both entries.
    ASSERT_EQ(listed(), (Ids{71, 71}));
    EXPECT_NE(bag().itemList[0].timed->count, bag().itemList[1].timed->count) << "two entries, not one";
    EXPECT_EQ(sent("getBagBuff"), 0u) << "the list is fresh";
    shot("bag_buffs");

    bag().showTab(BagUI::kGearTab);  // the bottom bar has a btn_equip of its own
    settle();
    EXPECT_TRUE(visible("btn_sellmul"));
    shot("bag_gear");
}

TEST(BagTabs, ItemIdsGoOntoTheirTab) {
    // Tab 1 holds the ids listed under items and tab 2 those under runes; 0 means neither of them,
    // as for the 51 that the items tab leaves out. The ids sit close to the borders: 4 and 5, 9
    // and 10, 54 and 55, 999 and 1001.
    const std::pair<long long, int> cases[] = {{3, 1},   {4, 1},   {5, 0},    {9, 2}, {10, 1}, {51, 0}, {54, 0},
                                               {120, 1}, {999, 1}, {1001, 2}, {1, 0}, {2, 0},  {18, 1}, {55, 1}};
    for (const auto& [id, tab] : cases) EXPECT_EQ(game::bagTabOf(id), tab) << id;
}

TEST_F(BagScreen, EssenceCountsThePlayerRecordsShare) {
    // With the item's own entry gone, the 25 in s1 is the only essence left, so tile 3 can come
    // from nowhere else.
    user().userItems.erase(3);
    user().s1 = 25;
    open();
    g.tc.tap("btn_item");
    settle();
    ASSERT_FALSE(listed().empty());
    EXPECT_EQ(listed().front(), 3) << "shown with no count of its own";
    user().s1 = 0;
    // Writing s1 directly tells the bag nothing, so the list is marked out of date by hand before
    // the redraw.
    bag().setNeedRefresh();
    bag().refreshUI();
    EXPECT_NE(listed().front(), 3);
}

TEST_F(BagScreen, TheBottomBarResetsTheFilterAndKeepsTheTab) {
    open();
    g.tc.tap("btn_filter");
    settle();
    EXPECT_EQ(text("btn_type_3"), "Helm *1");
    EXPECT_EQ(text("btn_star_4"), "Orange*3");
    EXPECT_EQ(text("btn_all"), "All*9");
    EXPECT_EQ(text("btn_ismain"), "Artifact*3");
    // Choosing a type applies the filter at once: of the nine gears only the one helm stays
    // listed.
    g.tc.tap("btn_type_3");
    settle();
    EXPECT_EQ(listed(), (Ids{9013}));
    EXPECT_EQ(text("lbl_filtername"), "Helm");
    // The capacity label counts what is listed; the bag count all unworn gear.
    EXPECT_EQ(text("bag_capacity"), "1/100");
    EXPECT_EQ(bag().bagNum, 9);

    g.tc.tap("btn_item");
    settle();
    // Opening again while the items tab is current shows two things at once: the tab is kept, and
    // the filter set on the gear tab is back to "All". The nine gears listed afterwards confirm
    // that the reset reached the list and not just the name.
    open();
    EXPECT_EQ(bag().mode, BagUI::kItemsTab);
    EXPECT_EQ(bag().filterName, "All");
    bag().showTab(BagUI::kGearTab);  // the bottom bar has a btn_equip of its own
    settle();
    EXPECT_EQ(listed().size(), 9u);
    EXPECT_EQ(text("lbl_filtername"), "All");
}

TEST_F(BagScreen, SaleByColourSkipsGearTheServerKeeps) {
    // Three white gears that differ only in what the sale looks at: one locked, one plain, one
    // enhanced.
    addGear(7001, {{"lock", 1}});
    addGear(7002, json::object());
    addGear(7003, {{"uplv", 2}});
    open();
    g.tc.tap("btn_sellmul");
    settle();
    // 9010 and the three new whites: the count includes what the sale skips.
    EXPECT_EQ(text("lbl_star_0"), "White*4");
    // The payload reads success, 300 gold, 6 essence, 2 sold, as the message below spells out. It
    // names no gear, so the client itself has to find the two records to drop, 7002 and 9010, by
    // skipping the locked and the enhanced one.
    g.tc.server().replyOnly("sellEquipByStar", json::array({1, json::array({1, 300, 6, 2})}));
    const double gold = user().ucoin;
    g.tc.tap("btn_star_0");
    settle();
    EXPECT_EQ(g.tc.server().received("sellEquipByStar").back().param, json::array({0}));
    EXPECT_FALSE(visible("lbl_star_0")) << "the dialog closed";
    const auto& stored = user().userEquips;
    EXPECT_FALSE(stored.count(7002));
    EXPECT_FALSE(stored.count(9010));
    EXPECT_TRUE(stored.count(7001)) << "locked";
    EXPECT_TRUE(stored.count(7003)) << "enhanced";
    EXPECT_EQ(user().ucoin, gold + 300);
    // Nine recorded gears plus three added, less the two sold, make 10.
    EXPECT_EQ(bag().bagNum, 10) << "the store's recount";
    EXPECT_EQ(text("bag_capacity"), "10/100");
    EXPECT_EQ(lastMessage(), "Sold2Obtained300Gold 6Essence");

    g.tc.server().replyOnly("sellEquipByStar", json::array({1, json::array({0, "Nothing to sell."})}));
    // Called directly, past the dialog, for another colour. An inner status of 0 carries the
    // server's text, which is shown as it stands, and no record is dropped.
    bag().doDoSellMulti(1);
    settle();
    EXPECT_EQ(lastMessage(), "Nothing to sell.");
    EXPECT_EQ(bag().bagNum, 10);
}

TEST_F(BagScreen, SellingOneGearRedrawsTheGrid) {
    open();
    g.tc.server().replace("sellEquip", recorded("sellEquip"));
    const double gold = user().ucoin;
    const long long dust = bag().getItemCount(10);
    // Goes straight to the sale without the gear detail and its confirmation. The recorded reply
    // grants 1200 gold, 30 essence and 5 dust; dust is item 10, so its count is read before and
    // after.
    bag().doSellEquip(user().userEquips.at(9016));
    settle();
    EXPECT_FALSE(user().userEquips.count(9016));
    EXPECT_EQ(user().ucoin, gold + 1200);
    EXPECT_EQ(bag().getItemCount(10), dust + 5) << "the dust is kept";
    EXPECT_EQ(listed().size(), 8u);
    EXPECT_EQ(text("bag_capacity"), "8/100");
    EXPECT_EQ(lastMessage(), "You got: 1200Gold30Essence5Dust");
}

TEST_F(BagScreen, SlotsAreBoughtBehindTheAlert) {
    // The number offered is how many whole lots of 10 still fit below 200, and never negative: 150
    // leaves 50 slots, so 5 times; 195 leaves only 5 slots, less than one lot, so 0; 230 is
    // already past the end and also gives 0.
    const std::pair<long long, const char*> cases[] = {{150, "5"}, {195, "0"}, {200, "0"}, {230, "0"}, {100, "10"}};
    open();
    for (const auto& [capacity, left] : cases) {
        user().bag = capacity;
        g.tc.tap("btn_buycap");
        settle();
        EXPECT_EQ(alertTitle(g.tc), "Buy Bag Slots");
        EXPECT_EQ(alertText(g.tc).value_or(""),
                  std::string("Spend 100 Gems to add 10 bag slots. You can buy ") + left + " times.")
            << capacity;
        // The alert is closed before the next capacity is tried, so each text read belongs to the
        // tap just made.
        c().alertManager().closeAlert();
    }
    user().bag = 100;
    // The reply carries the new total, 110, not the 10 slots added. A braced list of string-keyed
    // pairs turns into a JSON object, hence the explicit json::array around the parts that must
    // stay arrays.
    g.tc.server().replyOnly("buyBag", json::array({1, json::array({1, {{"bag", 110}}})}));
    g.tc.tap("btn_buycap");
    settle();
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(sent("buyBag"), 1u);
    EXPECT_EQ(text("bag_capacity"), "9/110");
    EXPECT_GE(sent("getUinfo"), 1u);

    g.tc.server().replyOnly("buyBag", json::array({1, json::array({0, "Not enough gems."})}));
    g.tc.tap("btn_buycap");
    settle();
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(lastMessage(), "Not enough gems.");
}

TEST_F(BagScreen, TheTimedListIsFetchedWhenStale) {
    open();
    // Marks the timed list stale; after onBag it counts as fresh and the tab would open without a
    // request.
    bag().setTimeNeedRefresh();
    g.tc.tap("btn_item");
    // The items tab goes first so that there is a different grid on screen for the refused fetch
    // to leave alone.
    settle();
    const Ids items = listed();
    g.tc.server().replyOnly("getBagBuff", json::array({1, json::array({0, "Try again later."})}));
    g.tc.tap("btn_buff");
    settle();
    EXPECT_EQ(lastMessage(), "Try again later.");
    EXPECT_EQ(listed(), items) << "a refusal leaves the grid";
    EXPECT_TRUE(bag().timeNeedRefresh);

    // The second try succeeds because the refusal left the list stale. The end time, read as Unix
    // seconds, falls in 2033, well after the test's clock, so the entry is still running.
    g.tc.server().replyOnly(
        "getBagBuff",
        json::array(
            {1,
             json::array({1, json::array({{{"itemid", 72}, {"endts", 2000000000}, {"count", 1}, {"buffts", 1}}})})}));
    g.tc.tap("btn_buff");
    settle();
    EXPECT_EQ(listed(), (Ids{72}));
    EXPECT_FALSE(bag().timeNeedRefresh);
    g.tc.tap("btn_item");
    g.tc.tap("btn_buff");
    settle();
    // One refused request and one answered; the last visit to the tab adds none.
    EXPECT_EQ(sent("getBagBuff"), 2u) << "fetched only while stale";
}

TEST_F(BagScreen, AGearTileOpensTheDetailAndStoresTheGearOnClose) {
    open();
    // The reference is taken before the dialog is shown and stays good, as opening fills this same
    // object.
    auto& detail = c().dialogManager().dialog<game::EquipDetail>();
    g.tc.tap("item_img");  // the tile in front: the last of the order
    settle();
    EXPECT_EQ(detail.equip.eid, 9010);
    // Changes the dialog's own copy of the record. Closing is what writes it back to the store, so
    // a lock set here must turn up in userEquips afterwards.
    detail.equip.lock = 1;
    g.tc.tap("btn_close");
    settle();
    EXPECT_EQ(user().userEquips.at(9010).lock, 1);
    EXPECT_EQ(bag().itemList.back().eid, 9010);
}

// Follows a jewel from its tile through the popup to the upgrade dialog. The popup must be gone
// once the upgrade opens, and the bag behind stays as it was until that dialog closes.
TEST_F(BagScreen, AnItemTileOpensThePopupAndTheJewelUpgradeRedrawsTheBagOnClose) {
    user().ulv = 30;
    open();
    g.tc.tap("btn_item");
    settle();
    tapTile(indexOf(101));
    auto& popup = c().dialogManager().dialog<game::ItemDetail>();
    ASSERT_TRUE(shown("ItemDetail"));
    EXPECT_EQ(popup.itemid, 101);
    EXPECT_TRUE(visible("btn_batch")) << "the popup of a level-1 jewel";

    g.tc.tap("btn_gem");
    settle();
    EXPECT_FALSE(shown("ItemDetail"));
    ASSERT_TRUE(shown("GemUp"));
    EXPECT_EQ(c().dialogManager().dialog<game::GemUp>().gem->itemid, 101);
    // Set before the tap, so that the request finds this answer waiting: jewel 101 becomes 102.
    g.tc.server().replace("upGemnew", json::array({1, json::array({1, 1, 102, 1})}));
    g.tc.tap("btn_up");
    settle();
    // indexOf() giving the list's size means that 102 isn't listed yet.
    EXPECT_EQ(indexOf(102), listed().size()) << "the bag is redrawn only when the dialog closes";
    g.tc.tap("btn_close");
    settle();
    EXPECT_FALSE(shown("GemUp"));
    EXPECT_LT(indexOf(102), listed().size());
    // The redraw on close clears the flag, so nothing is left pending.
    EXPECT_FALSE(bag().needRefresh);
}

TEST_F(BagScreen, ATimedTileOpensThePopupOnItsOwnEntry) {
    open();
    g.tc.tap("btn_buff");
    settle();
    ASSERT_EQ(listed(), (Ids{71, 71}));
    // Both tiles carry item 71, so the item id can't show which one was opened; only the end time
    // can.
    tapTile(1);
    auto& popup = c().dialogManager().dialog<game::ItemDetail>();
    ASSERT_TRUE(shown("ItemDetail"));
    // The second entry ends a day after the recorded reply was read, early in the test's first day.
    const long long endts = user().userTimeItems.at(1).endts;
    // 86400 seconds are one day; the 60 allow for the time that passes between the start of the
    // test's clock and the reading of the reply.
    EXPECT_NEAR(static_cast<double>(endts), testing_support::kRecordedNow + 86400, 60);
    EXPECT_EQ(popup.buffItem.endts, endts);
    EXPECT_EQ(text("time_des"), "Vanish in （2026year01month02day00hour）");
    g.tc.server().replace("useBuff", json::array({1, json::array({1})}));
    g.tc.tap("btn_use");
    settle();
    // The request names the entry by item id and end time together, since the id alone would fit
    // both.
    EXPECT_EQ(g.tc.server().received("useBuff").at(0).param, json::array({71, endts}));
    EXPECT_FALSE(shown("ItemDetail")) << "the last one used";
    EXPECT_EQ(listed(), (Ids{71})) << "closing redraws the bag";
}

TEST_F(BagScreen, EveryItemOfTheTableShowsItsPicture) {
    // One tile serves the whole table: each pass puts another item's picture on it and reads back
    // the path of the texture it ended up with.
    auto tile = engine::ui::ImageView::create();
    tile->ignoreContentAdaptWithSize(false);
    tile->setContentSize({100, 100});
    game::UICommon::addTileIcon(tile);
    const std::filesystem::path root = IDLE_RESOURCE_ROOT;
    for (const auto& [id, row] : c().configData().cfg_item) {
        c().uiCommon().setItemImg(tile, id, 1);
        const std::string icon = tile->getChildByName<engine::ui::ImageView>("item")->getTexturePath();
        // is_regular_file is stricter than exists: a row without a picture path would yield the
        // resource root itself, a directory, which exists but isn't a picture.
        EXPECT_TRUE(std::filesystem::is_regular_file(root / icon)) << row.name << " (" << id << ") shows " << icon;
    }
}

// Compares tiles by address, not by look: the same pointer after a rebuild means the tile was
// reused, and a different one means it was built anew.
TEST_F(BagScreen, TilesAreKeptPerRecordVersion) {
    open();
    auto* grid = bag().ui.scrollView("scv_equipList").get();
    // The grid holds the tiles in list order.
    auto tileOf = [&](long long eid) -> engine::Node* {
        const auto& list = bag().itemList;
        auto it = std::find_if(list.begin(), list.end(), [&](const BagUI::Entry& e) { return e.eid == eid; });
        // A gear that isn't listed has no tile; the null is checked before the comparisons rely on
        // it.
        if (it == list.end()) return nullptr;
        return grid->getChildren().at(static_cast<std::size_t>(it - list.begin())).get();
    };
    engine::Node* before = tileOf(9012);
    ASSERT_NE(before, nullptr);
    bag().setNeedRefresh();
    bag().refreshUI(true);
    EXPECT_EQ(tileOf(9012), before) << "a rebuild puts the same tile back";
    // The change is made on a copy and handed in through updateEquip, the way a new version of a
    // record reaches the bag. A changed enhancement level is enough to retire the old tile.
    GearRecord up = user().userEquips.at(9012);
    up.uplv = 1;
    bag().updateEquip(up, false);
    bag().refreshUI(true);
    EXPECT_NE(tileOf(9012), before) << "a new version of the record gets a new tile";
    bag().removeEquipFromBag(9012);
    bag().refreshUI();
    EXPECT_EQ(tilesShown(), 8u);
}

TEST(BagOrder, ComparesByTheFirstRuleThatTellsApart) {
    // Fields left out of the JSON keep the record's defaults, so each case names only what matters
    // to it.
    auto gear = [](json fields) { return GearRecord::from(fields); };
    struct Case {
        const char* why;
        GearRecord first, second;
    };
    // In the first four cases the second gear is ahead on a later rule, which shows that the
    // earlier one decides: the bare artifact beats a socketed orange gear at +9, and star 3 beats
    // star 2 despite the higher template id 99.
    const Case cases[] = {
        {"an artifact first", gear({{"advp", 12}}), gear({{"gemstr", "101"}, {"uplv", 9}, {"star", 4}})},
        {"socketed before enhanced", gear({{"gemstr", "101"}}), gear({{"uplv", 5}, {"star", 4}})},
        {"enhanced white before plain orange", gear({{"uplv", 1}, {"star", 0}}), gear({{"star", 4}})},
        {"then the grade", gear({{"uplv", 1}, {"star", 3}}), gear({{"uplv", 1}, {"star", 2}, {"ceid", 99}})},
        {"then the template id", gear({{"star", 2}, {"ceid", 12}}), gear({{"star", 2}, {"ceid", 11}})},
    };
    for (const auto& [why, first, second] : cases) {
        EXPECT_TRUE(game::bagOrder(first, second)) << why;
        // Swapped arguments have to give false, and so do equal records further down: a comparator
        // for the standard sorts must be a strict ordering.
        EXPECT_FALSE(game::bagOrder(second, first)) << why;
    }
    GearRecord high = gear({{"ceid", 5}}), low = gear({{"ceid", 5}});
    high.score = 20;
    low.score = 10;
    EXPECT_TRUE(game::bagOrder(high, low)) << "then the score";
    EXPECT_FALSE(game::bagOrder(low, low)) << "equal records";
}

}  // namespace
