// The hero roster as the player sees it: the heroes the server lists with
// their stats and power, battle or rest, the selected hero's gear with the
// bag count, the better-gear badges of the battling hero, and the bag's
// better-gear tip for the player and then for the hero.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/PartnerChangeName.h"
#include "src/UI/Dialog/PartnerDetail.h"
#include "src/UI/Dialog/PartnerEntryEnforce.h"
#include "src/UI/Dialog/PartnerSkill.h"
#include "src/UI/DialogManager.h"
#include "src/UI/EquipUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/MainBtn.h"
#include "src/UI/MessageManager.h"
#include "src/UI/PartnerUI.h"
#include "src/User.h"
#include "tests/game/logic/LogicTestUtil.h"

namespace {

using json = nlohmann::json;
using logictest::floatingTexts;
using testing_support::InGame;

// Unlike the main attribute, the picture index is passed separately, so a test can tell which of
// the two a portrait uses.
json heroRecord(long long id, const char* name, long long mainp, long long picindex, const char* skill = "") {
    return {{"partnerid", id},
            {"name", name},
            {"mainp", mainp},
            {"picindex", picindex},
            {"partnerbase", "1|20,2|10,3|8,4|15"},
            {"upep", "1|3,2|1,3|1,4|2"},
            {"skill", skill}};
}

// Aldric's four skill places cover a known id, an id without a config row, an empty place and
// another known id. The other two heroes have no skills.
const json kThreeHeroes = json::array({heroRecord(2001, "Aldric", 1, 1, "1011,9999,,101"),
                                       heroRecord(2002, "Brenna", 2, 4), heroRecord(2003, "Corvin", 3, 5)});

// By default the gear has no wearer and no job limit. Every record shares the config row 7001.
json gearRecord(long long eid, long long etype, long long lv, long long euser = 0, double p1value = 100,
                long long ejob = 0) {
    return {{"eid", eid}, {"ceid", 7001},       {"etype", etype}, {"lv", lv},     {"star", 2},
            {"p1", 5},    {"p1value", p1value}, {"euser", euser}, {"ejob", ejob}, {"pstr", ""}};
}

struct Heroes : ::testing::Test {
    // Declared first because the references after it are initialised from it.
    InGame g;
    game::User& user = g.client().user();
    game::BagUI& bag = g.client().bagUI();
    game::PartnerUI& heroes = *g.client().gameUI().findScreen<game::PartnerUI>();

    void SetUp() override {
        user.ulv = 30;
        user.ujob = 1;
        auto& cfg = g.client().configData();
        cfg.cfg_jobs = {{1, "Warrior"}, {2, "Hunter"}, {3, "Mage"}};
        // Only 1011 and 101 get rows, which leaves 9999 in Aldric's skills unknown.
        cfg.cfg_skill[1011].sid = 1011;
        cfg.cfg_skill[101].sid = 101;
        cfg.cfg_equip[7001].lv = 40;
    }
    // The server's list, loaded as the entry and the shop buttons load it.
    void load(const json& list, long long battling = 0) {
        // Set before the list is fetched, because the arriving list selects the battling hero.
        user.partnerid = battling;
        // The outer pair wraps the call's own result, which is 1 with the list or 0 with a refusal
        // text.
        g.tc.server().replace("getPartner", json::array({1, json::array({1, list})}));
        heroes.getPartnerList();
        settle();
    }
    void show() {
        g.client().gameUI().switchTo("partnerUI");
        settle();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) g.tc.frame();
    }
    // Reads from the roster's own widgets, so it also works while another screen is shown.
    std::string label(const std::string& name) { return heroes.ui.label(name)->getString(); }
    bool shown(const std::string& name) { return heroes.ui.widget(name)->isVisible(); }
    json lastParam(const std::string& func) {
        auto all = g.tc.server().received(func);
        return all.empty() ? json("nothing sent") : all.back().param;
    }
    std::size_t sent(const std::string& func) { return g.tc.server().received(func).size(); }
    void store(const json& gear) { bag.addEquipToBag(game::GearRecord::from(gear), false); }
};

