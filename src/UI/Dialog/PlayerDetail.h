#pragma once
// The player's attribute sheet: every total of the player record as the
// equipment screen last left it, with what it yields. Read-only; it sends nothing.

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

class PlayerDetail : public Dialog {
public:
    static constexpr std::string_view kName = "PlayerDetail";
    static constexpr std::string_view kLayout = "res/ui/player-detail.json";
    explicit PlayerDetail(Client& c) : Dialog(c, kName, kLayout) {}

    // Rebuilds the page from the player record.
    void onShow();

    // Of the page now shown: artifact prop -> total, the artifact props, the page.
    std::map<int, double> advEquip;
    std::set<int> advpAll;
    std::shared_ptr<engine::ui::RichText> report;

private:
    void onCreate() override;
    std::shared_ptr<engine::ui::ScrollView> scv_attr_;
};

}  // namespace game
