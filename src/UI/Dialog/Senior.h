#pragma once
// The choice between the two advanced classes of the player's job, from level
// 80: each row chooses its class (`setSeniorTask` with the row, 1 or 2) or
// previews its medal.

#include <memory>
#include <string_view>

#include "src/UI/Dialog.h"

namespace engine::ui {
class ListView;
class Widget;
}  // namespace engine::ui

namespace game {

struct SeniorClass;

class Senior : public Dialog {
public:
    static constexpr std::string_view kName = "Senior";
    static constexpr std::string_view kLayout = "res/ui/senior.json";
    static constexpr std::string_view kRowLayout = "res/ui/senior-item.json";
    explicit Senior(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow();

private:
    void onCreate() override;
    void onCheckRows() override;
    std::shared_ptr<engine::ui::Widget> newRow(const SeniorClass& cls);
    void choose(const SeniorClass& cls);

    std::shared_ptr<engine::ui::ListView> list_;
};

}  // namespace game
