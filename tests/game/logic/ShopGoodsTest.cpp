// The daily shop's goods ids taken apart and priced in both schemes, the
// shop's reply read from good and bad data, the paid refresh ladder and the
// Fortune rate.
#include <gtest/gtest.h>

#include "src/Model/ShopGoods.h"
#include "tests/game/challenge/ChallengeTestUtil.h"

namespace {

using game::decodeGoods;
using game::ShopReply;
using json = nlohmann::json;
using Ids = std::vector<long long>;

struct ShopGoods : challengetest::ChallengeFixture {
    void SetUp() override {
        ChallengeFixture::SetUp();
        // The worked example's gear template.
        auto& row = c().configData().cfg_equip[2310];
        row.eid = 2310;
        row.lv = 40;
        row.ename = "Runed Blade";
    }
    game::ShopOffer offer(long long id, bool discount = true) {
        return game::shopOffer(decodeGoods(id), discount, c().configData());
    }
};

TEST_F(ShopGoods, AGoodsIdDecodesIntoItsOffer) {
    struct Case {
        long long id;
        long long slot, r, grade;
        bool gems;
        long long cheap;
        int isItem;
        long long ceid, num;
        const char* ename;
        long long price;
        int senior;
    };
    const Case cases[] = {
        // Slot 7 (VIP), r 225: grade 5, gems, 8 tenths; gear template 2310.
        {2310 * 10000 + 7225, 7, 225, 5, true, 8, 1, 2310, 1, "Runed Blade", 1760, 1},
        // Slot 0, r 523: grade 3, gems, 5 tenths; item 21, three of them.
        {213 * 10000 + 523, 0, 523, 3, true, 5, 2, 21, 3, "Bronze Key", 35, 0},
        // A count digit 0 is ten: item code 230 at 5 tenths of 2200.
        {230 * 10000 + 8523, 8, 523, 3, true, 5, 2, 23, 10, "Gold Key", 1100, 1},
        // Gear in gold, grade 3: level 20 * 3000 at 8 tenths.
        {12006LL * 10000 + 6213, 6, 213, 3, false, 8, 1, 12006, 1, "Steel Girdle", 48000, 1},
        // Grade-4 gear for gems at 9 tenths of 240.
        {24005LL * 10000 + 124, 0, 124, 4, true, 9, 1, 24005, 1, "Drakeskin Jerkin", 216, 0},
        // An id past 32 bits: gear template 3000001 (which the tables lack).
        {3000001LL * 10000 + 9925, 9, 925, 5, true, 1, 1, 3000001, 1, "", 220, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        const game::GoodsCode code = decodeGoods(k.id);
        EXPECT_EQ(code.slot, k.slot);
        EXPECT_EQ(code.r, k.r);
        EXPECT_EQ(code.grade, k.grade);
        EXPECT_EQ(code.gems, k.gems);
        const game::ShopOffer o = offer(k.id);
        EXPECT_EQ(o.eid, k.id);
        EXPECT_EQ(o.star, k.grade);
        EXPECT_EQ(o.buytype, k.gems ? 2 : 1);
        EXPECT_EQ(o.cheap, k.cheap);
        EXPECT_EQ(o.isItem, k.isItem);
        EXPECT_EQ(o.ceid, k.ceid);
        EXPECT_EQ(o.num, k.num);
        EXPECT_EQ(o.ename, k.ename);
        EXPECT_EQ(o.price, k.price);
        EXPECT_EQ(o.senior, k.senior);
    }
    // The id 1000000 has r 0: nothing to draw.
    EXPECT_EQ(decodeGoods(1000000).r, 0);
    EXPECT_EQ(game::discountBadge(8), "res/ui/images/img_208.png");
    EXPECT_EQ(game::discountBadge(5), "res/ui/images/img_209.png");
    EXPECT_EQ(game::discountBadge(1), "res/ui/images/img_210.png");
    EXPECT_EQ(game::discountBadge(9), "");
}

TEST_F(ShopGoods, ItemsForGemsCostTheirListPriceInTenths) {
    struct Row {
        long long code, at8, at5, at1;
    };
    const Row table[] = {{40, 1760, 1100, 220}, {41, 192, 120, 24}, {100, 240, 150, 30}, {105, 120, 75, 15},
                         {210, 176, 110, 22},   {213, 56, 35, 7},   {220, 520, 325, 65}, {221, 56, 35, 7},
                         {223, 160, 100, 20},   {230, 1760, 1100, 220}, {231, 192, 120, 24}, {233, 560, 350, 70},
                         {611, 40, 25, 5},      {621, 192, 120, 24}, {631, 720, 450, 90}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.code);
        // r = (10 - tenths) * 100 + 20 (gems) + grade 3
        EXPECT_EQ(offer(row.code * 10000 + 223).price, row.at8);
        EXPECT_EQ(offer(row.code * 10000 + 523).price, row.at5);
        EXPECT_EQ(offer(row.code * 10000 + 923).price, row.at1);
    }
}

TEST_F(ShopGoods, ThePlainSchemeHasNoDiscountAndNoVipMark) {
    struct Case {
        long long id, price;
    };
    const Case cases[] = {
        {12006LL * 10000 + 7213, 60000},  // gear in gold, grade 3: level 20 * 3000
        {12006LL * 10000 + 212, 10000},   // grade 2: level 20 * 500
        {213 * 10000 + 512, 500},         // an item in gold: its level 1 * 500
        {24005LL * 10000 + 124, 288},     // gems by grade: 4
        {213 * 10000 + 523, 45},          // and 3
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        const game::ShopOffer o = offer(k.id, false);
        EXPECT_EQ(o.price, k.price);
        EXPECT_EQ(o.cheap, 0);
        EXPECT_EQ(o.senior, 0);
    }
}

TEST_F(ShopGoods, APriceTheTablesLackIsOneAndLogged) {
    const long long ids[] = {
        24005LL * 10000 + 122,  // discount: grade-2 gear for gems
        411 * 10000 + 523,      // discount: an item code without a list price
        24005LL * 10000 + 125,  // plain: grade-5 gems
        12006LL * 10000 + 214,  // plain: grade-4 gear in gold
        9999LL * 10000 + 213,   // discount: gear in gold of a template the tables lack
    };
    const bool discount[] = {true, true, false, false, true};
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(offer(ids[i], discount[i]).price, 1);
        EXPECT_TRUE(g.tc.logged(fmt::format("shop: goods {} ", ids[i])));
    }
}

