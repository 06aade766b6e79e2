/*
 * Animates nodes: simple actions change one property or run one call, and composite actions run
 * other actions in order, together or repeatedly. A run is startWithTarget, then step or update,
 * then stop; starting resets the progress, so one object can run again. step(dt) adds up seconds,
 * while update(t) takes progress, normally 0 to 1, and composites drive their parts through update
 * alone. A part may stop its own composite or remove the node, so the looping composites look at
 * target_ again after running one. Callers reach these file-local classes through the factory
 * functions at the end.
 */
#include "engine/core/Action.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

// Turns elapsed seconds into progress: 0.5 s of a 2 s action gives 0.25. A zero duration gives 1
// at once, which also avoids dividing by zero.
void ActionInterval::step(float dt) {
    elapsed_ += tickTime(dt);
    float t = duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
    update(t);
}

namespace {

using Interval = ActionInterval;

class DelayTime final : public Interval {
public:
    explicit DelayTime(float d) : Interval(d) {}
    void update(float) override {}
    ActionPtr clone() const override { return std::make_shared<DelayTime>(duration_); }
};

class FadeTo final : public Interval {
public:
    FadeTo(float d, std::uint8_t to) : Interval(d), to_(to) {}
    // The starting opacity is read here and not in the constructor, because earlier steps of a
    // sequence may change it first.
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        from_ = t->getOpacity();
    }
    void update(float t) override {
        // from_ and to_ are ints so that the difference can be negative when fading out. From 255
        // to 0 at t = 0.25 gives 191.25, rounded to 191.
        if (target_) target_->setOpacity(static_cast<std::uint8_t>(std::lround(from_ + (to_ - from_) * t)));
    }
    ActionPtr clone() const override { return std::make_shared<FadeTo>(duration_, to_); }

private:
    int from_ = 255;
    int to_;
};

class MoveBy final : public Interval {
public:
    MoveBy(float d, Vec2 delta) : Interval(d), delta_(delta) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        start_ = previous_ = t->getPosition();
    }
    void update(float t) override {
        if (!target_) return;
        // Stacks with other moves of the same node, as the node may be moved meanwhile.
        Vec2 cur = target_->getPosition();
        // Whatever moved the node since the last update is added to the start point. With a delta
        // of 100 from x = 0, t = 0.5 sets 50; if something else then moves the node to 60, the
        // next update at t = 0.6 shifts the start to 10 and sets 70.
        Vec2 diff = cur - previous_;
        start_ = start_ + diff;
        Vec2 p = start_ + delta_ * t;
        target_->setPosition(p);
        previous_ = p;
    }
    ActionPtr clone() const override { return std::make_shared<MoveBy>(duration_, delta_); }

private:
    Vec2 delta_, start_, previous_;
};

// Unlike MoveBy, this writes positions on a fixed line from the start point, so a move made by
// anything else meanwhile is overwritten at the next update.
class MoveTo final : public Interval {
public:
    MoveTo(float d, Vec2 to) : Interval(d), to_(to) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        from_ = t->getPosition();
    }
    void update(float t) override {
        if (target_) target_->setPosition(from_ + (to_ - from_) * t);
    }
    ActionPtr clone() const override { return std::make_shared<MoveTo>(duration_, to_); }

private:
    Vec2 to_, from_;
};

class ScaleTo final : public Interval {
public:
    ScaleTo(float d, float sx, float sy, bool relative) : Interval(d), sx_(sx), sy_(sy), relative_(relative) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        fx_ = t->getScaleX();
        fy_ = t->getScaleY();
        // For a node at scale 2 and a factor of 1.5, the relative form ends at 3 and the absolute
        // form at 1.5.
        tx_ = relative_ ? fx_ * sx_ : sx_;
        ty_ = relative_ ? fy_ * sy_ : sy_;
    }
    void update(float t) override {
        if (!target_) return;
        target_->setScaleX(fx_ + (tx_ - fx_) * t);
        target_->setScaleY(fy_ + (ty_ - fy_) * t);
    }
    ActionPtr clone() const override { return std::make_shared<ScaleTo>(duration_, sx_, sy_, relative_); }

