#pragma once
// Base of every screen, dialog and alert.
//
// A view class names itself and its layout:
//
//     class ShopDialog : public Dialog {
//     public:
//         static constexpr std::string_view kName = "ShopDialog";           // its registry name
//         static constexpr std::string_view kLayout = "res/ui/dialog-shop.json";
//         explicit ShopDialog(Client& c) : Dialog(c, kName, kLayout) {}
//         void onShow(int tab);                                              // the show's typed arguments
//                                                                            // (or kNoShow: below)
//     private:
//         void onCreate() override;                                          // every look-up and binding
//         std::shared_ptr<engine::ui::Text> title_;
//         Timer countdown_;
//     };
//
// and gets one line in src/UI/Views.cpp. The object lives for the whole run;
// its widget tree lives from `create()` until `releaseTree()` (leaving the
// game, `doCleanup`), after which the next show calls `create()` again on the
// same object, so fields that `onCreate` does not set keep their value.
//
// `create()` loads kLayout into `ui` and runs `onCreate()`, which looks up
// every widget the view uses (`ui.button("btn_buy")`, typed, cached) and binds
// its clicks, so building the view checks them all: an error names the view,
// the layout and the widget. The test over every registered view calls it.
//
// What calls back later is owned by the view:
// - clicks: `onClick("btn_buy", [this] { buy(); })`, with the click sound and
//   the error guard; rows bind through `onClickEach` (never by comparing names);
//   press and hold: `onPress(widget, [this] { show(); }, [this] { hide(); })`;
// - timers: `countdown_ = every(1, [this] { tick(); })`; a Timer member cancels
//   itself when reset, reassigned or destroyed, and every timer made here is
//   cancelled when the tree is released. A timer that must outlive the tree
//   is started on `client_.scheduler()`, on purpose and visibly;
// - requests whose reply writes widgets: `send("getBag", params, [this](const json& p) { ... })`;
//   such a reply arriving after the tree was released (or after `dropReplies()`)
//   is dropped with a log line. A reply that counts only on success goes through
//   `sendOk`: a status other than 1 shows the server's text and ends there; a
//   reply that branches on other codes asks `refused(p, {1, 2})` first.
//
// `releaseTree()` is not virtual: it cancels the view's timers and requests,
// runs the optional `onReleaseTree()` hook, detaches the root with clean-up
// and drops the tree.
//
// Guide markers: a view whose buttons carry them binds its table of guide id
// -> button in onCreate (`guideMarkers.bind({{"map", ui.button("button_changemap")}})`)
// and forwards its setGuideIcon, removeGuideIcon and checkGuideIcon to
// `guideMarkers`, which drops the table with the tree.
//
// Rows and cells: a view that fills a list from a row layout builds each row
// with one function of its own (`UiDelegate row = loadRow(kRowLayout)`, look
// up its widgets with `row.label("lbl_name")`, bind them with
// `onClick(row.button("btn_go"), [this, i] { ... })`, put `row.rootWidget()`
// into the list) and overrides `onCheckRows()` to build one of each with it,
// so that the test over every view checks the row layouts as well.
//
// Testing: tests/support/Fixtures.h gives `InGame` (a signed-in client in the
// game) and the readers of what the player sees; a test shows the view as the
// game does (`showDialog<ShopDialog>(2)`, `switchTo("mapUI")`), taps by
// widget name (`tc.tap("btn_buy")`), answers requests on the scripted server
// and checks what the server received.

#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Node.h"
#include "src/Client.h"
#include "src/Functions.h"
#include "src/Scheduler.h"
#include "src/UI/GuideMarker.h"

namespace game {

class View {
public:
    View(Client& client, std::string_view name, std::string_view layout);
    // Cancels its timers and detaches a tree still shown, so that nothing of
    // this client stays on a scene. Views are dropped before the client's
    // timer service (they belong to modules built after it).
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Builds the widget tree: loads the layout into `ui`, then runs onCreate()
    // (a tree that stands is released first). Any failure throws ScriptError
    // naming the view and the layout (and the widget, for a look-up), and
    // leaves the view without a tree.
    void create();
    // Cancels the view's timers and requests, runs onReleaseTree(), detaches
    // the root with clean-up and drops the tree. Nothing when there is none.
    void releaseTree();

    bool hasTree() const { return ui.nativeUI != nullptr; }
    // Attached to a parent.
    bool isShown() const;
    const engine::NodePtr& root() const { return ui.nativeUI; }
    std::string_view viewName() const { return name_; }
    std::string_view layoutName() const { return layout_; }

    // Builds one of every row or cell the view fills lists with, through its
    // own row builder (onCheckRows), so that the test over every view checks
    // their layouts and widgets too; failures are named as in create().
    void checkRows();

