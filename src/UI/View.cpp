/*
 * Builds and tears down a widget tree and ties to it whatever may call back later. create() fills
 * `ui` and a fresh reply token before running the derived class's onCreate(), so look-ups, timers
 * and requests made there already have an owner. Timers made through own() are remembered by
 * handle, and replies made through send() share the token. releaseTree() ends both before the tree
 * goes, and a later create() starts again on the same object.
 */
#include "src/UI/View.h"

#include <fmt/format.h>

#include "src/Log.h"
#include "src/ScriptError.h"
#include "src/UI/Refusal.h"

namespace game {

namespace {
// Completes the log line in send(), after the view's name. Tokens keep the bare pointer, so an
// ending must be text that outlives them, such as a literal.
constexpr const char* kReleased = "was released";
}  // namespace

View::View(Client& client, std::string_view name, std::string_view layout)
    : client_(client), name_(name), layout_(layout) {}

// Does not go through releaseTree(): the derived part is already destroyed here, so
// onReleaseTree() would reach only the empty base version.
View::~View() {
    for (TimerHandle h : timers_) client_.scheduler().unscheduleGlobal(h);
    if (ui.nativeUI) ui.nativeUI->removeFromParent(true);
}

void View::create() {
    // A second create replaces the tree: the old one goes the usual way.
    releaseTree();
    try {
        ui = UiDelegate(client_.engine().layouts().load(layout_));
        // Must precede onCreate(): with no token, send() would treat a request made there as sent
        // without a tree and drop its reply.
        replies_ = std::make_shared<ReplyToken>();
        onCreate();
    } catch (const std::exception& e) {
        // A half-built tree is no tree: the next show tries again.
        timers_.clear();
        // onCreate() may have sent requests before it threw; their replies must not reach widgets
        // that are about to go.
        endReplies(kReleased);
        guideMarkers.clear();
        ui = UiDelegate();
        throw ScriptError(fmt::format("view {} ({}): {}", name_, layout_, e.what()));
    }
}

// Unlike create(), a failure here leaves the tree standing; the word "row" in the message tells
// the two apart.
void View::checkRows() {
    try {
        onCheckRows();
    } catch (const std::exception& e) {
        throw ScriptError(fmt::format("view {} ({}) row: {}", name_, layout_, e.what()));
    }
}

void View::releaseTree() {
    if (!ui.nativeUI) return;
    for (TimerHandle h : timers_) client_.scheduler().unscheduleGlobal(h);
    timers_.clear();
    // Comes before the hook, so a request sent from onReleaseTree() finds no token and its reply
    // is dropped.
    endReplies(kReleased);
    guideMarkers.clear();
    onReleaseTree();
    ui.nativeUI->removeFromParent(true);
    ui = UiDelegate();
}

bool View::isShown() const { return ui.nativeUI && ui.nativeUI->getParent() != nullptr; }

void View::onClick(std::string_view widget, std::function<void()> fn, std::optional<std::string> sound) {
    onClick(ui.widget(widget), std::move(fn), std::move(sound));
}

void View::onClick(const std::shared_ptr<engine::ui::Widget>& widget, std::function<void()> fn,
                   std::optional<std::string> sound) {
    ui_add_click_listener(
        client_, widget,
        [fn = std::move(fn)](engine::ui::Widget&, engine::ui::TouchEventType) {
            if (fn) fn();
        },
        std::move(sound));
}

void View::onClickEach(std::string_view format, int first, int last, std::function<void(int)> fn,
                       std::optional<std::string> sound) {
    // One shared function serves the whole range, so state kept inside it is common to all the
    // widgets instead of copied for each.
    auto shared = std::make_shared<std::function<void(int)>>(std::move(fn));
    // Both ends are included: 2 to 4 binds three widgets, and a `last` below `first` binds none.
    for (int i = first; i <= last; ++i)
        onClick(
            fmt::format(fmt::runtime(format), i), [shared, i] { (*shared)(i); }, sound);
}

UiDelegate View::loadRow(std::string_view layout) {
    return UiDelegate(client_.engine().layouts().load(std::string(layout)));
}

void View::onPress(const std::shared_ptr<engine::ui::Widget>& widget, std::function<void()> began,
                   std::function<void()> ended) {
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([this, began = std::move(began), ended = std::move(ended)](
                                      engine::ui::Widget&, engine::ui::TouchEventType type) {
        using engine::ui::TouchEventType;
        const bool down = type == TouchEventType::Began;
        // A cancelled touch counts as a lift, so whatever `began` showed is still taken down.
        const bool up = type == TouchEventType::Ended || type == TouchEventType::Canceled;
        if (down && began) client_.guarded(began);
        if (up && ended) client_.guarded(ended);
    });
}

Timer View::own(Timer timer) {
    // Spent one-shots and finished countdowns leave the set as it is used.
    for (auto it = timers_.begin(); it != timers_.end();)
        it = client_.scheduler().isActive(*it) ? std::next(it) : timers_.erase(it);
    // Handle 0 stands for no timer and is not recorded.
    if (timer.handle() != 0) timers_.insert(timer.handle());
    return timer;
}

Timer View::after(double delay, std::function<void()> fn) {
    return own(client_.scheduler().after(delay, std::move(fn)));
}

Timer View::every(double interval, std::function<void()> fn) {
    return own(client_.scheduler().every(interval, std::move(fn)));
}

Timer View::countdown(double interval, int count, std::function<void(int)> fn, std::function<void()> onEnd) {
    return own(client_.scheduler().countdown(interval, count, std::move(fn), std::move(onEnd)));
}

void View::endReplies(const char* endedBy) {
    // Requests under way hold the same token, so they see the reason even after the view lets go
    // of it below.
    if (replies_) replies_->endedBy = endedBy;
    replies_.reset();
}

void View::dropReplies() {
    if (!replies_) return;
    endReplies("dropped its replies");
    // Requests sent from now on get a live token; the earlier ones keep the ended one.
    replies_ = std::make_shared<ReplyToken>();
}

std::shared_ptr<Command> View::send(const std::string& func, nlohmann::json params, ReplyCallback onReply,
                                    ErrorCallback onError, bool silent) {
    // Sent without a tree: the reply has nothing to write.
    auto token = replies_ ? replies_ : std::make_shared<ReplyToken>(ReplyToken{kReleased});
    // Checked when the reply arrives, not when it is sent. It captures the name by copy, so the
    // check itself needs nothing from the view.
    auto dropped = [token, func, name = name_] {
        if (!token->endedBy) return false;
        cclog("reply of %s dropped: the view %s %s since it was sent", func, name, token->endedBy);
        return true;
    };
    ReplyCallback reply = [dropped, onReply = std::move(onReply)](const json& payload) {
        if (!dropped() && onReply) onReply(payload);
    };
    ErrorCallback error;
    // Without a handler `error` stays empty, so sendCommand gets an empty callback and not a
    // wrapper that does nothing.
    if (onError) {
        error = [dropped, onError = std::move(onError)](const std::string& kind, const std::string& message) {
            if (!dropped()) onError(kind, message);
        };
    }
    return client_.sendCommand(func, std::move(reply), std::move(params), std::move(error), silent);
}

std::shared_ptr<Command> View::sendOk(const std::string& func, nlohmann::json params, ReplyCallback onOk) {
    // Runs inside send()'s check, so a dropped reply shows no refusal message either.
    return send(func, std::move(params), [this, onOk = std::move(onOk)](const json& payload) {
        if (!refused(payload) && onOk) onOk(payload);
    });
}

bool View::refused(const nlohmann::json& reply, std::initializer_list<long long> accepted) {
    // The qualifier is needed: a plain `refused` would find this member, which hides the free
    // function.
    return game::refused(client_, reply, accepted);
}

}  // namespace game
