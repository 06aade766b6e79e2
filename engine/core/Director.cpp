/*
 * Moves scenes in and out of the running state as the stack changes. The old top is left before
 * the new one is entered, and is cleaned up unless it stays below a pushed scene. update() runs
 * timers before actions, so an action that a timer starts on a running node gets its first step in
 * the same frame.
 */
#include "engine/core/Director.h"

namespace engine {

Director::~Director() {
    // Leave every scene so nodes kept elsewhere do not think they still run.
    while (!stack_.empty()) {
        leave(stack_.back(), true);
        stack_.pop_back();
    }
}

void Director::enter(const ScenePtr& s) {
    // Comes before onEnter(), which registers waiting actions with this manager.
    s->setActionManager(&actions_);
    if (!s->isRunning()) s->onEnter();
}

void Director::leave(const ScenePtr& s, bool cleanup) {
    if (s->isRunning()) s->onExit();
    if (cleanup) s->cleanup();
}

void Director::runWithScene(const ScenePtr& scene) {
    if (!scene) return;
    if (!stack_.empty()) {
        replaceScene(scene);
        return;
    }
    stack_.push_back(scene);
    enter(scene);
}

void Director::replaceScene(const ScenePtr& scene) {
    if (!scene) return;
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    ScenePtr old = stack_.back();
    if (old == scene) return;
    // Swapped before leave(), so exit hooks asking for the running scene already get the new one.
    stack_.back() = scene;
    leave(old, true);
    enter(scene);
}

void Director::pushScene(const ScenePtr& scene) {
    if (!scene) return;
    if (!stack_.empty()) leave(stack_.back(), false);
    stack_.push_back(scene);
    enter(scene);
}

void Director::popScene() {
    if (stack_.empty()) return;
    ScenePtr old = stack_.back();
    stack_.pop_back();
    leave(old, true);
    if (stack_.empty()) {
        end();
        return;
    }
    enter(stack_.back());
}

void Director::update(float dt) {
    scheduler_.update(dt);
    actions_.update(dt);
}

}  // namespace engine
