#pragma once
// Short texts that float over everything and go by themselves: toasts stacked
// around the window's centre, rising texts above a widget, and the broadcast
// banner at the top of the game area, which shows one queued broadcast at a time.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Types.h"
#include "src/Functions.h"
#include "src/Model/Props.h"
#include "src/Scheduler.h"

namespace game {

class Client;

class MessageManager {
public:
    static constexpr engine::Color3B kGreen{0, 255, 0};

    struct DelayedMessage {
        std::string message;
        std::optional<engine::Color3B> color;  // none: green
    };

    explicit MessageManager(Client& client);
    // Takes toasts and the banner off the scene and cancels pending timers.
    ~MessageManager();
    MessageManager(const MessageManager&) = delete;
    MessageManager& operator=(const MessageManager&) = delete;

    // One toast, stacked with the others; it lives 3.6 seconds.
    void show(const std::string& text, engine::Color3B color = kGreen);
    void showRTE(const RichElements& elements);
    void purgeMessages();
    // Purges, then shows entry i (from 1) i x interval seconds later.
    void showMessageDelay(const std::vector<DelayedMessage>& messages, double interval = 0);
    // After a gear change: purges, then one toast per prop of the prop table
    // whose value differs, in prop id order, one every 0.1 seconds: the
    // change made whole upwards, green when it rose, red when it fell.
    void showEquipChange(const PropsTable& before, const PropsTable& after);
    // A text rising above the widget, outside the stack.
    void showMessageNode(const engine::NodePtr& widget, const std::string& text, engine::Color3B color = kGreen,
                         float size = 35, float height = 40);
    // Queues a banner; it shows at once when none is shown and the game area
    // (`gameRoot`) is there. Without it broadcasts wait in the queue.
    void showSystemBroadcast(const RichElements& elements);
    // Shows the first waiting broadcast when none shows and `gameRoot` is
    // there; called wherever the game area is set (game entry, and leaving,
    // when the start-up scene's area returns).
    void resumeBroadcasts();
    // Leaving the game: the banner in show ends (its entry leaves the queue);
    // the others wait for the next game area.
    void endBroadcast();

    // The toasts on screen, oldest first.
    const std::vector<engine::NodePtr>& messageList() const { return messageList_; }
    const std::optional<engine::Vec2>& lastPos() const { return lastPos_; }
    // The banner queue; the first entry is the one shown.
    const std::deque<RichElements>& systemBroadcastList() const { return systemBroadcastList_; }
    // The banner shown now, or null.
    const engine::NodePtr& broadcastBanner() const { return banner_; }

private:
    void addToast(const engine::NodePtr& toast);
    void removeToast(const std::weak_ptr<engine::Node>& toast);
    void showBroadcast();
    void finishBroadcast(int serial, bool showNext = true);
    void later(std::function<void()> fn, double delay);

    Client& client_;
    std::vector<engine::NodePtr> messageList_;
    std::optional<engine::Vec2> lastPos_;
    std::deque<RichElements> systemBroadcastList_;
    engine::NodePtr banner_;
    int bannerSerial_ = 0;  // tells a banner's finish from a later banner's
    // Delayed toasts and banner finishes; spent ones are dropped as new ones come.
    std::vector<Timer> pending_;
};

}  // namespace game
