#pragma once
// Modal alerts above every screen and dialog: at most one at a time, centred
// on the whole window at z-order 50. Opening an alert replaces the one shown
// (whose functions are then never called). Each kind of view is made on its
// first use and kept for the whole run. While an alert (the loading indicator
// included) is up, a full-window layer under it takes every touch, so a tap
// beside the alert reaches nothing below it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "src/Functions.h"

namespace game {

// The views are declared only: the foundation (command link, error trap)
// opens alerts through this header without depending on any view. A caller of
// `alert<T>` includes T's header.
class AlertView;
class Client;
class Loading;
class Message;
class YesNoOK;

class AlertManager {
public:
    explicit AlertManager(Client& client);
    // Takes the current alert off its scene.
    ~AlertManager();
    AlertManager(const AlertManager&) = delete;
    AlertManager& operator=(const AlertManager&) = delete;

    // The general form: the view of kind T, shown and filled with args.
    template <class T, class... A>
    T* alert(A&&... args) {
        T& view = obtain<T>();
        present(view);
        runShow(view, std::forward<A>(args)...);
        return &view;
    }

    // One button (`btn_close`, titled `button` or "Confirm") that runs fn.
    YesNoOK* ok(const std::string& title, const RichElements& message, std::function<void()> fn = {},
                const std::string& button = "");
    // "Cancel" on the left, "Confirm" on the right, unless titled otherwise.
    YesNoOK* yesno(const std::string& title, const RichElements& message, std::function<void()> yesFn = {},
                   const std::string& yesTitle = "", const std::string& noTitle = "", std::function<void()> noFn = {});
    // Three buttons: confirm on the right, cancel on the left, close between them.
    YesNoOK* yesnook(const std::string& title, const RichElements& message, std::function<void()> yesFn,
                     const std::string& yesTitle, const std::string& noTitle, std::function<void()> noFn,
                     const std::string& closeTitle, std::function<void()> closeFn);
    Loading* loading(const std::optional<std::string>& text = std::nullopt);
    Message* message(bool closeable, const RichElements& message);
    // Removes the current alert, if any.
    void closeAlert();

    // The alert shown now, or null.
    AlertView* curAlert() const { return curAlert_; }
    // Whether the alert shown now is the loading indicator.
    bool isLoadingShown() const;

private:
    template <class T>
    T& obtain() {
        auto it = views_.find(T::kName);
        if (it == views_.end()) {
            auto view = std::make_unique<T>(client_);
            T& ref = *view;
            view->create();
            place(ref);
            views_.emplace(T::kName, std::unique_ptr<AlertView>(std::move(view)));
            return ref;
        }
        return static_cast<T&>(*it->second);
    }
    // Centres the view on the window.
    void place(AlertView& view);
    // Takes the current alert down and puts this one up.
    void present(AlertView& view);

    Client& client_;
    std::map<std::string_view, std::unique_ptr<AlertView>> views_;
    AlertView* curAlert_ = nullptr;
    // The full-window layer under the current alert; made on first use.
    std::shared_ptr<engine::ui::Widget> modal_;
};

}  // namespace game
