/*
 * Drives a real Director one frame at a time and compares tick counts and node state with what the
 * simulated time allows. The fixture puts an empty scene on the director; its tests hang nodes and
 * actions on that scene, and time moves only through director.update, so the wall clock plays no
 * part. The NodeTree tests need no director, since they look at child order, lookup and
 * coordinates alone. The last test feeds window sizes to a static Director function and compares
 * the sizes in points.
 */
#include <gtest/gtest.h>

#include "engine/core/Action.h"
#include "engine/core/Director.h"

using namespace engine;

namespace {

struct SceneFixture : ::testing::Test {
    Director director;
    ScenePtr scene = Scene::create();
    void SetUp() override { director.runWithScene(scene); }
    // Runs frames of 1/60 s.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: run(2.05) makes 123 frames, run(1.02)
        // makes 61.
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) director.update(1.0f / 60);
    }
    // A repeat-forever "node timer" counting its calls.
    static void everySecond(const NodePtr& n, int& count) {
        // The callback holds a reference to count, so the caller's variable has to live for as
        // long as frames are run.
        n->runAction(repeatForever(sequence(delayTime(1), callFunc([&count] { ++count; }))));
    }
};

TEST_F(SceneFixture, ActionsRunOnlyWhileAttachedAndResumeAfterReattach) {
    auto dialog = Node::create();
    int ticks = 0;
    everySecond(dialog, ticks);
    run(2);
    EXPECT_EQ(ticks, 0) << "not attached: not running";

    scene->addChild(dialog);
    // The extra 0.05 s is three frames of slack. Sixty steps of 1.0f / 60 need not add up to
    // exactly 1, so a check right at the tick could miss it.
    run(2.05);
    EXPECT_EQ(ticks, 2);

    dialog->setVisible(false);  // hidden still runs
    run(1);
    EXPECT_EQ(ticks, 3);

    dialog->removeFromParent(false);  // a closed, cached dialog: paused
    EXPECT_FALSE(dialog->isRunning());
    run(5);
    EXPECT_EQ(ticks, 3);

    scene->addChild(dialog);  // shown again: goes on
    // The timer keeps the part of its delay that had passed before the pause. One more second
    // therefore gives one tick, not the five that fell into the detached time.
    run(1);
    EXPECT_EQ(ticks, 4);

    dialog->removeFromParent(true);  // clean-up stops for good
    scene->addChild(dialog);
    run(3);
    EXPECT_EQ(ticks, 4);
    // A count of zero shows that the action was dropped by the clean-up; a paused one would have
    // gone on when the node was attached again.
    EXPECT_EQ(dialog->getNumberOfRunningActions(), 0u);
}

TEST_F(SceneFixture, ChildrenOfDetachedSubtreePauseToo) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int ticks = 0;
    // The timer sits on the child while only the parent is detached, so the pause has to reach
    // down the subtree.
    everySecond(child, ticks);
    run(1.02);
    EXPECT_EQ(ticks, 1);
    parent->removeFromParent(false);
    run(3);
    EXPECT_EQ(ticks, 1);
    scene->addChild(parent);
    run(1);
    EXPECT_EQ(ticks, 2);
}

TEST_F(SceneFixture, PushedOverScenePausesAndPopResumes) {
    auto n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    everySecond(n, ticks);
    run(1.02);
    auto game = Scene::create();
    director.pushScene(game);
    // Three seconds pass in the pushed scene, and the timer of the covered scene must not move.
    run(3);
    EXPECT_EQ(ticks, 1);
    director.popScene();
    EXPECT_EQ(director.getRunningScene(), scene);
    run(1);
    EXPECT_EQ(ticks, 2);
}

TEST_F(SceneFixture, SequenceFadeRemoveSelfAndCallOrder) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<std::string> calls;
    // Timeline: waiting until 0.8 s, fading until 1.0 s, then the callback and the removal. The
    // checks fall at 0.5 s (still opaque), 0.9 s (half faded) and 1.05 s (all done).
    n->runAction(sequence(delayTime(0.8f), fadeOut(0.2f), callFunc([&] { calls.push_back("faded"); }), removeSelf()));
    run(0.5);
    EXPECT_EQ(n->getOpacity(), 255);
    run(0.4);
    EXPECT_LT(n->getOpacity(), 255);
    EXPECT_GT(n->getOpacity(), 0);
    run(0.15);
    EXPECT_EQ(calls, std::vector<std::string>{"faded"});
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(n->getOpacity(), 0);
}

TEST_F(SceneFixture, RemoveSelfOfLastOwnerIsSafe) {
    {
        // The block drops the test's own handle, so the removal can release the last reference to
        // the node while its action is still being stepped.
        auto n = Node::create();
        scene->addChild(n);
        n->runAction(sequence(delayTime(0.1f), removeSelf()));
    }
    run(0.5);  // the node dies inside its own action; must not crash under ASan
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SceneFixture, StopByTagAndSpawnAndRepeat) {
    auto n = Node::create();
    scene->addChild(n);
    auto move = moveBy(1, {100, 0});
    move->setTag(7);
    n->runAction(move);
    // Four rounds of 0.25 s end after one second. The two runs below add up to 1.5 s, so this
    // action is over by the time the count is checked for zero.
    n->runAction(repeat(sequence(delayTime(0.25f), callFunc([] {})), 4));
    run(0.5);
    n->stopActionByTag(7);
    float x = n->getPositionX();
    // Half of a one-second move by 100 is 50. One frame moves about 1.7, so the tolerance of 3
    // allows for being a frame off.
    EXPECT_NEAR(x, 50, 3);
    run(1);
    EXPECT_EQ(n->getPositionX(), x);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    // Both parts run side by side and the spawn lasts as long as the longer one: the move ends at
    // 0.5 s, the scaling at 1 s.
    n->runAction(spawn(moveTo(0.5f, {0, 10}), scaleTo(1, 2)));
    run(1.05);
    EXPECT_FLOAT_EQ(n->getPositionY(), 10);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
}

