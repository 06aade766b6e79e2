/*
 * Floats short texts over the running scene and runs the broadcast banner. Plain and rich toasts
 * both end in addToast, which lists them oldest first, restacks them around the window's centre
 * and gives each a timed sequence that ends in removeToast. Broadcasts wait in a queue whose front
 * entry stays there while its banner shows; finishBroadcast pops it and may start the next.
 * Callbacks that could arrive late carry a weak pointer or a banner serial, so one meant for an
 * earlier node changes nothing.
 */
#include "src/UI/MessageManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Action.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/Log.h"
#include "src/Scheduler.h"
#include "src/ScriptError.h"
#include "src/UI/ZOrder.h"
#include "src/User.h"

namespace game {

namespace {

constexpr int kMoveTag = 4001;
constexpr float kToastSize = 35;
constexpr float kToastGap = 40;
constexpr float kMoveTime = 0.1f;
constexpr int kMaxCentred = 10;
// Also the content height given to the banner when its picture is not found, so the offset from
// the window's top fits either way.
constexpr float kBannerHeight = 75;
constexpr float kBannerTextY = 41;
// Text up to this width is centred in the banner; wider text scrolls.
constexpr float kAreaWidth = 640;
constexpr const char* kBannerImage = "res/ui/images/img_241.png";
constexpr double kChangeInterval = 0.1;

// The anchor sits in the middle because addToast places toasts by their centre and stretches them
// sideways evenly around it.
std::shared_ptr<engine::ui::Text> outlinedLabel(const std::string& text, engine::Color3B color, float size) {
    auto label = engine::ui::Text::create(text, "", size);
    label->setTextColor({color.r, color.g, color.b, 255});
    label->enableOutline({0, 0, 0, 255}, 3);
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

// Throws instead of returning null, so callers add to the scene without a check of their own.
engine::ScenePtr runningScene(Client& client) {
    auto scene = client.engine().director().getRunningScene();
    if (!scene) throw ScriptError("no running scene for a message");
    return scene;
}

void moveToast(const engine::NodePtr& toast, engine::Vec2 target) {
    // A new stacking move replaces the one still under way.
    toast->stopActionByTag(kMoveTag);
    auto move = engine::moveTo(kMoveTime, target);
    // Only the move carries the tag. Stopping by tag therefore leaves the toast's other sequence
    // running, the one that fades it out and takes it off the list.
    move->setTag(kMoveTag);
    toast->runAction(move);
}

}  // namespace

MessageManager::MessageManager(Client& client) : client_(client) {}

// The last actions of toasts and banner call back into this object, so those nodes have to leave
// the scene before it is gone. Rising texts hold no reference to it and are left to end by
// themselves.
MessageManager::~MessageManager() {
    purgeMessages();
    if (banner_) banner_->removeFromParent(true);
    banner_.reset();
}

// Keeps the timer in pending_ for as long as it is active. Finished ones are erased first, so the
// vector does not grow with every delayed toast ever shown.
void MessageManager::later(std::function<void()> fn, double delay) {
    std::erase_if(pending_, [](const Timer& t) { return !t.active(); });
    pending_.push_back(client_.scheduler().after(delay, std::move(fn)));
}

// --- toasts

void MessageManager::show(const std::string& text, engine::Color3B color) {
    addToast(outlinedLabel(text, color, kToastSize));
}

void MessageManager::showRTE(const RichElements& elements) {
    auto text = engine::ui::RichText::create();
    for (const auto& e : elements) text->pushBackElement(e);
    // Laid out now, because addToast reads the content width to work out the starting stretch.
    text->formatText();
    text->setAnchorPoint({0.5f, 0.5f});
    text->setTouchEnabled(false);
    addToast(text);
}

void MessageManager::addToast(const engine::NodePtr& toast) {
    auto scene = runningScene(client_);
    engine::Size win = client_.engine().director().getWinSize();
    const engine::Vec2 centre(win.width / 2, win.height / 2);

    // A new toast enters one gap below the bottom place and then slides into the stack. With
    // nothing listed there is no bottom place, so it starts at the centre and, being alone, stays
    // there.
    if (lastPos_) {
        toast->setPosition(*lastPos_ - engine::Vec2(0, kToastGap));
    } else {
        toast->setPosition(centre);
        lastPos_ = centre;
    }
    // Starts stretched to the window's width and shrinks back to its own.
    float w = toast->getContentSize().width;
    // A toast 160 wide in a 640 wide window starts at scale 4. An empty text has width 0 and is
    // left unscaled, which avoids the division.
    if (w > 0) toast->setScaleX(win.width / w);
    scene->addChild(toast, zorder::kMessage, zorder::kMessage);

    // The callback is owned by the toast's own action; a shared pointer in it would make the toast
    // keep itself alive.
    std::weak_ptr<engine::Node> weak = toast;
    toast->runAction(engine::sequence(engine::scaleTo(0.1f, 1, 1), engine::delayTime(3), engine::fadeOut(0.5f),
                                      engine::callFunc([this, weak] { client_.guarded([&] { removeToast(weak); }); })));

    messageList_.push_back(toast);
    const int m = static_cast<int>(messageList_.size());
    if (m >= 2 && m <= kMaxCentred) {
        // Centred on the window's centre, oldest on top.
        for (int i = 1; i <= m; ++i) {
            // With three toasts the offsets are +40, 0 and -40; with two they are +20 and -20.
            float dy = (static_cast<float>(m - 1) / 2 - static_cast<float>(i - 1)) * kToastGap;
            moveToast(messageList_[static_cast<std::size_t>(i - 1)], centre + engine::Vec2(0, dy));
        }
        // The bottom toast's target, not its present position, since the moves have only just
        // begun.
        lastPos_ = centre - engine::Vec2(0, static_cast<float>(m - 1) / 2 * kToastGap);
    } else if (m > kMaxCentred) {
        // The newest stays at the bottom place; older ones climb above the ten.
        for (int k = 0; k < m; ++k) {
            // k counts from the newest: k = 0 lies 180 below the centre, k = 9 lies 180 above, and
            // an eleventh toast (k = 10) lies 220 above. At ten toasts the centred branch gives
            // the same places, so the stack does not jump when it passes the limit.
            float dy = -(4.5f - static_cast<float>(k)) * kToastGap;
            moveToast(messageList_[static_cast<std::size_t>(m - 1 - k)], centre + engine::Vec2(0, dy));
        }
        lastPos_ = centre - engine::Vec2(0, 4.5f * kToastGap);
    }
}

// Every toast lives equally long, so the one that ends should be the front of the list. A toast
// already destroyed, for instance after a purge, is ignored. Clearing lastPos_ with the last toast
// makes the next one start at the centre again.
void MessageManager::removeToast(const std::weak_ptr<engine::Node>& weak) {
    auto toast = weak.lock();
    if (!toast) return;
    // Toasts leave oldest first; any other order means the list lost track.
    if (messageList_.empty() || messageList_.front() != toast)
        throw ScriptError("a toast ended while an older one is still listed");
    messageList_.erase(messageList_.begin());
    toast->removeFromParent(true);
    if (messageList_.empty()) lastPos_.reset();
}

void MessageManager::purgeMessages() {
    for (auto& toast : messageList_) toast->removeFromParent(true);
    messageList_.clear();
    lastPos_.reset();
}

// Only toasts already on screen are purged; timers started by an earlier call keep running. At an
// interval of 0.1 the entries appear after 0.1, 0.2, 0.3 seconds and so on.
void MessageManager::showMessageDelay(const std::vector<DelayedMessage>& messages, double interval) {
    purgeMessages();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // Copied into the callback, because the caller's vector may be gone when the timer fires,
        // as it is for showEquipChange.
        DelayedMessage m = messages[i];
        later([this, m] { show(m.message, m.color.value_or(kGreen)); }, static_cast<double>(i + 1) * interval);
    }
}

void MessageManager::showEquipChange(const PropsTable& before, const PropsTable& after) {
    constexpr engine::Color3B kFell{255, 0, 0};
    std::vector<DelayedMessage> changes;
    for (const auto& [prop, row] : client_.configData().cfg_equip_prop) {
        const double was = propValue(before, static_cast<int>(prop));
        const double now = propValue(after, static_cast<int>(prop));
        if (was == now) continue;
        // Rounding goes towards positive infinity: a rise of 2.3 is passed on as 3, a fall of 2.3
        // as -2. The colour comes from the unrounded values.
        changes.push_back({client_.user().getPropStr(prop, std::ceil(now - was)), now > was ? kGreen : kFell});
    }
    showMessageDelay(changes, kChangeInterval);
}

void MessageManager::showMessageNode(const engine::NodePtr& widget, const std::string& text, engine::Color3B color,
                                     float size, float height) {
    if (!widget) throw ScriptError("rising text above a missing widget");
    auto scene = runningScene(client_);
    // A position is relative to the parent, while the label hangs directly on the scene, so it is
    // converted to world space first.
    engine::Vec2 at =
        widget->getParent() ? widget->getParent()->convertToWorldSpace(widget->getPosition()) : widget->getPosition();
    auto label = outlinedLabel(text, color, size);
    label->setPosition(at + engine::Vec2(0, height));
    scene->addChild(label, zorder::kMessage, zorder::kMessage);
    // Climbs 80 points in one second, fades during the second half and then removes itself. It is
    // never entered in messageList_, so a purge does not touch it.
    label->runAction(engine::sequence(
        engine::spawn(engine::moveBy(1, {0, 80}), engine::sequence(engine::delayTime(0.5f), engine::fadeOut(0.5f))),
        engine::removeSelf()));
}

// --- broadcast banner

void MessageManager::showSystemBroadcast(const RichElements& elements) {
    systemBroadcastList_.push_back(elements);
    if (banner_) {
        // The front entry is the one on screen, hence one less is waiting.
        cclog("broadcast queued, %d waiting", static_cast<int>(systemBroadcastList_.size() - 1));
        return;
    }
    showBroadcast();
}

void MessageManager::resumeBroadcasts() {
    if (!banner_) showBroadcast();
}

void MessageManager::endBroadcast() {
    if (!banner_) return;
    // showNext is false so that no new banner opens in an area that is being left.
    finishBroadcast(bannerSerial_, false);
}

void MessageManager::showBroadcast() {
    if (systemBroadcastList_.empty()) return;
    engine::NodePtr root = client_.gameRoot;
    if (!root) {
        // Nowhere to show them: they wait for the game area.
        cclog("broadcast waits for the game area (%d queued)", static_cast<int>(systemBroadcastList_.size()));
        return;
    }
    engine::Size win = client_.engine().director().getWinSize();

    auto banner = engine::ui::ImageView::create(kBannerImage);
    banner->setAnchorPoint({0, 0});
    if (!banner->isTextureFound()) banner->setContentSize({kAreaWidth, kBannerHeight});
    banner->setPosition(0, win.height - kBannerHeight);

    auto text = engine::ui::RichText::create();
    for (const auto& e : systemBroadcastList_.front()) text->pushBackElement(e);
    text->formatText();
    text->setTouchEnabled(false);
    text->setAnchorPoint({0, 0.5f});
    const float w = text->getContentSize().width;
    double life = 5;
    if (w <= kAreaWidth) {
        text->setPosition((kAreaWidth - w) / 2, kBannerTextY);
    } else {
        // Too wide: it waits a second, then scrolls its overflow past at 30
        // points a second, never faster than over 3.5 seconds.
        const float overflow = w - kAreaWidth;
        text->setPosition(0, kBannerTextY);
        double scroll = std::max(3.5, static_cast<double>(overflow) / 30);
        text->runAction(
            engine::sequence(engine::delayTime(1), engine::moveBy(static_cast<float>(scroll), {-overflow, 0})));
        // An overflow of 300 scrolls for 10 seconds and lives 12: one second of waiting, ten of
        // scrolling, one at rest. An overflow of 60 scrolls for 3.5 seconds and lives the minimum
        // of 5. The fade of half a second comes on top.
        life = std::max(5.0, static_cast<double>(overflow) / 30 + 2);
    }
    banner->addChild(text);
    root->addChild(banner, zorder::kBanner);
    banner_ = banner;

    // Both ways to end this banner carry its serial, so a late one cannot close the banner that
    // follows.
    const int key = ++bannerSerial_;
    ui_add_click_listener(client_, banner, [this, key](engine::ui::Widget& w, engine::ui::TouchEventType) {
        w.setTouchEnabled(false);
        // Put off to the scheduler, so the banner is not removed while its own touch listener is
        // still running.
        later([this, key] { finishBroadcast(key); }, 0);
    });
    banner->runAction(
        engine::sequence(engine::delayTime(static_cast<float>(life)), engine::fadeOut(0.5f),
                         engine::callFunc([this, key] { client_.guarded([&] { finishBroadcast(key); }); })));
}

void MessageManager::finishBroadcast(int serial, bool showNext) {
    // A tap and the end of the banner's life may both ask; the first one counts.
    if (!banner_ || serial != bannerSerial_) return;
    // The local pointer keeps the node alive until it is off the scene, while banner_ is already
    // empty when showBroadcast sets the next one.
    engine::NodePtr done = std::move(banner_);
    banner_.reset();
    done->removeFromParent(true);
    if (!systemBroadcastList_.empty()) systemBroadcastList_.pop_front();
    if (showNext && !systemBroadcastList_.empty()) showBroadcast();
}

}  // namespace game
