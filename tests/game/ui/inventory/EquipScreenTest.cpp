// The equipment screen as the player sees it: the totals, the element line,
// the title and the class panel, wearing and taking off with the bag count
// and the stat toasts, and what a slot opens.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/BagSelect.h"
#include "src/UI/Dialog/EquipDetail.h"
#include "src/UI/Dialog/Guide.h"
#include "src/UI/Dialog/Senior.h"
#include "src/UI/Dialog/SeniorMission.h"
#include "src/UI/EquipUI.h"
#include "src/UI/MainBtn.h"
#include "tests/game/challenge/ChallengeTestUtil.h"
#include "tests/support/Legibility.h"

namespace {

using json = nlohmann::json;

// Fixture for the cases below. A case first puts its state into the user or the bag and then shows
// the screen; when it changes the user later, it has to redraw with onShow() or refreshUI() before
// it reads a label again.
struct EquipScreen : challengetest::ChallengeFixture {
    game::EquipUI& screen() { return c().equipUI(); }
    game::BagUI& bag() { return c().bagUI(); }

    // The solo account's bag: five gears worn by the player, two by a hero, nine in the bag.
    void loadBag() { bag().onBag(recorded("getBag")[1]); }
    // Switches as the game does and settles, so a case can read labels or tap right after the
    // call.
    void show() {
        c().gameUI().switchTo("equipUI");
        settle();
    }
    // A player of that job and level wearing nothing, with empty bonus tables.
    void bare(long long job, long long level) {
        user().ujob = job;
        user().ulv = level;
        user().userEquip.clear();
        user().userEquips.clear();
        user().userSkill.clear();
        user().userSeniorSkill.clear();
        user().userManorSkill.clear();
        user().elementLevel.clear();
        user().onEquipProps("");
    }
    // Returns a reference into the user's own table, so a read after a swap sees the new euser. An
    // eid that is not there makes at() throw instead of adding an empty record.
    const game::GearRecord& stored(long long eid) { return user().userEquips.at(eid); }
    // A successful setEquip reply: the inner 1 means accepted, ep is the new totals as id|value
    // pairs split by commas, and the last element comes from the recorded user info. "1|30,10|70"
    // is read as {1: 30, 10: 70}.
    json accepted(const std::string& ep) { return json::array({1, json::array({1, ep, recorded("getUinfo")[1][2]})}); }
};

TEST_F(EquipScreen, TotalsInTheirLabelsWithTheDamageRange) {
    bare(1, 11);
    show();
    // Only the first pair spells out its type; the braces after it are converted to the same one.
    for (auto [label, shown] : {std::pair{"lbl_1", "44"}, {"lbl_2", "20"}, {"lbl_3", "20"}, {"lbl_4", "33"}})
        EXPECT_EQ(text(label), shown) << label;
    EXPECT_EQ(text("lbl_dmg"), "22-44") << "the base values 5 and 10 give way to the derived damage";
    EXPECT_EQ(text("lbl_26"), "330");

    // A Hunter's STR of 40 raised by ten per cent.
    bare(2, 11);
    // Entry 41 holds 1000 for ten per cent, so 40 becomes 44. The screen is already open, hence
    // the explicit refresh that follows.
    user().onEquipProps("1|20,41|1000");
    screen().refreshUI();
    EXPECT_EQ(text("lbl_1"), "44");
    EXPECT_EQ(user().userProps[1], 20) << "the base table keeps its own STR";
}

TEST_F(EquipScreen, ElementsFromLevel20AndTheNameLine) {
    bare(1, 19);
    user().uname = "Tester";
    screen().onEquip(json::array({1, json{{"element", ""}}}));
    show();
    EXPECT_FALSE(visible("lbl_ele"));
    EXPECT_EQ(text("lbl_title"), "Lv.19 Tester");
    user().ulv = 20;
    // Only element 2 has an entry, so the lines of 1 and 4 have to fall back to level 0.
    user().elementLevel = {{2, 7}};
    screen().onShow();
    EXPECT_TRUE(visible("lbl_ele"));
    EXPECT_EQ(text("lbl_ele_1"), "Fire Lv.0");
    EXPECT_EQ(text("lbl_ele_2"), "Earth Lv.7");
    EXPECT_EQ(text("lbl_ele_4"), "Water Lv.0");
    EXPECT_EQ(screen().ui.label("lbl_ele_2")->getTextColor(), (engine::Color4B{255, 215, 0, 255}));
}

TEST_F(EquipScreen, ATitleTheTableLacksHidesTheBadge) {
    user().uCheng = 99999;
    show();
    EXPECT_FALSE(visible("img_chenghao"));
}

TEST_F(EquipScreen, TheEnchantingHintMarksTheMainHandFromLevel31) {
    loadBag();
    user().guide["enchant"] = 0;
    // The two levels on either side of the limit. The set is emptied on each turn so that a marker
    // left by an earlier showing cannot count.
    for (auto [level, marked] : {std::pair{30LL, false}, {31LL, true}}) {
        screen().newEquipTips.clear();
        user().ulv = level;
        show();
        EXPECT_EQ(screen().newEquipTips.count(1), marked ? 1u : 0u) << level;
    }
    // The level is still 31 here, so only the guide flag can keep the marker away.
    user().guide["enchant"] = 1;
    screen().newEquipTips.clear();
    screen().onShow();
    EXPECT_EQ(screen().newEquipTips.count(1), 0u) << "the guide seen";
}

TEST_F(EquipScreen, SwapAndTakeOffKeepTheBagCountTheRecountOfTheBag) {
    loadBag();
    show();
    const long long inBag = bag().bagNum;
    // The kept count has to agree with a real recount before it can serve as the reference for the
    // steps below.
    ASSERT_EQ(inBag, bag().countUnworn());
    ASSERT_EQ(user().userEquip[1], 9001);

    // The artifact blade in place of the worn one: the old one goes back to the bag.
    g.tc.server().replace("setEquip", accepted("1|30,10|70"));
    screen().doEquip(stored(9008), false);
    settle();
    // This local hides the sent() helper for the rest of the test.
    auto sent = g.tc.server().received("setEquip");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param, json::array({9008, 1}));
    EXPECT_EQ(user().userEquip[1], 9008);
    EXPECT_EQ(stored(9008).euser, 1);
    EXPECT_EQ(stored(9001).euser, 0);
    // One gear leaves the bag and one returns, so the count stays the same.
    EXPECT_EQ(bag().bagNum, inBag);
    EXPECT_EQ(user().userEquipProps, (game::PropsTable{{1, 30}, {10, 70}}));
    EXPECT_TRUE(messages().empty()) << "showChange false";

