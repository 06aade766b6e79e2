// The screens' own ways in, called as the dialogs of other features call
// them: from a screen other than the main page, through the same gates.
#include <functional>

#include "src/UI/AbyssUI.h"
#include "src/UI/BattleUI.h"
#include "src/UI/ClubMember.h"
#include "src/UI/Dialog/Guide.h"
#include "src/UI/MainUI.h"
#include "src/UI/SkyTower.h"
#include "tests/game/challenge/ChallengeTestUtil.h"

using namespace challengetest;

namespace {

// Calls the open functions of the tower, the abyss and the guild member screen and checks the
// gates, the request that goes out, the floating message and the screen shown in the end. The
// first test runs a table with a fresh client for each case, starting from the battle screen. The
// others check that the reply's data reaches the opened screen, and that a tutorial marker takes
// the place of the request. Where a reply is scripted, it is set before open is called, and time
// is run afterwards for it to arrive.
TEST(Openers, GateSendAndSwitchFromAnyScreen) {
    struct Case {
        const char* what;
        std::function<void(game::Client&)> open;
        long long level;
        const char* func;     // the request sent, or null
        json reply;           // its reply
        const char* message;  // the floating message, or null
        const char* screen;   // the screen shown after
    };
    // The inner array starts with a status: after 1 come the tower's type, 3, and its lock text;
    // after 0 comes the refusal to show.
    const json towerOpen = json::array({1, json::array({1, 3, "Locked for now."})});
    const json climb = json::array({1, json::array({1, json::object({{"level", 4}})})});
    const auto tower = [](game::Client& c) { game::SkyTower::open(c); };
    const auto abyss = [](game::Client& c) { game::AbyssUI::open(c); };
    // The level gates sit at different points. The tower asks the server first and checks level 40
    // on the reply, so level 39 still sends getSysPvtOpen. The abyss checks level 50 before
    // asking, so level 49 sends nothing.
    const Case cases[] = {
        {"tower refused", tower, 60, "getSysPvtOpen", json::array({1, json::array({0, "Opens at noon."})}),
         "Opens at noon.", "battleUI"},
        {"tower below its level, told after the reply", tower, 39, "getSysPvtOpen", towerOpen, "Unlocks at Lv.40",
         "battleUI"},
        {"tower", tower, 40, "getSysPvtOpen", towerOpen, nullptr, "SkyTower"},
        {"climb below its level", abyss, 49, nullptr, nullptr, "Unlocks at Lv50", "battleUI"},
        {"climb refused", abyss, 50, "getMyPvaInfo", json::array({1, json::array({0, "Closed today."})}),
         "Closed today.", "battleUI"},
        {"climb", abyss, 50, "getMyPvaInfo", climb, nullptr, "AbyssUI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InGame g;
        game::Client& client = g.client();
        client.user().ulv = c.level;
        client.gameUI().switchTo<game::BattleUI>();
        g.tc.advance(1);  // the after-entry requests go out and are answered
        // Counted after the entry requests, so received[before] is the first request caused by
        // open itself.
        const std::size_t before = g.tc.server().received().size();
        if (c.func) g.tc.server().replyOnly(c.func, c.reply);
        // Messages from entering the game must go, since the whole list of floating texts is
        // compared below.
        client.messageManager().purgeMessages();

        c.open(client);
        for (int i = 0; i < 3; ++i) g.tc.frame();

        const auto received = g.tc.server().received();
        if (c.func) {
            // The opened screen may send requests of its own, so only the first one is compared.
            ASSERT_GE(received.size() - before, 1u);
            EXPECT_EQ(received[before].func, c.func);
        } else {
            EXPECT_EQ(received.size(), before) << "a refused gate sends nothing";
        }
        EXPECT_EQ(testing_support::floatingTexts(g.tc), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(client.gameUI().getCurUIName(), c.screen);
    }
}

// What follows the inner status reaches the screen: type and lock text as two fields of the tower,
// the level object as the whole abyssInfo.
TEST(Openers, TheScreensTakeTheRepliesThatOpenedThem) {
    InGame g;
    game::Client& client = g.client();
    client.user().ulv = 60;
    g.tc.advance(1);
    g.tc.server().replyOnly("getSysPvtOpen", json::array({1, json::array({1, 3, "Locked for now."})}));
    game::SkyTower::open(client);
    g.tc.advance(0.1);
    auto* tower = client.gameUI().findScreen<game::SkyTower>();
    ASSERT_TRUE(tower);
    EXPECT_EQ(tower->type, 3);
    EXPECT_EQ(tower->warm, "Locked for now.");

    g.tc.server().replyOnly("getMyPvaInfo", json::array({1, json::array({1, json::object({{"level", 4}})})}));
    game::AbyssUI::open(client);
    g.tc.advance(0.1);
    EXPECT_EQ(client.gameUI().findScreen<game::AbyssUI>()->abyssInfo, json::object({{"level", 4}}));

    // The guild's way in runs the caller's step only for a player in a guild.
    int inGuild = 0;
    // With status 2 the player lands on clubUI and the callback is not run; status 1 below leads
    // to clubMember and runs it once.
    g.tc.server().replyOnly("getMyClub", json::array({1, json::array({2, json::array(), 0, 7})}));
    game::ClubMember::open(client, [&] { ++inGuild; });
    g.tc.advance(0.1);
    EXPECT_EQ(client.gameUI().getCurUIName(), "clubUI");
    EXPECT_EQ(inGuild, 0);
    g.tc.server().replyOnly(
        "getMyClub",
        json::array({1, json::array({1, json::object({{"signleft", 1}}), json::object({{"cid", 5}}), 3})}));
    game::ClubMember::open(client, [&] { ++inGuild; });
    g.tc.advance(0.1);
    EXPECT_EQ(client.gameUI().getCurUIName(), "clubMember");
    EXPECT_EQ(inGuild, 1);
    // The last element of the reply, 3, arrives as chooseInfluence.
    EXPECT_EQ(client.gameUI().findScreen<game::ClubMember>()->chooseInfluence, 3);
}

// While the marker is up, open removes it and shows the Guide without asking the server. The
// second call finds no marker and takes the usual path.
TEST(Openers, TheClimbShowsItsTutorialWhileTheMainPagesMarkerIsUp) {
    InGame g;
    game::Client& client = g.client();
    client.user().ulv = 50;
    client.user().guide["abyss"] = 0;
    g.tc.advance(1);
    // The marker stays on the main page while the battle screen is shown, so open has to look for
    // it there and not on the current screen.
    client.gameUI().mainUI()->setGuideIcon("abyss");
    client.gameUI().switchTo<game::BattleUI>();

    game::AbyssUI::open(client);
    g.tc.advance(0.1);
    EXPECT_TRUE(g.tc.server().received("getMyPvaInfo").empty());
    EXPECT_FALSE(client.gameUI().mainUI()->checkGuideIcon("abyss")) << "the marker goes";
    EXPECT_NE(client.dialogManager().findDialog<game::Guide>(), nullptr);
    EXPECT_EQ(client.gameUI().getCurUIName(), "battleUI");
    ASSERT_NE(client.gameUI().findScreen<game::AbyssUI>(), nullptr) << "built first, as the main page's button does";

    game::AbyssUI::open(client);
    g.tc.advance(0.1);
    EXPECT_EQ(g.tc.server().received("getMyPvaInfo").size(), 1u) << "without the marker it asks";
}

}  // namespace
