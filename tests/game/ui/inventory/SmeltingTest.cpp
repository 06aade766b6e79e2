// The smelting dialog as the player sees it: the forge info fetched only when
// stale, the tiles of the auto-pick and of the picker, the orange confirm,
// a smelt with and without bonus gear, its refusal, and the suit button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/ImageView.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/BagSelect.h"
#include "src/UI/Dialog/EquipRonglian.h"
#include "src/UI/Dialog/EquipRonglianDazao.h"
#include "src/UI/Dialog/EquipSuit.h"
#include "src/UI/Dialog/Guide.h"
#include "tests/game/challenge/ChallengeTestUtil.h"

namespace {

using json = nlohmann::json;
using game::EquipRonglian;
using game::GearRecord;
using Eids = std::vector<long long>;

constexpr double kNow = 1767225600;

// The outer 1 is the delivery and the inner 1 the status. `forgets` is the time stamp from which
// the dialog reckons the age of the info, so a test sets the freshness by this argument and the
// clock.
json forgeReply(double forgets, long long points = 2600) {
    return {1, {1, {{"forgepoint", points}, {"forgets", forgets}, {"forgeneed", 1000}, {"resettime", 2},
                    {"type", "item"}, {"item", 41}}}};
}

// The fixed fields make the gears alike; what a test varies is the id, the configured gear and the
// stars. With the same ceid 12006, no stars raise no question before smelting, while four stars
// count as orange.
json gear(long long eid, long long ceid, long long star) {
    return {{"eid", eid}, {"ceid", ceid}, {"etype", 6}, {"lv", 20}, {"star", star}, {"p1", 4}, {"p1value", 100}};
}

// Starts from a recorded bag, with the clock and the stamp of the forge info set to the same
// moment, so that the first fetch is fresh and stays so until a test moves the clock.
struct Smelting : challengetest::ChallengeFixture {
    void SetUp() override {
        ChallengeFixture::SetUp();
        // The bag of the local server: four unworn gears without gems, locks or artifact powers.
        c().bagUI().onBag(recorded("getBag")[1]);
        g.tc.clock().setWallTime(kNow);
        g.tc.server().replace("getForgeInfonew", forgeReply(kNow));
    }
    // Shown without a list, the dialog picks the gears itself.
    EquipRonglian& open() {
        auto& d = c().dialogManager().showDialog<EquipRonglian>();
        settle();
        return d;
    }
    // Shown with a list, the dialog takes these gears in this order in place of its own pick.
    EquipRonglian& open(const std::vector<GearRecord>& list) {
        auto& d = c().dialogManager().showDialog<EquipRonglian>(list);
        settle();
        return d;
    }
    // Keeps the order of the list, since the order is part of what the tests compare.
    static Eids eids(const std::vector<GearRecord>& list) {
        Eids out;
        for (const auto& g : list) out.push_back(g.eid);
        return out;
    }
    bool shown(const std::string& dialog) {
        auto names = c().dialogManager().getVisibleDialogs();
        return std::ranges::find(names, dialog) != names.end();
    }
    bool stored(long long eid) { return user().userEquips.count(eid) > 0; }
    // The gear icon a tile shows ("res/ui/icon/icon_18.png" for an empty one).
    std::string tileIcon(EquipRonglian& d, int i) {
        auto icon = std::dynamic_pointer_cast<engine::ui::ImageView>(
            d.ui.image(fmt::format("item_img_{}", i))->getChildByName("item"));
        return icon->getTexturePath();
    }
};

// Staleness has two sources, an explicit mark and the age of the info, and either one alone must
// cause a fetch at the next showing.
TEST_F(Smelting, FetchesItsForgeInfoOnlyWhenStale) {
    // Smelting points booked before the dialog was ever shown mark it all the same.
    c().bagUI().addItem(18, 30);
    // The dialog object already exists although nothing has shown it, so the mark has somewhere to
    // be kept.
    ASSERT_NE(c().dialogManager().findDialog<EquipRonglian>(), nullptr);
    EXPECT_TRUE(c().dialogManager().findDialog<EquipRonglian>()->needRefresh);

    auto& d = open();
    EXPECT_EQ(sent("getForgeInfonew"), 1u);
    EXPECT_FALSE(d.needRefresh);
    EXPECT_EQ(text("lbl_ronglian"), "Smelt Pts: 2600");
    EXPECT_EQ(eids(d.equips), (Eids{9010, 9016, 9013, 9012}));

    struct Step {
        const char* what;
        double clock;
        bool markStale;
        std::size_t fetches;
    };
    // The counts are totals since the start. At 60 seconds the info still passes, so the total
    // stays 1; the mark forces a fetch at the same time, making 2; that fetch clears the mark, so
    // it stays 2; at 61 seconds age alone makes it 3.
    const Step steps[] = {
        {"within the minute", kNow + 60, false, 1},
        {"after a forge", kNow + 60, true, 2},
        {"the forge's fetch is fresh again", kNow + 60, false, 2},
        {"past the minute", kNow + 61, false, 3},
    };
    for (const Step& s : steps) {
        // The check runs when the dialog is shown, so it has to be closed before the clock moves
        // and opened again after.
        d.close();
        g.tc.clock().setWallTime(s.clock);
        if (s.markStale) EquipRonglian::markStale(c());
        open();
        EXPECT_EQ(sent("getForgeInfonew"), s.fetches) << s.what;
        // Each fetch answers with a fresh `forgets`.
        g.tc.server().replace("getForgeInfonew", forgeReply(kNow));
    }

    // A refused fetch keeps what was held.
    d.close();
    g.tc.server().replace("getForgeInfonew", json{1, {0, "Busy."}});
    // Marked so that the fetch is certain to go out and meet the refusal.
    EquipRonglian::markStale(c());
    open();
    EXPECT_EQ(lastMessage(), "Busy.");
    EXPECT_EQ(text("lbl_ronglian"), "Smelt Pts: 2600");
}

TEST_F(Smelting, OrangeGearAsksFirstAndOnlyYesSends) {
    auto& bag = c().bagUI();
    for (const json& g : {gear(9101, 12006, 0), gear(9102, 12006, 0), gear(9103, 12006, 4)})
        bag.addEquipToBag(GearRecord::from(g), false);
    // Takes the records from the bag with at(), so asking for a gear that is no longer stored
    // throws instead of opening a shorter list.
    auto list = [&](Eids ids) {
        std::vector<GearRecord> out;
        for (long long id : ids) out.push_back(user().userEquips.at(id));
        return out;
    };
    // Refusing keeps the three gears in the bag: the last part of the test opens the dialog with
    // two of them again.
    g.tc.server().replace("delEquipnew", json{1, {0, "Not today."}});

    open(list({9101, 9102, 9103}));
    g.tc.tap("btn_ronglian");
    settle();
    EXPECT_EQ(alertTitle(g.tc), "Confirm");
    EXPECT_EQ(alertText(g.tc), "The gears to be smelted include orange gears. Are you sure to continue?");
    EXPECT_EQ(sent("delEquipnew"), 0u);
    // Cancel must leave the gears selected and send nothing; the next tap then asks once more,
    // with no memory of the first answer.
    g.tc.tap("btn_cancel");
    settle();
    EXPECT_EQ(sent("delEquipnew"), 0u);
    g.tc.tap("btn_ronglian");
    settle();
    g.tc.tap("btn_yes");
    settle();
    ASSERT_EQ(sent("delEquipnew"), 1u);
    // All ids travel as one text joined by commas, in the order of the dialog's list.
    EXPECT_EQ(g.tc.server().received("delEquipnew")[0].param, json::array({"9101,9102,9103"}));
    // A refusal changes nothing.
    EXPECT_EQ(lastMessage(), "Failed: Not today.");
    EXPECT_TRUE(stored(9103));
    EXPECT_EQ(eids(c().dialogManager().findDialog<EquipRonglian>()->equips), (Eids{9101, 9102, 9103}));

    // Without the orange gear nothing is asked.
    open(list({9101, 9102}));
    g.tc.tap("btn_ronglian");
    settle();
    // With no alert on screen there is no text at all. The send goes out at once and brings the
    // total to 2.
    EXPECT_FALSE(alertText(g.tc));
    EXPECT_EQ(sent("delEquipnew"), 2u);
}

TEST_F(Smelting, ASmeltBooksPointsBonusGearAndItemsThenPicksAgain) {
    // With bonus gear, then without.
    g.tc.server().replace("delEquipnew", testing_support::recordedReply("delEquipnew", testing_support::kSoloUid, 0));
    // Queued behind the reply above, so the first smelt gets the one with bonus gear and the
    // second the one without.
    g.tc.server().reply("delEquipnew", testing_support::recordedReply("delEquipnew", testing_support::kSoloUid, 1));
    auto& d = open();
    // Read before the smelt, because the recorded bag may hold some already and the gain of 2 is
    // checked against it.
    const long long drills = c().bagUI().getItemCount(41);
    // Drops the sounds of the opening, so the list below holds those of the tap and its reply.
    g.tc.audio().clear();
    g.tc.tap("btn_ronglian");
    settle();
    ASSERT_EQ(g.tc.server().received("delEquipnew")[0].param, json::array({"9010,9016,9013,9012"}));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Completed! You got: Smelt Pts*45", "Bonus: Lv20 Steel Girdle",
                                                    "You got: Drill*2"}));
    // 2600 + 45: the points are added to the total on display.
    EXPECT_EQ(text("lbl_ronglian"), "Smelt Pts: 2645");
    for (long long eid : {9010, 9013, 9016, 9012}) EXPECT_FALSE(stored(eid)) << eid;
    EXPECT_TRUE(stored(9101));
    EXPECT_EQ(c().bagUI().getItemCount(41), drills + 2);
    EXPECT_EQ(g.tc.audio().effects(), (std::vector<std::string>{"res/sound/main.mp3", "res/sound/newequip.mp3",
                                                                "res/sound/consolidate.mp3"}));
    // The next auto-pick: the bonus gear alone.
    EXPECT_EQ(eids(d.equips), (Eids{9101}));
    EXPECT_NE(tileIcon(d, 1), "res/ui/icon/icon_18.png");
    EXPECT_EQ(tileIcon(d, 2), "res/ui/icon/icon_18.png");

    // No bonus gear: no new-gear sound; nothing eligible is left.
    clearMessages();
    g.tc.audio().clear();
    g.tc.tap("btn_ronglian");
    settle();
    EXPECT_EQ(lastMessage(), "Completed! You got: Smelt Pts*20");
    EXPECT_EQ(g.tc.audio().effects(),
              (std::vector<std::string>{"res/sound/main.mp3", "res/sound/consolidate.mp3"}));
    EXPECT_TRUE(d.equips.empty());
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(tileIcon(d, i), "res/ui/icon/icon_18.png") << i;
    // An empty selection is stopped with a message before sending, so the total stays at 2.
    g.tc.tap("btn_ronglian");
    settle();
    EXPECT_EQ(lastMessage(), "Select gears to smelt!");
    EXPECT_EQ(sent("delEquipnew"), 2u);
}

