// The one booking of what fights, sweeps and reports bring.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "src/UI/Rewards.h"
#include "tests/game/logic/InventoryTestUtil.h"

using namespace logictest;

namespace {

// Keys 21 and 22 open chests 31 and 32 respectively. Item 999, used further down, is left out on
// purpose so that it counts as unknown.
const char* kTables = R"({
  "cfg_item": [
    {"itemid": 3, "name": "Essence"}, {"itemid": 21, "name": "Bronze Key"}, {"itemid": 22, "name": "Silver Key"},
    {"itemid": 31, "name": "Bronze Chest"}, {"itemid": 32, "name": "Silver Chest"}, {"itemid": 101, "name": "STR Jewel"}
  ],
  "cfg_equip": [{"eid": 5001, "lv": 37, "ename": "Blade", "etype": 1}]
})";

// What booking may change.
struct Held {
    double uexp, ucoin, ug, seniorexp;
    std::map<long long, double> items;
    std::set<long long> gear;
    bool needRefresh;
    bool operator==(const Held&) const = default;
};

// Takes a snapshot for comparing everything at once. Gear is reduced to its ids, so a change
// inside a piece of gear would not show here.
Held held(Inventory& inv) {
    const game::User& u = inv.user();
    std::set<long long> gear;
    for (const auto& [eid, g] : u.userEquips) gear.insert(eid);
    return {u.uexp, u.ucoin, u.ug, u.seniorexp, u.userItems, gear, inv.bag().needRefresh};
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Held. It
// makes a failed comparison readable.
void PrintTo(const Held& h, std::ostream* os) {
    *os << "exp " << h.uexp << " gold " << h.ucoin << " gems " << h.ug << " medal " << h.seniorexp << " items {";
    for (const auto& [id, n] : h.items) *os << id << ":" << n << " ";
    *os << "} gear " << h.gear.size() << (h.needRefresh ? " stale" : "");
}

// Each case starts from exp 50, gold 100, gems 10, medal 5, two of key 21 and one of key 22.
// Essence is booked as item 3. Of the chests only {31, 101, 4} was opened: it takes one key 21 and
// adds four of item 101. A zero item, a zero count or a zero chest books nothing and spends no
// key.
TEST(Rewards, EachGainIsBookedOnceAndOnlyOpenedChestsSpendAKey) {
    game::GearRecord blade = gear({{"eid", 77}, {"ceid", 5001}, {"etype", 1}, {"star", 2}});
    struct Case {
        const char* what;
        game::Rewards rewards;
        Held after;
    } cases[] = {
        {"nothing", {}, {50, 100, 10, 5, {{21, 2}, {22, 1}}, {}, false}},
        {"amounts",
         {.exp = 40, .gold = 25, .essence = 7, .gems = 3, .medalExp = 2},
         {90, 125, 13, 7, {{3, 7}, {21, 2}, {22, 1}}, {}, true}},
        {"gear and items",
         {.gear = {blade}, .items = {{101, 2}, {3, 1.5}}},
         {50, 100, 10, 5, {{3, 1.5}, {21, 2}, {22, 1}, {101, 2}}, {77}, true}},
        {"chests: opened, shut, none",
         {.chests = {{31, 101, 4}, {32, 0, 0}, {32, 101, 0}, {0, 101, 9}}},
         {50, 100, 10, 5, {{21, 1}, {22, 1}, {101, 4}}, {}, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Inventory inv(kTables);
        game::User& u = inv.user();
        u.uexp = 50;
        u.ulvExpMax = 1000;
        u.ucoin = 100;
        u.ug = 10;
        u.seniorexp = 5;
        u.userItems = {{21, 2}, {22, 1}};
        // Cleared after the setup, so a true value afterwards can only come from the booking.
        inv.bag().needRefresh = false;
        game::bookRewards(inv.tc.client(), c.rewards);
        EXPECT_EQ(held(inv), c.after);
    }
}

TEST(Rewards, KeptGearAndKnownItemsAreWhatTheScreensBookAndName) {
    Inventory inv(kTables);
    const auto& cfg = inv.tc.client().configData();
    // Dropped are 999, which the tables lack, id 0, and the counts -1 and 0. A fraction such as
    // 0.5 is kept, and the order stays.
    const auto items = game::knownItems(cfg, {{101, 2}, {999, 1}, {0, 3}, {31, -1}, {22, 0}, {21, 0.5}});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].itemid, 101);
    EXPECT_EQ(items[1].itemid, 21);

    game::DropEntry kept{.kind = 1, .gear = gear({{"eid", 8}})};
    game::DropEntry sold{.kind = 2, .gear = std::nullopt, .star = 3, .gold = 40};
    // Only the entry of kind 1 carries gear. The sold ones around it have none and must leave no
    // empty record.
    const auto bagged = game::keptGear({sold, kept, sold});
    ASSERT_EQ(bagged.size(), 1u);
    EXPECT_EQ(bagged[0].eid, 8);
}

}  // namespace
