#pragma once
// The player's own card. For now the dialog with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class PlayerInfo : public Dialog {
public:
    static constexpr std::string_view kName = "PlayerInfo";
    static constexpr std::string_view kLayout = "res/ui/player-info.json";
    static constexpr bool kNoShow = true;  // a show fills nothing
    explicit PlayerInfo(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override;
};

}  // namespace game
