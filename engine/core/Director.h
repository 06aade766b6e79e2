#pragma once
// The director shows one scene at a time, keeps a stack of pushed scenes, and
// owns the per-frame machinery of the scene graph (actions, timers).

#include <algorithm>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/FrameScheduler.h"
#include "engine/core/Node.h"

namespace engine {

class Director {
public:
    // The design resolution every layout is made for.
    static constexpr Size kDesignSize{640, 960};
    // The points a window of `window` points shows: the window itself, or,
    // when the design area does not fit in it, the window enlarged in its
    // own shape until it does (the whole is then drawn scaled down).
    static Size pointsFor(Size window) {
        if (window.width <= 0 || window.height <= 0) return window;
        const float k = std::max({1.0f, kDesignSize.width / window.width, kDesignSize.height / window.height});
        return {window.width * k, window.height * k};
    }

    Director() = default;
    ~Director();

    ScenePtr getRunningScene() const { return stack_.empty() ? nullptr : stack_.back(); }
    // Starts showing a scene when none runs yet (otherwise replaces it).
    void runWithScene(const ScenePtr& scene);
    // The current scene is left and cleaned up.
    void replaceScene(const ScenePtr& scene);
    // The current scene is kept paused below the new one.
    void pushScene(const ScenePtr& scene);
    // The current scene is cleaned up; the one below resumes. Popping the last scene ends the director.
    void popScene();
    std::size_t sceneCount() const { return stack_.size(); }

    // Window size in points.
    Size getWinSize() const { return winSize_; }
    void setWinSize(Size s) { winSize_ = s; }
    Size getVisibleSize() const { return winSize_; }

    ActionManager& actionManager() { return actions_; }
    FrameScheduler& scheduler() { return scheduler_; }

    // Asks the main loop to end.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    // Timers, then actions: one frame of the scene graph.
    void update(float dt);

private:
    void enter(const ScenePtr& s);
    void leave(const ScenePtr& s, bool cleanup);

    std::vector<ScenePtr> stack_;
    Size winSize_ = kDesignSize;
    ActionManager actions_;
    FrameScheduler scheduler_;
    bool ended_ = false;
};

}  // namespace engine
