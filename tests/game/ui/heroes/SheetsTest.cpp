// The attribute sheets as the player reads them: the player's own from the
// equipment screen, a hero's from the roster; one page, each with its values.
#include <gtest/gtest.h>

#include "src/ConfigData.h"
#include "src/Model/Bonus.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/PartnerDetail.h"
#include "src/UI/Dialog/PlayerDetail.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/PartnerUI.h"
#include "src/User.h"
#include "tests/game/ui/Picture.h"
#include "tests/support/Fixtures.h"

namespace {

using json = nlohmann::json;
using testing_support::InGame;
using testing_support::plainText;

// A plain, case-sensitive substring test, so the expectations below carry their own newlines and
// neighbouring text to pin order and spacing.
bool has(const std::string& page, const std::string& part) { return page.find(part) != std::string::npos; }

// Each test edits the live user and config tables, then shows a dialog and compares its report as
// text. g must stay the first member, because user and cfg are references taken from the client it
// owns.
struct Sheets : ::testing::Test {
    InGame g;
    game::User& user = g.client().user();
    game::ConfigData& cfg = g.client().configData();

    void SetUp() override {
        // Labels such as PH.RESIS and CRI Bonus are expected on the page under these names, so
        // renaming an entry here changes the expected strings. "Dodge" is not among them, though
        // the page prints it for DEX.
        const std::pair<int, const char*> names[] = {
            {1, "STR"},  {2, "DEX"},      {3, "INT"},     {4, "STA"},       {5, "ARM"},     {6, "Magic RESIS"},
            {7, "HIT"},  {8, "EVA"},      {9, "TEN"},     {10, "Min DMG"},  {11, "Max DMG"}, {12, "CRI"},
            {13, "CRI DMG"}, {26, "HP"},  {27, "MP"},     {31, "PH.RESIS"}, {38, "CRI Bonus"}, {40, "MP Bonus"},
            {46, "Ignore PH.RESIS"}, {49, "Ignore Armor"}, {35, "HIT Bonus"}, {48, "ARM Bonus"}, {15, "Skill DMG"}};
        for (auto [id, name] : names) {
            cfg.cfg_equip_prop[id].name = name;
            cfg.cfg_equip_prop[id].ntype = 1;
        }
        cfg.cfg_jobs = {{1, "Warrior"}, {2, "Hunter"}, {3, "Mage"}};
        user.uname = "Brand";
        // Job 1 is the Warrior, whose damage runs hang on STR; tests that need another job or
        // level overwrite these after SetUp.
        user.ujob = 1;
        user.ulv = 20;
        user.zhanli = 5200;
    }

