// The advanced class and its medal as the player sees them: the class choice
// and its answers, the quest view ("80/80", the Sky Tower's level), the claim,
// the preview's rows and tips; the medal's bar, stars and rows, the star-up
// choice and the mastery with its costs.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Model/Senior.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/Senior.h"
#include "src/UI/Dialog/SeniorChange.h"
#include "src/UI/Dialog/SeniorMission.h"
#include "src/UI/Dialog/SeniorSkillSelect.h"
#include "src/UI/Dialog/SeniorSkillUpgrade.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/SkyTower.h"
#include "tests/game/challenge/ChallengeTestUtil.h"
#include "tests/support/Legibility.h"

namespace {

using game::SeniorMission;
using json = nlohmann::json;
using Texts = std::vector<std::string>;
using Ids = std::vector<long long>;

// Adds only the outer 1. The first element of the payload is what grants or refuses, so a refusal
// with 0 also goes through this helper.
json ok(json payload) { return json::array({1, std::move(payload)}); }

// The base set-up has to run first, since the values here are written to the client it prepares.
// Job 2 leads to the classes 6 and 7, and senior 0 means that none has been taken yet.
struct SeniorFixture : challengetest::ChallengeFixture {
    void SetUp() override {
        ChallengeFixture::SetUp();
        user().ujob = 2;
        user().ulv = 80;
        user().senior = 0;
    }
    game::DialogManager& dialogs() { return c().dialogManager(); }
    // Gives null if the widget is missing or is no list view; the other helpers use the result
    // unchecked.
    std::shared_ptr<engine::ui::ListView> list(const char* name) {
        return std::dynamic_pointer_cast<engine::ui::ListView>(g.tc.find(name));
    }
    // Rows repeat the same widget names, so the search is limited to one row. It gives null for a
    // missing widget or one of another kind, which tests use to show that a button or box is
    // absent.
    template <class T>
    std::shared_ptr<T> in(const char* listName, std::size_t row, const char* name) {
        return std::dynamic_pointer_cast<T>(game::ui_(list(listName)->getItem(row), name));
    }
    // Each row of a list as it reads: the text of `widget` in it.
    Texts rows(const char* listName, const char* widget) {
        Texts out;
        for (const auto& item : list(listName)->getItems())
            out.push_back(testing_support::plainText(game::ui_(item, widget)));
        return out;
    }
    // Taps the middle of the widget in screen coordinates, so the touch takes the same way as a
    // player's. A failed ASSERT leaves only this helper; the calling test goes on.
    void tapIn(const char* listName, std::size_t row, const char* name) {
        auto w = in<engine::ui::Widget>(listName, row, name);
        ASSERT_TRUE(w) << name;
        engine::Size s = w->getContentSize();
        g.tc.tapAt(w->convertToWorldSpace({s.width / 2, s.height / 2}));
        settle();
    }
    // A real tap, so on a box already ticked it removes the tick; the class change test relies on
    // this.
    void tick(const char* listName, std::size_t row) {
        auto box = in<engine::ui::CheckBox>(listName, row, "checkbox");
        ASSERT_TRUE(box);
        engine::Size s = box->getContentSize();
        g.tc.tapAt(box->convertToWorldSpace({s.width / 2, s.height / 2}));
        settle();
    }
    // Answers the open question. The frames after it let the reply arrive and the dialogs change.
    void yes() {
        g.tc.tap("btn_yes");
        settle();
    }
    // Reads the last request of that name, so at least one must have been sent before.
    json sentParam(const std::string& func) { return g.tc.server().received(func).back().param; }
    Texts shownDialogs() { return dialogs().getVisibleDialogs(); }
};

// --- the class and its quests

TEST_F(SeniorFixture, TheChoiceListsTheJobsTwoClassesAndSendsTheRowIndex) {
    dialogs().showDialog<game::Senior>();
    settle();
    // Row 0 is class 6 and row 1 is class 7, which is how the replies below name them.
    EXPECT_EQ(rows("list_senior", "lb_name"), (Texts{"Beast Master", "Ranger"}));
    EXPECT_EQ(rows("list_senior", "lb_des"), (Texts{"Feel the rage of beast spirit!", "Troops is gathering up!"}));
    EXPECT_EQ(in<engine::ui::ImageView>("list_senior", 1, "img_bg")->getTexturePath(), "res/ui/images/img_365.jpg");

    // The second class of the job sends 2, whatever its id; a refusal keeps the choice open.
    g.tc.server().replace("setSeniorTask", ok(json::array({0, "Too late."})));
    tapIn("list_senior", 1, "btn_senior");
    EXPECT_EQ(testing_support::alertTitle(g.tc), "Advanced Class");
    EXPECT_EQ(testing_support::alertText(g.tc), "Sure to select Ranger？");
    yes();
    EXPECT_EQ(sentParam("setSeniorTask"), json::array({2}));
    EXPECT_EQ(lastMessage(), "Too late.");
    EXPECT_EQ(shownDialogs(), Texts{"Senior"});

    // The second try is granted with the quest record of class 7, and that record fills the quest
    // view.
    g.tc.server().replace("setSeniorTask", ok(json::array({1, {{"senior", 7}, {"task1", 0}}})));
    tapIn("list_senior", 1, "btn_senior");
    yes();
    EXPECT_EQ(shownDialogs(), Texts{"SeniorMission"}) << "the quest view opens, the choice closes";
    EXPECT_EQ(text("lb_selected"), "Ranger selected.");

    // The preview opens over the choice and leaves it open when it closes.
    dialogs().closeAllDialog();
    dialogs().showDialog<game::Senior>();
    settle();
    tapIn("list_senior", 0, "btn_view");
    EXPECT_EQ(shownDialogs(), (Texts{"Senior", "SeniorMission"}));
    // In the preview this button only closes; its text there is "Close".
    g.tc.tap("btn_award");
    settle();
    EXPECT_EQ(shownDialogs(), Texts{"Senior"});
}

TEST_F(SeniorFixture, QuestRowsCapTheProgressAndTheTowerWantsLevel40) {
    // The class is sent as text and the third quest is missing, so it has to read as 0 of 1.
    dialogs().showDialog<SeniorMission>(SeniorMission::kQuests,
                                        game::SeniorTaskRecord::from({{"senior", "6"}, {"task1", 95}, {"task2", 1200}}));
    settle();
    EXPECT_EQ(text("lbl_title"), "Advanced Class");
    EXPECT_EQ(text("lb_senior_title"), "Beast Master's Will");
    // Only the display is capped: 95 kills against a goal of 80 read as 80/80, while 1200 of 30000
    // stays as it is.
    EXPECT_EQ(rows("list_item", "lb_progress"), (Texts{"Progress:80/80 ", "Progress:1200/30000 ", "Progress:0/1 "}));
    EXPECT_TRUE(in<engine::ui::Text>("list_item", 0, "lb_state")->isVisible());
    EXPECT_FALSE(in<engine::ui::Button>("list_item", 0, "btn_go")) << "a done quest has no go button";
    EXPECT_FALSE(in<engine::ui::Text>("list_item", 1, "lb_state")->isVisible());
    EXPECT_FALSE(g.tc.visible("btn_award"));

    // Quest 3 asks the tower first; below level 40 it says so and switches nowhere.
    user().ulv = 39;
    // The server reports the tower as open, so the refusal below can come only from the player's
    // level.
    g.tc.server().replace("getSysPvtOpen", ok(json::array({1, 1, ""})));
    tapIn("list_item", 2, "btn_go");
    // The request does go out: the level is checked after the answer, not before the question.
    EXPECT_EQ(sent("getSysPvtOpen"), 1u);
    EXPECT_EQ(lastMessage(), "Unlocks at Lv.40");
    EXPECT_TRUE(shownDialogs().empty()) << "the go button closed the quest view";
    // The screen may not have been created at all, so the pointer is tested before isShown().
    EXPECT_FALSE(c().gameUI().findScreen<game::SkyTower>() && c().gameUI().findScreen<game::SkyTower>()->isShown());

    // A showing without a record keeps the last one.
    dialogs().showDialog<SeniorMission>(SeniorMission::kQuests);
    settle();
    EXPECT_EQ(rows("list_item", "lb_progress")[1], "Progress:1200/30000 ");
}

TEST_F(SeniorFixture, TheClaimSetsTheClassBooksTheRewardsAndShowsTheMedal) {
    // All three quests are exactly at their goals of 80, 30000 and 1, yet the server still has the
    // last word.
    dialogs().showDialog<SeniorMission>(SeniorMission::kQuests, game::SeniorTaskRecord{7, {80, 30000, 1}});
    settle();
    const double gems = user().ug;
    g.tc.server().replace("getSeniorTask", ok(json::array({0, "Quests unfinished."})));
    g.tc.tap("btn_ok");
    settle();
    // The class must not change before the server grants the claim.
    EXPECT_EQ(user().senior, 0);
    EXPECT_EQ(lastMessage(), "Quests unfinished.");

    // The refusal's message is removed so that the whole list can be compared below, order
    // included.
    clearMessages();
    // The reply holds the rewards and then the class. Item 2 is booked as gems on the player; item
    // 61 goes into the bag.
    g.tc.server().replace("getSeniorTask",
                        ok(json::array({1, json::array({{{"itemid", 2}, {"count", 50}}, {{"itemid", 61}, {"count", 3}}}), 7})));
    // Must be set before the claim, because the view turns into the medal by itself and then reads
    // the mastery list.
    g.tc.server().replace("getUserSeniorSkill", ok(json::array({1, json::array()})));
    g.tc.tap("btn_ok");
    settle();
    EXPECT_EQ(user().senior, 7);
    EXPECT_EQ(messages(), (Texts{"Advanced to Ranger", "Special Event is available.", "You got: Gem*50",
                                 "You got: Medal Potion*3"}));
    EXPECT_EQ(user().ug, gems + 50);
    EXPECT_EQ(c().bagUI().getItemCount(61), 3);
    // The same dialog has changed its type; no second one was opened.
    EXPECT_EQ(dialogs().findDialog<SeniorMission>()->type, SeniorMission::kMedal);
    EXPECT_EQ(text("lbl_title"), "Class Medal");
}

TEST_F(SeniorFixture, TheReselectAsksThenReturnsToTheChoice) {
    dialogs().showDialog<SeniorMission>(SeniorMission::kQuests, game::SeniorTaskRecord{6, {}});
    settle();
    g.tc.tap("btn_cancel");
    settle();
    EXPECT_EQ(testing_support::alertTitle(g.tc), "Select");
    EXPECT_EQ(testing_support::alertText(g.tc),
              "Re-selecting your Advance will reset your Advance Quest.Think twice before you act! \nAre you sure to "
              "change yourClass Advance?");
    // The choice returns only after this reply, so the quests are reset on the server first.
    g.tc.server().replace("resetSeniorTask", ok(json::array({1})));
    yes();
    EXPECT_EQ(shownDialogs(), Texts{"Senior"});
}

TEST_F(SeniorFixture, ThePreviewListsTheFiveSkillsInSidOrderWithHeldTips) {
    // The record's class 4 decides what is listed, not the player's job 2 or the senior value 0.
    dialogs().showDialog<SeniorMission>(SeniorMission::kPreview, game::SeniorTaskRecord{4, {}});
    settle();
    auto* mission = dialogs().findDialog<SeniorMission>();
    // The skill ids are the class number followed by 01 to 05.
    EXPECT_EQ(mission->skills, (Ids{401, 402, 403, 404, 405}));
    EXPECT_EQ(text("lbl_title"), "Medal Effect");
    EXPECT_EQ(text("btn_award"), "Close");
    // The row joins star, name and effect. It is the second skill, 402, whose effect also appears
    // in the tip below.
    EXPECT_EQ(rows("list_item", "rt_skill")[1], "2 Stars Medal Skill:Bloodlust  Effect:CRI Bonus+3%  ");
    EXPECT_EQ(mission->ui.image("image_5")->getTexturePath(), "res/ui/images/img_377.png");
    EXPECT_EQ(text("lb_des"), "5 stars medal, double effect!");

    // Holding an icon shows its tip; lifting hides it.
    auto icon = mission->ui.image("img_2");
    engine::Size s = icon->getContentSize();
    auto at = icon->convertToWorldSpace({s.width / 2, s.height / 2});
    // Touches are fed in directly because a tap would lift the finger at once and the tip would be
    // gone before the check.
    auto& touches = g.tc.engine().touches();
    touches.touchBegan(1, at);
    g.tc.frame();
    EXPECT_TRUE(g.tc.visible("pnl_skill_tips"));
    EXPECT_EQ(text("lb_tip_effect"), "Medal Effect: CRI Bonus+3%");
    // Must carry the same touch id, 1, as the beginning, or the hold would not end.
    touches.touchEnded(1, at);
    g.tc.frame();
    EXPECT_FALSE(g.tc.visible("pnl_skill_tips"));
}

// --- the medal

struct Medal : SeniorFixture {
    void SetUp() override {
        // Has to come before the class is set, since the base set-up puts senior back to 0.
        SeniorFixture::SetUp();
        user().senior = 4;
    }
    // Learned skills and stars are local state, while the mastery list comes from the server. All
    // of them are set before the dialog is shown, which reads them while it opens.
    SeniorMission& showMedal(long long star, double exp, Ids learned, json mastery = json::array()) {
        user().seniorstar = star;
        user().seniorexp = exp;
        user().userSeniorSkill = std::move(learned);
        g.tc.server().replace("getUserSeniorSkill", ok(json::array({1, mastery})));
        auto& d = dialogs().showDialog<SeniorMission>(SeniorMission::kMedal);
        settle();
        return d;
    }
};

TEST_F(Medal, TheBarAndLevelUpFollowTheStarSteps) {
    // The total is reduced by what earlier stars took: 3100 at two stars leaves 3100 - 1500 = 1600
    // of 1500. The percentage is cut, not rounded: 750 of 2000 is 37.5 and reads 37, 499 of 500
    // reads 99, and anything over the step stays at 100.
    struct Case {
        long long star;
        double exp;
        const char* label;
        float percent;
        bool opens;
    };
    // E = S and E > S open the choice; E < S and five stars do not.
    for (const Case& k : {Case{0, 499, "Exp: 499/500", 99, false}, Case{0, 500, "Exp: 500/500", 100, true},
                          Case{2, 3100, "Exp: 1600/1500", 100, true}, Case{3, 3750, "Exp: 750/2000", 37, false}}) {
        SCOPED_TRACE(k.label);
        // Closes a choice left open by the case before, which would otherwise count as opened by
        // this one.
        dialogs().closeAllDialog();
        auto& d = showMedal(k.star, k.exp, {401, 402, 403}, json::array());
        EXPECT_EQ(text("lb_exp"), k.label);
        EXPECT_FLOAT_EQ(d.ui.loadingBar("bar_exp")->getPercent(), k.percent);
        // The button shows even when the experience is short; the tap then explains what is
        // missing.
        EXPECT_TRUE(g.tc.visible("btn_award"));
        EXPECT_FALSE(g.tc.visible("btn_upgrade"));
        clearMessages();
        g.tc.tap("btn_award");
        settle();
        // In the first case the choice has never been created, so the lookup is null and must be
        // tested first.
        EXPECT_EQ(dialogs().findDialog<game::SeniorSkillSelect>() &&
                      dialogs().findDialog<game::SeniorSkillSelect>()->isShown(),
                  k.opens);
        if (!k.opens) {
            EXPECT_EQ(lastMessage(), "More Advanced Medal Exp required.");
        }
    }
}

TEST_F(Medal, RowsShowLearnedSkillsUndoubledAndFiveStarsTheMasteryIds) {
    // Learned in the order 402, 401, and the rows keep that order: Bloodlust got the first star
    // and Rage the second. The next star shows a hint, and the rows after it stay empty.
    showMedal(2, 2000, {402, 401});
    EXPECT_EQ(rows("list_item", "rt_skill"),
              (Texts{"1 Stars Medal Skill:Bloodlust  Effect:CRI Bonus+3%  ", "2 Stars Medal Skill:Rage  Effect:STR Bonus+5%  ",
                     "3 Stars Medal unlocks a new skill and has medal effect.", "", ""}));
    EXPECT_EQ(dialogs().findDialog<SeniorMission>()->ui.image("image_3")->getTexturePath(),
              "res/ui/images/img_376.png");

    dialogs().closeAllDialog();
    // A mastery id is the skill id with its grade added as a last digit: 4013 is skill 401 at
    // grade 3, and 402 alone is grade 0.
    auto& d = showMedal(5, 11000, {401, 402, 403, 404, 405}, json::array({4013, 402, 4035, 404, 405}));
    // 8000 went into the five stars, so 11000 leaves 3000. The label shows the surplus over 2500,
    // but the bar stops at full.
    EXPECT_EQ(text("lb_exp"), "Exp: 3000/2500");
    EXPECT_FLOAT_EQ(d.ui.loadingBar("bar_exp")->getPercent(), 100);
    EXPECT_FALSE(g.tc.visible("btn_award"));
    // At five stars there is no further star to take, so the award button gives way to the
    // mastery.
    EXPECT_TRUE(g.tc.visible("btn_upgrade"));
    EXPECT_FALSE(g.tc.visible("lb_des"));
    EXPECT_TRUE(g.tc.visible("lb_des_1"));
    // Rage rises from 5 % at grade 0 to 8 % at grade 3. Doubled for five stars it would read 16 %.
    EXPECT_EQ(rows("list_item", "rt_skill")[0], "1 Stars Medal Skill:Rage  Effect:STR Bonus+8%  ")
        << "the row names the mastery grade's skill, undoubled";
}

TEST_F(Medal, TheStarUpTakesOneUnlearnedSkillAndDoublesAtFive) {
    // Skill 404 is the only one of the class not yet learned, so row 3 is the only one that can be
    // ticked.
    showMedal(4, 8000, {401, 402, 403, 405});
    g.tc.tap("btn_award");
    settle();
    EXPECT_EQ(rows("list_skill", "lb_name"), (Texts{"Rage", "Bloodlust", "Iron Will", "Rampage", "Warcry"}));
    // Learned skills have no box at all, only the mark that they are done, so they cannot be
    // chosen twice.
    for (std::size_t r : {0u, 1u, 2u, 4u}) EXPECT_FALSE(in<engine::ui::CheckBox>("list_skill", r, "checkbox")) << r;
    EXPECT_TRUE(in<engine::ui::Text>("list_skill", 0, "lb_done")->isVisible());
    EXPECT_EQ(in<engine::ui::Text>("list_skill", 3, "lb_effect")->getString(), "Medal Effect: HIT Bonus+4%");

    g.tc.tap("btn_select");
    settle();
    EXPECT_EQ(lastMessage(), "Skill Select") << "nothing ticked";
    tick("list_skill", 3);
    // Refused first, to show that neither the stars nor the choice are touched until the server
    // agrees.
    g.tc.server().replace("upgradeSeniorStar", ok(json::array({0, "No."})));
    g.tc.tap("btn_select");
    settle();
    EXPECT_EQ(testing_support::alertText(g.tc), "ConfirmLevel Up,select skill Rampage？");
    yes();
    EXPECT_EQ(sentParam("upgradeSeniorStar"), json::array({404}));
    EXPECT_EQ(user().seniorstar, 4);
    EXPECT_TRUE(dialogs().findDialog<game::SeniorSkillSelect>()->isShown()) << "a refusal leaves it open";

    // A granted reply brings the new star count and the player's new power.
    g.tc.server().replace("upgradeSeniorStar", ok(json::array({1, 5, 70000})));
    // Nothing is ticked again: the choice has to survive the refusal.
    g.tc.tap("btn_select");
    yes();
    EXPECT_EQ(user().seniorstar, 5);
    EXPECT_EQ(user().zhanli, 70000);
    // The new skill is added at the end, because the list keeps the order of learning and the
    // medal's rows follow it.
    EXPECT_EQ(user().userSeniorSkill, (Ids{401, 402, 403, 405, 404}));
    // The table holds hundredths of a percent, as medalEffect reads 350 as 3. So 1000 is 10 %,
    // twice an effect of 5 %.
    EXPECT_EQ(user().userSeniorProps.at(41), 1000) << "every effect doubles at five stars";
    EXPECT_EQ(user().userSeniorProps.at(35), 800);
    EXPECT_FALSE(dialogs().findDialog<game::SeniorSkillSelect>()->isShown());
    EXPECT_EQ(lastMessage(), "5 Stars reached!");

    // Reopened, nothing is chosen.
    dialogs().showDialog<game::SeniorSkillSelect>();
    // The tick of the last showing must not carry over, or the next tap could send a skill already
    // learned.
    settle();
    g.tc.tap("btn_select");
    settle();
    EXPECT_EQ(lastMessage(), "Skill Select");
}

TEST_F(Medal, MasteryOffersTheNextGradeAtItsCostAndClosesBeforeTheReply) {
    showMedal(5, 9000, {401, 402, 403, 404, 405});
    // Set after the medal is on show, because the mastery dialog reads the list again. The grades
    // are now 0, 4, 3, 0 and 5.
    g.tc.server().replace("getUserSeniorSkill", ok(json::array({1, json::array({401, 4024, 4033, 404, 4055})})));
    g.tc.tap("btn_upgrade");
    settle();
    // 9000 less the 8000 for five stars leaves 1000.
    EXPECT_EQ(text("lbl_MP"), "Exp: 1000/2500");
    EXPECT_EQ(rows("list_skill", "lb_des")[0], "Raises STR by 6%. Mastery 1.") << "grade 0 offers grade 1";
    EXPECT_TRUE(in<engine::ui::Text>("list_skill", 4, "lb_done")->isVisible());
    EXPECT_FALSE(in<engine::ui::CheckBox>("list_skill", 4, "checkbox")) << "grade 5 is done";
    // A finished skill describes its own grade 5, while the other rows describe the grade that can
    // be bought next.
    EXPECT_EQ(rows("list_skill", "lb_des")[4], "Raises HP by 11%. Mastery 5.");

    // Row 0 goes from grade 0 to 1 for 300, row 1 from 4 to 5 for 2500, and row 2 from 3 to 4 for
    // 1500.
    struct Case {
        std::size_t row;
        const char* cost;
    };
    // Costs by the grade reached: 300 for grade 1, 1500 for grade 5.
    for (const Case& k : {Case{0, "300"}, Case{1, "2500"}, Case{2, "1500"}}) {
        SCOPED_TRACE(k.row);
        dialogs().showDialog<game::SeniorSkillUpgrade>();
        settle();
        tick("list_skill", k.row);
        g.tc.tap("btn_upgrade");
        settle();
        EXPECT_EQ(testing_support::alertTitle(g.tc), "Upgrade Skill Mastery");
        // The words around the number are part of the search, so that 300 cannot be found inside a
        // longer number.
        EXPECT_NE(testing_support::alertText(g.tc)->find(std::string("spend ") + k.cost + " Advanced"),
                  std::string::npos);
        // Each case stops at the question, so nothing is spent and the experience stays at 9000
        // for the steps below.
        g.tc.tap("btn_cancel");
        settle();
    }

    // With the reply held, the dialog can be seen to close before the server has answered.
    g.tc.server().hold("upgradeSeniorSkill");
    g.tc.server().replace("upgradeSeniorSkill",
                        ok(json::array({0, "Not enough Advanced Exp."})));
    dialogs().showDialog<game::SeniorSkillUpgrade>();
    settle();
    tick("list_skill", 0);
    g.tc.tap("btn_upgrade");
    yes();
    EXPECT_FALSE(dialogs().findDialog<game::SeniorSkillUpgrade>()->isShown()) << "closed at once";
    // The request carries the id held now, 401, and not the 4011 that it asks for.
    EXPECT_EQ(sentParam("upgradeSeniorSkill"), json::array({401}));
    g.tc.server().release("upgradeSeniorSkill");
    settle();
    EXPECT_EQ(lastMessage(), "Not enough Advanced Exp.");
    // Closing early must not charge early: the experience changes only with a granted reply.
    EXPECT_EQ(user().seniorexp, 9000);

    // After the 1 come four skill lists as comma-separated text, for normal, pvp, cvc and boss
    // fights, and then the power. An empty text has to become an empty list.
    g.tc.server().replace("upgradeSeniorSkill",
                        ok(json::array({1, "4011,102", "4011", "", "4011,103", 81000})));
    dialogs().showDialog<game::SeniorSkillUpgrade>();
    settle();
    tick("list_skill", 0);
    g.tc.tap("btn_upgrade");
    yes();
    EXPECT_EQ(lastMessage(), "Congrats! You mastered: Rage");
    // The reply does not name the experience, so the client takes the 300 for grade 1 itself: 9000
    // - 300 = 8700.
    EXPECT_EQ(user().seniorexp, 8700);
    EXPECT_EQ(user().userSkill, (Ids{4011, 102}));
    EXPECT_EQ(user().userPvpSkill, (Ids{4011}));
    EXPECT_TRUE(user().userCvcSkill.empty());
    EXPECT_EQ(user().userBossSkill, (Ids{4011, 103}));
    EXPECT_EQ(user().zhanli, 81000);
    EXPECT_EQ(dialogs().findDialog<SeniorMission>()->type, SeniorMission::kMedal);
}

// --- the class change

struct ClassChange : SeniorFixture {
    void SetUp() override {
        // Runs first, as it would otherwise put the class back to 0. The tests then change from
        // class 6 to 7.
        SeniorFixture::SetUp();
        user().senior = 6;
    }
    // Opens the choice for class 7, ticks the given rows and taps select. It stops there: the
    // caller finds either a refusal message or the question.
    void pick(long long stars, std::vector<std::size_t> rowsTicked) {
        user().seniorstar = stars;
        dialogs().showDialog<game::SeniorChangeSkillSelect>(7, 9500.0);
        settle();
        for (std::size_t r : rowsTicked) tick("list_skill", r);
        g.tc.tap("btn_select");
        settle();
    }
};

TEST_F(ClassChange, ThePickWantsExactlyTheStarCount) {
    // Four ticks at five stars are one too few.
    pick(5, {0, 1, 2, 3});
    EXPECT_EQ(text("lbl_title"), "Learn Skill(s)");
    EXPECT_EQ(rows("list_skill", "lb_name"), (Texts{"Deadeye", "Volley", "Swift Step", "Camouflage", "Hawk Sight"}));
    EXPECT_EQ(lastMessage(), "Please select the skill(s) you want to learn.");
    // Boxes are closed off only once the limit is reached, so the fifth skill must still be open
    // to a tap.
    EXPECT_TRUE(in<engine::ui::CheckBox>("list_skill", 4, "checkbox")->isEnabled()) << "not at the limit yet";
    tick("list_skill", 4);
    g.tc.tap("btn_select");
    settle();
    EXPECT_EQ(testing_support::alertText(g.tc), "Are you sure to learn the above skills?");
    yes();
    EXPECT_EQ(shownDialogs(), Texts{"SeniorChange"});
    auto* summary = dialogs().findDialog<game::SeniorChange>();
    // The skills are kept as the comma-separated text that the request later sends.
    EXPECT_EQ(summary->sendSkills, "701,702,703,704,705");
    EXPECT_EQ(text("lb_des"), "You are going to become a(n) Ranger.");
    // 9500 - 8000 = 1500, measured against the last step of 2500.
    EXPECT_EQ(text("lb_exp"), "Advanced Medal Exp: 1500/2500");

    // No star: only an empty pick is accepted, and it shows and sends no skill.
    dialogs().closeAllDialog();
    pick(0, {2});
    EXPECT_EQ(lastMessage(), "Please select the skill(s) you want to learn.");
    // The second tap on the same row takes the tick away and leaves the empty pick that no stars
    // call for.
    tick("list_skill", 2);
    g.tc.tap("btn_select");
    settle();
    yes();
    EXPECT_EQ(summary->sendSkills, "");
    EXPECT_FALSE(g.tc.visible("imgs_1"));
    EXPECT_FALSE(g.tc.visible("imgf_star_1"));
    // What is taken off depends on the stars, here nothing, while the step depends on the total.
    // That is why 9500 stands against 2500.
    EXPECT_EQ(text("lb_exp"), "Advanced Medal Exp: 9500/2500") << "from 8000 on against 2500 with any stars";
}

TEST_F(ClassChange, TheSummaryTakesExactly1000GemsAndAppliesTheReply) {
    user().seniorstar = 3;
    // No list of skills is given, only the class and the experience.
    dialogs().showDialog<game::SeniorChange>(std::nullopt, 7, 4000.0);
    settle();
    auto* summary = dialogs().findDialog<game::SeniorChange>();
    EXPECT_EQ(summary->sendSkills, "701,702,703,704,705") << "a showing without a list shows all five";
    EXPECT_EQ(text("lb_5"), "Hawk Sight");
    // Three stars have used 3000, so 4000 leaves 1000 of the 2000 for the fourth.
    EXPECT_EQ(text("lb_exp"), "Advanced Medal Exp: 1000/2000");
    EXPECT_TRUE(g.tc.visible("imgf_star_3"));
    EXPECT_FALSE(g.tc.visible("imgf_star_4"));

    // One gem short: the check is made on the client after the question, and nothing is sent.
    user().ug = 999;
    g.tc.tap("btn_change");
    settle();
    EXPECT_EQ(testing_support::alertText(g.tc), "Will you spend 1000 gems to have your class changed?");
    yes();
    EXPECT_EQ(lastMessage(), "Not enough Gems!");
    EXPECT_EQ(sent("changeUserSenior"), 0u);

    // Exactly the price, so that a check which wanted more than 1000 would fail here.
    user().ug = 1000;
    g.tc.server().replace("changeUserSenior", ok(json::array({0, "Busy."})));
    g.tc.tap("btn_change");
    yes();
    EXPECT_EQ(sentParam("changeUserSenior"), json::array({"701,702,703,704,705"}));
    EXPECT_EQ(user().ug, 1000) << "refused: nothing changes";
    EXPECT_EQ(user().senior, 6);

    // After the 1 come the class, the experience, the medal's skills, four skill lists in the same
    // order as in the mastery reply, and the power.
    g.tc.server().replace("changeUserSenior",
                        ok(json::array({1, 7, 8200, "701,702,703", "7011,201", "201", "", "7011", 66000})));
    g.tc.tap("btn_change");
    yes();
    EXPECT_EQ(user().ug, 0);
    EXPECT_EQ(lastMessage(), "-Gems*1000");
    EXPECT_EQ(user().senior, 7);
    // Taken from the reply and not worked out from the 4000 the dialog was opened with.
    EXPECT_EQ(user().seniorexp, 8200);
    // Five ids were sent but three come back, and the server's list is the one that is kept.
    EXPECT_EQ(user().userSeniorSkill, (Ids{701, 702, 703}));
    EXPECT_EQ(user().userSkill, (Ids{7011, 201}));
    EXPECT_EQ(user().userBossSkill, (Ids{7011}));
    EXPECT_EQ(user().zhanli, 66000);
    EXPECT_EQ(user().seniorstar, 3) << "the stars stay";
    // The result takes the summary's place, and its button then leaves no dialog open.
    EXPECT_EQ(shownDialogs(), Texts{"SeniorChangeResult"});
    g.tc.tap("btn_go");
    settle();
    EXPECT_TRUE(shownDialogs().empty());
}

// What the player sees of each face, at the design size and on a squat screen.
TEST(SeniorPictures, EveryDialogReadsAtBothSizes) {
    // The loop checks no values; it takes a picture of each dialog to be looked at, with the width
    // in the file name so the two sizes do not overwrite each other.
    for (engine::Size size : {engine::Size{640, 960}, engine::Size{768, 1024}}) {
        SCOPED_TRACE(size.width);
        // A new client for each size, so stars and skills set in the first pass do not reach the
        // second.
        testing_support::InGame g(testing_support::TestClientOptions{.winSize = size});
        auto& c = g.client();
        // The dialogs take their names and effects from the game's tables, which this test has to
        // load itself because it does not use the fixture.
        c.configData().loadCfgData();
        auto& user = c.user();
        user.ujob = 1;
        user.ulv = 85;
        const std::string tag = std::to_string(static_cast<int>(size.width));
        // Several frames, so that replies and layout are finished before the picture is taken.
        auto settle = [&] {
            for (int i = 0; i < 4; ++i) g.tc.frame();
        };
        auto& dialogs = c.dialogManager();
        dialogs.showDialog<game::Senior>();
        settle();
        testing_support::shot(g.tc, "senior-choice-" + tag);
        dialogs.closeAllDialog();
        // One quest over its goal, one partly done and one not begun, so the different row states
        // are in one picture.
        dialogs.showDialog<SeniorMission>(SeniorMission::kQuests, game::SeniorTaskRecord{4, {95, 12000, 0}});
        settle();
        testing_support::shot(g.tc, "senior-quests-" + tag);
        dialogs.showDialog<SeniorMission>(SeniorMission::kPreview, game::SeniorTaskRecord{5, {}});
        settle();
        testing_support::shot(g.tc, "senior-preview-" + tag);
        user.senior = 4;
        user.seniorstar = 3;
        user.seniorexp = 5200;
        // Learned out of id order, as a player may do.
        user.userSeniorSkill = {401, 403, 402};
        g.tc.server().replace("getUserSeniorSkill", ok(json::array({1, json::array({401, 402, 403, 404, 405})})));
        dialogs.showDialog<SeniorMission>(SeniorMission::kMedal);
        settle();
        testing_support::shot(g.tc, "senior-medal-" + tag);
        dialogs.showDialog<game::SeniorSkillSelect>();
        settle();
        testing_support::shot(g.tc, "senior-starup-" + tag);
        dialogs.closeAllDialog();
        // The mastery belongs to a medal with five stars, so the stars are raised before it is
        // opened.
        user.seniorstar = 5;
        user.seniorexp = 11000;
        dialogs.showDialog<game::SeniorSkillUpgrade>();
        settle();
        testing_support::shot(g.tc, "senior-mastery-" + tag);
        dialogs.closeAllDialog();
        dialogs.showDialog<game::SeniorChange>(std::nullopt, 5, 9000.0);
        settle();
        testing_support::shot(g.tc, "senior-change-" + tag);
        dialogs.closeAllDialog();
        dialogs.showDialog<game::SeniorChangeResult>();
        settle();
        testing_support::shot(g.tc, "senior-change-result-" + tag);
    }
}

TEST(SeniorModel, BadRepliesReadAsEmpty) {
    // Each case names the class and first quest value expected: numbers sent as text are read, and
    // a missing value or one of a wrong kind becomes 0.
    struct Case {
        const char* what;
        json v;
        long long senior;
        double task1;
    } cases[] = {
        {"null", nullptr, 0, 0},
        {"text", "x", 0, 0},
        {"numbers as text", {{"senior", "8"}, {"task1", "12"}}, 8, 12},
        {"wrong kinds", {{"senior", json::array()}, {"task1", {{"a", 1}}}}, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto r = game::SeniorTaskRecord::from(k.v);
        EXPECT_EQ(r.senior, k.senior);
        EXPECT_EQ(r.task[0], k.task1);
    }
    EXPECT_TRUE(game::SeniorClaimReply::from(json::array({1, "none"})).rewards.empty());
    EXPECT_EQ(game::SeniorStarReply::from(json::array({1})).star, 0);
    // A word, 0 and a negative number are no skill ids, so none of the three gets into the list.
    EXPECT_TRUE(game::SeniorMasteryReply::from(json::array({1, "x,0,-2", nullptr})).lists[0].empty());
    // The skills may also come as an array mixing numbers and text. 501 and "502" are kept, 0 and
    // -3 are dropped, and the lists missing after them read as empty.
    auto change = game::SeniorChangeReply::from(json::array({1, "5", "9000", json::array({501, "502", 0, -3})}));
    EXPECT_EQ(change.senior, 5);
    EXPECT_EQ(change.seniorexp, 9000);
    EXPECT_EQ(change.seniorSkills, (Ids{501, 502}));
    EXPECT_TRUE(change.lists[3].empty());
    EXPECT_EQ(game::medalEffect("41|").percent, 0);
    EXPECT_EQ(game::medalEffect("").prop, 0);
    // 350 hundredths are 3.5 %, and the fraction is cut.
    EXPECT_EQ(game::medalEffect("38|350").percent, 3);
}

TEST(SeniorModel, ProgressAndCosts) {
    // 8000 is exactly what five stars take, so the count towards mastery starts at 0.
    EXPECT_EQ(game::medalProgress(8000, 5).exp, 0);
    EXPECT_EQ(game::medalProgress(8000, 5).step, 2500);
    EXPECT_EQ(game::changeProgress(9000, 3).step, 2500) << "from 8000 on against 2500 with any stars";
    // Three stars take off 3000 even though the total is past 8000: 9000 - 3000 = 6000.
    EXPECT_EQ(game::changeProgress(9000, 3).exp, 6000);
    EXPECT_EQ(game::changeProgress(4000, 3).step, 2000);
    // A negative total must not give the bar a negative length.
    EXPECT_EQ(game::medalProgress(-100, 0).percent(), 0);
    EXPECT_EQ(game::masteryCost(1), 300);
    EXPECT_EQ(game::masteryCost(2), 600);
    EXPECT_EQ(game::masteryCost(5), 2500);
    // Grade 5 is the last, so there is no price for a sixth; a caller must not take this 0 for a
    // free upgrade.
    EXPECT_EQ(game::masteryCost(6), 0);
}

}  // namespace