private:
    float sx_, sy_;
    bool relative_;
    float fx_ = 1, fy_ = 1, tx_ = 1, ty_ = 1;
};

class RotateBy final : public Interval {
public:
    RotateBy(float d, float deg, bool absolute) : Interval(d), deg_(deg), absolute_(absolute) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        from_ = t->getRotation();
        // The absolute form becomes a plain difference and does not look for the shorter way
        // round: from 350 to 10 degrees turns by -340.
        delta_ = absolute_ ? deg_ - from_ : deg_;
    }
    void update(float t) override {
        if (target_) target_->setRotation(from_ + delta_ * t);
    }
    ActionPtr clone() const override { return std::make_shared<RotateBy>(duration_, deg_, absolute_); }

private:
    float deg_;
    bool absolute_;
    float from_ = 0, delta_ = 0;
};

class CallFunc final : public ActionInstant {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void update(float) override {
        if (fn_) {
            auto fn = fn_;  // the call may destroy this action
            fn();
        }
    }
    // The clone gets its own copy of the function, so values captured by copy are duplicated while
    // captured references still point to the same objects.
    ActionPtr clone() const override { return std::make_shared<CallFunc>(fn_); }

private:
    std::function<void()> fn_;
};

class RemoveSelf final : public ActionInstant {
public:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    void update(float) override {
        if (target_) target_->removeFromParent(cleanup_);
    }
    ActionPtr clone() const override { return std::make_shared<RemoveSelf>(cleanup_); }

private:
    bool cleanup_;
};

class SetVisible final : public ActionInstant {
public:
    explicit SetVisible(bool v) : v_(v) {}
    void update(float) override {
        if (target_) target_->setVisible(v_);
    }
    ActionPtr clone() const override { return std::make_shared<SetVisible>(v_); }

private:
    bool v_;
};

// clone() returns the base pointer type. The cast holds as long as a finite action clones to a
// finite action, as the classes here do; a new class must keep to that.
FiniteActionPtr cloneFinite(const FiniteActionPtr& a) { return std::static_pointer_cast<FiniteTimeAction>(a->clone()); }

// Runs its parts one after another; time that overshoots one part flows into the next.
class Sequence final : public Interval {
public:
    // The base class is initialised before parts_, so total() reads the list before it is moved
    // from.
    explicit Sequence(std::vector<FiniteActionPtr> parts) : Interval(total(parts)), parts_(std::move(parts)) {}
    static float total(const std::vector<FiniteActionPtr>& parts) {
        float d = 0;
        for (auto& p : parts) d += p->getDuration();
        return d;
    }
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        index_ = 0;
        started_ = false;
        consumed_ = 0;
    }
    // Replaces the base step so that elapsed_ is not clamped to the duration and the end is
    // decided by the parts run, not by the clock.
    void step(float dt) override {
        elapsed_ += tickTime(dt);
        advance(false);
    }
    // Used when a composite drives this sequence. At t = 1 the remaining parts are forced to
    // finish, so rounding in elapsed_ cannot leave the last one out.
    void update(float t) override {
        elapsed_ = t * duration_;
        advance(t >= 1);
    }
    // Counts parts and not time, so an instant at the very end has run before the sequence reports
    // that it is done. An empty sequence is done from the start.
    bool isDone() const override { return index_ >= parts_.size(); }
    // Only the current part can be running: earlier ones were stopped by advance() and later ones
    // have not been started.
    void stop() override {
        if (index_ < parts_.size() && started_) parts_[index_]->stop();
        Interval::stop();
    }
    ActionPtr clone() const override {
        std::vector<FiniteActionPtr> c;
        for (auto& p : parts_) c.push_back(cloneFinite(p));
        return std::make_shared<Sequence>(std::move(c));
    }

