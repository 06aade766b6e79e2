// The world map as the player sees it: the rows of the maps reached, the
// change of farming map, the boss challenge with its tickets and purchases,
// the sweep of a beaten boss, and the popup after a boss fight.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "src/ConfigData.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Dialog/BossFall.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/Map.h"
#include "src/User.h"
#include "tests/game/battle/BattleTestUtil.h"
#include "tests/game/logic/LogicTestUtil.h"

namespace {

using json = nlohmann::json;
using logictest::floatingTexts;
using testing_support::alertText;
using testing_support::alertTitle;
using testing_support::InGame;
using testing_support::plainText;

// Holds a game with a small world of four maps. Tests set the player's progress through show(),
// touch a row through tapIn(), and then read the screen, the queued fight or the requests the
// server received.
struct MapTest : ::testing::Test {
    InGame g;
    // These references are bound to objects inside g, so g has to be declared before them: members
    // are initialised in the order of declaration.
    game::Map& map = g.client().map();
    game::User& user = g.client().user();

    void SetUp() override {
        auto& cfg = g.client().configData();
        // The shipped maps must go, because the summary counts the maps that are still locked:
        // with four maps and three reached it says 3/1.
        cfg.cfg_map.clear();
        // Four maps; the third starts a world.
        for (long long m = 1; m <= 4; ++m) {
            auto& row = cfg.cfg_map[m];
            row.mid = m;
            row.mname = "Map " + std::to_string(m);
            // Map 2 gets 20 here, and its row is later expected to read "Monster Lv.21", one above
            // this value.
            row.minlv = 10 * m;
            row.isFirst = m == 1 || m == 3;
        }
        for (auto [id, name] :
             {std::pair{3, "Essence"}, {11, "Boss Ticket"}, {21, "Bronze Key"}, {31, "Bronze Chest"}, {40, "Potion"}})
            cfg.cfg_item[id].name = name;
        // Gear in a reply names its kind by number, so this entry is what makes "[Lv10 Axe]"
        // appear in the reports.
        cfg.cfg_equip[7].ename = "Axe";
        cfg.cfg_equip[7].lv = 10;
        // The map screen asks for this on being shown. The reply repeats while nothing newer is
        // queued, so tests may show the screen as often as they like.
        g.tc.server().reply("getMapAllInfo", json::array({1, json::array({1})}));
    }
    // umid is the newest map reached, mapid the one being farmed, and pvb the boss challenges
    // left. They are set before the switch, since the rows are drawn from them. It does not set
    // needRefresh, so a test that needs the rows built anew has to do so itself.
    void show(long long umid, long long mapid, long long vip = 0, long long pvb = 3) {
        user.umid = umid;
        user.vip = vip;
        user.pvb = pvb;
        map.mapid = mapid;
        g.client().gameUI().switchTo("mapUI");
        settle();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) g.tc.frame();
    }
    // Counts from 1 like the map ids, so row 1 is item 0 of the list.
    engine::NodePtr row(long long i) { return map.itemlist()->getItem(static_cast<std::size_t>(i - 1)); }
    // Finds a widget by name inside one row and casts it. The result is null if the name is
    // missing or the widget is of another type, and the callers use it without a test.
    template <class T>
    std::shared_ptr<T> in(long long i, const char* name) {
        return std::dynamic_pointer_cast<T>(game::ui_(row(i), name));
    }
    std::string bossImage(long long i) { return in<engine::ui::Button>(i, "btn_pkBoss")->getNormalTexture(); }
    void tapIn(long long i, const char* name) {
        auto w = in<engine::ui::Widget>(i, name);
        // Scrolls the row into view before its position is taken, as a row outside the window
        // cannot be tapped and scrolling moves it. With four rows the steps are 0, 33.3, 66.7 and
        // 100 percent.
        map.itemlist()->jumpToPercentVertical(100.0f * static_cast<float>(i - 1) / 3);
        engine::Size s = w->getContentSize();
        g.tc.tapAt(w->convertToWorldSpace({s.width / 2, s.height / 2}));
        settle();
    }
    std::size_t sent(const std::string& func) { return g.tc.server().received(func).size(); }
    // Item 11 is the boss ticket named in SetUp; the count is written straight into the bag
    // without any request.
    void tickets(double n) { user.userItems[11] = n; }
};

