/*
 * Drives the message manager on a simulated clock and checks what it puts on screen: stacked
 * toasts, a delayed series, text rising from a widget, and the broadcast banner with its queue.
 * Tests call a show method, advance time to just before or after an expected change, then read
 * positions, opacity, parents and list sizes. The banner tests first supply a game area, because
 * broadcasts stay queued without one. The last two tests take a whole client through login, entry
 * and leaving, so the queue is seen to outlast one game area and continue in the next.
 */
#include <gtest/gtest.h>

#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/Functions.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "tests/game/ui/UiTestUtil.h"
#include "tests/support/Fixtures.h"

using namespace uitest;
using namespace testing_support;

namespace {

// GoogleTest builds a new fixture for each test, so no toast, queued broadcast or last position
// carries over from one test to another. Within one test they do carry over, which matters to the
// tests that loop over cases.
struct MessageTest : ::testing::Test {
    Shell s;
    game::MessageManager& mm() { return s.c().messageManager(); }
    // Heights of the toasts above the window's centre, oldest first.
    std::vector<float> offsets() {
        std::vector<float> out;
        // The window is 640 by 960, so 480 is its middle height. A toast resting at 460 gives -20,
        // that is 20 points below the centre.
        for (const auto& t : mm().messageList()) out.push_back(t->getPositionY() - 480);
        return out;
    }
};

TEST_F(MessageTest, ToastsStackAroundTheCentreFortyPointsApart) {
    struct Case {
        int count;
        std::vector<float> offsets;  // oldest first
    };
    // Up to ten toasts the stack is symmetrical: a new one lifts the others by 20 and comes to
    // rest 20 lower than the last did, so {20, -20} becomes {40, 0, -40}. The eleventh no longer
    // goes lower. It rests at -180 like the tenth, and the older ones climb a full 40, which puts
    // the oldest at 220 instead of 200.
    const Case cases[] = {
        {1, {0}},
        {2, {20, -20}},
        {3, {40, 0, -40}},
        {10, {180, 140, 100, 60, 20, -20, -60, -100, -140, -180}},
        {11, {220, 180, 140, 100, 60, 20, -20, -60, -100, -140, -180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // The cases share one manager, and toasts live longer than the 0.2 s spent on a case, so
        // those of the case before would otherwise still be in the list.
        mm().purgeMessages();
        for (int i = 0; i < c.count; ++i) mm().show("msg " + std::to_string(i));
        // Long enough for the moves to end and far too short for a toast to expire. The exact
        // float comparison below needs toasts at rest.
        s.advance(0.2);
        EXPECT_EQ(offsets(), c.offsets);
        for (const auto& t : mm().messageList()) EXPECT_EQ(t->getPositionX(), 320);
    }
}

TEST_F(MessageTest, ASecondToastMovesTheFirstUpAndStandsBelowTheCentre) {
    mm().show("first");
    s.advance(0.2);
    EXPECT_EQ(offsets(), std::vector<float>{0});
    // The manager's last position is where the newest toast comes to rest, not where it starts.
    // After the second toast it is 480 - 20 = 460, although that toast first appears at 440.
    EXPECT_EQ(mm().lastPos(), (engine::Vec2{320, 480}));
    mm().show("second");
    // Read with no time passed: the first toast is still at the centre. Both then rise by 20,
    // which turns {0, -40} into {20, -20}.
    EXPECT_EQ(offsets(), (std::vector<float>{0, -40})) << "it starts 40 points below the newest";
    s.advance(0.2);
    EXPECT_EQ(offsets(), (std::vector<float>{20, -20}));
    EXPECT_EQ(mm().lastPos(), (engine::Vec2{320, 460}));
}

TEST_F(MessageTest, AToastIsAnOutlinedStretchedLabelThatLivesThreePointSixSeconds) {
    mm().show("Saved", {255, 0, 0});
    ASSERT_EQ(mm().messageList().size(), 1u);
    auto label = std::dynamic_pointer_cast<engine::ui::Text>(mm().messageList()[0]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "Saved");
    EXPECT_EQ(label->getFontSize(), 35);
    EXPECT_EQ(label->getTextColor(), (engine::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(label->getOutlineSize(), 3);
    EXPECT_EQ(label->getOutlineColor(), (engine::Color4B{0, 0, 0, 255}));
    EXPECT_EQ(label->getParent(), s.scene.get());
    EXPECT_EQ(label->getLocalZOrder(), 100);
    EXPECT_EQ(label->getTag(), 100);
    // Scale times content width is the width on screen. The label starts stretched to 640 points
    // and is back at its natural scale within 0.2 s.
    EXPECT_FLOAT_EQ(label->getScaleX() * label->getContentSize().width, 640) << "starts as wide as the window";
    s.advance(0.2);
    EXPECT_FLOAT_EQ(label->getScaleX(), 1);

    // The fade has to begin before 3.5 s and the toast to be gone by 3.65 s, so the two steps
    // close in on the 3.6 s life from both sides. The local pointer keeps the label alive after
    // its removal, so its missing parent can still be read.
    s.advance(3.3);  // 3.5 s
    EXPECT_EQ(mm().messageList().size(), 1u);
    EXPECT_LT(label->getOpacity(), 255) << "fading";
    s.advance(0.15);  // 3.65 s
    EXPECT_TRUE(mm().messageList().empty());
    EXPECT_EQ(label->getParent(), nullptr);
    EXPECT_FALSE(mm().lastPos().has_value());
    EXPECT_FALSE(s.tc.logged("ERROR")) << "toasts left in order";
}

TEST_F(MessageTest, DelayedMessagesFollowOneAnotherAfterThePurge) {
    mm().show("old");
    mm().show("older");
    // An entry without a colour is shown in green, as the colours checked at the end tell. The
    // first message also waits out the interval instead of appearing at once.
    mm().showMessageDelay({{"a", std::nullopt}, {"b", engine::Color3B{255, 0, 0}}, {"c", std::nullopt}}, 0.5);
    EXPECT_TRUE(mm().messageList().empty()) << "shown toasts are purged first";
    EXPECT_FALSE(mm().lastPos().has_value());
    std::vector<std::size_t> counts;
    // Each value is a step, written as the difference between two clock times: the list is read at
    // 0.45, 0.55, 1.05 and 1.55 s. At 1.55 s the first toast is about one second old, so all three
    // are still there for their texts to be read.
    for (double t : {0.45, 0.55 - 0.45, 1.05 - 0.55, 1.55 - 1.05}) {
        s.advance(t);
        counts.push_back(mm().messageList().size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 1, 2, 3}));
    std::vector<std::string> texts;
    std::vector<engine::Color4B> colours;
    for (const auto& n : mm().messageList()) {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(n);
        texts.push_back(label->getString());
        colours.push_back(label->getTextColor());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(colours, (std::vector<engine::Color4B>{{0, 255, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}}));
}

TEST_F(MessageTest, RisingTextStartsAboveTheWidgetRisesAndGoes) {
    auto holder = engine::ui::Layout::create();
    holder->setPosition(50, 50);
    s.scene->addChild(holder);
    auto target = engine::ui::Widget::create();
    target->setPosition(100, 100);
    holder->addChild(target);
    mm().showMessageNode(target, "+15");
    EXPECT_TRUE(mm().messageList().empty()) << "not one of the stacked toasts";
    // The rising text is not in the manager's list, so it is looked up in the scene by tag, the
    // same 100 that stacked toasts carry.
    auto label = std::dynamic_pointer_cast<engine::ui::Text>(s.scene->getChildByTag(100));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "+15");
    // The holder at (50, 50) and the target at (100, 100) inside it add up to (150, 150) in the
    // scene, and the text starts 40 points above that. Using the target's own position alone would
    // give (100, 140).
    EXPECT_EQ(label->getPosition(), (engine::Vec2{150, 190}));
    EXPECT_EQ(label->getFontSize(), 35);
    s.advance(0.7);
    EXPECT_GT(label->getPositionY(), 190);
    EXPECT_LT(label->getOpacity(), 255);
    s.advance(0.4);
    EXPECT_EQ(label->getParent(), nullptr);
}

// A broadcast whose text is exactly `width` points wide.
game::RichElements broadcastOfWidth(float width) {
    // An empty node of fixed size stands for the text, so the width does not depend on a font's
    // metrics.
    auto node = engine::Node::create();
    node->setContentSize({width, 30});
    return {engine::ui::RichElementCustomNode::create(1, {255, 255, 255}, 255, node)};
}

// The width of the banner's text, or 0 when no banner shows.
float bannerWidth(const game::MessageManager& mm) {
    const auto& banner = mm.broadcastBanner();
    return banner ? banner->getChildren().front()->getContentSize().width : 0;
}

// Confirms "Reload" on the main page and lets the logout reply arrive.
void leaveByReload(TestClient& tc) {
    tc.client().gameUI().mainUIExitGame();
    tc.tap("btn_yes");
    tc.frame();
    tc.frame();
}

struct BannerTest : MessageTest {
    void SetUp() override {
        s.c().gameRoot = engine::ui::Widget::create();
        s.scene->addChild(s.c().gameRoot);
    }
    // Needs a banner in show, since the pointer is used unchecked. Call it only after a check that
    // one exists.
    engine::NodePtr text() { return mm().broadcastBanner()->getChildren().front(); }
};

TEST_F(BannerTest, AWideBroadcastWaitsScrollsItsOverflowAndLivesLonger) {
    struct Case {
        float width;
        float startX;
        float scrolled;
        double scrollTime;
        double life;
    };
    // The window is 640 wide. A text of 500 is centred at (640 - 500) / 2 = 70 and stays put,
    // while wider ones start at 0 and scroll by the excess: 1240 - 640 = 600. The life of 22 s is
    // one second of waiting, 20 of scrolling and one more at the end. The 700 wide text needs only
    // 1 + 3.5 s, so it gets the same 5 s as the short one.
    const Case cases[] = {
        {1240, 0, 600, 20, 22},
        {700, 0, 60, 3.5, 5},
        {500, 70, 0, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        mm().showSystemBroadcast(broadcastOfWidth(c.width));
        auto banner = mm().broadcastBanner();
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->getParent(), s.c().gameRoot.get());
        EXPECT_EQ(banner->getLocalZOrder(), 40);
        EXPECT_EQ(banner->getPosition(), (engine::Vec2{0, 960 - 75}));
        EXPECT_FLOAT_EQ(text()->getContentSize().width, c.width);
        EXPECT_FLOAT_EQ(text()->getPositionX(), c.startX);
        // Its vertical centre 41 points above the banner's bottom.
        EXPECT_FLOAT_EQ(text()->getBoundingBox().minY() + text()->getContentSize().height / 2, 41);

        s.advance(0.95);
        EXPECT_FLOAT_EQ(text()->getPositionX(), c.startX) << "waits a second";
        if (c.scrolled > 0) {
            s.advance(0.05 + c.scrollTime / 2);
            // The clock stands at one second plus half the scroll. The tolerance is the distance
            // covered in 0.05 s, for the widest case 600 / 20 * 0.05 = 1.5 points, to allow for
            // frame steps.
            EXPECT_NEAR(text()->getPositionX(), -c.scrolled / 2, c.scrolled / c.scrollTime * 0.05);
            s.advance(c.scrollTime / 2 + 0.05);
            EXPECT_NEAR(text()->getPositionX(), -c.scrolled, 0.01);
        }
        double elapsed = c.scrolled > 0 ? 1.05 + c.scrollTime : 0.95;
        // Brings the clock to 0.05 s before the end of the life. For the widest case 21.05 s have
        // passed, so 22 - 0.05 - 21.05 = 0.9 s remain to advance.
        s.advance(c.life - 0.05 - elapsed);
        EXPECT_EQ(banner->getOpacity(), 255) << "lives its full time before the fade";
        s.advance(0.3);
        EXPECT_LT(banner->getOpacity(), 255);
        EXPECT_EQ(mm().broadcastBanner(), banner);
        s.advance(0.3);
        EXPECT_EQ(mm().broadcastBanner(), nullptr);
        EXPECT_EQ(banner->getParent(), nullptr);
        // The queue must be empty before the next case, or its broadcast would wait behind this
        // one.
        EXPECT_TRUE(mm().systemBroadcastList().empty());
    }
}

TEST_F(BannerTest, QueuedBroadcastsFollowWhenTheShownOneEndsByTimeOrByTap) {
    mm().showSystemBroadcast(broadcastOfWidth(100));
    mm().showSystemBroadcast(broadcastOfWidth(200));
    mm().showSystemBroadcast(broadcastOfWidth(300));
    // The broadcast in show keeps its place at the head of the list until its banner ends, so
    // three are counted with one of them visible.
    EXPECT_EQ(mm().systemBroadcastList().size(), 3u);
    EXPECT_FLOAT_EQ(text()->getContentSize().width, 100);

    // Five seconds of life plus the fade, which is over by 5.55 s at the latest according to the
    // test above.
    s.advance(5.6);
    ASSERT_TRUE(mm().broadcastBanner());
    EXPECT_FLOAT_EQ(text()->getContentSize().width, 200) << "the next one follows at the end of the first";
    EXPECT_EQ(mm().systemBroadcastList().size(), 2u);

    // Cleared so that the effects compared below are those of the tap alone.
    s.tc.audio().clear();
    s.tc.tapAt({320, 920});
    EXPECT_FLOAT_EQ(text()->getContentSize().width, 200) << "finished on the frame after the tap";
    s.tc.frame();
    ASSERT_TRUE(mm().broadcastBanner());
    EXPECT_FLOAT_EQ(text()->getContentSize().width, 300) << "a tap finishes it";
    EXPECT_EQ(mm().systemBroadcastList().size(), 1u);
    EXPECT_EQ(s.tc.audio().effects(), std::vector<std::string>{"res/sound/main.mp3"});

    s.advance(5.6);
    EXPECT_EQ(mm().broadcastBanner(), nullptr);
    EXPECT_TRUE(mm().systemBroadcastList().empty());
}

// Through the game's own entry and exit: broadcasts that come while no game
// area stands (a tall window's start-up scene has none) wait for the game's;
// leaving ends the banner in show, and the rest wait for the next stay.
TEST(Broadcasts, WaitForTheGameAreaOfTheNextEntryAndLeavingEndsTheBannerInShow) {
    TestClient tc;
    toLogin(tc);
    signIn(tc);
    queueEntryReplies(tc);
    auto& mm = tc.client().messageManager();
    ASSERT_EQ(tc.client().gameRoot, nullptr);
    mm.showSystemBroadcast(broadcastOfWidth(100));
    mm.showSystemBroadcast(broadcastOfWidth(200));
    EXPECT_EQ(mm.broadcastBanner(), nullptr);
    EXPECT_EQ(mm.systemBroadcastList().size(), 2u) << "kept, not dropped, while there is no game area";
    EXPECT_TRUE(tc.logged("broadcast waits for the game area"));

    enterGame(tc);
    ASSERT_EQ(bannerWidth(mm), 100) << "the first waiting one shows in the game's area";
    EXPECT_EQ(mm.broadcastBanner()->getParent(), tc.find("gameRoot").get());
    EXPECT_EQ(mm.systemBroadcastList().size(), 2u) << "one banner at a time";

    leaveByReload(tc);
    EXPECT_EQ(mm.broadcastBanner(), nullptr);
    // Leaving takes the broadcast in show off the list along with its banner. The one of width 200
    // is now at the head.
    EXPECT_EQ(mm.systemBroadcastList().size(), 1u);
    tc.advance(6);  // the old banner's life ends: it finishes nothing
    EXPECT_EQ(mm.systemBroadcastList().size(), 1u);
    mm.showSystemBroadcast(broadcastOfWidth(300));
    EXPECT_EQ(mm.systemBroadcastList().size(), 2u) << "the queue does not stall: it waits";

    toLogin(tc);
    signIn(tc);
    enterGame(tc);
    EXPECT_EQ(bannerWidth(mm), 200);
    tc.advance(5.6);
    EXPECT_EQ(bannerWidth(mm), 300);
}

// A squat window's start-up scene has a game area of its own: when leaving
// brings it back, the broadcast next in the queue shows there.
TEST(Broadcasts, TheStartUpAreaTakesTheNextBroadcastWhenTheGameIsLeft) {
    TestClient tc(TestClientOptions{.winSize = {768, 1024}});
    toLogin(tc);
    signIn(tc);
    queueEntryReplies(tc);
    // Holding a strong pointer keeps the area alive while the game replaces it, so the later
    // comparison really tells whether the same object came back.
    const engine::NodePtr startArea = tc.client().gameRoot;
    ASSERT_TRUE(startArea);
    enterGame(tc);
    auto& mm = tc.client().messageManager();
    mm.showSystemBroadcast(broadcastOfWidth(100));
    mm.showSystemBroadcast(broadcastOfWidth(200));
    ASSERT_EQ(bannerWidth(mm), 100);
    EXPECT_NE(mm.broadcastBanner()->getParent(), startArea.get());

    leaveByReload(tc);
    EXPECT_EQ(tc.client().gameRoot, startArea);
    ASSERT_EQ(bannerWidth(mm), 200);
    EXPECT_EQ(mm.broadcastBanner()->getParent(), startArea.get());
    EXPECT_TRUE(mm.broadcastBanner()->isRunning()) << "on the scene shown again";
}

}  // namespace
