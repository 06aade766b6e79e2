#pragma once
// The cross-server top 10, highest combat level first, under the player's
// own level and place; the way to the reward rules.

#include <string_view>

#include "src/Model/CrossBattle.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class ListView;
}

namespace game {

class CrossBattleRank : public Dialog {
public:
    static constexpr std::string_view kName = "CrossBattleRank";
    static constexpr std::string_view kLayout = "res/ui/crossBattleRank.json";
    static constexpr std::string_view kItemLayout = "res/ui/crossBattleRank-item.json";
    explicit CrossBattleRank(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow();
    // place: from 1; the first three have their colours.
    void setItemInfo(UiDelegate& row, const CbTopRow& entry, int place);

private:
    void onCreate() override;
    void onCheckRows() override { newRow(CbTopRow{}, 1); }
    UiDelegate newRow(const CbTopRow& entry, int place);

    std::shared_ptr<engine::ui::ListView> list_;
    std::shared_ptr<engine::ui::Layout> info_;
};

}  // namespace game
