/*
 * Arena entries are read leniently from server JSON and their awards are turned into reward text.
 * Wrong types become zero, empty text or an empty list instead of an exception, so callers can use
 * a record without checking it. The awards read by from() are what arenaRewardText() takes,
 * together with the item table that supplies the names.
 */
#include <gtest/gtest.h>

#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Model/ArenaEntry.h"

using game::ArenaEntryRecord;
using game::json;
using game::RewardSpacing;

namespace {

TEST(ArenaEntry, BadEntriesAndListsReadAsEmpty) {
    struct Case {
        const char* what;
        json v;
        long long uid, index;
        std::string cname;
        std::size_t awards;
    } cases[] = {
        {"null", nullptr, 0, 0, "", 0},
        {"a number", 5, 0, 0, "", 0},
        {"numbers as text", {{"uid", "9999"}, {"index", "3"}, {"cname", 0}}, 9999, 3, "", 0},
        {"awards not a list", {{"awards", "x"}}, 0, 0, "", 0},
        {"awards keyed 1..n", {{"awards", {{"1", {{"itemid", 7}, {"count", 2}}}}}}, 0, 0, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = ArenaEntryRecord::from(c.v);
        EXPECT_EQ(e.uid, c.uid);
        EXPECT_EQ(e.index, c.index);
        EXPECT_EQ(e.cname, c.cname);
        EXPECT_EQ(e.awards.size(), c.awards);
    }
    EXPECT_TRUE(ArenaEntryRecord::listFrom("list").empty());
    // Of the three elements only the object becomes a record; the number and the null are dropped
    // rather than kept as empty entries.
    EXPECT_EQ(ArenaEntryRecord::listFrom(json::array({1, {{"uid", 12000}}, nullptr})).size(), 1u);
}

TEST(ArenaEntry, RewardsPairHonourWithReputationAndSkipEmptyEntries) {
    game::CfgTable<game::ItemRow> cfg;
    cfg[2].name = "Gem";
    cfg[7].name = "Honor";
    cfg[8].name = "Reputation";
    auto awards = [](json list) { return ArenaEntryRecord::from({{"awards", list}}).awards; };
    json mixed = {{{"itemid", 7}, {"count", 20}},
                  {{"itemid", 2}, {"count", 0}},
                  {{"itemid", 0}, {"count", 4}},
                  {{"itemid", 2}, {"count", 5}}};
    // Item 7 with count 20 yields two parts, its own name and item 8's, both with 20. The entries
    // with count 0 and item id 0 are skipped, which leaves Gem*5. The spacing mode puts a space
    // before each part or after it, so the text starts or ends with one.
    EXPECT_EQ(arenaRewardText(cfg, awards(mixed), RewardSpacing::BeforeName), " Honor*20 Reputation*20 Gem*5");
    EXPECT_EQ(arenaRewardText(cfg, awards(mixed), RewardSpacing::AfterCount), "Honor*20 Reputation*20 Gem*5 ");
    EXPECT_EQ(arenaRewardText(cfg, awards(json::array()), RewardSpacing::AfterCount), "");
}

}  // namespace
