#pragma once
// Opens dialogs: each is created on its first show, cached, shown again with
// new arguments on later shows and dropped by `doCleanup`. A dialog goes over
// the game area (at globalOrigin on the running scene) or into a parent's root
// widget, at z-order 10, tag 10.
//
// Typed use: `showDialog<HelpDialog>(args...)` returns the dialog, whose
// `onShow(args...)` has run. Callers that only know a dialog's name at run
// time use `showDialog(name)`, which resolves it through the view registry
// (src/UI/Views.cpp) and shows it without arguments; an unknown name is a
// ScriptError.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "src/UI/Dialog.h"

namespace game {

class Client;

class DialogManager {
public:
    explicit DialogManager(Client& client);
    // Detaches what is shown, so that no tree of this client stays on a scene.
    ~DialogManager();
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    template <class T, class... A>
    T& showDialog(A&&... args) {
        return showSubDialog<T>(nullptr, std::forward<A>(args)...);
    }

    // parent: the root widget of a screen or dialog (`ui.nativeUI`), or null
    // for the game area.
    template <class T, class... A>
    T& showSubDialog(const engine::NodePtr& parent, A&&... args) {
        T& d = obtain<T>();
        attach(d, parent);
        runShow(d, std::forward<A>(args)...);
        return d;
    }

    // Shown on the running scene a little below the middle of the window for
    // 2 seconds, then faded out in 0.5 seconds and detached. The parent does
    // not change where it goes.
    template <class T, class... A>
    T& showDialogAutoClose([[maybe_unused]] const engine::NodePtr& parent, A&&... args) {
        T& d = obtain<T>();
        attachAutoClose(d);
        runShow(d, std::forward<A>(args)...);
        startAutoClose(d);
        return d;
    }

    // The dialog, made and created when needed, shown or not: for a dialog
    // whose operations also run unseen (the gear picker's auto-pick).
    template <class T>
    T& dialog() {
        return obtain<T>();
    }

    // A registered dialog by name, shown without arguments (its `onShow()`
    // runs when it has one); ScriptError for a name that is no dialog.
    Dialog& showDialog(std::string_view name, const engine::NodePtr& parent = nullptr);
    // A registered dialog by name whose class derives from Base, shown over
    // the game area with Base's onShow(args...): a computed name whose
    // dialogs all take the same arguments. ScriptError for a name that is
    // no dialog or none of that kind.
    template <class Base, class... A>
    Base& showDialogAs(std::string_view name, A&&... args) {
        auto* typed = dynamic_cast<Base*>(&obtainRegistered(name));
        if (!typed) wrongClass(name);
        attach(*typed, nullptr);
        typed->onShow(std::forward<A>(args)...);
        return *typed;
    }

    // Detaches without clean-up: its actions and node timers wait for the next show.
    void closeDialog(Dialog& dialog);
    void closeAllDialog();
    // Detaches every shown dialog with clean-up and drops every widget tree;
    // the next show of any dialog creates it anew.
    void doCleanup();
    // Names of the dialogs shown now (each also logged), in no particular order.
    std::vector<std::string> getVisibleDialogs() const;

    // The dialog when it has been created since the last clean-up, else null.
    Dialog* findDialog(std::string_view name) const;
    template <class T>
    T* findDialog() const {
        return dynamic_cast<T*>(findDialog(T::kName));
    }

private:
    using Factory = std::function<std::unique_ptr<Dialog>(Client&)>;

    template <class T>
    T& obtain() {
        static_assert(std::is_base_of_v<Dialog, T>, "a dialog derives from Dialog");
        Dialog& d = obtain(T::kName, [](Client& c) -> std::unique_ptr<Dialog> { return std::make_unique<T>(c); });
        auto* typed = dynamic_cast<T*>(&d);
        if (!typed) wrongClass(T::kName);
        return *typed;
    }

    // The dialog of that name, made and created when needed.
    Dialog& obtain(std::string_view name, const Factory& make);
    // The same for a name of the view registry.
    Dialog& obtainRegistered(std::string_view name);
    [[noreturn]] static void wrongClass(std::string_view name);
    void attach(Dialog& d, const engine::NodePtr& parent);
    void attachAutoClose(Dialog& d);
    void attachTo(Dialog& d, const engine::NodePtr& target, engine::Vec2 position);
    void startAutoClose(Dialog& d);

    Client& client_;
    // Every dialog object of the run; those with a tree are the cache.
    std::map<std::string, std::unique_ptr<Dialog>, std::less<>> dialogs_;
};

}  // namespace game
