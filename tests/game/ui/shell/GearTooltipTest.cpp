// The gear tooltip and the suit count, read as the player reads them and
// rendered to a legible picture.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Layout.h"
#include "src/ConfigData.h"
#include "src/UI/UICommon.h"
#include "src/User.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Legibility.h"
#include "tests/game/ui/shell/SampleGear.h"

using namespace testing_support;

namespace {

// Draws the tooltip into a real panel and reads the text back. One panel serves all calls of a
// test, so the checks for absent lines also rely on each call replacing what the one before it
// drew.
struct Tooltip : ::testing::Test {
    Tooltip() {
        g_.tc.client().configData().loadCfgData();
        panel = engine::ui::Layout::create();
        panel->setContentSize({420, 900});
    }
    // Returns the text as a string of its own, so an earlier result stays valid after the panel is
    // drawn again. With no lowest given, the outfit's level is left unset, which is not the same
    // as level 0.
    std::string text(const game::GearRecord& g, std::optional<long long> lowest = std::nullopt, bool gems = false,
                     bool split = false, int suit = 0, const std::map<long long, game::GearRecord>* other = nullptr) {
        g_.tc.client().uiCommon().showEquipDetails(panel, g, lowest, gems, split, suit, other);
        return plainText(panel);
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    InGame g_;
    // Declared after g_ and therefore destroyed before it, so the panel is let go while the client
    // still exists.
    std::shared_ptr<engine::ui::Layout> panel;
};

// The same sword is changed step by step, and each later check builds on the fields set before it.
TEST_F(Tooltip, HeadLinesFollowTheEnhancementAndTheScores) {
    auto g = sampleSword();
    const std::string base = text(g);
    EXPECT_TRUE(has(base, "Warrior only.\n")) << base;
    EXPECT_FALSE(has(base, "Cannot enhance further!"));
    EXPECT_TRUE(has(base, "Initial Score: 100\nAddtional Score: 20\n"));
    EXPECT_TRUE(has(base, "STR +30\nSTA +12\n")) << "secondary props in ascending id";
    EXPECT_TRUE(has(base, "Current Enchanting: None\n"));

    g.uplv = 25;
    // With both scores equal there is nothing extra to report, so the additional line disappears
    // instead of showing 0.
    g.score = g.oldscore;
    g.enclv = 3;  // encp 16: no enchantment whatever the level
    const std::string capped = text(g);
    EXPECT_TRUE(has(capped, "Warrior only.\nCannot enhance further!\n"));
    EXPECT_FALSE(has(capped, "Addtional Score"));
    EXPECT_TRUE(has(capped, "Current Enchanting: None\n"));

    g.encp = 39;
    g.enclv = 2;
    EXPECT_TRUE(has(text(g), "Current Enchanting: Weapon Min DMG+2%\n"));
    g.enclv = 7;  // beyond the row's four levels
    EXPECT_TRUE(has(text(g), "Current Enchanting: Weapon Min DMG+0%\n"));
}

// The sword is at tier 3, so its own bonus is 3 x 0.8% = 2.4%. With the outfit's lowest at 0 only
// the next step is listed, 1 x 0.8%. At 2 the active 1.6% and the coming 2.4% both appear. At 5
// the active tier stays at 3, the gear's own advlv.
TEST_F(Tooltip, ArtifactBonusLinesFollowTheOutfitsLowestEnhancement) {
    auto g = sampleSword();
    g.advp = 41;  // STR Bonus, 0.8% a tier
    g.advlv = 3;
    struct Case {
        long long lowest;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {0, {"STR Bonus +0.8% [All gears equipped + 1 to activate]\n"}, {"Activated", "Top Tier"}},
        {2,
         {"STR Bonus +1.6% [All gears equipped + 2  Activated]\n",
          "STR Bonus +2.4% [All gears equipped + 3 to activate]\n"},
         {"Top Tier"}},
        {5, {"STR Bonus +2.4% [All gears equipped + 3  Activated]\n", "Top Tier Already\n"}, {"to activate"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lowest);
        const std::string t = text(g, c.lowest);
        EXPECT_TRUE(has(t, "T3 Artifact: \nSTR Bonus +2.4%\n")) << t;
        for (const auto& l : c.lines) EXPECT_TRUE(has(t, l)) << t;
        for (const auto& a : c.absent) EXPECT_FALSE(has(t, a)) << t;
    }
    // The artifact fields are still set here, so this shows that being a suit piece is enough to
    // drop the whole artifact section.
    g.issuit = 1;
    g.etype = 6;
    const std::string suit = text(g, 2);
    EXPECT_FALSE(has(suit, "Artifact:"));
    EXPECT_FALSE(has(suit, "All gears equipped"));
}

// The suit's names and bonuses must come from the belt's class, 5, and not from the viewer's, 4.
// The worn pieces are counted in the map passed in, not in the viewer's own gear.
TEST_F(Tooltip, AnotherPlayersSuitNamesTheirClassPiecesAndBonuses) {
    auto& user = g_.tc.client().user();
    user.senior = 4;  // a Berserker looks
    auto belt = sampleSword();
    belt.etype = 6;
    belt.ejob = 0;
    belt.issuit = 1;
    belt.euser = 1;
    belt.senior = 5;  // at a Paladin's belt
    std::map<long long, game::GearRecord> theirs;
    // Five worn pieces. With the unworn one added below, the map holds six entries, yet the
    // heading must read 5/8.
    for (long long slot : {6, 14, 10, 12, 3}) {
        auto piece = belt;
        piece.etype = slot;
        theirs[slot] = piece;
    }
    theirs[8] = belt;
    theirs[8].etype = 8;
    theirs[8].euser = 0;  // not worn: does not count
    const std::string t = text(belt, std::nullopt, false, false, 1, &theirs);
    EXPECT_TRUE(has(t, "JudgmentBelt")) << t;
    EXPECT_TRUE(has(t, "Judgment Suit(5/8):\n"));
    EXPECT_TRUE(has(t, "JudgmentBelt        JudgmentRing\n"));
    EXPECT_TRUE(has(t, "3-piece：" + game::UICommon::suitBonus(g_.tc.client().configData(), 5, 3)));
    EXPECT_FALSE(has(t, "Massacre"));

    EXPECT_EQ(game::UICommon::getEquipSuits(theirs, 2).num, 5);
    // The belt counts as a suit piece and the plain sword does not, so two entries give 1.
    std::map<long long, game::GearRecord> mine{{1, belt}, {2, sampleSword()}};
    EXPECT_EQ(game::UICommon::getEquipSuits(mine, 1).num, 1);
}

TEST_F(Tooltip, EverySetBonusNamesASkillOfItsClassAsTheStaticTablesNameIt) {
    auto& cfg = g_.tc.client().configData();
    // A reference, so the edits at the end of the test reach the same table that suitBonus reads.
    auto& skills = cfg.cfg_skill;
    for (long long cls = 4; cls <= 9; ++cls) {
        // A class's skills are its job's and its own.
        const long long job = (cls - 2) / 2;
        for (int pieces : {3, 5, 8}) {
            const std::string bonus = game::UICommon::suitBonus(cfg, cls, pieces);
            bool named = false;
            // The bonus must start with the skill's name and a space, so a name that is merely the
            // beginning of a longer word doesn't match.
            for (const auto& [sid, row] : skills)
                named = named || ((sid / 100 == job || sid / 100 == cls) && bonus.starts_with(row.sname + " "));
            EXPECT_TRUE(named) << "class " << cls << ", " << pieces << " pieces: " << bonus;
        }
    }
    // Renaming and then removing the row shows that the name is looked up at each call and that a
    // missing skill falls back to a fixed name.
    skills[104].sname = "Storm";
    EXPECT_EQ(game::UICommon::suitBonus(cfg, 4, 3), "Storm strikes one more enemy.");
    skills.erase(104);
    EXPECT_EQ(game::UICommon::suitBonus(cfg, 4, 3), "Unknown Skill strikes one more enemy.");
}

TEST_F(Tooltip, SplitGemsListTheFourAttributesWithTheirGemsAndRenders) {
    auto g = sampleSword();
    g.sock = 2;
    g.gemstr = "102,0";  // a Ruby Lv2 (STR +8) in the first socket
    // STR shows 30 - 8 = 22 beside the gem's 8, and the two attributes not listed here leave empty
    // lines. Property 7 is not one of the four, so it must not appear.
    g.ptable = {{1, 30}, {2, 5}, {7, 9}};
    const std::string split = text(g, std::nullopt, true, true);
    EXPECT_TRUE(has(split, "STR +22 [Ruby Lv2 +8]\nDEX +5\n\n\n")) << split;
    EXPECT_FALSE(has(split, "HIT")) << "only the four attributes";
    EXPECT_TRUE(has(split, "Ruby Lv2 STR +8\n"));

    // A tooltip with every part, as a picture to look at.
    g.advp = 41042;
    g.advlv = 2;
    g.enclv = 2;
    g.encp = 39;
    auto size = g_.tc.client().uiCommon().showEquipDetails(panel, g, 1, true, false, 0);
    EXPECT_GT(size.height, 54 + 13) << "the socket row adds its height";
    auto scene = engine::Scene::create();
    auto ground = engine::ui::Layout::create();
    // The ground is 20 larger than the 420 x 900 panel each way, so placing the panel at (10, 10)
    // leaves an even border of 10.
    ground->setContentSize({440, 920});
    ground->setBackGroundColor({30, 24, 40});
    ground->setBackGroundColorType(engine::ui::BackGroundColorType::Solid);
    scene->addChild(ground);
    panel->setPosition(10, 10);
    ground->addChild(panel);
    shot(g_.tc, "gear-tooltip", *scene, {440, 920});
}

}  // namespace
