#pragma once
// The guild list a player without a guild sees (opened by ClubMember::open):
// the joinable guilds, joining, the search by guild id, founding a guild, the
// guild ranking and Guild Wars.

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "src/Model/Club.h"
#include "src/UI/Screen.h"

namespace game {

class ClubUI : public Screen {
public:
    static constexpr std::string_view kName = "clubUI";
    static constexpr std::string_view kLayout = "res/ui/club.json";
    static constexpr std::string_view kRowLayout = "res/ui/club-item.json";
    explicit ClubUI(Client& c) : Screen(c, kName, kLayout) {}

    // Fetches the guild records when there are none yet (the guild skill
    // bonuses of gear costs read them): an answer 1 stores both, an answer 2
    // leaves them absent, anything else shows the server's text.
    static void hasClub(Client& client);

    // Fills the list from `clubs`.
    void onShow();
    // The rows of a `getMyClub` answer 2 or a `findClub` answer.
    void storeList(const nlohmann::json& rows);

    std::vector<ClubListRow> clubs;
    // The league value of the last entry into the guild list.
    long long defaultGid = 0;

private:
    void onCreate() override;
    void onCheckRows() override;
    void fillList();
    UiDelegate newRow(const ClubListRow& club);
    void askToJoin(const ClubListRow& club);
    void refresh();
    void openRank();
    void openGuildWars();

    std::shared_ptr<engine::ui::ListView> list_;
};

}  // namespace game
