// The PvP skill order, opened by name as nothing in the game opens it: the
// PvE list shown while the PvP one is empty, four slots at most, moving up,
// the choice's list coming back here to be sent, the reset and refusals.
#include <gtest/gtest.h>

#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/UI/Dialog/SkillPvp.h"
#include "src/UI/Dialog/SkillSelect.h"
#include "src/UI/DialogManager.h"
#include "tests/game/challenge/ChallengeTestUtil.h"

namespace {

using json = nlohmann::json;
using Ids = std::vector<long long>;
using Texts = std::vector<std::string>;

// Adds the outer envelope of a reply. The payload carries its own flag, 1 with a list or 0 with a
// message, so a refusal is wrapped by ok() as well.
json ok(json payload) { return json::array({1, std::move(payload)}); }

// Tests prepare the user's lists and the server's answer, tap through the real widgets, then
// compare the requests sent, the user's list and the rows shown.
struct PvpOrder : challengetest::ChallengeFixture {
    void SetUp() override {
        ChallengeFixture::SetUp();
        user().ujob = 1;
        // Level 40 is past the last unlock at 35, so all four slots are open unless a test lowers
        // it.
        user().ulv = 40;
        user().senior = 4;
        user().userSkill = {101, 102};
        user().userPvpSkill = {};
        user().allSkill = {101, 102, 103, 104};
    }
    // Opening by name returns the base dialog type; the reference cast throws if another dialog
    // comes back.
    game::SkillPvp& open() {
        auto& d = c().dialogManager().showDialog("SkillPvp");
        settle();
        return dynamic_cast<game::SkillPvp&>(d);
    }
    std::shared_ptr<engine::ui::ListView> list() {
        return std::dynamic_pointer_cast<engine::ui::ListView>(g.tc.find("list_skill"));
    }
    Texts rows() {
        Texts out;
        for (const auto& item : list()->getItems()) {
            auto name = std::dynamic_pointer_cast<engine::ui::Text>(game::ui_(item, "txt_name"));
            auto info = std::dynamic_pointer_cast<engine::ui::Text>(game::ui_(item, "txt_info"));
            // A filled slot is read by its txt_name; a row without one, empty or locked, is read
            // by its hint text.
            out.push_back(name ? name->getString() : info->getString());
        }
        return out;
    }
    void tapIn(std::size_t row, const char* name) {
        auto w = std::dynamic_pointer_cast<engine::ui::Widget>(game::ui_(list()->getItem(row), name));
        // A failed assertion leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(w) << name;
        engine::Size s = w->getContentSize();
        // The centre is computed in the widget's own coordinates and must be converted to world
        // space before the tap.
        g.tc.tapAt(w->convertToWorldSpace({s.width / 2, s.height / 2}));
        settle();
        g.tc.advance(0.2);
    }
    // Requests accumulate over a test, so back() is the latest one.
    std::vector<json> sentLists() {
        std::vector<json> out;
        for (const auto& r : g.tc.server().received("setPvpSkill")) out.push_back(r.param);
        return out;
    }
};

TEST_F(PvpOrder, AnEmptyPvpListShowsThePveSkillsWhoseOrderButtonsDoNothing) {
    auto& d = open();
    EXPECT_EQ(d.pvpskill, (Ids{101, 102}));
    EXPECT_EQ(d.maxIndex, 2u);
    // This local hides the fixture's open(), so the dialog has to be opened before it.
    const std::string open = "Tap to choose a skill";
    EXPECT_EQ(rows(), (Texts{"Cleave", "Shield Bash", open, open})) << "four slots, even with a class";
    shot("skill-pvp");
    // The second row would move up if the PvP list had entries, as the next test shows; with the
    // PvE list on display, no request may leave.
    tapIn(1, "btn_order");
    EXPECT_TRUE(sentLists().empty());

    // Slots by level alone.
    user().ulv = 14;
    d.initCurrentSkillView();
    EXPECT_EQ(rows(), (Texts{"Cleave", "Unlocks at Lv.15", "Unlocks at Lv.25", "Unlocks at Lv.35"}));
}

TEST_F(PvpOrder, MovingUpSendsTheListAndARefusalRestoresTheListBeforeTheEdit) {
    user().userPvpSkill = {103, 101, 104};
    open();
    // The answer pads the list with a 0 for the free slot, which must not end up in the user's
    // list.
    g.tc.server().replace("setPvpSkill", ok(json::array({1, "101,103,104,0"})));
    tapIn(1, "btn_order");
    EXPECT_EQ(sentLists(), (std::vector<json>{json::array({"101,103,104"})}));
    EXPECT_EQ(user().userPvpSkill, (Ids{101, 103, 104}));
    EXPECT_EQ(rows()[0], "Cleave");

    g.tc.server().replace("setPvpSkill", ok(json::array({0, "Try later."})));
    // The list is now 101,103,104, so the third row moves 104 above 103. The refusal must undo
    // that, leaving 103, Battle Cry, in the second row.
    tapIn(2, "btn_order");
    EXPECT_EQ(sentLists().back(), json::array({"101,104,103"}));
    EXPECT_EQ(user().userPvpSkill, (Ids{101, 103, 104})) << "back to the list before the edit";
    EXPECT_EQ(rows()[1], "Battle Cry");
    EXPECT_EQ(lastMessage(), "Try later.");
}

TEST_F(PvpOrder, TheChoiceSavesIntoThisDialogAndTheResetFollowsPve) {
    user().userPvpSkill = {103};
    auto& d = open();
    g.tc.server().replace("setPvpSkill", ok(json::array({1, "101,104"})));
    // With one skill set, the second row is an empty slot, and tapping its hint opens the choice.
    tapIn(1, "txt_info");
    auto* choice = c().dialogManager().findDialog<game::SkillSelect>();
    // Stops the test before choice is dereferenced if the dialog was not opened.
    ASSERT_TRUE(choice && choice->isShown());
    EXPECT_EQ(choice->type, 2);
    // The save is called directly in place of tapping skills, with the same type 2 the dialog was
    // opened with.
    choice->onSave(2, {101, 104});
    choice->close();
    settle();
    EXPECT_EQ(sentLists().back(), json::array({"101,104"}));
    EXPECT_EQ(d.pvpskill, (Ids{101, 104}));

    g.tc.server().replace("setPvpSkill", ok(json::array({1, ""})));
    g.tc.tap("btn_default");
    settle();
    // The reset sends a single "0" instead of a list of ids. The user's PvP list ends up empty, so
    // the dialog falls back to the PvE skills 101 and 102.
    EXPECT_EQ(sentLists().back(), json::array({"0"}));
    EXPECT_TRUE(user().userPvpSkill.empty());
    EXPECT_EQ(lastMessage(), "Settings applied!");
    EXPECT_EQ(d.pvpskill, (Ids{101, 102}));
}

}  // namespace
