#pragma once
// The equipment screen (`equipUI`, a main screen built at game entry) and its
// model: the load of the player's worn-gear props,
// skill lists, elements, research and hero assignments (getEquip), the
// attribute sheet's totals (refreshUI) and the better-gear markers of the
// slots.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "src/Model/Props.h"
#include "src/UI/Screen.h"

namespace game {

class EquipUI : public Screen {
public:
    static constexpr std::string_view kName = "equipUI";
    static constexpr std::string_view kLayout = "res/ui/equip.json";
    static constexpr bool kNoShow = true;  // a show fills nothing

    explicit EquipUI(Client& client);

    // Prop id -> the percentage prop that raises it.
    static const std::map<int, int>& basearr();

    // Sends getEquip; the reply is stored into the player record, the sheet
    // recomputed, then next runs. Without a reply next never runs.
    void getEquip(std::function<void()> next = {});
    void onEquip(const nlohmann::json& payload);
    // Rebuilds the bonus tables and userProps from the player record.
    void refreshUI();
    // The shown value of a prop: the six tables summed, raised by its booster.
    double total(int prop) const;

    // Slots whose better-gear marker shows.
    std::set<long long> newEquipTips;
    void showNewEquipTips(long long slot) { newEquipTips.insert(slot); }

private:
    void onCreate() override;
};

}  // namespace game
