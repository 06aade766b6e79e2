#pragma once
// The header above the screens that ask for it: gold, gems, level and VIP
// level. Visible when built, hidden by every screen switch; the shop and the
// guild-war detail show it again.

#include <string_view>

#include "src/UI/View.h"

namespace game {

class MainHeader : public View {
public:
    static constexpr std::string_view kName = "mainHeader";
    static constexpr std::string_view kLayout = "res/ui/main-header.json";
    explicit MainHeader(Client& c) : View(c, kName, kLayout) {}

    // Shows or hides it, its touch handling with it.
    void setVisible(bool visible);
    bool visible() const;

private:
    void onCreate() override;
};

}  // namespace game
