// The skill screen and the skill choice as the player sees them: the slots
// by level and class, the four modes, moving a skill up, the choice's ticks
// and save order, and what each reply of a list setter does to the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Model/Skill.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/Dialog/SkillSelect.h"
#include "src/UI/Dialog/SkillUpgrade.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/SkillUI.h"
#include "src/User.h"
#include "tests/game/logic/LogicTestUtil.h"
#include "tests/game/ui/Picture.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Recorded.h"

namespace {

using game::SkillSelect;
using game::SkillUI;
using json = nlohmann::json;
using logictest::floatingTexts;
using testing_support::InGame;
using Ids = std::vector<long long>;
using Texts = std::vector<std::string>;

// Wraps a payload as an answered call. A refusal is wrapped too and shows itself by the 0 that
// starts the inner array.
json ok(json payload) { return json::array({1, std::move(payload)}); }

// At level 25 three slots are open, which the tests that do not set a level of their own rely on.
struct SkillScreen : ::testing::Test {
    InGame g;
    game::Client& c = g.client();
    game::User& user = c.user();

    void SetUp() override {
        c.configData().loadCfgData();
        user.ujob = 1;
        user.ulv = 25;
        // The ids are out of order on purpose, so that the sorting by unlock level has something
        // to do. The reply is set before any screen is shown, as showing it sends the request.
        g.tc.server().reply("getUserAllSkill", ok(json::array({1, json::array({104, 101, 103, 102})})));
    }
    // Calling this again on a screen already shown refreshes it from the user's fields and asks
    // for the learnt list once more; several tests use it that way.
    SkillUI& show() {
        auto& screen = c.gameUI().switchTo<SkillUI>();
        settle();
        return screen;
    }
    void settle() {
        for (int i = 0; i < 3; ++i) g.tc.frame();
    }
    // Gives null when the name is not found or is no list. The helpers below use the result
    // unchecked, so the list they name has to be on show.
    std::shared_ptr<engine::ui::ListView> rows(const char* list = "skill_list") {
        return std::dynamic_pointer_cast<engine::ui::ListView>(g.tc.find(list));
    }
    // Each row as it reads: a skill's name, or an empty slot's text.
    Texts rowTexts(const char* list = "skill_list") {
        Texts out;
        for (const auto& item : rows(list)->getItems()) {
            auto name = std::dynamic_pointer_cast<engine::ui::Text>(game::ui_(item, "txt_name"));
            auto info = std::dynamic_pointer_cast<engine::ui::Text>(game::ui_(item, "txt_info"));
            out.push_back(name ? name->getString() : info->getString());
        }
        return out;
    }
    template <class T>
    std::shared_ptr<T> in(std::size_t row, const char* name, const char* list = "skill_list") {
        // Null when the row has no such widget or it is of another type, which lets a test check
        // that a widget is absent.
        return std::dynamic_pointer_cast<T>(game::ui_(rows(list)->getItem(row), name));
    }
    void tap(const std::shared_ptr<engine::ui::Widget>& w) {
        // A failed check here leaves this helper and not the test, so the steps after it still
        // run.
        ASSERT_TRUE(w);
        engine::Size s = w->getContentSize();
        g.tc.tapAt(w->convertToWorldSpace({s.width / 2, s.height / 2}));
        settle();
    }
    // The extra 0.2 seconds let the request go out and its reply be applied before the caller
    // looks at the list.
    void moveUp(std::size_t row) {
        tap(in<engine::ui::Widget>(row, "btn_order"));
        g.tc.advance(0.2);
    }
    // The parameters come in sending order, so the last one is the latest call; a function not yet
    // called gives an empty list.
    std::vector<json> sent(const std::string& func) {
        std::vector<json> out;
        for (const auto& r : g.tc.server().received(func)) out.push_back(r.param);
        return out;
    }
};

// The slots open at levels 5, 15, 25 and 35. A senior class of 5 adds a fifth at 35 but nothing at
// 14 or 34, and without it the fifth row is not listed at all, not even as locked.
TEST_F(SkillScreen, SlotsFollowTheLevelAndTheClass) {
    // One skill is chosen throughout, so at level 4 it must stay hidden although the list holds
    // it.
    user.userSkill = {101};
    struct Case {
        long long level, senior;
        int slots;
        Texts rows;
    };
    const std::string open = "Tap to choose a skill";
    const Case cases[] = {
        {4, 0, 0, {"Unlocks at Lv.5", "Unlocks at Lv.15", "Unlocks at Lv.25", "Unlocks at Lv.35"}},
        {5, 0, 1, {"Cleave", "Unlocks at Lv.15", "Unlocks at Lv.25", "Unlocks at Lv.35"}},
        {14, 5, 1, {"Cleave", "Unlocks at Lv.15", "Unlocks at Lv.25", "Unlocks at Lv.35"}},
        {15, 0, 2, {"Cleave", open, "Unlocks at Lv.25", "Unlocks at Lv.35"}},
        {34, 5, 3, {"Cleave", open, open, "Unlocks at Lv.35"}},
        {35, 0, 4, {"Cleave", open, open, open}},
        {35, 5, 5, {"Cleave", open, open, open, open}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        user.ulv = k.level;
        user.senior = k.senior;
        show();
        // The count, the tip and the rows are checked side by side, because a slot rule changed in
        // one of them alone would leave the screen contradicting itself.
        EXPECT_EQ(SkillUI::getSkillNum(user), k.slots);
        EXPECT_EQ(g.tc.text("lbl_tips"),
                  "A Lv." + std::to_string(k.level) + " character may equip " + std::to_string(k.slots) + " skills.");
        EXPECT_EQ(rowTexts(), k.rows);
    }
    // A locked slot's text is in its own colour; an empty one opens the choice for the mode shown.
    user.ulv = 15;
    show();
    EXPECT_EQ(in<engine::ui::Text>(2, "txt_info")->getTextColor(), (engine::Color4B{69, 183, 212, 255}));
    // The boss list is empty, so its first row is an open slot, where the PvE one shows Cleave.
    g.tc.tap("btn_boss");
    tap(in<engine::ui::Widget>(0, "txt_info"));
    auto* choice = c.dialogManager().findDialog<SkillSelect>();
    ASSERT_TRUE(choice && choice->isShown());
    EXPECT_EQ(g.tc.text("lbl_title"), "ChangeBoss Skill");
}

TEST_F(SkillScreen, ASkillMovesUpAndTheWholeListIsSent) {
    // The middle id is 102 at grade 3: it reads as Shield Bash, and the grade shows in the colour
    // of the name.
    user.userSkill = {101, 1023, 103};
    g.tc.server().reply("setSkill", ok(json::array({1, "1023,101,103", 5400})));
    auto& screen = show();
    EXPECT_EQ(rowTexts(), (Texts{"Cleave", "Shield Bash", "Battle Cry", "Unlocks at Lv.35"}));
    EXPECT_EQ(in<engine::ui::Text>(1, "txt_mp")->getString(), "MP Cost: 21");
    EXPECT_EQ(in<engine::ui::Text>(1, "lbm_order")->getString(), "2");
    EXPECT_EQ(in<engine::ui::Text>(1, "txt_name")->getTextColor(), (engine::Color4B{255, 0, 255, 255}))
        << "grade 3: Purple";
    EXPECT_EQ(in<engine::ui::Button>(1, "btn_order")->getNormalTexture(), "res/ui/button/btn_117.png");

    // No row stands above the first, so there is nothing to swap and nothing is sent.
    moveUp(0);
    EXPECT_TRUE(sent("setSkill").empty()) << "the first row's button does nothing";
    // The row trades places with its upper neighbour: 101, 1023, 103 becomes 1023, 101, 103.
    moveUp(1);
    EXPECT_EQ(user.userSkill, (Ids{1023, 101, 103}));
    EXPECT_EQ(rowTexts(), (Texts{"Shield Bash", "Cleave", "Battle Cry", "Unlocks at Lv.35"}));
    EXPECT_EQ(sent("setSkill"), (std::vector<json>{json::array({"1023,101,103"})}));
    EXPECT_EQ(user.zhanli, 5400);
    // Positions count from 1, so the second row is 2.
    EXPECT_EQ(screen.getSkillPosition(101), 2u);
}

// The list is changed before the server answers, from 101, 102 to 102, 101. The reply then has the
// last word: an accepted list replaces the local one even if it is shorter, and a refusal brings
// the old order back.
TEST_F(SkillScreen, EachReplyConfirmsReplacesOrUndoesTheLocalEdit) {
    struct Case {
        const char* what;
        int tab;
        json reply;
        Ids list;
        Texts rows;
        double zhanli;
        Texts messages;
    };
    const Case cases[] = {
        {"accepted", 1, ok(json::array({1, "102,101", 900})), {102, 101}, {"Shield Bash", "Cleave"}, 900, {}},
        {"accepted shorter", 1, ok(json::array({1, "102", 900})), {102}, {"Shield Bash", "Tap to choose a skill"}, 900,
         {}},
        {"refused", 1, ok(json::array({0, "Busy now."})), {101, 102}, {"Cleave", "Shield Bash"}, 100, {"Busy now."}},
        // Only the PvE reply sets the power.
        {"accepted, PvP", 2, ok(json::array({1, "102,101", 900})), {102, 101}, {"Shield Bash", "Cleave"}, 100, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Level 15 opens two slots, which is why the last two rows read as locked in each case.
        user.ulv = 15;
        user.zhanli = 100;
        // This is a reference to the mode's list inside the user, so the assignment sets up the
        // case and the later check reads what the reply left there.
        auto& list = SkillUI::arr(user, k.tab);
        list = {101, 102};
        const char* func = SkillUI::mode(k.tab)->func;
        // Leaves this as the one reply for the function, so that no case is answered with what an
        // earlier one set up.
        g.tc.server().replyOnly(func, k.reply);
        // Gives a message from an earlier case time to fade. The PvP case follows the refused one
        // and expects no message at all.
        g.tc.advance(5);
        show();
        g.tc.tap(SkillUI::mode(k.tab)->tab);
        moveUp(1);
        EXPECT_EQ(list, k.list);
        EXPECT_EQ(rowTexts(), (Texts{k.rows[0], k.rows[1], "Unlocks at Lv.25", "Unlocks at Lv.35"}));
        EXPECT_EQ(user.zhanli, k.zhanli);
        EXPECT_EQ(floatingTexts(g.tc), k.messages);
    }

    // A reply that comes after the player switched tabs is the sent mode's.
    user.userSkill = {101, 102};
    user.userPvpSkill = {103};
    g.tc.server().replyOnly("setSkill", ok(json::array({1, "102", 900})));
    // The reply is held until the PvP tab is up. Applied to the mode on show, it would write 102
    // over the PvP list; it belongs to the mode that sent it.
    g.tc.server().hold("setSkill");
    g.tc.tap("btn_pve");
    moveUp(1);
    g.tc.tap("btn_pvp");
    g.tc.server().release("setSkill");
    settle();
    EXPECT_EQ(user.userSkill, (Ids{102}));
    EXPECT_EQ(user.userPvpSkill, (Ids{103}));
    EXPECT_EQ(rowTexts()[0], "Battle Cry") << "the PvP rows stay";
}

// Two slots and four learnt skills, one of them above the player's level, make each state of a box
// appear: ticked, free, switched off and hidden.
TEST_F(SkillScreen, TheChoiceTicksUpToTheSlotsAndSavesInUnlockOrder) {
    user.ulv = 15;
    user.userSkill = {103, 102};
    // The two replies are used in turn: the first answers the save of two skills, the second the
    // save of none.
    g.tc.server().reply("setSkill", ok(json::array({1, "101,102", 900})));
    g.tc.server().reply("setSkill", ok(json::array({1, "", 900})));
    show();
    EXPECT_EQ(user.allSkill, (Ids{101, 102, 103, 104})) << "by unlock level";
    g.tc.tap("btn_change");
    auto& choice = *c.dialogManager().findDialog<SkillSelect>();
    EXPECT_EQ(g.tc.text("lbl_title"), "ChangePvE Skills");
    const char* list = "list_skill";
    EXPECT_EQ(rowTexts(list), (Texts{"Cleave", "Shield Bash", "Battle Cry", "Whirlwind"}));
    // Whirlwind needs level 20 and the player has 15, so the line for the MP cost gives the unlock
    // level in red and the row has no box to tick.
    EXPECT_EQ(in<engine::ui::Text>(3, "txt_mp", list)->getString(), "Unlocks at Lv.20");
    EXPECT_EQ(in<engine::ui::Text>(3, "txt_mp", list)->getTextColor(), (engine::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(in<engine::ui::Text>(3, "lbm_order", list)->getString(), "20") << "the unlock level";
    EXPECT_FALSE(in<engine::ui::Widget>(3, "checkbox", list)->isVisible());
    EXPECT_FALSE(in<engine::ui::Widget>(0, "Image_72", list)->isVisible());
    // The rows share their widget names with the screen's rows but have no button for moving up,
    // as the choice does not set an order.
    EXPECT_FALSE(in<engine::ui::Widget>(0, "btn_order", list));

    auto box = [&](std::size_t row) { return in<engine::ui::CheckBox>(row, "checkbox", list); };
    // The mode's two skills are ticked: the slots are full and Cleave's box is off.
    EXPECT_EQ(choice.skillNum, 2);
    EXPECT_TRUE(box(1)->isSelected() && box(2)->isSelected());
    EXPECT_FALSE(box(0)->isTouchEnabled());
    EXPECT_FALSE(box(0)->isBright());
    tap(box(0));
    EXPECT_FALSE(box(0)->isSelected());
    // Clearing Battle Cry frees a slot, and that switches Cleave's box on again.
    tap(box(2));
    EXPECT_EQ(choice.skillNum, 1);
    EXPECT_TRUE(box(0)->isTouchEnabled() && box(0)->isBright());
    tap(box(0));
    EXPECT_EQ(choice.skillNum, 2);

    // Saved in the learnt list's order, whatever the firing order was.
    g.tc.tap("btn_save");
    EXPECT_FALSE(choice.isShown());
    EXPECT_EQ(user.userSkill, (Ids{101, 102}));
    EXPECT_EQ(sent("setSkill").back(), json::array({"101,102"}));
    EXPECT_EQ(rowTexts(), (Texts{"Cleave", "Shield Bash", "Unlocks at Lv.25", "Unlocks at Lv.35"}));

    // Nothing ticked clears the mode and sends an empty text; Return changes nothing.
    g.tc.tap("btn_change");
    tap(box(0));
    tap(box(1));
    g.tc.tap("btn_save");
    EXPECT_TRUE(user.userSkill.empty());
    EXPECT_EQ(sent("setSkill").back(), json::array({""}));
    // A box is ticked before Return, so the unchanged list and the two sends so far show that the
    // tick was dropped.
    g.tc.tap("btn_change");
    tap(box(0));
    g.tc.tap("btn_return");
    EXPECT_TRUE(user.userSkill.empty());
    EXPECT_EQ(sent("setSkill").size(), 2u);

    // An opener that takes the list itself gets it; the next opening is the screen's again.
    int handed = 0;
    // Mode 2 is PvP, whose list is empty, so Cleave is the one tick. With a handler set, the
    // choice neither writes the list nor sends it; that is left to the opener.
    c.dialogManager().showDialog<SkillSelect>(2).onSave = [&](int mode, Ids saved) {
        handed = mode;
        EXPECT_EQ(saved, (Ids{101}));
    };
    tap(box(0));
    g.tc.tap("btn_save");
    EXPECT_EQ(handed, 2);
    EXPECT_TRUE(user.userPvpSkill.empty());
    EXPECT_TRUE(sent("setPvpSkill").empty());
}

TEST_F(SkillScreen, TheLearntListAndTheMasteryButton) {
    // Sorted by unlock level; ids without a skill row are passed over; a refusal keeps the list.
    g.tc.server().replyOnly("getUserAllSkill", ok(json::array({1, json::array({"103", 9999, 3022, 101})})));
    show();
    EXPECT_EQ(user.allSkill, (Ids{101, 3022, 103}));
    g.tc.server().replyOnly("getUserAllSkill", ok(json::array({0, "Not now."})));
    show();
    EXPECT_EQ(user.allSkill, (Ids{101, 3022, 103}));
    EXPECT_EQ(floatingTexts(g.tc), (Texts{"Not now."}));

    // The wait clears the refusal's message, as the next check compares all messages on screen.
    g.tc.advance(5);
    user.ulv = 49;
    g.tc.tap("btn_master");
    EXPECT_EQ(floatingTexts(g.tc), (Texts{"Unlocks at Lv.50"}));
    user.ulv = 50;
    // With 0 the guide is still to be seen: the first tap on mastery shows it and reports it as
    // viewed, and the second opens the dialog.
    user.guide["skillupgrade"] = 0;
    g.tc.server().reply("viewGuide", ok(json::array({1, 1})));
    auto& screen = show();
    EXPECT_TRUE(screen.checkGuideIcon("skillupgrade"));
    g.tc.tap("btn_master");
    EXPECT_FALSE(screen.checkGuideIcon("skillupgrade"));
    EXPECT_EQ(sent("viewGuide").back(), json::array({"skillupgrade"}));
    EXPECT_FALSE(c.dialogManager().findDialog<game::SkillUpgrade>()) << "the guide shows instead";
    // The guide has to go first, or the next tap would not reach the button.
    c.dialogManager().closeAllDialog();
    g.tc.tap("btn_master");
    auto* mastery = c.dialogManager().findDialog<game::SkillUpgrade>();
    ASSERT_TRUE(mastery && mastery->isShown());
    g.tc.tap("btn_close");
    EXPECT_FALSE(mastery->isShown());
    g.tc.tap("btn_help");
    EXPECT_TRUE(c.dialogManager().findDialog<game::HelpDialog>()->isShown());
}

// The first three digits are the skill and the fourth is its grade, not the last one: 10123 is 101
// at grade 2. Ids of up to three digits are their own base with grade 0.
TEST(SkillIds, BaseGradeAndTheListsTheServerSends) {
    struct Id {
        long long sid, base;
        int grade;
    };
    for (const Id& k : {Id{11, 11, 0}, Id{101, 101, 0}, Id{1012, 101, 2}, Id{5015, 501, 5}, Id{10123, 101, 2}}) {
        EXPECT_EQ(game::skillBase(k.sid), k.base) << k.sid;
        EXPECT_EQ(game::skillGrade(k.sid), k.grade) << k.sid;
    }
    struct Reply {
        json payload;
        Ids accepted;
        double power;
    };
    // What is not a positive number falls out of the list, so "x,,-3,7" leaves 7. A single number
    // is taken as a list of one, and a missing power reads as 0.
    const Reply sets[] = {
        {json::array({1, "101,0,102", "5200"}), {101, 102}, 5200},
        {json::array({1, 101}), {101}, 0},
        {json::array({1, ""}), {}, 0},
        {json::array({1, json::object()}), {}, 0},
        {json::array({1}), {}, 0},
        {json::array({1, "x,,-3,7"}), {7}, 0},
    };
    for (const Reply& k : sets) {
        SCOPED_TRACE(k.payload.dump());
        auto r = game::SkillSetReply::from(k.payload);
        EXPECT_EQ(r.accepted, k.accepted);
        EXPECT_EQ(r.power, k.power);
    }
    EXPECT_EQ(game::learntSkillIds(json::array({1, json::array({101, "102", 0, "x", -5})})), (Ids{101, 102}));
    // The reader keeps the order of the reply, here 103 before 101; sorting by unlock level is the
    // screen's work.
    EXPECT_EQ(game::learntSkillIds(json::array({1, json{{"1", 103}, {"2", 101}}})), (Ids{103, 101}));
    // Unlike a setter's reply, a bare text or number is not taken as a list here and gives no ids.
    for (const json& bad : {json::array({1}), json::array({1, "101"}), json::array({1, 5})})
        EXPECT_TRUE(game::learntSkillIds(bad).empty()) << bad.dump();
    EXPECT_EQ(game::joinSkillIds({102, 101}), "102,101");
    EXPECT_EQ(game::joinSkillIds({}), "");
}

}  // namespace

namespace {

// A level-34 Paladin's skill screen with three skills chosen, and the choice
// over it, on the design screen and on a squat one.
TEST(SkillPicture, TheScreenAndTheChoiceRender) {
    // This compares nothing by itself; it writes two pictures for each window size, with the width
    // in the file name.
    for (engine::Size win : {engine::Size{640, 960}, engine::Size{768, 1024}}) {
        SCOPED_TRACE(win.width);
        InGame g(testing_support::TestClientOptions{.winSize = win});
        game::Client& c = g.client();
        c.configData().loadCfgData();
        c.gameUI().onLoadUinfo(testing_support::recordedCharacter(200001));
        g.tc.server().reply("getUserAllSkill", testing_support::recordedReply("getUserAllSkill", 200001));
        // The skills are chosen after the character is loaded, so these three are what the screen
        // draws. They are out of unlock order and one is graded, so the rows differ from the
        // choice's list.
        c.user().userSkill = {1012, 104, 102};
        c.gameUI().switchTo<SkillUI>();
        g.tc.advance(0.5);
        const std::string size = std::to_string(static_cast<int>(win.width));
        uitest::picture(g.tc, "skill-screen-" + size + ".png");
        g.tc.tap("btn_change");
        g.tc.advance(0.5);
        uitest::picture(g.tc, "skill-choice-" + size + ".png");
    }
}

}  // namespace
