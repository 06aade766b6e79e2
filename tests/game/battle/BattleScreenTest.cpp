/*
 * Checks the battle screen around the fight itself: a picture of a recorded fight, the switch
 * between log and chat, scrolling, layout by window height, the count of the next fight and the
 * guide markers. The fixture has already shown the screen when a test body starts, so the tests
 * set their map data afterwards and then make the screen show it. The height test builds a client
 * of its own for each window size instead.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/UI/MainBtn.h"
#include "src/UI/Map.h"
#include "tests/game/battle/BattleTestUtil.h"
#include "tests/support/Legibility.h"
#include "tests/support/Recorded.h"

using namespace battletest;

namespace {

using BattleScreen = BattleFixture;

TEST_F(BattleScreen, ARecordedWinMidFightRendersLegibly) {
    g.client().configData().cfg_map[1].mname = "Whispering Woods";
    g.client().map().mapid = 1;
    // The fixture showed the screen before the map had its name, so it is shown again now that
    // name and mapid are set.
    g.client().gameUI().switchTo<game::BattleUI>();
    const json win = testing_support::recordedReply("pve", testing_support::kSoloUid, 1);
    b->addPkBoss(1);
    b->BattleHandler(win[1]);
    for (int i = 0; i < 7; ++i) tick();
    g.tc.advance(0.3);  // numbers and motions in flight
    EXPECT_EQ(g.tc.text("lbl_map"), "Whispering Woods");
    EXPECT_TRUE(g.tc.visible("lbl_state"));
    testing_support::shot(g.tc, "battle-screen");
}

TEST_F(BattleScreen, ChatModeSwapsTheLogForTheChatAndBackShowsTheMapAgain) {
    g.client().configData().cfg_map[1].mname = "Whispering Woods";
    g.client().map().mapid = 1;
    b->showNewChatMessage();
    EXPECT_TRUE(g.tc.visible("img_new_chat"));
    g.tc.tap("btn_chat");
    EXPECT_TRUE(b->inChatMode);
    EXPECT_EQ(g.tc.text("btn_chat"), "Combat");
    // The map label doubles as the chat's title, so going back has to write the map's name again.
    EXPECT_EQ(g.tc.text("lbl_map"), "World Chat");
    EXPECT_FALSE(g.tc.visible("img_new_chat"));
    EXPECT_FALSE(g.tc.visible("battle_log"));
    EXPECT_FALSE(g.tc.visible("button_quick_battle"));
    b->showNewChatMessage();
    EXPECT_FALSE(g.tc.visible("img_new_chat")) << "the chat is shown";
    g.tc.tap("btn_chat");
    EXPECT_EQ(g.tc.text("btn_chat"), "Chat");
    EXPECT_EQ(g.tc.text("lbl_map"), "Whispering Woods");
    EXPECT_TRUE(g.tc.visible("battle_log"));
}

TEST_F(BattleScreen, TheLogScrollsItsNewestLineToTheBottomUnlessHeld) {
    auto pane = b->ui.layout("battle_log");
    for (int i = 0; i < 40; ++i) b->appendText({game::RTE("line " + std::to_string(i))});
    // A block's position is its top edge, so its bottom is y minus height; 0 is the lower edge of
    // the pane.
    auto bottom = [](const auto& block) { return block->getPosition().y - block->getContentSize().height; };
    EXPECT_FLOAT_EQ(bottom(b->richtextlist.back()), 0);
    EXPECT_LT(b->richtextlist.size(), 40u) << "blocks far above the pane leave it";
    // The bound that pruning keeps: the bottom of a block that stays lies less than 140 plus the
    // block's own height above the top of the pane.
    for (const auto& block : b->richtextlist)
        EXPECT_LT(bottom(block), pane->getContentSize().height + 140 + block->getContentSize().height);
    // While the flag is off, a new line goes in below 0 and is not scrolled up. The first line
    // after the release brings its own bottom to 0, past the held one.
    b->adjustRichTextFlag = false;
    b->appendText({game::RTE("held")});
    EXPECT_LT(bottom(b->richtextlist.back()), 0) << "placed out of sight";
    b->adjustRichTextFlag = true;
    b->appendText({game::RTE("released")});
    EXPECT_FLOAT_EQ(bottom(b->richtextlist.back()), 0);
}

TEST(BattleScreenHeights, TheLogAndTheChatAreSizedByTheScreenHeightAndLieAboveTheBottomBar) {
    for (float h : {960.0f, 1136.0f, 1400.0f}) {
        SCOPED_TRACE(h);
        InGame g(testing_support::TestClientOptions{.winSize = {640, h}});
        auto& b = g.client().gameUI().switchTo<game::BattleUI>();
        auto box = [&](const char* name) { return b.ui.widget(name)->getWorldBox(); };
        // At height 960 the log is 420 high, the chat panes 355, and the map's name sits at 560.
        EXPECT_EQ(box("battle_log").size, (engine::Size{580, h - 540}));
        for (const char* chat : {"pnl_chat", "chat_log", "club_chat_log"}) EXPECT_EQ(box(chat).size, (engine::Size{580, h - 605}));
        EXPECT_EQ(b.ui.label("lbl_map")->getPosition(), (engine::Vec2{320, h - 400}));
        const float barTop = g.client().gameUI().mainBtn()->root()->getBoundingBox().maxY();
        for (const char* name : {"battle_log", "pnl_input", "txt_input", "btn_do_send", "btn_change"})
            EXPECT_GE(box(name).minY(), barTop) << name;
        EXPECT_LE(box("battle_log").maxY(), b.ui.label("lbl_map")->getBoundingBox().minY()) << "the map's name above the log";
    }
}

TEST_F(BattleScreen, TheRestBadgeAndGuideMarkers) {
    g.tc.server().reply("pve", json{1, {2, 3}});
    b->addPkTower(1);
    b->addPvpBattle(json{{"uid", 3}, {"uname", "Z"}});
    b->doRestAndFight(3, "Pending…");
    tick();
    // One tick of the rest of 3 has passed; two more use it up and leave the count at 0 and
    // nextBattle empty.
    ASSERT_TRUE(b->nextBattle);
    EXPECT_EQ(b->nextBattleCount, 1);
    tick();
    tick();
    EXPECT_EQ(b->nextBattleCount, 0) << "removed on the tick that shows 1";
    EXPECT_FALSE(b->nextBattle);

    EXPECT_FALSE(b->checkGuideIcon("map"));
    b->setGuideIcon("map");
    // Set twice, yet one tap on the button clears it, so a repeated call must not leave a second
    // marker behind.
    b->setGuideIcon("map");
    EXPECT_TRUE(b->checkGuideIcon("map"));
    EXPECT_EQ(b->ui.button("button_changemap")->getChildByTag(7777)->getTag(), 7777);
    b->setGuideIcon("elsewhere");
    EXPECT_FALSE(b->checkGuideIcon("elsewhere"));
    g.tc.tap("button_changemap");
    EXPECT_FALSE(b->checkGuideIcon("map"));
}

}  // namespace
