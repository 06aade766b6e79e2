#pragma once
// The header above the screens that ask for it: gold, gems, level and VIP
// level; a tap on it opens the player's card. Visible when built, hidden by
// every screen switch; the shop and the guild-war detail show it again.

#include <memory>
#include <string_view>

#include "src/UI/View.h"

namespace engine::ui {
class Text;
}

namespace game {

class MainHeader : public View {
public:
    static constexpr std::string_view kName = "mainHeader";
    static constexpr std::string_view kLayout = "res/ui/main-header.json";
    static constexpr bool kNoShow = true;  // a show fills nothing
    explicit MainHeader(Client& c) : View(c, kName, kLayout) {}

    // Writes the player's gold, gems, level and VIP level.
    void refreshUinfoDisplay();
    // Shows or hides it, its touch handling with it.
    void setVisible(bool visible);
    bool visible() const;

private:
    void onCreate() override;

    std::shared_ptr<engine::ui::Text> lbm_coin_, lbm_ug_, lbm_lv_, bmf_vip_;
};

}  // namespace game
