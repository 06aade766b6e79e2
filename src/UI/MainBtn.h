#pragma once
// The bottom bar below the main screens. For now what the game entry needs:
// the bar is built with the game area and dropped when the player leaves;
// its buttons, gates and badges come with the bar's own rules.

#include <memory>
#include <string_view>

#include "src/UI/View.h"

namespace game {

class MainBtn : public View {
public:
    static constexpr std::string_view kName = "MainBtn";
    static constexpr std::string_view kLayout = "res/ui/main_btn.json";
    explicit MainBtn(Client& c) : View(c, kName, kLayout) {}

    // Gear received since the bag was last opened; lives as long as the bar.
    long long newEquipNum = 0;

    // The guide markers of the bar's buttons, by guide id.
    void setGuideIcon(std::string_view id);
    void removeGuideIcon(std::string_view id);
    bool checkGuideIcon(std::string_view id);

private:
    void onCreate() override;
    std::shared_ptr<engine::ui::Widget> guideButton(std::string_view id);
};

}  // namespace game
