#pragma once
// Smelting: up to six unwanted gears become smelt points, now and then with
// bonus gear and items. The dialog holds the forge info and is a forge
// parent: it opens forging with smelt points, artifact forging and, from
// level 120, suit forging.
//
// Its marks outlive its tree: smelting points booked into the bag mark the
// forge info stale (`markStale`) whether the dialog was shown yet or not.

#include <memory>
#include <string_view>
#include <vector>

#include "src/Model/Gear.h"
#include "src/UI/Dialog.h"
#include "src/UI/Dialog/ForgeParent.h"

namespace engine::ui {
class Button;
class ImageView;
class Text;
}  // namespace engine::ui

namespace game {

class EquipRonglian : public Dialog, public ForgeParent {
public:
    static constexpr std::string_view kName = "EquipRonglian";
    static constexpr std::string_view kLayout = "res/ui/equip-ronglian.json";
    static constexpr int kTiles = 6;

    explicit EquipRonglian(Client& c) : Dialog(c, kName, kLayout) {}

    // Without a list the gear picker's auto-pick chooses the gears.
    void onShow();
    // The gears chosen in the picker.
    void onShow(const std::vector<GearRecord>& list);

    // The smelting dialog the dialog manager shows, made when needed, marked stale.
    static void markStale(Client& client);
    void setNeedRefresh() { needRefresh = true; }
    // Opens forging with smelt points, fetching the forge info first when none is held.
    void openDazao();
    void refreshFrogePoint() override;
    void getForgeInfo();
    void doRonglian();
    void close() override { Dialog::close(); }

    void setGuideIcon(std::string_view id) { guideMarkers.set(id); }
    void removeGuideIcon(std::string_view id) { guideMarkers.remove(id); }
    bool checkGuideIcon(std::string_view id) { return guideMarkers.has(id); }

    // The gears to smelt, at most six.
    std::vector<GearRecord> equips;
    // The forge info is stale: the next showing fetches it.
    bool needRefresh = false;

private:
    void onCreate() override;
    void autoPick();
    void showList(const std::vector<GearRecord>& list);
    bool stale();
    // False, with "Loading, please wait ...", while no forge info is held.
    bool loaded();
    template <class T>
    void openForging();
    void smelt(const std::vector<GearRecord>& gears);
    void onSmelted(const nlohmann::json& reply, const std::vector<GearRecord>& gears);
    void suit();

    std::shared_ptr<engine::ui::Text> points_;
    std::shared_ptr<engine::ui::Button> suit_;
    std::vector<std::shared_ptr<engine::ui::ImageView>> tiles_;
};

}  // namespace game
