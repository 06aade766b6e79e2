/*
 * Declares the dialog whose show requests the fight list and whose rows, each loaded from the item
 * layout, ask for one fight's log when their button is clicked.
 */
#pragma once
// The player's past cross-server fights, newest first; each opens in the
// fight record viewer.

#include <nlohmann/json.hpp>
#include <string_view>

#include "src/Model/CrossBattle.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class ListView;
}

namespace game {

class CrossBattleRecord : public Dialog {
public:
    static constexpr std::string_view kName = "CrossBattleRecord";
    static constexpr std::string_view kLayout = "res/ui/crossBattleRecord.json";
    static constexpr std::string_view kItemLayout = "res/ui/crossBattleRecord-item.json";
    explicit CrossBattleRecord(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow();
    void setItemInfo(UiDelegate& row, const CbFightEntry& fight);
    void showLog(const nlohmann::json& logid);

private:
    void onCreate() override;
    // A default entry is enough to build a row, so this check needs no server answer.
    void onCheckRows() override { newRow(CbFightEntry{}); }
    UiDelegate newRow(const CbFightEntry& fight);

    std::shared_ptr<engine::ui::ListView> list_;
};

}  // namespace game