// Until the first info arrives each of the three buttons answers with the same message, hence
// three copies of it, and does nothing else. Once the held reply is let through the same button
// works.
TEST_F(Smelting, ButtonsWaitForTheForgeInfo) {
    g.tc.server().hold("getForgeInfonew");
    open();
    // Tapped before the slow request's loading indicator covers the dialog.
    for (const char* b : {"btn_ronglian", "btn_newequip", "btn_teshu"}) g.tc.tap(b);
    settle();
    EXPECT_EQ(messages(), std::vector<std::string>(3, "Loading, please wait ..."));
    EXPECT_EQ(sent("delEquipnew"), 0u);
    g.tc.server().release("getForgeInfonew");
    settle();
    g.tc.tap("btn_newequip");
    settle();
    EXPECT_TRUE(shown("EquipRonglianDazao"));
}

TEST_F(Smelting, TheTilesReopenThePickerWhoseOkBringsTheDialogBack) {
    auto& d = open();
    g.tc.tap("item_img_1");
    settle();
    EXPECT_FALSE(shown("EquipRonglian"));
    auto* picker = c().dialogManager().findDialog<game::BagSelect>();
    ASSERT_TRUE(picker && picker->isShown());
    EXPECT_EQ(picker->mode, game::BagSelect::kSmelt);
    // The picker starts with the four gears the dialog had picked, already chosen.
    EXPECT_EQ(picker->countEquip, 4);
    // Drops one choice directly in the picker's set, without going through its cells. The three
    // left come back in ascending order of id, unlike the order of the auto-pick.
    picker->selectedEquipSet.erase(9012);
    g.tc.tap("btn_ok");
    settle();
    EXPECT_TRUE(shown("EquipRonglian"));
    EXPECT_EQ(eids(d.equips), (Eids{9010, 9013, 9016}));

    // Closing redraws the bag and clears the picker's choice.
    g.tc.tap("btn_close");
    settle();
    EXPECT_FALSE(shown("EquipRonglian"));
    EXPECT_TRUE(picker->selectedEquipSet.empty());
    EXPECT_FALSE(c().bagUI().needRefresh);
}

