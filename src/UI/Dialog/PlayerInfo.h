#pragma once
// The player's own card: portrait, name, id, level and experience, class,
// VIP level, guild, monthly card, worn title, reputation and signature, with
// the ways to the VIP privileges, renaming, the signature editor, the titles
// and, on some channels, the channel's user centre. The signature lives on
// the server: a show without one asks for it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/UI/Dialog.h"

namespace engine::ui {
class Button;
class ImageView;
class Text;
class EditBox;
}  // namespace engine::ui

namespace game {

class PlayerInfo : public Dialog {
public:
    static constexpr std::string_view kName = "PlayerInfo";
    static constexpr std::string_view kLayout = "res/ui/player-info.json";
    // Shown when the server keeps no signature.
    static constexpr const char* kDefaultSig = "I'm doing well.";
    explicit PlayerInfo(Client& c) : Dialog(c, kName, kLayout) {}

    // A signature given (even an empty one) is shown as it is and nothing is sent.
    void onShow(std::optional<std::string> signature = std::nullopt);

private:
    void onCreate() override;

    std::shared_ptr<engine::ui::ImageView> img_icon_, img_grp_;
    std::shared_ptr<engine::ui::Text> lbl_name_, lbl_id_, lbl_exp_, lbl_lv_, lbl_job_, lbl_vip_, lbl_cname_, lbl_cid_,
        lbl_charge_, lbl_chengname_, lbl_popularity_, lbl_sig_;
    std::shared_ptr<engine::ui::Text> bmf_vip_;
};

// The signature editor: one box of at most 32 characters, kept between uses;
// saving sends what was typed and reopens the card with it.
class PlayerInfoChangeSig : public Dialog {
public:
    static constexpr std::string_view kName = "PlayerInfoChangeSig";
    static constexpr std::string_view kLayout = "res/ui/player-info-change-sig.json";
    static constexpr int kMaxLength = 32;
    static constexpr bool kNoShow = true;  // the box keeps its text
    explicit PlayerInfoChangeSig(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override;
    void save();

    std::shared_ptr<engine::ui::EditBox> box_;
};

}  // namespace game
