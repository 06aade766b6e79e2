/*
 * Queues touches and, when dispatch() runs, routes them to listeners and to the widgets of a
 * scene. A new touch goes to listeners with negative priority, then to the widgets under it from
 * front to back, then to the other listeners; those that take it are kept in active_ and receive
 * its later phases. A long enough move can pass the touch from the widgets to a scroll view around
 * them. Callbacks may remove listeners or widgets or call reset(), so listeners are looked up by
 * id before use, widgets are checked against the scene, and generation_ reveals a reset.
 */
#include "engine/ui/TouchDispatcher.h"

#include <algorithm>

#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"

namespace engine::ui {
namespace {

// Compares the topmost ancestor with `scene`, so the scene passed in must itself be a root; a
// detached widget fails.
bool inScene(const Node& n, const Node& scene) {
    const Node* p = &n;
    while (p->getParent()) p = p->getParent();
    return p == &scene;
}

bool visibleChain(const Node& n) {
    for (const Node* p = &n; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

bool boxContains(const Widget& w, Vec2 worldPoint) {
    AffineTransform t = w.nodeToWorldTransform();
    // A zero determinant, as from a scale of 0, has no inverse; such a widget contains no point.
    if (t.a * t.d - t.b * t.c == 0) return false;
    // In the widget's own space its box starts at 0,0 and is upright, so rotation and scale need
    // no special handling.
    Vec2 p = t.inverted().apply(worldPoint);
    Size s = w.getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(p);
}

// Front to back: children drawn above the node (z >= 0, last first), the
// node itself, then the children drawn below it. Stops at a swallowing widget.
void collectHits(Node& n, Vec2 p, bool ancestorsEnabled, std::vector<WidgetPtr>& out, bool& stop) {
    if (!n.isVisible()) return;
    auto* w = dynamic_cast<Widget*>(&n);
    // One disabled widget disables everything below it. Disabled widgets are still walked through,
    // but they take no touch and swallow none.
    bool enabled = ancestorsEnabled && (!w || w->isEnabled());
    if (w && w->isClippingEnabled() && !boxContains(*w, p)) return;  // nothing inside is hit
    const std::vector<NodePtr> kids = n.getChildren();
    // Relies on the children being sorted by z order. With z of -1, 0 and 2 the test order is 2,
    // 0, the node itself, then -1.
    auto split = std::find_if(kids.begin(), kids.end(), [](const NodePtr& c) { return c->getLocalZOrder() >= 0; });
    for (auto it = kids.end(); it != split && !stop;) collectHits(**--it, p, enabled, out, stop);
    if (stop) return;
    if (w && enabled && w->isTouchEnabled() && w->hitTest(p)) {
        out.push_back(std::static_pointer_cast<Widget>(w->sharedFromThis()));
        // A widget that does not swallow is recorded and the search goes on behind it, so one
        // touch can reach several widgets.
        if (w->isSwallowTouches()) {
            stop = true;
            return;
        }
    }
    for (auto it = split; it != kids.begin() && !stop;) collectHits(**--it, p, enabled, out, stop);
}

}  // namespace

ListenerId TouchDispatcher::addListener(int priority, TouchListener listener) {
    ListenerId id = nextId_++;
    // The growing order number breaks ties, so listeners of equal priority are served in the order
    // they were added.
    listeners_.emplace(id, Entry{priority, nextOrder_++, std::move(listener)});
    return id;
}

void TouchDispatcher::removeListener(ListenerId id) { listeners_.erase(id); }

// Null once the listener is removed. Look it up again after any callback, since removal ends the
// life of the entry pointed to.
const TouchListener* TouchDispatcher::listener(ListenerId id) const {
    auto it = listeners_.find(id);
    return it == listeners_.end() ? nullptr : &it->second.listener;
}

std::vector<ListenerId> TouchDispatcher::orderedListeners(bool beforeWidgets) const {
    std::vector<std::pair<std::pair<int, std::uint64_t>, ListenerId>> v;
    // Negative priorities come before the widgets, zero and above after them, lower numbers first:
    // -5, -1, widgets, 0, 3. The result is a list of ids, so a listener added during the pass is
    // not offered the current touch.
    for (const auto& [id, e] : listeners_)
        if ((e.priority < 0) == beforeWidgets) v.push_back({{e.priority, e.order}, id});
    std::sort(v.begin(), v.end());
    std::vector<ListenerId> ids;
    for (auto& [key, id] : v) ids.push_back(id);
    return ids;
}

// Nothing runs until dispatch(), so the platform may report touches at any point of the frame on
// the dispatcher's thread.
void TouchDispatcher::touchBegan(int id, Vec2 p) { queue_.push_back({Phase::Began, id, p}); }
void TouchDispatcher::touchMoved(int id, Vec2 p) { queue_.push_back({Phase::Moved, id, p}); }
void TouchDispatcher::touchEnded(int id, Vec2 p) { queue_.push_back({Phase::Ended, id, p}); }
void TouchDispatcher::touchCancelled(int id, Vec2 p) { queue_.push_back({Phase::Cancelled, id, p}); }

void TouchDispatcher::reset() {
    active_.clear();
    // Active touches are dropped without an end or cancel call. The new generation keeps a
    // callback's caller from putting its touch back; queued events stay, but later phases of a
    // dropped touch are ignored.
    ++generation_;
}

WidgetPtr TouchDispatcher::findTarget(Node& scene, Vec2 windowPoint) {
    std::vector<WidgetPtr> hits;
    bool stop = false;
    // Uses the same search as a real touch, but runs no callbacks and does not consider listeners.
    collectHits(scene, windowPoint, true, hits, stop);
    return hits.empty() ? nullptr : hits.front();
}

void TouchDispatcher::dispatch(Node& scene) {
    // A call from inside a callback returns at once.
    if (dispatching_) return;
    dispatching_ = true;
    NodePtr keepScene = scene.weak_from_this().lock();  // a callback may drop the scene
    // Touches queued by callbacks land in the emptied queue and wait for the next dispatch().
    auto events = std::move(queue_);
    queue_.clear();
    for (const Event& e : events) {
        auto it = active_.find(e.id);
        if (e.phase == Phase::Began) {
            if (it != active_.end()) {  // a lost end: finish the old touch first
                Active old = std::move(it->second);
                active_.erase(it);
                // The old touch is reported as cancelled, so a repeated id does not count as a
                // release.
                ended(scene, old, true);
            }
            began(scene, e);
            continue;
        }
        // Nobody took this touch, or a reset dropped it.
        if (it == active_.end()) continue;
        // Works on a copy because a callback may call reset(), which would destroy the entry.
        Active a = it->second;
        a.touch.previousLocation = a.touch.location;
        a.touch.location = e.point;
        if (e.phase == Phase::Moved) {
            std::uint64_t gen = generation_;
            it->second.touch = a.touch;
            moved(scene, a);
            // Stores the new widget list and drag state, unless a reset happened during the
            // callbacks.
            if (gen == generation_)
                if (auto again = active_.find(e.id); again != active_.end()) again->second = std::move(a);
        } else {
            active_.erase(it);
            ended(scene, a, e.phase == Phase::Cancelled);
        }
    }
    dispatching_ = false;
}

void TouchDispatcher::began(Node& scene, const Event& e) {
    Active a;
    // All three locations start equal, so the drag distance counts from zero.
    a.touch = {e.id, e.point, e.point, e.point};
    std::uint64_t gen = generation_;
    bool swallowed = false;

    auto offer = [&](bool before) {
        for (ListenerId lid : orderedListeners(before)) {
            const TouchListener* l = listener(lid);
            if (!l || !l->onBegan) continue;
            // Read before the call, because `l` may dangle once the listener removes itself.
            bool swallow = l->swallowTouches;
            auto onBegan = l->onBegan;  // the listener may remove itself
            // A listener that declines gets no later phase of this touch.
            if (!onBegan(a.touch)) continue;
            (before ? a.claimedBefore : a.claimedAfter).push_back(lid);
            if (swallow) {
                swallowed = true;
                return;
            }
        }
    };

    offer(true);
    // A swallowed touch reaches no widget and also leaves the keyboard focus alone.
    if (!swallowed) {
        std::vector<WidgetPtr> hits;
        bool stop = false;
        collectHits(scene, e.point, true, hits, stop);
        // The hits end at the first swallowing widget, so a field covered by one loses the focus
        // too, while a touch on the field itself keeps it.
        if (WidgetPtr focused = ime::attached(); focused && std::find(hits.begin(), hits.end(), focused) == hits.end())
            ime::detach();  // a touch elsewhere ends typing
        for (const WidgetPtr& w : hits) {
            if (!inScene(*w, scene)) continue;  // removed by an earlier callback
            a.widgets.push_back(w);
            w->onTouchBegan(a.touch);
        }
        swallowed = stop;
    }
    if (!swallowed) offer(false);

    // A touch nobody took is not stored, so its later phases are skipped in dispatch().
    if (gen == generation_ && (!a.claimedBefore.empty() || !a.claimedAfter.empty() || !a.widgets.empty()))
        active_[e.id] = std::move(a);
}

void TouchDispatcher::moved(Node& scene, Active& a) {
    auto notify = [&](const std::vector<ListenerId>& ids) {
        for (ListenerId lid : ids)
            if (const TouchListener* l = listener(lid); l && l->onMoved) {
                auto fn = l->onMoved;
                fn(a.touch);
            }
    };
    notify(a.claimedBefore);

    // Widgets that left the scene are dropped for the rest of the touch, even if they return.
    std::erase_if(a.widgets, [&](const WidgetPtr& w) { return !inScene(*w, scene); });
    if (!a.widgets.empty() && !a.dragTaken) {
        Vec2 total = a.touch.location - a.touch.startLocation;
        WidgetPtr target = a.widgets.front();
        auto* ownView = dynamic_cast<ScrollView*>(target.get());
        // The distance runs from the start of the touch, so ten moves of 2 units in one direction
        // count as 20. A touched scroll view that can follow the drag itself keeps it.
        if (total.length() > kDragThreshold && !(ownView && ownView->canScrollAlong(total))) {
            // The nearest suitable view wins; one that cannot scroll along the drag is passed over
            // for an outer one.
            for (Node* p = target->getParent(); p; p = p->getParent()) {
                auto* view = dynamic_cast<ScrollView*>(p);
                if (!view || !view->isTouchEnabled() || !view->isEnabled() || !visibleChain(*view) ||
                    !view->canScrollAlong(total))
                    continue;
                auto viewPtr = std::static_pointer_cast<ScrollView>(view->sharedFromThis());
                auto widgets = std::move(a.widgets);
                a.widgets = {viewPtr};
                a.dragTaken = true;
                // The pressed widgets are cancelled before the drag begins, so they get no release
                // when the finger lifts.
                for (const WidgetPtr& w : widgets) w->onTouchCancelled(a.touch);
                viewPtr->beginDrag(a.touch);
                break;
            }
            if (a.dragTaken) {
                notify(a.claimedAfter);
                // This move begins the drag; dragTo() starts with the next one.
                return;
            }
        }
    }
    for (const WidgetPtr& w : std::vector<WidgetPtr>(a.widgets)) {
        if (!inScene(*w, scene)) continue;
        // Once the drag is taken the list holds just the scroll view, which makes the cast valid.
        if (a.dragTaken)
            static_cast<ScrollView&>(*w).dragTo(a.touch);
        else
            w->onTouchMoved(a.touch);
    }
    notify(a.claimedAfter);
}

void TouchDispatcher::ended(Node& scene, Active& a, bool cancelled) {
    auto notify = [&](const std::vector<ListenerId>& ids) {
        for (ListenerId lid : ids) {
            const TouchListener* l = listener(lid);
            if (!l) continue;
            auto fn = cancelled ? l->onCancelled : l->onEnded;
            if (fn) fn(a.touch);
        }
    };
    notify(a.claimedBefore);
    for (const WidgetPtr& w : a.widgets) {
        if (!inScene(*w, scene)) continue;
        // A drag finishes the same way whether the touch ended or was cancelled.
        if (a.dragTaken)
            static_cast<ScrollView&>(*w).endDrag();
        else if (cancelled)
            w->onTouchCancelled(a.touch);
        else
            w->onTouchEnded(a.touch);
    }
    notify(a.claimedAfter);
}

}  // namespace engine::ui