    // Taking it off: the record of eid 0 and the slot.
    game::GearRecord off;
    off.etype = 1;
    // Against the totals of the swap, entry 1 falls from 30 to 10 and entry 10 disappears: two
    // changes, and so two toasts further down.
    g.tc.server().replace("setEquip", accepted("1|10"));
    screen().doEquip(off);
    settle();
    g.tc.advance(0.5);
    // The request of the swap is still in the list, so the newest one is read from the end.
    EXPECT_EQ(g.tc.server().received("setEquip").back().param, json::array({0, 1}));
    EXPECT_EQ(user().userEquip[1], 0);
    EXPECT_EQ(stored(9008).euser, 0);
    EXPECT_EQ(bag().bagNum, inBag + 1);
    EXPECT_EQ(messages().size(), 2u) << "showChange absent: STR and damage changed";

    // A refusal changes nothing.
    g.tc.server().replace("setEquip", json::array({1, json::array({0, "Level too low."})}));
    screen().doEquip(stored(9013));
    settle();
    EXPECT_EQ(user().userEquip[3], 9002);
    EXPECT_EQ(bag().bagNum, inBag + 1);
    EXPECT_EQ(lastMessage(), "Level too low.");
}

TEST_F(EquipScreen, AChangedWornGearIsSentAgainForItsSlot) {
    loadBag();
    const long long inBag = bag().bagNum;
    // A copy, so the stored record keeps its old uplv until updateEquip() replaces it.
    game::GearRecord better = stored(9001);
    better.uplv = 6;
    g.tc.server().replace("setEquip", accepted("1|12,7|20,10|60"));
    bag().updateEquip(better, false);
    settle();
    auto sent = g.tc.server().received("setEquip");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param, json::array({9001, 1})) << "the same gear into the same slot";
    EXPECT_EQ(user().userEquip[1], 9001);
    EXPECT_EQ(stored(9001).uplv, 6);
    EXPECT_EQ(bag().bagNum, inBag);
    EXPECT_TRUE(messages().empty());

    // A gear in the bag is not sent.
    bag().updateEquip(stored(9010));
    settle();
    // Still the single request of the worn gear, as received() keeps the earlier ones.
    EXPECT_EQ(g.tc.server().received("setEquip").size(), 1u);
}

