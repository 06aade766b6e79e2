#pragma once
// The main page, the hub screen shown right after entering the game. For now
// what entering and leaving need: the page itself, the "Reload"
// confirmation that leaves the game, and the after-entry badge requests'
// entry point; its counters, gates and badges come with the page's own rules.

#include <memory>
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

    // The guide markers of the page's buttons, by guide id; an id without a
    // button places nothing and checks false.
    void setGuideIcon(std::string_view id);
    void removeGuideIcon(std::string_view id);
    bool checkGuideIcon(std::string_view id);

private:
    void onCreate() override;
    std::shared_ptr<engine::ui::Widget> guideButton(std::string_view id);
};

}  // namespace game