    // value is "prop|amount", with amounts in hundredths of a percent where the page shows a
    // percentage: 150 reads as 1.5 %, then is cut to 1.
    void medalSkill(long long sid, const char* value) {
        cfg.cfg_skill[sid].sid = sid;
        cfg.cfg_skill[sid].seniorvalue = value;
    }
    // Puts gear on the player (slot = etype).
    void wear(long long eid, long long etype, long long uplv, long long advp = 0, long long advlv = 0) {
        game::GearRecord gear;
        gear.eid = eid;
        gear.etype = etype;
        gear.uplv = uplv;
        gear.advp = advp;
        gear.advlv = advlv;
        gear.euser = 1;
        // The record goes in by gear id and the slot points to that id; both entries are needed
        // for worn gear. The record is copied, so later changes must go through user.userEquips.
        user.userEquips[eid] = gear;
        user.userEquip[etype] = eid;
    }
    // The report is read straight after showing, with no frame run, and a second call after an
    // edit is expected to give the new values.
    std::string playerPage() {
        auto& sheet = g.client().dialogManager().showDialog<game::PlayerDetail>();
        return plainText(sheet.report);
    }
};

TEST_F(Sheets, PlayerBracketsAndPercentagesReadTheEffectiveValues) {
    // STR 123 gives HIT 0.6 x 123 = 73.8 and a minimum damage of 61.5 cut to 61. DEX 47 gives
    // Dodge 47 / 5 = 9.4, cut to 9. The 61.5 of prop 10 is cut as well.
    user.userProps = {{1, 123}, {2, 47}, {3, 16}, {12, 600}, {10, 61.5}, {11, 123}};
    std::string page = playerPage();
    EXPECT_TRUE(has(page, "Lv.20 Brand [Warrior]\nPower: 5200\n")) << page;
    EXPECT_TRUE(has(page, "STR: 123 [ PH.RESIS +123 HIT73.8 Min DMG+61 Max DMG+123 ]\n")) << page;
    EXPECT_TRUE(has(page, "DEX: 47 [ CRI +47Dodge+9 ]\n")) << "no damage runs outside the job's attribute";
    EXPECT_TRUE(has(page, "INT: 16 [ Magic RESIS+16Regeneration/turn+4MP ]\n"));
    EXPECT_TRUE(has(page, "CRI: 600 [ Normal Attack 31.4%/Damage Skills15.7% chance to cause 180.0% DMG ]\n"))
        << page;
    EXPECT_TRUE(has(page, "Battle Attributes:[ Against Lv.20Enemies ]\nMin DMG: 61\nMax DMG: 123\n"));

    // A Hunter's damage runs move to DEX; a negative INT regenerates nothing
    // and no figure is NaN.
    user.ujob = 2;
    // Replacing the whole table also drops STR. Half of DEX 47 is 23.5, shown as 23, and INT -9
    // must stop at 0 instead of showing a negative regeneration.
    user.userProps = {{2, 47}, {3, -9}, {5, -170}};
    user.ulv = 0;  // the armour's share divides by zero
    page = playerPage();
    EXPECT_TRUE(has(page, "DEX: 47 [ CRI +47Dodge+9 Min DMG+23 Max DMG+47 ]\n")) << page;
    EXPECT_TRUE(has(page, "Regeneration/turn+0MP ]")) << page;
    // These two checks search the whole page, so a label or name containing "nan" or "inf" in
    // lower case would fail them too.
    EXPECT_FALSE(has(page, "nan")) << page;
    EXPECT_FALSE(has(page, "inf")) << page;
}

TEST_F(Sheets, ShownValuesAreBoostedWholeNumbersOfTheSixTables) {
    user.userProps = {{7, 100}};
    // The sum 100 + 20.7 + 9 = 129.7 is cut to 129 before the boost. Boosting first would give
    // 142.67 and show 142, so this input tells the two orders apart.
    user.userEquipProps = {{7, 20.7}, {35, 1000}};  // HIT boosted by 10 %
    user.userSkillProps = {{7, 9}};
    const std::string page = playerPage();
    EXPECT_TRUE(has(page, "HIT: 141 [ Increases Attack Accuracy ]\n")) << "whole(129) x 1.1 = 141.9 -> 141";
}

// Artifact amounts are tiers times a factor per prop. Ignore PH.RESIS has 2 + 3 tiers at 8 each,
// giving 40, and 40 / (100 + 40) is the 28.6 % shown; CRI DMG has 2 tiers at 700. The +9 on the
// second gear adds nothing while the first is at +0.
TEST_F(Sheets, ArtifactsCountEnhancementOnlyWhenEveryWornGearHasIt) {
    // A twin of props 46 and 13 at tier 2 and a single 46 at tier 3, one gear at +0.
    wear(1, 1, 0, 46013, 2);
    wear(2, 2, 9, 46, 3);
    wear(3, 3, 4, 15, 1);  // a prop without factor is listed with 0
    std::string page = playerPage();
    EXPECT_TRUE(has(page, "Artifact Attributes:\nCRI DMG: 1400\nSkill DMG: 0\nIgnore PH.RESIS: 40 (Ignore 28.6%PH.RESIS)\n"))
        << page;

    // Every worn gear at +7 or more: a tier-5 artifact counts 10 tiers.
    user.userEquips.clear();
    // Both maps must be emptied: wear() overwrites matching keys only, so the third gear at +4
    // would stay worn and keep the set below +7.
    user.userEquip.clear();
    wear(1, 1, 7, 48, 5);
    // This gear has no artifact and adds no row, but its level still counts towards the condition
    // on every worn gear.
    wear(2, 2, 12);
    page = playerPage();
    EXPECT_TRUE(has(page, "Artifact Attributes:\nARM Bonus: 8000\n")) << page;  // 10 x 800
    auto& sheet = g.client().dialogManager().showDialog<game::PlayerDetail>();
    // The set must hold the current artifact alone, without 13, 15 or 46 from the first page.
    EXPECT_EQ(sheet.advpAll, (std::set<int>{48}));
}

TEST_F(Sheets, ElementEnchantingAndMedalSections) {
    // The key is element x 10000 + level, so 10004 is element 1 at level 4. The value lists
    // prop|amount pairs; the pair 16|500 does not appear in the expected Fire line.
    cfg.cfg_element[10004].svalue = "10|40,11|80,16|500";
    cfg.cfg_element[20005].svalue = "5|70,50|300";
    cfg.cfg_enchant[1][38].lvArr = {100, 200, 350};
    medalSkill(401, "12|150");
    medalSkill(402, "1|120");
    // Elements 3 and 4 at level 0 get no line.
    user.elementLevel = {{1, 4}, {2, 5}, {3, 0}, {4, 0}};
    user.userSeniorSkill = {401, 402};
    wear(1, 1, 0);
    user.userEquips[1].encp = 38;
    // Level 3 picks the third entry, 350, which is 3.5 % and prints as 3 %.
    user.userEquips[1].enclv = 3;
    // Five stars double the medals: 150 becomes 300 for 3 %, and 120 becomes 240, cut to 2 %. CRI
    // comes before STR, following the skill list and not the prop ids.
    user.seniorstar = 5;
    std::string page = playerPage();
    EXPECT_TRUE(has(page, " \nElement: \nFire Lv.4: Min DMG+40Max DMG+80 \n"
                          "Earth Lv.5: Armor+70（3% chance to stun the attacker when takes damage.） \n"
                          " \nCurrent Enchanting: \nCRI Bonus+3% \n"
                          " \nMedal Effect: \nCRI+3% \nSTR+2% \n"))
        << page;

    // Below level 20 no heading, the lines stay; fewer stars do not double.
    user.ulv = 19;
    // Undoubled, 1.5 % and 1.2 % both print as 1 %.
    user.seniorstar = 4;
    page = playerPage();
    EXPECT_FALSE(has(page, "Element: \n"));
    EXPECT_TRUE(has(page, "Fire Lv.4: "));
    EXPECT_TRUE(has(page, "Medal Effect: \nCRI+1% \nSTR+1% \n")) << page;
}

TEST_F(Sheets, BonusTablesOfAnotherRecordLeaveThePlayersAlone) {
    medalSkill(401, "12|150");
    user.seniorstar = 5;
    user.onSeniorProps({401});
    EXPECT_EQ(user.userSeniorProps, (game::PropsTable{{12, 300}}));
    // Passing false gives the undoubled amount. The stored table is compared before and after this
    // call to show that computing a bonus for someone else does not write to it.
    EXPECT_EQ(game::seniorBonus(cfg, {401}, false), (game::PropsTable{{12, 150}}));
    EXPECT_EQ(user.userSeniorProps, (game::PropsTable{{12, 300}}));
}

struct HeroSheets : Sheets {
    game::PartnerUI& roster = *g.client().gameUI().findScreen<game::PartnerUI>();

