#pragma once
// The guild home of a player in a guild. For now the screen with its
// layout, the way into the guild screens and what the game shell uses of it;
// its content comes with its own rules.

#include <functional>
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

    // The one way into the guild from outside: below level 12 "Unlocks at
    // Lv.12"; both guild screens are built; `getMyClub` with the player's
    // power. In a guild (answer 1) the records and the league choice are
    // stored, this screen shows and `inGuild` runs; without one (answer 2)
    // the records are cleared and the guild list shows; else the server's text.
    static void open(Client& client, std::function<void()> inGuild = {});

    // The membership and guild records of a `getMyClub` answer 1; nulls clear them.
    void storeRecords(const nlohmann::json& membership, const nlohmann::json& guild);

    // `myclub` is null while the player has no guild.
    nlohmann::json myclub;
    nlohmann::json sysclub;
    nlohmann::json chooseInfluence;

private:
    void onCreate() override;
};

}  // namespace game
