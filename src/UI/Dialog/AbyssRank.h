#pragma once
// The best climbers of the Zuduvoz Aroza, highest floor first, with the
// player's own floor and place.

#include <memory>
#include <string_view>

#include "src/Model/Abyss.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class ListView;
class Layout;
}  // namespace engine::ui

namespace game {

class AbyssRank : public Dialog {
public:
    static constexpr std::string_view kName = "AbyssRank";
    static constexpr std::string_view kLayout = "res/ui/abyss-rank.json";
    static constexpr std::string_view kRowLayout = "res/ui/abyss-rank-item.json";

    explicit AbyssRank(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow();
    void refreshRank();
    // Fills one row with a climber at a place (from 1).
    void setItemInfo(UiDelegate& row, const AbyssClimberRecord& climber, long long place);

    // The player's place of the last ranking; 0 or less: none.
    long long myRank = 0;

private:
    void onCreate() override;
    void onCheckRows() override;
    UiDelegate newRow(const AbyssClimberRecord& climber, long long place);

    std::shared_ptr<engine::ui::ListView> list_;
    std::shared_ptr<engine::ui::Layout> info_;
};

}  // namespace game
