// The manor screen as the player sees it: the building record, the locks of
// Training and the Mine, the construction countdown (once, however often the
// screen shows, and again after leaving and re-entering the game) and the
// City's guide marker.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/Model/ManorBuild.h"
#include "src/UI/Dialog/ManorBuildings.h"
#include "src/UI/Dialog/ManorMajor.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/Manor.h"
#include "src/UI/UICommon.h"
#include "src/User.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Legibility.h"

using namespace testing_support;

namespace {

// Builds a delivered reply around a record with nothing under construction. The fields in `extra`
// overwrite the defaults: {{"building", 2}, {"ts", 3}} puts building 2 under construction with
// three seconds left and keeps the other levels.
json record(long long city, json extra = json::object()) {
    json r = {{"bname", "Ashfield"}, {"build1", city}, {"build2", 3}, {"build3", 2}, {"build4", 1},
              {"build5", 0},         {"building", 0},  {"ts", 0}};
    r.update(extra);
    return json::array({1, json::array({1, r})});
}

// Both guide topics of the City count as seen, so that neither a marker nor a tip gets in the way
// of a test about something else.
struct ManorScreen : ::testing::Test {
    InGame g;
    game::GameUI& game() { return g.client().gameUI(); }
    // Dereferences the found screen unchecked, so the screen has to exist by then.
    game::Manor& manor() { return *game().findScreen<game::Manor>(); }
    std::size_t fetches() { return g.tc.server().received("getMyBuildInfo").size(); }
    // The same label shows either the level or, during construction, the time left.
    std::string level(int type) { return manor().ui.label("lb_" + std::to_string(type))->getString(); }
    bool shown(const std::string& name) { return manor().ui.widget(name)->isVisible(); }

