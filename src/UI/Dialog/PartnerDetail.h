#pragma once
// The attribute sheet of the hero selected in the roster: the player's sheet
// with the hero's values, without the element and medal sections. Read-only.

#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "src/UI/Dialog.h"

namespace engine::ui {
class RichText;
class ScrollView;
}  // namespace engine::ui

namespace game {

class PartnerDetail : public Dialog {
public:
    static constexpr std::string_view kName = "PartnerDetail";
    static constexpr std::string_view kLayout = "res/ui/player-detail.json";
    explicit PartnerDetail(Client& c) : Dialog(c, kName, kLayout) {}

    // Rebuilds the page from the roster's selected hero (none: an empty page).
    void onShow();

    std::map<int, double> advEquip;
    std::set<int> advpAll;
    std::shared_ptr<engine::ui::RichText> report;

private:
    void onCreate() override;
    std::shared_ptr<engine::ui::ScrollView> scv_attr_;
};

}  // namespace game
