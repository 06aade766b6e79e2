// A chat log as the player sees it: the newest 500 lines, following the
// bottom or keeping still while scrolled up, the tap band and what a tap
// opens, the voice bubble and its animation; and the recent senders' grid
// with the player card it opens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Gotye.h"
#include "src/Platform.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Chat.h"
#include "src/UI/Dialog/ChatRecent.h"
#include "src/UI/Dialog/PvpDetail.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/RichTextScroll.h"
#include "tests/support/Fixtures.h"

namespace {

using game::ChatLineData;
using game::RichTextScroll;
using nlohmann::json;
using testing_support::InGame;
using testing_support::plainText;

// A log built straight on its own 580 by 600 view, without the chat panel, so a test reaches its
// lines, scroll position and flags directly. Heights run upward: a line's position is its top
// edge, and the inner container stands at y 0 at the bottom of the log and below 0 when scrolled
// up.
struct ChatLog : ::testing::Test {
    ChatLog() {
        g.client().gameUI().switchTo<game::BattleUI>();
        view = engine::ui::ScrollView::create();
        view->setContentSize({580, 600});
        g.client().gameRoot->addChild(view);
        log = std::make_unique<RichTextScroll>(g.client(), view, true);
    }
    void add(int n, int from = 1) {
        for (int i = from; i < from + n; ++i) log->appendText({}, {game::RTE("line " + std::to_string(i))});
    }
    std::string text(std::size_t i) const { return plainText(log->richtextlist[i]); }
    // Where a line's top stands in the view.
    float shownTop(std::size_t i) const {
        // The line's position is inside the inner container, so the container's own offset is
        // added to get the place in the view.
        return log->richtextlist[i]->getPosition().y + view->getInnerContainerPosition().y;
    }
    std::string lastMessage() {
        const auto& list = g.client().messageManager().messageList();
        // With no message posted this gives an empty string, so tests compare with that to show
        // that nothing was said.
        return list.empty() ? "" : plainText(list.back());
    }