TEST_F(Heroes, AnEmptyOrRefusedRosterShowsItsLocksAndItsButtonsWait) {
    // An accepted empty list and a refusal must leave the screen in the same state.
    for (const json& reply : {json::array({1, json::array()}), json::array({0, "Try later."})}) {
        SCOPED_TRACE(reply.dump());
        // The previous pass ended at level 24, so the level is put back above the unlock at 25.
        user.ulv = 30;
        g.tc.server().replace("getPartner", json::array({1, reply}));
        heroes.getPartnerList();
        show();
        EXPECT_EQ(heroes.curPartner(), nullptr);
        for (int n = 1; n <= 3; ++n) {
            EXPECT_TRUE(shown(fmt::format("lbl_unlock_{}", n)));
            EXPECT_FALSE(shown(fmt::format("btn_hero_{}", n)));
        }
        EXPECT_EQ(label("lbl_unlock_3"), "Unlocks at Lv.25");
        EXPECT_TRUE(floatingTexts(g.tc).empty()) << "a refused list says nothing";

        for (const char* button : {"btn_change", "btn_enforce", "btn_more_detail", "btn_partner_skill"}) {
            g.tc.tap(button);
            settle();
            EXPECT_EQ(floatingTexts(g.tc).back(), "Loading, please wait ...") << button;
        }
        // Below the unlock level the skill button names that level instead of asking the player to
        // wait, so the level is checked before the missing hero.
        user.ulv = 24;
        g.tc.tap("btn_partner_skill");
        EXPECT_EQ(floatingTexts(g.tc).back(), "Unlocks at Lv.25");
        // With no hero selected, neither the battle button nor a gear slot may send a request or
        // open a dialog.
        g.tc.tap("btn_rest");
        g.tc.tap("equip_1");
        settle();
        EXPECT_EQ(sent("setPartner"), 0u);
        EXPECT_EQ(g.client().dialogManager().getVisibleDialogs().size(), 0u) << "nothing opens";
        // Clears the texts of this pass, or the next one would fail its check that a refused list
        // says nothing.
        g.client().messageManager().purgeMessages();
    }
}

TEST_F(Heroes, ShowingTheRosterFetchesOnlyAfterTheLevelChanged) {
    // Set before the first show, because showing the screen is what triggers the fetch here.
    g.tc.server().replace("getPartner", json::array({1, json::array({1, kThreeHeroes})}));
    show();
    const std::size_t fetched = sent("getPartner");
    EXPECT_EQ(heroes.partnerlist.size(), 3u);
    // Leaving for another screen and coming back makes the roster run its show step again.
    auto again = [this] {
        g.client().gameUI().switchTo("mainUI");
        settle();
        show();
    };
    again();
    EXPECT_EQ(sent("getPartner"), fetched) << "the same level";
    user.ulv = 31;
    again();
    EXPECT_EQ(sent("getPartner"), fetched + 1);
}

