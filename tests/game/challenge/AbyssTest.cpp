// The Zuduvoz Aroza as a player meets it: the boss, its rewards and skills,
// the day's tries and their price, and the ranking.

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/UI/AbyssUI.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Dialog/AbyssRank.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "tests/game/challenge/ChallengeTestUtil.h"

namespace {

using namespace challengetest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The given fields replace whole top-level entries of the default answer, so a test names only
// what it is about. Passing "items" replaces the full reward list instead of adding to it.
json info(json fields = json::object()) {
    json i = {{"level", 12},
              {"addlevel", 0},
              {"num", 0},
              {"bname", "Abyss Warden"},
              {"failure", 0},
              {"picindex", 4},
              {"items", json::array({{{"itemid", 13}, {"count", 1}}, {{"itemid", 2}, {"count", 50}}})},
              {"skill", "951,953"}};
    // update() throws on anything but an object, so other JSON values leave the defaults as they
    // are.
    if (fields.is_object()) i.update(fields);
    return i;
}

// The abyss pointer is null until open() has run, so call open() before using it.
struct AbyssTest : ChallengeFixture {
    game::AbyssUI* abyss = nullptr;

    // Enters as the openers do: the answer stored, then the switch.
    void open(const json& i) {
        // The answer must be stored before the switch, because the screen fills its labels from
        // abyssInfo on entry. Tests call open() repeatedly to show one boss after another.
        auto& screen = c().gameUI().initUI<game::AbyssUI>();
        screen.abyssInfo = i;
        abyss = &c().gameUI().switchTo<game::AbyssUI>();
    }
    std::string award() { return plainText(g.tc.find("pnl_award")); }
};

TEST_F(AbyssTest, TheBossItsFloorAndItsRewards) {
    // The level shown is the floor plus 50, and each failure takes off 3 percent: 4 failures give
    // 12%. The milestone is the next floor divisible by ten, counting the current one: 10 stays
    // 10, 11 leads to 20, 150 stays 150. The gems are listed by hand because they do not simply
    // grow with the floor: 100 at 10, 200 at 20, but 1000 at 150.
    struct Case {
        long long level, failure;
        const char* name;
        const char* fail;
        const char* milestone;
    } cases[] = {
        {10, 0, "LV.60   Abyss Warden", "Challenged: 0 times，the attribs down by 0%",
         "Reward for the 10 floor:Gem*100"},
        {11, 4, "LV.61   Abyss Warden", "Challenged: 4 times，the attribs down by 12%",
         "Reward for the 20 floor:Gem*200"},
        {150, 1, "LV.200   Abyss Warden", "Challenged: 1 times，the attribs down by 3%",
         "Reward for the 150 floor:Gem*1000"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        open(info({{"level", k.level}, {"failure", k.failure}}));
        EXPECT_EQ(text("lb_name"), k.name);
        EXPECT_EQ(text("lb_fail"), k.fail);
        EXPECT_EQ(text("lb_floor"), "Floor: the " + std::to_string(k.level) + " floor");
        EXPECT_EQ(award(), std::string("Get one random reward:  Big Jewel Bag*1    Gem*50  \n") + k.milestone);
    }
}

TEST_F(AbyssTest, TriesLeftNeverGoBelowZero) {
    // The tries left are 3 minus num, held at zero: 2 used leave 1, and 5 used, some of them paid
    // for, still show 0.
    for (auto [num, left] : {std::pair{0, "3"}, {2, "1"}, {3, "0"}, {5, "0"}}) {
        open(info({{"num", num}}));
        EXPECT_EQ(text("lb_count"), std::string("Challenge Left: ") + left + "/3") << num;
    }
}

TEST_F(AbyssTest, SkillsFillUpToFiveSlotsAndShowTheirTipWhileHeld) {
    // Seven ids for five slots: 777 is unknown and blanks slot 2 without moving the later skills
    // up, while 956 and 952 find no slot. skillAry keeps all seven, so its size says nothing about
    // what is shown.
    open(info({{"skill", "951,777,953,954,955,956,952"}}));
    EXPECT_EQ(abyss->skillAry.size(), 7u);
    const char* names[] = {"Stone Skin", "", "Life Drain", "Meteor", "Curse"};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(text(fmt::format("lb_skill_{}", i)), names[i - 1]) << i;
        EXPECT_EQ(visible(fmt::format("img_skill_{}", i)), i != 2) << "an unknown skill leaves its slot empty";
    }
    // A finger held on the third skill, then lifted elsewhere.
    auto image = g.tc.find("img_skill_3");
    engine::Size size = image->getContentSize();
    auto& touches = g.tc.engine().touches();
    // The touch is sent by hand because a tap would also lift the finger, and the tip shows only
    // while it is held. The centre of the image is converted to world space, as touches are given
    // in screen-wide coordinates.
    touches.touchBegan(1, image->convertToWorldSpace({size.width / 2, size.height / 2}));
    g.tc.frame();
    EXPECT_TRUE(visible("pnl_skill_tips"));
    EXPECT_EQ(text("lb_skill_name"), "Life Drain");
    EXPECT_EQ(text("lb_skill_des"), "Steals HP from the target.");
    // The point lies away from the skill image, so the tip has to close wherever the finger is
    // lifted.
    touches.touchEnded(1, {5, 5});
    g.tc.frame();
    EXPECT_FALSE(visible("pnl_skill_tips"));

    // A boss without skills: five empty labels, no images.
    open(info({{"skill", ""}}));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(text(fmt::format("lb_skill_{}", i)), "");
        EXPECT_FALSE(visible(fmt::format("img_skill_{}", i)));
    }
    EXPECT_TRUE(abyss->skillAry.empty());
}

