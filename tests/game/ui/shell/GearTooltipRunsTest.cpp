// The gear tooltip's text, section by section, as runs without a panel: the
// sizes and colours the player sees and the socket row's contents.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "src/ConfigData.h"
#include "src/UI/UICommon.h"
#include "src/User.h"
#include "tests/support/TestClient.h"
#include "tests/game/ui/shell/SampleGear.h"

namespace game {
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of RunSpec. It lets a failed comparison of runs show their text, size and colour. The casts to
// int make the channels print as numbers even if their type is a character type.
void PrintTo(const RunSpec& r, std::ostream* os) {
    *os << "{\"" << r.text << "\", " << r.size << ", (" << int(r.color.r) << "," << int(r.color.g) << ","
        << int(r.color.b) << ")}";
}
}  // namespace game

namespace {

using testing_support::sampleSword;

using game::GearTooltip;
using game::RunSpec;
using game::UICommon;
using Runs = std::vector<RunSpec>;

constexpr engine::Color3B kRed{255, 0, 0}, kGreen{0, 255, 0}, kGrey{128, 128, 128};

struct TooltipRuns : ::testing::Test {
    TooltipRuns() { tc.client().configData().loadCfgData(); }
    // Builds a fresh tooltip from the fixture's own user and tables, so whatever a test changes on
    // that user beforehand is what the tooltip is given. Options left out keep their defaults,
    // which lets a test name just the one it is about.
    GearTooltip tooltip(const game::GearRecord& g, GearTooltip::Options o = {}) {
        return GearTooltip(tc.client().user(), tc.client().configData(), g, o);
    }
    testing_support::TestClient tc;
};

// Each row starts from the sample sword, applies its change, calls one section and compares the
// whole list, so a missing, extra or reordered run fails too.
TEST_F(TooltipRuns, EachSectionWritesItsLinesInTheirSizesAndColours) {
    const game::User& user = tc.client().user();
    struct Case {
        const char* what;
        std::function<void(game::GearRecord&)> change;
        GearTooltip::Options options;
        // A pointer to a const member function, so that one loop can call a different section for
        // each row.
        Runs (GearTooltip::*section)() const;
        Runs expected;  // a name of "" stands for the gear's own
    };
    // In the artifact row advlv 3 gives 3 x 0.8% = 2.4%. The outfit's lowest level of 2 makes 2 x
    // 0.8% = 1.6% active and leaves tier 3 grey. The enchantment percentage isn't simply the
    // level: level 2 reads 2%, but level 4 reads 5%.
    const Case cases[] = {
        {"head",
         {},
         {},
         &GearTooltip::head,
         {{"", 30, game::User::starToColor(2)},
          {"Warrior only.\n", 25, {255, 255, 0}},
          {"Initial Score: 100\n", 25, {0, 204, 255}},
          {"Addtional Score: 20\n", 25, {255, 0, 255}}}},
        {"head at the enhancement cap, no extra score",
         [](game::GearRecord& g) { g.ejob = 0, g.uplv = 25, g.score = 100; },
         {},
         &GearTooltip::head,
         {{"", 30, game::User::starToColor(2)},
          {"Cannot enhance further!\n", 25, kRed},
          {"Initial Score: 100\n", 25, {0, 204, 255}}}},
        {"no enchantment", {}, {}, &GearTooltip::enchantment, {{"Current Enchanting: None\n", 20, kGreen}}},
        {"enchantment level 2",
         [](game::GearRecord& g) { g.encp = 39, g.enclv = 2; },
         {},
         &GearTooltip::enchantment,
         {{"Current Enchanting: Weapon Min DMG+2%\n", 20, UICommon::BlueE}}},
        {"enchantment level 4",
         [](game::GearRecord& g) { g.encp = 39, g.enclv = 4; },
         {},
         &GearTooltip::enchantment,
         {{"Current Enchanting: Weapon Min DMG+" + std::string("5%\n"), 20, UICommon::OrangeE}}},
        {"artifact with its outfit bonus",
         [](game::GearRecord& g) { g.advp = 41, g.advlv = 3; },
         {.lowest = 2},
         &GearTooltip::artifact,
         {{"T3 Artifact: \n", 20, kRed},
          {"STR Bonus +2.4%\n", 20, kRed},
          {"STR Bonus +1.6% [All gears equipped + 2  Activated]\n", 20, kGreen},
          {"STR Bonus +2.4% [All gears equipped + 3 to activate]\n", 20, kGrey}}},
        {"no artifact", {}, {.lowest = 2}, &GearTooltip::artifact, {}},
        {"gems only when asked",
         [](game::GearRecord& g) { g.sock = 2, g.gemstr = "102,0"; },
         {.showGems = true},
         &GearTooltip::gems,
         {{"Ruby Lv2 STR +8\n", 20, {245, 3, 247}}}},
        {"no gems unasked", [](game::GearRecord& g) { g.sock = 2, g.gemstr = "102,0"; }, {}, &GearTooltip::gems, {}},
        {"split gems",
         [](game::GearRecord& g) {
             // The gem's share is taken out of the total: STR 30 - 8 = 22, with the 8 shown in
             // brackets. DEX has no gem. The two attributes absent from ptable still write an
             // empty line each.
             g.sock = 1, g.gemstr = "102", g.ptable = {{1, 30}, {2, 5}};
         },
         {.splitGems = true},
         &GearTooltip::secondaryProps,
         {{"STR +22 [Ruby Lv2 +8]\n", 20, game::User::starToColor(2)},
          {"DEX +5\n", 20, game::User::starToColor(2)},
          {"\n", 20, game::User::starToColor(2)},
          {"\n", 20, game::User::starToColor(2)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game::GearRecord g = sampleSword();
        if (c.change) c.change(g);
        Runs expected = c.expected;
        // The name is read after the change has been applied, since it is the changed gear that
        // the tooltip describes. An empty list is tested first because it has no element 0.
        if (!expected.empty() && expected[0].text.empty()) expected[0].text = user.getEquipName(g) + "\n";
        EXPECT_EQ((tooltip(g, c.options).*c.section)(), expected);
    }
}

TEST_F(TooltipRuns, TheSuitListsWornPiecesAndReachedBonusesInRed) {
    auto& user = tc.client().user();
    user.senior = 4;
    game::GearRecord belt = sampleSword();
    belt.ejob = 0;
    belt.etype = 6;
    belt.issuit = 1;
    belt.euser = 1;
    // Three worn pieces under their own slots: belt, ring and gloves. They give the 3/8 in the
    // heading and the three names in the "on" colour.
    for (long long slot : {6, 14, 10}) {
        game::GearRecord piece = belt;
        piece.eid = slot;
        piece.etype = slot;
        user.userEquips[slot] = piece;
    }
    const auto on = UICommon::RedE, off = UICommon::WhiteE;
    // Pieces stand two to a line: the left one ends in spaces, the right one in a newline. Three
    // worn pieces reach the first bonus, while those for 5 and 8 stay in the "off" colour.
    const Runs expected = {
        {"Massacre Suit(3/8):\n", 20, kRed},
        {"MassacreBelt        ", 18, on},
        {"MassacreRing\n", 18, on},
        {"MassacreGloves        ", 18, on},
        {"MassacreAmulet\n", 18, off},
        {"MassacreHelm        ", 18, off},
        {"MassacreBoots\n", 18, off},
        {"MassacreLeggings        ", 18, off},
        {"MassacreChest\n", 18, off},
        {"3-piece：" + UICommon::suitBonus(tc.client().configData(), 4, 3) + "\n", 20, on},
        {"5-piece：" + UICommon::suitBonus(tc.client().configData(), 4, 5) + "\n", 20, off},
        {"8-piece：" + UICommon::suitBonus(tc.client().configData(), 4, 8) + "\n", 20, off},
    };
    EXPECT_EQ(tooltip(belt, {.showSuit = 1}).suit(), expected);
    EXPECT_EQ(tooltip(belt).suit(), Runs{}) << "only when asked";
    EXPECT_EQ(tooltip(sampleSword(), {.showSuit = 1}).suit(), Runs{}) << "only for a suit piece";
}

// The row's length follows sock, not the gem list. Three sockets with "102" give 102, 0, 0, and
// one socket with "102,203" keeps just 102. An entry that is no number, such as "x", reads as 0.
TEST_F(TooltipRuns, TheSocketRowHoldsEachSocketsGemOrNothing) {
    struct Case {
        long long sock;
        const char* gemstr;
        bool showGems;
        std::vector<long long> row;
    } cases[] = {
        {3, "102,0,x", true, {102, 0, 0}}, {3, "102", true, {102, 0, 0}}, {1, "102,203", true, {102}},
        {2, "102,203", false, {}},         {0, "102", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gemstr);
        game::GearRecord g = sampleSword();
        g.sock = c.sock;
        g.gemstr = c.gemstr;
        EXPECT_EQ(tooltip(g, {.showGems = c.showGems}).sockets(), c.row);
    }
}

}  // namespace