TEST_F(Smelting, TheSuitButtonOpensFromLevel120WithAClass) {
    struct Case {
        long long ulv, senior;
        const char* message;  // "" when the suit dialog opens
    };
    // One level short, then the level without a class, then both. The first two cases have their
    // own messages, and the last opens the suit dialog.
    const Case cases[] = {
        {119, 4, "Unlocks at Lv.120"},
        {120, 0, "Please have your class changed first."},
        {120, 4, ""},
    };
    // Marks the guide as seen; otherwise the first tap would be spent on the guide.
    user().guide["suit"] = 1;
    for (const Case& k : cases) {
        user().ulv = k.ulv;
        user().senior = k.senior;
        clearMessages();
        open();
        g.tc.tap("btn_suit");
        settle();
        // Below 120 the smelting dialog stays. From 120 on it closes even when the missing class
        // keeps the suit dialog from opening, so the two dialogs are checked separately.
        const bool below = k.ulv < 120;
        EXPECT_EQ(shown("EquipRonglian"), below) << k.ulv << "/" << k.senior;
        EXPECT_EQ(shown("EquipSuit"), *k.message == '\0') << k.ulv << "/" << k.senior;
        if (*k.message) {
            EXPECT_EQ(lastMessage(), k.message) << k.ulv << "/" << k.senior;
        }
        c().dialogManager().closeAllDialog();
    }

    // At 120 with the guide unseen the button carries its marker, and the first tap shows the guide.
    user().guide["suit"] = 0;
    // The user still has level 120 and a class from the last case, so the guide is the one thing
    // that can hold the suit dialog back.
    auto& d = open();
    EXPECT_TRUE(d.checkGuideIcon("suit"));
    g.tc.tap("btn_suit");
    settle();
    EXPECT_FALSE(d.checkGuideIcon("suit"));
    EXPECT_TRUE(shown("EquipRonglian"));
    EXPECT_FALSE(shown("EquipSuit"));
}

