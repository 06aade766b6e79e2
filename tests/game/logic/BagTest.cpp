/*
 * Checks how the player's bag keeps gear, countable items and timed items in step with the user
 * data. Gear is built as JSON by a local helper, turned into records and fed through the bag's
 * calls; results are read back from the user's maps, the running count of unworn gear and the
 * marks left for the smithing guide and the equipment slots. State builds up inside a test, so
 * many expected numbers depend on the calls before them. One test loads the bag through the
 * scripted server, another hands payloads straight to the reply handler.
 */
#include <gtest/gtest.h>

#include "src/User.h"
#include "tests/game/logic/InventoryTestUtil.h"

using namespace logictest;

namespace {

// Builds an unworn level 37, star 4 gear of slot type 1. Keys in extra overwrite the defaults
// through update, so weapon(1, {{"euser", 1}}) is the same gear worn by the player.
json weapon(long long eid, json extra = json::object()) {
    json g = {{"eid", eid},    {"ceid", 5001}, {"etype", 1},    {"lv", 37},   {"star", 4}, {"uplv", 0}, {"p1", 10},
              {"p1value", 50}, {"p2", 11},     {"p2value", 90}, {"euser", 0}, {"ejob", 0}, {"pstr", ""}};
    g.update(extra);
    return g;
}

TEST(Bag, LoadFillsWornMapsHeroMapsCountsAndTimedItems) {
    Inventory inv;
    // After the status 1 the lists come in a fixed order: gear, items, timed items. Some numbers
    // arrive as strings, such as etype "5" and eid "4", and must be read as numbers: hero 7's gear
    // is looked up below under the integer key 5.
    json payload = json::array({1,
                                json::array({weapon(1, {{"euser", 1}}), weapon(2, {{"euser", 7}, {"etype", "5"}}),
                                             weapon(3), weapon(4, {{"eid", "4"}, {"lv", 10}})}),
                                json::array({{{"itemid", 11}, {"count", "4"}}, {{"itemid", 3}, {"count", 20}}}),
                                json::array({{{"itemid", 301}, {"endts", 1900000000}, {"count", 2}, {"buffts", 5}}})});
    inv.user().userItems[11] = 99;
    inv.tc.server().reply("getBag", json::array({1, payload}));
    inv.bag().getBag();
    inv.tc.frame();

    auto& u = inv.user();
    EXPECT_EQ(u.userEquip.at(1), 1);
    EXPECT_EQ(u.userPartnerEquip.at(7).at(5), 2) << "hero 7's map is created";
    EXPECT_EQ(u.userEquips.size(), 4u);
    EXPECT_EQ(u.userEquips.at(3).ename, "Blade");
    EXPECT_EQ(u.userEquips.at(3).score, 140) << "scored when stored";
    // Of the four gears, eid 1 is worn by the player and eid 2 by hero 7, which leaves eids 3 and
    // 4.
    EXPECT_EQ(inv.bag().bagNum, 2) << "worn gear does not count";
    EXPECT_EQ(u.userItems.at(11), 4) << "replaces the count held";
    EXPECT_EQ(inv.bag().getItemCount(301), 2);
    EXPECT_EQ(inv.bag().meltEquip, 1) << "an orange gear of level 37";
}

TEST(Bag, ALoadReplyMissingAListLeavesThatListAlone) {
    struct Case {
        json payload;
        // One timed item is held before the load, so 1 means the list was left alone and 0 means
        // an empty list replaced it.
        std::size_t timed;
        long long bagNum;
    } cases[] = {
        {json::array({1}), 1, 0},
        {json::array({1, nullptr, "junk", 5}), 1, 0},
        {json::array({0, "refused"}), 1, 0},
        {json("not a list"), 1, 0},
        // Records without an id are skipped; an empty record "{}" is an empty list.
        {json::array({1, json::array({"not a record", 7, weapon(0), weapon(5)}), json::array(), json::object()}), 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload.dump());
        Inventory inv;
        inv.user().userItems[11] = 3;
        inv.user().userTimeItems.push_back(game::TimedItemRecord::from(json{{"itemid", 301}, {"count", 1}}));
        // In the last case weapon(5) is stored and gives a bagNum of 1. The empty item list leaves
        // the 3 of item 11 standing, while the empty timed list clears the entry held: items are
        // merged by id, timed items are replaced as a whole.
        inv.bag().onBag(c.payload);
        EXPECT_EQ(inv.user().userItems.at(11), 3);
        EXPECT_EQ(inv.user().userTimeItems.size(), c.timed);
        EXPECT_EQ(inv.bag().bagNum, c.bagNum);
        EXPECT_EQ(inv.user().userEquips.size(), static_cast<std::size_t>(c.bagNum));
    }
}

TEST(Bag, GainsAndCostsOfItems) {
    Inventory inv;
    auto& bag = inv.bag();
    auto& u = inv.user();
    u.s1 = 7;
    // Keeps the 250 experience added further down below the maximum, so uexp can be compared with
    // the plain sum.
    u.ulvExpMax = 1000;

    // The rows run in order on one bag, so each count starts from what earlier rows left. Item 3
    // goes to 10 and reads 10 + 7 = 17; the cost of 20 then floors the stored part at 0 and leaves
    // the 7 of s1.
    struct Step {
        long long itemid;
        double count;
        long long itemCount;  // getItemCount afterwards
    } steps[] = {
        {11, 3, 3},    // a gain
        {11, -5, 0},   // a cost larger than held leaves 0, not -2
        {11, 2, 2},    //
        {3, 10, 17},   // essence counts the bag's count plus s1
        {3, -20, 7},   //
        {1031, 1, 1},  // a rune
        {301, 5, 0},   // timed items are not booked
        {18, 40, 0},   // smelting points are never stored
        {0, 5, 0},     // no item
        {-3, 5, 0},    //
        {999, 5, 0},   // no row in the item table
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.itemid << " " << s.count);
        bag.addItem(s.itemid, s.count);
        EXPECT_EQ(bag.getItemCount(s.itemid), s.itemCount);
    }
    // Looks at the map itself, because getItemCount reads 0 for an id without an entry and could
    // not tell that from a stored 0.
    EXPECT_EQ(u.userItems.count(18), 0u);
    EXPECT_EQ(u.userItems.count(301), 0u);
    EXPECT_EQ(u.userItems.count(999), 0u);

