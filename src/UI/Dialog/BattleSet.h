#pragma once
// The battle settings: which gear grades the server sells at once (the four
// grade rows, always the lowest ones selected), the class switch of that
// sale, and the chat switch. The pending values live while the dialog is
// open; saving sends the sale settings only when they changed and applies
// the chat switch at once.

#include <memory>
#include <string_view>

#include "src/UI/Dialog.h"

namespace engine::ui {
class CheckBox;
}

namespace game {

class BattleSet : public Dialog {
public:
    static constexpr std::string_view kName = "BattleSet";
    static constexpr std::string_view kLayout = "res/ui/battle_set.json";
    // The row layout of one checkbox, placed into every row.
    static constexpr std::string_view kCheckLayout = "res/ui/battle_set_check.json";
    explicit BattleSet(Client& c) : Dialog(c, kName, kLayout) {}

    // Reads the stored settings into the rows.
    void onShow();
    // A tap on grade row k (1 to 4): selects it when it was not, else deselects it.
    void selectStar(int k);
    // Rows 1 to k selected, the rest not.
    void starSelect(int k);
    // Rows 1 to k - 1 selected, the rest not.
    void starDisselect(int k);
    // Sends what changed and closes at once; `close` (and the cancel
    // button) drops the pending values, which the next show reads afresh.
    void save();

    int tempstar = 0;  // 0 to 4
    int tempjob = 0;   // 0 or 1
    int tempchat = 0;  // 1 chat on, 0 off

private:
    void onCreate() override;
    // The stored chat switch as a number (absent or empty: 0).
    long long storedChat() const;
    void setRows(int selected);

    std::shared_ptr<engine::ui::CheckBox> star_[4], job_, chat_;
};

}  // namespace game