TEST_F(Heroes, TheBattlingHeroIsSelectedElseTheFirst) {
    struct Case {
        long long battling;
        const char* name;
        const char* rest;
        int frame;  // the slot drawn as chosen
    } cases[] = {{0, "Lv. 30 Aldric[Warrior]", "Resting", 1},
                 {2002, "Lv. 30 Brenna[Hunter]", "Battling", 2},
                 {9999, "Lv. 30 Aldric[Warrior]", "Resting", 1}};
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.battling);
        load(kThreeHeroes, c.battling);
        EXPECT_EQ(label("lbl_name"), c.name);
        auto rest = heroes.ui.button("btn_rest");
        EXPECT_EQ(rest->getTitleText(), c.rest);
        EXPECT_EQ(rest->getNormalTexture(),
                  c.battling == 2002 ? "res/ui/button/btn_103.png" : "res/ui/button/btn_102.png");
        for (int n = 1; n <= 3; ++n) {
            // Exactly one slot carries the chosen frame, so moving the selection must also redraw
            // the slot it left.
            EXPECT_EQ(heroes.ui.image(fmt::format("img_hero_{}", n))->getTexturePath(),
                      n == c.frame ? "res/ui/images/img_120.png" : "res/ui/images/img_121.png");
            EXPECT_FALSE(shown(fmt::format("lbl_unlock_{}", n)));
        }
        EXPECT_EQ(heroes.ui.button("btn_hero_2")->getNormalTexture(), "res/hero/p_4.png");
        for (long long id : {2001, 2002, 2003}) EXPECT_EQ(user.userPartnerEquip.count(id), 1u) << "a gear map each";
    }

    // The stats of the hero drawn, with the player's level: Aldric at 30.
    heroes.onHeadBtnClick(2001);
    // With the level at 30, lbl_1 matches base plus growth times level: 20 + 3 * 30 = 110.
    // Likewise lbl_4 is 15 + 2 * 30 = 75. The damage range runs from half of 110 up to 110.
    const std::pair<const char*, const char*> stats[] = {
        {"lbl_1", "110"},  {"lbl_4", "75"},       {"lbl_7", "606"},
        {"lbl_8", "8"},    {"lbl_26", "750"},     {"lbl_27", "600"},
        {"lbl_31", "110"}, {"lbl_dmg", "55~110"}, {"lbl_power", "Power: 1519"}};
    for (const auto& [name, text] : stats) EXPECT_EQ(label(name), text) << name;
    EXPECT_EQ(heroes.curPartner()->zhanli, 1519);

    // Skill places: an id without a skill row and an empty place are hidden;
    // the icon is the base skill's.
    EXPECT_TRUE(shown("img_skill_1"));
    // The first place holds 1011 but draws the picture of 101.
    EXPECT_EQ(heroes.ui.image("img_skill_1")->getTexturePath(), "res/skill/101.png");
    EXPECT_FALSE(shown("img_skill_2"));
    EXPECT_FALSE(shown("img_skill_3"));
    // The fourth place stays the fourth: the hidden ones before it do not make it move up.
    EXPECT_TRUE(shown("img_skill_4"));

    // A tap on a hero's portrait selects it.
    g.tc.tap("btn_hero_3");
    EXPECT_EQ(label("lbl_name"), "Lv. 30 Corvin[Mage]");
    // Corvin has no skills, so the icon drawn for Aldric has to be hidden again.
    EXPECT_FALSE(shown("img_skill_1"));
}

TEST_F(Heroes, BattleOrRestAppliesToTheHeroSent) {
    show();
    load(kThreeHeroes);
    g.tc.server().reply("setPartner", json::array({1, json::array({1})}));
    g.tc.tap("btn_rest");
    settle();
    // The request is the hero id followed by 1 for battle or 0 for rest.
    EXPECT_EQ(lastParam("setPartner"), json::array({2001, 1}));
    EXPECT_EQ(user.partnerid, 2001);
    EXPECT_EQ(heroes.ui.button("btn_rest")->getTitleText(), "Battling");
    g.tc.tap("btn_rest");
    settle();
    EXPECT_EQ(lastParam("setPartner"), json::array({2001, 0}));
    EXPECT_EQ(user.partnerid, 0);
    EXPECT_EQ(heroes.ui.button("btn_rest")->getTitleText(), "Resting");

    // The reply names the hero sent, whoever is selected when it comes.
    g.tc.server().hold("setPartner");
    // Nobody battles at this point, so this asks for Aldric; the selection then moves to Brenna
    // while the reply is held back.
    g.tc.tap("btn_rest");
    g.tc.tap("btn_hero_2");
    g.tc.server().release("setPartner");
    settle();
    EXPECT_EQ(user.partnerid, 2001);
    EXPECT_EQ(heroes.ui.button("btn_rest")->getTitleText(), "Resting") << "Brenna rests";

    // Refused: the server's text, nothing changes; a hero gone from the list takes nothing.
    g.tc.server().replace("setPartner", json::array({1, json::array({0, "Not now."})}));
    // Brenna is still selected while Aldric battles, so a wrongly applied refusal would change the
    // battling hero.
    g.tc.tap("btn_rest");
    settle();
    EXPECT_EQ(floatingTexts(g.tc).back(), "Not now.");
    EXPECT_EQ(user.partnerid, 2001);
    // An accepting reply, so that only the hero's absence from the list can keep it from applying.
    g.tc.server().replace("setPartner", json::array({1, json::array({1})}));
    g.tc.server().hold("setPartner");
    g.tc.tap("btn_rest");
    // The reload drops Brenna while her request is pending and names Aldric as battling; the late
    // reply must not turn that into 2002.
    load(json::array({heroRecord(2001, "Aldric", 1, 1)}), 2001);
    g.tc.server().release("setPartner");
    settle();
    EXPECT_EQ(user.partnerid, 2001) << "Brenna's reply finds no Brenna";
}

