#pragma once
// The bottom bar below the main screens: six buttons to the main screens with
// their level gates, three badges (bag full, new gear, new hero gear) and the
// tutorial markers of its buttons. Built with the game area at each entry and
// dropped when the player leaves; its counters live as long as the object.

#include <memory>
#include <string>
#include <string_view>

#include "src/UI/View.h"

namespace engine::ui {
class ImageView;
class Widget;
}  // namespace engine::ui

namespace game {

class MainBtn : public View {
public:
    static constexpr std::string_view kName = "MainBtn";
    static constexpr std::string_view kLayout = "res/ui/main_btn.json";
    explicit MainBtn(Client& c) : View(c, kName, kLayout) {}

    // Onto the screens: nothing to fill.
    void onShow() {}

    // The bag-full badge from the unworn gear count and the bag capacity; a
    // full bag also raises the smelting tutorial.
    void checkMaxBag();
    // The new-gear badge of the equipment button.
    void setNewEquip(long long count);
    // The new-hero-gear badge of the heroes button (both names are in use).
    void setNewPartnerEquip(long long count);
    void setNewParenter(long long count);
    void addNewEquipNum(long long count) { newEquipNum += count; }

    // The tutorial marker on the button an id maps to (btn_main for any id
    // of no other button); placing it also keeps the pending type.
    void setGuideIcon(std::string_view id);
    void removeGuideIcon(std::string_view id) { guideMarkers.remove(id); }
    bool checkGuideIcon(std::string_view id) { return guideMarkers.has(id); }

    // Gear received since the bag was last opened.
    long long newEquipNum = 0;
    // The pending guide type handed to the skill screen; empty for none.
    std::string type;

private:
    void onCreate() override;
    // A level gate: false, with the floating message, below the level.
    bool levelGate(long long level);
    // The tutorial of a topic, once its marker was taken off the button.
    void showGuide(const std::string& id);
    void setBadge(const std::shared_ptr<engine::ui::ImageView>& badge, bool show);

    std::shared_ptr<engine::ui::ImageView> img_max_bag_, img_new_equip_, img_new_hire_;
};

}  // namespace game