    // The hero arrives through the roster's own request, since the dialog is shown without naming
    // one. The reply must be replaced before the request, and the frames let it arrive before the
    // sheet is opened.
    std::string heroPage(const json& hero) {
        g.tc.server().replace("getPartner", json::array({1, json::array({1, json::array({hero})})}));
        roster.getPartnerList();
        for (int i = 0; i < 3; ++i) g.tc.frame();
        auto& sheet = g.client().dialogManager().showDialog<game::PartnerDetail>();
        return plainText(sheet.report);
    }
};

TEST_F(HeroSheets, AHuntersDamageAndItsSpecialGrowths) {
    // Level 33 is past the 20 at which the player's Element heading appears, so its absence below
    // is not a matter of level.
    user.ulv = 33;
    // mainp 2 makes the hero a Hunter. partnerbase gives the starting values and upep the growth
    // per level, as prop|amount pairs. The last entry of oldzhuanjing, 0.15, accounts for the 99
    // extra MP: 0.15 x 660.
    const json kestrel = {{"partnerid", 1001},       {"name", "Kestrel"},
                          {"mainp", 2},              {"partnerbase", "1|10,2|1,3|5,4|8"},
                          {"upep", "2|3"},           {"oldep", "2|0.9"},
                          {"partnerep", "40|5000"},  {"oldzhuanjing", "0,0.4,0,0,0.15"}};
    const std::string page = heroPage(kestrel);
    // DEX 1 + 3 x 33 + whole(0.9) = 100.
    EXPECT_TRUE(has(page, "Lv.33 Kestrel [Hunter]\n")) << page;
    EXPECT_TRUE(has(page, "DEX: 100 [ CRI +100Dodge+20 Min DMG+50 Max DMG+100 ]\n")) << page;
    EXPECT_TRUE(has(page, "STR: 10 [ PH.RESIS +10 HIT6 ]\n")) << "the player's Warrior job changes nothing";
    // CRI: the derived 100 plus 1.5 x 100 x 0.4; MP: 20 x 33 plus 99, not boosted by prop 40.
    EXPECT_TRUE(has(page, "CRI: 160 [")) << page;
    EXPECT_TRUE(has(page, "MP: 759\n")) << page;
    EXPECT_TRUE(has(page, "Min DMG: 50\nMax DMG: 100\n")) << page;
    EXPECT_FALSE(has(page, "Element")) << "no element or medal section";
    EXPECT_FALSE(has(page, "Medal"));
    // Unlike the sections above, these two headings stay even when nothing is listed under them.
    EXPECT_TRUE(page.ends_with(" \nArtifact Attributes:\n \nCurrent Enchanting: \n")) << page;
}

TEST_F(HeroSheets, AHerosArtifactCountsItsTierAlone) {
    user.ulv = 30;
    wear(7, 1, 10, 48, 4);
    // wear() has just put the gear on the player, so the slot is cleared, the owner changed and
    // the hero's own slot map filled; the three must agree.
    user.userEquip.clear();  // worn by the hero, not the player
    user.userEquips[7].euser = 1002;
    user.userPartnerEquip[1002] = {{1, 7}};
    const json borin = {{"partnerid", 1002}, {"name", "Borin"}, {"mainp", 1}, {"partnerbase", "1|21,2|9,3|9,4|12"}};
    // Without growth entries the base values stand at level 30: STR 21 gives HIT 12.6 and a
    // minimum damage of 10.5, cut to 10. The gear's +10 adds no tiers here.
    const std::string page = heroPage(borin);
    EXPECT_TRUE(has(page, "Artifact Attributes:\nARM Bonus：3200\n")) << page;  // 4 x 800, the full-width colon
    EXPECT_TRUE(has(page, "STR: 21 [ PH.RESIS +21 HIT12.6 Min DMG+10 Max DMG+21 ]")) << page;
}

TEST_F(Sheets, ThePageReadsOnItsGround) {
    user.userProps = {{1, 123}, {2, 47}, {12, 600}};
    // The returned text is dropped; the call serves to show the sheet, and the frame after it
    // draws it for the picture.
    playerPage();
    g.tc.frame();
    uitest::picture(g.tc, "player-detail.png");
}

}  // namespace
