#pragma once
// Actions: timed changes of a node, run by the node while it is running.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Types.h"

namespace engine {

class Action {
public:
    virtual ~Action() = default;
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }
    // A fresh copy that can run on another node.
    virtual ActionPtr clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // Moves to the normalised time t in [0, 1].
    virtual void update(float t) = 0;

protected:
    float duration_ = 0;
};
using FiniteActionPtr = std::shared_ptr<FiniteTimeAction>;

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    float getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float d) { duration_ = d > 0 ? d : 0; }
    // The frame an action starts in counts as its time 0, so an action (like a
    // timer) measures its duration from the frames after it was started.
    float tickTime(float dt) {
        if (firstTick_) {
            firstTick_ = false;
            return 0;
        }
        return dt;
    }
    float elapsed_ = 0;
    bool firstTick_ = true;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        done_ = false;
    }
    void step(float) override {
        done_ = true;
        update(1);
    }
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

// --- factories; each returns a ready-to-run action.
FiniteActionPtr delayTime(float seconds);
FiniteActionPtr fadeIn(float seconds);
FiniteActionPtr fadeOut(float seconds);
FiniteActionPtr fadeTo(float seconds, std::uint8_t opacity);
FiniteActionPtr moveBy(float seconds, Vec2 delta);
FiniteActionPtr moveTo(float seconds, Vec2 position);
FiniteActionPtr scaleTo(float seconds, float scale);
FiniteActionPtr scaleTo(float seconds, float sx, float sy);
FiniteActionPtr scaleBy(float seconds, float scale);
FiniteActionPtr rotateBy(float seconds, float degrees);
FiniteActionPtr rotateTo(float seconds, float degrees);
FiniteActionPtr callFunc(std::function<void()> fn);
FiniteActionPtr removeSelf(bool cleanup = true);
FiniteActionPtr show();
FiniteActionPtr hide();
FiniteActionPtr sequence(std::vector<FiniteActionPtr> actions);
FiniteActionPtr spawn(std::vector<FiniteActionPtr> actions);
FiniteActionPtr repeat(FiniteActionPtr action, unsigned times);
ActionPtr repeatForever(FiniteActionPtr action);
// Eases wrap an interval action and reshape its time.
FiniteActionPtr easeIn(FiniteActionPtr action, float rate);
FiniteActionPtr easeOut(FiniteActionPtr action, float rate);
FiniteActionPtr easeBackOut(FiniteActionPtr action);
FiniteActionPtr easeSineOut(FiniteActionPtr action);
FiniteActionPtr easeSineIn(FiniteActionPtr action);

template <class... A>
FiniteActionPtr sequence(FiniteActionPtr first, A... rest) {
    return sequence(std::vector<FiniteActionPtr>{std::move(first), std::move(rest)...});
}
template <class... A>
FiniteActionPtr spawn(FiniteActionPtr first, A... rest) {
    return spawn(std::vector<FiniteActionPtr>{std::move(first), std::move(rest)...});
}

// Advances the actions of running nodes, once per frame.
class ActionManager {
public:
    void update(float dt);
    // Number of nodes with actions that the manager tracks (for tests and benchmarks).
    std::size_t trackedNodes() const { return nodes_.size(); }

private:
    friend class Node;
    void add(Node* node);

    std::vector<std::weak_ptr<Node>> nodes_;
};

}  // namespace engine
