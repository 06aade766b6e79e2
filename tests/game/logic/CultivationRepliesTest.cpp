// The batch replies of cultivation and special cultivation, and the prices
// and cap they are shown against.
#include <gtest/gtest.h>

#include <limits>

#include "src/Model/Cultivation.h"

namespace {

using json = nlohmann::json;

// A payload is a list of status, results and rest. Results come as a list or as an object keyed
// "1", "2", and the rest as a number or as text, so "3" reads as 3.
TEST(CultivationReplies, BatchesReadOrDegradeToNoOffer) {
    const auto ok = game::CultivationBatch::from(json::parse(R"([1, ["1|3,2|4", "4|2"], 7])"));
    ASSERT_EQ(ok.results.size(), 2u);
    EXPECT_EQ(game::propValue(ok.results[0], 2), 4);
    EXPECT_EQ(ok.left, 7);
    const auto keyed = game::CultivationBatch::from(json::parse(R"([1, {"1": "1|1", "2": "1|2"}, "3"])"));
    ASSERT_EQ(keyed.results.size(), 2u);
    EXPECT_EQ(game::propValue(keyed.results[1], 1), 2);
    EXPECT_EQ(keyed.left, 3);

    // Bad replies: no results, or results of nothing, and never a negative rest.
    struct Bad {
        const char* payload;
        std::size_t results;
        long long left;
    };
    // A results value that is not a list gives no results, yet the rest is still read. Entries
    // that are not text count as empty results, so [5, null, {"a": 1}] keeps three. A rest of -4
    // becomes 0, and 1e300 is held at the largest long long.
    for (const Bad& b : {Bad{R"([1])", 0, 0}, Bad{R"([1, "1|3", 2])", 0, 2}, Bad{R"([1, [], -4])", 0, 0},
                         Bad{R"([1, [5, null, {"a": 1}], "x"])", 3, 0}, Bad{R"({"1": 1})", 0, 0}, Bad{R"(null)", 0, 0},
                         Bad{R"([1, ["1|2"], 1e300])", 1, std::numeric_limits<long long>::max()}}) {
        const auto batch = game::CultivationBatch::from(json::parse(b.payload));
        EXPECT_EQ(batch.results.size(), b.results) << b.payload;
        EXPECT_EQ(batch.left, b.left) << b.payload;
    }
}

TEST(CultivationReplies, GrowthsComeAsListsOrText) {
    // Each result fills five places in order and leaves the others at 0; the key "1" means the
    // first place.
    const auto batch = game::GrowthBatch::from(
        json::parse(R"([1, [[0.1, "0.2", 0.3, 0.4, 0.5], "0.5,0.4", [1, 2], "junk", {"1": 0.7}], 0])"));
    ASSERT_EQ(batch.results.size(), 5u);
    EXPECT_EQ(batch.results[0], (game::Growths{0.1, 0.2, 0.3, 0.4, 0.5}));
    EXPECT_EQ(batch.results[1], (game::Growths{0.5, 0.4, 0, 0, 0}));
    EXPECT_EQ(batch.results[2], (game::Growths{1, 2, 0, 0, 0}));
    EXPECT_EQ(batch.results[3], (game::Growths{}));
    EXPECT_EQ(batch.results[4], (game::Growths{0.7, 0, 0, 0, 0}));
    // Bad entries keep their place: the overflowing "1e999" and null read as 0, and true still
    // lands third as 1.
    EXPECT_EQ(game::growthsIn(json::parse(R"(["1e999", null, true])")), (game::Growths{0, 0, 1, 0, 0}));
}

TEST(CultivationReplies, PricesAndCap) {
    EXPECT_DOUBLE_EQ(game::cultivationGold(30, 10), 150000);
    EXPECT_DOUBLE_EQ(game::specialGold(27, 1), 25000) << "whole(27 / 5) = 5";
    EXPECT_DOUBLE_EQ(game::specialGold(24, 50), 4 * 5000 * 50);
    EXPECT_EQ(game::specialGems(2, 10), 400);
    EXPECT_EQ(game::specialGems(0, 50), 0);
    // The two checks bracket the limit at level 25: 0.36 is not yet above sixty, 0.37 is.
    EXPECT_FALSE(game::aboveSixty(game::growthShare(0.36, game::growthCap(25))));
    EXPECT_TRUE(game::aboveSixty(game::growthShare(0.37, game::growthCap(25))));
    // A cap of 0 gives a share of 0 instead of a division by zero.
    EXPECT_EQ(game::growthShare(0.3, 0), 0);
    EXPECT_EQ(game::filterString({1, 3, 5}), "1|3|5");
}

}  // namespace
