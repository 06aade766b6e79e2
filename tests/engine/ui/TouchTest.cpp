/*
 * Drives touch input through the fixture's dispatcher and checks which widget or listener receives
 * it. Touches are first queued with touchBegan, touchMoved and touchEnded, and dispatch then
 * resolves them against the scene, so expectations about callbacks have to follow a dispatch.
 * Handlers record what they see in local variables captured by reference, which the test then
 * compares with an expected sequence. Points are in world space, and several tests depend on
 * sibling order, z-order or the exact travel of a drag.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct TouchTest : uitest::UiFixture {
    // A touchable panel with its bottom-left corner at (x, y).
    static std::shared_ptr<Layout> panel(const std::string& name, float x, float y, float w, float h) {
        // The anchor is left at Layout's default, the bottom left; the buttons below set theirs to
        // {0, 0} by hand to get the same geometry.
        auto p = Layout::create();
        p->setName(name);
        p->setTouchEnabled(true);
        p->setPosition(x, y);
        p->setContentSize({w, h});
        return p;
    }
    static std::string targetName(Node& scene, Vec2 p) {
        // No hit gives "", and so would a hit on an unnamed widget, so panels that take part need
        // a name.
        auto w = TouchDispatcher::findTarget(scene, p);
        return w ? w->getName() : "";
    }
    static std::string events(const std::vector<TouchEventType>& v) {
        std::string s;
        // One letter per event makes a sequence readable as a string: "BME" is began, moved,
        // ended. Whatever is not one of the three named types becomes "C".
        for (auto e : v)
            s += e == TouchEventType::Began   ? "B"
                 : e == TouchEventType::Moved ? "M"
                 : e == TouchEventType::Ended ? "E"
                                              : "C";
        return s;
    }
};

TEST_F(TouchTest, FrontMostWidgetIsHitRespectingZOrderClippingVisibilityAndEnabled) {
    auto back = panel("back", 0, 0, 200, 200);
    auto front = panel("front", 50, 50, 100, 100);
    auto inner = panel("inner", 10, 10, 20, 20);  // inside `back`, under `front` by sibling order
    back->addChild(inner);
    // Replaces the position given above: `inner` now spans 60 to 80 on both axes, so (70, 70) lies
    // in all three panels and the drawing order decides.
    inner->setPosition(60, 60);
    scene->addChild(back);
    scene->addChild(front);

    EXPECT_EQ(targetName(*scene, {70, 70}), "front") << "later sibling subtree is drawn above";
    EXPECT_EQ(targetName(*scene, {20, 20}), "back");
    EXPECT_EQ(targetName(*scene, {300, 300}), "");

    back->setLocalZOrder(5);
    EXPECT_EQ(targetName(*scene, {70, 70}), "inner") << "higher z wins; the deepest widget of that subtree";
    inner->setLocalZOrder(-1);
    EXPECT_EQ(targetName(*scene, {70, 70}), "back") << "a child at negative z is drawn below its parent";
    // Back to z 0, so that `inner` is again the top candidate and the next check shows the effect
    // of the touch flag alone.
    inner->setLocalZOrder(0);

    // A widget with touch turned off is passed over and its parent can still be hit, unlike a
    // disabled ancestor, which takes its children out as well.
    inner->setTouchEnabled(false);
    EXPECT_EQ(targetName(*scene, {70, 70}), "back");
    inner->setTouchEnabled(true);
    back->setEnabled(false);  // a disabled ancestor blocks its whole subtree
    EXPECT_EQ(targetName(*scene, {70, 70}), "front");
    back->setEnabled(true);
    back->setVisible(false);
    EXPECT_EQ(targetName(*scene, {70, 70}), "front");
    back->setVisible(true);

    // A clipping panel: its child sticking out is hit only inside the clip.
    auto clip = panel("clip", 300, 0, 100, 100);
    clip->setClippingEnabled(true);
    // With the clip itself untouchable, a point finds either `wide` or nothing. In world space
    // `wide` spans x 350 to 550 but the clip ends at 400, so 380 hits and 450 does not.
    clip->setTouchEnabled(false);
    auto wide = panel("wide", 50, 10, 200, 50);
    clip->addChild(wide);
    scene->addChild(clip);
    EXPECT_EQ(targetName(*scene, {380, 30}), "wide");
    EXPECT_EQ(targetName(*scene, {450, 30}), "") << "outside the clipping ancestor";
    EXPECT_FALSE(wide->hitTest({450, 30}));
    EXPECT_TRUE(wide->hitTest({380, 30}));

    // Scaled and moved ancestors: hit testing works in world space.
    clip->setScale(2);
    // The clip's local point (60, 20) lands at (420, 40). Unscaled, x = 420 would be beyond the
    // clip's right edge at 400, so the clip region has to scale along with the child.
    EXPECT_EQ(targetName(*scene, {300 + 2 * 60, 2 * 20}), "wide");
}

// The place of release decides between Ended and Cancelled, not the way there: a finger that
// leaves the button and comes back still ends normally.
TEST_F(TouchTest, ReleaseInsideEndsAndReleaseOutsideCancels) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // began, moves..., end
        const char* expected;
    } cases[] = {
        {"tap", {{50, 50}, {50, 50}}, "BE"},
        {"wander inside", {{50, 50}, {60, 55}, {70, 60}}, "BME"},
        {"released outside", {{50, 50}, {150, 50}, {150, 50}}, "BMC"},
        {"out and back in", {{50, 50}, {150, 50}, {55, 50}, {55, 50}}, "BMME"},
    };
    for (const auto& c : cases) {
        auto b = Button::create();
        // Puts the button at 0 to 100 on both axes, so x = 150 in the paths is outside it.
        b->setAnchorPoint({0, 0});
        b->setContentSize({100, 100});
        std::vector<TouchEventType> got;
        std::vector<bool> highlighted;
        b->addTouchEventListener([&](Widget& w, TouchEventType t) {
            got.push_back(t);
            // Sampled inside the callback because the highlight is gone again by the time dispatch
            // returns.
            highlighted.push_back(w.isHighlighted());
        });
        scene->addChild(b);
        touches.touchBegan(1, c.path.front());
        // Sends the points between the first and the last as moves. A path of two points gives
        // none, a path of four gives two.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) touches.touchMoved(1, c.path[i]);
        touches.touchEnded(1, c.path.back());
        touches.dispatch(*scene);
        EXPECT_EQ(events(got), c.expected) << c.what;
        EXPECT_FALSE(b->isHighlighted()) << c.what;
        EXPECT_EQ(b->getTouchBeganPosition(), c.path.front()) << c.what;
        EXPECT_EQ(b->getTouchEndPosition(), c.path.back()) << c.what;
        // Stops here if no event arrived, since front() on an empty vector is undefined.
        ASSERT_FALSE(highlighted.empty());
        EXPECT_TRUE(highlighted.front()) << c.what;
        // The cases share the fixture's scene, so each button is taken out before the next is
        // added at the same place.
        b->removeFromParent();
    }
}

TEST_F(TouchTest, PriorityMinusOneListenerSeesTouchesFirstWithoutSwallowing) {
    std::vector<std::string> log;
    auto b = Button::create();
    b->setAnchorPoint({0, 0});
    b->setContentSize({100, 100});
    b->addTouchEventListener([&](Widget&, TouchEventType t) { log.push_back("button" + events({t})); });
    scene->addChild(b);

    TouchListener early;
    // The result decides whether the listener follows the touch: at x = 10 it gets the move and
    // the end too, at x = 600 it gets nothing after its began call.
    early.onBegan = [&](const Touch& t) {
        log.push_back("early-began");
        return t.location.x < 500;  // claims touches on the left
    };
    early.onMoved = [&](const Touch& t) { log.push_back("early-moved " + std::to_string(int(t.getDelta().y))); };
    early.onEnded = [&](const Touch&) { log.push_back("early-ended"); };
    touches.addListener(-1, early);

    TouchListener late;  // after the widgets: the swallowing button keeps the touch from it
    late.onBegan = [&](const Touch&) {
        log.push_back("late-began");
        return true;
    };
    // Just onBegan is set, so the end of the tap at (600, 600), which this listener claims, adds
    // nothing to the log.
    touches.addListener(1, late);

    touches.touchBegan(1, {10, 10});
    touches.touchMoved(1, {10, 17});
    touches.touchEnded(1, {10, 17});
    touches.dispatch(*scene);
    // Each touch event passes through the listener and then the button before the next event
    // starts. The 7 is the step from y = 10 to 17.
    EXPECT_EQ(log, (std::vector<std::string>{"early-began", "buttonB", "early-moved 7", "buttonM", "early-ended",
                                             "buttonE"}));

    log.clear();
    tap({600, 600});  // on nothing: the early listener declines, the late one gets it
    EXPECT_EQ(log, (std::vector<std::string>{"early-began", "late-began"}));

    // A swallowing early listener keeps the touch from the widgets.
    TouchListener swallower;
    swallower.swallowTouches = true;
    swallower.onBegan = [&](const Touch&) { return true; };
    // Priority -2 comes before `early` at -1, so the swallowed tap does not reach that listener
    // either and the log stays empty.
    ListenerId s = touches.addListener(-2, swallower);
    log.clear();
    tap({10, 10});
    EXPECT_EQ(log, std::vector<std::string>{});
    touches.removeListener(s);
    log.clear();
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"early-began", "buttonB", "early-ended", "buttonE"}));
}

TEST_F(TouchTest, ListenersAndWidgetsMayRemoveThemselvesInsideTheirCallbacks) {
    // A listener removing itself when the touch begins gets nothing more.
    int ended = 0;
    // Declared ahead of the lambda, which captures it by reference and reads it during dispatch,
    // after addListener has filled in the real id.
    ListenerId self = 0;
    TouchListener once;
    once.onBegan = [&](const Touch&) {
        touches.removeListener(self);
        return true;
    };
    once.onEnded = [&](const Touch&) { ++ended; };
    self = touches.addListener(-1, once);

    // A button removed from the scene in its Began handler, its last owner
    // gone: no later event reaches it, and nothing touches freed memory.
    std::vector<TouchEventType> got;
    {
        // Leaving this block drops `b`, so the scene holds the button until its own handler
        // removes it in the middle of the dispatch.
        auto b = Button::create();
        b->setAnchorPoint({0, 0});
        b->setContentSize({100, 100});
        b->addTouchEventListener([&](Widget& w, TouchEventType t) {
            got.push_back(t);
            if (t == TouchEventType::Began) w.removeFromParent();
        });
        scene->addChild(b);
    }
    touches.touchBegan(1, {20, 20});
    touches.touchMoved(1, {30, 20});
    touches.touchEnded(1, {30, 20});
    touches.dispatch(*scene);
    EXPECT_EQ(events(got), "B");
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(touches.hasListener(self));
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // A handler that replaces its own listener, then removes the widget at the end.
    auto c = Button::create();
    c->setAnchorPoint({0, 0});
    c->setContentSize({100, 100});
    int replaced = 0;
    // Replaces the function that is running at that moment. The tap's Began goes to this outer
    // handler and its Ended to the new one, hence a count of 1.
    c->addTouchEventListener([&](Widget& w, TouchEventType) {
        w.addTouchEventListener([&](Widget& w2, TouchEventType t) {
            ++replaced;
            if (t == TouchEventType::Ended) w2.removeFromParent();
        });
    });
    scene->addChild(c);
    c.reset();
    tap({10, 10});
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TouchTest, ScrollViewTakesOverADragFromAButtonInside) {
    auto list = ListView::create();
    list->setContentSize({200, 300});
    for (int i = 0; i < 10; ++i) {
        auto row = Button::create();
        row->setName("row" + std::to_string(i));
        row->setContentSize({200, 100});
        list->pushBackCustomItem(row);
    }
    scene->addChild(list);
    // Ten rows of 100 make 1000. The view is 300 high, so showing the top means an offset of 300 -
    // 1000 = -700, with row 0 at y 200 to 300 under the finger.
    ASSERT_EQ(list->getInnerContainerSize(), Size(200, 1000));
    ASSERT_EQ(list->getInnerContainerPosition().y, -700) << "starts at the top";

    std::vector<TouchEventType> got;
    list->getItem(0)->addTouchEventListener([&](Widget&, TouchEventType t) { got.push_back(t); });

    // A small wobble stays a press of the row.
    touches.touchBegan(1, {100, 250});
    // Five points of travel are below the distance at which the list takes over; the ten points
    // further down are enough.
    touches.touchMoved(1, {100, 255});
    touches.touchEnded(1, {100, 255});
    touches.dispatch(*scene);
    EXPECT_EQ(events(got), "BME");
    EXPECT_EQ(list->getInnerContainerPosition().y, -700);

    // A real drag: the row is cancelled and the list follows the finger from there.
    got.clear();
    touches.touchBegan(1, {100, 250});
    touches.touchMoved(1, {100, 240});  // 10 points: taken over here
    touches.touchMoved(1, {100, 200});  // down by 40: already at the top end, held there
    touches.touchMoved(1, {100, 320});  // up by 120
    touches.touchEnded(1, {100, 320});
    touches.dispatch(*scene);
    EXPECT_EQ(events(got), "BC");
    // The stretch held at the end is not remembered: the offset stays at -700 while the finger
    // goes down to 200, then rises by 320 - 200 = 120 to -580.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -700 + 120);
    EXPECT_FALSE(list->isDragging());
}

TEST_F(TouchTest, DragScrollsWithinLimitsAndBounceSettlesOnRelease) {
    for (bool bounce : {false, true}) {
        auto view = ScrollView::create();
        view->setContentSize({300, 400});
        view->setInnerContainerSize({300, 1000});
        view->setBounceEnabled(bounce);
        scene->addChild(view);
        ASSERT_EQ(view->getInnerContainerPosition().y, -600);

        drag({150, 200}, {150, 100});  // pulls the top end down: past the limit
        // Read while the finger is still down, as drag() sends no end. This is the one place where
        // the two bounce settings differ.
        float during = view->getInnerContainerPosition().y;
        if (bounce)
            EXPECT_LT(during, -600) << "follows past the end, damped";
        else
            EXPECT_EQ(during, -600);
        release({150, 100});
        // Checked straight after the release with no time step in between, so the view has to
        // settle within that dispatch.
        EXPECT_EQ(view->getInnerContainerPosition().y, -600);

        drag({150, 100}, {150, 400});  // up by 300
        release({150, 400});
        // -600 + 300: the whole travel counts, including the step in which the view takes the drag
        // over.
        EXPECT_EQ(view->getInnerContainerPosition().y, -300);
        drag({150, 0}, {150, 390});  // far past the bottom end
        release({150, 390});
        // -300 + 390 would be 90, past the bottom end, so the offset stops at 0.
        EXPECT_EQ(view->getInnerContainerPosition().y, 0);
        EXPECT_EQ(view->getInnerContainerPosition().x, 0) << "a vertical view never moves sideways";
        view->removeFromParent();
    }
}

}  // namespace