    // Ids 1, 2 and 5 are booked into fields of the user instead of the item map: gold ends at 500
    // - 200 = 300.
    bag.addItem(1, 500);
    bag.reduceItem(1, 200);
    bag.addItem(2, 30);
    bag.addItem(5, 250);
    EXPECT_EQ(u.ucoin, 300);
    EXPECT_EQ(u.ug, 30);
    EXPECT_EQ(u.uexp, 250);
    EXPECT_EQ(bag.getItemCount(1), 0) << "gold is not an item of the store";
    // reduceItem takes the cost as a positive number: the 2 left by the table become 1.
    bag.reduceItem(11, 1);
    EXPECT_EQ(bag.getItemCount(11), 1);
}

TEST(Bag, TimedItemsCountBySumAndChangeByEndTime) {
    Inventory inv;
    auto& u = inv.user();
    for (auto [endts, count] : {std::pair{100, 2}, std::pair{200, 3}})
        u.userTimeItems.push_back(
            game::TimedItemRecord::from(json{{"itemid", 301}, {"endts", endts}, {"count", count}}));
    EXPECT_EQ(inv.bag().getItemCount(301), 5);
    // The end time picks the entry: 200 goes from 3 to 2 while the entry ending at 100 keeps its
    // 2. After the cost of 9 below, the sum is 0 + 2.
    inv.bag().addTimeItem(301, 200, -1);
    EXPECT_EQ(u.userTimeItems[0].count, 2);
    EXPECT_EQ(u.userTimeItems[1].count, 2);
    inv.bag().addTimeItem(301, 100, -9);
    EXPECT_EQ(u.userTimeItems[0].count, 0) << "never below 0";
    EXPECT_EQ(u.userTimeItems.size(), 2u) << "an emptied entry stays until the next fetch";
    EXPECT_EQ(inv.bag().getItemCount(301), 2);
}

TEST(Bag, GearInAndOutAndTheSameEidTwice) {
    Inventory inv;
    auto& bag = inv.bag();
    auto& u = inv.user();

    // For item id 6 the second argument is a gear record instead of a number, and the call leads
    // to the same storage as addEquipToBag.
    bag.addItem(6, gear(weapon(10)));
    bag.addEquipToBag(gear(weapon(11)), false);
    EXPECT_EQ(bag.bagNum, 2);
    EXPECT_TRUE(bag.needRefresh);

    // The same eid again replaces the record and is not counted twice.
    bag.addEquipToBag(gear(weapon(11, {{"uplv", 5}})), true);
    EXPECT_EQ(bag.bagNum, 2);
    EXPECT_EQ(u.userEquips.at(11).uplv, 5);
    // bagNum is kept up to date step by step; countUnworn gives an independent figure to hold it
    // against.
    EXPECT_EQ(bag.bagNum, bag.countUnworn());

    // The same eid now worn leaves the count; worn gear stored afresh does not enter it.
    bag.addEquipToBag(gear(weapon(11, {{"euser", 1}})), false);
    EXPECT_EQ(bag.bagNum, 1);
    bag.addEquipToBag(gear(weapon(11, {{"euser", 1}})), false);
    EXPECT_EQ(bag.bagNum, 1);
    // Taking the gear off again is the reverse change: eid 11 is already stored but returns to the
    // count, 1 to 2.
    bag.addEquipToBag(gear(weapon(11)), false);
    EXPECT_EQ(bag.bagNum, 2);

    bag.reduceItem(6, gear(weapon(10)));
    EXPECT_EQ(u.userEquips.count(10), 0u);
    EXPECT_EQ(bag.bagNum, 1);
    bag.removeEquipFromBag(10);
    bag.removeEquipFromBag(12345);
    EXPECT_EQ(bag.bagNum, 1) << "removing what the store does not hold changes nothing";

    // The new ceid must bring a new name and score with it, so an update has to derive these
    // fields again and not just copy the record.
    bag.updateEquip(gear(weapon(11, {{"uplv", 9}, {"ceid", 5004}})));
    EXPECT_EQ(bag.bagNum, 1) << "a replaced record keeps the count";
    EXPECT_EQ(u.userEquips.at(11).uplv, 9);
    EXPECT_EQ(u.userEquips.at(11).ename, "Twin Edge");
    EXPECT_GT(u.userEquips.at(11).score, 0);
    bag.updateEquip(gear(weapon(777)));
    EXPECT_EQ(u.userEquips.count(777), 0u) << "an eid the store does not hold changes nothing";
    bag.addItem(6, gear(json("not a gear record")));
    EXPECT_EQ(u.userEquips.count(0), 0u) << "a record without an id is not stored";
    EXPECT_EQ(bag.bagNum, 1);
}

