// The hero record as getPartner sends it, and the stats and power the client
// computes for a hero at the player's level.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "src/Model/Partner.h"

namespace {

using game::PartnerRecord;
using json = nlohmann::json;

PartnerRecord hero(const char* base, const char* up, const char* old, const char* gear, const char* growths,
                   long long mainp) {
    return PartnerRecord::from(json{{"partnerid", 2001},
                                    {"mainp", mainp},
                                    {"partnerbase", base},
                                    {"upep", up},
                                    {"oldep", old},
                                    {"partnerep", gear},
                                    {"oldzhuanjing", growths}});
}

TEST(PartnerStats, AttributesDerivedStatsBoostersGrowthsAndPower) {
    struct Case {
        const char* what;
        PartnerRecord hero;
        long long level;
        std::map<int, double> shown;  // the stats the roster prints, 10 and 11 the damage range
        long long power;
    } cases[] = {
        {"bases and growth only; MP is 20 x level",
         hero("1|20,2|10,3|8,4|15", "1|3,2|1,3|1,4|2", "", "", "", 1),
         30,
         {{1, 110},
          {2, 40},
          {3, 38},
          {4, 75},
          {5, 0},
          {6, 38},
          {7, 606},
          {8, 8},
          {9, 75},
          {10, 55},
          {11, 110},
          {12, 40},
          {26, 750},
          {27, 600},
          {31, 110}},
         1519},
        // Cultivation is made whole (5.7 -> 5, 3.2 -> 3), so is gear (10.6 ->
        // 10); 41..44 raise the attributes, 14 the damage of the main
        // attribute DEX, 38 CRI; 40 leaves MP at 600 + 50.
        {"boosters 41-44, 14 and 38; prop 40 leaves MP alone",
         hero("1|20,2|10,3|8,4|15", "1|3,2|1,3|1,4|2", "1|5.7,4|3.2",
              "1|10.6,41|1000,42|500,44|2000,14|1000,38|500,40|5000,27|50.5,12|7", "", 2),
         30,
         {{1, 137},
          {2, 42},
          {3, 38},
          {4, 93},
          {6, 38},
          {7, 622},
          {8, 8},
          {9, 93},
          {10, 23},
          {11, 46},
          {12, 51},
          {26, 930},
          {27, 650},
          {31, 137}},
         1497},
        // Growths add T1 x z1 to PH.RESIS, 1.5 x T2 x z2 to CRI, T3 x z3 to
        // Magic RESIS, 10 x T4 x z4 to HP and 20 x level x z5 to MP, which is
        // not made whole; the other boosters raise their stats after them.
        {"special-cultivation growths and the other boosters",
         hero("1|9,2|9,3|24,4|10", "1|1,2|1,3|3,4|2", "3|12,2|4",
              "3|30,43|250,5|40,48|1000,6|20,34|500,31|15,33|300,26|100,39|1000,7|10,35|200,8|5,36|1000,9|6,37|500",
              "0.1,0.2,0.3,0.4,0.333", 3),
         40,
         {{1, 49},
          {2, 53},
          {3, 190},
          {4, 90},
          {5, 44},
          {6, 280},
          {7, 1018},
          {8, 17},
          {9, 100},
          {10, 95},
          {11, 190},
          {12, 68},
          {26, 1496},
          {27, 1066.4},
          {31, 70}},
         2973},
        // Props without a base of their own are the gear's; 17, 21, 25, 47,
        // 49, 46, 13 and 24 weigh in the power. A short growth list counts 0
        // for the rest, a word 0.
        {"the power's multipliers and a short growth list",
         hero("1|9,2|24,3|9,4|10", "1|1,2|3,3|1,4|2", "",
              "2|20,17|500,21|300,25|200,47|10,49|20,46|30,13|400,24|100,5|50", "0.05,,x", 2),
         12,
         {{1, 21},
          {2, 80},
          {5, 50},
          {10, 40},
          {11, 80},
          {12, 80},
          {13, 400},
          {17, 500},
          {26, 340},
          {27, 240},
          {31, 22}},
         688},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const game::PartnerStats stats = game::partnerStats(c.hero, c.level);
        for (const auto& [prop, value] : c.shown) EXPECT_DOUBLE_EQ(stats.value(prop), value) << "prop " << prop;
        EXPECT_EQ(stats.power, c.power);
    }
}

TEST(PartnerStats, TheSameHeroAtAnotherLevelOrWithAnotherMainAttribute) {
    PartnerRecord h = hero("1|20,2|10,3|8,4|15", "1|3,2|1,3|1,4|2", "", "", "", 1);
    EXPECT_DOUBLE_EQ(game::partnerStats(h, 31).value(1), 113) << "every stat follows the player's level";
    h.mainp = 3;
    EXPECT_DOUBLE_EQ(game::partnerStats(h, 30).value(11), 38) << "the damage follows the main attribute";
    h.mainp = 9;
    EXPECT_DOUBLE_EQ(game::partnerStats(h, 30).value(11), 0) << "no main attribute, no damage";
}

TEST(PartnerRecord, BadRecordsAndListsOfTheReply) {
    struct Case {
        json list;
        std::vector<long long> ids;
    } cases[] = {
        {json::array({{{"partnerid", 2001}}, {{"partnerid", "2002"}}}), {2001, 2002}},
        {json{{"1", {{"partnerid", 2003}}}, {"2", {{"partnerid", 2004}}}}, {2003, 2004}},
        // No id, the player's own 1, a repeated id and non-records are left out.
        {json::array({{{"name", "x"}}, {{"partnerid", 1}}, {{"partnerid", 2001}}, {{"partnerid", 2001}}, "junk", 7}),
         {2001}},
        {json("no list"), {}},
        {json(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.dump());
        std::vector<long long> ids;
        for (const auto& h : game::partnerListFrom(c.list)) ids.push_back(h.partnerid);
        EXPECT_EQ(ids, c.ids);
    }

    PartnerRecord h = PartnerRecord::from(json{{"partnerid", 2001},
                                               {"name", 7},
                                               {"picindex", "../x"},
                                               {"partnerbase", "1|120,4|80,1|5,x|3,|"},
                                               {"newzhuanjing", "0.5,1,,2,3,9"},
                                               {"skill", "1011, 2021,,0,3031"}});
    EXPECT_EQ(h.name, "7");
    EXPECT_EQ(h.picindex, 0) << "a portrait index is a whole number";
    EXPECT_EQ(h.baseProps, (game::PropsTable{{0, 3}, {1, 125}, {4, 80}})) << "a repeated id adds up";
    EXPECT_TRUE(h.equipProps.empty());
    EXPECT_EQ(h.oldzhuanjingProps, (game::Growths{})) << "absent growths are zeros";
    EXPECT_EQ(h.newzhuanjingProps, (game::Growths{0.5, 1, 0, 2, 3}));
    EXPECT_EQ(h.skillIds(), (std::vector<long long>{1011, 2021, 0, 0})) << "the first four places";
}

}  // namespace
