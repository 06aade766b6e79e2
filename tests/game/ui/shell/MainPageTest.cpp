// The main page as the player sees it: the counters and experience bar, the
// server clock, the win rate, the gates of its buttons, the badges of the
// after-entry requests, the gains of a fight, and the row of active buffs
// with its dialog.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/UI/AbyssUI.h"
#include "src/UI/ClubMember.h"
#include "src/UI/ClubUI.h"
#include "src/UI/Dialog/Buff.h"
#include "src/UI/Dialog/Guide.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MainUI.h"
#include "src/UI/Map.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"
#include "tests/support/Fixtures.h"

using namespace testing_support;
using json = nlohmann::json;

namespace {

// 2026-01-01 23:05:09 UTC.
constexpr double kLateEvening = 1767225600.0 + 23 * 3600 + 5 * 60 + 9;

// The client is a member, so it is fully built before the constructor body advances its clock,
// although it is declared further down.
struct MainPage : ::testing::Test {
    // Past the after-entry requests, so that only the test's own are in flight.
    MainPage() { g.tc.advance(1); }
    InGame g;
    game::MainUI& page() { return *g.client().gameUI().mainUI(); }
    game::User& user() { return g.client().user(); }
    // Buff end times are compared with the server's time, so tests add their offsets to this value
    // and not to the device time.
    double now() { return game::serverNow(g.client()); }
    // Taps the page's own widget (the bottom bar has a button of the same name).
    void tapPage(const std::string& name) {
        auto w = page().ui.widget(name);
        engine::Size s = w->getContentSize();
        // tapAt takes a point in world coordinates, so the widget's own centre is converted first.
        g.tc.tapAt(w->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    std::vector<std::string> messages() { return floatingTexts(g.tc); }
    // The count runs from the start of the client and includes the entry requests. Tests compare
    // it with an earlier reading and not with a fixed number.
    std::size_t sent(const std::string& func) { return g.tc.server().received(func).size(); }
    std::string label(const std::string& name) { return page().ui.label(name)->getString(); }
    // bpvalue is the key of the property row that supplies the bonus name, and a bvalue of 1550 is
    // displayed as 15%. endts is a point in server time, in seconds.
    json buff(const std::string& name, double endts, const std::string& imgs = "res/buff/1.png") {
        return {{"name", name}, {"bpvalue", 14}, {"bvalue", 1550}, {"num", 1}, {"imgs", imgs}, {"endts", endts}};
    }
    // The widget names count from 1, so the entry at index 0 belongs to img_buff1.
    std::vector<bool> slotsShown() {
        std::vector<bool> out;
        for (int n = 1; n <= game::MainUI::kBuffSlots; ++n)
            out.push_back(page().ui.widget("img_buff" + std::to_string(n))->isVisible());
        return out;
    }
    // The manager can still return a dialog after it was closed, so a hidden one is reported as
    // null too.
    game::Buff* buffDialog() {
        auto* d = g.client().dialogManager().findDialog<game::Buff>();
        return d && d->isShown() ? d : nullptr;
    }
};

TEST_F(MainPage, CountersExperienceBarAndManorButtonFollowThePlayer) {
    struct Case {
        long long level;
        double exp, min, max;
        float percent;
        bool manor;
    };
    // The bar shows (exp - min) / (max - min) as a whole percentage with the fraction cut: 999 of
    // 1000 is 99.9 and gives 99. The levels 39 and 40 sit on either side of the manor's limit.
    const Case cases[] = {{1, 250, 0, 500, 50, false},
                          {39, 1999, 1000, 2000, 99, false},
                          {40, 1000, 1000, 1000, 100, true},  // equal bounds: full, no division by zero
                          {80, 0, 0, 0, 100, true}};
    for (const Case& c : cases) {
        auto& u = user();
        u.ulv = c.level;
        u.uexp = c.exp;
        u.ulvExpMin = c.min;
        u.ulvExpMax = c.max;
        u.ucoin = 12345;
        // The fraction checks that the counter cuts and does not round: 77.9 appears as 77.
        u.ug = 77.9;
        u.vip = 3;
        u.uname = "Tester";
        // The assignments above only change the record; this call copies it into the widgets.
        page().refreshUinfoDisplay();
        EXPECT_EQ(page().ui.loadingBar("expbar")->getPercent(), c.percent) << c.level;
        EXPECT_EQ(page().ui.widget("btn_manor")->isVisible(), c.manor) << c.level;
        // The two buttons take turns: below level 40 btn_ronglian is visible, and from 40 on
        // btn_manor is.
        EXPECT_EQ(page().ui.widget("btn_ronglian")->isVisible(), !c.manor) << c.level;
        EXPECT_EQ(label("lbl_lv"), "Level: " + std::to_string(c.level));
    }
    EXPECT_EQ(label("lbm_coin"), "12345");
    EXPECT_EQ(label("lbm_zuanshi"), "77");
    EXPECT_EQ(label("bmf_vip"), "V3");
    EXPECT_EQ(label("lbl_username"), "Tester");
    // A gold gain booked locally shows at once.
    g.client().gameUI().addUserCoin(5);
    EXPECT_EQ(label("lbm_coin"), "12350");
}

TEST_F(MainPage, ServerClockWrapsAroundMidnightInTheServersZone) {
    struct Case {
        long long utcOfDay;
        double zone;
        const char* text;
    };
    // The zone is added to the time of day and the result wrapped into one day. 23:05:09 plus 8
    // hours is 31:05:09 and becomes 7:05:09; 1:30 minus 5 hours is -3:30 and becomes 20:30. The
    // hour has no leading zero.
    const Case cases[] = {{23 * 3600 + 5 * 60 + 9, 8, "Server Time: 7:05:09"},
                          {15 * 3600 + 59 * 60 + 59, 8, "Server Time: 23:59:59"},
                          {16 * 3600, 8, "Server Time: 0:00:00"},
                          {3600 + 30 * 60, -5, "Server Time: 20:30:00"},
                          {0, 0, "Server Time: 0:00:00"}};
    // The base is a midnight in UTC, so utcOfDay is the plain time of day and the -5 case reaches
    // back into the day before.
    for (const Case& c : cases)
        EXPECT_EQ(game::MainUI::serverTimeText(1767225600LL + c.utcOfDay, c.zone), c.text) << c.utcOfDay;

    // The page's clock: device time minus the offset, every second.
    g.tc.clock().setWallTime(kLateEvening + 100);
    // The device clock was set 100 seconds ahead. Taking this offset away gives 23:05:09 UTC
    // again, which zone 8 shows as 7:05:09.
    g.client().session().timeDiff = 100;
    g.client().session().serverTimeZone = 8;
    page().refreshTime();
    EXPECT_EQ(label("lbl_time"), "Server Time: 7:05:09");
    // Emptied so that the text checked next can only come from the page's own timer.
    page().ui.label("lbl_time")->setString("");
    g.tc.advance(1);
    // The seconds are left open because the exact moment of the tick within the advanced second is
    // not part of the rule.
    EXPECT_TRUE(label("lbl_time").starts_with("Server Time: 7:05:")) << label("lbl_time");
}

TEST_F(MainPage, WinRateTurnsGreenOnARiseRedOnAFallWhiteWhenRepeated) {
    // The label shows a map name and not an id, so the id set below needs a row in the
    // configuration.
    g.client().configData().cfg_map[3] = game::MapRow{.mid = 3, .mname = "Wolf Den"};
    g.client().map().mapid = 3;
    struct Step {
        double rate;
        engine::Color3B colour;
    };
    // The order matters, as a step is judged against the one before it: 60.7 is above 50 and turns
    // green, 40 is below 60.7 and turns red, and the second 40 equals the first and turns white.
    const Step steps[] = {{50, game::UICommon::White},
                          {60.7, game::UICommon::Green},
                          {40, game::UICommon::Red},
                          {40, game::UICommon::White}};
    auto rate = page().ui.label("lbl_rate");
    for (const Step& s : steps) {
        page().setBattleRate(s.rate);
        // The text colour carries an alpha value that the palette colours lack, so only red, green
        // and blue are compared.
        engine::Color4B c = rate->getTextColor();
        EXPECT_EQ((engine::Color3B{c.r, c.g, c.b}), s.colour) << s.rate;
    }
    EXPECT_EQ(rate->getString(), "Win: 40%");
    // Nothing but setBattleRate ran after the map id was set, so that call writes the map label as
    // well as the rate.
    EXPECT_EQ(label("lbl_map"), "Map: Wolf Den");
}

// Stands outside the fixture because each case needs a client of its own: a screen, request or
// message left by one tap would falsify the next.
TEST(MainPageGates, RefuseWithTheirMessageAndSendNothing) {
    struct Case {
        const char* button;
        long long level;
        double power;
        const char* func;     // the request the tap sends, or null
        json reply;           // its reply
        const char* refusal;  // the floating message, or null
        const char* screen;   // the screen shown after, or null
    };
    // A reply is wrapped in an outer array whose second item holds a result code and its data.
    // Code 1 lets the tower open, while code 0 comes with a text to show.
    const json open = json::array({1, json::array({1, json::object({{"open", 1}})})});
    const json abyss = json::array({1, json::array({1, json::object({{"floor", 4}})})});
    // For the guild request the code picks the screen: 2 brings a list of guilds for clubUI, and 1
    // brings the player's own guild for clubMember.
    const json noGuild = json::array({1, json::array({2, json::array({json::object()}), 0, 7})});
    const json inGuild =
        json::array({1, json::array({1, json::object({{"signleft", 1}}), json::object({{"cid", 5}}), 3})});
    // Most rows come in pairs around a limit, such as power 999 and 1000 or level 11 and 12. The
    // tower differs from the other gates: at level 39 its request is still sent, and the refusal
    // appears although the reply says open. The btn_pk row with code 2 sends its request but ends
    // without a message or a screen.
    const Case cases[] = {
        {"btn_pk", 90, 999, nullptr, nullptr, "1000+ Power is required.", nullptr},
        {"btn_pk", 90, 1000, "getPvpNew", json::array({1, json::array({2, "Closed"})}), nullptr, nullptr},
        {"btn_sky", 39, 5000, "getSysPvtOpen", open, "Unlocks at Lv.40", nullptr},
        {"btn_sky", 40, 5000, "getSysPvtOpen", open, nullptr, "SkyTower"},
        {"btn_sky", 60, 5000, "getSysPvtOpen", json::array({1, json::array({0, "The tower opens at noon."})}),
         "The tower opens at noon.", nullptr},
        {"btn_grp", 49, 5000, nullptr, nullptr, "Unlocks at Lv50", nullptr},
        {"btn_grp", 50, 5000, "getMyPvaInfo", abyss, nullptr, "AbyssUI"},
        {"btn_union", 11, 5000, nullptr, nullptr, "Unlocks at Lv.12", nullptr},
        {"btn_union", 12, 5000, "getMyClub", noGuild, nullptr, "clubUI"},
        {"btn_union", 12, 5000, "getMyClub", inGuild, nullptr, "clubMember"},
        {"btn_manor", 40, 5000, "getMyBuildInfo", json::array({1, json::array({1, json::object({{"build1", 1}})})}),
         nullptr, "Manor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at level " + std::to_string(c.level));
        InGame fresh;
        auto& u = fresh.client().user();
        u.ulv = c.level;
        u.zhanli = c.power;
        u.guide["build1"] = 1;  // the manor's tip was read: its button leads on
        auto& game = fresh.client().gameUI();
        game.mainUI()->refreshUinfoDisplay();
        fresh.tc.advance(1);  // the after-entry requests go out and are answered
        // Taken after the entry requests were answered, so index before in the later list is the
        // first request caused by the tap.
        const std::size_t before = fresh.tc.server().received().size();
        if (c.func) fresh.tc.server().replyOnly(c.func, c.reply);
        // Entry replies may have left floating messages. They are cleared here so that the list
        // checked below holds just what the tap produced.
        fresh.client().messageManager().purgeMessages();

        auto w = game.mainUI()->ui.widget(c.button);
        engine::Size s = w->getContentSize();
        fresh.tc.tapAt(w->convertToWorldSpace({s.width / 2, s.height / 2}));
        // Gives the client a frame to handle the reply before the results are read.
        fresh.tc.frame();

        const auto received = fresh.tc.server().received();
        // The screen a tap opens may ask for more of its own afterwards.
        if (c.func) {
            // Also guards the index on the next line, which would run past the end if the tap had
            // sent nothing.
            ASSERT_GE(received.size() - before, 1u);
            EXPECT_EQ(received[before].func, c.func);
        } else {
            // The streamed text is evaluated only when the check fails, and then there is a last
            // request to name.
            ASSERT_EQ(received.size() - before, 0u) << received.back().func;
        }
        EXPECT_EQ(floatingTexts(fresh.tc), c.refusal ? std::vector<std::string>{c.refusal} : std::vector<std::string>{});
        // A case without a screen expects the main page to be still the current one.
        EXPECT_EQ(game.getCurUIName(), c.screen ? c.screen : "mainUI");
    }
}

TEST_F(MainPage, AFreshManorMarkerShowsOnlyTheTutorialOnTheFirstTap) {
    user().ulv = 40;
    // A guide value of 0 means that its tip has not been seen yet, which lets the marker be set on
    // the button.
    user().guide["build1"] = 0;
    page().refreshUinfoDisplay();
    page().setGuideIcon("build1");
    ASSERT_TRUE(page().checkGuideIcon("build2")) << "the three manor guides share the button";
    tapPage("btn_manor");
    EXPECT_EQ(g.client().gameUI().getCurUIName(), "mainUI");
    // The first tap used up the marker, so the second tap further down goes to the manor.
    EXPECT_FALSE(page().checkGuideIcon("build1"));
    EXPECT_NE(g.client().dialogManager().findDialog<game::Guide>(), nullptr) << "the tip opens instead";
    // The tip is closed first so that the second tap meets the page and not an open dialog.
    g.client().dialogManager().closeAllDialog();
    tapPage("btn_manor");
    EXPECT_EQ(g.client().gameUI().getCurUIName(), "Manor");
}

TEST_F(MainPage, GuildAndAbyssRepliesAreHandedToTheirScreens) {
    user().ulv = 60;
    user().zhanli = 4321;
    g.tc.advance(1);
    // Code 2 is followed by the guild list and two numbers. The list reaches the screen as clubs,
    // and the last number, 7, as defaultGid.
    g.tc.server().replyOnly("getMyClub",
                            json::array({1, json::array({2, json::array({json::object({{"cid", 9}})}), 0, 7})}));
    tapPage("btn_union");
    // The request carries the player's power, set to 4321 above, as its single parameter.
    EXPECT_EQ(g.tc.server().received("getMyClub").back().param, json::array({4321}));
    auto* clubs = g.client().gameUI().findScreen<game::ClubUI>();
    ASSERT_TRUE(clubs);
    EXPECT_EQ(clubs->defaultGid, 7);
    EXPECT_EQ(clubs->clubs.size(), 1u);

    // The guild screen is now the current one, so the main page has to come back before its next
    // button can be tapped.
    g.client().gameUI().switchTo("mainUI");
    g.tc.server().replyOnly("getMyPvaInfo", json::array({1, json::array({1, json::object({{"floor", 4}})})}));
    tapPage("btn_grp");
    // The screen receives the object behind the result code, without the code or the outer array.
    EXPECT_EQ(g.client().gameUI().findScreen<game::AbyssUI>()->abyssInfo, json::object({{"floor", 4}}));
}

TEST_F(MainPage, AfterEntryRequestsSetTheBadges) {
    auto& s = g.tc.server();
    // The two numbers after the gift list are stored on the player: 2 as paygift and 1 as
    // mooncard.
    s.replyOnly("getGiftInfoNew",
                json::array({1, json::array({1, json::array({json::object({{"stat", 0}}), json::object({{"stat", 1}})}),
                                             2, 1})}));
    // The guild id arrives as a string here and must end up as the number 12. A signleft of -1
    // turns on the badge for a missing sign-in.
    s.replyOnly("getMyClub", json::array({1, json::array({1, json::object({{"signleft", -1}}),
                                                          json::object({{"cid", "12"}, {"cname", "Ravens"}})})}));
    s.replyOnly("friendReqlist", json::array({1, json::array({1, json::array({json::object({{"uid", 7}})})})}));
    s.replyOnly("getUserBuff", json::array({1, json::array({1, json::array()})}));
    page().showImg();
    // Leaves time for the requests started by showImg to go out and be answered.
    g.tc.advance(0.6);
    EXPECT_TRUE(page().ui.widget("img_new_gift")->isVisible());
    EXPECT_TRUE(page().ui.widget("img_unsign")->isVisible());
    EXPECT_TRUE(page().ui.widget("img_new_more")->isVisible());
    EXPECT_EQ(user().paygift, 2);
    EXPECT_EQ(user().mooncard, 1);
    EXPECT_EQ(user().cid, 12);
    EXPECT_EQ(user().cname, "Ravens");

    // Refusals hide them; the gift refusal's text is shown.
    s.replyOnly("getGiftInfoNew", json::array({1, json::array({0, "Gifts are closed."})}));
    s.replyOnly("getMyClub", json::array({1, json::array({0, "No guild."})}));
    s.replyOnly("friendReqlist", json::array({1, json::array({1, json::array()})}));
    g.client().messageManager().purgeMessages();
    page().showImg();
    g.tc.advance(0.6);
    EXPECT_FALSE(page().ui.widget("img_new_gift")->isVisible());
    EXPECT_FALSE(page().ui.widget("img_unsign")->isVisible());
    EXPECT_FALSE(page().ui.widget("img_new_more")->isVisible());
    // The refused guild request also clears the id of 12 stored by the first round.
    EXPECT_EQ(user().cid, 0);
    // Just one text is expected: the guild request was refused too, but its message is not shown.
    EXPECT_EQ(messages(), std::vector<std::string>{"Gifts are closed."});

    // A record copy shows the gift badge while guide grow is unseen and hides nothing.
    auto gift = page().ui.widget("img_new_gift");
    // The refusal above left the badge hidden. A guide value of 1 keeps it so, 0 shows it, and
    // going back to 1 does not take it away again.
    user().guide["grow"] = 1;
    page().refreshUinfoDisplay();
    EXPECT_FALSE(gift->isVisible());
    user().guide["grow"] = 0;
    page().refreshUinfoDisplay();
    EXPECT_TRUE(gift->isVisible());
    user().guide["grow"] = 1;
    page().refreshUinfoDisplay();
    EXPECT_TRUE(gift->isVisible());
    // Marking the guide hides the badge here, since grow stands at 1 and counts as seen.
    page().setGuideIcon("grow");
    EXPECT_FALSE(gift->isVisible());
}

TEST_F(MainPage, FightGainsRiseOnlyWhileThePageIsShown) {
    // Gain texts are direct children of the running scene, next to the scene's other nodes, so
    // they are picked out by how they begin.
    auto texts = [this] {
        std::vector<std::string> out;
        for (const auto& child : g.tc.engine().director().getRunningScene()->getChildren())
            if (auto t = plainText(child); t.starts_with("Gold+") || t.starts_with("Exp+")) out.push_back(t);
        return out;
    };
    auto& game = g.client().gameUI();
    game.switchTo("bagUI");
    page().battleFinish(120, 45);
    // The wait is longer than the half second after which the experience text follows, so a late
    // text would be caught too.
    g.tc.advance(0.6);
    EXPECT_TRUE(texts().empty());

    game.switchTo("mainUI");
    // The fraction is cut for display: 120.9 rises as 120. The gains of the earlier call are not
    // made up for when the page returns.
    page().battleFinish(120.9, 45);
    g.tc.frame();
    EXPECT_EQ(texts(), std::vector<std::string>{"Gold+120"});
    // The experience text comes half a second after the gold text, which is still in the scene at
    // that time.
    g.tc.advance(0.5);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Gold+120", "Exp+45"}));
}

TEST_F(MainPage, SixIconsOfTheEarliestBuffsAndTheDialogListsThemAll) {
    // Row 14 matches the bpvalue of the records made by buff(), so this name appears in the rows
    // of the dialog.
    g.client().configData().cfg_equip_prop[14].name = "DMG Bonus";
    const double t = now();
    json list = json::array();
    // The records go in with the last to end first, so finding Buff 1 at the front later proves
    // that the page sorts them by end time.
    for (int i = 7; i >= 1; --i) list.push_back(buff("Buff " + std::to_string(i), t + 600 * i));
    list[0]["num"] = 2;  // "Buff 7", the last to end, is a set bonus
    // Index 6 is Buff 1, which moves to the first slot once sorted, so its replacement picture is
    // looked for in img_1.
    list[6]["imgs"] = "res/../secret.png";
    g.tc.server().replyOnly("getUserBuff", json::array({1, json::array({1, list})}));
    page().showBuff();
    g.tc.frame();
    // Seven buffs meet six slots: the row stays full, and the seventh is found only in the dialog.
    EXPECT_EQ(slotsShown(), std::vector<bool>(6, true));
    EXPECT_EQ(page().buffList->front().name, "Buff 1");
    EXPECT_EQ(page().ui.image("img_2")->getTexturePath(), "res/buff/1.png");
    EXPECT_EQ(page().ui.image("img_1")->getTexturePath(), "res/buff/0.png") << "a path climbing out of res/";

    tapPage("pnl_buff");
    auto* dialog = buffDialog();
    ASSERT_TRUE(dialog);
    auto rows = dialog->ui.listView("buff_list")->getItems();
    ASSERT_EQ(rows.size(), 7u);
    // The rows repeat the same widget names, so each is wrapped on its own to keep a lookup inside
    // it.
    game::UiDelegate first(rows[0]), last(rows[6]);
    EXPECT_EQ(plainText(first.find("pnl_info")), "Buff 1-DMG Bonus+15%");
    // Buff 1 ends 600 seconds from now, shown as 10M. Buff 7 ends after 4200 seconds, shown as 1H
    // 10M, and its num of 2 adds the (Set) prefix.
    EXPECT_EQ(first.label("lbl_time")->getString(), "Left Time:10M ");
    EXPECT_EQ(plainText(last.find("pnl_info")), "(Set)Buff 7-DMG Bonus+15%");
    EXPECT_EQ(last.label("lbl_time")->getString(), "Left Time:1H 10M ");

    // Fewer buffs hide the slots beyond them; an empty list opens an empty dialog.
    g.tc.server().replyOnly("getUserBuff", json::array({1, json::array({1, json::array({buff("One", t + 60)})})}));
    page().showBuff();
    g.tc.frame();
    EXPECT_EQ(slotsShown(), (std::vector<bool>{true, false, false, false, false, false}));
    g.tc.server().replyOnly("getUserBuff", json::array({1, json::array({1, json::array()})}));
    page().showBuff();
    g.tc.frame();
    // The dialog opened by the first tap is still up; it has to go before a new tap can show that
    // an empty list opens one too.
    g.tc.tap("btn_close");
    ASSERT_FALSE(buffDialog());
    tapPage("pnl_buff");
    ASSERT_TRUE(buffDialog());
    EXPECT_TRUE(buffDialog()->ui.listView("buff_list")->getItems().empty());
}

TEST_F(MainPage, AnEndedBuffIsAskedForAgainWithOneRequestInFlight) {
    const double t = now();
    auto& s = g.tc.server();
    s.replyOnly("getUserBuff",
                json::array({1, json::array({1, json::array({buff("Old", t + 2), buff("Long", t + 9000)})})}));
    page().showBuff();
    g.tc.frame();
    // Read after the first list has arrived, so the later counts contain just the requests caused
    // by the ended buff.
    const std::size_t first = sent("getUserBuff");

    // It ends; the clock asks once. A tap meanwhile waits for the fresh list.
    s.hold("getUserBuff");
    // Old ends after 2 seconds, so this passes its end and gives the clock time to notice. A held
    // request still counts as received; only its answer waits.
    g.tc.advance(2.5);
    EXPECT_EQ(sent("getUserBuff"), first + 1);
    tapPage("pnl_buff");
    EXPECT_FALSE(buffDialog());
    // The tap is remembered in this flag and not lost: the dialog opens when the awaited list
    // arrives.
    EXPECT_TRUE(page().openDialog);
    // However slow the server, no second request while one is awaited.
    g.tc.advance(5);
    EXPECT_EQ(sent("getUserBuff"), first + 1);

    // The new answer is put in place before the release, so the waiting request gets the list
    // without the ended buff.
    s.replyOnly("getUserBuff", json::array({1, json::array({1, json::array({buff("Long", t + 9000)})})}));
    s.release("getUserBuff");
    g.tc.advance(1.5);
    // No second tap was made; the remembered one opened the dialog with the fresh list, and the
    // flag was cleared.
    ASSERT_TRUE(buffDialog());
    EXPECT_EQ(buffDialog()->buffs.size(), 1u);
    EXPECT_FALSE(page().openDialog);
    // The fresh list holds no ended buff: the clock is quiet again.
    const std::size_t settled = sent("getUserBuff");
    g.tc.advance(3);
    EXPECT_EQ(sent("getUserBuff"), settled);
}

TEST_F(MainPage, ARefusedOrBrokenBuffReplyKeepsTheRow) {
    const double t = now();
    auto& s = g.tc.server();
    s.replyOnly("getUserBuff", json::array({1, json::array({1, json::array({buff("Kept", t + 900)})})}));
    page().showBuff();
    g.tc.frame();
    // Three ways to bring no list: a refusal with a text, a string in the list's place, and a
    // success code with nothing after it.
    const json bad[] = {json::array({1, json::array({0, "Try again later."})}),
                        json::array({1, json::array({1, "not a list"})}), json::array({1, json::array({1})})};
    for (const json& reply : bad) {
        s.replyOnly("getUserBuff", reply);
        page().showBuff();
        g.tc.frame();
        // Must stop the test on failure, because the lines below read the list and its first
        // entry.
        ASSERT_TRUE(page().buffList) << reply.dump();
        ASSERT_EQ(page().buffList->size(), 1u) << reply.dump();
        EXPECT_EQ(page().buffList->front().name, "Kept");
        EXPECT_TRUE(page().ui.widget("img_buff1")->isVisible());
    }
    EXPECT_EQ(messages().front(), "Try again later.");
}

TEST(MainPageBuffRow, OpensNothingBeforeTheFirstListAndTheDialogClosesWithoutOne) {
    // The fixture is not used because its constructor lets the entry requests be answered; here
    // the buff request must be held before the clock moves.
    InGame g;
    g.tc.server().hold("getUserBuff");
    g.tc.advance(1);
    auto& page = *g.client().gameUI().mainUI();
    // An unset list means that no answer has come yet. It differs from an empty list, which does
    // open a dialog.
    ASSERT_FALSE(page.buffList);
    auto row = page.ui.widget("pnl_buff");
    g.tc.tapAt(row->convertToWorldSpace({10, 10}));
    auto& dialogs = g.client().dialogManager();
    EXPECT_FALSE(dialogs.findDialog<game::Buff>());
    // A tap before the first list is dropped, not remembered, unlike a tap made while a newer list
    // is awaited.
    EXPECT_FALSE(page.openDialog);

    // Showing with no list at all makes the dialog close itself during the show; the returned
    // reference can still be asked for its state.
    auto& dialog = dialogs.showDialog<game::Buff>(std::optional<std::vector<game::BuffRecord>>{});
    EXPECT_FALSE(dialog.isShown());
}

TEST(MainPageTall, RowsMoveDownByTheirShareOfTheExtraHeight) {
    InGame g(TestClientOptions{.winSize = {640, 1160}});
    auto& page = *g.client().gameUI().mainUI();
    // These are the top margins expected at height 1160. The top panel stays at the edge, and the
    // rows below it have moved down by different amounts.
    const std::pair<const char*, float> rows[] = {
        {"pnl_top", 0}, {"pnl_row1", 265}, {"pnl_row2", 540}, {"pnl_row3", 880}};
    for (auto [name, top] : rows) EXPECT_EQ(page.ui.widget(name)->getLayoutMargin().top, top) << name;
    // The page's root must cover the full window height, or the rows would be placed within a
    // shorter area.
    EXPECT_EQ(page.root()->getContentSize().height, 1160);
}

}  // namespace