TEST(Bag, OnlyOrangeGearFromLevel30MarksTheSmithingGuide) {
    struct Case {
        long long lv, star;
        int melt;
    } cases[] = {{30, 4, 1}, {29, 4, 0}, {60, 3, 0}, {120, 4, 1}};
    // A new Inventory for each row keeps the mark set by the first row out of the next one. Level
    // 30 is included in the range, 29 is not.
    for (const auto& c : cases) {
        Inventory inv;
        inv.bag().addEquipToBag(gear(weapon(1, {{"lv", c.lv}, {"star", c.star}})), false);
        EXPECT_EQ(inv.bag().meltEquip, c.melt) << c.lv << " " << c.star;
    }
}

TEST(Bag, ANewBetterGearThatFitsThePlayerMarksItsSlot) {
    Inventory inv;
    auto& bag = inv.bag();
    auto& u = inv.user();
    bag.addEquipToBag(gear(weapon(1, {{"euser", 1}, {"p1value", 100}})), false);
    // The slot map is filled by hand. It ties slot 1 to eid 1, the gear with p1value 100 that
    // later gears of this slot are measured against.
    u.userEquip[1] = 1;

    bag.addEquipToBag(gear(weapon(2, {{"p1value", 10}})), true);
    EXPECT_TRUE(inv.equip().newEquipTips.empty()) << "worse than the worn one";
    bag.addEquipToBag(gear(weapon(3, {{"p1value", 500}, {"ejob", 2}})), true);
    EXPECT_TRUE(inv.equip().newEquipTips.empty()) << "a Hunter's gear for a Warrior";
    bag.addEquipToBag(gear(weapon(4, {{"p1value", 500}})), false);
    EXPECT_TRUE(inv.equip().newEquipTips.empty()) << "not new";
    bag.addEquipToBag(gear(weapon(5, {{"p1value", 500}})), true);
    EXPECT_EQ(inv.equip().newEquipTips, std::set<long long>{1});
    // Slot 3 has no entry in userEquip, so a new gear that fits is marked without a comparison.
    // Slot 1 stays marked from the gear before.
    bag.addEquipToBag(gear(weapon(6, {{"etype", 3}})), true);
    EXPECT_EQ(inv.equip().newEquipTips, (std::set<long long>{1, 3})) << "an empty slot";
}

TEST(Bag, ARewardListBooksEachEntryAndNamesIt) {
    Inventory inv;
    std::vector<game::RewardEntry> list;
    // The count of an entry is a number for plain items and a whole gear record for id 6.
    for (const json& e : {json{{"itemid", 11}, {"count", 2}}, json{{"itemid", 6}, {"count", weapon(21)}},
                          json{{"itemid", 6}, {"count", weapon(22, {{"advp", 2031}, {"lv", 120}, {"etype", 3}})}},
                          json{{"itemid", 6}, {"count", weapon(23, {{"advp", 31}, {"star", 2}, {"lv", 5}})}}})
        list.push_back(game::RewardEntry::from(e));
    inv.bag().addItemArr(list);

    EXPECT_EQ(inv.bag().getItemCount(11), 2);
    EXPECT_EQ(inv.user().userEquips.size(), 3u);
    EXPECT_EQ(inv.bag().meltEquip, 1);
    // The level in the text can differ from the record: 37 is shown as 35, while 120 and 5 stay as
    // they are. A gear with advp set is named as an artifact in place of its colour, and 2031 adds
    // the twin attribute wording that 31 does not get.
    EXPECT_EQ(floatingTexts(inv.tc), (std::vector<std::string>{"You got: Boss Ticket*2", "You got: Lv.35 OrangeWeapon",
                                                               "You got: Lv.120 Twin Attribute ArtifactHelm",
                                                               "You got: Lv.5 ArtifactWeapon"}));

    // Clears the texts of the first list, otherwise they would still be found by the check for
    // silence below.
    inv.tc.client().messageManager().purgeMessages();
    // The false turns off the texts but not the booking: 2 + 1 = 3.
    inv.bag().addItemArr({game::RewardEntry::from(json{{"itemid", 11}, {"count", 1}})}, false);
    EXPECT_TRUE(floatingTexts(inv.tc).empty());
    EXPECT_EQ(inv.bag().getItemCount(11), 3);
}

}  // namespace