TEST_F(EquipScreen, AWornSlotOpensItsDetailWhoseCloseRedrawsTheScreen) {
    loadBag();
    show();
    // Sets the marker by hand, so that the tap has something to remove.
    screen().showNewEquipTips(5);
    EXPECT_EQ(screen().newEquipTips.count(5), 1u);
    g.tc.tap("equip_5");
    settle();
    auto* detail = c().dialogManager().findDialog<game::EquipDetail>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->equip.eid, 9003);
    EXPECT_TRUE(detail->doSetEquipCallback && detail->doSetEquipLock);
    EXPECT_EQ(screen().newEquipTips.count(5), 0u) << "the tap hides the marker";

    // The change button hands the still-worn gear to the picker for its slot; an empty slot opens the picker at once.
    g.tc.tap("btn_change");
    settle();
    auto* picker = c().dialogManager().findDialog<game::BagSelect>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->mode, game::BagSelect::kWear);
    // Stops here on null, because the next line reads through the pointer.
    ASSERT_TRUE(picker->curEquip);
    EXPECT_EQ(picker->curEquip->eid, 9003);
    EXPECT_EQ(c().dialogManager().getVisibleDialogs(), std::vector<std::string>{"BagSelect"}) << "the detail closed";
    c().dialogManager().closeAllDialog();
    settle();
    g.tc.tap("equip_6");
    settle();
    picker = c().dialogManager().findDialog<game::BagSelect>();
    ASSERT_TRUE(picker) << "an empty slot opens the picker at once";
    // The picker last held 9003; opened for an empty slot, it must not keep that gear.
    EXPECT_FALSE(picker->curEquip);
    EXPECT_EQ(c().dialogManager().getVisibleDialogs(), std::vector<std::string>{"BagSelect"})
        << "no detail for an empty slot";
}

