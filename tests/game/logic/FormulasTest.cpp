/*
 * Checks User's stat arithmetic against worked numbers, from enhancement values and gear scores to
 * bonus tables and smelting points. Formulas without state are called as static functions over
 * rows of cases; those that need a player or static tables go through an Inventory. Many expected
 * figures come from rows in kInventoryTables, so a change there must be matched here.
 */
#include <gtest/gtest.h>

#include "src/User.h"
#include "tests/game/logic/InventoryTestUtil.h"

using namespace logictest;
using game::User;

namespace {

// m2 scales the enhanced value: 180 becomes 216 with 1.2. Doubles are compared exactly, so even a
// tiny rounding remainder fails a row.
TEST(Formulas, EnhancedValue) {
    struct Case {
        double base;
        long long star, uplv;
        double m1, m2, expected;
    } cases[] = {
        {100, 4, 7, 1, 1, 180},  {100, 4, 0, 1, 1, 100}, {100, 0, 5, 1, 1, 110},   {1000, 3, 10, 1, 1, 2000},
        {100, 4, 25, 1, 1, 600}, {57, 2, 13, 1, 1, 120}, {100, 4, 7, 1, 1.2, 216},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " " << c.star << " " << c.uplv << " " << c.m2);
        EXPECT_EQ(User::getRealPvalue(c.base, c.star, c.uplv, c.m1, c.m2), c.expected);
    }
}

TEST(Formulas, EnhancementCostAndBonus) {
    struct Case {
        long long star, uplv, lv, slot, cost, bonus;
    } cases[] = {
        {4, 0, 50, 1, 59, 10},     {4, 0, 50, 3, 14, 10}, {4, 4, 50, 1, 191, 10},     {4, 5, 50, 1, 341, 15},
        {2, 10, 110, 14, 673, 12}, {0, 0, 1, 2, 1, 2},    {4, 24, 120, 1, 12829, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.star << " " << c.uplv << " " << c.lv << " " << c.slot);
        auto info = User::getEquipUpInfo(c.star, c.uplv, c.lv, c.slot);
        EXPECT_EQ(info.cost, c.cost);
        EXPECT_EQ(info.bonus, c.bonus);
    }
}

TEST(Formulas, BasePropsAndTheDerivedPropsInTheirOrder) {
    auto p = User::getBaseProps(2, 10);
    EXPECT_EQ(p, (game::PropsTable{{1, 19}, {2, 42}, {3, 19}, {4, 30}, {10, 5}, {11, 10}}));

    Inventory inv;
    // Props 7, 10 and 26 start above 0 to show that derived amounts are added to what is there: 1
    // + 40 x 10 = 401 for prop 26.
    game::PropsTable t{{1, 100}, {2, 50}, {3, 20}, {4, 40}, {7, 3}, {26, 1}, {10, 1}};
    inv.user().updateSecondProps(t, 2, 10);
    EXPECT_EQ(t[26], 401);       // + STA x 10
    EXPECT_EQ(t[27], 200);       // level x 20
    EXPECT_EQ(t[31], 100);       // + STR
    EXPECT_EQ(t[7], 123);        // whole(3 + 60 + 60)
    EXPECT_DOUBLE_EQ(t[8], 10);  // DEX x 0.2
    EXPECT_EQ(t[12], 50);        // + DEX
    EXPECT_EQ(t[6], 20);         // + INT
    EXPECT_EQ(t[9], 40);         // + STA
    EXPECT_EQ(t[5], 0);
    EXPECT_EQ(t.count(46) + t.count(47), 2u);  // set even when missing
    EXPECT_EQ(t[10], 26);                      // + DEX x 0.5 for the Hunter
    EXPECT_EQ(t[11], 50);
}

TEST(Formulas, GearScoreWithAndWithoutItsJewels) {
    Inventory inv;
    auto g = gear({{"eid", 1},
                   {"p1", 26},
                   {"p1value", 1000},
                   {"star", 4},
                   {"uplv", 0},
                   {"p2", 0},
                   {"pstr", "1|6,4|5,1|4,0|99"},
                   {"sock", 2},
                   {"gemstr", "101,0"}});
    inv.user().updateEquipInfo(g);
    EXPECT_EQ(g.ptable, (game::PropsTable{{1, 10}, {4, 5}}));
    // 1000 / 10 + (10 + 5) x 2 = 130. The old score has 6 for prop 1 instead of 10, so it is 100 +
    // (6 + 5) x 2 = 122.
    EXPECT_EQ(g.score, 130);
    EXPECT_EQ(g.old_ptable[1], 6);
    EXPECT_EQ(g.old_ptable[4], 5);
    EXPECT_EQ(g.oldscore, 122);

    // A jewel beyond the drilled sockets does not count; enhancement raises both main values.
    auto w = gear({{"eid", 2},
                   {"p1", 10},
                   {"p1value", "100"},
                   {"p2", 11},
                   {"p2value", 200},
                   {"star", 4},
                   {"uplv", 7},
                   {"pstr", "4|20"},
                   {"sock", 1},
                   {"gemstr", "0,402"}});
    // Both main values grow by 1.8 and prop 4 counts double. Jewel 402 sits in the second place
    // while one socket is drilled, so it adds nothing.
    inv.user().updateEquipInfo(w);
    EXPECT_EQ(w.score, 180 + 360 + 40);
    EXPECT_EQ(w.oldscore, 300 + 40);
}

