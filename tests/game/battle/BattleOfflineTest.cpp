/*
 * Checks the report shown for fights that ran without a replay, both quick combat and time spent
 * offline. Each test adjusts a basic record and passes it to show, which opens the dialog and at
 * the same time books the gains on the user and the bag. The text, the colours of its runs and the
 * new balances are then compared. A level-up changes the path: experience is then left to a fresh
 * read of the player record.
 */
#include "engine/ui/RichText.h"
#include "src/ConfigData.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/InfoDialogBattleOffline.h"
#include "src/UI/DialogManager.h"
#include "src/User.h"
#include "tests/game/battle/BattleTestUtil.h"

using namespace battletest;

namespace {

// The huge ulvExpMax keeps the 500 experience of a report from reaching a level on the client, so
// only oldlv and newlv decide whether a level-up is reported. Balances start at 100 experience and
// 1000 gold.
struct BattleOfflineTest : BattleFixture {
    void SetUp() override {
        BattleFixture::SetUp();
        auto& cfg = g.client().configData();
        for (auto [id, name] : {std::pair{3, "Essence"},
                                {21, "Bronze Key"},
                                {23, "Gold Key"},
                                {31, "Bronze Chest"},
                                {33, "Gold Chest"},
                                {40, "Potion"},
                                {51, "Fire Shard"}})
            cfg.cfg_item[id].name = name;
        cfg.cfg_map[1].mname = "Misty Forest";
        cfg.cfg_equip[7].ename = "Axe";
        auto& user = g.client().user();
        user.ulvExpMax = 1e9;
        user.uexp = 100;
        user.ucoin = 1000;
    }
    // A plain report without a level-up, loot or medal experience. Keys in extra replace the
    // defaults as a whole, so a test that passes dropequip must give all five grades.
    json record(json extra = json::object()) {
        json r = {{"offlinetime", 7200},
                  {"battletime", 200},
                  {"win", 150},
                  {"mapid", 1},
                  {"oldlv", 10},
                  {"newlv", 10},
                  {"addexp", 500},
                  {"addcoin", 900},
                  {"adds1", 0},
                  {"addseniorexp", 0},
                  {"dropequip", {0, 0, 0, 0, 0}}};
        r.update(extra);
        return r;
    }
    // The dialog is looked up only after the report has been shown, since that call is what opens
    // it.
    game::InfoDialogBattleOffline& show(bool quick, const json& r, json chests = json::array(), json msg = nullptr) {
        b->battleOffline.show(quick, r, chests, msg);
        auto* d = g.client().dialogManager().findDialog<game::InfoDialogBattleOffline>();
        EXPECT_TRUE(d && d->isShown());
        return *d;
    }
    std::string text(game::InfoDialogBattleOffline& d) { return plainText(d.report); }
    // The colour of the first run that holds `fragment`.
    engine::Color3B colourOf(game::InfoDialogBattleOffline& d, const std::string& fragment) {
        // Elements that are not text are skipped by the cast. A missing fragment fails the test
        // and yields a default colour, so the caller's comparison still runs.
        for (const auto& e : d.report->getElements())
            if (auto t = std::dynamic_pointer_cast<engine::ui::RichElementText>(e))
                if (t->getText().find(fragment) != std::string::npos) return t->getColor();
        ADD_FAILURE() << "no run holds " << fragment;
        return {};
    }
};

TEST_F(BattleOfflineTest, AQuickCombatReportReadsItsFightsAndBooksTheGainsWithoutALevelUp) {
    const long long essence = g.client().bagUI().getItemCount(3);
    // Defeats are not in the record but follow from 200 fights minus 150 wins. The 7200 seconds
    // print as "2H 0S": the empty minutes are dropped and the seconds stay.
    auto& d = show(true, record({{"adds1", 35}}), json::array(), "Well fought.");
    EXPECT_EQ(g.tc.text("lbl_title"), "Quick Combat Report");
    EXPECT_EQ(text(d),
              "Calculating combat result…\nWithin 2H 0S,\nOn the map Misty Forest, you fought for 200 times.\n"
              "Victory: 150\nDefeated: 50\nExp obtained: 500\nGold obtained: 900\nEssence obtained:35\n\n"
              "Well fought.It's not your lucky day. No gear is looted!\n");
    EXPECT_EQ(colourOf(d, "Victory"), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(colourOf(d, "150"), (engine::Color3B{51, 255, 102}));
    auto& user = g.client().user();
    // 100 + 500, and below it 1000 + 900 gold. Both levels are 10, so no server read would bring
    // the experience.
    EXPECT_EQ(user.uexp, 600) << "no level-up: the experience is added here";
    EXPECT_EQ(user.ucoin, 1900);
    EXPECT_EQ(g.client().bagUI().getItemCount(3), essence + 35);
    EXPECT_TRUE(b->battleOffline.quickpve);

    // The text is read through the d of the first call, so the second report has to fill the same
    // dialog again.
    show(false, record({{"offlinetime", 59}}));
    EXPECT_EQ(g.tc.text("lbl_title"), "Offline Combat Report");
    EXPECT_NE(text(d).find("Offline Time: 59S,\n"), std::string::npos) << text(d);
    EXPECT_FALSE(b->battleOffline.quickpve);
}

TEST_F(BattleOfflineTest, ALevelUpIsReportedAndReReadNotAddedAndMedalExpIsAddedOnce) {
    auto& user = g.client().user();
    user.seniorexp = 10;
    const std::size_t reads = g.tc.server().received("getUinfo").size();
    // Levels 10 and 12 differ, so uexp must stay at 100 and one more getUinfo is sent. Adding the
    // 500 here as well would count it twice once the record arrives. Medal experience and items
    // are still booked at once: 10 + 40 gives 50.
    auto& d = show(false, record({{"oldlv", 10},
                                  {"newlv", 12},
                                  {"addseniorexp", 40},
                                  {"additem", {{{"itemid", 40}, {"count", 3}}, {{"itemid", 51}, {"count", 2}}}}}));
    // Lets the getUinfo request reach the server before it is counted.
    settle();
    EXPECT_NE(text(d).find("Exp obtained: 500 The character has leveled from 10to12\nGold obtained: 900\n\n"
                           "Advanced Medal Exp:40\nGet:Potion*3\nFire Shard*2\n"),
              std::string::npos)
        << text(d);
    EXPECT_EQ(colourOf(d, "leveled"), (engine::Color3B{234, 133, 234}));
    EXPECT_EQ(user.uexp, 100) << "the server's record brings the experience";
    EXPECT_EQ(g.tc.server().received("getUinfo").size(), reads + 1);
    EXPECT_EQ(user.seniorexp, 50);
    EXPECT_EQ(g.client().bagUI().getItemCount(40), 3);
    EXPECT_EQ(g.client().bagUI().getItemCount(51), 2);
}

TEST_F(BattleOfflineTest, LootByGradeAndChestsOpenedFirstThenTheShutOnesByChest) {
    auto& bag = g.client().bagUI();
    bag.addItem(21, 2);
    json gear = {{"eid", 9001}, {"ceid", 7}, {"star", 1}};
    // Grades go by position: five white dropped with three sold, no green dropped although four
    // were sold, and two blue. A line depends on the drop count, so green shows none.
    auto& d = show(false, record({{"dropequip", {5, 0, 2, 0, 0}}, {"sellequip", {3, 4, 0, 0, 0}}, {"equips", {gear}}}),
                   json::array({{{"box", 33}, {"boxitem", 0}, {"boxcount", 0}},
                                {{"box", 31}, {"boxitem", 40}, {"boxcount", 2}},
                                {{"box", 0}, {"boxitem", 40}, {"boxcount", 9}},
                                {{"box", 33}, {"boxitem", 0}, {"boxcount", 0}}}));
    const std::string t = text(d);
    EXPECT_NE(t.find("\n\nLoot: White Gear*5 [Auto Sell*3]\nLoot: Blue Gear*2\n"
                     "Discovered: Bronze Chest Use Bronze KeyYou got: Potion*2\n"
                     "Discovered: Gold Chest*2, but no Gold Key at hand. Be prepared next time.\n"),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find("Green Gear"), std::string::npos) << "sold without a drop shows nothing";
    EXPECT_EQ(t.find("lucky"), std::string::npos);
    EXPECT_EQ(colourOf(d, "White Gear"), game::User::starToColor(0));
    EXPECT_EQ(colourOf(d, "Potion*2"), game::User::starToColor(1));
    EXPECT_EQ(bag.getItemCount(21), 1) << "one key opened one chest";
    EXPECT_EQ(bag.getItemCount(40), 2);
    // The gear comes from equips, which is separate from the drop counts: one piece is enough to
    // test the booking, though seven were dropped.
    EXPECT_TRUE(g.client().user().userEquips.count(9001)) << "the report's gear went into the bag";
    EXPECT_TRUE(std::any_of(bag.itemList.begin(), bag.itemList.end(),
                            [](const auto& e) { return e.eid == 9001; }))
        << "the bag is redrawn with the new gear";
}

}  // namespace
