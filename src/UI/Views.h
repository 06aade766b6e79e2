#pragma once
// The registry of every screen, dialog and alert: one line each in
// src/UI/Views.cpp. Names opened at run time (the main controller's
// `switchTo`, a dialog opened by name) resolve through it; an unknown name is
// a ScriptError. The test over every view builds each entry.

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "src/UI/View.h"

namespace game {

enum class ViewKind {
    StartScreen,  // on the start-up scene, placed by its module (updater view, login screen)
    MainScreen,   // in the main controller's registry, switched to by name
    GameArea,     // in the game area's `gameRoot`, placed by the main controller (loading view, bar, header)
    Panel,        // a part of a screen, built and placed by that screen (the battle statistics)
    Dialog,
    Alert,
};

struct ViewEntry {
    ViewKind kind;
    std::string_view name;
    std::string_view layout;
    // A new object of the class (no tree yet); null for a view that is a
    // module the client owns (see `member`).
    std::function<std::unique_ptr<View>(Client&)> make;
    // The client's own object of a start-up screen or of a main screen that
    // is also the client's model (the bag); null for the others.
    std::function<View&(Client&)> member;
    // Calls `onShow()` when the class has one without arguments; else nothing.
    std::function<void(View&)> showPlain;
};

// Every registered view, in the order of src/UI/Views.cpp.
const std::vector<ViewEntry>& registeredViews();
// The entry of that name, or null.
const ViewEntry* findView(std::string_view name);
// The entry of that name and kind; ScriptError naming it otherwise.
const ViewEntry& requireView(std::string_view name, ViewKind kind);

// The view an entry stands for, to build and check: a new object (kept in
// `holder`) or the client's own start-up screen.
View& viewOf(const ViewEntry& entry, Client& client, std::unique_ptr<View>& holder);

template <class T>
ViewEntry viewEntry(ViewKind kind, std::function<View&(Client&)> member = {}) {
    static_assert(std::is_base_of_v<View, T>, "a registered view derives from View");
    static_assert(kShowDeclared<T>, "a view declares onShow(...), or kNoShow when a show fills nothing");
    ViewEntry e{kind, T::kName, T::kLayout, {}, std::move(member), [](View& v) {
                    if constexpr (requires(T & t) { t.onShow(); }) static_cast<T&>(v).onShow();
                }};
    if (!e.member) e.make = [](Client& c) -> std::unique_ptr<View> { return std::make_unique<T>(c); };
    return e;
}

}  // namespace game