TEST(Formulas, BonusTablesFromElementsSkillsClassAndResearch) {
    Inventory inv;
    auto& u = inv.user();

    u.onEleProps({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
    EXPECT_EQ(u.userEleProps, (game::PropsTable{{5, 0}, {10, 0}, {11, 0}, {34, 0}, {39, 0}}));
    // The row id is element x 10000 + level: element 1 at level 3 reads eid 10003, whose prop 10
    // is listed as 30 and then as 35.
    u.onEleProps({{1, 3}, {2, 1}, {3, 2}, {4, 1}});
    EXPECT_EQ(u.userEleProps, (game::PropsTable{{5, 12}, {10, 35}, {11, 60}, {34, 150}, {39, 80}}))
        << "the last pair naming a prop wins; element 4's prop 5 is not read";

    u.onSkillProps({2081, 2086, 103, 777});
    EXPECT_EQ(u.userSkillProps[14], 0) << "grade 6 has no value list; stored, not added";
    // Without 2086, prop 14 keeps 250, the whole part of 250.9 in buff 7; 640 comes from buff 8.
    u.onSkillProps({2081, 103});
    EXPECT_EQ(u.userSkillProps, (game::PropsTable{{14, 250}, {48, 640}}));

    u.seniorstar = 4;
    u.onSeniorProps({401, 402});
    EXPECT_EQ(u.userSeniorProps, (game::PropsTable{{41, 500}, {33, 250}}));
    u.seniorstar = 5;
    // The same skill gives 1000 instead of 500 at seniorstar 5. Prop 33 from the previous call is
    // gone, so the table is rebuilt, not added to.
    u.onSeniorProps({401});
    EXPECT_EQ(u.userSeniorProps, (game::PropsTable{{41, 1000}}));

    // The value is made whole before the level multiplies it: 7.8 at level 2 gives 7 x 2 = 14, not
    // 15. Id 999 has no row and adds nothing.
    u.onManorProps({{101, 3}, {102, 2}, {999, 4}});
    EXPECT_EQ(u.userManorProps, (game::PropsTable{{33, 60}, {48, 14}}));

    // Here a repeated prop adds up, 10 + 5, unlike the element table, where the last pair wins.
    u.onEquipProps("1|10,1|5,26|300");
    EXPECT_EQ(u.userEquipProps, (game::PropsTable{{1, 15}, {26, 300}}));
}

// The guild's cskill field for the asked number holds the sid of a cfg_club_skill row: cskill3 of
// 3 finds row 3 and its 150.
TEST(Formulas, GuildSkillBonus) {
    Inventory inv;
    auto club = [](const json& v) { return std::optional(game::ClubRecord::from(v)); };
    EXPECT_EQ(inv.user().offsetByClubSkill(3, std::nullopt), 0) << "no guild";
    EXPECT_EQ(inv.user().offsetByClubSkill(3, club({{"cskill3", "3"}})), 150);
    EXPECT_EQ(inv.user().offsetByClubSkill(7, club({{"cskill3", 3}, {"cskill7", 0}})), 0);
    EXPECT_EQ(inv.user().offsetByClubSkill(3, club({{"cskill3", 42}})), 0) << "no row";
}

TEST(Formulas, LowestEnhancementOverTheTenSlots) {
    Inventory inv;
    auto& u = inv.user();
    std::map<long long, game::GearRecord> bySlot;
    for (int slot : {1, 2, 3, 5, 6, 7, 8, 10, 12, 14}) {
        auto g = gear({{"eid", 100 + slot}, {"etype", slot}, {"uplv", slot == 6 ? 2 : 9}, {"euser", 1}});
        u.userEquips[g.eid] = g;
        u.userEquip[slot] = g.eid;
        bySlot[slot] = g;
    }
    EXPECT_EQ(u.getEquipMinUpLv(), 2);
    EXPECT_EQ(u.getEquipMinUpLvPvp(bySlot), 2);
    // An empty slot counts as 0 and is not skipped; were slots 14 and 12 skipped, the minimum
    // would still be slot 6's 2.
    u.userEquip[14] = 0;
    bySlot.erase(12);
    EXPECT_EQ(u.getEquipMinUpLv(), 0);
    EXPECT_EQ(u.getEquipMinUpLvPvp(bySlot), 0);
}

TEST(Formulas, SmeltingPoints) {
    EXPECT_EQ(User::getRonglianValue(0), 5);
    EXPECT_EQ(User::getRonglianValue(3), 50);
    EXPECT_EQ(User::getRonglianValue(4), 150);
    EXPECT_EQ(User::getRonglianValue(5), 0);
}

}  // namespace
