// The leaderboards: the leaders of the seven boards, and one board's top 20
// in each of its modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/UI/Dialog/PvpRank.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/RankingUI.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Legibility.h"

using namespace testing_support;

namespace {

// Builds a board row with common defaults. The extra object is merged last, so it adds fields and
// replaces defaults of the same name.
json row(long long uid, const std::string& name, json extra = json::object()) {
    json r = {{"uid", uid}, {"uname", name}, {"ulv", 40}, {"ujob", 2}, {"sex", 1}, {"senior", 0}, {"zhanli", 5000}};
    r.update(extra);
    return r;
}

struct Boards : ::testing::Test {
    // The rows of the shown board: text of the info panel, badge shown, level label shown.
    struct Shown {
        std::string info;
        bool badge;
        bool level;
        // The default comparison covers the three fields and lets a whole board be checked with
        // one EXPECT_EQ.
        bool operator==(const Shown&) const = default;
    };
    // Reads the list as it is at the time of the call. Each item is wrapped in a UiDelegate,
    // because the widget names repeat from row to row and must be looked up inside one row.
    std::vector<Shown> rows(game::PvpRank& d) {
        std::vector<Shown> out;
        for (const auto& item : d.ui.listView("pvp_rank_list")->getItems()) {
            game::UiDelegate r(item);
            out.push_back({plainText(r.layout("pnl_info1")), r.widget("img_rank_back")->isVisible(),
                           r.label("lbl_lv")->isVisible()});
        }
        return out;
    }
    // Shows the board of the given mode and runs one frame so that its reply is handled; the reply
    // must be queued beforehand. Tests go on using the first reference after a second show(),
    // which relies on the same dialog object being shown again in another mode.
    game::PvpRank& show(const std::string& mode) {
        auto& d = g.tc.client().dialogManager().showDialog<game::PvpRank>(mode);
        g.tc.frame();
        return d;
    }
    InGame g;
};

TEST_F(Boards, TheRankingScreenShowsOneLeaderPerBoardThatHasOne) {
    json boards = json::array();
    // The rows carry the same extra fields, so what a line prints depends on the position of its
    // board alone: the sixth shows the guild and its level, the seventh the experience. The empty
    // third board must vanish without shifting the titles of those after it, so P4 stays the best
    // mage.
    for (int k = 1; k <= 7; ++k)
        boards.push_back(k == 3 ? json::array()
                                : json::array({row(20000 + k, "P" + std::to_string(k),
                                                   {{"cname", "G"}, {"clv", 4}, {"exp", 777}})}));
    g.tc.server().reply("TopTop", json::array({1, json::array({1, boards})}));
    g.tc.client().gameUI().switchTo("RankingUI");
    g.tc.frame();
    auto* screen = g.tc.client().gameUI().findScreen<game::RankingUI>();
    ASSERT_TRUE(screen);
    std::vector<std::string> lines;
    for (const auto& item : screen->ui.listView("scv_rank")->getItems()) {
        game::UiDelegate r(item);
        lines.push_back(plainText(r.layout("pnl_name")) + " | " + plainText(r.layout("pnl_zhanli")));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Highest Power: P1 | Power: 5000", "Best Warrior: P2 | Power: 5000",
                                               "Best Mage: P4 | Power: 5000", "King of Arena: P5 | Power: 5000",
                                               "Best Guild: G | Guild Level: 4", "Most Exp: P7 | Exp: 777"}));
}

TEST_F(Boards, ArenaRanksAndBadgesComeFromTheIndexAndNpcsShowNoGuild) {
    // The indexes 4 and 5 differ from the places 1 and 2 in the list. Taking the rank from the
    // place would print 1 and 2 and show badges. The first row also has a guild name, which must
    // give way to [NPC].
    g.tc.server().reply(
        "getPvprank",
        json::array({1, json::array({1, json::array({row(501, "Gate", {{"index", 4}, {"cname", "X"}}),
                                                     row(20002, "Ann", {{"index", 5}, {"sig", "hi"}})})})}));
    auto& d = show("pvp");
    EXPECT_EQ(d.ui.label("lbl_title")->getString(), "Arena Rank");
    EXPECT_EQ(d.ui.label("Label_30")->getString(), "Top 20 Players in Arena");
    EXPECT_FALSE(d.ui.label("lb_rank")->isVisible());
    EXPECT_EQ(rows(d), (std::vector<Shown>{{"Gate[NPC]\nRank: 4  Power: 5000\nNo message left.", false, true},
                                           {"Ann\nRank: 5  Power: 5000\nhi", false, true}}));

    auto icon = game::UiDelegate(d.ui.listView("pvp_rank_list")->getItems()[0]).image("img_icon");
    engine::Size s = icon->getContentSize();
    g.tc.tapAt(icon->convertToWorldSpace({s.width / 2, s.height / 2}));
    // Compares the whole list of messages, so a second one caused by the same tap would fail too.
    EXPECT_EQ(floatingTexts(g.tc), std::vector<std::string>{"NPC here. Please do not click on me."});
}

