#pragma once
// The leaderboards screen. For now the screen with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class RankingUI : public Screen {
public:
    static constexpr std::string_view kName = "RankingUI";
    static constexpr std::string_view kLayout = "res/ui/ranking.json";
    explicit RankingUI(Client& c) : Screen(c, kName, kLayout) {}

private:
    void onCreate() override;
};

}  // namespace game
