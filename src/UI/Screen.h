#pragma once
// Base of a screen: a view the main controller keeps in its registry and
// switches to by name (one visible at z 10 inside `mainBackUI`, the rest
// hidden at z 0), or one of the start-up screens (the updater view, the login
// screen) that its module places on the start-up scene itself.
//
//     class MapUI : public Screen {
//     public:
//         static constexpr std::string_view kName = "mapUI";
//         static constexpr std::string_view kLayout = "res/ui/map.json";
//         explicit MapUI(Client& c) : Screen(c, kName, kLayout) {}
//         void onShow();            // runs on every switch to it (or kNoShow, see View.h)
//     private:
//         void onCreate() override;
//     };
//
// registered in src/UI/Views.cpp as `mainScreen<MapUI>()` and shown with
// `client.gameUI().switchTo("mapUI")` or `switchTo<MapUI>(args...)`.

#include "src/UI/View.h"

namespace game {

class Screen : public View {
public:
    using View::View;
};

}  // namespace game
