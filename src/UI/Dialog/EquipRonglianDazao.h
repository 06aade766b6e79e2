#pragma once
// Forging with smelt points: one offer on each of three tabs (normal,
// orange, artifact), refreshed for free a few times a day and then for gems.
// It works on a copy of its forge parent's info and hands every new one back.

#include <memory>
#include <optional>
#include <string_view>

#include "src/Model/ForgeInfo.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class Text;
class Widget;
}  // namespace engine::ui

namespace game {

class ForgeParent;

class EquipRonglianDazao : public Dialog {
public:
    static constexpr std::string_view kName = "EquipRonglianDazao";
    static constexpr std::string_view kLayout = "res/ui/equip-ronglian-dazao.json";
    static constexpr int kTabs = 3;

    explicit EquipRonglianDazao(Client& c) : Dialog(c, kName, kLayout) {}

    // Opened only while the parent holds forge info; without it the dialog closes.
    void onShow(ForgeParent& parent);

    ForgeParent* parent = nullptr;
    ForgeInfo forgeInfo;
    int btnType = 1;
    long long resettime = 0;

    // The tab's smelt-point cost after the smithy discount.
    long long cost(int tab) const;

private:
    void onCreate() override;
    void chooseTab(int tab);
    void draw();
    void drawGear(const GearRecord& offer);
    // The gear the chosen tab offers, or none (an item, or a reply without one).
    const std::optional<GearRecord>& offeredGear() const;
    void refresh();
    void sendRefresh(int tab);
    void dazao();
    void sendForge(int tab, long long gems);
    // A new forge info, for this dialog and, as a copy of its own, the parent.
    void takeForgeInfo(const nlohmann::json& record);
    void booked(const ForgeOffer& result);

    std::shared_ptr<engine::ui::Text> cost_, sprite_, times_, type_;
    std::shared_ptr<engine::ui::Layout> props_;
    std::shared_ptr<engine::ui::ImageView> equipImg_, itemImg_;
    std::shared_ptr<engine::ui::Widget> newMark_;
};

}  // namespace game