private:
    // Runs as many parts as the elapsed time covers. With parts of 1 s, 0 s and 2 s and 1.5 s
    // elapsed, the first finishes, the instant fires, and the third starts and is updated to 0.5 /
    // 2 = 0.25, all in one call.
    void advance(bool finish) {
        // Each part is started when reached; it finishes when its whole duration is covered.
        while (index_ < parts_.size()) {
            Node* target = target_;
            if (!target) return;
            // Holding a shared pointer keeps the part alive during its own update and lets the
            // check below see whether it is still the current one.
            auto part = parts_[index_];
            if (!started_) {
                part->startWithTarget(target);
                started_ = true;
            }
            float d = part->getDuration();
            float local = elapsed_ - consumed_;
            // The small tolerance lets a part finish when float sums fall a hair short of its
            // duration. For an instant the limit is below zero, so it completes as soon as it is
            // reached.
            if (!finish && local < d - 1e-6f) {
                part->update(d > 0 ? std::clamp(local / d, 0.0f, 1.0f) : 1.0f);
                return;
            }
            part->update(1.0f);
            if (index_ >= parts_.size() || parts_[index_] != part) return;  // stopped meanwhile
            part->stop();
            // Adds the part's nominal duration, not the time really spent, so the overshoot stays
            // in elapsed_ for the next part.
            consumed_ += d;
            ++index_;
            started_ = false;
            if (!target_) return;  // the step stopped this sequence
        }
    }

    std::vector<FiniteActionPtr> parts_;
    std::size_t index_ = 0;
    bool started_ = false;
    float consumed_ = 0;
};

// Runs its parts side by side and lasts as long as the longest one. done_ marks the parts already
// finished and stopped, so that they are neither updated nor stopped twice in a run.
class Spawn final : public Interval {
public:
    explicit Spawn(std::vector<FiniteActionPtr> parts) : Interval(longest(parts)), parts_(std::move(parts)) {}
    static float longest(const std::vector<FiniteActionPtr>& parts) {
        float d = 0;
        for (auto& p : parts) d = std::max(d, p->getDuration());
        return d;
    }
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        done_.assign(parts_.size(), false);
        for (auto& p : parts_) p->startWithTarget(t);
    }
    void update(float t) override {
        // target_ is tested before each part because the one before it may have stopped this
        // action.
        for (std::size_t i = 0; i < parts_.size() && target_; ++i) {
            if (done_[i]) continue;
            float d = parts_[i]->getDuration();
            // Rescales the shared progress to the part's own length: in a 4 s spawn, a 1 s part is
            // at 0.5 when t = 0.125 and is finished from t = 0.25 on.
            float local = d > 0 ? std::clamp(t * duration_ / d, 0.0f, 1.0f) : 1.0f;
            parts_[i]->update(local);
            if (local >= 1.0f) {
                done_[i] = true;
                parts_[i]->stop();
            }
        }
    }
    // done_ is sized only at the start, so the bounds test makes a stop before any start skip the
    // parts.
    void stop() override {
        for (std::size_t i = 0; i < parts_.size(); ++i)
            if (i < done_.size() && !done_[i]) parts_[i]->stop();
        Interval::stop();
    }
    ActionPtr clone() const override {
        std::vector<FiniteActionPtr> c;
        for (auto& p : parts_) c.push_back(cloneFinite(p));
        return std::make_shared<Spawn>(std::move(c));
    }

private:
    std::vector<FiniteActionPtr> parts_;
    std::vector<bool> done_;
};

// Runs one action a fixed number of times. The inner action is running exactly while count_ is
// below times_ after a start, which stop() relies on; with times 0 it is never started and the
// repeat is done at once.
class Repeat final : public Interval {
public:
    Repeat(FiniteActionPtr inner, unsigned times)
        : Interval(inner->getDuration() * static_cast<float>(times)), inner_(std::move(inner)), times_(times) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        count_ = 0;
        if (times_ > 0) inner_->startWithTarget(t);
    }
    void step(float dt) override {
        elapsed_ += tickTime(dt);
        run(false);
    }
    void update(float t) override {
        elapsed_ = t * duration_;
        run(t >= 1);
    }
    bool isDone() const override { return count_ >= times_; }
    void stop() override {
        if (count_ < times_) inner_->stop();
        Interval::stop();
    }
    ActionPtr clone() const override { return std::make_shared<Repeat>(cloneFinite(inner_), times_); }

