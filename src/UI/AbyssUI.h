#pragma once
// The Zuduvoz Aroza screen. For now the screen with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <nlohmann/json.hpp>
#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class AbyssUI : public Screen {
public:
    static constexpr std::string_view kName = "AbyssUI";
    static constexpr std::string_view kLayout = "res/ui/abyss.json";
    explicit AbyssUI(Client& c) : Screen(c, kName, kLayout) {}

    // The last `getMyPvaInfo` answer, set before the screen is shown.
    nlohmann::json abyssInfo;

private:
    void onCreate() override;
};

}  // namespace game