    // The widget proxy of the tree.
    UiDelegate ui;

protected:
    // Looks up every widget the view uses and binds its clicks.
    virtual void onCreate() = 0;
    // The rare extra clean-up when the tree goes (the tree is still there).
    virtual void onReleaseTree() {}
    // Builds one of each row or cell with the view's own row builder; views
    // without rows keep the default.
    virtual void onCheckRows() {}

    // --- clicks: click sound ("res/sound/main.mp3", or `sound`; "0" silent) and the error guard
    void onClick(std::string_view widget, std::function<void()> fn, std::optional<std::string> sound = std::nullopt);
    void onClick(const std::shared_ptr<engine::ui::Widget>& widget, std::function<void()> fn,
                 std::optional<std::string> sound = std::nullopt);
    // Binds the widgets named by `format` for i = first..last, each to fn(i):
    // onClickEach("btn_tab{}", 1, 4, [this](int i) { showTab(i); }).
    void onClickEach(std::string_view format, int first, int last, std::function<void(int)> fn,
                     std::optional<std::string> sound = std::nullopt);
    // Press and hold: `began` when a touch goes down on the widget, `ended`
    // when it is lifted or cancelled, wherever the finger is by then; no
    // sound, inside the error trap. The widget is made to take touches.
    void onPress(const std::shared_ptr<engine::ui::Widget>& widget, std::function<void()> began,
                 std::function<void()> ended);

    // --- rows and cells: a fresh copy of the layout, as a proxy of its own
    UiDelegate loadRow(std::string_view layout);

    // --- timers owned by the view (callbacks run inside the error trap)
    Timer after(double delay, std::function<void()> fn);
    Timer every(double interval, std::function<void()> fn);
    // Calls fn with count-1, count-2, ..., 0, one interval apart, then onEnd.
    Timer countdown(double interval, int count, std::function<void(int)> fn, std::function<void()> onEnd = {});

    // --- a request whose reply writes this view's widgets
    // Returns the request, whose `xhr` is 0 once it has completed.
    std::shared_ptr<Command> send(const std::string& func, nlohmann::json params, ReplyCallback onReply,
                                  ErrorCallback onError = {}, bool silent = false);
    // The same for a reply that counts only when its [1] is 1: any other has
    // its [2] shown as a floating message, and onOk does not run.
    std::shared_ptr<Command> sendOk(const std::string& func, nlohmann::json params, ReplyCallback onOk);
    // True when the reply's [1] is none of `accepted`, with its [2] shown as a
    // floating message: for replies that branch on other codes.
    bool refused(const nlohmann::json& reply, std::initializer_list<long long> accepted = {1});
    // Drops the replies of every request sent so far, while the tree stays:
    // they are logged and dropped as after releaseTree.
    void dropReplies();

    Client& client_;
    // The guide markers of the view's buttons, for views that have some:
    // onCreate binds the table, releasing the tree drops it.
    GuideMarkers guideMarkers{client_};

private:
    Timer own(Timer timer);

    std::string name_;
    std::string layout_;
    // What the replies of requests check: it ends with the tree, or when the
    // view drops its replies, and then says which.
    struct ReplyToken {
        const char* endedBy = nullptr;
    };
    void endReplies(const char* endedBy);

    std::set<TimerHandle> timers_;
    std::shared_ptr<ReplyToken> replies_;
};

// --- what a show does
// Every view declares it: an `onShow(...)` of its own or of a base (a base's
// virtual one is overridden with `override`), or, when a show fills nothing,
// `static constexpr bool kNoShow = true;` in its place. The registry and the
// typed shows check this when they are compiled, so a misspelt onShow fails
// to build instead of being skipped.
namespace view_detail {
struct ShowProbe {
    void onShow();
};
// Names onShow twice, and so is ambiguous, exactly when T has one.
template <class T>
struct ShowProbed : T, ShowProbe {};
}  // namespace view_detail

template <class T>
inline constexpr bool kDeclaresOnShow = !requires {
    &view_detail::ShowProbed<T>::onShow;
};
template <class T>
inline constexpr bool kShowDeclared = kDeclaresOnShow<T> != requires {
    T::kNoShow;
};

// A typed show: the view's onShow(args...), or nothing for a view of kNoShow.
template <class T, class... A>
void runShow(T& view, A&&... args) {
    static_assert(kShowDeclared<T>, "a view declares onShow(...), or kNoShow when a show fills nothing");
    if constexpr (sizeof...(A) > 0 || !requires { T::kNoShow; }) view.onShow(std::forward<A>(args)...);
}

}  // namespace game