private:
    // Finishes the passes that the elapsed time covers, then updates the current one. With a 0.5 s
    // inner action, 3 times and 1.2 s elapsed, two passes finish and the third is at 0.2 / 0.5 =
    // 0.4.
    void run(bool finish) {
        float d = inner_->getDuration();
        while (count_ < times_ && target_) {
            float local = elapsed_ - d * static_cast<float>(count_);
            if (!finish && local < d - 1e-6f) {
                inner_->update(d > 0 ? std::clamp(local / d, 0.0f, 1.0f) : 1.0f);
                return;
            }
            inner_->update(1.0f);
            if (!target_) return;
            inner_->stop();
            // Counted before the restart, so that the last pass is not followed by another start.
            ++count_;
            if (count_ < times_ && target_) inner_->startWithTarget(target_);
            // When finish is set the loop goes on instead, and the passes still due run in this
            // one call.
            if (d <= 0 && !finish) return;  // instants repeat once a frame
        }
    }

    FiniteActionPtr inner_;
    unsigned times_;
    unsigned count_ = 0;
};

// Derives from Action and not from FiniteTimeAction: it has no duration, so the type system keeps
// it out of sequences, spawns and repeats.
class RepeatForever final : public Action {
public:
    explicit RepeatForever(FiniteActionPtr inner) : inner_(std::move(inner)) {}
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        inner_->startWithTarget(t);
        elapsed_ = 0;
        firstTick_ = true;
    }
    void step(float dt) override {
        float d = inner_->getDuration();
        // The first step counts as zero time, so the frame in which the action was started does
        // not use up part of the first pass.
        if (firstTick_) {
            firstTick_ = false;
            dt = 0;
        }
        elapsed_ += dt;
        // An inner action without length runs once a step. It must be started again each time,
        // since a sequence of instants would otherwise stay at its end; the catch-up loop below
        // could make no progress by subtracting zero.
        if (d <= 0) {
            inner_->update(1.0f);
            if (target_) inner_->startWithTarget(target_);
            return;
        }
        // Bounded catch-up: a very long frame does not loop for ever.
        int guard = 0;
        while (elapsed_ >= d - 1e-6f && target_ && guard++ < 1000) {
            inner_->update(1.0f);
            if (!target_) return;
            inner_->stop();
            // Keeps the remainder, so loops do not drift: with a 0.2 s inner action and 0.5 s
            // elapsed, two passes finish and 0.1 s is left, which puts the new pass at 0.5.
            elapsed_ -= d;
            inner_->startWithTarget(target_);
        }
        // The clamp matters when the guard ended the loop with more than one pass still left in
        // elapsed_, and when the tolerance left it slightly below zero.
        if (target_) inner_->update(std::clamp(elapsed_ / d, 0.0f, 1.0f));
    }
    bool isDone() const override { return false; }
    void stop() override {
        inner_->stop();
        Action::stop();
    }
    ActionPtr clone() const override { return std::make_shared<RepeatForever>(cloneFinite(inner_)); }

private:
    FiniteActionPtr inner_;
    float elapsed_ = 0;
    bool firstTick_ = true;
};

// Bends the progress of another action: the wrapper keeps the time, and the inner action sees only
// the remapped value through update, so its own step is not used.
class Ease final : public Interval {
public:
    using Fn = float (*)(float, float);
    Ease(FiniteActionPtr inner, Fn fn, float rate)
        : Interval(inner->getDuration()), inner_(std::move(inner)), fn_(fn), rate_(rate) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        inner_->startWithTarget(t);
    }
    void update(float t) override { inner_->update(fn_(t, rate_)); }
    void stop() override {
        inner_->stop();
        Interval::stop();
    }
    ActionPtr clone() const override { return std::make_shared<Ease>(cloneFinite(inner_), fn_, rate_); }

private:
    FiniteActionPtr inner_;
    Fn fn_;
    float rate_;
};