TEST_F(EquipScreen, TheClassPanelShowsTheGuideFirstThenAsksForTheQuest) {
    user().ulv = 80;
    user().senior = 0;
    // No class yet and the guide unseen: the state in which the first tap is spent on the guide.
    user().guide["senior"] = 0;
    show();
    ASSERT_TRUE(visible("pnl_senior"));
    EXPECT_TRUE(screen().checkGuideIcon("senior"));
    g.tc.tap("pnl_senior");
    settle();
    EXPECT_EQ(sent("viewGuide"), 1u);
    EXPECT_EQ(sent("getUserSeniorTask1"), 0u) << "the first tap shows the guide only";
    EXPECT_FALSE(screen().checkGuideIcon("senior"));

    // One reply to the quest request and the dialog it must open; null means that no dialog is
    // expected, only the message.
    struct Case {
        json reply;
        const char* opens;
    };
    const json quest = {{"senior", 7}, {"task1", 3}};
    for (const Case& k : {Case{json::array({1, json::array({1, quest})}), "SeniorMission"},
                          Case{json::array({1, json::array({2})}), "Senior"},
                          Case{json::array({1, json::array({0, "Not yet."})}), nullptr}}) {
        // Closes what the last turn opened, or the list of visible dialogs would hold that one
        // too.
        c().dialogManager().closeAllDialog();
        g.tc.server().replace("getUserSeniorTask1", k.reply);
        g.tc.tap("pnl_senior");
        settle();
        auto shown = c().dialogManager().getVisibleDialogs();
        if (k.opens)
            EXPECT_EQ(shown, std::vector<std::string>{k.opens}) << k.reply.dump();
        else
            EXPECT_EQ(lastMessage(), "Not yet.");
    }
    // The mission opened on the first turn and has been closed since. findDialog() still returns
    // it, which is why the loop checks the visible dialogs instead.
    auto* mission = c().dialogManager().findDialog<game::SeniorMission>();
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->type, game::SeniorMission::kQuests);
    EXPECT_EQ(mission->task.senior, 7);
    // The reply's task1 lands at index 0.
    EXPECT_EQ(mission->task.task[0], 3);

    // With a class the panel opens the medal.
    c().dialogManager().closeAllDialog();
    user().senior = 5;
    screen().onShow();
    EXPECT_EQ(text("lbl_job"), "Paladin");
    g.tc.tap("pnl_senior");
    settle();
    EXPECT_EQ(mission->type, game::SeniorMission::kMedal);
    // One request for each turn of the loop; the tap that opens the medal sends none.
    EXPECT_EQ(sent("getUserSeniorTask1"), 3u);
}

TEST_F(EquipScreen, TheBetterGearTipMarksTheSlotAndTheBarBadgeAwayFromTheScreen) {
    loadBag();
    c().gameUI().switchTo("mainUI");
    settle();
    // The main screen is in front, yet the slot's marker is still recorded in the equipment
    // screen's own set.
    screen().showNewEquipTips(7);
    EXPECT_EQ(screen().newEquipTips.count(7), 1u);
    game::MainBtn* bar = c().gameUI().mainBtn();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(visible("img_new_equip") || bar->ui.find("img_new_equip")) << "the badge";
}

}  // namespace

// The screen and a worn gear's detail as pictures (the test's temporary
// directory), in the standard window and a squat one: a level-80 Paladin
// with the solo account's gear.
TEST(EquipScreenLook, TheScreenAndTheDetailInBothWindows) {
    for (engine::Size win : {engine::Size{640, 960}, engine::Size{768, 1024}}) {
        // The window size is a start option, so each size gets a client of its own instead of the
        // fixture's.
        testing_support::InGame g(testing_support::TestClientOptions{.winSize = win});
        auto& c = g.client();
        c.configData().loadCfgData();
        c.bagUI().onBag(testing_support::recordedReplies("getBag")[1]);
        c.equipUI().onEquip(testing_support::recordedReply("getEquip")[1]);
        auto& user = c.user();
        // Set after the recorded replies and before the screen is shown, so that the picture has
        // these values.
        user.ujob = 1;
        user.uname = "Tester";
        user.zhanli = 64000;
        user.ulv = 80;
        user.senior = 5;
        user.seniorstar = 2;
        user.uCheng = 1;
        c.dialogManager().closeAllDialog();
        c.gameUI().switchTo("equipUI");
        for (int i = 0; i < 4; ++i) g.tc.frame();
        // The casts keep decimals out of the name, giving for example equip-screen-640x960.
        const std::string size = std::to_string(static_cast<int>(win.width)) + "x" +
                                 std::to_string(static_cast<int>(win.height));
        auto shot = [&](const std::string& name) { testing_support::shot(g.tc, name + "-" + size); };
        shot("equip-screen");
        g.tc.tap("equip_1");
        for (int i = 0; i < 4; ++i) g.tc.frame();
        // A failure here ends the whole test, so no picture is taken without the detail and a
        // later window is not drawn.
        ASSERT_TRUE(c.dialogManager().findDialog<game::EquipDetail>());
        shot("equip-detail");
    }
}
