#pragma once
// Enhancement of one gear: one level a tap, up to 25. Each step's essence and
// gold are shown before the tap (red where the player holds too little) and
// booked after the server's success; the server makes the checks.

#include <memory>
#include <string_view>

#include "src/Model/Gear.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class ImageView;
class Layout;
class Text;
}  // namespace engine::ui

namespace game {

class EquipQianghua : public Dialog {
public:
    static constexpr std::string_view kName = "EquipQianghua";
    static constexpr std::string_view kLayout = "res/ui/equip-qianghua.json";
    static constexpr long long MAX = 25;
    explicit EquipQianghua(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow(const GearRecord& gear);

    // The gear on show, and the costs of its next step as last shown.
    GearRecord equip;
    long long coinCost = 0;
    long long jinghuaCost = 0;

private:
    void onCreate() override;
    void enforce();
    void onEnforced(const nlohmann::json& reply);
    // Redraws the bag first when it is the screen behind.
    void closeToBag();

    std::shared_ptr<engine::ui::ImageView> item_img_;
    std::shared_ptr<engine::ui::Layout> props_;
    std::shared_ptr<engine::ui::Text> lbl_msg_, lbl_coin_, lbl_jinghua_, lb_top_;
};

}  // namespace game
