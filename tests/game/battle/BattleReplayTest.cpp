/*
 * Feeds hand-written fight logs to the battle screen and checks what a player reads there: log
 * lines, fighter panels, HP and MP, buff strips and damage labels. BattleReplay::play wraps turns
 * and two fighters into a reply and hands it to BattleHandler, which prints the encounter lines;
 * the timer then performs one role entry per tick. The expectations therefore depend on how many
 * ticks have passed. In the logs, fighter 10 is the hero and 20 the first enemy.
 */
#include "engine/ui/BMFont.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "tests/game/battle/BattleTestUtil.h"

using namespace battletest;

namespace {

// Adds the rows the logs refer to by id: skill 5 costs 10 MP, and buffs 7, 8 and 9 have the debuff
// kinds 2, 1 and 0.
struct BattleReplay : BattleFixture {
    void SetUp() override {
        BattleFixture::SetUp();
        auto& cfg = g.client().configData();
        auto& skill = cfg.cfg_skill[5];
        skill.sname = "Fireball";
        skill.mp = 10;
        for (auto [id, name, kind] : {std::tuple{7, "Atk", 2}, {8, "Slow", 1}, {9, "Odd", 0}}) {
            cfg.cfg_buff[id].bname = name;
            cfg.cfg_buff[id].debuff = kind;
        }
    }
    // Starts the replay of these turns (lists of role entries, each a list of actions).
    void play(const json& turns, const std::string& type = "pve", json enemy = role("Wolf", 1000, 30)) {
        // The second field holds a list of fighters for each side, the third the turns. The
        // envelope is a whole server reply, so [1] takes off the outer status and leaves the pair
        // the handler expects.
        json log = {1, {{role("Hero", 100, 50)}, {enemy}}, turns, 0, 0, json::array(), 0, 0};
        b->BattleHandler(fightEnvelope(log, 0, type)[1]);
    }
    static json one(const std::string& action) { return json::array({json::array({json{{"log", {action}}}})}); }
    // An empty string means the panel has no child at all, so a leftover pair of brackets would
    // not pass for a removed strip.
    std::string strip(long long id) {
        auto* p = b->getRoleUIByRoleAttid(id);
        return p->pnl_buff->getChildren().empty() ? "" : plainText(p->pnl_buff->getChildren().front());
    }
};

TEST_F(BattleReplay, TheLineOfEveryKindOfAction) {
    struct Case {
        const char* action;
        std::string line;  // "" when nothing is printed
    };
    // An action reads kind, actor, skill, target, effect, amount: in 1,10,5,20,2,40 fighter 10
    // casts skill 5 on 20 with effect 2, a critical, for 40. With kind 2 the third field picks the
    // reason for the skip: 1 dazed, 2 frozen, 3 no line. Ids of fighters absent from the log (30
    // and 23) and fields that are not numbers print nothing.
    const std::vector<Case> cases = {
        {"1,10,1,20,1,30", "[1]Hero uses Normal Attack to Wolf and deals 30 damage\n"},
        {"1,10,5,20,2,40", "[1]Hero uses Fireball  to Wolf and deals 40 damage (Critical)\n"},
        {"1,10,99,20,3,5", "[1]Hero uses Unknown Skill99 to Wolf and deals 5 damage (Miss)\n"},
        {"1,20,1,10,4,10", "[1]Wolf uses Normal Attack to Hero and restores10 HP\n"},
        {"5,10,0,20,1,7", "[1]Hero to Wolf and deals 7 damage\n"},
        {"1,10,1,10,5,3", "[1]Hero uses Normal Attacktake3 damage\n"},
        {"1,10,1,10,7,5", "[1]Hero uses Normal AttackReply5MP\n"},
        {"1,10,1,20,8,6", "[1]Hero uses Normal Attack but is absorbed by the Magic Shield and deals 6 damage\n"},
        {"2,10,1,10,6,0", "[1]Hero is dazed, skip.\n"},
        {"2,10,2,20,6,0", "[1]Hero is frozen, skip.\n"},
        {"2,10,3,10,6,0", ""},
        {"203,10,0,20,1,12", "[1]Hero steals 12 HP\n"},
        {"7,10,0,10,6,0", "[1]Hero to himself/herself\n"},
        {"0,10,0,20,1,5", ""},
        {"1,30,1,20,1,5", ""},
        {"1,10,1,23,1,5", ""},
        {"x,,", ""},
    };
    for (const auto& c : cases) {
        InGame g2;
        g2.client().gameUI().switchTo<game::BattleUI>();
        auto& b2 = g2.client().battleUI();
        g2.client().configData().cfg_skill[5].sname = "Fireball";
        json log = {1, {{role("Hero", 100, 50)}, {role("Wolf", 1000)}}, one(c.action), 0, 0, json::array(), 0, 0};
        b2.BattleHandler(fightEnvelope(log)[1]);
        // Counted after the handler has printed the encounter lines, so the scan below sees just
        // the blocks the tick adds.
        const std::size_t before = b2.richtextlist.size();
        g2.tc.advance(1.0);
        std::string printed;
        for (std::size_t i = before; i < b2.richtextlist.size(); ++i) {
            std::string t = plainText(b2.richtextlist[i]);
            if (t.rfind("[", 0) == 0) printed += t;
        }
        EXPECT_EQ(printed, c.line) << c.action;
    }
}

TEST_F(BattleReplay, EnemiesAreAnnouncedWithTheirBossMarkAndHpAndAReplaySaysStart) {
    play(one("1,20,1,10,1,1"), "pve", role("Ogre", 800, 0, {{"isboss", 1}}));
    EXPECT_EQ(plainText(b->richtextlist.front()), "You've encountered Lv.5Ogre[BOSS] (HP:800)\n\n");
    EXPECT_TRUE(b->ui_enemy1.img_boss->isVisible());
    tick();
    EXPECT_NE(logText().find("Ogre[BOSS] uses"), std::string::npos) << logText();

    InGame g2;
    g2.client().gameUI().switchTo<game::BattleUI>();
    auto& b2 = g2.client().battleUI();
    // A missing isboss and isboss 0 differ: the key's presence puts [BOSS] in the text, while its
    // value decides the picture on the panel.
    json log = {1, {{role("Hero", 100)}, {role("Imp", 50, 0, {{"isboss", 0}}), role("Imp2", 50)}}, one("0"), 0, 0};
    b2.BattleHandler(fightEnvelope(log)[1]);
    EXPECT_EQ(plainText(b2.richtextlist.front()),
              "You've encountered Lv.5Imp[BOSS] (HP:50)\nYou've encountered Lv.5Imp2 (HP:50)\n\n");
    EXPECT_FALSE(b2.ui_enemy1.img_boss->isVisible()) << "isboss 0 shows no mark";
    EXPECT_EQ(b2.roleListNew.role(20)->name, "Imp");

    // The same log now goes through the queue of records, and its two enemies give two Start lines
    // in place of two encounter lines.
    b2.addBattleRecord(json{{"log", log}});
    b2.battleState.clear();
    b2.startNextBattle();
    EXPECT_EQ(plainText(b2.richtextlist.back()), "Start\nStart\n\n");
}

TEST_F(BattleReplay, PanelsByFightKind) {
    play(one("0"), "pvp");
    EXPECT_FLOAT_EQ(b->ui_enemy1.panel->getScale(), 1);
    EXPECT_EQ(b->ui_enemy1.panel->getPosition(), (engine::Vec2{350, 135}));
    EXPECT_TRUE(b->ui_enemy1.bar_mp->isVisible());
    EXPECT_EQ(b->ui_enemy1.img_back->getTexturePath(), "res/ui/images/img_127.png");
    EXPECT_EQ(plainText(b->ui_player.lbl_name), "Hero Lv.5");
    EXPECT_EQ(plainText(b->ui_enemy1.lbl_name), "Lv.5 Wolf");
    // Played on the same screen, so the monster layout must also undo the scale, position and MP
    // bar of the arena fight.
    play(one("0"), "pve");
    EXPECT_FLOAT_EQ(b->ui_enemy1.panel->getScale(), 0.75f);
    EXPECT_EQ(b->ui_enemy1.panel->getPosition(), (engine::Vec2{420, 180}));
    EXPECT_FALSE(b->ui_enemy1.bar_mp->isVisible());
    EXPECT_EQ(b->ui_enemy2.bar_mp, nullptr) << "the other monster panels carry no MP bar";
    EXPECT_FALSE(b->ui_hire.panel->isVisible()) << "no partner in this fight";
}

TEST_F(BattleReplay, HpStaysWithinItsBoundsAndADeadFighterShowsItsMark) {
    // Three entries, one tick apiece: 1000 - 600 = 400, then 400 - 600 stops at 0, then the heal
    // of 5000 stops at 1000 and takes the dead mark away.
    play(json::array({json::array({json{{"log", {"1,10,1,20,1,600"}}}, json{{"log", {"1,10,1,20,1,600"}}},
                                   json{{"log", {"1,20,1,20,4,5000"}}}})}));
    tick();
    EXPECT_EQ(b->roleListNew.role(20)->hp.cur, 400);
    EXPECT_FLOAT_EQ(b->ui_enemy1.bar_hp->getPercent(), 40);
    tick();
    EXPECT_EQ(b->roleListNew.role(20)->hp.cur, 0);
    EXPECT_EQ(plainText(b->ui_enemy1.text_hp), "0/1000");
    EXPECT_TRUE(b->ui_enemy1.img_dead->isVisible());
    tick();
    EXPECT_EQ(b->roleListNew.role(20)->hp.cur, 1000) << "a heal stops at the maximum";
    EXPECT_FALSE(b->ui_enemy1.img_dead->isVisible());
}

TEST_F(BattleReplay, SkillMpIsPaidOncePerTurnAndByTheOpponentOnlyInTheArena) {
    auto turn = [](std::initializer_list<const char*> actions) {
        json t = json::array();
        for (const char* a : actions) t.push_back(json{{"log", {a}}});
        return t;
    };
    // The hero has 50 MP and the skill costs 10: two casts in the first turn cost 10 together, the
    // cast in the second another 10, leaving 30. The wolf casts once a turn, so its 30 falls to 10
    // in pvp and stays 30 otherwise. The five entries need the five ticks below.
    json turns = {turn({"1,10,5,20,1,1", "1,10,5,20,1,1", "1,20,5,10,1,1"}), turn({"1,10,5,20,1,1", "1,20,5,10,1,1"})};
    for (const char* type : {"pve", "pvf", "pvp"}) {
        play(turns, type);
        for (int i = 0; i < 5; ++i) tick();
        EXPECT_EQ(b->roleListNew.role(10)->mp.cur, 30) << type << ": the second skill of a turn costs nothing";
        EXPECT_EQ(b->roleListNew.role(20)->mp.cur, std::string(type) == "pvp" ? 10 : 30) << type;
    }
}

TEST_F(BattleReplay, BuffChangesAfterASkillShareItsTickAndKeepOneStrip) {
    // Kind 1001 sets the buff in the third field to the count in the fourth, and a count of 0
    // removes it. The attack and three changes sit in one entry, so playCount is 1 after the first
    // tick.
    play(json::array(
        {json::array({json{{"log", {"1,10,1,20,1,1", "1001,10,7,5,0,0", "1001,10,8,2,0,0", "1001,10,9,1,0,0"}}},
                      json{{"log", {"1001,10,7,0,0,0"}}}, json{{"log", {"1001,10,8,0,0,0"}}},
                      json{{"log", {"1001,10,9,0,0,0"}}}})}));
    tick();
    EXPECT_EQ(strip(10), "[Atk5 Slow2 ]") << "a row of neither kind prints nothing but its space";
    EXPECT_EQ(b->cursor.playCount, 1);
    tick();
    EXPECT_EQ(strip(10), "[Slow2 ]");
    tick();
    tick();
    EXPECT_EQ(strip(10), "") << "the last removal leaves the strip empty";
}

// Each kind of number has its own font, and the font draws every character.
TEST_F(BattleReplay, DamageNumbers) {
    struct Case {
        long long kind, amount;
        std::string text, font;
    };
    const std::string dir = "res/ui/bmtfont.proj/";
    // Kind 3 shows MISS in place of its amount. Kind 1 with amount 0 makes no label, so that case
    // ends before the font checks. Kinds 7 and 17 share a font but differ in sign.
    for (const Case& c : {Case{3, 50, "MISS", "battlered"}, Case{1, 0, "", ""}, Case{2, 9, "-9", "battleyellow"},
                          Case{4, 9, "+9", "battlegreen"}, Case{7, 25, "+25", "battleblue"},
                          Case{17, 30, "-30", "battleblue"}, Case{1, 9, "-9", "battlered"}}) {
        SCOPED_TRACE(c.kind);
        auto bar = b->ui_enemy1.bar_hp;
        // Otherwise the lookup by tag 10 could find the label of the case before.
        bar->removeAllChildren();
        b->showDamageTips(bar, c.amount, c.kind);
        auto label = std::dynamic_pointer_cast<engine::ui::TextBMFont>(bar->getChildByTag(10));
        EXPECT_EQ(label ? label->getString() : "", c.text) << c.kind << " " << c.amount;
        if (!label) continue;
        EXPECT_EQ(label->getFntFile(), dir + c.font + ".fnt");
        const auto& font = label->getFontData();
        ASSERT_TRUE(font) << "the font file is missing or unreadable";
        for (char ch : c.text) EXPECT_TRUE(font->glyphs.count(static_cast<char32_t>(ch))) << ch;
    }
}

}  // namespace
