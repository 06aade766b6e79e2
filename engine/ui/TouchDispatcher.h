#pragma once
// Touch dispatch. The platform queues touches in window points (origin
// bottom-left, y up); dispatch() delivers them in order each frame:
//
// 1. Scene-level listeners with a priority below 0, lowest first (-1 sees a
//    touch before any widget). A listener claims a touch by returning true
//    from onBegan and then gets its moves and its end; a swallowing listener
//    also keeps it from everything after it.
// 2. The front-most widget under the finger (the one drawn last: higher z,
//    later sibling, deeper) that is visible with all its ancestors, enabled
//    with all its widget ancestors, takes touches and is hit inside every
//    clipping ancestor. It gets Began; the moves and the end of that touch go
//    to it even when the finger leaves it, and the end is Ended when released
//    inside it, Canceled elsewhere. A non-swallowing widget lets the touch on
//    to the next widget below as well.
// 3. Listeners with a priority of 0 or more, when no widget swallowed it.
//
// A scroll view around the touched widget takes the drag over once the
// finger has moved more than kDragThreshold points along its direction: the
// widget gets Canceled and the view scrolls. A widget removed from the scene
// meanwhile gets nothing more. Listeners may be added or removed, and widgets
// removed, inside any callback.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

struct TouchListener {
    std::function<bool(const Touch&)> onBegan;  // true claims the touch
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    bool swallowTouches = false;
};

using ListenerId = int;

class TouchDispatcher {
public:
    static constexpr float kDragThreshold = 8;

    ListenerId addListener(int priority, TouchListener listener);
    // Unknown ids are ignored; a listener removed mid-touch gets nothing more.
    void removeListener(ListenerId id);
    bool hasListener(ListenerId id) const { return listeners_.count(id) > 0; }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Queued until the next dispatch.
    void touchBegan(int id, Vec2 windowPoint);
    void touchMoved(int id, Vec2 windowPoint);
    void touchEnded(int id, Vec2 windowPoint);
    void touchCancelled(int id, Vec2 windowPoint);
    std::size_t pendingCount() const { return queue_.size(); }

    // Delivers every queued touch against this scene. Touches queued by the
    // callbacks wait for the next call.
    void dispatch(Node& scene);
    // Forgets the touches in progress (their targets get nothing more).
    void reset();

    // The front-most widget that would take a touch at this point, or null.
    static WidgetPtr findTarget(Node& scene, Vec2 windowPoint);

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Event {
        Phase phase;
        int id;
        Vec2 point;
    };
    struct Entry {
        int priority;
        std::uint64_t order;
        TouchListener listener;
    };
    struct Active {
        Touch touch;
        std::vector<ListenerId> claimedBefore;  // listeners that claimed it, in order
        std::vector<ListenerId> claimedAfter;
        std::vector<WidgetPtr> widgets;  // front-most first
        bool dragTaken = false;          // widgets[0] is a scroll view dragging for the touch
    };

    void began(Node& scene, const Event& e);
    void moved(Node& scene, Active& a);
    void ended(Node& scene, Active& a, bool cancelled);
    std::vector<ListenerId> orderedListeners(bool beforeWidgets) const;
    const TouchListener* listener(ListenerId id) const;

    std::map<ListenerId, Entry> listeners_;
    ListenerId nextId_ = 1;
    std::uint64_t nextOrder_ = 0;
    std::deque<Event> queue_;
    std::map<int, Active> active_;
    std::uint64_t generation_ = 0;  // grows on reset(), so callbacks that reset are noticed
    bool dispatching_ = false;
};

}  // namespace engine::ui