TEST_F(Heroes, EquippingBooksWearersAndTheBagCount) {
    store(gearRecord(11, 1, 44));
    store(gearRecord(12, 1, 45));
    store(gearRecord(13, 1, 40, 2001));
    // A wearer is booked in two places, the gear's euser and the hero's slot map, and the test has
    // to set up both alike.
    user.userPartnerEquip[2001][1] = 13;
    show();
    load(kThreeHeroes);
    // Three pieces are stored, but the worn one does not count towards the bag.
    ASSERT_EQ(bag.bagNum, 2);
    auto& gear = user.userEquips;
    auto setEquip = [this](const char* props) {
        g.tc.server().replace("setPartnerEquip", json::array({1, json::array({1, props})}));
    };

    // At level 30 gear of level 44 goes on (40 is not above 40), 45 does not.
    setEquip("1|50,26|300");
    heroes.doEquip(gear.at(11));
    settle();
    EXPECT_EQ(lastParam("setPartnerEquip"), json::array({2001, 11, 1}));
    EXPECT_EQ(user.userPartnerEquip[2001][1], 11);
    EXPECT_EQ(gear.at(11).euser, 2001);
    EXPECT_EQ(gear.at(13).euser, 0) << "the gear it replaced lies in the bag";
    // One piece leaves the bag and the replaced one returns, so the count stays at 2.
    EXPECT_EQ(bag.bagNum, 2);
    EXPECT_EQ(heroes.curPartner()->equipProps, (game::PropsTable{{1, 50}, {26, 300}}));
    // The base 110 plus 50 from the new gear's props.
    EXPECT_EQ(label("lbl_1"), "160") << "drawn again";
    heroes.doEquip(gear.at(12));
    settle();
    EXPECT_EQ(floatingTexts(g.tc).back(), "Cannot equip gears 10 levels higher");
    // Still the single request from before: the level check refuses the gear without asking the
    // server.
    EXPECT_EQ(sent("setPartnerEquip"), 1u);

    // Re-sending the worn gear (after an upgrade, through the bag) changes the
    // props and not the count.
    setEquip("1|70");
    // A copy, so that the change reaches the stored gear only through updateEquip, which sends the
    // request again for worn gear.
    game::GearRecord upgraded = gear.at(11);
    upgraded.uplv = 3;
    bag.updateEquip(upgraded, false);
    settle();
    EXPECT_EQ(lastParam("setPartnerEquip"), json::array({2001, 11, 1}));
    EXPECT_EQ(bag.bagNum, 2);
    EXPECT_EQ(heroes.curPartner()->equipProps, (game::PropsTable{{1, 70}}));

    // Taking off is never refused for its level.
    gear.at(11).lv = 99;
    setEquip("");
    // A record with only its slot type set means taking off: the request carries gear id 0 for
    // slot 1.
    game::GearRecord off;
    off.etype = 1;
    heroes.doEquip(off);
    settle();
    EXPECT_EQ(lastParam("setPartnerEquip"), json::array({2001, 0, 1}));
    EXPECT_EQ(user.userPartnerEquip[2001][1], 0);
    EXPECT_EQ(gear.at(11).euser, 0);
    // Nothing takes the freed slot, so the count rises from 2 to 3.
    EXPECT_EQ(bag.bagNum, 3);
    EXPECT_TRUE(heroes.curPartner()->equipProps.empty());

    // Refused: the server's text; maps, wearers and the count stay.
    g.tc.server().replace("setPartnerEquip", json::array({1, json::array({0, "Busy."})}));
    // Gear 13 has level 40, within the limit, so the request goes out and the refusal comes from
    // the server.
    heroes.doEquip(gear.at(13));
    settle();
    EXPECT_EQ(floatingTexts(g.tc).back(), "Busy.");
    EXPECT_EQ(user.userPartnerEquip[2001][1], 0);
    EXPECT_EQ(gear.at(13).euser, 0);
    EXPECT_EQ(bag.bagNum, 3);
}