TEST_F(SceneFixture, ActionStoppingAllActionsOfItsNodeIsSafe) {
    auto n = Node::create();
    scene->addChild(n);
    int after = 0;
    n->runAction(sequence(delayTime(0.1f), callFunc([&] { n->stopAllActions(); }), callFunc([&] { ++after; })));
    n->runAction(repeatForever(sequence(delayTime(0.05f), callFunc([&] { ++after; }))));
    run(0.5);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // Two ticks of the 0.05 s timer fit in before the stop at 0.1 s. A higher count means that the
    // timer or the rest of the sequence ran on after it.
    EXPECT_LE(after, 2);
}

// A node that takes itself out of its parent as it leaves the running scene.
struct LeavesOnExit : Node {
    void onExit() override {
        Node::onExit();
        // Called from within scene->removeChild(leaver), this asks the parent to remove the same
        // node a second time before the first removal has finished.
        removeFromParent();
    }
};

TEST_F(SceneFixture, ANodeRemovingItselfWhileBeingRemovedLeavesItsSiblingsAlone) {
    auto leaver = std::make_shared<LeavesOnExit>();
    auto sibling = Node::create();
    scene->addChild(leaver);
    scene->addChild(sibling);
    scene->removeChild(leaver);
    EXPECT_EQ(leaver->getParent(), nullptr);
    // If the inner removal shifted the list and the outer one then erased by its old position, the
    // sibling would go too. The count is asserted first because the next line indexes the list.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0], sibling);
    EXPECT_EQ(sibling->getParent(), scene.get());
    EXPECT_TRUE(sibling->isRunning());
}

TEST(NodeTree, ZOrderThenInsertionAndDepthFirstNames) {
    auto root = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create(), deep = Node::create();
    root->addChild(a, 5, "a");
    root->addChild(b, 1, "b");
    root->addChild(c, 5, "c");
    b->addChild(deep, 0, "c");  // the first "c" depth-first is under b (lower z)
    ASSERT_EQ(root->getChildren().size(), 3u);
    EXPECT_EQ(root->getChildren()[0], b);
    EXPECT_EQ(root->getChildren()[1], a);
    EXPECT_EQ(root->getChildren()[2], c);
    EXPECT_EQ(root->getChildByName("c"), deep);
    EXPECT_EQ(root->getChildByName("zz"), nullptr);
    // A number as the third argument is a tag, where the calls above pass a name.
    root->addChild(Node::create(), 0, 7777);
    EXPECT_NE(root->getChildByTag(7777), nullptr);
    root->removeChildByTag(7777);
    EXPECT_EQ(root->getChildByTag(7777), nullptr);
}

TEST(NodeTree, CoordinatesAndBoundingBox) {
    auto parent = Node::create();
    parent->setPosition(64, 0);
    auto n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 100);
    parent->addChild(n);
    // The box is in the parent's space: 200 - 100 / 2 = 150 and 100 - 50 / 2 = 75. The parent's
    // own offset of 64 is not in it.
    Rect box = n->getBoundingBox();
    EXPECT_FLOAT_EQ(box.minX(), 150);
    EXPECT_FLOAT_EQ(box.minY(), 75);
    // The point given here is in world space, so the parent's 64 is added to the box corner; that
    // corner is the node's own origin.
    Vec2 local = n->convertToNodeSpace({64 + 150, 75});
    EXPECT_NEAR(local.x, 0, 1e-4);
    EXPECT_NEAR(local.y, 0, 1e-4);
    n->setScale(2);
    EXPECT_FLOAT_EQ(n->getBoundingBox().size.width, 200);
}

}  // namespace

namespace {

TEST(DirectorPoints, AWindowTooSmallForTheDesignShowsItEnlargedInItsShape) {
    struct Case {
        Size window, points;
    };
    // Both sides are enlarged by one factor, just enough to reach 640 by 960. For 1024x700 it is
    // 960 / 700, which gives about 1404x960; for 500x960 it is 640 / 500, which gives 640x1228.8.
    // Windows already large enough keep their size, and an empty one stays empty.
    const Case cases[] = {
        {{640, 960}, {640, 960}},   {{768, 1024}, {768, 1024}}, {{640, 1136}, {640, 1136}},
        {{1024, 700}, {1024 * 960 / 700.0f, 960}},                {{320, 480}, {640, 960}},
        {{500, 960}, {640, 960 * 640 / 500.0f}},                  {{0, 0}, {0, 0}},
    };
    for (const auto& [window, points] : cases) {
        const Size got = Director::pointsFor(window);
        EXPECT_FLOAT_EQ(got.width, points.width) << window.width << "x" << window.height;
        EXPECT_FLOAT_EQ(got.height, points.height) << window.width << "x" << window.height;
    }
}

}  // namespace
