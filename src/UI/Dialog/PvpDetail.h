#pragma once
// Another player's profile, opened with the player's uid and where it was
// opened from: portrait and job, level, name, power, guild, worn title, the
// ten gear slots (each opening a read-only gear detail) and the attribute
// totals computed from the server's record of that player; a friend request,
// and from the chat the block button.
//
// The viewed player's bonus tables are the profile's own: the signed-in
// player's tables are never written here.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/Model/PlayerCard.h"
#include "src/Model/Props.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class Button;
class ImageView;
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
    EquipInfoRecord uequip;
    std::map<long long, GearRecord> uequips;  // slot id -> gear record
    std::vector<long long> uskill;
    std::map<long long, long long> uManorSkill;
    std::vector<long long> uSeniorSkill;
    std::map<long long, long long> uele;  // element 1..4 -> level
    PropsTable skillProps, eleProps, seniorProps, manorProps;

    // origin "chat" offers to block the player's chat lines; "friend" (the
    // friend list) offers no friend request.
    void onShow(long long playerUid, const std::string& origin = "");
    void getPvpDetail(long long playerUid);
    void refreshUI();

private:
    void onCreate() override;
    void onProfile(const nlohmann::json& payload);
    void block();
    void tapSlot(long long slot);

    std::shared_ptr<engine::ui::Button> btn_ignore_, btn_friend_;
    std::shared_ptr<engine::ui::Text> lbl_title_, lbl_power_, lbl_club_, lbl_chenghao_, lbl_dmg_;
    std::shared_ptr<engine::ui::ImageView> icon_job_, text_job_, img_job_, img_grp_, img_chenghao_;
    std::map<long long, std::shared_ptr<engine::ui::ImageView>> slots_;
    std::map<int, std::shared_ptr<engine::ui::Text>> totals_;
};

}  // namespace game
