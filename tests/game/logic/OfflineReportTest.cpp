/*
 * Checks that offline reports and chest lists survive malformed JSON: unreadable fields become
 * zeros or empty lists, and the five-place grade arrays can be filled from arrays or from objects
 * keyed from 1.
 */
#include <gtest/gtest.h>

#include "src/Model/OfflineReport.h"

namespace {

using game::ChestEntry;
using game::OfflineReportRecord;
using json = nlohmann::json;

// Bad or partial reports read as nothing gained, never as a failure.
TEST(OfflineReportRecord, BadFieldsCountAsNothing) {
    // The last input has the right keys with wrong contents: a word for a number, and a text or
    // number where a list belongs.
    for (const json& bad : {json(nullptr), json("report"), json::array({1, 2}), json::object(),
                            json{{"battletime", "many"}, {"dropequip", "5"}, {"additem", 3}, {"equips", {7, "x"}}}}) {
        OfflineReportRecord r = OfflineReportRecord::from(bad);
        EXPECT_EQ(r.battletime, 0) << bad;
        EXPECT_EQ(r.dropequip, (std::array<double, 5>{})) << bad;
        EXPECT_TRUE(r.additem.empty()) << bad;
        EXPECT_TRUE(r.equips.empty()) << bad;
    }
    OfflineReportRecord r = OfflineReportRecord::from(
        json{{"battletime", "200"}, {"dropequip", {{"1", 5}, {"2", "1"}}}, {"sellequip", {1, 2, 3, 4, 5, 6}}});
    EXPECT_EQ(r.battletime, 200);
    EXPECT_EQ(r.dropequip, (std::array<double, 5>{5, 1, 0, 0, 0})) << "a short list, keyed from 1";
    EXPECT_EQ(r.sellequip, (std::array<double, 5>{1, 2, 3, 4, 5})) << "past grade 4 is ignored";
    EXPECT_TRUE(ChestEntry::list(json("none")).empty());
    // The bare 5 still takes a place in the result, so two entries come back, not one.
    EXPECT_EQ(ChestEntry::list(json::array({json{{"box", "33"}}, 5})).size(), 2u);
}

}  // namespace
