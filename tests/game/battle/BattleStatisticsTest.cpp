// The statistics panel of the battle screen and the battle settings dialog,
// seen as the player sees them.
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/UI/BattleStatistics.h"
#include "src/UI/Dialog/BattleSet.h"
#include "src/UI/DialogManager.h"
#include "src/UI/Map.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"
#include "tests/game/battle/BattleTestUtil.h"

using namespace battletest;

namespace {

constexpr engine::Color4B W{255, 255, 255, 255}, R{255, 0, 0, 255}, G{0, 255, 0, 255};

// Puts the player on map 1 at level 10 with 4000 of 5000 experience, so the level line has 1000 to
// go. panel() dereferences battleStatisticsUI, so a test taps btn_battle_statistics before it
// reads a label.
struct StatisticsTest : BattleFixture {
    void SetUp() override {
        BattleFixture::SetUp();
        auto& cfg = g.client().configData();
        cfg.cfg_map.clear();
        cfg.cfg_map[1].rate = 850;
        cfg.cfg_map[2].rate = 1200;
        g.client().map().mapid = 1;
        auto& u = g.client().user();
        u.ulv = 10;
        u.maxulv = 120;
        u.uexp = 4000;
        u.ulvExpMax = 5000;
    }
    game::BattleStatistics& panel() { return *b->battleStatisticsUI; }
    std::shared_ptr<engine::ui::Text> label(const char* name) { return panel().ui.label(name); }
    std::string text(const char* name) { return label(name)->getString(); }
    engine::Color4B colour(const char* name) { return label(name)->getTextColor(); }
};

// Alpha is left out: colours that differ just in opacity count as the same.
bool same(engine::Color4B a, engine::Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(BattleStatRecord, MissingAndNonNumericFiguresReadZero) {
    struct Case {
        json stat;
        std::array<double, 5> figures;
    };
    // A short list is filled up with zeros and a sixth value is dropped. In the mixed row the
    // string 12 counts as 12, true as 1, and x or an object as 0. The last row is an object keyed
    // by position from 1, so key 3 fills the third figure.
    const Case cases[] = {
        {nullptr, {0, 0, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0}},
        {{1, 2}, {1, 2, 0, 0, 0}},
        {{"12", "x", json::object(), true, 4.5, 99}, {12, 0, 0, 1, 4.5}},
        {{{"1", 5}, {"3", "7"}}, {5, 0, 7, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(game::BattleStatRecord::from(c.stat).figures, c.figures) << c.stat.dump();
}

// The records run through one panel, and each after the first is coloured against the one before
// it, so the cases cannot be reordered or run alone.
TEST_F(StatisticsTest, FiguresTheirTrendsAndTheLevelLine) {
    g.tc.tap("btn_battle_statistics");
    ASSERT_TRUE(b->battleStatisticsUI);
    EXPECT_TRUE(g.tc.visible("lbl_battle_win_rate"));
    EXPECT_EQ(text("lbl_battle_win_rate"), "---") << "no figures before a record";

    struct Row {
        const char* label;
        std::string text;
        engine::Color4B colour;
    };
    struct Case {
        json stat;
        std::vector<Row> rows;
        std::string lvup;
    };
    // The figures are win rate, then fights, coins and experience per hour, then the drop figure.
    // 50.7 is cut to 50%, and map rate 850 / 100 = 8.5 to 8%. 30 fights an hour make 3600 / 30 =
    // 120 s each, 2M 0S; 7 make 514 s, 8M 34S. The missing 1000 experience takes 500 s at 7200 an
    // hour, shown as 8M, and 100 h at 10 an hour, shown as 4D 4H.
    const Case cases[] = {
        // The first record is all white; the drop row shows the map's rate / 100.
        {{50.7, 30, 3600, 7200, 3},
         {{"lbl_battle_win_rate", "50%", W},
          {"lbl_battle_time", "30/H", W},
          {"lbl_battle_coin", "3600/H", W},
          {"lbl_battle_exp", "7200/H", W},
          {"lbl_battle_equip_drop", "8%/Monster", W},
          {"lbl_battle_avg_time", "2M 0S/Combat", W}},
         "Lv.11 requires 1000 more Exp. It takes about8M "},
        // Falls are red, rises green, the drop row keeps its own figure's colour;
        // no fights in an hour leave no time per fight, no experience no time to level.
        {{40, 0, 3600, 0, 5},
         {{"lbl_battle_win_rate", "40%", R},
          {"lbl_battle_time", "0/H", R},
          {"lbl_battle_coin", "3600/H", W},
          {"lbl_battle_exp", "0/H", R},
          {"lbl_battle_equip_drop", "8%/Monster", G},
          {"lbl_battle_avg_time", "---", R}},
         "Lv.11 requires 1000 more Exp. Leveling time unpredictable."},
        // A rise of the fights per hour colours the time per fight green.
        {{40, 7, 3600, 10, 5},
         {{"lbl_battle_time", "7/H", G}, {"lbl_battle_avg_time", "8M 34S/Combat", G}},
         "Lv.11 requires 1000 more Exp. It takes about4D 4H "},
        // Bad figures read 0.
        {{"x", nullptr},
         {{"lbl_battle_win_rate", "0%", R}, {"lbl_battle_avg_time", "---", R}},
         "Lv.11 requires 1000 more Exp. Leveling time unpredictable."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stat.dump());
        // The figures travel in the fight reply under stat and are on the panel once the handler
        // returns, without a tick.
        b->BattleHandler(fightEnvelope(fightLog(3), 0, "pve", {{"stat", c.stat}})[1]);
        for (const Row& r : c.rows) {
            EXPECT_EQ(text(r.label), r.text) << r.label;
            EXPECT_TRUE(same(colour(r.label), r.colour)) << r.label;
        }
        EXPECT_EQ(text("lbl_lvup"), c.lvup);
    }

    // Level 120 equals maxulv, so the level line gives no forecast although experience is still
    // missing.
    g.client().user().ulv = 120;
    panel().setBattleStaticData(json{1, 1, 1, 1, 1});
    EXPECT_EQ(text("lbl_lvup"), "Max Level");

    // A reset clears the figures; the next record is white again.
    panel().setInitData();
    for (const char* name : {"lbl_battle_win_rate", "lbl_battle_avg_time", "lbl_battle_exp", "lbl_battle_coin",
                             "lbl_battle_time", "lbl_battle_equip_drop"})
        EXPECT_EQ(text(name), "---") << name;
    EXPECT_EQ(text("lbl_lvup"), "--");
    // A win rate of 10 after 1 would be green as a rise; it is white because the reset dropped the
    // record to compare with.
    panel().setBattleStaticData(json{10, 1, 1, 1, 1});
    EXPECT_TRUE(same(colour("lbl_battle_win_rate"), W));
}

TEST_F(StatisticsTest, TheButtonShowsTheLastRecordThenFlipsThePanelAndATapOnItHidesIt) {
    // Handled before the first tap, so the panel must pick up a record that came before it was
    // opened.
    b->BattleHandler(fightEnvelope(fightLog(3), 0, "pve", {{"stat", {61, 30, 1, 1, 1}}})[1]);
    g.tc.tap("btn_battle_statistics");
    EXPECT_EQ(g.tc.text("lbl_battle_win_rate"), "61%");
    g.tc.tap("btn_battle_statistics");
    EXPECT_FALSE(g.tc.visible("lbl_battle_win_rate"));
    b->BattleHandler(fightEnvelope(fightLog(3), 0, "pve", {{"stat", {62, 30, 1, 1, 1}}})[1]);
    EXPECT_EQ(text("lbl_battle_win_rate"), "62%") << "hidden, it still takes every record";
    g.tc.tap("btn_battle_statistics");
    g.tc.tap("lbl_battle_win_rate");
    EXPECT_FALSE(g.tc.visible("lbl_battle_win_rate"));
    EXPECT_FALSE(panel().root()->isVisible());
}

TEST_F(StatisticsTest, ABossWinThatMovesTheFarmingMapResetsThePanel) {
    g.tc.tap("btn_battle_statistics");
    panel().setBattleStaticData(json{50, 30, 1, 1, 1});
    // umid starts on the farming map 1, and the boss win carries nowmid 2. The single action is
    // over after one tick; by then the map has moved and the figures of the old map are gone.
    g.client().user().umid = 1;
    b->BattleHandler(fightEnvelope(fightLog(1), 0, "pvb", {{"nowmid", 2}})[1]);
    tick();
    EXPECT_EQ(g.client().map().mapid, 2);
    EXPECT_EQ(text("lbl_battle_win_rate"), "---");
    EXPECT_FALSE(panel().curStatData);
}

// --- the battle settings

struct SettingsTest : BattleFixture {
    // Tests keep this reference while they close the dialog and open it again, so they rely on the
    // manager reusing one dialog object.
    game::BattleSet& open() {
        g.tc.tap("button_battleSet");
        auto* d = g.client().dialogManager().findDialog<game::BattleSet>();
        EXPECT_TRUE(d && d->isShown());
        return *d;
    }
    // The rows share the name checkbox for their boxes, so the box is looked up inside its row.
    bool box(game::BattleSet& d, const char* row) {
        return game::UiDelegate(d.ui.widget(row)).checkBox("checkbox")->isSelected();
    }
    // One character for each grade row from 1 to 4: xx.. means that grades 1 and 2 are ticked.
    std::string grades(game::BattleSet& d) {
        std::string out;
        for (int k = 1; k <= 4; ++k) out += box(d, ("row_equip" + std::to_string(k)).c_str()) ? "x" : ".";
        return out;
    }
    std::vector<std::string> messages() { return testing_support::floatingTexts(g.tc); }
};

TEST_F(SettingsTest, GradeRowsAlwaysSelectTheLowestGrades) {
    g.client().user().sellstar = 2;
    auto& d = open();
    EXPECT_EQ(grades(d), "xx..");
    struct Step {
        const char* tap;
        int star;
        const char* rows;
    };
    // A tap on an unticked row k sets tempstar to k, and on a ticked row to k - 1. From 4, row 3
    // is ticked and gives 2; a second tap gives 3. The ticked rows thus stay an unbroken run from
    // row 1.
    const Step steps[] = {{"row_equip4", 4, "xxxx"}, {"row_equip3", 2, "xx.."}, {"row_equip3", 3, "xxx."},
                          {"row_equip2", 1, "x..."}, {"row_equip1", 0, "...."}, {"row_equip1", 1, "x..."}};
    for (const Step& s : steps) {
        g.tc.tap(s.tap);
        EXPECT_EQ(d.tempstar, s.star) << s.tap;
        EXPECT_EQ(grades(d), s.rows) << s.tap;
    }
    // A tap on a row's box counts as a tap on the row.
    auto first = game::UiDelegate(d.ui.widget("row_equip1")).checkBox("checkbox");
    g.tc.tapAt(first->convertToWorldSpace({20, 20}));
    EXPECT_EQ(d.tempstar, 0);
}

TEST_F(SettingsTest, SavePathsSendOnlyWhatChangedAndApplyTheChatAtOnce) {
    struct Case {
        const char* name;
        std::vector<const char*> taps;
        json reply;  // null: nothing sent
        long long sellstar, selljob;
        const char* chat;
        bool applied;
    };
    // Each case starts from star 1, class 0 and disableChat 1. A changed chat goes to the local
    // store and sends nothing. A changed grade or class goes to the server, and the user's fields
    // take it once the reply accepts it; a refusal leaves star 1.
    const Case cases[] = {
        {"chat only", {"row_chat"}, nullptr, 1, 0, "0", false},
        {"class only", {"row_job1"}, json{1, {1}}, 1, 1, "1", true},
        {"grade, accepted", {"row_equip3"}, json{1, {1}}, 3, 0, "1", true},
        {"nothing", {}, nullptr, 1, 0, "1", false},
        {"grade, refused", {"row_equip3"}, json{1, {0, "no"}}, 1, 0, "1", false},
    };
    // Queued in the order they are asked for (the last one repeats).
    for (const Case& c : cases)
        if (!c.reply.is_null()) g.tc.server().reply("setAutoSell", c.reply);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one client, so settings and messages are put back and the request count
        // is taken anew; a message left by an accepted case would otherwise count for the next.
        auto& u = g.client().user();
        u.sellstar = 1;
        u.selljob = 0;
        g.tc.store().setStringForKey("disableChat", "1");
        g.client().messageManager().purgeMessages();
        const std::size_t before = sent("setAutoSell");
        auto& d = open();
        for (const char* t : c.taps) g.tc.tap(t);
        g.tc.tap("btn_save");
        EXPECT_FALSE(d.isShown()) << "closed without waiting for the reply";
        settle();
        ASSERT_EQ(sent("setAutoSell"), before + (c.reply.is_null() ? 0 : 1));
        if (!c.reply.is_null()) {
            EXPECT_EQ(g.tc.server().received("setAutoSell").back().param, json::array({d.tempstar}));
        }
        EXPECT_EQ(u.sellstar, c.sellstar);
        EXPECT_EQ(u.selljob, c.selljob);
        EXPECT_EQ(g.tc.store().getStringForKey("disableChat"), c.chat);
        // An accepted case must leave exactly this one message. The others may show a different
        // text, but not this one alone.
        EXPECT_EQ(messages() == std::vector<std::string>{"Settings applied."}, c.applied);
    }
}

TEST_F(SettingsTest, ACancelledChangeIsForgottenAndAnEmptyChatKeyReadsOff) {
    auto& u = g.client().user();
    u.sellstar = 0;
    u.selljob = 1;
    g.tc.store().setStringForKey("disableChat", "");
    auto& d = open();
    EXPECT_TRUE(box(d, "row_job1"));
    EXPECT_TRUE(box(d, "row_chat")) << "an empty value counts as chat off";
    g.tc.tap("row_job1");
    g.tc.tap("row_equip2");
    g.tc.tap("btn_cancel");
    EXPECT_FALSE(d.isShown());
    // Opening again reloads the saved values: class 1 and star 0 are back although the taps had
    // changed the dialog's own copies.
    open();
    EXPECT_TRUE(box(d, "row_job1"));
    EXPECT_EQ(d.tempjob, 1);
    EXPECT_EQ(grades(d), "....");
    EXPECT_EQ(sent("setAutoSell"), 0u);
    // The chat's own settings button opens the same dialog.
    g.tc.tap("btn_cancel");
    b->switchChatMode(true);
    g.tc.tap("button_chat_setup");
    EXPECT_TRUE(d.isShown());
}

}  // namespace