TEST_F(Heroes, AnEquipReplyAppliesToTheHeroOfItsRequest) {
    store(gearRecord(11, 1, 20));
    store(gearRecord(12, 5, 20));
    show();
    load(kThreeHeroes);
    g.tc.server().replace("setPartnerEquip", json::array({1, json::array({1, "4|9"})}));
    g.tc.server().hold("setPartnerEquip");
    heroes.doEquip(user.userEquips.at(11));
    // Moves the selection while Aldric's request is pending. The reply must still book the gear
    // for him and leave Brenna's slots and props untouched.
    heroes.onHeadBtnClick(2002);
    g.tc.server().release("setPartnerEquip");
    settle();
    EXPECT_EQ(user.userPartnerEquip[2001][1], 11);
    EXPECT_EQ(heroes.findPartner(2001)->equipProps, (game::PropsTable{{4, 9}}));
    // Uses count because indexing the slot would itself create the entry.
    EXPECT_EQ(user.userPartnerEquip[2002].count(1), 0u);
    EXPECT_TRUE(heroes.findPartner(2002)->equipProps.empty());

    // A reload that no longer lists the hero: its reply changes nothing.
    g.tc.server().hold("setPartnerEquip");
    // Brenna is selected now, so this request is hers, and the reload below lists only Aldric.
    heroes.doEquip(user.userEquips.at(12));
    load(json::array({heroRecord(2001, "Aldric", 1, 1)}));
    g.tc.server().release("setPartnerEquip");
    settle();
    EXPECT_EQ(user.userPartnerEquip[2002].count(5), 0u);
    EXPECT_EQ(user.userEquips.at(12).euser, 0);
}

TEST_F(Heroes, BetterGearBadgesShowOnlyForTheBattlingHero) {
    // Loaded without showing the roster, because the badge on the main bar appears only while
    // another screen is open.
    load(kThreeHeroes, 2001);
    auto* bar = g.client().gameUI().mainBtn();
    ASSERT_TRUE(bar);
    auto heroesButtonBadge = [&] { return bar->ui.widget("img_new_hire")->isVisible(); };

    heroes.showPartnerNewEquipTips(5);
    EXPECT_TRUE(shown("img_new_5"));
    EXPECT_TRUE(heroesButtonBadge()) << "the roster is not the screen shown";
    // Selecting a resting hero hides the slot badges, but the notice itself is kept and comes back
    // once Aldric is selected again.
    heroes.onHeadBtnClick(2002);
    for (const char* badge : {"img_new_1", "img_new_2", "img_new_5", "img_new_7"}) EXPECT_FALSE(shown(badge));
    heroes.showPartnerNewEquipTips(7);
    EXPECT_FALSE(shown("img_new_7")) << "Brenna rests";
    heroes.onHeadBtnClick(2001);
    EXPECT_TRUE(shown("img_new_5")) << "the notice stands for the battling hero";

    // Opens the roster, so from here on a new notice marks the slot but not the main bar.
    g.tc.tap("btn_hire");
    settle();
    EXPECT_FALSE(heroesButtonBadge()) << "the heroes button takes its badge off";
    heroes.showPartnerNewEquipTips(2);
    EXPECT_FALSE(heroesButtonBadge()) << "not while the roster is shown";
    EXPECT_TRUE(shown("img_new_2"));
    // Opening the marked slot settles the notice: its badge goes and the two fields behind it are
    // reset.
    g.tc.tap("equip_2");
    settle();
    EXPECT_FALSE(shown("img_new_2"));
    EXPECT_FALSE(heroes.hasBatterEquip);
    EXPECT_EQ(heroes.batterEquipEtype, 0);
}

