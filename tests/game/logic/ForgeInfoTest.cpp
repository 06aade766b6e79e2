// The forge info read from every reply without fault, and the costs forging
// asks: the smithy discount and the artifact tab's gem price.
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "src/Model/ForgeInfo.h"

namespace {

using json = nlohmann::json;
using game::ForgeInfo;

// In the equip list the gear is the second entry, after a 0, while equip2 and equip3 hold their
// record directly.
TEST(ForgeInfo, ReadsNumbersFromNumbersOrTextAndTheGearOfEachTab) {
    const json gear = {{"eid", 9201}, {"ceid", "14003"}, {"star", 3}};
    const ForgeInfo f = ForgeInfo::from({{"forgepoint", "2600"}, {"forgets", 1767225600}, {"forgeneed", 1000},
                                         {"resettime", "2"}, {"refreshcost", 20}, {"type", "equip"},
                                         {"equip", {0, gear}}, {"item", 0}, {"equip2", gear},
                                         {"equip3", {{"eid", 9203}, {"advp", 14}}}, {"dz3", "7"}});
    EXPECT_EQ(f.forgepoint, 2600);
    EXPECT_EQ(f.forgets, 1767225600);
    EXPECT_EQ(f.forgeneed, 1000);
    EXPECT_EQ(f.resettime, 2);
    EXPECT_EQ(f.refreshcost, 20);
    EXPECT_FALSE(f.isItem());
    ASSERT_TRUE(f.equip);
    EXPECT_EQ(f.equip->ceid, 14003);
    ASSERT_TRUE(f.equip2 && f.equip3);
    EXPECT_EQ(f.equip3->advp, 14);
    EXPECT_EQ(f.dz3, 7);

    // The gear list may come keyed "1", "2"; an item offer names its item.
    EXPECT_EQ(ForgeInfo::from({{"type", "equip"}, {"equip", {{"1", 0}, {"2", gear}}}}).equip->eid, 9201);
    const ForgeInfo item = ForgeInfo::from({{"type", "item"}, {"item", "41"}});
    EXPECT_TRUE(item.isItem());
    EXPECT_EQ(item.item, 41);
}

TEST(ForgeInfo, BadRepliesGiveNothingRatherThanAFault) {
    // Covers replies that are no object, fields of the wrong type, an equip list too short for its
    // second entry, and second entries that are null or no record. A braced list of pairs that
    // start with a string becomes a JSON object.
    const json bad[] = {
        nullptr,
        "junk",
        42,
        json::array(),
        {{"forgepoint", "many"}, {"forgets", {1, 2}}, {"resettime", nullptr}, {"type", 7}},
        {{"equip", "gear"}, {"equip2", json::array({1, 2})}, {"equip3", 5}},
        {{"equip", {0}}},
        {{"equip", {0, "not a record"}}},
        {{"equip", {{"2", nullptr}}}},
    };
    for (const json& reply : bad) {
        const ForgeInfo f = ForgeInfo::from(reply);
        EXPECT_EQ(f.forgepoint, 0) << reply;
        EXPECT_EQ(f.forgets, 0) << reply;
        EXPECT_EQ(f.resettime, 0) << reply;
        EXPECT_FALSE(f.equip) << reply;
        EXPECT_FALSE(f.equip2) << reply;
        EXPECT_FALSE(f.equip3) << reply;
        EXPECT_FALSE(f.isItem()) << reply;
    }
}

// The cost is base x (100 - 3 x level) / 100, rounded down: 1001 at level 3 is 910.91 and costs
// 910, where rounding to nearest would ask 911.
TEST(ForgeInfo, TheSmithyTakesThreePercentALevelFloored) {
    struct Case {
        long long base, level, cost;
    };
    const Case cases[] = {
        {1000, 10, 700},  {3000, 10, 2100}, {20000, 10, 14000}, {2000, 10, 1400}, {3000, 0, 3000},
        {20000, 1, 19400}, {999, 1, 969} /* 969.03 */, {1001, 3, 910} /* 910.91 */, {0, 10, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(game::smithyDiscount(k.base, k.level), k.cost) << k.base << " at level " << k.level;
    // A level past any building, or a cost out of range, stays defined.
    EXPECT_EQ(game::smithyDiscount(1000, 40), -200);
    // 1 x -0.02 rounds down to -1; cutting off the fraction would give 0.
    EXPECT_EQ(game::smithyDiscount(1, 34), -1);
    // Seven tenths of the largest long long is about 6.456e18. A range is checked because
    // floating-point arithmetic cannot be exact at this size.
    const long long huge = game::smithyDiscount(LLONG_MAX, 10);
    EXPECT_GT(huge, 6'400'000'000'000'000'000LL);
    EXPECT_LT(huge, 6'500'000'000'000'000'000LL);
    // A result below the range is held at the lowest long long instead of overflowing.
    EXPECT_EQ(game::smithyDiscount(1000, LLONG_MAX), LLONG_MIN);
}

// The argument is the number of forgings already done: 0 and 1 cost nothing, then the price is 50
// x (dz3 - 1), so 3 gives 100, and from 5 on it stays at 200.
TEST(ForgeInfo, TwoArtifactForgingsADayAreFreeThenFiftyMoreUpTo200) {
    const long long gems[] = {0, 0, 50, 100, 150, 200, 200, 200};
    for (long long dz3 = 0; dz3 < 8; ++dz3) EXPECT_EQ(game::artifactForgeGems(dz3), gems[dz3]) << dz3;
}

}  // namespace
