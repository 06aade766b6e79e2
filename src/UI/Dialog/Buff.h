#pragma once
// The list of every active buff with its bonus and the time left, opened
// from the main page's buff row with the list it holds.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "src/Model/Buff.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class ListView;
class Widget;
}  // namespace engine::ui

namespace game {

class Buff : public Dialog {
public:
    static constexpr std::string_view kName = "Buff";
    static constexpr std::string_view kLayout = "res/ui/buff.json";
    static constexpr std::string_view kItemLayout = "res/ui/buff_item.json";
    explicit Buff(Client& c) : Dialog(c, kName, kLayout) {}

    // A missing list closes the dialog at once; an empty one shows no rows.
    void onShow(const std::optional<std::vector<BuffRecord>>& list);

    // The list shown, as it was given.
    std::vector<BuffRecord> buffs;

private:
    void onCreate() override;
    void onCheckRows() override { newRow(BuffRecord{}, 0); }
    std::shared_ptr<engine::ui::Widget> newRow(const BuffRecord& buff, double serverNow);

    std::shared_ptr<engine::ui::ListView> list_;
};

}  // namespace game