TEST_F(AbyssTest, TheTipIsDrawnFromTheFive) {
    open(info());
    // Seeding makes the draw repeatable: the same seed before onShow() must give the same tip
    // again. The first check asks only that the tip belongs to the list, so it does not depend on
    // which one this seed picks.
    abyss->random.seed(7);
    abyss->onShow();
    const std::string first = text("lb_tip");
    EXPECT_THAT(std::vector<std::string>(std::begin(game::kAbyssNotice), std::end(game::kAbyssNotice)),
                ::testing::Contains(first));
    abyss->random.seed(7);
    abyss->onShow();
    EXPECT_EQ(text("lb_tip"), first);
}

TEST_F(AbyssTest, FreeTriesQueueTheFightAtOnce) {
    // Two tries used leave one free, so the tap opens no price alert and queues the fight
    // directly.
    open(info({{"num", 2}}));
    g.tc.tap("btn_pva");
    ASSERT_TRUE(c().battleUI().nextUserBattle);
    EXPECT_EQ(c().battleUI().nextUserBattle->type, "pva");
    EXPECT_EQ(c().gameUI().getCurUIName(), "battleUI");
    EXPECT_EQ(text("lbl_state"), "Challenge Zuduvoz Aroza Abyss Warden ");
}

TEST_F(AbyssTest, PaidTriesFromTheFourthAskTheirPrice) {
    // num counts the tries already used, so 3 is the fourth try and costs 30. The price then
    // climbs through 80, 150 and 250 to 400 at num 7, and 12 shows that it stays there.
    for (auto [num, price] : {std::pair{3, 30}, {4, 80}, {5, 150}, {6, 250}, {7, 400}, {12, 400}}) {
        SCOPED_TRACE(num);
        open(info({{"num", num}}));
        // The player owns exactly the price, which must be enough.
        user().ug = price;
        g.tc.tap("btn_pva");
        ASSERT_TRUE(alertText(g.tc));
        EXPECT_EQ(alertTitle(g.tc), "Challenge");
        EXPECT_EQ(*alertText(g.tc),
                  "No more chance! Spend " + std::to_string(price) + " gems to buy one more challenge?");
        g.tc.tap("btn_yes");
        EXPECT_EQ(lastMessage(), "Gem - " + std::to_string(price));
        EXPECT_EQ(user().ug, price) << "the server charges with the fight";
        EXPECT_EQ(c().gameUI().getCurUIName(), "battleUI");
        // Drop the queued fight so that it does not carry over into the next pass.
        c().battleUI().nextUserBattle.reset();
    }
}

TEST_F(AbyssTest, TooFewGemsOrTheDaysFloorsRefuse) {
    open(info({{"num", 4}}));
    // One gem short of the 80 that the fifth try costs. The price is still asked, and the refusal
    // comes only after the confirmation.
    user().ug = 79;
    g.tc.tap("btn_pva");
    g.tc.tap("btn_yes");
    EXPECT_EQ(lastMessage(), "Require more gems!");
    EXPECT_FALSE(c().battleUI().nextUserBattle);

    // The next check lists all messages exactly, so the gem refusal has to go first.
    clearMessages();
    // All free tries are left here, so the refusal comes from addlevel alone: three floors gained
    // today close the day before any price is asked.
    open(info({{"num", 0}, {"addlevel", 3}}));
    g.tc.tap("btn_pva");
    EXPECT_THAT(messages(),
                ElementsAre("Challenge 3 floors at most per day.", "A good rest is essential for a gorgeous fight!"));
    EXPECT_EQ(c().alertManager().curAlert(), nullptr);
    EXPECT_FALSE(c().battleUI().nextUserBattle);
}

