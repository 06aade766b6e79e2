// The tower and abyss records read any reply without fault: missing,
// mistyped or malformed fields read as nothing.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/Model/Abyss.h"
#include "src/Model/Tower.h"

namespace {

using json = nlohmann::json;

// Feeds JSON of the wrong shape to the record readers and checks that each gives its zero or empty
// default, then pins two abyss formulas, the price of a try and the milestone of a level, around
// their steps and limits. The readers are plain functions of a JSON value, so no client or server
// is needed.
TEST(ChallengeRecords, BadRepliesReadAsNothing) {
    const json bad[] = {
        json(),
        json("text"),
        json(7),
        json::array({1, 2}),
        json::object({{"log", "x"}, {"equip", 5}, {"item", json::array({1, "a"})}}),
        json::object({{"tids", json::array({1001})}, {"maxtid1", "10o5"}, {"items", json::object()}}),
        json::object(
            {{"log", json::array({json::array({1}), json::object({{"equip", json::array({json::array({1, "gear"}),
                                                                                         json::array({9})})}})})}})};
    for (const json& v : bad) {
        SCOPED_TRACE(v.dump());
        auto s = game::TowerStateRecord::from(v);
        EXPECT_EQ(s.maxtid1, 0);
        EXPECT_TRUE(s.fought().empty());
        auto sweep = game::SweepResult::from(v);
        // Floors may survive a bad reply, so only their gear is checked: [1, "gear"] has text
        // where the record belongs, and [9] has nothing there.
        for (const auto& floor : sweep.log) EXPECT_TRUE(floor.equip.empty()) << "gear without a record is left out";
        auto a = game::AbyssInfoRecord::from(v);
        EXPECT_EQ(a.level, 0);
        EXPECT_TRUE(a.skill.empty());
        EXPECT_EQ(game::AbyssClimberRecord::from(v).uname, "");
        EXPECT_EQ(game::TowerRankEntry::from(v).tid, 0);
    }
}

TEST(ChallengeRecords, TriesAndMilestones) {
    // The price rises up to try 7 and then stays: 7 and 12 both cost 400.
    const std::pair<long long, long long> prices[] = {{3, 30}, {4, 80}, {5, 150}, {6, 250}, {7, 400}, {12, 400}};
    for (auto [num, price] : prices) EXPECT_EQ(game::abyssTryCost(num), price) << num;
    // A level goes up to the next multiple of ten unless it is on one: 10 stays 10, 11 gives 20.
    // Gems are ten times that floor but stop at 1000, so 150 gives 1000.
    const long long milestones[][3] = {{1, 10, 100}, {10, 10, 100}, {11, 20, 200}, {95, 100, 1000}, {150, 150, 1000}};
    for (auto [level, floor, gems] : milestones) {
        EXPECT_EQ(game::abyssMilestoneFloor(level), floor) << level;
        EXPECT_EQ(game::abyssMilestoneGems(level), gems) << level;
    }
}

}  // namespace