TEST_F(MapTest, RowsFollowTheNewestMapTheFarmingMapAndTheVipLevel) {
    struct Case {
        long long umid, mapid, vip;
        std::size_t rows;
        std::string summary;
        // per row: marker, badge, height, boss button picture
        std::vector<std::tuple<bool, bool, float, std::string>> look;
    };
    const std::string challenge = "res/ui/button/btn_116.png", sweep = "res/ui/button/btn_164.png";
    // With one map reached, a second row is shown as a teaser. At VIP 1 the beaten maps offer a
    // sweep and the newest a challenge. The tall row of 215 belongs to the newest map when that
    // map starts a world: map 3 has it in the second case, and is short in the third, where map 4
    // is newest.
    const std::vector<Case> cases = {
        {1,
         1,
         0,
         2,
         "Maps unlocked:1/3 left. Boss Sweep unlocks atVIP1.",
         {{true, false, 215, challenge}, {false, false, 145, "res/map/map_102.jpg"}}},
        {3,
         2,
         1,
         3,
         "Maps unlocked:3/1 left. Boss Sweep unlocks atVIP1.",
         {{false, false, 145, sweep}, {true, false, 145, sweep}, {false, true, 215, challenge}}},
        // The last map is the newest: its row stays short (no world starts there); VIP 0 fights beaten bosses.
        {4,
         4,
         0,
         4,
         "Maps unlocked:4/0 left. Boss Sweep unlocks atVIP1.",
         {{false, false, 145, challenge},
          {false, false, 145, challenge},
          {false, false, 145, challenge},
          {true, false, 145, challenge}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("umid " + std::to_string(c.umid));
        // The cases share one map screen, so the list built for the case before has to be marked
        // as outdated.
        map.needRefresh = true;
        show(c.umid, c.mapid, c.vip);
        // The checks below index rows by this count, so a shorter list must end the test.
        ASSERT_EQ(map.itemlist()->getItems().size(), c.rows);
        EXPECT_EQ(plainText(map.report()), c.summary);
        for (long long i = 1; i <= static_cast<long long>(c.rows); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            auto [marker, badge, height, boss] = c.look[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(in<engine::ui::Widget>(i, "img_cur")->isVisible(), marker);
            EXPECT_EQ(in<engine::ui::Widget>(i, "img_new")->isVisible(), badge);
            EXPECT_EQ(row(i)->getContentSize().height, height);
            // The extra panel goes with the tall row: shown at height 215, hidden at 145.
            EXPECT_EQ(in<engine::ui::Widget>(i, "Panel_10")->isVisible(), height == 215);
            EXPECT_EQ(bossImage(i), boss);
            EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Layout>(row(i))->getBackGroundImage(),
                      marker ? "res/ui/images/img_139.png" : "res/ui/images/img_140.png");
            EXPECT_EQ(g.tc.text("lbl_left"), "3");
        }
    }
    // A world's first map cannot be fought for its team side.
    EXPECT_EQ(plainText(in<engine::ui::Widget>(3, "lb_mapType")), "Not available now.");
    EXPECT_FALSE(in<engine::ui::Widget>(3, "lb_award")->isVisible());
    // The list is still that of the last case, with four maps reached, so map 2 is an ordinary row
    // to compare with map 3, which starts a world.
    EXPECT_TRUE(in<engine::ui::Widget>(2, "lb_award")->isVisible());
    EXPECT_EQ(plainText(in<engine::ui::Widget>(2, "lbl_monsterLv")), "Monster Lv.21");
}

TEST_F(MapTest, TheNewPlayersTeaserTakesNoBossTapButItsPictureStillChangesTheMap) {
    // Only map 1 is reached, so row 2 is the teaser for the map to come.
    show(1, 1);
    EXPECT_EQ(in<engine::ui::ImageView>(2, "img_map")->getTexturePath(), "res/map/map_101.jpg");
    tapIn(2, "btn_pkBoss");
    EXPECT_EQ(g.client().gameUI().getCurUIName(), "mapUI") << "the teaser's boss does nothing";
    EXPECT_FALSE(g.client().battleUI().nextUserBattle);

    // The picture chooses the farming map although map 2 has not been reached; mapid changes
    // locally and the battle screen shows the new name.
    tapIn(2, "img_map");
    EXPECT_EQ(map.mapid, 2);
    EXPECT_EQ(g.client().gameUI().getCurUIName(), "battleUI");
    EXPECT_EQ(g.tc.text("lbl_map"), "Map 2");
    EXPECT_EQ(sent("pve"), 0u) << "nothing is sent: the next fight carries the map";

    g.client().gameUI().switchTo("mapUI");
    settle();
    // Map 2 is now farmed, so row 1 loses its marker.
    EXPECT_FALSE(in<engine::ui::Widget>(1, "img_cur")->isVisible());
    EXPECT_FALSE(in<engine::ui::Widget>(2, "img_cur")->isVisible()) << "the teaser shows no marker";
}

TEST_F(MapTest, ChoosingAnotherMapMovesTheMarkerAndTheCurrentOneOnlySwitches) {
    show(3, 3);
    // Leaves the newest map for an older one: mapid changes and the marker moves with it, though
    // the newest map reached is still 3.
    tapIn(1, "img_map");
    EXPECT_EQ(map.mapid, 1);
    EXPECT_TRUE(in<engine::ui::Widget>(1, "img_cur")->isVisible());
    EXPECT_FALSE(in<engine::ui::Widget>(3, "img_cur")->isVisible());
    EXPECT_TRUE(in<engine::ui::Widget>(3, "img_new")->isVisible()) << "the newest map keeps its badge";

    // Here the tapped map is already the farming map, so mapid and marker stay and the tap just
    // leads to the battle screen.
    show(3, 1);
    tapIn(1, "img_map");
    EXPECT_EQ(map.mapid, 1);
    EXPECT_EQ(g.client().gameUI().getCurUIName(), "battleUI");
    EXPECT_TRUE(in<engine::ui::Widget>(1, "img_cur")->isVisible());
}

TEST_F(MapTest, ABossIsQueuedOrSweptAndTicketsStandInForChallenges) {
    // afterward says what must follow once a prompt has been agreed to, or directly if there is
    // none. Map 3 is the newest in these cases and map 1 is a beaten one.
    struct Case {
        const char* what;
        long long vip, pvb, map;
        double tickets;
        bool useAgreed;
        std::string alert;      // the prompt or refusal ("" none)
        std::string afterward;  // "queue", "sweep" or "" (nothing more)
    };
    const std::vector<Case> cases = {
        {"a challenge left: the newest boss is queued", 0, 2, 3, 0, false, "", "queue"},
        {"at VIP 1 the newest boss is still fought", 1, 2, 3, 0, false, "", "queue"},
        {"at VIP 0 a beaten boss is fought, not swept", 0, 2, 1, 0, false, "", "queue"},
        {"at VIP 1 a beaten boss is swept", 1, 2, 1, 0, false, "", "sweep"},
        {"no challenge, no ticket", 0, 0, 3, 0, false, "Boss challenges used up!", ""},
        {"no challenge, no ticket, sweep", 1, 0, 1, 0, false, "Boss challenges used up!", ""},
        {"a ticket for the fight", 0, 0, 3, 2, true, "You have 2 Boss Ticket(s) left. Do you want to use one now?",
         "queue"},
        {"a ticket for the sweep", 1, 0, 1, 2, true, "You have 2 Boss Ticket(s) left. Do you want to use one now?",
         "sweep"},
    };
    g.tc.server().reply("useItem", json::array({1, json::array({1})}));
    // The sweep is refused on purpose: these cases check that it is asked for, and a refusal
    // leaves challenges and bag untouched for the next case.
    g.tc.server().reply("pvbQuick", json::array({1, json::array({0, "Busy"})}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one client, so a fight or prompt left by the case before would otherwise
        // be taken for a result of this one.
        g.client().battleUI().nextUserBattle.reset();
        g.client().alertManager().closeAlert();
        tickets(c.tickets);
        show(3, 2, c.vip, c.pvb);
        // The server's counts grow through the whole test, so each case compares with the totals
        // taken just before its tap.
        const std::size_t sweeps = sent("pvbQuick"), uses = sent("useItem");
        tapIn(c.map, "btn_pkBoss");
        settle();
        // With no alert open there is no text, and value_or turns that into the empty string the
        // table uses for "none".
        EXPECT_EQ(alertText(g.tc).value_or(""), c.alert);
        if (c.useAgreed) {
            EXPECT_EQ(alertTitle(g.tc), "Hint");
            EXPECT_EQ(g.tc.text("btn_yes"), " uses ");
            g.tc.tap("btn_yes");
            settle();
            ASSERT_EQ(sent("useItem"), uses + 1);
            EXPECT_EQ(g.tc.server().received("useItem").back().param, json::array({11}));
            // One ticket is used up, 2 to 1, and the bag is marked for a redraw.
            EXPECT_EQ(user.userItems[11], c.tickets - 1);
            EXPECT_TRUE(g.client().bagUI().needRefresh);
            EXPECT_NE(std::ranges::count(floatingTexts(g.tc), "Used"), 0);
        } else {
            EXPECT_EQ(sent("useItem"), uses);
        }
        auto& queued = g.client().battleUI().nextUserBattle;
        if (c.afterward == "queue") {
            ASSERT_TRUE(queued);
            EXPECT_EQ(queued->type, "pvb");
            EXPECT_EQ(queued->mapid, c.map);
            EXPECT_EQ(g.client().gameUI().getCurUIName(), "battleUI");
            // A used ticket adds one challenge, 0 to 1, before the fight is queued. Queuing takes
            // none away, so without a ticket the number stays as it was.
            EXPECT_EQ(user.pvb, c.useAgreed ? 1 : c.pvb) << "the battle end re-reads the challenges";
        } else {
            EXPECT_FALSE(queued);
        }
        EXPECT_EQ(sent("pvbQuick"), sweeps + (c.afterward == "sweep" ? 1 : 0));
        if (c.afterward == "sweep") {
            EXPECT_EQ(g.tc.server().received("pvbQuick").back().param, json::array({c.map}));
        }
    }
}

TEST_F(MapTest, RefusedTicketsPurchasesAndMapInfoChangeNothing) {
    g.tc.server().reply("useItem", json::array({1, json::array({0, "No ticket"})}));
    g.tc.server().reply("buyPvb", json::array({1, json::array({0, "Quota reached"})}));
    tickets(1);
    // No challenge is left but one ticket is, so the boss tap leads to the ticket prompt and the
    // purchase can be tried afterwards with the same state.
    show(3, 3, 0, 0);
    tapIn(3, "btn_pkBoss");
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(user.pvb, 0);
    EXPECT_EQ(user.userItems[11], 1);
    EXPECT_FALSE(g.client().battleUI().nextUserBattle);

    g.tc.tap("btn_buy");
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(user.pvb, 0);

    g.tc.server().reply("getMapAllInfo", json::array({1, json::array({0, "Map closed"})}));
    for (int i = 0; i < 2; ++i) {  // the reply queued before is answered first
        g.client().gameUI().switchTo("mapUI");
        settle();
    }
    // Read once at the end, when the three refusals have all been answered, so the messages must
    // still be there together.
    const auto toasts = floatingTexts(g.tc);
    for (const char* text : {"No ticket", "Quota reached", "Map closed"})
        EXPECT_NE(std::ranges::count(toasts, text), 0) << text;
    EXPECT_EQ(map.itemlist()->getItems().size(), 3u) << "the list stays as it was";
}

TEST_F(MapTest, PurchasesFollowThePriceLadderWithinTheVipQuota) {
    // Pairs of challenges already bought and the price of the next one, chosen at the edges of the
    // steps: 50 for the first, 100 after 1 or 2, 200 after 3 to 5, 400 after 6 to 9, and 800 from
    // 10 on.
    const std::vector<std::pair<long long, long long>> ladder = {{0, 50},  {1, 100}, {2, 100},  {3, 200}, {5, 200},
                                                                 {6, 400}, {9, 400}, {10, 800}, {25, 800}};
    auto& cfg = g.client().configData();
    cfg.cfg_vip[2].buypvb = 12;
    show(3, 3, 2, 0);
    // The prompt counts from the purchase about to be made. With 3 bought and a quota of 12 it
    // speaks of the 4th purchase, 200 gems and 9 more.
    for (auto [bought, price] : ladder) {
        SCOPED_TRACE(bought);
        user.pvbbuy = bought;
        g.tc.tap("btn_buy");
        EXPECT_EQ(alertTitle(g.tc), "Purchase Challenges");
        EXPECT_EQ(alertText(g.tc).value_or(""), "The " + std::to_string(bought + 1) +
                                                    " time to buy Boss Challenge costs " + std::to_string(price) +
                                                    " Gems. Are you sure?(You are VIP2. You can buy " +
                                                    std::to_string(12 - bought) + " more times. Reset at 06:00 a.m.)");
        // Closes the prompt without agreeing, so no request is sent and the next step opens a new
        // one.
        g.client().alertManager().closeAlert();
    }
    // The values in the reply are taken over as they are: the challenges go from 0 to 1 and the
    // purchases from 25 to 26, and the counter on the map screen follows.
    g.tc.server().reply("buyPvb", json::array({1, json::array({1, {{"pvb", 1}, {"pvbbuy", 26}}})}));
    g.tc.tap("btn_buy");
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(user.pvb, 1);
    EXPECT_EQ(user.pvbbuy, 26);
    EXPECT_EQ(g.tc.text("lbl_left"), "1");
}

TEST_F(MapTest, ASweepBooksAndReportsWhatItBrought) {
    auto& bag = g.client().bagUI();
    // Two keys, so that one is left after the chest; the starting gold and gems below let the sums
    // be told from the amounts brought.
    bag.addItem(21, 2);
    user.ucoin = 100;
    user.ug = 5;
    json gear = {{"eid", 901}, {"ceid", 7}, {"star", 3}};
    json log = battletest::fightLog(1);
    // By place in the log: 3 is experience, 4 gold, 5 the gear, 6 essence and 7 gems.
    log[3] = 12;
    log[4] = 30;
    // An entry starting with 1 is gear that is kept. One starting with 2 was sold: its second
    // number gives the colour, then come gold and essence. The last entry has essence 0, so the
    // report mentions its gold alone.
    log[5] = json::array({json::array({1, gear}), json::array({2, 1, 15, 4}), json::array({2, 0, 8, 0})});
    log[6] = 6;
    log[7] = 2;
    log.push_back(json::array({{{"itemid", 40}, {"count", 3}}}));
    log.push_back(9);  // medal exp: neither shown nor booked
    g.tc.server().reply(
        "pvbQuick", json::array({1, json::array({1, {{"log", log}, {"box", 31}, {"boxitem", 40}, {"boxcount", 2}}})}));
    // The next sweep finds a chest without its key.
    g.tc.server().reply("pvbQuick",
                        json::array({1, json::array({1, {{"log", battletest::fightLog(1)}, {"box", 31}}})}));
    // VIP 1 with map 3 as the newest makes the boss of map 1 a sweep. The two challenges pay for
    // the two sweeps.
    show(3, 3, 1, 2);
    tapIn(1, "btn_pkBoss");
    settle();
    EXPECT_EQ(alertTitle(g.tc), "Boss Sweep");
    EXPECT_EQ(alertText(g.tc).value_or(""),
              "Won！Exp+12,Gold+30,Esscence+6\nGem+2\nPotion+3\nYou got:[Lv10 Axe]\nSell Green Gear,You got: "
              "Gold*15.,You got: Essence*4\nSell White Gear,You got: Gold*8.,Discovered: Bronze Chest Use Bronze "
              "KeyYou got: Potion*2\n");
    // 100 and the 30 gold of the fight. The 15 and 8 from sold gear would have made it 153.
    EXPECT_EQ(user.ucoin, 130) << "sold gear's gold is only reported";
    EXPECT_EQ(user.ug, 7);
    EXPECT_EQ(user.seniorexp, 0);
    // The same holds for essence: the 6 of the fight is booked, the 4 from sold gear is not.
    EXPECT_EQ(bag.getItemCount(3), 6);
    // Three potions from the drops and two from the chest.
    EXPECT_EQ(bag.getItemCount(40), 5);
    EXPECT_EQ(bag.getItemCount(21), 1) << "the key opened the chest";
    EXPECT_TRUE(user.userEquips.count(901));
    EXPECT_EQ(user.pvb, 1);
    EXPECT_EQ(g.tc.text("lbl_left"), "1");

    // A chest without its key books nothing.
    g.client().alertManager().closeAlert();
    tapIn(1, "btn_pkBoss");
    settle();
    EXPECT_NE(alertText(g.tc).value_or("").find(", but no Bronze Key at hand. Be prepared next time.\n"),
              std::string::npos);
    // The key count is 1 here, so a reply without the chest's contents must neither use up that
    // key nor add potions.
    EXPECT_EQ(bag.getItemCount(21), 1);
    EXPECT_EQ(bag.getItemCount(40), 5);
}

struct BossPopup : battletest::BattleFixture {
    void SetUp() override {
        // The base has to come first: it sets up the game whose configuration is extended below.
        BattleFixture::SetUp();
        auto& cfg = g.client().configData();
        for (auto [id, name] : {std::pair{21, "Bronze Key"}, {31, "Bronze Chest"}, {40, "Potion"}})
            cfg.cfg_item[id].name = name;
        cfg.cfg_equip[7].ename = "Axe";
        cfg.cfg_equip[7].lv = 10;
    }
    // Null until the popup has been shown for the first time; after that it is found even while
    // hidden, so tests ask isShown() as well.
    game::BossFall* popup() { return g.client().dialogManager().findDialog<game::BossFall>(); }
    // Passes a boss fight's result to the battle screen as if the server had sent it, then waits a
    // second for the popup. The extra fields carry a chest and its contents.
    void finish(const json& log, json extra = json::object()) {
        b->BattleHandler(battletest::fightEnvelope(log, 0, "pvb", std::move(extra))[1]);
        tick();
    }
};

TEST_F(BossPopup, ShowsTheOutcomeForTwoAndAHalfSecondsAndTheBattleEndBooksOnce) {
    // The height is the sum of what is shown: 60 without text, 80 with the summary line, and 290
    // in the last case with its gear, sales and chest.
    struct Case {
        long long result;
        json drops;
        json extra;
        std::string title, text;
        float height;
    };
    json gear = {{"eid", 901}, {"ceid", 7}, {"star", 3}};
    const std::vector<Case> cases = {
        {0, json::array(), json::object(), "Failed", "", 60},
        {2, json::array(), json::object(), "Boss Retreated, Challege Failed", "", 60},
        {1, json::array(), json::object(), "You won in Boss Challenge", "Exp+10 Gold+20 Essence+3\n", 80},
        {1,
         json::array({json::array({1, gear}), json::array({2, 1, 15, 4}), json::array({2, 0, 5, 0})}),
         {{"box", 31}, {"boxitem", 40}, {"boxcount", 2}},
         "You won in Boss Challenge",
         "Exp+10 Gold+20 Essence+3\nYou got:[Lv10 Axe]\nSell Green Gear\nYou got: Gold*15.\nYou got: Essence*4\n"
         "Sell White Gear\nYou got: Gold*5.\nDiscovered: Bronze Chest Use Bronze KeyYou got: Potion*2\n",
         80 + 30 + 30 + 70 + 50 + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + " " + c.drops.dump());
        json log = battletest::fightLog(1, c.result);
        log[5] = c.drops;
        // The chest in the last case needs a key; without one the text would say that it could not
        // be opened.
        g.client().bagUI().addItem(21, 1);
        finish(log, c.extra);
        ASSERT_TRUE(popup());
        ASSERT_TRUE(popup()->isShown());
        EXPECT_EQ(g.tc.text("lbl_txt"), c.title);
        EXPECT_EQ(plainText(popup()->ui.find("pnl_txt")), c.text);
        EXPECT_GE(popup()->root()->getContentSize().height, c.height);
        EXPECT_EQ(popup()->root()->getContentSize().height, c.height) << "the lines fit the rows given them";
        // Checks both sides of the limit: still there after this second, gone after 1.6 more.
        g.tc.advance(1.0);
        EXPECT_TRUE(popup()->isShown());
        g.tc.advance(1.6);
        EXPECT_FALSE(popup()->isShown()) << "gone after 2.5 seconds";
    }
    auto& user = g.client().user();
    EXPECT_EQ(user.userEquips.count(901), 1u) << "the gear is in the bag once";

    // A tap on the popup closes it at once, whole for the next show.
    finish(battletest::fightLog(1, 0));
    // The same popup object is shown again later, so closing it early must leave it fully opaque,
    // or the next show would begin faded.
    g.tc.tap("Image_2");
    EXPECT_FALSE(popup()->isShown());
    EXPECT_EQ(popup()->root()->getOpacity(), 255);
}

}  // namespace
