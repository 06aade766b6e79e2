#pragma once
// The equipment screen (`equipUI`, a main screen built at game entry): the
// ten gear slots, the stat totals of the player's property tables, damage
// range, power, name, title, element levels and the advanced-class panel,
// with the way to the gear detail, the gear picker, the attribute sheet, the
// elements and the class dialogs.
//
// It also owns two exchanges the rest of the client relies on: `getEquip`,
// which loads the worn-gear props, skill lists, element levels, research
// levels and hero assignments into the player record at game entry, and
// `setEquip` (doEquip), through which the player puts gear on and takes it off.
// Everything it shows is recomputed from the player record on each refreshUI;
// its own state is the slots whose better-gear marker shows.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "src/Model/Gear.h"
#include "src/Model/Props.h"
#include "src/UI/Screen.h"

namespace engine::ui {
class ImageView;
class Layout;
class Text;
}  // namespace engine::ui

namespace game {

class EquipUI : public Screen {
public:
    static constexpr std::string_view kName = "equipUI";
    static constexpr std::string_view kLayout = "res/ui/equip.json";

    explicit EquipUI(Client& client);

    // Prop id -> the percentage prop that raises it.
    static const std::map<int, int>& basearr();

    // Each showing redraws from the player record.
    void onShow() { refreshUI(); }

    // Sends getEquip; the reply is stored into the player record, the screen
    // redrawn, then next runs. Without a reply next never runs.
    void getEquip(std::function<void()> next = {});
    void onEquip(const nlohmann::json& payload);
    // Recomputes the bonus tables and userProps from the player record, then
    // redraws the screen when it has a tree.
    void refreshUI();
    // The shown value of a prop: the six tables summed, raised by its booster.
    double total(int prop) const;

    // Puts the gear into its slot (`setEquip`); an eid of 0 takes off what the
    // slot holds. With showChange the stat changes float up.
    void doEquip(const GearRecord& gear, bool showChange = true);

    // Slots whose better-gear marker shows; a tap on the slot clears it.
    std::set<long long> newEquipTips;
    // Marks the slot; unless this screen is shown, also the bottom bar's new-gear badge.
    void showNewEquipTips(long long slot);

    // The guide marker of the class panel: only "senior" places one; the
    // check and the removal look at the panel whatever the id.
    void setGuideIcon(std::string_view id);
    void removeGuideIcon(std::string_view id);
    bool checkGuideIcon(std::string_view id);

private:
    void onCreate() override;
    void computeTotals();
    void drawSlots();
    void drawTotals();
    void drawElements();
    void drawTitle();
    void drawClassPanel();
    void onSetEquip(const GearRecord& gear, bool showChange, const PropsTable& before, const nlohmann::json& payload);
    void tapSlot(long long slot);
    void tapClassPanel();
    // The picker for a slot, with the worn gear in its header (none for an empty slot).
    void openPicker(long long slot, const GearRecord* worn);

    std::map<long long, std::shared_ptr<engine::ui::ImageView>> slots_;
    std::map<int, std::shared_ptr<engine::ui::Text>> totals_;
    std::shared_ptr<engine::ui::Text> lbl_dmg_, lbl_power_, lbl_title_, lbl_chenghao_, lbl_ele_, lbl_job_;
    std::shared_ptr<engine::ui::Text> elements_[4];
    std::shared_ptr<engine::ui::ImageView> img_job_, img_chenghao_, img_senior_, icon_job_, stars_[5];
    std::shared_ptr<engine::ui::Layout> pnl_senior_;
};

}  // namespace game
