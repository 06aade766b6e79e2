#pragma once
// The guild home of a player in a guild. For now the screen with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <nlohmann/json.hpp>
#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class ClubMember : public Screen {
public:
    static constexpr std::string_view kName = "clubMember";
    static constexpr std::string_view kLayout = "res/ui/club-member.json";
    static constexpr bool kNoShow = true;  // a show fills nothing
    explicit ClubMember(Client& c) : Screen(c, kName, kLayout) {}

    // From a `getMyClub` reply of result 1, set before the screen is shown;
    // `myclub` is null while the player has no guild.
    nlohmann::json myclub;
    nlohmann::json sysclub;
    nlohmann::json chooseInfluence;

private:
    void onCreate() override;
};

}  // namespace game
