/*
 * Checks the modal alerts of the client: which buttons each mode shows and where, which function a
 * tap runs, and how a message is laid out. Each test opens an alert through the shared manager,
 * taps by widget name and then reads the widgets and the current alert. A new alert takes the
 * place of the one on screen, so several tests open one after another without closing, to show
 * that titles, functions and messages of the earlier showing are gone. The last tests cover the
 * loading indicator, the blocking of taps below an alert and the scrolling of long messages.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Functions.h"
#include "src/UI/Alert/AlertView.h"
#include "src/UI/Alert/YesNoOK.h"
#include "src/UI/AlertManager.h"
#include "tests/game/ui/UiTestUtil.h"

using namespace uitest;

namespace {

constexpr engine::Color3B kWhite{255, 255, 255};

struct AlertTest : ::testing::Test {
    Shell s;
    game::AlertManager& alerts() { return s.c().alertManager(); }
    // Joins the runs of the panel's rich text with "|", so a test can see where one run ends. With
    // no rich text in the panel the result is empty.
    std::string message() {
        auto r = richTextIn(s.tc.find("pnl_message"));
        return r ? runsText(*r) : "";
    }
    float x(const std::string& name) { return s.tc.find(name)->getPositionX(); }
};

TEST_F(AlertTest, OkShowsOneConfirmButtonThatClosesTheAlertBeforeItsFunction) {
    int runs = 0;
    // Starts as true, so the check below fails if the function never runs, not just if the alert
    // is still up while it runs.
    bool shownDuringFn = true;
    alerts().ok("Network Error", {game::RTE("Try again", 25, kWhite)}, [&] {
        ++runs;
        shownDuringFn = s.tc.visible("lbl_title") || alerts().curAlert() != nullptr;
    });
    s.tc.frame();
    EXPECT_EQ(s.tc.text("lbl_title"), "Network Error");
    EXPECT_EQ(message(), "Try again");
    EXPECT_TRUE(s.tc.visible("btn_close"));
    EXPECT_FALSE(s.tc.visible("btn_yes"));
    EXPECT_FALSE(s.tc.visible("btn_cancel"));
    EXPECT_EQ(s.tc.text("btn_close"), "Confirm");

    s.tc.tap("btn_close");
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(shownDuringFn);
    EXPECT_FALSE(s.tc.visible("lbl_title"));

    // A showing without a function is allowed; the last argument replaces the default title
    // "Confirm".
    alerts().ok("Again", {game::RTE("x")}, {}, "Retry");
    EXPECT_EQ(s.tc.text("btn_close"), "Retry");
}

TEST_F(AlertTest, EachButtonRunsItsOwnFunctionOfTheShowing) {
    struct Case {
        const char* what;
        std::function<void(game::AlertManager&, std::string&)> open;
        const char* tap;
        const char* ran;
    };
    // The returned function writes into the log by reference, so the log has to outlive the tap;
    // in the loop both belong to the same round.
    auto fn = [](std::string& log, const char* name) { return [&log, name] { log += name; }; };
    // The two cases with a missing function differ: Cancel without one just closes the alert,
    // while the third button without one runs the confirm function.
    const Case cases[] = {
        {"ok", [&](auto& a, auto& log) { a.ok("t", {}, fn(log, "confirm")); }, "btn_close", "confirm"},
        {"yesno yes", [&](auto& a, auto& log) { a.yesno("t", {}, fn(log, "confirm"), "", "", fn(log, "cancel")); },
         "btn_yes", "confirm"},
        {"yesno cancel", [&](auto& a, auto& log) { a.yesno("t", {}, fn(log, "confirm"), "", "", fn(log, "cancel")); },
         "btn_cancel", "cancel"},
        {"yesno cancel without a function", [&](auto& a, auto& log) { a.yesno("t", {}, fn(log, "confirm")); },
         "btn_cancel", ""},
        {"yesnook close",
         [&](auto& a, auto& log) {
             a.yesnook("t", {}, fn(log, "confirm"), "", "", fn(log, "cancel"), "", fn(log, "close"));
         },
         "btn_close", "close"},
        {"yesnook close without a close function",
         [&](auto& a, auto& log) { a.yesnook("t", {}, fn(log, "confirm"), "", "", fn(log, "cancel"), "", {}); },
         "btn_close", "confirm"},
        {"yesnook yes",
         [&](auto& a, auto& log) {
             a.yesnook("t", {}, fn(log, "confirm"), "", "", fn(log, "cancel"), "", fn(log, "close"));
         },
         "btn_yes", "confirm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string log;
        c.open(alerts(), log);
        s.tc.tap(c.tap);
        EXPECT_EQ(log, c.ran);
        EXPECT_EQ(alerts().curAlert(), nullptr);
        // One more frame gives a second call the chance to happen; the log would then hold the
        // name twice.
        s.tc.frame();
        EXPECT_EQ(log, c.ran) << "at most once";
    }
}

TEST_F(AlertTest, ButtonPlacesAndTitlesByMode) {
    alerts().yesno("Hint", {game::RTE("Sure?")});
    EXPECT_FALSE(s.tc.visible("btn_close"));
    EXPECT_EQ(s.tc.text("btn_cancel"), "Cancel");
    EXPECT_EQ(s.tc.text("btn_yes"), "Confirm");
    // Two buttons stand at 161 and 402. With a third between them each moves out by 50, to 111 and
    // 452.
    EXPECT_EQ(x("btn_cancel"), 161);
    EXPECT_EQ(x("btn_yes"), 402);
    EXPECT_LT(x("btn_cancel"), x("btn_yes"));

    alerts().yesnook("Hint", {game::RTE("Sure?")}, {}, "Exit", "Stay", {}, "Forums", {});
    EXPECT_EQ(s.tc.text("btn_yes"), "Exit");
    EXPECT_EQ(s.tc.text("btn_cancel"), "Stay");
    EXPECT_EQ(s.tc.text("btn_close"), "Forums");
    EXPECT_EQ(x("btn_cancel"), 111);
    EXPECT_EQ(x("btn_yes"), 452);
    EXPECT_GT(x("btn_close"), 111);
    EXPECT_LT(x("btn_close"), 452);
    auto box = [&](const char* name) { return s.tc.find(name)->getBoundingBox(); };
    // The boxes may touch but not overlap, as a tap in a shared strip could go to either button.
    EXPECT_LE(box("btn_cancel").maxX(), box("btn_close").minX()) << "a tap hits one button only";
    EXPECT_LE(box("btn_close").maxX(), box("btn_yes").minX());

    alerts().ok("Hint", {game::RTE("Done")});
    EXPECT_EQ(s.tc.text("btn_close"), "Confirm") << "titles of an earlier showing do not stay";
    EXPECT_FALSE(s.tc.visible("btn_yes"));
    // Looked up under the alert's own root, because the button is hidden in this mode and still
    // has to be examined.
    auto yes =
        std::dynamic_pointer_cast<engine::ui::Widget>(alerts().curAlert()->ui.nativeUI->getChildByName("btn_yes"));
    ASSERT_TRUE(yes);
    EXPECT_FALSE(yes->isTouchEnabled()) << "a hidden button takes no touches";
}

TEST_F(AlertTest, ANewAlertReplacesTheCurrentOneAndItsFunctions) {
    std::string log;
    alerts().loading();
    EXPECT_TRUE(alerts().isLoadingShown());
    EXPECT_TRUE(s.tc.visible("img_circle"));

    alerts().yesno("First", {game::RTE("a")}, [&] { log += "first"; });
    EXPECT_FALSE(alerts().isLoadingShown());
    EXPECT_FALSE(s.tc.visible("img_circle"));
    alerts().yesno("Second", {game::RTE("b")}, [&] { log += "second"; });
    EXPECT_EQ(s.tc.text("lbl_title"), "Second");
    // Only the function of the alert on screen may run: "first" in the log would mean that the
    // replaced alert kept its functions.
    s.tc.tap("btn_yes");
    EXPECT_EQ(log, "second");

    alerts().yesno("Third", {game::RTE("c")});
    alerts().closeAlert();
    EXPECT_EQ(alerts().curAlert(), nullptr);
    EXPECT_FALSE(s.tc.visible("lbl_title"));
    alerts().closeAlert();  // nothing to close
}

// The alert must be closed before its function runs. Were the closing or the clearing of functions
// done afterwards, it would hit the second alert, which uses the same view, and the second tap
// would do nothing or run the first function again.
TEST_F(AlertTest, AFunctionThatOpensAnAlertOfTheSameKindLeavesThatAlertsFunctionsInForce) {
    int first = 0, second = 0;
    alerts().ok("First", {game::RTE("a")}, [&] {
        ++first;
        alerts().ok("Second", {game::RTE("b")}, [&] { ++second; });
    });
    s.tc.tap("btn_close");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(s.tc.text("lbl_title"), "Second");
    EXPECT_EQ(message(), "b");
    s.tc.tap("btn_close");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(alerts().curAlert(), nullptr);
}

TEST_F(AlertTest, AMessageOfSeveralRunsIsOneWrappedBlockCentredInThePanel) {
    alerts().ok("Hint", {game::RTE("one ", 25, kWhite), game::RTE("two ", 25, kWhite), game::RTE("three", 25, kWhite)});
    auto panel = s.tc.find("pnl_message");
    auto text = richTextIn(panel);
    ASSERT_TRUE(text);
    EXPECT_EQ(runsText(*text), "one |two |three");
    EXPECT_EQ(text->getContentSize().width, panel->getContentSize().width) << "wraps at the panel's width";
    EXPECT_EQ(text->getAnchorPoint(), (engine::Vec2{0, 1}));
    float h = text->getContentSize().height;
    EXPECT_GT(h, 0);
    // The anchor is the top left corner, so this is the height of the text's top edge. With a
    // panel 200 high and a text of 60 the top is at 130, which leaves 70 above and 70 below.
    EXPECT_FLOAT_EQ(text->getPositionY(), (panel->getContentSize().height + h) / 2);

    alerts().ok("Hint", {game::RTE("only")});
    // The panel is the same widget as before, so a message left behind would show up as a second
    // child.
    EXPECT_EQ(panel->getChildrenCount(), 1u) << "the previous message is removed";
    EXPECT_EQ(runsText(*richTextIn(panel)), "only");
}

TEST(AlertPlacement, CentredOnTheWholeWindowAtZ50) {
    // Wider than the other tests' shell, so that centring on the window can be told from a place
    // fixed for a narrower one.
    Shell s({1280, 960});
    auto* view = s.c().alertManager().ok("Hint", {game::RTE("x")});
    auto root = view->ui.nativeUI;
    engine::Size size = root->getContentSize();
    EXPECT_EQ(root->getParent(), s.scene.get());
    EXPECT_EQ(root->getLocalZOrder(), 50);
    EXPECT_EQ(root->getTag(), 50);
    EXPECT_FLOAT_EQ(root->getPositionX(), (1280 - size.width) / 2);
    // Half of the space left over on each axis: a root 640 wide would stand at x = 320 in this
    // window.
    EXPECT_FLOAT_EQ(root->getPositionY(), (960 - size.height) / 2);
}

TEST_F(AlertTest, LoadingTurnsWhileShownAndKeepsItsText) {
    alerts().loading("Sending");
    EXPECT_EQ(s.tc.text("lbl_msg"), "Sending");
    auto circle = s.tc.find("img_circle");
    s.advance(0.25);
    // Taken modulo a full turn, as the circle may have gone round before. A quarter of a second at
    // 360 degrees a second is 90.
    float turned = std::fmod(circle->getRotation(), 360.0f);
    EXPECT_NEAR(turned, 90, 7);  // 360 degrees a second, give or take a frame

    alerts().closeAlert();
    float stopped = circle->getRotation();
    s.advance(0.5);
    EXPECT_EQ(circle->getRotation(), stopped) << "removing the alert stops the turning";

    alerts().loading();
    EXPECT_EQ(s.tc.text("lbl_msg"), "Sending") << "without a text the label keeps what it showed";
    s.advance(0.5);
    // Half a second is 180 degrees. If the earlier turning had been left on the circle, the two
    // together would make 360.
    EXPECT_NEAR(circle->getRotation() - stopped, 180, 7) << "one turn at a time, not two";
}

TEST_F(AlertTest, MessageClosesOnABackgroundTapOnlyWhenCloseable) {
    alerts().message(false, {game::RTE("wait")});
    // The same tap is tried on both alerts; the flag given at the opening decides whether it
    // closes them.
    s.tc.tap("pnl_back");
    EXPECT_NE(alerts().curAlert(), nullptr);
    alerts().message(true, {game::RTE("tap me")});
    EXPECT_EQ(message(), "tap me");
    s.tc.tap("pnl_back");
    EXPECT_EQ(alerts().curAlert(), nullptr);
}

TEST_F(AlertTest, AlertsAndTheLoadingIndicatorAreModal) {
    // A button of the screen below, well beside the alert's frame.
    int presses = 0;
    auto below = s.button("btn_below", {60, 60});
    game::ui_add_click_listener(s.c(), below, [&](engine::ui::Widget&, engine::ui::TouchEventType) { ++presses; });
    s.tc.tapAt({60, 60});
    // Proves that the button can be reached at this point with no alert up; without this the
    // blocked taps below would mean nothing.
    ASSERT_EQ(presses, 1);

    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"yes/no alert", [&] { alerts().yesno("Hint", {game::alertText("Sure?")}); }},
        {"ok alert", [&] { alerts().ok("Hint", {game::alertText("Done")}); }},
        {"loading indicator", [&] { alerts().loading(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        s.tc.tapAt({60, 60});
        // A second point near the opposite corner, so the cover has to span the whole window.
        s.tc.tapAt({620, 940});
        EXPECT_EQ(presses, 1) << "a tap beside the alert reaches nothing below";
        EXPECT_NE(alerts().curAlert(), nullptr) << "nor closes the alert";
        alerts().closeAlert();
        s.tc.tapAt({60, 60});
        EXPECT_EQ(presses, 2) << "closing the alert frees the screen below";
        // Back to the value before the loop, so each case expects the same 1 and 2.
        presses = 1;
    }
}

TEST_F(AlertTest, ALongMessageScrollsInsideItsPanelFromItsFirstLine) {
    game::RichElements lines;
    for (int i = 1; i <= 40; ++i)
        lines.push_back(game::alertText("A long line of the message, number " + std::to_string(i) + ".\n"));
    alerts().ok("Notice", lines);
    auto panel = s.tc.find("pnl_message");
    auto text = richTextIn(panel);
    ASSERT_TRUE(text);
    // The first 36 characters end just after the "1" of the first line, which shows that the text
    // begins with its first run.
    EXPECT_EQ(runsText(*text).substr(0, 36), "A long line of the message, number 1");
    EXPECT_EQ(text->getScale(), 1) << "legible: not shrunk";
    // The text lies in the scroll view's inner container, so the view itself is two levels up.
    auto* scroll = dynamic_cast<engine::ui::ScrollView*>(text->getParent()->getParent());
    ASSERT_TRUE(scroll) << "the text scrolls";
    EXPECT_EQ(scroll->getParent(), panel.get());
    EXPECT_EQ(scroll->getBoundingBox().origin, (engine::Vec2{0, 0}));
    EXPECT_EQ(scroll->getContentSize(), panel->getContentSize())
        << "the view is the panel: title and buttons stay clear";
    EXPECT_TRUE(scroll->isClippingEnabled());
    float h = text->getContentSize().height;
    EXPECT_GT(h, panel->getContentSize().height);
    EXPECT_EQ(scroll->getInnerContainerSize().height, h);
    // The container is taller than the panel, so its lower edge lies below the panel's: with a
    // panel of 200 and a text of 900 it is at -700, and the top edges meet.
    EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().y, panel->getContentSize().height - h) << "from the first line";

    alerts().ok("Notice", {game::alertText("short")});
    EXPECT_EQ(panel->getChildrenCount(), 1u) << "the scrolling message is gone";
    // A message that fits goes straight into the panel again, with no scroll view around it.
    EXPECT_EQ(richTextIn(panel)->getParent(), panel.get());
}

}  // namespace