json climber(const std::string& name, long long level, long long job = 1, long long senior = 0) {
    return {{"ulv", 60}, {"uname", name}, {"ujob", job}, {"senior", senior}, {"level", level}};
}

TEST_F(AbyssTest, TheRankingListsClimbersByFloorWithThePlayersPlace) {
    open(info({{"level", 12}}));
    // The climbers arrive out of order, with floors 38, 45, 20 and 9, so the rows below prove that
    // the dialog sorts them, highest first. The closing 5 is the player's own place, while the
    // record of 12 is the level of the abyss answer and not part of this reply.
    g.tc.server().replace("getPvaRank",
                          json::array({1, json::array({1,
                                                       json::array({climber("Ivo", 38, 2, 7), climber("Wren", 45, 1, 4),
                                                                    climber("Mira", 20, 3), climber("Osk", 9, 3, 9)}),
                                                       5})}));
    g.tc.tap("btn_rank");
    settle();
    auto* rank = c().dialogManager().findDialog<game::AbyssRank>();
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(plainText(rank->ui.find("pnl_info")), "Record:12            My rank:5");
    auto list = rank->ui.listView("lv_rank");
    ASSERT_EQ(list->getItems().size(), 4u);
    // The job column depends on both job and senior: Mira has job 3 and senior 0 and shows Mage,
    // while Osk has job 3 with senior 9 and shows Conjurer.
    const char* rows[][5] = {{"1", "60", "Wren", "Berserker", "45"},
                             {"2", "60", "Ivo", "Ranger", "38"},
                             {"3", "60", "Mira", "Mage", "20"},
                             {"4", "60", "Osk", "Conjurer", "9"}};
    // The colour belongs to the place, not to the climber: the first three places have their own,
    // and the fourth is white.
    const engine::Color3B colours[] = {{255, 204, 0}, {255, 0, 255}, {0, 216, 255}, {255, 255, 255}};
    for (std::size_t r = 0; r < 4; ++r) {
        // The label names repeat in each row, so they are looked up inside this row and not in the
        // whole dialog.
        game::UiDelegate row(list->getItems()[r]);
        const char* names[] = {"lbl_index", "lbl_lv", "lbl_name", "lbl_job", "lbl_rank"};
        for (int f = 0; f < 5; ++f) {
            auto label = row.label(names[f]);
            EXPECT_EQ(label->getString(), rows[r][f]) << r << names[f];
            auto colour = label->getTextColor();
            EXPECT_EQ((engine::Color3B{colour.r, colour.g, colour.b}), colours[r]) << r << names[f];
        }
    }
    g.tc.tap("btn_close1");
    EXPECT_FALSE(rank->isShown());

    // No place, then a refusal that leaves the list empty.
    g.tc.server().replace("getPvaRank", json::array({1, json::array({1, json::array(), 0})}));
    g.tc.tap("btn_rank");
    settle();
    EXPECT_EQ(plainText(rank->ui.find("pnl_info")), "Record:12            My rank:No ranking available.");
    // The inner 0 marks a refusal, and its text reaches the player as a message.
    g.tc.server().replace("getPvaRank", json::array({1, json::array({0, "The ranking is being counted."})}));
    g.tc.tap("btn_close");
    g.tc.tap("btn_rank");
    settle();
    EXPECT_EQ(lastMessage(), "The ranking is being counted.");
    EXPECT_TRUE(rank->ui.listView("lv_rank")->getItems().empty());
}

TEST_F(AbyssTest, HelpShowsTheAbyssPageFromItsFirstLine) {
    open(info());
    g.tc.tap("btn_help");
    auto* help = c().dialogManager().findDialog<game::HelpDialog>();
    ASSERT_NE(help, nullptr);
    const std::string page = plainText(help->report);
    // Position 0, not just any match: the page must begin with the abyss heading.
    EXPECT_EQ(page.find("Zuduvoz Aroza\n"), 0u);
    EXPECT_THAT(page, HasSubstr("· You have 3 free challenges a day"));
    EXPECT_EQ(page.substr(page.size() - 2), "\n\n") << "an empty line closes the page";
}

}  // namespace
