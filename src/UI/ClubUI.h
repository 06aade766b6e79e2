#pragma once
// The guild list a player without a guild sees (opened by ClubMember::open).
// For now the screen with its layout and what the game shell uses of it; its
// content comes with its own rules.

#include <nlohmann/json.hpp>
#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class ClubUI : public Screen {
public:
    static constexpr std::string_view kName = "clubUI";
    static constexpr std::string_view kLayout = "res/ui/club.json";
    static constexpr bool kNoShow = true;  // a show fills nothing
    explicit ClubUI(Client& c) : Screen(c, kName, kLayout) {}

    // The joinable guilds and the default league of a `getMyClub` answer 2.
    void storeList(const nlohmann::json& rows, long long gid);

    nlohmann::json clubs;
    long long defaultGid = 0;

private:
    void onCreate() override;
};

}  // namespace game
