// Renaming as the player sees it: the own name behind the server's
// cooldown, a hero's name for 100 gems, each through its last confirmation;
// the name goes to the server as typed, at most 18 characters.
#include <gtest/gtest.h>

#include "engine/ui/TextField.h"
#include "src/UI/Dialog/ChangeName.h"
#include "src/UI/Dialog/HintChangeName.h"
#include "src/UI/Dialog/HintPartnerChangeName.h"
#include "src/UI/Dialog/PartnerChangeName.h"
#include "src/UI/UICommon.h"
#include "tests/game/logic/LogicTestUtil.h"
#include "tests/game/ui/heroes/HeroDialogsFixture.h"
#include "tests/support/Legibility.h"

namespace {

using herotest::json;
using testing_support::alertText;
using testing_support::alertTitle;
using testing_support::floatingTexts;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
struct Rename : herotest::HeroDialogs {};

TEST_F(Rename, TheOwnNameWaitsForTheCooldown) {
    // Held back so that the dialog can be checked before the server has said how long is left.
    g.tc.server().hold("getRenameTsLeft");
    dialogs.showDialog<game::ChangeName>();
    settle();
    // Until the server answers, the rename is open.
    EXPECT_EQ(text("lbl_time"), "Character name can be changed now!");
    EXPECT_EQ(lastParam("getRenameTsLeft"), json::array({0}));
    g.tc.server().replyOnly("getRenameTsLeft", json::array({1, json::array({1, 3601})}));
    g.tc.server().release("getRenameTsLeft");
    settle();
    g.tc.advance(1.0);
    // The format changes at one hour: 3601 seconds still use timeFormatMin, and one second later
    // 3600 use timeFormat.
    EXPECT_EQ(text("lbl_time"), game::UICommon::timeFormatMin(3601));
    g.tc.advance(1.0);
    EXPECT_EQ(text("lbl_time"), game::UICommon::timeFormat(3600));
    tap("btn_yes");
    EXPECT_EQ(floatingTexts(g.tc).back(), "Cooling Down!");
    // During the cooldown the tap ends with the message; the question about the gems must not come
    // up.
    EXPECT_FALSE(alertText(g.tc));

    // Counted only while shown; every showing asks again.
    tap("btn_cancel");
    // Kept to compare after five seconds with the dialog hidden, in which the count must stand
    // still.
    const double left = dialogs.findDialog<game::ChangeName>()->cooldown;
    g.tc.advance(5.0);
    EXPECT_DOUBLE_EQ(dialogs.findDialog<game::ChangeName>()->cooldown, left);
    g.tc.server().replyOnly("getRenameTsLeft", json::array({1, json::array({1, 0})}));
    dialogs.showDialog<game::ChangeName>();
    settle();
    g.tc.advance(1.0);
    EXPECT_EQ(text("lbl_time"), "Character name can be changed now!");

    // A 19th character cannot be typed; the name goes as typed, gems only by the record.
    logictest::type(g.tc, "box_name", "Ærwyn Þórsdóttir-Ö1x");
    // Exactly 18 characters remain and the last two are cut. Five of the letters take two bytes,
    // so a limit counted in bytes would cut earlier.
    EXPECT_EQ(logictest::boxText(g.tc, "box_name"), "Ærwyn Þórsdóttir-Ö");
    // Three confirmations follow one another: this input, the question about the gems, and the
    // dialog showing the new name. Nothing is sent before the third.
    tap("btn_yes");
    EXPECT_EQ(alertTitle(g.tc), "Rename");
    EXPECT_EQ(*alertText(g.tc), "Spend 200 Gems to change name, are you sure?");
    tap("btn_yes");
    EXPECT_EQ(text("lbl_name"), "Ærwyn Þórsdóttir-Ö");
    g.tc.server().replyOnly("changeUname", json::array({1, json::array({1})}));
    // Counted first because a granted rename must ask for the player's record exactly once more.
    const std::size_t uinfo = sent("getUinfo");
    tap("btn_yes");
    EXPECT_EQ(lastParam("changeUname"), json::array({"Ærwyn Þórsdóttir-Ö"}));
    EXPECT_FALSE(dialogs.findDialog<game::HintChangeName>()->isShown());
    EXPECT_FALSE(dialogs.findDialog<game::ChangeName>()->isShown());
    EXPECT_EQ(floatingTexts(g.tc).back(), "Name changed!");
    EXPECT_EQ(sent("getUinfo"), uinfo + 1);
    // The gems are not taken here on the client, unlike with a hero's rename, where 100 go at once
    // on success.
    EXPECT_DOUBLE_EQ(user.ug, 1000);
}

TEST_F(Rename, AHeroRenameRenamesTheHeroSent) {
    tap("btn_change");
    EXPECT_EQ(text("Label_21"), "It costs 100 gems to rename your hero for once.");
    EXPECT_FALSE(g.tc.visible("lbl_time"));
    // The quotes, the & and the %s would be changed if the name were ever used as a format or
    // escaped wrongly.
    logictest::type(g.tc, "box_name", "Storm & \"Co\" %s");
    tap("btn_yes");
    EXPECT_EQ(alertTitle(g.tc), "Rename your hero");
    EXPECT_EQ(*alertText(g.tc), "Are you sure to pay 100 gems to rename Aldric[Warrior]?");
    tap("btn_yes");
    EXPECT_EQ(text("Label_19"), "Are you sure to rename your hero Aldric[Warrior] into ?");
    EXPECT_FALSE(dialogs.findDialog<game::HintPartnerChangeName>()->ui.label("Label_21")->isVisible());
    testing_support::shot(g.tc, "hero-rename-confirmation");
    // Back to the input and on again.
    tap("btn_cancel");
    EXPECT_TRUE(dialogs.findDialog<game::PartnerChangeName>()->isShown());
    // Nothing is typed again after the way back, so the name sent below shows that the input kept
    // it.
    tap("btn_yes");
    tap("btn_yes");

    // Held so that another hero can be selected between the request and its reply.
    g.tc.server().hold("changePname");
    tap("btn_yes");
    EXPECT_EQ(lastParam("changePname"), json::array({"Storm & \"Co\" %s", 2001}));
    EXPECT_FALSE(dialogs.findDialog<game::PartnerChangeName>()->isShown());
    // The player selects another hero before the reply: the one sent is renamed.
    heroes.onHeadBtnClick(2002);
    g.tc.server().replyOnly("changePname", json::array({1, json::array({1})}));
    g.tc.server().release("changePname");
    settle();
    EXPECT_EQ(floatingTexts(g.tc).back(), "Hero rename done!");
    // The reply has to be applied to the id that was sent. Using the selected hero would rename
    // 2002 instead.
    EXPECT_EQ(heroes.findPartner(2001)->name, "Storm & \"Co\" %s");
    EXPECT_EQ(heroes.findPartner(2002)->name, "Brenna");
    EXPECT_DOUBLE_EQ(user.ug, 900);

    // A refusal changes nothing.
    heroes.onHeadBtnClick(2001);
    tap("btn_change");
    tap("btn_yes");
    tap("btn_yes");
    g.tc.server().replyOnly("changePname", json::array({1, json::array({0, "Name taken"})}));
    tap("btn_yes");
    EXPECT_EQ(floatingTexts(g.tc).back(), "Name taken");
    // Still 900 from the rename before: the refused one costs nothing.
    EXPECT_DOUBLE_EQ(user.ug, 900);
}

TEST_F(Rename, ALongHeroNameAndClassWrapInsideTheQuestion) {
    // A copy, so the long name does not touch the hero in the list.
    game::PartnerRecord hero = *heroes.curPartner();
    hero.name = "Maximilianus Wolfgang";
    auto& input = dialogs.showDialog<game::PartnerChangeName>(hero);
    // Opened directly with the hero, the new name and the input dialog it belongs to, which skips
    // the taps before it.
    dialogs.showDialog<game::HintPartnerChangeName>(hero, std::string("Ærwyn Þórsdóttir-Ö"), input);
    settle();
    EXPECT_EQ(text("Label_19"), "Are you sure to rename your hero Maximilianus Wolfgang[Warrior] into ?");
    // The check above covers the wording only; how the lines wrap is seen in the picture.
    testing_support::shot(g.tc, "hero-rename-long-name");
}

}  // namespace