TEST(ShopReplies, TheReplyKeepsIdsAboveTenAndBoughtIdsNotZero) {
    const ShopReply r = ShopReply::from(json{{"reset", "3"},
                                             {"reset1", 2},
                                             {"ts", 1700000000},
                                             {"n", "5"},
                                             {"v", 1},
                                             {"goods", "1000000,5, 2130523,x,,10,11,30000019925"},
                                             {"buys", "0,2130523,0"}});
    EXPECT_EQ(r.reset, 3);
    EXPECT_EQ(r.reset1, 2);
    EXPECT_EQ(r.n, 5);
    EXPECT_EQ(r.v, 1);
    EXPECT_EQ(r.goods, (Ids{1000000, 2130523, 11, 30000019925}));
    EXPECT_EQ(r.buys, (Ids{2130523}));
    // A list as an array, or a single number, reads the same.
    EXPECT_EQ(ShopReply::from(json{{"goods", json::array({2130523, "140017225", 4})}}).goods,
              (Ids{2130523, 140017225}));
    EXPECT_EQ(ShopReply::from(json{{"buys", 2130523}}).buys, (Ids{2130523}));
}

TEST(ShopReplies, BrokenRepliesReadAsAnEmptyShop) {
    const json bad[] = {json(), json(7), json("goods"), json::array({1, 2}), json{{"goods", json::object()}},
                        json{{"goods", nullptr}, {"buys", true}}, json{{"n", "many"}, {"goods", ",,,"}}};
    for (const json& v : bad) {
        SCOPED_TRACE(v.dump());
        ShopReply r;
        EXPECT_NO_THROW(r = ShopReply::from(v));
        EXPECT_TRUE(r.goods.empty());
        EXPECT_TRUE(r.buys.empty());
        EXPECT_EQ(r.n, 0);
        EXPECT_EQ(r.v, 0);
    }
}

TEST(ShopRules, PaidRefreshesClimbTheLadderAndTheSalesHalveIt) {
    const std::pair<long long, long long> ladder[] = {{0, 0},   {1, 50},   {2, 100},  {3, 100},  {4, 200},
                                                      {6, 200}, {7, 350},  {10, 350}, {11, 500}, {40, 500}};
    for (const auto& [k, cost] : ladder) {
        EXPECT_EQ(game::refreshCost(k, false), cost) << k;
        EXPECT_EQ(game::refreshCost(k, true), cost / 2) << k;
    }
}

TEST(ShopRules, TheFortuneRateGrowsTowardFiveHundred) {
    const std::pair<long long, long long> rates[] = {{0, 100}, {1, 119}, {5, 180}, {10, 233}, {20, 300}, {60, 400}};
    for (const auto& [n, rate] : rates) EXPECT_EQ(game::fortuneRate(n), rate) << n;
    EXPECT_LT(game::fortuneRate(1000000), 500);
}

}  // namespace