    // Members go in reverse order: the log before its view, and both before the game they were
    // built on.
    InGame g;
    std::shared_ptr<engine::ui::ScrollView> view;
    std::unique_ptr<RichTextScroll> log;
};

TEST_F(ChatLog, TheFiveHundredAndFirstLineDropsTheOldestAndTheNewestStandsAtTheBottom) {
    add(501);
    ASSERT_EQ(log->maxLine(), 500u);
    ASSERT_EQ(log->richtextlistData.size(), 500u);
    EXPECT_EQ(text(0), "line 2");
    EXPECT_EQ(text(499), "line 501");
    EXPECT_EQ(view->getInnerContainerPosition().y, 0);
    const auto& last = *log->richtextlist.back();
    // Top edge minus height is the bottom edge, which has to meet the floor of the container at 0.
    EXPECT_NEAR(last.getPosition().y - last.getContentSize().height, 0, 0.01);
    // The log keeps a running total, so dropping a line must also take its height off. Summing the
    // lines that are left shows any drift, and the container has to be exactly as tall.
    float sum = 0;
    for (const auto& l : log->richtextlist) sum += l->getContentSize().height;
    EXPECT_NEAR(log->totalRichtextsHeight, sum, 0.01);
    EXPECT_NEAR(view->getInnerContainerSize().height, sum, 0.01);
}

TEST_F(ChatLog, ScrolledUpTheLinesInSightStayWhereTheyAre) {
    add(60);
    // Moves the content 400 points down, which brings older lines into sight and takes the view
    // off the newest one.
    view->setInnerContainerPosition({0, -400});
    const float before = shownTop(20);
    add(3, 61);
    EXPECT_NEAR(shownTop(20), before, 0.01);
    EXPECT_FALSE(log->follow);
    // Back at the bottom, the view follows the newest line again.
    view->setInnerContainerPosition({0, 0});
    // The flag is read only after another line arrives, so the test leaves open whether the scroll
    // or the append sets it.
    add(1, 64);
    EXPECT_TRUE(log->follow);
    EXPECT_EQ(view->getInnerContainerPosition().y, 0);
}

TEST_F(ChatLog, AFewLinesStandFromTheTopAndNothingScrolls) {
    add(3);
    // The container keeps the view's height of 600 when the lines need less. Sized to three lines
    // it would leave no room to hang them from the top.
    EXPECT_EQ(view->getInnerContainerSize().height, 600);
    EXPECT_NEAR(log->richtextlist[0]->getPosition().y, 600, 0.01);
    // Each line starts where the one above it ends, so the second top is 600 less the first line's
    // height.
    EXPECT_NEAR(log->richtextlist[1]->getPosition().y, 600 - log->richtextlist[0]->getContentSize().height, 0.01);
    EXPECT_EQ(view->getInnerContainerPosition().y, 0);
}

TEST_F(ChatLog, ATapCountsAboveZeroAndUpTo532AndOnALineOnly) {
    add(3);
    const float lineHeight = log->richtextlist[0]->getContentSize().height;
    // The first line stands at 600 - lineHeight .. 600: beyond the band.
    struct Case {
        // Four misses: the first line itself but above the band, one point over the band, the
        // excluded 0, and 10, which is inside the band but below the three lines.
        float y;
        std::size_t line;
    } cases[] = {{600 - lineHeight / 2, 0}, {533, 0}, {0, 0}, {10, 0}};
    for (const auto& c : cases) {
        log->setTouchTarget({10, c.y}, {});
        // A touchIndex of 0 means no line, since lines are counted from 1.
        EXPECT_EQ(log->touchIndex, 0u) << c.y;
        EXPECT_EQ(lastMessage(), "") << c.y;
    }
    EXPECT_EQ(log->getTouchItem(600 - lineHeight / 2), 1u);
    EXPECT_EQ(log->getTouchItem(600 - lineHeight * 1.5f), 2u);
    EXPECT_EQ(log->getTouchItem(10), 0u);

    // Enough lines that one spans 532: the tap there counts, at 533 it does not.
    add(40, 4);
    // Makes sure a line stands at 532, so that the silence at 533 comes from the band and not from
    // an empty spot.
    ASSERT_NE(log->getTouchItem(532), 0u);
    log->setTouchTarget({10, 533}, {});
    EXPECT_EQ(lastMessage(), "");
    log->setTouchTarget({10, 532}, {});
    // The tap gave no senders, so the log answers with a message. That message is the proof that
    // the tap was taken, since touchIndex is back at 0 by then.
    EXPECT_EQ(lastMessage(), "No threads");
    EXPECT_EQ(log->touchIndex, 0u);
}

TEST_F(ChatLog, ATapOnATextLineOpensTheRecentSendersUnlessADialogIsOpen) {
    add(40);
    auto& dm = g.client().dialogManager();
    // The second argument is the list of recent senders, with 7 in it twice on purpose.
    log->setTouchTarget({10, 300}, {"7", "8", "7"});
    auto* recent = dm.findDialog<game::ChatRecent>();
    ASSERT_NE(recent, nullptr);
    EXPECT_FALSE(dm.getVisibleDialogs().empty());
    auto asked = g.tc.server().received("getChatRecent");
    ASSERT_EQ(asked.size(), 1u);
    // The uids travel as one string joined with commas, in the order given and with the repeated 7
    // kept.
    EXPECT_EQ(asked[0].param, json::array({"7,8,7"}));

    const auto messages = g.client().messageManager().messageList().size();
    // An empty sender list would post a message if the tap were handled, so unchanged counts of
    // messages and requests show that the open dialog stopped it.
    log->setTouchTarget({10, 300}, {});
    EXPECT_EQ(g.client().messageManager().messageList().size(), messages);
    EXPECT_EQ(g.tc.server().received("getChatRecent").size(), 1u);
}

TEST(ChatBubble, GrowsFivePointsASecondUpToTwentyAndShowsWhetherItWasPlayed) {
    struct Case {
        double seconds;
        int played;
        float width;
        std::string label, ground, speaker;
    } cases[] = {
        {12.4, 0, 160, "13'", "res/ui/images/img_325_01.png", "res/ui/images/img_325_04.png"},
        {25, 0, 195, "20'", "res/ui/images/img_325_01.png", "res/ui/images/img_325_04.png"},
        {2, 1, 105, "2'", "res/ui/images/img_326_01.png", "res/ui/images/img_326_04.png"},
    };
    for (const auto& c : cases) {
        auto bubble = RichTextScroll::getSayIcon(c.seconds, c.played, 3);
        // The width is 95 plus 5 for each second, with seconds rounded up and then held at 20:
        // 12.4 becomes 13 and gives 160, while 25 becomes 20 and gives 195.
        EXPECT_EQ(bubble->getContentSize().width, c.width) << c.seconds;
        EXPECT_EQ(bubble->getContentSize().height, 38);
        const auto& kids = bubble->getChildren();
        // The order ground, label, speaker matters beyond this test: VoiceLog::speaker picks the
        // speaker as child 2.
        ASSERT_EQ(kids.size(), 3u);
        auto ground = std::dynamic_pointer_cast<engine::ui::ImageView>(kids[0]);
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(kids[1]);
        auto speaker = std::dynamic_pointer_cast<engine::ui::ImageView>(kids[2]);
        ASSERT_TRUE(ground && label && speaker);
        EXPECT_EQ(ground->getTexturePath(), c.ground);
        EXPECT_EQ(speaker->getTexturePath(), c.speaker);
        EXPECT_EQ(label->getString(), c.label);
        // Taking 95 off the width and dividing by 5 gives the seconds back, so for 13 seconds the
        // label stands at 75 + 65 = 140.
        EXPECT_EQ(label->getPosition().x, 75 + 5 * (c.width - 95) / 5);
        EXPECT_EQ(label->getTextColor(), c.played ? (engine::Color4B{104, 104, 104, 255})
                                                  : (engine::Color4B{255, 255, 255, 255}));
    }
}

struct VoiceLog : ChatLog {
    // Set before any test body runs, because the voice tests need useGotye() to be true, and the
    // first one asserts it.
    VoiceLog() { g.client().platform().platformType = "zolmios"; }
    // The speaker image of the newest line's bubble.
    std::string speaker(RichTextScroll& l) {
        // The bubble is the custom node among the line's elements. A line without one gives an
        // empty string.
        for (const auto& e : l.richtextlist.back()->getElements())
            if (auto node = std::dynamic_pointer_cast<engine::ui::RichElementCustomNode>(e))
                return std::dynamic_pointer_cast<engine::ui::ImageView>(node->getNode()->getChildren()[2])
                    ->getTexturePath();
        return "";
    }
};

TEST_F(VoiceLog, ATapPlaysTheClipMarksItPlayedHereOnlyAndAnimatesTheBubble) {
    ASSERT_TRUE(g.client().platform().useGotye());
    // One clip on each side of 3000 ms, because the length decides how long the speaker moves.
    for (long long ms : {12400LL, 2000LL}) {
        SCOPED_TRACE(ms);
        auto other = engine::ui::ScrollView::create();
        other->setContentSize({580, 600});
        // The view is shared by both rounds, so what an earlier log put into it has to go first.
        view->removeAllChildren();
        RichTextScroll here(g.client(), view, true), there(g.client(), other, true);
        // Thirty lines push the clip's line down to the bottom, where the tap at 20 meets it.
        // Alone it would hang from the top, as in the other log.
        for (int i = 0; i < 30; ++i) here.appendText({}, {game::RTE("line")});
        ChatLineData clip;
        clip.uid = 7;
        clip.time = ms;
        clip.url = "http://voice.test/voice/1";
        const game::RichElements runs = {game::RTE("Wren: ")};
        here.appendText(clip, runs);
        there.appendText(clip, runs);
        // Drops earlier calls, so the list below holds only what the tap caused.
        g.tc.voice().clear();
        here.setTouchTarget({10, 20}, {});
        EXPECT_EQ(g.tc.voice().calls(), std::vector<std::string>{"downloadMedia http://voice.test/voice/1"});
        EXPECT_EQ(here.richtextlistData.back().data.isSayed, 1);
        // Both logs were given the same clip, yet the mark stays 0 here: it belongs to each log's
        // own line.
        EXPECT_EQ(there.richtextlistData[0].data.isSayed, 0);
        std::vector<std::string> frames;
        for (int step = 0; step < 8; ++step) {
            g.tc.advance(0.5);
            // The last six characters are the frame number and .png, so img_326_04.png gives 04.
            // The speaker is looked up again at each step, which still works if the line got a new
            // bubble.
            frames.push_back(speaker(here).substr(speaker(here).size() - 6, 2));
        }
        // One sample each half second. The long clip reaches 02 a second time at the fifth sample
        // and rests on 04 from the sixth, while the short one stays on 04 from the fourth.
        const std::vector<std::string> six = {"04", "02", "03", "04", "02", "04", "04", "04"};
        const std::vector<std::string> four = {"04", "02", "03", "04", "04", "04", "04", "04"};
        EXPECT_EQ(frames, ms > 3000 ? six : four);
    }
}

TEST_F(VoiceLog, ATapWhileAClipPlaysStopsItFirstAndTheStopsReportPlaysTheNewOne) {
    ChatLineData clip;
    clip.time = 3000;
    clip.url = "http://voice.test/voice/2";
    auto& chat = *g.client().battleUI().chatUI;
    g.client().battleUI().inChatMode = true;
    g.client().battleUI().switchChatMode(true);
    chat.worldChatRTS->appendText(clip, {game::RTE("Wren: ")});
    // Pretends that a clip is already playing, which is what the tap checks before it starts
    // another.
    g.client().gotye().playStart = true;
    g.tc.voice().clear();
    const float top = chat.worldChatRTS->richtextlist.back()->getPosition().y +
                      chat.worldChatRTS->ui->getInnerContainerPosition().y;
    // Five points under the line's top edge, a height that falls on the newest line wherever the
    // log has put it.
    chat.worldChatRTS->setTouchTarget({10, top - 5}, {});
    // Only the stop goes out at first. The new clip has to wait for the report that the old one
    // ended.
    EXPECT_EQ(g.tc.voice().calls(), std::vector<std::string>{"stopPlayMessage"});
    // Plays the part of that report: the flag is cleared first, then returnPlay starts the clip
    // the tap left waiting. The call list was not emptied, so the stop still stands in front of
    // the download.
    g.client().gotye().playStart = false;
    chat.returnPlay();
    EXPECT_EQ(g.tc.voice().calls(),
              (std::vector<std::string>{"stopPlayMessage", "downloadMedia http://voice.test/voice/2"}));
}

struct Recent : ChatLog {
    void show(json reply) {
        // The reply has to be in place before the dialog opens, since opening it sends the
        // request. The frames afterwards let the answer arrive and the tiles be built.
        g.tc.server().replyOnly("getChatRecent", std::move(reply));
        g.client().dialogManager().showDialog<game::ChatRecent>(std::vector<std::string>{"20001", "20002"});
        for (int i = 0; i < 3; ++i) g.tc.frame();
    }
    game::ChatRecent& dialog() { return *g.client().dialogManager().findDialog<game::ChatRecent>(); }
    std::vector<engine::NodePtr> tiles() {
        auto list = dialog().ui.scrollView("pnl_list");
        // Tiles are read in the order they were added, which the position checks rely on.
        return list->getInnerContainer()->getChildren();
    }
};

TEST_F(Recent, TilesStandFourToARow120ApartAndAFailureKeepsTheGrid) {
    json players = json::array();
    for (int i = 1; i <= 6; ++i)
        players.push_back({{"uid", 20000 + i}, {"uname", "P" + std::to_string(i)}, {"ulv", i}, {"ujob", 1}, {"sex", 1}, {"senior", 0}});
    // The outer 1 wraps an inner pair of a success flag and the players.
    show(json::array({1, json::array({1, players})}));
    auto shown = tiles();
    ASSERT_EQ(shown.size(), 6u);
    const auto first = shown[0]->getPosition();
    EXPECT_EQ(shown[1]->getPosition(), first + engine::Vec2(120, 0));
    EXPECT_EQ(shown[3]->getPosition(), first + engine::Vec2(360, 0));
    // The fifth tile starts the second row: back at the first x and 120 lower, as y grows upward.
    EXPECT_EQ(shown[4]->getPosition(), first + engine::Vec2(0, -120));

    // The inner flag is now 0 and text stands in the players' place. That text becomes the
    // message, and the six tiles stay.
    show(json::array({1, json::array({0, "The chat is resting."})}));
    EXPECT_EQ(tiles().size(), 6u);
    EXPECT_EQ(lastMessage(), "The chat is resting.");
}

TEST_F(Recent, APlayerCardFromTheChatOffersTheBlockUntilThePlayerIsBlocked) {
    auto& dm = g.client().dialogManager();
    auto& chat = *g.client().battleUI().chatUI;
    g.tc.server().reply("getPvpDetail", json::array({1, json::array({1, {{"uid", 20001}, {"uname", "Ironwood"}, {"ulv", 55}}})}));
    auto& card = dm.showDialog<game::PvpDetail>(20001LL, std::string("chat"));
    for (int i = 0; i < 3; ++i) g.tc.frame();
    auto block = card.ui.button("btn_ignore");
    EXPECT_TRUE(block->isVisible());
    EXPECT_TRUE(card.ui.button("btn_friend")->isVisible());
    const engine::Size size = block->getContentSize();
    // The tap needs a point in world space, so the button's centre is converted from its own
    // coordinates.
    g.tc.tapAt(block->convertToWorldSpace({size.width / 2, size.height / 2}));
    // Blocking from the card writes into the chat panel's own list, the one that decides whose
    // lines are hidden.
    EXPECT_EQ(chat.ignorelist, std::vector<long long>{20001});
    EXPECT_FALSE(block->isVisible());
    EXPECT_EQ(lastMessage(), "Player blocked for this login!");
    card.close();

    // Player 20001 is blocked by now and so loses the button even from the chat. For 20002 it
    // depends on where the card was opened: the chat offers both buttons, the friend list neither.
    struct Case {
        long long uid;
        const char* origin;
        bool block, befriend;
    } cases[] = {{20001, "chat", false, true}, {20002, "chat", true, true}, {20002, "friend", false, false},
                 {20002, "", false, true}};
    for (const auto& c : cases) {
        auto& again = dm.showDialog<game::PvpDetail>(c.uid, std::string(c.origin));
        // Read straight after opening with no frame in between, so the buttons have to be set by
        // the opening itself and not by the server's reply.
        EXPECT_EQ(again.ui.button("btn_ignore")->isVisible(), c.block) << c.uid << c.origin;
        EXPECT_EQ(again.ui.button("btn_friend")->isVisible(), c.befriend) << c.uid << c.origin;
        again.close();
    }
}

}  // namespace