TEST_F(Boards, PowerShowsTheOwnPlaceGuildsHaveNoLevelAndRefusalsKeepTheRows) {
    // The 14 after the rows is the player's own place. The row has no index, so its rank comes
    // from its place in the list, which is 1 and earns a badge.
    g.tc.server().reply("TopZhanLi",
                        json::array({1, json::array({1, json::array({row(20001, "Top", {{"cname", "Dawn"}})}), 14})}));
    auto& d = show("1");
    EXPECT_TRUE(d.ui.label("lb_rank")->isVisible());
    EXPECT_EQ(d.ui.label("lb_rank")->getString(), "My Rank: 14");
    EXPECT_EQ(rows(d), (std::vector<Shown>{{"Top[Dawn]\nRank: 1  Power: 5000\nNo message left.", true, true}}));

    g.tc.server().reply(
        "TopClub",
        json::array(
            {1, json::array({1, json::array({row(20001, "Boss", {{"cname", "Dawn"}, {"cid", "17"}, {"clv", 6}})})})}));
    show("6");
    EXPECT_EQ(rows(d), (std::vector<Shown>{{"Dawn  [ID:17]\nRank: 1 Level: 6\nGuild Master: Boss\n", true, false}}));

    // Title and own place follow the chosen mode even when the reply is a refusal; the rows alone
    // are kept, so the guild row is still there under the new title.
    g.tc.server().reply("TopUlv", json::array({1, json::array({0, "Board closed"})}));
    show("7");
    EXPECT_FALSE(d.ui.label("lb_rank")->isVisible()) << "only power shows the own place";
    EXPECT_EQ(d.ui.label("lbl_title")->getString(), "EXP");
    EXPECT_EQ(rows(d).size(), 1u) << "the rows shown before stay";
    EXPECT_EQ(floatingTexts(g.tc).back(), "Board closed");
}

TEST_F(Boards, TheBadgesOfTheFirstThreePlacesShowOverTheHeads) {
    json list = json::array();
    for (int place = 1; place <= 4; ++place) list.push_back(row(20000 + place, "P" + std::to_string(place)));
    g.tc.server().reply("TopZhanLi", json::array({1, json::array({1, list, 9})}));
    auto& d = show("1");
    const auto items = d.ui.listView("pvp_rank_list")->getItems();
    ASSERT_EQ(items.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        auto badge = game::UiDelegate(items[i]).image("img_rank");
        engine::Size s = badge->getContentSize();
        engine::Vec2 at = badge->convertToWorldSpace({s.width / 2, s.height / 2});
        // Reads the window anew on each call. World y runs upward and image rows run downward,
        // hence the subtraction: in a window 960 high, y 900 is row 60. A pixel takes four bytes,
        // of which the first three are compared.
        auto pixel = [&] {
            auto image = window(g.tc);
            const auto* p = image.pixels.data() +
                            (static_cast<std::size_t>(image.height - at.y) * image.width + static_cast<std::size_t>(at.x)) * 4;
            return engine::Color3B{p[0], p[1], p[2]};
        };
        // If hiding the badge changes the colour at its centre, the badge was what could be seen
        // there. An equal colour means that something covers it. It is shown again afterwards so
        // that the screen is complete for the next place.
        const engine::Color3B shown = pixel();
        badge->setVisible(false);
        EXPECT_NE(pixel(), shown) << "place " << i + 1 << ": its badge is drawn under something";
        badge->setVisible(true);
    }
}

TEST_F(Boards, AReplyForABoardNoLongerShownIsDropped) {
    g.tc.server().reply("TopZhanLi", json::array({1, json::array({1, json::array({row(20001, "Power")}), 3})}));
    g.tc.server().reply(
        "TopClub",
        json::array(
            {1, json::array({1, json::array({row(20001, "Master", {{"cname", "G"}, {"cid", "1"}, {"clv", 2}})})})}));
    // Holds back the power reply, so it arrives after the guild board has been shown and filled.
    // Without the hold the replies would come in order and the case would not arise.
    g.tc.server().hold("TopZhanLi");
    auto& d = show("1");
    show("6");
    g.tc.server().release("TopZhanLi");
    // These frames give the late reply time to be handled; checking at once would pass even if it
    // replaced the rows afterwards.
    g.tc.frame();
    g.tc.frame();
    EXPECT_EQ(d.ui.label("lbl_title")->getString(), "Guild");
    ASSERT_EQ(rows(d).size(), 1u);
    EXPECT_EQ(rows(d)[0].info.rfind("G  [ID:1]", 0), 0u) << "the guild board's row, not the power board's";
}

}  // namespace
