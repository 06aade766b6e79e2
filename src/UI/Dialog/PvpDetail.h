#pragma once
// Another player's profile, opened with the player's uid and where it was
// opened from. For now the player's name, level, power and guild, the friend
// request and, from the chat, the block button; the rest of the profile comes
// with its own rules.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/Model/PlayerCard.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class PvpDetail : public Dialog {
public:
    static constexpr std::string_view kName = "PvpDetail";
    static constexpr std::string_view kLayout = "res/ui/pvp-detail.json";
    explicit PvpDetail(Client& c) : Dialog(c, kName, kLayout) {}

    // The uid of the last showing.
    long long uid = 0;
    // The viewed player of this show, once the answer has come.
    std::optional<PvpDetailRecord> uinfo;

    // origin "chat" offers to block the player's chat lines; "friend" (the
    // friend list) offers no friend request.
    void onShow(long long playerUid, const std::string& origin = "");
    void getPvpDetail(long long playerUid);
    void refreshUI();

private:
    void onCreate() override;
    void block();

    std::shared_ptr<engine::ui::Button> btn_ignore_, btn_friend_;
    std::shared_ptr<engine::ui::Text> lbl_title_, lbl_power_, lbl_club_;
};

}  // namespace game
