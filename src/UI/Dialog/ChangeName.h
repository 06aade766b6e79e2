#pragma once
// The player's own new name: the rename's cooldown as the server last told
// it, counted down while the dialog is shown, and the way to the last
// confirmation. The server checks the name, the gems and the cooldown.

#include <memory>
#include <string>
#include <string_view>

#include "src/UI/Dialog.h"

namespace engine::ui {
class EditBox;
class Widget;
}  // namespace engine::ui

namespace game {

class ChangeName : public Dialog {
public:
    static constexpr std::string_view kName = "ChangeName";
    static constexpr std::string_view kLayout = "res/ui/Change_name.json";
    // Names are limited in characters, not bytes.
    static constexpr int kMaxName = 18;
    explicit ChangeName(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow();

    // The box a name is typed into, filling `pnl_name`, as both rename inputs have it.
    static std::shared_ptr<engine::ui::EditBox> addNameBox(const std::shared_ptr<engine::ui::Widget>& panel,
                                                           const std::string& placeholder);

    // Seconds until the next rename; 0 or less: allowed now.
    double cooldown = 0;
    std::shared_ptr<engine::ui::EditBox> editBox;

private:
    void onCreate() override;
    void onClose() override;
    void tick();
    void confirm();

    Timer tick_;
};

}  // namespace game