// A rate above 1 starts slowly: t = 0.5 with rate 2 gives 0.25. easeOutFn takes the inverse power
// and gives about 0.71. The rate of easeOutFn must not be 0, as it divides by it.
float easeInFn(float t, float rate) { return std::pow(t, rate); }
float easeOutFn(float t, float rate) { return std::pow(t, 1.0f / rate); }
// Starts at 0 and ends at 1 but passes 1 on the way: t = 0.5 gives about 1.09, so a move goes
// beyond its goal and comes back. The rate is unused and is there to fit Ease::Fn.
float easeBackOutFn(float t, float) {
    constexpr float overshoot = 1.70158f;
    t -= 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}
float easeSineOutFn(float t, float) { return std::sin(t * std::numbers::pi_v<float> / 2); }
// Mirrors easeSineOutFn: halfway it gives about 0.29, where the other gives about 0.71.
float easeSineInFn(float t, float) { return -std::cos(t * std::numbers::pi_v<float> / 2) + 1; }

}  // namespace

FiniteActionPtr delayTime(float s) { return std::make_shared<DelayTime>(s); }
// Fades from the node's current opacity, not from 0, so a node that is already opaque shows no
// change. Hide it first for a full fade.
FiniteActionPtr fadeIn(float s) { return std::make_shared<FadeTo>(s, 255); }
FiniteActionPtr fadeOut(float s) { return std::make_shared<FadeTo>(s, 0); }
FiniteActionPtr fadeTo(float s, std::uint8_t o) { return std::make_shared<FadeTo>(s, o); }
FiniteActionPtr moveBy(float s, Vec2 d) { return std::make_shared<MoveBy>(s, d); }
FiniteActionPtr moveTo(float s, Vec2 p) { return std::make_shared<MoveTo>(s, p); }
FiniteActionPtr scaleTo(float s, float k) { return std::make_shared<ScaleTo>(s, k, k, false); }
FiniteActionPtr scaleTo(float s, float sx, float sy) { return std::make_shared<ScaleTo>(s, sx, sy, false); }
FiniteActionPtr scaleBy(float s, float k) { return std::make_shared<ScaleTo>(s, k, k, true); }
FiniteActionPtr rotateBy(float s, float deg) { return std::make_shared<RotateBy>(s, deg, false); }
FiniteActionPtr rotateTo(float s, float deg) { return std::make_shared<RotateBy>(s, deg, true); }
FiniteActionPtr callFunc(std::function<void()> fn) { return std::make_shared<CallFunc>(std::move(fn)); }
FiniteActionPtr removeSelf(bool cleanup) { return std::make_shared<RemoveSelf>(cleanup); }
FiniteActionPtr show() { return std::make_shared<SetVisible>(true); }
FiniteActionPtr hide() { return std::make_shared<SetVisible>(false); }
// Null entries are dropped, so a caller can pass an optional step as null; total() would
// dereference it otherwise.
FiniteActionPtr sequence(std::vector<FiniteActionPtr> a) {
    std::erase(a, nullptr);
    return std::make_shared<Sequence>(std::move(a));
}
FiniteActionPtr spawn(std::vector<FiniteActionPtr> a) {
    std::erase(a, nullptr);
    return std::make_shared<Spawn>(std::move(a));
}
// The inner action must not be null, because the constructor reads its duration at once. The same
// holds for the easing functions below.
FiniteActionPtr repeat(FiniteActionPtr a, unsigned times) { return std::make_shared<Repeat>(std::move(a), times); }
ActionPtr repeatForever(FiniteActionPtr a) { return std::make_shared<RepeatForever>(std::move(a)); }
FiniteActionPtr easeIn(FiniteActionPtr a, float rate) { return std::make_shared<Ease>(std::move(a), easeInFn, rate); }
FiniteActionPtr easeOut(FiniteActionPtr a, float rate) { return std::make_shared<Ease>(std::move(a), easeOutFn, rate); }
FiniteActionPtr easeBackOut(FiniteActionPtr a) { return std::make_shared<Ease>(std::move(a), easeBackOutFn, 0); }
FiniteActionPtr easeSineOut(FiniteActionPtr a) { return std::make_shared<Ease>(std::move(a), easeSineOutFn, 0); }
FiniteActionPtr easeSineIn(FiniteActionPtr a) { return std::make_shared<Ease>(std::move(a), easeSineInFn, 0); }

}  // namespace engine