// Both dialogs as the player sees them, tall and squat, their texts checked.
TEST(SmeltingPicture, TheSmeltingAndForgingDialogsRender) {
    for (engine::Size win : {engine::Size{640, 960}, engine::Size{768, 1024}}) {
        SCOPED_TRACE(win.width);
        // A new client for each size, since the window is fixed when the client is made. That is
        // why this test does without the fixture and loads the configuration and the bag itself.
        testing_support::InGame g(testing_support::TestClientOptions{.winSize = win});
        game::Client& c = g.client();
        c.configData().loadCfgData();
        c.bagUI().onBag(testing_support::recordedReplies("getBag")[1]);
        g.tc.server().replace("getForgeInfonew", testing_support::recordedReply("getForgeInfonew"));
        const std::string size = std::to_string(static_cast<int>(win.width));
        auto& smelting = c.dialogManager().showDialog<EquipRonglian>();
        g.tc.advance(0.5);
        testing_support::shot(g.tc, "smelting-" + size);
        // Called directly, as the picture is the point here and not the button that leads to it.
        smelting.openDazao();
        g.tc.advance(0.5);
        testing_support::shot(g.tc, "forging-" + size);
        g.tc.tap("btn_3");
        g.tc.advance(0.5);
        testing_support::shot(g.tc, "forging-artifact-" + size);
    }
}

}  // namespace
