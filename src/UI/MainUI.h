#pragma once
// The main page, the hub screen shown right after entering the game. For now
// what entering and leaving need: the page itself, the "Reload"
// confirmation that leaves the game, and the after-entry badge requests'
// entry point; its counters, gates and badges come with the page's own rules.

#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class MainUI : public Screen {
public:
    static constexpr std::string_view kName = "mainUI";
    static constexpr std::string_view kLayout = "res/ui/main-main.json";
    explicit MainUI(Client& c) : Screen(c, kName, kLayout) {}

    // The yes/no alert "Reload"; yes leaves the game.
    void exitGame();
    // The after-entry badge requests (none yet).
    void showImg() {}

private:
    void onCreate() override;
};

}  // namespace game
