#pragma once
// The gear detail: one gear record, and the hub of the gear operations. From
// it the player sells or takes off the gear, locks or unlocks it, and opens
// each operation dialog; every button is behind its gate. Another player's
// gear is shown read-only. The dialog decides nothing about the gear: it
// hands the result back to its opener through two callbacks, which every
// opening clears, so that an opener needing them sets them after the show
// and a later opener never runs an earlier one's.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "src/Model/Gear.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class ScrollView;
}  // namespace engine::ui

namespace game {

class EquipDetail : public Dialog {
public:
    static constexpr std::string_view kName = "EquipDetail";
    static constexpr std::string_view kLayout = "res/ui/equip-detail.json";
    explicit EquipDetail(Client& c) : Dialog(c, kName, kLayout) {}

    using Callback = std::function<void(const GearRecord&)>;

    // The player's own gear (a record of the bag, worn or not).
    void onShow(const GearRecord& gear);
    // Another player's gear: that player's worn gear by slot id and advanced class.
    void onShow(const GearRecord& gear, const std::map<long long, GearRecord>& otherEquips, long long senior = 0);

    // The gear shown. For the player's own gear a change made here (the lock)
    // is also made on the record the bag holds.
    GearRecord equip;
    // Set by the opener after the show: called with the gear after the
    // change button closed the dialog, and after the dialog was closed.
    Callback doSetEquipCallback;
    Callback doSetEquipLock;

private:
    void onCreate() override;
    void show(const GearRecord& gear, const std::map<long long, GearRecord>* others);
    void showButtons();
    void drawLock();
    void fitDescription(const std::map<long long, GearRecord>* others);
    void closeThen(const Callback& callback);
    // False, with "Gear locked.", when the gear is locked.
    bool unlocked();
    // Closes, then opens the operation dialog with the gear.
    template <class T>
    void operate();
    void sell();
    void takeOff();
    void enchant();
    void melt();
    void lock();

    std::shared_ptr<engine::ui::Layout> frame_;
    std::shared_ptr<engine::ui::ScrollView> scroll_;
    std::shared_ptr<engine::ui::Layout> props_;
    std::shared_ptr<engine::ui::ImageView> item_img_, img_type_;
    std::shared_ptr<engine::ui::Button> btn_sell_, btn_lock_, btn_enchant_, btn_melt_;
    // The operation buttons in their order, and the places the shown ones take in turn.
    std::vector<std::shared_ptr<engine::ui::Button>> buttons_;
    std::vector<engine::Vec2> places_;
    float frameHeight_ = 0;
    float scrollHeight_ = 0;
    // Another player's gear is on show: only closing is possible.
    bool readOnly_ = false;
};

}  // namespace game
