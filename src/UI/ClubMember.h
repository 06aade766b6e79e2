#pragma once
// The guild home of a player in a guild, and the player's guild records: the
// way into the guild screens from outside and the reloads every guild screen
// uses. The home's content comes with its own rules.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "src/Model/Club.h"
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
    // the records are cleared, the guild list and the league are stored and
    // the list shows; else the server's text.
    static void open(Client& client, std::function<void()> inGuild = {});
    // `getMyClub` again: in a guild the records are stored and `done` runs;
    // without one the list is stored, the records cleared and the guild list
    // shows, wherever the player is; else the server's text, nothing changes.
    static void reloadInfo(Client& client, std::function<void()> done = {});
    // `getMyClub` in the background: only an answer 1 counts, its records are
    // stored. Returns at once.
    static void getClubInfo(Client& client);
    // The parameters of every `getMyClub`: the player's power.
    static nlohmann::json myClubParams(Client& client);
    // Tells the chat the player's guild (0: none).
    static void tellChat(Client& client, long long cid);
    // An answer 1 of joining or founding: the records are stored, this screen
    // shows and the chat learns the new guild.
    static void joined(Client& client, const nlohmann::json& reply);

    // The membership and the guild of an answer 1, both replaced whole.
    void storeRecords(const nlohmann::json& membership, const nlohmann::json& guild);
    void clearRecords();
    // Redraws the home from the records; the home shows none of them yet.
    void refreshUI();

    // Both absent while the player has no guild, and before the first fetch.
    std::optional<ClubRecord> myclub;
    std::optional<ClubInfoRecord> sysclub;
    nlohmann::json chooseInfluence;

private:
    void onCreate() override;
};

}  // namespace game