// The bag's tip for a new gear: the player first; only when the player gets
// none, the selected hero (a Hunter here), in its four slots only.
TEST_F(Heroes, TheTipForThePlayerThenTheHero) {
    // Brenna's worn leggings have a value of 500, which the cases below stay under with 100 and
    // beat with 900.
    store(gearRecord(21, 7, 20, 2002, 500));
    user.userPartnerEquip[2002][7] = 21;
    load(kThreeHeroes, 2002);
    struct Case {
        long long etype, ejob;
        double p1value;
        bool player;        // the equipment screen marks the slot
        long long heroTip;  // the hero's slot marked, 0 none
    } cases[] = {
        {1, 2, 100, false, 1},  // a Hunter's weapon: the hero's empty slot
        {3, 2, 100, false, 0},  // a helm: heroes wear none
        {5, 0, 100, true, 0},   // fits the player: the player's tip alone
        {7, 2, 100, false, 0},  // worse than the hero's leggings
        {7, 2, 900, false, 7},  // better
        {2, 3, 900, false, 0},  // a Mage's off hand does not fit a Hunter
    };
    long long eid = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.etype << " " << c.ejob << " " << c.p1value);
        // Tips stay until they are cleared, so each case starts without those of the case before.
        g.client().equipUI().newEquipTips.clear();
        heroes.hasBatterEquip = false;
        heroes.batterEquipEtype = 0;
        // Each gear gets a fresh id, starting at 101, so no case replaces the gear of an earlier
        // one.
        bag.addItem(6, game::GearRecord::from(gearRecord(++eid, c.etype, 20, 0, c.p1value, c.ejob)));
        EXPECT_EQ(g.client().equipUI().newEquipTips.count(c.etype) == 1, c.player);
        EXPECT_EQ(heroes.batterEquipEtype, c.heroTip);
    }
}

TEST_F(Heroes, TheButtonsOpenTheHeroDialogs) {
    show();
    load(kThreeHeroes);
    auto& dialogs = g.client().dialogManager();
    g.tc.tap("btn_change");
    // Stops the test here if the dialog is missing, as the next line dereferences it.
    ASSERT_TRUE(dialogs.findDialog<game::PartnerChangeName>());
    EXPECT_EQ(dialogs.findDialog<game::PartnerChangeName>()->partnerid, 2001);
    g.tc.tap("btn_cancel");
    // A closed dialog can still be found, so its shown state is checked and not its presence.
    EXPECT_FALSE(dialogs.findDialog<game::PartnerChangeName>()->isShown());

    heroes.setGuideIcon("uppartner");
    g.tc.tap("btn_enforce");
    EXPECT_TRUE(dialogs.findDialog<game::PartnerEntryEnforce>()->isShown());
    EXPECT_FALSE(heroes.checkGuideIcon("uppartner")) << "the marker goes, no guide opens";
    // The dialogs share the name btn_close, so each one is closed before the next is opened.
    g.tc.tap("btn_close");

    // Corvin's main attribute is 3, which differs from the first hero's 1, so a dialog opened for
    // the wrong hero would show in its type.
    heroes.onHeadBtnClick(2003);
    g.tc.tap("btn_partner_skill");
    EXPECT_EQ(dialogs.findDialog<game::PartnerSkill>()->type, 3) << "opened with the hero's main attribute";
    g.tc.tap("btn_close");
    g.tc.tap("btn_more_detail");
    EXPECT_TRUE(dialogs.findDialog<game::PartnerDetail>()->isShown());
    g.tc.tap("btn_close");
    EXPECT_FALSE(dialogs.findDialog<game::PartnerDetail>()->isShown());
}

}  // namespace