    // The reply is put in place first, because showing the screen sends the fetch. The frame then
    // lets the reply arrive before anything is read.
    game::Manor& show(const json& reply) {
        g.tc.server().replyOnly("getMyBuildInfo", reply);
        game().switchTo("Manor");
        g.tc.frame();
        return manor();
    }
    void SetUp() override {
        auto& guide = g.client().user().guide;
        guide["build2"] = 1;
        guide["build3"] = 1;
    }
};

TEST_F(ManorScreen, TheRecordShowsLevelsAndTheCityLevelOpensTrainingAndTheMine) {
    EXPECT_EQ(game::Manor::smithyLevel(g.client()), 0) << "nothing before the first record";
    // The first record of the run is still on its way.
    g.tc.server().hold("getMyBuildInfo");
    game().switchTo("Manor");
    g.tc.frame();
    // With no record yet the City counts as too low, so the tap gives the unlock message.
    g.tc.tap("btn_4");
    EXPECT_EQ(lastFloatingText(g.tc), "Unlocks at Lv.4 City");
    g.tc.server().release("getMyBuildInfo");
    show(record(3));
    EXPECT_EQ(manor().ui.label("lb_name")->getString(), "Location: Ashfield");
    EXPECT_EQ(level(1), "Lv.3");
    EXPECT_EQ(level(5), "Lv.0");
    EXPECT_EQ(game::Manor::smithyLevel(g.client()), 3);
    auto& dialogs = g.client().dialogManager();

    struct Case {
        long long city;
        bool trainingLock, mineLock;
        bool training, mine;
    };
    // Training opens at City 4 and the Mine at City 6. The 3 and 5 are the last levels before each
    // step; 5 also shows that the two locks are independent.
    const Case cases[] = {{3, true, true, false, false},
                          {4, false, true, true, false},
                          {5, false, true, true, false},
                          {6, false, false, true, true}};
    for (const auto& c : cases) {
        dialogs.closeAllDialog();
        show(record(c.city));
        EXPECT_EQ(shown("img_4"), c.trainingLock) << c.city;
        EXPECT_EQ(shown("img_5"), c.mineLock) << c.city;
        EXPECT_TRUE(shown("img_6"));
        g.tc.tap("btn_4");
        if (!c.training) {
            EXPECT_EQ(lastFloatingText(g.tc), "Unlocks at Lv.4 City") << c.city;
        }
        // The dialog may not have been made yet, so the pointer is tested before isShown().
        EXPECT_EQ(dialogs.findDialog<game::ManorTrain>() && dialogs.findDialog<game::ManorTrain>()->isShown(),
                  c.training)
            << c.city;
        // From City 4 on Training lies over the screen and would take the tap meant for btn_5.
        dialogs.closeAllDialog();
        g.tc.tap("btn_5");
        if (!c.mine) {
            EXPECT_EQ(lastFloatingText(g.tc), "Unlocks at Lv.6 City") << c.city;
        }
        EXPECT_EQ(dialogs.findDialog<game::ManorMine>() && dialogs.findDialog<game::ManorMine>()->isShown(), c.mine)
            << c.city;
    }

    g.tc.server().replyOnly("getMyBuildInfo", json::array({1, json::array({0, "Domain closed."})}));
    // Calls onShow directly to fetch again while the screen is already showing. The level kept is
    // the 6 of the last case.
    manor().onShow();
    g.tc.frame();
    EXPECT_EQ(lastFloatingText(g.tc), "Domain closed.");
    EXPECT_EQ(level(1), "Lv.6") << "a refusal keeps the record";
}

TEST_F(ManorScreen, AConstructionCountsDownOnceAndFetchesOnceAtZero) {
    show(record(5, {{"building", 2}, {"ts", 0}}));
    EXPECT_EQ(level(2), "Lv.3") << "no seconds left: a plain level";
    EXPECT_FALSE(manor().schedulerM);

    show(record(5, {{"building", 2}, {"ts", 3}}));
    EXPECT_EQ(level(2), "00:00:03");
    auto colour = manor().ui.label("lb_2")->getTextColor();
    EXPECT_EQ((engine::Color3B{colour.r, colour.g, colour.b}), game::UICommon::BlueE);
    ASSERT_TRUE(manor().schedulerM);
    // Kept so that the next showing can prove it reuses this countdown and starts no other.
    const auto countdown = manor().schedulerM.handle();

    g.tc.advance(1);
    EXPECT_EQ(level(2), "00:00:02");
    shot(g.tc, "manor-screen");
    // Shown again while it runs: the fetch's seconds go on in the one countdown.
    show(record(5, {{"building", 2}, {"ts", 5}}));
    EXPECT_EQ(manor().schedulerM.handle(), countdown);
    // 5 - 1 = 4. A second countdown running beside the first would take off two and show 00:00:03.
    g.tc.advance(1);
    EXPECT_EQ(level(2), "00:00:04");

    game().switchTo("mainUI");  // it keeps counting while another screen shows
    // The record served at zero has no construction any more: building 2 is at level 4, so its
    // label returns to a plain level in white.
    g.tc.server().replyOnly("getMyBuildInfo", record(5, {{"build2", 4}}));
    const auto before = fetches();
    // Four seconds are left; the small extra makes sure the last tick falls inside.
    g.tc.advance(4.05);
    EXPECT_EQ(fetches(), before + 1) << "reaching zero fetches the record once";
    EXPECT_FALSE(manor().schedulerM);
    EXPECT_EQ(level(2), "Lv.4");
    auto white = manor().ui.label("lb_2")->getTextColor();
    EXPECT_EQ((engine::Color3B{white.r, white.g, white.b}), (engine::Color3B{255, 255, 255}));
    // Three more seconds with no further fetch show that the countdown really ended at zero.
    g.tc.advance(3);
    EXPECT_EQ(fetches(), before + 1);
}

TEST_F(ManorScreen, LeavingTheGameStopsTheCountdownAndTheNextGameStartsItAfresh) {
    show(record(5, {{"building", 3}, {"ts", 100}}));
    ASSERT_TRUE(manor().schedulerM);
    // Kept across the exit: the countdown must be looked at after the game is left, and the same
    // object must turn up again in the next game.
    game::Manor* object = &manor();
    game().doExitGame();
    g.tc.frame();
    g.tc.frame();
    EXPECT_FALSE(object->schedulerM);
    EXPECT_TRUE(object->buildInfo) << "leaving keeps the record";

    toLogin(g.tc);
    signIn(g.tc);
    queueEntryReplies(g.tc);
    enterGame(g.tc);
    g.client().dialogManager().closeAllDialog();
    // Read before show(), so this 3 can come from nowhere but the record kept from the first game.
    EXPECT_EQ(game::Manor::smithyLevel(g.client()), 3) << "the record of the run, before any fetch";
    show(record(5, {{"building", 3}, {"ts", 50}}));
    ASSERT_EQ(&manor(), object);
    EXPECT_TRUE(manor().schedulerM);
    g.tc.advance(1);
    // 50 - 1 = 49: the new record sets the time, and nothing is left of the 100 seconds from
    // before.
    EXPECT_EQ(level(3), "00:00:49");
}

TEST_F(ManorScreen, TheCitysMarkerStaysUntilBothTopicsWereSeen) {
    auto& guide = g.client().user().guide;
    show(record(5));
    EXPECT_FALSE(manor().checkGuideIcon("build2"));

    // One topic is unseen, and that alone is enough for the marker, though the marker goes by the
    // name of the other topic.
    guide["build3"] = 0;
    show(record(5));
    ASSERT_TRUE(manor().checkGuideIcon("build2"));
    // build2 itself was seen, so this tap opens the City at once, and opening it takes the marker
    // away.
    g.tc.tap("btn_1");
    auto* city = g.client().dialogManager().findDialog<game::ManorMajor>();
    ASSERT_TRUE(city);
    EXPECT_TRUE(city->isShown());
    EXPECT_FALSE(manor().checkGuideIcon("build2"));
    EXPECT_TRUE(g.tc.server().received("viewGuide").empty()) << "a topic seen shows no tip";

    // A fresh player: the first tap shows the tip only.
    city->close();
    guide["build2"] = 0;
    show(record(5));
    g.tc.tap("btn_1");
    EXPECT_FALSE(city->isShown());
    EXPECT_FALSE(manor().checkGuideIcon("build2"));
}

// Fields are read leniently: "7" gives 7 and "x" gives 0. A level that is present but unreadable
// still counts as present, while build3, which is not sent, is absent. With `building` null
// nothing is under construction, even with 12 seconds in `ts`.
TEST(ManorBuildRecord, BadFieldsReadAsZeroAndMissingLevelsStayAbsent) {
    auto r = game::ManorBuildRecord::from(
        json{{"build1", "7"}, {"build2", "x"}, {"ts", "12"}, {"building", nullptr}, {"bname", 5}});
    EXPECT_EQ(r.level(game::kCity), 7);
    EXPECT_TRUE(r.hasLevel(game::kSmithy));
    EXPECT_EQ(r.level(game::kSmithy), 0);
    EXPECT_FALSE(r.hasLevel(game::kMarket));
    EXPECT_EQ(r.level(9), 0);
    EXPECT_EQ(r.ts, 12);
    EXPECT_FALSE(r.constructing());
    EXPECT_EQ(r.bname, "5");
    // Anything but an object, including an array, gives an empty record and no exception.
    for (const json& bad : {json(nullptr), json("x"), json::array({1, 2}), json(3)}) {
        auto e = game::ManorBuildRecord::from(bad);
        EXPECT_FALSE(e.hasLevel(game::kCity)) << bad.dump();
        EXPECT_FALSE(e.constructing()) << bad.dump();
    }
}

}  // namespace
