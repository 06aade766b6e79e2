// The events board: the version gate, the event-id dispatch and the period
// line of a banner; the news tab; the banner lists and their taps; the Team
// Battle entry; and the shared form of the event dialogs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ImageView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Model/EventBanner.h"
#include "src/UI/AlertManager.h"
#include "src/UI/Dialog/ActivityList.h"
#include "src/UI/Dialog/EventDialogs.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Legibility.h"

using namespace testing_support;

namespace {

// Goes through EventBannerRecord::from, so the tests use fields as a reply would deliver them.
// update lets extra win over the defaults, so a test can also replace imgs or said.
game::EventBannerRecord banner(long long said, json extra = json::object()) {
    json v = {{"said", said}, {"imgs", "10_32"}};
    v.update(extra);
    return game::EventBannerRecord::from(v);
}

// A gate is the version text a player has to reach, or nullopt when the banner is open. The client
// is 3.4.0 in all cases, and a minimum packs its parts as major * 10000 + minor * 100 + patch:
// 30401 is 3.4.1 and gates, while 30400 equals the client's version and does not.
TEST(EventBanner, TheVersionGateReadsTheChannelsOwnMinimum) {
    struct Case {
        json fields;
        std::string platform;
        bool zolmios;
        std::optional<std::string> gate;
    };
    // The last two cases tell the two minimums apart. With the flag set, vers 40000 is passed over
    // for iosvers 30400, which lets 3.4.0 in; with vers 30000 and iosvers 30500 the gate is 3.5.0.
    // A platform of "local" is not gated even by 30401.
    const Case cases[] = {
        {{{"vers", 30401}}, "android", false, "3.4.1"},  // one patch above 3.4.0
        {{{"vers", 30400}}, "android", false, std::nullopt},
        {json::object(), "android", false, std::nullopt},
        {{{"vers", "30401"}}, "android", false, "3.4.1"},  // a numeric text reads as its number
        {{{"vers", 30401}}, "local", false, std::nullopt},
        {{{"vers", 40000}, {"iosvers", 30400}}, "zolmios", true, std::nullopt},
        {{{"vers", 30000}, {"iosvers", 30500}}, "zolmios", true, "3.5.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::bannerGate(banner(10001, c.fields), "3.4.0", c.platform, c.zolmios), c.gate)
            << c.fields.dump() << " on " << c.platform;
}

// The number in the dialog's name is what remains of the id after whole ten thousands: 10032 gives
// Activity32 and 12002 gives Activity2002. 20001 and 20004 belong to the ActLevel family and are
// the ones that want the board handed over.
TEST(EventBanner, AnIdOpensTheDialogOfItsFamily) {
    struct Case {
        long long said;
        std::optional<std::string> dialog;
        bool withBoard;
    };
    // The edges matter most here. 20000 is no ActLevel event and becomes Activity0, whereas 10000
    // has no dialog at all, like the low id 1500.
    const Case cases[] = {{20004, "ActLevel_4", true},     {20001, "ActLevel_1", true},  {10032, "Activity32", false},
                          {12002, "Activity2002", false}, {10001, "Activity1", false},  {20000, "Activity0", false},
                          {10000, std::nullopt, false},   {1500, std::nullopt, false}};
    for (const auto& c : cases) {
        auto target = game::eventTarget(c.said);
        // Compares presence first and stops on a mismatch, so the dereferences below have a value
        // on both sides.
        ASSERT_EQ(target.has_value(), c.dialog.has_value()) << c.said;
        // Both sides are empty here, which is the expected result for ids without a dialog.
        if (!target) continue;
        EXPECT_EQ(target->dialog, *c.dialog) << c.said;
        EXPECT_EQ(target->withBoard, c.withBoard) << c.said;
    }
}

// Times are cut down to one whole unit: 90 seconds ahead reads as 1M and 7200 seconds as 2H. The
// line depends on where now lies: before startts it counts to the opening, between the two to the
// closing, and after endts it says closed.
TEST(EventBanner, ThePeriodLineFollowsTheClockAndTheWorldLevelEventHasItsOwn) {
    // The clock is passed in as a plain number, so the texts do not depend on when the test runs.
    const double now = 1'000'000;
    struct Case {
        long long said;
        json fields;
        std::string text;
    };
    // For 10031 the first two rows have a startts in the future, yet neither says "opens in". Its
    // text comes from actvalue: 1800 seconds read as 30M, and 3600 leaves the line empty.
    const Case cases[] = {
        {10031, {{"actvalue", 1800}, {"startts", now + 500}}, "From last reward claim: 30M "},
        {10031, {{"actvalue", 3600}, {"startts", now + 500}, {"endts", now + 900}}, ""},
        {10002, {{"startts", now + 90}, {"endts", now + 900}}, "Event opens in: 1M "},
        {10002, {{"startts", now - 90}, {"endts", now + 7200}}, "Event closes in: 2H "},
        {10002, {{"startts", now - 900}, {"endts", now - 1}}, "The event is closed."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::bannerPeriodText(banner(c.said, c.fields), now), c.text) << c.fields.dump();
}

// The key becomes part of a picture's path, as the banner list test shows, so letters, digits and
// underscores pass, while dots, slashes, blanks, percent signs and the empty key do not.
TEST(EventBanner, OnlyPlainPictureKeysAreUsable) {
    for (const char* ok : {"10_32", "abc", "A9"}) EXPECT_TRUE(game::bannerImageKeyUsable(ok)) << ok;
    for (const char* bad : {"", "../x", "a b", "a.jpg", "a/b", "%41"}) EXPECT_FALSE(game::bannerImageKeyUsable(bad)) << bad;
}

TEST(EventBanner, BadRecordsReadAsEmptyFields) {
    // The last value is a proper object with wrong fields: "ten" is no number, and an imgs of 0
    // must give an empty key, not "0". vers is absent from it and reads as 0, the same as having
    // no minimum.
    for (const json& v : {json(nullptr), json(7), json("x"), json::array(), json{{"said", "ten"}, {"imgs", 0}}}) {
        auto r = game::EventBannerRecord::from(v);
        EXPECT_EQ(r.said, 0) << v.dump();
        EXPECT_EQ(r.imgs, "") << v.dump();
        EXPECT_EQ(r.vers, 0) << v.dump();
    }
    EXPECT_TRUE(game::EventBannerRecord::listFrom(json("not a list")).empty());
    // The number and the text are left out; the object stays, though it has nothing but said.
    EXPECT_EQ(game::EventBannerRecord::listFrom(json::array({1, json{{"said", 3}}, "x"})).size(), 1u);
}

// Gives each test a logged-in client with a scripted server. The helpers open the board on a given
// list and then work on the rows the player would see, found through the list view instead of the
// board's own data.
struct Board : ::testing::Test {
    InGame g;
    game::DialogManager& dialogs() { return g.client().dialogManager(); }
    game::ActivityList& board() { return dialogs().dialog<game::ActivityList>(); }

    // The answer has to be in place before the dialog opens, because opening with "act" sends the
    // request; the frame then lets the reply arrive and the rows be built. In the inner array the
    // leading 1 means success, and a 0 there is followed by a refusal text.
    game::ActivityList& showEvents(const json& list) {
        g.tc.server().replyOnly("getGiftActivity", json::array({1, json::array({1, list})}));
        auto& b = dialogs().showDialog<game::ActivityList>(std::string("act"));
        g.tc.frame();
        return b;
    }
    // Returns a copy, so the rows stay valid for the test even if the list is filled again.
    std::vector<engine::NodePtr> rows(const std::string& list) {
        std::vector<engine::NodePtr> out;
        for (const auto& item : board().ui.listView(list)->getItems()) out.push_back(item);
        return out;
    }
    // The picture's name ends in the event id, for instance banner_20004, so it is found by the
    // prefix. Returns null for a row without one.
    static engine::NodePtr picture(const engine::NodePtr& row) {
        for (const auto& c : row->getChildren())
            if (c->getName().starts_with("banner_")) return c;
        return nullptr;
    }
    // Taps the middle of the picture in world coordinates, so the touch takes the normal route
    // through the screen. A failed assertion leaves only this helper, and the calling test goes
    // on.
    void tapRow(const engine::NodePtr& row) {
        auto image = picture(row);
        ASSERT_TRUE(image);
        engine::Size s = image->getContentSize();
        g.tc.tapAt(image->convertToWorldSpace({s.width / 2, s.height / 2}));
        g.tc.frame();
    }
    std::string period(const engine::NodePtr& row) {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(game::ui_(row, "lbl_period"));
        return label ? label->getString() : "<none>";
    }
};

// The news text is a list of RTE runs. A good one is shown first, so that the bad answers
// afterwards have something to spoil: the text on screen must remain the old one.
TEST_F(Board, TheEntryOpensTheNewsAndAMalformedRunListChangesNothing) {
    auto& news = g.tc.server();
    // The entry's own news answer repeats until replaced.
    news.replyOnlyText("servernews", json{{"news", "{RTE(\"Double drops\"), RTE(\"this weekend\", 20, {0, 90, 0})}"}}.dump());
    auto& b = dialogs().showDialog<game::ActivityList>(std::string("ad"));
    g.tc.frame();
    ASSERT_FALSE(news.received("servernews").empty());
    // A copy of the last request, checked for the function name and the id it carries as text.
    const auto query = news.received("servernews").back().query;
    EXPECT_EQ(query.at("func"), "servernews");
    EXPECT_EQ(query.at("sid"), "3");
    EXPECT_TRUE(b.ui.scrollView("sv_report")->isVisible());
    EXPECT_FALSE(b.ui.listView("scv_list")->isVisible());
    EXPECT_FALSE(b.ui.layout("pnl_pvm")->isVisible());
    // runsText joins the runs with a bar, so the two RTE entries show as two runs in the order
    // sent.
    EXPECT_EQ(runsText(*richTextIn(b.ui.scrollView("sv_report"))), "Double drops|this weekend");

    // Five ways to be unusable: a run list with a foreign call in it, an empty text, a body that
    // is no JSON, a missing news field, and a news field that is a number. The first has a valid
    // run in front, which must not be shown on its own.
    for (const char* answer : {R"({"news": "{RTE(\"x\"), os.exit()}"})", R"({"news": ""})", "not json", R"({"other": 1})",
                               R"({"news": 5})"}) {
        news.replyOnlyText("servernews", answer);
        // Counted before the dialog is shown again, so the check is for exactly one more request
        // in this pass.
        const auto asked = news.received("servernews").size();
        dialogs().showDialog<game::ActivityList>(std::string("ad"));
        g.tc.frame();
        EXPECT_EQ(news.received("servernews").size(), asked + 1) << "every entry into the tab asks again";
        EXPECT_EQ(runsText(*richTextIn(b.ui.scrollView("sv_report"))), "Double drops|this weekend") << answer;
    }
}

TEST_F(Board, BannersAreListedInOrderWithTheirPeriodsAndUnusableOnesSkipped) {
    // The client's own clock, because the board works out its period lines from it.
    const double now = game::getSystemTime(g.client());
    // Six records, of which three can be shown. 10050 has an empty key, 10051 none and 10052 one
    // that is not plain; 9001 is long over but still listed. The first ends at now + 7230, 30
    // seconds more than two hours, so the line still reads 2H after a frame has passed.
    auto& b = showEvents(json::array({
        {{"said", 20004}, {"imgs", "20_04"}, {"startts", 0}, {"endts", now + 7230}},
        {{"said", 10031}, {"imgs", "10_31"}, {"actvalue", 1800}},
        {{"said", 10050}, {"imgs", ""}, {"vers", 99999}},
        {{"said", 10051}},
        {{"said", 10052}, {"imgs", "../../etc"}},
        {{"said", 9001}, {"imgs", "09_01"}, {"startts", 0}, {"endts", 1}},
    }));
    EXPECT_TRUE(b.ui.listView("scv_list")->isVisible());
    EXPECT_TRUE(b.ui.layout("pnl_pvm")->isVisible());
    auto shown = rows("scv_list");
    // Asserted because the checks below index three rows.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(period(shown[0]), "Event closes in: 2H ");
    EXPECT_EQ(period(shown[1]), "From last reward claim: 30M ");
    EXPECT_EQ(period(shown[2]), "The event is closed.");
    EXPECT_EQ(picture(shown[0])->getName(), "banner_20004");
    // The key 20_04 is set between "images_" and ".jpg" to form the path.
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::ImageView>(picture(shown[0]))->getTexturePath(),
              "res/ui/img_activity/images_20_04.jpg");
    // Skipping concerns the rows alone: actInfo still has the three records that got none, so a
    // row's position is not an index into it.
    EXPECT_EQ(b.actInfo.size(), 6u) << "the whole list is kept";
    shot(g.tc, "events-board");
    EXPECT_TRUE(g.tc.logged("banner 10052 skipped"));
}

// A tap first asks checkActOpen2 with the event id, and the dialog opens only on a positive
// answer. The first banner is of the kind that receives the board, the second of the plain kind.
TEST_F(Board, ATapOpensTheEventAfterTheOpenCheckAndTheSpecialEventsGetTheBoard) {
    auto& b = showEvents(json::array({{{"said", 20004}, {"imgs", "20_04"}}, {{"said", 10032}, {"imgs", "10_32"}}}));
    auto shown = rows("scv_list");
    ASSERT_EQ(shown.size(), 2u);
    auto& server = g.tc.server();

    // The inner [1] means open; nothing else is needed in the reply.
    server.reply("checkActOpen2", json::array({1, json::array({1})}));
    tapRow(shown[0]);
    ASSERT_EQ(server.received("checkActOpen2").size(), 1u);
    EXPECT_EQ(server.received("checkActOpen2")[0].param, json::array({20004}));
    auto* trip = dialogs().findDialog<game::ActLevel_4>();
    ASSERT_TRUE(trip);
    EXPECT_TRUE(trip->isShown());
    // The event must hold this very board, not just any, so the addresses are compared.
    EXPECT_EQ(trip->board(), &b);
    EXPECT_TRUE(b.isShown()) << "the board stays under the event";
    // Closed so that the event no longer lies over the second row, which is tapped next.
    trip->close();

    // replyOnly puts the refusal in place of the earlier positive answer, which would otherwise
    // still stand.
    server.replyOnly("checkActOpen2", json::array({1, json::array({0, "Not open yet."})}));
    tapRow(shown[1]);
    EXPECT_EQ(lastFloatingText(g.tc), "Not open yet.");
    // A null pointer shows that the dialog was not even created, which says more than its being
    // hidden.
    EXPECT_EQ(dialogs().findDialog<game::Activity32>(), nullptr);
    server.replyOnly("checkActOpen2", json::array({1, json::array({1})}));
    tapRow(shown[1]);
    ASSERT_TRUE(dialogs().findDialog<game::Activity32>());
    EXPECT_TRUE(dialogs().findDialog<game::Activity32>()->isShown());
    dialogs().findDialog<game::Activity32>()->close();
}

// Two kinds of banner that open no dialog. 10099 maps to the name Activity99, so the server is
// asked and only then is the dialog found missing. 9001 and 1500 map to no name, so nothing is
// asked and the banner's timenote, if it has one, is shown.
TEST_F(Board, AnIdOfNoDialogOpensNothingAndInformationalBannersShowTheirText) {
    showEvents(json::array({{{"said", 10099}, {"imgs", "10_13"}},
                            {{"said", 9001}, {"imgs", "09_01"}, {"timenote", "Double drops all weekend."}}}));
    auto shown = rows("scv_list");
    ASSERT_EQ(shown.size(), 2u);
    auto& server = g.tc.server();
    server.reply("checkActOpen2", json::array({1, json::array({1})}));
    tapRow(shown[0]);
    EXPECT_EQ(server.received("checkActOpen2").size(), 1u);
    EXPECT_TRUE(g.tc.logged("event dialog Activity99 is not in this client"));
    // The whole list is compared, so a half-opened dialog would show up here as well.
    EXPECT_EQ(dialogs().getVisibleDialogs(), std::vector<std::string>{"ActivityList"});

    tapRow(shown[1]);
    EXPECT_EQ(lastFloatingText(g.tc), "Double drops all weekend.");
    // This banner has no timenote, and the tap must not bring up an empty message.
    showEvents(json::array({{{"said", 1500}, {"imgs", "09_01"}}}));
    // Clears the text left by the banner before, which would otherwise be counted below.
    g.client().messageManager().purgeMessages();
    tapRow(rows("scv_list").at(0));
    // Still the single request made for 10099.
    EXPECT_EQ(server.received("checkActOpen2").size(), 1u) << "informational banners ask nothing";
    EXPECT_TRUE(floatingTexts(g.tc).empty());
    EXPECT_EQ(dialogs().getVisibleDialogs(), std::vector<std::string>{"ActivityList"});
}

TEST_F(Board, ARefusedListShowsTheServersTextAndEachReplyFillsItsOwnTab) {
    // Holding the events reply lets the player change tabs while it is on its way. The late answer
    // then has to go to the list it was asked for, not to the one on screen.
    g.tc.server().hold("getGiftActivity");
    auto& b = dialogs().showDialog<game::ActivityList>(std::string("act"));
    g.tc.server().reply("getGiftActivity2", json::array({1, json::array({0, "No special events."})}));
    g.tc.tap("btn_special");
    g.tc.frame();
    EXPECT_EQ(lastFloatingText(g.tc), "No special events.");
    EXPECT_TRUE(rows("special_list").empty());
    // Set before the release, so that the held request is answered with this list.
    g.tc.server().reply("getGiftActivity", json::array({1, json::array({1, json::array({{{"said", 10032}, {"imgs", "10_32"}}})})}));
    g.tc.server().release("getGiftActivity");
    g.tc.frame();
    EXPECT_EQ(rows("scv_list").size(), 1u) << "the events reply fills the events list while the special tab shows";
    EXPECT_TRUE(b.ui.listView("special_list")->isVisible());
}

// Tests both sides of the limit: 1499 is turned away with a message, and 1500 goes through. The
// list is empty because the entry button does not depend on it.
TEST_F(Board, TheTeamBattleNeedsFifteenHundredPower) {
    showEvents(json::array());
    auto& user = g.client().user();
    user.zhanli = 1499;
    g.tc.tap("btn_pvm");
    EXPECT_EQ(lastFloatingText(g.tc), "1,500+ Power is required.");
    EXPECT_NE(g.client().gameUI().getCurUIName(), "gvgUI");
    user.zhanli = 1500;
    g.tc.tap("btn_pvm");
    g.tc.frame();
    EXPECT_EQ(g.client().gameUI().getCurUIName(), "gvgUI");
    // Entering the battle screen also closes the board.
    EXPECT_FALSE(board().isShown());
}

// An event dialog as the later events build them, to drive the shared form.
struct SampleEvent : game::EventDialogOf<"SampleEvent", "res/ui/activity51.json"> {
    using EventDialogOf::EventDialogOf;
    using EventDialog::bookRewards;
    using EventDialog::everySecond;
    using EventDialog::spendGems;
};

// Covers what the event dialogs share for rewards and gems. Rewards go straight into the bag,
// while gems are spent in steps: the balance is checked, the player is asked, the server is asked,
// and only its approval lowers the balance.
TEST_F(Board, TheEventFormBooksRewardsAndGemsOnTheServersWord) {
    auto& cfg = g.client().configData();
    cfg.cfg_item[21].name = "Bronze Key";
    cfg.cfg_item[21].itemid = 21;
    auto& user = g.client().user();
    // Starting from 1 shows that a reward is added, not set: 1 + 3 gives 4.
    user.userItems[21] = 1;
    auto& event = dialogs().showDialog<SampleEvent>();

    game::RewardEntry keys, unknown;
    keys.itemid = 21;
    keys.count = 3;
    unknown.itemid = 777777;
    unknown.count = 1;
    // One item is known and one is not. The unknown one is logged and passed over without stopping
    // the known one, and the message names only what was booked.
    event.bookRewards({keys, unknown});
    EXPECT_EQ(user.userItems[21], 4);
    EXPECT_EQ(lastFloatingText(g.tc), "You got: Bronze Key*3");
    EXPECT_TRUE(g.tc.logged("reward item 777777 is not in the item table, skipped"));

    // Ten gems short of the price of 50, so neither the question nor the request may go out.
    user.ug = 40;
    event.spendGems(50, "buyAct", json::array({1}), [](const json&) {});
    EXPECT_EQ(lastFloatingText(g.tc), "Not enough Gems!");
    EXPECT_TRUE(g.tc.server().received("buyAct").empty());

    user.ug = 100;
    bool done = false;
    g.tc.server().reply("buyAct", json::array({1, json::array({0, "Sold out."})}));
    // The refusal arrives after the player has agreed, so the gems must still be untouched at that
    // point.
    event.spendGems(50, "buyAct", json::array({1}), [&](const json&) { done = true; });
    EXPECT_EQ(alertText(g.tc), "It costs 50 gems, sure to continue?");
    g.tc.tap("btn_yes");
    g.tc.frame();
    EXPECT_EQ(lastFloatingText(g.tc), "Sold out.");
    EXPECT_EQ(user.ug, 100) << "a refusal books nothing";
    g.tc.server().replyOnly("buyAct", json::array({1, json::array({1})}));
    // The same purchase with an approving server. The reply carries no balance, so the 50 left of
    // 100 is worked out by the client.
    event.spendGems(50, "buyAct", json::array({1}), [&](const json&) { done = true; });
    g.tc.tap("btn_yes");
    g.tc.frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(user.ug, 50);
    EXPECT_EQ(lastFloatingText(g.tc), "Gem - 50");
}

// One everySecond call has to last through closing and reopening: it stands still while the dialog
// is closed and goes on afterwards without being set again.
TEST_F(Board, TheEventFormsCountdownPausesWhileTheDialogIsClosed) {
    auto& event = dialogs().showDialog<SampleEvent>();
    int ticks = 0;
    event.everySecond([&] { ++ticks; });
    // The extra 0.05 seconds put the third tick clearly inside the span, so rounding of frame
    // times cannot lose it.
    g.tc.advance(3.05);
    EXPECT_EQ(ticks, 3);
    event.close();
    g.tc.advance(5);
    EXPECT_EQ(ticks, 3);
    // Showing the dialog again resumes the count at 3. The five closed seconds are not made up
    // for, so a little over one second gives exactly 4.
    dialogs().showDialog<SampleEvent>();
    g.tc.advance(1.05);
    EXPECT_EQ(ticks, 4);
}

}  // namespace
